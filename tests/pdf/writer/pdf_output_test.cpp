// The output document: the forms it writes new objects in, the numbers it
// hands out, and a file made from nothing through it that qpdf reads.
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "pdf/output_test_support.h"
#include "pdf/reader_test_support.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

// A catalog, a page tree and one 200 x 100 page drawn by `content`; the
// catalog's reference.
reference add_one_page_file(pdf_output& out, std::string_view content) {
    const reference catalog = out.reserve(), tree = out.reserve();
    const reference page = out.reserve(), stream = out.reserve();
    out.add_catalog(catalog, tree);
    out.add_page_tree(tree, std::array{page});
    new_page p;
    p.parent = tree.number;
    p.media = geometry::rect(0, 0, 200, 100);
    p.contents = {stream.number};
    out.add_page(page, std::move(p));
    out.add_stream(stream, {}, content);
    return catalog;
}

TEST(pdf_output, writes_objects_streams_and_page_trees_in_their_forms) {
    const std::string bytes = test::output_bytes([](pdf_output& out) {
        out.number_from(40);
        const reference tree = out.reserve();
        EXPECT_EQ(tree.number, 40);
        const std::array kids{reference{12, 0}, reference{41, 0}};
        out.add_page_tree(tree, kids);
        pdf_object dictionary = pdf_object::dictionary(made_blanks::between);
        dictionary.add("Type", pdf_object::name("ExtGState"));
        EXPECT_EQ(out.add(dictionary).number, 41);
        EXPECT_EQ(out.add_stream({}, "q Q").number, 42);
        // A dictionary's own /Length is set where it stands; the bytes' own
        // line end is the one before "endstream".
        pdf_object filtered = pdf_object::dictionary(made_blanks::between);
        filtered.add("Length", pdf_object::integer(0));
        filtered.add("Filter", pdf_object::name("FlateDecode"));
        out.add_stream({7, 0}, std::move(filtered), "ab\r", stream_line_end::in_bytes);
        EXPECT_EQ(out.next_number(), 43);
    });
    EXPECT_EQ(bytes,
              "40 0 obj\r<</Type /Pages /Count 2 /Kids [\r12 0 R 41 0 R]>>\rendobj\r"
              "41 0 obj\r<</Type /ExtGState>>\rendobj\r"
              "42 0 obj\r<</Length 3>>\rstream\r\nq Q\rendstream\rendobj\r"
              "7 0 obj\r<</Length 3 /Filter /FlateDecode>>\rstream\r\nab\rendstream\rendobj\r");
}

TEST(pdf_output, a_file_made_from_nothing_reads_back) {
    test::temp_folder dir;
    const auto path = dir / "made.pdf";
    {
        base::atomic_output file(path);
        pdf_output out(file);
        file.write("%PDF-1.4\r");
        const reference catalog = add_one_page_file(out, "0 0 1 rg 0 0 200 100 re f");
        EXPECT_FALSE(out.close(catalog).has_value());
        ASSERT_TRUE(file.commit().ok);
    }
    EXPECT_QPDF_CHECK_OK(path);
    const auto sizes = test::pdfinfo_page_sizes(path);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].width, 200);
    EXPECT_EQ(sizes[0].height, 100);
}

// The trailer names the catalog and then the entries it is handed, each
// as the object writer writes its value; pdfinfo follows /Info to the
// document information.
TEST(pdf_output, the_trailer_takes_the_catalog_and_the_kept_entries) {
    test::temp_folder dir;
    const auto path = dir / "kept.pdf";
    {
        base::atomic_output file(path);
        pdf_output out(file);
        file.write("%PDF-1.4\r");
        const reference catalog = out.reserve(), tree = out.reserve(), page = out.reserve();
        out.add_catalog(catalog, tree);
        out.add_page_tree(tree, std::array{page});
        new_page p;
        p.parent = tree.number;
        p.media = geometry::rect(0, 0, 200, 100);
        out.add_page(page, std::move(p));
        pdf_object info = pdf_object::dictionary(made_blanks::between);
        info.add("Title", pdf_object::string_of("Kept"));
        const reference at = out.add(info);
        pdf_object kept = pdf_object::dictionary(made_blanks::between);
        kept.add("Info", pdf_object::reference_to(at.number, at.generation));
        pdf_object id = pdf_object::array(made_blanks::between);
        id.push_back(pdf_object::string_text("<00AA>"));
        id.push_back(pdf_object::string_text("<11BB>"));
        kept.add("ID", std::move(id));
        EXPECT_FALSE(out.close(catalog, xref_layout::complete, kept).has_value());
        ASSERT_TRUE(file.commit().ok);
    }
    EXPECT_QPDF_CHECK_OK(path);
    const std::string bytes = test::read_bytes(path);
    EXPECT_NE(bytes.find("trailer\r<</Size 5 /Root 1 0 R /Info 4 0 R /ID [<00AA> <11BB>]>>\rstartxref\r"),
              std::string::npos)
        << bytes.substr(bytes.rfind("trailer"));
    const auto info = test::run_program({"pdfinfo", path.string()});
    ASSERT_EQ(info.exit_code, 0) << info.output;
    EXPECT_TRUE(std::regex_search(info.output, std::regex("(^|\n)Title: +Kept\n"))) << info.output;
}

// A file begun with the document's header line and closed with an /ID of
// its own making: the made half follows every byte written, the header's
// too, and a fixed run writes the one fixed half whatever it holds.
TEST(pdf_output, the_header_line_and_the_made_id_follow_what_was_written) {
    struct run {
        std::string version, content, first;
        bool fixed = false;
    };
    test::temp_folder dir;
    const auto write = [&](const run& r) {
        const auto path = dir / "made.pdf";
        {
            base::atomic_output file(path);
            pdf_output out(file);
            out.digest_written();
            output_version version;
            version.add(r.version);
            out.write_header(version);
            const reference catalog = add_one_page_file(out, r.content);
            pdf_object kept = pdf_object::dictionary(made_blanks::between);
            kept.add("ID", out.made_id(r.first, r.fixed));
            EXPECT_FALSE(out.close(catalog, xref_layout::complete, kept).has_value());
            EXPECT_TRUE(file.commit().ok);
        }
        EXPECT_QPDF_CHECK_OK(path);
        const std::string bytes = test::read_bytes(path);
        std::smatch id;
        EXPECT_TRUE(std::regex_search(bytes, id,
                                      std::regex("/ID \\[(<[0-9A-Fa-f]*>)(<[0-9a-f]{32}>)\\]>>\rstartxref")))
            << bytes.substr(bytes.rfind("trailer"));
        return std::tuple{bytes.substr(0, 9), id.size() == 3 ? id[1].str() : "",
                          id.size() == 3 ? id[2].str() : ""};
    };
    const run plain{"1.7", "0 0 1 rg 0 0 200 100 re f", "", false};
    const auto [header, first, made] = write(plain);
    EXPECT_EQ(header, "%PDF-1.7\r");
    EXPECT_EQ(first, made);
    // The made half is the one digest of the bytes before the table, the
    // CR after each "endobj" aside.
    {
        std::string told = test::read_bytes(dir / "made.pdf");
        told.resize(told.find("xref\r"));
        for (std::size_t at = 0; (at = told.find("endobj\r", at)) != std::string::npos;)
            told.erase(at += 6, 1);
        EXPECT_EQ(made, "<" + base::bytes_digest(told).hex() + ">");
    }
    // The same bytes give the same /ID run after run.
    EXPECT_EQ(std::get<2>(write(plain)), made);
    // One byte of a stream, or of the header line, gives another.
    EXPECT_NE(std::get<2>(write({"1.7", "0 0 1 rg 0 0 200 101 re f", "", false})), made);
    const auto [older, older_first, older_made] = write({"1.4", plain.content, "", false});
    EXPECT_EQ(older, "%PDF-1.4\r");
    EXPECT_NE(older_made, made);
    // A source's first half is written as it stands; a fixed run writes the
    // one fixed half whatever the file holds.
    for (const std::string content : {"0 0 1 rg 0 0 200 100 re f", "1 0 0 rg 0 0 50 50 re f"}) {
        const auto [h, given_first, fixed] = write({"1.7", content, "<00AA11BB>", true});
        EXPECT_EQ(given_first, "<00AA11BB>");
        EXPECT_EQ(fixed, "<31415926535897932384626433832795>");
    }
}

// An output that packs its objects writes every object that is no stream
// into object streams of its own, a batch at a time, and closes with a
// cross-reference stream that holds the trailer's entries; streams, and an
// object of another generation, stand on their own. qpdf, MuPDF and pypdf
// read it whole: a value ended by a comment leaves the next value whole,
// and the header names 1.5 for an output of 1.4 inputs.
TEST(pdf_output, an_output_that_packs_writes_object_streams_and_a_table_stream) {
    test::temp_folder dir;
    const auto path = dir / "packed.pdf";
    constexpr int pages = 450;
    std::vector<reference> kids, contents;
    reference old_one, noted, after_note;
    {
        base::atomic_output file(path);
        pdf_output out(file);
        out.pack_objects();
        out.digest_written();
        out.write_header(output_version());
        const reference catalog = out.reserve(), tree = out.reserve();
        noted = out.reserve();
        after_note = out.reserve();
        old_one = out.reserve();
        for (int k = 0; k < pages; ++k) {
            kids.push_back(out.reserve());
            contents.push_back(out.reserve());
        }
        pdf_object root = pdf_object::dictionary(made_blanks::between);
        root.add("Type", pdf_object::name("Catalog"));
        root.add("Pages", pdf_object::reference_to(tree.number, 0));
        root.add("Note", pdf_object::reference_to(noted.number, 0));
        root.add("After", pdf_object::reference_to(after_note.number, 0));
        root.add("Old", pdf_object::reference_to(old_one.number, 1));
        out.add(catalog, root);
        out.add_page_tree(tree, kids);
        out.add_text(noted, "<</Said (noted)>> % a comment to the line's end");
        out.add_text(after_note, "<</Said (after)>>");
        out.register_object(old_one.number, 1);
        out.write_raw(std::to_string(old_one.number) + " 1 obj\r<</Said (old)>>\rendobj\r");
        for (int k = 0; k < pages; ++k) {
            new_page p;
            p.parent = tree.number;
            p.media = geometry::rect(0, 0, 200, 100);
            p.contents = {contents[static_cast<std::size_t>(k)].number};
            out.add_page(kids[static_cast<std::size_t>(k)], std::move(p));
            out.add_stream(contents[static_cast<std::size_t>(k)], {}, "0 0 1 rg 0 0 200 100 re f");
        }
        pdf_object kept = pdf_object::dictionary(made_blanks::between);
        kept.add("ID", out.made_id("", false));
        EXPECT_FALSE(out.close(catalog, xref_layout::complete, kept).has_value());
        ASSERT_TRUE(file.commit().ok);
    }
    EXPECT_QPDF_CHECK_OK(path);
    const std::string bytes = test::read_bytes(path);
    EXPECT_EQ(bytes.substr(0, 9), "%PDF-1.5\r");
    EXPECT_EQ(bytes.find("\rxref\r"), std::string::npos);
    EXPECT_TRUE(std::regex_search(
        bytes, std::regex("/Type /XRef /Size \\d+ /Root 1 0 R /ID \\[<[0-9a-f]{32}> ?"
                          "<[0-9a-f]{32}>\\] /W \\[1 \\d \\d\\] /Index \\[0 \\d+\\] "
                          "/Filter /FlateDecode /DecodeParms <</Columns \\d /Predictor 12>>")))
        << bytes.substr(bytes.rfind("/Type /XRef"), 300);

    // Where qpdf finds each object.
    const std::string rows = test::run_program({"qpdf", "--show-xref", path.string()}).output;
    std::map<std::int64_t, std::string> where;
    std::map<std::int64_t, int> in_stream;
    const std::regex row("(\\d+)/(\\d+): (uncompressed|compressed)(; stream = (\\d+))?");
    for (auto it = std::sregex_iterator(rows.begin(), rows.end(), row); it != std::sregex_iterator(); ++it) {
        where[std::stoll((*it)[1])] = (*it)[3];
        if ((*it)[5].matched) ++in_stream[std::stoll((*it)[5])];
    }
    EXPECT_EQ(where[1], "compressed");
    EXPECT_EQ(where[2], "compressed");
    EXPECT_EQ(where[noted.number], "compressed");
    EXPECT_EQ(where[after_note.number], "compressed");
    EXPECT_EQ(where[old_one.number], "uncompressed");
    for (int k = 0; k < pages; ++k) {
        EXPECT_EQ(where[kids[static_cast<std::size_t>(k)].number], "compressed");
        EXPECT_EQ(where[contents[static_cast<std::size_t>(k)].number], "uncompressed");
    }
    // The catalog, the tree, two notes and the pages, 100 a stream at most
    // and a few kilobytes, so that a reader that inflates a stream up to
    // each object it takes inflates little.
    EXPECT_GE(in_stream.size(), 5u);
    for (const auto& [stream, held] : in_stream) {
        EXPECT_LE(held, 100) << stream;
        EXPECT_EQ(where[stream], "uncompressed");
    }

    EXPECT_EQ(test::pdfinfo_page_sizes(path).size(), static_cast<std::size_t>(pages));
    const auto mupdf = test::run_program({"mutool", "show", path.string(), "trailer/Root/Note",
                                          "trailer/Root/After", "trailer/Root/Old", "pages"});
    EXPECT_EQ(mupdf.exit_code, 0) << mupdf.output;
    for (const char* said : {"(noted)", "(after)", "(old)"})
        EXPECT_NE(mupdf.output.find(said), std::string::npos);
    EXPECT_EQ(mupdf.output.find("warning"), std::string::npos) << mupdf.output;
    if (const auto python = test::pypdf_python()) {
        const auto read = test::run_program(
            {*python, "-c",
             "import sys, pypdf\n"
             "r = pypdf.PdfReader(sys.argv[1], strict=True)\n"
             "root = r.trailer['/Root']\n"
             "print(len(r.pages), root['/Note']['/Said'], root['/After']['/Said'], root['/Old']['/Said'])\n",
             path.string()});
        EXPECT_EQ(read.output, std::to_string(pages) + " noted after old\n");
    }
}

// A packed output's object streams inflate no further past their size
// than a reader trusts of a file (the shape of a decompression bomb): a
// value of megabytes stands on its own, as do values of a batch that
// compress past the bound; the rest are packed. Every object reads
// back in qpdf and in our own reading.
TEST(pdf_output, values_that_compress_past_what_a_reader_trusts_stand_outside_object_streams) {
    test::temp_folder dir;
    struct shape {
        const char* name;
        std::size_t letters;  // of one value's string
        int values;
        std::uint64_t bound;  // what a batch may inflate to past its size
        bool packed;
    };
    for (const shape& c : {shape{"short strings", 40, 30, 64, true},
                           shape{"one string of megabytes", std::size_t{3} << 20, 1, 64, false},
                           shape{"strings of one letter under a tight bound", 4000, 30, 8, false},
                           shape{"the same under the reader's bound", 4000, 30, 64, false},
                           shape{"varied strings under a tight bound", 400, 30, 8, true}}) {
        SCOPED_TRACE(c.name);
        const auto path = dir / "bound.pdf";
        std::vector<reference> values;
        {
            base::atomic_output file(path);
            pdf_output out(file);
            out.pack_objects();
            out.most_packed_inflation(c.bound);
            out.write_header(output_version());
            const reference catalog = out.reserve(), tree = out.reserve(), page = out.reserve();
            pdf_object list = pdf_object::array(made_blanks::between);
            for (int k = 0; k < c.values; ++k) {
                values.push_back(out.reserve());
                list.push_back(pdf_object::reference_to(values.back().number, 0));
            }
            test::add_noted_document(out, catalog, tree, page, std::move(list));
            for (int k = 0; k < c.values; ++k) {
                std::string text;
                // Letters drawn at random compress less than twice.
                std::uint32_t seed = 12345u + static_cast<std::uint32_t>(k);
                for (std::size_t i = 0; i < c.letters; ++i) {
                    seed = seed * 1103515245u + 12345u;
                    text +=
                        std::string_view(c.name)[0] == 'v' ? static_cast<char>('a' + (seed >> 16) % 26) : 'a';
                }
                out.add(values[static_cast<std::size_t>(k)], pdf_object::string_text("(" + text + ")"));
            }
            EXPECT_FALSE(out.close(catalog).has_value());
            ASSERT_TRUE(file.commit().ok);
        }
        EXPECT_QPDF_CHECK_OK(path);
        const std::string rows = test::run_program({"qpdf", "--show-xref", path.string()}).output;
        for (const reference& v : values)
            EXPECT_NE(
                rows.find(std::to_string(v.number) + "/0: " + (c.packed ? "compressed" : "uncompressed")),
                std::string::npos)
                << v.number << "\n"
                << rows;
        test::read_result read;
        test::analyze_file(read, test::read_bytes(path));
        EXPECT_TRUE(read.ok);
        EXPECT_EQ(read.state.pages.size(), 1u);
    }
}

// An output that does not pack keeps the classic table and writes no
// object stream.
TEST(pdf_output, an_output_that_does_not_pack_keeps_the_classic_table) {
    const std::string bytes = test::output_bytes([](pdf_output& out) {
        out.write_header(output_version());
        const reference catalog = add_one_page_file(out, "0 0 1 rg 0 0 200 100 re f");
        EXPECT_FALSE(out.close(catalog).has_value());
    });
    EXPECT_EQ(bytes.substr(0, 9), "%PDF-1.4\r");
    EXPECT_NE(bytes.find("\rxref\r0 5\n"), std::string::npos);
    EXPECT_EQ(bytes.find("/ObjStm"), std::string::npos);
    EXPECT_EQ(bytes.find("/XRef"), std::string::npos);
}

TEST(pdf_output, a_number_written_twice_fails_the_table) {
    test::temp_folder dir;
    base::atomic_output file(dir / "twice.pdf");
    pdf_output out(file);
    out.add({3, 0}, pdf_object::integer(1));
    out.add({3, 0}, pdf_object::integer(2));
    EXPECT_EQ(out.close({3, 0}), std::optional<std::string>("Object 3 was written twice."));
}

// The closing of `entries` as write_closing writes it, to an output held
// in `out`.
std::optional<std::string> closing_of(std::vector<pdf_output::entry> entries, xref_layout layout,
                                      std::string& out) {
    base::atomic_output file(out);
    auto message = write_closing(file, std::move(entries), {1, 0}, layout);
    file.commit();
    return message;
}

// The table lists entries by number whatever order they were written in:
// numbers close together (put in place) and far apart (sorted) alike.
TEST(pdf_output, the_table_lists_entries_in_number_order) {
    using entries = std::vector<pdf_output::entry>;
    const struct {
        entries written;
        xref_layout layout;
        std::string table;
    } cases[] = {
        {entries{{3, 0, 30}, {1, 0, 10}, {5, 0, 50}}, xref_layout::complete,
         "xref\r0 6\n0000000000 65535 f \r0000000010 00000 n \r0000000000 00000 f \r"
         "0000000030 00000 n \r0000000000 00000 f \r0000000050 00000 n \r"},
        {entries{{2000, 0, 20}, {1, 0, 10}, {2, 0, 15}}, xref_layout::grouped,
         "xref\r0 3\r0000000000 65535 f \r0000000010 00000 n \r0000000015 00000 n \r"
         "2000 1\r0000000020 00000 n \r"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_FALSE(closing_of(c.written, c.layout, out).has_value());
        EXPECT_EQ(out.substr(0, out.find("trailer")), c.table);
    }
    // Every row is ten digits of offset and five of generation, whatever
    // their size: rows made a word at a time, read back as printf pads them.
    {
        const std::int64_t offsets[] = {0,         7,         99,         12345678,   99999999,
                                        100000000, 100000001, 1234567890, 9000000009, 9999999999};
        const std::int64_t generations[] = {0, 1, 9, 10, 99, 100, 4096, 65535};
        entries written;
        std::string rows = "xref\r0 " + std::to_string(std::size(offsets) + 1) + "\n0000000000 65535 f \r";
        for (std::size_t k = 0; k < std::size(offsets); ++k) {
            const std::int64_t generation = generations[k % std::size(generations)];
            written.push_back({static_cast<std::int64_t>(k) + 1, generation, offsets[k]});
            char row[32];
            std::snprintf(row, sizeof row, "%010lld %05lld n \r", static_cast<long long>(offsets[k]),
                          static_cast<long long>(generation));
            rows += row;
        }
        std::string out;
        EXPECT_FALSE(closing_of(written, xref_layout::complete, out).has_value());
        EXPECT_EQ(out.substr(0, out.find("trailer")), rows);
    }
    // A number listed twice is named, close to the others or far from them.
    for (const entries& twice :
         {entries{{2, 0, 5}, {1, 0, 9}, {2, 0, 7}}, entries{{9000, 0, 5}, {9000, 0, 9}}}) {
        std::string out;
        EXPECT_EQ(closing_of(twice, xref_layout::complete, out),
                  "Object " + std::to_string(twice[0].number) + " was written twice.");
    }
}

// Sources held as object texts by number; source 9's texts are bare values
// whose references are numbers of source 0.
class texts_server : public graft_server {
public:
    std::map<std::pair<std::uint32_t, std::int64_t>, std::string> texts;
    std::vector<graft_key> served;
    // Every reference leads to its number, held or not.
    bool any = false;

    served_object serve(graft_key key) override {
        served.push_back(key);
        const auto it = texts.find({key.source, key.number});
        if (it == texts.end()) return served_object::nothing();
        return served_object::of_bytes(it->second, key.source == 9 ? 0 : key.source);
    }
    std::optional<graft_key> target(std::uint32_t source, std::int64_t number, std::int64_t) override {
        if (!any && texts.count({source, number}) == 0) return std::nullopt;
        return graft_key{source, number};
    }
};

TEST(pdf_output, grafts_number_what_they_reach_and_map_every_reference_outside_strings_and_data) {
    texts_server from;
    // Both sources use numbers 1 and 2.
    from.texts[{0, 1}] = "1 0 obj\r<</Next 2 0 R /Self 1 0 R /Other 7 0 R /S (3 0 R)>>\rendobj";
    from.texts[{0, 2}] = "2 5 obj <</Length 5>>\rstream\r\n1 0 R\rendstream\rendobj";
    from.texts[{1, 1}] = "1 0 obj\r[2 0 R 2 0 R <31>]\rendobj";
    from.texts[{1, 2}] = "2 0 obj\r/Name\rendobj";
    from.texts[{9, 1}] = "<</Back 2 0 R>>";
    const std::string bytes = test::output_bytes([&](pdf_output& out) {
        EXPECT_EQ(out.graft({1, 1}).number, 1);
        EXPECT_EQ(out.graft({0, 1}).number, 2);
        // A new object takes the next number of the same count.
        EXPECT_EQ(out.add(pdf_object::integer(7)).number, 3);
        EXPECT_EQ(out.graft({1, 1}).number, 1);
        out.write_grafts(from);
        EXPECT_EQ(out.grafted({0, 2}).value_or(reference{}).number, 5);
        EXPECT_EQ(out.grafted({1, 2}).value_or(reference{}).number, 4);
        EXPECT_FALSE(out.grafted({0, 7}).has_value());
        EXPECT_EQ(out.graft({9, 1}).number, 6);
        out.write_grafts(from);
    });
    EXPECT_EQ(bytes,
              "3 0 obj\r7\rendobj\r"
              "1 0 obj\r[4 0 R 4 0 R <31>]\rendobj\r"
              "2 0 obj\r<</Next 5 0 R /Self 2 0 R /Other null /S (3 0 R)>>\rendobj\r"
              "4 0 obj\r/Name\rendobj\r"
              "5 0 obj <</Length 5>>\rstream\r\n1 0 R\rendstream\rendobj\r"
              "6 0 obj\r<</Back 5 0 R>>\rendobj\r");
    // Each object is asked for once, in the order it was numbered.
    const std::vector<graft_key> order{{1, 1}, {0, 1}, {1, 2}, {0, 2}, {9, 1}};
    EXPECT_EQ(from.served, order);
}

// Every reference of a copied object is read as the lexer reads it (never
// inside a string, a comment, a name or stream data), numbered where the
// output first meets it, written at generation 0.
TEST(pdf_output, a_copy_numbers_each_reference_where_it_first_meets_it) {
    struct row {
        const char* text;      // copied under name 40
        const char* expected;  // as written: 40 is 1, the next name met 2, ...
    };
    const std::vector<row> rows{
        {"40 3 obj\r<</A 7 0 R /B 7 1 R /C [8 0 R 7 0 R]>>\rendobj",
         "1 0 obj\r<</A 2 0 R /B 2 0 R /C [3 0 R 2 0 R]>>\rendobj\r"},
        // Strings, hexadecimal strings, names and reals hold no reference
        // (and an "R" after a name or a real is no value: it goes).
        {"40 0 obj\r<</S (9 0 R \\) 9 0 R) /H <39 20 30> /N [/12 0 R] /F [1.5 0 R] /G 9 0 R>>\rendobj",
         "1 0 obj\r<</S (9 0 R \\) 9 0 R) /H <39 20 30> /N [/12 0] /F [1.5 0] /G 2 0 R>>\rendobj\r"},
        // Three numbers in a row: the last two are the reference.
        {"40 0 obj\r[1 2 3 R]\rendobj", "1 0 obj\r[1 2 0 R]\rendobj\r"},
        // A comment between a reference's parts, and one naming a reference.
        {"40 0 obj\r<</A 7 % 8 0 R\n0 R>>\rendobj", "1 0 obj\r<</A 2 % 8 0 R\n0 R>>\rendobj\r"},
        // Stream data is copied as it stands, references and keywords alike.
        {"40 0 obj\r<</L 7 0 R /Length 14>>\rstream\r\n7 0 R stream x\rendstream\rendobj",
         "1 0 obj\r<</L 2 0 R /Length 14>>\rstream\r\n7 0 R stream x\rendstream\rendobj\r"},
        {"40 0 obj\r<</Name /stream /R 7 0 R>>\rendobj", "1 0 obj\r<</Name /stream /R 2 0 R>>\rendobj\r"},
        // Long runs between the bytes of note, which are read sixteen at a time.
        {"40 0 obj\r<</Title /abcdefghijklmnopqrstuvwxyz0123456789ABCD /A 7 0 R /B [123456789012345 8 0 "
         "R]>>\rendobj",
         "1 0 obj\r<</Title /abcdefghijklmnopqrstuvwxyz0123456789ABCD /A 2 0 R /B [123456789012345 3 0 "
         "R]>>\rendobj\r"},
        {"40 0 obj\r<</A [1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16] % 9 0 R\n/B 9 0 R>>\rendobj",
         "1 0 obj\r<</A [1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16] % 9 0 R\n/B 2 0 R>>\rendobj\r"},
    };
    for (const row& r : rows) {
        texts_server from;
        from.any = true;
        from.texts[{0, 40}] = r.text;
        const std::string bytes = test::output_bytes([&](pdf_output& out) {
            out.graft({0, 40});
            out.write_grafts(from);
        });
        EXPECT_EQ(bytes, r.expected) << r.text;
    }
}

// A source's dictionary that holds what no reader reads as a value (a
// value no key names, at any depth, or in a dictionary that never closes)
// is copied without it, its references numbered all the same: no output
// carries the damage, and a stream keeps its data.
TEST(pdf_output, a_value_no_key_names_is_not_copied) {
    struct row {
        const char* text;
        const char* expected;
    };
    const std::vector<row> rows{
        {"40 0 obj\r<</Type /Font 12 /A 7 0 R>>\rendobj", "1 0 obj\r<</Type /Font /A 2 0 R>>\rendobj\r"},
        {"40 0 obj\r<</L 7 0 R (x) /Length 2>>\rstream\r\nab\rendstream\rendobj",
         "1 0 obj\r<</L 2 0 R /Length 2>>\rstream\r\nab\rendstream\rendobj\r"},
        // After a string that holds a ">>" and escapes, and after a reference.
        {"40 0 obj\r<</S (a >> \\) b) 5 /A 7 0 R 6>>\rendobj",
         "1 0 obj\r<</S (a >> \\) b) /A 2 0 R>>\rendobj\r"},
        // A sound dictionary goes out as its bytes, its comment and blanks
        // with it; one whose stray value stands in a dictionary nested in
        // it, or in one that never closes, goes without it, closed.
        {"40 0 obj\r<< /A 7 0 R  % note\r/B (5) >>\rendobj",
         "1 0 obj\r<< /A 2 0 R  % note\r/B (5) >>\rendobj\r"},
        {"40 0 obj\r<</A <</B 1 5>> /C 7 0 R>>\rendobj", "1 0 obj\r<</A <</B 1>> /C 2 0 R>>\rendobj\r"},
        {"40 0 obj\r<</A 7 0 R 5\rendobj", "1 0 obj\r<</A 2 0 R>>\rendobj\r"},
        // A header of another generation, or after blanks, is read as the parse reads it.
        {"40 3 obj\r<</A 5 (x) /B 7 0 R>>\rendobj", "1 0 obj\r<</A 5 /B 2 0 R>>\rendobj\r"},
        {" 40 0 obj\r<</A 5 (x) /B 7 0 R>>\rendobj", "1 0 obj\r<</A 5 /B 2 0 R>>\rendobj\r"},
    };
    for (const row& r : rows) {
        texts_server from;
        from.any = true;
        from.texts[{0, 40}] = r.text;
        const std::string bytes = test::output_bytes([&](pdf_output& out) {
            out.graft({0, 40});
            out.write_grafts(from);
        });
        EXPECT_EQ(bytes, r.expected) << r.text;
    }
}

TEST(pdf_output, a_bound_key_is_written_as_its_reference_and_never_grafted) {
    texts_server from;
    from.texts[{0, 1}] = "1 0 obj\r<</Type /Catalog /Pages 4 0 R>>\rendobj";
    from.texts[{0, 4}] = "4 0 obj\r<</Type /Pages /Kids [] /Count 0>>\rendobj";
    const std::string bytes = test::output_bytes([&](pdf_output& out) {
        const reference tree = out.reserve();
        out.bind({0, 4}, tree);
        out.graft({0, 1});
        out.write_grafts(from);
        out.add(tree, pdf_object::integer(0));
    });
    EXPECT_EQ(bytes, "2 0 obj\r<</Type /Catalog /Pages 1 0 R>>\rendobj\r1 0 obj\r0\rendobj\r");
}

TEST(pdf_output, grafts_of_far_numbers_and_many_sources_keep_one_number_each) {
    texts_server from;
    const std::int64_t far = std::int64_t{1} << 40;
    from.texts[{0, far}] = "<</Next 3 0 R>>";
    from.texts[{0, 3}] = "[]";
    from.texts[{5000, 3}] = "(x)";
    const std::string bytes = test::output_bytes([&](pdf_output& out) {
        EXPECT_EQ(out.graft({0, far}).number, 1);
        EXPECT_EQ(out.graft({5000, 3}).number, 2);
        EXPECT_EQ(out.graft({0, far}).number, 1);
        EXPECT_FALSE(out.grafted({5000, 4}).has_value());
        EXPECT_FALSE(out.grafted({7, far}).has_value());
        out.write_grafts(from);
    });
    EXPECT_EQ(bytes, "1 0 obj\r<</Next 3 0 R>>\rendobj\r2 0 obj\r(x)\rendobj\r3 0 obj\r[]\rendobj\r");
}

TEST(pdf_output, two_sources_of_clashing_numbers_grafted_into_one_file_read_back) {
    // Each source: catalog 1, tree 2, page 3, content 4 (with a reference's
    // text in its data), a font 5 the page names.
    texts_server from;
    for (std::uint32_t s = 0; s < 2; ++s) {
        from.texts[{s, 3}] =
            "3 0 obj\r<</Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
            "/Resources <</Font <</F1 5 0 R>>>>>>\rendobj";
        from.texts[{s, 4}] =
            "4 0 obj\r<</Length 30>>\rstream\r\n0 0 1 rg 0 0 9 9 re f % 5 0 R\rendstream\rendobj";
        from.texts[{s, 5}] = "5 0 obj\r<</Type /Font /Subtype /Type1 /BaseFont /Helvetica>>\rendobj";
    }
    test::temp_folder dir;
    const auto path = dir / "grafted.pdf";
    {
        base::atomic_output file(path);
        pdf_output out(file);
        file.write("%PDF-1.4\r");
        const reference catalog = out.reserve(), tree = out.reserve();
        for (std::uint32_t s = 0; s < 2; ++s) out.bind({s, 2}, tree);
        const std::array kids{out.graft({0, 3}), out.graft({1, 3})};
        out.write_grafts(from);
        out.add_page_tree(tree, kids);
        out.add_catalog(catalog, tree);
        EXPECT_FALSE(out.close(catalog).has_value());
        ASSERT_TRUE(file.commit().ok);
    }
    EXPECT_QPDF_CHECK_OK(path);
    EXPECT_EQ(test::pdfinfo_page_sizes(path).size(), 2u);
}

// A copy that names its pages and contents before it writes them (a long
// file's tree lists a million) queues each one named; those it then writes
// itself leave the queue as they are written, so the queue holds what waits,
// not every object the copy made.
TEST(pdf_output, objects_a_copy_names_and_writes_itself_leave_the_queue) {
    constexpr std::size_t pages = 2000;
    test::output_bytes([&](pdf_output& out) {
        out.name_objects(3 * pages);
        out.number_from(first_made_name);
        std::vector<reference> sheets;
        for (std::size_t k = 0; k < pages; ++k) sheets.push_back(out.reserve());
        const reference tree = out.reserve();
        out.add_page_tree(tree, pages, [&](std::size_t k) { return sheets[k]; });
        EXPECT_LE(out.queued_grafts(), pages);
        std::size_t most = 0;
        for (std::size_t k = 0; k < pages; ++k) {
            const reference content = out.reserve();
            new_page p;
            p.parent = tree.number;
            p.media = geometry::rect(0, 0, 200, 100);
            p.contents = {content.number};
            out.add_page(sheets[k], std::move(p));
            out.add_stream(content, {}, "0 0 m");
            most = std::max(most, out.queued_grafts());
            // The pages before it and its content are gone from the queue.
            EXPECT_LE(out.queued_grafts(), pages - k) << k;
        }
        EXPECT_LE(most, pages);
        EXPECT_EQ(out.queued_grafts(), 0u);
    });
}

}  // namespace
}  // namespace orvane::pdf
