// A row of a table typed by keyboard, in the real windows, with key events
// as a user sends them: in an open cell Tab takes what was typed and opens
// the next cell of the row the window lets a user type, Shift+Tab the one
// before; from the row's last such cell Tab leaves the table for the next
// control (Shift+Tab from its first leaves backwards); on a table with no
// open cell F2 or a typed key opens the current cell, where the window lets
// it be typed. What the keys must leave was written by hand from each
// window's columns and what its buttons do, before the program was run.

#include <filesystem>
#include <functional>
#include <map>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "images/jpeg_fixtures.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "tools/album/album_window.h"
#include "tools/window_registry.h"
#include "ui/tool_window.h"
#include "ui/tool_windows.h"

using orvane::app_state;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

QWidget* focused() { return QApplication::focusWidget(); }

QString id_of(const QWidget* w) {
    if (!w) return QStringLiteral("(nothing)");
    QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) name += " \"" + b->text() + "\"";
    return name;
}

// The open cell editor of `view` that holds the focus, if any.
QLineEdit* open_editor(QAbstractItemView* view) {
    auto* editor = qobject_cast<QLineEdit*>(focused());
    return editor && view->viewport()->isAncestorOf(editor) ? editor : nullptr;
}

QString cell_text(QAbstractItemView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
}

void click_cell(QAbstractItemView* view, int row, int column) {
    const QModelIndex cell = view->model()->index(row, column);
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

// Keys as a user types them, each to the control that has the focus when
// it is pressed: "Tab", "BackTab", "Return", "Escape", "F2", "Up", "Down",
// "Left", "Right" and "Space" are keys; "click:ROW,COLUMN" clicks that cell;
// "press:NAME" clicks the button of that name; anything else is typed
// character by character.
void send_keys(QWidget* window, QAbstractItemView* view, const QStringList& keys) {
    static const std::map<QString, Qt::Key> named{
        {QStringLiteral("Tab"), Qt::Key_Tab},      {QStringLiteral("Return"), Qt::Key_Return},
        {QStringLiteral("F2"), Qt::Key_F2},        {QStringLiteral("Up"), Qt::Key_Up},
        {QStringLiteral("Down"), Qt::Key_Down},    {QStringLiteral("Left"), Qt::Key_Left},
        {QStringLiteral("Right"), Qt::Key_Right},  {QStringLiteral("Space"), Qt::Key_Space},
        {QStringLiteral("Escape"), Qt::Key_Escape}};
    for (const QString& key : keys) {
        if (key == QLatin1String("BackTab")) {
            QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (const auto k = named.find(key); k != named.end()) {
            QTest::keyClick(focused(), k->second);
        } else if (key.startsWith(QLatin1String("click:"))) {
            const QStringList at = key.mid(6).split(QLatin1Char(','));
            click_cell(view, at[0].toInt(), at[1].toInt());
        } else if (key.startsWith(QLatin1String("press:"))) {
            auto* b = window->findChild<QAbstractButton*>(key.mid(6));
            QVERIFY2(b, qPrintable(key));
            QTest::mouseClick(b, Qt::LeftButton);
        } else {
            for (const QChar c : key) QTest::keyClick(focused(), c.toLatin1());
        }
        // The view takes a cell's text on Return in a queued call.
        QTest::qWait(5);
    }
}

// Where the keys leave the focus: "open:ROW,COLUMN" an open cell, "table"
// the table with no open cell, "out" any control outside the table, else a
// control's object name (with its caption, for a button).
void check_focus(QWidget* window, QAbstractItemView* view, const QString& where) {
    QWidget* now = focused();
    if (where.startsWith(QLatin1String("open:"))) {
        const QStringList at = where.mid(5).split(QLatin1Char(','));
        QVERIFY2(open_editor(view), qPrintable(id_of(now)));
        QCOMPARE(view->currentIndex().row(), at[0].toInt());
        QCOMPARE(view->currentIndex().column(), at[1].toInt());
    } else if (where == QLatin1String("table")) {
        QCOMPARE(now, static_cast<QWidget*>(view));
    } else if (where == QLatin1String("out")) {
        QVERIFY2(now && now != view && !view->isAncestorOf(now), qPrintable(id_of(now)));
    } else if (where == QLatin1String("action")) {
        auto* tool = qobject_cast<orvane::ui::tool_window*>(window);
        QVERIFY(tool);
        QCOMPARE(now, static_cast<QWidget*>(tool->action_button()));
    } else {
        QCOMPARE(id_of(now), where);
    }
}

struct opened {
    std::unique_ptr<QDialog> window;
    QAbstractItemView* view = nullptr;
};

// The window of `key` shown and active, with what a user does before the
// table can be typed: OPA marks' Bar Code ticked, two pictures in the
// album (with Split ticked for "album_split").
opened open_window(const QString& key, app_state& state, const test::temp_folder& folder) {
    opened out;
    state.pref_unit = "mm";
    const char* list = nullptr;
    if (key.startsWith(QLatin1String("album"))) {
        state.pref_unit = "in";
        state.album_formats_folder = folder / "album_format.txt";
        auto album = std::make_unique<orvane::ui::album_window>(nullptr, state);
        out.view = album->file_list();
        out.window = std::move(album);
    } else {
        out.window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        if (key == QLatin1String("color_strip")) list = "strip_box";
        if (key == QLatin1String("variable_data")) list = "variable_box";
        if (key == QLatin1String("opa_marks")) list = "bar_box";
        if (key == QLatin1String("split")) list = "parts";
        if (key == QLatin1String("bookmarks")) list = "bookmark_box";
        if (key == QLatin1String("page_labels")) list = "label_box";
        if (key == QLatin1String("shapes")) list = "gradient_box";
        out.view = out.window->findChild<QAbstractItemView*>(QString::fromLatin1(list));
    }
    out.window->show();
    out.window->activateWindow();
    if (!QTest::qWaitForWindowActive(out.window.get())) return {};
    if (key == QLatin1String("opa_marks")) {
        QTest::mouseClick(out.window->findChild<QCheckBox*>(QStringLiteral("bar_code")), Qt::LeftButton);
    } else if (key.startsWith(QLatin1String("album"))) {
        const std::string jpeg = test::made_jpeg({"-jpeg", "-r", "144"});
        const std::vector<fs::path> jpegs{folder / "a.jpg", folder / "b.jpg"};
        for (const auto& j : jpegs) test::write_bytes(j, jpeg);
        auto* album = static_cast<orvane::ui::album_window*>(out.window.get());
        album->take_jpegs(jpegs, false);
        if (key == QLatin1String("album_split"))
            QTest::mouseClick(album->findChild<QCheckBox*>(QStringLiteral("split_jpeg")), Qt::LeftButton);
    }
    return out;
}

// "ROW,COLUMN=TEXT" cells.
void check_cells(QAbstractItemView* view, const QStringList& cells) {
    for (const QString& c : cells) {
        const qsizetype eq = c.indexOf(QLatin1Char('='));
        const QStringList at = c.left(eq).split(QLatin1Char(','));
        QVERIFY2(at[0].toInt() < view->model()->rowCount(), qPrintable(c));
        QCOMPARE(cell_text(view, at[0].toInt(), at[1].toInt()), c.mid(eq + 1));
    }
}

QStringList keys_of(const char* text) { return QString::fromLatin1(text).split(QLatin1Char('|')); }
QStringList cells_of(const char* text) { return QString::fromLatin1(text).split(QLatin1Char(';')); }

}  // namespace

class table_keys_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }

    // Keys are written "|"-separated; cells "ROW,COLUMN=TEXT", ";"-separated.
    void typed_keys_leave_these_cells_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("focus");
        auto row = [](const char* name, const char* key, const char* keys, const char* cells, int rows,
                      const char* focus) {
            QTest::newRow(name) << QString::fromLatin1(key) << keys_of(keys) << cells_of(cells) << rows
                                << QString::fromLatin1(focus);
        };
        // Colour Strip: X, Y, Align, Angle, Size, Text, Type; "+" opens the
        // new row's X; Align and Type take the popups' texts, never typing.
        row("strip: X Tab Y", "color_strip", "press:PushButton1|20|Tab|15|Return",
            "0,0=20;0,1=15;0,2=Centre;0,3=0;0,4=12;0,5=", 1, "table");
        row("strip: the whole row, Align passed by", "color_strip",
            "press:PushButton1|20|Tab|15|Tab|30|Tab|8|Tab|Hi there|Return",
            "0,0=20;0,1=15;0,2=Centre;0,3=30;0,4=8;0,5=Hi there;0,6=Color", 1, "table");
        row("strip: Tab from Text leaves for the action button", "color_strip",
            "press:PushButton1|20|Tab|15|Tab|30|Tab|8|Tab|Hi|Tab", "0,0=20;0,1=15;0,3=30;0,4=8;0,5=Hi", 1,
            "action");
        row("strip: Shift+Tab opens X again", "color_strip", "press:PushButton1|20|Tab|15|BackTab|25|Return",
            "0,0=25;0,1=15", 1, "table");
        row("strip: Shift+Tab from X leaves backwards", "color_strip", "press:PushButton1|BackTab",
            "0,0=;0,1=", 1, "PushButton2 \"-\"");
        row("strip: F2 opens the current cell", "color_strip",
            "press:PushButton1|20|Return|Right|F2|15|Return", "0,0=20;0,1=15", 1, "table");
        row("strip: typing opens the current cell", "color_strip",
            "press:PushButton1|20|Return|Right|7|Return", "0,0=20;0,1=7", 1, "table");
        row("strip: typing on Align opens nothing", "color_strip",
            "press:PushButton1|20|Return|Right|Right|5", "0,0=20;0,1=;0,2=Centre", 1, "table");
        row("strip: Escape in a cell drops what was typed, the window stays", "color_strip",
            "press:PushButton1|20|Tab|15|Escape", "0,0=20;0,1=", 1, "table");
        row("strip: a table with no open cell is one Tab stop", "color_strip",
            "press:PushButton1|20|Return|Tab", "0,0=20;0,1=", 1, "action");

        // Variable Data: Type, X, Y, Align, Angle, Width, Height, Text, Font,
        // Size, Colour; a text item opens at X 10, Y 10.
        row("variable data: X Tab Y", "variable_data", "press:PushButton1|click:0,1|30|Tab|40|Return",
            "0,1=30;0,2=40", 1, "table");
        row("variable data: Tab passes Align by", "variable_data",
            "press:PushButton1|click:0,1|30|Tab|40|Tab|15|Return", "0,1=30;0,2=40;0,4=15", 1, "table");
        row("variable data: Shift+Tab from Y opens X", "variable_data",
            "press:PushButton1|click:0,2|40|BackTab|30|Return", "0,1=30;0,2=40", 1, "table");
        row("variable data: Shift+Tab from X leaves backwards", "variable_data",
            "press:PushButton1|click:0,1|BackTab", "0,1=10;0,2=10", 1, "out");
        row("variable data: the second row", "variable_data",
            "press:PushButton1|press:PushButton1|click:1,1|30|Tab|40|Return", "1,1=30;1,2=40", 2, "table");

        // OPA marks' bar codes: rows X mm, Y mm, Width, Height, Align,
        // Rotate; columns Parameter, Barcode 1, Barcode 2.
        row("opa: X of both bar codes", "opa_marks", "click:0,1|30|Tab|40|Return", "0,0=X mm;0,1=30;0,2=40",
            6, "table");
        row("opa: Tab from Barcode 2 leaves for Default", "opa_marks", "click:2,1|12|Tab|14|Tab",
            "2,1=12;2,2=14", 6, "default_button \"Default\"");
        row("opa: Shift+Tab from Barcode 2 opens Barcode 1", "opa_marks", "click:1,2|9|BackTab|8|Return",
            "1,1=8;1,2=9", 6, "table");
        row("opa: Shift+Tab from Barcode 1 leaves backwards", "opa_marks", "click:5,2|BackTab|BackTab",
            "5,0=Rotate", 6, "batch_no");

        // The album's sizes: Width, Height, Res, and Split while it is
        // ticked; the name and the pages are never typed.
        row("album: Width Tab Height", "album", "click:1,1|3|Tab|4|Tab|Tab", "1,1=3;1,2=4", 2, "min_res");
        row("album: Shift+Tab back along the row", "album", "click:1,3|200|BackTab|5|BackTab|6|BackTab",
            "1,1=6;1,2=5;1,3=200", 2, "blanks");
        row("album: back to the list, Left, F2 opens Height", "album",
            "click:1,3|200|Tab|BackTab|Left|F2|5|Tab", "1,2=5;1,3=200", 2, "open:1,3");
        row("album: Tab from Res opens Split while it is ticked", "album_split", "click:0,3|150|Tab|1|Tab",
            "0,3=150;0,4=1", 2, "min_res");

        // Split's parts: one cell a row, "1" and "1" as the window opens;
        // "+" adds "1" and opens it.
        row("split: a part and Tab to +", "split", "press:add_part|3|Tab", "0,0=1;1,0=1;2,0=3", 3,
            "add_part \"+\"");
        row("split: + by Space opens the next part", "split", "press:add_part|3|Tab|Space|4|Tab",
            "2,0=3;3,0=4", 4, "add_part \"+\"");
        row("split: Shift+Tab leaves backwards", "split", "click:1,0|5|BackTab", "0,0=1;1,0=5", 2,
            "direction \"R-L\"");
        row("split: F2 on the part above", "split", "click:1,0|5|Return|Up|F2|7|Return", "0,0=7;1,0=5", 2,
            "table");
        row("split: typing on the part above", "split", "click:1,0|5|Return|Up|8|Return", "0,0=8;1,0=5", 2,
            "table");

        // Bookmarks: Page, then a title a level; Add opens the page.
        row("bookmarks: page Tab title", "bookmarks", "press:add_button|1|Tab|Cover|Return",
            "0,0=1;0,1=Cover", 1, "table");
        row("bookmarks: a space stays in the title", "bookmarks", "press:add_button|1|Tab|Chapter One|Return",
            "0,0=1;0,1=Chapter One", 1, "table");
        row("bookmarks: Tab from the title leaves for New", "bookmarks", "press:add_button|1|Tab|Cover|Tab",
            "0,0=1;0,1=Cover", 1, "new_button \"New\"");
        row("bookmarks: Shift+Tab from the title opens the page", "bookmarks",
            "press:add_button|1|Tab|Cover|BackTab|2|Return", "0,0=2;0,1=Cover", 1, "table");
        row("bookmarks: the second level", "bookmarks",
            "press:add_level|press:add_button|3|Tab|Tab|Scope|Return", "0,0=3;0,1=;0,2=Scope", 1, "table");
        row("bookmarks: Shift+Tab from the page leaves backwards", "bookmarks", "press:add_button|BackTab",
            "0,0=", 1, "del_level \"Delete Level\"");
        row("bookmarks: two rows", "bookmarks",
            "press:add_button|1|Tab|Cover|Return|press:add_button|2|Tab|Intro|Return",
            "0,0=1;0,1=Cover;1,0=2;1,1=Intro", 2, "table");

        // Page Labels: Start Page, Type, Prefix, Start Num; Add opens the
        // Start Page; Type takes the popup's text, never typing.
        row("labels: the whole row, Type passed by", "page_labels", "press:add_button|5|Tab|A-|Tab|3|Return",
            "0,0=5;0,1=Decimal;0,2=A-;0,3=3", 1, "table");
        row("labels: Tab from Start Num leaves for New", "page_labels", "press:add_button|5|Tab|A-|Tab|3|Tab",
            "0,0=5;0,2=A-;0,3=3", 1, "new_button \"New\"");
        row("labels: Shift+Tab from Prefix opens Start Page", "page_labels",
            "press:add_button|5|Tab|A-|BackTab|6|Return", "0,0=6;0,1=Decimal;0,2=A-;0,3=1", 1, "table");

        // A gradient's stops (Shapes): Colour, from the colour picker, and
        // Loc, typed; "+" adds a stop.
        row("gradient: Tab from Loc leaves", "shapes", "press:PushButton1|click:0,1|50|Tab", "0,1=50", 1,
            "out");
        row("gradient: Shift+Tab from Loc leaves backwards", "shapes",
            "press:PushButton1|click:0,1|50|BackTab", "0,1=50", 1, "out");
    }
    void typed_keys_leave_these_cells() {
        QFETCH(QString, key);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, cells);
        QFETCH(int, rows);
        QFETCH(QString, focus);
        test::temp_folder folder;
        app_state state;
        opened w = open_window(key, state, folder);
        QVERIFY(w.window && w.view);
        send_keys(w.window.get(), w.view, keys);
        check_focus(w.window.get(), w.view, focus);
        QCOMPARE(w.view->model()->rowCount(), rows);
        check_cells(w.view, cells);
        QVERIFY(w.window->isVisible());
    }

    // The strip typed "20 Tab 15" stands 15 mm over the page's bottom edge,
    // its magenta square from 3 to 7 mm in from the left, as the page shows
    // it; the middle of the page, where an empty Y would put it, stays white.
    void a_typed_strip_is_drawn_where_it_was_typed() {
        test::temp_folder t;
        test::write_bytes(t / "a.pdf", test::simple_pdf(1));
        app_state state;
        opened w = open_window(QStringLiteral("color_strip"), state, t);
        QVERIFY(w.window && w.view);
        send_keys(w.window.get(), w.view, keys_of("press:PushButton1|20|Tab|15|Return"));
        state.files = {t / "a.pdf"};
        auto* tool = qobject_cast<orvane::ui::tool_window*>(w.window.get());
        QVERIFY(tool);
        const QString shown = test::message_of([&] { tool->do_action(); });
        QVERIFY2(shown.endsWith(QStringLiteral("file created.")), qPrintable(shown));
        const fs::path out = t / "a_color.pdf";
        QVERIFY_QPDF_CHECK_OK(out);
        const auto page = test::render_page_sharp(out, 1, 144);
        QVERIFY(page);
        constexpr double mm = 72 / 25.4;
        const test::rgb strip = page->at_point(5 * mm, 15 * mm);
        QVERIFY2(strip.g < 100 && strip.r > 150,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(strip.r).arg(strip.g).arg(strip.b)));
        const test::rgb middle = page->at_point(5 * mm, 421);
        QVERIFY(middle.r > 240 && middle.g > 240 && middle.b > 240);
    }

    // The bookmark typed "1 Tab Cover Return" is an outline item "Cover"
    // that leads to the first page, as pypdf reads the output; a title with
    // a space comes through whole, and the list was never emptied.
    void typed_bookmarks_are_the_outline_written() {
        const auto python = test::pypdf_python();
        if (!python) QSKIP("no pypdf");
        test::temp_folder t;
        test::write_bytes(t / "a.pdf", test::simple_pdf(3));
        app_state state;
        opened w = open_window(QStringLiteral("bookmarks"), state, t);
        QVERIFY(w.window && w.view);
        send_keys(w.window.get(), w.view,
                  keys_of("press:add_button|1|Tab|Cover|Return|press:add_button|3|Tab|Chapter One|Return"));
        state.files = {t / "a.pdf"};
        auto* tool = qobject_cast<orvane::ui::tool_window*>(w.window.get());
        QVERIFY(tool);
        const QString shown = test::message_of([&] { tool->do_action(); });
        QCOMPARE(shown, QStringLiteral("Bookmarks added to a_bookmarks.pdf"));
        const fs::path out = t / "a_bookmarks.pdf";
        QVERIFY_QPDF_CHECK_OK(out);
        const test::run_result read = test::run_program(
            {*python, "-c",
             "import sys\nfrom pypdf import PdfReader\nr = PdfReader(sys.argv[1])\n"
             "for o in r.outline: print(o.title + '|' + str(r.get_destination_page_number(o)))",
             out.string()});
        QCOMPARE(read.exit_code, 0);
        QCOMPARE(QString::fromStdString(read.output), QStringLiteral("Cover|0\nChapter One|2\n"));
    }
};

QTEST_MAIN(table_keys_test)
#include "table_keys_qtest.moc"
