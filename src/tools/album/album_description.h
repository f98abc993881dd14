#pragma once
// The description lines of album pages: the six-part template with its
// field tokens ([filename], [album], [date], [page], [pageof], [var]) and
// colour tokens ([r] [g] [b] [c] [m] [y] [k] [w]), set in the description
// font. Pages that open horizontally carry them at the foot, the head or
// turned in the binding margin; pages that open vertically carry the bottom
// parts turned in the strip at their left, or in the binding margin above or
// below the picture. Texts are written and measured as Windows-1252 bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/held_number.h"
#include "tools/album/album_text.h"

namespace orvane {

struct album_desc_page {
    std::string desc;  // the template, six parts joined by "^"
    std::string album_name;
    std::optional<std::string> file_name;  // the image's name; none on a blank page
    std::string select_pages = "All";
    std::int64_t c_page = 0, r_page = 0, total_pages = 0;
    std::string date;                             // "dd-mm-yyyy"
    std::vector<std::string> var_page, var_data;  // the data file: page ("0" any) and value
    geometry::held_number font_size = "10";
    int desc_loc = 0;  // "At Bottom", "At Top", "At Top & Bottom", "In Binding Margin"
    double dm = 0, tdm = 0, npg_width = 0, npg_height = 0;
    double bm = 0;   // the binding margin's width (horizontal) or height (vertical)
    double bmd = 0;  // the binding offset: bm when the margin lies before the picture, else 0
    int parts = 1;
    double ascent = 1069, descent = 293;
};

// A description holds at most this many parts, separated by "^".
inline constexpr int album_desc_parts = 6;
// Part n (1 to 6) of a template; empty when missing.
std::string album_desc_part(std::string_view desc, int n);
// The part with its first "[var]" replaced by the page's data value.
std::string album_desc_with_var(std::string_view part, const album_desc_page& page);
// The text the part prints, tokens replaced, colour tokens dropped (UTF-8).
std::string album_desc_plain(std::string_view part, const album_desc_page& page);
// The text runs of a part and "ET Q" CR; `colour` is the current colour,
// which colour tokens change.
std::string album_desc_runs(std::string_view part, const album_desc_page& page, std::string& colour);
// The description fragment of one alignment ("L", "C" or "R", any case) on
// a page that opens horizontally, in the page's frame moved right by bmd.
std::string album_desc_fragment(char alignment, const album_desc_page& page,
                                const album_font_metrics& metrics);
// The same on a page that opens vertically, in the frame moved up by bmd.
std::string album_desc_fragment_vertical(char alignment, const album_desc_page& page,
                                         const album_font_metrics& metrics);
// A page's whole description: the three fragments joined, left, centre,
// right, so a right-aligned text paints over a centred one.
std::string album_desc_text(const album_desc_page& page, const album_font_metrics& metrics);
std::string album_desc_text_vertical(const album_desc_page& page, const album_font_metrics& metrics);

}  // namespace orvane
