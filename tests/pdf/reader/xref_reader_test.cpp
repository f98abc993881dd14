#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "pdf/hand_pdf.h"
#include "pdf/lexer.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/xref_reader.h"
#include "pdf/reader_test_support.h"
#include "support/coded_streams_pdf.h"

namespace orvane::pdf {
namespace {

using test::hand_pdf;
using test::read_index;
using test::read_result;
using test::xref_row;

std::string entry(long offset, int generation, char type, const char* end = "\r\n") {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%010ld %05d %c%s", offset, generation, type, end);
    return buf;
}

// A file holding only a classic section with the given lines and trailer.
std::string classic_only(const std::string& lines, const std::string& trailer) {
    std::string f = "%PDF-1.4\r\n%\xe2\xe3\r\n";
    const auto at = f.size();
    f += "xref\r\n" + lines + "trailer\r\n" + trailer + "\r\nstartxref\r\n" + std::to_string(at) +
         "\r\n%%EOF\r\n";
    return f;
}

std::map<std::int64_t, std::int64_t> locations(const reader_state& s) {
    std::map<std::int64_t, std::int64_t> out;
    for (std::size_t k = 0; k < s.entries.size(); ++k) {
        if (s.index.holds_at(s.entries[k].number, k)) out[s.entries[k].number] = s.entries[k].loc;
    }
    return out;
}

TEST(classic_sections, worked_example_fills_the_index) {
    read_result r;
    read_index(r, classic_only("0 4\r\n" + entry(0, 65535, 'f') + entry(17, 0, 'n') + entry(81, 0, 'n') +
                                   entry(150, 0, 'n'),
                               "<</Size 4/Root 1 0 R>>"));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.state.entries.size(), 4u);
    const std::int64_t locs[] = {0, 17, 81, 150}, gens[] = {65535, 0, 0, 0};
    const char types[] = {'f', 'n', 'n', 'n'};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(r.state.entries[k].number, k);
        EXPECT_EQ(r.state.entries[k].loc, locs[k]);
        EXPECT_EQ(r.state.entries[k].generation, gens[k]);
        EXPECT_EQ(r.state.entries[k].type, types[k]);
    }
    EXPECT_EQ(r.state.last_obj, 3);
    EXPECT_EQ(r.state.trailer_object, "<</Size 4/Root 1 0 R>>");
    EXPECT_TRUE(r.port.messages.empty());
}

TEST(classic_sections, numbering_and_line_ends) {
    const struct {
        const char* name;
        std::string lines;
        std::map<std::int64_t, std::int64_t> expected;
        std::int64_t last_obj;
    } cases[] = {
        {"header 1 4 over the free head is renumbered from 0",
         "1 4\r\n" + entry(0, 65535, 'f') + entry(17, 0, 'n') + entry(81, 0, 'n') + entry(150, 0, 'n'),
         {{0, 0}, {1, 17}, {2, 81}, {3, 150}},
         3},
        {"header 1 4 over an in-use entry keeps its numbers",
         "1 4\r\n" + entry(9, 0, 'n') + entry(17, 0, 'n') + entry(81, 0, 'n') + entry(150, 0, 'n'),
         {{1, 9}, {2, 17}, {3, 81}, {4, 150}},
         4},
        {"a second subsection keeps its own numbers",
         "0 3\r\n" + entry(0, 65535, 'f') + entry(17, 0, 'n') + entry(81, 0, 'n') + "7 2\r\n" +
             entry(200, 0, 'n') + entry(300, 0, 'n'),
         {{0, 0}, {1, 17}, {2, 81}, {7, 200}, {8, 300}},
         8},
        {"a free entry raises last_obj and is indexed free",
         "0 2\r\n" + entry(0, 65535, 'f') + entry(17, 0, 'n') + "9 1\r\n" + entry(0, 1, 'f'),
         {{0, 0}, {1, 17}, {9, 0}},
         9},
        {"entries ending in blank LF",
         "0 2\n" + entry(0, 65535, 'f', " \n") + entry(17, 0, 'n', " \n"),
         {{0, 0}, {1, 17}},
         1},
        {"entries ending in blank CR",
         "0 2\r" + entry(0, 65535, 'f', " \r") + entry(17, 0, 'n', " \r"),
         {{0, 0}, {1, 17}},
         1},
        {"a header promising more entries than follow ends the section",
         "0 5\r\n" + entry(0, 65535, 'f') + entry(17, 0, 'n'),
         {{0, 0}, {1, 17}},
         1},
        {"blank lines between subsections",
         "0 2\r\n" + entry(0, 65535, 'f') + entry(17, 0, 'n') + "\r\n\r\n",
         {{0, 0}, {1, 17}},
         1},
    };
    for (const auto& c : cases) {
        read_result r;
        read_index(r, classic_only(c.lines, "<</Size 9/Root 1 0 R>>"));
        EXPECT_TRUE(r.ok) << c.name;
        EXPECT_EQ(locations(r.state), c.expected) << c.name;
        EXPECT_EQ(r.state.last_obj, c.last_obj) << c.name;
    }
}

// Two classic sections: the older at the start, the newer appended with /Prev.
std::string two_sections(const std::string& older_lines, const std::string& newer_lines) {
    std::string f = "%PDF-1.4\n";
    const auto older = f.size();
    f += "xref\n" + older_lines + "trailer\n<</Size 10/Root 1 0 R>>\n";
    const auto newer = f.size();
    f += "xref\n" + newer_lines + "trailer\n<</Size 10/Root 1 0 R/Prev " + std::to_string(older) +
         ">>\nstartxref\n" + std::to_string(newer) + "\n%%EOF\n";
    return f;
}

TEST(classic_sections, newest_section_wins_and_the_repair_needs_no_prev) {
    read_result r;
    read_index(r, two_sections("0 6\n" + entry(0, 65535, 'f', " \n") + entry(10, 0, 'n', " \n") +
                                   entry(20, 0, 'n', " \n") + entry(30, 0, 'n', " \n") +
                                   entry(40, 0, 'n', " \n") + entry(50, 0, 'n', " \n"),
                               "0 1\n" + entry(0, 65535, 'f', " \n") + "5 1\n" + entry(12345, 0, 'n', " \n") +
                                   "3 1\n" + entry(0, 1, 'f', " \n")));
    ASSERT_TRUE(r.ok);
    const auto locs = locations(r.state);
    EXPECT_EQ(locs.at(5), 12345);
    // Freed in the newer section, in use in the older: the object is free,
    // as qpdf and MuPDF read it.
    EXPECT_EQ(r.state.entries[r.state.index.find(3).value()].type, 'f');
    EXPECT_EQ(get_object(r.state, 3, r.port), "");
    EXPECT_TRUE(r.port.messages.empty());
    EXPECT_EQ(locs.at(1), 10);
    EXPECT_EQ(r.state.trailer_object.find("/Prev") != std::string::npos, true);

    // The newer section's header "1 1" over a free head is not renumbered (it
    // has a /Prev): its free row frees object 1.
    read_result p;
    read_index(p, two_sections("0 2\n" + entry(0, 65535, 'f', " \n") + entry(10, 0, 'n', " \n"),
                               "1 1\n" + entry(0, 65535, 'f', " \n") + "2 1\n" + entry(99, 0, 'n', " \n")));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(locations(p.state), (std::map<std::int64_t, std::int64_t>{{0, 0}, {1, 0}, {2, 99}}));
    EXPECT_EQ(p.state.entries[p.state.index.find(1).value()].type, 'f');
}

TEST(classic_sections, trailer_with_nested_dictionary_keeps_later_keys) {
    read_result r;
    read_index(r, classic_only("0 2\r\n" + entry(0, 65535, 'f') + entry(17, 0, 'n'),
                               "<</Info <</X 1>> /Size 2 /Root 1 0 R>>"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.state.trailer_object, "<</Info <</X 1>> /Size 2 /Root 1 0 R>>");
}

// Encrypted is what the trailer's /Encrypt says: a dictionary, given there
// or as a reference to one the file holds; never a word found in its text.
TEST(classic_sections, encrypted_trailer_is_refused) {
    const auto file = [](const std::string& trailer_extra) {
        hand_pdf h;
        const auto one = h.add(1, "<< /Type /Catalog >>");
        const auto five = h.add(5, "<< /Filter /Standard /V 1 /R 2 >>");
        const auto at = static_cast<std::int64_t>(h.bytes.size());
        h.bytes += "xref\r\n0 6\r\n" + entry(0, 65535, 'f') + entry(one, 0, 'n') + entry(0, 1, 'f') +
                   entry(0, 1, 'f') + entry(0, 1, 'f') + entry(five, 0, 'n') +
                   "trailer\r\n<</Size 6/Root 1 0 R" + trailer_extra + ">>\r\n";
        h.startxref(at);
        return h.bytes;
    };
    const struct {
        const char* trailer_extra;
        bool refused;
    } rows[] = {
        {"/Encrypt 5 0 R", true},
        {"/Encrypt <</Filter /Standard /V 1 /R 2>>", true},
        {"/encrypt 5 0 R", false},
        {"/Encrypt null", false},
        {"/Encrypt 4 0 R", false},  // a free object
        {"/Encrypt 9 0 R", false},  // no object at all
        {"/Info <</Title (Encryption) /Encrypted true>>", false},
    };
    for (const auto& row : rows) {
        read_result r;
        read_index(r, file(row.trailer_extra));
        EXPECT_EQ(r.ok, !row.refused) << row.trailer_extra;
        EXPECT_EQ(r.port.messages,
                  row.refused ? std::vector<std::string>{"Cannot process this PDF file. It is encrypted."}
                              : std::vector<std::string>{})
            << row.trailer_extra;
    }
    read_result allowed;
    allowed.state.options.refuse_encrypted_classic = false;
    read_index(allowed, file("/Encrypt 5 0 R"));
    EXPECT_TRUE(allowed.ok);
}

TEST(classic_sections, prev_cycles_end) {
    // A /Prev that names the section itself, and two sections naming each other.
    std::string f = "%PDF-1.4\n";
    const auto at = f.size();
    f += "xref\n0 2\n" + entry(0, 65535, 'f', " \n") + entry(3, 0, 'n', " \n") + "trailer\n<</Size 2/Prev " +
         std::to_string(at) + ">>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
    read_result r;
    read_index(r, f);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.state.entries.size(), 2u);

    std::string g = "%PDF-1.4\n";
    const auto a = g.size();
    g += "xref\n0 1\n" + entry(0, 65535, 'f', " \n") + "trailer\n<</Size 2/Prev 00000>>\n";
    const auto b = g.size();
    g += "xref\n1 1\n" + entry(7, 0, 'n', " \n") + "trailer\n<</Size 2/Prev " + std::to_string(a) + ">>\n";
    g.replace(g.find("/Prev 00000"), 11,
              "/Prev " + std::to_string(b).insert(0, 5 - std::to_string(b).size(), '0'));
    g += "startxref\n" + std::to_string(b) + "\n%%EOF\n";
    read_result c;
    read_index(c, g);
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(locations(c.state), (std::map<std::int64_t, std::int64_t>{{0, 0}, {1, 7}}));
}

TEST(find_xref_start, reads_the_number_after_the_last_startxref) {
    EXPECT_EQ(find_xref_start("%PDF\r\nstartxref\r\n1234\r\n%%EOF"), 1234);
    EXPECT_EQ(find_xref_start("%PDF\nstartxref 1234%%EOF"), 1234);
    EXPECT_EQ(find_xref_start("%PDF\nstartxref 5\n%%EOF\nstartxref\n77\n%%EOF\n"), 77);
    EXPECT_EQ(find_xref_start("%PDF-1.4 99 no keyword"), 99);  // read from offset 8 on
    EXPECT_EQ(find_xref_start("startxref"), 0);
    EXPECT_EQ(find_xref_start(""), 0);
    EXPECT_EQ(find_xref_start("startxref 99999999999999999999999"), 0);
}

// A file cut after its trailer, or whose "startxref" names no section, is
// read from its last classic table, as other readers recover it; a
// "startxref" that names a section or an object stands, and a file without
// any table keeps the offset it names.
TEST(newest_section_offset, a_lost_startxref_falls_back_to_the_last_table) {
    // An object between the header and the tables, as in every real file.
    std::string both = "%PDF-1.4\n";
    const auto catalog = static_cast<long>(both.size());
    both += "1 0 obj\n<< /Type /Catalog >>\nendobj\n";
    const auto older = static_cast<std::int64_t>(both.size());
    both += "xref\n0 2\n" + entry(0, 65535, 'f', " \n") + entry(catalog, 0, 'n', " \n") +
            "trailer\n<</Size 3/Root 1 0 R>>\n";
    const auto added = static_cast<long>(both.size());
    both += "2 0 obj\n<< >>\nendobj\n";
    const auto newer = static_cast<std::int64_t>(both.size());
    both += "xref\n0 1\n" + entry(0, 65535, 'f', " \n") + "2 1\n" + entry(added, 0, 'n', " \n") +
            "trailer\n<</Size 3/Root 1 0 R/Prev " + std::to_string(older) + ">>\nstartxref\n" +
            std::to_string(newer) + "\n%%EOF\n";
    const std::string cut = both.substr(0, both.rfind("startxref"));
    std::string wrong = both;
    wrong.replace(wrong.rfind(std::to_string(newer)), std::to_string(newer).size(), "3");
    const auto no_table = std::string("%PDF-1.4\n1 0 obj\n<< >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n");
    // A table in stream data (an attached file's) is data, before the
    // file's own table or without one.
    const std::string table_data =
        "xref\n0 1\n" + entry(0, 65535, 'f', " \n") + "trailer\n<< /Root 1 0 R >>\n";
    const std::string attached = "%PDF-1.4\n1 0 obj\n<< /Length " + std::to_string(table_data.size()) +
                                 " >>\nstream\n" + table_data + "\nendstream\nendobj\n";
    const auto own = static_cast<std::int64_t>(attached.size());
    const std::string attached_then_own = attached + table_data;
    struct row {
        const char* name;
        std::string file;
        std::int64_t offset;
    };
    for (const auto& r : std::vector<row>{
             {"whole", both, newer},
             {"cut after the trailer", cut, newer},
             {"startxref names nothing", wrong, newer},
             {"startxref names an object", "%PDF-1.4\n1 0 obj\n<< >>\nendobj\nstartxref\n9\n%%EOF", 9},
             {"no table", no_table, find_xref_start(no_table)},
             {"a table word in a string only", "%PDF-1.4\n(xref)", find_xref_start("%PDF-1.4\n(xref)")},
             {"a table in stream data only", attached, find_xref_start(attached)},
             {"a table in stream data before the file's", attached_then_own, own},
         }) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(newest_section_offset(r.file), r.offset);
    }

    // The cut file reads as the whole one: its end names no table, and its
    // objects, rebuilt from their headers, are those both sections list.
    read_result whole, recovered;
    read_index(whole, both);
    read_index(recovered, cut);
    ASSERT_TRUE(whole.ok);
    ASSERT_TRUE(recovered.ok) << (recovered.port.messages.empty() ? "" : recovered.port.messages.front());
    EXPECT_TRUE(recovered.state.xref_rebuilt);
    auto listed = locations(whole.state);
    listed.erase(0);
    EXPECT_EQ(locations(recovered.state), listed);
    EXPECT_EQ(locations(recovered.state).at(2), added);
    EXPECT_EQ(recovered.state.trailer_object, whole.state.trailer_object);
}

// A file indexed by one cross-reference stream: objects 1 to 3 whole, 4 and
// 5 in object stream 6, the stream itself 7.
struct stream_file {
    std::string bytes;
    std::int64_t offsets[8] = {};
};

stream_file stream_fixture(const std::vector<int>& tags, bool compress, std::vector<int> widths = {1, 4, 2},
                           const std::string& extra = "") {
    hand_pdf h;
    stream_file s;
    s.offsets[1] = h.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    s.offsets[2] = h.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    s.offsets[3] = h.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    s.offsets[6] = h.add_object_stream(6, {{4, "<< /Four 4 >>"}, {5, "[5 5]"}}, compress);
    s.offsets[7] = static_cast<std::int64_t>(h.bytes.size());
    const std::vector<xref_row> rows = {
        {0, 0, 65535}, {1, s.offsets[1], 0}, {1, s.offsets[2], 0}, {1, s.offsets[3], 0}, {2, 6, 0},
        {2, 6, 1},     {1, s.offsets[6], 0}, {1, s.offsets[7], 0}};
    h.add_xref_stream(7, rows, "/Size 8 /Root 1 0 R " + extra, widths, tags, compress);
    h.startxref(s.offsets[7]);
    s.bytes = h.bytes;
    return s;
}

TEST(xref_streams, png_predictors_field_widths_and_compression_read_alike) {
    const struct {
        const char* name;
        std::vector<int> tags;
        bool compress;
        std::vector<int> widths;
    } cases[] = {
        {"no predictor, Flate", {}, true, {1, 4, 2}},
        {"no predictor, no filter", {}, false, {1, 4, 2}},
        {"PNG Up on every row", {2}, true, {1, 4, 2}},
        {"PNG None, Sub, Up, Average, Paeth mixed", {0, 1, 2, 3, 4}, true, {1, 4, 2}},
        {"two-byte type field", {2}, true, {2, 3, 1}},
        {"eight-byte offsets", {}, true, {1, 8, 2}},
    };
    for (const auto& c : cases) {
        const stream_file f = stream_fixture(c.tags, c.compress, c.widths);
        read_result r;
        read_index(r, f.bytes);
        ASSERT_TRUE(r.ok) << c.name;
        EXPECT_TRUE(r.port.messages.empty()) << c.name;
        EXPECT_EQ(r.state.last_obj, 7) << c.name;
        for (int n : {1, 2, 3, 6, 7}) {
            const auto k = r.state.index.find(n).value();
            EXPECT_EQ(r.state.entries[k].type, 'n') << c.name << " " << n;
            EXPECT_EQ(r.state.entries[k].loc, f.offsets[n]) << c.name << " " << n;
        }
        EXPECT_EQ(r.state.cobjects, std::vector<std::int64_t>{6}) << c.name;
        EXPECT_EQ(get_object(r.state, 4, r.port), "4 0 obj\r<< /Four 4 >>\n\rendobj") << c.name;
        EXPECT_EQ(get_object(r.state, 5, r.port), "5 0 obj\r[5 5]\n\rendobj") << c.name;
        EXPECT_EQ(get_object(r.state, 2, r.port),
                  "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj")
            << c.name;
        EXPECT_EQ(r.state.trailer_object.substr(0, 8), "7 0 obj\n") << c.name;
    }
}

TEST(xref_streams, a_zero_width_type_field_means_in_use) {
    hand_pdf h;
    const auto one = h.add(1, "<< /Type /Catalog >>");
    const auto at = static_cast<std::int64_t>(h.bytes.size());
    h.add_xref_stream(2, {{1, one, 0}, {1, at, 0}}, "/Index [1 2] /Size 3", {0, 4, 0});
    h.startxref(at);
    read_result r;
    read_index(r, h.bytes);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.state.entries[r.state.index.find(1).value()].type, 'n');
    EXPECT_EQ(get_object(r.state, 1, r.port), "1 0 obj\n<< /Type /Catalog >>\nendobj");
}

TEST(xref_streams, bad_row_tag_reports_the_row_and_keeps_earlier_rows) {
    const stream_file f = stream_fixture({2, 2, 2, 9}, true);
    read_result r;
    read_index(r, f.bytes);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.port.messages, std::vector<std::string>{"Error in Row 3"});
    EXPECT_EQ(r.state.entries.size(), 3u);
    EXPECT_EQ(r.state.entries[2].loc, f.offsets[2]);
}

TEST(xref_streams, index_ranges_number_the_rows) {
    hand_pdf h;
    const auto a = h.add(10, "<< /Ten 10 >>");
    const auto b = h.add(11, "<< /Eleven 11 >>");
    const auto at = static_cast<std::int64_t>(h.bytes.size());
    h.add_xref_stream(12, {{0, 0, 65535}, {0, 0, 0}, {0, 0, 0}, {1, a, 0}, {1, b, 0}, {1, at, 0}},
                      "/Index [0 3 10 3] /Size 13");
    h.startxref(at);
    read_result r;
    read_index(r, h.bytes);
    ASSERT_TRUE(r.ok);
    std::vector<std::int64_t> numbers;
    for (const auto& e : r.state.entries) numbers.push_back(e.number);
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{0, 1, 2, 10, 11, 12}));
    EXPECT_EQ(get_object(r.state, 11, r.port), "11 0 obj\n<< /Eleven 11 >>\nendobj");
    // A free row's object reads as null, without a word.
    EXPECT_EQ(get_object(r.state, 2, r.port), "");
    EXPECT_TRUE(r.port.messages.empty());
}

TEST(xref_streams, objects_numbered_far_apart_are_found_as_near_ones) {
    // Numbers far beyond the count of objects are looked up in the hash of
    // the index, dense ones in its table by number: both find the same.
    for (const int far : {20, 5'000'000}) {
        hand_pdf h;
        const auto a = h.add(1, "<< /One 1 >>");
        const auto b = h.add(far, "<< /Far 1 >>");
        const auto at = static_cast<std::int64_t>(h.bytes.size());
        h.add_xref_stream(far + 1, {{0, 0, 65535}, {1, a, 0}, {1, b, 0}, {1, at, 0}},
                          "/Index [0 2 " + std::to_string(far) + " 2] /Size " + std::to_string(far + 2));
        h.startxref(at);
        read_result r;
        read_index(r, h.bytes);
        ASSERT_TRUE(r.ok) << far;
        EXPECT_EQ(get_object(r.state, far, r.port), std::to_string(far) + " 0 obj\n<< /Far 1 >>\nendobj");
        EXPECT_EQ(get_object(r.state, 1, r.port), "1 0 obj\n<< /One 1 >>\nendobj");
        EXPECT_EQ(get_object(r.state, far - 1, r.port), "") << far;
        EXPECT_EQ(get_object(r.state, far + 2, r.port), "") << far;
        EXPECT_EQ(get_object(r.state, -1, r.port), "") << far;
        EXPECT_EQ(r.port.messages.size(), 3u) << far;
    }
}

TEST(xref_streams, refusals) {
    {
        const stream_file f =
            stream_fixture({}, true, {1, 4, 2}, "/Encrypt << /Filter /Standard /V 1 /R 2 >>");
        read_result r;
        read_index(r, f.bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.port.messages, std::vector<std::string>{"This is an encrypted file."});
    }
    {
        // /Encrypt naming no object encrypts nothing.
        const stream_file f = stream_fixture({}, true, {1, 4, 2}, "/Encrypt 9 0 R");
        read_result r;
        read_index(r, f.bytes);
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(r.port.messages.empty());
    }
    {
        read_result r;
        read_index(r, "%PDF-1.5\nstartxref\n999999\n%%EOF\n");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.port.messages, std::vector<std::string>{"Not a standard PDF file."});
    }
}

// Where the cross-reference stream cannot be followed (startxref names an
// ordinary object, widths no row can have), the index is rebuilt from the
// object headers, with no message, and the objects of its object stream
// are found in it.
TEST(xref_streams, a_stream_that_cannot_be_followed_is_rebuilt_from_the_headers) {
    std::string named_object = stream_fixture({}, true).bytes;
    named_object = named_object.substr(0, named_object.rfind("startxref")) + "startxref\n9\n%%EOF\n";
    for (const std::string& bytes : {named_object, stream_fixture({}, true, {1, 9, 2}).bytes}) {
        read_result r;
        read_index(r, bytes);
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.port.messages.empty());
        EXPECT_TRUE(r.state.xref_rebuilt);
        EXPECT_EQ(get_object(r.state, 3, r.port).substr(0, 8), "3 0 obj\n");
        EXPECT_EQ(get_object(r.state, 5, r.port), "5 0 obj\r[5 5]\n\rendobj");
        EXPECT_NE(r.state.trailer_object.find("/Root 1 0 R"), std::string::npos);
    }
}

// The scan that rebuilds an index steps over stream data, measured by a
// right /Length or else run to "endstream": headers written in the data
// (an embedded file's) are no objects of the file, and the scan goes on
// after them.
TEST(xref_streams, a_rebuilt_index_takes_no_header_from_stream_data) {
    const std::string data = "1 0 obj\n(inner)\nendobj\n9 0 obj\n(inner)\nendobj";
    for (const std::string& length :
         {std::to_string(data.size()), std::string("999"), std::string("5 0 R")}) {
        SCOPED_TRACE(length);
        const std::string f =
            "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
            "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n"
            "3 0 obj\n<< /Length " +
            length + " >>\nstream\n" + data + "\nendstream\nendobj\n4 0 obj\n(after)\nendobj\n5 0 obj\n" +
            std::to_string(data.size()) + "\nendobj\ntrailer\n<< /Root 1 0 R >>\nstartxref\n-1\n%%EOF\n";
        read_result r;
        read_index(r, f);
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.state.xref_rebuilt);
        EXPECT_EQ(get_object(r.state, 1, r.port), "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj");
        EXPECT_FALSE(r.state.index.contains(9));
        EXPECT_EQ(get_object(r.state, 4, r.port), "4 0 obj\n(after)\nendobj");
    }
}

TEST(xref_streams, chains_mix_kinds_and_cycles_end) {
    // Classic oldest section, a stream section on top naming it with /Prev,
    // and that classic section's /Prev naming the stream again.
    hand_pdf h;
    const auto one = h.add(1, "<< /Type /Catalog /Old true >>");
    const auto classic_at = static_cast<std::int64_t>(h.bytes.size());
    h.bytes += "xref\n0 2\n" + entry(0, 65535, 'f', " \n") + entry(one, 0, 'n', " \n") +
               "trailer\n<< /Size 3 /Prev 0000000 >>\n";
    const auto one_new = h.add(1, "<< /Type /Catalog /New true >>");
    const auto stream_at = static_cast<std::int64_t>(h.bytes.size());
    h.add_xref_stream(2, {{1, one_new, 0}, {1, stream_at, 0}},
                      "/Index [1 2] /Size 3 /Root 1 0 R /Prev " + std::to_string(classic_at));
    h.startxref(stream_at);
    std::string prev = std::to_string(stream_at);
    prev.insert(0, 7 - prev.size(), '0');
    h.bytes.replace(h.bytes.find("/Prev 0000000"), 13, "/Prev " + prev);
    read_result r;
    read_index(r, h.bytes);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(get_object(r.state, 1, r.port), "1 0 obj\n<< /Type /Catalog /New true >>\nendobj");
    EXPECT_TRUE(r.state.index.contains(0));
    EXPECT_TRUE(r.port.messages.empty());
}

TEST(xref_streams, hybrid_file_reads_xrefstm) {
    hand_pdf h;
    const auto one = h.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    const auto five = h.add_object_stream(5, {{2, "<< /Type /Pages /Kids [] /Count 0 >>"}}, true);
    const auto stm = static_cast<std::int64_t>(h.bytes.size());
    h.add_xref_stream(6, {{2, 5, 0}}, "/Index [2 1] /Size 7");
    const auto table = static_cast<std::int64_t>(h.bytes.size());
    h.bytes += "xref\n0 7\n" + entry(0, 65535, 'f', " \n") + entry(one, 0, 'n', " \n") +
               entry(0, 0, 'f', " \n") + entry(0, 0, 'f', " \n") + entry(0, 0, 'f', " \n") +
               entry(five, 0, 'n', " \n") + entry(stm, 0, 'n', " \n") +
               "trailer\n<< /Size 7 /Root 1 0 R /XRefStm " + std::to_string(stm) + " >>\n";
    h.startxref(table);
    read_result r;
    read_index(r, h.bytes);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(get_object(r.state, 2, r.port), "2 0 obj\r<< /Type /Pages /Kids [] /Count 0 >>\n\rendobj");
    EXPECT_TRUE(r.port.messages.empty());
}

TEST(get_object, messages_and_empty_results) {
    const stream_file f = stream_fixture({}, true);
    read_result r;
    read_index(r, f.bytes);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(get_object(r.state, 0, r.port), "");
    EXPECT_TRUE(r.port.messages.empty());
    EXPECT_EQ(get_object(r.state, 77, r.port), "");
    EXPECT_EQ(r.port.messages, std::vector<std::string>{"77 Object not found"});
    // A missing object that the catalog names is passed over quietly...
    r.port.messages.clear();
    r.state.root_object = "1 0 obj << /Outlines 77 0 R /Dests 78 0 R >> endobj";
    EXPECT_EQ(get_object(r.state, 78, r.port), "");
    EXPECT_TRUE(r.port.messages.empty());
    // ...by a plain text test: 7 is covered by "77 0 R" too.
    EXPECT_EQ(get_object(r.state, 7 * 100 + 7, r.port), "");
    EXPECT_EQ(r.port.messages, std::vector<std::string>{"707 Object not found"});
    r.port.messages.clear();
    r.state.options.filter_missing_by_catalog = false;
    EXPECT_EQ(get_object(r.state, 78, r.port), "");
    EXPECT_EQ(r.port.messages, std::vector<std::string>{"78 Object not found"});
    // Each is named once for the file, however often it is looked up.
    EXPECT_EQ(get_object(r.state, 77, r.port), "");
    EXPECT_EQ(get_object(r.state, 78, r.port), "");
    EXPECT_EQ(r.port.messages, std::vector<std::string>{"78 Object not found"});
    // The object 0 row of a stream is free; 0 itself never reports.
    r.port.messages.clear();
    EXPECT_EQ(get_object(r.state, 0, r.port), "");
    EXPECT_TRUE(r.port.messages.empty());
    // The same object twice gives the same view.
    const auto first = get_object(r.state, 3, r.port);
    EXPECT_EQ(first.data(), get_object(r.state, 3, r.port).data());
    EXPECT_EQ(r.state.current_object.data(), first.data());
}

TEST(get_object, offsets_that_miss_the_header) {
    for (const int shift : {-3, -1, 1, 4, 200}) {
        hand_pdf h;
        const auto one = h.add(1, "<< /Type /Catalog >>");
        h.bytes += "% padding line\n";
        const auto three = h.add(3, "<< /Three 3 >>");
        const auto at = static_cast<std::int64_t>(h.bytes.size());
        h.add_xref_stream(4, {{1, one, 0}, {0, 0, 0}, {1, three + shift, 0}, {1, at, 0}},
                          "/Index [1 4] /Size 5");
        h.startxref(at);
        read_result r;
        read_index(r, h.bytes);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(get_object(r.state, 3, r.port), "3 0 obj\n<< /Three 3 >>\nendobj") << shift;
        EXPECT_TRUE(r.port.messages.empty()) << shift;
    }
    // Offsets at the ends of the 64-bit range are looked for without overflow.
    {
        hand_pdf h;
        const auto one = h.add(1, "<< /Type /Catalog >>");
        const auto at = static_cast<std::int64_t>(h.bytes.size());
        h.add_xref_stream(2, {{1, one, 0}, {1, at, 0}, {1, -1, 0}, {1, INT64_MAX, 0}}, "/Index [1 4] /Size 5",
                          {1, 8, 2});
        h.startxref(at);
        read_result r;
        read_index(r, h.bytes);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(get_object(r.state, 3, r.port), "");
        EXPECT_EQ(get_object(r.state, 4, r.port), "");
        EXPECT_EQ(r.port.messages, (std::vector<std::string>{"3 Object not found", "4 Object not found"}));
        read_result c;
        read_index(c, classic_only("0 3\r\n" + entry(0, 65535, 'f') + "9223372036854775807 00000 n\r\n" +
                                       "99999999999999999999 00000 n\r\n",
                                   "<</Size 3>>"));
        EXPECT_TRUE(c.ok);
        EXPECT_EQ(get_object(c.state, 1, c.port), "");
    }
    // An offset far from any header of the object: treated as missing.
    hand_pdf h;
    const auto one = h.add(1, "<< /Type /Catalog >>");
    const auto at = static_cast<std::int64_t>(h.bytes.size());
    h.add_xref_stream(2, {{1, one, 0}, {1, at, 0}, {1, 5, 0}}, "/Index [1 3] /Size 4");
    h.startxref(at);
    read_result r;
    read_index(r, h.bytes);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(get_object(r.state, 3, r.port), "");
    EXPECT_EQ(r.port.messages, std::vector<std::string>{"3 Object not found"});
}

TEST(get_object, stream_data_holding_endobj_is_not_cut) {
    const std::string data = "BT (a) Tj ET\nendobj\n1 0 obj\nendstream x";
    for (const bool indirect : {false, true}) {
        hand_pdf h;
        const auto one = h.add(1, "<< /Type /Catalog >>");
        const std::string length = indirect ? "4 0 R" : std::to_string(data.size());
        const auto two = h.add(2, "<< /Length " + length + " >>\nstream\n" + data + "\nendstream");
        const auto four = h.add(4, std::to_string(data.size()));
        const auto at = static_cast<std::int64_t>(h.bytes.size());
        h.add_xref_stream(3, {{1, one, 0}, {1, two, 0}, {1, at, 0}, {1, four, 0}}, "/Index [1 4] /Size 5");
        h.startxref(at);
        read_result r;
        read_index(r, h.bytes);
        ASSERT_TRUE(r.ok);
        const std::string expected =
            "2 0 obj\n<< /Length " + length + " >>\nstream\n" + data + "\nendstream\nendobj";
        EXPECT_EQ(get_object(r.state, 2, r.port), expected) << indirect;
    }
}

TEST(get_stream_data, keeps_stream_data_byte_for_byte) {
    // Data that begin with control bytes and end with a CR LF of their own.
    const std::string data = std::string("\0\n\r\x01", 4) + "payload\r\n";
    hand_pdf h;
    const auto one = h.add(1, "<< /Type /Catalog >>");
    const auto two = h.add(2, "<< /Length 3 0 R >>\nstream\r\n" + data + "\r\nendstream");
    const auto three = h.add(3, std::to_string(data.size()));
    const auto four = h.add(4, "<< /Length 99 >>\nstream\n" + data + "\nendstream");
    const auto at = static_cast<std::int64_t>(h.bytes.size());
    h.add_xref_stream(5, {{1, one, 0}, {1, two, 0}, {1, three, 0}, {1, four, 0}, {1, at, 0}},
                      "/Index [1 5] /Size 6");
    h.startxref(at);
    read_result r;
    read_index(r, h.bytes);
    ASSERT_TRUE(r.ok);
    // Its /Length given by reference: the data end where it says, before the
    // CR LF that ends the line.
    const std::string indirect(get_object(r.state, 2, r.port));
    EXPECT_EQ(get_stream_data(r.state, indirect), data);
    // A wrong /Length: the data run to "endstream", less its end of line.
    const std::string wrong(get_object(r.state, 4, r.port));
    EXPECT_EQ(get_stream_data(r.state, wrong), data);
    const std::string catalog(get_object(r.state, 1, r.port));
    EXPECT_TRUE(get_stream_data(r.state, catalog).empty());
    // A caller that parsed the dictionary already hands it in: the same
    // data, the reference to the length followed from the value given.
    for (const std::int64_t n : {1, 2, 4}) {
        const std::string_view text = get_object(r.state, n, r.port);
        EXPECT_EQ(get_stream_data(r.state, text, cached_object(r.state, n)), get_stream_data(r.state, text))
            << n;
    }
    EXPECT_EQ(get_stream_data(r.state, get_object(r.state, 2, r.port), cached_object(r.state, 2)), data);
}

// Whether a stream's /Length is a plain integer, as its lookup learnt it or
// (for one the reader repaired) as its value says: a length by reference,
// on one line or broken over two, is never taken for a plain one.
TEST(stream_length_is_direct, tells_a_plain_length_from_one_by_reference) {
    const std::string data = "q Q";
    hand_pdf h;
    const auto one = h.add(1, "<< /Type /Catalog >>");
    const auto two = h.add(2, "<< /Length 3 0 R >>\nstream\n" + data + "\nendstream");
    const auto three = h.add(3, std::to_string(data.size()));
    const auto four = h.add(4, "<< /Length 99 >>\nstream\n" + data + "\nendstream");
    const auto five = h.add(5, "<< /Length 3\n0 R >>\nstream\n" + data + "\nendstream");
    const auto six = h.add(6, "<< /Filter [] /Length 3 >>\nstream\n" + data + "\nendstream");
    const auto at = static_cast<std::int64_t>(h.bytes.size());
    h.add_xref_stream(
        7, {{1, one, 0}, {1, two, 0}, {1, three, 0}, {1, four, 0}, {1, five, 0}, {1, six, 0}, {1, at, 0}},
        "/Index [1 7] /Size 8");
    h.startxref(at);
    read_result r;
    read_index(r, h.bytes);
    ASSERT_TRUE(r.ok);
    const std::map<std::int64_t, bool> direct = {{1, false}, {2, false}, {3, false},
                                                 {4, true},  {5, false}, {6, true}};
    for (const auto& [n, expected] : direct) {
        // Asked before and after the object was looked up.
        EXPECT_EQ(stream_length_is_direct(r.state, n), expected) << n;
        get_object(r.state, n, r.port);
        EXPECT_EQ(stream_length_is_direct(r.state, n), expected) << n;
    }
}

// Reads a file of objects 1 and 2 written as `first` and `second` (their
// bytes whole, "endobj" or not), indexed by a cross-reference stream.
void read_two_objects(read_result& r, const std::string& first, const std::string& second) {
    hand_pdf h;
    const auto one = static_cast<std::int64_t>(h.bytes.size());
    h.bytes += first;
    const auto two = static_cast<std::int64_t>(h.bytes.size());
    h.bytes += second;
    const auto at = static_cast<std::int64_t>(h.bytes.size());
    h.add_xref_stream(3, {{1, one, 0}, {1, two, 0}, {1, at, 0}}, "/Index [1 3] /Size 4");
    h.startxref(at);
    read_index(r, h.bytes);
}

// A /Length that leads to no "endstream": the data run to the "endstream"
// that closes the object ("endobj", the next object or the end of the file
// after it), not to a word of the data.
TEST(get_stream_data, a_wrong_length_runs_to_the_endstream_that_closes_the_object) {
    const std::string data = "BT (P) Tj\n% endstream here\n(1) Tj ET";
    for (const char* after : {"\nendobj\n", "\n", "\n% no endobj here\n"}) {
        SCOPED_TRACE(after);
        read_result r;
        read_two_objects(r, "1 0 obj\n<< /Type /Catalog >>\nendobj\n",
                         "2 0 obj\n<< /Length " + std::to_string(data.size() + 20) + " >>\nstream\n" + data +
                             "\nendstream" + after);
        ASSERT_TRUE(r.ok);
        const std::string text(get_object(r.state, 2, r.port));
        EXPECT_EQ(get_stream_data(r.state, text), data);
        EXPECT_NE(text.find("/Length " + std::to_string(data.size())), std::string::npos) << text;
    }
}

TEST(get_object, objects_without_endobj_end_with_their_value_at_the_cost_of_one_pass) {
    // Twenty thousand objects, none closed by "endobj": each ends with its
    // value, and no lookup searches the rest of the file again.
    std::string f = "%PDF-1.4\n";
    std::string table = "xref\n0 20001\n" + entry(0, 65535, 'f', " \n");
    for (int n = 1; n <= 20000; ++n) {
        table += entry(static_cast<long>(f.size()), 0, 'n', " \n");
        f += std::to_string(n) + " 0 obj\n<< /N " + std::to_string(n) + " >>\n";
    }
    const auto at = f.size();
    f += table + "trailer\n<< /Size 20001 >>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
    read_result r;
    read_index(r, f);
    ASSERT_TRUE(r.ok);
    r.state.options.filter_missing_by_catalog = false;
    for (int n = 1; n <= 20000; ++n)
        ASSERT_EQ(get_object(r.state, n, r.port),
                  std::to_string(n) + " 0 obj\n<< /N " + std::to_string(n) + " >>\nendobj")
            << n;
    EXPECT_TRUE(r.port.messages.empty());
}

// An object a writer left without "endobj" ends where its value ends (a
// stream with its "endstream"), or at the next header where its value runs
// on into one, and is handed on closed; the object after it reads whole. A
// header written inside a string is text.
TEST(get_object, an_object_without_endobj_ends_with_its_value) {
    const std::string data = "BT (a) Tj ET";
    const std::string streamed =
        "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    const std::string second = "2 0 obj\n<< /B 2 >>";
    struct shape {
        const char* name;
        std::string first, second;  // each object's bytes as written, "endobj" or not
        std::string expected;       // object 1 as handed on; object 2 reads as `second` closed
    };
    const std::vector<shape> shapes = {
        {"a dictionary", "1 0 obj\n<< /A 1 >>\n", second + "\nendobj\n", "1 0 obj\n<< /A 1 >>\nendobj"},
        {"a stream", "1 0 obj\n" + streamed + "\n", second + "\nendobj\n",
         "1 0 obj\n" + streamed + "\nendobj"},
        {"a stream with a wrong /Length", "1 0 obj\n<< /Length 99 >>\nstream\n" + data + "\nendstream\n",
         second + "\nendobj\n", "1 0 obj\n<< /Length 12 >>\rstream\r\n" + data + "\r\nendstream\rendobj"},
        {"a number", "1 0 obj\n12\n", second + "\nendobj\n", "1 0 obj\n12\nendobj"},
        {"an unclosed dictionary", "1 0 obj\n<< /A 1\n", second + "\nendobj\n", "1 0 obj\n<< /A 1\n\nendobj"},
        {"a sound object whose comment holds a header", "1 0 obj\n<< /A 1 % was 2 0 obj\n>>\nendobj\n",
         second + "\nendobj\n", "1 0 obj\n<< /A 1 % was 2 0 obj\n>>\nendobj"},
        // A comment is no end of an object, whatever it says.
        {"a dictionary whose endobj is a comment", "1 0 obj\n<< /A 1 >>\n% no endobj here\n",
         second + "\nendobj\n", "1 0 obj\n<< /A 1 >>\nendobj"},
        {"a stream whose endobj is a comment", "1 0 obj\n" + streamed + "\n% no endobj here\n",
         second + "\nendobj\n", "1 0 obj\n" + streamed + "\nendobj"},
        {"a sound object whose string holds a % on the endobj's line", "1 0 obj\n<< /A (50%) >> endobj\n",
         second + "\nendobj\n", "1 0 obj\n<< /A (50%) >> endobj"},
        {"the object before the cross-reference stream, after one whose string holds a header",
         "1 0 obj\n<< /Note (see 2 0 obj) >>\nendobj\n", second + "\n",
         "1 0 obj\n<< /Note (see 2 0 obj) >>\nendobj"},
    };
    for (const shape& s : shapes) {
        SCOPED_TRACE(s.name);
        read_result r;
        read_two_objects(r, s.first, s.second);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(get_object(r.state, 1, r.port), s.expected);
        EXPECT_EQ(get_object(r.state, 2, r.port), second + "\nendobj");
        EXPECT_TRUE(r.port.messages.empty());
    }

    // An object the end of the file cuts short is no object.
    std::string cut = "%PDF-1.4\n";
    const auto catalog = cut.size();
    cut += "1 0 obj\n<< /Type /Catalog >>\nendobj\n";
    const auto table = cut.size();
    const std::string tail =
        "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    const auto last = table + 9 + 3 * 20 + tail.size();
    cut += "xref\n0 3\n" + entry(0, 65535, 'f') + entry(static_cast<long>(catalog), 0, 'n') +
           entry(static_cast<long>(last), 0, 'n') + tail + "2 0 obj\n<< /Type /Page /MediaBox [0 0";
    read_result c;
    read_index(c, cut);
    ASSERT_TRUE(c.ok);
    c.state.options.filter_missing_by_catalog = false;
    EXPECT_EQ(get_object(c.state, 2, c.port), "");
    EXPECT_EQ(c.port.messages, std::vector<std::string>{"2 Object not found"});
}

TEST(get_object, ends_found_near_and_far_alike) {
    // Objects whose end lies beyond the stretch searched first, streams
    // measured by a right or a wrong /Length, and a delimited "endobj" in a
    // dictionary string, which cuts the object where a search cuts it. Then
    // objects full of "e"s and of the two words' pieces: an "endobj" that
    // runs into a name or a longer word ends none, one after a "/" does, and
    // a "stream" in a string before any "endobj" leaves the end to the search.
    const std::string big(100 * 1024, 'a');
    const std::string data = big + "\nendobj x";
    const std::vector<std::string> bodies = {
        "[ (" + big + ") ]",
        "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream",
        "<< /Length 7 >>\nstream\n" + big + "\nendstream",
        "<< /Length 3 /Note (a endobj b) >>\nstream\nabc\nendstream",
        "<< /Length 3 >>\nstream\nabc\nendstream",
        "<< /Type /Annot /Subtype /Widget /Name /Xendobj >>",
        "<< /T (endobjx) /Type /Annot /e /ee >>",
        "<< /T (a stream of text) /Type /Annot >>",
        "<< /T (upstream) /S /Streamed /V (e) >>",
        "<< /T (see endobj here) /Type /Annot >>",
        "<</Q/endobj>>",
        "[/e /ee (e) /ende /endob]",
    };
    const std::vector<std::string> expected_tails = {
        bodies[0] + "\n",
        bodies[1] + "\n",
        // A wrong /Length is handed out as the length of the data.
        "<< /Length " + std::to_string(big.size()) + " >>\rstream\r\n" + big + "\r\nendstream\r",
        "<< /Length 3 /Note (a ",
        bodies[4] + "\n",
        bodies[5] + "\n",
        bodies[6] + "\n",
        bodies[7] + "\n",
        bodies[8] + "\n",
        "<< /T (see ",
        "<</Q/",
        bodies[11] + "\n",
    };
    hand_pdf h;
    std::vector<xref_row> rows = {{1, h.add(1, "<< /Type /Catalog >>"), 0}};
    for (std::size_t k = 0; k < bodies.size(); ++k) {
        rows.push_back({1, h.add(static_cast<int>(k + 2), bodies[k]), 0});
    }
    const int xref = static_cast<int>(bodies.size() + 2);
    const auto at = static_cast<std::int64_t>(h.bytes.size());
    rows.push_back({1, at, 0});
    h.add_xref_stream(xref, rows,
                      "/Index [1 " + std::to_string(xref) + "] /Size " + std::to_string(xref + 1));
    h.startxref(at);
    read_result r;
    read_index(r, h.bytes);
    ASSERT_TRUE(r.ok);
    for (std::size_t k = 0; k < bodies.size(); ++k) {
        const std::string number = std::to_string(k + 2);
        const std::string_view got = get_object(r.state, static_cast<std::int64_t>(k + 2), r.port);
        EXPECT_TRUE(got == number + " 0 obj\n" + expected_tails[k] + "endobj") << number;
    }
}

TEST(get_object, compressed_entry_without_its_object_stream_is_not_found) {
    hand_pdf h;
    const auto one = h.add(1, "<< /Type /Catalog >>");
    const auto bad = h.add(
        5, "<< /Type /ObjStm /N 1 /First 4 /Length 5 /Filter /FlateDecode >>\nstream\nxxxxx\nendstream");
    const auto at = static_cast<std::int64_t>(h.bytes.size());
    h.add_xref_stream(6, {{1, one, 0}, {2, 5, 0}, {2, 9, 0}, {1, bad, 0}, {1, at, 0}},
                      "/Index [1 2 4 3] /Size 7");
    h.startxref(at);
    read_result r;
    read_index(r, h.bytes);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(get_object(r.state, 2, r.port), "");
    EXPECT_EQ(get_object(r.state, 4, r.port), "");
    EXPECT_EQ(r.port.messages, (std::vector<std::string>{"2 Object not found", "4 Object not found"}));
}

// The offsets of an object stream's header rise, as the standard has them:
// a header whose offsets fall lists objects that no two of qpdf, poppler
// and MuPDF read alike (poppler reads none, MuPDF the first). Its objects
// out of order are not read, and the stream is noted spoilt, so a page
// that draws one is refused naming it.
TEST(get_object, objects_stored_in_another_order_than_their_header_are_not_read) {
    const std::vector<std::string> bodies = {"<< /A 1 >>", "[2 2]", "<< /C (three) >>", "4"};
    // The header names 2, 3, 4, 5 in order; the data holds them last first.
    std::string data, header;
    std::vector<std::size_t> offsets(bodies.size());
    for (std::size_t k = bodies.size(); k-- > 0;) {
        offsets[k] = data.size();
        data += bodies[k] + "\n";
    }
    for (std::size_t k = 0; k < bodies.size(); ++k)
        header += std::to_string(k + 2) + " " + std::to_string(offsets[k]) + " ";
    hand_pdf h;
    const auto one = h.add(1, "<< /Type /Catalog >>");
    const auto packed = h.add(6, "<< /Type /ObjStm /N 4 /First " + std::to_string(header.size()) +
                                     " /Length " + std::to_string(header.size() + data.size()) +
                                     " >>\nstream\n" + header + data + "\nendstream");
    const auto at = static_cast<std::int64_t>(h.bytes.size());
    h.add_xref_stream(7,
                      {{1, one, 0}, {2, 6, 0}, {2, 6, 1}, {2, 6, 2}, {2, 6, 3}, {1, packed, 0}, {1, at, 0}},
                      "/Index [1 7] /Size 8");
    h.startxref(at);
    read_result r;
    read_index(r, h.bytes);
    ASSERT_TRUE(r.ok);
    for (std::size_t k = 0; k < bodies.size(); ++k)
        EXPECT_EQ(find_object(r.state, static_cast<std::int64_t>(k + 2)), "") << k + 2;
    EXPECT_EQ(r.state.spoilt_streams.count(6), 1U);
}

TEST(reader_state, blank_resets_the_index_and_twice_is_once) {
    const stream_file f = stream_fixture({}, true);
    read_result r;
    read_index(r, f.bytes);
    ASSERT_TRUE(r.ok);
    r.state.pages = {{3, 0}};
    r.state.root_object = "catalog";
    blank(r.state);
    EXPECT_TRUE(r.state.entries.empty() && r.state.index.empty() && r.state.pages.empty());
    EXPECT_TRUE(r.state.cob_obj.empty() && r.state.current_object.empty());
    EXPECT_EQ(r.state.cpos, 0);
    EXPECT_EQ(r.state.root_object, "catalog");  // kept until the next read replaces it
    blank(r.state);
    EXPECT_EQ(r.state.root_object, "catalog");
    const reader_state fresh;
    EXPECT_TRUE(fresh.entries.empty() && fresh.mb.empty() && fresh.trailer_object.empty());
    EXPECT_EQ(fresh.last_obj, 0);
}

}  // namespace
}  // namespace orvane::pdf

namespace orvane::pdf {
namespace {

// Every coding of an object stream and of a table, read by the reader's
// one opener of streams: the table's rows and the stream's objects are
// read as written, with no rebuild from the object headers.
TEST(object_streams, every_coding_of_the_stream_and_the_table_is_read_as_written) {
    using test::stream_code;
    const stream_code codes[] = {stream_code::flate, stream_code::flate_png, stream_code::flate_by_ref,
                                 stream_code::hex_then_flate, stream_code::hex};
    for (const stream_code packed : codes) {
        for (const stream_code table : codes) {
            if (table == stream_code::flate_by_ref) continue;
            SCOPED_TRACE(std::string(test::stream_code_name(packed)) + " in a table of " +
                         test::stream_code_name(table));
            read_result r;
            read_index(r, test::coded_streams_pdf(packed, table, {{"Extra", "(last)"}}));
            ASSERT_TRUE(r.ok);
            EXPECT_FALSE(r.state.xref_rebuilt);
            EXPECT_TRUE(r.port.messages.empty()) << r.port.messages.front();
            EXPECT_EQ(get_object(r.state, 2, r.port),
                      "2 0 obj\r<< /Type /Pages /Count 1 /Kids [3 0 R] >>\n\rendobj");
            EXPECT_EQ(get_object(r.state, 10, r.port).substr(0, 15), "10 0 obj\r(last)");
        }
    }
}

// A table's coding is read as a value of its own dictionary: a filter it
// names by reference cannot be looked up before the table is read, and
// the file is read from its object headers instead, as other readers do.
TEST(object_streams, a_table_whose_filter_is_a_reference_is_rebuilt_from_the_headers) {
    read_result r;
    read_index(r, test::coded_streams_pdf(test::stream_code::flate_png, test::stream_code::flate_by_ref));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(get_object(r.state, 2, r.port), "2 0 obj\r<< /Type /Pages /Count 1 /Kids [3 0 R] >>\n\rendobj");
}

// The last object of an object stream is read to its end however far
// past the first inflated bytes it runs: a literal string of 100 KB.
TEST(object_streams, the_last_object_is_read_to_its_end) {
    const std::string long_text = "(" + std::string(100'000, 'x') + ")";
    read_result r;
    read_index(r, test::coded_streams_pdf(test::stream_code::flate, test::stream_code::flate,
                                          {{"Long", long_text}}));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(get_object(r.state, 10, r.port), "10 0 obj\r" + long_text + "\n\rendobj");
}

}  // namespace
}  // namespace orvane::pdf
