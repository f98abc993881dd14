#pragma once
// The classic closing of an output: the cross-reference table of the
// objects it wrote, the trailer, "startxref" and "%%EOF".

#include <optional>
#include <string>
#include <vector>

#include "base/atomic_output.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/writer/written_objects.h"

namespace orvane::pdf {

// How the cross-reference table lists the objects: one subsection from 0
// with a free entry for every number not written (its head line ends with
// LF), or one subsection per run of consecutive numbers (head lines end with
// CR) and no entries for the numbers between runs.
enum class xref_layout { complete, grouped };

// Writes the cross-reference table of the objects written, the trailer,
// "startxref" and "%%EOF". A message when two objects share a number or the
// numbers run past limits::max_output_object_number. The entries of `kept`
// (kept_trailer_entries) follow /Root in the trailer.
std::optional<std::string> write_closing(base::atomic_output& file, const written_objects& objects,
                                         reference root, xref_layout layout = xref_layout::complete,
                                         const pdf_object& kept = pdf_object());
// The same for entries listed in any order (a copy that lists them itself).
std::optional<std::string> write_closing(base::atomic_output& file, const std::vector<written_entry>& entries,
                                         reference root, xref_layout layout = xref_layout::complete,
                                         const pdf_object& kept = pdf_object());
}  // namespace orvane::pdf
