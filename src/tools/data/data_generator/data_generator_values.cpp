/*
 * Turns the settings into one of three kinds of value, then counts or draws them. The constructor
 * fixes mode, digit count and range, and nothing changes afterwards, so next keeps no memory of
 * earlier values and may repeat one. distinct_values tells a caller how many different values
 * exist.
 */
#include "tools/data/data_generator/data_generator_values.h"

#include <algorithm>
#include <limits>

#include "base/limits.h"

namespace orvane::tools {

namespace {

constexpr std::uint64_t distinct_cap = std::uint64_t{1} << 62;

// Dividing first keeps a * b from wrapping round. Twelve places of 36 symbols already exceed 2^62,
// so that count stays at the cap.
std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > distinct_cap / a) return distinct_cap;
    return std::min(a * b, distinct_cap);
}

}  // namespace

// The sign is added after the padding and does not count as a digit: -7 with 3 digits gives
// "-007".
std::string format_number(std::int64_t number, int digits) {
    const bool negative = number < 0;
    // The magnitude as unsigned, so that the lowest int64 has one too.
    std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    std::string text = std::to_string(magnitude);
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    if (negative) text.insert(0, 1, '-');
    return text;
}

value_generator::value_generator(const data_generator_settings& s) {
    const std::int64_t n = whole_value(s.no_digits);
    // Clamped while still 64 bits wide, so a huge entry cannot be cut to a wrong int.
    digits_ = static_cast<int>(std::clamp<std::int64_t>(n, 0, base::limits::max_value_digits));
    unique_chars_ = s.unique_digits;
    // Without random_numbers the mode is alphanumeric even when unique_digits is ticked; the tick
    // then forbids repeated characters in a code.
    if (!s.random_numbers) {
        mode_ = value_mode::alphanumeric;
    } else if (s.unique_digits) {
        mode_ = value_mode::unique_digit;
    } else {
        mode_ = value_mode::random_number;
        low_ = whole_value(s.start_num);
        const int nines = std::min(digits_, base::limits::max_random_number_digits);
        high_ = 0;
        // Three digits give 999, and zero digits leave the upper end at 0.
        for (int k = 0; k < nines; ++k) high_ = high_ * 10 + 9;
    }
}

std::uint64_t value_generator::distinct_values() const {
    switch (mode_) {
        case value_mode::random_number:
            // A start number above the nines, such as 1000 with 3 digits, leaves no value at all.
            if (high_ < low_) return 0;
            return static_cast<std::uint64_t>(high_ - low_) + 1;
        case value_mode::unique_digit:
        case value_mode::alphanumeric: {
            const std::uint64_t symbols = mode_ == value_mode::unique_digit ? 10 : 36;
            // Three distinct digits give 10 * 9 * 8 = 720; an eleventh place has no choice left
            // and makes the count 0. Zero places give 1, the empty string.
            std::uint64_t count = 1;
            for (int k = 0; k < digits_; ++k) {
                const std::uint64_t choices = unique_chars_ ? (symbols > static_cast<std::uint64_t>(k)
                                                                   ? symbols - static_cast<std::uint64_t>(k)
                                                                   : 0)
                                                            : symbols;
                count = saturating_mul(count, choices);
            }
            return count;
        }
    }
    return 0;
}

std::string value_generator::next(base::random_source& random) const {
    if (mode_ == value_mode::random_number) return format_number(random.in_range(low_, high_), digits_);
    std::string value;
    value.reserve(static_cast<std::size_t>(digits_));
    // The characters placed in this value, for the no-repeat rule.
    bool placed[128] = {};
    const int available = mode_ == value_mode::unique_digit ? 10 : 36;
    for (int k = 0; k < digits_; ++k) {
        // With every character used there is no new one to draw; the checks
        // before a run keep N within the count, this keeps the loop finite.
        if (unique_chars_ && k >= available) break;
        char c = 0;
        do {
            // Digit or capital is drawn anew on each retry, so a code that has used all ten digits
            // can still move on to a letter.
            if (mode_ == value_mode::unique_digit || random.in_range(1, 2) == 1) {
                c = static_cast<char>('0' + random.in_range(0, 9));
            } else {
                c = static_cast<char>(random.in_range(65, 90));
            }
        } while (unique_chars_ && placed[static_cast<unsigned char>(c)]);
        placed[static_cast<unsigned char>(c)] = true;
        value.push_back(c);
    }
    return value;
}

}  // namespace orvane::tools
