/*
 * Changes a manual_layout in place in answer to the sheet editor's controls, and works out the
 * preview's geometry from it. The rows keep their cells as text, so an operation reads a cell as a
 * number, computes, and writes text back; an empty sheet cell marks a page that is not placed. The
 * text of `sheet_no` decides which rows belong to the sheet shown, and `current_page` is the index
 * of the row worked on. The zoom from manual_zoom has to be the one given to the canvas, the boxes
 * and the pointer functions, or page and pointer no longer meet.
 */
#include "tools/imposition/manual/manual_editing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "tools/imposition/manual/manual_placement.h"
#include "tools/imposition/sheet_turn.h"

namespace orvane {

namespace {

// A count (`kind` whole) or a nudge step read whole into `value` (0 when
// empty): its refusal by name when it is no whole number or no number.
std::string read_step(std::string_view text, std::string_view name, double& value,
                      geometry::number_kind kind = geometry::number_kind::any) {
    // The value is set even where the text is refused, so callers look at the refusal before they
    // use it.
    value = geometry::whole_number(text).value_or(0);
    return geometry::read_typed_number(kind, name, text, geometry::any_length).refusal;
}

// The step is named by the label that tells what the arrows do.
std::string_view shift_name(const manual_layout& l) {
    return l.angle_scale ? "Angle/Scale" : "Hor/Ver Shift";
}

}  // namespace

void manual_sheet_down(manual_layout& l) {
    const double n = cell_value(l.sheet_no);
    if (n > 1) l.sheet_no = cell_plain(n - 1);
    l.centre_page = false;
}

void manual_sheet_up(manual_layout& l, base::user_port& user) {
    const double n = cell_value(l.sheet_no);
    // On sheet 3 of 3 a Yes makes 4 sheets and shows the fourth; a No leaves both numbers as they
    // are. The centre box goes off in either case.
    if (l.sheet_count > n) {
        l.sheet_no = cell_plain(n + 1);
    } else if (user.question("Add one more sheet ?")) {
        ++l.sheet_count;
        l.sheet_no = std::to_string(l.sheet_count);
    }
    l.centre_page = false;
}

std::string manual_add_copies(manual_layout& l) {
    const manual_row* current = l.row_at(l.current_page);
    // No current row gives the same empty answer as a finished copy, so the caller has nothing to
    // report.
    if (!current) return {};
    double n = 0;
    if (std::string refused = read_step(l.times, "Copies", n, geometry::number_kind::whole); !refused.empty())
        return refused;
    n = std::trunc(n);
    // An empty count was read as 0 and stands for one copy.
    if (n == 0) n = 1;
    if (n < 0) return {};
    // The cap comes before the cast below, while the count is still a double, so a huge number
    // cannot overflow the conversion.
    n = std::min(n, static_cast<double>(base::limits::max_user_count));
    // A copy by value, since the insert may move the rows and leave `current` dangling. Sheet and
    // position are emptied so the copies start unplaced; turn, scale and size stay.
    manual_row copy = *current;
    copy[col_sheet].clear();
    copy[col_x].clear();
    copy[col_y].clear();
    const auto at = l.rows.begin() + l.current_page + 1;
    l.rows.insert(at, static_cast<std::size_t>(n), copy);
    return {};
}

// `k` runs through rows 0 to `selected` and starts over. With row 1 selected and turns "" and
// "90", rows 2, 3 and 4 get "", "90" and "". With nothing selected (-1) `k` goes back to 0 for
// each row, so the whole list takes row 0's turn.
void manual_repeat_rotations(manual_layout& l, int selected) {
    const int s = std::max(selected, -1);
    int k = s + 1;
    for (int j = s + 1; j < static_cast<int>(l.rows.size()); ++j) {
        if (k > s) k = 0;
        l.rows[static_cast<std::size_t>(j)][col_r] = l.rows[static_cast<std::size_t>(k)][col_r];
        ++k;
    }
}

std::string manual_clear_sheet_question(const manual_layout& l) {
    return "Clear all pages from sheet " + l.sheet_no + " ?";
}

bool manual_clear_sheet(manual_layout& l, base::user_port& user) {
    const auto on_sheet = [&](const manual_row& r) { return base::same_text(r[col_sheet], l.sheet_no); };
    // A sheet without pages is left before the question, so the user is not asked to confirm
    // nothing.
    if (!std::any_of(l.rows.begin(), l.rows.end(), on_sheet)) return false;
    if (!user.question(manual_clear_sheet_question(l))) return false;
    for (manual_row& r : l.rows) {
        if (!on_sheet(r)) continue;
        // The row stays in the page list with its turn and scale; only its place on a sheet goes.
        r[col_sheet].clear();
        r[col_x].clear();
        r[col_y].clear();
    }
    return true;
}

bool manual_empty_list(manual_layout& l, base::user_port& user) {
    // An empty list needs no Yes and counts as emptied.
    if (!l.rows.empty() && !user.question(manual_empty_list_question)) return false;
    l.rows.clear();
    return true;
}

std::string manual_new_layout(manual_layout& l, base::user_port& user) {
    if (user.question("Clear page details also ?")) {
        l.rows.clear();
    } else {
        // A No keeps the pages but takes them off their sheets, since the new layout starts again
        // with a single sheet.
        for (manual_row& r : l.rows) {
            r[col_sheet].clear();
            r[col_x].clear();
            r[col_y].clear();
        }
    }
    l.sheet_count = 1;
    l.sheet_no = "1";
    l.auto_fill_pages = l.auto_fill_sheet = l.auto_fill = false;
    l.lside = l.rside = l.below = l.above = false;
    l.loc_x.clear();
    l.loc_y.clear();
    l.left_m.clear();
    manual_left_margin_changed(l);
    l.bottom_m.clear();
    l.g_x = "0";
    l.g_y = "0";
    l.bleed = "1";
    l.bleed_offset = "0";
    std::string caption = "Impose Pages";
    if (l.back_side) {
        // The flag goes off before the call because manual_back_side_changed reads it. Rows that
        // were kept then give "Create PDF"; a cleared list gives an empty text, and "Impose Pages"
        // stays.
        l.back_side = false;
        const std::string after = manual_back_side_changed(l);
        if (!after.empty()) caption = after;
    }
    return caption;
}

namespace {

// A back not of its front's size stands in its front's place as every
// two-sided tool lays it (back_stand_in): centred on it, and turned a
// quarter the way back_head_turn gives for its stored turn where only so
// it fits. `front` is the front's row before it hands its cells over, and
// `boxes` the two pages' boxes as read (none where the layout holds none:
// then the rows' sides). A back that fits in neither way keeps the front's
// corner, as placed.
void stand_behind(const manual_row& front, manual_row& back, int stored, const geometry::rect* boxes) {
    // Sides are compared as cell text; where both match, the placement handed over already fits
    // and nothing is worked out.
    if (front[col_width] == back[col_width] && front[col_height] == back[col_height]) return;
    manual_extent f, b;
    if (!manual_footprint(front, f)) return;
    const auto pts = [](std::string_view cell) { return geometry::to_points(cell_value(cell), manual_unit); };
    const back_stand stand =
        boxes ? back_stand_in(boxes[0].width(), boxes[0].height(), boxes[1].width(), boxes[1].height())
              : back_stand_in(pts(front[col_width]), pts(front[col_height]), pts(back[col_width]),
                              pts(back[col_height]));
    if (stand == back_stand::none) return;
    if (stand == back_stand::turned) {
        static constexpr std::array<std::string_view, 4> quarter_text = {"", "90", "180", "270"};
        // A turn that is not one of the four quarter texts gives index 4, and the row is left as
        // placed. Otherwise quarters are added round the circle: a back at "90" (1) with a head
        // turn of 90 becomes "180" (2).
        const int q = static_cast<int>(std::find(quarter_text.begin(), quarter_text.end(), back[col_r]) -
                                       quarter_text.begin());
        if (q >= 4) return;
        back[col_r] = quarter_text[static_cast<std::size_t>((q + back_head_turn(stored) / 90) % 4)];
    }
    // Measured from position 0, the back's footprint shows how far its middle lies from its
    // anchor. If the front spans 10 to 110 and the back 0 to 80, x becomes (10 + 110 - 0 - 80) / 2
    // = 20, and both middles lie at 60.
    back[col_x] = "0";
    back[col_y] = "0";
    if (!manual_footprint(back, b)) return;
    back[col_x] = cell_plain((f.left + f.right - b.left - b.right) / 2);
    back[col_y] = cell_plain((f.top + f.bottom - b.top - b.bottom) / 2);
}

}  // namespace

std::string manual_back_side_changed(manual_layout& l) {
    // Switching the box off moves no cells back; it only chooses the caption.
    if (!l.back_side) return l.rows.empty() ? std::string() : std::string("Create PDF");
    if (!l.duplex) return "Impose Pages";
    // Each front row hands its placement to the row after it; a last row
    // with no partner keeps its own.
    for (std::size_t i = 0; i + 1 < l.rows.size(); i += 2) {
        // A copy, because the loop below empties the front's cells and stand_behind still needs
        // its placement.
        const manual_row front = l.rows[i];
        for (int c : {col_sheet, col_r, col_x, col_y, col_scale}) {
            l.rows[i + 1][static_cast<std::size_t>(c)] = l.rows[i][static_cast<std::size_t>(c)];
            l.rows[i][static_cast<std::size_t>(c)].clear();
        }
        // A front on no sheet has no place to centre on. `turns` and `boxes` may be shorter than
        // the list: a missing turn counts as 0, and without a box for both pages the rows' own
        // sides are used.
        if (!front[col_sheet].empty())
            stand_behind(front, l.rows[i + 1], i + 1 < l.turns.size() ? l.turns[i + 1] : 0,
                         i + 1 < l.boxes.size() ? &l.boxes[i] : nullptr);
    }
    return "Create PDF";
}

namespace {

// An "X" in the turn cell marks a row the pointer cannot move and the preview does not draw.
bool oversize(const manual_row& r) { return base::same_text(r[col_r], "X"); }

void move_to_pointer(manual_layout& l, manual_row& r, int x, int y, double zoom) {
    // The back view shows the sheet mirrored left to right: the page goes
    // where the pointer is on the view, so it follows the pointer's moves.
    const double px = l.back_side ? l.sh_wd.number(manual_unit) - x / zoom : x / zoom;
    // Only x is mirrored. On a sheet 210 wide at zoom 2, pixel 100 is 50 on the front and 210 - 50
    // = 160 on the back.
    const double py = y / zoom;
    r[col_x] = cell_plain(px);
    r[col_y] = cell_plain(py);
    // The position fields follow the row, so a later manual_commit_position writes this place and
    // not an older one.
    l.loc_x = cell_fixed(px);
    l.loc_y = cell_fixed(py);
}

}  // namespace

bool manual_pointer_down(manual_layout& l, int x, int y, double zoom) {
    manual_row* r = l.row_at(l.current_page);
    // Written as a negation so that a zoom that is not a number is refused along with zero and
    // negative ones, before anything is divided by it.
    if (!r || oversize(*r) || !(zoom > 0)) return false;
    move_to_pointer(l, *r, x, y, zoom);
    return true;
}

void manual_pointer_drag(manual_layout& l, int x, int y, double zoom) {
    manual_row* r = l.row_at(l.current_page);
    // No record of the press is kept, so each move makes the same checks again.
    if (!r || oversize(*r) || !(zoom > 0)) return;
    move_to_pointer(l, *r, x, y, zoom);
}

void manual_commit_position(manual_layout& l) {
    // The texts go in unread; a field left empty empties its cell, and manual_box then leaves the
    // row out.
    manual_row* r = l.row_at(l.current_page);
    if (!r) return;
    (*r)[col_x] = l.loc_x;
    (*r)[col_y] = l.loc_y;
}

namespace {

void add_to(manual_row& r, int column, double amount) {
    auto& cell = r[static_cast<std::size_t>(column)];
    cell = cell_plain(cell_value(cell) + amount);
}

// With `scope_one` the current row moves whichever sheet it is on; otherwise every row on the
// sheet shown moves by the same amount.
void shift(manual_layout& l, int column, double amount) {
    if (!l.scope_one) {
        for (manual_row& r : l.rows)
            if (base::same_text(r[col_sheet], l.sheet_no)) add_to(r, column, amount);
    } else if (manual_row* r = l.row_at(l.current_page)) {
        add_to(*r, column, amount);
    }
}

}  // namespace

std::string manual_hor_shift(manual_layout& l, bool up) {
    double s = 0;
    if (std::string refused = read_step(l.shift_amt, shift_name(l), s); !refused.empty()) return refused;
    if (!l.angle_scale) {
        shift(l, col_x, up ? -s : s);
    } else if (l.free_rotate) {
        // The angle changes for the current row alone, whatever the scope, and only while free
        // rotation is on.
        if (manual_row* r = l.row_at(l.current_page)) add_to(*r, col_r, up ? -s : s);
    }
    return {};
}

std::string manual_ver_shift(manual_layout& l, bool up) {
    double s = 0;
    if (std::string refused = read_step(l.shift_amt, shift_name(l), s); !refused.empty()) return refused;
    if (!l.angle_scale) {
        // y grows downwards, so up subtracts: 50 with a step of 5 becomes 45. For the scale below,
        // up adds instead.
        shift(l, col_y, up ? -s : s);
    } else if (manual_row* r = l.row_at(l.current_page)) {
        add_to(*r, col_scale, up ? s : -s);
    }
    return {};
}

int manual_layer(manual_layout& l, bool up) {
    const int n = static_cast<int>(l.rows.size());
    const int c = l.current_page;
    if (c < 0 || c >= n) return c;
    const int step = up ? 1 : -1;
    for (int j = c + step; j >= 0 && j < n; j += step) {
        // Rows of other sheets are stepped over and keep their index. With rows on sheets 1, 2, 1
        // and row 0 current on sheet 1, up swaps rows 0 and 2.
        if (!base::same_text(l.rows[static_cast<std::size_t>(j)][col_sheet], l.sheet_no)) continue;
        std::swap(l.rows[static_cast<std::size_t>(c)], l.rows[static_cast<std::size_t>(j)]);
        // The current index follows the page that moved, so pressing the arrow again moves the
        // same page on.
        l.current_page = j;
        return j;
    }
    return c;
}

void manual_align_x(manual_layout& l) {
    manual_row* r = l.row_at(l.current_page);
    if (!r) return;
    const double s = cell_value((*r)[col_scale]);
    const double w = cell_value((*r)[col_width]) * s, h = cell_value((*r)[col_height]) * s;
    const double lm = l.left_m.number(manual_unit),
                 edge = l.sh_wd.number(manual_unit) - l.right_m.number(manual_unit);
    // x is the place of the page's lower left corner, about which the page turns clockwise, so
    // each quarter needs its own offset. For a 100 by 150 page, right edge at 200 and left margin
    // 10: at "90" the page reaches 150 to the right, so x is 50 against the right; at "180" it
    // reaches 100 to the left, so x is 110 against the left. Other angles leave the cell alone.
    const std::string& a = (*r)[col_r];
    double x = 0;
    if (a.empty())
        x = l.right_margin ? edge - w : lm;
    else if (a == "90")
        x = l.right_margin ? edge - h : lm;
    else if (a == "180")
        x = l.right_margin ? edge : lm + w;
    else if (a == "270")
        x = l.right_margin ? edge : lm + h;
    else
        return;
    (*r)[col_x] = cell_fixed(x);
}

void manual_align_y(manual_layout& l) {
    manual_row* r = l.row_at(l.current_page);
    if (!r) return;
    const double s = cell_value((*r)[col_scale]);
    const double w = cell_value((*r)[col_width]) * s, h = cell_value((*r)[col_height]) * s;
    const double tm = l.top_m.number(manual_unit),
                 edge = l.sh_ht.number(manual_unit) - l.bottom_m.number(manual_unit);
    // The same corner, measured down from the sheet's top. An unturned page stands above it: with
    // a top margin of 10 and a height of 150, y is 160. At "90" and "180" the page hangs below it,
    // so the top margin itself is y.
    const std::string& a = (*r)[col_r];
    double y = 0;
    if (a.empty())
        y = l.bottom_margin ? edge : tm + h;
    else if (a == "90")
        y = l.bottom_margin ? edge - w : tm;
    else if (a == "180")
        y = l.bottom_margin ? edge - h : tm;
    else if (a == "270")
        y = l.bottom_margin ? edge : tm + w;
    else
        return;
    (*r)[col_y] = cell_fixed(y);
}

void manual_sort_click(manual_layout& l) {
    // Leaves before the label changes, so the order shown does not advance without a sort.
    if (l.rows.size() < 2) return;
    if (base::same_text(l.sort_order, "Page Wise"))
        l.sort_order = "Height Wise";
    else if (base::same_text(l.sort_order, "Height Wise"))
        l.sort_order = "Width Wise";
    else
        l.sort_order = "Page Wise";
    const int column = base::same_text(l.sort_order, "Height Wise")  ? col_height
                       : base::same_text(l.sort_order, "Width Wise") ? col_width
                                                                     : col_page;
    // Whole rows move, so no cell text (whatever it holds) is split or lost.
    std::stable_sort(l.rows.begin(), l.rows.end(), [column](const manual_row& a, const manual_row& b) {
        // Compared as numbers, so 100 comes before 20. Equal rows keep their order, as the sort is
        // stable and the comparison strict.
        return cell_value(a[static_cast<std::size_t>(column)]) >
               cell_value(b[static_cast<std::size_t>(column)]);
    });
}

void manual_option_changed(manual_layout& l, manual_option o) {
    auto directions_off = [&] { l.rside = l.lside = l.above = l.below = false; };
    switch (o) {
        case manual_option::rside:
        case manual_option::lside:
        case manual_option::above:
        case manual_option::below: {
            bool* box = o == manual_option::rside   ? &l.rside
                        : o == manual_option::lside ? &l.lside
                        : o == manual_option::above ? &l.above
                                                    : &l.below;
            // Only ticking a box clears the others; unticking one returns here. The pointer lets
            // all four go off before the chosen one is set again.
            if (!*box) return;
            directions_off();
            *box = true;
            l.auto_fill_pages = l.auto_fill_sheet = false;
            return;
        }
        case manual_option::auto_fill_sheet:
        case manual_option::auto_fill_pages: {
            const bool sheet = o == manual_option::auto_fill_sheet;
            if (!(sheet ? l.auto_fill_sheet : l.auto_fill_pages)) return;
            (sheet ? l.auto_fill_pages : l.auto_fill_sheet) = false;
            directions_off();
            l.arbitrary = false;
            // Filling works with a centred page. The box is set before the nested call because
            // that case centres only when it finds it ticked; a box already on is not centred
            // again.
            if (!l.centre_page) {
                l.centre_page = true;
                manual_option_changed(l, manual_option::centre_page);
            }
            return;
        }
        case manual_option::arbitrary:
            if (!l.arbitrary) return;
            l.auto_fill_pages = l.auto_fill_sheet = false;
            directions_off();
            return;
        // Unlike the other boxes, this one acts on ticking and unticking alike: both clear the
        // fills, directions and gaps, and the three enabled flags follow the new state.
        case manual_option::free_rotate:
            l.auto_fill_sheet = l.auto_fill_pages = l.auto_fill = false;
            directions_off();
            l.g_x.clear();
            l.g_y.clear();
            l.placing_enabled = !l.free_rotate;
            l.arbitrary_enabled = l.free_rotate;
            l.centre_enabled = !l.free_rotate;
            return;
        case manual_option::centre_page:
            if (l.centre_page) manual_centre(l);
            return;
    }
}

double manual_zoom(const geometry::held_length& sh_wd, const geometry::held_length& sh_ht, double previous) {
    const double sw = sh_wd.number(manual_unit), sh = sh_ht.number(manual_unit);
    // A size that is no positive length keeps the zoom the preview had.
    if (!(sw > 0) || !(sh > 0) || !std::isfinite(sw) || !std::isfinite(sh)) return previous;
    // The sheet fills a width of 320 unless that makes it taller than 475. At 100 by 200, 3.2
    // would give a height of 640, so the zoom falls to 475 / 200 = 2.375.
    double zoom = 320 / sw;
    if (sh * zoom > 475) zoom = 475 / sh;
    return zoom;
}

manual_canvas_size manual_canvas(const geometry::held_length& sh_wd, const geometry::held_length& sh_ht,
                                 double zoom) {
    const double w = std::trunc(sh_wd.number(manual_unit) * zoom),
                 h = std::trunc(sh_ht.number(manual_unit) * zoom);
    // Clamped as a double first, since converting a number beyond the range of int is undefined. A
    // sheet of 100 by 200 at zoom 2.375 gives 237 by 475.
    auto clamp = [](double v) { return static_cast<int>(std::clamp(v, 0.0, 100000.0)); };
    return {clamp(w), clamp(h)};
}

manual_preview_box manual_box(const manual_row& row, const manual_layout& l, double zoom) {
    // `drawn` starts false, so each early return below leaves the row out of the preview.
    manual_preview_box b;
    if (base::same_text(row[col_r], "X") || !base::same_text(row[col_sheet], l.sheet_no)) return b;
    if (row[col_x].empty() || row[col_y].empty()) return b;
    const double s = cell_value(row[col_scale]);
    const double w = cell_value(row[col_width]) * s * zoom, h = cell_value(row[col_height]) * s * zoom;
    // A box of no size has no diagonal to place it by.
    if (!(w > 0) || !(h > 0)) return b;
    const double r_deg = cell_value(row[col_r]);
    // The centre lies half a diagonal from the anchor corner, at angle `a` from the upright plus
    // the page's turn. A box of 60 by 80 gives r = 50 and a = 36.87 degrees: unturned, the centre
    // is 30 right and 40 above the corner; at 90 it is 40 right and 30 below.
    const double r = std::sqrt((w / 2) * (w / 2) + (h / 2) * (h / 2));
    const double a = std::atan((w / 2) / (h / 2)) * 57.2958;
    const double dx = r * std::sin(geometry::radians(r_deg + a));
    const double dy = r * std::cos(geometry::radians(r_deg + a));
    const double x = cell_value(row[col_x]), y = cell_value(row[col_y]);
    const double sw = l.sh_wd.number(manual_unit);
    // The same mirroring as in move_to_pointer, so a page placed on the back view is drawn where
    // the pointer was. The centre offset and the turn change sign with it; y does not.
    const double anchor_x = l.back_side ? (sw - x) * zoom : x * zoom;
    b.drawn = true;
    b.width = w;
    b.height = h;
    b.centre_x = static_cast<int>(std::trunc(l.back_side ? anchor_x - dx : anchor_x + dx));
    b.centre_y = static_cast<int>(std::trunc(y * zoom - dy));
    b.turn = l.back_side ? -r_deg : r_deg;
    // The label sits 5 pixels from the corner, halfway between the page's two sides on the front
    // view, and goes round with the page.
    const double lb = r_deg + 45;
    b.label_x = anchor_x + 5 * std::sin(geometry::radians(lb));
    b.label_y = y * zoom - 5 * std::cos(geometry::radians(lb));
    b.label = row[col_r].empty() ? row[col_page] : row[col_page] + " - " + row[col_r];
    return b;
}

}  // namespace orvane
