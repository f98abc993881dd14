#pragma once
// The step-and-repeat sheet writer: every source page becomes one sheet
// filled with copies of it. A sheet is its page object followed by its
// content stream object; the content is the concatenation of the sheet's
// pieces in a fixed order (the job band, the plate pieces, the side register
// marks, the top colour strip, the job description, the copies, their cut
// and fold marks, the sheet centre lines and the OPA marks).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/distinct_values.h"
#include "geometry/rect_table.h"
#include "geometry/units.h"
#include "pdf/writer/pdf_output.h"
#include "sheet_marks/cell_marks.h"
#include "sheet_marks/sheet_marks.h"
#include "sheet_marks/sheet_plate.h"
#include "tools/imposition/ups/ups_layout.h"
#include "tools/imposition/ups/ups_output.h"
#include "tools/imposition/ups/ups_settings.h"

namespace orvane {

// What every sheet of one output file reads besides its own layout.
struct ups_file_input {
    ups_settings settings;
    geometry::unit unit = geometry::unit::mm;
    sheets::plate plate;
    std::string file_name;  // the input's name with extension, UTF-8
    std::string date;       // "[date]": dd-mm-yyyy
    std::int64_t sheet_count = 0;
};

// One sheet: the page it repeats and that page's layout. A back of duplex
// lies on its front's layout, each copy fitted into its front's cell.
struct ups_sheet {
    std::int64_t index = 0;    // from 0: the page's index and the sheet's
    std::int64_t form_no = 0;  // the page's object number, its form's too; 0 none
    const ups_layout* layout = nullptr;
    const ups_back_fit* fit = nullptr;  // a back whose front's layout it is
};

// The sheet's page under `page_tree`, drawn by `content`: the sheet (or the
// plate) as media box, the mark font as /Tpage, the page's form as /P<n>.
pdf::new_page ups_sheet_page(const ups_file_input& f, const ups_sheet& sheet, pdf::reference page_tree,
                             pdf::reference content, std::int64_t font_object);

// The sheet and its block as the shared sheet marks read them.
sheets::sheet_frame ups_sheet_frame(const ups_file_input& f, const ups_layout& l);

// The cells of the grid, rows from the bottom, each from the left.
std::vector<sheets::placed_cell> ups_grid_cells(const ups_file_input& f, const ups_layout& l);

// The copies of the page, one operator group a cell; `drawn` (when given)
// is told where each copy is drawn.
std::string ups_copy_placement(const ups_file_input& f, const ups_sheet& sheet,
                               const std::vector<sheets::placed_cell>& cells,
                               std::vector<pdf::drawn_source>* drawn = nullptr);
std::string ups_copy_placement(const ups_file_input& f, const ups_sheet& sheet);

// The second pass over the same cells: cut marks on the block's outer edges
// (every edge with "Inner"), with the fold marks.
std::string ups_cut_marks(const ups_file_input& f, const ups_sheet& sheet,
                          const std::vector<sheets::placed_cell>& cells);

// What a sheet's content takes from its layout alone: its cells and their
// cut marks, made once for every sheet of that layout.
struct ups_layout_parts {
    std::vector<sheets::placed_cell> cells;
    std::string cut_marks;
};
ups_layout_parts ups_parts_of(const ups_file_input& f, const ups_sheet& sheet);

// The whole content text of a sheet; `parts` (when given) are those of its
// layout.
std::string ups_step_repeat_content(const ups_file_input& f, const ups_sheet& sheet,
                                    std::vector<pdf::drawn_source>* drawn = nullptr,
                                    const ups_layout_parts* parts = nullptr);

// The sheet at `index` (from 0) that backs the one before it and lies on
// its layout: every second sheet of a duplex job or of the back-side file,
// whose sheet 2 backs sheet 1 of the job written without it.
inline bool ups_backs_sheet_before(const ups_settings& s, std::int64_t index) {
    return index % 2 == 1 && (s.duplex || s.back_side);
}

// Every sheet's layout, each back on its front's (a back that fits its
// front's cell in no way stops the file, named by page). `turns` holds each
// page's stored turn (none: every page upright), which decides the way a
// back turned to fit its front stands. Sheets of pages of one size share
// one layout (and backs of one size one fit): what the sheets add is an
// index each, whatever their count.
struct step_repeat_plan {
    bool ok = false;
    std::string message, marks_note;
    bool untick_back_side = false;
    // The layouts and fits the sheets take, each once.
    std::vector<ups_layout> layouts;
    std::vector<ups_back_fit> fits;
    // Per sheet: its layout, and its fit plus one (0 for a front; empty
    // when no sheet backs another).
    base::widening_index sheet_layouts, sheet_fits;

    std::size_t sheets() const { return sheet_layouts.size(); }
    const ups_layout& layout(std::size_t sheet) const { return layouts[sheet_layouts[sheet]]; }
    const ups_back_fit* fit(std::size_t sheet) const {
        if (sheet >= sheet_fits.size() || sheet_fits[sheet] == 0) return nullptr;
        return &fits[sheet_fits[sheet] - 1];
    }
};
step_repeat_plan ups_step_repeat_plan(const ups_settings& s, const geometry::rect_table& boxes,
                                      geometry::unit u, const sheets::plate& plate,
                                      std::span<const int> turns = {});

// Writes the page tree at `page_tree` over every sheet, then every sheet in
// order: its page, then its content stream. The plan has one sheet per page,
// the page `sources` lists at its place.
void write_step_repeat_sheets(const ups_file_input& f, std::span<const pdf::reference> sources,
                              const step_repeat_plan& plan, pdf::pdf_output& out, pdf::reference page_tree,
                              std::int64_t font_object);

}  // namespace orvane
