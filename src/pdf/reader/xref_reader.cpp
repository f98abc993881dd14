#include "pdf/reader/xref_reader.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/limits.h"
#include "base/list_text.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/xref_sections.h"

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

// How a refusal names the file: "The file a.pdf", or "The file" for bytes
// that have no name.
std::string file_named(std::string_view file_name) {
    return file_name.empty() ? std::string("The file") : "The file " + std::string(file_name);
}

}  // namespace

bool classic_section_at(std::string_view mb, std::int64_t offset) {
    return holds_classic_section(mb, offset);
}

std::string incomplete_file_refusal(std::string_view file_name) {
    const std::string named = file_named(file_name);
    return named + " is damaged or incomplete: objects its pages need are missing.";
}

std::string lost_catalog_refusal(std::string_view file_name, std::int64_t stream, bool cut) {
    return file_named(file_name) + " is damaged: the object stream (object " + std::to_string(stream) + ") " +
           (cut ? "is cut short" : "cannot be unpacked") + ", and with it the catalog is lost.";
}

std::string cut_catalog_refusal(std::string_view file_name) {
    return file_named(file_name) +
           " is damaged: it is cut short, and with it the catalog and every page are lost.";
}

std::string cut_object_refusal(std::string_view file_name, std::string_view kind, std::int64_t number,
                               std::size_t page) {
    return cut_object_refusal(file_name, cut_object{kind, number, page, 0, {}, 0});
}

namespace {

// What a refusal says of a lacking object: "page 2 (object 5)", "the font
// (object 3) that page 1 draws", "the link (object 29) on page 99", "the
// annotation (object 30) on page 2".
std::string lacking_named(const cut_object& cut) {
    const std::string object = " (object " + std::to_string(cut.number) + ")";
    const std::string page = std::to_string(cut.page);
    if (cut.page == 0) return "the " + std::string(cut.kind) + object;
    if (cut.kind == "page") return "page " + page + object;
    // An annotation stands on its page, drawn or not.
    if (cut.kind == "link" || cut.kind == "field" || cut.kind == "annotation")
        return "the " + std::string(cut.kind) + object + " on page " + page;
    return "the " + std::string(cut.kind) + object + " that page " + page + " draws";
}

}  // namespace

std::string lost_object_refusal(std::string_view file_name, const cut_object& lost, std::int64_t stream,
                                bool cut, const std::vector<std::size_t>& pages) {
    std::string said = file_named(file_name) + " is damaged: the object stream (object " +
                       std::to_string(stream) + ") " + (cut ? "is cut short" : "cannot be unpacked") +
                       ", and with it " + lacking_named(lost) + " is lost";
    if (pages.size() > 1 || (pages.size() == 1 && pages.front() != lost.page)) {
        std::vector<std::int64_t> numbers(pages.begin(), pages.end());
        said += "; pages " + base::number_ranges_text(std::move(numbers)) + " lose what they draw from it";
    }
    return said + ".";
}

std::string cut_object_refusal(std::string_view file_name, const cut_object& cut) {
    const std::string damaged = file_named(file_name) + " is damaged: ";
    const std::string object = " (object " + std::to_string(cut.number) + ")";
    const std::string page = std::to_string(cut.page);
    if (cut.missing) return damaged + lacking_named(cut) + " is missing.";
    if (cut.damaged) return damaged + lacking_named(cut) + " is damaged.";
    if (cut.page == 0) return damaged + lacking_named(cut) + " is cut short.";
    if (cut.kind == "page") return damaged + "page " + page + object + " is cut short.";
    if (cut.kind == "node" && cut.last_page > cut.page)
        return damaged + "pages " + page + " to " + std::to_string(cut.last_page) + object +
               " are cut short.";
    if (cut.kind == "node")
        return damaged + "the page-tree node" + object + " that holds page " + page + " is cut short.";
    if (cut.kind == "link" || cut.kind == "field" || cut.kind == "annotation")
        return damaged + "the " + std::string(cut.kind) + object + " on page " + page + " is cut short.";
    if (cut.kind == "length" && cut.stream != 0)
        return damaged + "the length" + object + " of the " + std::string(cut.stream_kind) + " (object " +
               std::to_string(cut.stream) + ") that page " + page + " draws is cut short.";
    return damaged + "the " + std::string(cut.kind) + object + " that page " + page + " draws is cut short.";
}

std::string inflation_refusal(std::string_view file_name, std::uint64_t file_size) {
    const std::string named = file_named(file_name);
    return named + " cannot be read: its compressed objects unpack to more than " +
           std::to_string(base::limits::object_stream_inflation(file_size) >> 20) + " MB.";
}

const char* encrypted_refusal_for(std::string_view mb) {
    return holds_classic_section(mb, newest_section_offset(mb)) ? encrypted_file_refusal
                                                                : encrypted_stream_refusal;
}

std::int64_t newest_section_offset(std::string_view mb) {
    const std::int64_t named = find_xref_start(mb);
    if (holds_classic_section(mb, named) || holds_object(mb, named)) return named;
    // The search passes over "startxref": its "xref" follows no delimiter.
    // A table in stream data (an attached PDF's) is data: the file's
    // streams are learnt, by one scan, once a table is found.
    std::optional<std::vector<detail::data_span>> stream_data;
    for (std::int64_t end = 0;;) {
        const std::int64_t at = string_search_rev(mb, "xref", end);
        if (at < 0) return named;
        if (holds_classic_section(mb, at)) {
            if (!stream_data) detail::scan_object_headers(mb, &stream_data.emplace());
            // Nor is a table whose rows lead to no object of this file (an
            // attachment's, where a stream's data could not be measured):
            // the file's own table is lost, and a scan rebuilds it.
            if (!detail::in_stream_data(*stream_data, static_cast<std::size_t>(at)))
                return detail::classic_rows_lead_to_objects(mb, at) ? at : named;
        }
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

namespace {

// The messages of a read that may yet be rebuilt, held back: a file whose
// table is rebuilt opens without them.
class held_messages final : public base::windowless_user_port {
public:
    void message(std::string_view text) override { said.emplace_back(text); }
    bool question(std::string_view) override { return false; }
    std::vector<std::string> said;
};

struct chain_result {
    bool ok = true;        // false: refused (not rebuilt), the message is held
    bool damaged = false;  // some section could not be followed or read whole
    bool looped = false;   // a /Prev led back to a section already read
};

chain_result read_chain(reader_state& state, base::user_port& user) {
    clear_index(state);
    state.last_obj = 0;

    chain_result chain;
    std::unordered_set<std::int64_t> visited;
    std::int64_t offset = state.xref_start;
    bool newest = true;
    bool from_classic = false;  // the section that pointed here was a classic one
    while (offset >= 0 && visited.size() < static_cast<std::size_t>(base::limits::max_xref_sections)) {
        // A chain that returns to a section already read ends there: the
        // sections read stand, and a scan gives what they do not reach.
        if (!visited.insert(offset).second) {
            chain.looped = true;
            break;
        }
        state.cpos = offset;
        detail::section_result section;
        if (holds_classic_section(state.mb, offset)) {
            section = detail::read_classic_section(state, offset, newest);
            from_classic = true;
            // A hybrid file keeps the entries of its compressed objects in a
            // stream beside the table; they rank after the table's own rows
            // in use and before its free ones.
            if (section.xref_stm >= 0 && holds_object(state.mb, section.xref_stm) &&
                visited.insert(section.xref_stm).second) {
                const auto hidden = detail::read_stream_section(state, section.xref_stm, false, user);
                if (!hidden.ok) return {false, true};
                chain.damaged = chain.damaged || hidden.damaged;
            }
            detail::record_free_rows(state, section);
        } else if (holds_object(state.mb, offset) || !from_classic) {
            section = detail::read_stream_section(state, offset, newest, user);
            if (!section.ok) return {false, true};
            from_classic = false;
        } else {
            // A classic /Prev that leads nowhere: the sections read so far
            // stand, unless they lack the catalog.
            chain.damaged = true;
            break;
        }
        chain.damaged = chain.damaged || section.damaged;
        newest = false;
        offset = section.prev;
    }
    detail::unpack_object_streams(state);
    return chain;
}

// Encrypted is what the trailer says: an /Encrypt dictionary, given there or
// as a reference to an object the file holds. A null, a name or a word in
// /Info says nothing of the kind.
bool trailer_encrypts(reader_state& state, const pdf_object& trailer) {
    const pdf_object* encrypt = trailer.get("Encrypt");
    if (!encrypt) return false;
    if (encrypt->is_dictionary()) return true;
    return encrypt->is_reference() && cached_object(state, encrypt->ref_number()).is_dictionary();
}

// Whether the first trailer of the file whose /Root the index holds names
// an /Encrypt dictionary; true where the file has no such trailer. The
// objects written before an update are as that trailer left them: an
// update whose table cannot be followed does not encrypt them, as qpdf and
// poppler read such a file by its first trailer.
bool first_trailer_encrypts(reader_state& state) {
    const std::string_view mb = state.mb;
    for (std::int64_t at = string_search(mb, "trailer", 0); at >= 0;
         at = string_search(mb, "trailer", at + 1)) {
        const std::size_t open = skip_white_space(mb, static_cast<std::size_t>(at) + 7);
        if (open + 1 >= mb.size() || mb[open] != '<' || mb[open + 1] != '<') continue;
        const pdf_object trailer = pdf_object::parse(mb.substr(open, value_end(mb, open) - open));
        if (detail::trailer_root_found(state, trailer)) return trailer_encrypts(state, trailer);
    }
    return true;
}

}  // namespace

bool read_cross_references(reader_state& state, base::user_port& user) { return read_chain(state, user).ok; }

bool get_xrefs(reader_state& state, base::user_port& user) { return read_cross_references(state, user); }

bool get_xref_stream(reader_state& state, base::user_port& user) {
    return read_cross_references(state, user);
}

namespace {

// How far from a file's end qpdf, poppler and MuPDF look for its last
// "startxref": one further back is no keyword of the file's end, and they
// rebuild the file from its objects.
constexpr std::size_t end_search_room = 1024;

// Whether the file's end names its cross-reference data: a "startxref"
// within its last kilobyte. A file cut before its last table, or inside
// its last update, names at most an older revision further back, and is
// what its objects give, later ones winning; a sound file with bytes after
// its "%%EOF" (junk, an object copied, a second "%%EOF") is read by its
// table, whatever follows it.
bool end_names_its_table(std::string_view mb) {
    const std::size_t from = mb.size() > end_search_room ? mb.size() - end_search_room : 0;
    return string_search_rev(mb.substr(from), "startxref", 0) >= 0;
}

// Whether the index frees an object (other than the head of the free list).
bool frees_an_object(const reader_state& state) {
    for (const xref_entry& entry : state.entries)
        if (entry.type == 'f' && entry.number > 0) return true;
    return false;
}

}  // namespace

bool read_xref_index(reader_state& state, base::user_port& user) {
    state.encrypted = false;
    state.xref_start = newest_section_offset(state.mb);
    held_messages held;
    chain_result chain = read_chain(state, held);
    bool classic = holds_classic_section(state.mb, state.xref_start);
    if (chain.ok && !chain.damaged && chain.looped) detail::add_scanned_objects(state);
    // A table found where "startxref" names none is the file's newest only
    // by its place: a scan gives its objects as they stand, and no free row
    // of it frees one, as other readers rebuild such a file.
    const bool found_by_search = state.xref_start != find_xref_start(state.mb);
    // Only a table that cannot be followed to the catalog, or that the
    // file's end does not name, costs a scan of the file: a sound file is
    // read by its table alone.
    const bool unfollowed = !chain.ok || chain.damaged || (found_by_search && frees_an_object(state)) ||
                            !end_names_its_table(state.mb) ||
                            !detail::trailer_root_found(state, parse_object_text(state.trailer_object).value);
    const bool rebuilt = unfollowed && detail::rebuild_index(state);
    // What a scan that found no catalog met of object streams that do not
    // unpack: the catalog may have gone with one.
    const std::map<std::int64_t, bool> spoilt =
        rebuilt ? std::map<std::int64_t, bool>{} : state.spoilt_streams;
    if (rebuilt) {
        classic = state.trailer_object.compare(0, 2, "<<") == 0;
    } else {
        // Nothing better was found: the table as it could be read, and what
        // its reading said.
        if (unfollowed && (state.xref_rebuilt || !chain.ok)) {
            held.said.clear();
            chain = read_chain(state, held);
        }
        // A PDF file that holds no "startxref" at all was cut before its
        // first revision ended: it is told so by name, where no catalog
        // could be found in what it holds.
        if (!chain.ok && state.mb.compare(0, 5, "%PDF-") == 0 &&
            string_search_rev(state.mb, "startxref", 0) < 0) {
            user.message(spoilt.empty() ? cut_catalog_refusal(state.file_name)
                                        : lost_catalog_refusal(state.file_name, spoilt.begin()->first,
                                                               spoilt.begin()->second));
            return false;
        }
        for (const std::string& text : held.said) user.message(text);
        if (!chain.ok) return false;
    }
    if (state.inflation_refused) {
        user.message(inflation_refusal(state.file_name, state.mb.size()));
        return false;
    }
    state.object_start.assign(state.entries.size(), 0);
    state.object_length.assign(state.entries.size(), 0);
    state.object_long_ends.clear();
    const pdf_object trailer = parse_object_text(state.trailer_object).value;
    // The document information is copied as it stands by every writer:
    // read once here, a dictionary that lists a key twice (as TeX tools
    // write /Title and /Author) is handed out with each key once.
    if (const pdf_object* info = trailer.get("Info"); info && info->is_reference())
        cached_object(state, info->ref_number());
    // The reader cannot decrypt, and copying ciphertext as plain objects
    // would write a damaged file.
    state.encrypted = trailer_encrypts(state, trailer);
    if (state.encrypted && classic && (rebuilt || found_by_search))
        state.encrypted = first_trailer_encrypts(state);
    if (state.encrypted) {
        if (!classic) {
            user.message(encrypted_stream_refusal);
            return false;
        }
        if (state.options.refuse_encrypted_classic) {
            user.message(encrypted_file_refusal);
            return false;
        }
    }
    return true;
}

namespace detail {

void record_row(reader_state& state, std::int64_t number, char type, std::int64_t loc,
                std::int64_t generation, bool from_stream) {
    if (number > state.last_obj) state.last_obj = number;
    const bool known = state.index.contains(number);
    if (!from_stream) {
        if (known) return;
    } else if (known) {
        number = 0;
    }
    if (!known) state.index.add(number, state.entries.size());
    state.entries.push_back({number, loc, generation, type});
}

void record_free_rows(reader_state& state, const section_result& section) {
    for (const free_row& row : section.freed) record_row(state, row.number, 'f', 0, row.generation, false);
}

}  // namespace detail

}  // namespace orvane::pdf
