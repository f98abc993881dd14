/*
 * Moves a pair of texts between two window fields and one line of a file. Saving joins them with a
 * bar, loading cuts the first line at its bars, and applying hands a text with an opening brace to
 * the caller's filler. Failures are shown through the user port, and the caller gets only false or
 * an empty optional.
 */
#include "sheet_marks/description_file.h"

#include <system_error>

#include "base/file_io.h"

namespace orvane::sheets {

description_pair read_description_pair(std::string_view text) {
    // A search that finds nothing gives npos, the largest size, so the min then keeps the whole
    // text. The plate field below is cut the same way.
    const std::string_view line = text.substr(0, std::min(text.find_first_of("\r\n"), text.size()));
    description_pair pair;
    const auto bar = line.find('|');
    if (bar == std::string_view::npos) {
        pair.job = std::string(line);
        return pair;
    }
    pair.job = std::string(line.substr(0, bar));
    const std::string_view rest = line.substr(bar + 1);
    pair.plate = std::string(rest.substr(0, std::min(rest.find('|'), rest.size())));
    return pair;
}

bool save_descriptions(const std::filesystem::path& file, const description_pair& pair,
                       base::user_port& user) {
    std::error_code ec;
    // An error while looking up the file counts as no file: nothing is asked and the write is
    // tried.
    if (std::filesystem::exists(file, ec) && !user.question("Replace existing description ?")) return false;
    // Written beside the old file and renamed over it, so a failed write
    // never loses the pair saved before.
    if (!base::write_file_atomic(file, pair.job + "|" + pair.plate).ok) {
        user.message("Unable to save description.");
        return false;
    }
    return true;
}

std::optional<description_pair> load_descriptions(const std::filesystem::path& file, base::user_port& user) {
    std::error_code ec;
    const auto text = std::filesystem::exists(file, ec) ? base::read_file(file) : std::nullopt;
    if (!text) {
        user.message("Saved description not available.");
        return std::nullopt;
    }
    return read_description_pair(*text);
}

void apply_descriptions(const description_pair& pair, bool plate_chosen, std::string& job, std::string& plate,
                        const fill_variables& fill) {
    auto filled = [&fill](std::string_view title, const std::string& text) {
        // Calling an empty function would throw, so without a filler the text passes unchanged.
        if (text.find('{') == std::string::npos || !fill) return text;
        return fill(title, text);
    };
    // The job text is in place before the plate's form opens.
    job = filled("Data for Job Description", pair.job);
    if (plate_chosen) plate = filled("Data for Plate Description", pair.plate);
}

}  // namespace orvane::sheets
