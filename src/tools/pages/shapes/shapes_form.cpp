/*
 * Turns each choice made in the shape controls into settings for the run and into the labels,
 * visibility and enabled state of the view. Several setters return early when the value is
 * unchanged and otherwise run a rule, which writes the defaults that go with the choice and may
 * call further setters. Gradient edits go to a separate stop list first and reach the settings
 * through sync_gradient, so a change to that list has to end there.
 */
#include "tools/pages/shapes/shapes_form.h"

#include <cmath>
#include <utility>

#include "base/text_compare.h"
#include "geometry/colors.h"
#include "geometry/number_text.h"

namespace orvane {

namespace {

// Cuts toward zero, so 12.9 gives 12 and -0.5 gives 0. Values that are not finite or lie beyond a
// billion give 0, because casting a double outside the range of int is undefined.
int whole_int(const geometry::held_number& n) {
    const double v = std::trunc(n.number());
    if (!std::isfinite(v) || v > 1e9 || v < -1e9) return 0;
    return static_cast<int>(v);
}

// An opacity field and its slider: the slider follows a typed value, and a
// moved slider writes its value into the field.
void type_opacity(geometry::held_number& field, int& slider, std::string text) {
    field = std::move(text);
    // Read from the field after the new text is stored, so slider and field agree up to the
    // dropped fraction.
    slider = whole_int(field);
}

// An unchanged slider value leaves the field alone: typing 40.5 puts the slider at 40, and a
// report of 40 must not cut the text to "40".
void slide_opacity(geometry::held_number& field, int& slider, int value) {
    if (value != slider) type_opacity(field, slider, std::to_string(value));
}

}  // namespace

shapes_form::shapes_form(shapes_settings& s, shapes_view& v, geometry::unit u, custom_color custom)
    : s_(s), v_(v), u_(u), custom_(std::move(custom)) {}

// The custom row asks the callback at the moment of the pick; with no callback set its colour text
// is empty.
std::string shapes_form::color_text(int row) const {
    if (row == geometry::custom_row) return custom_ ? custom_() : std::string();
    return std::string(geometry::color_row_cmyk(row));
}

void shapes_form::open() {
    s_ = shapes_settings{};
    v_ = shapes_view{};
    gradient_ = pdf::gradient_stop_list(false);
    // The pickers open on Black; the opening's Line then picks None for the
    // fill. Its rules run once even where a control already holds a value.
    s_.fill_color_picker = 0;
    s_.stroke_color_picker = 0;
    // Called directly, since set_line_box returns early when the fresh settings already hold this
    // index, and the labels and colours would stay unset.
    shape_rule(0);
    page_rule(2);
    v_.unit_label = geometry::unit_text(u_);
    v_.rx_label = std::string("X ") + geometry::unit_text(u_);
    v_.ry_label = std::string("Y ") + geometry::unit_text(u_);
    blank();
    // Run again by hand because set_r_n in blank() skips the rule when the count already reads
    // "0".
    repeat_rule();
    sync_gradient();
}

// Goes through the guarded setters, so a form already on Line keeps its colours and width, while
// one on another shape gets the full Line defaults.
void shapes_form::blank() {
    set_line_box(0);
    set_odd_even(2);
    set_r_n("0");
}

void shapes_form::set_line_box(int index) {
    if (index < 0 || index >= shapes_kind_count || index == s_.line_box) return;
    shape_rule(index);
}

// First sets what most shapes share, then lets each case change its differences; without that
// reset, moving from Circle to Box would leave the second Y field hidden.
void shapes_form::shape_rule(int index) {
    s_.line_box = index;
    v_.p_y2_visible = true;
    v_.radius_visible = false;
    s_.p_r = "0";
    v_.circle_menu_visible = false;
    v_.path_box_visible = false;
    v_.fill_picker_enabled = true;
    v_.focus = "p_x1";
    // Closed shapes start with a Black fill and no outline; Line swaps the two.
    int fill = 0, stroke = shapes_colour_none;
    switch (static_cast<shapes_kind>(index)) {
        case shapes_kind::line:
            v_.first_x = "Origin X";
            v_.second_x = "End Point X";
            v_.second_y = "Y";
            fill = shapes_colour_none;
            stroke = 0;
            v_.fill_picker_enabled = false;
            break;
        case shapes_kind::box:
            v_.first_x = "Box Centre X";
            v_.second_x = "Box Wd";
            v_.second_y = "Ht";
            v_.radius_visible = true;
            break;
        case shapes_kind::circle:
            v_.first_x = "Circle Centre X";
            v_.second_x = "Circle Dia";
            // A circle has one diameter, so the label beside the hidden second field shows the
            // unit instead.
            v_.second_y = geometry::unit_text(u_);
            v_.p_y2_visible = false;
            v_.circle_menu_visible = true;
            s_.circle_menu = 0;
            break;
        case shapes_kind::oval:
            v_.first_x = "Oval Centre X";
            v_.second_x = "Oval Wd.";
            v_.second_y = "Ht.";
            break;
        case shapes_kind::triangle:
            v_.first_x = "Triangle Centre X";
            v_.second_x = "Triangle Base";
            v_.second_y = "Ht.";
            break;
        case shapes_kind::free:
            v_.path_box_visible = true;
            s_.path_box = std::string(shapes_free_template);
            v_.focus = "path_box";
            break;
    }
    // The colour setters also reset the opacities and the line width, so a change of shape
    // replaces typed values there.
    set_fill_color(fill);
    set_stroke_color(stroke);
}

void shapes_form::set_odd_even(int index) {
    if (index < 0 || index > 3 || index == s_.odd_even) return;
    page_rule(index);
}

// A change of page choice drops the typed page list, even on the way to the choice that shows the
// list.
void shapes_form::page_rule(int index) {
    s_.odd_even = index;
    s_.pg_no.clear();
    v_.page_list_visible = false;
    s_.sindex = index;
    if (index == static_cast<int>(shapes_pages::selected)) {
        v_.page_list_visible = true;
        v_.focus = "pg_no";
    }
}

void shapes_form::set_pg_no(std::string text) { s_.pg_no = std::move(text); }

// Compares text, not numbers. Going from 2 to 3 runs the rule again, which replaces offsets typed
// in between.
void shapes_form::set_r_n(std::string text) {
    if (text == s_.r_n.text()) return;
    s_.r_n = std::move(text);
    repeat_rule();
}

void shapes_form::repeat_rule() {
    if (s_.r_n.number() == 0) {
        v_.offsets_visible = false;
        s_.r_x = "0";
        s_.r_y = "0";
        return;
    }
    v_.offsets_visible = true;
    // The step starts as the second X field: 40 there gives 40 from copy to copy, and 0 falls back
    // to 5 so that copies do not coincide.
    s_.r_x = s_.p_x2.number(u_) != 0 ? s_.p_x2 : geometry::held_length("5");
    s_.r_y = "0";
}

void shapes_form::set_ang_menu(int row) {
    // Choosing the current row copies its text all the same.
    if (row < 0 || row > 3) return;
    s_.ang_menu = row;
    s_.ang_rad = std::string(shapes_angle_rows[row]);
}

// Background and clip exclude each other. Only ticking calls the other setter, and with false, so
// the two cannot call each other endlessly.
void shapes_form::set_back_ground(bool ticked) {
    if (ticked == s_.back_ground) return;
    s_.back_ground = ticked;
    if (ticked) set_clip(false);
}

void shapes_form::set_clip(bool ticked) {
    if (ticked == s_.clip) return;
    s_.clip = ticked;
    if (ticked) {
        set_back_ground(false);
        // The count goes to 0 before its field is locked; unticking unlocks the field but does not
        // bring the old count or shape back.
        set_r_n("0");
        v_.r_n_enabled = false;
        // A line leaves no area to clip to.
        if (s_.line_box == static_cast<int>(shapes_kind::line)) set_line_box(1);
        v_.line_enabled = false;
    } else {
        v_.r_n_enabled = true;
        v_.line_enabled = true;
    }
}

void shapes_form::set_circle_menu(int row) {
    if (row >= 0 && row < 9) s_.circle_menu = row;
}

// Returns false and changes nothing for a row out of range, which set_stroke_color relies on to
// leave the width alone.
bool shapes_form::pick_color(int row, int& picker, std::string& col, geometry::held_number& opacity,
                             int& slider, bool& opacity_enabled) {
    if (row < 0 || row >= shapes_colour_rows) return false;
    picker = row;
    col = color_text(row);
    // "None" draws nothing, so its opacity is 0 and locked; another colour
    // unlocks it, and an opacity of 0 becomes 100.
    opacity_enabled = row != shapes_colour_none;
    // Black at 45 changed to None and back to Black ends at 100, as the 45 is not remembered.
    // Between two real colours 45 stays.
    if (!opacity_enabled)
        type_opacity(opacity, slider, "0");
    else if (opacity.text() == "0")
        type_opacity(opacity, slider, "100");
    return true;
}

void shapes_form::set_fill_color(int row) {
    pick_color(row, s_.fill_color_picker, s_.fill_col, s_.fill_opacity, v_.fill_slider,
               v_.fill_opacity_enabled);
}

void shapes_form::set_stroke_color(int row) {
    if (!pick_color(row, s_.stroke_color_picker, s_.stroke_col, s_.stroke_opacity, v_.stroke_slider,
                    v_.stroke_opacity_enabled))
        return;
    // No outline has no width.
    const bool none = row == shapes_colour_none;
    // Runs on every valid pick, so choosing another outline colour also puts a typed width back to
    // 0.25.
    s_.p_t = none ? "0" : "0.25";
    v_.p_t_enabled = !none;
}

void shapes_form::set_fill_opacity(std::string text) {
    type_opacity(s_.fill_opacity, v_.fill_slider, std::move(text));
}

void shapes_form::set_fill_slider(int value) { slide_opacity(s_.fill_opacity, v_.fill_slider, value); }

void shapes_form::set_stroke_opacity(std::string text) {
    type_opacity(s_.stroke_opacity, v_.stroke_slider, std::move(text));
}

void shapes_form::set_stroke_slider(int value) { slide_opacity(s_.stroke_opacity, v_.stroke_slider, value); }

// Ticking Linear while Radial is on clears Radial here; types_changed then sees that change and
// calls radial_rule, where neither block applies, so the angle menu stays shown.
void shapes_form::linear_rule() {
    if (gradient_.linear()) {
        gradient_.set_radial(false);
        v_.ang_rad_caption = "Angle";
        v_.ang_rad_label_visible = true;
        v_.ang_rad_visible = false;
        v_.ang_menu_visible = true;
        set_ang_menu(0);
    }
    if (!gradient_.linear() && !gradient_.radial()) {
        v_.ang_rad_label_visible = false;
        s_.ang_rad = geometry::held_number();
        v_.ang_rad_visible = false;
        v_.ang_menu_visible = false;
        set_ang_menu(0);
        // Cleared after set_ang_menu, which writes the first row's angle into this same field.
        s_.ang_rad = geometry::held_number();
    }
}

void shapes_form::radial_rule() {
    if (gradient_.radial()) {
        gradient_.set_linear(false);
        v_.ang_rad_label_visible = true;
        v_.ang_rad_caption = "Radius";
        v_.ang_rad_visible = true;
        v_.ang_menu_visible = false;
        // Must come before the radius is stored, since it overwrites ang_rad with an angle.
        set_ang_menu(0);
        // Half the width, rounded down: 25 gives 12, -5 gives -3.
        const double half = std::floor(s_.p_x2.number(u_) / 2.0);
        s_.ang_rad = geometry::short_number(std::isfinite(half) ? half : 0);
    }
    if (!gradient_.linear() && !gradient_.radial()) {
        v_.ang_rad_label_visible = false;
        s_.ang_rad = geometry::held_number();
        v_.ang_rad_visible = false;
        v_.ang_menu_visible = false;
        set_ang_menu(0);
        s_.ang_rad = geometry::held_number();
    }
}

// Takes the ticks as they were before the edit and runs a rule only for one that differs. The sync
// comes last because the rules may clear a tick themselves.
void shapes_form::types_changed(bool was_linear, bool was_radial) {
    if (gradient_.linear() != was_linear) linear_rule();
    if (gradient_.radial() != was_radial) radial_rule();
    sync_gradient();
}

// The run reads the settings, not gradient_, and draws a gradient only from two stops up.
void shapes_form::sync_gradient() {
    s_.gradient = gradient_.stops();
    s_.linear = gradient_.linear();
    s_.radial = gradient_.radial();
    v_.types_enabled = gradient_.types_enabled();
}

// The new stop takes the fill colour picked at this moment. The ticks are noted before the list is
// touched, or types_changed would find no difference.
void shapes_form::gradient_add() {
    const bool l = gradient_.linear(), r = gradient_.radial();
    gradient_.add(s_.fill_col);
    types_changed(l, r);
}

void shapes_form::gradient_remove(std::optional<std::size_t> selected) {
    const bool l = gradient_.linear(), r = gradient_.radial();
    gradient_.select(selected);
    gradient_.remove_selected();
    types_changed(l, r);
}

void shapes_form::gradient_clear() {
    gradient_.clear();
    sync_gradient();
}

void shapes_form::gradient_location(std::size_t row, std::string text) {
    gradient_.set_location(row, std::move(text));
    sync_gradient();
}

void shapes_form::set_linear(bool ticked) {
    if (ticked == gradient_.linear()) return;
    const bool l = gradient_.linear(), r = gradient_.radial();
    gradient_.set_linear(ticked);
    types_changed(l, r);
}

void shapes_form::set_radial(bool ticked) {
    if (ticked == gradient_.radial()) return;
    const bool l = gradient_.linear(), r = gradient_.radial();
    gradient_.set_radial(ticked);
    types_changed(l, r);
}

void shapes_form::apply_line(std::string_view line,
                             const std::function<std::string(std::string_view)>& decode) {
    table().apply(*this, s_, line, u_, decode);
}

}  // namespace orvane
