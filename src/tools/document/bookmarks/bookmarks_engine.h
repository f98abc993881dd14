#pragma once
// The bookmarks tool's engine for the shared run frame: reads an input with
// the short analysis and writes "<name>_bookmarks.pdf": every object of the
// input as it stands, the catalog's /Outlines pointed at a new outline built
// from the grid. Import reads the outline of the first readable input into
// the grid instead and writes nothing.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/ports.h"
#include "frame/reader_engine.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/document/bookmarks/bookmarks_grid.h"

namespace orvane {

tool_description bookmarks_tool_description();

class bookmarks_engine final : public reader_engine {
public:
    explicit bookmarks_engine(app_state& state);

    std::optional<std::string> check_run() override;
    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
    void load_script(base::line_reader& script) override;
    void write_script(base::line_writer& script) override;

    // The run with Import ticked: the files of the shared list in order until
    // one is read; its outline's rows are appended to the grid. Nothing is
    // written, no step recorded and the list stays as it was. False when no
    // file could be read.
    bool import_first(base::user_port& user);

    bookmark_grid& grid() { return grid_; }

private:
    bookmark_grid grid_;
};

using bookmarks_tool = engine_tool<bookmarks_engine>;
bookmarks_tool make_bookmarks_engine(app_state& state);

// Save: the grid text written atomically; the message to show when the
// file could not be written.
std::optional<std::string> save_bookmark_list(const std::filesystem::path& file, const bookmark_grid& grid);
// Load: the grid replaced by the file's text; the message to show, with the
// grid unchanged, when the file could not be read or a row would lose a
// title (load_grid_text).
std::optional<std::string> load_bookmark_list(const std::filesystem::path& file, bookmark_grid& grid);

}  // namespace orvane
