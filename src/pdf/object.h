#pragma once
// One PDF object as a value: parsed once by the strict lexer, read and
// edited as a value (`set`, `erase` on a dictionary), and turned back into
// bytes by one writer (`write`).
//
// A parsed value keeps a view of the bytes it was read from. While it is
// unchanged it is written as exactly those bytes; a dictionary that was
// edited keeps the bytes between its entries (line ends, the order of
// entries) and writes only what changed, so a copied object changes no more
// than its edit. A value parsed from a text the caller hands over (`parse`
// of a std::string, `of`) owns that text.
//
// The writer's rules, which every edit of object text follows:
// - a blank goes between two values only where their ordinary characters
//   would run together ("/R" and "0" are not "/R0", "0" and "true" not one
//   token): a value set in place of another goes straight after its key
//   ("/S/D", "/D[3 2]"); a new entry is written "/Key value";
// - line ends between entries stay where the source had them;
// - an edited dictionary drops its comments: a comment ends at its line end
//   and must never swallow what an edit put after it.
//   Values edited or items dropped where they stand (`edit`, `edit_item`,
//   `erase_item`) put nothing after a comment, and keep the comments;
// - an object written after an edit (object_text_parts) is written without
//   any of its comments, its stream data as they stand: no edit site
//   chooses whether comments stay.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::pdf {

enum class object_kind { null, boolean, number, name, string, array, dictionary, reference, other };

struct dictionary_entry;

// How a value written into an output names the objects it refers to: each
// reference the value holds, and each reference in the bytes of its source
// that it writes as they stand, is written as the map says (the output
// document maps a copy's references through its graft map). The bytes are
// read by the one reader of references in copied bytes (reference_map.h).
class reference_writer {
public:
    virtual ~reference_writer() = default;
    // Appends the reference to object `number` of `generation`, as the
    // output names it ("12 0 R", or "null").
    virtual void reference(std::string& out, std::int64_t number, std::int64_t generation) const = 0;
    // Appends bytes of a source value, each reference in them written as
    // `reference` writes it.
    virtual void bytes(std::string& out, std::string_view source) const = 0;
};

// Where a dictionary or an array made by `dictionary()` or `array()` puts
// blanks between what it holds: none but where tokens would run together
// ("<</S/D/D[3 2]>>"), one between entries or items ("<</Type /Page /Parent
// 3 0 R>>"), or one after each ("[7 0 R ]", "<</P4 4 0 R >>"), the forms
// the written pages have always had.
enum class made_blanks { none, between, after_each };

class pdf_object {
public:
    // null.
    pdf_object() noexcept : owner_() {}
    ~pdf_object() {
        if (container* c = body_.release()) drop_body(c);
        if (!text_inside_) owner_.~shared_ptr();
    }
    pdf_object(const pdf_object& other);
    // Inline, as the parser and every vector of values move values by the
    // million.
    pdf_object(pdf_object&& other) noexcept : text_(other.text_), body_(std::move(other.body_)) {
        take_facts(other);
        if (other.text_inside_) {
            hold_inside(other.text_);
        } else {
            new (&owner_) std::shared_ptr<const std::string>(std::move(other.owner_));
        }
    }
    pdf_object& operator=(const pdf_object& other);
    pdf_object& operator=(pdf_object&& other) noexcept;

    // The one value that starts at the first byte of `text` that is neither
    // white space nor a comment; null when there is none. The views stay in
    // `text`, which must outlive the value.
    static pdf_object parse(std::string_view text);
    static pdf_object parse(const char* text);
    // A temporary text would be gone before its value is read.
    static pdf_object parse(std::string&& text) = delete;
    // The same for a text handed over: the value owns it.
    static pdf_object parse_owned(std::string text);
    // The same read no further than asked: a long value a carry wrote anew
    // costs its text until its items or entries are first asked for.
    static pdf_object parse_owned_unread(std::string text);
    // A value from text a writer made ("[0 0 612 792]", "/Form", "12 0 R").
    static pdf_object of(std::string text);
    static pdf_object integer(std::int64_t value);
    static pdf_object real(double value);  // written with up to five decimals, as the number writer does
    // A number whose text a writer formatted ("595.275591"), taken as it
    // stands.
    static pdf_object number_text(std::string text);
    // The name `name_without_slash` as it reads (no escapes): written with
    // "#" escapes where a byte could not stand in a name as it is.
    static pdf_object name(std::string_view name_without_slash);
    static pdf_object boolean_of(bool value);
    // A literal string of `bytes`, escaped where a reader needs it: "\\",
    // "(" and ")" by a backslash, a byte outside printable ASCII by its
    // three octal digits.
    static pdf_object string_of(std::string_view bytes);
    // A string token a writer formatted, its delimiters included ("(x)",
    // "<FEFF0041>"), taken as it stands.
    static pdf_object string_text(std::string token);
    static pdf_object reference_to(std::int64_t number, std::int64_t generation = 0);
    static pdf_object dictionary(made_blanks blanks = made_blanks::none);
    static pdf_object array(made_blanks blanks = made_blanks::none);
    // The same with room made for exactly `room` entries or items: a writer
    // that knows how many it adds (a page's boxes, its few resources) asks
    // for no more memory than they take.
    static pdf_object dictionary(made_blanks blanks, std::size_t room);
    static pdf_object array(made_blanks blanks, std::size_t room);

    object_kind kind() const { return kind_; }
    bool is_null() const { return kind_ == object_kind::null; }
    bool is_dictionary() const { return kind_ == object_kind::dictionary; }
    bool is_array() const { return kind_ == object_kind::array; }
    bool is_name() const { return kind_ == object_kind::name; }
    bool is_string() const { return kind_ == object_kind::string; }
    bool is_number() const { return kind_ == object_kind::number; }
    bool is_reference() const { return kind_ == object_kind::reference; }
    // Whether this is the name `name_without_slash` (decoded: "/Li#6ek" is
    // a /Link).
    bool is_name(std::string_view name_without_slash) const {
        return kind_ == object_kind::name && name_text() == name_without_slash;
    }
    // Whether `key`'s value is that name.
    bool has_name(std::string_view key, std::string_view name_without_slash) const {
        const pdf_object* value = get(key);
        return value && value->is_name(name_without_slash);
    }
    // The same with letters of either case alike, as the carry has always
    // read a subtype ("/link" is a /Link).
    bool has_name_in_any_case(std::string_view key, std::string_view name_without_slash) const;

    // The bytes the value was read from (trimmed), as the lexer's
    // dict_value gives them; empty for a value made or changed since.
    std::string_view source() const { return edited_ ? std::string_view{} : text_; }

    // A name without its "/", as every reader takes it: its "#" escapes
    // were decoded when it was parsed ("/Y#65s" reads "Yes", "/A#20B" "A
    // B"). The writer escapes it again where PDF syntax needs it.
    std::string_view name_text() const;
    // A number's value; nullopt for anything else. An integer is exact.
    std::optional<double> number() const;
    std::optional<std::int64_t> as_int() const;
    bool boolean() const { return kind_ == object_kind::boolean && flag_; }
    // A reference's object number and generation (0 for anything else).
    std::int64_t ref_number() const { return kind_ == object_kind::reference ? integer_ : 0; }
    std::int64_t ref_generation() const { return kind_ == object_kind::reference ? generation_ : 0; }

    // Array items.
    // (A temporary's items, entries and values would be gone before the
    // caller reads them: those calls do not compile.)
    const std::vector<pdf_object>& items() const&;
    const std::vector<pdf_object>& items() const&& = delete;
    // Whether the items or entries of a nested container are still unread:
    // a copy then reads them for itself, and the value stays as small as
    // its text.
    bool unread() const { return nested_depth_ >= 0; }
    void push_back(pdf_object item);
    // Drops the item at `index`; hands out the item at `index` to be edited
    // or replaced where it stands (nullptr past the end). An array edited so
    // keeps the bytes between its other items, as a dictionary keeps those
    // between its entries.
    void erase_item(std::size_t index);
    pdf_object* edit_item(std::size_t index);
    // Drops every item that `gone` marks, by its index (`gone` as long as
    // the array), in one pass however many it drops.
    void erase_items(const std::vector<bool>& gone);

    // Dictionary entries, in the order they stand.
    const std::vector<dictionary_entry>& entries() const&;
    const std::vector<dictionary_entry>& entries() const&& = delete;
    // The value of `key` (without "/"), the first of that name; nullptr when
    // absent or when this is no dictionary.
    const pdf_object* get(std::string_view key) const&;
    const pdf_object* get(std::string_view key) const&& = delete;
    bool has(std::string_view key) const { return get(key) != nullptr; }
    // The source bytes of `key`'s value; empty when absent.
    std::string_view text_of(std::string_view key) const {
        const pdf_object* value = get(key);
        return value ? value->source() : std::string_view{};
    }
    // Sets `key` to `value`: in place of its old value, or as a new entry.
    // Nothing happens to a value that is no dictionary.
    // A value made from a caller's text is written as that text, its
    // blanks included ("/P" and " 9 0 R" give "/P 9 0 R").
    void set(std::string_view key, pdf_object value);
    // Adds `key` as a new entry at the end, without looking for it first:
    // for a caller that knows the dictionary lacks it (a resource list of
    // thousands of names would otherwise be searched once per name).
    void add(std::string_view key, pdf_object value);
    // Drops every entry of `key`.
    void erase(std::string_view key);
    // Drops every entry that `gone` marks, by its place in the order they
    // stand (`gone` as long as the entries), in one pass however many it
    // drops.
    void erase_entries(const std::vector<bool>& gone);
    // The value of `key` handed out to be edited or replaced where it
    // stands: the bytes between the key and its value stay. nullptr when
    // absent or when this is no dictionary.
    pdf_object* edit(std::string_view key);
    // The same for the entry at `index` in the order they stand (a key
    // written twice included); nullptr past the end.
    pdf_object* edit_entry(std::size_t index);
    // How many entries the lookups by key (`get`, `edit`) have passed on
    // this thread so far: a reading that looks each key of a dictionary up
    // in it passes a number that grows with the square of its entries.
    static std::uint64_t keys_passed_by_lookups();
    // How many items and entries the erasures (`erase`, `erase_item`,
    // `erase_items`, `erase_entries`) have moved or passed on this thread
    // so far: dropping many items of an array one at a time moves a number
    // that grows with the square of its items.
    static std::uint64_t places_passed_by_erasures();
    // How many values the parser has read into dictionaries and arrays
    // that are still held on this thread (a copy of one counts again): a
    // reading that keeps a value for each of many names holds a number
    // that grows with them.
    static std::int64_t values_read_held();

    // The value as PDF bytes, by the rules above.
    std::string write() const;
    void write_to(std::string& out) const;
    // The same with every reference it holds written as `map` names it.
    void write_to(std::string& out, const reference_writer& map) const;
    // The bytes an unchanged value is written from, references and all (its
    // whole text, where it was made from one); empty for a changed one.
    std::string_view written_source() const;

private:
    friend class object_parser;
    friend struct pdf_object_parts;
    // A dictionary or array nested in a parsed value is read only when its
    // items or entries are first asked for: most of a widget's nested
    // dictionaries (/AP, /MK) are copied as bytes and never looked into, and
    // building them all was most of the cost of a long form. The first read
    // fills the value in place; a file's values are read on one thread.
    void expand() const {
        if (nested_depth_ >= 0) expand_nested();
    }
    void expand_nested() const;
    void write_mapped(std::string& out, const reference_writer* map) const;
    void write_placed_items(std::string& out, const reference_writer* map) const;
    struct written_span;
    void written_as_it_reads(std::string& own, bool left_out, bool comments_dropped,
                             const reference_writer* map, std::span<const written_span> added = {}) const;
    static pdf_object made_scalar(object_kind kind, std::string_view text, std::int64_t integer,
                                  std::int64_t generation);
    // What a value is, apart from its text and what it holds.
    void take_facts(const pdf_object& other) {
        kind_ = other.kind_;
        flag_ = other.flag_;
        edited_ = other.edited_;
        whole_written_ = other.whole_written_;
        keys_once_ = other.keys_once_;
        nested_depth_ = other.nested_depth_;
        integer_ = other.integer_;
        generation_ = other.generation_;
    }
    // Takes `text` (at most the size of `inside_`) into the value; the shared
    // text, when one was held, must be gone already.
    void hold_inside(std::string_view text) {
        std::memcpy(inside_, text.data(), text.size());
        text_ = std::string_view(inside_, text.size());
        text_inside_ = true;
    }
    // The text a value was parsed from, when it holds one (a name whose
    // decoded form `owner_` holds has none: its `text_` is what it writes).
    const std::string* owner_text() const {
        return text_inside_ || (kind_ == object_kind::name && flag_) ? nullptr : owner_.get();
    }
    // Makes this name read as `decoded`, its text staying what it writes.
    void hold_decoded_name(std::string decoded);

    // What a dictionary or an array holds, kept apart: a scalar, by far the
    // most common value of a long form, is a few words and needs no heap.
    struct erased_span {
        std::size_t begin, end;
    };
    struct container;
    // Deletes a container; a value's own destructor first offers a made one
    // back for reuse (`drop_body`).
    struct container_delete {
        void operator()(container* c) const noexcept;
    };
    using body_ptr = std::unique_ptr<container, container_delete>;
    void drop_body(container* c) const noexcept;
    container& own();
    const container& held() const;

    object_kind kind_ = object_kind::null;
    // A boolean's value; a number that is an integer; a name that reads
    // otherwise than its text (it held "#" escapes, or is written with
    // them): `owner_` then points at the name as it reads.
    bool flag_ = false;
    // Changed since it was parsed (or made); a nested value read late that
    // listed a key twice is edited when it is read.
    mutable bool edited_ = false;
    bool whole_written_ = false;  // made from a caller's text: written as that whole text, blanks included
    // A made scalar's text ("/Page", "12 0 R", "595.275591") kept in the
    // value itself: a page writer makes a dozen of them for each of thousands
    // of pages, and a text of its own on the heap for each was most of the
    // cost. `text_` then views `inside_`, and a copy or a move views its own.
    bool text_inside_ = false;
    // Read from a text known to list each key of each dictionary once: a
    // nested value read late is not checked for a key listed twice.
    bool keys_once_ = false;
    mutable int nested_depth_ = -1;  // not yet read: the depth it stands at
    std::int64_t integer_ = 0;       // an integer, a reference's number, or a parsed real's bits
    std::int64_t generation_ = 0;    // a reference's generation
    std::string_view text_;          // the source bytes (made values: their own text)
    mutable body_ptr body_;
    union {
        std::shared_ptr<const std::string> owner_;  // the text a made value was parsed from (!text_inside_)
        char inside_[16];                           // (text_inside_)
    };
};

struct dictionary_entry {
    // Made member by member: the parser makes one for every entry it reads,
    // and a value-initialised aggregate would first be zero-filled whole.
    dictionary_entry() noexcept {}
    // Without "/", as every reader takes it: "#" escapes were decoded when
    // the dictionary was parsed ("/#52otate" is "Rotate"), and the writer
    // escapes it again where PDF syntax needs it.
    std::string key;
    pdf_object value;
    // Where the entry stands in its dictionary's source text: the "/" of the
    // key and the end of the value; both 0 for an entry made by `set`.
    std::size_t begin = 0, end = 0;
    bool changed = false;
    // Handed out by `edit`: where its value started in the source text.
    std::size_t value_at = 0;
    // Whether the key is `name` (without "/").
    bool is(std::string_view name) const { return key == name; }
};

// `name` (as it reads, without "/") appended to `out` as PDF writes it: a
// "/" and its bytes, each that could not stand in a name as it is (white
// space, a delimiter, "#", a byte outside 33 to 126) as "#" and two
// hexadecimal digits.
void append_name(std::string& out, std::string_view name);

// An object text ("N G obj" ... "endobj", a stream's data included) or a
// bare value, split around its value so that the value can be edited and
// the rest written back unchanged.
struct object_text_parts {
    std::string_view before;  // the header and the white space after it
    pdf_object value;
    std::string_view after;  // the "stream" keyword and data, "endobj" ...
    std::string write() const;
};
// What a parse knows of its text's keys: a dictionary that lists a key
// twice reads as its last value, which is looked for in every dictionary
// parsed, unless the text is known to list each key once (every object text
// the reader hands out does).
enum class repeated_keys { looked_for, known_absent };

// The value after the header of an object text, or the first value of a
// text without one. Containers nested deeper than `read_depth` (0: every
// value inside the outermost) are read when first asked for; a caller that
// asks for the values one level down (a widget's /Rect) reads them with it.
object_text_parts parse_object_text(std::string_view text, repeated_keys keys = repeated_keys::looked_for,
                                    int read_depth = 0);
object_text_parts parse_object_text(const char* text);
object_text_parts parse_object_text(std::string&& text) = delete;

// Whether the value of `text` (after its header, at `body` where given), a
// dictionary or an array, holds what no reader can read as a value, at any
// depth: a value where a key belongs, a key without a value, a "(" that
// never closes, a stray delimiter or keyword, a dictionary or array that
// never closes; or is followed by bytes that are neither its "stream" nor
// its "endobj". Found by the writer's one reading of a copied object
// (scan_copied_bytes, reference_map.h), which builds nothing.
bool holds_unsound_value(std::string_view text, std::optional<std::size_t> body = std::nullopt);
// The same for a value: the bytes of its source that it writes, and what an
// edit put in it.
bool holds_unsound_value(const pdf_object& value);
// Whether `value`, read as the whole value of an object, is no value at
// all: a token no value begins with (a byte a damaged "<<" became), or a
// "<" that opens no string. An empty object (null) is a value.
bool reads_as_no_value(const pdf_object& value);
// `value` as every reader can take it: each dictionary or array that holds
// such damage made anew of what it holds that reads as a value (a key once,
// its last value), every other value as it stands.
pdf_object sound_value(const pdf_object& value);
// What follows an object's value in its text (`after`), from its "stream"
// or "endobj" keyword on: bytes before the keyword are no value, and an
// "endobj" of its own (after the writer's CR) stands where none follows
// (the value ran over it).
std::string_view after_value(std::string_view after);
// An object text's parts with its value sound, and after_value after it.
object_text_parts sound_object_text(std::string_view text);

// `text` (an object text or a bare dictionary) with `key` set to `value`.
std::string with_entry(std::string_view text, std::string_view key, pdf_object value);
// `text` without `key`.
std::string without_key(std::string_view text, std::string_view key);

}  // namespace orvane::pdf
