#pragma once
// The one writer of the pages and sheets the tools make: a tool hands it the
// page's boxes as rectangles, its resources and its content streams, and it
// builds the page dictionary as a value, which the output document writes
// under the page's number, so every box of every tool is written by the
// same number rule.
//
// The written form:
//   "N 0 obj" CR "<</Type /Page [/Annots A ]/Parent P 0 R /MediaBox [x0 y0 x1 y1]
//   [/CropBox [...] ][/BleedBox [...] ][/TrimBox [...] ]/Resources <<...>>
//   /Contents [C 0 R ][ /Rotate R][ extra entries]>>" CR "endobj"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geometry/rect.h"
#include "pdf/object.h"

namespace orvane::pdf {

struct new_page {
    std::int64_t number = 0;  // the page object
    std::int64_t parent = 0;  // its page tree
    geometry::rect media;
    std::optional<geometry::rect> crop, bleed, trim;
    // The /Annots value (an array or a reference); null for none.
    pdf_object annots;
    // A dictionary (see `page_resources`); null: the page has no /Resources.
    pdf_object resources;
    // The content streams in drawing order; none: "/Contents []".
    std::vector<std::int64_t> contents;
    int rotate = 0;  // 0: no /Rotate
    // Entries after all the others, in order.
    std::vector<std::pair<std::string, pdf_object>> extra;
};

// The box of a sheet or page of width by height points with its lower-left
// corner at the origin; a side given negative counts by its size, as the
// sheet fields always have.
geometry::rect sheet_box(double width, double height);

// A box as the pages carry it: "[x0 y0 x1 y1]", each number its exact points
// by `geometry::stream_number` ("[0 0 595.275591 841.889764]" for A4 from
// its millimetres), never a size rounded to two or three decimals first.
pdf_object box_value(const geometry::rect& box);

// The resource dictionary of named objects: "<</P4 4 0 R /P5 5 0 R >>" for
// `prefix` "P" and numbers 4 and 5 (an empty list gives "<<>>"), in the
// order they first come. A number of 0 stands for no object and is left
// out; one listed twice (a form that several cells show) is named once: a
// dictionary with a key twice is not a valid PDF.
pdf_object named_references(std::string_view prefix, std::span<const std::int64_t> numbers);

// A page's resources: "<<[/Font <</Tpage F 0 R>> ]/XObject <<...>>>>", the
// mark font (0 for none) and the XObjects given; further kinds of resources
// are set on the value by the caller ("ExtGState", "Shading", ...).
pdf_object page_resources(std::int64_t tpage_font, pdf_object xobjects);

// The page dictionary "<<...>>", which the output document writes under
// the page's number (pdf_output::add_page).
pdf_object page_dictionary(new_page page);

}  // namespace orvane::pdf
