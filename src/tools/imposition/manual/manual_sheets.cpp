/*
 * Writes a layout's sheets as PDF objects: for each sheet it takes the rows lying on it in list
 * order, looks up the form object of each row's page and joins their placement blocks into one
 * content stream. Layout places count down from the sheet's top while PDF counts up from its
 * bottom, so a block starts from the sheet height minus Y. A form number of 0 travels through as a
 * page that is not drawn.
 */
#include "tools/imposition/manual/manual_sheets.h"

#include <algorithm>
#include <cmath>

#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"
#include "pdf/page/page_writer.h"
#include "sheet_marks/sheet_objects.h"

namespace orvane {

namespace {

// A length of the layout in points, exact: the magnitude.
double pts(double length) { return std::fabs(geometry::to_points(length, manual_unit)); }
// Every number of a sheet's stream and box: exact points, written with two
// decimals.
constexpr int manual_decimals = 2;

std::string mark_line(double x1, double y1, double x2, double y2) {
    return geometry::stream_number(x1, manual_decimals) + " " + geometry::stream_number(y1, manual_decimals) +
           " m " + geometry::stream_number(x2, manual_decimals) + " " +
           geometry::stream_number(y2, manual_decimals) + " l S \r";
}

// Cuts towards zero, so 90.9 counts as 90 and takes the quarter-turn path on the back.
int whole_angle(const manual_row& row) { return static_cast<int>(std::trunc(cell_value(row[col_r]))); }

}  // namespace

// Two marks per corner, drawn in the page's unturned space with its origin at the lower left. Each
// starts the offset outside the page edge, runs one layout unit outwards and sits the bleed in
// from the neighbouring edge. With bleed 3 and offset 2 the first line stands at x = 3 and runs
// from y = -2 to y = -3.
std::string manual_cut_marks(const manual_row& row, const manual_layout& l) {
    if (!l.cut_mark) return {};
    const double wp = pts(cell_value(row[col_width])), hp = pts(cell_value(row[col_height]));
    const double b = pts(l.bleed.number(manual_unit)), f = pts(l.bleed_offset.number(manual_unit));
    const double len = pts(1);
    std::string s;
    s += mark_line(b, -f, b, -f - len);
    s += mark_line(-f, b, -f - len, b);
    s += mark_line(wp - b, -f, wp - b, -f - len);
    s += mark_line(wp + f, b, wp + f + len, b);
    s += mark_line(-f, hp - b, -f - len, hp - b);
    s += mark_line(b, hp + f, b, hp + f + len);
    s += mark_line(wp + f, hp - b, wp + f + len, hp - b);
    s += mark_line(wp - b, hp + f, wp - b, hp + f + len);
    return s;
}

std::string manual_placement_block(const manual_row& row, const manual_layout& l, std::int64_t form,
                                   std::vector<pdf::drawn_source>* drawn) {
    const double sw = l.sh_wd.number(manual_unit), sh = l.sh_ht.number(manual_unit);
    const double x = manual_cell_length(row[col_x]), y = manual_cell_length(row[col_y]);
    const double w = cell_value(row[col_width]);
    const double s = cell_value(row[col_scale]);
    const int a = whole_angle(row);
    // The anchor keeps its sign: a page dragged past the left or top edge
    // is written where the preview shows it.
    double tx = x, ty = sh - y;
    std::string after;
    // What `after` draws under, for the record of where the form lands.
    pdf::placement turned;
    // Sets the written matrix and the recorded one together; a turn added to only one would make
    // the record disagree with the stream.
    const auto turn = [&](double degrees) {
        after = geometry::rotate_deg(degrees);
        turned = pdf::turning(degrees);
    };
    if (!l.back_side) {
        // The back mirrors the sheet left to right. On a sheet 320 wide, a page 100 wide at scale
        // 1 and X 10 covers 10 to 110 on the front; here tx = 320 - 10 - 100 = 210, so it covers
        // 210 to 310. The same strip held at 180 degrees has X 110 and gives tx = 310, from which
        // it runs left to 210. Turns of 90 and 270 change places.
        if (l.free_rotate || a >= 1) turn(a);
    } else if (!l.free_rotate && (a == 0 || a == 90 || a == 180 || a == 270)) {
        switch (a) {
            case 0: tx = sw - x - s * w; break;
            case 90:
                tx = sw - x;
                ty = sh - y - s * w;
                turn(270);
                break;
            case 180:
                tx = sw - x + s * w;
                turn(180);
                break;
            default:
                tx = sw - x;
                ty = sh - y + s * w;
                turn(90);
                break;
        }
    } else {
        // Any other angle on the back takes the free-turn form, which keeps
        // the block's save and restore paired.
        tx = sw - x;
        turn(-a);
        // pts returns a magnitude, so the minus written here never meets a second sign.
        after += "1 0 0 1 -" + geometry::stream_number(pts(w), manual_decimals) + " 0 cm ";
        turned = pdf::then(pdf::translation(-pts(w), 0), turned);
    }
    std::string block =
        "q 1 0 0 1 " + geometry::stream_number(geometry::to_points(tx, manual_unit), manual_decimals) + " " +
        geometry::stream_number(geometry::to_points(ty, manual_unit), manual_decimals) + " cm " + after;
    block += '\r';
    // Typed text never reaches the stream: the scale goes in as its number.
    const bool scaled = row[col_scale] != "1";
    if (scaled) {
        const std::string f = geometry::stream_number(s);
        block += f + " 0 0 " + f + " 0 0 cm ";
    }
    // The name must match the "P" names that write_manual_sheets puts into the sheet's resources.
    if (form != 0) block += "/P" + std::to_string(form) + " Do\r";
    if (drawn && form != 0) {
        const pdf::placement moved =
            pdf::translation(geometry::to_points(tx, manual_unit), geometry::to_points(ty, manual_unit));
        // In PDF the matrix written last acts on the page first, so the record composes backwards
        // from the stream: scale, then turn, then move.
        pdf::placement m = pdf::then(turned, moved);
        if (scaled) m = pdf::then(pdf::scaling(s, s), m);
        drawn->push_back({form, m, std::nullopt});
    }
    // Still inside the block's q and Q, so the marks turn and scale with the page: at scale 0.5
    // they come out half as long.
    block += manual_cut_marks(row, l);
    block += " Q\r";
    return block;
}

// Page cells count from 1: with two numbers in the list, page 2 takes the second and page 3 gives
// 0. The negated test also turns away a value that is not a number.
std::int64_t manual_form_number(const manual_row& row, const std::vector<std::int64_t>& page_numbers) {
    const double page = std::trunc(cell_value(row[col_page]));
    if (!(page >= 1) || page > static_cast<double>(page_numbers.size())) return 0;
    return page_numbers[static_cast<std::size_t>(page) - 1];
}

bool manual_on_sheet(const manual_row& row, int sheet) {
    if (row[col_sheet].empty()) return false;
    return cell_value(row[col_sheet]) == static_cast<double>(sheet);
}

void write_manual_sheets(const manual_layout& l, const std::vector<std::int64_t>& page_numbers,
                         pdf::pdf_output& out, pdf::reference tree) {
    const geometry::rect media(0, 0, pts(l.sh_wd.number(manual_unit)), pts(l.sh_ht.number(manual_unit)));
    // A negative count is held at 0, since the cast to an unsigned size would make it huge.
    const auto [pages, contents] = out.reserve_sheets(static_cast<std::size_t>(std::max(l.sheet_count, 0)));
    out.add_page_tree(tree, pages);
    for (int i = 1; i <= l.sheet_count; ++i) {
        std::string content;
        std::vector<std::int64_t> forms;
        std::vector<pdf::drawn_source> shown;
        // List order is paint order: a later row covers an earlier one.
        for (const manual_row& row : l.rows) {
            if (!manual_on_sheet(row, i)) continue;
            const std::int64_t n = manual_form_number(row, page_numbers);
            forms.push_back(n);
            content += manual_placement_block(row, l, n, &shown);
        }
        pdf::new_page sheet;
        sheet.shows = std::move(shown);
        sheet.parent = tree.number;
        sheet.media = media;
        sheet.resources = pdf::page_resources(0, pdf::named_references("P", forms));
        const auto k = static_cast<std::size_t>(i - 1);
        sheet.contents = {contents[k].number};
        out.add_page(pages[k], std::move(sheet));
        out.add_stream(contents[k], {}, content);
    }
}

}  // namespace orvane
