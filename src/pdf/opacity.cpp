#include "pdf/opacity.h"

#include <algorithm>

#include "geometry/number_text.h"

namespace orvane::pdf {

std::string opacity_value(std::string_view percent, opacity_form form) {
    return opacity_value(geometry::read_number(percent), form);
}

std::string opacity_value(double percent, opacity_form form) {
    // A fraction outside 0..1 is no opacity a reader accepts.
    const double fraction = std::clamp(percent, 0.0, 100.0) / 100.0;
    return geometry::fixed_number(fraction, form == opacity_form::object ? 5 : 2);
}

std::string ext_gstate_dictionary(std::string_view stroke_percent, std::string_view fill_percent) {
    return ext_gstate_dictionary(geometry::read_number(stroke_percent), geometry::read_number(fill_percent));
}

std::string ext_gstate_dictionary(double stroke_percent, double fill_percent) {
    return "<</OPM 1/BM/Normal/CA " + opacity_value(stroke_percent, opacity_form::object) +
           "/OP false/SMask/None/ca " + opacity_value(fill_percent, opacity_form::object) +
           "/AIS false/op false/Type/ExtGState/SA true>>";
}

std::string full_ext_gstate_dictionary() { return ext_gstate_dictionary("100", "100"); }

}  // namespace orvane::pdf
