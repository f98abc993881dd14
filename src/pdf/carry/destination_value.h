#pragma once
// Small readers of destination values shared by the carry-over's parts: the
// page reference that opens a destination array, where a destination opens
// on its page, and the cleaned form of a destination name (where a holder
// keeps its destination is the reader's, reader/destinations).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/rect.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/page/annotation_placement.h"
#include "pdf/reader/destinations.h"

namespace orvane::pdf {

// The first item of a destination array "[3 0 R /XYZ 0 792 0]" when it is a
// reference: its span inside `array`, its number and generation (whether
// that is the page's generation is for the caller to say).
struct destination_page {
    std::string_view span;
    std::int64_t number = 0;
    std::int64_t generation = 0;
};
std::optional<destination_page> page_of_destination(std::string_view array);
// The same read from an array's value (its span the first item's bytes);
// nullopt for a value that is no array.
std::optional<destination_page> page_of_destination(const pdf_object& array);

// Whether a value is one of the names /XYZ, /Fit, /FitH, /FitV, /FitR,
// /FitB, /FitBH, /FitBV.
bool is_fit_name(const pdf_object& value);

// Whether a value holds a destination array at any depth (an outline
// item's /Dest, a link's action, a name tree's leaf): an array whose second
// item names a view ("/XYZ", "/Fit...").
bool holds_destination(const pdf_object& value);

// The spot a destination array opens its page at: /XYZ's left and top,
// the line of /FitH or /FitV (one coordinate), the middle of /FitR's box;
// neither for /Fit or null coordinates.
struct destination_spot {
    std::optional<double> x, y;
};
destination_spot spot_of_destination(const pdf_object& array);

// A destination array (page, view name, coordinates) pointed at `new_page`
// (its object number) with its coordinates placed by `m`, the matrix that draws the
// page's content on the new page: a jump target stays on the spot it
// marked wherever the page lands, turned, moved or scaled. A line of /FitH
// or /FitBH that a quarter turn stands upright becomes the line of /FitV or
// /FitBV, and back; a null coordinate stays null. An /XYZ array is
// written with its five entries, those it lacked as null.
void place_destination(pdf_object& array, std::int64_t new_page, const placement& m);

// The same array with its coordinates moved to the nearest inside
// `visible` (the part of its new page that shows its page): a spot the
// drawing cuts off opens the nearest spot that is drawn. A null coordinate
// stays null; one inside is left as written.
void clamp_destination(pdf_object& array, const geometry::rect& visible);

// What a new page shows of a source page drawn on it, where its
// destinations may open: the page's shown box, `width` by `height` points
// from the origin of the form that draws it, placed by `drawing` (the
// form's matrix on the new page), within `visible` (the new page's media
// box cut by the clip in force). Every tool that keeps a destination maps
// it into this part and clamp_destination takes a spot outside it to the
// nearest spot inside, so a spot the page does not show (above its crop,
// past the page on a sheet) opens where the page is. `visible` itself
// where the page is not drawn inside it.
geometry::rect shown_part(const geometry::rect& visible, const placement& drawing, double width,
                          double height);

}  // namespace orvane::pdf
