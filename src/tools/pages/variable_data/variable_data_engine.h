#pragma once
// The variable data tool's engine for the shared run frame: reads an input
// file with the stamping profile and writes "<name>_variable.pdf": the
// source objects with every page turned into a form object, one graphics
// state per item, the items' shadings, fonts and image colour space, then
// one new page per output page drawing its source page's form with the
// items over it, one data record or running number per page.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/ports.h"
#include "frame/reader_engine.h"
#include "pdf/page/fonts.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/pages/variable_data/variable_data_settings.h"

namespace orvane {

class variable_data_engine final
    : public step_engine<variable_data_settings, apply_variable_data_line, write_variable_data_step,
                         variable_data_settings_table> {
public:
    explicit variable_data_engine(app_state& state);

    // "No variables available." for an empty table; "Please select a
    // Variable Data file" when an item quotes a field while Qty reads 0.
    std::optional<std::string> check_run() override;
    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
    pdf::unprintable_characters* unprintable() override { return &unprintable_; }

private:
    pdf::unprintable_characters unprintable_;
};

// What a run refuses in the settings alone, before any file or data file:
// the first count or number that is no number its field holds, the
// Selected list where it names no page, or an item's cell (whose lengths
// typed with a unit's name it brings into millimetres, as the run holds
// them). A Settings Save asks it of a copy, so a file saved is one its run
// takes.
std::optional<std::string> variable_data_settings_refusal(variable_data_settings& s);

using variable_data_tool = engine_tool<variable_data_engine>;
variable_data_tool make_variable_data_engine(app_state& state);

}  // namespace orvane
