#pragma once
// The reader's per-file cache of parsed objects, and the small views that
// read pages, annotations, form fields and fonts through it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/ports.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// The value of object `number` (after its header; a stream's dictionary),
// parsed on the first call and kept for the file; null for an object the
// index cannot give. Valid until the index is cleared.
const pdf_object& cached_object(reader_state& state, std::int64_t number);

// Lets go of page `number`'s parsed value, for a walk over the pages that
// is done with it, once the cache has held more than the reader's
// parsed_values_kept values: a long file's every page kept parsed would
// hold far more than the file itself, where a page is read again only when
// a later step comes to it. A tree node, whose value the pages' inherited
// attributes point into, the catalog and the tree's root stay kept.
void let_go_of_page(reader_state& state, std::int64_t number);

// Lets go of object `number`'s value for an edit of the reader's own, so a
// later lookup parses the text the edit hands out. The value itself stays
// where it is until the cache is cleared: a caller up the stack that holds
// it (the analysis holds the catalog while the page tree is walked, and a
// walk may edit the catalog when the tree lists it) reads the value as it
// was before the edit, never freed memory.
void drop_cached_value(reader_state& state, std::int64_t number);

// The cached value of object `number`, for a caller that reports an object
// the file lacks: nullptr, with the message get_object gives, for one the
// index cannot give.
const pdf_object* reported_object(reader_state& state, std::int64_t number, base::user_port& user);

// Object `number`'s cached value, copied for the edit, between the bytes
// that stand around it in its text `text` (the header, "endobj", a stream's
// data); the text is parsed anew only where the cache's value is no view
// into it.
object_text_parts cached_parts(reader_state& state, std::int64_t number, std::string_view text);

// The value of object `number`, parsed anew and not kept: for the objects a
// walk reads once (a page's widgets and their appearance streams), which
// the cache would only hold for the rest of the file. `read_depth` as for
// parse_object_text: 1 reads the containers among its own values with it.
pdf_object parsed_object(reader_state& state, std::int64_t number, int read_depth = 0);
// The same without the copy of a kept value: the kept one, or the object
// parsed into `own`.
const pdf_object& object_once(reader_state& state, std::int64_t number, pdf_object& own, int read_depth = 0);
// The same for a caller that holds the object's text already, as the
// reader handed it out (through get_object for its message): it is not
// looked up again.
const pdf_object& object_once(reader_state& state, std::int64_t number, std::string_view text,
                              pdf_object& own, int read_depth = 0);

// The catalog (the object `root_object` holds) and the page-tree root (the
// one `pages_object` holds), from the cache: every tool that looks into
// them reads the one value the analysis read. Null when the file has none.
const pdf_object& catalog_object(reader_state& state);
const pdf_object& page_tree_object(reader_state& state);

// The resources of object `number` (a page, those it inherits included, or
// a form), a reference opened; null when it has none. A missing resource
// object is reported each time, as every reading of a page's resources
// reports it.
const pdf_object& page_resources(reader_state& state, std::int64_t number, base::user_port& user);
// The same through a view of the page a caller holds already, so that the
// page is not walked up a second time.
class page_view;
const pdf_object& page_resources(reader_state& state, const page_view& view, base::user_port& user);

// `value`, or the cached object it refers to.
const pdf_object& resolved(reader_state& state, const pdf_object& value);
// The entry `key` of a dictionary, resolved; nullptr when absent.
const pdf_object* resolved_entry(reader_state& state, const pdf_object& dictionary, std::string_view key);

// A reference value's number and generation; nullopt for anything else
// (and for no value).
std::optional<reference> reference_of(const pdf_object& value);
std::optional<reference> reference_of(const pdf_object* value);

// A number (a number by reference included); nullopt for anything else.
std::optional<double> number_of(reader_state& state, const pdf_object* value);

}  // namespace orvane::pdf
