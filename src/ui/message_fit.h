#pragma once
// Message boxes that stay on the screen and show their whole text.

class QMessageBox;

namespace orvane::ui {

// Readies a message box for showing: its text is plain text, never markup;
// and a text taller than half the screen (at most half of 1,200 pixels), or
// with a word wider than the box (a long file name, a long page list), is
// shown in a scrolling view that wraps anywhere, so that the box stays on the
// screen and every character can be read. The box's text() stays the whole
// message.
void fit_message_text(QMessageBox& box);

}  // namespace orvane::ui
