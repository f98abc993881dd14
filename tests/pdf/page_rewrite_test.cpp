// The rewritten catalog and page objects: the worked examples byte for
// byte, the tools' catalog profiles, and inherited attributes that become
// the page's own under the new flat tree.
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "pdf/hand_pdf.h"
#include "pdf/page_boxes.h"
#include "pdf/page_rewrite.h"
#include "pdf/reader_test_support.h"

namespace orvane::pdf {
namespace {

// The blank that follows a replaced or removed value goes with it: "/Pages 2 0 R " becomes "/Pages
// 41 0 R", and "/Outlines 5 0 R " leaves nothing behind. /PageMode stays as it stood, although the
// outlines it names are gone.
TEST(NewRoot, DocumentPagesExampleKeepsSpacingAndRemovesTheBlankAfterTheValue) {
    const std::string source =
        "1 0 obj\r<</Type /Catalog /Pages 2 0 R /Outlines 5 0 R /PageMode /UseOutlines>>\rendobj";
    EXPECT_EQ(new_root(source, {41, 0}, document_pages_catalog(), false),
              "1 0 obj\r<</Type /Catalog /Pages 41 0 R/PageMode /UseOutlines>>\rendobj");
}

TEST(NewRoot, ProfilesByTool) {
    // The source holds each entry the profiles treat differently, with no blanks between entries,
    // so each expected text shows just which entries were cut. Those that stay keep the source's
    // order.
    const std::string source =
        "1 0 obj\r\n<</Type/Catalog/Pages 2 0 R/Outlines 5 0 R/StructTreeRoot 6 0 R/PageLabels 7 0 R"
        "/Names <</Dests 8 0 R>>/Dests 9 0 R>>\r\nendobj";
    struct row {
        const char* name;
        catalog_options options;
        bool ignore_bookmarks;
        std::string expected;
    };
    // The document pages profile cuts all five optional entries. The imposition profile cuts
    // /Outlines and /StructTreeRoot, the bookmark keeping one /StructTreeRoot alone, unless the
    // flag adds /Outlines. The last row passes true as well and still keeps /Outlines, so the flag
    // does not act on every profile.
    const std::vector<row> rows = {
        {"document pages", document_pages_catalog(), false,
         "1 0 obj\r\n<</Type/Catalog/Pages 41 0 R>>\r\nendobj"},
        {"single copy", imposition_catalog(), false,
         "1 0 obj\r\n<</Type/Catalog/Pages 41 0 R/PageLabels 7 0 R/Names <</Dests 8 0 R>>/Dests 9 0 "
         "R>>\r\nendobj"},
        {"join, bookmarks kept", bookmark_keeping_catalog(), false,
         "1 0 obj\r\n<</Type/Catalog/Pages 41 0 R/Outlines 5 0 R/PageLabels 7 0 R/Names <</Dests 8 0 "
         "R>>/Dests 9 0 R>>\r\nendobj"},
        {"join, bookmarks ignored", bookmark_keeping_catalog(), true,
         "1 0 obj\r\n<</Type/Catalog/Pages 41 0 R/PageLabels 7 0 R/Names <</Dests 8 0 R>>/Dests 9 0 "
         "R>>\r\nendobj"},
        {"structure tree only", structure_tree_catalog(), true,
         "1 0 obj\r\n<</Type/Catalog/Pages 41 0 R/Outlines 5 0 R/PageLabels 7 0 R/Names <</Dests 8 0 "
         "R>>/Dests 9 0 R>>\r\nendobj"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(new_root(source, {41, 0}, r.options, r.ignore_bookmarks), r.expected) << r.name;
}

// The new entry needs no blank on either side, since the slash of /Type ends the reference before
// it.
TEST(NewRoot, MissingPagesEntryIsInsertedAfterTheFirstBrackets) {
    EXPECT_EQ(new_root("3 0 obj\r<</Type /Catalog>>\rendobj", {12, 0}, imposition_catalog(), false),
              "3 0 obj\r<</Pages 12 0 R/Type /Catalog>>\rendobj");
}

// The full form puts a blank where the line ends stood, gives /MediaBox the input's box and drops
// /CropBox. The box here equals the old /CropBox, so the page shows the same area as before.
TEST(NewObject, WorkedExampleFullForm) {
    const std::string source =
        "12 0 obj\r<</Type/Page/Parent 3 0 R/MediaBox[0 0 612 792]/CropBox[0 0 600 780]/Resources 14 0 "
        "R/Contents 13 0 R>>\rendobj";
    page_rewrite_input input;
    input.parent = 41;
    input.box = geometry::rect(0, 0, 600, 780);
    EXPECT_EQ(new_object(source, input, page_object_form::full),
              "12 0 obj <</Type/Page/Parent 41 0 R/MediaBox[0 0 600 780]/Resources 14 0 R/Contents 13 0 R>> "
              "endobj");

    const std::string turned =
        "12 0 obj\r<</Type/Page/Rotate 90/Parent 3 0 R/MediaBox[0 0 612 792]/CropBox[0 0 600 780]/Resources "
        "14 0 R/Contents 13 0 R>>\rendobj";
    // The box comes in as displayed, 780 wide and 600 high. With a turn of 90 its sides are
    // exchanged back, so /MediaBox reads 600 by 780, as in the page's unturned coordinates.
    input.box = geometry::rect(0, 0, 780, 600);
    input.turn = 90;
    EXPECT_EQ(new_object(turned, input, page_object_form::full),
              "12 0 obj <</Type/Page/Rotate 90/Parent 41 0 R/MediaBox[0 0 600 780]/Resources 14 0 R/Contents "
              "13 0 R>> endobj");
}

// Undoing the exchange swaps x and y in both corners: (20, 10, 40, 30) is written as [10 20 30
// 40]. Odd multiples of 90 do this, whatever their sign or size: 450 is one full turn and 90. The
// half turn and the full turn leave the box alone.
TEST(NewObject, BoxExchangedBackOnlyForQuarterTurns) {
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
        // The page's text has no /Rotate of its own, so the exchange depends on this field alone.
        input.turn = page_turn(rotate);
        const std::string text =
            new_object("5 0 obj\n<</Type /Page /Parent 2 0 R>>\nendobj", input, page_object_form::full);
        EXPECT_NE(text.find("/MediaBox " + box), std::string::npos) << rotate << ": " << text;
    }
    // A reader told not to exchange leaves nothing to undo.
    page_rewrite_input input;
    input.parent = 7;
    input.box = geometry::rect(20, 10, 40, 30);
    input.turn = 90;
    // The turn is still 90, in the input and in the page's own /Rotate, yet the box is written
    // just as given.
    input.box_exchanged = false;
    EXPECT_NE(new_object("5 0 obj <</Rotate 90>> endobj", input, page_object_form::full)
                  .find("/MediaBox [20 10 40 30]"),
              std::string::npos);
}

// An inherited turn becomes the page's own as the quarter turn it reads as,
// in both forms: the one-page file and a combined page show what the source
// shows.
TEST(NewObject, AnInheritedTurnIsCarriedAsItsQuarterTurn) {
    for (const auto form : {page_object_form::full, page_object_form::parent_only}) {
        // Whole turns are added or taken off until the value lies from 0 to 270: -270 + 360 gives
        // 90, 450 - 360 gives 90, -90 + 360 gives 270, and 360 becomes 0. A real such as 90.0 is
        // written as an integer.
        for (const auto& [written, carried] : std::vector<std::pair<std::string, std::string>>{
                 {"90", "90"}, {"90.0", "90"}, {"-270", "90"}, {"450", "90"}, {"-90", "270"}, {"360", "0"}}) {
            page_rewrite_input input;
            input.parent = 7;
            input.box = geometry::rect(0, 0, 10, 20);
            // The turn stays 90 in every row while the expected /Rotate varies, so the value
            // written comes from the inherited text and not from this field.
            input.turn = 90;
            // A lambda cannot capture a structured binding before C++20, so the value is copied
            // into a plain variable first.
            const std::string turn = written;
            input.inherited = [turn](std::int64_t, std::string_view key) {
                return key == "Rotate" ? turn : std::string();
            };
            // The two forms lay out their text differently, so the result is parsed and /Rotate
            // compared as a value instead of byte by byte.
            const std::string text = new_object("5 0 obj\n<</Type /Page /Parent 2 0 R>>\nendobj", input, form);
            const object_text_parts parts = parse_object_text(text);
            const pdf_object* rotate = parts.value.get("Rotate");
            ASSERT_NE(rotate, nullptr) << written << ": " << text;
            EXPECT_EQ(rotate->write(), carried) << written << ": " << text;
        }
    }
}

TEST(NewObject, InheritedAttributesBecomeThePagesOwn) {
    // The transparent std::less<> lets find take the string_view key without building a string.
    const std::map<std::string, std::string, std::less<>> inherited = {
        {"Resources", "<</Font <</F1 9 0 R>>>>"},
        {"MediaBox", "[0 0 500 700]"},
        {"CropBox", "[5 5 495 695]"},
        {"Rotate", "90"}};
    page_rewrite_input input;
    input.parent = 30;
    input.page = 5;
    input.box = geometry::rect(5, 5, 695, 495);  // displayed: exchanged for the inherited quarter turn
    input.turn = 90;
    // An empty string tells new_object that the page inherits nothing under that key. The map is
    // captured by reference and must outlive every call that uses this input.
    input.inherited = [&](std::int64_t page, std::string_view key) {
        EXPECT_EQ(page, 5);
        const auto it = inherited.find(key);
        return it == inherited.end() ? std::string() : it->second;
    };
    const std::string source = "5 0 obj\r<</Type /Page /Parent 2 0 R /Contents 6 0 R>>\rendobj";
    // The full form writes the input's box, turned back to [5 5 495 695], in place of the
    // inherited /MediaBox, and adds no /CropBox. The parent-only form below carries both inherited
    // boxes over unchanged.
    EXPECT_EQ(new_object(source, input, page_object_form::full),
              "5 0 obj <</MediaBox [5 5 495 695]/Rotate 90/Resources <</Font <</F1 9 0 R>>>>/Type /Page "
              "/Parent 30 0 R/Contents 6 0 R>> endobj");
    EXPECT_EQ(
        new_object(source, input, page_object_form::parent_only),
        "5 0 obj\r<</Rotate 90/CropBox [5 5 495 695]/MediaBox [0 0 500 700]/Resources <</Font <</F1 9 0 R>>>>"
        "/Type /Page /Parent 30 0 R/Contents 6 0 R>>\rendobj");
    // The page's own entries win over inherited ones.
    const std::string own = "5 0 obj\r<</Type /Page /Rotate 0 /Resources 8 0 R /Parent 2 0 R>>\rendobj";
    // The callback still offers /Rotate 90 and /Resources, but the page has both. Its own turn is
    // 0, so the box is now given upright and needs no exchange.
    input.box = geometry::rect(5, 5, 495, 695);
    input.turn = 0;
    EXPECT_EQ(
        new_object(own, input, page_object_form::full),
        "5 0 obj <</MediaBox [5 5 495 695]/Type /Page /Rotate 0 /Resources 8 0 R /Parent 30 0 R>> endobj");
}

// No box or inherited callback is set, and this form needs neither. The line end right after the
// /Parent value goes with the old value; the others stay as they were.
TEST(NewObject, ParentOnlyKeepsBoxesAndLineEnds) {
    page_rewrite_input input;
    input.parent = 12;
    EXPECT_EQ(new_object("4 0 obj\r\n<</Type /Page\r\n/Parent 2 0 R\r\n/CropBox [0 0 10 10]>>\r\nendobj",
                         input, page_object_form::parent_only),
              "4 0 obj\r\n<</Type /Page\r\n/Parent 12 0 R/CropBox [0 0 10 10]>>\r\nendobj");
}

// Tabs, line ends and runs of blanks each become one blank, even within the string, where CR LF
// counts as one. A /MediaBox that was a reference is replaced by the array itself.
TEST(NewObject, FullFormIsOneLineAlsoInsideStrings) {
    page_rewrite_input input;
    input.parent = 3;
    input.box = geometry::rect(0, 0, 1, 1);
    EXPECT_EQ(
        new_object(
            "9 0 obj\n<</Type /Page\t/Parent 2 0 R/T (a\r\nb)  /MediaBox 20 0 R /Contents 4 0 R>>\nendobj",
            input, page_object_form::full),
        "9 0 obj <</Type /Page /Parent 3 0 R/T (a b) /MediaBox[0 0 1 1]/Contents 4 0 R>> endobj");
}

// pdftocairo writes "<< /Type /Page % 1" with the comment ending its line:
// joined onto one line, the comment must not swallow the entries after it.
TEST(NewObject, CommentsAreDroppedBeforeTheLinesAreJoined) {
    page_rewrite_input input;
    input.parent = 14;
    input.box = geometry::rect(0, 0, 10, 10);
    // The percent sign inside the string starts no comment, and the escaped parenthesis does not
    // close the string, so /T passes through whole.
    EXPECT_EQ(new_object("2 0 obj\n<< /Type /Page % 1\n   /Parent 1 0 R\n   /T (50% \\) off)\n>>\nendobj",
                         input, page_object_form::full),
              "2 0 obj <</MediaBox [0 0 10 10] /Type /Page /Parent 14 0 R/T (50% \\) off) >> endobj");
}

// Entries are found and put back by key: a key named in a comment is no
// entry, and a new value never lands inside a comment.
TEST(NewRootAndObject, KeysInCommentsAreNoEntries) {
    // A plain text search would hit the /Pages inside the comment first. The /Outlines value
    // stands on the line after its own comment, so removing the entry must take key, comment and
    // value together.
    EXPECT_EQ(
        new_root(
            "1 0 obj\n<< /Type /Catalog % old /Pages 9 0 R\n/Pages 2 0 R\n/Outlines % none\n5 0 R >>\nendobj",
            {41, 0}, imposition_catalog(), true),
        "1 0 obj\n<< /Type /Catalog \n/Pages 41 0 R>>\nendobj");
    page_rewrite_input input;
    input.parent = 14;
    input.box = geometry::rect(0, 0, 10, 10);
    input.inherited = [](std::int64_t, std::string_view key) {
        return std::string(key == "Resources" ? "<< /Font << /F1 5 0 R >> >>" : "");
    };
    EXPECT_EQ(
        new_object("3 0 obj\n<< /Type /Page % was /Parent 9 0 R\n/Parent 2 0 R\n/T (50% off)\n>>\nendobj",
                   input, page_object_form::parent_only),
        "3 0 obj\n<</Resources << /Font << /F1 5 0 R >> >> /Type /Page \n/Parent 14 0 R/T (50% "
        "off)\n>>\nendobj");
}

// A source's own objects are edited from the reader's cached values: the
// bytes are those the edit of the object's text gives, comments dropped,
// and a turn written as a reference to a real number becomes whole.
TEST(NewRootAndObject, TheSourcesObjectsAreEditedFromTheirCachedValues) {
    // Object 3 has a comment to drop, object 4 a /Rotate that points to the real in object 6, and
    // both inherit /MediaBox from object 2.
    const std::map<int, std::string> objects = {
        {1, "<< /Type /Catalog % old /Pages 9 0 R\n/Pages 2 0 R\n/Outlines % none\n5 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 100] >>"},
        {3, "<< /Type /Page % was /Parent 9 0 R\n/Parent 2 0 R\n/T (50% off)\n>>"},
        {4, "<< /Type /Page\r/Parent 2 0 R /Rotate 6 0 R >>"},
        {5, "<< /Type /Outlines /Count 0 >>"},
        {6, "90.0"},
    };
    test::read_result r;
    test::analyze_file(r, test::classic_pdf(objects, 1));
    ASSERT_TRUE(r.ok);
    const auto text = [&](int n) {
        return std::to_string(n) + " 0 obj\n" + objects.at(n) + "\nendobj";
    };
    // The expected side takes its page tree from new_page_tree, so the check does not depend on
    // which object number the reader's state leads to.
    EXPECT_EQ(new_root(r.state, 1, imposition_catalog(), true, r.port),
              new_root(text(1), new_page_tree(r.state, imposition_catalog()), imposition_catalog(), true));
    page_rewrite_input input;
    input.parent = 14;
    input.box = geometry::rect(0, 0, 200, 100);
    input.inherited = reader_attributes(r.state, r.port);
    for (const auto form : {page_object_form::parent_only, page_object_form::full}) {
        // The inherited lookup goes by input.page, so it has to be set to the same page as the
        // object being rewritten.
        input.page = 3;
        EXPECT_EQ(new_object(r.state, 3, input, form, r.port), new_object(text(3), input, form));
        input.page = 4;
        EXPECT_EQ(new_object(r.state, 4, input, form, r.port),
                  new_object("4 0 obj\n<< /Type /Page\r/Parent 2 0 R /Rotate 90 >>\nendobj", input, form));
    }
    // The file has no object 8; the result is then an empty string.
    EXPECT_TRUE(new_object(r.state, 8, input, page_object_form::full, r.port).empty());
    EXPECT_TRUE(r.port.messages.size() <= 1);
}

}  // namespace
}  // namespace orvane::pdf
