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
#include "frame/tool_run.h"
#include "frame/tool_side.h"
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

// The run's two profiles. `library` is the tool's run. `own_reader` is the
// tool's older run, which no window, button or step reaches, on the same
// writer: with "last_pdf" each file but the last combined with the last
// ("2 PDF files combined with c.pdf"), otherwise every file into one output
// ("3 PDF files combined as a_combined.pdf"), its pages arranged by the
// first box ticked of insert (after the page of the insert field), replace
// (as many pages as the second file has, from the page of the replace
// field), odd and even (page k of every file in turn, files of one length)
// and page from the last (page 1 of the second file after every page of the
// first); outputs named after their first file with "_combined.pdf". An
// arrangement the files do not fit writes nothing: "The page numbers do not
// fit the files.".
enum class combine_profile { library, own_reader };

// Runs the mode the settings choose on the list's rows (with-last marks
// every row it works). Shows the library's reason for a failure, then the
// run's message (none after an input another program changed during the
// run: the library's says it all).
combine_outcome run_combine(const combine_settings& s, combine_file_list& list, base::user_port& user,
                            combine_profile profile = combine_profile::library);

// The output of a mode beside its first input: the name without its
// extension, then the suffix.
std::filesystem::path combine_output_name(const std::filesystem::path& input, const std::string& suffix);

// The combine window's engine: its settings, its file list and the run
// over that list. The frame's per-file run plays no part; the window calls
// run() instead.
class combine_engine final : public tool_engine {
public:
    explicit combine_engine(app_state& state) : state_(state) {}

    bool analyze(std::string, base::user_port&) override { return false; }
    write_outcome write_pdf(const std::filesystem::path&, const std::filesystem::path&,
                            base::user_port&) override {
        return {};
    }
    // Rebuilds the list from the step's line and the shared files.
    void load_script(base::line_reader& script) override;
    void write_script(base::line_writer& script) override;

    combine_settings& settings() { return settings_; }
    combine_file_list& list() { return list_; }
    const std::filesystem::path& last_output() const { return pdf_out_; }

    // One run of the window: records the rows while recording, runs the
    // chosen mode, shows its message, empties the list, hands the output on
    // as the only shared file, appends the step while recording and opens
    // the output when asked. True when a resumed replay ends and the window
    // is to close.
    bool run(base::user_port& user, base::opener_port& opener);

private:
    app_state& state_;
    combine_settings settings_;
    combine_file_list list_;
    std::vector<std::string> file_names_;
    std::filesystem::path pdf_out_;
};

tool_description combine_description();

// The step "combine" replayed without a window: the list rebuilt from the
// line and the shared files, then one run.
scripts::tool_run_result run_combine_step(const base::settings_line& settings,
                                          const std::vector<std::filesystem::path>& files, app_state& state,
                                          base::user_port& user);

}  // namespace orvane
