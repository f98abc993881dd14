#include "tools/inspect/pdf_viewer/viewer_document.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "pdf/lexer.h"
#include "pdf/object_lookup.h"
#include "pdf/page_closure.h"
#include "pdf/page_reader.h"
#include "pdf/page_rewrite.h"
#include "pdf/page_view.h"
#include "pdf/short_analysis.h"
#include "tools/inspect/pdf_viewer/one_page_file.h"

namespace orvane::inspect {

namespace {

// The progress bar moves on every 50th index entry.
constexpr std::size_t progress_interval = 50;

}  // namespace

pdf::reader_options viewer_options() {
    pdf::reader_options o = pdf::short_analysis_options();
    o.accept_no_pages = true;
    o.closure_stateful = true;
    // "Loading PDF" names both steps; the page walk shows no step of its own.
    o.analyze_caption = "Loading PDF";
    o.details_caption = "Loading PDF";
    o.size_walk_caption = false;
    return o;
}

working_copy make_working_copy(pdf::reader_state& state, base::user_port& user) {
    working_copy copy;
    copy.root = pdf::catalog_reference(state).value_or(pdf::reference{});
    copy.bytes = "%PDF-1.4\r";

    // What the pages reach, each object once across all pages.
    state.got_objects.clear();
    state.got_set.clear();
    pdf::object_number_set required;
    std::unordered_map<std::int64_t, std::size_t> page_index;
    copy.page_references = state.pages;
    for (std::size_t i = 0; i < state.pages.size(); ++i) {
        const std::int64_t page = state.pages[i].number;
        page_index.emplace(page, i);
        // With what the page inherits from its old ancestors: the rewritten
        // page carries it as its own, so its objects must come along.
        pdf::add_page_closure(state, page, user, required);
    }
    const auto catalog_header = pdf::read_object_header(state.root_object, 0);
    const std::int64_t catalog = catalog_header ? catalog_header->number : 0;
    pdf::catalog_options catalog_form;
    catalog_form.removed_keys.clear();
    catalog_form.drop_stale_open_action = false;
    // The working copy keeps the source's numbers: its tree takes the first
    // one the source leaves free.
    catalog_form.page_tree = pdf::reference{state.last_obj + 1, 0};
    copy.page_tree = *catalog_form.page_tree;

    user.set_caption("Loading PDF");
    user.repaint();
    user.set_progress_value(0);
    user.set_progress_maximum(static_cast<int>(std::max<std::size_t>(state.entries.size(), 1) - 1));
    for (std::size_t k = 0; k < state.entries.size(); ++k) {
        if (k % progress_interval == 0) {
            user.set_progress_value(static_cast<int>(k));
            user.repaint();
        }
        const pdf::xref_entry& entry = state.entries[k];
        const std::int64_t n = entry.number;
        if (n == 0 || entry.type == 'f' || entry.type == 'F') continue;
        std::string text;
        if (n == catalog) {
            text = pdf::new_root(state, n, catalog_form, false, user);
        } else if (!required.count(n)) {
            continue;
        } else if (const auto it = page_index.find(n); it != page_index.end()) {
            pdf::page_rewrite_input input;
            input.parent = copy.page_tree.number;
            input.box = state.page_dim[it->second];
            input.box_exchanged = state.options.rotation_swap;
            input.turn = pdf::page_view(state, n, user).turn();
            text = pdf::new_object(state, n, input, pdf::page_object_form::full, user);
        } else {
            text = std::string(pdf::get_object(state, n, user));
        }
        if (text.empty()) continue;
        // The table lists each object under the generation its header gives,
        // as the copy-writer does: a reader checks that they agree.
        const auto header = pdf::read_object_header(text, pdf::skip_white_space(text, 0));
        const std::int64_t generation = header ? header->generation : 0;
        copy.objects.push_back({n, generation, static_cast<std::int64_t>(copy.bytes.size())});
        if (const auto it = page_index.find(n); it != page_index.end())
            copy.page_references[it->second] = {n, generation};
        copy.bytes += text;
        copy.bytes += '\r';
    }
    return copy;
}

std::optional<std::string> one_page_file(const working_copy& copy, const pdf::reader_state& state,
                                         std::int64_t page) {
    if (page < 1 || page > static_cast<std::int64_t>(state.pages.size())) return std::nullopt;
    const auto index = static_cast<std::size_t>(page - 1);
    const pdf::reference page_reference =
        index < copy.page_references.size() ? copy.page_references[index] : state.pages[index];
    auto ending = one_page_ending(copy.objects, static_cast<std::int64_t>(copy.bytes.size()), copy.page_tree,
                                  page_reference, copy.root);
    if (!ending) return std::nullopt;
    return copy.bytes + *ending;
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

bool viewer_engine::analyze_file(base::file_bytes mb, base::user_port& user) {
    forget();
    pdf::reader_state next;
    next.options = viewer_options();
    next.mb = std::move(mb);
    pdf::blank(next);
    if (!pdf::analyze(next, user)) return false;
    reader_ = std::move(next);
    copy_ = make_working_copy(reader_, user);
    return true;
}

write_outcome viewer_engine::write_pdf(const std::filesystem::path&, const std::filesystem::path& pdf_out,
                                       base::user_port& user) {
    write_outcome out;
    out.output = pdf_out;
    out.summary = false;
    const base::io_status written = base::write_file_atomic(pdf_out, copy_.bytes);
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
        if (!write_pdf(file, main_copy, user).written) {
            forget();
            return load_result::refused;
        }
        main_copy_ = main_copy;
    }
    user.set_progress_visible(false);
    user.set_caption(loaded_caption(reader_.pages.size()));
    user.repaint();
    return load_result::loaded;
}

bool viewer_engine::names_file(const std::vector<std::filesystem::path>& files) {
    std::error_code ec;
    return !files.empty() && !files.front().empty() && std::filesystem::is_regular_file(files.front(), ec);
}

std::optional<std::string> viewer_engine::page_file(std::int64_t page) const {
    return one_page_file(copy_, reader_, page);
}

std::optional<geometry::rect> viewer_engine::page_box(std::int64_t page) const {
    if (page < 1 || page > page_count()) return std::nullopt;
    return reader_.page_dim[static_cast<std::size_t>(page - 1)];
}

void viewer_engine::remove_main_copy() {
    if (main_copy_.empty()) return;
    std::error_code ec;
    if (std::filesystem::exists(main_copy_, ec)) base::delete_file(main_copy_);
    main_copy_.clear();
}

void viewer_engine::forget() {
    pdf::reader_state empty;
    empty.options = viewer_options();
    reader_ = std::move(empty);
    copy_ = {};
}

}  // namespace orvane::inspect
