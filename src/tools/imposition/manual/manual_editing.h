#pragma once
// The sheet editor's operations on the layout that are not clicks on the
// page list: sheet navigation, the list buttons ("+", "+R", "CLEAR", "NEW",
// "C"), the Back Side switch and the preview's geometry. The window calls
// them and repaints.

#include <string>
#include <string_view>

#include "base/ports.h"
#include "tools/imposition/manual/manual_layout.h"

namespace orvane {

// Sheet arrows. Up past the last sheet asks "Add one more sheet ?".
void manual_sheet_down(manual_layout& l);
void manual_sheet_up(manual_layout& l, base::user_port& user);

// "+": copies of the current row below it, `times` of them (at most
// limits::max_user_count; none when no row is current or the count is
// negative). A count that is no number ("2,5", "3abc") adds none and is
// refused by name: "Copies "2,5" is not a number."; empty when copied.
std::string manual_add_copies(manual_layout& l);
// "+R": the R texts of rows 0 to `selected` repeated over the rows below.
void manual_repeat_rotations(manual_layout& l, int selected);
// "CLEAR": the pages of the sheet shown come off it. Nothing undoes it, so
// a sheet that holds a page is cleared only after a Yes to
// manual_clear_sheet_question; returns whether the sheet was cleared.
bool manual_clear_sheet(manual_layout& l, base::user_port& user);
std::string manual_clear_sheet_question(const manual_layout& l);
// "C" (and Escape): empties the page list. A list with pages is emptied
// only after a Yes to manual_empty_list_question; returns whether the list
// is empty afterwards.
inline constexpr std::string_view manual_empty_list_question = "Clear all pages from the page list ?";
bool manual_empty_list(manual_layout& l, base::user_port& user);
// "NEW": asks "Clear page details also ?" and starts a new layout. Returns
// the action button's caption afterwards.
std::string manual_new_layout(manual_layout& l, base::user_port& user);
// The Back Side box changed (already set in the layout): the caption the
// action button takes, empty when it keeps its own.
std::string manual_back_side_changed(manual_layout& l);

// The pointer on the preview at pixel (x, y): the current row goes there.
// The press is refused (false) with an empty list, no current row or an
// oversize row; the drag does nothing then.
bool manual_pointer_down(manual_layout& l, int x, int y, double zoom);
void manual_pointer_drag(manual_layout& l, int x, int y, double zoom);
// Return in either position field commits both, as typed.
void manual_commit_position(manual_layout& l);

// The shift arrows: horizontal (`up` is the upper arrow) and vertical. A
// step that is no number moves nothing and is refused by the label that
// names what it does ("Hor/Ver Shift "1,5" is not a number."); empty when
// the step was read.
std::string manual_hor_shift(manual_layout& l, bool up);
std::string manual_ver_shift(manual_layout& l, bool up);
// The layer arrows; the row that is current afterwards.
int manual_layer(manual_layout& l, bool up);
// Alignment of the current row against the chosen margin.
void manual_align_x(manual_layout& l);
void manual_align_y(manual_layout& l);
// A click on the sort label: the next order, then whole rows by it,
// largest first. Fewer than two rows: nothing.
void manual_sort_click(manual_layout& l);

// The option boxes' rules, run after box `o` changed in the layout.
enum class manual_option {
    rside,
    lside,
    above,
    below,
    auto_fill_sheet,
    auto_fill_pages,
    arbitrary,
    free_rotate,
    centre_page
};
void manual_option_changed(manual_layout& l, manual_option o);

// The preview: pixels per millimetre for the sheet size, or `previous`
// when the size is no usable number; and the canvas size in pixels.
double manual_zoom(const geometry::held_length& sh_wd, const geometry::held_length& sh_ht, double previous);
struct manual_canvas_size {
    int width = 0, height = 0;
};
manual_canvas_size manual_canvas(const geometry::held_length& sh_wd, const geometry::held_length& sh_ht,
                                 double zoom);

// Where the preview draws a row's box: its size in pixels, its centre
// (whole pixels) and the turn of the box about that centre (clockwise
// degrees; the back view turns the other way). nullopt-like `drawn`
// false for a row the preview leaves out.
struct manual_preview_box {
    bool drawn = false;
    double width = 0, height = 0;
    int centre_x = 0, centre_y = 0;
    double turn = 0;
    double label_x = 0, label_y = 0;
    std::string label;
};
manual_preview_box manual_box(const manual_row& row, const manual_layout& l, double zoom);

}  // namespace orvane
