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

#include <algorithm>
#include <cstdio>
#include <map>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/window_rows.h"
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
    // Boxes that touch by a pixel or two (a tick laid a row lower, a button
    // just past a field's end) stand in rows and columns of their own.
    const int across = std::min(ra_right, rb_right) - std::max(ra.left(), rb.left());
    const int down = std::min(ra_bottom, rb_bottom) - std::max(ra.top(), rb.top());
    const bool same_column = across > std::min(ra.width(), rb.width()) / 4;
    const bool same_row = down > std::min(ra.height(), rb.height()) / 4;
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
    const bool by_caption = name.size() > 1 && name.startsWith('"') && name.endsWith('"');
    const QString caption = by_caption ? name.mid(1, name.size() - 2) : QString();
    int seen = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible()) continue;
        if (by_caption) {
            const auto* b = qobject_cast<const QAbstractButton*>(w);
            if (!b || b->text() != caption) continue;
        } else if (id_of(w) != name) {
            continue;
        }
        if (seen++ == index) return w;
    }
    return nullptr;
}

// Each window and dialog as it opens, its Tab stops written by hand from a
// picture of it (grabbed offscreen): from the first to the last, each
// reached by Tab from the one before it, and the first again from the
// last. A control is named by its object name, by its class where it has
// none ("#k": the k-th shown one of that name), or by its caption in
// quotes. A group of radio buttons is one stop, entered at its first:
// Tab leaves the group, the arrow keys move in it. A row of captions and fields reads along the row (an X to
// its Y, a width to its height); a column of fields under one heading reads down (the sheet's width and
// height, then the print's, then the bleed) before the column beside it; a field comes before the buttons
// beside it; a list or table is one stop, after the buttons over or before it.
struct tab_steps {
    const char* window;
    bool dialog;
    std::vector<const char*> order;
};

constexpr const char* tabs = "qt_tabwidget_tabbar";
constexpr const char* help = "\"HELP\"";
constexpr const char* script = "\"SCRIPT\"";
constexpr const char* action = "orvane::ui::drop_button";

const std::vector<tab_steps>& tab_table() {
    static const std::vector<tab_steps> table{
        {"add_text",
         false,
         {tabs,
          help,
          "prefix_text",
          "num_start",
          "of_pages",
          "digits",
          "suffix_text",
          "data_file",
          "d_page",
          "field",
          "\"Clear Data\"",
          "font_name",
          "text_size",
          "increase_by",
          "text_color_picker",
          "fill_opacity",
          "fill_opacity_slider",
          "stroke_color_picker",
          "p_x",
          "p_y",
          "text_align",
          "rot",
          "p_lead",
          "p_kern",
          "kern_align",
          "first_page",
          "odd_even_2",
          action}},
        {"blank_page",
         false,
         {tabs, help, "fblanks", "lblanks", "ablanks", "pg_after", "vblanks", "vpage", action}},
        {"blank_pdf", false, {tabs, help, "page_width", "page_height", "page_nos", action}},
        {"bookmarks",
         false,
         {tabs, help, "\"Add\"", "\"Delete\"", "\"Add Level\"", "\"Delete Level\"", "bookmark_box", "\"New\"",
          "\"Load\"", "\"Save\"", action, "import"}},
        // The order this window has always had.
        {"centre_pin",
         false,
         {tabs, help, "hor_0", "auto_blanks", "sec_pages", "custom_sec", "desc", "bleed", "extra", "thick",
          "cut_marks", "cut_color_picker", "ecut_marks", "ecut_color_picker", action}},
        {"color_strip",
         false,
         {tabs, help, "\"New\"", "\"Save\"", "\"Load\"", "align", "strip_type", "\"+\"", "\"-\"", "strip_box",
          action}},
        {"combine",
         false,
         {tabs, help, "name_sort", "\"Select files to combine\"", "\"C\"", "file_list", "\"-\"", "\"^\"",
          "\"v\"", "odd_even", "last_insert", "after", "last_interleave", "last_replace", "replace_page",
          "last_pdf", action}},
        {"data_generator",
         false,
         {tabs,
          help,
          "start_num",
          "no_digits",
          "skip",
          "num_prefix",
          "num_suffix",
          "num_count",
          "random_numbers",
          "random_alpha",
          "field_name",
          "add_column",
          "add_rows",
          "digit_column",
          "PushButton5",
          "per_file",
          "include_start",
          "cards_page",
          "Pages_set",
          "page_wise",
          "\"SPLIT FILE\"",
          "\"COLLATE DATA\"",
          "\"COMBINE FILES ROW WISE\"",
          "\"APPEND FILES\"",
          "\"LINE TO TAB\"",
          "\"TAB TO LINE\"",
          "blanks",
          "\"SET Code\"",
          "pages_per_set",
          "sets_per_file",
          "set_generate"}},
        // The order this window has always had: the list first, the set's
        // fields from the standard sizes down.
        {"defaults",
         false,
         {tabs, "help_button", "paper_names", "del_paper", "standard_sizes", "set_name", "unit", "sh_wd",
          "sh_ht", "prt_wd", "prt_ht", "bleed", "bleed_length", "bleed_offset", "cut_color_picker",
          "add_button"}},
        {"duplicate", false, {tabs, help, "pg_no", "times", "page_wise", action}},
        // The controls in the order they are made.
        {"flate",
         false,
         {"\"Inflate PDF Xref\"", "filename", "a_list", "content", "\"Inflate\"", "file_ref", "\"ASCII85\"",
          "\"Decode\"", "location", "\"Untitled\"", "\"Inflate Xref\"", "TextField1", "\"Encode Hex\"",
          "\"Save Content\""}},
        {"gang", false, {tabs,           help,           "plate_names",
                         "set_names",    "sh_wd",        "sh_ht",
                         "prt_wd",       "prt_ht",       "bleed",
                         "bleed_length", "bleed_offset", "cut_color_picker",
                         "\"Switch\"",   "xg",           "yg",
                         "left_margin",  "top_margin",   "c_strip",
                         "top_strip",    "job_desc",     "job_desc_size",
                         "front",        "frontback",    "cut_mark",
                         "back",         "turn",         "color_strip",
                         "gang_type_1",  action}},
        {"join",
         false,
         {tabs, help, "jpages", "facing", "cover", "constant_start", "constant_end", "template_oe",
          "template_oe_f", "template", "template_f", "\"Horizontal\"", "gutter", "bleed", "cut_marks",
          action}},
        {"jpeg_pdf",
         false,
         {tabs,
          help,
          "\"NEW\"",
          "set_names",
          "\"SET FORMATS\"",
          "name_sort",
          "sh_wd",
          "sh_ht",
          "\"Select JPEG files\"",
          "alb_wd",
          "alb_ht",
          "blanks",
          "file_list",
          "min_res",
          "even_start",
          "UpDownArrows1_Up",
          "UpDownArrows1_Down",
          "\"x\"",
          "combine_jpegs",
          "split_jpeg",
          "fit",
          "check_orientation",
          "hor_ver",
          "fill_color_picker",
          "flood",
          "data_file",
          "desc_margin",
          "font_size",
          "desc",
          "desc_loc",
          "bind_margin",
          "left_margin",
          "top_margin",
          "centre_image",
          "\"Clear Saved\"",
          "select_pages",
          "cut_marks",
          action,
          "logo_image"}},
        {"manual",
         false,
         {tabs,
          help,
          "sheet_no",
          "\"CLEAR\"",
          "\"NEW\"",
          "free",
          "centre_page",
          "shift_amt",
          "set_names",
          "sh_wd",
          "sh_ht",
          "prt_wd",
          "prt_ht",
          "auto_fill_pages",
          "auto_fill_sheet",
          "auto_fill",
          "arbitrary",
          "lside",
          "rside",
          "below",
          "above",
          "loc_x",
          "loc_y",
          "left_m",
          "top_m",
          "g_x",
          "g_y",
          "bleed",
          "bleed_offset",
          "page_details",
          "\"+R\"",
          "times",
          "\"+\"",
          "\"C\"",
          "overlap",
          "duplex",
          "back_side",
          "cut_mark",
          action}},
        {"opa_marks",
         false,
         {tabs, help, "opa_cnc_0", "\"Load Default\"", "opa_dia", "top_margin", "side_margin", "white",
          "opa_color", "\"Save Default\"", "bar_code", "ex_pages", action, script}},
        {"opacity",
         false,
         {tabs, help, "stroke_opacity_value", "stroke_opacity_slider", "fill_opacity_value",
          "fill_opacity_slider", "same_value", "sides_2", action}},
        {"page", false, {tabs, help, "even_odd_1", "back", "ex_pages", action}},
        {"page_labels",
         false,
         {tabs, help, "label_box", "\"New\"", "label_type", "\"Add\"", "\"Delete\"", action}},
        {"pagebox",
         false,
         {tabs, help, "print_online_0", "topm", "leftm", "rightm", "bottomm", "sides_2", action}},
        {"pdf_analyzer", false, {tabs, "page_box", "\"Select\"", "only_open", "\"PDF INFO\""}},
        {"pdf_info",
         false,
         {tabs, "help_button", "\"Select\"", "opa_button", "content", "\"Get Pages Info\"",
          "\"Get Images Info\""}},
        {"pdf_view",
         false,
         {tabs, "help_button", "action_button", "live", "zoom", "px_0", "py_0", "anchor", "px_3", "py_3",
          "clear_button"}},
        {"resize",
         false,
         {tabs, help, "as_bleed", "set_size", "topm", "leftm", "rightm", "bottomm", "fill_color_picker",
          "\"Selected\"", action}},
        {"rotate", false, {tabs, help, "rotate_flip_0", "rot", "sides_4", action}},
        {"scale",
         false,
         {tabs, help, "max", "min", "values", "Percentage", "s_width", "s_height", "repeat_size",
          "stretch_side", "stretch_size", "fill_color_picker", "\"Selected\"", action, script}},
        {"script",
         false,
         {tabs, help, "QLineEdit", "QComboBox", "\"Delete\"", "\"Delete all Scripts\"", "\"X\"", "\"^\"#1",
          "\"v\"#1", "QTableWidget", "\"Select files to Process\"", "\"C\"", "orvane::ui::file_drop_list",
          "\"-\"", "\"^\"#0", "\"v\"#0"}},
        {"shapes",
         false,
         {tabs,
          help,
          "line_box_0",
          "p_x1",
          "p_y1",
          "p_x2",
          "p_y2",
          "r_n",
          "\"C\"",
          "\"+\"",
          "\"-\"",
          "gradient_box",
          "ang_menu",
          "stroke_color_picker",
          "stroke_opacity",
          "stroke_opacity_slider",
          "p_t",
          "dash",
          "odd_even_2",
          "back_ground",
          "clip",
          action}},
        {"signature",
         false,
         {tabs, help, "signature_type", "landscape", "job_desc", "cut_marks", "inner", "pageno", "section",
          action, script}},
        {"single_copy",
         false,
         {tabs,
          help,
          "set_names",
          "sh_wd",
          "sh_ht",
          "prt_wd",
          "prt_ht",
          "bleed",
          "fold_h",
          "fold_v",
          "bleed_length",
          "bleed_offset",
          "cut_color_picker",
          "sheet_centre",
          "repeat",
          "page_wise",
          "rows",
          "columns",
          "centre_page",
          "equal_margins",
          "scale_x",
          "scale_y",
          "percent",
          "xg",
          "yg",
          "left_margin",
          "top_margin",
          "job_desc",
          "job_desc_size",
          "duplex",
          "hor_ver_0",
          "cut_stack",
          "auto_rotate",
          "cut_marks",
          "inner",
          "opa",
          "s_margin",
          "t_margin",
          "w_margin",
          action,
          "layout"}},
        {"split",
         false,
         {tabs, help, "\"Horizontal\"", "\"L-R\"", "\"R-L\"", "parts", "\"+\"", "\"-\"", "\"C\"",
          "split_into", "\"Parts\"", "olap", "ignore_blanks", "cover", "margin", "font_size", "desc",
          "\"Selected\"", action}},
        {"ss_perfect", false, {tabs, help, "ss_or_perfect_0", "hor_ver_0", action}},
        {"tile",
         false,
         {tabs, help, "set_names", "sh_wd", "sh_ht", "prt_wd", "prt_ht", "overlap", "\"Switch\"", "duplex",
          "auto_rotate", "tile_no", action}},
        {"ups",
         false,
         {tabs,
          help,
          "set_names",
          "sh_wd",
          "sh_ht",
          "prt_wd",
          "prt_ht",
          "bleed",
          "fold_h",
          "fold_v",
          "bleed_length",
          "bleed_offset",
          "cut_color_picker",
          "sheet_centre",
          "rows",
          "columns",
          "scale_x",
          "scale_y",
          "percent",
          "xg",
          "yg",
          "left_margin",
          "top_margin",
          "centre_page",
          "equal_margins",
          "job_desc",
          "job_desc_size",
          "head",
          "opa",
          "s_margin",
          "t_margin",
          "w_margin",
          "mixed",
          "duplex",
          "auto_rotate",
          "cut_marks",
          "inner",
          action,
          "tumble",
          "turn"}},
        {"variable_data",
         false,
         {tabs,
          help,
          "\"New\"",
          "\"Save\"",
          "\"Load\"",
          "\"++\"",
          "variable_type",
          "\"+\"#0",
          "\"-\"#0",
          "num_start",
          "digits",
          "of_pages",
          "prefix_text",
          "suffix_text",
          "mtext_align",
          "\"Select Data File\"",
          "variable_box",
          "text_color_picker",
          "stroke_color_picker",
          "stroke_width",
          "font_name",
          "fill_opacity_slider",
          "fill_opacity",
          "\"C\"",
          "\"+\"#1",
          "\"-\"#1",
          "odd_even_2",
          "stroke_opacity_slider",
          "stroke_opacity",
          "gradient_box"}},
        {"album_defaults",
         true,
         {tabs,
          "help_button",
          "desc",
          "\"Import Defaults\"",
          "\"Export Defaults\"",
          "set_names",
          "\"Delete Size\"",
          "\"Clear Defaults\"",
          "set_name",
          "unit",
          "sh_wd",
          "sh_ht",
          "alb_wd",
          "alb_ht",
          "hor_ver",
          "bind_margin",
          "extend_image",
          "font_size",
          "in_binding",
          "left_margin",
          "top_margin",
          "centre_image",
          "min_res",
          "cut_marks",
          "\"Add/Update Setting\"",
          "\"Save Defaults\""}},
        {"album_desc",
         true,
         {tabs, "TextArea1", "TextArea2", "TextArea3", "brackets", "\"CANCEL\"", "\"OK\""}},
        {"album_name", true, {"album_name", "\"CANCEL\"", "\"OK\""}},
        {"cmyk_values",
         true,
         {"QLineEdit#0", "QSlider#0", "QLineEdit#1", "QSlider#1", "QLineEdit#2", "QSlider#2", "QLineEdit#3",
          "QSlider#3", "\"Cancel\"", "\"OK\""}},
        {"help", true, {"QPlainTextEdit"}},
        // The order the dialog was designed with: the text, OK, CANCEL, the
        // tick, File Path.
        {"input", true, {"QPlainTextEdit", "\"OK\"", "\"CANCEL\"", "QCheckBox", "\"File Path\""}},
        {"user_message", true, {"QTextEdit", "\"OK\""}},
        // The order the dialog was designed with: the list, the template
        // over it, OK, Cancel.
        {"variables", true, {"QTableWidget", "QPlainTextEdit", "\"OK\"", "\"Cancel\""}},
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

    void every_window_and_dialog_is_tabbed_as_laid_out_data() { orvane::test::add_window_and_dialog_rows(); }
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
        if (qEnvironmentVariable("ORVANE_TAB_ORDER") == QStringLiteral("print")) {
            QStringList ids;
            for (QWidget* w : tab_stops(window.get())) ids << id_of(w);
            std::printf("%s: %s\n", qPrintable((dialog ? "dialog " : "") + key), qPrintable(ids.join(' ')));
        }
        if (const QString shots = qEnvironmentVariable("ORVANE_TAB_SHOTS"); !shots.isEmpty()) {
            const QString base = shots + "/" + (dialog ? "dialog_" : "") + key;
            window->grab().save(base + ".png");
            QFile f(base + ".txt");
            f.open(QIODevice::WriteOnly);
            QTextStream out(&f);
            for (QWidget* w : window->findChildren<QWidget*>()) {
                if (w->window() != window.get() || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
                    continue;
                const QRect r = box_in(w, window.get());
                QString cap;
                if (auto* b = qobject_cast<QAbstractButton*>(w)) cap = b->text();
                out << id_of(w) << " " << w->metaObject()->className() << " " << r.x() << "," << r.y() << " "
                    << r.width() << "x" << r.height() << (w->isVisible() ? "" : " HIDDEN")
                    << (w->isEnabled() ? "" : " DISABLED") << " \"" << cap << "\"\n";
            }
        }
        const QStringList faults = tab_order_faults(window.get());
        window->hide();
        // Where the window's design fixes the order against the reading:
        // the stream test's controls as they are made, the text input's OK
        // before CANCEL and the tick, the variables' list before the
        // template above it. The hand-written table checks them.
        static const QStringList designed{"flate", "dialog input", "dialog variables"};
        if (designed.contains(QString::fromLatin1(QTest::currentDataTag()))) return;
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

    // Typed into, each control hands Tab to the one the table names after
    // it, the last to the first: the window as it opens, real key presses
    // and focus changes. A field is typed into at its end and the key taken
    // back, so the window stays as the picture shows it.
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
        // Each control the table names is shown as the window opens.
        for (const char* name : t.order)
            if (!shown_control(window.get(), QString::fromLatin1(name)))
                wrong << QStringLiteral("no %1").arg(name);
        const std::size_t n = t.order.size();
        for (std::size_t k = 0; k < n; ++k) {
            const QString from = QString::fromLatin1(t.order[k]);
            QWidget* field = shown_control(window.get(), from);
            if (!field) continue;
            // The next in the table that takes Tab now: a field typed into
            // can hide or disable what stands after it, and Qt passes over
            // those.
            QString to;
            QWidget* next = nullptr;
            for (std::size_t j = 1; j <= n && !next; ++j) {
                to = QString::fromLatin1(t.order[(k + j) % n]);
                QWidget* w = shown_control(window.get(), to);
                if (w && w->isEnabled()) next = w;
            }
            if (!field->isEnabled()) continue;
            field->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            if (QApplication::focusWidget() != field) {
                wrong << QStringLiteral("%1 takes no focus").arg(from);
                continue;
            }
            // A list or table that still walks its own cells by Tab is left
            // by the key only once it hands Tab on.
            if (auto* view = qobject_cast<QAbstractItemView*>(field); view && view->tabKeyNavigation()) {
                qInfo("%s: %s walks its cells by Tab", t.window, qPrintable(from));
                continue;
            }
            if (auto* line = qobject_cast<QLineEdit*>(field); line && !line->isReadOnly()) {
                QTest::keyClick(field, Qt::Key_End);
                QTest::keyClicks(field, QStringLiteral("1"));
                QTest::keyClick(field, Qt::Key_Backspace);
            }
            if (qobject_cast<QPlainTextEdit*>(field) || qobject_cast<QTextEdit*>(field)) {
                QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClicks(field, QStringLiteral("1"));
                QTest::keyClick(field, Qt::Key_Backspace);
            }
            QApplication::processEvents();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
            QWidget* reached = QApplication::focusWidget();
            if (reached != next)
                wrong << QStringLiteral("%1, Tab: %2, not %3")
                             .arg(from, reached ? name_of(reached) : QStringLiteral("nothing"), to);
        }
        window->hide();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("\n"))));
    }

    // Numbers typed one after another with Tab between them, as a user
    // fills a window: each lands in the field read after the one before,
    // where two columns' fields stand level too, and nothing else takes
    // one.
    void numbers_typed_with_tab_between_fill_the_fields_in_reading_order_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("fields");  // the first is clicked
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("untouched");  // shown beside them, left as they were
        QTest::newRow("shapes: Origin X, Y, End Point X, Y")
            << "shapes" << QStringList{"p_x1", "p_y1", "p_x2", "p_y2"} << QStringList{"1", "2", "3", "4"}
            << QStringList{"r_n"};
        QTest::newRow("ups: the sheet's size, then the print's, then the bleed")
            << "ups" << QStringList{"sh_wd", "sh_ht", "prt_wd", "prt_ht", "bleed"}
            << QStringList{"330", "480", "320", "470", "3"} << QStringList{"scale_x", "scale_y", "xg", "yg"};
        QTest::newRow("single_copy: the sheet's size, then the print's, then the bleed")
            << "single_copy" << QStringList{"sh_wd", "sh_ht", "prt_wd", "prt_ht", "bleed"}
            << QStringList{"330", "480", "320", "470", "3"} << QStringList{"scale_x", "scale_y", "xg", "yg"};
        QTest::newRow("manual: the sheet's size, then the print's")
            << "manual" << QStringList{"sh_wd", "sh_ht", "prt_wd", "prt_ht"}
            << QStringList{"330", "480", "320", "470"} << QStringList{"loc_x", "loc_y"};
        QTest::newRow("gang: the sheet's size, then the print's, past Switch")
            << "gang" << QStringList{"sh_wd", "sh_ht", "prt_wd", "prt_ht", "bleed"}
            << QStringList{"330", "480", "320", "470", "3"}
            << QStringList{"left_margin", "top_margin", "xg", "yg"};
        QTest::newRow("tile: the sheet's size, then the print's, the overlap")
            << "tile" << QStringList{"sh_wd", "sh_ht", "prt_wd", "prt_ht", "overlap"}
            << QStringList{"330", "480", "320", "470", "5"} << QStringList{};
        QTest::newRow("opa_marks: Diameter, then the margins below it")
            << "opa_marks" << QStringList{"opa_dia", "top_margin", "side_margin", "white"}
            << QStringList{"5", "14", "4", "3"} << QStringList{};
    }
    void numbers_typed_with_tab_between_fill_the_fields_in_reading_order() {
        QFETCH(QString, key);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, untouched);
        app_state state;
        state.pref_unit = "mm";
        auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        settle(window.get());
        QStringList before;
        for (const QString& name : untouched) {
            auto* f = window->findChild<QLineEdit*>(name);
            QVERIFY2(f && f->isVisible(), qPrintable(name));
            before << f->text();
        }
        auto* first = window->findChild<QLineEdit*>(fields.front());
        QVERIFY(first);
        QTest::mouseClick(first, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), first);
        for (const QString& number : typed) {
            auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(field);
            field->selectAll();
            QTest::keyClicks(field, number);
            QTest::keyClick(field, Qt::Key_Tab);
            QApplication::processEvents();
        }
        QStringList got;
        for (const QString& name : fields) got << window->findChild<QLineEdit*>(name)->text();
        QStringList left;
        for (const QString& name : untouched) left << window->findChild<QLineEdit*>(name)->text();
        window->hide();
        for (qsizetype k = 0; k < fields.size(); ++k)
            QVERIFY2(got[k].toDouble() == typed[k].toDouble() && !got[k].isEmpty(),
                     qPrintable(fields[k] + " holds " + got[k] + ", not " + typed[k]));
        QCOMPARE(left, before);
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
