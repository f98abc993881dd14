// The rewritten catalog and page objects as the copy-writer makes them from
// a source it has read: the worked examples byte for byte, the tools'
// catalog profiles, and inherited attributes that become the page's own
// under the new flat tree.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pdf/fields/field_appearance.h"
#include "pdf/hand_pdf.h"
#include "pdf/lexer.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/page_boxes.h"
#include "pdf/reader_test_support.h"
#include "pdf/writer/form_object.h"

namespace orvane::pdf {
namespace {

// A source read as the tools read it, its objects written exactly as given
// ("N 0 obj\n", the body, "\nendobj").
struct read_source {
    test::read_result r;
    explicit read_source(const std::map<int, std::string>& objects, int root = 1) {
        test::analyze_file(r, test::classic_pdf(objects, root));
    }
    std::string root(int n, catalog_options options, bool ignore_bookmarks, reference tree = {41, 0}) {
        options.page_tree = tree;
        return new_root(r.state, n, options, ignore_bookmarks, r.port);
    }
    // Page k (its number n) rewritten with the reader's box and lookup.
    std::string page(std::size_t k, std::int64_t parent, page_object_form form, int turn = 0) {
        page_rewrite_input input;
        input.parent = parent;
        input.box = r.state.page_dim.at(k);
        input.turn = turn;
        return new_object(r.state, r.state.pages.at(k).number, input, form, r.port);
    }
};

const std::string one_page_tree = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
const std::string one_page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>";

TEST(NewRoot, TheCatalogTableByKindOfOutput) {
    read_source s({{1,
                    "<</Type/Catalog/Pages 2 0 R/Outlines 5 0 R/StructTreeRoot 6 0 R/PageLabels 7 0 R"
                    "/Names <</Dests 8 0 R>>/Dests 9 0 R/Threads [10 0 R]>>"},
                   {2, one_page_tree},
                   {3, one_page},
                   {5, "<< /Type /Outlines /Count 0 >>"},
                   {6, "<< /Type /StructTreeRoot >>"},
                   {7, "<< /Nums [0 << /S /D >>] >>"},
                   {8, "<< /Names [] >>"},
                   {9, "<< >>"},
                   {10, "<< /Type /Thread >>"}});
    ASSERT_TRUE(s.r.ok);
    struct row {
        const char* name;
        output_kind kind;
        bool ignore_bookmarks;
        std::string expected;
    };
    const std::string rest = "/PageLabels 7 0 R/Names <</Dests 8 0 R>>/Dests 9 0 R";
    const std::vector<row> rows = {
        {"pages kept", output_kind::pages_kept, true,
         "1 0 obj\n<</Type/Catalog/Pages 2 0 R/Outlines 5 0 R/StructTreeRoot 6 0 R" + rest +
             "/Threads [10 0 R]>>\nendobj"},
        {"pages re-mapped, bookmarks kept", output_kind::pages_remapped, false,
         "1 0 obj\n<</Type/Catalog/Pages 41 0 R/Outlines 5 0 R" + rest + ">>\nendobj"},
        {"pages re-mapped, bookmarks ignored", output_kind::pages_remapped, true,
         "1 0 obj\n<</Type/Catalog/Pages 41 0 R" + rest + ">>\nendobj"},
        {"pages imposed", output_kind::pages_imposed, false,
         "1 0 obj\n<</Type/Catalog/Pages 41 0 R" + rest + ">>\nendobj"},
        {"the viewer's working copy", output_kind::as_it_stands, true,
         "1 0 obj\n<</Type/Catalog/Pages 41 0 R/Outlines 5 0 R/StructTreeRoot 6 0 R" + rest +
             "/Threads [10 0 R]>>\nendobj"},
    };
    for (const auto& r : rows) {
        catalog_options options;
        options.kind = r.kind;
        EXPECT_EQ(s.root(1, options, r.ignore_bookmarks), r.expected) << r.name;
    }
    // Without a reserved tree the catalog names the first name a copy gives
    // its own objects, which no number of the source's can be.
    catalog_options remapped;
    remapped.kind = output_kind::pages_remapped;
    EXPECT_EQ(new_root(s.r.state, 1, remapped, false, s.r.port),
              "1 0 obj\n<</Type/Catalog/Pages " + std::to_string(first_tool_name) + " 0 R/Outlines 5 0 R" +
                  rest + ">>\nendobj");
}

// An entry a tool rebuilds from its own settings replaces the source's, or
// is added; a key the table does not have rebuilt for the tool's kind of
// output is not taken, and fields drawn into the pages leave the form out.
TEST(NewRoot, RebuiltEntriesAndTheDrawnForm) {
    read_source s({{1, "<</Type/Catalog/Pages 2 0 R/PageLabels 7 0 R/AcroForm <</Fields []>>/Lang (en)>>"},
                   {2, one_page_tree},
                   {3, one_page},
                   {7, "<< /Nums [0 << /S /D >>] >>"}});
    ASSERT_TRUE(s.r.ok);
    catalog_options kept;
    kept.kind = output_kind::pages_kept;
    EXPECT_TRUE(kept.rebuild_entry("PageLabels", pdf_object::parse_owned("<</Nums [0 <</S /r>>]>>")));
    EXPECT_TRUE(kept.rebuild_entry("Outlines", pdf_object::reference_to(3)));
    EXPECT_TRUE(kept.rebuild_entry("Outlines", pdf_object::reference_to(7)));
    EXPECT_FALSE(kept.rebuild_entry("Lang", pdf_object::string_of("de")));
    EXPECT_FALSE(kept.rebuild_entry("StructTreeRoot", pdf_object::reference_to(3)));
    ASSERT_EQ(kept.rebuilt_entries().size(), 2u);
    EXPECT_EQ(s.root(1, kept, true),
              "1 0 obj\n<</Outlines 7 0 R/Type/Catalog/Pages 2 0 R/PageLabels<</Nums [0 <</S /r>>]>>"
              "/AcroForm <</Fields []>>/Lang (en)>>\nendobj");
    catalog_options imposed;
    EXPECT_FALSE(imposed.rebuild_entry("Outlines", pdf_object::reference_to(3)));
    imposed.form_drawn = true;
    EXPECT_EQ(s.root(1, imposed, false),
              "1 0 obj\n<</Type/Catalog/Pages 41 0 R/PageLabels 7 0 R/Lang (en)>>\nendobj");
}

// The worked example keeps its spacing: the blanks around each value it
// edits or removes stay where they stood, as do the catalog's line ends.
TEST(NewRoot, EditedEntriesLeaveTheirBlanksAndTheRestStays) {
    struct row {
        const char* catalog;
        catalog_options options;
        const char* expected;
    };
    const row rows[] = {
        {"<</Type /Catalog /Pages 2 0 R /Outlines 5 0 R /PageMode /UseOutlines>>", catalog_options{},
         "1 0 obj\n<</Type /Catalog /Pages 41 0 R  >>\nendobj"},
        {"<</Type /Catalog\r\n/PageMode /UseNone\r/Pages 2 0 R /StructTreeRoot 6 0 R\r>>", catalog_options{},
         "1 0 obj\n<</Type /Catalog\r\n/PageMode /UseNone\r/Pages 41 0 R \r>>\nendobj"},
    };
    for (const row& r : rows) {
        read_source s({{1, r.catalog},
                       {2, one_page_tree},
                       {3, one_page},
                       {5, "<< /Type /Outlines /Count 0 >>"},
                       {6, "<< /Type /StructTreeRoot >>"}});
        ASSERT_TRUE(s.r.ok) << r.catalog;
        EXPECT_EQ(s.root(1, r.options, false), r.expected);
    }
}

// Article threads on re-mapped pages: kept where the pages stay their
// objects or the carry follows the beads, gone where it cannot (the output
// leaves a bead's page out) and where nothing follows them.
TEST(NewRoot, ThreadsStayOnlyWhereTheirBeadsHaveAPage) {
    const std::map<int, std::string> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R /Threads [5 0 R] >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
        {3, one_page},
        {4, one_page},
        {5, "<< /Type /Thread /F 6 0 R >>"},
        {6, "<< /Type /Bead /T 5 0 R /N 6 0 R /V 6 0 R /P 4 0 R /R [0 0 10 10] >>"}};
    read_source s(objects);
    ASSERT_TRUE(s.r.ok);
    struct row {
        bool threads_kept;
        std::vector<std::int64_t> shown;
        bool kept;
    };
    for (const row& r : {row{true, {}, true}, row{true, {3}, false}, row{false, {}, false}}) {
        catalog_options options;
        options.kind = output_kind::pages_remapped;
        options.threads_kept = r.threads_kept;
        options.pages_shown = r.shown;
        const std::string root = s.root(1, options, false);
        EXPECT_EQ(root.find("/Threads") != std::string::npos, r.kept) << root;
    }
}

// Layers on an output that leaves pages out: only the groups the pages
// shown name, in their resources or a form's they draw, stay listed, and
// every list of the default configuration follows; none left, none listed.
TEST(NewRoot, LayersListOnlyWhatThePagesShownName) {
    const std::map<int, std::string> objects = {
        {1,
         "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R 6 0 R] /D << /ON [5 0 R 6 0 R]"
         " /Locked [5 0 R] /Order [(Art) 5 0 R [(Cut) 6 0 R] [(Old) 5 0 R]] /RBGroups [[5 0 R 6 0 R] [5 0 "
         "R]] >> >> >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
        {3,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /Properties << /A 5 0 R >> >> "
         ">>"},
        {4,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /XObject << /F 7 0 R >> >> >>"},
        {5, "<< /Type /OCG /Name (Art) >>"},
        {6, "<< /Type /OCG /Name (Cut) >>"},
        {7,
         "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /Properties << /C 6 0 R >> >> >>"}};
    read_source s(objects);
    ASSERT_TRUE(s.r.ok);
    catalog_options options;
    options.kind = output_kind::pages_remapped;
    options.pages_shown = {4};
    const pdf_object second = pdf_object::parse_owned(std::string(object_value(s.root(1, options, false))));
    const pdf_object* layers = second.get("OCProperties");
    ASSERT_TRUE(layers);
    EXPECT_EQ(layers->get("OCGs")->write(), "[6 0 R]");
    const pdf_object* d = layers->get("D");
    EXPECT_EQ(d->get("ON")->write(), "[6 0 R]");
    EXPECT_EQ(d->get("Locked")->write(), "[]");
    EXPECT_EQ(d->get("Order")->write(), "[(Art) [(Cut) 6 0 R]]");
    EXPECT_EQ(d->get("RBGroups")->write(), "[[6 0 R]]");
    // Every page shown: the list as it stands.
    options.pages_shown = {};
    const std::string all = s.root(1, options, false);
    EXPECT_NE(all.find("/Locked [5 0 R]"), std::string::npos) << all;
    // A page that names no group: no layers at all.
    read_source plain(
        {{1, "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R] /D << /ON [5 0 R] >> >> >>"},
         {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
         {3, objects.at(3)},
         {4, one_page},
         {5, objects.at(5)}});
    ASSERT_TRUE(plain.r.ok);
    options.pages_shown = {4};
    EXPECT_EQ(plain.root(1, options, false).find("OCProperties"), std::string::npos);
}

TEST(NewObject, WorkedExampleFullForm) {
    read_source s(
        {{1, "<< /Type /Catalog /Pages 3 0 R >>"},
         {3, "<< /Type /Pages /Kids [12 0 R 15 0 R] /Count 2 >>"},
         {12,
          "<</Type/Page/Parent 3 0 R/MediaBox[0 0 612 792]/CropBox[0 0 600 780]/Resources 14 0 "
          "R/Contents 13 0 R>>"},
         {13, "<< /Length 0 >>\nstream\n\nendstream"},
         {14, "<< >>"},
         {15,
          "<</Type/Page/Rotate 90/Parent 3 0 R/MediaBox[0 0 612 792]/CropBox[0 0 600 780]/Resources "
          "14 0 R/Contents 13 0 R>>"}});
    ASSERT_TRUE(s.r.ok);
    // The reader's box is the crop box; for the turned page, x and y exchanged.
    ASSERT_EQ(s.r.state.page_dim.at(0).text(), "0 0 600 780");
    ASSERT_EQ(s.r.state.page_dim.at(1).text(), "0 0 780 600");
    EXPECT_EQ(s.page(0, 41, page_object_form::full),
              "12 0 obj <</Type/Page/Parent 41 0 R/MediaBox[0 0 600 780]/Resources 14 0 R/Contents 13 0 R>> "
              "endobj");
    EXPECT_EQ(s.page(1, 41, page_object_form::full, 90),
              "15 0 obj <</Type/Page/Rotate 90/Parent 41 0 R/MediaBox[0 0 600 780]/Resources 14 0 R/Contents "
              "13 0 R>> endobj");
}

TEST(NewObject, BoxExchangedBackOnlyForQuarterTurns) {
    read_source s({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                   {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 50 50] >>"},
                   {3, "<</Type /Page /Parent 2 0 R>>"},
                   {4, "<</Type /Page /Parent 2 0 R /Rotate 90>>"}});
    ASSERT_TRUE(s.r.ok);
    for (const auto& [rotate, box] : std::vector<std::pair<double, std::string>>{{90, "[10 20 30 40]"},
                                                                                 {-90, "[10 20 30 40]"},
                                                                                 {270, "[10 20 30 40]"},
                                                                                 {-270, "[10 20 30 40]"},
                                                                                 {450, "[10 20 30 40]"},
                                                                                 {180, "[20 10 40 30]"},
                                                                                 {0, "[20 10 40 30]"},
                                                                                 {360, "[20 10 40 30]"}}) {
        page_rewrite_input input;
        input.parent = 7;
        input.box = geometry::rect(20, 10, 40, 30);
        input.turn = page_turn(rotate);
        const std::string text = new_object(s.r.state, 3, input, page_object_form::full, s.r.port);
        EXPECT_NE(text.find("/MediaBox " + box), std::string::npos) << rotate << ": " << text;
    }
    // A reader told not to exchange leaves nothing to undo.
    page_rewrite_input input;
    input.parent = 7;
    input.box = geometry::rect(20, 10, 40, 30);
    input.turn = 90;
    input.box_exchanged = false;
    const std::string text = new_object(s.r.state, 4, input, page_object_form::full, s.r.port);
    EXPECT_NE(text.find("/MediaBox [20 10 40 30]"), std::string::npos) << text;
}

// An inherited turn becomes the page's own as the quarter turn it reads as,
// in both forms: the one-page file and a combined page show what the source
// shows.
TEST(NewObject, AnInheritedTurnIsCarriedAsItsQuarterTurn) {
    for (const auto& [written, carried] : std::vector<std::pair<std::string, std::string>>{
             {"90", "90"}, {"90.0", "90"}, {"-270", "90"}, {"450", "90"}, {"-90", "270"}, {"360", "0"}}) {
        read_source s({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                       {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /Rotate " + written + " >>"},
                       {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 20] >>"}});
        ASSERT_TRUE(s.r.ok) << written;
        for (const auto form : {page_object_form::full, page_object_form::parent_only}) {
            const std::string text = s.page(0, 7, form, page_turn(std::stod(written)));
            const object_text_parts parts = parse_object_text(text);
            const pdf_object* rotate = parts.value.get("Rotate");
            ASSERT_NE(rotate, nullptr) << written << ": " << text;
            EXPECT_EQ(rotate->write(), carried) << written << ": " << text;
        }
    }
}

TEST(NewObject, InheritedAttributesBecomeThePagesOwn) {
    read_source s(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2,
          "<< /Type /Pages /Kids [5 0 R 7 0 R] /Count 2 /Resources <</Font <</F1 9 0 R>>>> /MediaBox "
          "[0 0 500 700] /CropBox [5 5 495 695] /Rotate 90 >>"},
         {5, "<</Type /Page /Parent 2 0 R /Contents 6 0 R>>"},
         {6, "<< /Length 0 >>\nstream\n\nendstream"},
         {7, "<</Type /Page /Rotate 0 /Resources 8 0 R /Parent 2 0 R>>"},
         {8, "<< >>"},
         {9, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}});
    ASSERT_TRUE(s.r.ok);
    // Displayed: the crop box exchanged for the inherited quarter turn.
    ASSERT_EQ(s.r.state.page_dim.at(0).text(), "5 5 695 495");
    EXPECT_EQ(s.page(0, 30, page_object_form::full, 90),
              "5 0 obj <</MediaBox [5 5 495 695]/Rotate 90/Resources <</Font <</F1 9 0 R>>>>/Type /Page "
              "/Parent 30 0 R /Contents 6 0 R>> endobj");
    EXPECT_EQ(
        s.page(0, 30, page_object_form::parent_only, 90),
        "5 0 obj\n<</Rotate 90/CropBox [5 5 495 695]/MediaBox [0 0 500 700]/Resources <</Font <</F1 9 0 "
        "R>>>>/Type /Page /Parent 30 0 R /Contents 6 0 R>>\nendobj");
    // The page's own entries win over inherited ones.
    ASSERT_EQ(s.r.state.page_dim.at(1).text(), "5 5 495 695");
    EXPECT_EQ(
        s.page(1, 30, page_object_form::full),
        "7 0 obj <</MediaBox [5 5 495 695]/Type /Page /Rotate 0 /Resources 8 0 R /Parent 30 0 R>> endobj");
}

TEST(NewObject, ParentOnlyKeepsBoxesAndLineEnds) {
    read_source s({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                   {2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>"},
                   {4, "<</Type /Page\r\n/Parent 2 0 R\r\n/MediaBox [0 0 20 20]\r\n/CropBox [0 0 10 10]>>"}});
    ASSERT_TRUE(s.r.ok);
    EXPECT_EQ(s.page(0, 12, page_object_form::parent_only),
              "4 0 obj\n<</Type /Page\r\n/Parent 12 0 R\r\n/MediaBox [0 0 20 20]\r\n/CropBox [0 0 10 "
              "10]>>\nendobj");
}

TEST(NewObject, FullFormIsOneLineAlsoInsideStrings) {
    read_source s({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                   {2, "<< /Type /Pages /Kids [9 0 R] /Count 1 >>"},
                   {4, "<< /Length 0 >>\nstream\n\nendstream"},
                   {9, "<</Type /Page\t/Parent 2 0 R/T (a\r\nb)  /MediaBox 20 0 R /Contents 4 0 R>>"},
                   {20, "[0 0 1 1]"}});
    ASSERT_TRUE(s.r.ok);
    EXPECT_EQ(s.page(0, 3, page_object_form::full),
              "9 0 obj <</Type /Page /Parent 3 0 R/T (a b) /MediaBox[0 0 1 1] /Contents 4 0 R>> endobj");
}

// pdftocairo writes "<< /Type /Page % 1" with the comment ending its line:
// joined onto one line, the comment must not swallow the entries after it.
TEST(NewObject, CommentsAreDroppedBeforeTheLinesAreJoined) {
    read_source s({{1, "<< /Type /Pages /Kids [2 0 R] /Count 1 /MediaBox [0 0 10 10] >>"},
                   {2, "<< /Type /Page % 1\n   /Parent 1 0 R\n   /T (50% \\) off)\n>>"},
                   {3, "<< /Type /Catalog /Pages 1 0 R >>"}},
                  3);
    ASSERT_TRUE(s.r.ok);
    EXPECT_EQ(s.page(0, 14, page_object_form::full),
              "2 0 obj <</MediaBox [0 0 10 10] /Type /Page /Parent 14 0 R /T (50% \\) off) >> endobj");
}

// A comment away from every edited entry goes as well: the rewritten
// objects are written without comments, in every form.
TEST(NewRootAndObject, CommentsAwayFromTheEditsAreDropped) {
    read_source s({{1, "<< /Type /Catalog /Pages 2 0 R\n/PageMode /UseNone % shown plain\n/Lang (en) >>"},
                   {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 10 10] >>"},
                   {3, "<< /Type /Page /Parent 2 0 R\n/T (x) % a note\n/MediaBox [0 0 10 10] >>"}});
    ASSERT_TRUE(s.r.ok);
    EXPECT_EQ(s.root(1, catalog_options{}, false),
              "1 0 obj\n<< /Type /Catalog /Pages 41 0 R\n/PageMode /UseNone \n/Lang (en) >>\nendobj");
    EXPECT_EQ(s.page(0, 14, page_object_form::parent_only),
              "3 0 obj\n<< /Type /Page /Parent 14 0 R\n/T (x) \n/MediaBox [0 0 10 10] >>\nendobj");
}

// Entries are found and put back by key: a key named in a comment is no
// entry, and a new value never lands inside a comment. The objects are
// edited from the reader's cached values, and a turn written as a
// reference to a real number becomes whole.
TEST(NewRootAndObject, KeysInCommentsAreNoEntriesAndTurnsBecomeWhole) {
    read_source s({
        {1, "<< /Type /Catalog % old /Pages 9 0 R\n/Pages 2 0 R\n/Outlines % none\n5 0 R >>"},
        {2,
         "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 100] /Resources << /Font << /F1 7 "
         "0 "
         "R >> >> >>"},
        {3, "<< /Type /Page % was /Parent 9 0 R\n/Parent 2 0 R\n/T (50% off)\n>>"},
        {4, "<< /Type /Page\r/Parent 2 0 R /Rotate 6 0 R >>"},
        {5, "<< /Type /Outlines /Count 0 >>"},
        {6, "90.0"},
        {7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
    });
    ASSERT_TRUE(s.r.ok);
    EXPECT_EQ(s.root(1, catalog_options{}, true), "1 0 obj\n<< /Type /Catalog \n/Pages 41 0 R\n >>\nendobj");
    EXPECT_EQ(
        s.page(0, 14, page_object_form::parent_only),
        "3 0 obj\n<</MediaBox [0 0 200 100]/Resources << /Font << /F1 7 0 R >> >> /Type /Page \n/Parent 14 0 "
        "R\n/T (50% off)\n>>\nendobj");
    EXPECT_EQ(
        s.page(0, 14, page_object_form::full),
        "3 0 obj <</MediaBox [0 0 200 100]/Resources << /Font << /F1 7 0 R >> >> /Type /Page /Parent 14 0 "
        "R /T (50% off) >> endobj");
    // Its own turn, a reference to 90.0, is written as the whole 90; the box
    // is the reader's, exchanged for the turn and exchanged back.
    EXPECT_EQ(
        s.page(1, 14, page_object_form::parent_only),
        "4 0 obj\n<</MediaBox [0 0 200 100]/Resources << /Font << /F1 7 0 R >> >> /Type /Page\r/Parent 14 0 "
        "R /Rotate 90 >>\nendobj");
    EXPECT_EQ(
        s.page(1, 14, page_object_form::full, 90),
        "4 0 obj <</MediaBox [0 0 200 100]/Resources << /Font << /F1 7 0 R >> >> /Type /Page /Parent 14 0 R"
        " /Rotate 90 >> endobj");
    // An object the source cannot give is no page.
    page_rewrite_input input;
    input.parent = 14;
    EXPECT_TRUE(new_object(s.r.state, 8, input, page_object_form::full, s.r.port).empty());
    EXPECT_TRUE(s.r.port.messages.size() <= 1);
}

// The one rule for what a copied page holds of its tree, as a table: under
// a kept tree the bleed, trim and art boxes a node gives and the page's own
// turn made whole; under a new tree everything the page inherits. What the
// tree held by reference goes by reference; a turn, own or inherited, is
// opened and written as the quarter turn it reads as, the one the page's
// form is turned by.
TEST(EntriesHeldOwn, OneRuleForKeptAndNewTrees) {
    read_source s(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [3 0 R] /Count 7 /MediaBox 30 0 R /Resources 31 0 R /Rotate -270 >>"},
         {3,
          "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R 6 0 R] /Count 7 /CropBox [5 5 95 95] "
          "/TrimBox [10 10 90 90] /ArtBox 32 0 R >>"},
         {4, "<< /Type /Pages /Parent 3 0 R /Kids [10 0 R 11 0 R 12 0 R] /Count 3 /Rotate 90.0 >>"},
         {5, "<< /Type /Pages /Parent 3 0 R /Kids [13 0 R 14 0 R] /Count 2 /Rotate 33 0 R >>"},
         {6, "<< /Type /Pages /Parent 3 0 R /Kids [15 0 R 16 0 R] /Count 2 >>"},
         {10, "<< /Type /Page /Parent 4 0 R >>"},
         {11, "<< /Type /Page /Parent 4 0 R /Rotate 0 /Resources << >> /TrimBox [20 20 80 80] >>"},
         {12, "<< /Type /Page /Parent 4 0 R /Rotate 34 0 R >>"},
         {13, "<< /Type /Page /Parent 5 0 R >>"},
         {14, "<< /Type /Page /Parent 5 0 R /Rotate 450 /ArtBox [1 1 2 2] >>"},
         {15, "<< /Type /Page /Parent 6 0 R >>"},
         {16, "<< /Type /Page /Parent 6 0 R /Rotate 180 /MediaBox [0 0 50 50] >>"},
         {30, "[0 0 100 100]"},
         {31, "<< /ProcSet [/PDF] >>"},
         {32, "[30 30 60 60]"},
         {33, "270.0"},
         {34, "90"}});
    ASSERT_TRUE(s.r.ok);
    ASSERT_EQ(s.r.state.pages.size(), 7u);
    const auto entries = [&](std::int64_t n, page_tree_fate tree) {
        const page_view view(s.r.state, n, s.r.port);
        std::string out;
        for (const held_entry& entry : entries_held_own(view, view.dictionary(), tree))
            out += "/" + std::string(entry.key) + " " + entry.value.write() + " ";
        return out;
    };
    struct row {
        std::int64_t page;
        int turn;  // as every reader takes it
        const char* kept;
        const char* new_flat;
    };
    const row rows[] = {
        {10, 90, "/TrimBox [10 10 90 90] /ArtBox 32 0 R ",
         "/Resources 31 0 R /MediaBox 30 0 R /CropBox [5 5 95 95] /Rotate 90 /TrimBox [10 10 90 90] "
         "/ArtBox 32 0 R "},
        {11, 0, "/ArtBox 32 0 R ", "/MediaBox 30 0 R /CropBox [5 5 95 95] /ArtBox 32 0 R "},
        {12, 90, "/Rotate 90 /TrimBox [10 10 90 90] /ArtBox 32 0 R ",
         "/Resources 31 0 R /MediaBox 30 0 R /CropBox [5 5 95 95] /Rotate 90 /TrimBox [10 10 90 90] "
         "/ArtBox 32 0 R "},
        {13, 270, "/TrimBox [10 10 90 90] /ArtBox 32 0 R ",
         "/Resources 31 0 R /MediaBox 30 0 R /CropBox [5 5 95 95] /Rotate 270 /TrimBox [10 10 90 90] "
         "/ArtBox 32 0 R "},
        {14, 90, "/Rotate 90 /TrimBox [10 10 90 90] ",
         "/Resources 31 0 R /MediaBox 30 0 R /CropBox [5 5 95 95] /Rotate 90 /TrimBox [10 10 90 90] "},
        {15, 90, "/TrimBox [10 10 90 90] /ArtBox 32 0 R ",
         "/Resources 31 0 R /MediaBox 30 0 R /CropBox [5 5 95 95] /Rotate 90 /TrimBox [10 10 90 90] "
         "/ArtBox 32 0 R "},
        {16, 180, "/TrimBox [10 10 90 90] /ArtBox 32 0 R ",
         "/Resources 31 0 R /CropBox [5 5 95 95] /TrimBox [10 10 90 90] /ArtBox 32 0 R "},
    };
    for (std::size_t k = 0; k < std::size(rows); ++k) {
        const row& r = rows[k];
        SCOPED_TRACE(r.page);
        ASSERT_EQ(s.r.state.pages[k].number, r.page);
        EXPECT_EQ(entries(r.page, page_tree_fate::kept), r.kept);
        EXPECT_EQ(entries(r.page, page_tree_fate::new_flat), r.new_flat);
        // The form of the page turns as the page written under either tree.
        const form_input form =
            page_form_input(page_view(s.r.state, list_page{k}, s.r.port), {}, form_options{});
        EXPECT_EQ(form.rotation, r.turn);
        EXPECT_EQ(page_view(s.r.state, r.page, s.r.port).turn(), r.turn);
    }
}

}  // namespace
}  // namespace orvane::pdf
