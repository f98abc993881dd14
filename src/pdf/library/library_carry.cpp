#include "pdf/library/library_carry.h"

#include "pdf/carry/annotation_carry.h"
#include "pdf/carry/destination_carry.h"
#include "pdf/carry/field_carry.h"
#include "pdf/carry/outline_carry.h"
#include "pdf/carry/page_labels.h"
#include "pdf/library/library_catalog_carry.h"
#include "pdf/page/catalog_table.h"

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
    // The output shows the sources' pages re-mapped: its outline is what
    // the catalog table says of such an output.
    if (catalog_key_carried("Outlines", output_kind::pages_remapped, context.ignore_bookmarks))
        catalog.outlines = carry_outline(context, destinations, catalog.notes);
    destinations.destinations(catalog);
    carry_kept_entries(context, catalog);
    destinations.open_action(catalog);
    carry_attachments(context, catalog);
    carry_information(context, catalog);
    return catalog;
}

}  // namespace orvane::pdf
