#pragma once
// The references a parsed value holds: what an object reaches, read from
// its value.

#include <functional>

#include "pdf/object.h"

namespace orvane::pdf {

// Every reference of a parsed value, in the order they stand, inside nested
// dictionaries and arrays too; strings are never searched.
void for_each_reference_value(const pdf_object& value, const std::function<void(const pdf_object&)>& found);

}  // namespace orvane::pdf
