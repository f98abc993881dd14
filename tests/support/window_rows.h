#pragma once
// Window tests that walk the whole window table take one row a window and
// one a dialog, a dialog's row named "dialog NAME".

#include <string>

#include <QString>
#include <QTest>

#include "ui/tool_windows.h"

namespace orvane::test {

// Adds the columns key (the window key or dialog name) and dialog, and a row
// for every registered window and dialog.
inline void add_window_and_dialog_rows() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("dialog");
    for (const std::string& key : orvane::ui::registered_window_keys())
        QTest::newRow(key.c_str()) << QString::fromStdString(key) << false;
    for (const std::string& name : orvane::ui::registered_dialog_names())
        QTest::newRow(("dialog " + name).c_str()) << QString::fromStdString(name) << true;
}

}  // namespace orvane::test
