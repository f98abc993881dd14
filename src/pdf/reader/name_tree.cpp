/*
 * Reads the named destinations of a PDF, and the entries of name trees in general.
 * name_tree_leaves finds the leaves, and two readers take their pairs from there:
 * name_tree_entries hands out parsed values, while read_named_destinations scans the raw text and
 * keeps views into it. Lookup compares decoded bytes through indexes that sort_keys builds, so a
 * list must be filled first, sorted next and searched last. source_named_destinations runs that
 * second reading once, keeps it in the reader state with the messages it gave, and replays leaves
 * and messages to its callers.
 */
#include "pdf/reader/name_tree.h"

#include <algorithm>
#include <string>

#include "pdf/object_text.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/text_string.h"
#include "pdf/reader/tree_walk.h"

namespace orvane::pdf {

namespace {

// `value`, or the object it refers to through the cache (null when the
// object cannot be read, which get_object reports); null for none.
const pdf_object& direct_value(reader_state& state, const pdf_object* value, base::user_port& user) {
    // Shared by all calls, so the reference returned for a missing or unreadable value stays valid
    // after the call.
    static const pdf_object none;
    if (!value) return none;
    const auto ref = reference_of(*value);
    if (!ref) return *value;
    // Asked before the cache because cached_object takes no port and so could not report a failure
    // to `user`. One reference is followed: an object whose own value is a reference comes back as
    // that reference.
    if (get_object(state, ref->number, user).empty()) return none;
    return cached_object(state, ref->number);
}

}  // namespace

// Each leaf's `value` points into the cache or into `root`, so it is good only as long as that
// value is kept.
std::vector<name_tree_leaf> name_tree_leaves(reader_state& state, const pdf_object& root, std::int64_t owner,
                                             base::user_port& user) {
    std::vector<name_tree_leaf> leaves;
    // A node of its own is read through the cache: its leaf is read again
    // for its names.
    const auto open = [&](const pdf_object& item) -> const pdf_object* {
        // A node reached by reference has to be readable. A node written in place has to have
        // source text; one without any is not opened.
        if (const auto ref = reference_of(item)) {
            if (get_object(state, ref->number, user).empty()) return nullptr;
            return &cached_object(state, ref->number);
        }
        return item.source().empty() ? nullptr : &item;
    };
    const auto kids = [&](const pdf_object& node) -> const pdf_object& {
        return direct_value(state, node.get("Kids"), user);
    };
    walk_tree(root, owner, open, kids,
              [&](const pdf_object& node, std::int64_t holder, const std::vector<pdf_object>& items) {
                  // A node is a leaf when it has no kids, whether or not it has /Names; a leaf
                  // without /Names yields no pairs later. The /Names of a node that does have kids
                  // are not collected.
                  if (items.empty()) leaves.push_back({holder, &node});
              });
    return leaves;
}

std::string destination_name_key(const pdf_object& name) {
    if (name.is_name()) return std::string(name.name_text());
    if (!name.is_string()) return {};
    const std::string_view token = name.source();
    // A string with no source text is written out first. That temporary lives until the end of the
    // full expression, so the view of it is still good while string_token_bytes reads it.
    return string_token_bytes(token.empty() ? std::string_view(name.write()) : token);
}

// The view returned points into `decoded_keys` or into the listing text, with no copy made. An
// undecoded "/n1" gives "n1" by dropping one byte, and "(n1)" gives "n1" by dropping one at each
// end. read_tree_pairs leaves a token undecoded only if it has both parentheses, so the size minus
// 2 cannot wrap below zero.
std::string_view named_destination_list::key(const named_destination& e, bool in_tree) const {
    if (e.decoded != named_destination::plain) return decoded_keys[e.decoded];
    const std::string_view written = e.written();
    if (written.empty()) return {};
    // A key of /Dests less its "/"; a string less its parentheses.
    return in_tree ? written.substr(1, written.size() - 2) : written.substr(1);
}

// Sorts positions and leaves the entries in listed order. Entries added later are not found until
// this runs again.
void named_destination_list::sort_keys() {
    const auto sorted = [this](const named_destination_entries& entries, bool in_tree) {
        std::vector<std::uint32_t> by_key(entries.size());
        for (std::size_t k = 0; k < entries.size(); ++k) by_key[k] = static_cast<std::uint32_t>(k);
        // Stability keeps equal keys in listed order, which is what makes the first listed win.
        // Keys b, a, a give the positions 1, 2, 0, and a search for "a" then lands on 1.
        std::stable_sort(by_key.begin(), by_key.end(), [&](std::uint32_t a, std::uint32_t b) {
            return key(entries[a], in_tree) < key(entries[b], in_tree);
        });
        return by_key;
    };
    dests_by_key = sorted(dests, false);
    tree_by_key = sorted(tree, true);
}

// The result is a place in listed order, fit for indexing `dests` or `tree`, and not a place in
// the sorted index.
std::optional<std::size_t> named_destination_list::find_key(std::string_view name, bool in_tree) const {
    const named_destination_entries& entries = in_tree ? tree : dests;
    const std::vector<std::uint32_t>& by_key = in_tree ? tree_by_key : dests_by_key;
    const auto at =
        std::lower_bound(by_key.begin(), by_key.end(), name,
                         [&](std::uint32_t k, std::string_view n) { return key(entries[k], in_tree) < n; });
    // lower_bound stops at the first key not less than `name`, which may be a greater one, so
    // equality is still to be checked.
    if (at == by_key.end() || key(entries[*at], in_tree) != name) return std::nullopt;
    return *at;
}

std::optional<named_destination_list::place> named_destination_list::find(const pdf_object& name) const {
    // destination_name_key gives an empty key for other kinds of value, and without this test a
    // number would match an entry listed as "()".
    if (!name.is_name() && !name.is_string()) return std::nullopt;
    const std::string key = destination_name_key(name);
    if (const auto at = find_key(key, false)) return place{false, *at};
    if (name.is_name()) return std::nullopt;
    if (const auto at = find_key(key, true)) return place{true, *at};
    return std::nullopt;
}

const pdf_object* named_destination_list::value_of(const pdf_object& name) const {
    const auto p = find(name);
    if (!p) return nullptr;
    // The top bit tells the two places apart, so entry 5 of /Dests has id 5 and entry 5 of the
    // tree has 2^63 + 5. The ids rest on positions, so entries must not be moved or removed once
    // values are kept.
    const std::uint64_t id = (std::uint64_t{p->in_tree} << 63) | p->at;
    auto it = values_.find(id);
    if (it == values_.end()) it = values_.emplace(id, pdf_object::parse(at(*p).value())).first;
    // An unordered_map does not move its elements when it grows, so pointers given out earlier
    // survive later lookups.
    return &it->second;
}

// The keys and written strings are copies, but each `value` points into the items of a parsed
// array and lasts only as long as that array does.
std::vector<name_tree_entry> name_tree_entries(reader_state& state, const pdf_object& root,
                                               std::int64_t owner, base::user_port& user,
                                               const leaf_progress& each_leaf) {
    std::vector<name_tree_entry> found;
    const std::vector<name_tree_leaf> leaves = name_tree_leaves(state, root, owner, user);
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        if (each_leaf) each_leaf(i, leaves.size());
        const name_tree_leaf& leaf = leaves[i];
        const pdf_object* pairs_value = leaf.value->get("Names");
        const auto pairs_ref = reference_of(pairs_value);
        const std::vector<pdf_object>& items = direct_value(state, pairs_value, user).items();
        // A last name without a value is left out: of five items, the pairs at 0 and 2 are read
        // and item 4 is not.
        for (std::size_t k = 0; k + 1 < items.size(); k += 2) {
            const pdf_object& name = direct_value(state, &items[k], user);
            // The whole pair is passed over, so the names after it still line up with their
            // values.
            if (!name.is_string()) continue;
            found.push_back({destination_name_key(name), std::string(name.source()), &items[k + 1],
                             pairs_ref ? pairs_ref->number : leaf.owner});
        }
    }
    return found;
}

namespace {

// The texts of a value that lists named destinations: the value itself
// where it stands in its object's text, the value of the object it refers
// to, or (a value made or edited, which no text holds) its text as written
// now, kept by the list. Empty for an object that cannot be read (which
// get_object reports). The destinations made of what a name leads to view
// the file's texts, which outlast the list.
std::string_view listing_text(reader_state& state, const pdf_object* value, named_destination_list& list,
                              base::user_port& user) {
    if (!value) return {};
    std::string_view text;
    if (const auto ref = reference_of(*value)) {
        const std::string_view object = get_object(state, ref->number, user);
        if (object.empty()) return {};
        const auto header = read_object_header(object, 0);
        // Steps over the object header, so that the text starts at the value itself.
        const std::size_t at = skip_white_space(object, header ? header->body : 0);
        if (at >= object.size()) return {};
        // Cut at the end of the value, which leaves out the "endobj" after it, and held to the
        // object's size should value_end go beyond it.
        text = object.substr(at, std::min(value_end(object, at), object.size()) - at);
    } else {
        text = value->source();
        if (text.empty() && !value->is_null()) {
            // Entries keep pointers into this string. A deque leaves its elements where they are
            // when more are pushed, and hands them over whole when the list is moved, so the
            // pointers hold even for short strings stored inside the string object.
            list.texts.push_back(value->write());
            return list.texts.back();
        }
    }
    return text;
}

// Each value of the dictionary or array `text` (from its "<<" or "["), in
// order, to `at(begin, end)`; false when `text` is neither.
template <class At>
bool each_value(std::string_view text, At&& at) {
    // Keys and values are both handed to `at`, one token after the other; pairing them is left to
    // the caller.
    const bool dictionary = text.substr(0, 2) == "<<";
    if (!dictionary && text.substr(0, 1) != "[") return false;
    value_reader reader(text);
    std::size_t pos = dictionary ? 2 : 1;
    while (true) {
        pos = skip_white_space(text, pos);
        if (pos >= text.size() || text[pos] == ']' || (text[pos] == '>' && text.substr(pos, 2) == ">>"))
            return true;
        const std::size_t end = reader.value_end(pos);
        // A token that makes no progress or runs past the text ends the scan. What was handed out
        // before it stands, and the result is still true.
        if (end <= pos || end > text.size()) return true;
        at(pos, end);
        pos = end;
    }
}

std::uint32_t size_of(std::string_view text) { return static_cast<std::uint32_t>(text.size()); }

std::uint32_t holder_at(named_destination_list& list, std::int64_t holder) {
    // Only the last holder is compared, so entries in a row share one slot: holders 7, 7, 9, 7 are
    // stored as 7, 9, 7 and get the places 0, 0, 1, 2.
    if (list.holders.empty() || list.holders.back() != holder) list.holders.push_back(holder);
    return static_cast<std::uint32_t>(list.holders.size() - 1);
}

// A key that reads otherwise than its bytes, kept decoded by the list.
std::uint32_t decoded_key(named_destination_list& list, std::string key) {
    list.decoded_keys.push_back(std::move(key));
    return static_cast<std::uint32_t>(list.decoded_keys.size() - 1);
}

// The entries of /Dests (the dictionary `text`), listed by `holder`.
// The entry of a name written as `written` whose value is `value`, both
// views into the text the list holds, listed by the holder at `held`.
named_destination entry_at(std::string_view written, std::string_view value, std::uint32_t held) {
    named_destination entry;
    entry.written_at = written.data();
    entry.written_size = size_of(written);
    entry.value_at = value.data();
    entry.value_size = size_of(value);
    entry.holder_at = held;
    return entry;
}

void read_dests_entries(named_destination_list& list, std::string_view text, std::int64_t holder) {
    const std::uint32_t held = holder_at(list, holder);
    // The span of a key still waiting for its value. A key left waiting at the end of the text is
    // not listed.
    std::optional<std::pair<std::size_t, std::size_t>> key;
    if (text.substr(0, 2) != "<<") return;
    each_value(text, [&](std::size_t b, std::size_t e) {
        if (!key) {
            // What stands where a key belongs and is none is passed, as the
            // parser passes it.
            if (text[b] == '/') key.emplace(b, e);
            return;
        }
        const std::string_view written = text.substr(key->first, key->second - key->first);
        key.reset();
        named_destination entry = entry_at(written, text.substr(b, e - b), held);
        // Only a "#" can make a name read otherwise than it is written, so other keys skip
        // decoding. "/a#20b" is kept decoded as "a b"; a key that decoding leaves unchanged stays
        // plain and costs no string.
        if (written.find('#') != std::string_view::npos) {
            std::string decoded = decoded_name(written.substr(1));
            if (decoded != written.substr(1)) entry.decoded = decoded_key(list, std::move(decoded));
        }
        list.dests.push_back(entry);
    });
}

bool is_string_token(std::string_view token) {
    // A hex string and a dictionary both open with "<"; the second "<" rules out the dictionary.
    return !token.empty() && (token[0] == '(' || (token[0] == '<' && token.substr(0, 2) != "<<"));
}

// The pairs of a tree leaf's /Names (the array `text`), listed by
// `holder`: a name that is no string (after a reference to one) is passed.
void read_tree_pairs(reader_state& state, named_destination_list& list, std::string_view text,
                     std::int64_t holder, base::user_port& user) {
    const std::uint32_t held = holder_at(list, holder);
    std::optional<std::pair<std::size_t, std::size_t>> name;
    if (text.substr(0, 1) != "[") return;
    each_value(text, [&](std::size_t b, std::size_t e) {
        if (!name) {
            // Whatever stands first is taken as the name, even if it is no string, because in an
            // array position alone tells names from values.
            name.emplace(b, e);
            return;
        }
        std::string_view written = text.substr(name->first, name->second - name->first);
        // Cleared before the early returns below, or the next name would be taken for a value and
        // every later pair would be off by one.
        name.reset();
        if (!is_string_token(written)) {
            const pdf_object item = pdf_object::parse(written);
            if (!item.is_reference()) return;
            const pdf_object value = pdf_object::parse(listing_text(state, &item, list, user));
            if (!value.is_string()) return;
            // `value` ends with this block, but its source is a view of the text that was parsed,
            // which the file or the list holds, so `written` stays good.
            written = value.source();
        }
        named_destination entry = entry_at(written, text.substr(b, e - b), held);
        // Plain means the bytes between the parentheses are the key as they stand. A backslash
        // starts an escape and a bare carriage return reads as a line feed, so either one calls
        // for decoding, as does any hex string: "<6162>" is kept as "ab".
        const bool plain = written[0] == '(' && written.size() >= 2 && written.back() == ')' &&
                           written.find_first_of("\\\r") == std::string_view::npos;
        if (!plain) entry.decoded = decoded_key(list, string_token_bytes(written));
        list.tree.push_back(entry);
    });
}

}  // namespace

named_destination_list read_named_destinations(reader_state& state, const pdf_object& catalog,
                                               std::int64_t catalog_number, base::user_port& user,
                                               const leaf_progress& each_leaf) {
    ++state.named_destination_readings;
    named_destination_list found;
    if (const pdf_object* names = catalog.get("Names")) {
        const auto names_ref = reference_of(*names);
        if (const pdf_object* root = direct_value(state, names, user).get("Dests")) {
            // What is written in place belongs to the nearest numbered object around it: the
            // /Names dictionary if that is an object of its own, the catalog otherwise.
            const std::int64_t owner = names_ref ? names_ref->number : catalog_number;
            const std::vector<name_tree_leaf> leaves = name_tree_leaves(state, *root, owner, user);
            for (std::size_t i = 0; i < leaves.size(); ++i) {
                if (each_leaf) each_leaf(i, leaves.size());
                const pdf_object* pairs = leaves[i].value->get("Names");
                const auto pairs_ref = reference_of(pairs);
                read_tree_pairs(state, found, listing_text(state, pairs, found, user),
                                pairs_ref ? pairs_ref->number : leaves[i].owner, user);
            }
        }
    }
    if (const pdf_object* old = catalog.get("Dests")) {
        const auto dests_ref = reference_of(*old);
        read_dests_entries(found, listing_text(state, old, found, user),
                           dests_ref ? dests_ref->number : catalog_number);
    }
    // Has to follow both readings, since find_key searches only the indexes made here.
    found.sort_keys();
    return found;
}

namespace {

// What a reading says, kept to be told to each asker in turn.
class noting_port final : public base::windowless_user_port {
public:
    explicit noting_port(source_names& read) : read_(read) {}
    void message(std::string_view text) override {
        // Stamped with the number of leaves begun so far: a message from the tree walk gets 0, one
        // from reading the first leaf gets 1.
        read_.messages.emplace_back(read_.leaves, std::string(text));
    }
    bool question(std::string_view) override { return false; }

private:
    source_names& read_;
};

}  // namespace

std::shared_ptr<const source_names> source_named_destinations(reader_state& state, base::user_port& user,
                                                              const leaf_progress& each_leaf, bool tells) {
    if (!state.source_names_read) {
        auto read = std::make_shared<source_names>();
        const pdf_object trailer = parse_object_text(state.trailer_object).value;
        const pdf_object* root = trailer.get("Root");
        // Serves only as the holder of what the catalog lists in place; it is 0 when /Root is not
        // a reference.
        const std::int64_t catalog_number = root && root->is_reference() ? root->ref_number() : 0;
        noting_port noting(*read);
        read->list =
            read_named_destinations(state, catalog_object(state), catalog_number, noting,
                                    [&read](std::size_t leaf, std::size_t) { read->leaves = leaf + 1; });
        // Stored only once the reading is complete, so a reading that throws leaves nothing behind
        // and the next call starts over.
        state.source_names_read = std::move(read);
    }
    const source_names& read = *state.source_names_read;
    std::size_t told = 0;
    // Goes on from where it last stopped, so each leaf is told once a call. With three leaves and
    // a message stamped 1, the order is leaf 0, the message, leaf 1, leaf 2.
    const auto tell_leaves = [&](std::size_t until) {
        for (; told < until; ++told)
            if (each_leaf) each_leaf(told, read.leaves);
    };
    const bool telling = tells && !read.messages_told;
    // Set before the first message goes out, so a port that asks for the names again from inside
    // message() does not hear them twice.
    if (telling) read.messages_told = true;
    for (const auto& [after, message] : read.messages) {
        tell_leaves(after);
        if (telling) user.message(message);
    }
    tell_leaves(read.leaves);
    return state.source_names_read;
}

}  // namespace orvane::pdf
