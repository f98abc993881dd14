/*
 * Works out which pages a run writes, what text each one gets, where it goes and the page
 * operators that draw it. Pages are passed as k, counted from 0, while the page numbers people
 * type count from 1. add_text_composer alone keeps state: it moves through numbers and records
 * from call to call, so its next() has to be called in page order. add_text_page_lines joins the
 * drawing functions: for each line it measures, aligns, opens a graphics state, draws, paints the
 * gradient and closes the state again. The functions agree through shared conventions, such as the
 * gradient's two-stop test and the character sizes used in measuring and drawing.
 */
#include "tools/pages/add_text/add_text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/colors.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/page_list.h"
#include "pdf/page/page_text.h"

namespace orvane {

namespace {

using geometry::short_number;

// Ends each operator line; PDF reads a lone carriage return as white space.
constexpr char cr = '\r';
// The None row of both colour popups, which add_text_render_ops compares with the pickers; it has
// to agree with the row the form stores.
constexpr int none_row = 11;

// The whole part of a number read from a text, held within the house bounds
// so that no typed value overflows a counter.
std::int64_t whole(double v, std::int64_t bound = base::limits::max_sequential_number) {
    // The bounds are tested as doubles before the cast, because a double beyond 64 bits has no
    // defined integer value. So -2.9 gives -2, a number past the bound gives the bound, and NaN or
    // infinity gives 0.
    if (!std::isfinite(v)) return 0;
    v = std::trunc(v);
    if (v > static_cast<double>(bound)) return bound;
    if (v < -static_cast<double>(bound)) return -bound;
    return static_cast<std::int64_t>(v);
}

double qty(const add_text_settings& s) { return s.pg_qty.number(); }

// These two words turn on mirroring for every second page. set_pg_no writes them out in full when
// a single letter is typed.
bool right_left(const add_text_settings& s) { return base::same_text(s.pg_no, "Right,Left"); }
bool bottom_top(const add_text_settings& s) { return base::same_text(s.pg_no, "Bottom,Top"); }

// A held number written as typed; one that holds none (every run refuses
// it first) as 0.
std::string operand_text(const geometry::held_number& n) {
    // The typed digits go to the page as they stand, with only blanks and tabs trimmed from the
    // ends, so " 12.50 " is written as 12.50.
    if (n.value()) {
        const std::string_view typed = n.text();
        std::size_t b = 0, e = typed.size();
        while (b < e && (typed[b] == ' ' || typed[b] == '\t')) ++b;
        while (e > b && (typed[e - 1] == ' ' || typed[e - 1] == '\t')) --e;
        return std::string(typed.substr(b, e - b));
    }
    return geometry::stream_number(n.number());
}

// The opposite of a number text ("10" gives "-10", "-2" gives "2").
std::string negated(const std::string& text) {
    // Works on the text and not on a number, so the digits stay exactly as they were written; a
    // leading plus is replaced, giving "-4" for "+4".
    if (!text.empty() && text[0] == '-') return text.substr(1);
    if (!text.empty() && text[0] == '+') return "-" + text.substr(1);
    return "-" + text;
}

// The advance of one character set at `size` points, in exact points as
// the line width is.
double advance(const pdf::font_metrics& m, unsigned char code, double size) {
    // Font widths are thousandths of the text size: a width of 500 at 12 points advances 6 points.
    // The factors are multiplied in the same order as in add_text_line_width; another order could
    // round differently and part the measured width from the drawn one.
    const double w = m.width_of(code);
    const double v = size / 72;
    const double a = w / 1000;
    const double b = a * 25.4;
    return geometry::to_points(v * b, geometry::unit::mm);
}

// Empty pieces are kept and there is always at least one: "A||B" gives "A", "" and "B", so an
// empty line still takes its place. The pieces only view the text, which has to outlive them.
std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> out;
    while (true) {
        const std::size_t p = text.find(at);
        out.push_back(text.substr(0, p));
        if (p == std::string_view::npos) break;
        text.remove_prefix(p + 1);
    }
    return out;
}

}  // namespace

// --- pages -----------------------------------------------------------------

bool add_text_repeat_mode(const add_text_settings& s) { return qty(s) >= 1; }

// In repeat mode the source's length plays no part: a Qty of 5 gives five pages whether the file
// has one page or forty.
std::int64_t add_text_output_pages(const add_text_settings& s, std::int64_t source_pages) {
    if (add_text_repeat_mode(s)) return whole(qty(s));
    return source_pages;
}

geometry::page_selection add_text_selection(const add_text_settings& s, std::int64_t source_pages) {
    return geometry::page_selection(
        geometry::fenced_page_list(s.pg_no, source_pages, geometry::others_word::as_typed));
}

// k counts from 0, so page 1 is k = 0 and the odd pages are those with an even k. Only odd and all
// look at the first page tick, as even never reaches page 1. Under Selected a Qty above 0 stamps
// every output page, since these are copies of one page and the list cannot tell them apart.
bool add_text_stamps(const add_text_settings& s, const geometry::page_selection& selection, std::int64_t k) {
    const bool skip_first = s.first_page && k == 0;
    switch (s.odd_even) {
        case add_text_pages::odd: return k % 2 == 0 && !skip_first;
        case add_text_pages::even: return k % 2 == 1;
        case add_text_pages::all: return !skip_first;
        case add_text_pages::selected: return selection.selects(k + 1) || qty(s) > 0;
    }
    return false;
}

// Checks only repeat mode. add_text_source_page takes 1 from the page without testing it, so it
// relies on the range from 1 to source_pages being enforced here first.
std::optional<std::string> add_text_check(const add_text_settings& s, std::int64_t source_pages) {
    if (!add_text_repeat_mode(s)) return std::nullopt;
    if (qty(s) > static_cast<double>(base::limits::max_user_count)) {
        return "Qty can be at most " + std::to_string(base::limits::max_user_count) + ".";
    }
    // The field holds the one page to repeat: a whole number, never the
    // page its text begins with ("2.5" is no page 2).
    auto r = geometry::read_whole_number("Selected", s.pg_no, geometry::any_length);
    if (!r.refusal.empty()) return std::move(r.refusal);
    // Where no number was read, 0 stands in, and the range test below refuses it.
    const double typed = r.value.value_or(0);
    const std::int64_t page = whole(typed);
    if (page < 1 || page > source_pages) {
        return "Page " + short_number(typed) + " to repeat is not in this file.";
    }
    return std::nullopt;
}

// Repeat mode gives the same index for every k, "7" giving 6; otherwise output and source pages
// run one to one.
std::int64_t add_text_source_page(const add_text_settings& s, std::int64_t k) {
    // The one page to repeat, as add_text_check read it whole.
    if (add_text_repeat_mode(s)) return whole(geometry::held_count::read(s.pg_no).value_or(0)) - 1;
    return k;
}

// --- stamp text --------------------------------------------------------------

std::vector<std::string> add_text_data_warnings(const add_text_settings& s, std::int64_t source_pages) {
    std::vector<std::string> out;
    if (s.records.empty()) return out;
    // One record is expected for each source page, or for each copy when Selected has a Qty: 8
    // records for a Qty of 10 are too few. Neither case stops the run, as next() stamps no field
    // once the records are used up and leaves surplus ones unread.
    const std::int64_t expected =
        s.odd_even == add_text_pages::selected && qty(s) > 0 ? whole(qty(s)) : source_pages;
    const auto count = static_cast<std::int64_t>(s.records.size());
    if (count < expected) out.emplace_back("Warning : Not enough data available");
    if (expected < count) out.emplace_back("Warning : Excess data will be ignored.");
    return out;
}

std::string add_text_number(std::int64_t number, std::size_t min_digits, bool of_pages,
                            std::int64_t page_count) {
    // Without a minimum the plain number is returned, and of_pages has no effect. With 3 digits
    // and 12 pages, 7 becomes "007 of 12".
    if (min_digits == 0) return std::to_string(number);
    // The sign is kept out of the padding, so -7 with 3 digits becomes "-007". Negating as
    // unsigned also holds for the lowest 64-bit value, which has no positive signed counterpart.
    std::string digits = std::to_string(number < 0 ? -static_cast<unsigned long long>(number)
                                                   : static_cast<unsigned long long>(number));
    if (digits.size() < min_digits) digits.insert(0, min_digits - digits.size(), '0');
    std::string out = (number < 0 ? "-" : "") + digits;
    if (of_pages) out += " of " + std::to_string(page_count);
    return out;
}

add_text_composer::add_text_composer(const add_text_settings& s, std::int64_t source_pages,
                                     pdf::unprintable_characters* unprintable)
    : s_(s), unprintable_(unprintable), source_pages_(source_pages) {
    const double d = s.digits.number();
    // The pattern is held to the longest number text the house allows.
    if (d > 0) pattern_.assign(static_cast<std::size_t>(whole(d, base::limits::max_value_digits)), '0');
    // One below the start, because next() counts up before it prints: a start of 5 is held as 4
    // and the first page shows 5.
    number_ = whole(s.num_start.number() - 1);
}

// The characters are noted before the conversion, while the text is still whole. The result has
// one byte per character, which the width and drawing functions count on when they go through a
// line byte by byte. The collector is optional.
std::string add_text_composer::printed(std::string_view utf8) {
    if (unprintable_) unprintable_->note(utf8);
    return pdf::to_windows_1252(utf8);
}

std::string add_text_composer::next(bool in_list) {
    // Counts on every call, also for a page that gets no stamp, so the number follows the page:
    // with a start of 1 and only page 3 listed, page 3 shows 3.
    ++number_;
    const bool data = !s_.records.empty();
    std::string text;
    // A page outside the list gets an empty text unless there are records or a Qty, and
    // add_text_page_lines draws nothing for an empty text.
    if (in_list || data || add_text_repeat_mode(s_)) {
        text = printed(s_.prefix_text);
        if (!s_.num_start.empty())
            text += add_text_number(number_, pattern_.size(), s_.of_pages, source_pages_);
        text += printed(s_.suffix_text);
    }
    // A record is used up only by a page in the list, so records pair with stamped pages and not
    // with source pages: with pages 2 and 5 listed, page 5 takes the second record.
    if (data && in_list && record_ < s_.records.size()) {
        const auto fields = split(s_.records[record_], '\t');
        ++record_;
        // A field number the record lacks stamps no field.
        const std::int64_t j = whole(s_.field.number() - 1);
        if (j >= 0 && static_cast<std::size_t>(j) < fields.size())
            text += printed(fields[static_cast<std::size_t>(j)]);
    }
    return text;
}

// --- position ------------------------------------------------------------------

add_text_position add_text_place(const add_text_settings& s, double w, double h, geometry::unit u) {
    // Works out two origins, one as typed and one mirrored, from which add_text_origin picks for
    // each page. A negative position counts back from the far edge: on a page 600 points wide, an
    // X of -50 points gives 550. An empty field centres both origins.
    auto P = [u](const geometry::held_length& t) { return t.points(u); };
    add_text_position p;
    const bool rl = right_left(s), bt = bottom_top(s);
    p.x = P(s.p_x);
    if (rl) p.mirrored_x = p.x * -1;
    p.y = P(s.p_y);
    if (bt) p.mirrored_y = p.y * -1;
    if (s.p_x.empty()) p.x = p.mirrored_x = w / 2;
    if (s.p_y.empty()) p.y = p.mirrored_y = h / 2;
    if (s.p_x.number(u) < 0 || s.p_x.text() == "-0") p.x = w + p.x;
    // The mirrored value has its sign turned, so the far edge serves the positive entries here: X
    // 50 gives 550 on a page 600 wide, and X -50 gives 50. A plain "0" needs the text test,
    // because its negative does not compare below 0; it lands on the far edge.
    if (rl && (p.mirrored_x < 0 || s.p_x.text() == "0")) p.mirrored_x = w + p.mirrored_x;
    if (s.p_y.number(u) < 0 || s.p_y.text() == "-0") p.y = h + p.y;
    if (bt && (p.mirrored_y < 0 || s.p_y.text() == "0")) p.mirrored_y = h + p.mirrored_y;
    return p;
}

std::pair<double, double> add_text_origin(const add_text_settings& s, const add_text_position& p,
                                          std::int64_t k) {
    // With k counted from 0 these are pages 2, 4, 6 and so on. Only the axis whose word stands in
    // the page list is mirrored; the other keeps its value.
    const bool facing = k % 2 == 1;
    return {right_left(s) && facing ? p.mirrored_x : p.x, bottom_top(s) && facing ? p.mirrored_y : p.y};
}

// --- measuring and alignment -----------------------------------------------------

double add_text_line_width(const add_text_settings& s, const pdf::font_metrics& m, std::string_view line,
                           geometry::unit u) {
    const double kern = s.p_kern.number(u);
    // A positive kern is a fixed pitch, so the font's widths do not matter: ten characters at 5
    // points make 50 points.
    if (kern > 0) return geometry::to_points(kern, u) * static_cast<double>(line.size());
    const double g = s.increase_by.number();
    const double z = s.text_size.number();
    // Without growth the widths are summed as whole numbers and scaled once, so no rounding error
    // builds up along the line. Widths of 500 and 700 at 10 points give 12 points.
    if (g == 0) {
        long long sum = 0;
        for (char c : line) sum += m.width_of(static_cast<unsigned char>(c));
        const double v = z / 72;
        const double w = static_cast<double>(sum) / 1000;
        const double a = w * 25.4;
        return geometry::to_points(v * a, geometry::unit::mm);
    }
    // Each character is measured at its own size, the first at the plain text size: size 10
    // growing by 2 measures 10, 12, 14. The drawing steps through the same sizes.
    double width = 0, growth = 0;
    for (char c : line) {
        width += advance(m, static_cast<unsigned char>(c), z + growth);
        growth += g;
    }
    return width;
}

// The offset moves the line back from its origin: a width of 80 gives 0, -40 or -80 for left,
// centre and right. On the mirrored pages of Right,Left, left and right change places, so the text
// keeps facing the same way relative to the mirrored edge.
double add_text_align_offset(const add_text_settings& s, double width, std::int64_t k) {
    int a = s.text_align;
    if (right_left(s) && k % 2 == 1) {
        if (a == 0) {
            a = 2;
        } else if (a == 2) {
            a = 0;
        }
    }
    if (a == 1) return width / -2;
    if (a == 2) return width * -1;
    return 0;
}

double add_text_leading(const add_text_settings& s, geometry::unit u) {
    // Its magnitude: the sign sets the alignment.
    return s.p_lead.magnitude(u);
}

// --- drawing ----------------------------------------------------------------------

std::string add_text_size_text(const add_text_settings& s) { return operand_text(s.text_size); }
std::string add_text_width_text(const add_text_settings& s) { return operand_text(s.stroke_width); }

// In PDF, text modes 0, 1, 2 and 3 fill, stroke, do both or do neither, while 5 and 7 also add the
// letters to the clipping path. A gradient is painted through that clip, so it comes first and
// overrides the fill colour. The stroke width is written only where a stroke is drawn.
std::string add_text_render_ops(const add_text_settings& s) {
    const bool text = s.text_color_picker != none_row;
    const bool stroke = s.stroke_color_picker != none_row;
    const std::string w = add_text_width_text(s);
    if (s.gradient.size() >= 2) return stroke ? "5 Tr " + w + " w " : "7 Tr ";
    if (text && !stroke) return "0 Tr ";
    if (!text && stroke) return "1 Tr " + w + " w ";
    if (text && stroke) return "2 Tr " + w + " w ";
    return "3 Tr ";
}

// Leaves a q open, which add_text_page_lines closes with Q once the line and its gradient are
// drawn. The move to the origin is written before the rotation, so the line turns about its own
// origin and not about the page corner.
std::string add_text_line_opening(const add_text_settings& s, double x, double y) {
    std::string out =
        geometry::cmyk_or_black(s.text_col) + " k " + geometry::cmyk_or_black(s.stroke_col) + " K" + cr;
    // Six decimals hold a position in exact points without binary noise.
    out += "q 1 0 0 1 " + geometry::stream_number(x) + " " + geometry::stream_number(y) + " cm" + cr;
    // An angle of 0 writes no matrix. At 90 the cosine is 0 and the sine 1, which gives 0 1 -1 0 0
    // 0, a counterclockwise turn.
    const double a = s.rot.number();
    if (a != 0) {
        const double c = geometry::cos_deg(a), sn = geometry::sin_deg(a);
        out += geometry::stream_number(c) + " " + geometry::stream_number(sn) + " " +
               geometry::stream_number(sn * -1) + " " + geometry::stream_number(c) + " 0 0 cm" + cr;
    }
    return out;
}

// Draws in one of three ways: at a fixed pitch, with growing sizes, or as one string. The pitch is
// tested first and returns, so with both set the sizes do not grow. The offset follows the
// rotation of the opening and so shifts along the line's own direction. The height is returned
// both as a number and as text for the gradient's matrices.
add_text_drawn add_text_draw_line(const add_text_settings& s, const pdf::font_metrics& m,
                                  std::string_view line, double offset, const std::string& render_ops,
                                  geometry::unit u) {
    add_text_drawn d;
    std::string& out = d.text;
    out = "1 0 0 1 " + geometry::stream_number(offset) + " 0 cm" + cr;
    const double kern = s.p_kern.number(u);
    const double g = s.increase_by.number();
    const double size = s.text_size.number();
    const std::string size_text = add_text_size_text(s);
    if (kern != 0) {
        // A pitch typed negative takes its magnitude and the left placement.
        const int placement = kern > 0 ? s.kern_align : 0;
        const double pitch = std::fabs(geometry::to_points(kern, u));
        if (placement == 1) out += "1 0 0 1 " + geometry::stream_number(pitch / 2) + " 0 cm" + cr;
        if (placement == 2) out += "1 0 0 1 " + geometry::stream_number(pitch) + " 0 cm" + cr;
        out += std::string("BT") + cr;
        double previous = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto code = static_cast<unsigned char>(line[i]);
            const double current = advance(m, code, size);
            // The moves add and halve exact widths, whose binary noise the
            // shared writer keeps off the page.
            std::string move;
            if (i == 0) {
                // The moves above have already gone half a pitch or a whole one to the right. The
                // first character thus starts at the line's left, is centred in the first pitch or
                // ends at its right edge.
                move = placement == 0   ? "0"
                       : placement == 1 ? geometry::stream_number(current / -2)
                                        : geometry::stream_number(current / -1);
            } else {
                // Td counts from where the previous character started, not from where it ended.
                // The halves place the centres one pitch apart: widths 4 and 6 at a pitch of 10
                // move by 10 + 2 - 3 = 9, which puts the centres at 2 and 12.
                move = geometry::stream_number((pitch + previous / 2) - current / 2);
            }
            out += "/Fpage " + size_text + " Tf 0 Tc 0 Tw " + render_ops + " " + move + " 0 Td (" +
                   pdf::escape_page_char(line[i]) + ")Tj" + cr;
            previous = current;
        }
        out += std::string("ET") + cr;
        d.box_height = size;
        d.height_text = geometry::stream_number(size);
        return d;
    }
    if (g != 0) {
        out += std::string("BT") + cr;
        double growth = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // Td starts from the previous character's own start, so the move is that character's
            // advance at the size it was drawn in, one step back from the current one. With size
            // 10 and steps of 2, the third character is drawn at 14 and its move is measured at
            // 12.
            const double previous =
                i == 0 ? 0 : advance(m, static_cast<unsigned char>(line[i - 1]), size + growth - g);
            out += "/Fpage " + geometry::stream_number(size + growth) + " Tf 0 Tc 0 Tw " + render_ops + " " +
                   geometry::stream_number(previous) + " 0 Td (" + pdf::escape_page_char(line[i]) + ")Tj" +
                   cr;
            growth += g;
        }
        out += std::string("ET") + cr;
        d.box_height = size + growth;
        d.height_text = geometry::stream_number(d.box_height);
        return d;
    }
    // The whole line goes out as one string, and the reader advances by the font's own widths.
    out += "BT /Fpage " + size_text + " Tf 0 Tc 0 Tw " + render_ops + "0 0 Td (" +
           pdf::escape_page_text(line) + ")Tj ET" + cr;
    d.box_height = size;
    d.height_text = size_text;
    return d;
}

std::string add_text_gradient_paint(const add_text_settings& s, const pdf::font_metrics& m, double width,
                                    double box_height, const std::string& height_text) {
    // The same two-stop test chooses the clipping modes in add_text_render_ops. Were the two to
    // differ, the shading would be painted without a clip, or the text clipped and never painted.
    if (s.gradient.size() < 2) return {};
    const double W = width, H = box_height;
    if (!s.linear) {
        // A radius of 0 or below would scale the shading to nothing and
        // leave the clipped text invisible: it takes the default radius.
        // The radius as the run's check read it whole, never the number it
        // begins with.
        double r = s.ang_rad.empty() ? W / 2 : s.ang_rad.number();
        if (!(r > 0)) r = W / 2;
        return cr +
               ("1 0 0 1 " + geometry::stream_number(W / 2) + " -0 cm " + geometry::stream_number(r) +
                " 0 0 " + geometry::stream_number(r) + " 0 0 cm BX /Shorvane sh EX") +
               cr;
    }
    // Magnitudes are taken, so a descent stored as negative works as well. With a height of 12, an
    // ascent of 750 and a descent of 250, D is 3, and the shading starts 3 points below the
    // baseline to cover the descenders.
    const double ascent = std::abs(m.ascent), descent = std::abs(m.descent);
    // A font without ascent or descent has no descender to shift by.
    const double D = ascent + descent == 0 ? 0 : H * (descent / (ascent + descent));
    const std::string shift = "1 0 0 1 0 " + geometry::stream_number(-D) + " cm";
    const std::string& Hs = height_text;
    // The angle as the run's check read it whole.
    const double angle = s.ang_rad.number();
    std::string body;
    // Each matrix lays the shading's x axis along the box: rightward over the width for 0, upward
    // over the height for 90, and from the far side back for 180 and 270. Other angles have no
    // matrix and give an empty text.
    if (angle == 0) {
        body = shift + " " + geometry::stream_number(W) + " 0 0 " + geometry::stream_number(-W) + " 0 " +
               geometry::stream_number(H / 2);
    } else if (angle == 90) {
        body = shift + "  0 " + Hs + " " + Hs + " 0 " + geometry::stream_number(W / 2) + " 0";
    } else if (angle == 180) {
        body = shift + " " + geometry::stream_number(-W) + " 0 0 " + geometry::stream_number(-W) + " " +
               geometry::stream_number(W) + " 0";
    } else if (angle == 270) {
        body = shift + "  0 " + negated(Hs) + " " + geometry::stream_number(-(W / 2)) + " 0 " +
               geometry::stream_number(W / 2) + " " + Hs;
    } else {
        return {};
    }
    return cr + body + " cm BX /Shorvane sh EX" + cr;
}

std::string add_text_page_lines(const add_text_settings& s, const pdf::font_metrics& m,
                                std::string_view stamp, const add_text_position& p, std::int64_t k,
                                bool stamped, geometry::unit u) {
    std::string out;
    if (stamp.empty() || !stamped) return out;
    auto [x, y] = add_text_origin(s, p, k);
    const std::string render_ops = add_text_render_ops(s);
    const double leading = add_text_leading(s, u);
    // Each "|" in the stamp starts a new line. Lines step down the page and not along the
    // rotation, as y changes outside the line's own state: Y 700 with a leading of 14 puts the
    // third line at 672.
    for (std::string_view line : split(stamp, '|')) {
        // Measured before drawing, because both the alignment and the gradient need the width.
        const double width = add_text_line_width(s, m, line, u);
        const double offset = add_text_align_offset(s, width, k);
        out += add_text_line_opening(s, x, y);
        const add_text_drawn d = add_text_draw_line(s, m, line, offset, render_ops, u);
        out += d.text;
        out += add_text_gradient_paint(s, m, width, d.box_height, d.height_text);
        // Drops the line's moves and, with a gradient, the clip made of its letters. Without it
        // the next line would start from this one's position and show only inside those letters.
        out += std::string("Q") + cr;
        y -= leading;
    }
    return out;
}

}  // namespace orvane
