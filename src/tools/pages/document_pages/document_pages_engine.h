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
#include "state/app_state.h"
#include "tools/frame/tool_run.h"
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

using document_pages_tool = engine_tool<document_pages_engine>;
document_pages_tool make_document_pages_engine(app_state& state);

}  // namespace orvane
