#pragma once
// What the GANG window works on: its settings, the preferred unit, the
// chosen plate, and one run over the shared file list with the script
// step recorded, the outputs handed on and Work & Turn joined.

#include <filesystem>
#include <string>

#include "base/ports.h"
#include "defaults/sheet_presets.h"
#include "state/app_state.h"
#include "tools/frame/tool_run.h"
#include "tools/imposition/gang/gang_run.h"

namespace orvane {

tool_description gang_tool_description();

class gang_tool final : public tool_engine {
public:
    explicit gang_tool(app_state& state);

    gang_settings& settings() { return settings_; }
    geometry::unit unit() const { return geometry::unit_from_text(state_.pref_unit); }
    const defaults::plate_preset& plate() const { return plate_; }
    const std::string& plate_name() const { return plate_name_; }
    gang_presets presets() const { return {&state_.default_group_name, &state_.default_group_val}; }

    // The sheet preset popup's row (0 "Custom"); the plate popup's row (0 "None").
    void select_sheet(int row);
    void select_plate(int row);
    // The hidden unit popup: converts the lengths and changes the preferred unit.
    void change_unit(geometry::unit to);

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
    defaults::plate_preset plate_;
    std::string plate_name_ = "None";
    std::filesystem::path pdf_out_;
};

}  // namespace orvane
