/*
 * Writes a copy of the open PDF with text added to its pages. write_pdf checks the settings,
 * reserves the object numbers, prepares what is carried over from the source, and hands write_copy
 * a phase that writes the shared objects and then the pages one by one. Each output page shows its
 * source page as a form and puts the composed text lines over it. Output pages and source pages
 * are counted separately, and add_text_source_page maps one to the other.
 */
#include "tools/pages/add_text/add_text_engine.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "frame/page_phase.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/page_list.h"
#include "pdf/carry/carry_plan.h"
#include "pdf/carry/copy_carry.h"
#include "pdf/carry/stamp_profile.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/page/fonts.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/font_writer.h"
#include "pdf/writer/form_boxes.h"
#include "pdf/writer/form_object.h"
#include "pdf/writer/gradient.h"
#include "pdf/writer/opacity.h"
#include "tools/pages/add_text/add_text_layout.h"
#include "tools/pages/add_text/add_text_output.h"
#include "tools/pages/page_tool_common.h"

namespace orvane {

namespace {

// A row outside the list falls back to row 0, and a label that font_by_label does not know to Open
// Sans, so a face comes back for any number.
pdf::font_face face_of(int row) {
    if (row < 0 || row >= static_cast<int>(std::size(add_text_font_rows))) row = 0;
    return pdf::font_by_label(add_text_font_rows[row]).value_or(pdf::font_face::open_sans);
}

}  // namespace

add_text_engine::add_text_engine(app_state& state) : held_form_engine(state, pdf::stamp_reader_options()) {}

std::optional<std::string> add_text_radius_refusal(const add_text_settings& s) {
    // The field holds the menu's angle (or one typed) for a linear
    // gradient, and is read only where a gradient is drawn.
    if (s.gradient.size() < 2) return std::nullopt;
    // The one field has two meanings with different ranges: "-45" is accepted as the angle of a
    // linear gradient but refused as a radius, which starts at 0.
    auto r = s.linear ? geometry::read_plain_number("Angle", s.ang_rad.text(), geometry::any_length)
                      : geometry::read_plain_number("Radius", s.ang_rad.text(), geometry::zero_or_more);
    if (r.refusal.empty()) return std::nullopt;
    return std::move(r.refusal);
}

std::optional<std::string> add_text_engine::check_run() {
    // The shared checks come first, and the first refusal found is the one reported.
    if (auto m = held_form_engine::check_run()) return m;
    return add_text_radius_refusal(settings_);
}

// The source path goes unused because the pages were already read into reader_. The early returns
// hand back an untouched outcome, after a message and before anything is written.
write_outcome add_text_engine::write_pdf(const std::filesystem::path&, const std::filesystem::path& pdf_out,
                                         base::user_port& user) {
    write_outcome outcome;
    const add_text_settings& s = settings_;
    const auto source_pages = static_cast<std::int64_t>(reader_.pages.size());
    if (source_pages == 0) {
        user.message("Not a valid PDF.");
        return outcome;
    }
    if (auto message = add_text_check(s, source_pages)) {
        user.message(*message);
        return outcome;
    }
    // Unlike the check above, these warnings are shown and the run goes on.
    for (const std::string& warning : add_text_data_warnings(s, source_pages)) user.message(warning);

    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
    // The tool's objects stand between the source's and the page tree the
    // catalog names; the carried links name the pages before the copy.
    pdf::object_numbers numbers = pdf::names_after_source(reader_);
    // The numbers are given out before any object is written, so that a page can name the font,
    // the gradient or the page tree wherever those land in the file.
    const add_text_numbering n =
        number_add_text(numbers, add_text_output_pages(s, source_pages), s.gradient.size());
    const pdf::reference_run& new_pages = n.pages.pages;
    const auto output_pages = static_cast<std::int64_t>(n.pages.pages.size());

    pdf::stamp_bookmarks bookmarks;
    bookmarks.ignore_bookmarks = state_.ignore_bookmarks;
    // A quantity counts only with the "selected" choice; a number left in the field under another
    // choice has no effect here.
    bookmarks.quantity_mode = s.odd_even == add_text_pages::selected && s.pg_qty.number() > 0;
    pdf::copy_carry carry(reader_, user);
    const pdf::carry_plan plan(reader_);
    pdf::prepare_stamp_carry(carry, bookmarks, reader_, new_pages, user);
    pdf::copy_writer_options options =
        pdf::stamp_writer_options(pdf::stamp_tool::add_text, bookmarks, n.page_tree);
    plan.hook(carry, options, pdf::stamp_copy_object(carry, bookmarks));
    // An empty filter list leaves the writer options' own filters in force.
    if (!state_.filters.empty()) options.forms.filters = state_.filters;

    // An annotation that pages placed differently share takes a copy per
    // placement, numbered after every object of the tool's own.
    options.names = &numbers;
    carry.number_copies_from(numbers);
    pdf::page_annotations_ahead placed_annots(
        carry.annotations(), new_pages, output_pages,
        [&](std::int64_t k) { return static_cast<std::size_t>(add_text_source_page(s, k)); });

    // One face serves both for measuring the lines and for the font written into the file; if they
    // differed, the measured widths would not fit the glyphs shown.
    const pdf::font_face face = face_of(s.font_name);
    const pdf::font_metrics& metrics = pdf::metrics_of(face);
    // A gradient takes at least two colours, the same limit at which add_text_radius_refusal
    // starts to read the angle or radius.
    const bool shading = s.gradient.size() >= 2;

    // The lambda captures the locals by reference and runs inside write_copy, so they must stay
    // alive until that returns.
    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        c.out.add(n.opacity, pdf::ext_gstate_dictionary(s.stroke_opacity.number(), s.fill_opacity.number()));
        pdf::write_font(c.out, pdf::load_mark_font(face), n.font);
        // Written where a page's contents list them.
        c.out.add_stream_when_reached(n.q_stream, {}, "q");
        c.out.add_stream_when_reached(n.unq_stream, {}, "Q");
        c.out.add_page_tree(n.page_tree, n.pages.pages);

        const geometry::page_selection selection = add_text_selection(s, source_pages);
        // The composer carries its state from page to page, so it is built once, outside the loop.
        add_text_composer composer(s, source_pages, &unprintable_);
        const pdf::form_box_table boxes = pdf::page_form_boxes(c.state, options.forms, c.user);
        start_page_progress(c.user, output_pages);
        for (std::int64_t k = 0; k < output_pages; ++k) {
            show_page_progress(c.user, k);
            const std::int64_t index = add_text_source_page(s, k);
            const auto i = static_cast<std::size_t>(index);
            add_text_page_refs refs;
            refs.form = c.state.pages[i].number;
            auto placed = placed_annots.take(k);
            // Annotations prepared ahead for this placement take precedence; without them the
            // source page's carried ones are used.
            refs.annots = placed ? std::move(*placed) : carried_annotations(c.state, refs.form, c.user);
            // page_dim may be shorter than the page list; such a page gets a default rectangle
            // instead of a read past the end.
            const geometry::rect box = i < c.state.page_dim.size() ? c.state.page_dim[i] : geometry::rect();
            refs.width = box.width();
            refs.height = box.height();
            refs.shading = shading;

            const add_text_position p = add_text_place(s, refs.width, refs.height, u);
            // Called once for each output page in order, unselected ones included, which are told
            // apart by the flag. The selection counts from 1 and the index from 0, so source index
            // 4 is asked for as page 5.
            const std::string stamp = composer.next(selection.selects(index + 1));
            const std::string lines =
                add_text_page_lines(s, metrics, stamp, p, k, add_text_stamps(s, selection, k), u);
            const auto at = static_cast<std::size_t>(k);
            pdf::new_page page = add_text_page(n, at, refs);
            // The stamp stands over the page where it stands, which keeps its boxes.
            page.shows.push_back({refs.form, pdf::placement{}, std::nullopt});
            // The table is shared by pointer and not copied, so it is built before the loop and
            // outlives it.
            page.kept_boxes = &boxes;
            page.groups = pdf::kept_groups::process_inks;
            c.out.add_page(n.pages.pages[at], std::move(page));
            c.out.add_stream(n.pages.contents[at], add_text_content_dictionary(),
                             add_text_page_content(refs.form, lines));
            if (!c.out.ok()) return std::nullopt;  // the writer reports the failed write
        }
        // The pages already name this object by its number, so it is written once, after them,
        // under the same flag that told them to use it.
        if (shading) {
            write_fill_gradient(c.out, n.shading, s.linear, s.gradient);
        }
        return std::nullopt;
    };

    return write_copy(pdf_out, options, phase, user, add_text_created_text);
}

add_text_tool make_add_text_engine(app_state& state) {
    return {add_text_tool_description(), std::make_unique<add_text_engine>(state)};
}

}  // namespace orvane
