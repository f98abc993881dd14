#pragma once
// "plate_desc.txt": the one saved pair of job and plate descriptions that
// every imposition window with "Save Desc." and "Load Desc." shares. The
// file holds the job text, "|" and the plate text, UTF-8, no line end.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/ports.h"

namespace orvane::sheets {

struct description_pair {
    std::string job, plate;
    bool operator==(const description_pair&) const = default;
};

// The pair a file's text holds: its first line, field 1 before the first
// "|", field 2 up to the second "|" (empty without a "|").
description_pair read_description_pair(std::string_view text);

// "Save Desc.": asks "Replace existing description ?" when the file exists
// (No keeps it), then writes the pair atomically. On failure shows "Unable
// to save description." and the old file stays as it was.
bool save_descriptions(const std::filesystem::path& file, const description_pair& pair,
                       base::user_port& user);

// "Load Desc.": the saved pair, or after "Saved description not available."
// nothing when there is no file (or it cannot be read).
std::optional<description_pair> load_descriptions(const std::filesystem::path& file, base::user_port& user);

// Fills the names in braces of a loaded description ("{customer} order"):
// given the form's title and the text, returns the text to keep.
using fill_variables = std::function<std::string(std::string_view title, const std::string& text)>;

// A loaded pair put into a window's fields: the job text always, the plate
// text only while a plate is chosen. A text holding "{" goes through `fill`
// first ("Data for Job Description", then "Data for Plate Description");
// without `fill` (no window) it is kept with its braces.
void apply_descriptions(const description_pair& pair, bool plate_chosen, std::string& job, std::string& plate,
                        const fill_variables& fill);

}  // namespace orvane::sheets
