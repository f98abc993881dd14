#include <algorithm>

#include "base/file_io.h"
#include "base/limits.h"
#include "data_files/data_file.h"
#include "geometry/number_text.h"
#include "tools/data/data_generator/data_generator_files.h"

namespace orvane::tools {

std::string base_name(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    return name.substr(0, name.find('.'));
}

std::string generate_set_files(const data_generator_settings& s, const std::filesystem::path& set_file,
                               base::user_port& /*user*/) {
    if (set_file.empty()) return "No set code file selected. Choose one with SET Code first.";
    if (auto refused = count_refusal({{"Pages / Set", s.pages_per_set}, {"Sets / File", s.sets_per_file}}))
        return *refused;
    const std::int64_t pages = whole_value(s.pages_per_set);
    if (pages > base::limits::max_data_records) {
        return "Pages / Set can be at most " + std::to_string(base::limits::max_data_records) + ".";
    }
    // An empty or zero Sets / File puts every set in one file; below one
    // (a negative or fractional value) gives every set a file of its own.
    std::int64_t per_file = 99'999'999;
    if (s.sets_per_file.number() != 0) per_file = std::max<std::int64_t>(1, whole_value(s.sets_per_file));

    data_files::line_source codes;
    const base::io_status opened = codes.open(set_file);
    if (!opened.ok) return data_files::read_error(set_file, opened);

    const std::string base = base_name(set_file);
    const std::string folder_name = "Pages from " + base;
    const std::filesystem::path folder = set_file.parent_path() / folder_name;
    const base::io_status made = base::make_folder(folder);
    if (!made.ok) return base::io_error_message("Unable to create folder " + folder_name + ".", made);

    std::optional<data_files::data_writer> out;
    std::filesystem::path out_file;
    auto finish = [&]() -> std::string {
        if (!out) return {};
        const base::io_status written = out->commit();
        out.reset();
        return written.ok ? std::string() : data_files::write_error(out_file, written);
    };

    std::int64_t sets_in_file = per_file + 1;
    std::int64_t file_number = 0;
    std::string code;
    while (codes.read_line(code)) {
        if (sets_in_file > per_file) {
            if (std::string failed = finish(); !failed.empty()) return failed;
            ++file_number;
            out_file = folder / (base + "_" + std::to_string(file_number) + ".txt");
            out.emplace(out_file);
            sets_in_file = 1;
        }
        for (std::int64_t page = 1; page <= pages; ++page) out->line(code + "\t" + std::to_string(page));
        ++sets_in_file;
    }
    if (!codes.status().ok) {
        if (out) out->abandon();
        return data_files::read_error(set_file, codes.status());
    }
    if (std::string failed = finish(); !failed.empty()) return failed;
    return "Data file created.";
}

}  // namespace orvane::tools
