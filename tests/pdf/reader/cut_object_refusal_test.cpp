// A file cut inside an object its pages draw is refused naming the object,
// what it is and the page that draws it; one cut inside an object no page
// reaches is read.
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "pdf/reader/xref_reader.h"
#include "pdf/reader_test_support.h"
#include "support/numbered_objects.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

using test::read_result;

// Two pages as a producer writes them (objects 4 and 5, their contents 6
// and 7, the font 3); page 2 draws what `extra` adds (objects 8 on)
// through `page2` entries of its own. The file ends with its last object,
// its table and trailer after it.
struct shaped_file {
    std::string bytes;
    std::size_t last_object = 0;  // where the last object's header stands
};

shaped_file two_pages(const std::string& page2, const std::string& content2,
                      const std::map<int, std::string>& extra) {
    std::map<int, std::string> o{
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 /MediaBox [0 0 595 842] >>"},
        {3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        {4, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 3 0 R >> >> /Contents 6 0 R >>"},
        {5, "<< /Type /Page /Parent 2 0 R /Contents 7 0 R " + page2 + " >>"},
    };
    const auto stream = [](const std::string& data, const std::string& entries = "") {
        return "<< /Length " + std::to_string(data.size()) + entries + " >>\nstream\n" + data + "\nendstream";
    };
    o[6] = stream("BT /F1 24 Tf 72 720 Td (P1) Tj ET");
    o[7] = stream(content2);
    for (const auto& [n, body] : extra) o[n] = body;
    test::numbered_file whole = test::numbered_objects(o);
    shaped_file f;
    f.last_object = whole.at.rbegin()->second;
    f.bytes = std::move(whole.bytes);
    return f;
}

std::string stream_of(const std::string& entries, std::size_t length) {
    return "<< " + entries + " /Length " + std::to_string(length) + " >>\nstream\n" +
           std::string(length, 'x') + "\nendstream";
}

struct cut_case {
    std::string shape;
    shaped_file file;
    std::string said;  // what is said of the cut file, "" where it is read
};

std::vector<cut_case> cut_cases() {
    const std::string word = "BT /F1 24 Tf 72 720 Td (P2) Tj ET";
    const std::string font = "/Resources << /Font << /F1 3 0 R >> >>";
    return {
        {"an image page 2 draws",
         two_pages(
             "/Resources << /XObject << /Im1 8 0 R >> >>", "q 100 0 0 100 72 600 cm /Im1 Do Q",
             {{8, stream_of("/Type /XObject /Subtype /Image /Width 40 /Height 40 /ColorSpace /DeviceGray "
                            "/BitsPerComponent 8",
                            1600)}}),
         "The file is damaged: the image (object 8) that page 2 draws is cut short."},
        {"the font program of page 2's font",
         two_pages(
             "/Resources << /Font << /F1 8 0 R >> >>", word,
             {{8,
               "<< /Type /Font /Subtype /TrueType /BaseFont /Sans /FirstChar 32 /LastChar 126 "
               "/FontDescriptor 9 0 R >>"},
              {9,
               "<< /Type /FontDescriptor /FontName /Sans /Flags 32 /FontBBox [0 -200 1000 900] "
               "/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 10 0 R >>"},
              {10, stream_of("/Length1 2000", 2000)}}),
         "The file is damaged: the font program (object 10) that page 2 draws is cut short."},
        {"the appearance of a note on page 2",
         two_pages(font + " /Annots [8 0 R]", word,
                   {{8, "<< /Type /Annot /Subtype /Square /Rect [72 72 172 172] /AP << /N 9 0 R >> >>"},
                    {9, stream_of("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", 600)}}),
         "The file is damaged: the appearance (object 9) that page 2 draws is cut short."},
        {"a link on page 2, cut inside its dictionary",
         two_pages(font + " /Annots [8 0 R]", word,
                   {{8,
                     "<< /Subtype /Link /Type /Annot /Rect [72 300 272 320] /Border [0 0 0] /A << /S /URI "
                     "/URI (http://example.com/a/long/way/to/the/page/that/this/link/opens) >> >>"}}),
         "The file is damaged: the link (object 8) on page 2 is cut short."},
        {"a widget on page 2, cut inside its dictionary",
         two_pages(font + " /Annots [8 0 R]", word,
                   {{8,
                     "<< /Subtype /Widget /FT /Tx /T (name) /Rect [100 100 250 120] /F 4 /P 5 0 R "
                     "/DA (/Helv 10 Tf 0 g) /V (a value long enough to be cut inside) >>"}}),
         "The file is damaged: the field (object 8) on page 2 is cut short."},
        {"page 2's content stream",
         two_pages(font, word + std::string(200, ' ') + " % the rest of the page\n", {}),
         "The file is damaged: the content stream (object 7) that page 2 draws is cut short."},
        // The other branch: the object cut short is one no page reaches. And
        // where the pages name objects the file never held, cut short with
        // its trailer it may have lost them with its end: refused, as qpdf
        // and poppler refuse it (with its trailer, read: see the dangling
        // references table), naming the first the walk of the page meets.
        {"an object no page reaches",
         two_pages(font, word, {{8, stream_of("/Type /Metadata /Subtype /XML", 600)}}), ""},
        {"a page whose font and appearance name objects the file never held",
         two_pages(
             "/Resources << /Font << /F1 3 0 R /F2 9997 0 R >> /XObject << /X1 9998 0 R >> >> "
             "/Annots [9996 0 R 8 0 R]",
             word,
             {{8, "<< /Type /Annot /Subtype /Square /F 2 /Rect [72 72 172 172] /AP << /N 9995 0 R >> >>"},
              {9, stream_of("/Type /Metadata /Subtype /XML", 600)}}),
         "The file is damaged: the appearance (object 9995) that page 2 draws is missing."},
    };
}

// Each cut halfway through its last object, its table lost with it, as an
// upload cut short is: the refusal names the object, its kind and page 2;
// the whole file is read.
TEST(cut_object_refusal, a_file_cut_inside_what_a_page_draws_is_refused_naming_it) {
    for (const cut_case& c : cut_cases()) {
        SCOPED_TRACE(c.shape);
        const std::string& whole = c.file.bytes;
        const std::size_t end = whole.find("endobj", c.file.last_object);
        const std::string cut = whole.substr(0, c.file.last_object + (end - c.file.last_object) / 2);
        read_result r;
        test::analyze_file(r, cut);
        EXPECT_TRUE(r.state.xref_rebuilt);
        if (c.said.empty()) {
            EXPECT_TRUE(r.ok) << (r.port.messages.empty() ? "" : r.port.messages.front());
            EXPECT_EQ(r.state.pages.size(), 2U);
            continue;
        }
        EXPECT_FALSE(r.ok);
        ASSERT_FALSE(r.port.messages.empty());
        EXPECT_EQ(r.port.messages.front(), c.said);
        // Whole, the same file is sound and read.
        const test::temp_folder dir;
        test::write_bytes(dir / "whole.pdf", whole);
        const test::run_result checked = test::qpdf_check(dir / "whole.pdf");
        EXPECT_EQ(checked.exit_code, 0) << checked.output;
        EXPECT_EQ(checked.output.find("WARNING"), std::string::npos) << checked.output;
        read_result sound;
        test::analyze_file(sound, whole);
        EXPECT_TRUE(sound.ok);
        EXPECT_FALSE(sound.state.xref_rebuilt);
    }
}

TEST(cut_object_refusal, the_refusal_names_the_file_the_object_and_its_page) {
    EXPECT_EQ(cut_object_refusal("a.pdf", "image", 85, 2),
              "The file a.pdf is damaged: the image (object 85) that page 2 draws is cut short.");
    EXPECT_EQ(cut_object_refusal("", "font program", 9, 1),
              "The file is damaged: the font program (object 9) that page 1 draws is cut short.");
    EXPECT_EQ(cut_object_refusal("a.pdf", "page", 22, 7),
              "The file a.pdf is damaged: page 7 (object 22) is cut short.");
    // What an object is names it where a page's drawing would not.
    EXPECT_EQ(cut_object_refusal("a.pdf", cut_object{"node", 283, 41, 50, {}, 0}),
              "The file a.pdf is damaged: pages 41 to 50 (object 283) are cut short.");
    EXPECT_EQ(cut_object_refusal("a.pdf", cut_object{"node", 283, 41, 0, {}, 0}),
              "The file a.pdf is damaged: the page-tree node (object 283) that holds page 41 is cut short.");
    EXPECT_EQ(cut_object_refusal("a.pdf", cut_object{"link", 29, 99, 0, {}, 0}),
              "The file a.pdf is damaged: the link (object 29) on page 99 is cut short.");
    EXPECT_EQ(cut_object_refusal("a.pdf", cut_object{"field", 30, 4, 0, {}, 0}),
              "The file a.pdf is damaged: the field (object 30) on page 4 is cut short.");
    EXPECT_EQ(cut_object_refusal("a.pdf", cut_object{"length", 9, 2, 0, "content stream", 7}),
              "The file a.pdf is damaged: the length (object 9) of the content stream (object 7) that page 2 "
              "draws is cut short.");
}

}  // namespace
}  // namespace orvane::pdf
