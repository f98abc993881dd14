#pragma once
// The page labels tool's engine for the shared run frame: reads an input
// with the short analysis and writes "<name>_label.pdf": every object of the
// input as it stands, the catalog carrying a /PageLabels number tree made
// from the label table.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/ports.h"
#include "frame/reader_engine.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/document/page_labels/page_labels_settings.h"

namespace orvane {

tool_description page_labels_tool_description();

class page_labels_engine final
    : public step_engine<page_labels_settings, apply_page_labels_line, write_page_labels_step> {
public:
    explicit page_labels_engine(app_state& state);

    std::optional<std::string> check_run() override;
    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
    // An empty table takes the source's labels away, and the summary of
    // several files says so.
    void describe(tool_description& tool) const override;
};

using page_labels_tool = engine_tool<page_labels_engine>;
page_labels_tool make_page_labels_engine(app_state& state);

}  // namespace orvane
