/*
 * Reads a PDF at the level of its bytes and objects: it searches text, cuts out blocks, lists the
 * cross-reference entries and the objects, and decodes one object's stream. Positions and object
 * numbers arrive as typed text and go through typed_number(). get_obj() asks the index and the
 * object reader first and falls back on search_forward() and read_block() when they yield nothing.
 * Failures come back as -1, empty text or a message in the result.
 */
#include "tools/inspect/pdf_analysis/pdf_analysis.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "base/text_compare.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/filters.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_closure.h"
#include "pdf/reader/source_objects.h"
#include "pdf/reader/stream_coding.h"
#include "tools/inspect/pdf_info/pdf_info.h"

namespace orvane::inspect {

namespace {

// An entry's value on one line; empty when the dictionary has none.
std::string entry_text(const pdf::pdf_object& dictionary, std::string_view key) {
    const pdf::pdf_object* value = dictionary.get(key);
    return value ? pdf::single_space(value->source()) : std::string();
}

// Pads with zeros on the left: 17 at width 10 becomes 0000000017. A number longer than the width
// is written in full, and the buffer has room for any 64-bit value at the widths used here, 10 and
// 5.
std::string digits(std::int64_t value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
    return buffer;
}

}  // namespace

// Reads a number as far as it goes and ignores the rest: " -7x" gives -7 and "12 0 R" gives 12.
// Text without leading digits, including empty text, gives 0, which read_block() takes as no count
// given.
std::int64_t typed_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Stops before a further digit could overflow: up to this limit, value * 10 + 9 still
        // fits. The remaining digits are dropped, so twenty nines are read as eighteen.
        if (value > (INT64_MAX - 9) / 10) break;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// Cuts a block at a typed position. With a count, position and count return as typed; with a blank
// or zero count the end is found here and both are rewritten. An empty position or an empty file
// returns early, before done is set.
block_read read_block(std::string_view mb, std::string_view set_pos, std::string_view nchar,
                      std::string_view search) {
    block_read r;
    if (set_pos.empty() || mb.empty()) return r;
    const auto size = static_cast<std::int64_t>(mb.size());
    const std::int64_t p = typed_number(set_pos);
    std::int64_t n = typed_number(nchar);
    r.set_pos = std::string(set_pos);
    r.nchar = std::string(nchar);
    if (n == 0) {
        std::int64_t end = 0;
        if (base::same_text(search, "startxref")) {
            end = size - 1;
        } else {
            const std::int64_t hit = pdf::string_search(mb, "endobj", std::clamp<std::int64_t>(p, 0, size));
            // Without "endobj" the block runs to the end of the file.
            end = hit < 0 ? size : hit + 6;
        }
        // Position 100 with "endobj" found at 150 gives end 156 and count 56. set_pos becomes the
        // end and not the start, so a following read with it continues behind this block.
        n = end - p;
        r.nchar = std::to_string(n);
        r.set_pos = std::to_string(end);
    }
    // Both ends are held within the file, so substr cannot throw: position 90 and count 50 in 100
    // bytes give the last 10. A negative count gives an empty block.
    const std::int64_t from = std::clamp<std::int64_t>(p, 0, size);
    const std::int64_t to = std::clamp<std::int64_t>(p + std::max<std::int64_t>(n, 0), from, size);
    r.bytes = mb.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    r.done = true;
    return r;
}

// Returns the offset of the first hit at or after next_from, or -1. A start outside the file is
// moved to its nearest end, which lets all_hits() step right up to the end.
std::int64_t search_forward(std::string_view mb, std::string_view text, std::int64_t next_from) {
    if (text.empty() || mb.empty()) return -1;
    return pdf::string_search(mb, text,
                              std::clamp<std::int64_t>(next_from, 0, static_cast<std::int64_t>(mb.size())));
}

std::int64_t search_backward(std::string_view mb, std::string_view text, std::int64_t before) {
    if (text.empty() || mb.empty()) return -1;
    const auto size = static_cast<std::int64_t>(mb.size());
    // A position outside the bytes, the size itself included, is replaced by 0 before the reverse
    // search gets it.
    if (before < 0 || before >= size) before = 0;
    return pdf::string_search_rev(mb, text, before);
}

// Hits do not overlap, since each search starts behind the previous hit: "aa" in "aaaa" is found
// at 0 and 2. Empty text must return early, as it has no length to advance by.
std::vector<std::int64_t> all_hits(std::string_view mb, std::string_view text) {
    std::vector<std::int64_t> hits;
    if (text.empty()) return hits;
    std::int64_t from = 0;
    while (true) {
        const std::int64_t hit = search_forward(mb, text, from);
        if (hit < 0) break;
        hits.push_back(hit);
        from = hit + static_cast<std::int64_t>(text.size());
    }
    return hits;
}

// Groups the entries into sections of consecutive numbers, each headed by its first number and its
// count. Entries 3, 4, 5 and 9 give the headings "3 3" and "9 1". The order is taken as it stands,
// so a repeated number starts a new section.
std::string xrefs_listing(const pdf::reader_state& state) {
    std::string out = "xref\r";
    const auto& e = state.entries;
    std::size_t i = 0;
    while (i < e.size()) {
        std::size_t j = i + 1;
        while (j < e.size() && e[j].number == e[j - 1].number + 1) ++j;
        out += std::to_string(e[i].number) + " " + std::to_string(e[j - 1].number - e[i].number + 1) + "\r";
        for (std::size_t k = i; k < j; ++k) {
            out += digits(e[k].loc, 10) + " " + digits(e[k].generation, 5) + " " + std::string(1, e[k].type) +
                   "\r";
        }
        i = j;
    }
    return out;
}

// Works from a scan of the bytes and not from the index. Type and subtype are joined as in
// "/XObject, /Image"; one alone stands by itself, and an object with neither is still listed with
// an empty type.
std::vector<object_row> all_objects(std::string_view mb) {
    std::vector<object_row> rows;
    scan_raw_objects(mb, [&](const raw_object& object) {
        const pdf::pdf_object value = pdf::parse_object_text(object.text).value;
        std::string type = entry_text(value, "Type");
        const std::string subtype = entry_text(value, "Subtype");
        if (!subtype.empty()) type = type.empty() ? subtype : type + ", " + subtype;
        rows.push_back({header_word(object.header), std::move(type), object.line_start});
    });
    return rows;
}

std::vector<std::string> get_obj_refs(std::string_view object_text) {
    std::vector<std::string> refs;
    pdf::for_each_reference_value(pdf::parse_object_text(object_text).value, [&](const pdf::pdf_object& ref) {
        // References of another generation are left out, and repeated ones are kept, so an object
        // named twice appears twice.
        if (ref.ref_generation() == 0) refs.push_back(std::to_string(ref.ref_number()));
    });
    return refs;
}

std::string labels_text(pdf::reader_state& state, base::user_port& user) {
    const pdf::pdf_object& catalog = pdf::catalog_object(state);
    const pdf::pdf_object* labels_ref = catalog.get("PageLabels");
    if (!labels_ref || !labels_ref->is_reference()) return {};
    // A view into the file (or its object streams), as the cached value's
    // are: each reference is found where it stands in this text.
    const std::string_view text = pdf::get_object(state, labels_ref->ref_number(), user);
    if (text.empty()) return {};
    const pdf::pdf_object& tree = pdf::source_object(state, labels_ref->ref_number());
    // Each reference of the tree's root, where it stands, gives way to the
    // object it names; a string that holds such words is no reference.
    std::string out;
    std::size_t from = 0;
    pdf::for_each_reference_value(tree, [&](const pdf::pdf_object& ref) {
        if (ref.ref_generation() != 0) return;
        // Skips a reference whose text does not lie in the part still to be copied. This keeps at
        // from falling below from, where the subtraction after it would wrap around.
        if (ref.source().data() < text.data() + from || ref.source().data() >= text.data() + text.size())
            return;
        const std::string_view target = pdf::get_object(state, ref.ref_number(), user);
        // from stays put here, so a reference without an object is copied later exactly as
        // written. Inserted objects are not searched in turn, so references inside them remain
        // references.
        if (target.empty()) return;
        const auto at = static_cast<std::size_t>(ref.source().data() - text.data());
        out.append(text.substr(from, at - from));
        out += pdf::get_object_content(target);
        from = at + ref.source().size();
    });
    out.append(text.substr(from));
    return pdf::get_object_content(out);
}

// Looks up one object in up to three ways: by its index entry, through the object reader, and by
// its header in the bytes. Compressed and free entries are answered at once, as the byte search
// could not find them under a header of their own.
object_lookup get_obj(pdf::reader_state& state, std::string_view object_no, base::user_port& user) {
    object_lookup r;
    const std::int64_t n = typed_number(object_no);
    const auto it = state.index.find(n);
    if (it) {
        const pdf::xref_entry& entry = state.entries[*it];
        const char type = base::ascii_lower(entry.type);
        if (type == 'c') {
            r.content = std::string(pdf::get_object(state, n, user));
            return r;
        }
        if (type == 'f') {
            r.content = "Free Object";
            return r;
        }
    }
    r.clear_nchar = true;
    r.nchar = std::string();
    r.content = std::string(pdf::get_object(state, n, user));
    r.mac_roman = true;
    if (!r.content.empty()) return r;
    // Not where the index says: look for the header in the bytes.
    const std::string header = std::string(object_no) + " 0 obj";
    r.search = header;
    const std::int64_t at = search_forward(state.mb.view(), header, 0);
    if (at < 0) {
        r.message = "Object not found in file.";
        return r;
    }
    r.set_pos = std::to_string(at);
    // The blank count makes read_block() run to "endobj". A header at 400 with "endobj" at 450
    // gives 56 bytes, and set_pos, first the header's place, ends as 456.
    const block_read block = read_block(state.mb.view(), *r.set_pos, "", header);
    r.content = std::string(block.bytes);
    r.set_pos = block.set_pos;
    r.nchar = block.nchar;
    return r;
}

decode_outcome decode_object(pdf::reader_state& state, std::string_view current_object) {
    decode_outcome r;
    // The coding as the reader takes every stream's: a chain of filters,
    // each with its parameters, references followed through the file read.
    const pdf::pdf_object stream = pdf::parse_object_text(current_object).value;
    pdf::stream_coding coding;
    // Something other than a dictionary leaves the filter list empty and so ends in the same
    // message as a stream without filters.
    if (stream.is_dictionary()) pdf::read_stream_coding(state, stream, coding);
    if (coding.filters.empty()) {
        r.message = "This is not an encoded object.";
        return r;
    }
    if (const std::string refused = pdf::refused_filter(coding); !refused.empty()) {
        r.message = "/" + refused + " encoded file. Cannot be decoded.";
        return r;
    }
    // The data as every tool reads them: the keyword after the dictionary's
    // end (a "stream" in a string or a name of the dictionary is none), its
    // one end of line, and the /Length where "endstream" follows it.
    const std::string_view data =
        stream.is_dictionary() ? pdf::get_stream_data(state, current_object, stream) : std::string_view{};
    pdf::opened_stream inflated;
    if (!data.empty()) inflated = pdf::open_stream(state, stream, data);
    if (data.empty() || !inflated.ok) {
        // Named by its filters, as a refused filter is: a chain's data may
        // fail at any of them.
        std::string named;
        // Each name brings its own trailing space, so a chain reads "Cannot decode this
        // /ASCII85Decode /FlateDecode stream."
        for (const std::string& f : coding.filters) named += "/" + f + " ";
        r.message = "Cannot decode this " + named + "stream.";
        return r;
    }
    r.decoded = true;
    r.bytes = std::move(inflated.bytes);
    return r;
}

}  // namespace orvane::inspect
