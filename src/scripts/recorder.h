#pragma once
// Recording a script: the stream that tools and the main menu's record
// buttons append to while the run mode is "n", and the record buttons
// themselves (WAIT, INFO, SAVE, RECALL, BASE, NEW) in both run modes.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "app/file_io.h"
#include "app/ports.h"
#include "scripts/script_state.h"

namespace orvane::scripts {

// The script being recorded. Every line is written through to the file at
// once (atomically), so a recording cut short keeps the steps made so far.
class script_recorder {
public:
    // Recreates the file holding only its description line.
    io_status start_new(const std::filesystem::path& file, std::string_view description);
    // Opens the file for appending; a last line without a line end is ended
    // first, so the next step starts on a line of its own.
    io_status start_append(const std::filesystem::path& file);
    // One line, ended by CR LF. Fails when no recording is open.
    io_status write_line(std::string_view line);
    // A tool's step: its word on one line, its settings line on the next.
    io_status write_step(std::string_view word, std::string_view settings_line);
    void stop();

    bool is_open() const { return open_; }
    const std::filesystem::path& file() const { return file_; }

private:
    io_status flush();

    std::filesystem::path file_;
    std::string text_;
    bool open_ = false;
};

enum class record_button { wait, info, save, recall, base, new_file };

// What the record buttons ask of the user while recording.
struct record_prompts {
    user_port& user;  // the question "Wait for user input ?"
    // The "User Message" dialog: the message as typed, line breaks included.
    std::function<std::string()> user_message;
};

inline constexpr std::string_view wait_question = "Wait for user input ?";

// A press of a record button, by the user or by a replay. With the run mode
// "n" it writes its step; with "r" it moves files and the wait flag; with the
// empty run mode it does nothing. "new" with no files and "base" with no base
// file do nothing, so no empty file reference reaches a tool.
io_status press_record_button(record_button button, script_state& state, script_recorder& recorder,
                              record_prompts& prompts);

}  // namespace orvane::scripts
