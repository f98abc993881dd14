#include "pdf/page_rewrite.h"

#include <cmath>
#include <cstdlib>

#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "pdf/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/page_reader.h"

namespace orvane::pdf {

namespace {

std::string reference_value(std::int64_t number) {
    return " " + std::to_string(number) + " 0 R";
}


// Comments removed, their line ends kept. Some producers (pdftocairo) put a
// comment inside a page dictionary; once the object is joined onto one line
// such a comment would swallow every entry after it.
std::string without_comments(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    int depth = 0;  // nesting of a literal string's parentheses
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (depth > 0) {
            out += c;
            if (c == '\\' && i + 1 < text.size()) {
                out += text[++i];
            } else if (c == '(') {
                ++depth;
            } else if (c == ')') {
                --depth;
            }
            continue;
        }
        if (c == '%') {
            while (i + 1 < text.size() && text[i + 1] != '\r' && text[i + 1] != '\n') ++i;
            continue;
        }
        if (c == '(') depth = 1;
        out += c;
    }
    return out;
}

}  // namespace

page_attribute_lookup reader_attributes(reader_state& state, base::user_port& user) {
    return [&state, &user](std::int64_t page, std::string_view key) {
        return get_page_dimension(state, page, key, user);
    };
}

catalog_options document_pages_catalog() {
    return {1, {"Outlines", "StructTreeRoot", "PageLabels", "Names", "Dests"}, false};
}

catalog_options imposition_catalog(std::int64_t page_tree_offset) {
    return {page_tree_offset, {"Outlines", "StructTreeRoot"}, false};
}

catalog_options bookmark_keeping_catalog(std::int64_t page_tree_offset) {
    return {page_tree_offset, {"Outlines", "StructTreeRoot"}, true};
}

catalog_options structure_tree_catalog(std::int64_t page_tree_offset) {
    return {page_tree_offset, {"StructTreeRoot"}, false};
}

catalog_options pages_kept_catalog() { return {0, {"StructTreeRoot"}, false, true}; }

catalog_options unchanged_catalog() { return {0, {}, false, true}; }

std::string new_root(std::string_view catalog_text, std::int64_t last_obj,
                     const catalog_options& options, bool ignore_bookmarks) {
    std::string text = options.keep_pages ? std::string(catalog_text)
                                          : replace_property(catalog_text, "Pages",
                                                             reference_value(last_obj + options.page_tree_offset));
    for (const std::string& key : options.removed_keys) {
        if (key == "Outlines" && options.outlines_condition && !ignore_bookmarks) continue;
        text = remove_property(text, key);
    }
    return text;
}

std::string new_root(reader_state& state, std::int64_t n, const catalog_options& options,
                     bool ignore_bookmarks, base::user_port& user) {
    const std::string_view text = get_object(state, n, user);
    if (text.empty()) return {};
    return new_root(text, state.last_obj, options, ignore_bookmarks);
}

int rotation_of(std::string_view value) {
    const double v = geometry::read_number(value);
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return 0;
    return static_cast<int>(std::trunc(v));
}

int displayed_turn(int rotation) { return ((rotation % 360) + 360) % 360; }

std::string exchange_box(std::string_view box) {
    const std::vector<std::string_view> f = base::blank_fields(box);
    if (f.size() != 4) return std::string(box);
    std::string out;
    for (const int i : {1, 0, 3, 2}) {
        if (!out.empty()) out += ' ';
        out.append(f[static_cast<std::size_t>(i)]);
    }
    return out;
}

std::string new_object(std::string_view page_text, const page_rewrite_input& input,
                       page_object_form form) {
    std::string text = replace_property(page_text, "Parent", reference_value(input.parent));
    // The new parent is a flat tree with no inherited entries: what the page
    // took from its old ancestors must now stand in its own dictionary.
    if (input.inherited) {
        for (const char* key : {"Resources", "MediaBox", "CropBox", "Rotate"}) {
            if (!get_property(text, key).empty()) continue;
            if (form == page_object_form::full && std::string_view(key) != "Resources" &&
                std::string_view(key) != "Rotate") {
                continue;  // the full form writes the reader's box and drops the others
            }
            const std::string value = input.inherited(input.page, key);
            if (value.empty()) continue;
            text = add_property(text, key, value);
        }
    }
    if (form == page_object_form::parent_only) return text;

    std::string box(input.box);
    // Undo the reader's exchange for every quarter turn it made one for
    // (-270 and 450 included), so the box is in the page's own coordinates.
    const int turn = displayed_turn(rotation_of(get_property(text, "Rotate")));
    if (input.box_exchanged && (turn == 90 || turn == 270)) box = exchange_box(box);
    text = replace_property(text, "MediaBox", "[" + box + "]");
    for (const char* key : {"CropBox", "ArtBox", "BleedBox", "TrimBox"}) {
        text = remove_property(text, key);
    }
    return single_space(without_comments(text));
}

}  // namespace orvane::pdf
