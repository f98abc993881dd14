/*
 * Compares, searches and cuts up text byte by byte. same_text is the shared test of equality
 * without letter case, and the list, prefix and substring searches all end in it, so they agree on
 * what matches. Splitting, trimming and replacing look at exact bytes instead. The views handed
 * back point into the caller's text, which must outlive them.
 */
#include "base/text_compare.h"

namespace orvane::base {

bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Most texts compared are spelt alike (a filter's name against the
    // list of those taken): one comparison of their bytes answers them.
    if (a == b) return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

int find_text(const std::vector<std::string>& list, std::string_view text) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (same_text(list[i], text)) return static_cast<int>(i);
    }
    return -1;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && same_text(text.substr(0, prefix.size()), prefix);
}

std::size_t find_ignoring_case(std::string_view text, std::string_view what) {
    if (what.size() > text.size()) return std::string_view::npos;
    // The lowered first byte rules places out cheaply before same_text compares the whole stretch.
    const char first = ascii_lower(what.empty() ? '\0' : what[0]);
    // The last start tried is where what would end with the text: for 5 bytes and a what of 2, i
    // runs from 0 to 3.
    for (std::size_t i = 0; i + what.size() <= text.size(); ++i) {
        if (!what.empty() && ascii_lower(text[i]) != first) continue;
        if (same_text(text.substr(i, what.size()), what)) return i;
    }
    return std::string_view::npos;
}

std::string_view trim_blanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> split_text(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t p = text.find(at);
        // At the last part p is npos and substr takes all that is left, so "a," split at "," gives
        // "a" and an empty part.
        parts.push_back(text.substr(0, p));
        if (p == std::string_view::npos) return parts;
        text.remove_prefix(p + 1);
    }
}

std::vector<std::string_view> blank_fields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find(' ', at);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        // stop equals at where a space follows another or begins the text. Tabs do not separate
        // words here.
        if (stop > at) fields.push_back(text.substr(at, stop - at));
        at = stop + 1;
    }
    return fields;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    // An empty from would be found at pos again and again without moving it on, and the loop would
    // not end.
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        // Goes on behind the match: "aa" replaced by "b" in "aaa" gives "ba".
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace orvane::base
