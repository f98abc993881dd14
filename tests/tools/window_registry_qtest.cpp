// The application's own window table, as main() fills it: what the main
// menu and the tool windows open through it.

#include <memory>
#include <string>
#include <vector>

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "app/main_menu_window.h"
#include "scripts/scripts_window.h"
#include "support/pdf_tools.h"
#include "support/qt_modal.h"
#include "tools/inspect/stream_test_window.h"
#include "tools/window_registry.h"
#include "ui/tool_window.h"
#include "ui/tool_windows.h"

using orvane::app_state;
using orvane::ui::main_menu_window;

// The table-driven tests come in pairs: Qt Test calls the slot ending in _data first and then runs
// its partner once per row, with QFETCH reading the columns by name. A column renamed in one half
// must be renamed in the other.
class window_registry_test : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the other slots and their row makers. The order matters:
    // escape_closes_no_tool_window_data builds its rows from the registered keys, and the other
    // tests make windows and dialogs by key.
    void initTestCase() { orvane::tools::register_windows(); }

    void flate_test_shows_the_stream_test_window_unlisted();
    void open_dialogs_name_their_own_tool_data();
    void open_dialogs_name_their_own_tool();
    void escape_closes_no_tool_window_data();
    void escape_closes_no_tool_window();
    void escape_still_cancels_the_dialogs_with_a_cancel_button();
};

void window_registry_test::flate_test_shows_the_stream_test_window_unlisted() {
    orvane::test::temp_folder tmp;
    orvane::application app;
    main_menu_window window(app, orvane::base::folders{tmp / "Orvane PDF", tmp.path()});
    QVERIFY(window.start());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The point is in the build date widget's own coordinates. The click comes before the check
    // that the FLATE TEST button is visible, and that button is pressed further down.
    QTest::mouseClick(window.build_date(), Qt::LeftButton, {}, QPoint(40, 18));
    QVERIFY(window.flate_button()->isVisible());
    QSignalSpy requested(&window, &main_menu_window::flate_test_requested);
    // What the watcher saw, held apart from this test's frame: when FLATE
    // TEST shows nothing the watcher outlives the test.
    struct seen {
        bool stream_test = false;
        // A filler that makes the list non-empty from the start. The final check for an empty list
        // can then pass only if the watcher met the stream test window and copied the list while
        // it was up.
        std::vector<std::string> listed{"not yet"};
    };
    auto saw = std::make_shared<seen>();
    // Set before the click, because a modal window may run its own event loop inside the click,
    // and nothing after the click would run until it closed. Whatever modal widget is handed over
    // gets closed, so a wrong window ends in a failed check instead of a hang.
    orvane::test::when_modal([saw, &state = app.state](QWidget* w) {
        saw->stream_test = qobject_cast<orvane::ui::stream_test_window*>(w) != nullptr;
        if (saw->stream_test) saw->listed = state.openwindows;
        orvane::test::close_modal(w);
    });
    QTest::mouseClick(window.flate_button(), Qt::LeftButton);
    QCOMPARE(requested.count(), 1);
    QVERIFY2(saw->stream_test, "FLATE TEST showed no stream test window");
    // The list was copied while the window stood open, so an empty one means the window was shown
    // without being entered in openwindows.
    QVERIFY(saw->listed.empty());
}

// The key picks the window from the table and the title is the full caption expected on its file
// dialog. Two windows sharing one general caption would fail at least one row.
void window_registry_test::open_dialogs_name_their_own_tool_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("title");
    QTest::newRow("shapes") << "shapes"
                            << "Select PDF files to add shapes";
    QTest::newRow("color_strip") << "color_strip"
                                 << "Select PDF files to add colour registration marks";
    QTest::newRow("variable_data") << "variable_data"
                                   << "Select PDF files to add variable data";
    QTest::newRow("add_text") << "add_text"
                              << "Select PDF files to add text";
    QTest::newRow("script") << "script"
                            << "Select PDF files to process";
}

// The open dialog each window shows when its file button is pressed.
void window_registry_test::open_dialogs_name_their_own_tool() {
    QFETCH(QString, key);
    QFETCH(QString, title);
    app_state state;
    auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
    QVERIFY(window);
    window->show();
    // The file button is reached by one of two routes: action_button for a tool_window,
    // select_files_button for the scripts window, which wins if both casts succeed. If neither
    // fits, the pointer stays null and the check below stops the test before the click.
    QAbstractButton* button = nullptr;
    if (auto* tool = dynamic_cast<orvane::ui::tool_window*>(window.get())) button = tool->action_button();
    if (auto* script = qobject_cast<orvane::ui::scripts_window*>(window.get()))
        button = script->select_files_button();
    QVERIFY(button);
    // Stays empty unless the modal widget is a QFileDialog, so a message box or no dialog at all
    // fails the title comparison.
    QString shown;
    orvane::test::when_modal([&](QWidget* w) {
        if (qobject_cast<QFileDialog*>(w)) shown = w->windowTitle();
        orvane::test::close_modal(w);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    window->hide();
    QCOMPARE(shown, title);
}

void window_registry_test::escape_closes_no_tool_window_data() {
    QTest::addColumn<QString>("key");
    // The rows come from the table itself, so a newly registered window is tested without a change
    // here.
    for (const std::string& key : orvane::ui::registered_window_keys())
        QTest::newRow(key.c_str()) << QString::fromStdString(key);
}

// Escape, the key a dialog gives its Cancel button, closes no window of the
// window table and loses nothing typed in it: pressed in the first field a
// user can type in, with a value typed, and on the window itself.
void window_registry_test::escape_closes_no_tool_window() {
    QFETCH(QString, key);
    app_state state;
    auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Stays null for a window that has no line edit ready for typing; such a window gets just the
    // second Escape, the one sent to the window.
    QLineEdit* typed = nullptr;
    for (QLineEdit* f : window->findChildren<QLineEdit*>()) {
        if (f->isVisible() && f->isEnabled() && !f->isReadOnly()) {
            typed = f;
            break;
        }
    }
    QString text;
    if (typed) {
        window->activateWindow();
        typed->setFocus();
        QTest::keyClicks(typed, QStringLiteral("7"));
        // Read back instead of assumed to be "7", since a field may open with a value in it: one
        // that held "1" could now read "17". What matters is that Escape leaves this text as it
        // stands.
        text = typed->text();
        QTest::keyClick(typed, Qt::Key_Escape);
        QVERIFY2(window->isVisible(),
                 qPrintable(key + ": Escape in field " + typed->objectName() + " closed the window"));
        QCOMPARE(typed->text(), text);
    }
    // This key goes straight to the window, without passing through a field that might take it
    // first. The typed text is compared once more, as a window could stay open and still reset its
    // fields.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QVERIFY2(window->isVisible(), qPrintable(key + ": Escape closed the window"));
    if (typed) QCOMPARE(typed->text(), text);
    window->hide();
}

// The dialogs of the dialog table that have a Cancel button keep Escape as
// its key, as message boxes do.
void window_registry_test::escape_still_cancels_the_dialogs_with_a_cancel_button() {
    // Counts the dialogs that Escape really closed. Without the check after the loop, the test
    // would pass with nothing tested if no dialog showed a Cancel button.
    int cancelled = 0;
    for (const std::string& name : orvane::ui::registered_dialog_names()) {
        app_state state;
        auto dialog = orvane::ui::make_registered_dialog(name, nullptr, state);
        QVERIFY(dialog);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        bool has_cancel = false;
        // The ampersand marks the shortcut letter in a Qt caption, so "&Cancel" and "Cancel" both
        // match. A hidden Cancel button does not count.
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            has_cancel = has_cancel || (b->isVisible() && b->text().remove('&') == QStringLiteral("Cancel"));
        // Dialogs without a visible Cancel button are passed over, so this test says nothing about
        // what Escape does to them.
        if (!has_cancel) {
            dialog->hide();
            continue;
        }
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QVERIFY2(!dialog->isVisible(), name.c_str());
        ++cancelled;
    }
    QVERIFY(cancelled > 0);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Orvane PDF"), QStringLiteral("Go on?"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::keyClick(&box, Qt::Key_Escape);
    QVERIFY(!box.isVisible());
    // Being hidden is not enough: the result must be the Cancel button's own value, which shows
    // that Escape answered the question with Cancel and not with Ok.
    QCOMPARE(box.result(), static_cast<int>(QMessageBox::Cancel));
}

QTEST_MAIN(window_registry_test)
#include "window_registry_qtest.moc"
