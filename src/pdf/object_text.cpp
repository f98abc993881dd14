/*
 * Searches and reshapes the text of a PDF object, working on byte views and returning positions,
 * or -1 for no hit, or newly built strings. The two delimited searches find plain hits first and
 * put each one through the same delimiter test, one going forwards and one backwards. On top of
 * them, one function cuts an object into dictionary, stream data and remainder, and another takes
 * the content between header and "endobj". Positions are signed 64-bit so that -1 and backward
 * steps past the start can be represented; they are cast to the unsigned size type only once known
 * to be in range.
 */
#include "pdf/object_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pdf/lexer.h"
#include "pdf/object.h"

namespace orvane::pdf {

// At most one CR goes: "a\r\r" becomes "a\r". The result still points into the caller's bytes.
std::string_view without_final_cr(std::string_view text) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
}

namespace {

using size_type = std::string_view::size_type;

// `offset` must lie inside the buffer, as nothing is checked here; passes_delimiter_test rules out
// both ends before it asks about a neighbour.
bool byte_is_delimiter_at(std::string_view buffer, std::int64_t offset) {
    return is_search_delimiter(static_cast<unsigned char>(buffer[static_cast<size_type>(offset)]));
}

// The start and end of the buffer count as delimiters: no byte outside it is read.
bool passes_delimiter_test(std::string_view buffer, std::int64_t p, std::int64_t length) {
    const auto size = static_cast<std::int64_t>(buffer.size());
    // Text that begins with a delimiter is accepted whatever follows it, so a search for "/Type"
    // also stops at "/TypeX".
    if (byte_is_delimiter_at(buffer, p)) return true;
    const bool before = p == 0 || byte_is_delimiter_at(buffer, p - 1);
    const bool after = p + length >= size || byte_is_delimiter_at(buffer, p + length);
    return before && after;
}

// Start of the last plain hit beginning at or before `latest`, or -1.
std::int64_t find_backwards(std::string_view buffer, std::string_view text, std::int64_t latest) {
    // `text` must not be empty, because its last character is read below; string_search_rev turns
    // empty text away first.
    const auto length = static_cast<std::int64_t>(text.size());
    const char last = text.back();
    // Scanning for the last character keeps this one pass over the buffer.
    for (std::int64_t e = latest + length - 1; e >= length - 1; --e) {
        if (buffer[static_cast<size_type>(e)] != last) continue;
        const std::int64_t p = e - length + 1;
        // The last character has already matched, so only the length - 1 bytes before it are
        // compared.
        if (std::memcmp(buffer.data() + p, text.data(), static_cast<std::size_t>(length - 1)) == 0) return p;
    }
    return -1;
}

// Reads the digits at the front and stops at the first other byte: " +42 x" gives 42, while "-5"
// and text without digits give 0.
std::int64_t leading_int(std::string_view text) {
    size_type i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Tested before multiplying: any value that passes can take ten times itself plus 9
        // without overflow. Longer numbers saturate, and get_stream then clamps them to the bytes
        // there are.
        if (value > (INT64_MAX - 9) / 10) return INT64_MAX;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::int64_t string_search(std::string_view buffer, std::string_view text, std::int64_t start) {
    const auto length = static_cast<std::int64_t>(text.size());
    const auto size = static_cast<std::int64_t>(buffer.size());
    // With length no greater than size, size - length below cannot go negative.
    if (length == 0 || length > size) return -1;
    std::int64_t p = std::max<std::int64_t>(start, 0);
    while (p <= size - length) {
        const size_type hit = buffer.find(text, static_cast<size_type>(p));
        if (hit == std::string_view::npos) return -1;
        const auto q = static_cast<std::int64_t>(hit);
        if (passes_delimiter_test(buffer, q, length)) return q;
        // A rejected hit is followed by the candidates that overlap it.
        p = q + 1;
    }
    return -1;
}

std::int64_t string_search_rev(std::string_view buffer, std::string_view text, std::int64_t end) {
    const auto length = static_cast<std::int64_t>(text.size());
    const auto size = static_cast<std::int64_t>(buffer.size());
    if (length == 0 || length > size || end < 0) return -1;
    if (end == 0 || end > size - 1) end = size - 1;
    // The latest start whose last byte is still at or before `end`: with end 9 and a length of 6
    // it is 4. It is negative when the text cannot fit, and the loop then does not run.
    std::int64_t latest = end - length + 1;
    while (latest >= 0) {
        const std::int64_t p = find_backwards(buffer, text, latest);
        if (p < 0) return -1;
        if (passes_delimiter_test(buffer, p, length)) return p;
        // Candidates that overlap a rejected hit are skipped.
        latest = p - length;
    }
    return -1;
}

std::int64_t string_search_nodelimit(std::string_view buffer, std::string_view text, std::int64_t start) {
    const auto length = static_cast<std::int64_t>(text.size());
    const auto size = static_cast<std::int64_t>(buffer.size());
    if (length == 0 || length > size) return -1;
    start = std::max<std::int64_t>(start, 0);
    if (start > size - length) return -1;
    const size_type hit = buffer.find(text, static_cast<size_type>(start));
    return hit == std::string_view::npos ? -1 : static_cast<std::int64_t>(hit);
}

std::string single_space(std::string_view text) {
    auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_type b = 0, e = text.size();
    while (b < e && is_space(text[b])) ++b;
    while (e > b && is_space(text[e - 1])) --e;
    std::string out;
    out.reserve(e - b);
    for (size_type i = b; i < e; ++i) {
        const char c = is_space(text[i]) ? ' ' : text[i];
        // Leading blanks are already trimmed, so `out` never starts with one. Runs are folded
        // inside string literals too.
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += c;
    }
    return out;
}

pdf_object joinable_value(const pdf_object& value) {
    const std::string_view source = value.source();
    if (!source.empty() && !may_hold_comment(source)) return value;
    return pdf_object::parse_owned(one_line_value(value.write()));
}

std::string one_line_value(std::string_view text) {
    // Were the lines folded first, the comment in "1 % x\n2" would take the 2 with it.
    return single_space(without_comments(text, unclosed_string::drop, holds::value));
}

split_stream get_stream(std::string_view object_text) {
    split_stream parts;
    // "endstream" is no hit here, since the "d" before its "stream" is not a delimiter.
    const std::int64_t k = string_search(object_text, "stream", 0);
    if (k < 0) return parts;
    parts.found = true;
    const auto size = static_cast<std::int64_t>(object_text.size());
    parts.prefix.assign(object_text.substr(0, static_cast<size_type>(k)));
    std::int64_t d = k + 6;
    while (d < size && static_cast<unsigned char>(object_text[static_cast<size_type>(d)]) <= 13) ++d;
    const std::string length = single_space(parse_object_text(parts.prefix).value.text_of("Length"));
    std::int64_t n = 0;
    if (length.find("0 R") != std::string::npos) {
        // Searched without delimiters because data may run straight into the keyword. With d at 20
        // and the keyword at 31, n is 10 and byte 30 goes to the suffix.
        const std::int64_t e = string_search_nodelimit(object_text, "endstream", d);
        // Without "endstream" the data run to the end of the text.
        n = e < 0 ? size - d : e - d - 1;
    } else {
        n = leading_int(length);
    }
    // Covers a length beyond the text, and the -1 that arises when "endstream" stands right at d.
    n = std::clamp<std::int64_t>(n, 0, size - d);
    parts.stream.assign(object_text.substr(static_cast<size_type>(d), static_cast<size_type>(n)));
    // The keyword and the bytes skipped after it are in none of the three parts, so joining the
    // parts does not give back the input.
    parts.suffix.assign(object_text.substr(static_cast<size_type>(d + n)));
    return parts;
}

std::string get_object_content(std::string_view object_text) {
    const auto size = static_cast<std::int64_t>(object_text.size());
    // In "12 10 obj" the hit on "0 obj" follows a "1" and is rejected, so the search for "obj"
    // alone finds the header.
    std::int64_t b = string_search(object_text, "0 obj", 0);
    if (b >= 0) {
        b += 5;
    } else {
        // An object of another generation: take what follows its "obj".
        const std::int64_t obj = string_search(object_text, "obj", 0);
        b = obj < 0 ? 0 : obj + 3;
    }
    const std::int64_t end_obj = string_search_rev(object_text, "endobj", 0);
    // `e` is the last byte to keep, inclusive. A missing "endobj" (-1) or one standing before the
    // content makes it the end of the text.
    std::int64_t e = (end_obj < b ? size : end_obj) - 1;
    auto byte = [&](std::int64_t i) {
        return static_cast<unsigned char>(object_text[static_cast<size_type>(i)]);
    };
    while (b < size && byte(b) <= 32) ++b;
    while (e >= b && byte(e) <= 32) --e;
    if (e < b) return {};
    return std::string(object_text.substr(static_cast<size_type>(b), static_cast<size_type>(e - b + 1)));
}

std::string replicate(std::string_view text, std::int64_t count) {
    std::string out;
    if (count <= 0) return out;
    for (std::int64_t i = 0; i < count; ++i) out.append(text);
    return out;
}

std::string linefeed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_type i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // CR LF counts as one line end: "a\r\nb\rc" becomes "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Returns at least one line, even for empty text; text that ends in a line end yields a final
// empty line.
std::vector<std::string> split_line(std::string_view text) {
    const std::string unified = linefeed(text);
    std::vector<std::string> lines;
    size_type start = 0;
    while (true) {
        const size_type lf = unified.find('\n', start);
        if (lf == std::string::npos) {
            lines.emplace_back(unified.substr(start));
            return lines;
        }
        lines.emplace_back(unified.substr(start, lf - start));
        start = lf + 1;
    }
}

}  // namespace orvane::pdf
