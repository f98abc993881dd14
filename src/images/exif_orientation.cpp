#include "images/exif_orientation.h"

namespace orvane::images {

bool exif_swaps_sides(int orientation) { return orientation >= 5 && orientation <= 8; }

std::array<int, 6> exif_unit_transform(int orientation) {
    // Image space puts the stored picture's first row at the top of the unit
    // square; each entry sends that square to the upright one (y upwards).
    switch (orientation) {
        case 2: return {-1, 0, 0, 1, 1, 0};   // mirrored left to right
        case 3: return {-1, 0, 0, -1, 1, 1};  // a half turn
        case 4: return {1, 0, 0, -1, 0, 1};   // mirrored top to bottom
        case 5: return {0, -1, -1, 0, 1, 1};  // mirrored across the top-left diagonal
        case 6: return {0, -1, 1, 0, 0, 1};   // stored a quarter turn anticlockwise: turned clockwise
        case 7: return {0, 1, 1, 0, 0, 0};    // mirrored across the top-right diagonal
        case 8: return {0, 1, -1, 0, 1, 0};   // stored a quarter turn clockwise: turned anticlockwise
        default: return {1, 0, 0, 1, 0, 0};
    }
}

std::string exif_unit_matrix(int orientation) {
    const std::array<int, 6> m = exif_unit_transform(orientation);
    if (m == std::array<int, 6>{1, 0, 0, 1, 0, 0}) return {};
    std::string t;
    for (int v : m) t += std::to_string(v) + ' ';
    return t + "cm ";
}

}  // namespace orvane::images
