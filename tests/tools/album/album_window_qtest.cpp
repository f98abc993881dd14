#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "base/file_io.h"
#include "images/jpeg_fixtures.h"
#include "support/pdf_tools.h"
#include "support/qt_modal.h"
#include "tools/album/album_formats.h"
#include "tools/album/album_window.h"
#include "tools/window_registry.h"
#include "ui/help_window.h"
#include "ui/tool_windows.h"

using namespace orvane;

class album_window_test : public QObject {
    Q_OBJECT
private slots:
    void init();
    void opening_under_inches();
    void dropping_two_jpegs_lists_and_numbers_them();
    void a_format_fills_the_sizes();
    void the_run_writes_the_album();
    void set_formats_opens_the_editor_once();
    void help_shows_the_album_help();
    void screenshot();

private:
    std::unique_ptr<test::temp_folder> tmp_;
    std::unique_ptr<app_state> state_;
    std::vector<std::filesystem::path> jpegs_;
};

void album_window_test::init() {
    tmp_ = std::make_unique<test::temp_folder>();
    state_ = std::make_unique<app_state>();
    state_->pref_unit = "in";
    state_->album_formats_folder = *tmp_ / "album_format.txt";
    state_->copyright = "Orvane";
    const std::string jpeg = test::made_jpeg({"-jpeg", "-r", "144"});
    jpegs_ = {*tmp_ / "a.jpg", *tmp_ / "b.jpg"};
    for (const auto& j : jpegs_) test::write_bytes(j, jpeg);
}

void album_window_test::opening_under_inches() {
    ui::album_window w(nullptr, *state_);
    QCOMPARE(w.windowTitle(), QStringLiteral("JPEG to PHOTO ALBUM"));
    QCOMPARE(w.unit_menu()->currentText(), QStringLiteral("in"));
    QVERIFY(!w.unit_menu()->isEnabled());
    QCOMPARE(w.findChildren<QLabel*>(QStringLiteral("unit_label")).size(), 11);
    for (QLabel* l : w.findChildren<QLabel*>(QStringLiteral("unit_label")))
        QCOMPARE(l->text(), QStringLiteral("in"));
    QCOMPARE(w.set_names()->count(), 1);
    QCOMPARE(w.set_names()->itemText(0), QStringLiteral("Album Format"));
    QVERIFY(!w.field("rows")->isVisible());
}

void album_window_test::dropping_two_jpegs_lists_and_numbers_them() {
    ui::album_window w(nullptr, *state_);
    w.take_jpegs(jpegs_, false);
    QCOMPARE(w.file_list()->topLevelItemCount(), 2);
    QCOMPARE(w.file_list()->topLevelItem(0)->text(0), QStringLiteral("a.jpg"));
    QCOMPARE(w.file_list()->topLevelItem(0)->text(1), QStringLiteral("0.50"));  // 72 px at 144 ppi
    QCOMPARE(w.file_list()->topLevelItem(1)->text(5), QStringLiteral("2"));
    QCOMPARE(w.total()->text(), QStringLiteral("2"));
    QCOMPARE(state_->files.size(), std::size_t{2});
}

void album_window_test::a_format_fills_the_sizes() {
    album_format_fields f;
    f.pref_unit = "mm";
    f.sh_wd = "254.00";
    f.alb_wd = "127";
    f.font_size = "12";
    QVERIFY(base::write_file_atomic(state_->album_formats_folder,
                                    format_album_formats("D", {compose_album_format("Big", f)}))
                .ok);
    ui::album_window w(nullptr, *state_);
    QCOMPARE(w.set_names()->count(), 2);
    QCOMPARE(w.field("desc")->text(), QStringLiteral("D"));
    w.take_jpegs(jpegs_, false);
    w.set_names()->setCurrentIndex(1);
    emit w.set_names()->activated(1);
    QCOMPARE(w.field("sh_wd")->text(), QStringLiteral("10.00"));
    QCOMPARE(w.field("alb_wd")->text(), QStringLiteral("5.00"));
    QCOMPARE(w.field("font_size")->text(), QStringLiteral("12"));
    QCOMPARE(w.file_list()->topLevelItemCount(), 0);
    QCOMPARE(w.total()->text(), QStringLiteral("0"));
}

void album_window_test::the_run_writes_the_album() {
    ui::album_window w(nullptr, *state_);
    w.ask_name = [](const std::string&) { return std::string("trip"); };
    w.take_jpegs(jpegs_, false);
    test::when_message_box([](QWidget* box) { test::close_modal(box); });
    w.do_action();
    const auto out = *tmp_ / "trip_All.pdf";
    QVERIFY(std::filesystem::exists(out));
    QCOMPARE(test::qpdf_check(out).exit_code, 0);
    QCOMPARE(w.field("album_name")->text(), QStringLiteral("trip"));
}

void album_window_test::set_formats_opens_the_editor_once() {
    ui::album_window w(nullptr, *state_);
    w.show();
    state_->openwindows.push_back("album_defaults");
    w.set_formats();  // already listed: nothing opens
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    state_->openwindows.clear();
    QString title;
    test::when_modal([&](QWidget* editor) {
        title = editor->windowTitle();
        test::close_modal(editor);
    });
    w.set_formats();
    QCOMPARE(title, QStringLiteral("ALBUM DEFAULTS"));
    QVERIFY(state_->openwindows.empty());
    QCOMPARE(state_->pref_unit, std::string("in"));
}

void album_window_test::help_shows_the_album_help() {
    ui::album_window w(nullptr, *state_);
    w.show();
    QString title, text;
    test::when_modal([&](QWidget* help) {
        title = help->windowTitle();
        text = qobject_cast<ui::help_window*>(help)->text_area()->toPlainText();
        test::close_modal(help);
    });
    QTest::mouseClick(w.help_button(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("JPEG TO PDF - Help"));
    QVERIFY(text.startsWith(QStringLiteral("USES :")));
    QVERIFY(text.endsWith(QStringLiteral("     PDF.")));
}

void album_window_test::screenshot() {
    ui::album_window w(nullptr, *state_);
    w.take_jpegs(jpegs_, false);
    w.show();
    const QPixmap shot = w.grab();
    QCOMPARE(shot.size(), QSize(900, 600));
    const QString where = qEnvironmentVariable("ORVANE_SCREENSHOT");
    if (!where.isEmpty()) QVERIFY(shot.save(where));
}

QTEST_MAIN(album_window_test)
#include "album_window_qtest.moc"
