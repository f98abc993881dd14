#include "tools/pages/shapes/shapes_engine.h"

#include <algorithm>
#include <utility>

#include "base/limits.h"
#include "frame/page_phase.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "pdf/carry/carry_plan.h"
#include "pdf/carry/copy_carry.h"
#include "pdf/carry/stamp_profile.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/form_boxes.h"
#include "pdf/writer/form_object.h"
#include "pdf/writer/gradient.h"
#include "tools/pages/page_tool_common.h"
#include "tools/pages/shapes/shapes_draw.h"

namespace orvane {

tool_description shapes_tool_description() {
    tool_description t;
    t.key = "shapes";
    t.title = "Add Shapes";
    t.caption = "Add Lines, Boxes or Circles";
    t.prompt = "Select PDF files to add shapes";
    t.suffix = "_shapes.pdf";
    t.plural_prefix = "Shapes added to ";
    t.plural_text = " files.";
    t.help_key = "help_shapes";
    t.drag = drag_test::first_dots;
    // The reader clears what it fills at the start of each file.
    t.reset_reader_each_file = false;
    return t;
}

std::optional<std::string> shapes_check(const shapes_settings& s) {
    const double n = s.r_n.number();
    if (n > static_cast<double>(base::limits::max_user_count)) {
        return "Repeat count must not be more than " + std::to_string(base::limits::max_user_count) + ".";
    }
    return std::nullopt;
}

std::optional<std::string> shapes_radius_refusal(const shapes_settings& s, geometry::unit u) {
    // The field holds the menu's angle (or one typed) for a linear
    // gradient, and is read only where a gradient is drawn.
    if (s.gradient.size() < 2) return std::nullopt;
    auto r = s.linear ? geometry::read_plain_number("Angle", s.ang_rad.text(), geometry::any_length)
                      : geometry::read_length("Radius", s.ang_rad.text(), u, geometry::zero_or_more);
    if (r.refusal.empty()) return std::nullopt;
    return std::move(r.refusal);
}

shapes_engine::shapes_engine(app_state& state) : held_form_engine(state, pdf::stamp_reader_options()) {}

std::optional<std::string> shapes_engine::check_run() {
    if (auto refused = length_refusal()) return refused;
    if (auto refused = shapes_radius_refusal(settings_, geometry::unit_from_text(state_.pref_unit)))
        return refused;
    return shapes_check(settings_);
}

void shapes_engine::write_script(base::line_writer& script) {
    held_form_engine::write_script(script);
    form_.blank();
}

write_outcome shapes_engine::write_pdf(const std::filesystem::path&, const std::filesystem::path& pdf_out,
                                       base::user_port& user) {
    write_outcome outcome;
    const shapes_settings& s = settings_;
    if (auto message = shapes_check(s)) {
        user.message(*message);
        return outcome;
    }
    const auto source_pages = static_cast<std::int64_t>(reader_.pages.size());
    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);

    pdf::stamp_bookmarks bookmarks;
    bookmarks.ignore_bookmarks = state_.ignore_bookmarks;
    pdf::copy_writer_options options = pdf::stamp_writer_options(pdf::stamp_tool::shapes, bookmarks);
    // The pages are named by the carried links before the copy.
    pdf::object_numbers numbers = pdf::new_object_names(reader_, options);
    options.names = &numbers;
    const shapes_numbering n =
        number_shapes(numbers, pdf::new_page_tree(reader_, options.catalog), source_pages, s.gradient.size());
    const pdf::reference_run& new_pages = n.pages.pages;
    pdf::copy_carry carry(reader_, user);
    const pdf::carry_plan plan(reader_);
    pdf::prepare_stamp_carry(carry, bookmarks, reader_, new_pages, user);
    plan.hook(carry, options, pdf::stamp_copy_object(carry, bookmarks));
    if (!state_.filters.empty()) options.forms.filters = state_.filters;

    // An annotation that pages placed differently share takes a copy per
    // placement, numbered after every object of the tool's own.
    carry.number_copies_from(numbers);
    pdf::page_annotations_ahead placed_annots(carry.annotations(), new_pages, source_pages,
                                              [](std::int64_t k) { return static_cast<std::size_t>(k); });

    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        c.out.add_page_tree(c.page_tree, n.pages.pages);
        std::vector<bool> selected(static_cast<std::size_t>(source_pages), false);
        for (std::int64_t i : shapes_selected_pages(s, source_pages))
            selected[static_cast<std::size_t>(i)] = true;
        const shapes_run_values run = shapes_run(s, u);
        const shapes_paint paint = shapes_paint_of(s, run, u);
        start_page_progress(c.user, source_pages);
        // Pages of one size share their coordinates: the fields are read
        // again only where the size changes.
        double coords_width = -1, coords_height = -1;
        const pdf::form_box_table boxes = pdf::page_form_boxes(c.state, options.forms, c.user);
        shapes_coords coords;
        for (std::int64_t k = 0; k < source_pages; ++k) {
            show_page_progress(c.user, k);
            const auto i = static_cast<std::size_t>(k);
            const geometry::rect box = i < c.state.page_dim.size() ? c.state.page_dim[i] : geometry::rect();
            const double width = box.width();
            const double height = box.height();
            shapes_page_input page;
            page.form = c.state.pages[i].number;
            page.selected = selected[i];
            if (width != coords_width || height != coords_height) {
                coords = shapes_resolve(s, width, height, u);
                coords_width = width;
                coords_height = height;
            }
            page.coords = coords;
            // Each page keeps its annotations (links, filled fields,
            // comments), placed as its form draws the page.
            auto placed = placed_annots.take(k);
            pdf::pdf_object annots =
                placed ? std::move(*placed) : carried_annotations(c.state, page.form, c.user);
            pdf::new_page shaped = shapes_page(n, k, page.form, width, height, s, std::move(annots));
            // The shapes stand over or under the page where it stands,
            // which keeps its boxes.
            shaped.shows.push_back({page.form, pdf::placement{}, std::nullopt});
            shaped.kept_boxes = &boxes;
            // A page the shapes leave alone takes nothing of theirs.
            if (page.selected) shaped.groups = pdf::kept_groups::process_inks;
            c.out.add_page(n.pages.pages[i], std::move(shaped));
            c.out.add_stream(n.pages.contents[i], {}, shapes_content(s, run, paint, page));
            if (!c.out.ok()) return std::nullopt;  // the writer reports the failed write
        }
        if (s.gradient.size() >= 2) {
            write_fill_gradient(c.out, n.shading, s.linear, s.gradient);
        }
        return std::nullopt;
    };

    return write_copy(pdf_out, options, phase, user, file_created_text);
}

shapes_tool make_shapes_engine(app_state& state) {
    return {shapes_tool_description(), std::make_unique<shapes_engine>(state)};
}

}  // namespace orvane
