// The step-and-repeat plan holds one layout for each size of page (and one
// fit for each back), however the sizes come, and an index a sheet: a
// layout a page would hold hundreds of bytes a sheet, more than the file
// itself. Each sheet still reads the layout its own page gives.
#include <gtest/gtest.h>
#include <vector>

#include "tools/imposition/ups/ups_layout.h"
#include "tools/imposition/ups/ups_step_repeat.h"

namespace orvane {
namespace {

using geometry::unit;

const geometry::rect a4{0, 0, 595.28, 841.89};
const geometry::rect a5{0, 0, 419.53, 595.28};

struct plan_case {
    const char* name;
    const char* sizes;  // the pages' sizes in order, 'a' A4 and 'b' A5, repeated to 2,000 pages
    bool duplex;
    std::size_t layouts, fits;
};

TEST(ups_step_repeat_plan, pages_of_one_size_share_one_layout) {
    const plan_case cases[] = {
        {"every page A4", "a", false, 1, 0},
        {"duplex, every page A4", "a", true, 2, 1},
        {"A4 then A5 in turn", "ab", false, 2, 0},
        {"A4 pairs then A5 pairs", "aabb", false, 2, 0},
        {"duplex, A4 then A5 in turn", "ab", true, 2, 1},
        {"duplex, A4 pairs then A5 pairs", "aabb", true, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sizes = c.sizes;
        std::vector<geometry::rect> boxes;
        for (std::size_t k = 0; k < 2000; ++k) boxes.push_back(sizes[k % sizes.size()] == 'a' ? a4 : a5);
        ups_settings s;
        s.duplex = c.duplex;
        const step_repeat_plan plan = ups_step_repeat_plan(s, boxes, unit::mm, {});
        ASSERT_TRUE(plan.ok) << plan.message;
        ASSERT_EQ(plan.sheets(), boxes.size());
        EXPECT_EQ(plan.layouts.size(), c.layouts);
        EXPECT_EQ(plan.fits.size(), c.fits);
        // Each sheet's layout is the one its page (a back: its front's) gives.
        for (std::size_t k = 0; k < boxes.size(); k += 7) {
            const auto index = static_cast<std::int64_t>(k);
            const bool on_front = ups_backs_sheet_before(s, index);
            const auto own =
                ups_sheet_layout(s, boxes[on_front ? k - 1 : k], unit::mm, {}, ups_back_sheet(s, index));
            ASSERT_TRUE(own.ok);
            EXPECT_EQ(plan.layout(k).ocol, own.layout.ocol);
            EXPECT_EQ(plan.layout(k).orow, own.layout.orow);
            EXPECT_EQ(plan.layout(k).left_off, own.layout.left_off);
            EXPECT_EQ(plan.layout(k).pg_width, own.layout.pg_width);
            EXPECT_EQ(plan.fit(k) != nullptr, on_front);
        }
    }
}

}  // namespace
}  // namespace orvane
