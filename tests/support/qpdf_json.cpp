/*
 * Parses the JSON qpdf prints for a PDF into a tree of json_value and answers the tests' questions
 * about the file from that tree. A document comes from qpdf_json or qpdf_json_pages and is then
 * passed to the query functions, which look objects up by reference text and walk their values.
 * Lookups return references into the document, or to one shared null value when something is
 * missing, so chains of them need no checks but the document must stay alive. The queries keep no
 * state between calls.
 */
#include "support/qpdf_json.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "support/pdf_tools.h"

namespace orvane::test {

namespace {

// qpdf writes a PDF string with a "u:" or "b:" in front: a bare string of
// digits, a space, digits and " R" is a reference.
bool is_reference_text(const std::string& t) {
    // k moves through the text as the parts match: for 12 0 R it stands at 2 after the first
    // number and at 4 after the second, and what is left must be exactly a space and R.
    std::size_t k = 0;
    const auto digits = [&] {
        const std::size_t from = k;
        while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k;
        return k > from;
    };
    if (!digits() || k >= t.size() || t[k++] != ' ' || !digits()) return false;
    return t.compare(k, std::string::npos, " R") == 0;
}

const json_value& null_value() {
    // One static value serves every failed lookup, so a reference or pointer to it stays valid and
    // a further lookup on it gives null again.
    static const json_value none;
    return none;
}

// A recursive descent parser over a view of the text: at_ is the next unread character, and each
// method moves it past what it accepts. A false result ends the whole parse, so a failing method
// need not put at_ back. The text must outlive the parser, but the values it makes hold their own
// strings.
class json_parser {
public:
    explicit json_parser(std::string_view text) : s_(text) {}

    std::optional<json_value> whole() {
        json_value v;
        if (!value(v, 0)) return std::nullopt;
        skip_space();
        // Anything but white space after the value fails the parse, so output with a second value
        // behind the first is refused.
        if (at_ != s_.size()) return std::nullopt;
        return v;
    }

private:
    // qpdf nests no deeper than the PDF does; the cap keeps a damaged text
    // from exhausting the stack.
    static constexpr int max_depth = 200;

    void skip_space() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t'))
            ++at_;
    }
    // Skips white space first, so it suits punctuation between tokens but not the inside of a
    // string.
    bool take(char c) {
        skip_space();
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Skips no white space, which the string reader relies on when it looks for a second escape
    // directly after the first.
    bool word(std::string_view w) {
        if (s_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }

    // Writes a code point in one to four bytes: U+00E9 takes the two-byte branch and becomes C3
    // A9.
    static void append_utf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Takes exactly four hex digits, first digit highest, so 00e9 gives 0xE9. The length is
    // checked up front, so the loop reads without further checks.
    bool hex4(unsigned& cp) {
        if (at_ + 4 > s_.size()) return false;
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[at_++];
            cp <<= 4;
            if (c >= '0' && c <= '9')
                cp |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                cp |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                cp |= static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // Appends to out, which callers pass in empty. Bytes other than a backslash or the closing
    // quote are copied as they are, so UTF-8 in the text passes through unchanged.
    bool string(std::string& out) {
        if (!take('"')) return false;
        while (at_ < s_.size()) {
            const char c = s_[at_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= s_.size()) return false;
            const char e = s_[at_++];
            switch (e) {
                case '"':
                case '\\':
                case '/': out += e; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned cp = 0;
                    if (!hex4(cp)) return false;
                    // Characters above U+FFFF come as two escapes, each half carrying ten bits:
                    // D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                    if (cp >= 0xD800 && cp < 0xDC00 && word("\\u")) {
                        unsigned low = 0;
                        if (!hex4(low)) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    append_utf8(out, cp);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }

    // Fills v, which must be freshly made: null sets nothing and relies on the default. The first
    // character picks the branch, and depth grows by one with each object or array entered.
    bool value(json_value& v, int depth) {
        if (depth > max_depth) return false;
        skip_space();
        if (at_ >= s_.size()) return false;
        const char c = s_[at_];
        if (c == '{') {
            ++at_;
            v.type = json_value::kind::object;
            // The empty object is settled here because the loop below demands a member first. That
            // is also why a comma before the closing brace fails.
            if (take('}')) return true;
            do {
                std::string key;
                json_value item;
                if (!string(key) || !take(':') || !value(item, depth + 1)) return false;
                // Keys and items grow together, so keys[i] always names items[i]. An array fills
                // items alone.
                v.keys.push_back(std::move(key));
                v.items.push_back(std::move(item));
            } while (take(','));
            return take('}');
        }
        if (c == '[') {
            ++at_;
            v.type = json_value::kind::array;
            if (take(']')) return true;
            do {
                json_value item;
                if (!value(item, depth + 1)) return false;
                v.items.push_back(std::move(item));
            } while (take(','));
            return take(']');
        }
        if (c == '"') {
            v.type = json_value::kind::string;
            return string(v.text);
        }
        if (word("true") || word("false")) {
            v.type = json_value::kind::boolean;
            v.flag = c == 't';
            return true;
        }
        if (word("null")) return true;
        // If the number ends the text, the search finds nothing and substr cuts the oversized
        // length down to what is left. The copy is needed because strtod wants a terminated
        // string.
        const std::string number(s_.substr(at_, s_.find_first_not_of("+-0123456789.eE", at_) - at_));
        if (number.empty()) return false;
        char* end = nullptr;
        v.number = std::strtod(number.c_str(), &end);
        // The character set above also lets through runs like 1-2; strtod stops early on them, and
        // the comparison refuses them.
        if (end != number.c_str() + number.size()) return false;
        v.type = json_value::kind::number;
        at_ += number.size();
        return true;
    }

    std::string_view s_;
    std::size_t at_ = 0;
};

}  // namespace

// A linear search in which the first of two equal keys wins. A value that is not an object gives
// the shared null instead of failing.
const json_value& json_value::operator[](std::string_view key) const {
    if (type != kind::object) return null_value();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return items[i];
    return null_value();
}

// Tells a key that is present with a null value from one that is absent, which the lookup above
// cannot.
bool json_value::has(std::string_view key) const {
    if (type != kind::object) return false;
    for (const auto& k : keys)
        if (k == key) return true;
    return false;
}

std::optional<json_value> parse_json(std::string_view text) { return json_parser(text).whole(); }

std::optional<json_value> qpdf_json(const std::filesystem::path& file) {
    const run_result r = run_program({"qpdf", "--json", file.string()});
    // qpdf ends with 3 when it has only warnings, so a file it had to repair counts as unread here
    // too.
    if (r.exit_code != 0) return std::nullopt;
    return parse_json(r.output);
}

// Asks qpdf for just two sections, which are enough for the queries below that read pages and
// objects, and keeps the text to parse smaller.
std::optional<json_value> qpdf_json_pages(const std::filesystem::path& file) {
    const run_result r =
        run_program({"qpdf", "--json", "--json-key=pages", "--json-key=qpdf", file.string()});
    if (r.exit_code != 0) return std::nullopt;
    return parse_json(r.output);
}

const json_value& qpdf_object(const json_value& doc, std::string_view ref) {
    const json_value& sections = doc["qpdf"];
    // The qpdf section is an array whose second entry holds the objects.
    if (sections.type != json_value::kind::array || sections.items.size() < 2) return null_value();
    const std::string key = ref == "trailer" ? std::string(ref) : "obj:" + std::string(ref);
    // The trailer has a key of its own; 12 0 R is found under obj:12 0 R. A stream has no value
    // member, so it comes out as null here.
    return sections.items[1][key]["value"];
}

// Follows one reference only. A value that is no reference comes back as the argument itself, so
// it must not be a temporary.
const json_value& qpdf_resolved(const json_value& doc, const json_value& v) {
    if (v.type == json_value::kind::string && v.text.size() > 2 &&
        v.text.compare(v.text.size() - 2, 2, " R") == 0)
        return qpdf_object(doc, v.text);
    return v;
}

std::vector<std::string> unresolved_references(const json_value& doc) {
    std::vector<std::string> out;
    const json_value& sections = doc["qpdf"];
    if (sections.type != json_value::kind::array || sections.items.size() < 2) return {"no objects"};
    const json_value& objects = sections.items[1];
    // A lambda cannot name itself, so it is passed along as self to recurse. A missing object is
    // listed once for each reference to it.
    const auto walk = [&](const json_value& v, const auto& self) -> void {
        if (v.type == json_value::kind::string) {
            if (is_reference_text(v.text) && !objects.has("obj:" + v.text)) out.push_back(v.text);
            return;
        }
        for (const json_value& item : v.items) self(item, self);
    };
    walk(objects, walk);
    return out;
}

std::vector<std::string> unreached_objects(const json_value& doc, const std::filesystem::path& file) {
    const json_value& sections = doc["qpdf"];
    if (sections.type != json_value::kind::array || sections.items.size() < 2) return {"no objects"};
    const json_value& objects = sections.items[1];
    // Starts with the objects that hold the file's own structure, which the trailer need not refer
    // to, and grows with each object reached from the trailer. What is never entered is reported.
    std::set<std::string> seen;
    // The table's own: the object streams its rows name, and the object
    // its last "startxref" leads to.
    const std::string bytes = read_bytes(file);
    const std::size_t startxref = bytes.rfind("startxref");
    const std::size_t digits =
        startxref == std::string::npos ? std::string::npos : bytes.find_first_of("0123456789", startxref);
    // The round trip through a number stops at the first non-digit and drops leading zeros, so the
    // text matches an offset as qpdf prints it.
    const std::string table_at =
        digits == std::string::npos ? "" : std::to_string(std::stoull(bytes.substr(digits)));
    const std::string rows = run_program({"qpdf", "--show-xref", file.string()}).output;
    for (std::size_t line = 0; line < rows.size();) {
        std::size_t end = rows.find('\n', line);
        if (end == std::string::npos) end = rows.size();
        const std::string row = rows.substr(line, end - line);
        line = end + 1;
        const std::size_t slash = row.find('/');
        if (slash == std::string::npos) continue;
        // A row such as 3/0: compressed; stream = 5, index = 0 marks object 5 as an object stream;
        // the 9 is the length of the text before the number.
        if (const std::size_t stream = row.find("stream = "); stream != std::string::npos)
            seen.insert(row.substr(stream + 9, row.find(',', stream) - stream - 9) + " 0 R");
        else if (!table_at.empty() && row.size() > table_at.size() + 9 &&
                 row.compare(row.size() - table_at.size() - 9, std::string::npos, "offset = " + table_at) ==
                     0)
            seen.insert(row.substr(0, slash) + " " + row.substr(slash + 1, row.find(':') - slash - 1) + " R");
    }
    // An explicit stack takes the place of recursion, so long chains of objects cannot exhaust the
    // call stack.
    std::vector<const json_value*> pending{&objects["trailer"]};
    while (!pending.empty()) {
        const json_value* v = pending.back();
        pending.pop_back();
        if (v->type == json_value::kind::string) {
            // The insert succeeds only the first time a reference is met, so loops such as a page
            // and its /Parent come to an end.
            if (is_reference_text(v->text) && seen.insert(v->text).second)
                pending.push_back(&objects["obj:" + v->text]);
            continue;
        }
        for (const json_value& item : v->items) pending.push_back(&item);
    }
    std::vector<std::string> out;
    // Keys without the obj: prefix, such as the trailer, are no objects and are passed over.
    for (const std::string& key : objects.keys)
        if (key.rfind("obj:", 0) == 0 && seen.count(key.substr(4)) == 0) out.push_back(key.substr(4));
    return out;
}

std::vector<std::string> indirect_stream_lengths(const json_value& doc) {
    const json_value& sections = doc["qpdf"];
    if (sections.type != json_value::kind::array || sections.items.size() < 2) return {"no objects"};
    const json_value& objects = sections.items[1];
    std::vector<std::string> out;
    for (std::size_t k = 0; k < objects.keys.size(); ++k) {
        // For an object that is no stream the chain ends in null, whose type fails the test below.
        // A direct length is a number and fails it as well.
        const json_value& length = objects.items[k]["stream"]["dict"]["/Length"];
        if (objects.keys[k].rfind("obj:", 0) == 0 && length.type == json_value::kind::string &&
            is_reference_text(length.text))
            out.push_back(objects.keys[k].substr(4));
    }
    return out;
}

std::vector<std::string> destination_targets(const json_value& doc) {
    std::vector<std::string> out;
    const auto walk = [&out](const json_value& v, const auto& self) -> void {
        // A destination is known by its shape, a page reference followed by /XYZ or a name
        // starting with /Fit, so /FitH counts too. Arrays are searched wherever they stand, and a
        // page targeted twice is listed twice.
        if (v.type == json_value::kind::array && v.items.size() >= 2 &&
            v.items[0].type == json_value::kind::string &&
            v.items[0].text.find(" 0 R") != std::string::npos &&
            v.items[1].type == json_value::kind::string &&
            (v.items[1].text.rfind("/Fit", 0) == 0 || v.items[1].text == "/XYZ"))
            out.push_back(v.items[0].text);
        for (const auto& item : v.items) self(item, self);
    };
    const json_value& sections = doc["qpdf"];
    // Without a usable qpdf section the walk takes the top-level objects member instead.
    walk(sections.type == json_value::kind::array && sections.items.size() > 1 ? sections.items[1]
                                                                               : doc["objects"],
         walk);
    return out;
}

// The references of the pages in page order, so entry k belongs to page k + 1.
std::vector<std::string> qpdf_pages(const json_value& doc) {
    std::vector<std::string> out;
    for (const auto& page : doc["pages"].items) out.push_back(page["object"].text);
    return out;
}

// Gathers widgets by two routes, down from the form's /Fields and across the pages' /Annots, so
// that a caller can compare the two lists.
form_widgets qpdf_form_widgets(const json_value& doc) {
    form_widgets out;
    // A value in place, or the object a reference names.
    const auto resolved = [&doc](const json_value& v) -> const json_value& {
        if (v.type == json_value::kind::string && v.text.size() > 2 &&
            v.text.compare(v.text.size() - 2, 2, " R") == 0)
            return qpdf_object(doc, v.text);
        return v;
    };
    const json_value& root = resolved(qpdf_object(doc, "trailer")["/Root"]);
    const json_value& form = resolved(root["/AcroForm"]);
    out.has_form = form.type == json_value::kind::object;
    out.needs_appearances = resolved(form["/NeedAppearances"]).flag;
    std::vector<std::string> seen;
    const auto walk = [&](const json_value& list, const auto& self) -> void {
        for (const json_value& item : resolved(list).items) {
            if (item.type != json_value::kind::string) continue;
            // Guards against a field listed twice and against /Kids that lead back to a field
            // already visited.
            if (std::find(seen.begin(), seen.end(), item.text) != seen.end()) continue;
            seen.push_back(item.text);
            const json_value& field = qpdf_object(doc, item.text);
            // A field with a single widget may be merged with it in one dictionary, so the field
            // itself is tested as well as its kids.
            if (resolved(field["/Subtype"]).text == "/Widget") out.listed.push_back(item.text);
            self(field["/Kids"], self);
        }
    };
    walk(form["/Fields"], walk);
    for (const std::string& page : qpdf_pages(doc)) {
        for (const json_value& item : resolved(qpdf_object(doc, page)["/Annots"]).items) {
            if (item.type != json_value::kind::string) continue;
            if (resolved(qpdf_object(doc, item.text)["/Subtype"]).text == "/Widget")
                out.on_pages.push_back(item.text);
        }
    }
    // Sorted so the lists compare regardless of the order they were found in. The form's list has
    // no repeats already, but a widget may stand on several pages, so the pages' list drops them.
    std::sort(out.listed.begin(), out.listed.end());
    std::sort(out.on_pages.begin(), out.on_pages.end());
    out.on_pages.erase(std::unique(out.on_pages.begin(), out.on_pages.end()), out.on_pages.end());
    return out;
}

namespace {

// Takes the largest part that still fits until nothing is left. The table holds the subtractive
// pairs, so 1994 becomes m, cm, xc, iv. Zero or less gives an empty text.
std::string roman(long long n, bool upper) {
    static const std::pair<int, const char*> parts[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::string out;
    for (const auto& [value, text] : parts)
        for (; n >= value; n -= value) out += text;
    if (upper)
        for (char& c : out) c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// A page's label from the label dictionary qpdf gives for it: its prefix,
// then its number in its style.
std::string label_text(const json_value& label) {
    if (label.type != json_value::kind::object) return "(none)";
    std::string prefix = label["/P"].text;
    if (prefix.rfind("u:", 0) == 0) prefix = prefix.substr(2);
    const std::string style = label["/S"].text;
    // Numbering starts at 1 when the label dictionary gives no /St.
    const long long n = label.has("/St") ? static_cast<long long>(label["/St"].number) : 1;
    if (style == "/D") return prefix + std::to_string(n);
    if (style == "/r" || style == "/R") return prefix + roman(n, style == "/R");
    if (style == "/a" || style == "/A") {
        const char first = style == "/A" ? 'A' : 'a';
        // Letters repeat rather than carry: 26 is z, 27 is aa and 28 is bb, from 27 / 26 + 1 = 2
        // copies of the letter 27 % 26 = 1 past a.
        return prefix + std::string(static_cast<std::size_t>((n - 1) / 26 + 1),
                                    static_cast<char>(first + (n - 1) % 26));
    }
    // Without a known style the label is its prefix alone.
    return prefix;
}

}  // namespace

std::vector<std::string> qpdf_page_labels(const json_value& doc) {
    std::vector<std::string> out;
    for (const auto& page : doc["pages"].items) out.push_back(label_text(page["label"]));
    return out;
}

// Reads the layers from the default configuration /D: each group's state from its base state and
// exception lists, and the names in the order a viewer would list them.
file_layers qpdf_layers(const json_value& doc) {
    const auto resolved = [&doc](const json_value& v) -> const json_value& {
        if (v.type == json_value::kind::string && v.text.size() > 2 &&
            v.text.compare(v.text.size() - 2, 2, " R") == 0)
            return qpdf_object(doc, v.text);
        return v;
    };
    const auto text_of = [](const json_value& v) {
        return v.text.rfind("u:", 0) == 0 ? v.text.substr(2) : v.text;
    };
    file_layers out;
    const json_value& root = resolved(qpdf_object(doc, "trailer")["/Root"]);
    const json_value& properties = resolved(root["/OCProperties"]);
    out.present = properties.type == json_value::kind::object;
    if (!out.present) return out;
    const json_value& d = resolved(properties["/D"]);
    // Compares reference texts, so the items of the list are left unresolved.
    const auto listed = [&](std::string_view key, const std::string& ref) {
        for (const json_value& item : resolved(d[key]).items)
            if (item.text == ref) return true;
        return false;
    };
    const bool base_off = resolved(d["/BaseState"]).text == "/OFF";
    for (const json_value& item : resolved(properties["/OCGs"]).items) {
        layer_state group;
        group.ref = item.text;
        group.name = text_of(resolved(resolved(item)["/Name"]));
        // Only the list that departs from the base state counts: with /BaseState /OFF a group
        // shows if /ON names it, otherwise it shows unless /OFF names it.
        group.shown = base_off ? listed("/ON", item.text) : !listed("/OFF", item.text);
        out.groups.push_back(group);
    }
    const auto walk = [&](const json_value& list, const auto& self) -> void {
        for (const json_value& item : resolved(list).items) {
            const json_value& value = resolved(item);
            // A nested array is a sublist and is walked in place, so the names come out flat. A
            // text label in it is neither array nor object and is skipped.
            if (value.type == json_value::kind::array)
                self(value, self);
            else if (value.type == json_value::kind::object)
                out.order.push_back(text_of(resolved(value["/Name"])));
        }
    };
    walk(d["/Order"], walk);
    return out;
}

// Leaves out the references, so two files can be compared even where their object numbers differ.
// The order stays that of /OCGs.
std::vector<std::pair<std::string, bool>> layer_states(const file_layers& layers) {
    std::vector<std::pair<std::string, bool>> out;
    for (const layer_state& group : layers.groups) out.emplace_back(group.name, group.shown);
    return out;
}

}  // namespace orvane::test
