/*
 * Combines PDF files by reading each input into memory, turning the mode and the page counts into
 * a page plan, and handing both to the joining writer. write_own_combine picks the files and the
 * name of each output, and write_one carries a single output from reading to writing. The first
 * failure ends the whole run.
 */
#include "tools/pages/combine/combine_own_writer.h"

#include <optional>

#include "base/file_io.h"
#include "base/list_text.h"
#include "pdf/joined_copy.h"
#include "pdf/page_reader.h"
#include "pdf/reader_state.h"
#include "tools/frame/tool_run.h"
#include "tools/pages/combine/combine_plan.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

// Reads and analyses a file; the reader has shown why when it cannot.
std::optional<pdf::reader_state> read_input(const fs::path& file, base::user_port& user) {
    auto bytes = base::read_file(file);
    if (!bytes) {
        user.message(file.string() + " not found.");
        return std::nullopt;
    }
    pdf::reader_state state;
    // The page list is all this path needs of the reader: no per-page
    // resources, contents or reserved numbers.
    state.options.depth = pdf::analysis_depth::page_walk;
    state.options.reserve_page_numbers = false;
    state.mb = std::move(*bytes);
    pdf::blank(state);
    if (!pdf::analyze(state, user)) return std::nullopt;
    return state;
}

bool write_one(const std::vector<fs::path>& files, own_combine_mode mode, const std::string& field,
               const fs::path& out, base::user_port& user) {
    // inputs[i] and counts[i] belong to the same file, and a plan names its inputs by that index.
    // One input that cannot be read ends the output before the writer is called.
    std::vector<pdf::reader_state> inputs;
    std::vector<int> counts;
    for (const auto& f : files) {
        auto state = read_input(f, user);
        if (!state) return false;
        counts.push_back(static_cast<int>(state->pages.size()));
        inputs.push_back(std::move(*state));
    }
    // Stays without a value for plain and with_last, which arrange no single pages; every other
    // mode fills it or stops below.
    std::optional<std::vector<pdf::joined_page>> plan;
    if (mode != own_combine_mode::plain && mode != own_combine_mode::with_last) {
        std::optional<combine_plan> pages;
        // With a single file the two-file modes leave pages unset, which ends in the same message
        // as a page number out of range.
        const bool two = counts.size() >= 2;
        switch (mode) {
            case own_combine_mode::insert:
                if (two) pages = insert_plan(field, counts[0], counts[1]);
                break;
            // With field "2" and counts 5 and 2, the output is page 1 of the first file, both
            // pages of the second, then pages 4 and 5 of the first.
            case own_combine_mode::replace:
                if (two) pages = replace_count_plan(field, counts[0], counts[1]);
                break;
            // Works on the whole list: counts 2, 2, 2 give page 1 of each file, then page 2 of
            // each, while unequal counts give no plan.
            case own_combine_mode::odd_even: pages = interleave_all_plan(counts); break;
            default:
                if (two) pages = page_from_last_plan(counts[0], counts[1]);
                break;
        }
        if (!pages || pages->empty()) {
            user.message("The page numbers do not fit the files.");
            return false;
        }
        plan.emplace();
        // Plan pages count from 1 and joined pages from 0, so page 3 of input 1 goes in as {1, 2}.
        for (const auto& p : *pages)
            plan->push_back({static_cast<std::size_t>(p.input), static_cast<std::size_t>(p.page - 1)});
        // The modes of two files take the first two of the list.
        if (mode != own_combine_mode::odd_even && inputs.size() > 2) inputs.resize(2);
    }
    return pdf::write_joined_copy(out, inputs, plan, user).written;
}

}  // namespace

own_combine_result write_own_combine(const std::vector<fs::path>& files, own_combine_mode mode,
                                     const std::string& page_field, base::user_port& user) {
    own_combine_result result;
    if (files.empty()) {
        result.message = "There is no file to combine.";
        user.message(result.message);
        return result;
    }
    if (mode == own_combine_mode::with_last) {
        // Each pass reads the last file again. A failure returns with ok false and an empty
        // message, while outputs still names the files written by earlier passes.
        for (std::size_t i = 0; i + 1 < files.size(); ++i) {
            const fs::path out = output_name(files[i], "_combined.pdf");
            if (!write_one({files[i], files.back()}, mode, page_field, out, user)) return result;
            result.outputs.push_back(out);
        }
        result.message =
            base::counted(static_cast<std::int64_t>(files.size() - 1), "PDF file", "PDF files") + " combined with " +
            files.back().filename().string();
    } else {
        const fs::path out = output_name(files.front(), "_combined.pdf");
        if (!write_one(files, mode, page_field, out, user)) return result;
        result.outputs.push_back(out);
        result.message = std::to_string(files.size()) + " PDF files combined as " + out.filename().string();
    }
    user.message(result.message);
    result.ok = true;
    return result;
}

}  // namespace orvane
