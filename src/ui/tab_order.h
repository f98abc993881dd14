#pragma once
// The Tab key's way through a window, declared where the window is laid
// out: its controls in the order a person reads them, a caption's fields
// along its row, a column of fields under one heading down. Qt passes over
// a hidden or disabled control itself, so a control shown only in some
// states is named where it stands when shown. A text area hands Tab on like
// a field.

#include <vector>

class QWidget;

namespace orvane::ui {

// A control of the chain: a widget, or every control of the window with
// that object name in the order they were made ("name#k": the k-th of them
// only, from 0, where several share a name but stand apart).
struct tab_stop {
    tab_stop(QWidget* w) : widget(w) {}                       // NOLINT(google-explicit-constructor)
    tab_stop(const char* object_name) : name(object_name) {}  // NOLINT(google-explicit-constructor)
    QWidget* widget = nullptr;
    const char* name = nullptr;
};

// Chains the Tab key through `order`, each stop after the one before; the
// first keeps its place in the window's ring, and a control of the window
// left out comes after the last, as it was made.
void chain_tabs(QWidget* window, const std::vector<tab_stop>& order);

}  // namespace orvane::ui
