#include "pdf/object.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <new>
#include <type_traits>
#include <unordered_set>

#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "pdf/lexer.h"
#include "pdf/reference_map.h"

namespace orvane::pdf {

struct pdf_object::container {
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

thread_local pdf_object::container::spare_list pdf_object::container::spares{};
thread_local pdf_object::container::spare_closer pdf_object::container::close_spares;

pdf_object::container::spare_closer::~spare_closer() {
    spare_list& s = spares;
    s.closed = true;
    for (std::size_t k = 0; k < 2; ++k) {
        for (std::size_t i = 0; i < s.count[k]; ++i) delete s.kept[k][i];
        s.count[k] = 0;
    }
}

pdf_object::body_ptr pdf_object::container::take(bool dictionary) {
    spare_list& s = spares;
    std::size_t& count = s.count[dictionary];
    if (count > 0) return body_ptr(s.kept[dictionary][--count]);
    return body_ptr(new container());
}

void pdf_object::container::give(body_ptr c, bool dictionary) {
    // More room than a page's dictionaries and boxes take is let go.
    if (c->items.capacity() > 16 || c->entries.capacity() > 8 || c->erased.capacity() > 0 ||
        c->item_at.capacity() > 0)
        return;
    // Dropping what it holds may give back the containers inside it.
    c->items.clear();
    c->entries.clear();
    c->items_placed = false;
    c->blanks = made_blanks::none;
    spare_list& s = spares;
    if (s.closed || s.count[dictionary] == spare_list::most) return;
    if (!s.armed) {
        close_spares.arm();
        s.armed = true;
    }
    s.kept[dictionary][s.count[dictionary]++] = c.release();
}

// The parser's way into the parts of a value it fills, and the writer's
// into a made container's.
struct pdf_object_parts {
    // A dictionary or array a writer made (none of its bytes were parsed):
    // its entries or items in order, with the blanks it was made with. Kept
    // apart from the writer of edited source values, as pages made by the
    // thousand come this way.
    static void write_made(const pdf_object& v, std::string& out, const reference_writer* map);
    static void write_value(const pdf_object& v, std::string& out, const reference_writer* map);
    static pdf_object& take_inside(pdf_object& self, pdf_object& other) noexcept;
    // Whether a value writes what no reader can read as a value, and the
    // value made of what it holds that reads as one (sound_value).
    static bool unsound(const pdf_object& v);
    static pdf_object sound(const pdf_object& v);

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

namespace {

bool is_regular(unsigned char byte) { return is_pdf_regular(byte); }

std::size_t token_end(std::string_view text, std::size_t pos) { return regular_run_end(text, pos); }

bool all_digits(std::string_view token) { return is_digit_run(token); }

// A token as the number grammar reads it: an optional sign, then digits
// with at most one point among them, at least one digit. Read in one pass,
// as the parser meets hundreds of thousands of them in a long form.
struct number_token {
    bool number = false;           // of the grammar at all
    bool unsigned_digits = false;  // digits only, as an object number is written
    bool integer = false;          // no point, and within range
    std::int64_t value = 0;        // the integer's value
    double real = 0;               // any other number's value, as read_number reads it
};

inline bool is_decimal_digit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

number_token read_number_token(std::string_view token) {
    number_token r;
    const char* p = token.data();
    const char* const e = p + token.size();
    bool negative = false;
    if (p < e && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const bool signed_token = p != token.data();
    // The digits as one integer, while they fit, and how many there are, as
    // read_number takes them.
    std::uint64_t mantissa = 0;
    int digits = 0;
    const auto take = [&](char c) {
        if (++digits <= 19) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    };
    const char* const whole_begin = p;
    for (; p < e && is_decimal_digit(*p); ++p) take(*p);
    const char* const whole_end = p;
    const bool point = p < e && *p == '.';
    if (point) {
        for (++p; p < e && is_decimal_digit(*p); ++p) take(*p);
    }
    if (p != e || digits == 0) return r;
    r.number = true;
    r.unsigned_digits = !signed_token && !point;
    if (point) {
        const auto value = geometry::short_decimal(mantissa, digits, static_cast<int>(e - whole_end - 1));
        r.real = value ? (negative ? -*value : *value) : geometry::read_number(token);
        return r;
    }
    if (digits > 18) {
        // Read digit by digit against the limit, leading zeros and all.
        const auto value =
            digit_run_value(std::string_view(whole_begin, static_cast<std::size_t>(whole_end - whole_begin)));
        if (!value) {
            r.real = geometry::read_number(token);
            return r;
        }
        mantissa = static_cast<std::uint64_t>(*value);
    }
    r.integer = true;
    r.value = negative ? -static_cast<std::int64_t>(mantissa) : static_cast<std::int64_t>(mantissa);
    return r;
}

// After an unsigned integer ending at `end` in `text`: the end of "g R"
// and the generation when a reference follows. Inline: the parser asks it
// after every whole number it reads.
[[gnu::always_inline]] inline std::optional<std::pair<std::size_t, std::int64_t>> reference_tail_of(
    std::string_view text, std::size_t end) {
    const std::size_t n = text.size();
    const std::size_t g = skip_white_space(text, end);
    if (g == end || g >= n) return std::nullopt;
    // The generation is a token of digits alone: its digits, and then no
    // more of a token.
    std::size_t g_end = g;
    while (g_end < n && is_decimal_digit(text[g_end])) ++g_end;
    if (g_end == g || (g_end < n && is_regular(static_cast<unsigned char>(text[g_end])))) return std::nullopt;
    // Most numbers are followed by another that closes no reference
    // ("0 0 612 792"): the generation's value is read only once the "R"
    // is there.
    const std::size_t r = skip_white_space(text, g_end);
    if (r == g_end || r >= n || text[r] != 'R') return std::nullopt;
    if (r + 1 < n && is_regular(static_cast<unsigned char>(text[r + 1]))) return std::nullopt;
    return std::make_pair(r + 1, digit_run_value(text.substr(g, g_end - g)).value_or(0));
}

bool at_dictionary_end(std::string_view text, std::size_t j) {
    return j + 1 < text.size() && text[j] == '>' && text[j + 1] == '>';
}

bool at_dictionary_start(std::string_view text, std::size_t j) {
    return j + 1 < text.size() && text[j] == '<' && text[j + 1] == '<';
}

// `piece` after `out`, with a blank between them where two ordinary
// characters would otherwise run together.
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

// The items of the containers being read, gathered in vectors kept from
// value to value, so that each value's own vector is allocated once at its
// final size rather than grown item by item. One vector per level of
// nesting being read; a read on the same thread that starts while another
// is under way takes the levels above it.
template <typename T>
struct scratch_stack {
    std::vector<std::vector<T>> levels;
    std::size_t in_use = 0;
};
thread_local scratch_stack<dictionary_entry> entry_scratch;
thread_local scratch_stack<pdf_object> item_scratch;

template <typename T>
class scratch_slot {
public:
    explicit scratch_slot(scratch_stack<T>* stack) : stack_(stack) {
        if (!stack_) return;
        if (stack_->levels.size() <= stack_->in_use) stack_->levels.emplace_back();
        level_ = stack_->in_use++;
        stack_->levels[level_].clear();
    }
    ~scratch_slot() {
        if (!stack_) return;
        stack_->levels[level_].clear();
        --stack_->in_use;
    }
    scratch_slot(const scratch_slot&) = delete;
    scratch_slot& operator=(const scratch_slot&) = delete;
    // The vector of this level (levels may move as deeper ones are added).
    std::vector<T>* operator->() { return &stack_->levels[level_]; }
    void move_into(pdf_object& v) {
        if (!stack_) return;
        std::vector<T>& gathered = stack_->levels[level_];
        if (gathered.empty()) return;
        std::vector<T>& out = pdf_object_parts::of<T>(v);
        out.reserve(gathered.size());
        for (T& item : gathered) out.push_back(std::move(item));
        gathered.clear();
    }

private:
    scratch_stack<T>* stack_;
    std::size_t level_ = 0;
};

}  // namespace

namespace {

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

}  // namespace

void pdf_object::hold_decoded_name(std::string decoded) {
    auto held = std::make_shared<name_as_read>();
    held->text = std::move(owner_);
    held->name = std::move(decoded);
    owner_ = std::shared_ptr<const std::string>(held, &held->name);
    flag_ = true;
}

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

void pdf_object::container_delete::operator()(container* c) const noexcept { delete c; }

// Only a made container (no source bytes) is kept for the next one: a parsed
// one goes as it came, and the reader drops thousands of them.
void pdf_object::drop_body(container* c) const noexcept {
    if (text_.empty()) {
        container::give(body_ptr(c), kind_ == object_kind::dictionary);
    } else {
        delete c;
    }
}

pdf_object::pdf_object(const pdf_object& other)
    : text_(other.text_), body_(other.body_ ? new container(*other.body_) : nullptr) {
    take_facts(other);
    if (other.text_inside_) {
        hold_inside(other.text_);
    } else {
        new (&owner_) std::shared_ptr<const std::string>(other.owner_);
    }
}

// Made inline where the parser assigns every value it reads, as the
// member-wise move it stands for always was. GCC warns that the calls of
// other files cannot be inlined; they take the function as it is.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#endif
[[gnu::always_inline]] pdf_object& pdf_object::operator=(pdf_object&& other) noexcept {
    // The parser's way, every value it reads: neither keeps its text inside.
    if (!text_inside_ && !other.text_inside_) {
        take_facts(other);
        text_ = other.text_;
        owner_ = std::move(other.owner_);
        body_ = std::move(other.body_);
        return *this;
    }
    return pdf_object_parts::take_inside(*this, other);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// A move where either side keeps its text inside the value.
pdf_object& pdf_object_parts::take_inside(pdf_object& self, pdf_object& other) noexcept {
    if (&self == &other) return self;
    self.take_facts(other);
    // The text before the body: a value handed in from inside this one's
    // body is gone once the body is replaced.
    if (other.text_inside_) {
        if (!self.text_inside_) self.owner_.~shared_ptr();
        self.hold_inside(other.text_);
    } else {
        new (&self.owner_) std::shared_ptr<const std::string>(std::move(other.owner_));
        self.text_inside_ = false;
        self.text_ = other.text_;
    }
    self.body_ = std::move(other.body_);
    return self;
}

pdf_object& pdf_object::operator=(const pdf_object& other) {
    if (this != &other) *this = pdf_object(other);
    return *this;
}

pdf_object::container& pdf_object::own() {
    if (!body_) body_.reset(new container());
    return *body_;
}

const pdf_object::container& pdf_object::held() const {
    static const container none;
    expand();
    return body_ ? *body_ : none;
}

const std::vector<pdf_object>& pdf_object::items() const& { return held().items; }

const std::vector<dictionary_entry>& pdf_object::entries() const& { return held().entries; }

// Reads values the way the lexer's value_end steps over them, so that a
// value's source is exactly what dict_value gives for it: one reader of the
// grammar, whichever form a caller asks for.
class object_parser {
public:
    explicit object_parser(std::string_view text, std::shared_ptr<const std::string> owner,
                           int outer_depth = 0, repeated_keys keys = repeated_keys::looked_for)
        : text_(text),
          strings_(text),
          owner_(std::move(owner)),
          outer_depth_(outer_depth),
          keys_once_(keys == repeated_keys::known_absent) {}

    // The value at or after `pos`; `end` receives the offset just past it.
    pdf_object value(std::size_t pos, std::size_t& end, int depth) {
        pdf_object v;
        read(v, pos, end, depth);
        return v;
    }

    // The same read into `v`, a null value as made: an item or an entry is
    // read where it stays, neither moved nor dropped on the way.
    void read(pdf_object& v, std::size_t pos, std::size_t& end, int depth) {
        const std::size_t n = text_.size();
        const std::size_t i = skip_white_space(text_, pos);
        // A value stepped over is dropped: it needs no hold on the text.
        if (skipping_ == 0) v.owner_ = owner_;
        if (i >= n) {
            end = n;
            return;
        }
        // Deeper nesting than any real file holds is read as running to the end.
        if (depth > base::limits::max_tree_depth) {
            other(v, i, end = n);
            return;
        }
        const char c = text_[i];
        if (c == '<' && i + 1 < n && text_[i + 1] == '<') {
            nested(v, i, end, depth,
                   [this](pdf_object& o, std::size_t at, std::size_t& e, int d) { dictionary(o, at, e, d); });
            return;
        }
        if (c == '<') {
            const std::size_t close = text_.find('>', i + 1);
            end = close == std::string_view::npos ? n : close + 1;
            made(v, object_kind::string, i, end);
            return;
        }
        if (c == '[') {
            nested(v, i, end, depth,
                   [this](pdf_object& o, std::size_t at, std::size_t& e, int d) { array(o, at, e, d); });
            return;
        }
        if (c == '(') {
            const std::size_t close = strings_.end_of(i);
            // A "(" that never closes opens no string: one byte, as the lexer reads it.
            if (close == std::string_view::npos) {
                other(v, i, end = i + 1);
                return;
            }
            made(v, object_kind::string, i, end = close);
            return;
        }
        if (c == '/') {
            made(v, object_kind::name, i, end = token_end(text_, i + 1));
            // Decoded once, here: every reader of the value takes the name
            // as it reads. Most names hold no "#" and cost that one look.
            if (skipping_ == 0 && std::memchr(text_.data() + i + 1, '#', v.text_.size() - 1))
                v.hold_decoded_name(decoded_name(v.text_.substr(1)));
            return;
        }
        if (is_pdf_delimiter(static_cast<unsigned char>(c))) {
            other(v, i, end = i + 1);
            return;
        }
        end = token_end(text_, i);
        const std::string_view token = slice(i, end);
        if (skipping_ > 0) {
            // A value inside a container being stepped over is never kept:
            // only its end is wanted, and only a reference runs past its token.
            if (all_digits(token)) {
                if (const auto tail = reference_tail(end)) end = tail->first;
            }
            other(v, i, end);
            return;
        }
        // Only a digit, a sign or a point opens a number ("null", "true" and
        // the like are looked at no further).
        const bool may_be_number = is_decimal_digit(c) || c == '-' || c == '+' || c == '.';
        const number_token number = may_be_number ? read_number_token(token) : number_token{};
        if (number.unsigned_digits) {
            if (const auto tail = reference_tail(end)) {
                v.kind_ = object_kind::reference;
                v.integer_ = number.value;
                v.generation_ = tail->second;
                v.text_ = slice(i, tail->first);
                end = tail->first;
                return;
            }
        }
        if (number.number) {
            made(v, object_kind::number, i, end);
            v.flag_ = number.integer;
            v.integer_ = number.integer ? number.value : std::bit_cast<std::int64_t>(number.real);
            return;
        }
        if (token == "true" || token == "false") {
            made(v, object_kind::boolean, i, end);
            v.flag_ = token == "true";
            return;
        }
        if (token == "null") {
            made(v, object_kind::null, i, end);
            return;
        }
        {
            other(v, i, end);
            return;
        }
    }

private:
    pdf_object& made(pdf_object& v, object_kind kind, std::size_t begin, std::size_t end) {
        v.kind_ = kind;
        v.text_ = slice(begin, end);
        return v;
    }
    // The bytes from `begin` (within the text) to `end`, cut at the text's
    // end as substr cuts them, without its out-of-range check: every value
    // read takes one.
    std::string_view slice(std::size_t begin, std::size_t end) const {
        return {text_.data() + begin, std::min(end, text_.size()) - begin};
    }
    pdf_object& other(pdf_object& v, std::size_t begin, std::size_t end) {
        return made(v, object_kind::other, begin, end);
    }

    // After an unsigned integer ending at `end`: the end of "g R" and the
    // generation when a reference follows.
    std::optional<std::pair<std::size_t, std::int64_t>> reference_tail(std::size_t end) const {
        return reference_tail_of(text_, end);
    }

    pdf_object& array(pdf_object& v, std::size_t i, std::size_t& end, int depth) {
        const std::size_t n = text_.size();
        v.kind_ = object_kind::array;
        scratch_slot<pdf_object> items(skipping_ > 0 ? nullptr : &item_scratch);
        std::size_t j = i + 1;
        while (true) {
            j = skip_white_space(text_, j);
            if (j >= n) {
                end = n;
                break;
            }
            if (text_[j] == ']') {
                end = j + 1;
                break;
            }
            std::size_t k = j;
            if (skipping_ > 0) {
                value(j, k, depth + 1);
            } else {
                // A deeper read may move the levels, but not the items a level holds.
                read(items->emplace_back(), j, k, depth + 1);
            }
            j = k > j ? k : j + 1;
        }
        items.move_into(v);
        v.text_ = slice(i, end);
        return v;
    }

    // The entries as the lexer's dictionary walk reads them: a name and the
    // value after it (null when the name stands last), and bytes that start
    // no name stepped over.
    pdf_object& dictionary(pdf_object& v, std::size_t i, std::size_t& end, int depth) {
        const std::size_t n = text_.size();
        v.kind_ = object_kind::dictionary;
        scratch_slot<dictionary_entry> entries(skipping_ > 0 ? nullptr : &entry_scratch);
        // Where a value stands that no key names: no reader takes it, and
        // the dictionary is written without it.
        std::vector<pdf_object::erased_span> strays;
        bool closed = false;
        std::size_t j = i + 2;
        while (true) {
            j = skip_white_space(text_, j);
            if (j >= n) {
                end = n;
                break;
            }
            if (at_dictionary_end(text_, j)) {
                end = j + 2;
                closed = true;
                break;
            }
            if (text_[j] != '/') {
                std::size_t k = j;
                value(j, k, depth + 1);
                if (skipping_ == 0) strays.push_back({j - i, skip_white_space(text_, k > j ? k : j + 1) - i});
                j = k > j ? k : j + 1;
                continue;
            }
            const std::size_t name_end = token_end(text_, j + 1);
            if (skipping_ > 0) {
                const std::size_t at = skip_white_space(text_, name_end);
                if (at >= n || at_dictionary_end(text_, at)) {
                    j = at;
                    continue;
                }
                std::size_t k = at;
                value(at, k, depth + 1);
                j = k > j ? k : j + 1;
                continue;
            }
            // Built where it stays until the dictionary is whole: a deeper
            // read takes a level of its own, and a level that moves keeps
            // its elements where they are.
            dictionary_entry& entry = entries->emplace_back();
            const std::string_view written_key(text_.data() + j + 1, name_end - j - 1);
            if (std::memchr(written_key.data(), '#', written_key.size())) {
                entry.key = decoded_name(written_key);
            } else {
                entry.key.append(written_key);
            }
            entry.begin = j - i;
            const std::size_t at = skip_white_space(text_, name_end);
            if (at >= n || at_dictionary_end(text_, at)) {
                entry.value.owner_ = owner_;
                entry.end = name_end - i;
                j = at;
                continue;
            }
            std::size_t k = at;
            read(entry.value, at, k, depth + 1);
            entry.end = k - i;
            j = k > j ? k : j + 1;
        }
        entries.move_into(v);
        v.text_ = slice(i, end);
        // In a dictionary that never closes, what follows it (its "endobj")
        // reads as such bytes, and stays.
        if (!strays.empty() && closed) {
            std::vector<pdf_object::erased_span>& erased = v.own().erased;
            erased.insert(erased.end(), strays.begin(), strays.end());
            v.edited_ = true;
        }
        if (skipping_ == 0 && !keys_once_) pdf_object_parts::keep_last_of_each_key(v);
        return v;
    }

    // A container below the outermost value: its end is found by the same
    // walk, building nothing, and it is read when first asked for.
    template <typename Walk>
    void nested(pdf_object& v, std::size_t i, std::size_t& end, int depth, Walk walk) {
        if (skipping_ > 0 || depth <= outer_depth_) {
            walk(v, i, end, depth);
            return;
        }
        ++skipping_;
        walk(v, i, end, depth);
        --skipping_;
        v.nested_depth_ = depth;
        v.keys_once_ = keys_once_;
    }

    std::string_view text_;
    string_closings strings_;
    std::shared_ptr<const std::string> owner_;
    int outer_depth_ = 0;
    int skipping_ = 0;
    bool keys_once_ = false;
};

// The value's own bytes read again from its depth: its entries stand at the
// same offsets from its start as in the whole text, and a string ends in it
// where it ended there, so the value is the one a full read would have built.
void pdf_object::expand_nested() const {
    const int depth = nested_depth_;
    nested_depth_ = -1;
    std::size_t end = 0;
    pdf_object full = object_parser(text_, text_inside_ ? nullptr : owner_, depth,
                                    keys_once_ ? repeated_keys::known_absent : repeated_keys::looked_for)
                          .value(0, end, depth);
    body_ = std::move(full.body_);
    if (full.edited_) edited_ = true;
}

pdf_object pdf_object::parse(std::string_view text) {
    std::size_t end = 0;
    return object_parser(text, nullptr).value(0, end, 0);
}

pdf_object pdf_object::parse(const char* text) { return parse(std::string_view(text)); }

pdf_object pdf_object::parse_owned(std::string text) {
    auto owner = std::make_shared<const std::string>(std::move(text));
    std::size_t end = 0;
    pdf_object v = object_parser(*owner, owner).value(0, end, 0);
    v.whole_written_ = true;
    return v;
}

pdf_object pdf_object::of(std::string text) { return parse_owned(std::move(text)); }

// A scalar whose text a writer made is what the parser would read from it:
// made here without a parse, as the page writer makes a dozen for each of
// thousands of pages.
pdf_object pdf_object::made_scalar(object_kind kind, std::string_view text, std::int64_t integer,
                                   std::int64_t generation) {
    pdf_object v;
    v.kind_ = kind;
    v.flag_ = kind == object_kind::number;
    v.integer_ = integer;
    v.generation_ = generation;
    if (text.size() <= sizeof(v.inside_)) {
        v.owner_.~shared_ptr();
        v.hold_inside(text);
    } else {
        auto owner = std::make_shared<const std::string>(text);
        v.text_ = *owner;
        v.owner_ = std::move(owner);
    }
    v.whole_written_ = true;
    return v;
}

namespace {

// Room for "N G R" with both numbers at their longest.
constexpr std::size_t number_room = 48;

char* put_integer(char* at, std::int64_t value) { return std::to_chars(at, at + 20, value).ptr; }

}  // namespace

pdf_object pdf_object::integer(std::int64_t value) {
    char text[number_room];
    return made_scalar(object_kind::number, std::string_view(text, put_integer(text, value) - text), value,
                       0);
}

pdf_object pdf_object::real(double value) { return number_text(geometry::short_number(value)); }

pdf_object pdf_object::number_text(std::string text) {
    // A writer's number with a point is no integer: no need to read it as one.
    const std::optional<std::int64_t> whole =
        text.find('.') == std::string::npos ? as_integer(text) : std::nullopt;
    pdf_object v = made_scalar(object_kind::number, text, whole.value_or(0), 0);
    v.flag_ = whole.has_value();
    return v;
}

pdf_object pdf_object::name(std::string_view name_without_slash) {
    if (std::any_of(name_without_slash.begin(), name_without_slash.end(),
                    [](char c) { return escaped_in_names(static_cast<unsigned char>(c)); })) {
        // Written escaped, read as given.
        auto held = std::make_shared<name_as_read>();
        std::string written;
        append_name(written, name_without_slash);
        held->text = std::make_shared<const std::string>(std::move(written));
        held->name.assign(name_without_slash);
        pdf_object v;
        v.kind_ = object_kind::name;
        v.text_ = *held->text;
        v.owner_ = std::shared_ptr<const std::string>(held, &held->name);
        v.flag_ = true;
        v.whole_written_ = true;
        return v;
    }
    char small[sizeof(inside_)];
    if (name_without_slash.size() < sizeof(small)) {
        small[0] = '/';
        std::memcpy(small + 1, name_without_slash.data(), name_without_slash.size());
        return made_scalar(object_kind::name, std::string_view(small, name_without_slash.size() + 1), 0, 0);
    }
    std::string text;
    text.reserve(name_without_slash.size() + 1);
    text += '/';
    text += name_without_slash;
    return made_scalar(object_kind::name, text, 0, 0);
}

pdf_object pdf_object::boolean_of(bool value) {
    pdf_object v = made_scalar(object_kind::boolean, value ? "true" : "false", 0, 0);
    v.flag_ = value;
    return v;
}

pdf_object pdf_object::string_of(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 2);
    out += '(';
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\\' || c == '(' || c == ')') {
            out += '\\';
            out += c;
        } else if (b < 32 || b > 126) {
            out += '\\';
            out += static_cast<char>('0' + ((b >> 6) & 7));
            out += static_cast<char>('0' + ((b >> 3) & 7));
            out += static_cast<char>('0' + (b & 7));
        } else {
            out += c;
        }
    }
    out += ')';
    return string_text(std::move(out));
}

pdf_object pdf_object::string_text(std::string token) {
    return made_scalar(object_kind::string, token, 0, 0);
}

pdf_object pdf_object::reference_to(std::int64_t number, std::int64_t generation) {
    char text[number_room];
    char* end = put_integer(text, number);
    *end++ = ' ';
    end = put_integer(end, generation);
    *end++ = ' ';
    *end++ = 'R';
    const std::string_view written(text, static_cast<std::size_t>(end - text));
    if (number < 0 || generation < 0)  // no reference: read as the parser reads such text
        return of(std::string(written));
    return made_scalar(object_kind::reference, written, number, generation);
}

// Room for the entries of a page or its resources, so that they are not
// moved as the dictionary grows.
pdf_object pdf_object::dictionary(made_blanks blanks) { return dictionary(blanks, 8); }

pdf_object pdf_object::array(made_blanks blanks) { return array(blanks, 4); }

pdf_object pdf_object::dictionary(made_blanks blanks, std::size_t room) {
    pdf_object v;
    v.kind_ = object_kind::dictionary;
    v.edited_ = true;
    v.body_ = container::take(true);
    container& c = *v.body_;
    c.entries.reserve(room);
    c.blanks = blanks;
    return v;
}

pdf_object pdf_object::array(made_blanks blanks, std::size_t room) {
    pdf_object v;
    v.kind_ = object_kind::array;
    v.edited_ = true;
    v.body_ = container::take(false);
    container& c = *v.body_;
    c.items.reserve(room);
    c.blanks = blanks;
    return v;
}

std::string_view pdf_object::name_text() const {
    if (kind_ != object_kind::name || text_.empty()) return {};
    if (flag_) return *owner_;
    return text_.substr(1);
}

bool pdf_object::has_name_in_any_case(std::string_view key, std::string_view name_without_slash) const {
    const pdf_object* value = get(key);
    return value && value->is_name() && base::same_text(value->name_text(), name_without_slash);
}

std::optional<double> pdf_object::number() const {
    if (kind_ != object_kind::number) return std::nullopt;
    if (flag_) return static_cast<double>(integer_);
    // The parser read a real's value as it read the number; a writer's own
    // text is read as any typed number is.
    if (!whole_written_) return std::bit_cast<double>(integer_);
    return geometry::whole_number(text_);
}

std::optional<std::int64_t> pdf_object::as_int() const {
    if (kind_ != object_kind::number || !flag_) return std::nullopt;
    return integer_;
}

void pdf_object::push_back(pdf_object item) {
    if (kind_ != object_kind::array) return;
    expand();
    own().items.push_back(std::move(item));
    if (body_->items_placed) body_->item_at.emplace_back(std::string_view::npos, std::string_view::npos);
    edited_ = true;
}

namespace {

// Where `part` lies inside `whole`; npos when it is a view of other bytes.
std::size_t offset_in(std::string_view whole, std::string_view part) {
    const auto w = reinterpret_cast<std::uintptr_t>(whole.data());
    const auto p = reinterpret_cast<std::uintptr_t>(part.data());
    if (part.empty() || p < w || p + part.size() > w + whole.size()) return std::string_view::npos;
    return p - w;
}

}  // namespace

void pdf_object::container::place_items(std::string_view text) {
    if (items_placed) return;
    items_placed = true;
    item_at.clear();
    item_at.reserve(items.size());
    for (const pdf_object& item : items) {
        const std::size_t at = offset_in(text, item.text_);
        item_at.emplace_back(at, at == std::string_view::npos ? at : at + item.text_.size());
    }
}

void pdf_object::erase_item(std::size_t index) {
    if (kind_ != object_kind::array) return;
    expand();
    if (!body_ || index >= body_->items.size()) return;
    container& c = *body_;
    edited_ = true;
    if (!text_.empty()) {
        c.place_items(text_);
        if (c.item_at[index].first != std::string_view::npos)
            c.erased.push_back({c.item_at[index].first, c.item_at[index].second});
        c.item_at.erase(c.item_at.begin() + static_cast<std::ptrdiff_t>(index));
    }
    c.items.erase(c.items.begin() + static_cast<std::ptrdiff_t>(index));
}

pdf_object* pdf_object::edit_item(std::size_t index) {
    if (kind_ != object_kind::array) return nullptr;
    expand();
    if (!body_ || index >= body_->items.size()) return nullptr;
    edited_ = true;
    if (!text_.empty()) body_->place_items(text_);
    return &body_->items[index];
}

pdf_object* pdf_object::edit(std::string_view key) {
    if (kind_ != object_kind::dictionary) return nullptr;
    expand();
    if (!body_) return nullptr;
    for (std::size_t k = 0; k < body_->entries.size(); ++k)
        if (body_->entries[k].is(key)) return edit_entry(k);
    return nullptr;
}

pdf_object* pdf_object::edit_entry(std::size_t index) {
    if (kind_ != object_kind::dictionary) return nullptr;
    expand();
    if (!body_ || index >= body_->entries.size()) return nullptr;
    dictionary_entry& e = body_->entries[index];
    edited_ = true;
    if (e.end > 0 && !e.changed) {
        const std::size_t at = offset_in(text_, e.value.text_);
        if (at != std::string_view::npos) e.value_at = at;
    }
    e.changed = true;
    return &e.value;
}

const pdf_object* pdf_object::get(std::string_view key) const& {
    expand();
    if (!body_) return nullptr;
    // Keys are short and most differ in length or first byte: those are
    // told apart before the library compares the rest.
    const std::size_t size = key.size();
    for (const dictionary_entry& e : body_->entries) {
        if (e.key.size() == size &&
            (size == 0 || (e.key[0] == key[0] && std::memcmp(e.key.data(), key.data(), size) == 0)))
            return &e.value;
    }
    return nullptr;
}

void pdf_object::add(std::string_view key, pdf_object value) {
    if (kind_ != object_kind::dictionary) return;
    expand();
    edited_ = true;
    dictionary_entry entry;
    entry.key.assign(key);
    entry.value = std::move(value);
    entry.changed = true;
    own().entries.push_back(std::move(entry));
}

void pdf_object::set(std::string_view key, pdf_object value) {
    if (kind_ != object_kind::dictionary) return;
    expand();
    edited_ = true;
    std::vector<dictionary_entry>& entries_ = own().entries;
    std::vector<erased_span>& erased_ = own().erased;
    const auto first =
        std::find_if(entries_.begin(), entries_.end(), [&](const dictionary_entry& e) { return e.is(key); });
    if (first == entries_.end()) {
        dictionary_entry entry;
        entry.key.assign(key);
        entry.value = std::move(value);
        entry.changed = true;
        entries_.push_back(std::move(entry));
        return;
    }
    first->value = std::move(value);
    first->changed = true;
    // A value set in place of the old one follows its key as a set value
    // does, whatever an earlier edit handed out (a copy's references moved
    // to their new numbers is such an edit).
    first->value_at = 0;
    // A later entry of the same name would no longer be the one read.
    const std::size_t keep = static_cast<std::size_t>(first - entries_.begin());
    for (std::size_t k = entries_.size(); k-- > keep + 1;) {
        if (!entries_[k].is(key)) continue;
        if (entries_[k].end > 0) erased_.push_back({entries_[k].begin, entries_[k].end});
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

void pdf_object::erase(std::string_view key) {
    if (kind_ != object_kind::dictionary) return;
    expand();
    if (!body_) return;
    std::vector<dictionary_entry>& entries_ = body_->entries;
    std::vector<erased_span>& erased_ = body_->erased;
    for (std::size_t k = entries_.size(); k-- > 0;) {
        if (!entries_[k].is(key)) continue;
        edited_ = true;
        // The blanks around an erased entry stay where they stood.
        if (entries_[k].end > 0) erased_.push_back({entries_[k].begin, entries_[k].end});
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(k));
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

}  // namespace

void pdf_object::write_to(std::string& out) const { write_mapped(out, nullptr); }

void pdf_object::write_to(std::string& out, const reference_writer& map) const { write_mapped(out, &map); }

void pdf_object::write_mapped(std::string& out, const reference_writer* map) const {
    if (map && kind_ == object_kind::reference) {
        // A reference is written as the map names its object, blanks as the
        // writer keeps values apart.
        if (!out.empty() && is_regular(static_cast<unsigned char>(out.back()))) out += ' ';
        map->reference(out, integer_, generation_);
        return;
    }
    if (!edited_) {
        const std::string* whole = whole_written_ ? owner_text() : nullptr;
        // Only an array, a dictionary or a text a writer made can hold a
        // reference: a name, a number or a string is written as it stands.
        const bool may_refer =
            kind_ == object_kind::array || kind_ == object_kind::dictionary || kind_ == object_kind::other;
        if (whole && !whole->empty()) {
            append_source(out, *whole, may_refer ? map : nullptr);
        } else {
            append_source(out, text_.empty() && kind_ == object_kind::null ? std::string_view("null") : text_,
                          may_refer ? map : nullptr);
        }
        return;
    }
    if (text_.empty() && body_ && (kind_ == object_kind::array || kind_ == object_kind::dictionary)) {
        pdf_object_parts::write_made(*this, out, map);
        return;
    }
    // An edited value was read in full before it changed.
    const container& c = held();
    const std::vector<pdf_object>& items_ = c.items;
    const std::vector<dictionary_entry>& entries_ = c.entries;
    const std::vector<erased_span>& erased_ = c.erased;
    const auto blank_before = [&](std::size_t k) {
        if (c.blanks == made_blanks::between && k > 0) out += ' ';
    };
    const auto blank_after = [&] {
        if (c.blanks == made_blanks::after_each) out += ' ';
    };
    if (kind_ == object_kind::array && !c.items_placed) {
        out += '[';
        for (std::size_t k = 0; k < items_.size(); ++k) {
            blank_before(k);
            items_[k].write_mapped(out, map);
            blank_after();
        }
        out += ']';
        return;
    }
    if (kind_ == object_kind::array) {
        write_placed_items(out, map);
        return;
    }
    if (kind_ != object_kind::dictionary) return;
    if (text_.empty()) {
        out += "<<";
        for (std::size_t k = 0; k < entries_.size(); ++k) {
            blank_before(k);
            write_entry(out, entries_[k], map);
            blank_after();
        }
        out += ">>";
        return;
    }
    // An edited dictionary of the source: its own bytes, with each changed
    // entry written in its place, each erased one left out together with
    // the white space after it, and the new entries first.
    std::string own = "<<";
    // Edits made where values stand put nothing after a comment on its
    // line: a dictionary edited only so keeps its comments, any other edit
    // drops them.
    bool rewritten = false;
    for (std::size_t k = entries_.size(); k-- > 0;) {
        if (entries_[k].end == 0) {
            write_entry(own, entries_[k], map);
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
    for (const erased_span& e : erased_) spans.push_back({e.begin, e.end, nullptr});
    std::sort(spans.begin(), spans.end(), [](const span& a, const span& b) { return a.begin < b.begin; });
    std::size_t pos = 2;
    for (const span& s : spans) {
        append_source(own, text_.substr(pos, s.begin - pos), map);
        // An entry whose value reads as none (a "(" that never closes) goes
        // as an erased one: written where it stood, it would take what an
        // edit put after it into a string.
        if (!s.entry || s.entry->value.kind_ == object_kind::other) {
            keep_apart_after_erased(own, text_, s.end);
            pos = s.end;
            rewritten = true;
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
    if (rewritten && own.find('%') != std::string::npos) own = without_comments(own);
    append_piece(out, own);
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
    if (rewritten && own.find('%') != std::string::npos) own = without_comments(own);
    append_piece(out, own);
}

std::string object_text_parts::write() const {
    std::string out(before);
    value.write_to(out);
    std::string_view rest = after;
    // The writer keeps values apart from what follows them as from what
    // goes before.
    if (!out.empty() && !rest.empty() && is_regular(static_cast<unsigned char>(out.back())) &&
        is_regular(static_cast<unsigned char>(rest.front())))
        out += ' ';
    out.append(rest);
    // An object an edit changed is written without its comments, wherever
    // they stood: a value put back after its key, or a string an edit cut
    // short, can then never run into one. Stream data stay as they are.
    if (value.source().empty() && out.find('%') != std::string::npos) return without_comments(out);
    return out;
}

object_text_parts parse_object_text(std::string_view text, repeated_keys keys) {
    object_text_parts parts;
    const auto header = read_object_header(text, 0);
    const std::size_t start = skip_white_space(text, header ? header->body : 0);
    std::size_t end = start;
    parts.before = text.substr(0, start);
    parts.value = object_parser(text, nullptr, 0, keys).value(start, end, 0);
    parts.after = text.substr(std::min(end, text.size()));
    return parts;
}

object_text_parts parse_object_text(const char* text) { return parse_object_text(std::string_view(text)); }

namespace {

// Whether the text of a dictionary or array holds what no reader can read
// as a value, at any depth: the writer's one reading of a copied object,
// its references left unasked.
bool container_text_unsound(std::string_view text) {
    const std::size_t start = skip_white_space(text, 0);
    if (start >= text.size() || (text[start] != '[' && !at_dictionary_start(text, start))) return false;
    const auto no_reference = [](const reference_at&) {};
    return !reference_scan::read_sound_value(text, start, no_reference);
}

// An entry or item that reads as no value: a stray token, or a key the
// dictionary ends after.
bool reads_as_no_value(const pdf_object& v) {
    if (v.is_string()) {
        // A "<" that never closes reads as a string running to the end.
        const std::string_view token = v.source();
        return token.size() < 2 || (token.front() == '<' && token.back() != '>');
    }
    return v.kind() == object_kind::other || (v.is_null() && v.source().empty());
}

}  // namespace

bool holds_unsound_value(std::string_view text, std::optional<std::size_t> body) {
    if (!body) {
        const auto header = read_object_header(text, 0);
        body = header ? header->body : 0;
    }
    return !scan_copied_bytes(text.substr(std::min(*body, text.size())), [](const reference_at&) {}).sound;
}

bool pdf_object_parts::unsound(const pdf_object& v) {
    if (v.kind_ != object_kind::dictionary && v.kind_ != object_kind::array) return false;
    // A value as the source wrote it is written as those bytes; an edited
    // one writes the bytes of its entries left as they stood.
    if (!v.text_.empty() && container_text_unsound(v.text_)) return true;
    if (!v.edited_) return false;
    const pdf_object::container& c = v.held();
    for (const pdf_object& item : c.items)
        if (reads_as_no_value(item) || unsound(item)) return true;
    // The walk of the source's bytes read the entries an edit left as they
    // stood: only the others are looked into.
    for (const dictionary_entry& e : c.entries)
        if ((v.text_.empty() || e.changed || e.end == 0) && (reads_as_no_value(e.value) || unsound(e.value)))
            return true;
    return false;
}

pdf_object pdf_object_parts::sound(const pdf_object& v) {
    if (!unsound(v)) return v;
    if (v.kind_ == object_kind::array) {
        pdf_object made = pdf_object::array(made_blanks::between, v.items().size());
        for (const pdf_object& item : v.items())
            if (!reads_as_no_value(item)) made.push_back(sound(item));
        return made;
    }
    pdf_object made = pdf_object::dictionary(made_blanks::between, v.entries().size());
    // The parse kept the last of each key: each is added once.
    for (const dictionary_entry& e : v.entries())
        if (!reads_as_no_value(e.value)) made.add(e.key, sound(e.value));
    return made;
}

bool holds_unsound_value(const pdf_object& value) { return pdf_object_parts::unsound(value); }

pdf_object sound_value(const pdf_object& value) { return pdf_object_parts::sound(value); }

std::string_view after_value(std::string_view after) {
    const std::size_t next = skip_white_space(after, 0);
    if (next < after.size() && (keyword_at(after, next, "stream") || keyword_at(after, next, "endobj")))
        return after;
    for (std::size_t at = next; at < after.size(); ++at) {
        const bool token_starts = at == 0 || !is_regular(static_cast<unsigned char>(after[at - 1]));
        if (token_starts && (keyword_at(after, at, "stream") || keyword_at(after, at, "endobj"))) {
            const bool blank_before = at > 0 && is_pdf_white_space(static_cast<unsigned char>(after[at - 1]));
            return after.substr(blank_before ? at - 1 : at);
        }
    }
    return "\rendobj";
}

object_text_parts sound_object_text(std::string_view text) {
    object_text_parts parts = parse_object_text(text);
    parts.value = sound_value(parts.value);
    parts.after = after_value(parts.after);
    return parts;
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
