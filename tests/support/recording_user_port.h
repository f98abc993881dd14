#pragma once
// A user port that records everything a run says and shows, and answers
// questions from a queue of prepared answers (No when the queue is empty).

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"

namespace orvane::test {

class recording_user_port final : public base::user_port {
public:
    void message(std::string_view text) override { messages.emplace_back(text); }
    bool question(std::string_view text) override {
        questions.emplace_back(text);
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void set_caption(std::string_view text) override { captions.emplace_back(text); }
    void set_file_name(std::string_view text) override { file_names.emplace_back(text); }
    void set_progress_maximum(int maximum) override { progress_maximum = maximum; }
    void set_progress_value(int value) override { progress_values.push_back(value); }
    void set_progress_visible(bool visible) override { progress_visible = visible; }
    void repaint() override { ++repaints; }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;  // answers to the next questions, in order
    std::vector<std::string> captions;
    std::vector<std::string> file_names;
    int progress_maximum = 0;
    std::vector<int> progress_values;
    bool progress_visible = false;
    int repaints = 0;
};

}  // namespace orvane::test
