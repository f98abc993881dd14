/*
 * Checks the label table and turns it into the /PageLabels tree. label_whole_number reads the
 * numbers for the checks and for the tree alike, so both take a cell to mean the same page. A run
 * uses check_label_rows on the table, then check_label_pages against the page count of an input,
 * then page_labels_value. No state is kept between calls.
 */
#include "tools/document/page_labels/page_labels_tree.h"

#include <algorithm>
#include <map>

#include "base/text_compare.h"
#include "geometry/length.h"
#include "pdf/carry/page_labels.h"
#include "pdf/reader/text_string.h"

namespace orvane {

namespace {

struct style {
    std::string_view name;
    std::string_view code;  // empty: written without /S
};
constexpr style style_table[] = {{"Decimal", "D"}, {"roman", "r"}, {"Roman", "R"}, {"Blank", ""}};

bool is_prefix_row(const label_row& row) { return base::same_text(row.type, "Prefix"); }

}  // namespace

// The exact pass must come first because "roman" and "Roman" differ only in case: a search
// ignoring case would stop at "roman" and give "r" for both. "ROMAN" has no exact match, so the
// second pass gives it "r".
std::optional<std::string_view> label_style_code(std::string_view type) {
    const style* found = nullptr;
    for (const style& s : style_table) {
        if (s.name == type) {
            found = &s;
            break;
        }
    }
    if (!found) {
        for (const style& s : style_table) {
            if (base::same_text(s.name, type)) {
                found = &s;
                break;
            }
        }
    }
    // "Blank" is found but has no code, so it ends up like an unknown name: no style.
    if (!found || found->code.empty()) return std::nullopt;
    return found->code;
}

// Examples: " 12.00 " gives 12 and "3." gives 3, while "2,5", "-1", "0" and an empty text give
// nullopt.
std::optional<std::int64_t> label_whole_number(std::string_view text) {
    text = base::trim_blanks(text);
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0) return std::nullopt;
    std::string_view tail = text.substr(digits);
    if (!tail.empty()) {
        if (tail.front() != '.') return std::nullopt;
        for (const char c : tail.substr(1)) {
            if (c != '0') return std::nullopt;
        }
    }
    std::int64_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        // The limit is tested after each digit, so the value is at most 2147483647 before the next
        // multiplication and cannot overflow 64 bits, however long the text.
        value = value * 10 + (text[i] - '0');
        if (value > largest_label_number) return std::nullopt;
    }
    if (value < 1) return std::nullopt;
    return value;
}

std::optional<std::string> check_label_rows(const std::vector<label_row>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Text past the four cells would be lost: the row is refused as the
        // bookmarks step refuses a title past its columns.
        if (rows[i].extra.find_first_not_of('\t') != std::string::npos) {
            // The surplus text holds one cell more than it has tabs: "x" makes 5 cells in all, "x"
            // tab "y" makes 6. Surplus of tabs alone holds no text to lose and is let through.
            const auto cells = 5 + std::count(rows[i].extra.begin(), rows[i].extra.end(), '\t');
            return "Row " + std::to_string(i + 1) + " of the page label list has " + std::to_string(cells) +
                   " cells, but a label row has 4, so a cell would be lost.";
        }
        // Named as the list heads its columns, with the text typed, as a
        // held number's refusal names its field.
        const std::string cell = "Row " + std::to_string(i + 1) + " ";
        const auto refusal = [&cell](std::string_view heading, std::string_view typed) {
            const std::string_view t = base::trim_blanks(typed);
            // Tells the two reasons apart for plain digits: "2147483648" is reported as more than
            // the largest number, "0" as not being at least 1.
            const bool digits = t.find_first_not_of("0123456789") == std::string_view::npos;
            return geometry::field_and_typed(cell + std::string(heading), typed) +
                   (digits && t.find_first_not_of('0') != std::string_view::npos
                        ? " is more than " + std::to_string(largest_label_number) + "."
                        : std::string(" is not a whole number of at least 1."));
        };
        if (!label_whole_number(rows[i].start_page)) {
            if (base::trim_blanks(rows[i].start_page).empty()) return cell + "Start Page is empty.";
            return refusal("Start Page", rows[i].start_page);
        }
        // Start Page has been checked by now; page_labels_value ignores the Start Num of such a
        // row, so any text may stand there.
        if (is_prefix_row(rows[i])) continue;
        if (!base::trim_blanks(rows[i].start_num).empty() && !label_whole_number(rows[i].start_num))
            return refusal("Start Num", rows[i].start_num);
    }
    return std::nullopt;
}

std::optional<std::string> check_label_pages(const std::vector<label_row>& rows, std::size_t page_count,
                                             const std::string& file_name) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto page = label_whole_number(rows[i].start_page);
        // A range may start on the last page itself: Start Page 8 passes for 8 pages, 9 does not.
        if (!page || static_cast<std::uint64_t>(*page) <= page_count) continue;
        return "Row " + std::to_string(i + 1) + ": the Start Page is " + std::to_string(*page) + ", but " +
               file_name + " has " + std::to_string(page_count) + (page_count == 1 ? " page." : " pages.");
    }
    return std::nullopt;
}

pdf::pdf_object page_labels_value(const std::vector<label_row>& rows) {
    // A number tree's keys must rise: readers search it by halves.
    std::map<std::int64_t, pdf::page_label> entries;
    for (const label_row& row : rows) {
        const auto page = label_whole_number(row.start_page);
        if (!page) continue;
        pdf::page_label label;
        // A prefix row sets neither style nor number, so its pages carry the prefix text alone.
        if (is_prefix_row(row)) {
            label.prefix = pdf::string_token_bytes(pdf::pdf_text_string(row.prefix));
        } else {
            if (const auto code = label_style_code(row.type)) label.style = "/" + std::string(*code);
            if (!row.prefix.empty()) label.prefix = pdf::string_token_bytes(pdf::pdf_text_string(row.prefix));
            // A blank Start Num passes check_label_rows and becomes 1 here.
            label.number = label_whole_number(row.start_num).value_or(1);
        }
        // Tree keys count pages from 0, so Start Page 5 is stored under 4. Assigning, rather than
        // emplacing, lets a later row for the same page replace the earlier one.
        entries[*page - 1] = std::move(label);
    }
    // A single row at page 5 gives keys 0 and 4. An empty table gets no such entry, because the
    // engine recognises the removal of labels by an empty Nums array.
    if (!entries.empty() && entries.count(0) == 0) {
        pdf::page_label decimal;
        decimal.style = "/D";
        entries.emplace(0, std::move(decimal));
    }
    std::vector<pdf::page_label_range> ranges;
    ranges.reserve(entries.size());
    for (auto& [key, label] : entries) ranges.push_back({key, std::move(label)});
    return pdf::page_labels_tree(ranges);
}

}  // namespace orvane
