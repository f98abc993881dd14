// A page's resources and content streams, and the closure of objects that
// a set of pages needs.
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/limits.h"
#include "pdf/lexer.h"
#include "pdf/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/page_reader.h"

namespace orvane::pdf {

namespace {

// Either sign is enough: a dictionary with /Length, or stream data found in the text, so a stream
// whose /Length is lost still counts.
bool is_stream(std::string_view object_text) {
    const std::string_view value = object_value(object_text);
    return dict_value(value, "Length").has_value() || find_stream_data(object_text).has_value();
}

// Appends the streams that `ref` leads to, opening array objects in place.
// `open` holds the array objects being opened, so one that lists itself ends.
void collect_streams(reader_state& state, std::int64_t number, base::user_port& user,
                     std::vector<std::int64_t>& out, std::unordered_set<std::int64_t>& open) {
    const std::string_view text = get_object(state, number, user);
    if (text.empty()) return;
    if (is_stream(text)) {
        // Numbers are not made unique: a stream listed twice is kept twice, in order, since
        // content streams are drawn one after another.
        out.push_back(number);
        return;
    }
    if (open.size() >= static_cast<std::size_t>(base::limits::max_tree_depth) || !open.insert(number).second)
        return;
    for (const std::string_view item : array_items(object_value(text)))
        if (const auto ref = as_reference(item)) collect_streams(state, ref->number, user, out, open);
    // Taken out again once its items are done, so the same array may be listed a second time
    // beside itself; just nesting within itself is stopped.
    open.erase(number);
}

}  // namespace

// Returns "/Resources" and the value on one line, from the page or else its nearest ancestor that
// has one, and an empty string where none does. The page's own entry ends the search even if it is
// an empty dictionary.
std::string get_resource(reader_state& state, std::string_view page_text, base::user_port& user) {
    auto resources = [&](std::string_view value) {
        if (const auto ref = as_reference(value))
            return "/Resources" + one_line_value(object_value(get_object(state, ref->number, user)));
        return "/Resources" + one_line_value(value);
    };
    if (const auto value = dict_value(page_text, "Resources")) return resources(*value);
    const auto parent = dict_value(page_text, "Parent");
    // The page comes as text, not as a number, so its /Parent is read from that text; the nodes
    // above are then read by number.
    std::int64_t n = parent ? reference_number(*parent) : 0;
    std::unordered_set<std::int64_t> visited;
    // The climb ends at the root, or where the /Parent chain comes back on itself.
    while (n != 0 && visited.insert(n).second &&
           visited.size() <= static_cast<std::size_t>(base::limits::max_tree_depth)) {
        if (const auto value = node_value(state, n, "Resources", user)) return resources(*value);
        const auto up = node_value(state, n, "Parent", user);
        n = up ? reference_number(*up) : 0;
    }
    return {};
}

// Flattens /Contents to a plain list: for [5 0 R 7 0 R], where object 7 is the array [8 0 R 9 0
// R], the result is "5 0 R 8 0 R 9 0 R". A missing entry gives an empty string, and so does one
// that leads to no stream.
std::string get_contents(reader_state& state, std::string_view page_text, base::user_port& user) {
    const auto value = dict_value(page_text, "Contents");
    if (!value) return {};
    std::vector<std::int64_t> streams;
    std::unordered_set<std::int64_t> open;
    if (const auto ref = as_reference(*value)) {
        collect_streams(state, ref->number, user, streams, open);
    } else {
        for (const std::string_view item : array_items(*value))
            if (const auto r = as_reference(item)) collect_streams(state, r->number, user, streams, open);
    }
    std::string out;
    // The generation is written as 0 whatever the reference held, as the object number alone was
    // collected.
    for (const std::int64_t n : streams) out += (out.empty() ? "" : " ") + std::to_string(n) + " 0 R";
    return out;
}

// Keeps the last two integers in `a` and `b`, with -1 for none, and reports `a` when an R follows.
// In "5 12 0 R" the 0 pushes 5 out, so the call is found(12, 2, 4): the offsets bound the object
// number, not the whole reference.
void for_each_reference_at(std::string_view text,
                           const std::function<void(std::int64_t, std::size_t, std::size_t)>& found) {
    // Every "n g R" outside strings, in order; a header's "n g obj" is no reference.
    std::int64_t a = -1, b = -1;
    std::size_t a_at = 0, a_end = 0, b_at = 0, b_end = 0;
    value_reader values(text);
    for (std::size_t j = skip_white_space(text, 0); j < text.size(); j = skip_white_space(text, j)) {
        const char c = text[j];
        std::size_t k = j + 1;
        // A literal or hex string is skipped whole, so digits inside it cannot pass for a
        // reference; "<<" is stepped over as two characters, and the dictionary's contents are
        // scanned.
        if (c == '(' || c == '<') {
            if (c == '(' || (k < text.size() && text[k] != '<'))
                k = values.value_end(j);
            else
                ++k;
            a = b = -1;
        } else if (is_pdf_delimiter(static_cast<unsigned char>(c)) && c != '/') {
            a = b = -1;
        } else {
            // A name keeps its slash in the token, so the key /R is not taken for the R that ends
            // a reference.
            while (k < text.size() && !is_pdf_white_space(static_cast<unsigned char>(text[k])) &&
                   !is_pdf_delimiter(static_cast<unsigned char>(text[k])))
                ++k;
            const std::string_view token = text.substr(j, k - j);
            if (token == "R" && a >= 0 && b >= 0) {
                found(a, a_at, a_end);
                a = b = -1;
            } else if (const auto number = as_integer(token);
                       number && *number >= 0 && token[0] != '+' && token[0] != '-') {
                a = b;
                a_at = b_at;
                a_end = b_end;
                b = *number;
                b_at = j;
                b_end = k;
            } else {
                a = b = -1;
            }
        }
        j = k;
    }
}

void for_each_reference(std::string_view text, const std::function<void(std::int64_t)>& found) {
    for_each_reference_at(text, [&](std::int64_t n, std::size_t, std::size_t) { found(n); });
}

// Leaves its result in state.page_objects, `start` first, then the objects reached, in
// breadth-first order. The list is also the work queue.
void get_page_objects(reader_state& state, std::int64_t start, base::user_port& user) {
    state.page_objects.clear();
    // With closure_stateful set, what earlier calls reached stays in got_objects and is not listed
    // again, so a call adds just what is new besides `start`; otherwise each call begins afresh.
    if (!state.options.closure_stateful) state.got_objects.clear();
    state.page_objects.push_back(start);
    std::unordered_set<std::int64_t> listed{start};
    std::unordered_set<std::int64_t>& got = state.got_set;
    // The set mirrors got_objects for quick lookup and is rebuilt when the sizes differ, as after
    // the clear above. Sizes are all that is compared, so code that changes one must keep the
    // other in step.
    if (got.size() != state.got_objects.size()) got = {state.got_objects.begin(), state.got_objects.end()};
    // Indexed, because the loop body appends to the vector and could invalidate iterators. An
    // object without text stays listed but leads no further.
    for (std::size_t i = 0; i < state.page_objects.size(); ++i) {
        std::string_view text = get_object(state, state.page_objects[i], user);
        if (text.empty()) continue;
        // Stream data is never searched for references.
        if (const auto data = find_stream_data(text)) text = text.substr(0, data->keyword);
        for_each_reference(text, [&](std::int64_t n) {
            if (listed.count(n) || got.count(n)) return;
            const auto type = dict_value(object_value(get_object(state, n, user)), "Type");
            // Marked before the type is tested, so a page tree node is looked up once and then
            // passed over, though it is never listed.
            got.insert(n);
            state.got_objects.push_back(n);
            // The page tree is not climbed: a /Parent would pull in every page.
            if (!type || *type != "/Pages") {
                listed.insert(n);
                state.page_objects.push_back(n);
            }
        });
    }
}

}  // namespace orvane::pdf
