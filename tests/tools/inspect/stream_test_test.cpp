// The stream test window's engine: finding a cross-reference stream and
// listing its rows, checked against qpdf's own reading of the same files.
#include <gtest/gtest.h>
#include <regex>

#include "pdf/reader/filters.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "tools/inspect/stream_test.h"

namespace orvane::inspect {
namespace {

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// A cross-reference stream object text with the given dictionary entries
// and raw (not yet compressed) row bytes.
std::string xref_object(const std::string& entries, const std::string& rows) {
    const std::string data = pdf::deflate(rows);
    return "7 0 obj\n<< /Type /XRef " + entries + " /Filter /FlateDecode /Length " +
           std::to_string(data.size()) + " >>\nstream\r\n" + data + "\nendstream\n";
}

std::string describe(const std::vector<xref_row>& rows) {
    std::string s;
    for (const auto& r : rows) {
        s += std::to_string(r.number) + ":" + std::string(type_letter(r.type)) + location_text(r) + " ";
    }
    return s;
}

TEST(search_in_object, counts_hits_between_delimiters_only) {
    const struct {
        std::string buffer, pattern;
        std::int64_t start, expected;
    } cases[] = {
        {"<</W [1 2 1]>>stream\r\n", "stream", 0, 14},
        {"xstream stream ", "stream", 0, 8},  // the first hit has no delimiter before it
        {"stream ", "stream", 0, 0},          // the start of the buffer counts as one
        {"a stream", "stream", 0, -1},        // the last hit has no byte after it
        {"/DecodeParms<<", "DecodeParms", 0, 1},
        {"/DecodeParmsX", "DecodeParms", 0, -1},
        {" stream stream ", "stream", 2, 8},
        {" stream ", "stream", -5, 1},
        {" stream ", "", 0, -1},
        {"", "stream", 0, -1},
        {" stream ", "stream", 100, -1},
        {"\tstream\t", "stream", 0, -1},  // TAB is no delimiter
    };
    for (const auto& c : cases) {
        EXPECT_EQ(search_in_object(c.buffer, c.pattern, c.start), c.expected) << c.buffer;
    }
}

TEST(startxref_offset, reads_the_number_after_the_last_startxref) {
    EXPECT_EQ(startxref_offset("...\nstartxref\n736\n%%EOF\n"), 736);
    EXPECT_EQ(startxref_offset("startxref\n1\nstartxref\r\n  42\r%%EOF"), 42);
    EXPECT_EQ(startxref_offset("no such keyword"), std::nullopt);        // an "s", no startxref
    EXPECT_EQ(startxref_offset("NOTHING HERE"), std::nullopt);           // no "s" at all
    EXPECT_EQ(startxref_offset("xstartxref\n12\n%%EOF"), std::nullopt);  // not delimited
    EXPECT_EQ(startxref_offset("\nstartxref\n"), std::nullopt);          // ends before the number
    EXPECT_EQ(startxref_offset("\nstartxref\n%%EOF"), std::nullopt);
}

TEST(decode_xref_rows, without_predictor_rows_are_type_location_and_an_ignored_byte) {
    const std::string rows = bytes({0, 0, 0, 255, 1, 0, 15, 0, 2, 1, 2, 7, 3, 0, 9, 0});
    const auto r = decode_xref_rows(xref_object("/W [1 2 1] /Size 4", rows));
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(describe(r.rows), "0:F0 1:N15 2:C258 3:9 ");
    ASSERT_TRUE(r.object_text.has_value());
}

TEST(decode_xref_rows, with_decode_parms_each_row_adds_to_the_row_before) {
    // Rows of five bytes: predictor byte, type, two location bytes, third field.
    const std::string rows = bytes({2, 1, 0, 15, 0, 2, 0, 0, 0, 0, 2, 0, 1, 3, 0, 2, 1, 0, 0, 0});
    const auto r = decode_xref_rows(
        xref_object("/W [1 2 1] /Index [3 2 10 1 20 5] /DecodeParms << /Columns 4 /Predictor 12 >>", rows));
    EXPECT_EQ(r.message, "");
    // A row of zero bytes repeats the row before; the others add to it.
    EXPECT_EQ(describe(r.rows), "3:N15 4:N15 10:N274 20:C274 ");
}

TEST(decode_xref_rows, index_pairs_number_the_rows) {
    const std::string rows = bytes({1, 0, 1, 0, 1, 0, 2, 0, 1, 0, 3, 0});
    EXPECT_EQ(describe(decode_xref_rows(xref_object("/Index [3 2 10 1] /W [1 2 1]", rows)).rows),
              "3:N1 4:N2 10:N3 ");
    // An empty /Index numbers no row, as the reader reads it.
    EXPECT_EQ(describe(decode_xref_rows(xref_object("/Index [] /W [1 2 1]", rows)).rows), "");
    // Hostile counts never become a list of that length.
    EXPECT_EQ(describe(decode_xref_rows(xref_object("/Index [5 999999999999] /W [1 2 1]", rows)).rows),
              "5:N1 6:N2 7:N3 ");
}

// Numbers of /Index too large for any file are refused as the reader
// refuses them: no row is numbered by them (never overflowing into another
// row's number).
TEST(decode_xref_rows, huge_index_numbers_number_no_row) {
    const std::string three_rows = bytes({1, 0, 1, 0, 1, 0, 2, 0, 1, 0, 3, 0});
    for (const char* index : {"[9223372036854775806 5]", "[9223372036854775807 9223372036854775807 3 1]",
                              "[99999999999999999999 99999999999999999999 5 9]",
                              "[0 9223372036854775807 0 9223372036854775807]"}) {
        const auto r = decode_xref_rows(xref_object("/W [1 2 1] /Index " + std::string(index), three_rows));
        EXPECT_EQ(describe(r.rows), "") << index;
        EXPECT_EQ(r.message, "The /Index array is not usable.") << index;
    }
    // A pair that starts below 0 numbers nothing.
    const auto below = decode_xref_rows(xref_object("/W [1 2 1] /Index [-3 2]", three_rows));
    EXPECT_EQ(describe(below.rows), "");
    EXPECT_EQ(below.message, "There are more rows than object numbers.");
}

TEST(decode_xref_rows, unusable_objects_give_a_message_and_keep_what_was_decoded) {
    const std::string two_rows = bytes({1, 0, 1, 0, 1, 0, 2, 0});
    const struct {
        std::string object, message, rows;
    } cases[] = {
        {xref_object("/W [0 0 0]", two_rows), "The row width is zero.", ""},
        {xref_object("/Size 2", two_rows), "The object has no field widths (/W).", ""},
        {xref_object("/W [1 2 1", two_rows).substr(0, 30), "The object holds no stream.", ""},
        {xref_object("/W [1 9 1]", two_rows), "The field widths (/W) are not usable.", ""},
        {xref_object("/W [1 2]", two_rows), "The field widths (/W) are not usable.", ""},
        // No type field: every row is in use (type 1).
        {xref_object("/W [0 2 0]", two_rows), "", "0:N0 1:N256 2:N256 3:N512 "},
        {xref_object("/W [1 2 1] /DecodeParms << /Predictor 12 >>", bytes({2, 1, 0, 1, 0, 7, 1, 0, 1, 0})),
         "Row 1 has a predictor tag beyond 0 to 4.", "0:N0 "},
        {xref_object("/W [1 2 1] /Index [3 1]", two_rows), "There are more rows than object numbers.",
         "3:N1 "},
        {xref_object("/W [1 2 1]", bytes({1, 0, 1, 0, 4, 0, 2, 0})),
         "Row 1 has type code 4, which is beyond the table.", "0:N0 "},
        {xref_object("/W [1 2 1]", bytes({1, 0, 1, 0, 1, 0})), "The last row is shorter than the row width.",
         "0:N0 "},
        {"7 0 obj << /W [1 2 1] /Index 3 >>\nstream\r\n\nendstream\n", "The /Index array is not usable.", ""},
        {"7 0 obj << /W [1 2 1] >>", "The object holds no stream.", ""},
        // Without "endstream" the data run to the end of the text.
        {"7 0 obj << /W [1 2 1] >>\nstream\r\nabc", "The last row is shorter than the row width.", ""},
        {"7 0 obj << /W [1 2 1] /Filter /DCTDecode >>\nstream\r\nabcd\nendstream\n",
         "The stream's filter cannot be undone.", ""},
        {"7 0 obj << /W [1 2 1] /Filter 9 0 R >>\nstream\r\nabcd\nendstream\n",
         "The stream's filter cannot be undone.", ""},
        {"7 0 obj << /W [1 2 1] /Filter /FlateDecode >>\nstream\r\nnot zlib\nendstream\n",
         "The stream data could not be inflated: The compressed stream is damaged.", ""},
        {"7 0 obj << /W [1 -2 1] >>\nstream\r\n\nendstream\n", "The field widths (/W) are not usable.", ""},
    };
    for (const auto& c : cases) {
        const auto r = decode_xref_rows(c.object);
        EXPECT_EQ(r.message, c.message) << c.object;
        EXPECT_EQ(describe(r.rows), c.rows) << c.object;
    }
}

TEST(decode_xref_at, refuses_classic_tables_and_offsets_outside_the_file) {
    const std::string file = test::simple_pdf(1);
    const auto classic = decode_xref_at(file, *startxref_offset(file));
    EXPECT_EQ(classic.message, "Not a Stream xref.");
    EXPECT_FALSE(classic.object_text.has_value());
    EXPECT_TRUE(classic.rows.empty());
    for (std::int64_t offset :
         {std::int64_t{-1}, static_cast<std::int64_t>(file.size()), std::int64_t{1} << 40}) {
        EXPECT_EQ(decode_xref_at(file, offset).message, "The offset lies outside the file.");
    }
    EXPECT_EQ(decode_xref_at("%PDF-1.7\n1 0 obj << >>", 0).message, "No object ends after this offset.");
}

// qpdf writes cross-reference streams with the Up predictor; the rows must
// match what qpdf lists for the same file.
class xref_forms : public ::testing::TestWithParam<test::pdf_form> {};

TEST_P(xref_forms, rows_match_qpdf_show_xref) {
    test::pdf_builder b;
    for (int k = 0; k < 4; ++k) b.add_page(test::page_spec{});
    const std::string file = test::to_form(b.build(), GetParam());
    test::temp_folder t;
    test::write_bytes(t / "x.pdf", file);
    EXPECT_QPDF_CHECK_OK(t / "x.pdf");

    const auto offset = startxref_offset(file);
    ASSERT_TRUE(offset.has_value());
    const auto r = decode_xref_at(file, *offset);
    EXPECT_EQ(r.message, "");
    ASSERT_TRUE(r.object_text.has_value());
    EXPECT_NE(r.object_text->find("/XRef"), std::string::npos);

    std::string expected;
    const auto listing = test::run_program({"qpdf", "--show-xref", (t / "x.pdf").string()});
    const std::regex line(R"((\d+)/0: (uncompressed; offset = (\d+)|compressed; stream = (\d+)))");
    for (auto it = std::sregex_iterator(listing.output.begin(), listing.output.end(), line);
         it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        expected += m[1].str() + ":" + (m[3].matched ? "N" + m[3].str() : "C" + m[4].str()) + " ";
    }
    std::string got;
    for (const auto& row : r.rows) {
        if (row.type != 0)
            got += std::to_string(row.number) + ":" + std::string(type_letter(row.type)) +
                   location_text(row) + " ";
    }
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(expected.empty());
}

INSTANTIATE_TEST_SUITE_P(streams, xref_forms,
                         ::testing::Values(test::pdf_form::xref_stream, test::pdf_form::object_streams),
                         [](const auto& info) { return std::string(test::form_name(info.param)); });

TEST(stream_test_texts, names_letters_and_hex) {
    EXPECT_EQ(stream_test_initial_text.size(), 269u);
    EXPECT_EQ(hex_copy_name("notes.txt"), "notesH.txt");
    EXPECT_EQ(hex_copy_name("data.asc"), "data.ascH.txt");
    EXPECT_EQ(hex_copy_name("a.txt.txt"), "aH.txt");
    EXPECT_EQ(hex_text(bytes({0, 0xAB, 0x7F, '\n'})), "00AB7F0A");
    EXPECT_EQ(type_letter(0), "F");
    EXPECT_EQ(type_letter(1), "N");
    EXPECT_EQ(type_letter(2), "C");
    EXPECT_EQ(type_letter(3), "");
    EXPECT_EQ(location_text({0, 65535, 0}), "0");
    EXPECT_EQ(location_text({5, 65535, 1}), "65535");
    EXPECT_EQ(leading_number("  42abc"), 42);
    EXPECT_EQ(leading_number(""), 0);
    EXPECT_EQ(leading_number("-7"), -7);
    EXPECT_EQ(leading_number("99999999999999999999999"), INT64_MAX);
}

}  // namespace
}  // namespace orvane::inspect
