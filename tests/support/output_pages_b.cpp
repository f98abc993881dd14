/*
 * Runs qpdf on a written file and answers questions from its JSON: what a page draws, which
 * XObjects it names, whether its page tree is flat and its objects numbered without a gap. A
 * reference is plain text there ("12 0 R"), so following one means looking up "obj:12 0 R" in the
 * list objects_of finds. When stream data is wanted, the document has to come from
 * qpdf_json_with_streams, which adds the "bytes" entries the content functions read. Lookups that
 * return references point into the document, which must outlive them.
 */
#include "support/output_pages_b.h"

#include <algorithm>
#include <cstdlib>

#include "support/pdf_tools.h"

namespace orvane::test {

namespace {

// One static null value, so that a function returning a reference has something to hand back that
// outlives the call.
const json_value& no_value() {
    static const json_value none;
    return none;
}

// The second item of the "qpdf" array maps each "obj:N G R" key, and "trailer", to its entry. A
// document of another shape gives the null value.
const json_value& objects_of(const json_value& doc) {
    const json_value& sections = doc["qpdf"];
    if (sections.type != json_value::kind::array || sections.items.size() < 2) return no_value();
    return sections.items[1];
}

// A dictionary's value, or the object a reference names (its dictionary,
// for a stream).
const json_value& through(const json_value& doc, const json_value& v) {
    const json_value& value = qpdf_resolved(doc, v);
    // A different address means a reference was followed. If that led to null, the object may be a
    // stream, whose entry has "stream" in place of "value", so its dictionary is tried next.
    if (&value != &v && value.is_null()) return qpdf_stream_dictionary(doc, v.text);
    return value;
}

// "obj:12 0 R" read as its number and generation.
bool object_key(const std::string& key, std::int64_t& number, std::int64_t& generation) {
    // Turns away keys such as "trailer". For "obj:12 0 R" the first strtoll reads 12 and stops at
    // the space, the second reads 0, and exactly " R" must be left.
    if (key.rfind("obj:", 0) != 0) return false;
    char* end = nullptr;
    number = std::strtoll(key.c_str() + 4, &end, 10);
    if (*end != ' ') return false;
    generation = std::strtoll(end + 1, &end, 10);
    return std::string_view(end) == " R";
}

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
    // The folder object stands at function level so that it lasts until read_bytes has taken in
    // the files qpdf puts there.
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
    // qpdf exits 3 when it has only warnings to give, so a file it could read with warnings also
    // comes back as nullopt.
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
            // A stream with no data file still gets an empty "bytes". Key and value are pushed
            // together because keys[k] names items[k], and the file name is read before the push,
            // which may move the items.
            json_value bytes;
            bytes.type = json_value::kind::string;
            if (stream["datafile"].type == json_value::kind::string)
                bytes.text = read_bytes(stream["datafile"].text);
            stream.keys.push_back("bytes");
            stream.items.push_back(std::move(bytes));
        }
    }
    return doc;
}

const json_value& qpdf_stream_dictionary(const json_value& doc, std::string_view ref) {
    return objects_of(doc)["obj:" + std::string(ref)]["stream"]["dict"];
}

std::string qpdf_stream_bytes(const json_value& doc, std::string_view ref) {
    return objects_of(doc)["obj:" + std::string(ref)]["stream"]["bytes"].text;
}

std::string qpdf_page_content(const json_value& doc, std::string_view page_ref) {
    const json_value& contents = qpdf_object(doc, page_ref)["/Contents"];
    const json_value& parts = qpdf_resolved(doc, contents);
    // A single stream is looked up by the text of /Contents itself, because the data hangs on the
    // object's entry, not on its resolved value.
    if (parts.type != json_value::kind::array) return qpdf_stream_bytes(doc, contents.text);
    std::string out;
    for (const json_value& part : parts.items) {
        // Compared by address, not by whether `out` is empty, so an empty first part still gets
        // its line end. Without the separator a part ending in "Q" and one starting with "q" would
        // read as "Qq".
        if (&part != &parts.items.front()) out += "\n";
        out += qpdf_stream_bytes(doc, part.text);
    }
    return out;
}

std::vector<named_xobject> qpdf_page_xobjects(const json_value& doc, std::string_view page_ref) {
    // Resources a page does not hold itself it takes from its tree.
    const json_value* node = &qpdf_object(doc, page_ref);
    const json_value* resources = &no_value();
    // Climbs /Parent until a node has /Resources; the nearest one is taken whole, with nothing
    // merged from higher up. The limit of 64 steps ends the climb if the /Parent links form a
    // loop.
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

std::string flat_page_tree_faults(const json_value& doc) {
    const json_value& catalog = qpdf_resolved(doc, qpdf_object(doc, "trailer")["/Root"]);
    const json_value& tree = qpdf_resolved(doc, catalog["/Pages"]);
    const std::vector<std::string> pages = qpdf_pages(doc);
    const json_value& kids = qpdf_resolved(doc, tree["/Kids"]);
    std::string out;
    if (tree["/Type"].text != "/Pages") out += "the catalog's /Pages is no page tree; ";
    if (tree["/Count"].number != double(pages.size()))
        out += "/Count " + std::to_string(std::int64_t(tree["/Count"].number)) + " for " +
               std::to_string(pages.size()) + " pages; ";
    std::vector<std::string> listed;
    for (const json_value& kid : kids.items) listed.push_back(kid.text);
    // With 12 pages under two intermediate nodes /Count is still 12, but the kids are 2 references
    // and not the 12 pages, so this comparison is what shows that the tree is not flat.
    if (listed != pages) out += "the kids are not the pages in order";
    return out;
}

std::string object_table_check::text() const {
    std::string out = std::to_string(objects) + " objects";
    for (const auto& f : faults) out += "\n  " + f;
    return out;
}

object_table_check check_object_table(const std::filesystem::path& file) {
    object_table_check check;
    const auto doc = qpdf_json_pages(file);
    if (!doc) {
        check.faults.push_back("qpdf could not read " + file.string());
        return check;
    }
    const json_value& objects = objects_of(*doc);
    std::vector<std::int64_t> numbers;
    for (const std::string& key : objects.keys) {
        std::int64_t number = 0, generation = 0;
        if (!object_key(key, number, generation)) continue;
        numbers.push_back(number);
        if (generation != 0)
            check.faults.push_back(key.substr(4) + ": generation " + std::to_string(generation));
    }
    std::sort(numbers.begin(), numbers.end());
    check.objects = numbers.size();
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        // Once sorted, each number must be its index plus one: 1, 2, 4 stops at the 4 and 1, 2, 2,
        // 3 at the second 2, both reporting object 3. A gap shifts the numbers after it, so the
        // first mismatch ends the loop.
        if (numbers[k] != std::int64_t(k) + 1) {
            check.faults.push_back("object " + std::to_string(k + 1) + " missing or numbered twice");
            break;
        }
    }
    const json_value& size = qpdf_object(*doc, "trailer")["/Size"];
    // /Size also counts entry 0, the head of the free list, so 5 objects need 6.
    if (size.type != json_value::kind::number || size.number != double(numbers.size() + 1))
        check.faults.push_back("/Size " +
                               (size.type == json_value::kind::number
                                    ? std::to_string(std::int64_t(size.number))
                                    : std::string("missing")) +
                               " for " + std::to_string(numbers.size()) + " objects");
    for (const std::string& ref : unresolved_references(*doc))
        check.faults.push_back(ref + " names no object");
    return check;
}

std::vector<std::string> object_kinds(const json_value& doc) {
    const json_value& objects = objects_of(doc);
    std::vector<std::pair<std::int64_t, std::string>> kinds;
    for (std::size_t k = 0; k < objects.keys.size(); ++k) {
        std::int64_t number = 0, generation = 0;
        if (!object_key(objects.keys[k], number, generation)) continue;
        const json_value& entry = objects.items[k];
        // The number comes first in the pair so that the sort gives number order; the generation
        // is parsed but not kept.
        kinds.emplace_back(number, entry.has("stream") ? "stream " + kind_of(entry["stream"]["dict"])
                                                       : kind_of(entry["value"]));
    }
    std::sort(kinds.begin(), kinds.end());
    std::vector<std::string> out;
    for (auto& [number, kind] : kinds) out.push_back(std::move(kind));
    return out;
}

}  // namespace orvane::test
