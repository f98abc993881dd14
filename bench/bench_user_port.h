#pragma once
// Shared by the benchmarks: the one user port of a run without a window. It
// keeps the first message (a refusal to report), answers every question the
// same way, and can echo both to a stream so standard output keeps the table.
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "base/text_streams.h"

namespace bench {

class bench_user_port final : public orvane::base::user_port {
public:
    explicit bench_user_port(bool answer = false, std::ostream* echo = nullptr)
        : answer_(answer), echo_(echo) {}

    std::string first_message;

    void message(std::string_view text) override {
        if (first_message.empty()) first_message = text;
        // A message's lines end in CR, which a terminal or a log shows as
        // nothing: each is written on a line of its own.
        if (echo_)
            for (const std::string& line : orvane::base::split_lines(text)) *echo_ << line << '\n';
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

// One file's row of the headless runner's table: the output, the
// milliseconds and the result text. A result of several lines (a summary
// and its note, parted by CR) keeps each on a line of its own under the
// first, never run together where CR shows as nothing.
inline std::string report_lines(const std::string& output, double milliseconds, std::string_view text) {
    const std::vector<std::string> lines = orvane::base::split_lines(text);
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f ms", milliseconds);
    std::string out = output + "\t" + ms + "\t" + (lines.empty() ? std::string() : lines.front()) + "\n";
    for (std::size_t i = 1; i < lines.size(); ++i) out += "\t\t" + lines[i] + "\n";
    return out;
}

}  // namespace bench
