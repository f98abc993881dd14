#include "pdf/page_rewrite.h"

#include <cmath>
#include <cstdlib>

#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_cache.h"
#include "pdf/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/page_boxes.h"
#include "pdf/page_reader.h"
#include "pdf/page_view.h"
#include "pdf/page_writer.h"

namespace orvane::pdf {

page_attribute_lookup reader_attributes(reader_state& state, base::user_port& user) {
    return [&state, &user](std::int64_t page, std::string_view key) {
        return get_page_dimension(state, page, key, user);
    };
}

catalog_options document_pages_catalog() {
    return {{"Outlines", "StructTreeRoot", "PageLabels", "Names", "Dests"}, false};
}

catalog_options imposition_catalog() { return {{"Outlines", "StructTreeRoot"}, false}; }

catalog_options bookmark_keeping_catalog() { return {{"Outlines", "StructTreeRoot"}, true}; }

catalog_options entry_setting_catalog(std::string key, pdf_object value) {
    catalog_options o;
    o.removed_keys.clear();
    o.keep_pages = true;
    o.set_entries.emplace_back(std::move(key), std::move(value));
    return o;
}

catalog_options structure_tree_catalog() {
    catalog_options o;
    o.removed_keys = {"StructTreeRoot"};
    return o;
}

catalog_options pages_kept_catalog() {
    catalog_options o = structure_tree_catalog();
    o.keep_pages = true;
    return o;
}

catalog_options unchanged_catalog() {
    catalog_options o = pages_kept_catalog();
    o.removed_keys.clear();
    return o;
}

reference new_page_tree(const reader_state& state, const catalog_options& options) {
    if (options.page_tree) return *options.page_tree;
    return {state.last_obj + 1, 0};
}

namespace {

void edit_root(pdf_object& catalog, reference page_tree, const catalog_options& options,
               bool ignore_bookmarks) {
    if (!options.keep_pages)
        catalog.set("Pages", pdf_object::reference_to(page_tree.number, page_tree.generation));
    for (const std::string& key : options.removed_keys) {
        if (key == "Outlines" && options.outlines_condition && !ignore_bookmarks) continue;
        catalog.erase(key);
    }
    for (const auto& [key, value] : options.set_entries) catalog.set(key, value);
}

}  // namespace

std::string new_root(reader_state& state, std::int64_t n, const catalog_options& options,
                     bool ignore_bookmarks, base::user_port& user) {
    const std::string_view text = get_object(state, n, user);
    if (text.empty()) return {};
    object_text_parts parts = cached_parts(state, n, text);
    edit_root(parts.value, new_page_tree(state, options), options, ignore_bookmarks);
    return parts.write();
}

bool make_turn_whole(reader_state& state, pdf_object& value) {
    const pdf_object* rotate = value.get("Rotate");
    if (!rotate) return false;
    const std::string_view type = value.text_of("Type");
    if (type != "/Page" && type != "/Pages") return false;
    const pdf_object& turn = rotate->is_reference() ? cached_object(state, rotate->ref_number()) : *rotate;
    if (!turn_written_as_real(turn)) return false;
    value.set("Rotate", whole_turn(turn));
    return true;
}

std::optional<std::string> with_whole_turn(reader_state& state, std::int64_t n, std::string_view text) {
    // Only a dictionary's own entries are looked at: a stream's data (an
    // image's, a font's) is not searched.
    if (text.substr(0, text.find("stream")).find("Rotate") == std::string_view::npos) return std::nullopt;
    object_text_parts parts = cached_parts(state, n, text);
    if (!make_turn_whole(state, parts.value)) return std::nullopt;
    return parts.write();
}

void rewrite_page(pdf_object& page, const page_rewrite_input& input, page_object_form form) {
    page.set("Parent", pdf_object::reference_to(input.parent));
    // Its own turn as a real number ("90.0") is written as the whole one.
    if (const pdf_object* rotate = page.get("Rotate"); rotate && turn_written_as_real(*rotate))
        page.set("Rotate", whole_turn(*rotate));
    // The new parent is a flat tree with no inherited entries: what the page
    // took from its old ancestors must now stand in its own dictionary.
    if (input.inherited) {
        for (const std::string_view key : page_view::inheritable) {
            if (page.has(key)) continue;
            if (form == page_object_form::full && key != "Resources" && key != "Rotate") {
                continue;  // the full form writes the reader's box and drops the others
            }
            std::string value = input.inherited(input.page, key);
            if (value.empty()) continue;
            pdf_object read = pdf_object::parse_owned(std::move(value));
            // A turn is carried as the quarter turn every reader of this
            // system takes it for ("450", "90.0" and "-270" alike: 90).
            if (key == "Rotate") read = whole_turn(read);
            page.set(key, std::move(read));
        }
    }
    if (form == page_object_form::parent_only) return;

    geometry::rect box = input.box;
    // Undo the reader's exchange for every quarter turn it made one for
    // (-270 and 450 included), so the box is in the page's own coordinates.
    if (input.box_exchanged && (input.turn == 90 || input.turn == 270)) box = box.swapped();
    // The reader's box is in points; the page keeps its /UserUnit, so its
    // box is written in its units.
    const pdf_object* unit = page.get("UserUnit");
    page.set("MediaBox", box_value(in_units(box, user_unit(unit ? unit->number() : std::nullopt))));
    for (const char* key : {"CropBox", "ArtBox", "BleedBox", "TrimBox"}) page.erase(key);
}

namespace {

std::string written_page(const object_text_parts& parts, page_object_form form) {
    // A damaged string can leave a "%" outside it: the full form's join must
    // still take no comment onto the line.
    if (form == page_object_form::full) return one_line_value(parts.write());
    return parts.write();
}

}  // namespace

std::string new_object(reader_state& state, std::int64_t n, const page_rewrite_input& input,
                       page_object_form form, base::user_port& user) {
    const std::string_view text = get_object(state, n, user);
    if (text.empty()) return {};
    object_text_parts parts = cached_parts(state, n, text);
    make_turn_whole(state, parts.value);
    // A unit given by reference is written as its number, which the box
    // is measured by.
    if (const pdf_object* unit = parts.value.get("UserUnit"); unit && unit->is_reference())
        parts.value.set("UserUnit", cached_object(state, unit->ref_number()));
    rewrite_page(parts.value, input, form);
    return written_page(parts, form);
}

}  // namespace orvane::pdf
