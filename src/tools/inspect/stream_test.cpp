#include "tools/inspect/stream_test.h"

#include <algorithm>
#include <array>
#include <limits>

#include "base/text_compare.h"
#include "pdf/filters.h"
#include "pdf/object_text.h"

namespace orvane::inspect {
namespace {

// The second field is shown as one 64-bit number.
constexpr std::int64_t max_second_field = 8;

// The text between the first "[" at or after `from` and the next "]",
// brackets removed and blanks normalised; nullopt when either is missing.
std::optional<std::string> bracket_group(std::string_view text, std::size_t from, bool need_open) {
    std::size_t open = from;
    if (need_open) {
        open = text.find('[', from);
        if (open == std::string_view::npos) return std::nullopt;
    }
    const std::size_t close = text.find(']', open);
    if (close == std::string_view::npos) return std::nullopt;
    std::string inside;
    for (char c : text.substr(open, close - open)) {
        if (c != '[' && c != ']') inside.push_back(c);
    }
    return pdf::single_space(inside);
}

// Object numbers of the rows, by /Index pairs (first, count), kept as pairs
// so that a hostile count never becomes a list of that length. Like the
// reader's own cross-reference code, a pair ends at the largest 64-bit
// number: a huge first number or count never overflows into another row's.
class object_numbers {
public:
    void add(std::int64_t first, std::int64_t count) {
        if (count <= 0) return;
        if (first > 0) count = std::min(count, std::numeric_limits<std::int64_t>::max() - first + 1);
        pairs_.push_back({first, count});
    }
    bool numbered_in_order() const { return pairs_.empty(); }
    // The number of row i, or nullopt when the pairs hold fewer numbers.
    std::optional<std::int64_t> at(std::size_t row) {
        if (pairs_.empty()) return static_cast<std::int64_t>(row);
        auto i = static_cast<std::int64_t>(row);
        // Rows are asked for in order, so the walk resumes where it stopped.
        while (pair_ < pairs_.size()) {
            // Pairs are only left behind once i has passed them, so before_
            // never exceeds i and neither sum below can overflow.
            const std::int64_t offset = i - before_;
            if (offset < pairs_[pair_].count) return pairs_[pair_].first + offset;
            before_ += pairs_[pair_].count;
            ++pair_;
        }
        return std::nullopt;
    }

private:
    struct pair {
        std::int64_t first, count;
    };
    std::vector<pair> pairs_;
    std::size_t pair_ = 0;
    std::int64_t before_ = 0;
};

}  // namespace

std::int64_t search_in_object(std::string_view buffer, std::string_view pattern, std::int64_t start) {
    const auto size = static_cast<std::int64_t>(buffer.size());
    const auto length = static_cast<std::int64_t>(pattern.size());
    if (length == 0) return -1;
    for (std::int64_t q = std::max<std::int64_t>(start, 0); q < size - length; ++q) {
        const std::size_t hit = buffer.find(pattern, static_cast<std::size_t>(q));
        if (hit == std::string_view::npos) return -1;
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
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) {
            return negative ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

std::optional<std::int64_t> startxref_offset(std::string_view file) {
    const std::size_t last_s = file.rfind('s');
    if (last_s == std::string_view::npos) return std::nullopt;
    const std::int64_t hit = search_in_object(file, "startxref", static_cast<std::int64_t>(last_s));
    if (hit < 0) return std::nullopt;
    std::size_t at = static_cast<std::size_t>(hit) + 9;
    while (at < file.size() && static_cast<unsigned char>(file[at]) <= 47) ++at;
    std::size_t end = at;
    while (end < file.size() && static_cast<unsigned char>(file[end]) >= 48) ++end;
    const std::string_view number = file.substr(at, end - at);
    if (number.empty() || number[0] < '0' || number[0] > '9') return std::nullopt;
    return leading_number(number);
}

xref_decoding decode_xref_at(std::string_view file, std::int64_t offset) {
    xref_decoding result;
    if (offset < 0 || offset >= static_cast<std::int64_t>(file.size())) {
        result.message = "The offset lies outside the file.";
        return result;
    }
    if (file[static_cast<std::size_t>(offset)] == 'x') {
        result.message = "Not a Stream xref.";
        return result;
    }
    const std::int64_t end = search_in_object(file, "endobj", offset);
    if (end < 0) {
        result.message = "No object ends after this offset.";
        return result;
    }
    return decode_xref_rows(
        file.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(end - offset)));
}

xref_decoding decode_xref_rows(std::string_view object) {
    xref_decoding result;
    result.object_text = std::string(object);
    auto stop = [&](std::string message) {
        result.message = std::move(message);
        return result;
    };

    const bool predictor = search_in_object(object, "DecodeParms", 0) >= 0;

    const std::size_t w = object.find("/W");
    const auto widths = w == std::string_view::npos ? std::nullopt : bracket_group(object, w + 2, false);
    if (!widths) return stop("The object has no field widths (/W).");
    const auto fields = base::blank_fields(*widths);
    std::array<std::int64_t, 3> width{};
    for (std::size_t k = 0; k < 3 && k < fields.size(); ++k) width[k] = leading_number(fields[k]);
    for (auto v : width) {
        if (v < 0 || v > 255) return stop("The field widths (/W) are not usable.");
    }
    const std::int64_t row_width = width[0] + width[1] + width[2] + (predictor ? 1 : 0);
    const std::int64_t second = width[1];
    if (row_width == 0) return stop("The row width is zero.");
    if (second > max_second_field) return stop("The second field is wider than 8 bytes.");
    // The type is always read as one byte right before the second field.
    if ((predictor ? 1 : 0) + 1 + second > row_width) return stop("The field widths do not fit the row.");

    object_numbers numbers;
    const std::size_t index = object.find("/Index");
    if (index != std::string_view::npos) {
        const auto pairs = bracket_group(object, index + 6, true);
        if (!pairs) return stop("The /Index array is not closed.");
        const auto values = base::blank_fields(*pairs);
        for (std::size_t k = 0; k + 1 < values.size(); k += 2) {
            numbers.add(leading_number(values[k]), leading_number(values[k + 1]));
        }
    }

    const std::int64_t keyword = search_in_object(object, "stream", 0);
    if (keyword < 0) return stop("The object holds no stream.");
    auto data_start = static_cast<std::size_t>(keyword) + 6;
    while (data_start < object.size() && (object[data_start] == '\r' || object[data_start] == '\n'))
        ++data_start;
    const std::int64_t data_end =
        search_in_object(object, "endstream", static_cast<std::int64_t>(data_start));
    if (data_end < 0) return stop("The stream has no end (endstream).");
    const auto inflated =
        pdf::inflate(object.substr(data_start, static_cast<std::size_t>(data_end) - data_start));
    const std::string& data = inflated.bytes;

    std::array<unsigned, 11> previous{};  // type byte, then the second field's bytes
    const auto r_width = static_cast<std::size_t>(row_width);
    const auto n = static_cast<std::size_t>(second);
    const std::size_t skip = predictor ? 1 : 0;  // the predictor byte itself is not interpreted
    std::size_t row = 0;
    for (std::size_t r = 0; r + r_width <= data.size(); r += r_width, ++row) {
        auto byte = [&](std::size_t k) {
            unsigned b = static_cast<unsigned char>(data[r + skip + k]);
            if (predictor) b = previous[k] = (b + previous[k]) % 256;
            return b;
        };
        xref_row entry;
        entry.type = static_cast<int>(byte(0));
        for (std::size_t j = 1; j <= n; ++j) entry.location = (entry.location << 8) | byte(j);
        if (entry.type > 3) {
            return stop("Row " + std::to_string(row) + " has type code " + std::to_string(entry.type) +
                        ", which is beyond the table.");
        }
        const auto number = numbers.at(row);
        if (!number) return stop("There are more rows than object numbers.");
        entry.number = *number;
        result.rows.push_back(entry);
    }
    if (!inflated.ok) return stop("The stream data could not be inflated: " + inflated.error);
    if (data.size() % r_width != 0) return stop("The last row is shorter than the row width.");
    return result;
}

std::string_view type_letter(int type) {
    static constexpr std::array<std::string_view, 4> letters = {"F", "N", "C", ""};
    return type >= 0 && type < 4 ? letters[static_cast<std::size_t>(type)] : std::string_view{};
}

std::string location_text(const xref_row& row) {
    return row.number == 0 ? "0" : std::to_string(row.location);
}

std::string hex_copy_name(std::string_view file_name) {
    const std::size_t txt = file_name.find(".txt");
    return std::string(file_name.substr(0, txt)) + "H.txt";
}

std::string hex_text(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

}  // namespace orvane::inspect
