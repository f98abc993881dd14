#include "ui/gradient_table.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace orvane::ui {

QTreeWidget* make_gradient_table() {
    auto* table = new QTreeWidget();
    table->setColumnCount(2);
    table->setHeaderLabels({QStringLiteral("Color"), QStringLiteral("Loc")});
    table->setColumnWidth(0, 110);
    table->setRootIsDecorated(false);
    table->header()->setSectionsMovable(false);
    return table;
}

void show_gradient_stops(QTreeWidget* table, const std::vector<pdf::gradient_stop>& stops,
                         std::optional<std::size_t> selected) {
    {
        const QSignalBlocker quiet(table);
        table->clear();
        for (const auto& stop : stops) {
            auto* item = new QTreeWidgetItem({to_qt(stop.color), to_qt(stop.location)});
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            table->addTopLevelItem(item);
        }
    }
    if (selected && *selected < stops.size())
        table->setCurrentItem(table->topLevelItem(static_cast<int>(*selected)));
}

}  // namespace orvane::ui
