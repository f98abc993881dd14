/*
 * Runs a real tool window around a small copy engine and checks what the frame does for it:
 * layout, dragging and dropping, choosing files, replaying a script step, help, and closing along
 * with the main menu. Tool windows and message boxes block their caller, so a test arms a handler
 * or a timer first and then makes the call that opens them. Windows opened by key come from
 * factories put in a registry, and a test that adds one sets it back to null at its end. Results
 * are read from the shared app_state, the box texts and the files written to a temporary folder.
 */
#include <filesystem>

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QtTest>

#include "app/main_menu_window.h"
#include "support/copy_tool.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "ui/help_window.h"
#include "ui/tool_window.h"
#include "ui/tool_windows.h"

using orvane::app_state;
using orvane::ui::tool_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

// The copy tool in the frame. Closing records the window's key, so tests
// see the order in which quitting closes windows.
class copy_window : public tool_window {
public:
    // The opener is a member and is constructed after the base class, so its address is handed
    // over in the body and not in the initialiser list.
    copy_window(QWidget* parent, app_state& state, orvane::tool_description tool,
                std::vector<std::string>* closed = nullptr)
        : tool_window(parent, state, std::move(tool), std::make_unique<test::copy_engine>()),
          closed_(closed) {
        set_opener(&opener);
    }
    // The cast holds because the constructor gives the base a copy_engine in every case.
    test::copy_engine& copy() { return static_cast<test::copy_engine&>(engine()); }
    test::recording_opener opener;

protected:
    // closed_ is null unless a test wants the order of closing; the list belongs to the test and
    // must outlive the window.
    void before_close() override {
        if (closed_) closed_->push_back(tool().key);
    }

private:
    std::vector<std::string>* closed_;
};

// The same copy tool under another key, so it can stand in the registry and in openwindows as any
// tool the frame or the menu knows by key.
orvane::tool_description tool_with_key(const std::string& key) {
    auto t = test::copy_tool();
    t.key = key;
    return t;
}

using test::controls::place_of;

// Writes a PDF of two pages and gives its path. The name may hold a subfolder, which the caller
// makes first.
fs::path good_pdf(const test::temp_folder& t, const std::string& name) {
    test::write_bytes(t / name, test::simple_pdf(2));
    return t / name;
}

using test::controls::drag_over;

}  // namespace

// Qt Test runs the slots one after another in one process, in the order they are declared, so a
// registered factory would still be there for the next test.
class tool_window_test : public QObject {
    Q_OBJECT
private slots:
    void frame_controls_sit_in_their_places();
    void drag_colours_the_caption_and_a_drop_runs_the_tool();
    void click_chooses_files_and_cancel_changes_nothing();
    void a_tool_opens_once_and_its_key_goes_when_it_closes();
    void replayed_step_with_files_runs_and_closes_the_window();
    void replayed_step_that_waits_shows_resume_and_resumes();
    void replayed_blank_pdf_step_runs_without_files();
    void replayed_step_without_files_stays_open();
    void help_shows_the_tools_text();
    void partial_frames_are_fields_of_the_description();
    void quitting_closes_listed_windows_newest_first();
    void quitting_with_no_asks_nothing_more_and_closes_nothing();
    void closing_the_main_menu_first_time_offers_to_save_preferences();
};

void tool_window_test::frame_controls_sit_in_their_places() {
    app_state state;
    state.copyright = "notice";
    copy_window w(nullptr, state, test::copy_tool());
    auto* form_field = new QLineEdit();
    // Places are given in window coordinates: the tab panel starts at 46, 23, yet the field is
    // expected at 100, 120 of the window, exactly as passed in.
    w.place_on_tab(0, form_field, QRect(100, 120, 80, 22));
    w.tab_panel()->addTab(new QWidget(), QStringLiteral("Marks"));
    auto* second_tab_field = new QLineEdit();
    w.place_on_tab(1, second_tab_field, QRect(300, 200, 60, 22));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Copy Pages"));
    QCOMPARE(w.size(), QSize(900, 600));
    QCOMPARE(w.tab_panel()->geometry(), QRect(46, 23, 800, 525));
    QCOMPARE(place_of(&w, w.action_button()), QRect(248, 444, 396, 78));
    QCOMPARE(place_of(&w, w.progress()), QRect(259, 497, 374, 20));
    QCOMPARE(place_of(&w, w.pdf_file()), QRect(345, 417, 299, 22));
    QCOMPARE(place_of(&w, form_field), QRect(100, 120, 80, 22));
    QVERIFY(!second_tab_field->isVisible());
    w.tab_panel()->setCurrentIndex(1);
    QVERIFY(second_tab_field->isVisible());
    QCOMPARE(place_of(&w, second_tab_field), QRect(300, 200, 60, 22));
    // A control added after the window is shown, on the tab now in front, must land by the same
    // rule as one placed before.
    auto* late = new QLineEdit();
    w.place_on_tab(1, late, QRect(310, 240, 60, 22));
    QCOMPARE(place_of(&w, late), QRect(310, 240, 60, 22));
    w.tab_panel()->setCurrentIndex(0);
    QCOMPARE(w.help_button()->geometry(), QRect(785, 19, 50, 20));
    QCOMPARE(w.copyright_label()->geometry(), QRect(705, 560, 141, 20));
    QCOMPARE(w.script_button()->geometry(), QRect(46, 10, 80, 20));
    QCOMPARE(w.action_button()->text(), QStringLiteral("Copy PDF"));
    QCOMPARE(w.copyright_label()->text(), QStringLiteral("notice"));
    QVERIFY(!w.progress()->isVisible());
    QVERIFY(!w.pdf_file()->isEnabled());
    QVERIFY(!w.script_button()->isVisible());
    QVERIFY(w.help_button()->isVisible());
    QVERIFY(w.action_button()->acceptDrops());
    QVERIFY(w.timer()->isSingleShot());
    // The replay tests below look at the window after 400 ms, well past this interval.
    QCOMPARE(w.timer()->interval(), 100);
}

void tool_window_test::drag_colours_the_caption_and_a_drop_runs_the_tool() {
    test::temp_folder t;
    fs::create_directories(t / "v1.2");
    const fs::path in = good_pdf(t, "v1.2/job.pdf");
    app_state state;
    copy_window w(nullptr, state, test::copy_tool());
    // The same path is red under the copy tool's own drag test and green under ends_with_pdf
    // further down, so the colour follows the drag field of the description. The folder name holds
    // a dot, which also must not upset the output name.
    QCOMPARE(drag_over(w.action_button(), in, false), QColor(255, 0, 0));
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(w.action_button(), &leave);
    QCOMPARE(w.action_button()->palette().color(QPalette::ButtonText), QColor(Qt::black));

    auto ending = test::copy_tool();
    ending.drag = orvane::drag_test::ends_with_pdf;
    copy_window rotate(nullptr, state, ending);
    QCOMPARE(drag_over(rotate.action_button(), in, false), QColor(0, 255, 0));

    QString summary;
    // Armed before the drop, because the drop runs the tool at once and the summary box holds it
    // until closed.
    test::when_modal([&](QWidget* box) {
        summary = test::modal_text(box);
        test::close_modal(box);
    });
    // The colour is only a hint: the path that showed red is still taken when dropped, and the
    // copy is made.
    drag_over(w.action_button(), in, true);
    QCOMPARE(summary, QStringLiteral("Copy job_copy.pdf file created."));
    QVERIFY_QPDF_CHECK_OK(t / "v1.2" / "job_copy.pdf");
    // After the run the button is back to its resting state, caption and colour, and the file
    // field is empty again.
    QCOMPARE(w.action_button()->palette().color(QPalette::ButtonText), QColor(Qt::black));
    QCOMPARE(w.action_button()->text(), QStringLiteral("Copy PDF"));
    QVERIFY(w.pdf_file()->text().isEmpty());
}

void tool_window_test::click_chooses_files_and_cancel_changes_nothing() {
    test::temp_folder t;
    app_state state;
    state.files = {t / "earlier.pdf"};
    copy_window w(nullptr, state, test::copy_tool());
    QString prompt;
    // An empty list is what a cancelled dialog gives. The earlier files must then stay current;
    // earlier.pdf is never written, as only its path is compared.
    w.set_file_chooser([&](QWidget*, const QString& p, const QString&) {
        prompt = p;
        return std::vector<fs::path>{};
    });
    QTest::mouseClick(w.action_button(), Qt::LeftButton);
    QCOMPARE(prompt, QStringLiteral("Select PDF files to copy"));
    QCOMPARE(state.files, std::vector<fs::path>{t / "earlier.pdf"});

    const fs::path a = good_pdf(t, "a.pdf");
    const fs::path b = good_pdf(t, "b.pdf");
    w.set_file_chooser([&](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{a, b}; });
    QString summary;
    test::when_modal([&](QWidget* box) {
        summary = test::modal_text(box);
        test::close_modal(box);
    });
    QTest::mouseClick(w.action_button(), Qt::LeftButton);
    // Two files are summed up by count, where a single one is named as in the drop test.
    QCOMPARE(summary, QStringLiteral("2 files copied."));
    QVERIFY_QPDF_CHECK_OK(t / "a_copy.pdf");
    QVERIFY_QPDF_CHECK_OK(t / "b_copy.pdf");
}

void tool_window_test::a_tool_opens_once_and_its_key_goes_when_it_closes() {
    test::temp_folder t;
    orvane::application app;
    orvane::ui::main_menu_window menu(app, orvane::base::folders{t / "Orvane PDF", t.path()});
    QVERIFY(menu.start());
    orvane::ui::register_tool_window("single_copy", [](QWidget* parent, app_state& state) {
        return std::make_unique<copy_window>(parent, state, tool_with_key("single_copy"));
    });
    int opened = 0;
    std::vector<std::string> listed;
    // The handler runs while the tool window is open, so the list is copied here; the key is gone
    // from openwindows once the window has closed.
    test::when_modal([&](QWidget* w) {
        ++opened;
        listed = app.state.openwindows;
        menu.menu_action(104);  // a second press does nothing
        QVERIFY(dynamic_cast<copy_window*>(w));
        w->close();
    });
    menu.menu_action(104);
    QCOMPARE(opened, 1);
    QCOMPARE(listed, std::vector<std::string>{"single_copy"});
    QVERIFY(app.state.openwindows.empty());
    // Takes the factory out again, so later tests do not open this window by its key.
    orvane::ui::register_tool_window("single_copy", nullptr);
}

void tool_window_test::replayed_step_with_files_runs_and_closes_the_window() {
    test::temp_folder t;
    app_state state;
    state.run_mode = "r";
    // One settings line for the one step; the test ends by checking that the window consumed it.
    state.script_file.open_text("settings~1\r\n");
    state.files = {good_pdf(t, "a.pdf")};
    QString summary;
    orvane::ui::register_tool_window("copy", [](QWidget* parent, app_state& s) {
        return std::make_unique<copy_window>(parent, s, test::copy_tool());
    });
    // when_modal would be handed the tool window itself, which is modal too, so this waits for a
    // message box.
    test::when_message_box([&](QWidget* box) {
        summary = test::modal_text(box);
        test::close_modal(box);
    });
    QElapsedTimer clock;
    clock.start();
    // Returns only when the window has closed, and nothing here closes it: the run has to do so
    // itself.
    QVERIFY(orvane::ui::open_tool_window(nullptr, state, "copy"));
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(summary, QStringLiteral("Copy a_copy.pdf file created."));
    // The output becomes the current file, so a following step would work on a_copy.pdf and not on
    // a.pdf.
    QCOMPARE(state.files, std::vector<fs::path>{t / "a_copy.pdf"});
    QVERIFY_QPDF_CHECK_OK(t / "a_copy.pdf");
    QVERIFY(state.openwindows.empty());
    QVERIFY(state.script_file.at_end());  // the window read its settings line
    orvane::ui::register_tool_window("copy", nullptr);
}

void tool_window_test::replayed_step_that_waits_shows_resume_and_resumes() {
    test::temp_folder t;
    app_state state;
    state.run_mode = "r";
    // With wait set the step stops before running and leaves the window to the user, though a file
    // is at hand.
    state.wait = true;
    state.files = {good_pdf(t, "a.pdf")};
    QString caption;
    orvane::ui::register_tool_window("copy", [&](QWidget* parent, app_state& s) {
        auto w = std::make_unique<copy_window>(parent, s, test::copy_tool());
        copy_window* raw = w.get();
        // The window is the timer's context object, so the call is dropped if the window is
        // destroyed before 400 ms are over.
        QTimer::singleShot(400, raw, [&caption, raw] {
            caption = raw->action_button()->text();
            test::when_message_box([](QWidget* box) { test::close_modal(box); });
            // The user resumes: the run takes the current files, no dialog.
            raw->set_file_chooser([](QWidget*, const QString&, const QString&) {
                QTest::qFail("no dialog while resuming", __FILE__, __LINE__);
                return std::vector<fs::path>{};
            });
            // This click clears wait, runs the step and lets the window close, which is what ends
            // open_tool_window below.
            QTest::mouseClick(raw->action_button(), Qt::LeftButton);
        });
        return w;
    });
    QVERIFY(orvane::ui::open_tool_window(nullptr, state, "copy"));
    QCOMPARE(caption, QStringLiteral("RESUME"));
    QVERIFY(!state.wait);
    QCOMPARE(state.files, std::vector<fs::path>{t / "a_copy.pdf"});
    QVERIFY(state.openwindows.empty());
    // The factory holds caption by reference, so it must leave the registry before this function
    // returns.
    orvane::ui::register_tool_window("copy", nullptr);
}

void tool_window_test::replayed_blank_pdf_step_runs_without_files() {
    // The blank PDF tool makes a new file: its step runs and closes the
    // window with no current files, as the replay without windows does.
    app_state state;
    state.run_mode = "r";
    bool still_open = false;
    orvane::ui::register_tool_window("blank_pdf", [&](QWidget* parent, app_state& s) {
        auto w = std::make_unique<copy_window>(parent, s, tool_with_key("blank_pdf"));
        copy_window* raw = w.get();
        // A way out in case the step does not run: the window would otherwise block the test for
        // good. When the step does close it in time, the timer goes with the window and still_open
        // stays false.
        QTimer::singleShot(2000, raw, [&still_open, raw] {
            still_open = true;
            raw->close();
        });
        return w;
    });
    QVERIFY(orvane::ui::open_tool_window(nullptr, state, "blank_pdf"));
    QVERIFY(!still_open);
    QVERIFY(state.openwindows.empty());
    orvane::ui::register_tool_window("blank_pdf", nullptr);
}

void tool_window_test::replayed_step_without_files_stays_open() {
    app_state state;
    state.run_mode = "r";
    bool open_after_timer = false;
    orvane::ui::register_tool_window("copy", [&](QWidget* parent, app_state& s) {
        auto w = std::make_unique<copy_window>(parent, s, test::copy_tool());
        copy_window* raw = w.get();
        // Visibility is read before closing. The close is the test's own, as a copy step with no
        // files has nothing to run on and would wait for the user.
        QTimer::singleShot(400, raw, [&open_after_timer, raw] {
            open_after_timer = raw->isVisible();
            raw->close();
        });
        return w;
    });
    QVERIFY(orvane::ui::open_tool_window(nullptr, state, "copy"));
    QVERIFY(open_after_timer);
    QVERIFY(state.openwindows.empty());
    orvane::ui::register_tool_window("copy", nullptr);
}

void tool_window_test::help_shows_the_tools_text() {
    app_state state;
    state.copyright = "notice";
    copy_window w(nullptr, state, test::copy_tool());
    QString title, first_line, notice;
    QRect text_place;
    // Values are copied out in the handler because the help window is modal and is closed before
    // the click returns.
    test::when_modal([&](QWidget* help) {
        auto* h = qobject_cast<orvane::ui::help_window*>(help);
        QVERIFY(h);
        title = h->windowTitle();
        // section counts from 0, so this is the fourth line of the text.
        first_line = h->text_area()->toPlainText().section(QLatin1Char('\n'), 3, 3);
        notice = h->copyright_label()->text();
        text_place = h->text_area()->geometry();
        QVERIFY(h->text_area()->isReadOnly());
        h->close();
    });
    QTest::mouseClick(w.help_button(), Qt::LeftButton);
    // The heading belongs to the help text and differs from the tool window's own title, "Copy
    // Pages".
    QCOMPARE(title, QStringLiteral("SINGLE COPY - Help"));
    QCOMPARE(first_line, QStringLiteral("     Repeat pages to fill up a sheet if necessary "));
    QCOMPARE(notice, QStringLiteral("notice"));
    QCOMPARE(text_place, QRect(20, 14, 560, 366));
    QVERIFY(!w.open_help());
}

void tool_window_test::partial_frames_are_fields_of_the_description() {
    test::temp_folder t;
    app_state state;
    state.files = {good_pdf(t, "a.pdf")};
    {
        // PDF analysis: drops only, a click does nothing; no progress, HELP,
        // notice, SCRIPT button or timer.
        auto d = test::copy_tool();
        d.intake = orvane::file_intake::drop_only;
        d.has_progress = false;
        d.has_notice = false;
        d.help_key.clear();
        d.scriptable = false;
        copy_window w(nullptr, state, d);
        // state.files already names a.pdf, so a click could go wrong in two ways, by asking for
        // files or by running on that one; this catches the first and the missing a_copy.pdf the
        // second.
        w.set_file_chooser([](QWidget*, const QString&, const QString&) {
            QTest::qFail("a click opens no dialog", __FILE__, __LINE__);
            return std::vector<fs::path>{};
        });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.action_button(), Qt::LeftButton);
        QVERIFY(!fs::exists(t / "a_copy.pdf"));
        QVERIFY(!w.help_button()->isVisible());
        QVERIFY(!w.copyright_label()->isVisible());
        QVERIFY(!w.timer()->isActive());
        QVERIFY(w.action_button()->acceptDrops());
        test::when_message_box([](QWidget* box) { test::close_modal(box); });
        drag_over(w.action_button(), t / "a.pdf", true);
        QVERIFY(!w.progress()->isVisible());
        QVERIFY_QPDF_CHECK_OK(t / "a_copy.pdf");
        // Removed so that the next block's check can only pass on a copy made by its own run.
        fs::remove(t / "a_copy.pdf");
    }
    {
        // Combine and the photo album: their own list, the button runs on it.
        auto d = test::copy_tool();
        d.intake = orvane::file_intake::own_list;
        d.has_file_field = false;
        copy_window w(nullptr, state, d);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.action_button()->acceptDrops());
        QVERIFY(!w.pdf_file()->isVisible());
        test::when_message_box([](QWidget* box) { test::close_modal(box); });
        // No chooser is set: the button runs straight on the files in the state.
        QTest::mouseClick(w.action_button(), Qt::LeftButton);
        QVERIFY_QPDF_CHECK_OK(t / "a_copy.pdf");
    }
}

void tool_window_test::quitting_closes_listed_windows_newest_first() {
    test::temp_folder t;
    orvane::application app;
    orvane::ui::main_menu_window menu(app, orvane::base::folders{t / "Orvane PDF", t.path()});
    QVERIFY(menu.start());
    std::vector<std::string> closed;
    for (const char* key : {"ups", "script"}) {
        // key is captured by value because it changes with each turn of the loop; closed is shared
        // by both windows and collects their order.
        orvane::ui::register_tool_window(key, [&closed, key](QWidget* parent, app_state& s) {
            return std::make_unique<copy_window>(parent, s, tool_with_key(key), &closed);
        });
    }
    QStringList questions;
    bool may_close = true;
    // ups opens, then the script window over it, then quitting is asked.
    test::when_modal([&](QWidget*) {
        // Each handler is armed just before the call that opens its window, from the outside in:
        // ups blocks, its handler opens script, which blocks in turn, and that one's handler asks
        // to quit and answers the question.
        test::when_modal([&](QWidget*) {
            test::when_modal([&](QWidget* box) {
                questions << test::modal_text(box);
                qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
            });
            // close_app returns true when quitting is called off, hence the negation.
            may_close = !menu.close_app();
        });
        orvane::ui::open_tool_window(&menu, app.state, "script");
    });
    orvane::ui::open_tool_window(&menu, app.state, "ups");
    QVERIFY(may_close);
    QCOMPARE(questions, QStringList{"There are Open Windows. Do you wish to close them and logout?"});
    // script was opened from within ups and has to end first, before the call that opened ups can
    // return. One question covers both windows.
    QCOMPARE(closed, (std::vector<std::string>{"script", "ups"}));
    QVERIFY(app.state.openwindows.empty());
    orvane::ui::register_tool_window("ups", nullptr);
    orvane::ui::register_tool_window("script", nullptr);
}

void tool_window_test::quitting_with_no_asks_nothing_more_and_closes_nothing() {
    test::temp_folder t;
    orvane::application app;
    orvane::ui::main_menu_window menu(app, orvane::base::folders{t / "Orvane PDF", t.path()});
    QVERIFY(menu.start());
    QVERIFY(!menu.close_app());  // nothing listed: no question
    // The key is listed without a window behind it, which is enough for the question; answering No
    // must leave the list untouched.
    app.state.openwindows = {"ups"};
    test::when_modal(
        [&](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click(); });
    QVERIFY(menu.close_app());
    QCOMPARE(app.state.openwindows, std::vector<std::string>{"ups"});
}

void tool_window_test::closing_the_main_menu_first_time_offers_to_save_preferences() {
    test::temp_folder t;
    orvane::application app;
    orvane::ui::main_menu_window menu(app, orvane::base::folders{t / "Orvane PDF", t.path()});
    QVERIFY(menu.start());
    menu.show();
    QStringList questions;
    // No tool window is listed, so the question about open windows does not come up and this is
    // the only box.
    test::when_modal([&](QWidget* box) {
        questions << test::modal_text(box);
        qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
    });
    QTest::mouseClick(menu.quit_button(), Qt::LeftButton);
    QCOMPARE(questions, QStringList{"Save Preferences ?"});
    QVERIFY(!menu.isVisible());
    // Compared byte by byte: fields are key~value, joined by |, and the line ends in CR LF. The
    // file lands in the first of the two folders given to the menu.
    QCOMPARE(test::read_bytes(t / "Orvane PDF" / "pref.txt"),
             std::string("ignore_bookmarks~1|pref_unit~mm|view_imposed~0\r\n"));
}

// Supplies main with a QApplication, which the widgets need; the .moc include follows because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(tool_window_test)
#include "tool_window_qtest.moc"
