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
// `most` bounds what a number may be, as typed (a percentage's 100, the
// pages a count may make). Where it is 0 the house's bound holds: a length
// no longer than a PDF page can be (base::limits::max_length_points) and a
// plain number (a size in points, an angle) no larger in points either; a
// count has no bound but its row's.
struct length_allowance {
    bool empty = false;
    bool zero = false;
    bool negative = false;
    bool max_min = false;
    double most = 0;
};
inline constexpr length_allowance above_zero{};
inline constexpr length_allowance zero_or_more{true, true, false, false};
inline constexpr length_allowance any_length{true, true, true, false};
// Any number, but never an empty field: an angle that has no default.
inline constexpr length_allowance any_number{false, true, true, false};
// A percentage from 0 to 100, never an empty field.
inline constexpr length_allowance percentage{false, true, false, false, 100};
// A size whose row says what an empty field means (a text size: the
// writer's own size, no description; a page side: the other side's scale):
// above zero or empty, never 0, at which the text prints nothing and a
// page would have no side.
inline constexpr length_allowance size_or_empty{true, false, false, false};

// What is wrong with a length field's text for a field allowing `a`.
enum class length_fault {
    none,
    empty,
    not_a_number,
    not_above_zero,
    below_zero,
    not_whole,
    above_most,
    // Longer than a PDF page can be, either way from 0.
    past_longest,
};

struct length_reading {
    // The length in points, exact (a plain number or a count as itself);
    // an allowed empty field or "max"/"min" reads as 0.
    std::optional<double> value;
    length_fault fault = length_fault::none;
    // "Gutter X "2,5" is not a number.", "Sheet width is empty.",
    // "Overlap "-5" is less than 0.", "Sheet width "0" is not more than
    // 0.", "Fill Opacity "150" is more than 100.", "Sheet width
    // "12345678901234567890" is longer than a PDF page can be (at most
    // 381000000 mm a side)."; a long text is cut to its first 24
    // characters and "...". Empty when the text reads.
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

// The same for a field that holds a count (rows, copies, a page number):
// one plain number with no fraction, else "Rows "2,5" is not a whole
// number." ("0.8", "abc", "1e999" alike). The value is the count.
length_reading read_whole_number(std::string_view field, std::string_view typed, length_allowance a);

// What a field holding a number that is no length must read as: a count
// (a whole number) or any number (an angle, a percentage, a size in
// points).
// A count may also stand beside a list of pages its tool reads itself
// (a text holding "," or ";").
enum class number_kind { none, whole, any, whole_or_list };
// The reading of such a field by its kind; nothing refused for `none`.
length_reading read_typed_number(number_kind kind, std::string_view field, std::string_view typed,
                                 length_allowance a);

// A field and the text typed into it as every refusal names them: Rows
// "2,5", blanks trimmed, a pasted page of text cut short, a control byte
// shown as \xNN (Page Width "1\x01").
std::string field_and_typed(std::string_view field, std::string_view typed);

// The exact value `typed` stands for in the unit `u`, as read_length reads
// it; nothing for a text that is no length (an empty text included).
std::optional<double> length_in(std::string_view typed, unit u);

// A length in a unit as a field's text: the form "-0.00" (`decimals` digits)
// where that is the same length to the noise of a unit conversion (8.5 in
// is "215.90" mm), else the shortest text that reads back as it (2 cm under
// inches is "0.7874015748031495"), so a length held as text loses nothing.
std::string exact_length_text(double v, int decimals = 2);

// A length field's value as the settings hold it: the text the field shows,
// a number in the field's unit, and, where that text only shows a length
// to two decimals (a length converted from another unit, or typed with a
// unit's name), the exact length behind it. Every layer reads the length
// through `value`; the text is for the field and the step line only, so a
// unit switch or "2cm" under inches loses nothing to the two decimals shown.
class held_length {
public:
    held_length() = default;
    // A text as typed or recorded: the length it reads as in the unit it is
    // asked in.
    held_length(std::string text) : text_(std::move(text)) {}
    held_length(const char* text) : text_(text) {}
    // `value` in the field's unit, shown with `decimals` digits.
    static held_length exactly(double value, int decimals = 2);
    // `value` in `from`, held in the field's unit `to` (a built-in length
    // in millimetres, a preset's in the unit it was saved in).
    static held_length converted(double value, unit from, unit to) {
        return exactly(between_units(value, from, to));
    }
    // A text typed or replayed into a field of unit `u`, a text ending in a
    // unit's name held as the length it names.
    static held_length typed(std::string text, unit u, int decimals = 2) {
        held_length h(std::move(text));
        h.hold_unit_name(u, decimals);
        return h;
    }
    // The same for a text a user types or a window sets, where a unit's
    // name alone empties the field.
    static held_length entered(std::string text, unit u, int decimals = 2) {
        held_length h(std::move(text));
        h.hold_entered(u, decimals);
        return h;
    }
    // A text as it is being typed into a field of unit `u`, once its last
    // two characters name a unit ("10mm", "8.5 IN"): the exact length it
    // names, shown with `decimals` digits, and the empty field for a unit's
    // name alone. Nothing while it names none (a trailing blank hides the
    // name until the field is left), for "max" and "min" (though "min" ends
    // in "in"), and for anything but one plain number before the name
    // ("70,5cm", "1min"), which stays as typed to be refused as typed.
    static std::optional<held_length> naming_unit(std::string_view text, unit u, int decimals = 2);
    // What a field that keeps its length as text keeps for `text` typed or
    // replayed into it: the step line's text of the length a unit's name
    // names ("10mm" "10.00" in millimetres, "2cm" under inches
    // "0.7874015748031495", never the 0.79 that is 20.066 mm), the empty
    // text for a unit's name alone, else the text as it is.
    static std::string typed_line(std::string text, unit u, int decimals = 2);

    // What the field shows.
    const std::string& text() const { return text_; }
    // The text as it came in, typed or on a step line, before the field
    // showed it with its decimals ("3.456" shown "3.46", "1cm" shown
    // "10.00"): what a refusal quotes, so the user finds what they wrote.
    const std::string& as_typed() const { return typed_.empty() ? text_ : typed_; }
    bool empty() const { return text_.empty(); }
    void clear() { *this = held_length(); }
    // The length in the field's unit `u` (the unit of the moment), exact;
    // nothing for a text that is no length (an empty field included).
    std::optional<double> value(unit u) const;
    // The same, 0 where there is none: an empty field, or "max"/"min" where a
    // field takes them (every run first refuses a text that is no length).
    double number(unit u) const { return value(u).value_or(0); }
    // The same for a field whose text a run has already held (every text
    // ending in a unit's name is then a held length): its plain number.
    double number() const { return plain_value().value_or(0); }
    // The length in points, exact, for a field of unit `u`; 0 where
    // `number(u)` is. Every layout and mark takes a length this way.
    double points(unit u) const { return to_points(number(u), u); }
    // Its size in points, for the lengths a negative entry counts by size.
    double magnitude(unit u) const;
    // The text a step line carries: the exact length where the text only
    // shows it, else the text.
    std::string line_text() const;
    // The unit switch: the length converted from `from` into `to` (the
    // same unit included), shown with two decimals and held exactly; a text
    // that is no length stays.
    void convert(unit from, unit to);
    // A text ending in a unit's name ("2cm", from a hand-edited line) held
    // as the exact length it names in `u`, shown with `decimals` digits;
    // any other text stays.
    void hold_unit_name(unit u, int decimals = 2);
    // The same for a text a user typed or a window set: a unit's name alone
    // empties the field.
    void hold_entered(unit u, int decimals = 2);
    // A plain number written with more decimals than the field shows (a
    // recorded line's exact "0.7874015748031495", a lite step's
    // "0.10000000") held as that exact length behind its `decimals` digits
    // ("0.79", "0.10"); any other text stays, so "3" stays "3".
    // For a text that comes in whole (a replayed or loaded line), never for
    // one being typed.
    void hold_shown(int decimals = 2);

    // The same length shown as `shown` ("0.40" for "0.4"), as a field shows
    // what it holds once it is left: the field's text changes and what was
    // typed stays, for a refusal to quote. False, changing nothing, where
    // `shown` is another text of another length, or the same text.
    bool reshown(std::string shown);

    // The same length, however it is written ("3" and "3.00", "0.79" held
    // exactly and the exact text a step line gives back), or the same text
    // where either is no plain length.
    bool operator==(const held_length& other) const;
    // The same text holding the same length: a field assigned what it
    // already shows and holds changes nothing ("3.00" after "3" does).
    bool same_field(const held_length& other) const {
        return text_ == other.text_ && line_text() == other.line_text();
    }

private:
    std::optional<double> plain_value() const;
    std::string text_;
    std::optional<double> exact_;
    std::string typed_;  // the text as it came in, where the field shows another
};

}  // namespace orvane::geometry
