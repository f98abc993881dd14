#include "app/startup.h"

#include <filesystem>
#include <system_error>

#include "app/preferences.h"
#include "defaults/presets_file.h"

namespace orvane {

startup_outcome start_up(app_state& state, const base::folders& where, base::user_port& user,
                         const version_data& version) {
    startup_outcome out;
    state.copyright = footer_notice;
    state.build_type = " - 64 Bit";
    state.actual_product_name = "Orvane PDF";
    state.actual_product_version = version_text(version);
    out.title = main_window_title(state.actual_product_name, version, state.build_type);

    // A plain file in the folder's place counts as missing: nothing could be
    // stored in it.
    std::error_code ec;
    const std::filesystem::path& settings = where.settings;
    if (!std::filesystem::is_directory(settings, ec)) base::make_folder(settings);
    if (!std::filesystem::is_directory(settings, ec)) {
        user.message("Unable to install application.");
        return out;
    }

    state.defaults_folder = settings / "defaults.txt";
    state.pref_folder = settings / "pref.txt";
    state.album_desc_folder = settings / "album_desc.txt";
    state.plate_desc_folder = settings / "plate_desc.txt";
    state.opa_pref_folder = settings / "opa_pref.txt";
    state.crop_folder = settings / "crop.txt";
    state.scripts_folder = settings / "scripts";
    state.album_formats_folder = settings / "album_format.txt";
    state.settings_ready = true;

    // A missing scripts folder is not reported here; the script window
    // reports what it cannot list or write.
    if (!std::filesystem::is_directory(state.scripts_folder, ec)) base::make_folder(state.scripts_folder);

    state.openwindows.clear();
    scan_defaults(state, user);
    load_preferences(state);
    state.filters = {"FlateDecode", "ASCIIHexDecode", "ASCII85Decode", "LZWDecode", "RunLengthDecode"};
    state.unit_array = {"mm", "in", "cm"};
    state.run_mode.clear();
    out.installed = true;
    return out;
}

}  // namespace orvane
