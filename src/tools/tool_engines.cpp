#include "tools/tool_engines.h"

#include "tools/document/bookmarks/bookmarks_engine.h"
#include "tools/document/page_labels/page_labels_engine.h"
#include "tools/imposition/single_copy/single_copy_engine.h"
#include "tools/pages/join/join_engine.h"
#include "tools/pages/resize/resize_engine.h"
#include "tools/pages/scale/scale_engine.h"
#include "tools/pages/split/split_engine.h"

namespace orvane::tools {

// One line per tool whose engine exists, under its step word, for example
//   tools.add_frame_tool("single_copy", make_single_copy_tool);
scripts::tool_registry builtin_tools() {
    scripts::tool_registry tools;
    tools.add_frame_tool("single_copy", [](app_state& s) {
        auto t = make_single_copy_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    tools.add_frame_tool("bookmarks", [](app_state& s) {
        auto t = make_bookmarks_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    tools.add_frame_tool("page_labels", [](app_state& s) {
        auto t = make_page_labels_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    tools.add_frame_tool("scale", [](app_state& s) {
        auto t = make_scale_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    tools.add_frame_tool("resize", [](app_state& s) {
        auto t = make_resize_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    tools.add_frame_tool("join", [](app_state& s) {
        auto t = make_join_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    tools.add_frame_tool("split", [](app_state& s) {
        auto t = make_split_engine(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
    return tools;
}

}  // namespace orvane::tools
