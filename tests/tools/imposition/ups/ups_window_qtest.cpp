#include <cstdlib>
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "tools/imposition/ups/ups_window.h"
#include "tools/window_registry.h"

using orvane::app_state;
using orvane::ui::ups_window;

namespace {

QString text_of(QWidget* w, const char* name) {
    if (auto* f = w->findChild<QLineEdit*>(QString::fromLatin1(name))) return f->text();
    if (auto* l = w->findChild<QLabel*>(QString::fromLatin1(name))) return l->text();
    return QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

QCheckBox* box(QWidget* w, const char* name) { return w->findChild<QCheckBox*>(QString::fromLatin1(name)); }

}  // namespace

class ups_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_shows_the_defaults_the_engine_holds();
    void units_follow_the_preferred_unit();
    void layout_modes_show_and_hide_their_controls();
    void descriptions_save_and_load();
    void layout_and_screenshot();
};

void ups_window_test::opening_shows_the_defaults_the_engine_holds() {
    app_state state;
    state.pref_unit = "mm";
    ups_window w(nullptr, state);
    QCOMPARE(w.windowTitle(), QStringLiteral("MULTIPLE COPIES"));
    QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("MULTIPLE COPIES"));
    const struct {
        const char* name;
        const char* text;
    } texts[] = {{"sh_wd", "320.00"},
                 {"sh_ht", "475.00"},
                 {"prt_wd", "315.00"},
                 {"prt_ht", "450.00"},
                 {"bleed", "0.00"},
                 {"fold_h", "0"},
                 {"fold_v", "0"},
                 {"bleed_length", "1.00"},
                 {"rows", ""},
                 {"columns", ""},
                 {"xg", ""},
                 {"job_desc_size", "10"},
                 {"cut_mark_color", "0 0 0 1"}};
    for (const auto& t : texts) QCOMPARE(text_of(&w, t.name), QString::fromLatin1(t.text));
    for (const char* on : {"duplex", "auto_rotate", "cut_marks"}) QVERIFY2(box(&w, on)->isChecked(), on);
    for (const char* off : {"mixed", "turn", "tumble", "head", "flip_back", "inner", "back_side"})
        QVERIFY2(!box(&w, off)->isChecked(), off);
    QVERIFY(!box(&w, "flip_back")->isEnabled());
    for (const char* hidden : {"orientation", "fill_blanks", "c_margin", "cm_label", "unit_label_6"})
        QVERIFY2(w.findChild<QWidget*>(QString::fromLatin1(hidden))->isHidden(), hidden);
    // The engine's settings equal the controls.
    const auto& s = w.ups().settings();
    QCOMPARE(QString::fromStdString(s.sh_wd), text_of(&w, "sh_wd"));
    QCOMPARE(s.duplex, box(&w, "duplex")->isChecked());
    QCOMPARE(w.findChild<QComboBox*>("set_names")->currentText(), QStringLiteral("Custom"));
}

void ups_window_test::units_follow_the_preferred_unit() {
    app_state state;
    state.pref_unit = "in";
    ups_window w(nullptr, state);
    for (int i = 0; i <= 10; ++i)
        QCOMPARE(text_of(&w, ("unit_label_" + std::to_string(i)).c_str()), QStringLiteral("in"));
    QVERIFY(w.findChild<QWidget*>("unit_label_6")->isHidden());
    QCOMPARE(text_of(&w, "sh_wd"), QStringLiteral("12.60"));
    QCOMPARE(text_of(&w, "sh_ht"), QStringLiteral("18.70"));
}

void ups_window_test::layout_modes_show_and_hide_their_controls() {
    app_state state;
    state.pref_unit = "mm";
    ups_window w(nullptr, state);
    w.show();
    box(&w, "turn")->click();
    QVERIFY(w.ups().settings().turn);
    QVERIFY(!box(&w, "duplex")->isEnabled());
    QVERIFY(box(&w, "sheet_centre")->isChecked());
    QVERIFY(w.findChild<QWidget*>("c_margin")->isVisible());
    box(&w, "tumble")->click();
    QVERIFY(!w.ups().settings().turn);
    QVERIFY(w.ups().settings().tumble);
    QVERIFY(w.findChild<QWidget*>("c_margin")->isVisible());
    box(&w, "tumble")->click();
    QVERIFY(!w.findChild<QWidget*>("c_margin")->isVisible());
    QVERIFY(!box(&w, "duplex")->isChecked());
    box(&w, "duplex")->click();
    box(&w, "mixed")->click();
    QVERIFY(box(&w, "flip_back")->isChecked());
    QVERIFY(box(&w, "flip_back")->isEnabled());
    QVERIFY(!box(&w, "turn")->isEnabled());
    auto* rows = w.findChild<QLineEdit*>("rows");
    QTest::keyClicks(rows, QStringLiteral("3"));
    QCOMPARE(box(&w, "auto_rotate")->text(), QStringLiteral("Rotate"));
    QCOMPARE(w.ups().settings().rows, std::string("3"));
}

void ups_window_test::descriptions_save_and_load() {
    const QTemporaryDir dir;
    app_state state;
    state.pref_unit = "mm";
    state.plate_desc_folder = std::filesystem::path(dir.path().toStdString()) / "plate_desc.txt";
    ups_window w(nullptr, state);
    auto* job = w.findChild<QLineEdit*>("job_desc");
    QTest::keyClicks(job, QStringLiteral("Job [page]"));
    w.findChild<QPushButton*>("PushButton6")->click();
    QFile saved(QString::fromStdString(state.plate_desc_folder.string()));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("Job [page]|"));
    job->selectAll();
    QTest::keyClick(job, Qt::Key_Backspace);
    QCOMPARE(w.ups().settings().job_desc, std::string());
    w.findChild<QPushButton*>("PushButton7")->click();
    QCOMPARE(job->text(), QStringLiteral("Job [page]"));
    QCOMPARE(w.ups().settings().job_desc, std::string("Job [page]"));
}

void ups_window_test::layout_and_screenshot() {
    app_state state;
    state.pref_unit = "mm";
    ups_window w(nullptr, state);
    w.show();
    const QRect page(46, 23, 800, 525);
    for (QWidget* c : w.tab_panel()->widget(0)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c->isHidden()) continue;
        const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
        QVERIFY2(page.contains(r), qPrintable(c->objectName()));
    }
    if (const char* shot = std::getenv("ORVANE_SHOT")) w.grab().save(QString::fromLocal8Bit(shot));
}

QTEST_MAIN(ups_window_test)
#include "ups_window_qtest.moc"
