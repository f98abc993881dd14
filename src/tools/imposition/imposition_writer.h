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
#include "pdf/page/annotation_placement.h"
#include "pdf/page/page_writer.h"
#include "pdf/writer/copy_writer.h"
#include "state/app_state.h"

namespace orvane {

// The catalog points at the new page tree and drops the outline and
// structure; `caption` names the progress; the user's bookmark and stream
// filter choices apply.
pdf::copy_writer_options imposition_writer_options(const app_state& state, std::string caption);

// The named destinations (the /Names /Dests tree and the older /Dests), the
// outline and the links of a file whose pages become form objects would
// lead to those forms, which are no pages. The objects that hold
// destinations wait until the tool's phase has written its pages, and the
// record of where each page drew its sources (the pages' `shows`,
// new_page) tells which page shows which source page, where and within
// which clip. A destination opens the first page that shows its spot,
// placed as its page is there, or goes when no page shows its page. The
// labels follow too: a page drawn from one source page carries that page's
// label; a sheet of several keeps the label the source's list gives its
// place. The state and the port must outlive the write.
// With `threads` on_their_pages (a tool that draws each source page on a
// sheet of its own, once), the article threads follow too: each bead stands
// on the sheet that shows its page, placed as the page is there, and the
// sheet lists it under /B.
enum class sheet_threads { dropped, on_their_pages };
void carry_sheet_destinations(pdf::copy_writer_options& options, pdf::reader_state& state,
                              base::user_port& user, sheet_threads threads = sheet_threads::dropped);

// The pages of the reader's list that the copy made forms of
// (tool_phase_context::page_written), in order, by their index in the
// list: where none was left out, as nearly always, that index is their
// own and no list is kept.
class shown_pages {
public:
    shown_pages(std::size_t pages, const std::vector<bool>& written);
    std::size_t size() const { return every_page_ ? pages_ : list_.size(); }
    std::size_t operator[](std::size_t j) const { return every_page_ ? j : list_[j]; }

private:
    std::size_t pages_ = 0;
    bool every_page_ = true;
    std::vector<std::size_t> list_;
};

}  // namespace orvane
