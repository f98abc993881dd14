#include "pdf/reader/page_closure.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/reader/field_tree.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_end.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_tree_node.h"
#include "pdf/reference_map.h"

namespace orvane::pdf {

namespace {

// Resource dictionaries nest a few levels; a deeper value is no resource.
constexpr int max_depth = 32;

// The key a reference stands under, and the key of the dictionary or
// array that holds it: what a cut object is for when its own value is cut
// before it says.
struct reached_by {
    std::string_view key, holder;
};

// The same held by the walk's list while it looks objects up: the keys it
// views stand in cached values, which a lookup may replace.
struct kept_reach {
    std::int64_t number;
    std::string key, holder;
    reached_by by() const { return {key, holder}; }
};

template <typename Found>
void collect(const pdf_object& value, int depth, reached_by by, Found& found) {
    if (depth > max_depth) return;
    if (value.is_reference()) {
        found(value, by);
        return;
    }
    for (const dictionary_entry& e : value.entries())
        collect(e.value, depth + 1, reached_by{e.key, by.key}, found);
    for (const pdf_object& item : value.items()) collect(item, depth + 1, by, found);
}

// A page or a node of the tree: what it reaches is a page's own, or the
// tree's, and is walked from its page.
bool in_page_tree(const pdf_object& value) {
    return is_page_tree_node(value, node_sign::kids) || is_page_tree_node(value, node_sign::type) ||
           value.has_name("Type", "Page");
}

// What an object is, as its own value says (the dictionary of a stream
// whose data is cut stands whole), else by the key that names it; "object"
// where neither tells.
std::string kind_of(const pdf_object& value, reached_by by);

}  // namespace

std::string kind_by_key(std::string_view key, std::string_view holder) {
    return kind_of(pdf_object(), reached_by{key, holder});
}

std::int64_t spoilt_stream_of(const reader_state& state, std::int64_t number) {
    if (state.spoilt_streams.empty()) return 0;
    if (const auto row = state.index.find(number)) {
        const xref_entry& entry = state.entries[*row];
        return entry.type == 'c' && state.spoilt_streams.count(entry.loc) ? entry.loc : 0;
    }
    const auto listed = state.spoilt_objects.find(number);
    return listed == state.spoilt_objects.end() ? 0 : listed->second;
}

namespace {

std::string kind_of(const pdf_object& value, reached_by by) {
    const pdf_object* type = value.get("Type");
    const pdf_object* subtype = value.get("Subtype");
    const auto is = [](const pdf_object* v, std::string_view name) { return v && v->is_name(name); };
    if (is(subtype, "Image")) return "image";
    if (is(subtype, "Form")) return by.holder == "AP" ? "appearance" : "form";
    if (is(subtype, "Link")) return "link";
    // A widget is named as the field it shows, merged with it or not.
    if (is(subtype, "Widget")) return "field";
    if (is(type, "Annot")) return "annotation";
    // A field above the widgets it shows: a name or a type of field, and
    // no annotation's subtype.
    if (!subtype && (value.has("FT") || value.has("T"))) return "field";
    if (is(type, "FontDescriptor")) return "font descriptor";
    if (is(type, "Font")) return "font";
    if (value.has("Length1") || value.has("Length2") || by.key.starts_with("FontFile")) return "font program";
    if (by.key == "Contents" || by.holder == "Contents") return "content stream";
    if (by.holder == "AP") return "appearance";
    if (by.key == "Annots" || by.holder == "Annots") return "annotation";
    if (by.key == "Parent") return "field";
    if (by.holder == "Font" || by.key == "DescendantFonts") return "font";
    if (by.key == "FontDescriptor") return "font descriptor";
    if (by.holder == "XObject") return "XObject";
    if (by.holder == "ExtGState") return "graphics state";
    if (by.holder == "ColorSpace") return "colour space";
    if (by.holder == "Pattern") return "pattern";
    if (by.holder == "Shading") return "shading";
    if (by.key == "Resources") return "resource dictionary";
    if (by.key == "Length") return "length";
    return "object";
}

// The value a cut object's text gives before its end: its dictionary, or
// the part of it read; null where it stands in an object stream. It views
// the file's bytes.
pdf_object cut_value(reader_state& state, std::int64_t number) {
    const auto row = state.index.find(number);
    if (!row || state.entries[*row].type != 'n') return {};
    const std::int64_t at = state.entries[*row].loc;
    const std::string_view mb = state.mb;
    if (at < 0 || static_cast<std::size_t>(at) >= mb.size()) return {};
    // What tells an object's kind stands in its first bytes; a font
    // program's data after them is not read.
    constexpr std::size_t looked_at = 64 * 1024;
    const std::string_view text = mb.substr(static_cast<std::size_t>(at), looked_at);
    return std::move(parse_object_text(text).value);
}

}  // namespace

// Searched back for the keyword's last byte by the library: what follows a
// long file's last object is its cross-reference table, megabytes of rows
// that hold no "j", where a comparison of the keyword at every place costs
// some thirty instructions a byte.
std::size_t last_endobj_in(std::string_view text) {
    constexpr std::string_view keyword = "endobj";
    std::size_t end = text.size();
    while (end >= keyword.size()) {
        const void* j = memrchr(text.data() + keyword.size() - 1, 'j', end - (keyword.size() - 1));
        if (j == nullptr) return std::string_view::npos;
        const auto at =
            static_cast<std::size_t>(static_cast<const char*>(j) - text.data()) + 1 - keyword.size();
        if (std::memcmp(text.data() + at, keyword.data(), keyword.size()) == 0) return at;
        end = at + keyword.size() - 1;
    }
    return std::string_view::npos;
}

bool reads_as_damaged(reader_state& state, std::int64_t number) {
    const auto row = state.index.find(number);
    if (!row || state.entries[*row].type != 'n') return false;
    // A dictionary or an array, as nearly every object a page draws is,
    // is a value by its first bytes after the header at its offset, read
    // without measuring the object: only another start is parsed.
    const std::string_view mb = state.mb;
    const std::int64_t loc = state.entries[*row].loc;
    if (loc >= 0 && static_cast<std::uint64_t>(loc) < mb.size()) {
        std::size_t at = static_cast<std::size_t>(loc);
        while (at < mb.size() && is_pdf_white_space(static_cast<unsigned char>(mb[at]))) ++at;
        const auto header = read_object_header(mb, at);
        if (header && header->number == number) {
            const std::size_t value = skip_white_space(mb, header->body);
            if (mb.substr(std::min(value, mb.size()), 2) == "<<" || (value < mb.size() && mb[value] == '['))
                return false;
        }
    }
    return reads_as_no_value(cached_object(state, number));
}

std::string damaged_kind(reader_state& state, std::int64_t number, std::string_view key,
                         std::string_view holder) {
    const std::string_view text = find_object(state, number);
    const auto header = read_object_header(text, 0);
    const std::size_t key_at = text.find('/', header ? header->body : 0);
    if (key_at == std::string_view::npos) return kind_of(pdf_object(), reached_by{key, holder});
    // The keys are read as a dictionary of their own, within the bytes
    // that tell an object's kind.
    constexpr std::size_t looked_at = 64 * 1024;
    const pdf_object keys = pdf_object::parse_owned("<<" + std::string(text.substr(key_at, looked_at)));
    return kind_of(keys, reached_by{key, holder});
}

void for_each_reference_value(const pdf_object& value, const std::function<void(const pdf_object&)>& found) {
    const auto each = [&found](const pdf_object& reference, reached_by) { found(reference); };
    collect(value, 0, reached_by{}, each);
}

object_held how_held(reader_state& state, std::int64_t number) {
    const auto row = state.index.find(number);
    if (!row || state.entries[*row].type == 'f' || state.entries[*row].type == 'F')
        return object_held::absent;
    if (find_object(state, number).empty()) return object_held::cut_short;
    // An object that begins after the file's last "endobj" was cut by its
    // end where anything of it but its closing keyword is lost, whatever
    // its first bytes read as: a stream's dictionary whose "stream" keyword
    // the end cut reads as a whole dictionary. A value followed by no more
    // than blanks and the first letters of "endobj" (a stream by those of
    // "endstream", its data whole) is whole, as qpdf, poppler and MuPDF read
    // it. The search runs back over the file's last object alone.
    const std::size_t k = *row;
    if (state.entries[k].type != 'n') return object_held::whole;
    if (state.last_endobj < 0) {
        const std::size_t last = last_endobj_in(std::string_view(state.mb));
        state.last_endobj = last == std::string_view::npos ? 0 : static_cast<std::int64_t>(last);
    }
    if (state.entries[k].loc <= state.last_endobj) return object_held::whole;
    const std::string_view mb = state.mb;
    std::size_t start = 0, body = 0;
    bool cut = false;
    if (!find_header_in(state, state.entries[k].loc, number, start, body)) return object_held::cut_short;
    const std::int64_t end = object_end_of(state, start, body, true, cut);
    if (end <= 0 || static_cast<std::size_t>(end) > mb.size()) return object_held::cut_short;
    const std::string_view rest = mb.substr(skip_white_space(mb, static_cast<std::size_t>(end)));
    return std::string_view("endobj").starts_with(rest) || std::string_view("endstream").starts_with(rest)
               ? object_held::whole
               : object_held::cut_short;
}

std::optional<std::int64_t> cut_node_count(reader_state& state, std::int64_t number) {
    const pdf_object value = cut_value(state, number);
    if (!is_page_tree_node(value, node_sign::kids) && !is_page_tree_node(value, node_sign::type))
        return std::nullopt;
    const pdf_object* count = value.get("Count");
    const std::int64_t pages = count ? count->as_int().value_or(0) : 0;
    return pages > 0 ? pages : 0;
}

bool holds_whole(reader_state& state, std::int64_t number) {
    return how_held(state, number) == object_held::whole;
}

namespace {

// The name a reference stands after in `text` (its key), without "/";
// empty where none does.
std::string_view key_before(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end > 0 && is_pdf_white_space(static_cast<unsigned char>(text[end - 1]))) --end;
    std::size_t begin = end;
    while (begin > 0 && is_pdf_regular(static_cast<unsigned char>(text[begin - 1]))) --begin;
    return begin > 0 && text[begin - 1] == '/' ? text.substr(begin, end - begin) : std::string_view{};
}

// A file whose table was read whole lacks nothing but what reads as no
// value: the walk looks among what the page names, and what resources it
// holds apart name, by the lexer's scan of their text and the first bytes
// of each object named, parsing nothing a sound file holds.
void damaged_in_reach(reader_state& state, std::int64_t page, std::size_t page_number, reach_lack& lack) {
    struct named {
        std::int64_t number;
        std::string key;
    };
    std::vector<std::int64_t> scanned = {page};
    std::vector<named> found;
    while (!scanned.empty() && lack.damaged == 0) {
        const std::int64_t number = scanned.back();
        scanned.pop_back();
        const std::string_view text = find_object(state, number);
        found.clear();
        auto note = [&](const reference_at& r) {
            found.push_back({r.number, std::string(key_before(text, r.number_at))});
        };
        reference_scan::hop_references(text, 0, note, scan_end::at_stream);
        // Looked at once the scan is done: a look may hand out texts anew.
        for (const named& next : found) {
            // The way up and an annotation's page lead into the tree.
            if (next.number <= 0 || next.key == "Parent" || next.key == "P" ||
                !lack.looked_at.insert(next.number))
                continue;
            if (reads_as_damaged(state, next.number)) {
                lack.damaged = next.number;
                lack.damaged_page = page_number;
                lack.damaged_kind = damaged_kind(state, next.number, next.key, {});
                return;
            }
            if (next.key == "Resources") scanned.push_back(next.number);
        }
    }
}

}  // namespace

void lacking_in_reach(reader_state& state, std::int64_t page, std::size_t page_number,
                      std::unordered_set<std::int64_t>& reached, reach_lack& lack) {
    if (!state.xref_rebuilt && state.spoilt_streams.empty()) {
        damaged_in_reach(state, page, page_number, lack);
        return;
    }
    std::vector<kept_reach> waiting;
    // A stream's length is named by its stream: the stream each length
    // object was reached from, and what each stream with a length of its
    // own is.
    std::int64_t from = page;
    std::unordered_map<std::int64_t, std::int64_t> reached_from;
    std::unordered_map<std::int64_t, std::string> kind_read;
    // Where an object stream is spoilt, every page is walked whole: a
    // lost object a page before it reached would else go unseen.
    std::unordered_set<std::int64_t> own_reach;
    std::unordered_set<std::int64_t>& seen = state.spoilt_streams.empty() ? reached : own_reach;
    bool loses = false;
    const auto reach = [&](const pdf_object& reference, reached_by by) {
        if (!seen.insert(reference.ref_number()).second) return;
        waiting.push_back({reference.ref_number(), std::string(by.key), std::string(by.holder)});
        if (by.key == "Length") reached_from[reference.ref_number()] = from;
    };
    // The way up (a page's, a field's /Parent) and an annotation's page
    // lead into the tree: its nodes are no page's need. A widget's way up
    // leads to the fields it shows, which are.
    // The items of an array of its own stand under the key that named it
    // (a page's /Annots kept as an object lists annotations all the same).
    const auto reach_from = [&](const pdf_object& value, reached_by listed_by) {
        for (const dictionary_entry& e : value.entries())
            if (!e.is("Parent") && !e.is("P")) collect(e.value, 1, reached_by{e.key, {}}, reach);
        for (const pdf_object& item : value.items()) collect(item, 1, listed_by, reach);
        if (!is_widget(value)) return;
        const pdf_object* parent = value.get("Parent");
        if (parent && parent->is_reference()) reach(*parent, reached_by{"Parent", {}});
    };
    reach_from(cached_object(state, page), reached_by{});
    while (!waiting.empty()) {
        const kept_reach next = std::move(waiting.back());
        waiting.pop_back();
        const std::int64_t number = next.number;
        const reached_by by = next.by();
        if (number <= 0) continue;
        const object_held held = how_held(state, number);
        if (held != object_held::whole) {
            if (const std::int64_t stream = spoilt_stream_of(state, number)) {
                if (lack.lost == 0) {
                    lack.lost = number;
                    lack.lost_page = page_number;
                    lack.lost_kind = kind_of(pdf_object(), by);
                    lack.lost_stream = stream;
                }
                loses = true;
                continue;
            }
        }
        if (held == object_held::absent) {
            if (lack.absent == 0) {
                lack.absent = number;
                lack.absent_page = page_number;
                lack.absent_kind = kind_of(pdf_object(), by);
            }
            continue;
        }
        if (held == object_held::cut_short) {
            if (lack.cut == 0) {
                lack.cut = number;
                lack.cut_page = page_number;
                lack.cut_kind = kind_of(cut_value(state, number), by);
                const auto stream = reached_from.find(number);
                const auto stream_kind =
                    stream == reached_from.end() ? kind_read.end() : kind_read.find(stream->second);
                if (lack.cut_kind == "length" && stream_kind != kind_read.end()) {
                    lack.cut_stream = stream->second;
                    lack.cut_stream_kind = stream_kind->second;
                } else if (lack.cut_kind == "length") {
                    lack.cut_kind = "object";
                }
            }
            break;
        }
        if (lack.damaged == 0 && reads_as_damaged(state, number)) {
            lack.damaged = number;
            lack.damaged_page = page_number;
            lack.damaged_kind = damaged_kind(state, number, by.key, by.holder);
            continue;
        }
        const pdf_object& value = cached_object(state, number);
        from = number;
        const pdf_object* length = value.get("Length");
        if (length && length->is_reference()) kind_read[number] = kind_of(value, by);
        if (by.key == "Parent") {
            // A field: what it shows above its widget, and its own field.
            const pdf_object* parent = value.get("Parent");
            if (parent && parent->is_reference()) reach(*parent, reached_by{"Parent", {}});
            continue;
        }
        if (!in_page_tree(value)) reach_from(value, by);
    }
    if (loses) lack.losing_pages.push_back(page_number);
}

}  // namespace orvane::pdf
