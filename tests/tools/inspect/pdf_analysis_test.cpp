// The analysis window's engine: the byte view and its searches, the index
// listing, the object lists, the label tree, Get Obj and Decode, on bytes
// and files built here; every command stays inside the buffer.
#include <gtest/gtest.h>
#include <random>
#include <regex>

#include "../../pdf/hand_pdf.h"
#include "pdf/reader/filters.h"
#include "pdf/reader/page_reader.h"
#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/inspect/pdf_analysis/pdf_analysis.h"
#include "tools/inspect/pdf_info/pdf_info.h"
#include "tools/tool_engines.h"

namespace orvane::inspect {
namespace {

// Runs the analysis functions on bytes built in memory and compares the text, positions and
// messages they give. The searches, the block view and the object list need the bytes alone; the
// object lookup, the labels and the page's objects need a reader state, which this struct fills by
// setting the options and the buffer before it calls read_document. The same state and recording
// port then go into the later calls, so messages pile up over a test and the order of the checks
// on them matters. Decoding runs on a blank state, or on a loaded one where references must be
// followed.
struct loaded {
    pdf::reader_state state;
    test::recording_user_port user;
    bool read = false;
    explicit loaded(std::string bytes) {
        state.options = analysis_options();
        state.mb = base::file_bytes(std::move(bytes));
        read = read_document(state, user).read;
    }
};

TEST(analysis_search, delimited_hits) {
    // The positions that matter are startxref at 5, /TypeX at 15, /Type at 22 and xref at 28.
    const std::string mb = "%PDF\nstartxref\n/TypeX /Type xref\n12\n";
    // The xref inside startxref, at 10, is passed over because a letter stands before it, so the
    // hit is at 28.
    EXPECT_EQ(search_forward(mb, "xref", 0), static_cast<std::int64_t>(mb.find(" xref") + 1));
    // What follows the text does not matter: /TypeX at 15 counts as a hit for /Type.
    EXPECT_EQ(search_forward(mb, "/Type", 0), static_cast<std::int64_t>(mb.find("/TypeX")));
    EXPECT_EQ(all_hits(mb, "/Type"),
              (std::vector<std::int64_t>{static_cast<std::int64_t>(mb.find("/TypeX")),
                                         static_cast<std::int64_t>(mb.find("/Type "))}));
    // Backward from 0 gives the last hit, at 22, and not -1: with nothing before the start, the
    // search goes on from the end.
    EXPECT_EQ(search_backward(mb, "/Type", 0), static_cast<std::int64_t>(mb.find("/Type ")));
    EXPECT_EQ(search_forward(mb, "", 0), -1);
    EXPECT_TRUE(all_hits(mb, "").empty());
    EXPECT_EQ(search_forward("", "xref", 0), -1);
    // A start below 0 counts as 0. A start past the end finds nothing going forward, but going
    // backward it gives the same hit as a start of 0.
    EXPECT_EQ(search_forward(mb, "xref", -5), search_forward(mb, "xref", 0));
    EXPECT_EQ(search_forward(mb, "xref", 1000), -1);
    EXPECT_EQ(search_backward(mb, "xref", 1000), search_backward(mb, "xref", 0));
    EXPECT_EQ(all_hits("aaaa", "aa").size(), 0u);  // no delimiters around
    // The hits are at 0, 2 and 4. The letter before the slash at 2 and 4 does not rule them out,
    // unlike the letter before xref in startxref.
    EXPECT_EQ(all_hits("/a/a/a", "/a").size(), 3u);
}

TEST(analysis_read, blocks_and_fields) {
    // Object 1 runs from 9 to 29, startxref stands at 49 and the buffer holds 67 bytes; the
    // expected fields below follow from these.
    const std::string mb = "%PDF-1.4\n1 0 obj\n<< >>\nendobj\n2 0 obj\n(x)\nendobj\nstartxref\n9\n%%EOF\n";
    // The 6 is the length of "endobj", so end1 is the place just after the word: 23 + 6 = 29,
    // which makes the block 29 - 9 = 20 bytes long.
    const auto obj1 = std::to_string(mb.find("1 0 obj")), end1 = std::to_string(mb.find("endobj") + 6);
    // With StartXref as the search text the block stops before the final line end, at 66, and is
    // 17 bytes long; from the same position with no search text it runs to 67 and is 18 long.
    const auto last = static_cast<std::int64_t>(mb.size()) - 1;
    const struct {
        const char* name;
        // The fields are text, as they are typed. With a count given, position and count come back
        // as they went in, even when fewer bytes are there: 1000 from 60 shows 7 bytes. With no
        // count the new count is the end less the typed position, so -1 gives 29 + 1 = 30 for 29
        // bytes shown, and 5000 gives 67 - 5000 = -4933 for none.
        std::string pos, count, search;
        bool done;
        std::string bytes, set_pos, nchar;
    } cases[] = {
        {"empty count to endobj", obj1, "", "xref", true, "1 0 obj\n<< >>\nendobj", end1,
         std::to_string(std::stoi(end1) - std::stoi(obj1))},
        {"startxref to the last byte but one", std::to_string(mb.find("startxref")), "", "StartXref", true,
         "startxref\n9\n%%EOF", std::to_string(last),
         std::to_string(last - static_cast<std::int64_t>(mb.find("startxref")))},
        {"a count keeps the fields", "0", "10", "", true, "%PDF-1.4\n1", "0", "10"},
        {"no position", "", "10", "", false, "", "", ""},
        {"negative position", "-1", "", "", true, "%PDF-1.4\n1 0 obj\n<< >>\nendobj", end1,
         std::to_string(std::stoi(end1) + 1)},
        {"count past the end", "60", "1000", "", true, mb.substr(60), "60", "1000"},
        {"position past the end", "5000", "", "", true, "", std::to_string(mb.size()),
         std::to_string(static_cast<std::int64_t>(mb.size()) - 5000)},
        {"no endobj after", std::to_string(mb.find("startxref")), "", "", true,
         mb.substr(mb.find("startxref")), std::to_string(mb.size()),
         std::to_string(mb.size() - mb.find("startxref"))},
        {"negative count", "3", "-4", "", true, "", "3", "-4"},
    };
    for (const auto& c : cases) {
        const block_read r = read_block(mb, c.pos, c.count, c.search);
        EXPECT_EQ(r.done, c.done) << c.name;
        // When nothing was read the other members are not compared, so the empty strings in the
        // "no position" row only fill the places.
        if (!r.done) continue;
        EXPECT_EQ(std::string(r.bytes), c.bytes) << c.name;
        EXPECT_EQ(r.set_pos, c.set_pos) << c.name;
        EXPECT_EQ(r.nchar, c.nchar) << c.name;
    }
    // An empty buffer counts as nothing read, whereas a position past the end of a filled one
    // counts as read, with no bytes.
    EXPECT_FALSE(read_block("", "0", "", "").done);
    // Only the leading whole number counts, so a reference can be typed as it stands in the file;
    // text with no number gives 0.
    EXPECT_EQ(typed_number("12 0 R"), 12);
    EXPECT_EQ(typed_number("12.9"), 12);
    EXPECT_EQ(typed_number("x"), 0);
}

TEST(analysis_xrefs, runs_in_index_order) {
    const struct {
        // The numbers stay in the order of the index and are not sorted. A new run starts wherever
        // a number is not the one before plus 1: 0 1 2 5 6 gives the heads "0 3" and "5 2", and 3
        // 1 2 gives "3 1" and "1 2".
        std::vector<std::int64_t> numbers;
        std::string listing;
    } cases[] = {
        {{0, 1, 2, 5, 6},
         "xref\r0 3\r0000001234 00000 n\r0000001234 00000 n\r0000001234 00000 n\r5 2\r0000001234 00000 n\r"
         "0000001234 00000 n\r"},
        {{3, 1, 2}, "xref\r3 1\r0000001234 00000 n\r1 2\r0000001234 00000 n\r0000001234 00000 n\r"},
        {{}, "xref\r"},
    };
    for (const auto& c : cases) {
        pdf::reader_state state;
        // The members are the number, the place, the generation and the kind; the listing pads the
        // place to 10 digits and the generation to 5, so 1234 and 0 become "0000001234 00000".
        for (auto n : c.numbers) state.entries.push_back({n, 1234, 0, 'n'});
        EXPECT_EQ(xrefs_listing(state), c.listing);
    }
    pdf::reader_state state;
    // An entry of kind c is listed in the same layout, with its own letter at the end.
    state.entries.push_back({7, 12, 0, 'c'});
    EXPECT_EQ(xrefs_listing(state), "xref\r7 1\r0000000012 00000 c\r");
}

TEST(analysis_objects, all_objects_after_an_update) {
    test::pdf_builder b;
    b.add_page(test::page_spec{});
    const int image = b.add_stream("/Type /XObject /Subtype /Image /Width 1 /Height 1", "x");
    const int form = b.add_stream("/Subtype /Form", "");
    const int plain = b.add_object("[1 2]");
    const std::string first = b.build();
    // The update puts a second object with the same number into the file. The list goes by the
    // headers in the bytes, so it shows both, the older one first.
    const std::string updated =
        test::pdf_builder::append_update(first, {{plain, "[3 4]"}}, b.catalog_number(), plain + 1);
    const auto rows = all_objects(updated);
    std::map<std::string, std::vector<object_row>> by_number;
    for (const auto& r : rows) by_number[r.number].push_back(r);
    ASSERT_EQ(by_number[std::to_string(plain)].size(), 2u);
    EXPECT_LT(by_number[std::to_string(plain)][0].location, by_number[std::to_string(plain)][1].location);
    // The location is that of the header's first digit; the 6 is the length of " 0 obj".
    EXPECT_EQ(updated.substr(by_number[std::to_string(plain)][1].location, std::to_string(plain).size() + 6),
              std::to_string(plain) + " 0 obj");
    // /Type comes first, then /Subtype after a comma. With only one of them, as in the form, that
    // one stands alone, and an array has neither.
    EXPECT_EQ(by_number[std::to_string(image)][0].type, "/XObject, /Image");
    EXPECT_EQ(by_number[std::to_string(form)][0].type, "/Form");
    EXPECT_EQ(by_number[std::to_string(plain)][0].type, "");
    EXPECT_EQ(by_number[std::to_string(b.catalog_number())][0].type, "/Catalog");
    EXPECT_TRUE(all_objects("no objects here").empty());
}

// The type column reads each object's own /Type and /Subtype: whole names
// of its top-level dictionary, wherever the longer names and the nested
// dictionaries stand.
TEST(analysis_objects, the_type_column_reads_whole_keys_of_the_object_itself) {
    const struct {
        // A plain search for /Type would stop inside /Type1 in the first two rows. In the second,
        // the comment also holds a /Type /X that must not count, up to the CR that ends it. In the
        // last, the whole dictionary is the text of a string.
        const char* body;
        const char* type;
    } rows[] = {
        {"<< /Subtype /Type1 /BaseFont /Helvetica /Type /Font >>", "/Font, /Type1"},
        {"<< /Subtype /Type1\r% a comment /Type /X\r/Type /Font >>", "/Font, /Type1"},
        {"<< /Resources << /Type /Res >> /Type /Page >>", "/Page"},
        {"<< /Resources << /Type /Res /Subtype /Form >> >>", ""},
        {"(<< /Type /Font >>)", ""},
    };
    for (const auto& r : rows) {
        const std::string text = std::string("7 0 obj\r") + r.body + "\rendobj\r";
        const auto found = all_objects(text);
        // The check must stop the test here, since the next line takes the first row.
        ASSERT_EQ(found.size(), 1u) << r.body;
        EXPECT_EQ(found[0].type, r.type) << r.body;
    }
}

TEST(analysis_objects, references_page_objects_and_labels) {
    // The numbers come in the order they stand, repeats kept, and a line break between two
    // references does no harm. A reference with generation 1 is not taken.
    EXPECT_EQ(get_obj_refs("<< /Kids [12 0 R 13 0 R\n12 0 R] >>"),
              (std::vector<std::string>{"12", "13", "12"}));
    EXPECT_TRUE(get_obj_refs("<< /A 1 1 R >>").empty());

    const std::string file = test::classic_pdf(
        {{1, "<< /Type /Catalog /Pages 2 0 R /PageLabels 20 0 R >>"},
         {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
         {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources 6 0 R /Contents 4 0 R >>"},
         {4, "<< /Length 0 >>\nstream\n\nendstream"},
         {5, "<< /S /D >>"},
         {6, "<< /Font << /F1 7 0 R >> /X 4 0 R >>"},
         {7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
         {15, "<< /S /r /P (x) >>"},
         {20, "<< /Nums [0 5 0 R 3 15 0 R] >>"}},
        1);
    loaded l(file);
    ASSERT_TRUE(l.read);
    pdf::get_page_objects(l.state, 3, l.user);
    // The argument is the object number of the page. The list starts with the page, then takes
    // what it names, 6 and 4, then what those name, 7. Object 4, named again by 6, is not listed
    // twice, and the parent, 2, is left out.
    EXPECT_EQ(l.state.page_objects, (std::vector<std::int64_t>{3, 6, 4, 7}));
    pdf::get_page_objects(l.state, 3, l.user);  // each press afresh
    EXPECT_EQ(l.state.page_objects.size(), 4u);
    EXPECT_EQ(labels_text(l.state, l.user), "<< /Nums [0 << /S /D >> 3 << /S /r /P (x) >>] >>");
    EXPECT_TRUE(l.user.messages.empty());
    // A state that has read no file gives an empty text.
    pdf::reader_state empty;
    EXPECT_EQ(labels_text(empty, l.user), "");
}

// The page-label tree read through the cache gives the same text in every
// form of the file: its references give way to their objects where they
// stand, the tree and its labels packed in object streams included.
TEST(analysis_objects, labels_of_a_tree_in_each_form_of_the_file) {
    const std::string file = test::classic_pdf({{1, "<< /Type /Catalog /Pages 2 0 R /PageLabels 20 0 R >>"},
                                                {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                                {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>"},
                                                {5, "<< /S /D >>"},
                                                {15, "<< /S /r /P (x) >>"},
                                                {20, "<< /Nums [0 5 0 R 3 15 0 R] /Note (not 5 0 R) >>"}},
                                               1);
    for (const auto form :
         {test::pdf_form::classic, test::pdf_form::xref_stream, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        // In the packed form the objects have no "5 0 obj" header in the bytes, so a search for
        // headers could not find them; the text has to come through the reader's state.
        loaded l(test::to_form(file, form));
        ASSERT_TRUE(l.read);
        // qpdf writes its own blanks and, packing, sorts the keys; the
        // labels stand in place of the references, and the words inside
        // the string stay.
        const std::string labels = labels_text(l.state, l.user);
        EXPECT_TRUE(std::regex_search(
            labels, std::regex(R"(/Nums \[ ?0 << /S /D >> 3 << (/S /r /P \(x\)|/P \(x\) /S /r) >> ?\])")))
            << labels;
        EXPECT_NE(labels.find("(not 5 0 R)"), std::string::npos) << labels;
        EXPECT_TRUE(l.user.messages.empty());
    }
}

TEST(analysis_get_obj, each_kind_of_entry) {
    test::hand_pdf h;
    // There is one row for each of the objects 0 to 5. Row 0 is the free entry, and the places of
    // the others are known only once each object is added, so each add fills its row.
    std::vector<test::xref_row> rows(6);
    rows[0] = {0, 0, 65535};
    rows[1].field2 = h.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    rows[2].field2 = h.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    rows[3].field2 = h.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    rows[4].field2 = h.add_object_stream(4, {{5, "<< /In (stream) >>"}}, true);
    // In an index stream, type 2 means packed: object 5 is the first one, index 0, in object
    // stream 4.
    rows[5] = {2, 4, 0};
    h.add(9, "(stray)");  // in the bytes, not in the index
    // The index goes in after the objects because it holds their places, and startxref comes last
    // because it holds the place of the index.
    const auto x = h.add_xref_stream(6, rows, "/Size 6 /Root 1 0 R");
    h.startxref(x);
    loaded l(h.bytes);
    ASSERT_TRUE(l.read) << (l.user.messages.empty() ? "" : l.user.messages[0]);

    auto c = get_obj(l.state, "5", l.user);
    // An object stream holds only the value, so the header and the endobj around it are supplied
    // by the lookup.
    EXPECT_EQ(c.content, "5 0 obj\r<< /In (stream) >>\n\rendobj");
    EXPECT_FALSE(c.clear_nchar);
    // Nothing typed is answered like object 0, whose entry is free.
    EXPECT_EQ(get_obj(l.state, "", l.user).content, "Free Object");
    auto n = get_obj(l.state, "3 0 R", l.user);
    EXPECT_TRUE(n.clear_nchar);
    EXPECT_TRUE(n.mac_roman);
    EXPECT_EQ(n.content.substr(0, 7), "3 0 obj");
    // This has to stand before the next lookup, which adds a message to the same port.
    EXPECT_TRUE(l.user.messages.empty());

    // Object 9 is not in the index, so the port gets the message, but the lookup then goes by the
    // header text "9 0 obj" and still returns the object. For 77 that search fails as well, and
    // the result carries a message of its own.
    auto stray = get_obj(l.state, "9", l.user);
    EXPECT_EQ(l.user.messages, std::vector<std::string>{"9 Object not found"});
    EXPECT_EQ(stray.search, std::optional<std::string>("9 0 obj"));
    EXPECT_EQ(stray.content, "9 0 obj\n(stray)\nendobj");
    EXPECT_EQ(stray.message, "");
    auto missing = get_obj(l.state, "77", l.user);
    EXPECT_EQ(missing.message, "Object not found in file.");
    EXPECT_EQ(missing.content, "");
}

// A table whose offsets are all 5,000 bytes short of their objects (a
// comment was put in after the table was made): the analysis refused it
// with "1 Object not found" where the library's reader rebuilt it. It is
// read as every tool reads it, each object found by its header.
TEST(analysis_read, a_table_far_off_its_objects_is_read_by_the_headers) {
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, 100, 200};
    b.add_page(p);
    b.add_page(p);
    std::string damaged = b.build();
    // The insert is 2 + 5000 + 2 = 5004 bytes long. The percent sign and the line end make it a
    // comment, so the file stays well formed and only the places in the table go wrong.
    damaged.insert(damaged.find("1 0 obj"), "% " + std::string(5000, 'x') + "\r\n");
    // The table's own place is right, so the file opens.
    const auto table = damaged.rfind("\nxref") + 1;
    // The digits after the last startxref are replaced whole. They stand after the table, so a
    // longer number does not move the place just worked out.
    const auto number = damaged.find_first_of("0123456789", damaged.rfind("startxref"));
    damaged.replace(number, damaged.find_first_not_of("0123456789", number) - number, std::to_string(table));
    loaded l(damaged);
    EXPECT_TRUE(l.read);
    // The streamed part is evaluated only when the check fails, that is when there is a message,
    // so front() is not called on an empty list.
    EXPECT_TRUE(l.user.messages.empty()) << l.user.messages.front();
    EXPECT_EQ(l.state.pages.size(), 2u);
    auto root = get_obj(l.state, "1", l.user);
    EXPECT_EQ(root.content.substr(0, 7), "1 0 obj");
    EXPECT_TRUE(l.user.messages.empty());
    // Another tool reads it so too, and writes a sound file.
    test::temp_folder t;
    test::write_bytes(t / "far.pdf", damaged);
    test::recording_user_port user;
    // The step writes its result beside the source, with _rotated added to the name.
    const auto run = scripts::run_step_on_each(tools::builtin_tools(), "rotate", "", {t / "far.pdf"}, user);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_TRUE(run.reports[0].ok) << run.reports[0].text;
    EXPECT_QPDF_CHECK_OK(t / "far_rotated.pdf");
    EXPECT_EQ(test::pdfinfo_page_sizes(t / "far_rotated.pdf").size(), 2u);
}

TEST(analysis_decode, flate_other_filters_and_damage) {
    // These are 17 bytes. The predictor row sets /Columns to 17, which makes them a single row,
    // and puts one zero byte before them: the row's tag for "no prediction". So 18 bytes are
    // packed and 17 must come back.
    const std::string ops = "0 0 m 100 100 l S";
    const std::string packed = pdf::deflate(ops);
    const struct {
        const char* name;
        // In a chain the filters are undone in the order they are listed, so the data for ASCII85
        // then Flate are made the other way round: deflated first, then written as ASCII85.
        std::string object;
        bool decoded;
        // This is the decoded bytes when decoding works and the message when it does not. If an
        // image filter ends the chain, the message names that filter alone.
        std::string result;
    } cases[] = {
        {"flate", "4 0 obj\n<< /Filter /FlateDecode >>\nstream\r\n" + packed + "\r\nendstream\nendobj", true,
         ops},
        {"one-name array", "4 0 obj\n<< /Filter [/FlateDecode] >>\nstream\n" + packed + "\nendstream\nendobj",
         true, ops},
        {"no filter", "4 0 obj\n<< /Length 3 >>\nstream\nabc\nendstream\nendobj", false,
         "This is not an encoded object."},
        {"DCT", "4 0 obj\n<< /Filter /DCTDecode >>\nstream\nabc\nendstream\nendobj", false,
         "/DCTDecode encoded file. Cannot be decoded."},
        {"a chain of filters",
         "4 0 obj\n<< /Filter [/ASCII85Decode /FlateDecode] >>\nstream\n" + pdf::ascii85_encode(packed) +
             "~>\nendstream\nendobj",
         true, ops},
        {"a predictor after Flate",
         "4 0 obj\n<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns " +
             std::to_string(ops.size()) + " >> >>\nstream\n" + pdf::deflate(std::string(1, '\0') + ops) +
             "\nendstream\nendobj",
         true, ops},
        {"a chain ending in an image filter",
         "4 0 obj\n<< /Filter [/FlateDecode /DCTDecode] >>\nstream\n" + packed + "\nendstream\nendobj", false,
         "/DCTDecode encoded file. Cannot be decoded."},
        {"a chain of damaged data",
         "4 0 obj\n<< /Filter [/ASCII85Decode /FlateDecode] >>\nstream\nabc\nendstream\nendobj", false,
         "Cannot decode this /ASCII85Decode /FlateDecode stream."},
        {"a predictor no decoder takes",
         "4 0 obj\n<< /Filter /FlateDecode /DecodeParms << /Predictor 3 >> >>\nstream\n" + packed +
             "\nendstream\nendobj",
         false, "/FlateDecode with /Predictor 3 encoded file. Cannot be decoded."},
        {"damaged", "4 0 obj\n<< /Filter /FlateDecode >>\nstream\nnot zlib\nendstream\nendobj", false,
         "Cannot decode this /FlateDecode stream."},
        {"no stream", "<< /Filter /FlateDecode >>", false, "Cannot decode this /FlateDecode stream."},
        {"nothing", "", false, "This is not an encoded object."},
    };
    // The blank state has no file behind it, which is enough here because each row states its
    // filters directly.
    pdf::reader_state none;
    pdf::blank(none);
    for (const auto& c : cases) {
        const auto r = decode_object(none, c.object);
        EXPECT_EQ(r.decoded, c.decoded) << c.name;
        EXPECT_EQ(c.decoded ? r.bytes : r.message, c.result) << c.name;
    }
}

// About one zlib stream in eight ends its checksum in a byte of 32 or less;
// such a byte is data, not the blank before "endstream".
TEST(analysis_decode, checksum_ending_in_a_blank_byte) {
    std::string ops, packed;
    // The last byte is the low byte of 1 plus the sum of all the bytes, so each further "a" moves
    // it by 97. With none it is 190; with one, 190 + 97 = 287, which leaves 31 in a byte, and the
    // loop stops at i = 1.
    for (int i = 0; i < 1000; ++i) {
        ops = "% " + std::string(static_cast<std::size_t>(i), 'a') + "\n0 0 m 100 100 l S";
        packed = pdf::deflate(ops);
        // Without the cast, a byte of 128 or more could be negative where char is signed, and
        // would pass as 32 or less.
        if (static_cast<unsigned char>(packed.back()) <= 32) break;
    }
    ASSERT_LE(static_cast<unsigned char>(packed.back()), 32);
    const std::string length = std::to_string(packed.size());
    // The end of the data is marked in four ways: by a line end, by nothing at all before
    // "endstream", by a right /Length with extra blanks after the data, and by a /Length whose
    // reference the blank state cannot follow.
    const std::string objects[] = {
        "4 0 obj\n<< /Filter /FlateDecode >>\nstream\n" + packed + "\nendstream\nendobj",
        "4 0 obj\n<< /Filter /FlateDecode >>\nstream\r\n" + packed + "endstream\nendobj",
        "4 0 obj\n<< /Length " + length + " /Filter /FlateDecode >>\nstream\r\n" + packed +
            " \r\nendstream\nendobj",
        "4 0 obj\n<< /Length 9 0 R /Filter /FlateDecode >>\nstream\n" + packed + "\r\nendstream\nendobj",
    };
    pdf::reader_state none;
    pdf::blank(none);
    for (const std::string& object : objects) {
        const auto r = decode_object(none, object);
        EXPECT_TRUE(r.decoded) << object;
        EXPECT_EQ(r.bytes, ops);
    }
}

// The data end where the stream's own /Length says; a longer name that
// begins with "Length" is no /Length. A /Length that cuts the data short
// is passed over, as every reader passes it: the data run to "endstream".
// A "stream" or "endstream" spelt in the dictionary is no keyword.
TEST(analysis_decode, the_length_is_the_streams_own) {
    const std::string ops = "0 0 m 100 100 l S";
    const std::string packed = pdf::deflate(ops);
    const std::string whole = std::to_string(packed.size());
    const struct {
        // The last row joins two cases: the /Length of 5 is too short, so the end must come from
        // "endstream", and the first one spelt in the object is inside the string, before the data
        // have begun.
        std::string dict;
        bool decoded;
    } rows[] = {
        {"/Length1 18000 /Length " + whole, true},
        {"/Length " + whole + " /Length1 18000", true},
        {"/Length1 " + whole + " /Length 5", true},
        {"/Length2 " + whole + " /Length1 " + whole + " /Length 5", true},
        {"/Length " + whole + " /Title (mainstream)", true},
        {"/Length " + whole + " /Note (endstream) /Kind /stream", true},
        {"/Length 5 /Note (stream\nendstream)", true},
    };
    for (const auto& r : rows) {
        const std::string object =
            "4 0 obj\n<< " + r.dict + " /Filter /FlateDecode >>\nstream\n" + packed + "\nendstream\nendobj";
        pdf::reader_state none;
        pdf::blank(none);
        const auto got = decode_object(none, object);
        EXPECT_EQ(got.decoded, r.decoded) << r.dict;
        EXPECT_EQ(r.decoded ? got.bytes : got.message,
                  r.decoded ? ops : "Cannot decode this /FlateDecode stream.")
            << r.dict;
    }
}

// The filters and parameters of an object read from a file are read as
// the file gives them, references followed: the object view decodes the
// page's content as every tool reads it.
TEST(analysis_decode, a_coding_given_by_reference_is_followed_in_the_file_read) {
    const std::string ops = "0 0 m 100 100 l S";
    test::pdf_builder b;
    test::page_spec page;
    page.content = "q Q";
    b.add_page(page);
    const int flate = b.add_object("/FlateDecode");
    // Two references must be followed: the stream's /Filter leads to this array, and the array's
    // second entry leads to the name /FlateDecode.
    const int filter = b.add_object("[/ASCII85Decode " + std::to_string(flate) + " 0 R]");
    const int stream = b.add_stream("/Filter " + std::to_string(filter) + " 0 R",
                                    pdf::ascii85_encode(pdf::deflate(ops)) + "~>");
    loaded l(b.build());
    ASSERT_TRUE(l.read);
    const object_lookup lookup = get_obj(l.state, std::to_string(stream), l.user);
    // The looked-up text still holds "/Filter n 0 R", so the loaded state is passed in for the
    // references to be found.
    const decode_outcome r = decode_object(l.state, lookup.content);
    EXPECT_TRUE(r.decoded) << r.message;
    EXPECT_EQ(r.bytes, ops);
}

TEST(analysis_ascii85, both_pairs) {
    // The three bytes are padded with a zero to 2021227008, whose base-85 digits are 38, 61, 19,
    // 51 and 23. Adding 33 to each gives G^4T8, and since n bytes keep n + 1 characters, the 8 is
    // dropped.
    EXPECT_EQ(pdf::ascii85_encode("xyz"), "G^4T");
    EXPECT_EQ(pdf::ascii85_encode_old("xyz"), "G^4T");
    EXPECT_EQ(pdf::ascii85_decode("G^4T").bytes, "xyz");
    EXPECT_EQ(pdf::ascii85_decode_old("G^4T").bytes, "xyz");
    // The two encoders differ on a group of four zeros: one writes it out in full, the other uses
    // the short form z.
    EXPECT_EQ(pdf::ascii85_encode(std::string(4, '\0')), "!!!!!");
    EXPECT_EQ(pdf::ascii85_encode_old(std::string(4, '\0')), "z");
    EXPECT_EQ(pdf::ascii85_encode(std::string(1, '\0')), "!!");
    EXPECT_EQ(pdf::ascii85_decode("<~G^4T~>").bytes, "xyz");
    std::mt19937 random(7);
    // The lengths cover each remainder by 4, so short last groups of every size occur. The added
    // zeros line up with a group of four only at lengths 0 and 20; at the other multiples of 5
    // they straddle two groups.
    for (int length = 0; length < 40; ++length) {
        std::string bytes;
        for (int i = 0; i < length; ++i) bytes += static_cast<char>(random() % 256);
        if (length % 5 == 0) bytes += std::string(4, '\0');
        EXPECT_EQ(pdf::ascii85_decode(pdf::ascii85_encode(bytes)).bytes, bytes);
        EXPECT_EQ(pdf::ascii85_decode_old(pdf::ascii85_encode_old(bytes)).bytes, bytes);
    }
}

// Every command over arbitrary bytes: no crash, no hang, nothing outside
// the buffer (the sanitizers watch), and what each shows is sound: a file
// the reader refuses gets a message, hits and blocks lie in the file and
// hold what was searched for, the object list gives headers in file order,
// the index listing keeps its layout, and a lookup or decode that finds
// nothing says so.
TEST(analysis_fuzz, commands_over_arbitrary_bytes) {
    // The fixed seed brings the same rounds back on the next run, and the trace gives the number
    // of a round that fails.
    std::mt19937 random(11);
    const std::vector<std::string> pieces = {"obj",
                                             "endobj",
                                             " ",
                                             "\n",
                                             "\r",
                                             "1 0 ",
                                             "<<",
                                             ">>",
                                             "/Type",
                                             "/Image",
                                             "/FontDescriptor",
                                             "/Filter",
                                             "/FlateDecode",
                                             "stream",
                                             "endstream",
                                             "xref",
                                             "startxref",
                                             "trailer",
                                             "0 R",
                                             "5",
                                             "%PDF-1.4",
                                             "/Root",
                                             "/Pages",
                                             "/Kids [",
                                             "]",
                                             "/PageLabels",
                                             "\x80\xff"};
    // The listing has three kinds of line: the word xref, the head of a run, and an entry with 10
    // and 5 digits and its kind.
    const std::regex listing_line("xref|[0-9]+ [0-9]+|[0-9]{10} [0-9]{5} [nfc]");
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::string bytes = round % 2 ? "%PDF-1.4\n" : "";
        const int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) bytes += pieces[random() % pieces.size()];
        loaded l(bytes);
        // A refused file does not end the round: the commands below must also cope with the state
        // it leaves.
        if (!l.read) {
            EXPECT_FALSE(l.user.messages.empty()) << "a refused file gets a message";
        }
        // The view is of the state's own buffer, not of the local string, because the next check
        // compares addresses.
        const std::string_view mb = l.state.mb.view();
        // Equal text would not prove that a block lies in the buffer, so the pointers are
        // compared. An empty block may point anywhere.
        const auto inside = [&](std::string_view part) {
            return part.empty() ||
                   (part.data() >= mb.data() && part.data() + part.size() <= mb.data() + mb.size());
        };
        // The sign is tested before the cast, as -1 would turn into a huge position, and the
        // length before substr, which throws when the start is past the end.
        const auto holds = [&](std::int64_t at, std::string_view text) {
            return at >= 0 && static_cast<std::size_t>(at) + text.size() <= mb.size() &&
                   mb.substr(static_cast<std::size_t>(at), text.size()) == text;
        };
        for (const char* text : {"xref", "obj", "startxref", "/Type", ""}) {
            const auto hits = all_hits(mb, text);
            for (std::size_t h = 0; h < hits.size(); ++h) {
                EXPECT_TRUE(holds(hits[h], text)) << text << " at " << hits[h];
                if (h > 0) {
                    EXPECT_GT(hits[h], hits[h - 1]) << text;
                }
            }
            // The start runs from -10 to 89, so it falls before, inside and past the end of these
            // short buffers.
            const std::int64_t back =
                search_backward(mb, text, static_cast<std::int64_t>(random() % 100) - 10);
            EXPECT_TRUE(back == -1 || holds(back, text)) << text << " at " << back;
            const block_read block = read_block(mb, std::to_string(static_cast<int>(random() % 200) - 20),
                                                std::to_string(random() % 3), text);
            if (block.done) {
                EXPECT_TRUE(inside(block.bytes)) << text;
            }
        }
        std::size_t last_header = 0;
        for (const object_row& row : all_objects(mb)) {
            ASSERT_LT(row.location, mb.size());
            EXPECT_GE(row.location, last_header);
            last_header = row.location;
            // The row's number is the first word of its header line ("obj"
            // alone on a line gives none).
            const auto number = mb.find(row.number, row.location);
            if (!row.number.empty()) {
                EXPECT_TRUE(number != std::string_view::npos && number < mb.find("obj", row.location))
                    << row.number << " at " << row.location;
            }
        }
        // The results are not looked at; these calls only have to return without harm.
        list_fonts(l.state, l.user);
        list_images(l.state, l.user);
        std::size_t lines = 0;
        const std::string listing = xrefs_listing(l.state);
        for (std::string_view rest = listing; !rest.empty(); ++lines) {
            const auto end = rest.find('\r');
            // The loop depends on this stop: npos + 1 wraps to 0, so remove_prefix would take
            // nothing away and the loop would not end.
            ASSERT_NE(end, std::string_view::npos) << "every line of the listing ends in CR";
            EXPECT_TRUE(std::regex_match(std::string(rest.substr(0, end)), listing_line))
                << rest.substr(0, end);
            rest.remove_prefix(end + 1);
        }
        // Even an empty index gives the xref line.
        EXPECT_GE(lines, 1u);
        labels_text(l.state, l.user);
        // The reading and the calls above may have left messages already, so only one added after
        // this count shows that the lookup spoke.
        const std::size_t said = l.user.messages.size();
        const object_lookup lookup = get_obj(l.state, std::to_string(random() % 8), l.user);
        EXPECT_TRUE(!lookup.content.empty() || !lookup.message.empty() || l.user.messages.size() > said)
            << "a lookup that finds nothing says so";
        // The whole buffer is taken as one object. Success and an empty message must go together,
        // so neither a silent failure nor a success with a message passes.
        const decode_outcome decoded = decode_object(l.state, mb);
        EXPECT_EQ(decoded.decoded, decoded.message.empty()) << decoded.message;
        pdf::get_page_objects(l.state, static_cast<std::int64_t>(random() % 8), l.user);
        const analysis_text summary = analysis_summary(l.state, geometry::unit::mm, false);
        EXPECT_FALSE(summary.head.empty() && summary.text.empty());
    }
}

}  // namespace
}  // namespace orvane::inspect
