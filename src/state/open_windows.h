#pragma once
// The open-once rule of tool windows: every window exists at most once,
// under its key in openwindows. The main menu, script replay and the
// windows themselves keep the list through these two calls.

#include <string_view>

#include "state/app_state.h"

namespace orvane {

// First half of the rule: false when the key is already listed (nothing is
// to be opened); otherwise appends the key and returns true.
bool claim_window(app_state& state, std::string_view key);

// Removes the first entry equal to the key; a window calls it on every path
// by which it closes.
void release_window(app_state& state, std::string_view key);

}  // namespace orvane
