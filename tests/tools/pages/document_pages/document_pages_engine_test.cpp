// The document pages operations on generated files through the run frame:
// outputs in the expected page order by pixel, split and separation files
// beside the input, the hand-over to the next script step, the messages of
// failed files, and replays that write the same bytes.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/copy_tool.h"
#include "support/linked_pdf.h"
#include "support/manual_form_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/pages/document_pages/document_pages_engine.h"
#include "tools/tool_engines.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

// Page i (from 1) of the colour file is filled with red i * 30 and full
// blue; page 8 is grey.
std::string colour_pdf(int pages, int grey_page) {
    test::pdf_builder b;
    for (int i = 1; i <= pages; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 60, 60};
        p.content = i == grey_page ? "0.5 g 0 0 60 60 re f"
                                   : std::to_string(i * 30 / 255.0) + " 0 1 rg 0 0 60 60 re f";
        b.add_page(p);
    }
    return b.build();
}

// The input page each output page shows, by its colour; 0 for the grey
// page, -1 for one that renders as neither.
std::vector<int> shown_pages(const fs::path& file) {
    std::vector<int> out;
    const int n = static_cast<int>(test::pdfinfo_page_sizes(file).size());
    for (int page = 1; page <= n; ++page) {
        const auto r = test::render_page(file, page, 18);
        if (!r) {
            out.push_back(-1);
            continue;
        }
        const auto p = r->at_point(30, 30);
        if (p.r == p.g && p.g == p.b)
            out.push_back(0);
        else
            out.push_back(p.b > 200 && p.g < 20 ? (p.r + 15) / 30 : -1);
    }
    return out;
}

void expect_sound(const fs::path& file) {
    EXPECT_QPDF_CHECK_OK(file);
    const auto r = test::render_page(file, 1, 10);
    ASSERT_TRUE(r.has_value()) << file;
    EXPECT_EQ(r->message, "") << file;
}

struct pages_fixture : ::testing::Test {
    test::temp_folder folder;
    fs::path in = folder / "job.pdf";
    app_state state;
    test::recording_user_port user;
    test::recording_opener opener;
    document_pages_tool tool = make_document_pages_engine(state);

    // The main menu's Ignore Bookmarks box stays as it is where pref.txt is
    // absent (ticked): the outline is carried all the same.
    void SetUp() override { test::write_bytes(in, colour_pdf(8, 8)); }
    document_pages_settings& settings() { return tool.engine->settings(); }
    void choose(page_operation op) { choose_operation(settings(), static_cast<int>(op)); }
    run_outcome run(std::vector<fs::path> files) {
        state.files = std::move(files);
        return run_tool(tool.description, *tool.engine, state, user, opener);
    }
};

TEST_F(pages_fixture, selection_outputs_hold_their_pages_in_order) {
    struct row {
        page_operation op;
        std::string ex_pages;
        std::string inter_pages;
        const char* name;
        std::vector<int> expected;
    };
    const std::vector<row> rows{
        {page_operation::calendar, "", "2", "job_Calendar.pdf", {1, 0, 2, 7, 3, 6, 4, 5}},
        {page_operation::interleave, "", "2", "job_Interleave.pdf", {1, 5, 2, 6, 3, 7, 4, 0}},
        {page_operation::select, "3,1,2", "2", "job_Selected.pdf", {3, 1, 2}},
        {page_operation::reverse, "", "2", "job_Reverse.pdf", {0, 7, 6, 5, 4, 3, 2, 1}},
        {page_operation::even, "", "2", "job_Even.pdf", {2, 4, 6, 0}},
        {page_operation::remove, "2,2,5", "2", "job_Deleted.pdf", {1, 3, 4, 6, 7, 0}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        choose(r.op);
        settings().ex_pages = r.ex_pages;
        settings().inter_pages = r.inter_pages;
        user.messages.clear();
        const auto outcome = run({in});
        EXPECT_EQ(outcome.written, 1);
        // The run says what it wrote, as every tool does.
        EXPECT_EQ(user.messages, std::vector<std::string>{std::string(r.name) + " file created."});
        const fs::path out = folder / r.name;
        EXPECT_EQ(shown_pages(out), r.expected);
        expect_sound(out);
        // A selection's output takes the input's place, in normal work too.
        EXPECT_EQ(state.files, std::vector<fs::path>{out});
    }
}

// Every output of every operation on a manual with bookmarks and links:
// each bookmark and link opens its page's new place, and none is left
// leading to a page the output does not hold.
TEST_F(pages_fixture, bookmarks_and_links_follow_their_pages_in_every_output) {
    using test::bookmark;
    const fs::path manual = folder / "manual.pdf";
    test::write_bytes(manual, test::linked_pdf());
    struct row {
        page_operation op;
        std::string ex_pages;
        std::vector<std::string> outputs;
        std::vector<bookmark> outline;  // of the first output
    };
    const std::vector<row> rows{
        {page_operation::reverse,
         "",
         {"manual_Reverse.pdf"},
         {{1, "Chapter A", 4}, {2, "A.1", 3}, {1, "Chapter B", 2}, {2, "B.1", 1}, {1, "Web", 0}}},
        {page_operation::remove,
         "3",
         {"manual_Deleted.pdf"},
         {{1, "Chapter A", 1}, {2, "A.1", 2}, {1, "B.1", 3}, {1, "Web", 0}}},
        {page_operation::even, "", {"manual_Even.pdf"}, {{1, "A.1", 1}, {1, "B.1", 2}, {1, "Web", 0}}},
        {page_operation::calendar,
         "",
         {"manual_Calendar.pdf"},
         {{1, "Chapter A", 1}, {2, "A.1", 3}, {1, "Chapter B", 4}, {2, "B.1", 2}, {1, "Web", 0}}},
        {page_operation::split,
         "3",
         {"manual_1-3.pdf", "manual_4-4.pdf"},
         {{1, "Chapter A", 1}, {2, "A.1", 2}, {1, "Chapter B", 3}, {1, "Web", 0}}},
        {page_operation::separate, "", {"manual_Black.pdf"}, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.outputs.front());
        choose(r.op);
        settings().ex_pages = r.ex_pages;
        settings().back = false;
        user.messages.clear();
        run({manual});
        for (const auto& name : r.outputs) {
            const fs::path out = folder / name;
            ASSERT_TRUE(fs::exists(out)) << name;
            EXPECT_QPDF_CHECK_OK(out);
            EXPECT_EQ(test::destination_warnings(out), "") << name;
        }
        if (!r.outline.empty()) {
            EXPECT_EQ(test::mutool_outline(folder / r.outputs.front()), r.outline);
        }
    }
    // The separated pages keep what the whole file had.
    EXPECT_EQ(test::mutool_outline(folder / "manual_Black.pdf"),
              (std::vector<bookmark>{
                  {1, "Chapter A", 1}, {2, "A.1", 2}, {1, "Chapter B", 3}, {2, "B.1", 4}, {1, "Web", 0}}));
    EXPECT_EQ(test::mutool_links(folder / "manual_Reverse.pdf"),
              (std::vector<test::resolved_link>{{1, 1}, {2, 0}, {2, 4}, {3, 2}, {4, 1}}));
}

// Every operation over a filled form with page labels: each output's
// fields are those of its pages, with their values, on the pages they went
// to (a page placed again gets widgets of its own in the same field), each
// page keeps its label, and the header keeps the input's version.
TEST_F(pages_fixture, every_operation_keeps_the_form_the_labels_and_the_version) {
    const fs::path manual = folder / "manual.pdf";
    struct output {
        const char* name;
        std::vector<int> order;
    };
    struct row {
        page_operation op;
        std::string ex_pages;
        std::string inter_pages;
        bool last_page;
        std::vector<output> outputs;
    };
    const std::vector<row> rows{
        {page_operation::select, "5,2,2", "2", false, {{"manual_Selected.pdf", {5, 2, 2}}}},
        {page_operation::even, "", "2", false, {{"manual_Even.pdf", {2, 4, 6}}}},
        {page_operation::odd, "", "2", false, {{"manual_Odd.pdf", {1, 3, 5}}}},
        {page_operation::reverse, "", "2", false, {{"manual_Reverse.pdf", {6, 5, 4, 3, 2, 1}}}},
        {page_operation::interleave, "", "2", false, {{"manual_Interleave.pdf", {1, 4, 2, 5, 3, 6}}}},
        {page_operation::interleave,
         "",
         "2",
         true,
         {{"manual_Interleave.pdf", {1, 6, 2, 6, 3, 6, 4, 6, 5, 6}}}},
        {page_operation::remove, "3", "2", false, {{"manual_Deleted.pdf", {1, 2, 4, 5, 6}}}},
        {page_operation::split,
         "4",
         "2",
         false,
         {{"manual_1-4.pdf", {1, 2, 3, 4}}, {"manual_5-6.pdf", {5, 6}}}},
        {page_operation::calendar, "", "2", false, {{"manual_Calendar.pdf", {1, 6, 2, 5, 3, 4}}}},
        {page_operation::separate, "", "2", false, {{"manual_Black.pdf", {1, 2, 3, 4, 5, 6}}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.outputs.front().name);
        // The separation renders its pages here: a form whose widgets all
        // have appearances.
        const bool need_appearances = r.op != page_operation::separate;
        test::write_bytes(manual, test::manual_form_pdf(need_appearances));
        choose(r.op);
        settings().ex_pages = r.ex_pages;
        settings().inter_pages = r.inter_pages;
        settings().last_page = r.last_page;
        user.messages.clear();
        run({manual});
        for (const auto& o : r.outputs) {
            SCOPED_TRACE(o.name);
            const fs::path out = folder / o.name;
            ASSERT_TRUE(fs::exists(out));
            const auto parts = test::read_document_parts(out);
            ASSERT_TRUE(parts.read);
            EXPECT_EQ(parts.fields, test::expected_fields(o.order));
            EXPECT_EQ(parts.labels, test::expected_labels(o.order));
            EXPECT_EQ(parts.version, "1.7");
            EXPECT_EQ(parts.need_appearances, need_appearances);
            EXPECT_TRUE(parts.default_font);
            EXPECT_QPDF_CHECK_OK(out);
            const auto drawn = test::mutool_draw(out);
            EXPECT_EQ(test::mutool_complaints(drawn.output), "");
        }
    }
}

// "Include Back" takes the other side of each sheet listed: an odd page
// brings the page after it, an even page the page before it.
TEST_F(pages_fixture, include_back_takes_the_other_side_of_each_listed_page) {
    struct row {
        page_operation op;
        std::string ex_pages;
        const char* name;
        std::vector<int> expected;
    };
    const std::vector<row> rows{
        {page_operation::select, "3,6", "job_Selected.pdf", {3, 4, 5, 6}},
        {page_operation::select, "4", "job_Selected.pdf", {3, 4}},
        {page_operation::select, "5,1", "job_Selected.pdf", {5, 6, 1, 2}},
        {page_operation::select, "4,3", "job_Selected.pdf", {3, 4}},
        {page_operation::select, "7-8", "job_Selected.pdf", {7, 0}},
        {page_operation::remove, "3,6", "job_Deleted.pdf", {1, 2, 7, 0}},
        {page_operation::remove, "8", "job_Deleted.pdf", {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.ex_pages);
        choose(r.op);
        settings().ex_pages = r.ex_pages;
        set_back(settings(), true);
        user.messages.clear();
        run({in});
        EXPECT_EQ(user.messages, std::vector<std::string>{std::string(r.name) + " file created."});
        EXPECT_EQ(shown_pages(folder / r.name), r.expected);
        expect_sound(folder / r.name);
    }
}

// A file the operation refuses says why in one message, naming the file
// of the several run; a file the library cannot read says what it met,
// naming the file, in one message too.
TEST_F(pages_fixture, refused_files_say_why_once_and_write_nothing) {
    test::write_bytes(folder / "seven.pdf", colour_pdf(7, 0));
    test::write_bytes(folder / "broken.pdf", "%PDF-1.4\nnothing else\n");
    choose(page_operation::calendar);
    run({folder / "seven.pdf", folder / "broken.pdf"});
    ASSERT_EQ(user.messages.size(), 3u);
    EXPECT_EQ(user.messages[0], "Insufficient number of pages in seven.pdf.");
    EXPECT_NE(user.messages[1].find("broken.pdf"), std::string::npos) << user.messages[1];
    EXPECT_EQ(user.messages[2], "None of the 2 files was written.");
    EXPECT_FALSE(fs::exists(folder / "seven_Calendar.pdf"));
    EXPECT_FALSE(fs::exists(folder / "broken_Calendar.pdf"));
    // Normal work keeps the failed inputs in the list.
    EXPECT_EQ(state.files, (std::vector<fs::path>{folder / "seven.pdf", folder / "broken.pdf"}));
}

// One unreadable file, one message box, whichever operation reads it.
TEST_F(pages_fixture, an_unreadable_file_is_told_once_by_every_operation) {
    test::write_bytes(folder / "broken.pdf", "%PDF-1.4\nnothing else\n");
    for (const page_operation op :
         {page_operation::even, page_operation::odd, page_operation::reverse, page_operation::interleave,
          page_operation::calendar, page_operation::split, page_operation::separate}) {
        SCOPED_TRACE(static_cast<int>(op));
        choose(op);
        if (op == page_operation::split) settings().ex_pages = "4";
        user.messages.clear();
        run({folder / "broken.pdf"});
        ASSERT_EQ(user.messages.size(), 1u) << user.messages.back();
        EXPECT_NE(user.messages[0].find("broken.pdf"), std::string::npos) << user.messages[0];
        for (const auto& e : fs::directory_iterator(folder.path()))
            EXPECT_EQ(e.path().filename().string().find("broken_"), std::string::npos) << e.path();
    }
}

// Of a run over several files, each refusal names the file it is about,
// the other file's output written; the same file alone is told as before.
TEST_F(pages_fixture, a_refusal_in_a_run_over_several_files_names_the_file) {
    const fs::path one = folder / "one.pdf";
    test::write_bytes(one, colour_pdf(1, 0));
    struct row {
        page_operation op;
        const char* ex_pages;
        const char* output;  // of job.pdf, which the operation takes
        const char* several;
        const char* alone;
        const char* summary;  // what the run wrote, told after the refusal
    };
    const row rows[] = {
        {page_operation::even, "", "job_Even.pdf", "Insufficient number of pages in one.pdf.",
         "Insufficient number of pages.", "job_Even.pdf file created.\r1 of the 2 files was not written."},
        {page_operation::calendar, "", "job_Calendar.pdf", "Insufficient number of pages in one.pdf.",
         "Insufficient number of pages.",
         "job_Calendar.pdf file created.\r1 of the 2 files was not written."},
        {page_operation::remove, "1", "job_Deleted.pdf", "Page list \"1\" deletes every page of one.pdf.",
         "Page list \"1\" deletes every page of this file.",
         "job_Deleted.pdf file created.\r1 of the 2 files was not written."},
        {page_operation::select, "5", "job_Selected.pdf",
         "Page list \"5\": one.pdf has no page 5 (it has 1 page).",
         "Page list \"5\": this file has no page 5 (it has 1 page).",
         "job_Selected.pdf file created.\r1 of the 2 files was not written."},
        {page_operation::split, "S2", "job_1.pdf",
         "Split text \"S2\": the 1 page of one.pdf cannot be parted into that many files of equal length.",
         "Split text \"S2\": the 1 page of this file cannot be parted into that many files of equal length.",
         "job.pdf split into 2 files: job_1.pdf, job_2.pdf.\r1 of the 2 files was not written."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.several);
        choose(r.op);
        settings().ex_pages = r.ex_pages;
        user.messages.clear();
        run({in, one});
        // The refused file is the last: what the run wrote is told after it.
        EXPECT_EQ(user.messages, (std::vector<std::string>{r.several, r.summary}));
        EXPECT_TRUE(fs::exists(folder / r.output));
        for (const auto& e : fs::directory_iterator(folder.path()))
            EXPECT_EQ(e.path().filename().string().rfind("one_", 0), std::string::npos) << e.path();
        user.messages.clear();
        run({one});
        EXPECT_EQ(user.messages, std::vector<std::string>{r.alone});
    }
}

// A damaged file that readers recover (its table's offsets wrong, or the
// file cut after its trailer) is opened by every operation, and its output
// holds the pages, fields and labels the whole file gives; the other tools'
// reader opens the same file.
TEST_F(pages_fixture, a_damaged_file_readers_recover_keeps_its_pages_fields_and_labels) {
    const auto tools = tools::builtin_tools();
    for (const auto damage : {test::pdf_damage::offsets_moved, test::pdf_damage::no_startxref}) {
        SCOPED_TRACE(test::damage_name(damage));
        test::temp_folder f;
        const fs::path manual = f / "manual.pdf";
        test::write_bytes(manual, test::damaged(test::manual_form_pdf(), damage));
        ASSERT_NE(test::qpdf_check(manual).output.find("damaged"), std::string::npos);
        {
            test::recording_user_port other;
            const auto turned = scripts::run_step_on_each(tools, "rotate", "", {manual}, other);
            ASSERT_FALSE(turned.reports.empty());
            EXPECT_TRUE(turned.reports[0].ok) << turned.reports[0].text;
        }
        struct row {
            page_operation op;
            const char* list;
            const char* output;
            std::vector<int> order;
        };
        for (const auto& r : std::vector<row>{
                 {page_operation::select, "5,2,2", "manual_Selected.pdf", {5, 2, 2}},
                 {page_operation::reverse, "", "manual_Reverse.pdf", {6, 5, 4, 3, 2, 1}},
                 {page_operation::split, "4", "manual_5-6.pdf", {5, 6}},
             }) {
            SCOPED_TRACE(r.output);
            choose(r.op);
            settings().ex_pages = r.list;
            run({manual});
            const fs::path out = f / r.output;
            ASSERT_TRUE(fs::exists(out));
            EXPECT_QPDF_CHECK_OK(out);
            const auto parts = test::read_document_parts(out);
            ASSERT_TRUE(parts.read);
            EXPECT_EQ(parts.fields, test::expected_fields(r.order));
            EXPECT_EQ(parts.labels, test::expected_labels(r.order));
        }
    }
}

// A damaged form whose /Fields names its one field in place of an array
// keeps that field in every output, with its value, as the same form whose
// /Fields is an array does.
TEST_F(pages_fixture, a_form_whose_fields_name_one_field_keeps_it) {
    const auto form_pdf = [](bool listed) {
        test::pdf_builder b;
        const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        const int field = b.reserve();
        int first_page = 0;
        for (int i = 0; i < 2; ++i) {
            test::page_spec p;
            p.media = test::box{0, 0, 300, 200};
            p.content = "0 g 10 10 20 5 re f";
            p.extra = "/Resources << /Font << /Helv " + std::to_string(font) + " 0 R >> >>" +
                      (i == 0 ? " /Annots [" + std::to_string(field) + " 0 R]" : "");
            const int page = b.add_page(p);
            if (i == 0) first_page = page;
        }
        b.set_object(field,
                     "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Alice) /F 4 "
                     "/Rect [20 100 200 120] /DA (/Helv 12 Tf 0 g) /P " +
                         std::to_string(first_page) + " 0 R >>");
        const std::string ref = std::to_string(field) + " 0 R";
        b.set_catalog_extra("/AcroForm << /Fields " + (listed ? "[" + ref + "]" : ref) +
                            " /DR << /Font << /Helv " + std::to_string(font) +
                            " 0 R >> >> /DA (/Helv 0 Tf 0 g) /NeedAppearances true >>");
        return b.build();
    };
    struct row {
        page_operation op;
        const char* suffix;
        int page;  // where the field's page went
    };
    for (const row& r :
         {row{page_operation::reverse, "_Reverse.pdf", 2}, row{page_operation::odd, "_Odd.pdf", 1}}) {
        SCOPED_TRACE(r.suffix);
        choose(r.op);
        for (const bool listed : {true, false}) {
            SCOPED_TRACE(listed ? "an array" : "one reference");
            const fs::path in_file = folder / (listed ? "listed.pdf" : "named.pdf");
            test::write_bytes(in_file, form_pdf(listed));
            run({in_file});
            const fs::path out = folder / ((listed ? "listed" : "named") + std::string(r.suffix));
            ASSERT_TRUE(fs::exists(out));
            EXPECT_QPDF_CHECK_OK(out);
            const auto parts = test::read_document_parts(out);
            EXPECT_EQ(parts.fields, (std::vector<test::placed_field>{{"name", "u:Alice", r.page}}));
            EXPECT_TRUE(parts.need_appearances);
        }
    }
}

// Select Pages and Delete Pages with nothing in the page list say so once,
// before any file is read, and write nothing; the other operations read no
// list and run.
TEST_F(pages_fixture, an_empty_page_list_is_refused_once_naming_the_list) {
    for (const page_operation op : {page_operation::select, page_operation::remove}) {
        for (const char* list : {"", "   "}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(op)) + " \"" + list + "\"");
            choose(op);
            settings().ex_pages = list;
            user.messages.clear();
            const auto outcome = run({in, folder / "other.pdf"});
            EXPECT_TRUE(outcome.stopped);
            EXPECT_EQ(user.messages, std::vector<std::string>{"Page list is empty."});
            EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
        }
    }
    choose(page_operation::reverse);
    settings().ex_pages.clear();
    user.messages.clear();
    run({in});
    EXPECT_TRUE(fs::exists(folder / "job_Reverse.pdf"));
}

// An encrypted input is refused with the words every other tool's reader
// refuses it with (one text for a classic table, one for a cross-reference
// stream), by every operation, and an earlier output stays as it was.
TEST_F(pages_fixture, encrypted_inputs_are_refused_and_earlier_outputs_stay) {
    const std::string earlier = "an earlier output";
    const auto tools = tools::builtin_tools();
    struct row {
        std::string pdf;
        const char* refusal;
    };
    const std::vector<row> inputs{
        {test::to_form(colour_pdf(8, 8), test::pdf_form::owner_encrypted),
         "Cannot process this PDF file. It is encrypted."},
        {test::to_form(colour_pdf(8, 8), test::pdf_form::encrypted),
         "Cannot process this PDF file. It is encrypted."},
        {test::to_form(test::to_form(colour_pdf(8, 8), test::pdf_form::xref_stream),
                       test::pdf_form::owner_encrypted),
         "This is an encrypted file."},
    };
    for (const auto& input : inputs) {
        // What the other tools say of the same file.
        {
            test::temp_folder f;
            test::write_bytes(f / "locked.pdf", input.pdf);
            test::recording_user_port other;
            scripts::run_step_on_each(tools, "rotate", "", {f / "locked.pdf"}, other);
            ASSERT_FALSE(other.messages.empty());
            EXPECT_EQ(other.messages.front(), input.refusal);
        }
        for (const page_operation op :
             {page_operation::reverse, page_operation::split, page_operation::separate}) {
            SCOPED_TRACE(std::string(input.refusal) + " " + std::to_string(static_cast<int>(op)));
            test::temp_folder f;
            const fs::path locked = f / "locked.pdf";
            test::write_bytes(locked, input.pdf);
            test::write_bytes(f / "locked_Reverse.pdf", earlier);
            choose(op);
            if (op == page_operation::split) settings().ex_pages = "4";
            user.messages.clear();
            run({locked});
            // One message, in the words every other tool tells it, naming
            // the file as document pages names every file it cannot read.
            EXPECT_EQ(user.messages, std::vector<std::string>{std::string("locked.pdf: ") + input.refusal});
            EXPECT_EQ(test::read_bytes(f / "locked_Reverse.pdf"), earlier);
            std::vector<std::string> left;
            for (const auto& e : fs::directory_iterator(f.path()))
                left.push_back(e.path().filename().string());
            std::sort(left.begin(), left.end());
            EXPECT_EQ(left, (std::vector<std::string>{"locked.pdf", "locked_Reverse.pdf"}));
        }
    }
}

TEST_F(pages_fixture, a_failed_file_is_dropped_from_a_script_file_list) {
    test::write_bytes(folder / "seven.pdf", colour_pdf(7, 0));
    state.run_mode = "n";
    state.script_file_out.open(folder / "script.sts", false);
    choose(page_operation::calendar);
    run({folder / "seven.pdf", in});
    EXPECT_EQ(state.files, std::vector<fs::path>{folder / "job_Calendar.pdf"});
    EXPECT_EQ(state.script_file_out.text(),
              "page\r\neven_odd~0,0,0,0,0,0,0,1,0|ex_pages~|back~0|last_page~0|inter_pages~2|check_pages~0|"
              "pref_unit~mm\r\n");
}

TEST_F(pages_fixture, split_writes_parts_beside_the_input_which_keeps_its_place) {
    state.run_mode = "n";
    choose(page_operation::split);
    settings().ex_pages = "3";
    run({in});
    EXPECT_EQ(shown_pages(folder / "job_1-3.pdf"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(shown_pages(folder / "job_4-6.pdf"), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(shown_pages(folder / "job_7-8.pdf"), (std::vector<int>{7, 0}));
    for (const char* name : {"job_1-3.pdf", "job_4-6.pdf", "job_7-8.pdf"}) expect_sound(folder / name);
    EXPECT_EQ(state.files, std::vector<fs::path>{in});
    // The run says what it wrote.
    EXPECT_EQ(user.messages,
              std::vector<std::string>{"job.pdf split into 3 files: job_1-3.pdf, job_4-6.pdf, job_7-8.pdf."});
    user.messages.clear();

    settings().ex_pages = "S2";
    run({in});
    EXPECT_EQ(shown_pages(folder / "job_1.pdf"), (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(shown_pages(folder / "job_2.pdf"), (std::vector<int>{2, 4, 6, 0}));

    settings().ex_pages = "2-3,9-12,7-9";
    run({in});
    EXPECT_EQ(shown_pages(folder / "job_2-3.pdf"), (std::vector<int>{2, 3}));
    EXPECT_EQ(shown_pages(folder / "job_7-9.pdf"), (std::vector<int>{7, 0}));
    EXPECT_FALSE(fs::exists(folder / "job_9-12.pdf"));

    // A count below 1 is refused once, by name, before the file is read.
    settings().ex_pages = "-2";
    user.messages.clear();
    EXPECT_TRUE(run({in}).stopped);
    EXPECT_EQ(user.messages, std::vector<std::string>{"Split text \"-2\" is not more than 0."});
}

TEST_F(pages_fixture, separation_puts_grey_and_colour_pages_apart) {
    choose(page_operation::separate);
    settings().back = false;
    run({in});
    EXPECT_EQ(shown_pages(folder / "job_Black.pdf"), (std::vector<int>{0}));
    EXPECT_EQ(shown_pages(folder / "job_Color.pdf"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    expect_sound(folder / "job_Black.pdf");
    expect_sound(folder / "job_Color.pdf");
    EXPECT_EQ(user.messages,
              std::vector<std::string>{
                  "job.pdf separated into B&W and Color pages: job_Black.pdf, job_Color.pdf."});
    EXPECT_EQ(state.files, std::vector<fs::path>{in});
    EXPECT_NE(std::find(user.captions.begin(), user.captions.end(), "Separating Color pages in job.pdf"),
              user.captions.end());

    // With Include Back, page 8's front (page 7) has colour: both go to
    // colour, and the black side gets no page: its older file goes.
    choose(page_operation::separate);
    user.messages.clear();
    run({in});
    EXPECT_FALSE(fs::exists(folder / "job_Black.pdf"));
    EXPECT_EQ(shown_pages(folder / "job_Color.pdf"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(user.messages,
              std::vector<std::string>{"job.pdf separated into B&W and Color pages: job_Color.pdf."});

    // Several files: the summary counts the files written, the one refused
    // told apart.
    test::write_bytes(folder / "grey.pdf", colour_pdf(2, 1));
    test::write_bytes(folder / "text.pdf", "not a PDF");
    user.messages.clear();
    run({in, folder / "text.pdf", folder / "grey.pdf"});
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.back(),
              "2 PDFs separated into B&W and Color pages.\r1 of the 3 files was not written.");
    // The file not read is told once, by what the library met in it.
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_NE(user.messages[0].find("text.pdf"), std::string::npos) << user.messages[0];
}

// A headless step of Split into Files or of the separation writes its files
// beside the input: each input is reported written, its first output named,
// and the text names every file written. They were reported failed with no
// text, and the run's status was 1.
TEST_F(pages_fixture, headless_split_and_separation_report_what_they_wrote) {
    test::write_bytes(folder / "two.pdf", colour_pdf(6, 2));
    const struct {
        const char* line;
        std::vector<std::string> texts;
        std::vector<const char*> outputs;
    } cases[] = {
        {"even_odd~0,0,0,0,0,0,1,0,0|ex_pages~3",
         {"job.pdf split into 3 files: job_1-3.pdf, job_4-6.pdf, job_7-8.pdf.",
          "two.pdf split into 2 files: two_1-3.pdf, two_4-6.pdf."},
         {"job_1-3.pdf", "two_1-3.pdf"}},
        {"even_odd~0,0,0,0,0,0,0,0,1|back~0",
         {"job.pdf separated into B&W and Color pages: job_Black.pdf, job_Color.pdf.",
          "two.pdf separated into B&W and Color pages: two_Black.pdf, two_Color.pdf."},
         {"job_Black.pdf", "two_Black.pdf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        test::recording_user_port quiet;
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), "page", c.line,
                                                   {in, folder / "two.pdf"}, quiet);
        ASSERT_TRUE(run.error.empty()) << run.error;
        ASSERT_EQ(run.reports.size(), 2u);
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_TRUE(run.reports[k].ok);
            EXPECT_EQ(run.reports[k].text, c.texts[k]);
            EXPECT_EQ(run.reports[k].output, folder / c.outputs[k]);
            EXPECT_TRUE(fs::exists(folder / c.outputs[k]));
        }
    }
}

// A split text that is no number of pages is refused by name before any
// file, through the step: "2abc" split by 2 and "1e999" wrote a file per
// page; "2.9" still splits by 2.
TEST_F(pages_fixture, a_split_text_that_is_no_number_is_refused_by_name_through_the_step) {
    const std::string forms =
        " is not a number of pages, a list of ranges with \",\" or S and a number of sections.";
    for (const auto& [typed, refusal] : std::vector<std::pair<std::string, std::string>>{
             {"2abc", "Split text \"2abc\"" + forms},
             {"1e999", "Split text \"1e999\"" + forms},
             {"S2x", "Split text \"S2x\" is not S and a number of sections."},
             {"0", "Split text \"0\" is not more than 0."},
             {"-5", "Split text \"-5\" is not more than 0."},
             {"", "Split text is empty."},
             {"2.9", ""}}) {
        SCOPED_TRACE(typed);
        test::recording_user_port said;
        const auto stepped = scripts::run_step_on_each(
            tools::builtin_tools(), "page", "even_odd~0,0,0,0,0,0,1,0,0|ex_pages~" + typed, {in}, said);
        std::vector<std::string> written;
        for (const auto& e : fs::directory_iterator(folder.path()))
            if (e.path() != in) written.push_back(e.path().filename().string());
        std::sort(written.begin(), written.end());
        if (refusal.empty()) {
            EXPECT_EQ(written,
                      (std::vector<std::string>{"job_1-2.pdf", "job_3-4.pdf", "job_5-6.pdf", "job_7-8.pdf"}));
            for (const auto& w : written) {
                expect_sound(folder / w);
                fs::remove(folder / w);
            }
            continue;
        }
        EXPECT_EQ(said.messages, std::vector<std::string>{refusal});
        EXPECT_TRUE(written.empty()) << written.front();
        ASSERT_EQ(stepped.reports.size(), 1u);
        EXPECT_FALSE(stepped.reports[0].ok);
    }
}

// Select and Delete through the step on the 8-page job: a list naming what
// is no page is refused once, naming the list, the text and the fault,
// before the file is read; a page the job lacks is told with its page
// count, in one message as every refusal is. Nothing is written.
TEST_F(pages_fixture, a_page_list_naming_no_page_is_refused_by_name_through_the_step) {
    const struct {
        const char* list;
        const char* said;
    } rows[] = {
        {"abc", "Page list \"abc\": \"abc\" is not a page number or a range of pages."},
        {"1,3x", "Page list \"1,3x\": \"3x\" is not a page number or a range of pages."},
        {"0", "Page list \"0\": there is no page 0."},
        {"5-2", "Page list \"5-2\": the range 5-2 runs backwards."},
        {"2,,3", "Page list \"2,,3\": an item between two commas is empty."},
        {"9999", "Page list \"9999\": this file has no page 9999 (it has 8 pages)."},
        {"9,10-12", "Page list \"9,10-12\": this file has no page 9 (it has 8 pages)."},
        {"12345678901234567890",
         "Page list \"12345678901234567890\": this file has no page 12345678901234567890 (it has 8 pages)."},
    };
    for (const char* members : {"1,0,0,0,0,0,0,0,0", "0,0,0,0,0,1,0,0,0"}) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(members) + " " + r.list);
            test::recording_user_port said;
            const auto stepped = scripts::run_step_on_each(
                tools::builtin_tools(), "page", std::string("even_odd~") + members + "|ex_pages~" + r.list,
                {in}, said);
            EXPECT_EQ(said.messages, std::vector<std::string>{r.said});
            EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
            ASSERT_EQ(stepped.reports.size(), 1u);
            EXPECT_FALSE(stepped.reports[0].ok);
        }
    }
    // Delete of every page leaves no file to write, and a split into no
    // section none to split into: each says so in one message.
    for (const auto& [line, refusal] :
         {std::pair{"even_odd~0,0,0,0,0,1,0,0,0|ex_pages~1-8",
                    "Page list \"1-8\" deletes every page of this file."},
          std::pair{"even_odd~0,0,0,0,0,0,1,0,0|ex_pages~S0", "Split text \"S0\" has no section."}}) {
        test::recording_user_port said;
        scripts::run_step_on_each(tools::builtin_tools(), "page", line, {in}, said);
        EXPECT_EQ(said.messages, std::vector<std::string>{refusal}) << line;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    }
}

TEST_F(pages_fixture, a_recorded_run_replays_to_identical_outputs) {
    state.run_mode = "n";
    state.script_file_out.open(folder / "script.sts", false);
    choose(page_operation::select);
    settings().ex_pages = "8,1-2";
    run({in});
    const std::string first = test::read_bytes(folder / "job_Selected.pdf");
    const std::string step = state.script_file_out.text();

    fs::remove(folder / "job_Selected.pdf");
    app_state replay;
    replay.run_mode = "r";
    auto replayed = make_document_pages_engine(replay);
    replay.script_file.open_text(step.substr(step.find('\n') + 1));
    replayed.engine->load_script(replay.script_file);
    replay.files = {in};
    test::recording_user_port quiet;
    run_tool(replayed.description, *replayed.engine, replay, quiet, opener);
    EXPECT_EQ(test::read_bytes(folder / "job_Selected.pdf"), first);
    EXPECT_EQ(shown_pages(folder / "job_Selected.pdf"), (std::vector<int>{0, 1, 2}));
}

}  // namespace

}  // namespace orvane
