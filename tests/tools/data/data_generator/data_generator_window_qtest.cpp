/*
 * Operates the real data generator window by key presses and mouse clicks and checks its fields,
 * the files it writes and the messages it gives. A fixture replaces the file dialogs with queues
 * of paths and records the messages, so no dialog blocks the test and a cancelled one is simply an
 * empty queue. Widgets are found by object name, since several buttons share a caption. The rules
 * of the form are tried again here to show that typing and clicking reach them. The last tests
 * cover the help window and opening the tool through its registered key.
 */
#include <deque>
#include <filesystem>
#include <functional>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "base/file_io.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/recording_user_port.h"
#include "tools/data/data_generator/data_generator_window.h"
#include "tools/window_registry.h"
#include "ui/help_window.h"
#include "ui/tool_windows.h"

using orvane::app_state;
using orvane::ui::data_generator_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::controls::box;
using test::controls::check_controls_inside;
using test::controls::control;
using test::controls::field;

QString text_of(QWidget* w, const char* name) { return field(w, name)->text(); }

// Types a text into a field as a user does, replacing what it held.
void type_into(QWidget* w, const char* name, const QString& text) {
    // Real key events are sent because setText would not emit textEdited, the signal that marks
    // input by the user. The field passes through intermediate texts: "0007" arrives as an empty
    // field, then "0", "00" and so on, so a rule tied to the edits runs at each step.
    QLineEdit* f = field(w, name);
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Backspace);
    if (!text.isEmpty()) QTest::keyClicks(f, text);
}

// Sends the press and release to the middle of the widget. A disabled widget does not react to
// them, so a click in a test also relies on the rules having left the control enabled.
void click(QWidget* w, const char* name) { QTest::mouseClick(control(w, name), Qt::LeftButton); }

// The window with its dialogs answered from queues and its messages kept.
struct fixture {
    // The order of the members matters. The window is given a pointer to the port and is declared
    // last, so it is destroyed first, while the port still exists.
    app_state state;
    test::recording_user_port user;
    std::deque<fs::path> opens;
    std::deque<fs::path> saves;
    int dialogs = 0;
    std::unique_ptr<data_generator_window> w;

    fixture() {
        state.copyright = "notice";
        state.randomizer = orvane::base::random_source(5);
        w = std::make_unique<data_generator_window>(nullptr, state);
        w->set_user_port(&user);
        // Counts each request for a path, including one answered from an empty queue. An empty
        // path stands for a cancelled dialog, so a test cancels by queuing nothing. The lambda
        // holds a pointer to this fixture, which therefore must stay where it was built.
        auto next = [this](std::deque<fs::path>& q) {
            ++dialogs;
            if (q.empty()) return fs::path();
            fs::path p = q.front();
            q.pop_front();
            return p;
        };
        // The first function answers the open dialogs and the second the save dialogs, both adding
        // to the same counter.
        w->set_dialogs(
            {[this, next](QWidget*) { return next(opens); }, [this, next](QWidget*) { return next(saves); }});
        // Child widgets report themselves as not visible until their window is shown, so the
        // visibility checks depend on this call.
        w->show();
    }
};

}  // namespace

// Qt Test runs the private slots as test functions in the order of their declaration, with
// initTestCase once before the others. It registers the tool windows, which the last test looks up
// by key.
class data_generator_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void opens_in_its_starting_state();
    void option_rules_as_a_table();
    void generate_data_writes_the_chosen_file();
    void refusals_come_before_any_dialog();
    void a_skip_below_zero_is_refused_by_name();
    void set_codes_and_cancelled_dialogs();
    void file_buttons_run_their_operations();
    void help_shows_the_tool_text();
    void registered_under_its_menu_key();
};

void data_generator_window_test::opens_in_its_starting_state() {
    fixture f;
    QWidget* w = f.w.get();
    QCOMPARE(w->windowTitle(), QStringLiteral("Data Generator"));
    QCOMPARE(w->size(), QSize(900, 600));
    QCOMPARE(f.w->tab_panel()->tabText(0), QStringLiteral("DATA GENERATOR"));
    QCOMPARE(f.w->copyright_label()->text(), QStringLiteral("notice"));
    QVERIFY(f.w->help_button()->isVisible());
    // None of the furniture of the PDF tools.
    QVERIFY(!f.w->action_button()->isVisible());
    QVERIFY(!f.w->pdf_file()->isVisible());
    QVERIFY(!f.w->script_button()->isVisible());

    struct row {
        const char* name;
        const char* text;
    };
    // The names are object names and case matters: "Pages_set" is written with a capital while the
    // others start in lower case.
    const row texts[] = {
        {"start_num", "1"},    {"no_digits", "1"},  {"skip", "0"},      {"every", "0"},
        {"num_count", "1"},    {"cards_page", "1"}, {"Pages_set", "1"}, {"per_file", "1"},
        {"num_prefix", ""},    {"num_suffix", ""},  {"field_name", ""}, {"pages_per_set", ""},
        {"sets_per_file", ""},
    };
    for (const auto& r : texts) QCOMPARE(text_of(w, r.name), QString::fromLatin1(r.text));
    for (const char* name : {"random_numbers", "random_alpha", "unique", "unique_digits", "add_column",
                             "add_rows", "digit_column", "include_start", "page_wise", "blanks"}) {
        QVERIFY2(!box(w, name)->isChecked(), name);
    }
    // These four are the controls that depend on another option. Every appears with a skip above
    // 0, and the unique boxes appear with a random mode.
    for (const char* name : {"every", "every_label", "unique", "unique_digits"}) {
        QVERIFY2(!control(w, name)->isVisible(), name);
    }
    for (const char* name :
         {"start_num",   "no_digits",    "skip",        "num_count",     "random_numbers", "random_alpha",
          "cards_page",  "Pages_set",    "set_button",  "pages_per_set", "sets_per_file",  "set_label1",
          "set_label2",  "set_generate", "PushButton5", "PushButton6",   "PushButton7",    "PushButton8",
          "PushButton9", "PushButton10", "PushButton11"}) {
        QVERIFY2(control(w, name)->isVisible() && control(w, name)->isEnabled(), name);
    }
    // Two buttons carry the same caption but do different work, one for set codes and one for
    // plain numbers. The object name is what tells them apart.
    QCOMPARE(qobject_cast<QPushButton*>(control(w, "set_generate"))->text(), QStringLiteral("GENERATE DATA"));
    QCOMPARE(qobject_cast<QPushButton*>(control(w, "PushButton5"))->text(), QStringLiteral("GENERATE DATA"));
    // Every shown control lies inside the tab panel's page.
    const QRect page(46, 23, 800, 525);
    check_controls_inside(w, f.w->tab_panel()->widget(0), page);
}

// Covers the same rules as the test of the form, but through the widgets, so a missing connection
// between a control and its rule shows up here.
void data_generator_window_test::option_rules_as_a_table() {
    using act = std::function<void(QWidget*)>;
    using check = std::function<void(QWidget*)>;
    struct row {
        const char* name;
        act steps;
        check expect;
    };
    const row rows[] = {
        {"typing the start number sets the digits", [](QWidget* w) { type_into(w, "start_num", "0007"); },
         [](QWidget* w) { QCOMPARE(text_of(w, "no_digits"), QStringLiteral("4")); }},
        {"a leading blank counts", [](QWidget* w) { type_into(w, "start_num", " 12"); },
         [](QWidget* w) { QCOMPARE(text_of(w, "no_digits"), QStringLiteral("3")); }},
        {"clearing the start number clears the digits", [](QWidget* w) { type_into(w, "start_num", ""); },
         [](QWidget* w) { QCOMPARE(text_of(w, "no_digits"), QString()); }},
        {"random numbers while random alpha is ticked",
         [](QWidget* w) {
             // The start number is typed after random alpha is ticked, so there is something for
             // the second click to clear. Random numbers then takes over from random alpha.
             click(w, "random_alpha");
             type_into(w, "start_num", "55");
             click(w, "random_numbers");
         },
         [](QWidget* w) {
             QVERIFY(box(w, "random_numbers")->isChecked());
             QVERIFY(!box(w, "random_alpha")->isChecked());
             QCOMPARE(text_of(w, "start_num"), QString());
             QCOMPARE(text_of(w, "no_digits"), QString());
             QCOMPARE(text_of(w, "skip"), QStringLiteral("0"));
             QVERIFY(!field(w, "skip")->isEnabled());
             QVERIFY(!field(w, "every")->isVisible());
             QVERIFY(box(w, "unique")->isVisible() && box(w, "unique_digits")->isVisible());
         }},
        {"unticking the only random box hides unique and keeps its tick",
         [](QWidget* w) {
             // The unique box can be clicked only while a random mode shows it, so the first click
             // has to come before the second. The third click hides the box, and its tick must
             // remain.
             click(w, "random_numbers");
             click(w, "unique");
             click(w, "random_numbers");
         },
         [](QWidget* w) {
             QVERIFY(field(w, "skip")->isEnabled());
             QVERIFY(!box(w, "unique")->isVisible() && !box(w, "unique_digits")->isVisible());
             QVERIFY(box(w, "unique")->isChecked());
         }},
        {"skip above 0 shows every and locks out the random modes",
         [](QWidget* w) {
             // Cards per page is typed first, because a skip above 0 disables that field. The 4
             // shows that the rule really resets the value to 1.
             type_into(w, "cards_page", "4");
             type_into(w, "skip", "3");
         },
         [](QWidget* w) {
             QCOMPARE(text_of(w, "every"), QStringLiteral("1"));
             QVERIFY(field(w, "every")->isVisible() && control(w, "every_label")->isVisible());
             for (const char* name :
                  {"random_numbers", "random_alpha", "unique", "cards_page", "Pages_set"}) {
                 QVERIFY2(!control(w, name)->isEnabled(), name);
             }
             QCOMPARE(text_of(w, "cards_page"), QStringLiteral("1"));
         }},
        {"skip back to 0 hides every and enables again",
         [](QWidget* w) {
             type_into(w, "skip", "3");
             type_into(w, "skip", "0");
         },
         [](QWidget* w) {
             QCOMPARE(text_of(w, "every"), QStringLiteral("0"));
             QVERIFY(!field(w, "every")->isVisible() && !control(w, "every_label")->isVisible());
             for (const char* name :
                  {"random_numbers", "random_alpha", "unique", "cards_page", "Pages_set"}) {
                 QVERIFY2(control(w, name)->isEnabled(), name);
             }
         }},
        {"every typed to 0 while skipping enables",
         [](QWidget* w) {
             // Skip fills Every with 1 and locks the random modes. Replacing it with 0 unlocks
             // them while the skip itself stays at 2.
             type_into(w, "skip", "2");
             type_into(w, "every", "0");
         },
         [](QWidget* w) { QVERIFY(box(w, "random_numbers")->isEnabled()); }},
        {"add column empties and disables the count",
         [](QWidget* w) {
             click(w, "add_rows");
             click(w, "add_column");
         },
         [](QWidget* w) {
             QVERIFY(!box(w, "add_rows")->isChecked());
             QCOMPARE(text_of(w, "num_count"), QString());
             QVERIFY(!field(w, "num_count")->isEnabled());
         }},
        {"add rows unticks add column and gives the count back",
         [](QWidget* w) {
             click(w, "add_column");
             click(w, "add_rows");
         },
         [](QWidget* w) {
             QVERIFY(!box(w, "add_column")->isChecked());
             QCOMPARE(text_of(w, "num_count"), QStringLiteral("1"));
             QVERIFY(field(w, "num_count")->isEnabled());
         }},
    };
    // Each row gets a new window, so ticks and texts do not carry over.
    for (const auto& r : rows) {
        fixture f;
        r.steps(f.w.get());
        r.expect(f.w.get());
        // A failing QCOMPARE or QVERIFY returns only from the lambda it stands in. Without this
        // check the loop would go on to the next row, and the name of the failing rule would not
        // be reported.
        if (QTest::currentTestFailed()) {
            qWarning("rule: %s", r.name);
            return;
        }
    }
}

void data_generator_window_test::generate_data_writes_the_chosen_file() {
    test::temp_folder t;
    fixture f;
    QWidget* w = f.w.get();
    // The start number goes first because typing it sets the digit count to 1. The 3 typed next
    // replaces that; in the opposite order the padding would be lost.
    type_into(w, "start_num", "1");
    type_into(w, "no_digits", "3");
    type_into(w, "num_count", "3");
    type_into(w, "num_prefix", "N");
    type_into(w, "field_name", "id");
    f.saves = {t / "data.txt"};
    click(w, "PushButton5");
    QCOMPARE(test::read_bytes(t / "data.txt"), std::string("id\r\nN001\r\nN002\r\nN003"));
    QCOMPARE(f.user.messages, std::vector<std::string>{"Data file data.txt created."});

    // Add Column on that file, then a cancelled save dialog touches nothing.
    click(w, "add_column");
    // With an empty heading the old "id" line receives a value like the others. Typing 7 as the
    // start sets the digits to 1, so the four lines get 7, 8, 9 and 10, the last one longer than
    // the digit count. The prefix N is still in its field.
    type_into(w, "field_name", "");
    type_into(w, "start_num", "7");
    f.saves = {t / "data.txt"};
    click(w, "PushButton5");
    QCOMPARE(test::read_bytes(t / "data.txt"), std::string("id\tN7\r\nN001\tN8\r\nN002\tN9\r\nN003\tN10"));
    // The only queued path is used up by now, so this click meets a cancelled dialog. The message
    // count stays at 2, and the folder still holds just the one file, with no scratch file left
    // over.
    click(w, "PushButton5");
    QCOMPARE(f.user.messages.size(), std::size_t{2});
    QCOMPARE(test::every_name_in(t.path()), std::vector<std::string>{"data.txt"});
}

// Each button checks the fields it uses and stops there. The digit count is still empty when the
// two card buttons are pressed, yet their messages name only their own fields.
void data_generator_window_test::refusals_come_before_any_dialog() {
    fixture f;
    QWidget* w = f.w.get();
    type_into(w, "no_digits", "");
    click(w, "PushButton5");
    type_into(w, "cards_page", "0");
    click(w, "PushButton8");
    type_into(w, "per_file", "");
    click(w, "PushButton9");
    type_into(w, "no_digits", "11");
    click(w, "random_numbers");
    // Ticking random numbers has just emptied the digit count, so the 11 is typed a second time.
    // Without it the last message would be about missing digits and not about the limit of 10.
    type_into(w, "no_digits", "11");
    click(w, "unique_digits");
    click(w, "PushButton5");
    // The queues are empty, so a dialog would look like a cancel and leave no other trace. The
    // counter is what proves that none was opened.
    QCOMPARE(f.dialogs, 0);
    QCOMPARE(f.user.messages, (std::vector<std::string>{
                                  "Number of digits not specified.", "Cards / Page \"0\" must be at least 1.",
                                  "Cards / File is empty.", "Unique digits allow at most 10 digits."}));
}

// Skip leaves numbers out after every run; typed below 0 it would count
// back from the start number. Typed into the window and GENERATE DATA
// pressed, it is refused by its caption with the text, before the save
// dialog; an empty Skip skips none and writes.
void data_generator_window_test::a_skip_below_zero_is_refused_by_name() {
    test::temp_folder t;
    fixture f;
    QWidget* w = f.w.get();
    type_into(w, "start_num", "1");
    type_into(w, "num_count", "3");
    type_into(w, "skip", "-5");
    click(w, "PushButton5");
    QCOMPARE(f.dialogs, 0);
    QCOMPARE(f.user.messages, std::vector<std::string>{"Skip \"-5\" is less than 0."});
    // Emptied so that the last comparison sees only the message of the second run.
    f.user.messages.clear();
    type_into(w, "skip", "");
    f.saves.push_back(t / "numbers.txt");
    click(w, "PushButton5");
    QCOMPARE(f.dialogs, 1);
    // The digit count is still the 1 that came from typing the start number, so the numbers are
    // written without padding.
    QCOMPARE(test::read_bytes(t / "numbers.txt"), std::string("1\r\n2\r\n3"));
    QCOMPARE(f.user.messages, std::vector<std::string>{"Data file numbers.txt created."});
}

void data_generator_window_test::set_codes_and_cancelled_dialogs() {
    test::temp_folder t;
    test::write_bytes(t / "codes.txt", "A01\r\nB07");
    fixture f;
    QWidget* w = f.w.get();
    // Three pages for each of the two codes give 2 x 3 = 6 records, the page number starting at 1
    // again for each code.
    type_into(w, "pages_per_set", "3");
    click(w, "set_generate");
    // The button needs a code file chosen beforehand. It gives a message and does not open a
    // dialog of its own.
    QCOMPARE(f.user.messages.back(),
             std::string("No set code file selected. Choose one with SET Code first."));
    f.opens = {t / "codes.txt"};
    click(w, "set_button");
    QCOMPARE(f.w->set_file(), t / "codes.txt");
    click(w, "set_generate");
    // The second press runs on the same chosen file. The result still has six records and not
    // twelve, so a repeated run does not append to the earlier output.
    click(w, "set_generate");
    QCOMPARE(f.user.messages.back(), std::string("Data file created."));
    QCOMPARE(test::read_bytes(t / "Pages from codes" / "codes_1.txt"),
             std::string("A01\t1\r\nA01\t2\r\nA01\t3\r\nB07\t1\r\nB07\t2\r\nB07\t3"));
    // A cancelled choice forgets the list.
    click(w, "set_button");
    QVERIFY(f.w->set_file().empty());

    // Cancelling the second open dialog of COMBINE writes nothing.
    const std::size_t said = f.user.messages.size();
    f.opens = {t / "codes.txt"};
    click(w, "PushButton6");
    QCOMPARE(f.user.messages.size(), said);
    QCOMPARE(test::every_name_in(t.path()), std::vector<std::string>{"codes.txt"});
}

void data_generator_window_test::file_buttons_run_their_operations() {
    test::temp_folder t;
    test::write_bytes(t / "a.txt", "A\r\nB");
    test::write_bytes(t / "b.txt", "X");
    test::write_bytes(t / "rows.txt", "a\tb\tc\r\nd\te");
    fixture f;
    QWidget* w = f.w.get();
    // The first file has two lines and the second has one. The missing partner is taken as empty,
    // so the last record ends in a tab and the column count stays equal.
    f.opens = {t / "a.txt", t / "b.txt"};
    f.saves = {t / "c.txt"};
    click(w, "PushButton6");
    QCOMPARE(test::read_bytes(t / "c.txt"), std::string("A\tX\r\nB\t"));
    // The same two files are now joined one below the other, with a line end added between them
    // because the first does not end in one.
    f.opens = {t / "a.txt", t / "b.txt"};
    f.saves = {t / "p.txt"};
    click(w, "PushButton7");
    QCOMPARE(test::read_bytes(t / "p.txt"), std::string("A\r\nB\r\nX"));
    // Nothing is queued for a save dialog: the output name is made from the input name with
    // "_line" added. Each row becomes a group of lines, and an empty line separates the groups.
    f.opens = {t / "rows.txt"};
    click(w, "PushButton11");
    QCOMPARE(test::read_bytes(t / "rows_line.txt"), std::string("a\r\nb\r\nc\r\n\r\nd\r\ne"));
    // The result of the previous step is the input of this one and gives back the content of
    // rows.txt. Two groups of at most 3 lines become 2 rows and 3 columns.
    f.opens = {t / "rows_line.txt"};
    click(w, "PushButton10");
    QCOMPARE(test::read_bytes(t / "rows_line_tab.txt"), std::string("a\tb\tc\r\nd\te"));
    type_into(w, "cards_page", "2");
    f.opens = {t / "a.txt"};
    f.saves = {t / "k.txt"};
    // The answer is queued before the click, because the question comes while the button's work is
    // running.
    f.user.answers = {false};
    click(w, "PushButton8");
    QCOMPARE(test::read_bytes(t / "k.txt"), std::string("A\r\nB"));
    f.opens = {t / "a.txt"};
    f.user.answers = {false};
    // The answers are set anew for this button. Cards per file is still 1, so the two records of
    // a.txt go into two files.
    click(w, "PushButton9");
    QCOMPARE(f.user.messages.back(), std::string("a.txt split into 2 files."));
    // Comparing the whole list also fixes the order and shows that no step gave an additional
    // message.
    QCOMPARE(f.user.messages,
             (std::vector<std::string>{"Data file c.txt created.", "Data file p.txt created.",
                                       "rows_line.txt : Created with 2 sets of data.\rMaximum lines : 3",
                                       "rows_line_tab.txt : Created with 2 rows and 3 columns.",
                                       "Data file k.txt created.", "a.txt split into 2 files."}));
}

void data_generator_window_test::help_shows_the_tool_text() {
    fixture f;
    QString title, text;
    // The handler is set up before the click, since a modal window keeps the click from returning
    // until it is closed. The handler reads what it needs and then closes the window.
    test::when_modal([&](QWidget* m) {
        title = m->windowTitle();
        // If another kind of window opens, the cast fails and the text stays empty, so the checks
        // below fail without a crash.
        if (auto* h = qobject_cast<orvane::ui::help_window*>(m)) text = h->text_area()->toPlainText();
        test::close_modal(m);
    });
    QTest::mouseClick(f.w->help_button(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("DATA GENERATOR - Help"));
    QVERIFY(text.startsWith(QStringLiteral("USES :")));
    QVERIFY(text.contains(QStringLiteral("HOW TO")));
    // The sequence in the help is the one that the number generator writes for Skip 2 and Every 3,
    // so a change to that rule means a change to this text.
    QVERIFY(text.contains(QStringLiteral("e.g. Skip 2 Every 3 would give 1,2,3,6,7,8,11,12,13 etc.")));
}

void data_generator_window_test::registered_under_its_menu_key() {
    QVERIFY(orvane::ui::has_tool_window("data_generator"));
    app_state state;
    // The key is listed as open beforehand, and the list must be empty after the window has
    // closed.
    state.openwindows = {"data_generator"};
    // Queued before the window is shown, the timer fires once the event loop runs there. Closing
    // the visible window lets the call below return; without it the test would wait for a user.
    QTimer::singleShot(0, [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<data_generator_window*>(top); d && d->isVisible()) d->close();
        }
    });
    orvane::ui::show_listed_tool_window(nullptr, state, "data_generator");
    QVERIFY(state.openwindows.empty());
}

// The macro supplies main with a QApplication, which the widgets need. The moc file is included at
// the end because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(data_generator_window_test)
#include "data_generator_window_qtest.moc"
