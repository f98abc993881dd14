#pragma once
// The objects a kept page needs in a copied file: everything its object
// reaches (get_page_objects), and what its resource dictionary reaches when
// the page inherits that dictionary from a page-tree node, which the closure
// itself never enters.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "pdf/reader_state.h"

namespace orvane::pdf {

// Every reference of a parsed value, in the order they stand, inside nested
// dictionaries and arrays too; strings are never searched.
void for_each_reference_value(const pdf_object& value, const std::function<void(const pdf_object&)>& found);

// Adds the closure of object `start` (page_objects of get_page_objects) to
// `keep`.
void add_closure(reader_state& state, std::int64_t start, base::user_port& user, object_number_set& keep);

// Adds page `page`'s closure and, when the page has no /Resources of its
// own, the closures of what its inherited resources name.
void add_page_closure(reader_state& state, std::int64_t page, base::user_port& user, object_number_set& keep);

}  // namespace orvane::pdf
