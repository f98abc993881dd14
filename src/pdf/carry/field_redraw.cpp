/*
 * Draws listed form widgets anew and takes apart the embedded face a drawing may be set in.
 * redraw_fields copies the file's bytes into a reader state of its own, analyzes them, then asks
 * field_appearance about one widget at a time. The face number it records is what
 * field_face_objects later takes as its index into field_faces, so both rely on the same order of
 * that table.
 */
#include "pdf/carry/field_redraw.h"

#include "base/ports.h"
#include "pdf/fields/field_appearance.h"
#include "pdf/lexer.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/source_objects.h"
#include "pdf/writer/font_writer.h"

namespace orvane::pdf {

std::vector<field_redraw> redraw_fields(std::string_view file, const std::vector<widget_box>& widgets) {
    std::vector<field_redraw> out;
    reader_state state;
    state.mb = std::string(file);
    blank(state);
    base::silent_user_port quiet;
    if (!analyze(state, quiet)) return out;
    form_defaults form = read_form_defaults(state);
    // Drawn as the flag asks: every text and choice field afresh.
    form.need_appearances = true;
    for (const widget_box& w : widgets) {
        const pdf_object& annotation = source_object(state, w.number);
        // A widget passed over here or below leaves no entry, so results pair with `widgets` by
        // number, not by position.
        if (annotation.is_null()) continue;
        // A button keeps an appearance it has; one without gets its mark.
        const bool has_appearance = annotation.has("AP");
        const auto drawing = field_appearance(state, annotation, form, has_appearance, w.width, w.height);
        if (!drawing) continue;
        field_redraw r;
        r.widget = w.number;
        r.width = drawing->width;
        r.height = drawing->height;
        r.matrix = drawing->matrix;
        r.content = drawing->content("F0");
        r.font = drawing->font;
        if (drawing->face) r.face = static_cast<int>(*drawing->face);
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<face_objects> field_face_objects(int face) {
    // The -1 of a drawing without an embedded face ends here.
    if (face < 0 || static_cast<std::size_t>(face) >= field_faces.size()) return std::nullopt;
    const mark_font font = load_mark_font(field_faces[static_cast<std::size_t>(face)]);
    const auto start = find_stream_data(font.file_body);
    if (!start) return std::nullopt;
    // Parsing stops before the stream keyword, which keeps the font's binary data out of the
    // parser.
    const pdf_object file_dictionary =
        pdf_object::parse(std::string_view(font.file_body).substr(0, start->keyword));
    const auto length = as_integer(file_dictionary.text_of("Length"));
    // The data must end within the body: starting at 200 in 1000 bytes, a length of 800 passes and
    // 801 gives nothing.
    if (!length || *length < 0 || start->data + static_cast<std::size_t>(*length) > font.file_body.size())
        return std::nullopt;
    face_objects o;
    o.dictionary = font.dictionary;
    o.descriptor = font.descriptor;
    o.file_dictionary = std::string(file_dictionary.source());
    o.file_data = font.file_body.substr(start->data, static_cast<std::size_t>(*length));
    return o;
}

}  // namespace orvane::pdf
