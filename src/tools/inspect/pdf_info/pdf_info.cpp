#include "tools/inspect/pdf_info/pdf_info.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "pdf/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/page_reader.h"
#include "pdf/xref_reader.h"

namespace orvane::inspect {

namespace {

constexpr std::string_view cr = "\r";

// The four numbers of a box text; a missing or non-numeric field is 0.
std::array<double, 4> box_numbers(std::string_view box) {
    std::array<double, 4> v{0, 0, 0, 0};
    const auto fields = base::blank_fields(box);
    for (std::size_t i = 0; i < 4 && i < fields.size(); ++i) {
        const std::string field(fields[i]);
        v[i] = std::strtod(field.c_str(), nullptr);
    }
    return v;
}

std::string length_text(double points, geometry::unit u) {
    return geometry::fixed_number(geometry::pref_units(points, u), 2);
}

std::string size_text(std::string_view box, geometry::unit u) {
    const auto v = box_numbers(box);
    return length_text(v[2] - v[0], u) + " x " + length_text(v[3] - v[1], u) + " " + geometry::unit_text(u);
}

std::string encryption_notice(bool encrypted) { return encrypted ? "Encrypted File.\r\r" : ""; }

// Whether `reference` ("5 0 R") first occurs in `text` not as the tail of a
// longer number ("15 0 R"). Only the first occurrence counts.
bool names_reference(std::string_view text, std::string_view reference) {
    const std::size_t at = base::find_ignoring_case(text, reference);
    if (at == std::string_view::npos) return false;
    return at == 0 || text[at - 1] < '0' || text[at - 1] > '9';
}

std::int64_t leading_integer(std::string_view text) {
    text = base::trim_blanks(text);
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || value > (INT64_MAX - 9) / 10) break;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

pdf::reader_options information_options(geometry::unit preferred) {
    pdf::reader_options o;
    o.depth = pdf::analysis_depth::page_walk;
    o.captions = false;
    o.size_walk_caption = false;
    o.reserve_page_numbers = false;
    o.check_pages = true;
    o.diff_size_every_page = true;
    o.sizes = pdf::size_range::minimum_and_maximum;
    o.filter_missing_by_catalog = false;
    o.refuse_encrypted_classic = false;
    o.header_message = "Not a standard PDF.";
    o.root_message = "Root Object not found. Aborting.";
    o.accept_no_pages = true;
    o.page_rotations = true;
    o.size_unit = preferred;
    return o;
}

pdf::reader_options analysis_options() {
    pdf::reader_options o = information_options(geometry::unit::mm);
    o.header_message = "Not a valid PDF.";
    o.sizes = pdf::size_range::maximum;
    o.page_rotations = false;
    // Page Objects lists everything one object reaches, each press afresh.
    o.closure_stateful = false;
    return o;
}

reading read_document(pdf::reader_state& state, base::user_port& user) {
    reading r;
    const std::string_view mb = state.mb.view();
    if (mb.compare(0, 4, "%PDF") == 0) {
        r.xref_stream = !pdf::classic_section_at(mb, pdf::find_xref_start(mb));
    }
    r.read = pdf::analyze(state, user);
    r.encrypted = r.read && !r.xref_stream &&
                  base::find_ignoring_case(state.trailer_object, "Encrypt") != std::string_view::npos;
    return r;
}

information_text information_summary(const pdf::reader_state& state, geometry::unit preferred,
                                     bool encrypted) {
    information_text out;
    const std::string n = std::to_string(state.pages.size());
    const std::string unit = geometry::unit_text(preferred);
    std::string text = encryption_notice(encrypted);
    if (state.page_dim.empty()) {
        out.text = text + "Page Count : 0";
        return out;
    }
    if (!state.diff_size && !state.diff_rot) {
        out.text =
            text + "Page Size : " + size_text(state.page_dim.front(), preferred) + "\r\rPage Count : " + n;
        return out;
    }
    // The reader keeps the range in points; converting the extremes gives
    // the extremes of the converted sizes, since the rounding is monotonic.
    text += "Paper Size - Min. : " + length_text(state.min_width, preferred) + " x " +
            length_text(state.min_height, preferred) + " " + unit +
            "     Max. : " + length_text(state.max_width, preferred) + " x " +
            length_text(state.max_height, preferred) + " " + unit + "\rPage Count : " + n;
    if (state.diff_rot) text += "     Different Page Orientation";
    text += "\r\rPage\tSize\r";
    for (std::size_t i = 0; i < state.page_dim.size(); ++i) {
        text += std::to_string(i + 1) + "\t" + size_text(state.page_dim[i], preferred);
        if (state.diff_rot)
            text += "     Rotate " + (i < state.page_rot.size() ? state.page_rot[i] : std::string());
        text += cr;
    }
    out.text = std::move(text);
    out.left_aligned = true;
    return out;
}

analysis_text analysis_summary(const pdf::reader_state& state, geometry::unit preferred, bool encrypted) {
    analysis_text out;
    const std::string n = std::to_string(state.pages.size());
    if (state.page_dim.empty()) {
        out.head = "Pages : 0";
    } else if (state.diff_size) {
        out.head = "Max. Size : " + length_text(state.max_width, preferred) + " x " +
                   length_text(state.max_height, preferred) + " " + geometry::unit_text(preferred) +
                   "     Pages : " + n;
    } else {
        out.head = "Page size : " + size_text(state.page_dim.front(), preferred) + "     Pages : " + n;
    }
    std::string text = encryption_notice(encrypted) + out.head + "\r\r";
    for (std::size_t i = 0; i < state.pages.size(); ++i) {
        text += std::to_string(i + 1) + "\t" + state.pages[i];
        if (state.diff_size && i < state.page_dim.size())
            text += "\t\t" + size_text(state.page_dim[i], preferred);
        text += cr;
    }
    out.text = std::move(text);
    return out;
}

void scan_raw_objects(std::string_view mb, const std::function<void(const raw_object&)>& found) {
    const auto size = static_cast<std::int64_t>(mb.size());
    std::int64_t p = 0;
    while (p < size) {
        const std::int64_t hit = pdf::string_search(mb, "obj", p);
        if (hit < 0) return;
        std::int64_t s = hit;
        while (s > 0 && static_cast<unsigned char>(mb[static_cast<std::size_t>(s - 1)]) >= 32) --s;
        std::int64_t e = pdf::string_search(mb, "endobj", s);
        // An "endobj" before the header on its own line belongs to an
        // earlier object: the header's own end comes after its keyword.
        if (e >= 0 && e < hit + 3) e = pdf::string_search(mb, "endobj", hit + 3);
        if (e < 0) return;
        raw_object object;
        object.line_start = static_cast<std::size_t>(s);
        object.header = mb.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(hit - s));
        object.text =
            mb.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(std::min(e + 7, size) - s));
        found(object);
        p = e + 6;
    }
}

std::string header_word(std::string_view header) {
    const auto fields = base::blank_fields(header);
    if (header.empty() || header.front() == ' ' || fields.empty()) return {};
    return std::string(fields.front());
}

image_list list_images(pdf::reader_state& state, base::user_port& user) {
    image_list out;
    // Each page's own XObject dictionary, and each form's, read once.
    std::vector<std::optional<std::string>> page_xobjects(state.pages.size());
    auto page_xobject = [&](std::size_t i) -> const std::string& {
        if (!page_xobjects[i]) {
            const std::string_view page = pdf::get_object(state, leading_integer(state.pages[i]), user);
            page_xobjects[i] = pdf::get_property(page, "XObject");
        }
        return *page_xobjects[i];
    };
    std::unordered_map<std::int64_t, std::string> form_xobjects;
    auto form_xobject = [&](std::int64_t form) -> const std::string& {
        auto it = form_xobjects.find(form);
        if (it == form_xobjects.end()) {
            const std::string resources = pdf::get_property(pdf::get_object(state, form, user), "Resources");
            it = form_xobjects.emplace(form, pdf::get_property(resources, "XObject")).first;
        }
        return it->second;
    };
    auto image_pages = [&](const std::string& number) {
        std::string r;
        auto add = [&r](std::size_t page) { r += (r.empty() ? "" : ", ") + std::to_string(page + 1); };
        const std::string f = number + " 0 R";
        for (std::size_t i = 0; i < state.pages.size(); ++i) {
            if (names_reference(page_xobject(i), f)) add(i);
        }
        for (const std::int64_t form : out.xobjects) {
            if (!names_reference(form_xobject(form), f)) continue;
            const std::string g = std::to_string(form) + " 0 R";
            for (std::size_t j = 0; j < state.pages.size(); ++j) {
                if (names_reference(page_xobject(j), g)) add(j);
            }
        }
        return r;
    };

    scan_raw_objects(state.mb.view(), [&](const raw_object& object) {
        const std::string number = header_word(object.header);
        const std::string type = pdf::get_property(object.text, "Type");
        const std::string subtype = pdf::get_property(object.text, "Subtype");
        const bool image = base::same_text(subtype, "/Image");
        if (base::same_text(type, "/XObject") && !image) out.xobjects.push_back(leading_integer(number));
        if (!image) return;
        image_row row;
        row.number = number;
        row.width = pdf::get_property(object.text, "Width");
        row.height = pdf::get_property(object.text, "Height");
        row.colour_space = pdf::get_property(object.text, "ColorSpace");
        const std::size_t ref = base::find_ignoring_case(row.colour_space, " 0 R");
        if (ref != std::string::npos) {
            std::size_t d = ref;
            while (d > 0 && row.colour_space[d - 1] >= '0' && row.colour_space[d - 1] <= '9') --d;
            const std::int64_t target =
                leading_integer(std::string_view(row.colour_space).substr(d, ref - d));
            const std::string_view resolved = pdf::get_object(state, target, user);
            // A reference the reader cannot give stays shown as written.
            if (!resolved.empty()) row.colour_space = pdf::get_object_content(resolved);
        }
        row.pages = image_pages(number);
        if (!row.pages.empty()) out.rows.push_back(std::move(row));
    });
    return out;
}

std::string image_count_caption(std::size_t count) {
    if (count == 0) return {};
    if (count == 1) return "1 Image";
    return std::to_string(count) + " Images";
}

std::vector<font_row> list_fonts(std::string_view mb) {
    std::vector<font_row> rows;
    scan_raw_objects(mb, [&](const raw_object& object) {
        if (!base::same_text(pdf::get_property(object.text, "Type"), "/FontDescriptor")) return;
        std::string name;
        for (char c : pdf::get_property(object.text, "FontName")) {
            if (c != '/') name += c;
        }
        const std::size_t plus = name.find('+');
        if (plus != std::string::npos) name.erase(0, plus + 1);
        rows.push_back({header_word(object.header), std::move(name)});
    });
    return rows;
}

}  // namespace orvane::inspect
