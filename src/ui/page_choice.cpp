/*
 * Builds a tool window's page radio buttons with their list field and hint, and later shows a
 * chosen index and page text on them. Both steps rely on the order of the captions, since the
 * index counts the buttons in that order.
 */
#include "ui/page_choice.h"

#include <QLabel>
#include <QRadioButton>

#include "ui/caption_fit.h"
#include "ui/page_list_field.h"
#include "ui/qt_ports.h"
#include "ui/shown_values.h"
#include "ui/tool_window.h"

namespace orvane::ui {

page_choice build_page_choice(tool_window& w, QRadioButton** sides,
                              std::initializer_list<const char*> captions, const QRect* places) {
    page_choice choice;
    choice.group = w.form_radios(sides, "sides_", captions, places);
    choice.ex_pages = new page_list();
    w.place(choice.ex_pages, "ex_pages", 380, 250, 200, 22);
    auto* hint = new QLabel(QStringLiteral("e.g. 1,5-7,10"));
    hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    w.place(hint, "Label13", 380, 274, 200, 20);
    set_caption_points(hint, 10);
    return choice;
}

void show_page_choice(QRadioButton* const* sides, int count, int sindex, page_list* ex_pages,
                      const std::string& pages) {
    // An index out of range, such as -1, leaves any earlier tick standing.
    if (sindex >= 0 && sindex < count) sides[sindex]->setChecked(true);
    show_text(ex_pages, pages);
    ex_pages->setEnabled(sindex == 3);
}

}  // namespace orvane::ui
