/*
 * Turns the shape settings into PDF page content and into the page object that carries it. Lengths
 * are first resolved against the page size and the run's values, a builder for each kind then
 * writes the path, and shapes_content arranges shape, copies and the original page in the right
 * order. The builders share a convention on graphics states: some open a state with "q" and move
 * the origin, and opens_state and translates must describe exactly what they do. Resource names
 * written into the content have to match those that shapes_page registers.
 */
#include "tools/pages/shapes/shapes_draw.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/text_compare.h"
#include "geometry/field_text.h"
#include "geometry/number_text.h"
#include "geometry/page_list.h"
#include "geometry/units.h"
#include "pdf/page/page_writer.h"
#include "pdf/writer/gradient.h"
#include "pdf/writer/opacity.h"

namespace orvane {

namespace {

constexpr char cr = '\r';
using geometry::read_number;
using geometry::stream_number;

// Reads a coordinate in one of three ways. On a page 600 points wide an empty text gives 300, a
// value of 50 gives 50 and -50 gives 550. The text is searched for a minus because "-0" means the
// far edge, 600, and its numeric value cannot be told from 0 by comparison.
double resolve(std::string_view text, double extent, double value) {
    if (text.empty()) return extent / 2.0;
    if (value < 0 || (value == 0 && text.find('-') != std::string_view::npos)) return extent + value;
    return value;
}

// Tells whether the builder of this kind starts its output with "q". The plain box and the line do
// not, so shapes_content opens a state for a clip itself; a wrong answer here would leave "q" and
// "Q" unbalanced.
bool opens_state(shapes_kind k, double radius) {
    switch (k) {
        case shapes_kind::box: return radius != 0.0;
        case shapes_kind::circle:
        case shapes_kind::oval:
        case shapes_kind::triangle:
        case shapes_kind::free: return true;
        case shapes_kind::line: return false;
    }
    return false;
}

// Names the kinds whose builder leaves the origin at the shape's centre. The clip code moves the
// origin back for these before it draws the page. Triangles and free paths use page coordinates
// and need no such move.
bool translates(shapes_kind k, double radius) {
    return k == shapes_kind::circle || k == shapes_kind::oval || (k == shapes_kind::box && radius != 0.0);
}

geometry::ellipse_part part_of(int row) {
    // The range is tested before the cast, so a row outside 0 to 8 ends as none and never as an
    // unnamed enum value.
    if (row < 0 || row > 8) return geometry::ellipse_part::none;
    return static_cast<geometry::ellipse_part>(row);
}

// What a shape that opens its own state appends after its path.
std::string closing(const shapes_paint& p, const std::string& block) {
    // For a clip the state stays open: the caller still has to write "W n", draw the page inside
    // and close the state itself.
    if (p.clip) return {};
    if (!p.gradient) return shapes_operator(p) + " Q" + cr;
    return block + " Q" + cr;
}

// Lists path construction only. Painting, clipping and state operators are left out, because the
// builders add those themselves.
bool is_path_operator(std::string_view word) {
    return word == "m" || word == "l" || word == "c" || word == "v" || word == "y" || word == "h" ||
           word == "re";
}

}  // namespace

shapes_numbering number_shapes(pdf::object_numbers& numbers, pdf::reference tree, std::int64_t pages,
                               std::size_t gradient_stops) {
    shapes_numbering n;
    n.tree = tree;
    // A negative count is raised to 0 first, since the cast to an unsigned type would make it
    // enormous.
    n.pages = numbers.reserve_sheets(static_cast<std::size_t>(std::max<std::int64_t>(pages, 0)));
    // Two stops is the same limit as in shapes_paint_of and shapes_page, so a number is reserved
    // just when a page will refer to the shading. The count passed in must therefore be that of
    // the same settings.
    if (gradient_stops >= 2) {
        n.shading = numbers.reserve().number;
    }
    return n;
}

std::vector<std::int64_t> shapes_selected_pages(const shapes_settings& s, std::int64_t count) {
    std::vector<std::int64_t> out;
    // The choice the step carries, which the page radio last clicked always
    // is: a replay draws on the pages the recorded run drew on.
    if (s.odd_even == static_cast<int>(shapes_pages::selected)) {
        std::string t = geometry::fenced_page_list(s.pg_no, count, geometry::others_word::as_typed);
        if (t.size() < 2) return out;
        std::string_view items(t);
        // Drops the first and last character, the fence around the list, and leaves the items with
        // commas between them.
        items = items.substr(1, items.size() - 2);
        while (true) {
            const std::size_t comma = items.find(',');
            // Page numbers count from 1 and the result from 0, so 3 becomes 2. Items that are not
            // finite or lie outside the document are skipped, and the rest keep the order of the
            // list.
            const double v = std::trunc(read_number(items.substr(0, comma)) - 1.0);
            if (std::isfinite(v) && v >= 0 && v < static_cast<double>(count)) {
                out.push_back(static_cast<std::int64_t>(v));
            }
            if (comma == std::string_view::npos) break;
            items.remove_prefix(comma + 1);
        }
        return out;
    }
    // Here i counts from 0, so the odd pages 1, 3 and 5 are those with an even i. A choice outside
    // the known members selects no page.
    for (std::int64_t i = 0; i < count; ++i) {
        if (s.odd_even == static_cast<int>(shapes_pages::all) ||
            (s.odd_even == static_cast<int>(shapes_pages::odd) && i % 2 == 0) ||
            (s.odd_even == static_cast<int>(shapes_pages::even) && i % 2 == 1)) {
            out.push_back(i);
        }
    }
    return out;
}

// Turns the typed positions into points on this page. The first corner must be resolved before the
// second, because the box case subtracts it.
shapes_coords shapes_resolve(const shapes_settings& s, double width, double height, geometry::unit u) {
    shapes_coords c;
    c.x1 = resolve(s.p_x1.text(), width, s.p_x1.points(u));
    c.y1 = resolve(s.p_y1.text(), height, s.p_y1.points(u));
    const bool box = s.line_box == static_cast<int>(shapes_kind::box);
    // Repeats the far-edge test of resolve but leaves out empty text, whose half-page value is
    // used as it is.
    const auto far = [](std::string_view text, double v) {
        return !text.empty() && (v < 0 || (v == 0 && text.find('-') != std::string_view::npos));
    };
    const double x2 = s.p_x2.points(u);
    c.x2 = resolve(s.p_x2.text(), width, x2);
    // A box holds a size in x2, not a position. With a page width of 600, x1 at 100 and x2 at -50,
    // resolve gives 550 and the subtraction makes 450.
    if (box && far(s.p_x2.text(), x2)) c.x2 -= c.x1;
    const double y2 = s.p_y2.points(u);
    c.y2 = resolve(s.p_y2.text(), height, y2);
    if (box && far(s.p_y2.text(), y2)) c.y2 -= c.y1;
    return c;
}

// Prepares what is the same for every page of the run. An empty stroke or fill text stands for
// "none", and later code tests for just that.
shapes_run_values shapes_run(const shapes_settings& s, geometry::unit u) {
    shapes_run_values r;
    if (s.stroke_color_picker != shapes_colour_none) r.stroke = pdf::gradient_color(s.stroke_col) + " K";
    if (s.fill_color_picker != shapes_colour_none) r.fill = pdf::gradient_color(s.fill_col) + " k";
    r.radius = s.p_r.points(u);
    // The distance from the end of a corner's arc to its curve control point, passed to
    // shapes_rounded_box as k: a radius of 10 gives 5.523.
    r.radius_ctl = r.radius * 0.5523;
    const double n = std::trunc(s.r_n.number());
    // The count is of extra copies, so 2 draws three shapes and 2.9 is cut to 2. Values that are
    // not finite or are too large become 0 before the cast, which would be undefined for them. A
    // negative count is kept, and the drawing loops then run no pass.
    r.repeat_count = std::isfinite(n) && std::fabs(n) < 1e15 ? static_cast<std::int64_t>(n) : 0;
    // Each offset without its sign.
    r.repeat_x = std::fabs(s.r_x.points(u));
    r.repeat_y = std::fabs(s.r_y.points(u));
    return r;
}

shapes_paint shapes_paint_of(const shapes_settings& s, const shapes_run_values& run, geometry::unit u) {
    shapes_paint p;
    p.stroke = run.stroke;
    p.fill = run.fill;
    p.clip = s.clip;
    // With a gradient the builders write the shading block instead of a painting operator, so the
    // plain stroke and fill operator is not used for those shapes.
    p.gradient = s.gradient.size() >= 2;
    p.linear = s.linear;
    p.ang_rad = s.ang_rad.text();
    p.unit = u;
    return p;
}

// The operators "s" and "b" close the path before painting and "f" closes it implicitly, so the
// builders need no "h" of their own.
std::string shapes_operator(const shapes_paint& p) {
    if (!p.stroke.empty() && p.fill.empty()) return " s";
    if (p.stroke.empty() && !p.fill.empty()) return " f";
    if (!p.stroke.empty() && !p.fill.empty()) return " b";
    return {};
}

// The radius of a radial gradient in points. An empty or zero radius would
// scale the shading to a point and the shape would vanish: it takes half the
// shape's width, as add text takes half its line.
namespace {
std::string radial_radius(const shapes_paint& p, double width) {
    // The exact length in points, never its two-decimal text; its size, as
    // a run refuses a negative radius before it draws.
    const double r =
        std::fabs(geometry::to_points(geometry::length_in(p.ang_rad, p.unit).value_or(0), p.unit));
    // Text that could not be read has become 0 by now and takes the same fallback as an empty
    // field. The width can be negative, hence its absolute value: -80 gives 40.
    if (r != 0) return stream_number(r);
    return stream_number(std::abs(width) / 2.0);
}
}  // namespace

// Must come straight after the path, because "W n" turns the current path into the clip. A "cm"
// then maps the shading's unit space onto the shape's box, "sh" fills the clip, and the closing
// "Q" takes both clip and mapping away. The corner bx, by is in the coordinates valid at that
// point, which for a moved origin are not those of the page.
std::string shapes_gradient_block(const shapes_paint& p, double bx, double by, double bw, double bh,
                                  radial_centre centre) {
    // A minus written before a number is the number negated, one number.
    const auto N = [](double v) { return stream_number(-v); };
    const std::string head = std::string(1, cr) + "q W n ";
    const std::string corner = "1 0 0 1 " + stream_number(bx) + " " + stream_number(by) + " cm ";
    const std::string tail = " cm BX /Shorvane sh EX Q";
    if (!p.linear) {
        const std::string r = radial_radius(p, bw);
        const std::string scale = r + " 0 0 " + r + " 0 0";
        // With none the origin already lies in the shape's middle, as for ellipses, so a scale is
        // enough. Otherwise the origin goes to the corner and then on by half the width and half
        // the height.
        if (centre == radial_centre::none) return head + scale + tail;
        return head + corner + "1 0 0 1 " + stream_number(bw / 2.0) + " " + stream_number(bh / 2.0) + " cm " +
               scale + tail;
    }
    // The angle as shapes_radius_refusal read it whole.
    const double a = geometry::whole_number(p.ang_rad).value_or(0);
    // Each matrix sends the unit x axis along the wanted direction: at 0 the point (0,0) lands on
    // the left edge at half height and (1,0) on the right edge. At 90 the axis runs from bottom to
    // top, at 180 from right to left and at 270 from top to bottom.
    if (a == 0)
        return head + corner + stream_number(bw) + " 0 0 " + N(bw) + " 0 " + stream_number(bh / 2.0) + tail;
    if (a == 90)
        return head + corner + " 0 " + stream_number(bh) + " " + stream_number(bh) + " 0 " +
               stream_number(bw / 2.0) + " 0" + tail;
    if (a == 180) return head + corner + N(bw) + " 0 0 " + N(bw) + " " + stream_number(bw) + " 0" + tail;
    if (a == 270) {
        return head + corner + " 0 " + N(bh) + " " + N(bw / 2.0) + " 0 " + stream_number(bw / 2.0) + " " +
               stream_number(bh) + tail;
    }
    // Only the four quarter turns have a matrix; another angle, such as 45, gives an empty block.
    return {};
}

// Carries its own stroke operator and takes no paint, so a line is stroked whatever fill or
// gradient is set.
std::string shapes_line_shape(const shapes_coords& c) {
    return stream_number(c.x1) + " " + stream_number(c.y1) + " m " + stream_number(c.x2) + " " +
           stream_number(c.y2) + " l s" + cr;
}

std::string shapes_box(const shapes_coords& c, const shapes_paint& p) {
    // The box is centred on x1, y1 with x2, y2 as its size: a centre of 100, 100 and a size of 40
    // by 20 give the corner 80, 90.
    const double bx = c.x1 - c.x2 / 2.0;
    const double by = c.y1 - c.y2 / 2.0;
    std::string out = stream_number(bx) + " " + stream_number(by) + " " + stream_number(c.x2) + " " +
                      stream_number(c.y2) + " re ";
    // A clip takes the bare path, as the caller adds "W n" right behind it.
    if (p.clip) return out;
    if (!p.gradient) return out + shapes_operator(p) + cr;
    return out + shapes_gradient_block(p, bx, by, c.x2, c.y2) + cr;
}

// Moves the origin to the centre and draws around it, starting low on the left edge and going
// clockwise. For 100 by 60 with r 10 and k 5.523 the first edge runs from -50 -20 to -50 20, and
// the corner curves to -40 30 through the control points -50 25.523 and -45.523 30.
std::string shapes_rounded_box(const shapes_coords& c, double r, double k, const shapes_paint& p) {
    const double w = c.x2, h = c.y2;
    const double a = w / 2.0, b = h / 2.0;
    // Joins the numbers with blanks; the operator brings its own leading blank.
    const auto line = [&](std::initializer_list<double> numbers, const char* op) {
        std::string out;
        for (double v : numbers) {
            if (!out.empty()) out += ' ';
            out += stream_number(v);
        }
        return out + op + cr;
    };
    std::string out = "q 1 0 0 1 " + stream_number(c.x1) + " " + stream_number(c.y1) + " cm" + cr;
    out += line({-a, -b + r}, " m");
    out += line({-a, b - r}, " l");
    out += line({-a, b - r + k, -a + r - k, b, -a + r, b}, " c");
    out += line({a - r, b}, " l");
    out += line({a - r + k, b, a, b - r + k, a, b - r}, " c");
    out += line({a, -b + r}, " l");
    out += line({a, -b + r - k, a - r + k, -b, a - r, -b}, " c");
    out += line({-a + r, -b}, " l");
    out += line({-a + r - k, -b, -a, -b + r - k, -a, -b + r}, " c");
    // The gradient's corner is -a, -b and not a page position, because the "cm" above still
    // applies.
    return out + closing(p, p.gradient ? shapes_gradient_block(p, -a, -b, w, h) : std::string());
}

// Width and height come separately from the coordinates so that a circle can pass its one diameter
// twice. The gradient corner is given relative to the centre, where the path has put the origin.
std::string shapes_ellipse(const shapes_coords& c, double w, double h, geometry::ellipse_part part,
                           const shapes_paint& p) {
    std::string out = "q " + geometry::ellipse_path(c.x1, c.y1, w, h, part) + cr;
    return out + closing(p, p.gradient
                                ? shapes_gradient_block(p, -(w / 2.0), -(h / 2.0), w, h, radial_centre::none)
                                : std::string());
}

std::string shapes_triangle(const shapes_coords& c, const shapes_paint& p) {
    const double w = c.x2, h = c.y2;
    // The base lies on the bottom of a box centred on x1, y1 and the apex above its middle. A
    // centre of 100, 100 with a size of 60 by 40 gives 70 80, 130 80 and 100 120.
    const double ax = c.x1 - w / 2.0, ay = c.y1 - h / 2.0;
    const double bx = c.x1 + w / 2.0, by = c.y1 - h / 2.0;
    const double cy = c.y1 + h / 2.0;
    std::string out = "q " + stream_number(ax) + " " + stream_number(ay) + " m " + stream_number(bx) + " " +
                      stream_number(by) + " l " + stream_number(c.x1) + " " + stream_number(cy) + " l " +
                      stream_number(ax) + " " + stream_number(ay) + " l" + cr;
    std::string block;
    if (p.gradient) {
        if (p.linear) {
            block = shapes_gradient_block(p, ax, ay, w, h);
        } else {
            // The radial centre sits on the axis, a tenth of the height
            // below the middle of the box.
            const std::string r = radial_radius(p, w);
            block = std::string(1, cr) + "q W n 1 0 0 1 " + stream_number(c.x1) + " " +
                    stream_number(c.y1 - 0.1 * h) + " cm " + r + " 0 0 " + r + " 0 0 cm BX /Shorvane sh EX Q";
        }
    }
    return out + closing(p, block);
}

// Replaces calls such as "inch(2)" by their length in points, here 144, so that the path reader
// meets plain numbers only.
std::string shapes_unit_calls(std::string_view input) {
    std::string text(input);
    struct unit_call {
        std::string_view name;
        geometry::unit unit;
    };
    // Each call becomes its length's exact points, as the path writes them.
    static const unit_call calls[] = {
        {"mm(", geometry::unit::mm}, {"inch(", geometry::unit::in}, {"cms(", geometry::unit::cm}};
    for (const unit_call& call : calls) {
        std::size_t from = 0;
        while (true) {
            const std::size_t at = text.find(call.name, from);
            if (at == std::string::npos) break;
            const std::size_t open = at + call.name.size();
            const std::size_t close = text.find(')', open);
            // Without its ")" the call and the rest stay as typed.
            if (close == std::string::npos) break;
            const std::string value = stream_number(geometry::to_points(
                read_number(std::string_view(text).substr(open, close - open)), call.unit));
            text.replace(at, close + 1 - at, value);
            // The search goes on behind the inserted number, so replaced text is not scanned again
            // for this name.
            from = at + value.size();
        }
    }
    return text;
}

// Splits text like "100,200,50,60|0 0 m 50 60 l" at the first bar into centre and size on the left
// and the path on the right. Line ends count as bars, so the path may also start on the next line.
shapes_free_path shapes_parse_free(std::string_view input) {
    std::string text(input);
    for (char& ch : text) {
        if (ch == '\n') ch = '|';
    }
    // The calls are expanded before the split, because the placement fields may hold them as well
    // as the path.
    text = shapes_unit_calls(text);
    shapes_free_path f;
    const std::size_t bar = text.find('|');
    // A view into text, as is the path below, so text must not change from here on.
    const std::string_view placement = std::string_view(text).substr(0, bar);
    double* fields[] = {&f.cx, &f.cy, &f.w, &f.h};
    std::size_t start = 0;
    for (double* field : fields) {
        if (start > placement.size()) break;
        const std::size_t comma = placement.find(',', start);
        *field = read_number(
            placement.substr(start, comma == std::string_view::npos ? placement.npos : comma - start));
        // Fields beyond the last comma keep the values the struct starts with.
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (bar == std::string::npos) return f;
    // The path reaches the page's content: only numbers and the path
    // construction operators pass, so a typed word, string or graphics
    // state operator cannot unbalance the stream.
    const std::string_view rest = std::string_view(text).substr(bar + 1);
    std::size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '|' || rest[i] == '\t' || rest[i] == '\r' ||
                                   rest[i] == '\f' || rest[i] == '\0')) {
            ++i;
        }
        std::size_t j = i;
        while (j < rest.size() && !(rest[j] == ' ' || rest[j] == '|' || rest[j] == '\t' || rest[j] == '\r' ||
                                    rest[j] == '\f' || rest[j] == '\0')) {
            ++j;
        }
        // No word is left once the separators have run to the end of the text.
        if (j == i) break;
        const std::string_view word = rest.substr(i, j - i);
        std::string kept;
        if (is_path_operator(word)) {
            kept = std::string(word);
        } else if (const auto v = geometry::whole_number(word)) {
            // A number is written anew from its value and not copied, so it has the same form as
            // the others in the content. With "0 0 m foo 50 60 l" the word foo is dropped and the
            // rest is kept.
            kept = stream_number(*v);
        }
        if (!kept.empty()) {
            if (!f.path.empty()) f.path += ' ';
            f.path += kept;
        }
        i = j;
    }
    return f;
}

std::string shapes_free(const shapes_free_path& f, const shapes_paint& p) {
    std::string out = "q " + f.path + cr;
    // Nothing to paint without a path: an operator would have no path.
    if (f.path.empty()) return p.clip ? out : out + " Q" + cr;
    std::string block;
    // The path is in page coordinates, while the gradient box is built from the typed centre and
    // size; the two agree only as far as the user made them match.
    if (p.gradient) block = shapes_gradient_block(p, f.cx - f.w / 2.0, f.cy - f.h / 2.0, f.w, f.h);
    return out + closing(p, block);
}

namespace {

// The cast expects line_box to be a known kind, which shapes_content checks first. The comparison
// of the radius with exactly 0 must stay the same as in opens_state and translates, which predict
// the builder chosen here.
std::string one_shape(const shapes_settings& s, const shapes_run_values& run, const shapes_paint& p,
                      const shapes_coords& c, const shapes_free_path& free) {
    switch (static_cast<shapes_kind>(s.line_box)) {
        case shapes_kind::line: return shapes_line_shape(c);
        case shapes_kind::box:
            return run.radius == 0.0 ? shapes_box(c, p)
                                     : shapes_rounded_box(c, run.radius, run.radius_ctl, p);
        case shapes_kind::circle: return shapes_ellipse(c, c.x2, c.x2, part_of(s.circle_menu), p);
        case shapes_kind::oval: return shapes_ellipse(c, c.x2, c.y2, part_of(s.circle_menu), p);
        case shapes_kind::triangle: return shapes_triangle(c, p);
        case shapes_kind::free: return shapes_free(free, p);
    }
    return {};
}

}  // namespace

// Writes the whole content of one page. Normally the original page comes first and the shape over
// it; as a background or clip the shape comes first and the page is drawn after it.
std::string shapes_content(const shapes_settings& s, const shapes_run_values& run, const shapes_paint& paint,
                           const shapes_page_input& page) {
    // The name has to be the one shapes_page registers for the same form number. With form 0 no
    // page is drawn and the text stays empty.
    const std::string draw = page.form != 0 ? "/P" + std::to_string(page.form) + " Do" : std::string();
    const bool known = s.line_box >= 0 && s.line_box < shapes_kind_count;
    const shapes_kind kind = known ? static_cast<shapes_kind>(s.line_box) : shapes_kind::line;
    const shapes_free_path free =
        kind == shapes_kind::free ? shapes_parse_free(s.path_box) : shapes_free_path{};
    // A clip needs a path: the line is stroked and an empty free path has
    // none, so those are drawn as on a background.
    const bool clips =
        known && s.clip && kind != shapes_kind::line && !(kind == shapes_kind::free && free.path.empty());
    const bool last = page.selected && (s.back_ground || s.clip);

    std::string text = last ? std::string() : draw + cr;
    text += "/orvane gs";
    text += cr;
    // An unselected page ends here with its original content and no shape.
    if (!page.selected) return text;

    std::string style;
    // A negative width is raised to 0; an empty field writes no width at all and leaves the one in
    // force.
    if (!s.p_t.empty()) style += stream_number(std::max(0.0, s.p_t.number())) + " w ";
    if (s.dash) style += "[2 2] 0 d ";
    if (!run.stroke.empty()) style += run.stroke + " ";
    if (!run.fill.empty()) style += run.fill + " ";

    if (clips) {
        // Each copy clips the page to itself in its own state, so the
        // stream closes every state it opens and the copies show the page
        // side by side. A clip paints nothing: the style would only reach
        // the page drawn inside it, whose own drawing starts from the
        // initial state (black, a width of 1, no dash).
        shapes_paint p = paint;
        p.clip = true;
        const bool own_state = opens_state(kind, run.radius);
        const double dx = run.repeat_x, dy = run.repeat_y;
        for (std::int64_t k = 0; k <= run.repeat_count; ++k) {
            // Offsets are counted from the start for each copy, since each closes its states
            // again: with 50 the copies lie at 0, 50 and 100.
            const double ox = dx * static_cast<double>(k), oy = dy * static_cast<double>(k);
            if (k > 0) text += "q 1 0 0 1 " + stream_number(ox) + " " + stream_number(oy) + " cm" + cr;
            if (!own_state) text += std::string("q ") + cr;
            text += known ? one_shape(s, run, p, page.coords, free) : std::string();
            // The clip is fixed at this point. The moves that follow shift only what is drawn
            // later, so undoing centre and offset puts the page back in its place while the clip
            // stays at the copy's position.
            text += std::string("W n") + cr;
            if (translates(kind, run.radius)) {
                text += "1 0 0 1 " + stream_number(-page.coords.x1) + " " + stream_number(-page.coords.y1) +
                        " cm" + cr;
            }
            if (k > 0) text += "1 0 0 1 " + stream_number(-ox) + " " + stream_number(-oy) + " cm" + cr;
            text += "/orvanen gs " + draw + cr;
            // Closes the state opened by the builder or by the "q" above; the second "Q" below
            // closes the one around a shifted copy.
            text += std::string("Q") + cr;
            if (k > 0) text += std::string("Q") + cr;
        }
        // A negative count ran no pass of the loop, so the page is drawn once, whole and without a
        // clip.
        if (run.repeat_count < 0) text += "/orvanen gs " + draw + cr;
        return text;
    }

    const bool repeats = run.repeat_count >= 1;
    // A page drawn after the shape starts from the initial state: the
    // shape's style and opacity end with the state they were set in.
    const bool framed = repeats || last;
    if (framed) {
        text = std::string("q ") + cr + text + style + cr;
    } else {
        text += style;
        text += cr;
    }
    shapes_paint p = paint;
    p.clip = false;
    for (std::int64_t k = 0; k <= run.repeat_count; ++k) {
        if (known) text += one_shape(s, run, p, page.coords, free);
        // The moves add up, so the second copy lies one offset away and the third two. This works
        // because a builder that moves the origin restores it itself. The move after the last copy
        // ends with the "Q" below.
        if (repeats)
            text += "1 0 0 1 " + stream_number(run.repeat_x) + " " + stream_number(run.repeat_y) + " cm" + cr;
    }
    if (repeats)
        text += std::string(1, cr) + "Q" + cr;
    else if (framed)
        text += std::string("Q") + cr;
    // Drawn last, the page covers the shape; no clip is taken.
    if (last) text += "/orvanen gs " + draw + cr;
    return text;
}

// Builds the page object for the k-th page of the run, k counting from 0 and lying within the
// pages reserved by number_shapes. The content stream must be written under the same reserved
// number that is set here.
pdf::new_page shapes_page(const shapes_numbering& n, std::int64_t k, std::int64_t form, double width,
                          double height, const shapes_settings& s, pdf::pdf_object annots) {
    using pdf::pdf_object;
    // "CA" is the opacity for strokes and "ca" the one for fills, so the order of the two
    // arguments matters.
    const auto state = [](std::string stroke, std::string fill) {
        pdf_object d = pdf_object::dictionary(pdf::made_blanks::between);
        d.set("CA", pdf_object::number_text(std::move(stroke)));
        d.set("ca", pdf_object::number_text(std::move(fill)));
        return d;
    };
    pdf::new_page page;
    const auto i = static_cast<std::size_t>(k);
    page.number = n.pages.pages[i].number;
    page.parent = n.tree.number;
    page.media = pdf::sheet_box(width, height);
    page.annots = std::move(annots);
    page.resources = pdf::page_resources(0, pdf::named_references("P", std::array{form}));
    if (s.gradient.size() >= 2) {
        pdf_object shading = pdf_object::dictionary();
        // The name is the one shapes_gradient_block paints with "sh".
        shading.set("Shorvane", pdf_object::reference_to(n.shading));
        page.resources.set("Shading", std::move(shading));
    }
    pdf_object states = pdf_object::dictionary(pdf::made_blanks::between);
    // This fully opaque state is set before a page drawn after the shape, so that the shape's
    // opacity does not reach it.
    states.set("orvanen", state("1.00", "1.00"));
    states.set("orvane", state(pdf::opacity_value(s.stroke_opacity.number(), pdf::opacity_form::inline_state),
                               pdf::opacity_value(s.fill_opacity.number(), pdf::opacity_form::inline_state)));
    page.resources.set("ExtGState", std::move(states));
    page.contents = {n.pages.contents[i].number};
    return page;
}

}  // namespace orvane
