#pragma once
// A run as a user makes it after typing into one field: a click into the
// field, the text typed over what it held, the field left by Tab, then a
// click on the window's action button, whose file chooser gives the files
// to run on. The texts of the message boxes the run shows come back, so a
// test reads each refusal word for word.

#include <filesystem>
#include <vector>

#include <QLineEdit>
#include <QString>
#include <QtTest>

#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "ui/tool_window.h"

namespace orvane::test {

inline QString typed_then_run(ui::tool_window& w, QLineEdit* field, const QString& text,
                              std::vector<std::filesystem::path> files) {
    controls::click_and_type(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
    QCoreApplication::processEvents();
    w.set_file_chooser([files](QWidget*, const QString&, const QString&) { return files; });
    return message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
}

}  // namespace orvane::test
