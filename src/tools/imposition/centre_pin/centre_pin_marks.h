#pragma once
// What book sheets carry besides their pages, as content-stream text: the
// note on the third side, cut marks at the trim and fold lines, external cut
// marks on the sheet's edges, the collation staircase on the first side of
// each section, and the section or side text in the bottom margin. Pure
// text builders over the settings and the frame of the book.

#include <cstdint>
#include <optional>
#include <string>

#include "geometry/units.h"
#include "tools/imposition/centre_pin/centre_pin_settings.h"
#include "tools/imposition/centre_pin/centre_pin_sheet.h"
#include "tools/imposition/sheet_turn.h"

namespace orvane {

// Where and how the note stands, in the left page's frame (points).
struct note_layout {
    std::string text;
    double size = 0;
    double angle = 0;  // degrees, clockwise
    double width = 0;
    double anchor_x = 0;
    double offset = 0;  // along the baseline from the anchor
    double anchor_y = 0;
};

// The note's size and turn as its Size field holds them: the size in points
// (above 0, at which a note prints) and, after a ",", the turn in degrees,
// each one plain number; an empty field is allowed only where there is no
// note (`noted` false). Otherwise the refusal names the field and the text:
// "Size "2abc" is not a number.", "Size "0" is not more than 0.", "Size is
// empty.".
struct note_size_reading {
    double size = 0;
    double angle = 0;
    std::string refusal;
};
note_size_reading read_note_size(const geometry::held_number& held, bool noted);

// The note's layout; nothing for an empty note text. The text is measured
// in the mark font, a character outside Windows-1252 as "?".
std::optional<note_layout> measure_note(const centre_pin_settings& s, geometry::unit u, double pg_width,
                                        double pg_height);
// The note's text object, from its leading CR to its closing "Q" and CR.
std::string draw_note(const note_layout& note);

// Cut marks at the page area's corners and the fold (empty when unticked).
std::string centre_pin_cut_marks(const centre_pin_settings& s, const centre_pin_frame& f);
// Ticks on the sheet's edges and the fold (empty when unticked).
std::string centre_pin_external_cut_marks(const centre_pin_settings& s, const centre_pin_frame& f);
// The collation mark of section `section` (from 0) across the fold; empty
// when the marker is off or has no width.
std::string centre_pin_collation_mark(const centre_pin_settings& s, geometry::unit u,
                                      const centre_pin_frame& f, std::int64_t section);

// How a book sheet goes back into the press: the pages of a horizontal
// sheet stand side by side across the spine and back over the side edge,
// those of a vertical sheet one above the other and back over a tumble.
sheet_turn centre_pin_turn(const centre_pin_frame& f);

// The blocks after the pages of each side, in their order, with the
// section counters they keep from side to side.
class centre_pin_side_marks {
public:
    centre_pin_side_marks(const centre_pin_settings& s, geometry::unit u, const centre_pin_frame& f,
                          std::int64_t sides);
    // `section`: the section the side opens, or -1.
    void append(std::string& content, std::int64_t side_index, std::int64_t section);
    // The section or side text of a side (and the count of sides within the
    // section moves on).
    std::string side_text(std::int64_t side_index);

private:
    centre_pin_settings s_;
    geometry::unit u_;
    centre_pin_frame f_;
    std::int64_t pages_;
    std::int64_t section_index_ = -1;
    std::int64_t section_side_ = 0;
    std::string cut_;
    std::string ecut_;
    // A side's text outside sections, but for its number: the same on
    // every side of the file. No text where `side_lead_` is empty.
    std::string side_lead_, side_tail_;
    void append_side_text(std::string& out, std::int64_t side_index);
};

}  // namespace orvane
