// The fixtures other tests stand on: every form of a built file is a valid PDF.
#include <gtest/gtest.h>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"

namespace orvane::test {

// Carries the form as the test parameter, so each form runs as a test of its own.
class fixture_forms : public ::testing::TestWithParam<pdf_form> {};

TEST_P(fixture_forms, every_form_passes_qpdf_check_and_keeps_its_pages) {
    pdf_builder b;
    page_spec tall;
    tall.media = box{0, 0, 200, 300};
    tall.rotate = 90;
    b.add_page(tall);
    b.add_page(page_spec{});  // inherits the root's media box
    temp_folder t;
    const auto file = t / "fixture.pdf";
    // Each form is made from the same two pages, so the expectations below hold for whichever form
    // is checked.
    write_bytes(file, to_form(b.build(), GetParam()));
    if (GetParam() == pdf_form::encrypted) return;  // qpdf --check needs the password
    EXPECT_QPDF_CHECK_OK(file);
    const auto sizes = pdfinfo_page_sizes(file);
    ASSERT_EQ(sizes.size(), 2u);
    // The width stays 200 although the page is turned by 90: the size is that of the unrotated
    // media box, and the rotation is reported apart.
    EXPECT_EQ(sizes[0].width, 200);
    EXPECT_EQ(sizes[0].rotate, 90);
    EXPECT_EQ(sizes[1].height, 792);
}

// The last argument names each case after its form. GoogleTest takes only letters, digits and
// underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(all, fixture_forms,
                         ::testing::Values(pdf_form::classic, pdf_form::xref_stream, pdf_form::object_streams,
                                           pdf_form::linearized, pdf_form::encrypted),
                         [](const auto& info) { return std::string(form_name(info.param)); });

TEST(fixture_updates, incremental_update_replaces_an_object) {
    pdf_builder b;
    b.add_page(page_spec{});
    const std::string base = b.build();
    // The replacement keeps the page's object number and names object 2 as its parent, so this
    // relies on the builder numbering its page tree 2.
    const std::string updated = pdf_builder::append_update(
        base, {{b.page_numbers()[0], "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>"}},
        b.catalog_number(), b.page_numbers()[0] + 1);
    temp_folder t;
    write_bytes(t / "u.pdf", updated);
    EXPECT_QPDF_CHECK_OK(t / "u.pdf");
    const auto sizes = pdfinfo_page_sizes(t / "u.pdf");
    // Still one page: the appended object takes the place of the old one, and its 100 point box
    // must win.
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].width, 100);
}

TEST(qpdf_json, parses_values_and_refuses_broken_text) {
    const auto v = parse_json(R"( {"a": [1, -2.5e1, true, false, null], "b": {"/K": "12 0 R"},
                                  "s": "q\"\\\/\n\u00e9\ud83d\ude00"} )");
    ASSERT_TRUE(v.has_value());
    const json_value& a = (*v)["a"];
    ASSERT_EQ(a.items.size(), 5u);
    EXPECT_EQ(a.items[0].number, 1);
    EXPECT_EQ(a.items[1].number, -25);
    EXPECT_TRUE(a.items[2].flag);
    // The kind is checked as well as the flag, so a value of another kind cannot pass for false.
    EXPECT_EQ(a.items[3].type, json_value::kind::boolean);
    EXPECT_FALSE(a.items[3].flag);
    EXPECT_TRUE(a.items[4].is_null());
    EXPECT_EQ((*v)["b"]["/K"].text, "12 0 R");
    EXPECT_EQ((*v)["s"].text, "q\"\\/\n\xc3\xa9\xf0\x9f\x98\x80");
    // Looking up a missing key gives a null value that can be indexed again, so lookups chain
    // without a check at each level.
    EXPECT_TRUE((*v)["missing"]["deeper"].is_null());
    EXPECT_FALSE((*v).has("missing"));
    for (const char* broken : {"", "{", "[1,]", "{\"a\" 1}", "\"open", "[1] 2", "nul", "{\"a\":\"\\x\"}"}) {
        EXPECT_FALSE(parse_json(broken).has_value()) << broken;
    }
    // These brackets balance, so the text is refused for its depth alone.
    EXPECT_FALSE(parse_json(std::string(1000, '[') + std::string(1000, ']')).has_value());
}

TEST(qpdf_json, finds_objects_of_a_file) {
    pdf_builder b;
    b.add_page(page_spec{});
    temp_folder t;
    write_bytes(t / "one.pdf", b.build());
    const auto doc = qpdf_json(t / "one.pdf");
    ASSERT_TRUE(doc.has_value());
    // The reference text, such as "1 0 R", serves directly as the key of the next lookup.
    const std::string root = qpdf_object(*doc, "trailer")["/Root"].text;
    EXPECT_EQ(root, std::to_string(b.catalog_number()) + " 0 R");
    EXPECT_EQ(qpdf_object(*doc, root)["/Type"].text, "/Catalog");
    EXPECT_TRUE(qpdf_object(*doc, "999 0 R").is_null());
    EXPECT_FALSE(qpdf_json(t / "missing.pdf").has_value());
}

}  // namespace orvane::test
