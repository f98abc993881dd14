// Classic "xref" sections: subsections of a header line (first number,
// count) and fixed entries (offset, generation, "n" or "f"), then "trailer".
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/limits.h"
#include "pdf/lexer.h"
#include "pdf/object_text.h"
#include "pdf/reader/xref_sections.h"

namespace orvane::pdf::detail {

namespace {

struct entry_line {
    std::int64_t offset = 0, generation = 0;
    char type = 'n';
};

struct subsection {
    std::int64_t first = 0;
    std::vector<entry_line> entries;
};

// The next run of digits at or after `pos` (white space and comments
// skipped: some writers note things after a row, or leave blank lines
// between rows), or nullopt.
std::optional<std::int64_t> next_number(std::string_view mb, std::size_t& pos) {
    std::size_t p = skip_white_space(mb, pos);
    std::size_t e = p;
    std::int64_t value = 0;
    while (e < mb.size() && mb[e] >= '0' && mb[e] <= '9') {
        if (value > (INT64_MAX - 9) / 10) return std::nullopt;
        value = value * 10 + (mb[e] - '0');
        ++e;
    }
    if (e == p) return std::nullopt;
    pos = e;
    return value;
}

// The number eight digits at `p` spell, or nullopt where one of them is no
// digit: checked and added up a word at a time.
std::optional<std::uint64_t> eight_digits(const char* p) {
    const std::uint64_t w = bytes_word(p);
    // Each byte is 0x30 to 0x39: its high half is 3, and stays 3 when 6 is added.
    constexpr std::uint64_t highs = 0xF0F0F0F0F0F0F0F0ull, threes = 0x3030303030303030ull;
    if ((w & highs) != threes || ((w + 0x0606060606060606ull) & highs) != threes) return std::nullopt;
    return eight_digit_value(w - threes);
}

// A row as writers lay it out, "0000012345 00000 n" at `pos` once white
// space is passed: read at once, with no search for comments. False leaves
// the row to next_number.
bool fixed_row(std::string_view mb, std::size_t& pos, entry_line& row) {
    std::size_t p = pos;
    while (p < mb.size() && (mb[p] == '\r' || mb[p] == '\n' || mb[p] == ' ')) ++p;
    if (mb.size() - p < 18 || mb[p + 10] != ' ' || mb[p + 16] != ' ') return false;
    std::int64_t offset = 0, generation = 0;
    // The offset's first eight digits are read as one word.
    const auto eight = eight_digits(mb.data() + p);
    if (!eight) return false;
    offset = static_cast<std::int64_t>(*eight);
    for (std::size_t k = p + 8; k < p + 10; ++k) {
        if (mb[k] < '0' || mb[k] > '9') return false;
        offset = offset * 10 + (mb[k] - '0');
    }
    if (mb.compare(p + 11, 5, "00000") != 0) {
        for (std::size_t k = p + 11; k < p + 16; ++k) {
            if (mb[k] < '0' || mb[k] > '9') return false;
            generation = generation * 10 + (mb[k] - '0');
        }
    }
    const char type = mb[p + 17];
    if (type != 'n' && type != 'N' && type != 'f' && type != 'F') return false;
    row = {offset, generation, type};
    pos = p + 18;
    return true;
}

// Reads the subsections up to "trailer" or the first line that is neither a
// header nor an entry; a header announcing more entries than follow ends
// the section at the last entry read, and sets `short_rows`, as does a
// header whose rows no reader can number, which ends it there.
std::vector<subsection> read_subsections(std::string_view mb, std::size_t& pos, bool& short_rows) {
    std::vector<subsection> subsections;
    while (true) {
        std::size_t p = pos;
        const auto first = next_number(mb, p);
        if (!first) return subsections;
        const auto count = next_number(mb, p);
        // Rows that no reader can number leave the table to be rebuilt.
        if (!count || *first > base::limits::max_source_object_number ||
            *count > base::limits::max_source_object_number - *first + 1) {
            short_rows = true;
            return subsections;
        }
        pos = p;
        subsection s{*first, {}};
        // No more rows than the bytes left could hold.
        s.entries.reserve(static_cast<std::size_t>(
            std::min<std::int64_t>(*count, static_cast<std::int64_t>((mb.size() - pos) / 18) + 1)));
        for (std::int64_t i = 0; i < *count; ++i) {
            entry_line row;
            if (fixed_row(mb, pos, row)) {
                s.entries.push_back(row);
                continue;
            }
            std::size_t q = pos;
            const auto offset = next_number(mb, q);
            const auto generation = offset ? next_number(mb, q) : std::nullopt;
            if (!generation) break;
            q = skip_white_space(mb, q);
            if (q >= mb.size()) break;
            const char type = mb[q];
            if (type != 'n' && type != 'N' && type != 'f' && type != 'F') break;
            pos = q + 1;
            s.entries.push_back({*offset, *generation, type});
        }
        const bool short_subsection = static_cast<std::int64_t>(s.entries.size()) < *count;
        subsections.push_back(std::move(s));
        if (short_subsection) {
            short_rows = true;
            return subsections;
        }
    }
}

// The trailer dictionary after the entries: "trailer" and a whole
// dictionary, nested dictionaries included.
std::string_view trailer_after(std::string_view mb, std::size_t pos) {
    std::size_t t = skip_white_space(mb, pos);
    if (!keyword_at(mb, t, "trailer")) {
        const std::int64_t found = string_search(mb, "trailer", static_cast<std::int64_t>(pos));
        if (found < 0) return {};
        t = static_cast<std::size_t>(found);
    }
    const std::size_t open = skip_white_space(mb, t + 7);
    if (open + 1 >= mb.size() || mb[open] != '<' || mb[open + 1] != '<') return {};
    return mb.substr(open, value_end(mb, open) - open);
}

}  // namespace

bool classic_rows_lead_to_objects(std::string_view mb, std::int64_t offset) {
    std::size_t pos = skip_white_space(mb, static_cast<std::size_t>(offset)) + 4;  // past "xref"
    bool short_rows = false;
    const std::vector<subsection> subsections = read_subsections(mb, pos, short_rows);
    // A few rows in use tell: a table of another file (an attachment's)
    // points at bytes that hold none of its objects here.
    constexpr int rows_tried = 8;
    int tried = 0;
    for (const subsection& sub : subsections) {
        for (std::size_t k = 0; k < sub.entries.size() && tried < rows_tried; ++k) {
            const entry_line& row = sub.entries[k];
            const std::int64_t number = sub.first + static_cast<std::int64_t>(k);
            if ((row.type != 'n' && row.type != 'N') || number <= 0) continue;
            ++tried;
            if (row.offset < 0 || static_cast<std::uint64_t>(row.offset) >= mb.size()) continue;
            const auto header = read_object_header(mb, static_cast<std::size_t>(row.offset));
            if (header && header->number == number) return true;
        }
    }
    return tried == 0;
}

section_result read_classic_section(reader_state& state, std::int64_t offset, bool newest) {
    const std::string_view mb = state.mb;
    std::size_t pos = skip_white_space(mb, static_cast<std::size_t>(offset)) + 4;  // past "xref"
    section_result result;
    const std::vector<subsection> subsections = read_subsections(mb, pos, result.damaged);
    const std::string_view trailer = trailer_after(mb, pos);
    if (newest) state.trailer_object.assign(trailer);
    if (subsections.empty() || trailer.empty()) result.damaged = true;

    const auto prev = dict_value(trailer, "Prev");
    if (prev) {
        const auto at = as_integer(*prev);
        result.prev = at.value_or(-1);
        if (!at || *at < 0) result.damaged = true;
    }
    if (const auto stm = dict_value(trailer, "XRefStm")) result.xref_stm = as_integer(*stm).value_or(-1);

    // Room for the rows at once: a long file's index is made at its size,
    // not grown and rehashed row by row.
    std::size_t rows = 0;
    for (const subsection& sub : subsections) rows += sub.entries.size();
    // A file of many small updates grows them by doubling all the same.
    const std::size_t wanted = state.entries.size() + rows;
    if (wanted > state.entries.capacity())
        state.entries.reserve(std::max(wanted, 2 * state.entries.capacity()));
    std::int64_t highest = 0;
    for (const subsection& sub : subsections)
        highest = std::max(highest, sub.first + static_cast<std::int64_t>(sub.entries.size()) - 1);
    state.index.reserve(rows, highest);
    for (std::size_t s = 0; s < subsections.size(); ++s) {
        const subsection& sub = subsections[s];
        std::int64_t number = sub.first;
        // Some writers number the only (or oldest) table from 1 although it
        // starts with the free head of the list, object 0.
        if (s == 0 && !prev && !sub.entries.empty() && sub.entries[0].generation == 65535 &&
            (sub.entries[0].type == 'f' || sub.entries[0].type == 'F'))
            number = 0;
        for (const entry_line& e : sub.entries) {
            if ((e.type == 'f' || e.type == 'F') && result.xref_stm >= 0)
                result.freed.push_back({number, e.generation});
            else
                record_row(state, number, e.type, number == 0 ? 0 : e.offset, e.generation, false);
            if (number == INT64_MAX) break;
            ++number;
        }
    }
    return result;
}

}  // namespace orvane::pdf::detail
