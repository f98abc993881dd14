/*
 * Turns one table row into PDF content operators for one page: text lines, or barcode bars with
 * readable digits. Row cells are parsed into sizes, alignment and pitch, colours into fill, stroke
 * and render-mode operators, and the position into an anchor, which draw_item combines. Values are
 * encoded and checked before anything is written, so a refused barcode leaves no partial content.
 * Then each line opens with "q", moves the origin to its place, calls one of the layout helpers
 * and closes with exactly one "Q". The one state that outlives a call is the caller's cell_align;
 * refused values are collected separately and reported once.
 */
#include "tools/pages/variable_data/variable_data_items.h"

#include <cmath>

#include "base/list_text.h"
#include "base/text_compare.h"
#include "geometry/colors.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"
#include "pdf/page/page_text.h"

namespace orvane {

namespace {

constexpr char cr = '\r';
// The digits of a barcode's module width, its line width.
constexpr int module_decimals = 3;
// Sums of rounded values carry binary noise (41.029999999999994); six
// decimals keep every digit the arithmetic means.
// A cell as the run's check read it whole; an empty one 0.
double num(std::string_view text) { return geometry::whole_number(text).value_or(0); }
// The table's millimetres (positions, glyph runs) in exact points.
double points_of_mm(double millimetres) { return geometry::to_points(millimetres, geometry::unit::mm); }

bool is_none(std::string_view colour) { return base::same_text(colour, "None"); }

// The typed spelling goes into the stream as it stands, so this check is what keeps unparsable
// text away from the "w" operator.
std::string width_text(std::string_view width) {
    return geometry::whole_number(width) ? std::string(width) : std::string(".25");
}

// The size as typed when it is one number, else its value: a typed "12pt"
// would otherwise reach the Tf operator.
std::string size_operand(std::string_view typed, double value) {
    return geometry::whole_number(typed) ? std::string(typed) : geometry::stream_number(value);
}

// Glyph widths are in thousandths of the size. The path through inches and millimetres cancels
// out: 12 points and a width of 500 give 12 / 72 * 0.5 * 25.4 = 2.1167 mm, which is 6 points.
double char_points(const pdf::font_metrics& m, unsigned char code, double size) {
    return points_of_mm(size / 72 * (m.width_of(code) / 1000.0 * 25.4));
}

// Tc and Tw are reset because they persist in the graphics state. Spacing left by earlier content
// would otherwise push the glyphs off the positions computed from the font metrics.
std::string font_prefix(int font, std::string_view size) {
    return "/Fpage" + std::to_string(font) + " " + std::string(size) + " Tf 0 Tc 0 Tw ";
}

pdf::font_face face_of(int font_number) {
    // Font numbers count from 1 and the rows from 0. A number outside 1 to 8 takes the first row,
    // so the index stays within the table.
    const int row = font_number >= 1 && font_number <= 8 ? font_number - 1 : 0;
    return pdf::font_by_label(variable_data_font_rows[row]).value_or(pdf::font_face::open_sans);
}

std::string digit_object(int font, std::string_view size, std::string_view x, std::string_view text) {
    return "BT " + font_prefix(font, size) + std::string(x) + " 0 Td (" + pdf::escape_page_text(text) +
           ")Tj ET" + cr;
}

}  // namespace

// Splits the cells without refusing anything: whatever cannot be matched leaves the field's
// default, such as align -1.
item_cells read_item_cells(const variable_item& row, int& cell_align) {
    item_cells c;
    c.tp_x = row[vcol_x];
    c.tp_y = row[vcol_y];
    static constexpr std::string_view align_names[] = {"Left", "Centre", "Right"};
    for (int i = 0; i < 3; ++i) {
        if (base::same_text(row[vcol_align], align_names[i])) c.align = i;
    }
    c.trot = row[vcol_angle];
    c.lead_points = cell_points(row[vcol_height]);
    const std::string& size = row[vcol_size];
    // The size cell may hold a start size and a growth per character: "12+0.5" gives "12" and
    // "0.5". Without a plus, the whole cell is the size and the growth stays empty. Anything from
    // a second plus on is dropped, so "12+1+3" grows by "1".
    const std::size_t plus = size.find('+');
    c.ttext_size = size.substr(0, plus);
    if (plus != std::string::npos) {
        const std::size_t second = size.find('+', plus + 1);
        c.tincrease_by =
            size.substr(plus + 1, second == std::string::npos ? std::string::npos : second - plus - 1);
    }
    c.font = font_number_of(row[vcol_font]);
    if (family_of(row[vcol_type]) == variable_family::text) {
        const std::string& kern = row[vcol_width];
        const std::size_t letter = kern_letter_at(kern);
        // A trailing L, C or another letter sets where a glyph sits in its cell: 0 left, 1 centre,
        // 2 right. A pitch without a letter means centre. An empty cell changes nothing, so the
        // setting of an earlier row stays in force.
        if (letter < kern.size()) {
            const char l = kern.back();
            cell_align = l == 'L' || l == 'l' ? 0 : l == 'C' || l == 'c' ? 1 : 2;
        } else if (!kern.empty()) {
            cell_align = 1;
        }
        // Only the part before the letter is measured; with "3C" and the letter at index 1, that
        // is "3".
        c.kern_pitch = cell_points(std::string_view(kern).substr(0, letter));
    }
    return c;
}

// Barcodes and text take separate paths. A barcode reads both colours from its colour cell and
// gets no render prefix; text takes its colours from the item_colors and gets a prefix that
// chooses fill, outline or clip.
item_paint item_colours(const variable_item& row, const item_colors& c) {
    item_paint p;
    std::string tcol = c.tcol, scol = c.scol;
    if (family_of(row[vcol_type]) != variable_family::text) {
        const std::string& color_cell = row[vcol_color];
        // The first colour paints the readable digits, the second the bars. Without a comma the
        // second stays "None", so no bars are stroked; anything after a second comma is ignored.
        const std::size_t comma = color_cell.find(',');
        const std::string f1 = color_cell.substr(0, comma);
        std::string f2 = "None";
        if (comma != std::string::npos) {
            const std::size_t next = color_cell.find(',', comma + 1);
            f2 = color_cell.substr(comma + 1,
                                   next == std::string::npos ? std::string::npos : next - comma - 1);
        }
        p.fill = !is_none(f1);
        p.stroke = !is_none(f2);
        if (p.fill) p.fill_op = geometry::cmyk_or_black(f1) + " k ";
        if (p.stroke) p.stroke_op = geometry::cmyk_or_black(f2) + " K ";
        return p;
    }
    const bool keyed = is_keyed_cell(row[vcol_color]);
    p.stroke_w = width_text(c.swidth);
    if (keyed && c.gbc.size() == 1) {
        // One stop paints no shading: the text takes that stop's colour.
        tcol = c.gbc[0];
    }
    const bool gradient = keyed && c.gbc.size() >= 2;
    if (!is_none(scol)) p.stroke_op = geometry::cmyk_or_black(scol) + " K";
    // A gradient gets no fill operator, because its colour comes from the shading painted through
    // the glyph shapes.
    if ((!keyed || c.gbc.size() == 1) && !is_none(tcol)) p.fill_op = geometry::cmyk_or_black(tcol) + " k";
    p.fill = !is_none(tcol);
    p.stroke = !is_none(scol);
    // Tr modes 5 and 7 add the glyphs to the clipping path, 5 also stroking them; paint_gradient
    // needs that clip. The other modes are 0 fill, 1 stroke, 2 both and 3 invisible. The clip
    // modes show a gradient only if the caller also passes a gobj of 1 or more, since draw_item
    // calls paint_gradient on that alone.
    if (gradient)
        p.render_prefix = p.stroke ? "5 Tr " + p.stroke_w + " w " : "7 Tr ";
    else if (p.fill && !p.stroke)
        p.render_prefix = "0 Tr ";
    else if (!p.fill && p.stroke)
        p.render_prefix = "1 Tr " + p.stroke_w + " w ";
    else if (p.fill && p.stroke)
        p.render_prefix = "2 Tr " + p.stroke_w + " w ";
    else
        p.render_prefix = "3 Tr ";
    return p;
}

// Computes both the normal and the mirrored position, then picks one by page. A negative value
// counts from the far edge, and an empty one means the middle of the page. On a page 595 points
// wide, "10" gives x 28.35 and mirrored 566.65.
item_anchor place_item(std::string_view tp_x, std::string_view tp_y, std::string_view pg_no, double pg_width,
                       double pg_height, std::int64_t out_index) {
    const bool right_left = base::same_text(pg_no, "Right,Left");
    const bool bottom_top = base::same_text(pg_no, "Bottom,Top");
    double pos_x = points_of_mm(num(tp_x));
    double pos_y = points_of_mm(num(tp_y));
    double mirror_x = -pos_x, mirror_y = -pos_y;
    if (tp_x.empty()) pos_x = mirror_x = pg_width / 2;
    if (tp_y.empty()) pos_y = mirror_y = pg_height / 2;
    // "-0" means the far edge itself. It has to be compared as text, because negative zero is not
    // less than 0.
    if (!tp_x.empty() && (num(tp_x) < 0 || tp_x == "-0")) pos_x = pg_width + pos_x;
    // The mirror is the negated value, so a positive distance becomes one from the far edge. A
    // typed "0" needs the text test for the same reason as above: its mirror is the far edge, not
    // 0.
    if (!tp_x.empty() && (mirror_x < 0 || tp_x == "0")) mirror_x = pg_width + mirror_x;
    if (!tp_y.empty() && (num(tp_y) < 0 || tp_y == "-0")) pos_y = pg_height + pos_y;
    if (!tp_y.empty() && (mirror_y < 0 || tp_y == "0")) mirror_y = pg_height + mirror_y;
    item_anchor a;
    // out_index counts from 0, so an odd index is an even-numbered page.
    const bool odd = out_index % 2 == 1;
    a.x = right_left && odd ? mirror_x : pos_x;
    a.y = bottom_top && odd ? mirror_y : pos_y;
    // Only sideways mirroring sets this; draw_item uses it to swap left and right alignment, which
    // a top and bottom mirror does not need.
    a.left_page = right_left && odd;
    return a;
}

// Has to agree with the layout functions, because alignment and gradient size are computed from
// this width. A pitch above 0 overrides the glyph widths and the growth: 5 characters at pitch 10
// give 50.
double line_width(const pdf::font_metrics& m, std::string_view line, double size, double inc, double pitch) {
    if (pitch > 0) return static_cast<double>(line.size()) * pitch;
    if (inc == 0) {
        double w = 0;
        for (char ch : line) w += m.width_of(static_cast<unsigned char>(ch));
        return points_of_mm(size / 72 * (w / 1000 * 25.4));
    }
    double total = 0, growth = 0;
    // Each character is measured at its own size: size 10 and inc 1 measure three characters at
    // 10, 11 and 12.
    for (char ch : line) {
        total += char_points(m, static_cast<unsigned char>(ch), size + growth);
        growth += inc;
    }
    return total;
}

std::string plain_text_line(int font, std::string_view size_text, std::string_view prefix,
                            std::string_view line_1252) {
    return "BT " + font_prefix(font, size_text) + std::string(prefix) + " 0 0 Td (" +
           pdf::escape_page_text(line_1252) + ")Tj ET" + cr;
}

// Writes a Tf and Td per character, as each has a different size. All of them stay in one BT/ET
// pair because a clipping render mode gathers its glyphs until ET; separate text objects would
// intersect their clips and leave little or nothing for the gradient.
std::string growing_text_line(const pdf::font_metrics& m, int font, double size, double inc,
                              std::string_view prefix, std::string_view line_1252) {
    // The std::string is needed: adding a char to a literal would be pointer arithmetic, not
    // concatenation.
    std::string out = std::string("BT") + cr;
    double growth = 0;
    for (std::size_t i = 0; i < line_1252.size(); ++i) {
        // Td moves from the start of the previous glyph, not from its end, so the step is the
        // previous glyph's width. growth has already been raised by then, hence the "- inc" to get
        // back to the size that glyph was drawn at.
        const double advance =
            i == 0 ? 0 : char_points(m, static_cast<unsigned char>(line_1252[i - 1]), size + growth - inc);
        out += font_prefix(font, geometry::stream_number(size + growth)) + std::string(prefix) + " " +
               geometry::stream_number(advance) + " 0 Td (" + pdf::escape_page_char(line_1252[i]) + ")Tj" +
               cr;
        growth += inc;
    }
    return out + "ET" + cr;
}

// Places each character by pitch instead of by its own width. The leading cm sets the reference
// point in the first cell, its middle or its right edge, and stands before BT because cm is not
// allowed inside a text object.
std::string fixed_pitch_line(const pdf::font_metrics& m, int font, double size, double inc, double pitch,
                             int cell_align, std::string_view prefix, std::string_view line_1252) {
    std::string out;
    if (cell_align == 1) out += "1 0 0 1 " + geometry::stream_number(pitch / 2) + " 0 cm" + cr;
    if (cell_align == 2) out += "1 0 0 1 " + geometry::stream_number(pitch) + " 0 cm" + cr;
    out += std::string("BT") + cr;
    double growth = 0;
    for (std::size_t i = 0; i < line_1252.size(); ++i) {
        const double glyph = char_points(m, static_cast<unsigned char>(line_1252[i]), size + growth);
        std::string dx;
        if (i == 0) {
            dx = cell_align == 1   ? geometry::stream_number(-glyph / 2)
                 : cell_align == 2 ? geometry::stream_number(-glyph)
                                   : "0";
        } else {
            const double advance =
                char_points(m, static_cast<unsigned char>(line_1252[i - 1]), size + growth - inc);
            // Goes from the previous glyph's centre to this one's, keeping centres one pitch
            // apart. With pitch 10, centred cells and glyphs 6 and 4 wide, the first starts at 5 -
            // 3 = 2 and the second at 2 + (3 + 10 - 2) = 13, so their centres are 5 and 15.
            dx = geometry::stream_number(advance / 2 + pitch - glyph / 2);
        }
        out += font_prefix(font, geometry::stream_number(size + growth)) + std::string(prefix) + " " + dx +
               " 0 Td (" + pdf::escape_page_char(line_1252[i]) + ")Tj" + cr;
        growth += inc;
    }
    return out + "ET" + cr;
}

// Scales and turns the shading to the line's box, then paints it; "sh" fills the current clip, so
// it must follow the glyphs' ET and precede the Q that drops the clip.
std::string paint_gradient(double z, std::string_view z_text, double w, std::size_t row, bool linear,
                           std::string_view angle_or_radius, int ascent, int descent) {
    const std::string grad = " sh EX";
    const std::string name = "BX /Grad" + std::to_string(row);
    const int depth = std::abs(descent);
    // The share of the height below the baseline. Ascent 800, descent -200 and z 10 give d 0.2 and
    // h 2, so the linear shading starts 2 points under the baseline. Metrics that are both 0 give
    // 0 instead of a division by zero.
    const double d = depth + ascent != 0 ? static_cast<double>(depth) / (depth + ascent) : 0;
    const double h = z * d;
    // Each number carries its own sign: a falling size writes "-5", never
    // "- -5".
    const std::string down = "1 0 0 1 0 " + geometry::stream_number(-h) + " cm ";
    std::string out;
    if (linear) {
        // Only these four angles are drawn; the shading's x axis then runs right, up, left or
        // down. For another angle line stays empty and just the closing Q is written.
        const double a = num(angle_or_radius);
        std::string line;
        if (a == 0)
            line = down + geometry::stream_number(w) + " 0 0 " + geometry::stream_number(-w) + " 0 " +
                   geometry::stream_number(z / 2) + " cm " + name + grad;
        else if (a == 90)
            line = down + " 0 " + std::string(z_text) + " " + std::string(z_text) + " 0 " +
                   geometry::stream_number(w / 2) + " 0 cm " + name + grad;
        else if (a == 180)
            line = down + geometry::stream_number(-w) + " 0 0 " + geometry::stream_number(-w) + " " +
                   geometry::stream_number(w) + " 0 cm " + name + grad;
        else if (a == 270)
            line = down + " 0 " + geometry::stream_number(-z) + " " + geometry::stream_number(-w / 2) +
                   " 0 " + geometry::stream_number(w / 2) + " " + std::string(z_text) + " cm " + name + grad;
        if (!line.empty()) out += cr + line + cr;
    } else {
        // An empty radius means half the line's width. A given one is used as a plain number in
        // user space units, and the circle's centre lies on the baseline at the middle of the
        // line.
        const double r = angle_or_radius.empty() ? w / 2 : num(angle_or_radius);
        // The parentheses make the middle a std::string before cr is added; cr plus a bare literal
        // would be pointer arithmetic.
        out += cr +
               ("1 0 0 1 " + geometry::stream_number(w / 2) + " -0 cm " + geometry::stream_number(r) +
                " 0 0 " + geometry::stream_number(r) + " 0 0 cm " + name + grad) +
               cr;
    }
    return out + "Q" + cr;
}

// Works in two stages: first value and modules are settled, with every refusal returning early,
// then the lines are written. One bad line in a "|" value therefore drops the whole item, not just
// that line.
std::string draw_item(const item_page& p, int& cell_align,
                      const std::function<void(const std::string&)>& message) {
    const variable_item& row = *p.row;
    const variable_family family = family_of(row[vcol_type]);
    if (family == variable_family::image) return {};
    // Runs even when on_page is false, so a text row that is left off this page still sets
    // cell_align for the rows after it.
    const item_cells cells = read_item_cells(row, cell_align);
    item_paint paint = item_colours(row, *p.colors);
    const pdf::font_metrics& m = pdf::metrics_of(face_of(cells.font));

    std::optional<barcodes::symbology> kind;
    if (family == variable_family::barcode) {
        kind = barcodes::symbology_named(row[vcol_type]);
        if (!kind) return {};  // a type the table does not offer draws nothing
    }
    std::string value = p.value;
    // A record without a value gets no symbol: a blank Code 128 or Code 39
    // would scan as a code that encodes nothing.
    if (kind && value.empty()) return {};
    // The user finds the record by the value; the caller adds its pages.
    const auto refused = [&](std::string_view line, const barcodes::barcode_result& r) {
        std::string text = barcodes::number_message(*kind, line, r);
        // The value is put in front only when the encoder's message does not already contain it,
        // so it is not named twice.
        if (text.find(line) == std::string::npos) text = std::string(line) + ": " + text;
        message(text);
    };
    const bool ean = kind == barcodes::symbology::ean_13, upc = kind == barcodes::symbology::upc_a;
    if (ean || upc) {
        const barcodes::barcode_result r = barcodes::encode(*kind, value);
        if (!r.ok()) {
            refused(value, r);
            return {};
        }
        value = r.value;
    }
    // This symbology encodes digits in pairs, so an odd count gets a leading zero: "123" becomes
    // "0123".
    if (kind == barcodes::symbology::interleaved_2_of_5 && value.size() % 2 == 1) value.insert(0, "0");
    // A "|" starts a new line of the symbol.
    const std::vector<std::string_view> lines = base::split_text(value, '|');
    // Filled in step with lines, so modules[li] belongs to lines[li]; it stays empty for text
    // items.
    std::vector<std::string> modules;
    if (ean || upc) {
        // Checked and completed above; the line is the 13-digit number.
        modules.push_back(barcodes::encode(*kind, p.value).modules);
    } else if (kind) {
        for (const std::string_view line : lines) {
            const barcodes::barcode_result r = barcodes::encode(*kind, line);
            if (!r.ok()) {
                refused(line, r);
                return {};
            }
            modules.push_back(r.modules);
        }
    }

    // Points, read whole: a run first refuses a size that is no number.
    const auto points_of = [](const std::string& cell) {
        return geometry::length_in(cell, geometry::unit::mm).value_or(0);
    };
    const double S = points_of(cells.ttext_size), inc = points_of(cells.tincrease_by);
    const std::string s_text = size_operand(cells.ttext_size, S);
    const item_anchor anchor =
        place_item(cells.tp_x, cells.tp_y, p.pg_no, p.pg_width, p.pg_height, p.out_index);
    const double symbol_width = cell_points(row[vcol_width]);
    const double bar_height = cells.lead_points;
    const double rotation = num(cells.trot);
    int align = cells.align;
    // On a mirrored page Left and Right trade places, 0 becoming 2 and 2 becoming 0, so that the
    // item extends away from the mirrored edge as it did from the original one. Centre and an
    // unmatched alignment stay as they are.
    if (anchor.left_page && align != 1 && align != -1) align = 2 - align;

    std::string out;
    double line_y = anchor.y;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        // Noted from the UTF-8 line before its conversion to Windows-1252, and only when the line
        // is really printed.
        if (p.unprintable && p.on_page) p.unprintable->note(lines[li]);
        const std::string text = pdf::to_windows_1252(lines[li]);
        const double pitch = kind ? 0 : cells.kern_pitch;
        const double tw = line_width(m, text, S, inc, pitch);
        if (p.on_page) {
            double a = 0, so = 0;
            // The start of a line relative to the anchor. A width of 100 gives 0, -50 and -100 for
            // left, centre and right, and 100 when the alignment cell matched none of them.
            auto offset = [&](double width) {
                switch (align) {
                    case 0: return 0.0;
                    case 1: return width / -2;
                    case 2: return -width;
                    default: return width;
                }
            };
            // For a barcode the alignment moves the symbol (so), while its readable text is
            // centred under the symbol (a), whatever the alignment is.
            if (kind) {
                a = tw / -2;
                so = offset(symbol_width);
            } else {
                a = offset(tw);
            }
            // Written before the "q", so these colours remain set after the line's Q. "None"
            // writes no operator and leaves the earlier colour standing.
            out += paint.fill_op + " " + paint.stroke_op + cr;
            out += "q 1 0 0 1 " + geometry::stream_number(anchor.x) + " " + geometry::stream_number(line_y) +
                   " cm" + cr;
            // Rotates counterclockwise about the line's own anchor point. It comes before the
            // alignment shift, so that the shift runs along the turned baseline; 90 degrees writes
            // "0 1 -1 0".
            if (rotation != 0) {
                const double c = geometry::cos_deg(rotation), s = geometry::sin_deg(rotation);
                out += geometry::stream_number(c) + " " + geometry::stream_number(s) + " " +
                       geometry::stream_number(-s) + " " + geometry::stream_number(c) + " 0 0 cm" + cr;
            }
            if (!kind) {
                // No glyphs can be drawn without a positive size, but the open "q" still has to be
                // closed.
                if (S <= 0) {
                    out += std::string("Q") + cr;
                } else {
                    out += "1 0 0 1 " + geometry::stream_number(a) + " 0 cm" + cr;
                    const bool plain = cells.kern_pitch == 0 && inc == 0;
                    if (cells.kern_pitch != 0)
                        out += fixed_pitch_line(m, cells.font, S, inc, cells.kern_pitch, cell_align,
                                                paint.render_prefix, text);
                    else if (plain)
                        out += plain_text_line(cells.font, s_text, paint.render_prefix, text);
                    else
                        out += growing_text_line(m, cells.font, S, inc, paint.render_prefix, text);
                    // paint_gradient writes the closing Q itself, so only the other branch adds
                    // one. For growing text z lies one step above the last glyph: S 10, inc 1 and
                    // three characters draw at 10, 11 and 12 and give z 13.
                    if (p.gobj >= 1) {
                        const double z = plain ? S : S + inc * static_cast<double>(text.size());
                        out += paint_gradient(z, plain ? s_text : geometry::stream_number(z), tw, p.row_index,
                                              p.colors->lin_val, p.colors->angrad, m.ascent, m.descent);
                    } else {
                        out += std::string("Q") + cr;
                    }
                }
            } else {
                const std::string& mods = modules[li];
                const auto n = static_cast<double>(mods.size());
                // The width is rounded to three decimals and read back, so that the bar positions
                // use exactly the width that is stroked. 95 modules over 106 points give "1.116"
                // rather than 1.11579. An empty symbol gets 0 instead of a division by zero.
                const std::string module_width =
                    geometry::stream_number(n > 0 ? symbol_width / n : 0, module_decimals);
                const double mw = num(module_width);
                out += "1 0 0 1 " + geometry::stream_number(so - mw / 2) + " 0 cm" + cr + module_width +
                       " w" + cr;
                // The step that makes room for the digits: at S 10 guard bars start at height 3
                // and the others at 9.
                const double guard_base = S * 0.3;
                if (paint.stroke) {
                    for (std::size_t i = 0; i < mods.size(); ++i) {
                        const double x = static_cast<double>(i) * mw;
                        if (mods[i] == '1') {
                            const std::size_t k = i + 1;
                            double y1 = 0;
                            if (ean || upc) {
                                // Of the 95 modules, 1 to 3 are the start guard, 46 to 50 the
                                // centre guard and 93 to 95 the end guard; between them lie two
                                // halves of 6 digits at 7 modules each. k counts from 1.
                                const bool guard = k <= 3 || (k >= 46 && k <= 50) || k >= 93;
                                y1 = guard ? guard_base : 3 * guard_base;
                            }
                            out += geometry::stream_number(x) + " " + geometry::stream_number(y1) + " m " +
                                   geometry::stream_number(x) + " " + geometry::stream_number(bar_height) +
                                   " l s " + cr;
                        }
                    }
                }
                // The first digit stands left of the bars, the other twelve under their own
                // modules.
                if (ean && paint.fill && text.size() == 13) {
                    const double w1 = points_of_mm(
                        S / 72 * (m.width_of(static_cast<unsigned char>(text[0])) * 1.2 / 1000 * 25.4));
                    out += "1 0 0 1 " + geometry::stream_number(3 * mw) + " 0 cm" + cr;
                    // Undoes the 3-module shift and goes w1 further left, w1 being 1.2 times the
                    // digit's width. With mw 1 and w1 6, the shift to 3 and the "-9" end at -6.
                    // The minus sign is written literally, so the number after it must not be
                    // negative.
                    out += "BT " + font_prefix(cells.font, s_text) + "-" +
                           geometry::stream_number(3 * mw + w1) + " 0 Td (" + text.substr(0, 1) + ")Tj ET" +
                           cr;
                    // Each cm adds to the one before: 3 + 6 * 7 = 45 modules after the left half,
                    // and the 5 of the centre guard bring the right half to module 50.
                    for (int i = 1; i <= 6; ++i) {
                        out += digit_object(cells.font, s_text, "0",
                                            text.substr(static_cast<std::size_t>(i), 1));
                        out += "1 0 0 1 " + geometry::stream_number(7 * mw) + " 0 cm" + cr;
                    }
                    out += "1 0 0 1 " + geometry::stream_number(5 * mw) + " 0 cm" + cr;
                    for (int i = 7; i <= 12; ++i) {
                        out += digit_object(cells.font, s_text, "0",
                                            text.substr(static_cast<std::size_t>(i), 1));
                        if (i < 12) out += "1 0 0 1 " + geometry::stream_number(7 * mw) + " 0 cm" + cr;
                    }
                } else if (upc && paint.fill && text.size() == 13) {
                    // The digits are drawn as two blocks of five, so the width of a whole block is
                    // needed to centre it.
                    auto group = [&](std::size_t from, std::size_t count) {
                        double w = 0;
                        for (std::size_t i = from; i < from + count; ++i)
                            w += m.width_of(static_cast<unsigned char>(text[i]));
                        return points_of_mm(S / 72 * (w / 1000 * 25.4));
                    };
                    // text[0] is skipped: the first printed digit is text[1], set left of the
                    // bars, and the last is text[12], set to their right.
                    const double w1 = points_of_mm(
                        S / 72 * (m.width_of(static_cast<unsigned char>(text[1])) * 1.2 / 1000 * 25.4));
                    const double g1 = group(2, 5), g2 = group(7, 5);
                    out += "1 0 0 1 " + geometry::stream_number(3 * mw) + " 0 cm" + cr;
                    out += "BT " + font_prefix(cells.font, s_text) + "-" +
                           geometry::stream_number(3 * mw + w1) + " 0 Td (" + text.substr(1, 1) + ")Tj ET" +
                           cr;
                    // Offsets count from module 3, so 21 is module 24, the middle of 3 to 45, and
                    // 68 is module 71, the middle of 50 to 92. The last digit at 92 starts at
                    // module 95, where the bars end.
                    out += digit_object(cells.font, s_text, geometry::stream_number(21 * mw - g1 / 2),
                                        text.substr(2, 5));
                    out += digit_object(cells.font, s_text, geometry::stream_number(68 * mw - g2 / 2),
                                        text.substr(7, 5));
                    out += digit_object(cells.font, s_text, geometry::stream_number(92 * mw),
                                        text.substr(12, 1));
                } else if (!ean && !upc && paint.fill && S > 0) {
                    // Takes back the half module of the bar origin and centres the text one size
                    // below the bars: a symbol 100 wide with text 40 wide starts it at 50 - 20 =
                    // 30. S must be above 0, since the minus sign is written in front of the size
                    // text.
                    out += "1 0 0 1 " + geometry::stream_number(mw / 2 + symbol_width / 2 + a) + " -" +
                           s_text + " cm" + cr;
                    out += inc == 0 ? plain_text_line(cells.font, s_text, "", text)
                                    : growing_text_line(m, cells.font, S, inc, "", text);
                }
                out += std::string("Q") + cr;
            }
        }
        // The absolute value makes lines run down the page even with a negative height cell.
        // Symbols of a "|" value are stacked by their bar height in the same way.
        line_y -= std::fabs(cells.lead_points);
    }
    return out;
}

void barcode_refusals::add(const std::string& text, std::int64_t page) { values_.add(text, page); }

// Returns an empty string when nothing was refused, so a caller can tell there is nothing to
// report. The cut list of values comes first, then one sentence with the numbers of all refusals
// as ranges; records changes only that sentence's wording.
std::string barcode_refusals::text(bool records) const {
    if (values_.empty()) return {};
    const base::cut_list cut = values_.lines("page", "pages");
    return base::with_left_out_line(cut, " more value cannot be drawn.", " more values cannot be drawn.") +
           (records ? "\rThese records were written without their barcode: "
                    : "\rThese pages were written without their barcode: ") +
           base::number_ranges_text(values_.numbers()) + ".";
}

}  // namespace orvane
