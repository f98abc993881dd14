#pragma once
// The add shapes form as its window keeps it: the settings the engine
// reads, what the form shows beside them (captions, visible and enabled
// states, slider positions, where the focus goes), and the interlocks that
// keep them consistent: the shape type relabels the fields and picks the
// colours, the page radios show the page list, the repeat count shows the
// offsets, Back Ground and Clip Mask exclude each other, the colours set
// their opacities and the gradient stop list sets its type boxes. The
// window and a replayed step change the form only through these
// operations, so a headless run and the window reach the same settings.
//
// An operation acts only when the value changes, as a control raises
// nothing when set to the value it holds; a rule that changes another
// control runs that control's rule at once.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "frame/settings_table.h"
#include "geometry/units.h"
#include "pdf/writer/gradient_stop_list.h"
#include "tools/pages/shapes/shapes_settings.h"

namespace orvane {

struct shapes_view {
    // The coordinate rows' captions.
    std::string first_x = "Origin X";
    std::string second_x = "End Point X";
    std::string second_y = "Y";
    bool p_y2_visible = true;  // with its unit label
    bool radius_visible = false;
    bool circle_menu_visible = false;
    bool path_box_visible = false;
    bool fill_picker_enabled = true;
    bool fill_opacity_enabled = true;
    int fill_slider = 100;
    bool stroke_opacity_enabled = true;
    int stroke_slider = 100;
    bool p_t_enabled = true;
    bool page_list_visible = false;  // pg_no and its example label
    bool offsets_visible = true;     // r_x, r_y and their labels
    bool r_n_enabled = true;
    bool line_enabled = true;  // the Line radio
    // The gradient's type boxes, angle popup and angle or radius field.
    bool types_enabled = false;
    std::string ang_rad_caption = "Angle";
    bool ang_rad_label_visible = true;
    // The field and the popup share one place: the window opens on the
    // popup, the one a ticked "Linear" shows.
    bool ang_rad_visible = false;
    bool ang_menu_visible = true;
    // Unit captions: "mm", "X mm", "Y mm".
    std::string unit_label = "mm";
    std::string rx_label = "X mm";
    std::string ry_label = "Y mm";
    // The control that last asked for the focus ("p_x1", "path_box", "pg_no").
    std::string focus;

    bool operator==(const shapes_view&) const = default;
};

// The free shape's template.
inline constexpr std::string_view shapes_free_template = "CX,CY,W,H\npath";

class shapes_form {
public:
    using custom_color = std::function<std::string()>;

    shapes_form(shapes_settings& s, shapes_view& v, geometry::unit u, custom_color custom = {});
    void set_custom(custom_color custom) { custom_ = std::move(custom); }

    // The opening: laid-out values, Line and All Pages with their rules
    // applied once, the type boxes off and disabled, the unit captions,
    // then the reset.
    void open();
    // The reset after a recorded run and at opening: Line, All Pages and a
    // count of 0, each through its rule.
    void blank();

    void set_line_box(int index);
    void set_odd_even(int index);
    void set_pg_no(std::string text);
    void set_r_n(std::string text);
    void set_ang_menu(int row);
    void set_back_ground(bool ticked);
    void set_clip(bool ticked);
    void set_circle_menu(int row);

    void set_fill_color(int row);
    void set_stroke_color(int row);
    void set_fill_opacity(std::string text);
    void set_fill_slider(int value);
    void set_stroke_opacity(std::string text);
    void set_stroke_slider(int value);

    const pdf::gradient_stop_list& gradient() const { return gradient_; }
    void gradient_add();
    void gradient_remove(std::optional<std::size_t> selected);
    void gradient_clear();
    void gradient_location(std::size_t row, std::string text);
    void set_linear(bool ticked);
    void set_radial(bool ticked);

    // A replayed settings line, item by item in its order, through the
    // rules above.
    void apply_line(std::string_view line, const std::function<std::string(std::string_view)>& decode = {});

    // Every setting with its script key, kind and place in the step.
    static const scripts::settings_table<shapes_settings, shapes_form>& table();

private:
    std::string color_text(int row) const;
    // A colour popup's row with the opacity beside it; false for a row that
    // is no row of the popup.
    bool pick_color(int row, int& picker, std::string& col, geometry::held_number& opacity, int& slider,
                    bool& opacity_enabled);
    void shape_rule(int index);
    void page_rule(int index);
    void repeat_rule();
    void types_changed(bool was_linear, bool was_radial);
    void linear_rule();
    void radial_rule();
    void sync_gradient();

    shapes_settings& s_;
    shapes_view& v_;
    geometry::unit u_;
    custom_color custom_;
    pdf::gradient_stop_list gradient_{false};
};

}  // namespace orvane
