/*
 * Checks that what an imposed PDF prints on its sheets stays inside a print area, and reports what
 * falls outside it. qpdf turns the file into JSON, and one reader goes through the pages in order,
 * running each content stream with just enough graphics state to know the bounding boxes of paths,
 * placed XObjects and text origins. Each box is cut to the current clip and compared with the area
 * centred on the sheet. Sheet-long strokes and placed pages are gathered along the way, because
 * whether a line crosses a page can be told only once the whole sheet has been read. Coordinates
 * are in points throughout; millimetres appear only in messages.
 */
#include "support/print_area.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "support/content_operators.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"

namespace orvane::test {

namespace {

// Points to millimetres with two decimals: 72 becomes "25.40".
std::string mm_text(double pt) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", pt * 25.4 / 72);
    return b;
}

// Collects six bits per character and emits a byte once eight are there. "TWE=" gives 'M' after
// the W with four bits kept, then 'a' after the E with two left over, which are dropped.
std::string base64_decoded(std::string_view in) {
    std::string out;
    unsigned bits = 0;
    int have = 0;
    for (const char ch : in) {
        int v = -1;
        if (ch >= 'A' && ch <= 'Z')
            v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z')
            v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9')
            v = ch - '0' + 52;
        else if (ch == '+')
            v = 62;
        else if (ch == '/')
            v = 63;
        // Padding, line breaks and other characters outside the alphabet are passed over rather
        // than ending the decoding.
        if (v < 0) continue;
        // Old bits shifted out at the top do no harm: at most twelve low bits are pending at a
        // time.
        bits = (bits << 6) | unsigned(v);
        have += 6;
        if (have >= 8) {
            have -= 8;
            out.push_back(char((bits >> have) & 0xff));
        }
    }
    return out;
}

// The six numbers of a PDF matrix in the order `cm` takes them; the defaults are the identity.
struct matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    std::pair<double, double> at(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
    // `m` applied first, then this.
    matrix after(const matrix& m) const {
        // With a shift by 10 in x as this and a doubling as `m`, the point 1,1 goes to 2,2 and
        // then to 12,2. Swapping the two would give 22,2.
        return {m.a * a + m.b * c, m.a * b + m.b * d,     m.c * a + m.d * c,
                m.c * b + m.d * d, m.e * a + m.f * c + e, m.e * b + m.f * d + f};
    }
};

// A bounding box that starts inside out, so the first point added sets all four sides. A box of no
// width or height is not empty, which is what keeps a straight horizontal or vertical line in
// play.
struct extent {
    double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;
    bool empty() const { return left > right || bottom > top; }
    void add(std::pair<double, double> p) {
        left = std::min(left, p.first), right = std::max(right, p.first);
        bottom = std::min(bottom, p.second), top = std::max(top, p.second);
    }
    // Boxes that do not meet come out with left past right or bottom past top, which empty()
    // reports; an empty box stays empty under any clip.
    extent within(const extent& clip) const {
        return {std::max(left, clip.left), std::max(bottom, clip.bottom), std::min(right, clip.right),
                std::min(top, clip.top)};
    }
};
// No clip: the whole plane.
constexpr extent unclipped{-1e300, -1e300, 1e300, 1e300};

// What q saves: the matrix and the clip (its bounding box on the sheet,
// which is all a clip can tell about what lies outside it).
struct graphics_state {
    matrix ctm;
    extent clip = unclipped;
};

// One reading serves the whole document: sheet() is called once per page, in page order, and
// appends to the report. It keeps references to the document, the rules and the report, so these
// must outlive it.
class reading {
public:
    reading(const json_value& doc, const print_area_rules& rules, print_area_report& report)
        : doc_(doc), rules_(rules), report_(report) {}

    void sheet(const std::string& page_ref) {
        const int number = int(report_.pages.size()) + 1;
        // The entries for this sheet are made before anything can return, since painted() and
        // drawn() count into back().
        report_.pages.push_back(0);
        report_.marks.push_back(0);
        report_.forms.emplace_back();
        const json_value& page = object(page_ref);
        const json_value& media = inherited(page, "/MediaBox");
        if (media.items.size() != 4) {
            report_.faults.push_back("sheet " + std::to_string(number) + ": no /MediaBox");
            return;
        }
        const double x0 = media.items[0].number, y0 = media.items[1].number;
        sheet_w_ = media.items[2].number - x0;
        sheet_h_ = media.items[3].number - y0;
        area_ = centred_print_area(sheet_w_, sheet_h_, rules_.print_w, rules_.print_h);
        // The centred area is measured from a corner at 0,0, while the content is drawn in the
        // coordinates of the /MediaBox, which may start elsewhere.
        area_.left += x0, area_.right += x0, area_.bottom += y0, area_.top += y0;
        sheet_no_ = number;
        placed_.clear();
        lines_.clear();
        const json_value& resources = resolved(inherited(page, "/Resources"));
        const json_value& contents = resolved(page["/Contents"]);
        std::string content;
        if (contents.type == json_value::kind::array) {
            // The newline keeps the last token of one part from running into the first of the
            // next.
            for (const auto& part : contents.items) content += stream_data(part.text) + "\n";
        } else {
            // The stream is looked up by its reference, because resolved() gives only its
            // dictionary.
            content = stream_data(page["/Contents"].text);
        }
        run(content, resources);
        // Both this and the crossing check need run() to have finished, as it fills lines_ and
        // placed_.
        report_.sheet_lines.push_back(int(lines_.size()));
        if (rules_.sheet_lines_between_pages) lines_through_pages();
    }

private:
    const json_value& object(const std::string& ref) const { return qpdf_object(doc_, ref); }
    // A stream's object: its dictionary and its decoded data.
    const json_value& stream_entry(const std::string& ref) const {
        // In qpdf's JSON version 2 the second item of "qpdf" maps names such as "obj:5 0 R" to
        // objects. The static null value lets a reference be returned when there is no such
        // section.
        const json_value& sections = doc_["qpdf"];
        static const json_value none;
        if (sections.items.size() < 2) return none;
        return sections.items[1]["obj:" + ref]["stream"];
    }
    std::string stream_data(const std::string& ref) const {
        return base64_decoded(stream_entry(ref)["data"].text);
    }
    // Follows a reference one step; anything else is returned as it is. A stream has no plain
    // value, so its dictionary stands for it.
    const json_value& resolved(const json_value& v) const {
        if (v.type == json_value::kind::string && v.text.size() > 2 &&
            v.text.compare(v.text.size() - 2, 2, " R") == 0) {
            const json_value& o = object(v.text);
            return o.is_null() ? stream_entry(v.text)["dict"] : o;
        }
        return v;
    }
    // Page attributes such as /MediaBox and /Resources may sit on an ancestor in the page tree.
    // The nearest one wins, and the limit of 64 steps ends a walk through a /Parent loop.
    const json_value& inherited(const json_value& page, std::string_view key) const {
        const json_value* node = &page;
        for (int depth = 0; depth < 64 && node->type == json_value::kind::object; ++depth) {
            if (node->has(key)) return resolved((*node)[key]);
            node = &resolved((*node)["/Parent"]);
        }
        static const json_value none;
        return none;
    }

    // Records a fault when any side of `e` passes the area by more than the tolerance; a box
    // exactly on the tolerance is still inside.
    void outside(const extent& e, const std::string& what) {
        const double t = rules_.tolerance;
        if (e.left >= area_.left - t && e.right <= area_.right + t && e.bottom >= area_.bottom - t &&
            e.top <= area_.top + t)
            return;
        report_.faults.push_back("sheet " + std::to_string(sheet_no_) + ": " + what + " at x " +
                                 mm_text(e.left) + ".." + mm_text(e.right) + ", y " + mm_text(e.bottom) +
                                 ".." + mm_text(e.top) + " mm, outside the print area " +
                                 mm_text(area_.left) + ".." + mm_text(area_.right) + " x " +
                                 mm_text(area_.bottom) + ".." + mm_text(area_.top));
    }
    // One side within a point of the sheet's width or height is enough: on a sheet 900 wide a line
    // of 899 counts.
    bool sheet_long(const extent& e) const {
        const double t = 1;
        return e.right - e.left >= sheet_w_ - t || e.top - e.bottom >= sheet_h_ - t;
    }

    // Judges a path by its points alone; the width of a stroke is not added to the box.
    void painted(const extent& drawn_path, const extent& clip, bool stroke) {
        if (drawn_path.empty()) return;
        const extent path = drawn_path.within(clip);
        // A path the clip hides entirely prints nothing.
        if (path.empty()) return;
        // Noted before the exemption below, so a long line that is allowed outside the area is
        // still tested against the pages. An exempt path is not counted as a mark.
        if (stroke && sheet_long(path)) lines_.push_back(path);
        if (sheet_long(path) && (stroke ? rules_.sheet_lines_outside : rules_.sheet_fills_outside)) return;
        ++report_.marks.back();
        outside(path, stroke ? "a stroked mark" : "a filled mark");
    }

    // Places an XObject by its outer box and does not run a form's own content. Whatever is not an
    // image is taken as a form.
    void drawn(const std::string& name, const json_value& resources, const matrix& ctm, const extent& clip) {
        const json_value& xobjects = resolved(resources["/XObject"]);
        const json_value& ref = xobjects[name];
        const json_value& dict = stream_entry(ref.text)["dict"];
        extent e;
        if (dict["/Subtype"].text == "/Image") {
            // An image fills the unit square, so its corners under the matrix are its place on the
            // sheet.
            for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}})
                e.add(ctm.at(x, y));
        } else {
            const json_value& bbox = resolved(dict["/BBox"]);
            const json_value& mv = resolved(dict["/Matrix"]);
            matrix m;
            if (mv.items.size() == 6)
                m = {mv.items[0].number, mv.items[1].number, mv.items[2].number,
                     mv.items[3].number, mv.items[4].number, mv.items[5].number};
            // A form's /Matrix applies first and the sheet's matrix after it.
            const matrix full = ctm.after(m);
            if (bbox.items.size() == 4) {
                const double l = bbox.items[0].number, b = bbox.items[1].number, r = bbox.items[2].number,
                             t = bbox.items[3].number;
                // All four corners are needed, as a turned form would not be bounded by two
                // opposite ones.
                for (const auto& [x, y] : {std::pair{l, b}, {r, b}, {l, t}, {r, t}}) e.add(full.at(x, y));
                // Recorded with its unclipped box and the clip beside it, so a form that the clip
                // hides entirely is listed here though it is not counted as a page.
                report_.forms.back().push_back({ref.text,
                                                {l, b, r, t},
                                                {full.a, full.b, full.c, full.d, full.e, full.f},
                                                {clip.left, clip.bottom, clip.right, clip.top}});
            }
        }
        // Only a missing box gets here, for instance a form without a four-number /BBox; it counts
        // as a page so that the fault goes with something placed.
        if (e.empty()) {
            ++report_.pages.back();
            report_.faults.push_back("sheet " + std::to_string(sheet_no_) + ": " + name + " has no extent");
            return;
        }
        // A page clipped to a tile prints the tile; one clipped away, nothing.
        e = e.within(clip);
        if (e.empty()) return;
        ++report_.pages.back();
        placed_.emplace_back(name, e);
        outside(e, "page " + name);
    }

    // A line crosses a page where it enters the page's inside; one along a
    // page's edge, or in the gap beside it, does not.
    void lines_through_pages() {
        const double t = rules_.tolerance;
        for (const auto& line : lines_) {
            for (const auto& [name, page] : placed_) {
                // The tolerance shrinks the page: with 0.5 and a right edge at 300, a vertical
                // line at 299.8 runs along the edge and one at 299 crosses.
                if (line.left < page.right - t && line.right > page.left + t && line.bottom < page.top - t &&
                    line.top > page.bottom + t) {
                    report_.faults.push_back(
                        "sheet " + std::to_string(sheet_no_) + ": a line at x " + mm_text(line.left) + ".." +
                        mm_text(line.right) + ", y " + mm_text(line.bottom) + ".." + mm_text(line.top) +
                        " mm crosses page " + name + " at x " + mm_text(page.left) + ".." +
                        mm_text(page.right) + ", y " + mm_text(page.bottom) + ".." + mm_text(page.top));
                    // One fault per line is enough, however many pages it runs through.
                    break;
                }
            }
        }
    }

    // The content's tokens, operators run as they come.
    void run(const std::string& s, const json_value& resources) {
        // The bottom entry is the sheet's own state: identity matrix, no clip.
        std::vector<graphics_state> stack{graphics_state{}};
        bool clipping = false;
        extent path;
        std::pair<double, double> current{0, 0};
        matrix text_line, text;
        const auto point = [&](double x, double y) { return stack.back().ctm.at(x, y); };
        // Tests where a string starts, not how far its glyphs reach; a start that the clip hides
        // is ignored.
        const auto text_at = [&] {
            if (rules_.text_outside) return;
            extent e;
            e.add(stack.back().ctm.after(text).at(0, 0));
            e = e.within(stack.back().clip);
            if (!e.empty()) outside(e, "text");
        };
        // The path ends: a pending clip takes it, then it is painted or not.
        const auto end_path = [&](int paint) {
            // Painting comes before the new clip is set, because W takes effect only after the
            // operator that ends the path. `paint` is 0 for none, 1 for a stroke, with or without
            // a fill, and 2 for a fill alone.
            if (paint) painted(path, stack.back().clip, paint == 1);
            // Clips only ever shrink within a q level; Q brings the wider one back.
            if (clipping) stack.back().clip = path.within(stack.back().clip);
            clipping = false;
            path = {};
        };
        for_each_content_operator(
            s, [&](const std::string& token, const std::vector<double>& operands, const std::string& name) {
                // Operand k of the last n, so surplus ones in front are ignored: of 9 1 2 with n
                // of 2, k of 0 gives 1. With too few operands every one reads as 0.
                const auto arg = [&](std::size_t k, std::size_t n) {
                    return operands.size() >= n ? operands[operands.size() - n + k] : 0.0;
                };
                if (token == "q") {
                    stack.push_back(stack.back());
                } else if (token == "Q") {
                    // An unmatched Q leaves the bottom state in place, so stack.back() stays
                    // valid.
                    if (stack.size() > 1) stack.pop_back();
                } else if (token == "cm" && operands.size() >= 6) {
                    const matrix m{arg(0, 6), arg(1, 6), arg(2, 6), arg(3, 6), arg(4, 6), arg(5, 6)};
                    stack.back().ctm = stack.back().ctm.after(m);
                } else if (token == "m" || token == "l") {
                    current = {arg(0, 2), arg(1, 2)};
                    // Points are transformed as they are added, so a later cm does not move the
                    // path already built.
                    path.add(point(current.first, current.second));
                } else if (token == "c") {
                    // A curve stays within the hull of its control points, so the box may be
                    // larger than the curve but never smaller.
                    for (std::size_t k = 0; k < 6; k += 2) path.add(point(arg(k, 6), arg(k + 1, 6)));
                    current = {arg(4, 6), arg(5, 6)};
                } else if (token == "v" || token == "y") {
                    // v uses the current point as its first control point and y its end point as
                    // the second; either way the two points given complete the box.
                    path.add(point(arg(0, 4), arg(1, 4)));
                    path.add(point(arg(2, 4), arg(3, 4)));
                    current = {arg(2, 4), arg(3, 4)};
                } else if (token == "re") {
                    const double x = arg(0, 4), y = arg(1, 4), w = arg(2, 4), h = arg(3, 4);
                    // All four corners, since the matrix may turn the rectangle; a negative width
                    // or height needs no special care.
                    for (const auto& [px, py] : {std::pair{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}})
                        path.add(point(px, py));
                } else if (token == "W" || token == "W*") {
                    clipping = true;
                } else if (token == "S" || token == "s" || token == "B" || token == "B*" || token == "b" ||
                           token == "b*") {
                    end_path(1);
                } else if (token == "f" || token == "F" || token == "f*") {
                    end_path(2);
                } else if (token == "n") {
                    end_path(0);
                } else if (token == "Do") {
                    drawn(name, resources, stack.back().ctm, stack.back().clip);
                } else if (token == "BT") {
                    text_line = text = {};
                } else if (token == "Tm" && operands.size() >= 6) {
                    text_line = text = {arg(0, 6), arg(1, 6), arg(2, 6), arg(3, 6), arg(4, 6), arg(5, 6)};
                } else if ((token == "Td" || token == "TD") && operands.size() >= 2) {
                    // The move is made in the line's own coordinates: after a Tm of 2 0 0 2 10 10,
                    // a Td of 5 0 starts at x 20, not 15.
                    text_line = text_line.after({1, 0, 0, 1, arg(0, 2), arg(1, 2)});
                    text = text_line;
                } else if (token == "Tj" || token == "TJ" || token == "'" || token == "\"") {
                    text_at();
                }
            });
    }

    const json_value& doc_;
    const print_area_rules& rules_;
    print_area_report& report_;
    double sheet_w_ = 0, sheet_h_ = 0;
    // In the sheet's own coordinates, with the /MediaBox corner already added.
    print_rect area_;
    int sheet_no_ = 0;
    std::vector<std::pair<std::string, extent>> placed_;  // the sheet's pages
    std::vector<extent> lines_;                           // its sheet-long strokes
};

}  // namespace

// The upright box around a transformed rectangle: {0, 0, 10, 20} under a quarter turn {0, 1, -1,
// 0, 0, 0} becomes {-20, 0, 0, 10}.
std::array<double, 4> placed_rect(const std::array<double, 4>& r, const std::array<double, 6>& m) {
    extent e;
    for (const auto& [x, y] : {std::pair{r[0], r[1]}, {r[2], r[1]}, {r[0], r[3]}, {r[2], r[3]}})
        e.add(matrix{m[0], m[1], m[2], m[3], m[4], m[5]}.at(x, y));
    return {e.left, e.bottom, e.right, e.top};
}

print_rect centred_print_area(double sheet_w, double sheet_h, double print_w, double print_h) {
    // A size that is zero, negative or not a number means no limit but the sheet; the negated test
    // is what catches the last.
    if (!(print_w > 0) || !(print_h > 0)) return {0, 0, sheet_w, sheet_h};
    // Turns the print area to the sheet's orientation unless either is square: 600 by 800 on a
    // sheet of 900 by 640 becomes 800 by 600, giving {50, 20, 850, 620}.
    if ((sheet_w > sheet_h) != (print_w > print_h) && sheet_w != sheet_h && print_w != print_h)
        std::swap(print_w, print_h);
    return {(sheet_w - print_w) / 2, (sheet_h - print_h) / 2, (sheet_w + print_w) / 2,
            (sheet_h + print_h) / 2};
}

// One number per sheet, in sheet order, then each fault on an indented line of its own.
std::string print_area_report::text() const {
    std::string out = std::to_string(sheets()) + " sheets, pages";
    for (const int n : pages) out += " " + std::to_string(n);
    out += ", marks";
    for (const int n : marks) out += " " + std::to_string(n);
    for (const auto& f : faults) out += "\n  " + f;
    return out;
}

print_area_report check_print_area(const std::filesystem::path& pdf, const print_area_rules& rules) {
    print_area_report report;
    // The content must arrive decoded and inside the JSON, as stream_data() undoes only the base64
    // around it.
    const run_result r =
        run_program({"qpdf", "--json=2", "--json-stream-data=inline", "--decode-level=generalized",
                     "--json-key=pages", "--json-key=qpdf", pdf.string()});
    // Any exit code but 0 counts as unreadable, including the one qpdf uses for mere warnings.
    const auto doc = r.exit_code == 0 ? parse_json(r.output) : std::nullopt;
    if (!doc) {
        report.faults.push_back("qpdf could not read " + pdf.string());
        return report;
    }
    reading read(*doc, rules, report);
    for (const auto& page : qpdf_pages(*doc)) read.sheet(page);
    // Without this a file of no pages would come back with no fault at all.
    if (report.pages.empty()) report.faults.push_back("no sheet in " + pdf.string());
    return report;
}

}  // namespace orvane::test
