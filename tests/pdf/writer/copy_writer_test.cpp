// The copy-writer's output: byte layout of header, table, trailer and end;
// source objects copied and numbered from 1 up, each reference leading to its copy;
// fixtures of every form copied into files qpdf accepts with the same page
// count; failures that leave no file behind.
#include <algorithm>
#include <gtest/gtest.h>
#include <regex>
#include <string>

#include "pdf/commented_pdf.h"
#include "pdf/hand_pdf.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer_test_support.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"

namespace orvane::pdf {
namespace {

using test::pdf_form;

struct written {
    bool ok = false;
    // The output's bytes, the object streams it packs inflated in place.
    std::string bytes;
    std::vector<std::string> messages;
};

written copy_file(const std::string& source, const std::filesystem::path& out, page_handling pages,
                  std::int64_t offset = 1, std::string* memory = nullptr) {
    test::read_pages r;
    test::read_with_pages(r, source);
    EXPECT_TRUE(r.read.ok);
    copy_writer_options options;
    options.pages = pages;
    options.catalog.kind = output_kind::pages_imposed;
    options.held_in_memory = memory;
    const std::int64_t tree = names_after_source(r.read.state).next_number() - 1 + offset;
    if (offset != 1) options.catalog.page_tree = reference{tree, 0};
    const tool_phase phase =
        pages == page_handling::form_object ? test::sheet_phase(tree) : test::page_tree_phase(tree);
    bool warned = false;
    const copy_result result = write_copy(out, r.read.state, options, r.lookup(), phase, r.read.port, warned);
    written w;
    w.ok = result.written;
    w.messages = r.read.port.messages;
    if (w.ok) w.bytes = test::unpacked(memory ? *memory : test::read_bytes(out));
    return w;
}

TEST(CopyWriterLayout, HeaderTableTrailerAndEndByteForByte) {
    test::temp_folder dir;
    const auto out = dir / "out.pdf";
    const written w = copy_file(test::simple_pdf(3), out, page_handling::page_parent_only);
    ASSERT_TRUE(w.ok);
    const std::string& b = w.bytes;
    EXPECT_EQ(b.substr(0, 9), "%PDF-1.4\r");
    EXPECT_NE(b[9], '%');  // no comment line after the header

    ASSERT_GE(b.size(), 5u);
    EXPECT_EQ(b.substr(b.size() - 5), "%%EOF");
    const std::size_t sx = b.rfind("startxref\r");
    ASSERT_NE(sx, std::string::npos);
    const std::size_t xref = std::stoull(b.substr(sx + 10));
    EXPECT_EQ(b.substr(xref, 5), "xref\r");
    EXPECT_EQ(b.substr(sx + 10 + std::to_string(xref).size()), "\r%%EOF");

    const std::size_t line_end = b.find('\n', xref);
    const std::string subsection = b.substr(xref + 5, line_end - xref - 5);
    ASSERT_EQ(subsection.substr(0, 2), "0 ");
    const int size = std::stoi(subsection.substr(2));
    const std::size_t table = line_end + 1;
    const std::size_t trailer = b.find("trailer\r", table);
    ASSERT_EQ(trailer - table, static_cast<std::size_t>(size) * 20);
    EXPECT_EQ(b.substr(table, 20), "0000000000 65535 f \r");
    const std::regex entry("[0-9]{10} [0-9]{5} [nf] \r");
    for (int k = 0; k < size; ++k) {
        const std::string e = b.substr(table + 20 * k, 20);
        EXPECT_TRUE(std::regex_match(e, entry)) << k << ": " << e;
        if (e[17] == 'n') {
            const std::size_t at = std::stoull(e.substr(0, 10));
            EXPECT_EQ(b.substr(at, std::to_string(k).size() + 1), std::to_string(k) + " ") << k;
        }
    }
    // The only LF the system writes outside streams ends the subsection line.
    EXPECT_EQ(b.find('\n', line_end + 1), std::string::npos);
    // A source with no /ID gets one of the copy's own, its two halves alike.
    EXPECT_TRUE(std::regex_match(b.substr(trailer),
                                 std::regex("trailer\r<</Size " + std::to_string(size) +
                                            " /Root 1 0 R /ID \\[<([0-9a-f]{32})><\\1>\\]>>\rstartxref\r" +
                                            std::to_string(xref) + "\r%%EOF")))
        << b.substr(trailer);
    EXPECT_QPDF_CHECK_OK(out);
}

// Names the tool hands out but never writes take no numbers: the output
// numbers what it writes from 1 up, from one counter, and the catalog's
// /Pages leads to the tree whatever name the tool gave it.
TEST(CopyWriterLayout, ObjectsAreNumberedFromOneWithoutGapsAndSizeIsCountPlusOne) {
    test::temp_folder dir;
    test::read_pages r;
    test::read_with_pages(r, test::simple_pdf(2));
    ASSERT_TRUE(r.read.ok);
    copy_writer_options options;
    options.pages = page_handling::page_parent_only;
    options.catalog.kind = output_kind::pages_imposed;
    const std::int64_t tree =
        names_after_source(r.read.state).next_number() + 3;  // three names left without objects
    options.catalog.page_tree = reference{tree, 0};
    std::vector<std::string> files;
    for (const char* name : {"gap.pdf", "again.pdf"}) {
        bool warned = false;
        const auto result = write_copy(dir / name, r.read.state, options, r.lookup(),
                                       test::page_tree_phase(tree), r.read.port, warned);
        ASSERT_TRUE(result.written);
        EXPECT_QPDF_CHECK_OK(dir / name);
        files.push_back(test::read_bytes(dir / name));
    }
    EXPECT_EQ(test::numbering_faults(dir / "gap.pdf"), std::vector<std::string>{});
    EXPECT_EQ(files[1], files[0]);
    const auto doc = test::qpdf_json(dir / "gap.pdf");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(test::unresolved_references(*doc), std::vector<std::string>{});
    const test::json_value& catalog = test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
    const test::json_value& pages = test::qpdf_resolved(*doc, catalog["/Pages"]);
    EXPECT_EQ(pages["/Type"].text, "/Pages");
    EXPECT_EQ(pages["/Kids"].items.size(), 2u);
    EXPECT_EQ(test::qpdf_pages(*doc).size(), 2u);
    // qpdf finds an object behind every number the table lists.
    const auto& objects = (*doc)["qpdf"].items.at(1).keys;
    EXPECT_EQ(std::count_if(objects.begin(), objects.end(),
                            [](const std::string& key) { return key.rfind("obj:", 0) == 0; }) +
                  1,
              test::read_xref_table(files[0]).size);
}

// The document information and /ID stay in the trailer; a reference to an
// information object the output does not hold is left out, never dangling.
TEST(CopyWriterLayout, TheTrailerKeepsTheDocumentInformationAndId) {
    const auto written = [](std::int64_t n) { return n == 1 || n == 7; };
    struct row {
        const char* trailer;
        const char* kept;
    };
    const std::vector<row> rows{
        {"<</Size 9 /Root 1 0 R /Info 7 2 R /ID [<0A1B> <2C3D>]>>", "<</Info 7 2 R /ID [<0A1B> <2C3D>]>>"},
        {"<</Size 9 /Root 1 0 R /Info 8 0 R>>", "<<>>"},
        {"<</Size 9 /Root 1 0 R /Info 8 0 R /ID [<0A1B> <2C3D>]>>", "<</ID [<0A1B> <2C3D>]>>"},
        {"<</Size 9 /Root 1 0 R /Info 7 0 R>>", "<</Info 7 0 R>>"},
        {"<</Info <</Title (a\r%b)>> /Root 1 0 R>>", "<</Info <</Title (a\r%b)>>>>"},
        {"<</Info <</Title (a) % note\n/Author (b)>> /Root 1 0 R>>",
         "<</Info <</Title (a) \n/Author (b)>>>>"},
        {"<</Root 1 0 R /ID [<0A1B> % first\n<2C3D>]>>", "<</ID [<0A1B> \n<2C3D>]>>"},
        {"<</Size 2 /Root 1 0 R>>", "<<>>"},
    };
    // The source's digest, asked only where an /ID is made from it.
    const auto digest = [](std::uint64_t value) {
        return [value] { return base::digest_value{value, ~value}; };
    };
    for (const auto& r : rows)
        EXPECT_EQ(kept_trailer_entries(r.trailer, written, digest(1)).write(), r.kept) << r.trailer;
    // An /ID that is no pair of strings is not copied: the output gets one
    // of its own, a pair of one 16-byte string made from the source's bytes:
    // the same on every run, another for another file of the same trailer.
    for (const char* broken :
         {"<</Root 1 0 R /ID 5>>", "<</Root 1 0 R /ID [<01ZZ> <2C3D>]>>", "<</Root 1 0 R /ID [<0A1B>]>>"}) {
        const std::string kept = kept_trailer_entries(broken, written, digest(0x0123456789abcdefull)).write();
        EXPECT_EQ(kept, "<</ID [<0123456789abcdeffedcba9876543210> <0123456789abcdeffedcba9876543210>]>>")
            << broken;
        EXPECT_NE(kept_trailer_entries(broken, written, digest(2)).write(), kept);
    }

    test::temp_folder dir;
    test::pdf_builder b;
    b.add_page({});
    const int info = b.add_object("<< /Title (Kept) >>");
    b.set_trailer_extra("/Info " + std::to_string(info) + " 0 R /ID [<00112233> <44556677>]");
    const auto copied = copy_file(b.build(), dir / "info.pdf", page_handling::page_parent_only);
    ASSERT_TRUE(copied.ok);
    // The /ID keeps its first half, the document's; its second, this
    // file's, is made anew: the copy is no longer its source.
    EXPECT_TRUE(std::regex_search(
        copied.bytes,
        std::regex(" 0 R /Info [1-9][0-9]* 0 R /ID \\[<00112233> ?<[0-9a-f]{32}>\\]>>\rstartxref")));
    EXPECT_EQ(copied.bytes.find("<44556677>"), std::string::npos);
    EXPECT_QPDF_CHECK_OK(dir / "info.pdf");
    // The /Info written leads to the information object copied.
    const auto doc = test::qpdf_json(dir / "info.pdf");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Info"])["/Title"].text,
              "u:Kept");

    // Two files of the same trailer and a broken /ID, their pages apart: an
    // /ID of each file's own.
    std::vector<std::string> ids;
    for (const char* content : {"0 0 1 rg 10 10 50 80 re f", "1 0 0 rg 10 10 50 80 re f"}) {
        test::pdf_builder broken;
        test::page_spec p;
        p.content = content;
        broken.add_page(p);
        broken.set_trailer_extra("/ID [<01ZZ> <2C3D>]");
        const auto written = copy_file(broken.build(), dir / "id.pdf", page_handling::page_parent_only);
        ASSERT_TRUE(written.ok);
        EXPECT_QPDF_CHECK_OK(dir / "id.pdf");
        const std::size_t at = written.bytes.rfind("/ID [");
        ASSERT_NE(at, std::string::npos);
        ids.push_back(written.bytes.substr(at, written.bytes.find(']', at) - at));
    }
    EXPECT_NE(ids[0], ids[1]);
}

// The /ID's made half comes of the source's /ID, the length of each
// stream copied as it stands and every byte the copy writes anew: another
// /ID, another length or another written byte gives another; a replay gives
// the same file. A source that names itself by no /ID has the bytes of
// its short streams told whole.
TEST(CopyWriterLayout, TheMadeIdFollowsTheSourceIdTheCopiedLengthsAndTheWrittenBytes) {
    struct variant {
        const char* name;
        std::string id = "/ID [<00112233> <44556677>]";
        std::string image = std::string(3000, 'a');
        std::string media = "[0 0 300 200]";
        bool same_as_base = false;  // by hand: the made half is the base's
    };
    const std::vector<variant> variants = {
        {"the same file again", {}, {}, {}, true},
        {"another second /ID string", "/ID [<00112233> <44556678>]"},
        {"a copied stream's bytes changed, its length kept", {}, std::string(2999, 'a') + "b", {}, true},
        {"a copied stream one byte longer", {}, std::string(3001, 'a')},
        {"a page box the copy writes anew", {}, {}, "[0 0 300 201]"},
    };
    const auto file_of = [](const variant& v) {
        test::pdf_builder b;
        const int image = b.add_stream(
            "/Type /XObject /Subtype /Image /Width 1000 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8",
            v.image);
        test::page_spec p;
        p.extra = "/MediaBox " + v.media + " /Resources << /XObject << /Im0 " + std::to_string(image) +
                  " 0 R >> >>";
        p.content = "q 300 0 0 200 0 0 cm /Im0 Do Q";
        b.add_page(p);
        b.set_trailer_extra(v.id);
        return b.build();
    };
    test::temp_folder dir;
    const auto made_half = [&](const std::string& source, std::string* bytes = nullptr) {
        const auto written = copy_file(source, dir / "id.pdf", page_handling::page_parent_only);
        EXPECT_TRUE(written.ok);
        EXPECT_QPDF_CHECK_OK(dir / "id.pdf");
        std::smatch id;
        EXPECT_TRUE(
            std::regex_search(written.bytes, id, std::regex("/ID \\[<[0-9A-Fa-f]*> ?<([0-9a-f]{32})>\\]")));
        if (bytes) *bytes = test::read_bytes(dir / "id.pdf");
        return id.size() == 2 ? id[1].str() : "";
    };
    std::string base_bytes;
    const std::string base = made_half(file_of(variants[0]), &base_bytes);
    ASSERT_FALSE(base.empty());
    for (const variant& v : variants) {
        SCOPED_TRACE(v.name);
        std::string bytes;
        const std::string made = made_half(file_of(v), &bytes);
        if (v.same_as_base)
            EXPECT_EQ(made, base);
        else
            EXPECT_NE(made, base);
        // A replay writes the same file, byte for byte.
        if (std::string(v.name) == "the same file again") EXPECT_EQ(bytes, base_bytes);
    }
    // Without an /ID, a short stream's bytes copied are told.
    variant unnamed{"no /ID"};
    unnamed.id = "";
    const std::string plain = made_half(file_of(unnamed));
    unnamed.image = std::string(2999, 'a') + "b";
    EXPECT_NE(made_half(file_of(unnamed)), plain);
}

// Every fixture, in every form qpdf makes of it, copied with pages kept as
// pages and with pages turned into forms drawn on sheets.
TEST(CopyWriterFixtures, EveryFormCopiesToACheckedFileWithTheSamePageCount) {
    test::pdf_builder nested;
    nested.set_root_attributes("/MediaBox [0 0 400 600] /Resources <</ProcSet [/PDF]>>");
    for (int rot : {0, 90}) {
        test::page_spec p;
        p.rotate = rot;
        p.content = "0 0 1 rg 10 10 50 80 re f";
        nested.add_page(p);
    }
    nested.group_pages("/Rotate 180 /CropBox [10 10 390 590]");
    test::page_spec plain;
    plain.media = test::box{0, 0, 300, 300};
    nested.add_page(plain);
    nested.set_catalog_extra("/Outlines 99 0 R /PageMode /UseNone");

    const std::vector<std::pair<std::string, std::string>> fixtures = {
        {"simple", test::simple_pdf(5)},
        {"nested", nested.build()},
        {"updated",
         test::pdf_builder::append_update(
             test::simple_pdf(2),
             {{2, "<</Type /Pages /Kids [6 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 200]>>"}}, 1, 7)},
    };
    test::temp_folder dir;
    for (const auto& [name, classic] : fixtures) {
        for (pdf_form form :
             {pdf_form::classic, pdf_form::xref_stream, pdf_form::object_streams, pdf_form::linearized}) {
            const std::string source = test::to_form(classic, form);
            const auto in = dir / (name + "_" + test::form_name(form) + ".pdf");
            test::write_bytes(in, source);
            const auto expected = test::pdfinfo_page_sizes(in);
            ASSERT_FALSE(expected.empty()) << name;
            for (page_handling pages : {page_handling::page_parent_only, page_handling::form_object}) {
                const auto out =
                    dir / (name + "_" + test::form_name(form) + "_" +
                           (pages == page_handling::page_parent_only ? "pages" : "forms") + ".pdf");
                const written w = copy_file(source, out, pages);
                ASSERT_TRUE(w.ok) << out;
                EXPECT_TRUE(w.messages.empty()) << out << ": " << w.messages.front();
                EXPECT_QPDF_CHECK_OK(out);
                EXPECT_EQ(w.bytes.find("/Linearized"), std::string::npos) << out;
                // No cross-reference stream of the source is copied: the one
                // an output of a source with object streams holds is its own
                // table, its last object.
                const bool packs = form == pdf_form::xref_stream || form == pdf_form::object_streams;
                const std::size_t table = w.bytes.find("/XRef");
                EXPECT_EQ(table == std::string::npos, !packs) << out;
                if (packs) {
                    EXPECT_EQ(w.bytes.find("/XRef", table + 1), std::string::npos) << out;
                    EXPECT_EQ(w.bytes.rfind(" 0 obj\r", table), w.bytes.rfind(" 0 obj\r")) << out;
                }
                const auto got = test::pdfinfo_page_sizes(out);
                ASSERT_EQ(got.size(), expected.size()) << out;
                for (std::size_t i = 0; i < got.size(); ++i) {
                    // pdfinfo reports the unrotated box; forms are drawn turned.
                    const bool turned =
                        pages == page_handling::form_object && (expected[i].rotate % 180) != 0;
                    EXPECT_NEAR(got[i].width, turned ? expected[i].height : expected[i].width, 0.01)
                        << out << " " << i;
                    EXPECT_NEAR(got[i].height, turned ? expected[i].width : expected[i].height, 0.01)
                        << out << " " << i;
                    if (pages == page_handling::page_parent_only) {
                        EXPECT_EQ(got[i].rotate, expected[i].rotate) << out << " " << i;
                    }
                }
            }
        }
    }
}

// A cross-reference stream with PNG row predictors whose pages and catalog
// sit in an uncompressed object stream.
std::string hand_made_xref_stream() {
    test::hand_pdf h;
    const auto objstm =
        h.add_object_stream(5,
                            {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                             {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 300] >>"},
                             {3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>"}},
                            false);
    const auto content = h.add(4, "<< /Length 15 >>\nstream\n0 0 m 50 50 l S\nendstream");
    const auto xref = static_cast<std::int64_t>(h.bytes.size());
    h.add_xref_stream(
        6, {{0, 0, 65535}, {2, 5, 0}, {2, 5, 1}, {2, 5, 2}, {1, content, 0}, {1, objstm, 0}, {1, xref, 0}},
        "/Size 7 /Root 1 0 R", {1, 4, 2}, {2, 4, 1});
    h.startxref(xref);
    return h.bytes;
}

// A classic table whose /XRefStm names the stream that lists the page tree
// and the page, kept in an object stream.
std::string hand_made_hybrid() {
    auto row = [](std::int64_t offset, int generation, char type) {
        char line[32];
        std::snprintf(line, sizeof line, "%010lld %05d %c \n", static_cast<long long>(offset), generation,
                      type);
        return std::string(line);
    };
    test::hand_pdf h;
    const auto one = h.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    const auto four = h.add(4, "<< /Length 15 >>\nstream\n0 0 m 50 50 l S\nendstream");
    const auto five =
        h.add_object_stream(5,
                            {{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 250 150] >>"},
                             {3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>"}},
                            true);
    const auto stm = static_cast<std::int64_t>(h.bytes.size());
    h.add_xref_stream(6, {{2, 5, 0}, {2, 5, 1}}, "/Index [2 2] /Size 7");
    const auto table = static_cast<std::int64_t>(h.bytes.size());
    h.bytes += "xref\n0 7\n" + row(0, 65535, 'f') + row(one, 0, 'n') + row(0, 0, 'f') + row(0, 0, 'f') +
               row(four, 0, 'n') + row(five, 0, 'n') + row(stm, 0, 'n') +
               "trailer\n<< /Size 7 /Root 1 0 R /XRefStm " + std::to_string(stm) + " >>\n";
    h.startxref(table);
    return h.bytes;
}

TEST(CopyWriterFixtures, OtherProducersAndHandMadeStreamsCopyToCheckedFiles) {
    test::temp_folder dir;
    test::pdf_builder b;
    b.set_root_attributes("/MediaBox [0 0 595.276 841.89] /Rotate 90");
    b.add_page({});
    b.group_pages("/Rotate 180 /CropBox [10 20 500 800]");
    test::page_spec own;
    own.media = test::box{0, 0, 612, 792};
    own.crop = test::box{30, 40, 580, 700};
    own.rotate = 270;
    b.add_page(own);
    test::write_bytes(dir / "in.pdf", b.build());
    test::write_bytes(dir / "p1.txt", "%%MediaBox 0 0 300 400\n%%Rotate 90\n0 0 m 10 10 l S\n");
    struct producer {
        std::string name;
        std::vector<std::string> argv;
        std::filesystem::path made;
    };
    const std::vector<producer> producers = {
        {"mutool clean -z",
         {"mutool", "clean", "-z", (dir / "in.pdf").string(), (dir / "z.pdf").string()},
         dir / "z.pdf"},
        {"pdftocairo",
         {"pdftocairo", "-pdf", (dir / "in.pdf").string(), (dir / "cairo.pdf").string()},
         dir / "cairo.pdf"},
        {"mutool create",
         {"mutool", "create", "-o", (dir / "created.pdf").string(), (dir / "p1.txt").string()},
         dir / "created.pdf"},
    };
    std::vector<std::pair<std::string, std::string>> sources = {
        {"hand-made xref stream", hand_made_xref_stream()}, {"hand-made hybrid", hand_made_hybrid()}};
    for (const auto& p : producers) {
        const auto r = test::run_program(p.argv);
        ASSERT_EQ(r.exit_code, 0) << p.name << ": " << r.output;
        sources.emplace_back(p.name, test::read_bytes(p.made));
    }
    for (const auto& [name, source] : sources) {
        test::write_bytes(dir / "source.pdf", source);
        // poppler does not take the hand-made hybrid's /XRefStm; qpdf counts its pages.
        const auto npages = test::run_program({"qpdf", "--show-npages", (dir / "source.pdf").string()});
        ASSERT_EQ(npages.exit_code, 0) << name << ": " << npages.output;
        const std::size_t expected = std::stoul(npages.output);
        for (page_handling pages :
             {page_handling::page_parent_only, page_handling::form_object, page_handling::copy}) {
            const auto out = dir / "out.pdf";
            const written w = copy_file(source, out, pages);
            ASSERT_TRUE(w.ok) << name;
            EXPECT_TRUE(w.messages.empty()) << name << ": " << w.messages.front();
            EXPECT_QPDF_CHECK_OK(out);
            EXPECT_EQ(test::pdfinfo_page_sizes(out).size(), expected) << name;
            EXPECT_EQ(test::mutool_draw(out).exit_code, 0) << name;
        }
    }
}

// Comment lines in the page's dictionaries, its resources, the catalog and
// the trailer end where they ended in the source, in every way a page is
// written: joined onto one line a comment would swallow the entries after it
// and the page's text with them.
TEST(CopyWriterFixtures, CommentsInCopiedDictionariesEndWhereTheyDid) {
    test::temp_folder dir;
    std::vector<std::pair<std::string, std::string>> sources;
    for (const auto form : {test::commented_form::classic, test::commented_form::xref_stream,
                            test::commented_form::object_stream})
        sources.emplace_back(test::commented_form_name(form), test::commented_page_pdf(form));
    // qpdf's own object streams, where no comment is left.
    sources.emplace_back("qpdf object streams",
                         test::to_form(sources.front().second, pdf_form::object_streams));
    for (const auto& [name, source] : sources) {
        test::write_bytes(dir / "source.pdf", source);
        EXPECT_QPDF_CHECK_OK(dir / "source.pdf");
        for (page_handling pages :
             {page_handling::form_object, page_handling::page_parent_only, page_handling::copy}) {
            const auto out = dir / "out.pdf";
            const written w = copy_file(source, out, pages);
            ASSERT_TRUE(w.ok) << name;
            EXPECT_TRUE(w.messages.empty()) << name << ": " << w.messages.front();
            EXPECT_QPDF_CHECK_OK(out);
            const auto sizes = test::pdfinfo_page_sizes(out);
            ASSERT_EQ(sizes.size(), 1u) << name;
            // The inherited box, read through its comment (a copied page keeps inheriting it).
            if (pages != page_handling::copy) {
                EXPECT_NEAR(sizes[0].width, 300, 0.01) << name << " " << static_cast<int>(pages);
            }
            const auto text = test::run_program({"pdftotext", out.string(), "-"});
            EXPECT_NE(text.output.find(test::commented_page_words), std::string::npos)
                << name << " " << static_cast<int>(pages) << ":\n"
                << text.output;
            // The strings' "%" is no comment and stays (qpdf rewrites strings its own way).
            if (pages != page_handling::form_object && name != "qpdf object streams") {
                EXPECT_NE(w.bytes.find("(100% sure \\) (and 50%) nested) /Mark <2531>"), std::string::npos)
                    << name;
            }
        }
    }
}

TEST(CopyWriterFixtures, APageListedTwiceIsPlacedTwice) {
    const std::string source =
        test::classic_pdf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                           {2, "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 /MediaBox [0 0 200 100] >>"},
                           {3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>"},
                           {4, "<< /Length 15 >>\nstream\n0 0 m 50 50 l S\nendstream"}},
                          1);
    test::temp_folder dir;
    const written w = copy_file(source, dir / "twice.pdf", page_handling::form_object);
    ASSERT_TRUE(w.ok);
    EXPECT_QPDF_CHECK_OK(dir / "twice.pdf");
    const auto sizes = test::pdfinfo_page_sizes(dir / "twice.pdf");
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[1].width, 200);
    EXPECT_EQ(sizes[1].height, 100);
}

// What the catalog's open action of a written file does, as qpdf reads it:
// "none", "URI <address>", "page N" (N the position among qpdf's pages of
// the page it opens, 0 for an object that is no page) or "no destination".
std::string open_action(const std::filesystem::path& file) {
    const auto doc = test::qpdf_json(file);
    if (!doc) return "unreadable";
    const test::json_value& catalog = test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
    if (!catalog.has("/OpenAction")) return "none";
    const test::json_value& action = test::qpdf_resolved(*doc, catalog["/OpenAction"]);
    if (action["/S"].text == "/URI") return "URI " + action["/URI"].text;
    const test::json_value& dest =
        test::qpdf_destination(*doc, action["/S"].text == "/GoTo" ? action["/D"] : action);
    if (dest.items.empty()) return "no destination";
    return "page " + std::to_string(test::page_position(*doc, dest.items[0].text));
}

// An open action that would open the file at an object that is no longer a
// page leaves the catalog; one that opens a page still there, or does
// something else, stays.
TEST(CopyWriterCatalog, AnOpenActionAtAPageThatIsNoLongerAPageIsDropped) {
    const struct {
        const char* name;
        std::string open_action;  // "P" stands for the second page's reference
        bool needs_page;          // whether the action names the page
        const char* kept;         // what the action does where it is kept (see open_action)
    } actions[] = {
        {"array in place", "[P /Fit]", true, "page 2"},
        {"go-to in place", "<< /S /GoTo /D [P /XYZ 0 100 0] >>", true, "page 2"},
        {"array object", "ARRAY", true, "page 2"},
        {"go-to object", "ACTION", true, "page 2"},
        {"go-to with a destination dictionary", "<< /S /GoTo /D DICT >>", true, "page 2"},
        {"web address", "<< /S /URI /URI (https://example.com/) >>", false, "URI u:https://example.com/"},
        {"name in the /Dests dictionary", "<< /S /GoTo /D /start >>", true, "page 2"},
        {"name in the name tree", "<< /S /GoTo /D (start) >>", true, "page 2"},
        {"name without a destination", "<< /S /GoTo /D (nowhere) >>", false, "no destination"},
    };
    const struct {
        const char* name;
        page_handling pages;
        bool keep_second;
        bool dropped;  // for an action that names the page
    } handlings[] = {
        {"form objects", page_handling::form_object, true, true},
        {"pages kept", page_handling::page_parent_only, true, false},
        {"page left out", page_handling::page_parent_only, false, true},
    };
    for (const auto& a : actions) {
        for (const auto& h : handlings) {
            SCOPED_TRACE(std::string(a.name) + ", " + h.name);
            test::pdf_builder b;
            b.add_page({});
            const int second = b.add_page({});
            const std::string p = std::to_string(second) + " 0 R";
            std::string action = a.open_action;
            const auto put = [&](const std::string& key, const std::string& value) {
                if (const auto at = action.find(key); at != std::string::npos)
                    action.replace(at, key.size(), value);
            };
            put("ARRAY", std::to_string(b.add_object("[" + p + " /Fit]")) + " 0 R");
            put("ACTION", std::to_string(b.add_object("<< /S /GoTo /D [" + p + " /Fit] >>")) + " 0 R");
            put("DICT", std::to_string(b.add_object("<< /D [" + p + " /Fit] >>")) + " 0 R");
            put("P", p);
            const int leaf =
                b.add_object("<< /Names [(other) [" + p + " /Fit] (start) " +
                             std::to_string(b.add_object("<< /D [" + p + " /Fit] >>")) + " 0 R] >>");
            const int name_tree = b.add_object("<< /Kids [" + std::to_string(leaf) + " 0 R] >>");
            b.set_catalog_extra("/PageMode /UseNone\n/OpenAction " + action +
                                "\n/Lang (en) /Dests << /start [" + p + " /Fit] >> /Names << /Dests " +
                                std::to_string(name_tree) + " 0 R >>");
            test::read_pages r;
            test::read_with_pages(r, b.build());
            ASSERT_TRUE(r.read.ok);
            copy_writer_options options;
            options.pages = h.pages;
            options.catalog.kind = output_kind::pages_imposed;
            if (!h.keep_second) options.keep_page = [](std::size_t page) { return page == 0; };
            const std::int64_t tree = names_after_source(r.read.state).next_number();
            const tool_phase phase =
                h.pages == page_handling::form_object ? test::sheet_phase(tree) : test::page_tree_phase(tree);
            test::temp_folder dir;
            bool warned = false;
            ASSERT_TRUE(
                write_copy(dir / "out.pdf", r.read.state, options, r.lookup(), phase, r.read.port, warned)
                    .written);
            EXPECT_QPDF_CHECK_OK(dir / "out.pdf");
            const std::string out = test::read_bytes(dir / "out.pdf");
            const bool dropped = a.needs_page && h.dropped;
            EXPECT_EQ(out.find("/OpenAction") == std::string::npos, dropped) << out.substr(0, 400);
            // The rest of the catalog stays as it was.
            EXPECT_NE(out.find("/PageMode /UseNone\n"), std::string::npos);
            EXPECT_NE(out.find("\n/Lang (en)"), std::string::npos);
            EXPECT_EQ(open_action(dir / "out.pdf"), dropped ? "none" : a.kept);

            // The option switched off keeps every action, whatever it leads to.
            options.catalog.drop_stale_open_action = false;
            ASSERT_TRUE(
                write_copy(dir / "kept.pdf", r.read.state, options, r.lookup(), phase, r.read.port, warned)
                    .written);
            EXPECT_QPDF_CHECK_OK(dir / "kept.pdf");
            EXPECT_EQ(open_action(dir / "kept.pdf"), a.needs_page && h.dropped ? "page 0" : a.kept);
        }
    }
}

// An object of generation 2 in the source is copied and the catalog's
// reference to it leads to the copy (every output object is of generation
// 0), while a reference to it at generation 0, which the table does not
// hold, is written null; an object that cannot be found where the table
// says and is nowhere else leaves no object behind, in use with no body.
TEST(CopyWriterObjects, AnObjectOfAnotherGenerationIsCopiedAndUnreadableObjectsLeaveNone) {
    test::pdf_builder b;
    b.add_page({});
    const int kept = b.add_object("(generation two)");
    const int lost = b.add_object("(lost)");
    b.set_catalog_extra("/Kept " + std::to_string(kept) + " 2 R /Lost " + std::to_string(lost) +
                        " 0 R /Stale " + std::to_string(kept) + " 0 R");
    std::string file = b.build();
    file.replace(file.find(std::to_string(kept) + " 0 obj"), 7, std::to_string(kept) + " 2 obj");
    const std::size_t lost_at = file.find(std::to_string(lost) + " 0 obj");
    file.replace(lost_at, 7, "% gone ");
    // The table's generation for object `kept`.
    const std::size_t table = file.find("xref\n0 ");
    const std::size_t row = file.find('\n', table + 5) + 1 + 20 * kept;
    file.replace(row + 11, 5, "00002");

    test::temp_folder dir;
    const written w = copy_file(file, dir / "gen.pdf", page_handling::page_parent_only);
    ASSERT_TRUE(w.ok);
    EXPECT_QPDF_CHECK_OK(dir / "gen.pdf");
    EXPECT_EQ(w.bytes.find("(lost)"), std::string::npos);
    const auto doc = test::qpdf_json(dir / "gen.pdf");
    ASSERT_TRUE(doc.has_value());
    const test::json_value& catalog = test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
    // The reference to the lost object still names a number, the table's one
    // free entry: qpdf reads it as null and leaves the key out.
    EXPECT_FALSE(catalog.has("/Lost"));
    EXPECT_EQ(test::unresolved_references(*doc), std::vector<std::string>{});
    std::smatch lost_ref;
    ASSERT_TRUE(std::regex_search(w.bytes, lost_ref, std::regex("/Lost ([0-9]+) 0 R")));
    // The lost object's number is the one gap (which /Size counts).
    const std::vector<std::string> faults = test::numbering_faults(dir / "gen.pdf");
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "no object " + lost_ref[1].str());
    EXPECT_EQ(faults[1].rfind("/Size ", 0), 0u) << faults[1];
    EXPECT_EQ(test::qpdf_resolved(*doc, catalog["/Kept"]).text, "u:generation two");
    EXPECT_NE(w.bytes.find("/Stale null"), std::string::npos);
    EXPECT_EQ(w.bytes.find("(generation two)"), w.bytes.rfind("(generation two)"));
}

// An object of a source's object stream keeps its bytes in the copy, where
// it stands in an object stream of the output's own: none of the source's
// streams, and no cross-reference stream but the output's table.
TEST(CopyWriterObjects, CopiedObjectsKeepTheirBytesAndObjectStreamObjectsGoIntoTheOutputsOwn) {
    test::pdf_builder b;
    b.add_page({});
    const int note_object = b.add_object("<</Note (object stream member)>>");
    b.set_catalog_extra("/Extra " + std::to_string(note_object) + " 0 R");
    const std::string source = test::to_form(b.build(), pdf_form::object_streams);
    test::temp_folder dir;
    const written w = copy_file(source, dir / "os.pdf", page_handling::copy);
    ASSERT_TRUE(w.ok);
    // qpdf renumbers; find the note by its content: it stands in the
    // output's one object stream.
    const std::size_t note = w.bytes.find("/Note (object stream member)");
    ASSERT_NE(note, std::string::npos);
    const std::size_t stream = w.bytes.rfind("<</Type /ObjStm ", note);
    ASSERT_NE(stream, std::string::npos);
    EXPECT_EQ(w.bytes.substr(stream, note - stream).find("endstream"), std::string::npos);
    EXPECT_EQ(w.bytes.find("/Type /ObjStm"), w.bytes.rfind("/Type /ObjStm"));
    EXPECT_EQ(w.bytes.find("/Type /XRef"), w.bytes.rfind("/Type /XRef"));
    EXPECT_EQ(w.bytes.find("/Type/XRef"), std::string::npos);
    EXPECT_QPDF_CHECK_OK(dir / "os.pdf");
}

// Only an object's own dictionary says that it describes the source's
// layout: "/Linearized" or "/Type /XRef" in a string or in a dictionary
// nested in an array leaves the object in the copy, whose references to it
// would otherwise lead nowhere.
TEST(CopyWriterObjects, OnlyAnObjectsOwnDictionaryMarksItAsTheSourcesLayout) {
    const std::vector<std::string> kept = {
        "(<< /Linearized 1 >>)",
        "[<< /Type /XRef >> 1]",
        "<< /Note << /Linearized 1 >> >>",
        "[(<< /Type /XRef) 2]",
    };
    test::pdf_builder b;
    b.add_page({});
    std::string extra;
    for (const std::string& text : kept) extra += std::to_string(b.add_object(text)) + " 0 R ";
    b.set_catalog_extra("/Extra [" + extra + "]");
    test::temp_folder dir;
    for (pdf_form form : {pdf_form::classic, pdf_form::object_streams}) {
        const auto out = dir / (std::string(test::form_name(form)) + ".pdf");
        const written w = copy_file(test::to_form(b.build(), form), out, page_handling::copy);
        ASSERT_TRUE(w.ok) << out;
        if (form == pdf_form::classic) {
            for (const std::string& text : kept) EXPECT_NE(w.bytes.find(text), std::string::npos) << text;
        }
        // qpdf spaces the objects it packs in its own way: each name is counted.
        const auto count = [&](const std::string& name) {
            std::size_t n = 0;
            for (std::size_t at = w.bytes.find(name); at != std::string::npos;
                 at = w.bytes.find(name, at + 1))
                ++n;
            return n;
        };
        EXPECT_EQ(count("/Linearized"), 2u) << out;
        // Beside the kept ones, an output that packs holds its own table.
        EXPECT_EQ(count("/XRef"), form == pdf_form::classic ? 2u : 3u) << out;
        EXPECT_QPDF_CHECK_OK(out);
    }
}

// An output held in memory is the file the same copy writes, and puts
// nothing on disk.
TEST(CopyWriterLayout, AnOutputHeldInMemoryIsTheFileByteForByte) {
    test::temp_folder dir;
    const std::string source = test::to_form(test::simple_pdf(3), pdf_form::object_streams);
    for (const auto pages :
         {page_handling::form_object, page_handling::page_parent_only, page_handling::copy}) {
        SCOPED_TRACE(static_cast<int>(pages));
        const written on_disk = copy_file(source, dir / "file.pdf", pages);
        ASSERT_TRUE(on_disk.ok);
        std::string memory = "left over";
        const written held = copy_file(source, dir / "held.pdf", pages, 1, &memory);
        ASSERT_TRUE(held.ok);
        EXPECT_TRUE(held.bytes == on_disk.bytes);
        EXPECT_FALSE(std::filesystem::exists(dir / "held.pdf"));
        std::filesystem::remove(dir / "file.pdf");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);

    // A failed output held in memory leaves it empty.
    test::read_pages r;
    test::read_with_pages(r, test::simple_pdf(2));
    copy_writer_options options;
    std::string memory = "old output";
    options.held_in_memory = &memory;
    bool warned = false;
    const tool_phase failing = [](tool_phase_context&) -> std::optional<std::string> {
        return "No room on the sheet.";
    };
    const auto result =
        write_copy(dir / "held.pdf", r.read.state, options, r.lookup(), failing, r.read.port, warned);
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(memory.empty());
}

TEST(CopyWriterFailures, AWriteThatCannotStartLeavesNoFileAndSaysSo) {
    test::temp_folder dir;
    const written w =
        copy_file(test::simple_pdf(1), dir / "missing_folder" / "out.pdf", page_handling::page_parent_only);
    EXPECT_FALSE(w.ok);
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(w.messages[0].rfind("Unable to create out.pdf\rI/O Error Code : ", 0), 0u) << w.messages[0];
}

TEST(CopyWriterFailures, AToolPhaseMessageRemovesThePartialFileAndKeepsTheOldOne) {
    test::temp_folder dir;
    const auto out = dir / "keep.pdf";
    test::write_bytes(out, "old output");
    test::read_pages r;
    test::read_with_pages(r, test::simple_pdf(2));
    copy_writer_options options;
    bool warned = false;
    const tool_phase failing = [](tool_phase_context&) -> std::optional<std::string> {
        return "No room on the sheet.";
    };
    const auto result = write_copy(out, r.read.state, options, r.lookup(), failing, r.read.port, warned);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.error, "No room on the sheet.");
    EXPECT_EQ(r.read.port.messages, std::vector<std::string>{"No room on the sheet."});
    EXPECT_EQ(test::read_bytes(out), "old output");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(CopyWriterFailures, AnObjectNumberWrittenTwiceFailsTheFile) {
    test::temp_folder dir;
    test::read_pages r;
    test::read_with_pages(r, test::simple_pdf(1));
    copy_writer_options options;
    bool warned = false;
    std::int64_t number = 0;
    const tool_phase twice = [&](tool_phase_context& c) -> std::optional<std::string> {
        const reference at = c.out.reserve();
        c.out.add(at, pdf_object::dictionary());
        c.out.add(at, pdf_object::dictionary());
        number = c.out.numbered(at).number;
        return std::nullopt;
    };
    const auto result =
        write_copy(dir / "twice.pdf", r.read.state, options, r.lookup(), twice, r.read.port, warned);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.error, "Object " + std::to_string(number) + " was written twice.");
    EXPECT_FALSE(std::filesystem::exists(dir / "twice.pdf"));
}

}  // namespace
}  // namespace orvane::pdf
