#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "support/pdf_tools.h"
#include "tools/imposition/signatures/signature_window.h"

using orvane::app_state;
using orvane::ui::signature_window;
namespace test = orvane::test;

namespace {

QLineEdit* field(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
QWidget* control(QWidget* w, const char* name) { return w->findChild<QWidget*>(QString::fromLatin1(name)); }
QComboBox* popup(QWidget* w) { return w->findChild<QComboBox*>(QStringLiteral("signature_type")); }

void type_into(QWidget* w, const char* name, const QString& text) {
    QLineEdit* f = field(w, name);
    f->selectAll();
    QTest::keyClicks(f, text);
}

}  // namespace

class signature_window_test : public QObject {
    Q_OBJECT
private slots:
    void opening_shows_the_first_template();
    void custom_mode_opens_the_fields();
    void gap_units_in_the_full_form_only();
    void template_files_through_the_window();
    void lite_form_leaves_out_the_sheet_and_plate();
    void plates_load_in_the_preferred_unit();
};

void signature_window_test::opening_shows_the_first_template() {
    app_state state;
    signature_window w(nullptr, state, false);
    QCOMPARE(popup(&w)->count(), 10);
    QCOMPARE(popup(&w)->currentText(), QStringLiteral("8 Portrait"));
    QCOMPARE(popup(&w)->itemText(9), QStringLiteral("Custom"));
    QCOMPARE(field(&w, "sides")->text(), QStringLiteral("2"));
    QCOMPARE(field(&w, "h_gap")->text(), QStringLiteral("0"));
    QVERIFY(field(&w, "sides")->isReadOnly());
    QVERIFY(control(&w, "custom")->isHidden());
    QVERIFY(!control(&w, "side_lay")->isEnabled());
    QVERIFY(!qobject_cast<QCheckBox*>(control(&w, "side_lay"))->isChecked());
    QVERIFY(!control(&w, "plate_desc")->isEnabled());
    popup(&w)->setCurrentIndex(1);  // "8 Landscape": no gaps
    QCOMPARE(field(&w, "h_gap")->text(), QString());
    popup(&w)->setCurrentIndex(4);
    QCOMPARE(field(&w, "columns")->text(), QStringLiteral("4"));
    QCOMPARE(w.signature().settings().custom, std::string("16 1 12 5 13R 4R 9R 8R\n6 11 2 15 7R 10R 3R 14R"));
}

void signature_window_test::custom_mode_opens_the_fields() {
    app_state state;
    signature_window w(nullptr, state, false);
    w.show();
    popup(&w)->setCurrentIndex(9);
    QCOMPARE(field(&w, "sides")->text(), QString());
    QVERIFY(!field(&w, "sides")->isReadOnly());
    QVERIFY(!control(&w, "custom")->isHidden());
    QVERIFY(control(&w, "save_as")->isEnabled());
    auto* help = w.findChild<QLabel*>(QStringLiteral("page_order_help_label"));
    QCOMPARE(help->text(), QStringLiteral("One line per side"));
    type_into(&w, "sides", QStringLiteral("2"));
    type_into(&w, "rows", QStringLiteral("2"));
    QCOMPARE(help->text(), QStringLiteral("One line per side"));
    type_into(&w, "columns", QStringLiteral("4"));
    QCOMPARE(help->text(), QStringLiteral("2 lines with 8 entries each separated by space"));
    QCOMPARE(w.signature().settings().columns, std::string("4"));
}

void signature_window_test::gap_units_in_the_full_form_only() {
    app_state state;
    state.pref_unit = "mm";
    signature_window full(nullptr, state, false);
    type_into(&full, "h_gap", QStringLiteral("1in"));
    QCOMPARE(field(&full, "h_gap")->text(), QStringLiteral("25.40"));
    signature_window lite(nullptr, state, true);
    type_into(&lite, "h_gap", QStringLiteral("1in"));
    QCOMPARE(field(&lite, "h_gap")->text(), QStringLiteral("1in"));
    type_into(&lite, "v_gap", QStringLiteral("5mm"));
    QCOMPARE(field(&lite, "v_gap")->text(), QStringLiteral("5mm"));
}

void signature_window_test::template_files_through_the_window() {
    app_state state;
    signature_window w(nullptr, state, false);
    popup(&w)->setCurrentIndex(9);
    type_into(&w, "sides", QStringLiteral("2"));
    type_into(&w, "rows", QStringLiteral("2"));
    type_into(&w, "columns", QStringLiteral("4"));
    type_into(&w, "h_gap", QStringLiteral("20"));
    type_into(&w, "v_gap", QStringLiteral("0"));
    w.findChild<QPlainTextEdit*>(QStringLiteral("custom"))
        ->setPlainText(QStringLiteral("16 1 12 5 13R 4R 9R 8R\n6 11 2 15 7R 10R 3R 14R"));
    test::temp_folder dir;
    const auto file = dir / "fold16.stp";
    w.save_template_to(file);
    QCOMPARE(
        QString::fromStdString(test::read_bytes(file)),
        QStringLiteral("name~fold16\r\n2 2 4 20 0\r\n16 1 12 5 13R 4R 9R 8R\r6 11 2 15 7R 10R 3R 14R\r\n"));
    signature_window other(nullptr, state, false);
    popup(&other)->setCurrentIndex(9);
    other.load_template_from(file);
    QCOMPARE(field(&other, "columns")->text(), QStringLiteral("4"));
    QCOMPARE(field(&other, "h_gap")->text(), QStringLiteral("20"));
    QCOMPARE(popup(&other)->currentText(), QStringLiteral("Custom"));
    QCOMPARE(other.signature().settings().custom,
             std::string("16 1 12 5 13R 4R 9R 8R\r6 11 2 15 7R 10R 3R 14R"));
}

void signature_window_test::lite_form_leaves_out_the_sheet_and_plate() {
    app_state state;
    signature_window w(nullptr, state, true);
    for (const char* name :
         {"sh_wd", "sh_ht", "bleed", "plate_desc", "side_lay", "r_mark", "top_strip", "draw_sheet"})
        QVERIFY2(control(&w, name) == nullptr, name);
    QVERIFY(control(&w, "job_desc") != nullptr);
    QVERIFY(w.lite());
}

void signature_window_test::plates_load_in_the_preferred_unit() {
    app_state state;
    state.pref_unit = "in";
    state.default_plate_name = {"Big"};
    state.default_plate_val = {
        "Big:type:plate\rBig:pref_unit:mm\rBig:pl_wd:1030\rBig:pl_ht:800\rBig:pl_o:10\rBig:pl_g:12"};
    signature_window w(nullptr, state, false);
    auto* plates = w.findChild<QComboBox*>(QStringLiteral("plate_names"));
    QCOMPARE(plates->count(), 2);
    QCOMPARE(plates->currentText(), QStringLiteral("None"));
    plates->setCurrentIndex(1);
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("plate_caption"))->text(), QStringLiteral("40.55x31.50"));
    const auto& p = w.signature().plate();
    QVERIFY(p.chosen);
    QCOMPARE(p.pl_x, 40.55);
    QCOMPARE(p.pl_y, 31.5);
    QCOMPARE(p.pl_o, 0.39);
    QCOMPARE(p.pl_g, 0.47);
    QVERIFY(control(&w, "plate_desc")->isEnabled());
    QVERIFY(!control(&w, "side_lay")->isEnabled());  // no sheet set
    field(&w, "plate_desc")->setText(QStringLiteral("x"));
    w.signature().settings().plate_desc = "x";
    plates->setCurrentIndex(0);
    QVERIFY(!w.signature().plate().chosen);
    QCOMPARE(w.signature().settings().plate_desc, std::string());
    QVERIFY(!control(&w, "plate_desc")->isEnabled());
}

QTEST_MAIN(signature_window_test)
#include "signature_window_qtest.moc"
