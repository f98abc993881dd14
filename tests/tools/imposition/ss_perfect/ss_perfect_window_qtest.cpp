#include <filesystem>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "frame/help_texts.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "tools/imposition/ss_perfect/ss_perfect_window.h"
#include "tools/window_registry.h"
#include "ui/help_window.h"
#include "ui/tool_window.h"

using orvane::app_state;
using orvane::ui::ss_perfect_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::controls::box;
using test::controls::field;
using test::controls::label;
using test::controls::radio;

using test::message_of;

// Four spreads of one saddle-stitched section.
std::string spreads() {
    test::pdf_builder b;
    // Four spreads of two halves make 8 pages, which matches the 1x8 breakup the run test expects
    // from an empty field. Changing the count means changing that expectation too.
    for (int k = 0; k < 4; ++k) {
        test::page_spec p;
        // Two halves of 595 points side by side, 2 x 595 = 1190. The content paints the left one
        // blue and the right one red, so the halves can be told apart.
        p.media = test::box{0, 0, 1190, 842};
        p.content = "0 0 1 rg 0 0 595 842 re f 1 0 0 rg 595 0 595 842 re f";
        b.add_page(p);
    }
    return b.build();
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase once before the
// rest. A new test has to be declared here as a slot to run at all.
class ss_perfect_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void a_fresh_window_and_its_interlocks();
    void a_replayed_line_sets_the_four_settings();
    void help_windows_show_their_titles_and_texts();
    void a_run_fills_the_breakup_and_a_recorded_run_replays_to_the_same_bytes();
};

void ss_perfect_window_test::a_fresh_window_and_its_interlocks() {
    // Declared before the window, so it is destroyed after it.
    app_state state;
    ss_perfect_window w(nullptr, state);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Saddle Stitch to Perfect"));
    QVERIFY(radio(&w, "ss_or_perfect_0")->isChecked());
    QVERIFY(radio(&w, "hor_ver_0")->isChecked());
    QCOMPARE(w.action_button()->text(), QStringLiteral("Saddle Stitch to Perfect"));
    QVERIFY(field(&w, "ex_pages")->isHidden());
    QVERIFY(label(&w, "Label13")->isHidden());
    QVERIFY(label(&w, "Label14")->isHidden());
    QVERIFY(box(&w, "last_rotate")->isHidden());
    QVERIFY(!box(&w, "last_rotate")->isChecked());
    QVERIFY(w.progress()->isHidden());

    QTest::mouseClick(radio(&w, "ss_or_perfect_1"), Qt::LeftButton);
    QVERIFY(field(&w, "ex_pages")->isVisible());
    // focusWidget() gives the child that holds the focus within this window, so the check does not
    // need the desktop to make the window active. The cast is there because QCOMPARE wants both
    // sides of one type.
    QCOMPARE(w.focusWidget(), static_cast<QWidget*>(field(&w, "ex_pages")));
    QCOMPARE(label(&w, "Label13")->text(), QStringLiteral("e.g. 8x16,1x8+4,1x8"));
    QVERIFY(label(&w, "Label14")->isVisible());
    QCOMPARE(w.action_button()->text(), QStringLiteral("Section Sewed Perfect to Perfect"));
    QTest::keyClicks(field(&w, "ex_pages"), QStringLiteral("2x8"));
    // The engine holds the text as soon as it is typed, without Enter or leaving the field.
    QCOMPARE(w.perfect_engine().settings().ex_pages, std::string("2x8"));
    QVERIFY(radio(&w, "hor_ver_0")->isChecked());  // the orientation stays

    // Switching the type loses the typed breakup, in both directions.
    QTest::mouseClick(radio(&w, "ss_or_perfect_0"), Qt::LeftButton);
    QVERIFY(field(&w, "ex_pages")->text().isEmpty());
    QVERIFY(field(&w, "ex_pages")->isHidden());
    QCOMPARE(w.action_button()->text(), QStringLiteral("Saddle Stitch to Perfect"));

    QTest::mouseClick(radio(&w, "hor_ver_1"), Qt::LeftButton);
    QVERIFY(box(&w, "last_rotate")->isVisible());
    QVERIFY(box(&w, "last_rotate")->isChecked());
    // The box was ticked by choosing Vertical, so this click unticks it.
    QTest::mouseClick(box(&w, "last_rotate"), Qt::LeftButton);
    QVERIFY(!w.perfect_engine().settings().last_rotate);
    QTest::mouseClick(radio(&w, "hor_ver_0"), Qt::LeftButton);
    QVERIFY(box(&w, "last_rotate")->isHidden());
    QVERIFY(radio(&w, "ss_or_perfect_0")->isChecked());
    // Vertical ticks the box again even after the user unticked it.
    QTest::mouseClick(radio(&w, "hor_ver_1"), Qt::LeftButton);
    QVERIFY(box(&w, "last_rotate")->isChecked());
}

void ss_perfect_window_test::a_replayed_line_sets_the_four_settings() {
    app_state state;
    state.run_mode = "r";
    // Settings are name~value pairs split by bars. A radio group is written as one flag for each
    // button, so 0,1 selects the second one, the button whose name ends in _1.
    state.script_file.open_text("ss_or_perfect~0,1|ex_pages~1x8+4|hor_ver~0,1|last_rotate~0\r\n");
    ss_perfect_window w(nullptr, state);
    // Shown with an empty file list, the replayed step waits for the user.
    w.show();
    QVERIFY(radio(&w, "ss_or_perfect_1")->isChecked());
    QVERIFY(radio(&w, "hor_ver_1")->isChecked());
    QCOMPARE(field(&w, "ex_pages")->text(), QStringLiteral("1x8+4"));
    QVERIFY(field(&w, "ex_pages")->isVisible());
    // Choosing Vertical by hand ticks this box, so the line's last_rotate~0 has to win over that
    // default.
    QVERIFY(!box(&w, "last_rotate")->isChecked());
    // Runs the event loop for 150 ms, so that a step started by a timer would show itself before
    // the window is checked.
    QTest::qWait(150);
    QVERIFY(w.isVisible());
    w.close();
}

void ss_perfect_window_test::help_windows_show_their_titles_and_texts() {
    struct row {
        const char* key;
        const char* title;
        int top;
        const char* ending;
    };
    // Each row holds the help key, the window title, the top of the text area in pixels and the
    // words the text ends with.
    const row rows[] = {
        {"help_split", "SPLIT - Help", 14, "\"_hsplit\" or \"_vsplit\" added."},
        {"help_resize", "RESIZE - Help", 14, "\"_resized\" added."},
        {"help_join", "JOIN - Help", 20, "\"_joined\" added."},
        {"help_scale", "SCALE - Help", 14, "\"_scaled\" added."},
        {"help_tile", "TILE - Help", 14, "\"_tiled\" added."},
        {"help_ss_perfect", "EXTRACT - Help", 14, "how the spreads were cut."},
    };
    app_state state;
    state.copyright = "(c) notice";
    for (const row& r : rows) {
        const auto* entry = orvane::find_help(r.key);
        // QVERIFY returns from the test when it fails, so the entry is not dereferenced when null.
        QVERIFY(entry);
        QCOMPARE(QString::fromUtf8(entry->title.data(), static_cast<int>(entry->title.size())),
                 QString::fromLatin1(r.title));
        QCOMPARE(entry->text_top, r.top);
        orvane::ui::help_window h(nullptr, state, r.key);
        QCOMPARE(h.windowTitle(), QString::fromLatin1(r.title));
        const QString text = h.text_area()->toPlainText();
        QVERIFY2(text.startsWith(QStringLiteral("USES :")), r.key);
        QVERIFY2(text.contains(QStringLiteral("HOW TO")), r.key);
        // simplified() turns line breaks and runs of spaces into single spaces and trims the ends,
        // so the layout of the text cannot break the match. The key names the failing row.
        QVERIFY2(text.simplified().endsWith(QString::fromLatin1(r.ending)), r.key);
        QVERIFY(h.text_area()->isReadOnly());
        QCOMPARE(h.copyright_label()->text(), QStringLiteral("(c) notice"));
        QCOMPARE(h.text_area()->geometry().top(), r.top);
    }

    // The tool's own help window is modal over it and closes with it.
    ss_perfect_window w(nullptr, state);
    w.show();
    QString title;
    // The handler is set before the click because the click opens a modal window, and the code
    // after it may not run until that window closes. A failing QVERIFY in here leaves only the
    // lambda, not the test.
    test::when_modal([&](QWidget* m) {
        title = m->windowTitle();
        QVERIFY(w.open_help());
        w.close();
    });
    QTest::mouseClick(w.help_button(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("EXTRACT - Help"));
    // With the main window closed, its help window must be gone too.
    QVERIFY(!w.open_help());
}

void ss_perfect_window_test::a_run_fills_the_breakup_and_a_recorded_run_replays_to_the_same_bytes() {
    test::temp_folder t;
    test::recorded_replay run(t.path(), spreads(), {}, "book.pdf");
    app_state& state = run.recording;
    {
        ss_perfect_window w(nullptr, state);
        QTest::mouseClick(radio(&w, "ss_or_perfect_1"), Qt::LeftButton);
        QTest::mouseClick(radio(&w, "hor_ver_1"), Qt::LeftButton);
        state.files = {t / "recorded" / "book.pdf"};
        const QString shown = message_of([&] { w.do_action(); });
        QCOMPARE(shown, QStringLiteral("Split book_vperfect.pdf file created with pages in Perfect Order."));
        // The empty field took the file's default, which the window shows.
        QCOMPARE(field(&w, "ex_pages")->text(), QStringLiteral("1x8"));
        QCOMPARE(w.action_button()->text(), QStringLiteral("Section Sewed Perfect to Perfect"));
        QCOMPARE(state.files, std::vector<fs::path>{t / "recorded" / "book_vperfect.pdf"});
    }
    // The window's scope ends before this, so the window is destroyed before the recording stops.
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    // Guards the two indexed reads below.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("ss_perfect"));
    // The line records the breakup the run settled on, 1x8, and not the empty field it started
    // from. last_rotate~1 comes from choosing Vertical, as the test never touches that box.
    QCOMPARE(QString::fromStdString(lines[2]),
             QStringLiteral("ss_or_perfect~0,1|ex_pages~1x8|hor_ver~0,1|last_rotate~1|pref_unit~mm"));
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "book_vperfect.pdf");

    const QString shown = run.replay();
    QVERIFY2(shown.startsWith(QStringLiteral("Split book_vperfect.pdf")), qPrintable(shown));
    QVERIFY(run.replaying.openwindows.empty());
    // The comparison is byte for byte, so anything in the output that varied between runs, such as
    // a time stamp, would fail it.
    QCOMPARE(test::read_bytes(t / "replayed" / "book_vperfect.pdf"),
             test::read_bytes(t / "recorded" / "book_vperfect.pdf"));
}

// Supplies main() with an application object. The moc include after it is needed because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(ss_perfect_window_test)
#include "ss_perfect_window_qtest.moc"
