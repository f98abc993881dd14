/*
 * Writes the objects of a PDF and closes it with a cross-reference table and trailer built from
 * the offsets noted meanwhile. An object is registered at the file position where its header will
 * land, its head is usually built in a shared text buffer, and its bytes go out through put, which
 * shows them to an observer. Two features share one set of slots: naming, which gives callers'
 * names output numbers on first mention, and grafting, which numbers a source's object at once and
 * queues it for write_grafts. Close comes last, since it gives the entries away.
 */
#include "pdf/pdf_output.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

#include "base/limits.h"
#include "pdf/page_reader.h"

namespace orvane::pdf {

namespace {

constexpr char cr = '\r';
// Objects from this size on are copied file to file: below it the system
// call costs more than the copy through the output buffer.
constexpr std::size_t range_copy_size = 64 * 1024;

// `value` after `out` in at least `width` digits, zeros in front, as
// "%0*lld" writes it; written here, as a cross-reference table of a long
// file has a row for every object.
void append_padded(std::string& out, std::int64_t value, int width) {
    // A negative value goes to snprintf because the sign counts toward the width: -5 in 10 places
    // is "-000000005".
    if (value < 0) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
        out += buffer;
        return;
    }
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto count = static_cast<std::size_t>(end - digits);
    if (count < static_cast<std::size_t>(width)) out.append(static_cast<std::size_t>(width) - count, '0');
    out.append(digits, count);
}

// The entries in the order of their numbers, each moved straight to its
// place: an output numbers its objects from 1 with few gaps, so a number's
// place is the count of numbers below it, and a table of one counter per
// number (a sixth of the entries' size) is all it takes. False, leaving
// them as they were, for numbers that are not all positive, spread far
// apart or listed twice: a sort then orders them and the check names the
// number at fault.
bool placed_by_number(std::vector<pdf_output::entry>& entries) {
    std::int64_t highest = 0;
    for (const pdf_output::entry& e : entries) {
        if (e.number <= 0) return false;
        highest = std::max(highest, e.number);
    }
    // Bounds the table's size: 10 entries allow numbers up to 1044. The counters have 32 bits, so
    // the entry count must fit them too.
    if (static_cast<std::uint64_t>(highest) > 2 * static_cast<std::uint64_t>(entries.size()) + 1024 ||
        entries.size() >= std::numeric_limits<std::uint32_t>::max())
        return false;
    // First whether each number is listed, then the place of each.
    std::vector<std::uint32_t> place(static_cast<std::size_t>(highest) + 1, 0);
    // The increment gives back the old count, so a second entry with the same number finds 1.
    // Nothing has been moved yet, so the caller can still sort the untouched entries.
    for (const pdf_output::entry& e : entries)
        if (place[static_cast<std::size_t>(e.number)]++ != 0) return false;
    // Turns the counts into places: the numbers 5, 2, 3 get the places 2, 0 and 1.
    std::uint32_t below = 0;
    for (std::uint32_t& p : place) {
        const std::uint32_t listed = p;
        p = below;
        below += listed;
    }
    // Follows each cycle by swaps: 5, 2, 3 becomes 3, 2, 5 and then 2, 3, 5, all at the first
    // position. Every swap puts one entry in its final place, so the inner loop ends, but only
    // because the places are distinct.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (;;) {
            const std::size_t to = place[static_cast<std::size_t>(entries[i].number)];
            if (to == i) break;
            std::swap(entries[i], entries[to]);
        }
    }
    return true;
}

// Orders and checks the entries, then hands the table, trailer and end marker to put in pieces.
// Both error returns come before the first put, so on failure nothing of the closing is written.
// xref_offset must be where the first byte put will land.
std::optional<std::string> closing(std::vector<pdf_output::entry> entries, reference root, xref_layout layout,
                                   std::int64_t xref_offset, const std::function<void(std::string_view)>& put,
                                   const pdf_object& kept) {
    if (!placed_by_number(entries))
        std::sort(entries.begin(), entries.end(),
                  [](const pdf_output::entry& a, const pdf_output::entry& b) { return a.number < b.number; });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].number <= 0 || (i > 0 && entries[i].number == entries[i - 1].number)) {
            return "Object " + std::to_string(entries[i].number) + " was written twice.";
        }
    }
    const std::int64_t highest = entries.empty() ? 0 : entries.back().number;
    if (highest > base::limits::max_output_object_number) {
        return "Object number " + std::to_string(highest) + " is too large for the output file.";
    }
    const std::int64_t size = highest + 1;

    std::string chunk;
    // A table row is 20 bytes, as the PDF format requires: 10 digits, a blank, 5 digits and the
    // four bytes " n \r". The buffer goes out once it holds 4096 rows' worth.
    chunk.reserve(20 * 4096);
    auto flush_full = [&] {
        if (chunk.size() >= 20 * 4096) {
            put(chunk);
            chunk.clear();
        }
    };
    // Generations above five digits cannot be listed; such a header is no
    // valid PDF object and the reader never hands one over.
    auto in_use = [&chunk](const pdf_output::entry& e) {
        append_padded(chunk, e.offset, 10);
        chunk += ' ';
        append_padded(chunk, std::clamp<std::int64_t>(e.generation, 0, 65535), 5);
        chunk += " n \r";
    };
    if (layout == xref_layout::complete) {
        // This goes straight out while chunk is still empty; once rows are waiting there, a direct
        // put would overtake them.
        put("xref\r0 " + std::to_string(size) + "\n");
        chunk += "0000000000 65535 f \r";
        std::size_t c = 0;
        for (std::int64_t k = 1; k <= highest; ++k) {
            if (c < entries.size() && entries[c].number == k) {
                in_use(entries[c++]);
            } else {
                // A number without an entry still needs a row, since a reader finds rows by
                // counting; it is listed as free.
                chunk += "0000000000 00000 f \r";
            }
            flush_full();
        }
    } else {
        put("xref\r");
        // Object 0 opens the first run.
        std::size_t c = 0;
        bool first = true;
        // Numbers 1, 2 and 5 give two runs, "0 3" for objects 0 to 2 and "5 1". With no entries
        // the first pass still writes "0 1" and the row of object 0.
        while (first || c < entries.size()) {
            const std::int64_t run_start = first ? 0 : entries[c].number;
            std::int64_t next = first ? 1 : run_start;
            std::size_t end = c;
            while (end < entries.size() && entries[end].number == next) {
                ++end;
                ++next;
            }
            chunk += std::to_string(run_start) + " " + std::to_string(next - run_start) + "\r";
            if (first) chunk += "0000000000 65535 f \r";
            for (; c < end; ++c) {
                in_use(entries[c]);
                flush_full();
            }
            first = false;
        }
    }
    put(chunk);
    const std::vector<dictionary_entry>& kept_entries = kept.entries();
    pdf_object trailer = pdf_object::dictionary(made_blanks::between, 2 + kept_entries.size());
    trailer.add("Size", pdf_object::integer(size));
    trailer.add("Root", pdf_object::reference_to(root.number, root.generation));
    // A key already present is not looked for by add, so kept must bring neither /Size nor /Root.
    for (const dictionary_entry& e : kept_entries) trailer.add(e.key, e.value);
    std::string text = "trailer\r";
    trailer.write_to(text);
    text += "\rstartxref\r" + std::to_string(xref_offset) + "\r%%EOF";
    put(text);
    return std::nullopt;
}

}  // namespace

// Takes the file's position as the object's offset, so it must run before any byte of the object
// is written; text still in the buffer does not count.
void pdf_output::register_number(std::int64_t number, std::int64_t generation) {
    entries_.push_back({number, generation, file_.position()});
}

void pdf_output::register_object(std::int64_t number, std::int64_t generation) {
    if (naming_)
        register_number(number_of(number), 0);
    else
        register_number(number, generation);
}

void pdf_output::name_objects(std::size_t expected) {
    naming_ = true;
    entries_.reserve(entries_.size() + expected);
}

// A name's number is kept in the graft slot of source 0, where 0 means none yet. The first mention
// takes a new number, be it a reference or the object itself, so a name may be referred to before
// its object is written. Unlike graft, this queues nothing: writing the object is left to the
// caller.
std::int64_t pdf_output::number_of(std::int64_t name) {
    std::int64_t& slot = *graft_slot({0, name}, true);
    if (slot == 0) slot = numbers_.reserve().number;
    return slot;
}

reference pdf_output::numbered(reference name) {
    if (!naming_) return name;
    return {number_of(name.number), 0};
}

// Looks a name up without making a slot, so asking uses up no number. A slot only shows that the
// name was mentioned; whether its object was written takes a scan of the entries.
bool pdf_output::written(std::int64_t name) const {
    std::int64_t number = name;
    if (naming_) {
        const auto at = grafted({0, name});
        if (!at) return false;
        number = at->number;
    }
    return std::any_of(entries_.begin(), entries_.end(), [&](const entry& e) { return e.number == number; });
}

namespace {

// Whether `text` may hold a reference: an "R" after a blank, as every
// "N G R" has. Most object texts hold none, and are then copied whole
// without a pass of the lexer.
bool may_hold_reference(std::string_view text) {
    // An "R" inside a string may give true as well, which only costs a closer reading.
    for (std::size_t at = text.find('R', 1); at != std::string_view::npos; at = text.find('R', at + 1))
        if (is_pdf_white_space(static_cast<unsigned char>(text[at - 1]))) return true;
    return false;
}

}  // namespace

// Appends head to text_ with its names replaced by output numbers and returns how many bytes of
// head were used. With until_stream it stops at the stream keyword and the caller writes the rest
// as it stands; the text is then read even without references, to find that end.
std::size_t pdf_output::append_named(std::string_view head, bool until_stream) {
    if (!until_stream && !may_hold_reference(head)) {
        text_.append(head);
        return head.size();
    }
    if (const auto stopped = append_named_quickly(head, until_stream)) return *stopped;
    // A text with a comment: read by the lexer, as a graft's text is.
    const std::size_t end = until_stream ? value_head_end(head) : head.size();
    append_with_references(head.substr(0, end), [&](std::int64_t name) -> std::optional<reference> {
        return reference{number_of(name), 0};
    });
    return end;
}

namespace {

// The first offset from `pos` (before `limit`) of a byte the quick reading
// stops at: a string's or a comment's opening, and the "R" of a reference.
std::size_t next_stop(std::string_view text, std::size_t pos, std::size_t limit) {
    return next_of<'(', '<', '%', 'R'>(text, pos, limit);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::size_t> pdf_output::append_named_quickly(std::string_view head, bool until_stream) {
    // From byte to byte of note: a string or a hexadecimal string is passed
    // over whole, and at an "R" standing alone the two whole numbers before
    // it, blanks between, make a reference. A comment anywhere hands the
    // text to the token walk, which reads blanks as the lexer does.
    const std::size_t n = head.size();
    std::size_t stream_at = until_stream ? head.find("stream") : std::string_view::npos;
    const std::size_t start = text_.size();
    // Room for the text and its references' new numbers, taken once.
    text_.reserve(start + head.size() + head.size() / 8 + 16);
    string_closings strings(head);
    std::size_t copied = 0, passed = 0;  // passed: where the last string ended
    for (std::size_t j = 0;; ++j) {
        j = next_stop(head, j, std::min(n, stream_at));
        if (j == stream_at) {
            // The keyword must stand alone: "/stream", "endstream" and "streams" are passed over
            // and the next occurrence is tried.
            const bool alone = (j == 0 || (!is_pdf_regular(static_cast<unsigned char>(head[j - 1])) &&
                                           head[j - 1] != '/')) &&
                               (j + 6 >= n || !is_pdf_regular(static_cast<unsigned char>(head[j + 6])));
            if (alone) {
                text_.append(head.substr(copied, j - copied));
                return j;
            }
            stream_at = head.find("stream", j + 1);
            continue;
        }
        if (j >= n) break;
        const char c = head[j];
        if (c == '%') {
            // Takes back what was appended here, though not the numbers handed out: those stay in
            // their slots, so the second reading maps the same names alike.
            text_.resize(start);
            return std::nullopt;
        }
        if (c == '(' || c == '<') {
            // A string as the lexer reads it ("(" that never closes is one
            // byte); "<<" opens a dictionary.
            std::size_t end = j + 2;
            if (c == '(') {
                const std::size_t close = strings.end_of(j);
                end = close == std::string_view::npos ? j + 1 : close;
            } else if (j + 1 >= n || head[j + 1] != '<') {
                const std::size_t close = head.find('>', j + 1);
                end = close == std::string_view::npos ? n : close + 1;
            }
            // The look backwards from an "R" stops here, so digits inside a string are not taken
            // for part of a reference.
            passed = end;
            // A "stream" inside the string is no keyword, so the search for one resumes after it.
            if (stream_at != std::string_view::npos && stream_at < end) stream_at = head.find("stream", end);
            j = end - 1;
            continue;
        }
        // An "R" standing alone after "n g".
        if (j == 0 || !is_pdf_white_space(static_cast<unsigned char>(head[j - 1]))) continue;
        if (j + 1 < n && is_pdf_regular(static_cast<unsigned char>(head[j + 1]))) continue;
        const auto blanks_before = [&](std::size_t at) {
            while (at > passed && is_pdf_white_space(static_cast<unsigned char>(head[at - 1]))) --at;
            return at;
        };
        const auto digits_before = [&](std::size_t at) {
            while (at > passed && is_digit(head[at - 1])) --at;
            return at;
        };
        // Reads backwards from the "R": for "/Parent 12 0 R" first the generation 0, then the
        // number 12, leaving k at the "1".
        const std::size_t generation_end = blanks_before(j);
        const std::size_t generation_at = digits_before(generation_end);
        if (generation_at == generation_end || generation_at == passed ||
            !is_pdf_white_space(static_cast<unsigned char>(head[generation_at - 1])))
            continue;
        const std::size_t number_end = blanks_before(generation_at);
        const std::size_t k = digits_before(number_end);
        if (k == number_end) continue;
        // The number stands alone: not the tail of a name, a real or a word.
        if (k > 0 && (is_pdf_regular(static_cast<unsigned char>(head[k - 1])) || head[k - 1] == '/')) continue;
        const auto number = digit_run_value(head.substr(k, number_end - k));
        if (!number || !digit_run_value(head.substr(generation_at, generation_end - generation_at))) continue;
        // If name 12 has number 7, "/Parent 12 0 R" becomes "/Parent 7 0 R". Moving copied past
        // the "R" keeps all text between references byte for byte.
        text_.append(head.data() + copied, k - copied);
        char mapped[32];
        char* const digits_end = std::to_chars(mapped, mapped + 24, number_of(*number)).ptr;
        std::memcpy(digits_end, " 0 R", 4);
        text_.append(mapped, static_cast<std::size_t>(digits_end + 4 - mapped));
        copied = j + 1;
    }
    text_.append(head.substr(copied));
    return n;
}

void pdf_output::append_value(const pdf_object& value) {
    if (!naming_) {
        value.write_to(text_);
        return;
    }
    // A scratch buffer takes the value first, because text_ already holds the object's header and
    // the renumbered text must follow it.
    unmapped_.clear();
    value.write_to(unmapped_);
    append_named(unmapped_);
}

std::size_t pdf_output::append_head(std::string_view body) { return append_named(body, true); }

// The observer may get an object in several pieces, in file order. The CR after each object goes
// to file_ directly, so the observer does not see it.
void pdf_output::put(std::string_view bytes) {
    if (observer_) observer_(bytes);
    file_.write(bytes);
}

// A range copy needs bytes that lie in the open file itself; others, or too few of them, go the
// ordinary way. The observer gets them either way.
void pdf_output::put_copy(std::string_view bytes, const base::file_bytes* file) {
    if (file != nullptr && file->descriptor() >= 0 && bytes.size() >= range_copy_size) {
        if (const auto offset = file->offset_of(bytes)) {
            if (observer_) observer_(bytes);
            file_.copy_range(bytes, file->descriptor(), *offset);
            return;
        }
    }
    put(bytes);
}

object_numbers::sheet_numbers object_numbers::reserve_sheets(std::size_t count) {
    sheet_numbers numbers;
    numbers.pages.reserve(count);
    numbers.contents.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        numbers.pages.push_back(reserve());
        numbers.contents.push_back(reserve());
    }
    return numbers;
}

namespace {

// "N 0 obj" CR.
void append_object_header(std::string& text, std::int64_t number) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof(digits), number).ptr);
    text += " 0 obj\r";
}

}  // namespace

// Clearing text_ drops whatever it held, so an object's text must be put before the next object is
// opened.
void pdf_output::open_object(std::int64_t number) {
    if (naming_) number = number_of(number);
    register_number(number, 0);
    text_.clear();
    append_object_header(text_, number);
}

void pdf_output::add(reference at, const pdf_object& value) {
    open_object(at.number);
    append_value(value);
    text_ += "\rendobj\r";
    put(std::string_view(text_).substr(0, text_.size() - 1));
    file_.write(std::string_view(&cr, 1));
}

// For a stream, body must hold the data and "endstream" as well; only the header and "endobj" are
// added here. Under naming just the part before the stream is rewritten, because stream data may
// hold bytes that merely look like references.
void pdf_output::add_text(reference at, std::string_view body) {
    open_object(at.number);
    constexpr std::string_view closing = "\rendobj\r";
    const std::size_t head_end = naming_ ? append_head(body) : 0;
    put(text_);
    put(body.substr(head_end));
    put(closing.substr(0, closing.size() - 1));
    file_.write(std::string_view(&cr, 1));
}

reference pdf_output::add(const pdf_object& value) {
    const reference at = reserve();
    add(at, value);
    return at;
}

namespace {

// The dictionary, /Length set to `length`, and "stream" CR LF.
void append_stream_head(std::string& text, pdf_object& dictionary, std::size_t length) {
    // A null dictionary becomes one holding only /Length, which is set from the byte count and
    // replaces any the caller gave.
    if (dictionary.is_null()) dictionary = pdf_object::dictionary(made_blanks::none, 1);
    dictionary.set("Length", pdf_object::integer(static_cast<std::int64_t>(length)));
    dictionary.write_to(text);
    // PDF asks for CR LF or LF after this keyword; a CR alone is not allowed.
    text += "\rstream\r\n";
}

// With added, a CR that /Length does not count goes before "endstream". Otherwise "endstream"
// follows the bytes directly, so a line end has to be among them and is counted.
std::string_view stream_closing(stream_line_end end) {
    return end == stream_line_end::added ? "\rendstream\rendobj\r" : "endstream\rendobj\r";
}

}  // namespace

// Builds the text add_stream writes without naming, less the separating CR. It registers nothing,
// so the object gets no table entry here.
std::string stream_object_text(reference at, pdf_object dictionary, std::string_view bytes,
                               stream_line_end end) {
    std::string text;
    text.reserve(bytes.size() + 256);
    append_object_header(text, at.number);
    append_stream_head(text, dictionary, bytes.size());
    text += bytes;
    const std::string_view closing = stream_closing(end);
    text += closing.substr(0, closing.size() - 1);
    return text;
}

void pdf_output::add_stream(reference at, pdf_object dictionary, std::string_view bytes,
                            stream_line_end end) {
    open_object(at.number);
    if (naming_) {
        unmapped_.clear();
        append_stream_head(unmapped_, dictionary, bytes.size());
        append_named(unmapped_);
    } else {
        append_stream_head(text_, dictionary, bytes.size());
    }
    const std::string_view closing = stream_closing(end);
    put(text_);
    put(bytes);
    put(closing.substr(0, closing.size() - 1));
    file_.write(std::string_view(&cr, 1));
}

reference pdf_output::add_stream(pdf_object dictionary, std::string_view bytes, stream_line_end end) {
    const reference at = reserve();
    add_stream(at, std::move(dictionary), bytes, end);
    return at;
}

void pdf_output::add_page(reference at, new_page page) {
    // Noted first, since the page is moved from in the next step.
    if (places_) places_->note(at.number, page.media, page.shows);
    add(at, page_dictionary(std::move(page)));
}

reference pdf_output::add_page(new_page page) {
    const reference at = reserve();
    add_page(at, std::move(page));
    return at;
}

void pdf_output::add_page_tree(reference at, std::span<const reference> kids,
                               std::optional<std::int64_t> count) {
    // Only a tree without a count of its own is noted. The order holds the numbers as the caller
    // gave them, before any renumbering, to match what add_page notes.
    if (places_ && !count) {
        std::vector<std::int64_t> order;
        order.reserve(kids.size());
        for (const reference& kid : kids) order.push_back(kid.number);
        places_->note_tree(std::move(order));
    }
    std::string text;
    if (naming_) {
        std::vector<reference> numbered_kids;
        numbered_kids.reserve(kids.size());
        for (const reference& kid : kids) numbered_kids.push_back(numbered(kid));
        const reference tree = numbered(at);
        register_number(tree.number, 0);
        text = page_tree_object(tree, numbered_kids, count);
    } else {
        register_number(at.number, 0);
        text = page_tree_object(at, kids, count);
    }
    put(std::string_view(text).substr(0, text.size() - 1));
    file_.write(std::string_view(&cr, 1));
}

void pdf_output::add_catalog(reference at, reference pages) {
    pdf_object catalog = pdf_object::dictionary(made_blanks::between, 2);
    catalog.add("Type", pdf_object::name("Catalog"));
    catalog.add("Pages", pdf_object::reference_to(pages.number, pages.generation));
    add(at, catalog);
}

// Finds a key's slot in its source's table or, for far keys, in a map. Without make, a missing
// slot gives null and nothing is changed; an existing slot may still hold 0, meaning no number
// yet. The pointer is good only until a table grows, so use it before asking for another key.
std::int64_t* pdf_output::graft_slot_made(graft_key key, bool make) {
    // Sources and numbers this far are kept in tables; beyond, a source's
    // numbers are too sparse for one.
    constexpr std::uint32_t table_sources = 1024;
    constexpr std::int64_t table_numbers = std::int64_t{1} << 24;
    if (key.source < table_sources && key.number >= 0 && key.number < table_numbers) {
        if (key.source >= graft_tables_.size()) {
            if (!make) return nullptr;
            graft_tables_.resize(key.source + 1);
        }
        std::vector<std::int64_t>& table = graft_tables_[key.source];
        const auto at = static_cast<std::size_t>(key.number);
        if (at >= table.size()) {
            if (!make) return nullptr;
            // Grows by at least half: a table of 1000 asked for number 1200 gets 1500 places.
            table.resize(std::max(at + 1, table.size() + table.size() / 2), 0);
        }
        return &table[at];
    }
    if (!make) {
        const auto it = far_grafts_.find(key);
        return it == far_grafts_.end() ? nullptr : &it->second;
    }
    return &far_grafts_[key];
}

// The first request for a key takes a number and queues the key; later ones return the same
// number. As the reference is given before the object is written, objects that refer to each other
// in a circle are still queued once each.
reference pdf_output::graft(graft_key key) {
    std::int64_t& slot = *graft_slot(key, true);
    if (slot == 0) {
        slot = reserve().number;
        graft_queue_.push_back(key);
    }
    return {slot, 0};
}

std::optional<reference> pdf_output::grafted(graft_key key) const {
    const std::int64_t* slot = const_cast<pdf_output*>(this)->graft_slot(key, false);
    if (slot == nullptr || *slot == 0) return std::nullopt;
    return reference{*slot, 0};
}

// Makes later grafts of the key refer to an object the caller provides, without queueing it. Bind
// before the key's first graft: a key already queued would still be written, under at's number.
void pdf_output::bind(graft_key key, reference at) { *graft_slot(key, true) = at.number; }

// Copies head with each "n g R" replaced by what the callback returns, or by "null" where it
// returns nothing: with 3 mapped to 9 and 4 to nothing, "[3 0 R 4 0 R]" becomes "[9 0 R null]".
void pdf_output::append_with_references(std::string_view head,
                                        const std::function<std::optional<reference>(std::int64_t)>& to) {
    std::size_t copied = 0;
    for_each_reference_at(head, [&](std::int64_t n, std::size_t start, std::size_t end) {
        // The "R" after the generation, blanks and comments between read as
        // the lexer reads them (an "R" inside a comment is none).
        const std::size_t r = skip_white_space(head, regular_run_end(head, skip_white_space(head, end)));
        if (r >= head.size() || head[r] != 'R') return;
        text_.append(head.substr(copied, start - copied));
        if (const auto at = to(n)) {
            char digits[24];
            text_.append(digits, std::to_chars(digits, digits + sizeof digits, at->number).ptr);
            text_ += ' ';
            text_.append(digits, std::to_chars(digits, digits + sizeof digits, at->generation).ptr);
            text_ += " R";
        } else {
            text_ += "null";
        }
        copied = r + 1;
    });
    text_.append(head.substr(copied));
}

void pdf_output::append_mapped(std::string_view head, std::uint32_t references_in, graft_server& server) {
    append_with_references(head, [&](std::int64_t n) -> std::optional<reference> {
        if (const auto key = server.target(references_in, n)) return graft(*key);
        return std::nullopt;
    });
}

// Leaves out the line end, because a copied body brings whatever followed its old "obj"; for a
// bare value the callers add a CR. Without naming the generation is kept.
void pdf_output::open_copy(reference at) {
    if (naming_) at = numbered(at);
    register_number(at.number, at.generation);
    text_.clear();
    char header[64];
    char* end = std::to_chars(header, header + 24, at.number).ptr;
    *end++ = ' ';
    end = std::to_chars(end, end + 24, at.generation).ptr;
    std::memcpy(end, " obj", 4);
    text_.append(header, static_cast<std::size_t>(end + 4 - header));
}

// Takes either a whole object, whose header is replaced and whose own "endobj" is kept, or a bare
// value, which gets both here. "12 0 obj<<>>endobj" copied to 5 becomes "5 0 obj<<>>endobj".
void pdf_output::add_copy(reference at, std::string_view text) {
    const auto header = read_object_header(text, skip_white_space(text, 0));
    open_copy(at);
    if (!header) text_ += cr;
    const std::size_t body = header ? header->body : 0;
    const std::string_view rest = text.substr(body);
    const std::size_t head_end = naming_ ? append_head(rest) : 0;
    put(text_);
    put_copy(rest.substr(head_end), source_);
    if (!header) put("\rendobj");
    file_.write(std::string_view(&cr, 1));
}

void pdf_output::write_graft(reference at, const graft_text& text, graft_server& server) {
    open_copy(at);
    const std::string_view t = text.text;
    if (const auto header = read_object_header(t, skip_white_space(t, 0))) {
        // Only the value before any stream data is mapped; from there on the bytes, "endobj"
        // included, are copied as they stand.
        const std::size_t head_end = value_head_end(t, header->body);
        append_mapped(t.substr(header->body, head_end - header->body), text.references_in, server);
        put(text_);
        put_copy(t.substr(head_end), text.file);
    } else {
        // Empty text is written as "null", so the number already handed out still has an object.
        // /Length is not set here, so a stream's dictionary must bring the right one.
        text_ += cr;
        if (t.empty())
            text_ += "null";
        else
            append_mapped(t, text.references_in, server);
        if (text.stream) {
            text_ += "\rstream\r\n";
            put(text_);
            put_copy(*text.stream, text.file);
            put("\rendstream\rendobj");
        } else {
            text_ += "\rendobj";
            put(text_);
        }
    }
    file_.write(std::string_view(&cr, 1));
}

void pdf_output::write_grafts(graft_server& server) {
    std::string room;
    // Writing a graft may queue more, so this goes on until nothing new is reached. It stops early
    // when the file fails or the server halts, leaving the remaining keys queued.
    while (!graft_queue_.empty() && file_.ok() && !server.halted()) {
        const graft_key key = graft_queue_.front();
        graft_queue_.pop_front();
        room.clear();
        write_graft(*grafted(key), server.serve(key, room), server);
    }
}

std::optional<std::string> pdf_output::close(reference root, xref_layout layout, const pdf_object& kept) {
    if (naming_) {
        // The trailer names objects as every other object does.
        pdf_object numbered_kept = kept;
        if (kept.is_dictionary()) {
            for (const dictionary_entry& e : kept.entries()) {
                // Only values that are themselves references are renumbered; others stay as given.
                if (!e.value.is_reference()) continue;
                const reference to = numbered({e.value.ref_number(), e.value.ref_generation()});
                numbered_kept.set(e.key, pdf_object::reference_to(to.number, to.generation));
            }
        }
        return write_closing(file_, std::move(entries_), numbered(root), layout, numbered_kept);
    }
    // The table is the last thing written: the entries go to it.
    return write_closing(file_, std::move(entries_), root, layout, kept);
}

// The result ends in the separating CR, which add_page_tree cuts off before put. Kids 4 and 5 give
// "/Count 2" unless a count is given, which is then written instead.
std::string page_tree_object(reference at, std::span<const reference> kids,
                             std::optional<std::int64_t> count) {
    std::string text;
    text.reserve(64 + kids.size() * 10);
    append_object_header(text, at.number);
    text += "<</Type /Pages /Count ";
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof(digits),
                                      count.value_or(static_cast<std::int64_t>(kids.size())))
                            .ptr);
    text += " /Kids [\r";
    for (std::size_t k = 0; k < kids.size(); ++k) {
        if (k) text += ' ';
        pdf_object::reference_to(kids[k].number, kids[k].generation).write_to(text);
    }
    text += "]>>\rendobj\r";
    return text;
}

std::optional<std::string> write_closing(base::atomic_output& file, std::vector<pdf_output::entry> entries,
                                         reference root, xref_layout layout, const pdf_object& kept) {
    // The position is read before closing writes anything, so startxref points at the table; the
    // objects must be out by then.
    return closing(
        std::move(entries), root, layout, file.position(),
        [&file](std::string_view bytes) { file.write(bytes); }, kept);
}

// The same closing for output built in memory. The caller supplies the table's offset, and out is
// left unchanged when an error is returned.
std::optional<std::string> closing_text(std::vector<pdf_output::entry> entries, reference root,
                                        xref_layout layout, std::int64_t xref_offset, std::string& out) {
    return closing(
        std::move(entries), root, layout, xref_offset, [&out](std::string_view bytes) { out.append(bytes); },
        pdf_object());
}
}  // namespace orvane::pdf
