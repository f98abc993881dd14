// What a copy keeps of its source's trailer: the catalog's and the
// document information's references, /Info and a well-formed /ID.
#include "pdf/writer/copy_server.h"

namespace orvane::pdf {

std::optional<std::int64_t> leading_number(std::string_view text) {
    const std::size_t start = skip_white_space(text, 0);
    std::size_t end = start;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return as_integer(text.substr(start, end - start));
}

// The document information's reference in a trailer; nullopt when it has
// none, or one written in the trailer itself.
std::optional<reference> trailer_info(std::string_view trailer) {
    const pdf_object dictionary = parse_object_text(trailer).value;
    const pdf_object* info = dictionary.get("Info");
    if (!info || !info->is_reference()) return std::nullopt;
    return reference{info->ref_number(), info->ref_generation()};
}

std::optional<reference> trailer_root(std::string_view trailer) {
    const pdf_object dictionary = parse_object_text(trailer).value;
    const pdf_object* root = dictionary.get("Root");
    if (!root || !root->is_reference()) return std::nullopt;
    return reference{root->ref_number(), root->ref_generation()};
}

std::optional<reference> catalog_reference(const reader_state& state) {
    return trailer_root(state.trailer_object);
}

pdf_object kept_trailer_entries(std::string_view trailer, const std::function<bool(std::int64_t)>& written,
                                const std::function<base::digest_value()>& source_digest) {
    pdf_object kept = pdf_object::dictionary(made_blanks::between, 2);
    const pdf_object dictionary = parse_object_text(trailer).value;
    // Values read from the trailer's text are written without its comments:
    // the closing writes more after them.
    const auto clean = [](const pdf_object& value) {
        return value.source().empty() ? value : pdf_object::parse_owned(without_comments(value.source()));
    };
    if (const pdf_object* info = dictionary.get("Info")) {
        if (info->is_reference()) {
            // A reference to an object the output does not hold would lead nowhere.
            if (written(info->ref_number()))
                kept.add("Info", pdf_object::reference_to(info->ref_number(), info->ref_generation()));
        } else if (info->is_dictionary()) {
            // A dictionary written in the trailer itself, as some writers do.
            // A dictionary that listed a key twice is written with the last.
            kept.add("Info", clean(*info));
        }
    }
    if (const pdf_object* id = dictionary.get("ID")) {
        if (well_formed_id(*id)) {
            kept.add("ID", clean(*id));
        } else {
            // Copied as it stands, a broken /ID would make the output
            // unreadable: the output gets one of its own, made from the
            // source's bytes, the same on every run and another for
            // another file of the same trailer.
            const std::string token = "<" + source_digest().hex() + ">";
            pdf_object made = pdf_object::array(made_blanks::between, 2);
            made.push_back(pdf_object::string_text(token));
            made.push_back(pdf_object::string_text(token));
            kept.add("ID", std::move(made));
        }
    }
    return kept;
}

std::string source_id_text(const reader_state& state) {
    const pdf_object trailer = parse_object_text(state.trailer_object).value;
    const pdf_object* id = trailer.get("ID");
    if (!id || !well_formed_id(*id)) return {};
    return id->source().empty() ? id->write() : std::string(id->source());
}

bool well_formed_id(const pdf_object& id) {
    if (!id.is_array() || id.items().size() != 2) return false;
    for (const pdf_object& half : id.items()) {
        if (!half.is_string()) return false;
        const std::string_view text = half.source();
        if (text.empty()) return false;
        if (text.front() == '(') continue;
        if (text.size() < 2 || text.front() != '<' || text.back() != '>') return false;
        for (const char c : text.substr(1, text.size() - 2))
            if (!std::isxdigit(static_cast<unsigned char>(c)) &&
                !is_pdf_white_space(static_cast<unsigned char>(c)))
                return false;
    }
    return true;
}

}  // namespace orvane::pdf
