/*
 * Writes script steps while recording, and carries out the same button presses on the shared state
 * while replaying. start_recording opens the script stream and sets the run mode, which
 * press_record_button reads to choose between the two. Files set aside by a save wait in
 * script_temp until a recall, so the order of presses decides what later steps work on.
 */
#include "scripts/recorder.h"

#include "frame/run_modes.h"
#include "frame/step_words.h"
#include "scripts/script_text.h"

namespace orvane::scripts {

void start_recording(app_state& state, bool replace, std::string_view description) {
    base::line_writer& out = state.script_file_out;
    if (replace) {
        out.open(state.script_name, false);
        out.write_line("Description~" + description_for_recording(description));
    } else {
        out.open(state.script_name, true);
        const std::string& text = out.text();
        // The empty line only supplies the missing line end; after a last line "hello", the step
        // word "save" would otherwise make "hellosave".
        if (!text.empty() && text.back() != '\n' && text.back() != '\r') out.write_line("");
    }
    state.run_mode = run_mode_recording;
}

namespace {

void record_message_step(std::string_view word, app_state& state, record_prompts& prompts) {
    // Without a dialog callback the message is empty, and the step still takes its two lines.
    state.user_input = prompts.user_message ? prompts.user_message() : std::string();
    state.script_file_out.write_line(word);
    state.user_input = message_line(state.user_input);
    state.script_file_out.write_line(state.user_input);
}

void record_file_step(std::string_view word, app_state& state, record_prompts& prompts) {
    state.script_file_out.write_line(word);
    // The run mode is still "n", so a yes adds the wait step's word and message below this one.
    if (prompts.user.question(wait_question)) press_record_button(record_button::wait, state, prompts);
}

}  // namespace

void press_record_button(record_button button, app_state& state, record_prompts& prompts) {
    if (base::same_text(state.run_mode, run_mode_recording)) {
        switch (button) {
            case record_button::wait: record_message_step("wait", state, prompts); break;
            case record_button::info: record_message_step("info", state, prompts); break;
            case record_button::save: record_file_step("save", state, prompts); break;
            case record_button::recall: record_file_step("recall", state, prompts); break;
            case record_button::base: record_file_step("base", state, prompts); break;
            case record_button::new_file: state.script_file_out.write_line("new"); break;
        }
        return;
    }
    if (!base::same_text(state.run_mode, run_mode_replaying)) return;
    switch (button) {
        case record_button::wait: state.wait = true; break;
        case record_button::info: break;
        case record_button::save:
            // Appends, so two saves before a recall keep both lists, the earlier first.
            state.script_temp.insert(state.script_temp.end(), state.files.begin(), state.files.end());
            state.files.clear();
            break;
        case record_button::recall:
            // With a and b set aside and c current, the list becomes a, b, c.
            state.files.insert(state.files.begin(), state.script_temp.begin(), state.script_temp.end());
            state.script_temp.clear();
            state.wait = false;
            break;
        case record_button::base:
            if (state.base_file.empty()) break;
            // base_file stays set, so another press inserts it again.
            state.files.insert(state.files.begin(), state.base_file);
            state.wait = false;
            break;
        case record_button::new_file:
            if (state.files.empty()) break;
            state.base_file = state.files.front();
            state.wait = false;
            break;
    }
}

}  // namespace orvane::scripts
