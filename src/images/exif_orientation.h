#pragma once
// How a viewer shows a picture stored with an Exif orientation (1 to 8):
// the stored picture is mirrored and turned so that its top lies at the top,
// and for orientations 5 to 8 its width and height change places. A PDF
// viewer ignores the tag, so whoever places a JPEG on a page draws the turn
// itself; every place that puts an album picture on a page goes through
// these, so the picture shows as a photo viewer shows it.

#include <array>
#include <string>

namespace orvane::images {

// True for orientations 5 to 8: the picture a viewer shows is as wide as
// the stored one is high.
bool exif_swaps_sides(int orientation);

// The matrix (a b c d e f, as a PDF "cm" takes it) that maps the stored
// picture's unit square onto the unit square of the upright picture. Drawn
// right before the image, after the scale to the upright picture's size,
// so it moves nothing outside that square. The identity for orientation 1
// and for any value outside 1 to 8.
std::array<int, 6> exif_unit_transform(int orientation);

// The same as content stream text, "a b c d e f cm " with a trailing blank;
// empty where the transform is the identity, so an upright picture's
// drawing stays as it was.
std::string exif_unit_matrix(int orientation);

}  // namespace orvane::images
