// The viewer's working copy and one-page files: every page of test files,
// inherited resources and rotation among them, comes out as a file qpdf
// accepts that renders like the source page.
#include <gtest/gtest.h>

#include "pdf/library/pdf_library.h"
#include "pdf/page_reader.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/inspect/pdf_viewer/viewer_document.h"

namespace orvane::inspect {
namespace {

std::string inherited_file() {
    test::pdf_builder b;
    const int form =
        b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "0 0 1 rg 0 0 100 100 re f");
    b.set_root_attributes("/Resources << /XObject << /X " + std::to_string(form) +
                          " 0 R >> >> /MediaBox [0 0 300 400]");
    test::page_spec first;
    first.content = "q 1 0 0 1 20 30 cm /X Do Q 1 0 0 rg 200 300 40 40 re f";
    b.add_page(first);
    test::page_spec turned;
    turned.rotate = 90;
    turned.content = "q 2 0 0 1 10 10 cm /X Do Q";
    b.add_page(turned);
    b.group_pages("/Rotate 180");
    test::page_spec own;
    own.media = test::box{0, 0, 200, 250};
    own.content = "0 1 0 rg 10 10 50 50 re f";
    b.add_page(own);
    return b.build();
}

TEST(viewer_document, one_page_files_render_like_their_source_pages) {
    test::temp_folder dir;
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        const std::string source = test::to_form(inherited_file(), form);
        pdf::reader_state state;
        test::recording_user_port user;
        state.options = viewer_options();
        state.mb = base::file_bytes(source);
        ASSERT_TRUE(pdf::analyze(state, user));
        const working_copy copy = make_working_copy(state, user);
        EXPECT_TRUE(user.messages.empty());
        ASSERT_EQ(state.pages.size(), 3u);
        EXPECT_EQ(loaded_caption(state.pages.size()), "PDF Loaded - 3 pages");
        for (std::int64_t page = 1; page <= 3; ++page) {
            const auto file = one_page_file(copy, state, page);
            ASSERT_TRUE(file.has_value());
            const auto path = dir / ("page" + std::to_string(page) + ".pdf");
            test::write_bytes(path, *file);
            EXPECT_QPDF_CHECK_OK(path);
            const auto expected = pdf::render_pdf_bytes(source, static_cast<int>(page));
            const auto got = pdf::render_pdf_bytes(*file, 1);
            ASSERT_TRUE(expected.result && got.result) << page;
            EXPECT_EQ(got.picture.width, expected.picture.width) << page;
            EXPECT_EQ(got.picture.height, expected.picture.height) << page;
            EXPECT_TRUE(got.picture.pixels == expected.picture.pixels)
                << "page " << page << " " << test::form_name(form);
        }
        EXPECT_FALSE(one_page_file(copy, state, 0).has_value());
        EXPECT_FALSE(one_page_file(copy, state, 4).has_value());
    }
}

TEST(viewer_document, a_document_without_pages_loads_with_none) {
    pdf::reader_state state;
    test::recording_user_port user;
    state.options = viewer_options();
    state.mb =
        base::file_bytes(std::string("%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 "
                                     "obj\n<< /Type /Pages /Kids [] /Count 0 >>\n"
                                     "endobj\nxref\n0 3\n0000000000 65535 f \n0000000009 00000 n "
                                     "\n0000000058 00000 n \ntrailer\n<< /Size 3 /Root 1 0 R >>\n"
                                     "startxref\n110\n%%EOF\n"));
    ASSERT_TRUE(pdf::analyze(state, user)) << (user.messages.empty() ? "" : user.messages[0]);
    EXPECT_EQ(loaded_caption(state.pages.size()), "PDF Loaded - 0 pages");
    const working_copy copy = make_working_copy(state, user);
    EXPECT_FALSE(one_page_file(copy, state, 1).has_value());
    EXPECT_EQ(loaded_caption(1), "PDF Loaded - 1 page");
}

TEST(viewer_document, render_refuses_what_is_no_pdf) {
    EXPECT_FALSE(pdf::render_pdf_bytes("not a pdf", 1).result);
    EXPECT_FALSE(pdf::render_pdf_bytes(test::simple_pdf(1), 2).result);
    const auto one = pdf::render_pdf_bytes(test::simple_pdf(1, 100, 50), 1);
    ASSERT_TRUE(one.result);
    EXPECT_EQ(one.picture.width, 100);
    EXPECT_EQ(one.picture.height, 50);
}

}  // namespace
}  // namespace orvane::inspect
