// A reference to an object the file does not hold reads as null, in a file
// whose table must be rebuilt too, and a file cut inside an object a page
// draws is refused naming that object and its page. Files as other
// producers write them (classic tables with an update, cross-reference
// streams by qpdf, a form MuPDF filled, a page whose font program MuPDF
// embedded, with notes MuPDF added) get, in an update of their own kind,
// one harmless dangling reference (an unused font and XObject in page 1's
// resources, an /Annots entry naming nothing, a hidden annotation whose
// appearance names nothing); each of those and the file itself are read
// with their tables whole, with every "xref" keyword spoilt and with their
// last "startxref" wrong; and the file is cut inside the last object a page
// draws. The oracle is what most of qpdf, poppler and MuPDF read of each
// (pages, words, links, annotations), computed here: every step word reads
// what they read, and only a cut file may be refused, by the object cut and
// the page that draws it.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <future>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "pdf/reader/filters.h"
#include "pdf/reader/xref_reader.h"
#include "support/cut_copies.h"
#include "support/damaged_pdf.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

using test::json_value;

bool is_reference_text(const std::string& text) {
    static const std::regex reference("[0-9]+ [0-9]+ R");
    return std::regex_match(text, reference);
}

// A value of qpdf's JSON written back as PDF.
std::string pdf_text(const json_value& v) {
    switch (v.type) {
        case json_value::kind::null: return "null";
        case json_value::kind::boolean: return v.flag ? "true" : "false";
        case json_value::kind::number: {
            if (v.number == std::floor(v.number) && std::fabs(v.number) < 1e15)
                return std::to_string(static_cast<long long>(v.number));
            char text[40];
            std::snprintf(text, sizeof text, "%.6f", v.number);
            return text;
        }
        case json_value::kind::string: {
            if (v.text.starts_with("/") || is_reference_text(v.text)) return v.text;
            if (v.text.starts_with("b:")) return "<" + v.text.substr(2) + ">";
            std::string out = "(";
            for (const char c : v.text.starts_with("u:") ? v.text.substr(2) : v.text) {
                if (c == '(' || c == ')' || c == '\\') out += '\\';
                out += c;
            }
            return out + ")";
        }
        case json_value::kind::array: {
            std::string out = "[";
            for (const json_value& item : v.items) out += " " + pdf_text(item);
            return out + " ]";
        }
        case json_value::kind::object: {
            std::string out = "<<";
            for (std::size_t k = 0; k < v.keys.size(); ++k)
                out += " " + v.keys[k] + " " + pdf_text(v.items[k]);
            return out + " >>";
        }
    }
    return "null";
}

void set(json_value& dictionary, const std::string& key, json_value value) {
    dictionary.type = json_value::kind::object;
    for (std::size_t k = 0; k < dictionary.keys.size(); ++k)
        if (dictionary.keys[k] == key) {
            dictionary.items[k] = std::move(value);
            return;
        }
    dictionary.keys.push_back(key);
    dictionary.items.push_back(std::move(value));
}

json_value text_value(const std::string& text) {
    json_value v;
    v.type = json_value::kind::string;
    v.text = text;
    return v;
}

// What an update of a file needs to know of it, as qpdf reads it.
struct file_facts {
    json_value doc;
    std::vector<std::string> pages;  // "4 0 R" ...
    long long size = 0;
    long long last_table = 0;
    bool stream_table = false;
};

file_facts facts_of(const std::string& bytes) {
    test::temp_folder dir;
    test::write_bytes(dir / "in.pdf", bytes);
    file_facts f;
    auto doc = test::qpdf_json_pages(dir / "in.pdf");
    if (!doc) throw std::runtime_error("qpdf cannot read a fixture");
    f.doc = std::move(*doc);
    f.pages = test::qpdf_pages(f.doc);
    f.size = static_cast<long long>(test::qpdf_object(f.doc, "trailer")["/Size"].number);
    const std::size_t keyword = bytes.rfind("startxref");
    f.last_table = std::stoll(bytes.substr(bytes.find_first_of("0123456789", keyword)));
    f.stream_table = std::isdigit(static_cast<unsigned char>(bytes[static_cast<std::size_t>(f.last_table)]));
    return f;
}

// `bytes` with an update that writes `objects` (number, value), in the
// file's own kind of table: a classic section, or a cross-reference stream.
std::string with_update(const std::string& bytes, const file_facts& f,
                        const std::map<long long, std::string>& objects) {
    std::string out = bytes;
    if (!out.ends_with("\n")) out += "\n";
    std::map<long long, long long> at;
    long long size = f.size;
    for (const auto& [number, value] : objects) {
        at[number] = static_cast<long long>(out.size());
        out += std::to_string(number) + " 0 obj\n" + value + "\nendobj\n";
        size = std::max(size, number + 1);
    }
    const json_value& trailer = test::qpdf_object(f.doc, "trailer");
    std::string kept = " /Root " + pdf_text(trailer["/Root"]);
    if (trailer.has("/Info")) kept += " /Info " + pdf_text(trailer["/Info"]);
    if (trailer.has("/ID")) kept += " /ID " + pdf_text(trailer["/ID"]);
    const long long table = static_cast<long long>(out.size());
    if (f.stream_table) {
        const long long self = size;
        at[self] = table;
        std::string rows, index;
        for (const auto& [number, offset] : at) {
            test::append_xref_row(rows, 1, static_cast<std::uint64_t>(offset), 0);
            index += " " + std::to_string(number) + " 1";
        }
        out += std::to_string(self) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(self + 1) + kept +
               " /Prev " + std::to_string(f.last_table) + " /W [1 4 2] /Index [" + index + " ] /Length " +
               std::to_string(rows.size()) + " >>\nstream\n" + rows + "\nendstream\nendobj\n";
    } else {
        out += "xref\n0 1\n0000000000 65535 f \n";
        for (const auto& [number, offset] : at) {
            char row[32];
            std::snprintf(row, sizeof row, "%010lld 00000 n \n", offset);
            out += std::to_string(number) + " 1\n" + row;
        }
        out += "trailer\n<< /Size " + std::to_string(size) + kept + " /Prev " + std::to_string(f.last_table) +
               " >>\n";
    }
    return out + "startxref\n" + std::to_string(table) + "\n%%EOF\n";
}

// Entry `key` of page `page` or of its nearest ancestor, resolved.
json_value inherited(const file_facts& f, const std::string& page, const std::string& key) {
    std::string node = page;
    for (int depth = 0; depth < 32 && !node.empty(); ++depth) {
        const json_value& value = test::qpdf_object(f.doc, node);
        if (value.has(key)) return test::qpdf_resolved(f.doc, value[key]);
        const json_value& parent = value["/Parent"];
        node = parent.type == json_value::kind::string ? parent.text : "";
    }
    return {};
}

enum class dangling { none, unused_resources, annotation_of_nothing, hidden_appearance_of_nothing };

const char* dangling_name(dangling shape) {
    switch (shape) {
        case dangling::none: return "sound";
        case dangling::unused_resources:
            return "an unused font and XObject in page 1's resources naming nothing";
        case dangling::annotation_of_nothing: return "an /Annots entry of page 1 naming nothing";
        case dangling::hidden_appearance_of_nothing:
            return "a hidden annotation on page 1 whose appearance names nothing";
    }
    return "";
}

// The file with an update that gives page 1 the dangling reference.
std::string with_dangling(const std::string& bytes, dangling shape) {
    if (shape == dangling::none) return bytes;
    const file_facts f = facts_of(bytes);
    const std::string page_ref = f.pages.front();
    const long long page = std::stoll(page_ref);
    json_value dictionary = test::qpdf_object(f.doc, page_ref);
    std::map<long long, std::string> objects;
    if (shape == dangling::unused_resources) {
        json_value resources = inherited(f, page_ref, "/Resources");
        json_value fonts = test::qpdf_resolved(f.doc, resources["/Font"]);
        set(fonts, "/Fmiss", text_value("9997 0 R"));
        json_value xobjects = test::qpdf_resolved(f.doc, resources["/XObject"]);
        set(xobjects, "/Xmiss", text_value("9998 0 R"));
        set(resources, "/Font", fonts);
        set(resources, "/XObject", xobjects);
        set(dictionary, "/Resources", resources);
    } else {
        json_value annots = test::qpdf_resolved(f.doc, dictionary["/Annots"]);
        annots.type = json_value::kind::array;
        if (shape == dangling::annotation_of_nothing) {
            annots.items.push_back(text_value("9996 0 R"));
        } else {
            objects[f.size] =
                "<< /Type /Annot /Subtype /Square /Rect [20 20 60 60] /F 2 /AP << /N 9995 0 R >> >>";
            annots.items.push_back(text_value(std::to_string(f.size) + " 0 R"));
        }
        set(dictionary, "/Annots", annots);
    }
    objects[page] = pdf_text(dictionary);
    return with_update(bytes, f, objects);
}

enum class table_state { whole, spoilt, wrong_startxref };

const char* table_name(table_state t) {
    switch (t) {
        case table_state::whole: return "its tables whole";
        case table_state::spoilt: return "every xref keyword spoilt";
        case table_state::wrong_startxref: return "its last startxref wrong";
    }
    return "";
}

// The keywords "xref" and "startxref" spoilt, not the name /XRef: a
// cross-reference stream still says what it is, and its dictionary stands
// as the file's trailer.
std::string with_table(std::string bytes, table_state t) {
    if (t == table_state::spoilt) {
        for (std::size_t at = bytes.find("xref"); at != std::string::npos; at = bytes.find("xref", at + 1))
            if (at == 0 || bytes[at - 1] != '/') bytes[at + 3] = 'X';
    } else if (t == table_state::wrong_startxref) {
        const std::size_t number = bytes.find_first_of("0123456789", bytes.rfind("startxref"));
        const std::size_t end = bytes.find_first_not_of("0123456789", number);
        bytes.replace(number, end - number, std::to_string(bytes.size() / 2));
    }
    return bytes;
}

// Where each object's last header stands in the file.
std::map<long long, std::size_t> headers_of(const std::string& bytes) {
    std::map<long long, std::size_t> at;
    static const std::regex header("(^|[\\r\\n])([0-9]+) ([0-9]+) obj");
    for (auto m = std::sregex_iterator(bytes.begin(), bytes.end(), header); m != std::sregex_iterator(); ++m)
        at[std::stoll((*m)[2].str())] = static_cast<std::size_t>(m->position(2));
    return at;
}

// The file cut halfway through the last object (by its place in the file)
// that a page draws, as qpdf lists the objects each page reaches (not
// through /Parent or an annotation's /P, nor into the page tree); with the
// object and the first page that draws it.
struct cut_file {
    std::string bytes;
    long long object = 0;
    std::size_t page = 0;
};

cut_file cut_in_what_a_page_draws(const std::string& bytes) {
    const file_facts f = facts_of(bytes);
    std::map<long long, std::size_t> first_page;
    for (std::size_t p = 0; p < f.pages.size(); ++p) {
        std::vector<std::string> waiting{f.pages[p]};
        std::vector<std::string> seen;
        while (!waiting.empty()) {
            const std::string ref = waiting.back();
            waiting.pop_back();
            const json_value& value = test::qpdf_object(f.doc, ref);
            const json_value& walked = value.has("stream") ? value["stream"]["dict"] : value;
            const json_value& type = walked["/Type"];
            if (ref != f.pages[p] && (walked.has("/Kids") || type.text == "/Page" || type.text == "/Pages"))
                continue;
            first_page.emplace(std::stoll(ref), p + 1);
            const auto walk = [&](const json_value& v, int depth, const auto& self) -> void {
                if (v.type == json_value::kind::string && is_reference_text(v.text)) {
                    if (std::find(seen.begin(), seen.end(), v.text) == seen.end()) {
                        seen.push_back(v.text);
                        waiting.push_back(v.text);
                    }
                    return;
                }
                for (std::size_t k = 0; k < v.items.size(); ++k) {
                    if (depth == 0 && k < v.keys.size() && (v.keys[k] == "/Parent" || v.keys[k] == "/P"))
                        continue;
                    self(v.items[k], depth + 1, self);
                }
            };
            walk(walked, 0, walk);
        }
    }
    const std::map<long long, std::size_t> at = headers_of(bytes);
    cut_file cut;
    std::size_t last = 0;
    for (const auto& [number, page] : first_page) {
        const auto header = at.find(number);
        if (header == at.end() || header->second < last || f.pages.front() == std::to_string(number) + " 0 R")
            continue;
        bool is_page = false;
        for (const std::string& p : f.pages) is_page = is_page || p == std::to_string(number) + " 0 R";
        if (is_page) continue;
        last = header->second;
        cut.object = number;
        cut.page = page;
    }
    const std::size_t end = bytes.find("endobj", last);
    cut.bytes = bytes.substr(0, last + (end - last) / 2);
    return cut;
}

struct row {
    std::string name;
    std::string bytes;
    test::readers_reading read;
    // Cut inside an object a page draws: the object and that page.
    long long cut_object = 0;
    std::size_t cut_page = 0;
    // Its tables are cross-reference streams, and its keywords spoilt or
    // its last startxref wrong: qpdf and poppler find no trailer and read
    // no page, and MuPDF alone, which takes the trailer from the streams
    // as the reader does, reads it; its repair takes an object of an
    // object stream over the update's own, so the oracle is what the three
    // read of the same file with its tables whole (`intact`; for the copy
    // cut inside what a page draws, the sound file's).
    bool read_by_mupdf_alone = false;
    const row* intact = nullptr;
};

// Whether the file's last table is a cross-reference stream.
bool stream_table(const std::string& bytes) {
    const std::size_t keyword = bytes.rfind("startxref");
    const std::size_t at = std::stoull(bytes.substr(bytes.find_first_of("0123456789", keyword)));
    return at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at]));
}

// Every row of one producer's file, with what the three readers read of it
// (read four at a time: each reading waits on outside programs).
std::vector<row> rows_of(const test::produced_file& file) {
    std::vector<row> rows;
    for (const dangling shape : {dangling::none, dangling::unused_resources, dangling::annotation_of_nothing,
                                 dangling::hidden_appearance_of_nothing}) {
        const std::string bytes = with_dangling(file.bytes, shape);
        {
            // With its tables whole, the file with its dangling reference is
            // sound: qpdf reads the reference as null and warns of nothing.
            const test::temp_folder dir;
            test::write_bytes(dir / "whole.pdf", bytes);
            const test::run_result checked = test::qpdf_check(dir / "whole.pdf");
            EXPECT_EQ(checked.exit_code, 0) << dangling_name(shape) << ":\n" << checked.output;
            EXPECT_EQ(checked.output.find("WARNING"), std::string::npos) << checked.output;
        }
        for (const table_state t : {table_state::whole, table_state::spoilt, table_state::wrong_startxref})
            rows.push_back({file.name + ", " + dangling_name(shape) + ", " + table_name(t),
                            with_table(bytes, t),
                            {},
                            0,
                            0,
                            t != table_state::whole && stream_table(file.bytes)});
    }
    const cut_file cut = cut_in_what_a_page_draws(file.bytes);
    rows.push_back({file.name + ", cut inside object " + std::to_string(cut.object) + " that page " +
                        std::to_string(cut.page) + " draws",
                    cut.bytes,
                    {},
                    cut.object,
                    cut.page});
    for (std::size_t start = 0; start < rows.size(); start += 4) {
        std::vector<std::future<test::readers_reading>> readings;
        for (std::size_t k = start; k < std::min(rows.size(), start + 4); ++k)
            readings.push_back(
                std::async(std::launch::async, test::read_by_the_other_readers, rows[k].bytes));
        for (std::size_t k = start; k < std::min(rows.size(), start + 4); ++k)
            rows[k].read = readings[k - start].get();
    }
    // Each shape's three copies stand together, its tables whole first.
    rows.back().intact = &rows.front();
    for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
        const auto agreed = rows[k].read.majority();
        if (agreed && *agreed) rows[k].read_by_mupdf_alone = false;
        rows[k].intact = &rows[k - k % 3];
    }
    return rows;
}

std::string shown(const std::optional<test::file_reading>& r) {
    if (!r) return "no page";
    int annotations = 0;
    std::size_t words = 0, links = 0;
    for (std::size_t k = 0; k < r->words.size(); ++k) {
        if (k < r->annotations.size()) annotations += r->annotations[k];
        links += r->links[k].size();
        const std::string& page = r->words[k];
        if (!page.empty()) words += 1 + static_cast<std::size_t>(std::count(page.begin(), page.end(), ' '));
    }
    return std::to_string(r->words.size()) + " pages, " + std::to_string(words) + " words, " +
           std::to_string(links) + " links, " + std::to_string(annotations) + " annotations";
}

// Every file a step wrote, each as poppler reads it.
std::map<std::string, std::optional<test::file_reading>> readings_of(const test::step_pages& run) {
    std::map<std::string, std::optional<test::file_reading>> out;
    for (const auto& [name, bytes] : run.files) out[name] = test::poppler_reading(bytes);
    return out;
}

std::string cut_refusal_pattern(long long object, std::size_t page) {
    const std::string named = " \\(object " + std::to_string(object) + "\\)";
    const std::string at = std::to_string(page);
    return "The file job\\.pdf is damaged: ((the [A-Za-z ]+" + named + " (that page " + at +
           " draws|on page " + at + ")|page " + at + named + "|the length" + named +
           " of the [A-Za-z ]+ \\(object [1-9][0-9]*\\) that page " + at + " draws|the page-tree node" +
           named + " that holds page " + at + ") is cut short|pages " + at + " to [1-9][0-9]*" + named +
           " are cut short)\\.";
}

// What step `word` does with the row: where most readers read the file,
// what it writes for their rewrite (and the copy step, what they read);
// where they read no page, a refusal by name. Only a cut file may be
// refused where they read it, by the object cut and its page. What the
// step did, for the table.
std::string check_step(const scripts::tool_registry& tools, const std::string& word, const std::string& line,
                       const row& r) {
    SCOPED_TRACE(word);
    const test::step_pages got = test::run_step_pages(tools, word, line, r.bytes, test::page_renderer::none);
    // Where MuPDF alone reads it, what the three read of the same file
    // with its tables whole: its newest revision.
    const test::readers_reading& oracle = r.read_by_mupdf_alone ? r.intact->read : r.read;
    const auto agreed = oracle.majority();
    const bool refused = got.files.empty();
    if (refused && r.cut_object != 0 &&
        std::regex_match(got.said, std::regex(cut_refusal_pattern(r.cut_object, r.cut_page))))
        return "refused: " + got.said.substr(got.said.find(": ") + 2);
    if (!agreed || !*agreed) {
        // No two of them read a page of it (or none agree): nothing is written
        // from it, and the file is named.
        EXPECT_TRUE(refused) << "no two readers agree or read a page, yet the step wrote";
        EXPECT_NE(got.said.find("The file job.pdf is damaged"), std::string::npos) << got.said;
        return refused ? "refused: " + got.said : "wrote";
    }
    EXPECT_FALSE(refused) << "most readers read it: " << got.said;
    if (refused) return "refused: " + got.said;
    EXPECT_TRUE(got.faults.empty()) << got.faults.begin()->second;
    if (word == "page_labels") {
        EXPECT_EQ(got.files.size(), 1U);
        const auto wrote = test::poppler_reading(got.files.begin()->second);
        EXPECT_EQ(wrote, **agreed);
        return shown(wrote);
    }
    const test::step_pages expected =
        test::run_step_pages(tools, word, line, oracle.expected_file, test::page_renderer::none);
    EXPECT_EQ(got.said, expected.said);
    EXPECT_EQ(readings_of(got), readings_of(expected));
    return "as their rewrite";
}

// The step words that read pages, each with the settings it writes with.
std::vector<std::pair<std::string, std::string>> page_steps() {
    std::vector<std::pair<std::string, std::string>> steps;
    const auto settings = test::writing_settings();
    for (const std::string& word : tools::builtin_tools().words()) {
        if (word == "jpeg_pdf" || word == "blank_pdf") continue;
        const auto given = settings.find(word);
        steps.emplace_back(word, given == settings.end() ? "" : given->second);
    }
    return steps;
}

// The rows of `file` through the copy step and two more step words each,
// in turn through the table of words; with `every_step`, the rows whose
// tables are spoilt or whose startxref is wrong through every step word.
void check_rows(const test::produced_file& file, bool every_step) {
    const auto tools = tools::builtin_tools();
    const auto steps = page_steps();
    std::size_t next = 0;
    for (const row& r : rows_of(file)) {
        SCOPED_TRACE(r.name);
        const auto agreed = r.read.majority();
        std::cout << r.name << " | qpdf " << shown(r.read.qpdf) << " | poppler " << shown(r.read.poppler)
                  << " | MuPDF " << shown(r.read.mupdf) << " | steps: ";
        // No row's oracle is a refusal of what every reader reads whole.
        if (r.read_by_mupdf_alone) {
            ASSERT_TRUE(r.read.mupdf) << "MuPDF reads every uncut row";
        } else if (r.cut_object == 0) {
            ASSERT_TRUE(agreed && *agreed) << "most readers read every uncut row";
        } else if (agreed && *agreed) {
            // A copy cut inside what a page draws may be refused: most
            // readers do not read it as the whole file.
            EXPECT_NE(**agreed, r.intact->read.majority().value_or(std::nullopt)) << "read whole";
        }
        const bool all = every_step && r.cut_object == 0 &&
                         r.name.find("tables whole") == std::string::npos &&
                         r.name.find("sound") == std::string::npos;
        std::map<std::string, std::vector<std::string>> said;
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const bool taken = all || steps[k].first == "page_labels" || k == next % steps.size() ||
                               k == (next + 1) % steps.size();
            if (taken) said[check_step(tools, steps[k].first, steps[k].second, r)].push_back(steps[k].first);
        }
        next += 2;
        for (const auto& [what, words] : said) {
            std::cout << what << " (";
            for (const std::string& w : words) std::cout << w << (w == words.back() ? "" : " ");
            std::cout << ") ";
        }
        std::cout << "\n";
    }
}

// Pages of running text as pdfTeX writes them with a classic table: a
// tree of nodes of six kids under a root, one resource dictionary object
// that every page names, Flate-compressed contents whose stream /Length
// is padded with blanks, dictionaries over several lines, and an /Info of
// its own with the /ID beside it in the trailer.

test::produced_file tex_pages(int pages) {
    static const char* const words[] = {"the",  "print", "shop", "reads", "every", "page", "and",
                                        "word", "of",    "this", "paper", "whole", "again"};
    std::map<int, std::string> o;
    const int nodes = (pages + 5) / 6, root = 3, first_node = 10, first_page = first_node + nodes;
    o[1] = "<<\n/Font << /F8 4 0 R /F11 5 0 R >>\n/ProcSet [ /PDF /Text ]\n>>";
    o[2] =
        "<<\n/Producer (pdfTeX-1.40.25)\n/Creator (TeX)\n/PTEX.Fullbanner (This is pdfTeX, Version "
        "3.141592653-2.6-1.40.25)\n>>";
    o[4] = "<<\n/Type /Font\n/Subtype /Type1\n/BaseFont /Times-Roman\n>>";
    o[5] = "<<\n/Type /Font\n/Subtype /Type1\n/BaseFont /Times-Bold\n>>";
    std::string root_kids;
    for (int n = 0; n < nodes; ++n) {
        std::string kids;
        const int count = std::min(6, pages - 6 * n);
        for (int k = 0; k < count; ++k) kids += std::to_string(first_page + 2 * (6 * n + k)) + " 0 R ";
        o[first_node + n] = "<<\n/Type /Pages\n/Count " + std::to_string(count) + "\n/Parent " +
                            std::to_string(root) + " 0 R\n/Kids [" + kids + "]\n>>";
        root_kids += std::to_string(first_node + n) + " 0 R ";
    }
    o[root] = "<<\n/Type /Pages\n/Count " + std::to_string(pages) + "\n/Kids [" + root_kids + "]\n>>";
    o[6] = "<<\n/Type /Catalog\n/Pages " + std::to_string(root) + " 0 R\n>>";
    for (int p = 0; p < pages; ++p) {
        std::string text =
            "BT\n/F11 11.955 Tf 72 720 Td [(Section " + std::to_string(p + 1) + ")]TJ\n/F8 9.963 Tf";
        for (int line = 0; line < 8; ++line) {
            text += " 0 -14 Td [(";
            for (int w = 0; w < 7; ++w) text += std::string(w ? " " : "") + words[(p + line * 7 + w) % 13];
            text += ")]TJ";
        }
        text += "\nET\n";
        const std::string data = pdf::deflate(text);
        const int page = first_page + 2 * p;
        o[page] = "<<\n/Type /Page\n/Contents " + std::to_string(page + 1) +
                  " 0 R\n/Resources 1 0 R\n/MediaBox "
                  "[0 0 612 792]\n/Parent " +
                  std::to_string(first_node + p / 6) + " 0 R\n>>";
        std::string length = std::to_string(data.size());
        length.resize(10, ' ');
        o[page + 1] = "<<\n/Length " + length + "\n/Filter /FlateDecode\n>>\nstream\n" + data + "\nendstream";
    }
    std::string out = "%PDF-1.5\n%\xD0\xD4\xC5\xD8\n";
    std::map<int, std::size_t> at;
    for (const auto& [number, value] : o) {
        at[number] = out.size();
        out += std::to_string(number) + " 0 obj\n" + value + "\nendobj\n";
    }
    const int size = o.rbegin()->first + 1;
    const std::size_t table = out.size();
    out += "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
    for (int n = 1; n < size; ++n) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", at.count(n) ? at[n] : std::size_t{0});
        out += at.count(n) ? line : "0000000000 65535 f \n";
    }
    out += "trailer\n<< /Size " + std::to_string(size) +
           "\n/Root 6 0 R\n/Info 2 0 R\n/ID [<8A3C0F2B9D4E5F60718293A4B5C6D7E8> "
           "<8A3C0F2B9D4E5F60718293A4B5C6D7E8>] >>\nstartxref\n" +
           std::to_string(table) + "\n%%EOF\n";
    return {std::to_string(pages) + " pages as pdfTeX writes them", out};
}

test::produced_file produced_named(const std::string& name) {
    for (test::produced_file& f : test::produced_files())
        if (f.name == name) return f;
    for (test::produced_file& f : test::outside_files())
        if (f.name == name) return f;
    throw std::runtime_error("no file " + name);
}

}  // namespace

TEST(dangling_references, a_classic_file_with_an_update_reads_as_most_readers_read_it) {
    check_rows(produced_named("an update that adds links"), true);
}

TEST(dangling_references, pages_as_tex_writes_them_read_as_most_readers_read_them) {
    check_rows(tex_pages(40), false);
}

TEST(dangling_references, cross_reference_streams_read_as_most_readers_read_them) {
    check_rows(produced_named("object streams"), false);
}

TEST(dangling_references, a_form_mupdf_filled_reads_as_most_readers_read_it) {
    check_rows(produced_named("a form of 3 pages filled by MuPDF"), false);
}

TEST(dangling_references, a_page_with_notes_and_a_font_program_reads_as_most_readers_read_it) {
    check_rows(produced_named("a page with a TrueType program by MuPDF, 4 notes added"), false);
}

}  // namespace orvane
