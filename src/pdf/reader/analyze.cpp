// The reader's driver: one call per input file.
#include <string>

#include "base/limits.h"
#include "geometry/page_limit.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_closure.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/page_tree_node.h"
#include "pdf/reader/page_view.h"
#include "pdf/reader/xref_reader.h"
#include "pdf/reader/xref_sections.h"

namespace orvane::pdf {

namespace {

constexpr std::string_view not_valid = "Not a valid PDF.";
constexpr int progress_interval = 50;
// How far in a header is looked for (header_search).
constexpr std::size_t header_search_room = 1024;

void caption(reader_state& state, base::user_port& user, std::string_view text) {
    if (!state.options.captions) return;
    user.set_caption(text);
    user.repaint();
}

bool refuse(base::user_port& user, std::string_view message = not_valid) {
    user.message(message);
    return false;
}

// The object number `key` refers to; 0 when it is no reference.
std::int64_t reference_in(const pdf_object& dictionary, std::string_view key) {
    const pdf_object* value = dictionary.get(key);
    return value ? value->ref_number() : 0;
}

// The root of the tree that page `number` stands in: its topmost
// ancestor with /Kids, or `number` itself for a page of no real parent.
std::int64_t tree_root_above(reader_state& state, std::int64_t number) {
    std::int64_t root = number;
    walk_up_parents(state, parent_of(cached_object(state, number)), {number},
                    static_cast<std::size_t>(base::limits::max_tree_depth), nullptr, [&](std::int64_t up) {
                        if (!is_page_tree_node(cached_object(state, up))) return parent_step::stop;
                        root = up;
                        return parent_step::climb;
                    });
    return root;
}

// The refusal of a file that is no PDF names it, as a run of several files
// names each file it refuses: "a.txt: Not a valid PDF.".
std::string no_pdf_refusal(const reader_state& state) {
    if (state.file_name.empty() || !state.options.header_names_file) return state.options.header_message;
    return state.file_name + ": " + state.options.header_message;
}

}  // namespace

bool analyze(reader_state& state, base::user_port& user) {
    state.file_name = state.mb.name();
    state.field_fonts = 0;
    state.form.reset();
    const bool header = state.mb.compare(0, 4, "%PDF") == 0;
    if (!header && !state.options.header_search) return refuse(user, no_pdf_refusal(state));
    if (!header) {
        const std::size_t at = state.mb.view().substr(0, header_search_room).find("%PDF-");
        if (at != std::string_view::npos) state.mb = std::string(state.mb.view().substr(at));
        // A file whose header line stands a way in, or is missing, is a PDF
        // file when its objects give a catalog; anything else is refused as
        // no PDF, before the reading is announced.
        base::silent_user_port quiet;
        if (!read_xref_index(state, quiet)) {
            // An encrypted file is told so wherever its header stands.
            if (state.encrypted) return refuse(user, encrypted_refusal_for(state.mb));
            if (state.inflation_refused)
                return refuse(user, inflation_refusal(state.file_name, state.mb.size()));
            return refuse(user, no_pdf_refusal(state));
        }
        if (!detail::trailer_root_found(state, parse_object_text(state.trailer_object).value))
            return refuse(user, no_pdf_refusal(state));
        caption(state, user, state.options.analyze_caption);
    } else {
        caption(state, user, state.options.analyze_caption);
        if (!read_xref_index(state, user)) return false;
    }

    // A file without catalog, page tree or pages gives nothing a tool could
    // place; it is refused rather than read as a document of no pages.
    // The trailer of a classic file is its dictionary, that of a
    // cross-reference stream the stream's object text.
    const std::int64_t root_number = reference_in(parse_object_text(state.trailer_object).value, "Root");
    // A catalog or a tree lost with an object stream that does not unpack
    // takes every page with it: the refusal names the stream.
    const auto lost_with_stream = [&](std::int64_t number, std::string_view kind) {
        const std::int64_t stream = spoilt_stream_of(state, number);
        return refuse(user, lost_object_refusal(state.file_name, cut_object{kind, number, 0, 0, {}, 0, false},
                                                stream, state.spoilt_streams[stream], {}));
    };
    // Told so before any lookup tells it missing.
    if (root_number > 0 && spoilt_stream_of(state, root_number) != 0 &&
        find_object(state, root_number).empty())
        return lost_with_stream(root_number, "catalog");
    state.root_object.assign(root_number ? get_object(state, root_number, user) : std::string_view{});
    if (state.root_object.empty()) return refuse(user, state.options.root_message);
    // Numbers, not values, are held past this point: the walk of the page
    // tree may hand out the catalog edited (a catalog its own tree lists).
    std::int64_t pages_number = reference_in(cached_object(state, root_number), "Pages");
    // A /Pages that names a page of a real tree stands for that tree, as
    // qpdf corrects it: the catalog is handed out pointing at its root.
    if (pages_number > 0 && !is_page_tree_node(cached_object(state, pages_number))) {
        const std::int64_t tree_root = tree_root_above(state, pages_number);
        if (tree_root != pages_number) {
            object_text_parts parts = parse_object_text(state.root_object);
            parts.value.set("Pages", pdf_object::reference_to(tree_root));
            drop_cached_value(state, root_number);
            state.repaired_at[root_number] = state.repaired_objects.size();
            state.repaired_objects.push_back(parts.write());
            state.root_object = state.repaired_objects.back();
            pages_number = tree_root;
        }
    }
    // Nor is a file rebuilt from its objects that lacks the tree its
    // catalog names: an upload cut short before it, which no other reader
    // opens.
    if (pages_number > 0 && !holds_whole(state, pages_number) && spoilt_stream_of(state, pages_number) != 0)
        return lost_with_stream(pages_number, "page tree");
    if (state.xref_rebuilt && pages_number > 0 && !holds_whole(state, pages_number))
        return refuse(user, cut_object_refusal(state.file_name, cut_object{"page tree",
                                                                           pages_number,
                                                                           0,
                                                                           0,
                                                                           {},
                                                                           0,
                                                                           how_held(state, pages_number) ==
                                                                               object_held::absent}));
    state.pages_object.assign(pages_number ? get_object(state, pages_number, user) : std::string_view{});
    if (state.pages_object.empty()) {
        if (!state.options.accept_no_pages) return refuse(user);
        state.page_count = 0;
        state.pages.clear();
        state.page_dim.clear();
        state.page_rot.clear();
        state.diff_size = state.diff_rot = false;
        return true;
    }
    const pdf_object* count = cached_object(state, pages_number).get("Count");
    state.page_count = count ? count->as_int().value_or(0) : 0;

    state.pages.clear();
    caption(state, user, state.options.details_caption);
    get_pages(state, state.pages_object, user);
    if (state.lacking_object != 0) {
        const cut_object lacking{state.lacking_kind,      state.lacking_object,      state.lacking_page,
                                 state.lacking_last_page, state.lacking_stream_kind, state.lacking_stream,
                                 state.lacking_missing,   state.lacking_damaged};
        if (state.lacking_in_stream != 0)
            return refuse(user, lost_object_refusal(state.file_name, lacking, state.lacking_in_stream,
                                                    state.spoilt_streams[state.lacking_in_stream],
                                                    state.lacking_pages));
        return refuse(user, state.lacking_page != 0 ? cut_object_refusal(state.file_name, lacking)
                                                    : incomplete_file_refusal(state.file_name));
    }
    if (state.pages.empty() && !state.options.accept_no_pages) return refuse(user);
    // A page no unit could write at its size (a side of 10^20 points, or
    // thinner than a unit can measure beside its length) is refused as it
    // was read: every tool would write it with a box of no length.
    for (std::size_t k = 0; k < state.page_dim.size(); ++k) {
        const geometry::rect& box = state.page_dim[k];
        if (!geometry::format_holds(box.width(), box.height()))
            return refuse(
                user, geometry::source_page_text(static_cast<std::int64_t>(k) + 1, state.file_name) + " is " +
                          geometry::past_format_points_text(box.width(), box.height()) + ".");
        // Nor can a page of no width or height (a box [0 0 0 842]) show
        // anything: no tool draws, copies or keeps one.
        if (!geometry::page_has_size(box.width(), box.height()))
            return refuse(user,
                          geometry::source_page_text(static_cast<std::int64_t>(k) + 1, state.file_name) +
                              " has no width or height.");
    }
    if (state.options.depth == analysis_depth::page_walk) return true;

    // A form's fields may need the embedded fonts drawn: they are named
    // first among what a copy makes, the tool's own names after them.
    if (cached_object(state, root_number).has("AcroForm")) state.field_fonts = first_made_name;

    state.cxstream.clear();
    state.cxstream.reserve(state.pages.size());
    caption(state, user, state.options.resources_caption);
    if (state.options.captions) {
        user.set_progress_value(0);
        user.set_progress_maximum(static_cast<int>(state.pages.size() - 1));
    }
    // One list for every page's streams, which the table copies.
    std::vector<std::int64_t> streams;
    for (std::size_t i = 0; i < state.pages.size(); ++i) {
        if (state.options.captions && i % progress_interval == 0) {
            user.set_progress_value(static_cast<int>(i));
            user.repaint();
        }
        const std::string_view page = get_object(state, state.pages[i].number, user);
        get_contents(state, page, user, streams);
        state.cxstream.push_back(streams);
        let_go_of_page(state, state.pages[i].number);
    }
    return true;
}

}  // namespace orvane::pdf
