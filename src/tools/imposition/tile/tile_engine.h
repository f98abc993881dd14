#pragma once
// The tile tool's engine for the shared run frame: reads a file and writes
// "<name>_tiled.pdf": the source objects with every page turned into a form
// object, the mark font, a page tree of tile pages and, for every page, one
// sheet-size page per tile of the grid planned from its own box.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/reader_engine.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/imposition/tile/tile_plan.h"
#include "tools/imposition/tile/tile_settings.h"

namespace orvane {

tool_description tile_tool_description();

// "plan.pdf" gives "plan_tiled.pdf"; "a.pdf.pdf" gives "a_tiled.pdf".
std::filesystem::path tile_output_name(const std::filesystem::path& pdf_in);

std::string tile_created_text(std::string_view output_name);

// The saved sheet presets of the application state.
tile_presets tile_presets_of(const app_state& state);

class tile_engine final : public reader_engine {
public:
    explicit tile_engine(app_state& state);

    // What refuses the settings whatever the files hold, said once for the
    // run (tile_settings_refusal).
    std::optional<std::string> check_run() override;
    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
    void load_script(base::line_reader& script) override;
    void write_script(base::line_writer& script) override;
    // The run names the output as the writer does, before it is written.
    std::string output_suffix(const tool_description&) override { return tile_output_name("").string(); }

    tile_settings& settings() { return settings_; }
    // The first page's grid of the file written last, and whether planning
    // it exchanged the sizes (the window then gives the sheet width the
    // focus).
    const tile_grid& grid() const { return grids_.front(); }
    bool switched() const { return switched_; }
    void clear_switched() { switched_ = false; }

private:
    geometry::unit unit() const;

    tile_settings settings_;
    tile_grids grids_ = tile_grids(std::vector<tile_grid>(1));
    bool switched_ = false;
};

using tile_tool = engine_tool<tile_engine>;
tile_tool make_tile_engine(app_state& state);

}  // namespace orvane
