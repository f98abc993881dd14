/*
 * Finds a cross-reference stream in a file's bytes and turns it into rows for display, with small
 * helpers for the texts shown beside them. startxref_offset supplies an offset, decode_xref_at
 * cuts out the object that begins there, and decode_xref_rows hands it to the reader's decoder and
 * collects the rows. Failures come back as a message in the result, next to the rows gathered so
 * far. Both lookups of a keyword go through search_in_object, which accepts only whole words.
 */
#include "tools/inspect/stream_test.h"

#include <algorithm>
#include <array>
#include <limits>

#include "pdf/object_text.h"
#include "pdf/reader/xref_reader.h"

namespace orvane::inspect {

std::int64_t search_in_object(std::string_view buffer, std::string_view pattern, std::int64_t start) {
    const auto size = static_cast<std::int64_t>(buffer.size());
    const auto length = static_cast<std::int64_t>(pattern.size());
    if (length == 0) return -1;
    // Stopping below size - length keeps the byte after the pattern inside the buffer. A pattern
    // that ends the buffer is therefore no match, since no delimiter follows it.
    for (std::int64_t q = std::max<std::int64_t>(start, 0); q < size - length; ++q) {
        const std::size_t hit = buffer.find(pattern, static_cast<std::size_t>(q));
        if (hit == std::string_view::npos) return -1;
        // Jumps to the hit; if its neighbours are not delimiters, the loop's ++q resumes one byte
        // further on. Searching "endobj" thus passes over "xendobj".
        q = static_cast<std::int64_t>(hit);
        if (q >= size - length) return -1;
        const bool before = q == 0 || pdf::is_search_delimiter(static_cast<unsigned char>(buffer[q - 1]));
        const bool after = pdf::is_search_delimiter(static_cast<unsigned char>(buffer[q + length]));
        if (before && after) return q;
    }
    return -1;
}

std::int64_t leading_number(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const int digit = text[at] - '0';
        // Tested before multiplying, because signed overflow is undefined. 922337203685477580
        // followed by 7 still fits and gives the maximum exactly; followed by 8 it stops at the
        // limit for its sign.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) {
            return negative ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

std::optional<std::int64_t> startxref_offset(std::string_view file) {
    // The only 's' in "startxref" is its first letter, so the search can begin at the last 's'
    // instead of scanning the whole file.
    const std::size_t last_s = file.rfind('s');
    if (last_s == std::string_view::npos) return std::nullopt;
    const std::int64_t hit = search_in_object(file, "startxref", static_cast<std::int64_t>(last_s));
    if (hit < 0) return std::nullopt;
    // 9 is the length of "startxref". Bytes up to 47, which include blanks and line ends, are
    // skipped, and the number runs until the next such byte: "startxref", LF, "1234", LF gives
    // 1234.
    std::size_t at = static_cast<std::size_t>(hit) + 9;
    while (at < file.size() && static_cast<unsigned char>(file[at]) <= 47) ++at;
    std::size_t end = at;
    while (end < file.size() && static_cast<unsigned char>(file[end]) >= 48) ++end;
    const std::string_view number = file.substr(at, end - at);
    // The run above also takes letters, as they lie above '0' too, so the first byte must be
    // checked to be a digit.
    if (number.empty() || number[0] < '0' || number[0] > '9') return std::nullopt;
    return leading_number(number);
}

xref_decoding decode_xref_at(std::string_view file, std::int64_t offset) {
    xref_decoding result;
    if (offset < 0 || offset >= static_cast<std::int64_t>(file.size())) {
        result.message = "The offset lies outside the file.";
        return result;
    }
    // A classic table begins with the word "xref", while a stream object begins with its object
    // number, so one byte tells them apart.
    if (file[static_cast<std::size_t>(offset)] == 'x') {
        result.message = "Not a Stream xref.";
        return result;
    }
    const std::int64_t end = search_in_object(file, "endobj", offset);
    if (end < 0) {
        result.message = "No object ends after this offset.";
        return result;
    }
    // The cut ends just before "endobj". The returns above leave object_text absent, which marks
    // the object as not found.
    return decode_xref_rows(
        file.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(end - offset)));
}

xref_decoding decode_xref_rows(std::string_view object) {
    xref_decoding result;
    result.object_text = std::string(object);
    // The rows are the reader's own: what the window lists is what every
    // tool reads from the same stream.
    std::string stopped;
    const pdf::xref_stream_decoding decoded =
        pdf::decode_xref_stream_object(object, [&](const pdf::xref_stream_row& row) {
            // The callback has no way to end the decoding, so rows after the first bad type are
            // ignored here. Were they added, the list would have a gap where the bad row stood.
            if (!stopped.empty()) return;
            if (row.type > 3) {
                // The row count so far serves as a zero-based row number: after two good rows the
                // message names row 2.
                stopped = "Row " + std::to_string(result.rows.size()) + " has type code " +
                          std::to_string(row.type) + ", which is beyond the table.";
                return;
            }
            result.rows.push_back({row.number, row.field2, static_cast<int>(row.type)});
        });
    using pdf::xref_stream_fault;
    // Comes before the decoder's own fault, which may concern a row later than the one at which
    // the list stopped.
    if (!stopped.empty()) {
        result.message = std::move(stopped);
        return result;
    }
    switch (decoded.fault) {
        case xref_stream_fault::no_stream: result.message = "The object holds no stream."; return result;
        case xref_stream_fault::no_widths:
            result.message = "The object has no field widths (/W).";
            return result;
        case xref_stream_fault::bad_widths:
            result.message = "The field widths (/W) are not usable.";
            return result;
        case xref_stream_fault::no_index: result.message = "The /Index array is not usable."; return result;
        case xref_stream_fault::unknown_filter:
            result.message = "The stream's filter cannot be undone.";
            return result;
        case xref_stream_fault::zero_width: result.message = "The row width is zero."; return result;
        case xref_stream_fault::bad_row_tag:
            result.message = "Row " + std::to_string(decoded.row) + " has a predictor tag beyond 0 to 4.";
            return result;
        case xref_stream_fault::more_rows_than_numbers:
            result.message = "There are more rows than object numbers.";
            return result;
        // short_last_row is among the cases that land here: it is reported below, but only if no
        // inflating damage is recorded.
        default: break;
    }
    if (!decoded.damage.empty()) {
        result.message = "The stream data could not be inflated: " + decoded.damage;
    } else if (decoded.fault == xref_stream_fault::short_last_row) {
        result.message = "The last row is shorter than the row width.";
    }
    return result;
}

std::string_view type_letter(int type) {
    static constexpr std::array<std::string_view, 4> letters = {"F", "N", "C", ""};
    // Type 3 and codes outside the table both give an empty text; the range test keeps a negative
    // code from being used as an index.
    return type >= 0 && type < 4 ? letters[static_cast<std::size_t>(type)] : std::string_view{};
}

std::string location_text(const xref_row& row) {
    return row.number == 0 ? "0" : std::to_string(row.location);
}

std::string hex_copy_name(std::string_view file_name) {
    const std::size_t txt = file_name.find(".txt");
    // Cuts at the first ".txt", so "a.txt.bak" becomes "aH.txt". When none is found, txt is npos
    // and substr keeps the whole name.
    return std::string(file_name.substr(0, txt)) + "H.txt";
}

std::string hex_text(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The bytes are taken as unsigned so that those from 128 up give valid table indexes: 0xAF
    // splits into 10 and 15, written "AF".
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

}  // namespace orvane::inspect
