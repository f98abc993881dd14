// An output never replaces a file of its own run, read or still to be read.
// Every step is run on a.pdf and on a second document that bears the name
// of one of a.pdf's outputs: that output is refused by name, the second
// document is left byte for byte and is read and written in its turn.

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "frame/run_modes.h"
#include "frame/tool_run.h"
#include "scripts/headless_host.h"
#include "state/app_state.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct replayed {
    std::vector<std::string> said;
    std::set<std::string> files;  // the folder's files after the step
};

// Who runs the step over its files: a replayed script, or the headless
// runner given them on its command line.
enum class run_by { script, runner };

// One step replayed over `inputs` (written into `dir` first), every
// question answered yes.
replayed replay(const scripts::tool_registry& tools, const std::string& word, const std::string& line,
                const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& inputs,
                run_by by = run_by::script) {
    app_state state;
    state.pref_unit = "mm";
    state.run_mode = scripts::run_mode_replaying;
    for (const auto& [name, bytes] : inputs) {
        test::write_bytes(dir / name, bytes);
        state.files.push_back(dir / name);
    }
    test::recording_user_port user;
    user.answers = std::deque<bool>(8, true);
    scripts::headless_host host(tools, user);
    if (by == run_by::script)
        host.show_tool_step(word, line, state);
    else
        scripts::run_step_on_all(tools, word, line, state.files, user);
    replayed out;
    out.said = user.messages;
    for (const auto& e : fs::directory_iterator(dir)) out.files.insert(e.path().filename().string());
    return out;
}

// The headless runner runs its files as one run, as a script and a window
// do, so its guard sees them all.
TEST(unread_inputs, no_step_writes_over_a_file_of_its_run_still_to_be_read) {
    const std::string a = test::simple_pdf(4);
    // Another document: what a.pdf's output would have replaced.
    const std::string other = test::simple_pdf(2, 300, 400);
    for (const run_by by : {run_by::script, run_by::runner})
        test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                     const std::string& line) {
            SCOPED_TRACE(by == run_by::script ? "replayed" : "headless runner");
            // Combine reads every file whole before its one output replaces
            // any (its each-with-the-last mode is tested below).
            if (word == "combine") return;
            test::temp_folder lone;
            const replayed alone = replay(tools, word, line, lone.path(), {{"a.pdf", a}});
            std::vector<std::string> outputs;
            for (const std::string& f : alone.files)
                if (f != "a.pdf") outputs.push_back(f);
            ASSERT_FALSE(outputs.empty()) << "a.pdf alone writes";
            for (const std::string& output : outputs) {
                SCOPED_TRACE(output);
                test::temp_folder dir;
                const replayed both =
                    replay(tools, word, line, dir.path(), {{"a.pdf", a}, {output, other}}, by);
                const std::string refusal =
                    "The output of a.pdf is not written: " + output + " is a file this run has yet to read.";
                EXPECT_NE(std::find(both.said.begin(), both.said.end(), refusal), both.said.end());
                EXPECT_TRUE(test::read_bytes(dir / output) == other)
                    << "the file still to be read is left as it was";
                // The run goes on: the second file is read and gets outputs of
                // its own (multiple copies end their run at a file not
                // written).
                if (word != "ups") {
                    EXPECT_GT(both.files.size(), 2u);
                }
            }
        });
}

// The same with the second document read first, and combine's one output
// over a file of its list: whether the run has read it or not, an input is
// never written over. Every input is left byte for byte.
TEST(unread_inputs, no_step_writes_over_a_file_of_its_run_read_already) {
    const std::string a = test::simple_pdf(4);
    const std::string other = test::simple_pdf(2, 300, 400);
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            test::temp_folder lone;
            const replayed alone = replay(tools, word, line, lone.path(), {{"a.pdf", a}});
            std::vector<std::string> outputs;
            for (const std::string& f : alone.files)
                if (f != "a.pdf") outputs.push_back(f);
            ASSERT_FALSE(outputs.empty()) << "a.pdf alone writes";
            for (const std::string& output : outputs) {
                SCOPED_TRACE(output);
                // Combine reads its whole list before it writes: the file
                // named as its output is read in either order.
                const std::vector<std::vector<std::pair<std::string, std::string>>> orders =
                    word == "combine"
                        ? std::vector<std::vector<std::pair<std::string, std::string>>>{{{"a.pdf", a},
                                                                                         {output, other}}}
                        : std::vector<std::vector<std::pair<std::string, std::string>>>{
                              {{output, other}, {"a.pdf", a}}};
                for (const auto& inputs : orders) {
                    test::temp_folder dir;
                    const replayed run = replay(tools, word, line, dir.path(), inputs);
                    const std::string refusal =
                        "The output of a.pdf is not written: " + output + " is one of this run's files.";
                    EXPECT_NE(std::find(run.said.begin(), run.said.end(), refusal), run.said.end())
                        << (run.said.empty() ? std::string("nothing said") : run.said.back());
                    EXPECT_TRUE(test::read_bytes(dir / output) == other) << "the input is left as it was";
                    EXPECT_TRUE(test::read_bytes(dir / "a.pdf") == a);
                }
            }
        });
}

// Combining each file with the last reads the files one after the other:
// the first file's output is refused where it is a later file, which is
// left as it was.
TEST(unread_inputs, combining_each_file_with_the_last_writes_over_none_still_to_read) {
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    const std::string other = test::simple_pdf(2, 300, 400);
    const replayed run =
        replay(tools, "combine", "last_pdf~1", dir.path(),
               {{"a.pdf", test::simple_pdf(4)}, {"a_Combined.pdf", other}, {"c.pdf", test::simple_pdf(1)}});
    EXPECT_NE(
        std::find(run.said.begin(), run.said.end(),
                  "The output of a.pdf is not written: a_Combined.pdf is a file this run has yet to read."),
        run.said.end());
    EXPECT_TRUE(test::read_bytes(dir / "a_Combined.pdf") == other);
}

TEST(unread_inputs, an_output_is_compared_as_the_file_it_names) {
    test::temp_folder dir;
    test::write_bytes(dir / "a.pdf", "%PDF-1.4");
    test::write_bytes(dir / "b.pdf", "%PDF-1.4");
    fs::create_directory(dir / "sub");
    const fs::path spelled = dir / "sub" / ".." / "b.pdf";
    EXPECT_EQ(output_over_input(dir / "a.pdf", spelled, {}, {dir / "b.pdf"}),
              "The output of a.pdf is not written: b.pdf is a file this run has yet to read.");
    EXPECT_EQ(output_over_input(dir / "a.pdf", spelled, {dir / "a.pdf", dir / "b.pdf"}, {}),
              "The output of a.pdf is not written: b.pdf is one of this run's files.");
    // The input itself is a file of its run.
    EXPECT_EQ(output_over_input(dir / "a.pdf", dir / "a.pdf", {dir / "a.pdf"}, {}),
              "The output of a.pdf is not written: a.pdf is one of this run's files.");
    // A file not yet written, or of no run, is no input.
    EXPECT_EQ(output_over_input(dir / "a.pdf", dir / "c.pdf", {dir / "a.pdf"}, {dir / "b.pdf"}),
              std::nullopt);
    EXPECT_EQ(output_over_input(dir / "a.pdf", dir / "b.pdf", {}, {}), std::nullopt);
}

}  // namespace
}  // namespace orvane
