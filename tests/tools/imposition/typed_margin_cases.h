#pragma once
// The cases the imposition tools' typed-margin tables share: pages that
// fill a sheet differently turned, margins the print area does not leave,
// margins that cost a column or a row and margins beside which nothing
// fits, and the count of what fits made by hand.

#include <cmath>
#include <cstdint>
#include <string>

#include "geometry/number_text.h"
#include "geometry/units.h"

namespace orvane::test {

struct margin_page {
    const char* name;
    double w, h;  // millimetres
};
inline constexpr margin_page margin_pages[] = {
    {"card 90 x 55", 90, 55}, {"A6", 105, 148}, {"DL", 99, 210}, {"A4", 210, 297}};

// The left margin and the one across (top or bottom, by the tool), in
// millimetres; empty for none.
struct typed_margins {
    const char* left;
    const char* across;
};
// "1" and "13" lie inside the press's unprintable edge (the print area
// starts 2.5 to 5 mm in at the side, 12.5 mm at the head and foot), or
// leave it for the marks' room alone.
inline constexpr typed_margins margin_cases[] = {{"60", ""},  {"", "60"},    {"60", "300"}, {"10", "10"},
                                                 {"235", ""}, {"", "420.5"}, {"320", ""},   {"", "475"},
                                                 {"1", ""},   {"", "13"},    {"1", "13"}};
inline constexpr int margin_case_count = sizeof(margin_cases) / sizeof(margin_cases[0]);

// A length in millimetres as a field of unit `u` shows it.
inline std::string shown_in_unit(double mm, geometry::unit u) {
    using geometry::unit;
    return geometry::fixed_number(u == unit::mm ? mm : u == unit::cm ? mm / 10 : mm / 25.4, 2);
}

// The refusal of a typed margin `typed` (a field's text, `field` its name)
// of `margin` points where the print area starts `inset` points from that
// edge and the marks reach `room` past a page: the pages (`pages` names
// them) or only the marks stand outside, and the least is inset + room in
// the unit, rounded up to a hundredth so that typing it keeps them in.
// Empty where the margin keeps both in.
inline std::string margin_edge_by_hand(const std::string& field, const std::string& typed, double margin,
                                       double inset, double room, const std::string& pages, bool cut_marks,
                                       geometry::unit u) {
    if (margin + 0.01 >= inset + room) return {};
    const double per_unit = u == geometry::unit::mm ? 72 / 25.4 : u == geometry::unit::cm ? 72 / 2.54 : 72;
    const double least = std::ceil((inset + room) / per_unit * 100 - 1e-6) / 100;
    const std::string what = margin + 0.01 < inset ? pages : cut_marks ? "the cut marks" : "the marks";
    return field + " \"" + typed + "\" puts " + what + " outside the print area; the least is " +
           geometry::short_number(least) + " " + std::string(geometry::unit_text(u)) + ".";
}

// How many sides of `len` with `gutter` between them fit in `room`, with
// the fit's 0.01 pt slack, counted one by one.
inline std::int64_t fitting_by_hand(double room, double len, double gutter) {
    std::int64_t k = 0;
    while ((k + 1) * len + k * gutter <= room + 0.01) ++k;
    return k;
}

}  // namespace orvane::test
