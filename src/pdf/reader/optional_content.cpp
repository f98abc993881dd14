#include "pdf/reader/optional_content.h"

#include <vector>

#include "base/limits.h"
#include "pdf/reader/object_cache.h"

namespace orvane::pdf {

namespace {

bool is_type(reader_state& state, const pdf_object& dict, std::string_view type) {
    const pdf_object* given = resolved_entry(state, dict, "Type");
    return given && given->is_name(type);
}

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
    layered_ = true;
    const pdf_object* config = resolved_entry(state, *properties, "D");
    if (!config || !config->is_dictionary()) return;
    const pdf_object* base = resolved_entry(state, *config, "BaseState");
    base_on_ = !(base && base->is_name("OFF"));
    note_groups(state, *config, "ON", on_);
    note_groups(state, *config, "OFF", off_);
}

bool printed_layers::group_prints(const pdf_object& group, std::int64_t number) {
    // A group the configuration lists in both is off, as viewers take it.
    const bool on = off_.count(number) != 0 ? false : on_.count(number) != 0 ? true : base_on_;
    if (!on) return false;
    // Print usage only ever takes a layer off the plate: a layer off in the
    // configuration stays off in every reader's drawing of it.
    const pdf_object* usage = resolved_entry(state_, group, "Usage");
    const pdf_object* print = usage ? resolved_entry(state_, *usage, "Print") : nullptr;
    const pdf_object* print_state = print ? resolved_entry(state_, *print, "PrintState") : nullptr;
    return !(print_state && print_state->is_name("OFF"));
}

bool printed_layers::prints(const pdf_object& oc) {
    if (!layered_) return true;
    const pdf_object& value = resolved(state_, oc);
    if (!value.is_dictionary()) return true;
    const std::int64_t number = oc.is_reference() ? oc.ref_number() : 0;
    if (!is_type(state_, value, "OCMD")) return !is_type(state_, value, "OCG") || group_prints(value, number);

    if (const pdf_object* ve = value.get("VE")) {
        int terms = 0;
        if (const auto shown = expression(*ve, 0, terms)) return *shown;
    }
    const pdf_object* groups = value.get("OCGs");
    std::vector<bool> states;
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
            add(*groups);
        }
    }
    // A membership that names no group decides nothing.
    if (states.empty()) return true;
    std::size_t on = 0;
    for (const bool s : states) on += s ? 1 : 0;
    const pdf_object* policy = resolved_entry(state_, value, "P");
    if (policy && policy->is_name("AllOn")) return on == states.size();
    if (policy && policy->is_name("AnyOff")) return on < states.size();
    if (policy && policy->is_name("AllOff")) return on == 0;
    return on > 0;
}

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
    for (std::size_t k = 1; k < items.size(); ++k) {
        const auto shown = expression(items[k], depth + 1, terms);
        if (!shown) return std::nullopt;
        all = all && *shown;
        any = any || *shown;
    }
    if (is_not) return !all;
    return is_and ? all : any;
}

}  // namespace orvane::pdf
