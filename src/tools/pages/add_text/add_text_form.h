#pragma once
// The add text form as its window keeps it: the settings the engine reads,
// what the form shows beside them (enabled and visible states, slider
// positions, where the focus goes), and the rules that keep them consistent:
// lengths typed with a unit, the alignment that follows X and the leading,
// the digits that follow the start number, the colour and opacity pairs,
// the page selection and page list, and what a data file does to Qty, Field
// and the page list. The window and a replayed script step change the form
// only through these operations, so a change runs the same rules whoever
// makes it.
//
// Each operation acts only when the value actually changes, as a control
// raises nothing when set to the value it already holds; a rule that
// changes another control runs that control's rule at once, nested.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/settings_table.h"
#include "geometry/units.h"
#include "pdf/writer/gradient_stop_list.h"
#include "tools/pages/add_text/add_text_settings.h"

namespace orvane {

// What the form shows that the engine never reads.
struct add_text_view {
    bool fill_opacity_enabled = true;
    int fill_slider = 100;
    bool stroke_opacity_enabled = true;
    int stroke_slider = 100;
    bool stroke_width_enabled = true;
    bool first_page_visible = true;
    bool pg_no_enabled = true;
    bool pg_qty_enabled = true;
    bool pg_qty_visible = true;
    bool field_visible = false;  // "Field" and its label
    // The hidden gradient group's angle popup (0, 90, 180, 270) and the
    // caption and visibility of its angle or radius field.
    int ang_menu = 0;
    std::string ang_rad_caption = "Angle";
    bool ang_rad_visible = false;
    // The control that last asked for the keyboard focus ("num_start",
    // "prefix_text", "pg_no"), for the window to honour.
    std::string focus;

    bool operator==(const add_text_view&) const = default;
};

class add_text_form {
public:
    // The value of the colour popups' "Custom" row: the window asks in the
    // CMYK dialog; during replay and without a window it is empty.
    using custom_color = std::function<std::string()>;

    add_text_form(add_text_settings& s, add_text_view& v, geometry::unit u, custom_color custom = {});

    void set_custom(custom_color custom) { custom_ = std::move(custom); }

    // The window's opening: the laid-out values, the stroke colour None,
    // All Pages, the first font, the focus in Number Start.
    void open();

    void set_p_x(std::string text);
    void set_p_y(std::string text);
    void set_p_kern(std::string text);
    void set_p_lead(std::string text);
    void set_num_start(std::string text);
    void set_text_align(int row);

    // The colour popups by row (0 Black ... 10 Custom, 11 None); a row that
    // is no row of the popup changes nothing.
    void set_text_color(int row);
    void set_stroke_color(int row);
    void set_fill_opacity(std::string text);
    void set_fill_slider(int value);
    void set_stroke_opacity(std::string text);
    void set_stroke_slider(int value);

    void set_odd_even(add_text_pages choice);
    void set_pg_no(std::string text);

    // "Data File": the lines read from the chosen file (nullopt: the dialog
    // was cancelled). Records beyond the house bound are refused by the
    // reader before they reach the form.
    void load_data(std::optional<std::vector<std::string>> lines);
    // "Clear Data".
    void clear_data();

    // The hidden gradient stop list and its handlers: "+" (the current fill
    // colour), "-" (the selected row), "C", the Linear and Radial boxes and
    // the angle popup. A change of the boxes sets the angle or radius field
    // as the boxes' own handlers do.
    const pdf::gradient_stop_list& gradient() const { return gradient_; }
    void gradient_add();
    void gradient_remove(std::optional<std::size_t> selected);
    void gradient_clear();
    void gradient_location(std::size_t row, std::string text);
    void set_gradient_linear(bool ticked);
    void set_gradient_radial(bool ticked);
    void set_ang_menu(int row);
    // Copies the stop list into the settings the engine reads.
    void sync_gradient();

    // A replayed settings line, item by item in the line's order, each value
    // through `decode` (script variables) and the rules above.
    void apply_line(std::string_view line, const std::function<std::string(std::string_view)>& decode = {});

    // Every setting with its script key, kind and place in the step.
    static const scripts::settings_table<add_text_settings, add_text_form>& table();

private:
    std::string color_text(int row) const;
    std::string converted(const std::string& text) const;
    // A length field's text as held: a length typed with a unit's name as
    // the exact length it names, a unit's name alone as an empty field.
    geometry::held_length held(std::string text) const;
    // Runs the box handlers for the boxes whose tick a change altered.
    void types_changed(bool was_linear, bool was_radial);
    void linear_rule();
    void radial_rule();

    add_text_settings& s_;
    add_text_view& v_;
    geometry::unit u_;
    custom_color custom_;
    pdf::gradient_stop_list gradient_;
};

// Reads a data file for the form: every line a record, UTF-8, at most
// limits::max_user_count records. A message when the file cannot be read or
// holds more records; the records otherwise.
struct add_text_data {
    std::vector<std::string> records;
    std::string message;  // empty when read
    // Read, but naming the lines that are no text in the file's encoding.
    std::string notice;
};
add_text_data read_add_text_data(const std::filesystem::path& file);

}  // namespace orvane
