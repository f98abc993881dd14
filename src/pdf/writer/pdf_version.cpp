/*
 * Finds the highest PDF version among the inputs: add_input cuts candidate texts from a file's
 * header and its catalog, add has parse_version turn each into two numbers, and best_ only ever
 * rises, so inputs may come in any order.
 */
#include "pdf/writer/pdf_version.h"

#include "pdf/object.h"

namespace orvane::pdf {

std::optional<std::pair<int, int>> parse_version(std::string_view text) {
    const auto dot = text.find('.');
    // One or two digits on each side of the dot: "1.7" and "10.25" pass, "1." and "1.234" do not.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= text.size() || dot > 2 ||
        text.size() - dot > 3)
        return std::nullopt;
    int major = 0, minor = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == dot) continue;
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        int& part = i < dot ? major : minor;
        part = part * 10 + (text[i] - '0');
    }
    return std::pair{major, minor};
}

void output_version::add(std::string_view text) {
    // Pairs compare as numbers, major first, so 1.10 beats 1.7.
    if (const auto parsed = parse_version(text); parsed && *parsed > best_) best_ = *parsed;
}

void output_version::add_input(std::string_view file, const pdf_object& catalog) {
    constexpr std::string_view magic = "%PDF-";
    if (file.substr(0, magic.size()) == magic) {
        // The version runs to the first byte that is neither digit nor dot.
        std::size_t end = magic.size();
        // Five bytes hold the longest text parse_version takes, such as "10.25".
        while (end < file.size() && end < magic.size() + 5 &&
               ((file[end] >= '0' && file[end] <= '9') || file[end] == '.'))
            ++end;
        add(file.substr(magic.size(), end - magic.size()));
    }
    const pdf_object* version = catalog.get("Version");
    if (version && version->is_name()) add(version->name_text());
}

std::string output_version::text() const {
    return std::to_string(best_.first) + "." + std::to_string(best_.second);
}

}  // namespace orvane::pdf
