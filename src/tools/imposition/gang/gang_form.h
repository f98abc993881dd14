#pragma once
// The GANG form as its window keeps it: the settings the writers read, what
// the form shows beside them (which boxes are locked, the plate caption, the
// unit labels), the window's own fields (the chosen plate, the mark font's
// measures), and the option rules that keep them consistent. The window, a
// replayed script step and the headless step change the form only through
// these operations, so a change runs the same rules whoever makes it.
//
// Each operation acts only when the value actually changes, as a control
// raises nothing when set to the value it already holds; a rule that changes
// another option runs that option's rule at once, nested inside its own.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings_line.h"
#include "defaults/sheet_presets.h"
#include "frame/settings_table.h"
#include "geometry/field_text.h"
#include "geometry/units.h"
#include "tools/imposition/gang/gang_settings.h"

namespace orvane {

// The members of the unit label array: one per pair of length fields. The
// array has no member 4.
inline constexpr std::array<int, 6> gang_unit_label_members{0, 1, 2, 3, 5, 6};
bool gang_unit_label_exists(int index);
// The packing radio array: 0 "Size Wise", 1 "Height Wise", 2 "Width Wise".
inline constexpr int gang_type_members = 3;
inline constexpr std::array<std::string_view, 3> gang_type_captions{"Size Wise", "Height Wise", "Width Wise"};

// The rows of the hidden unit popup; a row after the first changes the unit.
inline constexpr const auto& gang_unit_rows = geometry::unit_popup_rows;

// What the form shows that the writers never read.
struct gang_view {
    bool front_enabled = true;  // Front and Back, locked by a two-sided run
    bool back_enabled = true;
    bool c_strip_enabled = true;
    bool top_strip_enabled = true;
    bool plate_desc_enabled = true;   // plate_desc and plate_desc_size
    std::string plate_caption;        // "1030.00x790.00" beside the plate popup
    std::string missing_plate;        // a replayed plate this machine lacks, for the summary
    std::string unit_caption = "mm";  // every member of the unit label array
    bool progress_shown = true;

    bool operator==(const gang_view&) const = default;
};

// The mark font's measures, in thousandths of the text size, as the opening
// reads them from the bold font's dictionary and descriptor texts.
struct gang_font_measures {
    std::int64_t first_char = 0;
    std::vector<std::int64_t> char_width;  // element i: code first_char + i
    double ascent = 0;
    double descent = 0;  // as a positive depth
};
gang_font_measures gang_measure_font(std::string_view dictionary, std::string_view descriptor);

// The window's working fields beside its controls.
struct gang_fields {
    gang_font_measures font;
    defaults::plate_preset plate;  // pl_x, pl_y, pl_o, pl_g of the last plate loaded
};

// Converts every length of the settings from `from` to `to`; an empty field
// stays empty.
void gang_change_unit(gang_settings& settings, geometry::unit from, geometry::unit to);

class gang_form {
public:
    // The value of the colour popup's "Custom" row: the window asks in the
    // CMYK dialog; during replay and without a window it is empty.
    using custom_color = std::function<std::string()>;

    // `pref_unit` is the application's preferred unit, which the hidden unit
    // popup changes for good.
    gang_form(gang_settings& s, gang_view& v, gang_fields& f, std::string& pref_unit,
              defaults::preset_lists lists = {}, custom_color custom = {});

    // The window's opening: the form's laid-out values (Cut Marks and Color
    // Strip ticked, gutters empty), margins emptied, the first named sheet preset
    // (or "Custom") and no plate, Height Wise, the progress bar hidden, the
    // unit labels in the preferred unit and the mark font measured.
    void open();

    int sheet_rows() const;  // "Custom" and the named sheet presets
    int plate_rows() const;  // "None" and the named plates
    std::string plate_row_text(int row) const;
    // The row of the plate of that name, letter case ignored; "None" where
    // no plate has it.
    int plate_row_named(std::string_view name) const;
    // The row of the plate the settings name.
    int plate_row() const { return plate_row_named(s_.plate_name); }

    // The sheet preset popup; a row that is no row of the popup is ignored.
    void select_set(int row);
    // Loads "Custom" or the first named sheet preset of that name.
    void load_defaults(std::string_view name);
    // The plate popup: "None" (in any letter case) clears the plate caption
    // and description and locks the description; a plate loads its size,
    // ticks Color Strips and unlocks the description.
    void select_plate(int row);
    // A replayed plate by its name; a name this machine lacks is no plate,
    // and the view keeps it for the run's summary.
    void select_plate_named(std::string_view name);
    // The hidden unit popup: rows 1 to 3 convert the lengths into that unit
    // and make it the preferred unit; the popup then rests on row 0 again.
    void select_unit(int row);
    // The cut mark colour popup; -1 (a preset colour the popup lacks) leaves
    // the colour text as it was. Rows beyond the popup are ignored.
    void set_cut_color(int row);
    // Selects the colour row of that name; a name that is no row leaves the
    // popup without a selection.
    void set_cut_color_name(std::string_view name);
    // "Switch": sheet, print area and margins exchange width and height.
    void switch_sizes();
    // A member of the packing array selected (or deselected, which changes
    // nothing: the array keeps its choice).
    void set_gang_type(int member, bool selected = true);

    // Front and Back keep each other opposite; while Front & Back or Work &
    // Turn is ticked they are locked with Front ticked.
    void set_front(bool on);
    void set_back(bool on);
    void set_frontback(bool on);
    void set_turn(bool on);
    void set_c_strip(bool on);
    void set_top_strip(bool on);
    void set_cut_mark(bool on) { s_.cut_mark = on; }
    void set_color_strip(bool on) { s_.color_strip = on; }

    // The green "Job" label opens its description at any time, "Plate" only
    // while a plate is chosen.
    bool job_desc_editable() const { return true; }
    bool plate_desc_editable() const { return v_.plate_desc_enabled; }

    // A replayed settings line, item by item in the line's order, each value
    // through `decode` (the script variables) first.
    void apply_line(const base::settings_line& line,
                    const std::function<std::string(std::string_view)>& decode = {});

    geometry::unit unit() const;

    // Every setting with its script key, kind and place in the step.
    static const scripts::settings_table<gang_settings, gang_form>& table();

private:
    std::string color_text(int row) const;

    gang_settings& s_;
    gang_view& v_;
    gang_fields& f_;
    std::string& pref_unit_;
    defaults::preset_lists lists_;
    custom_color custom_;
};

}  // namespace orvane
