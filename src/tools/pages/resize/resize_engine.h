#pragma once
// The resize tool's engine for the shared run frame: reads an input with
// every page's size range kept and writes "<name>_resized.pdf", or
// "<name>_bleed.pdf" with Extend as Bleed: the source objects with each
// page turned into a form object, a new page tree and, for each page, a new
// page drawing the form at its offset, its content stream after it. Bookmarks and links follow their pages;
// each link moves with its own page's content.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/ports.h"
#include "frame/reader_engine.h"
#include "state/app_state.h"
#include "tools/pages/resize/resize_settings.h"

namespace orvane {

tool_description resize_tool_description();
pdf::reader_options resize_reader_options();

class resize_engine final : public form_step_engine<resize_engine, resize_settings, write_resize_step> {
public:
    explicit resize_engine(app_state& state);

    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
    // The length fields, then a margin no page could take.
    std::optional<std::string> check_run() override;
    // "_bleed.pdf" or "_resized.pdf", by the mode.
    std::string output_suffix(const tool_description&) override;

    // The interlocks over this engine's settings; the crop file is the
    // application's, and a message goes to `user` when given.
    resize_form form(std::function<std::string(int row)> color_value = {}, base::user_port* user = nullptr);
};

using resize_tool = engine_tool<resize_engine>;
resize_tool make_resize_engine(app_state& state);

}  // namespace orvane
