// A page's resources and content streams, and the closure of objects that
// a set of pages needs.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/limits.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/page_tree_node.h"
#include "pdf/reader/page_view.h"
#include "pdf/reference_map.h"

namespace orvane::pdf {

namespace {

// Appends the streams that `ref` leads to, opening array objects in place.
// `open` holds the array objects being opened, so one that lists itself ends.
// A text with stream data is a stream without its dictionary being parsed:
// the copy that draws the page parses it, once, for its coding and length.
// Any other is parsed once and not kept; a dictionary that gives a /Length
// stands for a stream too.
void collect_streams(reader_state& state, std::int64_t number, base::user_port& user,
                     std::vector<std::int64_t>& out, std::unordered_set<std::int64_t>& open) {
    const std::string_view text = get_object(state, number, user);
    if (text.empty()) return;
    if (find_stream_data(text)) {
        out.push_back(number);
        return;
    }
    pdf_object own;
    const pdf_object& array = object_once(state, number, text, own);
    if (array.has("Length")) {
        out.push_back(number);
        return;
    }
    if (open.size() >= static_cast<std::size_t>(base::limits::max_tree_depth) || !open.insert(number).second)
        return;
    if (array.is_array())
        for (const pdf_object& item : array.items())
            if (item.is_reference()) collect_streams(state, item.ref_number(), user, out, open);
    open.erase(number);
}

constexpr std::size_t short_text = 4096;

// Whether object `number` is a node of the page tree, told by its /Type as
// any object a page reaches is (page_tree_node.h): read from the cache when
// it is there, else parsed and not kept, since a closure meets every object
// of its pages once and most are never asked again. A short text without
// the bytes of the name holds no such entry, and most objects are passed on
// that alone (a long one is mostly stream data, which the parse never reads);
// the name is looked for without its "/", a byte every object text is full of,
// and a text with a "#" is read, as a name may be written with escapes.
bool is_tree_node(reader_state& state, std::int64_t number, base::user_port& user) {
    const std::string_view text = get_object(state, number, user);
    const auto cached = state.parsed_objects.find(number);
    if (cached != state.parsed_objects.end()) return is_page_tree_node(cached->second, node_sign::type);
    if (text.size() < short_text && !may_hold_name(text, "Pages")) return false;
    pdf_object own;
    return is_page_tree_node(object_once(state, number, text, own), node_sign::type);
}

}  // namespace

std::string get_resource(reader_state& state, std::string_view page_text, base::user_port& user) {
    const page_view page(state, page_text, user);
    if (!page.inherited("Resources")) return {};
    return "/Resources" + page.inherited_text("Resources");
}

void get_contents(reader_state& state, std::string_view page_text, base::user_port& user,
                  std::vector<std::int64_t>& streams) {
    streams.clear();
    const page_view page(state, page_text, user);
    const pdf_object* value = page.dictionary().get("Contents");
    if (!value) return;
    std::unordered_set<std::int64_t> open;
    if (value->is_reference()) {
        collect_streams(state, value->ref_number(), user, streams, open);
    } else if (value->is_array()) {
        for (const pdf_object& item : value->items())
            if (item.is_reference()) collect_streams(state, item.ref_number(), user, streams, open);
    }
}

std::vector<std::int64_t> get_contents(reader_state& state, std::string_view page_text,
                                       base::user_port& user) {
    std::vector<std::int64_t> streams;
    get_contents(state, page_text, user, streams);
    return streams;
}

void get_page_objects(reader_state& state, std::int64_t start, base::user_port& user) {
    state.page_objects.clear();
    if (!state.options.closure_stateful) state.got_objects.clear();
    state.page_objects.push_back(start);
    // Every object listed after the start is in `got` as well: the start
    // and `got` tell what the walk has met, without a set of its own.
    object_number_set& got = state.got_set;
    if (got.size() != state.got_objects.size()) {
        got.clear();
        got.insert(state.got_objects.begin(), state.got_objects.end());
    }
    for (std::size_t i = 0; i < state.page_objects.size(); ++i) {
        std::string_view text = get_object(state, state.page_objects[i], user);
        if (text.empty()) continue;
        // Stream data is never searched for references. A text without the
        // keyword's bytes has none, and its dictionary is not walked for it.
        if (text.find("stream") != std::string_view::npos)
            if (const auto data = find_stream_data(text)) text = text.substr(0, data->keyword);
        scan_reference_bytes(text, [&](const reference_at& at) {
            const std::int64_t n = at.number;
            if (n == start || got.count(n)) return;
            const bool tree_node = is_tree_node(state, n, user);
            got.insert(n);
            state.got_objects.push_back(n);
            // The page tree is not climbed: a /Parent would pull in every page.
            if (!tree_node) state.page_objects.push_back(n);
        });
    }
}

}  // namespace orvane::pdf
