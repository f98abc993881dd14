#pragma once
// The cases the imposition tools' typed-margin tables share: pages that
// fill a sheet differently turned, margins the print area does not leave,
// margins that cost a column or a row and margins beside which nothing
// fits, and the count of what fits made by hand.

#include <cstdint>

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
inline constexpr typed_margins margin_cases[] = {{"60", ""},  {"", "60"},    {"60", "300"}, {"10", "10"},
                                                 {"235", ""}, {"", "420.5"}, {"320", ""},   {"", "475"}};

// A length in millimetres as a field of unit `u` shows it.
inline std::string shown_in_unit(double mm, geometry::unit u) {
    using geometry::unit;
    return geometry::fixed_number(u == unit::mm ? mm : u == unit::cm ? mm / 10 : mm / 25.4, 2);
}

// How many sides of `len` with `gutter` between them fit in `room`, with
// the fit's 0.01 pt slack, counted one by one.
inline std::int64_t fitting_by_hand(double room, double len, double gutter) {
    std::int64_t k = 0;
    while ((k + 1) * len + k * gutter <= room + 0.01) ++k;
    return k;
}

}  // namespace orvane::test
