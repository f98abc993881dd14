#include "pdf/library/library_carry.h"

#include "pdf/carry/annotation_carry.h"
#include "pdf/carry/destination_carry.h"
#include "pdf/carry/field_carry.h"
#include "pdf/carry/outline_carry.h"
#include "pdf/carry/page_labels.h"
#include "pdf/library/library_catalog_carry.h"

namespace orvane::pdf {

carried_catalog carry_document_structure(carry_context& context) {
    carried_catalog catalog;
    read_source_forms(context);
    sources_destination_carry destinations(context);
    // The threads' beads are made before the pages are written, which
    // list them.
    catalog.threads = carry_threads(context);
    // The widgets of a page placed again become its own before the form
    // gathers its fields.
    carry_page_annotations(context, destinations);
    catalog.acro_form = carry_form(context);
    catalog.page_labels = carry_page_labels(context);
    catalog.extensions = carry_extensions(context);
    catalog.optional_content = carry_optional_content(context);
    // The output keeps its first input's catalog, outline and all, pointed
    // at the pages it shows: the main menu's Ignore Bookmarks box (ticked
    // unless pref.txt clears it, and never shown) is for the writers that
    // stamp or move pages one by one, not for combining files or taking
    // pages out of one.
    catalog.outlines = carry_outline(context, destinations, catalog.notes);
    destinations.destinations(catalog);
    carry_kept_entries(context, catalog);
    destinations.open_action(catalog);
    carry_attachments(context, catalog);
    carry_information(context, catalog);
    return catalog;
}

}  // namespace orvane::pdf
