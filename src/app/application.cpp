/*
 * Turns the build's version constants into version data, and version data into the number text and
 * the main window's title.
 */
#include "app/application.h"

#include <string>

#include "app/version.h"

namespace orvane {

namespace {

// A stage text that matches none of the three counts as development, so an unexpected value gets
// the beta title, not the final one.
release_stage_code stage_from_text(std::string_view stage) {
    if (base::same_text(stage, "final")) return release_stage_code::final_release;
    if (base::same_text(stage, "beta")) return release_stage_code::beta;
    if (base::same_text(stage, "alpha")) return release_stage_code::alpha;
    return release_stage_code::development;
}

}  // namespace

version_data application_version() {
    return version_data{version_major, version_minor, version_patch, stage_from_text(release_stage), 0};
}

std::string version_text(const version_data& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

std::string main_window_title(std::string_view product_name, const version_data& version,
                              std::string_view build_type) {
    std::string title(product_name);
    title += version.stage == release_stage_code::final_release ? " Utilities - Version : "
                                                                : " Utilities - Beta Version : ";
    title += version_text(version);
    // Joined without a blank, so a build type that needs one must bring its own.
    title += build_type;
    return title;
}

}  // namespace orvane
