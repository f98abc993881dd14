#include "tools/pages/rotate/rotate_engine.h"

#include <vector>

#include "pdf/bookmarks.h"
#include "pdf/copy_writer.h"
#include "pdf/form_object.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_cache.h"
#include "pdf/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/page_reader.h"
#include "pdf/page_rewrite.h"
#include "tools/pages/page_tool_common.h"

namespace orvane {

pdf::reader_options rotate_reader_options() {
    pdf::reader_options o;
    o.depth = pdf::analysis_depth::per_page;
    o.reserve_page_numbers = true;
    o.check_pages = true;
    o.rotation_swap = true;
    return o;
}

tool_description rotate_tool_description() {
    tool_description t;
    t.key = "rotate";
    t.title = "Rotate or Flip Pages";
    t.caption = "Rotate Pages";
    t.prompt = "Select PDF files to rotate or flip";
    t.plural_text = " Rotated files created.";
    t.help_key = "help_rotate";
    t.drag = drag_test::ends_with_pdf;
    return t;
}

std::filesystem::path rotate_output_name(const std::filesystem::path& pdf_in, const rotate_settings& s) {
    return output_name(pdf_in, s.rot_flip == 0 ? "_rotated.pdf" : "_flipped.pdf");
}

std::string rotate_engine::output_suffix(const tool_description&) {
    return rotate_output_name("", settings_).filename().string();
}

rotate_engine::rotate_engine(app_state& state) : step_engine(state, rotate_reader_options()) {}

void rotate_engine::describe(tool_description& tool) const {
    tool.caption = settings_.rot_flip == 0 ? "Rotate Pages" : "Flip Pages";
    tool.plural_text = settings_.rot_flip == 0 ? " Rotated files created." : " Flipped files created.";
}

write_outcome rotate_engine::write_pdf(const std::filesystem::path& pdf_in,
                                       const std::filesystem::path& named, base::user_port& user) {
    const std::filesystem::path pdf_out = named.empty() ? rotate_output_name(pdf_in, settings_) : named;
    const std::vector<bool> req = rotate_req_pages(settings_, reader_.page_dim);
    pdf::copy_writer_options options = form_object_options("Rotating objects", state_.filters);
    pdf::object_numbers numbers = pdf::new_object_names(reader_, options);
    options.names = &numbers;
    const auto sheets = numbers.reserve_sheets(reader_.pages.size());
    const std::vector<pdf::reference>& new_pages = sheets.pages;
    const std::vector<pdf::placement> forms = pdf::page_form_placements(reader_, options.forms, user);
    pdf::link_options links;
    for (std::size_t j = 0; j < reader_.pages.size(); ++j) {
        const geometry::rect box = j < reader_.page_dim.size() ? reader_.page_dim[j] : geometry::rect();
        links.per_page.push_back(
            pdf::placed_link(pdf::then(forms[j], rotate_drawing(settings_, box, j < req.size() && req[j]))));
    }
    auto mapping = pdf::page_mapping::one_to_one(reader_.pages, new_pages, links.per_page);
    const auto carry = page_tool_carry_over(reader_, user, state_.ignore_bookmarks, std::move(mapping),
                                            std::move(links), options);
    // An annotation that pages placed differently share takes a copy per
    // placement, numbered after the new pages.
    carry->number_copies_from(numbers);
    std::vector<std::optional<pdf::pdf_object>> placed_annots(reader_.pages.size());
    for (std::size_t j = 0; j < reader_.pages.size(); ++j)
        placed_annots[j] = carry->page_annotations(j, new_pages[j]);

    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        c.out.add_page_tree(c.page_tree, sheets.pages);
        for (std::size_t j = 0; j < c.state.pages.size(); ++j) {
            rotate_page_input in;
            in.parent = c.page_tree;
            in.contents = sheets.contents[j];
            in.form = c.state.pages[j].number;
            in.box = c.state.page_dim[j];
            in.changed = req[j];
            const std::string content = rotate_content(settings_, in);
            in.annots = placed_annots[j] ? std::move(*placed_annots[j])
                                         : carried_annotations(c.state, c.state.pages[j].number, c.user);
            c.out.add_page(sheets.pages[j], rotate_page(settings_, std::move(in)));
            c.out.add_stream(sheets.contents[j], {}, content, pdf::stream_line_end::in_bytes);
        }
        return std::nullopt;
    };
    return write_copy(pdf_out, options, phase, user, [this](const std::string& name) {
        return (settings_.rot_flip == 0 ? "Rotated " : "Flipped ") + name + " file created.";
    });
}

rotate_tool make_rotate_engine(app_state& state) {
    return {rotate_tool_description(), std::make_unique<rotate_engine>(state)};
}

}  // namespace orvane
