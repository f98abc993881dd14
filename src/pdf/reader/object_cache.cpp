#include "pdf/reader/object_cache.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "pdf/lexer.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_tree_node.h"
#include "pdf/reader/page_view.h"

namespace orvane::pdf {

const pdf_object* reported_object(reader_state& state, std::int64_t number, base::user_port& user) {
    if (get_object(state, number, user).empty()) return nullptr;
    return &cached_object(state, number);
}

object_text_parts cached_parts(reader_state& state, std::int64_t number, std::string_view text) {
    const pdf_object& value = cached_object(state, number);
    const std::string_view source = value.source();
    const std::less<const char*> before;
    if (!source.empty() && !before(source.data(), text.data()) &&
        !before(text.data() + text.size(), source.data() + source.size())) {
        const auto at = static_cast<std::size_t>(source.data() - text.data());
        return {text.substr(0, at), value, text.substr(at + source.size())};
    }
    return parse_object_text(text);
}

const pdf_object& cached_object(reader_state& state, std::int64_t number) {
    const auto found = state.parsed_objects.find(number);
    if (found != state.parsed_objects.end()) return found->second;
    // Room for every object of the index at once: growing the table object
    // by object would rehash it again and again on a long form.
    // A file of more objects than the cache keeps lets go of its pages, so
    // the table is made no larger than that at first.
    if (state.parsed_objects.empty())
        state.parsed_objects.reserve(std::min(state.index.size(), state.options.parsed_values_kept));
    const std::string_view text = find_object(state, number);
    // Moved in, not copied: a copy would walk the whole value again.
    pdf_object& value = state.parsed_objects[number];
    if (text.empty()) return value;
    // The reader hands out each object's text with each key listed once.
    object_text_parts parts = parse_object_text(text, repeated_keys::known_absent);
    // A value that parses edited held bytes no reader takes (a key that is
    // no name): the object is handed out as it was read, so no copy of its
    // text carries them on. One whose text no longer ends at its "endobj"
    // so written is left as it stands.
    if (parts.value.is_dictionary() && parts.value.source().empty() && !state.repaired_at.count(number)) {
        std::string written = parts.write();
        if (written.ends_with("endobj")) {
            state.repaired_at[number] = state.repaired_objects.size();
            state.repaired_objects.push_back(std::move(written));
            value = std::move(
                parse_object_text(state.repaired_objects.back(), repeated_keys::known_absent).value);
            return value;
        }
    }
    value = std::move(parts.value);
    return value;
}

void drop_cached_value(reader_state& state, std::int64_t number) {
    auto node = state.parsed_objects.extract(number);
    if (!node.empty()) state.replaced_values.push_back(std::move(node));
}

void let_go_of_page(reader_state& state, std::int64_t number) {
    if (!state.letting_go_of_pages) {
        if (state.parsed_objects.size() <= state.options.parsed_values_kept) return;
        state.letting_go_of_pages = true;
    }
    const auto found = state.parsed_objects.find(number);
    if (found == state.parsed_objects.end() || is_page_tree_node(found->second) ||
        state.node_attributes.count(number))
        return;
    for (const std::string_view kept :
         {std::string_view(state.root_object), std::string_view(state.pages_object)}) {
        const auto header = read_object_header(kept, 0);
        if (header && header->number == number) return;
    }
    state.parsed_objects.erase(found);
}

const pdf_object& object_once(reader_state& state, std::int64_t number, std::string_view text,
                              pdf_object& own, int read_depth) {
    const auto found = state.parsed_objects.find(number);
    if (found != state.parsed_objects.end()) return found->second;
    // The reader hands out each object's text with each key listed once.
    own = text.empty() ? pdf_object()
                       : std::move(parse_object_text(text, repeated_keys::known_absent, read_depth).value);
    return own;
}

const pdf_object& object_once(reader_state& state, std::int64_t number, pdf_object& own, int read_depth) {
    const auto found = state.parsed_objects.find(number);
    if (found != state.parsed_objects.end()) return found->second;
    return object_once(state, number, find_object(state, number), own, read_depth);
}

pdf_object parsed_object(reader_state& state, std::int64_t number, int read_depth) {
    const auto found = state.parsed_objects.find(number);
    if (found != state.parsed_objects.end()) return found->second;
    pdf_object own;
    object_once(state, number, own, read_depth);
    return own;
}

namespace {

// The object an object text held by the state stands for, by its header.
const pdf_object& held_object(reader_state& state, std::string_view text) {
    static const pdf_object none;
    const auto header = read_object_header(text, 0);
    if (!header || header->number <= 0) return none;
    return cached_object(state, header->number);
}

}  // namespace

const pdf_object& catalog_object(reader_state& state) { return held_object(state, state.root_object); }

const pdf_object& page_tree_object(reader_state& state) { return held_object(state, state.pages_object); }

const pdf_object& page_resources(reader_state& state, std::int64_t number, base::user_port& user) {
    const page_view view(state, number, user);
    return page_resources(state, view, user);
}

const pdf_object& page_resources(reader_state& state, const page_view& view, base::user_port& user) {
    static const pdf_object none;
    // The attribute stays in the cache when the view is gone.
    const pdf_object* value = view.inherited("Resources");
    if (!value) return none;
    if (!value->is_reference()) return *value;
    const pdf_object& target = cached_object(state, value->ref_number());
    if (target.is_null() && find_object(state, value->ref_number()).empty())
        get_object(state, value->ref_number(), user);
    return target;
}

const pdf_object& resolved(reader_state& state, const pdf_object& value) {
    if (!value.is_reference()) return value;
    return cached_object(state, value.ref_number());
}

const pdf_object* resolved_entry(reader_state& state, const pdf_object& dictionary, std::string_view key) {
    const pdf_object* value = dictionary.get(key);
    if (!value) return nullptr;
    return &resolved(state, *value);
}

std::optional<reference> reference_of(const pdf_object& value) {
    if (!value.is_reference()) return std::nullopt;
    return reference{value.ref_number(), value.ref_generation()};
}

std::optional<reference> reference_of(const pdf_object* value) {
    return value ? reference_of(*value) : std::nullopt;
}

std::optional<double> number_of(reader_state& state, const pdf_object* value) {
    if (!value) return std::nullopt;
    return resolved(state, *value).number();
}

}  // namespace orvane::pdf
