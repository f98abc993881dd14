#pragma once
// What of the source's catalog an output keeps, drops or rebuilds: one
// table, by catalog key and kind of output, read by both copy paths (the
// copy-writer's catalog rewrite and the library's catalog of its sources).
// A key the table does not list is kept as the source holds it.
//
// It stands here, below the writer, because the copy-writer's catalog
// rewrite reads it; the carry modules that rebuild an entry sit above.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "pdf/object.h"

namespace orvane::pdf {

// What an output does with the source's pages.
enum class output_kind {
    pages_kept,      // the source's page objects and page tree as they stand
    pages_remapped,  // each page shown on a page of its own under a new tree, in
                     // any order, with pages left out or added
    pages_imposed,   // pages placed on sheets, one or several to a sheet
    as_it_stands,    // the viewer's working copy: every entry kept, a new tree
};

// What becomes of one catalog entry.
enum class catalog_fate {
    kept,          // as the source holds it
    dropped,       // left out: what it leads to cannot stand in the output
    rebuilt,       // made by the module named; the source's, as the copy
                   // carries it, where that module sets nothing
    outline_rule,  // rebuilt by the outline carry, and left out while the user
                   // has chosen to leave bookmarks out (ignore_bookmarks)
};

struct catalog_key_row {
    std::string_view key;
    catalog_fate kept;            // output_kind::pages_kept
    catalog_fate remapped;        // output_kind::pages_remapped
    catalog_fate imposed;         // output_kind::pages_imposed
    std::string_view rebuilt_by;  // the module that makes it, where any does
};

// Every catalog key whose fate is not "kept" for every kind of output.
std::span<const catalog_key_row> catalog_table();

// The fate of `key` (read decoded) in an output of `kind`.
catalog_fate catalog_key_fate(std::string_view key, output_kind kind);

// Whether an output of `kind` holds `key` of the source's catalog, as the
// source has it or rebuilt: every fate but dropped, and the outline while
// the user has not chosen to leave bookmarks out.
bool catalog_key_carried(std::string_view key, output_kind kind, bool ignore_bookmarks);

// Whether a page of an output of `kind` keeps its entry `key` (read
// decoded): a page's /DPart names a node of the catalog's document parts
// and goes where they go; every other entry is the copy's to decide.
bool page_key_carried(std::string_view key, output_kind kind);

// The fate of a name tree of the catalog's /Names (read decoded): the
// destinations and the attachments are rebuilt by their carry, every other
// tree (scripts, templates, ...) kept as the source holds it.
catalog_fate name_tree_fate(std::string_view key);

// The entries the catalog rewrite makes of the source's, in an output
// whose structure tree, print range or outline may be gone; each given the
// entry's value as the source holds it, resolved.

// /MarkInfo where the structure tree is dropped: /Marked says the pages'
// content is tagged for a tree, which checkers then look for; the rest is
// kept. nullopt where nothing else is left, or the value is no dictionary.
std::optional<pdf_object> marks_without_tree(const pdf_object& mark_info);

// /ViewerPreferences for output pages that show the source's pages
// `shown` in order (a page index from 0, or -1 for a page of the tool's
// own): the print range (its pages counted from 1, as PDF counts
// them) names each output page that shows a page it named, a run
// of them one range, and goes where none is left or it reads
// as no ranges. `shown` nullopt: the output shows no page of its own
// (sheets), and the range goes. nullopt where nothing is left, or the
// value is no dictionary.
std::optional<pdf_object> preferences_for_pages(const pdf_object& preferences,
                                                const std::optional<std::vector<std::int64_t>>& shown);

// The edge over which a two-sided output's sheets go back for their
// second side, as its summary names it: the side edge (left or right as
// the sheet stands) or the gripper edge (its foot or head); none where no
// sheet is backed.
enum class turn_edge { none, side, gripper };

// The shapes of the sheets an output writes, counted by their media box.
struct sheet_shapes {
    std::size_t wide = 0, tall = 0, square = 0;
};

// The /Duplex a viewer prints sheets of `shapes` with so that each back
// lands behind its front as the turn over `edge` lays it: a sheet flipped
// over the edge that is its longer (DuplexFlipLongEdge) or its shorter
// (DuplexFlipShortEdge). The side edge is as long as the sheet is high,
// the gripper edge as it is wide. Empty where there is no turn, or no one
// answer: a square sheet, or wide and tall sheets together.
std::string_view sheet_duplex(turn_edge edge, const sheet_shapes& shapes);

// /ViewerPreferences for sheets (`preferences` the source's, or null where
// it holds none): no print range, since no sheet is one of the source's
// pages, and /Duplex as `duplex` names it (sheet_duplex), or none where it
// is empty: the source's names how its pages back each other, not the
// sheets. `duplex` nullopt: the source's /Duplex stands. nullopt where
// nothing is left.
std::optional<pdf_object> preferences_for_sheets(const pdf_object* preferences,
                                                 std::optional<std::string_view> duplex);

// Whether a catalog as written asks a viewer to open its bookmarks panel
// (/PageMode /UseOutlines, its value as `mode` gives it) while it holds no
// /Outlines: the panel would open empty, so the mode goes.
bool opens_missing_outline(const pdf_object& catalog, const pdf_object* mode);

}  // namespace orvane::pdf
