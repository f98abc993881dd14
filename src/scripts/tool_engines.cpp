#include "scripts/headless_host.h"

namespace orvane::scripts {

// One line per tool whose engine exists, under its step word, for example
//   tools.add_frame_tool("single_copy", make_single_copy_tool);
tool_registry builtin_tools() {
    tool_registry tools;
    return tools;
}

}  // namespace orvane::scripts
