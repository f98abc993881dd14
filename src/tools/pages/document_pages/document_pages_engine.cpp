#include "tools/pages/document_pages/document_pages_engine.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

#include "base/file_io.h"
#include "base/limits.h"
#include "base/list_text.h"
#include "base/text_compare.h"
#include "frame/variables.h"
#include "pdf/library/pdf_library.h"
#include "tools/pages/document_pages/document_pages_order.h"
#include "tools/pages/document_pages/document_pages_own_order.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view separated_plural_text = " PDFs separated into B&W and Color pages.";

struct selection_row {
    const char* caption;
    const char* suffix;
};

selection_row selection_text(page_operation op) {
    switch (op) {
        case page_operation::select: return {"Extracting Selected pages", "_Selected.pdf"};
        case page_operation::even: return {"Extracting Even pages", "_Even.pdf"};
        case page_operation::odd: return {"Extracting Odd pages", "_Odd.pdf"};
        case page_operation::reverse: return {"Reversing Page order", "_Reverse.pdf"};
        case page_operation::interleave: return {"Interleaving pages", "_Interleave.pdf"};
        case page_operation::remove: return {"Deleting Selected pages", "_Deleted.pdf"};
        default: return {"Re-ordering pages in calendar format", "_Calendar.pdf"};
    }
}

// The output beside the input: its name without the extension, then `tail`.
fs::path beside(const fs::path& pdf_in, const std::string& tail) {
    return pdf_in.parent_path() / (pdf_in.stem().string() + tail);
}

int progress_value(std::int64_t v) { return static_cast<int>(std::min<std::int64_t>(v, 1'000'000'000)); }

// Opens the input as the document's import; shows the library's message
// when it cannot, naming the file as the library's other refusals do where
// the reader's refusal of an encrypted file does not.
bool open_input(pdf::pdf_library_document& doc, const fs::path& pdf_in, base::user_port& user) {
    const auto opened = doc.open_import(pdf_in);
    if (!opened.result)
        user.message(opened.encrypted ? named_for_file(opened.result.message, pdf_in.filename().string())
                                      : opened.result.message);
    return static_cast<bool>(opened.result);
}

// The first read of a selection or split: the caption while the library
// opens the input, then the file's name. The input's page count, or nothing
// when it cannot be opened.
std::optional<std::int64_t> read_input(pdf::pdf_library_document& doc, const fs::path& pdf_in,
                                       base::user_port& user) {
    user.set_caption("Reading PDF");
    user.repaint();
    if (!open_input(doc, pdf_in, user)) return std::nullopt;
    const std::int64_t n = doc.page_count();
    user.set_file_name(pdf_in.filename().string());
    user.repaint();
    return n;
}

bool shown(const pdf::library_result& r, base::user_port& user) {
    if (!r) user.message(r.message);
    return r.ok;
}

// shown() for a document's close, noting a source changed during the run,
// of which the library's message says all there is to say; what the
// library tells beside the written file (an outline cut at its depth)
// joins `notes`.
bool closed(pdf::pdf_library_document& doc, base::user_port& user, bool& input_changed,
            std::vector<std::string>* notes = nullptr) {
    pdf::library_result r = doc.close_file();
    input_changed = input_changed || r.input_changed;
    if (notes && r.ok)
        for (std::string& note : r.notes) notes->push_back(std::move(note));
    return shown(r, user);
}

// A run's sentence with what the library told beside its files, each on a
// line of its own, as combine says it.
std::string with_notes(std::string sentence, const std::vector<std::string>& notes) {
    for (const std::string& note : notes) sentence += "\r" + note;
    return sentence;
}

// What a run that writes its files beside the input wrote: "a.pdf split
// into 2 files: a_1-4.pdf, a_5-8.pdf.", a long list cut with a count.
std::string files_written_text(const std::string& head, const std::vector<fs::path>& files) {
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const fs::path& f : files) names.push_back(f.filename().string());
    const base::cut_list cut = base::cut_list_text(names, ", ", base::limits::max_listed_lines);
    const std::string more = cut.left_out > 0 ? " and " + std::to_string(cut.left_out) + " more" : "";
    return head + ": " + cut.text + more + ".";
}

// The output of a selection from the open import: its pages in `pages`
// order, or with `remove` the whole import less `pages` (given highest
// first). Every path that selects pages writes through here.
bool write_selection(pdf::pdf_library_document& doc, const fs::path& pdf_out,
                     const std::vector<std::int64_t>& pages, bool remove, base::user_port& user,
                     bool& input_changed, std::vector<std::string>* notes = nullptr) {
    if (!shown(doc.create_new(pdf_out), user)) return false;
    user.set_progress_visible(true);
    user.set_progress_value(0);
    user.set_progress_maximum(progress_value(static_cast<std::int64_t>(pages.size()) - 1));
    if (remove && !shown(doc.import_file(1), user)) return false;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        user.set_progress_value(progress_value(static_cast<std::int64_t>(k)));
        user.repaint();
        const int page = static_cast<int>(pages[k]);
        if (!shown(remove ? doc.delete_page(page) : doc.import_page(page), user)) return false;
    }
    return closed(doc, user, input_changed, notes);
}

}  // namespace

own_selection_result write_own_selection(const fs::path& pdf_in, const own_selection_request& request,
                                         base::user_port& user) {
    own_selection_result result;
    if (request.ex_index == 6) {
        own_split_result split = write_own_split(pdf_in, request.ex_pages, split_writer_form::newer, user);
        result.written = split.ok;
        result.outputs = std::move(split.written);
        if (!result.outputs.empty()) result.output = result.outputs.front();
        result.message = std::move(split.message);
        return result;
    }
    if (request.ex_index == 10) {
        // The separation is the live one, run as its button runs it.
        app_state state;
        document_pages_engine engine(state);
        choose_operation(engine.settings(), static_cast<int>(page_operation::separate));
        engine.settings().back = request.back;
        const write_outcome separated = engine.write_pdf(pdf_in, {}, user);
        result.written = separated.written;
        for (const char* tail : {"_Black.pdf", "_Color.pdf"}) {
            std::error_code ec;
            if (separated.written && fs::exists(beside(pdf_in, tail), ec))
                result.outputs.push_back(beside(pdf_in, tail));
        }
        if (!result.outputs.empty()) result.output = result.outputs.front();
        if (!separated.written)
            result.message = document_pages_failure(page_operation::separate) + pdf_in.filename().string();
        return result;
    }
    auto refuse = [&](std::string message) {
        user.message(message);
        result.message = std::move(message);
        return result;
    };
    const std::string suffix = own_writer_suffix(request.ex_index);
    if (suffix.empty()) return refuse("This operation writes no selection.");
    pdf::pdf_library_document doc;
    const auto opened = doc.open_import(pdf_in);
    if (!opened.result) return refuse(opened.result.message);
    const own_page_order order = own_writer_order(request.ex_index, request.ex_pages, request.back,
                                                  request.inter_pages, request.last_page, doc.page_count());
    if (order.refusal) return refuse(*order.refusal);
    const fs::path pdf_out = output_name(pdf_in, suffix);
    bool input_changed = false;
    if (!write_selection(doc, pdf_out, order.pages, false, user, input_changed)) {
        result.message = "Unable to write " + pdf_out.filename().string();
        return result;
    }
    user.set_progress_visible(false);
    result.written = true;
    result.output = pdf_out;
    result.outputs = {pdf_out};
    return result;
}

own_split_result write_own_split(const fs::path& pdf_in, std::string_view text, split_writer_form form,
                                 base::user_port& user) {
    own_split_result result;
    auto refuse = [&](std::string message) {
        user.message(message);
        result.message = std::move(message);
        return result;
    };
    pdf::pdf_library_document doc;
    const auto opened = doc.open_import(pdf_in);
    if (!opened.result) return refuse(opened.result.message);
    const std::string base = output_name(pdf_in, "").filename().string();
    const auto parts = split_writer_parts(text, doc.page_count(), base, form);
    const fs::path folder = split_writer_folder(pdf_in);
    if (const auto made = base::make_folder(folder); !made.ok)
        return refuse(base::io_error_message("Unable to create " + folder.filename().string(), made));
    bool input_changed = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Each output closes every import; the input is opened again for
        // the next part.
        if (i > 0) {
            const auto again = doc.open_import(pdf_in);
            if (!again.result) return refuse(again.result.message);
        }
        const fs::path part = folder / parts[i].name;
        if (!write_selection(doc, part, parts[i].pages, false, user, input_changed)) {
            result.message = "Unable to write " + parts[i].name;
            return result;
        }
        result.written.push_back(part);
    }
    user.set_progress_visible(false);
    result.ok = true;
    return result;
}

std::string document_pages_failure(page_operation op) {
    switch (op) {
        case page_operation::select: return "Unable to select pages in ";
        case page_operation::even: return "Unable to extract Even pages in ";
        case page_operation::odd: return "Unable to extract Odd pages in ";
        case page_operation::reverse: return "Unable to reverse pages in ";
        case page_operation::interleave: return "Unable to interleave pages in ";
        case page_operation::remove: return "Unable to delete pages in ";
        case page_operation::split: return "Unable to split pages in ";
        case page_operation::calendar: return "Unable to re-order pages in calendar format in ";
        default: return "Unable to separate B&W and Color pages in ";
    }
}

document_pages_engine::document_pages_engine(app_state& state) : state_(state) {}

std::string document_pages_engine::refusal_of_file(const std::string& refusal, const fs::path& pdf_in) const {
    if (!several_inputs()) return refusal;
    // Of several files, the user must learn which one is refused.
    return document_pages_refusal_of(refusal, pdf_in.filename().string());
}

std::optional<std::string> document_pages_engine::check_run() {
    if (auto m = scripts::number_refusal_of(document_pages_settings_table(), settings_)) return m;
    // Refused before the first file is read, so no file is split by the
    // digits the text begins with.
    if (settings_.operation() == page_operation::split) return split_text_refusal(settings_.ex_pages);
    return std::nullopt;
}

// The library reads the input itself, at the operation.
bool document_pages_engine::analyze(std::string, base::user_port&) { return true; }

namespace {

// The window's port, noting whether a message was shown through it.
class noting_port final : public base::forwarding_user_port {
public:
    using forwarding_user_port::forwarding_user_port;
    void message(std::string_view text) override {
        said = true;
        inner().message(text);
    }
    bool said = false;
};

}  // namespace

write_outcome document_pages_engine::write_pdf(const fs::path& pdf_in, const fs::path&,
                                               base::user_port& window_user) {
    write_outcome out;
    refused_ = false;
    input_changed_ = false;
    noting_port user(window_user);
    switch (settings_.operation()) {
        case page_operation::split: out = split(pdf_in, user); break;
        case page_operation::separate: out = separate(pdf_in, user); break;
        default: out = select(pdf_in, user); break;
    }
    // One refusal, one message: the refusal says what the failure would, a
    // file the library cannot open or write has been named by its message,
    // and a source changed under the run has been named by the library.
    if (!out.written && !refused_ && !input_changed_ && !user.said)
        window_user.message(document_pages_failure(settings_.operation()) + pdf_in.filename().string());
    return out;
}

bool document_pages_engine::refuse_over_unread(const fs::path& pdf_in, const std::vector<fs::path>& outputs,
                                               base::user_port& user) {
    for (const fs::path& output : outputs) {
        if (auto over = output_over_run_input(pdf_in, output)) {
            user.message(*over);
            refused_ = true;
            return true;
        }
    }
    return false;
}

write_outcome document_pages_engine::select(const fs::path& pdf_in, base::user_port& user) {
    write_outcome out;
    pdf::pdf_library_document doc;
    const auto count = read_input(doc, pdf_in, user);
    if (!count) return out;
    const std::int64_t n = *count;
    const auto row = selection_text(settings_.operation());
    const fs::path pdf_out = beside(pdf_in, row.suffix);
    user.set_caption(row.caption);
    if (refuse_over_unread(pdf_in, {pdf_out}, user)) return out;
    const page_plan plan = selection_pages(settings_, n);
    if (plan.refusal) {
        user.message(refusal_of_file(*plan.refusal, pdf_in));
        refused_ = true;
        return out;
    }
    user.repaint();
    const bool remove = settings_.operation() == page_operation::remove;
    std::vector<std::string> notes;
    if (!write_selection(doc, pdf_out, plan.pages, remove, user, input_changed_, &notes)) return out;
    user.set_caption("Extract PDF");
    user.set_progress_visible(false);
    out.written = true;
    out.output = pdf_out;
    // Every tool says what it wrote; a selection as well.
    out.mess = with_notes(pdf_out.filename().string() + " file created.", notes);
    return out;
}

write_outcome document_pages_engine::split(const fs::path& pdf_in, base::user_port& user) {
    write_outcome out;
    out.keeps_input = true;
    pdf::pdf_library_document doc;
    const auto count = read_input(doc, pdf_in, user);
    if (!count) return out;
    const std::int64_t n = *count;
    const split_plan plan = split_parts(settings_.ex_pages, n);
    if (plan.refusal) {
        user.message(refusal_of_file(*plan.refusal, pdf_in));
        refused_ = true;
        return out;
    }
    const bool sections =
        !settings_.ex_pages.empty() && (settings_.ex_pages[0] == 's' || settings_.ex_pages[0] == 'S');
    std::vector<fs::path> parts;
    for (const auto& part : plan.parts) parts.push_back(beside(pdf_in, "_" + part.label + ".pdf"));
    if (refuse_over_unread(pdf_in, parts, user)) return out;
    std::vector<fs::path> written;
    std::vector<std::string> notes;
    for (std::size_t i = 0; i < plan.parts.size(); ++i) {
        const auto& part = plan.parts[i];
        // Each document closes every import; the input is opened again for
        // the next part.
        if (i > 0 && !open_input(doc, pdf_in, user)) return out;
        user.set_caption(sections ? "Splitting pages" : "Splitting pages " + part.label);
        user.repaint();
        const fs::path& part_out = parts[i];
        if (!shown(doc.create_new(part_out), user)) return out;
        user.set_progress_visible(true);
        user.set_progress_value(0);
        user.set_progress_maximum(
            progress_value(sections ? static_cast<std::int64_t>(part.pages.size()) - 1 : part.pages.back()));
        for (std::size_t k = 0; k < part.pages.size(); ++k) {
            user.set_progress_value(progress_value(sections ? static_cast<std::int64_t>(k) : part.pages[k]));
            user.repaint();
            if (!shown(doc.import_page(static_cast<int>(part.pages[k])), user)) return out;
        }
        if (!closed(doc, user, input_changed_, &notes)) return out;
        written.push_back(part_out);
    }
    user.set_caption("Extract PDF");
    user.set_progress_visible(false);
    // The files sit beside the input: the run names them, and the first
    // stands for them where one output is asked for.
    out.written = !written.empty();
    if (out.written) out.output = written.front();
    // A source's note is said once, however many parts it was told for.
    notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
    out.mess = with_notes(
        files_written_text(pdf_in.filename().string() + " split into " +
                               base::counted(static_cast<std::int64_t>(written.size()), "file", "files"),
                           written),
        notes);
    return out;
}

write_outcome document_pages_engine::separate(const fs::path& pdf_in, base::user_port& user) {
    write_outcome out;
    out.keeps_input = true;
    const std::string name = pdf_in.filename().string();
    user.set_caption("Reading " + name);
    user.repaint();
    pdf::pdf_library_document doc;

    // The black pass judges every page from its copy in the output and
    // removes the pages with colour; the colour pass takes those pages.
    const fs::path black = beside(pdf_in, "_Black.pdf");
    const fs::path colour = beside(pdf_in, "_Color.pdf");
    if (refuse_over_unread(pdf_in, {black, colour}, user)) return out;
    if (!shown(doc.create_new(black), user) || !open_input(doc, pdf_in, user)) return out;
    user.set_caption("Separating Black pages in " + name);
    user.repaint();
    const int n = doc.page_count();
    user.set_progress_value(0);
    user.set_progress_maximum(n);
    user.set_progress_visible(true);
    std::vector<bool> to_black(static_cast<std::size_t>(n) + 1, false);
    auto has_colour = [&](int page, bool& colour_page) {
        if (!shown(doc.import_page(page), user)) return false;
        const auto picture = doc.render_page(doc.output_page_count());
        if (!shown(picture.result, user)) return false;
        colour_page = !pdf::is_grey_picture(picture.picture, pdf::rendered_grey_tolerance);
        return true;
    };
    for (int j = 1; j <= n; j += 2) {
        user.set_progress_value(j);
        user.repaint();
        bool a = false, b = false;
        if (!has_colour(j, a)) return out;
        std::optional<bool> second;
        if (j + 1 <= n) {
            if (!has_colour(j + 1, b)) return out;
            second = b;
        }
        const auto sides = separate_pair(settings_.back, a, second);
        to_black[j] = sides.first_black;
        if (second) to_black[j + 1] = sides.second_black;
    }
    for (int page = n; page >= 1; --page)
        if (!to_black[page] && !shown(doc.delete_page(page), user)) return out;

    // A side without pages is not written; an older file of its name goes,
    // as writing that side would have replaced it, but only once the other
    // side is written: a run that fails leaves every older file as it was.
    std::optional<fs::path> stale;
    std::vector<fs::path> written;
    std::vector<std::string> notes;
    auto finish = [&](const fs::path& file) {
        if (doc.output_page_count() > 0) {
            if (!closed(doc, user, input_changed_, &notes)) return false;
            written.push_back(file);
            return true;
        }
        doc.close_file();
        stale = file;
        return true;
    };
    if (!finish(black)) return out;
    user.set_progress_visible(false);

    if (!shown(doc.create_new(colour), user) || !open_input(doc, pdf_in, user)) return out;
    user.set_caption("Separating Color pages in " + name);
    user.repaint();
    user.set_progress_value(0);
    user.set_progress_visible(true);
    for (int page = 1; page <= n; ++page) {
        if (page % 2 == 1) {
            user.set_progress_value(page);
            user.repaint();
        }
        if (!to_black[page] && !shown(doc.import_page(page), user)) return out;
    }
    if (!finish(colour)) return out;
    if (stale) {
        const auto gone = base::delete_file(*stale);
        if (!gone.ok) {
            user.message(
                base::io_error_message("Unable to delete existing " + stale->filename().string(), gone));
            return out;
        }
    }
    user.set_progress_visible(false);
    out.written = true;
    // A file with no pages writes neither side; a run that wrote one or both
    // names what it wrote.
    if (!written.empty()) {
        out.output = written.front();
        notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
        out.mess =
            with_notes(files_written_text(name + " separated into B&W and Color pages", written), notes);
    } else {
        out.mess = name + " separated into B&W and Color pages.";
    }
    return out;
}

void document_pages_engine::describe(tool_description& tool) const {
    switch (settings_.operation()) {
        case page_operation::split: tool.plural_text = " PDFs split into files."; break;
        case page_operation::separate: tool.plural_text = separated_plural_text; break;
        default: tool.plural_text = " files created."; break;
    }
}

void document_pages_engine::load_script(base::line_reader& script) {
    const auto line = script.read_line();
    if (!line) return;
    apply_document_pages_line(settings_, *line, [this](std::string_view v) {
        return scripts::decode_desc(v, state_.script_key, state_.script_var);
    });
}

void document_pages_engine::write_script(base::line_writer& script) {
    script.write_line("page");
    script.write_line(document_pages_step_line(settings_));
}

document_pages_tool make_document_pages_engine(app_state& state) {
    tool_description d;
    d.key = "page";
    d.title = "Document Pages";
    d.caption = "Extract PDF";
    d.prompt = "Select PDF files for Document Pages";
    d.plural_text = separated_plural_text;
    d.help_key = "help_page";
    d.normal_replaces_input = true;
    d.script_reset_caption = false;
    return {std::move(d), std::make_unique<document_pages_engine>(state)};
}

}  // namespace orvane
