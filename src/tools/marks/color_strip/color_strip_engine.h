#pragma once
// The colour strip tool's engine for the shared run frame: every page of an
// input becomes a form object named by the page's number and is shown on a
// new page of the same size with every strip item drawn over it, in
// "<name>_color.pdf".

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/ports.h"
#include "frame/reader_engine.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/marks/color_strip/color_strip_settings.h"

namespace orvane {

tool_description color_strip_tool_description();

class color_strip_engine final
    : public step_engine<color_strip_settings, apply_color_strip_line, write_color_strip_step> {
public:
    explicit color_strip_engine(app_state& state);

    // Brings typed unit endings of the positions into millimetres; the list
    // keeps them so.
    std::optional<std::string> check_run() override;
    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
    // Records the step, then empties the list, so the next recorded step
    // starts from nothing.
    void write_script(base::line_writer& script) override;
};

using color_strip_tool = engine_tool<color_strip_engine>;
color_strip_tool make_color_strip_engine(app_state& state);

}  // namespace orvane
