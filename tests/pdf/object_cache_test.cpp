// The per-file cache as the tools read the catalog, the page tree and the
// objects a walk meets once.
#include <gtest/gtest.h>

#include <string>

#include "pdf/object_cache.h"
#include "pdf/object_lookup.h"
#include "pdf/reader_test_support.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

std::string three_pages() {
    test::pdf_builder b;
    for (int i = 0; i < 3; ++i) b.add_page({});
    // Named by the catalog, so that qpdf keeps it, but read by no analysis.
    const int note = b.add_object("<< /Note (kept for the walk) >>");
    b.set_catalog_extra("/PageMode /UseNone /Notes " + std::to_string(note) + " 0 R");
    return b.build();
}

// The catalog and the page-tree root every tool reads are the values the
// analysis read, in each form qpdf can give the file (the catalog packed in
// an object stream included).
TEST(object_cache, the_catalog_and_the_page_tree_are_the_analysis_values) {
    for (const auto form : {test::pdf_form::classic, test::pdf_form::xref_stream, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        test::read_result r;
        test::analyze_file(r, test::to_form(three_pages(), form));
        ASSERT_TRUE(r.ok);
        const pdf_object& catalog = catalog_object(r.state);
        EXPECT_TRUE(catalog.get("Type") && catalog.get("Type")->is_name("Catalog"));
        EXPECT_TRUE(catalog.get("PageMode") && catalog.get("PageMode")->is_name("UseNone"));
        // The one value, not a second parse of the catalog's text.
        const auto header = read_object_header(r.state.root_object, 0);
        ASSERT_TRUE(header);
        EXPECT_EQ(&catalog, &cached_object(r.state, header->number));
        EXPECT_EQ(&catalog, &catalog_object(r.state));
        const pdf_object& tree = page_tree_object(r.state);
        ASSERT_TRUE(catalog.get("Pages"));
        EXPECT_EQ(&tree, &cached_object(r.state, catalog.get("Pages")->ref_number()));
        EXPECT_EQ(tree.get("Count")->as_int(), 3);
        EXPECT_TRUE(r.port.messages.empty());
    }
    // No file read: no catalog, no tree, and nothing kept for them.
    reader_state none;
    EXPECT_TRUE(catalog_object(none).is_null());
    EXPECT_TRUE(page_tree_object(none).is_null());
    EXPECT_TRUE(none.parsed_objects.empty());
}

// An object a walk reads once is parsed and not kept; one the cache holds
// is handed out as it is kept; one the file lacks is null.
TEST(object_cache, an_object_read_once_is_kept_only_when_it_was_kept_before) {
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        test::read_result r;
        test::analyze_file(r, test::to_form(three_pages(), form));
        ASSERT_TRUE(r.ok);
        // The note, by its text: qpdf numbers the objects afresh when it packs them.
        std::int64_t note = 0;
        for (const xref_entry& entry : r.state.entries) {
            const std::int64_t number = entry.number;
            if (number <= 0) continue;
            const std::string_view text = find_object(r.state, number);
            if (text.find("kept for the walk") != std::string_view::npos &&
                text.find("ObjStm") == std::string_view::npos)
                note = number;
        }
        ASSERT_GT(note, 0);
        ASSERT_EQ(r.state.parsed_objects.count(note), 0u);
        pdf_object own;
        const pdf_object& once = object_once(r.state, note, own);
        EXPECT_EQ(&once, &own);
        ASSERT_TRUE(once.get("Note"));
        EXPECT_EQ(once.get("Note")->source(), "(kept for the walk)");
        EXPECT_EQ(r.state.parsed_objects.count(note), 0u);
        // Once kept, the kept value is handed out and `own` is left alone.
        const pdf_object& kept = cached_object(r.state, note);
        pdf_object untouched;
        EXPECT_EQ(&object_once(r.state, note, untouched), &kept);
        EXPECT_TRUE(untouched.is_null());
        const pdf_object copy = parsed_object(r.state, note);
        EXPECT_EQ(copy.get("Note")->source(), "(kept for the walk)");
        pdf_object missing;
        EXPECT_TRUE(object_once(r.state, 999, missing).is_null());
    }
}

}  // namespace
}  // namespace orvane::pdf
