/*
 * Works out, page by page, the new size and where the old page sits on it. start_resize_run
 * gathers once what all the pages share, and resize_page then takes the run with one page's index
 * and size. Numbers are kept beside the text that goes into the content stream, so both have to be
 * set together. A page the choice leaves out keeps its own size.
 */
#include "tools/pages/resize/resize_geometry.h"

#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "geometry/page_list.h"

namespace orvane {

namespace {

// A margin or size field's length in the preferred unit: 0 for an empty
// field and for "max" or "min".
double number(const geometry::held_length& field, geometry::unit u) { return field.number(u); }

// Sets an offset as number and as text in one step, with the decimals the page size is also
// written with.
void set_offsets(resize_page_geometry& g, double x, double y) {
    g.x_offset = x;
    g.y_offset = y;
    g.x_text = geometry::stream_number(x, resize_decimals);
    g.y_text = geometry::stream_number(y, resize_decimals);
}

}  // namespace

resize_run start_resize_run(const resize_settings& s, geometry::unit u, std::int64_t page_count,
                            double max_wd, double max_ht, double min_wd, double min_ht) {
    resize_run run;
    run.settings = s;
    run.unit = u;
    // The page list is parsed once here and not for each page; under the other choices pg_no is
    // not read as a list.
    if (s.sides == resize_sides::selected) {
        run.spno = geometry::fenced_page_list(s.pg_no, page_count, geometry::others_word::as_typed);
        run.selected = geometry::page_selection(run.spno);
    }
    run.max_wd = max_wd;
    run.max_ht = max_ht;
    run.min_wd = min_wd;
    run.min_ht = min_ht;
    return run;
}

// The index starts at 0 while page numbers start at 1: index 0 is page 1, an odd page, and the
// selected list is asked for index + 1.
bool resize_page_treated(const resize_run& run, std::size_t index) {
    switch (run.settings.sides) {
        case resize_sides::all: return true;
        case resize_sides::odd: return index % 2 == 0;
        case resize_sides::even: return index % 2 == 1;
        case resize_sides::selected: return run.selected.selects(static_cast<std::int64_t>(index) + 1);
    }
    return false;
}

resize_page_geometry resize_page(const resize_run& run, std::size_t index, double pg_width,
                                 double pg_height) {
    const resize_settings& s = run.settings;
    const geometry::unit u = run.unit;
    resize_page_geometry g;
    // The old size is the starting value, so an untreated page still gets valid size texts at the
    // end.
    g.new_width = pg_width;
    g.new_height = pg_height;
    g.treated = resize_page_treated(run, index);
    if (g.treated) {
        switch (s.mode()) {
            case resize_mode::margins: {
                const double l = number(s.leftm, u), r = number(s.rightm, u), t = number(s.topm, u),
                             b = number(s.bottomm, u);
                g.new_width = pg_width + geometry::to_points(r + l, u);
                g.new_height = pg_height + geometry::to_points(b + t, u);
                // In this mode pg_no can hold a margin order instead of pages. With "Right,Left",
                // left 10 and right 20, page 1 is shifted by 10 and page 2 by 20; both grow by 30,
                // so only the placement alternates.
                const bool second = index % 2 == 1;
                const double x = base::same_text(s.pg_no, "Right,Left") && second ? r : l;
                const double y = base::same_text(s.pg_no, "Bottom,Top") && second ? t : b;
                g.x_offset = geometry::to_points(x, u);
                g.y_offset = geometry::to_points(y, u);
                // The margin's exact points, as the links take them.
                g.x_text = geometry::stream_number(g.x_offset);
                g.y_text = geometry::stream_number(g.y_offset);
                break;
            }
            case resize_mode::typed: {
                // Here leftm holds the new width and rightm the new height, not margins.
                g.new_width = geometry::to_points(number(s.leftm, u), u);
                g.new_height = geometry::to_points(number(s.rightm, u), u);
                const double dx = g.new_width - pg_width, dy = g.new_height - pg_height;
                // The anchor counts a grid of three by three, row by row from the top left. PDF's
                // y grows upwards, so the top row takes the whole dy and the bottom row 0. Anchor
                // 4, the centre, puts a 600 x 800 page on 700 x 1000 at 50, 100.
                const int column = s.anchor % 3, row = s.anchor / 3;
                const double x = column == 0 ? 0 : column == 1 ? dx / 2.0 : dx;
                const double y = row == 0 ? dy : row == 1 ? dy / 2.0 : 0;
                set_offsets(g, x, y);
                if (column == 0) g.x_text = "0";
                if (row == 2) g.y_text = "0";
                break;
            }
            case resize_mode::largest:
                g.new_width = run.max_wd;
                g.new_height = run.max_ht;
                set_offsets(g, (run.max_wd - pg_width) / 2, (run.max_ht - pg_height) / 2);
                break;
            case resize_mode::smallest:
                g.new_width = run.min_wd;
                g.new_height = run.min_ht;
                // A page larger than the target gets a negative offset: 612 wide on 595 starts at
                // -8.5, and the content's clip cuts both sides equally.
                set_offsets(g, (run.min_wd - pg_width) / 2, (run.min_ht - pg_height) / 2);
                break;
        }
    }
    // Written after the switch, since the modes above change the size.
    g.width_text = geometry::stream_number(g.new_width, resize_decimals);
    g.height_text = geometry::stream_number(g.new_height, resize_decimals);
    return g;
}

}  // namespace orvane
