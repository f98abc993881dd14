#include "ui/length_field.h"

#include <QFocusEvent>
#include <QPointer>
#include <QTimer>

#include "geometry/field_text.h"

namespace orvane::ui {

namespace {

std::optional<QString> as_qt(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return QString::fromStdString(*text);
}

}  // namespace

length_field::length_field(QWidget* parent)
    : reporting_line_edit(parent), unit_([] { return geometry::unit::mm; }) {}

void length_field::set_unit_source(unit_source source) {
    if (source) unit_ = std::move(source);
}

std::optional<QString> length_field::converted(const QString& text) const {
    const auto held = geometry::held_length::naming_unit(text.toStdString(), unit_());
    if (!held) return std::nullopt;
    // Where the window holds the exact length the field shows two decimals;
    // a field whose window keeps its text shows every digit it needs.
    return QString::fromStdString(reports_unit_names() ? held->text() : held->line_text());
}

void length_field::focusInEvent(QFocusEvent* event) {
    reporting_line_edit::focusInEvent(event);
    // Selected once the focus change has settled: a mouse press that gave the
    // focus would otherwise place the cursor over the selection.
    QPointer<length_field> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->hasFocus()) self->selectAll();
    });
}

void length_field::focusOutEvent(QFocusEvent* event) {
    reporting_line_edit::focusOutEvent(event);
    // A unit name hidden behind a trailing blank converts now; a text the
    // field cannot read whole stays as typed, for the run to refuse.
    if (const auto unit_named = converted(this->text().trimmed()))
        replace_converted(this->text(), *unit_named);
    else if (const auto text = left_text(this->text()))
        replace_text(*text);
}

std::optional<QString> measure::left_text(const QString& text) const {
    return as_qt(geometry::measure_text_on_leave(text.toStdString()));
}

std::optional<QString> measure_n::left_text(const QString& text) const {
    return as_qt(geometry::measure_n_text_on_leave(text.toStdString()));
}

}  // namespace orvane::ui
