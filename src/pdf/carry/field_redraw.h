#pragma once
// The appearance writer's drawings of a file's fields, for an output that
// the PDF library writes: a form saved under /NeedAppearances true joined
// with forms that carry their own appearances cannot keep the flag (a
// viewer would redraw every form's fields), so its fields get appearance
// streams drawn here and the flag is left off. Plain types only: the
// library's side builds the streams.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/lexer.h"
#include "pdf/object.h"

namespace orvane::pdf {

// A widget to draw: its object number in the file and its box's size.
struct widget_box {
    std::int64_t number = 0;
    double width = 0;
    double height = 0;
};

// One widget's drawing, made in its own frame (0 0 width height: the
// widget's box, turned by its /MK /R) and set onto the box by `matrix`
// (the appearance's /BBox and /Matrix), so the value stands as the form
// maker turned it.
struct field_redraw {
    std::int64_t widget = 0;
    double width = 0;
    double height = 0;
    std::array<double, 6> matrix{1, 0, 0, 1, 0, 0};
    // The content, naming its font (when it has one) "/F0".
    std::string content;
    // The form's font it is set in, or none.
    std::optional<reference> font;
    // Else the index of the embedded face it is set in (field_faces), or -1.
    int face = -1;
};

// The drawings of `widgets` of the PDF `file` as the form asks for them
// when it holds /NeedAppearances true; a widget the writer leaves as it is
// (a button with its own appearance, no field) has none. Empty when the
// file cannot be read.
std::vector<field_redraw> redraw_fields(std::string_view file, const std::vector<widget_box>& widgets);

// The three objects of embedded face `face`: the font dictionary and the
// descriptor as mark_font holds them (their /FontDescriptor and /FontFile2
// for the writer to set), and the font file's dictionary and its data as
// stored.
struct face_objects {
    pdf_object dictionary;
    pdf_object descriptor;
    std::string file_dictionary;
    std::string file_data;
};
std::optional<face_objects> field_face_objects(int face);

}  // namespace orvane::pdf
