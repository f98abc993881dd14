#pragma once
// The one reading of the references in bytes an object is copied from, for
// every copy the output document writes: each "n g R" outside strings and
// comments, as the lexer reads it (two whole numbers and the keyword "R",
// white space or comments between them), handed to the caller, and the
// bytes around them kept as they stand.
//
// It hops from byte of note to byte of note, sixteen at a time where the
// processor can: the opening of a string or a comment, and the "R" of a
// reference, whose numbers it then reads backwards. A string is passed over
// as the lexer's value_end passes it, and a comment to its line end; what a
// string or comment holds is never a reference, and nothing before a
// string can be part of a reference after it.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdf/lexer.h"
#include "pdf/object.h"

namespace orvane::pdf {

namespace reference_scan {

// Comments met since the last string, for the backward reading of a
// reference whose parts stand on both sides of one.
struct comment_span {
    std::size_t begin, end;  // from its "%" up to its line end
};

// The offset before the white space and comments that end just before `at`,
// going no further back than `floor`.
inline std::size_t blanks_before(std::string_view text, std::size_t at, std::size_t floor,
                                 const std::vector<comment_span>& comments) {
    std::size_t c = comments.size();
    for (;;) {
        while (at > floor && is_pdf_white_space(static_cast<unsigned char>(text[at - 1]))) --at;
        while (c > 0 && comments[c - 1].begin >= at) --c;
        if (c == 0 || comments[c - 1].end < at) return at;
        at = comments[c - 1].begin;
    }
}

inline std::size_t digits_before(std::string_view text, std::size_t at, std::size_t floor) {
    while (at > floor && text[at - 1] >= '0' && text[at - 1] <= '9') --at;
    return at;
}

}  // namespace reference_scan

// Where a reference's three parts stand in its text.
struct reference_at {
    std::int64_t number = 0, generation = 0;
    std::size_t number_at = 0, number_end = 0;
    std::size_t generation_at = 0, generation_end = 0;
    std::size_t r = 0;  // its "R"
};

// Calls `found(reference_at)` for each reference in `text`, in order.
template <class Found>
void scan_reference_bytes(std::string_view text, Found&& found) {
    using namespace reference_scan;
    const std::size_t n = text.size();
    value_reader values(text);
    std::vector<comment_span> comments;
    std::size_t passed = 0;  // where the last string ended
    for (std::size_t j = 0;; ++j) {
        j = next_of<'(', '<', '%', 'R'>(text, j, n);
        if (j >= n) return;
        const char c = text[j];
        if (c == '%') {
            std::size_t end = j;
            while (end < n && text[end] != '\r' && text[end] != '\n') ++end;
            comments.push_back({j, end});
            if (end >= n) return;
            j = end;
            continue;
        }
        if (c == '(' || c == '<') {
            // "<<" opens a dictionary; "<" a hexadecimal string.
            if (c == '<' && (j + 1 >= n || text[j + 1] == '<')) {
                ++j;
                continue;
            }
            passed = values.value_end(j);
            comments.clear();
            j = passed - 1;
            continue;
        }
        // An "R" standing alone: white space before it, no regular byte after.
        if (j == 0 || !is_pdf_white_space(static_cast<unsigned char>(text[j - 1]))) continue;
        if (j + 1 < n && is_pdf_regular(static_cast<unsigned char>(text[j + 1]))) continue;
        const std::size_t generation_end = blanks_before(text, j, passed, comments);
        const std::size_t generation_at = digits_before(text, generation_end, passed);
        // The generation is a whole token with white space or a comment
        // before it, never a string's end.
        if (generation_at == generation_end || generation_at <= passed ||
            !is_pdf_white_space(static_cast<unsigned char>(text[generation_at - 1])))
            continue;
        const std::size_t number_end = blanks_before(text, generation_at, passed, comments);
        const std::size_t number_at = digits_before(text, number_end, passed);
        if (number_at == number_end) continue;
        // The number stands alone: not the tail of a name, a real or a word.
        if (number_at > 0 &&
            (is_pdf_regular(static_cast<unsigned char>(text[number_at - 1])) || text[number_at - 1] == '/'))
            continue;
        const auto number = digit_run_value(text.substr(number_at, number_end - number_at));
        const auto generation = digit_run_value(text.substr(generation_at, generation_end - generation_at));
        if (!number || !generation) continue;
        found(reference_at{*number, *generation, number_at, number_end, generation_at, generation_end, j});
    }
}

// Appends `reference` as written: "N G R", or "null" for nullopt.
inline void append_reference(std::string& out, std::optional<reference> to) {
    if (!to) {
        out += "null";
        return;
    }
    char digits[48];
    char* end = std::to_chars(digits, digits + 20, to->number).ptr;
    *end++ = ' ';
    end = std::to_chars(end, end + 20, to->generation).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
    out += " R";
}

// Appends `text` to `out` with each reference written as
// `map(number, generation)` gives it (a reference, or nullopt for null).
// Only the reference's own tokens change: what stands between them (white
// space, a comment) stays, so no string or comment around it is read
// otherwise than before.
template <class Map>
void append_mapped_references(std::string& out, std::string_view text, Map&& map) {
    std::size_t copied = 0;
    scan_reference_bytes(text, [&](const reference_at& at) {
        const std::optional<reference> to = map(at.number, at.generation);
        out.append(text.data() + copied, at.number_at - copied);
        const std::string_view between[2] = {text.substr(at.number_end, at.generation_at - at.number_end),
                                             text.substr(at.generation_end, at.r - at.generation_end)};
        if (!to) {
            // Null in place of the three parts; a comment between them stays.
            out += "null";
            for (const std::string_view b : between)
                if (b.find('%') != std::string_view::npos) out.append(b);
        } else {
            char digits[24];
            out.append(digits,
                       static_cast<std::size_t>(std::to_chars(digits, digits + 20, to->number).ptr - digits));
            out.append(between[0]);
            out.append(digits, static_cast<std::size_t>(
                                   std::to_chars(digits, digits + 20, to->generation).ptr - digits));
            out.append(between[1]);
            out += 'R';
        }
        copied = at.r + 1;
    });
    out.append(text.data() + copied, text.size() - copied);
}

// A reference_writer (object.h) whose references are written as `map`
// gives them.
template <class Map>
class mapped_references final : public reference_writer {
public:
    explicit mapped_references(Map map) : map_(std::move(map)) {}
    void reference(std::string& out, std::int64_t number, std::int64_t generation) const override {
        append_reference(out, map_(number, generation));
    }
    void bytes(std::string& out, std::string_view source) const override {
        append_mapped_references(out, source, map_);
    }

private:
    Map map_;
};

}  // namespace orvane::pdf
