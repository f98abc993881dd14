/*
 * Splits a line of keyed items into a list and joins such a list back, and packs table cells so
 * that an empty cell and a swapped character survive inside one value. Parsing and the add calls
 * fill the same ordered list, and the typed readers go through find before they convert the text
 * they get. The cell functions keep no state: the caller settles once for a whole list whether it
 * is escaped, then passes the same choice and the same swap to packing and to unpacking.
 */
#include "base/settings_line.h"

#include <charconv>
#include <system_error>

#include "base/setting_flags.h"
#include "base/text_compare.h"

namespace orvane::base {

settings_line settings_line::parse(std::string_view line) {
    settings_line out;
    if (line.empty()) return out;
    std::size_t start = 0;
    while (true) {
        // Empty pieces count too: "a~1||b~2" gives three items, the middle one with an empty key,
        // and a "|" at the end adds one more empty item.
        const std::size_t bar = line.find('|', start);
        const std::string_view item =
            line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        // Without a "~" the length is npos, so the whole item becomes the key and the value stays
        // empty. "a~1~x" gives the key "a" and the value "1".
        const std::size_t t1 = item.find('~');
        setting_item entry;
        entry.key = std::string(item.substr(0, t1));
        if (t1 != std::string_view::npos) {
            const std::string_view rest = item.substr(t1 + 1);
            entry.value = std::string(rest.substr(0, rest.find('~')));
        }
        out.items_.push_back(std::move(entry));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return out;
}

// Writes a "~" for each item, so a line read as "a" comes back as "a~".
std::string settings_line::text() const {
    std::string out;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) out += '|';
        out += items_[i].key;
        out += '~';
        out += items_[i].value;
    }
    return out;
}

settings_line& settings_line::add(std::string_view key, std::string_view value) {
    // Appends even when the key is already held: find reads from the back and gives the newer
    // value, while text() still writes both items.
    items_.push_back({std::string(key), std::string(value)});
    return *this;
}

settings_line& settings_line::add_flag(std::string_view key, bool ticked) {
    return add(key, base::one_zero(ticked));
}

settings_line& settings_line::add_radio(std::string_view key, int chosen, int members) {
    return add(key, radio_value(chosen, members));
}

settings_line& settings_line::add_index(std::string_view key, long long index) {
    return add(key, std::to_string(index));
}

// The pointer leads into the item list, so a later add may leave it dangling; use or copy the
// string before adding.
const std::string* settings_line::find(std::string_view key) const {
    // A line is read in order, so a key given twice (a hand-edited script)
    // holds what its later item says, as the settings table's replay has it.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (same_text(it->key, key)) return &it->value;
    }
    return nullptr;
}

std::string settings_line::value_or(std::string_view key, std::string_view fallback) const {
    const std::string* v = find(key);
    return v ? *v : std::string(fallback);
}

bool settings_line::flag_or(std::string_view key, bool fallback) const {
    const std::string* v = find(key);
    return v ? base::true_false(*v) : fallback;
}

int settings_line::radio_or(std::string_view key, int fallback) const {
    const std::string* v = find(key);
    if (!v) return fallback;
    return radio_index(*v).value_or(fallback);
}

long long settings_line::index_or(std::string_view key, long long fallback) const {
    const std::string* v = find(key);
    if (!v) return fallback;
    long long value = 0;
    // from_chars skips no blanks, takes no "+" and stops at the first byte that is no digit:
    // "12abc" gives 12, " 12" gives the fallback.
    const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), value);
    // A value that does not begin with a whole number (or overflows) is no row.
    if (ec != std::errc() || end == v->data()) return fallback;
    return value;
}

void settings_line::transform_values(const std::function<std::string(std::string_view)>& transform) {
    for (auto& item : items_) item.value = transform(item.value);
}

// radio_value(2, 4) is "0,0,1,0". A chosen outside 0 to members - 1 leaves every member at "0",
// and members of 0 or less give the empty text.
std::string radio_value(int chosen, int members) {
    std::string out;
    for (int i = 0; i < members; ++i) {
        if (i > 0) out += ',';
        out += (i == chosen) ? '1' : '0';
    }
    return out;
}

std::optional<int> radio_index(std::string_view value) {
    int member = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = value.find(',', start);
        const std::string_view part =
            value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (base::true_false(part)) return member;
        if (comma == std::string_view::npos) return std::nullopt;
        start = comma + 1;
        // Counts every part passed, empty ones included, so the result is a position in the group.
        ++member;
    }
}

bool is_table_separator(char c) { return c == '|' || c == '~' || c == '^' || c == '\t'; }

std::string without_table_separators(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (!is_table_separator(c)) out += c;
    }
    return out;
}

namespace {

// "*" is not listed because only a cell that is "*" as a whole stands for empty; packed_cell
// handles that cell before its loop.
bool escapes(char c, cell_swap swap) { return c == '\\' || (swap.to != 0 && c == swap.to); }

}  // namespace

// A backslash alone does not ask for the escaped form, since the plain form carries it unchanged.
// It is doubled only once another cell has made the list escaped.
bool cells_need_escape(const std::vector<std::string_view>& cells, cell_swap swap) {
    for (const std::string_view cell : cells) {
        if (cell == "*") return true;
        if (swap.to != 0 && cell.find(swap.to) != std::string_view::npos) return true;
    }
    return false;
}

std::string packed_cell(std::string_view text, bool escaped, cell_swap swap) {
    if (text.empty()) return "*";
    std::string out;
    out.reserve(text.size() + 1);
    // Without the backslash unpacked_cell would read this cell as empty.
    if (escaped && text == "*") return "\\*";
    for (const char c : text) {
        // With a line break swapped for "_", the escaped form of "a_b", a line break and "c" is
        // "a\_b_c": the bare "_" is the line break, the escaped one is itself.
        if (swap.from != 0 && c == swap.from) {
            out += swap.to;
        } else {
            if (escaped && escapes(c, swap)) out += '\\';
            out += c;
        }
    }
    return out;
}

std::string unpacked_cell(std::string_view cell, bool escaped, cell_swap swap) {
    if (cell == "*") return {};
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const char c = cell[i];
        // The byte after a backslash is taken before the swap is looked at, so "\_" stays "_". A
        // backslash that ends the cell has nothing to escape and is kept as text.
        if (escaped && c == '\\' && i + 1 < cell.size()) {
            out += cell[++i];
        } else {
            out += swap.to != 0 && c == swap.to ? swap.from : c;
        }
    }
    return out;
}

bool take_escaped_mark(std::vector<std::string_view>& cells, std::size_t row_cells) {
    // The mark is the one cell left over past whole rows: with rows of 3, a list of 7 cells ending
    // in "\" loses it, while in 6 cells the same "\" is data. An empty list leaves a remainder of
    // 0, so back() is not reached.
    if (row_cells == 0 || cells.size() % row_cells != 1 || cells.back() != escaped_cells_mark) return false;
    cells.pop_back();
    return true;
}

}  // namespace orvane::base
