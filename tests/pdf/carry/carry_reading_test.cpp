#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/carry/copy_carry.h"
#include "pdf/carry_test_support.h"

// How the carry-over reads what it carries: the outline's chains, the kinds
// of destination an item or a link holds (whatever bytes stand before or
// inside them), and which links lead to a page the output drops.

namespace orvane::pdf {
namespace {

using test::carry_fixture;
using test::ref;
using numbers = std::vector<std::int64_t>;

// An outline of one item whose entries are `entries`, built on three pages.
struct item_case {
    const char* name;
    // The item's entries; "@0", "@1", "@2" stand for the pages' references,
    // "#" for the reference of the object `held` adds (if any).
    std::string entries;
    std::string held;           // a destination object of its own; "@" and "#" as above ("#" is itself)
    bool in_tree = false;       // `held` is named (chap) in the /Dests name tree
    int page = -1;              // the page index the item opens; -1 none
    bool held_carries = false;  // the page reference stands in `held`, not in the item
};

std::string filled(std::string text, const carry_fixture& f, int held) {
    for (std::size_t at = 0; (at = text.find_first_of("@#", at)) != std::string::npos;) {
        std::string by;
        std::size_t length = 1;
        if (text[at] == '#') {
            by = ref(held);
        } else {
            by = ref(f.page(text[at + 1] - '0'));
            length = 2;
        }
        text.replace(at, length, by);
        at += by.size();
    }
    return text;
}

TEST(carry_reading, an_items_destination_is_read_by_its_kind) {
    const std::vector<item_case> cases = {
        {"array in place", "/Dest [@1 /Fit]", "", false, 1, false},
        {"array after a comment", "/Dest %[@2 /Fit]\r[@1 /XYZ 0 792 0]", "", false, 1, false},
        {"array over odd line ends", "/Dest\r\n[@2\r/FitH %x\n 700\r]", "", false, 2, false},
        {"reference to an array", "/Dest #", "[@2 /Fit]", false, 2, true},
        {"reference to an array after a comment", "/Dest #", "% [@1 /Fit]\n[@2 /Fit]", false, 2, true},
        {"reference to a dictionary with /D", "/Dest #", "<< /D [@0 /Fit] >>", false, 0, true},
        {"bare page reference", "/Dest @2", "", false, 2, false},
        {"name through the tree", "/Dest (chap)", "<< /D [@1 /Fit] >>", true, 1, true},
        {"name that no table holds", "/Dest /chap", "", false, -1, false},
        {"string that opens with a bracket", "/Dest ([@1 /Fit])", "", false, -1, false},
        {"string that opens with a dictionary", "/Dest (<< /D [@1 /Fit] >>)", "", false, -1, false},
        {"go-to action whose name leads back to it", "/A #", "<< /S /GoTo /D (chap) >>", true, -1, false},
        {"inline go-to action", "/A << /S /GoTo /D [@2 /Fit] >>", "", false, 2, false},
        {"other action", "/A << /S /URI /URI ([@1 /Fit]) >>", "", false, -1, false},
    };
    for (const item_case& c : cases) {
        SCOPED_TRACE(c.name);
        carry_fixture f(3);
        const int held = c.held.empty() ? 0 : f.builder.reserve();
        if (held != 0) f.builder.set_object(held, filled(c.held, f, held));
        const int outline = f.builder.reserve();
        const int item = f.builder.add_object("<< /Title (One) /Parent " + ref(outline) + " " +
                                              filled(c.entries, f, held) + " >>");
        f.builder.set_object(
            outline, "<< /Type /Outlines /First " + ref(item) + " /Last " + ref(item) + " /Count 1 >>");
        std::string catalog = "/Outlines " + ref(outline);
        if (c.in_tree) {
            const int root = f.builder.add_object("<< /Names [(chap) " + ref(held) + "] >>");
            catalog += " /Names << /Dests " + ref(root) + " >>";
        }
        f.builder.set_catalog_extra(catalog);
        ASSERT_TRUE(f.load());
        f.carry->destinations().get_dests(false);
        f.carry->outline().import_bm();
        ASSERT_EQ(f.carry->outline().bmo, numbers{item});
        if (c.page < 0) {
            EXPECT_EQ(f.carry->outline().bmo_pages, numbers{0});
            EXPECT_TRUE(f.carry->outline().bmd.empty());
            continue;
        }
        EXPECT_EQ(f.carry->outline().bmo_pages, numbers{f.page(c.page)});
        EXPECT_EQ(f.carry->outline().bmd, numbers{c.held_carries ? held : item});
        EXPECT_EQ(f.carry->outline().bmp, numbers{f.page(c.page)});
        EXPECT_TRUE(f.read.port.messages.empty());
    }
}

TEST(carry_reading, chains_and_references_that_loop_end) {
    carry_fixture f(2);
    const int outline = f.builder.reserve();
    const int a = f.builder.reserve(), b = f.builder.reserve(), c = f.builder.reserve();
    const int x = f.builder.reserve(), y = f.builder.reserve();
    // /Next returns to the first item, /First of the second leads back up,
    // and the third's action and its /D lead to each other.
    f.builder.set_object(outline, "<< /Type /Outlines /First " + ref(a) + " >>");
    f.builder.set_object(a, "<< /Title (a) /Dest [" + ref(f.page(1)) + " /Fit] /Next " + ref(b) + " >>");
    f.builder.set_object(b, "<< /Title (b) /First " + ref(c) + " /Next " + ref(a) + " >>");
    f.builder.set_object(
        c, "<< /Title (c) /First " + ref(b) + " /Next " + ref(outline) + " /A " + ref(x) + " >>");
    f.builder.set_object(x, "<< /S /GoTo /D " + ref(y) + " >>");
    f.builder.set_object(y, "<< /D " + ref(x) + " >>");
    f.builder.set_catalog_extra("/Outlines " + ref(outline));
    ASSERT_TRUE(f.load());
    f.carry->destinations().get_dests(false);
    f.carry->outline().import_bm();
    EXPECT_EQ(f.carry->outline().bmo, (numbers{a, b, c}));
    EXPECT_EQ(f.carry->outline().bmo_parents, (numbers{-1, -1, 1}));
    EXPECT_EQ(f.carry->outline().bmo_pages, (numbers{f.page(1), 0, 0}));
    EXPECT_EQ(f.carry->outline().bmd, numbers{a});
    EXPECT_TRUE(f.read.port.messages.empty());
}

TEST(carry_reading, a_reference_to_a_name_leads_where_the_name_does) {
    // An outline item opens the name's page, not the string's object as a
    // page written without its array.
    carry_fixture f(2);
    const int dest = f.builder.add_object("<< /D [" + ref(f.page(1)) + " /Fit] >>");
    const int leaf = f.builder.add_object("<< /Names [(chap) " + ref(dest) + "] >>");
    const int name = f.builder.add_object("(chap)");
    const int outline = f.builder.reserve();
    const int item =
        f.builder.add_object("<< /Title (One) /Parent " + ref(outline) + " /Dest " + ref(name) + " >>");
    f.builder.set_object(outline,
                         "<< /Type /Outlines /First " + ref(item) + " /Last " + ref(item) + " /Count 1 >>");
    f.builder.set_catalog_extra("/Outlines " + ref(outline) + " /Names << /Dests " + ref(leaf) + " >>");
    ASSERT_TRUE(f.load());
    f.carry->destinations().get_dests(false);
    f.carry->outline().import_bm();
    EXPECT_EQ(f.carry->outline().bmo_pages, numbers{f.page(1)});
    EXPECT_EQ(f.carry->outline().bmd, numbers{dest});
    EXPECT_EQ(f.carry->outline().bmp, numbers{f.page(1)});
}

// An output of the first page alone that drops what leads elsewhere.
void keep_first_page_only(carry_fixture& f) {
    page_mapping mapping = page_mapping::one_to_one({f.read.state.pages[0]}, std::vector<reference>{{90, 0}});
    mapping.drop_unshown();
    f.carry->set_mapping(mapping);
}

TEST(carry_reading, a_go_to_action_by_reference_to_a_dropped_pages_array_is_dropped) {
    // The action's /D is an array of its own: the link leads to a page the
    // output drops as one whose /D is written in place does.
    for (const bool in_place : {false, true}) {
        SCOPED_TRACE(in_place ? "array in place" : "array by reference");
        carry_fixture f(2);
        const std::string array = "[" + ref(f.page(1)) + " /Fit]";
        const std::string d = in_place ? array : ref(f.builder.add_object(array));
        const int link = f.builder.add_object(
            "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /A << /S /GoTo /D " + d + " >> >>");
        ASSERT_TRUE(f.load());
        keep_first_page_only(f);
        const std::string copied = f.copied(link);
        EXPECT_EQ(copied.find("/GoTo"), std::string::npos) << copied;
        EXPECT_NE(copied.find("/Subtype /Link"), std::string::npos) << copied;
    }
}

TEST(carry_reading, a_link_by_name_loses_it_with_its_page_alone) {
    // The name as the tree holds it, broken over a line, and the link's
    // /Dest: the same string, or a reference to a string object of its own.
    // The link to a page the output drops loses it; one to the kept page is
    // left as it stands.
    for (const bool by_reference : {false, true}) {
        for (const int page : {0, 1}) {
            SCOPED_TRACE(std::string(by_reference ? "by reference, page " : "in place, page ") +
                         std::to_string(page));
            carry_fixture f(2);
            const std::string name = "(long\nname)";
            const int dest = f.builder.add_object("<< /D [" + ref(f.page(page)) + " /Fit] >>");
            const int leaf = f.builder.add_object("<< /Names [" + name + " " + ref(dest) + "] >>");
            f.builder.set_catalog_extra("/Names << /Dests " + ref(leaf) + " >>");
            const std::string held = by_reference ? ref(f.builder.add_object(name)) : name;
            const int link = f.builder.add_object("<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Dest " +
                                                  held + " >>");
            ASSERT_TRUE(f.load());
            f.carry->destinations().get_dests(false);
            keep_first_page_only(f);
            const std::string copied = f.copied(link);
            if (page == 1)
                EXPECT_EQ(copied.find("/Dest"), std::string::npos) << copied;
            else
                EXPECT_EQ(copied, f.text(link));
        }
    }
}

}  // namespace
}  // namespace orvane::pdf
