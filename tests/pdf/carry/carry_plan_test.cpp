// The run's carry plan: which catalogs go through the carry (those that
// hold or lead to destinations, or carry labels), never a catalog whose
// /Names holds other trees alone; what both copy paths ask of it (the
// labels read, the names of the run's one reading, the opening action, the
// attachments); and the labels it gives the output,
// re-based on the new pages or, for sheets that keep every page's place,
// the source's tree as it stands.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/carry/carry_plan.h"
#include "pdf/carry/page_labels.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader_test_support.h"
#include "support/pdf_builder.h"

using namespace orvane;
using namespace orvane::pdf;

namespace {

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// Two pages and a catalog with `before`, a reference to an object of its
// own holding `held` (none when empty), then `after` among its entries.
struct fixture {
    std::string bytes;
    int held = 0;
};

fixture catalog_fixture(const std::string& extra_before, const std::string& held_text,
                        const std::string& extra_after) {
    test::pdf_builder b;
    const int first = b.add_page({});
    b.add_page({});
    // "@P" stands for the first page's reference.
    const auto paged = [&](std::string text) {
        for (std::size_t at; (at = text.find("@P")) != std::string::npos;) text.replace(at, 2, ref(first));
        return text;
    };
    fixture f;
    f.held = b.add_object(held_text.empty() ? "null" : paged(held_text));
    std::string entries = extra_before;
    if (!held_text.empty()) entries += ref(f.held);
    entries += extra_after;
    // A comment among the entries, as some producers write them.
    b.set_catalog_extra(paged(entries) + " % the catalog's own\n");
    f.bytes = b.build();
    return f;
}

struct catalog_case {
    const char* what;
    std::string before, held, after;
    bool carried, labels, open_action_of_its_own;
    // What both copy paths ask of the plan: labels read, the names its one
    // reading gives, an opening action, attachments.
    bool labels_read;
    std::size_t names;
    bool opens, attaches;
};

TEST(carry_plan, tells_which_catalogs_go_through_the_carry) {
    const std::vector<catalog_case> cases = {
        {"nothing to carry", "", "", "", false, false, false, false, 0, false, false},
        {"labels alone", "/PageLabels ", "<< /Nums [0 << /S /r >>] >>", "", true, true, false, true, 0, false,
         false},
        // Labels of no dictionary: the catalog goes through the carry, and
        // no reader finds a label in them.
        {"labels that are no tree", "/PageLabels ", "5", "", true, true, false, false, 0, false, false},
        {"an opening action in place", "/OpenAction [@P /Fit]", "", "", true, false, false, false, 0, true,
         false},
        {"an opening action of its own", "/OpenAction ", "<< /S /GoTo /D [@P /Fit] >>", "", true, false, true,
         false, 0, true, false},
        {"an older /Dests", "/Dests ", "<< /a [@P /Fit] >>", "", true, false, false, false, 1, false, false},
        {"a name tree's /Dests", "/Names << /Dests ", "<< /Names [(a) [@P /Fit] (b) [@P /Fit]] >>", " >>",
         true, false, false, false, 2, false, false},
        {"a /Names of its own", "/Names ", "<< /Dests << /Names [] >> >>", "", true, false, false, false, 0,
         false, false},
        // The harmless near shape: a /Names in place holding other trees.
        {"a /Names of attached files alone", "/Names << /EmbeddedFiles ", "<< /Names [] >>", " >>", false,
         false, false, false, 0, false, true},
        {"viewer settings alone", "/ViewerPreferences ", "<< /FitWindow true >>", "", false, false, false,
         false, 0, false, false},
    };
    for (const catalog_case& c : cases) {
        SCOPED_TRACE(c.what);
        const fixture f = catalog_fixture(c.before, c.held, c.after);
        test::read_result r;
        test::analyze_file(r, f.bytes);
        ASSERT_TRUE(r.ok);
        const carry_plan plan(r.state);
        EXPECT_EQ(plan.catalog_carried(), c.carried);
        EXPECT_EQ(plan.has_labels(), c.labels);
        EXPECT_EQ(plan.open_action(), c.open_action_of_its_own ? f.held : 0);
        EXPECT_NE(plan.catalog(), 0);
        EXPECT_EQ(plan.page_labels({0, 1}).has_value(), c.labels_read);
        EXPECT_EQ(plan.labels().has_value(), c.labels_read);
        const auto names = plan.names(r.port);
        EXPECT_EQ(names->list.dests.size() + names->list.tree.size(), c.names);
        // The one reading: asked again, the plan gives it as it stands.
        EXPECT_EQ(plan.names(r.port).get(), names.get());
        EXPECT_EQ(r.state.named_destination_readings, 1u);
        EXPECT_EQ(plan.opening_action() != nullptr, c.opens);
        EXPECT_EQ(plan.attachments() != nullptr, c.attaches);
    }
}

TEST(carry_plan, labels_follow_the_pages_shown_or_stand_as_the_source_has_them) {
    const fixture f =
        catalog_fixture("/PageLabels ", "<< /Nums [0 << /S /r >> 1 << /P (A-) /St 7 >>] >>", "");
    test::read_result r;
    test::analyze_file(r, f.bytes);
    ASSERT_TRUE(r.ok);
    const carry_plan plan(r.state);

    // The source's pages read "i" and "A-" (a prefix with no numbering, so
    // its /St counts for nothing). Its second page shown twice, then an
    // inserted page, then its first: "A-", "A-", "", "i", set among the
    // catalog's entries.
    catalog_options options;
    plan.set_page_labels(options, {1, 1, -1, 0});
    ASSERT_EQ(options.rebuilt_entries().size(), 1u);
    EXPECT_EQ(options.rebuilt_entries()[0].first, "PageLabels");
    EXPECT_EQ(options.rebuilt_entries()[0].second.write(), "<</Nums [0 <</P (A-)>> 2 <<>> 3 <</S /r>>]>>");
    // Pages that keep their places keep the tree the catalog names.
    catalog_options in_place;
    plan.set_page_labels(in_place, {});
    EXPECT_TRUE(in_place.rebuilt_entries().empty());

    const auto catalog = [&] {
        return carried_object::copied(std::string(get_object(r.state, plan.catalog(), r.port)));
    };
    // Sheets that keep every page's place keep the source's tree as it is.
    carried_object kept = catalog();
    EXPECT_FALSE(plan.relabel(kept, {}));
    EXPECT_FALSE(kept.edited());
    EXPECT_EQ(kept.value().get("PageLabels")->ref_number(), f.held);

    carried_object moved = catalog();
    EXPECT_TRUE(plan.relabel(moved, {1, 0}));
    EXPECT_TRUE(moved.edited());
    // The two pages swapped: "A-", "i".
    EXPECT_EQ(moved.value().get("PageLabels")->write(), "<</Nums [0 <</P (A-)>> 1 <</S /r>>]>>");
}

TEST(carry_plan, a_source_without_labels_gives_none) {
    const fixture f = catalog_fixture("", "", "");
    test::read_result r;
    test::analyze_file(r, f.bytes);
    ASSERT_TRUE(r.ok);
    const carry_plan plan(r.state);
    catalog_options options;
    plan.set_page_labels(options, {0, -1, 1});
    EXPECT_TRUE(options.rebuilt_entries().empty());
    carried_object catalog = carried_object::copied(std::string(get_object(r.state, plan.catalog(), r.port)));
    EXPECT_FALSE(plan.relabel(catalog, {1, 0}));
    EXPECT_FALSE(catalog.value().has("PageLabels"));
}

}  // namespace
