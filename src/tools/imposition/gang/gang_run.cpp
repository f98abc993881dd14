#include "tools/imposition/gang/gang_run.h"

#include <cmath>

#include "base/file_io.h"
#include "base/setting_flags.h"
#include "base/text_compare.h"
#include "defaults/sheet_presets.h"
#include "geometry/colors.h"
#include "geometry/field_text.h"
#include "geometry/number_text.h"
#include "pdf/page_reader.h"
#include "scripts/headless_host.h"
#include "scripts/replay.h"
#include "scripts/tool_side.h"
#include "tools/tool_engines.h"

namespace orvane {

namespace {

constexpr int unit_rows = 4;  // "Change Units to", "mm", "in", "cm"

// A popup value as a row: its leading number cut toward zero; nullopt when
// that is no row of the popup.
std::optional<int> popup_row(std::string_view value, int rows) {
    const double v = std::trunc(geometry::read_number(value));
    if (!(v >= 0) || v >= rows) return std::nullopt;
    return static_cast<int>(v);
}

std::vector<std::string*> lengths(gang_settings& s) {
    return {&s.sh_wd,        &s.sh_ht, &s.prt_wd, &s.prt_ht,      &s.bleed,     &s.bleed_length,
            &s.bleed_offset, &s.xg,    &s.yg,     &s.left_margin, &s.top_margin};
}

}  // namespace

std::string gang_odd_pages_text(std::string_view file_name) {
    return std::string(file_name) + " does not have even number of pages.";
}

std::string gang_result_text(std::size_t inputs_written, const std::filesystem::path& last_output) {
    if (inputs_written == 0) return {};
    if (inputs_written == 1) return "Ganged up file " + last_output.filename().string() + " created.";
    return std::to_string(inputs_written) + " ganged files created.";
}

base::settings_line gang_settings_line(const gang_settings& s) {
    base::settings_line l;
    l.add_index("set_names", s.set_names)
        .add_index("unit", 0)
        .add("sh_wd", s.sh_wd)
        .add("sh_ht", s.sh_ht)
        .add("prt_wd", s.prt_wd)
        .add("prt_ht", s.prt_ht)
        .add("bleed", s.bleed)
        .add("bleed_length", s.bleed_length)
        .add("bleed_offset", s.bleed_offset)
        .add_index("cut_color_picker", s.cut_color_picker)
        .add("cut_mark_color", s.cut_mark_color)
        .add("job_desc", s.job_desc)
        .add("job_desc_size", s.job_desc_size)
        .add("plate_desc", s.plate_desc)
        .add("plate_desc_size", s.plate_desc_size)
        .add("xg", s.xg)
        .add("yg", s.yg)
        .add("left_margin", s.left_margin)
        .add("top_margin", s.top_margin)
        .add_flag("front", s.front)
        .add_flag("back", s.back)
        .add_flag("frontback", s.frontback)
        .add_flag("turn", s.turn)
        .add_flag("cut_mark", s.cut_mark)
        .add_flag("color_strip", s.color_strip)
        .add_radio("gang_type", static_cast<int>(s.type), 3);
    return l;
}

void gang_change_unit(gang_settings& s, geometry::unit from, geometry::unit to) {
    if (from == to) return;
    const std::string from_text = geometry::unit_text(from);
    for (std::string* f : lengths(s)) {
        if (f->empty()) continue;
        *f = geometry::convert_units(geometry::short_number(geometry::read_number(*f)) + from_text, to);
    }
}

void select_gang_preset(gang_settings& s, geometry::unit unit, int row, const gang_presets& presets) {
    if (row < 0 || row >= presets.rows()) return;
    s.set_names = row;
    static const std::vector<std::string> none;
    const auto& names = presets.names ? *presets.names : none;
    const auto& values = presets.values ? *presets.values : none;
    defaults::sheet_preset_fields f;
    f.sh_wd = &s.sh_wd, f.sh_ht = &s.sh_ht, f.prt_wd = &s.prt_wd, f.prt_ht = &s.prt_ht;
    f.left_margin = &s.left_margin, f.top_margin = &s.top_margin;
    f.bleed = &s.bleed, f.bleed_length = &s.bleed_length, f.bleed_offset = &s.bleed_offset;
    f.cut_colour = [&s](std::string_view colour) {
        for (std::size_t r = 0; r < geometry::color_rows.size(); ++r) {
            if (base::same_text(geometry::color_rows[r].name, colour)) {
                s.cut_color_picker = static_cast<int>(r);
                s.cut_mark_color = std::string(geometry::color_row_cmyk(static_cast<int>(r)));
                return;
            }
        }
    };
    defaults::load_sheet_preset(
        row == 0 ? std::string_view("Custom") : std::string_view(names[static_cast<std::size_t>(row - 1)]),
        names, values, unit, f);
}

void apply_gang_line(gang_settings& s, geometry::unit& unit, const base::settings_line& line,
                     const gang_presets& presets) {
    const auto length = [&](std::string& field, const std::string& value) {
        field = value;
        if (auto converted = geometry::length_text_on_change(field, unit)) field = *converted;
    };
    for (const auto& item : line.items()) {
        const std::string& k = item.key;
        const std::string& v = item.value;
        const auto is = [&](std::string_view key) { return base::same_text(k, key); };
        if (is("set_names")) {
            if (auto row = popup_row(v, presets.rows())) select_gang_preset(s, unit, *row, presets);
        } else if (is("unit")) {
            if (auto row = popup_row(v, unit_rows); row && *row > 0) {
                const geometry::unit to = *row == 1   ? geometry::unit::mm
                                          : *row == 2 ? geometry::unit::in
                                                      : geometry::unit::cm;
                gang_change_unit(s, unit, to);
                unit = to;
            }
        } else if (is("cut_color_picker")) {
            if (auto row = popup_row(v, static_cast<int>(geometry::color_rows.size()))) {
                s.cut_color_picker = *row;
                // A replayed custom row has no dialog: the colour follows
                // from the next item.
                s.cut_mark_color = *row == geometry::custom_row ? std::string()
                                                                : std::string(geometry::color_row_cmyk(*row));
            }
        } else if (is("cut_mark_color")) {
            s.cut_mark_color = v;
        } else if (is("job_desc")) {
            s.job_desc = v;
        } else if (is("job_desc_size")) {
            s.job_desc_size = v;
        } else if (is("plate_desc")) {
            s.plate_desc = v;
        } else if (is("plate_desc_size")) {
            s.plate_desc_size = v;
        } else if (is("sh_wd")) {
            length(s.sh_wd, v);
        } else if (is("sh_ht")) {
            length(s.sh_ht, v);
        } else if (is("prt_wd")) {
            length(s.prt_wd, v);
        } else if (is("prt_ht")) {
            length(s.prt_ht, v);
        } else if (is("bleed")) {
            length(s.bleed, v);
        } else if (is("bleed_length")) {
            length(s.bleed_length, v);
        } else if (is("bleed_offset")) {
            length(s.bleed_offset, v);
        } else if (is("xg")) {
            length(s.xg, v);
        } else if (is("yg")) {
            length(s.yg, v);
        } else if (is("left_margin")) {
            length(s.left_margin, v);
        } else if (is("top_margin")) {
            length(s.top_margin, v);
        } else if (is("front")) {
            s.front = base::true_false(v);
        } else if (is("back")) {
            s.back = base::true_false(v);
        } else if (is("frontback")) {
            s.frontback = base::true_false(v);
            if (s.frontback) s.turn = false;
        } else if (is("turn")) {
            s.turn = base::true_false(v);
            if (s.turn) s.frontback = false;
        } else if (is("cut_mark")) {
            s.cut_mark = base::true_false(v);
        } else if (is("color_strip")) {
            s.color_strip = base::true_false(v);
        } else if (is("gang_type")) {
            // Three members; parts past the third are no member.
            std::size_t start = 0;
            for (int member = 0; member < 3 && start <= v.size(); ++member) {
                const auto comma = v.find(',', start);
                const std::string part =
                    v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (base::true_false(part)) s.type = static_cast<gang_type>(member);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        }
    }
}

scripts::tool_run_result run_gang(const gang_settings& settings,
                                  const std::vector<std::filesystem::path>& files, geometry::unit u,
                                  const gang_file_options& options, base::user_port& user, bool* stopped) {
    scripts::tool_run_result run;
    if (stopped) *stopped = false;
    std::size_t written = 0;
    std::filesystem::path last_output;
    bool filter_warning = false;
    for (const auto& in : files) {
        scripts::file_outcome outcome;
        outcome.input = in;
        user.set_file_name(in.filename().string());
        user.set_caption("Reading PDF");
        pdf::reader_state reader;
        reader.options = gang_reader_options();
        auto bytes = base::read_file(in);
        if (!bytes) {
            outcome.text = "Unable to read " + in.filename().string();
            user.message(outcome.text);
            run.files.push_back(std::move(outcome));
            continue;
        }
        reader.mb = base::file_bytes(std::move(*bytes));
        pdf::blank(reader);
        if (!pdf::analyze(reader, user)) {
            run.files.push_back(std::move(outcome));
            continue;
        }
        if (settings.two_sided() && reader.pages.size() % 2 == 1) {
            // The run stops here; what earlier files wrote stays the list.
            user.message(gang_odd_pages_text(in.filename().string()));
            user.set_caption("Impose Pages");
            if (stopped) *stopped = true;
            return run;
        }
        const auto front =
            write_gang_file(reader, in, settings, u, gang_side::front, options, user, filter_warning);
        if (!front.written) {
            run.files.push_back(std::move(outcome));
            continue;
        }
        run.outputs.push_back(front.output);
        last_output = front.output;
        outcome.ok = true;
        outcome.output = front.output;
        if (settings.two_sided()) {
            const auto back =
                write_gang_file(reader, in, settings, u, gang_side::back, options, user, filter_warning);
            // A back file that failed is no output.
            if (back.written) {
                run.outputs.push_back(back.output);
                last_output = back.output;
            }
        }
        ++written;
        run.files.push_back(std::move(outcome));
    }
    user.set_caption("Impose Pages");
    run.summary = gang_result_text(written, last_output);
    if (!run.summary.empty()) user.message(run.summary);
    return run;
}

void gang_work_and_turn(const std::vector<std::filesystem::path>& outputs, app_state& state,
                        scripts::tool_step_host& host) {
    state.files = outputs;
    scripts::execute_script_text(gang_work_and_turn_script, state, host);
}

scripts::tool_run_result run_gang_step(const base::settings_line& line,
                                       const std::vector<std::filesystem::path>& files, app_state& state,
                                       base::user_port& user) {
    gang_settings settings;
    geometry::unit u = geometry::unit_from_text(state.pref_unit);
    apply_gang_line(settings, u, line, {&state.default_group_name, &state.default_group_val});
    state.pref_unit = geometry::unit_text(u);
    gang_file_options options;
    options.ignore_bookmarks = state.ignore_bookmarks;
    options.filters = state.filters;
    const base::system_clock clock;
    options.date = base::current_date_string(clock);
    options.plate.plate_desc = settings.plate_desc;
    options.plate.plate_desc_size = settings.plate_desc_size;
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
