#pragma once
// The gradient writer: a DeviceCMYK shading (axial or radial) through a list
// of colour stops, as three kinds of objects:
//   the shading (ShadingType 2 from (0,0) to (1,0), or 3 from the circle of
//   radius 0 to the circle of radius 1 at (0,0)), which a page names,
//   the stitching function (FunctionType 3) over 0..1 that it leads to,
//   a linear blend (FunctionType 2) from each stop to the next.
// Every tool that fills with a gradient (add text, add shapes, variable
// data) writes it here; the content stream paints it with "sh" through a
// matrix that maps the unit shading onto the filled area.
//
// A stop table as the stop-list buttons leave it (empty end locations, inner
// locations "0.00" evenly spaced, colours of four numbers) comes out with its
// cell texts unchanged. A typed cell that would make a function readers
// refuse is repaired instead: see gradient_bounds and gradient_color.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/writer/copy_writer.h"

namespace orvane::pdf {

struct gradient_stop {
    std::string color;     // CMYK text, "0 0 0 1"
    std::string location;  // "0.50", or empty for an end stop

    bool operator==(const gradient_stop&) const = default;
};

enum class gradient_kind { axial, radial };

// The colour text a stop writes: its own text when it holds exactly four
// numbers, else Black ("0 0 0 1").
std::string gradient_color(std::string_view color);

// The bounds of the stitching function, one per inner stop (n - 2 for n
// stops). An inner location that is a number from 0 to 1, not below the
// bound before it, is written as typed. Otherwise the bound is the number
// typed (an empty or unreadable cell: the stop's even spacing i / (n - 1)),
// held within 0..1 and never below the bound before it. Locations typed
// into the first or the last stop do not count: those stops are the ends.
std::vector<std::string> gradient_bounds(const std::vector<gradient_stop>& stops);

// The blend from one stop's colour to the next one's.
pdf_object gradient_blend(const gradient_stop& from, const gradient_stop& to);
// The stitching function over the blends, one between each two stops.
pdf_object gradient_stitching(const std::vector<gradient_stop>& stops, std::span<const reference> blends);
// The shading painted through the stitching function.
pdf_object gradient_shading(gradient_kind kind, reference stitching);

// Writes the shading under `shading`, the number its pages name, and its
// functions as new objects of the output; fewer than two stops write
// nothing.
void write_gradient(pdf_output& out, reference shading, gradient_kind kind,
                    const std::vector<gradient_stop>& stops);

// The location text the stop-list buttons give inner stop i of n: i / (n-1)
// as "0.00".
std::string even_stop_location(std::size_t i, std::size_t n);

}  // namespace orvane::pdf
