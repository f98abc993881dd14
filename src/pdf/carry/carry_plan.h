#pragma once
// The carry plan of one run: what of the source's catalog a copy carries
// and re-bases, read once from the source before the copy, and the wiring
// of the carry into the copy-writer's hooks. A tool asks the plan whether
// an object goes through the carry and what the output's /PageLabels is;
// none reads the catalog's keys for that itself. The library's document
// pages and combine make one plan for each source and ask it the same:
// the source's labels, its names (the one reading a run takes), its
// opening action and its attachments.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "base/ports.h"
#include "pdf/carried_object.h"
#include "pdf/carry/copy_carry.h"
#include "pdf/carry/page_labels.h"
#include "pdf/object.h"
#include "pdf/reader/name_tree.h"
#include "pdf/reader/reader_state.h"
#include "pdf/writer/copy_writer.h"

namespace orvane::pdf {

class carry_plan {
public:
    // Read from the source's catalog: its number, its opening action's
    // object and which of its entries lead to destinations or carry labels.
    explicit carry_plan(reader_state& state);

    // The catalog's object number; 0 when the trailer names none.
    std::int64_t catalog() const { return catalog_; }
    // The go-to action of its own the catalog opens with; 0 for none.
    std::int64_t open_action() const { return open_action_; }
    // Whether the source's catalog carries /PageLabels.
    bool has_labels() const { return labels_; }
    // Whether the catalog goes through the carry: it holds destinations in
    // place or leads to some (an opening action, /Dests, a name tree's
    // /Dests or a /Names that is no dictionary of its own), or carries
    // labels that follow the pages.
    bool catalog_carried() const { return catalog_carried_; }

    // The source's label ranges, where the catalog carries labels;
    // nullopt where it carries none (or none a reader reads).
    std::optional<source_labels> labels() const;
    // The source's named destinations: the one reading of them a run
    // takes (source_named_destinations), `user` hearing what it told.
    std::shared_ptr<const source_names> names(base::user_port& user) const;
    // The catalog's opening action (a destination, or an action) as it
    // lists it; nullptr where it opens with none.
    const pdf_object* opening_action() const;
    // The catalog's attachments (its /Names /EmbeddedFiles tree) as it
    // lists them; nullptr where it attaches none.
    const pdf_object* attachments() const;
    // Their entries in the order listed, by the one reader of a name tree;
    // none where the tree cannot be read, as `user` hears.
    std::vector<name_tree_entry> attachment_entries(base::user_port& user) const;

    // For a carry that sees only what may hold a destination (the sheet
    // tools): the objects that list named destinations, read once from
    // the carry before the copy.
    void take_name_holders(copy_carry& carry);
    // Whether object n goes through such a carry: the catalog when it is
    // carried, a holder of names, the opening action, or any object the
    // reader found a view's name in whose value holds a destination.
    bool carries(std::int64_t n, const carried_object& object) const;
    // Whether object n goes through such a carry for the labels alone:
    // the catalog carried for its labels, that holds no destination, leads
    // to none and lists no form or outline in place, so that its one
    // change is its new labels (relabel) and no page mapping is asked for.
    bool carried_for_labels_alone(std::int64_t n, const carried_object& object) const;
    // The same for an object read a piece at a time (never the catalog).
    bool carries_long(std::int64_t n) const;

    // The output's /PageLabels for new pages that show the source pages
    // `shown` in order (a page index, or -1 for an inserted page): the
    // source's labels re-based on them; nullopt when the source has none.
    std::optional<pdf_object> page_labels(const std::vector<std::int64_t>& shown) const;
    // The same for `count` new pages, output page k showing `shown(k)`.
    std::optional<pdf_object> page_labels(std::size_t count, const shown_page& shown) const;
    // The same set among the rewritten catalog's entries, for a tool whose
    // pages are known before the copy; `shown` empty keeps the source's
    // tree as it stands (every new page keeps its page's place).
    void set_page_labels(catalog_options& catalog, const std::vector<std::int64_t>& shown) const;
    // The source's viewer preferences for new pages that show the source
    // pages `shown` in order (a page index, or -1 for an inserted page):
    // the print range re-mapped on them (preferences_for_pages); nullopt
    // where the catalog holds none, or nothing of them is left.
    std::optional<pdf_object> viewer_preferences(const std::vector<std::int64_t>& shown) const;
    // Those set among the rewritten catalog's entries, the catalog left
    // without them where nothing is left; `shown` empty keeps them as they
    // stand (every new page keeps its page's place).
    void set_viewer_preferences(catalog_options& catalog, const std::vector<std::int64_t>& shown) const;
    // The same set on the catalog as the copy hands it, for a tool whose
    // pages are placed in the copy's phase; `shown` empty keeps the
    // source's tree as it stands (every new page reads as the list kept).
    // False when nothing changed.
    bool relabel(carried_object& catalog, const std::vector<std::int64_t>& shown) const;
    // The same for `count` new pages (none: the tree kept as it stands),
    // output page k showing `shown(k)`.
    bool relabel(carried_object& catalog, std::size_t count, const shown_page& shown) const;

    // The copy-writer's hooks for a carry that sees every object: each
    // object through `copy_object` (the carry's own unless given), a long
    // one through the carry's copy_long_object, and the carry's copies of
    // appearances and annotations added. The carry must outlive write_copy.
    // It points each article bead at its page's new page, so the catalog
    // keeps the threads.
    void hook(copy_carry& carry, copy_writer_options& options,
              std::function<void(std::int64_t, carried_object&)> copy_object = {}) const;
    // The hooks of a copy that keeps each page its own object: every
    // destination pointed by `mapping` alone, which must outlive write_copy.
    void hook(const page_mapping& mapping, copy_writer_options& options) const;

private:
    reader_state& state_;
    std::int64_t catalog_ = 0;
    std::int64_t open_action_ = 0;
    bool labels_ = false;
    bool catalog_carried_ = false;
    bool catalog_leads_ = false;  // carried for what it leads to, labels apart
    std::unordered_set<std::int64_t> holders_;
};

// The output's /PageLabels for pages taken from several sources (combine,
// document pages), each source's labels as its plan gives them: a page of
// a source without labels shows its page number there; nullopt when no
// source has labels. Output page k shows `shown(k)`.
// Written as a number tree whose nodes below the root `make_node` makes.
std::optional<pdf_object> carried_page_labels(const std::vector<const carry_plan*>& plans, std::size_t count,
                                              const std::function<labelled_page(std::size_t k)>& shown,
                                              const tree_node_maker& make_node);

}  // namespace orvane::pdf
