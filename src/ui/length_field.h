#pragma once
// The length fields of the tool windows. The text is a number in the
// preferred unit; a length typed with "mm", "in" or "cm" at its end is
// converted into the preferred unit as soon as the unit name is complete,
// and a number is written with two decimals when the field is left.
//
//   measure    sizes and distances: zero, empty and non-numbers stay as typed
//   measure_n  offsets and positions: any text but the empty one becomes a
//              number, zero included, keeping a typed minus sign
//
// Both leave the words "max" and "min" alone.

#include <functional>

#include "geometry/units.h"
#include "ui/reporting_line_edit.h"

namespace orvane::ui {

class length_field : public reporting_line_edit {
    Q_OBJECT
public:
    // Reads the preferred unit at every conversion, so a field always
    // converts into the unit the application holds at the time.
    using unit_source = std::function<geometry::unit()>;
    void set_unit_source(unit_source source);

protected:
    explicit length_field(QWidget* parent);
    std::optional<QString> converted(const QString& text) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    virtual std::optional<QString> left_text(const QString& text) const = 0;

private:
    unit_source unit_;
};

class measure final : public length_field {
    Q_OBJECT
public:
    explicit measure(QWidget* parent = nullptr) : length_field(parent) {}

protected:
    std::optional<QString> left_text(const QString& text) const override;
};

class measure_n final : public length_field {
    Q_OBJECT
public:
    explicit measure_n(QWidget* parent = nullptr) : length_field(parent) {}

protected:
    std::optional<QString> left_text(const QString& text) const override;
};

}  // namespace orvane::ui
