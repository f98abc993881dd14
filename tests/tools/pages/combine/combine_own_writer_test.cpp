// The combine tool's older path on the reader and the copy-writer's joining
// form: a plain join, each file with the last, and the page trees of
// insert, replace and the two interleaves; every output passes qpdf --check,
// renders, and shows its pages in order.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/linked_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/pages/combine/combine_own_writer.h"
#include "tools/pages/combine/combine_plan.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

// Pages named by width (base + i). With `inherited`, the width comes from
// an intermediate node of the page tree, so a copy must carry it.
std::string sized(int count, int base, bool inherited = false) {
    // The width is the page's mark: base 300 and page 4 give 304, so a list of widths reads as a
    // list of files and pages.
    test::pdf_builder b;
    for (int i = 1; i <= count; ++i) {
        test::page_spec p;
        // Without a box on the page itself, the reader has to climb the page tree to find the
        // width, and the writer has to bring it into the new tree.
        if (!inherited) p.media = test::box{0, 0, static_cast<double>(base + i), 400};
        p.content = "0 g 10 10 40 40 re f";
        b.add_page(p);
        if (inherited) b.group_pages("/MediaBox [0 0 " + std::to_string(base + i) + " 400]");
    }
    return b.build();
}

std::vector<int> widths(const fs::path& file) {
    std::vector<int> w;
    // Whole numbers are enough, because the sample pages have whole widths; comparing integers
    // avoids any trouble with floating point.
    for (const auto& s : test::pdfinfo_page_sizes(file)) w.push_back(static_cast<int>(s.width));
    return w;
}

void expect_sound(const fs::path& file) {
    EXPECT_QPDF_CHECK_OK(file);
    // The page count comes from the output itself, so a lost page is not noticed here. The
    // comparison of widths in the tests catches that.
    const auto n = test::pdfinfo_page_sizes(file).size();
    for (std::size_t i = 1; i <= n; ++i) {
        const auto r = test::render_page(file, static_cast<int>(i), 10);
        // A page that fails to render ends this helper before the result is read, and the test
        // then carries on with its next statement.
        ASSERT_TRUE(r.has_value()) << file << " " << i;
        EXPECT_EQ(r->message, "") << file << " " << i;
    }
    // The whole document is drawn once more by mutool, whose output is shown if it exits with an
    // error.
    const auto m = test::mutool_draw(file);
    EXPECT_EQ(m.exit_code, 0) << m.output;
}

struct own_combine : ::testing::Test {
    // The paths below are built from the folder, so it has to stay the first member.
    test::temp_folder folder;
    fs::path a = folder / "a.pdf", b = folder / "b.pdf", c = folder / "c.pdf";
    test::recording_user_port user;
    // The files are written anew for each test, so a test may overwrite b or c without touching
    // the others. The lengths 3, 2 and 4 differ on purpose for the refused plans.
    void SetUp() override {
        test::write_bytes(a, sized(3, 100));
        test::write_bytes(b, test::to_form(sized(2, 200, true), test::pdf_form::object_streams));
        test::write_bytes(c, sized(4, 300));
    }
};

TEST_F(own_combine, plain_join_and_each_with_last) {
    // The writer is called directly with the files, the mode, the page field and the port for
    // messages; no settings or file list are involved.
    auto r = write_own_combine({a, b, c}, own_combine_mode::plain, "", user);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.message, "3 PDF files combined as a_combined.pdf");
    EXPECT_EQ(widths(folder / "a_combined.pdf"),
              (std::vector<int>{101, 102, 103, 201, 202, 301, 302, 303, 304}));
    expect_sound(folder / "a_combined.pdf");

    // The last file is added to each of the others, so three files give two outputs.
    // a_combined.pdf from the plain join is replaced: nine pages become seven.
    r = write_own_combine({a, b, c}, own_combine_mode::with_last, "", user);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.message, "2 PDF files combined with c.pdf");
    EXPECT_EQ(widths(folder / "a_combined.pdf"), (std::vector<int>{101, 102, 103, 301, 302, 303, 304}));
    EXPECT_EQ(widths(folder / "b_combined.pdf"), (std::vector<int>{201, 202, 301, 302, 303, 304}));
    expect_sound(folder / "b_combined.pdf");

    // With two files one output is left, and the message changes to the singular.
    r = write_own_combine({a, c}, own_combine_mode::with_last, "", user);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.message, "1 PDF file combined with c.pdf");
}

TEST_F(own_combine, arranged_page_trees) {
    struct row {
        const char* name;
        std::vector<fs::path> files;
        own_combine_mode mode;
        const char* field;
        std::vector<int> expected;
    };
    // Same length as a, as odd and even demands, but with widths from 501 so that the two files
    // can be told apart.
    const fs::path a2 = folder / "a2.pdf";
    test::write_bytes(a2, sized(3, 500, true));
    // The field is the page to insert after or to replace from, and stays empty for the
    // interleaves. Replacing from 1 in c with the two pages of b drops 301 and 302, which leaves
    // 201, 202, 303, 304. A third file adds nothing to an insert.
    const std::vector<row> rows{
        {"insert after 0", {a, b}, own_combine_mode::insert, "0", {201, 202, 101, 102, 103}},
        {"insert after 2", {a, b}, own_combine_mode::insert, "2", {101, 102, 201, 202, 103}},
        {"insert after 3", {a, b, c}, own_combine_mode::insert, "3", {101, 102, 103, 201, 202}},
        {"replace from 1", {c, b}, own_combine_mode::replace, "1", {201, 202, 303, 304}},
        {"replace from 3", {c, b}, own_combine_mode::replace, "3", {301, 302, 201, 202}},
        {"odd and even", {a, a2}, own_combine_mode::odd_even, "", {101, 501, 102, 502, 103, 503}},
        {"page from last", {a, b}, own_combine_mode::page_from_last, "", {101, 201, 102, 201, 103, 201}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const auto out = write_own_combine(r.files, r.mode, r.field, user);
        ASSERT_TRUE(out.ok) << out.message;
        // The path is taken from the result, since the name depends on the first file:
        // a_combined.pdf for some rows and c_combined.pdf for others.
        const fs::path written = out.outputs.front();
        EXPECT_EQ(widths(written), r.expected);
        expect_sound(written);
    }
}

TEST_F(own_combine, plans_that_do_not_fit_write_nothing) {
    struct row {
        std::vector<fs::path> files;
        own_combine_mode mode;
        const char* field;
    };
    // The limits follow from the three pages of a: after 4 is past the end, a replacement starts
    // at 1 at the lowest, and two pages from 3 on would need a page 4. The single file has no
    // partner.
    const std::vector<row> rows{
        {{a, b}, own_combine_mode::insert, "4"},
        {{a, b}, own_combine_mode::replace, "3"},  // pages 3 and 4 of a three-page file
        {{a, b}, own_combine_mode::replace, "0"},
        {{a, b}, own_combine_mode::odd_even, ""},  // 3 and 2 pages
        {{a}, own_combine_mode::insert, "1"},
    };
    for (const auto& r : rows) {
        // Each row must yield exactly one message, so those of the row before are cleared.
        user.messages.clear();
        const auto out = write_own_combine(r.files, r.mode, r.field, user);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(user.messages, std::vector<std::string>{"The page numbers do not fit the files."});
        // No run before this one in the test succeeds, so a file found here could only come from a
        // refused plan.
        EXPECT_FALSE(fs::exists(folder / "a_combined.pdf"));
    }
    user.messages.clear();
    test::write_bytes(folder / "text.pdf", "no PDF here");
    // The first file is sound and the second is not a PDF; the join fails as a whole and leaves no
    // partial output.
    EXPECT_FALSE(write_own_combine({a, folder / "text.pdf"}, own_combine_mode::plain, "", user).ok);
    EXPECT_FALSE(fs::exists(folder / "a_combined.pdf"));
    EXPECT_FALSE(write_own_combine({}, own_combine_mode::plain, "", user).ok);
}

TEST_F(own_combine, references_to_missing_objects_become_null) {
    test::pdf_builder pb;
    test::page_spec p;
    p.media = test::box{0, 0, 150, 150};
    // Both numbers are far above those of this small file. Copied as they stand, they could come
    // to name an unrelated object once the joined file is renumbered.
    p.extra = "/Annots [ 999 0 R ] /Thumb 998 0 R";
    pb.add_page(p);
    const fs::path dangling = folder / "dangling.pdf";
    test::write_bytes(dangling, pb.build());
    const auto out = write_own_combine({dangling, a}, own_combine_mode::plain, "", user);
    ASSERT_TRUE(out.ok) << out.message;
    const std::string bytes = test::read_bytes(out.outputs.front());
    // The search is in the raw bytes, so it relies on the page being written uncompressed, with
    // its two keys in this order and spacing. PDF treats a reference to a missing object as null,
    // so writing null keeps the meaning.
    EXPECT_NE(bytes.find("/Annots [ null ] /Thumb null"), std::string::npos);
    EXPECT_EQ(widths(out.outputs.front()), (std::vector<int>{150, 101, 102, 103}));
    expect_sound(out.outputs.front());
}

// Three files whose objects all start at number 1, one of them in object
// streams and one of bookmarks and links: in every mode each reference of
// the output names an object qpdf finds.
TEST_F(own_combine, three_files_of_clashing_numbers_resolve_in_every_mode) {
    // b and c are overwritten before any run, so the inputs from SetUp other than a play no part
    // here.
    test::write_bytes(b, test::linked_pdf());
    test::write_bytes(c, test::to_form(sized(3, 300, true), test::pdf_form::object_streams));
    struct row {
        own_combine_mode mode;
        const char* field;
    };
    const std::vector<row> rows{
        {own_combine_mode::plain, ""},          {own_combine_mode::with_last, ""},
        {own_combine_mode::insert, "2"},        {own_combine_mode::replace, "1"},
        {own_combine_mode::page_from_last, ""}, {own_combine_mode::odd_even, ""},
    };
    // Odd and even takes files of one length, replace a first file as
    // long as the second.
    const fs::path a4 = folder / "a4.pdf";
    // The count of four is tied to the number of pages in linked_pdf(); with another count the
    // pair would no longer suit odd and even.
    test::write_bytes(a4, sized(4, 100));
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.mode));
        const bool even = r.mode == own_combine_mode::odd_even || r.mode == own_combine_mode::replace;
        // The file a4 appears at both ends of the list, so its objects can be needed twice in one
        // output.
        const std::vector<fs::path> files =
            even ? std::vector<fs::path>{a4, b, a4} : std::vector<fs::path>{a, b, c};
        const auto out = write_own_combine(files, r.mode, r.field, user);
        ASSERT_TRUE(out.ok) << out.message;
        // Mode with_last gives two outputs here and both need checking, as each is a join with its
        // own numbering.
        for (const fs::path& written : out.outputs) {
            SCOPED_TRACE(written.filename().string());
            expect_sound(written);
            const auto doc = test::qpdf_json_pages(written);
            ASSERT_TRUE(doc.has_value());
            EXPECT_EQ(test::unresolved_references(*doc), std::vector<std::string>{});
        }
    }
}

TEST(own_combine_plans, replace_drops_as_many_pages_as_the_second_file_has) {
    auto names = [](const combine_plan& plan) {
        std::string s;
        // Input 0 prints as A and any other as B, which is enough for plans over two files.
        for (const auto& p : plan)
            s += (s.empty() ? "" : " ") + std::string(p.input ? "B" : "A") + std::to_string(p.page);
        return s;
    };
    EXPECT_EQ(names(*replace_count_plan("1", 5, 2)), "B1 B2 A3 A4 A5");
    // The plan keeps the pages before the start, puts in the second file and goes on after the
    // dropped ones: start 3 and length 2 lead on to page 5.
    EXPECT_EQ(names(*replace_count_plan("3", 5, 2)), "A1 A2 B1 B2 A5");
    EXPECT_FALSE(replace_count_plan("5", 5, 2).has_value());
    EXPECT_EQ(names(*interleave_all_plan({3, 3})), "A1 B1 A2 B2 A3 B3");
    // The last page of the longer file would have no partner, and this plan refuses that instead
    // of appending it.
    EXPECT_FALSE(interleave_all_plan({3, 2}).has_value());
}

}  // namespace

}  // namespace orvane

namespace orvane {

namespace {

// The own path keeps the first file's catalog as it stands but for its
// /Pages, which names the joined tree: the outline, the structure tree and
// the page mode stay, and the tree holds the pages of every file.
TEST_F(own_combine, the_first_files_catalog_names_the_joined_tree) {
    test::pdf_builder first;
    for (int i = 1; i <= 2; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, static_cast<double>(600 + i), 400};
        first.add_page(p);
    }
    // The objects are added before the catalog entries because their numbers are needed to write
    // the references.
    const int outlines = first.add_object("<< /Type /Outlines /Count 0 >>");
    const int structure = first.add_object("<< /Type /StructTreeRoot >>");
    first.set_catalog_extra("/Outlines " + std::to_string(outlines) + " 0 R /StructTreeRoot " +
                            std::to_string(structure) + " 0 R /PageMode /UseOutlines");
    const fs::path d = folder / "d.pdf";
    test::write_bytes(d, first.build());
    const auto r = write_own_combine({d, a}, own_combine_mode::plain, "", user);
    ASSERT_TRUE(r.ok) << r.message;
    const fs::path written = folder / "d_combined.pdf";
    expect_sound(written);
    const auto doc = test::qpdf_json(written);
    ASSERT_TRUE(doc.has_value());
    const test::json_value& catalog = test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
    // The tree is reached through the catalog, as a viewer would do it, so a catalog still naming
    // the first file's own tree would give a count of 2.
    const test::json_value& tree = test::qpdf_resolved(*doc, catalog["/Pages"]);
    // A plain join lists each file's own tree: two pages of d, three of a.
    EXPECT_EQ(tree["/Count"].number, 5);
    // /Count gives the pages below the node, 2 + 3 = 5, while /Kids lists its direct children, one
    // tree for each file and so 2.
    EXPECT_EQ(test::qpdf_resolved(*doc, tree["/Kids"]).items.size(), 2u);
    EXPECT_EQ(test::qpdf_pages(*doc).size(), 5u);
    EXPECT_EQ(widths(written), (std::vector<int>{601, 602, 101, 102, 103}));
    // Following the reference to an object of the right type shows that the outline itself was
    // brought along, and not just a number that now names something else.
    EXPECT_EQ(test::qpdf_resolved(*doc, catalog["/Outlines"])["/Type"].text, "/Outlines");
    EXPECT_EQ(test::qpdf_resolved(*doc, catalog["/StructTreeRoot"])["/Type"].text, "/StructTreeRoot");
    EXPECT_EQ(catalog["/PageMode"].text, "/UseOutlines");
}

}  // namespace

}  // namespace orvane
