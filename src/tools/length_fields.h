#pragma once
// The length fields of every tool, as its settings table declares them: each
// step word with the key, caption and allowance of each of its table's
// length rows, in the table's order; and the same for the fields that hold
// counts, angles and percentages. The walks over every length and number
// field (the step walk of the core tests, the window walk) are generated
// from this, so a row added to a table is walked without a list to keep.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/field_text.h"
#include "geometry/page_list.h"

namespace orvane::tools {

struct length_field {
    std::string_view key;
    std::string_view caption;  // as the window captions the field
    geometry::length_allowance allows;
    int decimals = 2;  // of a length typed with a unit's name, as held
};

// Every step word whose table has a length row, with those rows.
std::map<std::string, std::vector<length_field>> length_fields();

// A field that holds a number but no length: a count (a whole number), an
// angle or a percentage, as its table declares it.
struct number_field {
    std::string_view key;
    std::string_view caption;  // as the window captions the field
    geometry::number_kind reads = geometry::number_kind::none;
    geometry::length_allowance allows;
};

// Every step word whose table has such a row, with those rows, in the
// table's order: the walks over every count, angle and percentage.
std::map<std::string, std::vector<number_field>> number_fields();

// A page-list field, as its table declares it: what it takes beside pages,
// and whether the settings read it only in some of the tool's modes.
struct page_list_field {
    std::string_view key;
    std::string_view caption;  // as the window captions the field
    geometry::page_list_allowance takes;
    bool read_in_some_modes = false;
};

// Every step word whose table has a page-list row, with those rows, in the
// table's order: the walks over every page list.
std::map<std::string, std::vector<page_list_field>> page_list_fields();

// Every row of every tool's table that holds a number but declares neither
// what it reads as nor, for a field its tool reads itself, its caption, and
// every held number of a tool's settings (found from the settings type, so
// a member no row names is found too) that no row declares: "step_word
// key", or "step_word the held number at byte N". Empty where every number
// is declared.
std::vector<std::string> undeclared_number_rows();

// The same census over the settings that windows edit without a step's
// table: the data generator's (declared by its list of counts), a colour
// strip row, an album format, the SET DEFAULTS form's fields and a plate
// preset, and the manual window's layout and its rows. Every held number
// each type is made with that its declaration does not name: "window the
// held number at byte N" ("data_generator the held number at byte 96").
// Empty where every one is declared.
std::vector<std::string> undeclared_window_numbers();
// The windows that census walks, in its order.
std::vector<std::string> window_census_walk();

}  // namespace orvane::tools
