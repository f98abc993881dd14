/*
 * Writes a copy of a PDF in which each page draws one source page as a form object, the chosen
 * ones turned or mirrored. write_pdf picks the pages, builds their content in page order, then has
 * the copy ask for each new page; both steps use the same input lambda, so content and page agree.
 * Names, captions and messages test rot_flip against 0, which means rotate, while other values
 * mean flip.
 */
#include "tools/pages/rotate/rotate_engine.h"

#include <vector>

#include "pdf/carry/copy_carry.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/form_object.h"
#include "tools/pages/page_tool_common.h"

namespace orvane {

pdf::reader_options rotate_reader_options() {
    pdf::reader_options o;
    o.depth = pdf::analysis_depth::per_page;
    o.check_pages = true;
    // The portrait and landscape tests in rotate_req_pages compare these exchanged sizes, so a
    // turned page is judged as it is seen.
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

// Names an empty path, so the suffix follows the same choice as the full file name.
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
    // The bounds are tested because page_dim and req may be shorter than the page list: a page
    // beyond them keeps the default box and counts as not chosen.
    const auto input = [&](std::size_t j) {
        rotate_page_input in;
        in.form = reader_.pages[j].number;
        if (j < reader_.page_dim.size()) in.box = reader_.page_dim[j];
        in.changed = j < req.size() && req[j];
        return in;
    };
    drawn_pages pages;
    for (std::size_t j = 0; j < reader_.pages.size(); ++j) {
        const rotate_page_input in = input(j);
        pages.content() += rotate_content(settings_, in, pages.shows());
        pages.end_page(pdf::sheet_box(in.box.width(), in.box.height()));
    }
    // pages is moved from here. Keep copy alive until write_copy returns, as phase is a reference
    // obtained from it.
    const drawn_pages_copy copy(
        reader_, state_, user, options, std::move(pages),
        [&](std::size_t j, const drawn_pages&) { return rotate_page(settings_, input(j)); });
    const pdf::tool_phase& phase = copy.phase();
    return write_copy(pdf_out, options, phase, user, [this](const std::string& name) {
        return (settings_.rot_flip == 0 ? "Rotated " : "Flipped ") + name + " file created.";
    });
}

rotate_tool make_rotate_engine(app_state& state) {
    return {rotate_tool_description(), std::make_unique<rotate_engine>(state)};
}

}  // namespace orvane
