#pragma once
// The words of a script's step-word lines and what each one is. A step word
// fills its whole line and matches whatever its letter case; a blank before or
// after it makes the line no step word.

#include <optional>
#include <span>
#include <string_view>

namespace orvane::scripts {

enum class step_kind {
    info,
    wait,
    save,
    recall,
    base,
    new_file,
    continue_script,
    tool,
};

struct step_word {
    step_kind kind;
    // The word as written in the tables (lower case); for a tool step, the
    // window's name, entered in the list of open windows.
    std::string_view word;
};

// The tool step words in the order of the replay's tool table.
std::span<const std::string_view> tool_words();

// Every word the script window's replay knows; nullopt for any other line.
std::optional<step_word> classify_step(std::string_view line);

// The gang tool's replay knows tool steps only, and fewer of them. "impose"
// opens the centre-pin window; "centre_pin", the word that tool records, is
// taken as well so that a recorded centre-pin step replays in both replays.
std::optional<std::string_view> classify_gang_step(std::string_view line);

// "save", "recall", "base" and "new" are the only steps without a parameter line.
bool takes_parameter_line(std::string_view word);

}  // namespace orvane::scripts
