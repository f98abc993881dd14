/*
 * Builds the two-column list of gradient stops and refreshes it and the controls around it.
 * Showing stops rebuilds the whole list, so item pointers taken before a refresh are dead after
 * it. Rows follow the order of the stops, which lets a stop's index serve as its row.
 */
#include "ui/gradient_table.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>

#include "ui/list_tab_stops.h"
#include "ui/reporting_line_edit.h"
#include "ui/shown_values.h"

namespace orvane::ui {

QTreeWidget* make_gradient_table() {
    auto* table = new QTreeWidget();
    table->setColumnCount(2);
    table->setHeaderLabels({QStringLiteral("Color"), QStringLiteral("Loc")});
    table->setColumnWidth(0, 110);
    table->setRootIsDecorated(false);
    table->header()->setSectionsMovable(false);
    // A stop's location is typed; its colour comes from the colour picker.
    open_cells_where(table, [](int, int column) { return column == 1; });
    return table;
}

void show_gradient_stops(QTreeWidget* table, const std::vector<pdf::gradient_stop>& stops,
                         std::optional<std::size_t> selected) {
    {
        // Keeps handlers of the table's signals from running on a half-filled list. The block ends
        // before the selection below, so currentItemChanged is still heard for that.
        const QSignalBlocker quiet(table);
        table->clear();
        for (const auto& stop : stops) {
            auto* item = new QTreeWidgetItem({to_qt(stop.color), to_qt(stop.location)});
            // Tree items are not editable by default, and this flag covers both columns; the
            // column test given to open_cells_where is what singles out the location.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            table->addTopLevelItem(item);
        }
    }
    // An index past the end is ignored: with 3 stops, 2 selects the last row and 3 selects
    // nothing.
    if (selected && *selected < stops.size())
        table->setCurrentItem(table->topLevelItem(static_cast<int>(*selected)));
}

void gradient_group::show_types(bool linear_on, bool radial_on, bool enabled) const {
    show_tick(linear, linear_on);
    show_tick(radial, radial_on);
    linear->setEnabled(enabled);
    radial->setEnabled(enabled);
}

void gradient_group::show_angle(int menu_row, const std::string& typed, const std::string& caption) const {
    // The typed text is shown as given, apart from the menu row and caption, so the caller must
    // pass three that agree.
    show_text(ang_rad, typed);
    show_index(ang_menu, menu_row);
    ang_rad_label->setText(to_qt(caption));
}

}  // namespace orvane::ui
