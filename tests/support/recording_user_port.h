#pragma once
// A user port that records everything a run says and shows, and answers
// questions from a queue of prepared answers (No when the queue is empty).

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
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

// A recording port that does `then` once, when the run first moves its
// progress bar past the start: the source is mapped and being read; and
// `later` once, at the first caption the run shows after that (the
// copy-writer's cross-reference table: every page read and written, the
// output not yet kept).
class hooked_user_port final : public base::user_port {
public:
    explicit hooked_user_port(std::function<void()> then, std::function<void()> later = nullptr)
        : then_(std::move(then)), later_(std::move(later)) {}
    void message(std::string_view text) override { recorded.message(text); }
    bool question(std::string_view text) override { return recorded.question(text); }
    void set_caption(std::string_view text) override {
        recorded.set_caption(text);
        if (!then_ && later_) std::exchange(later_, nullptr)();
    }
    void set_file_name(std::string_view text) override { recorded.set_file_name(text); }
    void set_progress_maximum(int maximum) override { recorded.set_progress_maximum(maximum); }
    void set_progress_value(int value) override {
        recorded.set_progress_value(value);
        if (value > 0 && then_) std::exchange(then_, nullptr)();
    }
    void set_progress_visible(bool visible) override { recorded.set_progress_visible(visible); }
    void repaint() override { recorded.repaint(); }

    recording_user_port recorded;

private:
    std::function<void()> then_;
    std::function<void()> later_;
};

}  // namespace orvane::test
