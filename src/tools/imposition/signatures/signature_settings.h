#pragma once
// The settings of the folded-signature tool: the 25 items of its script step
// and what the step leaves out (section gaps, sheet set, plate, job colour),
// with the template choice and the replay of a step as core rules, so that a
// click in a window and a replayed line run the same code.

#include <functional>
#include <string>
#include <string_view>

#include "base/text_streams.h"
#include "frame/settings_table.h"
#include "geometry/length.h"
#include "geometry/units.h"

namespace orvane {

struct signature_settings {
    int signature_type = 0;  // popup row: the built-in templates, then "Custom"
    geometry::held_count sides, rows, columns;
    bool landscape = true;
    std::string custom;  // page lists, one line per side
    std::string job_desc;
    geometry::held_number job_desc_size = "10";
    std::string plate_desc;
    geometry::held_number plate_desc_size = "36";
    geometry::held_length sh_wd = "320.00", sh_ht = "475.00";
    int cut_color_picker = 0;
    std::string cut_mark_color = "0 0 0 1";
    geometry::held_length bleed = "0.00", bleed_length = "1.00", bleed_offset = "1.00";
    bool draw_sheet = false, cut_marks = true, inner = true, r_mark = false, top_strip = false,
         side_lay = false, pageno = false, section = false;

    // Not part of the step.
    geometry::held_length h_gap, v_gap;
    geometry::held_length prt_wd = "315.00", prt_ht = "450.00";  // the print area, hidden in both forms
    std::string set_name = "None";                               // the sheet set popup's row text
    std::string plate_name = "None";                             // the plate popup's row text
    int job_color_picker = 11;                                   // "None"
    std::string job_color = "0 0 0 1";

    bool operator==(const signature_settings&) const = default;
};

// The template popup row's text ("8 Portrait", "Custom"); the empty text for
// a row outside the popup.
std::string signature_type_name(const signature_settings& s);
bool signature_custom(const signature_settings& s);

// A section gap from one unit to another, held exactly and shown with two
// decimals (two decimals of an inch would move a 20 mm gap by 0.19 pt); the
// same unit, and a text that is no length, leave it as it is. The templates
// keep theirs in millimetres.
geometry::held_length signature_gap_in(geometry::held_length gap, geometry::unit from, geometry::unit to);

// Choosing a popup row: a built-in template fills the counts, the gaps and
// the page lists; "Custom" empties the counts and the page lists and keeps
// the gaps. A row outside the popup is ignored. The templates keep their
// gaps in millimetres; they are given in `u`, the unit the form's lengths
// are read in.
void choose_signature_template(signature_settings& s, int row, geometry::unit u);

// The window's values when it opens: the first template chosen.
signature_settings signature_defaults();

// The caption of the page-order hint: "2 lines with 8 entries each separated
// by space", or "One line per side" while a count is empty.
std::string signature_help_label(const signature_settings& s);

// The step's settings line, items in the recorded order, and its replay:
// each item applied in turn with the rules of a click (the template and the
// colour popups run their handlers).
std::string signature_settings_line(const signature_settings& s);
const scripts::settings_table<signature_settings, scripts::no_form>& signature_settings_table();
// `u` is the unit the replaying form reads its lengths in.
void apply_signature_line(signature_settings& s, std::string_view line,
                          const std::function<std::string(std::string_view)>& decode,
                          geometry::unit u = geometry::unit::mm);
void write_signature_step(base::line_writer& script, const signature_settings& s);

}  // namespace orvane
