/*
 * Writes a PDF in which each output page is a small page drawing its source page's form object, so
 * repeated copies share one form. write_pdf turns the page list and count into a selection, then
 * into an order of source page indices, and refuses unusable settings before it reserves any
 * object numbers. Its phase then walks that order and adds a page and a content stream for each
 * entry, while write_copy runs the copy itself.
 */
#include "tools/pages/duplicate/duplicate_engine.h"

#include <vector>

#include "base/list_text.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/form_boxes.h"
#include "pdf/writer/form_object.h"
#include "tools/imposition/imposition_writer.h"
#include "tools/pages/page_tool_common.h"
#include "tools/pages/rotate/rotate_engine.h"

namespace orvane {

tool_description duplicate_tool_description() {
    tool_description t;
    t.key = "duplicate";
    t.title = "Duplicate Page";
    t.caption = "Duplicate Pages";
    t.prompt = "Select PDF files to duplicate pages";
    t.suffix = "_duplicated.pdf";
    t.plural_prefix = "Pages duplicated from ";
    t.plural_text = " files.";
    t.help_key = "help_duplicate";
    t.drag = drag_test::first_dots;
    return t;
}

// The resource name is built from the "P" prefix and the form's number, and must match the name
// duplicate_content draws: form 12 is "/P12" in both.
pdf::new_page duplicate_page(pdf::reference parent, std::int64_t form, const geometry::rect& box,
                             pdf::reference contents) {
    pdf::new_page page;
    page.parent = parent.number;
    page.media = pdf::sheet_box(box.width(), box.height());
    const std::int64_t forms[] = {form};
    page.resources = pdf::page_resources(0, pdf::named_references("P", forms));
    page.contents = {contents.number};
    return page;
}

// No matrix is written before Do, so the placement reported in `drawn` stays the default one.
std::string duplicate_content(std::int64_t form, std::vector<pdf::drawn_source>* drawn) {
    if (drawn) drawn->push_back({form, pdf::placement{}, std::nullopt});
    return "/P" + std::to_string(form) + " Do ";
}

// Files are read with the rotate tool's reader options, so a change to those reaches this tool
// too.
duplicate_engine::duplicate_engine(app_state& state) : step_engine(state, rotate_reader_options()) {}

write_outcome duplicate_engine::write_pdf(const std::filesystem::path&, const std::filesystem::path& pdf_out,
                                          base::user_port& user) {
    write_outcome outcome;
    const auto count = static_cast<std::int64_t>(reader_.pages.size());
    const std::vector<bool> selected = duplicate_selection(settings_.pg_no, count);
    const std::int64_t copies = duplicate_copies(settings_.times);
    // The count includes the page's own appearance. With 4 pages, list "2" and times 3, the order
    // is 0,1,2,3,1,1, or page wise 0,1,1,1,2,3; deleting the others leaves 1,1,1.
    const duplicate_sequence order =
        duplicate_order(selected, copies, settings_.page_wise, settings_.delete_others);
    // A count past the limit also gives an empty order; duplicate_check tests the count first, so
    // the message names the count.
    if (auto message = duplicate_check(copies, order.size(), settings_.times.text())) {
        user.message(*message);
        return outcome;
    }

    pdf::copy_writer_options options = imposition_writer_options(state_, "Writing duplicate pages");
    // Every copy keeps the label of the page it copies: the carry reads it
    // from where each copy draws its page.
    pdf::object_numbers numbers = pdf::new_object_names(reader_, options);
    // The options hold a pointer to this local, which therefore has to live until write_copy
    // returns.
    options.names = &numbers;
    // Each copy's page and then its content take the next two names.
    const pdf::sheet_numbers sheets = numbers.reserve_sheets(order.size());
    carry_sheet_destinations(options, reader_, user);

    // Captures locals by reference, so it may run only while this call lasts.
    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        c.out.add_page_tree(c.page_tree, sheets.pages);
        const pdf::form_box_table boxes = pdf::page_form_boxes(c.state, options.forms, c.user);
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::size_t p = order[k];
            const std::int64_t form = c.state.pages[p].number;
            const pdf::reference contents = sheets.contents[k];
            pdf::new_page copy = duplicate_page(c.page_tree, form, c.state.page_dim[p], contents);
            // Must come before the page is moved into add_page, as it also fills copy.shows.
            const std::string content = duplicate_content(form, &copy.shows);
            copy.kept_boxes = &boxes;
            c.out.add_page(sheets.pages[k], std::move(copy));
            c.out.add_stream(contents, {}, content);
        }
        return std::nullopt;
    };
    return write_copy(pdf_out, options, phase, user, [this](const std::string& name) {
        return name + " file created with page duplicated " +
               base::counted(settings_.times.count(), "time", "times") + ".";
    });
}

duplicate_tool make_duplicate_engine(app_state& state) {
    return {duplicate_tool_description(), std::make_unique<duplicate_engine>(state)};
}

}  // namespace orvane
