#include "pdf/fields/field_view.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "base/limits.h"
#include "pdf/lexer.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reference_map.h"

namespace orvane::pdf {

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
std::optional<bool> plain_list_of_fields(reader_state& state, std::string_view list) {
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
        if (!names_field(state, static_cast<std::int64_t>(number.value),
                         static_cast<std::int64_t>(generation.value)))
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
    if (const auto plain = plain_list_of_fields(state, list)) return *plain;
    std::size_t after = 1;
    bool sound = true;
    scan_reference_bytes(list, [&](const reference_at& at) {
        if (!sound) return;
        sound = skip_white_space(list, after) == at.number_at && names_field(state, at.number, at.generation);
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
    return std::all_of(items.begin(), items.end(), [&](const pdf_object& item) {
        return item.is_reference() && names_field(state, item.ref_number(), item.ref_generation());
    });
}

// A form's list of fields as its bytes, read, give it, without its value
// being read: /Fields its first key, a list written in place, that key
// nowhere else in them (a key read twice keeps its last; no "#" spells it
// another way). Nullopt leaves it open: a form whose /Fields lists
// thousands of widgets is then read for it, and most forms are told here.
std::optional<std::string_view> fields_by_bytes(const pdf_object& acro_form) {
    const std::string_view text = acro_form.source();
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

bool lists_fields(reader_state& state, const pdf_object& acro_form) {
    if (!acro_form.is_dictionary()) return false;
    if (const auto list = fields_by_bytes(acro_form)) return only_fields(state, *list);
    const pdf_object* fields = acro_form.get("Fields");
    return fields && only_fields(state, resolved(state, *fields));
}

bool mend_form_fields(reader_state& state, pdf_object& acro_form) {
    if (!acro_form.is_dictionary() || lists_fields(state, acro_form)) return false;
    const pdf_object* given = acro_form.get("Fields");
    const pdf_object* listed = given ? &resolved(state, *given) : nullptr;
    if (listed && listed->is_array()) {
        // The fields it lists: references to field dictionaries the file
        // holds, each once.
        pdf_object list = pdf_object::array(made_blanks::between, listed->items().size());
        std::unordered_set<std::int64_t> taken;
        for (const pdf_object& field : listed->items()) {
            if (!field.is_reference()) continue;
            if (!names_field(state, field.ref_number(), field.ref_generation())) continue;
            if (taken.insert(field.ref_number()).second) list.push_back(field);
        }
        acro_form.set("Fields", std::move(list));
        return true;
    }
    const std::vector<pdf_object> fields = fields_of_pages(state);
    pdf_object list = pdf_object::array(made_blanks::between, fields.size());
    for (const pdf_object& field : fields) list.push_back(field);
    acro_form.set("Fields", std::move(list));
    return true;
}

std::int64_t mend_catalog_form(reader_state& state, pdf_object& catalog, bool& changed) {
    const pdf_object* form = catalog.is_dictionary() ? catalog.get("AcroForm") : nullptr;
    if (!form) return 0;
    if (const auto ref = reference_of(*form)) return ref->number;
    if (!form->is_dictionary() || lists_fields(state, *form)) return 0;
    changed = mend_form_fields(state, *catalog.edit("AcroForm")) || changed;
    return 0;
}

std::vector<pdf_object> fields_of_pages(reader_state& state) {
    std::vector<pdf_object> fields;
    std::unordered_set<std::int64_t> taken;
    for (const reference& page : state.pages) {
        const pdf_object* annots = resolved_entry(state, cached_object(state, page.number), "Annots");
        if (!annots || !annots->is_array()) continue;
        for (const pdf_object& item : annots->items()) {
            auto top = reference_of(item);
            if (!top) continue;
            pdf_object own;
            const pdf_object* node = &object_once(state, top->number, own);
            if (!node->has_name("Subtype", "Widget")) continue;
            // Up the /Parent chain while it leads to a field.
            pdf_object parent_own;
            for (int depth = 0; depth < base::limits::max_tree_depth; ++depth) {
                const auto parent = reference_of(node->get("Parent"));
                if (!parent || parent->number == top->number) break;
                const pdf_object& above = object_once(state, parent->number, parent_own);
                if (!above.is_dictionary()) break;
                top = parent;
                own = above;
                node = &own;
            }
            if (taken.insert(top->number).second)
                fields.push_back(pdf_object::reference_to(top->number, top->generation));
        }
    }
    return fields;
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

field_view::field_view(reader_state& state, const pdf_object& widget) : state_(&state) {
    const pdf_object* node = &widget;
    // A damaged file's /Parent chain may run in a circle. The numbers met
    // are compared one by one while the chain is as short as real forms'
    // (every widget of a form is viewed so), and kept in a set past that.
    std::array<std::int64_t, 8> near{};
    std::size_t near_count = 0;
    std::unordered_set<std::int64_t> far;
    const auto first_meeting = [&](std::int64_t number) {
        if (std::find(near.begin(), near.begin() + near_count, number) != near.begin() + near_count)
            return false;
        if (near_count < near.size()) {
            near[near_count++] = number;
            return true;
        }
        return far.insert(number).second;
    };
    for (int depth = 0; depth < base::limits::max_tree_depth; ++depth) {
        nodes_.push_back(node);
        const pdf_object* parent = node->get("Parent");
        if (!parent || !parent->is_reference() || !first_meeting(parent->ref_number())) break;
        node = &field_node(parent->ref_number());
    }
}

const pdf_object& field_view::field_node(std::int64_t number) {
    const auto cached = state_->parsed_objects.find(number);
    if (cached != state_->parsed_objects.end()) return cached->second;
    // A field of one widget is met once, through that widget: it is read
    // for this view alone, as a long form has as many as it has widgets.
    // One that more widgets share is kept for the next of them.
    pdf_object& own = owned_.emplace_back();
    const pdf_object& node = object_once(*state_, number, own);
    const pdf_object* kids = node.get("Kids");
    if (kids && (!kids->is_array() || kids->items().size() > 1)) {
        pdf_object& kept = state_->parsed_objects[number];
        kept = std::move(own);
        owned_.pop_back();
        return kept;
    }
    return node;
}

const pdf_object* field_view::own(std::string_view key) const {
    return resolved_entry(*state_, *nodes_.front(), key);
}

const pdf_object* field_view::inherited(std::string_view key) const {
    for (const pdf_object* node : nodes_) {
        if (const pdf_object* value = node->get(key)) return &resolved(*state_, *value);
    }
    return nullptr;
}

std::int64_t field_view::integer(std::string_view key, std::int64_t otherwise) const {
    const pdf_object* value = inherited(key);
    if (!value) return otherwise;
    return value->as_int().value_or(0);
}

std::optional<std::string_view> field_view::appearance_string() const {
    const pdf_object* da = inherited("DA");
    if (!da) return std::nullopt;
    return da->source();
}

const pdf_object* field_view::characteristics() const {
    const pdf_object* mk = own("MK");
    return mk && mk->is_dictionary() ? mk : nullptr;
}

}  // namespace orvane::pdf
