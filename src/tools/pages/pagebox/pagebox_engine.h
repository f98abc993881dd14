#pragma once
// The page boxes tool's engine for the shared run frame: every object is
// copied, the catalog loses its structure tree, and
// the chosen pages are rewritten in place with their new boxes. Writes
// "<name>_pagebox.pdf".

#include <filesystem>
#include <memory>
#include <string>

#include "frame/reader_engine.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/pages/pagebox/pagebox_settings.h"

namespace orvane {

// The in-place page tools' reader, with each page's box kept in the page's
// own coordinates (no exchange for a quarter turn).
pdf::reader_options pagebox_reader_options();
tool_description pagebox_tool_description();

class pagebox_engine final
    : public step_engine<pagebox_settings, apply_pagebox_line, write_pagebox_step, pagebox_settings_table> {
public:
    explicit pagebox_engine(app_state& state);

    // Every length field reads whole or is refused naming it.
    std::optional<std::string> check_run() override;

    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
};

using pagebox_tool = engine_tool<pagebox_engine>;
pagebox_tool make_pagebox_engine(app_state& state);

}  // namespace orvane
