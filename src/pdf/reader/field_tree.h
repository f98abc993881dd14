#pragma once
// The form's field tree as every reader of it walks it: up a widget's or
// a field's /Parent chain to its root, and down from the form's /Fields
// through each field's /Kids, by one rule against loops and depth. A
// damaged or carelessly written form lists a field twice, a kid again
// beside its parent's root, or a /Parent that leads round in a circle:
// whoever walks the tree meets each field once.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/limits.h"
#include "pdf/object.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// The numbers a walk has met, each once. A form's chains are short: the
// numbers are compared one by one while the walk is as short as real
// forms', and kept in a set past that.
class fields_met {
public:
    // Whether `number` is met for the first time (and now taken).
    bool first_meeting(std::int64_t number) {
        if (std::find(near_.begin(), near_.begin() + near_count_, number) != near_.begin() + near_count_)
            return false;
        if (near_count_ < near_.size()) {
            near_[near_count_++] = number;
            return true;
        }
        return far_.insert(number).second;
    }

private:
    std::array<std::int64_t, 8> near_{};
    std::size_t near_count_ = 0;
    std::unordered_set<std::int64_t> far_;
};

// Up the /Parent chain of `node` (object `number`; 0 for a dictionary
// written in place): each field above it, nearest first, handed to `take`
// with its number. `fetch(number)` gives a field's value (nullptr for none).
// The walk stops at a /Parent that is no reference, names no dictionary,
// or names a field met on the way (the node itself included), and after
// the depth of the deepest tree kept.
template <typename Fetch, typename Take>
void for_each_field_above(const pdf_object& node, std::int64_t number, Fetch&& fetch, Take&& take) {
    fields_met met;
    if (number > 0) met.first_meeting(number);
    const pdf_object* at = &node;
    for (int depth = 0; depth < base::limits::max_tree_depth; ++depth) {
        const pdf_object* parent = at->get("Parent");
        if (!parent || !parent->is_reference() || !met.first_meeting(parent->ref_number())) return;
        const std::int64_t above = parent->ref_number();
        const pdf_object* value = fetch(above);
        if (!value || !value->is_dictionary()) return;
        take(above, parent->ref_generation(), *value);
        at = value;
    }
}

// The root of field or widget `number` of the file: the top of its
// /Parent chain (for_each_field_above), itself when nothing is above it.
reference field_root(reader_state& state, reference field);

// The down walk's rule: a field is entered once per walk, and no deeper
// than the deepest tree kept. In a walk of a file's fields, numbers past
// its last object name nothing, but for the reader's own (a widget it made
// for a page listed again); a walk of the fields an output holds takes
// any number the output gives.
class field_walk {
public:
    explicit field_walk(const reader_state& state)
        : visited_(static_cast<std::size_t>(std::max<std::int64_t>(state.last_obj, 0)) + 1), bounded_(true) {}
    field_walk() = default;
    // Whether field `number` at `depth` below the form's /Fields is to be
    // walked (and now taken).
    bool enter(std::int64_t number, int depth) {
        if (depth > base::limits::max_tree_depth || number < 0) return false;
        if (!bounded_ || is_read_name(number)) return others_.insert(number).second;
        if (static_cast<std::size_t>(number) >= visited_.size() || visited_[static_cast<std::size_t>(number)])
            return false;
        visited_[static_cast<std::size_t>(number)] = true;
        return true;
    }
    // Whether the walk entered `number` already.
    bool entered(std::int64_t number) const {
        if (!bounded_ || is_read_name(number)) return others_.count(number) != 0;
        return number >= 0 && static_cast<std::size_t>(number) < visited_.size() &&
               visited_[static_cast<std::size_t>(number)];
    }

private:
    std::vector<bool> visited_;
    std::unordered_set<std::int64_t> others_;
    bool bounded_ = false;
};

// Every field below the given top fields, each with its depth below them
// (0 for a top field): the down walk's rule (field_walk) applied to the
// /Kids of each. `kids_of(number)` gives a field's /Kids array as the
// walker holds it (nullptr for none); `take(number, depth)` meets each
// field once, before its kids, and answers whether to walk its kids.
template <typename Kids, typename Take>
void for_each_field_below(field_walk& walk, const std::vector<std::int64_t>& tops, Kids&& kids_of,
                          Take&& take) {
    std::vector<std::pair<std::int64_t, int>> stack;
    for (auto top = tops.rbegin(); top != tops.rend(); ++top) stack.emplace_back(*top, 0);
    while (!stack.empty()) {
        const auto [number, depth] = stack.back();
        stack.pop_back();
        if (!walk.enter(number, depth) || !take(number, depth)) continue;
        const pdf_object* kids = kids_of(number);
        if (!kids || !kids->is_array()) continue;
        const auto& items = kids->items();
        for (auto kid = items.rbegin(); kid != items.rend(); ++kid)
            if (kid->is_reference()) stack.emplace_back(kid->ref_number(), depth + 1);
    }
}

bool is_widget(const pdf_object& annotation);

// What a prune of the form makes of one field or kid: kept (with what the
// pruner gives for it), gone (it keeps no widget the output shows), or
// none: no field of the walk (a kid written in place in /Kids, a number
// that holds no dictionary, a field met already or deeper than the
// deepest tree kept), which keeps its parent nothing and is not taken
// out of the source's lists by number.
template <typename Kept>
struct pruned_field {
    enum class fate { kept, gone, none } is = fate::none;
    std::optional<Kept> kept;
    std::int64_t number = 0;
};

// The one walk of a field's kids that every prune of the form takes (the
// copy path's and the library's), from field `number` at `depth` below the
// form's /Fields, by the down walk's rule (field_walk). A field with a
// /Kids array is judged by its kids, a widget among them or not: qpdf
// walks such a widget's kids and takes it for a field of theirs, and pypdf
// lists their fields. A kid written in place is no field of the walk: qpdf
// passes over it, and it stands on no page's /Annots. A /Kids that is no
// array holds no kids (qpdf and MuPDF read none), and one that holds no
// reference (empty, or only kids written in place) none the walk can
// follow, so its field is judged as one without: a widget by `widget`, any
// other kept as `lone` gives it (its value is the form's, whatever pages
// stay), as MuPDF and pypdf list it and as a copy that prunes nothing keeps
// it.
//   fetch(number, own): the field's value, read into `own` where the
//     pruner keeps nothing read (nullptr for none);
//   kids_of(number, field): its /Kids as read (nullptr for none);
//   widget(number, field) -> std::optional<Kept>: what a widget leaves, or
//     nothing where no page the output shows carries it;
//   lone(number, field) -> Kept;
//   parent(number, field, kids, kept, gone) -> std::optional<Kept>: what a
//     field of kids leaves, told its kids kept (in order, each with its
//     number) and the numbers of those gone; it keeps nothing where no kid
//     stays.
template <typename Kept, typename Fetch, typename KidsOf, typename Widget, typename Lone, typename Parent>
pruned_field<Kept> prune_field(field_walk& walk, std::int64_t number, int depth, Fetch&& fetch,
                               KidsOf&& kids_of, Widget&& widget, Lone&& lone, Parent&& parent) {
    using fate = typename pruned_field<Kept>::fate;
    pruned_field<Kept> result;
    result.number = number;
    if (!walk.enter(number, depth)) return result;
    pdf_object own;
    const pdf_object* field = fetch(number, own);
    if (!field || !field->is_dictionary()) return result;
    const pdf_object* kids = kids_of(number, *field);
    // The numbers first: a pruner may edit the list as it goes.
    std::vector<std::int64_t> numbers;
    if (kids && kids->is_array())
        for (const pdf_object& kid : kids->items())
            if (kid.is_reference()) numbers.push_back(kid.ref_number());
    if (numbers.empty()) {
        if (is_widget(*field)) {
            result.kept = widget(number, *field);
        } else {
            result.kept = lone(number, *field);
        }
        result.is = result.kept ? fate::kept : fate::gone;
        return result;
    }
    std::vector<std::pair<std::int64_t, Kept>> kept;
    std::vector<std::int64_t> gone;
    for (const std::int64_t kid : numbers) {
        pruned_field<Kept> below =
            prune_field<Kept>(walk, kid, depth + 1, fetch, kids_of, widget, lone, parent);
        if (below.is == fate::kept)
            kept.emplace_back(kid, std::move(*below.kept));
        else if (below.is == fate::gone)
            gone.push_back(kid);
    }
    if (!kept.empty()) {
        result.kept = parent(number, *field, *kids, kept, gone);
    } else {
        // Still told: its kids gone leave its list too.
        parent(number, *field, *kids, kept, gone);
    }
    result.is = result.kept ? fate::kept : fate::gone;
    return result;
}

// The keys that belong to a field and not to its widget: what moves to a
// new parent when a field that is its own widget takes widgets beside it.
const std::set<std::string, std::less<>>& field_keys();
// The field a widget that is its own field gives up: its field keys, as
// the dictionary of the new parent.
pdf_object field_part_of(const pdf_object& widget);
// The widget left under `parent`: its field keys gone, its /Parent set.
void make_widget_of(pdf_object& widget, const pdf_object& parent);
// Whether a widget is a kid of its field, so that a widget made beside it
// (for a page shown again) joins that field as one more kid: it has no
// name of its own and a field dictionary above it (`parent`, its /Parent's
// value; nullptr for none). Any other widget is a field of its own, which
// becomes a field of two widgets.
bool is_kid_widget(const pdf_object& widget, const pdf_object* parent);
// A field's own (partial) name, its /T decoded as a text string; nullopt
// for a field with none, or whose /T is no string. Every copy that renames
// a field whose name clashes reads it here.
std::optional<std::string> field_name(const pdf_object& field);

// Whether an annotation is a widget: its /Subtype is the name Widget as
// written. qpdf, poppler and MuPDF take a /widget for an annotation of no
// kind they know (no field of the form, nothing drawn from the value), so
// every copy path and every reader of the form asks this one rule.
bool is_widget(const pdf_object& annotation);

// The fields the pages' widgets belong to, each the root of its widget, in
// page order and each once: the fields of a form whose /Fields is no array
// (a dictionary, a null, a reference to a number), as every reader finds
// them. Each is a reference.
std::vector<pdf_object> fields_of_pages(reader_state& state);

// The form's top fields as every reader walks them: of the items of its
// /Fields, each reference to a field the file holds taken to its root, and
// each root once, in the order first met (a null, a field written in the
// list, a repeat or a kid listed again beside its root add none); for a form
// whose /Fields is no array, fields_of_pages. Each is handed to `take` as a
// reference.
void for_each_top_field(reader_state& state, const pdf_object& acro_form,
                        const std::function<void(const pdf_object&)>& take);

// Whether a form lists its top fields as for_each_top_field gives them: its
// /Fields, or the object that names, is an array of references to field
// dictionaries the file holds, each a root and each once, and nothing else.
bool lists_fields(reader_state& state, const pdf_object& acro_form);
// The same told from a form dictionary's text alone, as lists_fields reads
// its bytes first: false where only its value can tell (the list is not its
// first key, or is written elsewhere).
bool lists_fields_by_bytes(reader_state& state, std::string_view acro_form);

}  // namespace orvane::pdf
