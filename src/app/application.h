#pragma once
// The application object: its version data and the shared state of the run,
// which holds the one random generator. The main window's title is built
// from the version data.

#include <string>
#include <string_view>

#include "state/app_state.h"

namespace orvane {

// Release stages, as the build records them.
enum class release_stage_code { development = 0, alpha = 1, beta = 2, final_release = 3 };

struct version_data {
    int major = 0;
    int minor = 0;
    int patch = 0;
    release_stage_code stage = release_stage_code::final_release;
    int non_release = 0;
};

// The version this build was made as (from the project's version).
version_data application_version();

// "2.0.30": each number in decimal without leading zeros.
std::string version_text(const version_data& version);

// "<product> Utilities - Version : <version><build type>" for a final
// release; any other stage says " Utilities - Beta Version : ".
std::string main_window_title(std::string_view product_name, const version_data& version,
                              std::string_view build_type);

// The application object of one run.
struct application {
    explicit application(version_data v = application_version()) : version(v) {}
    version_data version;
    app_state state;  // created with the run, holds the random generator
};

}  // namespace orvane
