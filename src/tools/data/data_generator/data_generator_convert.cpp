#include <algorithm>

#include "base/list_text.h"
#include "base/text_compare.h"
#include "data_files/data_file.h"
#include "tools/data/data_generator/data_generator_files.h"

namespace orvane::tools {

namespace {

bool blank(std::string_view text) { return base::trim_blanks(text).empty(); }

std::string commit(data_files::data_writer& out, const data_files::line_source& in,
                   const std::filesystem::path& input, const std::filesystem::path& output,
                   std::string success) {
    if (!in.status().ok) {
        out.abandon();
        return data_files::read_error(input, in.status());
    }
    const base::io_status written = out.commit();
    if (!written.ok) return data_files::write_error(output, written);
    return success;
}

}  // namespace

std::string line_to_tab(const std::filesystem::path& input) {
    data_files::line_source in;
    if (base::io_status st = in.open(input); !st.ok) return data_files::read_error(input, st);
    const std::filesystem::path output = input.parent_path() / (base_name(input) + "_tab.txt");
    data_files::data_writer out(output);
    std::string row;
    std::int64_t values = 0;
    std::int64_t rows = 0;
    std::int64_t columns = 0;
    auto write_row = [&] {
        out.line(row);
        ++rows;
        columns = std::max(columns, values);
        row.clear();
        values = 0;
    };
    std::string line;
    while (in.read_line(line)) {
        if (!blank(line)) {
            if (values > 0) row.push_back('\t');
            row += line;
            ++values;
        } else if (values > 0) {
            write_row();
        }
    }
    if (values > 0) write_row();
    return commit(out, in, input, output,
                  output.filename().string() + " : Created with " + base::counted(rows, "row", "rows") +
                      " and " + base::counted(columns, "column", "columns") + ".");
}

std::string tab_to_line(const data_generator_settings& s, const std::filesystem::path& input) {
    data_files::line_source in;
    if (base::io_status st = in.open(input); !st.ok) return data_files::read_error(input, st);
    const std::filesystem::path output = input.parent_path() / (base_name(input) + "_line.txt");
    data_files::data_writer out(output);
    std::int64_t sets = 0;
    std::int64_t most = 1;
    std::string line;
    while (in.read_line(line)) {
        ++sets;
        // Two line ends between sets: one ends the last value, one leaves
        // an empty line.
        if (sets > 1) out.raw("\r\n\r\n");
        std::int64_t written = 0;
        // An empty line is a set with no text to write.
        if (!line.empty()) {
            for (std::string_view value : data_files::split_fields(line)) {
                if (blank(value) && !s.blanks) continue;
                if (written > 0) out.raw(data_files::line_end);
                out.raw(value);
                ++written;
            }
        }
        most = std::max(most, written);
    }
    return commit(out, in, input, output,
                  output.filename().string() + " : Created with " + base::counted(sets, "set", "sets") +
                      " of data.\r" + "Maximum lines : " + std::to_string(most));
}

}  // namespace orvane::tools
