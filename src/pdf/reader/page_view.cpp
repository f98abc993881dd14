#include "pdf/reader/page_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/limits.h"
#include "geometry/number_text.h"
#include "pdf/lexer.h"
#include "pdf/object_text.h"
#include "pdf/reader/annotation_showing.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"

namespace orvane::pdf {

namespace {

// Object `number` through the cache. An object the index cannot give says
// so once, where the reader first meets it, as get_object says it.
const pdf_object& node_object(reader_state& state, std::int64_t number, base::user_port& user) {
    const bool first = state.parsed_objects.find(number) == state.parsed_objects.end();
    const pdf_object& value = cached_object(state, number);
    if (first && value.is_null() && find_object(state, number).empty()) get_object(state, number, user);
    return value;
}

using attribute_set = std::array<const pdf_object*, page_view::attributes.size()>;

// A value that reads null is no value: null itself, a reference to an
// object the table does not hold (names_current_object) or to one whose
// value is null ("9 0 obj null"). A node that writes one passes its
// ancestor's value on, as every reader takes it. A referenced dictionary
// or array is told from its first byte, not parsed for the walk.
bool reads_null(reader_state& state, const pdf_object& value) {
    if (value.is_null()) return true;
    if (!value.is_reference()) return false;
    if (!names_current_object(state, value.ref_number(), value.ref_generation())) return true;
    if (const auto kept = state.parsed_objects.find(value.ref_number()); kept != state.parsed_objects.end())
        return kept->second.is_null();
    const std::string_view text = find_object(state, value.ref_number());
    if (const auto header = read_object_header(text, 0)) {
        const std::size_t at = skip_white_space(text, header->body);
        if (at < text.size() && (text[at] == '<' || text[at] == '[')) return false;
    }
    return cached_object(state, value.ref_number()).is_null();
}

bool is_box(std::string_view key) { return key.ends_with("Box"); }

// A box that no reader can read as four numbers ("[0 0 1e20 842]": "1e20"
// is no PDF number) is none: poppler takes the node's box in its place.
bool unreadable_box(reader_state& state, std::string_view key, const pdf_object& value) {
    if (!is_box(key)) return false;
    const auto open = [&state](const pdf_object& v) -> const pdf_object& { return resolved(state, v); };
    return !read_rect(value, open, true);
}

// An inherited entry is held only as a value of its own type: resources
// a dictionary, a turn a number, a box four numbers. A reference is followed
// one step, as poppler follows it, so "9 0 obj 10 0 R" is none of them
// whatever 10 holds; an entry of another type (/Resources [1 2], a
// /Resources by reference to "42") is absent to every reader, and the
// page takes its tree's value.
bool of_its_type(reader_state& state, std::string_view key, const pdf_object& value) {
    if (is_box(key)) return !unreadable_box(state, key, value);
    const bool resources = key == "Resources";
    if (!resources && key != "Rotate") return true;
    const pdf_object* target = &value;
    if (value.is_reference()) {
        // Resources by reference are told from their first byte, not
        // parsed for the walk, as reads_null tells them.
        if (resources && state.parsed_objects.find(value.ref_number()) == state.parsed_objects.end()) {
            const std::string_view text = find_object(state, value.ref_number());
            if (const auto header = read_object_header(text, 0)) {
                const std::size_t at = skip_white_space(text, header->body);
                if (text.compare(at, 2, "<<") == 0) return true;
                if (at < text.size() && text[at] == '[') return false;
            }
        }
        target = &cached_object(state, value.ref_number());
    }
    return resources ? target->is_dictionary() : target->is_number();
}

const pdf_object* entry_held(reader_state& state, const pdf_object& node, std::string_view key) {
    const pdf_object* value = node.get(key);
    return value && !reads_null(state, *value) && of_its_type(state, key, *value) ? value : nullptr;
}

// The entry `value` of `key` a node writes (nullptr for none), held as
// entry_held holds it, for the walk up the tree, which tells of an object
// it names that the file lacks as every lookup through get_object tells
// of it.
const pdf_object* value_held(reader_state& state, const pdf_object* value, std::string_view key,
                             base::user_port& user) {
    if (!value) return nullptr;
    if (!reads_null(state, *value)) return of_its_type(state, key, *value) ? value : nullptr;
    if (value->is_reference()) get_object(state, value->ref_number(), user);
    return nullptr;
}

const pdf_object* entry_held(reader_state& state, const pdf_object& node, std::string_view key,
                             base::user_port& user) {
    return value_held(state, node.get(key), key, user);
}

// The place of `key` among page_view::attributes; their count for any
// other key. Told apart by length and a letter before the names compare.
std::size_t attribute_place(std::string_view key) {
    const auto place = [&](std::size_t k) {
        return key == page_view::attributes[k] ? k : page_view::attributes.size();
    };
    switch (key.size()) {
        case 9: return place(0);                      // Resources
        case 8: return place(key[0] == 'M' ? 1 : 4);  // MediaBox, BleedBox
        case 7: return place(key[0] == 'C' ? 2 : 5);  // CropBox, TrimBox
        case 6: return place(key[0] == 'R' ? 3 : 6);  // Rotate, ArtBox
        default: return page_view::attributes.size();
    }
}

// The first value of each attribute a node writes (as get finds it), and
// its /Parent's: one pass over its entries, where a page looked up key by
// key passes them eight times.
struct own_attributes {
    attribute_set values{};
    const pdf_object* parent = nullptr;
};
own_attributes attributes_of(const pdf_object& node) {
    own_attributes own;
    for (const dictionary_entry& e : node.entries()) {
        const std::size_t k = attribute_place(e.key);
        if (k < own.values.size()) {
            if (!own.values[k]) own.values[k] = &e.value;
        } else if (!own.parent && e.key == "Parent") {
            own.parent = &e.value;
        }
    }
    return own;
}

// The attributes of `node` and its ancestors, each from the nearest node
// that has it, kept per node for the file. nullptr for a chain that comes
// back on itself or on `page`, or runs deeper than a tree may: such a page
// is walked on its own.
const attribute_set* node_attributes(reader_state& state, std::int64_t node, std::int64_t page,
                                     base::user_port& user) {
    if (const auto known = state.node_attributes.find(node); known != state.node_attributes.end())
        return &known->second;
    std::vector<std::int64_t> chain{node};
    const attribute_set* above = nullptr;
    const climb_end end = walk_up_parents(
        state, parent_of(node_object(state, node, user)), {node, page},
        std::numeric_limits<std::size_t>::max(), &user, [&](std::int64_t parent) {
            if (const auto known = state.node_attributes.find(parent); known != state.node_attributes.end()) {
                above = &known->second;
                return parent_step::stop;
            }
            if (chain.size() + 2 > static_cast<std::size_t>(base::limits::max_tree_depth))
                return parent_step::give_up;
            chain.push_back(parent);
            return parent_step::climb;
        });
    if (end == climb_end::looped) return nullptr;
    attribute_set set = above ? *above : attribute_set{};
    const attribute_set* made = nullptr;
    for (auto n = chain.rbegin(); n != chain.rend(); ++n) {
        const pdf_object& value = cached_object(state, *n);
        for (std::size_t k = 0; k < set.size(); ++k)
            if (const pdf_object* own = entry_held(state, value, page_view::attributes[k], user))
                set[k] = own;
        // The table's nodes stay where they are as it grows.
        made = &(state.node_attributes[*n] = set);
    }
    return made;
}

}  // namespace

std::int64_t parent_of(const pdf_object& node) {
    const pdf_object* parent = node.get("Parent");
    return parent && parent->is_reference() ? parent->ref_number() : 0;
}

climb_end walk_up_parents(reader_state& state, std::int64_t parent, std::vector<std::int64_t> met,
                          std::size_t most, base::user_port* user,
                          const std::function<parent_step(std::int64_t)>& step) {
    for (std::size_t climbed = 0;; ++climbed) {
        if (parent == 0) return climb_end::top;
        if (std::find(met.begin(), met.end(), parent) != met.end() || climbed >= most)
            return climb_end::looped;
        const parent_step next = step(parent);
        if (next == parent_step::stop) return climb_end::stopped;
        if (next == parent_step::give_up) return climb_end::looped;
        met.push_back(parent);
        parent = parent_of(user ? node_object(state, parent, *user) : cached_object(state, parent));
    }
}

page_view::page_view(reader_state& state, std::int64_t page, base::user_port& user)
    : state_(state), user_(user) {
    page_ = &node_object(state, page, user);
    number_ = page_number_ = page;
}

page_view::page_view(reader_state& state, std::string_view page_text, base::user_port& user)
    : state_(state), user_(user) {
    const auto header = read_object_header(page_text, 0);
    if (header && find_object(state, header->number).data() == page_text.data()) {
        page_ = &cached_object(state, header->number);
        number_ = page_number_ = header->number;
    } else {
        own_ = std::move(parse_object_text(page_text).value);
    }
}

page_view::page_view(reader_state& state, list_page page, base::user_port& user)
    : state_(state), user_(user) {
    index_ = page.index;
    if (page.index >= state.pages.size()) return;
    page_number_ = state.pages[page.index].number;
    switch (page.reading) {
        case page_reading::cached:
            page_ = &node_object(state, page_number_, user);
            number_ = page_number_;
            return;
        case page_reading::apart:
            page_ = &object_once(state, page_number_, own_);
            number_ = page_number_;
            return;
        case page_reading::anew: {
            // From after its header, so that it is read as a text of its own.
            std::string_view text = find_object(state, page_number_);
            if (const auto header = read_object_header(text, skip_white_space(text, 0)))
                text.remove_prefix(header->body);
            own_ = std::move(parse_object_text(text).value);
            return;
        }
    }
}

std::optional<geometry::rect> page_view::shown_box() const {
    if (!index_ || *index_ >= state_.page_dim.size()) return std::nullopt;
    return state_.page_dim[*index_];
}

double page_view::unit() const { return index_ ? page_unit_of(state_, *index_) : 1; }

std::span<const std::int64_t> page_view::contents() const {
    if (!index_ || *index_ >= state_.cxstream.size()) return {};
    return state_.cxstream[*index_];
}

const pdf_object& page_view::resources() const { return page_resources(state_, *this, user_); }

std::optional<pdf_object> page_view::annotations() const { return page_annotation_array(state_, *page_); }

void page_view::climb() const {
    climbed_ = true;
    std::size_t missing = found_.size();
    const own_attributes own = attributes_of(*page_);
    for (std::size_t k = 0; k < attributes.size(); ++k)
        if ((found_[k] = value_held(state_, own.values[k], attributes[k], user_))) --missing;
    const std::int64_t parent = own.parent && own.parent->is_reference() ? own.parent->ref_number() : 0;
    if (missing == 0 || parent == 0 || parent == number_) return;
    if (const attribute_set* above = node_attributes(state_, parent, number_, user_)) {
        for (std::size_t k = 0; k < attributes.size(); ++k)
            if (!found_[k]) found_[k] = (*above)[k];
        return;
    }
    // A damaged chain, node by node. It ends where it comes back on itself.
    std::vector<std::int64_t> met;
    if (number_ != 0) met.push_back(number_);
    const std::size_t most = static_cast<std::size_t>(base::limits::max_tree_depth) - met.size();
    walk_up_parents(state_, parent, std::move(met), most, &user_, [&](std::int64_t ancestor) {
        const pdf_object& node = node_object(state_, ancestor, user_);
        for (std::size_t k = 0; k < attributes.size(); ++k) {
            if (found_[k] != nullptr) continue;
            if ((found_[k] = entry_held(state_, node, attributes[k], user_))) --missing;
        }
        return missing > 0 ? parent_step::climb : parent_step::stop;
    });
}

const pdf_object* page_view::held(const pdf_object& page, std::string_view key) const {
    return entry_held(state_, page, key);
}

bool page_view::reads_null(const pdf_object& value) const { return pdf::reads_null(state_, value); }

const pdf_object* page_view::inherited(std::string_view key) const {
    if (!climbed_) climb();
    for (std::size_t k = 0; k < attributes.size(); ++k)
        if (attributes[k] == key) return found_[k];
    return nullptr;
}

std::string page_view::object_line(std::int64_t number) const {
    const pdf_object& target = cached_object(state_, number);
    // Said each time, as every lookup through get_object says it.
    if (target.is_null() && find_object(state_, number).empty()) get_object(state_, number, user_);
    return one_line_value(target.source());
}

std::string page_view::line_of(const pdf_object& value) const {
    return value.is_reference() ? object_line(value.ref_number()) : one_line_value(value.source());
}

std::string page_view::inherited_text(std::string_view key) const {
    const pdf_object* value = inherited(key);
    return value ? line_of(*value) : std::string();
}

const pdf_object& page_view::open(const pdf_object& value) const {
    if (!value.is_reference()) return value;
    const pdf_object& target = cached_object(state_, value.ref_number());
    // Said each time, as every lookup through get_object says it.
    if (target.is_null() && find_object(state_, value.ref_number()).empty())
        get_object(state_, value.ref_number(), user_);
    return target;
}

int page_view::turn() const {
    const pdf_object* rotate = inherited("Rotate");
    return rotate ? page_turn(open(*rotate).number()) : 0;
}

int page_view::own_turn() const {
    const pdf_object* rotate = held("Rotate");
    return rotate ? page_turn(open(*rotate).number()) : 0;
}

page_boxes page_view::boxes() const {
    page_boxes out;
    // Read as the parsed values they are; a box found can be read (held).
    const auto open = [this](const pdf_object& value) -> const pdf_object& { return this->open(value); };
    // A damaged box's stray "(" must not hide the numbers after it (the
    // parser has already passed over a comment).
    const auto box = [&](std::string_view key) -> std::optional<geometry::rect> {
        const pdf_object* value = inherited(key);
        if (!value) return std::nullopt;
        return read_rect(*value, open, true);
    };
    out.media = box("MediaBox");
    out.crop = box("CropBox");
    out.bleed = box("BleedBox");
    out.trim = box("TrimBox");
    out.art = box("ArtBox");
    out.turn = turn();
    if (const pdf_object* unit = page_->get("UserUnit")) out.unit = user_unit(open(*unit).number());
    return out;
}

}  // namespace orvane::pdf
