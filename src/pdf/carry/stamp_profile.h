#pragma once
// The reader and copy-writer profile of the stamping tools (add text, add
// shapes, variable data): the one reader with per-page analysis, and the
// one copy-writer turning every page into
// a form object named by the page's number, with the catalog pointed at the tool's
// page tree and the bookmarks and links carried over to the tool's pages.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "pdf/carry/copy_carry.h"
#include "pdf/reader/reader_state.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/sheet_numbers.h"

namespace orvane::pdf {

enum class stamp_tool { add_text, shapes, variable_data };

// Per-page analysis, rotation read through the page tree, quarter-turned
// boxes exchanged.
reader_options stamp_reader_options();

// What a run decides about bookmarks.
struct stamp_bookmarks {
    bool ignore_bookmarks = false;  // the main menu's box
    // The page quantity mode (copies of one page): the outline is left out
    // of the catalog and its items are copied as they stand.
    bool quantity_mode = false;

    bool carry_outline() const { return !ignore_bookmarks && !quantity_mode; }
    // Whether the named destinations and the outline are read at all.
    bool read_outline() const { return !ignore_bookmarks; }
};

// The copy-writer options: form objects, content streams left out, the
// catalog with /StructTreeRoot removed and /Outlines removed unless the
// outline is carried over. The forms draw no annotation: every new page
// keeps its page's. `page_tree`: the tree the tool reserved before the copy,
// which the catalog then names.
copy_writer_options stamp_writer_options(stamp_tool tool, const stamp_bookmarks& bookmarks,
                                         std::optional<reference> page_tree = std::nullopt);

// Readies the carry-over for a file: destinations and outline read when the
// run keeps them, the mapping of source page k (state.pages[k]) to
// new_pages[k], and every annotation and destination placed as its page's
// form object draws the page (turned pages and boxes away from the origin
// move them). With `shown`, new page k shows source page shown[k] instead
// (copies of one page): a destination opens the first copy of its page, and
// those of pages no new page shows are dropped.
void prepare_stamp_carry(copy_carry& carry, const stamp_bookmarks& bookmarks, reader_state& state,
                         const reference_run& new_pages, base::user_port& user,
                         const std::vector<std::int64_t>& shown = {});

// The writer's copy_object for a stamping run: outline items through the
// carry-over, or in quantity mode (whose catalog leaves the outline out)
// with their destinations followed as any object's are; links always
// through it.
std::function<void(std::int64_t, carried_object&)> stamp_copy_object(copy_carry& carry,
                                                                     const stamp_bookmarks& bookmarks);

}  // namespace orvane::pdf
