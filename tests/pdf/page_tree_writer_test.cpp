// The copied file's page tree in the "Last Page" form, with a copy of the
// last page after every other page.
#include <gtest/gtest.h>

#include "pdf/page_tree_writer.h"
#include "pdf/writer_test_support.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/reference_texts.h"

namespace orvane::pdf {
namespace {

TEST(PageTree, LastPageFormPutsACopyOfTheLastPageAfterEveryOtherPage) {
    test::pdf_builder b;
    b.set_root_attributes("/MediaBox [0 0 300 300] /Rotate 90");
    for (int i = 0; i < 4; ++i) {
        test::page_spec p;
        if (i == 3) p.media = test::box{0, 0, 200, 100};  // the last page: its own size, inherited turn
        b.add_page(p);
    }
    test::read_pages r;
    test::read_with_pages(r, b.build());
    ASSERT_TRUE(r.read.ok);
    copy_writer_options options;
    options.pages = page_handling::page_full;
    options.catalog = document_pages_catalog();
    const std::int64_t tree = r.read.state.last_obj + 1;
    const auto lookup = r.lookup();
    const tool_phase phase = [&](tool_phase_context& c) -> std::optional<std::string> {
        write_last_page_tree(c, lookup);
        return std::nullopt;
    };
    test::temp_folder dir;
    bool warned = false;
    const auto result =
        write_copy(dir / "last.pdf", r.read.state, options, lookup, phase, r.read.port, warned);
    ASSERT_TRUE(result.written) << result.error;
    EXPECT_QPDF_CHECK_OK(dir / "last.pdf");
    const auto sizes = test::pdfinfo_page_sizes(dir / "last.pdf");
    ASSERT_EQ(sizes.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(sizes[i].rotate, 90) << i;
        EXPECT_EQ(sizes[i].width, i % 2 == 1 ? 200 : 300) << i;
    }
    const std::string bytes = test::read_bytes(dir / "last.pdf");
    const auto& pages = r.read.state.pages;
    EXPECT_NE(bytes.find("/Count 6 /Kids [\r" + test::text_of(pages[0]) + " " + std::to_string(tree + 1) +
                         " 0 R " + test::text_of(pages[1]) + " " + std::to_string(tree + 2) + " 0 R " +
                         test::text_of(pages[2]) + " " + std::to_string(tree + 3) + " 0 R]"),
              std::string::npos);
    EXPECT_NE(bytes.find("/Size " + std::to_string(tree + 4) + " "), std::string::npos);
}

}  // namespace
}  // namespace orvane::pdf
