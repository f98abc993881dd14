// The GANG window: its opening state, the side boxes keeping one another
// consistent, the plate popup enabling its description, and a run from the
// window over the shared files.
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "support/pdf_tools.h"
#include "support/qt_modal.h"
#include "tools/imposition/gang/gang_window.h"
#include "tools/imposition/ups/ups_fixture.h"
#include "tools/window_registry.h"

using orvane::app_state;
using orvane::ui::gang_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

class gang_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_state();
    void side_boxes();
    void plate_popup();
    void run_from_the_window();
};

void gang_window_test::opening_state() {
    app_state state;
    state.pref_unit = "mm";
    gang_window w(nullptr, state);
    QVERIFY(w.front()->isChecked());
    QVERIFY(!w.back()->isChecked());
    QVERIFY(w.gang_type(1)->isChecked());
    QCOMPARE(w.plate_names()->currentText(), QStringLiteral("None"));
    QVERIFY(!w.plate_desc()->isEnabled());
    QCOMPARE(w.sh_wd()->text(), QStringLiteral("320.00"));
    QCOMPARE(w.prt_wd()->text(), QStringLiteral("315.00"));
}

void gang_window_test::side_boxes() {
    app_state state;
    state.pref_unit = "mm";
    gang_window w(nullptr, state);
    w.back()->setChecked(true);
    QVERIFY(!w.front()->isChecked());
    w.frontback()->setChecked(true);
    QVERIFY(!w.front()->isEnabled());
    w.turn()->setChecked(true);
    QVERIFY(!w.frontback()->isChecked());
    w.turn()->setChecked(false);
    QVERIFY(w.front()->isEnabled());
}

void gang_window_test::plate_popup() {
    app_state state;
    state.pref_unit = "mm";
    state.default_plate_name = {"Big"};
    state.default_plate_val = {"Big:type:plate\rBig:pref_unit:mm\rBig:pl_wd:1030\rBig:pl_ht:790"};
    gang_window w(nullptr, state);
    w.plate_names()->setCurrentIndex(1);
    QVERIFY(w.plate_desc()->isEnabled());
    QCOMPARE(w.gang().plate().label, std::string("1030.00x790.00"));
    w.plate_names()->setCurrentIndex(0);
    QVERIFY(!w.plate_desc()->isEnabled());
}

void gang_window_test::run_from_the_window() {
    test::temp_folder dir;
    test::write_bytes(dir / "a.pdf", test::coloured_pages(2));
    app_state state;
    state.pref_unit = "mm";
    state.files = {dir / "a.pdf"};
    gang_window w(nullptr, state);
    w.frontback()->setChecked(true);
    QString shown;
    test::when_message_box([&](QWidget* box) {
        shown = test::modal_text(box);
        test::close_modal(box);
    });
    w.do_action();
    QCOMPARE(shown, QStringLiteral("Ganged up file a_gang_height_back.pdf created."));
    QVERIFY(fs::exists(dir / "a_gang_height_front.pdf"));
    QVERIFY(fs::exists(dir / "a_gang_height_back.pdf"));
}

QTEST_MAIN(gang_window_test)
#include "gang_window_qtest.moc"
