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

QSlider* slider(QWidget* w, const char* name) { return w->findChild<QSlider*>(QString::fromLatin1(name)); }

using test::message_of;

}  // namespace

class opacity_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_defaults_and_linked_rows();
    void a_recorded_run_replays_to_the_same_bytes();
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

    slider(&w, "stroke_opacity_slider")->setValue(40);
    QCOMPARE(field(&w, "stroke_opacity_value")->text(), QStringLiteral("40"));
    QCOMPARE(field(&w, "fill_opacity_value")->text(), QStringLiteral("40"));
    QCOMPARE(slider(&w, "fill_opacity_slider")->value(), 40);
    field(&w, "fill_opacity_value")->clear();
    QTest::keyClicks(field(&w, "fill_opacity_value"), QStringLiteral("65"));
    QCOMPARE(field(&w, "stroke_opacity_value")->text(), QStringLiteral("65"));
    QCOMPARE(slider(&w, "stroke_opacity_slider")->value(), 65);
    QTest::mouseClick(w.findChild<QCheckBox*>("same_value"), Qt::LeftButton);
    slider(&w, "stroke_opacity_slider")->setValue(30);
    QCOMPARE(field(&w, "fill_opacity_value")->text(), QStringLiteral("65"));

    QTest::mouseClick(radio(&w, "sides_3"), Qt::LeftButton);
    QVERIFY(field(&w, "ex_pages")->isEnabled());
    QVERIFY(field(&w, "ex_pages")->text().isEmpty());
    QTest::mouseClick(radio(&w, "sides_0"), Qt::LeftButton);
    QCOMPARE(field(&w, "ex_pages")->text(), QStringLiteral("Odd"));
}

void opacity_window_test::a_recorded_run_replays_to_the_same_bytes() {
    test::temp_folder t;
    test::recorded_replay run(t.path(), test::simple_pdf(3));
    app_state& state = run.recording;
    {
        opacity_window w(nullptr, state);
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
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("opacity"));
    QCOMPARE(QString::fromStdString(lines[2]),
             QStringLiteral(
                 "stroke_opacity_value~40|fill_opacity_value~70|same_value~0|ex_pages~1-3|sides~0,0,0,1|"
                 "pref_unit~mm"));
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_opacity.pdf");

    run.replay();
    QCOMPARE(test::read_bytes(t / "replayed" / "in_opacity.pdf"),
             test::read_bytes(t / "recorded" / "in_opacity.pdf"));
}

QTEST_MAIN(opacity_window_test)
#include "opacity_window_qtest.moc"
