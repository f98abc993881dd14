#include "tools/imposition/tile/tile_pages.h"

#include <algorithm>
#include <cmath>

#include "geometry/field_text.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"
#include "pdf/page/annotation_placement.h"
#include "pdf/page/fonts.h"
#include "pdf/reader/page_boxes.h"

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

tile_kid_walk::tile_kid_walk(const tile_grids& grids, bool duplex) : grids_(grids), duplex_(duplex) {
    for (std::size_t p = 0; p < grids.size(); ++p) tiles_ += static_cast<std::size_t>(grids[p].tile_count);
    count_ = tiles_ + tile_blank_backs(grids, duplex);
    restart();
}

void tile_kid_walk::restart() {
    k_ = page_ = first_ = j_ = 0;
    tail_ = false;
    settle();
}

void tile_kid_walk::settle() {
    // The pairs end where fewer than two pages are left; without Duplex
    // there are none.
    if (!tail_ && !(duplex_ && page_ + 1 < grids_.size())) tail_ = true;
}

std::size_t tile_kid_walk::value() const {
    if (tail_) {
        // The pages left in order, each tile followed by its blank back
        // with Duplex; the blank backs stand after every tile.
        if (!duplex_) return first_ + j_;
        return j_ % 2 == 0 ? first_ + j_ / 2 : tiles_ + j_ / 2;
    }
    // A front tile, then the back's tile behind it, its columns mirrored.
    const tile_grid& g = grids_[page_];
    const auto t = static_cast<std::int64_t>(j_ / 2);
    if (j_ % 2 == 0) return first_ + static_cast<std::size_t>(t);
    const std::int64_t r = t / g.cols, c = t % g.cols;
    return first_ + static_cast<std::size_t>(g.tile_count + r * g.cols + (g.cols - 1 - c));
}

void tile_kid_walk::step() {
    ++k_;
    ++j_;
    if (tail_) return;
    const auto front = static_cast<std::size_t>(grids_[page_].tile_count);
    if (j_ < 2 * front) return;
    first_ += front + static_cast<std::size_t>(grids_[page_ + 1].tile_count);
    page_ += 2;
    j_ = 0;
    settle();
}

std::size_t tile_kid_walk::at(std::size_t k) {
    if (k < k_) restart();
    while (k_ < k) step();
    return value();
}

std::vector<std::size_t> tile_kids(const tile_grids& grids, bool duplex) {
    tile_kid_walk walk(grids, duplex);
    std::vector<std::size_t> kids;
    kids.reserve(walk.count());
    for (std::size_t k = 0; k < walk.count(); ++k) kids.push_back(walk.at(k));
    return kids;
}

std::size_t tile_blank_backs(const tile_grids& grids, bool duplex) {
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
    pdf::pdf_object forms = pdf::pdf_object::dictionary(pdf::made_blanks::between, 1);
    if (form > 0) forms.add("P", pdf::pdf_object::reference_to(form));
    return pdf::page_resources(font, std::move(forms));
}

namespace {

// A tile's page without its resources.
pdf::new_page bare_tile_page(pdf::reference parent, std::span<const pdf::reference> contents,
                             const tile_sheet& sheet) {
    pdf::new_page page;
    page.parent = parent.number;
    page.media = pdf::sheet_box(sheet.sw, sheet.sh);
    page.contents.reserve(contents.size());
    for (const pdf::reference& c : contents) page.contents.push_back(c.number);
    return page;
}

}  // namespace

pdf::new_page tile_page(pdf::reference page_tree, std::span<const pdf::reference> contents, std::int64_t font,
                        const tile_sheet& sheet, std::int64_t form, pdf::reference resources) {
    pdf::new_page page = bare_tile_page(page_tree, contents, sheet);
    page.resources =
        resources.number != 0 ? pdf::pdf_object::reference_to(resources.number) : tile_resources(font, form);
    return page;
}

pdf::new_page tile_page_under_node(pdf::reference node, std::span<const pdf::reference> contents,
                                   const tile_sheet& sheet) {
    pdf::new_page page = bare_tile_page(node, contents, sheet);
    page.media_from_tree = true;
    return page;
}

pdf::pdf_object tile_page_node(pdf::reference page_tree, std::span<const pdf::reference> kids,
                               const tile_sheet& sheet, pdf::pdf_object resources) {
    pdf::pdf_object node = pdf::pdf_object::dictionary(pdf::made_blanks::between, 6);
    node.add("Type", pdf::pdf_object::name("Pages"));
    node.add("Parent", pdf::pdf_object::reference_to(page_tree.number));
    node.add("Count", pdf::pdf_object::integer(static_cast<std::int64_t>(kids.size())));
    pdf::pdf_object listed = pdf::pdf_object::array(pdf::made_blanks::between, kids.size());
    for (const pdf::reference& kid : kids) listed.push_back(pdf::pdf_object::reference_to(kid.number));
    node.add("Kids", std::move(listed));
    node.add("MediaBox", pdf::box_value(pdf::sheet_box(sheet.sw, sheet.sh)));
    node.add("Resources", std::move(resources));
    return node;
}

namespace {

// Where tile (row, col) finds the page's lower-left corner, and the shift
// back to its own corner.
struct tile_corner {
    double px = 0, py = 0, h = 0, v = 0;
};

tile_corner corner_of(const tile_grid& g, std::int64_t row, std::int64_t col) {
    tile_corner k;
    k.px = col == 0 ? g.esx : 0;
    k.py = row == 0 ? g.esy : 0;
    k.h = g.htile[static_cast<std::size_t>(col)];
    k.v = g.vtile[static_cast<std::size_t>(row)];
    return k;
}

// The turn of a form drawn `degrees` within a page box of the grid's.
pdf::placement form_turn(const tile_grid& g, int degrees) {
    if (degrees == 0) return {};
    return pdf::turned_at(degrees, degrees == 270 ? g.page_width : 0, degrees == 90 ? g.page_height : 0);
}

// The label's size in points.
constexpr double label_size = 10;

}  // namespace

pdf::drawn_source tile_shown(const tile_grid& g, const tile_sheet& sheet, std::int64_t form, std::int64_t row,
                             std::int64_t col, int degrees) {
    const tile_corner k = corner_of(g, row, col);
    return {form,
            pdf::then(form_turn(g, degrees), pdf::translation(sheet.mx + k.px - k.h, sheet.my + k.py - k.v)),
            geometry::rect(sheet.mx, sheet.my, sheet.mx + sheet.pw, sheet.my + sheet.ph)};
}

std::string tile_label_page(std::int64_t page) { return "Page " + std::to_string(page + 1) + "   "; }

double tile_label_lead(std::int64_t page) {
    return pdf::text_width(pdf::font_face::open_sans, tile_label_page(page), label_size);
}

std::string tile_page_label_content(std::int64_t page) {
    return "BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td (" + tile_label_page(page) + ")Tj ET\r";
}

std::string tile_content(const tile_grid& g, const tile_sheet& sheet, std::int64_t row, std::int64_t col,
                         int degrees, double lead) {
    const std::int64_t C = g.cols - 1, R = g.rows - 1;
    // Where the page stands in this tile, exactly: the edges below are
    // reached from these numbers, not from their written text.
    const tile_corner k = corner_of(g, row, col);
    const double px = k.px, py = k.py, h = k.h, v = k.v;
    const std::string cx = geometry::stream_number(px, tile_decimals);
    const std::string cy = geometry::stream_number(py, tile_decimals);
    const double pw = sheet.pw, ph = sheet.ph, ov = sheet.ov;
    // The print area's corner, the page's corner in the tile, the shift
    // back to the tile's own corner, clipped to the print area: as
    // tile_shown places it.
    // A turned form's own box is the grid's page with its sides exchanged.
    const double at_x = degrees == 270 ? g.page_width : 0, at_y = degrees == 90 ? g.page_height : 0;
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
         (degrees == 0 ? std::string() : geometry::move(at_x, at_y) + geometry::rotate_deg(degrees)) +
         "/P Do Q");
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
        // The label's second part, where the first ends: the glyphs stand
        // where one text of both parts would set them.
        line("BT /Tpage 10 Tf 0 Tc 0 Tw " + geometry::stream_number(lead, tile_decimals) + " 0 Td (Tile " +
             std::to_string(row + 1) + "x" + std::to_string(col + 1) + ")Tj ET");
    }
    return s;
}

}  // namespace orvane
