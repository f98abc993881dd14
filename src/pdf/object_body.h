#pragma once
// Inside the object model: the body of a dictionary or array value, and the
// one way the parser, the editors and the writer reach into a value's parts.
// Only object*.cpp include it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "pdf/lexer.h"
#include "pdf/object.h"

namespace orvane::pdf {

// The values parsed into containers still held on this thread
// (pdf_object::values_read_held).
extern thread_local std::int64_t values_read_held_now;

// Where a splice wrote the value of the entry at `entry` of the container:
// from `from` to `to` in the bytes it spliced.
struct pdf_object::written_span {
    std::size_t entry, from, to;
};

struct pdf_object::container {
    // How many values the parser read into this container, counted in
    // values_read_held_now while it (or a copy of it) is held.
    struct read_count {
        std::size_t values = 0;
        read_count() = default;
        read_count(const read_count& other) : values(other.values) {
            values_read_held_now += static_cast<std::int64_t>(values);
        }
        read_count& operator=(const read_count& other) {
            set(other.values);
            return *this;
        }
        ~read_count() { values_read_held_now -= static_cast<std::int64_t>(values); }
        void set(std::size_t count) {
            values_read_held_now += static_cast<std::int64_t>(count) - static_cast<std::int64_t>(values);
            values = count;
        }
    };
    read_count read;
    std::vector<pdf_object> items;
    std::vector<dictionary_entry> entries;
    // Where erased entries of a source dictionary stood, in its text (and
    // erased items of a source array).
    std::vector<erased_span> erased;
    // A source array edited item by item: where each item stands in its
    // text (npos for one added since), so that the bytes between stay.
    bool items_placed = false;
    std::vector<std::pair<std::size_t, std::size_t>> item_at;
    void place_items(std::string_view text);
    made_blanks blanks = made_blanks::none;  // a made container's

    // Containers dropped with little room in them are kept, their room
    // with them, for the next made dictionary or array to take: a page
    // writer makes and drops half a dozen for each of thousands of sheets,
    // and the two allocations of each, made and freed again, were much of
    // what a written page cost. Only made values take them; a parsed value
    // gets room for exactly what it holds, as it may be kept long.
    static body_ptr take(bool dictionary);
    static void give(body_ptr c, bool dictionary);
    struct spare_list {
        static constexpr std::size_t most = 32;
        container* kept[2][most];
        std::size_t count[2];
        bool armed;   // the thread's closer is set to free them
        bool closed;  // the thread is ending: nothing more is kept
    };
    struct spare_closer {
        ~spare_closer();
        void arm() {}
    };
    static thread_local spare_list spares;
    static thread_local spare_closer close_spares;
};

// The parser's way into the parts of a value it fills, and the writer's
// into a made container's.
struct pdf_object_parts {
    // The parser read `count` values into `v`'s container.
    static void count_read(pdf_object& v, std::size_t count) { v.own().read.set(count); }
    // A dictionary or array a writer made (none of its bytes were parsed):
    // its entries or items in order, with the blanks it was made with. Kept
    // apart from the writer of edited source values, as pages made by the
    // thousand come this way.
    static void write_made(const pdf_object& v, std::string& out, const reference_writer* map);
    static void write_value(const pdf_object& v, std::string& out, const reference_writer* map);
    // The steps of the writer of a value (pdf_object::write_mapped): a value
    // as it was read, its references mapped; an edited array's items, and a
    // made dictionary's entries, one after another; an edited dictionary of
    // the source, spliced.
    static void write_unedited(const pdf_object& v, std::string& out, const reference_writer* map);
    static void write_items_anew(const pdf_object& v, std::string& out, const reference_writer* map);
    static void write_entries_anew(const pdf_object& v, std::string& out, const reference_writer* map);
    static void write_spliced_dictionary(const pdf_object& v, std::string& out, const reference_writer* map);
    static pdf_object& take_inside(pdf_object& self, pdf_object& other) noexcept;
    // Whether a value writes what no reader can read as a value, and the
    // value made of what it holds that reads as one (sound_value).
    static bool unsound(const pdf_object& v);
    static pdf_object sound(const pdf_object& v);
    // An entry or item that reads as no value: a stray token, a "<" that
    // never closes, or a key the dictionary ends after.
    static bool reads_as_no_value(const pdf_object& v);
    // Whether `written`, the bytes the writer spliced for the edited source
    // container `v` (its references written as `map` names them), reads
    // back as `v`: every entry or item `v` writes, and nothing else, each
    // writing as it does in `v` (without its comments where the splice
    // dropped them), the text writing as itself.
    // `added`, where given: where in `written` the splice wrote the value of
    // each entry it added (an entry of `v` by its place), the bytes a value
    // meant writes, as it wrote them after its key and a blank.
    static bool reads_back_as(std::string_view written, const pdf_object& v, bool comments_dropped,
                              const reference_writer* map,
                              std::span<const pdf_object::written_span> added = {});
    // `v` written anew from what it holds that reads as a value, for a
    // splice that would read back as another value.
    static void write_from_values(const pdf_object& v, std::string& out, const reference_writer* map);

    // Whether two entries share a key: a dictionary of a few keys is told
    // apart by their lengths and first and last letters, and compared pair by
    // pair only where some agree; a long one (a name tree's flat level, a font's
    // glyph names) by one pass over a table of its own size, so that the test
    // stays linear in the dictionary.
    static bool has_a_key_twice(const std::vector<dictionary_entry>& entries) {
        constexpr std::size_t few = 32;
        if (entries.size() <= few) {
            // Two marks a key, one by its length and last letter, one by its
            // length and first: a clash needs both.
            std::uint64_t seen_last = 0, seen_first = 0;
            bool clash = false;
            for (const dictionary_entry& e : entries) {
                const std::size_t size = e.key.size();
                const unsigned first = size == 0 ? 0 : static_cast<unsigned char>(e.key.front());
                const unsigned last = size == 0 ? 0 : static_cast<unsigned char>(e.key.back());
                const std::uint64_t by_last = std::uint64_t{1} << ((size * 5 + last) & 63);
                const std::uint64_t by_first = std::uint64_t{1} << ((size * 3 + first) & 63);
                clash = clash || ((seen_last & by_last) != 0 && (seen_first & by_first) != 0);
                seen_last |= by_last;
                seen_first |= by_first;
            }
            if (!clash) return false;
            for (std::size_t a = 0; a < entries.size(); ++a)
                for (std::size_t b = a + 1; b < entries.size(); ++b)
                    if (entries[a].key == entries[b].key) return true;
            return false;
        }
        // The table is kept from dictionary to dictionary on the thread; a
        // slot is taken in this round when it holds the round's stamp, so it
        // is never cleared between rounds.
        thread_local std::vector<std::uint64_t> slots;  // round << 32 | entry position
        thread_local std::uint32_t round = 0;
        std::size_t size = 64;
        while (size < 2 * entries.size()) size *= 2;
        if (slots.size() < size || ++round == 0) {
            slots.assign(std::max(size, slots.size()), 0);
            round = 1;
        }
        const std::uint64_t stamp = std::uint64_t{round} << 32;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const std::string_view key = entries[k].key;
            // FNV-1a: keys are short names.
            std::uint64_t h = 14695981039346656037ull;
            for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            for (std::size_t at = h & (size - 1);; at = (at + 1) & (size - 1)) {
                if ((slots[at] & ~std::uint64_t{0xffffffff}) != stamp) {
                    slots[at] = stamp | static_cast<std::uint32_t>(k);
                    break;
                }
                if (entries[slots[at] & 0xffffffff].key == key) return true;
            }
        }
        return false;
    }

    // A dictionary that lists a key twice (once with an escape, or not)
    // reads as its last value, as every reader takes it, and is written
    // with that one: the earlier entries are erased where they stand.
    static void keep_last_of_each_key(pdf_object& v) {
        if (!v.body_ || v.body_->entries.size() < 2) return;
        std::vector<dictionary_entry>& entries = v.body_->entries;
        if (!has_a_key_twice(entries)) return;
        std::unordered_set<std::string_view> later;
        std::vector<bool> earlier(entries.size(), false);
        for (std::size_t k = entries.size(); k-- > 0;)
            if (!later.insert(entries[k].key).second) earlier[k] = true;
        std::vector<dictionary_entry> kept;
        kept.reserve(entries.size());
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (!earlier[k]) {
                kept.push_back(std::move(entries[k]));
                continue;
            }
            if (entries[k].end > 0) v.body_->erased.push_back({entries[k].begin, entries[k].end});
        }
        entries = std::move(kept);
        v.edited_ = true;
    }

    template <typename T>
    static std::vector<T>& of(pdf_object& v) {
        if constexpr (std::is_same_v<T, pdf_object>) {
            return v.own().items;
        } else {
            return v.own().entries;
        }
    }
};

// A name that reads otherwise than its text: the decoded name, beside a
// hold on the text the value views.
struct name_as_read {
    std::shared_ptr<const std::string> text;
    std::string name;
};

// Whether a byte of a name as it reads must be written escaped.
inline bool escaped_in_names(unsigned char byte) {
    return byte < 33 || byte > 126 || byte == '#' || !is_pdf_regular(byte);
}

inline bool is_regular(unsigned char byte) { return is_pdf_regular(byte); }

}  // namespace orvane::pdf
