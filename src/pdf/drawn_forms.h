#pragma once
// Where a content stream draws its forms: each `Do` with the matrix the
// "cm" operators in force give it (q and Q kept) and the clip in force. A
// tool that lays out its sheets while it writes them is read back so, to
// learn which sheet shows which page, and where.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/rect.h"
#include "pdf/annotation_placement.h"

namespace orvane::pdf {

struct drawn_form {
    std::string name;  // the XObject's resource name, without "/"
    placement matrix;  // the form's space to the content's
    // The clip rectangles ("re W n") in force, as the box around each in
    // the content's space, met; nullopt when nothing clips.
    std::optional<geometry::rect> clip;
};

// The forms `content` draws, in order. Strings, comments and inline images
// are passed over; an operator that lacks its operands changes nothing.
std::vector<drawn_form> drawn_forms(std::string_view content);

}  // namespace orvane::pdf
