#pragma once
// The settings line: one line of "key~value" items joined by "|", the form in
// which pref.txt, every script step and several tool files keep the state of
// a window's controls. Check boxes are "1"/"0", a radio group is one "1"/"0"
// per member joined by ",", a popup is the index of its chosen row.
//
// Reading keeps only the text between an item's first and second "~" as its
// value (to the end of the item when there is no second "~"), so values can
// hold neither "|" nor "~"; writers do not escape them, and stored files rely
// on that exact form.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::base {

struct setting_item {
    std::string key;
    std::string value;
};

class settings_line {
public:
    settings_line() = default;

    // Splits a line into its items. The empty line has no items.
    static settings_line parse(std::string_view line);

    // The items joined back into one line, no "|" after the last.
    std::string text() const;

    // Writing, in the tool's own order of controls.
    settings_line& add(std::string_view key, std::string_view value);
    settings_line& add_flag(std::string_view key, bool ticked);
    // A radio group of `members` buttons of which `chosen` (0-based) is on.
    settings_line& add_radio(std::string_view key, int chosen, int members);
    settings_line& add_index(std::string_view key, long long index);

    // Reading: the value of the last item whose key matches, ignoring case.
    const std::string* find(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }
    std::string value_or(std::string_view key, std::string_view fallback) const;
    bool flag_or(std::string_view key, bool fallback) const;
    // The first ticked member of a radio group, or `fallback` when the key is
    // absent or no member is ticked.
    int radio_or(std::string_view key, int fallback) const;
    // A popup index: the value's leading whole number, or `fallback` when the
    // key is absent or the value is no number.
    long long index_or(std::string_view key, long long fallback) const;

    // Passes every value through `transform` (script variable substitution).
    void transform_values(const std::function<std::string(std::string_view)>& transform);

    const std::vector<setting_item>& items() const { return items_; }
    bool empty() const { return items_.empty(); }

private:
    std::vector<setting_item> items_;
};

// A table kept in one settings item (a tool's rows joined by "^", cells by
// tab) reads back as it was written only when no cell holds "|", "~", "^" or
// a tab: a cell editor drops them as they are typed.
bool is_table_separator(char c);
std::string without_table_separators(std::string_view text);

// The cells of a table kept in one settings item where "*" stands for an
// empty cell (variable data, colour strip, the OPA bar box). A cell the
// plain form cannot carry (the text "*", or the character a tool writes in
// place of another, such as the "_" that stands for a line break) is kept
// by the escaped form: "\" before "\", "*" and that character. Earlier
// writers always wrote whole rows, so a list is marked escaped by one cell
// "\" after its last row's cells; a list without it reads as it always did.
struct cell_swap {
    char from = 0;  // what the cell holds
    char to = 0;    // what the list writes for it
};
inline constexpr std::string_view escaped_cells_mark = "\\";

// Whether any of `cells` needs the escaped form.
bool cells_need_escape(const std::vector<std::string_view>& cells, cell_swap swap = {});
std::string packed_cell(std::string_view text, bool escaped, cell_swap swap = {});
std::string unpacked_cell(std::string_view cell, bool escaped, cell_swap swap = {});
// Drops the mark from the split cells of a list of rows of `row_cells`
// cells, and says whether it was there.
bool take_escaped_mark(std::vector<std::string_view>& cells, std::size_t row_cells);

// Check boxes are written and read by base::one_zero and true_false.

// A radio group's value ("0,1,0") and the index of its first "1"; nullopt
// when no member is ticked.
std::string radio_value(int chosen, int members);
std::optional<int> radio_index(std::string_view value);

}  // namespace orvane::base
