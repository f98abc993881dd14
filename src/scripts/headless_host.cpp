#include "scripts/headless_host.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include "frame/run_modes.h"
#include "frame/step_words.h"
#include "scripts/script_text.h"

namespace orvane::scripts {

namespace {

// No output is opened without a desktop.
class no_opener final : public base::opener_port {
public:
    bool open(const std::filesystem::path&) override { return false; }
};

// Passes everything on and keeps the last message, the run's result text,
// and what was said and how long it took for each file the run named (a
// run names each file it starts on, as its window's file field shows it).
class last_message_port final : public base::user_port {
public:
    struct file_said {
        std::string last;
        std::string before_last;  // what was said before `last`
        std::chrono::steady_clock::time_point start;
        std::chrono::steady_clock::time_point end;
    };
    explicit last_message_port(base::user_port& inner) : inner_(inner) {}
    std::string last;
    std::vector<file_said> files;
    void message(std::string_view text) override {
        last = text;
        if (!files.empty()) files.back().before_last = std::exchange(files.back().last, std::string(text));
        inner_.message(text);
    }
    bool question(std::string_view text) override { return inner_.question(text); }
    void set_caption(std::string_view text) override { inner_.set_caption(text); }
    void set_file_name(std::string_view text) override {
        if (!text.empty()) {
            const auto now = std::chrono::steady_clock::now();
            if (!files.empty()) files.back().end = now;
            files.push_back({{}, {}, now, now});
        }
        inner_.set_file_name(text);
    }
    void set_progress_maximum(int m) override { inner_.set_progress_maximum(m); }
    void set_progress_value(int v) override { inner_.set_progress_value(v); }
    void set_progress_visible(bool v) override { inner_.set_progress_visible(v); }
    void repaint() override { inner_.repaint(); }
    void end_run() {
        if (!files.empty()) files.back().end = std::chrono::steady_clock::now();
    }

private:
    base::user_port& inner_;
};

double milliseconds_between(std::chrono::steady_clock::time_point start,
                            std::chrono::steady_clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The engines left for the process's end: reachable (no leak) and never destroyed.
std::vector<std::unique_ptr<tool_engine>>& engines_left_to_process_end() {
    static auto* left = new std::vector<std::unique_ptr<tool_engine>>;
    return *left;
}

// What a step's run did: a frame tool's outcome, or a whole-run tool's result.
struct step_outcome {
    bool frame = false;
    run_outcome frame_run;
    tool_run_result whole_run;
};

// The step's run: the frame tool's engine loads its settings line as its
// window would on opening, then the frame runs it over the files.
step_outcome run_step(const tool_registry& tools, std::string_view word, std::string_view settings_line,
                      app_state& state, base::user_port& user, last_engine end) {
    step_outcome out;
    if (const frame_tool_factory* factory = tools.frame(word)) {
        frame_tool tool = (*factory)(state);
        base::line_reader reader;
        reader.open_text(settings_line);
        tool.engine->load_script(reader);
        no_opener opener;
        out.frame = true;
        out.frame_run = run_tool(tool.description, *tool.engine, state, user, opener);
        if (end == last_engine::left_to_process_end)
            engines_left_to_process_end().push_back(std::move(tool.engine));
        return out;
    }
    const whole_run_tool& run = *tools.whole_run(word);
    out.whole_run = run(step_settings(settings_line, state), state.files, state, user);
    finish_tool_run(word, state, out.whole_run);
    return out;
}

// One run of the step over `files`, as a replay runs it on the file list,
// reported for each file it reached.
void run_files(const tool_registry& tools, std::string_view word, std::string_view settings_line,
               const std::vector<std::filesystem::path>& files, base::user_port& user, last_engine last,
               const menu_options& menu, std::vector<step_report>& reports) {
    app_state state;
    state.run_mode = run_mode_replaying;
    state.ignore_bookmarks = menu.ignore_bookmarks;
    state.files = files;
    const step_unit recorded = split_step_unit(settings_line);
    state.pref_unit = recorded.unit.value_or("mm");
    last_message_port said(user);
    const auto start = std::chrono::steady_clock::now();
    const step_outcome run = run_step(tools, word, recorded.line, state, said, last);
    said.end_run();
    const auto end = std::chrono::steady_clock::now();
    if (run.frame && !run.frame_run.files.empty()) {
        for (std::size_t i = 0; i < run.frame_run.files.size(); ++i) {
            const file_run& file = run.frame_run.files[i];
            step_report r;
            r.input = file.input;
            r.output = file.output;
            r.ok = !file.output.empty();
            // The last file's text is the run's last word (its summary);
            // an earlier one's is its refusal, or its own sentence.
            const bool timed = i < said.files.size();
            r.text = timed && !said.files[i].last.empty() ? said.files[i].last : file.mess;
            r.milliseconds = timed ? milliseconds_between(said.files[i].start, said.files[i].end)
                                   : milliseconds_between(start, end);
            if (i + 1 == run.frame_run.files.size()) {
                r.text = said.last;
                // A last file refused is followed by the summary of what the
                // files before it wrote: its own text is its refusal.
                if (!r.ok && timed && !run.frame_run.summary.empty() &&
                    said.files[i].last == run.frame_run.summary)
                    r.text = said.files[i].before_last;
            }
            reports.push_back(std::move(r));
        }
        return;
    }
    if (!run.frame && files.size() > 1 && run.whole_run.files.size() == files.size() &&
        file_rule_for(word) != file_rule::one_output && !run.whole_run.rule) {
        for (const file_outcome& file : run.whole_run.files) {
            step_report r;
            r.input = file.input;
            r.output = file.ok ? file.output : std::filesystem::path();
            r.ok = file.ok;
            r.text = file.text;
            r.milliseconds = milliseconds_between(start, end);
            reports.push_back(std::move(r));
        }
        return;
    }
    // One report for the run: refused before any file, or one output.
    const auto& file = files.front();
    step_report r;
    r.milliseconds = milliseconds_between(start, end);
    r.input = file;
    r.text = said.last;
    // The run leaves its output in the input's place; a failed file is
    // dropped, and a tool that keeps its inputs wrote nothing in their place.
    const std::filesystem::path written = run.frame ? run.frame_run.last_output : std::filesystem::path();
    if (!state.files.empty() && state.files.front() != file) {
        r.output = state.files.front();
        r.ok = true;
    } else if (!written.empty()) {
        r.output = written;
        r.ok = true;
    }
    reports.push_back(std::move(r));
}

// The step word of a tool, or the error of a word that names none.
std::optional<std::string> tool_word(const tool_registry& tools, std::string_view word, step_run& out) {
    const auto step = classify_step(word);
    if (!step || step->kind != step_kind::tool) {
        out.error = std::string(word) + " is not a tool step word.";
        return std::nullopt;
    }
    if (!tools.has(step->word)) {
        out.error = no_engine_message(step->word);
        return std::nullopt;
    }
    return std::string(step->word);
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
    const auto tool = tool_word(tools, word, out);
    if (!tool) return out;
    // A tool that joins its files into one output (combine) takes every file
    // in one run, as its window takes the whole list; so does the photo
    // album, whose list is its files in either output mode. Others run per
    // file.
    const bool whole = tools.whole_run(*tool) != nullptr &&
                       (file_rule_for(*tool) == file_rule::one_output || base::same_text(*tool, "jpeg_pdf"));
    if (whole) {
        if (!files.empty()) run_files(tools, *tool, settings_line, files, user, last, menu, out.reports);
        return out;
    }
    for (std::size_t k = 0; k < files.size(); ++k) {
        run_files(tools, *tool, settings_line, {files[k]}, user,
                  k + 1 == files.size() ? last : last_engine::freed, menu, out.reports);
    }
    return out;
}

step_run run_step_on_all(const tool_registry& tools, std::string_view word, std::string_view settings_line,
                         const std::vector<std::filesystem::path>& files, base::user_port& user,
                         last_engine last, const menu_options& menu) {
    step_run out;
    const auto tool = tool_word(tools, word, out);
    if (tool && !files.empty()) run_files(tools, *tool, settings_line, files, user, last, menu, out.reports);
    return out;
}

}  // namespace orvane::scripts
