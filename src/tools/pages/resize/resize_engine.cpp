#include "tools/pages/resize/resize_engine.h"

#include <cmath>
#include <vector>

#include "pdf/bookmarks.h"
#include "pdf/copy_writer.h"
#include "pdf/form_object.h"
#include "pdf/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/page_reader.h"
#include "pdf/page_tree_writer.h"
#include "scripts/variables.h"
#include "tools/pages/page_tool_common.h"
#include "tools/pages/resize/resize_content.h"
#include "tools/pages/resize/resize_geometry.h"

namespace orvane {

tool_description resize_tool_description() {
    tool_description t;
    t.key = "resize";
    t.title = "Resize Pages";
    t.caption = "Resize Pages";
    t.prompt = "Select PDF files to resize";
    // The name depends on Extend as Bleed: the engine names its outputs.
    t.suffix = "";
    t.plural_text = " files resized";
    t.help_key = "help_resize";
    t.drag = drag_test::first_dots;
    return t;
}

pdf::reader_options resize_reader_options() {
    pdf::reader_options o;
    o.depth = pdf::analysis_depth::per_page;
    o.reserve_page_numbers = true;
    o.check_pages = true;
    o.sizes = pdf::size_range::minimum_and_maximum;
    o.diff_size_every_page = true;
    o.size_max_start = 0;
    o.size_min_start = 999999.0;
    // Every object the file lacks is reported, catalog entries included.
    o.filter_missing_by_catalog = false;
    o.size_walk_caption = false;
    return o;
}

resize_engine::resize_engine(app_state& state) : state_(state) {
    reader_.options = resize_reader_options();
    // The engine starts where the window's opening leaves the form, so a
    // replayed step applies its line over the same values with or without a
    // window.
    form().open();
}

resize_form resize_engine::form(std::function<std::string(int row)> color_value, base::user_port* user) {
    resize_ports p;
    p.color_value = std::move(color_value);
    p.crop_line = [this] { return read_crop_line(state_.crop_folder); };
    p.user = user;
    return resize_form(settings_, geometry::unit_from_text(state_.pref_unit), std::move(p));
}

bool resize_engine::analyze(std::string mb, base::user_port& user) {
    reader_.mb = std::move(mb);
    pdf::blank(reader_);
    return pdf::analyze(reader_, user);
}

void resize_engine::blank() { pdf::blank(reader_); }

void resize_engine::load_script(base::line_reader& script) {
    const auto line = script.read_line();
    if (!line) return;
    form().apply_line(*line, [this](std::string_view v) {
        return scripts::decode_desc(v, state_.script_key, state_.script_var);
    });
}

void resize_engine::write_script(base::line_writer& script) { write_resize_step(script, settings_); }

namespace {

bool positive(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

write_outcome resize_engine::write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path&,
                                       base::user_port& user) {
    write_outcome outcome;
    const auto pdf_out = output_name(pdf_in, settings_.as_bleed ? "_bleed.pdf" : "_resized.pdf");
    outcome.output = pdf_out;
    if (!prepare_output(pdf_out, user)) return outcome;
    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
    const std::size_t n = reader_.pages.size();
    if (n == 0 || reader_.page_dim.size() != n) {
        user.message("Not a valid PDF.");
        return outcome;
    }
    const resize_run run = start_resize_run(settings_, u, static_cast<std::int64_t>(n), reader_.max_width,
                                            reader_.max_height, reader_.min_width, reader_.min_height);
    std::vector<resize_page_geometry> pages(n);
    std::vector<pdf::form_geometry> boxes(n);
    pdf::link_options links;
    links.per_page.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const auto box = pdf::read_box(reader_.page_dim[k]);
        if (!box || !positive(box->width) || !positive(box->height)) {
            user.message("Page " + std::to_string(k + 1) +
                         " has no width or height: the file is not resized.");
            return outcome;
        }
        boxes[k] = *box;
        pages[k] = resize_page(run, k, box->width, box->height);
        const auto& g = pages[k];
        // An empty or zero size, or crop margins as wide as the page, would
        // give a page nothing can show.
        if (!positive(g.new_width) || !positive(g.new_height)) {
            user.message("Page " + std::to_string(k + 1) + " would have no width or height (" + g.width_text +
                         " x " + g.height_text + " points): the file is not resized.");
            return outcome;
        }
        links.per_page[k] = pdf::placed_link(box->left, box->bottom, 1, 1, g.x_offset, g.y_offset);
    }

    const std::int64_t tree = reader_.last_obj + 1;
    const auto new_pages = numbered_references(tree + 1, 2, n);
    pdf::copy_writer_options options;
    options.catalog = pdf::bookmark_keeping_catalog(1);
    options.pages = pdf::page_handling::form_object;
    options.tool_caption = "Resizing objects";
    if (!state_.filters.empty()) options.forms.filters = state_.filters;
    const auto carry = page_tool_carry_over(reader_, user, state_.ignore_bookmarks,
                                            pdf::page_mapping::one_to_one(reader_.pages, new_pages),
                                            std::move(links), options);

    resize_drawing drawing;
    drawing.fill = settings_.fill_color_picker != 1;
    drawing.fill_col = settings_.fill_col;
    drawing.bleed = settings_.as_bleed;
    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        std::string kids;
        for (std::size_t k = 0; k < n; ++k) kids += (k ? " " : "") + new_pages[k];
        pdf::write_page_tree(c.out, tree, kids, static_cast<std::int64_t>(n));
        for (std::size_t k = 0; k < n; ++k) {
            const std::string& ref = c.state.pages[k];
            const std::string src = ref.substr(0, ref.find(' '));
            const std::string annots =
                pdf::get_property(pdf::get_object(c.state, pdf::reference_number(ref), c.user), "Annots");
            const std::int64_t page_number = tree + 1 + 2 * static_cast<std::int64_t>(k);
            const auto& g = pages[k];
            write_text_object(c.out, page_number,
                              form_page_object(page_number, tree, annots, g.width_text, g.height_text, src,
                                               page_number + 1));
            write_text_object(
                c.out, page_number + 1,
                content_stream_object(page_number + 1,
                                      resize_content(g, drawing, src, boxes[k].width, boxes[k].height)));
        }
        return std::nullopt;
    };
    bool filter_warning = state_.filter_warning;
    const auto result = pdf::write_copy(pdf_out, reader_, options, phase, user, filter_warning);
    state_.filter_warning = filter_warning;
    if (!result.written) return outcome;
    outcome.written = true;
    outcome.mess = "Resized " + pdf_out.filename().string() + " file created.";
    return outcome;
}

resize_tool make_resize_engine(app_state& state) {
    return {resize_tool_description(), std::make_unique<resize_engine>(state)};
}

}  // namespace orvane
