#pragma once
// Where the application learns the windows of its tools: each tool's window
// registers its factory under its key (register_tool_window), so the main
// menu and script replay open it by that key.

namespace orvane::ui {

// Registers every tool window that is built. Called once by the application
// before the main menu opens.
void register_windows();

}  // namespace orvane::ui
