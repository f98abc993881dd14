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
// left out comes after the last, as it was made. The window then opens with
// the focus where the user types first (open_focus).
void chain_tabs(QWidget* window, const std::vector<tab_stop>& order);

// Where a window puts the focus as it first shows: `first` where it names
// one (the control its form gives the focus at opening); else the control
// its own code gave the focus while it was made; else the first stop of the
// Tab chain that takes typing (a field, a text area, a number box); else
// the first stop that is not the window's frame (mark_frame). A window
// whose opening moves the focus again (a replayed script's step) has the
// last word.
void open_focus_in(QWidget* window, QWidget* first);
// The control that open_focus gives the focus as `window` shows now.
QWidget* open_focus(QWidget* window);
// A control of the frame round a tool's form (its tab, HELP, SCRIPT, the
// action button): never where a window opens with the focus.
void mark_frame(QWidget* control);

}  // namespace orvane::ui
