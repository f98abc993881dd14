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
#include "state/app_state.h"

namespace orvane {

// The catalog points at the new page tree and drops the outline and
// structure; `caption` names the progress; the user's bookmark and stream
// filter choices apply.
pdf::copy_writer_options imposition_writer_options(const app_state& state, std::string caption);

// The named destinations (the /Names /Dests tree and the older /Dests) of a
// file whose pages become form objects would lead to those forms, which are
// no pages: each is pointed at the first new page that shows its page, or
// left out where none does. `shown[k]` is the source
// page index that new page `new_pages[k]` shows, in output order;
// -1 for a page that shows none. Every destination written in place follows
// its page the same way, as does one in an object of its own.
// The state and the port must outlive the write.
//
// Where new page k draws its page's form: the matrix after the form's own
// turn and shift, and the part of the new page that shows it (all of it
// when nullopt). With `drawn` (parallel to `shown`) a destination keeps its
// spot on the page: it opens the first new page that shows its point,
// placed as the page is there.
struct drawn_page {
    pdf::placement matrix;
    std::optional<geometry::rect> visible;
};
void carry_named_destinations(pdf::copy_writer_options& options, pdf::reader_state& state,
                              base::user_port& user, const std::vector<std::int64_t>& shown,
                              const std::vector<pdf::reference>& new_pages,
                              const std::vector<drawn_page>& drawn = {});

// The same for a tool whose phase lays out its sheets while it writes
// them (multiple copies, tile, gang, registration marks): the objects that
// hold destinations wait until the sheets are written, and each sheet's
// content tells which pages it draws, where and within which clip. A
// destination opens the first sheet that shows its spot, placed as its page
// is there, or goes when no sheet shows its page.
void carry_sheet_destinations(pdf::copy_writer_options& options, pdf::reader_state& state,
                              base::user_port& user);

}  // namespace orvane
