/*
 * Opens the blank PDF window, types into its fields and clicks its button, then checks the texts,
 * the messages, the file and the recorded script. The first test opens the window under three
 * units and types a length with a unit of its own. The second answers the save dialog twice, first
 * with a cancel and then with a path, while a timer works the dialogs because the click does not
 * return until they close. Recording starts between the two clicks, so the script must show the
 * saved run.
 */
#include <filesystem>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "base/text_streams.h"
#include "scripts/recorder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "tools/pages/blank_pdf/blank_pdf_window.h"
#include "tools/window_registry.h"

using orvane::app_state;
using orvane::ui::blank_pdf_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::controls::field;

// Looks the label up by its Qt object name; the name must exist below `w`, as the result is used
// unchecked.
QString label(QWidget* w, const char* name) {
    return w->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// Answers the save dialog with `file` (or cancels it when empty) and closes
// every message box; returns the messages shown.
template <typename F>
QString run_with_dialog(const fs::path& file, F&& act) {
    QStringList shown;
    // `act` blocks while a dialog is open, but the dialog runs an event loop of its own, and this
    // timer keeps firing in it. It has to be started before `act`.
    QTimer watch;
    watch.setInterval(5);
    // `shown` is captured by reference, which holds because the timer is a local and ends with
    // this function.
    QObject::connect(&watch, &QTimer::timeout, [&shown, file] {
        QWidget* m = QApplication::activeModalWidget();
        // A dialog may already be active but not yet on screen; the next tick tries again.
        if (!m || !m->isVisible()) return;
        if (auto* d = qobject_cast<QFileDialog*>(m)) {
            if (file.empty()) {
                d->reject();
            } else {
                d->selectFile(QString::fromStdString(file.string()));
                // accept is protected in QFileDialog and public in QDialog, so the call goes
                // through the base class. It is virtual, so the file dialog's own version still
                // runs.
                static_cast<QDialog*>(d)->accept();
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(m)) {
            shown << box->text();
            test::close_modal(box);
        }
    });
    watch.start();
    act();
    // Several messages would come back joined by "|", and none at all gives an empty string.
    return shown.join(QLatin1Char('|'));
}

}  // namespace

class blank_pdf_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void defaults_follow_the_preferred_unit();
    void a_cancelled_dialog_writes_nothing_and_a_saved_one_writes_the_file();
};

void blank_pdf_window_test::defaults_follow_the_preferred_unit() {
    struct row {
        const char* unit;
        const char* width;
        const char* height;
    };
    for (const row r :
         {row{"mm", "320.00", "475.00"}, row{"in", "12.60", "18.70"}, row{"cm", "32.00", "47.50"}}) {
        app_state state;
        state.pref_unit = r.unit;
        blank_pdf_window w(nullptr, state);
        QCOMPARE(w.windowTitle(), QStringLiteral("BLANK PDF"));
        QCOMPARE(w.action_button()->text(), QStringLiteral("Create BLANK PDF"));
        QCOMPARE(field(&w, "page_width")->text(), QString::fromLatin1(r.width));
        QCOMPARE(field(&w, "page_height")->text(), QString::fromLatin1(r.height));
        QCOMPARE(field(&w, "page_nos")->text(), QStringLiteral("1"));
        QCOMPARE(label(&w, "Label16"), QString::fromLatin1(r.unit));
        // This tool makes its file from nothing, so its button has no use for dropped files.
        QVERIFY(!w.action_button()->acceptDrops());
    }
    app_state state;
    state.pref_unit = "cm";
    blank_pdf_window w(nullptr, state);
    // keyClicks adds to the text, so without this the field would read "32.00210mm".
    field(&w, "page_width")->clear();
    QTest::keyClicks(field(&w, "page_width"), QStringLiteral("210mm"));
    // No Tab or Enter was sent: the length is converted while typing, and 210 mm shows as 21.00
    // cm.
    QCOMPARE(field(&w, "page_width")->text(), QStringLiteral("21.00"));
    QCOMPARE(w.blank_engine().settings().page_width, std::string("21.00"));
}

void blank_pdf_window_test::a_cancelled_dialog_writes_nothing_and_a_saved_one_writes_the_file() {
    test::temp_folder t;
    fs::create_directories(t / "scripts");
    app_state state;
    state.pref_unit = "mm";
    blank_pdf_window w(nullptr, state);
    w.show();
    // An empty path cancels the dialog, and a cancelled run shows no message.
    QCOMPARE(run_with_dialog({}, [&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); }), QString());
    QVERIFY(fs::is_empty(t.path() / "scripts"));
    QCOMPARE(w.action_button()->text(), QStringLiteral("Create BLANK PDF"));

    state.scripts_folder = t / "scripts";
    state.script_name = t / "scripts" / "proof.sts";
    // The folder and script name set above must be in place before recording starts.
    orvane::scripts::start_recording(state, true, "proof");
    field(&w, "page_nos")->setText(QStringLiteral("2"));
    const QString shown =
        run_with_dialog(t / "cards.pdf", [&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
    QCOMPARE(shown, QStringLiteral("PDF cards.pdf file created."));
    // The two pages of 320 x 475 mm at their exact points,
    // "[0 0 907.086614 1346.456693]", each trimmed at its whole sheet.
    const std::string cards = test::read_bytes(t / "cards.pdf");
    // Compared with the 516 bytes of a two-page file with sides of two decimals, each side is 4
    // characters longer: 4 x 2 sides x 2 boxes x 2 pages = 32, and 516 + 32 = 548.
    QCOMPARE(cards.size(), std::size_t{548});
    QVERIFY(cards.find("/MediaBox [0 0 907.086614 1346.456693] /TrimBox [0 0 907.086614 1346.456693]") !=
            std::string::npos);
    QVERIFY_QPDF_CHECK_OK(t / "cards.pdf");
    // The new file becomes the list of files in the state.
    QCOMPARE(state.files, std::vector<fs::path>{t / "cards.pdf"});
    // Closing the script first makes sure its last lines are on disk before it is read.
    QVERIFY(state.script_file_out.close().ok);
    const auto lines = orvane::base::split_lines(test::read_bytes(t / "scripts" / "proof.sts"));
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("blank_pdf"));
    // The line holds the fields and the unit but not the path chosen in the dialog.
    QCOMPARE(QString::fromStdString(lines[2]),
             QStringLiteral("page_width~320.00|page_height~475.00|page_nos~2|pref_unit~mm"));
}

// Widgets need a QApplication, which the main function made here creates before any test runs.
QTEST_MAIN(blank_pdf_window_test)
#include "blank_pdf_window_qtest.moc"
