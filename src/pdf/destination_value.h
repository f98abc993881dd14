#pragma once
// Small readers of destination values shared by the carry-over's parts: the
// page reference that opens a destination array, where a holder object keeps
// its destination, the cleaned form of a destination name, and the splice
// that replaces one part of an object text and leaves the rest byte for byte.

#include <optional>
#include <string>
#include <string_view>

#include "pdf/lexer.h"
#include "pdf/object.h"

namespace orvane::pdf {

// The first item of a destination array "[3 0 R /XYZ 0 792 0]" when it is a
// reference of generation 0: its span inside `array` and its number.
struct destination_page {
    std::string_view span;
    std::int64_t number = 0;
    std::string text() const { return std::to_string(number) + " 0 R"; }
};
std::optional<destination_page> page_of_destination(std::string_view array);

// "/XYZ", "/Fit", "/FitH", "/FitV", "/FitR", "/FitB", "/FitBH", "/FitBV".
bool is_fit_name(std::string_view value);

// Where a holder object (an outline item, a go-to action, a destination
// object) keeps its destination value: the object's own value when it is an
// array; else its /Dest, else its /D, else the /D of an inline /A action.
// Empty when there is none. `value` is the object's parsed value (the
// cache's, whose views stand in the same bytes as `object_text`).
std::string_view destination_in(std::string_view object_text, const pdf_object& value);
// The same place in a holder object's value; nullptr when there is none.
const pdf_object* destination_value(const pdf_object& holder);
// The same, handed out to be edited where it stands.
pdf_object* destination_of(pdf_object& holder);

// A name as destinations are looked up: line ends removed, square brackets
// removed, blanks single-spaced and trimmed. The name tree's names and the
// names outline items carry go through this one function.
std::string destination_name_key(std::string_view name);

// `text` with `part` (a view inside it) replaced by `replacement`.
std::string splice(std::string_view text, std::string_view part, std::string_view replacement);

}  // namespace orvane::pdf
