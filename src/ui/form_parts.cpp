/*
 * Makes the length fields and colour popups of the sheet-layout windows and ties them to the
 * application state. Unit, custom colour and run mode are reached through pointers or callbacks,
 * so a control sees later changes without being rebuilt. The state must therefore outlive the
 * controls.
 */
#include "ui/form_parts.h"

#include <QLineEdit>

#include "state/app_state.h"
#include "ui/color_picker.h"
#include "ui/qt_ports.h"
#include "ui/tool_window.h"

namespace orvane::ui {

length_field* new_length_field(length_field::unit_source unit, bool negative) {
    // The cast gives the conditional operator a common type, to which the plain measure pointer
    // then converts.
    length_field* f = negative ? static_cast<length_field*>(new measure_n()) : new measure();
    f->set_unit_source(std::move(unit));
    f->setAlignment(Qt::AlignRight);
    return f;
}

reporting_line_edit* place_length(tool_window& window, const char* name, const QRect& at, bool negative) {
    // The field may convert while the window is being torn down: it reads
    // the shared state, never the window.
    app_state* shared = &window.state();
    length_field* f =
        new_length_field([shared] { return geometry::unit_from_text(shared->pref_unit); }, negative);
    window.place(f, name, at.x(), at.y(), at.width(), at.height());
    return f;
}

color_picker* place_color_picker(tool_window& window, const char* name, const QRect& at) {
    auto* p = new color_picker();
    window.place(p, name, at.x(), at.y(), at.width(), at.height());
    // Unlike the unit source above, the run mode is read through the window itself, so color_value
    // must not be called for the custom row once the window is gone.
    p->link_custom_color(&window.state().cmyk, [&window] { return window.state().run_mode; });
    return p;
}

std::string custom_color_of(color_picker* picker) {
    // Asks without selecting the row, so no row_changed is emitted, yet outside replay the answer
    // still replaces the shared custom colour.
    return from_qt(picker->color_value(geometry::custom_row));
}

QString preferred_unit_caption(const app_state& state) {
    // The stored text is turned into a unit and back, so the caption is the unit's own name rather
    // than the stored spelling.
    return QString::fromLatin1(geometry::unit_text(geometry::unit_from_text(state.pref_unit)));
}

void ready_to_type(QLineEdit* field) {
    field->setFocus();
    field->selectAll();
}

std::vector<tab_stop> copies_sheet_column() {
    return {"unit",         "plate_names",      "set_names",   "auto",   "sh_wd",  "sh_ht",
            "prt_wd",       "prt_ht",           "bleed",       "fold_h", "fold_v", "bleed_length",
            "bleed_offset", "cut_color_picker", "sheet_centre"};
}

}  // namespace orvane::ui
