#pragma once
// The green "Job" and "Plate" labels of the imposition windows: a press on
// one edits the description beside it in the Text Input dialog. And the
// Variable Input Form that fills the names in braces of a loaded
// description.

#include <string>
#include <string_view>

class QLabel;
class QObject;
class QWidget;

namespace orvane {
struct app_state;
}

namespace orvane::ui {

// Shows `label` green under a pointing hand; its presses go to the event
// filter of `window`, which calls edit_description.
void make_description_label(QLabel* label, QObject* window);

// The description after the Text Input dialog. The text travels through the
// shared dialog text, as every window's description editor does; CANCEL
// gives `current` back.
std::string edit_description(app_state& state, const std::string& current, QWidget* parent);

// The Variable Input Form titled `title` over `text`; Cancel gives the text
// back with its braces.
std::string fill_description_variables(std::string_view title, const std::string& text, QWidget* parent);

}  // namespace orvane::ui
