// A value read from bytes (the one parser of the object model), and
// whether bytes read as one sound value.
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
#include "pdf/object.h"
#include "pdf/object_body.h"
#include "pdf/reference_map.h"

namespace orvane::pdf {

namespace {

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
        pdf_object_parts::count_read(v, gathered.size());
        gathered.clear();
    }

private:
    scratch_stack<T>* stack_;
    std::size_t level_ = 0;
};

}  // namespace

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

pdf_object pdf_object::parse_owned_unread(std::string text) {
    auto owner = std::make_shared<const std::string>(std::move(text));
    std::size_t end = 0;
    pdf_object v = object_parser(*owner, owner, -1).value(0, end, 0);
    v.whole_written_ = true;
    return v;
}

pdf_object pdf_object::of(std::string text) { return parse_owned(std::move(text)); }

object_text_parts parse_object_text(std::string_view text, repeated_keys keys, int read_depth) {
    object_text_parts parts;
    const auto header = read_object_header(text, 0);
    const std::size_t start = skip_white_space(text, header ? header->body : 0);
    std::size_t end = start;
    parts.before = text.substr(0, start);
    parts.value = object_parser(text, nullptr, read_depth, keys).value(start, end, 0);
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

}  // namespace

bool pdf_object_parts::reads_as_no_value(const pdf_object& v) {
    if (v.is_string()) {
        // A "<" that never closes reads as a string running to the end.
        const std::string_view token = v.source();
        return token.size() < 2 ||
               (token.front() == '<' &&
                (token.back() != '>' || !holds_hex_digits_only(token.substr(1, token.size() - 2))));
    }
    return v.kind() == object_kind::other || (v.is_null() && v.source().empty());
}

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

namespace {

// A value kept as the source wrote it, without the comments its text holds:
// a value made anew of such values is written on the line it joins, where
// a comment has no place (each ends its line as in the source, so no token
// runs into the next, but the line holds it yet).
pdf_object without_its_comments(pdf_object v) {
    const std::string_view text = v.source();
    if (text.empty() || !may_hold_comment(text)) return v;
    std::string cleaned = without_comments(text, unclosed_string::drop);
    if (cleaned == text) return v;
    return pdf_object::parse_owned(std::move(cleaned));
}

}  // namespace

pdf_object pdf_object_parts::sound(const pdf_object& v) {
    if (!unsound(v)) return v;
    if (v.kind_ == object_kind::array) {
        pdf_object made = pdf_object::array(made_blanks::between, v.items().size());
        for (const pdf_object& item : v.items())
            if (!reads_as_no_value(item)) made.push_back(without_its_comments(sound(item)));
        return made;
    }
    pdf_object made = pdf_object::dictionary(made_blanks::between, v.entries().size());
    // The parse kept the last of each key: each is added once.
    for (const dictionary_entry& e : v.entries())
        if (!reads_as_no_value(e.value)) made.add(e.key, without_its_comments(sound(e.value)));
    return made;
}

bool holds_unsound_value(const pdf_object& value) { return pdf_object_parts::unsound(value); }

pdf_object sound_value(const pdf_object& value) { return pdf_object_parts::sound(value); }

bool reads_as_no_value(const pdf_object& value) {
    return !value.is_null() && pdf_object_parts::reads_as_no_value(value);
}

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

}  // namespace orvane::pdf
