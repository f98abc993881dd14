#include "tools/imposition/single_copy/single_copy_engine.h"

#include <vector>

#include "base/setting_flags.h"
#include "pdf/object_text.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/font_writer.h"
#include "pdf/writer/form_object.h"
#include "tools/imposition/cell_centring.h"
#include "tools/imposition/imposition_writer.h"
#include "tools/imposition/single_copy/single_copy_output.h"
#include "tools/imposition/single_copy/single_copy_plan.h"
#include "tools/imposition/single_copy/single_copy_sheet.h"

namespace orvane {

single_copy_engine::single_copy_engine(app_state& state, const base::clock_port& clock)
    : form_step_engine(state, pdf::reader_options{}), clock_(clock) {
    settings_ = single_copy_defaults(geometry::unit_from_text(state.pref_unit));
    // The engine starts where the window's opening leaves the form, so a
    // replayed step applies its line over the same values with or without a
    // window.
    form().open();
}

bool single_copy_engine::check_file(base::user_port& user) {
    const auto cell = one_size_cell_of(reader_.page_dim, geometry::unit_from_text(state_.pref_unit));
    if (cell.refusal.empty()) return true;
    user.message(cell.refusal);
    return false;
}

single_copy_form single_copy_engine::form(single_copy_form::custom_color custom) {
    return single_copy_form(settings_, view_, geometry::unit_from_text(state_.pref_unit),
                            {&state_.default_group_name, &state_.default_group_val}, std::move(custom));
}

std::optional<std::string> single_copy_engine::check_run() {
    marks_note_.clear();
    if (auto refused = form_step_engine::check_run()) return refused;
    // A manual layout that lays out nothing as typed refuses every file alike.
    if (auto lines = read_manual_lines(settings_); !lines.refusal.empty()) return lines.refusal;
    return std::nullopt;
}

write_outcome single_copy_engine::write_pdf(const std::filesystem::path& pdf_in,
                                            const std::filesystem::path& pdf_out, base::user_port& user) {
    write_outcome outcome;
    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
    if (reader_.pages.empty() || reader_.page_dim.empty()) {
        user.message("Not a valid PDF.");
        return outcome;
    }
    // The cell is the size most pages share, as the layout reads it; every
    // page is centred in it.
    const std::size_t cell = cell_page();
    const geometry::rect& box = reader_.page_dim[cell];
    // The plan keeps the page list it makes; the one it is made from goes.
    auto plan = [&] {
        std::vector<std::int64_t> pages;
        pages.reserve(reader_.pages.size());
        for (const auto& ref : reader_.pages) pages.push_back(ref.number);
        return plan_single_copy(settings_, pages, box, u, user);
    }();
    if (plan.layout.counts_found) {
        // The counts the fit search found stand in the fields for the next
        // file, and counts in the fields switch automatic rotation off.
        auto f = form();
        f.set_rows(plan.layout.rows.text());
        f.set_columns(plan.layout.columns.text());
        settings_.auto_rotate = false;
    }
    if (!plan.ok) {
        // The plan stops on what this file's pages make of the settings (a
        // manual layout its page size does not fit): of several files it
        // names the file, as a refusal that holds for every file is told
        // once, before any file, by check_run.
        user.message(several_inputs() ? pdf_in.filename().string() + ": " + plan.message : plan.message);
        return outcome;
    }
    if (plate_.chosen() && (plan.layout.sheet_wd > geometry::to_points(plate_.pl_x, u) ||
                            plan.layout.sheet_ht > geometry::to_points(plate_.pl_y, u))) {
        user.message("Sheet size exceeds Plate size.");
        return outcome;
    }

    pdf::copy_writer_options options = imposition_writer_options(state_, "Writing Page Arrangements");
    carry_sheet_destinations(options, reader_, user);
    options.back_turn = [turn = single_copy_turn(settings_)] { return turn_edge_of(turn); };

    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        const std::int64_t font_object = pdf::write_font(c.out, pdf::bold_mark_font()).number;
        const auto sides = static_cast<std::int64_t>(plan.sides.size());

        single_copy_sheet_input in;
        in.settings = settings_;
        in.layout = plan.layout;
        in.unit = u;
        in.plate = plate_;
        in.pg_width = c.forms[cell].width();
        in.pg_height = c.forms[cell].height();
        in.centring = cell_centring(
            reader_.pages, [&](std::size_t k) -> const geometry::rect& { return c.forms[k]; }, in.pg_width,
            in.pg_height);
        in.file_name = pdf_in.filename().string();
        in.date = base::current_date_string(clock_);
        in.side_count = sides;
        const auto context = single_copy_sheet_context_for(std::move(in), plan.pages);
        // The context holds what the sheets read of the page list.
        std::vector<std::int64_t>().swap(plan.pages);
        write_single_copy_sheets(context, plan.sides, c.out, c.page_tree, font_object);
        return std::nullopt;
    };
    write_outcome written = write_copy(pdf_out, options, phase, user, [&](const std::string& name) {
        if (marks_note_.empty()) marks_note_ = plan.layout.marks_note;
        return single_copy_created_text(name) + sheet_turn_line(single_copy_turn(settings_));
    });
    if (written.written) written.summary_line = sheet_turn_sentence(single_copy_turn(settings_));
    return written;
}

single_copy_tool make_single_copy_engine(app_state& state) {
    return {single_copy_tool_description(),
            std::make_unique<single_copy_engine>(state, base::default_system_clock())};
}

}  // namespace orvane
