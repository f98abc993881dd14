#pragma once
// Script variables: a name between "{" and "}" in a settings value stands for
// a value given when the script is run.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::scripts {

// Replaces every "{name}" in `text` by the value of the first key equal to the
// name (ignoring case), or by nothing when no key matches. Values inserted are
// not scanned again. A "}" without a "{" before it stays; a "{" with no "}"
// after it stays in the text with everything after it, so nothing typed is lost.
std::string decode_desc(std::string_view text, const std::vector<std::string>& keys,
                        const std::vector<std::string>& values);

// A variable's value as a run gives it to the steps: a value that begins with
// "repeat(" (any case) becomes its argument's first field repeated as many
// times as the number its second field begins with, joined by ",". The
// argument ends at the first ")" (or at the end of the value when there is
// none); the count is bounded by the largest user count.
std::string expand_repeat(std::string_view value);

// The rows of a variable list (name, value) as the run's keys and values.
void set_run_variables(const std::vector<std::pair<std::string, std::string>>& rows,
                       std::vector<std::string>& keys, std::vector<std::string>& values);

}  // namespace orvane::scripts
