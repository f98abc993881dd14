/*
 * Checks a PDF's numbering from its bytes alone, and finds which page a destination in qpdf's JSON
 * leads to. The two halves share no state: the first parses the classic cross-reference table and
 * then holds each row against the bytes it points at, while the second resolves a destination step
 * by step to an array and looks its first item up among the listed pages. Destinations come back
 * as references into the JSON document or to a static null, so keep that document alive.
 */
#include "support/output_pages_a.h"

#include <cstdlib>

namespace orvane::test {

written_table read_xref_table(std::string_view bytes) {
    written_table out;
    const std::size_t start = bytes.rfind("startxref\r");
    if (start == std::string_view::npos) return out;
    const std::size_t xref = std::strtoull(std::string(bytes.substr(start + 10, 20)).c_str(), nullptr, 10);
    if (bytes.substr(xref, 5) != "xref\r") return out;
    const std::size_t line_end = bytes.find('\n', xref);
    if (line_end == std::string_view::npos) return out;
    const std::string subsection(bytes.substr(xref + 5, line_end - xref - 5));
    if (subsection.rfind("0 ", 0) != 0) return out;
    const long long count = std::atoll(subsection.c_str() + 2);
    const std::size_t table = line_end + 1;
    // The rows are 20 bytes each, so 5 of them need 100 bytes after the subsection line. Refusing
    // a count below 1 is what lets numbering_faults read row 0 without a test.
    if (count < 1 || table + 20 * static_cast<std::size_t>(count) > bytes.size()) return out;
    for (long long k = 0; k < count; ++k) {
        const std::string row(bytes.substr(table + 20 * static_cast<std::size_t>(k), 20));
        if (row[10] != ' ' || row[16] != ' ' || (row[17] != 'n' && row[17] != 'f')) return out;
        out.rows.push_back({std::strtoull(row.substr(0, 10).c_str(), nullptr, 10),
                            std::atoi(row.substr(11, 5).c_str()), row[17] == 'n'});
    }
    const std::size_t size = bytes.find("/Size ", table + 20 * static_cast<std::size_t>(count));
    if (size == std::string_view::npos) return out;
    out.size = std::atoll(std::string(bytes.substr(size + 6, 20)).c_str());
    out.ok = true;
    return out;
}

// Joins its findings into one string, each ended by "; ", and gives an empty string when there are
// none. The exception is a table that cannot be read, which is reported alone.
std::string numbering_faults(std::string_view bytes) {
    const written_table table = read_xref_table(bytes);
    if (!table.ok) return "no classic table";
    std::string faults;
    // Row 0 is counted in /Size, so objects 1 to 4 make 5 rows and need /Size 5.
    if (table.size != static_cast<std::int64_t>(table.rows.size()))
        faults +=
            "/Size " + std::to_string(table.size) + " for " + std::to_string(table.rows.size()) + " rows; ";
    // Object 0 heads the list of free entries, and the PDF format gives it generation 65535.
    if (table.rows[0].in_use || table.rows[0].generation != 65535) faults += "row 0 is not free at 65535; ";
    for (std::size_t k = 1; k < table.rows.size(); ++k) {
        const written_row& row = table.rows[k];
        const std::string header = std::to_string(k) + " 0 obj";
        // The first test that fails is the one reported for a row. The offset is compared with the
        // size before substr, which throws when it starts past the end. Row 3 with offset 250
        // needs "3 0 obj" at byte 250.
        if (!row.in_use)
            faults += std::to_string(k) + " free; ";
        else if (row.generation != 0)
            faults += std::to_string(k) + " at generation " + std::to_string(row.generation) + "; ";
        else if (row.offset > bytes.size() || bytes.substr(row.offset, header.size()) != header)
            faults += std::to_string(k) + " row leads to no header of its own; ";
    }
    return faults;
}

int page_position(const json_value& doc, std::string_view ref) {
    const std::vector<std::string> pages = qpdf_pages(doc);
    for (std::size_t k = 0; k < pages.size(); ++k)
        if (pages[k] == ref) return static_cast<int>(k) + 1;
    return 0;
}

namespace {

const json_value& destination_at(const json_value& doc, const json_value& dest, int depth) {
    static const json_value none;
    const json_value& d = qpdf_resolved(doc, dest);
    if (depth > 8) return none;
    if (d.type == json_value::kind::array) return d;
    if (d.type == json_value::kind::object) return destination_at(doc, d["/D"], depth + 1);
    if (d.type != json_value::kind::string || d.text.empty()) return none;
    const json_value& catalog = qpdf_resolved(doc, qpdf_object(doc, "trailer")["/Root"]);
    if (d.text.front() == '/')
        return destination_at(doc, qpdf_resolved(doc, catalog["/Dests"])[d.text], depth + 1);
    std::vector<const json_value*> nodes{
        &qpdf_resolved(doc, qpdf_resolved(doc, catalog["/Names"])["/Dests"])};
    // Nodes are visited breadth-first, those above before their kids, and the first key equal to
    // the text decides.
    for (std::size_t i = 0; i < nodes.size() && i < 1000; ++i) {
        const json_value& names = qpdf_resolved(doc, (*nodes[i])["/Names"]);
        for (std::size_t k = 0; k + 1 < names.items.size(); k += 2)
            if (names.items[k].text == d.text) return destination_at(doc, names.items[k + 1], depth + 1);
        for (const json_value& kid : qpdf_resolved(doc, (*nodes[i])["/Kids"]).items)
            nodes.push_back(&qpdf_resolved(doc, kid));
    }
    return none;
}

}  // namespace

// Starts the depth count at 0, so callers cannot shorten or lengthen the limit on steps.
const json_value& qpdf_destination(const json_value& doc, const json_value& dest) {
    return destination_at(doc, dest, 0);
}

int destination_page(const json_value& doc, const json_value& dest) {
    const json_value& d = qpdf_destination(doc, dest);
    return d.items.empty() ? 0 : page_position(doc, d.items[0].text);
}

}  // namespace orvane::test
