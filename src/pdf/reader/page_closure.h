#pragma once
// The references a parsed value holds: what an object reaches, read from
// its value.

#include <cstdint>
#include <functional>
#include <unordered_set>

#include "pdf/object.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// Every reference of a parsed value, in the order they stand, inside nested
// dictionaries and arrays too; strings are never searched.
void for_each_reference_value(const pdf_object& value, const std::function<void(const pdf_object&)>& found);

// Whether the file holds object `number` whole: the index lists it in use
// and its text can be read (an object whose value the file's end cut
// short is none).
bool holds_whole(reader_state& state, std::int64_t number);

// The first object that page `page` reaches and the file does not hold
// whole (its resources, their fonts and font programs, its annotations and
// their appearances), 0 when there is none; every object reached is looked
// at once however many pages reach it (`reached` remembers them). The page
// tree and the pages an annotation leads to are not walked from here.
std::int64_t lacking_in_reach(reader_state& state, std::int64_t page,
                              std::unordered_set<std::int64_t>& reached);

}  // namespace orvane::pdf
