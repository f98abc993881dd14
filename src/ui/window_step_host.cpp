#include "ui/window_step_host.h"

#include "ui/tool_windows.h"

namespace orvane::ui {

scripts::step_end window_step_host::show_tool_step(std::string_view word, std::string_view settings_line,
                                                   app_state& state) {
    if (!has_tool_window(word)) {
        user_.message(scripts::no_engine_message(word));
        return scripts::step_end::stop_replay;
    }
    // The window's opening reads exactly this line, as it would read the
    // next line of the script file.
    state.script_file.open_text(std::string(settings_line) + "\r\n");
    show_listed_tool_window(parent_, state, word);
    state.script_file.close();
    return scripts::step_end::closed;
}

}  // namespace orvane::ui
