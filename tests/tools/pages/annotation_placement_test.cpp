// Annotations follow their page's content through every page tool that
// draws pages as form objects: a link, a highlight and a form field over a
// word, on pages turned by /Rotate 0, 90, 180 and 270 and on boxes that do
// not start at 0 0, still cover that word where pdftotext finds it after
// scale, resize, join, rotate and add text. The annotations are read back
// through qpdf and mapped to the displayed page the way a viewer shows it.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "frame/tool_run.h"
#include "pdf/carried_object.h"
#include "pdf/carry_test_support.h"
#include "pdf/page/annotation_placement.h"
#include "pdf/writer/form_object.h"
#include "state/app_state.h"
#include "support/box_texts.h"
#include "support/copy_tool.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/pages/add_text/add_text_engine.h"
#include "tools/pages/join/join_engine.h"
#include "tools/pages/resize/resize_engine.h"
#include "tools/pages/rotate/rotate_engine.h"
#include "tools/pages/rotate/rotate_settings.h"
#include "tools/pages/scale/scale_engine.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// ---------------------------------------------------------------------------
// The matrices.

TEST(annotation_placement, form_placement_takes_the_displayed_corners_to_the_form_box) {
    // A 400 x 500 page box from (50, 100): as displayed, turned pages are
    // 500 wide and 400 high, and the form draws the displayed page from 0 0.
    struct turn_case {
        int rotation;
        const char* box;  // the displayed box, as the reader gives it
        double w, h;      // displayed
        // Where the page's own lower-left and upper-right corners go.
        double llx, lly, urx, ury;
    };
    const turn_case cases[] = {
        {0, "50 100 450 600", 400, 500, 0, 0, 400, 500},   {90, "100 50 600 450", 500, 400, 0, 400, 500, 0},
        {180, "50 100 450 600", 400, 500, 400, 500, 0, 0}, {270, "100 50 600 450", 500, 400, 500, 0, 0, 400},
        {-90, "100 50 600 450", 500, 400, 500, 0, 0, 400}, {450, "100 50 600 450", 500, 400, 0, 400, 500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        pdf::form_input in;
        in.box = test::box_of(c.box);
        in.rotation = c.rotation;
        const pdf::placement m = pdf::form_placement(in);
        double x = 50, y = 100;
        pdf::place_point(m, x, y);
        EXPECT_NEAR(x, c.llx, 1e-9);
        EXPECT_NEAR(y, c.lly, 1e-9);
        x = 450;
        y = 600;
        pdf::place_point(m, x, y);
        EXPECT_NEAR(x, c.urx, 1e-9);
        EXPECT_NEAR(y, c.ury, 1e-9);
    }
}

// An annotation copied as the page tools copy it: listed by the one page of
// a file whose content is drawn by `m`, carried with that placement; nullopt
// when the copy leaves it as it stands.
std::optional<std::string> placed_by_carry(const std::string& body, const pdf::placement& m) {
    test::carry_fixture f(0);
    const int annotation = f.builder.reserve();
    test::page_spec p;
    p.media = test::box{0, 0, 400, 400};
    p.extra = "/Annots [" + ref(annotation) + "]";
    f.builder.add_page(p);
    f.builder.set_object(annotation, body);
    if (!f.load()) return std::nullopt;
    f.carry->set_mapping(
        pdf::page_mapping::one_to_one(f.read.state.pages, std::vector<pdf::reference>{{50, 0}}));
    pdf::link_options links;
    links.per_page = {pdf::placed_link(m)};
    f.carry->set_link_options(links);
    const std::string text = f.text(annotation);
    pdf::carried_object object(text);
    f.carry->copy_object(annotation, object);
    return object.written();
}

TEST(annotation_placement, every_point_list_of_an_annotation_is_placed) {
    const pdf::placement turn{0, -1, 1, 0, 0, 400};  // a quarter turn of a 400-wide page
    const std::string body =
        "<< /Type /Annot /Subtype /Ink % pen\n/Rect [10 20 30 60] /QuadPoints [10 60 30 60 10 20 30 "
        "20]\n/InkList [[10 20 30 60] [15 25]] /Vertices [10 20 30 60] /L [10 20 30 60] /Contents (/Rect [1 "
        "2 3 4]) >>";
    const auto placed = placed_by_carry(body, turn);
    ASSERT_TRUE(placed);
    EXPECT_NE(placed->find("/Rect[20 370 60 390]"), std::string::npos) << *placed;
    EXPECT_NE(placed->find("/QuadPoints[60 390 60 370 20 390 20 370]"), std::string::npos) << *placed;
    EXPECT_NE(placed->find("/InkList[[20 390 60 370] [25 385]]"), std::string::npos) << *placed;
    EXPECT_NE(placed->find("/Vertices[20 390 60 370]"), std::string::npos) << *placed;
    EXPECT_NE(placed->find("/L[20 390 60 370]"), std::string::npos) << *placed;
    // A string that looks like a key is no key; the comment is gone, so no
    // value written after it can be swallowed.
    EXPECT_NE(placed->find("(/Rect [1 2 3 4])"), std::string::npos);
    EXPECT_EQ(placed->find("% pen"), std::string::npos);

    // Every number is its placed point by the pages' one number rule, not
    // rounded to two decimals: an A4 page scaled onto A5 keeps its link
    // where its text went.
    const auto scaled = placed_by_carry(
        "<< /Subtype /Highlight /Rect [100 200 300 220] /QuadPoints [100 220 300 220 100 200 300 200] >>",
        pdf::scaling(1 / std::sqrt(2.0), 1 / std::sqrt(2.0)));
    ASSERT_TRUE(scaled);
    EXPECT_NE(scaled->find("/Rect[70.710678 141.421356 212.132034 155.563492]"), std::string::npos)
        << *scaled;
    EXPECT_NE(scaled->find("/QuadPoints[70.710678 155.563492 212.132034 155.563492 70.710678 141.421356 "
                           "212.132034 141.421356]"),
              std::string::npos)
        << *scaled;

    EXPECT_FALSE(placed_by_carry("<< /Subtype /Text >>", turn));
    EXPECT_FALSE(placed_by_carry("<< /Rect [1 2 3] >>", turn));
}

// A widget's own turn follows a page turned a quarter or a half, written as
// a valid entry whatever was there before; its /DA font size follows a box
// the placement scales, by the box's shorter side.
TEST(annotation_placement, widgets_turn_and_scale_their_text_with_their_boxes) {
    struct row {
        const char* name;
        std::string entries;
        pdf::placement m;
        std::vector<std::string> want;
    };
    const pdf::placement quarter{0, 1, -1, 0, 400, 0};
    const std::vector<row> rows = {
        {"a turn added", "/DA (/Helv 10 Tf 0 g)", quarter, {"/MK <</R 90>>", "/DA (/Helv 10 Tf 0 g)"}},
        {"a turn kept apart from its key",
         "/MK << /R 270 /BC [1 0 0] >>",
         quarter,
         {"/MK<< /R 0 /BC [1 0 0] >>"}},
        {"a turn before the end", "/MK <</R 90>>", quarter, {"/MK<</R 180>>"}},
        {"scaled down", "/DA (0 g /Helv 12 Tf)", pdf::scaling(0.5, 0.75), {"/DA(0 g /Helv 6 Tf)"}},
        {"scaled and turned",
         "/DA (/Helv 10 Tf 0 g) /MK << /R 0 >>",
         {0, 0.5, -0.5, 0, 200, 0},
         {"/DA(/Helv 5 Tf 0 g)", "/MK<< /R 90 >>"}},
        {"a size that fits its box",
         "/DA (/Helv 0 Tf 0 g)",
         pdf::scaling(0.5, 0.5),
         {"/DA (/Helv 0 Tf 0 g)"}},
        {"moved only", "/DA (/Helv 10 Tf 0 g)", pdf::translation(5, 5), {"/DA (/Helv 10 Tf 0 g)"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto placed = placed_by_carry(
            "<< /Type /Annot /Subtype /Widget /Rect [10 10 110 30] " + r.entries + " >>", r.m);
        ASSERT_TRUE(placed);
        for (const std::string& part : r.want) EXPECT_NE(placed->find(part), std::string::npos) << *placed;
        EXPECT_EQ(placed->find("/R0"), std::string::npos) << *placed;
    }
    // Another annotation keeps its /DA.
    const auto text =
        placed_by_carry("<< /Type /Annot /Subtype /FreeText /Rect [10 10 110 30] /DA (/Helv 10 Tf 0 g) >>",
                        pdf::scaling(0.5, 0.5));
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("/DA (/Helv 10 Tf 0 g)"), std::string::npos) << *text;
}

TEST(annotation_placement, appearances_turn_only_with_a_turned_or_mirrored_page) {
    // The appearance as the carry turns a copy of it: its value edited
    // where it stands, and the object written as it then is.
    const auto turned = [](const std::string& text, const pdf::placement& m) -> std::optional<std::string> {
        pdf::carried_object object = pdf::carried_object::copied(text);
        if (!object.edit([&](pdf::pdf_object& value) { return pdf::turn_appearance(value, text, m); }))
            return std::nullopt;
        return object.write();
    };
    const std::string stream =
        "9 0 obj\n<< /BBox [0 0 40 20] /Matrix [1 0 0 1 0 0] /Length 8 >>\nstream\n"
        "0 0 m S\nendstream\nendobj";
    const auto quarter = turned(stream, {0, -1, 1, 0, 0, 400});
    ASSERT_TRUE(quarter);
    EXPECT_NE(quarter->find("/Matrix[0 -1 1 0 0 0]"), std::string::npos) << *quarter;
    EXPECT_NE(quarter->find("stream\n0 0 m S\nendstream"), std::string::npos);
    // Scaled and shifted only: the appearance keeps its own matrix.
    EXPECT_FALSE(turned(stream, {0.5, 0, 0, 0.5, 10, 10}));
    // No /Matrix: the turn becomes the matrix.
    const auto mirrored = turned("9 0 obj\n<< /BBox [0 0 40 20] /Length 0 >>\nstream\n\nendstream\nendobj",
                                 {-1, 0, 0, 1, 400, 0});
    ASSERT_TRUE(mirrored);
    EXPECT_NE(mirrored->find("/Matrix [-1 0 0 1 0 0]"), std::string::npos) << *mirrored;
}

// ---------------------------------------------------------------------------
// Whole files.

struct page_case {
    const char* word;
    int rotate;
    test::box media;
    std::optional<test::box> crop;
};

// Origin boxes in every turn, then the same turns on boxes away from 0 0
// (a MediaBox that starts elsewhere, a CropBox inside a larger MediaBox).
const std::vector<page_case>& page_cases() {
    static const std::vector<page_case> cases = {
        {"Alpha", 0, {0, 0, 400, 500}, std::nullopt},
        {"Bravo", 90, {0, 0, 400, 500}, std::nullopt},
        {"Charlie", 180, {0, 0, 400, 500}, std::nullopt},
        {"Delta", 270, {0, 0, 400, 500}, std::nullopt},
        {"Echo", 0, {50, 100, 450, 600}, std::nullopt},
        {"Foxtrot", 90, {0, 0, 600, 700}, test::box{50, 100, 450, 600}},
        {"Golf", 180, {50, 100, 450, 600}, std::nullopt},
        {"Hotel", 270, {0, 0, 600, 700}, test::box{50, 100, 450, 600}},
    };
    return cases;
}

// Each page shows its word near the lower right of its unturned box, under
// a link, a highlight and a text field whose /NM is the word.
std::string annotated_pdf() {
    test::pdf_builder b;
    const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::vector<int> fields;
    for (const page_case& c : page_cases()) {
        const test::box& box = c.crop ? *c.crop : c.media;
        const double x = box.x0 + 250, y = box.y0 + 60;
        const std::string rect = "[" + std::to_string(x - 4) + " " + std::to_string(y - 10) + " " +
                                 std::to_string(x + 136) + " " + std::to_string(y + 24) + "]";
        const std::string quad = "[" + std::to_string(x - 4) + " " + std::to_string(y + 24) + " " +
                                 std::to_string(x + 136) + " " + std::to_string(y + 24) + " " +
                                 std::to_string(x - 4) + " " + std::to_string(y - 10) + " " +
                                 std::to_string(x + 136) + " " + std::to_string(y - 10) + "]";
        const std::string nm = std::string(" /NM (") + c.word + ")";
        // A blue underline along the field's lower edge.
        const int appearance =
            b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 140 34]", "0 0 1 rg 0 0 140 4 re f");
        const int link = b.add_object("<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect " + rect + nm +
                                      " /A << /S /URI /URI (https://example.com/) >> >>");
        const int highlight = b.add_object("<< /Type /Annot /Subtype /Highlight /Rect " + rect +
                                           " /QuadPoints " + quad + " /C [1 1 0] /F 4" + nm + " >>");
        const int field =
            b.add_object("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f" + std::string(c.word) +
                         ") /F 4 /Rect " + rect + nm + " /AP << /N " + ref(appearance) + " >> >>");
        fields.push_back(field);
        test::page_spec p;
        p.media = c.media;
        p.crop = c.crop;
        p.rotate = c.rotate;
        p.content = "BT /F1 20 Tf 1 0 0 1 " + std::to_string(x) + " " + std::to_string(y) + " Tm (" + c.word +
                    ") Tj ET";
        std::string annots = "[" + ref(link) + " " + ref(highlight) + " " + ref(field) + "]";
        // One page keeps its list as an object of its own.
        if (c.word == std::string("Echo")) annots = ref(b.add_object(annots));
        p.extra = "/Resources << /Font << /F1 " + ref(font) + " >> >> /Annots " + annots;
        b.add_page(p);
    }
    std::string list;
    for (int f : fields) list += ref(f) + " ";
    b.set_catalog_extra("/AcroForm << /Fields [" + list + "] >>");
    return b.build();
}

// A box in displayed points from the top left of the page's crop box, as
// pdftotext gives it with -cropbox.
struct shown_box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

std::map<std::string, shown_box> words_on(const fs::path& pdf, int page) {
    const auto r = test::run_program({"pdftotext", "-bbox", "-cropbox", "-f", std::to_string(page), "-l",
                                      std::to_string(page), pdf.string(), "-"});
    const std::regex word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::map<std::string, shown_box> found;
    for (std::sregex_iterator it(r.output.begin(), r.output.end(), word), end; it != end; ++it)
        found[(*it)[5]] = {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                           std::stod((*it)[4])};
    return found;
}

std::vector<double> numbers(const test::json_value& v) {
    std::vector<double> out;
    for (const auto& item : v.items) out.push_back(item.number);
    return out;
}

const test::json_value& resolved(const test::json_value& doc, const test::json_value& v) {
    if (v.type == test::json_value::kind::string && v.text.size() > 2 &&
        v.text.compare(v.text.size() - 2, 2, " R") == 0)
        return test::qpdf_object(doc, v.text);
    return v;
}

// A rectangle of the page's own space as a viewer shows it: the page's box
// (CropBox, else MediaBox) turned by /Rotate, measured from the top left.
shown_box displayed(const std::vector<double>& r, const std::vector<double>& box, int rotate) {
    const double x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
    shown_box s{1e9, 1e9, -1e9, -1e9};
    const double corners[4][2] = {{r[0], r[1]}, {r[2], r[1]}, {r[0], r[3]}, {r[2], r[3]}};
    for (const auto& corner : corners) {
        const double px = corner[0], py = corner[1];
        double X = 0, Y = 0;
        switch (((rotate % 360) + 360) % 360) {
            case 90: X = py - y0, Y = px - x0; break;
            case 180: X = x1 - px, Y = py - y0; break;
            case 270: X = y1 - py, Y = x1 - px; break;
            default: X = px - x0, Y = y1 - py; break;
        }
        s.x0 = std::min(s.x0, X);
        s.y0 = std::min(s.y0, Y);
        s.x1 = std::max(s.x1, X);
        s.y1 = std::max(s.y1, Y);
    }
    return s;
}

bool covers(const shown_box& a, const shown_box& w) {
    const double slack = 1.5;
    return a.x0 <= w.x0 + slack && a.y0 <= w.y0 + slack && a.x1 >= w.x1 - slack && a.y1 >= w.y1 - slack;
}

std::string show(const shown_box& b) {
    return "[" + std::to_string(b.x0) + " " + std::to_string(b.y0) + " " + std::to_string(b.x1) + " " +
           std::to_string(b.y1) + "]";
}

// Checks every page of `pdf`: each annotation named after a word covers that
// word as displayed, and every word of `expected` has its link, highlight
// and field on the page that shows it. Returns the number of words checked.
int check_annotations(const fs::path& pdf, const std::vector<std::string>& expected) {
    EXPECT_QPDF_CHECK_OK(pdf);
    const auto doc = test::qpdf_json(pdf);
    EXPECT_TRUE(doc);
    if (!doc) return 0;
    const auto& pages = (*doc)["pages"].items;
    std::map<std::string, int> kinds_seen;
    int checked = 0;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE("page " + std::to_string(k + 1));
        const auto& page = test::qpdf_object(*doc, pages[k]["object"].text);
        const auto& crop = resolved(*doc, page["/CropBox"]);
        const auto box = numbers(crop.is_null() ? resolved(*doc, page["/MediaBox"]) : crop);
        const int rotate = static_cast<int>(resolved(*doc, page["/Rotate"]).number);
        const auto words = words_on(pdf, static_cast<int>(k) + 1);
        const auto shown = test::mutool_render_page(pdf, static_cast<int>(k) + 1, 144);
        for (const auto& item : resolved(*doc, page["/Annots"]).items) {
            const auto& annot = resolved(*doc, item);
            std::string name = annot["/NM"].text;
            if (name.rfind("u:", 0) == 0) name = name.substr(2);
            const std::string kind = annot["/Subtype"].text;
            SCOPED_TRACE(name + " " + kind);
            const auto word = words.find(name);
            if (word == words.end()) {
                ADD_FAILURE() << "no word " << name << " on the page that lists its annotation";
                continue;
            }
            ++kinds_seen[name + kind];
            const shown_box at = displayed(numbers(annot["/Rect"]), box, rotate);
            EXPECT_TRUE(covers(at, word->second))
                << "annotation " << show(at) << ", word " << show(word->second);
            if (kind == "/Highlight") {
                const auto q = numbers(annot["/QuadPoints"]);
                if (q.size() != 8) {
                    ADD_FAILURE() << "quads " << q.size();
                    continue;
                }
                const std::vector<double> around{
                    std::min({q[0], q[2], q[4], q[6]}), std::min({q[1], q[3], q[5], q[7]}),
                    std::max({q[0], q[2], q[4], q[6]}), std::max({q[1], q[3], q[5], q[7]})};
                const shown_box marked = displayed(around, box, rotate);
                EXPECT_TRUE(covers(marked, word->second)) << "quads " << show(marked);
            }
            if (kind == "/Widget") {
                // The field's appearance underlines its word: the blue line
                // runs along the word, as the page shows it, not across it.
                if (!shown) {
                    ADD_FAILURE() << "MuPDF did not render the page";
                    continue;
                }
                shown_box blue{1e9, 1e9, -1e9, -1e9};
                const double page_height = shown->height * 72.0 / shown->dpi;
                for (double Y = at.y0; Y < at.y1; Y += 0.5) {
                    for (double X = at.x0; X < at.x1; X += 0.5) {
                        const test::rgb c = shown->at_point(X + 0.25, page_height - Y - 0.25);
                        if (c.b < 150 || c.r > 100 || c.g > 100) continue;
                        blue = {std::min(blue.x0, X), std::min(blue.y0, Y), std::max(blue.x1, X + 0.5),
                                std::max(blue.y1, Y + 0.5)};
                    }
                }
                const auto& w = word->second;
                EXPECT_LT(blue.x0, blue.x1) << "no underline";
                EXPECT_EQ(blue.x1 - blue.x0 > blue.y1 - blue.y0, w.x1 - w.x0 > w.y1 - w.y0)
                    << "underline " << show(blue) << ", word " << show(w);
            }
            ++checked;
        }
    }
    for (const std::string& w : expected)
        for (const char* kind : {"/Link", "/Highlight", "/Widget"})
            EXPECT_EQ(kinds_seen[w + kind], 1) << w << " " << kind;
    return checked;
}

std::vector<std::string> all_words() {
    std::vector<std::string> w;
    for (const auto& c : page_cases()) w.push_back(c.word);
    return w;
}

template <class Tool>
fs::path run_one(Tool tool, app_state& state, const std::string& suffix, test::recording_user_port& user) {
    test::recording_opener opener;
    const auto outcome = run_tool(tool.description, *tool.engine, state, user, opener);
    EXPECT_EQ(outcome.written, 1) << (user.messages.empty() ? "" : user.messages.back());
    return state.files.front().parent_path() / ("job" + suffix);
}

// One file, job.pdf, in a folder of its own, for a page tool that carries
// bookmarks and links.
struct job_run {
    test::temp_folder dir;
    app_state state;
    test::recording_user_port user;
    explicit job_run(const std::string& pdf) {
        test::write_bytes(dir / "job.pdf", pdf);
        state.ignore_bookmarks = false;
        state.files = {dir / "job.pdf"};
    }
};

struct tool_case {
    const char* name;
    std::function<fs::path(app_state&, test::recording_user_port&)> run;
};

TEST(annotation_placement, annotations_cover_their_words_after_every_page_tool) {
    const tool_case tools[] = {
        {"scale to half",
         [](app_state& s, test::recording_user_port& u) {
             auto t = make_scale_engine(s);
             t.engine->form().apply_line("s_width~50|Percentage~1|values~0|s_width~50");
             return run_one(std::move(t), s, "_scaled.pdf", u);
         }},
        {"scale to a fixed size",
         [](app_state& s, test::recording_user_port& u) {
             auto t = make_scale_engine(s);
             t.engine->form().apply_line("s_width~100|s_height~100");
             return run_one(std::move(t), s, "_scaled.pdf", u);
         }},
        {"resize by margins",
         [](app_state& s, test::recording_user_port& u) {
             auto t = make_resize_engine(s);
             t.engine->form().apply_line("leftm~10|rightm~20|bottomm~15|topm~5");
             return run_one(std::move(t), s, "_resized.pdf", u);
         }},
        {"join two across",
         [](app_state& s, test::recording_user_port& u) {
             auto t = make_join_engine(s);
             t.engine->form().apply_line("jpages~2");
             return run_one(std::move(t), s, "_joined.pdf", u);
         }},
        {"join three stacked",
         [](app_state& s, test::recording_user_port& u) {
             auto t = make_join_engine(s);
             t.engine->form().apply_line("jpages~3|hor_ver~0,1,0|gutter~5");
             // Eight pages in threes: the last joined page has a blank place.
             u.answers = {true};
             return run_one(std::move(t), s, "_joined.pdf", u);
         }},
        {"rotate by 90",
         [](app_state& s, test::recording_user_port& u) {
             auto t = make_rotate_engine(s);
             apply_rotate_line(t.engine->settings(),
                               "rotate_flip~1,0|hor_ver~1,0|rot~0|sides~0,0,1,0,0,0|ex_pages~");
             return run_one(std::move(t), s, "_rotated.pdf", u);
         }},
        {"add text",
         [](app_state& s, test::recording_user_port& u) {
             return run_one(make_add_text_engine(s), s, "_text.pdf", u);
         }},
    };
    const std::string input = annotated_pdf();
    {
        // The fixture itself: each annotation covers its word.
        test::temp_folder dir;
        test::write_bytes(dir / "job.pdf", input);
        EXPECT_EQ(check_annotations(dir / "job.pdf", all_words()), 24);
    }
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.name);
        test::temp_folder dir;
        test::write_bytes(dir / "job.pdf", input);
        app_state state;
        state.pref_unit = "mm";
        state.ignore_bookmarks = false;
        state.files = {dir / "job.pdf"};
        test::recording_user_port user;
        const fs::path out = tool.run(state, user);
        ASSERT_TRUE(fs::exists(out));
        // Every page the tool placed keeps its three annotations.
        EXPECT_EQ(check_annotations(out, all_words()), 24);
        const auto drawn = test::mutool_draw(out);
        EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
        EXPECT_EQ(drawn.output.find("error"), std::string::npos) << drawn.output;
    }
}

// Four 200 x 300 pages that all list one navigation link ("nav", owned by
// page 1), one filled field ("field") and one radio button ("radio"), beside a highlight of their own
// ("own1" ... "own4"), as a manual's shared links and a form's repeated
// fields are written.
std::string shared_annotations_pdf() {
    test::pdf_builder b;
    const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const int appearance =
        b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 100 20]", "0 0 1 rg 0 0 100 4 re f");
    const int nav = b.reserve();
    const int field = b.add_object(
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (shared) /F 4 /Rect [20 20 120 40] "
        "/NM (field) /AP << /N " +
        ref(appearance) + " >> >>");
    // A radio button: a widget under its field, as a field's several
    // widgets are written.
    const int radio = b.reserve();
    const int group = b.add_object("<< /FT /Btn /Ff 49152 /T (choice) /V /A /Kids [" + ref(radio) + "] >>");
    b.set_object(radio, "<< /Type /Annot /Subtype /Widget /Parent " + ref(group) +
                            " /AS /A /F 4 /Rect [150 250 170 270] /NM (radio) /AP << /N << /A " +
                            ref(appearance) + " /Off " + ref(appearance) + " >> >> >>");
    for (int k = 1; k <= 4; ++k) {
        const int own = b.add_object(
            "<< /Type /Annot /Subtype /Highlight /F 4 /Rect [60 100 160 130] /QuadPoints "
            "[60 130 160 130 60 100 160 100] /NM (own" +
            std::to_string(k) + ") >>");
        test::page_spec p;
        p.media = {0, 0, 200, 300};
        p.content = "BT /F1 20 Tf 64 106 Td (Page" + std::to_string(k) + ") Tj ET";
        p.extra = "/Resources << /Font << /F1 " + ref(font) + " >> >> /Annots [" + ref(nav) + " " +
                  ref(field) + " " + ref(radio) + " " + ref(own) + "]";
        b.add_page(p);
    }
    b.set_object(nav, "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [20 250 120 270] /NM (nav) /P " +
                          ref(b.page_numbers()[0]) + " /A << /S /URI /URI (https://example.com/) >> >>");
    b.set_catalog_extra("/AcroForm << /Fields [" + ref(field) + " " + ref(group) + "] >>");
    return b.build();
}

// Join places several pages on one sheet: every placed page keeps every
// annotation it lists, at that page's place, each placement on a sheet an
// annotation object of its own. (A placement by the same step on another
// sheet may show the same object, as the pages of the input did.) An owner
// named by /P is a sheet that lists the annotation.
TEST(annotation_placement, join_gives_each_placed_page_the_annotations_it_shares) {
    struct join_case {
        const char* line;
        std::vector<std::vector<double>> offsets;  // per sheet, each placed page's x offset
    };
    const join_case cases[] = {
        {"jpages~2", {{0, 200}, {0, 200}}},
        {"jpages~4", {{0, 200, 400, 600}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        job_run job(shared_annotations_pdf());
        auto t = make_join_engine(job.state);
        t.engine->form().apply_line(c.line);
        const fs::path out = run_one(std::move(t), job.state, "_joined.pdf", job.user);
        EXPECT_QPDF_CHECK_OK(out);
        // Every widget is reachable from the form, or qpdf warns here.
        const auto doc = test::qpdf_json(out);
        ASSERT_TRUE(doc);
        const auto& pages = (*doc)["pages"].items;
        ASSERT_EQ(pages.size(), c.offsets.size());
        std::map<std::string, std::set<std::string>> sheets_of;
        int page_no = 0;
        for (std::size_t k = 0; k < pages.size(); ++k) {
            SCOPED_TRACE("sheet " + std::to_string(k + 1));
            const std::string sheet = pages[k]["object"].text;
            const auto& listed = resolved(*doc, test::qpdf_object(*doc, sheet)["/Annots"]).items;
            EXPECT_EQ(listed.size(), 4 * c.offsets[k].size());
            std::map<std::string, std::vector<std::vector<double>>> rects;
            for (const auto& item : listed) {
                EXPECT_TRUE(sheets_of[item.text].insert(sheet).second) << item.text << " listed twice";
                rects[resolved(*doc, item)["/NM"].text].push_back(numbers(resolved(*doc, item)["/Rect"]));
            }
            std::map<std::string, std::vector<std::vector<double>>> want;
            for (const double x : c.offsets[k]) {
                want["u:nav"].push_back({20 + x, 250, 120 + x, 270});
                want["u:field"].push_back({20 + x, 20, 120 + x, 40});
                want["u:radio"].push_back({150 + x, 250, 170 + x, 270});
                want["u:own" + std::to_string(++page_no)].push_back({60 + x, 100, 160 + x, 130});
            }
            for (auto& [name, list] : rects) std::sort(list.begin(), list.end());
            EXPECT_EQ(rects, want);
        }
        for (const auto& [object, sheets] : sheets_of) {
            const auto& owner = test::qpdf_object(*doc, object)["/P"];
            if (!owner.is_null()) {
                EXPECT_EQ(sheets.count(owner.text), 1u) << object << " owned by " << owner.text;
            }
        }
        // The form reaches the field on every placed page; the field of its
        // own that the pages share stays one field, its copies widgets of
        // it, as the radio group "choice" takes its copies as widgets of
        // its own.
        std::map<std::string, int> fields;
        std::set<std::string> shared_field;
        for (const auto& f : (*doc)["acroform"]["fields"].items) {
            ++fields[f["fullname"].text];
            if (f["fullname"].text == "shared") shared_field.insert(f["parent"].text);
        }
        EXPECT_EQ(fields, (std::map<std::string, int>{{"choice", 4}, {"shared", 4}}));
        EXPECT_EQ(shared_field.size(), 1u);
        const auto drawn = test::mutool_draw(out);
        EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
        EXPECT_EQ(drawn.output.find("error"), std::string::npos) << drawn.output;
    }
}

// The file joined two pages across a sheet, as qpdf reads it once it
// passes qpdf's check.
std::optional<test::json_value> joined_two_across(const std::string& file) {
    job_run job(file);
    auto t = make_join_engine(job.state);
    t.engine->form().apply_line("jpages~2");
    const fs::path out = run_one(std::move(t), job.state, "_joined.pdf", job.user);
    EXPECT_QPDF_CHECK_OK(out);
    return test::qpdf_json(out);
}

// Two pages that list one link beside a reference numbered far past the
// file's objects, as a damaged file may: joined on one sheet, the link is
// placed on each half (the object and a copy) and the stray reference
// costs nothing in the number it names.
TEST(annotation_placement, a_reference_past_the_files_numbers_leaves_the_placed_links_as_they_are) {
    test::pdf_builder b;
    const int link = b.reserve();
    for (int k = 1; k <= 2; ++k) {
        test::page_spec p;
        p.media = {0, 0, 200, 300};
        p.content = "0 0 1 rg 20 250 100 20 re f";
        p.extra = "/Annots [900000000000 0 R " + ref(link) + "]";
        b.add_page(p);
    }
    b.set_object(link, "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [20 250 120 270] /P " +
                           ref(b.page_numbers()[0]) + " /A << /S /URI /URI (https://example.com/) >> >>");
    const auto doc = joined_two_across(b.build());
    ASSERT_TRUE(doc);
    const auto& pages = (*doc)["pages"].items;
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::vector<double>> rects;
    std::set<std::string> objects;
    for (const auto& item :
         resolved(*doc, test::qpdf_object(*doc, pages[0]["object"].text)["/Annots"]).items) {
        const auto& annotation = resolved(*doc, item);
        if (annotation["/Subtype"].text != "/Link") continue;
        objects.insert(item.text);
        rects.push_back(numbers(annotation["/Rect"]));
    }
    std::sort(rects.begin(), rects.end());
    EXPECT_EQ(rects, (std::vector<std::vector<double>>{{20, 250, 120, 270}, {220, 250, 320, 270}}));
    EXPECT_EQ(objects.size(), 2u);
}

// Each joined page lists an annotation written in its /Annots itself
// between two of their own: a sheet lists every placed page's items in the
// order the page lists them, the one written in place still a dictionary
// in the list, whatever the sheet holds them as until it is written.
TEST(annotation_placement, a_joined_sheet_lists_each_pages_annotations_in_their_order) {
    test::pdf_builder b;
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        const int own = b.add_object(
            "<< /Type /Annot /Subtype /Highlight /F 4 /Rect [60 100 160 130] /QuadPoints "
            "[60 130 160 130 60 100 160 100] /NM (own" +
            n + ") >>");
        const int note = b.add_object(
            "<< /Type /Annot /Subtype /Square /F 4 /Rect [20 200 60 240] /NM (note" + n + ") >>");
        test::page_spec p;
        p.media = {0, 0, 200, 300};
        p.content = "0 0 1 rg 20 20 100 20 re f";
        p.extra = "/Annots [" + ref(own) +
                  " << /Type /Annot /Subtype /Square /F 4 /Rect [100 200 140 240] /NM (here" + n + ") >> " +
                  ref(note) + "]";
        b.add_page(p);
    }
    const auto doc = joined_two_across(b.build());
    ASSERT_TRUE(doc);
    const auto& pages = (*doc)["pages"].items;
    ASSERT_EQ(pages.size(), 2u);
    for (std::size_t k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE("sheet " + std::to_string(k + 1));
        std::vector<std::string> listed;
        for (const auto& item :
             resolved(*doc, test::qpdf_object(*doc, pages[k]["object"].text)["/Annots"]).items) {
            const bool in_place = item.type == test::json_value::kind::object;
            listed.push_back((in_place ? "in place " : "object ") + resolved(*doc, item)["/NM"].text);
        }
        const std::string first = std::to_string(2 * k + 1), second = std::to_string(2 * k + 2);
        EXPECT_EQ(listed, (std::vector<std::string>{"object u:own" + first, "in place u:here" + first,
                                                    "object u:note" + first, "object u:own" + second,
                                                    "in place u:here" + second, "object u:note" + second}));
    }
}

TEST(annotation_placement, a_flipped_page_mirrors_its_annotations) {
    job_run job(annotated_pdf());
    auto t = make_rotate_engine(job.state);
    // Flip, left and right exchanged, the first two pages.
    apply_rotate_line(t.engine->settings(), "rotate_flip~0,1|hor_ver~1,0|sides~0,0,0,1,0,0|ex_pages~1-2");
    const fs::path out = run_one(std::move(t), job.state, "_flipped.pdf", job.user);
    EXPECT_QPDF_CHECK_OK(out);
    const auto doc = test::qpdf_json(out);
    ASSERT_TRUE(doc);
    const auto& pages = (*doc)["pages"].items;
    ASSERT_EQ(pages.size(), 8u);
    // The link of each page, as the page object lists it first.
    auto link_rect = [&](std::size_t k) {
        const auto& page = test::qpdf_object(*doc, pages[k]["object"].text);
        return numbers(resolved(*doc, resolved(*doc, page["/Annots"]).items.at(0))["/Rect"]);
    };
    // Page 1 (400 wide, link from x 246 to 386) mirrored; page 2 turned a
    // quarter (500 wide as shown, the link 50 to 84 across) then mirrored;
    // page 3 is not flipped and keeps its turn in the form.
    EXPECT_EQ(link_rect(0), (std::vector<double>{14, 50, 154, 84}));
    EXPECT_EQ(link_rect(1), (std::vector<double>{416, 14, 450, 154}));
    EXPECT_EQ(link_rect(2), (std::vector<double>{14, 416, 154, 450}));
}

}  // namespace
}  // namespace orvane
