/*
 * Reads a page's resources, annotations and links out of qpdf's JSON, and builds an object_table
 * from which numbering faults are worked out. Page lookups go from the page's place in the list to
 * its dictionary, passing values through value_of, which follows a reference. table_of joins two
 * qpdf runs, the cross-reference listing and the JSON, and has to come first; gaps_of and
 * numbering_faults then work on its result alone. Annotation pointers and resource references
 * point into the document, which must outlive them.
 */
#include "support/output_pages_d.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>
#include <utility>

#include "support/pdf_tools.h"

namespace orvane::test {

namespace {

const json_value& none() {
    static const json_value null;
    return null;
}

// The leading whole number of `text` from `at`, moving `at` past it.
bool read_number(std::string_view text, std::size_t& at, std::int64_t& n) {
    // from_chars skips no blanks and fails on a number too large for 64 bits; `at` moves on
    // success alone.
    const char* from = text.data() + at;
    const auto [end, ec] = std::from_chars(from, text.data() + text.size(), n);
    if (ec != std::errc() || end == from) return false;
    at += static_cast<std::size_t>(end - from);
    return true;
}

// qpdf writes a PDF string with a "u:" or "b:" in front and a name with
// "/": a bare "N G R" is a reference. Its number, or -1.
std::int64_t referenced_number(const std::string& text) {
    std::size_t at = 0;
    std::int64_t number = 0, generation = 0;
    // For "12 0 R", 12 is read, the space stepped over, 0 read, and exactly " R" must remain,
    // giving 12. "u:12 0 R" fails at its first letter. The length is tested before text[at++] so
    // that a bare "12" is not read past its end.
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
    // A direct value comes back as it is. A reference is followed one step: if the object it names
    // is itself a reference, the caller gets that reference.
    if (referenced_number(v.text) < 0) return v;
    const json_value& sections = doc["qpdf"];
    if (sections.items.size() < 2) return none();
    const json_value& entry = sections.items[1]["obj:" + v.text];
    return entry.has("stream") ? entry["stream"]["dict"] : entry["value"];
}

// A page's resources' dictionary of one category (/XObject), resolved.
const json_value& resource_category(const json_value& doc, int page, std::string_view category) {
    const json_value& resources = value_of(doc, page_dictionary(doc, page)["/Resources"]);
    return value_of(doc, resources[category]);
}

}  // namespace

int page_position(const json_value& doc, std::string_view ref) {
    const auto& pages = doc["pages"].items;
    for (std::size_t k = 0; k < pages.size(); ++k)
        if (pages[k]["object"].text == ref) return static_cast<int>(k) + 1;
    return 0;
}

const json_value& page_resource(const json_value& doc, int page, std::string_view category,
                                std::string_view name) {
    return value_of(doc, resource_category(doc, page, category)[name]);
}

std::vector<std::string> page_resource_names(const json_value& doc, int page, std::string_view category) {
    return resource_category(doc, page, category).keys;
}

std::vector<const json_value*> page_annotations(const json_value& doc, int page) {
    std::vector<const json_value*> out;
    // An annotation whose reference leads nowhere still takes its place in the list, so positions
    // match the /Annots array.
    for (const json_value& a : value_of(doc, page_dictionary(doc, page)["/Annots"]).items)
        out.push_back(&value_of(doc, a));
    return out;
}

// Has the signature GoogleTest looks for when it prints a value; a link reads "[ 0 0 100 20 ]
// opens 3".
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
        const json_value& dest = value_of(doc, (*a)["/Dest"]);
        // An explicit destination is an array whose first item is the page's reference. A link
        // with a named destination or just an action has no such array here, and `opens` keeps its
        // initial value.
        if (!dest.items.empty()) link.opens = page_position(doc, dest.items[0].text);
        out.push_back(std::move(link));
    }
    return out;
}

object_table table_of(const std::filesystem::path& file) {
    object_table table;
    const run_result xref = run_program({"qpdf", "--show-xref", file.string()});
    const auto doc = qpdf_json_pages(file);
    // The early returns come before `read` is set, so numbering_faults reports one fault and does
    // not judge a half-filled table.
    if (xref.exit_code != 0 || !doc) return table;
    // Each line reads "N/G: uncompressed; offset = ..." or "N/G: compressed; ...".
    std::string_view rest = xref.output;
    while (!rest.empty()) {
        // find gives npos on a last line without a line end; the two min calls keep the cut and
        // the step within the text.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        std::size_t at = 0;
        std::int64_t number = 0, generation = 0;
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
    // The lambda takes itself as an argument because it cannot call itself by name. It recurses
    // through nested direct values, while referenced objects wait in to_read, so a long chain of
    // objects does not deepen the call stack.
    const auto walk = [&](const json_value& v, const auto& self) -> void {
        if (v.type == json_value::kind::string) {
            const std::int64_t n = referenced_number(v.text);
            // A reference is handled once, which ends loops such as a page's /Parent and its
            // tree's /Kids, and lists a dangling one a single time.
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
        // The pointer is copied out before the walk, which may push onto to_read and move its
        // storage.
        const json_value* next = to_read.back();
        to_read.pop_back();
        walk(*next, walk);
    }
    std::sort(table.references_to_nothing.begin(), table.references_to_nothing.end());
    table.read = true;
    return table;
}

std::vector<std::int64_t> gaps_of(const object_table& table) {
    std::vector<std::int64_t> gaps;
    std::int64_t expected = 1;
    // Needs the numbers sorted. For 2, 3, 6 it lists 1, then 4 and 5. A repeated number adds no
    // gap.
    for (const std::int64_t n : table.numbers) {
        for (; expected < n; ++expected) gaps.push_back(expected);
        expected = n + 1;
    }
    return gaps;
}

std::vector<std::string> numbering_faults(const object_table& table) {
    if (!table.read) return {"qpdf could not read the table"};
    std::vector<std::string> faults;
    for (const std::int64_t gap : gaps_of(table)) faults.push_back("no object " + std::to_string(gap));
    for (const std::string& g : table.generations) faults.push_back("generation not 0: " + g);
    const auto count = static_cast<std::int64_t>(table.numbers.size());
    const std::int64_t highest = table.numbers.empty() ? 0 : table.numbers.back();
    // The two tests catch different things: with 1, 2, 2 and /Size 3 the highest fits and gaps_of
    // finds nothing, but a count of 3 calls for 4.
    if (table.size != highest + 1 || table.size != count + 1)
        faults.push_back("/Size " + std::to_string(table.size) + " for " + std::to_string(count) +
                         " objects, the highest " + std::to_string(highest));
    for (const std::string& r : table.references_to_nothing) faults.push_back("reference to nothing: " + r);
    return faults;
}

}  // namespace orvane::test
