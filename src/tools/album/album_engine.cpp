#include "tools/album/album_engine.h"

#include "tools/album/album_dialogs.h"
#include "tools/album/album_list.h"
#include "tools/album/album_run.h"
#include "tools/album/album_settings.h"

namespace orvane {

scripts::tool_run_result run_album_step(const base::settings_line& settings,
                                        const std::vector<std::filesystem::path>& files, app_state& state,
                                        base::user_port& user) {
    album_settings s;
    // The values arrive with the script variables already substituted.
    apply_album_settings_line(settings.text(), s, {});
    const char* units[] = {"mm", "in", "cm"};
    const std::string unit = s.unit_menu >= 0 && s.unit_menu < 3 ? units[s.unit_menu] : "mm";

    album_list list;
    album_list_options o;
    o.unit = unit;
    o.split = s.split_jpeg;
    o.horizontal = s.hor_ver == 0;
    o.min_res = "";
    list.intake(files, o, user, true);

    std::vector<std::string> saved;
    album_run_ports ports{user, [](const std::string& proposed) { return proposed_album_name(proposed); }};
    const album_run_result run = album_run(s, list, unit, saved, ports);

    scripts::tool_run_result result;
    result.outputs = run.written;
    if (s.combine_jpegs) {
        result.rule = scripts::file_rule::one_output;
        if (!run.written.empty()) result.files.push_back({files.empty() ? std::filesystem::path{} : files.front(), true, run.written.back(), ""});
    } else {
        for (const auto& out : run.written) result.files.push_back({out, true, out, ""});
    }
    if (!run.finished) result.summary = "The album was not written.";
    (void)state;
    return result;
}

}  // namespace orvane
