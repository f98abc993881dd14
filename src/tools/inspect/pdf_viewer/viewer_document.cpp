/*
 * Reads a PDF, rewrites it in memory as a copy with a flat page tree, reads that copy back and
 * cuts one-page files out of it on demand. viewer_engine::load runs the whole chain: analyze_file
 * fills reader_ from the source and copy_ from make_working_copy, then write_pdf puts the copy on
 * disk if a path was given. Page counts and boxes come from reader_ but one-page files from copy_,
 * so both must hold the same pages in the same order. A document has to be loaded before page_file
 * or write_pdf yields anything.
 */
#include "tools/inspect/pdf_viewer/viewer_document.h"

#include <utility>

#include "pdf/reader/page_reader.h"
#include "pdf/reader/short_analysis.h"

namespace orvane::inspect {

pdf::reader_options viewer_options() {
    pdf::reader_options o = pdf::short_analysis_options();
    o.header_names_file = false;
    // A file with no pages still loads: loaded_caption then gives "PDF Loaded - 0 pages", and
    // one_page_file refuses every page number.
    o.accept_no_pages = true;
    // "Loading PDF" names both steps; the page walk shows no step of its own.
    o.analyze_caption = "Loading PDF";
    o.details_caption = "Loading PDF";
    o.size_walk_caption = false;
    return o;
}

pdf::copy_writer_options working_copy_options(std::optional<std::size_t> page) {
    pdf::copy_writer_options o;
    // The viewer shows the document as it stands: its catalog keeps every
    // entry, and the copy holds what they reach.
    o.catalog.kind = pdf::output_kind::as_it_stands;
    o.pages = pdf::page_handling::page_parent_only;
    o.parallel_forms = false;
    o.objects_caption = "Loading PDF";
    o.tool_caption.clear();
    o.table_caption.clear();
    // The index is copied into the lambda because the returned options outlive the parameter.
    // Without a page, keep_page is left as it was.
    if (page) o.keep_page = [kept = *page](std::size_t p) { return p == kept; };
    return o;
}

namespace {

// The copy-writer's run for the working copy or a one-page file: the new
// page tree lists the pages kept, in their order.
pdf::copy_result write_viewer_copy(pdf::reader_state& state, const std::filesystem::path& pdf_out,
                                   const pdf::copy_writer_options& options, base::user_port& user) {
    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        std::vector<pdf::reference> kids;
        for (std::size_t p = 0; p < c.state.pages.size(); ++p)
            if (c.page_written[p]) kids.push_back(c.state.pages[p]);
        // Kids follow the order of the state's pages, so page n of the working copy is page n of
        // the source, and one number serves both page_box and page_file. With keep_page set for
        // index 2, that page is the sole kid.
        c.out.add_page_tree(c.page_tree, kids);
        return std::nullopt;
    };
    bool filter_warning = false;
    return pdf::write_copy(pdf_out, state, options, phase, user, filter_warning);
}

// The name the working copy goes by in messages, where it is held in memory.
const std::filesystem::path held_copy_name = "viewer_main.pdf";

}  // namespace

pdf::copy_result write_working_copy(pdf::reader_state& state, const std::filesystem::path& pdf_out,
                                    std::string* memory, base::user_port& user) {
    pdf::copy_writer_options options = working_copy_options();
    options.held_in_memory = memory;
    return write_viewer_copy(state, pdf_out, options, user);
}

std::optional<working_copy> make_working_copy(pdf::reader_state& state, base::user_port& user) {
    std::string bytes;
    if (!write_working_copy(state, held_copy_name, &bytes, user).written) return std::nullopt;
    working_copy copy;
    copy.reader.options = viewer_options();
    // The reader takes over the bytes here; working_copy::bytes() is a view of what it holds, so
    // the view must not be used after the copy is gone.
    copy.reader.mb = base::file_bytes(std::move(bytes));
    pdf::blank(copy.reader);
    // Read back quietly: its steps are the load's, and its pages the source's.
    base::silent_user_port quiet;
    // The counts must agree because the engine reports page_count from the source while
    // one_page_file checks its range against the copy.
    if (!pdf::analyze(copy.reader, quiet) || copy.reader.pages.size() != state.pages.size()) {
        user.message("Unable to read " + held_copy_name.string());
        return std::nullopt;
    }
    return copy;
}

std::optional<std::string> one_page_file(working_copy& copy, std::int64_t page) {
    // Pages count from 1 and the writer's index from 0, so page 3 becomes index 2. The range is
    // checked before the cast below, which would turn page 0 into a huge unsigned index.
    if (page < 1 || page > static_cast<std::int64_t>(copy.reader.pages.size())) return std::nullopt;
    std::string bytes;
    pdf::copy_writer_options options = working_copy_options(static_cast<std::size_t>(page - 1));
    options.held_in_memory = &bytes;
    // A page shown says nothing of its own: the render shows no page instead.
    base::silent_user_port quiet;
    if (!write_viewer_copy(copy.reader, held_copy_name, options, quiet).written) return std::nullopt;
    return bytes;
}

std::string loaded_caption(std::size_t pages) {
    return pages == 1 ? "PDF Loaded - 1 page" : "PDF Loaded - " + std::to_string(pages) + " pages";
}

tool_description viewer_tool_description() {
    tool_description t;
    t.key = "pdf_view";
    t.title = "PDF Viewer";
    t.caption = "Select PDF";
    t.prompt = "Select a PDF file to view";
    t.help_key = "help_pdf_view";
    t.drag = drag_test::first_dots;
    t.scriptable = false;
    t.reset_reader_each_file = false;
    return t;
}

bool viewer_engine::analyze(std::string mb, base::user_port& user) {
    return analyze_file(base::file_bytes(std::move(mb)), user);
}

// Drops the old document first, then builds the new one in locals and moves it into place only
// when both the reading and its copy succeeded. So reader_ and copy_ belong to the same file, and
// a failure at either step leaves no document loaded.
bool viewer_engine::analyze_file(base::file_bytes mb, base::user_port& user) {
    forget();
    pdf::reader_state next;
    next.options = viewer_options();
    next.mb = std::move(mb);
    pdf::blank(next);
    if (!pdf::analyze(next, user)) return false;
    auto copy = make_working_copy(next, user);
    if (!copy) return false;
    reader_ = std::move(next);
    copy_ = std::move(copy);
    return true;
}

write_outcome viewer_engine::write_pdf(const std::filesystem::path&, const std::filesystem::path& pdf_out,
                                       base::user_port& user) {
    write_outcome out;
    out.output = pdf_out;
    out.summary = false;
    // Without a document this returns before touching pdf_out and shows no message.
    if (!copy_) return out;
    const base::io_status written = base::write_file_atomic(pdf_out, copy_->bytes());
    if (!written.ok) {
        user.message(base::io_error_message("Unable to write " + pdf_out.filename().string(), written));
        return out;
    }
    out.written = true;
    return out;
}

load_result viewer_engine::load(const std::vector<std::filesystem::path>& files,
                                const std::filesystem::path& main_copy, base::user_port& user) {
    user.set_file_name("");
    // Tested ahead of any forget(), so a list that names no file leaves the loaded document in
    // place.
    if (!names_file(files)) return load_result::no_file;
    const std::filesystem::path& file = files.front();
    user.set_file_name(file.filename().string());
    user.repaint();
    user.set_caption("Reading PDF");
    user.repaint();
    auto bytes = base::map_file(file);
    if (!bytes) {
        forget();
        user.message("Unable to open " + file.filename().string());
        return load_result::refused;
    }
    if (!analyze_file(std::move(*bytes), user)) {
        forget();
        return load_result::refused;
    }
    if (!main_copy.empty()) {
        // analyze_file has already installed the new document, so a failed write has to drop it
        // again; otherwise a refused load would leave pages to show.
        if (!write_pdf(file, main_copy, user).written) {
            forget();
            return load_result::refused;
        }
        // Recorded only after a successful write, since remove_main_copy deletes whatever this
        // path names.
        main_copy_ = main_copy;
    }
    user.set_progress_visible(false);
    user.set_caption(loaded_caption(reader_.pages.size()));
    user.repaint();
    return load_result::loaded;
}

bool viewer_engine::names_file(const std::vector<std::filesystem::path>& files) {
    std::error_code ec;
    // The emptiness test must come before front(). With the error_code overload, a file that
    // cannot be queried counts as no file instead of throwing.
    return !files.empty() && !files.front().empty() && std::filesystem::is_regular_file(files.front(), ec);
}

std::optional<std::string> viewer_engine::page_file(std::int64_t page) {
    if (!copy_) return std::nullopt;
    return one_page_file(*copy_, page);
}

std::optional<geometry::rect> viewer_engine::page_box(std::int64_t page) const {
    if (page < 1 || page > page_count()) return std::nullopt;
    return reader_.page_dim[static_cast<std::size_t>(page - 1)];
}

void viewer_engine::remove_main_copy() {
    if (main_copy_.empty()) return;
    std::error_code ec;
    if (std::filesystem::exists(main_copy_, ec)) base::delete_file(main_copy_);
    // With the path cleared, a second call returns at once.
    main_copy_.clear();
}

// Leaves main_copy_ alone: the file on disk outlasts the document in memory, and remove_main_copy
// still needs its path.
void viewer_engine::forget() {
    pdf::reader_state empty;
    empty.options = viewer_options();
    reader_ = std::move(empty);
    copy_.reset();
}

}  // namespace orvane::inspect
