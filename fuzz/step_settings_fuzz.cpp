// Feeds arbitrary bytes to the settings-line reader of every tool's script
// step. The first byte picks the tool; the rest is the script text after
// the step word, whose first line is the settings line. Each tool takes it
// as a replay does (script variables substituted, then the tool's own
// reading of the items), describes its run and records its step again.
// Nothing runs on files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings_line.h"
#include "base/text_streams.h"
#include "frame/tool_side.h"
#include "geometry/units.h"
#include "scripts/headless_host.h"
#include "state/app_state.h"
#include "tools/album/album_settings.h"
#include "tools/imposition/gang/gang_run.h"
#include "tools/pages/blank_pdf/blank_pdf.h"
#include "tools/pages/combine/combine_settings.h"
#include "tools/tool_engines.h"

namespace {

// The whole-run tools read their line inside their run; their readers of
// the line are called here on their own, as the run calls them.
void apply_whole_run_line(std::string_view word, const orvane::base::settings_line& items,
                          orvane::app_state& state) {
    using namespace orvane;
    const auto keep = [](std::string_view v) { return std::string(v); };
    if (word == "blank_pdf") {
        const geometry::unit u = geometry::unit_from_text(state.pref_unit);
        blank_pdf_settings s = blank_pdf_defaults(u);
        apply_blank_pdf_items(s, items, u);
        (void)blank_pdf_settings_line(s);
    } else if (word == "combine") {
        combine_settings s;
        combine_file_list list;
        apply_combine_line(s, list, items.text(), {"a.pdf", "b.pdf"}, keep);
    } else if (word == "gang") {
        gang_step_form step(state, items);
    } else if (word == "jpeg_pdf") {
        album_settings s;
        apply_album_settings_line(items.text(), s, {});
        (void)album_settings_line(s);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    static const scripts::tool_registry tools = tools::builtin_tools();
    static const std::vector<std::string> words = tools.words();
    if (size == 0 || words.empty()) return 0;
    const std::string& word = words[data[0] % words.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    app_state state;
    state.pref_unit = (data[0] / words.size()) % 2 == 0 ? "mm" : "in";
    if (const auto* make = tools.frame(word)) {
        scripts::frame_tool tool = (*make)(state);
        base::line_reader script;
        script.open_text(text);
        tool.engine->load_script(script);
        tool.engine->describe(tool.description);
        (void)tool.engine->output_suffix(tool.description);
        base::line_writer recorded;
        tool.engine->write_script(recorded);
        return 0;
    }
    base::line_reader script;
    script.open_text(text);
    apply_whole_run_line(word, scripts::read_step_settings(script, state), state);
    return 0;
}
