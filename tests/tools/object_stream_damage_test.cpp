// An object stream whose header does not match its data, or whose data are
// damaged, is read as qpdf, poppler and MuPDF read it where most of them
// read every page whole, and is refused otherwise, by every step in one
// wording that names the stream, the object lost and the pages that lose
// what they draw from it. The header holds /N pairs of a number and an
// offset, the offsets rising; each object fills the bytes up to the next
// one. Damaged data give the objects that stand whole before the damage.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pdf/hand_pdf.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader_test_support.h"
#include "support/damaged_pdf.h"
#include "support/pdf_tools.h"
#include "support/step_pages.h"

namespace orvane {
namespace {

using test::hand_pdf;
using test::xref_row;

// The header as written: (number, offset) pairs, /N and /First.
struct packed_header {
    std::vector<std::pair<int, std::int64_t>> pairs;
    std::int64_t n = 0, first = 0;
    std::size_t data_size = 0;  // the inflated data's length
};

struct packed_shape {
    std::function<void(packed_header&)> header;       // edits the header
    std::function<void(std::string& deflated)> data;  // spoils the deflated data
    bool catalog_packed = false;                      // the catalog and tree stand in the stream too
    int pages = 4;
};

// `shape.pages` pages showing "P1", "P2" ... in the font 100. The page
// dictionaries (3, 4 ...) and the font stand in the object stream 101,
// after the catalog (1) and the tree (2) where the shape packs them; the
// content streams (30, 31 ...) stand loose, the cross-reference stream
// 102 ends the file.
std::string packed_pages(const packed_shape& shape = {}) {
    std::map<int, std::string> objects;
    std::string kids;
    for (int p = 0; p < shape.pages; ++p) kids += (p ? " " : "") + std::to_string(3 + p) + " 0 R";
    objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(shape.pages) +
                 " /MediaBox [0 0 595 842] >>";
    std::vector<int> packed;
    if (shape.catalog_packed) packed = {1, 2};
    for (int p = 0; p < shape.pages; ++p) {
        objects[3 + p] = "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 100 0 R >> >> /Contents " +
                         std::to_string(30 + p) + " 0 R >>";
        const std::string text = "BT /F1 24 Tf 72 720 Td (P" + std::to_string(p + 1) + ") Tj ET";
        objects[30 + p] =
            "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream";
        packed.push_back(3 + p);
    }
    objects[100] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    packed.push_back(100);

    hand_pdf h;
    std::vector<xref_row> rows(103, xref_row{0, 0, 0});
    for (const auto& [number, body] : objects)
        if (std::find(packed.begin(), packed.end(), number) == packed.end())
            rows[number] = {1, h.add(number, body), 0};
    packed_header header;
    std::string body;
    for (const int number : packed) {
        header.pairs.emplace_back(number, static_cast<std::int64_t>(body.size()));
        body += objects[number] + "\n";
    }
    std::string head;
    for (const auto& [number, offset] : header.pairs)
        head += std::to_string(number) + " " + std::to_string(offset) + " ";
    header.n = static_cast<std::int64_t>(packed.size());
    header.first = static_cast<std::int64_t>(head.size());
    header.data_size = head.size() + body.size();
    if (shape.header) {
        const std::int64_t first = header.first;
        shape.header(header);
        head.clear();
        for (const auto& [number, offset] : header.pairs)
            head += std::to_string(number) + " " + std::to_string(offset) + " ";
        // An offset of more digits moves the objects, and /First with them.
        if (header.first == first) header.first = static_cast<std::int64_t>(head.size());
    }
    std::string deflated = pdf::deflate(head + body);
    if (shape.data) shape.data(deflated);
    rows[101] = {1,
                 h.add(101, "<< /Type /ObjStm /N " + std::to_string(header.n) + " /First " +
                                std::to_string(header.first) + " /Length " + std::to_string(deflated.size()) +
                                " /Filter /FlateDecode >>\nstream\n" + deflated + "\nendstream"),
                 0};
    for (std::size_t k = 0; k < packed.size(); ++k)
        rows[static_cast<std::size_t>(packed[k])] = {2, 101, static_cast<std::int64_t>(k)};
    const auto table = static_cast<std::int64_t>(h.bytes.size());
    rows[102] = {1, table, 0};
    h.add_xref_stream(102, rows, "/Size 103 /Root 1 0 R");
    h.startxref(table);
    return h.bytes;
}

std::function<void(std::string&)> flip_at(std::function<std::size_t(std::size_t)> at) {
    return [at](std::string& data) {
        const std::size_t k = at(data.size());
        data[k] = static_cast<char>(static_cast<unsigned char>(data[k]) ^ 0xFF);
    };
}

std::vector<std::string> texts(int pages) {
    std::vector<std::string> out;
    for (int p = 1; p <= pages; ++p) out.push_back("P" + std::to_string(p));
    return out;
}

const std::vector<std::string> four = texts(4), four_blank(4, "");

std::string lost(const std::string& what, const std::string& pages = "") {
    return "The file is damaged: the object stream (object 101) cannot be unpacked, and with it " + what +
           " is lost" + (pages.empty() ? "" : "; pages " + pages + " lose what they draw from it") + ".";
}

struct damage_row {
    std::string shape;
    std::string bytes;
    // What most of qpdf, poppler and MuPDF read, page by page; nullopt where
    // no two of them read the same.
    std::optional<std::vector<std::string>> majority;
    std::string said;  // our refusal; "" where the file is read with every page whole
};

std::vector<damage_row> damage_rows() {
    const auto edit = [](std::function<void(packed_header&)> header) {
        packed_shape s;
        s.header = std::move(header);
        return packed_pages(s);
    };
    const auto spoil = [](std::function<void(std::string&)> data, int pages = 4) {
        packed_shape s;
        s.data = std::move(data);
        s.pages = pages;
        return packed_pages(s);
    };
    packed_shape catalog_first;
    catalog_first.catalog_packed = true;
    catalog_first.header = [](packed_header& h) { h.first += 2; };
    const std::string all_four = lost("page 1 (object 3)", "1–4");
    // The pages' words are drawn from the font alone: qpdf reads them from
    // the content and MuPDF draws them in a font of its own, poppler draws
    // none; all three lose the font.
    const std::string font_lost = lost("the font (object 100) that page 1 draws", "1–4");
    return {
        {"sound", packed_pages(), four, ""},
        {"/N one short: the font's pair past the count", edit([](packed_header& h) { --h.n; }), four,
         font_lost},
        {"/N one over", edit([](packed_header& h) { ++h.n; }), four_blank, all_four},
        {"/N 0", edit([](packed_header& h) { h.n = 0; }), four_blank, all_four},
        {"/N past the pairs", edit([](packed_header& h) { h.n = 100; }), four_blank, all_four},
        // The objects start at the blank before each: they read whole.
        {"/First one short", edit([](packed_header& h) { --h.first; }), four, ""},
        {"/First two short", edit([](packed_header& h) { h.first -= 2; }), four_blank, all_four},
        {"/First one over", edit([](packed_header& h) { ++h.first; }), four_blank, all_four},
        {"/First two over", edit([](packed_header& h) { h.first += 2; }), four_blank, all_four},
        {"/First 0", edit([](packed_header& h) { h.first = 0; }), four_blank, all_four},
        {"/First past the data",
         edit([](packed_header& h) { h.first = static_cast<std::int64_t>(h.data_size) + 10; }), four_blank,
         all_four},
        {"offsets falling: pages 1 and 2 swapped",
         edit([](packed_header& h) { std::swap(h.pairs[0].second, h.pairs[1].second); }), std::nullopt,
         lost("page 1 (object 3)", "1, 2")},
        {"an offset repeated: page 2 at page 1's",
         edit([](packed_header& h) { h.pairs[1].second = h.pairs[0].second; }), std::nullopt,
         lost("page 1 (object 3)", "1, 2")},
        // Page 3 read from inside its dictionary (a name), page 2 running
        // on into it: qpdf blanks page 3, poppler drops it, MuPDF blanks
        // pages 3 and 4.
        {"page 3 short of its slot", edit([](packed_header& h) { h.pairs[2].second += 10; }), std::nullopt,
         lost("page 2 (object 4)", "2, 3")},
        // Page 2 running past its slot into page 3, read from page 2's end.
        {"page 2 past its slot", edit([](packed_header& h) { h.pairs[2].second -= 8; }),
         std::vector<std::string>{"P1", "", "", ""}, lost("page 2 (object 4)", "2, 3")},
        {"the data's first byte", spoil(flip_at([](std::size_t) { return 0; })), four_blank, all_four},
        // The last byte is the data's check: every byte inflates as it was.
        {"the data's check", spoil(flip_at([](std::size_t n) { return n - 1; })), four, ""},
        {"the catalog's stream, /First two over", packed_pages(catalog_first), std::vector<std::string>{},
         "The file is damaged: the object stream (object 101) cannot be unpacked, and with it the catalog "
         "(object 1) is lost."},
    };
}

// Most of the other readers read each row as it says.
TEST(object_stream_damage, the_other_readers_read_each_row_as_it_says) {
    for (const damage_row& row : damage_rows()) {
        SCOPED_TRACE(row.shape);
        const test::majority_check read = test::most_readers_read(row.bytes, row.majority);
        EXPECT_TRUE(read.held) << read.said;
    }
}

// The reader reads the rows most readers read whole, with every page, and
// refuses the others naming the stream, the object and the pages.
TEST(object_stream_damage, the_reader_reads_what_most_readers_read_or_names_what_is_lost) {
    for (const damage_row& row : damage_rows()) {
        SCOPED_TRACE(row.shape);
        test::read_result r;
        test::analyze_file(r, row.bytes);
        if (row.said.empty()) {
            EXPECT_TRUE(r.ok) << (r.port.messages.empty() ? "" : r.port.messages.front());
            EXPECT_EQ(r.state.pages.size(), row.majority->size());
            EXPECT_TRUE(r.port.messages.empty());
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.port.messages, std::vector<std::string>{row.said});
    }
}

// Every step writes for the rows it reads what it writes for the sound
// file, page for page, and refuses the others with the reader's one
// refusal, naming the file, writing nothing.
TEST(object_stream_damage, every_step_writes_what_the_sound_file_gives_or_refuses_in_one_wording) {
    std::vector<damage_row> rows;
    for (damage_row& row : damage_rows())
        if (row.shape.starts_with("/N one over") || row.shape.starts_with("/First one") ||
            row.shape.starts_with("page 3 short") || row.shape.starts_with("the data's check") ||
            row.shape.starts_with("the catalog's"))
            rows.push_back(std::move(row));
    ASSERT_EQ(rows.size(), 6U);
    const std::string sound = packed_pages();
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const test::step_pages expected = test::run_step_pages(tools, word, line, sound);
            for (const damage_row& row : rows) {
                SCOPED_TRACE(row.shape);
                if (!row.said.empty()) {
                    const test::step_pages got =
                        test::run_step_pages(tools, word, line, row.bytes, test::page_renderer::none);
                    std::string named = row.said;
                    named.replace(0, 9, "The file job.pdf ");
                    // Told once, first (combine then says it could not).
                    EXPECT_EQ(got.said, named);
                    ASSERT_FALSE(got.messages.empty());
                    EXPECT_EQ(got.messages.front(), named);
                    EXPECT_EQ(std::count(got.messages.begin(), got.messages.end(), named), 1);
                    EXPECT_TRUE(got.files.empty());
                    continue;
                }
                test::expect_same_pages(expected, test::run_step_pages(tools, word, line, row.bytes));
            }
        });
}

// Data damaged after what the pages need give the objects before the
// damage, as the other readers take them: a page whose dictionary the
// damage took is named, with the pages after it; one whose dictionary
// came before it is read.
TEST(object_stream_damage, damaged_data_give_the_objects_before_the_damage) {
    // Twelve pages: the font comes last, so the pages all lose it, unless
    // the damage falls after it, in the check.
    const std::string sound = packed_pages(packed_shape{{}, {}, false, 12});
    test::read_result whole;
    test::analyze_file(whole, sound);
    ASSERT_TRUE(whole.ok);
    for (const std::size_t back : {std::size_t{1}, std::size_t{2}}) {
        packed_shape s;
        s.pages = 12;
        s.data = flip_at([back](std::size_t n) { return n - back; });
        const std::string bytes = packed_pages(s);
        SCOPED_TRACE(back);
        test::read_result r;
        test::analyze_file(r, bytes);
        if (r.ok) {
            EXPECT_EQ(r.state.pages.size(), 12U);
            for (int p = 3; p < 15; ++p)
                EXPECT_EQ(pdf::find_object(r.state, p), pdf::find_object(whole.state, p)) << p;
        } else {
            ASSERT_EQ(r.port.messages.size(), 1U);
            EXPECT_NE(r.port.messages.front().find("the object stream (object 101) cannot be unpacked"),
                      std::string::npos)
                << r.port.messages.front();
            // Whatever it gave is as the sound file holds it.
            for (int p = 3; p < 15; ++p) {
                const std::string_view got = pdf::find_object(r.state, p);
                if (!got.empty()) EXPECT_EQ(got, pdf::find_object(whole.state, p)) << p;
            }
        }
    }
}

}  // namespace
}  // namespace orvane
