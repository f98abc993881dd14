/*
 * Covers a scripted step from the choice to run it, through the files it hands to the next step,
 * to its run on each file. The tests set an app_state field by field and check the decision, the
 * file list or the flags that come back. Most take hand-built results from run_of, so the file
 * rules are tested without an engine; the run_step_on_each test uses fakes that log their calls.
 */
#include <gtest/gtest.h>

#include "frame/tool_side.h"
#include "script_fakes.h"
#include "support/recording_user_port.h"

namespace orvane::scripts {

namespace {
// An empty output name stands for a failed file: {"b", ""} adds an entry to files with its flag
// false, and nothing to outputs.
tool_run_result run_of(std::vector<std::pair<std::string, std::string>> in_out) {
    tool_run_result r;
    for (const auto& [in, out] : in_out) {
        r.files.push_back({in, !out.empty(), out, ""});
        if (!out.empty()) r.outputs.push_back(out);
    }
    return r;
}
}  // namespace

TEST(decide_scripted_step, no_files_wait_or_run) {
    struct row {
        std::vector<std::filesystem::path> files;
        bool wait;
        const char* word;
        step_decision d;
    };
    // Missing files outrank the wait: resize with none stays open either way. blank_pdf needs no
    // input, so there the wait alone decides.
    const row rows[] = {
        {{}, false, "resize", step_decision::stay_open},
        {{}, true, "resize", step_decision::stay_open},
        {{"a"}, true, "resize", step_decision::await_resume},
        {{"a"}, false, "resize", step_decision::run_and_close},
        {{}, false, "blank_pdf", step_decision::run_and_close},
        {{}, true, "blank_pdf", step_decision::await_resume},
    };
    for (const auto& r : rows) {
        app_state st;
        st.files = r.files;
        st.wait = r.wait;
        EXPECT_EQ(decide_scripted_step(r.word, st), r.d) << r.word << " " << r.files.size() << r.wait;
    }
}

TEST(files_after_run, rule_per_tool_word) {
    const std::vector<std::filesystem::path> inputs = {"a", "b", "c"};
    struct row {
        const char* word;
        tool_run_result run;
        std::vector<std::string> next;
    };
    // run_of pairs one output with each input, so the four outputs are set by hand while files
    // still names just the two fronts. A rule that read files instead of outputs would lose the
    // backs.
    tool_run_result gang = run_of({{"a", "a_front"}, {"b", "b_front"}});
    gang.outputs = {"a_front", "a_back", "b_front", "b_back"};
    const row rows[] = {
        {"resize", run_of({{"a", "a1"}, {"b", "b1"}, {"c", "c1"}}), {"a1", "b1", "c1"}},
        // A failed file is dropped, never left as a stale input.
        {"resize", run_of({{"a", "a1"}, {"b", ""}, {"c", "c1"}}), {"a1", "c1"}},
        // A run that stopped early leaves out the files it never reached.
        {"scale", run_of({{"a", "a1"}}), {"a1"}},
        {"opa_marks", run_of({{"a", "a1"}, {"b", "b1"}, {"c", "c1"}}), {"a", "b", "c"}},
        {"combine", run_of({{"a", "all"}}), {"all"}},
        {"combine", run_of({{"a", ""}}), {}},
        {"gang", gang, {"a_front", "a_back", "b_front", "b_back"}},
        {"blank_pdf", run_of({{"", "new.pdf"}}), {"new.pdf"}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(test::names(files_after_run(file_rule_for(r.word), inputs, r.run)), r.next) << r.word;
    }
    // The result carries its own rule here, and three inputs shrink to one file. The run mode must
    // be set, because in the default mode finish_tool_run leaves st.files alone.
    tool_run_result album = run_of({{"a", "album.pdf"}});
    album.rule = file_rule::one_output;
    app_state st;
    st.run_mode = "r";
    st.files = inputs;
    finish_tool_run("jpeg_pdf", st, album);
    EXPECT_EQ(test::names(st.files), std::vector<std::string>{"album.pdf"});
}

TEST(finish_tool_run, outputs_replace_inputs_only_in_script_modes_and_resume_closes) {
    const auto run = run_of({{"a", "a1"}});
    app_state normal;
    normal.files = {"a"};
    EXPECT_FALSE(finish_tool_run("resize", normal, run));
    EXPECT_EQ(test::names(normal.files), std::vector<std::string>{"a"});

    app_state recording;
    recording.run_mode = "n";
    recording.files = {"a"};
    EXPECT_FALSE(finish_tool_run("resize", recording, run));
    EXPECT_EQ(test::names(recording.files), std::vector<std::string>{"a1"});

    // Only this state has wait set, and only here is the result true, which tells the caller to
    // close. The same call clears the wait.
    app_state resumed;
    resumed.run_mode = "r";
    resumed.wait = true;
    resumed.files = {"a"};
    EXPECT_TRUE(finish_tool_run("resize", resumed, run));
    EXPECT_FALSE(resumed.wait);
}

TEST(step_settings, values_take_the_script_variables) {
    app_state st;
    // Keys and values pair by index, and {JOB} finds "job" whatever its case.
    st.script_key = {"job", "sep"};
    st.script_var = {"12|34", "~"};
    const auto s = step_settings("name~Job {JOB}|mark~{sep}|x~{none}", st);
    EXPECT_EQ(s.value_or("name", ""), "Job 12|34");  // a value may hold "|" after splitting
    EXPECT_EQ(s.value_or("mark", ""), "~");
    // An unknown name becomes empty text, but the item stays: an absent x would give the "?"
    // fallback.
    EXPECT_EQ(s.value_or("x", "?"), "");
}

}  // namespace orvane::scripts

namespace orvane::scripts {

TEST(run_step_on_each, reports_each_file_and_refuses_words_without_engine) {
    std::vector<test::engine_call> log;
    const auto engines = test::fake_engines(log);
    orvane::test::recording_user_port user;
    // The failure of "bad" shows in its own report; run.error stays empty and "two" still runs.
    const auto run = run_step_on_each(engines, "Resize", "a~1", {"one", "bad", "two"}, user);
    EXPECT_TRUE(run.error.empty());
    ASSERT_EQ(run.reports.size(), 3u);
    EXPECT_EQ(run.reports[0].output, "one.resize");
    EXPECT_TRUE(run.reports[0].ok);
    EXPECT_FALSE(run.reports[1].ok);
    EXPECT_TRUE(run.reports[1].output.empty());
    EXPECT_EQ(log.size(), 3u);  // each file alone
    EXPECT_EQ(log[0].files, std::vector<std::string>{"one"});
    EXPECT_EQ(log[0].settings, "a~1");

    tool_registry none;
    // An empty registry refuses a real tool word with the no-engine message, while "wait" is
    // refused as a word even with engines present.
    EXPECT_EQ(run_step_on_each(none, "scale", "", {"x"}, user).error, no_engine_message("scale"));
    EXPECT_EQ(run_step_on_each(engines, "wait", "", {"x"}, user).error, "wait is not a tool step word.");
}

}  // namespace orvane::scripts
