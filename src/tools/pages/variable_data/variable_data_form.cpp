/*
 * Edits the variable data item table and keeps the colour panel, the page controls and the field
 * list in step with it. crow_ holds the current row's index and may lie outside the table, so it
 * is tested before a row is read through it. Colour edits land in s_ and gradient_, are copied to
 * panel_ by write_panel and reach the current row through write_color. In the other direction
 * select_row passes a row's Color cell to show_color, which refills the same state. While var_add_
 * is set, write_color and pick_font leave the table alone. A chosen field waits in view_.field_row
 * until take_chosen_field uses it up.
 */
#include "tools/pages/variable_data/variable_data_form.h"

#include <algorithm>
#include <cmath>

#include "base/text_compare.h"
#include "geometry/colors.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/units.h"

namespace orvane {

namespace {

// Both tables are indexed by popup row. Text and barcode rows store the whole word, while an image
// stores the two first letters, horizontal then vertical: rows 1 and 2 give "CT".
constexpr std::string_view align_rows[] = {"Left", "Centre", "Right"};
constexpr std::string_view valign_rows[] = {"Bottom", "Centre", "Top"};

// The custom text counts for the custom row alone; a fixed row ignores it and returns the colour
// table's own CMYK text.
std::string picker_value(int row, const std::string& custom) {
    if (row == geometry::none_row) return "None";
    if (row == geometry::custom_row) return custom;
    return std::string(geometry::color_row_cmyk(row));
}

}  // namespace

// The columns keep their places in each family and just the headings differ. So vcol_width and
// vcol_height hold a text's kerning and leading, and vcol_size holds an image's corner radius.
std::string family_titles(variable_family family) {
    switch (family) {
        case variable_family::text:
            return "Type\tX (mm)\tY (mm)\tAlign\tAngle\tKern\tLeading\tText\tFont\tSize\tColor";
        case variable_family::image:
            return "Type\tX (mm)\tY (mm)\tAlign\tAngle\tWidth\tHeight\tText\tFont\tRadius\tOutline";
        case variable_family::barcode:
            return "Type\tX (mm)\tY (mm)\tAlign\tAngle\tWidth\tHeight\tText\tFont\tSize\tColor";
    }
    // Reached only when the value matches none of the cases above; the headings are then empty.
    return {};
}

std::string ean_size(std::string_view width_mm) {
    const double w = geometry::to_points(geometry::length_in(width_mm, geometry::unit::mm).value_or(0),
                                         geometry::unit::mm);
    // For "30" the width is about 85.04 points, and 85.04 / 95 * 7 * 1.35 is about 8.46, which is
    // written without decimals as "8". A width that can't be read counts as 0.
    return geometry::fixed_number(w / 95 * 7 * 1.35, 0);
}

bool cell_accepts(char c, std::size_t column) {
    if (c == '#' || c == '^' || c == '~') return false;
    return c != '|' || column == vcol_text;
}

// Refused characters are dropped and the rest keep their order: "a|b#c" becomes "a|bc" in the Text
// column and "abc" in the others.
std::string cell_text(std::string_view typed, std::size_t column) {
    std::string out;
    for (char c : typed) {
        if (cell_accepts(c, column)) out += c;
    }
    return out;
}

variable_data_form::variable_data_form(variable_data_settings& s) : s_(s) {}

// The settings are assigned directly here, not through pick_fill and pick_stroke, so no row is
// written. crow_ becomes 0 even when the table is empty, which is why a current row exists only
// after a range test.
void variable_data_form::open() {
    var_add_ = true;
    s_.font_name = 0;
    s_.text_color_picker = geometry::black_row;
    s_.text_col = "0 0 0 1";
    s_.stroke_color_picker = geometry::none_row;
    s_.stroke_col = "None";
    view_.titles = family_titles(variable_family::text);
    crow_ = 0;
    var_add_ = false;
    choose_pages(variable_data_pages::all);
}

variable_item variable_data_form::new_row(std::string_view type, int align, int valign) {
    const variable_family family = family_of(type);
    // Both values index the row tables below, so they are held to 0..2 whatever the caller passed.
    align = std::clamp(align, 0, 2);
    valign = std::clamp(valign, 0, 2);
    variable_item r;
    r[vcol_type] = std::string(type);
    r[vcol_angle] = "0";
    r[vcol_text] = "";
    // The Font cell counts from 1 while s_.font_name counts from 0; select_row subtracts the 1
    // again.
    r[vcol_font] = std::to_string(s_.font_name + 1);
    // The width and opacities go into the settings first because the Color cell is put together
    // from them further down, and the panel then shows what the new row holds.
    s_.stroke_width = ".25";
    s_.fill_opacity = "100";
    s_.stroke_opacity = "100";
    view_.stroke_label = family == variable_family::barcode ? "Barcode Color" : "Stroke Color";
    switch (family) {
        case variable_family::text:
            s_.text_color_picker = geometry::black_row;
            s_.stroke_color_picker = geometry::none_row;
            r[vcol_x] = r[vcol_y] = "10";
            r[vcol_align] = std::string(align_rows[align]);
            r[vcol_width] = "0";
            r[vcol_height] = "4";
            r[vcol_size] = "10";
            view_.vtext_align_visible = false;
            view_.stroke_width_visible = true;
            break;
        case variable_family::image:
            s_.text_color_picker = geometry::none_row;
            s_.stroke_color_picker = geometry::none_row;
            // The image's font is fixed at "1" a few lines down, replacing the number taken from
            // the popup above. Its vcol_size of "0" means square corners, since image_placement
            // rounds them only for a radius above 0.
            r[vcol_x] = r[vcol_y] = "10";
            r[vcol_align] = std::string(1, align_rows[align][0]) + std::string(1, valign_rows[valign][0]);
            r[vcol_width] = "30";
            r[vcol_height] = "30";
            r[vcol_font] = "1";
            r[vcol_size] = "0";
            view_.vtext_align_visible = true;
            view_.stroke_width_visible = true;
            break;
        case variable_family::barcode:
            // Fill and stroke are both black for a barcode, and the stroke width control is
            // hidden. Unlike the other two families it gets no X and Y here.
            s_.text_color_picker = geometry::black_row;
            s_.stroke_color_picker = geometry::black_row;
            r[vcol_align] = std::string(align_rows[align]);
            r[vcol_width] = "30";
            r[vcol_height] = "10";
            r[vcol_size] =
                base::same_text(type, "EAN 13") || base::same_text(type, "UPC A") ? ean_size("30") : "10";
            view_.vtext_align_visible = false;
            view_.stroke_width_visible = false;
            break;
    }
    // The colour texts are derived from the picker rows chosen in the switch, so this has to
    // follow it and precede the Color cell.
    s_.text_col = picker_value(s_.text_color_picker, "");
    s_.stroke_col = picker_value(s_.stroke_color_picker, "");
    reset_gradient();
    // Five fields joined by commas: fill, stroke, stroke width, fill opacity, stroke opacity. A
    // new image row gets "None,None,.25,100,100".
    r[vcol_color] = s_.text_col + "," + s_.stroke_col + "," + s_.stroke_width.text() + "," +
                    s_.fill_opacity.text() + "," + s_.stroke_opacity.text();
    view_.titles = family_titles(family);
    view_.fill_slider = view_.stroke_slider = 100;
    return r;
}

void variable_data_form::add_item(std::string_view type, int align, int valign) {
    var_add_ = true;
    choose_align(align, valign);
    // The row is stored before the waiting field is added, so take_chosen_field works on the
    // table's own copy. crow_ then moves to the last index, making the new row the current one.
    s_.items.push_back(new_row(type, align, valign));
    take_chosen_field(s_.items.back());
    crow_ = static_cast<std::int64_t>(s_.items.size()) - 1;
    var_add_ = false;
}

// Rows count from 1, with 0 meaning that nothing waits. With the fields Name and City, row 2 turns
// the Text "To " into "To [City]". The row goes back to 0 afterwards, so one choice is used once.
bool variable_data_form::take_chosen_field(variable_item& r) {
    const auto& head = s_.data.head;
    if (view_.field_row <= 0 || static_cast<std::size_t>(view_.field_row) > head.size()) return false;
    // A field name never brings the stored line's separators in.
    r[vcol_text] = cell_text(r[vcol_text] + "[" + head[view_.field_row - 1] + "]", vcol_text);
    view_.field_row = 0;
    return true;
}

void variable_data_form::add_from_current(std::string_view type, int align, int valign) {
    var_add_ = true;
    choose_align(align, valign);
    // Read back from the view because choose_align has clamped them; the raw arguments could run
    // past the row tables.
    align = view_.mtext_align;
    valign = view_.vtext_align;
    const variable_family family = family_of(type);
    // False for an empty table, where crow_ may still be 0, and after the last row was removed,
    // when crow_ equals the size. The families below then use defaults.
    const bool has_current = crow_ >= 0 && crow_ < static_cast<std::int64_t>(s_.items.size());
    const variable_item current = has_current ? s_.items[static_cast<std::size_t>(crow_)] : variable_item{};
    const std::string font = std::to_string(s_.font_name + 1);
    variable_item r;
    r[vcol_type] = std::string(type);
    view_.stroke_label = family == variable_family::barcode ? "Barcode Color" : "Stroke Color";
    view_.vtext_align_visible = family == variable_family::image;
    view_.stroke_width_visible = family == variable_family::image;
    view_.titles = family_titles(family);
    switch (family) {
        case variable_family::barcode:
            r[vcol_align] = std::string(align_rows[align]);
            r[vcol_angle] = "0";
            r[vcol_width] = "30";
            r[vcol_height] = "10";
            r[vcol_font] = font;
            r[vcol_size] =
                base::same_text(type, "EAN 13") || base::same_text(type, "UPC A") ? ean_size("30") : "10";
            // Black bars and digits whatever the panel shows, with the
            // other three fields as "+" writes them.
            r[vcol_color] = "0 0 0 1,0 0 0 1,.25,100,100";
            break;
        case variable_family::text:
            // A text takes its alignment from the popups and default angle, kerning and leading
            // even when a current row exists; position, text, size and colour are what it copies
            // from that row.
            r[vcol_align] = std::string(align_rows[align]);
            r[vcol_angle] = "0";
            r[vcol_width] = "0";
            r[vcol_height] = "4";
            r[vcol_font] = font;
            if (!has_current) {
                r[vcol_x] = r[vcol_y] = "10";
                r[vcol_size] = "10";
                // panel_ is only a copy and may be older than the settings, so it is refreshed
                // before the colour text is built from it. With no gradient stops the plain comma
                // form is used, otherwise the gradient form.
                write_panel();
                r[vcol_color] = panel_.gradient_box.empty() ? comma_spec(panel_) : get_gradient(panel_);
            } else {
                for (std::size_t c : {vcol_x, vcol_y, vcol_text, vcol_size, vcol_color}) r[c] = current[c];
            }
            break;
        case variable_family::image:
            if (!has_current) {
                r[vcol_x] = r[vcol_y] = "10";
                r[vcol_align] = std::string(1, align_rows[align][0]) + std::string(1, valign_rows[valign][0]);
                r[vcol_angle] = "0";
                r[vcol_width] = r[vcol_height] = "30";
                r[vcol_font] = "1";
                r[vcol_size] = "0";
                // The fill is fixed at "None" and both opacities at 100; just the outline's colour
                // and width come from the panel.
                r[vcol_color] = "None," + s_.stroke_col + "," + s_.stroke_width.text() + ",100,100";
            } else {
                // Starting at 1 keeps the type asked for, and skipping Text leaves that cell for a
                // waiting field. The remaining columns, Align among them, come from the current
                // row and not from the popups.
                for (std::size_t c = 1; c < variable_data_columns; ++c) {
                    if (c != vcol_text) r[c] = current[c];
                }
            }
            break;
    }
    // Runs before the row is moved into the table, because r can't be relied on after the move.
    take_chosen_field(r);
    s_.items.push_back(std::move(r));
    crow_ = static_cast<std::int64_t>(s_.items.size()) - 1;
    var_add_ = false;
}

// crow_ is not changed, so the row that followed takes the removed one's place as current. With
// three rows and crow_ 2, the removal leaves crow_ equal to the new size, which the range tests
// treat as no current row.
void variable_data_form::remove_current() {
    if (crow_ >= 0 && crow_ < static_cast<std::int64_t>(s_.items.size()))
        s_.items.erase(s_.items.begin() + crow_);
}

void variable_data_form::clear_items() {
    // crow keeps its value: the table is empty, so nothing is written.
    s_.items.clear();
    view_.stroke_label = "Stroke Color";
    reset_gradient();
    view_.titles = family_titles(variable_family::text);
    pick_fill(geometry::black_row);
    pick_stroke(geometry::none_row);
    s_.stroke_width = ".25";
    s_.fill_opacity = "100";
    s_.stroke_opacity = "100";
    view_.fill_slider = view_.stroke_slider = 100;
    view_.stroke_width_visible = true;
}

// Swaps the current row with its neighbour and follows it, so repeated steps carry the same item
// along. At either end the target is out of range and nothing happens: from row 0, step -1 gives
// -1.
void variable_data_form::move_current(int step) {
    const std::int64_t to = crow_ + step;
    if (crow_ < 0 || crow_ >= static_cast<std::int64_t>(s_.items.size())) return;
    if (to < 0 || to >= static_cast<std::int64_t>(s_.items.size())) return;
    std::swap(s_.items[static_cast<std::size_t>(crow_)], s_.items[static_cast<std::size_t>(to)]);
    crow_ = to;
}

void variable_data_form::select_row(std::int64_t row) {
    if (row < 0 || row >= static_cast<std::int64_t>(s_.items.size())) return;
    // Held over the whole refresh, so that filling the controls doesn't write back into the row
    // being shown. show_color saves and restores the flag, which leaves it set until the end of
    // this method.
    var_add_ = true;
    crow_ = row;
    const variable_item& r = s_.items[static_cast<std::size_t>(row)];
    const variable_family family = family_of(r[vcol_type]);
    view_.titles = family_titles(family);
    view_.stroke_label = family == variable_family::barcode ? "Barcode Color" : "Stroke Color";
    s_.font_name = font_number_of(r[vcol_font]) - 1;
    show_color(r[vcol_color]);
    view_.vtext_align_visible = family == variable_family::image;
    var_add_ = false;
}

void variable_data_form::type_cell(std::int64_t row, std::size_t column, std::string_view text) {
    if (row < 0 || row >= static_cast<std::int64_t>(s_.items.size()) || column >= variable_data_columns)
        return;
    variable_item& r = s_.items[static_cast<std::size_t>(row)];
    // The filtered text is stored first because the size is derived from the stored width: typing
    // "30" for an EAN 13 also sets its Size to "8", replacing what stood there. Typing into
    // another column keeps the Size.
    r[column] = cell_text(text, column);
    if (column == vcol_width &&
        (base::same_text(r[vcol_type], "EAN 13") || base::same_text(r[vcol_type], "UPC A")))
        r[vcol_size] = ean_size(r[vcol_width]);
}

void variable_data_form::leave_cell(std::int64_t row, std::size_t column) {
    if (row < 0 || row >= static_cast<std::int64_t>(s_.items.size())) return;
    variable_item& r = s_.items[static_cast<std::size_t>(row)];
    const bool image = family_of(r[vcol_type]) == variable_family::image;
    // Blank centres the item, a negative distance is measured from the
    // right or top edge, where the item is aligned.
    auto side = [](const std::string& v) {
        if (v.empty()) return 1;
        // "-0" needs its own test because its value is not below 0, yet it means the far edge
        // itself. So "-5" and "-0" give row 2, "5" gives row 0, and a text that can't be read
        // counts as 0 and gives row 0 too.
        return geometry::length_in(v, geometry::unit::mm).value_or(0) < 0 || v == "-0" ? 2 : 0;
    };
    if (column == vcol_x) {
        view_.mtext_align = side(r[vcol_x]);
    } else if (column == vcol_y && image) {
        view_.vtext_align = side(r[vcol_y]);
    } else {
        return;
    }
    // For an image both letters are rebuilt, one from the cell just left and the other from its
    // popup as it stands: an X of "-5" with the vertical popup on row 0 gives "RB".
    r[vcol_align] = align_text(family_of(r[vcol_type]));
}

// Indexes the tables without a test, so both popup rows must be within 0..2. choose_align clamps
// them and leave_cell sets nothing else; code that sets them through view() has to keep to this
// range.
std::string variable_data_form::align_text(variable_family family) const {
    if (family != variable_family::image) return std::string(align_rows[view_.mtext_align]);
    return std::string(1, align_rows[view_.mtext_align][0]) +
           std::string(1, valign_rows[view_.vtext_align][0]);
}

void variable_data_form::choose_align(int mtext_align, int vtext_align) {
    view_.mtext_align = std::clamp(mtext_align, 0, 2);
    view_.vtext_align = std::clamp(vtext_align, 0, 2);
}

cell_click variable_data_form::click_cell(std::int64_t row, std::size_t column) {
    cell_click out;
    if (row < 0 || row >= static_cast<std::int64_t>(s_.items.size())) return out;
    // Selecting comes first, so the font named below is the clicked row's own and the panel
    // already shows its colours.
    select_row(row);
    variable_item& r = s_.items[static_cast<std::size_t>(row)];
    const variable_family family = family_of(r[vcol_type]);
    switch (column) {
        case vcol_align: r[vcol_align] = align_text(family); break;
        case vcol_text:
            // A chosen data field goes into the Text, which then stays closed.
            if (take_chosen_field(r)) return out;
            break;
        case vcol_font:
            // select_row took font_name from the cell's text, so it is clamped to 0..7 before it
            // indexes the names.
            out.message = "Font : " + std::string(variable_data_font_rows[std::clamp(s_.font_name, 0, 7)]);
            break;
        case vcol_color:
            if (family == variable_family::barcode) {
                // The barcode takes the colours chosen in the panel.
                r[vcol_color] = s_.text_col + "," + s_.stroke_col + "," + s_.stroke_width.text() + "," +
                                s_.fill_opacity.text() + "," + s_.stroke_opacity.text();
            }
            break;
        default: break;
    }
    out.edit = typed_cell(row, column);
    return out;
}

bool variable_data_form::typed_cell(std::int64_t row, std::size_t column) const {
    if (row < 0 || row >= static_cast<std::int64_t>(s_.items.size()) || column >= variable_data_columns)
        return false;
    switch (column) {
        case vcol_type:
        case vcol_align:
        case vcol_font: return false;
        case vcol_color:
            return family_of(s_.items[static_cast<std::size_t>(row)][vcol_type]) != variable_family::barcode;
        default: return true;
    }
}

void variable_data_form::choose_field(int row) {
    const int rows = static_cast<int>(s_.data.head.size());
    // Row 0 and a row outside the list both mean no field. With three fields, row 3 is kept and
    // row 4 becomes 0.
    view_.field_row = row >= 0 && row <= rows ? row : 0;
    // The field goes into the selected row's Text at once. The help has the
    // field chosen before the first row is added: without a selected row it
    // waits for the next row added, or for a click in a Text cell.
    if (view_.field_row > 0 && crow_ >= 0 && crow_ < static_cast<std::int64_t>(s_.items.size()))
        click_cell(crow_, vcol_text);
}

// Clears the stop list and its copy in panel_ together. It doesn't call write_color, so no row
// changes.
void variable_data_form::reset_gradient() {
    gradient_.clear();
    gradient_.set_linear(false);
    gradient_.set_radial(false);
    panel_.ang_menu = 0;
    panel_.ang_rad.clear();
    panel_.gradient_box.clear();
    panel_.linear = panel_.radial = false;
}

void variable_data_form::gradient_add() {
    // Noted before the stop is added, since the list may switch its form by itself and the change
    // shows only by comparison.
    const bool was_linear = gradient_.linear();
    gradient_.add(s_.text_col);
    view_.angle_enabled = gradient_.size() >= 2;
    if (gradient_.linear() && !was_linear) {
        // The second stop turns to the linear form at 0 degrees.
        panel_.ang_menu = 0;
        panel_.ang_rad = "0";
        write_color();
    }
    // When the form didn't change, this alone brings the new stop into panel_. The row's cell gets
    // it with the next write_color.
    write_panel();
}

void variable_data_form::gradient_remove() {
    const bool had_form = gradient_.linear() || gradient_.radial();
    gradient_.remove_selected();
    if (had_form && !gradient_.linear() && !gradient_.radial()) {
        // The menu going back to "0" copies its text, as choosing it does.
        panel_.ang_rad = panel_.ang_menu != 0 ? "0" : "";
        // Must follow the line above, which reads the old menu row: from row 1 the radius becomes
        // "0", from row 0 it becomes empty.
        panel_.ang_menu = 0;
        write_color();
    }
    write_panel();
}

// panel_ follows the emptied list, but the current row's Color cell keeps its text until something
// calls write_color.
void variable_data_form::gradient_clear() {
    gradient_.clear();
    write_panel();
}

void variable_data_form::gradient_select(std::size_t row) { gradient_.select(row); }

void variable_data_form::gradient_location(std::size_t row, std::string text) {
    // The location becomes part of the colour text, so it is filtered like typing into the Color
    // cell. A row past the end is ignored.
    if (row < gradient_.size()) gradient_.set_location(row, cell_text(text, vcol_color));
    write_panel();
}

void variable_data_form::set_linear(bool ticked) {
    // Set before the tests below, because radial() is asked for the state after the change.
    // Unticking while the radial form is on leaves its radius in place.
    gradient_.set_linear(ticked);
    // The linear form starts at the menu's "0": a radius typed before would
    // otherwise stand as the angle and paint nothing.
    if (ticked) {
        panel_.ang_menu = 0;
        panel_.ang_rad = "0";
    } else if (!gradient_.radial()) {
        // The menu going back to "0" copies its text, as choosing it does.
        panel_.ang_rad = panel_.ang_menu != 0 ? "0" : "";
        panel_.ang_menu = 0;
    }
    write_color();
}

void variable_data_form::set_radial(bool ticked) {
    gradient_.set_radial(ticked);
    // Unticking radial while the linear form is on keeps the angle, which then belongs to that
    // form. In the other cases the menu goes to 0 and the radius is emptied.
    if (ticked || !gradient_.linear()) {
        panel_.ang_menu = 0;
        panel_.ang_rad.clear();
    }
    write_color();
}

void variable_data_form::choose_angle(int row) {
    static constexpr std::string_view angles[] = {"0", "90", "180", "270"};
    row = std::clamp(row, 0, 3);
    panel_.ang_menu = row;
    // The text follows the clamped row: row 2 gives "180", and a row of 7 is held at 3 and gives
    // "270".
    panel_.ang_rad = std::string(angles[row]);
    write_color();
}

void variable_data_form::type_radius(std::string_view text) {
    panel_.ang_rad = cell_text(text, vcol_color);
    write_color();
}

// Brings panel_ up to date before set_color, comma_spec or get_gradient reads it. ang_menu and
// ang_rad are left out because they live in panel_ alone, with no other copy to take them from.
void variable_data_form::write_panel() {
    panel_.gradient_box = gradient_.stops();
    panel_.linear = gradient_.linear();
    panel_.radial = gradient_.radial();
    panel_.text_col = s_.text_col;
    panel_.stroke_col = s_.stroke_col;
    panel_.stroke_width = s_.stroke_width.text();
    panel_.fill_opacity = s_.fill_opacity.text();
    panel_.stroke_opacity = s_.stroke_opacity.text();
}

// The one place in this form that calls set_color. The guard comes before write_panel, so while a
// row is built or shown panel_ isn't touched from here either.
void variable_data_form::write_color() {
    if (var_add_) return;
    write_panel();
    set_color(s_.items, crow_, panel_, var_add_);
}

void variable_data_form::panel_changed() { write_color(); }

void variable_data_form::pick_fill(int row, std::string custom) {
    s_.text_color_picker = row;
    // The text has to be set before write_color, which copies it into panel_ and from there into
    // the current row.
    s_.text_col = picker_value(row, custom);
    write_color();
}

void variable_data_form::pick_stroke(int row, std::string custom) {
    s_.stroke_color_picker = row;
    s_.stroke_col = picker_value(row, custom);
    write_color();
}

void variable_data_form::type_opacity(bool fill, std::string_view text) {
    geometry::held_number& typed = fill ? s_.fill_opacity : s_.stroke_opacity;
    // The text is kept as typed and just the slider is truncated and clamped: "87.9" puts it at
    // 87, and "150" puts it at 100 while the field still holds "150".
    typed = std::string(text);
    const double v = typed.number();
    const int slider = static_cast<int>(std::clamp(std::trunc(v), 0.0, 100.0));
    (fill ? view_.fill_slider : view_.stroke_slider) = slider;
    write_color();
}

// The setting changes even without a current row, so the next text or barcode added takes this
// font. Row 3 is written to the cell as "4".
void variable_data_form::pick_font(int row) {
    s_.font_name = std::clamp(row, 0, 7);
    if (var_add_ || crow_ < 0 || crow_ >= static_cast<std::int64_t>(s_.items.size())) return;
    s_.items[static_cast<std::size_t>(crow_)][vcol_font] = std::to_string(s_.font_name + 1);
}

// Each choice empties the page list first; "selected" then starts it at "1" and sets the quantity
// to the record count, or to nothing when no records are loaded. The other choices hide the
// quantity but keep its text.
void variable_data_form::choose_pages(variable_data_pages choice) {
    s_.odd_even = choice;
    s_.pg_no.clear();
    view_.pg_label_visible = false;
    // "Skip First Page" is never shown; only a script ticks it, and only
    // the odd and the all choices keep it.
    if (choice != variable_data_pages::odd && choice != variable_data_pages::all) s_.first_page = false;
    if (choice == variable_data_pages::selected) {
        s_.pg_no = "1";
        view_.pg_no_enabled = true;
        view_.pg_label_visible = true;
        view_.qty_visible = true;
        s_.pg_qty = s_.data.datacount > 0 ? std::to_string(s_.data.datacount) : std::string();
    } else {
        view_.qty_visible = false;
        view_.pg_no_enabled = false;
    }
}

void variable_data_form::type_page_list(std::string_view text) {
    std::string t(text);
    // One letter stands for a pair of sides. Both replacements contain a comma, so with selected
    // pages they hide the quantity like a typed list does.
    if (t == "R" || t == "L" || t == "r" || t == "l") t = "Right,Left";
    if (t == "B" || t == "T" || t == "b" || t == "t") t = "Bottom,Top";
    s_.pg_no = t;
    if (s_.odd_even != variable_data_pages::selected) return;
    if (t.find(',') != std::string::npos) {
        // Saved only while visible, so further typing in a list doesn't overwrite it with the
        // emptied value. With quantity "12", typing "1,3" and then "1,3,5" keeps "12", and going
        // back to "1" restores it.
        if (view_.qty_visible) hidden_qty_ = s_.pg_qty.text();
        s_.pg_qty = geometry::held_count();
        view_.qty_visible = false;
    } else {
        if (!view_.qty_visible && s_.pg_qty.empty()) s_.pg_qty = hidden_qty_;
        view_.qty_visible = true;
    }
}

void variable_data_form::type_num_start(std::string_view text) {
    s_.num_start = std::string(text);
    if (s_.num_start.text() == "Data") return;
    if (s_.num_start.empty()) {
        s_.digits = geometry::held_count();
        return;
    }
    // The digit count grows to the length of the start text and never shrinks here: "001" raises 2
    // to 3, while "7" leaves 4 alone. An empty start clears it above, and "Data" leaves it as it
    // is.
    if (s_.digits.number() < static_cast<double>(s_.num_start.text().size()))
        s_.digits = std::to_string(s_.num_start.text().size());
}

void variable_data_form::data_loaded(int datacount) {
    // Stored before choose_pages runs below, because that method takes the quantity from it.
    s_.data.datacount = datacount;
    view_.field_names_visible = true;
    view_.field_row = 0;
    view_.data_button_left = 725;
    // A file without records leaves the page choice as it was.
    if (datacount <= 0) return;
    // With selected pages already chosen, only the quantity is renewed and the page list typed so
    // far stays; choose_pages would set it back to "1".
    if (s_.odd_even == variable_data_pages::selected) {
        s_.pg_qty = std::to_string(datacount);
        view_.qty_visible = true;
    } else {
        choose_pages(variable_data_pages::selected);
    }
}

// With the count at 0 a later choice of selected pages starts without a quantity, and field row 0
// leaves no field waiting for a row.
void variable_data_form::data_cleared() {
    s_.data.datacount = 0;
    s_.pg_qty = geometry::held_count();
    view_.qty_visible = false;
    view_.field_names_visible = false;
    view_.field_row = 0;
    view_.data_button_left = 495;
}

// Unlike data_cleared, this keeps the record count and the quantity.
void variable_data_form::data_choice_cancelled() {
    view_.field_names_visible = false;
    view_.field_row = 0;
    view_.data_button_left = 495;
}

void variable_data_form::show_color(std::string_view color_cell) {
    // Restored at the end and not simply set to false, because select_row calls this with the flag
    // already set and still needs it afterwards.
    const bool saved = var_add_;
    var_add_ = true;
    // The gradient controls start cleared, so an item without a gradient
    // never shows the angle of the item shown before it.
    item_colors c;
    c.lin_val = false;
    c.rad_val = false;
    c.angmenu = 0;
    c.angrad.clear();
    // What a keyed colour text leaves out keeps the panel's value.
    c.tcol = s_.text_col;
    c.scol = s_.stroke_col;
    c.swidth = s_.stroke_width.text();
    c.fopa = s_.fill_opacity.text();
    c.sopa = s_.stroke_opacity.text();
    load_color(c, color_cell);
    gradient_.clear();
    gradient_.set_linear(false);
    gradient_.set_radial(false);
    if (is_keyed_cell(color_cell)) {
        // assign may choose a form from the stops, so the boxes are set again below from what the
        // text itself says, with linear tested before radial.
        gradient_.assign(c.stops(), c.lin_val);
        // The boxes show the colour text's ticks, neither included, so showing an
        // item never changes its form.
        if (gradient_.types_enabled()) {
            gradient_.set_linear(false);
            gradient_.set_radial(false);
            if (c.lin_val)
                gradient_.set_linear(true);
            else if (c.rad_val)
                gradient_.set_radial(true);
        }
    }
    // Copied here because write_panel leaves the angle and radius alone. The next edit would
    // otherwise write the previous item's angle into this one.
    panel_.ang_menu = c.angmenu;
    panel_.ang_rad = c.angrad;
    panel_.gradient_box = gradient_.stops();
    panel_.linear = gradient_.linear();
    panel_.radial = gradient_.radial();
    auto row_of = [](const std::string& colour) {
        if (base::same_text(colour, "None")) return geometry::none_row;
        for (int i = 0; i < static_cast<int>(geometry::color_rows.size()); ++i) {
            // The custom and None rows are passed over as they stand for no fixed colour. The
            // match is on the exact text, so "0 0 0 1.0" doesn't find a row holding "0 0 0 1" and
            // shows as custom.
            if (i != geometry::custom_row && i != geometry::none_row &&
                geometry::color_rows[i].cmyk == colour)
                return i;
        }
        return geometry::custom_row;
    };
    if (!is_keyed_cell(color_cell)) {
        // A keyed text leaves the panel's fill colour and picker alone, so gradient_add goes on
        // using the colour chosen before.
        s_.text_col = c.tcol;
        s_.text_color_picker = row_of(c.tcol);
    }
    s_.stroke_col = c.scol;
    s_.stroke_color_picker = row_of(c.scol);
    s_.stroke_width = c.swidth;
    s_.fill_opacity = c.fopa;
    s_.stroke_opacity = c.sopa;
    view_.fill_slider = static_cast<int>(std::clamp(std::trunc(s_.fill_opacity.number()), 0.0, 100.0));
    view_.stroke_slider = static_cast<int>(std::clamp(std::trunc(s_.stroke_opacity.number()), 0.0, 100.0));
    var_add_ = saved;
}

}  // namespace orvane
