#include "pdf/reader/field_tree.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "pdf/lexer.h"
#include "pdf/reader/annotation_showing.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/text_string.h"
#include "pdf/reference_map.h"

namespace orvane::pdf {

reference field_root(reader_state& state, reference field) {
    // Each field above is read once here and not kept: a long form's would
    // hold the cache for the rest of the run.
    pdf_object own, above_own;
    const pdf_object& node = object_once(state, field.number, own);
    if (!node.is_dictionary()) return field;
    reference top = field;
    for_each_field_above(
        node, field.number,
        [&](std::int64_t number) {
            pdf_object fresh;
            const pdf_object& value = object_once(state, number, fresh);
            above_own = &value == &fresh ? std::move(fresh) : value;
            return &above_own;
        },
        [&](std::int64_t number, std::int64_t generation, const pdf_object&) {
            top = {number, generation};
        });
    return top;
}

namespace {

// Whether a field's reference names a dictionary the table holds: a null,
// a null object, a number the file lacks (written as null) or a field
// written in the list itself is no field to readers that list a form's
// fields from the list (pypdf then lists none).
bool names_field(reader_state& state, std::int64_t number, std::int64_t generation) {
    // Told by the first bytes of its value: a long form's fields are
    // neither parsed nor measured for it.
    return names_dictionary_object(state, number, generation);
}

// Whether field `number` stands at the top of its tree: nothing above it
// by the walk's rule. Told without a look at its bytes where the reader,
// when it first found the field, met no name "Parent" in it (an escaped
// one read as it reads), as a long form's fields nearly all are; read
// where one may be.
bool is_root(reader_state& state, std::int64_t number) {
    if (!may_name_a_parent(state, number)) return true;
    const reference self{number, 0};
    return field_root(state, self).number == number;
}

// The fields a list names, each a field the file holds, a root and listed
// once: what a form that needs no mending lists.
class sound_list {
public:
    explicit sound_list(reader_state& state) : state_(state) {}
    bool take(std::int64_t number, std::int64_t generation) {
        return names_field(state_, number, generation) && first_time(number) && is_root(state_, number);
    }

private:
    // Whether `number` is taken now for the first time. A form's fields
    // nearly all stand below a few million: those are kept as bits (a long
    // form's list met a rehash of a hash set at every doubling), the rare
    // number beyond in the set.
    bool first_time(std::int64_t number) {
        constexpr std::int64_t bit_numbers = std::int64_t{1} << 24;
        if (number < 0 || number >= bit_numbers) return taken_far_.insert(number).second;
        const auto at = static_cast<std::size_t>(number);
        if (at >= taken_.size()) taken_.resize(std::max(at + 1, taken_.size() * 2), false);
        if (taken_[at]) return false;
        taken_[at] = true;
        return true;
    }

    reader_state& state_;
    std::vector<bool> taken_;
    std::unordered_set<std::int64_t> taken_far_;
};

// The whole number of at most 18 digits that starts at `p`, before `end`,
// as the scan reads one, and where it ends; none (`p` itself) where no
// digit stands there or too many do. A number of fewer than eight digits,
// as an object's number nearly always is, is read from one word at once.
struct whole_at {
    const char* end;
    std::uint64_t value;
};
[[gnu::always_inline]] inline whole_at whole_number_at(const char* p, const char* end) {
    // One digit alone, as a generation nearly always is.
    if (end - p >= 2 && static_cast<unsigned char>(*p - '0') < 10 &&
        static_cast<unsigned char>(p[1] - '0') >= 10)
        return {p + 1, static_cast<unsigned char>(*p - '0')};
    if constexpr (std::endian::native == std::endian::little) {
        if (end - p >= 8) {
            // Each byte less '0', whose top bit is then set where it is no
            // digit (as digits_before reads a word).
            const std::uint64_t less = bytes_word(p) ^ 0x3030303030303030u;
            const std::uint64_t others =
                (((less & 0x7f7f7f7f7f7f7f7fu) + 0x7676767676767676u) | less) & 0x8080808080808080u;
            const auto run = others == 0 ? 8 : static_cast<unsigned>(__builtin_ctzll(others)) / 8;
            if (run == 0) return {p, 0};
            if (run < 8) {
                // The run's digits moved to the word's last bytes, zeros before them.
                const std::uint64_t digits = (less & 0x0f0f0f0f0f0f0f0fu) << (8 * (8 - run));
                return {p + run, eight_digit_value(digits)};
            }
        }
    }
    const char* at = p;
    std::uint64_t value = 0;
    for (; at < end && static_cast<unsigned char>(*at - '0') < 10; ++at)
        value = value * 10 + static_cast<unsigned char>(*at - '0');
    // Unsigned, so that a longer run, refused here, wraps round harmlessly.
    if (at - p > 18) return {p, 0};
    return {at, value};
}

// Whether a list written plainly ("[1 0 R 2 0 R]": each part of each
// reference a whole number or the "R", nothing but blanks between them)
// holds only references to fields, read forwards a reference at a time, as
// a long form's list nearly always is written; nullopt for one written any
// other way (a comment, a number of more digits than the scan reads), which
// the scan of references reads instead. `list` begins with "[" and ends
// with "]".
std::optional<bool> plain_list_of_fields(sound_list& sound, std::string_view list) {
    const char* p = list.data() + 1;
    const char* const end = list.data() + list.size() - 1;
    const auto blank = [&](const char* at) {
        return at < end && is_pdf_white_space(static_cast<unsigned char>(*at));
    };
    while (blank(p)) ++p;
    while (p < end) {
        // Two whole numbers, each with blanks after it, and the "R"
        // standing alone: a blank or the list's "]" after it.
        const whole_at number = whole_number_at(p, end);
        if (number.end == p || !blank(number.end)) return std::nullopt;
        for (p = number.end + 1; blank(p);) ++p;
        const whole_at generation = whole_number_at(p, end);
        if (generation.end == p || !blank(generation.end)) return std::nullopt;
        for (p = generation.end + 1; blank(p);) ++p;
        if (p == end || *p != 'R' || (++p < end && !blank(p))) return std::nullopt;
        if (!sound.take(static_cast<std::int64_t>(number.value), static_cast<std::int64_t>(generation.value)))
            return false;
        while (blank(p)) ++p;
    }
    return true;
}

// A list's text ("[1 0 R 2 0 R]") holds only references to fields: one
// scan of its references, nothing but white space or a comment between
// them, so a long form's list is not parsed item by item for it.
bool only_fields(reader_state& state, std::string_view list) {
    if (list.size() < 2 || list.front() != '[' || list.back() != ']') return false;
    {
        sound_list plain_sound(state);
        if (const auto plain = plain_list_of_fields(plain_sound, list)) return *plain;
    }
    sound_list fields(state);
    std::size_t after = 1;
    bool sound = true;
    scan_reference_bytes(list, [&](const reference_at& at) {
        if (!sound) return;
        sound = skip_white_space(list, after) == at.number_at && fields.take(at.number, at.generation);
        after = at.r + 1;
    });
    return sound && skip_white_space(list, after) == list.size() - 1;
}

// The same of a list's value.
bool only_fields(reader_state& state, const pdf_object& list) {
    if (!list.is_array()) return false;
    if (const std::string_view text = list.source(); !text.empty() && text.front() == '[')
        return only_fields(state, text);
    const auto& items = list.items();
    sound_list fields(state);
    return std::all_of(items.begin(), items.end(), [&](const pdf_object& item) {
        return item.is_reference() && fields.take(item.ref_number(), item.ref_generation());
    });
}

// A form's list of fields as its bytes, read, give it, without its value
// being read: /Fields its first key, a list written in place, that key
// nowhere else in them (a key read twice keeps its last; no "#" spells it
// another way). Nullopt leaves it open: a form whose /Fields lists
// thousands of widgets is then read for it, and most forms are told here.
std::optional<std::string_view> fields_by_bytes(std::string_view text) {
    if (!text.starts_with("<<")) return std::nullopt;
    constexpr std::string_view key = "/Fields";
    const std::size_t at = skip_white_space(text, 2);
    if (text.compare(at, key.size(), key) != 0) return std::nullopt;
    // A longer name ("/FieldsX") is no list either: its next byte is no "[".
    const std::size_t key_end = at + key.size();
    const std::size_t value = skip_white_space(text, key_end);
    if (value >= text.size() || text[value] != '[') return std::nullopt;
    if (text.find(key, key_end) != std::string_view::npos || text.find('#') != std::string_view::npos)
        return std::nullopt;
    const std::size_t end = value_end(text, value);
    if (end <= value || end > text.size()) return std::nullopt;
    return text.substr(value, end - value);
}

}  // namespace

void for_each_top_field(reader_state& state, const pdf_object& acro_form,
                        const std::function<void(const pdf_object&)>& take) {
    if (!acro_form.is_dictionary()) return;
    const pdf_object* given = acro_form.get("Fields");
    const pdf_object* listed = given ? &resolved(state, *given) : nullptr;
    if (!listed || !listed->is_array()) {
        for (const pdf_object& field : fields_of_pages(state)) take(field);
        return;
    }
    // A form that lists its roots once, as nearly every form does, is
    // handed on item by item, each parsed on its own from the list's text:
    // a long form's /Fields, parsed whole, would hold hundreds of
    // thousands of values at once.
    if (lists_fields(state, acro_form)) {
        if (const std::string_view text = listed->source(); !text.empty()) {
            for (const std::string_view item : array_items(text)) take(pdf_object::parse(item));
            return;
        }
        for (const pdf_object& item : listed->items()) take(item);
        return;
    }
    std::unordered_set<std::int64_t> taken;
    for (const pdf_object& field : listed->items()) {
        if (!field.is_reference()) continue;
        if (!names_field(state, field.ref_number(), field.ref_generation())) continue;
        const reference root = field_root(state, {field.ref_number(), field.ref_generation()});
        if (taken.insert(root.number).second) take(pdf_object::reference_to(root.number, root.generation));
    }
}

bool lists_fields(reader_state& state, const pdf_object& acro_form) {
    if (!acro_form.is_dictionary()) return false;
    if (const auto list = fields_by_bytes(acro_form.source())) return only_fields(state, *list);
    const pdf_object* fields = acro_form.get("Fields");
    return fields && only_fields(state, resolved(state, *fields));
}

bool lists_fields_by_bytes(reader_state& state, std::string_view acro_form) {
    const auto list = fields_by_bytes(acro_form);
    return list && only_fields(state, *list);
}

const std::set<std::string, std::less<>>& field_keys() {
    static const std::set<std::string, std::less<>> keys{"FT", "T",  "TU",     "TM",   "Ff", "V",
                                                         "DV", "DA", "Q",      "DS",   "RV", "Opt",
                                                         "TI", "I",  "MaxLen", "Lock", "SV"};
    return keys;
}

pdf_object field_part_of(const pdf_object& widget) {
    pdf_object field = pdf_object::dictionary(made_blanks::between);
    for (const auto& entry : widget.entries())
        if (field_keys().count(entry.key) != 0) field.set(entry.key, entry.value);
    return field;
}

void make_widget_of(pdf_object& widget, const pdf_object& parent) {
    for (const auto& key : field_keys()) widget.erase(key);
    widget.set("Parent", parent);
}

bool is_widget(const pdf_object& annotation) { return annotation.has_name("Subtype", "Widget"); }

bool is_kid_widget(const pdf_object& widget, const pdf_object* parent) {
    return !widget.has("T") && parent && parent->is_dictionary();
}

std::optional<std::string> field_name(const pdf_object& field) {
    const pdf_object* t = field.get("T");
    if (!t || !t->is_string()) return std::nullopt;
    return decode_text_string(t->source().empty() ? t->write() : std::string(t->source()));
}

std::vector<pdf_object> fields_of_pages(reader_state& state) {
    std::vector<pdf_object> fields;
    std::unordered_set<std::int64_t> taken;
    for (const reference& page : state.pages) {
        const auto annots = page_annotation_array(state, cached_object(state, page.number));
        if (!annots) continue;
        for (const pdf_object& item : annots->items()) {
            auto top = reference_of(item);
            if (!top) continue;
            pdf_object own;
            if (!is_widget(object_once(state, top->number, own))) continue;
            top = field_root(state, *top);
            if (taken.insert(top->number).second)
                fields.push_back(pdf_object::reference_to(top->number, top->generation));
        }
    }
    return fields;
}

}  // namespace orvane::pdf
