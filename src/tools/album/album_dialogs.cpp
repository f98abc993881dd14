/*
 * Converts a description between one string and six fixed places, and checks the brackets of each
 * place separately. Places are known only by array index, so splitting, joining and the error
 * suffixes depend on the same order. The functions share no mutable state and can be called in any
 * order.
 */
#include "tools/album/album_dialogs.h"

#include "base/text_compare.h"

namespace orvane {

namespace {

// Indexed like depth in check_brackets.
constexpr std::array<std::string_view, 3> bracket_messages{
    "Curved brackets not balanced", "Square brackets not balanced", "Flower brackets not balanced"};

constexpr std::array<std::string_view, 6> part_suffixes{
    " in Bottom Left Aligned description.",  " in Bottom Centre Aligned description.",
    " in Bottom Right Aligned description.", " in Top Left Aligned description.",
    " in Top Centre Aligned description.",   " in Top Right Aligned description."};

}  // namespace

std::string check_brackets(std::string_view text) {
    // Each kind is counted on its own, so crossed pairs such as "([)]" pass.
    std::array<long, 3> depth{0, 0, 0};
    for (const char c : text) {
        switch (c) {
            case '(': ++depth[0]; break;
            case ')': --depth[0]; break;
            case '[': ++depth[1]; break;
            case ']': --depth[1]; break;
            case '{': ++depth[2]; break;
            case '}': --depth[2]; break;
            default: continue;
        }
        // Checking after every bracket catches ")(", whose total would come out as zero.
        for (std::size_t k = 0; k < depth.size(); ++k) {
            if (depth[k] < 0) return std::string(bracket_messages[k]);
        }
    }
    for (std::size_t k = 0; k < depth.size(); ++k) {
        if (depth[k] != 0) return std::string(bracket_messages[k]);
    }
    return "ok";
}

album_desc_parts split_album_desc(std::string_view desc) {
    album_desc_parts out;
    const auto parts = base::split_text(desc, '^');
    // "a^b" fills places 0 and 1; the other four stay empty.
    for (std::size_t i = 0; i < out.size() && i < parts.size(); ++i) out[i] = std::string(parts[i]);
    return out;
}

std::string join_album_desc(const album_desc_parts& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // A "^" inside a part would shift the later parts at the next split.
        if (i > 0) out += '^';
        out += parts[i];
    }
    return out;
}

std::optional<std::string> album_desc_bracket_error(const album_desc_parts& parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string result = check_brackets(parts[i]);
        // The suffix begins with its own space.
        if (result != "ok") return result + std::string(part_suffixes[i]);
    }
    return std::nullopt;
}

std::string proposed_album_name(std::string_view window_name) {
    return window_name.empty() ? std::string("album") : std::string(window_name);
}

}  // namespace orvane
