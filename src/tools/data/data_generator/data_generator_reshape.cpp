#include <vector>

#include "base/limits.h"
#include "base/list_text.h"
#include "data_files/data_file.h"
#include "tools/data/data_generator/data_generator_files.h"

namespace orvane::tools {

namespace {

std::string created(const std::filesystem::path& output) {
    return "Data file " + output.filename().string() + " created.";
}

// Commits the output unless an input failed part-way; the message to show.
std::string finish(
    data_files::data_writer& out, const std::filesystem::path& output,
    std::initializer_list<std::pair<const data_files::line_source*, const std::filesystem::path*>> inputs,
    std::string success) {
    for (const auto& [in, file] : inputs) {
        if (!in->status().ok) {
            out.abandon();
            return data_files::read_error(*file, in->status());
        }
    }
    const base::io_status written = out.commit();
    if (!written.ok) return data_files::write_error(output, written);
    return success;
}

}  // namespace

std::string combine_files(const std::filesystem::path& first, const std::filesystem::path& second,
                          const std::filesystem::path& output) {
    data_files::line_source a;
    data_files::line_source b;
    if (base::io_status st = a.open(first); !st.ok) return data_files::read_error(first, st);
    if (base::io_status st = b.open(second); !st.ok) return data_files::read_error(second, st);
    data_files::data_writer out(output);
    std::string left;
    std::string right;
    while (!a.at_end() || !b.at_end()) {
        if (!a.read_line(left)) left.clear();
        if (!b.read_line(right)) right.clear();
        out.line(left + "\t" + right);
    }
    return finish(out, output, {{&a, &first}, {&b, &second}}, created(output));
}

std::string append_files(const std::filesystem::path& first, const std::filesystem::path& second,
                         const std::filesystem::path& output) {
    data_files::line_source b;
    if (base::io_status st = b.open(second); !st.ok) return data_files::read_error(second, st);
    data_files::data_writer out(output);
    if (base::io_status st = data_files::copy_bytes(first, out); !st.ok) {
        out.abandon();
        return data_files::read_error(first, st);
    }
    out.end_line();
    std::string line;
    while (b.read_line(line)) out.line(line);
    return finish(out, output, {{&b, &second}}, created(output));
}

std::optional<std::string> check_collate(const data_generator_settings& s) {
    if (auto refused = count_refusal({{"Cards / Page", s.cards_page}, {"Pages / Set", s.pages_set}}))
        return refused;
    const std::int64_t cards = whole_value(s.cards_page);
    const std::int64_t pages = whole_value(s.pages_set);
    if (cards < 1) return below_one_refusal({"Cards / Page", s.cards_page});
    if (pages < 1) return below_one_refusal({"Pages / Set", s.pages_set});
    if (cards > base::limits::max_user_count)
        return "Cards / Page can be at most " + std::to_string(base::limits::max_user_count) + ".";
    if (pages > base::limits::max_user_count)
        return "Pages / Set can be at most " + std::to_string(base::limits::max_user_count) + ".";
    return std::nullopt;
}

std::string collate_data(const data_generator_settings& s, const std::filesystem::path& input,
                         const std::filesystem::path& output, base::user_port& user) {
    if (auto refused = check_collate(s)) return *refused;
    data_files::line_source in;
    if (base::io_status st = in.open(input); !st.ok) return data_files::read_error(input, st);
    data_files::data_writer out(output);

    std::string heading;
    in.read_line(heading);
    if (user.question(heading + "\rAre these field names ?")) {
        out.heading(heading);
    } else if (base::io_status st = in.open(input); !st.ok) {
        out.abandon();
        return data_files::read_error(input, st);
    }

    const std::int64_t cards = whole_value(s.cards_page);
    const std::int64_t pages = whole_value(s.pages_set);
    const auto full_set = static_cast<std::size_t>(cards * pages);
    std::string message = created(output);
    // The records of one set in reading order: record r of the set stands
    // at card r / pages on page r % pages, so no grid is kept.
    std::vector<std::string> set;
    std::string page_line;
    const std::string empty_cell;
    while (!in.at_end()) {
        set.clear();
        std::string record;
        while (set.size() < full_set && in.read_line(record)) set.push_back(std::move(record));
        std::int64_t set_pages = pages;
        if (in.at_end()) {
            const auto read = static_cast<std::int64_t>(set.size());
            const std::int64_t needed = (read + cards - 1) / cards;
            if (needed < pages) {
                message += "\rWarning : Last set has only " + base::counted(needed, "page", "pages") + ".";
                // The short last set is laid out again on fewer pages.
                set.resize(static_cast<std::size_t>(cards * needed));
                set_pages = needed;
            }
        }
        for (std::int64_t p = 0; p < set_pages; ++p) {
            page_line.clear();
            for (std::int64_t c = 0; c < cards; ++c) {
                const auto r = static_cast<std::size_t>(c * set_pages + p);
                const std::string& cell = r < set.size() ? set[r] : empty_cell;
                if (s.page_wise) {
                    if (c > 0) page_line.push_back('\t');
                    page_line += cell;
                } else {
                    out.line(cell);
                }
            }
            if (s.page_wise) out.line(page_line);
        }
    }
    return finish(out, output, {{&in, &input}}, message);
}

}  // namespace orvane::tools
