#pragma once
// The headless step table: every tool whose engine exists, under its step
// word, for replay without windows and for `orvane_bench run`.

#include "scripts/headless_host.h"

namespace orvane::tools {

scripts::tool_registry builtin_tools();

}  // namespace orvane::tools
