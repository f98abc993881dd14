#pragma once
// One gang-up output file from the reader state: every source object copied
// with the pages as form objects, the mark font, a page tree with one sheet,
// and the sheet laid out by the chosen packing. A two-sided run writes the
// front file and then the back file from the same reader state, each
// numbering its objects from one.

#include <filesystem>
#include <string>
#include <vector>

#include "base/ports.h"
#include "geometry/units.h"
#include "pdf/reader/reader_state.h"
#include "sheet_marks/sheet_plate.h"
#include "tools/imposition/gang/gang_layout.h"
#include "tools/imposition/gang/gang_settings.h"
#include "tools/imposition/gang/gang_sizes.h"

namespace orvane {

// The gang-up profile of the reader: every page analysed and measured, a
// number set aside per page for its form object, every missing object
// reported.
pdf::reader_options gang_reader_options();

// "_gang_size", "_gang_height" or "_gang_width".
std::string gang_layout_suffix(gang_type type);
// The side suffix of a pass: "_back" for the back pass and for a
// single-sided run with Back ticked, "_front" for the front pass of a
// two-sided run, otherwise nothing.
std::string gang_side_suffix(const gang_settings& settings, gang_side side);
// The output beside the input: report.pdf -> report_gang_height_front.pdf.
std::filesystem::path gang_output_path(const std::filesystem::path& pdf_in, const gang_settings& settings,
                                       gang_side side);

// The files' names as a sentence lists them: "a.pdf", "a.pdf and b.pdf".
std::string gang_file_names(const std::vector<std::filesystem::path>& files);

// "No page of a.pdf fits on the sheet, so a_gang_height.pdf was not
// written.": a pass whose layout places no page writes nothing. A refused
// two-sided run names its front and back files: "..., so a_front.pdf and
// a_back.pdf were not written."
std::string gang_no_page_text(const std::filesystem::path& pdf_in,
                              const std::vector<std::filesystem::path>& outputs);

// The pages of the reader state as the layout takes them.
std::vector<gang_page> gang_pages(const pdf::reader_state& reader);

// The settings a pass lays out with: Work & Turn halves the sheet and print
// widths (read in the run's unit, as the size check reads them); a
// two-sided run's back pass ticks Back and unticks Front, and its front
// pass the other way round, whatever the locked boxes held.
gang_settings gang_pass_settings(const gang_settings& settings, gang_side side, geometry::unit u);

// The typed sheet turned whole, as the run's message and a refusal name
// it: "the sheet turned to 475 x 320 mm" (Work & Turn: the joined sheet).
std::string gang_turned_sheet_text(const gang_settings& typed, geometry::unit u);

// One pass laid out, a pure function of the settings and the pages: the
// pass's own settings (Work & Turn's halved widths, Back ticked on the back
// pass, a one-sided sheet turned when turned it places more pages), the
// layout details, the block of a size-wise sheet and the packed sheet,
// without the size-wise sheet's furniture. The back of a two-sided run is
// packed as its front, each place taking the page after its front's. A pass
// that leaves pages off is laid out again without them (while that places
// any page and no less of the print area), so that a page left off is one
// the sheet cannot hold, not one that only shaped it, and a page placed is
// never lost to a sheet shaped without its neighbours. The sheet lies as
// typed or turned among the ways round that hold the typed margins, turned
// only where the turned sheet places more (a tie keeps it as typed); where
// neither holds them the pass stops with the typed sheet's refusal, naming
// the least it takes, in the details' error; where no page would fit at any
// margin the pass places none instead, with no error, so that the run says
// no page fits.
struct gang_pass_layout {
    gang_settings settings;
    gang_details details;
    gang_block block;
    gang_sheet sheet;
    // The details' error is a margin's refusal naming the least it takes.
    bool least_named = false;
};
gang_pass_layout lay_out_gang_pass(const gang_settings& settings, geometry::unit u,
                                   const std::vector<gang_page>& pages, gang_side side,
                                   const sheets::plate& plate);

struct gang_file_options {
    bool ignore_bookmarks = false;
    std::vector<std::string> filters;
    sheets::plate plate;       // size-wise: the plate the sheet goes on
    std::string date;          // "[date]" in the descriptions
    std::string summary_note;  // the line the run's summary ends with, when any
    // A Work & Turn run inside a script: its front and back files are what it
    // writes, the window's joining of the halves into one sheet file left out.
    bool halves_only = false;
};

struct gang_file_result {
    bool written = false;
    std::filesystem::path output;
    gang_details details;  // the layout of the sheet written; `switched` where it lies turned
    gang_sheet sheet;
    // On the front of a two-sided run, the refusal of each back that fits
    // its front's place in no way, in page order: its pair is left off
    // both sheets for that, not for want of room, so sheet.left_off does
    // not name it on either side.
    std::vector<std::string> unfit_backs;
};

// Writes the file of one pass. A page too small to gang up, or a layout
// that places no page, stops the file with a message and nothing written;
// an earlier output of the same name is then left as it was.
gang_file_result write_gang_file(pdf::reader_state& reader, const std::filesystem::path& pdf_in,
                                 const gang_settings& settings, geometry::unit u, gang_side side,
                                 const gang_file_options& options, base::user_port& user,
                                 bool& filter_warning);

}  // namespace orvane
