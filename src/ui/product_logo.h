#pragma once
// The product's small logo, drawn in code, shown by the main menu and the
// scripts window.

#include <QPixmap>

namespace orvane::ui {

// The logo, 50 by 50 pixels.
QPixmap product_logo();

}  // namespace orvane::ui
