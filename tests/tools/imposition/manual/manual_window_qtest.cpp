#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "tools/imposition/manual/manual_editing.h"
#include "tools/imposition/manual/manual_window.h"
#include "tools/window_registry.h"
#include "ui/help_window.h"

using orvane::app_state;
using orvane::manual_row;
using orvane::ui::manual_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::controls::box;
using test::controls::button;
using test::controls::place_of;

QString text_of(QWidget* w, const char* name) {
    if (auto* f = w->findChild<QLineEdit*>(QString::fromLatin1(name))) return f->text();
    return QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}
// The upper or lower half of a pair of up-down arrows.
QToolButton* arrow(QWidget* w, const char* name, bool up) {
    QWidget* pair = w->findChild<QWidget*>(QString::fromLatin1(name));
    return pair ? pair->findChild<QToolButton*>(QString::fromLatin1(up ? "up" : "down")) : nullptr;
}

// Runs `act`, answering each question with `yes`, and returns the texts
// shown, joined by "|".
template <typename F>
QString answered(bool yes, F&& act) {
    return test::message_of(std::forward<F>(act), yes ? test::reply::yes : test::reply::no);
}

bool reddish(QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; }

// Whether a column of the canvas holds a red pixel near row y.
bool red_at(const QImage& img, int x, int y) {
    for (int dy = -3; dy <= 3; ++dy)
        if (x >= 0 && x < img.width() && y + dy >= 0 && y + dy < img.height() &&
            reddish(img.pixel(x, y + dy)))
            return true;
    return false;
}

}  // namespace

class manual_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void opens_in_millimetres_and_restores_the_unit();
    void zoom_follows_the_sheet();
    void new_goes_back_to_the_first_preset();
    void preview_draws_the_current_row_in_red();
    void sheet_arrows_and_list_buttons();
    void option_rules();
    void pointer_typed_position_labels();
    void auto_fill_sheet_end_to_end();
    void help_shows_the_tool_text();
    void layout_capture();
    void escape_presses_c_and_layer_follows_the_click();
    void a_replayed_script_leaves_the_window_idle();
    void derived_margins_and_a_cancelled_dialog();
    void a_drag_on_the_back_view_follows_the_pointer();
    void a_damaged_file_gives_the_window_back();
    void length_fields_show_a_number_with_two_decimals();
    void typed_lengths_are_read_whole_or_refused_by_name();
    void a_page_added_without_its_place_is_refused_by_name();
};

void manual_window_test::help_shows_the_tool_text() {
    app_state state;
    state.pref_unit = "mm";
    manual_window w(nullptr, state);
    QString title, text;
    test::when_modal([&](QWidget* m) {
        title = m->windowTitle();
        if (auto* h = qobject_cast<orvane::ui::help_window*>(m)) text = h->text_area()->toPlainText();
        test::close_modal(m);
    });
    QTest::mouseClick(w.help_button(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("MANUAL IMPOSITION - Help"));
    QVERIFY(text.startsWith(QStringLiteral("USES :")));
    QVERIFY(text.contains(QStringLiteral("HOW TO")));
    QVERIFY(text.contains(QStringLiteral("_manual_back")));
}

void manual_window_test::opens_in_millimetres_and_restores_the_unit() {
    app_state state;
    state.pref_unit = "in";
    {
        manual_window w(nullptr, state);
        QCOMPARE(w.windowTitle(), QStringLiteral("Manual Imposition"));
        QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("MANUAL IMPOSITION"));
        QCOMPARE(state.pref_unit, std::string("mm"));
        QCOMPARE(text_of(&w, "sh_wd"), QStringLiteral("320.00"));
        QCOMPARE(text_of(&w, "sh_ht"), QStringLiteral("475.00"));
        QCOMPARE(text_of(&w, "prt_wd"), QStringLiteral("315.00"));
        QCOMPARE(text_of(&w, "prt_ht"), QStringLiteral("450.00"));
        QCOMPARE(text_of(&w, "left_m"), QStringLiteral("2.50"));
        QCOMPARE(text_of(&w, "top_m"), QStringLiteral("12.50"));
        QCOMPARE(text_of(&w, "sheet_no"), QStringLiteral("1"));
        QVERIFY(box(&w, "cut_mark")->isChecked());
        QVERIFY(!box(&w, "free")->isChecked());
        QCOMPARE(w.action_button()->text(), QStringLiteral("Impose Pages"));
        QCOMPARE(w.page_list()->columnCount(), 8);
        QCOMPARE(w.page_list()->horizontalHeaderItem(4)->text(), QStringLiteral("R"));
        w.close();
    }
    QCOMPARE(state.pref_unit, std::string("in"));
}

void manual_window_test::zoom_follows_the_sheet() {
    struct c {
        const char* w;
        const char* h;
        int cw, ch;
    };
    const c cases[] = {{"475", "320", 320, 215}, {"100", "150", 316, 475}, {"64", "95", 320, 475}};
    for (const auto& k : cases) {
        const double z = orvane::manual_zoom(k.w, k.h, 1);
        const auto size = orvane::manual_canvas(k.w, k.h, z);
        QCOMPARE(size.width, k.cw);
        QCOMPARE(size.height, k.ch);
    }
    QCOMPARE(orvane::manual_zoom("64", "95", 1), 5.0);
    QCOMPARE(orvane::manual_zoom("0", "95", 2.5), 2.5);
    QCOMPARE(orvane::manual_zoom("-3", "95", 2.5), 2.5);
    QCOMPARE(orvane::manual_zoom("abc", "95", 2.5), 2.5);
    // The held length, not the text's leading number: "64abc" is no sheet,
    // "6.4cm" is 64 mm.
    QCOMPARE(orvane::manual_zoom("64abc", "95", 2.5), 2.5);
    QCOMPARE(
        orvane::manual_zoom(orvane::geometry::held_length::typed("6.4cm", orvane::manual_unit), "9.5cm", 1),
        5.0);

    // A first preset of another size is previewed to scale.
    app_state state;
    state.pref_unit = "mm";
    state.default_group_name = {"Small"};
    state.default_group_val = {"Small:type:sheet\rSmall:pref_unit:mm\rSmall:sh_wd:100\rSmall:sh_ht:150"};
    manual_window w(nullptr, state);
    QCOMPARE(w.sheet_view()->size(), QSize(316, 475));
    w.findChild<QLineEdit*>("sh_wd")->setText("475");
    w.findChild<QLineEdit*>("sh_ht")->setText("320");
    QCOMPARE(w.sheet_view()->size(), QSize(320, 215));
    QCOMPARE(w.sheet_frame()->size(), QSize(322, 217));

    // A first preset of landscape shape is shown landscape from the start:
    // the first showing keeps the frame round the canvas, and no white
    // sheet shows below the canvas.
    app_state wide;
    wide.pref_unit = "mm";
    wide.default_group_name = {"Wide"};
    wide.default_group_val = {"Wide:type:sheet\rWide:pref_unit:mm\rWide:sh_wd:475\rWide:sh_ht:320"};
    manual_window shown(nullptr, wide);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    QCOMPARE(shown.sheet_view()->size(), QSize(320, 215));
    QCOMPARE(shown.sheet_frame()->size(), QSize(322, 217));
    QCOMPARE(shown.sheet_frame()->mapTo(&shown, QPoint(0, 0)), QPoint(65, 59));
    const QImage seen = shown.grab().toImage();
    const QColor below = seen.pixelColor(65 + 160, 59 + 217 + 40);
    QVERIFY2(below != QColor(Qt::white), "a white sheet shows below the canvas");
}

void manual_window_test::new_goes_back_to_the_first_preset() {
    app_state state;
    state.pref_unit = "mm";
    state.default_group_name = {"Small", "Large"};
    state.default_group_val = {"Small:type:sheet\rSmall:pref_unit:mm\rSmall:sh_wd:100\rSmall:sh_ht:150",
                               "Large:type:sheet\rLarge:pref_unit:mm\rLarge:sh_wd:500\rLarge:sh_ht:700"};
    manual_window w(nullptr, state);
    auto* names = w.findChild<QComboBox*>("set_names");
    QCOMPARE(names->currentText(), QStringLiteral("Small"));
    names->setCurrentIndex(1);
    QCOMPARE(text_of(&w, "sh_wd"), QStringLiteral("500.00"));
    answered(false, [&] { QTest::mouseClick(button(&w, "new_button"), Qt::LeftButton); });
    QCOMPARE(names->currentText(), QStringLiteral("Small"));
    QCOMPARE(text_of(&w, "sh_wd"), QStringLiteral("100.00"));
    QCOMPARE(w.sheet_view()->size(), QSize(316, 475));
}

void manual_window_test::preview_draws_the_current_row_in_red() {
    app_state state;
    state.pref_unit = "mm";
    manual_window w(nullptr, state);
    w.findChild<QLineEdit*>("sh_wd")->setText("320");
    w.findChild<QLineEdit*>("sh_ht")->setText("475");
    auto& l = w.layout();
    l.rows = {manual_row{"1", "210", "297", "1", "", "10", "307", "1"}};
    l.current_page = 0;
    w.show_layout();
    QImage img = w.sheet_view()->grab().toImage();
    QVERIFY(red_at(img, 9, 158));
    QVERIFY(red_at(img, 219, 158));
    QVERIFY(!red_at(img, 100, 158));
    QTest::mouseClick(box(&w, "back_side"), Qt::LeftButton);
    QVERIFY(l.back_side);
    img = w.sheet_view()->grab().toImage();
    QVERIFY(red_at(img, 100, 158));
    QVERIFY(red_at(img, 310, 158));
    QVERIFY(!red_at(img, 9, 158));
}

void manual_window_test::sheet_arrows_and_list_buttons() {
    app_state state;
    state.pref_unit = "mm";
    manual_window w(nullptr, state);
    auto& l = w.layout();
    QCOMPARE(answered(false, [&] { QTest::mouseClick(arrow(&w, "navigate", true), Qt::LeftButton); }),
             QStringLiteral("Add one more sheet ?"));
    QCOMPARE(l.sheet_count, 1);
    QCOMPARE(answered(true, [&] { QTest::mouseClick(arrow(&w, "navigate", true), Qt::LeftButton); }),
             QStringLiteral("Add one more sheet ?"));
    QCOMPARE(l.sheet_count, 2);
    QCOMPARE(text_of(&w, "sheet_no"), QStringLiteral("2"));
    QTest::mouseClick(arrow(&w, "navigate", false), Qt::LeftButton);
    QCOMPARE(text_of(&w, "sheet_no"), QStringLiteral("1"));

    const char* rs[] = {"", "90", "", "180", "", "", ""};
    l.rows.clear();
    for (const char* r : rs) l.rows.push_back(manual_row{"1", "10", "10", "", r, "", "", "1"});
    w.show_layout();
    w.page_list()->setCurrentCell(1, 0);
    QTest::mouseClick(button(&w, "rep_button"), Qt::LeftButton);
    const char* expect[] = {"", "90", "", "90", "", "90", ""};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(QString::fromStdString(l.rows[static_cast<std::size_t>(i)][4]), QString(expect[i]));

    l.current_page = 2;
    w.findChild<QLineEdit*>("times")->setText("2");
    QTest::mouseClick(button(&w, "add_button"), Qt::LeftButton);
    QCOMPARE(l.rows.size(), std::size_t(9));
    l.current_page = -1;
    QTest::mouseClick(button(&w, "add_button"), Qt::LeftButton);
    QCOMPARE(l.rows.size(), std::size_t(9));
    // A count or a step typed as no number is refused by name when its
    // button is clicked, and nothing is added or moved.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    l.current_page = 2;
    auto typed = [&](const char* name, const char* text) {
        auto* f = w.findChild<QLineEdit*>(QString::fromLatin1(name));
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, QString::fromLatin1(text));
        QTest::keyClick(f, Qt::Key_Tab);
    };
    typed("times", "2,5");
    QCOMPARE(answered(false, [&] { QTest::mouseClick(button(&w, "add_button"), Qt::LeftButton); }),
             QStringLiteral("Copies \"2,5\" is not a whole number."));
    typed("times", "3abc");
    QCOMPARE(answered(false, [&] { QTest::mouseClick(button(&w, "add_button"), Qt::LeftButton); }),
             QStringLiteral("Copies \"3abc\" is not a whole number."));
    QCOMPARE(l.rows.size(), std::size_t(9));
    const std::vector<orvane::manual_row> before = l.rows;
    typed("shift_amt", "1,5");
    QCOMPARE(answered(false, [&] { QTest::mouseClick(arrow(&w, "hor_shift", false), Qt::LeftButton); }),
             QStringLiteral("Hor/Ver Shift \"1,5\" is not a number."));
    QVERIFY(l.rows == before);
    typed("times", "2");
    typed("shift_amt", "1.00");

    l.rows[0][3] = "1";
    l.rows[0][5] = "5";
    l.rows[1][3] = "2";
    QCOMPARE(answered(false, [&] { QTest::mouseClick(button(&w, "del_button"), Qt::LeftButton); }),
             QStringLiteral("Clear all pages from sheet 1 ?"));
    QCOMPARE(QString::fromStdString(l.rows[0][3]), QStringLiteral("1"));
    QCOMPARE(answered(true, [&] { QTest::mouseClick(button(&w, "del_button"), Qt::LeftButton); }),
             QStringLiteral("Clear all pages from sheet 1 ?"));
    QCOMPARE(QString::fromStdString(l.rows[0][3]), QString());
    QCOMPARE(QString::fromStdString(l.rows[0][5]), QString());
    QCOMPARE(QString::fromStdString(l.rows[1][3]), QStringLiteral("2"));

    QCOMPARE(answered(false, [&] { QTest::mouseClick(button(&w, "new_button"), Qt::LeftButton); }),
             QStringLiteral("Clear page details also ?"));
    QCOMPARE(l.rows.size(), std::size_t(9));
    QCOMPARE(QString::fromStdString(l.rows[1][3]), QString());
    QCOMPARE(w.action_button()->text(), QStringLiteral("Impose Pages"));
    l.back_side = true;
    w.show_layout();
    answered(false, [&] { QTest::mouseClick(button(&w, "new_button"), Qt::LeftButton); });
    QCOMPARE(w.action_button()->text(), QStringLiteral("Create PDF"));
    QVERIFY(!box(&w, "back_side")->isChecked());
    answered(true, [&] { QTest::mouseClick(button(&w, "new_button"), Qt::LeftButton); });
    QVERIFY(l.rows.empty());
    QCOMPARE(w.action_button()->text(), QStringLiteral("Impose Pages"));

    // The Duplex hand-over; an odd last row keeps its own cells.
    l.rows = {manual_row{"1", "10", "10", "1", "", "10", "200", "1"},
              manual_row{"2", "10", "10", "", "", "", "", "1"},
              manual_row{"3", "10", "10", "1", "90", "120", "200", "1"},
              manual_row{"4", "10", "10", "", "", "", "", "1"},
              manual_row{"5", "10", "10", "1", "", "7", "8", "1"}};
    w.show_layout();
    QTest::mouseClick(box(&w, "duplex"), Qt::LeftButton);
    QTest::mouseClick(box(&w, "back_side"), Qt::LeftButton);
    QCOMPARE(l.rows[1], (manual_row{"2", "10", "10", "1", "", "10", "200", "1"}));
    QCOMPARE(l.rows[3], (manual_row{"4", "10", "10", "1", "90", "120", "200", "1"}));
    QCOMPARE(l.rows[0], (manual_row{"1", "10", "10", "", "", "", "", ""}));
    QCOMPARE(l.rows[4], (manual_row{"5", "10", "10", "1", "", "7", "8", "1"}));
    QCOMPARE(w.action_button()->text(), QStringLiteral("Create PDF"));

    QCOMPARE(answered(false, [&] { QTest::mouseClick(button(&w, "PushButton1"), Qt::LeftButton); }),
             QStringLiteral("Clear all pages from the page list ?"));
    QCOMPARE(l.rows.size(), std::size_t(5));
    QCOMPARE(w.page_list()->rowCount(), 5);
    QCOMPARE(w.action_button()->text(), QStringLiteral("Create PDF"));
    QCOMPARE(answered(true, [&] { QTest::mouseClick(button(&w, "PushButton1"), Qt::LeftButton); }),
             QStringLiteral("Clear all pages from the page list ?"));
    QVERIFY(l.rows.empty());
    QCOMPARE(w.action_button()->text(), QStringLiteral("Impose Pages"));
    // An empty list asks nothing.
    QCOMPARE(answered(true, [&] { QTest::mouseClick(button(&w, "PushButton1"), Qt::LeftButton); }),
             QString());
}

void manual_window_test::option_rules() {
    app_state state;
    state.pref_unit = "mm";
    manual_window w(nullptr, state);
    auto& l = w.layout();
    QTest::mouseClick(box(&w, "rside"), Qt::LeftButton);
    QTest::mouseClick(box(&w, "above"), Qt::LeftButton);
    QVERIFY(!l.rside && l.above);
    QTest::mouseClick(box(&w, "auto_fill_sheet"), Qt::LeftButton);
    QVERIFY(!l.above && l.auto_fill_sheet && l.centre_page);
    QVERIFY(box(&w, "centre_page")->isChecked());
    QTest::mouseClick(box(&w, "auto_fill_pages"), Qt::LeftButton);
    QVERIFY(!l.auto_fill_sheet && l.auto_fill_pages);
    QTest::mouseClick(box(&w, "arbitrary"), Qt::LeftButton);
    QVERIFY(!l.auto_fill_pages && l.arbitrary);
    QTest::mouseClick(box(&w, "free"), Qt::LeftButton);
    QVERIFY(!box(&w, "rside")->isEnabled());
    QVERIFY(!w.findChild<QLineEdit*>("g_x")->isEnabled());
    QVERIFY(box(&w, "arbitrary")->isEnabled());
    QVERIFY(!box(&w, "centre_page")->isEnabled());
    QTest::mouseClick(box(&w, "free"), Qt::LeftButton);
    QVERIFY(box(&w, "rside")->isEnabled());
    QVERIFY(!box(&w, "arbitrary")->isEnabled());
    QCOMPARE(text_of(&w, "g_x"), QString());
}

void manual_window_test::pointer_typed_position_labels() {
    app_state state;
    state.pref_unit = "mm";
    manual_window w(nullptr, state);
    w.findChild<QLineEdit*>("sh_wd")->setText("160");
    w.findChild<QLineEdit*>("sh_ht")->setText("237.5");
    QCOMPARE(w.zoom(), 2.0);
    auto& l = w.layout();
    l.rows = {manual_row{"1", "210", "297", "1", "", "", "", "1"},
              manual_row{"2", "148", "420", "", "", "", "", "1"}};
    l.current_page = 0;
    w.show_layout();
    QTest::mouseClick(w.sheet_view(), Qt::LeftButton, Qt::NoModifier, QPoint(35, 120));
    QCOMPARE(QString::fromStdString(l.rows[0][5]), QStringLiteral("17.5"));
    QCOMPARE(QString::fromStdString(l.rows[0][6]), QStringLiteral("60"));
    QCOMPARE(text_of(&w, "loc_x"), QStringLiteral("17.50"));
    QCOMPARE(text_of(&w, "loc_y"), QStringLiteral("60.00"));
    w.findChild<QLineEdit*>("loc_x")->setText("12,5");
    w.findChild<QLineEdit*>("loc_y")->setText("40");
    QTest::keyClick(w.findChild<QLineEdit*>("loc_y"), Qt::Key_Return);
    QCOMPARE(QString::fromStdString(l.rows[0][5]), QStringLiteral("12,5"));
    QCOMPARE(QString::fromStdString(l.rows[0][6]), QStringLiteral("40"));

    // A drag follows only a press that took the pointer.
    QTest::mousePress(w.sheet_view(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QTest::mouseMove(w.sheet_view(), QPoint(60, 80));
    QCOMPARE(QString::fromStdString(l.rows[0][5]), QStringLiteral("30"));
    QCOMPARE(QString::fromStdString(l.rows[0][6]), QStringLiteral("40"));
    QTest::mouseRelease(w.sheet_view(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 80));
    l.rows[0][4] = "X";
    QTest::mousePress(w.sheet_view(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    l.rows[0][4] = "";
    QTest::mouseMove(w.sheet_view(), QPoint(20, 20));
    QTest::mouseRelease(w.sheet_view(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(QString::fromStdString(l.rows[0][5]), QStringLiteral("30"));

    auto* sort = w.findChild<QLabel*>("sort_order");
    QTest::mouseClick(sort, Qt::LeftButton);
    QCOMPARE(sort->text(), QStringLiteral("Height Wise"));
    QCOMPARE(QString::fromStdString(l.rows[0][0]), QStringLiteral("2"));
    QCOMPARE(w.page_list()->item(0, 0)->text(), QStringLiteral("2"));

    // Alignment against the left margin, then the right one the label names.
    l.current_page = 1;
    w.findChild<QLineEdit*>("left_m")->setText("5");
    QTest::mouseClick(w.findChild<QLabel*>("Label34"), Qt::LeftButton);
    QCOMPARE(QString::fromStdString(l.rows[1][5]), QStringLiteral("5.00"));
    QTest::mouseClick(w.findChild<QLabel*>("lm_label"), Qt::LeftButton);
    QCOMPARE(w.findChild<QLabel*>("lm_label")->text(), QStringLiteral("R M"));
    QVERIFY(w.findChild<QLineEdit*>("left_m")->isHidden());
}

void manual_window_test::auto_fill_sheet_end_to_end() {
    test::temp_folder t;
    const fs::path in = t / "a6.pdf";
    test::write_bytes(in, test::simple_pdf(4, 297.64, 419.53));  // A6
    app_state state;
    state.pref_unit = "mm";
    manual_window w(nullptr, state);
    state.files = {in};
    w.do_action();
    QCOMPARE(w.page_list()->rowCount(), 4);
    QCOMPARE(w.action_button()->text(), QStringLiteral("Create PDF"));
    QTest::mouseClick(box(&w, "auto_fill_sheet"), Qt::LeftButton);
    const QRect cell = w.page_list()->visualRect(w.page_list()->model()->index(0, 0));
    QTest::mouseClick(w.page_list()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    const auto& l = w.layout();
    // Cut Marks start ticked, and a mark stands 1 mm beyond its page: the
    // 315 mm print width less 1 mm at each side holds 2 A6 pages of 105 mm
    // (3 need 315), 2 rows of 148 mm down. Auto Centre, ticked with the fill
    // box, centres the 210 x 296 mm block in the 315 x 450 mm print area
    // from 2.5 mm and 12.5 mm in: x 2.5 + 52.5 = 55, the top 12.5 + 77 mm
    // down, 385.5 mm from the foot.
    const char* xs[] = {"55", "160", "55", "160"};
    const char* ys[] = {"385.5", "385.5", "237.5", "237.5"};
    for (std::size_t i = 0; i < 4; ++i) {
        QCOMPARE(QString::fromStdString(l.rows[i][5]), QString(xs[i]));
        QCOMPARE(QString::fromStdString(l.rows[i][6]), QString(ys[i]));
    }
    QString shown = answered(true, [&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
    QCOMPARE(shown, QStringLiteral("a6_manual.pdf Created."));
    const fs::path out = t / "a6_manual.pdf";
    const auto check = test::qpdf_check(out);
    QVERIFY2(check.exit_code == 0, check.output.c_str());
    // Each page's lower-left corner where its cells put it: the page's black
    // square (10 to 20 points in from that corner) is drawn there.
    const auto img = test::render_page(out, 1, 72);
    QVERIFY(img.has_value());
    const double sh = 475 / 25.4 * 72;
    for (std::size_t i = 0; i < 4; ++i) {
        const double x = std::stod(xs[i]) / 25.4 * 72, y = sh - std::stod(ys[i]) / 25.4 * 72;
        QVERIFY2(img->darkest_near(x + 15, y + 15, 2).r < 128, xs[i]);
    }
}

void manual_window_test::layout_capture() {
    app_state state;
    state.pref_unit = "mm";
    manual_window w(nullptr, state);
    // Two placed pages, the second current, so a capture shows the preview at work.
    w.layout().rows = {manual_row{"1", "210", "297", "1", "", "10", "307", "1"},
                       manual_row{"2", "100", "150", "1", "90", "10", "320", "1"}};
    w.layout().current_page = 1;
    w.show_layout();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const char* dir = std::getenv("ORVANE_CAPTURE_DIR");
    if (dir) w.grab().save(QString::fromLocal8Bit(dir) + "/manual_window.png");
    QCOMPARE(w.size(), QSize(900, 600));

    // A sample of the controls, from the preview across the middle column
    // to the sheet set-up and the frame's intake, with their captions.
    struct spot {
        const char* name;
        QRect place;
        const char* caption;
    };
    const spot spots[] = {
        {"Rectangle1", {65, 59, 322, 477}, nullptr},
        {"sheets", {66, 60, 320, 475}, nullptr},
        {"Label12", {426, 54, 44, 20}, "Sheet"},
        {"sheet_no", {422, 74, 48, 22}, nullptr},
        {"navigate", {470, 73, 13, 23}, nullptr},
        {"del_button", {495, 61, 70, 20}, "CLEAR"},
        {"new_button", {590, 58, 70, 22}, "NEW"},
        {"centre_page", {495, 83, 100, 20}, "Auto Centre"},
        {"free", {668, 61, 100, 20}, "Free Rotate"},
        {"all_label", {392, 88, 24, 20}, "All"},
        {"shift_amt", {391, 110, 50, 22}, nullptr},
        {"hor_shift", {446, 109, 13, 23}, nullptr},
        {"ver_shift", {465, 109, 13, 23}, nullptr},
        {"shift_label", {482, 111, 81, 20}, "Hor/Ver Shift"},
        {"auto_fill_pages", {400, 137, 136, 20}, "Auto Fill all Pages"},
        {"arbitrary", {478, 177, 78, 20}, "Random"},
        {"below", {400, 217, 63, 20}, "Below"},
        {"Label34", {400, 238, 60, 20}, "X"},
        {"loc_y", {475, 257, 60, 22}, nullptr},
        {"lm_label", {399, 277, 60, 20}, "L M"},
        {"left_m", {399, 297, 60, 22}, nullptr},
        {"right_m", {399, 297, 60, 22}, nullptr},
        {"top_m", {474, 297, 60, 22}, nullptr},
        {"Label15", {400, 320, 60, 20}, "Gutter X"},
        {"bleed_offset", {475, 385, 60, 22}, nullptr},
        {"Label33", {618, 83, 88, 20}, "Sheet Size"},
        {"set_names", {590, 111, 164, 14}, nullptr},
        {"sh_wd", {629, 135, 65, 22}, nullptr},
        {"unit_label_0", {696, 136, 31, 20}, "mm"},
        {"Label35", {553, 165, 68, 20}, "Print Size"},
        {"prt_ht", {730, 165, 65, 22}, nullptr},
        {"page_details", {549, 197, 257, 178}, nullptr},
        {"rep_button", {810, 197, 32, 20}, "+R"},
        {"layer", {818, 225, 15, 23}, nullptr},
        {"times", {806, 257, 36, 22}, nullptr},
        {"add_button", {814, 287, 26, 20}, "+"},
        {"PushButton1", {814, 321, 26, 20}, "C"},
        {"sort_order", {551, 374, 100, 20}, "Page Wise"},
        {"overlap", {707, 374, 105, 20}, "View Overlap"},
        {"duplex", {550, 393, 72, 20}, "Duplex"},
        {"back_side", {628, 393, 87, 20}, "Back Side"},
        {"cut_mark", {726, 393, 91, 20}, "Cut Marks"},
        {"Label1", {417, 414, 100, 20}, "PDF Filename"},
    };
    for (const spot& s : spots) {
        QCOMPARE(place_of(&w, s.name), s.place);
        if (!s.caption) continue;
        QWidget* c = w.findChild<QWidget*>(QString::fromLatin1(s.name));
        QString caption;
        if (auto* q = qobject_cast<QLabel*>(c)) caption = q->text();
        if (auto* b = qobject_cast<QAbstractButton*>(c)) caption = b->text();
        QCOMPARE(caption, QString::fromLatin1(s.caption));
    }
    QCOMPARE(QRect(w.action_button()->mapTo(&w, QPoint(0, 0)), w.action_button()->size()),
             QRect(399, 446, 429, 78));
    QCOMPARE(QRect(w.pdf_file()->mapTo(&w, QPoint(0, 0)), w.pdf_file()->size()), QRect(529, 414, 299, 22));
    QCOMPARE(QRect(w.progress()->mapTo(&w, QPoint(0, 0)), w.progress()->size()), QRect(426, 498, 374, 20));
    // "C" stands on the window, in front of the tab panel.
    QCOMPARE(w.findChild<QWidget*>("PushButton1")->parentWidget(), static_cast<QWidget*>(&w));
    QCOMPARE(w.sheet_view()->parentWidget(), static_cast<QWidget*>(w.sheet_frame()));
    // The typed margins lie in front of the derived ones that share their place.
    QVERIFY(w.findChild<QLineEdit*>("left_m")->isVisible());
    QVERIFY(!w.findChild<QLineEdit*>("right_m")->isVisible());
    QVERIFY(w.findChild<QLineEdit*>("right_m")->isReadOnly());
    QVERIFY(w.findChild<QLineEdit*>("sheet_no")->isReadOnly());
    QCOMPARE(w.page_list()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // The frame: a black line one pixel round the white sheet.
    QImage shot = w.grab().toImage();
    QCOMPARE(QColor(shot.pixel(65, 300)), QColor(Qt::black));
    QCOMPARE(QColor(shot.pixel(386, 300)), QColor(Qt::black));
    QCOMPARE(QColor(shot.pixel(200, 59)), QColor(Qt::black));
    QCOMPARE(QColor(shot.pixel(300, 300)), QColor(Qt::white));

    // A landscape sheet: canvas and frame shrink about their top-left corners.
    w.findChild<QLineEdit*>("sh_wd")->setText("475");
    w.findChild<QLineEdit*>("sh_ht")->setText("320");
    QCOMPARE(place_of(&w, "Rectangle1"), QRect(65, 59, 322, 217));
    QCOMPARE(place_of(&w, "sheets"), QRect(66, 60, 320, 215));
}

void manual_window_test::escape_presses_c_and_layer_follows_the_click() {
    app_state state;
    state.pref_unit = "mm";
    manual_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto& l = w.layout();
    l.rows = {manual_row{"1", "10", "10", "1", "", "5", "50", "1"},
              manual_row{"2", "10", "10", "", "", "", "", "1"}};
    w.manual().set_caption("Create PDF");
    w.action_button()->setText("Create PDF");
    w.show_layout();
    // Under Free Rotate a click on R opens the cell for typing and holds the
    // layer arrows; the next placing click frees them.
    QTest::mouseClick(box(&w, "free"), Qt::LeftButton);
    w.cell_clicked(0, orvane::col_r);
    QVERIFY(!w.findChild<QWidget*>("layer")->isEnabled());
    w.cell_clicked(1, orvane::col_x);
    QVERIFY(w.findChild<QWidget*>("layer")->isEnabled());

    // Escape asks first: No keeps the list, Yes empties it.
    QCOMPARE(answered(false, [&] { QTest::keyClick(w.findChild<QLineEdit*>("times"), Qt::Key_Escape); }),
             QStringLiteral("Clear all pages from the page list ?"));
    QVERIFY(w.isVisible());
    QCOMPARE(l.rows.size(), std::size_t(2));
    QCOMPARE(w.page_list()->rowCount(), 2);
    QCOMPARE(w.action_button()->text(), QStringLiteral("Create PDF"));
    QCOMPARE(answered(true, [&] { QTest::keyClick(w.findChild<QLineEdit*>("times"), Qt::Key_Escape); }),
             QStringLiteral("Clear all pages from the page list ?"));
    QVERIFY(w.isVisible());
    QVERIFY(l.rows.empty());
    QCOMPARE(w.page_list()->rowCount(), 0);
    QCOMPARE(w.action_button()->text(), QStringLiteral("Impose Pages"));
}

// No script step opens this window: while a script is replayed the window
// neither runs its file list nor presses SCRIPT.
void manual_window_test::a_replayed_script_leaves_the_window_idle() {
    test::temp_folder t;
    const fs::path in = t / "four.pdf";
    test::write_bytes(in, test::simple_pdf(4, 297.64, 419.53));
    app_state state;
    state.pref_unit = "mm";
    state.run_mode = "r";
    state.files = {in};
    manual_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(250);
    QVERIFY(w.isVisible());
    QVERIFY(!w.script_button()->isVisible());
    QCOMPARE(w.page_list()->rowCount(), 0);
    QCOMPARE(w.action_button()->text(), QStringLiteral("Impose Pages"));
    QCOMPARE(state.files.size(), std::size_t(1));
}

void manual_window_test::derived_margins_and_a_cancelled_dialog() {
    app_state state;
    state.pref_unit = "mm";
    manual_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* left = w.findChild<QLineEdit*>("left_m");
    auto* right = w.findChild<QLineEdit*>("right_m");
    w.findChild<QLineEdit*>("sh_wd")->setText("320");
    w.findChild<QLineEdit*>("prt_wd")->setText("300");
    left->clear();
    QTest::keyClicks(left, "10");
    QCOMPARE(right->text(), QStringLiteral("10.00"));
    // A size change alone keeps the remainder shown until the margin changes.
    w.findChild<QLineEdit*>("prt_wd")->setText("290");
    QCOMPARE(right->text(), QStringLiteral("10.00"));
    auto* lm = w.findChild<QLabel*>("lm_label");
    QTest::mouseClick(lm, Qt::LeftButton);
    QCOMPARE(lm->text(), QStringLiteral("R M"));
    QVERIFY(right->isVisible() && !left->isVisible());
    QTest::mouseClick(lm, Qt::LeftButton);
    QCOMPARE(lm->text(), QStringLiteral("L M"));
    QVERIFY(left->isVisible() && !right->isVisible());
    auto* bm = w.findChild<QLabel*>("bm_label");
    QTest::mouseClick(bm, Qt::LeftButton);
    QCOMPARE(bm->text(), QStringLiteral("B M"));
    QVERIFY(w.findChild<QLineEdit*>("bottom_m")->isVisible());
    QVERIFY(!w.findChild<QLineEdit*>("top_m")->isVisible());

    // "Impose Pages" cancelled in the open dialog: the file list stays, no run.
    state.files = {fs::path("kept.pdf")};
    w.set_file_chooser([](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{}; });
    QTest::mouseClick(w.action_button(), Qt::LeftButton);
    QCOMPARE(state.files, std::vector<fs::path>{fs::path("kept.pdf")});
    QCOMPARE(w.page_list()->rowCount(), 0);
    QCOMPARE(w.action_button()->text(), QStringLiteral("Impose Pages"));
}

// The sheet fields stand beside their "mm" label and show the number alone,
// though the layout keeps the preset's "320.00mm"; a position computed by
// Auto Centre shows two decimals, as the page list shows it, while the
// layout keeps the whole value. A size typed with another unit's name is
// converted as every length field converts it.
void manual_window_test::length_fields_show_a_number_with_two_decimals() {
    app_state state;
    state.pref_unit = "cm";
    manual_window w(nullptr, state);
    auto& l = w.layout();
    for (const char* name : {"sh_wd", "sh_ht", "prt_wd", "prt_ht"}) {
        const QString shown = text_of(&w, name);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d$")).match(shown).hasMatch(),
                 qPrintable(QString::fromLatin1(name) + QStringLiteral(" shows ") + shown));
    }
    l.sh_wd = "320.00mm";
    l.loc_x = "55.020000000000001";
    l.loc_y = "12.5";
    w.show_layout();
    QCOMPARE(text_of(&w, "sh_wd"), QStringLiteral("320.00"));
    QCOMPARE(text_of(&w, "loc_x"), QStringLiteral("55.02"));
    QCOMPARE(text_of(&w, "loc_y"), QStringLiteral("12.5"));
    QCOMPARE(l.sh_wd.text(), std::string("320.00mm"));
    QCOMPARE(l.loc_x, std::string("55.020000000000001"));
    auto* width = w.findChild<QLineEdit*>("sh_wd");
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("32cm"));
    QCOMPARE(l.sh_wd.text(), std::string("320.00"));
    QCOMPARE(width->text(), QStringLiteral("320.00"));
    // A number typed is kept as typed.
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("300.125"));
    QCOMPARE(l.sh_wd.text(), std::string("300.125"));
    QCOMPARE(width->text(), QStringLiteral("300.125"));
}

// The lengths typed into the fields and the page list are read at the run
// as they were typed: "2cm" is 20 mm, "0,3" and "70,5" are refused by name
// and leave the last output as it was.
void manual_window_test::typed_lengths_are_read_whole_or_refused_by_name() {
    test::temp_folder t;
    const fs::path in = t / "a6.pdf";
    test::write_bytes(in, test::simple_pdf(2, 297.64, 419.53));
    app_state state;
    state.pref_unit = "in";  // the window works in millimetres whatever is preferred
    manual_window w(nullptr, state);
    state.files = {in};
    w.do_action();
    QTest::mouseClick(box(&w, "auto_fill_sheet"), Qt::LeftButton);
    const QRect cell = w.page_list()->visualRect(w.page_list()->model()->index(0, 0));
    QTest::mouseClick(w.page_list()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    const auto& l = w.layout();
    auto type = [&](const char* name, const char* text) {
        auto* f = w.findChild<QLineEdit*>(QString::fromLatin1(name));
        QVERIFY(f);
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, QString::fromLatin1(text));
        QTest::keyClick(f, Qt::Key_Tab);
    };
    auto run = [&] { return answered(true, [&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); }); };
    const fs::path out = t / "a6_manual.pdf";

    type("g_x", "2cm");
    QCOMPARE(text_of(&w, "g_x"), QStringLiteral("20.00"));
    QCOMPARE(l.g_x.value(orvane::geometry::unit::mm).value_or(0), 20.0);
    type("bleed", "0,3");
    QCOMPARE(run(), QStringLiteral("Bleed \"0,3\" is not a number."));
    QVERIFY(!fs::exists(out));
    type("bleed", "0.3cm");
    QCOMPARE(text_of(&w, "bleed"), QStringLiteral("3.00"));
    QCOMPARE(run(), QStringLiteral("a6_manual.pdf Created."));
    const auto check = test::qpdf_check(out);
    QVERIFY2(check.exit_code == 0, check.output.c_str());
    const std::string written = test::read_bytes(out);
    // The first cut mark stands one bleed in: 3 mm is 8.5039 points.
    QVERIFY(written.find("\r8.5 -") != std::string::npos);

    // A place typed into the list: "70,5" is refused naming the page and
    // the column; "2cm" is 20 mm.
    w.page_list()->item(0, orvane::col_x)->setText(QStringLiteral("70,5"));
    QCOMPARE(run(), QStringLiteral("Page 1 X \"70,5\" is not a number."));
    QCOMPARE(test::read_bytes(out), written);
    w.page_list()->item(0, orvane::col_x)->setText(QStringLiteral("2cm"));
    QCOMPARE(QString::fromStdString(l.rows[0][orvane::col_x]), QStringLiteral("20.00"));
    QCOMPARE(run(), QStringLiteral("a6_manual.pdf Created."));
    // X 20 mm is 56.69 points from the sheet's left edge.
    QVERIFY(test::read_bytes(out).find("q 1 0 0 1 56.69 ") != std::string::npos);
}

// A click on a page of the list, no placement option ticked, adds it to the
// sheet with X and Y empty: the run button refuses it by name, since the
// page would stand wholly above the sheet, and writes nothing. With a place
// typed (Return commits it) the page is written inside the print area: X
// 10 mm, Y 170 mm down to its foot, so its head 22 mm below the sheet's top
// edge, past the 12.5 mm the print area leaves there.
void manual_window_test::a_page_added_without_its_place_is_refused_by_name() {
    test::temp_folder t;
    const fs::path in = t / "a6.pdf";
    test::write_bytes(in, test::simple_pdf(2, 297.64, 419.53));
    app_state state;
    manual_window w(nullptr, state);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    state.files = {in};
    w.do_action();
    const auto& l = w.layout();
    QCOMPARE(l.rows.size(), std::size_t(2));
    const QRect cell = w.page_list()->visualRect(w.page_list()->model()->index(0, orvane::col_page));
    QTest::mouseClick(w.page_list()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCOMPARE(QString::fromStdString(l.rows[0][orvane::col_sheet]), QStringLiteral("1"));
    QVERIFY(l.rows[0][orvane::col_x].empty() && l.rows[0][orvane::col_y].empty());
    auto run = [&] { return answered(true, [&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); }); };
    const fs::path out = t / "a6_manual.pdf";
    QCOMPARE(run(), QStringLiteral("Page 1 X is empty."));
    QVERIFY(!fs::exists(out));

    auto* x = w.findChild<QLineEdit*>(QStringLiteral("loc_x"));
    auto* y = w.findChild<QLineEdit*>(QStringLiteral("loc_y"));
    QVERIFY(x && y);
    test::controls::click_and_type(x, QStringLiteral("10"));
    QTest::keyClick(x, Qt::Key_Return);
    QCOMPARE(run(), QStringLiteral("Page 1 Y is empty."));
    QVERIFY(!fs::exists(out));
    test::controls::click_and_type(y, QStringLiteral("170"));
    QTest::keyClick(y, Qt::Key_Return);
    QCOMPARE(run(), QStringLiteral("a6_manual.pdf Created."));
    QVERIFY_QPDF_CHECK_OK(out);
    test::print_area_rules rules;
    rules.print_w = test::print_area_mm(317), rules.print_h = test::print_area_mm(450);
    const auto area = test::check_print_area(out, rules);
    QVERIFY2(area.inside() && area.pages == std::vector<int>{1}, area.text().c_str());
}

QTEST_MAIN(manual_window_test)
#include "manual_window_qtest.moc"

// The back view shows the sheet mirrored: a page dragged on it moves the way
// the pointer goes, and the point the pointer took stays under it.
void manual_window_test::a_drag_on_the_back_view_follows_the_pointer() {
    app_state state;
    state.pref_unit = "mm";
    manual_window w(nullptr, state);
    w.findChild<QLineEdit*>("sh_wd")->setText("160");
    w.findChild<QLineEdit*>("sh_ht")->setText("237.5");
    QCOMPARE(w.zoom(), 2.0);
    auto& l = w.layout();
    for (const bool back : {false, true}) {
        l.rows = {manual_row{"1", "40", "30", "1", "", "10", "100", "1"}};
        l.current_page = 0;
        l.back_side = back;
        w.show_layout();
        QTest::mousePress(w.sheet_view(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 150));
        const orvane::manual_preview_box pressed = orvane::manual_box(l.rows[0], l, w.zoom());
        QTest::mouseMove(w.sheet_view(), QPoint(160, 170));
        const orvane::manual_preview_box moved = orvane::manual_box(l.rows[0], l, w.zoom());
        QTest::mouseRelease(w.sheet_view(), Qt::LeftButton, Qt::NoModifier, QPoint(160, 170));
        QVERIFY(pressed.drawn && moved.drawn);
        QVERIFY2(std::abs(moved.centre_x - pressed.centre_x - 60) <= 1, back ? "back" : "front");
        QVERIFY2(std::abs(moved.centre_y - pressed.centre_y - 20) <= 1, back ? "back" : "front");
        // The sheet keeps front coordinates: 160 pixels from the back's left
        // edge is 80 mm from the front's right edge.
        QCOMPARE(QString::fromStdString(l.rows[0][5]), QStringLiteral("80"));
        QCOMPARE(QString::fromStdString(l.rows[0][6]), QStringLiteral("85"));
    }
    // Off the middle line the two views part: 40 pixels from the back's left
    // edge is 20 mm from the front's right edge.
    QTest::mouseClick(w.sheet_view(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QCOMPARE(QString::fromStdString(l.rows[0][5]), QStringLiteral("140"));
    QCOMPARE(w.findChild<QLineEdit*>("loc_x")->text(), QStringLiteral("140.00"));
    // The page drawn there is under the pointer: its red outline passes
    // close to the press.
    const orvane::manual_preview_box at = orvane::manual_box(l.rows[0], l, w.zoom());
    QVERIFY(at.drawn);
    QVERIFY(std::abs(at.label_x - 40) < 6);
}

// A file the reader refuses leaves the window as it was: the action button
// takes a file again, the bar is gone and the file field names no file.
void manual_window_test::a_damaged_file_gives_the_window_back() {
    test::temp_folder t;
    const fs::path bad = t / "damaged.pdf";
    // A catalog with no page tree (and no table: its objects are found by a
    // scan, and it has no pages to place).
    test::write_bytes(bad,
                      "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n"
                      "trailer\n<< /Size 2 /Root 1 0 R >>\n%%EOF\n");
    const fs::path good = t / "good.pdf";
    test::write_bytes(good, test::simple_pdf(3, 297.64, 419.53));
    app_state state;
    state.pref_unit = "mm";
    manual_window w(nullptr, state);
    int chosen = 0;
    w.set_file_chooser([&](QWidget*, const QString&, const QString&) {
        ++chosen;
        return std::vector<fs::path>{good};
    });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    state.files = {bad};
    const QString shown = test::message_of([&] { w.do_action(); });
    QCOMPARE(shown, QStringLiteral("Not a valid PDF."));
    QCOMPARE(w.action_button()->text(), QStringLiteral("Impose Pages"));
    QCOMPARE(w.manual().caption(), std::string("Impose Pages"));
    QVERIFY(!w.progress()->isVisible());
    QCOMPARE(w.pdf_file()->text(), QString());
    QCOMPARE(w.page_list()->rowCount(), 0);
    // The button works: it asks for a file and reads it.
    QTest::mouseClick(w.action_button(), Qt::LeftButton);
    QCOMPARE(chosen, 1);
    QCOMPARE(w.page_list()->rowCount(), 3);
    QCOMPARE(w.action_button()->text(), QStringLiteral("Create PDF"));
    QCOMPARE(w.pdf_file()->text(), QStringLiteral("good.pdf"));

    // A damaged file read after a good one (NEW first) names the good one again.
    test::message_of_saying_yes(
        [&] { QTest::mouseClick(w.findChild<QPushButton*>("new_button"), Qt::LeftButton); });
    QCOMPARE(w.action_button()->text(), QStringLiteral("Impose Pages"));
    state.files = {bad};
    test::message_of([&] { w.do_action(); });
    QCOMPARE(w.action_button()->text(), QStringLiteral("Impose Pages"));
    QCOMPARE(w.pdf_file()->text(), QStringLiteral("good.pdf"));
}
