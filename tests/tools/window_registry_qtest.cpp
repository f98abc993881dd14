// The application's own window table, as main() fills it: what the main
// menu and the tool windows open through it.

#include <memory>
#include <string>
#include <vector>

#include <QFileDialog>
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

class window_registry_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }

    void flate_test_shows_the_stream_test_window_unlisted();
    void open_dialogs_name_their_own_tool_data();
    void open_dialogs_name_their_own_tool();
};

void window_registry_test::flate_test_shows_the_stream_test_window_unlisted() {
    orvane::test::temp_folder tmp;
    orvane::application app;
    main_menu_window window(app, orvane::base::folders{tmp / "Orvane PDF", tmp.path()});
    QVERIFY(window.start());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.build_date(), Qt::LeftButton, {}, QPoint(40, 18));
    QVERIFY(window.flate_button()->isVisible());
    QSignalSpy requested(&window, &main_menu_window::flate_test_requested);
    // What the watcher saw, held apart from this test's frame: when FLATE
    // TEST shows nothing the watcher outlives the test.
    struct seen {
        bool stream_test = false;
        std::vector<std::string> listed{"not yet"};
    };
    auto saw = std::make_shared<seen>();
    orvane::test::when_modal([saw, &state = app.state](QWidget* w) {
        saw->stream_test = qobject_cast<orvane::ui::stream_test_window*>(w) != nullptr;
        if (saw->stream_test) saw->listed = state.openwindows;
        orvane::test::close_modal(w);
    });
    QTest::mouseClick(window.flate_button(), Qt::LeftButton);
    QCOMPARE(requested.count(), 1);
    QVERIFY2(saw->stream_test, "FLATE TEST showed no stream test window");
    QVERIFY(saw->listed.empty());
}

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
    QAbstractButton* button = nullptr;
    if (auto* tool = dynamic_cast<orvane::ui::tool_window*>(window.get())) button = tool->action_button();
    if (auto* script = qobject_cast<orvane::ui::scripts_window*>(window.get()))
        button = script->select_files_button();
    QVERIFY(button);
    QString shown;
    orvane::test::when_modal([&](QWidget* w) {
        if (qobject_cast<QFileDialog*>(w)) shown = w->windowTitle();
        orvane::test::close_modal(w);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    window->hide();
    QCOMPARE(shown, title);
}

QTEST_MAIN(window_registry_test)
#include "window_registry_qtest.moc"
