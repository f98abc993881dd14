/*
 * Drives the opacity window through its own widgets, found by object name, and checks which
 * controls follow each other, how a percentage is accepted or refused, and that a replayed run
 * gives an identical PDF. Where a run is needed, the input goes straight into the state's file
 * list, do_action starts it, and its message is compared word for word. Outputs are looked for
 * beside their input in a temporary folder. Each test works on a state and window of its own, so
 * no setting carries over.
 */
#include <filesystem>

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "tools/pages/opacity/opacity_window.h"
#include "tools/window_registry.h"

using orvane::app_state;
using orvane::ui::opacity_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::controls::field;
using test::controls::radio;

// Gives null when no slider below w has that object name, so the names passed here must match the
// window's exactly.
QSlider* slider(QWidget* w, const char* name) { return w->findChild<QSlider*>(QString::fromLatin1(name)); }

using test::message_of;

}  // namespace

class opacity_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_defaults_and_linked_rows();
    void a_recorded_run_replays_to_the_same_bytes();
    // Qt Test pairs this slot with the test of the same name by its _data suffix and runs that
    // test once for each row made here.
    void same_opacity_shows_a_refused_text_as_typed_data();
    void same_opacity_shows_a_refused_text_as_typed();
};

void opacity_window_test::opening_defaults_and_linked_rows() {
    app_state state;
    opacity_window w(nullptr, state);
    w.show();
    QCOMPARE(field(&w, "stroke_opacity_value")->text(), QStringLiteral("100"));
    QCOMPARE(field(&w, "fill_opacity_value")->text(), QStringLiteral("100"));
    QVERIFY(w.findChild<QCheckBox*>("same_value")->isChecked());
    QVERIFY(radio(&w, "sides_2")->isChecked());
    QCOMPARE(field(&w, "ex_pages")->text(), QStringLiteral("All"));
    QVERIFY(!field(&w, "ex_pages")->isEnabled());

    // One slider move has to reach three other controls: its own field, the other field and the
    // other slider.
    slider(&w, "stroke_opacity_slider")->setValue(40);
    QCOMPARE(field(&w, "stroke_opacity_value")->text(), QStringLiteral("40"));
    QCOMPARE(field(&w, "fill_opacity_value")->text(), QStringLiteral("40"));
    QCOMPARE(slider(&w, "fill_opacity_slider")->value(), 40);
    // Key clicks insert into the text already there, so without the clear the 65 would join the 40
    // left by the slider.
    field(&w, "fill_opacity_value")->clear();
    QTest::keyClicks(field(&w, "fill_opacity_value"), QStringLiteral("65"));
    QCOMPARE(field(&w, "stroke_opacity_value")->text(), QStringLiteral("65"));
    QCOMPARE(slider(&w, "stroke_opacity_slider")->value(), 65);
    // With the box unticked the link is cut: stroke goes to 30 while fill keeps its 65.
    QTest::mouseClick(w.findChild<QCheckBox*>("same_value"), Qt::LeftButton);
    slider(&w, "stroke_opacity_slider")->setValue(30);
    QCOMPARE(field(&w, "fill_opacity_value")->text(), QStringLiteral("65"));

    // Custom pages empty the field of its "All" and open it for typing; choosing sides_0
    // afterwards fills in "Odd".
    QTest::mouseClick(radio(&w, "sides_3"), Qt::LeftButton);
    QVERIFY(field(&w, "ex_pages")->isEnabled());
    QVERIFY(field(&w, "ex_pages")->text().isEmpty());
    QTest::mouseClick(radio(&w, "sides_0"), Qt::LeftButton);
    QCOMPARE(field(&w, "ex_pages")->text(), QStringLiteral("Odd"));
}

void opacity_window_test::a_recorded_run_replays_to_the_same_bytes() {
    test::temp_folder t;
    test::recorded_replay run(t.path(), test::simple_pdf(3));
    // A reference, not a copy: the window has to work on the very state that is being recorded.
    app_state& state = run.recording;
    {
        opacity_window w(nullptr, state);
        // Unticked before the sliders move; while the values are linked, setting fill to 70 would
        // also overwrite the stroke's 40.
        QTest::mouseClick(w.findChild<QCheckBox*>("same_value"), Qt::LeftButton);
        slider(&w, "stroke_opacity_slider")->setValue(40);
        slider(&w, "fill_opacity_slider")->setValue(70);
        QTest::mouseClick(radio(&w, "sides_3"), Qt::LeftButton);
        QTest::keyClicks(field(&w, "ex_pages"), QStringLiteral("1-3"));
        state.files = {t / "recorded" / "in.pdf"};
        QCOMPARE(message_of([&] { w.do_action(); }),
                 QStringLiteral("in_opacity.pdf file with opacity created."));
    }
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    // Guards the indexing below, since QVERIFY leaves the test when it fails.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("opacity"));
    // The four sides flags stand for the radio buttons in order, so 0,0,0,1 is sides_3, and
    // same_value~0 is the unticked box.
    QCOMPARE(QString::fromStdString(lines[2]),
             QStringLiteral(
                 "stroke_opacity_value~40|fill_opacity_value~70|same_value~0|ex_pages~1-3|sides~0,0,0,1|"
                 "pref_unit~mm"));
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_opacity.pdf");

    run.replay();
    QCOMPARE(test::read_bytes(t / "replayed" / "in_opacity.pdf"),
             test::read_bytes(t / "recorded" / "in_opacity.pdf"));
}

// With Same Opacity ticked, the other field shows the whole percent of a
// readable text and a text the run refuses as typed; the run refuses it by
// the caption of the field it was typed in and writes nothing.
void opacity_window_test::same_opacity_shows_a_refused_text_as_typed_data() {
    // The values streamed into a row must follow this order and these types; the test fetches them
    // by column name.
    QTest::addColumn<QString>("typed_in");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("other_shows");
    QTest::addColumn<QString>("said");
    const QString written = QStringLiteral("in_opacity.pdf file with opacity created.");
    for (const char* in : {"stroke_opacity_value", "fill_opacity_value"}) {
        const QString f = QString::fromLatin1(in);
        const QString caption = f.startsWith("fill") ? QStringLiteral("Fill") : QStringLiteral("Stroke");
        // Larger than a signed 64-bit integer can hold (9223372036854775807), yet it must be
        // refused as more than 100 and shown digit for digit.
        const QString twenty = QStringLiteral("12345678901234567890");
        QTest::newRow(qPrintable(f + " 150"))
            << f << QStringLiteral("150") << QStringLiteral("150")
            << caption + QStringLiteral(" Opacity % \"150\" is more than 100.");
        QTest::newRow(qPrintable(f + " -1")) << f << QStringLiteral("-1") << QStringLiteral("-1")
                                             << caption + QStringLiteral(" Opacity % \"-1\" is less than 0.");
        QTest::newRow(qPrintable(f + " 20 digits"))
            << f << twenty << twenty
            << caption + QStringLiteral(" Opacity % \"") + twenty + "\" is more than 100.";
        // Both ends of the range, 100 here and 0 below, are accepted and write a file.
        QTest::newRow(qPrintable(f + " 100")) << f << "100"
                                              << "100" << written;
        QTest::newRow(qPrintable(f + " 0")) << f << "0"
                                            << "0" << written;
        // A fraction is accepted although the other field shows only its whole part, 50.
        QTest::newRow(qPrintable(f + " 50.5")) << f << "50.5"
                                               << "50" << written;
    }
}
void opacity_window_test::same_opacity_shows_a_refused_text_as_typed() {
    QFETCH(QString, typed_in);
    QFETCH(QString, typed);
    QFETCH(QString, other_shows);
    QFETCH(QString, said);
    // Made anew for each row, so an output from an earlier row cannot be taken for this one's.
    test::temp_folder t;
    test::write_bytes(t / "in.pdf", test::simple_pdf(1));
    app_state state;
    opacity_window w(nullptr, state);
    w.show();
    QVERIFY(w.findChild<QCheckBox*>("same_value")->isChecked());
    QLineEdit* in = field(&w, qPrintable(typed_in));
    QLineEdit* other =
        field(&w, typed_in == "fill_opacity_value" ? "stroke_opacity_value" : "fill_opacity_value");
    in->setFocus();
    // Typing then replaces the default 100 instead of adding to it.
    in->selectAll();
    QTest::keyClicks(in, typed);
    // Shows that the field took every key, the minus sign and all 20 digits included, before the
    // link and the run are judged.
    QCOMPARE(in->text(), typed);
    QCOMPARE(other->text(), other_shows);
    state.files = {t / "in.pdf"};
    QCOMPARE(message_of([&] { w.do_action(); }), said);
    // The expected message also decides whether a file must exist: a refusal such as "150" is more
    // than 100. does not end in "created.", so an output there fails the row.
    QCOMPARE(fs::exists(t / "in_opacity.pdf"), said.endsWith("created."));
}

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(opacity_window_test)
#include "opacity_window_qtest.moc"
