/*
 * Checks that a caption colour shows while a control is enabled and gives way to the ordinary
 * disabled colour while it is not. The button is judged both by the palette it reports and by the
 * pixels it paints, the label by its palette alone. In both tests an uncoloured disabled control
 * supplies the colour to compare with, so no shade of grey is written down here.
 */
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "ui/push_button.h"

using orvane::ui::make_push_button;
using orvane::ui::set_caption_colour;

namespace {

// Pixels of the grabbed control drawn close to pure red.
int red_pixels(QWidget* w) {
    const QImage image = w->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A grey has equal channels, so it fails: red above 180 puts green and blue above 180
            // too. A softened edge such as (255, 128, 128) is left out as well.
            if (c.red() > 180 && c.green() < 80 && c.blue() < 80) ++count;
        }
    }
    return count;
}

}  // namespace

class push_button_test : public QObject {
    Q_OBJECT
private slots:
    void a_coloured_caption_greys_out_while_disabled();
    void a_coloured_label_greys_out_while_disabled();
};

void push_button_test::a_coloured_caption_greys_out_while_disabled() {
    QWidget window;
    window.resize(300, 100);
    QPushButton* button = make_push_button(&window, "Record Script", {10, 10, 182, 40}, true);
    QPushButton plain(QStringLiteral("plain"));
    plain.setEnabled(false);
    const QColor disabled_text = plain.palette().color(QPalette::Disabled, QPalette::ButtonText);
    // Were the disabled colour itself red, the palette check below could not tell the two apart.
    QVERIFY(disabled_text != QColor(255, 0, 0));

    set_caption_colour(button, QColor(255, 0, 0));
    button->setEnabled(false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // With no group named, the lookup uses the widget's current one: Disabled here, an enabled
    // group after setEnabled(true).
    QCOMPARE(button->palette().color(QPalette::ButtonText), disabled_text);
    QCOMPARE(red_pixels(button), 0);

    button->setEnabled(true);
    QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
    QVERIFY(red_pixels(button) > 0);

    // Colouring a disabled button changes its look only once it is enabled.
    button->setEnabled(false);
    set_caption_colour(button, QColor(0, 255, 0));
    QCOMPARE(button->palette().color(QPalette::ButtonText), disabled_text);
    button->setEnabled(true);
    QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(0, 255, 0));
}

void push_button_test::a_coloured_label_greys_out_while_disabled() {
    QLabel label(QStringLiteral("STOP SCRIPT"));
    QLabel plain(QStringLiteral("plain"));
    plain.setEnabled(false);
    set_caption_colour(&label, QColor(0, 0, 255));
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    label.setEnabled(false);
    QCOMPARE(label.palette().color(QPalette::WindowText), plain.palette().color(QPalette::WindowText));
}

QTEST_MAIN(push_button_test)
#include "push_button_qtest.moc"
