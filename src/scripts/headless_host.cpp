#include "scripts/headless_host.h"

#include <algorithm>
#include <chrono>

#include "scripts/run_modes.h"
#include "scripts/script_text.h"
#include "scripts/step_words.h"

namespace orvane::scripts {

namespace {

// No output is opened without a desktop.
class no_opener final : public base::opener_port {
public:
    bool open(const std::filesystem::path&) override { return false; }
};

// Passes everything on and keeps the last message, the run's result text.
class last_message_port final : public base::user_port {
public:
    explicit last_message_port(base::user_port& inner) : inner_(inner) {}
    std::string last;
    void message(std::string_view text) override {
        last = text;
        inner_.message(text);
    }
    bool question(std::string_view text) override { return inner_.question(text); }
    void set_caption(std::string_view text) override { inner_.set_caption(text); }
    void set_file_name(std::string_view text) override { inner_.set_file_name(text); }
    void set_progress_maximum(int m) override { inner_.set_progress_maximum(m); }
    void set_progress_value(int v) override { inner_.set_progress_value(v); }
    void set_progress_visible(bool v) override { inner_.set_progress_visible(v); }
    void repaint() override { inner_.repaint(); }

private:
    base::user_port& inner_;
};

// The step's run: the frame tool's engine loads its settings line as its
// window would on opening, then the frame runs it over the files.
// Returns the last file a frame tool wrote (empty for none, and for
// whole-run tools), for tools whose outputs do not replace their inputs.
// The engines left for the process's end: reachable (no leak) and never destroyed.
std::vector<std::unique_ptr<tool_engine>>& engines_left_to_process_end() {
    static auto* left = new std::vector<std::unique_ptr<tool_engine>>;
    return *left;
}

std::filesystem::path run_step(const tool_registry& tools, std::string_view word,
                               std::string_view settings_line, app_state& state, base::user_port& user,
                               last_engine end) {
    if (const frame_tool_factory* factory = tools.frame(word)) {
        frame_tool tool = (*factory)(state);
        base::line_reader reader;
        reader.open_text(settings_line);
        tool.engine->load_script(reader);
        no_opener opener;
        std::filesystem::path written =
            run_tool(tool.description, *tool.engine, state, user, opener).last_output;
        if (end == last_engine::left_to_process_end)
            engines_left_to_process_end().push_back(std::move(tool.engine));
        return written;
    }
    const whole_run_tool& run = *tools.whole_run(word);
    const tool_run_result result = run(step_settings(settings_line, state), state.files, state, user);
    finish_tool_run(word, state, result);
    return {};
}

}  // namespace

void tool_registry::add_frame_tool(std::string_view word, frame_tool_factory factory) {
    frame_[std::string(word)] = std::move(factory);
}

void tool_registry::add_whole_run_tool(std::string_view word, whole_run_tool run) {
    whole_run_[std::string(word)] = std::move(run);
}

bool tool_registry::has(std::string_view word) const { return frame(word) || whole_run(word); }

std::vector<std::string> tool_registry::words() const {
    std::vector<std::string> out;
    out.reserve(frame_.size() + whole_run_.size());
    for (const auto& [word, factory] : frame_) out.push_back(word);
    for (const auto& [word, run] : whole_run_) out.push_back(word);
    std::sort(out.begin(), out.end());
    return out;
}

const frame_tool_factory* tool_registry::frame(std::string_view word) const {
    const auto it = frame_.find(std::string(word));
    return it == frame_.end() ? nullptr : &it->second;
}

const whole_run_tool* tool_registry::whole_run(std::string_view word) const {
    const auto it = whole_run_.find(std::string(word));
    return it == whole_run_.end() ? nullptr : &it->second;
}

std::string no_engine_message(std::string_view word) {
    return "No tool engine for the step " + std::string(word) + " yet.";
}

step_end headless_host::show_tool_step(std::string_view word, std::string_view settings_line,
                                       app_state& state) {
    if (!tools_.has(word)) {
        user_.message(no_engine_message(word));
        return step_end::stop_replay;
    }
    switch (decide_scripted_step(word, state)) {
        case step_decision::stay_open:
            // Nobody is there to do anything; the window is closed unused.
            return step_end::closed;
        case step_decision::await_resume:
            if (policy_ == resume_policy::close) return step_end::closed;
            break;
        case step_decision::run_and_close: break;
    }
    run_step(tools_, word, settings_line, state, user_, last_engine::freed);
    return step_end::closed;
}

step_run run_step_on_each(const tool_registry& tools, std::string_view word, std::string_view settings_line,
                          const std::vector<std::filesystem::path>& files, base::user_port& user,
                          last_engine last, const menu_options& menu) {
    step_run out;
    const auto step = classify_step(word);
    if (!step || step->kind != step_kind::tool) {
        out.error = std::string(word) + " is not a tool step word.";
        return out;
    }
    if (!tools.has(step->word)) {
        out.error = no_engine_message(step->word);
        return out;
    }
    // A tool that joins its files into one output (combine) takes every file
    // in one run, as its window takes the whole list; so does the photo
    // album, whose list is its files in either output mode. Others run per
    // file.
    const bool whole =
        tools.whole_run(step->word) != nullptr &&
        (file_rule_for(step->word) == file_rule::one_output || base::same_text(step->word, "jpeg_pdf"));
    std::vector<std::vector<std::filesystem::path>> runs;
    if (whole)
        runs.push_back(files);
    else
        for (const auto& file : files) runs.push_back({file});
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const auto& run_files = runs[k];
        if (run_files.empty()) continue;
        const auto& file = run_files.front();
        app_state state;
        state.run_mode = run_mode_replaying;
        state.ignore_bookmarks = menu.ignore_bookmarks;
        state.files = run_files;
        const step_unit recorded = split_step_unit(settings_line);
        state.pref_unit = recorded.unit.value_or("mm");
        last_message_port said(user);
        const auto start = std::chrono::steady_clock::now();
        const std::filesystem::path written = run_step(tools, step->word, recorded.line, state, said,
                                                       k + 1 == runs.size() ? last : last_engine::freed);
        step_report r;
        r.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        r.input = file;
        r.text = said.last;
        // The run leaves its output in the input's place; a failed file is
        // dropped, and a tool that keeps its inputs wrote nothing in their place.
        if (!state.files.empty() && state.files.front() != file) {
            r.output = state.files.front();
            r.ok = true;
        } else if (!written.empty()) {
            r.output = written;
            r.ok = true;
        }
        out.reports.push_back(std::move(r));
    }
    return out;
}

}  // namespace orvane::scripts
