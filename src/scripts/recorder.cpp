#include "scripts/recorder.h"

#include <cerrno>

#include "app/text_compare.h"
#include "scripts/script_text.h"

namespace orvane::scripts {

io_status script_recorder::start_new(const std::filesystem::path& file, std::string_view description) {
    file_ = file;
    text_ = "Description~" + description_for_recording(description);
    text_ += script_line_end;
    open_ = true;
    const io_status s = flush();
    if (!s.ok) open_ = false;
    return s;
}

io_status script_recorder::start_append(const std::filesystem::path& file) {
    file_ = file;
    if (std::filesystem::exists(file)) {
        auto existing = read_file(file);
        if (!existing) return {false, EIO};
        text_ = std::move(*existing);
    } else {
        text_.clear();
    }
    if (!text_.empty() && text_.back() != '\n' && text_.back() != '\r') text_ += script_line_end;
    open_ = true;
    const io_status s = flush();
    if (!s.ok) open_ = false;
    return s;
}

io_status script_recorder::write_line(std::string_view line) {
    if (!open_) return {false, EBADF};
    text_.append(line);
    text_ += script_line_end;
    return flush();
}

io_status script_recorder::write_step(std::string_view word, std::string_view settings_line) {
    if (const io_status s = write_line(word); !s.ok) return s;
    return write_line(settings_line);
}

void script_recorder::stop() { open_ = false; }

io_status script_recorder::flush() { return write_file_atomic(file_, text_); }

namespace {

io_status record_message_step(std::string_view word, script_recorder& recorder, record_prompts& prompts) {
    const std::string typed = prompts.user_message ? prompts.user_message() : std::string();
    if (const io_status s = recorder.write_line(word); !s.ok) return s;
    return recorder.write_line(message_line(typed));
}

io_status record_file_step(std::string_view word, script_state& state, script_recorder& recorder,
                           record_prompts& prompts) {
    if (const io_status s = recorder.write_line(word); !s.ok) return s;
    if (prompts.user.question(wait_question)) {
        return press_record_button(record_button::wait, state, recorder, prompts);
    }
    return {};
}

}  // namespace

io_status press_record_button(record_button button, script_state& state, script_recorder& recorder,
                              record_prompts& prompts) {
    if (equals_ignoring_case(state.run_mode, run_mode_recording)) {
        switch (button) {
            case record_button::wait: return record_message_step("wait", recorder, prompts);
            case record_button::info: return record_message_step("info", recorder, prompts);
            case record_button::save: return record_file_step("save", state, recorder, prompts);
            case record_button::recall: return record_file_step("recall", state, recorder, prompts);
            case record_button::base: return record_file_step("base", state, recorder, prompts);
            case record_button::new_file: return recorder.write_line("new");
        }
        return {};
    }
    if (!equals_ignoring_case(state.run_mode, run_mode_replaying)) return {};
    switch (button) {
        case record_button::wait:
            state.wait = true;
            break;
        case record_button::info:
            break;
        case record_button::save:
            state.script_temp.insert(state.script_temp.end(), state.files.begin(), state.files.end());
            state.files.clear();
            break;
        case record_button::recall:
            state.files.insert(state.files.begin(), state.script_temp.begin(), state.script_temp.end());
            state.script_temp.clear();
            state.wait = false;
            break;
        case record_button::base:
            if (state.base_file.empty()) break;
            state.files.insert(state.files.begin(), state.base_file);
            state.wait = false;
            break;
        case record_button::new_file:
            if (state.files.empty()) break;
            state.base_file = state.files.front();
            state.wait = false;
            break;
    }
    return {};
}

}  // namespace orvane::scripts
