/*
 * Builds the fill colour and page choice controls that two page tools share, each named and put on
 * the window's tab 0 through place_named.
 */
#include "tools/pages/page_fill_qt.h"

#include "ui/form_parts.h"
#include "ui/tool_window.h"

namespace orvane::ui {

namespace {

void place_named(tool_window& w, QWidget* control, const char* name, const QRect& place) {
    control->setObjectName(QString::fromLatin1(name));
    w.place_on_tab(0, control, place);
}

}  // namespace

void fill_and_pages::build_sides(tool_window& w, const std::array<const char*, 4>& names,
                                 const std::array<QRect, 4>& places) {
    // All four carry the same object name, so the index in sides is what tells them apart.
    for (std::size_t i = 0; i < 4; ++i) {
        sides[i] = new QRadioButton(QString::fromUtf8(names[i]));
        place_named(w, sides[i], "sides", places[i]);
    }
}

void fill_and_pages::build_page_list(tool_window& w, const QRect& place) {
    pg_no = new page_list();
    place_named(w, pg_no, "pg_no", place);
}

void fill_and_pages::build_fill(tool_window& w, const QRect& picker, const QRect& text) {
    fill_picker = place_color_picker(w, "fill_color_picker", picker);
    fill_col = new QLineEdit();
    place_named(w, fill_col, "fill_col", text);
    // Out of sight, but show() still fills it.
    fill_col->hide();
}

}  // namespace orvane::ui
