/*
 * Takes a reader's state back to different depths: dropping just the parsed values, dropping the
 * index with the caches built on it, or doing the latter and then emptying the page list and the
 * copy-writer's tables. The options and the file's bytes stay as they are.
 */
#include "pdf/reader/reader_state.h"

#include "pdf/object.h"

namespace orvane::pdf {

void clear_index(reader_state& state) {
    state.entries.clear();
    state.index.clear();
    state.object_start.clear();
    // A length of UINT32_MAX sends object_end_at to object_long_ends by row, so the two go
    // together: a 5 GB object in row 3 would otherwise leave its end under row 3 of the next
    // index.
    state.object_length.clear();
    state.object_long_ends.clear();
    state.object_facts.clear();
    state.cobjects.clear();
    state.cob_nos.clear();
    state.cob_obj.clear();
    state.cob_index.clear();
    state.cob_slot.clear();
    state.inflated_bytes = 0;
    state.inflation_refused = false;
    state.spoilt_streams.clear();
    state.spoilt_objects.clear();
    state.current_object = {};
    state.parsed_objects.clear();
    state.replaced_values.clear();
    state.letting_go_of_pages = false;
    state.node_attributes.clear();
    state.source_fonts.clear();
    state.endobj_offsets.clear();
    // Falls with the list, since an empty list still marked as built would read as a file without
    // any "endobj".
    state.endobj_indexed = false;
    state.endobj_long_searches = 0;
    state.header_offsets.clear();
    state.headers_indexed = false;
    state.form.reset();
    state.source_names_read.reset();
    state.named_destination_readings = 0;
    state.repaired_objects.clear();
    state.repaired_at.clear();
    state.direct_kids.clear();
    state.read_names = 0;
    state.lists_read_names.clear();
    state.listed_pages.clear();
    state.xref_rebuilt = false;
    state.trailer_lost = false;
    state.lacking_object = 0;
    state.lacking_page = 0;
    state.lacking_kind.clear();
    state.lacking_last_page = 0;
    state.lacking_stream = 0;
    state.lacking_stream_kind.clear();
    state.lacking_in_stream = 0;
    state.lacking_pages.clear();
    state.lacking_missing = false;
    state.lacking_damaged = false;
    // Offset 0 is a possible position, so -1 marks "not looked for yet".
    state.last_endobj = -1;
    state.source_cut = false;
    state.missing_told.clear();
}

void forget_parsed_objects(reader_state& state) {
    // Swapped out, so the tables' room goes too.
    std::unordered_map<std::int64_t, std::array<const pdf_object*, 7>>().swap(state.node_attributes);
    // The node attributes point into these values, hence they go first; the index and unpacked
    // texts remain to parse from again.
    std::unordered_map<std::int64_t, pdf_object>().swap(state.parsed_objects);
    state.source_names_read.reset();
    state.replaced_values.clear();
    state.letting_go_of_pages = false;
}

void blank(reader_state& state) {
    state.cpos = 0;
    // The caches and unpacked objects belong to the index: a later lookup
    // must never reach the previous file's objects through them.
    clear_index(state);
    state.obj_end.clear();
    state.obj_loc.clear();
    state.obj_no.clear();
    state.obj_start.clear();
    state.pages.clear();
    // Without this option page_count keeps its old value while pages is already empty, so it
    // bounds no page lookup until the next read.
    if (state.options.blank_resets_document) {
        state.trailer_object.clear();
        state.root_object.clear();
        state.pages_object.clear();
        state.page_count = 0;
        state.page_dim.clear();
        state.diff_size = false;
        state.page_objects.clear();
        state.got_objects.clear();
        state.cxstream.clear();
        state.last_obj = 0;
        state.field_fonts = 0;
    }
}

}  // namespace orvane::pdf
