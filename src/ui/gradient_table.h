#pragma once
// The gradient group's table of colour stops, as add text and shapes show
// it: two columns (the colour and its location), of which only the location
// is typed into, in place; the "+", "-" and "C" buttons beside it go to the
// form's stop list.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QObject>
#include <QPushButton>
#include <QTreeWidget>

#include "pdf/writer/gradient.h"
#include "ui/form_wiring.h"
#include "ui/qt_ports.h"

class QComboBox;
class QLabel;

namespace orvane::ui {

class reporting_line_edit;

// The empty table, headed "Color" and "Loc".
QTreeWidget* make_gradient_table();

// Shows `stops`, with the selected one current when there is one.
void show_gradient_stops(QTreeWidget* table, const std::vector<pdf::gradient_stop>& stops,
                         std::optional<std::size_t> selected);

// Sends the buttons' clicks and a typed location to `change`, which runs a
// form whose gradient_add, gradient_remove, gradient_clear and
// gradient_location edit the stop list.
template <typename Form>
void wire_gradient_table(QObject* owner, QTreeWidget* table, QPushButton* plus, QPushButton* minus,
                         QPushButton* clear_stops,
                         const std::function<void(const std::function<void(Form&)>&)>& change) {
    QObject::connect(plus, &QPushButton::clicked, owner,
                     [change] { change([](Form& f) { f.gradient_add(); }); });
    QObject::connect(minus, &QPushButton::clicked, owner, [change, table] {
        const int row = table->indexOfTopLevelItem(table->currentItem());
        change([row](Form& f) {
            f.gradient_remove(row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row))
                                       : std::nullopt);
        });
    });
    QObject::connect(clear_stops, &QPushButton::clicked, owner,
                     [change] { change([](Form& f) { f.gradient_clear(); }); });
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QObject::connect(table, &QTreeWidget::itemClicked, owner, [table](QTreeWidgetItem* item, int column) {
        if (column == 1) table->editItem(item, 1);
    });
    QObject::connect(
        table, &QTreeWidget::itemChanged, owner, [change, table](QTreeWidgetItem* item, int column) {
            if (column != 1) return;
            const int row = table->indexOfTopLevelItem(item);
            const std::string text = from_qt(item->text(1));
            change([row, text](Form& f) { f.gradient_location(static_cast<std::size_t>(row), text); });
        });
}

// The whole gradient group as add text, shapes and variable data lay it
// out: the table, the Linear and Radial boxes, and the angle, chosen from a
// popup of right angles or typed, with its caption (which becomes "Radius").
struct gradient_group {
    QTreeWidget* table = nullptr;
    QCheckBox* linear = nullptr;
    QCheckBox* radial = nullptr;
    QComboBox* ang_menu = nullptr;
    reporting_line_edit* ang_rad = nullptr;
    QLabel* ang_rad_label = nullptr;

    // Ticks the type boxes, both enabled or neither.
    void show_types(bool linear_on, bool radial_on, bool enabled) const;
    // Shows the popup's row, the typed angle or radius and the caption.
    void show_angle(int menu_row, const std::string& typed, const std::string& caption) const;

    // Sends the type boxes' ticks through `on_linear(form, on)` and
    // `on_radial(form, on)`.
    template <typename Form, typename Settings, typename Linear, typename Radial>
    void wire_types(const form_wiring<Form, Settings>& wiring, Linear on_linear, Radial on_radial) const {
        wiring.on_tick(linear, on_linear);
        wiring.on_tick(radial, on_radial);
    }
};

}  // namespace orvane::ui
