#include "scripts/headless_host.h"

#include <chrono>

#include "scripts/run_modes.h"
#include "scripts/step_words.h"

namespace orvane::scripts {

void tool_engine_registry::add(std::string_view word, tool_engine engine) {
    engines_[std::string(word)] = std::move(engine);
}

const tool_engine* tool_engine_registry::find(std::string_view word) const {
    const auto it = engines_.find(std::string(word));
    return it == engines_.end() ? nullptr : &it->second;
}

std::string no_engine_message(std::string_view word) {
    return "No tool engine for the step " + std::string(word) + " yet.";
}

step_end headless_host::show_tool_step(std::string_view word, std::string_view settings_line,
                                       app_state& state) {
    const tool_engine* engine = engines_.find(word);
    if (!engine) {
        user_.message(no_engine_message(word));
        return step_end::stop_replay;
    }
    const auto settings = step_settings(settings_line, state);
    switch (decide_scripted_step(word, state)) {
        case step_decision::stay_open:
            // Nobody is there to do anything; the window is closed unused.
            return step_end::closed;
        case step_decision::await_resume:
            if (policy_ == resume_policy::close) return step_end::closed;
            break;
        case step_decision::run_and_close:
            break;
    }
    const tool_run_result run = (*engine)(settings, state.files, state, user_);
    finish_tool_run(word, state, run);
    return step_end::closed;
}

step_run run_step_on_each(const tool_engine_registry& engines, std::string_view word,
                          std::string_view settings_line, const std::vector<std::filesystem::path>& files,
                          user_port& user) {
    step_run out;
    const auto step = classify_step(word);
    if (!step || step->kind != step_kind::tool) {
        out.error = std::string(word) + " is not a tool step word.";
        return out;
    }
    const tool_engine* engine = engines.find(step->word);
    if (!engine) {
        out.error = no_engine_message(step->word);
        return out;
    }
    for (const auto& file : files) {
        app_state state;
        state.run_mode = run_mode_replaying;
        state.files = {file};
        const auto settings = step_settings(settings_line, state);
        const auto start = std::chrono::steady_clock::now();
        const tool_run_result run = (*engine)(settings, state.files, state, user);
        step_report r;
        r.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        r.input = file;
        r.text = run.summary;
        for (const auto& f : run.files) {
            if (!f.text.empty()) r.text = f.text;
            if (f.ok) {
                r.ok = true;
                if (r.output.empty()) r.output = f.output;
            }
        }
        if (r.output.empty() && !run.outputs.empty()) r.output = run.outputs.front();
        out.reports.push_back(std::move(r));
    }
    return out;
}

}  // namespace orvane::scripts
