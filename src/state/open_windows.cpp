/*
 * Keeps the list of open window keys by searching it with base::find_text, where a negative
 * position means the key isn't listed.
 */
#include "state/open_windows.h"

namespace orvane {

bool claim_window(app_state& state, std::string_view key) {
    if (base::find_text(state.openwindows, key) >= 0) return false;
    state.openwindows.emplace_back(key);
    return true;
}

void release_window(app_state& state, std::string_view key) {
    const int at = base::find_text(state.openwindows, key);
    if (at >= 0) state.openwindows.erase(state.openwindows.begin() + at);
}

}  // namespace orvane
