#include "tools/pages/combine/combine_engine.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include "base/list_text.h"
#include "base/text_compare.h"
#include "frame/variables.h"
#include "pdf/library/pdf_library.h"
#include "scripts/recorder.h"
#include "tools/pages/combine/combine_plan.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

struct mode_text {
    const char* failure;
    const char* success;  // before the output's name
    const char* success_end;
};

mode_text texts(int choice) {
    switch (choice) {
        case 0: return {"Unable to combine PDFs", " PDFs combined in ", ""};
        case 1: return {"Unable to interleave as Odd & Even", "Interleaved PDF named ", " created."};
        case 2:
        case 3: return {"Unable to interleave last PDF", "Interleaved PDF named ", " created."};
        case 4: return {"Unable to insert pages PDF", "Inserted PDF named ", " created."};
        default: return {"Unable to replace pages in PDF", "Replaced PDF named ", " created."};
    }
}

// One output from the inputs by a plan built on their page counts. Each
// input is read once, before the output is written, so an input may also
// be the output.
class plan_writer {
public:
    // `several`: the run works on more than one file, so a refusal that
    // does not name its file says which one it was.
    plan_writer(base::user_port& user, bool several) : user_(user), several_(several) {
        doc_.set_import_flags(0xFFFFFFEu | 0x80000000u);
        doc_.set_import_flags2(4);
        doc_.set_use_global_import_files(true);
    }

    // Opens the inputs; nullopt (after saying why) when one cannot be read.
    std::optional<std::vector<int>> open(const std::vector<fs::path>& inputs) {
        handles_.clear();
        std::vector<int> counts;
        for (const auto& in : inputs) {
            const auto opened = doc_.open_import(in);
            if (!opened.result) {
                user_.message(opened.encrypted && several_
                                  ? in.filename().string() + ": " + opened.result.message
                                  : opened.result.message);
                return std::nullopt;
            }
            handles_.push_back(opened.handle);
            counts.push_back(doc_.page_count());
        }
        return counts;
    }

    // The plan goes once its pages are imported: the library holds them.
    bool write(const fs::path& output, combine_plan plan) {
        if (!say(doc_.create_new(output))) return false;
        user_.set_progress_value(0);
        user_.set_progress_maximum(static_cast<int>(plan.size()));
        user_.set_progress_visible(true);
        int current = -1;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            const auto& p = plan[i];
            if (p.input != current && !say(doc_.reopen_import(handles_[static_cast<std::size_t>(p.input)])))
                return false;
            current = p.input;
            if (!say(doc_.import_page(p.page))) return false;
            user_.set_progress_value(static_cast<int>(i + 1));
            user_.repaint();
        }
        combine_plan().swap(plan);
        const pdf::library_result closed = doc_.close_file();
        input_changed_ = input_changed_ || closed.input_changed;
        const bool written = say(closed);
        for (const std::string& note : closed.notes) notes_.push_back(note);
        user_.set_progress_value(0);
        user_.set_progress_visible(false);
        return written;
    }

    // What the outputs written so far told beside their pages.
    const std::vector<std::string>& notes() const { return notes_; }

    // An input was changed by another program while it was read: the
    // library has said so, and that is all the run says of it.
    bool input_changed() const { return input_changed_; }

private:
    bool say(const pdf::library_result& r) {
        if (!r) user_.message(r.message);
        return r.ok;
    }

    base::user_port& user_;
    bool several_ = false;
    bool input_changed_ = false;
    pdf::pdf_library_document doc_;
    std::vector<int> handles_;
    std::vector<std::string> notes_;
};

struct mode_result {
    bool ok = false;
    fs::path output;
    std::vector<fs::path> outputs;
    // Said after the success line: what the mode did beyond its name.
    std::string note;
    // Said in place of the mode's failure line: why nothing was written.
    std::string refusal;
    // Nothing is said in its place: an input changed during the run, which
    // the library has said.
    bool input_changed = false;
};

// Interleaving files of different lengths leaves pages of the longer one
// without a partner; they follow the pairs, and the user is told so.
std::string unpartnered_note(int count, const fs::path& file) {
    if (count <= 0) return {};
    const std::string name = file.filename().string();
    if (count == 1) return "1 page of " + name + " has no partner and follows the pairs.";
    return std::to_string(count) + " pages of " + name + " have no partner and follow the pairs.";
}

mode_result run_mode(int choice, const combine_settings& s, combine_file_list& list, base::user_port& user) {
    mode_result r;
    user.set_caption("Reading PDF");
    user.repaint();
    if (list.size() == 0) {
        user.set_caption("Combine PDF");
        r.refusal = combine_empty_list_text;
        return r;
    }
    const auto paths = list.paths();
    plan_writer writer(user, paths.size() > 1);
    const fs::path first = paths.front();
    const fs::path last = paths.back();
    const char* caption = choice == 4 ? "Inserting PDFs" : choice == 5 ? "Replacing PDFs" : "Combining PDFs";

    if (choice == 3) {
        user.set_caption(caption);
        user.repaint();
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const fs::path out = combine_output_name(paths[i], "_Combined.pdf");
            // The files after this one, the last among them, are read later.
            const auto at = paths.begin() + static_cast<std::ptrdiff_t>(i) + 1;
            if (auto over = output_over_input(paths[i], out, {paths.begin(), at}, {at, paths.end()})) {
                r.refusal = std::move(*over);
                return r;
            }
            r.output = out;
            list.mark(i);
            const auto counts = writer.open({paths[i], last});
            if (!counts || !writer.write(out, join_plan(*counts))) {
                r.input_changed = writer.input_changed();
                return r;
            }
            r.outputs.push_back(out);
        }
    } else {
        std::vector<fs::path> inputs;
        std::string suffix = "_Combined.pdf";
        if (choice == 0) {
            inputs = paths;
            for (std::size_t i = 0; i < paths.size(); ++i) list.mark(i);
        } else if (choice == 1 || choice == 2) {
            inputs = {first, last};
        } else {
            if (paths.size() < 2) {
                r.refusal = combine_two_files_text;
                return r;
            }
            inputs = {first, paths[1]};
            suffix = choice == 4 ? "_Inserted.pdf" : "_Replaced.pdf";
        }
        // Every input is read whole before the one output is written, and
        // the output replaces none of the listed files, read or not.
        r.output = combine_output_name(first, suffix);
        if (auto over = output_over_input(first, r.output, paths, {})) {
            r.refusal = std::move(*over);
            return r;
        }
        user.set_caption(caption);
        user.repaint();
        const auto counts = writer.open(inputs);
        if (!counts) return r;
        std::optional<combine_plan> plan;
        const auto& n = *counts;
        switch (choice) {
            case 0: plan = join_plan(n); break;
            case 1:
                plan = odd_even_plan(n[0], n[1]);
                r.note = unpartnered_note(std::abs(n[0] - n[1]), n[0] > n[1] ? inputs[0] : inputs[1]);
                break;
            case 2: plan = page_from_last_plan(n[0], n[1]); break;
            case 4: plan = insert_plan(s.after, n[0], n[1]); break;
            default: plan = replace_plan(s.replace_page, n[0], n[1]); break;
        }
        if (choice == 4 || choice == 5) {
            // The page field read whole: only the first file's length is
            // left to refuse it.
            if (auto refused = combine_page_refusal(s, n[0], inputs[0].filename().string())) {
                r.refusal = std::move(*refused);
                return r;
            }
        }
        if (!plan || !writer.write(r.output, std::move(*plan))) {
            r.input_changed = writer.input_changed();
            return r;
        }
        r.outputs.push_back(r.output);
    }
    user.set_caption("Combine PDF");
    // A file made for another output condition is combined all the same;
    // the user learns which condition the output keeps.
    for (const std::string& note : writer.notes()) r.note += (r.note.empty() ? "" : "\r") + note;
    r.ok = true;
    return r;
}

// The older run: every file into one output arranged by the boxes, or each
// file with the last; outputs named with "_combined.pdf".
combine_outcome run_own_profile(const combine_settings& s, combine_file_list& list, base::user_port& user) {
    combine_outcome out;
    auto say = [&](std::string message) {
        out.message = std::move(message);
        user.message(out.message);
        return out;
    };
    if (list.size() == 0) return say("There is no file to combine.");
    const auto paths = list.paths();
    plan_writer writer(user, paths.size() > 1);
    if (s.last_pdf) {
        const fs::path& last = paths.back();
        for (std::size_t i = 0; i + 1 < paths.size(); ++i) {
            const fs::path output = output_name(paths[i], "_combined.pdf");
            const auto at = paths.begin() + static_cast<std::ptrdiff_t>(i) + 1;
            if (auto over = output_over_input(paths[i], output, {paths.begin(), at}, {at, paths.end()}))
                return say(std::move(*over));
            const auto counts = writer.open({paths[i], last});
            if (!counts || !writer.write(output, join_plan(*counts))) return out;
            list.mark(i);
            out.output = output;
            out.outputs.push_back(output);
        }
        out.ok = true;
        return say(base::counted(static_cast<std::int64_t>(paths.size() - 1), "PDF file", "PDF files") +
                   " combined with " + last.filename().string());
    }
    user.set_caption("Reading PDF");
    user.repaint();
    const bool two_files = s.last_insert || s.last_replace || (!s.odd_even && s.last_interleave);
    std::vector<fs::path> inputs = paths;
    if (two_files && inputs.size() > 2) inputs.resize(2);
    const auto counts = writer.open(inputs);
    user.set_caption("Combine PDF");
    if (!counts) return out;
    const auto& n = *counts;
    std::optional<combine_plan> plan;
    if (s.last_insert) {
        if (n.size() == 2) plan = insert_plan(s.after, n[0], n[1]);
    } else if (s.last_replace) {
        if (n.size() == 2) plan = replace_count_plan(s.replace_page, n[0], n[1]);
    } else if (s.odd_even) {
        plan = interleave_all_plan(n);
    } else if (s.last_interleave) {
        if (n.size() == 2) plan = page_from_last_plan(n[0], n[1]);
    } else {
        plan = join_plan(n);
    }
    if (!plan || plan->empty()) return say("The page numbers do not fit the files.");
    const fs::path output = output_name(paths.front(), "_combined.pdf");
    if (auto over = output_over_input(paths.front(), output, paths, {})) return say(std::move(*over));
    for (std::size_t i = 0; i < inputs.size(); ++i) list.mark(i);
    if (!writer.write(output, std::move(*plan))) return out;
    out.ok = true;
    out.output = output;
    out.outputs.push_back(output);
    return say(std::to_string(paths.size()) + " PDF files combined as " + output.filename().string());
}

}  // namespace

fs::path combine_output_name(const fs::path& input, const std::string& suffix) {
    return input.parent_path() / (input.stem().string() + suffix);
}

combine_outcome run_combine(const combine_settings& s, combine_file_list& list, base::user_port& user,
                            combine_profile profile) {
    if (profile == combine_profile::own_reader) return run_own_profile(s, list, user);
    const int choice = combine_choice(s);
    combine_outcome out;
    // A run with no file says so before it asks of a page field.
    if (list.size() == 0) {
        user.set_caption("Combine PDF");
        out.message = combine_empty_list_text;
        user.message(out.message);
        return out;
    }
    if (auto refused = combine_page_refusal(s)) {
        user.message(*refused);
        return out;
    }
    const mode_result r = run_mode(choice, s, list, user);
    out.ok = r.ok;
    out.output = r.output;
    out.outputs = r.outputs;
    const mode_text t = texts(choice);
    // The library's message on an input changed during the run is the
    // run's: nothing is said after it.
    if (!r.ok && r.input_changed) return out;
    if (!r.ok) {
        out.message = r.refusal.empty() ? std::string(t.failure) : r.refusal;
    } else {
        const std::string name = r.output.filename().string();
        out.message = choice == 0 ? std::to_string(list.size()) + t.success + name
                                  : std::string(t.success) + name + t.success_end;
        if (!r.note.empty()) out.message += "\r" + r.note;
    }
    user.message(out.message);
    return out;
}

void combine_engine::load_script(base::line_reader& script) {
    const auto line = script.read_line();
    apply_combine_line(settings_, list_, line.value_or(""), state_.files, [this](std::string_view v) {
        return scripts::decode_desc(v, state_.script_key, state_.script_var);
    });
}

void combine_engine::write_script(base::line_writer& script) {
    script.write_line("combine");
    script.write_line(combine_step_line(settings_, file_names_, list_.marks()));
}

bool combine_engine::run(base::user_port& user, base::opener_port& opener) {
    file_names_.clear();
    note_run_started(state_);
    const fs::path first = state_.files.empty() ? fs::path() : state_.files.front();
    state_.files.clear();
    const bool recording = base::same_text(state_.run_mode, "n");
    if (recording) file_names_ = list_.recorded_entries();
    const combine_file_list before = list_;
    const combine_outcome out = run_combine(settings_, list_, user);
    // However the run ended, the button is the tool's again: a caption of
    // a step it left would read as a run still going.
    user.set_caption(combine_description().caption);
    user.set_progress_value(0);
    user.set_progress_visible(false);
    user.repaint();
    if (!out.output.empty()) pdf_out_ = out.output;
    if (out.ok) {
        state_.files = {out.output};
        list_.clear();
    } else {
        // A run refused or failing leaves the window's list as it was, the
        // marks of the rows it went through too (they would read as
        // constant files): the user mends the field and runs again. It
        // hands no file on.
        list_ = before;
        note_run_failed(state_, first);
    }
    // A run refused (an empty list) or failing wrote nothing and is no step.
    if (recording && out.ok)
        scripts::record_steps(state_, [&](base::line_writer& out) { write_script(out); });
    bool close = false;
    if (state_.wait) {
        close = true;
        state_.wait = false;
    }
    std::error_code ec;
    if (state_.view_imposed && !pdf_out_.empty() && fs::exists(pdf_out_, ec)) opener.open(pdf_out_);
    return close;
}

tool_description combine_description() {
    tool_description d;
    d.key = "combine";
    d.title = "Combine PDF";
    d.caption = "Combine PDF";
    d.prompt = "Select PDF files to combine";
    d.help_key = "help_combine";
    d.intake = file_intake::own_list;
    d.has_file_field = false;
    return d;
}

scripts::tool_run_result run_combine_step(const base::settings_line& settings,
                                          const std::vector<fs::path>& files, app_state&,
                                          base::user_port& user) {
    combine_settings s;
    combine_file_list list;
    // The values arrive with the script variables already substituted.
    apply_combine_line(s, list, settings.text(), files, [](std::string_view v) { return std::string(v); });
    const combine_outcome out = run_combine(s, list, user);
    scripts::tool_run_result result;
    // A failed run hands nothing on, though the with-last mode may have
    // written some outputs before it stopped.
    if (out.ok) result.outputs = out.outputs;
    if (out.ok)
        result.files.push_back({files.empty() ? fs::path{} : files.front(), true, out.output, out.message});
    result.summary = out.message;
    return result;
}

}  // namespace orvane
