#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

#include "frame/tool_side.h"
#include "script_fakes.h"
#include "scripts/replay.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"

namespace orvane::scripts {

namespace {

using orvane::test::recording_user_port;

// What a tool window saw of the shared state when the replay showed it.
struct shown {
    std::string word;
    std::string settings;
    std::string run_mode;
    bool view_imposed;
    bool listed;  // its name stood in the open windows
    step_decision decision;
};

// A host that notes what each window saw, then lets the headless host run
// the fake engines.
class spy_host final : public tool_step_host {
public:
    spy_host(const tool_registry& engines, base::user_port& user, resume_policy policy)
        : inner_(engines, user, policy) {}
    step_end show_tool_step(std::string_view word, std::string_view settings_line,
                            app_state& state) override {
        seen.push_back({std::string(word), std::string(settings_line), state.run_mode, state.view_imposed,
                        base::find_text(state.openwindows, word) >= 0, decide_scripted_step(word, state)});
        return inner_.show_tool_step(word, settings_line, state);
    }
    std::vector<shown> seen;

private:
    headless_host inner_;
};

class replay_test : public ::testing::Test {
protected:
    void SetUp() override {
        state.scripts_folder = folder.path();
        state.view_imposed = true;
        state.ignore_bookmarks = false;
    }
    void script(const std::string& name, const std::string& text) {
        orvane::test::write_bytes(folder / (name + ".sts"), text);
    }
    // Runs the chosen script as "Execute Script" does.
    script_runner& run(const std::string& name, std::vector<std::filesystem::path> files,
                       std::string batch = "", std::vector<std::pair<std::string, std::string>> vars = {}) {
        runner.do_script({name, std::move(files), std::move(batch), std::move(vars)});
        return runner;
    }
    std::vector<std::vector<std::string>> runs_of(const std::string& word) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& c : log) {
            if (c.word == word) out.push_back(c.files);
        }
        return out;
    }
    void expect_restored() {
        EXPECT_EQ(state.run_mode, "");
        EXPECT_TRUE(state.view_imposed);
        EXPECT_FALSE(state.ignore_bookmarks);
        EXPECT_TRUE(state.openwindows.empty());
    }

    orvane::test::temp_folder folder;
    app_state state;
    std::vector<test::engine_call> log;
    tool_registry engines = test::fake_engines(log);
    recording_user_port user;
    spy_host host{engines, user, resume_policy::resume};
    script_runner runner{state, host, user};
};

using strings = std::vector<std::string>;

}  // namespace

TEST_F(replay_test, worked_example_new_tool_save_base_tool_recall) {
    script("job",
           "Description~Worked example\r\nnew\r\nups\r\nrows~2\r\nsave\r\nbase\r\nresize\r\n"
           "as_bleed~1\r\nrecall\r\njoin\r\n\r\n");
    run("job", {"A"});
    EXPECT_EQ(runs_of("ups"), std::vector<strings>{{"A"}});
    EXPECT_EQ(runs_of("resize"), std::vector<strings>{{"A"}});
    EXPECT_EQ(runs_of("join"), (std::vector<strings>{{"A.ups", "A.resize"}}));
    EXPECT_EQ(test::names(state.files), (strings{"A.ups.join", "A.resize.join"}));
    EXPECT_EQ(state.base_file, "A");
    EXPECT_TRUE(state.script_temp.empty());
    EXPECT_EQ(state.script_name, folder / "job.sts");
    ASSERT_EQ(host.seen.size(), 3u);
    for (const auto& s : host.seen) {
        EXPECT_EQ(s.run_mode, "r");
        EXPECT_FALSE(s.view_imposed);
        EXPECT_TRUE(s.listed);
    }
    EXPECT_EQ(log[0].settings, "rows~2");
    EXPECT_EQ(log[1].settings, "as_bleed~1");
    expect_restored();
}

TEST_F(replay_test, wait_makes_the_next_tool_await_resume) {
    script("w", "wait\r\nCheck the|proof\r\nsingle_copy\r\nx~1\r\nscale\r\n\r\n");
    run("w", {"A"});
    EXPECT_EQ(user.messages, strings{"Check the\n\rproof"});
    ASSERT_EQ(host.seen.size(), 2u);
    EXPECT_EQ(host.seen[0].decision, step_decision::await_resume);
    // RESUME ran the tool and cleared the wait; the next tool runs at once.
    EXPECT_EQ(host.seen[1].decision, step_decision::run_and_close);
    EXPECT_EQ(test::names(state.files), strings{"A.single_copy.scale"});
    EXPECT_FALSE(state.wait);

    // A window closed without pressing RESUME runs nothing; the wait stays for the next tool.
    spy_host closing(engines, user, resume_policy::close);
    script_runner r2(state, closing, user);
    log.clear();
    r2.do_script({"w", {"B"}, "", {}});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(closing.seen[1].decision, step_decision::await_resume);
    EXPECT_EQ(test::names(state.files), strings{"B"});
}

TEST_F(replay_test, message_steps_and_file_steps) {
    script("m", "info\r\none|two\r\ninfo\r\n\r\nwait\r\n\r\nrecall\r\nsave\r\nresize\r\n\r\nscale\r\n\r\n");
    run("m", {"A", "B"});
    // Empty messages show no box. "wait" then "recall": the wait is cleared;
    // "save" leaves no files, so no resize window opens to wait for someone
    // to close it: the replay stops there and says so.
    EXPECT_EQ(user.messages, (strings{"one\n\rtwo", no_files_message(6, "resize")}));
    EXPECT_TRUE(host.seen.empty());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(runner.stopped());
    EXPECT_EQ(test::names(state.script_temp), (strings{"A", "B"}));
    expect_restored();
}

// A step that is refused or writes nothing stops the replay with one
// message naming the step and the file; no later step opens a window, and
// the run mode and the options come back.
TEST_F(replay_test, a_step_that_writes_nothing_stops_the_replay_there) {
    struct case_ {
        const char* script;
        std::vector<std::filesystem::path> files;
        strings ran;
        std::string message;
    };
    const case_ cases[] = {
        {"rotate\r\n\r\nscale\r\n\r\n", {"bad"}, {"rotate"}, step_stopped_message(1, "rotate", "bad")},
        {"info\r\nhello\r\nresize\r\n\r\nrotate\r\n\r\nscale\r\n\r\n",
         {"A_bad"},
         {"resize"},
         step_stopped_message(2, "resize", "A_bad")},
        // Every file failing is the step failing; the first named.
        {"resize\r\n\r\nscale\r\n\r\n",
         {"bad1", "bad2"},
         {"resize"},
         step_stopped_message(1, "resize", "bad1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        log.clear();
        user.messages.clear();
        host.seen.clear();
        script("s", c.script);
        run("s", c.files);
        strings ran;
        for (const auto& call : log) ran.push_back(call.word);
        EXPECT_EQ(ran, c.ran);
        ASSERT_FALSE(user.messages.empty());
        EXPECT_EQ(user.messages.back(), c.message);
        EXPECT_EQ(std::count(user.messages.begin(), user.messages.end(), c.message), 1);
        EXPECT_TRUE(runner.stopped());
        expect_restored();
    }
    // A step that wrote some of its files hands those on and the replay goes
    // on (a_failed_file_is_dropped_from_the_list).
}

TEST_F(replay_test, a_stopped_step_ends_every_batch_and_the_chain) {
    script("next", "scale\r\n\r\n");
    script("b", "resize\r\n\r\ncontinue\r\nnext|\r\n");
    run("b", {"bad", "B", "C"}, "1");
    EXPECT_EQ(runs_of("resize"), std::vector<strings>{{"bad"}});
    EXPECT_TRUE(runs_of("scale").empty());
    EXPECT_EQ(user.messages, strings{step_stopped_message(1, "resize", "bad")});
    expect_restored();
}

TEST_F(replay_test, a_line_naming_no_known_step_refuses_the_script_before_any_step) {
    struct case_ {
        const char* script;
        unknown_step unknown;
    };
    const case_ cases[] = {
        {"rotat\r\n\r\n", {1, "rotat"}},
        {"Description~x\r\nresize\r\n\r\nrotat\r\nangle~90\r\n", {4, "rotat"}},
        // A blank before a word makes it no word; "impose" is the gang
        // tool's word alone.
        {"resize\r\n\r\n resize\r\n\r\n", {3, " resize"}},
        {"save\r\nimpose\r\n\r\n", {2, "impose"}},
        // A settings line in a step-word place (its step word was lost).
        {"resize\r\n\r\nas_bleed~1\r\n", {3, "as_bleed~1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        log.clear();
        user.messages.clear();
        script("u", c.script);
        run("u", {"A"});
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(host.seen.empty());
        EXPECT_EQ(user.messages, strings{unknown_step_message(c.unknown)});
        EXPECT_TRUE(runner.stopped());
        EXPECT_EQ(test::names(state.files), strings{"A"});
        expect_restored();
    }
    // Empty lines and description lines in a step's place are passed over.
    script("ok", "\r\nresize\r\n\r\n\r\ndescription~later\r\nscale\r\n\r\n");
    user.messages.clear();
    run("ok", {"A"});
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(test::names(state.files), strings{"A.resize.scale"});
}

TEST_F(replay_test, words_any_case_open_windows_skipped_and_other_lines_passed_over) {
    script("s", "RESIZE\r\na~1\r\n\r\nscale\r\nb~2\r\ngang\r\njoin\r\nc~3\r\n");
    state.openwindows = {"gang"};
    run("s", {"A"});
    // "RESIZE" opens resize; the empty line is passed over; "scale" runs;
    // "gang" is open already, so its settings line "join" is read as a step
    // word and the join window reads "c~3".
    strings words;
    for (const auto& s : host.seen) words.push_back(s.word + ":" + s.settings);
    EXPECT_EQ(words, (strings{"resize:a~1", "scale:b~2", "join:c~3"}));
    EXPECT_EQ(state.openwindows, strings{"gang"});
}

TEST_F(replay_test, empty_and_description_only_scripts_open_nothing) {
    for (const char* text : {"", "Description~only this"}) {
        script("e", text);
        run("e", {"A"});
        EXPECT_TRUE(host.seen.empty());
        EXPECT_EQ(test::names(state.files), strings{"A"});
        expect_restored();
    }
}

TEST_F(replay_test, a_step_without_engine_stops_the_replay_and_restores) {
    tool_registry only_ups;
    only_ups.add_whole_run_tool("ups", *engines.whole_run("ups"));
    headless_host partial(only_ups, user);
    script_runner r(state, partial, user);
    script("p", "ups\r\n\r\nresize\r\n\r\nups\r\n\r\n");
    r.do_script({"p", {"A"}, "", {}});
    EXPECT_TRUE(r.stopped());
    EXPECT_EQ(user.messages, strings{no_engine_message("resize")});
    EXPECT_EQ(runs_of("ups").size(), 1u);  // nothing after the failed step ran
    EXPECT_EQ(test::names(state.files), strings{"A.ups"});
    expect_restored();
}

// A window that changes the options and the run mode, or fails outright.
class meddling_host final : public tool_step_host {
public:
    bool throw_instead = false;
    step_end show_tool_step(std::string_view, std::string_view, app_state& state) override {
        state.view_imposed = false;
        state.ignore_bookmarks = true;
        state.run_mode = "n";
        if (throw_instead) throw std::runtime_error("window failed");
        return step_end::stop_replay;
    }
};

TEST_F(replay_test, options_and_run_mode_come_back_on_every_way_out) {
    script("x", "resize\r\n\r\nscale\r\n\r\n");
    meddling_host meddler;
    script_runner r(state, meddler, user);
    r.do_script({"x", {"A"}, "", {}});
    expect_restored();
    meddler.throw_instead = true;
    EXPECT_THROW(r.do_script({"x", {"A"}, "", {}}), std::runtime_error);
    expect_restored();
    // The gang tool's replay changes no ignore-bookmarks box, so it gives back
    // what it changed: the run mode and the view option.
    EXPECT_THROW(execute_script_text("scale\n\n", state, meddler), std::runtime_error);
    EXPECT_EQ(state.run_mode, "");
    EXPECT_TRUE(state.view_imposed);
    EXPECT_TRUE(state.openwindows.empty());
}

TEST_F(replay_test, a_failed_file_is_dropped_from_the_list) {
    script("f", "resize\r\n\r\nscale\r\n\r\n");
    run("f", {"A", "bad", "C"});
    EXPECT_EQ(runs_of("scale"), (std::vector<strings>{{"A.resize", "C.resize"}}));
}

TEST_F(replay_test, missing_or_unsafe_script_says_so_and_changes_nothing) {
    run("nothing_here", {"A"});
    EXPECT_EQ(user.messages, strings{missing_script_message("nothing_here")});
    expect_restored();
    run("../escape", {"A"});
    EXPECT_EQ(user.messages.back(), refused_name_message("../escape"));
    const std::string long_name(300, 'x');
    run(long_name, {"A"});
    EXPECT_EQ(user.messages.back(), missing_script_message(long_name));
    expect_restored();
    EXPECT_TRUE(host.seen.empty());
}

TEST_F(replay_test, variables_reach_the_tool_settings) {
    script("v", "add_text\r\ntext~Job {job}|count~{n}|none~{nope}\r\n");
    run("v", {"A"}, "", {{"JOB", "4711"}, {"n", "repeat(0,3)"}});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].settings, "text~Job 4711|count~0,0,0|none~");
    EXPECT_EQ(state.script_key, (strings{"JOB", "n"}));
    EXPECT_EQ(state.script_var, (strings{"4711", "0,0,0"}));
}

TEST_F(replay_test, drop_replays_once_on_the_current_files) {
    script("d", "rotate\r\n\r\n");
    state.files = {"X", "Y"};
    runner.replay("d");
    EXPECT_EQ(runs_of("rotate"), (std::vector<strings>{{"X", "Y"}}));
    expect_restored();
}

}  // namespace orvane::scripts
