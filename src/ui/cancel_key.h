#pragma once
// Escape, which a dialog takes for its Cancel button and so closes the
// dialog: a window that has no Cancel button (a tool window) swallows the
// key, so it closes nothing and loses nothing typed in the window. Message
// boxes and the dialogs with a Cancel button keep Qt's handling.

class QKeyEvent;

namespace orvane::ui {

// True, with the event accepted, when the key press is the cancel key; the
// caller then passes it on no further.
bool swallow_cancel_key(QKeyEvent* event);

}  // namespace orvane::ui
