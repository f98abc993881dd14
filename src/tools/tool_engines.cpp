#include "tools/tool_engines.h"

#include "tools/imposition/single_copy/single_copy_engine.h"
#include "tools/imposition/ups/ups_engine.h"

namespace orvane::tools {

// One line per tool whose engine exists, under its step word, for example
//   tools.add_frame_tool("single_copy", make_single_copy_tool);
scripts::tool_registry builtin_tools() {
    scripts::tool_registry tools;
    tools.add_frame_tool("single_copy", [](app_state& s) {
        auto t = make_single_copy_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    tools.add_frame_tool("ups", [](app_state& s) {
        auto t = make_ups_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    return tools;
}

}  // namespace orvane::tools
