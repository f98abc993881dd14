// A page entry that no reader can read is none, and a page takes what it
// inherits from the node that lists it, through every step word, read back
// apart from the code (poppler's sizes, turns, boxes, words and where they
// stand, qpdf's check and objects). Five pages under a node that gives them their
// turn, itself under a root that gives them A4 and their font:
// - a /Rotate by reference to "9 0 obj null";
// - a /MediaBox by reference to that null object;
// - a /Parent naming a number the file lacks (the node lists the page);
// - a /MediaBox "[0 0 1e20 842]", which no reader reads as four numbers;
// - a /Resources and a /CropBox by reference to the null object.
// poppler shows each as A4 at the node's turn with its word in the node's
// font, as it shows the same pages with every entry written on each: every
// step writes the same pages from both files. Each file stands at one turn
// of 0, 90, 180 and 270, so that the imposing tools, which take pages of
// one size, take all five.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "pdf/hand_pdf.h"
#include "support/damaged_pdf.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_pages.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> words{"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
const int turns[] = {0, 90, 180, 270};

// Page k's content: a bar whose length tells the pages apart, a line that
// shows which way up the page stands, and its word in the font its
// resources name.
std::string content_of(std::size_t k) {
    const std::string data =
        "0 0 0 1 k 40 40 " + std::to_string(100 + 60 * k) +
        " 40 re f 1 0 0 RG 6 w 40 780 m 400 500 l 560 800 l S BT /F1 36 Tf 100 450 Td (" + words[k] +
        ") Tj ET";
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
const std::string a4 = "[0 0 595 842]";

// Pages 10 to 14, their contents 20 to 24; 9 is the null object, 30 the
// resources, 31 the font. Number 99 is none of the file's.
std::string unreadable_entries_pdf(int turn) {
    std::map<int, std::string> o{
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 5 /MediaBox " + a4 + " /Resources 30 0 R >>"},
        {3, "<< /Type /Pages /Parent 2 0 R /Kids [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] /Count 5 /Rotate " +
                std::to_string(turn) + " >>"},
        {9, "null"},
        {10, "<< /Type /Page /Parent 3 0 R /Rotate 9 0 R /Contents 20 0 R >>"},
        {11, "<< /Type /Page /Parent 3 0 R /MediaBox 9 0 R /Contents 21 0 R >>"},
        {12, "<< /Type /Page /Parent 99 0 R /Contents 22 0 R >>"},
        {13, "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 1e20 842] /Contents 23 0 R >>"},
        {14, "<< /Type /Page /Parent 3 0 R /Resources 9 0 R /CropBox 9 0 R /Contents 24 0 R >>"},
        {30, "<< /Font << /F1 31 0 R >> >>"},
        {31, font},
    };
    for (std::size_t k = 0; k < words.size(); ++k) o[20 + static_cast<int>(k)] = content_of(k);
    return test::classic_pdf(o, 1);
}

// The same pages with every entry their own, under one node.
std::string own_entries_pdf(int turn) {
    std::map<int, std::string> o{
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] /Count 5 >>"},
        {31, font}};
    for (std::size_t k = 0; k < words.size(); ++k) {
        const int n = static_cast<int>(k);
        o[10 + n] = "<< /Type /Page /Parent 2 0 R /MediaBox " + a4 + " /Rotate " + std::to_string(turn) +
                    " /Resources << /Font << /F1 31 0 R >> >> /Contents " + std::to_string(20 + n) +
                    " 0 R >>";
        o[20 + n] = content_of(k);
    }
    return test::classic_pdf(o, 1);
}

// What poppler says of each page of a file: its size, turn and words, and
// anything it complains of.
struct shown_file {
    std::vector<test::page_size> sizes;
    std::vector<test::page_boxes_read> boxes;
    std::vector<std::string> texts;
    std::vector<std::vector<test::placed_word>> words;
    std::string complaints;
};

shown_file shown(const fs::path& file) {
    shown_file s;
    s.sizes = test::pdfinfo_page_sizes(file);
    s.boxes = test::pdfinfo_boxes(file);
    const test::file_words words = test::words_of(file);
    for (const auto& page : words.pages) {
        std::string text;
        for (const test::placed_word& w : page) text += (text.empty() ? "" : " ") + w.text;
        s.texts.push_back(text);
    }
    s.words = words.pages;
    s.complaints = words.output;
    return s;
}

void expect_same_shown(const shown_file& got, const shown_file& expected) {
    EXPECT_EQ(got.texts, expected.texts);
    // Its pages' words and nothing else: no object it names is missing.
    EXPECT_EQ(got.complaints, expected.complaints);
    ASSERT_EQ(got.sizes.size(), expected.sizes.size());
    ASSERT_EQ(got.boxes.size(), expected.boxes.size());
    for (std::size_t p = 0; p < got.sizes.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_EQ(got.sizes[p].rotate, expected.sizes[p].rotate);
        EXPECT_NEAR(got.sizes[p].width, expected.sizes[p].width, 0.01);
        EXPECT_NEAR(got.sizes[p].height, expected.sizes[p].height, 0.01);
        EXPECT_EQ(got.boxes[p].media, expected.boxes[p].media);
        EXPECT_EQ(got.boxes[p].crop, expected.boxes[p].crop);
    }
    // Each word where the other file's stands, which way up it stands.
    ASSERT_EQ(got.words.size(), expected.words.size());
    for (std::size_t p = 0; p < got.words.size(); ++p) {
        ASSERT_EQ(got.words[p].size(), expected.words[p].size()) << "page " << p + 1;
        for (std::size_t w = 0; w < got.words[p].size(); ++w) {
            const test::word_box &a = got.words[p][w].box, &b = expected.words[p][w].box;
            EXPECT_NEAR(a.x_min, b.x_min, 0.01) << got.words[p][w].text;
            EXPECT_NEAR(a.y_min, b.y_min, 0.01) << got.words[p][w].text;
            EXPECT_NEAR(a.x_max, b.x_max, 0.01) << got.words[p][w].text;
            EXPECT_NEAR(a.y_max, b.y_max, 0.01) << got.words[p][w].text;
        }
    }
}

// A step's files of the file whose tree gives the entries (`got`) beside
// those of the file whose pages hold them themselves (`from_own`), written
// into `folder`: each passes qpdf's check, names no object it lacks and
// shows what its twin shows.
void expect_written_as_from_own(const test::step_pages& got, const test::step_pages& from_own,
                                const fs::path& folder) {
    EXPECT_TRUE(got.faults.empty()) << got.faults.begin()->second;
    ASSERT_EQ(got.files.size(), from_own.files.size());
    fs::create_directory(folder);
    for (const auto& [name, bytes] : got.files) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(from_own.files.count(name));
        const fs::path out = folder / name, expected = folder / ("own-" + name);
        test::write_bytes(out, bytes);
        test::write_bytes(expected, from_own.files.at(name));
        const auto doc = test::qpdf_json_pages(out);
        ASSERT_TRUE(doc.has_value());
        EXPECT_EQ(test::unresolved_references(*doc), std::vector<std::string>{});
        expect_same_shown(shown(out), shown(expected));
    }
}

// The oracle: poppler shows every page of each file A4 at the node's turn
// with its word, as it shows the pages of their own entries.
TEST(entries_the_node_gives_through_tools, poppler_shows_each_page_as_its_node_gives_it) {
    const test::temp_folder dir;
    for (const int turn : turns) {
        SCOPED_TRACE("turned " + std::to_string(turn));
        test::write_bytes(dir / "source.pdf", unreadable_entries_pdf(turn));
        test::write_bytes(dir / "own.pdf", own_entries_pdf(turn));
        const shown_file source = shown(dir / "source.pdf"), own = shown(dir / "own.pdf");
        ASSERT_EQ(source.sizes.size(), words.size());
        for (std::size_t p = 0; p < words.size(); ++p) {
            EXPECT_EQ(source.sizes[p].rotate, turn) << words[p];
            EXPECT_NEAR(source.sizes[p].width, 595, 0.01) << words[p];
            EXPECT_NEAR(source.sizes[p].height, 842, 0.01) << words[p];
            EXPECT_EQ(source.texts[p], words[p]);
        }
        expect_same_shown(source, own);
    }
}

// Every step on each file: nothing is refused, the outputs pass qpdf's
// check, every reference in them leads to an object they hold, poppler
// complains of nothing in them that it does not say of the other file's,
// and each page measures, turns and reads as the step's page from the file
// of the pages' own entries, each word placed where it stands there.
TEST(entries_the_node_gives_through_tools, every_step_writes_each_page_as_the_node_that_lists_it_gives_it) {
    const test::temp_folder dir;
    int run = 0;
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            for (const int turn : turns) {
                SCOPED_TRACE("turned " + std::to_string(turn));
                const test::step_pages from_own =
                    test::run_step_pages(tools, word, line, own_entries_pdf(turn), test::page_renderer::none);
                const test::step_pages got = test::run_step_pages(
                    tools, word, line, unreadable_entries_pdf(turn), test::page_renderer::none);
                // Nothing refused: multiple copies' cell is made from the size
                // poppler shows.
                EXPECT_EQ(from_own.said, "");
                EXPECT_EQ(got.said, "");
                expect_written_as_from_own(got, from_own, dir / std::to_string(++run));
            }
        });
}

// Entries that read as no value of their own type, on the page and on the
// node above it: a chain of references that ends in null ("40 0 obj 41 0
// R", "41 0 obj null"), a value of another type ("[1 2]", a reference to
// "42" or to a name). The tree gives every page A4 cut to [10 10 585 832],
// Helvetica and a turn of 90: given by the node that lists the pages (the
// bad entries on the pages alone), or by the root above a node that writes
// a bad entry of each key itself (the pages take the root's through two
// levels). Each page shows one page's shapes.
struct chained_page {
    std::string word;
    std::string entries;
};
const std::vector<chained_page> chained_pages{
    {"Alpha", "/Resources 40 0 R"},
    {"Bravo", "/Resources [1 2]"},
    {"Charlie", "/Resources 43 0 R"},
    {"Delta", "/MediaBox 40 0 R /CropBox [1 2]"},
    {"Echo", "/MediaBox 43 0 R /CropBox 40 0 R /Rotate 40 0 R"},
    {"Foxtrot", "/Rotate [1 2] /CropBox 44 0 R"},
    {"Golf", "/Rotate 44 0 R /MediaBox (A4)"},
};
const std::string chained_crop = "[10 10 585 832]";
const std::string tree_gives =
    " /MediaBox " + a4 + " /CropBox " + chained_crop + " /Rotate 90 /Resources << /Font << /F1 31 0 R >> >>";

std::string chained_content(std::size_t k) {
    const std::string data =
        "0 0 0 1 k 40 40 " + std::to_string(100 + 50 * k) +
        " 40 re f 1 0 0 RG 6 w 40 780 m 400 500 l 560 800 l S BT /F1 36 Tf 100 450 Td (" +
        chained_pages[k].word + ") Tj ET";
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// Pages 10 on, their contents 20 on; 40 leads by 41 to null, 43 is 42, 44
// a name.
std::string chained_entries_pdf(int depth) {
    std::string kids;
    for (std::size_t k = 0; k < chained_pages.size(); ++k) kids += " " + std::to_string(10 + k) + " 0 R";
    const std::string count = std::to_string(chained_pages.size());
    std::map<int, std::string> o{
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count " + count + (depth == 2 ? tree_gives : "") + " >>"},
        {3,
         "<< /Type /Pages /Parent 2 0 R /Kids [" + kids + " ] /Count " + count +
             (depth == 2 ? " /Resources 40 0 R /MediaBox [1 2] /CropBox 43 0 R /Rotate 44 0 R" : tree_gives) +
             " >>"},
        {31, font},
        {40, "41 0 R"},
        {41, "null"},
        {43, "42"},
        {44, "/Ninety"},
    };
    for (std::size_t k = 0; k < chained_pages.size(); ++k) {
        const int n = static_cast<int>(k);
        o[10 + n] = "<< /Type /Page /Parent 3 0 R " + chained_pages[k].entries + " /Contents " +
                    std::to_string(20 + n) + " 0 R >>";
        o[20 + n] = chained_content(k);
    }
    return test::classic_pdf(o, 1);
}

// The same pages with the tree's entries their own, under one node.
std::string chained_own_pdf() {
    std::string kids;
    for (std::size_t k = 0; k < chained_pages.size(); ++k) kids += " " + std::to_string(10 + k) + " 0 R";
    std::map<int, std::string> o{
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [" + kids + " ] /Count " + std::to_string(chained_pages.size()) + " >>"},
        {31, font}};
    for (std::size_t k = 0; k < chained_pages.size(); ++k) {
        const int n = static_cast<int>(k);
        o[10 + n] =
            "<< /Type /Page /Parent 2 0 R" + tree_gives + " /Contents " + std::to_string(20 + n) + " 0 R >>";
        o[20 + n] = chained_content(k);
    }
    return test::classic_pdf(o, 1);
}

// The oracle: poppler shows every page at both depths A4 cut to the tree's
// crop, turned 90, with its word in the tree's font, as it shows the pages
// of their own entries.
TEST(entries_the_node_gives_through_tools,
     poppler_shows_an_entry_of_no_value_of_its_type_as_the_tree_gives_it) {
    const test::temp_folder dir;
    test::write_bytes(dir / "own.pdf", chained_own_pdf());
    const shown_file own = shown(dir / "own.pdf");
    for (const int depth : {1, 2}) {
        SCOPED_TRACE("the tree's entries " + std::to_string(depth) + " levels up");
        test::write_bytes(dir / "source.pdf", chained_entries_pdf(depth));
        const shown_file source = shown(dir / "source.pdf");
        ASSERT_EQ(source.sizes.size(), chained_pages.size());
        for (std::size_t p = 0; p < chained_pages.size(); ++p) {
            SCOPED_TRACE(chained_pages[p].entries);
            EXPECT_EQ(source.sizes[p].rotate, 90);
            EXPECT_NEAR(source.sizes[p].width, 575, 0.01);
            EXPECT_NEAR(source.sizes[p].height, 822, 0.01);
            EXPECT_EQ(source.texts[p], chained_pages[p].word);
        }
        expect_same_shown(source, own);
    }
}

// Every step on the file at both depths writes each page as it writes the
// pages of their own entries: nothing refused, qpdf's check passed, every
// reference leading to an object the output holds, each page measured,
// turned and read as there, each word where it stands there.
TEST(entries_the_node_gives_through_tools,
     every_step_writes_an_entry_of_no_value_of_its_type_as_the_tree_gives_it) {
    const test::temp_folder dir;
    int run = 0;
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const test::step_pages from_own =
                test::run_step_pages(tools, word, line, chained_own_pdf(), test::page_renderer::none);
            EXPECT_EQ(from_own.said, "");
            for (const int depth : {1, 2}) {
                SCOPED_TRACE("the tree's entries " + std::to_string(depth) + " levels up");
                const test::step_pages got = test::run_step_pages(
                    tools, word, line, chained_entries_pdf(depth), test::page_renderer::none);
                EXPECT_EQ(got.said, "");
                expect_written_as_from_own(got, from_own, dir / std::to_string(++run));
            }
        });
}

}  // namespace
}  // namespace orvane
