#include <filesystem>

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "support/qt_typed_run.h"
#include "tools/pages/split/split_window.h"
#include "tools/window_registry.h"
#include "ui/length_field.h"
#include "ui/page_list_field.h"
#include "ui/reporting_line_edit.h"
#include "ui/text_input_dialog.h"

using orvane::app_state;
using orvane::ui::split_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::message_of;

using test::controls::type_into;

}  // namespace

class split_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_state();
    void parts_and_options();
    void recorded_and_replayed();
    void a_count_that_is_no_number_is_refused_by_name();
    void a_last_file_refused_is_followed_by_what_was_written();
};

void split_window_test::opening_state() {
    app_state state;
    state.pref_unit = "cm";
    split_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Split Pages"));
    QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("SPLIT PAGES"));
    QCOMPARE(w.parts()->rowCount(), 2);
    QVERIFY(w.val_type(0)->isChecked());
    QVERIFY(w.side(2)->isChecked());
    QVERIFY(!w.ignore_other_pages()->isEnabled());
    QVERIFY(w.direction(0)->isChecked());
    QCOMPARE(w.val_type(2)->text(), QStringLiteral("Value (cm)"));
    QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("data_file"))->isVisible());
    QTest::mouseClick(w.val_type(1), Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
    QVERIFY(w.val_type(1)->isChecked());
}

void split_window_test::parts_and_options() {
    app_state state;
    split_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.add_part(), Qt::LeftButton);
    QCOMPARE(w.parts()->rowCount(), 3);
    QVERIFY(!w.olap()->isVisible());
    QTest::mouseClick(w.del_part(), Qt::LeftButton);
    QCOMPARE(w.parts()->rowCount(), 2);
    QVERIFY(w.olap()->isVisible());
    QTest::mouseClick(w.val_type(1), Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
    QVERIFY(w.val_type(1)->isChecked());
    QCOMPARE(int(w.split().settings().val_type), 1);
    QCOMPARE(w.parts()->item(0, 0)->text(), QStringLiteral("50"));
    QTest::mouseClick(w.hor_ver(1), Qt::LeftButton);
    QCOMPARE(w.direction(0)->text(), QStringLiteral("B-T"));
    QVERIFY(w.direction(1)->isChecked());
    QCOMPARE(w.margin_label()->text(), QStringLiteral("Side Margin"));
    QTest::mouseClick(w.direction(1), Qt::LeftButton);
    QVERIFY(w.direction(0)->isChecked());
    QVERIFY(!w.direction(1)->isChecked());
    QTest::mouseClick(w.side(0), Qt::LeftButton);
    QCOMPARE(w.pg_no()->text(), QStringLiteral("Odd"));
    QVERIFY(w.ignore_other_pages()->isEnabled());
    type_into(w.desc(), QStringLiteral("Job"));
    QCOMPARE(w.margin()->text(), QStringLiteral("5.00"));
    type_into(w.margin(), QString());
    w.margin()->clear();
    QVERIFY(w.desc()->text().isEmpty());

    // The "Text" label opens the larger editor; OK puts its text in place.
    QTimer editor;
    editor.setInterval(5);
    QObject::connect(&editor, &QTimer::timeout, [&editor] {
        auto* d = qobject_cast<orvane::ui::get_input*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        editor.stop();
        d->text_area()->setPlainText(QStringLiteral("Edited [page]"));
        d->ok_button()->click();
    });
    editor.start();
    QTest::mouseClick(w.text_label(), Qt::LeftButton);
    QCOMPARE(w.desc()->text(), QStringLiteral("Edited [page]"));
}

void split_window_test::recorded_and_replayed() {
    test::temp_folder t;
    const std::string input = test::simple_pdf(2);
    test::recorded_replay run(t.path(), input);
    app_state& state = run.recording;
    {
        split_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.hor_ver(1), Qt::LeftButton);
        type_into(w.desc(), QStringLiteral("Part [page]"));
        state.files = {t / "recorded" / "in.pdf"};
        const QString shown = message_of([&] { w.do_action(); });
        QCOMPARE(shown, QStringLiteral("Split in_vsplit.pdf file created."));
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("split"));
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_vsplit.pdf");

    const QString shown = run.replay();
    QVERIFY2(shown.startsWith(QStringLiteral("Split in_vsplit.pdf file created.")), shown.toUtf8());
    QVERIFY(!run.runner.stopped());
    QCOMPARE(test::read_bytes(t / "replayed" / "in_vsplit.pdf"),
             test::read_bytes(t / "recorded" / "in_vsplit.pdf"));
}

// "Split into" typed as a user types it, then Tab and a click on the run
// button, under millimetres and inches: a text that is no count above 0
// leaves the rows as they were and is refused by the field's name with the
// text, nothing written; a fraction gives the rows of its whole part ("2.9
// gives two") and runs.
void split_window_test::a_count_that_is_no_number_is_refused_by_name() {
    for (const char* unit : {"mm", "in"}) {
        test::temp_folder t;
        test::write_bytes(t / "in.pdf", test::simple_pdf(1));
        app_state state;
        state.pref_unit = unit;
        split_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The list follows the count key by key: the rows left are those of
        // the last text typed on the way that reads as a count ("2" of
        // "2abc"), never none.
        const struct {
            const char* typed;
            const char* said;
            int rows;
        } refused[] = {
            {"2,5", "Split into \"2,5\" is not a number.", 2},
            {"2abc", "Split into \"2abc\" is not a number.", 2},
            {"1e999", "Split into \"1e999\" is not a number.", 1},
            {"0", "Split into \"0\" is not more than 0.", 3},
            {"-5", "Split into \"-5\" is not more than 0.", 3},
        };
        for (const auto& r : refused) {
            test::controls::click_and_type(w.split_into(), QStringLiteral("3"));
            QTest::keyClick(w.split_into(), Qt::Key_Tab);
            QCOMPARE(w.parts()->rowCount(), 3);
            const QString said =
                test::typed_then_run(w, w.split_into(), QString::fromLatin1(r.typed), {t / "in.pdf"});
            QCOMPARE(said, QString::fromLatin1(r.said));
            QCOMPARE(w.parts()->rowCount(), r.rows);
            QVERIFY(!fs::exists(t / "in_hsplit.pdf"));
        }
        const QString said = test::typed_then_run(w, w.split_into(), QStringLiteral("2.9"), {t / "in.pdf"});
        QCOMPARE(w.parts()->rowCount(), 2);
        QCOMPARE(said, QStringLiteral("Split in_hsplit.pdf file created."));
        QVERIFY_QPDF_CHECK_OK(t / "in_hsplit.pdf");
        QCOMPARE(test::pdfinfo_page_sizes(t / "in_hsplit.pdf").size(), std::size_t{2});
    }
}

// Of a.pdf (8 pages) and b.pdf (3), Selected "5" typed, Tab, the button
// clicked: b is refused by name, and the run then says what it wrote, the
// summary after the refusal: the one file written, by its own sentence, and
// that the other was not. It said nothing more, a_hsplit.pdf written
// without a word, and later counted b.pdf among the files written.
void split_window_test::a_last_file_refused_is_followed_by_what_was_written() {
    test::temp_folder t;
    test::write_bytes(t / "a.pdf", test::simple_pdf(8));
    test::write_bytes(t / "b.pdf", test::simple_pdf(3));
    app_state state;
    state.pref_unit = "mm";
    split_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.side(3), Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
    QVERIFY(w.side(3)->isChecked());
    QVERIFY(w.pg_no()->isEnabled());
    const QString said = test::typed_then_run(w, w.pg_no(), QStringLiteral("5"), {t / "a.pdf", t / "b.pdf"});
    QCOMPARE(said,
             QStringLiteral("Selected \"5\": b.pdf has no page 5 (it has 3 pages).|Split a_hsplit.pdf file "
                            "created.\n1 of the 2 files was not written."));
    QVERIFY_QPDF_CHECK_OK(t / "a_hsplit.pdf");
    QVERIFY(!fs::exists(t / "b_hsplit.pdf"));
    // Page 5 cut in two, the seven others kept whole.
    QCOMPARE(test::pdfinfo_page_sizes(t / "a_hsplit.pdf").size(), std::size_t{9});
}

QTEST_MAIN(split_window_test)
#include "split_window_qtest.moc"
