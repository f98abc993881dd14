/*
 * Tells a plate name from the "None" row and words the note about one not found; when nothing is
 * missing, missing_plate gives an empty text, for which missing_plate_note writes no note.
 */
#include "sheet_marks/sheet_plate.h"

#include "base/text_compare.h"

namespace orvane::sheets {

bool is_none(std::string_view row) { return base::same_text(row, "None"); }

bool plate::chosen() const { return !is_none(name); }

std::string missing_plate(std::string_view name, const std::vector<std::string>& names) {
    if (is_none(name) || base::find_text(names, name) >= 0) return {};
    return std::string(name);
}

std::string missing_plate_note(std::string_view name) {
    if (name.empty()) return {};
    return "The plate " + std::string(name) + " was not found; the sheets were placed without a plate.";
}

}  // namespace orvane::sheets
