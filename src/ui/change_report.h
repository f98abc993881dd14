#pragma once
// How a control reports a value that code sets. Windows hang their own
// handlers on a control's change signal and some rely on it running when they
// set a value themselves (a preset loaded into the form), a few even when the
// value stays the same. Each setter takes one of these, so a window states
// what it needs instead of depending on when Qt happens to signal.

namespace orvane::ui {

enum class change_report {
    silent,      // set the value, report nothing
    if_changed,  // report only when the value differs from the one shown
    always,      // report even when the value stays the same
};

}  // namespace orvane::ui
