#pragma once
// What the GANG window works on: its settings, the preferred unit, the
// chosen plate, and one run over the shared file list with the script
// step recorded, the outputs handed on and Work & Turn joined.

#include <filesystem>
#include <string>

#include "base/ports.h"
#include "defaults/sheet_presets.h"
#include "frame/tool_run.h"
#include "state/app_state.h"
#include "tools/imposition/gang/gang_form.h"
#include "tools/imposition/gang/gang_run.h"

namespace orvane {

tool_description gang_tool_description();

class gang_tool final : public tool_engine {
public:
    explicit gang_tool(app_state& state);

    gang_settings& settings() { return settings_; }
    gang_view& view() { return view_; }
    gang_fields& fields() { return fields_; }
    geometry::unit unit() const { return geometry::unit_from_text(state_.pref_unit); }
    const defaults::plate_preset& plate() const { return fields_.plate; }
    // The text of the plate popup's row ("None" before a plate is chosen).
    // The settings, the view and the window's fields with their option
    // rules, in the preferred unit.
    gang_form form(gang_form::custom_color custom = {});

    bool analyze(std::string, base::user_port&) override { return false; }
    write_outcome write_pdf(const std::filesystem::path&, const std::filesystem::path&,
                            base::user_port&) override {
        return {};
    }
    void load_script(base::line_reader& script) override;
    void write_script(base::line_writer& script) override;

    // One run of the window over the shared files. True when a resumed
    // replay ends and the window is to close.
    bool run(base::user_port& user, base::opener_port& opener);

private:
    app_state& state_;
    gang_settings settings_;
    gang_view view_;
    gang_fields fields_;
    std::filesystem::path pdf_out_;
};

}  // namespace orvane
