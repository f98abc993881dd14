#pragma once
// "defaults.txt": the named sheet and plate presets of the settings folder.
//
// Every line is name ":" key ":" value. A preset is a run of consecutive
// lines with the same name (letter case ignored); the third field of its
// first line says its kind ("sheet", else plate). In memory a preset is its
// lines joined by CR; on disk the lines of a preset are separated by CR and
// every preset ends with CR LF, sheets first, then plates.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.h"
#include "base/ports.h"
#include "geometry/units.h"
#include "state/app_state.h"

namespace orvane {

// The four preset lists as read from one text.
struct preset_lists {
    std::vector<std::string> sheet_names, sheet_values;
    std::vector<std::string> plate_names, plate_values;
    bool operator==(const preset_lists&) const = default;
};

// Reads the presets of a file's text. Line ends may be CR LF, CR or LF;
// blank lines are skipped.
preset_lists parse_defaults(std::string_view text);

// The file's text for the given preset texts: each followed by CR LF, the
// sheets first. No presets give an empty text.
std::string format_defaults(const std::vector<std::string>& sheet_values,
                            const std::vector<std::string>& plate_values);

// The n-th ":"-separated field (0-based) of a stored preset line
// "name:key:value"; the value field ends at a further ":" where the line has
// one. A field past the last ":" is empty.
std::string_view preset_line_field(std::string_view line, int n);

// The key and value of every line of a stored preset (lines joined by CR)
// whose name field is `name`, letter case ignored, in the stored order.
struct preset_item {
    std::string key, value;
};
std::vector<preset_item> preset_items(std::string_view preset_text, std::string_view name);

// A preset name must survive a save and a read: it may not be empty and may
// hold neither ":" nor a line break.
bool is_valid_preset_name(std::string_view name);

// The fields of a preset as the defaults window holds them.
struct preset_fields {
    bool sheet = true;      // "type:sheet", else "type:plate"
    std::string pref_unit;  // unit of the length lines
    std::string pl_wd, pl_ht, pl_o, pl_g;
    std::string sh_wd, sh_ht, prt_wd, prt_ht;
    std::string bleed, bleed_length, bleed_offset;
    std::string cut_mark_color;
};

// The fourteen lines of a preset joined by CR, or nullopt when the name is
// not valid or a value holds ":" or a line break (it would not read back).
std::optional<std::string> compose_preset(std::string_view name, const preset_fields& fields);

// The start-up reader: empties the sheet lists, then appends the presets of
// state.defaults_folder to the shared lists. A missing file gives no presets
// and no message; a file that cannot be read gives "Unable to open defaults
// folder".
void scan_defaults(app_state& state, base::user_port& user);

// The defaults window's reader: empties all four lists, then reads as
// scan_defaults does. False when the file exists but cannot be read.
bool read_defaults(app_state& state, base::user_port& user);

// Writes the shared preset texts to state.defaults_folder atomically; on
// failure the file keeps its old content.
base::io_status save_defaults(const app_state& state);

}  // namespace orvane
