#include "tools/marks/color_strip/color_strip_engine.h"

#include <vector>

#include "pdf/carry/copy_carry.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/font_writer.h"
#include "pdf/writer/form_boxes.h"
#include "tools/imposition/imposition_writer.h"
#include "tools/marks/color_strip/color_strip_drawing.h"

namespace orvane {

tool_description color_strip_tool_description() {
    tool_description t;
    t.key = "color_strip";
    t.title = "Add Color Registration Marks";
    t.caption = "Add Color Registration Marks";
    t.prompt = "Select PDF files to add colour registration marks";
    t.suffix = "_color.pdf";
    t.plural_prefix = "Colour registration marks added to ";
    t.plural_text = " files.";
    t.help_key = "help_color_strip";
    t.drag = drag_test::first_dots;
    // The reader clears what it fills at the start of each file.
    t.reset_reader_each_file = false;
    return t;
}

color_strip_engine::color_strip_engine(app_state& state) : step_engine(state, pdf::reader_options{}) {}

std::optional<std::string> color_strip_engine::check_run() {
    convert_strip_units(settings_.rows);
    return strip_position_refusal(settings_.rows);
}

void color_strip_engine::write_script(base::line_writer& script) {
    write_color_strip_step(script, settings_);
    settings_.rows.clear();
}

write_outcome color_strip_engine::write_pdf(const std::filesystem::path&,
                                            const std::filesystem::path& pdf_out, base::user_port& user) {
    pdf::copy_writer_options options;
    options.catalog.kind = pdf::output_kind::pages_remapped;
    // Each source page's new page and its content, named by the carried
    // links before the copy: the output document goes on after them.
    pdf::object_numbers numbers = pdf::new_object_names(reader_, options);
    options.names = &numbers;
    const pdf::object_numbers::sheet_numbers sheets = numbers.reserve_sheets(reader_.pages.size());
    options.pages = pdf::page_handling::form_object;
    options.tool_caption = "Adding Color Strip Objects";
    options.ignore_bookmarks = state_.ignore_bookmarks;
    if (!state_.filters.empty()) options.forms.filters = state_.filters;

    // Bookmarks and links lead to the new page that shows their page, where
    // it draws it, not to the form object that now holds its number.
    carry_sheet_destinations(options, reader_, user, sheet_threads::on_their_pages);

    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        const std::int64_t font_object = pdf::write_font(c.out, pdf::regular_mark_font()).number;
        // Only pages that became forms get a page; a page object the file
        // lacks would leave a page showing nothing that exists.
        const shown_pages shown(c.state.pages.size(), c.page_written);
        c.out.add_page_tree(c.page_tree, shown.size(), [&](std::size_t j) { return sheets.pages[shown[j]]; });
        const pdf::form_box_table boxes = pdf::page_form_boxes(c.state, options.forms, c.user);
        const bool marks = !strip_draws_nothing(settings_.rows);
        for (std::size_t j = 0; j < shown.size(); ++j) {
            const std::size_t k = shown[j];
            const std::int64_t form = c.state.pages[k].number;
            const geometry::rect& g = c.forms[k];
            pdf::new_page page =
                strip_page(c.page_tree, form, font_object, g.width(), g.height(), sheets.contents[k]);
            const std::string content =
                strip_page_content(form, settings_.rows, g.width(), g.height(), &page.shows);
            page.kept_boxes = &boxes;
            if (marks) page.groups = pdf::kept_groups::process_inks;
            c.out.add_page(sheets.pages[k], std::move(page));
            c.out.add_stream(sheets.contents[k], {}, content);
            if (!c.out.ok()) break;
        }
        return std::nullopt;
    };
    return write_copy(pdf_out, options, phase, user, file_created_text);
}

color_strip_tool make_color_strip_engine(app_state& state) {
    return {color_strip_tool_description(), std::make_unique<color_strip_engine>(state)};
}

}  // namespace orvane
