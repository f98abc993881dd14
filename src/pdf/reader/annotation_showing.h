#pragma once
// A page's annotations as each showing of the page owns them: a page shown
// twice (listed twice in its tree, or picked twice) takes fresh objects for
// every later showing, and the pointers among them (a note's /Popup, the
// popup's /Parent, a reply's /IRT) lead within the showing that lists them,
// so deleting a note on one page leaves the other's alone. Both copy paths
// (the page tools' carry-over and the library's document pages and
// combine) number the copies; this is where their pointers are set.

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "pdf/object.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// The pointers an annotation holds to another annotation of its page:
// /Popup, /IRT, and a popup's /Parent (a widget's /Parent is its field).
// Calls `take(key, number)` for each that is a reference.
template <typename Take>
void for_each_annotation_pointer(const pdf_object& annotation, Take&& take) {
    for (const char* key : {"Popup", "IRT", "Parent"}) {
        const pdf_object* value = annotation.get(key);
        if (!value || !value->is_reference()) continue;
        if (key[0] == 'P' && key[1] == 'a' && !annotation.has_name_in_any_case("Subtype", "Popup")) continue;
        take(key, value->ref_number());
    }
}

// One item of a page's /Annots as a copy writes it among the page's other
// entries on one line: a reference as it stands (read again from its text
// where it was written over lines round a comment), an annotation written
// in place without its comments. nullopt for an item that is no annotation
// (a number, a name, an array, the words of a damaged array run on over the
// next objects' bytes): readers skip it, and written out it could end the
// page's object early ("endobj"), so the copy leaves it out.
std::optional<pdf_object> carried_annotation_item(const pdf_object& item);

// A page's /Annots as every reader of the page takes it: the array `page`
// (the page's value) holds, or the one its reference names (an array kept
// as an object of its own lists the page's annotations all the same), as a
// value of the caller's own: its items are read into it, so the page's
// cached value stays unread below its top, not a value per annotation of
// every page for the rest of the run. Its items stand as written:
// references, annotations written in place, and whatever else a damaged
// array holds (carried_annotation_item tells an annotation). nullopt where
// the page has no /Annots, or one that names no array.
std::optional<pdf_object> page_annotation_array(reader_state& state, const pdf_object& page);

// By showing (the output page's number), the output object that stands
// for each source annotation the showing lists.
class annotation_showings {
public:
    void add(std::int64_t showing, std::int64_t source, std::int64_t output) {
        own_[showing][source] = output;
    }
    // The output object of `source` on `showing`; 0 for none.
    std::int64_t own(std::int64_t showing, std::int64_t source) const;
    // `annotation` (an output object of `showing`) with each pointer to an
    // annotation the showing owns a copy of led to that copy; whether it
    // changed.
    bool point_within(std::int64_t showing, pdf_object& annotation) const;

private:
    std::unordered_map<std::int64_t, std::unordered_map<std::int64_t, std::int64_t>> own_;
};

}  // namespace orvane::pdf
