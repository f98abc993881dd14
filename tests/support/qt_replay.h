#pragma once
// Window tests record a run in a tool window, then replay the recorded
// script through the script runner as the desktop does, on a fresh copy of
// the input. Both runs name the same output file in folders of their own, so
// a test compares the two outputs byte for byte.

#include <filesystem>
#include <string>
#include <vector>

#include <QString>

#include "base/text_streams.h"
#include "scripts/recorder.h"
#include "scripts/replay.h"
#include "state/app_state.h"
#include "support/pdf_tools.h"
#include "support/qt_modal.h"
#include "ui/qt_ports.h"
#include "ui/window_step_host.h"

namespace orvane::test {

// Under one folder, recorded/ and replayed/ each hold the same input and
// scripts/ holds the script "proof". `recording` is the state a test opens
// its window on, already recording; `replaying` is a fresh state whose files
// are the replayed copy of the input. Both work in `unit`.
struct recorded_replay {
    recorded_replay(const std::filesystem::path& at, const std::string& input, const std::string& unit = {},
                    const std::string& input_name = "in.pdf")
        : folder(at) {
        for (const char* d : {"recorded", "replayed", "scripts"})
            std::filesystem::create_directories(folder / d);
        write_bytes(folder / "recorded" / input_name, input);
        write_bytes(folder / "replayed" / input_name, input);
        recording.pref_unit = unit;
        recording.scripts_folder = folder / "scripts";
        recording.script_name = folder / "scripts" / "proof.sts";
        scripts::start_recording(recording, true, "proof");
        replaying.pref_unit = unit;
        replaying.scripts_folder = folder / "scripts";
        replaying.files = {folder / "replayed" / input_name};
    }
    // The runner holds on to the members below.
    recorded_replay(const recorded_replay&) = delete;
    recorded_replay& operator=(const recorded_replay&) = delete;

    // Ends the recording as stopping it from the menu does; false when the
    // script file would not close.
    bool stop_recording() {
        const bool closed = recording.script_file_out.close().ok;
        recording.run_mode.clear();
        return closed;
    }

    // The lines of the recorded script.
    std::vector<std::string> script_lines() const {
        return base::split_lines(read_bytes(folder / "scripts" / "proof.sts"));
    }

    // Replays the script through the desktop's step host: each step opens a
    // fresh window, which reads its line while it opens, and the window's
    // timer runs the step and closes it. Returns the texts of the message
    // boxes shown, each answered as `how` says.
    QString replay(reply how = reply::default_button) {
        return message_of([this] { runner.replay("proof"); }, how);
    }

    std::filesystem::path folder;
    app_state recording;
    app_state replaying;
    ui::qt_user_port user{nullptr};
    ui::window_step_host host{nullptr, user};
    scripts::script_runner runner{replaying, host, user};
};

}  // namespace orvane::test
