/*
 * Scales the document held by the reader: the settings become one target size for the run, each
 * page gets its geometry and a content stream from it, and the collected pages go to the shared
 * writer in one call. check_run refuses size fields that do not read as sizes, while write_pdf
 * tests the sizes computed from them. The preferred unit is read afresh from the state in each
 * step that needs it.
 */
#include "tools/pages/scale/scale_engine.h"

#include <cmath>
#include <vector>

#include "base/limits.h"
#include "geometry/colors.h"
#include "pdf/carry/copy_carry.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/form_object.h"
#include "tools/pages/page_tool_common.h"
#include "tools/pages/scale/scale_content.h"
#include "tools/pages/scale/scale_geometry.h"

namespace orvane {

tool_description scale_tool_description() {
    tool_description t;
    t.key = "scale";
    t.title = "Scale Pages";
    t.caption = "Scale Pages";
    t.prompt = "Select PDF files to scale";
    t.suffix = "_scaled.pdf";
    t.plural_text = " files scaled.";
    t.help_key = "help_scale";
    t.drag = drag_test::first_dots;
    return t;
}

pdf::reader_options scale_reader_options() { return page_size_reader_options(9999999999.0); }

scale_engine::scale_engine(app_state& state) : form_step_engine(state, scale_reader_options()) {
    // The engine starts where the window's opening leaves the form, so a
    // replayed step applies its line over the same values with or without a
    // window.
    form().open();
}

scale_form scale_engine::form(std::function<std::string(int row)> color_value) {
    return scale_form(settings_, geometry::unit_from_text(state_.pref_unit), std::move(color_value));
}

// This can change settings_: under Value, a size typed with a unit's name is held as the length it
// names before it is checked. An empty refusal text means the sizes read, and becomes nullopt.
std::optional<std::string> scale_engine::check_run() {
    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
    if (auto m = scale_size_refusal(settings_, u); !m.empty()) return m;
    return std::nullopt;
}

// Each refusal tells the user why and returns an outcome not marked as written. pdf_out is not
// used until write_drawn_pages, so a refusal at a late page leaves that path untouched.
write_outcome scale_engine::write_pdf(const std::filesystem::path&, const std::filesystem::path& pdf_out,
                                      base::user_port& user) {
    write_outcome outcome;
    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
    const std::size_t n = reader_.pages.size();
    // The loop uses one index for both pages and page_dim, so the two must have the same length.
    if (n == 0 || reader_.page_dim.size() != n) {
        user.message("Not a valid PDF.");
        return outcome;
    }
    // The run works on the settings as it starts: the sizes it computes go
    // into no field and change no option.
    const scale_run run = start_scale_run(settings_, u, static_cast<std::int64_t>(n), reader_.max_width,
                                          reader_.max_height, reader_.min_width, reader_.min_height);
    // One size is enough: width 300 with height 0 passes and the height follows from the page. Two
    // zeros or a negative size stop the run.
    if (!has_usable_size(run)) {
        user.message("Enter a page width, a page height or both to scale to.");
        return outcome;
    }

    // Sharing needs both conditions. Under Odd Pages, for example, the second page is untreated
    // and keeps its own size, so the first page's geometry would be wrong for it even in a file of
    // equal pages.
    const bool keep_first = !reader_.diff_size && settings_.sides == scale_sides::all;
    // A colour a hand-edited script left empty or malformed fills in black.
    const std::string fill_col = geometry::cmyk_or_black(settings_.fill_col);
    drawn_pages pages;
    scale_page_geometry first;
    for (std::size_t k = 0; k < n; ++k) {
        const geometry::rect& box = reader_.page_dim[k];
        // Pages of one size under All Pages share the first page's geometry.
        const scale_page_geometry g =
            k > 0 && keep_first ? first : scale_page(run, k, box.width(), box.height());
        if (k == 0) first = g;
        if (!geometry::page_has_size(g.new_width, g.new_height)) {
            user.message("Page " + std::to_string(k + 1) +
                         " would have no width or height: the file is not scaled.");
            return outcome;
        }
        if (!page_written_at_size(g.new_width, g.new_height, k, u, user, "scaled")) return outcome;
        // The count is the target length over the page length, rounded up: 1000 points over a 300
        // point page makes 4 copies. The test has to come before scale_content, which adds text
        // for each copy.
        if (g.treated && g.drawing == scale_drawing::repeat && g.copies > base::limits::max_user_count) {
            user.message("Repeat to size would need more than " +
                         std::to_string(base::limits::max_user_count) + " copies of page " +
                         std::to_string(k + 1) + ": the file is not scaled.");
            return outcome;
        }
        const std::int64_t form = reader_.pages[k].number;
        // scale_content takes the source page's size, by which repeated copies are spaced, while
        // the sheet takes the new size.
        pages.content() += scale_content(g, fill_col, form, box.width(), box.height(), pages.shows());
        pages.end_page(pdf::sheet_box(g.new_width, g.new_height));
    }
    // pages is moved from here and must not be used afterwards. The outcome is marked as written
    // only once this call has succeeded.
    if (!write_drawn_pages(pdf_out, reader_, state_, user, "Scaling objects", std::move(pages)))
        return outcome;
    outcome.written = true;
    outcome.output = pdf_out;
    outcome.mess = "Scaled " + pdf_out.filename().string() + " file created.";
    return outcome;
}

scale_tool make_scale_engine(app_state& state) {
    return {scale_tool_description(), std::make_unique<scale_engine>(state)};
}

}  // namespace orvane
