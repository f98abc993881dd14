#pragma once
// The album's script step "jpeg_pdf" without a window: the image list is
// built from the files as the window's script button builds it, the album
// name dialog answers with the name it would propose, and the run writes
// the album (or one file per image) beside the first image.

#include <filesystem>
#include <vector>

#include "base/ports.h"
#include "base/settings_line.h"
#include "scripts/tool_side.h"
#include "state/app_state.h"

namespace orvane {

scripts::tool_run_result run_album_step(const base::settings_line& settings,
                                        const std::vector<std::filesystem::path>& files, app_state& state,
                                        base::user_port& user);

}  // namespace orvane
