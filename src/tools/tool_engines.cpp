#include "tools/tool_engines.h"

#include "tools/imposition/single_copy/single_copy_engine.h"
#include "tools/imposition/ss_perfect/ss_perfect_engine.h"
#include "tools/pages/blank_pages/blank_pages_engine.h"
#include "tools/pages/blank_pdf/blank_pdf.h"
#include "tools/pages/duplicate/duplicate_engine.h"
#include "tools/pages/opacity/opacity_engine.h"
#include "tools/pages/pagebox/pagebox_engine.h"
#include "tools/pages/rotate/rotate_engine.h"

namespace orvane::tools {

// One line per tool whose engine exists, under its step word, for example
//   tools.add_frame_tool("single_copy", make_single_copy_tool);
scripts::tool_registry builtin_tools() {
    scripts::tool_registry tools;
    tools.add_frame_tool("single_copy", [](app_state& s) {
        auto t = make_single_copy_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    tools.add_frame_tool("ss_perfect", [](app_state& s) {
        auto t = make_ss_perfect_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    tools.add_frame_tool("duplicate", [](app_state& s) {
        auto t = make_duplicate_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    tools.add_frame_tool("blank_page", [](app_state& s) {
        auto t = make_blank_pages_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    tools.add_whole_run_tool("blank_pdf", blank_pdf_step);
    tools.add_frame_tool("rotate", [](app_state& s) {
        auto t = make_rotate_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    tools.add_frame_tool("pagebox", [](app_state& s) {
        auto t = make_pagebox_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    tools.add_frame_tool("opacity", [](app_state& s) {
        auto t = make_opacity_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    return tools;
}

}  // namespace orvane::tools
