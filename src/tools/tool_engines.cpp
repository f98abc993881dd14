#include "tools/tool_engines.h"

#include "tools/document/bookmarks/bookmarks_engine.h"
#include "tools/document/page_labels/page_labels_engine.h"
#include "tools/imposition/single_copy/single_copy_engine.h"
#include "tools/pages/add_text/add_text_engine.h"
#include "tools/pages/variable_data/variable_data_engine.h"

namespace orvane::tools {

namespace {

// A tool run by the frame, from its engine factory (a function of the
// shared state giving the tool's description and engine).
template <auto make>
void add(scripts::tool_registry& tools, std::string_view word) {
    tools.add_frame_tool(word, [](app_state& s) {
        auto t = make(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
}

}  // namespace

// One line per tool whose engine exists, under its step word.
scripts::tool_registry builtin_tools() {
    scripts::tool_registry tools;
    add<make_add_text_engine>(tools, "add_text");
    add<make_bookmarks_engine>(tools, "bookmarks");
    add<make_page_labels_engine>(tools, "page_labels");
    add<make_single_copy_engine>(tools, "single_copy");
    add<make_variable_data_engine>(tools, "variable_data");
    return tools;
}

}  // namespace orvane::tools
