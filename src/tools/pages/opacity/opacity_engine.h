#pragma once
// The opacity tool's engine for the shared run frame: every object copied,
// the chosen pages rewritten to draw through the tool's graphics state, and
// the tool's state, its "gs" stream and the scaled copies of referenced
// states and of the forms the chosen pages draw added. Writes
// "<name>_opacity.pdf".

#include <filesystem>
#include <memory>
#include <string>

#include "frame/reader_engine.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/pages/opacity/opacity_settings.h"

namespace orvane {

tool_description opacity_tool_description();

class opacity_engine final
    : public step_engine<opacity_settings, apply_opacity_line, write_opacity_step, opacity_settings_table> {
public:
    explicit opacity_engine(app_state& state);

    std::optional<std::string> check_run() override;

    // The field last typed in: with the rows linked both hold a text the
    // run refuses, and the refusal names the field it was typed in.
    void note_typed(opacity_row row) { typed_in_ = row; }

    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;

private:
    opacity_row typed_in_ = opacity_row::stroke;
};

using opacity_tool = engine_tool<opacity_engine>;
opacity_tool make_opacity_engine(app_state& state);

}  // namespace orvane
