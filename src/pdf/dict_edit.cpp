#include "pdf/dict_edit.h"

#include "pdf/lexer.h"

namespace orvane::pdf {

std::string set_dict_entry(std::string_view text, std::string_view key, std::string_view value) {
    const std::string_view dict = dictionary_of(text);
    std::string out;
    if (dict.empty()) return std::string(text);
    for (const auto& [k, v] : dict_entries(dict)) {
        if (k != key) continue;
        const std::size_t key_end = static_cast<std::size_t>(k.data() + k.size() - text.data());
        const std::size_t value_end = static_cast<std::size_t>(v.data() + v.size() - text.data());
        out.append(text.substr(0, key_end));
        out.append(value);
        out.append(text.substr(value_end));
        return out;
    }
    const std::size_t open = static_cast<std::size_t>(dict.data() - text.data()) + 2;
    out.append(text.substr(0, open));
    out += '/';
    out.append(key);
    out += ' ';
    out.append(value);
    out.append(text.substr(open));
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
