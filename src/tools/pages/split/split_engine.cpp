/*
 * Runs the split: check_run refuses bad settings and brings the part values to the preferred unit,
 * then write_pdf turns one input file into one output file. write_pdf has plan_split work out the
 * parts, reserves an object number for each part page and its content, and hands write_copy a
 * phase that writes font, page tree and parts. The settings are shared with the form, which is
 * made afresh over them at each call of form().
 */
#include "tools/pages/split/split_engine.h"

#include <vector>

#include "base/setting_flags.h"
#include "geometry/number_text.h"
#include "geometry/page_list.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/font_writer.h"
#include "pdf/writer/form_boxes.h"
#include "tools/imposition/imposition_writer.h"
#include "tools/pages/page_tool_common.h"
#include "tools/pages/split/split_content.h"
#include "tools/pages/split/split_layout.h"

namespace orvane {

tool_description split_tool_description() {
    tool_description t;
    t.key = "split";
    t.title = "Split Pages";
    t.caption = "Split Pages";
    t.prompt = "Select PDF files to split";
    // The name depends on the direction: the engine names its outputs.
    t.suffix = "";
    t.plural_text = " split files created.";
    t.help_key = "help_split";
    t.drag = drag_test::first_dots;
    return t;
}

// The engine keeps only a reference to the clock, which must outlive it. The form can be opened
// here because the base, with the settings it works on, is already built.
split_engine::split_engine(app_state& state, const base::clock_port& clock)
    : form_step_engine(state, reporting_reader_options()), clock_(clock) {
    form().open();
}

std::optional<std::string> split_engine::check_run() {
    if (auto refused = length_refusal()) return refused;
    if (auto refused = split_parts_refusal(settings_, geometry::unit_from_text(state_.pref_unit)))
        return refused;
    // plan_split reads each part as a plain number in the preferred unit and takes one it can't
    // read as 0, like a blank, so the refusal and this conversion have to come before it.
    convert_part_units(settings_, geometry::unit_from_text(state_.pref_unit));
    // Each blank length gets the whole remainder in plan_split: 200 points and two blanks on a 600
    // point axis would make parts of 200, 400 and 400.
    if (blank_parts(settings_) > 1 && settings_.val_type == split_values::lengths)
        return std::string("Only one blank part allowed.");
    return std::nullopt;
}

std::string split_engine::output_suffix(const tool_description&) {
    return settings_.horizontal ? "_hsplit.pdf" : "_vsplit.pdf";
}

write_outcome split_engine::write_pdf(const std::filesystem::path& pdf_in,
                                      const std::filesystem::path& pdf_out, base::user_port& user) {
    write_outcome outcome;
    const split_settings& s = settings_;
    outcome.output = pdf_out;
    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
    const auto n = static_cast<std::int64_t>(reader_.pages.size());
    // The page boxes are looked up by page index below, so there must be one for each page.
    if (n == 0 || reader_.page_dim.size() != reader_.pages.size()) {
        user.message("Not a valid PDF.");
        return outcome;
    }
    const std::string spno = geometry::fenced_page_list(s.pg_no, n, geometry::others_word::as_typed);
    const bool all = s.sides == split_sides::all;
    // Only one file's pages of one size share a geometry, and only when
    // every page is split.
    const auto layout = plan_split(s, u, reader_.page_dim, reader_.diff_size || !all, spno,
                                   several_inputs() ? pdf_in.filename().string() : std::string());
    // A refused layout can carry warnings too, so they are shown before the refusal.
    for (const auto& w : layout.warnings) user.message(w);
    if (!layout.ok) {
        user.message(layout.message);
        return outcome;
    }
    // The margin beside the part, its size in exact points.
    const double margin_points = s.margin.magnitude(u);
    // Read once, so that the parts of one file share a date even when the run passes midnight. The
    // slug fields only view this string and the file name, which must outlive the loop.
    const std::string date = base::current_date_string(clock_);
    const std::string file_name = pdf_in.filename().string();

    pdf::copy_writer_options options = imposition_writer_options(state_, "Splitting objects");
    // Drops the same pages that plan_split skips, by the same list; the two must agree, or a part
    // could ask for a page that was not kept. The index counts from 0 and the list from 1.
    if (s.ignore_other_pages && !all)
        options.keep_page = [kept = geometry::page_selection(spno)](std::size_t index) {
            return kept.selects(static_cast<std::int64_t>(index) + 1);
        };
    // Every part carries the label of the page it was cut from: the carry
    // reads it from where each part draws its page.
    const std::size_t part_count = layout.part_pages;
    // The page tree takes the first number the source leaves free; the part
    // pages follow in writing order, each with its content stream, and then
    // the font.
    pdf::object_numbers numbers = pdf::new_object_names(reader_, options);
    // The options hold only a pointer, so numbers must live until write_copy returns.
    options.names = &numbers;
    const auto parts = numbers.reserve_sheets(part_count);
    // The kids are exactly the part pages written; with a cover the first
    // one written goes last.
    const auto kid = [&parts, cover = s.cover](std::size_t k) {
        // With a cover and four parts the tree lists the second, third, fourth and first written.
        // The slug's page number still follows writing order, so the part listed last is number 1.
        return parts.pages[cover ? (k + 1) % parts.pages.size() : k];
    };
    carry_sheet_destinations(options, reader_, user);

    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        const std::int64_t font_obj = pdf::write_font(c.out, pdf::bold_mark_font()).number;
        // The tree can be written before its pages because their numbers are already reserved.
        c.out.add_page_tree(c.page_tree, part_count, kid);
        const pdf::form_box_table boxes = pdf::page_form_boxes(c.state, options.forms, c.user);
        // Counts through the parts of all pages, in step with the reserved numbers. It is raised
        // before the slug is made, so "[page]" starts at 1.
        std::size_t counter = 0;
        for (std::size_t k = 0; k < layout.size(); ++k) {
            const std::size_t index = layout.index(k);
            const std::int64_t form = c.state.pages[index].number;
            const double pg_width = reader_.page_dim[index].width();
            const double pg_height = reader_.page_dim[index].height();
            for (const auto& part : layout.parts(k)) {
                const pdf::reference at = parts.pages[counter];
                const pdf::reference contents = parts.contents[counter];
                ++counter;
                // The margin is added across the cut: a 600 by 800 page split horizontally in two
                // with a margin of 20 gives parts of 300 by 820, the strip at the bottom; a
                // vertical split has it on the left.
                const double w = s.horizontal ? part.length : pg_width + margin_points;
                const double h = s.horizontal ? pg_height + margin_points : part.length;
                // part_placement fills the page's shows, so it has to run before the page is moved
                // into add_page.
                pdf::new_page part_of = part_page(c.page_tree, w, h, font_obj, form, contents);
                std::string content =
                    part_placement(w, h, s.horizontal, part.shift, margin_points, form, &part_of.shows);
                part_of.kept_boxes = &boxes;
                c.out.add_page(at, std::move(part_of));
                slug_fields f;
                f.page = static_cast<std::int64_t>(counter);
                f.file_name = file_name;
                f.date = date;
                f.var_page = &s.var_page;
                f.var_data = &s.var_data;
                content += slug_block(s.desc, s.font_size.number(), s.horizontal, margin_points, f);
                c.out.add_stream(contents, {}, content, pdf::stream_line_end::in_bytes);
            }
        }
        return std::nullopt;
    };
    // The phase works on the locals above by reference during this call. If nothing was written,
    // the outcome goes back without a success message.
    const auto result = pdf::write_copy(pdf_out, reader_, options, phase, user, state_.filter_warning);
    if (!result.written) return outcome;
    outcome.written = true;
    outcome.mess = "Split " + pdf_out.filename().string() + " file created.";
    return outcome;
}

split_tool make_split_engine(app_state& state) {
    return {split_tool_description(), std::make_unique<split_engine>(state, base::default_system_clock())};
}

}  // namespace orvane
