#pragma once
// Hot folders: an unattended mode of the scripts window that takes files put
// into an input folder on the desktop, runs the chosen script on each and
// leaves the result in an output folder. The folders are only referred to;
// nothing here creates them.
//
// Entries of a folder are counted in listing order (its file names sorted).
// A pass needs two entries in the input folder and takes the second, so the
// first entry of the input and temp folders stays in place.

#include <filesystem>
#include <optional>
#include <vector>

namespace orvane::scripts {

struct hot_folders {
    std::filesystem::path input;   // "hot1_in": files waiting to be run
    std::filesystem::path temp;    // "hot_temp": the file being run and the run's other files
    std::filesystem::path output;  // "hot1_out": the results
    std::filesystem::path ok;      // "hot1_ok": a copy of every file taken
};

// The folders inside "hot folders" on the desktop.
hot_folders desktop_hot_folders(const std::filesystem::path& desktop);

// The entries of a folder in listing order; empty for a missing folder.
std::vector<std::filesystem::path> hot_entries(const std::filesystem::path& folder);

// The first half of a pass: with two entries or more in the input folder,
// copies the second into the ok folder and moves it into the temp folder.
// The ok copy and the move never replace a file already there (a free name
// is taken instead); when either cannot be made the file stays in the input
// folder for the next tick. Returns the file moved, or nothing.
std::optional<std::filesystem::path> take_hot_file(const hot_folders& folders);

// The second half: moves `result` (the first current file after the run)
// into the output folder, then deletes the entries of the temp folder from
// the second on. A result that could not be moved out is not deleted, and
// every entry is tried once, so a file that resists deletion ends the
// clean-up instead of looping.
void finish_hot_pass(const hot_folders& folders, const std::optional<std::filesystem::path>& result);

}  // namespace orvane::scripts
