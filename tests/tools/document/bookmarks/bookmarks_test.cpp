/*
 * Checks both directions between a bookmark list and a PDF outline: grid rows become numbered
 * outline objects, and an outline read from a file becomes grid rows. The smaller tests call the
 * grid, outline and import functions directly on hand-made grids and compare exact text. The
 * larger ones put a grid into an engine, run it with recording ports on PDFs built in a temporary
 * folder, and read the written outline back through qpdf as one line of text. Refusals are judged
 * by the messages the user port recorded and by which files exist afterwards. Import appends to
 * the grid the engine already holds, so what stood there before a call matters.
 */
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "base/limits.h"
#include "base/text_streams.h"
#include "pdf/carry/copy_carry.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/short_analysis.h"
#include "scripts/headless_host.h"
#include "support/copy_tool.h"
#include "support/linked_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/document/bookmarks/bookmarks_engine.h"
#include "tools/document/bookmarks/bookmarks_grid.h"
#include "tools/document/bookmarks/bookmarks_import.h"
#include "tools/document/bookmarks/bookmarks_outline_tree.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using rows_t = std::vector<std::vector<std::string>>;

// The column count and the rows are stored as given, with no padding or trimming, so a caller
// gives every row exactly `columns` cells: the page first, then one title cell for each level.
bookmark_grid grid_of(std::int64_t columns, rows_t rows) {
    bookmark_grid g;
    g.columns = columns;
    g.rows = std::move(rows);
    return g;
}

// The dictionary of each object, keyed by number.
std::map<std::int64_t, std::string> dictionaries(const std::vector<outline_object>& objects) {
    // Two objects with the same number would fall together here and the later would win, so the
    // size of the map counts distinct object numbers.
    std::map<std::int64_t, std::string> out;
    for (const auto& o : objects) out[o.number] = o.dictionary.write();
    return out;
}

// The outline of `grid` over pages given by their reference texts, numbered
// from the one after `last_obj`.
std::vector<outline_object> outline_of(const bookmark_grid& grid, const std::vector<std::string>& pages,
                                       std::int64_t last_obj) {
    // std::stoll stops at the first space, so "7 0 R" gives object 7; the generation is fixed at 0
    // whatever the text says. The position in the list is the page number: a cell "2" opens the
    // second entry.
    std::vector<pdf::reference> refs;
    for (const std::string& p : pages) refs.push_back({std::stoll(p), 0});
    // The outline root takes the first number and the items follow in row order. With last_obj 40
    // the root is 41 and the five rows of the worked example are 42 to 46.
    pdf::object_numbers numbers(last_obj + 1);
    return outline_objects(grid, refs, numbers);
}

// The root's /Last is 46, the last first-level row, and its /Count 5 takes in the nested items.
// Part A (43) skips its children in /Next, going straight to 46, and counts only A.1 and A.2.
TEST(bookmarks_outline, worked_example_gives_its_objects) {
    const auto g = grid_of(
        3,
        {{"1", "Intro", ""}, {"2", "Part A", ""}, {"3", "", "A.1"}, {"4", "", "A.2"}, {"5", "Part B", ""}});
    const auto d = dictionaries(outline_of(g, {"3 0 R", "7 0 R", "11 0 R", "15 0 R", "19 0 R"}, 40));
    const std::map<std::int64_t, std::string> expected = {
        {41, "<</Type /Outlines /First 42 0 R /Last 46 0 R /Count 5>>"},
        {42, "<</Parent 41 0 R /Title (Intro) /Dest [3 0 R/Fit] /Next 43 0 R >>"},
        {43,
         "<</Parent 41 0 R /Title (Part A) /Dest [7 0 R/Fit] /Next 46 0 R /Prev 42 0 R /Count 2 /First 44 0 "
         "R "
         "/Last 45 0 R>>"},
        {44, "<</Parent 43 0 R /Title (A.1) /Dest [11 0 R/Fit] /Next 45 0 R >>"},
        {45, "<</Parent 43 0 R /Title (A.2) /Dest [15 0 R/Fit] /Prev 44 0 R >>"},
        {46, "<</Parent 41 0 R /Title (Part B) /Dest [19 0 R/Fit] /Prev 43 0 R >>"},
    };
    // Comparing whole maps catches a missing or surplus object as well as a wrong entry. Key order
    // and spacing inside each dictionary count too, since the written text is compared.
    EXPECT_EQ(d, expected);
}

TEST(bookmarks_outline, parents_levels_and_counts) {
    const std::vector<std::string> pages = {"3 0 R", "7 0 R", "11 0 R", "15 0 R"};
    {
        // A (1), B (2), C (1), D (3): D hangs under B.
        const auto d = dictionaries(outline_of(
            grid_of(4, {{"1", "A", "", ""}, {"2", "", "B", ""}, {"3", "C", "", ""}, {"4", "", "", "D"}}),
            pages, 100));
        // The rows take 102 to 105. /Last is 104, which is C, because D (105) stands deeper even
        // though it is the last row; /Count 4 still includes it.
        EXPECT_EQ(d.at(101), "<</Type /Outlines /First 102 0 R /Last 104 0 R /Count 4>>");
        // The parent is found by level and not by the row just above: C stands between B and D,
        // but it is a first-level row, so D goes to B (103). An only child has neither /Next nor
        // /Prev.
        EXPECT_EQ(d.at(105), "<</Parent 103 0 R /Title (D) /Dest [15 0 R/Fit] >>");
        EXPECT_EQ(d.at(103),
                  "<</Parent 102 0 R /Title (B) /Dest [7 0 R/Fit] /Count 1 /First 105 0 R /Last 105 0 R>>");
    }
    {
        // Three levels down; a row with two titles takes the leftmost.
        const auto d = dictionaries(
            outline_of(grid_of(4, {{"1", "A", "x", ""}, {"1", "", "B", ""}, {"1", "", "", "C"}}), pages, 10));
        // A, B and C form one chain of 12, 13 and 14, so the root has a single child and yet
        // counts 3. A's /Count 2 likewise covers its grandchild C, not just its direct child B.
        EXPECT_EQ(d.at(11), "<</Type /Outlines /First 12 0 R /Last 12 0 R /Count 3>>");
        EXPECT_EQ(d.at(12),
                  "<</Parent 11 0 R /Title (A) /Dest [3 0 R/Fit] /Count 2 /First 13 0 R /Last 13 0 R>>");
        EXPECT_EQ(d.at(14), "<</Parent 13 0 R /Title (C) /Dest [3 0 R/Fit] >>");
    }
    {
        // Untitled rows are left out; a first level-2 row hangs under the
        // root, and a level-3 row under the nearest level-2 row above it.
        const auto items = outline_items(grid_of(
            4, {{"1", "", "First", ""}, {"2", "", "", ""}, {"3", "Top", "", ""}, {"4", "", "", "Deep"}}));
        // Indexes here are of items, not rows: four rows give three items, as the untitled second
        // row drops out. Top is therefore item 1 and Deep item 2, and parents are given as such
        // item indexes, with -1 for the root.
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].parent, -1);
        EXPECT_EQ(items[1].title, "Top");
        // Deep goes to item 0, First, the nearest second-level item, and passes over Top, although
        // Top is closer and shallower.
        EXPECT_EQ(items[2].parent, 0);
        // With no level-2 row above, a level-3 row takes the nearest shallower row.
        const auto orphan =
            outline_items(grid_of(4, {{"1", "A", "", ""}, {"2", "B", "", ""}, {"3", "", "", "C"}}));
        // A and B are both shallower than C, and the later of them wins: item 1, B.
        EXPECT_EQ(orphan[2].parent, 1);
        const auto d = dictionaries(outline_of(
            grid_of(4,
                    {{"1", "", "First", ""}, {"2", "", "", ""}, {"3", "Top", "", ""}, {"4", "", "", "Deep"}}),
            pages, 20));
        // First (22) and Top (23) are siblings under the root although their titles stand in
        // different columns. Deep is 24, so it is counted but is not /Last.
        EXPECT_EQ(d.at(21), "<</Type /Outlines /First 22 0 R /Last 23 0 R /Count 3>>");
        // The root and three items: an untitled row uses up no object number.
        EXPECT_EQ(d.size(), 4u);
    }
    {
        // Level-2 rows under two top-level rows are linked only among themselves.
        const auto d = dictionaries(outline_of(
            grid_of(3, {{"1", "A", ""}, {"1", "", "a1"}, {"1", "", "a2"}, {"2", "B", ""}, {"2", "", "b1"}}),
            pages, 0));
        // From last_obj 0 the numbers run root 1, A 2, a1 3, a2 4, B 5, b1 6. The next
        // second-level row after a2 is b1, but it has another parent, so a2 ends its chain without
        // a /Next and b1 starts one without a /Prev.
        EXPECT_EQ(d.at(4), "<</Parent 2 0 R /Title (a2) /Dest [3 0 R/Fit] /Prev 3 0 R >>");
        EXPECT_EQ(d.at(6), "<</Parent 5 0 R /Title (b1) /Dest [7 0 R/Fit] >>");
    }
}

TEST(bookmarks_outline, page_cells_titles_and_missing_pages) {
    struct cell_case {
        std::string cell;
        std::string dest;  // empty: no /Dest
    };
    // Only the leading whole number of a cell counts, so "3.9" and "3 (x)" both open page 3. A
    // cell that gives no page from 1 to 4 still yields its item here, just without a /Dest;
    // refusing such rows is left to the engine's run.
    const cell_case cases[] = {{"3", "/Dest [11 0 R/Fit] "},
                               {"3.9", "/Dest [11 0 R/Fit] "},
                               {"3 (x)", "/Dest [11 0 R/Fit] "},
                               {"2.9", "/Dest [7 0 R/Fit] "},
                               {"0", ""},
                               {"5", ""},
                               {"", ""},
                               {"abc", ""},
                               {"-1", ""}};
    for (const auto& c : cases) {
        const auto d =
            dictionaries(outline_of(grid_of(2, {{c.cell, "T"}}), {"3 0 R", "7 0 R", "11 0 R", "15 0 R"}, 0));
        // Each expected /Dest text carries its own trailing space, so the empty one leaves exactly
        // "/Title (T) >>".
        EXPECT_EQ(d.at(2), "<</Parent 1 0 R /Title (T) " + c.dest + ">>") << c.cell;
    }
    // The second title is split into two literals because a hex escape runs on over every hex
    // digit after it: "\x9C" followed directly by "be" would be read as one oversized character
    // code.
    const auto d = dictionaries(outline_of(grid_of(2, {{"1", "Total (net) \\"},
                                                       {"1",
                                                        "\xC3\x9C"
                                                        "ber"}}),
                                           {"3 0 R"}, 0));
    // Parentheses and the backslash would end or alter a PDF literal string, so each gets a
    // backslash in front, while the title stays readable text.
    EXPECT_EQ(d.at(2), "<</Parent 1 0 R /Title (Total \\(net\\) \\\\) /Dest [3 0 R/Fit] /Next 3 0 R >>");
    // A title outside ASCII is written as hex UTF-16BE behind the byte order mark FEFF: the two
    // UTF-8 bytes C3 9C become 00DC, and "ber" becomes 0062 0065 0072.
    EXPECT_EQ(d.at(3), "<</Parent 1 0 R /Title <FEFF00DC006200650072> /Dest [3 0 R/Fit] /Prev 2 0 R >>");

    // Building the objects does not refuse a list without a first-level title: it gives a root and
    // one item. The refusal comes from check_outline_grid, whose value is the message to show and
    // which is empty when the grid is good.
    EXPECT_TRUE(outline_of(grid_of(3, {{"1", "", "only level 2"}}), {"3 0 R"}, 0).size() == 2u);
    EXPECT_TRUE(outline_of(grid_of(2, {}), {"3 0 R"}, 0).empty());
    EXPECT_TRUE(check_outline_grid(grid_of(3, {{"1", "", "only level 2"}})).has_value());
    // The first-level title may come after deeper rows; one such title anywhere in the list is
    // enough. An empty grid, by contrast, is refused.
    EXPECT_FALSE(check_outline_grid(grid_of(3, {{"1", "", "x"}, {"2", "A", ""}})).has_value());
    EXPECT_TRUE(check_outline_grid(grid_of(2, {})).has_value());
}

TEST(bookmarks_grid, grid_text_and_list_files) {
    // "|" parts the cells and "~" the rows, with nothing after the last row. Empty cells keep
    // their "|", since the number of bars in front of a title is what tells its level: "5|||Notes"
    // is level 3.
    EXPECT_EQ(grid_text(grid_of(2, {{"1", "Cover"}, {"3", "Contents"}})), "1|Cover~3|Contents");
    EXPECT_EQ(grid_text(grid_of(4, {{"5", "", "", "Notes"}})), "5|||Notes");
    EXPECT_EQ(grid_text(grid_of(2, {})), "");
    EXPECT_EQ(grid_text(grid_of(3, {{"1", "Introduction", ""}, {"2", "", "Scope"}})),
              "1|Introduction|~2||Scope");

    struct load_case {
        std::string text;
        std::int64_t columns;
        rows_t rows;
    };
    // The first row sets the number of columns, never fewer than two, and shorter rows are filled
    // with empty cells. So "1|A|B|~2" has four columns, and its second row becomes "2" and three
    // empty cells. Tabs and "^" inside a cell are dropped, as they part cells and rows in a step
    // line.
    const load_case cases[] = {
        {"1|A|~2||B", 3, {{"1", "A", ""}, {"2", "", "B"}}},
        {"1|A~2|B|", 2, {{"1", "A"}, {"2", "B"}}},  // an empty part beyond the columns loses nothing
        {"1|A|B|~2", 4, {{"1", "A", "B", ""}, {"2", "", "", ""}}},
        {"", 2, {}},            // an empty file empties the grid
        {"5", 2, {{"5", ""}}},  // no "|": a page and one title column
        {"~1|A", 2, {{"", ""}, {"1", "A"}}},
        {"1|Cover\r\n", 2, {{"1", "Cover"}}},  // an editor's final line end
        {"1|A\tB^C", 2, {{"1", "ABC"}}},
    };
    for (const auto& c : cases) {
        // Loading starts from a wider grid with a row in it, so a load that only added rows or
        // only widened the grid would show up.
        bookmark_grid g = grid_of(5, {{"9", "old", "", "", ""}});
        load_grid_text(g, c.text);
        EXPECT_EQ(g.columns, c.columns) << c.text;
        EXPECT_EQ(g.rows, c.rows) << c.text;
        // A loaded list numbers its title heading even with a single title column, whereas a new
        // grid calls that column plain "Title".
        EXPECT_EQ(grid_headings(g)[1], "Title - 1");
    }
}

// A hand-written list or step line whose row holds a title past the columns
// its first row gives would lose that title: it is refused, naming the row.
TEST(bookmarks_grid, a_row_longer_than_the_first_is_refused_naming_it) {
    const std::string refusal =
        "Row 3 of the bookmark list has 3 cells, but its first row has 2, so a title "
        "would be lost.";
    // A list file: the grid stays as it was.
    bookmark_grid g = grid_of(2, {{"9", "old"}});
    // A returned value is a refusal. value_or("") turns success into an empty string, so a load
    // that wrongly succeeds fails on the text comparison.
    EXPECT_EQ(load_grid_text(g, "1|Intro~2|Scope~3||Detail").value_or(""), refusal);
    EXPECT_EQ(g, grid_of(2, {{"9", "old"}}));
    test::temp_folder dir;
    test::write_bytes(dir / "list.txt", "1|Intro~2|Scope~3||Detail");
    EXPECT_EQ(load_bookmark_list(dir / "list.txt", g).value_or(""), refusal);
    EXPECT_EQ(g, grid_of(2, {{"9", "old"}}));

    // A step line: the grid shows what the line held, and the run is
    // refused before any file until another list replaces the rows.
    test::write_bytes(dir / "book.pdf", test::simple_pdf(4));
    app_state state;
    state.files = {dir / "book.pdf"};
    auto tool = make_bookmarks_engine(state);
    // The reference is to the engine's own grid, so each line applied below changes what the
    // following run_tool sees.
    bookmark_grid& grid = tool.engine->grid();
    apply_bookmarks_line(grid, "bookmark_box~1\tIntro^2\tScope^3\t\tDetail", {});
    // Unlike the list file, a step line does change the grid: the third row stays without
    // "Detail", and the refusal is kept in cut_row_refusal until a line that fits is applied.
    EXPECT_EQ(grid.rows, (rows_t{{"1", "Intro"}, {"2", "Scope"}, {"3", ""}}));
    test::recording_user_port user;
    test::recording_opener opener;
    auto run = run_tool(tool.description, *tool.engine, state, user, opener);
    EXPECT_TRUE(run.stopped);
    EXPECT_EQ(user.messages, std::vector<std::string>{refusal});
    EXPECT_TRUE(user.file_names.empty());
    EXPECT_FALSE(fs::exists(dir / "book_bookmarks.pdf"));

    // The tab after "Intro" gives the first row a third, empty cell, so "Detail" now has a column
    // to stand in and the stored refusal is cleared.
    apply_bookmarks_line(grid, "bookmark_box~1\tIntro\t^3\t\tDetail", {});
    EXPECT_TRUE(grid.cut_row_refusal.empty());
    // The port keeps adding to its messages, so the earlier refusal is removed lest it be printed
    // as the reason if this run fails.
    user.messages.clear();
    run = run_tool(tool.description, *tool.engine, state, user, opener);
    EXPECT_EQ(run.written, 1) << (user.messages.empty() ? "" : user.messages.front());
    EXPECT_QPDF_CHECK_OK(dir / "book_bookmarks.pdf");

    // Beyond the most columns a list can have, the first row is cut too.
    const std::string wide = "1" + std::string(70, '\t') + "deep";
    apply_bookmarks_line(grid, "bookmark_box~" + wide, {});
    // 70 tabs make 71 cells. This row sets the width itself, so the limit is what cuts it, and the
    // message names the limit in place of the first row. The one added to the level limit is the
    // page column.
    EXPECT_EQ(grid.cut_row_refusal, "Row 1 of the bookmark list has 71 cells, but a list holds at most " +
                                        std::to_string(base::limits::max_bookmark_levels + 1) +
                                        ", so a title would be lost.");
    EXPECT_TRUE(tool.engine->check_run().has_value());
}

TEST(bookmarks_grid, editing_buttons) {
    bookmark_grid g;
    EXPECT_EQ(grid_headings(g), (std::vector<std::string>{"Page", "Title"}));
    // The return value is the index of the new row, which gets one empty cell for each column.
    EXPECT_EQ(add_grid_row(g), 0);
    EXPECT_EQ(g.rows, (rows_t{{"", ""}}));
    for (int i = 1; i < 5; ++i) g.rows.push_back({std::to_string(i), "t" + std::to_string(i)});

    // Delete removes the current row, then the last row each time.
    std::int64_t crow = delete_grid_row(g, 2);
    // Five rows, 0 to 4, lose row 2. The result is the new last index, 3, and not the place of the
    // deleted row, whose spot is taken by the row that followed it. Feeding that result back in
    // therefore deletes from the end.
    EXPECT_EQ(crow, 3);
    EXPECT_EQ(g.rows[2][0], "3");
    crow = delete_grid_row(g, crow);
    EXPECT_EQ(g.rows.size(), 3u);
    // An index past the end removes nothing but still returns the last index, here 2 for three
    // rows.
    EXPECT_EQ(delete_grid_row(g, 7), 2);  // names no row: nothing removed
    EXPECT_EQ(g.rows.size(), 3u);
    bookmark_grid one = grid_of(2, {{"1", "A"}});
    // -1 means that no row is left, and it can be passed back in: the next call removes nothing
    // and returns -1 again.
    EXPECT_EQ(delete_grid_row(one, 0), -1);
    EXPECT_EQ(delete_grid_row(one, -1), -1);
    EXPECT_TRUE(one.rows.empty());

    bookmark_grid levels = grid_of(2, {{"1", "A"}, {"2", "B"}, {"3", "C"}});
    // A new level widens every existing row with an empty cell, so rows and headings keep the same
    // width.
    add_grid_level(levels);
    EXPECT_EQ(grid_headings(levels), (std::vector<std::string>{"Page", "Title - 1", "Title - 2"}));
    EXPECT_EQ(levels.rows[1], (std::vector<std::string>{"2", "B", ""}));
    add_grid_level(levels);
    // Removing a level drops the last column with whatever it holds, so "deep" goes without a
    // refusal.
    levels.rows[0][3] = "deep";
    delete_grid_level(levels);
    EXPECT_EQ(grid_headings(levels), (std::vector<std::string>{"Page", "Title - 1", "Title - 2"}));
    EXPECT_EQ(levels.rows[0].size(), 3u);
    delete_grid_level(levels);
    EXPECT_EQ(grid_headings(levels), (std::vector<std::string>{"Page", "Title"}));
    // The page and one title column are the least a grid can have; at two columns a further delete
    // changes nothing, and the titles stay.
    delete_grid_level(levels);
    EXPECT_EQ(levels.columns, 2);
    EXPECT_EQ(levels.rows[2], (std::vector<std::string>{"3", "C"}));

    // A typed cell loses the separators of both text forms, "|" and "~" of list files and tab and
    // "^" of step lines, because any of them inside a title would split it when the text is read
    // back.
    EXPECT_EQ(grid_cell_text("a|b~c^d\te"), "abcde");
}

TEST(bookmarks_grid, levels_stop_at_the_limit) {
    // One more than the level limit, for the page column.
    const std::int64_t most = base::limits::max_bookmark_levels + 1;
    bookmark_grid g;
    for (int i = 0; i < 100; ++i) add_grid_level(g);
    EXPECT_EQ(g.columns, most);
    bookmark_grid wide;
    // The 5000 separators would ask for 5001 columns. The width is held at the limit before
    // shorter rows are filled, so the row "2" also gets exactly that many cells.
    apply_bookmarks_line(wide, "bookmark_box~1" + std::string(5000, '\t') + "^2", {});
    EXPECT_EQ(wide.columns, most);
    ASSERT_EQ(wide.rows.size(), 2u);
    EXPECT_EQ(static_cast<std::int64_t>(wide.rows[1].size()), most);
    load_grid_text(wide, "1" + std::string(5000, '|') + "~2");
    EXPECT_EQ(wide.columns, most);

    // An outline nested deeper than the limit stands at the deepest level.
    test::pdf_builder b;
    b.add_page({});
    const int outlines = b.reserve();
    std::vector<int> chain;
    // Eighty items, each the first child of the one before, so item L80 stands 80 levels deep.
    for (int i = 0; i < 80; ++i) chain.push_back(b.reserve());
    b.set_object(outlines, "<< /Type /Outlines /First " + std::to_string(chain[0]) + " 0 R >>");
    for (std::size_t i = 0; i < chain.size(); ++i) {
        b.set_object(chain[i],
                     "<< /Title (L" + std::to_string(i + 1) + ")" +
                         (i + 1 < chain.size() ? " /First " + std::to_string(chain[i + 1]) + " 0 R" : "") +
                         " /Dest [" + std::to_string(b.page_numbers()[0]) + " 0 R /Fit] >>");
    }
    b.set_catalog_extra("/Outlines " + std::to_string(outlines) + " 0 R");
    pdf::reader_state reader;
    reader.options = pdf::short_analysis_options();
    reader.mb = b.build();
    test::recording_user_port user;
    ASSERT_TRUE(pdf::analyze(reader, user));
    bookmark_grid imported;
    // Every item is counted and gets a row, including those below the deepest column.
    EXPECT_EQ(import_outline(reader, user, imported), 80u);
    EXPECT_EQ(imported.columns, most);
    // The last column takes every level from the limit down, so the deepest title is kept and only
    // its depth is lost.
    EXPECT_EQ(imported.rows.back()[static_cast<std::size_t>(most - 1)], "L80");
    EXPECT_EQ(imported.rows.back()[0], "1");
}

TEST(bookmarks_grid, settings_line_both_ways) {
    // An empty grid still writes its key, with nothing after "~".
    EXPECT_EQ(bookmarks_settings_line(grid_of(2, {})), "bookmark_box~");
    EXPECT_EQ(bookmarks_settings_line(grid_of(2, {{"1", "Cover"}, {"3", "Contents"}})),
              "bookmark_box~1\tCover^3\tContents");
    const auto three = grid_of(3, {{"1", "Introduction", ""}, {"2", "", "Scope"}});
    EXPECT_EQ(bookmarks_settings_line(three), "bookmark_box~1\tIntroduction\t^2\t\tScope");
    // A row always has one tab fewer than the grid has columns, here four for five. The trailing
    // tabs matter because the first row sets the width when the line is read back.
    EXPECT_EQ(bookmarks_settings_line(grid_of(5, {{"1", "a", "", "", ""}})), "bookmark_box~1\ta\t\t\t");

    bookmark_grid back;
    apply_bookmarks_line(back, bookmarks_settings_line(three), {});
    EXPECT_EQ(back.rows, three.rows);
    EXPECT_EQ(grid_headings(back), (std::vector<std::string>{"Page", "Title - 1", "Title - 2"}));

    bookmark_grid caps;
    // The key is matched whatever its case, and the function given as third argument can rewrite
    // the text before it lands in the grid. The 8 is the length of "{client}".
    apply_bookmarks_line(caps, "BOOKMARK_BOX~1\t{client} report", [](std::string_view v) {
        std::string s(v);
        const auto at = s.find("{client}");
        if (at != std::string::npos) s.replace(at, 8, "Acme");
        return s;
    });
    EXPECT_EQ(caps.rows, (rows_t{{"1", "Acme report"}}));

    bookmark_grid keep = grid_of(4, {{"1", "x", "", ""}});
    // An empty value clears the rows but keeps the four columns, unlike an empty list file, which
    // goes back to two.
    apply_bookmarks_line(keep, "bookmark_box~", {});
    EXPECT_TRUE(keep.rows.empty());
    EXPECT_EQ(keep.columns, 4);
    apply_bookmarks_line(keep, "other~1\tA", {});
    EXPECT_TRUE(keep.rows.empty());
    apply_bookmarks_line(keep, "bookmark_box~7", {});  // no tab: a page and one title column
    EXPECT_EQ(keep.columns, 2);
    EXPECT_EQ(keep.rows, (rows_t{{"7", ""}}));
}

// A file with text on its pages and an outline A (A1, A2), B (B1); B opens
// its page through a named destination.
std::string outlined_pdf(bool cyclic = false) {
    test::pdf_builder b;
    const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // The page size and font are set once on the page tree root, and every page inherits them.
    b.set_root_attributes("/MediaBox [0 0 300 200] /Resources << /Font << /F1 " + std::to_string(font) +
                          " 0 R >> >>");
    // Each page shows its own number, which gives the text comparison before and after a run
    // something to differ on.
    for (int i = 1; i <= 6; ++i) {
        test::page_spec p;
        p.content = "BT /F1 12 Tf 20 100 Td (Page " + std::to_string(i) + ") Tj ET";
        b.add_page(p);
    }
    const auto& pages = b.page_numbers();
    auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
    // All numbers are reserved first because the items point at each other in both directions, so
    // none could be written without knowing the numbers of later ones.
    const int outlines = b.reserve(), a = b.reserve(), a1 = b.reserve(), a2 = b.reserve(), bb = b.reserve(),
              b1 = b.reserve(), dests = b.reserve(), chapter = b.reserve();
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(a) + " /Last " + ref(bb) + " /Count 5 >>");
    b.set_object(a, "<< /Title (A) /Parent " + ref(outlines) + " /Next " + ref(bb) + " /First " + ref(a1) +
                        " /Last " + ref(a2) + " /Count 2 /Dest [" + ref(pages[0]) + " /XYZ 0 200 0] >>");
    // Each item leads to its page in another way: A by /XYZ, A1 by a direct /Fit, A2 through a
    // go-to action and B by name. A1's title is UTF-16BE for "A1" and an e with acute accent.
    b.set_object(a1, "<< /Title <FEFF0041003100E9> /Parent " + ref(a) + " /Next " + ref(a2) + " /Dest [" +
                         ref(pages[1]) + " /Fit] >>");
    // When cyclic, A2 names A1 as its next item, so the siblings loop; B1 also gets A as its first
    // child, which leads back to the top of the outline.
    b.set_object(a2, "<< /Title (A2) /Parent " + ref(a) + " /Prev " + ref(a1) + " /A << /S /GoTo /D [" +
                         ref(pages[2]) + " /Fit] >>" + (cyclic ? " /Next " + ref(a1) : std::string()) +
                         " >>");
    b.set_object(bb, "<< /Title (B) /Parent " + ref(outlines) + " /Prev " + ref(a) + " /First " + ref(b1) +
                         " /Last " + ref(b1) + " /Count 1 /Dest (chapter-b) >>");
    b.set_object(b1, "<< /Title (B1) /Parent " + ref(bb) + " /Dest [" + ref(pages[5]) + " /Fit]" +
                         (cyclic ? " /First " + ref(a) : std::string()) + " >>");
    b.set_object(chapter, "[" + ref(pages[4]) + " /Fit]");
    b.set_object(dests, "<< /Names [(chapter-b) " + ref(chapter) + "] >>");
    b.set_catalog_extra("/Outlines " + ref(outlines) + " /Names << /Dests " + ref(dests) +
                        " >> /PageMode /UseOutlines");
    return b.build();
}

// The outline as qpdf reads it: "title@page(kids)" per item.
std::string outline_tree(const test::json_value& items) {
    std::string out;
    for (const auto& item : items.items) {
        // Every item ends with a space, the last one of a level too, so expected texts read like
        // "A@1(A1@2 ) ".
        out += item["title"].text + "@" + std::to_string(static_cast<int>(item["destpageposfrom1"].number));
        if (!item["kids"].items.empty()) out += "(" + outline_tree(item["kids"]) + ")";
        out += " ";
    }
    return out;
}

// If qpdf gives no JSON, the returned text matches no expected outline, so the failure shows its
// cause.
std::string outline_of(const fs::path& file) {
    const auto doc = test::qpdf_json(file);
    return doc ? outline_tree((*doc)["outlines"]) : "<no json>";
}

TEST(bookmarks_import, reads_the_outline_depth_first_with_named_destinations) {
    test::temp_folder dir;
    test::write_bytes(dir / "in.pdf", outlined_pdf());
    ASSERT_EQ(outline_of(dir / "in.pdf"), "A@1(A1\xC3\xA9@2 A2@3 ) B@5(B1@6 ) ");

    app_state state;
    // Import takes the first file that opens: the missing one is reported and passed over, and
    // never.pdf, after the good one, brings no message because it is not tried.
    state.files = {dir / "missing.pdf", dir / "in.pdf", dir / "never.pdf"};
    bookmarks_engine engine(state);
    // The row already there stays in front and the imported ones follow it. It has two cells and
    // the outline two levels, so it must be widened to three.
    engine.grid().rows = {{"9", "kept"}};
    test::recording_user_port user;
    ASSERT_TRUE(engine.import_first(user));
    EXPECT_EQ(user.messages, std::vector<std::string>{"Unable to open missing.pdf"});
    EXPECT_EQ(engine.grid().columns, 3);
    EXPECT_EQ(engine.grid().rows, (rows_t{{"9", "kept", ""},
                                          {"1", "A", ""},
                                          {"2", "", "A1\xC3\xA9"},
                                          {"3", "", "A2"},
                                          {"5", "B", ""},
                                          {"6", "", "B1"}}));
    EXPECT_EQ(state.files.size(), 3u);
    EXPECT_FALSE(fs::exists(dir / "in_bookmarks.pdf"));

    // Written back into the same file, the tree is the same.
    engine.grid().rows.erase(engine.grid().rows.begin());
    test::recording_opener opener;
    state.files = {dir / "in.pdf"};
    const auto tool = bookmarks_tool_description();
    ASSERT_EQ(run_tool(tool, engine, state, user, opener).written, 1);
    EXPECT_QPDF_CHECK_OK(dir / "in_bookmarks.pdf");
    // Only titles, pages and nesting are compared. The destinations themselves do change: A's /XYZ
    // and B's name are both written as a direct /Fit of the page.
    EXPECT_EQ(outline_of(dir / "in_bookmarks.pdf"), outline_of(dir / "in.pdf"));
}

TEST(bookmarks_import, a_cyclic_outline_ends_and_unknown_pages_keep_their_row) {
    test::temp_folder dir;
    std::string pdf = outlined_pdf(true);
    test::write_bytes(dir / "in.pdf", pdf);
    app_state state;
    state.files = {dir / "in.pdf"};
    bookmarks_engine engine(state);
    test::recording_user_port user;
    ASSERT_TRUE(engine.import_first(user));
    // Each of the five items gives one row despite both loops, so an item already visited is not
    // entered again.
    EXPECT_EQ(engine.grid().rows.size(), 5u);

    // An item whose destination names no page of the file keeps an empty page cell.
    pdf::reader_state reader;
    reader.options = pdf::short_analysis_options();
    test::pdf_builder b;
    b.add_page({});
    const int outlines = b.reserve(), item = b.reserve(), other = b.reserve();
    b.set_object(outlines, "<< /Type /Outlines /First " + std::to_string(item) + " 0 R /Count 2 >>");
    b.set_object(item, "<< /Title (Web) /A << /S /URI /URI (http://example.com) >> /Next " +
                           std::to_string(other) + " 0 R >>");
    b.set_object(other, "<< /Title (Named) /Dest /nowhere >>");
    b.set_catalog_extra("/Outlines " + std::to_string(outlines) + " 0 R");
    reader.mb = b.build();
    ASSERT_TRUE(pdf::analyze(reader, user));
    bookmark_grid g;
    // A web link and a name defined nowhere both count as imported: the title is worth keeping
    // even when the page cell is empty.
    EXPECT_EQ(import_outline(reader, user, g), 2u);
    EXPECT_EQ(g.rows, (rows_t{{"", "Web"}, {"", "Named"}}));
}

// An item by a name opens, in the grid, the page the destination rule
// gives, which is where most readers (qpdf's outline, poppler's, MuPDF's)
// open it in the same file: a name whose array stands in place in the tree
// opens its page, and one whose value is another name opens none.
TEST(bookmarks_import, an_item_by_name_opens_the_page_the_name_leads_to) {
    test::temp_folder dir;
    test::write_bytes(dir / "named.pdf", test::named_outline_pdf());
    const std::vector<test::named_outline_item>& items = test::named_outline_items();
    const auto doc = test::qpdf_json(dir / "named.pdf");
    ASSERT_TRUE(doc);
    const std::vector<test::bookmark> mupdf = test::mutool_outline(dir / "named.pdf");
    const std::vector<test::bookmark> poppler = test::poppler_outline(dir / "named.pdf");
    // The three lists are indexed side by side below, so their sizes must match before the loop
    // starts.
    ASSERT_EQ((*doc)["outlines"].items.size(), items.size());
    ASSERT_EQ(mupdf.size(), items.size());
    ASSERT_EQ(poppler.size(), items.size());
    for (std::size_t k = 0; k < items.size(); ++k) {
        SCOPED_TRACE(items[k].title);
        const test::json_value& page = (*doc)["outlines"].items[k]["destpageposfrom1"];
        // An item that opens no page may be absent or negative depending on the reader; both
        // become 0, the value the count below compares with. Two agreeing readers out of three are
        // enough.
        const int read[] = {page.type == test::json_value::kind::number ? static_cast<int>(page.number) : 0,
                            std::max(poppler[k].page, 0), std::max(mupdf[k].page, 0)};
        EXPECT_GE(std::count(std::begin(read), std::end(read), items[k].page), 2)
            << read[0] << " " << read[1] << " " << read[2];
    }

    app_state state;
    state.files = {dir / "named.pdf"};
    bookmarks_engine engine(state);
    test::recording_user_port user;
    ASSERT_TRUE(engine.import_first(user));
    EXPECT_EQ(user.messages, std::vector<std::string>{});
    rows_t want;
    for (const test::named_outline_item& item : items)
        want.push_back({item.page > 0 ? std::to_string(item.page) : "", item.title});
    EXPECT_EQ(engine.grid().rows, want);
}

TEST(bookmarks_import, titles_become_grid_cells) {
    pdf::reader_state state;
    // The line break becomes a space, so the words stay apart, while "|" is simply removed.
    EXPECT_EQ(imported_title(state, "(Line\\nbreak|x)"), "Line breakx");
    EXPECT_EQ(imported_title(state, "<FEFF00C4>"), "\xC3\x84");
    EXPECT_EQ(imported_title(state, "(\\225)"), "\xC5\x81");  // PDFDocEncoding's L with stroke
}

// Holds all that one run leaves behind, so a test can look at the folder, the messages and the
// output after mark returns.
struct marked {
    test::temp_folder dir;
    test::recording_user_port user;
    fs::path in, out;
    bool written = false;
};

// Nothing at the output path is cleared first, so a file put there beforehand shows whether a
// refused run left it alone. The fixed name book.pdf is what the expected messages quote.
void mark(marked& m, const std::string& pdf, const bookmark_grid& grid) {
    m.in = m.dir / "book.pdf";
    m.out = m.dir / "book_bookmarks.pdf";
    test::write_bytes(m.in, pdf);
    app_state state;
    state.files = {m.in};
    auto tool = make_bookmarks_engine(state);
    tool.engine->grid() = grid;
    test::recording_opener opener;
    m.written = run_tool(tool.description, *tool.engine, state, m.user, opener).written == 1;
}

TEST(bookmarks_engine, writes_every_form_of_file) {
    // The pages need not rise down the list: A.2 opens page 6 and the following Part B page 5. Row
    // order alone decides the order of the bookmarks.
    const auto grid = grid_of(
        3,
        {{"1", "Intro", ""}, {"2", "Part A", ""}, {"3", "", "A.1"}, {"6", "", "A.2"}, {"5", "Part B", ""}});
    for (const auto form :
         {test::pdf_form::classic, test::pdf_form::xref_stream, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        marked m;
        mark(m, test::to_form(outlined_pdf(), form), grid);
        ASSERT_TRUE(m.written) << (m.user.messages.empty() ? "" : m.user.messages.back());
        EXPECT_EQ(m.user.messages, std::vector<std::string>{"Bookmarks added to book_bookmarks.pdf"});
        EXPECT_QPDF_CHECK_OK(m.out);
        EXPECT_EQ(test::mutool_draw(m.out).exit_code, 0);
        EXPECT_EQ(outline_of(m.out), "Intro@1 Part A@2(A.1@3 A.2@6 ) Part B@5 ");
        // The pages must give the same text as before: adding an outline leaves their content as
        // it was.
        EXPECT_EQ(test::run_program({"pdftotext", m.out.string(), "-"}).output,
                  test::run_program({"pdftotext", m.in.string(), "-"}).output);
        const auto json = test::qpdf_json(m.out);
        ASSERT_TRUE(json);
        const auto& catalog = test::qpdf_object(*json, test::qpdf_object(*json, "trailer")["/Root"].text);
        // Both entries were in the source's catalog, so replacing the outline must not drop the
        // rest of that dictionary.
        EXPECT_EQ(catalog["/PageMode"].text, "/UseOutlines");
        EXPECT_TRUE(catalog.has("/Names"));
    }
}

TEST(bookmarks_engine, a_grid_without_a_first_level_title_stops_the_run) {
    marked m;
    mark(m, outlined_pdf(), grid_of(3, {{"1", "", "only deeper"}}));
    EXPECT_FALSE(m.written);
    EXPECT_EQ(m.user.messages,
              std::vector<std::string>{"The bookmark list has no title in the first level."});
    // The list is checked before the first file is taken up, so not even a file name reaches the
    // port.
    EXPECT_TRUE(m.user.file_names.empty());
    EXPECT_FALSE(fs::exists(m.out));
}

// A bookmark must open a page. A row with no page number refuses the run
// before any file; a row past the end of an input refuses that input. The
// message names the row as the grid shows it, and nothing is written: an
// earlier output stays.
TEST(bookmarks_engine, a_row_that_opens_no_page_refuses_and_writes_nothing) {
    // reads_the_file tells the two kinds of refusal apart: a page past the end needs the file's
    // page count, so its name is shown first; a cell without a page number is wrong for any file.
    struct refusal_case {
        const char* page;
        const char* message;
        bool reads_the_file;
    };
    const refusal_case cases[] = {
        // Each quotes the cell as typed.
        {"7", "Row 3 of the bookmark list opens page \"7\", but book.pdf has 6 pages.", true},
        {"12 (x)", "Row 3 of the bookmark list opens page \"12 (x)\", but book.pdf has 6 pages.", true},
        {"abc", "Row 3 of the bookmark list has no page number: \"abc\".", false},
        {"", "Row 3 of the bookmark list has no page number.", false},
        {" ", "Row 3 of the bookmark list has no page number.", false},
        {"0", "Row 3 of the bookmark list has no page number: \"0\".", false},
        {"-2", "Row 3 of the bookmark list has no page number: \"-2\".", false},
        {"0.5", "Row 3 of the bookmark list has no page number: \"0.5\".", false},
    };
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        for (const refusal_case& c : cases) {
            SCOPED_TRACE(std::string(test::form_name(form)) + " page \"" + c.page + "\"");
            marked m;
            // The path is spelled out because m.out is still empty until mark sets it.
            test::write_bytes(m.dir / "book_bookmarks.pdf", "an earlier output");
            // The untitled second row makes no bookmark, so its page is not read.
            mark(m, test::to_form(outlined_pdf(), form),
                 grid_of(3, {{"1", "Intro", ""}, {"x", "", ""}, {c.page, "", "Deeper"}, {"2", "Last", ""}}));
            EXPECT_FALSE(m.written);
            ASSERT_FALSE(m.user.messages.empty());
            EXPECT_EQ(m.user.messages.front(), c.message);
            EXPECT_EQ(m.user.messages.size(), 1u);
            EXPECT_EQ(!m.user.file_names.empty(), c.reads_the_file);
            EXPECT_EQ(test::read_bytes(m.out), "an earlier output");
        }
    }
    // A row that fits one input and not another refuses the other only.
    test::temp_folder dir;
    test::write_bytes(dir / "six.pdf", outlined_pdf());
    test::write_bytes(dir / "two.pdf", test::simple_pdf(2));
    app_state state;
    state.files = {dir / "six.pdf", dir / "two.pdf"};
    auto tool = make_bookmarks_engine(state);
    // Page 5 exists in the six-page file but not in the two-page one, so the same list is good for
    // one input and refused for the other, and the run goes on to write the first.
    tool.engine->grid() = grid_of(2, {{"1", "First"}, {"5", "Fifth"}});
    test::recording_user_port user;
    test::recording_opener opener;
    EXPECT_EQ(run_tool(tool.description, *tool.engine, state, user, opener).written, 1);
    EXPECT_NE(std::find(user.messages.begin(), user.messages.end(),
                        "Row 2 of the bookmark list opens page \"5\", but two.pdf has 2 pages."),
              user.messages.end());
    EXPECT_QPDF_CHECK_OK(dir / "six_bookmarks.pdf");
    EXPECT_EQ(outline_of(dir / "six_bookmarks.pdf"), "First@1 Fifth@5 ");
    EXPECT_FALSE(fs::exists(dir / "two_bookmarks.pdf"));
}

TEST(bookmarks_engine, a_catalog_without_outlines_gains_one) {
    marked m;
    mark(m, test::simple_pdf(2), grid_of(2, {{"2", "Second"}}));
    ASSERT_TRUE(m.written);
    EXPECT_QPDF_CHECK_OK(m.out);
    EXPECT_EQ(outline_of(m.out), "Second@2 ");
    const std::string bytes = test::read_bytes(m.out);
    // Besides what qpdf reads, the bytes must hold a dictionary that opens with /Outlines, the
    // entry added to the catalog.
    EXPECT_NE(bytes.find("<</Outlines "), std::string::npos);
}

TEST(bookmarks_engine, recorded_step_replays_to_the_same_bytes) {
    test::temp_folder dir;
    test::write_bytes(dir / "job.pdf", outlined_pdf());
    app_state state;
    state.run_mode = "n";
    // The script opened here collects the recorded step, which is read back from memory through
    // text() after the run.
    state.script_file_out.open(dir / "s.sts", false);
    state.files = {dir / "job.pdf"};
    auto tool = make_bookmarks_engine(state);
    // Parentheses and a letter outside ASCII must survive the step line as well as the PDF string
    // for the replay to match.
    tool.engine->grid() = grid_of(3, {{"1", "Intro", ""},
                                      {"2", "", "Sub (1)"},
                                      {"3",
                                       "\xC3\x9C"
                                       "bersicht",
                                       ""}});
    test::recording_user_port user;
    test::recording_opener opener;
    ASSERT_EQ(run_tool(tool.description, *tool.engine, state, user, opener).written, 1);
    // After the run the file list holds the output in place of the input, so a following step
    // would work on the new file.
    EXPECT_EQ(state.files, std::vector<fs::path>{dir / "job_bookmarks.pdf"});
    // A recorded step is two lines, the tool's word and its settings, which are the two values the
    // replay is given.
    const auto lines = base::split_lines(state.script_file_out.text());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "bookmarks");

    // A second folder lets the input keep its name, so the replay writes the same output name
    // without touching the first result.
    test::temp_folder again;
    test::write_bytes(again / "job.pdf", outlined_pdf());
    const auto replay =
        scripts::run_step_on_each(tools::builtin_tools(), lines[0], lines[1], {again / "job.pdf"}, user);
    ASSERT_TRUE(replay.error.empty()) << replay.error;
    ASSERT_EQ(replay.reports.size(), 1u);
    EXPECT_TRUE(replay.reports[0].ok) << replay.reports[0].text;
    // Equal bytes also mean that nothing in the output may depend on the moment or folder of the
    // run, such as a time stamp or a random identifier.
    EXPECT_EQ(test::read_bytes(again / "job_bookmarks.pdf"), test::read_bytes(dir / "job_bookmarks.pdf"));
}

TEST(bookmarks_engine, list_files_save_atomically_and_report_failures) {
    test::temp_folder dir;
    const auto grid = grid_of(3, {{"1", "Introduction", ""}, {"2", "", "Scope"}});
    // No value means success; a value is the message for the user.
    EXPECT_FALSE(save_bookmark_list(dir / "list.txt", grid));
    EXPECT_EQ(test::read_bytes(dir / "list.txt"), "1|Introduction|~2||Scope");
    bookmark_grid back;
    EXPECT_FALSE(load_bookmark_list(dir / "list.txt", back));
    EXPECT_EQ(back.rows, grid.rows);

    const auto unsaved = save_bookmark_list(dir / "no_folder" / "list.txt", grid);
    ASSERT_TRUE(unsaved);
    // Only the start of the message is compared, leaving room for a reason after it.
    EXPECT_EQ(unsaved->rfind("Unable to save list.txt", 0), 0u) << *unsaved;
    EXPECT_EQ(load_bookmark_list(dir / "none.txt", back).value_or(""), "Unable to read none.txt");
    // A failed read leaves the grid with the rows loaded before it.
    EXPECT_EQ(back.rows, grid.rows);
}

TEST(outline_carry, import_lists_each_items_page_title_and_parent) {
    pdf::reader_state state;
    state.options = pdf::short_analysis_options();
    state.mb = outlined_pdf();
    test::recording_user_port user;
    ASSERT_TRUE(pdf::analyze(state, user));
    pdf::copy_carry carry(state, user);
    // The named destinations are gathered before the outline is read, because B reaches its page
    // only through a name.
    carry.destinations().get_dests(false);
    carry.outline().import_bm();
    ASSERT_EQ(carry.outline().bmo.size(), 5u);
    // The items come level by level, A and B before any child, unlike the grid's rows, which run
    // depth first. Titles stay as the PDF strings of the file, delimiters included, and are not
    // decoded.
    EXPECT_EQ(carry.outline().bmo_titles,
              (std::vector<std::string>{"(A)", "(B)", "<FEFF0041003100E9>", "(A2)", "(B1)"}));
    // Each entry is the index of the parent in the same lists, -1 at the top: A1 and A2 point to
    // 0, B1 to 1.
    EXPECT_EQ(carry.outline().bmo_parents, (std::vector<std::int64_t>{-1, -1, 0, 0, 1}));
    // Pages are held as object numbers, and state.pages counts from 0, so index 4 is page 5, where
    // B's name leads.
    EXPECT_EQ(carry.outline().bmo_pages[1], state.pages[4].number);
    EXPECT_EQ(carry.outline().bmo_pages[3], state.pages[2].number);
}

}  // namespace
}  // namespace orvane
