/*
 * Tests the colour popup: its fixed rows and their CMYK texts, when row_changed is emitted, and
 * the Custom row. Asking for the value of Custom opens the CMYK value dialog, unless the linked
 * mode function says "r" or "R". The colour chosen there lives in a string outside the popup,
 * linked by pointer, so several popups can share it. Handlers for the dialog are set before the
 * call that opens it, since that call returns after the dialog closes.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "cmyk_fields.h"
#include "modal.h"
#include "ui/cmyk_values_dialog.h"
#include "ui/color_picker.h"

using orvane::ui::change_report;
using orvane::ui::cmyk_values;
using orvane::ui::color_picker;
using orvane::ui::testing::field_texts;
using orvane::ui::testing::set_fields;
using orvane::ui::testing::when_modal;

namespace {

// Records whether a modal window came up while `call` ran, closing it.
template <typename Call>
bool opened_a_window(Call call) {
    bool opened = false;
    // A zero timer fires in the next event loop that runs. If the call opens a modal window, that
    // is the window's own loop, and closing the window from there lets the call return.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    call();
    // When no window came up, the timer is still pending. It has to fire here, while the flag it
    // writes to still exists.
    QTest::qWait(20);
    return opened;
}

}  // namespace

class ColorPickerTest : public QObject {
    Q_OBJECT
private slots:
    // The order is part of the contract, as the other tests address rows by number: 0 is Black, 9
    // Gray 50, 10 Custom and 11 None.
    void rows_in_order_with_black_selected() {
        color_picker picker;
        QStringList rows;
        for (int i = 0; i < picker.count(); ++i) rows << picker.itemText(i);
        QCOMPARE(rows, (QStringList{"Black", "White", "Red", "Green", "Blue", "Cyan", "Magenta", "Yellow",
                                    "Gray 20", "Gray 50", "Custom", "None"}));
        QCOMPARE(picker.currentIndex(), 0);
    }

    // The texts list cyan, magenta, yellow and black as fractions, so Green is full cyan with full
    // yellow, "1 0 1 0". An index below or beyond the rows gives the value of Black.
    void values_of_fixed_rows() {
        color_picker picker;
        QCOMPARE(picker.color_value(0), QString("0 0 0 1"));
        QCOMPARE(picker.color_value(3), QString("1 0 1 0"));
        QCOMPARE(picker.color_value(8), QString("0 0 0 .2"));
        QCOMPARE(picker.color_value(11), QString("0 0 0 0"));
        // No row: Black, never a failure.
        QCOMPARE(picker.color_value(-1), QString("0 0 0 1"));
        QCOMPARE(picker.color_value(99), QString("0 0 0 1"));
    }

    // Names are matched without regard to case. The second argument decides about the signal:
    // if_changed stays quiet when the row is already selected, always reports even then, and
    // silent changes the row without reporting.
    void set_color_by_name_reports_as_asked() {
        color_picker picker;
        QSignalSpy spy(&picker, &color_picker::row_changed);
        picker.set_color("gray 50", change_report::if_changed);
        QCOMPARE(picker.currentIndex(), 9);
        QCOMPARE(spy.count(), 1);
        // takeFirst also removes the recorded signal, so the counts that follow start again from
        // zero.
        QCOMPARE(spy.takeFirst().at(0).toInt(), 9);
        picker.set_color("Gray 50", change_report::if_changed);
        QCOMPARE(spy.count(), 0);
        picker.set_color("GRAY 50", change_report::always);
        QCOMPARE(spy.count(), 1);
        spy.clear();
        picker.set_color("Red", change_report::silent);
        QCOMPARE(picker.currentIndex(), 2);
        QCOMPARE(spy.count(), 0);
        // A name that is no row selects Black.
        picker.set_color("Purple", change_report::if_changed);
        QCOMPARE(picker.currentIndex(), 0);
        QCOMPARE(spy.count(), 1);
        // Unlike an unknown name, which falls back to Black, -1 leaves the popup with no row
        // selected, and the signal carries that -1.
        picker.select_row(-1, change_report::always);
        QCOMPARE(picker.currentIndex(), -1);
        QCOMPARE(spy.takeLast().at(0).toInt(), -1);
    }

    void user_choice_is_reported_also_for_the_same_row() {
        color_picker picker;
        QSignalSpy spy(&picker, &color_picker::row_changed);
        QTest::keyClick(&picker, Qt::Key_Down);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.takeFirst().at(0).toInt(), 1);
        // Stands for the user picking the row that is already current, where the index does not
        // change; row_changed has to follow the activation all the same.
        emit picker.activated(1);
        QCOMPARE(spy.count(), 1);
    }

    void custom_while_replaying_opens_nothing() {
        std::string cmyk = ".5 0 0 0";
        for (const char* mode : {"r", "R"}) {
            color_picker picker;
            picker.link_custom_color(&cmyk, [mode] { return std::string(mode); });
            // A filler that shows color_value really ran and returned an empty text. The linked
            // colour must also come through unchanged.
            QString value = "unset";
            QVERIFY(!opened_a_window([&] { value = picker.color_value(10); }));
            QCOMPARE(value, QString());
        }
        QCOMPARE(cmyk, std::string(".5 0 0 0"));
    }

    // Both popups point to the same string, and neither an empty mode nor "n" keeps the dialog
    // from opening.
    void custom_colour_is_shared_between_popups() {
        std::string cmyk;  // empty when the application starts
        color_picker first, second;
        first.link_custom_color(&cmyk, [] { return std::string(); });
        second.link_custom_color(&cmyk, [] { return std::string("n"); });

        when_modal<cmyk_values>([](cmyk_values* d) { d->cancel_button()->click(); });
        QCOMPARE(first.color_value(10), QString("0 0 0 1"));
        // Cancel on an empty colour still writes black into the shared string, so it is no longer
        // empty for the next popup.
        QCOMPARE(cmyk, std::string("0 0 0 1"));

        when_modal<cmyk_values>([](cmyk_values* d) {
            set_fields(d, {"65", "0", "100", "0"});
            d->ok_button()->click();
        });
        QCOMPARE(first.color_value(10), QString(".65 0 1 0"));
        QCOMPARE(cmyk, std::string(".65 0 1 0"));

        QStringList reopened;
        when_modal<cmyk_values>([&](cmyk_values* d) {
            reopened = field_texts(*d);
            d->cancel_button()->click();
        });
        // The second popup opens the dialog on the colour set through the first: ".65 0 1 0" shows
        // as 65, 0, 100, 0. Cancel then returns it as it was.
        QCOMPARE(second.color_value(10), QString(".65 0 1 0"));
        QCOMPARE(reopened, (QStringList{"65", "0", "100", "0"}));
    }

    void window_handler_runs_for_custom_set_by_code() {
        std::string cmyk = "0 0 0 .3";
        color_picker picker;
        // Declared after the popup and so destroyed before it. As the receiver of the connection,
        // it ends the connection when it goes, so the handler cannot write to a dead field.
        QLineEdit colour_field;
        picker.link_custom_color(&cmyk, [] { return std::string(); });
        QObject::connect(&picker, &color_picker::row_changed, &colour_field,
                         [&](int index) { colour_field.setText(picker.color_value(index)); });
        when_modal<cmyk_values>([](cmyk_values* d) {
            set_fields(d, {"0", "40", "0", "0"});
            d->ok_button()->click();
        });
        // The dialog opens inside this call: set_color emits row_changed, the handler asks for the
        // value of row 10, and that runs the dialog. By the time the call returns, magenta 40 is
        // in the field as ".40".
        picker.set_color("Custom", change_report::if_changed);
        QCOMPARE(colour_field.text(), QString("0 .40 0 0"));
        picker.set_color("None", change_report::if_changed);
        QCOMPARE(colour_field.text(), QString("0 0 0 0"));
        QCOMPARE(picker.currentText(), QString("None"));
    }
};

QTEST_MAIN(ColorPickerTest)
#include "color_picker_qtest.moc"
