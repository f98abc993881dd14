#include <gtest/gtest.h>
#include <string>

#include "support/pdf_builder.h"
#include "support/step_pages.h"

namespace orvane {
namespace {

// A box's corners listed in one of the four orders a file may use.
enum class corners { plain, top_first, right_first, both_swapped };

std::string box_text(double x0, double y0, double x1, double y1, corners order) {
    const test::box b = [&] {
        switch (order) {
            case corners::top_first: return test::box{x0, y1, x1, y0};
            case corners::right_first: return test::box{x1, y0, x0, y1};
            case corners::both_swapped: return test::box{x1, y1, x0, y0};
            default: return test::box{x0, y0, x1, y1};
        }
    }();
    return b.text();
}

// Four A4 pages whose boxes all list their corners in `order`: the media
// box, a crop box inside it, bleed, trim and art boxes inside that. Each
// page draws shapes that show which way up it stands and how far it is cut.
std::string boxed_file(corners order) {
    test::pdf_builder b;
    for (int i = 0; i < 4; ++i) {
        test::page_spec p;
        p.extra = "/MediaBox " + box_text(0, 0, 595.28, 841.89, order) + " /CropBox " +
                  box_text(10, 20, 585.28, 831.89, order) + " /BleedBox " +
                  box_text(15, 25, 580.28, 826.89, order) + " /TrimBox " +
                  box_text(25, 35, 570.28, 816.89, order) + " /ArtBox " +
                  box_text(40, 50, 555.28, 801.89, order);
        p.content = test::upright_marks(i);
        b.add_page(p);
    }
    return b.build();
}

}  // namespace

// Readers take a box's corners in any order, and so does every tool: on a
// file whose boxes list them top first, right first or both, each step
// writes what it writes for the plain boxes, page for page as poppler
// renders it (a box the tool writes through may keep its order).
TEST(box_corner_orders, every_step_gives_the_output_of_the_plain_boxes) {
    test::for_each_page_step([](const scripts::tool_registry& tools, const std::string& word,
                                const std::string& line) {
        const test::step_pages plain = test::run_step_pages(tools, word, line, boxed_file(corners::plain));
        ASSERT_EQ(plain.said, "");
        ASSERT_FALSE(plain.pages.empty());
        EXPECT_TRUE(plain.faults.empty());
        for (const corners order : {corners::top_first, corners::right_first, corners::both_swapped}) {
            SCOPED_TRACE(static_cast<int>(order));
            test::expect_same_pages(plain, test::run_step_pages(tools, word, line, boxed_file(order)));
        }
    });
}

}  // namespace orvane
