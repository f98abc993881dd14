#pragma once
// The mixed (card) layout: every page fills its own sheet with a main grid
// of copies and, in the print area the grid leaves free to its right or
// above it, a strip of copies turned a quarter turn. With duplex the pages
// at odd positions become back sheets: mirror images of the front, left to
// right, so that each card backs the card of the page before it; a back
// sheet may be turned as a whole when that holds more cards. As an option
// ("every page a back sheet") the writer writes every page as a back sheet.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/rect_table.h"
#include "geometry/units.h"
#include "sheet_marks/sheet_plate.h"
#include "tools/imposition/ups/ups_layout.h"
#include "tools/imposition/ups/ups_output.h"
#include "tools/imposition/ups/ups_settings.h"
#include "tools/imposition/ups/ups_step_repeat.h"

namespace orvane {

// Lengths in points, exact.
struct mixed_layout {
    ups_layout page;  // the copy: pg_width, pg_height, cell_wd, cell_ht, scale_str
    bool back = false;
    char pmode = 'P';  // 'L': a back sheet turned a quarter, its fields exchanged
    // The sheet, its print area and the gutters between columns and between
    // rows, in points.
    double sheet_wd = 0, sheet_ht = 0, print_wd = 0, print_ht = 0, gutter_wd = 0, gutter_ht = 0;
    double cut_space = 0, side_space = 0, top_space = 0;
    std::int64_t ocol = 0, orow = 0;
    bool grid_turned = false;
    std::int64_t right_cols = 0, right_rows = 0, top_cols = 0, top_rows = 0;
    std::int64_t right_cells = 0, top_cells = 0;
    double right_strip_wd = 0, top_strip_ht = 0;
    // Along each strip (the top strip's columns, the right strip's rows):
    // where its first cell starts and the gap between its cells, spaced as
    // the strip's own cells by the sheet's spacing (centred with the typed
    // gutter, or spread over the print area by Center Individual page and
    // Equal Margins), never by the main grid's spread gutter.
    double top_strip_left = 0, top_strip_gutter = 0, right_strip_bottom = 0, right_strip_gutter = 0;
    double grid_left = 0, grid_bottom = 0;
    double bleed = 0, bleed_offset = 0, bleed_length = 0;
    double w() const { return page.cell_wd; }
    double h() const { return page.cell_ht; }
    std::int64_t total() const { return ocol * orow + right_cells + top_cells; }
};

struct mixed_result {
    bool ok = false;
    std::string message;
    mixed_layout layout;
    // The grid or the sheet turned: "Mixed Layout" and "Back Side" are
    // unticked for good, so later sheets add no strips.
    bool untick_mixed_and_back_side = false;
};

// A front sheet's layout: counts, the turned grid, the strips, the grid's
// position. A grid without a card stops the file.
mixed_result ups_mixed_front_layout(const ups_settings& s, const geometry::rect& box, geometry::unit u,
                                    const sheets::plate& plate);
// A back sheet's layout: no turned grid, but the whole sheet may turn.
mixed_result ups_mixed_back_layout(const ups_settings& s, const geometry::rect& box, geometry::unit u,
                                   const sheets::plate& plate);

struct mixed_options {
    // Every page a back sheet, "Flip Back Side" not read: the back-side
    // writer.
    bool every_page_back = false;
    // Each page's stored turn (none: every page upright), which decides the
    // way a duplex back turned to fit its front stands.
    std::span<const int> turns = {};
};

// One sheet: its layout, the page it shows and, under work and turn, the
// page after it (0 when there is none).
struct mixed_sheet {
    std::int64_t index = 0;
    std::int64_t form_no = 0, next_form_no = 0;
    mixed_layout layout;
    // A duplex back on its front's layout: how its page fits each of the
    // front's cells.
    std::optional<ups_back_fit> fit = std::nullopt;
};

// The sheet's page under `page_tree`, drawn by `content`.
pdf::new_page ups_mixed_page(const ups_file_input& f, const mixed_sheet& sheet, pdf::reference page_tree,
                             pdf::reference content, std::int64_t font_object);
std::string ups_mixed_content(const ups_file_input& f, const mixed_sheet& sheet, std::int64_t page_count,
                              const mixed_options& options = {},
                              std::vector<pdf::drawn_source>* drawn = nullptr);

// Every sheet laid out before anything is written; the settings' lasting
// changes are applied to `s` as the sheets go.
struct mixed_plan {
    bool ok = false;
    std::string message;
    std::vector<mixed_sheet> sheets;
};
mixed_plan ups_mixed_plan(ups_settings& s, std::span<const std::int64_t> forms,
                          const geometry::rect_table& boxes, geometry::unit u, const sheets::plate& plate,
                          const mixed_options& options = {});

// Writes the page tree at `page_tree` over every sheet, then every sheet in
// order: its page, then its content stream.
void write_mixed_sheets(const ups_file_input& f, const mixed_plan& plan, std::int64_t page_count,
                        pdf::pdf_output& out, pdf::reference page_tree, std::int64_t font_object,
                        const mixed_options& options = {});

}  // namespace orvane
