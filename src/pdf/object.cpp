// A value made, held and edited; object_parse.cpp reads one from bytes,
// object_write.cpp writes one back.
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
#include "pdf/object_body.h"
#include "pdf/reference_map.h"

namespace orvane::pdf {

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

thread_local std::int64_t values_read_held_now = 0;

std::int64_t pdf_object::values_read_held() { return values_read_held_now; }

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
    c->read.set(0);
    spare_list& s = spares;
    if (s.closed || s.count[dictionary] == spare_list::most) return;
    if (!s.armed) {
        close_spares.arm();
        s.armed = true;
    }
    s.kept[dictionary][s.count[dictionary]++] = c.release();
}

void pdf_object::hold_decoded_name(std::string decoded) {
    auto held = std::make_shared<name_as_read>();
    held->text = std::move(owner_);
    held->name = std::move(decoded);
    owner_ = std::shared_ptr<const std::string>(held, &held->name);
    flag_ = true;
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

namespace {

// The places erasures have moved or passed on this thread
// (places_passed_by_erasures).
thread_local std::uint64_t places_passed = 0;

}  // namespace

std::uint64_t pdf_object::places_passed_by_erasures() { return places_passed; }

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
    places_passed += c.items.size() - index;
    c.items.erase(c.items.begin() + static_cast<std::ptrdiff_t>(index));
}

void pdf_object::erase_items(const std::vector<bool>& gone) {
    if (kind_ != object_kind::array) return;
    expand();
    if (!body_ || gone.size() != body_->items.size()) return;
    container& c = *body_;
    const bool placed = !text_.empty();
    if (placed) c.place_items(text_);
    std::size_t kept = 0;
    for (std::size_t k = 0; k < c.items.size(); ++k) {
        ++places_passed;
        if (gone[k]) {
            edited_ = true;
            if (placed && c.item_at[k].first != std::string_view::npos)
                c.erased.push_back({c.item_at[k].first, c.item_at[k].second});
            continue;
        }
        if (kept != k) {
            c.items[kept] = std::move(c.items[k]);
            if (placed) c.item_at[kept] = c.item_at[k];
        }
        ++kept;
    }
    c.items.erase(c.items.begin() + static_cast<std::ptrdiff_t>(kept), c.items.end());
    if (placed) c.item_at.resize(kept);
}

pdf_object* pdf_object::edit_item(std::size_t index) {
    if (kind_ != object_kind::array) return nullptr;
    expand();
    if (!body_ || index >= body_->items.size()) return nullptr;
    edited_ = true;
    if (!text_.empty()) body_->place_items(text_);
    return &body_->items[index];
}

namespace {

// The entries a lookup by key has passed on this thread (keys_passed_by_lookups).
thread_local std::uint64_t keys_passed = 0;

}  // namespace

pdf_object* pdf_object::edit(std::string_view key) {
    if (kind_ != object_kind::dictionary) return nullptr;
    expand();
    if (!body_) return nullptr;
    const std::size_t count = body_->entries.size();
    for (std::size_t k = 0; k < count; ++k)
        if (body_->entries[k].is(key)) {
            keys_passed += k + 1;
            return edit_entry(k);
        }
    keys_passed += count;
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
    std::size_t passed = 0;
    for (const dictionary_entry& e : body_->entries) {
        ++passed;
        if (e.key.size() == size &&
            (size == 0 || (e.key[0] == key[0] && std::memcmp(e.key.data(), key.data(), size) == 0))) {
            keys_passed += passed;
            return &e.value;
        }
    }
    keys_passed += passed;
    return nullptr;
}

std::uint64_t pdf_object::keys_passed_by_lookups() { return keys_passed; }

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
        places_passed += entries_.size() - k;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

void pdf_object::erase_entries(const std::vector<bool>& gone) {
    if (kind_ != object_kind::dictionary) return;
    expand();
    if (!body_ || gone.size() != body_->entries.size()) return;
    std::vector<dictionary_entry>& entries_ = body_->entries;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        ++places_passed;
        if (gone[k]) {
            edited_ = true;
            if (entries_[k].end > 0) body_->erased.push_back({entries_[k].begin, entries_[k].end});
            continue;
        }
        if (kept != k) entries_[kept] = std::move(entries_[k]);
        ++kept;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
}

void pdf_object::erase(std::string_view key) {
    if (kind_ != object_kind::dictionary) return;
    expand();
    if (!body_) return;
    std::vector<dictionary_entry>& entries_ = body_->entries;
    std::vector<erased_span>& erased_ = body_->erased;
    places_passed += entries_.size();
    for (std::size_t k = entries_.size(); k-- > 0;) {
        if (!entries_[k].is(key)) continue;
        edited_ = true;
        // The blanks around an erased entry stay where they stood.
        if (entries_[k].end > 0) erased_.push_back({entries_[k].begin, entries_[k].end});
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

}  // namespace orvane::pdf
