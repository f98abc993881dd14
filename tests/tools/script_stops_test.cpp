// Replays through the headless host with the real tool engines: a script
// whose step is refused, fails or names no known step stops there with one
// message naming the step and the file, and a step whose plate this machine
// lacks places its sheets on no plate and says so.

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "scripts/replay.h"
#include "sheet_marks/sheet_plate.h"
#include "state/app_state.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using strings = std::vector<std::string>;

const char* const refused_duplicate = "duplicate\r\ntimes~-3|pg_no~2\r\n";

struct stop_case {
    const char* what;
    std::string script;
    const char* input;  // in the job folder; "missing.pdf" is never written
    // The messages the run ends with, the last one the replay's own.
    strings last_messages;
    strings written;  // the files the run leaves beside the input
    bool stopped;
};

std::vector<stop_case> stop_cases() {
    const std::string rotate = "rotate\r\n\r\n";
    return {
        {"a refused first step",
         std::string(refused_duplicate) + rotate,
         "in.pdf",
         {"times \"-3\" is not more than 0.", scripts::step_stopped_message(1, "duplicate", "in.pdf")},
         {},
         true},
        {"a refused middle step",
         rotate + refused_duplicate + rotate,
         "in.pdf",
         {"times \"-3\" is not more than 0.",
          scripts::step_stopped_message(2, "duplicate", "in_rotated.pdf")},
         {"in_rotated.pdf"},
         true},
        {"a misspelt step word",
         rotate + "rotat\r\n\r\n",
         "in.pdf",
         {scripts::unknown_step_message({3, "rotat"})},
         {},
         true},
        {"a missing file",
         rotate + rotate,
         "missing.pdf",
         {"Unable to open missing.pdf", scripts::step_stopped_message(1, "rotate", "missing.pdf")},
         {},
         true},
    };
}

class script_stops : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder / "scripts");
        fs::create_directories(folder / "job");
        state.scripts_folder = folder / "scripts";
        state.pref_unit = "mm";
        state.view_imposed = true;
        state.default_plate_name = {"Big"};
        state.default_plate_val = {
            "Big:type:plate\rBig:pref_unit:mm\rBig:pl_wd:1030\rBig:pl_ht:790\rBig:pl_o:20\rBig:pl_g:10"};
        test::write_bytes(folder / "job" / "in.pdf", test::simple_pdf(2));
    }
    // Runs `script` as Execute Script does on the one file `input`.
    void run(const std::string& script, const char* input) {
        test::write_bytes(folder / "scripts" / "s.sts", script);
        runner.do_script({"s", {folder / "job" / input}, "", {}});
    }
    strings written() const {
        strings out;
        for (const auto& e : fs::directory_iterator(folder / "job"))
            if (e.path().filename() != "in.pdf") out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    void expect_restored() {
        EXPECT_EQ(state.run_mode, "");
        EXPECT_TRUE(state.view_imposed);
        EXPECT_TRUE(state.openwindows.empty());
    }

    test::temp_folder folder;
    app_state state;
    test::recording_user_port user;
    const scripts::tool_registry tools = tools::builtin_tools();
    scripts::headless_host host{tools, user};
    scripts::script_runner runner{state, host, user};
};

}  // namespace

TEST_F(script_stops, a_refused_failed_or_unknown_step_stops_the_replay_with_one_message) {
    for (const auto& c : stop_cases()) {
        SCOPED_TRACE(c.what);
        for (const auto& f : written()) fs::remove(folder / "job" / f);
        user.messages.clear();
        run(c.script, c.input);
        ASSERT_GE(user.messages.size(), c.last_messages.size());
        EXPECT_EQ(strings(user.messages.end() - static_cast<std::ptrdiff_t>(c.last_messages.size()),
                          user.messages.end()),
                  c.last_messages);
        // One stop message, whatever steps followed.
        EXPECT_EQ(std::count(user.messages.begin(), user.messages.end(), c.last_messages.back()), 1);
        EXPECT_EQ(written(), c.written);
        for (const auto& f : c.written) EXPECT_QPDF_CHECK_OK(folder / "job" / f);
        EXPECT_EQ(runner.stopped(), c.stopped);
        expect_restored();
    }
}

// The imposition tools that place their sheets on a plate: a replayed step
// naming a plate this machine lacks writes its sheets on no plate, and the
// summary says which plate was not found.
TEST_F(script_stops, a_replayed_plate_this_machine_lacks_is_named_in_the_summary) {
    struct plate_case {
        const char* word;
        const char* key;
    };
    const plate_case cases[] = {{"ups", "plate_name"}, {"gang", "plate_names"}, {"signature", "plate_name"}};
    for (const auto& c : cases) {
        for (const char* plate : {"Nowhere", "Big"}) {
            SCOPED_TRACE(std::string(c.word) + " on " + plate);
            for (const auto& f : written()) fs::remove(folder / "job" / f);
            // Enough pages for a signature of the default sheet.
            test::write_bytes(folder / "job" / "in.pdf", test::simple_pdf(8));
            user.messages.clear();
            run(std::string(c.word) + "\r\n" + c.key + "~" + plate + "\r\nrotate\r\n\r\n", "in.pdf");
            EXPECT_FALSE(runner.stopped()) << testing::PrintToString(user.messages);
            // The step and the rotate after it wrote their files.
            ASSERT_EQ(written().size(), 2u) << testing::PrintToString(user.messages);
            for (const auto& f : written()) EXPECT_QPDF_CHECK_OK(folder / "job" / f);
            const std::string note = sheets::missing_plate_note(plate);
            bool noted = false;
            for (const auto& m : user.messages) {
                if (m.size() > note.size() && m.compare(m.size() - note.size(), note.size(), note) == 0 &&
                    m[m.size() - note.size() - 1] == '\r')
                    noted = true;
            }
            EXPECT_EQ(noted, std::string(plate) == "Nowhere") << testing::PrintToString(user.messages);
            expect_restored();
        }
    }
}

}  // namespace orvane
