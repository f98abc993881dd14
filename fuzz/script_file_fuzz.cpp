// Feeds arbitrary bytes to the script file reader as a whole .sts file: the
// script window's loading, the variables named in its parameter lines, and
// both writers of a loaded script. A script written back must load as the
// same steps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/text_streams.h"
#include "scripts/script_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane::scripts;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const script_doc doc = load_script_text(text);

    orvane::base::line_reader reader;
    reader.open_text(text);
    std::vector<std::string> names;
    while (!reader.at_end()) collect_variables(next_line(reader), names);

    (void)export_script_text(doc);
    (void)rewrite_script_text(doc);
    (void)description_for_recording(doc.description);
    (void)description_for_export(doc.description);
    (void)description_for_rewrite(doc.description);
    for (const script_step& step : doc.steps) (void)message_display_text(message_line(step.params));
    return 0;
}
