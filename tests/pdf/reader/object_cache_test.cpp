// The per-file cache as the tools read the catalog, the page tree and the
// objects a walk meets once.
#include <gtest/gtest.h>
#include <string>

#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_view.h"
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
    for (const auto form :
         {test::pdf_form::classic, test::pdf_form::xref_stream, test::pdf_form::object_streams}) {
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

// A fetched object lists each key once, as its last value, however its
// names stand: a name beside the same name is a key and its value (a
// border's "/S /S") and no key twice, three in a row are, and a key
// repeated past many others is found too.
TEST(object_cache, a_fetched_object_lists_each_key_once) {
    std::string many;
    for (int k = 0; k < 70; ++k) many += "/K" + std::to_string(k) + " " + std::to_string(k) + " ";
    struct row {
        const char* what;
        std::string body;
        bool mended;
        const char* key;
        const char* value;  // the source of `key`'s value after the fetch
    };
    const row rows[] = {
        {"a border style", "<< /BS << /W 1 /S /S >> /S /D >>", false, "S", "/D"},
        {"names side by side", "<< /A /B /B /C >>", false, "B", "/C"},
        {"three in a row", "<< /S /S /S /U >>", true, "S", "/U"},
        {"a key again after a pair", "<< /Type /Annot /BS << /S /S >> /Type /Widget >>", true, "Type",
         "/Widget"},
        {"a pair in a string beside the key", "<< /T (/T) /T 2 >>", true, "T", "2"},
        {"a key again past many", "<< /K0 (first) " + many + ">>", true, "K0", "0"},
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.what);
        test::pdf_builder b;
        b.add_page({});
        const int object = b.add_object(c.body);
        b.set_catalog_extra("/Extra " + std::to_string(object) + " 0 R");
        test::read_result r;
        test::analyze_file(r, b.build());
        ASSERT_TRUE(r.ok);
        const std::string_view text = find_object(r.state, object);
        // Read as the reader's texts are read: as listing each key once.
        const object_text_parts parts = parse_object_text(text, repeated_keys::known_absent);
        std::size_t count = 0;
        for (const dictionary_entry& e : parts.value.entries()) count += e.key == c.key ? 1 : 0;
        EXPECT_EQ(count, 1u);
        ASSERT_TRUE(parts.value.get(c.key));
        EXPECT_EQ(parts.value.get(c.key)->source(), c.value);
        EXPECT_EQ(text.find(c.body) == std::string_view::npos, c.mended) << text;
    }
}

// The analysis of a long file keeps the page tree's nodes parsed (what the
// pages inherit points into them) and lets go of each page once it has
// read it past the first few thousand values: a long file's every page
// held parsed outweighed the file. A page read again after that answers as
// it did, its inherited attributes included.
TEST(object_cache, the_analysis_keeps_the_nodes_and_lets_go_of_a_long_files_pages) {
    // A reader that keeps few values shows it on a small file.
    constexpr int half = 300;
    test::pdf_builder b;
    b.set_root_attributes("/MediaBox [0 0 595 842]");
    for (int i = 0; i < half; ++i) b.add_page({.content = ""});
    b.group_pages("/Rotate 90");
    for (int i = 0; i < half; ++i) b.add_page({.media = test::box{0, 0, 300, 400}, .content = ""});
    b.group_pages("/Rotate 180");
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        test::read_result r;
        r.state.options.page_rotations = true;
        r.state.options.parsed_values_kept = half;
        test::analyze_file(r, test::to_form(b.build(), form));
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.state.pages.size(), 2u * half);
        // Once the cache has held more than it keeps, every page is let go
        // of, the first ones too.
        std::size_t kept = 0;
        for (const reference& page : r.state.pages) kept += r.state.parsed_objects.count(page.number);
        EXPECT_EQ(kept, 0u);
        EXPECT_EQ(r.state.parsed_objects.count(r.state.pages.back().number), 0u);
        // The root and the two nodes under it, by their place in the tree.
        std::size_t nodes = 0;
        for (const auto& [number, value] : r.state.parsed_objects) nodes += value.has("Kids") ? 1 : 0;
        EXPECT_EQ(nodes, 3u);
        EXPECT_EQ(r.state.page_dim[0].width(), 842);  // turned by the node's quarter turn
        EXPECT_EQ(r.state.page_dim.back().width(), 300);
        EXPECT_TRUE(r.state.diff_rot);
        // Read again, through the cache, as a later step reads it.
        const page_view first(r.state, r.state.pages[1].number, r.port);
        EXPECT_EQ(first.turn(), 90);
        const page_view last(r.state, r.state.pages.back().number, r.port);
        EXPECT_EQ(last.turn(), 180);
        EXPECT_TRUE(r.port.messages.empty());
    }
}

}  // namespace
}  // namespace orvane::pdf
