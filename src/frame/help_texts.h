#pragma once
// The help windows of the tools: one window class driven by this table of
// titles and fixed texts, keyed by the help window's name ("help_single").

#include <span>
#include <string_view>

namespace orvane {

struct help_entry {
    std::string_view key;    // "help_single"
    std::string_view title;  // "SINGLE COPY - Help"
    int text_top;            // top of the text area: 14, or 20 in two windows
    std::string_view text;   // the fixed help text, CR LF between lines
};

// All 34 help windows.
std::span<const help_entry> help_entries();

// The entry of a key, or nullptr.
const help_entry* find_help(std::string_view key);

}  // namespace orvane
