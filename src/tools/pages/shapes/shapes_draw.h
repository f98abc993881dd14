#pragma once
// The shapes of a "_shapes.pdf" page as content text: where the shape stands
// on each page, each shape's path, its painting (stroke, fill, clip mask or
// gradient), the repeats and the page drawn before or after it, the page
// object and the page tree. Pure functions of their inputs: the engine only
// writes what they return. Every line ends with CR.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/marks.h"
#include "geometry/units.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/page/page_writer.h"
#include "pdf/writer/pdf_output.h"
#include "tools/pages/shapes/shapes_settings.h"

namespace orvane {

// The numbers of a file's own objects, taken from `numbers` after its page
// tree `tree` in this order: each output page followed by its content
// stream, then, for a gradient of two stops or more, its shading (its
// functions are numbered as they are written).
struct shapes_numbering {
    pdf::reference tree;
    pdf::object_numbers::sheet_numbers pages;
    std::int64_t shading = 0;  // 0: no gradient
};
shapes_numbering number_shapes(pdf::object_numbers& numbers, pdf::reference tree, std::int64_t pages,
                               std::size_t gradient_stops);

// The page indexes (from 0) that get the shape, for `count` source pages.
std::vector<std::int64_t> shapes_selected_pages(const shapes_settings& s, std::int64_t count);

// One coordinate field against its page extent: empty is the middle, a
// negative value (or "-0.00") measures from the far edge.
struct shapes_coords {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
shapes_coords shapes_resolve(const shapes_settings& s, double width, double height, geometry::unit u);

// What a run reads once.
struct shapes_run_values {
    std::string stroke;  // "c m y k K", empty for None
    std::string fill;    // "c m y k k", empty for None
    double radius = 0;   // signed points
    double radius_ctl = 0;
    std::int64_t repeat_count = 0;
    // The offsets from one copy to the next in exact points.
    double repeat_x = 0, repeat_y = 0;
};
shapes_run_values shapes_run(const shapes_settings& s, geometry::unit u);

// How a closed shape is painted.
struct shapes_paint {
    std::string stroke, fill;
    bool clip = false;      // the path is left for the clip mask
    bool gradient = false;  // two or more stops
    bool linear = false;
    std::string ang_rad;
    geometry::unit unit = geometry::unit::mm;
};
shapes_paint shapes_paint_of(const shapes_settings& s, const shapes_run_values& run, geometry::unit u);

// The gradient placed on a box (lower-left bx, by, size bw, bh): "q W n",
// the placement, the shading and "Q", after a CR; empty for a linear angle
// that is none of 0, 90, 180, 270. A radial shading is centred on the box's
// middle, or (`none`) on the origin where the path already stands centred.
enum class radial_centre { box_middle, none };
std::string shapes_gradient_block(const shapes_paint& p, double bx, double by, double bw, double bh,
                                  radial_centre centre = radial_centre::box_middle);
// The paint operator of the two colours: " s", " f", " b" or nothing.
std::string shapes_operator(const shapes_paint& p);

// The shapes, as each copy appends them.
std::string shapes_line_shape(const shapes_coords& c);
std::string shapes_box(const shapes_coords& c, const shapes_paint& p);
std::string shapes_rounded_box(const shapes_coords& c, double radius, double radius_ctl,
                               const shapes_paint& p);
std::string shapes_ellipse(const shapes_coords& c, double width, double height, geometry::ellipse_part part,
                           const shapes_paint& p);
std::string shapes_triangle(const shapes_coords& c, const shapes_paint& p);

// The free path: the unit calls mm(), inch() and cms() replaced by points,
// the first line the gradient's placement "CX,CY,W,H", the rest the path
// on one line, keeping numbers and the path operators m l c v y h re.
struct shapes_free_path {
    double cx = 0, cy = 0, w = 0, h = 0;
    std::string path;
};
std::string shapes_unit_calls(std::string_view text);
shapes_free_path shapes_parse_free(std::string_view text);
std::string shapes_free(const shapes_free_path& f, const shapes_paint& p);

// One page's content text and the page object around it.
struct shapes_page_input {
    std::int64_t form = 0;  // the source page's form object; 0 none
    bool selected = false;
    shapes_coords coords;
};
std::string shapes_content(const shapes_settings& s, const shapes_run_values& run, const shapes_paint& paint,
                           const shapes_page_input& page);
// Output page k, drawing form `form`. `annots`: the page's /Annots value
// (null: none).
pdf::new_page shapes_page(const shapes_numbering& n, std::int64_t k, std::int64_t form, double width,
                          double height, const shapes_settings& s, pdf::pdf_object annots = {});

}  // namespace orvane
