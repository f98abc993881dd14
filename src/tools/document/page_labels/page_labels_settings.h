#pragma once
// The page labels tool's settings: the label table, one row per page-label
// range, with the editing rules of its buttons and its settings line in
// scripts ("label_box~" and the rows joined by "^", cells by tab).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_streams.h"
#include "frame/settings_table.h"

namespace orvane {

struct label_row {
    std::string start_page;  // "Start Page": the range's first page, from 1
    std::string type;        // "Type": a style name, or "Prefix"
    std::string prefix;      // "Prefix"
    std::string start_num;   // "Start Num": the number of the range's first page
    // The cells a settings line held past those four, joined by tabs: kept,
    // so the run refuses the row (check_label_rows) rather than drop them.
    std::string extra{};
    bool operator==(const label_row&) const = default;
};

struct page_labels_settings {
    std::vector<label_row> rows;
    bool operator==(const page_labels_settings&) const = default;
};

// The popup's rows, in order; "Decimal" is chosen when the window opens.
inline constexpr std::string_view label_type_names[] = {"Decimal", "roman", "Roman", "Prefix"};

// The row Add appends: Start Page one past the last row's (1 on an empty
// table, or when that cell holds no number), the popup's type, no prefix,
// Start Num "1" (empty for "Prefix").
label_row new_label_row(const std::vector<label_row>& rows, std::string_view type);

// Delete: removes row `crow` when it is a row of the table; false when
// nothing was removed.
bool delete_label_row(std::vector<label_row>& rows, std::int64_t crow);

// "label_box~" and the rows; the empty table gives "label_box~".
std::string page_labels_settings_line(const page_labels_settings& settings);
const scripts::settings_table<page_labels_settings, scripts::no_form>& page_labels_settings_table();

// Applies a settings line: every "label_box" item (the last one wins)
// replaces the rows, its value passed through `decode` first. A line without
// that item leaves the table as it was.
void apply_page_labels_line(page_labels_settings& settings, std::string_view line,
                            const std::function<std::string(std::string_view)>& decode);

// The script step: "page_labels" and the settings line.
void write_page_labels_step(base::line_writer& script, const page_labels_settings& settings);

}  // namespace orvane
