#include "tools/album/album_engine.h"

#include "base/text_compare.h"
#include "frame/run_modes.h"
#include "frame/variables.h"
#include "geometry/units.h"
#include "scripts/recorder.h"
#include "tools/album/album_dialogs.h"
#include "tools/album/album_grid.h"
#include "tools/album/album_grid_run.h"
#include "tools/album/album_list.h"
#include "tools/album/album_run.h"
#include "tools/album/album_settings.h"

namespace orvane {

tool_description album_tool_description() {
    tool_description d;
    d.key = "jpeg_pdf";
    d.title = "JPEG to PHOTO ALBUM";
    d.caption = "Convert JPEG to PDF";
    d.prompt = "Select JPEG files to convert to PDF";
    d.help_key = "help_jpeg_pdf";
    d.intake = file_intake::own_list;
    d.has_file_field = false;
    return d;
}

std::string album_tool_engine::unit() const {
    const char* units[] = {"mm", "in", "cm"};
    return settings_.unit_menu >= 0 && settings_.unit_menu < 3 ? units[settings_.unit_menu] : "mm";
}

album_list_options album_list_options_of(const album_settings& s, const std::string& unit) {
    album_list_options o;
    o.unit = unit;
    o.alb_wd = s.alb_wd.line_text();
    o.alb_ht = s.alb_ht.line_text();
    o.horizontal = s.hor_ver == 0;
    o.blanks = s.blanks;
    o.auto_size = s.auto_size;
    o.split = s.split_jpeg;
    o.min_res = s.min_res;
    o.name_sort = s.name_sort;
    o.check_orientation = s.check_orientation;
    // The grid album draws every picture over its cell, whatever the fit.
    o.fill = s.fit != 0 && !album_grid_wanted(s.rows, s.columns);
    o.room = album_page_room_of(s, geometry::unit_from_text(unit));
    if (s.keep_album_size == 1 || s.keep_album_size == 2) o.keep_album_size = s.keep_album_size == 1;
    return o;
}

album_intake_result album_take_jpegs(album_settings& s, album_list& list,
                                     const std::vector<std::filesystem::path>& files, const std::string& unit,
                                     base::user_port& user, album_intake_kind kind) {
    album_list_options o = album_list_options_of(s, unit);
    const bool replayed = kind == album_intake_kind::replay;
    // The user answers the proportion question at each intake of the
    // window; a replayed step's rows take the sizes typed into them.
    if (!replayed) o.keep_album_size.reset();
    if (replayed) {
        o.typed = album_typed_rows_from(s.row_sizes);
        o.order = s.row_order;
        o.fit_order = s.fit_order;
    }
    album_intake_result r = list.intake(files, o, user, kind != album_intake_kind::drop);
    if (r.kept_album_size) s.keep_album_size = *r.kept_album_size ? 1 : 2;
    // A replayed step's switch and opening are the recorded ones, and its
    // warnings were accepted when the step was recorded: only a run that
    // went on past them records one.
    if (replayed) {
        r.split_ticked = false;
        r.hor_ver.reset();
        list.clear_marks();
    }
    if (r.split_ticked) s.split_jpeg = true;
    return r;
}

album_list_options album_tool_engine::list_options() const {
    return album_list_options_of(settings_, unit());
}

album_intake_result album_tool_engine::take_jpegs(const std::vector<std::filesystem::path>& files,
                                                  album_intake_kind kind, base::user_port& user) {
    return album_take_jpegs(settings_, list_, files, unit(), user, kind);
}

void album_tool_engine::take_replayed_jpegs() {
    base::silent_user_port quiet;
    take_jpegs(replayed_files_, album_intake_kind::replay, quiet);
}

bool album_tool_engine::refit() { return list_.refit(list_options()); }

void album_tool_engine::report_fit(base::user_port& user) {
    if (!list_.unreported()) return;
    list_.report_fit(list_options(), user);
    if (const auto answer = list_.proportion_answer()) settings_.keep_album_size = *answer ? 1 : 2;
}

void album_tool_engine::load_script(base::line_reader& script) {
    const auto line = script.read_line();
    apply_album_settings_line(line.value_or(""), settings_, [this](std::string_view v) {
        return scripts::decode_desc(v, state_.script_key, state_.script_var);
    });
    replayed_line_ = base::settings_line::parse(line.value_or(""));
    replayed_files_ = state_.files;
    take_replayed_jpegs();
}

void album_tool_engine::write_script(base::line_writer& script) {
    script.write_line("jpeg_pdf");
    script.write_line(album_settings_line(settings_));
}

album_run_result album_tool_engine::run(
    base::user_port& user, const std::function<std::string(const std::string&)>& ask_name,
    const std::function<std::string(const std::string&, const std::string&)>& fill_variables,
    std::optional<std::vector<std::string>> selected) {
    album_run_ports ports{user, ask_name, "", {}, decoded_size};
    if (fill_variables) {
        ports.fill_variables = [&](const std::string& title, const std::string& text) {
            state_.var_text_title = title;
            state_.var_text_template = fill_variables(title, text);
            return state_.var_text_template;
        };
    }
    // The grid album is a run of its own: it ends with its file, without a
    // message, a hand-over or a recorded step.
    if (album_grid_wanted(settings_.rows, settings_.columns)) {
        album_run_result grid = album_grid_run(settings_, list_, unit(), saved_, ports);
        if (grid.finished) list_.clear_marks();
        return grid;
    }
    album_run_result r = album_run(settings_, list_, unit(), saved_, ports, std::move(selected));
    if (!r.finished || r.written.empty()) note_run_failed(state_);
    if (!r.finished) return r;
    // The warning marks end with the run, before its step is recorded.
    list_.clear_marks();
    if (!state_.run_mode.empty() && !r.written.empty()) {
        if (settings_.combine_jpegs)
            state_.files = {r.written.back()};
        else
            state_.files = r.row_outputs;
    }
    if (base::same_text(state_.run_mode, scripts::run_mode_recording) && state_.script_file_out.is_open() &&
        !r.written.empty()) {
        settings_.row_sizes = album_typed_rows_text(list_.rows());
        const album_list_options listed = list_options();
        settings_.row_order = list_.order_text(listed);
        settings_.fit_order = list_.fit_order_text(listed);
        scripts::record_steps(state_, [&](base::line_writer& out) { write_script(out); });
    }
    return r;
}

album_run_result album_tool_engine::start(
    base::user_port& user, const std::function<std::string(const std::string&)>& ask_name,
    const std::function<std::string(const std::string&, const std::string&)>& fill_variables) {
    note_run_started(state_);
    // A length that is no length is named before the sheet's two sides are
    // compared, so "70,5" is refused as typed.
    auto refusal = album_run_refusal(list_.rows().size(), "", "");
    if (!refusal) refusal = album_length_refusal(settings_, unit());
    if (!refusal) refusal = album_run_refusal(list_.rows().size(), settings_.sh_wd, settings_.sh_ht);
    if (!refusal) refusal = album_off_page_refusal(settings_, list_, geometry::unit_from_text(unit()));
    // A page list that names no page of the album writes nothing.
    if (!refusal)
        refusal = scripts::page_list_refusal_of(album_settings_table(), settings_, list_.total_pages());
    if (refusal) {
        user.message(*refusal);
        note_run_failed(state_);
        return {};
    }
    if (album_grid_wanted(settings_.rows, settings_.columns)) {
        report_fit(user);
        return run(user, ask_name, fill_variables);
    }
    // Pages saved by an earlier run are told of before anything is asked:
    // the warnings of a quiet fit come after.
    album_saved_pages recorded(saved_);
    auto selected = album_select_pages(settings_.select_pages, list_.total_pages(), saved_, user);
    if (!selected) {
        note_run_failed(state_);
        return {};
    }
    // Rows fitted quietly as settings changed: their warnings, and the
    // proportion question, come before the run's own question.
    report_fit(user);
    album_run_result r = run(user, ask_name, fill_variables, std::move(selected));
    if (r.finished) recorded.keep();
    return r;
}

scripts::tool_run_result run_album_step(const base::settings_line& settings,
                                        const std::vector<std::filesystem::path>& files, app_state& state,
                                        base::user_port& user) {
    album_settings s;
    // The values arrive with the script variables already substituted.
    apply_album_settings_line(settings.text(), s, {});
    const char* units[] = {"mm", "in", "cm"};
    const std::string unit = s.unit_menu >= 0 && s.unit_menu < 3 ? units[s.unit_menu] : "mm";
    if (auto refusal = album_length_refusal(s, unit)) {
        user.message(*refusal);
        scripts::tool_run_result refused;
        refused.summary = *refusal;
        return refused;
    }

    album_list list;
    album_take_jpegs(s, list, files, unit, user, album_intake_kind::replay);

    std::vector<std::string> saved;
    album_run_ports ports{
        user, [](const std::string& proposed) { return proposed_album_name(proposed); }, "", {}, {}};
    const album_run_result run = album_run(s, list, unit, saved, ports);

    scripts::tool_run_result result;
    result.outputs = run.written;
    if (s.combine_jpegs) {
        result.rule = scripts::file_rule::one_output;
        if (!run.written.empty())
            result.files.push_back(
                {files.empty() ? std::filesystem::path{} : files.front(), true, run.written.back(), ""});
    } else {
        for (const auto& out : run.written) result.files.push_back({out, true, out, ""});
    }
    if (!run.finished) result.summary = "The album was not written.";
    (void)state;
    return result;
}

}  // namespace orvane
