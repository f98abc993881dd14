// The page view: a page's inherited attributes, boxes and turn, each from
// the page or its nearest ancestor, read from the page tree as parsed values.
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "pdf/hand_pdf.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/page_boxes.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/page_view.h"
#include "pdf/reader_test_support.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

using test::analyze_file;
using test::classic_pdf;
using test::read_result;

const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";

struct view_case {
    const char* name;
    std::map<int, std::string> objects;  // the page tree; the page is object 3
    const char* resources;
    const char* media_box;
    const char* crop_box;
    const char* rotate;
    const char* shown;  // the page's box as the tools use it
    int turn;
};

TEST(page_view, takes_each_attribute_from_the_nearest_node_that_holds_it) {
    const view_case cases[] = {
        {"the page's own entries win",
         {{1, catalog},
          {2,
           "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] /Rotate 90 /Resources << >> >>"},
          {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 200] /Rotate 180 /Resources << /A 1 >> >>"}},
         "<< /A 1 >>",
         "[0 0 100 200]",
         "",
         "180",
         "0 0 100 200",
         180},
        {"a grandparent's values by reference",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [4 0 R] /Count 1 /MediaBox 6 0 R /Rotate 7 0 R /Resources 8 0 R >>"},
          {4, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 /CropBox [10 10 300 400] >>"},
          {3, "<< /Type /Page /Parent 4 0 R >>"},
          {6, "[0 0 595 842]"},
          {7, "-90"},
          {8, "<< /Font << /F1 9 0 R >> >>"}},
         "<< /Font << /F1 9 0 R >> >>",
         "[0 0 595 842]",
         "[10 10 300 400]",
         "-90",
         "10 10 300 400",
         270},
        {"a key in a string or in a nested dictionary is not the node's",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >>"},
          {3,
           "<< /Type /Page /Parent 2 0 R /Title (/Rotate 90 /MediaBox [0 0 1 1]) "
           "/Info << /Rotate 90 /CropBox [0 0 1 1] >> >>"}},
         "",
         "[0 0 612 792]",
         "",
         "",
         "0 0 612 792",
         0},
        {"comments and CR line ends between the entries",
         {{1, catalog},
          {2,
           "<< /Type /Pages /Kids [3 0 R] /Count 1 % the root\r/Resources % the fonts\r<< /Font\r<< /F1 9 0 "
           "R >> % one\r>>\r/MediaBox [0 0 % lower left\r500 700] >>"},
          {3, "<< /Type /Page /Parent 2 0 R\r/Rotate 90 % a quarter\r>>"}},
         "<< /Font << /F1 9 0 R >> >>",
         "[0 0 500 700]",
         "",
         "90",
         "0 0 500 700",
         90},
        {"a chain that comes back on itself ends",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /Parent 4 0 R >>"},
          {4, "<< /Type /Pages /Parent 2 0 R /Rotate 180 >>"},
          {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 20] >>"}},
         "",
         "[0 0 10 20]",
         "",
         "180",
         "0 0 10 20",
         180},
        {"a reference to an object that holds null is no entry",
         {{1, catalog},
          {2,
           "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 595 842] /Rotate 90 /Resources << /A 1 >> "
           ">>"},
          {3,
           "<< /Type /Page /Parent 2 0 R /MediaBox 9 0 R /CropBox 9 0 R /Rotate 9 0 R /Resources 9 0 R >>"},
          {9, "null"}},
         "<< /A 1 >>",
         "[0 0 595 842]",
         "",
         "90",
         "0 0 595 842",
         90},
        {"a box no reader can read as four numbers is none",
         {{1, catalog},
          {2,
           "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 595 842] /CropBox [10 10 500 800] "
           "/Rotate 180 >>"},
          {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1e20 842] /CropBox [0 0 /W 5] >>"}},
         "",
         "[0 0 595 842]",
         "[10 10 500 800]",
         "180",
         "10 10 500 800",
         180},
        {"a /Parent that names nothing: the node that lists the page gives",
         {{1, catalog},
          {2,
           "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 595 842] /Rotate 270 /Resources << /A 1 >> "
           ">>"},
          {3, "<< /Type /Page /Parent 99 0 R >>"}},
         "<< /A 1 >>",
         "[0 0 595 842]",
         "",
         "270",
         "0 0 595 842",
         270},
        {"a /Parent that names another node: the node that lists the page gives",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 /MediaBox [0 0 595 842] >>"},
          {4, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 /Rotate 90 >>"},
          {5, "<< /Type /Pages /Parent 2 0 R /Kids [6 0 R] /Count 1 /Rotate 180 /MediaBox [0 0 10 10] >>"},
          {6, "<< /Type /Page /Parent 5 0 R >>"},
          {3, "<< /Type /Page /Parent 5 0 R >>"}},
         "",
         "[0 0 595 842]",
         "",
         "90",
         "0 0 595 842",
         90},
    };
    for (const auto& c : cases) {
        read_result r;
        analyze_file(r, classic_pdf(c.objects, 1));
        ASSERT_TRUE(r.ok) << c.name;
        const page_view page(r.state, 3, r.port);
        EXPECT_EQ(page.inherited_text("Resources"), c.resources) << c.name;
        EXPECT_EQ(page.inherited_text("MediaBox"), c.media_box) << c.name;
        EXPECT_EQ(page.inherited_text("CropBox"), c.crop_box) << c.name;
        EXPECT_EQ(page.inherited_text("Rotate"), c.rotate) << c.name;
        EXPECT_EQ(page.boxes().shown().text(), c.shown) << c.name;
        EXPECT_EQ(page.turn(), c.turn) << c.name;
        EXPECT_FALSE(page.inherited("Contents")) << c.name;
        EXPECT_TRUE(r.port.messages.empty()) << c.name;
    }
}

// Each attribute the page writes is its own, told from keys of its length
// that are none (/Contents beside /MediaBox, /Annots beside /ArtBox); the
// ones it does not write come from its node.
TEST(page_view, a_page_holds_each_attribute_it_writes_and_takes_the_rest_from_its_node) {
    const std::string node =
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /N 1 >> /MediaBox [0 0 595 842] "
        "/CropBox [1 1 594 841] /Rotate 90 /BleedBox [2 2 593 840] /TrimBox [3 3 592 839] "
        "/ArtBox [4 4 591 838] >>";
    const char* const keys[] = {"Resources", "MediaBox", "CropBox", "Rotate",
                                "BleedBox",  "TrimBox",  "ArtBox"};
    const struct {
        const char* page;                // the page's entries besides /Type and /Parent
        std::vector<std::string> texts;  // by keys
    } cases[] = {
        {"/Contents 9 0 R /Metadata 9 0 R /Annots [] /Thumb 9 0 R /Trimmed 1 /CropBoxes 1",
         {"<< /N 1 >>", "[0 0 595 842]", "[1 1 594 841]", "90", "[2 2 593 840]", "[3 3 592 839]",
          "[4 4 591 838]"}},
        {"/Resources << /P 1 >> /MediaBox [0 0 100 200] /CropBox [0 0 90 190] /Rotate 180 "
         "/BleedBox [0 0 80 180] /TrimBox [0 0 70 170] /ArtBox [0 0 60 160]",
         {"<< /P 1 >>", "[0 0 100 200]", "[0 0 90 190]", "180", "[0 0 80 180]", "[0 0 70 170]",
          "[0 0 60 160]"}},
        {"/TrimBox [0 0 70 170] /Rotate 0",
         {"<< /N 1 >>", "[0 0 595 842]", "[1 1 594 841]", "0", "[2 2 593 840]", "[0 0 70 170]",
          "[4 4 591 838]"}},
        {"/ArtBox [0 0 60 160] /BleedBox [0 0 80 180]",
         {"<< /N 1 >>", "[0 0 595 842]", "[1 1 594 841]", "90", "[0 0 80 180]", "[3 3 592 839]",
          "[0 0 60 160]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        read_result r;
        analyze_file(r, classic_pdf({{1, catalog},
                                     {2, node},
                                     {3, std::string("<< /Type /Page /Parent 2 0 R ") + c.page + " >>"},
                                     {9, "<< >>"}},
                                    1));
        ASSERT_TRUE(r.ok);
        const page_view page(r.state, 3, r.port);
        for (std::size_t k = 0; k < c.texts.size(); ++k)
            EXPECT_EQ(page.inherited_text(keys[k]), c.texts[k]) << keys[k];
    }
}

// The same trees packed into object streams by qpdf, which writes the
// values in its own spacing and numbering: the boxes and the turn hold.
TEST(page_view, reads_the_tree_from_object_streams) {
    const std::map<int, std::string> objects = {
        {1, catalog},
        {2, "<< /Type /Pages /Kids [4 0 R] /Count 1 /MediaBox 6 0 R /Rotate 7 0 R % a comment\r>>"},
        {4, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 /CropBox [10 10 300 400] >>"},
        {3, "<< /Type /Page /Parent 4 0 R /Title (/Rotate 0) >>"},
        {6, "[0 0 595 842]"},
        {7, "-90"}};
    read_result r;
    analyze_file(r, test::to_form(classic_pdf(objects, 1), test::pdf_form::object_streams));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.state.pages.size(), 1u);
    const page_view page(r.state, r.state.pages[0].number, r.port);
    EXPECT_EQ(page.boxes().shown().text(), "10 10 300 400");
    EXPECT_EQ(page.turn(), 270);
    EXPECT_EQ(page.inherited_text("Rotate"), "-90");
}

// Pages under one node share what the node passes on, each page's own
// entries still its own; a page text the index does not hold (a bare
// dictionary) climbs from its /Parent the same way.
TEST(page_view, pages_under_one_node_share_its_attributes) {
    read_result r;
    analyze_file(r, classic_pdf({{1, catalog},
                                 {2, "<< /Type /Pages /Kids [4 0 R] /Count 3 /Rotate 90 >>"},
                                 {4,
                                  "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 5 0 R 6 0 R] /Count 3 "
                                  "/MediaBox [0 0 400 500] >>"},
                                 {3, "<< /Type /Page /Parent 4 0 R >>"},
                                 {5, "<< /Type /Page /Parent 4 0 R /Rotate 0 >>"},
                                 {6, "<< /Type /Page /Parent 4 0 R /MediaBox [0 0 1 2] >>"}},
                                1));
    ASSERT_TRUE(r.ok);
    const std::pair<int, const char*> pages[] = {{3, "0 0 500 400"}, {5, "0 0 400 500"}, {6, "0 0 2 1"}};
    for (const auto& [n, box] : pages)
        EXPECT_EQ(page_view(r.state, n, r.port).boxes().displayed().text(), box) << n;
    const page_view bare(r.state, std::string_view("<< /Type /Page /Parent 4 0 R /Rotate 270 >>"), r.port);
    EXPECT_EQ(bare.boxes().displayed().text(), "0 0 500 400");
    EXPECT_EQ(bare.inherited_text("Rotate"), "270");
    EXPECT_EQ(get_page_dimension(r.state, 6, "Rotate", r.port), "90");
}

// One reading of a turn, however the file writes it: a quarter turn by
// any multiple of 360 more or less, as a real number, by reference, on the
// page or inherited; the page-tree walk that lists each page's own turn
// reads it the same way.
TEST(page_view, every_way_of_writing_a_quarter_turn_reads_as_90) {
    for (const double rotate : {90.0, -270.0, 450.0, 810.0, -630.0})
        EXPECT_EQ(page_turn(rotate), 90) << rotate;
    // A remainder that is no quarter turn is none: the page stands upright,
    // as poppler draws it.
    const std::pair<double, int> others[] = {{0, 0},  {360, 0},   {-90, 270}, {-180, 180}, {540, 180},
                                             {45, 0}, {135, 0},   {-45, 0},   {315, 0},    {44.9, 0},
                                             {89, 0}, {90.5, 90}, {405, 0}};
    for (const auto& [rotate, turn] : others) EXPECT_EQ(page_turn(rotate), turn) << rotate;
    // Written so, a turn is carried as the whole quarter it reads as.
    for (const char* apart : {"90.0", "45", "-45", "135"})
        EXPECT_TRUE(turn_read_apart(pdf_object::parse_owned(apart))) << apart;
    for (const char* alike : {"90", "-90", "450", "0", "/R90", "(45)"})
        EXPECT_FALSE(turn_read_apart(pdf_object::parse_owned(alike))) << alike;
    EXPECT_EQ(page_turn(std::nullopt), 0);
    EXPECT_EQ(page_turn(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(page_turn(1e300), 0);

    read_result r;
    r.state.options.page_rotations = true;
    analyze_file(r, classic_pdf({{1, catalog},
                                 {2,
                                  "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R] /Count 5 "
                                  "/MediaBox [0 0 400 500] >>"},
                                 {3, "<< /Type /Page /Parent 2 0 R /Rotate 90 >>"},
                                 {4, "<< /Type /Page /Parent 2 0 R /Rotate 90.0 >>"},
                                 {5, "<< /Type /Page /Parent 2 0 R /Rotate -270 >>"},
                                 {6, "<< /Type /Page /Parent 2 0 R /Rotate 450 >>"},
                                 {7, "<< /Type /Page /Parent 2 0 R /Rotate 8 0 R >>"},
                                 {8, "90.0"}},
                                1));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.state.page_rot.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(r.state.page_rot[k], 90) << k;
        const page_view page(r.state, r.state.pages[k].number, r.port);
        EXPECT_EQ(page.turn(), 90) << k;
        EXPECT_EQ(page.own_turn(), 90) << k;
        EXPECT_EQ(page.boxes().displayed().text(), "0 0 500 400") << k;
    }
}

// A /Parent that names a number the file lacks, of pages and of a node,
// is the node that lists them, as qpdf, poppler and MuPDF draw them: the
// pages take that node's box, and the number is never looked for.
TEST(page_view, a_parent_that_names_nothing_is_the_node_that_lists_it) {
    read_result r;
    analyze_file(r, classic_pdf({{1, catalog},
                                 {2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 3 /MediaBox [0 0 9 9] >>"},
                                 {5, "<< /Type /Pages /Parent 8 0 R /Kids [4 0 R] /Count 1 /Rotate 90 >>"},
                                 {3, "<< /Type /Page /Parent 8 0 R >>"},
                                 {4, "<< /Type /Page /Parent 8 0 R >>"}},
                                1));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(page_view(r.state, 3, r.port).boxes().shown().text(), "0 0 9 9");
    EXPECT_EQ(page_view(r.state, 3, r.port).turn(), 0);
    EXPECT_EQ(page_view(r.state, 4, r.port).boxes().shown().text(), "0 0 9 9");
    EXPECT_EQ(page_view(r.state, 4, r.port).turn(), 90);
    EXPECT_TRUE(r.port.messages.empty()) << r.port.messages.front();
}

// The one walk up /Parent: each ancestor once, nearest first, ending at the
// top, where a link comes back, after the most it may climb, or where its
// step stops or gives it up.
TEST(page_view, the_walk_up_parents_meets_each_ancestor_once) {
    read_result r;
    analyze_file(r, classic_pdf({{1, catalog},
                                 {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                 {3, "<< /Type /Page /Parent 2 0 R >>"},
                                 {10, "<< /Type /Page /Parent 11 0 R >>"},
                                 {11, "<< /Type /Pages /Parent 12 0 R /Kids [10 0 R] >>"},
                                 {12, "<< /Type /Pages /Parent 11 0 R /Kids [11 0 R] >>"},
                                 {13, "<< /Type /Pages /Parent 13 0 R /Kids [] >>"},
                                 {14, "<< /Type /Page /Parent 10 0 R >>"}},
                                1));
    ASSERT_TRUE(r.ok);
    struct walk_case {
        const char* name;
        std::int64_t from;
        std::size_t most;
        std::int64_t stop_at, give_up_at;
        std::vector<std::int64_t> met;
        climb_end end;
    };
    const walk_case cases[] = {
        {"up to the top", 3, 9, 0, 0, {2}, climb_end::top},
        {"a loop above the start", 10, 9, 0, 0, {11, 12}, climb_end::looped},
        {"a node its own parent", 13, 9, 0, 0, {}, climb_end::looped},
        {"no more than the most", 14, 2, 0, 0, {10, 11}, climb_end::looped},
        {"stopped by its step", 14, 9, 11, 0, {10, 11}, climb_end::stopped},
        {"given up by its step", 14, 9, 0, 11, {10, 11}, climb_end::looped},
    };
    for (const walk_case& c : cases) {
        std::vector<std::int64_t> met;
        const pdf_object& start = cached_object(r.state, c.from);
        const climb_end end =
            walk_up_parents(r.state, parent_of(start), {c.from}, c.most, nullptr, [&](std::int64_t n) {
                met.push_back(n);
                if (n == c.stop_at) return parent_step::stop;
                if (n == c.give_up_at) return parent_step::give_up;
                return parent_step::climb;
            });
        EXPECT_EQ(met, c.met) << c.name;
        EXPECT_EQ(end, c.end) << c.name;
    }
}

// A page of the reader's list gives what a copy reads of it, each as the
// reading measured it: its displayed box, unit and content streams, its
// resources inherited by reference, its own group and its annotations by
// reference to an array. A page that has none gives none. Read apart, the
// page is the same and stays out of the cache; read anew, a key it writes
// twice is one entry, as the copy that writes it from its value needs.
TEST(page_view, a_page_of_the_list_gives_what_a_copy_reads_of_it) {
    read_result r;
    analyze_file(
        r, classic_pdf({{1, catalog},
                        {2,
                         "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 % the tree's\r"
                         "/MediaBox [0 0 400 500] /Resources 9 0 R >>"},
                        {3,
                         "<< /Type /Page /Parent 2 0 R /Rotate 90 /UserUnit 2\r"
                         "/Contents [5 0 R 6 0 R] /Annots 7 0 R\r"
                         "/Group << /S /Transparency /CS /DeviceRGB >> >>"},
                        {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 50] /Title (a) /Title (b) >>"},
                        {5, "<< /Length 8 >>\nstream\n0 0 m S \nendstream"},
                        {6, "<< /Length 8 >>\nstream\n1 1 m S \nendstream"},
                        {7, "[8 0 R]"},
                        {8, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] >>"},
                        {9, "<< /Font << /F1 10 0 R >> >>"},
                        {10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}},
                       1));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.state.pages.size(), 2u);

    const page_view turned(r.state, list_page{0}, r.port);
    EXPECT_EQ(turned.number(), 3);
    ASSERT_TRUE(turned.shown_box());
    EXPECT_EQ(turned.shown_box()->text(), r.state.page_dim[0].text());
    EXPECT_EQ(turned.unit(), 2);
    EXPECT_EQ(std::vector<std::int64_t>(turned.contents().begin(), turned.contents().end()),
              (std::vector<std::int64_t>{5, 6}));
    EXPECT_EQ(turned.turn(), 90);
    ASSERT_TRUE(turned.resources().is_dictionary());
    EXPECT_TRUE(turned.resources().has("Font"));
    ASSERT_NE(turned.group(), nullptr);
    EXPECT_TRUE(turned.group()->is_dictionary());
    const auto annotations = turned.annotations();
    ASSERT_TRUE(annotations);
    ASSERT_EQ(annotations->items().size(), 1u);
    EXPECT_EQ(annotations->items()[0].ref_number(), 8);

    const page_view plain(r.state, list_page{1}, r.port);
    EXPECT_EQ(plain.number(), 4);
    EXPECT_EQ(plain.shown_box()->text(), "0 0 100 50");
    EXPECT_EQ(plain.unit(), 1);
    EXPECT_TRUE(plain.contents().empty());
    EXPECT_TRUE(plain.resources().has("Font"));  // the tree's
    EXPECT_EQ(plain.group(), nullptr);
    EXPECT_FALSE(plain.annotations());

    // No page of the list: nothing of one.
    const page_view none(r.state, list_page{2}, r.port);
    EXPECT_EQ(none.number(), 0);
    EXPECT_TRUE(none.dictionary().is_null());
    EXPECT_FALSE(none.shown_box());
    EXPECT_TRUE(none.contents().empty());

    // The views above point into the cache, which is let go of here.
    const std::string displayed = turned.boxes().displayed().text();
    forget_parsed_objects(r.state);
    const page_view apart(r.state, list_page{0, page_reading::apart}, r.port);
    EXPECT_FALSE(r.state.parsed_objects.contains(3));
    EXPECT_EQ(apart.number(), 3);
    EXPECT_EQ(apart.dictionary().write(), page_view(r.state, list_page{0}, r.port).dictionary().write());
    EXPECT_EQ(apart.boxes().displayed().text(), displayed);
    EXPECT_EQ(apart.annotations()->items().size(), 1u);
    EXPECT_TRUE(r.state.parsed_objects.contains(3));  // the cached view's

    const page_view anew(r.state, list_page{1, page_reading::anew}, r.port);
    EXPECT_FALSE(r.state.parsed_objects.contains(4));
    EXPECT_EQ(anew.number(), 4);
    std::size_t titles = 0;
    for (const dictionary_entry& e : anew.dictionary().entries()) titles += e.key == "Title" ? 1 : 0;
    EXPECT_EQ(titles, 1u);
    EXPECT_EQ(anew.dictionary().get("Title")->write(), "(b)");  // the last, as qpdf reads it
    EXPECT_EQ(anew.boxes().displayed().text(), "0 0 100 50");
    EXPECT_TRUE(r.port.messages.empty());
}

}  // namespace
}  // namespace orvane::pdf
