#pragma once
// The annotations a viewer prints on a page (filled form fields, stamps,
// free text), drawn into the page's form object. A tool that places a page
// as a form on a new sheet leaves the page's /Annots behind; without this
// a filled form would print empty. Each appearance is drawn where a viewer
// prints it: its box, turned by its /Matrix, mapped onto the annotation's
// /Rect.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "geometry/rect.h"
#include "pdf/fields/field_appearance.h"
#include "pdf/lexer.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// What an appearance stream lacks for `Do` to draw it. Many form writers
// leave /Type and /Subtype out of a field's appearance, and viewers draw it
// as an annotation all the same; drawn with `Do` it is refused ("XObject
// subtype is missing") and the field's value vanishes.
struct appearance_repair {
    bool subtype = false;                // "/Subtype /Form" is added
    std::optional<geometry::rect> bbox;  // the /BBox added: the /Rect's size from 0 0
    bool needed() const { return subtype || bbox.has_value(); }
};

// One annotation drawn into a page's form: its appearance stream, or the
// drawing the appearance writer made for a field that has none (or whose
// form asks for fresh ones).
struct form_annotation {
    std::optional<reference> stream;  // the normal appearance stream; none for a drawing
    std::string name;  // its name in the form's /XObject resources (its font's in /Font), without "/"
    // [a b c d e f]: the appearance onto the annotation's /Rect.
    std::array<double, 6> matrix{1, 0, 0, 1, 0, 0};
    appearance_repair repair;
    std::optional<field_drawing> drawing;
    // The annotation's layer (its /OC, as given), for a layer that prints:
    // the annotation is drawn inside the layer's marked content, so the
    // layer's switch still shows and hides it. Null for none.
    pdf_object layer;
    std::string layer_name;  // its name in the form's /Properties, without "/"
};

// The matrix that draws an appearance onto `rect`: its `bbox` transformed
// by its `matrix`, the bounding box of that, scaled and moved onto the
// rectangle. nullopt when either box has no
// area or a number is not finite: such an appearance shows nothing.
std::optional<std::array<double, 6>> appearance_placement(const geometry::rect& rect,
                                                          const geometry::rect& bbox,
                                                          const std::array<double, 6>& matrix);

// The annotations of page object `page` that a viewer prints, in /Annots
// order: the Print flag set, not Hidden, not a link or a pop-up, not in a
// layer that does not print (optional_content.h), and with a normal
// appearance stream (the /AP /N stream, or the one a state dictionary
// names by the annotation's /AS), or a field's drawing from the appearance
// writer in its place. Each comes without its name. An
// appearance without a /BBox is taken as the /Rect's size from 0 0, and
// one without /Subtype is drawn all the same: the repair says what its
// drawn copy needs. Anything else damaged or missing leaves that annotation
// out, silently: the page's own content is what the file is about.
std::vector<form_annotation> printable_annotations(reader_state& state, std::int64_t page);

// Notes in `drawn` the appearance streams that `annotations` draw, by
// object number, each with what its copy in the output needs (the repair
// of the first annotation noted that draws it).
void note_drawn_appearances(const std::vector<form_annotation>& annotations,
                            std::unordered_map<std::int64_t, appearance_repair>& drawn);

// Marks in `used` (by index into field_faces) the embedded faces that the
// drawings of `annotations` set their values in.
void note_field_faces(const std::vector<form_annotation>& annotations, std::vector<bool>& used);

// The appearance stream's dictionary with the entries the repair adds.
void repair_appearance(pdf_object& dictionary, const appearance_repair& repair);
// The appearance stream object `text` (header to "endobj") so repaired; the
// stream's data stays byte for byte.
std::string repaired_appearance(std::string_view text, const appearance_repair& repair);

// `resources` (the form's resource dictionary, or null) with an /XObject
// entry for each annotation's appearance, under a name it does not use yet
// ("Annot1", "Annot2" ...), a /Font entry for each font the drawings
// use ("AnnotF1" ...) and a /Properties entry for each layer the
// annotations are in ("AnnotOC1" ...), which are written into the
// annotations. A referenced
// /XObject dictionary is taken in place, so the object it names (which
// other pages may share) stays as it was.
pdf_object with_annotation_xobjects(reader_state& state, const pdf_object& resources,
                                    std::vector<form_annotation>& annotations);

// The content that draws the annotations, put after `out` (the page's
// content) as the form's content is written: "q a b c d e f cm /Name Do Q"
// (or the drawing in place of "/Name Do"), inside "/OC /Layer BDC ... EMC"
// for one in a layer, and CR for each.
void append_annotation_content(std::string& out, const std::vector<form_annotation>& annotations);

}  // namespace orvane::pdf
