#include "support/cut_copies.h"

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>

#include "support/pdf_tools.h"

namespace orvane::test {

namespace {

// Objects 1 the catalog, 2 the page tree, 3 the font; page k (from 0) is
// 4 + 2k, its content 5 + 2k.
int page_object(int k) { return 4 + 2 * k; }

std::string ref(int number) { return std::to_string(number) + " 0 R"; }

std::string page_text(int k) { return "P" + std::to_string(k + 1); }

std::string content_stream(const std::string& text) {
    const std::string data = "BT /F1 24 Tf 72 720 Td (" + text + ") Tj ET";
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

std::string page_dictionary(int k, const std::string& annots = "") {
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> "
           "/Contents " +
           ref(page_object(k) + 1) + (annots.empty() ? "" : " /Annots " + annots) + " >>";
}

std::string tree_of(int pages) {
    std::string kids;
    for (int k = 0; k < pages; ++k) kids += (k ? " " : "") + ref(page_object(k));
    return "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>";
}

std::string link_to(const std::string& uri, int slot) {
    const int y = 600 - 30 * slot;
    return "<< /Type /Annot /Subtype /Link /Rect [72 " + std::to_string(y) + " 272 " +
           std::to_string(y + 20) + "] /Border [0 0 0] /A << /S /URI /URI (" + uri + ") >> >>";
}

std::string row(std::int64_t offset) {
    char line[32];
    std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(offset));
    return line;
}

// A writer of its own: each object's value follows "N 0 obj" after
// `after_keyword` ("\n", or nothing as some producers write every value);
// with `cr`, every line ends with a carriage return (the "stream" keyword's
// with CR LF, as a stream's data must begin).
struct writer {
    std::string after_keyword = "\n";
    bool cr = false;

    std::string lines(std::string text) const {
        if (!cr) return text;
        std::string out;
        for (std::size_t k = 0; k < text.size(); ++k) {
            if (text[k] != '\n') {
                out += text[k];
            } else {
                out += out.size() >= 6 && out.compare(out.size() - 6, 6, "stream") == 0 ? "\r\n" : "\r";
            }
        }
        return out;
    }

    void objects(std::string& out, const std::map<int, std::string>& objects,
                 std::map<int, std::int64_t>& offsets) const {
        for (const auto& [n, body] : objects) {
            offsets[n] = static_cast<std::int64_t>(out.size());
            out += lines(std::to_string(n) + " 0 obj" + after_keyword + body + "\nendobj\n");
        }
    }

    std::string file(const std::map<int, std::string>& all) const {
        std::string out = lines("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        std::map<int, std::int64_t> offsets;
        objects(out, all, offsets);
        const std::int64_t xref = static_cast<std::int64_t>(out.size());
        const int size = all.rbegin()->first + 1;
        std::string table = "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
        for (int n = 1; n < size; ++n) table += offsets.count(n) ? row(offsets[n]) : "0000000000 65535 f \n";
        table += "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R >>\nstartxref\n" +
                 std::to_string(xref) + "\n%%EOF\n";
        return out + lines(table);
    }

    std::string update(const std::string& file, const std::map<int, std::string>& changed, int size) const {
        const std::int64_t prev = std::stoll(file.substr(file.rfind("startxref") + 10));
        std::string out = file;
        std::map<int, std::int64_t> offsets;
        objects(out, changed, offsets);
        const std::int64_t xref = static_cast<std::int64_t>(out.size());
        std::string table = "xref\n0 1\n0000000000 65535 f \n";
        for (const auto& [n, offset] : offsets) table += std::to_string(n) + " 1\n" + row(offset);
        table += "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R /Prev " + std::to_string(prev) +
                 " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return out + lines(table);
    }
};

std::map<int, std::string> pages_file(int pages) {
    std::map<int, std::string> all = {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                      {2, tree_of(pages)},
                                      {3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}};
    for (int k = 0; k < pages; ++k) {
        all[page_object(k)] = page_dictionary(k);
        all[page_object(k) + 1] = content_stream(page_text(k));
    }
    return all;
}

// One page, then an update that adds `added` pages after it.
std::string update_adding_pages(int added) {
    const writer w;
    const std::string first = w.file(pages_file(1));
    std::map<int, std::string> changed = {{2, tree_of(1 + added)}};
    for (int k = 1; k <= added; ++k) {
        changed[page_object(k)] = page_dictionary(k);
        changed[page_object(k) + 1] = content_stream(page_text(k));
    }
    return w.update(first, changed, page_object(added) + 2);
}

// Three pages, then an update that adds two links to page 1 and two to
// page 3; with `by_array` each page's /Annots is an array object of its
// own, and each link's target is named by a destination array object too.
std::string update_adding_links(const writer& w, bool by_array) {
    const std::string first = w.file(pages_file(3));
    const int first_link = page_object(3);
    std::map<int, std::string> changed;
    int next = first_link + 4;
    for (const int k : {0, 2}) {
        const int a = first_link + (k == 0 ? 0 : 2);
        changed[a] = link_to("http://example.com/p" + std::to_string(k + 1) + "a", 0);
        changed[a + 1] = link_to("http://example.com/p" + std::to_string(k + 1) + "b", 1);
        std::string annots = "[" + ref(a) + " " + ref(a + 1) + "]";
        if (by_array) {
            changed[next] = annots;
            annots = ref(next++);
        }
        changed[page_object(k)] = page_dictionary(k, annots);
    }
    if (by_array) {
        // A link to page 3 by a destination array object, on page 2.
        changed[next] = "[" + ref(page_object(2)) + " /Fit]";
        changed[next + 1] = "<< /Type /Annot /Subtype /Link /Rect [72 300 272 320] /Border [0 0 0] /Dest " +
                            ref(next) + " >>";
        changed[page_object(1)] = page_dictionary(1, "[" + ref(next + 1) + "]");
        next += 2;
    }
    return w.update(first, changed, next);
}

std::string rewritten_by_qpdf(const std::string& file, const std::vector<std::string>& options) {
    temp_folder dir;
    write_bytes(dir / "in.pdf", file);
    std::vector<std::string> argv = {"qpdf"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back((dir / "in.pdf").string());
    argv.push_back((dir / "out.pdf").string());
    run_program(argv);
    return read_bytes(dir / "out.pdf");
}

// Where the last cross-reference data of a file begin: its last "xref"
// keyword at a line start, or its last cross-reference stream object.
std::size_t last_table(const std::string& file) {
    std::size_t classic = file.rfind("xref");
    while (classic != std::string::npos && classic > 0 && file[classic - 1] != '\n' &&
           file[classic - 1] != '\r')
        classic = file.rfind("xref", classic - 1);
    const std::size_t stream = file.rfind("/XRef");
    if (stream != std::string::npos && (classic == std::string::npos || stream > classic))
        return file.rfind(" obj", stream);
    return classic;
}

}  // namespace

std::vector<produced_file> produced_files() {
    const writer plain;
    writer joined;
    joined.after_keyword = "";
    writer cr;
    cr.cr = true;
    const std::string links = update_adding_links(plain, false);
    return {
        {"an update that adds 22 pages to 1", update_adding_pages(22)},
        {"an update that adds links", links},
        {"an update that adds links, \\r line ends", update_adding_links(cr, false)},
        {"an update that adds links, values right after obj", update_adding_links(joined, true)},
        {"linearized", rewritten_by_qpdf(links, {"--linearize", "--object-streams=disable"})},
        {"object streams", rewritten_by_qpdf(links, {"--object-streams=generate"})},
        {"an update that adds 22 pages to 1, linearized with object streams",
         rewritten_by_qpdf(update_adding_pages(22), {"--linearize", "--object-streams=generate"})},
    };
}

std::vector<cut_copy> cut_copies(const produced_file& whole) {
    const std::string& bytes = whole.bytes;
    const std::size_t table = last_table(bytes);
    // The last revision begins after the "%%EOF" before its table (a
    // linearized file's first section ends so too).
    const std::size_t previous_end = bytes.rfind("%%EOF", table);
    const std::size_t revision = previous_end == std::string::npos ? 0 : previous_end + 5;
    return {
        {whole.name + ", cut 7 bytes before its end", bytes.substr(0, bytes.size() - 7), true},
        {whole.name + ", cut 20 bytes before its end", bytes.substr(0, bytes.size() - 20), true},
        {whole.name + ", cut inside its last table", bytes.substr(0, table + 16), false},
        {whole.name + ", cut halfway through its last revision", bytes.substr(0, (revision + table) / 2),
         false},
    };
}

std::optional<file_reading> poppler_reading(const std::string& pdf) {
    temp_folder dir;
    const std::string in = (dir / "in.pdf").string();
    write_bytes(in, pdf);
    run_program({"pdftotext", "-q", in, (dir / "words.txt").string()});
    if (!std::filesystem::exists(dir / "words.txt")) return std::nullopt;
    file_reading reading;
    std::string words = read_bytes(dir / "words.txt");
    // Each page's words end with a form feed.
    for (std::size_t start = 0, feed; (feed = words.find('\f', start)) != std::string::npos;
         start = feed + 1) {
        std::string page = words.substr(start, feed - start);
        std::string squeezed;
        std::istringstream tokens(page);
        for (std::string word; tokens >> word;) squeezed += (squeezed.empty() ? "" : " ") + word;
        reading.words.push_back(squeezed);
    }
    if (reading.words.empty()) return std::nullopt;
    reading.links.resize(reading.words.size());
    std::istringstream listed(run_program({"pdfinfo", "-url", in}).output);
    const std::regex link(R"(^\s*(\d+)\s+Annotation\s+(\S+)\s*$)");
    for (std::string line; std::getline(listed, line);) {
        std::smatch found;
        if (!std::regex_match(line, found, link)) continue;
        const std::size_t page = std::stoul(found[1]);
        if (page >= 1 && page <= reading.links.size()) reading.links[page - 1].push_back(found[2]);
    }
    for (auto& on_page : reading.links) std::sort(on_page.begin(), on_page.end());
    return reading;
}

void PrintTo(const file_reading& reading, std::ostream* out) {
    for (std::size_t k = 0; k < reading.words.size(); ++k) {
        *out << "[" << reading.words[k];
        for (const std::string& link : reading.links[k]) *out << " " << link;
        *out << "] ";
    }
}

std::optional<file_reading> readers_reading::expected() const {
    for (const auto* one : {&qpdf, &poppler})
        for (const auto* other : {&poppler, &mupdf})
            if (one != other && *one && *other && **one == **other) return *one;
    if (!qpdf && !poppler) return mupdf;
    return std::nullopt;
}

readers_reading read_by_the_other_readers(const std::string& pdf) {
    temp_folder dir;
    write_bytes(dir / "in.pdf", pdf);
    const std::string in = (dir / "in.pdf").string();
    readers_reading read;
    std::string by_qpdf, by_mupdf;
    const run_result q = run_program({"qpdf", in, (dir / "qpdf.pdf").string()});
    if ((q.exit_code == 0 || q.exit_code == 3) && std::filesystem::exists(dir / "qpdf.pdf")) {
        by_qpdf = read_bytes(dir / "qpdf.pdf");
        read.qpdf = poppler_reading(by_qpdf);
    }
    read.poppler = poppler_reading(pdf);
    const run_result m = run_program({"mutool", "clean", in, (dir / "mupdf.pdf").string()});
    if (m.exit_code == 0 && std::filesystem::exists(dir / "mupdf.pdf")) {
        by_mupdf = read_bytes(dir / "mupdf.pdf");
        read.mupdf = poppler_reading(by_mupdf);
    }
    if (const auto agreed = read.expected())
        read.expected_file = read.qpdf && *read.qpdf == *agreed ? by_qpdf : by_mupdf;
    return read;
}

}  // namespace orvane::test
