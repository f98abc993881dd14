// The sheet marks stand at the exact points of the frame and of their fixed
// millimetre lengths, in every unit: each position below is worked by hand
// from 1 in = 72 pt and 1 mm = 72 / 25.4 pt, to the digits its writer keeps
// (three for a translation, six for a coordinate, two for a path length).
// A piece that rounded a length to two decimals of points or of the
// preferred unit first (3 mm as 0.12 in, 8.64 pt) stands elsewhere.
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "geometry/marks.h"
#include "geometry/number_text.h"
#include "sheet_marks/sheet_marks.h"

namespace orvane::sheets {
namespace {

using geometry::unit;

// The frame as a tool hands it: the typed lengths, in points.
sheet_frame frame_in(unit u, double sheet_wd, double sheet_ht, double left, double bottom, double block) {
    const double per = u == unit::in ? 72 : u == unit::cm ? 72 / 2.54 : 72 / 25.4;
    return {u, sheet_wd * per, sheet_ht * per, left * per, bottom * per, block * per};
}

TEST(sheet_marks_points, every_piece_stands_at_the_exact_points) {
    // 17.72 x 25.2 in (1275.84 x 1814.4 pt); the block 0.4 in (28.8 pt) from
    // the left, 0.5 in (36 pt) up, 24 in (1728 pt) high.
    const sheet_frame in = frame_in(unit::in, 17.72, 25.2, 0.4, 0.5, 24);
    // 45 x 64 cm; the block 1.05 cm (29.763780 pt) from the left.
    const sheet_frame cm = frame_in(unit::cm, 45, 64, 1.05, 2, 50);
    // 640 x 450 mm; the block's top 600 mm (1700.787402 pt) up.
    const sheet_frame mm = frame_in(unit::mm, 640, 450, 20, 0, 600);
    plate on_plate;
    on_plate.name = "Plate";
    plate cm_plate = on_plate;
    cm_plate.pl_x = 52, cm_plate.pl_y = 74, cm_plate.pl_o = 2.05;
    const struct {
        const char* what;
        std::function<std::string()> text;
        const char* holds;
    } cases[] = {
        // 1275.84 - 28.8 + 8.503937 (3 mm) = 1255.543937; 36 + 864 = 900.
        {"right register mark, inches", [&] { return side_register_marks(in); },
         "q 1 0 0 1 1255.544 900.000 cm "},
        // 28.8 - 8.503937 = 20.296063.
        {"left register mark, inches", [&] { return side_register_marks(in); },
         "q 1 0 0 1 20.296 900.000 cm "},
        // Middle 637.92; 36 + 1728 + 8.503937 = 1772.503937.
        {"colour strip, inches", [&] { return top_colour_strip(in); }, "q 1 0 0 1 637.920 1772.504 cm "},
        // 1700.787402 + 8.503937 = 1709.291339, never 1700.79 + 8.5.
        {"colour strip, millimetres", [&] { return top_colour_strip(mm); }, "q 1 0 0 1 907.087 1709.291 cm "},
        // 1247.04 + 3.76886 mm rise (10.683383) = 1257.723383; 36 + 2 mm
        // (5.669291) = 41.669291.
        {"job description, inches", [&] { return job_description(in, "Job", "10", {}); },
         "q 1 0 0 1 1257.723 41.669 cm "},
        // 29.763780 - 14.
        {"job band, centimetres", [&] { return job_band(cm, plate{}, "Red", "0 1 1 0", 14, false); },
         "q 0 1 1 0 k 15.76378 0 11.2 "},
        // 637.92 - 20 mm (56.692913) = 581.227087.
        {"cyan letter patch, inches", [&] { return colour_letter_patches(in, on_plate); },
         "q 1 0 0 0 k 581.23 -22.68 28.35 28.35 re f"},
        // (52 - 45) / 2 cm = 99.212598; 2.05 cm = 58.110236.
        {"plate placement, centimetres", [&] { return plate_placement(cm, cm_plate); },
         "1 0 0 1 99.213 58.110 cm "},
        // A 3 mm circle, 8.503937 across.
        {"register mark circle", [] { return geometry::register_mark(0, 0, 0); },
         "1 0 0 1 -4.252 -4.252 cm\r0 4.252 m\r"},
        // Patches 4 mm (11.338583) apart, the first 7 mm (19.842520) out.
        {"colour bar steps", [] { return geometry::register_mcmykd(0, 0, 0, 100); },
         "q 1 0 0 1 19.843 0.000 cm \r1 0 0 0 k  -5.67 -5.67 11.34 11.34 re f 1 0 0 1 11.339 0.000 cm "},
        // A target's first patch 21 mm (59.527559) back.
        {"register target start", [] { return geometry::register_colord(0, 0, 0); },
         "1 0 0 1 -59.528 0.000 cm "},
    };
    for (const auto& c : cases) {
        const std::string t = c.text();
        EXPECT_NE(t.find(c.holds), std::string::npos) << c.what << "\n" << t.substr(0, 400);
    }
}

// The right side lay scale starts at the last whole unit inside the sheet:
// a width that comes back from points with binary noise stays whole.
TEST(sheet_marks_points, the_right_side_lay_scale_starts_on_the_whole_unit) {
    plate p;
    p.name = "Plate", p.side_lay = true;
    for (const double width : {320.0, 450.0, 640.0, 1000.0, 297.0}) {
        const sheet_frame f = frame_in(unit::mm, width, 450, 10, 0, 0);
        const std::string lay = side_lay_marks(f, p);
        // Its first tick stands at width - 4 mm, from 30 to 55 mm up.
        const std::string tick =
            geometry::stream_number((width - 4) / 25.4 * 72, geometry::mark_decimals) + " 85.04 m " +
            geometry::stream_number((width - 4) / 25.4 * 72, geometry::mark_decimals) + " 155.91 l s ";
        EXPECT_NE(lay.find(tick), std::string::npos) << width << "\n" << lay.substr(0, 300);
    }
}

}  // namespace
}  // namespace orvane::sheets
