/*
 * Turns a list of colour stops into the PDF objects of an axial or radial shading. The shading
 * refers to a stitching function, which joins one linear blend for each pair of neighbouring
 * stops. These references are worked out from the first object number, so the dictionaries must be
 * written in the order they are listed, under consecutive numbers.
 */
#include "pdf/gradient.h"

#include <algorithm>

#include "geometry/colors.h"
#include "geometry/number_text.h"

namespace orvane::pdf {

std::string gradient_color(std::string_view color) { return geometry::cmyk_or_black(color); }

// Spreads n stops evenly over 0 to 1: stop 1 of 4 lies at 1/3, written to two decimals. Fewer than
// two stops give 0, which avoids dividing by zero.
std::string even_stop_location(std::size_t i, std::size_t n) {
    if (n < 2) return geometry::fixed_number(0, 2);
    return geometry::fixed_number(static_cast<double>(i) * (1.0 / static_cast<double>(n - 1)), 2);
}

std::vector<std::string> gradient_bounds(const std::vector<gradient_stop>& stops) {
    std::vector<std::string> bounds;
    if (stops.size() < 3) return bounds;
    const std::size_t n = stops.size();
    double previous = 0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const std::string& typed = stops[i].location;
        const auto value = geometry::whole_number(typed);
        // A location that is in range and in order keeps its text as typed.
        if (value && *value >= 0 && *value <= 1 && *value >= previous) {
            bounds.push_back(typed);
            previous = *value;
            continue;
        }
        double bound = 0;
        if (value) {
            bound = *value;
        } else {
            // A location that does not read as a number takes its evenly spaced place.
            bound = geometry::read_number(even_stop_location(i, n));
        }
        bound = std::clamp(bound, 0.0, 1.0);
        bound = std::max(bound, previous);
        bounds.push_back(geometry::short_number(bound));
        previous = bound;
    }
    return bounds;
}

std::vector<std::string> gradient_dictionaries(std::int64_t first, gradient_kind kind,
                                               const std::vector<gradient_stop>& stops) {
    std::vector<std::string> out;
    if (stops.size() < 2) return out;
    const std::size_t n = stops.size();
    const std::string function = std::to_string(first + 1);
    if (kind == gradient_kind::axial) {
        out.push_back("<</ColorSpace /DeviceCMYK/AntiAlias false/Coords[0.0 0.0 1.0 0.0]/Function " +
                      function + " 0 R/Extend[true true]/Domain[0.0 1.0]/ShadingType 2>>");
    } else {
        // Both circles share a centre, with radius 0 and 1, so the first stop is in the middle and
        // the last at the rim.
        out.push_back("<</ColorSpace /DeviceCMYK/AntiAlias false/Coords[0.0 0.0 0.0 0.0  0.0 1.0]/Function " +
                      function + " 0 R/Extend[true true]/Domain[0.0 1.0]/ShadingType 3>>");
    }

    std::string stitching = "<</FunctionType 3/Encode[";
    for (std::size_t i = 1; i < n; ++i) stitching += " 0.0 1.0";
    stitching += " ] /Domain[0.0 1.0]/Functions[";
    // The blends start at first + 2, after the shading and the stitching function.
    for (std::size_t i = 1; i < n; ++i)
        stitching += " " + std::to_string(first + 1 + static_cast<std::int64_t>(i)) + " 0 R";
    stitching += " ]/Bounds[";
    // A stitching function needs exactly one bound between each two pieces;
    // a table with a location in an end stop, an emptied inner one or a
    // number out of order would have too many, too few or falling bounds.
    for (const std::string& b : gradient_bounds(stops)) stitching += " " + b;
    stitching += " ]>>";
    out.push_back(std::move(stitching));

    for (std::size_t i = 1; i < n; ++i) {
        out.push_back("<</C0[" + gradient_color(stops[i - 1].color) + "]/C1[" +
                      gradient_color(stops[i].color) + "]/FunctionType 2/N 1.0/Domain[0.0 1.0]>>");
    }
    return out;
}

// Returns the next free number: three stops from 10 fill 10 to 13 and return 14. Fewer than two
// stops write nothing and return `first`.
std::int64_t write_gradient(pdf_output& out, std::int64_t first, gradient_kind kind,
                            const std::vector<gradient_stop>& stops) {
    std::int64_t next = first;
    for (const std::string& dictionary : gradient_dictionaries(first, kind, stops)) {
        out.write_object(next, std::to_string(next) + " 0 obj\r" + dictionary + "\rendobj");
        ++next;
    }
    return next;
}

}  // namespace orvane::pdf
