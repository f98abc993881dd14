/*
 * Cuts the ";"-separated extension text into pieces anew on each call and tests a path's last
 * extension against them, while the joined name list follows the order of one pointer table built
 * on first use.
 */
#include "base/file_types.h"

#include "base/text_compare.h"

namespace orvane::base {

std::vector<std::string> file_type::extension_list() const {
    std::vector<std::string> out;
    std::string_view rest = extensions;
    while (!rest.empty()) {
        const auto semi = rest.find(';');
        std::string_view one = rest.substr(0, semi);
        if (!one.empty() && one.front() == '.') one.remove_prefix(1);
        if (!one.empty()) out.emplace_back(one);
        // Must come before the next line: npos + 1 wraps to 0, which would remove nothing and
        // repeat the last piece forever.
        if (semi == std::string_view::npos) break;
        rest.remove_prefix(semi + 1);
    }
    return out;
}

bool file_type::matches(const std::filesystem::path& file) const {
    std::string ext = file.extension().string();
    // No extension, or a bare dot as in "a.", matches nothing.
    if (ext.size() < 2) return false;
    ext.erase(0, 1);
    for (const auto& e : extension_list()) {
        if (same_text(e, ext)) return true;
    }
    return false;
}

namespace file_types {

const std::vector<const file_type*>& members() {
    static const std::vector<const file_type*> list{&pdf, &text, &signature_template, &script, &jpeg};
    return list;
}

std::string all() {
    std::string out;
    for (const file_type* t : members()) {
        out.append(t->name);
        out.push_back(';');
    }
    return out;
}

}  // namespace file_types

}  // namespace orvane::base
