#include "tools/pages/resize/resize_engine.h"

#include <cmath>
#include <vector>

#include "geometry/colors.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "pdf/carry/copy_carry.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/form_object.h"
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
    pdf::reader_options o = page_size_reader_options(999999.0);
    // Every object the file lacks is reported, catalog entries included.
    o.filter_missing_by_catalog = false;
    o.size_walk_caption = false;
    return o;
}

resize_engine::resize_engine(app_state& state) : form_step_engine(state, resize_reader_options()) {
    // The engine starts where the window's opening leaves the form, so a
    // replayed step applies its line over the same values with or without a
    // window.
    form().open();
}

std::optional<std::string> resize_engine::check_run() {
    if (auto m = length_refusal()) return m;
    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
    // Under Set Size the two fields are the new page's sides, as the window
    // captions them: a side of 0 or less, or none, would make every page of
    // every file one that nothing shows.
    if (settings_.mode() == resize_mode::typed)
        for (const auto& [caption, field] :
             {std::pair{"Width", &settings_.leftm}, std::pair{"Height", &settings_.rightm}})
            if (auto r = geometry::read_length(caption, field->text(), u); !r.refusal.empty())
                return r.refusal;
    return std::nullopt;
}

resize_form resize_engine::form(std::function<std::string(int row)> color_value, base::user_port* user) {
    resize_ports p;
    p.color_value = std::move(color_value);
    p.crop_line = [this] { return read_crop_line(state_.crop_folder); };
    p.user = user;
    return resize_form(settings_, geometry::unit_from_text(state_.pref_unit), std::move(p));
}

std::string resize_engine::output_suffix(const tool_description&) {
    return settings_.as_bleed ? "_bleed.pdf" : "_resized.pdf";
}

write_outcome resize_engine::write_pdf(const std::filesystem::path&, const std::filesystem::path& pdf_out,
                                       base::user_port& user) {
    write_outcome outcome;
    outcome.output = pdf_out;
    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
    const std::size_t n = reader_.pages.size();
    if (n == 0 || reader_.page_dim.size() != n) {
        user.message("Not a valid PDF.");
        return outcome;
    }
    const resize_run run = start_resize_run(settings_, u, static_cast<std::int64_t>(n), reader_.max_width,
                                            reader_.max_height, reader_.min_width, reader_.min_height);
    resize_drawing drawing;
    drawing.fill = settings_.fill_color_picker != 1;
    // A colour a hand-edited script left empty or malformed fills in black.
    drawing.fill_col = geometry::cmyk_or_black(settings_.fill_col);
    drawing.bleed = settings_.as_bleed;
    drawn_pages pages;
    for (std::size_t k = 0; k < n; ++k) {
        const geometry::rect& box = reader_.page_dim[k];
        const resize_page_geometry g = resize_page(run, k, box.width(), box.height());
        // An empty or zero size, or crop margins as wide as the page, would
        // give a page nothing can show.
        if (!geometry::page_has_size(g.new_width, g.new_height)) {
            user.message("Page " + std::to_string(k + 1) + " would have no width or height (" +
                         geometry::fixed_number(g.new_width, 3) + " x " +
                         geometry::fixed_number(g.new_height, 3) + " points): the file is not resized.");
            return outcome;
        }
        if (!page_written_at_size(g.new_width, g.new_height, k, u, user, "resized")) return outcome;
        const std::int64_t form = reader_.pages[k].number;
        pages.content() += resize_content(g, drawing, form, box.width(), box.height(), pages.shows());
        pages.end_page(pdf::sheet_box(g.new_width, g.new_height));
    }
    if (!write_drawn_pages(pdf_out, reader_, state_, user, "Resizing objects", std::move(pages)))
        return outcome;
    outcome.written = true;
    outcome.mess = "Resized " + pdf_out.filename().string() + " file created.";
    return outcome;
}

resize_tool make_resize_engine(app_state& state) {
    return {resize_tool_description(), std::make_unique<resize_engine>(state)};
}

}  // namespace orvane
