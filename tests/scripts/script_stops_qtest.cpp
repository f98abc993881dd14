// Execute Script in the SCRIPTS window, with the real tool windows: a
// script whose step is refused, fails or names no known step stops there
// with one message naming the step and the file, and leaves no tool window
// open; a step whose plate this machine lacks says so in its summary.

#include <algorithm>
#include <filesystem>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "base/text_streams.h"
#include "scripts/recorder.h"
#include "scripts/replay.h"
#include "scripts/scripts_window.h"
#include "sheet_marks/sheet_plate.h"
#include "support/message_boxes.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_pdf_check.h"
#include "tools/window_registry.h"
#include "ui/tool_window.h"
#include "ui/tool_windows.h"

using orvane::app_state;
using orvane::ui::scripts_window;
namespace fs = std::filesystem;
namespace test = orvane::test;
namespace scripts = orvane::scripts;

namespace {

// One test row's surroundings. Members are destroyed in reverse order, so the window, declared
// last, goes while the state, the captured boxes and the temporary folder still exist.
struct fixture {
    test::temp_folder t;
    app_state state;
    test::message_boxes boxes;
    std::unique_ptr<scripts_window> window;

    fixture() {
        state.scripts_folder = t / "scripts";
        state.copyright = "notice";
        state.pref_unit = "mm";
        // The replay turns this option off while it runs, so it has to start as true for
        // expect_closed() to notice a replay that did not give it back.
        state.view_imposed = true;
        // Big is the one default plate set here, so the name Nowhere in the plate test matches
        // none of these defaults.
        state.default_plate_name = {"Big"};
        state.default_plate_val = {
            "Big:type:plate\rBig:pref_unit:mm\rBig:pl_wd:1030\rBig:pl_ht:790\rBig:pl_o:20\rBig:pl_g:10"};
        fs::create_directories(state.scripts_folder);
        fs::create_directories(t / "job");
        test::write_bytes(t / "job" / "in.pdf", test::simple_pdf(2));
    }
    // Chooses the script in the window, lists the one file and presses
    // Execute Script.
    void execute(const std::string& script, const std::string& input) {
        // The script goes to disk before the window is built, so that "s" is there for the window
        // to list.
        test::write_bytes(state.scripts_folder / "s.sts", script);
        window = std::make_unique<scripts_window>(nullptr, state, nullptr, t.path());
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) qWarning("window not exposed");
        const int row = window->scripts()->findText(QStringLiteral("s"));
        // findText gives -1 for a name that is not listed. Row 0, the first entry, is refused too.
        QVERIFY(row > 0);
        window->scripts()->setCurrentIndex(row);
        // Stands in for the file dialog and does not check that the path exists, which is how
        // missing.pdf gets as far as the replay. It holds input by reference, so it is good only
        // while execute() runs; the click below calls for the files at once.
        window->set_files_chooser([&](QWidget*) { return std::vector<fs::path>{t / "job" / input}; });
        QTest::mouseClick(window->select_files_button(), Qt::LeftButton);
        // A click on a disabled button does nothing. Without this check the test would fail later,
        // on missing messages, far from the cause.
        QVERIFY(window->execute_button()->isEnabled());
        QTest::mouseClick(window->execute_button(), Qt::LeftButton);
    }
    QStringList written() const {
        QStringList out;
        // Any name except the input counts, so a stray file from a step that should not have run
        // makes the comparison fail.
        for (const auto& e : fs::directory_iterator(t / "job"))
            if (e.path().filename() != "in.pdf") out << QString::fromStdString(e.path().filename().string());
        // A directory is listed in no fixed order; sorting makes the list comparable with the
        // expected one.
        out.sort();
        return out;
    }
    // No tool window is left open or listed, and the run mode and the view
    // option are back.
    void expect_closed() {
        QVERIFY(state.openwindows.empty());
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The SCRIPTS window itself stays open after a run, and hidden widgets do not count as
            // left open.
            if (w == window.get() || !w->isVisible()) continue;
            QVERIFY2(!qobject_cast<orvane::ui::tool_window*>(w), qPrintable(w->windowTitle()));
        }
        QCOMPARE(QString::fromStdString(state.run_mode), QString());
        QVERIFY(state.view_imposed);
    }
};

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data. Each row builds
// its own fixture, so no files, messages or state carry over.
class script_stops_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void a_refused_failed_or_unknown_step_stops_with_one_message_data();
    void a_refused_failed_or_unknown_step_stops_with_one_message();
    void a_plate_this_machine_lacks_is_named_in_the_summary_data();
    void a_plate_this_machine_lacks_is_named_in_the_summary();
    void a_window_records_no_step_for_a_run_it_refused();
};

// last_messages holds the final boxes in order, with earlier ones left out; written holds the
// sorted names expected beside in.pdf.
void script_stops_test::a_refused_failed_or_unknown_step_stops_with_one_message_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("last_messages");
    QTest::addColumn<QStringList>("written");
    const QString rotate = QStringLiteral("rotate\r\n\r\n");
    const QString duplicate = QStringLiteral("duplicate\r\ntimes~0|pg_no~2\r\n");
    const QString refused = QStringLiteral("times \"0\" is not more than 0.");
    QTest::newRow("refused first step")
        << duplicate + rotate << "in.pdf"
        << QStringList{refused, q(scripts::step_stopped_message(1, "duplicate", "in.pdf"))} << QStringList{};
    // The first rotate writes in_rotated.pdf and hands it on, so the message names that file and
    // step 2, not in.pdf. The last rotate must add no file.
    QTest::newRow("refused middle step")
        << rotate + duplicate + rotate << "in.pdf"
        << QStringList{refused, q(scripts::step_stopped_message(2, "duplicate", "in_rotated.pdf"))}
        << QStringList{"in_rotated.pdf"};
    QTest::newRow("bad word") << rotate + "rotat\r\n\r\n"
                              << "in.pdf" << QStringList{q(scripts::unknown_step_message({3, "rotat"}))}
                              << QStringList{};
    QTest::newRow("missing file") << rotate + rotate << "missing.pdf"
                                  << QStringList{"Unable to open missing.pdf",
                                                 q(scripts::step_stopped_message(1, "rotate", "missing.pdf"))}
                                  << QStringList{};
}

void script_stops_test::a_refused_failed_or_unknown_step_stops_with_one_message() {
    QFETCH(QString, script);
    QFETCH(QString, input);
    QFETCH(QStringList, last_messages);
    QFETCH(QStringList, written);
    fixture f;
    f.execute(script.toStdString(), input.toStdString());
    // Boxes may come after the click has returned, so this polls. It also ensures that the mid()
    // below never starts before the list.
    QTRY_VERIFY(f.boxes.texts.size() >= last_messages.size());
    // Nothing more comes: no window waits to be closed.
    QTest::qWait(300);
    // A bad word is told when the script is chosen as well as when it runs.
    QStringList texts = f.boxes.texts;
    // Dropping the box from choosing the script leaves the one from running it; otherwise the same
    // text in both would make the count below 2.
    if (QTest::currentDataTag() == QByteArray("bad word")) {
        QCOMPARE(texts.size(), 2);
        texts.removeFirst();
    }
    QCOMPARE(texts.mid(texts.size() - last_messages.size()), last_messages);
    QCOMPARE(texts.count(last_messages.back()), 1);
    QCOMPARE(f.written(), written);
    for (const QString& w : written) QVERIFY_QPDF_CHECK_OK(f.t / "job" / w.toStdString());
    f.expect_closed();
}

void script_stops_test::a_plate_this_machine_lacks_is_named_in_the_summary_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("key");
    QTest::newRow("multiple copies") << "ups"
                                     << "plate_name";
    // The gang tool reads its plates from plate_names, the other two from plate_name.
    QTest::newRow("gang") << "gang"
                          << "plate_names";
    QTest::newRow("signatures") << "signature"
                                << "plate_name";
}

void script_stops_test::a_plate_this_machine_lacks_is_named_in_the_summary() {
    QFETCH(QString, word);
    QFETCH(QString, key);
    fixture f;
    // Enough pages for a signature of the default sheet.
    test::write_bytes(f.t / "job" / "in.pdf", test::simple_pdf(8));
    // For ups the script reads: ups, plate_name~Nowhere, rotate, empty line. Two files in the
    // folder then show that the missing plate did not stop the replay.
    f.execute((word + "\r\n" + key + "~Nowhere\r\nrotate\r\n\r\n").toStdString(), "in.pdf");
    // The step's output, then rotate's of it.
    QTRY_COMPARE(f.written().size(), 2);
    QTest::qWait(300);
    for (const QString& w : f.written()) QVERIFY_QPDF_CHECK_OK(f.t / "job" / w.toStdString());
    const QString note = q(orvane::sheets::missing_plate_note("Nowhere"));
    // The summary's last line.
    const bool noted = std::any_of(f.boxes.texts.begin(), f.boxes.texts.end(), [&](const QString& t) {
        // The size test must stand before the indexing: with a note of 30 characters, a text of 50
        // is looked at in place 19, but a text of 30 would give -1.
        return t.endsWith(note) && t.contains(QStringLiteral("created")) && t.size() > note.size() &&
               (t[t.size() - note.size() - 1] == QLatin1Char('\n') ||
                t[t.size() - note.size() - 1] == QLatin1Char('\r'));
    });
    QVERIFY2(noted, qPrintable(f.boxes.texts.join(" | ")));
    f.expect_closed();
}

// While recording, a run the window refused (an empty combine list, settings
// that leave no page) appends no step; a run that wrote its file does.
void script_stops_test::a_window_records_no_step_for_a_run_it_refused() {
    fixture f;
    f.state.view_imposed = false;
    f.state.script_name = f.state.scripts_folder / "proof.sts";
    scripts::start_recording(f.state, true, "proof");
    // Opens a tool window by its key, with a chooser that answers in.pdf in place of a dialog.
    const auto tool = [&](const char* key) {
        auto made = orvane::ui::make_registered_window(key, nullptr, f.state);
        made->show();
        if (!QTest::qWaitForWindowExposed(made.get())) qWarning("window not exposed");
        // release() gives up the first pointer's ownership and the return below takes it over as a
        // tool_window, so each window is destroyed at the end of its block, before the next tool
        // opens.
        auto* w = qobject_cast<orvane::ui::tool_window*>(made.release());
        w->set_file_chooser([&](QWidget*, const QString&, const QString&) {
            return std::vector<fs::path>{f.t / "job" / "in.pdf"};
        });
        return std::unique_ptr<orvane::ui::tool_window>(w);
    };
    {
        auto combine = tool("combine");
        QTest::mouseClick(combine->action_button(), Qt::LeftButton);
        QTRY_COMPARE(f.boxes.texts, QStringList{"The file list is empty."});
    }
    {
        auto duplicate = tool("duplicate");
        auto* times = duplicate->findChild<QLineEdit*>(QStringLiteral("times"));
        // Typing replaces selected text. Without the selection, a field holding 2 could become 20,
        // which is not refused.
        times->selectAll();
        QTest::keyClicks(times, QStringLiteral("0"));
        QTest::mouseClick(duplicate->action_button(), Qt::LeftButton);
        // The list of boxes is never cleared in this test, so the expected size grows by one with
        // each tool.
        QTRY_COMPARE(f.boxes.texts.size(), 2);
        QCOMPARE(f.boxes.texts.back(), QStringLiteral("times \"0\" is not more than 0."));
    }
    {
        auto rotate = tool("rotate");
        QTest::mouseClick(rotate->action_button(), Qt::LeftButton);
        QTRY_COMPARE(f.boxes.texts.size(), 3);
    }
    // Closing writes out what is still buffered, so it must come before the file is read back.
    QVERIFY(f.state.script_file_out.close().ok);
    f.state.run_mode.clear();
    const auto lines = orvane::base::split_lines(test::read_bytes(f.state.scripts_folder / "proof.sts"));
    // The description and one step, its word and its settings line, make 3 lines. Had the combine
    // and duplicate runs been recorded as well, there would be 7.
    QCOMPARE(lines.size(), std::size_t{3});
    QCOMPARE(QString::fromStdString(lines[0]), QStringLiteral("Description~proof"));
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("rotate"));
}

// Supplies main() with a QApplication. The .moc file is included below because the Q_OBJECT class
// is defined in this .cpp and not in a header.
QTEST_MAIN(script_stops_test)
#include "script_stops_qtest.moc"
