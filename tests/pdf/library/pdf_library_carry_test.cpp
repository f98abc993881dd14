// What the PDF library layer's outputs keep of their inputs besides pages:
// bookmarks and links lead to the new place of their page as MuPDF resolves
// them, those whose page is left out go (never left pointing nowhere, so
// neither MuPDF nor poppler warns), a page placed twice keeps its links on
// both copies, several inputs keep their outlines one after the other, and
// the first input's document information and /ID come along.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/library/pdf_library.h"
#include "support/linked_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {

namespace {

namespace fs = std::filesystem;
using test::bookmark;
using test::resolved_link;

void expect_clean(const fs::path& file) {
    EXPECT_QPDF_CHECK_OK(file);
    EXPECT_EQ(test::destination_warnings(file), "") << file;
}

struct carry_fixture : ::testing::Test {
    test::temp_folder folder;
    fs::path in = folder / "manual.pdf";
    fs::path out = folder / "out.pdf";
    void SetUp() override { test::write_bytes(in, test::linked_pdf()); }

    // The output of the input's pages in `order`.
    void write(const std::vector<int>& order) {
        pdf_library_document doc;
        ASSERT_TRUE(doc.create_new(out));
        ASSERT_TRUE(doc.open_import(in).result);
        for (int page : order) ASSERT_TRUE(doc.import_page(page));
        const auto closed = doc.close_file();
        ASSERT_TRUE(closed) << closed.message;
    }
};

TEST_F(carry_fixture, reversed_pages_keep_every_bookmark_and_link_on_their_new_pages) {
    for (auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        test::write_bytes(in, test::to_form(test::linked_pdf(), form));
        write({4, 3, 2, 1});
        EXPECT_EQ(
            test::mutool_outline(out),
            (std::vector<bookmark>{
                {1, "Chapter A", 4}, {2, "A.1", 3}, {1, "Chapter B", 2}, {2, "B.1", 1}, {1, "Web", 0}}));
        EXPECT_EQ(test::mutool_links(out),
                  (std::vector<resolved_link>{{1, 1}, {2, 0}, {2, 4}, {3, 2}, {4, 1}}));
        expect_clean(out);
    }
}

TEST_F(carry_fixture, what_leads_to_a_page_left_out_goes_and_what_lies_under_it_moves_up) {
    struct row {
        const char* name;
        std::vector<int> order;
        std::vector<bookmark> outline;
        std::vector<resolved_link> links;
    };
    const std::vector<row> rows{
        // Page 3 goes: Chapter B and the link to it go, B.1 takes B's place.
        {"without page 3",
         {1, 2, 4},
         {{1, "Chapter A", 1}, {2, "A.1", 2}, {1, "B.1", 3}, {1, "Web", 0}},
         {{1, 3}, {3, 3}}},
        // Page 4 twice: both copies keep their link; bookmarks lead to the first.
        {"page 4 twice",
         {4, 1, 4},
         {{1, "Chapter A", 2}, {1, "B.1", 1}, {1, "Web", 0}},
         {{1, 1}, {2, 1}, {3, 1}}},
        // Page 2 alone: A.1 stays at the top level, page 2's link to page 3 goes.
        {"page 2 alone", {2}, {{1, "A.1", 1}, {1, "Web", 0}}, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        write(r.order);
        EXPECT_EQ(test::mutool_outline(out), r.outline);
        EXPECT_EQ(test::mutool_links(out), r.links);
        expect_clean(out);
    }
}

TEST_F(carry_fixture, deleting_from_a_whole_file_drops_what_led_to_the_page) {
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    ASSERT_TRUE(doc.open_import(in).result);
    ASSERT_TRUE(doc.import_file(1));
    ASSERT_TRUE(doc.delete_page(1));
    ASSERT_TRUE(doc.close_file());
    EXPECT_EQ(test::mutool_outline(out),
              (std::vector<bookmark>{{1, "A.1", 1}, {1, "Chapter B", 2}, {2, "B.1", 3}, {1, "Web", 0}}));
    // Page 3's go-to led to page 1: it goes, its web link stays.
    EXPECT_EQ(test::mutool_links(out), (std::vector<resolved_link>{{1, 2}, {2, 0}, {3, 3}}));
    expect_clean(out);
}

TEST_F(carry_fixture, a_file_put_inside_another_keeps_its_outline_after_the_first) {
    const fs::path b = folder / "b.pdf";
    test::write_bytes(in, test::linked_pdf("a ", 100, '\x11'));
    test::write_bytes(b, test::linked_pdf("b ", 200, '\x22'));
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    ASSERT_TRUE(doc.open_import(in).result);
    ASSERT_TRUE(doc.import_file(1));
    ASSERT_TRUE(doc.open_import(b).result);
    ASSERT_TRUE(doc.import_file(3));  // a1 a2 b1 b2 b3 b4 a3 a4
    ASSERT_TRUE(doc.close_file());
    EXPECT_EQ(test::mutool_outline(out), (std::vector<bookmark>{{1, "a Chapter A", 1},
                                                                {2, "a A.1", 2},
                                                                {1, "a Chapter B", 7},
                                                                {2, "a B.1", 8},
                                                                {1, "a Web", 0},
                                                                {1, "b Chapter A", 3},
                                                                {2, "b A.1", 4},
                                                                {1, "b Chapter B", 5},
                                                                {2, "b B.1", 6},
                                                                {1, "b Web", 0}}));
    // Both files name "chapB" and "b1"; each file's links keep to its own.
    EXPECT_EQ(test::mutool_links(out),
              (std::vector<resolved_link>{
                  {1, 8}, {2, 7}, {3, 6}, {4, 5}, {5, 0}, {5, 3}, {6, 6}, {7, 0}, {7, 1}, {8, 8}}));
    expect_clean(out);
    // The first file's information and permanent identifier.
    EXPECT_EQ(test::document_title(out), "a Manual");
    const std::string id = test::trailer_id(out);
    EXPECT_EQ(id.substr(0, 34), "<" + std::string(32, '1') + ">") << id;
    // Named destinations whose page is in the output stay resolvable.
    const auto dests = test::run_program({"pdfinfo", "-dests", out.string()}).output;
    EXPECT_NE(dests.find("\"chapB\""), std::string::npos) << dests;
    EXPECT_NE(dests.find("\"b1\""), std::string::npos) << dests;
}

// A button that jumps to a page keeps its place on its page: its jump
// follows the page, or goes when the page is not in the output.
TEST_F(carry_fixture, a_button_jumping_to_a_page_left_out_stays_without_its_jump) {
    test::pdf_builder b;
    const int button = b.reserve();
    b.add_page({});
    test::page_spec second;
    second.extra = "/Annots [" + std::to_string(button) + " 0 R]";
    b.add_page(second);
    b.set_object(button,
                 "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (go) /Rect [10 10 50 50] /A << "
                 "/S /GoTo /D [" +
                     std::to_string(b.page_numbers()[0]) + " 0 R /Fit] >> >>");
    test::write_bytes(in, b.build());
    // The jump's page of the output, by its position (from 1); 0 without a
    // jump. Read from qpdf's own listing, which names each page object.
    auto jump = [this]() {
        const std::string qdf =
            test::run_program({"qpdf", "--qdf", "--object-streams=disable", out.string(), "-"}).output;
        if (qdf.find("/Subtype /Widget") == std::string::npos) return -2;  // the button went
        const auto d = qdf.find("/D [");
        if (d == std::string::npos) return 0;
        const int target = std::atoi(qdf.c_str() + qdf.find_first_not_of(" \n", d + 4));
        for (int k = 1;; ++k) {
            const auto page = qdf.find("%% Page " + std::to_string(k) + "\n");
            if (page == std::string::npos) return -1;
            const auto header = qdf.find(" 0 obj", page);
            const auto start = qdf.rfind('\n', header) + 1;
            if (std::atoi(qdf.c_str() + start) == target) return k;
        }
    };
    write({2, 1});
    EXPECT_EQ(jump(), 2);
    expect_clean(out);
    write({2});
    EXPECT_EQ(jump(), 0);
    expect_clean(out);
}

// A heading without a page of its own stays while it holds a bookmark and
// goes with the last one; a heading that never held any stays as it was.
TEST_F(carry_fixture, a_heading_goes_with_the_last_bookmark_it_held) {
    test::pdf_builder b;
    const int outlines = b.reserve(), part = b.reserve(), kid = b.reserve(), note = b.reserve();
    b.add_page({});
    const int p2 = b.add_page({});
    auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(part) + " /Last " + ref(note) + " /Count 3 >>");
    b.set_object(part, "<< /Title (Part) /Parent " + ref(outlines) + " /Next " + ref(note) + " /First " +
                           ref(kid) + " /Last " + ref(kid) + " /Count 1 >>");
    b.set_object(kid, "<< /Title (Kid) /Parent " + ref(part) + " /Dest [" + ref(p2) + " /Fit] >>");
    b.set_object(note, "<< /Title (Note) /Parent " + ref(outlines) + " /Prev " + ref(part) + " >>");
    b.set_catalog_extra("/Outlines " + ref(outlines));
    test::write_bytes(in, b.build());
    write({2, 1});
    EXPECT_EQ(test::mutool_outline(out),
              (std::vector<bookmark>{{1, "Part", -1}, {2, "Kid", 1}, {1, "Note", -1}}));
    write({1});
    EXPECT_EQ(test::mutool_outline(out), (std::vector<bookmark>{{1, "Note", -1}}));
    EXPECT_QPDF_CHECK_OK(out);
}

TEST_F(carry_fixture, a_looping_outline_ends_and_the_pages_are_written) {
    test::pdf_builder b;
    const int outlines = b.reserve(), item = b.reserve();
    const int p1 = b.add_page({});
    b.add_page({});
    b.set_object(outlines, "<< /Type /Outlines /First " + std::to_string(item) + " 0 R /Last " +
                               std::to_string(item) + " 0 R /Count 1 >>");
    // The item is its own next item and its own first child.
    b.set_object(item, "<< /Title (Loop) /Parent " + std::to_string(outlines) + " 0 R /Next " +
                           std::to_string(item) + " 0 R /First " + std::to_string(item) + " 0 R /Dest [" +
                           std::to_string(p1) + " 0 R /Fit] >>");
    b.set_catalog_extra("/Outlines " + std::to_string(outlines) + " 0 R");
    test::write_bytes(in, b.build());
    write({2, 1});
    EXPECT_EQ(test::mutool_outline(out), (std::vector<bookmark>{{1, "Loop", 2}}));
    expect_clean(out);
}

// An outline nested deeper than the walk goes keeps the levels it walks,
// and the output's notes say so, naming the file; one within the depth is
// kept whole without a word.
TEST_F(carry_fixture, an_outline_nested_past_the_depth_kept_is_cut_with_a_note) {
    for (const int levels : {257, 300}) {
        SCOPED_TRACE(levels);
        test::pdf_builder b;
        const int outlines = b.reserve();
        std::vector<int> items;
        for (int k = 0; k < levels; ++k) items.push_back(b.reserve());
        const int p1 = b.add_page({});
        b.set_object(outlines, "<< /Type /Outlines /First " + std::to_string(items[0]) + " 0 R /Last " +
                                   std::to_string(items[0]) + " 0 R /Count " + std::to_string(levels) +
                                   " >>");
        // Each item holds the next as its only child.
        for (int k = 0; k < levels; ++k) {
            const std::string parent = std::to_string(k == 0 ? outlines : items[k - 1]) + " 0 R";
            const std::string child = k + 1 < levels ? std::to_string(items[k + 1]) + " 0 R" : "";
            b.set_object(items[k],
                         "<< /Title (L" + std::to_string(k + 1) + ") /Parent " + parent +
                             (child.empty() ? "" : " /First " + child + " /Last " + child + " /Count 1") +
                             " /Dest [" + std::to_string(p1) + " 0 R /Fit] >>");
        }
        b.set_catalog_extra("/Outlines " + std::to_string(outlines) + " 0 R");
        test::write_bytes(in, b.build());
        pdf_library_document doc;
        ASSERT_TRUE(doc.create_new(out));
        ASSERT_TRUE(doc.open_import(in).result);
        ASSERT_TRUE(doc.import_page(1));
        const auto closed = doc.close_file();
        ASSERT_TRUE(closed) << closed.message;
        const std::vector<bookmark> shown = test::mutool_outline(out);
        ASSERT_EQ(shown.size(), 257u);
        EXPECT_EQ(shown.back().depth, 257);
        if (levels == 257) {
            EXPECT_TRUE(closed.notes.empty());
        } else {
            EXPECT_EQ(closed.notes,
                      (std::vector<std::string>{
                          "manual.pdf's bookmarks are nested deeper than 257 levels; the output "
                          "keeps the first 257."}));
        }
        expect_clean(out);
    }
}

}  // namespace

}  // namespace orvane::pdf
