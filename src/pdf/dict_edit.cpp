#include "pdf/dict_edit.h"

#include "pdf/lexer.h"

namespace orvane::pdf {

namespace {

bool is_regular(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return !is_pdf_white_space(byte) && !is_pdf_delimiter(byte);
}

// `value` and then `after` appended to `out`. "/R" and "0" side by side read
// as the one name "/R0", and "0" and "true" as one token: where two regular
// characters would meet, a blank keeps them apart.
void append_separated(std::string& out, std::string_view value, std::string_view after) {
    const auto joins = [](std::string_view left, std::string_view right) {
        return !left.empty() && !right.empty() && is_regular(left.back()) && is_regular(right.front());
    };
    if (joins(out, value)) out += ' ';
    out.append(value);
    if (joins(value, after)) out += ' ';
    out.append(after);
}

}  // namespace

std::string set_dict_entry(std::string_view text, std::string_view key, std::string_view value) {
    // The entries are read from the text itself: cutting the dictionary out
    // first would read it twice, and a long form's widgets are edited one
    // key at a time.
    const std::size_t dict = text.find("<<");
    std::string out;
    if (dict == std::string_view::npos) return std::string(text);
    for (const auto& [k, v] : dict_entries(text)) {
        if (k != key) continue;
        const std::size_t key_end = static_cast<std::size_t>(k.data() + k.size() - text.data());
        const std::size_t value_end = static_cast<std::size_t>(v.data() + v.size() - text.data());
        out.append(text.substr(0, key_end));
        append_separated(out, value, text.substr(value_end));
        return out;
    }
    const std::size_t open = dict + 2;
    out.append(text.substr(0, open));
    out += '/';
    out.append(key);
    out += ' ';
    append_separated(out, value, text.substr(open));
    return out;
}

std::optional<std::string_view> dict_body(std::string_view value) {
    const std::size_t at = skip_white_space(value, 0);
    if (value.substr(at, 2) != "<<") return std::nullopt;
    const std::string_view dict = dictionary_of(value.substr(at));
    if (dict.size() < 4) return std::nullopt;
    return dict.substr(2, dict.size() - 4);
}

}  // namespace orvane::pdf
