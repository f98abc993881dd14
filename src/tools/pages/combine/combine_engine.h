#pragma once
// The combine tool's run: picks the mode from the boxes, builds the output
// through the PDF library by the mode's page plan, reports the one message of
// the run, and leaves the output as the only entry of the shared file list.
// The window and the script step (a whole-run tool) both run it.

#include <filesystem>
#include <string>
#include <vector>

#include "base/ports.h"
#include "base/settings_line.h"
#include "scripts/tool_side.h"
#include "state/app_state.h"
#include "tools/pages/combine/combine_file_list.h"
#include "tools/pages/combine/combine_settings.h"

namespace orvane {

struct combine_outcome {
    bool ok = false;
    std::filesystem::path output;                // the last output named; empty for none
    std::vector<std::filesystem::path> outputs;  // every file written
    std::string message;                         // the run's message
};

// Runs the mode the settings choose on the list's rows (with-last marks
// every row it works). Shows the library's reason for a failure, then the
// run's message.
combine_outcome run_combine(const combine_settings& s, combine_file_list& list, base::user_port& user);

// The output of a mode beside its first input: the name without its
// extension, then the suffix.
std::filesystem::path combine_output_name(const std::filesystem::path& input, const std::string& suffix);

// The step "combine" replayed without a window: the list rebuilt from the
// line and the shared files, then one run.
scripts::tool_run_result run_combine_step(const base::settings_line& settings,
                                          const std::vector<std::filesystem::path>& files, app_state& state,
                                          base::user_port& user);

}  // namespace orvane
