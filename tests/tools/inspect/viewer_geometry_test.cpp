// The viewer's geometry: fitting, zoom ranges, the shown part, canvas to
// picture, the measuring modes, the crop rectangle and the crop.txt line.
#include <gtest/gtest.h>

#include "tools/inspect/pdf_viewer/viewer_geometry.h"

namespace orvane::inspect {
namespace {

using geometry::unit;

TEST(viewer_fit, page_sizes) {
    const struct {
        double w, h;
        int fw, fh;
    } cases[] = {
        {595.28, 841.89, 325, 459},
        {612, 792, 325, 420},
        {841.89, 595.28, 325, 229},
        {300, 600, 230, 460},
        {650, 920, 325, 460},
        {500, 500, 325, 325},
        {0, 842, 0, 0},
        {595, 0, 0, 0},
        {-10, 20, 0, 0},
    };
    for (const auto& c : cases) {
        const fitted_size f = fit_page(c.w, c.h);
        // The failure text names the page size, since the loop carries on after a mismatch.
        EXPECT_EQ(f.width, c.fw) << c.w << " x " << c.h;
        EXPECT_EQ(f.height, c.fh) << c.w << " x " << c.h;
    }
}

TEST(viewer_zoom, ranges_and_shown_part) {
    // At zoom 2 the limit is a quarter of the side: 595 / 4 = 148.75, cut to 148.
    EXPECT_EQ(zoom_range(595, 2.0).minimum, -148);
    EXPECT_EQ(zoom_range(595, 2.0).maximum, 148);
    EXPECT_EQ(zoom_range(595, 1.0).minimum, 0);
    EXPECT_EQ(zoom_range(595, 1.0).maximum, 0);
    // The last two arguments are the centre of the shown part: x is 297 - 297.5 / 2 = 148.25, cut
    // to 148.
    const shown_part s = shown(595, 842, 2.0, 297, 421);
    EXPECT_EQ(s.width, 297);
    EXPECT_EQ(s.height, 421);
    EXPECT_EQ(s.x, 148);
    EXPECT_EQ(s.y, 210);
    // Scrolled to the end of the range the shown part stays inside.
    const shown_part end = shown(595, 842, 2.0, 297 + 148, 421);
    EXPECT_LE(end.x + end.width, 595);
}

// A canvas of 326 by 151 spans 325 by 150 steps, so one step is exactly two picture units and the
// results can be worked by hand: canvas x 90 is 180, and at 72 units an inch that is 2.50 in or
// 63.50 mm.
TEST(viewer_measure, modes_on_a_650_by_300_picture) {
    const shown_part whole = shown(650, 300, 1.0, 325, 150);
    const picture_point at90 = to_picture(whole, 90, 0, 326, 151);
    EXPECT_DOUBLE_EQ(at90.x, 180);
    const struct {
        measure_mode mode;
        unit u;
        double cx, cy;
        std::string px3, py3;
    } cases[] = {
        {measure_mode::top_left, unit::mm, 90, 0, "63.50", "0.00"},
        {measure_mode::top_right, unit::mm, 90, 0, "165.81", "0.00"},
        {measure_mode::top_left, unit::in, 90, 0, "2.50", "0.00"},
        {measure_mode::bottom_left, unit::mm, 0, 150, "0.00", "0.00"},
        {measure_mode::top_left, unit::in, 325, 0, "9.03", "0.00"},
        {measure_mode::bottom_right, unit::in, 325, 150, "0.00", "0.00"},
    };
    for (const auto& c : cases) {
        const auto f =
            measure_click(c.mode, 1, to_picture(whole, c.cx, c.cy, 326, 151), 650, 300, c.u, "", "");
        // An unset field reads as "-", which matches no expected text and so fails without
        // dereferencing an empty optional.
        EXPECT_EQ(f.px_3.value_or("-"), c.px3);
        EXPECT_EQ(f.py_3.value_or("-"), c.py3);
    }
    // Two points: point 1 clears and sets, point 2 sets and gives the distance.
    auto first = measure_click(measure_mode::two_points, 1, to_picture(whole, 90, 0, 326, 151), 650, 300,
                               unit::mm, "", "");
    EXPECT_TRUE(first.clear);
    EXPECT_EQ(*first.px_1, "63.50");
    auto second = measure_click(measure_mode::two_points, 2, to_picture(whole, 270, 0, 326, 151), 650, 300,
                                unit::mm, *first.px_1, *first.py_1);
    EXPECT_EQ(*second.px_2, "190.50");
    // The distance is taken per axis: 190.50 - 63.50 = 127.00 across, 0.00 down.
    EXPECT_EQ(*second.px_3, "127.00");
    EXPECT_EQ(*second.py_3, "0.00");
    auto alone = measure_click(measure_mode::two_points, 2, to_picture(whole, 270, 0, 326, 151), 650, 300,
                               unit::mm, "", "");
    // With point 1 empty the distance counts from zero, so it equals point 2's own position.
    EXPECT_EQ(*alone.px_3, "190.50");
    // Margins and crop.
    auto right = measure_click(measure_mode::margins, 2, to_picture(whole, 324, 149, 326, 151), 650, 300,
                               unit::mm, "", "");
    // Point 2 measures from the right edge: canvas 324 is 648, and the 2 units left of 650 are
    // 0.71 mm.
    EXPECT_EQ(*right.px_2, "0.71");
    EXPECT_FALSE(right.px_1.has_value());
    auto crop = measure_click(measure_mode::crop, 1, at90, 650, 300, unit::mm, "", "");
    // In crop mode a click neither clears nor fills these fields.
    EXPECT_FALSE(crop.clear || crop.px_1 || crop.px_3);
    // A canvas with no drawn area maps to the shown part's corner.
    EXPECT_DOUBLE_EQ(to_picture(whole, 5, 5, 1, 1).x, 0);
}

TEST(viewer_crop, rectangle_margins_and_line) {
    const shown_part whole = shown(595, 842, 1.0, 297, 421);
    // Dragging from either corner must give the same margins.
    for (const bool reversed : {false, true}) {
        const auto m = reversed
                           ? crop_rectangle(373, 516, 68, 77, 58, 67, 326, 460, whole, 595, 842, unit::mm)
                           : crop_rectangle(68, 77, 373, 516, 58, 67, 326, 460, whole, 595, 842, unit::mm);
        // The corners lie 10 steps inside the canvas, whose origin is 58, 67: across, 10 * 595 /
        // 325 = 18.31 units, or 6.46 mm; down, 10 * 842 / 459 = 18.34, or 6.47 mm.
        EXPECT_EQ(crop_line(m), "left~6.46|top~6.47|right~6.46|bottom~6.47\n");
    }
    const auto in = crop_rectangle(68, 77, 373, 516, 58, 67, 326, 460, whole, 595, 842, unit::in);
    EXPECT_EQ(crop_line(in), "left~0.25|top~0.25|right~0.25|bottom~0.25\n");
    // Empty margins still write all four keys.
    EXPECT_EQ(crop_line({}), "left~|top~|right~|bottom~\n");
}

}  // namespace
}  // namespace orvane::inspect
