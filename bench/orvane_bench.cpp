// orvane_bench run WORD SETTINGS_LINE FILE...
//
// Runs one tool step, as a replayed script would, on each file in turn and
// prints per file: the output path, the milliseconds taken and the result text.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "scripts/headless_host.h"
#include "app/app_state.h"
#include "scripts/run_modes.h"
#include "scripts/step_words.h"

namespace {

// Tool messages go to the standard error, so standard output holds the table.
class console_user final : public orvane::user_port {
public:
    void message(std::string_view text) override { std::cerr << text << '\n'; }
    bool question(std::string_view text) override {
        std::cerr << text << " (answered No)\n";
        return false;
    }
    void set_caption(std::string_view) override {}
    void set_file_name(std::string_view) override {}
    void set_progress_maximum(int) override {}
    void set_progress_value(int) override {}
    void set_progress_visible(bool) override {}
    void repaint() override {}
};

int usage() {
    std::cerr << "usage: orvane_bench run WORD SETTINGS_LINE FILE...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orvane::scripts;
    if (argc < 4 || std::string_view(argv[1]) != "run") return usage();
    const auto step = classify_step(argv[2]);
    if (!step || step->kind != step_kind::tool) {
        std::cerr << argv[2] << " is not a tool step word.\n";
        return 2;
    }
    const tool_engine_registry engines = builtin_tool_engines();
    console_user user;
    const tool_engine* engine = engines.find(step->word);
    if (!engine) {
        std::cerr << no_engine_message(step->word) << '\n';
        return 3;
    }
    int failures = 0;
    for (int i = 4; i < argc; ++i) {
        // Each file runs alone, as the replay's file list would hold it, with
        // the run mode "r" so the output takes the input's place.
        orvane::app_state state;
        state.run_mode = run_mode_replaying;
        state.files = {argv[i]};
        const auto settings = step_settings(argv[3], state);
        const auto start = std::chrono::steady_clock::now();
        const tool_run_result run = (*engine)(settings, state.files, user);
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        finish_tool_run(step->word, state, run);
        std::string text = run.summary;
        bool ok = false;
        for (const auto& f : run.files) {
            ok = ok || f.ok;
            if (!f.text.empty()) text = f.text;
        }
        if (!ok) ++failures;
        const std::string output = state.files.empty() ? std::string("-") : state.files.front().string();
        std::printf("%s\t%.1f ms\t%s\n", output.c_str(), ms, text.c_str());
    }
    return failures == 0 ? 0 : 1;
}
