#pragma once
// What of the source's catalog an output keeps, drops or rebuilds: one
// table, by catalog key and kind of output, read by both copy paths (the
// copy-writer's catalog rewrite and the library's catalog of its sources).
// A key the table does not list is kept as the source holds it.
//
// It stands here, below the writer, because the copy-writer's catalog
// rewrite reads it; the carry modules that rebuild an entry sit above.

#include <span>
#include <string_view>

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

// The fate of a name tree of the catalog's /Names (read decoded): the
// destinations and the attachments are rebuilt by their carry, every other
// tree (scripts, templates, ...) kept as the source holds it.
catalog_fate name_tree_fate(std::string_view key);

}  // namespace orvane::pdf
