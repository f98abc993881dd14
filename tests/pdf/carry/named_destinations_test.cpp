#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/limits.h"
#include "pdf/carry/copy_carry.h"
#include "pdf/carry_test_support.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

using test::carry_fixture;
using test::ref;
using strings = std::vector<std::string>;
using numbers = std::vector<std::int64_t>;

// The nodes a written tree makes below its root, each named by its place.
struct made_nodes {
    std::vector<pdf_object> nodes;
    tree_node_maker maker() {
        return [this](pdf_object node) {
            nodes.push_back(std::move(node));
            return pdf_object::reference_to(static_cast<std::int64_t>(nodes.size()));
        };
    }
};

// A file whose catalog's /Names dictionary (an object of its own) holds /Dests.
struct dests_fixture : carry_fixture {
    int names = 0;
    dests_fixture() : carry_fixture(2) { names = builder.reserve(); }
    int dest(int page_index) { return builder.add_object("<< /D [" + ref(page(page_index)) + " /Fit] >>"); }
    void set_root(int root) {
        builder.set_object(names, "<< /Dests " + ref(root) + " >>");
        builder.set_catalog_extra("/Names " + ref(names));
    }
};

TEST(named_destinations, leaves_in_tree_order) {
    // Root [A, B]; B is an inner node [C, D]. A and C hold two pairs each.
    dests_fixture f;
    const int d0 = f.dest(0), d1 = f.dest(1);
    const int a =
        f.builder.add_object("<< /Names [(a1) " + ref(d0) + " (a2) " + ref(d1) + "] /Limits [(a1) (a2)] >>");
    const int c = f.builder.add_object("<< /Names [(c1) " + ref(d1) + " (c2) " + ref(d0) + "] >>");
    const int d = f.builder.add_object("<< /Names [(d1) " + ref(d0) + "] >>");
    const int b = f.builder.add_object("<< /Kids [" + ref(c) + " " + ref(d) + "] >>");
    f.set_root(f.builder.add_object("<< /Kids [" + ref(a) + " " + ref(b) + "] >>"));
    ASSERT_TRUE(f.load());
    f.carry->destinations().get_dests(true);
    EXPECT_EQ(f.carry->destinations().dest_names, (strings{"a1", "a2", "c1", "c2", "d1"}));
    EXPECT_EQ(f.carry->destinations().dest_objects, (numbers{d0, d1, d1, d0, d0}));
    EXPECT_EQ(f.read.port.captions.back(), "Reading Destinations");
    EXPECT_TRUE(f.read.port.messages.empty());
}

TEST(named_destinations, names_read_as_the_bytes_they_stand_for) {
    dests_fixture f;
    const int d0 = f.dest(0);
    const int leaf = f.builder.add_object("<< /Names [<FEFF0041> " + ref(d0) + " (two  blanks)\n" + ref(d0) +
                                          " (same) " + ref(d0) + " (same) " + ref(f.dest(1)) + " (inline) [" +
                                          ref(f.page(0)) + " /Fit] (after) " + ref(d0) + "] >>");
    f.set_root(f.builder.add_object("<< /Kids [" + ref(leaf) + "] >>"));
    ASSERT_TRUE(f.load());
    f.carry->destinations().get_dests(false);
    // A destination written in place has no object to rewrite and is left
    // out; the pairs after it stay paired.
    EXPECT_EQ(f.carry->destinations().dest_names,
              (strings{std::string("\xFE\xFF\0A", 4), "two  blanks", "same", "same", "after"}));
    EXPECT_EQ(f.carry->destinations().dest_objects.size(), 5u);
    EXPECT_EQ(f.carry->destinations().dest_objects[4], d0);
}

TEST(named_destinations, a_root_holding_names_is_a_leaf) {
    dests_fixture f;
    const int d0 = f.dest(0);
    f.set_root(f.builder.add_object("<< /Names [(only) " + ref(d0) + "] >>"));
    ASSERT_TRUE(f.load());
    f.carry->destinations().get_dests(true);
    EXPECT_EQ(f.carry->destinations().dest_names, (strings{"only"}));
}

TEST(named_destinations, names_dictionary_written_in_the_catalog) {
    carry_fixture f(1);
    const int d0 = f.builder.add_object("[" + ref(f.page(0)) + " /Fit]");
    const int root = f.builder.add_object("<< /Names [(x) " + ref(d0) + "] >>");
    f.builder.set_catalog_extra("/Names << /Dests " + ref(root) + " >>");
    ASSERT_TRUE(f.load());
    f.carry->destinations().get_dests(false);
    EXPECT_EQ(f.carry->destinations().dest_objects, (numbers{d0}));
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
    f.read.port.progress_values.clear();
    f.carry->destinations().get_dests(true);
    EXPECT_EQ(f.carry->destinations().dest_names.size(), 120u);
    EXPECT_EQ(f.read.port.progress_maximum, 119);
    EXPECT_EQ(f.read.port.progress_values, (std::vector<int>{0, 0, 50, 100}));

    // The join tool's variant leaves the bar alone.
    f.read.port.progress_values.clear();
    f.read.port.progress_maximum = -7;
    f.carry->destinations().get_dests(false);
    EXPECT_EQ(f.carry->destinations().dest_names.size(), 120u);
    EXPECT_TRUE(f.read.port.progress_values.empty());
    EXPECT_EQ(f.read.port.progress_maximum, -7);
    EXPECT_EQ(f.read.port.captions.back(), "Reading Destinations");
}

TEST(named_destinations, missing_kids_and_cycles) {
    // Root [A, 999 (missing), B]; B lists the root and itself again.
    dests_fixture f;
    const int d0 = f.dest(0);
    const int a = f.builder.add_object("<< /Names [(a) " + ref(d0) + "] >>");
    const int root = f.builder.reserve();
    const int b = f.builder.reserve();
    f.builder.set_object(b, "<< /Kids [" + ref(root) + " " + ref(b) + " " + ref(a) + "] >>");
    f.builder.set_object(root, "<< /Kids [" + ref(a) + " 999 0 R " + ref(b) + "] >>");
    f.set_root(root);
    ASSERT_TRUE(f.load());
    f.carry->destinations().get_dests(true);
    EXPECT_EQ(f.carry->destinations().dest_names, (strings{"a"}));
    EXPECT_EQ(f.read.port.messages, (strings{"999 Object not found"}));
}

TEST(named_destinations, older_dests_dictionary) {
    carry_fixture f(2);
    const int d1 = f.builder.add_object("[" + ref(f.page(1)) + " /XYZ 0 792 0]");
    const int dests =
        f.builder.add_object("<< /chap1 " + ref(d1) + " /inline [" + ref(f.page(0)) + " /Fit] >>");
    const int outlines = f.builder.reserve();
    const int item = f.builder.add_object("<< /Title (c) /Parent " + ref(outlines) + " /Dest /chap1 >>");
    f.builder.set_object(outlines, "<< /First " + ref(item) + " /Last " + ref(item) + " >>");
    f.builder.set_catalog_extra("/Dests " + ref(dests) + " /Outlines " + ref(outlines));
    ASSERT_TRUE(f.load());
    f.carry->destinations().get_dests(true);
    EXPECT_EQ(f.carry->destinations().dest_names, (strings{"chap1"}));
    f.carry->outline().import_bm();
    EXPECT_EQ(f.carry->outline().bmd, (numbers{d1}));
    EXPECT_EQ(f.carry->outline().bmp, (numbers{f.page(1)}));
}

// An output that shows page 0 alone drops the names of pages 1 and 2 from
// the lists that hold them, as items and entries of their own, whatever
// the bytes around them: comments, CR line ends, names whose strings read
// ">>" or "/Dests". What stays follows its page; the rest of each list is
// its bytes as they stood (counted by hand here), and the object-stream
// form of the same file loses the same names.
TEST(named_destinations, names_of_dropped_pages_leave_their_lists) {
    struct list_case {
        const char* name;
        // The list's text for the pages' references p0, p1, p2, where the
        // catalog names it, and its text after the copy with q for the new
        // page of page 0.
        std::string (*list)(const std::string&, const std::string&, const std::string&);
        const char* catalog;  // "@" for the list's reference
        std::string (*want)(const std::string&, const std::string&);
        bool in_catalog;
    };
    const std::vector<list_case> cases = {
        {"leaf with comments and CR",
         [](const std::string& p0, const std::string& p1, const std::string& p2) {
             return "<<\r/Names [(n0) [" + p0 + " /Fit]\r(n1 >>) [" + p1 + " /Fit] % dropped\r(/Dests) [" +
                    p2 + " /XYZ 0 0 0]\r]\r>>";
         },
         "/Names << /Dests << /Kids [@] >> >>",
         [](const std::string& q, const std::string&) {
             // The list an edit changed is written without its comments.
             return "<<\r/Names [(n0) [" + q + " /Fit]\r  \r \r]\r>>";
         },
         false},
        {"pairs of their own",
         [](const std::string& p0, const std::string& p1, const std::string& p2) {
             return "[(/Dests) [" + p2 + " /Fit] (n0) [" + p0 + " /Fit] (n1 >>)\r\n[" + p1 + " /Fit]]";
         },
         "/Names << /Dests << /Kids [<< /Names @ >>] >> >>",
         [](const std::string& q, const std::string&) { return "[  (n0) [" + q + " /Fit] \r\n]"; }, false},
        {"older /Dests",
         [](const std::string& p0, const std::string& p1, const std::string& p2) {
             return "<< /n0 [" + p0 + " /Fit] % first\r/n1 [" + p1 + " /Fit]\r/n2 [" + p2 + " /Fit] >>";
         },
         "/Dests @",
         [](const std::string& q, const std::string&) { return "<< /n0 [" + q + " /Fit] \r\r >>"; }, false},
        {"tree in the catalog",
         [](const std::string& p0, const std::string& p1, const std::string& p2) {
             return "/Names << /Dests << /Names [(n0) [" + p0 + " /Fit] (n1 >>) [" + p1 +
                    " /Fit] (/Dests) [" + p2 + " /Fit]] >> >>";
         },
         "",
         [](const std::string& q, const std::string&) {
             return "/Names << /Dests << /Names [(n0) [" + q + " /Fit]    ] >> >>";
         },
         true},
    };
    for (const list_case& c : cases) {
        for (const bool streams : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (streams ? " in object streams" : ""));
            carry_fixture f(3);
            const std::string p0 = ref(f.page(0)), p1 = ref(f.page(1)), p2 = ref(f.page(2));
            const std::string list = c.list(p0, p1, p2);
            int holder = f.builder.catalog_number();
            if (c.in_catalog) {
                f.builder.set_catalog_extra(list);
            } else {
                holder = f.builder.add_object(list);
                std::string catalog = c.catalog;
                catalog.replace(catalog.find('@'), 1, ref(holder));
                f.builder.set_catalog_extra(catalog);
            }
            const std::string file = f.builder.build();
            ASSERT_TRUE(f.load(streams ? test::to_form(file, test::pdf_form::object_streams) : file));
            ASSERT_EQ(f.read.state.pages.size(), 3u);
            // qpdf numbers the objects anew: the list is the one object that
            // names "n0".
            if (streams) {
                holder = 0;
                for (int n = 1; n < 100 && holder == 0; ++n) {
                    const std::string text = f.text(n);
                    if (text.find("(n0)") != std::string::npos || text.find("/n0 ") != std::string::npos)
                        holder = n;
                }
            }
            page_mapping mapping =
                page_mapping::one_to_one({f.read.state.pages[0]}, std::vector<reference>{{90, 0}});
            mapping.drop_unshown();
            f.carry->set_mapping(mapping);
            ASSERT_TRUE(f.carry->destinations().lists_dropped_names(holder));
            const std::string copied = f.copied(holder);
            if (streams) {
                for (const char* gone : {"(n1 >>)", "(/Dests)", "/n1", "/n2"})
                    EXPECT_EQ(copied.find(gone), std::string::npos) << gone << " in " << copied;
                EXPECT_NE(copied.find("90 0 R"), std::string::npos) << copied;
                continue;
            }
            std::string want = f.text(holder);
            const std::size_t at = want.find(list);
            ASSERT_NE(at, std::string::npos);
            want.replace(at, list.size(), c.want("90 0 R", p0));
            EXPECT_EQ(copied, want);
        }
    }
}

// Each reading of a /Dests dictionary costs the same a name however many
// names it holds: the copy that points every destination at its new page,
// and the merge of two files' names (each name of the second written
// again under a name of its own). The work counted is the entries the
// lookups by key pass, which grows with the square of the names when each
// name is looked up in the dictionary that holds it.
TEST(named_destinations, a_dests_dictionary_is_read_in_time_linear_in_its_names) {
    struct work {
        std::uint64_t copy = 0, merge = 0;
    };
    const auto measure = [](int count) {
        carry_fixture f(1);
        std::string dests;
        for (int k = 0; k < count; ++k)
            dests += "/n" + std::to_string(k) + " [" + ref(f.page(0)) + " /XYZ 0 792 0]\n";
        f.builder.set_catalog_extra("/Dests << " + dests + ">>");
        const std::string file = f.builder.build();
        EXPECT_TRUE(f.load(file));
        f.carry->set_mapping(page_mapping::one_to_one(f.read.state.pages, {{57, 0}}));
        work w;
        std::uint64_t before = pdf_object::keys_passed_by_lookups();
        const std::string copied = f.copied(f.builder.catalog_number());
        w.copy = pdf_object::keys_passed_by_lookups() - before;
        EXPECT_NE(copied.find("/n" + std::to_string(count - 1) + " [57 0 R /XYZ"), std::string::npos);
        EXPECT_EQ(copied.find(ref(f.page(0)) + " /XYZ"), std::string::npos);

        const named_destination_list names = read_named_destinations(
            f.read.state, catalog_object(f.read.state), f.builder.catalog_number(), f.read.port);
        EXPECT_EQ(names.dests.size(), static_cast<std::size_t>(count));
        before = pdf_object::keys_passed_by_lookups();
        made_nodes made;
        const merged_destinations merged = merge_named_destinations(
            {&names, &names}, [](std::size_t, const pdf_object* value) { return std::optional(*value); },
            made.maker());
        w.merge = pdf_object::keys_passed_by_lookups() - before;
        EXPECT_EQ(merged.dests ? merged.dests->entries().size() : 0, static_cast<std::size_t>(2 * count));
        return w;
    };
    const work small = measure(500);
    const work large = measure(2000);
    // Four times the names: four times the work, with room for a few
    // lookups that do not grow with the names.
    EXPECT_LE(large.copy, 4 * small.copy + 64) << small.copy << " " << large.copy;
    EXPECT_LE(large.merge, 4 * small.merge + 64) << small.merge << " " << large.merge;
}

// Where a file lists its named destinations: a /Dests dictionary in the
// catalog, a name tree of one leaf, or a tree in the catalog.
enum class listed_in { catalog_dests, tree_leaf, catalog_tree };

// A file of `count` named destinations on one page of two in turn;
// `holder` the object that lists them.
struct many_names {
    carry_fixture f{2};
    int holder = 0;
    many_names(int count, listed_in where) {
        const bool tree = where != listed_in::catalog_dests;
        std::string pairs;
        for (int k = 0; k < count; ++k) {
            const std::string name = tree ? "(n" + std::to_string(k) + ")" : "/n" + std::to_string(k);
            pairs += name + " [" + ref(f.page(k % 2)) + " /XYZ 0 792 0]\n";
        }
        holder = f.builder.catalog_number();
        if (where == listed_in::tree_leaf) {
            holder = f.builder.add_object("<< /Names [" + pairs + "] >>");
            f.builder.set_catalog_extra("/Names << /Dests " + ref(holder) + " >>");
        } else if (tree) {
            f.builder.set_catalog_extra("/Names << /Dests << /Names [" + pairs + "] >> >>");
        } else {
            f.builder.set_catalog_extra("/Dests <<\n" + pairs + ">>");
        }
        EXPECT_TRUE(f.load());
    }
    // The copy drops the names of page 1 and points those of page 0 at
    // object 90.
    void drop_page_one() {
        page_mapping mapping =
            page_mapping::one_to_one({f.read.state.pages[0]}, std::vector<reference>{{90, 0}});
        mapping.drop_unshown();
        f.carry->set_mapping(mapping);
    }
};

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// What many names cost held: neither the one reading of a source's names
// nor the merge of two sources keeps a value parsed for each name (the
// values the parser read into dictionaries and arrays still held, which
// grow with the names where each destination is kept as a value: the
// catalog's /Dests read whole into the cache, the merged names held as
// values).
TEST(named_destinations, many_names_hold_no_value_for_each) {
    for (const bool tree : {false, true}) {
        SCOPED_TRACE(tree ? "name tree" : "/Dests");
        const auto held = [&](int count) {
            many_names m(count, tree ? listed_in::tree_leaf : listed_in::catalog_dests);
            const std::int64_t before = pdf_object::values_read_held();
            const named_destination_list names = read_named_destinations(
                m.f.read.state, catalog_object(m.f.read.state), m.f.builder.catalog_number(), m.f.read.port);
            EXPECT_EQ((tree ? names.tree : names.dests).size(), static_cast<std::size_t>(count));
            const std::int64_t read = pdf_object::values_read_held() - before;
            made_nodes made;
            const merged_destinations merged = merge_named_destinations(
                {&names, &names}, [](std::size_t, const pdf_object* value) { return std::optional(*value); },
                made.maker());
            EXPECT_TRUE(tree ? merged.tree.has_value() : merged.dests.has_value());
            return std::pair{read, pdf_object::values_read_held() - before};
        };
        const auto small = held(500);
        const auto large = held(2000);
        EXPECT_LE(large.first, small.first + 16) << small.first << " " << large.first;
        EXPECT_LE(large.second, small.second + 16) << small.second << " " << large.second;
    }
}

// A copy that drops most of a list's names drops them in one pass: the
// places the erasures move or pass grow with the names, where dropping
// them one at a time moves the rest once for each.
TEST(named_destinations, names_of_a_dropped_page_leave_in_time_linear_in_the_names) {
    for (const bool tree : {false, true}) {
        SCOPED_TRACE(tree ? "name tree" : "/Dests");
        const auto work = [&](int count) {
            many_names m(count, tree ? listed_in::tree_leaf : listed_in::catalog_dests);
            m.drop_page_one();
            EXPECT_TRUE(m.f.carry->destinations().lists_dropped_names(m.holder));
            const std::uint64_t before = pdf_object::places_passed_by_erasures();
            const std::string copied = m.f.copied(m.holder);
            const std::uint64_t passed = pdf_object::places_passed_by_erasures() - before;
            EXPECT_EQ(occurrences(copied, "[90 0 R /XYZ 0 792 0]"), static_cast<std::size_t>(count / 2));
            EXPECT_EQ(copied.find(ref(m.f.page(1)) + " /XYZ"), std::string::npos);
            return passed;
        };
        const std::uint64_t small = work(500);
        const std::uint64_t large = work(2000);
        EXPECT_LE(large, 4 * small + 64) << small << " " << large;
    }
}

// A catalog that holds a /Dests dictionary or a tree longer than the carry
// reads whole is walked a piece at a time, as a long object is: the names
// of the dropped page leave, the others follow their page, and what the
// copy writes reads as the names kept.
TEST(named_destinations, a_long_list_in_the_catalog_is_carried_in_pieces) {
    for (const bool tree : {false, true}) {
        SCOPED_TRACE(tree ? "name tree" : "/Dests");
        constexpr int count = 30000;
        many_names m(count, tree ? listed_in::catalog_tree : listed_in::catalog_dests);
        ASSERT_GT(m.f.text(m.holder).size(), base::limits::max_carried_value_bytes);
        m.drop_page_one();
        const std::int64_t before = pdf_object::values_read_held();
        const std::string copied = m.f.copied(m.holder);
        EXPECT_LE(pdf_object::values_read_held() - before, 16);
        EXPECT_EQ(occurrences(copied, "[90 0 R /XYZ 0 792 0]"), static_cast<std::size_t>(count / 2));
        EXPECT_EQ(copied.find(ref(m.f.page(0)) + " /XYZ"), std::string::npos);
        EXPECT_EQ(copied.find(ref(m.f.page(1)) + " /XYZ"), std::string::npos);
        const pdf_object value = parse_object_text(copied).value;
        const pdf_object* list = tree ? value.get("Names")->get("Dests")->get("Names") : value.get("Dests");
        ASSERT_NE(list, nullptr);
        // The names of page 0 stay: a pair of items each in the tree.
        EXPECT_EQ(tree ? list->items().size() : 2 * list->entries().size(), static_cast<std::size_t>(count));
        if (tree) {
            EXPECT_TRUE(list->items()[0].is_string());
            EXPECT_EQ(destination_name_key(list->items()[2]), "n2");
        } else {
            EXPECT_EQ(list->entries()[1].key, "n2");
        }
    }
}

// The merge of several sources' names: a later source's name that an
// earlier one wrote is given the first "+N" no source lists and none was
// given, in /Dests and in the tree alike; a name whose destination is not
// made is not written and takes no name from a later one; the tree lists
// its names in the order of their bytes.
TEST(named_destinations, merged_names_of_several_sources) {
    struct source {
        std::string dests, tree;
    };
    const std::vector<source> sources = {
        {"/a [0 /Fit] /b [0 /Fit]", "(a) [0 /FitH 5] (c) [0 /Fit]"},
        {"/a [0 /Fit] /a+1 [0 /Fit]", "(c) [0 /Fit] (a) [0 /Fit]"},
        {"/a [0 /Fit]", "(a) [0 /Fit]"},
    };
    std::vector<std::unique_ptr<carry_fixture>> files;
    std::vector<named_destination_list> lists;
    for (const source& s : sources) {
        auto& f = *files.emplace_back(std::make_unique<carry_fixture>(1));
        f.builder.set_catalog_extra("/Dests << " + s.dests + " >> /Names << /Dests << /Names [" + s.tree +
                                    "] >> >>");
        ASSERT_TRUE(f.load());
        lists.push_back(read_named_destinations(f.read.state, catalog_object(f.read.state),
                                                f.builder.catalog_number(), f.read.port));
    }
    // A /FitH destination is one the merge is given none for.
    made_nodes made;
    const merged_destinations merged = merge_named_destinations(
        {&lists[0], &lists[1], &lists[2]},
        [](std::size_t, const pdf_object* value) -> std::optional<pdf_object> {
            if (value->items()[1].is_name("FitH")) return std::nullopt;
            return *value;
        },
        made.maker());
    ASSERT_TRUE(merged.dests && merged.tree);
    strings keys;
    for (const dictionary_entry& e : merged.dests->entries()) keys.push_back(e.key);
    EXPECT_EQ(keys, (strings{"a", "b", "a+2", "a+1", "a+3"}));
    strings names;
    const std::vector<pdf_object>& items = merged.tree->get("Names")->items();
    for (std::size_t k = 0; k < items.size(); k += 2) names.push_back(destination_name_key(items[k]));
    EXPECT_EQ(names, (strings{"a", "a+4", "c", "c+1"}));
    EXPECT_EQ(merged.tree->write(), "<</Names [(a) [0 /Fit] (a+4) [0 /Fit] (c) [0 /Fit] (c+1) [0 /Fit]]>>");
}

TEST(named_destinations, none_in_the_file) {
    carry_fixture f(1);
    ASSERT_TRUE(f.load());
    f.carry->destinations().get_dests(true);
    EXPECT_TRUE(f.carry->destinations().dest_names.empty());
    EXPECT_TRUE(f.carry->destinations().dest_objects.empty());
    EXPECT_EQ(f.read.port.captions.back(), "Reading Destinations");
    EXPECT_TRUE(f.read.port.messages.empty());
}

}  // namespace
}  // namespace orvane::pdf
