#include <gtest/gtest.h>
#include <sstream>

#include "base/file_io.h"
#include "bench_user_port.h"
#include "scripts/headless_host.h"
#include "scripts/replay.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"

namespace orvane::scripts {

namespace {

using strings = std::vector<std::string>;

// A tool of the frame that copies any file beginning "%PDF" and refuses
// others, noting the settings its step gave it.
class settings_noting_engine final : public tool_engine {
public:
    settings_noting_engine(app_state& state, std::string& seen) : state_(state), seen_(seen) {}
    bool analyze(std::string mb, base::user_port& user) override {
        if (mb.rfind("%PDF", 0) == 0) {
            data_ = std::move(mb);
            return true;
        }
        user.message("Not a valid PDF.");
        return false;
    }
    write_outcome write_pdf(const std::filesystem::path&, const std::filesystem::path& out,
                            base::user_port&) override {
        write_outcome w;
        w.written = base::write_file_atomic(out, data_).ok;
        w.mess = "Copy " + out.filename().string() + " file created.";
        return w;
    }
    void load_script(base::line_reader& script) override {
        seen_ = read_step_settings(script, state_).text();
    }

private:
    app_state& state_;
    std::string& seen_;
    std::string data_;
};

class frame_tool_test : public ::testing::Test {
protected:
    void SetUp() override {
        state.scripts_folder = folder.path();
        tools.add_frame_tool("rotate", [this](app_state& s) {
            frame_tool t;
            t.description.key = "rotate";
            t.description.suffix = "_rotated.pdf";
            t.description.plural_text = " files rotated.";
            t.engine = std::make_unique<settings_noting_engine>(s, seen);
            return t;
        });
        orvane::test::write_bytes(folder / "a.pdf", "%PDF-1.4 a");
        orvane::test::write_bytes(folder / "b.pdf", "not a pdf");
        orvane::test::write_bytes(folder / "c.pdf", "%PDF-1.4 c");
    }

    orvane::test::temp_folder folder;
    app_state state;
    tool_registry tools;
    std::string seen;
    orvane::test::recording_user_port user;
};

}  // namespace

TEST_F(frame_tool_test, replayed_step_runs_the_frame_and_drops_failed_files) {
    orvane::test::write_bytes(folder / "job.sts", "rotate\r\nangle~{deg}|flip~0\r\n");
    headless_host host(tools, user);
    script_runner runner(state, host, user);
    runner.do_script({"job", {folder / "a.pdf", folder / "b.pdf", folder / "c.pdf"}, "", {{"deg", "90"}}});
    EXPECT_EQ(seen, "angle~90|flip~0");
    ASSERT_EQ(state.files.size(), 2u);
    EXPECT_EQ(state.files[0], folder / "a_rotated.pdf");
    EXPECT_EQ(state.files[1], folder / "c_rotated.pdf");
    EXPECT_EQ(orvane::test::read_bytes(state.files[1]), "%PDF-1.4 c");
    // The count is of the files written, the file refused told apart.
    EXPECT_EQ(user.messages,
              (strings{"b.pdf: Not a valid PDF.", "2 files rotated.\r1 of the 3 files was not written."}));
    EXPECT_EQ(state.run_mode, "");
}

TEST_F(frame_tool_test, resume_runs_and_clears_the_wait) {
    orvane::test::write_bytes(folder / "w.sts", "wait\r\n\r\nrotate\r\n\r\n");
    headless_host host(tools, user);
    script_runner runner(state, host, user);
    runner.do_script({"w", {folder / "a.pdf"}, "", {}});
    EXPECT_FALSE(state.wait);
    EXPECT_EQ(state.files, std::vector<std::filesystem::path>{folder / "a_rotated.pdf"});
}

// The headless runner runs its files as one run, as a replayed script
// does: one summary counting the files written, each file reported with what
// became of it, the last with the run's last word.
TEST_F(frame_tool_test, the_runner_runs_its_files_as_one_run_and_reports_each) {
    const auto run = run_step_on_all(tools, "rotate", "angle~180",
                                     {folder / "a.pdf", folder / "b.pdf", folder / "c.pdf"}, user);
    ASSERT_TRUE(run.error.empty());
    ASSERT_EQ(run.reports.size(), 3u);
    EXPECT_EQ(run.reports[0].input, folder / "a.pdf");
    EXPECT_EQ(run.reports[0].output, folder / "a_rotated.pdf");
    EXPECT_TRUE(run.reports[0].ok);
    EXPECT_EQ(run.reports[0].text, "Copy a_rotated.pdf file created.");
    EXPECT_FALSE(run.reports[1].ok);
    EXPECT_TRUE(run.reports[1].output.empty());
    EXPECT_EQ(run.reports[1].text, "b.pdf: Not a valid PDF.");
    EXPECT_TRUE(run.reports[2].ok);
    EXPECT_EQ(run.reports[2].output, folder / "c_rotated.pdf");
    EXPECT_EQ(run.reports[2].text, "2 files rotated.\r1 of the 3 files was not written.");
    EXPECT_EQ(user.messages,
              (strings{"b.pdf: Not a valid PDF.", "2 files rotated.\r1 of the 3 files was not written."}));
    EXPECT_EQ(run_step_on_all(tools, "scale", "", {folder / "a.pdf"}, user).error,
              no_engine_message("scale"));
}

// A last file refused is followed by the summary of what the run wrote:
// the user hears both, and the runner reports the refused file by its own
// refusal, the written one by its sentence.
TEST_F(frame_tool_test, a_last_file_refused_is_reported_by_its_refusal_after_the_summary) {
    const auto run =
        run_step_on_all(tools, "rotate", "angle~180", {folder / "a.pdf", folder / "b.pdf"}, user);
    ASSERT_TRUE(run.error.empty());
    ASSERT_EQ(run.reports.size(), 2u);
    EXPECT_TRUE(run.reports[0].ok);
    EXPECT_EQ(run.reports[0].text, "Copy a_rotated.pdf file created.");
    EXPECT_FALSE(run.reports[1].ok);
    EXPECT_EQ(run.reports[1].text, "b.pdf: Not a valid PDF.");
    EXPECT_EQ(user.messages,
              (strings{"b.pdf: Not a valid PDF.",
                       "Copy a_rotated.pdf file created.\r1 of the 2 files was not written."}));
}

TEST_F(frame_tool_test, benchmark_driver_reports_each_file) {
    const auto run =
        run_step_on_each(tools, "ROTATE", "angle~180", {folder / "a.pdf", folder / "b.pdf"}, user);
    ASSERT_TRUE(run.error.empty());
    ASSERT_EQ(run.reports.size(), 2u);
    EXPECT_TRUE(run.reports[0].ok);
    EXPECT_EQ(run.reports[0].output, folder / "a_rotated.pdf");
    EXPECT_EQ(run.reports[0].text, "Copy a_rotated.pdf file created.");
    EXPECT_FALSE(run.reports[1].ok);
    EXPECT_EQ(run.reports[1].text, "Not a valid PDF.");
    EXPECT_EQ(seen, "angle~180");
    EXPECT_EQ(run_step_on_each(tools, "scale", "", {folder / "a.pdf"}, user).error,
              no_engine_message("scale"));
}

// The headless runner's report and echo of a run whose summary has a note
// after it: each message line stands on a line of its own, never run
// together as "...created.These pages do not fit..." where CR shows as
// nothing.
TEST(headless_runner, a_result_of_several_lines_keeps_each_on_its_own_line) {
    const std::string said =
        "Ganged up file a_gang.pdf created.\rThese pages do not fit on the sheet of "
        "a_gang.pdf and were left off: 3.";
    EXPECT_EQ(bench::report_lines("a_gang.pdf", 12.34, said),
              "a_gang.pdf\t12.3 ms\tGanged up file a_gang.pdf created.\n"
              "\t\tThese pages do not fit on the sheet of a_gang.pdf and were left off: 3.\n");
    EXPECT_EQ(bench::report_lines("-", 1, "Not a valid PDF."), "-\t1.0 ms\tNot a valid PDF.\n");
    std::ostringstream echo;
    bench::bench_user_port user(false, &echo);
    user.message(said);
    EXPECT_EQ(echo.str(),
              "Ganged up file a_gang.pdf created.\n"
              "These pages do not fit on the sheet of a_gang.pdf and were left off: 3.\n");
    EXPECT_EQ(user.first_message, said);
}

}  // namespace orvane::scripts
