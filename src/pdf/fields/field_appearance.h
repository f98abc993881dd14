#pragma once
// The appearance writer: what a viewer draws for a filled form field whose
// widget carries no appearance for it, or whose form asks for fresh ones
// (/NeedAppearances true). Many form fillers store a value and leave the
// drawing to the viewer; a tool that places the page as a form draws it in
// the viewer's place, so the value prints.
//
// Text fields show their value in the font, size and colour of their /DA,
// aligned by /Q, wrapped in a multi-line field and spread over the cells of
// a comb; a password field shows nothing. A combo box shows its value, a
// list box its visible options with the chosen ones marked. A check box or
// radio button that is on but has no appearance for its state gets a check
// mark or a dot. Under the value go the widget's background and border
// (/MK /BG and /BC, /BS or /Border), as viewers draw them; an empty field
// in a frame prints its frame. The drawing is made in the widget's own
// frame, its box turned by /MK /R (width and height swapped for a quarter
// turn), which the caller maps onto the widget's /Rect.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pdf/object.h"
#include "pdf/page/fonts.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// The faces the writer sets a value in when the form's own font cannot be
// used (not embedded, not WinAnsi, or lacking a character of the value),
// by the family and weight of the font the field names; a fixed-width font
// is set in the fixed-width face, whatever its weight, so that columns of
// characters keep their places. The reader sets aside three numbers for
// each (dictionary, descriptor, font file) in a file that has a form
// (field_font_numbers, page_rewrite.h): field_font_number gives the
// dictionary's.
inline constexpr std::array<font_face, 5> field_faces = {font_face::open_sans, font_face::open_sans_bold,
                                                         font_face::times_roman, font_face::times_roman_bold,
                                                         font_face::mono};
std::int64_t field_font_number(const reader_state& state, std::size_t face_index);

struct field_looks;

// What the form (the catalog's /AcroForm) gives every field.
struct form_defaults {
    bool present = false;
    bool need_appearances = false;
    pdf_object font_dictionary;  // the /DR /Font dictionary, or null
    std::string da;              // the default appearance string's bytes
    int q = 0;
    // The appearance strings and font names its widgets' drawings have read,
    // made on the first use.
    field_looks& looks() const;
    mutable std::shared_ptr<field_looks> looks_;
};
// Read once per file: later calls give the reader state's copy.
const form_defaults& read_form_defaults(reader_state& state);

// The default appearance string a widget inherits from its field: the /DA
// of the nearest node up its /Parent chain, as its string token; nullopt
// when none has one (the form's own /DA then applies).
std::optional<std::string> inherited_field_da(reader_state& state, const pdf_object& widget);

// A field's drawing: content before the font's resource name, and after it.
// A drawing without text (a check mark) has no font.
struct field_drawing {
    std::string head;
    std::string tail;
    std::optional<reference> font;    // the form's own font; none for an embedded face
    std::optional<std::size_t> face;  // index into field_faces when the value is set in one
    // The frame the drawing is made in, from 0 0 (the appearance's /BBox),
    // and the widget's turn that sets it onto the box (its /Matrix).
    double width = 0, height = 0;
    std::array<double, 6> matrix{1, 0, 0, 1, 0, 0};
    bool uses_font() const { return font.has_value() || face.has_value(); }
    std::string content(std::string_view font_name) const;
    void append_content(std::string& out, std::string_view font_name) const;
};

// The drawing of widget `annotation` (its dictionary, a cached object: its
// fields' values are looked up without reading its text again) of size
// width x height, or nullopt when the writer leaves it as it is: not a
// field it draws, a current appearance that the form does not ask to
// renew, or nothing to show. `has_appearance`: the widget has a normal
// appearance for its current state.
std::optional<field_drawing> field_appearance(reader_state& state, const pdf_object& annotation,
                                              const form_defaults& form, bool has_appearance, double width,
                                              double height);

}  // namespace orvane::pdf
