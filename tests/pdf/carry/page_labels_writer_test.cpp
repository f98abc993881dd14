// The writer of a /PageLabels value on its own: the text it writes for each
// shape of pages (a table written by hand), what it holds at its best shape
// (one range for every page) and its worst (a range a page), counted, never
// timed, and the labels a file with its value shows, as qpdf reads them.
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "pdf/carry/page_labels.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"

namespace orvane {
namespace {

using text = std::optional<std::string>;

struct labelled_page {
    text style, prefix;
    long long number = 1;
};

std::string written(const std::vector<labelled_page>& pages) {
    pdf::page_labels_writer writer;
    for (const labelled_page& p : pages) writer.add_page(writer.look(p.style, p.prefix), p.number);
    return writer.finish().write();
}

TEST(PageLabelsWriter, WritesARangeWherePagesStopFollowingTheOneBefore) {
    const text D = "/D", r = "/r", none;
    struct row {
        const char* shape;
        std::vector<labelled_page> pages;
        std::string nums;
    };
    const std::vector<row> rows = {
        {"numbers in turn", {{D, none, 1}, {D, none, 2}, {D, none, 3}}, "0 <</S /D>>"},
        {"a start of its own", {{D, none, 4}, {D, none, 5}}, "0 <</S /D /St 4>>"},
        {"a number skipped", {{D, none, 1}, {D, none, 2}, {D, none, 5}}, "0 <</S /D>> 2 <</S /D /St 5>>"},
        {"a number again", {{D, none, 3}, {D, none, 3}}, "0 <</S /D /St 3>> 1 <</S /D /St 3>>"},
        {"a number back", {{D, none, 2}, {D, none, 1}}, "0 <</S /D /St 2>> 1 <</S /D>>"},
        {"another style", {{r, none, 1}, {r, none, 2}, {D, none, 3}}, "0 <</S /r>> 2 <</S /D /St 3>>"},
        {"another prefix",
         {{D, text("A-"), 1}, {D, text("B-"), 2}},
         "0 <</S /D /P (A-)>> 1 <</S /D /P (B-) /St 2>>"},
        {"a prefix alone, any number",
         {{none, text("Cover"), 1}, {none, text("Cover"), 9}},
         "0 <</P (Cover)>>"},
        {"no style and no prefix", {{none, none, 5}, {none, none, 1}}, "0 <<>>"},
        {"an empty prefix is a prefix", {{none, none, 1}, {none, text(""), 1}}, "0 <<>> 1 <</P ()>>"},
        {"a look met again",
         {{D, none, 1}, {r, none, 1}, {D, none, 2}},
         "0 <</S /D>> 1 <</S /r>> 2 <</S /D /St 2>>"},
        {"numbers past 1",
         {{D, none, 0}, {D, none, -3}, {D, none, -2}},
         "0 <</S /D /St 0>> 1 <</S /D /St -3>>"},
        {"the last number there is",
         {{D, none, LLONG_MAX - 1}, {D, none, LLONG_MAX}},
         "0 <</S /D /St 9223372036854775806>>"},
        {"a byte a name escapes", {{text("/r x"), none, 1}}, "0 <</S /r#20x>>"},
        {"a prefix past ASCII",
         {{D, text(std::string("\xFE\xFF\x00\x41", 4)), 1}},
         "0 <</S /D /P <FEFF0041>>>"},
        {"a prefix with a line end", {{none, text("a\nb"), 1}}, "0 <</P <610A62>>>"},
    };
    for (const row& r : rows) EXPECT_EQ(written(r.pages), "<</Nums [" + r.nums + "]>>") << r.shape;
    EXPECT_EQ(written({}), "<</Nums []>>");
}

TEST(PageLabelsWriter, RangesGivenInOrderAreWrittenAsGiven) {
    pdf::page_labels_writer writer;
    writer.add_range(0, writer.look(std::string("/r"), std::nullopt), 1);
    writer.add_range(3, writer.look(std::string("/D"), std::string("A-")), 5);
    writer.add_range(7, writer.look(std::nullopt, std::string("Cover")), 2);
    EXPECT_EQ(writer.ranges(), 3u);
    EXPECT_EQ(writer.pages(), 8);
    // A range without a style shows no number, yet its start is written
    // as it was given.
    EXPECT_EQ(writer.finish().write(),
              "<</Nums [0 <</S /r>> 3 <</S /D /P (A-) /St 5>> 7 <</P (Cover) /St 2>>]>>");
}

TEST(PageLabelsWriter, OneLookIsMadeOnceAndTwoAreTwo) {
    pdf::page_labels_writer writer;
    const auto a = writer.look(std::string("/D"), std::string("A-"));
    EXPECT_EQ(writer.look(std::string("/D"), std::string("A-")), a);
    EXPECT_NE(writer.look(std::string("/D"), std::nullopt), a);
    EXPECT_NE(writer.look(std::string("/D"), std::string("")), writer.look(std::string("/D"), std::nullopt));
    EXPECT_NE(writer.look(std::nullopt, std::string("A-")), a);
    EXPECT_EQ(writer.look(pdf::page_label{std::string("/D"), std::string("A-"), 7}), a);
}

// At its best every page continues one range and adds nothing; at its worst
// each page is a range of its own, the range's text alone: its start, the
// look's entries and its number, a few dozen bytes.
TEST(PageLabelsWriter, HoldsNothingAPageThatFollowsAndARangesTextForOneThatDoesNot) {
    constexpr long long pages = 10'000;
    pdf::page_labels_writer best;
    const auto d = best.look(std::string("/D"), std::string("Chapter-"));
    best.add_page(d, 1);
    const std::size_t one_page = best.bytes();
    for (long long k = 2; k <= pages; ++k) best.add_page(d, k);
    EXPECT_EQ(best.ranges(), 1u);
    EXPECT_EQ(best.pages(), pages);
    EXPECT_EQ(best.bytes(), one_page);

    pdf::page_labels_writer worst;
    const auto r = worst.look(std::string("/r"), std::string("Chapter-"));
    const auto a = worst.look(std::string("/A"), std::string("Appendix-"));
    worst.add_page(r, 1);
    const std::size_t first = worst.bytes();
    for (long long k = 1; k < pages; ++k) worst.add_page(k % 2 ? a : r, 1'000'000'000 + k);
    EXPECT_EQ(worst.ranges(), std::size_t(pages));
    // "9999 <</S /A /P (Appendix-) /St 1000009999>>" is 45 bytes; a string
    // grows by half again at most past what it holds.
    EXPECT_LE(worst.bytes() - first, std::size_t(pages) * 45 * 3 / 2 + 64);
    EXPECT_GE(worst.bytes() - first, std::size_t(pages) * 30);
}

// What a viewer shows for each page of a file with the value, read by qpdf:
// the table is written by hand.
TEST(PageLabelsWriter, TheLabelsWrittenAreThoseQpdfReads) {
    const text D = "/D", R = "/R", a = "/a", none;
    const std::vector<labelled_page> pages = {
        {R, none, 1},       {R, none, 2},  {R, none, 3},  {D, text("A-"), 1},       {D, text("A-"), 2},
        {D, text("A-"), 7}, {a, none, 27}, {a, none, 28}, {none, text("Cover"), 1}, {none, none, 4},
        {D, none, 10},      {D, none, 11},
    };
    const std::vector<std::string> shown = {"I",  "II", "III",   "A-1", "A-2", "A-7",
                                            "aa", "bb", "Cover", "",    "10",  "11"};
    test::pdf_builder b;
    b.set_root_attributes("/MediaBox [0 0 200 200]");
    for (std::size_t k = 0; k < pages.size(); ++k) b.add_page({});
    b.set_catalog_extra("/PageLabels " + written(pages));
    test::temp_folder folder;
    const auto file = folder / "labels.pdf";
    test::write_bytes(file, b.build());
    const auto check = test::qpdf_check(file);
    EXPECT_EQ(check.exit_code, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
    const auto doc = test::qpdf_json(file);
    ASSERT_TRUE(doc);
    EXPECT_EQ(test::qpdf_page_labels(*doc), shown);
}

}  // namespace
}  // namespace orvane
