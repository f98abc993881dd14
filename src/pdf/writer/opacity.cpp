/*
 * Turns stroke and fill percentages into the fractions of a PDF graphics state and builds the
 * dictionary around them; both pass through opacity_value, so one form sets the decimals of both.
 */
#include "pdf/writer/opacity.h"

#include <algorithm>

#include "geometry/number_text.h"

namespace orvane::pdf {

std::string opacity_value(double percent, opacity_form form) {
    // A fraction outside 0..1 is no opacity a reader accepts.
    const double fraction = std::clamp(percent, 0.0, 100.0) / 100.0;
    return geometry::fixed_number(fraction, form == opacity_form::object ? 5 : 2);
}

pdf_object ext_gstate_dictionary(double stroke_percent, double fill_percent, opacity_form form) {
    pdf_object d = pdf_object::dictionary(made_blanks::none, 11);
    d.set("OPM", pdf_object::integer(1));
    d.set("BM", pdf_object::name("Normal"));
    // Key case matters: CA is the stroke's opacity, ca the fill's.
    d.set("CA", pdf_object::number_text(opacity_value(stroke_percent, form)));
    d.set("OP", pdf_object::parse("false"));
    // None clears a soft mask already in force, which would otherwise multiply with these
    // opacities.
    d.set("SMask", pdf_object::name("None"));
    d.set("ca", pdf_object::number_text(opacity_value(fill_percent, form)));
    d.set("AIS", pdf_object::parse("false"));
    d.set("op", pdf_object::parse("false"));
    d.set("Type", pdf_object::name("ExtGState"));
    d.set("SA", pdf_object::parse("true"));
    return d;
}

}  // namespace orvane::pdf
