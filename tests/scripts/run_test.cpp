#include <gtest/gtest.h>

#include "script_fakes.h"
#include "scripts/replay.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"

namespace orvane::scripts {

namespace {

using strings = std::vector<std::string>;

class run_test : public ::testing::Test {
protected:
    void SetUp() override {
        state.scripts_folder = folder.path();
        state.view_imposed = true;
    }
    void script(const std::string& name, const std::string& text) {
        orvane::test::write_bytes(folder / (name + ".sts"), text);
    }
    std::vector<strings> runs_of(const std::string& word) const {
        std::vector<strings> out;
        for (const auto& c : log) {
            if (c.word == word) out.push_back(c.files);
        }
        return out;
    }
    static std::vector<std::filesystem::path> rows(int n) {
        std::vector<std::filesystem::path> out;
        for (int i = 1; i <= n; ++i) out.push_back("f" + std::to_string(i));
        return out;
    }

    orvane::test::temp_folder folder;
    app_state state;
    std::vector<test::engine_call> log;
    tool_registry engines = test::fake_engines(log);
    orvane::test::recording_user_port user;
    headless_host host{engines, user};
    script_runner runner{state, host, user};
};

}  // namespace

TEST_F(run_test, batches_take_whole_groups_of_rows) {
    // blank_pdf runs even on an empty file list, so every replay shows up.
    script("b", "blank_pdf\r\n\r\nscale\r\n\r\n");
    struct row {
        int files;
        const char* size;
        std::vector<strings> scale_runs;
        std::size_t replays;
    };
    const row rows_table[] = {
        {5, "2", {{"f1"}, {"f2"}}, 2},  // per replay: blank_pdf leaves its new file only
        {5, "2.5", {}, 2},
        {3, "5", {}, 0},
        {3, "0", {}, 0},
        {3, "-1", {}, 0},
        {3, "x", {}, 0},
        {3, "0.5", {}, 6},
        {3, "", {}, 1},
    };
    for (const auto& r : rows_table) {
        log.clear();
        runner.do_script({"b", rows(r.files), r.size, {}});
        EXPECT_EQ(runs_of("blank_pdf").size(), r.replays) << r.size << " over " << r.files;
    }

    // Which rows each batch gets: batches of 2 over 5 rows run rows 1 to 4.
    script("s", "scale\r\n\r\n");
    log.clear();
    runner.do_script({"s", rows(5), "2", {}});
    EXPECT_EQ(runs_of("scale"), (std::vector<strings>{{"f1", "f2"}, {"f3", "f4"}}));
    log.clear();
    runner.do_script({"s", rows(5), "2.5", {}});
    EXPECT_EQ(runs_of("scale"), (std::vector<strings>{{"f1", "f2"}, {"f3", "f4"}}));
    log.clear();
    runner.do_script({"s", rows(3), "", {}});
    EXPECT_EQ(runs_of("scale"), (std::vector<strings>{{"f1", "f2", "f3"}}));
}

TEST_F(run_test, base_file_is_set_by_a_single_row_and_saved_files_stay_in_their_batch) {
    script("n", "scale\r\n\r\n");
    runner.do_script({"n", rows(1), "", {}});
    EXPECT_EQ(state.base_file, "f1");
    runner.do_script({"n", rows(3), "", {}});
    EXPECT_EQ(state.base_file, "f1");

    // Batch 1 saves its files; batch 2's "recall" does not get them back.
    script("k", "recall\r\nsave\r\n");
    runner.do_script({"k", rows(4), "2", {}});
    EXPECT_EQ(test::names(state.script_temp), (strings{"f3", "f4"}));
}

TEST_F(run_test, continue_runs_the_next_script_on_the_files_of_that_step) {
    script("A", "ups\r\n\r\ncontinue\r\nB|\r\nscale\r\n\r\n");
    script("B", "resize\r\nr~{v}\r\n");
    runner.do_script({"A", {"x"}, "", {{"v", "outer"}}});
    // A's steps after "continue" still run; B then runs on A's files as they
    // were at the "continue" step, with its own variables (no value given).
    EXPECT_EQ(runs_of("scale"), std::vector<strings>{{"x.ups"}});
    EXPECT_EQ(runs_of("resize"), std::vector<strings>{{"x.ups"}});
    EXPECT_EQ(log.back().settings, "r~");
    EXPECT_EQ(runner.window().script, "B");
    EXPECT_EQ(test::names(runner.window().file_list), strings{"x.ups"});
    EXPECT_EQ(state.script_key, strings{"v"});
    EXPECT_EQ(state.run_mode, "");
    EXPECT_TRUE(state.view_imposed);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(run_test, two_continues_run_only_the_second_and_batch_sizes_carry_over) {
    script("A", "continue\r\nB|\r\nups\r\n\r\ncontinue\r\nC|1\r\n");
    script("B", "resize\r\n\r\n");
    script("C", "scale\r\n\r\n");
    runner.do_script({"A", {"p", "q"}, "", {}});
    EXPECT_TRUE(runs_of("resize").empty());
    EXPECT_EQ(runs_of("scale"), (std::vector<strings>{{"p.ups"}, {"q.ups"}}));
}

TEST_F(run_test, chains_to_missing_running_or_unsafe_scripts_stop_with_a_message) {
    struct row {
        const char* a;
        const char* b;
        std::string message;
    };
    const row rows_table[] = {
        {"ups\r\n\r\ncontinue\r\nGone|\r\n", "", missing_script_message("Gone")},
        {"ups\r\n\r\ncontinue\r\nA|\r\n", "", chain_loop_message("A")},
        {"ups\r\n\r\ncontinue\r\nb|\r\n", "scale\r\n\r\ncontinue\r\na|2\r\n", chain_loop_message("A")},
        {"ups\r\n\r\ncontinue\r\n../A|\r\n", "", refused_name_message("../A")},
    };
    for (const auto& r : rows_table) {
        script("A", r.a);
        script("B", r.b);
        user.messages.clear();
        log.clear();
        runner.do_script({"A", {"x"}, "", {}});
        EXPECT_EQ(user.messages, strings{r.message}) << r.a;
        EXPECT_TRUE(runner.stopped());
        EXPECT_EQ(runs_of("ups").size(), 1u) << r.a;  // A ran once, never again
        EXPECT_EQ(state.run_mode, "");
        EXPECT_TRUE(state.view_imposed);
    }
}

TEST_F(run_test, a_stopped_chain_ends_the_outer_batches_too) {
    script("A", "ups\r\n\r\ncontinue\r\nGone|\r\n");
    runner.do_script({"A", rows(4), "1", {}});
    EXPECT_EQ(runs_of("ups").size(), 1u);
    EXPECT_EQ(user.messages, strings{missing_script_message("Gone")});
}

TEST_F(run_test, batch_loop_changed_by_a_nested_chain_stays_in_range) {
    // Batch 1 chains B; the continue step has replaced the file list by one
    // row, so the outer loop's later batches find no rows left and end.
    script("A", "ups\r\n\r\ncontinue\r\nB|\r\n");
    script("B", "resize\r\n\r\n");
    runner.do_script({"A", rows(3), "1", {}});
    EXPECT_EQ(runs_of("ups"), std::vector<strings>{{"f1"}});
    EXPECT_EQ(runs_of("resize"), std::vector<strings>{{"f1.ups"}});
    EXPECT_FALSE(runner.stopped()) << testing::PrintToString(user.messages);

    // When the new list is long enough, the remaining batches replay the
    // chosen (chained) script on its rows, by position.
    script("C", "base\r\nups\r\n\r\ncontinue\r\nD|1\r\n");
    script("D", "resize\r\n\r\n");
    log.clear();
    state.base_file = "b0";
    runner.do_script({"C", rows(3), "1", {}});
    EXPECT_EQ(runs_of("ups"), (std::vector<strings>{{"b0", "f1"}}));
    EXPECT_EQ(runs_of("resize"), (std::vector<strings>{{"b0.ups"}, {"f1.ups"}, {"f1.ups"}}));
}

TEST_F(run_test, gang_replay_runs_from_memory_with_its_own_vocabulary) {
    const std::string temp =
        "combine\rlast_pdf~0\rjoin\r"
        "jpages~2|facing~0|cover~0|constant_start~0|constant_end~0|template~0|mpages~|hor_ver~1,0|bleed~0|"
        "cut_marks~0";
    state.files = {"a_front", "a_back"};
    state.openwindows = {"gang"};
    state.ignore_bookmarks = false;
    execute_script_text(temp, state, host);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].word, "combine");
    EXPECT_EQ(log[0].settings, "last_pdf~0");
    EXPECT_EQ(log[0].files, (strings{"a_front", "a_back"}));
    EXPECT_EQ(log[1].word, "join");
    EXPECT_EQ(log[1].files, strings{"combined"});
    EXPECT_EQ(log[1].settings.substr(0, 17), "jpages~2|facing~0");
    EXPECT_EQ(state.run_mode, "");
    EXPECT_TRUE(state.view_imposed);
    EXPECT_FALSE(state.ignore_bookmarks);
    EXPECT_EQ(state.openwindows, strings{"gang"});
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));  // nothing written

    // Only tool words; "impose" and "centre_pin" both open the centre-pin
    // window; "gang" is open, so its line and its settings line pass over.
    log.clear();
    state.files = {"z"};
    execute_script_text("wait\nmsg\nsave\nimpose\n\nCentre_Pin\n\ngang\nx~1\nshapes\n\n", state, host);
    strings words;
    for (const auto& c : log) words.push_back(c.word);
    EXPECT_EQ(words, (strings{"centre_pin", "centre_pin"}));
    EXPECT_EQ(test::names(state.files), strings{"z.centre_pin.centre_pin"});
}

TEST_F(run_test, execute_script_by_name) {
    script("temp", "scale\r\ns~1\r\n");
    state.files = {"a"};
    execute_script("temp", state, host, user);
    EXPECT_EQ(runs_of("scale"), std::vector<strings>{{"a"}});
    EXPECT_EQ(state.script_name, folder / "temp.sts");

    state.run_mode = "";
    execute_script("absent", state, host, user);
    EXPECT_EQ(user.messages, strings{"Unable to execute absent"});
    EXPECT_EQ(state.script_name, folder / "absent.sts");
    EXPECT_TRUE(state.view_imposed);
    execute_script("a/b", state, host, user);
    EXPECT_EQ(user.messages.back(), "Unable to execute a/b");
    // A name longer than the file system allows is a script that cannot be
    // read, not a failure of the program.
    const std::string long_name(300, 'x');
    execute_script(long_name, state, host, user);
    EXPECT_EQ(user.messages.back(), "Unable to execute " + long_name);
}

}  // namespace orvane::scripts
