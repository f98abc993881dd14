#pragma once
// The book sheets: what both sheet writers compute once per book (page cell,
// sheet size, mark margin, creep step), the page placement of a horizontal
// and of a vertical side with its creep, and the two objects of each side.
// Every function is pure; the engine hands the texts to the copy-writer.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/rect.h"
#include "geometry/units.h"
#include "pdf/writer/pdf_output.h"
#include "tools/imposition/cell_centring.h"
#include "tools/imposition/centre_pin/centre_pin_plan.h"
#include "tools/imposition/centre_pin/centre_pin_settings.h"

namespace orvane {

// What both writers compute before the first side; lengths in points.
struct centre_pin_frame {
    bool horizontal = true;
    std::string desc_text;
    double mark_pt = 0;  // one mark margin: 5 mm, 2 mm or none
    double margin = 0;   // P: both mark margins together
    double thick_pt = 0;
    std::string thick_typed;                   // the Creep Value as typed, for the refusal
    geometry::unit unit = geometry::unit::mm;  // the unit it was typed in
    double bleed_pt = 0;
    double spine_bleed_pt = 0;
    double xspace = 0;
    double pg_width = 0;   // W: one page cell
    double pg_height = 0;  // H
    double sheet_wd = 0;
    double sheet_ht = 0;
    std::string sheet_width;  // as the sheet's box gives them
    std::string sheet_height;
    double section_step = 0;
    double page_area = 0;  // D: the page area's offset from the sheet's corner
    std::string origin;    // the same as the content gives it
    // Where a page a rounding off the first page's size lies in its cell:
    // centred.
    cell_centring centring;
};

centre_pin_frame centre_pin_frame_for(const centre_pin_settings& s, geometry::unit u,
                                      const geometry::rect& box, std::string_view file_name,
                                      std::int64_t nosec);

// The description as the sheets print it: "filename" (any case) stands for
// "File : " and the input's name before its first ".pdf".
std::string centre_pin_desc_text(std::string_view desc, std::string_view file_name);

// The running creep: 0 on the first side of a section, one step more on
// every even side after it. Starts at minus the step.
double next_creep(double creep_pt, std::int64_t side_index, const std::vector<std::int64_t>& sec_marker,
                  double thick_pt);

// The refusal of a bleed that leaves no page inside the trim, quoting the
// Bleed as typed and the most that leaves one: each page of `box` points
// loses the bleed at its head and foot and at its outer edge, and at the
// spine too with "Centre" ticked (the width of a horizontal book's page,
// the height of a vertical one's). "Bleed "3" leaves no page inside the
// trim; the most is 2.91 in."
std::optional<std::string> centre_pin_bleed_check(const centre_pin_settings& s, geometry::unit u,
                                                  const geometry::rect& box);

// A message when the creep of some side reaches the page cell in the
// direction it acts (the width of a horizontal book, the height of a
// vertical one): such a page would be scaled or clipped to nothing.
std::optional<std::string> centre_pin_creep_check(const centre_pin_frame& f, const centre_pin_plan& plan);

// The page blocks of one side from the opening to the closing " Q". `note`
// is drawn between the two pages of a horizontal side (empty for none).
// `drawn` (when given) is told where the blocks draw the side's pages on
// the sheet, the sheet's page origin included: the matrix and clip each
// page is drawn under.
std::string place_pages_hor(const centre_pin_frame& f, const centre_pin_side& side, double creep_pt,
                            bool creep_scale, std::string_view note = {},
                            std::vector<pdf::drawn_source>* drawn = nullptr);
// `turn_upper`: the upper page is the book's last and is turned.
std::string place_pages_ver(const centre_pin_frame& f, const centre_pin_side& side, double creep_pt,
                            bool creep_scale, bool turn_upper,
                            std::vector<pdf::drawn_source>* drawn = nullptr);

// The side's page under `parent`, drawn by `content`.
pdf::new_page centre_pin_page(pdf::reference parent, pdf::reference content, const centre_pin_frame& f,
                              std::int64_t font_obj, const centre_pin_side& side);

struct centre_pin_sheet_input {
    const centre_pin_settings& settings;
    const centre_pin_frame& frame;
    const centre_pin_plan& plan;
    std::int64_t page_tree = 0;  // the sheets' page tree node; sides follow it
    std::int64_t font_obj = 0;
    // The note's text object, drawn between the pages of the third side of
    // a horizontal book when the plan asks for it.
    std::string note{};
};

// The blocks of one side after its pages (marks and texts), appended to the
// content in sheet coordinates; `section` is the section the side opens, or
// -1.
using centre_pin_side_blocks =
    std::function<void(std::string& content, std::int64_t side_index, std::int64_t section)>;

// Writes the page tree at `in.page_tree` listing every side, then every
// side: its page object, then its content stream, numbered in that order
// after the tree; `on_side` (when given) is told each side first.
void write_centre_pin_sheets(const centre_pin_sheet_input& in, pdf::pdf_output& out,
                             const std::function<void(std::int64_t side)>& on_side = {},
                             const centre_pin_side_blocks& blocks = {});

}  // namespace orvane
