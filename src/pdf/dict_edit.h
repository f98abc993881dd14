#pragma once
// Editing one entry of the first dictionary in an object text by the strict
// lexer, so that a key is a whole top-level name (never a key of a nested
// dictionary, never letters inside another name or a string).

#include <optional>
#include <string>
#include <string_view>

namespace orvane::pdf {

// The text with `key`'s value replaced by `value`, written directly after
// the key; an absent key is inserted right after the dictionary's "<<" as
// "/key value". A blank separates the value from the key or the entry after
// it where they would otherwise run together ("/R" and "0" are not "/R0"),
// so any value gives a valid dictionary. Bytes outside the entry (a
// stream's data included) stay.
std::string set_dict_entry(std::string_view text, std::string_view key, std::string_view value);

// The text between a dictionary value's "<<" and its matching ">>";
// nullopt when the value is no dictionary.
std::optional<std::string_view> dict_body(std::string_view value);

}  // namespace orvane::pdf
