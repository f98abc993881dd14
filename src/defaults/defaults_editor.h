#pragma once
// The editing model of the DEFAULTS window: the named sheet sets and plates
// of the shared preset lists, and the form that shows, adds and replaces
// them. The window only copies values between its controls and this model,
// so every rule here runs without a display.
//
// The form keeps the behaviour users know from the window: assigning a value
// runs that control's change handling at once, nested inside the assignment,
// and assigning the value a control already holds runs none. The plate
// editor is never shown, but its list and fields live here all the same and
// work like the visible ones.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "geometry/length.h"
#include "state/app_state.h"

namespace orvane {

// The controls of the form that hold a text.
enum class defaults_field {
    set_name,
    pl_wd,
    pl_ht,
    pl_o,
    pl_g,  // plate fields, hidden
    sh_wd,
    sh_ht,
    prt_wd,
    prt_ht,
    bleed,
    bleed_length,
    bleed_offset,  // length fields
};
inline constexpr int defaults_field_count = 12;

enum class preset_kind { sheet, plate };

// Where the window is to put the keyboard focus after an operation.
enum class defaults_focus { none, set_name, sh_wd_selected };

// The rows of the unit popup, in order.
inline constexpr std::array<std::string_view, 3> defaults_unit_rows{"mm", "in", "cm"};
// The rows of the standard sizes popup, in order; the first is no size.
inline constexpr std::array<std::string_view, 5> standard_size_rows{"Add Standard Sizes", "A5", "A4", "A3",
                                                                    "19x26"};

class defaults_editor {
public:
    // The CMYK text of a colour row; the window asks its colour popup, which
    // opens the CMYK value dialog for "Custom".
    using color_value_fn = std::function<std::string(int row)>;

    defaults_editor(app_state& state, base::user_port& user, color_value_fn color_value = {});

    // --- Opening and closing ---
    // Reads "defaults.txt" again and shows the first sheet set (else the
    // first plate, else the empty form); no unsaved changes afterwards.
    void open();
    // True when the window is to stay open (unsaved changes and No).
    bool close_requested();
    // The window has closed: the preferred unit goes back to what it was.
    void closed();

    // --- What the user does ---
    // Text typed into a field: its change handling runs as for text set by
    // code (a length given with a unit is converted into the preferred unit).
    void edit(defaults_field f, std::string_view text);
    void choose_unit(int row);
    void choose_color(int row);
    void choose_row(preset_kind kind, int row);  // -1 clears the selection
    void choose_standard_size(int row);
    void add();   // "Add/Update Setting"
    void save();  // "Save Defaults"
    void move_up(preset_kind kind);
    void move_down(preset_kind kind);
    void delete_selected(preset_kind kind);
    void clear_all();  // "Clear Defaults"

    // --- What the window shows ---
    const std::string& text(defaults_field f) const { return fields_[index(f)].text(); }
    // A length field's length: its text, or the exact length behind the two
    // decimals it shows (a length typed with a unit's name, a stored one).
    const geometry::held_length& length(defaults_field f) const { return fields_[index(f)]; }
    int unit_row() const { return unit_row_; }
    std::string_view unit_caption() const { return defaults_unit_rows[unit_row_]; }
    int color_row() const { return color_row_; }
    const std::string& cut_mark_color() const { return cut_mark_color_; }
    bool sheet_enabled() const { return sheet_enabled_; }
    bool save_enabled() const { return save_enabled_; }
    bool arrows1_enabled() const { return arrows1_enabled_; }
    int standard_row() const { return standard_row_; }
    int selected_row(preset_kind kind) const { return kind == preset_kind::sheet ? paper_row_ : plate_row_; }
    // The rows of a list box: the names of its kind, in list order.
    const std::vector<std::string>& rows(preset_kind kind) const;
    // The focus the last operation asked for; reading it clears it.
    defaults_focus take_focus();
    const std::string& start_unit() const { return start_unit_; }

private:
    static int index(defaults_field f) { return static_cast<int>(f); }
    static bool is_plate_field(defaults_field f);
    std::vector<std::string>& names(preset_kind kind);
    std::vector<std::string>& values(preset_kind kind);
    int& selection(preset_kind kind) { return kind == preset_kind::sheet ? paper_row_ : plate_row_; }

    // Assignments by code, each running the control's change handling.
    void assign(defaults_field f, std::string_view text);
    void assign_length(defaults_field f, const geometry::held_length& length);
    void assign_unit(int row);
    void assign_color(int row);
    void select_row(preset_kind kind, int row);

    // The change handlers.
    void set_name_changed();
    void plate_field_changed(defaults_field f);
    void row_changed(preset_kind kind);
    void unit_changed();
    void color_changed();

    // The form operations.
    void load_defaults(const std::string& name);
    void load_new();
    void enable_sheet();
    void disable_sheet();
    void clear_fields();
    bool add_setting();
    // The refusal of the first length of the form that is no length its
    // field allows ("Sheet width \"70,5\" is not a number."); empty when all
    // read.
    std::string length_refusal(preset_kind kind) const;
    void move(preset_kind kind, int from, int to);

    app_state& state_;
    base::user_port& user_;
    color_value_fn color_value_;

    // The name is a plain text; every other field a length.
    std::array<geometry::held_length, defaults_field_count> fields_;
    int unit_row_ = 0;
    int color_row_ = 0;
    std::string cut_mark_color_ = "0 0 0 1";
    bool sheet_enabled_ = true;
    bool save_enabled_ = true;
    bool arrows1_enabled_ = true;
    int standard_row_ = 0;
    int paper_row_ = -1;
    int plate_row_ = -1;
    defaults_focus focus_ = defaults_focus::none;
    std::string start_unit_;
};

}  // namespace orvane
