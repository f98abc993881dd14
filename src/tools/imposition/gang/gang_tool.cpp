/*
 * Runs the gang-up over the shared file list and turns its settings into a script line and back.
 * The settings, the view and the fields live in the tool, and each form() call lays a short-lived
 * gang_form over them, so what one form changes the next one finds. A scripted run puts its
 * outputs in the shared file list, while an interactive one may go on to Work & Turn.
 */
#include "tools/imposition/gang/gang_tool.h"

#include "base/setting_flags.h"
#include "base/text_compare.h"
#include "defaults/sheet_presets.h"
#include "frame/variables.h"
#include "scripts/headless_host.h"
#include "scripts/recorder.h"
#include "tools/tool_engines.h"

namespace orvane {

tool_description gang_tool_description() {
    tool_description d;
    d.key = "gang";
    d.title = "GANG";
    d.caption = "Impose Pages";
    d.prompt = "Select PDF files to gang up";
    d.suffix = "_gang.pdf";
    d.help_key = "help_gang";
    d.drag = drag_test::first_dots;
    return d;
}

gang_tool::gang_tool(app_state& state) : state_(state) { form().open(); }

gang_form gang_tool::form(gang_form::custom_color custom) {
    return gang_form(settings_, view_, fields_, state_.pref_unit, defaults::preset_lists_of(state_),
                     std::move(custom));
}

void gang_tool::load_script(base::line_reader& script) {
    const auto line = script.read_line();
    // Without a further line the settings stay as they are. One line is read here where
    // write_script writes two, so the "gang" line must be consumed before this is called.
    if (!line) return;
    form().apply_line(base::settings_line::parse(*line), [this](std::string_view v) {
        return scripts::decode_desc(v, state_.script_key, state_.script_var);
    });
}

void gang_tool::write_script(base::line_writer& script) {
    script.write_line("gang");
    script.write_line(gang_settings_line(settings_).text());
}

bool gang_tool::run(base::user_port& user, base::opener_port& opener) {
    gang_file_options options;
    options.ignore_bookmarks = state_.ignore_bookmarks;
    options.filters = state_.filters;
    const base::system_clock clock;
    options.date = base::current_date_string(clock);
    options.plate = gang_plate(settings_, fields_, state_);
    options.summary_note = sheets::missing_plate_note(view_.missing_plate);
    options.halves_only = !state_.run_mode.empty();
    bool stopped = false;
    const auto run = run_gang(settings_, state_.files, unit(), options, user, &stopped);
    if (!run.outputs.empty()) pdf_out_ = run.outputs.back();
    const bool scripted = !state_.run_mode.empty();
    scripts::note_run_result(state_, run);
    // After an odd page count the list holds what was written before it, and
    // nothing else follows: no step, no opening, no Work & Turn.
    if (scripted) state_.files = run.outputs;
    // Leaving here keeps wait as it was and the window open, even in a resumed replay.
    if (stopped) return false;
    // A run that wrote nothing is no step.
    if (base::same_text(state_.run_mode, "n") && !run.outputs.empty())
        scripts::record_steps(state_, [&](base::line_writer& out) { write_script(out); });
    // Clearing wait makes the close happen once: a later run in the same mode returns false unless
    // wait is set again.
    bool close = false;
    if (base::same_text(state_.run_mode, "r") && state_.wait) {
        close = true;
        state_.wait = false;
    }
    // With an error code exists() does not throw; a path that cannot be checked counts as missing
    // and is not opened.
    std::error_code ec;
    if (state_.view_imposed && !pdf_out_.empty() && std::filesystem::exists(pdf_out_, ec))
        opener.open(pdf_out_);
    if (!scripted && settings_.turn && !run.outputs.empty()) {
        const auto tools = tools::builtin_tools();
        scripts::headless_host host(tools, user);
        gang_work_and_turn(run.outputs, state_, host);
        // The combine and join steps speak through this window's port, so
        // their captions and file names would stay on GANG's controls.
        user.set_caption(gang_tool_description().caption);
        user.set_file_name("");
        user.set_progress_value(0);
        user.set_progress_visible(false);
        user.repaint();
    }
    return close;
}

}  // namespace orvane
