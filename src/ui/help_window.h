#pragma once
// The help window of a tool: its title and fixed text from the help table,
// and the footer notice. Shown modally over its tool window.

#include <string_view>

#include <QDialog>

#include "state/app_state.h"

class QLabel;
class QPlainTextEdit;

namespace orvane::ui {

class help_window : public QDialog {
    Q_OBJECT
public:
    // help_key names an entry of the help table ("help_single").
    help_window(QWidget* parent, const app_state& state, std::string_view help_key);
    QPlainTextEdit* text_area() const { return text_area_; }
    QLabel* copyright_label() const { return copyright_label_; }

private:
    QPlainTextEdit* text_area_ = nullptr;
    QLabel* copyright_label_ = nullptr;
};

}  // namespace orvane::ui
