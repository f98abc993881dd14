#pragma once
// The opacity tool's engine for the shared run frame: every object copied
// under its own number, the chosen pages and the forms they use rewritten to
// draw through the tool's graphics state, and the tool's state, its "gs"
// stream and the scaled copies of referenced states added. Writes
// "<name>_opacity.pdf".

#include <filesystem>
#include <memory>
#include <string>

#include "pdf/reader_state.h"
#include "state/app_state.h"
#include "tools/frame/reader_engine.h"
#include "tools/pages/opacity/opacity_settings.h"

namespace orvane {

tool_description opacity_tool_description();

class opacity_engine final : public reader_engine {
public:
    explicit opacity_engine(app_state& state);

    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
    void load_script(base::line_reader& script) override;
    void write_script(base::line_writer& script) override;

    opacity_settings& settings() { return settings_; }

private:
    opacity_settings settings_;
};

using opacity_tool = engine_tool<opacity_engine>;
opacity_tool make_opacity_engine(app_state& state);

}  // namespace orvane
