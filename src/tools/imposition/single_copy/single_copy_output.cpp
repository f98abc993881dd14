#include "tools/imposition/single_copy/single_copy_output.h"

#include <algorithm>
#include <cctype>

namespace orvane {

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::size_t find_ignoring_case(std::string_view text, std::string_view what) {
    const auto it = std::search(text.begin(), text.end(), what.begin(), what.end(),
                                [](char a, char b) { return lower(a) == lower(b); });
    return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

}  // namespace

std::filesystem::path single_copy_output_path(const std::filesystem::path& input) {
    const std::string name = input.filename().string();
    const auto at = find_ignoring_case(name, ".pdf");
    const std::string stem = at == std::string::npos ? name : name.substr(0, at);
    return input.parent_path() / (stem + "_single.pdf");
}

std::string single_copy_page_tree_text(const single_copy_numbering& n, std::int64_t sides) {
    std::string kids;
    for (std::int64_t k = 0; k < sides; ++k) {
        if (k) kids += ' ';
        kids += std::to_string(n.sheet_page(k)) + " 0 R";
    }
    return std::to_string(n.page_tree()) + " 0 obj\r<</Type /Pages /Count " + std::to_string(sides) +
           " /Kids [\r" + kids + "]>>\rendobj\r";
}

std::string single_copy_trailer_root(std::string_view trailer) {
    const auto at = find_ignoring_case(trailer, "/Root");
    if (at == std::string_view::npos) return {};
    std::string_view rest = trailer.substr(at + 5);
    rest = rest.substr(0, std::min(rest.find_first_of("/>"), rest.size()));
    const auto first = rest.find_first_not_of(" \t\r\n\f");
    if (first == std::string_view::npos) return {};
    const auto last = rest.find_last_not_of(" \t\r\n\f");
    return std::string(rest.substr(first, last - first + 1));
}

std::string single_copy_created_text(std::string_view output_name) {
    return "Single Copy " + std::string(output_name) + " file created.";
}

std::string single_copy_files_text(std::int64_t files) {
    return std::to_string(files) + " files imposed for single copy.";
}

std::string single_copy_delete_failed_text(std::string_view output_name, int error_code) {
    return "Unable to delete existing " + std::string(output_name) + "\rI/O Error Code : " +
           std::to_string(error_code);
}

}  // namespace orvane
