// An object stream that does not unpack whole and checked (its data cut by
// the file's end, damaged, or inflating to bytes their check refuses) gives
// only the objects that stand whole before the damage: where the pages draw
// one it lost, the file is refused naming the stream, the object, its page
// and every page that loses what it draws; where none does, the file is
// read.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/hand_pdf.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/xref_reader.h"
#include "pdf/reader_test_support.h"

namespace orvane::pdf {
namespace {

using test::hand_pdf;
using test::read_result;
using test::xref_row;

// Two pages (3 and 4) drawing their content (6 and 7) in the font 5, page
// 2 also in the font 9; the fonts stand packed in the object stream 8, the
// document information (10) in the object stream 11, and the
// cross-reference stream 12 ends the file.
struct packed_file {
    std::string bytes;
    std::size_t stream_data = 0, stream_end = 0;  // object stream 8's data
    std::size_t info_data = 0, info_end = 0;      // object stream 11's data
    std::size_t table = 0;                        // where the cross-reference stream stands
};

std::size_t data_of(const std::string& bytes, std::size_t object, std::size_t& end) {
    const std::size_t data = bytes.find("stream\n", object) + 7;
    end = bytes.find("\nendstream", data);
    return data;
}

// `spoil` may garble the cross-reference rows as written, and `tags` give
// them PNG predictor tags.
packed_file two_packed_pages(const std::function<void(std::vector<xref_row>&)>& spoil = {},
                             const std::vector<int>& tags = {}, bool compress = true) {
    hand_pdf h;
    std::vector<xref_row> rows(13, xref_row{0, 0, 0});
    const auto direct = [&](int n, const std::string& body) { rows[n] = {1, h.add(n, body), 0}; };
    direct(1, "<< /Type /Catalog /Pages 2 0 R >>");
    direct(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 595 842] >>");
    direct(3, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 5 0 R >> >> /Contents 6 0 R >>");
    direct(
        4,
        "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 5 0 R /F2 9 0 R >> >> /Contents 7 0 R >>");
    const std::string one = "BT /F1 24 Tf 72 720 Td (One) Tj ET";
    const std::string two = "BT /F1 24 Tf 72 720 Td (Two) Tj ET BT /F2 12 Tf 72 600 Td (More) Tj ET";
    direct(6, "<< /Length " + std::to_string(one.size()) + " >>\nstream\n" + one + "\nendstream");
    direct(7, "<< /Length " + std::to_string(two.size()) + " >>\nstream\n" + two + "\nendstream");
    packed_file f;
    const auto fonts = h.add_object_stream(8,
                                           {{5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
                                            {9, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"}},
                                           true);
    rows[8] = {1, fonts, 0};
    rows[5] = {2, 8, 0};
    rows[9] = {2, 8, 1};
    const auto info = h.add_object_stream(11, {{10, "<< /Producer (a hand) >>"}}, true);
    rows[11] = {1, info, 0};
    rows[10] = {2, 11, 0};
    const auto table = static_cast<std::int64_t>(h.bytes.size());
    rows[12] = {1, table, 0};
    if (spoil) spoil(rows);
    h.add_xref_stream(12, rows, "/Size 13 /Root 1 0 R /Info 10 0 R", {1, 4, 2}, tags, compress);
    h.startxref(table);
    f.bytes = h.bytes;
    f.stream_data = data_of(f.bytes, static_cast<std::size_t>(fonts), f.stream_end);
    f.info_data = data_of(f.bytes, static_cast<std::size_t>(info), f.info_end);
    f.table = static_cast<std::size_t>(table);
    return f;
}

std::string flipped(std::string bytes, std::size_t at) {
    bytes[at] = static_cast<char>(static_cast<unsigned char>(bytes[at]) ^ 0xFF);
    return bytes;
}

constexpr const char* fonts_spoilt =
    "The file is damaged: the object stream (object 8) cannot be unpacked, and with it the font (object 5) "
    "that page 1 draws is lost; pages 1, 2 lose what they draw from it.";
constexpr const char* fonts_cut =
    "The file is damaged: the object stream (object 8) is cut short, and with it the font (object 5) that "
    "page 1 draws is lost; pages 1, 2 lose what they draw from it.";

struct damage_case {
    std::string shape;
    std::string bytes;
    std::string said;  // "" where the file is read, both pages
};

std::vector<damage_case> damage_cases() {
    const packed_file f = two_packed_pages();
    const std::size_t middle = (f.stream_data + f.stream_end) / 2;
    return {
        {"sound", f.bytes, ""},
        // The last byte is the data's check: every byte inflates as it
        // was, and qpdf, poppler and MuPDF read both pages whole.
        {"the fonts' stream, its check", flipped(f.bytes, f.stream_end - 1), ""},
        {"the fonts' stream, its first byte", flipped(f.bytes, f.stream_data), fonts_spoilt},
        {"the fonts' stream, its middle", flipped(f.bytes, middle), fonts_spoilt},
        // No page draws the document information: the file is read without it.
        {"the information's stream, its check", flipped(f.bytes, f.info_end - 1), ""},
        {"the cross-reference stream, its middle",
         flipped(f.bytes, (f.table + f.bytes.rfind("endstream")) / 2), ""},
        {"cut inside the fonts' stream", f.bytes.substr(0, middle), fonts_cut},
        {"cut before the cross-reference stream", f.bytes.substr(0, f.table), ""},
    };
}

TEST(spoilt_object_stream, pages_that_draw_from_it_are_refused_naming_it_the_object_and_the_pages) {
    for (const damage_case& c : damage_cases()) {
        SCOPED_TRACE(c.shape);
        read_result r;
        test::analyze_file(r, c.bytes);
        if (c.said.empty()) {
            EXPECT_TRUE(r.ok) << (r.port.messages.empty() ? "" : r.port.messages.front());
            EXPECT_EQ(r.state.pages.size(), 2U);
            continue;
        }
        EXPECT_FALSE(r.ok);
        ASSERT_FALSE(r.port.messages.empty());
        EXPECT_EQ(r.port.messages.front(), c.said);
    }
}

// What a damaged stream inflates to is read as far as its objects stand
// whole before the damage, never as text garbled by it: where the damage
// falls in the objects they read as absent, where it falls in the data's
// check they read as the sound file holds them.
TEST(spoilt_object_stream, its_objects_read_whole_or_as_absent_never_as_garbled_text) {
    const packed_file f = two_packed_pages();
    read_result sound;
    test::read_index(sound, f.bytes);
    ASSERT_TRUE(sound.ok);
    EXPECT_TRUE(sound.state.spoilt_streams.empty());
    EXPECT_EQ(find_object(sound.state, 5),
              "5 0 obj\r<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\n\rendobj");
    for (const std::size_t at : {f.stream_end - 1, (f.stream_data + f.stream_end) / 2}) {
        SCOPED_TRACE(at);
        read_result r;
        test::read_index(r, flipped(f.bytes, at));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.state.spoilt_streams.count(8), 1U);
        const bool check = at == f.stream_end - 1;
        EXPECT_EQ(find_object(r.state, 5), check ? find_object(sound.state, 5) : "");
        EXPECT_EQ(find_object(r.state, 9), check ? find_object(sound.state, 9) : "");
        EXPECT_EQ(find_object(r.state, 10), "10 0 obj\r<< /Producer (a hand) >>\n\rendobj");
    }
}

// A file rebuilt from its objects takes the newest copy of a number, a
// packed one too: the one furthest into the file.
TEST(spoilt_object_stream, a_rebuilt_file_takes_the_newest_copy_of_a_number) {
    hand_pdf h;
    h.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    h.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 595 842] >>");
    h.add(3, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 5 0 R >> >> >>");
    h.add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Old >>");
    h.add_object_stream(8, {{5, "<< /Type /Font /Subtype /Type1 /BaseFont /Newer >>"}}, true);
    h.add_object_stream(7, {{5, "<< /Type /Font /Subtype /Type1 /BaseFont /Newest >>"}}, true);
    // No table: the file is read from its objects.
    read_result r;
    test::analyze_file(r, h.bytes);
    ASSERT_TRUE(r.ok) << (r.port.messages.empty() ? "" : r.port.messages.front());
    EXPECT_TRUE(r.state.xref_rebuilt);
    EXPECT_NE(find_object(r.state, 5).find("/Newest"), std::string_view::npos) << find_object(r.state, 5);
    // Written after the streams, the object's own header wins.
    h.add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Last >>");
    read_result later;
    test::analyze_file(later, h.bytes);
    ASSERT_TRUE(later.ok);
    EXPECT_NE(find_object(later.state, 5).find("/Last"), std::string_view::npos)
        << find_object(later.state, 5);
}

// Rows of a cross-reference stream garbled in transit: a tag no predictor
// takes ends them before their check is reached, and rows with no check
// are told by where they lead. The file is read from its objects, every
// page whole, as MuPDF reads it (qpdf and poppler read no page).
TEST(spoilt_object_stream, garbled_cross_reference_rows_are_read_from_the_objects) {
    const std::vector<int> up = {2};
    std::vector<int> ninth_bad(13, 2);
    ninth_bad[9] = 9;
    const struct {
        std::string shape;
        std::function<void(std::vector<xref_row>&)> spoil;
        std::vector<int> tags;
        bool compress;
    } cases[] = {
        {"a page's offset garbled, a bad tag after it", [](auto& rows) { rows[3].field2 += 7; }, ninth_bad,
         true},
        {"a font's index past its stream's count, a bad tag after it", [](auto& rows) { rows[5].field3 = 2; },
         ninth_bad, true},
        {"unfiltered, a page's offset at another object",
         [](auto& rows) { rows[3].field2 = rows[4].field2; },
         {},
         false},
        {"unfiltered, a font packed in a content stream", [](auto& rows) { rows[5].field2 = 6; }, {}, false},
        {"unfiltered, a font's index past its stream's count",
         [](auto& rows) { rows[9].field3 = 5; },
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        read_result r;
        test::analyze_file(r, two_packed_pages(c.spoil, c.tags, c.compress).bytes);
        ASSERT_TRUE(r.ok) << (r.port.messages.empty() ? "" : r.port.messages.front());
        EXPECT_TRUE(r.state.xref_rebuilt);
        EXPECT_EQ(r.state.pages.size(), 2U);
        EXPECT_NE(find_object(r.state, 5).find("/Helvetica"), std::string_view::npos);
        EXPECT_NE(find_object(r.state, 9).find("/Courier"), std::string_view::npos);
        EXPECT_NE(find_object(r.state, 7).find("(More)"), std::string_view::npos);
    }
    // Sound rows, unfiltered or predicted, are read by the table alone;
    // a bad tag after sound rows ends them, and is said.
    for (const bool compress : {true, false}) {
        read_result r;
        test::analyze_file(r, two_packed_pages({}, compress ? up : std::vector<int>{}, compress).bytes);
        ASSERT_TRUE(r.ok);
        EXPECT_FALSE(r.state.xref_rebuilt) << compress;
    }
    read_result r;
    test::read_index(r, two_packed_pages({}, ninth_bad, true).bytes);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.state.xref_rebuilt);
    EXPECT_EQ(r.port.messages, std::vector<std::string>{"Error in Row 9"});
}

// A file cut before its catalog: the refusal names what the cut took, the
// catalog (whose number went with the table) and every page, or the page
// tree where the catalog survives. qpdf, poppler and MuPDF read no page.
TEST(spoilt_object_stream, a_file_cut_before_its_catalog_is_refused_naming_it) {
    const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    const std::string text = "BT /F1 24 Tf 72 720 Td (One) Tj ET";
    const std::string page =
        "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 5 0 R >> >> /Contents 6 0 R >>";
    const std::string tree = "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 595 842] >>";
    // The contents first, then the catalog, tree, page and font packed
    // together, then the table, as this program's packed outputs stand.
    hand_pdf packed;
    packed.add(6, "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream");
    const std::size_t catalog_stream = packed.bytes.size();
    const auto stream = packed.add_object_stream(
        8, {{1, "<< /Type /Catalog /Pages 2 0 R >>"}, {2, tree}, {3, page}, {5, font}}, true);
    const auto table = static_cast<std::int64_t>(packed.bytes.size());
    packed.add_xref_stream(9,
                           {{0, 0, 0},
                            {2, 8, 0},
                            {2, 8, 1},
                            {2, 8, 2},
                            {0, 0, 0},
                            {2, 8, 3},
                            {1, 0, 0},
                            {0, 0, 0},
                            {1, stream, 0},
                            {1, table, 0}},
                           "/Size 10 /Root 1 0 R");
    packed.startxref(table);
    // A classic file whose catalog leads, its tree and page at its end.
    hand_pdf classic;
    classic.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    classic.add(5, font);
    classic.add(6, "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream");
    const std::size_t tree_at = classic.bytes.size();
    classic.add(2, tree);
    classic.add(3, page);
    const struct {
        std::string shape, bytes, said;
    } cases[] = {
        {"cut before the object stream", packed.bytes.substr(0, catalog_stream),
         "The file is damaged: it is cut short, and with it the catalog and every page are lost."},
        {"cut inside the object stream's dictionary", packed.bytes.substr(0, catalog_stream + 12),
         "The file is damaged: it is cut short, and with it the catalog and every page are lost."},
        {"cut before the tree", classic.bytes.substr(0, tree_at),
         "The file is damaged: the page tree (object 2) is missing."},
        {"cut inside the tree", classic.bytes.substr(0, tree_at + 20),
         "The file is damaged: the page tree (object 2) is cut short."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        read_result r;
        test::analyze_file(r, c.bytes);
        EXPECT_FALSE(r.ok);
        ASSERT_FALSE(r.port.messages.empty());
        EXPECT_EQ(r.port.messages.front(), c.said);
    }
    // Whole, each is read.
    for (const std::string& whole : {packed.bytes, classic.bytes}) {
        read_result r;
        test::analyze_file(r, whole);
        EXPECT_TRUE(r.ok) << (r.port.messages.empty() ? "" : r.port.messages.front());
    }
}

TEST(spoilt_object_stream, the_refusals_name_the_stream) {
    EXPECT_EQ(
        lost_object_refusal("a.pdf", cut_object{"page", 23, 5, 0, {}, 0, false}, 40, false, {5, 6, 7, 9}),
        "The file a.pdf is damaged: the object stream (object 40) cannot be unpacked, and with it page 5 "
        "(object 23) is lost; pages 5–7, 9 lose what they draw from it.");
    EXPECT_EQ(lost_object_refusal("a.pdf", cut_object{"image", 12, 3, 0, {}, 0, false}, 40, true, {3}),
              "The file a.pdf is damaged: the object stream (object 40) is cut short, and with it the image "
              "(object 12) that page 3 draws is lost.");
    // An annotation stands on its page, as a link and a field do.
    EXPECT_EQ(lost_object_refusal("a.pdf", cut_object{"annotation", 29, 1, 0, {}, 0, false}, 40, false, {1}),
              "The file a.pdf is damaged: the object stream (object 40) cannot be unpacked, and with it the "
              "annotation (object 29) on page 1 is lost.");
    EXPECT_EQ(cut_object_refusal("a.pdf", cut_object{"annotation", 29, 2, 0, {}, 0, false}),
              "The file a.pdf is damaged: the annotation (object 29) on page 2 is cut short.");
    EXPECT_EQ(lost_object_refusal("a.pdf", cut_object{"catalog", 1, 0, 0, {}, 0, false}, 40, false, {}),
              "The file a.pdf is damaged: the object stream (object 40) cannot be unpacked, and with it the "
              "catalog (object 1) is lost.");
    EXPECT_EQ(
        lost_catalog_refusal("a.pdf", 9, true),
        "The file a.pdf is damaged: the object stream (object 9) is cut short, and with it the catalog is "
        "lost.");
    EXPECT_EQ(cut_catalog_refusal("a.pdf"),
              "The file a.pdf is damaged: it is cut short, and with it the catalog and every page are lost.");
    EXPECT_EQ(cut_object_refusal("a.pdf", cut_object{"font", 6014, 1, 0, {}, 0, true}),
              "The file a.pdf is damaged: the font (object 6014) that page 1 draws is missing.");
}

}  // namespace
}  // namespace orvane::pdf
