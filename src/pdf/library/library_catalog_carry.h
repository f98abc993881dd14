#pragma once
// Inside the PDF library layer only: the catalog entries an output of
// several sources keeps that no structure's module rebuilds (its
// extensions, layers, output intents, attachments, the entries kept as
// they stand, /Info and /ID), and the output's catalog made of every entry
// carried.

#include <cstdint>
#include <optional>

#include "pdf/carry/sources_carry.h"
#include "pdf/object.h"

namespace orvane::pdf {

// The output's catalog: the entries carried, under the page tree `tree`.
pdf_object output_catalog(const carried_catalog& carried, library_output& out, std::int64_t tree);

// The kept catalog's entries the output keeps as they stand, and the notes
// of the other sources' output conditions (carried.kept, kept_names and
// notes).
void carry_kept_entries(carry_context& context, carried_catalog& carried);

// The output's /Extensions: every developer extension the sources' catalogs
// declare (the first source's, where two name the same developer); nullopt
// when none does.
std::optional<pdf_object> carry_extensions(carry_context& context);

// The output's /OCProperties: every source's optional content groups, each
// in the state its own file's default configuration gives it (a layer off
// in its file stays off beside a layer of another file that is on), and
// the sources' layer lists one after another. A single source's is kept as
// it stands; nullopt when no source has layers.
std::optional<pdf_object> carry_optional_content(carry_context& context);

// The output's /Threads: each source's article threads (the kept
// catalog's first), each of the beads on pages the output shows, on the
// first copy of its page, in the order the thread runs; a thread none of
// whose pages is shown is left out; each page's new beads noted for it
// (context.page_beads), before the pages are written. nullopt when no
// thread is left.
std::optional<pdf_object> carry_threads(carry_context& context);

// The attachments: the kept catalog's as it holds them where no other
// source attaches a file; else every source's in one tree, another
// source's under a name of its own where the kept catalog or a source
// before gives its name, and the other sources' associated files (/AF)
// listed after the kept catalog's (carried.embedded_files, kept /AF).
void carry_attachments(carry_context& context, carried_catalog& carried);

// The document information and /ID of the source whose catalog is kept
// (carried.info, id_first).
void carry_information(carry_context& context, carried_catalog& carried);

}  // namespace orvane::pdf
