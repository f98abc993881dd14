#pragma once
// Small number and text helpers every sheet mark uses: coordinates as short
// number text, colour and size texts, and the messages about sizes.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "geometry/field_text.h"
#include "geometry/held_number.h"
#include "geometry/units.h"

namespace orvane::sheets {

// A colour text as the mark operators take it; an empty one (a custom colour
// replayed without its dialog) or any other that is not four numbers (a
// hand-edited script) paints black rather than spoiling the page's content.
std::string colour(std::string_view cmyk);
// A text size field: its text when it holds a number, else (an empty field)
// `fallback`.
std::string size_text(const geometry::held_number& size, std::string_view fallback);
// The panels a fold field divides a trim into: the number it holds plus one,
// cut toward zero. Fewer than 2 (no fold marks) also beyond the typed-count
// limit, so a huge count cannot grow the content without end.
std::int64_t fold_panels(const geometry::held_count& folds);

// "Page size exceeds sheet size." with the page's and the sheet's sizes on
// their own lines, as length_text writes them: the size message of single
// and multiple copies. A page the sheet holds one way round, on which no
// copy is placed all the same, "exceeds print size".
std::string page_size_text(double page_w, double page_h, double sheet_wd, double sheet_ht);
// The same for a page that no count of copies fits on the print area: the
// page's and the print area's sizes ("Print size : 50x475"), the area it
// was counted on; a page the sheet `sheet_wd` x `sheet_ht` holds neither way round
// exceeds the sheet, as page_size_text says.
std::string print_size_text(double page_w, double page_h, double print_wd, double print_ht, double sheet_wd,
                            double sheet_ht);

// The room kept beside the cells for their marks, in the preferred unit, as
// the counts reserve it: `across` at the left and at the right, `below` and
// `above` the block. `cut_marks_only` says all of it is the cut marks'
// (length and offset), not a register mark's or a strip's.
struct marks_room {
    double across = 0, below = 0, above = 0;
    bool cut_marks_only = true;
    bool any() const { return across > 0 || below > 0 || above > 0; }
};
// The line a print-size message ends with where one page of `w` x `h` lies
// on the print area (turned, when `turn` may) and only the room for its
// marks does not: the page's size with that room, "Page size with cut
// marks : 104x69"; empty where the page alone does not fit or no room is
// kept.
std::string marks_room_line(double w, double h, const marks_room& room, double print_wd, double print_ht,
                            bool turn, geometry::unit u);
// The note a run ends with where the room kept for the marks leaves fewer
// pages on a sheet than the print area holds without it: "The room kept
// for the cut marks, 4 mm on each side, leaves 16 copies on a sheet; the
// print area holds 21 without it." (`one` and `many` name the pages:
// "copy" and "copies", "page" and "pages"; "leaves 1 copy"). Empty where
// the room costs no page.
std::string marks_room_note(std::int64_t placed, std::int64_t without, const marks_room& room,
                            std::string_view one, std::string_view many, geometry::unit u);

// Whether a typed sheet or print length can make a sheet: a length above
// zero as geometry::length_in reads it ("320.00", "32cm", " 320 "). An
// empty field, 0, a negative length, a text that does not begin with a
// number and a number with more after it ("1e999", "32,5", "320abc")
// cannot: they would otherwise pass as the 1 or 32 they begin with and lay
// out a sheet nobody asked for. Every imposition tool asks this of its
// sizes before laying out, and stops the file with length_refusal's
// message when one fails.
bool usable_length(std::string_view typed, geometry::unit u);

// A length field as a refusal names it: its name ("Sheet width") and the
// text typed into it, with what the field allows beside a length above 0.
struct named_length {
    std::string_view field;
    std::string_view typed;
    geometry::length_allowance allows = geometry::above_zero;
};
// The names of the sheet and print size fields in the refusals.
inline constexpr std::string_view sheet_width_field = "Sheet width", sheet_height_field = "Sheet height",
                                  print_width_field = "Print width", print_height_field = "Print height";
// The refusal of the first field that cannot make a sheet, naming the field
// and showing what was typed: "Sheet width is empty.", "Sheet width
// "320abc" is not a number.", "Sheet width "-5" is not more than 0."; a
// long text is cut to its first 24 characters and "...". A field that
// allows 0 but nothing below says "Gutter X "-5" is less than 0.". Empty
// when every field is usable.
std::string length_refusal(std::initializer_list<named_length> fields, geometry::unit u);
// The same for one field.
std::string length_refusal(const named_length& field, geometry::unit u);
// The same for a sheet's four size fields, in the order width, height,
// print width, print height; and then of a sheet larger than a PDF reader
// shows (geometry::sheet_past_readers).
std::string sheet_size_refusal(std::string_view sh_wd, std::string_view sh_ht, std::string_view prt_wd,
                               std::string_view prt_ht, geometry::unit u);

// The refusal of a Scale X or Scale Y that is neither empty nor one length
// above 0 in the preferred unit (a percentage above 0 when `percent`):
// "Scale X "80,5" is not a number."; empty when both read.
std::string scale_refusal(std::string_view scale_x, std::string_view scale_y, bool percent, geometry::unit u);
// A Scale X or Y as the layout takes it: the percentage, or the length in
// the preferred unit; 0 for an empty field.
double scale_value(const geometry::held_number& scale, bool percent, geometry::unit u);

// The names of the margin fields in the refusals.
inline constexpr std::string_view left_margin_field = "Left margin", top_margin_field = "Top margin",
                                  bottom_margin_field = "Bottom margin";
// The refusal of a typed margin beside which not one page fits on the
// sheet: "Left margin "320" leaves no room for a page on the sheet." The
// block keeps a typed margin's edge, so a margin the sheet cannot hold
// would otherwise write a sheet with every page off it.
std::string margin_refusal(named_length margin);
// What a typed margin would set outside the print area, as its refusal
// names it.
enum class outside_print_area { copies, pages, cut_marks, marks, opa_marks };
// The refusal of a typed margin that leaves room for a page but would set
// the copies (or pages), or only their marks, outside the print area, with
// the least margin in the preferred unit that keeps them in, `least` in
// points rounded up to the two decimals a field holds: "Left margin "4"
// puts the cut marks outside the print area; the least is 4.5 mm." or
// "Top margin "0" puts the copies outside the print area; the least is
// 12.5 mm." Every tool that takes typed margins refuses so rather than
// print where the press cannot.
std::string margin_outside_refusal(named_length margin, outside_print_area what, double least,
                                   geometry::unit u);
// The least such a refusal names: `least` points in unit `u`, up to the
// next hundredth a field holds, so that the least typed as shown is taken.
double margin_least_shown(double least, geometry::unit u);
// The same for a margin so wide that it carries them past the print area's
// far side, with the most that keeps them in, rounded down to the two
// decimals a field holds: "... the most is 305.5 mm."
std::string margin_beyond_refusal(named_length margin, outside_print_area what, double most,
                                  geometry::unit u);
// One edge of the print area as a typed margin meets it: the print area
// starts `inset` points from the sheet's edge (half of what the sheet has
// beyond it), and the marks reach `room` points past the copies there;
// `cut_marks_only` says that reach is the cut marks'.
struct margin_edge {
    double inset = 0, room = 0;
    bool cut_marks_only = true;
};
// The refusal of a typed margin of `margin_pt` points that sets the copies
// (`pages` names them) or only their marks outside the print area at that
// edge, with the least that keeps both in, inset + room (to within a
// hundredth of a point); empty when the margin keeps them in.
std::string margin_edge_refusal(named_length margin, double margin_pt, const margin_edge& edge,
                                outside_print_area pages, geometry::unit u);
// The same for a margin field as the settings hold it; empty for an empty
// field (the block is centred).
std::string margin_edge_refusal(std::string_view field, const geometry::held_length& typed,
                                const margin_edge& edge, outside_print_area pages, geometry::unit u);

// The refusal of a typed count of rows or columns that `room` cannot hold:
// `count` cells of `cell` with `gutter` between them and `reserved` (the
// marks' room) beside them, lengths in unit `u`, fitting to a hundredth of
// a point. It names the count, the cell and the room the cells alone need:
// "8 rows of 61 mm need 488 mm; the print height is 450 mm." (columns
// against "the print width"). Where the cells fit and only the marks' room
// does not, it names the marks: "8 rows of 61 mm and the marks beside them
// need 492 mm; the print height is 490 mm." Beside a typed margin the room
// is what the print area leaves there, and `beside` says where: "...; the
// print area leaves 400 mm below the top margin." Empty when they fit, or
// for no count.
enum class count_axis { rows, columns };
std::string typed_count_refusal(count_axis axis, std::int64_t count, double cell, double gutter,
                                double reserved, double room, geometry::unit u, std::string_view beside = {});
// The same for cells whose own `extent` is not count x cell and a gutter
// between each two (halves with a centre margin in place of one gutter).
// A `cell` of 0 names no cell length (lines of cells of different sizes):
// "3 rows need 205 mm; the print height is 450 mm."
std::string typed_extent_refusal(count_axis axis, std::int64_t count, double cell, double extent,
                                 double reserved, double room, geometry::unit u,
                                 std::string_view beside = {});

// "Print size exceeds sheet size." with the print area's and the sheet's
// sizes on their own lines as length_text writes them, for a print area
// wider or taller than its sheet; empty when it lies on the sheet. A layout
// that counts its pages on the print area and centres them on the sheet
// would set them off the sheet's edges with a larger print area (a sheet
// width of 32 typed for 320).
std::string print_area_refusal(std::string_view sh_wd, std::string_view sh_ht, std::string_view prt_wd,
                               std::string_view prt_ht, geometry::unit u);

// A length as the messages write it: rounded to the two decimals of a
// length field, in the short form ("598", "16.54"), never the binary noise
// of a computed length ("598.0001666666667").
std::string length_text(double length);

// The most folds a trim of `trim` (in the preferred unit) takes: one panel
// of at least limits::min_fold_panel_mm each; 0 for a trim narrower than two.
std::int64_t max_folds(double trim, geometry::unit u);

// The refusal of fold fields a trim cannot take: "The number of folds is too
// large for the trim (at most N).", N for the field refused ("Folds H"
// divides the trim's width, "Folds V" its height). Empty when both fit.
std::string fold_count_check(const geometry::held_count& fold_h, const geometry::held_count& fold_v,
                             double trim_wd, double trim_ht, geometry::unit u);

}  // namespace orvane::sheets
