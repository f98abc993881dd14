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

void reporting_line_edit::replace_converted(const QString& typed, const QString& shown) {
    if (shown == this->text()) return;
    if (report_typed_) typed_ = typed;
    setText(shown);
    typed_.reset();
}

void reporting_line_edit::text_changed(const QString& text) {
    if (const auto replacement = converted(text); replacement && *replacement != text) {
        // Setting the converted text runs this handler again; the new text
        // needs no conversion, so it is the one reported (or the typed one,
        // where the window holds what a unit's name gives).
        replace_converted(text, *replacement);
        return;
    }
    if (!quiet_) emit value_changed(typed_ ? *typed_ : text);
}

}  // namespace orvane::ui
