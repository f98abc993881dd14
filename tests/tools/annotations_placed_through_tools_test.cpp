// Where every step that writes pages puts the annotations it keeps, read
// back apart from the code: a file whose pages stand turned every way, each
// with annotations written in place in its /Annots and the same kinds by
// reference, goes through every step of the step table. Each sheet's
// content is run here (q, Q, cm and the forms it draws, each with its
// /Matrix, as qpdf decodes them) to the mark each source page draws, which
// gives the matrix that places that page's space on the sheet. Every
// annotation kept on a sheet must lie where that matrix puts its source
// /Rect and /QuadPoints, its destination must open a sheet that shows its
// page at the point placed so, and its appearance must turn as the page
// does. A step that draws the printed annotations into its page's form
// (the impositions) must draw each appearance on its /Rect placed so. An
// annotation written in place must be placed as often, and alike, as one
// by reference.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/drawn_rects.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

using test::json_value;
using kind = json_value::kind;

constexpr int page_count = 4;
constexpr double tolerance = 0.02;

// The mark page k (from 1) draws in its own space: a bar whose length
// tells the pages apart.
double mark_width(int k) { return 100 + k; }

// Where the fixture's annotations stand on their pages, in each page's own
// space. Every page holds all four: a link and a square written in place
// ("d", "sd") and the same by reference ("r", "sr"), the page's number
// after each name.
struct source_annotation {
    std::string prefix;
    std::array<double, 4> rect;
    std::array<double, 2> dest;  // the point its link opens on its own page
};
const std::vector<source_annotation>& source_annotations() {
    static const std::vector<source_annotation> all = {
        {"d", {100, 200, 140, 240}, {120, 220}},
        {"r", {20, 40, 60, 80}, {40, 60}},
        {"sd", {150, 240, 190, 270}, {0, 0}},
        {"sr", {200, 50, 260, 90}, {0, 0}},
    };
    return all;
}

std::string numbers(const std::array<double, 4>& r) {
    char text[128];
    std::snprintf(text, sizeof text, "%g %g %g %g", r[0], r[1], r[2], r[3]);
    return text;
}

// The /QuadPoints of a box: its corners, upper left first, as viewers
// write them.
std::string quad_points(const std::array<double, 4>& r) {
    char text[160];
    std::snprintf(text, sizeof text, "%g %g %g %g %g %g %g %g", r[0], r[3], r[2], r[3], r[0], r[1], r[2],
                  r[1]);
    return text;
}

// The appearance of a square draws a bar whose length tells the squares
// apart: 10 and the page's number written in place, 20 and it by reference.
double appearance_bar(bool in_place, int k) { return (in_place ? 10 : 20) + k; }

// Pages of `width` by `height` points, page k turned (k - 1) quarters.
std::string annotated_turned_pdf(double width, double height) {
    test::pdf_builder b;
    for (int k = 1; k <= page_count; ++k) {
        const std::string n = std::to_string(k);
        // The page is numbered after its referenced annotations and content.
        const int link = b.reserve();
        const int square = b.reserve();
        const auto appearance_of = [&](bool in_place) {
            return b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 40 30]",
                                "0 0 1 rg 0 0 40 30 re f 1 0 0 rg 0 0 " +
                                    std::to_string(static_cast<int>(appearance_bar(in_place, k))) +
                                    " 30 re f");
        };
        const int own_appearance = appearance_of(true);
        const int appearance = appearance_of(false);
        const int page = appearance + 2;
        const std::string own = std::to_string(page) + " 0 R";
        const auto& a = source_annotations();
        const auto link_of = [&](const source_annotation& s, const std::string& dest) {
            return "<< /Type /Annot /Subtype /Link /NM (" + s.prefix + n + ") /Rect [" + numbers(s.rect) +
                   "] /QuadPoints [" + quad_points(s.rect) + "] /Border [0 0 0] " + dest + " >>";
        };
        // Printed: a step that draws a page's annotations into its form
        // draws these.
        const auto square_of = [&](const source_annotation& s, int stream) {
            return "<< /Type /Annot /Subtype /Square /F 4 /NM (" + s.prefix + n + ") /Rect [" +
                   numbers(s.rect) + "] /C [0 0 1] /AP << /N " + std::to_string(stream) + " 0 R >> >>";
        };
        b.set_object(link, link_of(a[1], "/A << /S /GoTo /D [" + own + " /XYZ 40 60 0] >>"));
        b.set_object(square, square_of(a[3], appearance));
        test::page_spec spec;
        spec.media = test::box{0, 0, width, height};
        spec.rotate = (k - 1) * 90;
        spec.content = "0 g 10 10 " + std::to_string(static_cast<int>(mark_width(k))) + " 7 re f";
        spec.extra = "/Annots [" + link_of(a[0], "/Dest [" + own + " /XYZ 120 220 0]") + " " +
                     std::to_string(link) + " 0 R " + square_of(a[2], own_appearance) + " " +
                     std::to_string(square) + " 0 R]";
        EXPECT_EQ(b.add_page(spec), page);
    }
    return b.build();
}

using matrix = std::array<double, 6>;

std::array<double, 2> at(const matrix& m, double x, double y) { return test::matrix_at(m, x, y); }

std::array<double, 4> placed(const matrix& m, const std::array<double, 4>& r) {
    std::array<double, 4> out{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const auto& [x, y] : {std::pair{r[0], r[1]}, {r[2], r[1]}, {r[0], r[3]}, {r[2], r[3]}}) {
        const auto p = at(m, x, y);
        out[0] = std::min(out[0], p[0]), out[1] = std::min(out[1], p[1]);
        out[2] = std::max(out[2], p[0]), out[3] = std::max(out[3], p[1]);
    }
    return out;
}

bool near(double a, double b) { return std::abs(a - b) <= tolerance; }

std::string text_of(const std::vector<double>& v) {
    std::string out = "[";
    for (const double x : v) out += " " + std::to_string(x);
    return out + " ]";
}

// A drawing of source page `page` (from 1) on a sheet: the matrix in force
// where the page's mark is drawn; or of the appearance of its square
// written in place or by reference, where the appearance's bar is drawn.
struct drawing {
    int page = 0;
    matrix m{1, 0, 0, 1, 0, 0};
    bool appearance = false, in_place = false;
};

// The sheet's content run to every page mark, into the forms it draws.
class content_run {
public:
    explicit content_run(const json_value& doc) : doc_(doc) {}

    std::vector<drawing> sheet(const std::string& page_ref) {
        found_.clear();
        drawn_appearances_.clear();
        for (const test::drawn_rect& r : test::drawn_rects(doc_, page_ref)) {
            for (int k = 1; k <= page_count; ++k)
                if (r.re[0] == 10 && r.re[1] == 10 && r.re[2] == mark_width(k) && r.re[3] == 7)
                    found_.push_back({k, r.m});
            for (int k = 1; k <= page_count; ++k)
                for (const bool in_place : {true, false})
                    if (r.re[0] == 0 && r.re[1] == 0 && r.re[2] == appearance_bar(in_place, k) &&
                        r.re[3] == 30)
                        drawn_appearances_.push_back({k, r.m, true, in_place});
        }
        return found_;
    }
    // The appearances the sheet's content draws, as the last sheet run found.
    const std::vector<drawing>& drawn_appearances() const { return drawn_appearances_; }

private:
    const json_value& doc_;
    std::vector<drawing> found_, drawn_appearances_;
};

std::vector<double> numbers_of(const json_value& v) {
    std::vector<double> out;
    for (const json_value& item : v.items) out.push_back(item.number);
    return out;
}

// The drawing of `page` on `drawings` that places `rect` at `got`.
const drawing* placing(const std::vector<drawing>& drawings, int page, const std::array<double, 4>& rect,
                       const std::vector<double>& got) {
    if (got.size() != 4) return nullptr;
    for (const drawing& d : drawings) {
        if (d.page != page) continue;
        const auto want = placed(d.m, rect);
        if (near(want[0], std::min(got[0], got[2])) && near(want[1], std::min(got[1], got[3])) &&
            near(want[2], std::max(got[0], got[2])) && near(want[3], std::max(got[1], got[3])))
            return &d;
    }
    return nullptr;
}

int sign(double v) { return (v > 1e-9) - (v < -1e-9); }

// Checks every annotation of the fixture that `out` keeps; the number
// checked. `drawings` learns how many drawings of a source page the sheets
// hold.
int expect_annotations_placed(const std::filesystem::path& out, int* drawings = nullptr) {
    EXPECT_QPDF_CHECK_OK(out);
    const auto got = test::qpdf_json_with_streams(out);
    EXPECT_TRUE(got);
    if (!got) return 0;
    const json_value& doc = *got;
    const std::vector<std::string> pages = test::qpdf_pages(doc);
    content_run content(doc);
    std::vector<std::vector<drawing>> drawn, appearances;
    for (const std::string& page : pages) {
        drawn.push_back(content.sheet(page));
        if (drawings) *drawings += static_cast<int>(drawn.back().size());
        appearances.push_back(content.drawn_appearances());
    }
    int checked = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string where = "sheet " + std::to_string(i + 1);
        // How often each annotation stands on the sheet, by its name.
        std::map<std::string, int> count;
        // A square drawn into its page's form: its appearance's box lies
        // on its /Rect placed as the page is.
        std::map<std::string, int> drawn_count;
        for (const drawing& a : appearances[i]) {
            const source_annotation& s = source_annotations()[a.in_place ? 2 : 3];
            const std::string nm = s.prefix + std::to_string(a.page);
            ++drawn_count[nm];
            ++checked;
            const auto box = placed(a.m, {0, 0, 40, 30});
            if (!placing(drawn[i], a.page, s.rect, std::vector<double>(box.begin(), box.end())))
                ADD_FAILURE() << where << ": " << nm << " is drawn at "
                              << text_of(std::vector<double>(box.begin(), box.end())) << ", off its page";
        }
        for (const json_value* a : test::page_annotations(doc, static_cast<int>(i) + 1)) {
            std::string nm = (*a)["/NM"].text;
            if (nm.rfind("u:", 0) == 0) nm = nm.substr(2);
            const source_annotation* source = nullptr;
            for (const source_annotation& s : source_annotations())
                if (nm.size() == s.prefix.size() + 1 && nm.compare(0, s.prefix.size(), s.prefix) == 0)
                    source = &s;
            if (!source) continue;
            const int k = nm.back() - '0';
            ++count[nm];
            ++checked;
            const std::vector<double> rect = numbers_of((*a)["/Rect"]);
            const drawing* d = placing(drawn[i], k, source->rect, rect);
            if (!d) {
                std::string shown;
                for (const drawing& e : drawn[i]) {
                    if (e.page != k) continue;
                    const auto want = placed(e.m, source->rect);
                    shown += " " + text_of(std::vector<double>(want.begin(), want.end()));
                }
                ADD_FAILURE() << where << ": " << nm << " stands at " << text_of(rect) << ", page " << k
                              << " places it at" << (shown.empty() ? " (page not drawn)" : shown);
                continue;
            }
            if ((*a)["/Subtype"].text == "/Link") {
                // Its corners, point by point.
                const std::vector<double> quads = numbers_of((*a)["/QuadPoints"]);
                std::vector<double> want;
                const auto& r = source->rect;
                for (const auto& [x, y] : {std::pair{r[0], r[3]}, {r[2], r[3]}, {r[0], r[1]}, {r[2], r[1]}}) {
                    const auto p = at(d->m, x, y);
                    want.insert(want.end(), p.begin(), p.end());
                }
                bool same = quads.size() == want.size();
                for (std::size_t q = 0; same && q < want.size(); ++q) same = near(quads[q], want[q]);
                EXPECT_TRUE(same) << where << ": " << nm << " /QuadPoints " << text_of(quads) << ", placed "
                                  << text_of(want);
                // Its destination opens a sheet that shows its page, at
                // the point placed as that sheet places the page.
                const json_value& action = test::qpdf_resolved(doc, (*a)["/A"]);
                const json_value& dest =
                    test::qpdf_resolved(doc, (*a).has("/Dest") ? (*a)["/Dest"] : action["/D"]);
                if (dest.items.size() < 4 || dest.items[1].text != "/XYZ") {
                    ADD_FAILURE() << where << ": " << nm << " opens no /XYZ destination";
                    continue;
                }
                const int opens = test::page_position(doc, dest.items[0].text);
                if (opens == 0) {
                    ADD_FAILURE() << where << ": " << nm << "'s destination opens no page";
                    continue;
                }
                bool met = false;
                for (const drawing& e : drawn[static_cast<std::size_t>(opens - 1)]) {
                    if (e.page != k) continue;
                    const auto p = at(e.m, source->dest[0], source->dest[1]);
                    met = met || (near(p[0], dest.items[2].number) && near(p[1], dest.items[3].number));
                }
                EXPECT_TRUE(met) << where << ": " << nm << " opens sheet " << opens << " at "
                                 << dest.items[2].number << " " << dest.items[3].number
                                 << ", where no drawing of page " << k << " places " << source->dest[0] << " "
                                 << source->dest[1];
                continue;
            }
            // A viewer fits the appearance into the /Rect: it turns with
            // the page only by its own /Matrix.
            const json_value& ap = test::qpdf_resolved(doc, (*a)["/AP"]);
            const json_value& n = ap["/N"];
            const json_value& stream = test::qpdf_stream_dictionary(doc, n.text);
            if (stream.is_null()) {
                ADD_FAILURE() << where << ": " << nm << " keeps no appearance stream";
                continue;
            }
            std::vector<double> own = numbers_of(test::qpdf_resolved(doc, stream["/Matrix"]));
            if (own.size() != 6) own = {1, 0, 0, 1, 0, 0};
            EXPECT_TRUE(sign(own[0]) == sign(d->m[0]) && sign(own[1]) == sign(d->m[1]) &&
                        sign(own[2]) == sign(d->m[2]) && sign(own[3]) == sign(d->m[3]))
                << where << ": " << nm << "'s appearance /Matrix " << text_of(own)
                << " does not turn as its page, by "
                << text_of(std::vector<double>(d->m.begin(), d->m.begin() + 4));
        }
        // Written in place or by reference, an annotation of a page stands
        // on the sheet as often.
        for (int k = 1; k <= page_count; ++k) {
            const std::string n = std::to_string(k);
            EXPECT_EQ(count["d" + n], count["r" + n]) << where << ": links of page " << k;
            EXPECT_EQ(count["sd" + n], count["sr" + n]) << where << ": squares of page " << k;
            EXPECT_EQ(drawn_count["sd" + n], drawn_count["sr" + n])
                << where << ": squares drawn of page " << k;
        }
    }
    return checked;
}

// Every step of the table on the fixture of pages `width` by `height`
// points: the annotations each step checked, by its word. A step that
// imposes pages of one size alone refuses pages turned apart.
struct step_counts {
    int checked = 0;   // annotations kept or drawn
    int drawings = 0;  // drawings of a source page
};
std::map<std::string, step_counts> every_step_on(double width, double height) {
    test::temp_folder dir;
    const auto source = dir / "annotated.pdf";
    test::write_bytes(source, annotated_turned_pdf(width, height));
    {
        // The oracle on the fixture itself: each page is drawn once, where
        // it stands, and holds its annotations as written.
        SCOPED_TRACE("the fixture");
        EXPECT_EQ(expect_annotations_placed(source), page_count * 4);
    }
    const auto tools = tools::builtin_tools();
    std::map<std::string, step_counts> checked;
    int run = 0;
    test::for_each_page_step(
        [&](const scripts::tool_registry&, const std::string& word, const std::string& line) {
            const auto folder = dir / std::to_string(++run);
            std::filesystem::create_directory(folder);
            const auto in = folder / "annotated.pdf";
            std::filesystem::copy_file(source, in);
            test::recording_user_port user;
            user.answers = std::deque<bool>(8, true);
            const auto ran = scripts::run_step_on_each(tools, word, line, {in}, user);
            EXPECT_EQ(ran.error, "");
            for (const auto& report : ran.reports) {
                if (!report.ok) {
                    const std::string said = user.messages.empty() ? report.text : user.messages.front();
                    // A tool that lays every page in one cell names the page of
                    // another size; the others say the file's pages differ.
                    EXPECT_TRUE(width != height && (said.find("different page sizes") != std::string::npos ||
                                                    said.rfind("Cannot impose page 2 of ", 0) == 0))
                        << said;
                    continue;
                }
                step_counts& c = checked[word];
                c.checked += expect_annotations_placed(report.output, &c.drawings);
            }
        });
    return checked;
}

// The annotations a step keeps on its pages, of the source's four on each
// of its pages, where it shows each page once and whole: the steps that
// copy or redraw every page, keeping its links and squares; the page
// step's selection holds pages 1 to 3.
const std::map<std::string, int>& whole_page_steps() {
    static const std::map<std::string, int> counts = {
        {"add_text", page_count * 4},      {"blank_page", page_count * 4}, {"combine", page_count * 4},
        {"join", page_count * 4},          {"opacity", page_count * 4},    {"page", 3 * 4},
        {"page_labels", page_count * 4},   {"pagebox", page_count * 4},    {"resize", page_count * 4},
        {"rotate", page_count * 4},        {"scale", page_count * 4},      {"shapes", page_count * 4},
        {"variable_data", page_count * 4},
    };
    return counts;
}

// Pages higher than wide, turned every way, through the steps that take
// pages of several sizes; square pages, turned every way, through every
// step. A step keeps each annotation on its sheet or draws it into its
// page's form, and places the in place and the referenced alike.
TEST(annotations_placed, every_step_places_annotations_in_place_and_by_reference_where_it_draws_their_page) {
    for (const auto& [width, height] : {std::pair{300.0, 400.0}, {300.0, 300.0}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const std::map<std::string, step_counts> checked = every_step_on(width, height);
        for (const auto& [word, count] : checked) {
            SCOPED_TRACE(word);
            EXPECT_GT(count.checked, 0) << "no annotation kept or drawn";
            // Split and tile cut each page over several sheets: a drawing
            // there shows only the annotations of its part.
            if (word == "split" || word == "tile" || whole_page_steps().count(word)) continue;
            // Each drawing of a whole page on a sheet keeps or draws the
            // page's four annotations, or its two squares where the step
            // writes its pages without links.
            EXPECT_EQ(count.checked, count.drawings * (test::step_keeps_links(word) ? 4 : 2))
                << count.drawings << " drawings of a page";
        }
        // Each step that shows every page once keeps each annotation once.
        for (const auto& [word, count] : whole_page_steps()) {
            SCOPED_TRACE(word);
            const auto got = checked.find(word);
            if (got == checked.end()) {
                // Refused, by its page sizes, only where the pages differ.
                EXPECT_NE(width, height) << "wrote nothing";
                continue;
            }
            EXPECT_EQ(got->second.checked, count);
        }
    }
}

}  // namespace
}  // namespace orvane
