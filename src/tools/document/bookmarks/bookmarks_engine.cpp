/*
 * Writes a copy of a PDF with an outline built from a grid of bookmark rows. That grid, grid_, is
 * the shared state: a script line or an import fills it, check_run judges it before a run, and
 * write_pdf turns it into outline objects for each input. The two list functions at the end save
 * and load a grid passed to them, without an engine.
 */
#include "tools/document/bookmarks/bookmarks_engine.h"

#include "base/file_io.h"
#include "pdf/object.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/short_analysis.h"
#include "pdf/writer/copy_writer.h"
#include "tools/document/bookmarks/bookmarks_import.h"
#include "tools/document/bookmarks/bookmarks_outline_tree.h"

namespace orvane {

tool_description bookmarks_tool_description() {
    tool_description t;
    t.key = "bookmarks";
    t.title = "Bookmarks";
    t.caption = "Add Book Marks";
    t.prompt = "Select PDF files to add bookmarks";
    t.suffix = "_bookmarks.pdf";
    t.plural_text = " files given bookmarks.";
    t.help_key = "help_bookmarks";
    t.drag = drag_test::first_dots;
    return t;
}

bookmarks_engine::bookmarks_engine(app_state& state) : reader_engine(state, pdf::short_analysis_options()) {}

// The first refusal wins, and nullopt lets the run start. Page numbers are not compared with a
// page count here, since that differs by input; write_pdf does it for each file.
std::optional<std::string> bookmarks_engine::check_run() {
    if (!grid_.cut_row_refusal.empty()) return grid_.cut_row_refusal;
    if (auto refusal = check_outline_grid(grid_)) return refusal;
    return check_outline_page_numbers(grid_);
}

void bookmarks_engine::load_script(base::line_reader& script) {
    read_step_line(script, [this](std::string_view line, const value_decoder& decode) {
        apply_bookmarks_line(grid_, line, decode);
    });
}

void bookmarks_engine::write_script(base::line_writer& script) { write_bookmarks_step(script, grid_); }

// Needs reader_ to hold the analysis of pdf_in. Each refusal is shown through user and returns the
// outcome as it was created.
write_outcome bookmarks_engine::write_pdf(const std::filesystem::path& pdf_in,
                                          const std::filesystem::path& pdf_out, base::user_port& user) {
    write_outcome outcome;
    // A bookmark without a destination opens nothing (viewers list it as
    // "(null)"), so a row past this input's last page refuses the file.
    if (auto refusal = check_outline_pages(grid_, reader_.pages.size(), pdf_in.filename().string())) {
        user.message(*refusal);
        return outcome;
    }
    pdf::copy_writer_options options;
    options.catalog.kind = pdf::output_kind::pages_kept;
    // The outline's numbers come first: the catalog names its root.
    pdf::object_numbers numbers = pdf::new_object_names(reader_, options);
    // The writer and the outline draw on the same numbers, so their objects do not collide.
    // options keeps only a pointer, so numbers must live until write_copy returns.
    options.names = &numbers;
    const std::vector<outline_object> outline = outline_objects(grid_, reader_.pages, numbers);
    if (outline.empty()) {
        user.message(
            check_outline_grid(grid_).value_or("The bookmark list has no title in the first level."));
        return outcome;
    }
    // The outline root is the first object in the list, hence the empty test above.
    options.catalog.rebuild_entry("Outlines", pdf::pdf_object::reference_to(outline.front().number));
    options.pages = pdf::page_handling::copy;
    options.tool_caption = "Writing Bookmarks";
    // Captures outline by reference, which holds because write_copy is called before this function
    // ends.
    const pdf::tool_phase phase = [&outline](pdf::tool_phase_context& c) -> std::optional<std::string> {
        for (const outline_object& o : outline) c.out.add({o.number, 0}, o.dictionary);
        return std::nullopt;
    };
    return write_copy(pdf_out, options, phase, user,
                      [](const std::string& name) { return "Bookmarks added to " + name; });
}

// Tries the files in order until one can be read and analysed. True means that the import was
// attempted, not that bookmarks were found.
bool bookmarks_engine::import_first(base::user_port& user) {
    for (const std::filesystem::path& file : state_.files) {
        // An empty entry ends the search; later files are not tried.
        if (file.empty()) return false;
        user.set_file_name(file.filename().string());
        user.repaint();
        user.set_caption("Reading PDF");
        user.repaint();
        auto bytes = base::read_file(file);
        if (!bytes) {
            user.message("Unable to open " + file.filename().string());
            continue;
        }
        // A file that fails analysis is passed over, and the next one gets its turn.
        if (!analyze(std::move(*bytes), user)) continue;
        import_outline(reader_, user, grid_);
        return true;
    }
    return false;
}

bookmarks_tool make_bookmarks_engine(app_state& state) {
    return {bookmarks_tool_description(), std::make_unique<bookmarks_engine>(state)};
}

// Returns nullopt on success, otherwise the message to show.
std::optional<std::string> save_bookmark_list(const std::filesystem::path& file, const bookmark_grid& grid) {
    const base::io_status written = base::write_file_atomic(file, grid_text(grid));
    if (written.ok) return std::nullopt;
    return base::io_error_message("Unable to save " + file.filename().string(), written);
}

// A file that cannot be read leaves the grid untouched; otherwise the answer of load_grid_text is
// passed on.
std::optional<std::string> load_bookmark_list(const std::filesystem::path& file, bookmark_grid& grid) {
    const auto text = base::read_file(file);
    if (!text) return "Unable to read " + file.filename().string();
    return load_grid_text(grid, *text);
}

}  // namespace orvane
