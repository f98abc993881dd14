#include "tools/inspect/pdf_info/pdf_info.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/annotation_showing.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/source_objects.h"
#include "pdf/reader/xref_reader.h"

namespace orvane::inspect {

namespace {

constexpr std::string_view cr = "\r";

std::string length_text(double points, geometry::unit u) {
    return geometry::fixed_number(geometry::pref_units(points, u), 2);
}

std::string size_text(const geometry::rect& box, geometry::unit u) {
    return length_text(box.width(), u) + " x " + length_text(box.height(), u) + " " + geometry::unit_text(u);
}

std::string encryption_notice(bool encrypted) { return encrypted ? "Encrypted File.\r\r" : ""; }

}  // namespace

pdf::reader_options information_options(geometry::unit preferred) {
    pdf::reader_options o;
    o.depth = pdf::analysis_depth::page_walk;
    o.captions = false;
    o.size_walk_caption = false;
    o.check_pages = true;
    o.diff_size_every_page = true;
    o.sizes = pdf::size_range::minimum_and_maximum;
    o.filter_missing_by_catalog = false;
    o.refuse_encrypted_classic = false;
    o.header_message = "Not a standard PDF.";
    o.header_names_file = false;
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
        r.xref_stream = !pdf::classic_section_at(mb, pdf::newest_section_offset(mb));
    }
    r.read = pdf::analyze(state, user);
    r.encrypted = r.read && !r.xref_stream && state.encrypted;
    return r;
}

namespace {
// A page's own /Rotate as the file writes it, shown as it stands; "" for a
// page without one.
std::string written_rotation(pdf::reader_state& state, std::size_t page) {
    if (page >= state.pages.size()) return {};
    const pdf::pdf_object* own = pdf::source_object(state, state.pages[page].number).get("Rotate");
    return own ? pdf::one_line_value(own->source()) : std::string();
}
}  // namespace

information_text information_summary(pdf::reader_state& state, geometry::unit preferred, bool encrypted) {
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
        if (state.diff_rot) text += "     Rotate " + written_rotation(state, i);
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
        // Each page as the file names it, "12 0 R".
        const pdf::reference& page = state.pages[i];
        text += std::to_string(i + 1) + "\t" + std::to_string(page.number) + " " +
                std::to_string(page.generation) + " R";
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

namespace {

// What the document draws with: every image and font the pages' resources
// name, and those of the appearances of the pages' annotations and of the
// form's default resources, through references, inherited resources, object
// streams and forms inside forms, each object once and in the order the walk
// first meets it.
class resource_walk {
public:
    // Each press lists afresh: what it misses is named again, once.
    resource_walk(pdf::reader_state& state, base::user_port& user) : state_(state), user_(user) {
        state_.missing_told.clear();
    }

    void walk_pages() {
        for (std::size_t i = 0; i < state_.pages.size(); ++i) {
            page_ = i;
            walked_.clear();
            const std::int64_t number = state_.pages[i].number;
            if (pdf::get_object(state_, number, user_).empty()) continue;
            walk(pdf::page_resources(state_, number, user_), 0);
            // A filled field or a stamp prints with the fonts and images of
            // its appearances, which the page's own resources need not name.
            // The reader has parsed every page already: its value is kept.
            const pdf::pdf_object& page = pdf::source_object(state_, number);
            if (const auto annots = pdf::page_annotation_array(state_, page)) {
                for (const pdf::pdf_object& annot : annots->items()) {
                    pdf::pdf_object own;
                    const pdf::pdf_object& dict =
                        annot.is_reference() ? read_once(annot.ref_number(), own) : annot;
                    if (const pdf::pdf_object* ap = entry(dict, "AP")) walk_appearances(*ap);
                }
            }
        }
        // The form's default resources belong to no page.
        page_ = no_page;
        walked_.clear();
        const pdf::pdf_object& catalog = pdf::catalog_object(state_);
        if (const pdf::pdf_object* acroform = entry(catalog, "AcroForm")) {
            if (const pdf::pdf_object* dr = acroform->get("DR")) walk(*dr, 0);
        }
    }

    // A value, opened when it is a reference.
    const pdf::pdf_object& opened(const pdf::pdf_object& value) {
        return value.is_reference() ? value_of(value.ref_number()) : value;
    }

    // A value as the column shows it: a reference opened one level, or as
    // written when the object cannot be given; empty for none.
    std::string shown(const pdf::pdf_object* value) {
        if (!value) return {};
        const std::string_view text = opened(*value).source();
        return pdf::single_space(text.empty() ? value->source() : text);
    }

    // `dict` is the object's value, a stream's dictionary without its data;
    // it lives as long as the walk.
    struct image {
        std::int64_t number = 0;
        const pdf::pdf_object* dict = nullptr;
        std::vector<std::size_t> pages;
    };
    struct font {
        std::int64_t number = 0;
        const pdf::pdf_object* dict = nullptr;
    };
    std::vector<image> images;
    std::vector<font> fonts;

private:
    // An object's text, fetched through the lookup the first time the pass
    // meets the object, so that a missing object is reported once however
    // many pages name it; later without a message.
    std::string_view text_of(std::int64_t number) {
        return met(number) ? pdf::get_object(state_, number, user_) : pdf::source_object_text(state_, number);
    }

    // Whether the pass meets the object for the first time.
    bool met(std::int64_t number) {
        const auto at = state_.index.find(number);
        if (!at) return unindexed_met_.insert(number).second;
        if (met_.size() < state_.entries.size()) met_.resize(state_.entries.size(), false);
        const bool first = !met_[*at];
        met_[*at] = true;
        return first;
    }

    // An object's value (a stream's dictionary), from the reader's cache:
    // the resources, images and fonts that many pages share are parsed once
    // for the file. The value's views stay in the reader's buffers, which
    // hold until the next file; the table's nodes stay where they are as it
    // grows.
    const pdf::pdf_object& value_of(std::int64_t number) {
        if (met(number)) pdf::get_object(state_, number, user_);
        return pdf::source_object(state_, number);
    }

    // An object's value for a walk that reads it once (a page's
    // annotations, their appearance streams): the kept one, or parsed into
    // `own` and not kept. A long form's widgets and appearances kept for
    // the whole pass would cost more to hold and free than to read.
    const pdf::pdf_object& read_once(std::int64_t number, pdf::pdf_object& own) {
        if (met(number)) pdf::get_object(state_, number, user_);
        return pdf::object_once(state_, number, own);
    }

    const pdf::pdf_object* entry(const pdf::pdf_object& dict, std::string_view key) {
        const pdf::pdf_object* value = dict.get(key);
        return value ? &opened(*value) : nullptr;
    }

    // The normal, rollover and down appearances, each a stream or a
    // dictionary of states that name streams.
    void walk_appearances(const pdf::pdf_object& ap) {
        for (const char* kind : {"N", "R", "D"}) {
            const pdf::pdf_object* value = ap.get(kind);
            if (!value) continue;
            if (value->is_reference() && pdf::find_stream_data(text_of(value->ref_number()))) {
                walk_owner(value->ref_number(), 0);
                continue;
            }
            for (const pdf::dictionary_entry& e : opened(*value).entries()) {
                if (e.value.is_reference()) walk_owner(e.value.ref_number(), 0);
            }
        }
    }

    void walk(const pdf::pdf_object& resources_value, int depth) {
        if (depth > base::limits::max_tree_depth) return;
        const pdf::pdf_object& resources = opened(resources_value);
        if (const pdf::pdf_object* xobjects = entry(resources, "XObject")) {
            for (const pdf::dictionary_entry& e : xobjects->entries()) {
                if (!e.value.is_reference()) continue;
                const std::int64_t number = e.value.ref_number();
                const pdf::pdf_object& dict = value_of(number);
                // As the name reads decoded ("/Im#61ge" is an image).
                if (dict.has_name_in_any_case("Subtype", "Image")) {
                    add_image(number, dict);
                } else if (dict.has_name_in_any_case("Subtype", "Form")) {
                    walk_owner(number, depth);
                }
            }
        }
        if (const pdf::pdf_object* fonts_dict = entry(resources, "Font")) {
            for (const pdf::dictionary_entry& e : fonts_dict->entries()) {
                if (!e.value.is_reference()) continue;
                const std::int64_t number = e.value.ref_number();
                const pdf::pdf_object& dict = value_of(number);
                if (dict.source().empty()) continue;
                if (font_seen_.insert(number).second) fonts.push_back({number, &dict});
                // A Type 3 font draws its glyphs with resources of its own.
                walk_owner(number, depth);
            }
        }
        // A tiling pattern paints with resources of its own too.
        if (const pdf::pdf_object* patterns = entry(resources, "Pattern")) {
            for (const pdf::dictionary_entry& e : patterns->entries()) {
                if (e.value.is_reference()) walk_owner(e.value.ref_number(), depth);
            }
        }
    }

    // The resources of a form, font or pattern, once per page: a form drawn
    // twice adds nothing new, and one that draws itself ends here.
    void walk_owner(std::int64_t number, int depth) {
        if (!walked_.insert(number).second) return;
        pdf::pdf_object own;
        if (const pdf::pdf_object* resources = read_once(number, own).get("Resources"))
            walk(*resources, depth + 1);
    }

    void add_image(std::int64_t number, const pdf::pdf_object& dict) {
        auto [at, added] = image_index_.try_emplace(number, images.size());
        if (added) images.push_back({number, &dict, {}});
        auto& pages = images[at->second].pages;
        if (page_ != no_page && (pages.empty() || pages.back() != page_)) pages.push_back(page_);
    }

    static constexpr std::size_t no_page = static_cast<std::size_t>(-1);
    pdf::reader_state& state_;
    base::user_port& user_;
    std::size_t page_ = 0;
    std::unordered_set<std::int64_t> walked_;
    std::unordered_set<std::int64_t> font_seen_;
    std::unordered_map<std::int64_t, std::size_t> image_index_;
    std::vector<bool> met_;  // by position in the reader's index
    std::unordered_set<std::int64_t> unindexed_met_;
};

}  // namespace

image_list list_images(pdf::reader_state& state, base::user_port& user) {
    static const std::vector<pdf::pdf_object> no_items;
    image_list out;
    resource_walk walk(state, user);
    walk.walk_pages();
    for (const auto& image : walk.images) {
        image_row row;
        row.number = std::to_string(image.number);
        const pdf::pdf_object& dict = *image.dict;
        for (auto [key, field] : {std::pair{"Width", &row.width}, std::pair{"Height", &row.height}}) {
            const pdf::pdf_object* value = dict.get(key);
            *field = value ? pdf::single_space(value->source()) : std::string();
        }
        const pdf::pdf_object* space = dict.get("ColorSpace");
        row.colour_space = walk.shown(space);
        // An indexed space is shown without its lookup table, whose bytes
        // are no text: its base as the column shows any space, and its
        // highest index.
        const std::vector<pdf::pdf_object>& items = space ? walk.opened(*space).items() : no_items;
        if (items.size() >= 3 && items[0].is_name() && base::same_text(items[0].name_text(), "Indexed"))
            row.colour_space = "[/Indexed " + walk.shown(&items[1]) + " " + walk.shown(&items[2]) + "]";
        for (const std::size_t page : image.pages)
            row.pages += (row.pages.empty() ? "" : ", ") + std::to_string(page + 1);
        out.rows.push_back(std::move(row));
    }
    return out;
}

std::string image_count_caption(std::size_t count) {
    if (count == 0) return {};
    if (count == 1) return "1 Image";
    return std::to_string(count) + " Images";
}

std::vector<font_row> list_fonts(pdf::reader_state& state, base::user_port& user) {
    std::vector<font_row> rows;
    resource_walk walk(state, user);
    walk.walk_pages();
    for (const auto& font : walk.fonts) {
        std::string name;
        for (char c : walk.shown(font.dict->get("BaseFont"))) {
            if (c != '/') name += c;
        }
        const std::size_t plus = name.find('+');
        if (plus != std::string::npos) name.erase(0, plus + 1);
        rows.push_back({std::to_string(font.number), std::move(name)});
    }
    return rows;
}

}  // namespace orvane::inspect
