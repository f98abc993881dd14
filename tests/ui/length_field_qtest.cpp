/*
 * Checks what a length field shows and reports as its text is typed, set from code and left. A
 * number with a unit's name is converted into the preferred unit during the change itself; a plain
 * number gets its two decimals only when the focus leaves. The two field classes convert alike but
 * format differently on leaving, so several tests run both over the same texts. The fields are
 * built anew in each test, and all but the focus test work without showing a window.
 */
#include <QFocusEvent>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "ui/length_field.h"

using orvane::geometry::unit;
using orvane::ui::change_report;
using orvane::ui::length_field;
using orvane::ui::measure;
using orvane::ui::measure_n;

namespace {

// Delivers the focus loss straight to the field and returns once it is handled, so the text can be
// compared at once without a window or real focus.
void leave(QLineEdit* field) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

}  // namespace

// Qt Test pairs slots by name: a slot ending in _data fills the rows, and its partner runs once
// per row.
class LengthFieldTest : public QObject {
    Q_OBJECT
private slots:
    void typing_a_unit_converts_at_once() {
        measure field;
        QStringList shown;
        // One key at a time shows the moment of conversion: "10m" still stands, and the second "m"
        // completes the unit. With no unit source set, the field converts into millimetres.
        for (const char* key : {"1", "0", "m", "m"}) {
            QTest::keyClicks(&field, key);
            shown << field.text();
        }
        QCOMPARE(shown, (QStringList{"1", "10", "10m", "10.00"}));
    }

    void typed_lengths_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("preferred");
        QTest::addColumn<QString>("shown");
        // 8.5 times 25.4 is 215.9, padded to two decimals.
        QTest::newRow("inches in mm") << "8.5in" << int(unit::mm) << "215.90";
        // 10 / 2.54 does not fit two decimals, so every digit is expected instead of a rounded
        // 3.94.
        QTest::newRow("cm in inches") << "10 cm" << int(unit::in) << "3.937007874015748";
        QTest::newRow("upper case unit") << "10 MM" << int(unit::cm) << "1.00";
        QTest::newRow("bare unit name") << "mm" << int(unit::mm) << "";
        // "min" ends in "in" but must not be taken for inches.
        QTest::newRow("min stays") << "min" << int(unit::mm) << "min";
        QTest::newRow("MAX stays") << "MAX" << int(unit::mm) << "MAX";
        // "1m" is no number: the text stays, for the run to refuse as typed.
        QTest::newRow("1min stays") << "1min" << int(unit::mm) << "1min";
        QTest::newRow("decimal comma before a unit stays") << "70,5cm" << int(unit::mm) << "70,5cm";
        // The text converts at the second "m"; the blank typed afterwards is then appended to
        // "10.00".
        QTest::newRow("blank after the unit") << "10 mm " << int(unit::mm) << "10.00 ";
    }
    void typed_lengths() {
        QFETCH(QString, typed);
        QFETCH(int, preferred);
        QFETCH(QString, shown);
        measure sizes;
        measure_n offsets;
        for (length_field* field :
             {static_cast<length_field*>(&sizes), static_cast<length_field*>(&offsets)}) {
            // The unit travels through the test data as an int, which needs no metatype
            // declaration, and is cast back here.
            field->set_unit_source([preferred] { return static_cast<unit>(preferred); });
            QTest::keyClicks(field, typed);
            QCOMPARE(field->text(), shown);
        }
    }

    void unit_is_read_at_every_change() {
        unit preferred = unit::mm;
        measure field;
        // Captured by reference, so the later assignment reaches the same callback; a field that
        // remembered its first answer would show 25.40 again.
        field.set_unit_source([&] { return preferred; });
        field.set_text("25.4mm", change_report::silent);
        QCOMPARE(field.text(), QString("25.40"));
        preferred = unit::in;
        field.set_text("25.4mm", change_report::silent);
        QCOMPARE(field.text(), QString("1.00"));
    }

    // The expected columns differ only for zero and negative numbers: measure leaves those as
    // typed, while measure_n gives them two decimals.
    void leaving_the_field_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("measure_text");
        QTest::addColumn<QString>("measure_n_text");
        QTest::newRow("12") << "12"
                            << "12.00"
                            << "12.00";
        // A size keeps a negative as typed, for the run to quote it so.
        QTest::newRow("-5") << "-5"
                            << "-5"
                            << "-5.00";
        // A text that is not one number keeps what was typed, so that the
        // run refuses it naming the field and the text.
        QTest::newRow("12abc") << "12abc"
                               << "12abc"
                               << "12abc";
        QTest::newRow("70,5") << "70,5"
                              << "70,5"
                              << "70,5";
        // Too large for a double, so it must not come out as infinity.
        QTest::newRow("1e999") << "1e999"
                               << "1e999"
                               << "1e999";
        // More decimals than the field shows keep the exact length.
        QTest::newRow("12.345") << "12.345"
                                << "12.345"
                                << "12.345";
        QTest::newRow("-2.5") << "-2.5"
                              << "-2.5"
                              << "-2.50";
        // Set in one go, unlike the typed row above, and the trailing blank is gone after leaving.
        QTest::newRow("10 mm blank") << "10 mm "
                                     << "10.00"
                                     << "10.00";
        QTest::newRow("0") << "0"
                           << "0"
                           << "0.00";
        QTest::newRow("abc") << "abc"
                             << "abc"
                             << "abc";
        // Empty stays empty and does not turn into 0.00.
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("-") << "-"
                           << "-"
                           << "-";
        // The minus sign survives formatting in measure_n.
        QTest::newRow("-0") << "-0"
                            << "-0"
                            << "-0.00";
        QTest::newRow("-abc") << "-abc"
                              << "-abc"
                              << "-abc";
        QTest::newRow("min") << "min"
                             << "min"
                             << "min";
        QTest::newRow("Max") << "Max"
                             << "Max"
                             << "Max";
    }
    void leaving_the_field() {
        QFETCH(QString, text);
        QFETCH(QString, measure_text);
        QFETCH(QString, measure_n_text);
        measure sizes;
        measure_n offsets;
        sizes.set_text(text, change_report::silent);
        offsets.set_text(text, change_report::silent);
        leave(&sizes);
        leave(&offsets);
        QCOMPARE(sizes.text(), measure_text);
        QCOMPARE(offsets.text(), measure_n_text);
    }

    void real_focus_change_formats_and_selects() {
        QWidget window;
        auto* first = new measure(&window);
        auto* second = new measure_n(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        // Focus moves between widgets only in an active window, so activation must come before the
        // first setFocus.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        QTest::keyClicks(first, "12");
        second->setFocus();
        QCOMPARE(first->text(), QString("12.00"));
        QTest::keyClicks(second, "-0");
        first->setFocus();
        QCOMPARE(second->text(), QString("-0.00"));
        // What it cannot read whole stays as typed when the focus leaves.
        second->setFocus();
        // Selecting everything makes the new keys replace "-0.00" instead of adding to it.
        second->selectAll();
        QTest::keyClicks(second, "70,5");
        first->setFocus();
        QCOMPARE(second->text(), QString("70,5"));
        // Retried for a while, since the selection may be made only after the focus event has been
        // handled.
        QTRY_COMPARE(first->selectedText(), QString("12.00"));
    }

    void reports_follow_the_conversion() {
        measure field;
        QSignalSpy spy(&field, &measure::value_changed);
        QTest::keyClicks(&field, "10mm");
        QStringList reported;
        for (const auto& call : spy) reported << call.at(0).toString();
        // The unconverted "10mm" is never reported.
        QCOMPARE(reported, (QStringList{"1", "10", "10m", "10.00"}));
    }

    void set_text_reports_as_asked() {
        measure field;
        QSignalSpy spy(&field, &measure::value_changed);
        field.set_text("320.00mm", change_report::if_changed);
        QCOMPARE(field.text(), QString("320.00"));
        QCOMPARE(spy.count(), 1);
        // Taking the report out also empties the spy, so the next count covers only the following
        // call.
        QCOMPARE(spy.takeFirst().at(0).toString(), QString("320.00"));
        field.set_text("320.00", change_report::if_changed);
        QCOMPARE(spy.count(), 0);
        field.set_text("320.00", change_report::always);
        QCOMPARE(spy.count(), 1);
        spy.clear();
        field.set_text("5", change_report::silent);
        // Setting a plain number adds no decimals; that happens on leaving.
        QCOMPARE(field.text(), QString("5"));
        QCOMPARE(spy.count(), 0);
        // A plain setText converts too and is reported as Qt reports changes.
        field.setText("1in");
        QCOMPARE(field.text(), QString("25.40"));
        QCOMPARE(spy.count(), 1);
    }
};

// Supplies the main function with the application object that widgets need before they can be
// built.
QTEST_MAIN(LengthFieldTest)
#include "length_field_qtest.moc"
