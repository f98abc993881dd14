#pragma once
// One multiple-copies run through the engine as the tool runner makes it,
// on a file the test builds: what it wrote, what it said and the settings
// it left.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "frame/tool_run.h"
#include "state/app_state.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/imposition/ups/ups_engine.h"
#include "tools/imposition/ups/ups_fixture.h"
#include "tools/imposition/ups/ups_output.h"

namespace orvane::test {

struct imposed {
    temp_folder dir;
    std::filesystem::path out;
    recording_user_port user;
    write_outcome outcome;
    ups_settings after;
};

inline void impose(imposed& r, const std::string& input, const ups_settings& s) {
    app_state state;
    state.pref_unit = "mm";
    state.ignore_bookmarks = true;
    fixed_clock clock;
    ups_engine engine(state, clock);
    engine.settings() = s;
    const auto in = r.dir / "in.pdf";
    write_bytes(in, input);
    engine.begin_file(in);
    ASSERT_TRUE(engine.analyze(input, r.user));
    ASSERT_TRUE(engine.check_file(r.user));
    r.out = output_name(in, engine.output_suffix(ups_tool_description()));
    r.outcome = engine.write_pdf(in, r.out, r.user);
    r.after = engine.settings();
}

}  // namespace orvane::test
