#include "frame/tool_run.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "base/file_io.h"
#include "frame/step_recording.h"
#include "pdf/page/fonts.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

std::size_t find_pdf(std::string_view name) {
    for (std::size_t i = 0; i + 4 <= name.size(); ++i) {
        if (base::same_text(name.substr(i, 4), ".pdf")) return i;
    }
    return std::string_view::npos;
}

void end_of_file_display(const tool_description& tool, tool_engine& engine, base::user_port& user,
                         bool caption, bool progress_value, bool hide_progress, bool reader) {
    if (caption) {
        user.set_caption(tool.caption);
        user.repaint();
    }
    if (progress_value) user.set_progress_value(0);
    if (hide_progress) user.set_progress_visible(false);
    if (reader) engine.blank();
}

}  // namespace

fs::path output_name(const fs::path& pdf_in, std::string_view suffix) {
    const std::string name = pdf_in.filename().string();
    const std::size_t at = find_pdf(name);
    std::string base = at == std::string_view::npos ? name : name.substr(0, at);
    base.append(suffix);
    return pdf_in.parent_path() / base;
}

void note_run_started(app_state& state) {
    state.run_failed = false;
    state.run_failed_on.clear();
}

void note_run_failed(app_state& state, const fs::path& file) {
    if (state.run_failed) return;
    state.run_failed = true;
    state.run_failed_on = file;
}

void note_run_failed(app_state& state) {
    note_run_failed(state, state.files.empty() ? fs::path() : state.files.front());
}

std::string with_summary_note(std::string summary, std::string_view note) {
    if (note.empty()) return summary;
    if (!summary.empty()) summary += '\r';
    summary.append(note);
    return summary;
}

std::string unwritten_note(std::int64_t unwritten, std::int64_t files) {
    if (unwritten <= 0) return {};
    return std::to_string(unwritten) + " of the " + std::to_string(files) +
           (unwritten == 1 ? " files was not written." : " files were not written.");
}

std::string named_for_file(std::string_view message, std::string_view file) {
    // A name inside another ("a.pdf" in "data.pdf") is not this file's.
    const auto bounds_name = [](char c) {
        return c == ' ' || c == '"' || c == '\'' || c == '(' || c == ')' || c == '/' || c == '\r' ||
               c == '\n' || c == ':' || c == ',' || c == '.' || c == ';';
    };
    for (std::size_t at = message.find(file); !file.empty() && at != std::string_view::npos;
         at = message.find(file, at + 1)) {
        const std::size_t end = at + file.size();
        if ((at == 0 || bounds_name(message[at - 1])) && (end == message.size() || bounds_name(message[end])))
            return std::string(message);
    }
    return std::string(file) + ": " + std::string(message);
}

std::string nothing_written_note(std::int64_t files) {
    if (files <= 1) return {};
    return "None of the " + std::to_string(files) + " files was written.";
}

std::optional<std::string> unwritable_output_name(const fs::path& output) {
    if (output.empty()) return std::nullopt;
    const base::io_status fits = base::name_fits(output);
    if (fits.ok) return std::nullopt;
    return base::unfit_name_message("Unable to write " + output.filename().string(), output, fits);
}

std::optional<std::string> output_over_input(const fs::path& input, const fs::path& output,
                                             const std::vector<fs::path>& read,
                                             const std::vector<fs::path>& unread) {
    if (output.empty()) return std::nullopt;
    if (auto unwritable = unwritable_output_name(output)) return unwritable;
    // The same file however its path is written (a link, another spelling
    // of the folder); an output not written yet is no input.
    const auto names = [&](const std::vector<fs::path>& files) {
        for (const fs::path& file : files) {
            std::error_code ec;
            if (!file.empty() && fs::equivalent(output, file, ec)) return true;
        }
        return false;
    };
    const std::string head =
        "The output of " + input.filename().string() + " is not written: " + output.filename().string();
    if (names(unread)) return head + " is a file this run has yet to read.";
    if (names(read)) return head + " is one of this run's files.";
    return std::nullopt;
}

std::optional<std::string> tool_engine::output_over_run_input(const fs::path& input,
                                                              const fs::path& output) const {
    return output_over_input(input, output, read_inputs_, unread_inputs_);
}

bool drag_looks_like_pdf(std::string_view path, drag_test test) {
    if (test == drag_test::ends_with_pdf) {
        return path.size() >= 4 && base::same_text(path.substr(path.size() - 4), ".pdf");
    }
    const auto first = path.find('.');
    if (first == std::string_view::npos) return false;
    std::string_view rest = path.substr(first + 1);
    return base::same_text(rest.substr(0, rest.find('.')), "pdf");
}

run_outcome run_tool(const tool_description& described, tool_engine& engine, app_state& state,
                     base::user_port& user, base::opener_port& opener) {
    tool_description tool = described;
    engine.describe(tool);
    run_outcome out;
    note_run_started(state);
    auto refusal = engine.check_run();
    if (!refusal) refusal = engine.page_list_refusal(std::nullopt);
    if (refusal) {
        user.message(*refusal);
        out.stopped = true;
        note_run_failed(state);
        return out;
    }

    if (auto* unprintable = engine.unprintable()) unprintable->clear();
    const bool scripting = !state.run_mode.empty();
    const std::vector<fs::path> inputs = state.files;
    engine.set_several_inputs(inputs.size() > 1);
    std::vector<fs::path> next_files;
    std::string last_mess;
    int summarized = 0;  // files written that the summary counts
    std::vector<std::string> summary_lines;
    std::optional<fs::path> first_unwritten;
    // What the tool says of one file of several names that file; the run's
    // own messages name what they are about themselves.
    file_naming_port tool_user(user);
    // A script's step leaves each file's caption as the run set it; a run
    // recorded, written, refused or ended early, ends at the tool's caption
    // with its progress bar put away, so the window kept open while a script
    // is recorded never shows a stage of a run that is over. A replayed
    // step's window closes after it.
    struct caption_at_end {
        base::user_port& user;
        const std::string& caption;
        bool caption_due;
        bool progress_due;
        ~caption_at_end() {
            if (progress_due) {
                user.set_progress_value(0);
                user.set_progress_visible(false);
            }
            if (caption_due) user.set_caption(caption);
            if (caption_due || progress_due) user.repaint();
        }
    } at_end{user, tool.caption,
             base::same_text(state.run_mode, "n") && !tool.script_reset_caption && !inputs.empty(),
             base::same_text(state.run_mode, "n") && !inputs.empty()};

    // The run ends at entry `at`: it and the entries not reached stay in the
    // list as they were.
    const auto end_run_at = [&](std::size_t at) {
        next_files.insert(next_files.end(), inputs.begin() + static_cast<std::ptrdiff_t>(at), inputs.end());
        state.files = std::move(next_files);
        out.ended_early = true;
        note_run_failed(state, inputs[at]);
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const fs::path& pdf_in = inputs[i];
        if (pdf_in.empty()) {
            // The entries not reached stay as they were.
            end_run_at(i);
            return out;
        }
        user.set_file_name("");
        user.set_file_name(pdf_in.filename().string());
        user.repaint();
        user.set_caption("Reading PDF");
        user.repaint();

        write_outcome written;
        bool read = false;
        engine.set_run_inputs({inputs.begin(), inputs.begin() + static_cast<std::ptrdiff_t>(i) + 1},
                              {inputs.begin() + static_cast<std::ptrdiff_t>(i) + 1, inputs.end()});
        engine.begin_file(pdf_in);
        tool_user.set_file(engine.several_inputs() ? pdf_in.filename().string() : std::string());
        // An output whose name no file can bear is refused before its
        // input is read: the refusal would otherwise come after all the work.
        const std::string planned = engine.output_suffix(tool);
        if (auto unwritable =
                planned.empty() ? std::nullopt : unwritable_output_name(output_name(pdf_in, planned))) {
            user.message(*unwritable);
        } else if (auto mb = base::map_file(pdf_in); !mb) {
            user.message("Unable to open " + pdf_in.filename().string());
        } else if (engine.analyze_file(std::move(*mb), tool_user)) {
            read = true;
        }
        // A page list that names none of this file's pages writes nothing
        // for it, an earlier output of its name left as it was.
        bool pages_named = true;
        if (read) {
            if (const auto pages = engine.pages_read()) {
                // Of several files, the one that lacks the page is named.
                const std::string named =
                    engine.several_inputs() ? pdf_in.filename().string() : std::string();
                if (auto refused = engine.page_list_refusal(*pages, named)) {
                    user.message(*refused);
                    pages_named = false;
                }
            }
        }
        const base::input_change change =
            read && pages_named ? engine.input_change_while_read() : base::input_change::none;
        if (change != base::input_change::none) {
            const std::string suffix = engine.output_suffix(tool);
            const fs::path named = suffix.empty() ? pdf_in : output_name(pdf_in, suffix);
            user.message(
                base::input_changed_message(pdf_in.filename().string(), named.filename().string(), change));
        } else if (read && pages_named && engine.check_file(tool_user)) {
            const std::string suffix = engine.output_suffix(tool);
            const fs::path pdf_out = suffix.empty() ? fs::path() : output_name(pdf_in, suffix);
            if (auto over = engine.output_over_run_input(pdf_in, pdf_out)) {
                user.message(*over);
            } else {
                written = engine.write_pdf(pdf_in, pdf_out, tool_user);
                if (written.output.empty()) written.output = pdf_out;
            }
        }
        out.files.push_back({pdf_in, written.written ? written.output : fs::path(), written.mess});
        if (engine.stops_run()) {
            // The user declined to go on: this entry and the ones not
            // reached stay as they were, and nothing after the file runs.
            end_run_at(i);
            return out;
        }
        if (read && !written.written && tool.failure_ends_run) {
            // The outputs of earlier files stay; the entries not reached
            // stay as they were, this file's is dropped.
            if (!scripting) {
                end_of_file_display(tool, engine, user, true, true, true, tool.reset_reader_each_file);
                next_files.push_back(pdf_in);
            }
            next_files.insert(next_files.end(), inputs.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                              inputs.end());
            state.files = std::move(next_files);
            out.failed = true;
            note_run_failed(state, pdf_in);
            return out;
        }
        if (!written.written && !first_unwritten) first_unwritten = pdf_in;
        if (written.written) {
            ++out.written;
            out.last_output = written.output;
            if (written.summary) {
                ++summarized;
                last_mess = written.mess;
                if (!written.summary_line.empty() && std::find(summary_lines.begin(), summary_lines.end(),
                                                               written.summary_line) == summary_lines.end())
                    summary_lines.push_back(written.summary_line);
            }
        }

        if (!scripting) {
            end_of_file_display(tool, engine, user, true, true, true, tool.reset_reader_each_file);
            const bool replace = tool.normal_replaces_input && written.written && !written.keeps_input;
            next_files.push_back(replace ? written.output : pdf_in);
            continue;
        }
        if (!tool.script_replaces_input || (written.written && written.keeps_input)) {
            next_files.push_back(pdf_in);
        } else if (written.written) {
            next_files.push_back(written.output);
        }
        end_of_file_display(tool, engine, user, tool.script_reset_caption, tool.script_reset_progress_value,
                            tool.script_hide_progress, tool.script_reset_reader);
    }
    state.files = std::move(next_files);

    // The count is of the files written: a file refused has said why, and
    // counted among the written it would report a failure as success. What
    // the files before a last refused one wrote is still told after it,
    // never left without a word, and how many were not written with it.
    if (summarized > 0) {
        std::string summary =
            summarized == 1 ? last_mess : tool.plural_prefix + std::to_string(summarized) + tool.plural_text;
        // Several files' summary names the turns their sheets need, each
        // once, as one file's sentence does.
        if (summarized > 1)
            for (const auto& line : summary_lines) summary = with_summary_note(std::move(summary), line);
        out.summary = with_summary_note(
            with_summary_note(std::move(summary),
                              unwritten_note(static_cast<std::int64_t>(inputs.size()) - out.written,
                                             static_cast<std::int64_t>(inputs.size()))),
            engine.summary_note());
        user.message(out.summary);
    }
    // A run that wrote nothing did not do its step: a replay stops after it.
    // Of several files, the user is told that none was written, after the
    // refusals of each: a closing line missing reads as a run not over.
    if (out.written == 0) {
        note_run_failed(state, first_unwritten.value_or(fs::path()));
        out.summary = nothing_written_note(static_cast<std::int64_t>(inputs.size()));
        if (!out.summary.empty()) user.message(out.summary);
    }

    if (const auto* unprintable = engine.unprintable(); unprintable && !unprintable->empty())
        user.message(unprintable->notice());
    engine.after_run(inputs, user);
    if (state.run_mode.empty()) user.set_file_name("");
    if (base::same_text(state.run_mode, "r") && state.wait) {
        out.close_window = true;
        state.wait = false;
    }
    if (base::same_text(state.run_mode, "n") && out.written > 0)
        scripts::record_steps(state, [&](base::line_writer& out) { engine.write_script(out); });
    std::error_code ec;
    if (state.view_imposed && !out.last_output.empty() && fs::exists(out.last_output, ec)) {
        opener.open(out.last_output);
    }
    return out;
}

}  // namespace orvane
