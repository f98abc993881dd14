#pragma once
// Where a page's content paints its rectangles, read apart from the code
// under test: the page's content (as qpdf decodes it) is run with its q, Q
// and cm into every form it draws (each with its /Matrix and its own
// resources), and each `re` is given with the matrix in force where it is
// painted. A test file whose pages each paint a rectangle of their own
// learns from it the matrix that places each source page on a sheet.

#include <array>
#include <string>
#include <vector>

#include "support/qpdf_json.h"

namespace orvane::test {

using page_matrix = std::array<double, 6>;  // [a b c d e f]

// `m` applied, then `n`.
page_matrix matrix_then(const page_matrix& m, const page_matrix& n);
// The point (x, y) placed by `m`.
std::array<double, 2> matrix_at(const page_matrix& m, double x, double y);

struct drawn_rect {
    std::array<double, 4> re{};  // x y width height as written
    page_matrix m{1, 0, 0, 1, 0, 0};
};

// Every rectangle page `page_ref` ("12 0 R") paints, in the order its
// content paints them, of a file read by qpdf_json_with_streams.
std::vector<drawn_rect> drawn_rects(const json_value& doc, const std::string& page_ref);

}  // namespace orvane::test
