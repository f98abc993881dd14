/*
 * Builds a gradient's PDF objects from the bottom up, because each level names the one below it by
 * reference: blends between neighbouring stops, then the stitching function, then the shading. The
 * builders only return objects; write_gradient adds them to the output. Numbers travel as text, so
 * an acceptable location keeps its typed spelling.
 */
#include "pdf/writer/gradient.h"

#include <algorithm>
#include <initializer_list>
#include <span>

#include "geometry/colors.h"
#include "geometry/number_text.h"

namespace orvane::pdf {

std::string gradient_color(std::string_view color) { return geometry::cmyk_or_black(color); }

std::string even_stop_location(std::size_t i, std::size_t n) {
    // With one stop n - 1 is zero and with none it wraps round, so both are answered before the
    // division.
    if (n < 2) return geometry::fixed_number(0, 2);
    return geometry::fixed_number(static_cast<double>(i) * (1.0 / static_cast<double>(n - 1)), 2);
}

// Carries the last bound along so that the list never decreases: inner cells 0.80 and 0.30 of four
// stops give 0.80 as typed, then 0.3 raised to 0.8.
std::vector<std::string> gradient_bounds(const std::vector<gradient_stop>& stops) {
    std::vector<std::string> bounds;
    if (stops.size() < 3) return bounds;
    const std::size_t n = stops.size();
    double previous = 0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const std::string& typed = stops[i].location;
        const auto value = geometry::whole_number(typed);
        if (value && *value >= 0 && *value <= 1 && *value >= previous) {
            bounds.push_back(typed);
            previous = *value;
            continue;
        }
        double bound = 0;
        if (value) {
            bound = *value;
        } else {
            // Read back from the two-decimal text, so the cell counts as what the buttons would
            // have put there: 0.33 for stop 1 of 4, not a longer third.
            bound = geometry::read_number(even_stop_location(i, n));
        }
        // The bound before is already within 0 to 1, so raising to it after the clamp cannot leave
        // the range.
        bound = std::clamp(bound, 0.0, 1.0);
        bound = std::max(bound, previous);
        bounds.push_back(geometry::short_number(bound));
        previous = bound;
    }
    return bounds;
}

namespace {

pdf_object numbers_of(std::initializer_list<std::string_view> texts) {
    pdf_object a = pdf_object::array(made_blanks::none, texts.size());
    for (const std::string_view t : texts) a.push_back(pdf_object::number_text(std::string(t)));
    return a;
}

// A stop's colour as its four numbers.
pdf_object colour_of(const gradient_stop& stop) {
    const std::string colour = gradient_color(stop.color);
    pdf_object a = pdf_object::array(made_blanks::none, 4);
    std::size_t at = 0;
    while (at < colour.size()) {
        // After the last number find returns npos, which min turns into the text's end, and the
        // loop stops. Two spaces in a row give an empty piece, which is skipped.
        const std::size_t end = std::min(colour.find(' ', at), colour.size());
        if (end > at) a.push_back(pdf_object::number_text(colour.substr(at, end - at)));
        at = end + 1;
    }
    return a;
}

pdf_object unit_domain() { return numbers_of({"0.0", "1.0"}); }

}  // namespace

pdf_object gradient_blend(const gradient_stop& from, const gradient_stop& to) {
    pdf_object d = pdf_object::dictionary(made_blanks::none, 5);
    d.add("C0", colour_of(from));
    d.add("C1", colour_of(to));
    d.add("FunctionType", pdf_object::integer(2));
    d.add("N", pdf_object::number_text("1.0"));
    d.add("Domain", unit_domain());
    return d;
}

// The blends must come in stop order, one fewer than the stops: four stops give 3 blends, 2 bounds
// and 6 encode numbers.
pdf_object gradient_stitching(const std::vector<gradient_stop>& stops, std::span<const reference> blends) {
    pdf_object encode = pdf_object::array(made_blanks::none, 2 * blends.size());
    pdf_object functions = pdf_object::array(made_blanks::none, blends.size());
    for (const reference& blend : blends) {
        // Stretches the part between two bounds over its blend's whole domain: with bounds 0.25
        // and 0.75, an input of 0.35 reaches the second blend as 0.2.
        encode.push_back(pdf_object::number_text("0.0"));
        encode.push_back(pdf_object::number_text("1.0"));
        functions.push_back(pdf_object::reference_to(blend.number, blend.generation));
    }
    pdf_object bounds = pdf_object::array(made_blanks::none);
    for (std::string& b : gradient_bounds(stops)) bounds.push_back(pdf_object::number_text(std::move(b)));
    pdf_object d = pdf_object::dictionary(made_blanks::none, 5);
    d.add("FunctionType", pdf_object::integer(3));
    d.add("Encode", std::move(encode));
    d.add("Domain", unit_domain());
    d.add("Functions", std::move(functions));
    d.add("Bounds", std::move(bounds));
    return d;
}

pdf_object gradient_shading(gradient_kind kind, reference stitching) {
    pdf_object d = pdf_object::dictionary(made_blanks::none, 7);
    d.add("ColorSpace", pdf_object::name("DeviceCMYK"));
    d.add("AntiAlias", pdf_object::boolean_of(false));
    d.add("Coords", kind == gradient_kind::axial ? numbers_of({"0.0", "0.0", "1.0", "0.0"})
                                                 : numbers_of({"0.0", "0.0", "0.0", "0.0", "0.0", "1.0"}));
    d.add("Function", pdf_object::reference_to(stitching.number, stitching.generation));
    // Both ends extend, so the area past an end stop takes that stop's colour instead of staying
    // unpainted.
    pdf_object extend = pdf_object::array(made_blanks::none, 2);
    extend.push_back(pdf_object::boolean_of(true));
    extend.push_back(pdf_object::boolean_of(true));
    d.add("Extend", std::move(extend));
    d.add("Domain", unit_domain());
    d.add("ShadingType", pdf_object::integer(kind == gradient_kind::axial ? 2 : 3));
    return d;
}

void write_gradient(pdf_output& out, reference shading, gradient_kind kind,
                    const std::vector<gradient_stop>& stops) {
    if (stops.size() < 2) return;
    std::vector<reference> blends;
    blends.reserve(stops.size() - 1);
    for (std::size_t i = 1; i < stops.size(); ++i)
        blends.push_back(out.add(gradient_blend(stops[i - 1], stops[i])));
    // The inner add runs first, since the shading needs the stitching function's reference. Three
    // stops make four objects in all.
    out.add(shading, gradient_shading(kind, out.add(gradient_stitching(stops, blends))));
}

}  // namespace orvane::pdf
