#pragma once
// The OPA and CNC marks tool's engine for the shared run frame: each input
// comes back as "<name>_opa.pdf" or "<name>_cnc.pdf", every page a form
// object shown again on a new page of its size, the chosen pages carrying
// four OPA dots or CNC corner marks and, with barcodes, two Code 128 batch
// barcodes, listed in "<name>_csv.csv". The inputs stay in the file list.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/ports.h"
#include "frame/reader_engine.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/marks/opa_marks/opa_marks_settings.h"

namespace orvane {

tool_description opa_marks_tool_description();

// The action button's caption for the kind of mark.
std::string_view opa_marks_caption(const opa_settings& s);

class opa_marks_engine final
    : public step_engine<opa_settings, apply_opa_line, write_opa_step, opa_settings_table> {
public:
    explicit opa_marks_engine(app_state& state);
    // The size fields, before any file is read.
    std::optional<std::string> check_run() override {
        if (auto m = opa_length_refusal(settings_)) return m;
        return scripts::number_refusal_of(opa_settings_table(), settings_);
    }

    // The size question and the batch text check, before any output is
    // touched.
    bool check_file(base::user_port& user) override;
    // "_opa.pdf" or "_cnc.pdf", by the kind of mark.
    std::string output_suffix(const tool_description&) override;
    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
};

using opa_marks_tool = engine_tool<opa_marks_engine>;
opa_marks_tool make_opa_marks_engine(app_state& state);

}  // namespace orvane
