#pragma once
// The join tool's engine for the shared run frame: groups the pages of an
// input (asking through the user port where a choice is needed) and writes
// "<name>_joined.pdf": the source objects with each page turned into a form
// object, a new page tree and, for each group, a joined page with its
// content stream after it. Bookmarks and
// links open the joined page that shows their page.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/ports.h"
#include "frame/reader_engine.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/pages/join/join_settings.h"

namespace orvane {

tool_description join_tool_description();
pdf::reader_options join_reader_options();

class join_engine final : public form_step_engine<join_engine, join_settings, write_join_step> {
public:
    explicit join_engine(app_state& state);

    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;

    // A count no file can take is refused once for the run, not per file.
    std::optional<std::string> check_run() override;

    join_form form() { return join_form(settings_, geometry::unit_from_text(state_.pref_unit)); }
};

using join_tool = engine_tool<join_engine>;
join_tool make_join_engine(app_state& state);

}  // namespace orvane
