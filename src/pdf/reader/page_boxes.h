#pragma once
// A page's boxes, read once from the page and its ancestors.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/ports.h"
#include "geometry/rect.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// A box as the pages carry it: "[x0 y0 x1 y1]", each number its exact points
// by `geometry::stream_number` ("[0 0 595.275591 841.889764]" for A4 from
// its millimetres), never a size rounded to two or three decimals first.
pdf_object box_value(const geometry::rect& box);

// A box value "[x0 y0 x1 y1]", its corners in any order, put in order. The
// first four items must be numbers (a fifth is passed over, as viewers do);
// nullopt for anything else, so a damaged box ("[0 ( % lower left") is no
// box. `open` gives the value that a reference (the box, or one of its
// numbers) names, and any other value itself. With `past_stray_parens`, a
// "(" that never closed (the parser's one-byte item) is passed over, so a
// page box damaged that way ("[0 ( % lower left\n0 612 792]") still gives
// its four numbers.
std::optional<geometry::rect> read_rect(const pdf_object& value,
                                        const std::function<const pdf_object&(const pdf_object&)>& open,
                                        bool past_stray_parens = false);

// A /Rotate number as the turn a viewer shows: 0, 90, 180 or 270. -270
// and 450 turn a page as 90 does, -90 as 270, "90.0" as 90, 360 not at
// all; a value that is not a number (or none) is no turn, and so is one
// whose remainder is no quarter turn ("45", "135"), which the standard
// does not allow: poppler, which draws the viewer's page pictures, draws
// such a page upright (MuPDF rounds it to a quarter, qpdf leaves it), so
// every tool reads it as the picture shows it. The one reading of a
// page's turn, wherever it is written.
int page_turn(std::optional<double> rotate);

// A /Rotate value that readers read apart: a real number ("90.0"), which
// some readers take no turn from, or a number that is no quarter turn
// ("45"), which MuPDF rounds. A page carried as it stands writes
// whole_turn in its place, so that every reader shows page_turn's turn.
bool turn_read_apart(const pdf_object& rotate);
// The /Rotate value of page_turn's reading of `rotate`, a whole number.
pdf_object whole_turn(const pdf_object& rotate);

// The box of a page that has none, on itself or on an ancestor, and of a
// page whose dictionary cannot be read: US Letter, as qpdf, poppler and
// MuPDF show such a page.
inline const geometry::rect default_page_box{0, 0, 612, 792};

// A page's /UserUnit as the points one unit of its space measures: the
// number when it is a positive finite one, else 1 (none, or a value no
// reader could measure by), as MuPDF and the PDF reference read it.
double user_unit(std::optional<double> value);

// The boxes of one page, each its own or its nearest ancestor's, its turn
// (page_turn of its /Rotate) and its unit (its own /UserUnit, which no
// ancestor gives). The boxes are in the page's own units.
struct page_boxes {
    std::optional<geometry::rect> media, crop, bleed, trim, art;
    int turn = 0;
    double unit = 1;

    // The part of the page the tools work with: what the crop, bleed and
    // media boxes have in common, a crop or bleed box that does not meet
    // the media box passed over. Without a crop box the page is its whole
    // media box, wherever its lower-left corner lies; without any box it is
    // default_page_box.
    geometry::rect shown() const;
    // shown(), x and y exchanged for a quarter turn.
    geometry::rect displayed() const;
};

// The page view's boxes (page_view.h): every box taken from the page or
// its nearest ancestor that has it (a box given by reference read from its
// object); a chain that comes back on itself ends there.
page_boxes read_page_boxes(reader_state& state, std::int64_t page, base::user_port& user);

// The page's box as the reader keeps it: shown(), or displayed() when the
// reader's options swap boxes for rotation, in points (its units times its
// unit), so that every tool measures a page of 1000 by 500 units of 2 pt
// as 2000 by 1000 points.
geometry::rect page_box(reader_state& state, std::int64_t page, base::user_port& user);
// The same of boxes read already.
geometry::rect page_box(const reader_state& state, const page_boxes& boxes);

// A box of a page's own space in points, and back.
geometry::rect in_points(const geometry::rect& box, double unit);
geometry::rect in_units(const geometry::rect& box, double unit);

}  // namespace orvane::pdf
