/*
 * Keeps script variables as two parallel lists, names and values joined by index, and fills them
 * into text. set_run_variables builds the lists and expands repeat values once; decode_desc later
 * inserts the stored text as it stands.
 */
#include "frame/variables.h"

#include <cmath>

#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"

namespace orvane::scripts {

std::string decode_desc(std::string_view text, const std::vector<std::string>& keys,
                        const std::vector<std::string>& values) {
    std::string result;
    std::string_view rest = text;
    while (true) {
        // With n set to 5, "x{n}y" gives "x5y". An unclosed brace ends the loop and stays as text,
        // while an unknown name vanishes with its braces.
        const std::size_t open = rest.find('{');
        if (open == std::string_view::npos) break;
        const std::size_t close = rest.find('}', open + 1);
        if (close == std::string_view::npos) break;
        result.append(rest.substr(0, open));
        const std::string_view name = rest.substr(open + 1, close - open - 1);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (base::same_text(keys[k], name)) {
                // The first matching name wins, and one without a value inserts nothing.
                if (k < values.size()) result.append(values[k]);
                break;
            }
        }
        // Scanning resumes after the brace, so braces inside an inserted value are not expanded
        // again.
        rest = rest.substr(close + 1);
    }
    result.append(rest);
    return result;
}

std::string expand_repeat(std::string_view value) {
    constexpr std::string_view head = "repeat(";
    if (!base::starts_with_ignoring_case(value, head)) return std::string(value);
    std::string_view argument = value.substr(head.size());
    argument = argument.substr(0, argument.find(')'));
    const std::size_t comma = argument.find(',');
    const std::string_view repeated = argument.substr(0, comma);
    double count = 0;
    if (comma != std::string_view::npos) {
        std::string_view second = argument.substr(comma + 1);
        second = second.substr(0, second.find(','));
        count = geometry::read_number(second);
    }
    // "repeat(a,3)" gives "a,a,a" and 2.7 counts as 2. A missing comma, a count below 1 or NaN
    // gives empty text; the negated test is what catches NaN.
    if (!(count >= 1)) return {};
    const auto n = static_cast<std::int64_t>(
        std::min<double>(std::floor(count), static_cast<double>(base::limits::max_user_count)));
    std::string out;
    for (std::int64_t i = 0; i < n; ++i) {
        if (i > 0) out += ',';
        out.append(repeated);
    }
    return out;
}

void set_run_variables(const std::vector<std::pair<std::string, std::string>>& rows,
                       std::vector<std::string>& keys, std::vector<std::string>& values) {
    keys.clear();
    values.clear();
    for (const auto& [name, value] : rows) {
        keys.push_back(name);
        values.push_back(expand_repeat(value));
    }
}

}  // namespace orvane::scripts
