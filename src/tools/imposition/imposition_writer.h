#pragma once
// The writer set-up every tool shares whose source pages become form objects
// drawn on new sheets or pages, under a new page tree (the impositions,
// split, duplicate).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ports.h"
#include "geometry/rect.h"
#include "pdf/annotation_placement.h"
#include "pdf/copy_writer.h"
#include "pdf/page_writer.h"
#include "state/app_state.h"

namespace orvane {

// The catalog points at the new page tree and drops the outline and
// structure; `caption` names the progress; the user's bookmark and stream
// filter choices apply.
pdf::copy_writer_options imposition_writer_options(const app_state& state, std::string caption);

// The named destinations (the /Names /Dests tree and the older /Dests) of a
// file whose pages become form objects would lead to those forms, which are
// no pages. For a tool that knows its layout before the copy (split,
// duplicate): `shown[k]` is the source page index that new page
// `new_pages[k]` ("N 0 R") shows, in output order (-1 for none), and
// `drawn[k]` where it draws it (its `page` is not read). Every destination,
// in an object of its own or written in place, opens the first new page
// that shows its point, placed as its page is there, or is left out where
// none does. The state and the port must outlive the write.
void carry_named_destinations(pdf::copy_writer_options& options, pdf::reader_state& state,
                              base::user_port& user, const std::vector<std::int64_t>& shown,
                              const std::vector<std::string>& new_pages,
                              const std::vector<pdf::drawn_source>& drawn);

// The same for a tool whose phase lays out its sheets while it writes them
// (every imposition, the marks tools): the objects that hold destinations
// wait until the sheets are written, and the record of where each sheet
// drew its pages (the sheets' `shows`, new_page) tells which sheet shows
// which page, where and within which clip. A destination opens the first
// sheet that shows its spot, placed as its page is there, or goes when no
// sheet shows its page. The labels follow too: a page drawn from one
// source page carries that page's label.
void carry_sheet_destinations(pdf::copy_writer_options& options, pdf::reader_state& state,
                              base::user_port& user);

}  // namespace orvane
