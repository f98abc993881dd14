// The Tab key and the action button of every window of the window table and
// every dialog of the dialog table. Tab goes through a window as its layout
// reads, from its first control to its last: never up to a control above in
// the same column, never back to one on the left in the same row; and from
// each field, typed into, to the control a table written by hand from each
// window's layout names. A field left by Tab hands the next text typed to
// the field beside or below it; a message box hands Tab on. And a run
// started by a click, written or refused, while a script is recorded too,
// leaves the action button at the caption it showed before the run, with no
// progress bar inside it.

#include <map>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "tools/window_registry.h"
#include "ui/tool_window.h"
#include "ui/tool_windows.h"
#include "ui/user_message_dialog.h"

using orvane::app_state;

namespace {

QString name_of(const QWidget* w) {
    const QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return name + " \"" + b->text() + "\"";
    return name;
}

// The controls the Tab key stops at, in the order of the focus chain from
// the window round to it again, as Qt walks it: shown, enabled, taking Tab,
// the control a focus proxy leads to in place of the proxy's owner.
std::vector<QWidget*> tab_stops(QWidget* window) {
    std::vector<QWidget*> stops;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w->window() != window || w->focusProxy()) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isVisible() || !w->isEnabled()) continue;
        stops.push_back(w);
    }
    return stops;
}

QRect box_in(const QWidget* w, const QWidget* window) { return {w->mapTo(window, QPoint(0, 0)), w->size()}; }

// Why a step of Tab from `a` to `b` goes against the layout, or nothing.
QString against_layout(const QWidget* a, const QWidget* b, const QWidget* window) {
    const QRect ra = box_in(a, window), rb = box_in(b, window);
    const auto ends = [](const QRect& r) { return std::pair{r.left() + r.width(), r.top() + r.height()}; };
    const auto [ra_right, ra_bottom] = ends(ra);
    const auto [rb_right, rb_bottom] = ends(rb);
    const bool same_column = rb.left() < ra_right && ra.left() < rb_right;
    const bool same_row = rb.top() < ra_bottom && ra.top() < rb_bottom;
    if (same_column && rb_bottom <= ra.top()) return name_of(a) + " goes up to " + name_of(b);
    if (same_row && rb_right <= ra.left()) return name_of(a) + " goes back left to " + name_of(b);
    return {};
}

// Each step of the chain from the window's first stop to its last against
// the layout.
QStringList tab_order_faults(QWidget* window) {
    const std::vector<QWidget*> stops = tab_stops(window);
    QStringList faults;
    for (std::size_t k = 1; k < stops.size(); ++k) {
        const QString f = against_layout(stops[k - 1], stops[k], window);
        if (!f.isEmpty()) faults << f;
    }
    return faults;
}

// A control as the table names it: its object name, or its class where it
// has none, and "#k" for the k-th shown one of that name.
QString id_of(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QWidget* shown_control(QWidget* window, const QString& named) {
    const qsizetype hash = named.indexOf('#');
    const QString name = hash < 0 ? named : named.left(hash);
    const int index = hash < 0 ? 0 : named.mid(hash + 1).toInt();
    int seen = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible() || id_of(w) != name) continue;
        if (seen++ == index) return w;
    }
    return nullptr;
}

// Each field of a window as it opens and the control Tab reaches from it,
// written from the window's layout: along a row of a caption and its
// fields (an X to its Y, a width to its height, a start to the field beside
// it), then the next row; a block beside a list or table, or a column of
// fields beside a column of boxes laid half a row lower, down before the
// block to its right.
struct tab_steps {
    const char* window;
    bool dialog;
    std::vector<std::pair<const char*, const char*>> steps;  // field, reached
};

const std::vector<tab_steps>& tab_table() {
    static const std::vector<tab_steps> table{
        {"add_text",
         false,
         {{"prefix_text", "num_start"},
          {"num_start", "of_pages"},
          {"digits", "suffix_text"},
          {"suffix_text", "data_file"},
          {"d_page", "field"},
          {"text_size", "increase_by"},
          {"increase_by", "text_color_picker"},
          {"fill_opacity", "fill_opacity_slider"},
          {"p_x", "p_y"},
          {"p_y", "text_align"},
          {"rot", "p_lead"},
          {"p_lead", "p_kern"},
          {"p_kern", "kern_align"}}},
        {"blank_page",
         false,
         {{"fblanks", "lblanks"},
          {"lblanks", "ablanks"},
          {"ablanks", "pg_after"},
          {"pg_after", "vblanks"},
          {"vblanks", "vpage"}}},
        {"blank_pdf", false, {{"page_width", "page_height"}, {"page_height", "page_nos"}}},
        {"bookmarks", false, {}},
        {"centre_pin",
         false,
         {{"sec_pages", "min_pages"},
          {"min_pages", "odd_sec_no"},
          {"desc", "bleed"},
          {"bleed", "centre_bleed"},
          {"extra", "thick"},
          {"thick", "creep_scale"}}},
        {"color_strip", false, {}},
        {"combine", false, {{"after", "last_interleave"}, {"replace_page", "last_pdf"}}},
        {"data_generator",
         false,
         {{"start_num", "no_digits"},
          {"no_digits", "skip"},
          {"num_prefix", "num_suffix"},
          {"num_suffix", "num_count"},
          {"num_count", "random_numbers"},
          {"field_name", "add_column"},
          {"per_file", "include_start"},
          {"cards_page", "Pages_set"},
          {"Pages_set", "page_wise"},
          {"pages_per_set", "sets_per_file"},
          {"sets_per_file", "set_generate"}}},
        {"defaults",
         false,
         {{"set_name", "unit"},
          {"sh_wd", "sh_ht"},
          {"sh_ht", "prt_wd"},
          {"prt_wd", "prt_ht"},
          {"prt_ht", "bleed"},
          {"bleed", "bleed_length"},
          {"bleed_length", "bleed_offset"},
          {"bleed_offset", "cut_color_picker"}}},
        {"duplicate", false, {{"pg_no", "delete_others"}, {"times", "page_wise"}}},
        {"flate",
         false,
         {{"filename", "PushButton1"},
          {"TextField1", "a_list"},
          {"location", "PushButton5"},
          {"file_ref", "PushButton2"}}},
        {"gang",
         false,
         {{"xg", "yg"},
          {"yg", "sh_wd"},
          {"sh_wd", "sh_ht"},
          {"sh_ht", "BevelButton1"},
          {"left_margin", "top_margin"},
          {"top_margin", "prt_wd"},
          {"prt_wd", "prt_ht"},
          {"prt_ht", "bleed"},
          {"bleed", "bleed_length"},
          {"bleed_length", "bleed_offset"},
          {"bleed_offset", "cut_color_picker"},
          {"job_desc", "job_desc_size"},
          {"job_desc_size", "front"}}},
        {"join", false, {{"jpages", "facing"}, {"gutter", "bleed"}, {"bleed", "cut_marks"}}},
        {"jpeg_pdf",
         false,
         {{"sh_wd", "sh_ht"},
          {"sh_ht", "PushButton4"},
          {"alb_wd", "alb_ht"},
          {"alb_ht", "blanks"},
          {"blanks", "file_list"},
          {"min_res", "even_start"},
          {"fit", "check_orientation"},
          {"desc_margin", "font_size"},
          {"font_size", "desc"},
          {"desc", "desc_loc"},
          {"bind_margin", "PushButton9"},
          {"left_margin", "top_margin"},
          {"top_margin", "centre_image"},
          {"select_pages", "cut_marks"}}},
        {"manual",
         false,
         {{"sheet_no", "del_button"},
          {"shift_amt", "set_names"},
          {"sh_wd", "sh_ht"},
          {"sh_ht", "auto_fill_sheet"},
          {"prt_wd", "prt_ht"},
          {"prt_ht", "lside"},
          {"loc_x", "loc_y"},
          {"loc_y", "left_m"},
          {"left_m", "top_m"},
          {"top_m", "g_x"},
          {"g_x", "g_y"},
          {"g_y", "bleed"},
          {"bleed", "bleed_offset"},
          {"bleed_offset", "page_details"},
          {"times", "add_button"}}},
        {"opa_marks",
         false,
         {{"opa_dia", "PushButton17"},
          {"top_margin", "side_margin"},
          {"side_margin", "white"},
          {"white", "opa_color"},
          {"opa_color", "ex_pages"}}},
        {"opacity",
         false,
         {{"stroke_opacity_value", "stroke_opacity_slider"}, {"fill_opacity_value", "fill_opacity_slider"}}},
        {"page", false, {}},
        {"page_labels", false, {}},
        {"pagebox",
         false,
         {{"topm", "leftm"}, {"leftm", "rightm"}, {"rightm", "bottomm"}, {"bottomm", "sides_2"}}},
        {"pdf_analyzer", false, {}},
        {"pdf_info", false, {{"content", "get_pages_button"}}},
        {"pdf_view",
         false,
         {{"zoom", "px_0"},
          {"px_0", "py_0"},
          {"py_0", "anchor"},
          {"px_3", "py_3"},
          {"py_3", "clear_button"}}},
        {"resize",
         false,
         {{"topm", "leftm"}, {"leftm", "rightm"}, {"rightm", "bottomm"}, {"bottomm", "fill_color_picker"}}},
        {"rotate", false, {{"rot", "sides_4"}}},
        {"scale", false, {{"s_width", "s_height"}, {"s_height", "exact_size"}}},
        {"script", false, {{"QLineEdit", "QPushButton"}}},
        {"shapes",
         false,
         {{"p_x1", "p_y1"},
          {"p_y1", "r_n"},
          {"r_n", "r_x"},
          {"r_x", "r_y"},
          {"p_x2", "p_y2"},
          {"p_y2", "PushButton3"},
          {"stroke_opacity", "stroke_opacity_slider"},
          {"p_t", "dash"}}},
        {"signature", false, {{"job_desc", "cut_marks"}}},
        {"single_copy",
         false,
         {{"sh_wd", "sh_ht"},
          {"sh_ht", "prt_wd"},
          {"prt_wd", "prt_ht"},
          {"prt_ht", "bleed"},
          {"bleed", "fold_h"},
          {"fold_h", "fold_v"},
          {"fold_v", "bleed_length"},
          {"bleed_length", "bleed_offset"},
          {"bleed_offset", "cut_color_picker"},
          {"rows", "columns"},
          {"columns", "centre_page"},
          {"scale_x", "scale_y"},
          {"scale_y", "percent"},
          {"xg", "yg"},
          {"yg", "left_margin"},
          {"left_margin", "top_margin"},
          {"top_margin", "job_desc"},
          {"job_desc", "job_desc_size"},
          {"s_margin", "t_margin"},
          {"t_margin", "w_margin"}}},
        {"split",
         false,
         {{"olap", "ignore_blanks"}, {"margin", "font_size"}, {"font_size", "desc"}, {"desc", "split_into"}}},
        {"ss_perfect", false, {}},
        {"tile",
         false,
         {{"sh_wd", "sh_ht"},
          {"sh_ht", "BevelButton1"},
          {"prt_wd", "prt_ht"},
          {"prt_ht", "overlap"},
          {"overlap", "duplex"}}},
        {"ups",
         false,
         {{"rows", "columns"},
          {"columns", "sh_wd"},
          {"sh_wd", "sh_ht"},
          {"sh_ht", "scale_x"},
          {"scale_x", "scale_y"},
          {"scale_y", "percent"},
          {"prt_wd", "prt_ht"},
          {"prt_ht", "xg"},
          {"xg", "yg"},
          {"yg", "bleed"},
          {"bleed", "fold_h"},
          {"fold_h", "fold_v"},
          {"fold_v", "left_margin"},
          {"left_margin", "top_margin"},
          {"top_margin", "bleed_length"},
          {"bleed_length", "bleed_offset"},
          {"job_desc", "job_desc_size"},
          {"s_margin", "t_margin"},
          {"t_margin", "w_margin"},
          {"w_margin", "head"}}},
        {"variable_data",
         false,
         {{"num_start", "digits"},
          {"digits", "of_pages"},
          {"prefix_text", "suffix_text"},
          {"suffix_text", "mtext_align"},
          {"stroke_width", "font_name"},
          {"fill_opacity", "PushButton7"},
          {"stroke_opacity", "gradient_box"}}},
        {"album_defaults",
         true,
         {{"desc", "set_name"},
          {"sh_wd", "sh_ht"},
          {"sh_ht", "alb_wd"},
          {"alb_wd", "alb_ht"},
          {"alb_ht", "hor_ver"},
          {"bind_margin", "extend_image"},
          {"extend_image", "font_size"},
          {"font_size", "in_binding"},
          {"left_margin", "top_margin"},
          {"top_margin", "centre_image"},
          {"min_res", "cut_marks"}}},
        {"album_desc",
         true,
         {{"TextArea1", "TextArea2"}, {"TextArea2", "TextArea3"}, {"TextArea3", "brackets"}}},
        {"album_name", true, {{"album_name", "PushButton2"}}},
        {"cmyk_values",
         true,
         {{"QLineEdit#0", "QSlider"},
          {"QLineEdit#1", "QSlider"},
          {"QLineEdit#2", "QSlider"},
          {"QLineEdit#3", "QSlider"}}},
        {"help", true, {{"QPlainTextEdit", "QPlainTextEdit"}}},
        {"input", true, {{"QPlainTextEdit", "QCheckBox"}}},
        {"user_message", true, {{"QTextEdit", "QPushButton"}}},
        {"variables", true, {{"QPlainTextEdit", "QTableWidget"}}},
    };
    return table;
}

void settle(QWidget* window) {
    QApplication::processEvents();
    (void)window->grab();
    QApplication::processEvents();
}

// Closes every message box and dialog a run opens while it lives.
struct modal_closer {
    QTimer watch;
    QWidget* owner;
    explicit modal_closer(QWidget* window) : owner(window) {
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m != owner && m->isVisible()) orvane::test::close_modal(m);
        });
        watch.start();
    }
};

}  // namespace

class window_tab_order_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { orvane::tools::register_windows(); }

    void every_window_and_dialog_is_tabbed_as_laid_out_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("dialog");
        for (const std::string& key : orvane::ui::registered_window_keys())
            QTest::newRow(key.c_str()) << QString::fromStdString(key) << false;
        for (const std::string& name : orvane::ui::registered_dialog_names())
            QTest::newRow(("dialog " + name).c_str()) << QString::fromStdString(name) << true;
    }
    void every_window_and_dialog_is_tabbed_as_laid_out() {
        QFETCH(QString, key);
        QFETCH(bool, dialog);
        app_state state;
        state.pref_unit = "mm";
        auto window = dialog ? orvane::ui::make_registered_dialog(key.toStdString(), nullptr, state)
                             : orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        QVERIFY(window);
        window->show();
        settle(window.get());
        const QStringList faults = tab_order_faults(window.get());
        window->hide();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }

    // The check itself: a chain made by hand that climbs a column, and one
    // that steps back along a row, are each found; the chain the layout
    // gives them is not.
    void the_check_finds_a_step_up_and_a_step_back() {
        QWidget window;
        window.resize(400, 300);
        auto* top = new QLineEdit(&window);
        auto* below = new QLineEdit(&window);
        auto* right = new QLineEdit(&window);
        auto* last = new QLineEdit(&window);
        top->setGeometry(10, 10, 80, 22);
        right->setGeometry(200, 10, 80, 22);
        below->setGeometry(10, 60, 80, 22);
        last->setGeometry(10, 120, 80, 22);
        for (auto* e : {top, below, right, last})
            e->setObjectName(QStringLiteral("f%1").arg(e->x() + e->y()));
        window.show();
        settle(&window);
        // Made as top, below, right, last: below to right climbs, but to
        // another column.
        QVERIFY(tab_order_faults(&window).isEmpty());
        QWidget::setTabOrder(top, last);
        QWidget::setTabOrder(last, below);
        QWidget::setTabOrder(below, right);
        QVERIFY(!tab_order_faults(&window).isEmpty());  // last climbs to below
        QWidget::setTabOrder(top, right);
        QWidget::setTabOrder(right, below);
        QWidget::setTabOrder(below, last);
        QVERIFY(tab_order_faults(&window).isEmpty());
        QWidget::setTabOrder(right, top);
        QWidget::setTabOrder(top, below);
        QVERIFY(!tab_order_faults(&window).isEmpty());  // right steps back to top
    }

    // Typed, left by Tab, typed again: the second text lands in the field
    // laid after the first, and the run by a click reads both.
    void a_field_left_by_tab_hands_the_next_text_to_the_next_field_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("box");  // clicked first, when not empty
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<double>("width");  // of page 1 written, in points
        QTest::addColumn<double>("height");
        // 148 x 210 mm: A5, filled out to the exact size.
        QTest::newRow("scale: Page Width, Tab, Page Height")
            << "scale" << QString() << QStringList{"s_width", "s_height"} << QStringList{"148", "210"}
            << 419.53 << 595.28;
        // Margins of 10 mm each way round the A4 page.
        QTest::newRow("resize: Top, Tab, Left, Tab, Right, Tab, Bottom")
            << "resize" << QString() << QStringList{"topm", "leftm", "rightm", "bottomm"}
            << QStringList{"10", "10", "10", "10"} << 652.0 << 898.58;
        QTest::newRow("resize Set Size: Width, Tab, Height")
            << "resize"
            << "set_size" << QStringList{"leftm", "rightm"} << QStringList{"148", "210"} << 419.53 << 595.28;
    }
    void a_field_left_by_tab_hands_the_next_text_to_the_next_field() {
        QFETCH(QString, key);
        QFETCH(QString, box);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, typed);
        QFETCH(double, width);
        QFETCH(double, height);
        orvane::test::temp_folder folder;
        const std::filesystem::path file = folder / "a.pdf";
        orvane::test::write_bytes(file, orvane::test::simple_pdf(1, 595.28, 841.89));
        app_state state;
        state.pref_unit = "mm";
        auto made = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        auto* w = dynamic_cast<orvane::ui::tool_window*>(made.get());
        QVERIFY(w);
        w->set_file_chooser([&](QWidget*, const QString&, const QString&) {
            return std::vector<std::filesystem::path>{file};
        });
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        if (!box.isEmpty()) QTest::mouseClick(w->findChild<QAbstractButton*>(box), Qt::LeftButton);
        auto* first = w->findChild<QLineEdit*>(fields.front());
        QVERIFY(first);
        first->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), first);
        for (qsizetype k = 0; k < fields.size(); ++k) {
            auto* field = w->findChild<QLineEdit*>(fields[k]);
            QVERIFY(field);
            QCOMPARE(QApplication::focusWidget(), field);
            field->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), typed[k]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Left, a length field shows its number to two decimals.
            QCOMPARE(field->text().toDouble(), typed[k].toDouble());
        }
        QStringList said;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!m || !m->isVisible()) return;
            said << m->text();
            orvane::test::close_modal(m);
        });
        watch.start();
        QTest::mouseClick(w->action_button(), Qt::LeftButton);
        watch.stop();
        w->hide();
        // The one message is the run's summary: no field was refused.
        QCOMPARE(said, QStringList{key == "scale" ? QStringLiteral("Scaled a_scaled.pdf file created.")
                                                  : QStringLiteral("Resized a_resized.pdf file created.")});
        std::filesystem::path written;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            if (e.path() != file) written = e.path();
        QVERIFY(!written.empty());
        QVERIFY_QPDF_CHECK_OK(written);
        const auto sizes = orvane::test::pdfinfo_page_sizes(written);
        QCOMPARE(sizes.size(), std::size_t{1});
        QVERIFY2(std::abs(sizes[0].width - width) < 0.1 && std::abs(sizes[0].height - height) < 0.1,
                 qPrintable(QStringLiteral("%1 x %2").arg(sizes[0].width).arg(sizes[0].height)));
    }

    // Run by a click over a file, as the window opens (written or refused
    // by its defaults) and with every field it shows emptied (refused):
    // the button shows its caption of before the run again.
    void every_run_leaves_the_action_button_at_its_idle_caption_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("emptied");
        QTest::addColumn<bool>("recording");     // a script is recorded
        QTest::addColumn<QStringList>("boxes");  // clicked before the run
        for (const std::string& key : orvane::ui::registered_window_keys()) {
            const QString k = QString::fromStdString(key);
            QTest::newRow((key + " as opened").c_str()) << k << false << false << QStringList{};
            QTest::newRow((key + " fields emptied").c_str()) << k << true << false << QStringList{};
            QTest::newRow((key + " recorded").c_str()) << k << false << true << QStringList{};
            QTest::newRow((key + " fields emptied, recorded").c_str()) << k << true << true << QStringList{};
        }
        // Multiple Copies' two-sided and mixed runs, each its own writer.
        for (const QStringList& boxes :
             {QStringList{"duplex"}, QStringList{"mixed"}, QStringList{"duplex", "turn"},
              QStringList{"duplex", "back_side"}, QStringList{"mixed", "duplex"}})
            for (const bool recording : {false, true})
                QTest::newRow(qPrintable("ups " + boxes.join('+') + (recording ? ", recorded" : "")))
                    << QStringLiteral("ups") << false << recording << boxes;
    }
    void every_run_leaves_the_action_button_at_its_idle_caption() {
        QFETCH(QString, key);
        QFETCH(bool, emptied);
        QFETCH(bool, recording);
        QFETCH(QStringList, boxes);
        orvane::test::temp_folder folder;
        const std::filesystem::path file = folder / "a.pdf";
        orvane::test::write_bytes(file, orvane::test::simple_pdf(2, 595.28, 841.89));
        app_state state;
        state.pref_unit = "mm";
        if (recording) state.run_mode = "n";
        auto made = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        auto* w = dynamic_cast<orvane::ui::tool_window*>(made.get());
        if (!w) QSKIP("not a tool window");
        if (!w->action_button()->isVisible() && !w->action_button()->isVisibleTo(w))
            QSKIP("no action button");
        w->set_file_chooser([&](QWidget*, const QString&, const QString&) {
            return std::vector<std::filesystem::path>{file};
        });
        w->show();
        settle(w);
        if (!w->action_button()->isVisible() || !w->action_button()->isEnabled()) QSKIP("no action button");
        if (emptied)
            for (QLineEdit* f : w->findChildren<QLineEdit*>())
                if (f->window() == w && f->isVisible() && f->isEnabled() && !f->isReadOnly() &&
                    f != w->pdf_file())
                    f->setText(QString());
        for (const QString& box : boxes) {
            auto* b = w->findChild<QAbstractButton*>(box);
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        }
        const QString idle = w->action_button()->text();
        {
            modal_closer closer(w);
            QTest::mouseClick(w->action_button(), Qt::LeftButton);
        }
        const QString after = w->action_button()->text();
        // Nor is a run's progress bar left in the button, empty or full.
        const bool progress_left = w->isVisible() && w->progress()->isVisible();
        if (w->isVisible()) w->hide();
        QVERIFY2(!progress_left, "the progress bar stays in the action button");
        // Where a run over a file ends at a caption of the tool's own:
        // tile's rest caption, Manual's next step for the file it took, the
        // viewer's note of the file it shows. A run refused before any file
        // leaves the caption as it was.
        const std::map<QString, QString> rest{
            {"tile", "Tiled Pages"}, {"manual", "Create PDF"}, {"pdf_view", "PDF Loaded - 2 pages"}};
        const auto own = rest.find(key);
        if (own != rest.end() && after == own->second) return;
        QCOMPARE(after, idle);
    }

    // Every window and dialog of the tables is in the hand-written table.
    void the_tab_table_holds_every_window_and_dialog() {
        QStringList missing;
        const auto listed = [](const std::string& key, bool dialog) {
            for (const tab_steps& t : tab_table())
                if (t.window == key && t.dialog == dialog) return true;
            return false;
        };
        for (const std::string& key : orvane::ui::registered_window_keys())
            if (!listed(key, false)) missing << QString::fromStdString(key);
        for (const std::string& name : orvane::ui::registered_dialog_names())
            if (!listed(name, true)) missing << QString::fromStdString("dialog " + name);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
    }

    // Typed into, each field hands Tab to the control the table names: the
    // window as it opens, real focus changes.
    void each_field_hands_tab_to_the_one_beside_it_data() {
        QTest::addColumn<int>("row");
        for (std::size_t k = 0; k < tab_table().size(); ++k) {
            const tab_steps& t = tab_table()[k];
            QTest::newRow((std::string(t.dialog ? "dialog " : "") + t.window).c_str()) << static_cast<int>(k);
        }
    }
    void each_field_hands_tab_to_the_one_beside_it() {
        QFETCH(int, row);
        const tab_steps& t = tab_table()[static_cast<std::size_t>(row)];
        app_state state;
        state.pref_unit = "mm";
        auto window = t.dialog ? orvane::ui::make_registered_dialog(t.window, nullptr, state)
                               : orvane::ui::make_registered_window(t.window, nullptr, state);
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        settle(window.get());
        QStringList wrong;
        for (const auto& [from, to] : t.steps) {
            QWidget* field = shown_control(window.get(), QString::fromLatin1(from));
            if (!field) {
                wrong << QStringLiteral("no %1").arg(from);
                continue;
            }
            field->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            if (QApplication::focusWidget() != field) {
                wrong << QStringLiteral("%1 takes no focus").arg(from);
                continue;
            }
            QTest::keyClicks(field, QStringLiteral("1"));
            QApplication::processEvents();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
            QWidget* reached = QApplication::focusWidget();
            if (!reached || id_of(reached) != QString::fromLatin1(to))
                wrong << QStringLiteral("%1, Tab: %2, not %3")
                             .arg(from, reached ? name_of(reached) : QStringLiteral("nothing"),
                                  QString::fromLatin1(to));
        }
        window->hide();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("\n"))));
    }

    // The message of the User Message dialog: Tab, Space leaves it for OK
    // and presses OK, the message kept as typed.
    void the_user_message_leaves_its_message_box_by_tab() {
        orvane::ui::user_message_dialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* box = dialog.findChild<QTextEdit*>();
        QVERIFY(box);
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QTest::keyClicks(box, QStringLiteral("Check the sheet"));
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.findChild<QPushButton*>());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.typed(), std::string("Check the sheet"));
    }
};

QTEST_MAIN(window_tab_order_test)
#include "window_tab_order_qtest.moc"
