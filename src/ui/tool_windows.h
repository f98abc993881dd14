#pragma once
// Opening tool windows by their key in openwindows: each exists at most
// once, is shown modally, and its key leaves the list however it closes.
// A tool registers the factory of its window under its key; a key without a
// registered window opens an empty window under the tool's title.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QDialog>

#include "state/app_state.h"

namespace orvane::ui {

using tool_window_factory = std::function<std::unique_ptr<QDialog>(QWidget* parent, app_state& state)>;

// Registers (or replaces) the window of a key ("single_copy", "script", ...).
void register_tool_window(std::string_view key, tool_window_factory make);

// Whether a window is registered under the key.
bool has_tool_window(std::string_view key);

// The keys of the window table, in key order, and a window made by a key's
// factory without showing it (nullptr for an unknown key): the window test
// walks every registered window through these.
std::vector<std::string> registered_window_keys();
std::unique_ptr<QDialog> make_registered_window(std::string_view key, QWidget* parent, app_state& state);

// The dialog table: the dialogs the windows open (album name, help, CMYK
// values, ...) under a name, each made in its opening state. The window test
// walks it with the window table.
void register_dialog(std::string_view name, tool_window_factory make);
std::vector<std::string> registered_dialog_names();
std::unique_ptr<QDialog> make_registered_dialog(std::string_view name, QWidget* parent, app_state& state);

// The open-once rule: does nothing and returns false when the key is
// listed; otherwise lists it, shows the window modally, and returns true
// once the window has closed and the key has left the list.
bool open_tool_window(QWidget* parent, app_state& state, std::string_view key);

// The second half of the rule, for a caller that has listed the key already
// (the main menu's launcher): shows the window modally and removes the key
// when it has closed. A tool with no registered window yet shows an empty
// window under the title (its key when none is given).
void show_listed_tool_window(QWidget* parent, app_state& state, std::string_view key,
                             std::string_view title = {});

// Shows the window registered under a key modally without listing it in
// openwindows (the stream test window). False when none is registered.
bool show_unlisted_window(QWidget* parent, app_state& state, std::string_view key);

// Quitting: closes the window open under each key of openwindows, the
// newest first. A key whose window is not known here just leaves the list.
void close_listed_windows(app_state& state);

// The window shown for a tool that has no registered window yet: its title
// and the footer notice, nothing else.
std::unique_ptr<QDialog> make_empty_tool_window(QWidget* parent, const app_state& state,
                                                std::string_view title);

}  // namespace orvane::ui
