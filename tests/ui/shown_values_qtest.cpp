// Values shown by code reach the control without raising its signals, so a
// form shown in a window never feeds back into itself.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include "ui/shown_values.h"

using namespace orvane::ui;

class ShownValuesTest : public QObject {
    Q_OBJECT
private slots:
    void a_plain_field_takes_the_text_quietly() {
        QLineEdit field;
        QSignalSpy changed(&field, &QLineEdit::textChanged);
        show_text(&field, "12.50");
        QCOMPARE(field.text(), QString("12.50"));
        QCOMPARE(changed.count(), 0);

        // The same text leaves a field being typed in as it is.
        field.setCursorPosition(2);
        show_text(&field, "12.50");
        QCOMPARE(field.cursorPosition(), 2);

        show_text(static_cast<QLineEdit*>(nullptr), "ignored");
    }

    void a_popup_row_is_chosen_quietly_and_a_row_outside_chooses_none() {
        QComboBox popup;
        popup.addItems({"Black", "Cyan", "Magenta"});
        QSignalSpy chosen(&popup, &QComboBox::currentIndexChanged);
        show_index(&popup, 2);
        QCOMPARE(popup.currentIndex(), 2);
        show_index(&popup, 3);
        QCOMPARE(popup.currentIndex(), -1);
        show_index(&popup, -5);
        QCOMPARE(popup.currentIndex(), -1);
        QCOMPARE(chosen.count(), 0);
    }

    void a_slider_and_a_box_move_quietly() {
        QSlider slider;
        slider.setRange(0, 100);
        QSignalSpy moved(&slider, &QSlider::valueChanged);
        show_value(&slider, 40);
        QCOMPARE(slider.value(), 40);
        QCOMPARE(moved.count(), 0);

        QCheckBox box;
        QSignalSpy toggled(&box, &QCheckBox::toggled);
        show_tick(&box, true);
        QVERIFY(box.isChecked());
        QCOMPARE(toggled.count(), 0);
        show_tick(nullptr, true);
    }
};

QTEST_MAIN(ShownValuesTest)
#include "shown_values_qtest.moc"
