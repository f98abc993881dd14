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

    // Whether a converted text is reported as it was typed ("2cm") while the
    // field shows its conversion: for a window that holds the exact length
    // a unit's name gives, beside the two decimals it shows.
    void report_unit_names(bool on) { report_typed_ = on; }
    bool reports_unit_names() const { return report_typed_; }

signals:
    // The text changed, by typing or by code, after the field's own
    // conversion: a window sees "10.00", never the "10mm" that was typed.
    void value_changed(const QString& text);

protected:
    // The text that replaces a changed text at once, or nothing.
    virtual std::optional<QString> converted(const QString& text) const;
    // Replaces the text, passing through the change handling like typing.
    void replace_text(const QString& text);
    // Replaces a typed text by its conversion, reporting as above.
    void replace_converted(const QString& typed, const QString& shown);

private:
    void text_changed(const QString& text);

    bool quiet_ = false;
    bool report_typed_ = false;
    std::optional<QString> typed_;  // the text a conversion replaced, to report
};

}  // namespace orvane::ui
