/*
 * Decides whether content marked as a layer prints, collects the groups a set of pages reaches,
 * and rewrites the layer properties to list a chosen set of groups. The printed_layers constructor
 * loads the default configuration into two flags and two number sets, and each later query tests
 * groups against them. The second half filters by a set of object numbers of the kind layers_named
 * returns, editing copies while the source's objects stay as they are. Groups are identified by
 * object number throughout, so a group written in place can be judged by its own dictionary but
 * not found in a list.
 */
#include "pdf/reader/optional_content.h"

#include <algorithm>
#include <vector>

#include "base/limits.h"
#include "pdf/object_text.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/page_closure.h"
#include "pdf/reader/page_tree_node.h"

namespace orvane::pdf {

namespace {

// A dictionary without a /Type matches no type, so prints() lets content marked with one print.
bool is_type(reader_state& state, const pdf_object& dict, std::string_view type) {
    const pdf_object* given = resolved_entry(state, dict, "Type");
    return given && given->is_name(type);
}

// Adds to `into` and leaves it as it was when the key is absent. Entries that are not references
// are passed over, having no number to look up later.
void note_groups(reader_state& state, const pdf_object& config, std::string_view key,
                 std::unordered_set<std::int64_t>& into) {
    const pdf_object* list = resolved_entry(state, config, key);
    if (!list) return;
    for (const pdf_object& item : list->items()) {
        if (const auto ref = reference_of(item)) into.insert(ref->number);
    }
}

}  // namespace

printed_layers::printed_layers(reader_state& state) : state_(state) {
    const pdf_object* properties = resolved_entry(state, catalog_object(state), "OCProperties");
    if (!properties || !properties->is_dictionary()) return;
    // From here on layers count. If /D turns out missing or is no dictionary, the defaults stand:
    // both lists empty and the base state on, so a group is judged by its print usage alone.
    layered_ = true;
    const pdf_object* config = resolved_entry(state, *properties, "D");
    if (!config || !config->is_dictionary()) return;
    const pdf_object* base = resolved_entry(state, *config, "BaseState");
    // A /BaseState other than /OFF counts as on, an absent one or /Unchanged included.
    base_on_ = !(base && base->is_name("OFF"));
    note_groups(state, *config, "ON", on_);
    note_groups(state, *config, "OFF", off_);
}

// `number` is 0 for a group written in place; the lists do not name such a group, so its state
// falls to base_on_.
bool printed_layers::group_prints(const pdf_object& group, std::int64_t number) {
    // A group the configuration lists in both is off, as viewers take it.
    const bool on = off_.count(number) != 0 ? false : on_.count(number) != 0 ? true : base_on_;
    if (!on) return false;
    // Print usage only ever takes a layer off the plate: a layer off in the
    // configuration stays off in every reader's drawing of it.
    const pdf_object* usage = resolved_entry(state_, group, "Usage");
    // A missing step anywhere along /Usage, /Print, /PrintState leaves the group printing; it
    // takes an explicit /OFF at the end to stop it.
    const pdf_object* print = usage ? resolved_entry(state_, *usage, "Print") : nullptr;
    const pdf_object* print_state = print ? resolved_entry(state_, *print, "PrintState") : nullptr;
    return !(print_state && print_state->is_name("OFF"));
}

bool printed_layers::prints(const pdf_object& oc) {
    if (!layered_) return true;
    const pdf_object& value = resolved(state_, oc);
    if (!value.is_dictionary()) return true;
    const std::int64_t number = oc.is_reference() ? oc.ref_number() : 0;
    // A plain group is judged by its own state. A dictionary that is neither a group nor a
    // membership prints.
    if (!is_type(state_, value, "OCMD")) return !is_type(state_, value, "OCG") || group_prints(value, number);

    // A well-formed expression overrides /OCGs and /P. One that yields nullopt is ignored and the
    // policy below decides.
    if (const pdf_object* ve = value.get("VE")) {
        int terms = 0;
        if (const auto shown = expression(*ve, 0, terms)) return *shown;
    }
    const pdf_object* groups = value.get("OCGs");
    std::vector<bool> states;
    // Entries that are not groups add no state, so they do not weigh on the policy: for [5 0 R
    // null] under /AllOn, group 5 alone decides.
    const auto add = [&](const pdf_object& item) {
        const pdf_object& group = resolved(state_, item);
        if (group.is_dictionary() && is_type(state_, group, "OCG"))
            states.push_back(group_prints(group, item.is_reference() ? item.ref_number() : 0));
    };
    if (groups) {
        const pdf_object& list = resolved(state_, *groups);
        if (list.is_array()) {
            for (const pdf_object& item : list.items()) add(item);
        } else {
            // Passes the entry as written, not the resolved `list`, so that add() can still see
            // the reference and its number.
            add(*groups);
        }
    }
    // A membership that names no group decides nothing.
    if (states.empty()) return true;
    // With three groups of which two are on, `on` is 2: /AllOn gives false, /AnyOff true, /AllOff
    // false.
    std::size_t on = 0;
    for (const bool s : states) on += s ? 1 : 0;
    const pdf_object* policy = resolved_entry(state_, value, "P");
    if (policy && policy->is_name("AllOn")) return on == states.size();
    if (policy && policy->is_name("AnyOff")) return on < states.size();
    if (policy && policy->is_name("AllOff")) return on == 0;
    // /AnyOn ends here, and so does a missing or unknown policy.
    return on > 0;
}

// Evaluates recursively. `terms` is shared by the whole expression, so it bounds the width while
// `depth` bounds the nesting and ends an array that refers to itself. For [/And A [/Not B]] with A
// on and B off, the inner array gives true, the outer gives true, and four terms are counted: two
// arrays and two groups.
std::optional<bool> printed_layers::expression(const pdf_object& given, int depth, int& terms) {
    if (depth > base::limits::max_layer_expression_depth ||
        ++terms > base::limits::max_layer_expression_terms)
        return std::nullopt;
    const pdf_object& value = resolved(state_, given);
    if (value.is_dictionary()) {
        if (!is_type(state_, value, "OCG")) return std::nullopt;
        return group_prints(value, given.is_reference() ? given.ref_number() : 0);
    }
    const std::vector<pdf_object>& items = value.items();
    if (!value.is_array() || items.size() < 2 || !items[0].is_name()) return std::nullopt;
    const bool is_not = items[0].is_name("Not"), is_and = items[0].is_name("And");
    if (!is_not && !is_and && !items[0].is_name("Or")) return std::nullopt;
    if (is_not && items.size() != 2) return std::nullopt;
    bool all = true, any = false;
    // Operands are all read even once the result is settled, so a malformed one voids the
    // expression wherever it stands: [/Or A null] is nullopt though A is on.
    for (std::size_t k = 1; k < items.size(); ++k) {
        const auto shown = expression(items[k], depth + 1, terms);
        if (!shown) return std::nullopt;
        all = all && *shown;
        any = any || *shown;
    }
    // /Not has exactly one operand here, so `all` is that operand's value.
    if (is_not) return !all;
    return is_and ? all : any;
}

std::unordered_set<std::int64_t> layers_named(reader_state& state, const std::vector<std::int64_t>& pages) {
    std::unordered_set<std::int64_t> named;
    std::unordered_set<std::int64_t> seen(pages.begin(), pages.end());
    std::vector<std::int64_t> next(pages.begin(), pages.end());
    // The starting pages are kept apart from `seen`, which grows, so that the page test below can
    // tell a page asked for from one merely reached.
    const std::unordered_set<std::int64_t> start(pages.begin(), pages.end());
    while (!next.empty()) {
        const std::int64_t n = next.back();
        next.pop_back();
        pdf_object own;
        const pdf_object& value = object_once(state, n, own);
        if (!value.is_dictionary() && !value.is_array()) continue;
        // A group is a leaf of the walk: its number is taken and its own references are not
        // followed.
        if (is_type(state, value, "OCG")) {
            named.insert(n);
            continue;
        }
        // Another page, or the tree, is no part of what a page draws.
        if (start.count(n) == 0 && (value.has_name("Type", "Page") || value.has_name("Type", "Catalog") ||
                                    is_page_tree_node(value) || is_page_tree_node(value, node_sign::type)))
            continue;
        for_each_reference_value(value, [&](const pdf_object& ref) {
            // Numbers are marked when pushed, not when popped, so an object referred to from many
            // places, or from a cycle, is stacked once.
            if (seen.insert(ref.ref_number()).second) next.push_back(ref.ref_number());
        });
    }
    return named;
}

namespace {

// A list of groups (by reference) keeping only those of `named`; a nested
// list (/Order's) filtered the same, and left out once it holds no group.
pdf_object groups_kept(reader_state& state, const pdf_object& list,
                       const std::unordered_set<std::int64_t>& named, bool nested, int depth = 0) {
    pdf_object kept = pdf_object::array(made_blanks::between);
    const pdf_object& items = list.is_reference() ? cached_object(state, list.ref_number()) : list;
    for (const pdf_object& item : items.items()) {
        if (const auto ref = reference_of(item)) {
            const pdf_object& target = cached_object(state, ref->number);
            // A nested list held by reference is written out in place, since its filtered content
            // no longer matches that object. The depth bound ends a list that contains itself.
            if (target.is_array() && nested && depth < 32) {
                pdf_object inner = groups_kept(state, item, named, nested, depth + 1);
                if (!inner.items().empty()) kept.push_back(std::move(inner));
                continue;
            }
            if (named.count(ref->number) != 0) kept.push_back(item);
            continue;
        }
        if (item.is_array() && nested && depth < 32) {
            pdf_object inner = groups_kept(state, item, named, nested, depth + 1);
            // A label alone names no group.
            const bool labels_only = std::all_of(inner.items().begin(), inner.items().end(),
                                                 [](const pdf_object& i) { return i.is_string(); });
            // For [(Walls) 7 0 R] with 7 not in `named`, the inner list comes back as [(Walls)]
            // and is dropped.
            if (!inner.items().empty() && !labels_only) kept.push_back(std::move(inner));
            continue;
        }
        if (item.is_string() && nested) kept.push_back(joinable_value(item));
    }
    return kept;
}

// A configuration dictionary listing only the groups of `named`.
pdf_object configuration_kept(reader_state& state, const pdf_object& given,
                              const std::unordered_set<std::int64_t>& named) {
    const pdf_object& config = given.is_reference() ? cached_object(state, given.ref_number()) : given;
    if (!config.is_dictionary()) return joinable_value(given);
    // Starts from a full copy and replaces the filtered keys, so entries such as /Name and
    // /BaseState carry over. Keys the source lacks are not added.
    pdf_object kept = joinable_value(config);
    for (const std::string_view key : {"ON", "OFF", "Locked"})
        if (const pdf_object* list = config.get(key)) kept.set(key, groups_kept(state, *list, named, false));
    if (const pdf_object* order = config.get("Order"))
        kept.set("Order", groups_kept(state, *order, named, true));
    if (const pdf_object* given_groups = resolved_entry(state, config, "RBGroups");
        given_groups && given_groups->is_array()) {
        pdf_object groups = pdf_object::array(made_blanks::between);
        for (const pdf_object& group : given_groups->items()) {
            // With `named` holding 5, [[5 0 R 6 0 R] [7 0 R]] becomes [[5 0 R]].
            pdf_object inner = groups_kept(state, group, named, false);
            if (!inner.items().empty()) groups.push_back(std::move(inner));
        }
        kept.set("RBGroups", std::move(groups));
    }
    if (const pdf_object* given_uses = resolved_entry(state, config, "AS");
        given_uses && given_uses->is_array()) {
        pdf_object uses = pdf_object::array(made_blanks::between);
        for (const pdf_object& given_use : given_uses->items()) {
            const pdf_object& use =
                given_use.is_reference() ? cached_object(state, given_use.ref_number()) : given_use;
            if (!use.is_dictionary()) continue;
            pdf_object edited = joinable_value(use);
            // A usage application without /OCGs is kept as it is; one whose /OCGs loses its last
            // group is dropped whole.
            if (const pdf_object* groups = use.get("OCGs")) {
                pdf_object inner = groups_kept(state, *groups, named, false);
                if (inner.items().empty()) continue;
                edited.set("OCGs", std::move(inner));
            }
            uses.push_back(std::move(edited));
        }
        kept.set("AS", std::move(uses));
    }
    return kept;
}

}  // namespace

std::optional<pdf_object> layers_listed(reader_state& state, const pdf_object& properties,
                                        const std::unordered_set<std::int64_t>& named) {
    if (!properties.is_dictionary()) return std::nullopt;
    const pdf_object* groups = properties.get("OCGs");
    if (!groups) return std::nullopt;
    pdf_object kept = joinable_value(properties);
    pdf_object listed = groups_kept(state, *groups, named, false);
    // An empty `named` ends here too, before any configuration is worked through.
    if (listed.items().empty()) return std::nullopt;
    kept.set("OCGs", std::move(listed));
    if (const pdf_object* d = properties.get("D")) kept.set("D", configuration_kept(state, *d, named));
    if (const pdf_object* configs = resolved_entry(state, properties, "Configs");
        configs && configs->is_array()) {
        pdf_object list = pdf_object::array(made_blanks::between);
        // Entries are converted one for one: a configuration left with no groups, or an entry that
        // is no dictionary, still keeps its place.
        for (const pdf_object& config : configs->items())
            list.push_back(configuration_kept(state, config, named));
        kept.set("Configs", std::move(list));
    }
    return kept;
}

}  // namespace orvane::pdf
