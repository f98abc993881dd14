#pragma once
// The rotate or flip tool's engine for the shared run frame: every page is
// rebuilt as a new page that draws the source page's form object, the chosen
// pages turned by /Rotate or mirrored by their content, and bookmarks and
// links carried to the new pages. Writes "<name>_rotated.pdf" or
// "<name>_flipped.pdf".

#include <filesystem>
#include <memory>
#include <string>

#include "frame/reader_engine.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/pages/rotate/rotate_settings.h"

namespace orvane {

// The reader as the in-place page tools use it: captions, turned boxes
// exchanged, per-page analysis.
pdf::reader_options rotate_reader_options();
tool_description rotate_tool_description();
std::filesystem::path rotate_output_name(const std::filesystem::path& pdf_in, const rotate_settings& s);

class rotate_engine final
    : public step_engine<rotate_settings, apply_rotate_line, write_rotate_step, rotate_settings_table> {
public:
    explicit rotate_engine(app_state& state);

    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
    void describe(tool_description& tool) const override;
    // "_rotated.pdf" or "_flipped.pdf", by the mode.
    std::string output_suffix(const tool_description&) override;
};

using rotate_tool = engine_tool<rotate_engine>;
rotate_tool make_rotate_engine(app_state& state);

}  // namespace orvane
