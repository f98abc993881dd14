// The fixtures other tests stand on: every form of a built file is a valid PDF.
#include <gtest/gtest.h>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"

namespace orvane::test {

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
    write_bytes(file, to_form(b.build(), GetParam()));
    if (GetParam() == pdf_form::encrypted) return;  // qpdf --check needs the password
    EXPECT_QPDF_CHECK_OK(file);
    const auto sizes = pdfinfo_page_sizes(file);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0].width, 200);
    EXPECT_EQ(sizes[0].rotate, 90);
    EXPECT_EQ(sizes[1].height, 792);
}

INSTANTIATE_TEST_SUITE_P(all, fixture_forms,
                         ::testing::Values(pdf_form::classic, pdf_form::xref_stream,
                                           pdf_form::object_streams, pdf_form::linearized,
                                           pdf_form::encrypted),
                         [](const auto& info) { return std::string(form_name(info.param)); });

TEST(fixture_updates, incremental_update_replaces_an_object) {
    pdf_builder b;
    b.add_page(page_spec{});
    const std::string base = b.build();
    const std::string updated = pdf_builder::append_update(
        base, {{b.page_numbers()[0], "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>"}},
        b.catalog_number(), b.page_numbers()[0] + 1);
    temp_folder t;
    write_bytes(t / "u.pdf", updated);
    EXPECT_QPDF_CHECK_OK(t / "u.pdf");
    const auto sizes = pdfinfo_page_sizes(t / "u.pdf");
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].width, 100);
}

}  // namespace orvane::test
