/*
 * Drives the CMYK value dialog through its fields, sliders, preview and buttons, and checks the
 * colour text it hands back. That text holds four fractions in the order cyan, magenta, yellow,
 * black, while the fields and sliders show percentages. Some tests build the dialog directly and
 * read it without showing it. The others call run(), which returns once the dialog is closed, so
 * their when_modal handler has to be in place before the call.
 */
#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include "cmyk_fields.h"
#include "modal.h"
#include "ui/cmyk_values_dialog.h"

using orvane::ui::cmyk_values;
using orvane::ui::testing::button;
using orvane::ui::testing::field_texts;
using orvane::ui::testing::set_fields;
using orvane::ui::testing::when_modal;

namespace {

// Gives the sliders in ink order, cyan to black, the same order as field_texts, so a row's two
// lists can be compared position by position.
QList<int> slider_values(const cmyk_values& d) {
    QList<int> values;
    for (int i = 0; i < 4; ++i) values << d.slider(static_cast<cmyk_values::ink>(i))->value();
    return values;
}

}  // namespace

class CmykValuesTest : public QObject {
    Q_OBJECT
private slots:
    // A stored fraction times 100 gives the field's text: ".2" opens as "20". The "fraction" row
    // shows where field and slider part: .655 reads "65.5" in the field, but the slider holds
    // whole numbers and stands at 65.
    void opens_on_the_stored_colour_data() {
        QTest::addColumn<QString>("cmyk");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QList<int>>("sliders");
        QTest::newRow("black") << "0 0 0 1" << QStringList{"0", "0", "0", "100"} << QList<int>{0, 0, 0, 100};
        QTest::newRow("gray 20") << "0 0 0 .2" << QStringList{"0", "0", "0", "20"} << QList<int>{0, 0, 0, 20};
        QTest::newRow("custom") << ".65 0 1 0" << QStringList{"65", "0", "100", "0"}
                                << QList<int>{65, 0, 100, 0};
        QTest::newRow("fraction") << ".655 .5 0 0" << QStringList{"65.5", "50", "0", "0"}
                                  << QList<int>{65, 50, 0, 0};
        QTest::newRow("white") << "0 0 0 0" << QStringList{"0", "0", "0", "0"} << QList<int>{0, 0, 0, 0};
    }
    void opens_on_the_stored_colour() {
        QFETCH(QString, cmyk);
        QFETCH(QStringList, fields);
        QFETCH(QList<int>, sliders);
        cmyk_values dialog(cmyk.toStdString());
        QCOMPARE(dialog.windowTitle(), QString("CMYK Color Values"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(field_texts(dialog), fields);
        QCOMPARE(slider_values(dialog), sliders);
        QVERIFY(dialog.ok_button()->isDefault());
    }

    // An empty stored colour counts as black, both in what the dialog shows and in what run()
    // returns on Cancel. A colour that is not empty comes back from Cancel as the text passed in.
    void empty_colour_opens_black_and_cancel_keeps_it() {
        QStringList fields;
        QColor preview;
        when_modal<cmyk_values>([&](cmyk_values* d) {
            fields = field_texts(*d);
            preview = d->preview_color();
            // Typed just before Cancel, so that the "0 0 0 1" expected from run() also proves that
            // edited fields are dropped.
            set_fields(d, {"10", "20", "30", "40"});
            d->cancel_button()->click();
        });
        QCOMPARE(cmyk_values::run(""), std::string("0 0 0 1"));
        QCOMPARE(fields, (QStringList{"0", "0", "0", "100"}));
        QCOMPARE(preview, QColor(0, 0, 0));

        when_modal<cmyk_values>([](cmyk_values* d) { d->cancel_button()->click(); });
        QCOMPARE(cmyk_values::run(".3 0 0 0"), std::string(".3 0 0 0"));
    }

    // Percentages are stored as fractions rounded to two decimals, without a leading zero: 12.7
    // gives .127 and then ".13", and 20 keeps both digits as ".20". Results that round to nothing
    // or to full are written "0" and "1", as with 0.4 and 99.6. Text that is no number counts as
    // 0, and values outside 0 to 100 are brought to the nearer end, so 150 is stored as "1" and
    // -20 as "0".
    void ok_stores_the_cmyk_text_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("stored");
        QTest::newRow("custom") << QStringList{"65", "0", "100", "0"} << ".65 0 1 0";
        QTest::newRow("all zero") << QStringList{"0", "0", "0", "0"} << "0 0 0 0";
        QTest::newRow("two decimals") << QStringList{"5", "20", "0.4", "99.6"} << ".05 .20 0 1";
        QTest::newRow("rounded") << QStringList{"12.7", "abc", "", "99"} << ".13 0 0 .99";
        QTest::newRow("black 100.0 alone") << QStringList{"0", "0", "x", "100.0"} << "0 0 0 1";
        QTest::newRow("out of range") << QStringList{"150", "-20", "0", "0"} << "1 0 0 0";
    }
    void ok_stores_the_cmyk_text() {
        QFETCH(QStringList, fields);
        QFETCH(QString, stored);
        when_modal<cmyk_values>([fields](cmyk_values* d) {
            set_fields(d, fields);
            d->ok_button()->click();
        });
        QCOMPARE(QString::fromStdString(cmyk_values::run("0 0 0 1")), stored);
    }

    // The link from field to slider must not write back, or "12.7" would turn into "12" and "abc"
    // into "0" while the user is still typing.
    void typed_value_stays_while_slider_and_preview_truncate() {
        cmyk_values dialog("0 0 0 0");
        dialog.field(cmyk_values::cyan)->setText("12.7");
        QCOMPARE(dialog.field(cmyk_values::cyan)->text(), QString("12.7"));
        QCOMPARE(dialog.slider(cmyk_values::cyan)->value(), 12);
        // Red is 255 times (1 - .12), or 224.4, shown as 224. The typed 12.7 would give about
        // 222.6, so the preview follows the cut-off value and not the field's text.
        QCOMPARE(dialog.preview_color(), QColor(224, 255, 255));
        dialog.field(cmyk_values::cyan)->setText("abc");
        QCOMPARE(dialog.slider(cmyk_values::cyan)->value(), 0);
        QCOMPARE(dialog.field(cmyk_values::cyan)->text(), QString("abc"));
        dialog.field(cmyk_values::magenta)->setText("250");
        // The slider stops at its end, 100, while the field keeps the "250" that was typed.
        QCOMPARE(dialog.slider(cmyk_values::magenta)->value(), 100);
        QCOMPARE(dialog.field(cmyk_values::magenta)->text(), QString("250"));
    }

    // The other direction: moving a slider does replace its field's text. Yellow 37 lowers blue to
    // 255 times .63, which is 160.65 and is shown as 161.
    void slider_writes_its_field() {
        cmyk_values dialog("0 0 0 0");
        dialog.slider(cmyk_values::yellow)->setValue(37);
        QCOMPARE(dialog.field(cmyk_values::yellow)->text(), QString("37"));
        QCOMPARE(dialog.preview_color(), QColor(255, 255, 161));
        // One Page Up from 0 moves the slider by its page step of 20, and the field follows for a
        // key press as it does for a value set by code.
        QTest::keyClick(dialog.slider(cmyk_values::black), Qt::Key_PageUp);
        QCOMPARE(dialog.field(cmyk_values::black)->text(), QString("20"));
    }

    void preview_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("white") << QStringList{"0", "0", "0", "0"} << QColor(255, 255, 255);
        QTest::newRow("black") << QStringList{"0", "0", "0", "100"} << QColor(0, 0, 0);
        QTest::newRow("cyan") << QStringList{"100", "0", "0", "0"} << QColor(0, 255, 255);
        // Half of 255 is 127.5 and is expected as 128, yet the next row's 229.5 is expected as
        // 229. Both values are compared exactly, so a change to the preview's arithmetic can break
        // one row and leave the other passing.
        QTest::newRow("black 50") << QStringList{"0", "0", "0", "50"} << QColor(128, 128, 128);
        QTest::newRow("black 10") << QStringList{"0", "0", "0", "10"} << QColor(229, 229, 229);
        // Black is added to the ink and the sum stops at 100%: red gets 60 + 60, so nothing is
        // left, while green and blue lose 60% and keep 102. Multiplying the two shares would leave
        // red at about 41 instead.
        QTest::newRow("cyan and black 60") << QStringList{"60", "0", "0", "60"} << QColor(0, 102, 102);
        QTest::newRow("negative") << QStringList{"-40", "0", "0", "0"} << QColor(255, 255, 255);
    }
    void preview() {
        QFETCH(QStringList, fields);
        QFETCH(QColor, expected);
        cmyk_values dialog("0 0 0 0");
        set_fields(&dialog, fields);
        QCOMPARE(dialog.preview_color(), expected);
    }

    // Full black together with another ink, here 1% yellow, brings up a question before the colour
    // is stored.
    void full_black_with_other_inks_asks_first() {
        // No: the dialog stays open with its values; Yes then stores.
        QString question;
        bool still_open = false;
        when_modal<cmyk_values>([&](cmyk_values* d) {
            set_fields(d, {"0", "0", "1", "100"});
            // The question runs inside the click on OK, so its handler is set within the outer one
            // and before that click. The click returns once the question has been answered.
            when_modal<QMessageBox>([&](QMessageBox* box) {
                question = box->text();
                button(box, "No")->click();
            });
            d->ok_button()->click();
            // Read straight after No, before the second OK closes the dialog. By the time run()
            // returns, the dialog has ended and could no longer show this.
            still_open = d->isVisible();
            QCOMPARE(field_texts(*d), (QStringList{"0", "0", "1", "100"}));
            when_modal<QMessageBox>([](QMessageBox* box) { button(box, "Yes")->click(); });
            d->ok_button()->click();
        });
        QCOMPARE(cmyk_values::run("0 0 0 1"), std::string("0 0 .01 1"));
        QCOMPARE(question, QString("Black is 100%. Ok to proceed ?"));
        QVERIFY(still_open);
    }

    // The two near misses: full black with no other ink, and other ink with black just short of
    // full. The test for 100% looks at the typed value, not the stored one: 99.9 asks nothing
    // although it is rounded to "1" in the stored text.
    void no_question_without_full_black_and_other_inks_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("stored");
        QTest::newRow("black alone") << QStringList{"0", "0", "0", "100"} << "0 0 0 1";
        QTest::newRow("black 99.9") << QStringList{"40", "0", "0", "99.9"} << ".40 0 0 1";
    }
    void no_question_without_full_black_and_other_inks() {
        QFETCH(QStringList, fields);
        QFETCH(QString, stored);
        bool asked = false;
        when_modal<cmyk_values>([&](cmyk_values* d) {
            set_fields(d, fields);
            // A question would run this check inside its own modal loop.
            QTimer::singleShot(0, [&] {
                if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    asked = true;
                    QApplication::activeModalWidget()->close();
                }
            });
            d->ok_button()->click();
        });
        QCOMPARE(QString::fromStdString(cmyk_values::run("0 0 0 0")), stored);
        // If OK closes the dialog at once, the timer may not have fired yet. This wait lets it run
        // while the flag it refers to still exists.
        QTest::qWait(20);
        QVERIFY(!asked);
    }
};

QTEST_MAIN(CmykValuesTest)
#include "cmyk_values_dialog_qtest.moc"
