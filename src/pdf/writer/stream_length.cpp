#include "pdf/writer/stream_length.h"

#include "pdf/reader/object_lookup.h"

namespace orvane::pdf {

bool make_length_direct(reader_state& state, std::int64_t number, carried_object& object) {
    // Only a stream whose /Length may be a reference is read for it: most
    // objects, and streams of a plain length, are copied as their bytes
    // unread.
    if (!is_stream_object(state, number) || stream_length_is_direct(state, number) ||
        !object.value().is_dictionary())
        return false;
    const pdf_object* length = object.value().get("Length");
    if (!length || !length->is_reference()) return false;
    // The dictionary just read gives the length's reference: the text is
    // not parsed a second time for it.
    const std::string_view data = get_stream_data(state, object.text(), object.value());
    object.value().set("Length", pdf_object::integer(static_cast<std::int64_t>(data.size())));
    object.mark_edited();
    return true;
}

}  // namespace orvane::pdf
