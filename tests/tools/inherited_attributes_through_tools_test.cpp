// What a page inherits from its tree, through every tool, read back apart
// from the code (poppler's pdfinfo, pdftotext and pictures, MuPDF's turns,
// qpdf's objects). The fixture's six pages take everything from a tree
// three nodes deep: the media box (by reference) and the resources (by
// reference) from the root, the crop, bleed, trim and art boxes (the art
// box by reference) from the node two levels above each page, and their
// turns as "90.0", "450", "-270" and a reference to 180 from the nodes, or
// 0 and 270 of their own; one page has resources of its own. Another file
// holds the same pages with every entry written on the page itself: every
// tool writes the same pages from both.
//
// By hand: every page is [0 0 612 612] cut to [15 15 597 597], its bleed
// [10 10 602 602], its trim [20 30 592 572] and its art [50 100 300 400];
// turned 90, 0, 180, 270, 90 and 90. The pages are square, so that the
// imposing tools, which take pages of one size, take them turned.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/hand_pdf.h"
#include "support/damaged_pdf.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_on_copy.h"
#include "support/step_pages.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using rect = std::array<double, 4>;

struct source_page {
    std::string word;
    int turn;  // as every reader takes it
};
const std::vector<source_page> source_pages{{"Alpha", 90},  {"Bravo", 0}, {"Charlie", 180},
                                            {"Delta", 270}, {"Echo", 90}, {"Foxtrot", 90}};

const rect media{0, 0, 612, 612}, crop{15, 15, 597, 597}, bleed{10, 10, 602, 602}, trim{20, 30, 592, 572},
    art{50, 100, 300, 400};

std::string box_text(const rect& r) {
    std::ostringstream s;
    s << "[" << r[0] << " " << r[1] << " " << r[2] << " " << r[3] << "]";
    return s.str();
}

// Page k's content: a bar whose length tells the pages apart, a line that
// shows which way up the page stands, and its word in the font its
// resources name.
std::string content_of(std::size_t k) {
    const std::string data =
        "0 0 0 1 k 40 40 " + std::to_string(100 + 40 * k) +
        " 40 re f 1 0 0 RG 6 w 40 560 m 400 300 l 560 580 l S BT /F1 36 Tf 100 450 Td (" +
        source_pages[k].word + ") Tj ET";
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

// The pages under a tree that gives them everything. Pages are 10 to 15,
// their contents 20 to 25.
std::string inheriting_pdf() {
    std::map<int, std::string> o{
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 6 /MediaBox 30 0 R /Resources 31 0 R /Rotate -270 >>"},
        {3, "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R 6 0 R 7 0 R] /Count 6 /CropBox " +
                box_text(crop) + " /BleedBox " + box_text(bleed) + " /TrimBox " + box_text(trim) +
                " /ArtBox 32 0 R >>"},
        {4, "<< /Type /Pages /Parent 3 0 R /Kids [10 0 R 11 0 R] /Count 2 /Rotate 90.0 >>"},
        {5, "<< /Type /Pages /Parent 3 0 R /Kids [12 0 R] /Count 1 /Rotate 33 0 R >>"},
        {6, "<< /Type /Pages /Parent 3 0 R /Kids [13 0 R 14 0 R] /Count 2 /Rotate 450 >>"},
        {7, "<< /Type /Pages /Parent 3 0 R /Kids [15 0 R] /Count 1 >>"},
        {10, "<< /Type /Page /Parent 4 0 R /Contents 20 0 R >>"},
        {11,
         "<< /Type /Page /Parent 4 0 R /Rotate 0 /Resources << /Font << /F1 34 0 R >> >> /Contents 21 0 R "
         ">>"},
        {12, "<< /Type /Page /Parent 5 0 R /Contents 22 0 R >>"},
        {13, "<< /Type /Page /Parent 6 0 R /Rotate 270 /Contents 23 0 R >>"},
        {14, "<< /Type /Page /Parent 6 0 R /Contents 24 0 R >>"},
        {15, "<< /Type /Page /Parent 7 0 R /Contents 25 0 R >>"},
        {30, box_text(media)},
        {31, "<< /Font << /F1 34 0 R >> >>"},
        {32, box_text(art)},
        {33, "180"},
        {34, font},
    };
    for (std::size_t k = 0; k < source_pages.size(); ++k) o[20 + static_cast<int>(k)] = content_of(k);
    return test::classic_pdf(o, 1);
}

// The same pages with every entry their own, under one node.
std::string flat_pdf() {
    std::map<int, std::string> o{
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R] /Count 6 >>"},
        {34, font}};
    for (std::size_t k = 0; k < source_pages.size(); ++k) {
        const int n = static_cast<int>(k);
        o[10 + n] = "<< /Type /Page /Parent 2 0 R /MediaBox " + box_text(media) + " /CropBox " +
                    box_text(crop) + " /BleedBox " + box_text(bleed) + " /TrimBox " + box_text(trim) +
                    " /ArtBox " + box_text(art) + " /Rotate " + std::to_string(source_pages[k].turn) +
                    " /Resources << /Font << /F1 34 0 R >> >> /Contents " + std::to_string(20 + n) +
                    " 0 R >>";
        o[20 + n] = content_of(k);
    }
    return test::classic_pdf(o, 1);
}

// The tools that keep the source's page objects as pages, under the
// source's tree or a new one of their own (the page boxes tool writes the
// boxes itself).
bool keeps_tree(const std::string& word) {
    return word == "bookmarks" || word == "opacity" || word == "page_labels" || word == "pagebox";
}
bool gives_new_tree(const std::string& word) {
    return word == "blank_page" || word == "combine" || word == "page";
}

// The source page an output page shows, by its word; nullopt for none.
std::optional<std::size_t> shown_page(const std::string& text) {
    for (std::size_t k = 0; k < source_pages.size(); ++k)
        if (text.find(source_pages[k].word) != std::string::npos) return k;
    return std::nullopt;
}

void expect_box(const std::optional<rect>& got, const rect& expected, const char* what) {
    ASSERT_TRUE(got.has_value()) << what;
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR((*got)[i], expected[i], 0.01)
            << what << " " << box_text(*got) << " for " << box_text(expected);
}

bool is_reference(const test::json_value& v) {
    return v.type == test::json_value::kind::string && v.text.size() > 2 &&
           v.text.compare(v.text.size() - 2, 2, " R") == 0;
}

// Each output page that shows a source page shows it as that page stands
// by hand: its turn in both readers, its boxes in pdfinfo (the page boxes
// tool writes its own) and its text.
void expect_pages_as_by_hand(const fs::path& out, bool own_boxes) {
    const std::vector<std::string> texts = test::poppler_page_texts(test::read_bytes(out));
    const auto sizes = test::pdfinfo_page_sizes(out);
    const auto boxes = test::pdfinfo_boxes(out);
    ASSERT_EQ(sizes.size(), texts.size());
    ASSERT_EQ(boxes.size(), texts.size());
    int shown = 0;
    for (std::size_t p = 0; p < texts.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1) + ": " + texts[p]);
        const auto k = shown_page(texts[p]);
        if (!k) continue;  // a blank page added
        ++shown;
        EXPECT_EQ(sizes[p].rotate, source_pages[*k].turn);
        if (own_boxes) continue;
        expect_box(boxes[p].media, media, "media box");
        expect_box(boxes[p].crop, crop, "crop box");
        expect_box(boxes[p].bleed, bleed, "bleed box");
        expect_box(boxes[p].trim, trim, "trim box");
        expect_box(boxes[p].art, art, "art box");
    }
    EXPECT_GT(shown, 0);
}

// What qpdf reads of each output page that shows a source page: the
// bleed, trim and art boxes are the page's own, as every reader but ours
// takes them from the page alone; a turn the page holds is the whole
// quarter turn; and what the tree held by reference goes by reference.
// Under a new tree the page holds everything it inherited, the art box,
// media box and resources as references, all pages naming the same
// objects; under a kept tree the art box.
void expect_carried_as_the_tree_held_it(const fs::path& out, bool own_boxes, bool new_tree) {
    const auto doc = test::qpdf_json_pages(out);
    ASSERT_TRUE(doc);
    const std::vector<std::string> texts = test::poppler_page_texts(test::read_bytes(out));
    const std::vector<std::string> pages = test::qpdf_pages(*doc);
    ASSERT_EQ(pages.size(), texts.size());
    std::set<std::string> resources, media_boxes, art_boxes;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(pages[p] + ": " + texts[p]);
        const auto k = shown_page(texts[p]);
        if (!k) continue;
        const test::json_value& page = test::qpdf_object(*doc, pages[p]);
        if (page.has("/Rotate")) {
            const test::json_value& turn = page["/Rotate"];
            EXPECT_EQ(turn.type, test::json_value::kind::number) << turn.text;
            EXPECT_EQ(turn.number, source_pages[*k].turn);
        }
        if (own_boxes) continue;
        for (const char* key : {"/BleedBox", "/TrimBox", "/ArtBox"}) EXPECT_TRUE(page.has(key)) << key;
        EXPECT_TRUE(is_reference(page["/ArtBox"])) << "the art box, by reference in the tree, is written out";
        if (is_reference(page["/ArtBox"])) art_boxes.insert(page["/ArtBox"].text);
        if (!new_tree) continue;
        EXPECT_TRUE(page.has("/Rotate")) << "the turn is the page's own";
        EXPECT_TRUE(is_reference(page["/MediaBox"]))
            << "the media box, by reference in the tree, is written out";
        if (is_reference(page["/MediaBox"])) media_boxes.insert(page["/MediaBox"].text);
        if (source_pages[*k].word == "Bravo") continue;  // resources of its own
        EXPECT_TRUE(is_reference(page["/Resources"]))
            << "the resources, by reference in the tree, are copied";
        if (is_reference(page["/Resources"])) resources.insert(page["/Resources"].text);
    }
    EXPECT_LE(art_boxes.size(), 1u);
    EXPECT_LE(media_boxes.size(), 1u);
    EXPECT_LE(resources.size(), 1u);
}

// Every step on both files: the outputs pass qpdf's check, every reference
// in them leads to an object they hold, and each page renders, reads and
// measures the same from both.
TEST(inherited_attributes_through_tools, every_step_writes_inherited_pages_as_pages_of_their_own_entries) {
    const std::string inheriting = inheriting_pdf(), flat = flat_pdf();
    const test::temp_folder dir;
    int run = 0;
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        const auto from_tree = test::step_outputs_of_bytes(tools, word, line, inheriting,
                                                           dir / ("tree" + std::to_string(++run)), false);
        const auto from_flat =
            test::step_outputs_of_bytes(tools, word, line, flat, dir / ("flat" + std::to_string(run)), false);
        ASSERT_EQ(from_tree.size(), from_flat.size());
        for (std::size_t f = 0; f < from_tree.size(); ++f) {
            const fs::path& out = from_tree[f];
            SCOPED_TRACE(out.filename().string());
            EXPECT_QPDF_CHECK_OK(out);
            const auto doc = test::qpdf_json_pages(out);
            ASSERT_TRUE(doc.has_value());
            EXPECT_EQ(test::unresolved_references(*doc), std::vector<std::string>{});

            // The same pages from both files, as poppler reads them.
            const auto tree_sizes = test::pdfinfo_page_sizes(out),
                       flat_sizes = test::pdfinfo_page_sizes(from_flat[f]);
            const auto tree_boxes = test::pdfinfo_boxes(out), flat_boxes = test::pdfinfo_boxes(from_flat[f]);
            const auto tree_texts = test::poppler_page_texts(test::read_bytes(out));
            const auto flat_texts = test::poppler_page_texts(test::read_bytes(from_flat[f]));
            ASSERT_EQ(tree_sizes.size(), flat_sizes.size());
            ASSERT_EQ(tree_boxes.size(), flat_boxes.size());
            EXPECT_EQ(tree_texts, flat_texts);
            for (std::size_t p = 0; p < tree_sizes.size(); ++p) {
                SCOPED_TRACE("page " + std::to_string(p + 1));
                EXPECT_EQ(tree_sizes[p].rotate, flat_sizes[p].rotate);
                const auto same = [](const auto& a, const auto& b, const char* what) {
                    ASSERT_EQ(a.has_value(), b.has_value()) << what;
                    if (a) expect_box(a, *b, what);
                };
                same(tree_boxes[p].media, flat_boxes[p].media, "media box");
                same(tree_boxes[p].crop, flat_boxes[p].crop, "crop box");
                same(tree_boxes[p].bleed, flat_boxes[p].bleed, "bleed box");
                same(tree_boxes[p].trim, flat_boxes[p].trim, "trim box");
                // The page boxes tool leaves out a box it is not asked for:
                // a page's own goes, one its tree gives stays in force.
                const auto differs = [](const std::optional<rect>& a, const std::optional<rect>& b) {
                    if (!a || !b) return a.has_value() != b.has_value();
                    for (std::size_t i = 0; i < 4; ++i)
                        if (std::abs((*a)[i] - (*b)[i]) > 0.01) return true;
                    return false;
                };
                if (word == "pagebox" && differs(tree_boxes[p].art, flat_boxes[p].art))
                    expect_box(tree_boxes[p].art, art, "art box the tree gives");
                else
                    same(tree_boxes[p].art, flat_boxes[p].art, "art box");
            }
        }
        // And pixel for pixel.
        test::expect_same_pages(test::run_step_pages(tools, word, line, flat),
                                test::run_step_pages(tools, word, line, inheriting));
    });
}

// The steps that keep the source's pages as pages, under its tree or a new
// one of their own: each page is the source's by hand, and holds what it
// inherited as the tree held it.
TEST(inherited_attributes_through_tools, page_keeping_steps_hold_what_the_tree_gave_as_it_held_it) {
    const std::string inheriting = inheriting_pdf();
    const test::temp_folder dir;
    int run = 0;
    int outputs = 0;
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        if (!keeps_tree(word) && !gives_new_tree(word)) return;
        for (const fs::path& out :
             test::step_outputs_of_bytes(tools, word, line, inheriting, dir / std::to_string(++run), false)) {
            SCOPED_TRACE(out.filename().string());
            ++outputs;
            EXPECT_QPDF_CHECK_OK(out);
            expect_pages_as_by_hand(out, word == "pagebox");
            expect_carried_as_the_tree_held_it(out, word == "pagebox", gives_new_tree(word));
        }
    });
    EXPECT_GE(outputs, 7);
}

}  // namespace
}  // namespace orvane
