#include "tools/imposition/imposition_writer.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "pdf/bookmarks.h"
#include "pdf/drawn_forms.h"
#include "pdf/filters.h"
#include "pdf/form_object.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/page_rewrite.h"

namespace orvane {

pdf::copy_writer_options imposition_writer_options(const app_state& state, std::string caption) {
    pdf::copy_writer_options options;
    options.catalog = pdf::imposition_catalog();
    options.pages = pdf::page_handling::form_object;
    options.tool_caption = std::move(caption);
    options.ignore_bookmarks = state.ignore_bookmarks;
    if (!state.filters.empty()) options.forms.filters = state.filters;
    return options;
}

namespace {

// Whether `text` holds `name` ("/XYZ") anywhere. Every object copied is
// searched: the name is found from its first letter, which stands far more
// rarely in an object than the "/" that opens each of its names.
bool holds_name(std::string_view text, std::string_view name) {
    for (std::size_t at = text.find(name[1], 1); at != std::string_view::npos;
         at = text.find(name[1], at + 1))
        if (text.compare(at - 1, name.size(), name) == 0) return true;
    return false;
}

}  // namespace

void carry_named_destinations(pdf::copy_writer_options& options, pdf::reader_state& state,
                              base::user_port& user, const std::vector<std::int64_t>& shown,
                              const std::vector<pdf::reference>& new_pages,
                              const std::vector<drawn_page>& drawn) {
    const std::vector<pdf::placement> forms =
        drawn.empty() ? std::vector<pdf::placement>() : pdf::page_form_placements(state, options.forms, user);
    pdf::page_mapping mapping;
    for (std::size_t k = 0; k < shown.size() && k < new_pages.size(); ++k) {
        const auto p = static_cast<std::size_t>(shown[k]);
        if (shown[k] < 0 || p >= state.pages.size()) continue;
        if (k < drawn.size() && p < forms.size())
            mapping.place(state.pages[p].number, new_pages[k].number, pdf::then(forms[p], drawn[k].matrix),
                          drawn[k].visible);
        else
            mapping.place(state.pages[p].number, new_pages[k].number, pdf::placement{});
    }
    mapping.drop_unshown();
    auto carry = std::make_shared<pdf::carry_over>(state, user);
    carry->set_mapping(std::move(mapping));
    options.copy_object = [carry](std::int64_t n, std::string_view text) -> std::optional<std::string> {
        // Every destination array names its view ("/XYZ", "/Fit..."): an
        // object without one, and listing no name that is dropped, is
        // passed over unread.
        if (!carry->lists_dropped_names(n) && !holds_name(text, "/XYZ") && !holds_name(text, "/Fit"))
            return std::nullopt;
        return carry->copy_object(n, text);
    };
}

namespace {

// What a tool's phase wrote that tells which sheet draws which page: its
// page objects (in the order written), the data of its content streams and
// its small dictionaries (resources named by reference).
struct sheets_written {
    std::shared_ptr<pdf::carry_over> carry;
    pdf::form_options forms;
    std::unordered_set<std::int64_t> holders, waiting;
    std::vector<std::pair<std::int64_t, pdf::pdf_object>> sheets;
    std::unordered_map<std::int64_t, std::string> streams;
    std::unordered_map<std::int64_t, pdf::pdf_object> dictionaries;
    bool mapped = false;
};

// The tool's own objects are small; a large one is an image or a font.
constexpr std::size_t largest_read_back = 1 << 22;

void note_written(sheets_written& seen, std::int64_t n, std::string_view text) {
    if (text.size() > largest_read_back) return;
    const std::string_view value = pdf::object_value(text);
    if (value.substr(0, 2) != "<<") return;
    pdf::pdf_object dictionary = pdf::pdf_object::parse_owned(std::string(pdf::dictionary_of(value)));
    if (!dictionary.is_dictionary()) return;
    if (const auto extent = pdf::find_stream_extent(text)) {
        // A content stream has no subtype; a tool may compress its own.
        if (dictionary.has("Subtype")) return;
        const std::string_view data = text.substr(extent->data, extent->data_end - extent->data);
        const std::string_view filter = dictionary.text_of("Filter");
        if (filter.empty()) {
            seen.streams.emplace(n, std::string(data));
        } else if (filter == "/FlateDecode") {
            pdf::decode_result decoded = pdf::inflate(data, largest_read_back);
            if (decoded.ok) seen.streams.emplace(n, std::move(decoded.bytes));
        }
        return;
    }
    if (dictionary.text_of("Type") == "/Page")
        seen.sheets.emplace_back(n, std::move(dictionary));
    else
        seen.dictionaries.emplace(n, std::move(dictionary));
}

// Which sheet shows which page, read back from the sheets written.
void map_sheets(sheets_written& seen, pdf::reader_state& state, base::user_port& user) {
    const std::vector<pdf::placement> forms = pdf::page_form_placements(state, seen.forms, user);
    std::unordered_map<std::int64_t, std::size_t> page_of;
    for (std::size_t k = 0; k < state.pages.size(); ++k) page_of.emplace(state.pages[k].number, k);
    const auto direct = [&](const pdf::pdf_object* v) -> const pdf::pdf_object* {
        if (!v || !v->is_reference()) return v;
        const auto it = seen.dictionaries.find(v->ref_number());
        return it == seen.dictionaries.end() ? nullptr : &it->second;
    };
    pdf::page_mapping mapping;
    for (const auto& [number, sheet] : seen.sheets) {
        std::string content;
        const pdf::pdf_object* contents = sheet.get("Contents");
        const auto add = [&](const pdf::pdf_object& item) {
            const auto it = item.is_reference() ? seen.streams.find(item.ref_number()) : seen.streams.end();
            if (it != seen.streams.end()) content += it->second + "\n";
        };
        if (contents && contents->is_array())
            for (const pdf::pdf_object& item : contents->items()) add(item);
        else if (contents)
            add(*contents);
        const pdf::pdf_object* resources = direct(sheet.get("Resources"));
        const pdf::pdf_object* xobjects = resources ? direct(resources->get("XObject")) : nullptr;
        if (!xobjects || !xobjects->is_dictionary()) continue;
        std::optional<geometry::rect> box;
        if (const pdf::pdf_object* media = sheet.get("MediaBox");
            media && media->is_array() && media->items().size() >= 4) {
            double v[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < 4; ++k) v[k] = media->items()[k].number().value_or(0);
            box = geometry::rect(v[0], v[1], v[2], v[3]);
        }
        for (const pdf::drawn_form& drawn : pdf::drawn_forms(content)) {
            const pdf::pdf_object* form = xobjects->get(drawn.name);
            if (!form || !form->is_reference()) continue;
            const auto page = page_of.find(form->ref_number());
            if (page == page_of.end()) continue;
            std::optional<geometry::rect> visible = drawn.clip;
            if (box) visible = visible ? visible->intersect(*box) : *box;
            const std::size_t k = page->second;
            mapping.place(state.pages[k].number, number,
                          pdf::then(k < forms.size() ? forms[k] : pdf::placement{}, drawn.matrix), visible);
        }
    }
    mapping.drop_unshown();
    seen.carry->set_mapping(std::move(mapping));
    seen.mapped = true;
}

}  // namespace

void carry_sheet_destinations(pdf::copy_writer_options& options, pdf::reader_state& state,
                              base::user_port& user) {
    auto seen = std::make_shared<sheets_written>();
    seen->carry = std::make_shared<pdf::carry_over>(state, user);
    seen->forms = options.forms;
    seen->holders = seen->carry->name_holders();
    const auto root = pdf::catalog_reference(state);
    const std::int64_t catalog = root ? root->number : 0;
    options.after_phase = [seen, catalog](std::int64_t n, std::string_view text) {
        // The catalog waits when it holds destinations in place or leads to
        // some (an open action, a name tree).
        const bool leads = n == catalog && (holds_name(text, "/OpenAction") || holds_name(text, "/Dests"));
        if (!leads && seen->holders.count(n) == 0 && !holds_name(text, "/XYZ") && !holds_name(text, "/Fit"))
            return false;
        seen->waiting.insert(n);
        return true;
    };
    // A file without destinations has nothing waiting: its sheets are not
    // read back.
    options.phase_object = [seen](std::int64_t n, std::string_view text) {
        if (!seen->waiting.empty()) note_written(*seen, n, text);
    };
    options.copy_object = [seen, &state, &user](std::int64_t n,
                                                std::string_view text) -> std::optional<std::string> {
        if (seen->waiting.count(n) == 0) return std::nullopt;
        if (!seen->mapped) map_sheets(*seen, state, user);
        return seen->carry->copy_object(n, text);
    };
}

}  // namespace orvane
