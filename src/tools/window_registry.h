#pragma once
// The window table: where the application learns the windows of its tools.
// Each window registers its factory under its key (register_tool_window), so
// the main menu and script replay open it by that key.

namespace orvane::tools {

// Registers every tool window that is built. Called once by the application
// before the main menu opens.
void register_windows();

}  // namespace orvane::tools
