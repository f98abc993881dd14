#pragma once
// The data generator's file operations: set-coded files, combine, append,
// collate for cut and stack, split, and the conversions between tab
// separated rows and one value per line. Each takes the settings, the files
// chosen in the window's dialogs and the user port for its questions, and
// returns the message to show (the empty text when it ends silently).
// Every output is written through a temporary file, so an output that is
// also an input is read whole before it is replaced.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/ports.h"
#include "tools/data/data_generator/data_generator_settings.h"

namespace orvane::tools {

// A file's name up to its first "." (the whole name when it holds none).
std::string base_name(const std::filesystem::path& file);

// Set codes: for every line of the list, one record per page of the set
// (the code, a tab, the page number), into files of "Sets / File" sets in
// the folder "Pages from <base>" beside the list. The list is read from its
// start on every run. Refuses a missing list with a message.
std::string generate_set_files(const data_generator_settings& s, const std::filesystem::path& set_file,
                               base::user_port& user);

// Line k of the output is line k of the first file, a tab and line k of
// the second (empty where a file has ended).
std::string combine_files(const std::filesystem::path& first, const std::filesystem::path& second,
                          const std::filesystem::path& output);

// The first file's bytes, one line end, then the lines of the second.
std::string append_files(const std::filesystem::path& first, const std::filesystem::path& second,
                         const std::filesystem::path& output);

// The refusal of Cards / Page or Pages / Set below 1 (or past the bound),
// checked before the dialogs.
std::optional<std::string> check_collate(const data_generator_settings& s);
// Reorders the records for cut and stack (asks whether the first line holds
// field names).
std::string collate_data(const data_generator_settings& s, const std::filesystem::path& input,
                         const std::filesystem::path& output, base::user_port& user);

// The refusal of Cards / File below 1, checked before the dialog.
std::optional<std::string> check_split(const data_generator_settings& s);
// Splits the input into parts of Cards / File records in the folder
// "Split Files from <base>" beside it (asks about field names, and before
// emptying an existing folder).
std::string split_file(const data_generator_settings& s, const std::filesystem::path& input,
                       base::user_port& user);

// One value per line, records between blank lines, to tab-separated rows
// in "<base>_tab.txt".
std::string line_to_tab(const std::filesystem::path& input);
// Tab-separated rows to one value per line in "<base>_line.txt"; blank
// values only with Include Blanks.
std::string tab_to_line(const data_generator_settings& s, const std::filesystem::path& input);

}  // namespace orvane::tools
