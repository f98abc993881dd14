/*
 * Drives the variable form both ways: built directly, so its table and filled() can be read
 * without a modal loop, and through run(), which returns the finished text. For run() and for the
 * editor that a key click opens, a when_modal callback is set up first, because the call or click
 * that opens the window returns only once it is closed. Values go in through table cells, and the
 * checks compare the resulting text.
 */
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "modal.h"
#include "ui/text_input_dialog.h"
#include "ui/variable_input_dialog.h"

using orvane::ui::get_input;
using orvane::ui::get_variables;
using orvane::ui::testing::when_modal;

namespace {

// Each row must hold an item in column c, blank or not, since item() returns null for a cell never
// set.
QStringList column(QTableWidget* list, int c) {
    QStringList cells;
    for (int r = 0; r < list->rowCount(); ++r) cells << list->item(r, c)->text();
    return cells;
}

// visualItemRect gives viewport coordinates, so the click goes to the viewport, not to the table
// around it.
void click_cell(QTableWidget* list, int row, int c) {
    const QRect rect = list->visualItemRect(list->item(row, c));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

}  // namespace

class VariableInputTest : public QObject {
    Q_OBJECT
private slots:
    // Names match without regard to case and the first spelling is kept: {name}, {name} and {NAME}
    // share the row "name". The empty pair {} gets a row of its own, with a blank key.
    void one_row_per_distinct_name() {
        get_variables form("Data for Job Description", "Job {name} for {Client}, {name} / {NAME} {}");
        QCOMPARE(form.windowTitle(), QString("Data for Job Description"));
        QCOMPARE(form.template_area()->toPlainText(), QString("Job {name} for {Client}, {name} / {NAME} {}"));
        QVERIFY(form.template_area()->isReadOnly());
        QCOMPARE(form.var_list()->horizontalHeaderItem(0)->text(), QString("Key"));
        QCOMPARE(form.var_list()->horizontalHeaderItem(1)->text(), QString("Value"));
        QCOMPARE(column(form.var_list(), 0), (QStringList{"name", "Client", ""}));
        QCOMPARE(column(form.var_list(), 1), (QStringList{"", "", ""}));
    }

    void ok_fills_every_occurrence_cancel_keeps_template() {
        const QString tmpl = "Job {name} for {Client}: {NAME}{}\nend }";
        when_modal<get_variables>([](get_variables* f) {
            f->var_list()->item(0, 1)->setText("42");
            // A value holding braces must come out as typed, not be read as another variable. The
            // third row, for {}, stays blank, so that pair vanishes from the result, while the
            // lone } after "end" stays.
            f->var_list()->item(1, 1)->setText("{Acme}");
            f->ok_button()->click();
        });
        QCOMPARE(get_variables::run("Data for Plate Description", tmpl),
                 QString("Job 42 for {Acme}: 42\nend }"));

        // A value is entered before cancelling, so a result equal to the template shows that the
        // entry was discarded.
        when_modal<get_variables>([](get_variables* f) {
            f->var_list()->item(0, 1)->setText("42");
            f->cancel_button()->click();
        });
        QCOMPARE(get_variables::run("t", tmpl), tmpl);

        when_modal<get_variables>([](get_variables* f) {
            f->var_list()->item(0, 1)->setText("42");
            f->close();
        });
        QCOMPARE(get_variables::run("t", tmpl), tmpl);
    }

    // A name runs from the first { to the next }, so {{a} gives the key "{a" and is replaced
    // whole. A { with no } after it stays plain text.
    void nested_and_unclosed_braces() {
        get_variables form("t", "two {{a} opens, then {open");
        QCOMPARE(column(form.var_list(), 0), QStringList{"{a"});
        form.var_list()->item(0, 1)->setText("V");
        QCOMPARE(form.filled(), QString("two V opens, then {open"));
    }

    void template_without_braces() {
        // No window is shown for it; the template comes straight back.
        QCOMPARE(get_variables::run("t", "plain text"), QString("plain text"));
        get_variables form("t", "plain text");
        QCOMPARE(form.var_list()->rowCount(), 0);
        QCOMPARE(form.filled(), QString("plain text"));
    }

    void key_click_edits_value_in_text_input() {
        get_variables form("t", "{a} and {b}");
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.var_list()->item(0, 1)->setText("old");

        QString offered;
        when_modal<get_input>([&](get_input* d) {
            offered = d->text();
            d->text_area()->setPlainText("new (1)");
            d->ok_button()->click();
        });
        // The click returns after the callback has closed the editor, so offered and the cell can
        // be checked at once.
        click_cell(form.var_list(), 0, 0);
        QCOMPARE(offered, QString("old"));
        QCOMPARE(form.var_list()->item(0, 1)->text(), QString("new (1)"));

        when_modal<get_input>([](get_input* d) {
            d->text_area()->setPlainText("dropped");
            d->cancel_button()->click();
        });
        click_cell(form.var_list(), 0, 0);
        QCOMPARE(form.var_list()->item(0, 1)->text(), QString("new (1)"));
        // {b} was never given a value, so it is filled with nothing and the text ends in a space.
        QCOMPARE(form.filled(), QString("new (1) and "));
    }

    void value_click_edits_in_place() {
        get_variables form("t", "{a}");
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        click_cell(form.var_list(), 0, 1);
        auto* editor = form.var_list()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor && editor->isVisible());
        QTest::keyClicks(editor, "typed");
        QTest::keyClick(editor, Qt::Key_Return);
        // Polled, because the delegate may commit the text only once the event loop runs after
        // Return.
        QTRY_COMPARE(form.filled(), QString("typed"));
    }

    void ok_keeps_a_value_still_being_typed() {
        when_modal<get_variables>([](get_variables* f) {
            click_cell(f->var_list(), 0, 1);
            auto* editor = f->var_list()->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor && editor->isVisible());
            editor->setFocus();
            QTest::keyClicks(editor, "late");
            // click() does not move the focus, so the cell editor is still open with "late"
            // uncommitted when OK is handled.
            f->ok_button()->click();
        });
        QCOMPARE(get_variables::run("t", "<{a}>"), QString("<late>"));
    }
};

QTEST_MAIN(VariableInputTest)
#include "variable_input_dialog_qtest.moc"
