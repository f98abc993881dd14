#include "pdf/xref_reader.h"

#include <unordered_set>

#include "base/limits.h"
#include "base/text_compare.h"
#include "pdf/lexer.h"
#include "pdf/object_text.h"
#include "pdf/xref_sections.h"

namespace orvane::pdf {

namespace {

bool holds_classic_section(std::string_view mb, std::int64_t offset) {
    if (offset < 0 || offset >= static_cast<std::int64_t>(mb.size())) return false;
    return keyword_at(mb, skip_white_space(mb, static_cast<std::size_t>(offset)), "xref");
}

bool holds_object(std::string_view mb, std::int64_t offset) {
    if (offset < 0 || offset >= static_cast<std::int64_t>(mb.size())) return false;
    return read_object_header(mb, static_cast<std::size_t>(offset)).has_value();
}

}  // namespace

bool classic_section_at(std::string_view mb, std::int64_t offset) {
    return holds_classic_section(mb, offset);
}

const char* encrypted_refusal_for(std::string_view mb) {
    return holds_classic_section(mb, newest_section_offset(mb)) ? encrypted_file_refusal
                                                                : encrypted_stream_refusal;
}

std::int64_t newest_section_offset(std::string_view mb) {
    const std::int64_t named = find_xref_start(mb);
    if (holds_classic_section(mb, named) || holds_object(mb, named)) return named;
    // The search passes over "startxref": its "xref" follows no delimiter.
    for (std::int64_t end = 0;;) {
        const std::int64_t at = string_search_rev(mb, "xref", end);
        if (at < 0) return named;
        if (holds_classic_section(mb, at)) return at;
        // An end of 0 would mean the whole file again.
        if (at < 2) return named;
        end = at - 1;
    }
}

std::int64_t find_xref_start(std::string_view mb) {
    const std::int64_t keyword = string_search_rev(mb, "startxref", 0);
    std::size_t pos = keyword < 0 ? 8 : static_cast<std::size_t>(keyword) + 9;
    while (pos < mb.size() && static_cast<unsigned char>(mb[pos]) < '0') ++pos;
    std::int64_t value = 0;
    for (; pos < mb.size() && mb[pos] >= '0' && mb[pos] <= '9'; ++pos) {
        if (value > (INT64_MAX - 9) / 10) return 0;
        value = value * 10 + (mb[pos] - '0');
    }
    return value;
}

bool read_cross_references(reader_state& state, base::user_port& user) {
    clear_index(state);
    state.last_obj = 0;

    std::unordered_set<std::int64_t> visited;
    std::int64_t offset = state.xref_start;
    bool newest = true;
    bool from_classic = false;  // the section that pointed here was a classic one
    while (offset >= 0 && visited.size() < static_cast<std::size_t>(base::limits::max_xref_sections)) {
        // A chain that returns to a section already read ends there.
        if (!visited.insert(offset).second) break;
        state.cpos = offset;
        detail::section_result section;
        if (holds_classic_section(state.mb, offset)) {
            section = detail::read_classic_section(state, offset, newest);
            from_classic = true;
            // A hybrid file keeps the entries of its compressed objects in a
            // stream beside the table; they rank after the table's own.
            if (section.xref_stm >= 0 && holds_object(state.mb, section.xref_stm) &&
                visited.insert(section.xref_stm).second) {
                const auto hidden = detail::read_stream_section(state, section.xref_stm, false, user);
                if (!hidden.ok) return false;
            }
        } else if (holds_object(state.mb, offset) || !from_classic) {
            section = detail::read_stream_section(state, offset, newest, user);
            if (!section.ok) return false;
            from_classic = false;
        } else {
            // A classic /Prev that leads nowhere: the sections read so far stand.
            break;
        }
        newest = false;
        offset = section.prev;
    }
    detail::unpack_object_streams(state);
    return true;
}

bool get_xrefs(reader_state& state, base::user_port& user) { return read_cross_references(state, user); }

bool get_xref_stream(reader_state& state, base::user_port& user) {
    return read_cross_references(state, user);
}

bool read_xref_index(reader_state& state, base::user_port& user) {
    state.xref_start = newest_section_offset(state.mb);
    if (!read_cross_references(state, user)) return false;
    if (state.options.refuse_encrypted_classic && holds_classic_section(state.mb, state.xref_start)) {
        // Any spelling of "Encrypt" in the trailer refuses: the reader
        // cannot decrypt, and copying ciphertext as plain objects would
        // write a damaged file.
        if (base::find_ignoring_case(state.trailer_object, "encrypt") != std::string_view::npos) {
            user.message(encrypted_file_refusal);
            return false;
        }
    }
    state.object_start.assign(state.entries.size(), 0);
    state.object_end.assign(state.entries.size(), 0);
    return true;
}

namespace detail {

void record_row(reader_state& state, std::int64_t number, char type, std::int64_t loc,
                std::int64_t generation, bool from_stream) {
    if (number > state.last_obj) state.last_obj = number;
    const bool known = state.index.count(number) != 0;
    if (!from_stream) {
        if (known || (type != 'n' && type != 'N' && number != 0)) return;
    } else if (known) {
        number = 0;
    }
    if (!known) {
        state.index.emplace(number, state.entries.size());
        state.index_table_made = false;
    }
    state.entries.push_back({number, loc, generation, type});
}

}  // namespace detail

}  // namespace orvane::pdf
