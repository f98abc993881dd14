#include "geometry/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/limits.h"

namespace orvane::geometry {

std::int64_t bounded_count(double d) {
    constexpr std::int64_t past = base::limits::max_user_count + 1;
    if (std::isnan(d)) return 0;
    d = std::trunc(d);
    if (d > double(past)) return past;
    if (d < -double(past)) return -past;
    return static_cast<std::int64_t>(d);
}

std::string count_too_large(std::string_view what) {
    return "The number of " + std::string(what) + " is too large (at most " +
           std::to_string(base::limits::max_user_count) + ").";
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string short_number(double value) {
    if (!std::isfinite(value) || value == 0) return "0";
    // Fixed notation of a double needs at most 309 digits before the point and
    // 17 significant digits after it; 400 leaves room for the sign.
    std::array<char, 400> buf;
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
    return std::string(buf.data(), r.ptr);
}

std::string default_number(double value) {
    if (!std::isfinite(value) || value == 0) return "0";
    // Seven significant digits first, then written out without an exponent.
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.6e", value);
    const double rounded = std::strtod(scientific, nullptr);
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
    const int decimals = std::clamp(6 - exponent, 0, 12);
    char fixed[400];
    std::snprintf(fixed, sizeof fixed, "%.*f", decimals, rounded);
    std::string text = fixed;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") return "0";
    return text;
}

std::string stream_number(double value) {
    const double scaled = value * 1e6;
    // Beyond what six decimals can hold the value has no fraction to round.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9e15) return short_number(value);
    return short_number(std::round(scaled) / 1e6);
}

std::string fixed_number(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 17);
    if (!std::isfinite(value)) value = 0;
    std::array<char, 400> buf;
    const auto r =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
    std::string text(buf.data(), r.ptr);
    // -0.001 at two decimals is written "0.00": a minus before nothing but
    // zeros would only confuse the reader of a settings line.
    if (!text.empty() && text[0] == '-' &&
        std::all_of(text.begin() + 1, text.end(), [](char c) { return c == '0' || c == '.'; })) {
        text.erase(0, 1);
    }
    return text;
}

double read_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    bool point = false;
    bool digits = false;
    bool nonzero = false;
    // The digits as one integer and how many stand after the point, while
    // they fit: most numbers of a file are short.
    std::uint64_t mantissa = 0;
    int fraction_digits = 0, read_digits = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (is_digit(c)) {
            digits = true;
            nonzero = nonzero || c != '0';
            if (++read_digits <= 19) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            if (point) ++fraction_digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    // An integer below 2^53 and a power of ten up to 10^22 are both exact
    // doubles, and one division of exact operands is rounded correctly:
    // the value from_chars gives, without its general reading.
    static constexpr double powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (read_digits <= 19 && mantissa <= (std::uint64_t{1} << 53) && fraction_digits <= 22) {
        const double value = static_cast<double>(mantissa) / powers_of_ten[fraction_digits];
        return negative ? -value : value;
    }
    double value = 0;
    const auto r = std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range) {
        // Tell overflow from underflow by the integer digits.
        const auto int_end = text.substr(start, i - start).find('.');
        const auto int_part = text.substr(start, std::min(int_end, i - start));
        const bool big = int_part.find_first_not_of('0') != std::string_view::npos;
        value = big && nonzero ? std::numeric_limits<double>::max() : 0;
    } else if (r.ec != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

std::optional<double> whole_number(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && is_blank(text[begin])) ++begin;
    while (end > begin && is_blank(text[end - 1])) --end;
    const std::string_view t = text.substr(begin, end - begin);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    bool point = false, digits = false;
    for (; i < t.size(); ++i) {
        if (is_digit(t[i])) {
            digits = true;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    return read_number(t);
}

}  // namespace orvane::geometry
