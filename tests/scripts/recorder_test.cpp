/*
 * Checks what recording leaves in a script file and what the record buttons do to the application
 * state. The same press_record_button call acts by run_mode: while recording it writes step words
 * and asks through record_prompts for message text; in a replay it moves names between files,
 * base_file and script_temp and sets or clears wait; with no run mode it changes nothing. Recorded
 * text goes through st.script_file_out, so a test closes that writer or presses STOP SCRIPT before
 * it reads the file back.
 */
#include <gtest/gtest.h>

#include "app/launcher.h"
#include "base/settings_line.h"
#include "script_fakes.h"
#include "scripts/recorder.h"
#include "scripts/script_text.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"

namespace orvane::scripts {

using orvane::test::recording_user_port;

TEST(recording, recorded_step_reads_back_identically) {
    orvane::test::temp_folder t;
    app_state st;
    st.script_name = t / "job.sts";
    // With true the script begins with a Description line, the line break in its text written as
    // "|". With false, as in the tests below, steps are appended and no description is written.
    start_recording(st, true, "Proof run\r\nfor ACME");
    EXPECT_EQ(st.run_mode, "n");
    base::settings_line s;
    // add_radio takes the chosen index, counted from zero, and the number of choices: 1 of 4 is
    // written as 0,1,0,0.
    s.add_flag("as_bleed", true).add_radio("sides", 1, 4).add("leftm", "{margin}");
    record_tool_step(st, "resize", s.text());
    // Empty settings still give a settings line, because the unit is added to it: this step is
    // followed by pref_unit~mm alone.
    record_tool_step(st, "resize", "");
    // The main menu's STOP SCRIPT ends the recording and writes the file.
    recording_user_port user;
    press_menu_button(st, script_button_index, "STOP SCRIPT", user);
    EXPECT_EQ(st.run_mode, "");
    record_tool_step(st, "late", "x~1");  // not recording: nothing is written

    const std::string text = orvane::test::read_bytes(st.script_name);
    EXPECT_EQ(
        text,
        "Description~Proof run|for ACME\r\nresize\r\nas_bleed~1|sides~0,1,0,0|leftm~{margin}|pref_unit~mm\r\n"
        "resize\r\npref_unit~mm\r\n");
    const auto doc = load_script_text(text);
    ASSERT_EQ(doc.steps.size(), 2u);
    // Recording put the unit at the end of the line, so it has to come off again before the line
    // equals what the tool gave.
    EXPECT_EQ(split_step_unit(doc.steps[0].params).line, s.text());
    EXPECT_EQ(split_step_unit(doc.steps[0].params).unit, "mm");
    EXPECT_EQ(base::settings_line::parse(split_step_unit(doc.steps[0].params).line).text(), s.text());
    EXPECT_EQ(doc.variables, std::vector<std::string>{"margin"});
}

TEST(recording, appending_after_a_last_line_without_line_end_starts_a_new_line) {
    orvane::test::temp_folder t;
    struct row {
        const char* existing;
        const char* after;
    };
    // A last line without an end gets CR LF before the new step. One that ends in CR alone counts
    // as ended, and an empty file gets no blank line first.
    const row rows[] = {
        {"ups\r\nrows~2", "ups\r\nrows~2\r\nsave\r\n"},
        {"ups\r\nrows~2\r\n", "ups\r\nrows~2\r\nsave\r\n"},
        {"ups\rrows~2\r", "ups\rrows~2\rsave\r\n"},
        {"", "save\r\n"},
    };
    for (const auto& r : rows) {
        app_state st;
        st.script_name = t / "a.sts";
        orvane::test::write_bytes(st.script_name, r.existing);
        start_recording(st, false, "ignored when appending");
        st.script_file_out.write_line("save");
        ASSERT_TRUE(st.script_file_out.close().ok);
        EXPECT_EQ(orvane::test::read_bytes(st.script_name), r.after) << r.existing;
    }
}

TEST(record_buttons, recording_writes_steps_and_asks_to_wait) {
    orvane::test::temp_folder t;
    app_state st;
    st.script_name = t / "r.sts";
    start_recording(st, false, "");
    recording_user_port user;
    // Taken in order: yes to the wait offered after save, no to the one offered after recall.
    user.answers = {true, false};
    // Used up in order by wait, by info and by the wait that the yes after save adds; a fourth
    // request would read past the end.
    std::vector<std::string> typed = {"Check\r\nthe proof", "", "after save"};
    std::size_t next = 0;
    record_prompts prompts{user, [&] { return typed[next++]; }};

    press_record_button(record_button::wait, st, prompts);
    press_record_button(record_button::info, st, prompts);
    press_record_button(record_button::save, st, prompts);    // Yes: a wait step follows
    press_record_button(record_button::recall, st, prompts);  // No
    press_record_button(record_button::new_file, st, prompts);
    ASSERT_TRUE(st.script_file_out.close().ok);

    EXPECT_EQ(orvane::test::read_bytes(st.script_name),
              "wait\r\nCheck|the proof\r\ninfo\r\n\r\nsave\r\nwait\r\nafter save\r\nrecall\r\nnew\r\n");
    EXPECT_EQ(user.questions, (std::vector<std::string>{"Wait for user input ?", "Wait for user input ?"}));
    EXPECT_EQ(st.user_input, "after save");
    EXPECT_FALSE(st.wait);  // recording never sets the flag
}

TEST(record_buttons, replay_moves_files_as_the_worked_example) {
    app_state st;
    st.run_mode = "r";
    recording_user_port user;
    // There is no source of typed text here: in a replay the buttons must not ask for a message.
    record_prompts prompts{user, {}};
    auto press = [&](record_button b) { press_record_button(b, st, prompts); };

    st.files = {"A"};
    press(record_button::new_file);
    EXPECT_EQ(st.base_file, "A");
    st.files = {"A1"};  // a tool step
    // save empties files into script_temp, which lets base start a second branch from A while A1
    // is kept.
    press(record_button::save);
    EXPECT_TRUE(st.files.empty());
    EXPECT_EQ(test::names(st.script_temp), std::vector<std::string>{"A1"});
    press(record_button::base);
    EXPECT_EQ(test::names(st.files), std::vector<std::string>{"A"});
    st.files = {"A2"};  // a tool step
    press(record_button::wait);
    EXPECT_TRUE(st.wait);
    // recall puts the saved files before the current ones, empties script_temp and also ends the
    // wait set just above.
    press(record_button::recall);
    EXPECT_EQ(test::names(st.files), (std::vector<std::string>{"A1", "A2"}));
    EXPECT_TRUE(st.script_temp.empty());
    EXPECT_FALSE(st.wait);
    EXPECT_FALSE(st.script_file_out.is_open());
}

TEST(record_buttons, edge_cases_of_replay_and_idle) {
    recording_user_port user;
    record_prompts prompts{user, {}};
    // Two saves, then one recall: the first save's files first, then the current.
    app_state st;
    st.run_mode = "R";  // compared without regard to case
    st.files = {"a", "b"};
    press_record_button(record_button::save, st, prompts);
    st.files = {"c"};
    press_record_button(record_button::save, st, prompts);
    st.files = {"d"};
    // script_temp has gathered a, b and then c; they go in front of the current d, so the order of
    // saving is kept.
    press_record_button(record_button::recall, st, prompts);
    EXPECT_EQ(test::names(st.files), (std::vector<std::string>{"a", "b", "c", "d"}));

    // "new" with no files and "base" with no base file do nothing at all.
    app_state empty;
    empty.run_mode = "r";
    // Set beforehand so that a button which cleared the flag, though it had no files to move,
    // would be noticed.
    empty.wait = true;
    press_record_button(record_button::new_file, empty, prompts);
    press_record_button(record_button::base, empty, prompts);
    EXPECT_TRUE(empty.files.empty());
    EXPECT_TRUE(empty.base_file.empty());
    EXPECT_TRUE(empty.wait);

    // With no script activity nothing changes.
    app_state idle;
    // run_mode stays empty, while files and base_file are filled so that a button acting by
    // mistake would have something to move.
    idle.files = {"x"};
    idle.base_file = "b";
    for (auto b : {record_button::wait, record_button::info, record_button::save, record_button::recall,
                   record_button::base, record_button::new_file}) {
        press_record_button(b, idle, prompts);
    }
    EXPECT_EQ(test::names(idle.files), std::vector<std::string>{"x"});
    EXPECT_FALSE(idle.wait);
    EXPECT_TRUE(idle.script_temp.empty());
    EXPECT_TRUE(user.messages.empty());
}

}  // namespace orvane::scripts
