#include "pdf/page/catalog_table.h"

#include <algorithm>
#include <array>

namespace orvane::pdf {

namespace {

using enum catalog_fate;

// A structure tree and article threads lead into the pages by reference
// and nothing rebuilds them: they stay only where every page stays the
// page it was, and with the tree goes the mark that says the content is
// tagged for one. An outline is the user's to leave out wherever a copying
// tool moves pages (document pages and combine, which keep their first
// input's catalog, keep it whatever the user chose); on sheets it leads
// nowhere a reader can follow. A print range names pages by their place,
// which moves with them. The usage rights sign the source's bytes, which
// no output keeps; the document parts name the source's pages by
// reference and by count.
constexpr std::array<catalog_key_row, 17> rows{{
    {"Type", kept, rebuilt, rebuilt, "the output's catalog"},
    {"Pages", kept, rebuilt, rebuilt, "the output's page tree"},
    {"Outlines", rebuilt, outline_rule, dropped, "outline carry"},
    {"Dests", rebuilt, rebuilt, rebuilt, "destination carry"},
    {"Names", rebuilt, rebuilt, rebuilt, "destination carry and attachments (name_tree_fate)"},
    {"AcroForm", rebuilt, rebuilt, rebuilt, "field carry"},
    {"PageLabels", rebuilt, rebuilt, rebuilt, "page labels"},
    {"OCProperties", kept, rebuilt, rebuilt, "the layers of the sources"},
    {"Extensions", kept, rebuilt, rebuilt, "the extensions of the sources"},
    {"OpenAction", rebuilt, rebuilt, rebuilt, "carry plan"},
    {"StructTreeRoot", kept, dropped, dropped, ""},
    {"MarkInfo", kept, rebuilt, rebuilt, "catalog rewrite (marks_without_tree)"},
    {"ViewerPreferences", kept, rebuilt, rebuilt, "carry plan (preferences_for_pages)"},
    {"PageMode", rebuilt, rebuilt, rebuilt, "catalog rewrite (opens_missing_outline)"},
    {"Threads", kept, rebuilt, dropped, "kept where each page stays its object; carry_threads"},
    {"Perms", dropped, dropped, dropped, ""},
    {"DPartRoot", kept, dropped, dropped, ""},
}};

}  // namespace

std::span<const catalog_key_row> catalog_table() { return rows; }

catalog_fate catalog_key_fate(std::string_view key, output_kind kind) {
    const auto row =
        std::find_if(rows.begin(), rows.end(), [&](const catalog_key_row& r) { return r.key == key; });
    if (row == rows.end()) return kept;
    switch (kind) {
        case output_kind::pages_kept: return row->kept;
        case output_kind::pages_remapped: return row->remapped;
        case output_kind::pages_imposed: return row->imposed;
        case output_kind::as_it_stands: return key == "Pages" ? rebuilt : kept;
    }
    return kept;
}

bool catalog_key_carried(std::string_view key, output_kind kind, bool ignore_bookmarks) {
    const catalog_fate fate = catalog_key_fate(key, kind);
    return fate != dropped && !(fate == outline_rule && ignore_bookmarks);
}

bool page_key_carried(std::string_view key, output_kind kind) {
    return key != "DPart" || catalog_key_carried("DPartRoot", kind, false);
}

std::optional<pdf_object> marks_without_tree(const pdf_object& mark_info) {
    if (!mark_info.is_dictionary()) return std::nullopt;
    pdf_object marks = mark_info;
    marks.erase("Marked");
    if (marks.entries().empty()) return std::nullopt;
    return marks;
}

namespace {

// The output pages that show a page of the print range `range` ([first
// last ...], pages counted from 1 as the range counts them) as ranges of
// their own, a run of pages one range; nullopt where it reads as no ranges
// or none of its pages is shown. `shown` holds a page index from 0.
std::optional<pdf_object> print_range_shown(const pdf_object& range, const std::vector<std::int64_t>& shown) {
    if (!range.is_array() || range.items().empty() || range.items().size() % 2 != 0) return std::nullopt;
    std::vector<std::pair<std::int64_t, std::int64_t>> named;
    for (std::size_t k = 0; k < range.items().size(); k += 2) {
        const auto first = range.items()[k].as_int();
        const auto last = range.items()[k + 1].as_int();
        if (!first || !last || *first < 1 || *last < *first) return std::nullopt;
        named.emplace_back(*first, *last);
    }
    const auto is_named = [&named](std::int64_t index) {
        return index >= 0 && std::any_of(named.begin(), named.end(), [index](const auto& r) {
                   return index + 1 >= r.first && index + 1 <= r.second;
               });
    };
    pdf_object out = pdf_object::array(made_blanks::between);
    std::size_t k = 0;
    while (k < shown.size()) {
        if (!is_named(shown[k])) {
            ++k;
            continue;
        }
        const std::size_t first = k;
        while (k + 1 < shown.size() && is_named(shown[k + 1])) ++k;
        out.push_back(pdf_object::integer(static_cast<std::int64_t>(first) + 1));
        out.push_back(pdf_object::integer(static_cast<std::int64_t>(k) + 1));
        ++k;
    }
    if (out.items().empty()) return std::nullopt;
    return out;
}

}  // namespace

std::optional<pdf_object> preferences_for_pages(const pdf_object& preferences,
                                                const std::optional<std::vector<std::int64_t>>& shown) {
    if (!preferences.is_dictionary()) return std::nullopt;
    pdf_object edited = preferences;
    if (const pdf_object* range = preferences.get("PrintPageRange")) {
        std::optional<pdf_object> kept = shown ? print_range_shown(*range, *shown) : std::nullopt;
        if (kept)
            edited.set("PrintPageRange", std::move(*kept));
        else
            edited.erase("PrintPageRange");
    }
    if (edited.entries().empty()) return std::nullopt;
    return edited;
}

std::string_view sheet_duplex(turn_edge edge, const sheet_shapes& shapes) {
    if (edge == turn_edge::none || shapes.square != 0 || (shapes.wide != 0) == (shapes.tall != 0)) return {};
    const bool side_is_long = shapes.tall != 0;
    const bool over_long = edge == turn_edge::side ? side_is_long : !side_is_long;
    return over_long ? "DuplexFlipLongEdge" : "DuplexFlipShortEdge";
}

std::optional<pdf_object> preferences_for_sheets(const pdf_object* preferences,
                                                 std::optional<std::string_view> duplex) {
    pdf_object edited = pdf_object::dictionary(made_blanks::between);
    if (preferences && preferences->is_dictionary()) {
        edited = *preferences;
        edited.erase("PrintPageRange");
        if (duplex) edited.erase("Duplex");
    }
    if (duplex && !duplex->empty()) edited.set("Duplex", pdf_object::name(*duplex));
    if (edited.entries().empty()) return std::nullopt;
    return edited;
}

bool opens_missing_outline(const pdf_object& catalog, const pdf_object* mode) {
    return catalog.is_dictionary() && !catalog.has("Outlines") && mode && mode->is_name("UseOutlines");
}

catalog_fate name_tree_fate(std::string_view key) {
    return key == "Dests" || key == "EmbeddedFiles" ? rebuilt : kept;
}

}  // namespace orvane::pdf
