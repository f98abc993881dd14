#include "ui/reporting_line_edit.h"

namespace orvane::ui {

reporting_line_edit::reporting_line_edit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &reporting_line_edit::text_changed);
}

void reporting_line_edit::set_text(const QString& text, change_report report) {
    const QString before = this->text();
    quiet_ = true;
    setText(text);
    quiet_ = false;
    if (report == change_report::always || (report == change_report::if_changed && this->text() != before)) {
        emit value_changed(this->text());
    }
}

std::optional<QString> reporting_line_edit::converted(const QString&) const { return std::nullopt; }

void reporting_line_edit::replace_text(const QString& text) {
    if (text != this->text()) setText(text);
}

void reporting_line_edit::text_changed(const QString& text) {
    if (const auto replacement = converted(text); replacement && *replacement != text) {
        // Setting the converted text runs this handler again; the new text
        // needs no conversion, so it is the one reported.
        setText(*replacement);
        return;
    }
    if (!quiet_) emit value_changed(text);
}

}  // namespace orvane::ui
