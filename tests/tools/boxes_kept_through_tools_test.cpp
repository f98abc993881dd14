// A page's trim, bleed and art boxes through every tool, read back apart
// from the code (qpdf's objects and the forms each output page draws, its
// content stream run with its q, Q and cm by the print-area reader of the
// test support; pdfinfo -box where the numbers are worked by hand). The
// fixture is A4 with 3 mm of bleed, as prepress sends it: /MediaBox and
// /BleedBox 612.29 x 858.90, the /TrimBox the A4 inside, an /ArtBox off
// centre, on four pages turned 0, 90, 180 and 270.
//
// A tool that redraws a page at its own size keeps each box, placed as the
// page is drawn and cut to the part of the output page that shows it (the
// box around them where a page shows several); a tool that keeps the page
// objects keeps their boxes as they stand.
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "support/qpdf_json.h"
#include "support/step_on_copy.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

using rect = std::array<double, 4>;

constexpr double media_w = 612.29, media_h = 858.90, bleed = 8.5;
const rect trim_box{bleed, bleed, media_w - bleed, media_h - bleed};
const rect art_box{50, 100, 300, 400};

// The fixture's pages, turned 0, 90, 180 and 270 (`turns`), each showing
// which way up it stands.
std::string bleed_pages(const std::vector<int>& turns = {0, 90, 180, 270}) {
    test::pdf_builder b;
    int k = 0;
    for (const int turn : turns) {
        test::page_spec p;
        p.media = test::box{0, 0, media_w, media_h};
        p.bleed = test::box{0, 0, media_w, media_h};
        p.trim = test::box{trim_box[0], trim_box[1], trim_box[2], trim_box[3]};
        p.art = test::box{art_box[0], art_box[1], art_box[2], art_box[3]};
        if (turn != 0) p.rotate = turn;
        p.content = test::upright_marks(k++);
        b.add_page(p);
    }
    return b.build();
}

std::optional<rect> box_of(const test::json_value& doc, const std::string& page, const char* key) {
    const test::json_value& v = test::qpdf_resolved(doc, test::qpdf_object(doc, page)[key]);
    if (v.items.size() != 4) return std::nullopt;
    return rect{
        std::min(v.items[0].number, v.items[2].number), std::min(v.items[1].number, v.items[3].number),
        std::max(v.items[0].number, v.items[2].number), std::max(v.items[1].number, v.items[3].number)};
}

rect meet(const rect& a, const rect& b) {
    return {std::max(a[0], b[0]), std::max(a[1], b[1]), std::min(a[2], b[2]), std::min(a[3], b[3])};
}

std::string text_of(const std::optional<rect>& r) {
    if (!r) return "none";
    std::ostringstream s;
    s << (*r)[0] << " " << (*r)[1] << " " << (*r)[2] << " " << (*r)[3];
    return s.str();
}

void expect_box(const std::optional<rect>& got, const std::optional<rect>& expected, const char* what) {
    ASSERT_EQ(got.has_value(), expected.has_value())
        << what << ": " << text_of(got) << " for " << text_of(expected);
    if (!got) return;
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR((*got)[i], (*expected)[i], 0.01)
            << what << ": " << text_of(got) << " for " << text_of(expected);
}

// Whether a form a page draws is one of the fixture's pages: its box is the
// page's, upright or turned.
bool is_fixture_page(const test::placed_form& f) {
    const double w = f.bbox[2] - f.bbox[0], h = f.bbox[3] - f.bbox[1];
    const auto near = [](double a, double b) { return std::fabs(a - b) < 0.01; };
    return (near(w, media_w) && near(h, media_h)) || (near(w, media_h) && near(h, media_w));
}

// What the output pages of a redrawing tool must carry: for each box, the
// box around every drawing of a fixture page placed on the page and cut
// to what shows of it. In the form's space the bleed box is the form's
// whole box and the trim box lies 3 mm inside it, however the page turns.
void expect_redrawn_boxes(const std::filesystem::path& out) {
    const auto doc = test::qpdf_json_pages(out);
    ASSERT_TRUE(doc);
    const std::vector<std::string> pages = test::qpdf_pages(*doc);
    const test::print_area_report drawn = test::check_print_area(out, {});
    ASSERT_EQ(drawn.forms.size(), pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const auto media = box_of(*doc, pages[p], "/MediaBox");
        ASSERT_TRUE(media);
        std::optional<rect> trim, bleed_shown;
        const auto add = [](std::optional<rect>& into, const rect& r) {
            if (r[2] - r[0] <= 1e-9 || r[3] - r[1] <= 1e-9) return;
            into = into ? rect{std::min((*into)[0], r[0]), std::min((*into)[1], r[1]),
                               std::max((*into)[2], r[2]), std::max((*into)[3], r[3])}
                        : r;
        };
        for (const test::placed_form& f : drawn.forms[p]) {
            if (!is_fixture_page(f)) continue;
            const rect visible = meet(*media, rect{f.clip[0], f.clip[1], f.clip[2], f.clip[3]});
            const rect whole{f.bbox[0], f.bbox[1], f.bbox[2], f.bbox[3]};
            const rect inside{whole[0] + bleed, whole[1] + bleed, whole[2] - bleed, whole[3] - bleed};
            add(bleed_shown, meet(test::placed_rect(whole, f.matrix), visible));
            add(trim, meet(test::placed_rect(inside, f.matrix), visible));
        }
        expect_box(box_of(*doc, pages[p], "/BleedBox"), bleed_shown, "bleed box");
        expect_box(box_of(*doc, pages[p], "/TrimBox"), trim, "trim box");
    }
}

// A tool that keeps the page objects: every output page of the fixture's
// keeps its three boxes as they stand. A page the tool adds (a blank page)
// has no art box: its trim box is its whole sheet.
void expect_kept_boxes(const std::filesystem::path& out) {
    const auto doc = test::qpdf_json_pages(out);
    ASSERT_TRUE(doc);
    int kept = 0;
    for (const std::string& page : test::qpdf_pages(*doc)) {
        if (!box_of(*doc, page, "/ArtBox")) {
            expect_box(box_of(*doc, page, "/TrimBox"), box_of(*doc, page, "/MediaBox"),
                       "added page's trim box");
            continue;
        }
        ++kept;
        expect_box(box_of(*doc, page, "/TrimBox"), trim_box, "trim box");
        expect_box(box_of(*doc, page, "/BleedBox"), rect{0, 0, media_w, media_h}, "bleed box");
        expect_box(box_of(*doc, page, "/ArtBox"), art_box, "art box");
    }
    EXPECT_GT(kept, 0);
}

enum class box_rule { redrawn, kept, set_by_the_tool, sheets };

box_rule rule_of(const std::string& word) {
    static const std::set<std::string> redrawn{"add_text",  "color_strip", "duplicate",  "join",
                                               "opa_marks", "resize",      "rotate",     "scale",
                                               "shapes",    "split",       "ss_perfect", "variable_data"};
    static const std::set<std::string> kept{"blank_page", "bookmarks", "combine",
                                            "opacity",    "page",      "page_labels"};
    static const std::set<std::string> sheets{"centre_pin",  "gang", "signature",
                                              "single_copy", "tile", "ups"};
    if (redrawn.count(word)) return box_rule::redrawn;
    if (kept.count(word)) return box_rule::kept;
    if (sheets.count(word)) return box_rule::sheets;
    if (word == "pagebox") return box_rule::set_by_the_tool;
    ADD_FAILURE() << word << " has no rule for the boxes of its pages";
    return box_rule::sheets;
}

}  // namespace

// Every step that writes pages: the redrawing tools place each box as the
// page is drawn (turned with the page, moved, scaled, cut to a part), the
// page-keeping tools keep them; the sheets of the impositions and the boxes
// the page boxes tool writes are theirs.
TEST(boxes_kept_through_tools, every_step_keeps_the_boxes_as_it_draws_the_page) {
    test::temp_folder dir;
    const auto source = dir / "job.pdf";
    test::write_bytes(source, bleed_pages());
    int run = 0;
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        const box_rule rule = rule_of(word);
        if (rule == box_rule::sheets || rule == box_rule::set_by_the_tool) return;
        const auto out = test::step_output_of_copy(tools, word, line, source, dir / std::to_string(run++));
        ASSERT_FALSE(out.empty());
        EXPECT_QPDF_CHECK_OK(out);
        if (rule == box_rule::redrawn)
            expect_redrawn_boxes(out);
        else
            expect_kept_boxes(out);
    });
}

// The boxes as pdfinfo reads them, worked by hand. Rotate turns a page by
// the new page's /Rotate, which turns its boxes with it: they stand in the
// page's space as the page shows before the turn. A source page's own turn
// is drawn into its form, so its boxes are turned into the displayed page:
// the art box [50 100 300 400] of a 612.29 x 858.9 page turned 90 (its left
// edge now its top) lies at [100 312.29 400 562.29] of the 858.9 x 612.29
// page, turned 180 at [312.29 458.9 562.29 758.9], turned 270 (its left
// edge now its bottom) at [458.9 50 758.9 300]. Flipped left to
// right, x goes to the width less x; scaled to half, every number halves;
// resized by 10 mm of margin on the left, every x moves 28.35 points on.
TEST(boxes_kept_through_tools, boxes_worked_by_hand_turned_every_way) {
    struct box_case {
        const char* name;
        const char* word;
        const char* line;
        // Per source page turned 0, 90, 180, 270: media, bleed, trim and art box.
        std::array<std::array<rect, 4>, 4> pages;
    };
    const double w = media_w, h = media_h, b = bleed;
    const rect upright_media{0, 0, w, h}, turned_media{0, 0, h, w};
    const rect upright_trim{b, b, w - b, h - b}, turned_trim{b, b, h - b, w - b};
    const std::array<rect, 4> arts{rect{50, 100, 300, 400}, rect{100, w - 300, 400, w - 50},
                                   rect{w - 300, h - 400, w - 50, h - 100}, rect{h - 400, 50, h - 100, 300}};
    const auto flipped = [&](const rect& r, double width) {
        return rect{width - r[2], r[1], width - r[0], r[3]};
    };
    const auto halved = [](const rect& r) { return rect{r[0] / 2, r[1] / 2, r[2] / 2, r[3] / 2}; };
    const double m = 10 * 72 / 25.4;
    const auto moved = [m](const rect& r) { return rect{r[0] + m, r[1], r[2] + m, r[3]}; };
    const auto widened = [m](const rect& r) { return rect{r[0], r[1], r[2] + m, r[3]}; };
    const box_case cases[] = {
        {"turned a quarter",
         "rotate",
         "rotate_flip~1,0|rot~0|sides~0,0,1,0,0,0",
         {{{upright_media, upright_media, upright_trim, arts[0]},
           {turned_media, turned_media, turned_trim, arts[1]},
           {upright_media, upright_media, upright_trim, arts[2]},
           {turned_media, turned_media, turned_trim, arts[3]}}}},
        {"flipped left to right",
         "rotate",
         "rotate_flip~0,1|hor_ver~1,0|sides~0,0,1,0,0,0",
         {{{upright_media, upright_media, upright_trim, flipped(arts[0], w)},
           {turned_media, turned_media, turned_trim, flipped(arts[1], h)},
           {upright_media, upright_media, upright_trim, flipped(arts[2], w)},
           {turned_media, turned_media, turned_trim, flipped(arts[3], h)}}}},
        {"scaled to half",
         "scale",
         "Percentage~1|values~0|s_width~50",
         {{{halved(upright_media), halved(upright_media), halved(upright_trim), halved(arts[0])},
           {halved(turned_media), halved(turned_media), halved(turned_trim), halved(arts[1])},
           {halved(upright_media), halved(upright_media), halved(upright_trim), halved(arts[2])},
           {halved(turned_media), halved(turned_media), halved(turned_trim), halved(arts[3])}}}},
        {"resized by a left margin",
         "resize",
         "leftm~10|rightm~0|topm~0|bottomm~0",
         {{{widened(upright_media), moved(upright_media), moved(upright_trim), moved(arts[0])},
           {widened(turned_media), moved(turned_media), moved(turned_trim), moved(arts[1])},
           {widened(upright_media), moved(upright_media), moved(upright_trim), moved(arts[2])},
           {widened(turned_media), moved(turned_media), moved(turned_trim), moved(arts[3])}}}},
    };
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    const auto source = dir / "job.pdf";
    test::write_bytes(source, bleed_pages());
    int run = 0;
    for (const box_case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out =
            test::step_output_of_copy(tools, c.word, c.line, source, dir / std::to_string(run++));
        ASSERT_FALSE(out.empty());
        EXPECT_QPDF_CHECK_OK(out);
        const std::vector<test::page_boxes_read> read = test::pdfinfo_boxes(out);
        ASSERT_EQ(read.size(), 4u);
        for (std::size_t p = 0; p < 4; ++p) {
            SCOPED_TRACE("source page turned " + std::to_string(90 * p));
            expect_box(read[p].media, c.pages[p][0], "media box");
            expect_box(read[p].bleed, c.pages[p][1], "bleed box");
            expect_box(read[p].trim, c.pages[p][2], "trim box");
            expect_box(read[p].art, c.pages[p][3], "art box");
        }
    }
}

// Split cuts the boxes to each part; join offsets each page's and takes
// the box around them. Two upright pages joined side by side with no
// gutter: the trim box runs from the first page's trim to the second's.
// Halved across the width, the left half keeps the trim's left, bottom and
// top edges and the cut as its right edge.
TEST(boxes_kept_through_tools, parts_and_joins_worked_by_hand) {
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    const auto source = dir / "job.pdf";
    test::write_bytes(source, bleed_pages({0, 0}));
    const double w = media_w, h = media_h, b = bleed;

    const auto joined =
        test::step_output_of_copy(tools, "join", "jpages~2|hor_ver~1,0,0|gutter~0", source, dir / "j");
    ASSERT_FALSE(joined.empty());
    EXPECT_QPDF_CHECK_OK(joined);
    const auto j = test::pdfinfo_boxes(joined);
    ASSERT_EQ(j.size(), 1u);
    expect_box(j[0].media, rect{0, 0, 2 * w, h}, "media box");
    expect_box(j[0].trim, rect{b, b, 2 * w - b, h - b}, "trim box");
    expect_box(j[0].art, rect{50, 100, w + 300, 400}, "art box");

    const auto split = test::step_output_of_copy(tools, "split", "", source, dir / "s");
    ASSERT_FALSE(split.empty());
    EXPECT_QPDF_CHECK_OK(split);
    const auto s = test::pdfinfo_boxes(split);
    ASSERT_GE(s.size(), 2u);
    ASSERT_TRUE(s[0].media);
    // The first part shows the page's left side from its lower-left corner.
    const rect part = *s[0].media;
    expect_box(s[0].trim, rect{b, b, std::min(part[2], w - b), std::min(part[3], h - b)},
               "trim box of the first part");
}

}  // namespace orvane
