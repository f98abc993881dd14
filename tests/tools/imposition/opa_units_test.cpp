// The OPA marks of multiple copies and single copy under inches and
// centimetres: their margins open as the millimetres they are (3, 13.5 and
// 2 mm in the preferred unit), so the marks stay in the band above the
// copies; rendered, no mark stands over a copy.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "frame/run_modes.h"
#include "geometry/units.h"
#include "scripts/headless_host.h"
#include "state/app_state.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;

// One red page of 90 x 55 mm, no mark of its own.
std::string red_card() {
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, 255.12, 155.91};
    p.content = "1 0 0 rg 0 0 255.12 155.91 re f";
    b.add_page(p);
    return b.build();
}

bool red(const test::rgb& p) { return p.r > 200 && p.g < 80 && p.b < 80; }
// What an OPA mark paints: its white disc or its black dot and ring. (The
// hairline seam between two blocks of copies is neither.)
bool mark(const test::rgb& p) { return (p.r > 235 && p.g > 235 && p.b > 235) || p.r + p.g + p.b < 150; }

TEST(opa_in_every_unit, no_mark_stands_over_a_copy) {
    const auto tools = tools::builtin_tools();
    for (const char* word : {"ups", "single_copy"}) {
        for (const unit u : {unit::in, unit::cm, unit::mm}) {
            SCOPED_TRACE(std::string(word) + " " + geometry::unit_text(u));
            test::temp_folder dir;
            const fs::path in = dir / "card.pdf";
            test::write_bytes(in, red_card());
            app_state state;
            state.pref_unit = geometry::unit_text(u);
            state.run_mode = scripts::run_mode_replaying;
            state.files = {in};
            test::recording_user_port user;
            user.answers = {true, true, true};
            scripts::headless_host host(tools, user);
            // Copies side by side with no gutter, no cut mark and no sheet
            // centre mark (which stands over them by design): the block of
            // copies is one red rectangle.
            // The dots' white discs 2 mm round them, the least margins that
            // keep them in the print area: 2.5 + 2 mm from the sides, 12.5 +
            // 2 from the head and foot, typed in the unit.
            const std::string margins = u == unit::in   ? "|s_margin~0.18|t_margin~0.58"
                                        : u == unit::cm ? "|s_margin~0.45|t_margin~1.45"
                                                        : "|s_margin~4.5|t_margin~14.5";
            host.show_tool_step(word, "xg~0|yg~0|cut_marks~0|sheet_centre~0|opa~1" + margins, state);
            ASSERT_EQ(state.files.size(), 1u);
            ASSERT_NE(state.files.front(), in) << (user.messages.empty() ? "" : user.messages.back());
            const auto page = test::render_page(state.files.front(), 1, 36);
            ASSERT_TRUE(page) << "pdftoppm failed";
            // The red block's bounds, then nothing of a mark inside it.
            int left = page->width, right = -1, top = page->height, bottom = -1;
            const auto pixel = [&](int x, int y) {
                const std::size_t i = (static_cast<std::size_t>(y) * page->width + x) * 3;
                return test::rgb{static_cast<unsigned char>(page->pixels[i]),
                                 static_cast<unsigned char>(page->pixels[i + 1]),
                                 static_cast<unsigned char>(page->pixels[i + 2])};
            };
            for (int y = 0; y < page->height; ++y)
                for (int x = 0; x < page->width; ++x)
                    if (red(pixel(x, y))) {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
            ASSERT_LT(left, right);
            ASSERT_LT(top, bottom);
            int marked = 0;
            // One pixel in from the block's edges, where antialiasing blends.
            for (int y = top + 1; y < bottom; ++y)
                for (int x = left + 1; x < right; ++x)
                    if (mark(pixel(x, y))) ++marked;
            EXPECT_EQ(marked, 0) << "of " << (right - left) * (bottom - top) << " pixels";
        }
    }
}

}  // namespace
}  // namespace orvane
