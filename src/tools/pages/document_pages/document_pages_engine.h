#pragma once
// The document pages tool's engine for the shared run frame: the selection
// operations (one output that takes the input's place in the file list),
// the split into several files and the black-and-white and colour
// separation (outputs beside the input, which keeps its place), all built
// on the PDF library. Outputs are named from the input's name without its
// extension.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/ports.h"
#include "frame/tool_run.h"
#include "state/app_state.h"
#include "tools/pages/document_pages/document_pages_own_order.h"
#include "tools/pages/document_pages/document_pages_settings.h"

namespace orvane {

// The failure message of the run for an operation, before the input's name.
std::string document_pages_failure(page_operation op);

class document_pages_engine final : public tool_engine {
public:
    explicit document_pages_engine(app_state& state);

    // The sections and the split text, before any file is read.
    std::optional<std::string> check_run() override;
    // The page list of Select and Delete; what names no page of a file is
    // refused once the library has counted its pages.
    std::optional<std::string> page_list_refusal(std::optional<std::int64_t> page_count,
                                                 std::string_view file = {}) override {
        return scripts::page_list_refusal_of(document_pages_settings_table(), settings_, page_count, file);
    }
    bool analyze(std::string mb, base::user_port& user) override;
    // The library maps the input itself at the operation: the frame's
    // mapping is let go unread, not copied.
    bool analyze_file(base::file_bytes, base::user_port&) override { return true; }
    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
    void load_script(base::line_reader& script) override;
    void write_script(base::line_writer& script) override;
    // The summary after several files follows the operation: the files each
    // split into or separated.
    void describe(tool_description& tool) const override;

    document_pages_settings& settings() { return settings_; }

private:
    // A refusal as this run says it: naming the file where it reads more
    // than one.
    std::string refusal_of_file(const std::string& refusal, const std::filesystem::path& pdf_in) const;
    write_outcome select(const std::filesystem::path& pdf_in, base::user_port& user);
    write_outcome split(const std::filesystem::path& pdf_in, base::user_port& user);
    write_outcome separate(const std::filesystem::path& pdf_in, base::user_port& user);
    // Refuses the file, saying so, where one of its outputs is an input of
    // the run still to be read.
    bool refuse_over_unread(const std::filesystem::path& pdf_in,
                            const std::vector<std::filesystem::path>& outputs, base::user_port& user);
    // The file's input was changed by another program while it was read:
    // the library has said so, and the operation's failure line is not said.
    bool input_changed_ = false;

    app_state& state_;
    document_pages_settings settings_;
    // The file's refusal was shown: the run's failure message does not
    // follow it.
    bool refused_ = false;
};

// The tool's older selection, by its own operation indexes and list
// syntax (own_writer_order): one output beside the input named with the
// operation's suffix, written as the live selection is, through the PDF
// library, so every page keeps its boxes and what it reaches; index 6 hands
// the page list to the older split in its newer form, index 10 the file to
// the black-and-white and colour separation (with the request's Include
// Back). A refused order or an unreadable file writes nothing and says why.
// No window, button or script step calls it.
struct own_selection_request {
    int ex_index = 0;
    std::string ex_pages{};
    bool back = false;
    std::string inter_pages = "2";
    bool last_page = false;
};
struct own_selection_result {
    bool written = false;
    std::filesystem::path output;                // the first file written
    std::vector<std::filesystem::path> outputs;  // every file written
    std::string message;                         // why nothing was written; shown to the user as well
};
own_selection_result write_own_selection(const std::filesystem::path& pdf_in,
                                         const own_selection_request& request, base::user_port& user);

// The older split: each part of split_writer_parts written, as the live
// split writes its parts, into split_writer_folder (made when missing). A
// part that cannot be written stops the split with its message; the parts
// before it stay. A text that names no part writes nothing and succeeds.
struct own_split_result {
    bool ok = false;
    std::vector<std::filesystem::path> written;
    std::string message;
};
own_split_result write_own_split(const std::filesystem::path& pdf_in, std::string_view text,
                                 split_writer_form form, base::user_port& user);

using document_pages_tool = engine_tool<document_pages_engine>;
document_pages_tool make_document_pages_engine(app_state& state);

}  // namespace orvane
