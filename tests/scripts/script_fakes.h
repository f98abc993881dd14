#pragma once
// Fake tool engines for the script tests: each "writes" one output per input
// named after the input and the step word, and logs what it saw.

#include <filesystem>
#include <string>
#include <vector>

#include "frame/step_words.h"
#include "scripts/headless_host.h"

namespace orvane::scripts::test {

// One tool run as a fake engine saw it.
struct engine_call {
    std::string word;
    std::string settings;  // the applied settings, joined again
    std::vector<std::string> files;
};

inline std::vector<std::string> names(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f.string());
    return out;
}

// Registers a fake engine for each word: input "A" gives output "A.word";
// an input named with "bad" fails. The combine engine writes one file, and
// blank PDF one new file whatever the inputs.
inline tool_registry fake_engines(std::vector<engine_call>& log) {
    tool_registry r;
    for (std::string_view w : tool_words()) {
        const std::string word(w);
        r.add_whole_run_tool(
            word, [word, &log](const base::settings_line& s, const std::vector<std::filesystem::path>& files,
                               app_state&, base::user_port&) {
                log.push_back({word, s.text(), names(files)});
                tool_run_result run;
                if (word == "combine" || word == "blank_pdf") {
                    const std::filesystem::path out = word == "combine" ? "combined" : "blank";
                    run.files.push_back({files.empty() ? "" : files.front(), true, out, "combined"});
                    run.outputs.push_back(out);
                    return run;
                }
                for (const auto& f : files) {
                    file_outcome o;
                    o.input = f;
                    o.ok = f.string().find("bad") == std::string::npos;
                    if (o.ok) {
                        o.output = f.string() + "." + word;
                        run.outputs.push_back(o.output);
                    }
                    run.files.push_back(o);
                }
                return run;
            });
    }
    return r;
}

}  // namespace orvane::scripts::test
