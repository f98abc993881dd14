// Every destination array an object holds in place pointed at the new page
// that shows its page (repoint_destinations), and the same on a value too
// long to read whole, a piece at a time (repoint_long_destinations).

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "base/limits.h"
#include "pdf/carry/destination_carry.h"
#include "pdf/carry/destination_value.h"
#include "pdf/carry/named_destinations.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/writer/copy_writer.h"

namespace orvane::pdf {

namespace {

// The page of a destination array: a page reference followed by one of the
// view names, which nothing but a destination looks like. The name is looked
// at first, so that a long array of anything else is read only once.
std::optional<destination_page> destination_array_page(const pdf_object& value, const page_mapping& mapping) {
    const std::vector<pdf_object>& items = value.items();
    if (items.size() < 2 || !is_fit_name(items[1])) return std::nullopt;
    return mapping.page_of(value.source());
}

// How deep destinations are looked for inside one object. A catalog that
// holds its name tree in place reaches a destination array five levels down
// (/Names << /Dests << /Names [(a) << /D [...] >>] >> >>).
constexpr int destination_search_depth = 10;

// Whether a value's bytes show it holds no destination at any depth: a
// destination is an array whose first item is a page reference (or a page
// number) and whose second is a name, so its bytes open "[" with two
// numbers and an "R" (or one number), then past blanks a "/". A text that
// holds a comment is read as a value. Pages, their /Annots and /Kids, a
// widget's /P and /Rect, a long form's /Fields and the /AcroForm that
// holds it show none, and are passed over so without a value each, and
// without a copy.
bool plainly_no_destination_text(std::string_view text) {
    if (text.empty() || text.find('%') != std::string_view::npos) return false;
    const auto blanks = [&](std::size_t at) {
        while (at < text.size() && is_pdf_white_space(static_cast<unsigned char>(text[at]))) ++at;
        return at;
    };
    const auto digits = [&](std::size_t at) {
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at;
    };
    for (std::size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
        const std::size_t first = blanks(at + 1);
        std::size_t next = digits(first);
        if (next == first) continue;
        next = blanks(next);
        if (next < text.size() && text[next] == '/') return false;
        const std::size_t second = next;
        next = digits(second);
        if (next == second) continue;
        next = blanks(next);
        if (next >= text.size() || text[next] != 'R') continue;
        next = blanks(next + 1);
        if (next < text.size() && text[next] == '/') return false;
    }
    return true;
}

bool plainly_no_destination(const pdf_object& value) { return plainly_no_destination_text(value.source()); }

}  // namespace

bool is_container(const pdf_object& value) { return value.is_array() || value.is_dictionary(); }

bool past_carried_bound(const pdf_object& value) {
    return is_container(value) && value.source().size() > base::limits::max_carried_value_bytes;
}

// Points every destination array inside `value` whose page a new page shows
// at that page: the value itself, or nested in arrays and dictionary values;
// one whose page the output drops becomes null. This finds the destinations
// written in place by producers that put no destination into an object of
// its own: the entries of a /Dests dictionary, the /Names arrays of a name
// tree (or a whole tree inside the catalog), go-to actions and outline
// items. The /D of an action other than a go-to names a page of another
// file and is left alone. True when it changed any.
bool repoint_pages(pdf_object& value, const page_mapping& mapping, int depth) {
    if (depth > destination_search_depth) return false;
    if (plainly_no_destination(value)) return false;
    bool changed = false;
    if (value.is_array()) {
        if (const auto page = destination_array_page(value, mapping);
            page && mapping.current(page->number, page->generation)) {
            if (mapping.point(value)) return true;
            if (!mapping.drops_unshown()) return false;
            value = pdf_object{};
            return true;
        }
        const std::vector<pdf_object>& items = value.items();
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (!is_container(items[k]) || plainly_no_destination(items[k])) continue;
            if (past_carried_bound(items[k])) {
                if (auto made = long_value_carried(items[k].source(), &mapping, nullptr, false, depth + 1)) {
                    *value.edit_item(k) = std::move(*made);
                    changed = true;
                }
                continue;
            }
            pdf_object item = items[k];
            if (repoint_pages(item, mapping, depth + 1)) {
                *value.edit_item(k) = std::move(item);
                changed = true;
            }
        }
        return changed;
    }
    if (!value.is_dictionary()) return false;
    const pdf_object* kind = value.get("S");
    const bool other_action = kind && !kind->is_name("GoTo");
    // A key given twice is read from its first entry: the keys met so far
    // are kept, so that a /Dests dictionary of many names is not searched
    // once for each of them.
    std::unordered_set<std::string_view> met;
    const std::size_t count = value.entries().size();
    for (std::size_t k = 0; k < count; ++k) {
        const dictionary_entry& e = value.entries()[k];
        if (!met.insert(e.key).second) continue;
        if (other_action && (e.key == "D" || e.key == "Dest")) continue;
        if (!is_container(e.value) || plainly_no_destination(e.value)) continue;
        // A value longer than the carry reads whole (a /Dests dictionary
        // the catalog holds in place) is walked a piece at a time: made a
        // value, it would cost many times its text.
        if (past_carried_bound(e.value)) {
            if (auto made = long_value_carried(e.value.source(), &mapping, nullptr, false, depth + 1)) {
                *value.edit_entry(k) = std::move(*made);
                changed = true;
            }
            continue;
        }
        pdf_object entry = e.value;
        if (repoint_pages(entry, mapping, depth + 1)) {
            *value.edit_entry(k) = std::move(entry);
            changed = true;
        }
    }
    return changed;
}

// The object text with every destination it holds following its page;
// nullopt when none changed.
namespace {

std::optional<std::string> repointed(object_text_parts parts, std::string_view text,
                                     const page_mapping& mapping) {
    if (mapping.empty() || parts.value.source().empty()) return std::nullopt;
    // A stream's dictionary holds no destination; its data stay untouched.
    if (!parts.value.is_array() && find_stream_data(text)) return std::nullopt;
    if (!repoint_pages(parts.value, mapping, 0)) return std::nullopt;
    return parts.write();
}

// A value longer than the carry reads whole (carried_object::
// past_carried_bound), written anew a piece at a time, as repoint_pages and
// drop_destination_names would edit it whole: each item or entry short
// enough is read as a value and given those steps at the depth it stands,
// one that is long itself is walked in the same way, and what no step
// changes is copied as it stands. Nothing is written until a piece changes,
// so a long value that holds no destination costs one walk over its text.
class piecewise_repoint {
public:
    // Without `mapping`, the names `dropped` are left out and no
    // destination is pointed anew.
    piecewise_repoint(std::string_view text, const page_mapping* mapping,
                      const dropped_destination_names* dropped)
        : text_(text), reader_(text), mapping_(mapping), dropped_(dropped) {}

    // The dictionary or array at [begin, end) of the text, at `depth`
    // inside the object's value; `is_dests`: its entries are the names of
    // the /Dests dictionary.
    void container(std::size_t begin, std::size_t end, int depth, bool is_dests) {
        if (depth > destination_search_depth || end - begin < 2) return;
        if (text_[begin] == '[')
            array(begin, end, depth);
        else if (text_.substr(begin, 2) == "<<")
            dictionary(begin, end, depth, is_dests);
    }

    // The text with every change made; nullopt when none was.
    std::optional<std::string> result() {
        if (!changed_) return std::nullopt;
        out_.append(text_.substr(copied_));
        // Grown by doubling, the text may hold nearly as much room again
        // as it is long, kept as long as the value it becomes.
        if (out_.capacity() - out_.size() > out_.size() / 8) out_.shrink_to_fit();
        return std::move(out_);
    }

private:
    static constexpr std::size_t bound = base::limits::max_carried_value_bytes;

    // Each value inside the container at [begin, end) that opens `open`
    // bytes in, up to its closing delimiter: `at(begin, end)` for each.
    template <class At>
    void each_value(std::size_t begin, std::size_t end, std::size_t open, At&& at) {
        std::size_t pos = begin + open;
        while (true) {
            pos = skip_white_space(text_, pos);
            if (pos >= end || text_[pos] == ']' ||
                (text_[pos] == '>' && pos + 1 < end && text_[pos + 1] == '>'))
                return;
            const std::size_t value = reader_.value_end(pos);
            if (value <= pos || value > end) return;
            at(pos, value);
            pos = value;
        }
    }
    // Each entry of the dictionary at [begin, end): `at(key, key_begin,
    // value_begin, value_end)`, the key as it reads.
    template <class At>
    void each_entry(std::size_t begin, std::size_t end, At&& at) {
        std::optional<std::pair<std::size_t, std::size_t>> key;
        each_value(begin, end, 2, [&](std::size_t b, std::size_t e) {
            if (!key) {
                // What stands where a key belongs and is none is passed.
                if (text_[b] == '/') key.emplace(b, e);
                return;
            }
            const auto [k, k_end] = *key;
            key.reset();
            at(decoded_name(text_.substr(k + 1, k_end - k - 1)), k, b, e);
        });
    }

    static bool is_string_at(std::string_view item) {
        return !item.empty() && (item[0] == '(' || (item[0] == '<' && item.substr(0, 2) != "<<"));
    }

    void array(std::size_t begin, std::size_t end, int depth) {
        // An array of names and their destinations (a tree leaf's /Names)
        // leaves out the pairs of the names the output drops.
        bool pairs = dropped_ && !dropped_->in_tree.empty();
        std::size_t count = 0;
        if (pairs) {
            each_value(begin, end, 1, [&](std::size_t b, std::size_t e) {
                if (is_string_at(text_.substr(b, e - b)) != (count % 2 == 0)) pairs = false;
                ++count;
            });
            pairs = pairs && count > 0 && count % 2 == 0;
        }
        std::size_t index = 0;
        std::optional<std::size_t> name_at;
        bool dropping = false;
        each_value(begin, end, 1, [&](std::size_t b, std::size_t e) {
            const bool name = pairs && index++ % 2 == 0;
            if (name) {
                const pdf_object key = pdf_object::parse(text_.substr(b, e - b));
                dropping = dropped_->in_tree.count(destination_name_key(key)) != 0;
                name_at = b;
                return;
            }
            if (dropping) {
                replace(*name_at, e, "");
                dropping = false;
                return;
            }
            piece(b, e, depth + 1, !pairs);
        });
    }

    void dictionary(std::size_t begin, std::size_t end, int depth, bool is_dests) {
        // The /D of an action other than a go-to names a page of another
        // file: its /S is read first, wherever it stands.
        bool other_action = false;
        bool kind_read = false;
        each_entry(begin, end, [&](const std::string& key, std::size_t, std::size_t b, std::size_t e) {
            if (kind_read || key != "S") return;
            kind_read = true;
            const std::string_view kind = text_.substr(b, e - b);
            other_action = !(kind.size() > 1 && kind[0] == '/' && decoded_name(kind.substr(1)) == "GoTo");
        });
        each_entry(begin, end, [&](const std::string& key, std::size_t k, std::size_t b, std::size_t e) {
            if (is_dests && dropped_ && dropped_->in_dests.count(key) != 0) {
                replace(k, e, "");
                return;
            }
            if (other_action && (key == "D" || key == "Dest")) return;
            piece(b, e, depth + 1, !is_dests);
        });
    }

    // One item or entry's value: read as a value when it is short enough;
    // `drop`: the names the output drops are looked for in it.
    void piece(std::size_t begin, std::size_t end, int depth, bool drop) {
        const std::string_view text = text_.substr(begin, end - begin);
        if (text.empty() || (text[0] != '[' && text.substr(0, 2) != "<<")) return;
        if (text.size() > bound) {
            container(begin, end, depth, false);
            return;
        }
        drop = drop && dropped_;
        if (!drop && (!mapping_ || plainly_no_destination_text(text))) return;
        pdf_object value = pdf_object::parse(text);
        bool changed = drop && drop_destination_names(value, *dropped_, false, false);
        if (mapping_ && repoint_pages(value, *mapping_, depth)) changed = true;
        if (changed) replace(begin, end, value.write());
    }

    // [begin, end) of the text written as `with`.
    void replace(std::size_t begin, std::size_t end, std::string_view with) {
        out_.append(text_.substr(copied_, begin - copied_));
        out_.append(with);
        copied_ = end;
        changed_ = true;
    }

    std::string_view text_;
    value_reader reader_;
    const page_mapping* mapping_;
    const dropped_destination_names* dropped_;
    std::string out_;
    std::size_t copied_ = 0;
    bool changed_ = false;
};

}  // namespace

std::optional<pdf_object> long_value_carried(std::string_view text, const page_mapping* mapping,
                                             const dropped_destination_names* dropped, bool is_dests,
                                             int depth) {
    if (text.empty() || (mapping && mapping->empty() && !dropped)) return std::nullopt;
    piecewise_repoint walk(text, mapping, dropped);
    walk.container(0, text.size(), depth, is_dests);
    std::optional<std::string> written = walk.result();
    if (!written) return std::nullopt;
    return pdf_object::parse_owned_unread(std::move(*written));
}

bool repoint_long_destinations(carried_object& object, const page_mapping& mapping,
                               const dropped_destination_names* dropped, bool is_dests) {
    const std::string_view text = object.text();
    const auto header = read_object_header(text, 0);
    if (mapping.empty() || !header) return false;
    const std::size_t begin = skip_white_space(text, header->body);
    if (begin >= text.size() || (text[begin] != '[' && text.substr(begin, 2) != "<<")) return false;
    // A stream's dictionary holds no destination; its data stay untouched.
    if (text[begin] != '[' && find_stream_data(text)) return false;
    const std::size_t end = value_end(text, begin);
    if (end <= begin || end > text.size()) return false;
    if (!dropped && plainly_no_destination_text(text.substr(begin, end - begin))) return false;
    piecewise_repoint walk(text, &mapping, dropped);
    walk.container(begin, end, 0, is_dests);
    std::optional<std::string> written = walk.result();
    if (!written) return false;
    object = carried_object::rewritten(std::move(*written));
    return true;
}

std::optional<std::string> repoint_destinations(std::string_view text, const page_mapping& mapping) {
    if (mapping.empty() || !read_object_header(text, 0)) return std::nullopt;
    return repointed(parse_object_text(text), text, mapping);
}

bool repoint_destinations(carried_object& object, const page_mapping& mapping) {
    // Asked of every object a copy carries: one whose text plainly holds
    // no destination is left unread, as the copy would leave it.
    if (mapping.empty() || (!object.edited() && plainly_no_destination_text(object.text()))) return false;
    if (!read_object_header(object.text(), 0) || !object.readable()) return false;
    pdf_object& value = object.value();
    // A stream's dictionary holds no destination; its data stay untouched.
    if (!value.is_array() && find_stream_data(object.text())) return false;
    if (!repoint_pages(value, mapping, 0)) return false;
    object.mark_edited();
    return true;
}

}  // namespace orvane::pdf
