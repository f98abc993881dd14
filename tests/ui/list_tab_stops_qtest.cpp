// Tab through the lists and tables of the real windows, pressed as a user
// presses it: a list or table takes one Tab stop and Tab leaves it for the
// control laid after it, from a clicked cell that did not open and from the
// last cell of a row being edited; what was typed into the cell before Tab
// stays in it. (Tab along a row's cells is table_keys_qtest's.) The
// controls Tab reaches were read by
// hand from each window's picture as it opens: the buttons beside a list
// come after it ("+" beside Split's Parts, "-" beside Combine's and the
// Scripts window's file lists, New beside the bookmarks), else the control
// below it (Text Color under Variable Data's items, the action button under
// Colour Strip's lines) or beside it along its first row (Select files to
// Process beside the Script Sequence).

#include <filesystem>
#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "images/jpeg_fixtures.h"
#include "scripts/scripts_window.h"
#include "support/pdf_tools.h"
#include "tools/album/album_window.h"
#include "tools/pages/split/split_window.h"
#include "tools/window_registry.h"
#include "ui/list_tab_stops.h"
#include "ui/tool_windows.h"

using orvane::app_state;
namespace test = orvane::test;

namespace {

QString id_of(const QWidget* w) {
    if (!w) return QStringLiteral("(nothing)");
    QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) name += " \"" + b->text() + "\"";
    return name;
}

QWidget* focused() { return QApplication::focusWidget(); }

// Whether the focus is in `list`: on it, or on one of its cell editors.
bool focus_in(const QAbstractItemView* list) {
    for (QWidget* w = focused(); w; w = w->parentWidget())
        if (w == list) return true;
    return false;
}

void tab(int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(focused(), Qt::Key_Tab);
}

void shown_and_active(QWidget* w) {
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// A click in the middle of a cell, as a user clicks it.
void click_cell(QAbstractItemView* list, const QModelIndex& cell) {
    list->scrollTo(cell);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
}

// The cell a list shows at row and column.
QModelIndex cell_of(QAbstractItemView* list, int row, int column) {
    return list->model()->index(row, column);
}

// Rows put straight into a table that fills itself from a file or a script
// (the page details of a loaded file, a sequence of steps): what the Tab
// key does with them is the table's, whatever the rows hold.
void put_rows(QTableWidget* table, int rows) {
    table->setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < table->columnCount(); ++c)
            table->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1").arg(r + c + 1)));
}

QAbstractButton* button(QWidget* window, const char* name) {
    auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (!b) qWarning("no button %s", name);
    return b;
}

QAbstractItemView* named_list(QWidget* window, const char* name) {
    return window->findChild<QAbstractItemView*>(QString::fromLatin1(name));
}

}  // namespace

class list_tab_stops_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }

    // The application has it from its start, without a window asking, and
    // every list of every window and dialog leaves the Tab key to the
    // window.
    void every_list_of_every_window_leaves_tab_to_the_window() {
        QVERIFY(orvane::ui::lists_keep_one_tab_stop(*QCoreApplication::instance()));
        std::vector<std::pair<std::string, bool>> keys;
        for (const auto& k : orvane::ui::registered_window_keys()) keys.push_back({k, false});
        for (const auto& k : orvane::ui::registered_dialog_names()) keys.push_back({k, true});
        int lists = 0;
        for (const auto& [key, dialog] : keys) {
            app_state state;
            state.pref_unit = "mm";
            auto window = dialog ? orvane::ui::make_registered_dialog(key, nullptr, state)
                                 : orvane::ui::make_registered_window(key, nullptr, state);
            QVERIFY(window);
            window->show();
            QApplication::processEvents();
            for (auto* view : window->findChildren<QAbstractItemView*>()) {
                if (qobject_cast<QHeaderView*>(view)) continue;
                ++lists;
                QVERIFY2(!view->tabKeyNavigation(), (key + ": " + id_of(view).toStdString()).c_str());
            }
            window->hide();
        }
        // Split, Colour Strip, Variable Data (two), Scripts (four), Manual,
        // OPA marks, Bookmarks, Page Labels, Combine, the album, its
        // defaults, the paper defaults, the analysis, information and
        // stream windows, Shapes and the variables dialog: none passed by.
        QVERIFY2(lists >= 18, qPrintable(QString::number(lists)));
    }

    // A cell clicked that opens for no typing, or the last cell of a row,
    // then Tab: the control laid after the list, and Shift+Tab back to the
    // list.
    void tab_leaves_a_clicked_list_for_the_control_after_it_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("adds");  // the button that adds a row, clicked twice; empty: rows put in
        QTest::addColumn<int>("column");    // of the cell clicked, in the second row
        QTest::addColumn<QString>("reached");
        QTest::newRow("split: Parts, Tab, +") << "split"
                                              << "parts"
                                              << "" << 0 << "add_part \"+\"";
        QTest::newRow("color_strip: a line's Align, Tab, the action button")
            << "color_strip"
            << "strip_box"
            << "PushButton1" << 2 << "orvane::ui::drop_button \"Add Color Registration Marks\"";
        QTest::newRow("color_strip: a line's Text, Tab, the action button")
            << "color_strip"
            << "strip_box"
            << "PushButton1" << 5 << "orvane::ui::drop_button \"Add Color Registration Marks\"";
        QTest::newRow("variable_data: an item's Align, Tab, Text Color")
            << "variable_data"
            << "variable_box"
            << "PushButton1" << 3 << "text_color_picker";
        QTest::newRow("bookmarks: Title, Tab, New") << "bookmarks"
                                                    << "bookmark_box"
                                                    << "add_button" << 1 << "new_button \"New\"";
        QTest::newRow("manual: page details, Tab, +R") << "manual"
                                                       << "page_details"
                                                       << "" << 1 << "rep_button \"+R\"";
        QTest::newRow("combine: Files to combine, Tab, -") << "combine"
                                                           << "file_list"
                                                           << "" << 0 << "PushButton1 \"-\"";
    }
    void tab_leaves_a_clicked_list_for_the_control_after_it() {
        QFETCH(QString, key);
        QFETCH(QString, list);
        QFETCH(QString, adds);
        QFETCH(int, column);
        QFETCH(QString, reached);
        app_state state;
        state.pref_unit = "mm";
        auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        QVERIFY(window);
        shown_and_active(window.get());
        QAbstractItemView* view = named_list(window.get(), qPrintable(list));
        QVERIFY(view);
        if (!adds.isEmpty()) {
            QTest::mouseClick(button(window.get(), qPrintable(adds)), Qt::LeftButton);
            QTest::mouseClick(button(window.get(), qPrintable(adds)), Qt::LeftButton);
        } else if (auto* table = qobject_cast<QTableWidget*>(view); table && table->rowCount() < 2) {
            put_rows(table, 3);
        } else if (auto* tree = qobject_cast<QTreeWidget*>(view)) {
            for (const char* name : {"a.pdf", "b.pdf", "c.pdf"})
                tree->addTopLevelItem(new QTreeWidgetItem({QString::fromLatin1(name), QStringLiteral("/x")}));
        }
        QVERIFY(view->model()->rowCount() >= 2);
        click_cell(view, cell_of(view, 1, column));
        QVERIFY2(focus_in(view), qPrintable(id_of(focused())));
        tab();
        QCOMPARE(id_of(focused()), reached);
        QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), static_cast<QWidget*>(view));
        // And once more from the list itself, with no cell being edited.
        tab();
        QCOMPARE(id_of(focused()), reached);
    }

    // The case a user met: the second part clicked, Tab five times, 77
    // typed: the 77 lands in no part. Tab goes on round the window and back
    // to the list, reaching "+", "-" and "C" beside it on the way.
    void split_parts_hand_tab_to_the_buttons_beside_them() {
        app_state state;
        orvane::ui::split_window w(nullptr, state);
        shown_and_active(&w);
        QTableWidget* parts = w.parts();
        QCOMPARE(parts->rowCount(), 2);
        click_cell(parts, cell_of(parts, 1, 0));
        QVERIFY(focus_in(parts));
        tab(5);
        QVERIFY2(!focus_in(parts), qPrintable(id_of(focused())));
        QTest::keyClicks(focused(), "77");
        QCOMPARE(parts->rowCount(), 2);
        for (int r = 0; r < 2; ++r) QCOMPARE(parts->item(r, 0)->text(), QStringLiteral("1"));

        click_cell(parts, cell_of(parts, 1, 0));
        QStringList reached;
        for (int i = 0; i < 60 && (reached.isEmpty() || !focus_in(parts)); ++i) {
            tab();
            reached << id_of(focused());
        }
        QVERIFY2(focus_in(parts), qPrintable(reached.join(QStringLiteral(", "))));
        QCOMPARE(reached.front(), QStringLiteral("add_part \"+\""));
        for (const char* beside : {"del_part \"-\"", "clear_parts \"C\""})
            QVERIFY2(reached.contains(QString::fromLatin1(beside)), beside);
    }

    // The last cell of a row being edited: what was typed stays in the cell,
    // and Tab goes on as it goes from the list.
    void a_rows_last_cell_keeps_what_was_typed_and_hands_tab_on_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("adds");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reached");
        QTest::newRow("split: the second part") << "split"
                                                << "parts"
                                                << "" << 0 << "3"
                                                << "add_part \"+\"";
        QTest::newRow("color_strip: a line's Text")
            << "color_strip"
            << "strip_box"
            << "PushButton1" << 5 << "Cyan"
            << "orvane::ui::drop_button \"Add Color Registration Marks\"";
        QTest::newRow("variable_data: an item's colour") << "variable_data"
                                                         << "variable_box"
                                                         << "PushButton1" << 10 << "0 0 0 1"
                                                         << "text_color_picker";
        QTest::newRow("bookmarks: a bookmark's Title") << "bookmarks"
                                                       << "bookmark_box"
                                                       << "add_button" << 1 << "Chapter"
                                                       << "new_button \"New\"";
    }
    void a_rows_last_cell_keeps_what_was_typed_and_hands_tab_on() {
        QFETCH(QString, key);
        QFETCH(QString, list);
        QFETCH(QString, adds);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, reached);
        app_state state;
        state.pref_unit = "mm";
        auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        QVERIFY(window);
        shown_and_active(window.get());
        QAbstractItemView* view = named_list(window.get(), qPrintable(list));
        QVERIFY(view);
        if (!adds.isEmpty()) {
            QTest::mouseClick(button(window.get(), qPrintable(adds)), Qt::LeftButton);
            QTest::mouseClick(button(window.get(), qPrintable(adds)), Qt::LeftButton);
        }
        const QModelIndex cell = cell_of(view, 1, column);
        click_cell(view, cell);
        auto* editor = qobject_cast<QLineEdit*>(focused());
        QVERIFY2(editor && focus_in(view), qPrintable(id_of(focused())));
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        tab();
        QCOMPARE(id_of(focused()), reached);
        QCOMPARE(cell.data().toString(), typed);
        QVERIFY(view->viewport()->findChildren<QLineEdit*>().isEmpty() ||
                !view->viewport()->findChild<QLineEdit*>()->isVisible());
    }

    // The album's Res cell, the last of a row typed while pictures are not
    // split: a resolution typed, Tab, the control after the list; the
    // resolution stays as typed.
    void the_albums_size_cells_hand_tab_on() {
        test::temp_folder folder;
        const std::string jpeg = test::made_jpeg({"-jpeg", "-r", "144"});
        const std::vector<std::filesystem::path> jpegs{folder / "a.jpg", folder / "b.jpg"};
        for (const auto& j : jpegs) test::write_bytes(j, jpeg);
        app_state state;
        state.pref_unit = "in";
        state.album_formats_folder = folder / "album_format.txt";
        orvane::ui::album_window w(nullptr, state);
        shown_and_active(&w);
        w.take_jpegs(jpegs, false);
        QTreeWidget* list = w.file_list();
        QCOMPARE(list->topLevelItemCount(), 2);
        // Where Tab goes from the list itself.
        list->setFocus(Qt::TabFocusReason);
        tab();
        QWidget* after_list = focused();
        QVERIFY(!focus_in(list));
        for (const int row : {0, 1}) {
            click_cell(list, cell_of(list, row, 3));
            auto* editor = qobject_cast<QLineEdit*>(focused());
            QVERIFY2(editor && focus_in(list), qPrintable(id_of(focused())));
            editor->selectAll();
            QTest::keyClicks(editor, "200");
            tab();
            QCOMPARE(focused(), after_list);
            QCOMPARE(list->topLevelItem(row)->text(3), QStringLiteral("200"));
        }
        // A window closed while a cell is being edited goes quietly.
        click_cell(list, cell_of(list, 0, 1));
        QVERIFY(qobject_cast<QLineEdit*>(focused()));
    }

    // The Scripts window's two lists: Script Sequence hands Tab to Select
    // files to Process beside it, Files to Process to "-" beside it.
    void the_scripts_lists_hand_tab_on() {
        app_state state;
        auto window = orvane::ui::make_registered_window("script", nullptr, state);
        QVERIFY(window);
        auto* w = qobject_cast<orvane::ui::scripts_window*>(window.get());
        QVERIFY(w);
        shown_and_active(w);
        put_rows(w->sequence(), 3);
        put_rows(w->file_list(), 3);
        click_cell(w->sequence(), cell_of(w->sequence(), 1, 0));
        QVERIFY(focus_in(w->sequence()));
        tab();
        QCOMPARE(focused(), static_cast<QWidget*>(w->select_files_button()));
        click_cell(w->file_list(), cell_of(w->file_list(), 1, 0));
        QVERIFY(focus_in(w->file_list()));
        tab();
        QCOMPARE(focused(), static_cast<QWidget*>(w->file_remove_button()));
        QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), static_cast<QWidget*>(w->file_list()));
    }
};

QTEST_MAIN(list_tab_stops_test)
#include "list_tab_stops_qtest.moc"
