/*
 * Inspects a finished PDF by two routes: straight over its bytes, and through the JSON and
 * listings that the qpdf program prints. The JSON helpers share one document value, where the
 * second item of the "qpdf" array maps keys such as "obj:12 0 R" and "trailer" to objects, and
 * they follow references through that map. What they return by reference or pointer lies in that
 * document or is a static null, so the document must outlive it. The fault finders collect lines
 * of text and go on rather than stop at the first finding.
 */
#include "support/output_pages.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <unordered_set>
#include <utility>

#include "support/pdf_tools.h"

namespace orvane::test {

// Goes back to the last "startxref", jumps to the offset it gives and reads forward to /Size. An
// early return leaves `ok` false, though `rows` may by then hold the rows before a bad one, so
// test `ok` first.
written_table read_xref_table(std::string_view bytes) {
    written_table out;
    const std::size_t start = bytes.rfind("startxref\r");
    if (start == std::string_view::npos) return out;
    const std::size_t xref = std::strtoull(std::string(bytes.substr(start + 10, 20)).c_str(), nullptr, 10);
    if (bytes.substr(xref, 5) != "xref\r") return out;
    const std::size_t line_end = bytes.find('\n', xref);
    if (line_end == std::string_view::npos) return out;
    const std::string subsection(bytes.substr(xref + 5, line_end - xref - 5));
    // Because the subsection must start at object 0, a row's index in `rows` is its object number.
    // From "0 5" the count is read after the first two characters and gives 5.
    if (subsection.rfind("0 ", 0) != 0) return out;
    const long long count = std::atoll(subsection.c_str() + 2);
    const std::size_t table = line_end + 1;
    // An accepted table has at least one row, and the size test keeps the 20-byte slices below
    // inside the buffer.
    if (count < 1 || table + 20 * static_cast<std::size_t>(count) > bytes.size()) return out;
    for (long long k = 0; k < count; ++k) {
        const std::string row(bytes.substr(table + 20 * static_cast<std::size_t>(k), 20));
        // In "0000000017 00000 n" the offset fills bytes 0 to 9, the generation 11 to 15 and the
        // type byte 17, with spaces at 10 and 16. The two bytes after that are not checked.
        if (row[10] != ' ' || row[16] != ' ' || (row[17] != 'n' && row[17] != 'f')) return out;
        out.rows.push_back({std::strtoull(row.substr(0, 10).c_str(), nullptr, 10),
                            std::atoi(row.substr(11, 5).c_str()), row[17] == 'n'});
    }
    // The search starts behind the last row, so a /Size in an object written before the table is
    // not taken for the trailer's.
    const std::size_t size = bytes.find("/Size ", table + 20 * static_cast<std::size_t>(count));
    if (size == std::string_view::npos) return out;
    out.size = std::atoll(std::string(bytes.substr(size + 6, 20)).c_str());
    out.ok = true;
    return out;
}

int page_position(const json_value& doc, std::string_view ref) {
    const std::vector<std::string> pages = qpdf_pages(doc);
    for (std::size_t k = 0; k < pages.size(); ++k)
        if (pages[k] == ref) return static_cast<int>(k) + 1;
    return 0;
}

namespace {

// Turns each form of destination one step towards an array and calls itself on the result, so a
// string may lead to a dictionary whose /D is the array.
const json_value& destination_at(const json_value& doc, const json_value& dest, int depth) {
    static const json_value none;
    const json_value& d = qpdf_resolved(doc, dest);
    // Ends a chain that circles, such as a name mapped to itself: calls at depth 0 to 8 go on, and
    // the one at depth 9 gives up.
    if (depth > 8) return none;
    if (d.type == json_value::kind::array) return d;
    if (d.type == json_value::kind::object) return destination_at(doc, d["/D"], depth + 1);
    if (d.type != json_value::kind::string || d.text.empty()) return none;
    const json_value& catalog = qpdf_resolved(doc, qpdf_object(doc, "trailer")["/Root"]);
    // qpdf writes a name with its slash and a string with "u:" or "b:" in front, so the first
    // character tells which lookup applies.
    if (d.text.front() == '/')
        return destination_at(doc, qpdf_resolved(doc, catalog["/Dests"])[d.text], depth + 1);
    std::vector<const json_value*> nodes{
        &qpdf_resolved(doc, qpdf_resolved(doc, catalog["/Names"])["/Dests"])};
    // The list grows while it is walked, so it goes by index: push_back may move the elements and
    // invalidate iterators. The limit of 1000 nodes ends a tree whose /Kids lead back to a node
    // above.
    for (std::size_t i = 0; i < nodes.size() && i < 1000; ++i) {
        const json_value& names = qpdf_resolved(doc, (*nodes[i])["/Names"]);
        // /Names alternates key and value, hence the step of 2; a last key without a value is
        // passed over.
        for (std::size_t k = 0; k + 1 < names.items.size(); k += 2)
            if (names.items[k].text == d.text) return destination_at(doc, names.items[k + 1], depth + 1);
        for (const json_value& kid : qpdf_resolved(doc, (*nodes[i])["/Kids"]).items)
            nodes.push_back(&qpdf_resolved(doc, kid));
    }
    return none;
}

}  // namespace

const json_value& qpdf_destination(const json_value& doc, const json_value& dest) {
    return destination_at(doc, dest, 0);
}

// The first item of a destination array names the page. A null destination has no items and gives
// 0 before any search.
int destination_page(const json_value& doc, const json_value& dest) {
    const json_value& d = qpdf_destination(doc, dest);
    return d.items.empty() ? 0 : page_position(doc, d.items[0].text);
}

namespace {

const json_value& objects_of(const json_value& doc) {
    static const json_value none;
    const json_value& sections = doc["qpdf"];
    if (sections.type != json_value::kind::array || sections.items.size() < 2) return none;
    return sections.items[1];
}

// "12 0 R" -> "12"
std::string number_of(std::string_view ref) { return std::string(ref.substr(0, ref.find(' '))); }

}  // namespace

// The object map also holds "trailer", which the prefix test leaves out: "obj:1 0 R", "obj:2 0 R"
// and "trailer" count as 2.
std::size_t object_count(const json_value& doc) {
    const json_value& objects = objects_of(doc);
    return static_cast<std::size_t>(
        std::count_if(objects.keys.begin(), objects.keys.end(),
                      [](const std::string& k) { return k.rfind("obj:", 0) == 0; }));
}

std::vector<std::string> flat_tree_faults(const json_value& doc) {
    std::vector<std::string> faults;
    const std::vector<std::string> pages = qpdf_pages(doc);
    // /Pages is kept as reference text, not resolved, because the pages' /Parent entries are
    // compared with that same text below.
    const std::string tree = qpdf_resolved(doc, qpdf_object(doc, "trailer")["/Root"])["/Pages"].text;
    const json_value& root = qpdf_object(doc, tree);
    if (root["/Count"].number != static_cast<double>(pages.size()))
        faults.push_back("/Count " + std::to_string(static_cast<long long>(root["/Count"].number)) + " for " +
                         std::to_string(pages.size()) + " pages");
    std::vector<std::string> kids;
    for (const json_value& kid : root["/Kids"].items) kids.push_back(kid.text);
    // Comparing whole vectors tests length and order at once. An intermediate tree node fails here
    // too, since its own reference stands where its pages' should.
    if (kids != pages) faults.push_back("the tree's /Kids are not the pages in order");
    for (const std::string& page : pages)
        if (qpdf_object(doc, page)["/Parent"].text != tree)
            faults.push_back(page + " hangs from another tree");
    return faults;
}

// stoll takes the 12 from "12 0 R" and throws when the text starts with no number. A page listed
// twice fails, as equal numbers do not rise; an empty list passes.
bool numbered_in_page_order(const json_value& doc) {
    long long previous = 0;
    for (const std::string& page : qpdf_pages(doc)) {
        const long long number = std::stoll(page);
        if (number <= previous) return false;
        previous = number;
    }
    return true;
}

std::vector<std::string> sheet_tree_faults(const json_value& doc, std::size_t count) {
    std::vector<std::string> faults = flat_tree_faults(doc);
    const std::size_t pages = qpdf_pages(doc).size();
    // A tree can agree with itself and still hold the wrong number of pages, so the total is
    // tested apart: 3 pages for a `count` of 4 give "3 pages for 4".
    if (pages != count) faults.push_back(std::to_string(pages) + " pages for " + std::to_string(count));
    if (!numbered_in_page_order(doc)) faults.push_back("the pages are not numbered in page order");
    return faults;
}

// The generation is dropped from `ref`, so qpdf is asked for generation 0. A failed run and an
// empty stream both give an empty string, and the caller cannot tell them apart.
std::string stream_data(const std::filesystem::path& file, std::string_view ref) {
    const run_result r =
        run_program({"qpdf", "--show-object=" + number_of(ref), "--filtered-stream-data", file.string()});
    return r.exit_code == 0 ? r.output : std::string();
}

// A page number out of range gives an empty list. The climb along /Parent stops at the first
// dictionary with /Resources, which is used whole and not merged with those further up.
std::vector<named_ref> page_resources(const json_value& doc, int page, std::string_view key) {
    const auto& pages = doc["pages"].items;
    if (page < 1 || static_cast<std::size_t>(page) > pages.size()) return {};
    const json_value* dict = &qpdf_object(doc, pages[page - 1]["object"].text);
    // A tree deeper than any file's is a loop.
    for (int depth = 0; depth < 64 && (*dict)["/Resources"].is_null() && !(*dict)["/Parent"].is_null();
         ++depth)
        dict = &qpdf_resolved(doc, (*dict)["/Parent"]);
    const json_value& resources = qpdf_resolved(doc, (*dict)["/Resources"]);
    const json_value& names = qpdf_resolved(doc, resources[key]);
    std::vector<named_ref> out;
    for (std::size_t k = 0; k < names.keys.size(); ++k) out.push_back({names.keys[k], names.items[k].text});
    return out;
}

// Looks at the font's own /FontDescriptor. A composite font keeps its descriptor on the descendant
// font, so pass the descendant's reference for one.
std::string embedded_font_file(const json_value& doc, std::string_view font_ref) {
    const json_value& descriptor = qpdf_resolved(doc, qpdf_object(doc, font_ref)["/FontDescriptor"]);
    for (const char* key : {"/FontFile", "/FontFile2", "/FontFile3"}) {
        const json_value& file = descriptor[key];
        if (file.type == json_value::kind::string && !qpdf_stream_dictionary(doc, file.text).is_null())
            return file.text;
    }
    return {};
}

// Looks for generation 0 whatever `ref` says and returns the first header that qualifies. The 6
// added to `end` takes in the letters of "endobj".
std::string raw_object(const std::string& file_bytes, std::string_view ref) {
    // A header stands after a line end, so "12 0 obj" never matches inside "112 0 obj".
    const std::string header = number_of(ref) + " 0 obj";
    for (std::size_t at = file_bytes.find(header); at != std::string::npos;
         at = file_bytes.find(header, at + 1)) {
        if (at != 0 && file_bytes[at - 1] != '\r' && file_bytes[at - 1] != '\n') continue;
        const std::size_t end = file_bytes.find("endobj", at);
        return end == std::string::npos ? std::string() : file_bytes.substr(at, end + 6 - at);
    }
    return {};
}

namespace {

const json_value& none() {
    static const json_value null;
    return null;
}

// The leading whole number of `text` from `at`, moving `at` past it.
bool read_number(std::string_view text, std::size_t& at, std::int64_t& n) {
    const char* from = text.data() + at;
    const auto [end, ec] = std::from_chars(from, text.data() + text.size(), n);
    // from_chars accepts no leading space and reports a number too large for 64 bits as an error.
    // On failure `at` stays where it was.
    if (ec != std::errc() || end == from) return false;
    at += static_cast<std::size_t>(end - from);
    return true;
}

// qpdf writes a PDF string with a "u:" or "b:" in front and a name with
// "/": a bare "N G R" is a reference. Its number, or -1.
std::int64_t referenced_number(const std::string& text) {
    std::size_t at = 0;
    std::int64_t number = 0, generation = 0;
    // In "12 0 R" the number ends at index 2, `at++` steps over the space, the generation ends at
    // 4 and " R" is left. A string such as "u:12 0 R" already fails at its first letter.
    if (!read_number(text, at, number) || at >= text.size() || text[at++] != ' ') return -1;
    if (!read_number(text, at, generation)) return -1;
    return text.compare(at, std::string::npos, " R") == 0 ? number : -1;
}

// A page's own dictionary, by its place among the pages qpdf lists.
const json_value& page_dictionary(const json_value& doc, int page) {
    const auto& pages = doc["pages"].items;
    if (page < 1 || static_cast<std::size_t>(page) > pages.size()) return none();
    return qpdf_object(doc, pages[static_cast<std::size_t>(page) - 1]["object"].text);
}

// `v` itself, or the object it names: a stream by its dictionary.
const json_value& value_of(const json_value& doc, const json_value& v) {
    // Follows a single step: when the object found is itself just a reference, that reference is
    // returned as it stands.
    if (referenced_number(v.text) < 0) return v;
    const json_value& sections = doc["qpdf"];
    if (sections.items.size() < 2) return none();
    const json_value& entry = sections.items[1]["obj:" + v.text];
    return entry.has("stream") ? entry["stream"]["dict"] : entry["value"];
}

// A page's resources' dictionary of one category (/XObject), resolved.
const json_value& resource_category(const json_value& doc, int page, std::string_view category) {
    // Reads the /Resources the page itself holds and does not climb to /Parent, as page_resources
    // does.
    const json_value& resources = value_of(doc, page_dictionary(doc, page)["/Resources"]);
    return value_of(doc, resources[category]);
}

}  // namespace

const json_value& page_resource(const json_value& doc, int page, std::string_view category,
                                std::string_view name) {
    return value_of(doc, resource_category(doc, page, category)[name]);
}

std::vector<std::string> page_resource_names(const json_value& doc, int page, std::string_view category) {
    return resource_category(doc, page, category).keys;
}

// The pointers are good for as long as `doc` is neither changed nor destroyed.
std::vector<const json_value*> page_annotations(const json_value& doc, int page) {
    std::vector<const json_value*> out;
    for (const json_value& a : value_of(doc, page_dictionary(doc, page)["/Annots"]).items)
        out.push_back(&value_of(doc, a));
    return out;
}

// GoogleTest finds this overload by argument-dependent lookup and prints links with it when an
// assertion fails, so it has to stay in the type's namespace.
void PrintTo(const page_link& link, std::ostream* out) {
    *out << "[";
    for (const double v : link.rect) *out << " " << v;
    *out << " ] opens " << link.opens;
}

std::vector<page_link> page_links(const json_value& doc, int page) {
    std::vector<page_link> out;
    for (const json_value* a : page_annotations(doc, page)) {
        if ((*a)["/Subtype"].text != "/Link") continue;
        page_link link;
        for (const json_value& v : (*a)["/Rect"].items) link.rect.push_back(v.number);
        // A /Dest given as a name or string is not looked up in the catalog: it has no items, so
        // `opens` stays 0, as for a link without /Dest.
        const json_value& dest = value_of(doc, (*a)["/Dest"]);
        if (!dest.items.empty()) link.opens = page_position(doc, dest.items[0].text);
        out.push_back(std::move(link));
    }
    return out;
}

// Two runs of qpdf feed the table: the listing gives numbers and generations, the JSON gives /Size
// and the references. `read` is set last, so a return on the way leaves it false even when
// `numbers` is filled.
object_table table_of(const std::filesystem::path& file) {
    object_table table;
    const run_result xref = run_program({"qpdf", "--show-xref", file.string()});
    const auto doc = qpdf_json_pages(file);
    if (xref.exit_code != 0 || !doc) return table;
    // Each line reads "N/G: uncompressed; offset = ..." or "N/G: compressed; ...".
    std::string_view rest = xref.output;
    while (!rest.empty()) {
        // Without a final line end find gives npos; min turns that into the length, and the second
        // min keeps remove_prefix within the text.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        std::size_t at = 0;
        std::int64_t number = 0, generation = 0;
        // "7/0: uncompressed; ..." gives number 7 and generation 0; a line of another form is
        // skipped.
        if (!read_number(line, at, number) || at >= line.size() || line[at++] != '/' ||
            !read_number(line, at, generation))
            continue;
        table.numbers.push_back(number);
        if (generation != 0)
            table.generations.push_back(std::to_string(number) + " " + std::to_string(generation));
    }
    std::sort(table.numbers.begin(), table.numbers.end());
    const json_value& size = qpdf_object(*doc, "trailer")["/Size"];
    table.size = size.type == json_value::kind::number ? static_cast<std::int64_t>(size.number) : 0;

    // Followed from the trailer, as a reader follows them: an object nothing
    // reached names may hold what it likes.
    const std::unordered_set<std::int64_t> written(table.numbers.begin(), table.numbers.end());
    const json_value& sections = (*doc)["qpdf"];
    if (sections.items.size() < 2) return table;
    const json_value& objects = sections.items[1];
    std::unordered_set<std::string> met;
    std::vector<const json_value*> to_read{&objects["trailer"]["value"]};
    // The recursion covers nesting inside one object, while references go on `to_read`, so a long
    // chain of objects linked by /Next does not deepen the call stack. The lambda takes itself as
    // a parameter because it cannot name itself in its own body.
    const auto walk = [&](const json_value& v, const auto& self) -> void {
        if (v.type == json_value::kind::string) {
            const std::int64_t n = referenced_number(v.text);
            // The text enters `met` before its object is queued, so a page and its /Parent, which
            // name each other, do not keep the walk going, and a missing object is reported once.
            if (n < 0 || !met.insert(v.text).second) return;
            if (!written.contains(n))
                table.references_to_nothing.push_back(v.text);
            else
                to_read.push_back(&objects["obj:" + v.text]);
            return;
        }
        for (const json_value& item : v.items) self(item, self);
    };
    while (!to_read.empty()) {
        const json_value* next = to_read.back();
        to_read.pop_back();
        walk(*next, walk);
    }
    // A reference past the table qpdf does not list as an object at all.
    for (const std::string& r : unresolved_references(*doc))
        if (std::find(table.references_to_nothing.begin(), table.references_to_nothing.end(), r) ==
            table.references_to_nothing.end())
            table.references_to_nothing.push_back(r);
    std::sort(table.references_to_nothing.begin(), table.references_to_nothing.end());
    table.read = true;
    return table;
}

// Needs `numbers` ascending, as table_of leaves them. For 1, 2, 5 `expected` is 3 when 5 comes, so
// 3 and 4 are added and it moves on to 6. A number listed twice adds no gap.
std::vector<std::int64_t> gaps_of(const object_table& table) {
    std::vector<std::int64_t> gaps;
    std::int64_t expected = 1;
    for (const std::int64_t n : table.numbers) {
        for (; expected < n; ++expected) gaps.push_back(expected);
        expected = n + 1;
    }
    return gaps;
}

std::vector<std::string> numbering_faults(const std::filesystem::path& file) {
    const object_table table = table_of(file);
    if (!table.read) return {"qpdf could not read the table"};
    std::vector<std::string> faults;
    for (const std::int64_t gap : gaps_of(table)) faults.push_back("no object " + std::to_string(gap));
    for (const std::string& g : table.generations) faults.push_back("generation not 0: " + g);
    const auto count = static_cast<std::int64_t>(table.numbers.size());
    const std::int64_t highest = table.numbers.empty() ? 0 : table.numbers.back();
    // /Size also counts object 0, so objects 1 to 4 need 5. The count catches what the highest
    // number misses: 1, 2, 4 with /Size 5 fit the highest, but 3 objects would need 4. An empty
    // table needs /Size 1.
    if (table.size != highest + 1 || table.size != count + 1)
        faults.push_back("/Size " + std::to_string(table.size) + " for " + std::to_string(count) +
                         " objects, the highest " + std::to_string(highest));
    for (const std::string& r : table.references_to_nothing) faults.push_back("reference to nothing: " + r);
    return faults;
}

namespace {

const json_value& no_value() {
    static const json_value none;
    return none;
}

const json_value& objects_in(const json_value& doc) {
    const json_value& sections = doc["qpdf"];
    if (sections.type != json_value::kind::array || sections.items.size() < 2) return no_value();
    return sections.items[1];
}

// A dictionary's value, or the object a reference names (its dictionary,
// for a stream).
const json_value& through(const json_value& doc, const json_value& v) {
    const json_value& value = qpdf_resolved(doc, v);
    // A changed address shows that a reference was followed. A stream's entry holds "stream" and
    // no "value", so it resolves to null and its dictionary is fetched by the reference instead.
    if (&value != &v && value.is_null()) return qpdf_stream_dictionary(doc, v.text);
    return value;
}

// "obj:12 0 R" read as its number and generation.
bool object_key(const std::string& key, std::int64_t& number, std::int64_t& generation) {
    if (key.rfind("obj:", 0) != 0) return false;
    char* end = nullptr;
    // In "obj:12 0 R" strtoll stops behind 12 and then behind 0, which leaves " R". The outputs
    // may be written even when the result is false.
    number = std::strtoll(key.c_str() + 4, &end, 10);
    if (*end != ' ') return false;
    generation = std::strtoll(end + 1, &end, 10);
    return std::string_view(end) == " R";
}

// A dictionary leaves the switch and is named by whichever of /Type and /Subtype it has: both give
// "/Font /TrueType", while /Subtype alone gives just "/Form".
std::string kind_of(const json_value& v) {
    switch (v.type) {
        case json_value::kind::null: return "null";
        case json_value::kind::boolean: return "boolean";
        case json_value::kind::number: return "number";
        case json_value::kind::string: return "string";
        case json_value::kind::array: return "array";
        case json_value::kind::object: break;
    }
    std::string out;
    for (const char* key : {"/Type", "/Subtype"}) {
        if (v[key].type != json_value::kind::string) continue;
        if (!out.empty()) out += " ";
        out += v[key].text;
    }
    return out.empty() ? "dictionary" : out;
}

}  // namespace

std::optional<json_value> qpdf_json_with_streams(const std::filesystem::path& file,
                                                 const std::vector<std::string>& refs) {
    // qpdf writes each stream's decoded data to a file of its own and names
    // the file in the stream's entry; the bytes are read in as "bytes".
    const temp_folder data;
    // The prefix puts qpdf's stream files into `data`, which stays in scope until they are read
    // back below.
    const std::string prefix = (data / "s").string();
    std::vector<std::string> argv = {"qpdf",
                                     "--json=2",
                                     "--json-stream-data=file",
                                     "--json-stream-prefix=" + prefix,
                                     "--decode-level=generalized",
                                     "--json-key=pages",
                                     "--json-key=qpdf"};
    for (const std::string& ref : refs) {
        // qpdf names an object "12,0".
        std::string object = ref.substr(0, ref.rfind(" R"));
        std::replace(object.begin(), object.end(), ' ', ',');
        argv.push_back("--json-object=" + object);
    }
    argv.push_back(file.string());
    const run_result r = run_program(argv);
    if (r.exit_code != 0) return std::nullopt;
    std::optional<json_value> doc = parse_json(r.output);
    if (!doc || doc->items.empty()) return doc;
    json_value* sections = nullptr;
    for (std::size_t k = 0; k < doc->keys.size(); ++k)
        if (doc->keys[k] == "qpdf") sections = &doc->items[k];
    if (!sections || sections->items.size() < 2) return doc;
    for (json_value& entry : sections->items[1].items) {
        for (std::size_t k = 0; k < entry.keys.size(); ++k) {
            if (entry.keys[k] != "stream") continue;
            json_value& stream = entry.items[k];
            json_value bytes;
            bytes.type = json_value::kind::string;
            // A stream without a "datafile" still gets a "bytes" entry, left empty.
            if (stream["datafile"].type == json_value::kind::string)
                bytes.text = read_bytes(stream["datafile"].text);
            // keys[k] belongs to items[k], so both lists must grow together. They are the stream's
            // lists, not the entry's, so the loop over the entry's keys is not disturbed.
            stream.keys.push_back("bytes");
            stream.items.push_back(std::move(bytes));
        }
    }
    return doc;
}

const json_value& qpdf_stream_dictionary(const json_value& doc, std::string_view ref) {
    return objects_in(doc)["obj:" + std::string(ref)]["stream"]["dict"];
}

// "bytes" is added by qpdf_json_with_streams, so a document made without it gives an empty string
// here.
std::string qpdf_stream_bytes(const json_value& doc, std::string_view ref) {
    return objects_in(doc)["obj:" + std::string(ref)]["stream"]["bytes"].text;
}

std::string qpdf_page_content(const json_value& doc, std::string_view page_ref) {
    const json_value& contents = qpdf_object(doc, page_ref)["/Contents"];
    const json_value& parts = qpdf_resolved(doc, contents);
    if (parts.type != json_value::kind::array) return qpdf_stream_bytes(doc, contents.text);
    std::string out;
    for (const json_value& part : parts.items) {
        // The line end keeps tokens of two parts from joining: "1 0" and "0 rg" would otherwise
        // read "1 00 rg". The address test leaves it out before the first part.
        if (&part != &parts.items.front()) out += "\n";
        out += qpdf_stream_bytes(doc, part.text);
    }
    return out;
}

std::vector<named_xobject> qpdf_page_xobjects(const json_value& doc, std::string_view page_ref) {
    // Resources a page does not hold itself it takes from its tree.
    const json_value* node = &qpdf_object(doc, page_ref);
    const json_value* resources = &no_value();
    // The first node with /Resources ends the climb even when it lists no /XObject, and 64 steps
    // bound a /Parent chain that loops.
    for (int depth = 0; depth < 64 && node->type == json_value::kind::object; ++depth) {
        if (node->has("/Resources")) {
            resources = &through(doc, (*node)["/Resources"]);
            break;
        }
        node = &qpdf_resolved(doc, (*node)["/Parent"]);
    }
    const json_value& xobjects = through(doc, (*resources)["/XObject"]);
    std::vector<named_xobject> out;
    for (std::size_t k = 0; k < xobjects.keys.size(); ++k)
        out.push_back({xobjects.keys[k], xobjects.items[k].text});
    return out;
}

std::vector<std::string> object_kinds(const json_value& doc) {
    const json_value& objects = objects_in(doc);
    std::vector<std::pair<std::int64_t, std::string>> kinds;
    for (std::size_t k = 0; k < objects.keys.size(); ++k) {
        std::int64_t number = 0, generation = 0;
        if (!object_key(objects.keys[k], number, generation)) continue;
        const json_value& entry = objects.items[k];
        kinds.emplace_back(number, entry.has("stream") ? "stream " + kind_of(entry["stream"]["dict"])
                                                       : kind_of(entry["value"]));
    }
    // Sorting by the parsed number puts object 2 before object 10, which the order of the key
    // texts would reverse.
    std::sort(kinds.begin(), kinds.end());
    std::vector<std::string> out;
    for (auto& [number, kind] : kinds) out.push_back(std::move(kind));
    return out;
}

}  // namespace orvane::test
