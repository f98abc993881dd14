#pragma once
// The gang-up layout: the considered pages grouped by size, the cell of the
// layout grid and how many cells fit across and down (turning the sheet when
// turned holds more), the cut marks of one up, and the height-wise and
// width-wise packings. Pure functions over the settings and the page boxes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/rect.h"
#include "geometry/units.h"
#include "pdf/writer/pdf_output.h"
#include "tools/imposition/gang/gang_settings.h"
#include "tools/imposition/sheet_turn.h"

namespace orvane {

// One page of the source as the reader gives it: the form object's number
// (0 when the page reference holds none) and the page box in points.
struct gang_page {
    std::int64_t form = 0;
    geometry::rect box;
    int turn = 0;  // its stored turn, 0 to 359 as a viewer shows it (read for two-sided runs)
};

// Which pages a file lays out: all of them, or in a two-sided run every
// second one from the first (front) or from the second (back).
enum class gang_side { front, back };

inline constexpr std::string_view gang_too_small_text = "Page size is too small to gang up.";

// "0595.28x0841.89": width and height with at least four integer digits and
// two decimals.
std::string gang_size_key(double width, double height);
// "0000020000.00": an area with at least ten integer digits and two decimals.
std::string gang_area_key(double area);
// "0000020000.00x0003": the area key and the page index (four digits at least).
std::string gang_page_area_key(double area, std::int64_t index);

struct gang_details {
    std::vector<std::string> page_size;         // size key per size group
    std::vector<std::int64_t> page_size_count;  // pages per group
    std::vector<std::string> page_area;         // area key per group
    std::vector<std::string> page_area_str;     // page area key per considered page (Size Wise only)
    std::vector<std::int64_t> pages_no;         // placement order (page indices)
    double cell_width = 0, cell_height = 0;
    std::int64_t cell_hor = 0, cell_ver = 0;
    bool switched = false;
    // The turn the count of cells alone picks: the sheet lies so when both
    // ways round place as many pages.
    bool switched_by_cells = false;
    std::string error;  // empty unless the file stops
};

// Groups the considered pages, fixes the cell and counts the cells (to a
// hundredth of a point). A page without a form number is only named: it
// shapes no cell. The size-wise cell is the smallest group's largest sides,
// unrounded. When the turned print area holds more cells (never in a
// two-sided run) `settings` is turned through turn_sheet (its sheet and
// print area; the margins stay as typed, from the edges of the sheet that
// is printed) and `switched` is set: the caller turns it back after the
// file, or works on a copy.
gang_details get_gang_details(gang_settings& settings, const std::vector<gang_page>& pages, gang_side side,
                              geometry::unit u);

// The same layout state on the sheet turned the other way round: `settings`
// turned through turn_sheet, the cells counted on the turned print area and
// `switched` the other way. The packings then show which way places more.
gang_details gang_turned_details(const gang_details& laid, gang_settings& settings, geometry::unit u);

// The same layout state on another sheet, `settings` as they stand: the
// groups, the order and the cell stay, the cells are counted again. A
// two-sided sheet turned whole is this, its turn never being counted.
gang_details gang_details_on(const gang_details& laid, const gang_settings& settings, geometry::unit u);

// The page indices a file lays out, in page order.
std::vector<std::int64_t> gang_considered_pages(const gang_settings& settings, std::size_t page_count,
                                                gang_side side);

// The corner marks of one up of `width` by `height` points, in the up's own
// coordinates: the stroke colour chosen for cut marks, then two marks at
// each corner on the trim lines (the up less its bleed), starting the cut
// mark offset beyond the up's edge and as long as the cut mark length.
// Empty with "Cut Marks" unticked.
std::string gang_cut_marks(const gang_settings& settings, geometry::unit u, double width, double height);
// How far beyond an up's edges its cut marks reach, points: the cut mark
// offset and length; 0 with "Cut Marks" unticked.
double gang_mark_reach(const gang_settings& settings, geometry::unit u);

// The print area of the sheet a pass lays out, points from the sheet's
// lower left corner, as the front of that sheet lies: centred on the
// sheet, but on a Work & Turn half sheet (gang_pass_settings halves the
// widths) the joined sheet's print area keeps its own edge on the half's
// outer side, the left one of the front half, and runs to the joint on its
// inner side. A back is laid out as its front and mirrored across the
// sheet, and so is this area: the back half's outer side is its right.
geometry::rect gang_print_area(const gang_settings& settings, geometry::unit u);

// How a two-sided sheet goes back into the press: every back is its
// front's place mirrored across the sheet's width (the joined sheet's, in
// Work & Turn), so the sheet turns over its side edge; so does a one-sided
// sheet with Back ticked, the back of a sheet printed before. None for a
// one-sided front.
sheet_turn gang_sheet_turn(const gang_settings& settings);

// The room the colour strip keeps off the print height, points: 10 mm in
// the run's unit to two decimals (0.39 in), as the counts have always
// taken it; 0 without the strip.
double gang_strip_room(const gang_settings& settings, geometry::unit u);

// The sheet's page under `page_tree`, drawn by `content`, naming the form
// object of every page the sheet draws (`drawn`), once each, and no other:
// a page left off is no resource of the sheet, or its form, and all it
// reaches, would be written with it.
// The size-wise sheet also names the mark font (/Tpage, `font_object`
// above 0) and takes the plate's size when a plate is chosen (`plate_x`,
// `plate_y` in the preferred unit, above 0).
struct gang_page_extras {
    std::int64_t font_object = 0;
    double plate_x = 0, plate_y = 0;
};
pdf::new_page gang_sheet_page(const gang_settings& settings, geometry::unit u, pdf::reference page_tree,
                              pdf::reference content, const std::vector<pdf::drawn_source>& drawn,
                              const gang_page_extras& extras = {});

// Writes the page tree at `page_tree` over the one sheet, the sheet's page
// and its content stream of `content` (uncompressed, ending with its own
// line end), which draws the pages as `drawn` records.
void write_gang_sheet(const gang_settings& settings, geometry::unit u, std::string_view content,
                      const std::vector<pdf::drawn_source>& drawn, pdf::pdf_output& out,
                      pdf::reference page_tree, const gang_page_extras& extras = {});

struct gang_up {
    std::int64_t page_index = 0;
    double x = 0, y = 0;  // from the print area's lower left corner, points
};

struct gang_sheet {
    std::vector<gang_up> ups;
    std::string content;  // the sheet's content stream, lines ended by CR
    // Where the content draws each page, for the sheet's record.
    std::vector<pdf::drawn_source> drawn;
    // The pages of the side that found no place, in packing order: the run
    // names them, so no page goes missing unnoticed.
    std::vector<std::int64_t> left_off;
};

// How a sheet relates to the sheet it backs. With Back ticked the sheet is
// the back of a sheet turned over sideways, so every place is mirrored
// across the sheet's width. On the back of a two-sided run the packing runs
// over the front pages and each place draws the page `partner` (1) after
// its front instead, centred on it: a back then lies exactly behind its
// front whatever the packing, and the back pages' own sizes never move it.
// `paired` is set on both passes of a two-sided run: a front whose back
// does not fit its place takes no place on either sheet.
struct gang_backing {
    std::int64_t partner = 0;
    bool paired = false;
};

// How much of the print area a sheet covers: the area of every page it
// draws, square points, and on a two-sided sheet of each drawn page's
// partner on the other side too, so that both passes of a run measure the
// same pairs.
double gang_placed_area(const gang_sheet& sheet, const std::vector<gang_page>& pages, gang_backing backing);

// Whether `candidate` is the better of two layouts of one job: it places
// more of the print area, or as much and more pages. Area is what the press
// prints: a count of pages alone would take six small cards over the large
// page and the four cards that fit around it.
bool gang_places_more(const gang_sheet& candidate, const gang_sheet& current,
                      const std::vector<gang_page>& pages, gang_backing backing);

// Every number of a sheet's placements: exact points, written by
// geometry::stream_number with two decimals.
inline constexpr int gang_decimals = 2;

// A page side of `box` points as the counts and packings fit it: the
// length in unit `u` its box was written from, where the box is that
// length to two decimals (a 96 mm card's 272.13 is 272.126), so that n
// cards fit a print area exactly n cards long; the ups are still drawn at
// their boxes' sides.
double gang_fit_side(double box, geometry::unit u);

// How a page of `width` by `height` points fits a place of `place_width`
// by `place_height`: as it stands, turned a quarter, or not at all (to a
// hundredth of a point). A page is never drawn beyond its place, where it
// would lie over a neighbour.
enum class gang_fit { upright, turned, none };
gang_fit gang_fit_in(double place_width, double place_height, double width, double height);
// How a back fits its front's place, which it may pass by back_overhang a
// side; a back missing from the file fits nowhere.
gang_fit gang_fit_back(const gang_page& front, const gang_page& back);

// Whether the packing gives page `index` a place: a page whose form has a
// number and, in a two-sided run, whose back fits its place.
bool gang_takes_place(const std::vector<gang_page>& pages, std::int64_t index, gang_backing backing);

// The group that draws form `form` of a page of `width` by `height` points
// turned `quarters` quarter turns anticlockwise, filling the box whose lower
// left corner is (left, bottom): "q 1 0 0 1 x y cm ", the turn, "/Pn Do ",
// the marks and `end`. (x, y) is where the page's own lower left corner
// lands.
// A back drawn into its front's place may pass it by the overhang:
// `place_w` x `place_h` (the place's sides along the page's own width and
// height; 0 for none) clips the form, centred on the page, and not the
// marks, so that the back prints only in its place.
struct gang_up_text {
    double x = 0, y = 0;
    std::string text;
    // The matrix the text draws the form under, from the content's origin.
    pdf::placement matrix;
    // The clip on the form, from the content's origin.
    std::optional<geometry::rect> clip;
};
gang_up_text gang_draw_up(double left, double bottom, double width, double height, int quarters,
                          std::int64_t form, const std::string& marks, std::string_view end,
                          double place_w = 0, double place_h = 0);
// The place a back is clipped to in gang_draw_up: its front's box, along
// the back's own sides (exchanged for a back turned a quarter to fit,
// `quarter`); 0 x 0 for a back of its front's box, which covers it exactly.
struct gang_back_room {
    double width = 0, height = 0;
};
gang_back_room gang_back_room_of(const gang_page& front, const gang_page& back, bool quarter);
// The clip of an up on the sheet, the content's origin placed by `origin`.
std::optional<geometry::rect> gang_up_clip(const gang_up_text& up, const pdf::placement& origin);

// Whether a box given by its edges in points lies on a sheet of `width` by
// `height` points (to a hundredth of a point).
bool gang_on_sheet(double left, double bottom, double right, double top, double width, double height);

// "These pages do not fit on the sheet of NAME and were left off: 3, 7, 9–12."
// (page numbers from 1, a long list cut with a count); empty when nothing
// was left off.
std::string gang_left_off_text(const std::filesystem::path& output,
                               const std::vector<std::int64_t>& left_off);

// Height-wise: rows upwards from the lower left of the centred print area,
// a row broken when the next page passes the print width, a page left off
// unless it lies inside the print area with its cut marks (a page that,
// with the marks' reach on each side, is wider or taller than the print
// area is left off and named wherever it would go; so is one that would
// reach off the sheet). The marks' room is kept at the print area's edges:
// the rows start that far in and end that far short. Lengths fit to a hundredth of a point. A page
// left off moves neither the row nor the place in it, so it takes no room
// from the pages after it.
gang_sheet gang_pack_rows(const gang_settings& settings, geometry::unit u,
                          const std::vector<gang_page>& pages, const std::vector<std::int64_t>& pages_no,
                          gang_backing backing = {});
// Width-wise: the same in columns, broken on the print height.
gang_sheet gang_pack_columns(const gang_settings& settings, geometry::unit u,
                             const std::vector<gang_page>& pages, const std::vector<std::int64_t>& pages_no,
                             gang_backing backing = {});

// The order the height-wise (`rows`) or width-wise packing takes `pages_no`
// in: by the pages' heights (widths), pages of one height (width) in page
// order.
std::vector<std::int64_t> gang_line_order(const std::vector<gang_page>& pages,
                                          std::vector<std::int64_t> pages_no, bool rows);
// Where a packing's lines may run, points from the sheet's lower left
// corner as the front lies, and whether they hang from its top (stack
// downwards) or stand on its foot.
struct gang_line_room {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool hangs = false;
};
// One place a packing gives the page `index` (on the back of a two-sided
// run, its partner's place): the lower left corner of the page upright,
// the lines laid by the sides the pages fit as (gang_fit_side), as the
// count of what fits takes them.
struct gang_place {
    std::int64_t index = 0;
    double x = 0, y = 0;
};
// The places Height Wise's rows of `pages_no` (`rows`) or Width Wise's
// columns take, each in its own order, points from the sheet's lower left
// corner as the front lies, without drawing them: the room they ran in
// (`room` where given, as the sheet lies; otherwise the print area less the
// marks' reach, and the margins, as that mode lays them) and the pages the
// lines left off, as gang_pack_rows and gang_pack_columns name them.
struct gang_grid_plan {
    gang_line_room room;
    std::vector<gang_place> places;
    std::vector<std::int64_t> left_off;
};
gang_grid_plan gang_plan_grid(const gang_settings& settings, geometry::unit u,
                              const std::vector<gang_page>& pages, const std::vector<std::int64_t>& pages_no,
                              gang_backing backing, bool rows,
                              const std::optional<gang_line_room>& room = std::nullopt);

}  // namespace orvane
