#include "geometry/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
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

namespace {

constexpr double decimal_scales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
constexpr std::uint64_t decimal_units[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// `units` / 10^`decimals` (at most six) as the short form: the digits of the
// integer with the point put in and trailing zeros dropped, written at `buf`
// (room for 32); the end of what was written. Made for each count of
// decimals, so that each division is by a constant the compiler turns into
// a multiplication: a drawing of a long form writes some hundred thousand.
template <int decimals>
char* units_chars_at(char* buf, std::int64_t units) {
    char* end = buf;
    if (units == 0) {
        *end++ = '0';
        return end;
    }
    std::uint64_t magnitude = static_cast<std::uint64_t>(units < 0 ? -units : units);
    constexpr std::uint64_t unit = decimal_units[decimals];
    if (units < 0) *end++ = '-';
    end = std::to_chars(end, buf + 32, magnitude / unit).ptr;
    std::uint64_t fraction = magnitude % unit;
    if (fraction != 0) {
        int digits = decimals;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        *end++ = '.';
        for (int k = digits; k-- > 0;) {
            end[k] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        end += digits;
    }
    return end;
}

char* units_chars(char* buf, std::int64_t units, int decimals) {
    switch (decimals) {
        case 0: return units_chars_at<0>(buf, units);
        case 1: return units_chars_at<1>(buf, units);
        case 2: return units_chars_at<2>(buf, units);
        case 3: return units_chars_at<3>(buf, units);
        case 4: return units_chars_at<4>(buf, units);
        case 5: return units_chars_at<5>(buf, units);
        default: return units_chars_at<6>(buf, units);
    }
}

}  // namespace

std::string stream_number(double value) { return stream_number(value, 6); }

void append_stream_number(std::string& out, double value) { append_stream_number(out, value, 6); }

std::string stream_number(double value, int decimals) {
    std::string out;
    append_stream_number(out, value, decimals);
    return out;
}

void append_stream_number(std::string& out, double value, int decimals) {
    decimals = std::clamp(decimals, 0, 6);
    const double scale = decimal_scales[decimals];
    const double scaled = value * scale;
    // Beyond what the decimals can hold the value has no fraction to round.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9e15) {
        out += short_number(decimals == 6 ? value : std::round(scaled) / scale);
        return;
    }
    const double whole = std::round(scaled);
    // Below 8e9 doubles lie closer together than a millionth, so no text
    // shorter than the decimals (trailing zeros dropped) reads back as the
    // same double as whole / scale: the shortest text is those digits,
    // written from the integer without a search for the shortest. The page
    // writer writes four such numbers for each box of thousands of sheets,
    // and a sheet's content dozens more.
    if (std::fabs(whole) >= 8e15 || std::fabs(whole / scale) >= 8e9) {
        out += short_number(whole / scale);
        return;
    }
    char buf[32];
    out.append(buf, units_chars(buf, static_cast<std::int64_t>(whole), decimals));
}

namespace {

constexpr std::uint64_t powers_of_ten[] = {1,      10,      100,      1000,      10000,
                                           100000, 1000000, 10000000, 100000000, 1000000000};

// `value` (below 1e9 in size) at `decimals` (at most 9) rounded to the
// nearest, a tie to the even last digit: what the library's fixed form
// writes, found from the double's exact bits in integers, without its
// general search. Content streams write a dozen such numbers per sheet.
std::string fixed_small(double value, int decimals) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = bits >> 63;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    // |value| * 10^decimals is mantissa * 10^decimals * 2^exponent exactly.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * powers_of_ten[decimals];
    std::uint64_t units = 0;
    if (exponent >= 0) {
        units = static_cast<std::uint64_t>(scaled << exponent);
    } else if (exponent > -100) {
        const int shift = -exponent;
        const unsigned __int128 whole = scaled >> shift;
        const unsigned __int128 rest = scaled - (whole << shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        units = static_cast<std::uint64_t>(whole);
        if (rest > half || (rest == half && (units & 1))) ++units;
    }  // else below 2^-99 it rounds to 0 at any of these decimals
    char buf[48];
    char* end = buf;
    // A value that rounds to zero is written without a minus sign.
    if (negative && units != 0) *end++ = '-';
    const std::uint64_t unit = powers_of_ten[decimals];
    end = std::to_chars(end, buf + sizeof(buf), units / unit).ptr;
    if (decimals > 0) {
        *end++ = '.';
        std::uint64_t fraction = units % unit;
        for (int k = decimals; k-- > 0;) {
            end[k] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        end += decimals;
    }
    return std::string(buf, end);
}

}  // namespace

std::string fixed_number(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 17);
    if (!std::isfinite(value)) value = 0;
    if (decimals <= 9 && std::fabs(value) < 1e9) return fixed_small(value, decimals);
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
    // Most numbers of a file are short: read without from_chars.
    if (const auto value = short_decimal(mantissa, read_digits, fraction_digits))
        return negative ? -*value : *value;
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
