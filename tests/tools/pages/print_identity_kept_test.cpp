// Document pages and combine write their outputs through the PDF library,
// which builds a catalog of its own. A print file keeps through them what a
// preflight and a RIP read of it, as qpdf reads the outputs: its output
// intent with the profile itself, its XMP metadata, language, viewer
// settings, page mode and layout, its attached job ticket (listed by
// `qpdf --list-attachments`, associated by /AF) and an open action that
// leads to its page's new place (or goes with it). Combine keeps the first
// file's, takes the later files' attachments under names of their own and
// says so when a later file is made for another output condition.
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/tool_run.h"
#include "support/copy_tool.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/print_job_pdf.h"
#include "support/recording_user_port.h"
#include "tools/pages/combine/combine_engine.h"
#include "tools/pages/document_pages/document_pages_engine.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

// The value pdfinfo prints on the line of `key`, blanks trimmed.
std::string pdfinfo_field(const std::string& info, const std::string& key) {
    const std::string text = "\n" + info;
    const auto at = text.find("\n" + key + ":");
    if (at == std::string::npos) return {};
    const auto from = text.find_first_not_of(' ', at + key.size() + 2);
    return text.substr(from, text.find('\n', from) - from);
}

// Everything the print file says of itself, as `job` gave it, with its
// open action on `open_page` of the output.
void expect_identity(const fs::path& file, const test::print_job_options& job,
                     const std::map<std::string, std::string>& attachments,
                     const std::vector<std::string>& associated, int open_page) {
    SCOPED_TRACE(file.filename().string());
    EXPECT_QPDF_CHECK_OK(file);
    const test::catalog_identity id = test::read_catalog_identity(file);
    ASSERT_TRUE(id.read);
    EXPECT_EQ(id.lang, "en-GB");
    EXPECT_EQ(id.page_mode, "/UseAttachments");
    EXPECT_EQ(id.page_layout, "/TwoPageRight");
    EXPECT_TRUE(id.display_doc_title);
    EXPECT_EQ(id.print_scaling, "/None");
    EXPECT_EQ(id.intent_kind, "/GTS_PDFX");
    EXPECT_EQ(id.condition, job.condition);
    EXPECT_EQ(id.profile_components, 4);
    EXPECT_EQ(id.profile.size(), test::cmyk_output_profile().size());
    EXPECT_TRUE(id.profile == test::cmyk_output_profile()) << "the profile is reached whole";
    EXPECT_TRUE(id.metadata_names_pdfx);
    EXPECT_EQ(id.info_pdfx, "PDF/X-4");
    EXPECT_EQ(id.info_trapped, "/False");
    EXPECT_EQ(id.attachments, attachments);
    EXPECT_EQ(id.associated, associated);
    EXPECT_EQ(id.open_page, open_page);
    // poppler reads the file as PDF/X-4 and titled as its source.
    const std::string info = test::run_program({"pdfinfo", file.string()}).output;
    EXPECT_EQ(pdfinfo_field(info, "PDF subtype"), "PDF/X-4") << info;
    EXPECT_EQ(pdfinfo_field(info, "Title"), job.title) << info;
    // MuPDF reads the output intent (its profile) without a complaint.
    EXPECT_EQ(test::mutool_complaints(test::mutool_draw(file).output), "");
}

struct print_identity : ::testing::Test {
    test::temp_folder folder;
    test::recording_user_port user;

    void SetUp() override {
        ASSERT_FALSE(test::cmyk_output_profile().empty()) << "ghostscript's ps_cmyk.icc";
    }
};

TEST_F(print_identity, every_document_pages_operation_keeps_the_print_files_catalog) {
    test::print_job_options job;
    job.pages = 4;
    job.colour_page = 4;
    const fs::path in = folder / "job.pdf";
    test::write_bytes(in, test::print_job_pdf(job));
    app_state state;
    test::recording_opener opener;
    struct output {
        const char* name;
        int open_page;  // the output page showing page 3; 0 when it is left out
    };
    struct row {
        page_operation op;
        std::string ex_pages;
        std::vector<output> outputs;
    };
    const std::vector<row> rows{
        {page_operation::select, "2-3", {{"job_Selected.pdf", 2}}},
        {page_operation::even, "", {{"job_Even.pdf", 0}}},
        {page_operation::odd, "", {{"job_Odd.pdf", 2}}},
        {page_operation::reverse, "", {{"job_Reverse.pdf", 2}}},
        {page_operation::interleave, "", {{"job_Interleave.pdf", 2}}},  // 1 3 2 4
        {page_operation::remove, "1", {{"job_Deleted.pdf", 2}}},
        {page_operation::split, "2", {{"job_1-2.pdf", 0}, {"job_3-4.pdf", 1}}},
        {page_operation::calendar, "", {{"job_Calendar.pdf", 4}}},  // 1 4 2 3
        {page_operation::separate, "", {{"job_Black.pdf", 3}, {"job_Color.pdf", 0}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.outputs.front().name);
        document_pages_tool tool = make_document_pages_engine(state);
        choose_operation(tool.engine->settings(), static_cast<int>(r.op));
        tool.engine->settings().ex_pages = r.ex_pages;
        tool.engine->settings().inter_pages = "2";
        tool.engine->settings().back = false;
        state.files = {in};
        user.messages.clear();
        const run_outcome run = run_tool(tool.description, *tool.engine, state, user, opener);
        ASSERT_GE(run.written, 1) << (user.messages.empty() ? "" : user.messages.front());
        for (const output& o : r.outputs)
            expect_identity(folder / o.name, job, {{"ticket.jdf", job.attachments.at("ticket.jdf")}},
                            {"ticket.jdf"}, o.open_page);
    }
}

// The first file's page 3 shows "APAGE3": the open action leads to the
// output page that shows it.
int page_showing(const fs::path& file, const std::string& word) {
    const test::file_words words = test::words_of(file);
    for (std::size_t k = 0; k < words.pages.size(); ++k)
        for (const test::placed_word& w : words.pages[k])
            if (w.text == word) return static_cast<int>(k) + 1;
    return 0;
}

TEST_F(print_identity, every_combine_mode_keeps_the_first_files_catalog_and_every_files_attachments) {
    test::print_job_options first;
    first.pages = 4;
    first.word = "APAGE";
    first.title = "Cover job";
    first.attachments = {{"ticket.jdf", "<JDF ID=\"cover\"/>"}};
    test::print_job_options second;
    second.word = "BPAGE";
    second.title = "Inside job";
    second.open_page = 1;
    second.attachments = {{"ticket.jdf", "<JDF ID=\"inside\"/>"}, {"proof.txt", "proofed"}};
    const fs::path a = folder / "a.pdf", b = folder / "b.pdf";
    test::write_bytes(a, test::print_job_pdf(first));
    test::write_bytes(b, test::print_job_pdf(second));
    // The second file's ticket takes a name of its own; /AF lists the
    // first file's, then the second's.
    const std::map<std::string, std::string> attachments{{"ticket.jdf", "<JDF ID=\"cover\"/>"},
                                                         {"ticket.jdf+1", "<JDF ID=\"inside\"/>"},
                                                         {"proof.txt", "proofed"}};
    const std::vector<std::string> associated{"ticket.jdf", "proof.txt", "ticket.jdf"};
    struct row {
        const char* name;
        std::optional<combine_box> box;
        const char* field;
        const char* output;
    };
    const std::vector<row> rows{
        {"join", std::nullopt, "", "a_Combined.pdf"},
        {"odd and even", combine_box::odd_even, "", "a_Combined.pdf"},
        {"page from last", combine_box::last_interleave, "", "a_Combined.pdf"},
        {"each with last", combine_box::last_pdf, "", "a_Combined.pdf"},
        {"insert after 2", combine_box::last_insert, "2", "a_Inserted.pdf"},
        {"replace 1", combine_box::last_replace, "1", "a_Replaced.pdf"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        combine_settings settings;
        if (r.box) set_mode_box(settings, *r.box, true, 2);
        settings.after = settings.replace_page = r.field;
        combine_file_list list;
        list.add_chosen({a, b}, false);
        user.messages.clear();
        const combine_outcome out = run_combine(settings, list, user);
        ASSERT_TRUE(out.ok) << (user.messages.empty() ? "" : user.messages.front());
        // One message, the run's own: both files name one condition.
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages.front().find("condition"), std::string::npos) << user.messages.front();
        const fs::path file = folder / r.output;
        expect_identity(file, first, attachments, associated, page_showing(file, "APAGE3"));
        EXPECT_GT(page_showing(file, "APAGE3"), 0);
    }
}

// A later file made for another output condition, or for none, is combined
// all the same, and the run's one message says which condition the output
// keeps.
TEST_F(print_identity, combine_says_when_a_later_file_names_another_output_condition) {
    std::string other_profile = test::cmyk_output_profile();
    other_profile[other_profile.size() / 2] ^= 0x01;
    struct row {
        const char* name;
        bool first_intent;
        bool second_intent;
        std::string second_condition;
        std::string second_profile;  // empty: the first file's
        std::string note;            // after the run's line; empty: none
    };
    const std::vector<row> rows{
        {"the same condition", true, true, "FOGRA39", "", ""},
        {"another condition", true, true, "FOGRA51", "",
         "b.pdf is made for another output condition (FOGRA51) than a.pdf (FOGRA39); the output keeps "
         "a.pdf's."},
        {"another profile", true, true, "FOGRA39", other_profile,
         "b.pdf is made for FOGRA39 with another ICC profile than a.pdf; the output keeps a.pdf's."},
        {"no condition later", true, false, "", "",
         "b.pdf is made for no output condition, which a.pdf names (FOGRA39); the output keeps a.pdf's."},
        {"no condition first", false, true, "FOGRA39", "",
         "b.pdf is made for the output condition FOGRA39, which a.pdf does not name; the output names none."},
    };
    const fs::path a = folder / "a.pdf", b = folder / "b.pdf";
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        test::print_job_options first, second;
        first.output_intent = r.first_intent;
        second.output_intent = r.second_intent;
        second.condition = r.second_condition;
        second.profile = r.second_profile;
        test::write_bytes(a, test::print_job_pdf(first));
        test::write_bytes(b, test::print_job_pdf(second));
        combine_settings settings;
        combine_file_list list;
        list.add_chosen({a, b}, false);
        user.messages.clear();
        const combine_outcome out = run_combine(settings, list, user);
        ASSERT_TRUE(out.ok);
        const std::string done = "2 PDFs combined in a_Combined.pdf";
        EXPECT_EQ(user.messages, std::vector<std::string>{r.note.empty() ? done : done + "\r" + r.note});
        const fs::path file = folder / "a_Combined.pdf";
        EXPECT_QPDF_CHECK_OK(file);
        const test::catalog_identity id = test::read_catalog_identity(file);
        EXPECT_EQ(id.condition, r.first_intent ? "FOGRA39" : "");
        EXPECT_EQ(id.profile.size(), r.first_intent ? test::cmyk_output_profile().size() : 0u);
    }
}

}  // namespace

}  // namespace orvane
