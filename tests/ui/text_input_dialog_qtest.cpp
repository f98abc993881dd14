/*
 * Drives the modal text dialog from inside its own event loop and compares what run returns with
 * the text it was given. A handler is armed with when_modal before run is called, because run
 * blocks until the dialog closes and the handler is what edits, clicks and ends it. The tests of
 * the first state and of the file button build the dialog directly and work on its controls
 * without run.
 */
#include <QCheckBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QtTest>

#include "modal.h"
#include "ui/text_input_dialog.h"

using orvane::ui::get_input;
using orvane::ui::testing::when_modal;

class TextInputTest : public QObject {
    Q_OBJECT
private slots:
    void opens_on_the_callers_text() {
        get_input dialog("Job (A)\nline two");
        QCOMPARE(dialog.windowTitle(), QString("Text Input"));
        QCOMPARE(dialog.text_area()->toPlainText(), QString("Job (A)\nline two"));
        QVERIFY(dialog.brackets()->isChecked());
        QCOMPARE(dialog.brackets()->text(), QString("Validate Brackets"));
        QCOMPARE(dialog.ok_button()->text(), QString("OK"));
        QCOMPARE(dialog.cancel_button()->text(), QString("CANCEL"));
        QCOMPARE(dialog.file_path_button()->text(), QString("File Path"));
        // Return pressed on a control that does not use the key itself would press a default
        // button and so end the dialog.
        QVERIFY(!dialog.ok_button()->isDefault());
    }

    void ok_returns_the_text_cancel_and_close_return_the_callers() {
        when_modal<get_input>([](get_input* d) {
            d->text_area()->setPlainText("edited (1)");
            d->ok_button()->click();
        });
        QCOMPARE(get_input::run("start"), QString("edited (1)"));

        when_modal<get_input>([](get_input* d) {
            d->text_area()->setPlainText("typed");
            d->cancel_button()->click();
        });
        QCOMPARE(get_input::run("start"), QString("start"));

        when_modal<get_input>([](get_input* d) {
            d->text_area()->setPlainText("typed");
            d->close();
        });
        QCOMPARE(get_input::run("start"), QString("start"));

        // A null and an empty QString compare equal, so this holds for either as the result.
        when_modal<get_input>([](get_input* d) { d->ok_button()->click(); });
        QCOMPARE(get_input::run(QString()), QString());
    }

    void unbalanced_brackets_keep_the_dialog_open() {
        QString message;
        bool still_open = false;
        when_modal<get_input>([&](get_input* d) {
            d->text_area()->setPlainText("((a)");
            // The box handler is armed before the click, since the click on OK does not return
            // until the box is closed.
            when_modal<QMessageBox>([&](QMessageBox* box) {
                message = box->text();
                box->accept();
            });
            d->ok_button()->click();
            // Read after the box is gone: the refused OK has come back and the dialog is still up
            // with its text.
            still_open = d->isVisible();
            QCOMPARE(d->text(), QString("((a)"));
            // Unticked, the same text is stored without a question.
            d->brackets()->setChecked(false);
            d->ok_button()->click();
        });
        QCOMPARE(get_input::run("before"), QString("((a)"));
        QCOMPARE(message, QString("Brackets are not balanced."));
        QVERIFY(still_open);
    }

    void balanced_totals_pass_whatever_the_order() {
        // The first text has one opening and one closing bracket, so its totals match although
        // they stand in the wrong order.
        for (const QString& text : {QString(")("), QString("[x] {y} (z)")}) {
            when_modal<get_input>([&](get_input* d) {
                d->text_area()->setPlainText(text);
                d->ok_button()->click();
            });
            QCOMPARE(get_input::run("x"), text);
        }
    }

    // start and length describe the selection: 2 and 2 in "a-XY-b" select "XY". Length 0 is a bare
    // cursor, where the path is inserted.
    void file_path_replaces_the_selection_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cursor at start") << "abc" << 0 << 0 << "/tmp/in.pdf"
                                         << "/tmp/in.pdfabc";
        QTest::newRow("all selected") << "abc" << 0 << 3 << "/tmp/in.pdf"
                                      << "/tmp/in.pdf";
        QTest::newRow("middle selection") << "a-XY-b" << 2 << 2 << "/t/x y.pdf"
                                          << "a-/t/x y.pdf-b";
        QTest::newRow("at end") << "see " << 4 << 0 << "/t/f.pdf"
                                << "see /t/f.pdf";
        // An empty path stands for a file dialog that was cancelled.
        QTest::newRow("cancelled") << "abc" << 1 << 1 << ""
                                   << "abc";
    }
    void file_path_replaces_the_selection() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        get_input dialog(text);
        dialog.set_file_chooser([chosen](QWidget*) { return chosen; });
        QTextCursor cursor = dialog.text_area()->textCursor();
        cursor.setPosition(start);
        // The first setPosition drops the anchor at start and this one moves only the cursor.
        // textCursor() gives a copy, so the selection counts once it is set back on the text area.
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        dialog.text_area()->setTextCursor(cursor);
        dialog.file_path_button()->click();
        QCOMPARE(dialog.text(), expected);
        // A cancelled choice must keep the selection as well as the text: "b" of "abc" stays
        // selected.
        if (chosen.isEmpty()) {
            QCOMPARE(dialog.text_area()->textCursor().selectedText(), text.mid(start, length));
        }
    }

    // The first opening is left unticked and cancelled, the second only reads the box, so a state
    // kept between dialogs would show.
    void every_opening_starts_ticked() {
        when_modal<get_input>([](get_input* d) {
            d->brackets()->setChecked(false);
            d->cancel_button()->click();
        });
        get_input::run("a");
        bool ticked = false;
        when_modal<get_input>([&](get_input* d) {
            ticked = d->brackets()->isChecked();
            d->cancel_button()->click();
        });
        get_input::run("a");
        QVERIFY(ticked);
    }
};

QTEST_MAIN(TextInputTest)
#include "text_input_dialog_qtest.moc"
