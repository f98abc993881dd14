#include "pdf/writer/outline_writer.h"

#include <optional>
#include <string_view>
#include <utility>

#include "pdf/reader/object_cache.h"
#include "pdf/reader/source_objects.h"

namespace orvane::pdf {

std::vector<outline_object> write_outline(std::vector<outline_entry> entries,
                                          const std::function<std::int64_t()>& number,
                                          const outline_dest_setter& set_dest) {
    const std::size_t count = entries.size();
    std::vector<std::vector<std::size_t>> kids(count);
    std::vector<std::size_t> top;
    for (std::size_t i = 0; i < count; ++i) {
        // A parent stands before its kids, so no item is its own ancestor.
        const std::size_t parent = entries[i].parent;
        if (parent < i)
            kids[parent].push_back(i);
        else
            top.push_back(i);
    }
    if (top.empty()) return {};
    // From the last entry back, every kid's count is whole before its
    // parent takes it.
    std::vector<long long> below(count, 0);
    long long shown = 0;
    for (std::size_t i = count; i-- > 0;) {
        const long long own = 1 + (entries[i].open ? below[i] : 0);
        if (entries[i].parent < i)
            below[entries[i].parent] += own;
        else
            shown += own;
    }
    const std::int64_t root = number();
    std::vector<std::int64_t> numbers(count);
    for (std::int64_t& n : numbers) n = number();
    const auto ref = [](std::int64_t n) { return pdf_object::reference_to(n); };
    std::vector<std::size_t> prev(count, count), next(count, count);
    const auto link = [&](const std::vector<std::size_t>& siblings) {
        for (std::size_t k = 0; k < siblings.size(); ++k) {
            if (k > 0) prev[siblings[k]] = siblings[k - 1];
            if (k + 1 < siblings.size()) next[siblings[k]] = siblings[k + 1];
        }
    };
    link(top);
    for (const auto& level : kids) link(level);

    std::vector<outline_object> out;
    out.reserve(count + 1);
    pdf_object outlines = pdf_object::dictionary(made_blanks::between, 4);
    outlines.set("Type", pdf_object::name("Outlines"));
    outlines.set("First", ref(numbers[top.front()]));
    outlines.set("Last", ref(numbers[top.back()]));
    outlines.set("Count", pdf_object::integer(shown));
    out.push_back({root, std::move(outlines)});
    for (std::size_t i = 0; i < count; ++i) {
        outline_entry& entry = entries[i];
        // A leaf ends with a blank after its last entry, a parent without:
        // the forms the outlines have always had.
        pdf_object item =
            pdf_object::dictionary(kids[i].empty() ? made_blanks::after_each : made_blanks::between, 8);
        item.set("Parent", ref(entry.parent < i ? numbers[entry.parent] : root));
        item.set("Title", std::move(entry.title));
        if (entry.dest) {
            if (set_dest)
                set_dest(item, std::move(*entry.dest), entry.as_action);
            else
                item.set("Dest", std::move(*entry.dest));
        }
        if (entry.action) item.set("A", std::move(*entry.action));
        if (entry.colour) item.set("C", std::move(*entry.colour));
        if (entry.flags) item.set("F", std::move(*entry.flags));
        if (next[i] < count) item.set("Next", ref(numbers[next[i]]));
        if (prev[i] < count) item.set("Prev", ref(numbers[prev[i]]));
        if (!kids[i].empty()) {
            item.set("Count", pdf_object::integer(entry.open ? below[i] : -below[i]));
            item.set("First", ref(numbers[kids[i].front()]));
            item.set("Last", ref(numbers[kids[i].back()]));
        }
        out.push_back({numbers[i], std::move(item)});
    }
    return out;
}

std::optional<pdf_object> outline_colour(const pdf_object& colour) {
    if (!colour.is_array()) return std::nullopt;
    // What is no number (a name, a string, null) every reader takes as 0.
    pdf_object made = pdf_object::array(made_blanks::between);
    for (const pdf_object& item : colour.items())
        made.push_back(item.is_number() ? item : pdf_object::integer(0));
    return made;
}

bool leads_nowhere(reader_state& state, const pdf_object& item) {
    if (item.has("Dest")) return false;
    const pdf_object* action = resolved_entry(state, item, "A");
    return !action || !action->is_dictionary();
}

namespace {

// `tree` without the items `gone` names, and for each kept item the index
// it had in `tree` (`from`).
outline_tree kept_items(reader_state& state, const outline_tree& tree, const std::vector<bool>& gone,
                        const std::vector<bool>& nowhere, std::vector<std::size_t>& from) {
    const std::size_t count = tree.items.size();
    // From the last item back: an item's kids and all below them stand
    // after it, so whether any of them stays is known when it is reached.
    std::vector<char> kept(count, 0), any_below(count, 0);
    for (std::size_t k = count; k-- > 0;) {
        const outline_tree::item& item = tree.items[k];
        bool keep = k >= gone.size() || !gone[k];
        if (keep && !item.kids.empty() && !any_below[k] &&
            (nowhere[k] || leads_nowhere(state, source_object(state, item.object.number))))
            keep = false;
        kept[k] = keep;
        if (item.parent != outline_tree::no_parent && (keep || any_below[k])) any_below[item.parent] = 1;
    }
    outline_tree out;
    out.root = tree.root;
    out.cut = tree.cut;
    from.clear();
    // By item, the kept item its kept kids hang under: itself, or for one
    // that goes, the one its own parent's kids hang under.
    std::vector<std::size_t> holder(count, outline_tree::no_parent);
    for (std::size_t k = 0; k < count; ++k) {
        const outline_tree::item& item = tree.items[k];
        const std::size_t up =
            item.parent == outline_tree::no_parent ? outline_tree::no_parent : holder[item.parent];
        if (!kept[k]) {
            holder[k] = up;
            continue;
        }
        const std::size_t made = out.items.size();
        holder[k] = made;
        std::vector<std::size_t>& level = up == outline_tree::no_parent ? out.top : out.items[up].kids;
        const std::size_t place = level.size();
        level.push_back(made);
        out.items.push_back({item.object, up, {}, place, item.open, 0});
        from.push_back(k);
    }
    count_shown(out);
    return out;
}

}  // namespace

std::vector<outline_entry> read_outline_entries(reader_state& state, const outline_tree& tree,
                                                const outline_targets& targets) {
    std::vector<outline_entry> read(tree.items.size());
    std::vector<bool> gone(tree.items.size(), false), nowhere(tree.items.size(), false);
    for (std::size_t k = 0; k < tree.items.size(); ++k) {
        const pdf_object& item = source_object(state, tree.items[k].object.number);
        outline_entry& entry = read[k];
        const pdf_object* title = resolved_entry(state, item, "Title");
        entry.title = title && title->is_string() ? *title : pdf_object::string_text("()");
        entry.open = tree.items[k].open;
        if (const pdf_object* c = resolved_entry(state, item, "C")) entry.colour = outline_colour(*c);
        if (const pdf_object* f = resolved_entry(state, item, "F"); f && f->as_int())
            entry.flags = pdf_object::integer(*f->as_int());
        outline_lead lead = targets.lead(item);
        if (lead.is == outline_lead::kind::kept) {
            entry.dest = std::move(lead.dest);
            entry.as_action = !item.has("Dest");
        } else if (lead.is == outline_lead::kind::gone) {
            // A bookmark whose page is not in the output goes; those under
            // it that still lead somewhere take its place.
            gone[k] = true;
        } else if (lead.is == outline_lead::kind::nowhere) {
            // Readers show its title and open nothing: it stays as a
            // heading does, and a destination of nothing written would
            // be a warning in every reader.
            nowhere[k] = true;
        } else if (const pdf_object* action = resolved_entry(state, item, "A");
                   action && action->is_dictionary()) {
            entry.action = targets.carried(*item.get("A"));
        }
    }
    std::vector<std::size_t> from;
    const outline_tree kept = kept_items(state, tree, gone, nowhere, from);
    std::vector<outline_entry> entries;
    entries.reserve(kept.items.size());
    for (std::size_t j = 0; j < kept.items.size(); ++j) {
        entries.push_back(std::move(read[from[j]]));
        entries.back().parent = kept.items[j].parent;
    }
    return entries;
}

outline_links::outline_links(outline_tree tree) : tree_(std::move(tree)) {
    by_number_.reserve(tree_.items.size());
    for (std::size_t k = 0; k < tree_.items.size(); ++k) by_number_.emplace(tree_.items[k].object.number, k);
}

namespace {

bool same_reference(const pdf_object* value, const reference& to) {
    return value && value->is_reference() && value->ref_number() == to.number &&
           value->ref_generation() == to.generation;
}

// `key` of `value` set to a reference to `to`, or removed for none.
bool point(pdf_object& value, std::string_view key, const std::optional<reference>& to) {
    const pdf_object* now = value.get(key);
    if (!to) {
        if (!now) return false;
        value.erase(key);
        return true;
    }
    if (same_reference(now, *to)) return false;
    value.set(key, pdf_object::reference_to(to->number, to->generation));
    return true;
}

// /Count set to `shown` where the item `has_kids`; for a leaf, a count
// other than 0 removed (many writers give every item a 0).
bool count(pdf_object& value, bool has_kids, long long shown) {
    const pdf_object* now = value.get("Count");
    if (!has_kids) {
        if (!now || (now->is_number() && now->as_int() == 0)) return false;
        value.erase("Count");
        return true;
    }
    if (now && now->is_number() && now->as_int() == shown) return false;
    value.set("Count", pdf_object::integer(shown));
    return true;
}

// An item's title, colour and flags as a rebuilt outline writes them: a
// title that is missing or no string reads empty, a colour's items that
// are no number 0, flags that are no whole number none. A value held in
// an object of its own stays.
bool own_entries(pdf_object& value) {
    bool changed = false;
    const pdf_object* title = value.get("Title");
    if (!title || !(title->is_string() || title->is_reference())) {
        value.set("Title", pdf_object::string_text("()"));
        changed = true;
    }
    if (const pdf_object* c = value.get("C"); c && !c->is_reference()) {
        bool whole = c->is_array();
        if (whole)
            for (const pdf_object& item : c->items()) whole = whole && item.is_number();
        if (!whole) {
            std::optional<pdf_object> colour = outline_colour(*c);
            if (colour)
                value.set("C", std::move(*colour));
            else
                value.erase("C");
            changed = true;
        }
    }
    if (const pdf_object* f = value.get("F"); f && !f->is_reference() && !f->as_int()) {
        value.erase("F");
        changed = true;
    }
    return changed;
}

}  // namespace

bool outline_links::write(std::int64_t n, carried_object& object) const {
    const auto& items = tree_.items;
    const auto ends = [&](const std::vector<std::size_t>& kids, pdf_object& value) {
        bool changed =
            point(value, "First", kids.empty() ? std::nullopt : std::optional(items[kids.front()].object));
        changed =
            point(value, "Last", kids.empty() ? std::nullopt : std::optional(items[kids.back()].object)) ||
            changed;
        return changed;
    };
    if (n <= 0) return false;
    if (n == tree_.root.number) {
        return object.edit([&](pdf_object& value) {
            if (!value.is_dictionary()) return false;
            const bool changed = ends(tree_.top, value);
            return count(value, !tree_.top.empty(), tree_.shown) || changed;
        });
    }
    const auto found = by_number_.find(n);
    if (found == by_number_.end()) return false;
    const outline_tree::item& item = items[found->second];
    const std::vector<std::size_t>& level =
        item.parent == outline_tree::no_parent ? tree_.top : items[item.parent].kids;
    const std::size_t place = item.place;
    return object.edit([&](pdf_object& value) {
        if (!value.is_dictionary()) return false;
        // Items under an outline written in the catalog keep their /Parent.
        bool changed = false;
        if (item.parent != outline_tree::no_parent)
            changed = point(value, "Parent", items[item.parent].object);
        else if (tree_.root.number != 0)
            changed = point(value, "Parent", tree_.root);
        changed =
            point(value, "Prev", place == 0 ? std::nullopt : std::optional(items[level[place - 1]].object)) ||
            changed;
        changed =
            point(value, "Next",
                  place + 1 == level.size() ? std::nullopt : std::optional(items[level[place + 1]].object)) ||
            changed;
        changed = ends(item.kids, value) || changed;
        changed = own_entries(value) || changed;
        return count(value, !item.kids.empty(), item.open ? item.shown_below : -item.shown_below) || changed;
    });
}

}  // namespace orvane::pdf
