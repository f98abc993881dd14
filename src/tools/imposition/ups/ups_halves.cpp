#include "tools/imposition/ups/ups_halves.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "base/limits.h"
#include "geometry/field_text.h"
#include "geometry/fitting.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "pdf/page/page_writer.h"
#include "sheet_marks/cell_marks.h"
#include "sheet_marks/sheet_marks.h"
#include "sheet_marks/sheet_text.h"

namespace orvane {

namespace {

constexpr auto even = ups_even;

}  // namespace

std::string ups_odd_halves_refusal(const geometry::held_count& typed, halves_axis axis, std::int64_t most) {
    const bool turn = axis == halves_axis::side_by_side;
    const char* what = turn ? "columns" : "rows";
    return geometry::field_and_typed(turn ? "Columns" : "Rows", typed.text()) +
           " is odd: " + (turn ? "Work & Turn" : "Work & Tumble") + " places the backs in as many " + what +
           " as the fronts; " + (most >= 2 ? "at most " + std::to_string(most) + " fit." : "2 do not fit.");
}

halves_result ups_halves_layout(const ups_settings& s, const geometry::rect& first, geometry::unit u,
                                halves_axis axis) {
    halves_result r;
    halves_layout& l = r.layout;
    l.pg_width = first.width();
    l.pg_height = first.height();
    // The page's sides as the count has always read them (a box made from a
    // two-decimal length is that length), in points.
    double page_w = geometry::to_points(geometry::page_side(first.width(), u), u),
           page_h = geometry::to_points(geometry::page_side(first.height(), u), u);
    l.sheet_wd = s.sh_wd.points(u);
    l.sheet_ht = s.sh_ht.points(u);
    const double print_wd = s.prt_wd.points(u), print_ht = s.prt_ht.points(u);
    l.gutter_wd = s.xg.points(u);
    l.gutter_ht = s.yg.points(u);
    l.bleed = s.bleed.points(u);
    l.bleed_length = s.bleed_length.points(u);
    l.bleed_offset = s.bleed_offset.points(u);
    const auto room = ups_mark_room_of(s, u);
    const double mark_allow = room.mark, side_allow = room.side, top_allow = room.top;
    const std::int64_t typed_cols = ups_typed_count(s.columns), typed_rows = ups_typed_count(s.rows);
    const bool turn = axis == halves_axis::side_by_side;
    // The margin across the halves: the left one for a side turn, the top
    // one for a tumble. Its mirror stands at the opposite edge.
    const geometry::held_length& halves_margin = turn ? s.left_margin : s.top_margin;
    // A blank centre margin leaves the halves as close as their marks'
    // room allows; a typed one is the least gap between them.
    const double centre_least = s.c_margin.empty() ? 0 : s.c_margin.points(u);
    // Across the halves the block is symmetric: the room at both outer
    // edges is the larger of the two.
    const double halves_room = turn ? side_allow : std::max(mark_allow, top_allow);
    // A typed margin is the distance from its own edge, the back's from the
    // opposite one: one that sets the copies or their marks in the press's
    // unprintable edge, on either side, is refused with the least that
    // keeps them in (not as leaving no room).
    ups_mark_room edge_room = room;
    if (!turn) edge_room.top = halves_room;
    if (auto m = ups_margin_refusal(s, u, edge_room, l.sheet_wd, l.sheet_ht, print_wd, print_ht);
        !m.empty()) {
        r.message = std::move(m);
        return r;
    }

    // The halves put the centre margin in place of one gutter across them.
    auto fitting_cols = [&](double cell, double gutter) {
        const double reserved = 2 * side_allow + (turn ? centre_least - gutter : 0);
        return ups_fit_count(print_wd, cell, gutter, reserved);
    };
    auto fitting_rows = [&](double cell, double gutter) {
        const double reserved = turn ? mark_allow + top_allow : 2 * halves_room + centre_least - gutter;
        return ups_fit_count(print_ht, cell, gutter, reserved);
    };
    auto columns_of = [&](double cell, double gutter) {
        return typed_cols != 0 ? typed_cols : fitting_cols(cell, gutter);
    };
    auto rows_of = [&](double cell, double gutter) {
        return typed_rows != 0 ? typed_rows : fitting_rows(cell, gutter);
    };
    // Beside a typed margin across the halves the fronts start at the margin
    // and the backs end at its mirror: the pairs that fit between them, with
    // the centre margin, and only when the mirror's marks stay inside the
    // print area.
    const auto mirrored = [&](std::int64_t n, double sheet, double cell, double gutter) {
        if (halves_margin.empty()) return n;
        const double m = halves_margin.points(u);
        std::int64_t k = even(n);
        while (k > 0 && !geometry::fits_within(
                            2 * m + double(k) * cell + double(k - 2) * gutter + centre_least, sheet))
            k -= 2;
        return k;
    };
    // The other axis keeps a typed margin's edge as step and repeat does.
    const double print_right = (l.sheet_wd + print_wd) / 2 - side_allow,
                 print_foot = (l.sheet_ht + print_ht) / 2 - mark_allow;
    const auto placed_cols = [&](std::int64_t cols, double cell, double gutter) {
        if (turn) return mirrored(cols, l.sheet_wd, cell, gutter);
        if (s.left_margin.empty()) return cols;
        return std::min(cols, geometry::fitting_beside(print_right, s.left_margin.points(u), cell, gutter));
    };
    const auto placed_rows = [&](std::int64_t rows, double cell, double gutter) {
        if (!turn) return mirrored(rows, l.sheet_ht, cell, gutter);
        if (s.top_margin.empty()) return rows;
        return std::min(rows, geometry::fitting_beside(print_foot, s.top_margin.points(u), cell, gutter));
    };
    // Typed counts are laid out as typed or not at all, as the halves hold
    // them (an even count across the halves). The margin across the halves
    // is checked against its mirror above, not against the print area's
    // far edge.
    ups_settings counted = s;
    (turn ? counted.left_margin : counted.top_margin).clear();
    ups_count_room count_room{l.sheet_wd, l.sheet_ht, print_wd, print_ht, room};
    if (turn)
        count_room.centre_across = centre_least;
    else
        count_room.centre_up = centre_least;
    const auto typed_refusal = [&](double w, double h, double gx, double gy) {
        const std::int64_t cols = turn ? even(typed_cols) : typed_cols;
        const std::int64_t rows = turn ? typed_rows : even(typed_rows);
        std::string t = ups_typed_refusal(counted, u, count_room, cols, rows, w, h, gx, gy);
        const std::int64_t n = turn ? cols : rows;
        if (t.empty() && !halves_margin.empty() && n > 0) {
            const double cell = turn ? w : h, gutter = turn ? gx : gy;
            // Shown in the preferred unit.
            const auto shown = [u](double v) { return geometry::from_points(v, u); };
            t = sheets::typed_extent_refusal(
                turn ? sheets::count_axis::columns : sheets::count_axis::rows, n, shown(cell),
                shown(double(n) * cell + double(n - 2) * gutter + centre_least), 0,
                shown((turn ? l.sheet_wd : l.sheet_ht) - 2 * halves_margin.points(u)), u,
                "between the margins");
        }
        return t;
    };
    // Each back stands at its front's mirror across the halves: an odd count
    // typed across them would leave a column (or row) that backs itself.
    // It is refused with the most the halves hold, upright or turned.
    const std::int64_t typed_across = turn ? typed_cols : typed_rows;
    if (typed_across % 2 != 0) {
        std::int64_t most = turn ? placed_cols(even(fitting_cols(page_w, l.gutter_wd)), page_w, l.gutter_wd)
                                 : placed_rows(even(fitting_rows(page_h, l.gutter_ht)), page_h, l.gutter_ht);
        if (turn)
            most = std::max(most, placed_cols(even(fitting_cols(page_h, l.gutter_ht)), page_h, l.gutter_ht));
        r.message = ups_odd_halves_refusal(turn ? s.columns : s.rows, axis, most);
        return r;
    }
    std::int64_t print_cols = columns_of(page_w, l.gutter_wd), print_rows = rows_of(page_h, l.gutter_ht);
    if (turn)
        print_cols = even(print_cols);
    else
        print_rows = even(print_rows);
    l.ocol = placed_cols(print_cols, page_w, l.gutter_wd);
    l.orow = placed_rows(print_rows, page_h, l.gutter_ht);
    std::string refusal = typed_refusal(page_w, page_h, l.gutter_wd, l.gutter_ht);
    if (!refusal.empty()) l.ocol = 0;
    if (turn) {
        // The turned cells are laid out too, and taken only where strictly
        // more of them lie on the sheet.
        const std::int64_t print_acol = even(columns_of(page_h, l.gutter_ht)),
                           print_arow = rows_of(page_w, l.gutter_wd);
        std::int64_t aocol = placed_cols(print_acol, page_h, l.gutter_ht);
        const std::int64_t aorow = placed_rows(print_arow, page_w, l.gutter_wd);
        if (!typed_refusal(page_h, page_w, l.gutter_ht, l.gutter_wd).empty()) aocol = 0;
        if (geometry::placed_cells(l.ocol, l.orow) < geometry::placed_cells(aocol, aorow)) {
            refusal.clear();
            std::swap(page_w, page_h);
            std::swap(l.gutter_wd, l.gutter_ht);
            l.turned = true;
            l.ocol = aocol;
            l.orow = aorow;
            print_cols = print_acol;
            print_rows = print_arow;
            r.untick_mixed_and_back_side = true;
        }
    }
    l.cell_w = page_w;
    l.cell_h = page_h;
    if (!refusal.empty()) {
        r.message = refusal;
        return r;
    }
    if (l.ocol <= 0 || l.orow <= 0) {
        if (print_cols > 0 && l.ocol <= 0)
            r.message = sheets::margin_refusal({sheets::left_margin_field, s.left_margin.as_typed()});
        else if (print_cols > 0 && print_rows > 0)
            r.message = sheets::margin_refusal({sheets::top_margin_field, s.top_margin.as_typed()});
        return r;
    }

    ups_axis across{l.sheet_wd, print_wd, l.cell_w, l.gutter_wd, side_allow, side_allow};
    ups_axis up{l.sheet_ht,
                print_ht,
                l.cell_h,
                l.gutter_ht,
                turn ? mark_allow : halves_room,
                turn ? top_allow : halves_room};
    across.margin = ups_typed_points(s.left_margin, u);
    up.margin = ups_typed_points(s.top_margin, u);
    up.margin_from_high = true;
    (turn ? across : up).halves = true;
    (turn ? across : up).c_margin = ups_typed_points(s.c_margin, u);
    const auto spacing = ups_spacing_of(s);
    const ups_axis_place x = ups_place_axis(across, l.ocol, spacing);
    const ups_axis_place y = ups_place_axis(up, l.orow, spacing);
    l.left_off = x.offset;
    l.gutter_wd = x.gutter;
    l.bottom_off = y.offset;
    l.gutter_ht = y.gutter;
    l.centre_gap = turn ? x.centre : y.centre;
    return r;
}

std::int64_t ups_halves_sheet_count(std::int64_t pages, std::int64_t cells) {
    if (cells <= 0) return 0;
    // (pages / 2) / (cells / 2) rounded up is pages / cells rounded up.
    return (pages + cells - 1) / cells;
}

halves_pairs ups_halves_pairs(std::span<const std::int64_t> pages, std::int64_t first, std::int64_t cells,
                              bool fill_blanks) {
    halves_pairs p;
    const auto last = static_cast<std::int64_t>(pages.size()) - 1;
    std::int64_t cursor = first;
    for (std::int64_t k = 1; double(k) <= double(cells) / 2; ++k) {
        if (cursor < 0 || cursor > last) {
            p.fronts.push_back(0);
            p.backs.push_back(0);
            continue;
        }
        p.fronts.push_back(pages[static_cast<std::size_t>(cursor)]);
        p.backs.push_back(cursor + 1 <= last ? pages[static_cast<std::size_t>(cursor + 1)] : 0);
        if (cursor + 2 <= last)
            cursor += 2;
        else if (fill_blanks)
            cursor = -1;
        else
            cursor = first;
    }
    return p;
}

std::vector<std::int64_t> ups_back_order(std::span<const std::int64_t> backs, std::int64_t ocol,
                                         std::int64_t orow, halves_axis axis) {
    auto at = [&](std::int64_t i) -> std::int64_t {
        return i >= 0 && i < static_cast<std::int64_t>(backs.size()) ? backs[static_cast<std::size_t>(i)] : 0;
    };
    std::vector<std::int64_t> placed;
    if (axis == halves_axis::side_by_side) {
        if (ocol < 2) return {backs.begin(), backs.end()};
        const std::int64_t h = ocol / 2;
        for (std::int64_t r = 1; r <= orow; ++r) {
            for (std::int64_t c = 1, j = r * h; c <= h; ++c, --j) placed.push_back(at(j - 1));
        }
    } else {
        if (orow < 2) return {backs.begin(), backs.end()};
        for (std::int64_t q = orow / 2; q >= 1; --q) {
            for (std::int64_t c = 1; c <= ocol; ++c) placed.push_back(at((q - 1) * ocol + c - 1));
        }
    }
    // Pairs the layout has no cell for stay off the sheet.
    if (placed.size() < backs.size()) placed.resize(backs.size(), 0);
    return placed;
}

std::vector<halves_cell> ups_halves_cells(const halves_layout& l, halves_axis axis) {
    std::vector<halves_cell> cells;
    if (l.ocol <= 0 || l.orow <= 0) return cells;
    cells.reserve(static_cast<std::size_t>(l.cells()));
    const double w = l.cell_w, h = l.cell_h, gx = std::fabs(l.gutter_wd), gy = std::fabs(l.gutter_ht);
    const bool turn = axis == halves_axis::side_by_side;
    const double c = l.centre_gap;
    double y = l.bottom_off;
    for (std::int64_t row = 1; row <= l.orow; ++row) {
        double x = l.left_off;
        for (std::int64_t col = 1; col <= l.ocol; ++col) {
            const bool back = turn ? double(col) > double(l.ocol) / 2 : double(row) > double(l.orow) / 2;
            cells.push_back({{x, y, row, col}, back});
            x += w;
            x += turn && double(col) == double(l.ocol) / 2 ? c : gx;
        }
        y += h;
        y += !turn && double(row) == double(l.orow) / 2 ? c : gy;
    }
    return cells;
}

pdf::new_page ups_halves_page(const halves_layout& l, std::span<const std::int64_t> fronts,
                              std::span<const std::int64_t> backs_placed, pdf::reference page_tree,
                              pdf::reference content, std::int64_t font_object) {
    std::vector<std::int64_t> shown(fronts.begin(), fronts.end());
    shown.insert(shown.end(), backs_placed.begin(), backs_placed.end());
    pdf::new_page page;
    page.parent = page_tree.number;
    page.media = pdf::sheet_box(l.sheet_wd, l.sheet_ht);
    page.resources = pdf::page_resources(font_object, pdf::named_references("P", shown));
    page.contents = {content.number};
    return page;
}

int ups_halves_cell_degrees(const halves_layout& l, const ups_settings& s, halves_axis axis, bool back) {
    if (!back) return l.turned ? 90 : 0;
    if (axis == halves_axis::side_by_side) {
        if (!l.turned) return s.orientation ? 180 : 0;
        return s.orientation ? 90 : 270;
    }
    return s.orientation ? 0 : 180;
}

namespace {

// The turn a back is drawn with under a front drawn upright: the turn of
// the sheet maps a front's turn t to this less t.
int back_mirror(const ups_settings& s, halves_axis axis) {
    halves_layout upright;
    return ups_halves_cell_degrees(upright, s, axis, true);
}

int quarter_of(int degrees) { return ((degrees % 360) + 360) % 360; }

// A page's side as the count reads it (ups_halves_layout), so that a page
// of the first page's size fits its cell exactly.
double fit_side(double pts, geometry::unit u) { return geometry::to_points(geometry::page_side(pts, u), u); }

bool fits_cell(const halves_layout& l, double width, double height, int degrees, geometry::unit u) {
    const bool across = degrees % 180 != 0;
    const double w = fit_side(across ? height : width, u), h = fit_side(across ? width : height, u);
    return geometry::fits_within(w, l.cell_w) && geometry::fits_within(h, l.cell_h);
}

bool near_cell(const halves_layout& l, double width, double height, int degrees, geometry::unit u) {
    const bool across = degrees % 180 != 0;
    return back_stand_in(l.cell_w, l.cell_h, fit_side(across ? height : width, u),
                         fit_side(across ? width : height, u)) == back_stand::upright;
}

}  // namespace

std::optional<halves_turn> ups_halves_turn(const halves_layout& l, const ups_settings& s, halves_axis axis,
                                           bool back, double width, double height, geometry::unit u,
                                           const halves_turn& front, int stored) {
    if (back) {
        // The sheet's turn maps a front drawn at t to a back drawn at the
        // mirror's turn less t, and reverses the back's own quarter: a back
        // whose head shows a quarter clockwise of its front's through the
        // sheet is drawn a quarter anticlockwise of that. The mirror's turn
        // is a half turn or none, so a back drawn behind lies across as its
        // front does, and the boxes as shown compare.
        const int k = back_mirror(s, axis);
        const int behind = quarter_of(k - front.degrees);
        // A back of another size than its front's is clipped to the
        // front's place as laid; one of its size covers that place exactly.
        halves_turn stand{width, height, behind};
        if (front.place_w > 0 && front.place_h > 0) {
            // A front clipped to its cell's place: its back prints there.
            stand.place_w = front.place_w;
            stand.place_h = front.place_h;
        } else if (width != front.width || height != front.height) {
            const bool across = front.degrees % 180 != 0;
            stand.place_w = across ? front.height : front.width;
            stand.place_h = across ? front.width : front.height;
        }
        switch (back_stand_in(fit_side(front.width, u), fit_side(front.height, u), fit_side(width, u),
                              fit_side(height, u))) {
            case back_stand::upright: return stand;
            case back_stand::turned:
                stand.degrees = quarter_of(behind - back_head_turn(stored));
                return stand;
            case back_stand::none: break;
        }
        return std::nullopt;
    }
    const int laid = ups_halves_cell_degrees(l, s, axis, false);
    if (fits_cell(l, width, height, laid, u)) return halves_turn{width, height, laid};
    // A front that passes its cell by no more than the overhang a side is
    // of the run's one paper size (two producers' roundings of one size):
    // it joins the run, centred, and prints only in the place a page of the
    // run's size fills, never over its neighbour.
    if (near_cell(l, width, height, laid, u)) {
        halves_turn near{width, height, laid};
        near.place_w = l.turned ? l.pg_height : l.pg_width;
        near.place_h = l.turned ? l.pg_width : l.pg_height;
        return near;
    }
    // A front stands upright or a quarter clockwise.
    const int turned = laid == 90 ? 0 : 90;
    if (!fits_cell(l, width, height, turned, u)) return std::nullopt;
    return halves_turn{width, height, turned};
}

std::string ups_halves_placements(const halves_layout& l, const ups_settings& s, halves_axis axis,
                                  std::span<const std::int64_t> fronts,
                                  std::span<const std::int64_t> backs_placed,
                                  std::vector<pdf::drawn_source>* drawn, std::span<const halves_turn> turns) {
    const auto cells = ups_halves_cells(l, axis);
    // The cell as the layout's first page fills it, unrounded: a page of
    // that size lies on the cell's corner.
    const double cell_w = l.turned ? l.pg_height : l.pg_width, cell_h = l.turned ? l.pg_width : l.pg_height;
    std::size_t front_index = 0, back_index = 0;
    std::string t;
    t.reserve(cells.size() * 70);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const auto& cell = cells[k];
        auto& index = cell.back ? back_index : front_index;
        const auto& list = cell.back ? backs_placed : fronts;
        // A cell the lists do not reach stays blank.
        const std::int64_t n = index < list.size() ? list[index] : 0;
        ++index;
        t += "q ";
        if (n != 0) {
            const halves_turn stand =
                k < turns.size()
                    ? turns[k]
                    : halves_turn{l.pg_width, l.pg_height, ups_halves_cell_degrees(l, s, axis, cell.back)};
            const int degrees = stand.degrees;
            const bool across = degrees % 180 != 0;
            const double pw = stand.width, ph = stand.height;
            // Centred on its cell, the page's turned box.
            const double x = cell.at.x + (cell_w - (across ? ph : pw)) / 2,
                         y = cell.at.y + (cell_h - (across ? pw : ph)) / 2;
            const double at_x = degrees == 180 ? x + pw : degrees == 270 ? x + ph : x;
            const double at_y = degrees == 90 ? y + pw : degrees == 180 ? y + ph : y;
            // A back may pass its front's place by the overhang: it prints
            // only in that place, centred on the cell as the front is on
            // its own, never over a neighbour.
            std::optional<geometry::rect> clip;
            if (stand.place_w > 0 && stand.place_h > 0) {
                const double cx = cell.at.x + (cell_w - stand.place_w) / 2,
                             cy = cell.at.y + (cell_h - stand.place_h) / 2;
                clip = geometry::rect(cx, cy, cx + stand.place_w, cy + stand.place_h);
                t += geometry::clip_box(cx, cy, stand.place_w, stand.place_h);
            }
            if (drawn) drawn->push_back({n, pdf::turned_at(degrees, at_x, at_y), clip});
            t += geometry::move(at_x, at_y);
            if (degrees != 0) t += geometry::rotate_deg(degrees);
            t += "/P" + std::to_string(n) + " Do\r";
        }
        t += "Q\r";
    }
    return t;
}

std::string ups_halves_content(const ups_file_input& f, const halves_layout& l, halves_axis axis,
                               std::int64_t sheet_number, std::int64_t page_count,
                               std::span<const std::int64_t> fronts,
                               std::span<const std::int64_t> backs_placed,
                               std::vector<pdf::drawn_source>* drawn, std::span<const halves_turn> turns) {
    const auto& s = f.settings;
    const auto u = f.unit;
    const sheets::sheet_frame frame{u, l.sheet_wd, l.sheet_ht, l.left_off, l.bottom_off, 0};
    std::string t = sheets::job_description(frame, described_turn(s.job_desc, ups_sheet_turn(s)),
                                            s.job_desc_size, {f.file_name, sheet_number, page_count, f.date},
                                            sheets::point_form::magnitude);
    t += ups_halves_placements(l, s, axis, fronts, backs_placed, drawn, turns);
    const auto cells = ups_halves_cells(l, axis);
    std::vector<sheets::placed_cell> at;
    at.reserve(cells.size());
    for (const auto& c : cells) at.push_back(c.at);
    const sheets::cell_mark_geometry g{l.cell_w,
                                       l.cell_h,
                                       l.bleed,
                                       l.bleed_offset,
                                       l.bleed_length,
                                       l.cell_w - 2 * l.bleed,
                                       l.cell_h - 2 * l.bleed,
                                       1,
                                       1};
    t += sheets::cut_mark_pass(at, g, s.cut_marks, s.cut_mark_color, [&](const sheets::placed_cell& c) {
        return sheets::grid_outer_edges(c, l.orow, l.ocol, s.inner);
    });
    if (s.sheet_centre)
        t += sheets::sheet_centre_line(frame, axis == halves_axis::side_by_side, s.cut_mark_color);
    if (s.opa) t += ups_opa_marks(s, u);
    return t;
}

namespace {

// The warning of a sheet that holds no pair, naming the first page that
// does not fit with its back, its size, the sheet's and the print area's
// the pairs are counted on: "Warning ! Sheet size is small.", CR, "Page 3
// of 210 x 297 mm and its back do not fit side by side on the sheet of 320
// x 475 mm, print size 315 x 450 mm."
std::string halves_small_text(const ups_settings& s, std::int64_t page, const geometry::rect& box,
                              geometry::unit u, halves_axis axis) {
    const auto shown = [u](double pts) { return sheets::length_text(geometry::from_points(pts, u)); };
    const std::string unit = geometry::unit_text(u);
    return std::string(ups_sheet_small_text) + "\rPage " + std::to_string(page) + " of " +
           shown(box.width()) + " x " + shown(box.height()) + " " + unit + " and its back do not fit " +
           (axis == halves_axis::side_by_side ? "side by side" : "one above the other") +
           " on the sheet of " + shown(s.sh_wd.points(u)) + " x " + shown(s.sh_ht.points(u)) + " " + unit +
           ", print size " + shown(s.prt_wd.points(u)) + " x " + shown(s.prt_ht.points(u)) + " " + unit + ".";
}

}  // namespace

halves_plan ups_halves_plan(const ups_settings& s, std::span<const std::int64_t> pages,
                            const geometry::rect_table& boxes, geometry::unit u, halves_axis axis,
                            std::span<const int> turns) {
    halves_plan plan;
    if (pages.empty() || boxes.size() < pages.size()) {
        plan.message = ups_sheet_small_text;
        return plan;
    }
    const auto first = ups_halves_layout(s, boxes.front(), u, axis);
    const std::int64_t cells = first.layout.cells();
    if (cells <= 0 || cells / 2 <= 0) {
        plan.message =
            first.message.empty() ? halves_small_text(s, 1, boxes.front(), u, axis) : first.message;
        return plan;
    }
    if (cells > base::limits::max_user_count) {
        plan.message = geometry::count_too_large("copies per sheet");
        return plan;
    }
    plan.untick_mixed_and_back_side = first.untick_mixed_and_back_side;
    const auto count = static_cast<std::int64_t>(pages.size());
    std::vector<std::int64_t> numbers(pages.size());
    for (std::size_t k = 0; k < numbers.size(); ++k) numbers[k] = static_cast<std::int64_t>(k) + 1;
    const auto box_of = [&](std::int64_t index) -> const geometry::rect& {
        return boxes[static_cast<std::size_t>(index)];
    };
    for (std::int64_t index = 0; index < count;) {
        auto r = ups_halves_layout(s, box_of(index), u, axis);
        // The sheet's cell is the size most of the pages it would hold
        // share, of those one paper size with its first (the first page's
        // among sizes as many share), as every tool takes a cell from its
        // pages: a first page a point off its neighbours moves none of them.
        if (const std::int64_t held = r.layout.cells(); held > 1 && held <= base::limits::max_user_count) {
            geometry::rect_table run;
            for (std::int64_t k = index; k < count && k < index + held; ++k) {
                const geometry::rect& b = box_of(k);
                if (!geometry::same_paper_side(b.width(), box_of(index).width()) ||
                    !geometry::same_paper_side(b.height(), box_of(index).height()))
                    break;
                run.push_back(b);
            }
            const auto cell = index + static_cast<std::int64_t>(geometry::cell_page(run));
            if (cell != index) {
                auto of_cell = ups_halves_layout(s, box_of(cell), u, axis);
                // A cell that would not take the sheet's first page as it
                // takes its own stays the first page's.
                if (of_cell.layout.cells() == held &&
                    ups_halves_turn(of_cell.layout, s, axis, false, box_of(index).width(),
                                    box_of(index).height(), u))
                    r = std::move(of_cell);
            }
        }
        const std::int64_t own_cells = r.layout.cells();
        if (own_cells / 2 <= 0 || own_cells > base::limits::max_user_count) {
            plan.message =
                r.message.empty() ? halves_small_text(s, index + 1, box_of(index), u, axis) : r.message;
            return plan;
        }
        plan.untick_mixed_and_back_side = plan.untick_mixed_and_back_side || r.untick_mixed_and_back_side;
        // The sheet holds as many pairs as its own cells do, up to a front
        // that fits them in no way: that front begins a sheet laid out for
        // it. What the sheet's pairs leave over repeats them (or stays blank
        // with "Fill Blanks"), as at the end of the file.
        std::int64_t end = index + 2;
        while (end < count && (end - index) / 2 < own_cells / 2 &&
               ups_halves_turn(r.layout, s, axis, false, box_of(end).width(), box_of(end).height(), u))
            end += 2;
        end = std::min(end, count);
        // The pairs as page numbers from 1 (0 a blank cell), so that each
        // cell knows its page's box and a refusal names the page.
        auto pairs =
            ups_halves_pairs(std::span<const std::int64_t>(numbers).first(static_cast<std::size_t>(end)),
                             index, own_cells, s.fill_blanks);
        const auto backs = ups_back_order(pairs.backs, r.layout.ocol, r.layout.orow, axis);
        halves_sheet sheet;
        sheet.layout = r.layout;
        const auto form_of = [&](std::int64_t number) {
            return number == 0 ? std::int64_t{0} : pages[static_cast<std::size_t>(number - 1)];
        };
        for (const std::int64_t number : pairs.fronts) sheet.fronts.push_back(form_of(number));
        for (const std::int64_t number : backs) sheet.backs_placed.push_back(form_of(number));
        // Each page as it stands in its cell, in the order the cells are
        // walked, the fronts first so that each back knows its front's turn
        // (its front is the page before it); a page that fits its cell in no
        // allowed way stops the file before anything is written, the first
        // such page named, wherever the walk meets it.
        const auto cells = ups_halves_cells(r.layout, axis);
        sheet.turns.assign(cells.size(), halves_turn{});
        std::unordered_map<std::int64_t, halves_turn> front_stands;
        std::int64_t unfit = 0;
        // A back named is held against its front's box as it stands, which
        // the refusal names as its cell (0 by 0 for a front).
        double unfit_front_w = 0, unfit_front_h = 0;
        for (const bool backs_now : {false, true}) {
            std::size_t at = 0;
            const auto& list = backs_now ? backs : pairs.fronts;
            for (std::size_t c = 0; c < cells.size(); ++c) {
                if (cells[c].back != backs_now) continue;
                const std::int64_t number = at < list.size() ? list[at] : 0;
                ++at;
                if (number == 0) continue;
                const geometry::rect& box = boxes[static_cast<std::size_t>(number - 1)];
                const auto front = front_stands.find(number - 1);
                const int stored = static_cast<std::size_t>(number - 1) < turns.size()
                                       ? turns[static_cast<std::size_t>(number - 1)]
                                       : 0;
                const auto stand =
                    ups_halves_turn(r.layout, s, axis, backs_now, box.width(), box.height(), u,
                                    front != front_stands.end() ? front->second : halves_turn{}, stored);
                if (!stand) {
                    if (unfit == 0 || number < unfit) {
                        unfit = number;
                        const bool behind = backs_now && front != front_stands.end();
                        unfit_front_w = behind ? front->second.width : 0;
                        unfit_front_h = behind ? front->second.height : 0;
                    }
                    continue;
                }
                if (!backs_now) front_stands.emplace(number, *stand);
                sheet.turns[c] = *stand;
            }
        }
        if (unfit != 0) {
            const geometry::rect& box = boxes[static_cast<std::size_t>(unfit - 1)];
            // A front's cell as it stands, however the sheet laid it.
            const halves_layout& l = r.layout;
            const bool behind = unfit_front_w > 0 && unfit_front_h > 0;
            const double cell_w = behind ? unfit_front_w : (l.turned ? l.cell_h : l.cell_w);
            const double cell_h = behind ? unfit_front_h : (l.turned ? l.cell_w : l.cell_h);
            plan.message =
                behind ? back_cell_refusal(unfit, unfit - 1, box.width(), box.height(), cell_w, cell_h, u)
                       : cell_refusal(unfit, box.width(), box.height(), cell_w, cell_h, u);
            plan.sheets.clear();
            return plan;
        }
        plan.sheets.push_back(std::move(sheet));
        index = end;
    }
    plan.ok = true;
    return plan;
}

void write_halves_sheets(const ups_file_input& f, const halves_plan& plan, halves_axis axis,
                         std::int64_t page_count, pdf::pdf_output& out, pdf::reference page_tree,
                         std::int64_t font_object) {
    const auto [pages, contents] = out.reserve_sheets(plan.sheets.size());
    out.add_page_tree(page_tree, pages);
    for (std::size_t k = 0; k < plan.sheets.size(); ++k) {
        const auto& sheet = plan.sheets[k];
        const auto index = static_cast<std::int64_t>(k);
        pdf::new_page page = ups_halves_page(sheet.layout, sheet.fronts, sheet.backs_placed, page_tree,
                                             contents[k], font_object);
        const std::string content =
            ups_halves_content(f, sheet.layout, axis, index + 1, page_count, sheet.fronts, sheet.backs_placed,
                               &page.shows, sheet.turns);
        out.add_page(pages[k], std::move(page));
        out.add_stream(contents[k], {}, content, pdf::stream_line_end::in_bytes);
    }
}

}  // namespace orvane
