#pragma once
// What every piece of a single-copy sheet side reads: the settings, the
// layout as the sheet writer uses it, the plate, the placed page's size and
// the texts the descriptions print. Built once per output file by
// single_copy_sheet_context_for; the pieces only read it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geometry/units.h"
#include "sheet_marks/cell_marks.h"
#include "sheet_marks/sheet_marks.h"
#include "sheet_marks/sheet_plate.h"
#include "tools/imposition/cell_centring.h"
#include "tools/imposition/single_copy/single_copy_layout.h"
#include "tools/imposition/single_copy/single_copy_settings.h"

namespace orvane {

// The plate the sheet is printed on, shared with the other imposition tools.
using single_copy_plate = sheets::plate;

// The inputs of one output file's sheet pages.
struct single_copy_sheet_input {
    single_copy_settings settings;
    single_copy_layout layout;  // as the plan computed it
    geometry::unit unit = geometry::unit::mm;
    single_copy_plate plate;
    double pg_width = 0, pg_height = 0;  // source page box in points, unscaled
    std::string file_name;               // the input's name with extension, UTF-8
    std::string date;                    // "[date]": dd-mm-yyyy
    std::int64_t side_count = 0;         // sheet sides of the file
    // Where a page a rounding off the size above lies in its cell: centred.
    cell_centring centring;
};

struct single_copy_sheet_context {
    single_copy_sheet_input in;
    // The layout with the margins the sheet writer uses: with a plate and no
    // OPA marks the block hangs the gripper margin and the mark space below
    // the sheet's top edge.
    single_copy_layout l;
    double pg_width = 0, pg_height = 0;  // placed page in points, scaled
    double bar_room = 0;                 // left margin in points, at most 14
    // The sheet centre lines of a front and of a back ("Sheet Centre Mark"):
    // the same for every side of the file, so drawn once.
    std::string centre_lines_front, centre_lines_back;
    // Each page object's number in the page list (its first place), by
    // object number, where the sheets print page numbers: a flat list in
    // order of object number, looked up by halves.
    std::vector<std::pair<std::int64_t, std::int64_t>> page_numbers;
    // The cut marks of the cells, which every sheet of the file repeats:
    // made once each, as the sheets are written.
    mutable sheets::cell_edge_mark_memo cell_marks;
    // The number printed for page object `n` (0: not in the list).
    std::int64_t page_number_of(std::int64_t n) const;

    const single_copy_settings& s() const { return in.settings; }
    geometry::unit u() const { return in.unit; }
    bool plate() const { return in.plate.chosen(); }
};

// `pages` is the page list as the plan keeps it (blank cells 0).
single_copy_sheet_context single_copy_sheet_context_for(single_copy_sheet_input in,
                                                        std::span<const std::int64_t> pages);

// The sheet and its block of cells as the shared sheet marks read them.
sheets::sheet_frame sheet_frame_of(const single_copy_sheet_context& c);

// One sheet side: its index from 0 and its cells' object numbers (0 empty).
struct single_copy_side {
    std::int64_t index = 0;
    std::span<const std::int64_t> cells;
    std::int64_t number() const { return index + 1; }
};

// Small shared helpers of the sheet pieces.
namespace sheet_text {
// A colour text; an empty one (a custom colour replayed without its dialog)
// paints black rather than writing an operator without operands.
std::string colour(std::string_view cmyk);
// A text size field: the text when it is a plain number, else `fallback`.
std::string size_text(const geometry::held_number& size, std::string_view fallback);
bool is_none(std::string_view row);
}  // namespace sheet_text

}  // namespace orvane
