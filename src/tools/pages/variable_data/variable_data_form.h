#pragma once
// The variable data window's rules without the window: the item table's
// editing ("+", "++", "-", "New", up and down, cell typing), the colour
// panel written into the current item, the numbering and page controls and
// the data file's hand-over to them. The window moves values between its
// controls and this form; tests run the same rules without a display.

#include <cstdint>
#include <string>
#include <string_view>

#include "pdf/writer/gradient_stop_list.h"
#include "tools/pages/variable_data/variable_data_color.h"
#include "tools/pages/variable_data/variable_data_settings.h"

namespace orvane {

// The popup of item types, in order.
inline constexpr std::string_view variable_types[] = {"Text",  "Jpeg",    "Code 128", "EAN 13",
                                                      "UPC A", "Code 39", "Code i25"};

// The column titles of a family, joined by tabs.
std::string family_titles(variable_family family);
// The readable-digit size of an EAN 13 or UPC A symbol of `width_mm`.
std::string ean_size(std::string_view width_mm);
// Whether a character may be typed into a cell: the stored line's
// separators are refused ("|" only outside the Text column).
bool cell_accepts(char c, std::size_t column);
std::string cell_text(std::string_view typed, std::size_t column);

struct variable_data_view {
    bool pg_no_enabled = false;
    bool pg_label_visible = false;
    bool qty_visible = false;         // the "Qty" label and the quantity field
    bool first_page_visible = false;  // never shown
    bool vtext_align_visible = false;
    bool stroke_width_visible = true;
    std::string stroke_label = "Stroke Color";
    std::string titles;  // the table's headings
    int fill_slider = 100, stroke_slider = 100;
    // The alignment popups' rows: "Left", "Centre", "Right" and "Bottom",
    // "Centre", "Top".
    int mtext_align = 0, vtext_align = 0;
    // The field list shows only while a data file is loaded; the data
    // button stands left of it then, in its place otherwise.
    bool field_names_visible = false;
    int field_row = 0;  // 0 "Select Field", n the data file's field n
    int data_button_left = 495;
    // The angle menu and radius field: enabled by "+" once it leaves two
    // stops, disabled by "+" leaving one; "-" leaves them.
    bool angle_enabled = false;
};

// What a click on an item cell asks of the window besides the form's own
// changes: to open the cell for typing, or to show a message.
struct cell_click {
    bool edit = false;
    std::string message;
};

class variable_data_form {
public:
    explicit variable_data_form(variable_data_settings& s);

    variable_data_settings& settings() { return s_; }
    variable_data_view& view() { return view_; }
    color_panel& panel() { return panel_; }
    std::int64_t crow() const { return crow_; }
    bool var_add() const { return var_add_; }

    // The window's opening: "All Pages" applied, the text titles.
    void open();

    // "+": a row of `type` with the defaults of its family; `align` the
    // horizontal alignment row, `valign` the vertical one of an image.
    void add_item(std::string_view type, int align = 0, int valign = 0);
    // "++": a row built from the current item and the controls.
    void add_from_current(std::string_view type, int align = 0, int valign = 0);
    void remove_current();        // "-"
    void clear_items();           // "New"
    void move_current(int step);  // the arrows: -1 up, +1 down
    // A click on a row: it becomes current and the panel shows its colours.
    void select_row(std::int64_t row);
    // Typing into a cell (separators dropped); the EAN width rule.
    void type_cell(std::int64_t row, std::size_t column, std::string_view text);
    // Leaving an X or Y cell: the alignment popups and the Align cell
    // follow the typed value.
    void leave_cell(std::int64_t row, std::size_t column);
    // A click on a cell: the row becomes current (as select_row), then by
    // column the cell takes the alignment popups, a chosen data field, the
    // barcode colours from the panel, or the font is named.
    cell_click click_cell(std::int64_t row, std::size_t column);
    // Whether a user types into the cell: not the Type, the Align or the
    // Font, nor a barcode's colours, which a click takes from the window.
    bool typed_cell(std::int64_t row, std::size_t column) const;
    // The alignment popups chosen by the user.
    void choose_align(int mtext_align, int vtext_align);
    // A row of the field list chosen: the field goes into the selected
    // row's Text, or, with no row selected, into the next row added ("+",
    // "++") or the next Text cell clicked.
    void choose_field(int row);

    // The colour panel changed by the user: written into the current item.
    void panel_changed();
    // A picker row chosen: its CMYK text ("None" for the None row) in the
    // hidden field, then the current item.
    void pick_fill(int row, std::string custom = {});
    void pick_stroke(int row, std::string custom = {});
    // Opacity typed: the slider follows, held at its ends.
    void type_opacity(bool fill, std::string_view text);
    // The font popup: the current item's Font cell.
    void pick_font(int row);

    // The page choice and the fields that move with it.
    void choose_pages(variable_data_pages choice);
    void type_page_list(std::string_view text);
    void type_num_start(std::string_view text);
    // The data file loaded (its record count) or cleared. A load shows the
    // field list; a cancelled choice hides it.
    void data_loaded(int datacount);
    void data_cleared();
    void data_choice_cancelled();

    // The gradient editor: its stop list and form, written into the current
    // item as the panel's handlers write it.
    const pdf::gradient_stop_list& gradient() const { return gradient_; }
    void gradient_add();
    void gradient_remove();
    void gradient_clear();
    void gradient_select(std::size_t row);
    void gradient_location(std::size_t row, std::string text);
    void set_linear(bool ticked);
    void set_radial(bool ticked);
    void choose_angle(int row);  // "0", "90", "180", "270"
    void type_radius(std::string_view text);

    // The panel showing a colour text (disp_color).
    void show_color(std::string_view color_cell);

private:
    void write_color();
    void reset_gradient();
    // The panel's colour fields from the settings.
    void write_panel();
    // The Align cell's text from the alignment popups.
    std::string align_text(variable_family family) const;
    variable_item new_row(std::string_view type, int align, int valign);
    // The field waiting in the field list appended to a row's Text, the list
    // back on "Select Field"; false when no field waits.
    bool take_chosen_field(variable_item& row);

    variable_data_settings& s_;
    variable_data_view view_;
    color_panel panel_;
    // The form boxes start disabled: the table starts with no stops.
    pdf::gradient_stop_list gradient_{false};
    std::int64_t crow_ = 0;
    bool var_add_ = false;
    std::string hidden_qty_;  // the quantity text while its field is hidden
};

}  // namespace orvane
