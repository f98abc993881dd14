#include "sheet_marks/sheet_plate.h"

#include "base/text_compare.h"

namespace orvane::sheets {

bool is_none(std::string_view row) { return base::same_text(row, "None"); }

bool plate::chosen() const { return !is_none(name); }

}  // namespace orvane::sheets
