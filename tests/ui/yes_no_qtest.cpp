#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>

#include "modal.h"
#include "ui/yes_no.h"

using orvane::ui::clarification;
using orvane::ui::confirm;
using orvane::ui::testing::button;
using orvane::ui::testing::when_modal;

class YesNoTest : public QObject {
    Q_OBJECT
private slots:
    void shows_question_with_two_buttons() {
        QString text, title;
        int buttons = 0;
        when_modal<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            title = box->windowTitle();
            buttons = static_cast<int>(box->buttons().size());
            QVERIFY(button(box, "Yes") && button(box, "No"));
            button(box, "Yes")->click();
        });
        QVERIFY(confirm("Overwrite existing file ? "));
        QCOMPARE(text, QString("Overwrite existing file ? "));
        QCOMPARE(buttons, 2);
        QVERIFY(title.isEmpty());
    }

    void every_answer_but_yes_is_false_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("expected");
        QTest::newRow("yes") << "yes" << true;
        QTest::newRow("no") << "no" << false;
        QTest::newRow("escape key") << "escape" << false;
        QTest::newRow("close control") << "close" << false;
    }
    void every_answer_but_yes_is_false() {
        QFETCH(QString, how);
        QFETCH(bool, expected);
        when_modal<QMessageBox>([how](QMessageBox* box) {
            if (how == "yes") button(box, "Yes")->click();
            if (how == "no") button(box, "No")->click();
            if (how == "escape") QTest::keyClick(box, Qt::Key_Escape);
            if (how == "close") box->close();
        });
        QCOMPARE(confirm("Delete ?"), expected);
        when_modal<QMessageBox>([how](QMessageBox* box) {
            if (how == "yes") button(box, "Yes")->click();
            if (how == "no") button(box, "No")->click();
            if (how == "escape") QTest::keyClick(box, Qt::Key_Escape);
            if (how == "close") box->close();
        });
        QCOMPARE(clarification("Quit?"), expected);
    }

    void empty_question_and_questions_in_a_row() {
        int buttons = 0;
        when_modal<QMessageBox>([&](QMessageBox* box) {
            buttons = static_cast<int>(box->buttons().size());
            button(box, "Yes")->click();
        });
        QVERIFY(confirm(QString()));
        QCOMPARE(buttons, 2);
        // The first answer does not carry over into the next box.
        when_modal<QMessageBox>([](QMessageBox* box) { button(box, "No")->click(); });
        QVERIFY(!confirm("Clear ?"));
    }
};

QTEST_MAIN(YesNoTest)
#include "yes_no_qtest.moc"
