#pragma once
// A length as a field holds it: exact points, beside the text the user typed
// (kept for showing and for the step line). `read_length` is the one way from
// a field's text to a length: it reads the text in the field's unit, or in
// the unit a text names at its end ("2cm" is exactly 20 mm in any unit), and
// refuses naming the field and the text.

#include <optional>
#include <string>
#include <string_view>

#include "geometry/units.h"

namespace orvane::geometry {

// What a length field may hold beside one length above zero, by what the
// field means: an empty gutter or margin is none (a blank margin centres),
// a gutter of 0 is fine, an offset may be negative, the resize margins take
// "max" and "min". The default allows only a length above zero (a sheet).
struct length_allowance {
    bool empty = false;
    bool zero = false;
    bool negative = false;
    bool max_min = false;
};
inline constexpr length_allowance above_zero{};
inline constexpr length_allowance zero_or_more{true, true, false, false};
inline constexpr length_allowance any_length{true, true, true, false};

struct length {
    double points = 0;
    std::string text;  // as typed
    double in(unit u) const { return from_points(points, u); }
};

// What is wrong with a length field's text for a field allowing `a`.
enum class length_fault { none, empty, not_a_number, not_above_zero, below_zero };

struct length_reading {
    // The length; an allowed empty field or "max"/"min" reads as 0 points.
    std::optional<length> value;
    length_fault fault = length_fault::none;
    // "Gutter X "2,5" is not a number.", "Sheet width is empty.",
    // "Overlap "-5" is less than 0.", "Sheet width "0" is not more than
    // 0."; a long text is cut to its first 24 characters and "...". Empty
    // when the text reads.
    std::string refusal;
};

// The length `typed` stands for in the field `field`, whose unit is `u`: one
// plain number ("70.5", " 320 "), or one plain number and a unit's name
// ("2cm", "8.5 in"), which is that exact length. "70,5", "320abc", "1e999"
// and "cm" are not numbers.
length_reading read_length(std::string_view field, std::string_view typed, unit u,
                           length_allowance a = above_zero);

// The same refusals for a field that holds a plain number beside lengths (a
// scale in %): a unit's name makes it no number.
length_reading read_plain_number(std::string_view field, std::string_view typed, length_allowance a);

// The exact value `typed` stands for in the unit `u`, as read_length reads
// it; nothing for a text that is no length (an empty text included).
std::optional<double> length_in(std::string_view typed, unit u);

// A length in a unit as a field's text: the form "-0.00" (`decimals` digits)
// where that is the same length to the noise of a unit conversion (8.5 in
// is "215.90" mm), else the shortest text that reads back as it (2 cm under
// inches is "0.7874015748031495"), so a length held as text loses nothing.
std::string exact_length_text(double v, int decimals = 2);

}  // namespace orvane::geometry
