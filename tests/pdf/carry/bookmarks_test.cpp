#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/carry/copy_carry.h"
#include "pdf/carry_test_support.h"
#include "pdf/reader/outline_tree.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

using test::carry_fixture;
using test::ref;
using strings = std::vector<std::string>;
using numbers = std::vector<std::int64_t>;

// Four pages; an outline with top-level items T1 (children C1, C2) and T2
// (child D1), each reaching its page another way.
struct outline_fixture : carry_fixture {
    int outlines = 0, t1 = 0, t2 = 0, c1 = 0, c2 = 0, d1 = 0, action = 0, named = 0, names_root = 0;
    outline_fixture() : carry_fixture(4) {
        outlines = builder.reserve();
        t1 = builder.reserve();
        t2 = builder.reserve();
        c1 = builder.reserve();
        c2 = builder.reserve();
        d1 = builder.reserve();
        action = builder.add_object("<< /S /GoTo /D [" + ref(page(1)) + " /Fit] >>");
        named = builder.add_object("<< /D [" + ref(page(2)) + " /FitH 700] >>");
        names_root = builder.add_object("<< /Names [(chap1) " + ref(named) + "] >>");
        builder.set_catalog_extra("/Outlines " + ref(outlines) + " /Names << /Dests " + ref(names_root) +
                                  " >>");
        builder.set_object(outlines,
                           "<< /Type /Outlines /First " + ref(t1) + " /Last " + ref(t2) + " /Count 5 >>");
        builder.set_object(t1, "<< /Title (T1) /Parent " + ref(outlines) + " /Dest [" + ref(page(0)) +
                                   " /XYZ 0 792 0] /Next " + ref(t2) + " /First " + ref(c1) + " /Last " +
                                   ref(c2) + " /Count 2 >>");
        builder.set_object(t2, "<< /Title (T2) /Parent " + ref(outlines) + " /A " + ref(action) + " /Prev " +
                                   ref(t1) + " /First " + ref(d1) + " /Last " + ref(d1) + " /Count 1 >>");
        builder.set_object(c1, "<< /Title (C1) /Parent " + ref(t1) + " /A << /S /GoTo /D [" + ref(page(3)) +
                                   " /Fit] >> /Next " + ref(c2) + " >>");
        builder.set_object(c2,
                           "<< /Title (C2) /Parent " + ref(t1) + " /Dest (chap1) /Prev " + ref(c1) + " >>");
        builder.set_object(d1, "<< /Title (D1) /Parent " + ref(t2) + " /Dest [null /XYZ 0 0 0] >>");
    }
    void collect() {
        carry->destinations().get_dests(true);
        carry->outline().import_bm();
    }
};

TEST(outline_walk, breadth_first_with_every_kind_of_carrier) {
    outline_fixture f;
    ASSERT_TRUE(f.load());
    f.collect();
    EXPECT_EQ(f.carry->outline().bmo, (numbers{f.t1, f.t2, f.c1, f.c2, f.d1}));
    // T1 carries its own /Dest, T2 through its action object, C1 in its inline
    // action, C2 through the named destination's object; D1 has none.
    EXPECT_EQ(f.carry->outline().bmd, (numbers{f.t1, f.action, f.c1, f.named}));
    EXPECT_EQ(f.carry->outline().bmp, (numbers{f.page(0), f.page(1), f.page(3), f.page(2)}));
    EXPECT_TRUE(f.read.port.messages.empty());
}

TEST(outline_walk, carriers_change_only_the_page_reference) {
    outline_fixture f;
    ASSERT_TRUE(f.load());
    f.collect();
    f.carry->set_mapping(page_mapping::one_to_one(
        f.read.state.pages, std::vector<reference>{{45, 0}, {46, 0}, {47, 0}, {48, 0}}));
    const auto replaced = [&](int n, int page, const std::string& by) {
        std::string t = f.text(n);
        t.replace(t.find(ref(page)), ref(page).size(), by);
        return t;
    };
    EXPECT_EQ(f.copied(f.t1), replaced(f.t1, f.page(0), "45 0 R"));
    EXPECT_NE(f.copied(f.t1).find("/Parent " + ref(f.outlines) + " /Dest [45 0 R /XYZ 0 792 0]"),
              std::string::npos);
    EXPECT_EQ(f.copied(f.action), replaced(f.action, f.page(1), "46 0 R"));
    EXPECT_EQ(f.copied(f.t2), f.text(f.t2));  // its carrier is the action object
    EXPECT_EQ(f.copied(f.c1), replaced(f.c1, f.page(3), "48 0 R"));
    EXPECT_EQ(f.copied(f.named), replaced(f.named, f.page(2), "47 0 R"));
    EXPECT_EQ(f.copied(f.c2), f.text(f.c2));
    // A destination of a null page names no page: the item stays, opening
    // nothing, with no destination written.
    std::string d1 = f.text(f.d1);
    d1.erase(d1.find("/Dest [null /XYZ 0 0 0]"), std::string("/Dest [null /XYZ 0 0 0]").size());
    EXPECT_EQ(f.copied(f.d1), d1);
    EXPECT_EQ(f.copied(f.names_root), f.text(f.names_root));  // the name tree is copied unchanged
}

TEST(outline_walk, same_results_from_object_streams) {
    outline_fixture f;
    ASSERT_TRUE(f.load(test::to_form(f.builder.build(), test::pdf_form::object_streams)));
    f.collect();
    EXPECT_EQ(f.carry->outline().bmo.size(), 5u);
    EXPECT_EQ(f.carry->outline().bmd.size(), 4u);
    EXPECT_TRUE(f.read.port.messages.empty());
}

// The mapping as the join tool builds it: each sheet places the pages it
// shows, in its order, with the matrix each is drawn by (here none).
page_mapping placed_on_sheets(const std::vector<numbers>& shown, const std::vector<std::int64_t>& sheets) {
    page_mapping m;
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (const std::int64_t page : shown[i]) m.place(page, sheets[i], placement{});
    return m;
}

TEST(outline_walk, join_sheets_take_the_sheet_that_shows_the_page) {
    outline_fixture f;
    ASSERT_TRUE(f.load());
    f.collect();
    // Sheet 90 shows pages 0 and 1, sheet 91 shows page 3 and page 0 again;
    // page 2 is on none. Page 0 opens the first sheet that shows it.
    f.carry->set_mapping(placed_on_sheets({{f.page(0), f.page(1)}, {f.page(3), f.page(0)}}, {90, 91}));
    EXPECT_NE(f.copied(f.t1).find("/Dest [90 0 R /XYZ 0 792 0]"), std::string::npos) << f.copied(f.t1);
    EXPECT_NE(f.copied(f.action).find("/D [90 0 R /Fit]"), std::string::npos) << f.copied(f.action);
    EXPECT_NE(f.copied(f.c1).find("/D [91 0 R /Fit]"), std::string::npos) << f.copied(f.c1);
    EXPECT_EQ(f.copied(f.named), f.text(f.named));
}

TEST(page_mapping, one_to_one_and_placed_sheets) {
    const auto one = page_mapping::one_to_one({{3, 0}, {5, 0}}, std::vector<reference>{{45, 0}, {46, 0}});
    EXPECT_EQ(one.find(5).value_or(0), 46);
    EXPECT_EQ(one.find(3).value_or(0), 45);
    EXPECT_FALSE(one.find(4));
    const auto join = placed_on_sheets({{3, 5}, {7, 9}, {12, 22, 3}}, {45, 46, 47});
    EXPECT_EQ(join.find(9).value_or(0), 46);
    EXPECT_EQ(join.find(3).value_or(0), 45);  // shown on 45 and 47: the first
    EXPECT_EQ(join.find(22).value_or(0), 47);
    EXPECT_FALSE(join.find(2));
    EXPECT_FALSE(join.find(11));
    // More pages than new pages: the pages past the end map nowhere.
    EXPECT_FALSE(page_mapping::one_to_one({{3, 0}, {5, 0}}, std::vector<reference>{{45, 0}}).find(5));
}

// A long file's showings are held by how they look, a few kept once each:
// a page shown on more sheets than those looked through for a repeat, each
// showing its own band, still opens the sheet that shows the spot, and a
// page placed after a first question is found all the same.
TEST(page_mapping, many_showings_keep_each_ones_place) {
    page_mapping m;
    for (int i = 0; i < 100; ++i)
        m.place(3, 100 + i, placement{}, geometry::rect(0, 10.0 * i, 612, 10.0 * i + 10));
    EXPECT_EQ(m.find(3).value_or(0), 100);
    pdf_object dest = pdf_object::parse("[3 0 R /XYZ 20 805 0]");
    ASSERT_TRUE(m.point(dest));
    EXPECT_EQ(dest.items().front().ref_number(), 180);
    // The same bands again: each showing keeps the band it was placed with.
    for (int i = 0; i < 100; ++i)
        m.place(4, 300 + i, placement{}, geometry::rect(0, 10.0 * i, 612, 10.0 * i + 10));
    pdf_object low = pdf_object::parse("[4 0 R /XYZ 20 15 0]");
    ASSERT_TRUE(m.point(low));
    EXPECT_EQ(low.items().front().ref_number(), 301);
    EXPECT_EQ(m.find(4).value_or(0), 300);
    EXPECT_EQ(m.find(3).value_or(0), 100);
    EXPECT_FALSE(m.find(5));
}

// Items in one chain, each with its own body after the title.
struct chain_fixture : carry_fixture {
    int outlines = 0;
    std::vector<int> items;
    chain_fixture(int count) : carry_fixture(3) {
        outlines = builder.reserve();
        for (int i = 0; i < count; ++i) items.push_back(builder.reserve());
        builder.set_catalog_extra("/Outlines " + ref(outlines));
        builder.set_object(outlines, "<< /Type /Outlines /First " + ref(items[0]) + " >>");
    }
};

TEST(outline_walk, title_text_does_not_hide_the_real_keys) {
    chain_fixture f(2);
    f.builder.set_object(f.items[0],
                         "<< /Title (see /Dest [9 0 R /Fit] /A 3 0 R /Next 99 0 R stream) /Dest [" +
                             ref(f.page(1)) + " /Fit] /Next " + ref(f.items[1]) + " >>");
    f.builder.set_object(f.items[1], "<< /Title (/First 1 0 R) /Dest [" + ref(f.page(2)) + " /Fit] >>");
    ASSERT_TRUE(f.load());
    f.carry->outline().import_bm();
    EXPECT_EQ(f.carry->outline().bmo, (numbers{f.items[0], f.items[1]}));
    EXPECT_EQ(f.carry->outline().bmp, (numbers{f.page(1), f.page(2)}));
    f.carry->set_mapping(
        page_mapping::one_to_one(f.read.state.pages, std::vector<reference>{{45, 0}, {46, 0}, {47, 0}}));
    const std::string out = f.copied(f.items[0]);
    EXPECT_NE(out.find("(see /Dest [9 0 R /Fit] /A 3 0 R /Next 99 0 R stream)"), std::string::npos);
    EXPECT_NE(out.find("/Dest [46 0 R /Fit]"), std::string::npos);
    EXPECT_TRUE(f.read.port.messages.empty());
}

// A pointer that leads out of the outline ends its chain where it leaves:
// into the page tree's root, a page, a name tree's node, a number tree's
// node or a field. An item without a title that holds nothing of another
// tree's node is still an item, as every reader shows it.
TEST(outline_walk, a_chain_ends_at_what_is_no_outline_item) {
    struct astray_case {
        std::string name;
        std::string (*node)(chain_fixture& f);  // the object the first item's /First and /Next name
    };
    const std::vector<astray_case> cases = {
        {"the page tree's root", [](chain_fixture& f) { return ref(f.builder.pages_root_number()); }},
        {"a page", [](chain_fixture& f) { return ref(f.page(1)); }},
        {"a name tree's leaf",
         [](chain_fixture& f) {
             return ref(f.builder.add_object("<< /Names [(a) [" + ref(f.page(0)) + " /Fit]] >>"));
         }},
        {"a name tree's root", [](chain_fixture& f) { return ref(f.builder.add_object("<< /Kids [] >>")); }},
        {"a number tree's node",
         [](chain_fixture& f) { return ref(f.builder.add_object("<< /Nums [0 << /S /D >>] >>")); }},
        {"a field", [](chain_fixture& f) { return ref(f.builder.add_object("<< /FT /Tx /T (a) >>")); }},
    };
    for (const astray_case& c : cases) {
        SCOPED_TRACE(c.name);
        chain_fixture f(1);
        const std::string node = c.node(f);
        f.builder.set_object(f.items[0], "<< /Title (A) /First " + node + " /Last " + node +
                                             " /Count 1 /Next " + node + " >>");
        ASSERT_TRUE(f.load());
        const outline_tree tree = read_outline_tree(f.read.state);
        ASSERT_EQ(tree.items.size(), 1u);
        EXPECT_EQ(tree.items[0].object.number, f.items[0]);
        EXPECT_TRUE(tree.items[0].kids.empty());
        EXPECT_EQ(tree.shown, 1);
    }
    chain_fixture f(3);
    f.builder.set_object(f.items[0], "<< /Title (A) /Next " + ref(f.items[1]) + " >>");
    f.builder.set_object(f.items[1],
                         "<< /Dest [" + ref(f.page(0)) + " /Fit] /Next " + ref(f.items[2]) + " >>");
    f.builder.set_object(f.items[2], "<< /Title (C) >>");
    ASSERT_TRUE(f.load());
    EXPECT_EQ(read_outline_tree(f.read.state).items.size(), 3u);
}

// The page reference is found by its text: one named in a comment before
// the real one stays in the comment's place, which the copy drops.
TEST(outline_walk, a_page_named_in_a_comment_is_not_the_destination) {
    carry_fixture f(2);
    const int outlines = f.builder.reserve(), item = f.builder.reserve();
    f.builder.set_catalog_extra("/Outlines " + ref(outlines));
    f.builder.set_object(outlines,
                         "<< /Type /Outlines /First " + ref(item) + " /Last " + ref(item) + " /Count 1 >>");
    f.builder.set_object(item, "<< /Title (50% done) /Parent " + ref(outlines) + " /Dest [ % once " +
                                   ref(f.page(1)) + "\n" + ref(f.page(1)) + " /Fit] >>");
    ASSERT_TRUE(f.load());
    f.carry->destinations().get_dests(true);
    f.carry->outline().import_bm();
    f.carry->set_mapping(
        page_mapping::one_to_one(f.read.state.pages, std::vector<reference>{{45, 0}, {46, 0}}));
    const std::string out = f.copied(item);
    EXPECT_NE(out.find("/Title (50% done)"), std::string::npos) << out;
    EXPECT_NE(out.find("/Dest [ \n46 0 R /Fit]"), std::string::npos) << out;
}

// The page is the destination's first item however its reference is
// spelt: a reference with more blanks, a line end, a leading zero or no
// blank before the view name once kept its old page, which the output
// does not hold.
TEST(outline_walk, every_spelling_of_the_page_reference_follows_its_page) {
    struct spelling {
        std::string (*dest)(int page);
        const char* want;  // for the new page 46 0 R
    };
    const std::vector<spelling> spellings = {
        {[](int p) { return "[" + std::to_string(p) + "  0 R /Fit]"; }, "/Dest [46 0 R /Fit]"},
        {[](int p) { return "[" + std::to_string(p) + " 0\rR /Fit]"; }, "/Dest [46 0 R /Fit]"},
        {[](int p) { return "[0" + std::to_string(p) + " 0 R /Fit]"; }, "/Dest [46 0 R /Fit]"},
        {[](int p) { return "[\r\n" + ref(p) + "/Fit]"; }, "/Dest [\r\n46 0 R/Fit]"},
        {[](int p) { return "[" + ref(p) + " /XYZ 0 792 0]"; }, "/Dest [46 0 R /XYZ 0 792 0]"},
    };
    for (const spelling& s : spellings) {
        carry_fixture f(2);
        const std::string dest = s.dest(f.page(1));
        SCOPED_TRACE(dest);
        const int outlines = f.builder.reserve(), item = f.builder.reserve();
        f.builder.set_catalog_extra("/Outlines " + ref(outlines));
        f.builder.set_object(
            outlines, "<< /Type /Outlines /First " + ref(item) + " /Last " + ref(item) + " /Count 1 >>");
        f.builder.set_object(item,
                             "<< /Title (see 9 0 R) /Parent " + ref(outlines) + " /Dest " + dest + " >>");
        ASSERT_TRUE(f.load());
        f.carry->destinations().get_dests(true);
        f.carry->outline().import_bm();
        ASSERT_EQ(f.carry->outline().bmp, (numbers{f.page(1)}));
        f.carry->set_mapping(
            page_mapping::one_to_one(f.read.state.pages, std::vector<reference>{{45, 0}, {46, 0}}));
        std::string want = f.text(item);
        want.replace(want.find("/Dest " + dest), 6 + dest.size(), s.want);
        EXPECT_EQ(f.copied(item), want);
    }
}

TEST(outline_walk, cycles_end) {
    // Item 0 -> 1 -> 2 -> back to 0 along /Next; item 1's /First points at
    // item 0 and item 2's at the outline dictionary itself.
    chain_fixture f(3);
    f.builder.set_object(f.items[0], "<< /Title (a) /Next " + ref(f.items[1]) + " >>");
    f.builder.set_object(f.items[1],
                         "<< /Title (b) /Next " + ref(f.items[2]) + " /First " + ref(f.items[0]) + " >>");
    f.builder.set_object(f.items[2], "<< /Title (c) /Next " + ref(f.items[0]) + " /First " + ref(f.outlines) +
                                         " /Dest [" + ref(f.page(0)) + " /Fit] >>");
    ASSERT_TRUE(f.load());
    f.carry->outline().import_bm();
    EXPECT_EQ(f.carry->outline().bmo, (numbers{f.items[0], f.items[1], f.items[2]}));
    EXPECT_EQ(f.carry->outline().bmd, (numbers{f.items[2]}));
}

TEST(outline_walk, a_self_linked_item_ends) {
    chain_fixture f(1);
    f.builder.set_object(f.items[0],
                         "<< /Title (a) /Next " + ref(f.items[0]) + " /First " + ref(f.items[0]) + " >>");
    ASSERT_TRUE(f.load());
    f.carry->outline().import_bm();
    EXPECT_EQ(f.carry->outline().bmo, (numbers{f.items[0]}));
}

TEST(outline_walk, missing_objects_end_their_chain_with_one_message) {
    chain_fixture f(2);
    f.builder.set_object(f.items[0], "<< /Title (a) /A 998 0 R /Next " + ref(f.items[1]) + " >>");
    f.builder.set_object(f.items[1], "<< /Title (b) /Dest [" + ref(f.page(0)) + " /Fit] /Next 999 0 R >>");
    ASSERT_TRUE(f.load());
    f.carry->outline().import_bm();
    // A /Next to a number the file lacks names no item: the chain ends
    // there, as every copy writes it (null), with nothing to say.
    EXPECT_EQ(f.carry->outline().bmo, (numbers{f.items[0], f.items[1]}));
    EXPECT_EQ(f.carry->outline().bmd, (numbers{f.items[1]}));
    EXPECT_EQ(f.read.port.messages, (strings{"998 Object not found"}));
}

TEST(outline_walk, destinations_that_lead_nowhere_record_nothing) {
    chain_fixture f(6);
    const int uri = f.builder.add_object("<< /S /URI /URI (https://example.com) >>");
    const int not_array = f.builder.add_object("<< /Type /Annot >>");
    const std::vector<std::string> bodies = {
        "/Dest (unknown)",                                     // a name the table lacks
        "/A " + ref(uri),                                      // an action without /D
        "/A << /S /GoToR /F (other.pdf) /D [0 /Fit] >>",       // a page of another file
        "/Dest [" + std::to_string(f.page(0)) + " 1 R /Fit]",  // generation 1
        "/Dest " + ref(not_array),                             // no destination there
        "",                                                    // no /Dest, /D or /A
    };
    for (std::size_t i = 0; i < bodies.size(); ++i)
        f.builder.set_object(f.items[i], "<< /Title (x) " + bodies[i] +
                                             (i + 1 < bodies.size() ? " /Next " + ref(f.items[i + 1]) : "") +
                                             " >>");
    ASSERT_TRUE(f.load());
    f.carry->destinations().get_dests(false);
    f.carry->outline().import_bm();
    EXPECT_EQ(f.carry->outline().bmo.size(), 6u);
    // A bare reference is taken as a page written without its array; it is
    // no source page, so the item is copied unchanged.
    EXPECT_EQ(f.carry->outline().bmd, (numbers{f.items[4]}));
    EXPECT_EQ(f.carry->outline().bmp, (numbers{not_array}));
    f.carry->set_mapping(
        page_mapping::one_to_one(f.read.state.pages, std::vector<reference>{{45, 0}, {46, 0}, {47, 0}}));
    // An unknown name and a reference to no destination name no page of
    // the source: those items stay without the destination; the others
    // (another action, another file, a page of another generation, none)
    // are copied unchanged.
    for (std::size_t i = 0; i < f.items.size(); ++i) {
        std::string kept = f.text(f.items[i]);
        if (i == 0 || i == 4) kept.erase(kept.find(bodies[i]), bodies[i].size());
        EXPECT_EQ(f.copied(f.items[i]), kept) << i;
    }
    EXPECT_TRUE(f.read.port.messages.empty());
}

TEST(outline_walk, destination_array_objects_are_carriers) {
    // /Dest naming an array object, and a named destination that is an array object.
    chain_fixture f(2);
    const int array = f.builder.add_object("[" + ref(f.page(1)) + " /XYZ 0 792 0]");
    const int named_array = f.builder.add_object("[" + ref(f.page(2)) + " /Fit]");
    const int leaf = f.builder.add_object("<< /Names [(n1) " + ref(named_array) + "] >>");
    f.builder.set_catalog_extra("/Outlines " + ref(f.outlines) + " /Names << /Dests " + ref(leaf) + " >>");
    f.builder.set_object(f.items[0],
                         "<< /Title (a) /Dest " + ref(array) + " /Next " + ref(f.items[1]) + " >>");
    f.builder.set_object(f.items[1], "<< /Title (b) /Dest (n1) >>");
    ASSERT_TRUE(f.load());
    f.carry->destinations().get_dests(false);
    f.carry->outline().import_bm();
    EXPECT_EQ(f.carry->outline().bmd, (numbers{array, named_array}));
    EXPECT_EQ(f.carry->outline().bmp, (numbers{f.page(1), f.page(2)}));
    f.carry->set_mapping(
        page_mapping::one_to_one(f.read.state.pages, std::vector<reference>{{45, 0}, {46, 0}, {47, 0}}));
    EXPECT_NE(f.copied(array).find("[46 0 R /XYZ 0 792 0]"), std::string::npos);
    EXPECT_NE(f.copied(named_array).find("[47 0 R /Fit]"), std::string::npos);
    EXPECT_EQ(f.copied(f.items[0]), f.text(f.items[0]));
}

TEST(outline_walk, a_shared_action_is_one_carrier) {
    chain_fixture f(2);
    const int action = f.builder.add_object("<< /S /GoTo /D [" + ref(f.page(2)) + " /Fit] >>");
    f.builder.set_object(f.items[0], "<< /Title (a) /A " + ref(action) + " /Next " + ref(f.items[1]) + " >>");
    f.builder.set_object(f.items[1], "<< /Title (b) /A " + ref(action) + " >>");
    ASSERT_TRUE(f.load());
    f.carry->outline().import_bm();
    EXPECT_EQ(f.carry->outline().bmd, (numbers{action, action}));
    f.carry->set_mapping(
        page_mapping::one_to_one(f.read.state.pages, std::vector<reference>{{45, 0}, {46, 0}, {47, 0}}));
    EXPECT_NE(f.copied(action).find("/D [47 0 R /Fit]"), std::string::npos);
}

TEST(outline_walk, the_page_reference_in_a_title_stays) {
    chain_fixture f(1);
    const std::string page = ref(f.page(0));
    f.builder.set_object(f.items[0], "<< /Title (back to " + page + ") /Dest [" + page + " /XYZ 0 792 0] >>");
    ASSERT_TRUE(f.load());
    f.carry->outline().import_bm();
    f.carry->set_mapping(
        page_mapping::one_to_one(f.read.state.pages, std::vector<reference>{{45, 0}, {46, 0}, {47, 0}}));
    const std::string out = f.copied(f.items[0]);
    EXPECT_NE(out.find("(back to " + page + ") /Dest [45 0 R /XYZ 0 792 0]"), std::string::npos);
}

TEST(outline_walk, no_outline_collects_nothing) {
    for (const std::string& extra :
         {std::string(""), std::string("/Outlines 999 0 R"), std::string("/Outlines /None")}) {
        carry_fixture f(1);
        f.builder.set_catalog_extra(extra);
        ASSERT_TRUE(f.load());
        f.carry->outline().import_bm();
        EXPECT_TRUE(f.carry->outline().bmo.empty()) << extra;
        EXPECT_TRUE(f.carry->outline().bmd.empty()) << extra;
    }
}

}  // namespace
}  // namespace orvane::pdf
