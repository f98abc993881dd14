#pragma once
// The gang-up run over the file list, its script step and the Work & Turn
// follow-up. The run reads every file with the gang-up reader profile,
// writes the front (or only) file and, in a two-sided run, the back file,
// and reports the outputs in the order written.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "base/settings_line.h"
#include "frame/tool_side.h"
#include "frame/tool_step_host.h"
#include "geometry/units.h"
#include "state/app_state.h"
#include "tools/imposition/gang/gang_engine.h"
#include "tools/imposition/gang/gang_form.h"

namespace orvane {

// "NAME does not have even number of pages."
std::string gang_odd_pages_text(std::string_view file_name);

// The line a Work & Turn run inside a script adds to its summary: the halves
// are left as the front and back files.
inline constexpr std::string_view gang_halves_only_text =
    "In a script Work & Turn writes the front and back files only: they are not joined into one file.";

// The sentence after a run: one input written gives "Ganged up file NAME
// created.", or "Ganged up files FRONT and BACK created." when the input
// gave a front and a back file, and where its sheet lies turned (`turned`,
// as gang_turned_sheet_text names it) "... created on the sheet turned to
// 475 x 320 mm."; more inputs give "N ganged files created."; nothing
// written gives the empty text. `last_outputs` are the files the last
// input written gave.
std::string gang_result_text(std::size_t inputs_written,
                             const std::vector<std::filesystem::path>& last_outputs,
                             std::string_view turned = {});

// The line that names the turned sheet of one input of several: "NAME is
// on the sheet turned to 475 x 320 mm." or "FRONT and BACK are on ...".
std::string gang_turned_line(const std::vector<std::filesystem::path>& outputs, std::string_view turned);

// The left-off lines of a run's sheets after its result sentence, each on a
// line of its own; past a few sheets, a count of the rest.
std::string gang_left_off_lines(const std::vector<std::string>& lines);

// The step's settings line: the 26 items in the window's order.
base::settings_line gang_settings_line(const gang_settings& settings);

// The script Work & Turn replays from memory: combine the front and back
// files, then join every two pages side by side.
inline constexpr std::string_view gang_work_and_turn_script =
    "combine\rlast_pdf~0\rjoin\rjpages~2|facing~0|cover~0|constant_start~0|constant_end~0|template~0|mpages~|"
    "hor_ver~1,0|bleed~0|cut_marks~0";

// The run over `files`. Stops at a two-sided input with an odd page count,
// keeping what was written before it; `stopped` then becomes true. The
// summary names every sheet that lies turned. Where a back was written (a
// two-sided run's back file, or a one-sided run with Back ticked), it says
// how the sheet goes back for its second side: "Turn over the side edge.".
scripts::tool_run_result run_gang(const gang_settings& settings,
                                  const std::vector<std::filesystem::path>& files, geometry::unit u,
                                  const gang_file_options& options, base::user_port& user,
                                  bool* stopped = nullptr);

// The Work & Turn follow-up: the outputs become the file list and the
// combine and join steps run on them; the file list ends with the joined
// file.
void gang_work_and_turn(const std::vector<std::filesystem::path>& outputs, app_state& state,
                        scripts::tool_step_host& host);

// The form a replayed step reads its line into, as the window's: opened with
// the state's sheet-set and plate presets, then the line applied over it
// through the same rules. The line's script variables are decoded already.
// The plate the run places its sheets on: the preset the plate popup
// chose, as the form loaded it, or none.
sheets::plate gang_plate(const gang_settings& s, const gang_fields& f, const app_state& state);

struct gang_step_form {
    gang_step_form(app_state& state, const base::settings_line& line);
    gang_step_form(const gang_step_form&) = delete;
    gang_step_form& operator=(const gang_step_form&) = delete;

    gang_settings settings;
    gang_view view;
    gang_fields fields;
    gang_form form;
};

// The step "gang" without a window (replay and the bench driver): the form
// opens as the window's does, the line applies over it through the same
// rules, and Work & Turn outside scripts ends with the joined file.
scripts::tool_run_result run_gang_step(const base::settings_line& settings,
                                       const std::vector<std::filesystem::path>& files, app_state& state,
                                       base::user_port& user);

}  // namespace orvane
