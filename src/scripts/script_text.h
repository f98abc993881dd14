#pragma once
// The script file (.sts): plain text, one item per line, an optional
// description line, then the steps. A step is its step-word line followed,
// except for "save", "recall", "base" and "new", by exactly one parameter line.
// Readers take CR LF, CR and LF alike as line ends; writers end every line
// with CR LF.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "base/text_streams.h"
#include "frame/step_recording.h"
#include "state/app_state.h"

namespace orvane::scripts {

inline constexpr std::string_view script_line_end = "\r\n";
inline constexpr std::string_view script_extension = ".sts";
inline constexpr std::string_view no_description = "No description available";

// The next line of a script, or the empty line at its end: a parameter line
// missing at the end of a file reads empty.
std::string next_line(base::line_reader& reader);

// True for a line whose text before its first "~" (all of it without one) is
// "Description", ignoring letter case.
bool is_description_line(std::string_view line);

struct script_step {
    std::string word;    // the line as read (not necessarily a known step word)
    std::string params;  // the parameter line; empty for the four steps without one
};

// A line in a step-word place that names no step the script window's
// replay knows, by its line number in the file (from 1).
struct unknown_step {
    std::size_t line = 0;
    std::string word;
};

// The first such line, read as the replay steps through the script: a
// description line and an empty line are passed over, every known word
// takes its parameter line with it but a tool step whose window is among
// `open_windows` (the replay passes it over and reads its settings line as
// a step word). nullopt when every step is known.
std::optional<unknown_step> find_unknown_step(std::string_view text,
                                              const std::vector<std::string>& open_windows = {});
// "Line 3 of the script names no known step: rotat"
std::string unknown_step_message(const unknown_step& unknown);

// A script as the script window loads it.
struct script_doc {
    std::string description = std::string(no_description);  // line breaks as CR LF
    std::vector<script_step> steps;
    // Distinct variable names in order of first occurrence, as first written.
    std::vector<std::string> variables;
    // Loading enables the run button only for a script that needs no input files.
    bool runs_without_files = false;
    // A step the replay would refuse.
    std::optional<unknown_step> unknown;
};

// Reads a script's text the way the script window loads it: a description
// line in any step-word place sets the description (the last one wins); any
// other line is a step, and all but the four take the next line as parameters.
// `unknown` is found as find_unknown_step finds it with `open_windows`.
script_doc load_script_text(std::string_view text, const std::vector<std::string>& open_windows = {});

// "Not a valid script name: NAME", for a name with a path separator, "..",
// or a control character, which could reach outside the scripts folder.
std::string refused_name_message(std::string_view name);

// A name the script window takes for a new or imported script: a plain file
// name (is_safe_file_name) that does not begin with "." either, so no hidden
// or temporary file of the scripts folder can be named.
bool is_safe_script_name(std::string_view name);

// The script window's loading of a chosen script: sets the shared
// `script_name` to NAME.sts in the scripts folder (also when it is missing,
// so a recording started then creates it), then reads it. A missing file
// says "This script does not exist."; an unsafe name or an unreadable file
// says so too, and nothing else changes. A script naming an unknown step
// loads, after a message naming the line and the word.
std::optional<script_doc> load_script(app_state& state, std::string_view name, base::user_port& user);

// The scripts in the scripts folder: every file ending ".sts", by name
// without the extension, in the folder's (sorted) order.
std::vector<std::string> list_scripts(const std::filesystem::path& scripts_folder);

// The names written in braces in a parameter line, appended to `names` when
// not yet there (ignoring case). A "{" with no "}" after it ends the search.
void collect_variables(std::string_view line, std::vector<std::string>& names);

// The description line's text, in each writer's own form.
// Starting a recording: every LF removed, every CR made "|".
std::string description_for_recording(std::string_view description);
// Exporting: every line break (CR LF, a lone CR or a lone LF) made "|".
std::string description_for_export(std::string_view description);
// Writing an edited script back: LF and CR made "|", then "||" made "|".
std::string description_for_rewrite(std::string_view description);

// The whole file as the export writes it: "Description~" and the steps.
std::string export_script_text(const script_doc& doc);
// The whole file as writing back an edited script does: "description~" (left
// out for "No description available") and the steps.
std::string rewrite_script_text(const script_doc& doc);

// A typed WAIT or INFO message made one line: every LF "|", then every CR
// "|", then every "||" "|" (one pass, not overlapping).
std::string message_line(std::string_view typed);
// A stored message shown again: every "|" a line feed and a carriage return.
std::string message_display_text(std::string_view line);

}  // namespace orvane::scripts
