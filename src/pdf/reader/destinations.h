#pragma once
// Where a link or a bookmark leads, as readers follow it: where a holder
// keeps its destination value, the array that value leads to and the page
// that array names. Every copy path asks this one rule (the carry-over, the
// library, the copy server's rewrite of a source's own outline).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>

#include "base/ports.h"
#include "pdf/object.h"
#include "pdf/reader/name_tree.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// Where a holder object (an outline item, a go-to action, a destination
// object) keeps its destination value: the object's own value when it is an
// array; else its /Dest, else its /D, else the /D of an inline /A action.
// nullptr when there is none.
const pdf_object* destination_value(const pdf_object& holder);
// The same, handed out to be edited where it stands.
pdf_object* destination_of(pdf_object& holder);

// The destination array a destination value leads to, as readers follow
// one: a reference to the object that holds it, a dictionary's /D, a name
// or a string looked up in `names` (named_destination_list::find) once. A
// name whose value is a name again leads nowhere, as qpdf and poppler read
// it; with `named` the value is what a name stands for already (a name
// tree's value, an entry of /Dests). nullptr when the value leads to no
// array. With `holder`, the object the array stands in for an edit of it:
// the one the last reference led to, 0 where none led anywhere after the
// name was looked up (the array stands in `value`, or in place in the
// name's entry).
const pdf_object* explicit_destination(reader_state& state, const named_destination_list& names,
                                       const pdf_object* value, base::user_port& user, bool named = false,
                                       std::int64_t* holder = nullptr);

// The destination a link or a bookmark holds, by the one holder rule
// (destination_value): its /Dest, else the /D of its go-to action, in place
// or an object of its own. `holds` without a value: a go-to with no /D.
// Neither for a holder of no destination (a web address, another file, a
// named action).
struct held_destination {
    bool holds = false;
    const pdf_object* value = nullptr;
};
held_destination destination_held(reader_state& state, const pdf_object& holder);

// Whether a destination value names no page of its source, as readers
// follow it (explicit_destination, target_of): a null, a go-to with no /D,
// a name no place lists or whose value is a name, an array whose first
// item is no page of `pages`. Such a link or bookmark opens nothing there
// and stays in a copy without a destination.
bool names_no_page(reader_state& state, const named_destination_list& names, const pdf_object* value,
                   const std::unordered_set<std::int64_t>& pages, base::user_port& user);

// The same rule asked of many holders of one source: its pages gathered
// for the first that asks, its names read (reporting nothing: the copy
// reports the source's damage where it reads them) for the first value
// that may name one.
class no_page_reading {
public:
    bool names_no_page(reader_state& state, const pdf_object* value);
    // Whether object `n` is a page of the source.
    bool source_page(reader_state& state, std::int64_t n);

private:
    std::shared_ptr<const source_names> names_;
    std::unordered_set<std::int64_t> pages_;
};

// The page a destination array names: a page reference, or the page number
// from 0 that some writers put where the reference belongs (poppler and
// MuPDF read it); neither for a number past the last of `page_count`
// pages, or for anything else.
struct destination_target {
    std::optional<reference> page;
    std::optional<std::size_t> index;
};
destination_target target_of(const pdf_object& array, std::size_t page_count);

}  // namespace orvane::pdf
