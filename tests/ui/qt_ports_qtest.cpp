/*
 * Drives a qt_user_port through captions, file names, progress, messages and questions, and reads
 * the outcome back from real controls. Controls come in through attach, and a later attach takes
 * the place of the earlier one. Message boxes are opened by the port itself and answered by a
 * callback set beforehand. The port must also outlast what it was given: attached controls and the
 * owning window are destroyed, and its calls must still return.
 */
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "support/qt_modal.h"
#include "ui/qt_ports.h"

using orvane::ui::qt_user_port;

class qt_ports_test : public QObject {
    Q_OBJECT
private slots:
    void run_controls_follow_the_port();
    void messages_and_questions_are_modal_boxes();
    void detached_controls_are_left_alone();
    void dialog_filters_follow_the_file_types();
};

void qt_ports_test::dialog_filters_follow_the_file_types() {
    QCOMPARE(orvane::ui::dialog_filter(orvane::base::file_types::pdf),
             QStringLiteral("application/pdf (*.pdf *.PDF)"));
    QCOMPARE(orvane::ui::dialog_filter(orvane::base::file_types::jpeg),
             QStringLiteral("image/jpeg (*.jfif *.JFIF *.jpe *.JPE *.jpeg *.JPEG *.jpg *.JPG)"));
    // Each "*." is one pattern, and the types above list every extension in lower and upper case,
    // so JPEG's four extensions would count 8. By the same pairing 34 stands for 17 extensions.
    QCOMPARE(orvane::ui::dialog_filter(orvane::base::file_types::text).count(QStringLiteral("*.")), 34);
}

void qt_ports_test::run_controls_follow_the_port() {
    QWidget window;
    auto* action = new QPushButton(QStringLiteral("Drop PDF"), &window);
    auto* file = new QLineEdit(&window);
    auto* progress = new QProgressBar(&window);
    qt_user_port port(&window);
    port.attach(action, file, progress);
    // A child reports isVisible() only while its window is shown, so the last check of the
    // progress bar depends on this.
    window.show();

    port.set_caption("Analyzing PDF");
    // The name is UTF-8: the bytes C3 A9 are one letter, and a byte-by-byte reading would show
    // two.
    port.set_file_name("/jobs/r\xC3\xA9sum\xC3\xA9.pdf");
    port.set_progress_maximum(200);
    port.set_progress_value(50);
    port.set_progress_visible(false);
    port.repaint();
    QCOMPARE(action->text(), QStringLiteral("Analyzing PDF"));
    QCOMPARE(file->text(), QString::fromUtf8("/jobs/r\xC3\xA9sum\xC3\xA9.pdf"));
    QCOMPARE(progress->maximum(), 200);
    QCOMPARE(progress->value(), 50);
    QVERIFY(!progress->isVisible());
    port.set_progress_visible(true);
    QVERIFY(progress->isVisible());

    auto* label = new QLabel(&window);
    // A second attach redirects the file name, and a QLabel serves as well as a QLineEdit. The
    // label is never shown; its text alone is read.
    port.attach(action, label, progress);
    port.set_file_name("a.pdf");
    QCOMPARE(label->text(), QStringLiteral("a.pdf"));
}

void qt_ports_test::messages_and_questions_are_modal_boxes() {
    QWidget window;
    qt_user_port port(&window);
    QString text;
    // Set before the call, because message() does not return until its box is closed; the callback
    // has to read the text and close the box from inside that wait.
    orvane::test::when_modal([&](QWidget* w) {
        text = orvane::test::modal_text(w);
        orvane::test::close_modal(w);
    });
    port.message("Unable to delete existing a.pdf\rI/O Error Code : 13");
    QCOMPARE(text, QStringLiteral("Unable to delete existing a.pdf\nI/O Error Code : 13"));

    orvane::test::when_modal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        // The default button is the one Enter presses, so a bare Enter answers Yes.
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
        // The port asks through the shared Yes/No box: its captions, no title.
        QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("Yes"));
        QCOMPARE(box->button(QMessageBox::No)->text(), QStringLiteral("No"));
        QVERIFY(box->windowTitle().isEmpty());
        box->button(QMessageBox::Yes)->click();
    });
    QVERIFY(port.question("Save Preferences ?"));
    orvane::test::when_modal(
        [&](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::No)->click(); });
    QVERIFY(!port.question("Save Preferences ?"));
}

// Controls that are gone are left alone, and the port goes on speaking to
// those that remain: the file name, the progress bar and the message boxes
// of a window whose action button was destroyed still show what the run
// says.
void qt_ports_test::detached_controls_are_left_alone() {
    // Made with new so that it can be destroyed before the port that holds it. The panel is a
    // window apart, so its field and bar survive that.
    auto* owner = new QWidget;
    qt_user_port port(owner);
    QWidget panel;
    auto* file = new QLineEdit(&panel);
    auto* progress = new QProgressBar(&panel);
    panel.show();
    {
        // Destroyed at the closing brace while still attached, which leaves set_caption below
        // without a button to write to.
        QPushButton gone;
        port.attach(&gone, file, progress);
    }
    port.set_caption("Writing objects");
    port.set_file_name("x.pdf");
    port.set_progress_maximum(10);
    port.set_progress_value(3);
    port.set_progress_visible(false);
    port.repaint();
    QCOMPARE(file->text(), QStringLiteral("x.pdf"));
    QCOMPARE(progress->maximum(), 10);
    QCOMPARE(progress->value(), 3);
    QVERIFY(!progress->isVisible());
    port.set_progress_visible(true);
    QVERIFY(progress->isVisible());

    // A field and a bar that go as well are left alone too.
    {
        QLabel label;
        QProgressBar bar;
        port.attach(nullptr, &label, &bar);
    }
    port.set_caption("Creating Ups");
    port.set_file_name("y.pdf");
    port.set_progress_maximum(5);
    port.set_progress_value(4);
    port.set_progress_visible(true);
    port.repaint();
    // The second attach let go of this field, so it keeps the earlier name although it still
    // exists; y.pdf had no control left to go to.
    QCOMPARE(file->text(), QStringLiteral("x.pdf"));

    // The window the port was made for is gone: a message still shows, in a
    // box of its own.
    delete owner;
    QString shown;
    orvane::test::when_modal([&](QWidget* w) {
        shown = orvane::test::modal_text(w);
        orvane::test::close_modal(w);
    });
    port.message("Unable to write a.pdf\rI/O Error Code : 28");
    QCOMPARE(shown, QStringLiteral("Unable to write a.pdf\nI/O Error Code : 28"));
}

QTEST_MAIN(qt_ports_test)
#include "qt_ports_qtest.moc"
