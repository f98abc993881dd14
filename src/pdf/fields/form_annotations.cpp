#include "pdf/fields/form_annotations.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>
#include <utility>

#include "geometry/number_text.h"
#include "pdf/lexer.h"
#include "pdf/object_text.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/annotation_showing.h"
#include "pdf/reader/field_tree.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/optional_content.h"
#include "pdf/reader/page_boxes.h"
#include "pdf/reader/source_objects.h"

namespace orvane::pdf {

namespace {

constexpr char cr = '\r';

// Annotation flags (/F).
constexpr std::int64_t flag_hidden = 2;
constexpr std::int64_t flag_print = 4;

// The numbers of an array value, exactly `count` of them (the array and
// each number may be given by reference).
template <std::size_t count>
std::optional<std::array<double, count>> number_array(reader_state& state, const pdf_object& value) {
    const std::vector<pdf_object>& items = pdf::resolved(state, value).items();
    if (items.size() != count) return std::nullopt;
    std::array<double, count> numbers{};
    for (std::size_t i = 0; i < count; ++i) {
        const auto number = number_of(state, &items[i]);
        if (!number || !std::isfinite(*number)) return std::nullopt;
        numbers[i] = *number;
    }
    return numbers;
}

// A /Rect or /BBox value (the array and each number may be given by
// reference), its corners put in order.
std::optional<geometry::rect> box_of(reader_state& state, const pdf_object* value) {
    if (!value) return std::nullopt;
    return read_rect(*value,
                     [&state](const pdf_object& v) -> const pdf_object& { return pdf::resolved(state, v); });
}

bool is_stream(reader_state& state, const pdf_object& value) {
    return value.is_reference() && is_stream_object(state, value.ref_number());
}

// The normal appearance stream of an annotation; nullopt when it has none a
// viewer would draw.
std::optional<reference> normal_appearance(reader_state& state, const pdf_object& annotation) {
    const pdf_object* ap = resolved_entry(state, annotation, "AP");
    if (!ap || !ap->is_dictionary()) return {};
    const pdf_object* n = ap->get("N");
    if (!n) return {};
    if (is_stream(state, *n)) return reference{n->ref_number(), n->ref_generation()};
    // A state dictionary (check boxes, radio buttons): the appearance state
    // /AS chooses; without one nothing is shown.
    const pdf_object& states = resolved(state, *n);
    if (!states.is_dictionary()) return {};
    const pdf_object* as = resolved_entry(state, annotation, "AS");
    if (!as || !as->is_name()) return {};
    const pdf_object* chosen = states.get(as->name_text());
    if (!chosen || !is_stream(state, *chosen)) return {};
    return reference{chosen->ref_number(), chosen->ref_generation()};
}

}  // namespace

std::optional<std::array<double, 6>> appearance_placement(const geometry::rect& rect,
                                                          const geometry::rect& bbox,
                                                          const std::array<double, 6>& matrix) {
    const auto& m = matrix;
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const double x : {bbox.left(), bbox.right()}) {
        for (const double y : {bbox.bottom(), bbox.top()}) {
            const double tx = m[0] * x + m[2] * y + m[4];
            const double ty = m[1] * x + m[3] * y + m[5];
            x0 = std::min(x0, tx);
            y0 = std::min(y0, ty);
            x1 = std::max(x1, tx);
            y1 = std::max(y1, ty);
        }
    }
    const double rx0 = rect.left(), rx1 = rect.right();
    const double ry0 = rect.bottom(), ry1 = rect.top();
    const double width = x1 - x0, height = y1 - y0;
    if (!(width > 0) || !(height > 0) || !(rx1 > rx0) || !(ry1 > ry0)) return std::nullopt;
    const double sx = (rx1 - rx0) / width, sy = (ry1 - ry0) / height;
    std::array<double, 6> a{sx, 0, 0, sy, rx0 - x0 * sx, ry0 - y0 * sy};
    for (const double v : a) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    return a;
}

std::vector<form_annotation> printable_annotations(reader_state& state, std::int64_t page) {
    std::vector<form_annotation> out;
    const auto list = page_annotation_array(state, source_object(state, page));
    if (!list || list->items().empty()) return out;
    const pdf_object* annots = &*list;
    const form_defaults& form = read_form_defaults(state);
    // Read where an annotation is first found in a layer: most files have none.
    std::optional<printed_layers> layers;
    // At most one each: a long form's page is not moved as it grows.
    out.reserve(annots->items().size());
    for (const pdf_object& item : annots->items()) {
        // Its own containers (/Rect, /AP, /MK) read with it: each is asked
        // for below, and one read when first asked for walks its bytes twice.
        const pdf_object own =
            item.is_reference() ? parsed_object(state, item.ref_number(), 1) : pdf_object();
        const pdf_object& annotation = item.is_reference() ? own : item;
        if (!annotation.is_dictionary()) continue;
        const pdf_object* subtype = resolved_entry(state, annotation, "Subtype");
        if (subtype && (subtype->is_name("Link") || subtype->is_name("Popup"))) continue;
        const pdf_object* flag_entry = resolved_entry(state, annotation, "F");
        const auto flags = flag_entry ? flag_entry->as_int() : std::nullopt;
        if (!flags || (*flags & flag_print) == 0 || (*flags & flag_hidden) != 0) continue;
        // The annotation's /OC stays behind with the annotation: a layer
        // that does not print keeps it off the plate here, and one that
        // prints is named around its drawing.
        pdf_object layer;
        if (const pdf_object* oc = annotation.get("OC")) {
            if (!layers) layers.emplace(state);
            if (!layers->prints(*oc)) continue;
            if (resolved(state, *oc).is_dictionary()) layer = *oc;
        }
        const auto rect = box_of(state, annotation.get("Rect"));
        if (!rect) continue;
        const std::optional<reference> stream = normal_appearance(state, annotation);
        if (is_widget(annotation) && form.present) {
            const double w = rect->width(), h = rect->height();
            if (auto drawing = field_appearance(state, annotation, form, stream.has_value(), w, h)) {
                // A field that shows nothing (a password, an empty value)
                // prints nothing, not a stale appearance either.
                if (drawing->head.empty()) continue;
                const auto placement =
                    appearance_placement(*rect, {0, 0, drawing->width, drawing->height}, drawing->matrix);
                if (!placement) continue;
                // Drawn in place, not through an appearance object: its
                // own turn goes in front of the placement.
                const auto& t = drawing->matrix;
                const auto& p = *placement;
                const std::array<double, 6> turned{
                    t[0] * p[0] + t[1] * p[2],        t[0] * p[1] + t[1] * p[3],
                    t[2] * p[0] + t[3] * p[2],        t[2] * p[1] + t[3] * p[3],
                    t[4] * p[0] + t[5] * p[2] + p[4], t[4] * p[1] + t[5] * p[3] + p[5]};
                out.push_back({{}, {}, turned, {}, std::move(*drawing), std::move(layer), {}});
                continue;
            }
        }
        if (!stream) continue;
        const pdf_object stream_dict = parsed_object(state, stream->number);
        std::array<double, 6> matrix{1, 0, 0, 1, 0, 0};
        if (const pdf_object* given = stream_dict.get("Matrix")) {
            const auto m = number_array<6>(state, *given);
            if (!m) continue;
            matrix = *m;
        }
        appearance_repair repair;
        repair.subtype = !stream_dict.has("Subtype");
        auto bbox = box_of(state, stream_dict.get("BBox"));
        if (!bbox && !stream_dict.has("BBox")) {
            // The /Rect's size, across where the matrix turns a quarter.
            double w = rect->width(), h = rect->height();
            const auto& m = matrix;
            if (std::abs(m[1]) + std::abs(m[2]) > std::abs(m[0]) + std::abs(m[3])) std::swap(w, h);
            repair.bbox = geometry::rect(0, 0, w, h);
            bbox = repair.bbox;
        }
        if (!bbox) continue;
        const auto placement = appearance_placement(*rect, *bbox, matrix);
        if (!placement) continue;
        out.push_back({stream, {}, *placement, repair, std::nullopt, std::move(layer), {}});
    }
    return out;
}

void note_drawn_appearances(const std::vector<form_annotation>& annotations,
                            std::unordered_map<std::int64_t, appearance_repair>& drawn) {
    for (const form_annotation& a : annotations) {
        if (a.stream) drawn.emplace(a.stream->number, a.repair);
    }
}

void note_field_faces(const std::vector<form_annotation>& annotations, std::vector<bool>& used) {
    used.resize(field_faces.size(), false);
    for (const form_annotation& a : annotations) {
        if (a.drawing && a.drawing->face) used[*a.drawing->face] = true;
    }
}

void repair_appearance(pdf_object& dictionary, const appearance_repair& repair) {
    if (repair.bbox) dictionary.set("BBox", box_value(*repair.bbox));
    if (repair.subtype) dictionary.set("Subtype", pdf_object::name("Form"));
}

std::string repaired_appearance(std::string_view text, const appearance_repair& repair) {
    if (!repair.needed()) return std::string(text);
    object_text_parts parts = parse_object_text(text);
    if (!parts.value.is_dictionary()) return std::string(text);
    repair_appearance(parts.value, repair);
    return parts.write();
}

namespace {

// The subdictionary `key` of a resource dictionary (a referenced one taken
// in place, so the object it names, which other pages may share, stays as
// it was) with the entries of `added` after its own.
pdf_object merged_entry(reader_state& state, const pdf_object& dict, std::string_view key, pdf_object added) {
    const pdf_object* given = resolved_entry(state, dict, key);
    if (!given || given->entries().empty()) return added;
    pdf_object merged =
        pdf_object::dictionary(made_blanks::between, given->entries().size() + added.entries().size());
    for (const dictionary_entry& e : given->entries()) merged.add(e.key, joinable_value(e.value));
    for (const dictionary_entry& e : added.entries()) merged.add(e.key, e.value);
    return merged;
}

// The names a subdictionary of the resources already uses.
std::unordered_set<std::string> used_names(reader_state& state, const pdf_object& dict,
                                           std::string_view key) {
    std::unordered_set<std::string> used;
    if (const pdf_object* given = resolved_entry(state, dict, key)) {
        for (const dictionary_entry& e : given->entries()) used.emplace(e.key);
    }
    return used;
}

// Names the layers of `annotations` in the form's /Properties ("AnnotOC1"
// ...), one name for each layer given by reference, however many
// annotations stand in it.
void name_layers(reader_state& state, const pdf_object& dict, std::vector<form_annotation>& annotations) {
    const std::unordered_set<std::string> used = used_names(state, dict, "Properties");
    std::map<std::pair<std::int64_t, std::int64_t>, std::string> named;
    int next = 1;
    const auto fresh = [&] {
        while (used.count("AnnotOC" + std::to_string(next)) != 0) ++next;
        return "AnnotOC" + std::to_string(next++);
    };
    for (form_annotation& a : annotations) {
        if (a.layer.is_null()) continue;
        if (const auto ref = reference_of(a.layer)) {
            auto [it, is_new] = named.emplace(std::pair{ref->number, ref->generation}, std::string());
            if (is_new) it->second = fresh();
            a.layer_name = it->second;
        } else {
            a.layer_name = fresh();
        }
    }
}

// The font a drawing uses.
reference font_reference(reader_state& state, const field_drawing& d) {
    if (d.font) return *d.font;
    return reference{field_font_number(state, *d.face), 0};
}

}  // namespace

pdf_object with_annotation_xobjects(reader_state& state, const pdf_object& resources,
                                    std::vector<form_annotation>& annotations) {
    // A dictionary given by reference is read from its object.
    const pdf_object& dict = resolved(state, resources);

    std::unordered_set<std::string> used = used_names(state, dict, "XObject");
    std::unordered_set<std::string> fonts_used = used_names(state, dict, "Font");
    std::map<std::pair<std::int64_t, std::int64_t>, std::string> font_names;  // font -> name
    pdf_object added = pdf_object::dictionary(made_blanks::between);
    pdf_object added_fonts = pdf_object::dictionary(made_blanks::between);
    int next = 1, next_font = 1;
    name_layers(state, dict, annotations);
    pdf_object added_layers = pdf_object::dictionary(made_blanks::between);
    std::unordered_set<std::string> layers_named;
    for (const form_annotation& a : annotations) {
        if (!a.layer_name.empty() && layers_named.insert(a.layer_name).second)
            added_layers.add(a.layer_name, joinable_value(a.layer));
    }
    for (form_annotation& a : annotations) {
        if (a.drawing) {
            if (!a.drawing->uses_font()) continue;
            const reference font = font_reference(state, *a.drawing);
            auto [it, fresh] = font_names.emplace(std::pair{font.number, font.generation}, std::string());
            if (fresh) {
                while (fonts_used.count("AnnotF" + std::to_string(next_font)) != 0) ++next_font;
                it->second = "AnnotF" + std::to_string(next_font++);
                added_fonts.add(it->second, pdf_object::reference_to(font.number, font.generation));
            }
            a.name = it->second;
            continue;
        }
        if (!a.stream) continue;
        while (used.count("Annot" + std::to_string(next)) != 0) ++next;
        a.name = "Annot" + std::to_string(next++);
        added.add(a.name, pdf_object::reference_to(a.stream->number, a.stream->generation));
    }

    // The page's own entries keep their order; /XObject, and /Font where
    // fonts are added, come after them.
    const bool fonts = !added_fonts.entries().empty();
    const bool layered = !added_layers.entries().empty();
    pdf_object out = pdf_object::dictionary(made_blanks::between, dict.entries().size() + 3);
    for (const dictionary_entry& e : dict.entries()) {
        if (e.key == "XObject" || (e.key == "Font" && fonts) || (e.key == "Properties" && layered)) continue;
        out.add(e.key, joinable_value(e.value));
    }
    out.add("XObject", merged_entry(state, dict, "XObject", std::move(added)));
    if (fonts) out.add("Font", merged_entry(state, dict, "Font", std::move(added_fonts)));
    if (layered) out.add("Properties", merged_entry(state, dict, "Properties", std::move(added_layers)));
    return out;
}

void append_annotation_content(std::string& out, const std::vector<form_annotation>& annotations) {
    for (const form_annotation& a : annotations) {
        if (!a.layer_name.empty()) {
            out += "/OC /";
            out += a.layer_name;
            out += " BDC ";
        }
        out += "q ";
        // Six decimals place an appearance far finer than any printer's dot.
        for (const double v : a.matrix) {
            geometry::append_stream_number(out, v);
            out += ' ';
        }
        out += "cm ";
        if (a.drawing) {
            a.drawing->append_content(out, a.name);
            out += " Q";
        } else {
            out += '/';
            out += a.name;
            out += " Do Q";
        }
        if (!a.layer_name.empty()) out += " EMC";
        out += cr;
    }
}

}  // namespace orvane::pdf
