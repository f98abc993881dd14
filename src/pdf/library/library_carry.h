#pragma once
// Inside the PDF library layer only: what an output keeps of its inputs
// besides their pages, each structure carried by its own module in
// pdf/carry (the annotations, the form, the labels, the outline, the names
// and destinations) and the rest of the catalog by the library's catalog
// carry (library_catalog_carry.h), all through one context
// (sources_carry.h).

#include "pdf/carry/sources_carry.h"

namespace orvane::pdf {

// Gives every output page its /Annots: widgets of a page placed again
// become widgets of their own, links and buttons lead to the output's
// pages (a link whose page is gone goes), and then the form, the labels,
// the outline, the named destinations (a later source's name that an
// earlier one gives too kept under a name of its own), the attachments,
// and the other catalog entries, open action, /Info and /ID of the source
// whose catalog is kept (context.first). A part that cannot be read is left out; the pages stay as they are.
carried_catalog carry_document_structure(carry_context& context);

}  // namespace orvane::pdf
