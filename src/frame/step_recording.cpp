#include "frame/step_recording.h"

#include "base/text_compare.h"
#include "frame/run_modes.h"
#include "frame/step_words.h"
#include "geometry/units.h"

namespace orvane::scripts {

std::string with_step_unit(std::string_view settings_line, std::string_view pref_unit) {
    std::string line(settings_line);
    if (!line.empty()) line += '|';
    line += std::string(step_unit_key) + "~" + geometry::unit_text(geometry::unit_from_text(pref_unit));
    return line;
}

step_unit split_step_unit(std::string_view settings_line) {
    // The line's items are one set: the unit item holds for every length of
    // the line wherever it stands, so it is found before any item is read.
    // An item naming no unit is no step unit and stays for the tool.
    step_unit out;
    std::size_t kept = 0;
    std::size_t start = 0;
    while (start <= settings_line.size()) {
        std::size_t bar = settings_line.find('|', start);
        if (bar == std::string_view::npos) bar = settings_line.size();
        const std::string_view item = settings_line.substr(start, bar - start);
        const std::size_t tilde = item.find('~');
        std::optional<geometry::unit> named;
        if (tilde != std::string_view::npos && base::same_text(item.substr(0, tilde), step_unit_key)) {
            // Read as every item's value is: up to a second "~".
            std::string_view value = item.substr(tilde + 1);
            value = base::trim_blanks(value.substr(0, value.find('~')));
            for (const geometry::unit u : {geometry::unit::mm, geometry::unit::cm, geometry::unit::in})
                if (base::same_text(value, geometry::unit_text(u))) named = u;
        }
        if (!named) {
            if (kept++ > 0) out.line += '|';
            out.line += item;
        } else if (!out.unit) {
            out.unit = geometry::unit_text(*named);
        }
        start = bar + 1;
    }
    return out;
}

void record_tool_step(app_state& state, std::string_view word, std::string_view settings_line) {
    if (!base::same_text(state.run_mode, run_mode_recording)) return;
    state.script_file_out.write_line(word);
    state.script_file_out.write_line(with_step_unit(settings_line, state.pref_unit));
}

void record_steps(app_state& state, const std::function<void(base::line_writer&)>& write) {
    if (!base::same_text(state.run_mode, run_mode_recording)) return;
    base::line_writer steps;
    // Only collected: the scratch writer is never closed into a file.
    steps.open(state.script_file_out.file(), false);
    write(steps);
    base::line_reader reader;
    reader.open_text(steps.text());
    while (!reader.at_end()) {
        const std::string word = reader.read_line().value_or(std::string());
        const auto step = classify_step(word);
        if (step && step->kind == step_kind::tool)
            record_tool_step(state, word, reader.read_line().value_or(std::string()));
        else
            state.script_file_out.write_line(word);
    }
}

}  // namespace orvane::scripts
