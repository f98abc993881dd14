#include <cstdlib>
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "tools/pages/variable_data/variable_data_window.h"
#include "tools/window_registry.h"
#include "ui/color_picker.h"
#include "ui/reporting_line_edit.h"

using orvane::app_state;
using orvane::ui::variable_data_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

QLineEdit* field(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
QRadioButton* member(QWidget* w, int i) {
    return w->findChild<QRadioButton*>(QStringLiteral("odd_even_%1").arg(i));
}
QPushButton* button(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(QString::fromLatin1(name));
}

}  // namespace

class variable_data_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_state_and_unit();
    void items_through_the_buttons_and_cells();
    void data_file_sets_qty_and_selected();
    void saved_settings_load_and_run_to_the_same_bytes();
    void gradient_editor_and_layout();
};

void variable_data_window_test::gradient_editor_and_layout() {
    app_state state;
    variable_data_window w(nullptr, state);
    QTest::mouseClick(button(&w, "PushButton1"), Qt::LeftButton);
    QTest::mouseClick(button(&w, "gr_add"), Qt::LeftButton);
    QTest::mouseClick(button(&w, "gr_add"), Qt::LeftButton);
    QTest::mouseClick(button(&w, "gr_add"), Qt::LeftButton);
    auto* stops = w.findChild<QTreeWidget*>("gradient_box");
    QCOMPARE(stops->topLevelItemCount(), 3);
    QCOMPARE(stops->topLevelItem(1)->text(1), QStringLiteral("0.50"));
    QVERIFY(w.findChild<QCheckBox*>("linear")->isChecked());
    auto* table = w.findChild<QTableWidget*>("variable_box");
    QVERIFY(table->item(0, 10)->text().startsWith(QStringLiteral("linear@1%radial@0%ang_menu@0%ang_rad@0%")));
    w.findChild<QComboBox*>("ang_menu")->setCurrentIndex(2);
    QVERIFY(table->item(0, 10)->text().contains(QStringLiteral("ang_menu@2%ang_rad@180%")));
    w.findChild<QCheckBox*>("Radial")->setChecked(true);
    QCOMPARE(w.findChild<QLabel*>("ang_rad_label")->text(), QStringLiteral("Radius"));

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect page(w.tab_panel()->widget(0)->mapTo(&w, QPoint(0, 0)), w.tab_panel()->widget(0)->size());
    for (QWidget* c : w.tab_panel()->widget(0)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c->isHidden()) continue;
        const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
        QVERIFY2(page.contains(r), qPrintable(c->objectName()));
    }
    if (const char* shot = std::getenv("ORVANE_SHOT")) w.grab().save(QString::fromLocal8Bit(shot));
}

void variable_data_window_test::opening_state_and_unit() {
    app_state state;
    state.pref_unit = "in";
    {
        variable_data_window w(nullptr, state);
        QCOMPARE(w.windowTitle(), QStringLiteral("Variable Data"));
        QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("VARIABLE DATA"));
        QCOMPARE(state.pref_unit, std::string("mm"));
        QVERIFY(member(&w, 2)->isChecked());
        QVERIFY(!field(&w, "pg_no")->isEnabled());
        QVERIFY(field(&w, "pg_qty")->isHidden());
        QCOMPARE(field(&w, "num_start")->text(), QStringLiteral("1"));
        QCOMPARE(field(&w, "digits")->text(), QStringLiteral("1"));
        QCOMPARE(field(&w, "stroke_width")->text(), QStringLiteral(".25"));
        auto* stroke = w.findChild<orvane::ui::color_picker*>("stroke_color_picker");
        QCOMPARE(stroke->currentText(), QStringLiteral("None"));
        QCOMPARE(button(&w, "data_button")->text(), QStringLiteral("Select Data File"));
        w.reject();
    }
    QCOMPARE(state.pref_unit, std::string("in"));
}

void variable_data_window_test::items_through_the_buttons_and_cells() {
    app_state state;
    variable_data_window w(nullptr, state);
    auto* type = w.findChild<QComboBox*>("variable_type");
    auto* table = w.findChild<QTableWidget*>("variable_box");
    type->setCurrentText(QStringLiteral("EAN 13"));
    QTest::mouseClick(button(&w, "PushButton1"), Qt::LeftButton);
    type->setCurrentText(QStringLiteral("Text"));
    QTest::mouseClick(button(&w, "PushButton1"), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 9)->text(), QStringLiteral("8"));
    QCOMPARE(table->horizontalHeaderItem(5)->text(), QStringLiteral("Kern"));
    table->item(0, 5)->setText(QStringLiteral("37.29"));
    QCOMPARE(table->item(0, 9)->text(), QStringLiteral("11"));
    table->item(1, 1)->setText(QStringLiteral("-12"));
    QCOMPARE(table->item(1, 3)->text(), QStringLiteral("Right"));
    table->item(1, 7)->setText(QStringLiteral("a#b|c"));
    QCOMPARE(table->item(1, 7)->text(), QStringLiteral("ab|c"));
    // The colour controls write into the current row.
    field(&w, "stroke_opacity")->setText(QStringLiteral("37.9"));
    emit qobject_cast<orvane::ui::reporting_line_edit*>(field(&w, "stroke_opacity"))
        ->value_changed(QStringLiteral("37.9"));
    QCOMPARE(w.findChild<QSlider*>("stroke_opacity_slider")->value(), 37);
    QCOMPARE(table->item(1, 10)->text(), QStringLiteral("0 0 0 1,None,.25,100,37.9"));
    QTest::mouseClick(button(&w, "PushButton2"), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 1);
    QTest::mouseClick(button(&w, "PushButton3"), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 0);
}

void variable_data_window_test::data_file_sets_qty_and_selected() {
    test::temp_folder t;
    test::write_bytes(t / "data.txt", "Name\tCity\r\nAnn\tParis\r\nBob\tRome\r\nCy\tOslo\r\nDi\tBern\r\n");
    app_state state;
    variable_data_window w(nullptr, state);
    w.set_path_chooser([&](QWidget*, bool) { return std::optional<fs::path>(t / "data.txt"); });
    // The heading question is answered Yes.
    QTimer yes;
    yes.setInterval(20);
    QObject::connect(&yes, &QTimer::timeout, [] {
        if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            if (auto* b = m->button(QMessageBox::Yes)) b->click();
    });
    yes.start();
    w.choose_data_file();
    yes.stop();
    QCOMPARE(w.data_engine().settings().data.datacount, 4);
    QVERIFY(member(&w, 3)->isChecked());
    QCOMPARE(field(&w, "pg_qty")->text(), QStringLiteral("4"));
    QVERIFY(!field(&w, "pg_qty")->isHidden());
    w.clear_data();
    QVERIFY(field(&w, "pg_qty")->isHidden());
    QCOMPARE(button(&w, "data_button")->text(), QStringLiteral("Select Data File"));
}

void variable_data_window_test::saved_settings_load_and_run_to_the_same_bytes() {
    test::temp_folder t;
    const std::string input = test::simple_pdf(3);
    app_state state;
    variable_data_window first(nullptr, state);
    first.form().add_item("Text");
    first.form().type_cell(0, 7, "No. [$auto]");
    first.form().add_item("Code 128");
    first.show_form();
    first.set_path_chooser([&](QWidget*, bool) { return std::optional<fs::path>(t / "variable_data.txt"); });
    first.save_settings();
    QVERIFY(fs::exists(t / "variable_data.txt"));

    variable_data_window second(nullptr, state);
    second.set_path_chooser([&](QWidget*, bool) { return std::optional<fs::path>(t / "variable_data.txt"); });
    second.load_settings();
    // Row 0 becomes current and shows its colours; the table comes back whole.
    QVERIFY(second.data_engine().settings().items == first.data_engine().settings().items);
    QCOMPARE(second.form().crow(), 0);

    std::string bytes[2];
    int i = 0;
    for (variable_data_window* w : {&first, &second}) {
        const fs::path folder = t / std::to_string(i);
        fs::create_directories(folder);
        test::write_bytes(folder / "in.pdf", input);
        orvane::base::silent_user_port user;
        QVERIFY(w->data_engine().analyze(input, user));
        QVERIFY(w->data_engine().write_pdf(folder / "in.pdf", folder / "in_variable.pdf", user).written);
        bytes[i++] = test::read_bytes(folder / "in_variable.pdf");
    }
    QVERIFY(bytes[0] == bytes[1]);
}

QTEST_MAIN(variable_data_window_test)
#include "variable_data_window_qtest.moc"
