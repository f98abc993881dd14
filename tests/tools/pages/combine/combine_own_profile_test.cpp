// The combine tool's older run, kept as a profile of the live one on the
// same writer: a plain join, each file with the last, and the arrangements
// of insert, replace and the two interleaves; every output passes qpdf
// --check, renders, shows its pages in order and keeps every box.
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/linked_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/pages/combine/combine_engine.h"
#include "tools/pages/combine/combine_plan.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

// Pages named by width (base + i). With `inherited`, the width comes from
// an intermediate node of the page tree, so a copy must carry it.
std::string sized(int count, int base, bool inherited = false) {
    // Each file gets its own base, so a width tells both the file and the page: sized(3, 100)
    // gives 101, 102 and 103, and 202 can come from page 2 of base 200 alone. Keep a new base
    // clear of the others, or the order checks can no longer tell the files apart.
    test::pdf_builder b;
    for (int i = 1; i <= count; ++i) {
        test::page_spec p;
        // With `inherited` the page sets no box of its own, so a copy that takes the page object
        // without looking at its parents loses the width.
        if (!inherited) p.media = test::box{0, 0, static_cast<double>(base + i), 400};
        p.content = "0 g 10 10 40 40 re f";
        b.add_page(p);
        // The grouping stands inside the loop because each page needs a different inherited width;
        // one group after the loop could give the pages just one.
        if (inherited) b.group_pages("/MediaBox [0 0 " + std::to_string(base + i) + " 400]");
    }
    return b.build();
}

// The cast drops any fraction, which does no harm here because the media widths compared in these
// tests are whole numbers. The list is in page order, so one comparison checks the count, the
// order and the source of the pages.
std::vector<int> widths(const fs::path& file) {
    std::vector<int> w;
    for (const auto& s : test::pdfinfo_page_sizes(file)) w.push_back(static_cast<int>(s.width));
    return w;
}

// The file is read by several tools, since one may quietly repair what another rejects. A file for
// which pdfinfo lists no page skips the render loop, so callers compare the widths as well.
void expect_sound(const fs::path& file) {
    EXPECT_QPDF_CHECK_OK(file);
    const auto n = test::pdfinfo_page_sizes(file).size();
    for (std::size_t i = 1; i <= n; ++i) {
        const auto r = test::render_page(file, static_cast<int>(i), 10);
        // The assertion must come before r-> is read. It leaves this helper alone: the calling
        // test goes on after it.
        ASSERT_TRUE(r.has_value()) << file << " " << i;
        EXPECT_EQ(r->message, "") << file << " " << i;
    }
    const auto m = test::mutool_draw(file);
    EXPECT_EQ(m.exit_code, 0) << m.output;
}

// The traces below print a mode as its number, from 0 for plain to 5 for with_last, so a new mode
// put in the middle changes what those numbers mean.
enum class own_combine_mode { plain, insert, replace, odd_even, page_from_last, with_last };

// GoogleTest builds a new fixture for each test, so the folder, the messages and the list are
// never shared between tests. Runs within one test do share them.
struct own_combine : ::testing::Test {
    // The folder must be declared before the paths: members are initialised in order of
    // declaration, and a, b and c are built from it.
    test::temp_folder folder;
    fs::path a = folder / "a.pdf", b = folder / "b.pdf", c = folder / "c.pdf";
    test::recording_user_port user;
    // The list is a member and not a local of the helper, so that a test can read the marks a run
    // leaves on its rows.
    combine_file_list list;

    // The boxes the older run's mode reads, as a settings line would tick
    // them.
    combine_outcome write_own_combine(const std::vector<fs::path>& files, own_combine_mode mode,
                                      const std::string& field, test::recording_user_port&) {
        // The settings start afresh on each call and the switch ticks at most one box. The fields
        // are set directly, without set_mode_box and its check on the number of rows, so an insert
        // with one file does reach run_combine.
        combine_settings s;
        switch (mode) {
            case own_combine_mode::plain: break;
            case own_combine_mode::insert:
                s.last_insert = true;
                s.after = field;
                break;
            case own_combine_mode::replace:
                s.last_replace = true;
                s.replace_page = field;
                break;
            case own_combine_mode::odd_even: s.odd_even = true; break;
            case own_combine_mode::page_from_last: s.last_interleave = true; break;
            case own_combine_mode::with_last: s.last_pdf = true; break;
        }
        // Several tests call this helper more than once, so the rows of the run before must go
        // first.
        list.clear();
        // With false the files keep the order given. The replace rows depend on that: they pass c
        // before b, and sorting by name would make b the first file.
        list.add_chosen(files, false);
        // The run reports to the fixture's user, the same port the tests pass in and whose
        // messages they read.
        return run_combine(s, list, user, combine_profile::own_reader);
    }

    // The page counts 3, 2 and 4 all differ, which the refused odd and even pair relies on. File b
    // also has inherited widths and is stored in object streams, so the common cases cover these
    // two forms as well.
    void SetUp() override {
        test::write_bytes(a, sized(3, 100));
        test::write_bytes(b, test::to_form(sized(2, 200, true), test::pdf_form::object_streams));
        test::write_bytes(c, sized(4, 300));
    }
};

// The output takes its name from the first file of its join and lands in the same folder.
TEST_F(own_combine, plain_join_and_each_with_last) {
    auto r = write_own_combine({a, b, c}, own_combine_mode::plain, "", user);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.message, "3 PDF files combined as a_combined.pdf");
    EXPECT_EQ(widths(folder / "a_combined.pdf"),
              (std::vector<int>{101, 102, 103, 201, 202, 301, 302, 303, 304}));
    expect_sound(folder / "a_combined.pdf");

    // This run writes a_combined.pdf again over the nine pages of the plain join; the seven widths
    // expected below show that the old content is gone.
    r = write_own_combine({a, b, c}, own_combine_mode::with_last, "", user);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.message, "2 PDF files combined with c.pdf");
    EXPECT_EQ(widths(folder / "a_combined.pdf"), (std::vector<int>{101, 102, 103, 301, 302, 303, 304}));
    EXPECT_EQ(widths(folder / "b_combined.pdf"), (std::vector<int>{201, 202, 301, 302, 303, 304}));
    expect_sound(folder / "b_combined.pdf");

    // The outputs come in the order of the rows, with none for the last file, which is joined to
    // the others but not to itself.
    EXPECT_EQ(r.outputs, (std::vector<fs::path>{folder / "a_combined.pdf", folder / "b_combined.pdf"}));
    // Each row worked is marked, the last too is not.
    ASSERT_EQ(list.size(), 3u);
    // These rows are the ones the helper filled for the run just done, so the marks can't stem
    // from the plain join before it.
    EXPECT_TRUE(list.rows()[0].constant);
    EXPECT_TRUE(list.rows()[1].constant);
    EXPECT_FALSE(list.rows()[2].constant);

    r = write_own_combine({a, c}, own_combine_mode::with_last, "", user);
    ASSERT_TRUE(r.ok);
    // For one file this message says "file", while the plain join below says "files" even for one.
    // The tests compare the whole text, so a change of wording has to be made here too.
    EXPECT_EQ(r.message, "1 PDF file combined with c.pdf");

    // One file: the single output holds it; with the last, nothing to write.
    fs::remove(folder / "a_combined.pdf");
    r = write_own_combine({a}, own_combine_mode::plain, "", user);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.message, "1 PDF files combined as a_combined.pdf");
    EXPECT_EQ(widths(folder / "a_combined.pdf"), (std::vector<int>{101, 102, 103}));
    // The file from the plain join is removed first; otherwise the check at the end would find it
    // and could not show that this run wrote nothing.
    fs::remove(folder / "a_combined.pdf");
    r = write_own_combine({a}, own_combine_mode::with_last, "", user);
    // A lone file with itself as the last is no failure: the run is ok, counts 0 files and lists
    // no output.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message, "0 PDF files combined with a.pdf");
    EXPECT_TRUE(r.outputs.empty());
    EXPECT_FALSE(fs::exists(folder / "a_combined.pdf"));
}

TEST_F(own_combine, arranged_page_trees) {
    struct row {
        const char* name;
        std::vector<fs::path> files;
        own_combine_mode mode;
        const char* field;
        std::vector<int> expected;
    };
    // Odd and even needs two files of equal length in this profile, so a2 has three pages like a.
    // Its base of 500 keeps the widths distinct.
    const fs::path a2 = folder / "a2.pdf";
    test::write_bytes(a2, sized(3, 500, true));
    // Insert puts the second file after the named page, with 0 meaning in front, and takes no page
    // from a third file. Replace drops as many pages as the second file has: from 3, with two
    // pages in b, 303 and 304 go and 301, 302, 201, 202 remain. Page from last repeats page 1 of
    // b, 201, after each page of a.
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
        // Rows that share a first file write to the same output, so each result has to be checked
        // before the next row runs.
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
    // File a has three pages, so an insert may follow pages 0 to 3 and 4 is one too far. Replace
    // counts from 1, which rules out 0. The last row has no second file to insert.
    const std::vector<row> rows{
        {{a, b}, own_combine_mode::insert, "4"},
        {{a, b}, own_combine_mode::replace, "3"},  // pages 3 and 4 of a three-page file
        {{a, b}, own_combine_mode::replace, "0"},
        {{a, b}, own_combine_mode::odd_even, ""},  // 3 and 2 pages
        {{a}, own_combine_mode::insert, "1"},
    };
    for (const auto& r : rows) {
        // The messages pile up in the shared port; without clearing, the exact comparison below
        // would fail from the second row on.
        user.messages.clear();
        const auto out = write_own_combine(r.files, r.mode, r.field, user);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(user.messages, std::vector<std::string>{"The page numbers do not fit the files."});
        EXPECT_FALSE(fs::exists(folder / "a_combined.pdf"));
    }
    user.messages.clear();
    // One unreadable file fails the whole join: the good pages of a are not written on their own.
    test::write_bytes(folder / "text.pdf", "no PDF here");
    EXPECT_FALSE(write_own_combine({a, folder / "text.pdf"}, own_combine_mode::plain, "", user).ok);
    EXPECT_FALSE(fs::exists(folder / "a_combined.pdf"));
    user.messages.clear();
    // An empty list is refused with a message of its own, not the one about page numbers.
    EXPECT_FALSE(write_own_combine({}, own_combine_mode::plain, "", user).ok);
    EXPECT_EQ(user.messages, std::vector<std::string>{"There is no file to combine."});
}

TEST_F(own_combine, references_to_missing_objects_do_not_dangle) {
    test::pdf_builder pb;
    test::page_spec p;
    p.media = test::box{0, 0, 150, 150};
    // Neither number exists in this one-page file. One reference sits in an array and the other is
    // the direct value of a key, so both places are covered.
    p.extra = "/Annots [ 999 0 R ] /Thumb 998 0 R";
    pb.add_page(p);
    const fs::path dangling = folder / "dangling.pdf";
    test::write_bytes(dangling, pb.build());
    const auto out = write_own_combine({dangling, a}, own_combine_mode::plain, "", user);
    ASSERT_TRUE(out.ok) << out.message;
    const auto doc = test::qpdf_json_pages(out.outputs.front());
    ASSERT_TRUE(doc.has_value());
    // Comparing with an empty list, and not just testing for emptiness, makes a failure print the
    // references concerned.
    EXPECT_EQ(test::unresolved_references(*doc), std::vector<std::string>{});
    EXPECT_EQ(widths(out.outputs.front()), (std::vector<int>{150, 101, 102, 103}));
    expect_sound(out.outputs.front());
}

// Three files whose objects all start at number 1, one of them in object
// streams and one of bookmarks and links: in every mode each reference of
// the output names an object qpdf finds.
TEST_F(own_combine, three_files_of_clashing_numbers_resolve_in_every_mode) {
    // These two files replace the ones SetUp wrote, so this must happen before the first run.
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
    // The four pages have to match the length of linked_pdf(), or the odd and even row is refused.
    // If that sample changes length, this count must follow.
    test::write_bytes(a4, sized(4, 100));
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.mode));
        const bool even = r.mode == own_combine_mode::odd_even || r.mode == own_combine_mode::replace;
        // In the second list a4 is both the first and the last file, so the same path is also read
        // twice in one join.
        const std::vector<fs::path> files =
            even ? std::vector<fs::path>{a4, b, a4} : std::vector<fs::path>{a, b, c};
        const auto out = write_own_combine(files, r.mode, r.field, user);
        ASSERT_TRUE(out.ok) << out.message;
        // With last writes one output for each file before the last, two here, so checking the
        // front one alone would miss b's.
        for (const fs::path& written : out.outputs) {
            SCOPED_TRACE(written.filename().string());
            expect_sound(written);
            const auto doc = test::qpdf_json_pages(written);
            ASSERT_TRUE(doc.has_value());
            EXPECT_EQ(test::unresolved_references(*doc), std::vector<std::string>{});
        }
    }
}

// The suite has a name other than the fixture's because GoogleTest does not allow TEST and TEST_F
// in one suite.
TEST(own_combine_plans, replace_drops_as_many_pages_as_the_second_file_has) {
    auto names = [](const combine_plan& plan) {
        std::string s;
        for (const auto& p : plan)
            s += (s.empty() ? "" : " ") + std::string(p.input ? "B" : "A") + std::to_string(p.page);
        return s;
    };
    EXPECT_EQ(names(*replace_count_plan("1", 5, 2)), "B1 B2 A3 A4 A5");
    // Two pages go from page 3 on, so A3 and A4 make way and A5 stays. From page 5 the plan would
    // need a page 6, so it is refused.
    EXPECT_EQ(names(*replace_count_plan("3", 5, 2)), "A1 A2 B1 B2 A5");
    EXPECT_FALSE(replace_count_plan("5", 5, 2).has_value());
    EXPECT_EQ(names(*interleave_all_plan({3, 3})), "A1 B1 A2 B2 A3 B3");
    // Unequal lengths give no plan here, whereas odd_even_plan lets the longer file's spare pages
    // follow the pairs.
    EXPECT_FALSE(interleave_all_plan({3, 2}).has_value());
}

}  // namespace

}  // namespace orvane

namespace orvane {

namespace {

// The first file's catalog entries stay, and the pages of every file come
// with every box they hold: the older writer kept the media box alone.
TEST_F(own_combine, the_first_files_catalog_and_every_box_are_kept) {
    test::pdf_builder first;
    for (int i = 1; i <= 2; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, static_cast<double>(600 + i), 400};
        p.crop = test::box{1, 2, 590, 398};
        p.bleed = test::box{10, 11, 580, 389};
        p.trim = test::box{20, 21, 570, 379};
        // The art box differs from page to page, 559 and 558 wide at the right edge, so a page
        // that came with its neighbour's boxes would show. The other boxes use different numbers
        // from one another, which would show a mix-up of kinds.
        p.art = test::box{30, 31, 560.0 - i, 369};
        first.add_page(p);
    }
    first.set_catalog_extra("/PageMode /UseThumbs /Lang (de-CH)");
    const fs::path d = folder / "d.pdf";
    test::write_bytes(d, first.build());
    using rect = std::array<double, 4>;
    for (const auto mode : {own_combine_mode::plain, own_combine_mode::page_from_last}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const auto r = write_own_combine({d, a}, mode, "", user);
        ASSERT_TRUE(r.ok) << r.message;
        const fs::path written = folder / "d_combined.pdf";
        expect_sound(written);
        const auto doc = test::qpdf_json(written);
        ASSERT_TRUE(doc.has_value());
        const test::json_value& catalog =
            test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
        EXPECT_EQ(catalog["/PageMode"].text, "/UseThumbs");
        // The prefix "u:" is how qpdf's JSON marks a text string; it is not part of the value in
        // the file.
        EXPECT_EQ(catalog["/Lang"].text, "u:de-CH");
        const auto boxes = test::pdfinfo_boxes(written);
        // This is the place of d's second page in the output. The plain join gives d1 d2 and then
        // a's pages, so index 1; page from last gives d1 a1 d2 a1, so index 2.
        const std::size_t second = mode == own_combine_mode::plain ? 1 : 2;
        // The larger index is checked before use, which covers index 0 too.
        ASSERT_GT(boxes.size(), second);
        for (const std::size_t k : {std::size_t{0}, second}) {
            EXPECT_EQ(boxes[k].crop, (rect{1, 2, 590, 398}));
            EXPECT_EQ(boxes[k].bleed, (rect{10, 11, 580, 389}));
            EXPECT_EQ(boxes[k].trim, (rect{20, 21, 570, 379}));
        }
        EXPECT_EQ(boxes[0].art, (rect{30, 31, 559, 369}));
        EXPECT_EQ(boxes[second].art, (rect{30, 31, 558, 369}));
    }
}

}  // namespace

}  // namespace orvane
