/*
 * Builds small PDF files in memory from maps of object number to object text, has the reader
 * analyze them and checks the state it leaves: pages, boxes, content lists, messages and progress.
 * Options are set on the state before analyze_file where they steer the analysis itself. Calls
 * such as get_object, get_resource and get_page_objects then work on that same state, so they come
 * after a successful read. The closure tests also rely on got_objects, which carries over from one
 * call to the next unless it is cleared. The last tests check that long objects read whole and
 * what a first lookup learns of an object.
 */
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "pdf/hand_pdf.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader_test_support.h"
#include "pdf/writer/copy_writer.h"
#include "support/box_texts.h"
#include "support/pdf_tools.h"
#include "support/reference_texts.h"

namespace orvane::pdf {
namespace {

using test::analyze_file;
using test::classic_pdf;
using test::read_result;

// Fixes the root of the page tree at object 2, so a map that uses this catalog has to describe the
// tree there.
const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";

// The extra text is pasted in unchecked, so a case can give several entries, references or odd
// spacing. A page made without a /MediaBox in it has to inherit one or fall back to the default:
// page(4, "/Rotate 0") gives "<< /Type /Page /Parent 4 0 R /Rotate 0 >>".
std::string page(int parent, const std::string& extra = "") {
    return "<< /Type /Page /Parent " + std::to_string(parent) + " 0 R " + extra + " >>";
}

// Checks the walk of the tree and inheritance together, since a page's box and turn may come from
// different ancestors.
TEST(page_tree, nested_kids_keep_document_order_and_inherit) {
    // Root kids [A=3, N=4, D=7]; N holds [B=5, C=6] and a Rotate of 90.
    read_result r;
    analyze_file(
        r, classic_pdf({{1, catalog},
                        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 7 0 R] /Count 4 /MediaBox [0 0 595 842] >>"},
                        {3, page(2)},
                        {4, "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 /Rotate 90 >>"},
                        {5, page(4)},
                        {6, page(4, "/Rotate 0 /MediaBox 8 0 R")},
                        {7, page(2, "/CropBox [10 10 500 800]")},
                        {8, "[0 0 612 792]"}},
                       1));
    // A failed read may leave no message, so the list is tested before its first entry is taken.
    ASSERT_TRUE(r.ok) << (r.port.messages.empty() ? "" : r.port.messages[0]);
    // Node 4 is not listed itself; its kids 5 and 6 stand in its place between 3 and 7.
    EXPECT_EQ(test::texts_of(r.state.pages), (std::vector<std::string>{"3 0 R", "5 0 R", "6 0 R", "7 0 R"}));
    // Page 5 takes its box from the root and its quarter turn from node 4, so 595 by 842 becomes
    // 842 by 595. Page 6 overrides both: its own /Rotate 0 stops the inherited 90, and its box
    // comes through object 8. Page 7 shows its crop box instead of the root's media box.
    EXPECT_EQ(test::box_texts(r.state.page_dim),
              (std::vector<std::string>{"0 0 595 842", "0 0 842 595", "0 0 612 792", "10 10 500 800"}));
    EXPECT_TRUE(r.state.diff_size);
    EXPECT_EQ(r.state.page_count, 4);
}

TEST(page_tree, rotation_and_boxes) {
    // A quarter turn swaps width and height, whichever way it goes. Where boxes overlap, the
    // result is their common part: crop [10 10 600 780] with bleed [5 20 620 770] takes the larger
    // lower left values, 10 and 20, and the smaller upper right ones, 600 and 770. Sizes print
    // without a needless fraction, so 612.0 reads 612.
    const struct {
        std::string extra, expected;
    } cases[] = {
        {"/MediaBox [0 0 612 792] /Rotate 90", "0 0 792 612"},
        {"/MediaBox [0 0 612 792] /Rotate 270", "0 0 792 612"},
        {"/MediaBox [0 0 612 792] /Rotate -90", "0 0 792 612"},
        {"/MediaBox [0 0 612 792] /Rotate 180", "0 0 612 792"},
        {"/MediaBox [0 0 612 792] /Rotate -270", "0 0 792 612"},  // a quarter turn as well
        {"/MediaBox [0 0 612.0 792.0] /Rotate 90", "0 0 792 612"},
        {"/MediaBox [0 0 595.276 841.89] /Rotate 90", "0 0 841.89 595.276"},
        {"/MediaBox [0 0 612 792] /CropBox [10 10 600 780]", "10 10 600 780"},
        {"/MediaBox [0 0 612 792] /CropBox [10 10 600 780] /BleedBox [5 20 620 770]", "10 20 600 770"},
        {"/MediaBox [0 0 612.0 792]", "0 0 612 792"},
        // Corners listed in any order are the same box.
        {"/MediaBox [0 792 612 0]", "0 0 612 792"},
        {"/MediaBox [612 0 0 792]", "0 0 612 792"},
        {"/MediaBox [612 792 0 0]", "0 0 612 792"},
        {"/MediaBox [612 792 0 0] /Rotate 90", "0 0 792 612"},
        {"/MediaBox [0 792 612 0] /CropBox [600 780 10 10]", "10 10 600 780"},
        {"/MediaBox [ 0\r\n0 612 792 ]", "0 0 612 792"},
        {"/MediaBox [0 0 612 792] /Rotate 9 0 R", "0 0 792 612"},
        // Without a crop box the page is its whole media box, wherever it starts.
        {"/MediaBox [-100 -100 495.28 741.89]", "-100 -100 495.28 741.89"},
        {"/MediaBox [-100 -100 495.28 741.89] /Rotate 90", "-100 -100 741.89 495.28"},
        {"/MediaBox [-100 -100 495.28 741.89] /CropBox [-50 -100 400 700]", "-50 -100 400 700"},
    };
    for (const auto& c : cases) {
        read_result r;
        // Object 9 is there for the case that gives its turn as "/Rotate 9 0 R"; the other cases
        // leave it unreferenced.
        analyze_file(r, classic_pdf({{1, catalog},
                                     {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                     {3, page(2, c.extra)},
                                     {9, "90"}},
                                    1));
        ASSERT_TRUE(r.ok) << c.extra;
        EXPECT_EQ(test::box_texts(r.state.page_dim), std::vector<std::string>{c.expected}) << c.extra;
    }
}

TEST(page_tree, sizes_compare_in_hundredths_of_a_millimetre) {
    // The first page is 595.28 by 841.89 in every run, and the two arguments give the second and
    // third. The lambda returns a value, so it has to use EXPECT_TRUE: the ASSERT macros return
    // from the function without one and do not compile here.
    auto run = [](const std::string& second, const std::string& third, reader_options options) {
        read_result r;
        // The options have to be in place before the analysis, which reads them as it measures the
        // pages.
        r.state.options = options;
        analyze_file(r, classic_pdf({{1, catalog},
                                     {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"},
                                     {3, page(2, "/MediaBox [0 0 595.28 841.89]")},
                                     {4, page(2, second)},
                                     {5, page(2, third)}},
                                    1));
        EXPECT_TRUE(r.ok);
        return r;
    };
    const reader_options canonical;
    // The third page is written 841.89 by 595.28 with a turn of 90. It matches the first only
    // because the comparison is made on the turned box.
    EXPECT_FALSE(run("/MediaBox [0 0 595.276 841.89]", "/MediaBox [0 0 841.89 595.28] /Rotate 90", canonical)
                     .state.diff_size);
    // The last page equals the first here, so the difference found at the second must not be
    // undone by a later match.
    const auto differs = run("/MediaBox [0 0 612 792]", "/MediaBox [0 0 595.28 841.89]", canonical);
    EXPECT_TRUE(differs.state.diff_size);
    EXPECT_EQ(differs.state.page_dim.size(), 3u);

    reader_options first_only;
    // Without the check of pages the first page's box stands for all three. The list keeps one
    // entry per page, so code that indexes it by page still works, but the sizes 612 by 792 and
    // 100 by 100 go unnoticed.
    first_only.check_pages = false;
    const auto same = run("/MediaBox [0 0 612 792]", "/MediaBox [0 0 100 100]", first_only);
    EXPECT_FALSE(same.state.diff_size);
    EXPECT_EQ(test::box_texts(same.state.page_dim), std::vector<std::string>(3, "0 0 595.28 841.89"));

    reader_options range;
    // Width and height are tracked apart from each other over all pages. The widths are 595.28,
    // 612 and 100 and the heights 841.89, 1000 and 50, which gives a maximum of 612 by 1000 and a
    // minimum of 100 by 50.
    range.sizes = size_range::minimum_and_maximum;
    const auto ranged = run("/MediaBox [0 0 612 1000]", "/MediaBox [0 0 100 50]", range);
    EXPECT_TRUE(ranged.state.diff_size);
    EXPECT_DOUBLE_EQ(ranged.state.max_width, 612);
    EXPECT_DOUBLE_EQ(ranged.state.max_height, 1000);
    EXPECT_DOUBLE_EQ(ranged.state.min_width, 100);
    EXPECT_DOUBLE_EQ(ranged.state.min_height, 50);

    reader_options maximum;
    maximum.sizes = size_range::maximum;
    // The start value acts as a floor for the maximum: the widest page, 612, stays below 700 and
    // leaves it, while the height of 1000 goes above it.
    maximum.size_max_start = 700;
    const auto maxed = run("/MediaBox [0 0 612 1000]", "/MediaBox [0 0 100 50]", maximum);
    EXPECT_DOUBLE_EQ(maxed.state.max_width, 700);
    EXPECT_DOUBLE_EQ(maxed.state.max_height, 1000);
    EXPECT_DOUBLE_EQ(maxed.state.min_width, maximum.size_min_start);  // not kept

    reader_options unswapped;
    // With the swap off, the turned second page keeps its box as written and so equals the first.
    // With the swap on it would read 841.89 by 595.28 and count as a different size.
    unswapped.rotation_swap = false;
    const auto flat =
        run("/MediaBox [0 0 595.28 841.89] /Rotate 90", "/MediaBox [0 0 595.28 841.89]", unswapped);
    EXPECT_EQ(flat.state.page_dim[1].text(), "0 0 595.28 841.89");
    EXPECT_FALSE(flat.state.diff_size);
}

// A node of many entries is read by name: the last of two entries of one
// name wins (as qpdf, poppler and MuPDF read it), as on a node of a few,
// and its pages inherit from it.
TEST(page_tree, a_node_of_many_entries_gives_each_inherited_key_once) {
    // Both sizes of node have to give the same answers, so the whole check runs once with no extra
    // keys and once with 5000.
    for (const int extra_keys : {0, 5000}) {
        std::string keys;
        for (int i = 0; i < extra_keys; ++i) keys += "/K" + std::to_string(i) + " " + std::to_string(i) + " ";
        read_result r;
        analyze_file(r,
                     classic_pdf({{1, catalog},
                                  {2, "<< /Type /Pages " + keys +
                                          "/Rotate 90 /MediaBox [0 0 612 792] /Rotate 0 /MediaBox [0 0 1 1] "
                                          "/Kids [3 0 R 4 0 R] /Count 2 >>"},
                                  {3, page(2)},
                                  {4, page(2, "/MediaBox [0 0 500 400]")}},
                                 1));
        ASSERT_TRUE(r.ok) << extra_keys;
        // Page 3 inherits the second /MediaBox, not 612 by 792. Page 4 has its own box and shows
        // which /Rotate won: had it been the first, 90, the box would read 400 by 500.
        EXPECT_EQ(test::box_texts(r.state.page_dim), (std::vector<std::string>{"0 0 1 1", "0 0 500 400"}))
            << extra_keys;
        // K4999 is the last extra key, so finding it shows that the entries were read to the end.
        // In the round without extra keys the lookup of the absent name gives an empty text.
        EXPECT_EQ(cached_object(r.state, 2).text_of("K4999"), extra_keys ? "4999" : "");
        EXPECT_FALSE(cached_object(r.state, 2).has("Missing"));
        // Page 3 has no /Rotate of its own, so the value comes from node 2 by way of /Parent, and
        // it is the later of the two entries there.
        EXPECT_EQ(get_page_dimension(r.state, 3, "Rotate", r.port), "0") << extra_keys;
    }
}

// Intermediate nodes are entered once, which is what ends a cycle, while a page counts at each
// listing. In the case of a node among its own kids, node 4 lists 2, 4 and 3: the first two are
// already entered, so page 3 alone remains.
TEST(page_tree, damaged_trees_end_and_keep_every_listed_page) {
    // The pages are the expected references in reading order. They are written with generation 0
    // even where the /Kids entry says 3 1 R.
    const struct {
        const char* name;
        std::map<int, std::string> objects;
        std::vector<std::string> pages;
    } cases[] = {
        {"a kid listed twice is two pages",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>"},
          {3, page(2, "/MediaBox [0 0 1 1]")}},
         // The second listing is a page of its own, named apart from the
         // file's numbers.
         {"3 0 R", std::to_string(first_read_name) + " 0 R"}},
        {"a node among its own kids",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>"},
          {4, "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R 4 0 R 3 0 R] >>"},
          {3, page(4, "/MediaBox [0 0 1 1]")}},
         {"3 0 R"}},
        {"an indirect Kids array",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids 5 0 R /Count 2 >>"},
          {5, "[3 0 R 4 0 R]"},
          {3, page(2, "/MediaBox [0 0 1 1]")},
          {4, page(2, "/MediaBox [0 0 1 1]")}},
         {"3 0 R", "4 0 R"}},
        {"a kid of generation 1 is followed",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [3 1 R] /Count 1 >>"},
          {3, page(2, "/MediaBox [0 0 1 1]")}},
         {"3 0 R"}},
        {"an intermediate node listed twice is read once",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [4 0 R 3 0 R 4 0 R] /Count 3 >>"},
          {4, "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R] /Count 1 >>"},
          {3, page(2, "/MediaBox [0 0 1 1]")},
          {5, page(4, "/MediaBox [0 0 1 1]")}},
         {"5 0 R", "3 0 R"}},
        {"a node without Kids counts as a page",
         {{1, catalog},
          {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
          {3, "<< /Type /Pages /MediaBox [0 0 1 1] >>"}},
         {"3 0 R"}},
    };
    for (const auto& c : cases) {
        read_result r;
        analyze_file(r, classic_pdf(c.objects, 1));
        // EXPECT, not ASSERT, lets the remaining cases run when one of them fails.
        EXPECT_TRUE(r.ok) << c.name;
        EXPECT_EQ(test::texts_of(r.state.pages), c.pages) << c.name;
    }
    // A /Parent chain that loops: the lookup ends with no value.
    read_result loop;
    // The climb from page 3 goes to 2, then 4, then 2 again; no node on the way has a /MediaBox
    // that could stop it earlier.
    analyze_file(loop, classic_pdf({{1, catalog},
                                    {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /Parent 4 0 R >>"},
                                    {4, "<< /Type /Pages /Parent 2 0 R >>"},
                                    {3, page(2)}},
                                   1));
    ASSERT_TRUE(loop.ok);
    EXPECT_EQ(get_page_dimension(loop.state, 3, "MediaBox", loop.port), "");
    // With no box found anywhere the page still gets a size, the default of 612 by 792, so the
    // list of boxes stays in step with the list of pages.
    EXPECT_EQ(test::box_texts(loop.state.page_dim), std::vector<std::string>{"0 0 612 792"});
}

// Every tool places and writes the pages the reader lists, so the reader
// hands each listing out as an object of its own: a page freed by an
// update, no dictionary or missing from the file as a blank page of the
// default box (as qpdf, poppler and MuPDF show each), a second listing as a
// copy under a new number in its node's /Kids, and a catalog's /Pages that
// names a page of a real tree as that tree.
TEST(page_tree, each_listed_page_is_handed_out_as_an_object_of_its_own) {
    read_result unread;
    // Object 9 is absent from the file and object 4 is a bare name, so both listings lack a page
    // dictionary. They must keep their places all the same, or the pages after them would shift.
    analyze_file(unread, classic_pdf({{1, catalog},
                                      {2, "<< /Type /Pages /Kids [3 0 R 9 0 R 4 0 R] /Count 3 >>"},
                                      {3, page(2, "/MediaBox [0 0 1 1]")},
                                      {4, "/Page"}},
                                     1));
    ASSERT_TRUE(unread.ok);
    EXPECT_EQ(test::texts_of(unread.state.pages), (std::vector<std::string>{"3 0 R", "9 0 R", "4 0 R"}));
    EXPECT_EQ(test::box_texts(unread.state.page_dim),
              (std::vector<std::string>{"0 0 1 1", "0 0 612 792", "0 0 612 792"}));
    // The blank page is read back under the number the /Kids array already uses, so that array
    // needs no change. Its /Parent is node 2, which lists it.
    for (const std::int64_t n : {9, 4}) {
        const std::string blank(get_object(unread.state, n, unread.port));
        EXPECT_NE(blank.find("/Type /Page /Parent 2 0 R"), std::string::npos) << blank;
    }
    // The blank pages are put in without a message to the user.
    EXPECT_TRUE(unread.port.messages.empty());

    read_result twice;
    // The null between the two listings is no page, but it has to stay in the array when the
    // second listing is renamed.
    analyze_file(twice, classic_pdf({{1, catalog},
                                     {2, "<< /Type /Pages /Kids [3 0 R null 3 0 R] /Count 2 >>"},
                                     {3, page(2, "/MediaBox [0 0 1 1]")}},
                                    1));
    ASSERT_TRUE(twice.ok);
    const std::string named = std::to_string(first_read_name);
    EXPECT_EQ(test::texts_of(twice.state.pages), (std::vector<std::string>{"3 0 R", named + " 0 R"}));
    const std::string tree(get_object(twice.state, 2, twice.port));
    // Only the second reference to page 3 changes. Tools that walk the tree from its text then
    // meet the same two pages as the reader's list.
    EXPECT_NE(tree.find("[3 0 R null " + named + " 0 R]"), std::string::npos) << tree;
    // The number after the file's last names nothing: a reference of the
    // file's to it reads null, and never the copy the reader made.
    EXPECT_TRUE(get_object(twice.state, 4, twice.port).empty());
    // The copy does not raise the last object number, which stays at the highest one the file
    // uses.
    EXPECT_EQ(twice.state.last_obj, 3);
    // The copy has to carry the page's own entries and the same parent, as it is placed and
    // measured like any other page.
    const std::string copy(get_object(twice.state, first_read_name, twice.port));
    EXPECT_NE(copy.find("/Parent 2 0 R"), std::string::npos) << copy;
    EXPECT_NE(copy.find("/MediaBox [0 0 1 1]"), std::string::npos) << copy;

    read_result inner;
    // The catalog points at page 3 instead of a tree. The /Parent of that page leads to node 2, so
    // page 4 is found too and the stored catalog text is changed to name node 2.
    analyze_file(inner, classic_pdf({{1, "<< /Type /Catalog /Pages 3 0 R >>"},
                                     {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
                                     {3, page(2, "/MediaBox [0 0 1 1]")},
                                     {4, page(2, "/MediaBox [0 0 2 2]")}},
                                    1));
    ASSERT_TRUE(inner.ok);
    EXPECT_EQ(test::texts_of(inner.state.pages), (std::vector<std::string>{"3 0 R", "4 0 R"}));
    EXPECT_NE(inner.state.root_object.find("/Pages 2 0 R"), std::string::npos) << inner.state.root_object;
}

// A damaged page tree whose /MediaBox opens a string that never closes, with
// a comment after it: the box is passed over, the entries after it are still
// read, and the rewritten page's joined line keeps all of its entries.
TEST(page_tree, an_inherited_box_that_opens_a_string_never_closed_puts_nothing_of_it_on_a_joined_line) {
    // The first round gives the page a crop box inside the damaged media box; the second leaves it
    // nothing but the inherited box, which then decides the page's size.
    for (const bool own_crop : {true, false}) {
        read_result r;
        analyze_file(r, classic_pdf({{1, catalog},
                                     {2,
                                      "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 ( % lower left\n"
                                      "0 400 600] /Resources << /ProcSet [/PDF] >> >>"},
                                     {3, page(2, own_crop ? "/CropBox [0 5 100 100]" : "")}},
                                    1));
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.state.page_dim.size(), 1u);
        // The box joined without its stray "(" and comment is four numbers again.
        EXPECT_EQ(r.state.page_dim[0].text(), own_crop ? "0 5 100 100" : "0 0 400 600");
        const page_attribute_lookup inherited = reader_attributes(r.state, r.port);
        // The comment ends at its line break, so the 0 that begins the next line still counts: 0,
        // then 0 400 600.
        EXPECT_EQ(inherited(3, "MediaBox").write(), "[0 0 400 600]");
        EXPECT_EQ(inherited(3, "Resources").write(), "<< /ProcSet [/PDF] >>");
        page_rewrite_input input;
        // The page moves from node 2 to a new parent, 9. What it inherited from node 2 would be
        // lost there, so the rewritten page has to carry it.
        input.parent = 9;
        input.box = r.state.page_dim[0];
        const std::string full = new_object(r.state, 3, input, page_object_form::full, r.port);
        EXPECT_NE(full.find("/Type /Page /Parent 9 0 R"), std::string::npos) << full;
        EXPECT_NE(full.find("/Resources << /ProcSet [/PDF] >>"), std::string::npos) << full;
        // On a single line a "%" would turn all the entries after it into a comment, and an open
        // "(" would take them into a string. Neither character may therefore be left in the
        // output.
        EXPECT_EQ(full.find('%'), std::string::npos) << full;
        EXPECT_EQ(full.find('('), std::string::npos) << full;
        // The short form changes less of the page, yet it too has to write out the inherited box,
        // in its repaired form.
        const std::string parent_only = new_object(r.state, 3, input, page_object_form::parent_only, r.port);
        EXPECT_NE(parent_only.find("/MediaBox [0 0 400 600]"), std::string::npos) << parent_only;
        EXPECT_EQ(parent_only.find('('), std::string::npos) << parent_only;
    }
}

TEST(page_tree, a_doubling_tree_is_read_without_expanding_its_copies) {
    // Node k lists node k + 1 twice, 25 levels deep, and the last node lists
    // one page twice: expanding every reference would give 2^25 pages.
    std::map<int, std::string> objects{{1, catalog}};
    // The nodes of the loop are 2 to 26, the last node is 27 and the page is 28.
    constexpr int levels = 25;
    for (int k = 0; k < levels; ++k) {
        const int node = 2 + k, kid = node + 1;
        // The root has no /Parent; each deeper node names the one before it, so climbing from the
        // page passes through all the levels.
        const std::string parent = k == 0 ? "" : "/Parent " + std::to_string(node - 1) + " 0 R ";
        objects[node] = "<< /Type /Pages " + parent + "/Kids [" + std::to_string(kid) + " 0 R " +
                        std::to_string(kid) + " 0 R] /Count 2 >>";
    }
    const int last = 2 + levels, leaf = last + 1;
    objects[last] = "<< /Type /Pages /Parent " + std::to_string(last - 1) + " 0 R /Kids [" +
                    std::to_string(leaf) + " 0 R " + std::to_string(leaf) + " 0 R] /Count 2 >>";
    objects[leaf] = page(last, "/MediaBox [0 0 595 842]");
    read_result r;
    analyze_file(r, classic_pdf(objects, 1));
    ASSERT_TRUE(r.ok);
    // Skipping the repeated nodes is no error and gives no message.
    EXPECT_TRUE(r.port.messages.empty());
    // The second listing of the page is a copy of it under a name apart
    // from the file's numbers.
    const std::string leaf_ref = std::to_string(leaf) + " 0 R",
                      copy_ref = std::to_string(first_read_name) + " 0 R";
    // Each node is entered at its first listing only, so the 25 doublings add nothing. The last
    // node is read once, and its two listings of page 28 give the two pages.
    EXPECT_EQ(test::texts_of(r.state.pages), (std::vector<std::string>{leaf_ref, copy_ref}));
    EXPECT_EQ(test::box_texts(r.state.page_dim), (std::vector<std::string>(2, "0 0 595 842")));
}

// A refusal has to reach the caller in two ways: the result is not ok, and the user gets the
// message.
TEST(page_tree, files_without_catalog_tree_or_pages_are_refused) {
    // The files made by classic_pdf fail at successive steps: the first lacks object 1, the second
    // has a catalog that names no tree, and the third has a tree with an empty /Kids.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"no %PDF", " %PDF-1.4\n"},
        {"lower case header", "%pdf-1.4\n"},
        {"empty", ""},
        {"no catalog", classic_pdf({{2, "<< /Type /Pages /Kids [] /Count 0 >>"}}, 1)},
        {"no page tree", classic_pdf({{1, "<< /Type /Catalog >>"}}, 1)},
        {"no pages", classic_pdf({{1, catalog}, {2, "<< /Type /Pages /Kids [] /Count 0 >>"}}, 1)},
    };
    for (const auto& c : cases) {
        read_result r;
        analyze_file(r, c.file);
        EXPECT_FALSE(r.ok) << c.name;
        // Taking back() of an empty list is undefined, so this check has to stop the test first.
        ASSERT_FALSE(r.port.messages.empty()) << c.name;
        // Only the last message is compared, which leaves room for others before it.
        EXPECT_EQ(r.port.messages.back(), "Not a valid PDF.") << c.name;
    }
}

// The function takes the text of a node, not its number, so nodes that are not in the file can be
// tried against the file's objects.
TEST(page_tree, get_kids_tells_whether_the_first_kid_is_a_page) {
    read_result r;
    analyze_file(r, classic_pdf({{1, catalog},
                                 {2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>"},
                                 {4, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 >>"},
                                 {3, page(4, "/MediaBox [0 0 1 1]")}},
                                1));
    ASSERT_TRUE(r.ok);
    const struct {
        const char* node;
        bool first_is_page;
        std::vector<std::int64_t> kids;
    } cases[] = {
        {"<< /Kids [3 0 R 4 0 R] >>", true, {3, 4}},
        {"<< /Kids [4 0 R 3 0 R] >>", false, {4, 3}},
        {"<< /Type /Pages >>", false, {}},
    };
    for (const auto& c : cases) {
        // The kids come back one level deep and in the order written: [4 0 R 3 0 R] gives 4 and 3,
        // though 4 is itself a node whose kid is 3. A node without /Kids gives an empty list and
        // false.
        const node_kids found = get_kids(r.state, c.node, r.port);
        EXPECT_EQ(found.first_is_page, c.first_is_page) << c.node;
        std::vector<std::int64_t> numbers;
        for (const reference& k : found.kids) {
            numbers.push_back(k.number);
            EXPECT_EQ(k.generation, 0) << c.node;
        }
        EXPECT_EQ(numbers, c.kids) << c.node;
    }
}

// Page 3 has the dictionary itself, page 4 a reference to it, and page 5 neither. For page 5 the
// search passes node 10, which has none, and reaches the root's reference to object 9.
TEST(page_content, resources_are_found_on_the_page_or_the_nearest_ancestor) {
    read_result r;
    analyze_file(r,
                 classic_pdf({{1, catalog},
                              {2, "<< /Type /Pages /Kids [10 0 R] /Count 3 /Resources 9 0 R >>"},
                              {10, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"},
                              {3, page(10, "/MediaBox [0 0 1 1] /Resources << /Font\r\n<< /F1 7 0 R >>  >>")},
                              {4, page(10, "/MediaBox [0 0 1 1] /Resources 8 0 R")},
                              {5, page(10, "/MediaBox [0 0 1 1]")},
                              {7, "<< /Type /Font >>"},
                              {8, "<< /XObject << /I1 11 0 R >> >>"},
                              {9, "<< /ProcSet [/PDF] >>"}},
                             1));
    ASSERT_TRUE(r.ok);
    // get_resource works from a page's text, so the object is fetched first; the reader's state is
    // still needed to follow references and parents.
    auto resources = [&](int n) { return get_resource(r.state, get_object(r.state, n, r.port), r.port); };
    // The result is one line that starts with the key itself: the line break after /Font and the
    // doubled space in the page's text are gone.
    EXPECT_EQ(resources(3), "/Resources<< /Font << /F1 7 0 R >> >>");
    EXPECT_EQ(resources(4), "/Resources<< /XObject << /I1 11 0 R >> >>");
    EXPECT_EQ(resources(5), "/Resources<< /ProcSet [/PDF] >>");
    // With neither /Resources nor /Parent there is nowhere left to look, and the result is empty.
    EXPECT_EQ(get_resource(r.state, "<< /Type /Page >>", r.port), "");
    // A reference to a number the file lacks reads null: no resources.
    EXPECT_EQ(get_resource(r.state, "<< /Type /Page /Resources 99 0 R >>", r.port), "");
}

TEST(page_content, contents_open_array_objects_in_drawing_order) {
    // The length of 3 counts the bytes of "q Q"; the line break before endstream is not part of
    // the data.
    const std::string s = "<< /Length 3 >>\nstream\nq Q\nendstream";
    read_result r;
    analyze_file(r,
                 classic_pdf({{1, catalog},
                              {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                              {3, page(2, "/MediaBox [0 0 1 1] /Contents [4 0 R 20 0 R 5 0 R]")},
                              {4, s},
                              {5, s},
                              {6, s},
                              {7, "<< /Length 30 0 R >>\nstream\nq Q\nendstream"},
                              {20, "[6 0 R 7 0 R]"},
                              {21, "[21 0 R 6 0 R]"},
                              {30, "3"},
                              // A /Contents text annotation earlier in the page does not count.
                              {40, "<< /Annots [<< /Subtype /Text /Contents (note) >>] /Contents 4 0 R >>"}},
                             1));
    ASSERT_TRUE(r.ok);
    auto contents = [&](const std::string& page_text) { return get_contents(r.state, page_text, r.port); };
    using numbers = std::vector<std::int64_t>;
    // Object 20 is an array, so its streams 6 and 7 are put in where it stood, between 4 and 5.
    // Streams draw one after the other, so any other order could change the page.
    EXPECT_EQ(contents(std::string(get_object(r.state, 3, r.port))), (numbers{4, 6, 7, 5}));
    EXPECT_EQ(contents("<< /Contents 4 0 R >>"), numbers{4});
    // A stream listed twice is drawn twice, so repeated numbers are kept.
    EXPECT_EQ(contents("<< /Contents [4 0 R 4 0 R] >>"), (numbers{4, 4}));
    EXPECT_EQ(contents("<< /Contents 21 0 R >>"), numbers{6});  // an array that lists itself
    // A missing /Contents and a reference to an object the file lacks both mean a page with
    // nothing drawn, not a failure.
    EXPECT_EQ(contents("<< /Type /Page >>"), numbers{});
    EXPECT_EQ(contents("<< /Contents 99 0 R >>"), numbers{});
    EXPECT_EQ(contents(std::string(get_object(r.state, 40, r.port))), numbers{4});
    // analyze stored the page's lists.
    EXPECT_EQ(test::content_lists_of(r.state.cxstream), std::vector<numbers>{(numbers{4, 6, 7, 5})});
    // all() joins the lists of the pages into one; with a single page both views hold the same
    // numbers.
    EXPECT_EQ(r.state.cxstream.all(), (std::vector<std::int64_t>{4, 6, 7, 5}));
}

// The file plants references that must not be followed: in the stream data of 4, in the string of
// font 6 and in the comments of 9. Font 6 and object 9 also refer to each other, so the walk has
// to remember what it has met.
TEST(page_objects, closure_follows_references_but_not_the_page_tree) {
    read_result r;
    analyze_file(
        r, classic_pdf(
               {{1, catalog},
                {2, "<< /Type /Pages /Kids [3 0 R 8 0 R] /Count 2 >>"},
                {3, "<< /Type /Page /Parent 2 0 R /Resources 5 0 R /Contents 4 0 R /MediaBox [0 0 1 1] >>"},
                {4, "<< /Length 7 0 R >>\nstream\n12 0 R 13 0 R\nendstream"},
                {5, "<< /Font << /F1 6 0 R >> >>"},
                {6, "<< /Type /Font /Next 9 0 R /Name (10 0 R) >>"},
                {7, "13"},
                {8, "<< /Type /Page /Parent 2 0 R /Resources 5 0 R /Contents 11 1 R /MediaBox [0 0 1 1] >>"},
                // What a comment holds is no reference, however it
                // stands against the token before it.
                {9, "<< /Back 6 0 R %13 0 R\n/Kind /X% 12 0 R\r/Name (a)%13 0 R\n>>"},
                {11, "<< /Length 0 >>\nstream\n\nendstream"}},
               1));
    ASSERT_TRUE(r.ok);
    // The closure starts from an empty record, so its first result depends on page 3 alone.
    r.state.got_objects.clear();
    get_page_objects(r.state, 3, r.port);
    // Objects come level by level: page 3 names 5 and 4, those name 6 and 7, and 6 names 9. Node 2
    // is also named by the page but left out, or the closure would reach the other pages through
    // /Kids.
    EXPECT_EQ(r.state.page_objects, (std::vector<std::int64_t>{3, 5, 4, 6, 7, 9}));
    // The node passed over is still recorded as met, although it is not among the page's objects.
    EXPECT_NE(std::find(r.state.got_objects.begin(), r.state.got_objects.end(), 2),
              r.state.got_objects.end());
    // The next page of the same output shares font 6: it is not listed again.
    get_page_objects(r.state, 8, r.port);
    // Object 5 is left out as well, because page 3 already brought it. The reference 11 1 R is
    // followed despite its generation.
    EXPECT_EQ(r.state.page_objects, (std::vector<std::int64_t>{8, 11}));
    // Per call, the shared objects are listed again.
    r.state.options.closure_stateful = false;
    get_page_objects(r.state, 8, r.port);
    EXPECT_EQ(r.state.page_objects, (std::vector<std::int64_t>{8, 5, 11, 6, 9}));
    // A writer that empties got_objects starts afresh.
    r.state.options.closure_stateful = true;
    r.state.got_objects.clear();
    get_page_objects(r.state, 99, r.port);
    // The number asked for is listed even when the file has no such object.
    EXPECT_EQ(r.state.page_objects, std::vector<std::int64_t>{99});
}

// Only an object's own /Type makes it a page-tree node that the closure
// passes over: a "/Type /Pages" in a dictionary nested in an array, or in a
// string, leaves the object among those the page needs.
TEST(page_objects, only_an_objects_own_type_marks_a_page_tree_node) {
    // Object 4 has the type in a nested dictionary, 5 in a string, and 6 has it nested ahead of
    // its own /Type /Action. Object 7 alone is a real node.
    read_result r;
    analyze_file(r, classic_pdf({{1, catalog},
                                 {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                 {3,
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] /A 4 0 R /B 5 0 R "
                                  "/C 6 0 R /D 7 0 R >>"},
                                 {4, "[<< /Type /Pages >> 1]"},
                                 {5, "[(<< /Type /Pages) 2]"},
                                 {6, "<< /Kind << /Type /Pages >> /Type /Action >>"},
                                 {7, "<< /Type /Pages /Kids [] /Count 0 >>"}},
                                1));
    ASSERT_TRUE(r.ok);
    r.state.got_objects.clear();
    get_page_objects(r.state, 3, r.port);
    // Objects 4 to 6 stay with the page, while 7 is passed over together with node 2.
    EXPECT_EQ(r.state.page_objects, (std::vector<std::int64_t>{3, 4, 5, 6}));
}

TEST(analyze, captions_progress_and_reserved_numbers) {
    std::map<int, std::string> objects{{1, catalog}};
    std::string kids;
    // Pages take the odd numbers 3 to 241 and their streams the even ones 4 to 242, which leaves 2
    // for the root.
    for (int i = 0; i < 120; ++i) {
        objects[3 + 2 * i] = page(2, "/Contents " + std::to_string(4 + 2 * i) + " 0 R");
        objects[4 + 2 * i] = "<< /Length 0 >>\nstream\n\nendstream";
        kids += std::to_string(3 + 2 * i) + " 0 R ";
    }
    // The root is written after the loop because its /Kids needs the finished list.
    objects[2] =
        "<< /Type /Pages /Kids [" + kids + "] /Count 120 /MediaBox [0 0 10 20] /Resources << /A 1 >> >>";
    read_result r;
    analyze_file(r, classic_pdf(objects, 1));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.port.captions,
              (std::vector<std::string>{"Analyzing PDF", "Reading Page details", "Reading Page sizes",
                                        "Reading Page Resource details"}));
    // The maximum is the index of the last of the 120 pages, not their count.
    EXPECT_EQ(r.port.progress_maximum, 119);
    // Progress is reported at every 50th page rather than at each one. The same run of values
    // appears twice, as the pages are gone through in two passes.
    EXPECT_EQ(r.port.progress_values, (std::vector<int>{0, 0, 50, 100, 0, 0, 50, 100}));
    EXPECT_EQ(r.state.last_obj, 242);
    // Index 1 is the second page, object 5, whose stream is object 6.
    EXPECT_EQ(test::content_lists_of(r.state.cxstream)[1], std::vector<std::int64_t>{6});

    read_result quiet;
    // This one option silences the progress values as well as the captions.
    quiet.state.options.captions = false;
    analyze_file(quiet, classic_pdf(objects, 1));
    ASSERT_TRUE(quiet.ok);
    EXPECT_TRUE(quiet.port.captions.empty() && quiet.port.progress_values.empty());

    read_result walk;
    // At this depth the reader stops after listing the pages, so code that needs their content
    // lists cannot use it.
    walk.state.options.depth = analysis_depth::page_walk;
    analyze_file(walk, classic_pdf(objects, 1));
    ASSERT_TRUE(walk.ok);
    EXPECT_EQ(walk.state.pages.size(), 120u);
    EXPECT_TRUE(walk.state.cxstream.empty());
}

TEST(analyze, blank_keeps_or_forgets_the_document_as_the_options_say) {
    const std::string file = classic_pdf(
        {{1, catalog}, {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"}, {3, page(2, "/MediaBox [0 0 1 1]")}},
        1);
    read_result r;
    analyze_file(r, file);
    ASSERT_TRUE(r.ok);
    // Under the default options the catalog and the content lists outlive the call.
    blank(r.state);
    EXPECT_FALSE(r.state.root_object.empty());
    EXPECT_EQ(r.state.cxstream.size(), 1u);
    // The same state is blanked again, now with the option that also forgets the document:
    // catalog, content lists, boxes and last object number.
    r.state.options.blank_resets_document = true;
    blank(r.state);
    EXPECT_TRUE(r.state.root_object.empty() && r.state.cxstream.empty() && r.state.page_dim.empty());
    EXPECT_EQ(r.state.last_obj, 0);
}

// What the reader learns of an object's names on its first lookup, in every
// form of file: whether a view's name stands in its value (strings counted,
// stream data not), and whether a key stands twice, though a string that
// says " stream" comes before it.
// Objects longer than the window their "endobj" is first looked for in
// (long arrays, as a form's /Fields is): a few are searched on to their own
// end, the rest found in the list of the file's; each reads whole either way.
TEST(object_lookup, objects_longer_than_the_search_window_read_whole) {
    // The catalog holds the arrays by way of object 3, so they are reachable from the root like
    // any other part of the document.
    std::map<int, std::string> objects{{1, "<< /Type /Catalog /Pages 2 0 R /Held 3 0 R >>"},
                                       {2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>"},
                                       {4, page(2, "/MediaBox [0 0 10 10]")}};
    std::string held = "[";
    for (int k = 0; k < 12; ++k) {
        const int number = 10 + k;
        std::string items = "[";
        // Some 70 KB of references to the page.
        for (int i = 0; i < 12000; ++i) items += "4 0 R ";
        // A different name closes each array, so a value cut short, or one taken from a
        // neighbouring object, is noticed.
        items += "/Last" + std::to_string(k) + "]";
        objects[number] = items;
        held += std::to_string(number) + " 0 R ";
    }
    objects[3] = held + "]";
    read_result r;
    analyze_file(r, classic_pdf(objects, 1));
    ASSERT_TRUE(r.ok);
    for (int k = 0; k < 12; ++k) {
        const pdf_object value = parsed_object(r.state, 10 + k);
        ASSERT_TRUE(value.is_array()) << k;
        // The 12000 references and the closing name make 12001 items.
        ASSERT_EQ(value.items().size(), 12001u) << k;
        EXPECT_TRUE(value.items().back().is_name("Last" + std::to_string(k))) << k;
    }
}

TEST(object_lookup, the_first_lookup_learns_what_an_objects_names_hold) {
    // The data names a view, but only as stream content, which must not count as part of the
    // object's value.
    const std::string data = "q /XYZ gs Q";
    const std::string classic = classic_pdf(
        {{1, "<< /Type /Catalog /Pages 2 0 R /Held [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R] >>"},
         {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
         {3, page(2, "/MediaBox [0 0 10 10]")},
         {10, "<< /Title (up stream) /Dest [3 0 R /XYZ 0 0 null] >>"},
         {11, "<< /Type /Annot /Subtype /Widget /T (XYZ) /Rect [0 0 1 1] >>"},
         {12, "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream"},
         {13, "<< /D (/FitH) >>"},
         {14, "<< /A << /S /GoTo /D [3 0 R /FitBV 2] >> >>"},
         {15, "<< /Subject (a main stream) /V 1 /V 2 >>"}},
        1);
    // The same document is read with its objects in plain form and packed in object streams, and
    // both forms have to teach the reader the same facts.
    for (const test::pdf_form form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        read_result r;
        analyze_file(r, test::to_form(classic, form));
        ASSERT_TRUE(r.ok);
        SCOPED_TRACE(form == test::pdf_form::classic ? "classic" : "object streams");
        // qpdf numbers the objects anew: they are found through /Held.
        const auto root = catalog_reference(r.state);
        ASSERT_TRUE(root);
        const std::string catalog_text(get_object(r.state, root->number, r.port));
        const object_text_parts parts = parse_object_text(catalog_text);
        const pdf_object* held = parts.value.get("Held");
        // The order in /Held is the one fixed handle on the objects, so n[0] to n[5] stand for 10
        // to 15 of the classic file.
        ASSERT_TRUE(held && held->items().size() == 6u);
        std::vector<std::int64_t> n;
        for (const pdf_object& item : held->items()) n.push_back(item.ref_number());
        // A view's name counts as a destination entry (n[0]), inside a string (n[3]) and nested in
        // an action (n[4]). The string (XYZ) of n[1] lacks the slash, so it is no name, and n[2]
        // has it in stream data alone.
        EXPECT_TRUE(may_name_a_view(r.state, n[0]));
        EXPECT_FALSE(may_name_a_view(r.state, n[1]));
        EXPECT_FALSE(may_name_a_view(r.state, n[2]));
        EXPECT_TRUE(may_name_a_view(r.state, n[3]));
        EXPECT_TRUE(may_name_a_view(r.state, n[4]));
        EXPECT_FALSE(may_name_a_view(r.state, 99));
        // Whether each is a stream was learnt with its end: the word in a
        // string makes none.
        EXPECT_TRUE(is_stream_object(r.state, n[2]));
        // The strings of n[0] and n[5] contain " stream", which a plain search of the text would
        // take for the start of data.
        for (const std::size_t k : {0u, 1u, 3u, 4u, 5u}) EXPECT_FALSE(is_stream_object(r.state, n[k])) << k;
        EXPECT_FALSE(is_stream_object(r.state, 99));
        const std::string once(get_object(r.state, n[5], r.port));
        // Of the two /V entries the text handed out keeps the later one, the same rule as for a
        // page node that repeats a key.
        EXPECT_EQ(once.find("/V 1"), std::string::npos) << once;
        EXPECT_NE(once.find("/V 2"), std::string::npos) << once;
    }
}

}  // namespace
}  // namespace orvane::pdf
