// The two forms of the older split: their parts and names as tables, and
// their files on generated inputs, written through the library as the live
// split writes, each passing qpdf --check and holding its pages.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/pages/document_pages/document_pages_engine.h"
#include "tools/pages/document_pages/document_pages_own_order.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;
using pages = std::vector<std::int64_t>;

// Flattens the parts to one line such as "r_1.pdf: 1; r_2.pdf: 2; ", so a table row compares
// names, pages and their order at once. No parts give "", while a part without pages would still
// show its name, so a row expecting "" proves that no file is planned at all.
std::string describe(const std::vector<split_file>& parts) {
    std::string out;
    for (const auto& p : parts) {
        out += p.name + ":";
        for (auto n : p.pages) out += " " + std::to_string(n);
        out += "; ";
    }
    return out;
}

TEST(own_split_parts, newer_form) {
    struct row {
        const char* text;
        std::int64_t n;
        const char* expected;
    };
    // "S" and a number deals the pages out in turn: S3 over 9 pages puts 1 4 7 in the first file.
    // In a list, a lone number ends a run that begins after the item before it, so in "1,5-7,10"
    // the 10 gives pages 8 9 10 and the name takes the first of them, 0008. A number on its own is
    // a file length cut to a whole number: "2.5" acts as 2, and "0.5" as 0, which gives nothing.
    const std::vector<row> rows{
        {"S2", 5, "r_odd_pages.pdf: 1 3 5; r_even_pages.pdf: 2 4; "},
        {"s2", 5, "r_odd_pages.pdf: 1 3 5; r_even_pages.pdf: 2 4; "},
        {"S3", 9, "r_1.pdf: 1 4 7; r_2.pdf: 2 5 8; r_3.pdf: 3 6 9; "},
        {"S4", 2, "r_1.pdf: 1; r_2.pdf: 2; "},  // sections starting past the file give no file
        {"1,5-7,10", 12, "rpage_0001.pdf: 1; rpage_0005.pdf: 5 6 7; rpage_0008.pdf: 8 9 10; "},
        {"1-3", 5, "rpage_0001.pdf: 1 2 3; "},
        {"18-25", 20, "rpage_0018.pdf: 18 19 20; "},
        {"9-3,0-2,30-40", 20, ""},  // no pages, or outside the file: no file
        {"4", 10, "rpage_0001.pdf: 1 2 3 4; rpage_0005.pdf: 5 6 7 8; rpage_0009.pdf: 9 10; "},
        {"2.5", 5, "rpage_0001.pdf: 1 2; rpage_0003.pdf: 3 4; rpage_0005.pdf: 5; "},
        {"0.5", 5, ""},
        {"S", 5, ""},
        {"", 5, ""},
        {"O,E", 5, ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(describe(split_writer_parts(r.text, r.n, "r", split_writer_form::newer)), r.expected)
            << r.text;
    // 75 pages in files of 30 fall as 1-30, 31-60 and a short last file, 61-75.
    const auto thirty = split_writer_parts("30", 75, "r", split_writer_form::newer);
    // An ASSERT, because the next lines index the third part and must not run without it.
    ASSERT_EQ(thirty.size(), 3u);
    EXPECT_EQ(thirty[2].pages.front(), 61);
    EXPECT_EQ(thirty[2].pages.back(), 75);
}

TEST(own_split_parts, older_form) {
    struct row {
        const char* text;
        std::int64_t n;
        const char* expected;
    };
    // This form knows "O,E" where the newer one knows "S2", and each gives nothing for the other's
    // text. Of a list it takes the first item: "2-4,7" yields pages 2 3 4 and drops the 7. A file
    // of one page has no even pages, so "O,E" then plans the odd file alone.
    const std::vector<row> rows{
        {"O,E", 5, "r_odd_pages.pdf: 1 3 5; r_even_pages.pdf: 2 4; "},
        {"o,e", 5, "r_odd_pages.pdf: 1 3 5; r_even_pages.pdf: 2 4; "},
        {"O,E", 1, "r_odd_pages.pdf: 1; "},
        {"S2", 5, ""},
        {"3-5", 10, "rpage_0003.pdf: 3 4 5; "},
        {"8-20", 10, "rpage_0008.pdf: 8 9 10; "},
        {"2-4,7", 10, "rpage_0002.pdf: 2 3 4; "},
        {"4", 10, "rpage_0001.pdf: 1 2 3 4; rpage_0005.pdf: 5 6 7 8; rpage_0009.pdf: 9 10; "},
        {"abc", 10, ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(describe(split_writer_parts(r.text, r.n, "r", split_writer_form::older)), r.expected)
            << r.text;
}

// Page i is 100 + i wide, so page 4 is known by its width of 104 wherever a split puts it. shown()
// relies on this rule; change both together.
std::string sized(int count) {
    test::pdf_builder b;
    b.set_root_attributes("/MediaBox [0 0 200 300]");
    for (int i = 1; i <= count; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, static_cast<double>(100 + i), 300};
        p.content = "0 g 10 10 50 50 re f";
        b.add_page(p);
    }
    return b.build();
}

// Turns the widths in a written file back into the page numbers of the input, in file order: 101,
// 104, 107 read as 1, 4, 7.
pages shown(const fs::path& file) {
    pages w;
    for (const auto& s : test::pdfinfo_page_sizes(file))
        w.push_back(static_cast<std::int64_t>(s.width) - 100);
    return w;
}

TEST(own_split_files, each_part_is_a_sound_file_of_its_pages) {
    test::temp_folder folder;
    // The second dot matters: the folder drops ".v2" as well as ".pdf", while the part names keep
    // "job.v2".
    const fs::path in = folder / "job.v2.pdf";
    test::write_bytes(in, test::to_form(sized(9), test::pdf_form::xref_stream));
    test::recording_user_port user;
    auto result = write_own_split(in, "S3", split_writer_form::newer, user);
    ASSERT_TRUE(result.ok) << result.message;
    const fs::path out = folder / "Pages from job";
    EXPECT_EQ(split_writer_folder(in), out);
    ASSERT_EQ(result.written.size(), 3u);
    EXPECT_EQ(result.written[1], out / "job.v2_2.pdf");
    EXPECT_EQ(shown(out / "job.v2_1.pdf"), (pages{1, 4, 7}));
    EXPECT_EQ(shown(out / "job.v2_2.pdf"), (pages{2, 5, 8}));
    EXPECT_EQ(shown(out / "job.v2_3.pdf"), (pages{3, 6, 9}));
    for (const auto& f : result.written) {
        EXPECT_QPDF_CHECK_OK(f);
        const auto r = test::render_page(f, 1, 10);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->message, "");
    }

    // Writes into the same folder as the split above; the names differ, so neither run's files
    // stand in for the other's.
    result = write_own_split(in, "O,E", split_writer_form::older, user);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(shown(out / "job.v2_odd_pages.pdf"), (pages{1, 3, 5, 7, 9}));
    EXPECT_EQ(shown(out / "job.v2_even_pages.pdf"), (pages{2, 4, 6, 8}));
    EXPECT_QPDF_CHECK_OK(out / "job.v2_even_pages.pdf");

    // The last 8 follows a run that ended at 7, so its file holds page 8 alone.
    result = write_own_split(in, "1,5-7,8", split_writer_form::newer, user);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(shown(out / "job.v2page_0001.pdf"), (pages{1}));
    EXPECT_EQ(shown(out / "job.v2page_0005.pdf"), (pages{5, 6, 7}));
    EXPECT_EQ(shown(out / "job.v2page_0008.pdf"), (pages{8}));
    EXPECT_QPDF_CHECK_OK(out / "job.v2page_0005.pdf");

    // Nothing to split: no file, and a success.
    const auto none = write_own_split(in, "0.5", split_writer_form::newer, user);
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.written.empty());
    // One port served all four calls, so this also shows that the three splits before raised no
    // message.
    EXPECT_EQ(user.messages, std::vector<std::string>{});
}

// The older selection hands its split index to the newer form.
TEST(own_split_files, the_selection_hands_its_split_over) {
    test::temp_folder folder;
    const fs::path in = folder / "job.pdf";
    test::write_bytes(in, sized(5));
    test::recording_user_port user;
    own_selection_request request;
    request.ex_index = 6;
    // The 5 ends a run that starts after 3, so the second file holds 4 and 5 and is named 0004.
    // The older form would have stopped after 2-3, which is how the result tells the two forms
    // apart.
    request.ex_pages = "2-3,5";
    const auto result = write_own_selection(in, request, user);
    ASSERT_TRUE(result.written) << result.message;
    const fs::path out = folder / "Pages from job";
    EXPECT_EQ(result.outputs, (std::vector<fs::path>{out / "jobpage_0002.pdf", out / "jobpage_0004.pdf"}));
    EXPECT_EQ(shown(out / "jobpage_0002.pdf"), (pages{2, 3}));
    EXPECT_EQ(shown(out / "jobpage_0004.pdf"), (pages{4, 5}));
    for (const auto& f : result.outputs) EXPECT_QPDF_CHECK_OK(f);
}

TEST(own_split_files, an_unreadable_file_writes_nothing) {
    test::temp_folder folder;
    const fs::path in = folder / "text.pdf";
    test::write_bytes(in, "no PDF here");
    test::recording_user_port user;
    const auto result = write_own_split(in, "2", split_writer_form::newer, user);
    EXPECT_FALSE(result.ok);
    // front() on an empty vector is undefined, so the count is asserted before the text is
    // compared.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(result.message, user.messages.front());
    // The output folder must not be left behind empty when the input cannot be read.
    EXPECT_FALSE(fs::exists(folder / "Pages from text"));
}

}  // namespace

}  // namespace orvane
