#include "tools/imposition/gang/gang_run.h"

#include "base/file_io.h"
#include "base/list_text.h"
#include "base/setting_flags.h"
#include "base/text_compare.h"
#include "frame/tool_run.h"
#include "frame/tool_side.h"
#include "pdf/reader/page_reader.h"
#include "scripts/headless_host.h"
#include "scripts/replay.h"
#include "tools/tool_engines.h"

namespace orvane {

std::string gang_odd_pages_text(std::string_view file_name) {
    return std::string(file_name) + " does not have even number of pages.";
}

namespace {

// The sheet the press meets is the one to name: after the file's name.
std::string on_turned_sheet(std::string_view turned) {
    return turned.empty() ? std::string() : " on " + std::string(turned);
}

// Lines after the result sentence, each on a line of its own; past a few,
// a count of the rest.
std::string listed_lines(const std::vector<std::string>& lines, std::string_view one, std::string_view many,
                         std::string_view before) {
    if (lines.empty()) return {};
    const base::cut_list cut =
        base::cut_list_text(lines, "\r", base::limits::max_listed_lines, std::string::npos);
    return "\r" + base::with_left_out_line(cut, one, many, before);
}

}  // namespace

std::string gang_result_text(std::size_t inputs_written,
                             const std::vector<std::filesystem::path>& last_outputs,
                             std::string_view turned) {
    if (inputs_written == 0 || last_outputs.empty()) return {};
    if (inputs_written == 1) {
        // A two-sided run writes the front and the back file: both go to
        // press, so both are named.
        const char* files = last_outputs.size() > 1 ? "Ganged up files " : "Ganged up file ";
        return files + gang_file_names(last_outputs) + " created" + on_turned_sheet(turned) + ".";
    }
    return base::counted(inputs_written, "ganged file", "ganged files") + " created.";
}

std::string gang_turned_line(const std::vector<std::filesystem::path>& outputs, std::string_view turned) {
    return gang_file_names(outputs) + (outputs.size() > 1 ? " are" : " is") + on_turned_sheet(turned) + ".";
}

std::string gang_left_off_lines(const std::vector<std::string>& lines) {
    return listed_lines(lines, " more sheet.", " more sheets.", "Pages were also left off ");
}

base::settings_line gang_settings_line(const gang_settings& s) {
    return base::settings_line::parse(gang_form::table().line(s));
}

scripts::tool_run_result run_gang(const gang_settings& settings,
                                  const std::vector<std::filesystem::path>& files, geometry::unit u,
                                  const gang_file_options& options, base::user_port& user, bool* stopped) {
    scripts::tool_run_result run;
    if (stopped) *stopped = false;
    std::size_t written = 0;
    bool backs_written = false;
    std::vector<std::filesystem::path> last_outputs;
    // The sheet every input lays out on, where it lies turned.
    const std::string turned_sheet = gang_turned_sheet_text(settings, u);
    bool last_turned = false;
    std::vector<std::string> turned_lines;  // a line per input whose sheet lies turned
    std::vector<std::string> left_off;      // a line per sheet that left pages off
    const auto note_left_off = [&](const gang_file_result& file) {
        for (const std::string& unfit : file.unfit_backs) left_off.push_back(unfit);
        std::string text = gang_left_off_text(file.output, file.sheet.left_off);
        if (!text.empty()) left_off.push_back(std::move(text));
    };
    bool filter_warning = false;
    // Every length field and count reads whole or is refused naming it, once for the
    // run, before a file is read.
    const std::string refused = gang_form::table().typed_refusal(settings, u);
    file_naming_port file_user(user);
    for (const auto& in : files) {
        file_user.set_file(files.size() > 1 ? in.filename().string() : std::string());
        scripts::file_outcome outcome;
        outcome.input = in;
        if (!refused.empty()) {
            outcome.text = refused;
            user.message(refused);
            run.files.push_back(std::move(outcome));
            continue;
        }
        user.set_file_name(in.filename().string());
        user.set_caption("Reading PDF");
        pdf::reader_state reader;
        reader.options = gang_reader_options();
        // Mapped, as every tool reads its input: a long file's bytes are
        // let go of as the reader passes them, never held whole.
        auto bytes = base::map_file(in);
        if (!bytes) {
            outcome.text = "Unable to read " + in.filename().string();
            user.message(outcome.text);
            run.files.push_back(std::move(outcome));
            continue;
        }
        reader.mb = std::move(*bytes);
        pdf::blank(reader);
        if (!pdf::analyze(reader, file_user)) {
            run.files.push_back(std::move(outcome));
            continue;
        }
        // A file another program changed while it was read is named so,
        // and nothing is written of it.
        if (const base::input_change change = reader.mb.change(); change != base::input_change::none) {
            outcome.text = base::input_changed_message(
                in.filename().string(), gang_output_path(in, settings, gang_side::front).filename().string(),
                change);
            user.message(outcome.text);
            run.files.push_back(std::move(outcome));
            continue;
        }
        // The layout reads the boxes the analysis measured; the few pages
        // the sheet draws are read again as it is written, and the values
        // parsed of every page of a long file go.
        pdf::forget_parsed_objects(reader);
        if (settings.two_sided() && reader.pages.size() % 2 == 1) {
            // The run stops here; what earlier files wrote stays the list.
            user.message(gang_odd_pages_text(in.filename().string()));
            user.set_caption("Impose Pages");
            user.set_file_name("");
            if (stopped) *stopped = true;
            return run;
        }
        // Neither side replaces a file of this run, read or still to be read.
        const auto at = files.begin() + (&in - files.data()) + 1;
        const std::vector<std::filesystem::path> read(files.begin(), at), unread(at, files.end());
        std::optional<std::string> over =
            output_over_input(in, gang_output_path(in, settings, gang_side::front), read, unread);
        if (!over && settings.two_sided())
            over = output_over_input(in, gang_output_path(in, settings, gang_side::back), read, unread);
        if (over) {
            outcome.text = *over;
            user.message(*over);
            run.files.push_back(std::move(outcome));
            continue;
        }
        const auto front =
            write_gang_file(reader, in, settings, u, gang_side::front, options, file_user, filter_warning);
        if (!front.written) {
            run.files.push_back(std::move(outcome));
            continue;
        }
        run.outputs.push_back(front.output);
        last_outputs = {front.output};
        note_left_off(front);
        outcome.ok = true;
        outcome.output = front.output;
        if (settings.two_sided()) {
            const auto back =
                write_gang_file(reader, in, settings, u, gang_side::back, options, file_user, filter_warning);
            // A back file that failed is no output.
            if (back.written) {
                run.outputs.push_back(back.output);
                last_outputs.push_back(back.output);
                note_left_off(back);
                backs_written = true;
            }
        }
        // A two-sided sheet turns whole, its back with its front.
        last_turned = front.details.switched;
        if (last_turned) turned_lines.push_back(gang_turned_line(last_outputs, turned_sheet));
        ++written;
        run.files.push_back(std::move(outcome));
    }
    user.set_caption("Impose Pages");
    // The field shows no file once the run is over, in every run mode.
    user.set_file_name("");
    run.summary = gang_result_text(written, last_outputs, last_turned ? turned_sheet : std::string_view());
    // The count is of the files written; those refused are told after it.
    if (!run.summary.empty())
        run.summary =
            with_summary_note(run.summary, unwritten_note(static_cast<std::int64_t>(files.size() - written),
                                                          static_cast<std::int64_t>(files.size())));
    if (!run.summary.empty() && written > 1)
        run.summary +=
            listed_lines(turned_lines, " more file.", " more files.", "Sheets were also turned for ");
    // A back goes to press (a two-sided run's, or a one-sided Back run's):
    // the press is told how the sheet goes back.
    const std::string_view turn = sheet_turn_text(gang_sheet_turn(settings));
    if (!run.summary.empty() && (backs_written || !settings.two_sided()) && !turn.empty())
        run.summary += "\r" + std::string(turn) + ".";
    if (!run.summary.empty() && backs_written && settings.turn && options.halves_only)
        run.summary += "\r" + std::string(gang_halves_only_text);
    if (!run.summary.empty())
        run.summary = with_summary_note(run.summary + gang_left_off_lines(left_off), options.summary_note);
    if (written == 0 && refused.empty())
        run.summary = nothing_written_note(static_cast<std::int64_t>(files.size()));
    if (!run.summary.empty()) user.message(run.summary);
    return run;
}

void gang_work_and_turn(const std::vector<std::filesystem::path>& outputs, app_state& state,
                        scripts::tool_step_host& host) {
    state.files = outputs;
    scripts::execute_script_text(gang_work_and_turn_script, state, host);
}

sheets::plate gang_plate(const gang_settings& s, const gang_fields& f, const app_state& state) {
    sheets::plate plate;
    // The settings name the plate; a name this machine's presets lack is no
    // plate.
    const int row =
        sheets::is_none(s.plate_name) ? -1 : base::find_text(state.default_plate_name, s.plate_name);
    if (row >= 0) {
        plate.name = state.default_plate_name[static_cast<std::size_t>(row)];
        plate.pl_x = f.plate.pl_x, plate.pl_y = f.plate.pl_y, plate.pl_o = f.plate.pl_o,
        plate.pl_g = f.plate.pl_g;
    }
    plate.plate_desc = s.plate_desc;
    plate.plate_desc_size = s.plate_desc_size;
    return plate;
}

gang_step_form::gang_step_form(app_state& state, const base::settings_line& line)
    : form(settings, view, fields, state.pref_unit,
           {&state.default_group_name, &state.default_group_val, &state.default_plate_name,
            &state.default_plate_val}) {
    form.open();
    form.apply_line(line);
}

scripts::tool_run_result run_gang_step(const base::settings_line& line,
                                       const std::vector<std::filesystem::path>& files, app_state& state,
                                       base::user_port& user) {
    gang_step_form step(state, line);
    const gang_settings& settings = step.settings;
    const geometry::unit u = step.form.unit();
    gang_file_options options;
    options.ignore_bookmarks = state.ignore_bookmarks;
    options.filters = state.filters;
    const base::system_clock clock;
    options.date = base::current_date_string(clock);
    options.plate = gang_plate(settings, step.fields, state);
    options.summary_note = sheets::missing_plate_note(step.view.missing_plate);
    options.halves_only = !state.run_mode.empty();
    auto run = run_gang(settings, files, u, options, user);
    if (state.run_mode.empty() && settings.turn && !run.outputs.empty()) {
        const auto tools = tools::builtin_tools();
        scripts::headless_host host(tools, user);
        gang_work_and_turn(run.outputs, state, host);
        run.outputs = state.files;
    }
    return run;
}

}  // namespace orvane
