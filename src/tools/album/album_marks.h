#pragma once
// The printer's marks of an album page: the cut marks at the page's edges,
// the binding line and the description bands, and the four OPA circles near
// the sheet's corners. Pure text builders over the page geometry in points.

#include <string>
#include <string_view>

#include "geometry/length.h"
#include "geometry/units.h"

namespace orvane {

// Where the description stands: "At Bottom", "At Top", "At Top & Bottom",
// "In Binding Margin".
enum class album_desc_place { bottom = 0, top = 1, top_and_bottom = 2, in_binding = 3 };

struct album_cut_mark_geometry {
    bool cut_marks = true;
    album_desc_place desc_loc = album_desc_place::bottom;
    bool horizontal = true;          // opening "Hor", else "Ver"
    bool desc_margin_given = false;  // the description margin field holds a text
    double bm = 0;                   // binding margin
    double bmd = 0;  // the binding margin's place on this page: bm before the picture, 0 after
    double dm = 0;   // description margin below (horizontal) or left of (vertical) the picture
    double tdm = 0;  // description margin above the picture
    double npg_width = 0, npg_height = 0;  // the whole image's picture area
    int parts = 1;                         // album pages the image is divided over
};

// The cut marks of one album page, in the page's own frame: a CR, then one
// line per mark and style change, each ending with CR; empty without marks.
std::string album_cut_marks(const album_cut_mark_geometry& g);

// How far the cut marks reach out of the page's block of picture, margins
// and bands, in points: `side` to the left and right, `below` and `above`;
// nothing without marks.
struct album_mark_reach {
    double side = 0, below = 0, above = 0;
};
album_mark_reach album_cut_mark_reach(const album_cut_mark_geometry& g);

// The OPA settings, read in `unit`: the sheet as typed (the page's size
// to two decimals of points, as its box is written), the margins and the
// diameter as lengths, placed at their exact points.
struct album_opa_settings {
    geometry::held_length sh_wd, sh_ht;
    geometry::held_length s_margin, t_margin, opa_dia, w_margin;
    geometry::unit unit = geometry::unit::mm;
};

// The four OPA dots (on white discs when the white margin is not 0) in the
// output page's default coordinates.
std::string album_opa_circles(const album_opa_settings& s);

}  // namespace orvane
