#pragma once
// The shared fields that recording and replay read and set. They belong to
// the application's shared state; the script engine takes them by reference
// so that it can run and be tested without the rest of that state.

#include <filesystem>
#include <string>
#include <vector>

namespace orvane::scripts {

struct script_state {
    // Empty in normal work, "n" while a script is recorded, "r" while one is replayed.
    std::string run_mode;
    // True while a replayed script waits for the user before its next tool step.
    bool wait = false;
    // The current input files; each tool step leaves its outputs here.
    std::vector<std::filesystem::path> files;
    // Files set aside by "save" and given back by "recall".
    std::vector<std::filesystem::path> script_temp;
    // The file kept by "new" and given back by "base"; empty when none was set.
    std::filesystem::path base_file;
    // The view-output option and the main menu's ignore-bookmarks box; a replay
    // switches view-output off and gives both back at its end.
    bool view_imposed = false;
    bool ignore_bookmarks = true;
    // Script variables: names and values, entry for entry.
    std::vector<std::string> script_key;
    std::vector<std::string> script_var;
    // Names of the open windows; a tool step whose window is listed is skipped.
    std::vector<std::string> openwindows;
    // The folder "scripts" of the settings folder, and the current script's file.
    std::filesystem::path scripts_folder;
    std::filesystem::path script_name;
};

inline constexpr const char* run_mode_recording = "n";
inline constexpr const char* run_mode_replaying = "r";

}  // namespace orvane::scripts
