#pragma once
// The grid album: every selected album page in a cell of a rows × columns
// grid on the sheet, the grid pages printed front and back and cut into
// stacks. Reached from no window: the album window keeps its rows and
// columns hidden and empty.

#include "tools/album/album_list.h"
#include "tools/album/album_run.h"
#include "tools/album/album_settings.h"

namespace orvane {

album_run_result album_grid_run(album_settings& settings, const album_list& list, const std::string& unit,
                                std::vector<std::string>& saved, const album_run_ports& ports);

}  // namespace orvane
