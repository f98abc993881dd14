#include "tools/imposition/ups/ups_engine.h"

#include <vector>

#include "base/setting_flags.h"
#include "defaults/sheet_presets.h"
#include "geometry/number_text.h"
#include "pdf/object_text.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/font_writer.h"
#include "pdf/writer/form_object.h"
#include "tools/imposition/imposition_writer.h"
#include "tools/imposition/ups/ups_halves.h"
#include "tools/imposition/ups/ups_layout.h"
#include "tools/imposition/ups/ups_mixed.h"
#include "tools/imposition/ups/ups_output.h"
#include "tools/imposition/ups/ups_step_repeat.h"

namespace orvane {

ups_engine::ups_engine(app_state& state, const base::clock_port& clock)
    : form_step_engine(state, reporting_reader_options()), clock_(clock) {
    // The engine starts where the window's opening leaves the form, so a
    // replayed step applies its line over the same values with or without
    // a window.
    form().open();
}

ups_form ups_engine::form(ups_form::custom_color custom, base::user_port* user) {
    return ups_form(settings_, plate_, view_, geometry::unit_from_text(state_.pref_unit),
                    defaults::preset_lists_of(state_), std::move(custom), user);
}

sheets::plate ups_engine::run_plate() const {
    sheets::plate p = plate_;
    p.name = settings_.plate_name;
    p.sheet_outline = settings_.sheet_outline;
    p.side_lay = settings_.side_lay;
    p.plate_desc = settings_.plate_desc;
    p.plate_desc_size = settings_.plate_desc_size;
    return p;
}

void ups_engine::change_unit(geometry::unit to) {
    form().change_unit(to);
    state_.pref_unit = geometry::unit_text(to);
}

void ups_engine::load_script(base::line_reader& script) {
    loaded_refusal_.reset();
    read_step_line(script, [this](std::string_view line, const value_decoder& decode) {
        const auto refused = ups_combination_refusal(line);
        form().apply_line(line, decode);
        if (refused) loaded_refusal_.emplace(*refused, settings_);
    });
}

std::optional<std::string> ups_engine::check_run() {
    // The run frame asks this before it reads a file: the run begins here.
    run_began_with_ = settings_;
    marks_note_.clear();
    if (loaded_refusal_ && loaded_refusal_->second == settings_) return loaded_refusal_->first;
    if (auto m = scripts::number_refusal_of(ups_form::table(), settings_)) return m;
    if (settings_.auto_size && (settings_.rows.number() == 0 || settings_.columns.number() == 0)) {
        return std::string(ups_auto_size_text);
    }
    return std::nullopt;
}

bool ups_engine::check_file(base::user_port& user) {
    if ((settings_.turn || settings_.tumble) && reader_.pages.size() % 2 == 1) {
        user.message(ups_odd_pages_text(pdf_in_.filename().string()));
        return false;
    }
    return true;
}

std::string ups_engine::summary_note() const {
    return with_summary_note(sheets::missing_plate_note(view_.missing_plate), marks_note_);
}

void ups_engine::write_script(base::line_writer& script) {
    write_ups_step(script, run_began_with_.value_or(settings_));
    run_began_with_.reset();
}

std::string ups_engine::output_suffix(const tool_description&) { return ups_suffix(settings_.back_side); }

write_outcome ups_engine::write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                                    base::user_port& user) {
    write_outcome outcome;
    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
    if (reader_.pages.empty() || reader_.page_dim.size() != reader_.pages.size()) {
        user.message("Not a valid PDF.");
        return outcome;
    }
    // The layouts read the reader's boxes where they stand: a page holds an
    // index there, and would take thirty-two bytes copied out.
    const geometry::rect_table& boxes = reader_.page_dim;
    if (settings_.auto_size) ups_auto_sheet_size(settings_, boxes.front(), u);
    if (auto refused = ups_page_size_check(settings_, boxes.front(), u)) {
        user.message(*refused);
        return outcome;
    }
    const sheets::plate plate = run_plate();
    if (plate.chosen() && (settings_.sh_wd.number() > plate.pl_x || settings_.sh_ht.number() > plate.pl_y)) {
        user.message("Sheet size exceeds Plate size.");
        return outcome;
    }

    // Every sheet is laid out before a byte is written, so a sheet that
    // would hold no copy stops the file with nothing to delete.
    const bool mixed = settings_.mixed;
    const bool halves = !mixed && (settings_.turn || settings_.tumble);
    const halves_axis axis = settings_.tumble ? halves_axis::head_to_foot : halves_axis::side_by_side;
    // The page objects, which the sheets of one page and of two read from
    // a list of their own; a sheet of one repeated page reads the reader's.
    std::vector<std::int64_t> forms;
    if (mixed || halves) {
        forms.reserve(reader_.pages.size());
        for (const auto& page : reader_.pages) forms.push_back(page.number);
    }
    // A back turned to fit its front stands by its own stored turn.
    std::vector<int> turns;
    if (halves || settings_.duplex || settings_.back_side)
        turns = stored_back_turns(
            reader_, boxes.size(), [&](std::size_t k) -> const geometry::rect& { return boxes[k]; }, user);
    step_repeat_plan step_sheets;
    std::string marks_note;
    halves_plan halves_sheets;
    mixed_plan mixed_sheets;
    std::int64_t sheet_count = 0;
    bool back_side_file = false;
    if (mixed) {
        // The plan applies the lasting changes ("Mixed Layout" and "Back
        // Side" unticked) as the sheets go; they stay after a stop too.
        ups_settings lasting = settings_;
        mixed_options options;
        options.turns = turns;
        mixed_sheets = ups_mixed_plan(lasting, forms, boxes, u, plate, options);
        if (!lasting.mixed && settings_.mixed) {
            settings_.mixed = false;
            settings_.back_side = false;
            view_.back_side_enabled = false;
        }
        if (!mixed_sheets.ok) {
            user.message(mixed_sheets.message);
            return outcome;
        }
        sheet_count = static_cast<std::int64_t>(mixed_sheets.sheets.size());
    } else if (halves) {
        halves_sheets = ups_halves_plan(settings_, forms, boxes, u, axis, turns);
        if (halves_sheets.untick_mixed_and_back_side) {
            settings_.mixed = false;
            settings_.back_side = false;
            view_.back_side_enabled = false;
        }
        if (!halves_sheets.ok) {
            user.message(halves_sheets.message);
            return outcome;
        }
        sheet_count = static_cast<std::int64_t>(halves_sheets.sheets.size());
    } else {
        // Turned copies untick "Back Side" for the runs after this one; this
        // file was named as the back-side file, and its sheets stay backs.
        back_side_file = settings_.back_side;
        step_sheets = ups_step_repeat_plan(settings_, boxes, u, plate, turns);
        if (step_sheets.untick_back_side) {
            settings_.back_side = false;
            view_.back_side_enabled = false;
        }
        if (!step_sheets.ok) {
            user.message(step_sheets.message);
            return outcome;
        }
        marks_note = std::move(step_sheets.marks_note);
        sheet_count = static_cast<std::int64_t>(step_sheets.sheets());
    }

    pdf::copy_writer_options options = imposition_writer_options(state_, "Creating Ups");
    carry_sheet_destinations(options, reader_, user);

    ups_file_input file;
    file.settings = settings_;
    file.settings.back_side = file.settings.back_side || back_side_file;
    file.unit = u;
    file.plate = plate;
    file.file_name = pdf_in.filename().string();
    file.date = base::current_date_string(clock_);
    file.sheet_count = sheet_count;
    options.back_turn = [turn = ups_backing_turn(file.settings)] { return turn_edge_of(turn); };

    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        const std::int64_t font_object = pdf::write_font(c.out, pdf::bold_mark_font()).number;
        const auto page_count = static_cast<std::int64_t>(reader_.pages.size());
        if (mixed) {
            write_mixed_sheets(file, mixed_sheets, page_count, c.out, c.page_tree, font_object);
        } else if (halves) {
            write_halves_sheets(file, halves_sheets, axis, page_count, c.out, c.page_tree, font_object);
        } else {
            write_step_repeat_sheets(file, reader_.pages, step_sheets, c.out, c.page_tree, font_object);
        }
        return std::nullopt;
    };
    // The counts of the last sheet stay for the run's sentence once the file
    // is written.
    write_outcome written = write_copy(pdf_out, options, phase, user, [&](const std::string& name) {
        if (marks_note_.empty()) marks_note_ = std::move(marks_note);
        if (mixed) {
            const auto& last = mixed_sheets.sheets.back().layout;
            counts_ = {last.ocol, last.orow, last.total(), last.pmode};
        } else if (halves) {
            const auto& last = halves_sheets.sheets.back().layout;
            counts_ = {last.ocol, last.orow, last.cells(), 'P'};
        } else {
            const auto& last = step_sheets.layout(step_sheets.sheets() - 1);
            counts_ = {last.ocol, last.orow, last.total(), 'P'};
        }
        if (mixed)
            return ups_cards_text(name, counts_.total) + sheet_turn_line(ups_sheet_turn(file.settings));
        // Sheets of pages of several sizes hold grids of their own.
        std::vector<ups_grid> grids;
        if (halves) {
            grids.reserve(halves_sheets.sheets.size());
            for (const auto& sheet : halves_sheets.sheets)
                grids.push_back({sheet.layout.ocol, sheet.layout.orow});
        } else {
            grids.reserve(step_sheets.sheets());
            for (std::size_t k = 0; k < step_sheets.sheets(); ++k) {
                const auto& l = step_sheets.layout(k);
                grids.push_back({l.ocol, l.orow});
            }
        }
        return ups_grids_text(name, grids) + sheet_turn_line(ups_sheet_turn(file.settings));
    });
    if (written.written) written.summary_line = sheet_turn_sentence(ups_sheet_turn(file.settings));
    return written;
}

ups_tool make_ups_engine(app_state& state) {
    return {ups_tool_description(), std::make_unique<ups_engine>(state, base::default_system_clock())};
}

}  // namespace orvane
