#pragma once
// Shared by the benchmarks: the one user port of a run without a window. It
// keeps the first message (a refusal to report), answers every question the
// same way, and can echo both to a stream so standard output keeps the table.
#include <ostream>
#include <string>
#include <string_view>

#include "base/ports.h"

namespace bench {

class bench_user_port final : public orvane::base::user_port {
public:
    explicit bench_user_port(bool answer = false, std::ostream* echo = nullptr)
        : answer_(answer), echo_(echo) {}

    std::string first_message;

    void message(std::string_view text) override {
        if (first_message.empty()) first_message = text;
        if (echo_) *echo_ << text << '\n';
    }
    bool question(std::string_view text) override {
        if (echo_) *echo_ << text << (answer_ ? " (answered Yes)\n" : " (answered No)\n");
        return answer_;
    }
    void set_caption(std::string_view) override {}
    void set_file_name(std::string_view) override {}
    void set_progress_maximum(int) override {}
    void set_progress_value(int) override {}
    void set_progress_visible(bool) override {}
    void repaint() override {}

private:
    bool answer_;
    std::ostream* echo_;
};

}  // namespace bench
