/*
 * Compares texts ignoring ASCII letter case and finds the first such match in a list, by index or
 * -1.
 */
#include "app/app_state.h"

namespace orvane {

namespace {

// Tests the letter range itself, so no locale plays a part and bytes above ASCII pass unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

int find_text(const std::vector<std::string>& list, std::string_view text) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (same_text(list[i], text)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace orvane
