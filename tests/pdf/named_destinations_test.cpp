/*
 * Builds small PDF files and checks which named destinations get_dests collects from them. The
 * names land in dest_names and the references they lead to in dest_objects, two lists whose equal
 * positions belong together. A test puts its objects in the builder first, then calls load, then
 * get_dests, and last reads the lists along with the captions, progress values and messages
 * recorded by the port. The boolean given to get_dests decides whether the progress bar moves.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/bookmarks.h"
#include "pdf/carry_test_support.h"

namespace orvane::pdf {
namespace {

using test::carry_fixture;
using test::ref;
using strings = std::vector<std::string>;

// A file whose catalog's /Names dictionary (an object of its own) holds /Dests.
struct dests_fixture : carry_fixture {
    // Reserved in the constructor, so the number exists before the tree does; set_root gives the
    // object its content.
    int names = 0;
    dests_fixture() : carry_fixture(2) { names = builder.reserve(); }
    // The array stands inside a dictionary under /D. The lists are expected to hold the reference
    // to this object, not its content.
    int dest(int page_index) { return builder.add_object("<< /D [" + ref(page(page_index)) + " /Fit] >>"); }
    // Call it once the root has a number and before load: it fills the reserved object and makes
    // the catalog point at it.
    void set_root(int root) {
        builder.set_object(names, "<< /Dests " + ref(root) + " >>");
        builder.set_catalog_extra("/Names " + ref(names));
    }
};

TEST(named_destinations, leaves_in_tree_order) {
    // Root [A, B]; B is an inner node [C, D]. A and C hold two pairs each.
    dests_fixture f;
    const int d0 = f.dest(0), d1 = f.dest(1);
    // Only this leaf carries /Limits; c and d have none and must be read all the same.
    const int a =
        f.builder.add_object("<< /Names [(a1) " + ref(d0) + " (a2) " + ref(d1) + "] /Limits [(a1) (a2)] >>");
    const int c = f.builder.add_object("<< /Names [(c1) " + ref(d1) + " (c2) " + ref(d0) + "] >>");
    const int d = f.builder.add_object("<< /Names [(d1) " + ref(d0) + "] >>");
    const int b = f.builder.add_object("<< /Kids [" + ref(c) + " " + ref(d) + "] >>");
    f.set_root(f.builder.add_object("<< /Kids [" + ref(a) + " " + ref(b) + "] >>"));
    ASSERT_TRUE(f.load());
    f.carry->get_dests(true);
    EXPECT_EQ(f.carry->dest_names, (strings{"(a1)", "(a2)", "(c1)", "(c2)", "(d1)"}));
    // Several names share d0 or d1, so references repeat: the list has one entry per name, not one
    // per object.
    EXPECT_EQ(f.carry->dest_objects, (strings{ref(d0), ref(d1), ref(d1), ref(d0), ref(d0)}));
    EXPECT_EQ(f.read.port.captions.back(), "Reading Destinations");
    EXPECT_TRUE(f.read.port.messages.empty());
}

TEST(named_destinations, names_keep_their_spelling) {
    dests_fixture f;
    const int d0 = f.dest(0);
    // Six pairs, of which five are expected back. The hexadecimal name is not decoded, the double
    // blank comes out as one, and (same) is listed twice because equal names are not merged.
    const int leaf = f.builder.add_object("<< /Names [<FEFF0041> " + ref(d0) + " (two  blanks)\n" + ref(d0) +
                                          " (same) " + ref(d0) + " (same) " + ref(f.dest(1)) + " (inline) [" +
                                          ref(f.page(0)) + " /Fit] (after) " + ref(d0) + "] >>");
    f.set_root(f.builder.add_object("<< /Kids [" + ref(leaf) + "] >>"));
    ASSERT_TRUE(f.load());
    f.carry->get_dests(false);
    // A destination written in place has no object to rewrite and is left
    // out; the pairs after it stay paired.
    EXPECT_EQ(f.carry->dest_names, (strings{"<FEFF0041>", "(two blanks)", "(same)", "(same)", "(after)"}));
    EXPECT_EQ(f.carry->dest_objects.size(), 5u);
    // Position 4 is the sixth pair, (after). Had the array written in place upset the pairing,
    // another value would stand here.
    EXPECT_EQ(f.carry->dest_objects[4], ref(d0));
}

TEST(named_destinations, a_root_holding_names_is_a_leaf) {
    dests_fixture f;
    const int d0 = f.dest(0);
    f.set_root(f.builder.add_object("<< /Names [(only) " + ref(d0) + "] >>"));
    ASSERT_TRUE(f.load());
    f.carry->get_dests(true);
    EXPECT_EQ(f.carry->dest_names, (strings{"(only)"}));
}

TEST(named_destinations, names_dictionary_written_in_the_catalog) {
    carry_fixture f(1);
    // Here the destination is a bare array object without a /D dictionary; its reference is
    // collected just the same.
    const int d0 = f.builder.add_object("[" + ref(f.page(0)) + " /Fit]");
    const int root = f.builder.add_object("<< /Names [(x) " + ref(d0) + "] >>");
    f.builder.set_catalog_extra("/Names << /Dests " + ref(root) + " >>");
    ASSERT_TRUE(f.load());
    f.carry->get_dests(false);
    EXPECT_EQ(f.carry->dest_objects, (strings{ref(d0)}));
}

TEST(named_destinations, progress_every_fifty_leaves) {
    dests_fixture f;
    const int d0 = f.dest(0);
    std::string kids;
    for (int i = 0; i < 120; ++i)
        kids +=
            ref(f.builder.add_object("<< /Names [(n" + std::to_string(i) + ") " + ref(d0) + "] >>")) + " ";
    f.set_root(f.builder.add_object("<< /Kids [" + kids + "] >>"));
    ASSERT_TRUE(f.load());
    // Drops whatever was reported up to here, so that the values below come from get_dests alone.
    f.read.port.progress_values.clear();
    f.carry->get_dests(true);
    EXPECT_EQ(f.carry->dest_names.size(), 120u);
    // The maximum is the last leaf's index, 120 - 1. The values end with the multiples of fifty
    // below 120.
    EXPECT_EQ(f.read.port.progress_maximum, 119);
    EXPECT_EQ(f.read.port.progress_values, (std::vector<int>{0, 0, 50, 100}));

    // The join tool's variant leaves the bar alone.
    f.read.port.progress_values.clear();
    // A value no count of leaves gives, so any write to the maximum would show.
    f.read.port.progress_maximum = -7;
    f.carry->get_dests(false);
    // Still 120 and not 240: a second call starts its lists afresh.
    EXPECT_EQ(f.carry->dest_names.size(), 120u);
    EXPECT_TRUE(f.read.port.progress_values.empty());
    EXPECT_EQ(f.read.port.progress_maximum, -7);
    EXPECT_EQ(f.read.port.captions.back(), "Reading Destinations");
}

TEST(named_destinations, missing_kids_and_cycles) {
    // Root [A, 999 (missing), B]; B lists the root and itself again.
    dests_fixture f;
    const int d0 = f.dest(0);
    const int a = f.builder.add_object("<< /Names [(a) " + ref(d0) + "] >>");
    // The root and b name each other, so both numbers must exist before either text is written.
    const int root = f.builder.reserve();
    const int b = f.builder.reserve();
    f.builder.set_object(b, "<< /Kids [" + ref(root) + " " + ref(b) + " " + ref(a) + "] >>");
    f.builder.set_object(root, "<< /Kids [" + ref(a) + " 999 0 R " + ref(b) + "] >>");
    f.set_root(root);
    ASSERT_TRUE(f.load());
    f.carry->get_dests(true);
    // Leaf a is listed by the root and again by b, yet its name is collected once.
    EXPECT_EQ(f.carry->dest_names, (strings{"(a)"}));
    EXPECT_EQ(f.read.port.messages, (strings{"999 Object not found"}));
}

TEST(named_destinations, older_dests_dictionary) {
    carry_fixture f(2);
    const int d1 = f.builder.add_object("[" + ref(f.page(1)) + " /XYZ 0 792 0]");
    // In this form the names are dictionary keys, so they are collected with their slash. The
    // entry written in place is left out here too.
    const int dests =
        f.builder.add_object("<< /chap1 " + ref(d1) + " /inline [" + ref(f.page(0)) + " /Fit] >>");
    const int outlines = f.builder.reserve();
    const int item = f.builder.add_object("<< /Title (c) /Parent " + ref(outlines) + " /Dest /chap1 >>");
    f.builder.set_object(outlines, "<< /First " + ref(item) + " /Last " + ref(item) + " >>");
    f.builder.set_catalog_extra("/Dests " + ref(dests) + " /Outlines " + ref(outlines));
    ASSERT_TRUE(f.load());
    f.carry->get_dests(true);
    EXPECT_EQ(f.carry->dest_names, (strings{"/chap1"}));
    // The bookmark gives its destination by name: /chap1 resolves to d1's reference, and from
    // there to the second page.
    f.carry->import_bm();
    EXPECT_EQ(f.carry->bmd, (strings{ref(d1)}));
    EXPECT_EQ(f.carry->bmp, (strings{ref(f.page(1))}));
}

TEST(named_destinations, none_in_the_file) {
    carry_fixture f(1);
    ASSERT_TRUE(f.load());
    f.carry->get_dests(true);
    EXPECT_TRUE(f.carry->dest_names.empty());
    EXPECT_TRUE(f.carry->dest_objects.empty());
    // The caption is set even when there is nothing to read, and no message is raised.
    EXPECT_EQ(f.read.port.captions.back(), "Reading Destinations");
    EXPECT_TRUE(f.read.port.messages.empty());
}

}  // namespace
}  // namespace orvane::pdf
