/*
 * Turns the settings and a page size into PDF content text and the few objects a marked page
 * needs. Page sizes come in points with the origin at the lower left, while the settings' lengths
 * are converted from millimetres here. A page's settings go through page_settings first, since
 * page_marks and the two mark builders take the margins as they find them; batch_text then
 * supplies what batch_barcode draws. Each drawing is closed in its own q ... Q, so its colour,
 * line width and matrix do not reach what follows. The resource names written by opa_page have to
 * agree with the names the content uses.
 */
#include "tools/marks/opa_marks/opa_marks_drawing.h"

#include <array>
#include <cmath>
#include <vector>

#include "barcodes/encoders.h"
#include "base/text_compare.h"
#include "geometry/field_text.h"
#include "geometry/length.h"
#include "geometry/marks.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/filters.h"

namespace orvane {

namespace {

using geometry::read_number;
using geometry::short_number;
using geometry::stream_number;

// The digits of a computed coordinate: three, so that a difference of
// two-decimal lengths is written as it reads (581.106).
constexpr int coordinate_decimals = 3;
// The digits of a crop mark's length from the left or bottom edge.
constexpr int edge_decimals = 2;
// The digits of a barcode's module width, its line width.
constexpr int module_decimals = 3;
// The digits of the spot colour's tints.
constexpr int tint_decimals = 1;

// A barcode table cell, in millimetres, in points.
double cell_points(std::string_view text) {
    return geometry::held_length(std::string(text)).points(geometry::unit::mm);
}

// Accepts one optional sign, digits and at most one point: "-.5" and "5." pass, while "", "+", "."
// and "1e3" fail. mark_colour copies such text straight into the content, where PDF has no
// exponent form.
bool is_number_text(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') {
            digits = true;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

// The shift to the centre is undone by the closing Q, so the next circle is again placed from the
// page's origin.
std::string circle(point c, double diameter) {
    return "q " + geometry::move(c.x, c.y) + " " + geometry::draw_circle(0, 0, diameter) + " f Q\r";
}

// A row missing from a short table reads as empty text, held in a static so that the returned
// reference stays valid. The column is not checked and must be 0 to 2; column 0 holds the row's
// label.
const std::string& cell(const opa_settings& s, int row, int column) {
    static const std::string empty;
    if (row < 0 || static_cast<std::size_t>(row) >= s.bar_box.size()) return empty;
    return s.bar_box[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

}  // namespace

std::optional<std::string> size_question(const opa_settings& s, double width, double height) {
    if (!s.opa || !s.bar_code) return std::nullopt;
    const double w = geometry::pref_units(width, geometry::unit::mm);
    const double h = geometry::pref_units(height, geometry::unit::mm);
    constexpr geometry::unit mm = geometry::unit::mm;
    // The sides are compared exactly and in order: a 475 by 320 page against a 320 by 475 sheet
    // raises the question.
    if (w == s.sheet_width.number(mm) && h == s.sheet_height.number(mm)) return std::nullopt;
    return "PDF page size is " + short_number(w) + "x" + short_number(h) + "\rSpecified size is " +
           s.sheet_width.text() + "x" + s.sheet_height.text() + "\rProceed ?";
}

opa_settings page_settings(const opa_settings& s, double width, double height) {
    // The swap is made on a copy, so the next page starts again from the margins as set. With top
    // 13.5 and side 3, a landscape page gets top 3 and side 13.5; a square page keeps them. The
    // barcode cells are not turned.
    opa_settings page = s;
    // A landscape page by its exact sides, never by their two-decimal millimetres.
    if (height < width) std::swap(page.top_margin, page.side_margin);
    return page;
}

std::string mark_colour(std::string_view cmyk) {
    const auto fields = base::blank_fields(cmyk);
    if (fields.size() != 4) return "0 0 0 1";
    std::string out;
    for (const std::string_view f : fields) {
        if (!is_number_text(f)) return "0 0 0 1";
        if (!out.empty()) out += ' ';
        // The field goes out as typed, with single blanks between fields and no check of its
        // range.
        out += f;
    }
    return out;
}

opa_geometry opa_dot_geometry(const opa_settings& s, double width, double height) {
    const double side = opa_points(s.side_margin);
    const double top = opa_points(s.top_margin);
    const double d = opa_points(s.opa_dia);
    const double white = opa_points(s.white);
    // A margin runs to the dot's edge, so the centre lies half a diameter further in: side 3 and
    // diameter 4 give 5 mm. The top margin serves the lower dots as well.
    const double x = side + d / 2;
    const double y = top + d / 2;
    opa_geometry g;
    g.centres = {point{x, y}, point{width - x, y}, point{x, height - y}, point{width - x, height - y}};
    g.dot = d;
    // The white space is a ring's width and counts on both sides: a 4 mm dot with 2 mm of white
    // gets an 8 mm halo.
    g.halo = d + white + white;
    return g;
}

std::string opa_dots(const opa_settings& s, double width, double height) {
    const opa_geometry g = opa_dot_geometry(s, width, height);
    std::string t = "q\r";
    // All halos are painted before the first dot, because later paint covers earlier paint and a
    // halo drawn afterwards could hide a neighbouring dot. White space of 0 leaves the halos out.
    if (g.halo > g.dot) {
        t += "0 0 0 0 k\r";
        for (const point& c : g.centres) t += circle(c, g.halo);
    }
    // /OPA must be in the page's ColorSpace resources, which opa_page fills only when handed the
    // spot colour. Without it the dots are black, whatever opa_value holds.
    t += is_scodix(s) ? "/OPA cs 1  scn\r" : "0 0 0 1 k\r";
    for (const point& c : g.centres) t += circle(c, g.dot);
    return t + "Q\r";
}

// Here opa_dia is the length of a corner's arms and white is the bottom margin, apart from the top
// one.
std::string cnc_marks(const opa_settings& s, double width, double height) {
    const double sm = opa_points(s.side_margin);
    const double tm = opa_points(s.top_margin);
    const double len = opa_points(s.opa_dia);
    const double bm = opa_points(s.white);
    // Lengths from the left and bottom edges as two-decimal numbers, those
    // from the right and top edges to three.
    const auto edge = [](double points) { return stream_number(std::fabs(points), edge_decimals); };
    const std::string left = edge(sm), left_end = edge(len + sm), bottom = edge(bm),
                      bottom_end = edge(len + bm);
    const std::string top = stream_number(height - tm, coordinate_decimals);
    const std::string top_end = stream_number(height - tm - len, coordinate_decimals);
    const std::string right_end = stream_number(width - (len + sm), coordinate_decimals);
    const std::string right = stream_number(width - sm, coordinate_decimals);
    std::string t = "q\r" + mark_colour(s.opa_value) + " K\r";
    // Each corner is one open path: end of the level arm, corner, end of the upright arm. With
    // side 5, length 5 and bottom 12.5 mm the lower left one runs (10, 12.5), (5, 12.5), (5,
    // 17.5), written in points.
    t += left_end + " " + bottom + " m\r";
    t += left + " " + bottom + " l\r";
    t += left + " " + bottom_end + " l S\r";
    t += left_end + " " + top + " m\r";
    t += left + " " + top + " l\r";
    t += left + " " + top_end + " l S\r";
    t += right_end + " " + bottom + " m\r";
    t += right + " " + bottom + " l\r";
    t += right + " " + bottom_end + " l S\r";
    t += right_end + " " + top + " m\r";
    t += right + " " + top + " l\r";
    t += right + " " + stream_number(height - (len + tm), coordinate_decimals) + " l S\r";
    return t + "Q\r";
}

std::string page_marks(const opa_settings& s, double width, double height) {
    return s.opa ? opa_dots(s, width, height) : cnc_marks(s, width, height);
}

std::string batch_text(const opa_settings& s, std::int64_t page_index) {
    // The index counts the file's pages, so a page left unmarked still uses up its number: start
    // 100 gives the third page 102.
    return s.batch_string + short_number(s.batch_no.number() + static_cast<double>(page_index));
}

std::optional<std::string> check_batch_text(const opa_settings& s) {
    if (!s.bar_code) return std::nullopt;
    // Only the prefix needs checking, since batch_text adds nothing but a number. An accented
    // letter in UTF-8 is refused for its bytes above 127.
    for (const char c : s.batch_string) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code > 127) {
            return "The batch text " + s.batch_string +
                   " holds a character that a Code 128 barcode cannot carry. Use letters, digits, blanks and "
                   "punctuation only.";
        }
    }
    return std::nullopt;
}

std::string module_width_text(double width, std::size_t modules) {
    // No modules gives 0 instead of a division by zero. A width of 42.52 points over 101 modules
    // gives 0.421.
    return stream_number(modules == 0 ? 0 : width / static_cast<double>(modules), module_decimals);
}

std::string batch_barcode(const opa_settings& s, int column, std::string_view text) {
    double x = cell_points(cell(s, bar_x, column));
    const double y = cell_points(cell(s, bar_y, column));
    const double w = cell_points(cell(s, bar_width, column));
    const double h = cell_points(cell(s, bar_height, column));
    const std::string& align = cell(s, bar_align, column);
    // A run first refuses a turn that is no number.
    const double angle =
        std::trunc(geometry::length_in(cell(s, bar_rotate, column), geometry::unit::mm).value_or(0));
    // The shift follows the page's x axis and comes before the turn, which then pivots on the
    // shifted start. X 310 with width 15 and "Right" starts at 295 mm; text other than "Centre"
    // and "Right" leaves x alone.
    if (base::same_text(align, "Centre")) {
        x -= w / 2;
    } else if (base::same_text(align, "Right")) {
        x -= w;
    }
    std::string t = "q 0 0 0 1 k 0 0 0 1 K\r1 0 0 1 " + stream_number(x, coordinate_decimals) + " " +
                    stream_number(y, coordinate_decimals) + " cm\r";
    // At 90 degrees the bars' own x axis runs up the page and their height extends to the left.
    if (angle != 0) {
        const double c = geometry::cos_deg(angle), sn = geometry::sin_deg(angle);
        t += short_number(c) + " " + short_number(sn) + " " + short_number(-1 * sn) + " " + short_number(c) +
             " 0 0 cm\r";
    }
    const barcodes::barcode_result code = barcodes::encode_code_128(text);
    const std::string width_text = module_width_text(w, code.modules.size());
    t += width_text + " w\r";
    // The step is the rounded width read back, so that it equals the line width written above.
    // Stepping by the unrounded width would let bars and their spacing disagree.
    const double mw = read_number(width_text);
    for (std::size_t k = 0; k < code.modules.size(); ++k) {
        // A module other than '1' is a space: nothing is drawn, but its place still counts through
        // k.
        if (code.modules[k] != '1') continue;
        const double at = geometry::round_decimal(static_cast<double>(k) * mw, 3);
        t += geometry::linep(at, 0, at, geometry::round_decimal(h, 2)) + "\r";
    }
    return t + "Q\r";
}

std::string_view list_line_end() {
#ifdef _WIN32
    return "\r\n";
#else
    return "\n";
#endif
}

pdf::pdf_object spot_colour_value(const opa_settings& s) {
    const auto fields = base::blank_fields(s.opa_value);
    std::string tints;
    for (std::size_t k = 0; k < 4; ++k) {
        if (k) tints += ' ';
        // A missing or unreadable field becomes 0 and fields past the fourth are ignored, unlike
        // mark_colour, which falls back to black as a whole.
        tints += stream_number(k < fields.size() ? geometry::whole_number(fields[k]).value_or(0) : 0,
                               tint_decimals);
    }
    // The function runs in a straight line from no ink at tint 0 to the tints at 1, and opa_dots
    // paints with tint 1, so the dots show exactly these tints.
    return pdf::pdf_object::parse_owned(
        "[/Separation/" + std::string(opa_color_names[1]) + "/DeviceCMYK<</C0[0.0 0.0 0.0 0.0]/C1[" + tints +
        "]/FunctionType 2/N 1.0/Domain[0 1]/Range[0.0 1.0 0.0 1.0 0.0 1.0 0.0 1.0]>>]");
}

pdf::new_page opa_page(pdf::reference tree, std::int64_t form, double width, double height,
                       std::optional<pdf::reference> scodix, pdf::reference contents) {
    pdf::new_page page;
    page.parent = tree.number;
    page.media = pdf::sheet_box(width, height);
    // The content draws the form as /P followed by its object number, so the prefix here has to
    // stay the same as there.
    page.resources = pdf::page_resources(0, pdf::named_references("P", std::array{form}));
    if (scodix) {
        pdf::pdf_object spaces = pdf::pdf_object::dictionary();
        spaces.set("OPA", pdf::pdf_object::reference_to(scodix->number, scodix->generation));
        page.resources.set("ColorSpace", std::move(spaces));
    }
    page.contents = {contents.number};
    return page;
}

pdf::pdf_object opa_content_dictionary() {
    pdf::pdf_object d = pdf::pdf_object::dictionary(pdf::made_blanks::between, 2);
    // /Length, which the output sets, stands first.
    d.add("Length", pdf::pdf_object::integer(0));
    // The caller must hand over the stream's bytes already deflated, as this entry only declares
    // it.
    d.add("Filter", pdf::pdf_object::name("FlateDecode"));
    return d;
}

}  // namespace orvane
