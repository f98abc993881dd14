/*
 * One brace scan serves both the listing of names and the filling in of values, so the two agree
 * on what a variable is. Names meet through a folded key, never by their typed spelling. The scan
 * returns views into the caller's text, which must outlive them.
 */
#include "base/input_text.h"

#include <algorithm>
#include <unordered_map>

#include "base/text_compare.h"

namespace orvane::base {

namespace {

// Names are matched with letter case ignored; the folded name is the key.
std::string folded(std::string_view name) {
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(), ascii_lower);
    return key;
}

}  // namespace

bool brackets_balanced(std::string_view text) {
    return std::count(text.begin(), text.end(), '(') == std::count(text.begin(), text.end(), ')');
}

std::vector<template_variable> find_variables(std::string_view text) {
    std::vector<template_variable> found;
    std::size_t from = 0;
    while (true) {
        const std::size_t open = text.find('{', from);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        // In "a{b{c}d}" open is 1, close is 5 and the name is "b{c"; the last "}" stays plain
        // text.
        found.push_back({open, close, text.substr(open + 1, close - open - 1)});
        from = close + 1;
    }
    return found;
}

std::vector<std::string> variable_names(std::string_view text) {
    std::vector<std::string> names;
    std::unordered_map<std::string, std::size_t> seen;
    for (const auto& variable : find_variables(text)) {
        if (seen.emplace(folded(variable.name), names.size()).second) {
            names.emplace_back(variable.name);
        }
    }
    return names;
}

std::string fill_variables(std::string_view text, const std::vector<std::string>& names,
                           const std::vector<std::string>& values) {
    std::unordered_map<std::string, std::size_t> position;
    // emplace keeps the first index, so of names differing only in case the earliest one's value
    // is used.
    for (std::size_t i = 0; i < names.size(); ++i) position.emplace(folded(names[i]), i);
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (const auto& variable : find_variables(text)) {
        result.append(text.substr(from, variable.open - from));
        const auto found = position.find(folded(variable.name));
        // The values may be fewer than the names; the size check avoids reading past their end.
        if (found != position.end() && found->second < values.size()) {
            result.append(values[found->second]);
        }
        from = variable.close + 1;
    }
    // from is at most text.size(), where substr gives an empty tail instead of throwing.
    result.append(text.substr(from));
    return result;
}

}  // namespace orvane::base
