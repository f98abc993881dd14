// The turn of a picture by its Exif orientation: where the stored picture's
// corners land in the upright one, read off the Exif definitions of the
// stored first row and first column, and the text the pages draw.
#include <array>
#include <gtest/gtest.h>
#include <string>

#include "images/exif_orientation.h"

namespace orvane::images {
namespace {

struct point {
    int x, y;
    bool operator==(const point&) const = default;
};
constexpr point TL{0, 1}, TR{1, 1}, BL{0, 0}, BR{1, 0};

point apply(const std::array<int, 6>& m, point p) {
    return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]};
}

TEST(ExifOrientation, StoredCornersLandWhereAViewerShowsThem) {
    struct row {
        int orientation;
        point top_left, top_right;  // where the stored picture's top corners show
        bool swaps;
    };
    const row rows[] = {
        {1, TL, TR, false},  // first row at the top, first column at the left
        {2, TR, TL, false},  // first row at the top, first column at the right
        {3, BR, BL, false},  // first row at the bottom, first column at the right
        {4, BL, BR, false},  // first row at the bottom, first column at the left
        {5, TL, BL, true},   // first row at the left, first column at the top
        {6, TR, BR, true},   // first row at the right, first column at the top
        {7, BR, TR, true},   // first row at the right, first column at the bottom
        {8, BL, TL, true},   // first row at the left, first column at the bottom
    };
    for (const row& r : rows) {
        const auto m = exif_unit_transform(r.orientation);
        EXPECT_EQ(apply(m, TL), r.top_left) << r.orientation;
        EXPECT_EQ(apply(m, TR), r.top_right) << r.orientation;
        EXPECT_EQ(exif_swaps_sides(r.orientation), r.swaps) << r.orientation;
    }
}

TEST(ExifOrientation, MatrixText) {
    EXPECT_EQ(exif_unit_matrix(6), "0 -1 1 0 0 1 cm ");
    EXPECT_EQ(exif_unit_matrix(2), "-1 0 0 1 1 0 cm ");
    // Upright, and values no viewer knows, draw the picture as stored.
    for (int o : {1, 0, 9, -3}) {
        EXPECT_EQ(exif_unit_matrix(o), "") << o;
        EXPECT_FALSE(exif_swaps_sides(o)) << o;
    }
}

}  // namespace
}  // namespace orvane::images
