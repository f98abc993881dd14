#pragma once
// The start-up of the main menu: names the application, makes sure the
// settings folder and its "scripts" folder exist, records where the settings
// files lie, and loads the presets and the preferences into the shared
// state. The main window shows what this sets; nothing here needs a window.

#include <string>

#include "app/application.h"
#include "base/file_io.h"
#include "base/ports.h"
#include "state/app_state.h"

namespace orvane {

struct startup_outcome {
    // False when the settings folder could not be made: the user has been
    // told "Unable to install application." and the application must end.
    bool installed = false;
    std::string title;  // the main window's title and its tab's caption
};

// The footer notice of the main window and the tool windows.
inline constexpr const char* footer_notice = "\xC2\xA9 Orvane PDF";

// Runs the start-up steps on the shared state. The settings folder is
// where.settings ("Orvane PDF" in the user's data folder).
startup_outcome start_up(app_state& state, const base::folders& where, base::user_port& user,
                         const version_data& version = application_version());

}  // namespace orvane
