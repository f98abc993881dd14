#pragma once
// A single-line text field whose text changes are reported through one
// signal, with a setter that says whether setting the text is reported. The
// shared length and page-list fields build on it.

#include <optional>

#include <QLineEdit>
#include <QString>

#include "ui/change_report.h"

namespace orvane::ui {

class reporting_line_edit : public QLineEdit {
    Q_OBJECT
public:
    explicit reporting_line_edit(QWidget* parent = nullptr);

    // Sets the text (which the field may convert at once, as if typed) and
    // reports the result as asked.
    void set_text(const QString& text, change_report report);

signals:
    // The text changed, by typing or by code, after the field's own
    // conversion: a window sees "10.00", never the "10mm" that was typed.
    void value_changed(const QString& text);

protected:
    // The text that replaces a changed text at once, or nothing.
    virtual std::optional<QString> converted(const QString& text) const;
    // Replaces the text, passing through the change handling like typing.
    void replace_text(const QString& text);

private:
    void text_changed(const QString& text);

    bool quiet_ = false;
};

}  // namespace orvane::ui
