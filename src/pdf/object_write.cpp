// A value written back to bytes: as made, as read (its source kept), or
// with its references mapped to the numbers of an output.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>
#include <unordered_set>

#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_body.h"
#include "pdf/reference_map.h"

namespace orvane::pdf {

namespace {

inline void append_piece(std::string& out, std::string_view piece) {
    if (!out.empty() && !piece.empty() && is_regular(static_cast<unsigned char>(out.back())) &&
        is_regular(static_cast<unsigned char>(piece.front())))
        out += ' ';
    out.append(piece);
}

// The same for bytes of a source value, which may hold references: written
// as `map` writes them where there is one. A reference is mapped to digits
// or to "null", so the blank rule reads the bytes as they were.
inline void append_source(std::string& out, std::string_view piece, const reference_writer* map) {
    if (!map) {
        append_piece(out, piece);
        return;
    }
    if (!out.empty() && !piece.empty() && is_regular(static_cast<unsigned char>(out.back())) &&
        is_regular(static_cast<unsigned char>(piece.front())))
        out += ' ';
    map->bytes(out, piece);
}

// Where an erased entry or item stood between `out` and the source's byte
// at `next`: a blank, where the bytes on either side would otherwise read
// as one token (two stray ">" as the ">>" that ends the dictionary, "/" and
// a letter as one name).
inline void keep_apart_after_erased(std::string& out, std::string_view text, std::size_t next) {
    if (out.empty() || next >= text.size()) return;
    const auto before = static_cast<unsigned char>(out.back());
    const auto after = static_cast<unsigned char>(text[next]);
    if ((before == '>' && after == '>') || (before == '<' && after == '<') ||
        ((before == '/' || is_regular(before)) && is_regular(after)))
        out += ' ';
}

}  // namespace

void append_name(std::string& out, std::string_view name) {
    out += '/';
    std::size_t plain = 0;
    while (plain < name.size() && !escaped_in_names(static_cast<unsigned char>(name[plain]))) ++plain;
    out.append(name.data(), plain);
    static constexpr char hex[] = "0123456789ABCDEF";
    for (std::size_t k = plain; k < name.size(); ++k) {
        const auto byte = static_cast<unsigned char>(name[k]);
        if (!escaped_in_names(byte)) {
            out += name[k];
            continue;
        }
        out += '#';
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
}

std::string pdf_object::write() const {
    std::string out;
    write_to(out);
    return out;
}

namespace {

// A key the dictionary did not have is written "/Key value", as the
// editors have always added entries; a value put in place of another goes
// straight after its key, apart from it only where they would run together.
void write_entry(std::string& out, const dictionary_entry& e, const reference_writer* map) {
    append_name(out, e.key);
    if (e.end == 0) out += ' ';
    if (map)
        e.value.write_to(out, *map);
    else
        e.value.write_to(out);
}

// `text` without its comments and with every "(" that opens no string
// dropped, as a text about to be joined or spliced must be; true when that
// changed it, so that what was left out must be checked for.
bool drop_comments(std::string& text) {
    if (!may_hold_comment(text)) return false;
    std::string cleaned = without_comments(text, unclosed_string::drop);
    if (cleaned == text) return false;
    text = std::move(cleaned);
    return true;
}

}  // namespace

void pdf_object::write_to(std::string& out) const { write_mapped(out, nullptr); }

void pdf_object::write_to(std::string& out, const reference_writer& map) const { write_mapped(out, &map); }

std::string_view pdf_object::written_source() const {
    if (edited_) return {};
    const std::string* whole = whole_written_ ? owner_text() : nullptr;
    if (whole && !whole->empty()) return *whole;
    return text_;
}

void pdf_object::write_mapped(std::string& out, const reference_writer* map) const {
    if (map && kind_ == object_kind::reference) {
        // A reference is written as the map names its object, blanks as the
        // writer keeps values apart.
        if (!out.empty() && is_regular(static_cast<unsigned char>(out.back()))) out += ' ';
        map->reference(out, integer_, generation_);
        return;
    }
    if (!edited_) {
        pdf_object_parts::write_unedited(*this, out, map);
        return;
    }
    if (text_.empty() && body_ && (kind_ == object_kind::array || kind_ == object_kind::dictionary)) {
        pdf_object_parts::write_made(*this, out, map);
        return;
    }
    // An edited value was read in full before it changed.
    if (kind_ == object_kind::array && !held().items_placed) {
        pdf_object_parts::write_items_anew(*this, out, map);
        return;
    }
    if (kind_ == object_kind::array) {
        write_placed_items(out, map);
        return;
    }
    if (kind_ != object_kind::dictionary) return;
    if (text_.empty()) {
        pdf_object_parts::write_entries_anew(*this, out, map);
        return;
    }
    pdf_object_parts::write_spliced_dictionary(*this, out, map);
}

void pdf_object_parts::write_unedited(const pdf_object& v, std::string& out, const reference_writer* map) {
    const std::string* whole = v.whole_written_ ? v.owner_text() : nullptr;
    // Only an array, a dictionary or a text a writer made can hold a
    // reference: a name, a number or a string is written as it stands.
    const bool may_refer =
        v.kind_ == object_kind::array || v.kind_ == object_kind::dictionary || v.kind_ == object_kind::other;
    if (whole && !whole->empty()) {
        append_source(out, *whole, may_refer ? map : nullptr);
    } else {
        append_source(out,
                      v.text_.empty() && v.kind_ == object_kind::null ? std::string_view("null") : v.text_,
                      may_refer ? map : nullptr);
    }
}

void pdf_object_parts::write_items_anew(const pdf_object& v, std::string& out, const reference_writer* map) {
    const pdf_object::container& c = v.held();
    // Items written one after another: one that reads as none (a "(" that
    // opens no string) could join those around it into another.
    std::string own = "[";
    bool holds_none = false;
    for (std::size_t k = 0; k < c.items.size(); ++k) {
        if (c.blanks == made_blanks::between && k > 0) own += ' ';
        c.items[k].write_mapped(own, map);
        if (c.blanks == made_blanks::after_each) own += ' ';
        holds_none = holds_none || c.items[k].kind_ == object_kind::other;
    }
    own += ']';
    v.written_as_it_reads(own, holds_none, false, map);
    append_piece(out, own);
}

void pdf_object_parts::write_entries_anew(const pdf_object& v, std::string& out,
                                          const reference_writer* map) {
    const pdf_object::container& c = v.held();
    out += "<<";
    for (std::size_t k = 0; k < c.entries.size(); ++k) {
        if (c.blanks == made_blanks::between && k > 0) out += ' ';
        write_entry(out, c.entries[k], map);
        if (c.blanks == made_blanks::after_each) out += ' ';
    }
    out += ">>";
}

// An edited dictionary of the source: its own bytes, with each changed
// entry written in its place, each erased one left out together with the
// white space after it, and the new entries first. Written where it goes
// ("<<" needs no blank before it): a long /Dests dictionary written apart
// and then copied would be held twice over. Only a dictionary rewritten or
// with entries left out is taken apart again, to be read back.
void pdf_object_parts::write_spliced_dictionary(const pdf_object& v, std::string& out,
                                                const reference_writer* map) {
    const pdf_object::container& c = v.held();
    const std::vector<dictionary_entry>& entries_ = c.entries;
    const std::vector<pdf_object::erased_span>& erased_ = c.erased;
    const std::string_view text_ = v.text_;
    const std::size_t own_from = out.size();
    std::string& own = out;
    own += "<<";
    // Edits made where values stand put nothing after a comment on its
    // line: a dictionary edited only so keeps its comments, any other edit
    // drops them.
    bool rewritten = false;
    // Where each added value stands, for a read back to take as written:
    // a copied page adds a few; past room for them, none is kept.
    std::array<pdf_object::written_span, 8> added;
    std::size_t added_count = 0;
    bool added_kept = true;
    for (std::size_t k = entries_.size(); k-- > 0;) {
        if (entries_[k].end == 0) {
            append_name(own, entries_[k].key);
            own += ' ';
            const std::size_t from = own.size();
            entries_[k].value.write_mapped(own, map);
            if (added_count == added.size())
                added_kept = false;
            else
                added[added_count++] = {k, from - own_from, own.size() - own_from};
            rewritten = true;
        }
    }
    struct span {
        std::size_t begin, end;
        const dictionary_entry* entry;  // nullptr: erased
    };
    std::vector<span> spans;
    spans.reserve(entries_.size() + erased_.size());
    for (const dictionary_entry& e : entries_) {
        if (e.end > 0) spans.push_back({e.begin, e.end, &e});
    }
    for (const pdf_object::erased_span& e : erased_) spans.push_back({e.begin, e.end, nullptr});
    std::sort(spans.begin(), spans.end(), [](const span& a, const span& b) { return a.begin < b.begin; });
    std::size_t pos = 2;
    bool left_out = false;
    for (const span& s : spans) {
        append_source(own, text_.substr(pos, s.begin - pos), map);
        // An entry whose value reads as none (a "(" that never closes) goes
        // as an erased one: written where it stood, it would take what an
        // edit put after it into a string.
        if (!s.entry || s.entry->value.kind_ == object_kind::other) {
            keep_apart_after_erased(own, text_, s.end);
            pos = s.end;
            rewritten = true;
            left_out = true;
        } else if (s.entry->changed && s.entry->value_at > s.begin) {
            // Edited where it stands: the bytes from its key to its value stay.
            append_piece(own, text_.substr(s.begin, s.entry->value_at - s.begin));
            s.entry->value.write_mapped(own, map);
            pos = s.end;
        } else if (s.entry->changed) {
            write_entry(own, *s.entry, map);
            pos = s.end;
            rewritten = true;
        } else {
            append_source(own, text_.substr(s.begin, s.end - s.begin), map);
            pos = s.end;
        }
    }
    append_source(own, text_.substr(pos), map);
    // drop_comments finds none where none may stand, and a text with
    // nothing left out is read back only when comments were dropped.
    if (!left_out && !(rewritten && may_hold_comment(std::string_view(out).substr(own_from)))) return;
    std::string apart = out.substr(own_from);
    out.resize(own_from);
    const bool comments_dropped = rewritten && drop_comments(apart);
    v.written_as_it_reads(apart, left_out || comments_dropped, comments_dropped, map,
                          comments_dropped || !added_kept
                              ? std::span<const pdf_object::written_span>()
                              : std::span<const pdf_object::written_span>(added.data(), added_count));
    append_piece(out, apart);
}

// What a splice left out (an erased value, a comment, a "(" that opens no
// string) can change how the bytes on either side of it read: a "(" before
// an erased hex string closes on a ")" after it, and the text reads as
// another value. Such a text is written anew from the values it holds.
void pdf_object::written_as_it_reads(std::string& own, bool left_out, bool comments_dropped,
                                     const reference_writer* map, std::span<const written_span> added) const {
    if (!left_out || pdf_object_parts::reads_back_as(own, *this, comments_dropped, map, added)) return;
    own.clear();
    pdf_object_parts::write_from_values(*this, own, map);
}

// A made scalar straight from where it is kept; anything else by the writer.
inline void pdf_object_parts::write_value(const pdf_object& v, std::string& out,
                                          const reference_writer* map) {
    if (!v.edited_ && v.text_inside_ && (!map || v.kind_ != object_kind::reference)) {
        append_piece(out, v.text_);
    } else {
        v.write_mapped(out, map);
    }
}

void pdf_object_parts::write_made(const pdf_object& v, std::string& out, const reference_writer* map) {
    const pdf_object::container& c = *v.body_;
    const bool between = c.blanks == made_blanks::between;
    const bool after_each = c.blanks == made_blanks::after_each;
    if (v.kind_ == object_kind::array) {
        out += '[';
        bool first = true;
        for (const pdf_object& item : c.items) {
            if (between && !first) out += ' ';
            first = false;
            write_value(item, out, map);
            if (after_each) out += ' ';
        }
        out += ']';
        return;
    }
    out += "<<";
    bool first = true;
    for (const dictionary_entry& e : c.entries) {
        if (between && !first) out += ' ';
        first = false;
        append_name(out, e.key);
        if (e.end == 0) out += ' ';
        write_value(e.value, out, map);
        if (after_each) out += ' ';
    }
    out += ">>";
}

// A source array edited item by item: its own bytes, each item written in
// its place, each erased one left out, and the added ones last.
void pdf_object::write_placed_items(std::string& out, const reference_writer* map) const {
    const container& c = *body_;
    struct span {
        std::size_t begin, end;
        const pdf_object* item;  // nullptr: erased
    };
    std::vector<span> spans;
    spans.reserve(c.items.size() + c.erased.size());
    for (std::size_t k = 0; k < c.items.size(); ++k) {
        if (c.item_at[k].first != std::string_view::npos)
            spans.push_back({c.item_at[k].first, c.item_at[k].second, &c.items[k]});
    }
    for (const erased_span& e : c.erased) spans.push_back({e.begin, e.end, nullptr});
    std::sort(spans.begin(), spans.end(), [](const span& a, const span& b) { return a.begin < b.begin; });
    std::string own = "[";
    std::size_t pos = 1;
    for (const span& s : spans) {
        if (s.begin < pos) continue;
        append_source(own, text_.substr(pos, s.begin - pos), map);
        if (s.item) {
            s.item->write_mapped(own, map);
        } else {
            keep_apart_after_erased(own, text_, s.end);
        }
        pos = s.end;
    }
    std::string_view tail = text_.substr(std::min(pos, text_.size()));
    // Items added after the last one, or after an array that never closed,
    // could follow a comment on its line.
    bool rewritten = tail.empty() || tail.back() != ']';
    if (!rewritten) tail.remove_suffix(1);
    append_source(own, tail, map);
    for (std::size_t k = 0; k < c.items.size(); ++k) {
        if (c.item_at[k].first != std::string_view::npos) continue;
        c.items[k].write_mapped(own, map);
        rewritten = true;
    }
    own += ']';
    bool left_out = !c.erased.empty();
    const bool comments_dropped = rewritten && drop_comments(own);
    written_as_it_reads(own, left_out || comments_dropped, comments_dropped, map);
    append_piece(out, own);
}

bool pdf_object_parts::reads_back_as(std::string_view written, const pdf_object& v, bool comments_dropped,
                                     const reference_writer* map,
                                     std::span<const pdf_object::written_span> added) {
    // Read as the value it was written for: one value, whole, that the
    // parse neither mended nor cut, and that every reader reads as one. A
    // plain dictionary text is read so without a parse.
    plain_entries plain;
    const bool is_plain = v.kind_ == object_kind::dictionary && read_plain_dictionary(written, plain);
    pdf_object again;
    if (!is_plain) {
        again = pdf_object::parse(written);
        if (again.kind_ != v.kind_ || again.edited_ || again.text_.size() != written.size() ||
            holds_unsound_value(written, 0))
            return false;
    }
    // What each writes, by key for a dictionary (the splice writes new
    // entries first), in order for an array. A value that reads as none is
    // one the splice leaves out. Every value meant is written before any is
    // compared, in one text of them all: the page dictionaries of a long
    // copy come this way one after another.
    struct meant_value {
        std::string_view key;
        std::size_t from, to;
    };
    std::string meant_text;
    meant_text.reserve(written.size() + 64);
    std::vector<meant_value> meant;
    // A value is meant as it reads without the comments the text lost. Each
    // is written after a blank, which the writer keeps a value apart from
    // as from nothing before it.
    std::string one;
    const auto write_meant = [&](std::string_view key, const pdf_object& value) {
        if (comments_dropped) {
            one.clear();
            value.write_mapped(one, map);
            drop_comments(one);
            meant.push_back({key, meant_text.size(), meant_text.size() + one.size()});
            meant_text += one;
            return;
        }
        meant_text += ' ';
        const std::size_t from = meant_text.size();
        value.write_mapped(meant_text, map);
        meant.push_back({key, from, meant_text.size()});
    };
    const pdf_object::container& c = v.held();
    const bool array = v.kind_ == object_kind::array;
    meant.reserve(array ? c.items.size() : c.entries.size());
    if (array) {
        for (const pdf_object& item : c.items)
            if (item.kind_ != object_kind::other) write_meant({}, item);
    } else {
        // An added value is meant as the splice wrote it: the same value
        // written once more (its references named again) writes the same
        // bytes, as after its key and a blank nothing is kept apart from it.
        const pdf_object::written_span* as_written = added.empty() ? nullptr : &added.back();
        for (std::size_t k = 0; k < c.entries.size(); ++k) {
            const dictionary_entry& e = c.entries[k];
            const bool was_written = as_written && as_written->entry == k;
            if (e.value.kind_ != object_kind::other) {
                if (was_written) {
                    meant.push_back(
                        {e.key, meant_text.size(), meant_text.size() + as_written->to - as_written->from});
                    meant_text.append(written.substr(as_written->from, as_written->to - as_written->from));
                } else {
                    write_meant(e.key, e.value);
                }
            }
            if (was_written) as_written = as_written == &added.front() ? nullptr : as_written - 1;
        }
    }
    const auto text_of = [&](const meant_value& m) {
        return std::string_view(meant_text).substr(m.from, m.to - m.from);
    };
    std::string read;
    const auto reads_as = [&](const pdf_object& value, const meant_value& m) {
        read.clear();
        value.write_to(read);
        return read == text_of(m);
    };
    if (array) {
        const std::vector<pdf_object>& items = again.items();
        for (const pdf_object& item : items)
            if (item.kind_ == object_kind::other) return false;
        if (items.size() != meant.size()) return false;
        for (std::size_t k = 0; k < items.size(); ++k)
            if (!reads_as(items[k], meant[k])) return false;
        return true;
    }
    // The same entries as a whole, in any order: the text read back lists
    // each key once (it would not read unedited else), so each entry read
    // has one meant of its key to match, and as many meant as read leave
    // none over. Found from where the last was, as the two lists mostly
    // stand in one order turned round by the new entries written first.
    const auto same_entries = [&](std::size_t count, const auto& key_of, const auto& reads_at) {
        if (count != meant.size()) return false;
        std::size_t next = 0;
        for (std::size_t r = 0; r < count; ++r) {
            const std::string_view key = key_of(r);
            std::size_t found = meant.size();
            for (std::size_t k = 0; k < meant.size(); ++k) {
                const std::size_t at = next + k < meant.size() ? next + k : next + k - meant.size();
                if (meant[at].key == key) {
                    found = at;
                    break;
                }
            }
            if (found == meant.size() || !reads_at(r, meant[found])) return false;
            next = found + 1;
        }
        return true;
    };
    if (is_plain) {
        // Each value of a plain text writes as its bytes.
        return same_entries(
            plain.count, [&](std::size_t r) { return plain.at[r].key; },
            [&](std::size_t r, const meant_value& m) { return plain.at[r].value == text_of(m); });
    }
    const std::vector<dictionary_entry>& entries = again.entries();
    for (const dictionary_entry& e : entries)
        if (e.value.kind_ == object_kind::other) return false;
    return same_entries(
        entries.size(), [&](std::size_t r) { return std::string_view(entries[r].key); },
        [&](std::size_t r, const meant_value& m) { return reads_as(entries[r].value, m); });
}

void pdf_object_parts::write_from_values(const pdf_object& v, std::string& out, const reference_writer* map) {
    const pdf_object::container& c = v.held();
    pdf_object made;
    if (v.kind_ == object_kind::array) {
        made = pdf_object::array(made_blanks::between, c.items.size());
        for (const pdf_object& item : c.items)
            if (!reads_as_no_value(item)) made.push_back(sound(item));
    } else {
        made = pdf_object::dictionary(made_blanks::between, c.entries.size());
        for (const dictionary_entry& e : c.entries)
            if (!reads_as_no_value(e.value)) made.add(e.key, sound(e.value));
    }
    // A value kept as it was read keeps its comments, which a text written
    // anew, to be joined where it goes, must not hold: each ends its line as
    // in the source, so no token after it runs into another.
    std::string own;
    write_made(made, own, map);
    drop_comments(own);
    append_piece(out, own);
}

namespace {

// Whether `text` holds at least one comment and nothing but comments and
// white space.
bool only_blanks_and_comments(std::string_view text) {
    bool comment = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto byte = static_cast<unsigned char>(text[k]);
        if (is_pdf_white_space(byte)) continue;
        if (byte != '%') return false;
        comment = true;
        while (k + 1 < text.size() && text[k + 1] != '\n' && text[k + 1] != '\r') ++k;
    }
    return comment;
}

}  // namespace

std::string object_text_parts::write() const {
    std::string out(before);
    value.write_to(out);
    std::string_view rest = after;
    // An edited object is written without its comments: a rest that is a
    // comment alone ("%endobj" where the object's text ended) goes with
    // them, and the object closes as one that ended at its value.
    const bool edited = value.source().empty();
    if (edited && only_blanks_and_comments(rest)) rest = {};
    // A value that ran over its object's "endobj" (a dictionary that never
    // closed) and was written anew from its values closes; the object ends
    // with an "endobj" of its own.
    if (rest.empty() && !out.ends_with("endobj") && read_object_header(before, 0)) rest = "\rendobj";
    // The writer keeps values apart from what follows them as from what
    // goes before.
    if (!out.empty() && !rest.empty() && is_regular(static_cast<unsigned char>(out.back())) &&
        is_regular(static_cast<unsigned char>(rest.front())))
        out += ' ';
    out.append(rest);
    // An object an edit changed is written without its comments, wherever
    // they stood: a value put back after its key, or a string an edit cut
    // short, can then never run into one. Stream data stay as they are.
    if (edited && out.find('%') != std::string::npos) return without_comments(out);
    return out;
}

std::string with_entry(std::string_view text, std::string_view key, pdf_object value) {
    object_text_parts parts = parse_object_text(text);
    if (!parts.value.is_dictionary()) return std::string(text);
    parts.value.set(key, std::move(value));
    return parts.write();
}

std::string without_key(std::string_view text, std::string_view key) {
    object_text_parts parts = parse_object_text(text);
    if (!parts.value.is_dictionary() || !parts.value.has(key)) return std::string(text);
    parts.value.erase(key);
    return parts.write();
}

}  // namespace orvane::pdf
