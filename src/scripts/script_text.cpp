#include "scripts/script_text.h"

#include "base/file_io.h"
#include "base/input_text.h"
#include "base/text_compare.h"
#include "frame/step_words.h"
#include "geometry/units.h"

namespace orvane::scripts {

std::string next_line(base::line_reader& reader) { return reader.read_line().value_or(std::string()); }

bool is_description_line(std::string_view line) {
    return base::same_text(line.substr(0, line.find('~')), "Description");
}

namespace {

// The text between a line's first and second "~" (to its end without a second).
std::string second_field(std::string_view line) {
    const std::size_t t1 = line.find('~');
    if (t1 == std::string_view::npos) return {};
    const std::string_view rest = line.substr(t1 + 1);
    return std::string(rest.substr(0, rest.find('~')));
}

bool first_step_runs_without_files(std::string_view word) {
    return base::same_text(word, "wait") || base::same_text(word, "blank_pdf");
}

void append_steps(std::string& out, const script_doc& doc) {
    for (const auto& step : doc.steps) {
        out += step.word;
        out += script_line_end;
        if (takes_parameter_line(step.word)) {
            out += step.params;
            out += script_line_end;
        }
    }
}

}  // namespace

std::optional<unknown_step> find_unknown_step(std::string_view text,
                                              const std::vector<std::string>& open_windows) {
    base::line_reader reader;
    reader.open_text(text);
    std::size_t number = 0;
    while (!reader.at_end()) {
        const std::string line = next_line(reader);
        ++number;
        if (line.empty() || is_description_line(line)) continue;
        const auto step = classify_step(line);
        if (!step) return unknown_step{number, line};
        const bool passed_over =
            step->kind == step_kind::tool && base::find_text(open_windows, step->word) >= 0;
        if (takes_parameter_line(step->word) && !passed_over) {
            next_line(reader);
            ++number;
        }
    }
    return std::nullopt;
}

std::string unknown_step_message(const unknown_step& unknown) {
    return "Line " + std::to_string(unknown.line) + " of the script names no known step: " + unknown.word;
}

script_doc load_script_text(std::string_view text, const std::vector<std::string>& open_windows) {
    script_doc doc;
    doc.unknown = find_unknown_step(text, open_windows);
    base::line_reader reader;
    reader.open_text(text);
    while (!reader.at_end()) {
        std::string line = next_line(reader);
        if (is_description_line(line)) {
            doc.description = base::replace_all(second_field(line), "|", "\r\n");
            continue;
        }
        script_step step;
        step.word = std::move(line);
        if (doc.steps.empty()) doc.runs_without_files = first_step_runs_without_files(step.word);
        if (takes_parameter_line(step.word)) {
            step.params = next_line(reader);
            collect_variables(step.params, doc.variables);
        }
        doc.steps.push_back(std::move(step));
    }
    return doc;
}

std::string refused_name_message(std::string_view name) {
    return "Not a valid script name: " + std::string(name);
}

bool is_safe_script_name(std::string_view name) {
    return base::is_safe_file_name(name) && name.front() != '.';
}

std::optional<script_doc> load_script(app_state& state, std::string_view name, base::user_port& user) {
    if (!base::is_safe_file_name(name)) {
        user.message(refused_name_message(name));
        return std::nullopt;
    }
    state.script_name = state.scripts_folder / (std::string(name) + std::string(script_extension));
    std::error_code ec;
    if (!std::filesystem::exists(state.script_name, ec)) {
        user.message("This script does not exist.");
        return std::nullopt;
    }
    const auto text = base::read_file(state.script_name);
    if (!text) {
        user.message("Unable to read script " + std::string(name));
        return std::nullopt;
    }
    script_doc doc = load_script_text(*text, state.openwindows);
    if (doc.unknown) user.message(unknown_step_message(*doc.unknown));
    return doc;
}

std::vector<std::string> list_scripts(const std::filesystem::path& scripts_folder) {
    std::vector<std::string> names;
    for (const auto& f : base::list_files(scripts_folder)) {
        if (f.size() > script_extension.size() &&
            base::same_text(std::string_view(f).substr(f.size() - script_extension.size()),
                            script_extension)) {
            names.push_back(f.substr(0, f.size() - script_extension.size()));
        }
    }
    return names;
}

void collect_variables(std::string_view line, std::vector<std::string>& names) {
    // Braces are read as in the descriptions' templates: a name runs to the
    // first "}" after its "{", and an unclosed "{" ends the scan.
    for (const base::template_variable& v : base::find_variables(line)) {
        if (base::find_text(names, v.name) < 0) names.emplace_back(v.name);
    }
}

std::string description_for_recording(std::string_view description) {
    return base::replace_all(base::replace_all(description, "\n", ""), "\r", "|");
}

std::string description_for_export(std::string_view description) {
    // A text area may deliver LF alone; a break left in the line would cut
    // the description line in two and make its second half a step.
    return base::replace_all(base::replace_all(base::replace_all(description, "\r\n", "|"), "\r", "|"), "\n",
                             "|");
}

std::string description_for_rewrite(std::string_view description) {
    return base::replace_all(base::replace_all(base::replace_all(description, "\n", "|"), "\r", "|"), "||",
                             "|");
}

std::string export_script_text(const script_doc& doc) {
    std::string out = "Description~" + description_for_export(doc.description);
    out += script_line_end;
    append_steps(out, doc);
    return out;
}

std::string rewrite_script_text(const script_doc& doc) {
    std::string out;
    if (doc.description != no_description) {
        out = "description~" + description_for_rewrite(doc.description);
        out += script_line_end;
    }
    append_steps(out, doc);
    return out;
}

std::string message_line(std::string_view typed) {
    return base::replace_all(base::replace_all(base::replace_all(typed, "\n", "|"), "\r", "|"), "||", "|");
}

std::string message_display_text(std::string_view line) { return base::replace_all(line, "|", "\n\r"); }

}  // namespace orvane::scripts
