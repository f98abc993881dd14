#include "defaults/defaults_editor.h"

#include <cmath>
#include <span>
#include <utility>

#include "base/text_streams.h"
#include "defaults/presets_file.h"
#include "geometry/colors.h"
#include "geometry/field_text.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/units.h"
#include "state/open_windows.h"

namespace orvane {

// Units, number texts and colour rows of the geometry helpers.
using namespace geometry;

namespace {

constexpr std::string_view window_key = "defaults";

// The texts the layout puts into the sheet fields, which enable_sheet puts
// back: sheet, print size, bleed, cut mark length and offset.
constexpr std::array<std::string_view, 7> sheet_defaults{"320.00", "475.00", "315.00", "450.00",
                                                         "0.00",   "1.00",   "1.00"};

constexpr std::array<defaults_field, 7> sheet_fields{
    defaults_field::sh_wd, defaults_field::sh_ht,        defaults_field::prt_wd,      defaults_field::prt_ht,
    defaults_field::bleed, defaults_field::bleed_length, defaults_field::bleed_offset};

constexpr std::array<defaults_field, 4> plate_fields{defaults_field::pl_wd, defaults_field::pl_ht,
                                                     defaults_field::pl_o, defaults_field::pl_g};

// The sheet field texts of each standard size, in the order of sheet_fields.
// The 19x26 cut mark offset carries no unit, so it stays 1.00 in whatever
// unit is in force.
struct standard_size {
    std::string_view row;
    std::array<std::string_view, 7> texts;
};
constexpr std::array<standard_size, 4> standard_sizes{{
    {"A5", {"148.50mm", "210.00mm", "148.50mm", "210.00mm", "0.00", "1.00mm", "1.00mm"}},
    {"A4", {"210.00mm", "297.00mm", "210.00mm", "297.00mm", "0.00", "1.00mm", "1.00mm"}},
    {"A3", {"297.00mm", "420.00mm", "297.00mm", "420.00mm", "0.00", "1.00mm", "1.00mm"}},
    {"19x26", {"660.00mm", "480.00mm", "635.00mm", "455.00mm", "0.00", "1.00mm", "1.00"}},
}};

// The key of each field's line in a stored preset.
constexpr std::array<std::string_view, defaults_field_count> field_keys{
    "",      "pl_wd",  "pl_ht",  "pl_o",  "pl_g",         "sh_wd",
    "sh_ht", "prt_wd", "prt_ht", "bleed", "bleed_length", "bleed_offset"};

// The row of a unit text in the unit popup. A hand-edited file may carry
// any text; an unknown unit counts as millimetres throughout the system.
int unit_row_of(std::string_view text) { return static_cast<int>(geometry::unit_from_text(text)); }

// How a stored length is shown in the preset's unit `u`: with two decimals,
// the exact length behind them (a length saved as typed with a unit's
// name); the lengths that cannot be negative drop the sign. A text that is
// no length stays as stored, for Add/Update to refuse by name, where showing
// its leading number would save that number back.
geometry::held_length shown_length(std::string_view value, bool keep_sign, geometry::unit u) {
    if (value.empty()) return {};
    const std::optional<double> n = geometry::length_in(value, u);
    if (!n) return geometry::held_length(std::string(value));
    return geometry::held_length::exactly(keep_sign ? *n : std::fabs(*n));
}

}  // namespace

defaults_editor::defaults_editor(app_state& state, base::user_port& user, color_value_fn color_value)
    : state_(state), user_(user), color_value_(std::move(color_value)) {
    if (!color_value_) {
        color_value_ = [](int row) { return std::string(color_row_cmyk(row)); };
    }
    for (std::size_t i = 0; i < sheet_fields.size(); ++i) {
        fields_[index(sheet_fields[i])] = geometry::held_length(std::string(sheet_defaults[i]));
    }
}

bool defaults_editor::is_plate_field(defaults_field f) {
    return f == defaults_field::pl_wd || f == defaults_field::pl_ht || f == defaults_field::pl_o ||
           f == defaults_field::pl_g;
}

std::vector<std::string>& defaults_editor::names(preset_kind kind) {
    return kind == preset_kind::sheet ? state_.default_group_name : state_.default_plate_name;
}

std::vector<std::string>& defaults_editor::values(preset_kind kind) {
    return kind == preset_kind::sheet ? state_.default_group_val : state_.default_plate_val;
}

const std::vector<std::string>& defaults_editor::rows(preset_kind kind) const {
    return kind == preset_kind::sheet ? state_.default_group_name : state_.default_plate_name;
}

defaults_focus defaults_editor::take_focus() { return std::exchange(focus_, defaults_focus::none); }

// --- Assignments by code ---

void defaults_editor::assign(defaults_field f, std::string_view text) {
    if (fields_[index(f)].text() == text) return;
    assign_length(f, geometry::held_length(std::string(text)));
}

void defaults_editor::assign_length(defaults_field f, const geometry::held_length& length) {
    geometry::held_length& field = fields_[index(f)];
    if (field.same_field(length)) return;
    field = length;
    if (f == defaults_field::set_name) {
        set_name_changed();
        return;
    }
    if (is_plate_field(f)) plate_field_changed(f);
    // A length field holds a length given with a unit's name in the
    // preferred unit as soon as it holds it, exactly, and shows it with two
    // decimals; a bare unit name empties it.
    field.hold_entered(unit_from_text(state_.pref_unit));
}

void defaults_editor::assign_unit(int row) {
    if (row < 0 || row >= static_cast<int>(defaults_unit_rows.size())) row = 0;
    if (row == unit_row_) return;
    unit_row_ = row;
    unit_changed();
}

void defaults_editor::assign_color(int row) {
    if (row < 0 || row >= static_cast<int>(color_rows.size())) row = black_row;
    if (row == color_row_) return;
    color_row_ = row;
    color_changed();
}

// A list's selection set by code always runs its handler, even when the row
// stays the same: the ADD button relies on it to show the selected preset
// again after No.
void defaults_editor::select_row(preset_kind kind, int row) {
    const int count = static_cast<int>(rows(kind).size());
    selection(kind) = (row >= 0 && row < count) ? row : -1;
    row_changed(kind);
}

// --- Change handlers ---

void defaults_editor::set_name_changed() {
    const std::string name = text(defaults_field::set_name);
    if (base::find_text(state_.default_group_name, name) >= 0 ||
        base::find_text(state_.default_plate_name, name) >= 0) {
        load_defaults(name);
    } else {
        load_new();
    }
}

void defaults_editor::plate_field_changed(defaults_field f) {
    bool all_empty = true;
    for (auto p : plate_fields) all_empty = all_empty && text(p).empty();
    if (all_empty) {
        load_new();
        enable_sheet();
        return;
    }
    disable_sheet();
}

void defaults_editor::row_changed(preset_kind kind) {
    const int row = selection(kind);
    if (row < 0) return;
    assign(defaults_field::set_name, rows(kind)[row]);
}

void defaults_editor::unit_changed() { state_.pref_unit = std::string(defaults_unit_rows[unit_row_]); }

void defaults_editor::color_changed() { cut_mark_color_ = color_value_(color_row_); }

// --- Form operations ---

void defaults_editor::load_defaults(const std::string& name) {
    if (name.empty()) {
        assign(defaults_field::set_name, "");
        load_new();
    } else {
        int at = base::find_text(state_.default_group_name, name);
        const std::string* preset = nullptr;
        if (at >= 0) {
            preset = &state_.default_group_val[at];
        } else if ((at = base::find_text(state_.default_plate_name, name)) >= 0) {
            preset = &state_.default_plate_val[at];
        }
        // A copy: the nested handlers run while the lines are applied.
        const std::string lines_text = preset ? *preset : std::string();
        for (const std::string& line : base::split_lines(lines_text)) {
            if (!base::same_text(preset_line_field(line, 0), name)) continue;
            const std::string_view key = preset_line_field(line, 1);
            const std::string_view value = preset_line_field(line, 2);
            if (base::same_text(key, "pref_unit")) {
                assign_unit(unit_row_of(value));
            } else if (base::same_text(key, "cut_mark_color")) {
                assign_color(color_row_index(value));
            } else {
                for (int f = index(defaults_field::pl_wd); f < defaults_field_count; ++f) {
                    if (!base::same_text(key, field_keys[f])) continue;
                    const auto field = static_cast<defaults_field>(f);
                    assign_length(field, shown_length(value, field == defaults_field::bleed_offset,
                                                      geometry::unit_from_text(state_.pref_unit)));
                    break;
                }
            }
        }
    }
    focus_ =
        text(defaults_field::set_name).empty() ? defaults_focus::set_name : defaults_focus::sh_wd_selected;
}

void defaults_editor::load_new() {
    for (auto p : plate_fields) assign(p, "");
    for (int i = 0; i < 5; ++i) assign(sheet_fields[i], "");
    assign(defaults_field::bleed_length, "1mm");
    assign(defaults_field::bleed_offset, "1mm");
    assign_color(black_row);
}

void defaults_editor::enable_sheet() {
    for (std::size_t i = 0; i < sheet_fields.size(); ++i) assign(sheet_fields[i], sheet_defaults[i]);
    assign_color(black_row);
    sheet_enabled_ = true;
}

void defaults_editor::disable_sheet() {
    for (auto f : sheet_fields) assign(f, "");
    assign_color(0);
    sheet_enabled_ = false;
}

void defaults_editor::clear_fields() {
    assign(defaults_field::set_name, "");
    for (auto p : plate_fields) assign(p, "");
    for (auto f : sheet_fields) assign(f, "");
    assign_color(0);
    save_enabled_ = true;
}

// --- Opening and closing ---

void defaults_editor::open() {
    start_unit_ = state_.pref_unit;
    // The popup, its labels and the preferred unit agree from the start, so a
    // length typed with a unit and a new preset's unit match what is shown.
    const int pref_row = unit_row_of(state_.pref_unit);
    if (pref_row == unit_row_) {
        unit_changed();
    } else {
        assign_unit(pref_row);
    }
    paper_row_ = plate_row_ = -1;
    read_defaults(state_, user_);
    if (!state_.default_group_name.empty()) {
        select_row(preset_kind::sheet, 0);
    } else {
        assign(defaults_field::set_name, "");
        load_defaults("");
        if (!state_.default_plate_name.empty()) select_row(preset_kind::plate, 0);
    }
    save_enabled_ = false;
}

bool defaults_editor::close_requested() {
    if (!save_enabled_) return false;
    return !user_.question("Quit without saving changes ?");
}

void defaults_editor::closed() {
    release_window(state_, window_key);
    state_.pref_unit = start_unit_;
}

// --- What the user does ---

void defaults_editor::edit(defaults_field f, std::string_view text) {
    // Typed text runs the same handling as text set by code; a length typed
    // with a unit's name comes as typed and is held exactly here.
    assign(f, text);
}

void defaults_editor::choose_unit(int row) {
    if (row >= 0 && row < static_cast<int>(defaults_unit_rows.size())) assign_unit(row);
}

void defaults_editor::choose_color(int row) {
    // Choosing the row already shown runs the handler as well, so "Custom"
    // can be edited again.
    if (row < 0 || row >= static_cast<int>(color_rows.size())) return;
    color_row_ = row;
    color_changed();
}

void defaults_editor::choose_row(preset_kind kind, int row) {
    const int count = static_cast<int>(rows(kind).size());
    const int wanted = (row >= 0 && row < count) ? row : -1;
    if (wanted == selection(kind)) return;
    selection(kind) = wanted;
    row_changed(kind);
}

std::string defaults_editor::length_refusal(preset_kind kind) const {
    // A preset is typed once and opened by every tool: a length it cannot
    // read whole is refused here, not as 70 in every job after, and so is
    // an empty one, which every tool would open as 0.
    constexpr geometry::length_allowance size = geometry::above_zero;
    constexpr geometry::length_allowance room{false, true, false, false};
    struct field {
        defaults_field f;
        std::string_view name;
        geometry::length_allowance allows;
    };
    static constexpr field sheet[] = {
        {defaults_field::sh_wd, "Sheet width", size},
        {defaults_field::sh_ht, "Sheet height", size},
        {defaults_field::prt_wd, "Print width", size},
        {defaults_field::prt_ht, "Print height", size},
        {defaults_field::bleed, "Bleed", room},
        {defaults_field::bleed_length, "Cut Mark Length", room},
        {defaults_field::bleed_offset, "Cut Mark offset", room},
    };
    static constexpr field plate[] = {
        {defaults_field::pl_wd, "Plate width", size},
        {defaults_field::pl_ht, "Plate height", size},
        {defaults_field::pl_o, "Offset", room},
        {defaults_field::pl_g, "Gripper", room},
    };
    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
    for (const field& f :
         kind == preset_kind::sheet ? std::span<const field>(sheet) : std::span<const field>(plate)) {
        auto r = geometry::read_length(f.name, text(f.f), u, f.allows);
        if (!r.refusal.empty()) return std::move(r.refusal);
    }
    return {};
}

void defaults_editor::add() {
    const preset_kind kind = text(defaults_field::pl_wd).empty() ? preset_kind::sheet : preset_kind::plate;
    if (const std::string refusal = length_refusal(kind); !refusal.empty()) {
        user_.message(refusal);
        return;
    }
    const std::string& name = text(defaults_field::set_name);
    if (base::find_text(names(kind), name) >= 0 && !user_.question("Replace existing " + name + " ?")) {
        select_row(kind, selection(kind));
        return;
    }
    if (!add_setting()) return;
    save_enabled_ = true;
    arrows1_enabled_ = false;
}

bool defaults_editor::add_setting() {
    const preset_kind kind = text(defaults_field::pl_wd).empty() ? preset_kind::sheet : preset_kind::plate;
    const std::string name = text(defaults_field::set_name);
    preset_fields f;
    f.sheet = kind == preset_kind::sheet;
    f.pref_unit = state_.pref_unit;
    f.pl_wd = length(defaults_field::pl_wd).line_text();
    f.pl_ht = length(defaults_field::pl_ht).line_text();
    f.pl_o = length(defaults_field::pl_o).line_text();
    f.pl_g = length(defaults_field::pl_g).line_text();
    f.sh_wd = length(defaults_field::sh_wd).line_text();
    f.sh_ht = length(defaults_field::sh_ht).line_text();
    f.prt_wd = length(defaults_field::prt_wd).line_text();
    f.prt_ht = length(defaults_field::prt_ht).line_text();
    f.bleed = length(defaults_field::bleed).line_text();
    f.bleed_length = length(defaults_field::bleed_length).line_text();
    f.bleed_offset = length(defaults_field::bleed_offset).line_text();
    f.cut_mark_color = std::string(color_rows[color_row_].name);
    // A name that is empty or holds ":" or a line break, or a length text
    // holding either, would not read back as the same preset.
    auto composed = compose_preset(name, f);
    if (!composed) {
        user_.message(is_valid_preset_name(name) ? "A length may not contain \":\" or a line break."
                                                 : "Please enter a name for the setting, without \":\".");
        return false;
    }
    const int at = base::find_text(names(kind), name);
    if (at < 0) {
        names(kind).push_back(name);
        values(kind).push_back(std::move(*composed));
    } else {
        values(kind)[at] = std::move(*composed);
    }
    return true;
}

void defaults_editor::save() {
    const base::io_status written = save_defaults(state_);
    if (!written.ok) {
        // The presets stay in memory and SAVE stays enabled, so the user can
        // try again once the settings folder is writable.
        user_.message(base::io_error_message("Unable to save defaults.txt", written));
        return;
    }
    save_enabled_ = false;
    arrows1_enabled_ = true;
}

void defaults_editor::choose_standard_size(int row) {
    if (row < 0 || row >= static_cast<int>(standard_size_rows.size())) return;
    standard_row_ = row;
    if (row == 0) return;
    const standard_size& size = standard_sizes[row - 1];
    if (!user_.question("Are you sure you want to add standard size : " + std::string(size.row) + " ?")) {
        return;
    }
    assign(defaults_field::set_name, size.row);
    assign_unit(unit_row_of(state_.pref_unit));
    for (std::size_t i = 0; i < sheet_fields.size(); ++i) assign(sheet_fields[i], size.texts[i]);
    assign_color(0);
    add();
    standard_row_ = 0;
    select_row(preset_kind::sheet, static_cast<int>(state_.default_group_name.size()) - 1);
}

void defaults_editor::move(preset_kind kind, int from, int to) {
    std::swap(names(kind)[from], names(kind)[to]);
    std::swap(values(kind)[from], values(kind)[to]);
    select_row(kind, to);
    save_enabled_ = true;
}

void defaults_editor::move_up(preset_kind kind) {
    if (kind == preset_kind::sheet && !arrows1_enabled_) return;
    const int i = selection(kind);
    if (i <= 0) return;
    move(kind, i, i - 1);
}

void defaults_editor::move_down(preset_kind kind) {
    if (kind == preset_kind::sheet && !arrows1_enabled_) return;
    const int i = selection(kind);
    if (i < 0 || i >= static_cast<int>(rows(kind).size()) - 1) return;
    move(kind, i, i + 1);
}

void defaults_editor::delete_selected(preset_kind kind) {
    const int i = selection(kind);
    if (i < 0) return;
    const std::string name = rows(kind)[i];
    if (!user_.question("Delete " + name + " ?")) return;
    // The selected row goes, with its own entries: two presets may share a
    // name, and removing the first of that name would leave the list box
    // showing rows that no longer match the lists.
    values(kind).erase(values(kind).begin() + i);
    names(kind).erase(names(kind).begin() + i);
    selection(kind) = -1;
    clear_fields();
    if (!rows(kind).empty()) {
        select_row(kind, 0);
    } else {
        focus_ = defaults_focus::set_name;
    }
}

void defaults_editor::clear_all() {
    if (!user_.question("Clear all Defaults sizes ?")) return;
    // The file is emptied at once; when that fails, nothing else changes.
    const base::io_status emptied = base::write_file_atomic(state_.defaults_folder, "");
    if (!emptied.ok) {
        user_.message(base::io_error_message("Unable to clear defaults.txt", emptied));
        return;
    }
    state_.default_group_name.clear();
    state_.default_group_val.clear();
    state_.default_plate_name.clear();
    state_.default_plate_val.clear();
    paper_row_ = plate_row_ = -1;
    clear_fields();
    focus_ = defaults_focus::set_name;
}

}  // namespace orvane
