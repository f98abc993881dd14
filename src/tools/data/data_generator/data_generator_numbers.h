#pragma once
// GENERATE DATA of the number group: a data file of sequential numbers,
// random numbers or random codes, each between a prefix and a suffix,
// under an optional heading line; or the same values added as a new column
// to an existing data file, or appended to it as rows.

#include <filesystem>
#include <optional>
#include <string>

#include "base/ports.h"
#include "tools/data/data_generator/data_generator_settings.h"

namespace orvane::tools {

// The refusal of settings that cannot give a file, checked before the save
// dialog: no digit count, more digits than the mode allows, a random range
// that is empty, Unique with fewer distinct values than records, or a count
// past the bound. Nothing when the run may go on.
std::optional<std::string> check_generate_data(const data_generator_settings& s);

// Writes the values into `output`, the file chosen in the save dialog (with
// Add Column or Add Rows, the existing file to extend). Returns the message
// to show: "Data file <name> created." or why nothing was written.
std::string generate_data(const data_generator_settings& s, const std::filesystem::path& output,
                          base::user_port& user, base::random_source& random);

}  // namespace orvane::tools
