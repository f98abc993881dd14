// The combine tool's pure parts: the page plans of its modes, the file list
// with its current row and constant marks, the mode box interlock, and the
// step line with constant files and placeholders.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tools/pages/combine/combine_file_list.h"
#include "tools/pages/combine/combine_plan.h"
#include "tools/pages/combine/combine_settings.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

// "F1 F2 S1" for a plan over a first file F and a second file S.
std::string pages_of(const combine_plan& plan, const char* names = "FS") {
    std::string out;
    for (const auto& p : plan) {
        if (!out.empty()) out += ' ';
        out += names[p.input] + std::to_string(p.page);
    }
    return out;
}

TEST(combine_plan, insert_and_replace_on_six_and_two_pages) {
    struct row {
        bool insert;
        const char* field;
        const char* expected;  // empty: refused
    };
    const std::vector<row> rows{
        {true, "2", "F1 F2 S1 S2 F3 F4 F5 F6"},
        {true, "0", "S1 S2 F1 F2 F3 F4 F5 F6"},
        {true, "", "S1 S2 F1 F2 F3 F4 F5 F6"},
        {true, "6", "F1 F2 F3 F4 F5 F6 S1 S2"},
        {false, "3", "F1 F2 S1 S2 F4 F5 F6"},
        {false, "1", "S1 S2 F2 F3 F4 F5 F6"},
        {false, "6", "F1 F2 F3 F4 F5 S1 S2"},
        {false, "2-4", "F1 S1 S2 F5 F6"},
        {false, "2-4-5", "F1 S1 S2 F5 F6"},
        {false, "3-3", "F1 F2 S1 S2 F4 F5 F6"},
        // Mended: each of these duplicated or lost pages.
        {true, "7", ""},
        {true, "-1", ""},
        // No page at all: once in front and after page 2.
        {true, "x", ""},
        {true, "2.9", ""},
        {false, "2.9", ""},
        {false, "2-3.5", ""},
        {false, "0", ""},
        {false, "", ""},
        {false, "7", ""},
        {false, "4-2", ""},
        {false, "2-", ""},
        {false, "5-9", ""},
        {false, "-3", ""},
    };
    for (const auto& r : rows) {
        const auto plan = r.insert ? insert_plan(r.field, 6, 2) : replace_plan(r.field, 6, 2);
        if (*r.expected == '\0') {
            EXPECT_FALSE(plan.has_value()) << r.insert << " " << r.field;
        } else {
            ASSERT_TRUE(plan.has_value()) << r.insert << " " << r.field;
            EXPECT_EQ(pages_of(*plan), r.expected) << r.insert << " " << r.field;
        }
    }
}

TEST(combine_plan, interleaves_and_joins) {
    EXPECT_EQ(pages_of(odd_even_plan(3, 3), "AB"), "A1 B1 A2 B2 A3 B3");
    EXPECT_EQ(pages_of(page_from_last_plan(3, 3), "AB"), "A1 B1 A2 B1 A3 B1");
    // The longer file's pages without a partner follow the pairs, whichever
    // file it is.
    EXPECT_EQ(pages_of(odd_even_plan(3, 5), "AB"), "A1 B1 A2 B2 A3 B3 B4 B5");
    EXPECT_EQ(pages_of(odd_even_plan(2, 6), "AB"), "A1 B1 A2 B2 B3 B4 B5 B6");
    EXPECT_EQ(pages_of(odd_even_plan(4, 2), "AB"), "A1 B1 A2 B2 A3 A4");
    EXPECT_EQ(pages_of(odd_even_plan(0, 2), "AB"), "B1 B2");
    EXPECT_EQ(pages_of(join_plan({3, 1, 2}), "ABC"), "A1 A2 A3 B1 C1 C2");
    // Each file with the last, for A (2 pages), B (3) and C (1) as the last.
    EXPECT_EQ(pages_of(join_plan({2, 1}), "AC"), "A1 A2 C1");
    EXPECT_EQ(pages_of(join_plan({3, 1}), "BC"), "B1 B2 B3 C1");
    EXPECT_EQ(pages_of(join_plan({1, 1}), "CC"), "C1 C1");
}

combine_file_list list_of(std::initializer_list<const char*> names) {
    combine_file_list list;
    std::vector<fs::path> files;
    for (const char* n : names) files.push_back(fs::path("/jobs") / n);
    list.add_chosen(files, false);
    return list;
}

std::string names_of(const combine_file_list& list) {
    std::string out;
    for (const auto& r : list.rows()) out += (out.empty() ? "" : " ") + r.name + (r.constant ? "*" : "");
    return out;
}

TEST(combine_file_list, drops_sorts_moves_and_marks) {
    combine_file_list list;
    list.drop({"/jobs/b.pdf", "/jobs/a.pdf"}, true);
    EXPECT_EQ(names_of(list), "a.pdf b.pdf");
    EXPECT_EQ(list.current(), 1);
    list.remove_current();
    EXPECT_EQ(names_of(list), "a.pdf");
    EXPECT_EQ(list.rows()[0].path, "/jobs/a.pdf");

    list = list_of({"A", "B", "C"});
    EXPECT_EQ(list.current(), 0);
    list.move_up();  // nothing above row 0
    EXPECT_EQ(names_of(list), "A B C");
    list.click(1, 0, false);  // no mark without "Constant Files"
    EXPECT_EQ(names_of(list), "A B C");
    list.click(0, 0, true);
    list.click(2, 0, true);
    EXPECT_EQ(list.marks(), 2);
    list.click(2, 0, true);
    EXPECT_EQ(list.marks(), 1);
    list.click(1, 1, true);  // a mark on the path cell counts but makes no constant file
    EXPECT_EQ(list.marks(), 2);
    EXPECT_EQ(names_of(list), "A* B C");
    // Mended: the mark moves with its row.
    list.click(1, 0, false);
    list.move_up();
    EXPECT_EQ(names_of(list), "B A* C");
    EXPECT_EQ(list.current(), 0);
    list.click(1, 0, false);
    list.move_down();
    EXPECT_EQ(names_of(list), "B C A*");
    list.move_down();  // already the last row
    EXPECT_EQ(names_of(list), "B C A*");
    EXPECT_EQ(list.recorded_entries(), (std::vector<std::string>{"^^", "^^", "A^/jobs/A"}));
    // A current row that names no row: "-", "^" and "v" do nothing.
    list.remove_current();
    EXPECT_EQ(names_of(list), "B C");
    list.move_up();
    list.move_down();
    list.remove_current();
    EXPECT_EQ(names_of(list), "B C");
    list.clear();
    EXPECT_EQ(list.marks(), 2);  // clearing keeps the count of marks made
    list.drop({"/x/same.pdf", "/x/same.pdf"}, false);
    EXPECT_EQ(names_of(list), "same.pdf same.pdf");
}

TEST(combine_settings, mode_box_interlock) {
    struct row {
        const char* name;
        std::size_t rows;
        combine_box first;
        combine_box second;
        const char* message;  // of the second tick; empty: accepted
        int choice;
    };
    const std::vector<row> rows{
        {"with last on one row", 1, combine_box::last_pdf, combine_box::last_pdf,
         "At least two files should be selected.", 0},
        {"odd even on three rows", 3, combine_box::odd_even, combine_box::odd_even,
         "Two files should be selected.", 0},
        {"insert on one row", 1, combine_box::last_insert, combine_box::last_insert,
         "Two files should be selected.", 0},
        {"with last then insert on three", 3, combine_box::last_pdf, combine_box::last_insert, "", 4},
        {"insert then replace on two", 2, combine_box::last_insert, combine_box::last_replace, "", 5},
        {"interleave then with last on two", 2, combine_box::last_interleave, combine_box::last_pdf, "", 3},
    };
    for (const auto& r : rows) {
        combine_settings s;
        s.after = "4";
        set_mode_box(s, r.first, true, r.rows);
        if (s.last_insert) s.after = "4";
        const auto message = set_mode_box(s, r.second, true, r.rows);
        EXPECT_EQ(message.value_or(""), r.message) << r.name;
        EXPECT_EQ(combine_choice(s), r.choice) << r.name;
        const int ticked = s.odd_even + s.last_interleave + s.last_pdf + s.last_insert + s.last_replace;
        EXPECT_LE(ticked, 1) << r.name;
    }
    combine_settings s;
    set_mode_box(s, combine_box::last_insert, true, 2);
    s.after = "3";
    set_mode_box(s, combine_box::last_replace, true, 2);
    EXPECT_EQ(s.after, "");
    EXPECT_FALSE(s.after_enabled);
    EXPECT_TRUE(s.replace_enabled);
    s.replace_page = "2";
    set_mode_box(s, combine_box::last_replace, false, 2);
    EXPECT_EQ(s.replace_page, "");
    EXPECT_FALSE(s.replace_enabled);
    // All boxes ticked (a replayed line): the last of the order wins.
    combine_settings all;
    all.odd_even = all.last_interleave = all.last_pdf = all.last_insert = all.last_replace = true;
    EXPECT_EQ(combine_choice(all), 5);
}

std::string same(std::string_view v) { return std::string(v); }

TEST(combine_settings, step_line_with_constant_files_and_placeholders) {
    combine_settings s;
    s.after = "2";
    EXPECT_EQ(combine_step_line(s, {"^^"}, 0),
              "name_sort~0|odd_even~0|last_interleave~0|last_pdf~0|last_insert~0|after~2|last_replace~0|"
              "replace_page~");
    const std::vector<std::string> recorded{"^^", "report.pdf^C:\\jobs\\report.pdf", "^^"};
    const std::string line = combine_step_line(s, recorded, 1);
    EXPECT_EQ(line,
              "name_sort~0|file_list~^^@report.pdf^C:\\jobs\\report.pdf@^^|odd_even~0|last_interleave~0|"
              "last_pdf~0|last_insert~0|after~2|last_replace~0|replace_page~");

    const std::vector<fs::path> files{"/in/a.pdf", "/in/b.pdf", "/in/c.pdf", "/in/d.pdf"};
    combine_settings replayed;
    combine_file_list list;
    apply_combine_line(replayed, list, line, files, same);
    EXPECT_EQ(names_of(list), "a.pdf report.pdf b.pdf c.pdf d.pdf");
    EXPECT_EQ(list.rows()[1].path, "C:\\jobs\\report.pdf");
    EXPECT_EQ(replayed.after, "2");

    // Sorted by name when the line says so; a constant row moves with it.
    apply_combine_line(replayed, list, "NAME_SORT~1|file_list~z.pdf^/k/z.pdf@^^", {"/in/m.pdf", "/in/b.pdf"},
                       same);
    EXPECT_EQ(names_of(list), "b.pdf m.pdf z.pdf");

    // Mended: a placeholder past the shared files adds no row.
    apply_combine_line(replayed, list, "name_sort~0|file_list~^^@^^@^^", {"/in/a.pdf"}, same);
    EXPECT_EQ(names_of(list), "a.pdf");

    // A second list goes on with the next shared file; boxes: later wins.
    combine_settings twice;
    apply_combine_line(twice, list, "file_list~^^|odd_even~1|file_list~k.pdf^/k.pdf@^^|odd_even~0|last_pdf~1",
                       {"/in/a.pdf", "/in/b.pdf", "/in/c.pdf"}, same);
    EXPECT_EQ(names_of(list), "a.pdf k.pdf b.pdf c.pdf");
    EXPECT_FALSE(twice.odd_even);
    EXPECT_TRUE(twice.last_pdf);

    apply_combine_line(twice, list, "", {"/in/a.pdf", "/in/b.pdf"}, same);
    EXPECT_EQ(names_of(list), "a.pdf b.pdf");
}

}  // namespace

}  // namespace orvane
