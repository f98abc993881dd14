#include "tools/imposition/manual/manual_placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/text_compare.h"
#include "geometry/fitting.h"

namespace orvane {

namespace {

// The four R texts the placements know, by index; -1 for any other text.
int quarter_index(std::string_view r) {
    if (r.empty()) return 0;
    if (r == "90") return 1;
    if (r == "180") return 2;
    if (r == "270") return 3;
    return -1;
}

bool is_oversize(const manual_row& r) { return base::same_text(r[col_r], "X"); }

bool on_current_sheet(const manual_row& r, const manual_layout& l) {
    return base::same_text(r[col_sheet], l.sheet_no);
}

// One coordinate of a direction table: the previous page's cell copied, or
// its number plus multiples of the two pages' scaled widths and heights.
struct coord {
    bool copy;
    signed char wp, hp, wc, hc;
};
constexpr coord copy_cell{true, 0, 0, 0, 0};
constexpr coord c(int wp, int hp, int wc, int hc) {
    return {false, static_cast<signed char>(wp), static_cast<signed char>(hp), static_cast<signed char>(wc),
            static_cast<signed char>(hc)};
}
struct cell_pair {
    coord x, y;
};
// [R of the previous page][R of the clicked page]
using direction_table = std::array<std::array<cell_pair, 4>, 4>;

// Beside on the right: left edge on the previous page's right edge, bottoms level.
constexpr direction_table right_table = {{
    {{{c(1, 0, 0, 0), copy_cell},
      {c(1, 0, 0, 0), c(0, 0, -1, 0)},
      {c(1, 0, 1, 0), c(0, 0, 0, -1)},
      {c(1, 0, 0, 1), copy_cell}}},
    {{{c(0, 1, 0, 0), c(1, 0, 0, 0)},
      {c(0, 1, 0, 0), copy_cell},
      {c(0, 1, 1, 0), c(1, 0, 0, -1)},
      {c(0, 1, 0, 1), c(1, 0, 0, 0)}}},
    {{{copy_cell, c(0, 1, 0, 0)},
      {copy_cell, c(0, 1, -1, 0)},
      {c(0, 0, 1, 0), c(0, 1, 0, -1)},
      {c(0, 0, 0, 1), c(0, 1, 0, 0)}}},
    {{{copy_cell, copy_cell},
      {copy_cell, c(0, 0, -1, 0)},
      {c(0, 0, 1, 0), c(0, 0, 0, -1)},
      {c(0, 0, 0, 1), copy_cell}}},
}};
// Beside on the left: right edge on the previous page's left edge, bottoms level.
constexpr direction_table left_table = {{
    {{{c(0, 0, -1, 0), copy_cell},
      {c(0, 0, 0, -1), c(0, 0, -1, 0)},
      {copy_cell, c(0, 0, 0, -1)},
      {copy_cell, copy_cell}}},
    {{{c(0, 0, -1, 0), c(1, 0, 0, 0)},
      {c(0, 0, 0, -1), copy_cell},
      {copy_cell, c(1, 0, 0, -1)},
      {copy_cell, c(1, 0, 0, 0)}}},
    {{{c(-1, 0, -1, 0), c(0, 1, 0, 0)},
      {c(-1, 0, 0, -1), c(0, 1, -1, 0)},
      {c(-1, 0, 0, 0), copy_cell},
      {c(-1, 0, 0, 0), c(0, 1, 0, 0)}}},
    {{{c(0, -1, -1, 0), copy_cell},
      {c(0, -1, 0, -1), c(0, 0, -1, 0)},
      {c(0, -1, 0, 0), c(0, 0, 0, -1)},
      {c(0, -1, 0, 0), copy_cell}}},
}};
// Above: left edges level, bottom on the previous page's top edge.
constexpr direction_table above_table = {{
    {{{copy_cell, c(0, -1, 0, 0)},
      {copy_cell, c(0, -1, -1, 0)},
      {c(0, 0, 1, 0), c(0, -1, 0, -1)},
      {c(0, 0, 0, 1), c(0, -1, 0, 0)}}},
    {{{copy_cell, copy_cell},
      {copy_cell, c(0, 0, -1, 0)},
      {c(0, 0, 1, 0), c(0, 0, 0, -1)},
      {c(0, 0, 0, 1), copy_cell}}},
    {{{c(-1, 0, 0, 0), copy_cell},
      {c(-1, 0, 0, 0), c(0, 0, -1, 0)},
      {c(-1, 0, 1, 0), c(0, 0, 0, -1)},
      {c(-1, 0, 0, 1), copy_cell}}},
    {{{c(0, -1, 0, 0), c(-1, 0, 0, 0)},
      {c(0, -1, 0, 0), c(-1, 0, -1, 0)},
      {c(0, -1, 1, 0), c(-1, 0, 0, -1)},
      {c(0, -1, 0, 1), c(-1, 0, 0, 0)}}},
}};
// Below: left edges level, top on the previous page's bottom edge.
constexpr direction_table below_table = {{
    {{{copy_cell, c(0, 0, 0, 1)},
      {copy_cell, copy_cell},
      {c(0, 0, 1, 0), copy_cell},
      {c(0, 0, 0, 1), c(0, 0, 1, 0)}}},
    {{{copy_cell, c(1, 0, 0, 1)},
      {copy_cell, c(1, 0, 0, 0)},
      {c(0, 0, 1, 0), c(1, 0, 0, 0)},
      {c(0, 0, 0, 1), c(1, 0, 1, 0)}}},
    {{{c(-1, 0, 0, 0), c(0, 1, 0, 1)},
      {c(-1, 0, 0, 0), c(0, 1, 0, 0)},
      {c(-1, 0, 1, 0), c(0, 1, 0, 0)},
      {c(-1, 0, 0, 1), c(0, 1, 1, 0)}}},
    {{{c(0, -1, 0, 0), c(0, 0, 0, 1)},
      {c(0, -1, 0, 0), copy_cell},
      {c(0, -1, 1, 0), copy_cell},
      {c(0, -1, 0, 1), c(0, 0, 1, 0)}}},
}};

const direction_table& table_of(manual_direction d) {
    switch (d) {
        case manual_direction::right: return right_table;
        case manual_direction::left: return left_table;
        case manual_direction::above: return above_table;
        case manual_direction::below: return below_table;
    }
    return right_table;
}

struct page_terms {
    double w, h, x, y;
};
page_terms terms(const manual_row& r) {
    const double s = cell_value(r[col_scale]);
    return {cell_value(r[col_width]) * s, cell_value(r[col_height]) * s, cell_value(r[col_x]),
            cell_value(r[col_y])};
}

std::string coordinate(const coord& k, double base, const std::string& copied, const page_terms& p,
                       const page_terms& cur) {
    if (k.copy) return copied;
    return cell_fixed(base + k.wp * p.w + k.hp * p.h + k.wc * cur.w + k.hc * cur.h);
}

// The near edge of the next page and whether the next page crosses the
// usable edge of the sheet on the run's side (Auto Fill along a direction).
bool next_page_stops(const manual_layout& l, const manual_row& prev, const manual_row& next,
                     manual_direction d) {
    manual_extent e;
    if (!manual_footprint(prev, e)) return false;
    const int qc = quarter_index(next[col_r]);
    if (qc < 0) return false;
    const double sc = cell_value(next[col_scale]);
    const bool upright = qc == 0 || qc == 2;
    const double across = (upright ? cell_value(next[col_width]) : cell_value(next[col_height])) * sc;
    const double along = (upright ? cell_value(next[col_height]) : cell_value(next[col_width])) * sc;
    const double gx = l.g_x.number(manual_unit), gy = l.g_y.number(manual_unit);
    using geometry::fits_within;
    const double slack = geometry::fit_slack_in(geometry::unit::mm);
    switch (d) {
        case manual_direction::right:
            return !fits_within(e.right + gx + across,
                                l.sh_wd.number(manual_unit) - l.right_m.number(manual_unit), slack);
        case manual_direction::left:
            return !fits_within(l.left_m.number(manual_unit), e.left - gx - across, slack);
        case manual_direction::above:
            return !fits_within(l.top_m.number(manual_unit), e.top - gy - along, slack);
        case manual_direction::below:
            return !fits_within(e.bottom + gy + along,
                                l.sh_ht.number(manual_unit) - l.bottom_m.number(manual_unit), slack);
    }
    return false;
}

bool& direction_box(manual_layout& l, manual_direction d) {
    switch (d) {
        case manual_direction::right: return l.rside;
        case manual_direction::left: return l.lside;
        case manual_direction::above: return l.above;
        case manual_direction::below: return l.below;
    }
    return l.rside;
}

// One placement pass: the guard, the sheet, the position, the gutter.
void place_beside(manual_layout& l, int p_row, int c_row, manual_direction d) {
    manual_row* cur = l.row_at(c_row);
    const manual_row* prev = l.row_at(p_row);
    // A previous row that names no row places nothing: X and Y stay.
    if (!cur || !prev) return;
    const manual_row p = *prev;  // P and C may be the same row
    if (!is_oversize(*cur) && (*cur)[col_sheet].empty()) {
        (*cur)[col_sheet] = l.sheet_no;
        const int qp = quarter_index(p[col_r]), qc = quarter_index((*cur)[col_r]);
        if (qp >= 0 && qc >= 0) {
            const cell_pair& k = table_of(d)[static_cast<std::size_t>(qp)][static_cast<std::size_t>(qc)];
            const page_terms pt = terms(p), ct = terms(*cur);
            (*cur)[col_x] = coordinate(k.x, pt.x, p[col_x], pt, ct);
            (*cur)[col_y] = coordinate(k.y, pt.y, p[col_y], pt, ct);
        }
    }
    const double gx = l.g_x.number(manual_unit), gy = l.g_y.number(manual_unit);
    switch (d) {
        case manual_direction::right: (*cur)[col_x] = cell_fixed(gx + cell_value((*cur)[col_x])); break;
        case manual_direction::left: (*cur)[col_x] = cell_fixed(cell_value((*cur)[col_x]) - gx); break;
        case manual_direction::above: (*cur)[col_y] = cell_fixed(cell_value((*cur)[col_y]) - gy); break;
        case manual_direction::below: (*cur)[col_y] = cell_fixed(gy + cell_value((*cur)[col_y])); break;
    }
}

}  // namespace

bool manual_footprint(const manual_row& row, manual_extent& out) {
    const int q = quarter_index(row[col_r]);
    if (q < 0) return false;
    const page_terms t = terms(row);
    switch (q) {
        case 0: out = {t.x, t.x + t.w, t.y - t.h, t.y}; break;
        case 1: out = {t.x, t.x + t.h, t.y, t.y + t.w}; break;
        case 2: out = {t.x - t.w, t.x, t.y, t.y + t.h}; break;
        default: out = {t.x - t.h, t.x, t.y - t.w, t.y}; break;
    }
    return true;
}

void manual_direction_placement(manual_layout& l, int row, manual_direction d) {
    if (!l.row_at(row)) return;
    l.prev_page = l.current_page;
    l.current_page = row;
    int p = l.prev_page, cur = row;
    for (;;) {
        place_beside(l, p, cur, d);
        if (!l.auto_fill) break;
        p = cur;
        cur = cur + 1;
        if (cur > static_cast<int>(l.rows.size()) - 1) break;
        if (next_page_stops(l, l.rows[static_cast<std::size_t>(p)], l.rows[static_cast<std::size_t>(cur)], d))
            break;
    }
    if (l.auto_fill) {
        l.auto_fill = false;
        direction_box(l, d) = false;
    }
}

void manual_random_placement(manual_layout& l, int row, base::random_source& random) {
    if (row < 0) return;
    // A margin past the middle of the sheet reverses the range: the draw
    // then takes the two bounds the other way round.
    auto draw = [&](double a, double b) {
        const auto lo = static_cast<std::int64_t>(std::trunc(a)),
                   hi = static_cast<std::int64_t>(std::trunc(b));
        return random.in_range(std::min(lo, hi), std::max(lo, hi));
    };
    for (std::size_t i = static_cast<std::size_t>(row); i < l.rows.size(); ++i) {
        manual_row& r = l.rows[i];
        if (is_oversize(r)) continue;
        r[col_sheet] = l.sheet_no;
        const double left = l.left_m.number(manual_unit), bottom = l.bottom_m.number(manual_unit);
        r[col_r] = std::to_string(random.in_range(0, 360));
        r[col_x] = std::to_string(draw(left, l.sh_wd.number(manual_unit) - left));
        r[col_y] = std::to_string(draw(bottom, l.sh_ht.number(manual_unit) - bottom));
    }
    l.arbitrary = false;
}

bool manual_auto_fill(manual_layout& l, int row, double s, base::user_port& user) {
    const auto first = std::find_if(l.rows.begin(), l.rows.end(),
                                    [&](const manual_row& r) { return on_current_sheet(r, l); });
    if (first != l.rows.end()) {
        if (!user.question("This sheet has contents. Clear its contents ?")) return true;
        for (manual_row& r : l.rows)
            if (on_current_sheet(r, l)) r[col_sheet].clear();
    }
    // The cut marks stand their offset and 1 mm beyond each page's box:
    // the rows keep that room inside the print area on every side, so no
    // mark of an outer page prints past it.
    const double reach = l.cut_mark ? l.bleed_offset.number(manual_unit) + 1 : 0;
    const double margin = l.left_m.number(manual_unit);
    const double left = margin + reach;
    // The rows keep to the print area from the typed margins and to the
    // sheet: a margin wider than the sheet leaves beside the print area
    // (its opposite margin then below 0) never sets a page off the sheet.
    const double right_edge =
        std::min(l.prt_wd.number(manual_unit) + margin, l.sh_wd.number(manual_unit)) - reach;
    const double start_y =
        std::min(l.sh_ht.number(manual_unit) - l.bottom_m.number(manual_unit), l.sh_ht.number(manual_unit)) -
        reach;
    const double top_edge = std::max(l.top_m.number(manual_unit), 0.0) + reach;
    double x = left, y = start_y, row_height = 0;
    const double slack = geometry::fit_slack_in(geometry::unit::mm);
    const int step = l.duplex ? 2 : 1;
    for (int i = row; i >= 0 && i < static_cast<int>(l.rows.size()); i += step) {
        manual_row& r = l.rows[static_cast<std::size_t>(i)];
        if (is_oversize(r)) continue;
        const bool upright = r[col_r].empty() || r[col_r] == "180";
        const double w = (upright ? cell_value(r[col_width]) : cell_value(r[col_height])) * s;
        const double h = (upright ? cell_value(r[col_height]) : cell_value(r[col_width])) * s;
        // A page that would not lie on an empty sheet beside the margins is
        // left off it.
        if (!(margin >= -slack) || !geometry::fits_within(left + w, right_edge, slack) ||
            !geometry::fits_within(top_edge, start_y - h, slack))
            continue;
        // Lengths fit to a hundredth of a point: a row of pages exactly as
        // wide as the print area stays one row.
        if (!geometry::fits_within(x + w, right_edge, slack)) {
            x = left;
            y = y - l.g_y.number(manual_unit) - row_height;
            row_height = 0;
        }
        if (!geometry::fits_within(top_edge, y - h, slack)) {
            if (l.centre_page) manual_centre(l);
            if (l.auto_fill_sheet) {
                row = -1;
                break;
            }
            x = left;
            y = start_y;
            row_height = 0;
            const double sheet = cell_value(l.sheet_no);
            if (sheet == l.sheet_count) ++l.sheet_count;
            l.sheet_no = cell_plain(sheet + 1);
        }
        r[col_sheet] = l.sheet_no;
        switch (quarter_index(r[col_r])) {
            case 0:
                r[col_x] = cell_plain(x);
                r[col_y] = cell_plain(y);
                break;
            case 1:
                r[col_x] = cell_plain(x);
                r[col_y] = cell_plain(y - h);
                break;
            case 2:
                r[col_x] = cell_plain(x + w);
                r[col_y] = cell_plain(y - h);
                break;
            case 3:
                r[col_x] = cell_plain(x + w);
                r[col_y] = cell_plain(y);
                break;
            default: break;
        }
        x = l.g_x.number(manual_unit) + x + w;
        row_height = std::max(row_height, h);
    }
    // The loop ran past the last row (not stopped by a full sheet).
    if (row >= 0 && l.centre_page) manual_centre(l);
    l.auto_fill_pages = false;
    l.auto_fill_sheet = false;
    return false;
}

void manual_size_questions(manual_layout& l, int row, base::user_port& user) {
    manual_row* r = l.row_at(row);
    if (!r) return;
    if (!user.question("Include oversize page ?")) return;
    l.current_page = row;
    if (!user.question("Fit to page ?")) {
        (*r)[col_r].clear();
        (*r)[col_scale] = "1";
        return;
    }
    const double w = cell_value((*r)[col_width]), h = cell_value((*r)[col_height]);
    const double pw = l.prt_wd.number(manual_unit), ph = l.prt_ht.number(manual_unit);
    const bool rotate = user.question("Auto Rotate ?");
    // A page without a size has no fit: R and Scale stay.
    if (!(w > 0) || !(h > 0)) return;
    const double s1 = std::min(pw / w, ph / h);
    (*r)[col_r].clear();
    (*r)[col_scale] = cell_plain(s1);
    if (rotate) {
        const double s2 = std::min(ph / w, pw / h);
        if (s2 > s1) {
            (*r)[col_scale] = cell_plain(s2);
            (*r)[col_r] = "90";
        }
    }
}

void manual_quarter_turn(manual_row& r) {
    switch (quarter_index(r[col_r])) {
        case 0: r[col_r] = "90"; break;
        case 1: r[col_r] = "180"; break;
        case 2: r[col_r] = "270"; break;
        case 3: r[col_r].clear(); break;
        default: break;
    }
}

void manual_centre(manual_layout& l) {
    const double sw = l.sh_wd.number(manual_unit), sh = l.sh_ht.number(manual_unit);
    // The pages are centred in the print area as far as it lies on the
    // sheet: a typed margin that pushes the print area past an edge leaves
    // the opposite margin below 0, and centring there would set the pages
    // off the sheet.
    const double lm = std::max(l.left_m.number(manual_unit), 0.0),
                 rm = std::max(l.right_m.number(manual_unit), 0.0);
    const double tm = std::max(l.top_m.number(manual_unit), 0.0),
                 bm = std::max(l.bottom_m.number(manual_unit), 0.0);
    double left = sw, right = sw, top = sh, bottom = sh;
    bool any = false;
    for (const manual_row& r : l.rows) {
        manual_extent e;
        // A row that is no quarter turn has no footprint: it is moved, not measured.
        if (!on_current_sheet(r, l) || !manual_footprint(r, e)) continue;
        any = true;
        left = std::min(left, e.left - lm);
        right = std::min(right, sw - e.right - rm);
        top = std::min(top, e.top - tm);
        bottom = std::min(bottom, sh - e.bottom - bm);
    }
    const double dx = any ? (right - left) / 2 : 0, dy = any ? (top - bottom) / 2 : 0;
    for (manual_row& r : l.rows) {
        if (!on_current_sheet(r, l)) continue;
        r[col_x] = cell_plain(cell_value(r[col_x]) + dx);
        r[col_y] = cell_plain(cell_value(r[col_y]) - dy);
    }
}

bool manual_cell_typed(const manual_layout& l, int row, int column) {
    if (!l.row_at(row) || l.arbitrary || l.auto_fill_pages || l.auto_fill_sheet || !l.free_rotate)
        return false;
    return column == col_scale || column == col_r;
}

manual_click_result manual_cell_click(manual_layout& l, int row, int column, base::user_port& user,
                                      base::random_source& random) {
    manual_click_result out;
    manual_row* r = l.row_at(row);
    if (!r) return out;
    if (column == col_sheet) {
        out.consumed = true;
        if (!base::same_text((*r)[col_sheet], l.sheet_no)) {
            if (user.question("Change sheet number ?")) (*r)[col_sheet] = l.sheet_no;
        } else if (user.question("Remove from Sheet " + l.sheet_no + " ?")) {
            (*r)[col_sheet].clear();
            (*r)[col_x].clear();
            (*r)[col_y].clear();
        }
        return out;
    }
    l.layer_enabled = true;
    l.loc_x = (*r)[col_x];
    l.loc_y = (*r)[col_y];
    const double s = cell_value((*r)[col_scale]);
    if (l.arbitrary) {
        manual_random_placement(l, row, random);
        return out;
    }
    if (l.auto_fill_pages || l.auto_fill_sheet) {
        out.consumed = manual_auto_fill(l, row, s, user);
        return out;
    }
    if (manual_cell_typed(l, row, column)) {
        out.edit_cell = true;
        l.layer_enabled = false;
        return out;
    }
    if (column == col_r) {
        if (is_oversize(*r)) {
            manual_size_questions(l, row, user);
        } else {
            manual_quarter_turn(*r);
        }
        return out;
    }
    if (l.rside)
        manual_direction_placement(l, row, manual_direction::right);
    else if (l.lside)
        manual_direction_placement(l, row, manual_direction::left);
    else if (l.above)
        manual_direction_placement(l, row, manual_direction::above);
    else if (l.below)
        manual_direction_placement(l, row, manual_direction::below);
    else {
        l.prev_page = l.current_page;
        l.current_page = row;
        if ((*r)[col_sheet].empty()) (*r)[col_sheet] = l.sheet_no;
    }
    return out;
}

}  // namespace orvane
