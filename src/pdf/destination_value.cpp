#include "pdf/destination_value.h"

#include <vector>

#include "pdf/object_text.h"

namespace orvane::pdf {

std::optional<destination_page> page_of_destination(std::string_view array) {
    const std::vector<std::string_view> items = array_items(array);
    if (items.empty()) return std::nullopt;
    const auto ref = as_reference(items.front());
    if (!ref || ref->generation != 0 || ref->number <= 0) return std::nullopt;
    return destination_page{items.front(), ref->number};
}

bool is_fit_name(std::string_view value) {
    for (std::string_view fit : {"/XYZ", "/Fit", "/FitH", "/FitV", "/FitR", "/FitB", "/FitBH", "/FitBV"})
        if (value == fit) return true;
    return false;
}

std::string_view destination_in(std::string_view object_text) {
    const std::string_view value = object_value(object_text);
    if (!value.empty() && value.front() == '[') return value;
    if (value.size() < 2 || value.substr(0, 2) != "<<") return {};
    // An action of another kind (a go-to into another file) names no page here.
    if (const auto kind = dict_value(value, "S"); kind && *kind != "/GoTo") return {};
    for (std::string_view key : {"Dest", "D"}) {
        const auto v = dict_value(value, key);
        if (v && !v->empty()) return *v;
    }
    const auto action = dict_value(value, "A");
    if (action && action->size() >= 2 && action->substr(0, 2) == "<<") {
        if (dict_value(*action, "S").value_or("") != "/GoTo") return {};
        const auto d = dict_value(*action, "D");
        if (d) return *d;
    }
    return {};
}

std::string destination_name_key(std::string_view name) {
    std::string kept;
    kept.reserve(name.size());
    for (char c : name)
        if (c != '\r' && c != '\n' && c != '[' && c != ']') kept.push_back(c);
    return single_space(kept);
}

std::string splice(std::string_view text, std::string_view part, std::string_view replacement) {
    const std::size_t at = static_cast<std::size_t>(part.data() - text.data());
    std::string out;
    out.reserve(text.size() + replacement.size());
    out.append(text.substr(0, at));
    out.append(replacement);
    out.append(text.substr(at + part.size()));
    return out;
}

}  // namespace orvane::pdf
