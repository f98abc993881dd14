// The PDF library layer over qpdf and poppler: pages land in the order asked,
// whole files go in at any position, several imports stay open at once,
// deletion moves later pages down, every output passes qpdf --check and
// renders in poppler and MuPDF, and every failure comes back as a result
// with a message and leaves no file.
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/library/pdf_library.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {

namespace {

namespace fs = std::filesystem;

// A file whose page i (from 1) is `base + i` points wide, so the page sizes
// of an output name the pages it holds.
std::string sized_pdf(int pages, int base) {
    test::pdf_builder b;
    for (int i = 1; i <= pages; ++i) {
        test::page_spec p;
        // Only the width tells pages apart: base 100 gives 101, 102, 103 and base 200 gives 201,
        // 202. Two files used in one test need bases further apart than their page counts, or
        // their widths would overlap.
        p.media = test::box{0, 0, static_cast<double>(base + i), 300};
        p.content = "0 g 10 10 50 50 re f";
        b.add_page(p);
    }
    return b.build();
}

// Reads the page widths back from the written file with pdfinfo, in page order, so a test compares
// what is on disk and not what the library says about itself. The cast drops any fraction;
// sized_pdf uses whole widths.
std::vector<int> widths(const fs::path& file) {
    std::vector<int> w;
    for (const auto& s : test::pdfinfo_page_sizes(file)) w.push_back(static_cast<int>(s.width));
    return w;
}

// Every written file must open everywhere.
void expect_sound_output(const fs::path& file) {
    EXPECT_QPDF_CHECK_OK(file);
    const auto pages = test::pdfinfo_page_sizes(file);
    // Without this check an empty list would skip the loop below and no page would be rendered. A
    // failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_FALSE(pages.empty()) << file;
    for (int i = 1; i <= static_cast<int>(pages.size()); ++i) {
        const auto r = test::render_page(file, i, 10);
        // Must come before the next line, which reaches into the optional. A page that renders but
        // with a message from the renderer still fails.
        ASSERT_TRUE(r.has_value()) << file << " page " << i;
        EXPECT_EQ(r->message, "") << file << " page " << i;
    }
    const auto m = test::mutool_draw(file);
    EXPECT_EQ(m.exit_code, 0) << m.output;
}

// googletest builds a new fixture for each test, so files changed by one test never reach the
// next. `folder` has to stay the first member, because the paths below are initialised from it in
// declaration order. SetUp writes a and b but not out, which lets a test assert that out does not
// exist.
struct library_fixture : ::testing::Test {
    test::temp_folder folder;
    fs::path a = folder / "a.pdf";  // pages 101, 102, 103
    fs::path b = folder / "b.pdf";  // pages 201, 202
    fs::path out = folder / "out.pdf";
    void SetUp() override {
        test::write_bytes(a, sized_pdf(3, 100));
        test::write_bytes(b, sized_pdf(2, 200));
    }
};

TEST_F(library_fixture, pages_imported_one_by_one_keep_the_order_asked) {
    pdf_library_document doc;
    const auto opened = doc.open_import(a);  // an import may come before the output
    ASSERT_TRUE(doc.create_new(out));
    ASSERT_TRUE(opened.result) << opened.result.message;
    // Handles count from 1; a failed open gives 0.
    EXPECT_EQ(opened.handle, 1);
    // page_count is the current import's count, while output_page_count is that of the file being
    // built.
    EXPECT_EQ(doc.page_count(), 3);
    // Each call adds one page at the end of the output, so asking for 3, 1, 2 must give the widths
    // 103, 101, 102.
    for (int page : {3, 1, 2}) EXPECT_TRUE(doc.import_page(page));
    EXPECT_EQ(doc.output_page_count(), 3);
    const auto closed = doc.close_file();
    ASSERT_TRUE(closed) << closed.message;
    EXPECT_EQ(widths(out), (std::vector<int>{103, 101, 102}));
    expect_sound_output(out);
}

TEST_F(library_fixture, a_whole_file_goes_in_at_the_output_page_asked) {
    struct row {
        // Output page number, from 1, that the first inserted page takes.
        int at;
        std::vector<int> expected;
    };
    // The output already holds the three pages of a. Position 1 puts b before them, 2 puts it
    // between 101 and 102, and 4, one past the last page, appends it.
    for (const row& r : {row{1, {201, 202, 101, 102, 103}}, row{2, {101, 201, 202, 102, 103}},
                         row{4, {101, 102, 103, 201, 202}}}) {
        SCOPED_TRACE(r.at);
        pdf_library_document doc;
        ASSERT_TRUE(doc.create_new(out));
        ASSERT_TRUE(doc.open_import(a).result);
        ASSERT_TRUE(doc.import_file(1));
        // The import of a is closed before b is opened, so the pages already placed must outlive
        // the import they came from.
        ASSERT_TRUE(doc.close_import());
        ASSERT_TRUE(doc.open_import(b).result);
        ASSERT_TRUE(doc.import_file(r.at));
        ASSERT_TRUE(doc.close_file());
        EXPECT_EQ(widths(out), r.expected);
        expect_sound_output(out);
    }
}

TEST_F(library_fixture, a_whole_file_outside_the_output_is_refused) {
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    ASSERT_TRUE(doc.open_import(a).result);
    // With no page in the output, 1 is the only position that exists: 0 and -1 lie below it and 2
    // would leave a gap.
    for (int at : {0, 2, -1}) {
        const auto r = doc.import_file(at);
        EXPECT_FALSE(r) << at;
        EXPECT_NE(r.message, "");
    }
    EXPECT_EQ(doc.output_page_count(), 0);
}

TEST_F(library_fixture, two_imports_stay_open_and_alternate_by_handle) {
    pdf_library_document doc;
    // These options are set before the output is created, and the rest of the test expects the
    // ordinary page order with them in force.
    doc.set_import_flags(0xFFFFFFEu | 0x80000000u);
    doc.set_import_flags2(4);
    doc.set_use_global_import_files(true);
    ASSERT_TRUE(doc.create_new(out));
    const int ha = doc.open_import(a).handle;
    const int hb = doc.open_import(b).handle;
    EXPECT_EQ(hb, 2);
    // The import opened last becomes the current one, so the count is b's 2 and no longer a's 3.
    EXPECT_EQ(doc.page_count(), 2);
    for (int i = 1; i <= 2; ++i) {
        // import_page takes its page from the current import, so the handle must be switched
        // before each call. Round 1 adds 101 and 201, round 2 adds 102 and 202; the loop ends at 2
        // because b has no third page.
        ASSERT_TRUE(doc.reopen_import(ha));
        EXPECT_EQ(doc.page_count(), 3);
        ASSERT_TRUE(doc.import_page(i));
        ASSERT_TRUE(doc.reopen_import(hb));
        ASSERT_TRUE(doc.import_page(i));
    }
    // Handles 1 and 2 were given out, so 3 and 0 belong to no import. The refusals must not spoil
    // the document: the close below still succeeds.
    EXPECT_FALSE(doc.reopen_import(3));
    EXPECT_FALSE(doc.reopen_import(0));
    ASSERT_TRUE(doc.close_file());
    EXPECT_EQ(widths(out), (std::vector<int>{101, 201, 102, 202}));
    expect_sound_output(out);
}

TEST_F(library_fixture, a_closed_import_keeps_its_pages_but_not_its_handle) {
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    const int ha = doc.open_import(a).handle;
    ASSERT_TRUE(doc.import_page(2));
    ASSERT_TRUE(doc.close_import());
    // Closing leaves no import current, so the count falls to 0, importing fails, the old handle
    // cannot be reopened and a second close is refused.
    EXPECT_EQ(doc.page_count(), 0);
    EXPECT_FALSE(doc.import_page(1));
    EXPECT_FALSE(doc.reopen_import(ha));
    EXPECT_FALSE(doc.close_import());
    // Page 102 was placed before its import was closed, so what it needs must stay available until
    // this write.
    ASSERT_TRUE(doc.close_file());
    EXPECT_EQ(widths(out), (std::vector<int>{102}));
    expect_sound_output(out);
}

TEST_F(library_fixture, deleted_pages_move_the_later_pages_down) {
    test::write_bytes(a, sized_pdf(6, 100));
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    ASSERT_TRUE(doc.open_import(a).result);
    ASSERT_TRUE(doc.import_file(1));
    // Each number counts in the output as it stands at that call. From 101 to 106, deleting 6
    // leaves 101 to 105, deleting 2 leaves 101, 103, 104, 105, and deleting 3 then removes 104.
    ASSERT_TRUE(doc.delete_page(6));  // the end
    ASSERT_TRUE(doc.delete_page(2));  // the middle
    ASSERT_TRUE(doc.delete_page(3));  // what was page 4
    EXPECT_EQ(doc.output_page_count(), 3);
    ASSERT_TRUE(doc.close_file());
    EXPECT_EQ(widths(out), (std::vector<int>{101, 103, 105}));
    expect_sound_output(out);
}

TEST_F(library_fixture, page_numbers_outside_the_file_add_and_remove_nothing) {
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    ASSERT_TRUE(doc.open_import(a).result);
    // The input has pages 1 to 3, so these are the value just below the range, the one just above
    // it and a negative one.
    for (int page : {0, 4, -2}) {
        const auto r = doc.import_page(page);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.message, "Page " + std::to_string(page) + " is out of range.");
    }
    ASSERT_TRUE(doc.import_page(1));
    // The output holds one page by now, so 2 is the first number past its end, although page 2
    // does exist in the import. These calls count in the output, not in the input.
    for (int page : {0, 2}) {
        EXPECT_FALSE(doc.delete_page(page));
        EXPECT_FALSE(doc.edit_page(page));
        EXPECT_FALSE(doc.render_page(page).result);
    }
    EXPECT_TRUE(doc.edit_page(1));
    EXPECT_TRUE(doc.end_page());
    EXPECT_EQ(doc.output_page_count(), 1);
    ASSERT_TRUE(doc.close_file());
    EXPECT_EQ(widths(out), (std::vector<int>{101}));
}

TEST_F(library_fixture, scale_factors_other_than_one_are_refused) {
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    ASSERT_TRUE(doc.open_import(a).result);
    // One factor that differs from 1 is enough for a refusal. Page 1 and position 1 are both valid
    // here, so only the scale can be the cause.
    EXPECT_FALSE(doc.import_page(1, 0.5, 1.0));
    EXPECT_FALSE(doc.import_file(1, 1.0, 2.0));
    EXPECT_EQ(doc.output_page_count(), 0);
}

TEST_F(library_fixture, a_page_imported_twice_is_two_pages_and_renders_twice) {
    test::pdf_builder pb;
    test::page_spec red;
    red.media = test::box{0, 0, 100, 100};
    // The fill covers the whole page, so the pixel at its centre shows whether the content came
    // along with the copy.
    red.content = "1 0 0 rg 0 0 100 100 re f";
    pb.add_page(red);
    test::write_bytes(a, pb.build());
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    ASSERT_TRUE(doc.open_import(a).result);
    ASSERT_TRUE(doc.import_page(1));
    ASSERT_TRUE(doc.import_page(1));
    // Inserts the file's only page between the two copies already there, so both ways of importing
    // add to the same three-page output.
    ASSERT_TRUE(doc.import_file(2));
    ASSERT_TRUE(doc.close_file());
    expect_sound_output(out);
    const auto check = test::run_program({"qpdf", "--show-pages", out.string()});
    std::vector<std::string> objects;
    for (std::size_t at = check.output.find("page "); at != std::string::npos;
         at = check.output.find("page ", at + 1))
        objects.push_back(check.output.substr(at, check.output.find(':', at) - at));
    ASSERT_EQ(objects.size(), 3u) << check.output;
    EXPECT_NE(objects[0], objects[1]);
    EXPECT_NE(objects[1], objects[2]);
    for (int page = 1; page <= 3; ++page) {
        const auto r = test::render_page(out, page);
        ASSERT_TRUE(r.has_value());
        const auto p = r->at_point(50, 50);
        // An empty white page would fail on green, a black one on red. The limits leave room for
        // small differences in how the renderer shows pure red.
        EXPECT_GT(p.r, 200) << page;
        EXPECT_LT(p.g, 60) << page;
    }
}

TEST_F(library_fixture, inherited_attributes_and_object_streams_survive_the_copy) {
    test::pdf_builder pb;
    // The box and the rotation stand on the root of the page tree, and the pages below do not set
    // them. A page taken out of that tree leaves its parent behind, so the copy must carry the
    // inherited values itself.
    pb.set_root_attributes("/MediaBox [0 0 333 444] /Rotate 90");
    test::page_spec p;
    p.content = "0 g 10 10 50 50 re f";
    pb.add_page(p);
    pb.add_page(p);
    // Packs the objects into object streams, so the page to be copied cannot be found as plain
    // text in the input.
    test::write_bytes(a, test::to_form(pb.build(), test::pdf_form::object_streams));
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    ASSERT_TRUE(doc.open_import(a).result);
    ASSERT_TRUE(doc.import_page(2));
    ASSERT_TRUE(doc.close_file());
    const auto sizes = test::pdfinfo_page_sizes(out);
    ASSERT_EQ(sizes.size(), 1u);
    // The size is reported before rotation: the width stays 333 and the height 444, with the 90
    // degrees given separately.
    EXPECT_EQ(sizes[0].width, 333);
    EXPECT_EQ(sizes[0].height, 444);
    EXPECT_EQ(sizes[0].rotate, 90);
    expect_sound_output(out);
}

TEST_F(library_fixture, an_input_may_also_be_the_output) {
    pdf_library_document doc;
    // Naming the output must not create or truncate it yet, because the next line reads the same
    // file as an input. The file may be replaced only when close_file writes.
    ASSERT_TRUE(doc.create_new(a));
    ASSERT_TRUE(doc.open_import(a).result);
    // Reversed order makes the result differ from the input, so 103, 102, 101 proves that the file
    // was really replaced.
    for (int page : {3, 2, 1}) ASSERT_TRUE(doc.import_page(page));
    ASSERT_TRUE(doc.close_file());
    EXPECT_EQ(widths(a), (std::vector<int>{103, 102, 101}));
    expect_sound_output(a);
}

// An import is mapped, not read: one that another program cuts short or
// rewrites before the output is written gives no output.
TEST_F(library_fixture, an_input_changed_before_the_write_leaves_no_output) {
    const std::string bytes = test::read_bytes(a);
    for (const std::uintmax_t kept : {std::uintmax_t{0}, static_cast<std::uintmax_t>(bytes.size() / 2)}) {
        SCOPED_TRACE(kept);
        // The previous round cut this file short, so it is written whole again before it is
        // opened.
        test::write_bytes(a, bytes);
        pdf_library_document doc;
        ASSERT_TRUE(doc.create_new(out));
        ASSERT_TRUE(doc.open_import(a).result);
        ASSERT_TRUE(doc.open_import(b).result);
        ASSERT_TRUE(doc.import_page(1));
        // Opening b made it the current import, so the page just taken was b's. Handle 1 goes back
        // to a, and the output then holds pages of both files, of which only a changes.
        ASSERT_TRUE(doc.reopen_import(1));
        for (int page : {3, 1}) ASSERT_TRUE(doc.import_page(page));
        // The cut comes after the last import and before the write, when each import call has
        // already reported success. Only close_file is left to notice it.
        fs::resize_file(a, kept);
        const auto r = doc.close_file();
        EXPECT_FALSE(r);
        EXPECT_EQ(r.message,
                  "The input file a.pdf was changed by another program while it was read; out.pdf was not "
                  "written.");
        EXPECT_FALSE(fs::exists(out));
    }
}

// Of several inputs, the refusal names the one that changed: the second of
// two, rewritten in place with its times put back, as well as the first.
TEST_F(library_fixture, the_refusal_names_the_input_that_changed) {
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second);
        // Both inputs are rewritten, since the round before left a changed byte in one of them.
        test::write_bytes(a, sized_pdf(3, 100));
        test::write_bytes(b, sized_pdf(2, 200));
        const fs::path& changed = second ? b : a;
        pdf_library_document doc;
        ASSERT_TRUE(doc.create_new(out));
        ASSERT_TRUE(doc.open_import(a).result);
        ASSERT_TRUE(doc.import_page(1));
        ASSERT_TRUE(doc.open_import(b).result);
        // Page 2 comes from b, the import opened last, so both inputs have a page in the output
        // whichever one is changed.
        ASSERT_TRUE(doc.import_page(2));
        const auto then = fs::last_write_time(changed);
        {
            // Opening with both in and out keeps the contents; out alone would empty the file. The
            // inner block closes the stream before the time is put back, as a later flush would
            // set a new time again.
            std::fstream file(changed, std::ios::in | std::ios::out | std::ios::binary);
            // Overwrites the second-last byte, so the file keeps its length. With the write time
            // restored below, neither the size nor that time gives the change away.
            file.seekp(static_cast<std::streamoff>(fs::file_size(changed) - 2));
            file.put('X');
        }
        fs::last_write_time(changed, then);
        const auto r = doc.close_file();
        EXPECT_FALSE(r);
        EXPECT_EQ(r.message,
                  "The input file " + changed.filename().string() +
                      " was changed by another program while it was read; out.pdf was not written.");
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(library_fixture, a_fixed_id_makes_runs_compare_byte_for_byte) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        pdf_library_document doc;
        // Set before the output is created. Both runs write the same pages to the same path, so an
        // identifier that varied from run to run would show up as a difference in the bytes.
        doc.set_fixed_id(true);
        ASSERT_TRUE(doc.create_new(out));
        ASSERT_TRUE(doc.open_import(b).result);
        ASSERT_TRUE(doc.import_page(2));
        ASSERT_TRUE(doc.import_page(1));
        ASSERT_TRUE(doc.close_file());
        if (run == 0) first = test::read_bytes(out);
    }
    EXPECT_EQ(test::read_bytes(out), first);
}

TEST_F(library_fixture, unreadable_inputs_fail_with_a_message) {
    const std::string good = sized_pdf(3, 100);
    // Keeps the first third only, which loses the cross-reference table and trailer at the end of
    // the file.
    test::write_bytes(folder / "truncated.pdf", good.substr(0, good.size() / 3));
    test::write_bytes(folder / "text.pdf", "This is not a PDF file at all.\n");
    test::write_bytes(folder / "empty.pdf", "");
    // missing.pdf is the one name here that is never written, so it covers a path with no file
    // behind it.
    for (const char* name : {"missing.pdf", "truncated.pdf", "text.pdf", "empty.pdf"}) {
        SCOPED_TRACE(name);
        pdf_library_document doc;
        ASSERT_TRUE(doc.create_new(out));
        const auto r = doc.open_import(folder / name);
        EXPECT_FALSE(r.result);
        EXPECT_EQ(r.handle, 0);
        EXPECT_NE(r.result.message.find(name), std::string::npos) << r.result.message;
        // A failed open leaves no import current. With nothing to import, the output has no page
        // and the close fails too.
        EXPECT_EQ(doc.page_count(), 0);
        EXPECT_FALSE(doc.import_page(1));
        EXPECT_FALSE(doc.close_file());
        EXPECT_FALSE(fs::exists(out));
    }
}

// The header of a file as written.
std::string header_version(const fs::path& file) {
    // Eight bytes hold the five of "%PDF-" and a three-character version such as 1.7.
    const std::string head = test::read_bytes(file).substr(0, 8);
    // rfind with position 0 tests for a prefix. If the marker is absent the raw bytes are
    // returned, so a failed comparison shows what the file really starts with.
    return head.rfind("%PDF-", 0) == 0 ? head.substr(5) : head;
}

// A file of `pages` pages at `width` points under the header `version`,
// with `catalog` among its catalog's entries.
std::string versioned_pdf(const std::string& version, const std::string& catalog, double width) {
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, width, 300};
    b.add_page(p);
    b.set_catalog_extra(catalog);
    std::string pdf = b.build();
    // The eight bytes of the header are replaced by eight others, so the offsets in the
    // cross-reference table stay right. This holds only for a version of three characters; "1.10"
    // would shift everything after it by one byte.
    pdf.replace(0, 8, "%PDF-" + version);
    return pdf;
}

// The output names the highest version among the files whose pages it
// holds, read from their headers and their catalogs' /Version: a 1.7 file
// that uses transparency stays 1.7.
TEST_F(library_fixture, the_header_names_the_highest_version_of_the_pages_placed) {
    struct row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> inputs;  // header, catalog entries
        const char* expected;
    };
    // For each file the higher of header and catalog counts, then the highest over all files.
    // Header 1.4 with catalog 1.6 gives 1.6, header 1.7 with catalog 1.4 stays 1.7, and the order
    // of the inputs makes no difference.
    const std::vector<row> rows{
        {"one 1.7 file", {{"1.7", ""}}, "1.7"},
        // Never below 1.4, the version every other tool writes at least.
        {"one 1.3 file", {{"1.3", ""}}, "1.4"},
        {"1.4 then 1.6", {{"1.4", ""}, {"1.6", ""}}, "1.6"},
        {"1.7 then 1.5", {{"1.7", ""}, {"1.5", ""}}, "1.7"},
        {"catalog above the header", {{"1.4", "/Version /1.6"}}, "1.6"},
        {"catalog below the header", {{"1.7", "/Version /1.4"}}, "1.7"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        pdf_library_document doc;
        ASSERT_TRUE(doc.create_new(out));
        for (std::size_t i = 0; i < r.inputs.size(); ++i) {
            // Each input gets its own name because the earlier ones are still open and are needed
            // until close_file; reusing a name would change a file under the document.
            const fs::path in = folder / ("in" + std::to_string(i) + ".pdf");
            test::write_bytes(in, versioned_pdf(r.inputs[i].first, r.inputs[i].second, 100.0 + i));
            ASSERT_TRUE(doc.open_import(in).result);
            ASSERT_TRUE(doc.import_page(1));
        }
        ASSERT_TRUE(doc.close_file());
        EXPECT_EQ(header_version(out), r.expected);
        expect_sound_output(out);
    }
    // An import opened but with no page in the output names nothing.
    test::write_bytes(folder / "new.pdf", versioned_pdf("1.7", "", 100));
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    ASSERT_TRUE(doc.open_import(a).result);
    ASSERT_TRUE(doc.import_page(1));
    ASSERT_TRUE(doc.open_import(folder / "new.pdf").result);
    ASSERT_TRUE(doc.close_file());
    EXPECT_EQ(header_version(out), "1.4");
}

// Streams go out as the input holds them: an empty, unfiltered content
// stream stays empty and unfiltered (a Flate filter over no data makes
// MuPDF complain), and a plain stream stays plain.
TEST_F(library_fixture, streams_go_out_as_the_input_holds_them) {
    test::pdf_builder b;
    test::page_spec empty;
    empty.media = test::box{0, 0, 100, 100};
    empty.content = "";
    b.add_page(empty);
    test::page_spec drawn;
    drawn.media = test::box{0, 0, 100, 100};
    drawn.content = "0 g 10 10 50 50 re f";
    b.add_page(drawn);
    test::write_bytes(folder / "empty.pdf", b.build());
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    ASSERT_TRUE(doc.open_import(folder / "empty.pdf").result);
    ASSERT_TRUE(doc.import_page(1));
    ASSERT_TRUE(doc.import_page(2));
    ASSERT_TRUE(doc.close_file());
    const std::string text = test::read_bytes(out);
    // The search covers the whole file, so it would also catch a compressed stream that belongs to
    // no page.
    EXPECT_EQ(text.find("/FlateDecode"), std::string::npos);
    EXPECT_NE(text.find("0 g 10 10 50 50 re f"), std::string::npos);
    const auto drawn_out = test::mutool_draw(out);
    EXPECT_EQ(drawn_out.exit_code, 0);
    // The exit code can be 0 even when MuPDF prints a complaint, so its output is looked at as
    // well.
    EXPECT_EQ(test::mutool_complaints(drawn_out.output), "");
    expect_sound_output(out);
}

// A name that holds "#" (written "#23" in the input) goes out as the input
// writes it, not as a stray "#" that qpdf warns about and that turns
// "/A#2341" into "/A#41", the name "AA".
TEST_F(library_fixture, names_that_hold_a_hash_keep_it_escaped) {
    test::pdf_builder b;
    const int state = b.add_object("<< /Type /ExtGState /CA 0.5 >>");
    test::page_spec p;
    p.media = test::box{0, 0, 100, 100};
    // "#23" is the escape for "#", so /A#2341 is the name "A#41". The content stream and the
    // resource dictionary must still agree on both names after the copy, or gs finds no graphics
    // state.
    p.content = "/G#231 gs /A#2341 gs 0 g 10 10 50 50 re f";
    p.extra = "/Resources << /ExtGState << /G#231 " + std::to_string(state) + " 0 R /A#2341 " +
              std::to_string(state) + " 0 R >> >> /Hash#23Key /Value#23";
    b.add_page(p);
    test::write_bytes(folder / "hash.pdf", b.build());
    // The input must pass first, so that a complaint about the output can only come from the copy.
    ASSERT_EQ(test::qpdf_check(folder / "hash.pdf").exit_code, 0);
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    ASSERT_TRUE(doc.open_import(folder / "hash.pdf").result);
    ASSERT_TRUE(doc.import_page(1));
    // The same page a second time, so that the names are also checked when a page is repeated.
    ASSERT_TRUE(doc.import_page(1));
    ASSERT_TRUE(doc.close_file());
    const std::string text = test::read_bytes(out);
    for (const char* name : {"/G#231", "/A#2341", "/Hash#23Key", "/Value#23"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_EQ(text.find("/A#41"), std::string::npos);
    const auto checked = test::qpdf_check(out);
    EXPECT_EQ(checked.exit_code, 0) << checked.output;
    EXPECT_EQ(checked.output.find("stray"), std::string::npos) << checked.output;
    expect_sound_output(out);
}

// An encrypted input is refused with or without a user password: its pages
// written out would lose the owner's restrictions. The refusal is the one
// every tool's reader gives.
TEST_F(library_fixture, encrypted_inputs_are_refused) {
    for (const auto form : {test::pdf_form::encrypted, test::pdf_form::owner_encrypted}) {
        SCOPED_TRACE(test::form_name(form));
        test::write_bytes(folder / "locked.pdf", test::to_form(sized_pdf(2, 100), form));
        pdf_library_document doc;
        ASSERT_TRUE(doc.create_new(out));
        // A readable input is opened first, so the document is in working order and the refusal
        // concerns the locked file alone.
        ASSERT_TRUE(doc.open_import(a).result);
        const auto r = doc.open_import(folder / "locked.pdf");
        EXPECT_FALSE(r.result);
        EXPECT_EQ(r.handle, 0);
        EXPECT_EQ(r.result.message, "Cannot process this PDF file. It is encrypted.");
        // The flag tells encryption apart from other failures, so a caller need not compare
        // message texts, which differ between the cases below.
        EXPECT_TRUE(r.encrypted);
    }
    // With a cross-reference stream, the reader's stream refusal.
    test::write_bytes(folder / "locked.pdf",
                      test::to_form(test::to_form(sized_pdf(2, 100), test::pdf_form::xref_stream),
                                    test::pdf_form::owner_encrypted));
    // No output is created here: opening an import, and refusing one, does not need it.
    pdf_library_document doc;
    const auto r = doc.open_import(folder / "locked.pdf");
    EXPECT_FALSE(r.result);
    EXPECT_TRUE(r.encrypted);
    EXPECT_EQ(r.result.message, "This is an encrypted file.");
    // A file that is merely unreadable is not called encrypted.
    test::write_bytes(folder / "broken.pdf", "%PDF-1.4\nnothing\n");
    EXPECT_FALSE(doc.open_import(folder / "broken.pdf").encrypted);
}

TEST_F(library_fixture, a_failed_write_leaves_no_file) {
    // The target is a folder: the temporary file is written, the rename
    // over the target fails.
    const fs::path taken = folder / "taken.pdf";
    fs::create_directory(taken);
    for (const fs::path& target : {folder / "no_such_folder" / "out.pdf", taken}) {
        SCOPED_TRACE(target);
        pdf_library_document doc;
        // Succeeds even for a folder that does not exist, because the target is first touched in
        // close_file. That is where the failure has to be reported.
        ASSERT_TRUE(doc.create_new(target));
        ASSERT_TRUE(doc.open_import(a).result);
        ASSERT_TRUE(doc.import_page(1));
        const auto r = doc.close_file();
        EXPECT_FALSE(r);
        EXPECT_NE(r.message.find("Unable to write"), std::string::npos) << r.message;
    }
    EXPECT_TRUE(fs::is_directory(taken));
    std::vector<std::string> names;
    // Lists the whole folder and does not just look for the target, so a temporary file left
    // behind would show up as an extra name.
    for (const auto& e : fs::directory_iterator(folder.path())) names.push_back(e.path().filename().string());
    // A directory iterator gives its entries in no set order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.pdf", "b.pdf", "taken.pdf"}));
}

TEST_F(library_fixture, closing_a_document_without_pages_writes_nothing) {
    // Stands for the result of an earlier run, which a failed close must neither replace nor
    // remove.
    test::write_bytes(out, "older output");
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    ASSERT_TRUE(doc.open_import(a).result);
    ASSERT_TRUE(doc.import_page(1));
    // Taking out the only page brings the output back to zero pages, the same state as if nothing
    // had been imported.
    ASSERT_TRUE(doc.delete_page(1));
    const auto r = doc.close_file();
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find("out.pdf"), std::string::npos) << r.message;
    EXPECT_EQ(test::read_bytes(out), "older output");
    // The instance starts the next document afresh.
    ASSERT_TRUE(doc.create_new(out));
    // The failed close also dropped the import of a: otherwise its 3 pages would be counted here.
    EXPECT_EQ(doc.page_count(), 0);
    ASSERT_TRUE(doc.open_import(b).result);
    ASSERT_TRUE(doc.import_file(1));
    ASSERT_TRUE(doc.close_file());
    EXPECT_EQ(widths(out), (std::vector<int>{201, 202}));
    // The close above ended the document, so there is no output left to write.
    EXPECT_FALSE(doc.close_file());
}

TEST_F(library_fixture, operations_without_an_output_fail) {
    pdf_library_document doc;
    EXPECT_FALSE(doc.import_page(1));
    EXPECT_FALSE(doc.import_file(1));
    EXPECT_FALSE(doc.delete_page(1));
    EXPECT_FALSE(doc.edit_page(1));
    EXPECT_FALSE(doc.close_file());
    EXPECT_FALSE(doc.render_page(1).result);
}

TEST_F(library_fixture, a_red_page_is_colour_and_a_page_in_greys_is_grey) {
    test::pdf_builder pb;
    // In order: red, greys with a light black-ink fill, two fills in black ink only, a blue line
    // on white, and a very pale pink over the whole page. The last is close to white, so it fails
    // if the tolerance grows too wide.
    for (const char* content :
         {"1 0 0 rg 20 20 40 40 re f", "0.5 g 20 20 40 40 re f 0 0 0 0.3 k 0 0 10 10 re f",
          "0 0 0 1 k 10 10 30 30 re f 0 0 0 0.7 k 50 50 30 30 re f", "0 0 1 RG 5 w 0 0 m 100 100 l S",
          "1 0.95 0.95 rg 0 0 100 100 re f"}) {
        test::page_spec p;
        p.media = test::box{0, 0, 100, 100};
        p.content = content;
        pb.add_page(p);
    }
    test::write_bytes(a, pb.build());
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    ASSERT_TRUE(doc.open_import(a).result);
    const std::vector<bool> grey{false, true, true, false, false};
    for (int page = 1; page <= 5; ++page) {
        ASSERT_TRUE(doc.import_page(page));
        // Renders from the document still being built, before any close. The number is an output
        // page; it matches the input page here because the pages go in order.
        const auto r = doc.render_page(page);
        ASSERT_TRUE(r.result) << r.result.message;
        // A page of 100 points gives 100 pixels, one pixel to a point.
        EXPECT_EQ(r.picture.width, 100);
        EXPECT_EQ(r.picture.height, 100);
        EXPECT_EQ(is_grey_picture(r.picture, rendered_grey_tolerance), grey[page - 1]) << page;
    }
    // Process black is not neutral in the picture: without the tolerance it
    // would pass for colour.
    EXPECT_FALSE(is_grey_picture(doc.render_page(3).picture, 0));
}

TEST(is_grey_picture, every_pixel_within_the_tolerance) {
    struct row {
        std::string pixels;
        int tolerance;
        bool grey;
    };
    // The tolerance bounds the spread between the channels of one pixel. 10 11 10 spreads by 1, so
    // it fails at 0 and passes at 1; ff 00 00 spreads by 255, so it fails at 254 and passes at
    // 255. One coloured pixel after a grey one is enough to fail, and a picture with no pixels
    // counts as grey. Strings with zero bytes need the explicit length, since a plain literal
    // would end at the first zero.
    const std::vector<row> rows{
        {"", 0, true},
        {"\x10\x10\x10\xff\xff\xff", 0, true},
        {std::string("\x10\x10\x10\x10\x11\x10", 6), 0, false},
        {std::string("\x10\x10\x10\x10\x11\x10", 6), 1, true},
        {std::string("\x00\x00\x02", 3), 1, false},
        {std::string("\xff\x00\x00", 3), 254, false},
        {std::string("\xff\x00\x00", 3), 255, true},
    };
    for (const auto& r : rows) {
        page_picture p;
        // Three bytes make one pixel, and the pixels form a single row.
        p.width = static_cast<int>(r.pixels.size() / 3);
        p.height = 1;
        p.pixels = r.pixels;
        EXPECT_EQ(is_grey_picture(p, r.tolerance), r.grey) << r.tolerance;
    }
}

}  // namespace

}  // namespace orvane::pdf
