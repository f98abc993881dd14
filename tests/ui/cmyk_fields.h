#pragma once
// Reading and typing the four ink fields of the CMYK value dialog in tests.

#include <QLineEdit>
#include <QStringList>

#include "ui/cmyk_values_dialog.h"

namespace orvane::ui::testing {

inline void set_fields(cmyk_values* d, const QStringList& texts) {
    for (int i = 0; i < 4; ++i) d->field(static_cast<cmyk_values::ink>(i))->setText(texts[i]);
}

inline QStringList field_texts(const cmyk_values& d) {
    QStringList texts;
    for (int i = 0; i < 4; ++i) texts << d.field(static_cast<cmyk_values::ink>(i))->text();
    return texts;
}

}  // namespace orvane::ui::testing
