/*
 * Runs a copying tool over small files in a temporary folder to pin down what the shared run does
 * around any tool. Three tables first check the helpers that build output names, judge dragged
 * paths and put file names into messages. The run_tool tests then fill state.files and the
 * switches of state, tool and engine, call run() and read the result from the returned outcome,
 * the changed state, the files on disk and what the user port, opener and engine recorded. The run
 * mode decides much of it: in "r" and "n" outputs replace inputs in the list, and "n" also appends
 * a step to the open script file.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

#include "frame/tool_run.h"
#include "support/copy_tool.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

using test::copy_engine;
using test::copy_tool;
using test::recording_opener;

// Everything one run needs, with recorders in place of windows. The recordings add up and a run
// can change the file list, so each case makes a new fixture. Members are destroyed in reverse
// order, so tmp outlives the state whose script file is opened inside it.
struct fixture {
    test::temp_folder tmp;
    app_state state;
    copy_engine engine;
    test::recording_user_port user;
    recording_opener opener;
    tool_description tool = copy_tool();

    // Writes the file at once and returns its full path, so it can stand directly in the list
    // given to state.files.
    fs::path good(const std::string& name) {
        test::write_bytes(tmp / name, test::simple_pdf(2));
        return tmp / name;
    }
    // The file exists and can be opened, so the failure comes from reading its contents: "Not a
    // valid PDF." A path that is not there gives another message, "Unable to open missing.pdf".
    fs::path bad(const std::string& name) {
        test::write_bytes(tmp / name, "not a pdf");
        return tmp / name;
    }
    // Uses the members as they are at this moment, so changes to tool, engine or state must come
    // before the call.
    run_outcome run() { return run_tool(tool, engine, state, user, opener); }
};

}  // namespace

// The cut is made at the first ".pdf" of the file name in either case, not at the extension.
TEST(output_name, takes_the_name_before_the_first_pdf_and_adds_the_suffix) {
    struct row {
        const char* in;
        const char* out;
    };
    // "x.pdfa.pdf" becomes "x_copy.pdf", because ".pdfa" already contains ".pdf". The folder
    // "v1.2.pdf" stays whole, since only the last part of the path is searched, and "notes"
    // without an extension keeps its full name.
    const row rows[] = {
        {"/jobs/report.pdf", "/jobs/report_copy.pdf"},
        {"/jobs/scan.PDF", "/jobs/scan_copy.pdf"},
        {"/jobs/a.pdf.pdf", "/jobs/a_copy.pdf"},
        {"/jobs/notes", "/jobs/notes_copy.pdf"},
        {"/jobs/v1.2.pdf/brochure.pdf", "/jobs/v1.2.pdf/brochure_copy.pdf"},
        {"/jobs/x.pdfa.pdf", "/jobs/x_copy.pdf"},
    };
    for (const auto& r : rows) EXPECT_EQ(output_name(r.in, "_copy.pdf"), fs::path(r.out)) << r.in;
}

// The two tests disagree on purpose about paths with a dot in a folder name, so each path is
// listed with the test that judges it.
TEST(drag_looks_like_pdf, judges_the_text_between_the_first_dots_or_the_ending) {
    struct row {
        const char* path;
        drag_test test;
        bool green;
    };
    // For "/home/u/v1.2/job.pdf" the text between the first two dots is "2/job", so first_dots
    // says no while the ending says yes. Case does not matter to either test, and the bare word
    // "pdf" fails because the dot is part of the ending.
    const row rows[] = {
        {"/home/u/job.pdf", drag_test::first_dots, true},
        {"/home/u/JOB.PDF", drag_test::first_dots, true},
        {"/home/u/v1.2/job.pdf", drag_test::first_dots, false},
        {"/home/u/job.txt", drag_test::first_dots, false},
        {"/home/u/job", drag_test::first_dots, false},
        {"/home/u/v1.2/job.pdf", drag_test::ends_with_pdf, true},
        {"/home/u/job.Pdf", drag_test::ends_with_pdf, true},
        {"/home/u/job.pdf.txt", drag_test::ends_with_pdf, false},
        {"pdf", drag_test::ends_with_pdf, false},
    };
    for (const auto& r : rows) EXPECT_EQ(drag_looks_like_pdf(r.path, r.test), r.green) << r.path;
}

// A message about one file of several names it, once: a message that names
// it already stands as it is, a name inside another ("b.pdf" in
// "ab.pdf", "b.pdfx") is not its name.
TEST(named_for_file, names_the_file_where_the_message_does_not) {
    struct row {
        const char* message;
        const char* named;
    };
    // What stands on either side decides whether the name counts. In "(b.pdf)" and "b.pdf has" it
    // is free-standing; in "ab.pdf" and "b.pdfx" a letter touches it, so the prefix is added.
    // "b_copy.pdf" names the output and not the input, so it gets the prefix too, and an empty
    // message still yields "b.pdf: ".
    const row rows[] = {
        {"Not a valid PDF.", "b.pdf: Not a valid PDF."},
        {"b.pdf is not a readable PDF file: Not a valid PDF.",
         "b.pdf is not a readable PDF file: Not a valid PDF."},
        {"Unable to open b.pdf", "Unable to open b.pdf"},
        {"Selected \"5\": b.pdf has no page 5 (it has 3 pages).",
         "Selected \"5\": b.pdf has no page 5 (it has 3 pages)."},
        {"The file (b.pdf) is cut short.", "The file (b.pdf) is cut short."},
        {"Unable to open ab.pdf", "b.pdf: Unable to open ab.pdf"},
        {"Unable to open b.pdfx", "b.pdf: Unable to open b.pdfx"},
        {"Unable to write b_copy.pdf\rI/O Error Code : 28",
         "b.pdf: Unable to write b_copy.pdf\rI/O Error Code : 28"},
        {"", "b.pdf: "},
    };
    for (const auto& r : rows) EXPECT_EQ(named_for_file(r.message, "b.pdf"), r.named) << r.message;
}

// The reference case: no run mode set, one good file. The script tests further down are best read
// as departures from it.
TEST(run_tool, one_file_shows_captions_name_and_the_tools_sentence) {
    fixture f;
    f.state.files = {f.good("report.pdf")};
    const auto out = f.run();

    EXPECT_EQ(out.written, 1);
    EXPECT_QPDF_CHECK_OK(f.tmp / "report_copy.pdf");
    EXPECT_EQ(f.user.messages, std::vector<std::string>{"Copy report_copy.pdf file created."});
    // The last entry is the tool's own caption put back after the work; a replay with default
    // settings ends on "Writing objects" instead.
    EXPECT_EQ(f.user.captions, (std::vector<std::string>{"Reading PDF", "Writing objects", "Copy PDF"}));
    // Cleared before the file, set while it is worked on and cleared again at the end.
    EXPECT_EQ(f.user.file_names, (std::vector<std::string>{"", "report.pdf", ""}));
    EXPECT_FALSE(f.user.progress_visible);
    EXPECT_EQ(f.user.progress_values.back(), 0);
    // Counts how often the reader was emptied, here once for the one file.
    EXPECT_EQ(f.engine.blanks, 1);
    EXPECT_EQ(f.state.files, std::vector<fs::path>{f.tmp / "report.pdf"});
    // The output is not opened unless view_imposed is set.
    EXPECT_TRUE(f.opener.opened.empty());
    EXPECT_FALSE(out.close_window);
}

TEST(run_tool, a_failure_in_the_middle_leaves_the_others_written_and_counts_them) {
    fixture f;
    f.state.files = {f.good("a.pdf"), f.bad("b.pdf"), f.good("c.pdf")};
    const auto out = f.run();
    EXPECT_EQ(out.written, 2);
    EXPECT_QPDF_CHECK_OK(f.tmp / "a_copy.pdf");
    EXPECT_QPDF_CHECK_OK(f.tmp / "c_copy.pdf");
    EXPECT_FALSE(fs::exists(f.tmp / "b_copy.pdf"));
    // The refusal comes while the run is going and the summary last. The "\r" parts the two lines
    // of the summary.
    EXPECT_EQ(f.user.messages,
              (std::vector<std::string>{"b.pdf: Not a valid PDF.",
                                        "2 files copied.\r1 of the 3 files was not written."}));
    // Three and not two: the reader is emptied after the failed file as well, so nothing of b.pdf
    // is left when c.pdf is read.
    EXPECT_EQ(f.engine.blanks, 3);
    EXPECT_EQ(f.state.files.size(), 3u);
}

// The summary counts the files written, and how many of the list were not,
// and ends every run that wrote a file: after a last file refused, the
// files written before it are still told of. One file written of several
// is told by its own sentence. Of several files each refusal names its
// file, and a run that wrote none says so after them; one file alone is
// refused in the tool's words.
TEST(run_tool, summary_counts_the_files_written_and_follows_any_written_file) {
    // One flag per input file, in list order, and all the messages the run must show.
    struct row {
        std::vector<bool> good;
        std::vector<std::string> messages;
    };
    // The files are named f0.pdf, f1.pdf and so on by position. With {true, false, false} one file
    // was written, so its own sentence is used, followed by "2 of the 3 files were"; a single
    // missing file takes "was". A lone failed file gets neither a name in front nor a summary.
    const row rows[] = {
        {{true, true, false},
         {"f2.pdf: Not a valid PDF.", "2 files copied.\r1 of the 3 files was not written."}},
        {{true, false},
         {"f1.pdf: Not a valid PDF.", "Copy f0_copy.pdf file created.\r1 of the 2 files was not written."}},
        {{true, false, false},
         {"f1.pdf: Not a valid PDF.", "f2.pdf: Not a valid PDF.",
          "Copy f0_copy.pdf file created.\r2 of the 3 files were not written."}},
        {{false, false},
         {"f0.pdf: Not a valid PDF.", "f1.pdf: Not a valid PDF.", "None of the 2 files was written."}},
        {{false, false, false},
         {"f0.pdf: Not a valid PDF.", "f1.pdf: Not a valid PDF.", "f2.pdf: Not a valid PDF.",
          "None of the 3 files was written."}},
        {{false, true},
         {"f0.pdf: Not a valid PDF.", "Copy f1_copy.pdf file created.\r1 of the 2 files was not written."}},
        {{true, false, true},
         {"f1.pdf: Not a valid PDF.", "2 files copied.\r1 of the 3 files was not written."}},
        {{true, true}, {"2 files copied."}},
        {{false}, {"Not a valid PDF."}},
    };
    for (const auto& r : rows) {
        fixture f;
        for (std::size_t i = 0; i < r.good.size(); ++i) {
            const std::string name = "f" + std::to_string(i) + ".pdf";
            f.state.files.push_back(r.good[i] ? f.good(name) : f.bad(name));
        }
        f.run();
        // Compares the whole list, so an extra message fails as surely as a missing one.
        EXPECT_EQ(f.user.messages, r.messages);
    }
}

// The next step of a script works on what this step made, so the list must hold outputs when the
// run ends.
TEST(run_tool, replay_replaces_inputs_by_outputs_and_drops_failed_files) {
    fixture f;
    f.state.run_mode = "r";
    f.state.files = {f.good("a.pdf"), f.bad("b.pdf"), f.good("c.pdf")};
    // An older output of the failing file must not enter the list.
    test::write_bytes(f.tmp / "b_copy.pdf", test::simple_pdf(1));
    f.run();
    // Three inputs become two entries. Keeping b.pdf would hand the next step a file this step did
    // not treat.
    EXPECT_EQ(f.state.files, (std::vector<fs::path>{f.tmp / "a_copy.pdf", f.tmp / "c_copy.pdf"}));
    // With the default description nothing is put back during a script: the reader is not emptied,
    // and caption and file name stay as the last file left them.
    EXPECT_EQ(f.engine.blanks, 0);
    EXPECT_EQ(f.user.captions.back(), "Writing objects");
    EXPECT_EQ(f.user.file_names.back(), "c.pdf");
}

// Turns each script field away from its default and expects the opposite of the replay test above.
TEST(run_tool, script_variants_are_fields_of_the_description) {
    fixture f;
    f.tool.script_replaces_input = false;  // the OPA marks tool keeps its inputs
    f.tool.script_reset_caption = true;
    f.tool.script_reset_progress_value = true;
    f.tool.script_hide_progress = true;
    f.tool.script_reset_reader = true;
    // Starts visible, so the false at the end has to come from the run.
    f.user.progress_visible = true;
    f.state.run_mode = "r";
    f.state.files = {f.good("a.pdf"), f.bad("b.pdf")};
    f.run();
    // The failed b.pdf stays as well, because a tool that keeps its inputs does not touch the list
    // at all.
    EXPECT_EQ(f.state.files, (std::vector<fs::path>{f.tmp / "a.pdf", f.tmp / "b.pdf"}));
    EXPECT_EQ(f.user.captions.back(), "Copy PDF");
    EXPECT_FALSE(f.user.progress_visible);
    // Once per file, the failed one included.
    EXPECT_EQ(f.engine.blanks, 2);
}

TEST(run_tool, an_output_that_cannot_be_replaced_is_reported_with_the_error_code) {
    fixture f;
    // A folder that is not empty stands where the output should go, so putting the finished file
    // there fails with EISDIR.
    fs::create_directories(f.tmp / "a_copy.pdf" / "inside");  // no file can be renamed over it
    f.state.files = {f.good("a.pdf"), f.good("b.pdf")};
    const auto out = f.run();
    EXPECT_EQ(out.written, 1);
    // The obstacle must still be there: a failed replacement may not remove what was in the way.
    EXPECT_TRUE(fs::is_directory(f.tmp / "a_copy.pdf" / "inside"));
    ASSERT_EQ(f.user.messages.size(), 2u);
    EXPECT_EQ(f.user.messages[0],
              "a.pdf: Unable to delete existing a_copy.pdf\rI/O Error Code : " + std::to_string(EISDIR));
    // The failure counts as one unwritten file and the run goes on to b.pdf.
    EXPECT_EQ(f.user.messages[1], "Copy b_copy.pdf file created.\r1 of the 2 files was not written.");
    EXPECT_QPDF_CHECK_OK(f.tmp / "b_copy.pdf");
}

TEST(run_tool, an_existing_output_is_replaced) {
    fixture f;
    // These bytes are no PDF, so the check below can pass only on the new contents.
    test::write_bytes(f.tmp / "a_copy.pdf", "old");
    f.state.files = {f.good("a.pdf")};
    EXPECT_EQ(f.run().written, 1);
    EXPECT_QPDF_CHECK_OK(f.tmp / "a_copy.pdf");
}

TEST(run_tool, end_of_run_steps_by_run_mode) {
    {
        fixture f;  // a resumed replay step closes its window
        f.state.run_mode = "r";
        f.state.wait = true;
        f.state.files = {f.good("a.pdf")};
        // The wait flag marks the resumed step. The run reports that the window should close and
        // takes the flag back, so the next run does not start with it.
        EXPECT_TRUE(f.run().close_window);
        EXPECT_FALSE(f.state.wait);
    }
    {
        fixture f;  // recording appends the step
        f.state.run_mode = "n";
        // The script file has to be open before the run, as the step is written during it.
        f.state.script_file_out.open(f.tmp / "s.sts", false);
        f.state.files = {f.good("a.pdf")};
        EXPECT_FALSE(f.run().close_window);
        EXPECT_EQ(f.engine.scripts_written, 1);
        // A step is the tool's key line followed by its settings, each ended by CR LF.
        EXPECT_EQ(f.state.script_file_out.text(), "copy\r\nsettings~1\r\n");
        // Recording replaces inputs by outputs just as a replay does, so the next recorded step
        // starts from the same files it will meet when replayed.
        EXPECT_EQ(f.state.files, std::vector<fs::path>{f.tmp / "a_copy.pdf"});
    }
}

// A window records a step only for a run that wrote a file: a step of a
// run refused before any file or failing on every file would replay into
// a refusal.
TEST(run_tool, only_a_run_that_wrote_a_file_records_its_step) {
    struct row {
        const char* what;
        std::vector<bool> good;
        std::optional<std::string> refusal;
        int steps;
    };
    // One file written out of two is enough for a step. The refused row has a good file, which
    // shows that the refusal and not the file keeps the step out.
    const row rows[] = {
        {"refused before any file",
         {true},
         "Auto Page Size requires both rows and columns to be specified.",
         0},
        {"its one file failed", {false}, std::nullopt, 0},
        {"every file failed", {false, false}, std::nullopt, 0},
        {"one of two written", {false, true}, std::nullopt, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        fixture f;
        f.state.run_mode = "n";
        f.state.script_file_out.open(f.tmp / "s.sts", false);
        // Without a value the engine refuses nothing and the files decide the result.
        f.engine.refusal = r.refusal;
        for (std::size_t i = 0; i < r.good.size(); ++i) {
            const std::string name = "f" + std::to_string(i) + ".pdf";
            f.state.files.push_back(r.good[i] ? f.good(name) : f.bad(name));
        }
        f.run();
        EXPECT_EQ(f.engine.scripts_written, r.steps);
        // Checks the text itself besides the count, so a step half written for a failed run would
        // show.
        EXPECT_EQ(f.state.script_file_out.text(), r.steps ? "copy\r\nsettings~1\r\n" : "");
    }
}

// What a replay reads of a run's end: refused or writing nothing, with the
// file it stopped on.
TEST(run_tool, notes_for_a_replay_whether_the_run_did_its_step) {
    struct row {
        const char* what;
        std::vector<bool> good;
        bool refused;
        bool failed;
        const char* on;
    };
    // A refusal comes before any file is opened and still names the first of the list. When both
    // files fail, the first one is kept, not the last. In the last row f0.pdf fails too, but the
    // run wrote f1.pdf, so it counts as done and names no file.
    const row rows[] = {
        {"written", {true}, false, false, ""},
        {"refused", {true}, true, true, "f0.pdf"},
        {"its file failed", {false}, false, true, "f0.pdf"},
        {"both failed", {false, false}, false, true, "f0.pdf"},
        {"one written", {false, true}, false, false, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        fixture f;
        f.state.run_mode = "r";
        f.state.run_failed = true;  // an earlier run's end is no part of this one
        // Left over on purpose: the rows that succeed pass only if the run clears both values.
        f.state.run_failed_on = "old.pdf";
        if (r.refused) f.engine.refusal = "Refused.";
        for (std::size_t i = 0; i < r.good.size(); ++i) {
            const std::string name = "f" + std::to_string(i) + ".pdf";
            f.state.files.push_back(r.good[i] ? f.good(name) : f.bad(name));
        }
        f.run();
        EXPECT_EQ(f.state.run_failed, r.failed);
        // The state holds a full path; only its last part is compared, since the folder differs
        // from run to run.
        EXPECT_EQ(f.state.run_failed_on.filename().string(), r.on);
    }
}

TEST(run_tool, view_output_opens_only_an_output_of_this_run) {
    {
        fixture f;
        f.state.view_imposed = true;
        // The last file fails, so the one opened must be the last that was written, b_copy.pdf,
        // and not the name the list ends on.
        f.state.files = {f.good("a.pdf"), f.good("b.pdf"), f.bad("c.pdf")};
        f.run();
        EXPECT_EQ(f.opener.opened, std::vector<fs::path>{f.tmp / "b_copy.pdf"});
    }
    {
        fixture f;
        f.state.view_imposed = true;
        // The old output would open without trouble, so its existence alone must not be taken as
        // proof that this run wrote it.
        test::write_bytes(f.tmp / "c_copy.pdf", test::simple_pdf(1));  // from an earlier run
        f.state.files = {f.bad("c.pdf")};
        f.run();
        EXPECT_TRUE(f.opener.opened.empty());
    }
}

TEST(run_tool, a_refused_run_and_an_empty_entry_stop_without_end_steps) {
    {
        fixture f;
        f.engine.refusal = "Auto Page Size requires both rows and columns to be specified.";
        f.state.files = {f.good("a.pdf")};
        // Stopped means refused before any file was touched: no caption was set and no output
        // exists, though the file is good.
        EXPECT_TRUE(f.run().stopped);
        EXPECT_EQ(f.user.messages, std::vector<std::string>{*f.engine.refusal});
        EXPECT_TRUE(f.user.captions.empty());
        EXPECT_FALSE(fs::exists(f.tmp / "a_copy.pdf"));
    }
    {
        fixture f;
        f.state.run_mode = "r";
        // The empty path stands in the middle to show both sides: a.pdf is done and already
        // replaced by its output, while c.pdf is never reached and stays an input.
        f.state.files = {f.good("a.pdf"), fs::path(), f.good("c.pdf")};
        const auto out = f.run();
        EXPECT_TRUE(out.ended_early);
        EXPECT_EQ(f.state.files, (std::vector<fs::path>{f.tmp / "a_copy.pdf", fs::path(), f.tmp / "c.pdf"}));
        // One file was written, yet no summary follows, because a run that ends early skips its
        // closing steps.
        EXPECT_TRUE(f.user.messages.empty());
    }
}

// The message already holds the name, so "missing.pdf: " is not put in front of it.
TEST(run_tool, an_input_that_cannot_be_read_is_reported_and_skipped) {
    fixture f;
    f.state.files = {f.tmp / "missing.pdf", f.good("b.pdf")};
    EXPECT_EQ(f.run().written, 1);
    EXPECT_EQ(f.user.messages,
              (std::vector<std::string>{"Unable to open missing.pdf",
                                        "Copy b_copy.pdf file created.\r1 of the 2 files was not written."}));
}

// Here the engine refuses a file and not the whole run, and refusal_stops_run decides whether the
// rest of the list is still tried.
TEST(run_tool, a_refusal_that_stops_the_run_skips_every_later_step) {
    fixture f;
    f.state.run_mode = "n";
    f.engine.file_refusal = "Please add 3 blank pages.";
    f.engine.refusal_stops_run = true;
    f.state.files = {f.good("a.pdf"), f.good("b.pdf")};
    const auto out = f.run();
    EXPECT_TRUE(out.ended_early);
    EXPECT_EQ(out.written, 0);
    // Neither b.pdf nor a summary is mentioned, as the run ends at the first refusal.
    EXPECT_EQ(f.user.messages, std::vector<std::string>{"a.pdf: Please add 3 blank pages."});
    EXPECT_EQ(f.state.files, (std::vector<fs::path>{f.tmp / "a.pdf", f.tmp / "b.pdf"}));
    EXPECT_EQ(f.engine.scripts_written, 0);
    // The reader is not emptied even for the refused file, and the inputs above are unchanged
    // although the mode is "n".
    EXPECT_EQ(f.engine.blanks, 0);
    EXPECT_TRUE(f.engine.after_runs.empty());

    // A refusal that does not stop the run goes on with the next file.
    fixture g;
    g.engine.file_refusal = "Cannot impose file with different page sizes.";
    g.state.files = {g.good("a.pdf"), g.good("b.pdf")};
    EXPECT_FALSE(g.run().ended_early);
    EXPECT_EQ(g.user.messages,
              (std::vector<std::string>{"a.pdf: Cannot impose file with different page sizes.",
                                        "b.pdf: Cannot impose file with different page sizes.",
                                        "None of the 2 files was written."}));
    // The tool's closing step runs once even though no file was written; what matters is that the
    // run reached its end.
    EXPECT_EQ(g.engine.after_runs.size(), 1u);
}

TEST(run_tool, the_tool_adds_its_own_step_after_the_summary) {
    fixture f;
    f.state.files = {f.good("a.pdf"), f.good("b.pdf")};
    f.run();
    // One call for the whole run and not one per file. The ASSERT guards the index in the next
    // line.
    ASSERT_EQ(f.engine.after_runs.size(), 1u);
    // The tool is handed both inputs, in list order.
    EXPECT_EQ(f.engine.after_runs[0], (std::vector<fs::path>{f.tmp / "a.pdf", f.tmp / "b.pdf"}));
    EXPECT_EQ(f.user.messages.back(), "2 files copied.");
}

}  // namespace orvane
