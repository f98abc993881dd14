#pragma once
// Up and down arrows as one small control that never takes the focus: the
// row mover of the list editors (paper and plate presets, variable items).

#include <array>

class QRect;
class QToolButton;
class QWidget;

namespace orvane::ui {

// Makes the control named `name` on `parent` at `where`; `out` receives the
// up arrow (0, named "up") and the down arrow (1, named "down").
QWidget* up_down_arrows(QWidget* parent, const char* name, const QRect& where,
                        std::array<QToolButton*, 2>& out);

}  // namespace orvane::ui
