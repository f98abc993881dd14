#include "scripts/headless_host.h"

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
    const tool_run_result run = (*engine)(settings, state.files, user_);
    finish_tool_run(word, state, run);
    return step_end::closed;
}

}  // namespace orvane::scripts
