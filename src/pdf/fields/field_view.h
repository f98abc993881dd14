#pragma once
// A widget annotation of a form and the fields above it, read as the
// parsed values of the reader's cache: a field's /FT, /V, /DA, /Ff and /Q
// stand on the widget or on any field up its /Parent chain (a widget is
// often a kid of the field that holds the value), and the fields above a
// widget are shared by its siblings, so each is parsed once per file
// however many widgets name it.

#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/object.h"
#include "pdf/reader/field_tree.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// A form that does not list its fields so (lists_fields) given a list that
// does: its top fields as for_each_top_field gives them, so the fields can
// still be filled and no reader meets a field twice. Whether it changed.
bool mend_form_fields(reader_state& state, pdf_object& acro_form);
// The catalog's /AcroForm mended so where it stands in place; the number of
// the form's own object when the catalog names one (its value is mended as
// it is copied), else 0.
std::int64_t mend_catalog_form(reader_state& state, pdf_object& catalog, bool& changed);

class field_view {
public:
    // `widget` (the annotation's dictionary) must outlive the view, and
    // what it answers lives as long as the view.
    field_view(reader_state& state, const pdf_object& widget);
    field_view(const field_view&) = delete;
    field_view& operator=(const field_view&) = delete;

    // An entry of the annotation's own dictionary, resolved: what belongs
    // to the widget and not to its field (/AS, /MK, /BS, /Border, /Rect).
    const pdf_object* own(std::string_view key) const;
    // A field's entry from the widget, or else the nearest field up its
    // /Parent chain that has one, resolved; nullptr when none has it.
    const pdf_object* inherited(std::string_view key) const;

    // /FT: the name "Tx", "Btn", "Ch" or "Sig"; nullptr when no node has one.
    const pdf_object* type() const { return inherited("FT"); }
    const pdf_object* value() const { return inherited("V"); }
    // /Ff; 0 when absent, and for a value that is no integer.
    std::int64_t flags() const { return integer("Ff", 0); }
    // /Q; `otherwise` (the form's) when absent, 0 for a value that is no
    // integer.
    std::int64_t quadding(std::int64_t otherwise) const { return integer("Q", otherwise); }
    // /DA, as its string token's source; nullopt when no node has one (the
    // form's own /DA then applies).
    std::optional<std::string_view> appearance_string() const;
    // The widget's appearance characteristics /MK; nullptr when it has no
    // dictionary of them.
    const pdf_object* characteristics() const;

private:
    std::int64_t integer(std::string_view key, std::int64_t otherwise) const;

    // Field `number` up the chain: the cache's, or read for this view.
    const pdf_object& field_node(std::int64_t number);

    reader_state* state_;
    std::vector<const pdf_object*> nodes_;  // the widget first
    // The fields read for this view alone, each where it was read: a list
    // takes nothing from the heap for a widget that is its own field.
    std::list<pdf_object> owned_;
};

}  // namespace orvane::pdf
