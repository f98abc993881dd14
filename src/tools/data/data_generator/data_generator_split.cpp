/*
 * Cuts a text file into consecutive parts of at most per_file records, written to a folder beside
 * the input. split_file returns the text to show, be it a refusal, an error or the final count,
 * and an empty string when the user declines to overwrite. It checks the settings itself, so
 * check_split can also be called earlier, before a file is chosen.
 */
#include <unordered_set>

#include "base/file_io.h"
#include "base/list_text.h"
#include "base/text_compare.h"
#include "data_files/data_file.h"
#include "tools/data/data_generator/data_generator_files.h"

namespace orvane::tools {

namespace {

// Pads to three digits so that names sort in part order: 7 gives "007", while 1234 stays as it is.
std::string part_number(std::int64_t number) {
    std::string text = std::to_string(number);
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
    return text;
}

std::string lowered(std::string text) {
    for (char& c : text) c = base::ascii_lower(c);
    return text;
}

}  // namespace

std::optional<std::string> check_split(const data_generator_settings& s) {
    if (auto refused = count_refusal({{"Cards / File", s.per_file}})) return refused;
    if (whole_value(s.per_file) < 1) return below_one_refusal({"Cards / File", s.per_file});
    return std::nullopt;
}

std::string split_file(const data_generator_settings& s, const std::filesystem::path& input,
                       base::user_port& user) {
    if (auto refused = check_split(s)) return *refused;
    data_files::line_source in;
    if (base::io_status st = in.open(input); !st.ok) return data_files::read_error(input, st);

    std::string heading;
    in.read_line(heading);
    if (!user.question(heading + "\rAre these field names ?")) {
        // Opening the input again brings the line just read back as the first record.
        heading.clear();
        if (base::io_status st = in.open(input); !st.ok) return data_files::read_error(input, st);
    }

    const std::string base = base_name(input);
    const std::string folder_name = "Split Files from " + base;
    const std::filesystem::path folder = input.parent_path() / folder_name;
    std::error_code ec;
    if (std::filesystem::exists(folder, ec)) {
        if (!user.question(folder_name + " Folder already exists. Overwrite ?")) return {};
        // The old parts go first, so that no part of an earlier split is
        // taken for one of this split.
        for (const std::string& name : base::list_files(folder)) {
            const base::io_status deleted = base::delete_file(folder / name);
            if (!deleted.ok) return base::io_error_message("Unable to delete existing " + name, deleted);
        }
    }
    if (base::io_status made = base::make_folder(folder); !made.ok) {
        return base::io_error_message("Unable to create folder " + folder_name + ".", made);
    }

    // check_split has made sure this is at least 1, so each pass below can take a record.
    const std::int64_t per_part = whole_value(s.per_file);
    std::int64_t written = 0;
    // Names already given in this split, letter case ignored as on the
    // desktop file systems.
    std::unordered_set<std::string> used;
    std::string record;
    // One pass writes one part: 5 records at 2 per file give parts of 2, 2 and 1.
    for (std::int64_t number = 1; !in.at_end(); ++number) {
        std::int64_t in_part = 0;
        std::optional<data_files::data_writer> out;
        std::filesystem::path part;
        // The count is tested before the read; the other way round, a full part would swallow the
        // next part's first record.
        while (in_part < per_part && in.read_line(record)) {
            if (in_part == 0) {
                // A label from a record must be a plain name that no earlier
                // part took; otherwise the part number names the part.
                std::string label = part_number(number);
                if (s.include_start) {
                    const std::string_view first = data_files::first_field(record);
                    if (first.empty() || base::is_safe_file_name(first)) label = first;
                }
                std::string name = base + "_" + label + ".txt";
                // Part numbers can clash with labels too. If parts 1 and 2 both start with "002",
                // the first takes base_002.txt, the second finds both its label and its number
                // taken and becomes base_002_2.txt.
                if (used.contains(lowered(name))) name = base + "_" + part_number(number) + ".txt";
                for (int again = 2; used.contains(lowered(name)); ++again) {
                    name = base + "_" + part_number(number) + "_" + std::to_string(again) + ".txt";
                }
                used.insert(lowered(name));
                part = folder / name;
                out.emplace(part);
                if (!heading.empty()) out->heading(heading);
            }
            out->line(record);
            ++in_part;
        }
        // No record was left for this part, so no file was begun.
        if (!out) break;
        // A failed read ends the inner loop just as the end of the file does. The unfinished part
        // is dropped, but parts already committed stay in the folder.
        if (!in.status().ok) {
            out->abandon();
            return data_files::read_error(input, in.status());
        }
        if (base::io_status st = out->commit(); !st.ok) return data_files::write_error(part, st);
        ++written;
    }
    if (!in.status().ok) return data_files::read_error(input, in.status());
    return input.filename().string() + " split into " + base::counted(written, "file", "files") + ".";
}

}  // namespace orvane::tools
