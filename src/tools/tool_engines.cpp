#include "tools/tool_engines.h"

#include "tools/imposition/single_copy/single_copy_engine.h"
#include "tools/pages/combine/combine_engine.h"
#include "tools/pages/document_pages/document_pages_engine.h"

namespace orvane::tools {

// One line per tool whose engine exists, under its step word, for example
//   tools.add_frame_tool("single_copy", make_single_copy_tool);
scripts::tool_registry builtin_tools() {
    scripts::tool_registry tools;
    tools.add_frame_tool("single_copy", [](app_state& s) {
        auto t = make_single_copy_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    tools.add_frame_tool("page", [](app_state& s) {
        auto t = make_document_pages_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    tools.add_whole_run_tool("combine", run_combine_step);
    return tools;
}

}  // namespace orvane::tools
