/*
 * Runs the manual imposition tool: it reads a PDF into a list of page rows and writes the arranged
 * sheets as a new PDF. do_action picks the step by caption_, which a finished read turns from
 * "Impose Pages" into "Create PDF". Both read entries, impose_pages and analyze, end in take,
 * which fills a separate reader state and moves it into place only when the read succeeds. Callers
 * change the layout through layout() between the two steps; create_pdf checks its lengths first,
 * then writes from the layout and the reader together.
 */
#include "tools/imposition/manual/manual_engine.h"

#include <algorithm>

#include "base/file_io.h"
#include "base/text_compare.h"
#include "frame/reader_engine.h"
#include "pdf/object_text.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/font_writer.h"
#include "sheet_marks/sheet_text.h"
#include "tools/imposition/manual/manual_sheets.h"
#include "tools/imposition/sheet_turn.h"

namespace orvane {

namespace {

// The bar goes back to 0 and out of sight once a read ends.
void end_progress(base::user_port& user) {
    user.set_progress_value(0);
    user.set_progress_visible(false);
    user.repaint();
}

}  // namespace

tool_description manual_tool_description() {
    tool_description t;
    t.key = "manual";
    t.title = "Manual Imposition";
    // The engine's caption_ starts with the same text, which do_action needs to match before it
    // reads a file.
    t.caption = std::string(manual_impose_caption);
    t.prompt = "Select PDF file to impose";
    t.help_key = "help_manual";
    t.drag = drag_test::first_dots;
    t.scriptable = false;
    t.reset_reader_each_file = false;
    return t;
}

// The search takes the first ".pdf" in any letter case, not the last: "Job.PDF" gives
// "Job_manual.pdf" and "a.pdf.old.pdf" gives "a_manual.pdf". A name without it is kept whole and
// only gains the ending.
std::filesystem::path manual_output_name(const std::filesystem::path& pdf_in, bool back_side) {
    std::string name = pdf_in.filename().string();
    const auto at = base::find_ignoring_case(name, ".pdf");
    if (at != std::string::npos) name.resize(at);
    name += back_side ? "_manual_back.pdf" : "_manual.pdf";
    return pdf_in.parent_path() / name;
}

manual_engine::manual_engine() { reader_.options = reporting_reader_options(); }

void manual_engine::do_action(const std::vector<std::filesystem::path>& files, base::user_port& user) {
    if (base::same_text(caption_, manual_impose_caption)) {
        if (files.empty() || files.front().empty()) return;
        impose_pages(files.front(), user);
    } else if (base::same_text(caption_, manual_create_caption)) {
        create_pdf(user);
    }
}

bool manual_engine::impose_pages(const std::filesystem::path& file, base::user_port& user) {
    auto bytes = base::map_file(file);
    if (!bytes) {
        // Nothing changes: the file read before stays the one written from.
        user.message("Unable to open " + file.filename().string());
        return false;
    }
    return take(std::move(*bytes), file, user);
}

bool manual_engine::take(base::file_bytes bytes, const std::filesystem::path& file, base::user_port& user) {
    const std::string caption_before = caption_;
    user.set_file_name(file.filename().string());
    // This text matches neither caption that do_action knows, so an action asked for during the
    // read does nothing.
    caption_ = "Reading PDF";
    user.set_caption(caption_);
    user.repaint();
    pdf::reader_state next;
    // The move below replaces reader_ whole, options included, so the new state needs the options
    // the constructor gave the first one.
    next.options = reporting_reader_options();
    next.mb = std::move(bytes);
    pdf::blank(next);
    const bool ok = pdf::analyze(next, user);
    if (!ok) {
        // The window goes back to what it showed before the read, so that
        // its button takes a file again.
        end_progress(user);
        caption_ = caption_before;
        user.set_caption(caption_);
        user.set_file_name(pdf_in_.filename().string());
        user.repaint();
        return false;
    }
    reader_ = std::move(next);
    pdf_in_ = file;
    // With Back Side on, only the reader and the file change: rows, boxes and turns stay as the
    // front's read and placements left them.
    if (!layout_.back_side) {
        // Each R cell is worked out against the print area as its fields stand at this moment.
        auto list = manual_page_rows(reader_.page_dim.to_vector(), layout_.prt_wd.number(manual_unit),
                                     layout_.prt_ht.number(manual_unit));
        layout_.rows = std::move(list.rows);
        layout_.boxes = reader_.page_dim.to_vector();
        // Reads the new reader_, so it must come after the move. The smaller of the two counts
        // keeps k inside page_dim when the page and box lists differ in length.
        layout_.turns = stored_back_turns(
            reader_, std::min(reader_.pages.size(), reader_.page_dim.size()),
            [&](std::size_t k) -> const geometry::rect& { return reader_.page_dim[k]; }, user);
        const std::string message = manual_oversize_message(list.oversize);
        if (!message.empty()) user.message(message);
    }
    end_progress(user);
    caption_ = std::string(manual_create_caption);
    user.set_caption(caption_);
    user.repaint();
    return true;
}

// The bytes come without a path, so the current pdf_in_ keeps naming the input and the output. If
// no file was taken before, it stays empty and create_pdf writes nothing.
bool manual_engine::analyze(std::string mb, base::user_port& user) {
    return take(base::file_bytes(std::move(mb)), pdf_in_, user);
}

// Both paths are ignored: the output is named from pdf_in_ and the Back Side box. An empty path
// from create_pdf, whether refused or failed, becomes written = false.
write_outcome manual_engine::write_pdf(const std::filesystem::path&, const std::filesystem::path&,
                                       base::user_port& user) {
    write_outcome out;
    out.output = create_pdf(user);
    out.written = !out.output.empty();
    return out;
}

std::filesystem::path manual_engine::create_pdf(base::user_port& user) {
    if (pdf_in_.empty()) return {};
    // A sheet or print area without size would hold no page.
    // Its fields are always in millimetres.
    if (auto m =
            sheets::sheet_size_refusal(layout_.sh_wd.line_text(), layout_.sh_ht.line_text(),
                                       layout_.prt_wd.line_text(), layout_.prt_ht.line_text(), manual_unit);
        !m.empty()) {
        user.message(m);
        return {};
    }
    if (auto m = manual_length_refusal(layout_); !m.empty()) {
        user.message(m);
        return {};
    }
    const auto pdf_out = manual_output_name(pdf_in_, layout_.back_side);
    std::vector<std::int64_t> page_numbers;
    page_numbers.reserve(reader_.pages.size());
    // Kept in page order, so entry 0 belongs to page 1, the first row of a front's list.
    for (const auto& ref : reader_.pages) page_numbers.push_back(ref.number);

    pdf::copy_writer_options options;
    options.catalog.kind = pdf::output_kind::pages_imposed;
    options.pages = pdf::page_handling::form_object;
    options.tool_caption = "Creating Ups";
    const manual_layout& l = layout_;
    // Holds page_numbers and the layout by reference, so it must not outlive this call.
    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        write_manual_sheets(l, page_numbers, c.out, c.page_tree);
        pdf::write_font(c.out, pdf::bold_mark_font());
        return std::nullopt;
    };
    bool filter_warning = false;
    const auto result = pdf::write_copy(pdf_out, reader_, options, phase, user, filter_warning);
    if (!result.written) return {};
    user.message(pdf_out.filename().string() + " Created.");
    user.set_progress_visible(false);
    // The caption stays on the writing step, so the layout can be changed and written again
    // without a new read.
    caption_ = std::string(manual_create_caption);
    user.set_caption(caption_);
    user.repaint();
    return pdf_out;
}

}  // namespace orvane
