// The copied file's page tree in the "Last Page" form, with a copy of the
// last page after every other page.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/page_tree_writer.h"
#include "pdf/writer_test_support.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"

namespace orvane::pdf {
namespace {

TEST(PageTree, LastPageFormPutsACopyOfTheLastPageAfterEveryOtherPage) {
    test::pdf_builder b;
    b.set_root_attributes("/MediaBox [0 0 300 300] /Rotate 90");
    // Widths tell the pages apart: 300 (the tree's box), 310, 320, and the
    // last page's own 200 (its turn inherited).
    for (const double width : {0.0, 310.0, 320.0, 200.0}) {
        test::page_spec p;
        if (width != 0) p.media = test::box{0, 0, width, width == 200 ? 100.0 : 300.0};
        b.add_page(p);
    }
    test::read_pages r;
    test::read_with_pages(r, b.build());
    ASSERT_TRUE(r.read.ok);
    copy_writer_options options;
    options.pages = page_handling::page_full;
    options.catalog = document_pages_catalog();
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
    const double widths[] = {300, 200, 310, 200, 320, 200};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(sizes[i].rotate, 90) << i;
        EXPECT_EQ(sizes[i].width, widths[i]) << i;
    }
    // Each copy is a page object of its own, and the table has no gaps.
    const auto doc = test::qpdf_json(dir / "last.pdf");
    ASSERT_TRUE(doc.has_value());
    std::vector<std::string> pages = test::qpdf_pages(*doc);
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(std::unique(pages.begin(), pages.end()), pages.end());
    EXPECT_EQ(test::unresolved_references(*doc), std::vector<std::string>{});
    EXPECT_EQ(test::numbering_faults(dir / "last.pdf"), std::vector<std::string>{});
}

}  // namespace
}  // namespace orvane::pdf
