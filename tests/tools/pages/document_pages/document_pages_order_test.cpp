// The page lists of the selection operations, the parts of a split and the
// sides of a colour separation, as tables of cases.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tools/pages/document_pages/document_pages_order.h"

namespace orvane {

namespace {

using pages = std::vector<std::int64_t>;

document_pages_settings with(page_operation op, std::string ex_pages = "", std::string inter_pages = "2",
                             bool last_page = false) {
    document_pages_settings s;
    s.even_odd = static_cast<int>(op);
    s.ex_pages = std::move(ex_pages);
    s.inter_pages = std::move(inter_pages);
    s.last_page = last_page;
    return s;
}

TEST(document_pages_order, selection_page_lists) {
    struct row {
        const char* name;
        document_pages_settings s;
        std::int64_t n;
        pages expected;
    };
    const std::vector<row> rows{
        {"even 12", with(page_operation::even), 12, {2, 4, 6, 8, 10, 12}},
        {"odd 12", with(page_operation::odd), 12, {1, 3, 5, 7, 9, 11}},
        {"reverse 12", with(page_operation::reverse), 12, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"calendar 12", with(page_operation::calendar), 12, {1, 12, 2, 11, 3, 10, 4, 9, 5, 8, 6, 7}},
        {"interleave 2 of 10", with(page_operation::interleave), 10, {1, 6, 2, 7, 3, 8, 4, 9, 5, 10}},
        {"interleave 1 of 10",
         with(page_operation::interleave, "", "1"),
         10,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"interleave 3 of 12",
         with(page_operation::interleave, "", "3"),
         12,
         {1, 5, 9, 2, 6, 10, 3, 7, 11, 4, 8, 12}},
        {"interleave 2.0 of 10",
         with(page_operation::interleave, "", "2.0"),
         10,
         {1, 6, 2, 7, 3, 8, 4, 9, 5, 10}},
        {"last page of 5", with(page_operation::interleave, "", "2", true), 5, {1, 5, 2, 5, 3, 5, 4, 5}},
        {"delete 2,5 of 6", with(page_operation::remove, "2,5"), 6, {5, 2}},
        {"delete 5,2 of 6", with(page_operation::remove, "5,2"), 6, {5, 2}},
        {"delete 2,2,3-4 of 6 once each", with(page_operation::remove, "2,2,3-4"), 6, {4, 3, 2}},
        {"select 3,1,2", with(page_operation::select, "3,1,2"), 6, {3, 1, 2}},
        {"select 2,2", with(page_operation::select, "2,2"), 6, {2, 2}},
        {"select Odd", with(page_operation::select, "oDd"), 6, {1, 3, 5}},
        {"select a range to the last page", with(page_operation::select, " 5 - 6 "), 6, {5, 6}},
        {"select a range past the file", with(page_operation::select, "5-9"), 6, {5, 6}},
    };
    for (const auto& r : rows) {
        const page_plan plan = selection_pages(r.s, r.n);
        EXPECT_FALSE(plan.refusal.has_value()) << r.name;
        EXPECT_EQ(plan.pages, r.expected) << r.name;
    }
}

TEST(document_pages_order, lists_that_give_no_page_or_do_not_divide_are_refused) {
    struct row {
        const char* name;
        document_pages_settings s;
        std::int64_t n;
        std::string refusal = "Insufficient number of pages.";
    };
    const std::vector<row> rows{
        {"calendar 7", with(page_operation::calendar), 7},
        // A count of sections the pages do not divide into is named as typed.
        {"interleave 3 of 10", with(page_operation::interleave, "", "3"), 10,
         "Sections \"3\": the 10 pages of this file cannot be parted into that many sections of equal "
         "length."},
        {"interleave 9999 of 8", with(page_operation::interleave, "", "9999"), 8,
         "Sections \"9999\": the 8 pages of this file cannot be parted into that many sections of equal "
         "length."},
        {"interleave 20 digits of 8", with(page_operation::interleave, "", "99999999999999999999"), 8,
         "Sections \"99999999999999999999\": the 8 pages of this file cannot be parted into that many "
         "sections "
         "of equal length."},
        // Refused by name before the run reads a file.
        {"interleave 0 sections", with(page_operation::interleave, "", "0"), 10},
        {"interleave no number", with(page_operation::interleave, "", "x"), 10},
        // No count: once read as 2 sections.
        {"interleave 2.9 sections", with(page_operation::interleave, "", "2.9"), 10},
        {"interleave negative", with(page_operation::interleave, "", "-2"), 10},
        {"even of one page", with(page_operation::even), 1},
        {"last page of one page", with(page_operation::interleave, "", "2", true), 1},
    };
    for (const auto& r : rows) {
        const page_plan plan = selection_pages(r.s, r.n);
        ASSERT_TRUE(plan.refusal.has_value()) << r.name;
        EXPECT_EQ(*plan.refusal, r.refusal) << r.name;
    }
    // A list of no page at all says so by its name.
    for (const page_operation op : {page_operation::select, page_operation::remove})
        EXPECT_EQ(selection_pages(with(op, ""), 6).refusal.value_or(""), "Page list is empty.");
}

// A page list Select or Delete cannot use is refused naming the list, the
// text typed and what is wrong with it, never as too few pages: every
// item read whole, none read by the digits it begins with. Entries past the
// file's end are left out where another names a page of the file; a list
// naming none of its pages is refused with the file's page count.
TEST(document_pages_order, page_lists_naming_no_page_are_refused_by_name) {
    struct row {
        const char* list;
        std::int64_t n;
        const char* said;
    };
    const row rows[] = {
        {"abc", 5, "Page list \"abc\": \"abc\" is not a page number or a range of pages."},
        {"1,2abc", 5, "Page list \"1,2abc\": \"2abc\" is not a page number or a range of pages."},
        {"1.5", 5, "Page list \"1.5\": \"1.5\" is not a page number or a range of pages."},
        {"-3", 5, "Page list \"-3\": \"-3\" is not a page number or a range of pages."},
        {"3-4-7", 5, "Page list \"3-4-7\": \"3-4-7\" is not a page number or a range of pages."},
        {"2-", 5, "Page list \"2-\": \"2-\" is not a page number or a range of pages."},
        {"0", 5, "Page list \"0\": there is no page 0."},
        {"0-3", 5, "Page list \"0-3\": there is no page 0."},
        {"5-2", 5, "Page list \"5-2\": the range 5-2 runs backwards."},
        {"1,,2", 5, "Page list \"1,,2\": an item between two commas is empty."},
        {"1,2, ", 5, "Page list \"1,2,\": an item between two commas is empty."},
        {"1, 5 - 2", 5, "Page list \"1, 5 - 2\": the range 5-2 runs backwards."},
        {"9999", 5, "Page list \"9999\": this file has no page 9999 (it has 5 pages)."},
        {"6,7-9", 5, "Page list \"6,7-9\": this file has no page 6 (it has 5 pages)."},
        {"2", 1, "Page list \"2\": this file has no page 2 (it has 1 page)."},
        {"12345678901234567890", 5,
         "Page list \"12345678901234567890\": this file has no page 12345678901234567890 (it has 5 "
         "pages)."},
        // A pasted text is cut in the name of the list.
        {"1,2,3,4,5,6,7,8,9,10,11,12,x", 12,
         "Page list \"1,2,3,4,5,6,7,8,9,10,11,...\": \"x\" is not a page number or a range of pages."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.list);
        for (const page_operation op : {page_operation::select, page_operation::remove}) {
            const page_plan plan = selection_pages(with(op, r.list), r.n);
            EXPECT_EQ(plan.refusal.value_or(""), r.said);
            EXPECT_TRUE(plan.pages.empty());
        }
        // What no file has a page for is refused before a file is read.
        const bool for_any_file = std::string_view(r.said).find("this file") == std::string_view::npos;
        EXPECT_EQ(page_list_refusal(r.list, std::nullopt).value_or(""), for_any_file ? r.said : "");
    }
    // The page words and lists of pages the file has are no refusal.
    for (const char* list : {"Odd", "even", "ALL", "Others", "Right,Left", "Bottom,Top", "5", "1-5,3",
                             " 1 , 2 ", "4-999", "2,6-9"})
        EXPECT_FALSE(page_list_refusal(list, 5)) << list;
    // Entries past the end are left out: "2,6-9" on 5 pages selects page 2,
    // and deletes it alone.
    EXPECT_EQ(selection_pages(with(page_operation::select, "2,6-9"), 5).pages, std::vector<std::int64_t>{2});
    EXPECT_EQ(selection_pages(with(page_operation::remove, "2,6-9"), 5).pages, std::vector<std::int64_t>{2});
    // A Delete of every page would leave a file of none, past-the-end
    // entries or not.
    for (const char* list : {"1-6", "6,5,4,3,2,1", "All", "1-6,9"})
        EXPECT_EQ(selection_pages(with(page_operation::remove, list), 6).refusal.value_or(""),
                  "Page list \"" + std::string(list) + "\" deletes every page of this file.");
}

std::vector<std::string> labels(const split_plan& plan) {
    std::vector<std::string> out;
    for (const auto& p : plan.parts) out.push_back(p.label);
    return out;
}

TEST(document_pages_order, split_parts) {
    auto p = split_parts("30", 75);
    EXPECT_EQ(labels(p), (std::vector<std::string>{"1-30", "31-60", "61-75"}));
    EXPECT_EQ(p.parts[2].pages.front(), 61);
    EXPECT_EQ(p.parts[2].pages.back(), 75);

    p = split_parts("1-20,35-60,70-80", 80);
    EXPECT_EQ(labels(p), (std::vector<std::string>{"1-20", "35-60", "70-80"}));
    EXPECT_EQ(p.parts[1].pages.size(), 26u);

    p = split_parts("2.9", 5);  // the count cut toward zero
    EXPECT_EQ(labels(p), (std::vector<std::string>{"1-2", "3-4", "5-5"}));
    p = split_parts(" 2.9 ", 5);
    EXPECT_EQ(labels(p), (std::vector<std::string>{"1-2", "3-4", "5-5"}));

    p = split_parts("100", 7);
    EXPECT_EQ(labels(p), (std::vector<std::string>{"1-7"}));

    p = split_parts("S2", 10);
    EXPECT_EQ(labels(p), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(p.parts[0].pages, (pages{1, 3, 5, 7, 9}));
    EXPECT_EQ(p.parts[1].pages, (pages{2, 4, 6, 8, 10}));

    p = split_parts("S2.9", 10);
    EXPECT_EQ(labels(p), (std::vector<std::string>{"1", "2"}));

    p = split_parts("s3", 12);
    EXPECT_EQ(p.parts[0].pages, (pages{1, 4, 7, 10}));
    EXPECT_EQ(p.parts[1].pages, (pages{2, 5, 8, 11}));
    EXPECT_EQ(p.parts[2].pages, (pages{3, 6, 9, 12}));

    // Parts as typed, overlapping and out of order; a part past the file
    // keeps its label and holds the pages that exist; parts without a page
    // of the file get no file.
    p = split_parts("5-9,1-2,3-4-7,,8,20-30,4-2", 8);
    EXPECT_EQ(labels(p), (std::vector<std::string>{"5-9", "1-2", "3-4-7"}));
    EXPECT_EQ(p.parts[0].pages, (pages{5, 6, 7, 8}));
    EXPECT_EQ(p.parts[2].pages, (pages{3, 4}));

    // A list none of whose parts gets a file says why, quoting the text.
    const std::pair<const char*, const char*> none[] = {
        {"2,,3", "Split text \"2,,3\": an item between two commas is empty."},
        {"2,3", "Split text \"2,3\": \"2\" is not a range of pages."},
        {"4-2,9-12", "Split text \"4-2,9-12\": the range 4-2 runs backwards."},
        {"20-30,40-50", "Split text \"20-30,40-50\": this file has no page 20 (it has 8 pages)."},
    };
    for (const auto& [text, said] : none) {
        p = split_parts(text, 8);
        EXPECT_TRUE(p.parts.empty()) << text;
        EXPECT_EQ(p.refusal, std::optional<std::string>(said));
    }
}

TEST(document_pages_order, split_texts_refused) {
    struct row {
        const char* text;
        std::int64_t n;
        const char* message;
    };
    const std::vector<row> rows{
        // A count of pages below 1 is refused by name with the text.
        {"", 10, "Split text is empty."},
        {"  ", 10, "Split text is empty."},
        {"0", 10, "Split text \"0\" is not more than 0."},
        {"-5", 10, "Split text \"-5\" is not more than 0."},
        {"0.5", 10, "Split text \"0.5\" must be at least 1."},
        // A text that is no number is refused by name, never split by the
        // digits it begins with ("2abc" by 2, "1e999" by 1, "1-20" by 1).
        {"abc", 10,
         "Split text \"abc\" is not a number of pages, a list of ranges with \",\" or S and a number of "
         "sections."},
        {"2abc", 10,
         "Split text \"2abc\" is not a number of pages, a list of ranges with \",\" or S and a number of "
         "sections."},
        {"1e999", 10,
         "Split text \"1e999\" is not a number of pages, a list of ranges with \",\" or S and a number of "
         "sections."},
        {"1-20", 10,
         "Split text \"1-20\" is not a number of pages, a list of ranges with \",\" or S and a number of "
         "sections."},
        {" S2", 10,
         "Split text \"S2\" is not a number of pages, a list of ranges with \",\" or S and a number of "
         "sections."},
        {"S2abc", 10, "Split text \"S2abc\" is not S and a number of sections."},
        {"s1e999", 10, "Split text \"s1e999\" is not S and a number of sections."},
        {"S2", 9,
         "Split text \"S2\": the 9 pages of this file cannot be parted into that many files of equal "
         "length."},
        {"S", 9, "Split text \"S\" has no section."},
        {"S12", 10,
         "Split text \"S12\": the 10 pages of this file cannot be parted into that many files of equal "
         "length."},
        {"S99", 8,
         "Split text \"S99\": the 8 pages of this file cannot be parted into that many files of equal "
         "length."},
        // A list that gives no file says why.
        {"O,E", 10, "Split text \"O,E\": \"O\" is not a range of pages."},
        {"20-30,40-50", 10, "Split text \"20-30,40-50\": this file has no page 20 (it has 10 pages)."},
        {"1-2/x,3-4", 10, "\"1-2/x\" cannot be part of a file name."},
        {"1-2..,3-4", 10, "\"1-2..\" cannot be part of a file name."},
        {"1-2\t,3-4", 10, "\"1-2\t\" cannot be part of a file name."},
    };
    for (const auto& r : rows) {
        const auto plan = split_parts(r.text, r.n);
        ASSERT_TRUE(plan.refusal.has_value()) << r.text;
        EXPECT_EQ(*plan.refusal, r.message) << r.text;
        EXPECT_TRUE(plan.parts.empty()) << r.text;
    }
}

TEST(document_pages_order, separation_sides) {
    struct row {
        bool back, a;
        std::optional<bool> b;
        bool first_black, second_black;
    };
    const std::vector<row> rows{
        {false, false, false, true, true},         {false, false, true, true, false},
        {false, true, false, false, true},         {false, true, true, false, false},
        {true, false, false, true, true},          {true, false, true, false, false},
        {true, true, false, false, false},         {true, true, true, false, false},
        {true, false, std::nullopt, true, false},  {true, true, std::nullopt, false, false},
        {false, false, std::nullopt, true, false},
    };
    for (const auto& r : rows) {
        const auto sides = separate_pair(r.back, r.a, r.b);
        EXPECT_EQ(sides.first_black, r.first_black) << r.back << r.a;
        if (r.b) {
            EXPECT_EQ(sides.second_black, r.second_black) << r.back << r.a << *r.b;
        }
    }
}

}  // namespace

}  // namespace orvane
