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
    QCOMPARE(orvane::ui::dialog_filter(orvane::base::file_types::text).count(QStringLiteral("*.")), 34);
}

void qt_ports_test::run_controls_follow_the_port() {
    QWidget window;
    auto* action = new QPushButton(QStringLiteral("Drop PDF"), &window);
    auto* file = new QLineEdit(&window);
    auto* progress = new QProgressBar(&window);
    qt_user_port port(&window);
    port.attach(action, file, progress);
    window.show();

    port.set_caption("Analyzing PDF");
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
    port.attach(action, label, progress);
    port.set_file_name("a.pdf");
    QCOMPARE(label->text(), QStringLiteral("a.pdf"));
}

void qt_ports_test::messages_and_questions_are_modal_boxes() {
    QWidget window;
    qt_user_port port(&window);
    QString text;
    orvane::test::when_modal([&](QWidget* w) {
        text = orvane::test::modal_text(w);
        orvane::test::close_modal(w);
    });
    port.message("Unable to delete existing a.pdf\rI/O Error Code : 13");
    QCOMPARE(text, QStringLiteral("Unable to delete existing a.pdf\nI/O Error Code : 13"));

    orvane::test::when_modal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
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

void qt_ports_test::detached_controls_are_left_alone() {
    qt_user_port port(nullptr);
    {
        QPushButton gone;
        port.attach(&gone, nullptr, nullptr);
    }
    // The button no longer exists; the port must not touch it.
    port.set_caption("Writing objects");
    port.set_file_name("x");
    port.set_progress_value(3);
    port.repaint();
}

QTEST_MAIN(qt_ports_test)
#include "qt_ports_qtest.moc"
