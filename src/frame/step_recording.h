#pragma once
// A tool's step as a recording writes it: its word on one line and its
// settings line on the next, ending with the unit its lengths were typed
// in. The run of every tool hands its step over here; the script engine
// reads the unit item back when it replays the step.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_streams.h"
#include "state/app_state.h"

namespace orvane::scripts {

// A tool step's settings line ends with the unit its lengths were typed in,
// "pref_unit~mm", "pref_unit~cm" or "pref_unit~in", so that a replay under
// another preferred unit (or headless, where there is none) reads them as
// they were meant. Lines recorded before it read in the preferred unit. A
// hand-edited line may carry the item anywhere: it holds for the whole line
// wherever it stands (the first that names a unit, where there are more).
inline constexpr std::string_view step_unit_key = "pref_unit";
std::string with_step_unit(std::string_view settings_line, std::string_view pref_unit);
struct step_unit {
    std::string line;                 // the settings line without its unit items
    std::optional<std::string> unit;  // "mm", "cm" or "in"; nothing for a line without it
};
step_unit split_step_unit(std::string_view settings_line);

// A tool's step, at the end of its run: its word on one line and its settings
// line on the next, ending with the preferred unit's item (with_step_unit);
// nothing unless a script is being recorded.
void record_tool_step(app_state& state, std::string_view word, std::string_view settings_line);

// What a tool writes as its step (its word and settings line; a tool that
// runs others writes theirs too), recorded as record_tool_step records each
// tool step: `write` writes into a scratch writer, and every tool step of
// what it wrote gains the unit item.
void record_steps(app_state& state, const std::function<void(base::line_writer&)>& write);

}  // namespace orvane::scripts
