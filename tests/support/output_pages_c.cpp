/*
 * Checks a written file's numbering and page tree, and fetches its resources, fonts and streams by
 * reference. numbering_faults and stream_data run qpdf on the file themselves, raw_object searches
 * bytes already read, and the rest look things up in a JSON document the caller holds. References
 * stay as qpdf's text ("12 0 R"), so they can be compared as strings and used as lookup keys.
 */
#include "support/output_pages_c.h"

#include <algorithm>
#include <regex>
#include <sstream>

#include "support/pdf_tools.h"

namespace orvane::test {

namespace {

// The static null is returned when the document lacks the expected "qpdf" array, so the reference
// handed back stays valid.
const json_value& objects_of(const json_value& doc) {
    static const json_value none;
    const json_value& sections = doc["qpdf"];
    if (sections.type != json_value::kind::array || sections.items.size() < 2) return none;
    return sections.items[1];
}

// "12 0 R" -> "12"
std::string number_of(std::string_view ref) { return std::string(ref.substr(0, ref.find(' '))); }

}  // namespace

std::vector<std::string> numbering_faults(const std::filesystem::path& file) {
    std::vector<std::string> faults;
    // qpdf lists the table's objects in use, one a line: "12/0: uncompressed; offset = 345".
    const run_result table = run_program({"qpdf", "--show-xref", file.string()});
    if (table.exit_code != 0) return {"qpdf --show-xref: " + table.output};
    const std::regex row(R"(^(\d+)/(\d+): )");
    std::vector<long long> numbers;
    std::istringstream lines(table.output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        // A line of another form is reported rather than skipped, so a listing the pattern does
        // not fit cannot pass unnoticed.
        if (!std::regex_search(line, m, row)) {
            faults.push_back("unread table line: " + line);
            continue;
        }
        numbers.push_back(std::stoll(m[1]));
        if (m[2] != "0")
            faults.push_back("object " + line.substr(0, line.find(':')) + " is not at generation 0");
    }
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        // After sorting, number k + 1 belongs at index k: 1, 2, 4 gives "object 3 missing; found
        // 4". The loop stops there because a gap puts the numbers after it out of step too.
        if (numbers[k] != static_cast<long long>(k + 1)) {
            faults.push_back("object " + std::to_string(k + 1) + " missing; found " +
                             std::to_string(numbers[k]));
            break;
        }
    }
    const auto doc = qpdf_json_pages(file);
    if (!doc) {
        faults.push_back("qpdf --json failed");
        return faults;
    }
    const json_value& size = qpdf_object(*doc, "trailer")["/Size"];
    // Entry 0 of the table is counted in /Size, so 5 objects call for 6.
    if (size.type != json_value::kind::number || size.number != static_cast<double>(numbers.size() + 1))
        faults.push_back("/Size " + std::to_string(static_cast<long long>(size.number)) + " for " +
                         std::to_string(numbers.size()) + " objects");
    for (const std::string& r : unresolved_references(*doc)) faults.push_back("dangling " + r);
    return faults;
}

std::size_t object_count(const json_value& doc) {
    const json_value& objects = objects_of(doc);
    // The list also has a "trailer" entry, which the prefix test leaves out.
    return static_cast<std::size_t>(
        std::count_if(objects.keys.begin(), objects.keys.end(),
                      [](const std::string& k) { return k.rfind("obj:", 0) == 0; }));
}

std::vector<std::string> flat_tree_faults(const json_value& doc) {
    std::vector<std::string> faults;
    const std::vector<std::string> pages = qpdf_pages(doc);
    // Kept as reference text, not resolved, since each page's /Parent is compared with it below.
    const std::string tree = qpdf_resolved(doc, qpdf_object(doc, "trailer")["/Root"])["/Pages"].text;
    const json_value& root = qpdf_object(doc, tree);
    if (root["/Count"].number != static_cast<double>(pages.size()))
        faults.push_back("/Count " + std::to_string(static_cast<long long>(root["/Count"].number)) + " for " +
                         std::to_string(pages.size()) + " pages");
    std::vector<std::string> kids;
    for (const json_value& kid : root["/Kids"].items) kids.push_back(kid.text);
    if (kids != pages) faults.push_back("the tree's /Kids are not the pages in order");
    for (const std::string& page : pages)
        if (qpdf_object(doc, page)["/Parent"].text != tree)
            faults.push_back(page + " hangs from another tree");
    return faults;
}

bool numbered_in_page_order(const json_value& doc) {
    long long previous = 0;
    for (const std::string& page : qpdf_pages(doc)) {
        // stoll reads "12 0 R" as 12 and stops at the space. The numbers must rise strictly: 3, 5,
        // 9 passes and 3, 9, 5 fails. A document with no pages passes.
        const long long number = std::stoll(page);
        if (number <= previous) return false;
        previous = number;
    }
    return true;
}

int page_position(const json_value& doc, std::string_view ref) {
    const auto& pages = doc["pages"].items;
    for (std::size_t k = 0; k < pages.size(); ++k)
        if (pages[k]["object"].text == ref) return static_cast<int>(k + 1);
    return 0;
}

const json_value& qpdf_stream_dict(const json_value& doc, std::string_view ref) {
    return objects_of(doc)["obj:" + std::string(ref)]["stream"]["dict"];
}

std::string stream_data(const std::filesystem::path& file, std::string_view ref) {
    // The object number is passed alone, which qpdf takes as generation 0. An empty result can
    // mean a failed run as well as a stream with no data.
    const run_result r =
        run_program({"qpdf", "--show-object=" + number_of(ref), "--filtered-stream-data", file.string()});
    return r.exit_code == 0 ? r.output : std::string();
}

std::vector<named_ref> page_resources(const json_value& doc, int page, std::string_view key) {
    const auto& pages = doc["pages"].items;
    // The test against 1 comes first, so a negative page is not cast to a huge unsigned one.
    // Below, the page's own /Resources is read, without climbing to /Parent.
    if (page < 1 || static_cast<std::size_t>(page) > pages.size()) return {};
    const json_value& dict = qpdf_object(doc, pages[page - 1]["object"].text);
    const json_value& resources = qpdf_resolved(doc, dict["/Resources"]);
    const json_value& names = qpdf_resolved(doc, resources[key]);
    std::vector<named_ref> out;
    for (std::size_t k = 0; k < names.keys.size(); ++k) out.push_back({names.keys[k], names.items[k].text});
    return out;
}

std::string embedded_font_file(const json_value& doc, std::string_view font_ref) {
    const json_value& descriptor = qpdf_resolved(doc, qpdf_object(doc, font_ref)["/FontDescriptor"]);
    for (const char* key : {"/FontFile", "/FontFile2", "/FontFile3"}) {
        const json_value& file = descriptor[key];
        // A key counts when its reference leads to a stream; otherwise the next is tried. A
        // composite font keeps its descriptor on the descendant font, so that font's reference is
        // the one to pass.
        if (file.type == json_value::kind::string && !qpdf_stream_dict(doc, file.text).is_null())
            return file.text;
    }
    return {};
}

std::string raw_object(const std::string& file_bytes, std::string_view ref) {
    // A header stands after a line end, so "12 0 obj" never matches inside "112 0 obj".
    const std::string header = number_of(ref) + " 0 obj";
    for (std::size_t at = file_bytes.find(header); at != std::string::npos;
         at = file_bytes.find(header, at + 1)) {
        // For "12 0 R" a hit inside "112 0 obj" has a "1" before it and is passed over, the search
        // going on one byte later. A header at the very start of the bytes is accepted.
        if (at != 0 && file_bytes[at - 1] != '\r' && file_bytes[at - 1] != '\n') continue;
        const std::size_t end = file_bytes.find("endobj", at);
        // "endobj" is 6 letters long, so end + 6 - at takes it in.
        return end == std::string::npos ? std::string() : file_bytes.substr(at, end + 6 - at);
    }
    return {};
}

}  // namespace orvane::test
