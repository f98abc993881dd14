// Where the focus stands as each window of the window table and each dialog
// of the dialog table opens, as a user opens it: the control a table
// written by hand from each window's layout names. That is where the user
// types first (a window's first field in its reading order), or where the
// window's own opening puts it (Tile's overlap, Resize's top margin); a
// window with nothing to type into opens on its first control. The test
// never sets the focus itself.

#include <map>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "state/app_state.h"
#include "support/window_rows.h"
#include "tools/window_registry.h"
#include "ui/tool_windows.h"

using orvane::app_state;

namespace {

// A control as the tab-order table names it: its object name, its class
// where it has none, or its caption in quotes.
QString id_of(const QWidget* w) {
    if (!w) return QStringLiteral("nothing");
    const QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && w->objectName().isEmpty())
        return '"' + b->text() + '"';
    return name;
}

// Written from each window's picture and its fields: the control that holds
// the focus as the window opens.
const std::map<QString, QString>& first_focus_table() {
    static const std::map<QString, QString> table{
        {"add_text", "num_start"},
        {"blank_page", "fblanks"},
        {"blank_pdf", "page_width"},
        {"bookmarks", "add_button"},  // "Add": nothing is typed before a row is added
        {"centre_pin", "sec_pages"},
        {"color_strip", "PushButton3"},  // "New": nothing is typed before a row is added
        {"combine", "PushButton4"},  // "Select files to combine": the page fields are for modes not chosen
        {"data_generator", "start_num"},
        {"defaults", "set_name"},  // no set stored: a new one is named first
        {"duplicate", "times"},
        {"flate", "filename"},
        {"gang", "sh_wd"},
        {"join", "jpages"},
        {"jpeg_pdf", "sh_wd"},
        {"manual", "sh_wd"},
        {"opa_marks", "opa_dia"},
        {"opacity", "stroke_opacity_value"},
        {"page", "ex_pages"},
        {"page_labels", "label_box"},  // nothing to type before a row is added
        {"pagebox", "topm"},
        {"pdf_analyzer", "PushButton16"},  // "Select": a file is chosen first
        {"pdf_info", "PushButton16"},
        {"pdf_view", "action_button"},  // its fields only show places
        {"resize", "topm"},
        {"rotate", "rotate_flip_0"},
        {"scale", "s_width"},
        {"script", "QLineEdit"},
        {"shapes", "p_x1"},
        {"signature", "job_desc"},
        {"single_copy", "sh_wd"},
        {"split", "split_into"},
        {"ss_perfect", "ss_or_perfect_0"},
        {"tile", "overlap"},
        {"ups", "sh_wd"},
        {"variable_data", "num_start"},
        {"dialog album_defaults", "sh_wd"},  // its opening loads a format, which ends in the sheet width
        {"dialog album_desc", "TextArea1"},
        {"dialog album_name", "album_name"},
        {"dialog cmyk_values", "QLineEdit"},
        {"dialog help", "QPlainTextEdit"},
        {"dialog input", "QPlainTextEdit"},
        {"dialog user_message", "QTextEdit"},
        {"dialog variables", "QTableWidget"},  // the values are typed in the list; the template is read only
    };
    return table;
}

}  // namespace

class first_focus_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { orvane::tools::register_windows(); }

    void every_window_and_dialog_opens_with_the_focus_where_the_user_types_first_data() {
        orvane::test::add_window_and_dialog_rows();
    }
    void every_window_and_dialog_opens_with_the_focus_where_the_user_types_first() {
        QFETCH(QString, key);
        QFETCH(bool, dialog);
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        const auto expected = first_focus_table().find(row);
        QVERIFY2(expected != first_focus_table().end(), qPrintable(row + " is not in the table"));
        app_state state;
        state.pref_unit = "mm";
        auto window = dialog ? orvane::ui::make_registered_dialog(key.toStdString(), nullptr, state)
                             : orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        const QString got =
            focus && focus->window() == window.get() ? id_of(focus) : QStringLiteral("outside");
        window->hide();
        QCOMPARE(got, expected->second);
    }

    // The field the focus stands in takes what is typed at once: its whole
    // text is replaced, as the user sees it selected.
    void what_is_typed_first_lands_in_that_field_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        QTest::newRow("tile: overlap") << "tile"
                                       << "overlap";
        QTest::newRow("ups: sheet width") << "ups"
                                          << "sh_wd";
        QTest::newRow("shapes: origin x") << "shapes"
                                          << "p_x1";
        QTest::newRow("blank_pdf: page width") << "blank_pdf"
                                               << "page_width";
    }
    void what_is_typed_first_lands_in_that_field() {
        QFETCH(QString, key);
        QFETCH(QString, field);
        app_state state;
        state.pref_unit = "mm";
        auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        auto* f = window->findChild<QLineEdit*>(field);
        QVERIFY(f);
        const QString text = f->text();
        window->hide();
        QCOMPARE(text, QStringLiteral("12"));
    }
};

QTEST_MAIN(first_focus_test)
#include "first_focus_qtest.moc"
