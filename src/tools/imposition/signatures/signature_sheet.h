#pragma once
// The sheet sides of a signature output: the size and orientation of the
// block of cells, the checks against sheet and plate, and for each side the
// page object and its content stream (the block frame, the placed pages,
// the cut marks and the section marker). The inputs' lengths are in the
// preferred unit unless named points; the block's geometry is exact points.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/units.h"
#include "pdf/writer/pdf_output.h"
#include "sheet_marks/cell_marks.h"
#include "tools/imposition/cell_centring.h"
#include "tools/imposition/signatures/signature_order.h"
#include "tools/imposition/signatures/signature_settings.h"

namespace orvane {

enum class signature_page_mode { plate, sheet, block };

// The plate the sheets are printed on, in the preferred unit.
struct signature_plate {
    bool chosen = false;
    double pl_x = 0, pl_y = 0, pl_o = 0, pl_g = 0;
};

// The margins the output writer keeps around the block for marks and
// labels: the cut mark length and offset, or 1.2 times the job description
// size when labels or a description are asked for and that is larger; with
// a description, never less than its line reaches beside the block, its
// descenders included (whole millimetres).
struct signature_margins {
    double bl = 0, bll = 0, blo = 0;
    double plm = 0, pbm = 0;
};
signature_margins signature_mark_margins(const signature_settings& s, geometry::unit u);

// Everything the sheet sides are built from.
struct signature_sheet_input {
    signature_settings settings;
    geometry::unit unit = geometry::unit::mm;
    signature_plate plate;
    std::int64_t ocol = 0, orow = 0;
    double card_wd = 0, card_ht = 0;     // the page, preferred unit
    double pg_width = 0, pg_height = 0;  // the page, points
    // Where a page a rounding off that size lies in its cell: centred.
    cell_centring centring;
    signature_margins margins;
    std::int64_t side_count = 0;  // sheet sides in the output
    // The input's page object numbers in page order: a cell's label is the
    // first position of its page here, counted from 1.
    std::vector<std::int64_t> input_pages;
    std::string file_name;  // "[filename]" of the descriptions
    std::string date;       // "[date]"
    // The profile of the main menu's lite window: every side the size of its
    // block, in millimetres, no job ID bar, outline or plate, and a job
    // description without "[pageof]". Its numbers are written by the same
    // writer as the full profile's, so a lite step replayed in the full
    // window gives the same bytes.
    bool lite = false;
    // How the sheet is turned for its second side (and how a set's sheets
    // are folded), added after the job description's text; empty for none.
    std::string turn_note;
};

// Page number n's label number: its first position among the input pages,
// counted from 1; 0 when it is not there.
class signature_labels {
public:
    explicit signature_labels(const std::vector<std::int64_t>& input_pages);
    std::int64_t label(std::int64_t page) const;

private:
    std::unordered_map<std::int64_t, std::int64_t> first_;
};

// The block of cells and where it goes (computed once per file), in exact
// points converted once from the settings' lengths.
struct signature_geometry {
    signature_page_mode mode = signature_page_mode::block;
    double sheet_wd = 0, sheet_ht = 0, pw = 0, ph = 0;
    double h_gap = 0, v_gap = 0;  // section gaps, both 0 unless one is above 0
    double plm = 0, pbm = 0;
    double need_wd = 0, need_ht = 0;  // exchanged when sideways
    double block_w = 0, block_h = 0;  // W and H: the placed pages and the margins
    bool sideways = false;
    double marker_step = 0;  // points
};
signature_geometry signature_sheet_geometry(const signature_sheet_input& in);

// The size a sheet page is written at, points: the plate's, the sheet's,
// or the block's as it lies.
std::pair<double, double> signature_page_size(const signature_sheet_input& in, const signature_geometry& g);

// The plate and sheet checks: a refusal message, a question that No turns
// into a refusal, or nothing. A sheet no reader shows is refused first.
struct signature_check {
    std::string refusal;   // "Sheet size is bigger than plate size"
    std::string question;  // "Warning :" CR "Sheet size should be at least ..." CR "Continue ?"
};
signature_check signature_sheet_check(const signature_sheet_input& in, const signature_geometry& g);

// The page of a side under `page_tree`, drawn by `content`: a form object
// named once however many cells show it.
pdf::new_page signature_page(const signature_sheet_input& in, const signature_geometry& g,
                             const signature_side& side, pdf::reference page_tree, pdf::reference content,
                             std::int64_t font_object);

// The job ID colour bar and the sheet outline that open a side's content:
// against the plate, or against the sheet itself in sheet size mode without
// a plate; nothing in block size mode without a plate.
std::string signature_sheet_reference(const signature_sheet_input& in, const signature_geometry& g);

// The page number labels of a filled cell in row `row` (1 at the bottom).
std::string signature_cell_labels(const signature_sheet_input& in, const signature_geometry& g,
                                  std::int64_t row, std::int64_t label);

// On a plate: the plate frame (left open), the side lay gauges, the plate
// description, the colour patches, the side register marks and the top
// colour strip. Nothing without a plate.
std::string signature_plate_marks(const signature_sheet_input& in, const signature_geometry& g,
                                  std::int64_t s);

// The job description standing on end beside the block, in every page size
// mode; nothing for an empty text.
std::string signature_job_description(const signature_sheet_input& in, const signature_geometry& g,
                                      std::int64_t s);

// The content text of side `s`. `marker_pos` runs over the file's sides;
// `drawn` (when given) is told where each cell draws its page; `cell_marks`
// (when given) keeps the cut marks the file's sides repeat.
std::string signature_side_content(const signature_sheet_input& in, const signature_geometry& g,
                                   const signature_side& side, std::int64_t s, double& marker_pos,
                                   const signature_labels& labels,
                                   std::vector<pdf::drawn_source>* drawn = nullptr,
                                   sheets::cell_edge_mark_memo* cell_marks = nullptr);

// Writes the page tree at `page_tree` listing every side, then every side:
// page object, then its content stream, numbered in that order after the
// tree; `on_side` is told each side before it is written.
void write_signature_sides(const signature_sheet_input& in, const signature_geometry& g,
                           const std::vector<signature_side>& sides, pdf::pdf_output& out,
                           pdf::reference page_tree, std::int64_t font_object,
                           const std::function<void(std::int64_t side)>& on_side);

}  // namespace orvane
