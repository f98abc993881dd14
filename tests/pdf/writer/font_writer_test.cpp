// The mark font's three objects: their numbering forms, their texts with the
// placeholders filled, the font program copied byte for byte, and a sheet
// whose text pdffonts finds set in the embedded font.
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

#include "pdf/reader/filters.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/font_writer.h"
#include "pdf/writer_test_support.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"

namespace orvane::pdf {
namespace {

// Writes mark fonts with write_font and checks the result at three depths: the entries the output
// records, the raw bytes of the file, and what qpdf and the poppler tools report of it. A font
// takes its three numbers either from the output's own counter or from a font_objects reserved
// ahead, and the tests cover both ways. Where a test builds its own file and reads it back, the
// output lives in an inner block and is committed there, so the bytes are complete before they are
// read. The last test goes through write_copy instead, with write_font called from inside its
// phase.
TEST(MarkFontWriter, NumbersFromTheOutputDocumentOrReservedAhead) {
    struct row {
        bool reserved;  // numbers taken ahead from object_numbers(first)
        std::int64_t first, next_after;
    };
    // Unreserved, the font takes 23, 24 and 25 and leaves the output's counter at 26. Reserved, it
    // takes 20, 21 and 22 from a separate counter, and the output's own counter must still stand
    // at 1.
    for (const row& r : {row{false, 23, 26}, row{true, 20, 1}}) {
        test::temp_folder dir;
        base::atomic_output file(dir / "f.pdf");
        pdf_output out(file);
        file.write("%PDF-1.4\r");
        const mark_font font = regular_mark_font();
        if (r.reserved) {
            object_numbers ahead(r.first);
            const font_objects at = reserve_font_objects(ahead);
            EXPECT_EQ(ahead.next_number(), r.first + 3);
            write_font(out, font, at);
        } else {
            out.number_from(r.first);
            EXPECT_EQ(write_font(out, font).number, r.first);
        }
        EXPECT_EQ(out.next_number(), r.next_after);
        // Fatal on purpose, since the loop below indexes three entries.
        ASSERT_EQ(out.entries().size(), 3u);
        const auto written = out.entries().in_write_order();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(written[static_cast<std::size_t>(i)].number, r.first + i);
    }
}

TEST(MarkFontWriter, ObjectTextsAndOffsets) {
    test::temp_folder dir;
    const mark_font font = bold_mark_font();
    // With an empty body the byte comparison further down would compare two empty strings and
    // prove nothing.
    ASSERT_FALSE(font.file_body.empty());
    {
        base::atomic_output file(dir / "f.pdf");
        pdf_output out(file);
        file.write("%PDF-1.4\r");
        out.number_from(23);
        write_font(out, font);
        // The offsets the output recorded are appended as plain text after the last object, so
        // they can be compared with the places where the objects are really found.
        std::string offsets;
        for (const auto& e : out.entries().in_write_order()) offsets += std::to_string(e.offset) + " ";
        file.write(offsets);
        ASSERT_TRUE(file.commit().ok);
    }
    const std::string b = test::read_bytes(dir / "f.pdf");
    // The header "%PDF-1.4\r" is nine bytes long, so the first object starts at offset 9.
    const std::size_t dict = 9;
    // Searching for "obj" after the number finds the object itself and passes over the
    // dictionary's reference, which reads "24 0 R".
    const std::size_t desc = b.find("24 0 obj\r");
    const std::size_t prog = b.find("25 0 obj\r");
    ASSERT_NE(desc, std::string::npos);
    ASSERT_NE(prog, std::string::npos);
    EXPECT_EQ(b.substr(dict, 9), "23 0 obj\r");
    // The eight bytes before the descriptor must close the dictionary, so nothing stands between
    // the two objects.
    EXPECT_EQ(b.substr(desc - 8, 8), "\rendobj\r");
    EXPECT_NE(b.substr(dict, desc - dict).find("/FontDescriptor 24 0 R"), std::string::npos);
    EXPECT_NE(b.substr(desc, prog - desc).find("/FontFile2 25 0 R"), std::string::npos);
    EXPECT_EQ(b.find("*FX"), std::string::npos);
    // "25 0 obj\r" is nine bytes, so the stored body must begin right at prog + 9, with nothing
    // put in between.
    EXPECT_EQ(b.substr(prog + 9, font.file_body.size()), font.file_body);
    EXPECT_EQ(b.substr(prog + 9 + font.file_body.size(), 1), "\r");
    // After the body comes one carriage return and then the offsets text up to the end of the
    // file. The writer therefore adds no closing words of its own after file_body.
    EXPECT_EQ(b.substr(prog + 10 + font.file_body.size()),
              std::to_string(dict) + " " + std::to_string(desc) + " " + std::to_string(prog) + " ");
}

// Every face written under numbers reserved out of order: the dictionary
// and the descriptor are their stored texts with the placeholder replaced
// by the number of the part each names, byte for byte, and pdffonts finds
// each font under its dictionary's number and embedded (the descriptor
// leads it to the program).
TEST(MarkFontWriter, EveryFaceNamesItsPartsByTheirReservedNumbers) {
    constexpr font_face faces[] = {font_face::open_sans,
                                   font_face::open_sans_bold,
                                   font_face::open_sans_italic,
                                   font_face::open_sans_bold_italic,
                                   font_face::times_roman,
                                   font_face::times_roman_bold,
                                   font_face::times_roman_italic,
                                   font_face::times_roman_bold_italic,
                                   font_face::mono};
    // The three ranges never meet: 300 to 308, 1000 to 1296 in steps of 37, and 40 to 48. For i =
    // 2 the dictionary is 302, the descriptor 1074 and the program 42, so a reference guessed as
    // "the next number" would be wrong.
    const auto at_of = [](std::size_t i) {
        const auto k = static_cast<std::int64_t>(i);
        return font_objects{{300 + k, 0}, {1000 + 37 * k, 0}, {40 + k, 0}};
    };
    // Replaces the first occurrence of the mark only, and returns the text unchanged when the mark
    // is not in it.
    const auto filled = [](std::string_view text, std::string_view mark, std::int64_t number) {
        std::string out(text);
        const std::size_t at = out.find(mark);
        if (at != std::string::npos) out.replace(at, mark.size(), std::to_string(number));
        return out;
    };
    test::temp_folder dir;
    {
        base::atomic_output file(dir / "faces.pdf");
        pdf_output out(file);
        file.write("%PDF-1.4\r");
        out.number_from(1);
        // Both numbers are taken before any page is written, because each page names the tree as
        // its /Parent while the tree itself can only be written once all the pages are known.
        const reference catalog = out.reserve(), tree = out.reserve();
        std::vector<reference> pages;
        for (std::size_t i = 0; i < std::size(faces); ++i) {
            const font_objects at = at_of(i);
            write_font(out, load_mark_font(faces[i]), at);
            const reference content = out.add_stream(pdf_object(), "BT /F 12 Tf 10 10 Td (Abc) Tj ET");
            // One page for each face. Its /Resources name the dictionary's reserved number, and
            // that is the only path from the page to the font.
            pages.push_back(out.add(pdf_object::parse_owned(
                "<</Type /Page /Parent " + std::to_string(tree.number) +
                " 0 R /MediaBox [0 0 100 40] /Contents " + std::to_string(content.number) +
                " 0 R /Resources <</Font <</F " + std::to_string(at.dictionary.number) + " 0 R>>>>>>")));
        }
        out.add_page_tree(tree, pages);
        out.add_catalog(catalog, tree);
        ASSERT_FALSE(out.close(catalog).has_value());
        ASSERT_TRUE(file.commit().ok);
    }
    EXPECT_QPDF_CHECK_OK(dir / "faces.pdf");
    const std::string bytes = test::read_bytes(dir / "faces.pdf");
    // The leading carriage return keeps a number from matching the tail of a longer one, as 300
    // would in "1300 0 obj". A missing object gives a text that equals no font text, so the
    // comparison fails instead of cutting from a bad position.
    const auto body = [&](std::int64_t number) {
        const std::string head = "\r" + std::to_string(number) + " 0 obj\r";
        const std::size_t from = bytes.find(head);
        if (from == std::string::npos) return std::string("(missing)");
        const std::size_t start = from + head.size();
        return bytes.substr(start, bytes.find("\rendobj\r", start) - start);
    };
    const auto fonts = test::run_program({"pdffonts", (dir / "faces.pdf").string()});
    ASSERT_EQ(fonts.exit_code, 0) << fonts.output;
    for (std::size_t i = 0; i < std::size(faces); ++i) {
        SCOPED_TRACE(font_name(faces[i]));
        const font_objects at = at_of(i);
        EXPECT_EQ(body(at.dictionary.number), filled(font_text(faces[i], 1), "*FX1*", at.descriptor.number));
        EXPECT_EQ(body(at.descriptor.number), filled(font_text(faces[i], 2), "*FX2*", at.file.number));
        // The columns after the encoding are embedded, subset and Unicode map, then the object
        // number and generation. Embedded must be yes, either subset answer will do, and the
        // number ties the row to this face, such as 308 for the last one.
        EXPECT_TRUE(
            std::regex_search(fonts.output, std::regex("TrueType +WinAnsi +yes +(yes|no) +no +" +
                                                       std::to_string(at.dictionary.number) + " +0\n")))
            << fonts.output;
    }
}

// Single copy's font in a written file: a source whose highest number is 20
// with three pages; the tool names its
// page tree and the font apart from them, the first two names a copy gives
// its own objects. The output numbers what it writes from 1 up
// without gaps, and every sheet's /Tpage leads to the one font written,
// the one pdffonts lists, with its descriptor and embedded file.
TEST(MarkFontWriter, SingleCopySheetsShareTheOneWrittenFontAndPdffontsSeesIt) {
    test::pdf_builder b;
    for (int i = 0; i < 3; ++i) b.add_page({});
    // The call in the condition does the work: it adds null objects until one is numbered 20,
    // hence the empty body.
    while (b.add_object("null") < 20) {
    }
    test::read_pages r;
    test::read_with_pages(r, b.build());
    ASSERT_TRUE(r.read.ok);
    ASSERT_EQ(r.read.state.last_obj, 20);
    copy_writer_options options;
    options.catalog.kind = output_kind::pages_imposed;
    options.tool_caption = "Writing Single Copy objects.";
    const mark_font font = bold_mark_font();
    // Runs inside write_copy, when the page tree already has its number but the font does not, so
    // the font's dictionary must get the number right after the tree's.
    const tool_phase phase = [&](tool_phase_context& c) -> std::optional<std::string> {
        EXPECT_EQ(c.page_tree.number, names_after_source(r.read.state).next_number());
        const std::int64_t font_object = write_font(c.out, font).number;
        EXPECT_EQ(font_object, c.page_tree.number + 1);
        // The next number is read only after write_font has taken its three, so the sheets'
        // objects start past the font's. The phase built here is run at once and its result handed
        // on as this one's.
        return test::sheet_phase(c.page_tree.number, font_object, c.out.next_number())(c);
    };
    test::temp_folder dir;
    bool warned = false;
    const auto result =
        write_copy(dir / "sheet.pdf", r.read.state, options, r.lookup(), phase, r.read.port, warned);
    ASSERT_TRUE(result.written) << result.error;
    EXPECT_QPDF_CHECK_OK(dir / "sheet.pdf");

    EXPECT_EQ(test::numbering_faults(dir / "sheet.pdf"), std::vector<std::string>{});
    const auto doc = test::qpdf_json(dir / "sheet.pdf");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(test::unresolved_references(*doc), std::vector<std::string>{});
    const std::vector<std::string> sheets = test::qpdf_pages(*doc);
    ASSERT_EQ(sheets.size(), 3u);
    // Each sheet's font is found by walking its own /Resources and /Font in the finished file, not
    // by the number write_font returned, since the output numbers its objects anew.
    std::vector<std::string> fonts_named;
    for (const std::string& sheet : sheets)
        fonts_named.push_back(
            test::qpdf_resolved(
                *doc,
                test::qpdf_resolved(*doc, test::qpdf_object(*doc, sheet)["/Resources"])["/Font"])["/Tpage"]
                .text);
    // All three sheets must name the same object as the first. The sheet count asserted above
    // makes reading element 0 valid.
    EXPECT_EQ(fonts_named, std::vector<std::string>(3, fonts_named[0]));
    const test::json_value& dictionary = test::qpdf_object(*doc, fonts_named[0]);
    EXPECT_EQ(dictionary["/Subtype"].text, "/TrueType");
    const test::json_value& descriptor = test::qpdf_resolved(*doc, dictionary["/FontDescriptor"]);
    EXPECT_EQ(descriptor["/Type"].text, "/FontDescriptor");
    // In qpdf's JSON the second item of "qpdf" holds the objects, keyed like "obj:7 0 R", so the
    // reference text completes the key as it stands.
    EXPECT_TRUE((*doc)["qpdf"].items.at(1).has("obj:" + descriptor["/FontFile2"].text));

    const auto fonts = test::run_program({"pdffonts", (dir / "sheet.pdf").string()});
    ASSERT_EQ(fonts.exit_code, 0) << fonts.output;
    EXPECT_NE(fonts.output.find("OpenSans"), std::string::npos) << fonts.output;
    EXPECT_NE(fonts.output.find("TrueType"), std::string::npos) << fonts.output;
    EXPECT_NE(fonts.output.find(" yes "), std::string::npos) << fonts.output;
    // The reference is cut at its first space, "7 0 R" giving "7", and must stand in the same row
    // as the type, the encoding and the embedded flag.
    EXPECT_TRUE(std::regex_search(fonts.output,
                                  std::regex("TrueType +WinAnsi +yes +(yes|no) +no +" +
                                             fonts_named[0].substr(0, fonts_named[0].find(' ')) + " +0\n")))
        << fonts.output;
    // The "-" sends the extracted text to standard output, where run_program collects it.
    const auto text = test::run_program({"pdftotext", (dir / "sheet.pdf").string(), "-"});
    EXPECT_NE(text.output.find("Sheet"), std::string::npos) << text.output;
}

}  // namespace
}  // namespace orvane::pdf
