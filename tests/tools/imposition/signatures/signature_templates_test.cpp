// Signature templates: the built-in list, the count check and its messages,
// the page tables read from a built-in or a custom template, and the bounds
// a run needs before it places any page.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "pdf/object_text.h"
#include "tools/imposition/signatures/signature_order.h"
#include "tools/imposition/signatures/signature_templates.h"

namespace orvane {
namespace {

TEST(signature_templates, popup_lists_nine_builtins_then_custom) {
    const std::vector<std::string> expected{"8 Portrait",
                                            "8 Landscape",
                                            "16 Portrait (8 in 8)",
                                            "16 Landscape (8 in 8)",
                                            "16 Portrait (8 + 8)",
                                            "16 Landscape (8 + 8)",
                                            "12 Page",
                                            "16 Portrait",
                                            "32 Portrait",
                                            "Custom"};
    EXPECT_EQ(signature_template_names(), expected);
    EXPECT_EQ(signature_template_names(), expected);  // the same rows every time
}

TEST(signature_templates, every_builtin_names_each_page_of_its_set_once) {
    for (const auto& name : signature_template_names()) {
        if (name == "Custom") continue;
        const auto choice = builtin_template(name);
        ASSERT_TRUE(choice) << name;
        EXPECT_FALSE(signature_invalid(choice->custom, choice->counts.sides, choice->counts.rows,
                                       choice->counts.columns))
            << name;
        const auto t =
            read_template(name, choice->counts.sides, choice->counts.rows, choice->counts.columns, "");
        ASSERT_TRUE(t) << name;
        std::multiset<std::int64_t> seen;
        for (const auto& side : t->pkey) seen.insert(side.begin(), side.end());
        ASSERT_EQ(static_cast<std::int64_t>(seen.size()), t->pages_per_set()) << name;
        for (std::int64_t p = 1; p <= t->pages_per_set(); ++p)
            EXPECT_EQ(seen.count(p), 1u) << name << " page " << p;
        EXPECT_EQ(
            signature_tables_refusal(*t, choice->counts.sides, choice->counts.rows, choice->counts.columns),
            "")
            << name;
        EXPECT_EQ(signature_repeat_refusal(*t), "") << name;
    }
}

// A page named twice takes another's cell, which the book then lacks: the
// template is refused, naming the first page named twice and the first left
// out.
TEST(signature_templates, a_page_named_twice_is_refused) {
    struct row {
        const char* custom;
        const char* sides;
        const char* rows;
        const char* cols;
        const char* said;
    };
    const row rows[] = {
        {"8 1 5R 4R\r6 3 7R 3R", "2", "2", "2", "The template names page 3 twice and leaves out page 2."},
        {"8 1 5R 4R\r6 2 7R 3R", "2", "2", "2", ""},
        {"2 2", "1", "1", "2", "The template names page 2 twice and leaves out page 1."},
        // Turned or not, it is the same page.
        {"1R 1", "1", "1", "2", "The template names page 1 twice and leaves out page 2."},
        {"4 4 4 1", "1", "2", "2", "The template names page 4 twice and leaves out page 2."},
    };
    for (const auto& r : rows) {
        const auto t = read_template("Custom", r.sides, r.rows, r.cols, r.custom);
        ASSERT_TRUE(t) << r.custom;
        EXPECT_EQ(signature_tables_refusal(*t, r.sides, r.rows, r.cols), "") << r.custom;
        EXPECT_EQ(signature_repeat_refusal(*t), r.said) << r.custom;
    }
}

TEST(signature_templates, builtin_text_has_single_blanks_and_no_final_break) {
    const auto text = signature_builtin_text();
    EXPECT_EQ(text.find("  "), std::string_view::npos);
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.find("26 7 2 31 23R 10R 15R 18R\n"), std::string_view::npos);
    EXPECT_NE(text.find("28 5 4 29 21R 12R 13R 20R"), std::string_view::npos);
}

TEST(signature_templates, choice_fills_counts_gaps_and_page_lists) {
    const auto p88 = builtin_template("16 Portrait (8 + 8)");
    ASSERT_TRUE(p88);
    EXPECT_EQ(p88->counts.sides, "2");
    EXPECT_EQ(p88->counts.rows, "2");
    EXPECT_EQ(p88->counts.columns, "4");
    EXPECT_EQ(p88->counts.h_gap, "20");
    EXPECT_EQ(p88->counts.v_gap, "0");
    EXPECT_EQ(p88->custom, "16 1 12 5 13R 4R 9R 8R\n6 11 2 15 7R 10R 3R 14R");
    const auto l8 = builtin_template("8 landscape");  // letter case ignored
    ASSERT_TRUE(l8);
    EXPECT_EQ(l8->counts.h_gap, "");
    EXPECT_EQ(l8->counts.v_gap, "");
    EXPECT_FALSE(builtin_template("9 Portrait"));
}

TEST(signature_templates, name_lines) {
    EXPECT_TRUE(is_template_name_line("NAME~x"));
    EXPECT_EQ(template_name("name~a~b"), "a");
    EXPECT_EQ(template_name("name~8 Portrait"), "8 Portrait");
}

TEST(signature_templates, page_lists_normalise) {
    EXPECT_EQ(normalise_page_list("  2 \t 1  r "), "2 1R");
    EXPECT_EQ(normalise_page_list("5 R"), "5R");
    EXPECT_EQ(normalise_page_list("13   R 4"), "13R 4");
}

TEST(signature_templates, count_check_messages) {
    struct row {
        const char* custom;
        const char* sides;
        const char* rows;
        const char* cols;
        const char* message;  // empty: passes
    };
    const row rows[] = {
        // A line break after the last list makes a third, empty line.
        {"1 2 3 4 5 6 7 8\n9 10 11 12 13 14 15 16\n", "2", "2", "4",
         "Error in Signature Template. It has 3 lines of pages; there should be only 2, one line of 8 pages "
         "for "
         "each side."},
        {"1 2 3 4 5 6 7 8", "2", "2", "4",
         "Error in Signature Template. It has only 1 line of pages; there should be 2, one line of 8 pages "
         "for "
         "each side."},
        {"1 2 3 4 5 6 7 8\n9 10 11 12 13 14 15", "2", "2", "4",
         "Error in Signature Template. Side 2 has only 7 pages; there should be 8."},
        {"1 2 3 4 5 6 7 8\n9 10 11 12 13 14 15 16 17", "2", "2", "4",
         "Error in Signature Template. Side 2 has 9 pages; there should be only 8."},
        {"1 2 3 4 5 6 7 8\n9 10 11 12 13 14 15 16\nx", "2.0", "2", "4",
         "Error in Signature Template. It has 3 lines of pages; there should be only 2.0, one line of 8 "
         "pages "
         "for each side."},
        {"1 2 3 4 5 6 7 8\r\n9 10 11 12 13 14 15 16", "2.0", "2", "4", ""},
        {"\t1  2 3 4 5 6 7 8 \n9 10 11 12 13 14 15 16 R", "2", "2", "4", ""},
        {"1 2 3 4 5 6", "1", "3.0", "2", ""},
        {"1 2 3 4", "1", "3.0", "2",
         "Error in Signature Template. Side 1 has only 4 pages; there should be 6."},
        // A text that is no count holds none (every run refuses it first),
        // nor does 0.
        {"1 2 3 4", "1", "1.5", "2", "Error in Signature Template. Rows \"1.5\" should be 1 or more."},
        {"", "0", "1", "2", "Error in Signature Template. Sides \"0\" should be 1 or more."},
        // A count of one takes the singular.
        {"1 2\n3 4", "1", "1", "2",
         "Error in Signature Template. It has 2 lines of pages; there should be only 1, one line of 2 pages "
         "for "
         "each side."},
        {"1\n2", "3", "1", "1",
         "Error in Signature Template. It has only 2 lines of pages; there should be 3, one line of 1 page "
         "for "
         "each side."},
        {"1 2", "1", "1", "1", "Error in Signature Template. Side 1 has 2 pages; there should be only 1."},
    };
    for (const auto& r : rows) {
        const auto m = signature_invalid(r.custom, r.sides, r.rows, r.cols);
        if (*r.message == 0) {
            EXPECT_FALSE(m) << r.custom;
        } else {
            ASSERT_TRUE(m) << r.custom;
            EXPECT_EQ(*m, r.message);
        }
    }
}

TEST(signature_templates, builtin_tables_come_from_the_builtin_text) {
    const auto t = read_template("16 Portrait (8 + 8)", "2", "2", "4", "anything else");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->sheet, 2);
    EXPECT_EQ(t->orow, 2);
    EXPECT_EQ(t->ocol, 4);
    EXPECT_EQ(t->pkey[0], (std::vector<std::int64_t>{16, 1, 12, 5, 13, 4, 9, 8}));
    EXPECT_EQ(t->prot[0], (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(t->pkey[1], (std::vector<std::int64_t>{6, 11, 2, 15, 7, 10, 3, 14}));
    EXPECT_EQ(t->prot[1], (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1}));
}

TEST(signature_templates, custom_tables_come_from_the_typed_lists) {
    const std::string custom = "2   1 r";
    ASSERT_FALSE(signature_invalid(custom, "1", "1", "2"));
    const auto t = read_template("Custom", "1", "1", "2", custom);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pkey[0], (std::vector<std::int64_t>{2, 1}));
    EXPECT_EQ(t->prot[0], (std::vector<int>{0, 1}));
}

// An entry outside the set is refused by its side, naming the page and the
// set's size where the entry is a number, and its place where it is none.
TEST(signature_templates, bounds_refuse_what_a_run_cannot_place) {
    struct row {
        const char* custom;
        const char* sides;
        const char* rows;
        const char* cols;
        const char* said;
    };
    const row rows[] = {
        {"2 1", "1", "1", "2", ""},
        {"2 2", "1", "1", "2", ""},  // a duplicate is refused apart (above)
        {"3 1", "1", "1", "2",
         "Error in Signature Template. Side 1 names page 3, but a set has only 2 pages."},
        // Page 9 on the second side of a set of 2 sides of 2 x 2 cells.
        {"8 1 5R 4R\r6 3 7R 9R", "2", "2", "2",
         "Error in Signature Template. Side 2 names page 9, but a set has only 8 pages."},
        {"2", "1", "1", "1", "Error in Signature Template. Side 1 names page 2, but a set has only 1 page."},
        {"0 1", "1", "1", "2",
         "Error in Signature Template. Entry 1 of side 1 is no page number from 1 to 2."},
        {"2 x", "1", "1", "2",
         "Error in Signature Template. Entry 2 of side 1 is no page number from 1 to 2."},
        // An entry is a page number or none.
        {"2x 1", "1", "1", "2",
         "Error in Signature Template. Entry 1 of side 1 is no page number from 1 to 2."},
        {"1.5 2", "1", "1", "2",
         "Error in Signature Template. Entry 1 of side 1 is no page number from 1 to 2."},
        {"2R 1r", "1", "1", "2", ""},
        {"1 2 3 4 5", "1", "2.5", "2", "Error in Signature Template."},  // counts not whole
    };
    for (const auto& r : rows) {
        const auto t = read_template("Custom", r.sides, r.rows, r.cols, r.custom);
        // Tables that cannot be read are refused as the run refuses them.
        const std::string said =
            t ? signature_tables_refusal(*t, r.sides, r.rows, r.cols) : std::string(signature_template_error);
        EXPECT_EQ(said, r.said) << r.custom << " " << r.rows;
    }
    // Counts of 0 or below, or more pages per set than a user may ask for.
    EXPECT_FALSE(read_template("Custom", "0", "1", "1", ""));
    EXPECT_FALSE(read_template("Custom", "1", "1000", "1000", "1"));
    EXPECT_FALSE(read_template("Custom", "1", "1", "-2", "1"));
}

}  // namespace
}  // namespace orvane
