#pragma once
// The rows scale and resize share under their size fields: the fill colour
// (its caption, popup and the hidden colour text the popup's choice lands
// in) and the page choice (four radio buttons, the page list and its hint).
// Each window builds them at its own places and captions; they are wired to
// the form and shown from the settings the same way in both.

#include <array>
#include <functional>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QRadioButton>

#include "ui/color_picker.h"
#include "ui/form_wiring.h"
#include "ui/page_list_field.h"
#include "ui/qt_ports.h"
#include "ui/reporting_line_edit.h"
#include "ui/shown_values.h"

namespace orvane::ui {

class tool_window;

struct fill_and_pages {
    color_picker* fill_picker = nullptr;
    QLineEdit* fill_col = nullptr;
    QLabel* fill_label = nullptr;
    std::array<QRadioButton*, 4> sides{};
    page_list* pg_no = nullptr;
    QLabel* pg_label = nullptr;

    // The page choice's radio buttons, named "sides", in member order.
    void build_sides(tool_window& w, const std::array<const char*, 4>& names,
                     const std::array<QRect, 4>& places);
    // The page list field, named "pg_no".
    void build_page_list(tool_window& w, const QRect& place);
    // The colour popup ("Custom" edits the shared CMYK) and its hidden text.
    void build_fill(tool_window& w, const QRect& picker, const QRect& text);

    // Sends every change through the window's wiring; `selected` is the
    // member that asks for a page list.
    template <typename Form, typename Settings, typename Sides>
    void wire(const form_wiring<Form, Settings>& wiring, Sides selected) const {
        wiring.on_text(pg_no, &Form::set_pg_no);
        for (int i = 0; i < 4; ++i) {
            QObject::connect(sides[static_cast<std::size_t>(i)], &QRadioButton::toggled, wiring.owner,
                             [change = wiring.change, i, selected, list = pg_no](bool on) {
                                 if (!on) return;
                                 change([&](Form& f) { f.set_sides(static_cast<Sides>(i)); });
                                 if (i == static_cast<int>(selected)) list->setFocus();
                             });
        }
        QObject::connect(fill_picker, &color_picker::row_changed, wiring.owner,
                         [change = wiring.change, settings = wiring.settings](int row) {
                             change([&](Form& f) {
                                 // The same row chosen again (Custom edited anew) still asks.
                                 auto& s = settings();
                                 if (s.fill_color_picker == row) s.fill_color_picker = -1;
                                 f.set_fill_row(row);
                             });
                         });
    }

    // The colour of a popup row, as the form asks for it.
    std::function<std::string(int row)> fill_colour() const {
        return [picker = fill_picker](int row) { return from_qt(picker->color_value(row)); };
    }

    // Shows the rows' settings.
    template <typename Settings>
    void show(const Settings& s) const {
        show_text(pg_no, s.pg_no);
        if (fill_picker->currentIndex() != s.fill_color_picker)
            fill_picker->select_row(s.fill_color_picker, change_report::silent);
        fill_col->setText(to_qt(s.fill_col));
        for (int i = 0; i < 4; ++i)
            show_tick(sides[static_cast<std::size_t>(i)], static_cast<int>(s.sides) == i);
        fill_label->setVisible(s.fill_shown);
        fill_picker->setVisible(s.fill_shown);
        pg_no->setVisible(s.pg_no_shown);
        pg_label->setVisible(s.pg_no_shown);
    }
};

// The rows as scale's and resize's windows hold them, with the accessors
// their tests read; the windows' second base.
class fill_and_pages_window {
public:
    color_picker* fill_picker() const { return rows_.fill_picker; }
    QRadioButton* side(int member) const { return rows_.sides[static_cast<std::size_t>(member)]; }
    page_list* pg_no() const { return rows_.pg_no; }

protected:
    fill_and_pages rows_;
};

}  // namespace orvane::ui
