#include <algorithm>
#include <cstdio>
#include <future>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <string>
#include <utility>

#include "pdf/reader/object_lookup.h"
#include "pdf/reader/xref_reader.h"
#include "pdf/reader_test_support.h"
#include "support/cut_copies.h"
#include "support/damaged_pdf.h"
#include "support/pdf_tools.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

using reading = std::optional<test::file_reading>;

// One file as the three readers read it, and the revisions it could be
// read at whole: the file's newest and the one before its last update.
struct produced_reading {
    test::produced_file file;
    std::vector<test::file_reading> revisions;
};

reading majority_of(const test::readers_reading& read) {
    const auto agreed = read.majority();
    return agreed ? *agreed : std::nullopt;
}

const std::vector<produced_reading>& produced() {
    static const std::vector<produced_reading> all = [] {
        std::vector<test::produced_file> files = test::produced_files();
        for (test::produced_file& outside : test::outside_files()) files.push_back(std::move(outside));
        std::vector<produced_reading> read;
        for (test::produced_file& file : files) {
            produced_reading one{std::move(file), {}};
            const std::string& bytes = one.file.bytes;
            if (const reading whole = majority_of(test::read_by_the_other_readers(bytes)))
                one.revisions.push_back(*whole);
            // The revision before the last update ends at the "%%EOF" before
            // the last table (a linearized file's first section is none).
            const std::size_t end = bytes.rfind("%%EOF", bytes.rfind("startxref") - 1);
            if (end != std::string::npos && bytes.find("/Linearized") == std::string::npos)
                if (const reading older =
                        majority_of(test::read_by_the_other_readers(bytes.substr(0, end + 5))))
                    one.revisions.push_back(*older);
            read.push_back(std::move(one));
        }
        return read;
    }();
    return all;
}

const produced_reading& produced_named(const std::string& name) {
    for (const produced_reading& p : produced())
        if (p.file.name == name) return p;
    throw std::runtime_error("no file " + name);
}

// Every file a step wrote, each as poppler reads it.
std::map<std::string, reading> readings_of(const test::step_pages& run) {
    std::map<std::string, reading> out;
    for (const auto& [name, bytes] : run.files) out[name] = test::poppler_reading(bytes);
    return out;
}

std::string shown(const reading& r) {
    if (!r) return "refused";
    int annotations = 0;
    for (std::size_t k = 0; k < r->annotations.size() && k < r->words.size(); ++k)
        annotations += r->annotations[k];
    std::size_t words = 0;
    for (const std::string& page : r->words)
        if (!page.empty()) words += 1 + static_cast<std::size_t>(std::count(page.begin(), page.end(), ' '));
    return std::to_string(r->words.size()) + " pages, " + std::to_string(words) + " words, " +
           std::to_string(annotations) + " annotations";
}

struct copy_row {
    const produced_reading* from = nullptr;
    test::cut_copy copy;
    test::readers_reading read;
};

// Every cut and appended copy of the table, with what the three readers
// read of it (read at once: each reading waits on outside programs).
std::vector<copy_row> copy_table() {
    std::vector<copy_row> rows;
    for (const produced_reading& p : produced()) {
        const bool outside = p.file.name.find("MuPDF") != std::string::npos ||
                             p.file.name.find("qpdf") != std::string::npos ||
                             p.file.name.find("hybrid") != std::string::npos;
        for (test::cut_copy& cut : test::cut_copies(p.file, outside))
            rows.push_back({&p, std::move(cut), {}});
        const bool appended = p.file.name == "an update that adds 22 pages to 1" || outside;
        if (appended)
            for (test::cut_copy& tail : test::appended_copies(p.file))
                rows.push_back({&p, std::move(tail), {}});
    }
    std::vector<std::future<test::readers_reading>> readings;
    constexpr std::size_t at_once = 4;
    for (std::size_t start = 0; start < rows.size(); start += at_once) {
        readings.clear();
        for (std::size_t k = start; k < std::min(rows.size(), start + at_once); ++k)
            readings.push_back(
                std::async(std::launch::async, test::read_by_the_other_readers, rows[k].copy.bytes));
        for (std::size_t k = start; k < std::min(rows.size(), start + at_once); ++k)
            rows[k].read = readings[k - start].get();
    }
    return rows;
}

bool is_a_revision(const produced_reading& p, const test::file_reading& r) {
    return std::find(p.revisions.begin(), p.revisions.end(), r) != p.revisions.end();
}

}  // namespace

// Each producer's file, whole, is read alike by qpdf, poppler and MuPDF:
// every page's words, every link and every annotation.
TEST(cut_revisions, the_other_readers_read_each_whole_file_alike) {
    for (const produced_reading& p : produced()) {
        SCOPED_TRACE(p.file.name);
        const test::readers_reading read = test::read_by_the_other_readers(p.file.bytes);
        ASSERT_TRUE(read.qpdf);
        EXPECT_EQ(read.qpdf, read.poppler);
        EXPECT_EQ(read.qpdf, read.mupdf);
        ASSERT_FALSE(p.revisions.empty());
    }
}

// Each cut and appended copy of a file from other producers, as the
// majority of qpdf, poppler and MuPDF reads it: a step that copies every
// page writes what they read (every page, word and annotation), or, only
// where they read no whole revision of the file, refuses it by name. Where
// two of them read no page (no trailer dictionary for qpdf and poppler, a
// dictionary cut short for MuPDF's repair), it refuses by name or writes a
// whole revision of the file, every object of it found. A copy that keeps every object of its newest
// revision (cut in its "startxref" line, or followed by bytes after its
// "%%EOF") is never refused. No output names an object it lacks.
TEST(cut_revisions, every_cut_and_appended_copy_reads_as_most_readers_read_it) {
    const auto tools = tools::builtin_tools();
    const std::string refusal = pdf::incomplete_file_refusal("job.pdf");
    std::cout << "copy | qpdf | poppler | MuPDF | majority | the step words\n";
    for (const copy_row& row : copy_table()) {
        SCOPED_TRACE(row.copy.name);
        const test::step_pages got =
            test::run_step_pages(tools, "page_labels", "", row.copy.bytes, test::page_renderer::none);
        const auto agreed = row.read.majority();
        reading wrote;
        if (!got.files.empty()) {
            ASSERT_EQ(got.files.size(), 1U);
            wrote = test::poppler_reading(got.files.begin()->second);
            EXPECT_TRUE(got.faults.empty()) << got.faults.begin()->second;
            test::temp_folder dir;
            test::write_bytes(dir / "out.pdf", got.files.begin()->second);
            const std::string said = test::run_program({"pdftotext", (dir / "out.pdf").string(), "-"}).output;
            EXPECT_EQ(said.find("not found"), std::string::npos) << said;
            EXPECT_EQ(said.find("rror"), std::string::npos) << said;
        }
        std::cout << row.copy.name << " | " << shown(row.read.qpdf) << " | " << shown(row.read.poppler)
                  << " | " << shown(row.read.mupdf) << " | " << (agreed ? shown(*agreed) : "none") << " | "
                  << (got.files.empty()
                          ? (got.said.find(refusal) != std::string::npos ? "refused by name"
                                                                         : "refused: " + got.said)
                          : shown(wrote))
                  << "\n";
        if (agreed && *agreed) {
            if (wrote) {
                EXPECT_EQ(*wrote, **agreed);
                continue;
            }
            // A refusal only of what no whole revision gives them.
            EXPECT_FALSE(is_a_revision(*row.from, **agreed)) << got.said;
            EXPECT_FALSE(row.copy.keeps_every_object) << got.said;
            EXPECT_TRUE(test::is_incomplete_file_refusal(got.said, "job.pdf")) << got.said;
            continue;
        }
        if (wrote) {
            // Only a whole revision: every object of it was found.
            EXPECT_TRUE(is_a_revision(*row.from, *wrote)) << ::testing::PrintToString(*wrote);
        } else {
            EXPECT_TRUE(test::is_incomplete_file_refusal(got.said, "job.pdf")) << got.said;
        }
    }
}

// Every step reads the shapes of the table as the majority does: a file
// cut inside its last table, its last whole "startxref" more than a
// kilobyte before its end (read at its newest revision from its objects), a sound file followed by an object
// header (read by its table) and a file cut inside its font program (refused by name). Each step writes for
// the copy what it writes for the majority's rewrite, or refuses it by name where the majority refuses.
TEST(cut_revisions, every_step_reads_each_shape_as_most_readers_read_it) {
    const produced_reading& notes = produced_named("14 pages by Ghostscript, 4 notes added by MuPDF");
    const produced_reading& truetype =
        produced_named("a page with a TrueType program by MuPDF, 4 notes added");
    std::vector<test::cut_copy> shapes;
    for (test::cut_copy& cut : test::cut_copies(notes.file, true))
        if (cut.name.find("cut inside its last table") != std::string::npos) shapes.push_back(std::move(cut));
    shapes.push_back(test::appended_copies(notes.file).front());
    for (test::cut_copy& cut : test::cut_copies(truetype.file, true))
        if (cut.name.find("at 50 %") != std::string::npos) shapes.push_back(std::move(cut));
    ASSERT_EQ(shapes.size(), 3U);
    for (const test::cut_copy& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const test::readers_reading read = test::read_by_the_other_readers(shape.bytes);
        const auto agreed = read.majority();
        ASSERT_TRUE(agreed);
        test::for_each_page_step(
            [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
                const test::step_pages got =
                    test::run_step_pages(tools, word, line, shape.bytes, test::page_renderer::none);
                if (!*agreed) {
                    EXPECT_TRUE(got.files.empty());
                    EXPECT_TRUE(test::is_incomplete_file_refusal(got.said, "job.pdf")) << got.said;
                    return;
                }
                const test::step_pages expected =
                    test::run_step_pages(tools, word, line, read.expected_file, test::page_renderer::none);
                EXPECT_EQ(got.said, expected.said);
                EXPECT_TRUE(got.faults.empty()) << got.faults.begin()->second;
                EXPECT_EQ(readings_of(got), readings_of(expected));
            });
    }
}

namespace {

// Three pages (P1, P2, P3, each an A4 page of Helvetica 24 at 72 720) with
// their table and trailer at the file's start, as a linearized file keeps
// its first page's, and the object `last` ("length": page 3's content's
// /Length, an object of its own; "content": page 3's content stream;
// "font": page 3's font) written last before an information dictionary.
// Cut at its end, the file keeps the trailer every reader rebuilds from.
std::string table_first_file(const std::string& last) {
    const std::string p3 = "BT /F1 24 Tf 72 720 Td (P3) Tj ET";
    const auto stream = [](const std::string& text) {
        return "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream";
    };
    const auto page = [](int font, int content) {
        return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 " +
               std::to_string(font) + " 0 R >> >> /Contents " + std::to_string(content) + " 0 R >>";
    };
    std::vector<std::pair<int, std::string>> o = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Count 3 /Kids [3 0 R 4 0 R 9 0 R] >>"},
        {3, page(7, 5)},
        {4, page(7, 6)},
        {9, page(8, 10)},
        {5, stream("BT /F1 24 Tf 72 720 Td (P1) Tj ET")},
        {6, stream("BT /F1 24 Tf 72 720 Td (P2) Tj ET")},
        {7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}};
    const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Name /F1 >>";
    if (last == "length") {
        o.push_back({8, font});
        o.push_back({10, "<< /Length 11 0 R >>\nstream\n" + p3 + "\nendstream"});
        o.push_back({11, std::to_string(p3.size())});
    } else if (last == "content") {
        o.push_back({8, font});
        o.push_back({10, stream(p3)});
    } else {
        o.push_back({10, stream(p3)});
        o.push_back({8, font});
    }
    o.push_back({12, "<< /Producer (a table-first writer) >>"});
    const std::string head = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    const int size = 13;
    const auto table = [&](const std::map<int, std::size_t>& at) {
        std::string t = "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
        for (int n = 1; n < size; ++n) {
            char row[24];
            std::snprintf(row, sizeof row, "%010zu 00000 n \n", at.count(n) ? at.at(n) : std::size_t{0});
            t += at.count(n) ? std::string(row) : "0000000000 65535 f \n";
        }
        return t + "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R >>\n";
    };
    const std::size_t first = head.size() + table({}).size();
    std::map<int, std::size_t> at;
    std::string body;
    for (const auto& [n, text] : o) {
        at[n] = first + body.size();
        body += std::to_string(n) + " 0 obj\n" + text + "\nendobj\n";
    }
    return head + table(at) + body + "startxref\n" + std::to_string(head.size()) + "\n%%EOF\n";
}

struct keyword_cut {
    std::string name;
    std::string bytes;
};

// Each shape cut at every byte of its last object's "endobj" and, for a
// stream, of its "endstream", and one byte into the next object's header.
std::vector<keyword_cut> keyword_cuts() {
    std::vector<keyword_cut> cuts;
    for (const std::string last : {"length", "content", "font"}) {
        const std::string whole = table_first_file(last);
        const std::size_t next = whole.find("\n12 0 obj") + 1;
        const std::size_t endobj = whole.rfind("endobj", next);
        const std::size_t object = whole.rfind(" 0 obj", endobj);
        const std::size_t endstream = whole.find("endstream", object);
        for (std::size_t k = 0; k <= 6; ++k)
            cuts.push_back({last + ", cut " + std::to_string(k) + " bytes into its endobj",
                            whole.substr(0, endobj + k)});
        if (endstream < endobj)
            for (std::size_t k = 0; k <= 9; ++k)
                cuts.push_back({last + ", cut " + std::to_string(k) + " bytes into its endstream",
                                whole.substr(0, endstream + k)});
        cuts.push_back({last + ", cut one byte into the next header", whole.substr(0, next + 1)});
    }
    return cuts;
}

}  // namespace

// A file whose end cuts its last object's closing keyword, the object's
// value (a stream's data) whole: the majority of qpdf, poppler and MuPDF
// reads every page and word (qpdf alone reads a stream or font cut so as
// nothing), and so does the reader; a step that copies every page writes
// them all, and every step writes for the three cuts the issue found what
// it writes for the majority's rewrite.
TEST(cut_revisions, an_object_whole_but_for_its_closing_keyword_is_read) {
    const auto tools = tools::builtin_tools();
    const std::vector<keyword_cut> cuts = keyword_cuts();
    std::cout << "copy | qpdf | poppler | MuPDF | page_labels\n";
    for (const keyword_cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        const test::readers_reading read = test::read_by_the_other_readers(cut.bytes);
        const auto agreed = read.majority();
        ASSERT_TRUE(agreed && *agreed);
        EXPECT_EQ((*agreed)->words.size(), 3U);
        const test::step_pages got =
            test::run_step_pages(tools, "page_labels", "", cut.bytes, test::page_renderer::none);
        std::cout << cut.name << " | " << shown(read.qpdf) << " | " << shown(read.poppler) << " | "
                  << shown(read.mupdf) << " | " << (got.files.empty() ? "refused: " + got.said : "written")
                  << "\n";
        ASSERT_EQ(got.files.size(), 1U) << got.said;
        EXPECT_TRUE(got.faults.empty()) << got.faults.begin()->second;
        EXPECT_EQ(test::poppler_reading(got.files.begin()->second), **agreed);
    }
    for (const std::string shape :
         {"length, cut 3 bytes into its endobj", "content, cut 4 bytes into its endstream",
          "font, cut 3 bytes into its endobj"}) {
        SCOPED_TRACE(shape);
        const auto cut =
            std::find_if(cuts.begin(), cuts.end(), [&](const keyword_cut& c) { return c.name == shape; });
        ASSERT_NE(cut, cuts.end());
        const test::readers_reading read = test::read_by_the_other_readers(cut->bytes);
        test::for_each_page_step([&](const scripts::tool_registry& step_tools, const std::string& word,
                                     const std::string& line) {
            const test::step_pages got =
                test::run_step_pages(step_tools, word, line, cut->bytes, test::page_renderer::none);
            const test::step_pages expected =
                test::run_step_pages(step_tools, word, line, read.expected_file, test::page_renderer::none);
            EXPECT_EQ(got.said, expected.said);
            EXPECT_TRUE(got.faults.empty()) << got.faults.begin()->second;
            EXPECT_EQ(readings_of(got), readings_of(expected));
        });
    }
}

// Where the table is rebuilt by a scan, an object whose value follows its
// "obj" with no white space, or after a carriage return or a tab, is found
// as MuPDF's repair finds it: an array, a dictionary, a string, a name
// and a number.
TEST(cut_revisions, a_rebuilt_table_finds_every_object_however_its_value_follows_obj) {
    const std::vector<std::pair<std::string, std::string>> values = {
        {"[3 0 R /Fit]", "/Fit"},
        {"<</K 17>>", "/K 17"},
        {"(a string)", "(a string)"},
        {"/AName", "/AName"},
        {"\r42", "42"},
        {"\t[7 8]", "7 8"},
        {"<</Length 3>>stream\r\nabc\r\nendstream", "abc"}};
    const int first = 6;
    std::string catalog = "<< /Type /Catalog /Pages 2 0 R";
    for (std::size_t k = 0; k < values.size(); ++k)
        catalog += " /V" + std::to_string(k) + " " + std::to_string(first + k) + " 0 R";
    std::string file =
        "%PDF-1.4\n1 0 obj" + catalog + " >>\nendobj\n" +
        "2 0 obj<< /Type /Pages /Count 1 /Kids [3 0 R] >>\nendobj\n" +
        "3 0 obj<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>\nendobj\n" +
        "4 0 obj<< /Length 33 >>stream\nBT /F1 24 Tf 72 720 Td (P1) Tj ET\nendstream\nendobj\n" +
        "5 0 obj<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n";
    for (std::size_t k = 0; k < values.size(); ++k)
        file += std::to_string(first + k) + " 0 obj" + values[k].first + "\nendobj\n";
    // No table at all: every reader rebuilds it.
    file += "trailer\n<< /Size " + std::to_string(first + values.size()) + " /Root 1 0 R >>\n%%EOF\n";

    test::temp_folder dir;
    test::write_bytes(dir / "in.pdf", file);
    test::read_result r;
    test::analyze_file(r, file);
    ASSERT_TRUE(r.ok) << (r.port.messages.empty() ? "" : r.port.messages.front());
    EXPECT_TRUE(r.state.xref_rebuilt);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::int64_t number = first + static_cast<std::int64_t>(k);
        SCOPED_TRACE(values[k].first);
        const std::string shown =
            test::run_program({"mutool", "show", (dir / "in.pdf").string(), std::to_string(number)}).output;
        ASSERT_NE(shown.find(values[k].second), std::string::npos) << shown;
        EXPECT_NE(std::string(pdf::get_object(r.state, number, r.port)).find(values[k].second),
                  std::string::npos);
    }
    EXPECT_TRUE(r.port.messages.empty());
}

}  // namespace orvane
