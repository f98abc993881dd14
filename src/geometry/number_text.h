#pragma once
// Number texts as they go into content streams, page boxes and text fields.
// Always a point as the decimal separator and no digit grouping, whatever the
// user's locale, and never an exponent: PDF readers accept neither.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::geometry {

// A count from a floating-point quotient or a typed number, truncated toward
// zero; NaN gives 0. Values beyond the typed-count limit are clamped just
// past it (so the caller's bound check refuses them) instead of overflowing
// the conversion.
std::int64_t bounded_count(double d);

// "The number of <what> is too large (at most <limit>).", the refusal of a
// count past the typed-count limit.
std::string count_too_large(std::string_view what);

// The short decimal form: no trailing zeros after the point and no point for a
// whole number (595.28, 612, -0.5). The shortest text that reads back as the
// same double. A negative zero is written "0"; a value that is not finite
// (NaN, infinity) is written "0", so a content stream never holds "nan".
std::string short_number(double value);

// A computed number as content streams carry it: rounded to six decimals,
// then in the short form. Sums and halves of two-decimal values carry binary
// noise (10.005 computed as 10.004999999999999) that the short form would
// otherwise write out in full.
std::string stream_number(double value);

// The same rule where a drawing fixes fewer digits: rounded to `decimals`
// (halves away from zero, as round_decimal), then in the short form. Six or
// more decimals is the rule above; fewer than 0 is 0.
std::string stream_number(double value, int decimals);
// The same written at the end of `out`: a drawing of thousands of numbers
// puts them into one text without a string each.
void append_stream_number(std::string& out, double value, int decimals);
// stream_number(value) written at the end of `out`.
void append_stream_number(std::string& out, double value);

// The fixed decimal form after the pattern "-0.00…0": a minus sign when the
// value is negative, at least one digit before the point and exactly
// `decimals` digits after it, rounded to the nearest (12.00, -3.50, 0.000).
// A value that rounds to zero is written without a minus sign. With 0
// decimals no point is written. `decimals` is clamped to 0..17.
std::string fixed_number(double value, int decimals);

// The default form of a real number: rounded to seven significant digits,
// written as a plain decimal without trailing zeros and without a point for
// a whole number (1190.551181 gives "1190.551", 1217.0 gives "1217").
std::string default_number(double value);

// The leading decimal number of a text: leading white space skipped, an
// optional sign ("-" or "+"), digits with at most one decimal point; reading
// stops at the first character that cannot continue the number. No exponent.
// 0 when the text does not begin with a number ("12.5mm" 12.5, "1,5" 1,
// "abc" 0, "" 0). A number too large for a double reads as the largest one.
double read_number(std::string_view text);

// The value of the decimal `mantissa` / 10^`fraction_digits`, read from
// `digits` digits, when both operands are exact doubles: one division of
// exact operands is rounded correctly, the value from_chars gives for the
// digits. nullopt when they are too many for that (read_number reads those).
inline std::optional<double> short_decimal(std::uint64_t mantissa, int digits, int fraction_digits) {
    static constexpr double powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (digits > 19 || mantissa > (std::uint64_t{1} << 53) || fraction_digits > 22) return std::nullopt;
    return static_cast<double>(mantissa) / powers_of_ten[fraction_digits];
}

// The value of a text that is one decimal number and nothing else (blanks at
// either end aside): an optional sign, digits with at most one point, at
// least one digit, no exponent, as PDF writes numbers ("0.50", ".5", "-3").
// nullopt for anything else ("", "abc", "1,5", "12mm", "1e3").
std::optional<double> whole_number(std::string_view text);

}  // namespace orvane::geometry
