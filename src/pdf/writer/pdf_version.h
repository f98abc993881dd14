#pragma once
// The version an output names in its header: the highest that an input
// placed in it names, in its header or its catalog's /Version, so a file
// that uses what its version allows (transparency, object streams) is not
// written as an older one; never below 1.4, the oldest version whose
// features the writers themselves use.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orvane::pdf {

class pdf_object;

// "1.7" as its two numbers; nullopt for a text that is no version.
std::optional<std::pair<int, int>> parse_version(std::string_view text);

// Gathers the versions the inputs name.
class output_version {
public:
    // A version text ("1.7"); one that is no version is passed over.
    void add(std::string_view text);
    // The version of an input read by the application's reader: its header
    // (`file` from its first byte) and its catalog's /Version (`catalog`,
    // the parsed catalog).
    void add_input(std::string_view file, const pdf_object& catalog);
    // The highest version added, at least 1.4: "1.7".
    std::string text() const;
    // The header line's text: "%PDF-1.7".
    std::string header() const { return "%PDF-" + text(); }

private:
    std::pair<int, int> best_{1, 4};
};

}  // namespace orvane::pdf
