/*
 * Decides what a replayed tool window does and what file list its run leaves for the next step.
 * The tool's word picks a file rule, unless the run result carries its own. finish_tool_run ties
 * the parts together: it notes success or failure, rewrites state.files while recording or
 * replaying, then ends a pending wait. The functions share app_state and hold nothing themselves.
 */
#include "frame/tool_side.h"

#include "base/text_compare.h"
#include "frame/tool_run.h"
#include "frame/variables.h"

namespace orvane::scripts {

step_decision decide_scripted_step(std::string_view word, const app_state& state) {
    // The blank PDF tool makes a new file and needs no input.
    if (state.files.empty() && !base::same_text(word, "blank_pdf")) return step_decision::stay_open;
    // Tested after the file list, so an empty list keeps the window open even while a wait is
    // pending.
    if (state.wait) return step_decision::await_resume;
    return step_decision::run_and_close;
}

file_rule file_rule_for(std::string_view word) {
    if (base::same_text(word, "opa_marks")) return file_rule::keep_inputs;
    if (base::same_text(word, "combine")) return file_rule::one_output;
    if (base::same_text(word, "gang")) return file_rule::all_outputs;
    if (base::same_text(word, "blank_pdf")) return file_rule::new_file;
    // Every word not named above lands here, so a tool with another rule needs its own line or
    // must set run.rule.
    return file_rule::replace_each;
}

std::vector<std::filesystem::path> files_after_run(file_rule rule,
                                                   const std::vector<std::filesystem::path>& inputs,
                                                   const tool_run_result& run) {
    switch (rule) {
        case file_rule::keep_inputs: return inputs;
        case file_rule::one_output:
        case file_rule::new_file: {
            // The one output stands alone only when it was written.
            for (const auto& f : run.files) {
                if (f.ok && !f.output.empty()) return {f.output};
            }
            // Reached when no entry carries its own output: inputs a and b reported without one,
            // with outputs holding c.pdf, give a list of c.pdf alone.
            if (!run.outputs.empty()) return {run.outputs.back()};
            return {};
        }
        case file_rule::all_outputs: return run.outputs;
        case file_rule::replace_each: break;
    }
    // Inputs the run never reached (it stopped early) are left out too: the
    // next step must not take an unprocessed file for a processed one.
    std::vector<std::filesystem::path> next;
    next.reserve(run.files.size());
    for (const auto& f : run.files) {
        if (f.ok && !f.output.empty()) next.push_back(f.output);
    }
    return next;
}

void note_run_result(app_state& state, const tool_run_result& run) {
    // Clears the earlier failure first, so the early returns below leave the run noted as
    // successful.
    note_run_started(state);
    for (const auto& f : run.files) {
        if (f.ok) return;
    }
    if (!run.outputs.empty()) return;
    std::filesystem::path on;
    for (const auto& f : run.files) {
        if (!f.input.empty()) {
            on = f.input;
            break;
        }
    }
    if (on.empty())
        note_run_failed(state);
    else
        note_run_failed(state, on);
}

bool finish_tool_run(std::string_view word, app_state& state, const tool_run_result& run) {
    // Must come before the list is rewritten: with no named input, the failure is noted on the
    // first current file, which has to be still the run's input.
    note_run_result(state, run);
    if (base::same_text(state.run_mode, run_mode_recording) ||
        base::same_text(state.run_mode, run_mode_replaying)) {
        const file_rule rule = run.rule.value_or(file_rule_for(word));
        state.files = files_after_run(rule, state.files, run);
    }
    if (base::same_text(state.run_mode, run_mode_replaying) && state.wait) {
        state.wait = false;
        return true;
    }
    return false;
}

base::settings_line step_settings(std::string_view line, const app_state& state) {
    base::settings_line s = base::settings_line::parse(line);
    // Items are split before variables are substituted, so a separator inside a variable's text
    // cannot start a new item.
    s.transform_values(
        [&](std::string_view v) { return decode_desc(v, state.script_key, state.script_var); });
    return s;
}

base::settings_line read_step_settings(base::line_reader& script, const app_state& state) {
    return step_settings(script.read_line().value_or(std::string()), state);
}

}  // namespace orvane::scripts
