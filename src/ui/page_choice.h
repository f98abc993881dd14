#pragma once
// The page choice of the page tools that work on some of a document's
// pages (opacity, rotate): radio buttons named "sides_N" in one group, the
// page list "ex_pages" under them and its hint, which the list's radio
// button (index 3) enables.

#include <initializer_list>
#include <string>

class QButtonGroup;
class QRadioButton;
class QRect;

namespace orvane::ui {

class page_list;
class tool_window;

struct page_choice {
    QButtonGroup* group = nullptr;
    page_list* ex_pages = nullptr;
};

// The buttons at their places, then the list and its hint at their usual
// places; `sides` receives the buttons in caption order.
page_choice build_page_choice(tool_window& w, QRadioButton** sides,
                              std::initializer_list<const char*> captions, const QRect* places);

// Ticks the chosen button (none when `sindex` is out of range) and shows
// the page list, enabled only for the list's button.
void show_page_choice(QRadioButton* const* sides, int count, int sindex, page_list* ex_pages,
                      const std::string& pages);

}  // namespace orvane::ui
