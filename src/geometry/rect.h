#pragma once
// A rectangle in points, held by its lower-left and upper-right corners.
// PDF lets a file list a box's corners in any order ([0 841.89 595.28 0] is
// an A4 page), so a rectangle is put in order when it is built and every
// width and height taken of it is at least zero.

#include <array>
#include <string>

namespace orvane::geometry {

class rect {
public:
    rect() = default;
    // Any two opposite corners, in any order.
    rect(double xa, double ya, double xb, double yb);

    double left() const { return x0_; }
    double bottom() const { return y0_; }
    double right() const { return x1_; }
    double top() const { return y1_; }
    double width() const { return x1_ - x0_; }
    double height() const { return y1_ - y0_; }
    bool empty() const { return width() <= 0 || height() <= 0; }

    // The region both hold; where they do not meet, an empty rectangle at
    // the edge where they come nearest (width or height 0), never one
    // turned inside out.
    rect intersect(const rect& other) const;
    // The rectangle around the four corners placed by an affine matrix in
    // PDF order [a b c d e f]: (x, y) goes to (a x + c y + e, b x + d y + f).
    rect transform(const std::array<double, 6>& m) const;
    // x and y exchanged: the box of a page shown a quarter turned.
    rect swapped() const { return {y0_, x0_, y1_, x1_}; }

    // "x0 y0 x1 y1" in the short decimal form, as the reader keeps a box.
    std::string text() const;

    // Written out: the files that include the PDF library build as C++17.
    bool operator==(const rect& o) const {
        return x0_ == o.x0_ && y0_ == o.y0_ && x1_ == o.x1_ && y1_ == o.y1_;
    }
    bool operator!=(const rect& o) const { return !(*this == o); }

private:
    double x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
};

}  // namespace orvane::geometry
