#include "scripts/headless_host.h"

namespace orvane::scripts {

// One line per tool whose engine exists, under its step word:
//   engines.add("single_copy", run_single_copy_step);
tool_engine_registry builtin_tool_engines() {
    tool_engine_registry engines;
    return engines;
}

}  // namespace orvane::scripts
