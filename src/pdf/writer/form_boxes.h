#pragma once
// The boxes a page redrawn at its own size keeps (new_page::kept_boxes):
// every source page's trim, bleed and art boxes taken into the space of its
// form object, as the one converter builds the form, so that the page
// writer places them as each drawing places the form.

#include "base/ports.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/reader_state.h"
#include "pdf/writer/form_object.h"

namespace orvane::pdf {

// The boxes of every page in the reader's list that has a trim, bleed or
// art box, each placed by form_placement (the page's turn, its box's
// corner at the origin, its units in points), with its rotation read as
// `options` reads it; and every page with a transparency group of its own,
// with how it blends (a new page keeps it as its `groups` says).
form_box_table page_form_boxes(reader_state& state, const form_options& options, base::user_port& user);

}  // namespace orvane::pdf
