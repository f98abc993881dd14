#pragma once
// Signature templates: the text form a template is written in (a name line
// "name~...", a counts line "sides rows columns [h_gap v_gap]" and one page
// list per side), the nine built-in templates, the checks a template passes
// before a run, and the page tables a run reads: for every side and cell the
// page of the set it shows and whether it is turned by 180 degrees. Cells
// count from the bottom row, left to right.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/held_number.h"
#include "tools/imposition/sheet_turn.h"

namespace orvane {

// The nine built-in templates, CR-free, one line break between lines and
// none after the last.
std::string_view signature_builtin_text();

// The popup rows: the built-in names in text order, then "Custom".
std::vector<std::string> signature_template_names();
inline constexpr int signature_custom_row = 9;

// Whether a line names a template ("name~", letter case ignored), and the
// name it gives: the text between the first and the second "~".
bool is_template_name_line(std::string_view line);
std::string template_name(std::string_view line);

// The five values of a counts line: split at every single blank, missing
// values empty, values after the fifth ignored.
struct template_counts {
    geometry::held_count sides, rows, columns;
    std::string h_gap, v_gap;
};
template_counts split_counts(std::string_view line);

// What choosing a built-in template puts into the template controls; nullopt
// for a name the built-in text does not hold.
struct template_choice {
    template_counts counts;
    std::string custom;  // the page lists joined by LF
};
std::optional<template_choice> builtin_template(std::string_view name);

// A page list as saved and read: white space collapsed to single blanks,
// trimmed, a blank before "R" dropped ("13 R" is "13R") and a turn typed
// "r" after a number written "R".
std::string normalise_page_list(std::string_view line);

// The count check of the page lists against sides, rows and columns: the
// one message to show, saying what is wrong ("Error in Signature Template.
// Side 2 has only 7 pages; there should be 8.", "Error in Signature
// Template. It has 3 lines of pages; there should be only 2, one line of 8
// pages for each side.", "Error in Signature Template. Sides "0" should be
// 1 or more."), or nullopt when they fit.
std::optional<std::string> signature_invalid(std::string_view custom, const geometry::held_count& sides,
                                             const geometry::held_count& rows,
                                             const geometry::held_count& columns);

// The page tables of one run.
struct signature_tables {
    std::int64_t sheet = 0, orow = 0, ocol = 0;
    std::vector<std::vector<std::int64_t>> pkey;  // [side][cell]: page of the set, from 1
    std::vector<std::vector<int>> prot;           // [side][cell]: 1 turned, 0 upright
    std::int64_t stacks() const { return ocol * orow; }
    std::int64_t pages_per_set() const { return ocol * orow * sheet; }
};

// Reads the tables of the chosen template: a built-in one from the built-in
// text, "Custom" from `custom`. nullopt when the name is unknown or the text
// ends before its page lists.
std::optional<signature_tables> read_template(std::string_view type_name, const geometry::held_count& sides,
                                              const geometry::held_count& rows,
                                              const geometry::held_count& columns, std::string_view custom);

// The bounds a run relies on beyond the count check: whole counts of at least
// one, no more pages per set than a user may ask for, and every entry a page
// of the set. The refusal to show, empty when the tables are usable: it
// starts with "Error in Signature Template." and goes on to name the first
// entry that is no page of the set, in side and cell order ("Side 1 names
// page 9, but a set has only 8 pages."). A page named twice is
// signature_repeat_refusal's to refuse.
std::string signature_tables_refusal(const signature_tables& t, const geometry::held_count& sides,
                                     const geometry::held_count& rows, const geometry::held_count& columns);

// The refusal of tables that name a page of the set twice, which leaves
// another page of it out of the book: "The template names page 3 twice and
// leaves out page 2." The first page named twice, in side and cell order,
// and the first page left out. Empty when every page stands once.
std::string signature_repeat_refusal(const signature_tables& t);

// How the sheets of a set back their pages, read from the tables: each
// page's other side (page 2 is the back of page 1, 4 of 3, ...) stands on
// the sheet's second side either at the mirror across the block, upright as
// its front (a side turn), or at the mirror up the block, turned the other
// way (a tumble). A block laid sideways on the sheet (`sideways`) backs over
// the other edge. `folded_together` where a set has several sheets that are
// laid on one another and folded as one, rather than folded each and
// inserted one into the next: its first sheet holds other pages than the
// outer ones of the set. `gathered` where each sheet holds a run of the
// set's pages of its own (the first sheet the first run): each sheet is
// folded apart and the folders gathered one after another, in order.
struct signature_backing {
    sheet_turn turn = sheet_turn::none;
    bool folded_together = false;
    bool gathered = false;
};
signature_backing signature_backing_of(const signature_tables& t, bool sideways);

// What the run's message and the job description add: the turn, and for
// sheets folded together "Fold the sheets of a set together as one".
inline constexpr std::string_view signature_together_text = "Fold the sheets of a set together as one";
// ... and for sheets folded each and gathered.
inline constexpr std::string_view signature_gathered_text =
    "Fold each sheet of a set on its own and gather the folders in order";

inline constexpr std::string_view signature_template_error = "Error in Signature Template.";

}  // namespace orvane
