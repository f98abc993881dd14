#include "pdf/page/catalog_table.h"

#include <algorithm>
#include <array>

namespace orvane::pdf {

namespace {

using enum catalog_fate;

// A structure tree and article threads lead into the pages by reference
// and nothing rebuilds them: they stay only where every page stays the
// page it was. An outline is the user's to leave out wherever a copying
// tool moves pages (document pages and combine, which keep their first
// input's catalog, keep it whatever the user chose); on sheets it leads
// nowhere a reader can follow.
constexpr std::array<catalog_key_row, 12> rows{{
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
    {"Threads", kept, dropped, dropped, ""},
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

catalog_fate name_tree_fate(std::string_view key) {
    return key == "Dests" || key == "EmbeddedFiles" ? rebuilt : kept;
}

}  // namespace orvane::pdf
