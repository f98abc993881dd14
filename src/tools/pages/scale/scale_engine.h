#pragma once
// The scale tool's engine for the shared run frame: reads an input with
// every page's size range kept and writes "<name>_scaled.pdf": the source
// objects with each page turned into a form object, a new page tree and,
// for each page, a new page drawing the form by its geometry with its
// content stream after it. Bookmarks and
// links follow their pages; each link is placed as its own page is.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/ports.h"
#include "frame/reader_engine.h"
#include "state/app_state.h"
#include "tools/pages/scale/scale_settings.h"

namespace orvane {

tool_description scale_tool_description();
pdf::reader_options scale_reader_options();

class scale_engine final : public form_step_engine<scale_engine, scale_settings, write_scale_step> {
public:
    explicit scale_engine(app_state& state);

    // The sizes read as lengths under Value and as plain numbers under
    // Percentage.
    std::optional<std::string> check_run() override;

    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;

    // The interlocks over this engine's settings; `color_value` answers the
    // colour popup's rows (the window asks for "Custom").
    scale_form form(std::function<std::string(int row)> color_value = {});
};

using scale_tool = engine_tool<scale_engine>;
scale_tool make_scale_engine(app_state& state);

}  // namespace orvane
