#pragma once
// "album_format.txt": the named album formats and the one description
// template they share.
//
// The template is the line "Desc~" + template; every other line is
// name ":" key ":" value. A format is a run of consecutive lines whose names
// are equal (letter case ignored); in memory it is its lines joined by a lone
// CR. On disk the template line comes first, then one line per format, each
// ending with CR LF. The editor and the album window read the file through
// these functions only.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/file_io.h"
#include "state/app_state.h"

namespace orvane {

// What one file holds.
struct album_format_file {
    std::vector<std::string> names, values;
    std::optional<std::string> desc;  // the last template line; none when absent
    bool operator==(const album_format_file&) const = default;
};

// Reads the text of a formats file. Lines end at CR LF, a lone CR or a lone
// LF; nothing is trimmed and keys are not examined.
album_format_file parse_album_formats(std::string_view text);

// The text of a formats file: the template line, then each format's text,
// every one followed by CR LF.
std::string format_album_formats(std::string_view desc, const std::vector<std::string>& values);

// A format name the file can carry: no ":", no line break, and not read back
// as a template line ("Desc" before a "~", any case).
bool is_valid_album_format_name(std::string_view name);

// The values of a format as the editor holds them, in file order.
struct album_format_fields {
    std::string pref_unit;
    std::string sh_wd, sh_ht, alb_wd, alb_ht;
    int hor_ver = 0;  // 0 "Hor", 1 "Ver"
    std::string bind_margin, extend_image, font_size;
    bool in_binding = false;
    std::string left_margin, top_margin;
    bool centre_image = false;
    std::string min_res;
    bool cut_marks = true;
};

// The sixteen lines of a format joined by CR, no CR after the last.
std::string compose_album_format(std::string_view name, const album_format_fields& fields);

// One line of a stored format taken apart: the name (up to the first ":"),
// the key (up to the second) and the value (up to a third ":", or the end).
struct album_format_line {
    std::string_view name, key, value;
};
album_format_line split_album_format_line(std::string_view line);

// The key and value of each line of the stored format `name` (looked up
// ignoring case) whose own name equals `owner` (ignoring case), in order.
// An unknown name gives no lines.
std::vector<std::pair<std::string, std::string>> album_format_entries(const app_state& state,
                                                                      std::string_view name,
                                                                      std::string_view owner);

// Reads a formats file into the shared store, emptying it first. A missing
// file leaves the store empty and gives no template. A file that exists but
// cannot be read gives ok false and a message naming it; the store is then
// empty as well.
struct album_format_read {
    bool ok = true;
    std::optional<std::string> desc;
    std::string error;
};
album_format_read read_album_formats(app_state& state, const std::filesystem::path& file);

// Writes the template and the store to `file` atomically; on failure the
// file keeps its old content.
base::io_status write_album_formats(const app_state& state, const std::filesystem::path& file,
                                    std::string_view desc);

}  // namespace orvane
