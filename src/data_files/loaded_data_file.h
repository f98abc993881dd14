#pragma once
// The data file a variable data window holds in memory: its records, the
// names of its fields and the record count, from loading until clearing.
// The window moves these into its controls (the field list, the button's
// caption, the page quantity); loading and clearing themselves live here so
// that a test can run them without a window.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"

namespace orvane::data_files {

struct loaded_data_file {
    bool loaded = false;
    // Every record in file order, the whole line with its tabs; the heading
    // line is not one of them.
    std::vector<std::string> filedata;
    // Field names in column order: the heading's fields, or "1" ... "n" for
    // the fields of the first line when it is no heading.
    std::vector<std::string> head;
    // Always the size of filedata.
    int datacount = 0;
    // The file's name without its folder, for notices about its fields.
    std::string file_name;
};

// Empties the records, the names and the count.
void clear_data_file(loaded_data_file& data);

// Loads a chosen file, asking the user whether its first line is a heading
// (the line, CR, "Is this a heading ?"). On a file that cannot be read the
// data stays empty and the message to show is returned; otherwise the
// empty text. Lines that are no text in the file's encoding are named in
// a message and load with U+FFFD in place of their stray bytes; a file no
// line of which holds a tab is named in the same message.
std::string load_data_file(loaded_data_file& data, const std::filesystem::path& file, base::user_port& user);

// The data button's caption: "Select Data File", or "Clear Data File" while
// a file is loaded.
std::string_view data_button_caption(const loaded_data_file& data);

// The entries of the field list: "Select Field" and then the names.
std::vector<std::string> field_list(const loaded_data_file& data);

}  // namespace orvane::data_files
