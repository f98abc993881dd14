#include "tools/imposition/tile/tile_pages.h"

#include <algorithm>
#include <cmath>

#include "geometry/field_text.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"
#include "pdf/page/annotation_placement.h"
#include "pdf/page/form_page.h"

namespace orvane {

namespace {

// Every number of a tile's stream is written with three decimals.
constexpr int tile_decimals = 3;

}  // namespace

tile_sheet tile_sheet_values(const tile_settings& s, geometry::unit u) {
    tile_sheet t;
    // The ticks and the label's inset are marks, the same length in every
    // unit.
    t.ml = geometry::to_points(tile_tick_mm, geometry::unit::mm);
    t.pw = s.prt_wd.magnitude(u);
    t.ph = s.prt_ht.magnitude(u);
    t.ov = s.overlap.magnitude(u);
    // The half difference is taken in the window's unit and then converted,
    // so a sheet smaller than the print area still gives a positive offset.
    t.mx = std::fabs(geometry::to_points((s.sh_wd.number(u) - s.prt_wd.number(u)) / 2, u));
    t.my = std::fabs(geometry::to_points((s.sh_ht.number(u) - s.prt_ht.number(u)) / 2, u));
    t.sw = s.sh_wd.magnitude(u);
    t.sh = s.sh_ht.magnitude(u);
    t.li = geometry::to_points(tile_label_inset_mm, geometry::unit::mm);
    t.labels = s.tile_no;
    return t;
}

std::vector<std::size_t> tile_kids(const std::vector<tile_grid>& grids, bool duplex) {
    std::vector<std::size_t> first(grids.size() + 1, 0);  // where each page's tiles begin
    for (std::size_t p = 0; p < grids.size(); ++p)
        first[p + 1] = first[p] + static_cast<std::size_t>(grids[p].tile_count);
    std::vector<std::size_t> kids;
    kids.reserve(first.back());
    std::size_t p = 0;
    if (duplex) {
        for (; p + 1 < grids.size(); p += 2) {
            const std::int64_t cols = grids[p].cols;
            for (std::int64_t t = 0; t < grids[p].tile_count; ++t) {
                const std::int64_t r = t / cols, c = t % cols;
                kids.push_back(first[p] + static_cast<std::size_t>(t));
                kids.push_back(first[p + 1] + static_cast<std::size_t>(r * cols + (cols - 1 - c)));
            }
        }
    }
    std::size_t blank = first.back();
    for (std::size_t k = first[p]; k < first.back(); ++k) {
        kids.push_back(k);
        if (duplex) kids.push_back(blank++);
    }
    return kids;
}

std::size_t tile_blank_backs(const std::vector<tile_grid>& grids, bool duplex) {
    if (!duplex || grids.size() % 2 == 0) return 0;
    return static_cast<std::size_t>(grids.back().tile_count);
}

std::string tile_blank_backs_text(std::size_t page_count) {
    return "Page " + std::to_string(page_count) + " has no page to back it, so its tiles have blank backs.";
}

pdf::new_page tile_blank_page(pdf::reference page_tree, const tile_sheet& sheet) {
    pdf::new_page page;
    page.parent = page_tree.number;
    page.media = pdf::sheet_box(sheet.sw, sheet.sh);
    page.resources = pdf::page_resources(0, pdf::named_references("P", {}));
    return page;
}

pdf::pdf_object tile_resources(std::int64_t font, std::int64_t form) {
    const std::int64_t forms[] = {std::max<std::int64_t>(form, 0)};
    return pdf::page_resources(font, pdf::named_references("P", forms));
}

pdf::new_page tile_page(pdf::reference page_tree, pdf::reference content, std::int64_t font,
                        const tile_sheet& sheet, std::int64_t form, pdf::reference resources) {
    pdf::form_page_input in;
    in.parent = page_tree.number;
    in.width = sheet.sw;
    in.height = sheet.sh;
    in.form = form;
    in.contents = content.number;
    in.tpage_font = font;
    pdf::new_page page = pdf::form_page(in);
    if (resources.number != 0) page.resources = pdf::pdf_object::reference_to(resources.number);
    return page;
}

std::string tile_content(const tile_grid& g, const tile_sheet& sheet, std::int64_t form, std::int64_t page,
                         std::int64_t row, std::int64_t col, std::vector<pdf::drawn_source>* drawn,
                         int degrees) {
    const std::int64_t C = g.cols - 1, R = g.rows - 1;
    // Where the page stands in this tile, exactly: the edges below are
    // reached from these numbers, not from their written text.
    const double px = col == 0 ? g.esx : 0, py = row == 0 ? g.esy : 0;
    const std::string cx = geometry::stream_number(px, tile_decimals);
    const std::string cy = geometry::stream_number(py, tile_decimals);
    const double h = g.htile[static_cast<std::size_t>(col)];
    const double v = g.vtile[static_cast<std::size_t>(row)];
    const double pw = sheet.pw, ph = sheet.ph, ov = sheet.ov;
    // The print area's corner, the page's corner in the tile, the shift
    // back to the tile's own corner, clipped to the print area: as the
    // lines below draw it.
    // A turned form's own box is the grid's page with its sides exchanged.
    const double at_x = degrees == 270 ? g.page_width : 0, at_y = degrees == 90 ? g.page_height : 0;
    const pdf::placement turn = degrees == 0 ? pdf::placement{} : pdf::turned_at(degrees, at_x, at_y);
    if (drawn)
        drawn->push_back({form, pdf::then(turn, pdf::translation(sheet.mx + px - h, sheet.my + py - v)),
                          geometry::rect(sheet.mx, sheet.my, sheet.mx + pw, sheet.my + ph)});
    const double ml = sheet.ml;
    const std::string mark = geometry::stream_number(ml, tile_decimals);
    // The page's right and top edges in this tile.
    const double rx = px + g.page_width - h;
    const double ty = py + g.page_height - v;
    std::string s;
    s.reserve(640);
    auto line = [&s](const std::string& text) {
        s += text;
        s += '\r';
    };
    line("1 0 0 1 " + geometry::stream_number(sheet.mx, tile_decimals) + " " +
         geometry::stream_number(sheet.my, tile_decimals) + " cm");
    line("0 0 " + geometry::stream_number(pw, tile_decimals) + " " +
         geometry::stream_number(ph, tile_decimals) + " re W n");
    line("q 1 0 0 1 " + cx + " " + cy + " cm ");
    // The shift back to the tile's corner: none at the first column or row,
    // written "0", never "-0".
    line("1 0 0 1 " + geometry::stream_number(-h, tile_decimals) + " " +
         geometry::stream_number(-v, tile_decimals) + " cm " +
         (degrees == 0 ? std::string() : geometry::move(at_x, at_y) + geometry::rotate_deg(degrees)) + "/P" +
         std::to_string(form) + " Do Q");
    if (col < C) {
        const std::string x = geometry::stream_number(pw - ov, tile_decimals);
        line(x + " 0 m " + x + " " + mark + " l s");
        line(x + " " + geometry::stream_number(ph - ml, tile_decimals) + " m " + x + " " +
             geometry::stream_number(ph, tile_decimals) + " l s");
    }
    if (row < R) {
        const std::string y = geometry::stream_number(ph - ov, tile_decimals);
        line("0 " + y + " m " + mark + " " + y + " l s");
        line(geometry::stream_number(pw - ml, tile_decimals) + " " + y + " m " +
             geometry::stream_number(pw, tile_decimals) + " " + y + " l s");
    }
    const std::string top =
        row < R ? geometry::stream_number(ph, tile_decimals) : geometry::stream_number(ty, tile_decimals);
    if (col == 0) line(cx + " " + cy + " m " + cx + " " + top + " l s");
    if (col == C)
        line(geometry::stream_number(rx, tile_decimals) + " " + cy + " m " +
             geometry::stream_number(rx, tile_decimals) + " " + top + " l s");
    const std::string end =
        col < C ? geometry::stream_number(pw, tile_decimals) : geometry::stream_number(rx, tile_decimals);
    if (row == 0) line(cx + " " + cy + " m " + end + " " + cy + " l s");
    if (row == R)
        line(cx + " " + geometry::stream_number(ty, tile_decimals) + " m " + end + " " +
             geometry::stream_number(ty, tile_decimals) + " l s");
    line("0 0 " + geometry::stream_number(pw, tile_decimals) + " " +
         geometry::stream_number(ph, tile_decimals) + " re s");
    if (sheet.labels) {
        line("1 0 0 1 " + geometry::stream_number(pw - sheet.li, tile_decimals) + " " +
             geometry::stream_number(sheet.li, tile_decimals) + " cm");
        line("0 1 -1 0 0 0 cm");
        line("BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td (Page " + std::to_string(page + 1) + "   Tile " +
             std::to_string(row + 1) + "x" + std::to_string(col + 1) + ")Tj ET");
    }
    return s;
}

}  // namespace orvane
