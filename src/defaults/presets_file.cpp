/*
 * Turns the text of the defaults file into parallel name and value lists and back. parse_defaults
 * groups consecutive lines into presets, and the two readers append its result to the lists in
 * app_state. Saving joins the value lists alone, since every stored line carries its preset's
 * name. compose_preset builds the text of one preset, and preset_items takes such a text apart
 * again. Names and values pair up by index, so a change to one list has to be matched in its
 * partner.
 */
#include "defaults/presets_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/text_compare.h"
#include "base/text_streams.h"
#include "geometry/number_text.h"

namespace orvane {

namespace {

bool has_line_break(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

void append_lists(app_state& state, preset_lists&& lists) {
    auto move_into = [](std::vector<std::string>& to, std::vector<std::string>& from) {
        for (auto& s : from) to.push_back(std::move(s));
    };
    move_into(state.default_group_name, lists.sheet_names);
    move_into(state.default_group_val, lists.sheet_values);
    move_into(state.default_plate_name, lists.plate_names);
    move_into(state.default_plate_val, lists.plate_values);
}

// Reads the file into the shared lists; false when it exists but cannot be
// read (after the message).
bool read_into(app_state& state, base::user_port& user) {
    // With an error code the check does not throw. A path whose state cannot be determined counts
    // as missing and gives no message.
    std::error_code ec;
    if (!std::filesystem::exists(state.defaults_folder, ec)) return true;
    const auto text = base::read_file(state.defaults_folder);
    if (!text) {
        user.message("Unable to open defaults folder");
        return false;
    }
    append_lists(state, parse_defaults(*text));
    return true;
}

}  // namespace

// Drops n fields from the front, then cuts at the next colon: in "A4:sh_wd:210" field 1 is
// "sh_wd", field 2 is "210" and field 3 is empty. The result is a view into the given line and
// must not outlive it.
std::string_view preset_line_field(std::string_view line, int n) {
    for (int i = 0; i < n; ++i) {
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return {};
        line.remove_prefix(colon + 1);
    }
    return line.substr(0, line.find(':'));
}

std::vector<preset_item> preset_items(std::string_view preset_text, std::string_view name) {
    std::vector<preset_item> items;
    std::size_t start = 0;
    // The bound lets start equal the size, which gives one last empty piece. That piece, like the
    // one between a CR and its LF, has no colon and is skipped.
    while (start <= preset_text.size()) {
        const std::size_t end = std::min(preset_text.find_first_of("\r\n", start), preset_text.size());
        const std::string_view line = preset_text.substr(start, end - start);
        start = end + 1;
        if (line.find(':') == std::string_view::npos) continue;
        if (!base::same_text(preset_line_field(line, 0), name)) continue;
        items.push_back({std::string(preset_line_field(line, 1)), std::string(preset_line_field(line, 2))});
    }
    return items;
}

preset_lists parse_defaults(std::string_view text) {
    preset_lists out;
    std::string current_name;
    bool current_sheet = false;
    bool current_typed = false;  // the current preset has its "type" line
    bool under_way = false;
    std::string pending;

    // A name is stored when its preset starts, but the value only here, once the next preset
    // starts or the text ends. Each start needs its finish, or names and values no longer share an
    // index.
    auto finish = [&] {
        if (!under_way) return;
        (current_sheet ? out.sheet_values : out.plate_values).push_back(std::move(pending));
        pending.clear();
    };

    for (const std::string& line : base::split_lines(text)) {
        // The writer never produces blank lines; taking one as a preset would
        // add a name without a value.
        if (line.empty()) continue;
        const std::string_view name = preset_line_field(line, 0);
        // Used only on a preset's first line or on a "type" line. For a line such as
        // "A4:sh_wd:210" it is false even inside a sheet preset, so it must not change the current
        // kind there.
        const bool kind_is_sheet = base::same_text(preset_line_field(line, 2), "sheet");
        const bool type_line = base::same_text(preset_line_field(line, 1), "type");
        // A sheet and a plate preset of the same name may stand next to each
        // other in a saved file; a second "type" line naming the other kind
        // starts the second one instead of merging it into the first.
        const bool starts_other_kind = type_line && current_typed && kind_is_sheet != current_sheet;
        // After "A4:type:sheet" a line "a4:sh_wd:210" joins the same preset, while "A4:type:plate"
        // closes it and opens a plate.
        if (under_way && base::same_text(name, current_name) && !starts_other_kind) {
            pending += '\r';
            pending += line;
            current_typed = current_typed || type_line;
            continue;
        }
        finish();
        current_name = std::string(name);
        current_sheet = kind_is_sheet;
        current_typed = type_line;
        (current_sheet ? out.sheet_names : out.plate_names).push_back(current_name);
        pending = line;
        under_way = true;
    }
    finish();
    return out;
}

std::string format_defaults(const std::vector<std::string>& sheet_values,
                            const std::vector<std::string>& plate_values) {
    std::string out;
    for (const auto* list : {&sheet_values, &plate_values}) {
        for (const auto& value : *list) {
            out += value;
            out += "\r\n";
        }
    }
    return out;
}

bool is_valid_preset_name(std::string_view name) {
    return !name.empty() && name.find(':') == std::string_view::npos && !has_line_break(name);
}

std::optional<std::string> compose_preset(std::string_view name, const preset_fields& f) {
    if (!is_valid_preset_name(name)) return std::nullopt;
    // The order matters: parse_defaults takes the kind from the first line, and the preset loaders
    // convert a length with the pref_unit met before it. pl_wd precedes pl_ht because the plate
    // label is put together at the height.
    const std::pair<std::string_view, std::string_view> lines[] = {
        {"type", f.sheet ? "sheet" : "plate"},
        {"pref_unit", f.pref_unit},
        {"pl_wd", f.pl_wd},
        {"pl_ht", f.pl_ht},
        {"pl_o", f.pl_o},
        {"pl_g", f.pl_g},
        {"sh_wd", f.sh_wd},
        {"sh_ht", f.sh_ht},
        {"prt_wd", f.prt_wd},
        {"prt_ht", f.prt_ht},
        {"bleed", f.bleed},
        {"bleed_length", f.bleed_length},
        {"bleed_offset", f.bleed_offset},
        {"cut_mark_color", f.cut_mark_color},
    };
    std::string out;
    for (const auto& [key, value] : lines) {
        // One bad value refuses the whole preset. An empty value is accepted and gives a line such
        // as "A4:bleed:".
        if (value.find(':') != std::string_view::npos || has_line_break(value)) return std::nullopt;
        if (!out.empty()) out += '\r';
        out.append(name).append(":").append(key).append(":").append(value);
    }
    return out;
}

void scan_defaults(app_state& state, base::user_port& user) {
    state.default_group_name.clear();
    state.default_group_val.clear();
    read_into(state, user);
}

bool read_defaults(app_state& state, base::user_port& user) {
    state.default_group_name.clear();
    state.default_group_val.clear();
    state.default_plate_name.clear();
    state.default_plate_val.clear();
    // The lists were emptied first, so after a failed read they stay empty and do not return to
    // their earlier content.
    return read_into(state, user);
}

base::io_status save_defaults(const app_state& state) {
    return base::write_file_atomic(state.defaults_folder,
                                   format_defaults(state.default_group_val, state.default_plate_val));
}

}  // namespace orvane
