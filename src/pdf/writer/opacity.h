#pragma once
// Opacity as the stamping tools type it: a percentage, written into a
// graphics state as a fraction. One helper serves the ExtGState objects of
// add text and variable data ("0.00000") and the inline states of add
// shapes ("0.00").

#include <string>

#include "pdf/object.h"

namespace orvane::pdf {

enum class opacity_form {
    object,        // "0.00000": the ExtGState object
    inline_state,  // "0.00": a state written inside the page's resources
};

// The fraction a percentage gives: held to 0..100 and divided by 100, in
// the form's pattern. 100 1.00000, 37.5 0.37500, 150 1.00000, -5 0.00000.
std::string opacity_value(double percent, opacity_form form);

// The ExtGState dictionary of one stroke and one fill opacity (percent, as
// read), its fractions in `form`'s pattern: "<</OPM 1/BM /Normal/CA S/OP
// false/SMask /None/ca F/AIS false/op false/Type /ExtGState/SA true>>".
pdf_object ext_gstate_dictionary(double stroke_percent, double fill_percent,
                                 opacity_form form = opacity_form::object);

}  // namespace orvane::pdf
