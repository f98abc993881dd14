#pragma once
// Inputs and pixel tests shared by the multiple-copies tests: solid pages of
// 100 x 140 mm, each with a black square 5 points in from its top-left
// corner that shows where the page's head went, and a fixed date.

#include <chrono>
#include <cmath>
#include <string>

#include "base/ports.h"
#include "geometry/number_text.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "tools/imposition/ups/ups_layout.h"

namespace orvane::test {

class fixed_clock final : public base::clock_port {
public:
    std::chrono::system_clock::time_point now() const override {
        return std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 20517 + 12);  // 2026-03-05
    }
};

struct colour {
    double r, g, b;
};
inline constexpr colour palette[] = {{1, 0, 0}, {0, 0.8, 0}, {0, 0, 1},   {1, 1, 0},
                                     {1, 0, 1}, {0, 1, 1},   {1, 0.5, 0}, {0.5, 0, 1}};
inline constexpr double page_w = 283.46, page_h = 396.85;  // 100 by 140 mm

inline std::string coloured_pages(int count) {
    pdf_builder b;
    for (int i = 0; i < count; ++i) {
        const colour& c = palette[i % 8];
        page_spec p;
        p.media = box{0, 0, page_w, page_h};
        p.content = std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " rg 0 0 " +
                    std::to_string(page_w) + " " + std::to_string(page_h) + " re f 0 0 0 rg 5 " +
                    std::to_string(page_h - 15) + " 10 10 re f";
        b.add_page(p);
    }
    return b.build();
}

inline bool is_dark(const rgb& p) { return p.r + p.g + p.b < 150; }
inline bool is_white(const rgb& p) { return p.r > 235 && p.g > 235 && p.b > 235; }
inline bool near_colour(const rgb& p, const colour& c) {
    return std::abs(p.r - c.r * 255) < 40 && std::abs(p.g - c.g * 255) < 40 && std::abs(p.b - c.b * 255) < 40;
}
inline double pt(double mm) { return mm / 25.4 * 72; }

// A page of w x h millimetres as the reader gives a box written with two
// decimals of points.
inline geometry::rect page_mm(double w, double h) {
    return {0, 0, geometry::round_decimal(pt(w), 2), geometry::round_decimal(pt(h), 2)};
}

}  // namespace orvane::test
