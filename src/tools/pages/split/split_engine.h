#pragma once
// The split tool's engine for the shared run frame: writes
// "<name>_hsplit.pdf" or "<name>_vsplit.pdf": the source objects with each
// kept page turned into a form object (pages left out by "Delete other
// pages" dropped), a page tree listing exactly the part pages written, each
// part page with its content stream after it, and the slug font.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/ports.h"
#include "frame/reader_engine.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/pages/split/split_settings.h"

namespace orvane {

tool_description split_tool_description();
class split_engine final : public form_step_engine<split_engine, split_settings, write_split_step> {
public:
    split_engine(app_state& state, const base::clock_port& clock);

    std::optional<std::string> check_run() override;
    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
    // "_hsplit.pdf" or "_vsplit.pdf", by the direction.
    std::string output_suffix(const tool_description&) override;

    split_form form() { return split_form(settings_, geometry::unit_from_text(state_.pref_unit)); }

private:
    const base::clock_port& clock_;
};

using split_tool = engine_tool<split_engine>;
split_tool make_split_engine(app_state& state);

}  // namespace orvane
