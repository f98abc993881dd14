#include "ui/tool_windows.h"

#include <map>

#include <QLabel>
#include <QPointer>
#include <QWindow>

#include "base/text_compare.h"
#include "state/open_windows.h"
#include "ui/qt_ports.h"

namespace orvane::ui {

namespace {

std::map<std::string, tool_window_factory, std::less<>>& registry() {
    static std::map<std::string, tool_window_factory, std::less<>> factories;
    return factories;
}

// The windows shown now, by key, so that quitting can close them.
std::map<std::string, tool_window_factory, std::less<>>& dialogs() {
    static std::map<std::string, tool_window_factory, std::less<>> factories;
    return factories;
}

std::map<std::string, QPointer<QDialog>, std::less<>>& shown_windows() {
    static std::map<std::string, QPointer<QDialog>, std::less<>> windows;
    return windows;
}

}  // namespace

void register_tool_window(std::string_view key, tool_window_factory make) {
    registry()[std::string(key)] = std::move(make);
}

bool has_tool_window(std::string_view key) {
    const auto it = registry().find(key);
    return it != registry().end() && it->second;
}

std::vector<std::string> registered_window_keys() {
    std::vector<std::string> keys;
    for (const auto& [key, make] : registry())
        if (make) keys.push_back(key);
    return keys;
}

std::unique_ptr<QDialog> make_registered_window(std::string_view key, QWidget* parent, app_state& state) {
    const auto it = registry().find(key);
    if (it == registry().end() || !it->second) return nullptr;
    return it->second(parent, state);
}

void register_dialog(std::string_view name, tool_window_factory make) {
    dialogs()[std::string(name)] = std::move(make);
}

std::vector<std::string> registered_dialog_names() {
    std::vector<std::string> names;
    for (const auto& [name, make] : dialogs())
        if (make) names.push_back(name);
    return names;
}

std::unique_ptr<QDialog> make_registered_dialog(std::string_view name, QWidget* parent, app_state& state) {
    const auto it = dialogs().find(name);
    if (it == dialogs().end() || !it->second) return nullptr;
    return it->second(parent, state);
}

bool open_tool_window(QWidget* parent, app_state& state, std::string_view key) {
    if (!claim_window(state, key)) return false;
    show_listed_tool_window(parent, state, key);
    return true;
}

void show_listed_tool_window(QWidget* parent, app_state& state, std::string_view key,
                             std::string_view title) {
    const std::string listed(key);
    std::unique_ptr<QDialog> window;
    if (const auto it = registry().find(listed); it != registry().end() && it->second) {
        window = it->second(parent, state);
    }
    if (!window) window = make_empty_tool_window(parent, state, title.empty() ? key : title);
    window->setModal(true);
    if (base::same_text(state.run_mode, "n")) {
        // While a script is recorded the window is modal to itself alone,
        // so the main menu's STOP SCRIPT can still be pressed and say why the
        // recording goes on; the main menu takes no other input meanwhile.
        window->setWindowModality(Qt::WindowModal);
        window->winId();
        if (QWindow* handle = window->windowHandle()) handle->setTransientParent(nullptr);
    }
    shown_windows()[listed] = window.get();
    window->exec();
    shown_windows().erase(listed);
    // Whatever path closed the window, its key leaves the list.
    release_window(state, listed);
}

bool show_unlisted_window(QWidget* parent, app_state& state, std::string_view key) {
    const auto it = registry().find(key);
    if (it == registry().end() || !it->second) return false;
    std::unique_ptr<QDialog> window = it->second(parent, state);
    if (!window) return false;
    window->setModal(true);
    window->exec();
    return true;
}

void close_listed_windows(app_state& state) {
    // Closing a window removes its key; walking downwards keeps the indices
    // of the entries still to visit.
    for (std::size_t i = state.openwindows.size(); i-- > 0;) {
        if (i >= state.openwindows.size()) continue;
        const std::string key = state.openwindows[i];
        const auto it = shown_windows().find(key);
        if (it != shown_windows().end() && it->second) it->second->close();
        release_window(state, key);
    }
}

std::unique_ptr<QDialog> make_empty_tool_window(QWidget* parent, const app_state& state,
                                                std::string_view title) {
    auto window = std::make_unique<QDialog>(parent);
    window->setWindowTitle(to_qt(title));
    window->setFixedSize(600, 400);
    auto* notice = new QLabel(to_qt(state.copyright), window.get());
    notice->setAlignment(Qt::AlignCenter);
    notice->setGeometry(0, 370, 600, 20);
    return window;
}

}  // namespace orvane::ui
