/*
 * Drives recording and replay through the real windows: the main menu, the scripts window, tool
 * windows and the User Message dialog. The fixture registers simple tools whose engines copy a
 * PDF, write their settings when recorded and note the settings they read in a replay, with one
 * app_state shared by menu and tools. A modal window blocks the call that opens it, so a test
 * first hands its actions to when_modal or a timer and then makes the opening call; in the other
 * order nothing would be left to act in the window. Results are read afterwards from app_state,
 * the message boxes and the written files.
 */
#include <filesystem>

#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include "app/main_menu_catalogue.h"
#include "app/main_menu_window.h"
#include "base/file_io.h"
#include "scripts/recorder.h"
#include "scripts/scripts_window.h"
#include "support/message_boxes.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "ui/tool_window.h"
#include "ui/tool_windows.h"
#include "ui/user_message_dialog.h"

using orvane::app_state;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

// A trivial tool: copies each PDF unchanged and records its word with a
// settings line of its own.
class step_engine final : public orvane::tool_engine {
public:
    // loaded is not owned: the engines of one fixture push to the same vector, which must outlive
    // them.
    step_engine(std::string word, std::string settings, std::vector<std::string>* loaded)
        : word_(std::move(word)), settings_(std::move(settings)), loaded_(loaded) {}
    bool analyze(std::string bytes, orvane::base::user_port&) override {
        mb_ = std::move(bytes);
        return true;
    }
    orvane::write_outcome write_pdf(const fs::path&, const fs::path& out, orvane::base::user_port&) override {
        // A failed write gives back a default outcome, without the sentence that reports a created
        // file.
        if (!orvane::base::write_file_atomic(out, mb_).ok) return {};
        orvane::write_outcome written;
        written.written = true;
        written.mess = word_ + " " + out.filename().string() + " file created.";
        return written;
    }
    // Notes the line in the order the steps run, which lets the replay test check both order and
    // settings. A script that ends after the tool's word is noted as an empty line.
    void load_script(orvane::base::line_reader& script) override {
        loaded_->push_back(script.read_line().value_or(""));
    }
    // Writes the word and then the bare settings; the pref_unit part that a recorded script shows
    // after them is not added here.
    void write_script(orvane::base::line_writer& script) override {
        script.write_line(word_);
        script.write_line(settings_);
    }

private:
    std::string word_, settings_, mb_;
    std::vector<std::string>* loaded_;
};

// The suffix makes output names tell their path through the tools: a.pdf becomes a_split.pdf, and
// that becomes a_split_join.pdf.
orvane::tool_description tool(const std::string& word) {
    orvane::tool_description t;
    t.key = word;
    t.title = word;
    t.caption = word + " PDF";
    t.prompt = "Select PDF files";
    t.suffix = "_" + word + ".pdf";
    t.plural_text = " files done.";
    return t;
}

// Holds one application with its menu and the tools split and join. Members are built in the order
// written and destroyed in reverse, so t and app must stay above menu, which is built from both.
struct fixture {
    test::temp_folder t;
    orvane::application app;
    orvane::ui::main_menu_window menu{app, orvane::base::folders{t / "Orvane PDF", t.path()}};
    std::vector<std::string> loaded;
    test::message_boxes boxes;

    fixture() {
        orvane::ui::register_tool_window("script", orvane::ui::make_scripts_window);
        for (const auto& [word, settings] : {std::pair{"split", "parts~2"}, std::pair{"join", "ways~3"}}) {
            // The init-captures give the factory its own strings, since it is called long after
            // the loop variables are gone. It also keeps this, to hand loaded to each engine.
            orvane::ui::register_tool_window(word, [this, w = std::string(word), s = std::string(settings)](
                                                       QWidget* parent, app_state& state) {
                return std::make_unique<orvane::ui::tool_window>(
                    parent, state, tool(w), std::make_unique<step_engine>(w, s, &loaded));
            });
        }
    }
    // The registry is not part of the fixture and its factories point into it, so null is
    // registered over them here. This also covers the join factory that the replay test puts in
    // with references to its own locals.
    ~fixture() {
        orvane::ui::register_tool_window("split", nullptr);
        orvane::ui::register_tool_window("join", nullptr);
        orvane::ui::register_tool_window("script", nullptr);
    }
    app_state& state() { return app.state; }
    QPushButton* script_button() { return menu.menu(orvane::script_button_index); }

    // Opens the scripts window from the main menu and acts in it.
    void in_scripts_window(std::function<void(orvane::ui::scripts_window&)> act) {
        // Stays false if another kind of window came up, or none; the check after menu_action then
        // fails.
        bool shown = false;
        test::when_modal([&](QWidget* w) {
            auto* scripts = qobject_cast<orvane::ui::scripts_window*>(w);
            if (!scripts) {
                w->close();
                return;
            }
            shown = true;
            act(*scripts);
            // menu_action returns once the window has closed, so a window that act left open is
            // closed here. After a press of Record it is already hidden.
            if (scripts->isVisible()) scripts->close();
        });
        menu.menu_action(orvane::script_button_index);
        // QVERIFY returns from the function it stands in, so a failure here ends this helper while
        // the calling test goes on.
        QVERIFY(shown);
    }

    // Opens a tool from the main menu as the user would, runs it on a file, closes it.
    void run_tool(const std::string& word, const fs::path& file) {
        test::when_modal([&](QWidget* w) {
            auto* window = qobject_cast<orvane::ui::tool_window*>(w);
            QVERIFY(window);
            // The path is captured by value because the window keeps the chooser; it answers the
            // press of the action button below without a file dialog.
            window->set_file_chooser(
                [file](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{file}; });
            QTest::mouseClick(window->action_button(), Qt::LeftButton);
            window->close();
        });
        QVERIFY(orvane::ui::open_tool_window(&menu, state(), word));
    }
};

// findText gives -1 for a name that is not listed, and setCurrentIndex(-1) then clears the choice,
// so the script file must exist before the window opens.
void choose(orvane::ui::scripts_window& w, const QString& name) {
    w.scripts()->setCurrentIndex(w.scripts()->findText(name));
}

}  // namespace

// Qt Test runs the private slots in the order declared here. Those that need a menu build their
// own fixture, so no application state passes from one to the next.
class recording_test : public QObject {
    Q_OBJECT
private slots:
    void recording_two_tools_and_a_wait_writes_the_script();
    void replay_runs_each_window_and_resumes_after_the_wait();
    void user_message_closes_only_by_ok();
    void a_wait_takes_the_message_typed_as_it_opens();
    void record_buttons_do_nothing_outside_scripts();
};

void recording_test::recording_two_tools_and_a_wait_writes_the_script() {
    fixture f;
    QVERIFY(f.menu.start());
    const fs::path job = f.state().scripts_folder / "job.sts";
    test::write_bytes(job, "split\r\nold~1\r\n");
    test::write_bytes(f.t / "a.pdf", test::simple_pdf(2));

    // Answers the question that comes up when Record is pressed for a script that already exists;
    // it has to be in place before the window opens.
    f.boxes.answers = {true};  // replace the existing script
    f.in_scripts_window([&f](orvane::ui::scripts_window& w) {
        // A second press of SCRIPT while the window is listed opens nothing.
        f.menu.menu_action(orvane::script_button_index);
        QCOMPARE(f.state().openwindows, std::vector<std::string>{"script"});
        choose(w, QStringLiteral("job"));
        w.description()->setPlainText(QStringLiteral("two\nlines"));
        // Starting to record closes the scripts window by itself, which frees the main menu for
        // the tools that are to be recorded.
        QTest::mouseClick(w.record_button(), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    });
    QCOMPARE(f.boxes.texts, QStringList{"Replace existing script ?"});
    QCOMPARE(f.state().run_mode, std::string("n"));
    QCOMPARE(f.script_button()->text(), QStringLiteral("STOP SCRIPT"));
    QCOMPARE(f.script_button()->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
    QVERIFY(!f.menu.wait_button()->isHidden());
    for (QPushButton* hidden : {f.menu.info_button(), f.menu.save_button(), f.menu.recall_button(),
                                f.menu.base_button(), f.menu.new_button()}) {
        QVERIFY(hidden->isHidden());
    }

    f.run_tool("split", f.t / "a.pdf");
    // The output of one tool becomes the current file list, even though no script is replayed.
    QCOMPARE(f.state().files, std::vector<fs::path>{f.t / "a_split.pdf"});
    test::when_modal([](QWidget* w) {
        auto* dialog = qobject_cast<orvane::ui::user_message_dialog*>(w);
        QVERIFY(dialog);
        dialog->input_string()->setPlainText(QStringLiteral("hello\nworld"));
        dialog->ok_button()->click();
    });
    // Opens the User Message dialog and returns after its OK, so the message is already in
    // user_input on the next line, its line break turned into "|".
    QTest::mouseClick(f.menu.wait_button(), Qt::LeftButton);
    QCOMPARE(f.state().user_input, std::string("hello|world"));
    f.run_tool("join", f.t / "a_split.pdf");
    QVERIFY_QPDF_CHECK_OK(f.t / "a_split_join.pdf");

    // The script stays as it was until STOP SCRIPT writes it whole.
    QCOMPARE(test::read_bytes(job), std::string("split\r\nold~1\r\n"));
    // The same button index that opened the scripts window now ends the recording, because
    // run_mode is "n".
    f.menu.menu_action(orvane::script_button_index);
    // The old split step with old~1 is gone, since the script was replaced and not appended to.
    // The wait step carries its message on the line after it, and the unit has been added to the
    // settings of both tools.
    QCOMPARE(test::read_bytes(job),
             std::string("Description~two|lines\r\nsplit\r\nparts~2|pref_unit~mm\r\nwait\r\nhello|world\r\n"
                         "join\r\nways~3|pref_unit~mm\r\n"));
    QVERIFY(f.state().run_mode.empty());
    QCOMPARE(f.script_button()->text(), QStringLiteral("SCRIPT"));
    QCOMPARE(f.script_button()->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
    QVERIFY(f.menu.wait_button()->isHidden());
    QVERIFY(f.state().openwindows.empty());
}

void recording_test::replay_runs_each_window_and_resumes_after_the_wait() {
    fixture f;
    QVERIFY(f.menu.start());
    test::write_bytes(
        f.state().scripts_folder / "job.sts",
        "Description~two|lines\r\nsplit\r\nparts~2\r\nwait\r\nhello|world\r\njoin\r\nways~3\r\n");
    test::write_bytes(f.t / "b.pdf", test::simple_pdf(3));

    // The join window waits for RESUME; the user presses it.
    QString caption;
    // Takes the place of the fixture's join, so that the test can reach the window while the
    // script waits in it. The engine gets empty settings because nothing is recorded here.
    orvane::ui::register_tool_window("join", [&](QWidget* parent, app_state& state) {
        auto w = std::make_unique<orvane::ui::tool_window>(
            parent, state, tool("join"), std::make_unique<step_engine>("join", "", &f.loaded));
        orvane::ui::tool_window* raw = w.get();
        // Started before the window is shown; it fires from the event loop once the script is
        // waiting. With raw as its context, the timer is dropped if the window is destroyed first.
        QTimer::singleShot(400, raw, [&caption, raw] {
            caption = raw->action_button()->text();
            // RESUME must work on the files already in the state, here b_split.pdf from the split
            // step; a call to this chooser means the user was asked again.
            raw->set_file_chooser([](QWidget*, const QString&, const QString&) {
                QTest::qFail("no dialog while resuming", __FILE__, __LINE__);
                return std::vector<fs::path>{};
            });
            QTest::mouseClick(raw->action_button(), Qt::LeftButton);
        });
        return w;
    });

    f.in_scripts_window([&](orvane::ui::scripts_window& w) {
        choose(w, QStringLiteral("job"));
        // Set before the press of the select button, which then takes b.pdf from here; the count
        // shows in the caption of the execute button.
        w.set_files_chooser([&](QWidget*) { return std::vector<fs::path>{f.t / "b.pdf"}; });
        QTest::mouseClick(w.select_files_button(), Qt::LeftButton);
        QCOMPARE(w.execute_button()->text(), QStringLiteral("Execute Script - 1 File"));
        QTest::mouseClick(w.execute_button(), Qt::LeftButton);
        QVERIFY(w.isVisible());  // the window stays open under the run
    });
    // Two entries in script order show that each tool read its own settings line, and that the
    // wait and its message were not handed to a tool.
    QCOMPARE(f.loaded, (std::vector<std::string>{"parts~2", "ways~3"}));
    QCOMPARE(caption, QStringLiteral("RESUME"));
    // The message of the wait step comes between the two tools' sentences, its "|" turned back
    // into a line break.
    QCOMPARE(f.boxes.texts, (QStringList{"split b_split.pdf file created.", "hello\nworld",
                                         "join b_split_join.pdf file created."}));
    QCOMPARE(f.state().files, std::vector<fs::path>{f.t / "b_split_join.pdf"});
    QVERIFY_QPDF_CHECK_OK(f.t / "b_split_join.pdf");
    QVERIFY(!f.state().wait);
    QVERIFY(f.state().run_mode.empty());
    QVERIFY(f.state().openwindows.empty());
}

void recording_test::user_message_closes_only_by_ok() {
    orvane::ui::user_message_dialog d;
    QCOMPARE(d.windowTitle(), QStringLiteral("User Message"));
    QCOMPARE(d.size(), QSize(394, 164));
    QCOMPARE(d.ok_button()->geometry(), QRect(157, 111, 80, 20));
    QCOMPARE(d.input_string()->geometry(), QRect(20, 20, 354, 79));
    QVERIFY(d.ok_button()->isDefault());
    QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
    bool still_open_after_escape = false;
    bool still_open_after_close = false;
    std::string typed;
    // exec() blocks until the dialog closes, so the actions are queued first. They store what they
    // see and leave the checks for later: a QVERIFY that failed in here would return before the
    // press of OK, and exec() would never end.
    QTimer::singleShot(50, &d, [&] {
        QTest::keyClick(&d, Qt::Key_Escape);
        still_open_after_escape = d.isVisible();
        d.close();
        still_open_after_close = d.isVisible();
        d.input_string()->setPlainText(QStringLiteral(" a\n\nb "));
        d.ok_button()->click();
    });
    d.exec();
    QVERIFY(still_open_after_escape);
    QVERIFY(still_open_after_close);
    // Line breaks come back as CR LF, while the outer blanks and the empty line are kept.
    QCOMPARE(d.typed(), std::string(" a\r\n\r\nb "));
}

void recording_test::record_buttons_do_nothing_outside_scripts() {
    fixture f;
    QVERIFY(f.menu.start());
    f.state().files = {f.t / "a.pdf"};
    for (QPushButton* b : {f.menu.wait_button(), f.menu.info_button(), f.menu.save_button(),
                           f.menu.recall_button(), f.menu.base_button(), f.menu.new_button()}) {
        // click() acts on a hidden button too, as long as it is enabled, so buttons not shown
        // outside a script are still tried.
        b->click();
    }
    QCOMPARE(f.state().files, std::vector<fs::path>{f.t / "a.pdf"});
    QVERIFY(f.state().script_temp.empty());
    QVERIFY(!f.state().wait);
    QVERIFY(f.boxes.texts.isEmpty());

    // In a replay, SAVE puts the files aside and RECALL gives them back.
    f.state().run_mode = "r";
    f.menu.save_button()->click();
    QVERIFY(f.state().files.empty());
    f.menu.wait_button()->click();
    QVERIFY(f.state().wait);
    // One press both gives the files back and clears the wait set by the press before it.
    f.menu.recall_button()->click();
    QCOMPARE(f.state().files, std::vector<fs::path>{f.t / "a.pdf"});
    QVERIFY(!f.state().wait);
}

// WAIT while recording: the User Message dialog opens with the focus in its
// message, so what is typed at once is the message, and Return ends it
// with OK; Shift+Return breaks the line. No test code moves the focus.
void recording_test::a_wait_takes_the_message_typed_as_it_opens() {
    struct row {
        const char* what;
        // Each entry is sent in turn. The two names stand for keys, so a message with just that
        // text could not be typed by this table.
        QStringList keys;  // text typed, or "Return" / "Shift+Return"
        const char* recorded;
    };
    const row rows[] = {
        {"ab, Return", {"ab", "Return"}, "ab"},
        {"a, Shift+Return, b, Return", {"a", "Shift+Return", "b", "Return"}, "a|b"},
        {"Return alone", {"Return"}, ""},
    };
    for (const row& r : rows) {
        fixture f;
        QVERIFY(f.menu.start());
        // The script name has to be set before recording starts, as it says where the script is to
        // be written.
        f.state().script_name = f.t / "job.sts";
        orvane::scripts::start_recording(f.state(), true, "job");
        // Recording was started by a direct call and not through the scripts window, so the test
        // shows the WAIT button itself before clicking it.
        f.menu.wait_button()->show();
        QString focused;
        bool closed_by_return = false;
        test::when_modal([&](QWidget* w) {
            auto* dialog = qobject_cast<orvane::ui::user_message_dialog*>(w);
            QVERIFY(dialog);
            // Until the window is active the application may have no focus widget, and the keys
            // below would have nowhere to go.
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QWidget* at = QApplication::focusWidget();
            focused = at ? QString::fromLatin1(at->metaObject()->className()) : QStringLiteral("nothing");
            // The focus widget is asked for again at each key, so the keys go where a user's
            // typing would go at that moment.
            for (const QString& k : r.keys) {
                if (k == QLatin1String("Return"))
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                else if (k == QLatin1String("Shift+Return"))
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
                else
                    QTest::keyClicks(QApplication::focusWidget(), k);
            }
            closed_by_return = !dialog->isVisible();
            // If Return did not close the dialog, OK does, so that the blocked click below returns
            // and the check can report the failure.
            if (!closed_by_return) dialog->ok_button()->click();
        });
        QTest::mouseClick(f.menu.wait_button(), Qt::LeftButton);
        QVERIFY2(focused == QLatin1String("QTextEdit"), qPrintable(QString(r.what) + ": " + focused));
        QVERIFY2(closed_by_return, r.what);
        // Ending Return leaves no trace in the message, while Shift+Return is stored as "|": the
        // second row gives "a|b" and Return alone an empty message.
        QCOMPARE(f.state().user_input, std::string(r.recorded));
    }
}

// Supplies main() with a QApplication and runs the slots. The moc file included after it is needed
// because a class with Q_OBJECT is defined in a source file, and it must come after that class.
QTEST_MAIN(recording_test)
#include "recording_qtest.moc"
