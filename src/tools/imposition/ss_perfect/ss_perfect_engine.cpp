#include "tools/imposition/ss_perfect/ss_perfect_engine.h"

#include <vector>

#include "pdf/page/form_page.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/form_boxes.h"
#include "pdf/writer/form_object.h"
#include "tools/imposition/imposition_writer.h"
#include "tools/imposition/ss_perfect/ss_perfect_pages.h"
#include "tools/pages/page_tool_common.h"

namespace orvane {

tool_description ss_perfect_tool_description() {
    tool_description t;
    t.key = "ss_perfect";
    t.title = "Saddle Stitch to Perfect";
    t.caption = "Saddle Stitch to Perfect";
    t.prompt = "Select PDF files to convert from saddle stitch to perfect";
    t.plural_text = " files created in Perfect Order.";
    t.help_key = "help_ss_perfect";
    t.drag = drag_test::first_dots;
    // The caption goes back after each file in every mode; while a script
    // runs the bar and the reader are left as they are.
    t.script_reset_caption = true;
    return t;
}

std::filesystem::path ss_perfect_output_name(const std::filesystem::path& pdf_in,
                                             const ss_perfect_settings& s) {
    return output_name(pdf_in, s.hor_ver == 0 ? "_hperfect.pdf" : "_vperfect.pdf");
}

std::string ss_perfect_created_text(std::string_view output_name) {
    return "Split " + std::string(output_name) + " file created with pages in Perfect Order.";
}

ss_perfect_engine::ss_perfect_engine(app_state& state)
    : step_engine(state, reporting_quiet_walk_reader_options()) {
    settings_ = ss_perfect_defaults();
}

write_outcome ss_perfect_engine::write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path&,
                                           base::user_port& user) {
    write_outcome outcome;
    const auto box = reader_.page_dim.empty() ? std::nullopt : std::optional(reader_.page_dim.front());
    if (reader_.pages.empty() || !box) {
        user.message("Not a valid PDF.");
        return outcome;
    }
    const auto spreads = static_cast<std::int64_t>(reader_.pages.size());
    // The default breakup stays in the field, and in section-sewn mode the
    // later files of the run take it as typed.
    settings_.ex_pages = effective_breakup(settings_.ss_or_perfect == 0, settings_.ex_pages, spreads);
    const std::vector<std::int64_t> order = page_order(settings_.ex_pages);
    expages_ = order_text(order);
    if (auto message = check_order(order, spreads)) {
        user.message(*message);
        return outcome;
    }

    const std::filesystem::path pdf_out = ss_perfect_output_name(pdf_in, settings_);

    pdf::copy_writer_options options = imposition_writer_options(state_, "Ordering Pages");
    // Each half carries the label of the spread it was cut from: the carry
    // reads it from where each half draws its spread.
    // Each half page and its content, numbered before the copy: the output
    // document goes on after them.
    pdf::object_numbers numbers = pdf::new_object_names(reader_, options);
    options.names = &numbers;
    const pdf::object_numbers::sheet_numbers halves = numbers.reserve_sheets(order.size());
    carry_sheet_destinations(options, reader_, user);

    const spread_split split = settings_.hor_ver == 0 ? spread_split::horizontal : spread_split::vertical;
    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        const auto count = static_cast<std::int64_t>(order.size());
        c.user.set_progress_value(0);
        c.user.set_progress_maximum(c.state.entries.empty() ? 0
                                                            : static_cast<int>(c.state.entries.size() - 1));
        const auto& [pages, contents] = halves;
        c.out.add_page_tree(c.page_tree, pages);
        const pdf::form_box_table boxes = pdf::page_form_boxes(c.state, options.forms, c.user);
        half_page_input in;
        in.parent = c.page_tree;
        in.split = split;
        for (std::int64_t i = 0; i < count; ++i) {
            const std::int64_t q = order[static_cast<std::size_t>(i)];
            const auto spread = static_cast<std::size_t>((q + 1) / 2 - 1);
            // Each spread is cut across its own box as it shows (turned),
            // which its form object draws: spreads of other sizes or turns
            // than the first keep both halves whole.
            const geometry::rect own = spread < c.state.page_dim.size() ? c.state.page_dim[spread] : *box;
            in.spread_width = own.width();
            in.spread_height = own.height();
            const auto k = static_cast<std::size_t>(i);
            in.content = contents[k];
            in.position = q;
            in.form = c.state.pages[spread].number;
            in.turned = settings_.last_rotate && i == count - 1;
            pdf::new_page half = half_page(in);
            const std::string content = half_page_content(in, &half.shows);
            half.kept_boxes = &boxes;
            half.groups = pdf::kept_groups::process_inks;
            c.out.add_page(pages[k], std::move(half));
            c.out.add_stream(contents[k], {}, content, pdf::stream_line_end::in_bytes);
        }
        return std::nullopt;
    };
    return write_copy(pdf_out, options, phase, user, ss_perfect_created_text);
}

ss_perfect_tool make_ss_perfect_engine(app_state& state) {
    return {ss_perfect_tool_description(), std::make_unique<ss_perfect_engine>(state)};
}

}  // namespace orvane
