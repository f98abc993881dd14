/*
 * Drives the scripts window's model with no window: a test calls what a button, click or typed
 * text would call, then looks at the controls, the lists, the files on disk and the recorded
 * questions and messages. Model and test share one app_state, through which steps pass their files
 * and a recording its output. A test first writes its scripts, then calls open() and choose(),
 * since the list is read on opening and the steps on choosing. Replays go through a host, either
 * writing_host or a headless one with fake engines. A question with no prepared answer counts as
 * No.
 */
#include <gtest/gtest.h>

#include "base/file_io.h"
#include "script_fakes.h"
#include "scripts/scripts_window_model.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"

namespace orvane::scripts {
namespace {

namespace fs = std::filesystem;
using orvane::test::recording_user_port;
using orvane::test::temp_folder;

// Shows each tool step by writing one output beside each input ("a.pdf"
// gives "a.pdf.word") that takes the input's place in the files.
class writing_host final : public tool_step_host {
public:
    // Leaves its outputs in the state's files, so the next step of a replay works on them: "a.pdf"
    // after rotate and split would be "a.pdf.rotate.split".
    step_end show_tool_step(std::string_view word, std::string_view settings, app_state& state) override {
        steps.emplace_back(std::string(word) + ":" + std::string(settings));
        std::vector<fs::path> next;
        for (const auto& f : state.files) {
            // The word is added behind the whole file name, so the extension becomes ".rotate" and
            // no longer ".pdf". The expected names in the clash test rest on this.
            fs::path out = f;
            out += "." + std::string(word);
            // The input itself is not opened, so tests may list files that were not created.
            base::write_file_atomic(out, "output");
            next.push_back(out);
        }
        // Replaced after the loop, because the loop walks this same list.
        state.files = next;
        return step_end::closed;
    }
    // One "word:settings" entry for each call, in order; "rotate:" means that the settings were
    // empty.
    std::vector<std::string> steps;
};

// A fatal assertion needs a void function, and it leaves only this helper, not the test that
// called it.
void write(const fs::path& file, std::string_view text) {
    ASSERT_TRUE(base::write_file_atomic(file, text).ok);
}

// The marker keeps a missing file apart from an empty one, which reads as "".
std::string read(const fs::path& file) { return base::read_file(file).value_or("<missing>"); }

struct scripts_fixture : ::testing::Test {
    temp_folder t;
    app_state state;
    recording_user_port user;
    // Declared last, so it is destroyed first, while the state and the user port that it works
    // with still exist.
    std::unique_ptr<scripts_window_model> model;

    void SetUp() override {
        state.scripts_folder = t / "scripts";
        fs::create_directories(state.scripts_folder);
    }
    // Not part of SetUp, so that a test can put scripts, folders and state in place before the
    // model reads them.
    void open() {
        model = std::make_unique<scripts_window_model>(state, user, t.path());
        model->open();
    }
    fs::path script(const std::string& name) { return state.scripts_folder / (name + ".sts"); }
    // Row 0 of the list is "Select a Script", so the script at index i is row i + 1. A name not
    // found gives -1, which would turn into row 0 and quietly unchoose; the assertion catches
    // that.
    void choose(const std::string& name) {
        const int at = base::find_text(model->script_array(), name);
        ASSERT_GE(at, 0) << name;
        model->scripts_change(at + 1);
    }
};

TEST_F(scripts_fixture, a_script_naming_an_unknown_step_is_refused_at_loading_and_at_running) {
    write(script("typo"), "Description~x\r\nresize\r\n\r\nrotat\r\nangle~90\r\n");
    write(t / "a.pdf", "%PDF");
    open();
    choose("typo");
    const std::string refusal = unknown_step_message({4, "rotat"});
    EXPECT_EQ(user.messages, std::vector<std::string>{refusal});
    // The steps still show, so the line can be mended.
    EXPECT_EQ(model->seq_name(), (std::vector<std::string>{"resize", "rotat"}));
    model->add_files({t / "a.pdf"});
    writing_host host;
    user.messages.clear();
    model->execute_button_action(host);
    // "resize" is a good step and comes first, yet it must not run: the whole script is checked
    // before any step starts, so no file is left half processed.
    EXPECT_TRUE(host.steps.empty());
    EXPECT_EQ(user.messages, std::vector<std::string>{refusal});
    EXPECT_FALSE(fs::exists(t / "a.pdf.resize"));
    // A refused run must not leave the state looking as if a replay were going on.
    EXPECT_EQ(state.run_mode, "");
}

TEST_F(scripts_fixture, opening_lists_only_scripts_and_stands_with_none_chosen) {
    write(script("b"), "");
    write(script("a"), "");
    write(state.scripts_folder / "notes.txt", "x");
    // A folder with the right extension must not be taken for a script.
    fs::create_directories(state.scripts_folder / "folder.sts");
    open();
    // Sorted by name, although "b" was written first.
    EXPECT_EQ(model->script_array(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(model->scripts_row(), 0);
    const auto& c = model->controls();
    EXPECT_FALSE(c.execute_button.enabled);
    EXPECT_EQ(c.execute_caption, "Execute Script");
    EXPECT_FALSE(c.add_button.enabled);
    EXPECT_FALSE(c.import_button.enabled);
    EXPECT_FALSE(c.record_button.enabled);
    EXPECT_FALSE(c.write_script.enabled);
    EXPECT_TRUE(c.write_script.visible);
    EXPECT_FALSE(c.params_visible);
    EXPECT_FALSE(c.description_visible);
    for (const control_state* hidden :
         {&c.modify_script, &c.mod_params, &c.c_script_label, &c.c_script, &c.no_files, &c.no_files_label}) {
        EXPECT_FALSE(hidden->visible);
        EXPECT_FALSE(hidden->enabled);
    }
    EXPECT_FALSE(c.var_list.visible);
    EXPECT_FALSE(c.hot_switch.visible);
    EXPECT_FALSE(model->timer_on());
    // -1 means that no step's settings are open.
    EXPECT_EQ(model->old_sequence(), -1);
    // The hot folders lie under the folder given to the constructor, not under the scripts folder.
    EXPECT_EQ(model->hot().input, t / "hot folders" / "hot1_in");
    EXPECT_EQ(model->hot().ok, t / "hot folders" / "hot1_ok");
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(scripts_fixture, choosing_a_script_loads_steps_description_and_variables) {
    write(script("job"),
          "Description~two|lines\r\nresize\r\nas_bleed~1|w~{width}\r\nsave\r\nwait\r\nturn|it\r\n");
    open();
    choose("job");
    EXPECT_EQ(model->seq_name(), (std::vector<std::string>{"resize", "save", "wait"}));
    // A step without parameters still has an empty entry, which keeps this list parallel to
    // seq_name.
    EXPECT_EQ(model->seq_params(), (std::vector<std::string>{"as_bleed~1|w~{width}", "", "turn|it"}));
    EXPECT_EQ(model->description(), "two\r\nlines");
    ASSERT_EQ(model->var_list().size(), 1u);
    EXPECT_EQ(model->var_list()[0].first, "width");
    EXPECT_EQ(state.script_name, script("job"));
    const auto& c = model->controls();
    EXPECT_TRUE(c.record_button.enabled);
    EXPECT_TRUE(c.write_script.enabled);
    EXPECT_TRUE(c.description_visible);
    EXPECT_TRUE(c.no_files.enabled);
    EXPECT_FALSE(c.no_files.visible);
    EXPECT_FALSE(c.execute_button.enabled);  // no files and a first step that needs them

    write(script("w"), "wait\r\n\r\n");
    // The file was written after opening, so the list has to be read again before choose can find
    // it.
    model->get_scripts();
    choose("w");
    EXPECT_EQ(model->description(), "No description available");
    EXPECT_TRUE(model->controls().execute_button.enabled);

    // Typing a name unchooses the script.
    model->new_script_text_change("n");
    EXPECT_EQ(model->scripts_row(), 0);
    EXPECT_TRUE(model->seq_name().empty());
    EXPECT_FALSE(model->controls().description_visible);
    EXPECT_TRUE(model->controls().add_button.enabled);
    EXPECT_TRUE(model->controls().import_button.enabled);
    // An empty name leaves nothing to add or import under, so both buttons go off again.
    model->new_script_text_change("");
    EXPECT_FALSE(model->controls().add_button.enabled);
    EXPECT_FALSE(model->controls().import_button.enabled);
}

TEST_F(scripts_fixture, adding_a_script_creates_an_empty_file_and_chooses_it) {
    write(script("abc"), "");
    open();
    // The check for an existing script ignores letter case, and the message repeats the name as
    // typed.
    model->new_script_text_change("ABC");
    model->add_button_action();
    EXPECT_EQ(user.messages, std::vector<std::string>{"ABC script already exists."});
    EXPECT_FALSE(fs::exists(script("ABC")));

    model->new_script_text_change("new one");
    model->add_button_action();
    EXPECT_EQ(read(script("new one")), "");
    EXPECT_EQ(model->script_array().back(), "new one");
    // "new one" sorts behind "abc", at index 1, hence row 2.
    EXPECT_EQ(model->scripts_row(), 2);
    EXPECT_EQ(model->new_script(), "new one");
    EXPECT_EQ(model->description(), "No description available");
    EXPECT_TRUE(model->seq_name().empty());
}

TEST_F(scripts_fixture, unsafe_names_are_refused_for_adding_and_importing) {
    write(t / "source.sts", "info\r\nhi\r\n");
    open();
    // Path parts, both slashes, a leading dot and control characters are all refused. The literal
    // with \x01 is split in two because a hex escape takes every hex digit that follows, and "b"
    // is one.
    for (const std::string& name : std::vector<std::string>{"../x", "a/b", "a\\b", "..", ".hidden",
                                                            "a\x01"
                                                            "b",
                                                            "tab\t"}) {
        user.messages.clear();
        model->new_script_text_change(name);
        model->add_button_action();
        model->import_from(t / "source.sts");
        // One message comes from adding and one from importing, so both paths have to check the
        // name.
        EXPECT_EQ(user.messages, (std::vector<std::string>{"Not a valid script name: " + name,
                                                           "Not a valid script name: " + name}))
            << name;
    }
    // This is where "../x" would have landed, beside the scripts folder.
    EXPECT_FALSE(fs::exists(t / "x.sts"));
    EXPECT_TRUE(base::list_files(state.scripts_folder).empty());
}

TEST_F(scripts_fixture, record_asks_replace_then_append_and_keeps_the_file_until_stopped) {
    write(script("job"), "Description~d\r\nrotate\r\nangle~90\r\n");
    open();
    choose("job");
    model->description_text_change("first\r\nsecond");

    // Both answered No: nothing changes and the window stays.
    user.answers = {false, false};
    // False keeps the window open; true means that a recording has started.
    EXPECT_FALSE(model->record_button_action());
    EXPECT_EQ(user.questions,
              (std::vector<std::string>{"Replace existing script ?", "Append to existing script ?"}));
    EXPECT_TRUE(state.run_mode.empty());

    // Replace: the stored script stays as it was until the recording stops.
    user.questions.clear();
    user.answers = {true};
    // From here state.script_file_out is open, and the caller has to close it to end the
    // recording.
    EXPECT_TRUE(model->record_button_action());
    EXPECT_EQ(state.run_mode, "n");
    // The new text is held apart until close() puts it in place, so an abandoned recording does
    // not cost the user the old script.
    EXPECT_EQ(read(script("job")), "Description~d\r\nrotate\r\nangle~90\r\n");
    // Stands in for a recorded step: its word on one line, its parameters on the next.
    state.script_file_out.write_line("split");
    state.script_file_out.write_line("parts~2");
    ASSERT_TRUE(state.script_file_out.close().ok);
    // The description line comes from the text edited in the window, not from the stored "d".
    EXPECT_EQ(read(script("job")), "Description~first|second\r\nsplit\r\nparts~2\r\n");

    // Append: No to replacing, Yes to appending.
    state.run_mode.clear();
    // Loads the script just written, so the model has its steps and description again before the
    // next recording.
    choose("job");
    // Answers are used in the order asked: the first for replacing, the second for appending.
    user.answers = {false, true};
    EXPECT_TRUE(model->record_button_action());
    state.script_file_out.write_line("join");
    state.script_file_out.write_line("");
    ASSERT_TRUE(state.script_file_out.close().ok);
    // Appending keeps the old text in front and writes no second description line.
    EXPECT_EQ(read(script("job")), "Description~first|second\r\nsplit\r\nparts~2\r\njoin\r\n\r\n");
}

TEST_F(scripts_fixture, record_without_a_script_or_steps) {
    write(script("empty"), "");
    open();
    EXPECT_FALSE(model->record_button_action());
    EXPECT_EQ(user.messages, std::vector<std::string>{"First select a script to record."});
    choose("empty");
    EXPECT_TRUE(model->record_button_action());  // no steps: nothing asked
    EXPECT_TRUE(user.questions.empty());
    ASSERT_TRUE(state.script_file_out.close().ok);
    // A recording writes the placeholder text as a real description, unlike rewrite_script_text,
    // which writes no line for it.
    EXPECT_EQ(read(script("empty")), "Description~No description available\r\n");
}

TEST_F(scripts_fixture, delete_asks_first_and_removes_the_chosen_script) {
    write(script("a"), "");
    write(script("b"), "");
    open();
    model->delete_button_action();
    EXPECT_EQ(user.messages, std::vector<std::string>{"Please select a script to delete."});
    choose("a");
    // With no answer prepared the script must stay.
    model->delete_button_action();  // answered No
    EXPECT_EQ(user.questions, std::vector<std::string>{"Delete script a ?"});
    EXPECT_TRUE(fs::exists(script("a")));
    user.answers = {true};
    model->delete_button_action();
    EXPECT_FALSE(fs::exists(script("a")));
    EXPECT_EQ(model->script_array(), std::vector<std::string>{"b"});
    EXPECT_EQ(model->scripts_row(), 0);
    EXPECT_TRUE(model->seq_name().empty());
    EXPECT_FALSE(model->controls().description_visible);
}

TEST(no_files_label, is_singular_only_for_one) {
    // The captions themselves are checked through the window's button.
    EXPECT_EQ(no_files_label_for("1"), "file at at time");
    // The text counts by its numeric value, so "1.0" is singular like "1".
    EXPECT_EQ(no_files_label_for("1.0"), "file at at time");
    EXPECT_EQ(no_files_label_for(""), "files at a time");
    EXPECT_EQ(no_files_label_for("2"), "files at a time");
}

TEST_F(scripts_fixture, file_buttons_act_on_the_current_row) {
    open();
    // On an empty list these three must do nothing, as there is no row to act on.
    model->file_up();
    model->file_down();
    model->file_remove();
    EXPECT_TRUE(model->file_list().empty());

    model->add_files({t / "a.pdf", t / "b.pdf", t / "c.pdf"});
    ASSERT_EQ(model->file_list().size(), 3u);
    EXPECT_EQ(model->file_list()[2].name, "c.pdf");
    EXPECT_EQ(model->file_list()[2].path, t / "c.pdf");
    // The last file added becomes the current row: three files, row 2.
    EXPECT_EQ(model->crow(), 2);
    EXPECT_EQ(model->file_selection(), 2);
    // No script chosen: nothing to execute yet.
    EXPECT_FALSE(model->controls().execute_button.enabled);
    EXPECT_EQ(model->controls().execute_caption, "Execute Script - 3 Files");

    model->file_down();  // the last row: nothing
    EXPECT_EQ(model->crow(), 2);
    model->file_list_cell_click(0);
    model->file_up();  // the first row: nothing
    // Row 0 is current in a, b, c; moving down gives b, a, c, and the current row follows the file
    // to 1.
    model->file_down();
    EXPECT_EQ(model->file_list()[1].name, "a.pdf");
    EXPECT_EQ(model->file_list()[0].name, "b.pdf");
    EXPECT_EQ(model->crow(), 1);
    EXPECT_EQ(model->file_selection(), 1);

    // A selection moved by the keys leaves the current row alone.
    model->select_file_row(2);
    model->file_up();
    EXPECT_EQ(model->crow(), 0);
    EXPECT_EQ(model->file_list()[0].name, "a.pdf");

    model->file_list_cell_click(2);
    model->file_remove();  // the last row: the row above becomes current
    EXPECT_EQ(model->crow(), 1);
    EXPECT_EQ(model->file_selection(), 1);
    model->file_remove();
    // From row 1 the two removals take "b" and then "a", and the current row goes to 0 and then to
    // -1.
    model->file_remove();
    EXPECT_TRUE(model->file_list().empty());
    EXPECT_EQ(model->crow(), -1);
    EXPECT_FALSE(model->controls().execute_button.enabled);
    EXPECT_EQ(model->controls().execute_caption, "Execute Script");

    model->add_files({t / "c.pdf"});
    model->file_clear();
    EXPECT_TRUE(model->file_list().empty());
    // Unlike removing the last file, clearing does not set -1, so a current row of 0 or more does
    // not prove that the list has a file.
    EXPECT_EQ(model->crow(), 0);  // "C" keeps the current row

    model->add_files({t / "c.pdf"});
    model->set_no_files("1");
    EXPECT_EQ(model->no_files_label(), "file at at time");
    // The batch size joins the caption once it is set, with its own singular form.
    EXPECT_EQ(model->controls().execute_caption, "Execute Script - 1 File, 1 file at a time.");
}

// A file chosen twice, or dropped again after it was chosen (by another
// spelling of its path), is listed once: the script runs over it once.
TEST_F(scripts_fixture, a_file_chosen_twice_is_listed_once) {
    open();
    // Only "a.pdf" exists on disk. "b.pdf" and the "sub" folder do not, so the second spelling of
    // "b.pdf" has to be matched by its path alone.
    write(t / "a.pdf", "%PDF-1.4");
    model->add_files({t / "a.pdf", t / "b.pdf", t / "a.pdf"});
    model->add_files({t / "a.pdf"});
    model->add_files({t / "sub" / ".." / "b.pdf"});
    // Five paths were given; two remain, in the order in which they first came.
    ASSERT_EQ(model->file_list().size(), 2u);
    EXPECT_EQ(model->file_list()[0].path, t / "a.pdf");
    EXPECT_EQ(model->file_list()[1].path, t / "b.pdf");
    EXPECT_EQ(model->controls().execute_caption, "Execute Script - 2 Files");
}

TEST_F(scripts_fixture, execute_runs_the_stored_script_in_batches) {
    write(script("job"), "rotate\r\nangle~{a}\r\n");
    open();
    model->add_files({t / "1.pdf", t / "2.pdf", t / "3.pdf"});
    choose("job");
    // Files listed before the script was chosen: ready at once.
    EXPECT_TRUE(model->controls().execute_button.enabled);
    writing_host host;
    model->set_no_files("2");
    model->execute_button_action(host);
    // One click runs one batch: a size of 2 out of three files gives one call with 1.pdf and
    // 2.pdf. The host gets {a} unreplaced; a headless host puts the values in later.
    EXPECT_EQ(host.steps, std::vector<std::string>{"rotate:angle~{a}"});
    ASSERT_EQ(state.files.size(), 2u);
    EXPECT_EQ(state.files[1], t / "2.pdf.rotate");
    EXPECT_TRUE(state.run_mode.empty());
    // The batch does not use up the list; all three files stay.
    EXPECT_EQ(model->file_list().size(), 3u);
}

TEST_F(scripts_fixture, a_continue_step_leaves_the_chained_script_chosen_with_its_files) {
    // The parameter line of a continue step begins with the name of the script to go on with,
    // before the "|".
    write(script("first"), "rotate\r\n\r\ncontinue\r\nsecond|\r\n");
    write(script("second"), "split\r\n\r\n");
    open();
    model->add_files({t / "a.pdf"});
    choose("first");
    writing_host host;
    model->execute_button_action(host);
    // Both scripts run within one click.
    EXPECT_EQ(host.steps, (std::vector<std::string>{"rotate:", "split:"}));
    EXPECT_EQ(model->script_array()[static_cast<std::size_t>(model->scripts_row() - 1)], "second");
    ASSERT_EQ(model->file_list().size(), 1u);
    // The list holds what the second script started from, the output of "rotate", and not that
    // script's own output.
    EXPECT_EQ(model->file_list()[0].name, "a.pdf.rotate");
}

// Execute is enabled once a script and files are both chosen, in either
// order; a script that begins with a wait needs no files. Files with no
// script leave it disabled: a click would run nothing.
TEST_F(scripts_fixture, execute_is_enabled_once_a_script_and_files_are_chosen_in_either_order) {
    write(script("job"), "rotate\r\nangle~90\r\n");
    // The first word is matched in any letter case, so "WAIT" also lets the script run without
    // files.
    write(script("w"), "WAIT\r\nready\r\nrotate\r\n\r\n");
    open();
    // Files first, then the script.
    model->add_files({t / "a.pdf", t / "b.pdf"});
    EXPECT_FALSE(model->controls().execute_button.enabled);
    EXPECT_EQ(model->controls().execute_caption, "Execute Script - 2 Files");
    choose("job");
    EXPECT_TRUE(model->controls().execute_button.enabled);
    EXPECT_EQ(model->controls().execute_caption, "Execute Script - 2 Files");
    // The script chosen again, or the list changed, leaves it enabled.
    choose("job");
    EXPECT_TRUE(model->controls().execute_button.enabled);
    model->file_list_cell_click(1);
    EXPECT_TRUE(model->controls().execute_button.enabled);
    // The script first, then the files.
    model->file_clear();
    // Clearing the files disables Execute although "job" is still chosen, because its first step
    // needs files.
    EXPECT_FALSE(model->controls().execute_button.enabled);
    choose("job");
    EXPECT_FALSE(model->controls().execute_button.enabled);
    model->add_files({t / "c.pdf"});
    EXPECT_TRUE(model->controls().execute_button.enabled);
    model->file_remove();
    EXPECT_FALSE(model->controls().execute_button.enabled);
    choose("w");
    EXPECT_TRUE(model->controls().execute_button.enabled);
    // Back to "Select a Script", files listed: nothing to run.
    model->add_files({t / "d.pdf"});
    model->scripts_change(0);
    EXPECT_FALSE(model->controls().execute_button.enabled);
    // A click in the file list works out the button's state anew and must not enable it while no
    // script is chosen.
    model->file_list_cell_click(0);
    EXPECT_FALSE(model->controls().execute_button.enabled);
}

// Runs the tool steps through the fake engines, which see each value after
// the script variables were put in.
struct variables_fixture : scripts_fixture {
    std::vector<test::engine_call> log;
    // These three members depend on their order: the engines are made with the log, and the host
    // with the engines. Members are initialised as declared, so moving one up would use another
    // before it exists.
    tool_registry engines = test::fake_engines(log);
    headless_host host{engines, user};
};

TEST_F(variables_fixture, a_value_given_in_the_variable_list_reaches_the_replayed_step) {
    write(script("job"), "rotate\r\nangle~{Angle}|pages~{pages}|mark~{none}|again~{ANGLE}\r\n");
    open();
    choose("job");
    // Four places name a variable, but {Angle} and {ANGLE} are the same one, so the list has three
    // rows.
    ASSERT_EQ(model->var_list().size(), 3u);
    EXPECT_FALSE(model->controls().var_list.visible);

    // A click on the name asks in the text input, which opens on the value.
    EXPECT_EQ(model->var_list_dialog_text(0), "");
    model->var_list_dialog_result(0, "90");
    EXPECT_EQ(model->var_list_dialog_text(0), "90");
    // A click on the value edits it in place.
    model->var_list_cell_text_change(1, "REPEAT(1-4,3)");
    // Rows that do not exist are passed over.
    model->var_list_cell_text_change(3, "x");
    // Rows outside the list, below 0 or past the end, must change nothing; the whole list is
    // compared below.
    model->var_list_dialog_result(-1, "x");
    EXPECT_EQ(model->var_list_dialog_text(7), "");
    EXPECT_EQ(model->var_list(), (std::vector<std::pair<std::string, std::string>>{
                                     {"Angle", "90"}, {"pages", "REPEAT(1-4,3)"}, {"none", ""}}));

    model->add_files({t / "a.pdf"});
    model->execute_button_action(host);
    ASSERT_EQ(log.size(), 1u);
    // {Angle} and {ANGLE} both become 90, REPEAT(1-4,3) is written out as "1-4" three times, and
    // {none}, left without a value, becomes empty text.
    EXPECT_EQ(log[0].settings, "angle~90|pages~1-4,1-4,1-4|mark~|again~90");
    // Names and values are two parallel lists in the state, and the values are kept as already
    // written out. A later drop on export uses them.
    EXPECT_EQ(state.script_key, (std::vector<std::string>{"Angle", "pages", "none"}));
    EXPECT_EQ(state.script_var, (std::vector<std::string>{"90", "1-4,1-4,1-4", ""}));

    // Choosing the script again lists its variables without values.
    choose("job");
    EXPECT_EQ(model->var_list_dialog_text(0), "");
}

TEST_F(variables_fixture, files_dropped_on_export_replay_the_chosen_script_once) {
    write(script("job"), "rotate\r\nangle~{a}\r\n");
    open();
    model->add_files({t / "listed.pdf"});
    // Without a chosen script, or without files, a drop does nothing.
    model->write_script_drop_object({t / "x.pdf"}, host);
    choose("job");
    model->write_script_drop_object({}, host);
    EXPECT_TRUE(log.empty());

    // The drop runs with the variables of the last run, not the list's.
    state.script_key = {"a"};
    state.script_var = {"45"};
    // The list now says 10 while the state says 45, so the settings show which of the two the drop
    // used.
    model->var_list_cell_text_change(0, "10");
    state.view_imposed = true;
    model->write_script_drop_object({t / "y.pdf", t / "x.pdf"}, host);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].settings, "angle~45");
    // The files go in the order of the drop, not sorted: "y" before "x".
    EXPECT_EQ(log[0].files, (std::vector<std::string>{(t / "y.pdf").string(), (t / "x.pdf").string()}));
    EXPECT_EQ(state.files, (std::vector<fs::path>{t / "y.pdf.rotate", t / "x.pdf.rotate"}));
    EXPECT_TRUE(state.run_mode.empty());
    // A drop must hand this flag back as it was set before.
    EXPECT_TRUE(state.view_imposed);
    // The files to process are not involved: the list and the state of
    // Execute stay as the choice of the script left them.
    ASSERT_EQ(model->file_list().size(), 1u);
    EXPECT_EQ(model->file_list()[0].name, "listed.pdf");
    EXPECT_TRUE(model->controls().execute_button.enabled);
}

TEST_F(scripts_fixture, a_drop_on_export_follows_a_continue_step) {
    write(script("first"), "rotate\r\n\r\ncontinue\r\nsecond|\r\n");
    write(script("second"), "split\r\n\r\n");
    open();
    choose("first");
    writing_host host;
    model->write_script_drop_object({t / "a.pdf"}, host);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"rotate:", "split:"}));
    EXPECT_EQ(model->script_array()[static_cast<std::size_t>(model->scripts_row() - 1)], "second");
    // A drop normally leaves the list alone, but here the chained script's files are put into it,
    // as they are when a continue step follows Execute.
    ASSERT_EQ(model->file_list().size(), 1u);
    EXPECT_EQ(model->file_list()[0].name, "a.pdf.rotate");
}

TEST(param_rows_of, items_wait_and_info_lines) {
    const auto rows = param_rows("blank_pdf", "page_width~210|page_height~297|page_nos~1");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].parameter, "page_height");
    EXPECT_EQ(rows[1].value, "297");

    const auto odd = param_rows("x", "a~1~2|b|");
    // Three items, the last one empty, give three rows. In "a~1~2" the value is the text between
    // the first two "~", so the "2" is not in the row.
    ASSERT_EQ(odd.size(), 3u);
    EXPECT_EQ(odd[0].value, "1");
    EXPECT_EQ(odd[1].parameter, "b");
    EXPECT_EQ(odd[1].value, "");
    EXPECT_EQ(odd[2].parameter, "");

    const auto wait = param_rows("WAIT", "line one|line two");
    // A wait message is one value under the name "Info" and is not split at "|".
    ASSERT_EQ(wait.size(), 1u);
    EXPECT_EQ(wait[0].parameter, "Info");
    EXPECT_EQ(wait[0].value, "line one|line two");

    const auto info = param_rows("info", "line one|line two");
    // An info line is split at "|", and each part stands as a parameter name with no value.
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[1].parameter, "line two");
    EXPECT_EQ(info[1].value, "");

    // Rows that were not edited give their line back.
    for (const auto& [word, line] :
         std::vector<std::pair<std::string, std::string>>{{"info", "line one|line two"},
                                                          {"continue", "next|3"},
                                                          {"wait", "hold on"},
                                                          {"rotate", "a~1|b~2"},
                                                          {"save", ""}}) {
        // Storing an edit joins the rows again, so this must not change an untouched line:
        // "next|3" has no "~" and must not gain one.
        EXPECT_EQ(params_line(param_rows(word, line)), line) << word;
    }
}

TEST_F(scripts_fixture, step_editor_shows_settings_and_moves_steps) {
    write(script("job"), "Description~d\r\nrotate\r\nangle~90|flip~0\r\nsave\r\nwait\r\nplease|check\r\n");
    open();
    choose("job");

    model->sequence_cell_click(0);
    EXPECT_TRUE(model->controls().params_visible);
    EXPECT_FALSE(model->controls().description_visible);
    ASSERT_EQ(model->params().size(), 2u);
    EXPECT_EQ(model->params()[0].parameter, "angle");
    EXPECT_EQ(model->old_sequence(), 0);
    model->sequence_cell_click(0);  // the same step again: the description
    EXPECT_FALSE(model->controls().params_visible);
    EXPECT_TRUE(model->controls().description_visible);
    // The reset to -1 is what makes the third click open the settings again instead of counting as
    // a repeat.
    EXPECT_EQ(model->old_sequence(), -1);
    model->sequence_cell_click(0);  // and once more: the settings
    EXPECT_TRUE(model->controls().params_visible);

    // The header shows neither settings nor description, a third state beside the two that the
    // clicks switch between.
    model->sequence_header_pressed();
    EXPECT_FALSE(model->controls().params_visible);
    EXPECT_FALSE(model->controls().description_visible);

    model->sequence_cell_click(2);
    ASSERT_EQ(model->params().size(), 1u);
    EXPECT_EQ(model->params()[0].value, "please|check");

    // Edits in place and through the dialog set the Modify Params mark.
    EXPECT_FALSE(model->controls().mod_params.enabled);
    model->params_dialog_result(0, "PLEASE|CHECK");  // only letter case differs: no change
    EXPECT_FALSE(model->controls().mod_params.enabled);
    model->params_dialog_result(0, "go on");
    EXPECT_TRUE(model->controls().mod_params.enabled);
    EXPECT_TRUE(model->controls().mod_params_red);
    EXPECT_EQ(model->seq_params()[2], "please|check");  // only Modify Params stores it
    model->mod_params_action();
    // An edit moves in stages: the rows, then seq_params with Modify Params, then the file with
    // modify_script_action.
    EXPECT_EQ(model->seq_params()[2], "go on");
    EXPECT_FALSE(model->controls().mod_params.enabled);
    EXPECT_TRUE(model->controls().modify_script.enabled);

    // "^" and "v" act on the last clicked row and follow it.
    model->move_step_up();
    model->move_step_up();
    // "wait" was clicked in row 2, and two moves up take it past "save" and "rotate" to row 0.
    EXPECT_EQ(model->seq_name(), (std::vector<std::string>{"wait", "rotate", "save"}));
    EXPECT_EQ(model->scrow(), 0);
    EXPECT_EQ(model->sequence_selection(), 0);
    model->move_step_up();  // the first row: nothing
    EXPECT_EQ(model->seq_name()[0], "wait");
    EXPECT_TRUE(model->controls().description_visible);
    model->move_step_down();
    EXPECT_EQ(model->seq_name(), (std::vector<std::string>{"rotate", "wait", "save"}));
    // Parameters must move together with their names, or a step would run with the settings of
    // another.
    EXPECT_EQ(model->seq_params(), (std::vector<std::string>{"angle~90|flip~0", "go on", ""}));

    // "X" removes the selected step.
    model->remove_step();
    // The moved "wait" was still selected in row 1, so it is the step that goes.
    EXPECT_EQ(model->seq_name(), (std::vector<std::string>{"rotate", "save"}));
    model->remove_step();  // nothing selected now
    EXPECT_EQ(model->seq_name().size(), 2u);

    // Nothing of this touched the stored script.
    EXPECT_EQ(read(script("job")),
              "Description~d\r\nrotate\r\nangle~90|flip~0\r\nsave\r\nwait\r\nplease|check\r\n");

    // Writing the edited script back, then a fresh load shows it.
    user.answers = {true};
    model->modify_script_action();
    // The rewrite uses the lower-case key and gives "save" no parameter line; the removed "wait"
    // is gone with its message.
    EXPECT_EQ(read(script("job")), "description~d\r\nrotate\r\nangle~90|flip~0\r\nsave\r\n");
    EXPECT_FALSE(model->controls().modify_script.enabled);
}

TEST_F(scripts_fixture, v_before_any_click_moves_the_first_step_down) {
    write(script("job"), "rotate\r\n\r\nsplit\r\n\r\n");
    open();
    choose("job");
    // Before any click the current row is 0, so the first of the two steps moves below the second.
    model->move_step_down();
    EXPECT_EQ(model->seq_name(), (std::vector<std::string>{"split", "rotate"}));
}

TEST_F(scripts_fixture, export_then_import_round_trips_byte_for_byte) {
    // Holds the cases easily lost on the way: an empty line in the description, steps with no
    // parameter line, a "|" in a message, and a last step with an empty parameter line.
    const std::string text =
        "Description~two|lines||after a "
        "gap\r\nresize\r\nas_bleed~1|w~{w}\r\nsave\r\nrecall\r\ninfo\r\nsee|this\r\n"
        "wait\r\n\r\n";
    write(script("job"), text);
    open();
    choose("job");
    model->export_to(t / "out.txt");
    EXPECT_EQ(user.messages, std::vector<std::string>{"Modified script file out.txt created."});
    EXPECT_EQ(read(t / "out.txt"), text);

    model->new_script_text_change("copy");
    model->import_from(t / "out.txt");
    EXPECT_EQ(user.messages.back(), "Script file copy imported.");
    EXPECT_EQ(read(script("copy")), text);
    EXPECT_EQ(model->new_script(), "");
    EXPECT_FALSE(model->controls().import_button.enabled);
    EXPECT_EQ(model->script_array()[static_cast<std::size_t>(model->scripts_row() - 1)], "copy");
    // resize, save, recall, info and wait; the words with no parameter line still count as steps.
    EXPECT_EQ(model->seq_name().size(), 5u);

    // The window's edits are what the export writes; a description typed
    // with bare line feeds still makes one line.
    model->description_text_change("one\ntwo\rthree");
    // No step is selected yet, so this removes nothing; only the call after the click takes
    // "resize" out.
    model->remove_step();
    model->sequence_cell_click(0);
    model->remove_step();
    model->export_to(t / "edited.sts");
    EXPECT_EQ(read(t / "edited.sts"),
              "Description~one|two|three\r\nsave\r\nrecall\r\ninfo\r\nsee|this\r\nwait\r\n\r\n");
}

TEST_F(scripts_fixture, export_reports_a_failed_write) {
    write(script("job"), "");
    open();
    choose("job");
    // The folder does not exist, so the write has to fail and be reported.
    model->export_to(t / "no such folder" / "out.sts");
    ASSERT_EQ(user.messages.size(), 1u);
    // rfind with position 0 tests how the message starts; the error code behind it depends on the
    // system.
    EXPECT_EQ(user.messages[0].rfind("Unable to create script file out.sts\rI/O Error Code : ", 0), 0u);
}

TEST_F(scripts_fixture, import_over_an_existing_name_asks_first) {
    write(script("abc"), "old\r\n\r\n");
    write(t / "new.txt", "new\r\n\r\n");
    open();
    model->new_script_text_change("ABC");
    model->import_from(t / "new.txt");  // answered No
    EXPECT_EQ(user.questions, std::vector<std::string>{"ABC script already exists. Replace it ?"});
    EXPECT_EQ(read(script("abc")), "old\r\n\r\n");
    EXPECT_TRUE(user.messages.empty());
    user.answers = {true};
    model->import_from(t / "new.txt");
    // The text is replaced in the existing file, which keeps its own spelling "abc" and not the
    // typed "ABC".
    EXPECT_EQ(read(script("abc")), "new\r\n\r\n");
    EXPECT_EQ(model->script_array(), std::vector<std::string>{"abc"});
    // Where file names ignore letter case, "ABC" exists as the same file, and that is fine; only a
    // second, separate file fails. The && skips the comparison when there is no "ABC" at all.
    EXPECT_FALSE(fs::exists(script("ABC")) && !fs::equivalent(script("ABC"), script("abc")));

    model->new_script_text_change("gone");
    model->import_from(t / "missing.txt");
    EXPECT_EQ(user.messages.back(), "Unable to import script file missing.txt");
    // After a failed import the typed name stays and no script file is made, whereas a successful
    // one clears the name.
    EXPECT_EQ(model->new_script(), "gone");
    EXPECT_FALSE(fs::exists(script("gone")));
}

TEST_F(scripts_fixture, delete_all_removes_only_scripts) {
    write(script("a"), "");
    write(script("b"), "");
    write(state.scripts_folder / "keep.txt", "mine");
    open();
    model->delete_all_scripts();  // answered No
    EXPECT_EQ(user.questions, std::vector<std::string>{"Delete all available scripts ?"});
    EXPECT_EQ(model->script_array().size(), 2u);
    user.answers = {true};
    model->delete_all_scripts();
    EXPECT_EQ(user.messages, std::vector<std::string>{"All scripts deleted."});
    // Files of other kinds in the scripts folder must survive.
    EXPECT_EQ(base::list_files(state.scripts_folder), std::vector<std::string>{"keep.txt"});
    EXPECT_TRUE(model->script_array().empty());
    EXPECT_EQ(model->scripts_row(), 0);
}

TEST_F(scripts_fixture, hot_switch_toggles_the_timer) {
    open();
    model->hot_switch_action();
    EXPECT_TRUE(model->timer_on());
    // The caption names what the next click does, so it reads "Disable" while the timer is on.
    EXPECT_EQ(model->controls().hot_switch_caption, "Disable Hot Folders");
    model->hot_switch_action();
    EXPECT_FALSE(model->timer_on());
    EXPECT_EQ(model->controls().hot_switch_caption, "Enable Hot Folders");
}

struct hot_fixture : scripts_fixture {
    fs::path in, temp, out, ok;
    // Not part of SetUp, because one test needs the folders absent. Until this is called the four
    // paths are empty.
    void make_folders() {
        const fs::path base = t / "hot folders";
        in = base / "hot1_in";
        temp = base / "hot_temp";
        out = base / "hot1_out";
        ok = base / "hot1_ok";
        for (const auto& f : {in, temp, out, ok}) fs::create_directories(f);
    }
};

TEST_F(hot_fixture, missing_folders_or_one_entry_do_nothing) {
    write(script("job"), "rotate\r\n\r\n");
    open();
    choose("job");
    model->hot_switch_action();
    writing_host host;
    // Calling a pass directly stands in for a tick of the timer.
    model->check_input_action(host);  // no folders at all
    make_folders();
    // A lone entry is not taken: a pass needs a second one, and this holds the first place.
    write(in / ".first", "");
    model->check_input_action(host);
    EXPECT_TRUE(host.steps.empty());
    EXPECT_TRUE(fs::exists(in / ".first"));
    EXPECT_TRUE(model->timer_on());
}

TEST_F(hot_fixture, a_pass_takes_the_second_entry_and_leaves_the_states_listed) {
    write(script("job"), "rotate\r\n\r\n");
    make_folders();
    // The leading dot sorts this before the PDF files, so "a.pdf" is the second entry and the one
    // taken.
    write(in / ".first", "");
    write(in / "a.pdf", "A");
    write(in / "b.pdf", "B");
    // Gives the temp folder an entry of its own; with the folder empty the hot file would not be
    // run, as a later test shows.
    write(temp / ".keep", "");
    open();
    choose("job");
    model->hot_switch_action();
    writing_host host;
    model->check_input_action(host);
    EXPECT_EQ(host.steps, std::vector<std::string>{"rotate:"});
    EXPECT_EQ(base::list_files(in), (std::vector<std::string>{".first", "b.pdf"}));
    // The untouched original ends in "ok" and the step's output in "out", while the temp folder is
    // back to what it held before.
    EXPECT_EQ(base::list_files(ok), std::vector<std::string>{"a.pdf"});
    EXPECT_EQ(read(ok / "a.pdf"), "A");
    EXPECT_EQ(base::list_files(out), std::vector<std::string>{"a.pdf.rotate"});
    EXPECT_EQ(base::list_files(temp), std::vector<std::string>{".keep"});
    EXPECT_TRUE(model->file_list().empty());
    EXPECT_TRUE(model->timer_on());

    // The next tick takes the entry that is now second; the first never goes.
    model->check_input_action(host);
    EXPECT_EQ(base::list_files(in), std::vector<std::string>{".first"});
    EXPECT_EQ(base::list_files(out), (std::vector<std::string>{"a.pdf.rotate", "b.pdf.rotate"}));
    // Only ".first" is left, so this pass runs nothing and the count stays at two.
    model->check_input_action(host);
    EXPECT_EQ(host.steps.size(), 2u);
}

// A part file that a stopped run left (hidden, so it sorts before the
// first entry) is neither a waiting file nor the entry that never goes.
TEST_F(hot_fixture, a_part_file_a_stopped_run_left_is_no_entry) {
    write(script("job"), "rotate\r\n\r\n");
    make_folders();
    write(in / ".first", "");
    // Sorts before ".first". If it counted as an entry, ".first" would be second and would be
    // taken in place of "a.pdf".
    write(in / ".a.pdf.part4242_0", "partial");
    write(in / "a.pdf", "A");
    write(temp / ".keep", "");
    open();
    choose("job");
    model->hot_switch_action();
    writing_host host;
    model->check_input_action(host);
    EXPECT_EQ(host.steps, std::vector<std::string>{"rotate:"});
    EXPECT_TRUE(fs::exists(in / ".first"));
    EXPECT_EQ(base::list_files(ok), std::vector<std::string>{"a.pdf"});
    EXPECT_EQ(base::list_files(out), std::vector<std::string>{"a.pdf.rotate"});
}

TEST_F(hot_fixture, an_empty_temp_folder_runs_without_the_hot_file) {
    write(script("job"), "rotate\r\n\r\n");
    make_folders();
    write(in / ".first", "");
    write(in / "a.pdf", "A");
    open();
    choose("job");
    writing_host host;
    model->check_input_action(host);
    // The copied file is the sole entry in the temp folder and stays there, while the original
    // still goes to "ok" and nothing is delivered.
    EXPECT_EQ(base::list_files(temp), std::vector<std::string>{"a.pdf"});
    EXPECT_EQ(read(ok / "a.pdf"), "A");
    EXPECT_TRUE(base::list_files(out).empty());
}

TEST_F(hot_fixture, without_a_chosen_script_no_earlier_file_is_delivered) {
    make_folders();
    write(in / ".first", "");
    write(in / "a.pdf", "A");
    write(temp / ".keep", "");
    write(t / "earlier.pdf", "earlier");
    // Files left in the state by earlier work. With no script to replace them, a pass that
    // delivered whatever the state holds would move this one to "out".
    state.files = {t / "earlier.pdf"};
    open();
    writing_host host;
    model->check_input_action(host);
    EXPECT_TRUE(host.steps.empty());
    EXPECT_TRUE(base::list_files(out).empty());
    EXPECT_EQ(read(t / "earlier.pdf"), "earlier");
    // The waiting file is still taken out of the input folder, even though no script ran on it.
    EXPECT_EQ(read(ok / "a.pdf"), "A");
    EXPECT_EQ(base::list_files(temp), std::vector<std::string>{".keep"});
}

TEST_F(hot_fixture, name_clashes_keep_every_copy) {
    write(script("job"), "rotate\r\n\r\n");
    make_folders();
    write(in / ".first", "");
    write(in / "a.pdf", "new");
    write(ok / "a.pdf", "earlier");
    write(out / "a.pdf.rotate", "earlier result");
    write(temp / ".keep", "");
    open();
    choose("job");
    writing_host host;
    model->check_input_action(host);
    EXPECT_EQ(read(ok / "a.pdf"), "earlier");
    // The number goes before the last extension, and the earlier file keeps its name.
    EXPECT_EQ(read(ok / "a (2).pdf"), "new");
    EXPECT_EQ(read(out / "a.pdf.rotate"), "earlier result");
    // The last extension here is ".rotate", so the number follows "a.pdf"; "output" is the text
    // that writing_host writes.
    EXPECT_EQ(read(out / "a.pdf (2).rotate"), "output");
    EXPECT_EQ(base::list_files(temp), std::vector<std::string>{".keep"});
}

}  // namespace
}  // namespace orvane::scripts
