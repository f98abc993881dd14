// The Combine PDF window: "Constant Files" only while recording, marks made
// by clicks, the mode box messages, and a recorded run with a constant file
// that replays to the same bytes on other files.
#include <filesystem>

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "base/text_streams.h"
#include "scripts/recorder.h"
#include "scripts/replay.h"
#include "support/layered_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_typed_run.h"
#include "tools/pages/combine/combine_window.h"
#include "tools/window_registry.h"
#include "ui/window_step_host.h"

using orvane::app_state;
using orvane::ui::combine_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::controls::box;

QTreeWidget* list(QWidget* w) { return w->findChild<QTreeWidget*>(QStringLiteral("file_list")); }

void click_row(QWidget* w, int row, int column = 0) {
    QTreeWidget* l = list(w);
    const QRect r = l->visualItemRect(l->topLevelItem(row));
    const int x = column == 0 ? 20 : l->columnWidth(0) + 4;
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, r.center().y()));
}

using test::message_of;

std::string sized(int pages, int base) {
    test::pdf_builder b;
    for (int i = 1; i <= pages; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, static_cast<double>(base + i), 400};
        b.add_page(p);
    }
    return b.build();
}

std::vector<int> widths(const fs::path& file) {
    std::vector<int> w;
    for (const auto& s : test::pdfinfo_page_sizes(file)) w.push_back(static_cast<int>(s.width));
    return w;
}

}  // namespace

class combine_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void constant_files_only_while_recording();
    void mode_box_messages();
    void recorded_constant_file_replays_on_other_files();
    void a_page_field_is_refused_saying_what_and_why();
    void dropped_layered_files_keep_their_layers_in_their_states();
    void every_end_of_a_run_puts_the_idle_caption_back();
};

void combine_window_test::constant_files_only_while_recording() {
    for (const char* mode : {"", "n", "r"}) {
        app_state state;
        state.run_mode = mode;
        combine_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(box(&w, "constant")->isVisible(), std::string(mode) == "n");
        QVERIFY(!box(&w, "constant")->isChecked());
        state.run_mode.clear();
        w.close();
    }
    app_state state;
    state.run_mode = "n";
    combine_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.drop_files({"/jobs/a.pdf", "/jobs/b.pdf", "/jobs/c.pdf"});
    QCOMPARE(list(&w)->topLevelItemCount(), 3);
    click_row(&w, 0);  // without Constant Files: no mark
    QCOMPARE(w.combine().list().marks(), 0);
    QTest::mouseClick(box(&w, "constant"), Qt::LeftButton);
    click_row(&w, 0);
    click_row(&w, 2);
    QCOMPARE(w.combine().list().marks(), 2);
    QVERIFY(list(&w)->topLevelItem(0)->font(0).bold());
    QVERIFY(list(&w)->topLevelItem(2)->font(0).bold());
    click_row(&w, 2);
    QCOMPARE(w.combine().list().marks(), 1);
    QVERIFY(!list(&w)->topLevelItem(2)->font(0).bold());
    // "v" moves the marked row and its mark together.
    click_row(&w, 0);  // toggles the mark off again
    click_row(&w, 0);  // and on
    QTest::mouseClick(w.findChild<QPushButton*>("PushButton3"), Qt::LeftButton);
    QCOMPARE(list(&w)->topLevelItem(1)->text(0), QStringLiteral("a.pdf"));
    QVERIFY(list(&w)->topLevelItem(1)->font(0).bold());
    QVERIFY(!list(&w)->topLevelItem(0)->font(0).bold());
    state.run_mode.clear();
}

void combine_window_test::mode_box_messages() {
    app_state state;
    combine_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.drop_files({"/jobs/a.pdf"});
    QCOMPARE(message_of([&] { QTest::mouseClick(box(&w, "last_pdf"), Qt::LeftButton); }),
             QStringLiteral("At least two files should be selected."));
    QVERIFY(!box(&w, "last_pdf")->isChecked());
    QCOMPARE(message_of([&] { QTest::mouseClick(box(&w, "last_insert"), Qt::LeftButton); }),
             QStringLiteral("Two files should be selected."));
    QVERIFY(!box(&w, "last_insert")->isChecked());
    QVERIFY(!w.findChild<QLineEdit*>("after")->isEnabled());
    w.drop_files({"/jobs/b.pdf"});
    // The message boxes took the activation; focus shows only in the active window.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(message_of([&] { QTest::mouseClick(box(&w, "last_insert"), Qt::LeftButton); }), QString());
    QVERIFY(box(&w, "last_insert")->isChecked());
    QVERIFY(w.findChild<QLineEdit*>("after")->isEnabled());
    QVERIFY(w.findChild<QLineEdit*>("after")->hasFocus());
    QTest::keyClicks(w.findChild<QLineEdit*>("after"), QStringLiteral("2"));
    QTest::mouseClick(box(&w, "last_replace"), Qt::LeftButton);
    QVERIFY(!box(&w, "last_insert")->isChecked());
    QCOMPARE(w.findChild<QLineEdit*>("after")->text(), QString());
    QVERIFY(!w.findChild<QLineEdit*>("after")->isEnabled());
    QVERIFY(w.findChild<QLineEdit*>("replace_page")->hasFocus());
}

void combine_window_test::recorded_constant_file_replays_on_other_files() {
    test::temp_folder t;
    fs::create_directories(t / "scripts");
    fs::create_directories(t / "fixed");
    const fs::path cover = t / "fixed" / "cover.pdf";
    test::write_bytes(cover, sized(1, 700));
    test::write_bytes(t / "a.pdf", sized(2, 100));
    test::write_bytes(t / "b.pdf", sized(3, 200));

    app_state state;
    state.scripts_folder = t / "scripts";
    state.script_name = t / "scripts" / "proof.sts";
    orvane::scripts::start_recording(state, true, "proof");
    {
        combine_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.drop_files({cover, t / "a.pdf"});
        QTest::mouseClick(box(&w, "constant"), Qt::LeftButton);
        click_row(&w, 0);
        const QString shown = message_of([&] { w.do_action(); });
        QCOMPARE(shown, QStringLiteral("2 PDFs combined in cover_Combined.pdf"));
        QCOMPARE(list(&w)->topLevelItemCount(), 0);
        QCOMPARE(state.files, std::vector<fs::path>{t / "fixed" / "cover_Combined.pdf"});
    }
    QVERIFY(state.script_file_out.close().ok);
    state.run_mode.clear();
    const auto lines = orvane::base::split_lines(test::read_bytes(t / "scripts" / "proof.sts"));
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("combine"));
    QVERIFY2(lines[2].find("file_list~cover.pdf^" + cover.string() + "@^^|") != std::string::npos,
             lines[2].c_str());
    QCOMPARE(widths(t / "fixed" / "cover_Combined.pdf"), (std::vector<int>{701, 101, 102}));
    const std::string recorded = test::read_bytes(t / "fixed" / "cover_Combined.pdf");
    fs::remove(t / "fixed" / "cover_Combined.pdf");

    // Replayed on b.pdf: the constant cover comes first, b.pdf takes the
    // placeholder.
    app_state replay;
    replay.scripts_folder = t / "scripts";
    replay.files = {t / "b.pdf"};
    orvane::ui::qt_user_port user(nullptr);
    orvane::ui::window_step_host host(nullptr, user);
    orvane::scripts::script_runner runner(replay, host, user);
    const QString shown = message_of([&] { runner.replay("proof"); });
    QVERIFY2(shown.startsWith(QStringLiteral("2 PDFs combined in cover_Combined.pdf")), shown.toUtf8());
    QCOMPARE(replay.files, std::vector<fs::path>{t / "fixed" / "cover_Combined.pdf"});
    QCOMPARE(widths(t / "fixed" / "cover_Combined.pdf"), (std::vector<int>{701, 201, 202, 203}));
    QVERIFY_QPDF_CHECK_OK(t / "fixed" / "cover_Combined.pdf");

    // Replayed on a.pdf again: the same bytes as the recorded run.
    replay.files = {t / "a.pdf"};
    orvane::scripts::script_runner again(replay, host, user);
    message_of([&] { again.replay("proof"); });
    QVERIFY(test::read_bytes(t / "fixed" / "cover_Combined.pdf") == recorded);
}

// Replace page and Insert after typed as a user types them, Tab, then a
// click on the run button, under millimetres and inches: an empty field, no
// page, more than one or a page past the first file's last is refused
// saying what and why, nothing written; the refused run leaves the window
// as it was, its files included, so a second click says the same, and the
// text mended runs on the same list and writes the file.
void combine_window_test::a_page_field_is_refused_saying_what_and_why() {
    for (const char* unit : {"mm", "in"}) {
        test::temp_folder t;
        test::write_bytes(t / "a.pdf", sized(3, 100));
        test::write_bytes(t / "b.pdf", sized(2, 200));
        app_state state;
        state.pref_unit = unit;
        combine_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const struct {
            const char* box;
            const char* field;
            const char* typed;
            const char* said;
        } cases[] = {
            {"last_replace", "replace_page", "", "Replace page is empty."},
            {"last_replace", "replace_page", "0", "Replace page \"0\": there is no page 0."},
            {"last_replace", "replace_page", "4",
             "Replace page \"4\": a.pdf has no page 4 (it has 3 pages)."},
            {"last_replace", "replace_page", "3-2", "Replace page \"3-2\": the range 3-2 runs backwards."},
            {"last_insert", "after", "4",
             "Insert Second PDF after \"4\": a.pdf has no page 4 (it has 3 pages)."},
            {"last_insert", "after", "2,,3", "Insert Second PDF after \"2,,3\": one page is asked for."},
            {"last_insert", "after", "", "Insert Second PDF after is empty."},
        };
        w.drop_files({t / "a.pdf", t / "b.pdf"});
        for (const auto& c : cases) {
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            if (!box(&w, c.box)->isChecked()) QTest::mouseClick(box(&w, c.box), Qt::LeftButton);
            auto* field = w.findChild<QLineEdit*>(QString::fromLatin1(c.field));
            QCOMPARE(test::typed_then_run(w, field, QString::fromLatin1(c.typed), {}),
                     QString::fromLatin1(c.said));
            QVERIFY(!fs::exists(t / "a_Replaced.pdf"));
            QVERIFY(!fs::exists(t / "a_Inserted.pdf"));
            QCOMPARE(list(&w)->topLevelItemCount(), 2);
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QCOMPARE(message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); }),
                     QString::fromLatin1(c.said));
            QCOMPARE(list(&w)->topLevelItemCount(), 2);
        }
        // The text mended, the same list runs: Insert after 0 puts the
        // second file in front. A run that writes empties the list.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (!box(&w, "last_insert")->isChecked()) QTest::mouseClick(box(&w, "last_insert"), Qt::LeftButton);
        QCOMPARE(test::typed_then_run(w, w.findChild<QLineEdit*>("after"), QStringLiteral("0"), {}),
                 QStringLiteral("Inserted PDF named a_Inserted.pdf created."));
        QCOMPARE(widths(t / "a_Inserted.pdf"), (std::vector<int>{201, 202, 101, 102, 103}));
        QVERIFY_QPDF_CHECK_OK(t / "a_Inserted.pdf");
        QCOMPARE(list(&w)->topLevelItemCount(), 0);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); }),
                 QStringLiteral("The file list is empty."));
    }
}

// Two files with layers dropped on the window and combined: a's dieline
// stays off and b's own dieline on, as qpdf reads the output and as
// poppler and MuPDF print each page.
void combine_window_test::dropped_layered_files_keep_their_layers_in_their_states() {
    test::temp_folder t;
    test::write_bytes(t / "a.pdf", test::layered_pdf(test::artwork_and_hidden_dieline()));
    test::write_bytes(
        t / "b.pdf",
        test::layered_pdf({{{"Dieline", true, test::layer_magenta}, {"Varnish", false, test::layer_cyan}}}));
    app_state state;
    combine_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.drop_files({t / "a.pdf", t / "b.pdf"});
    QCOMPARE(message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); }),
             QStringLiteral("2 PDFs combined in a_Combined.pdf"));
    const fs::path out = t / "a_Combined.pdf";
    QVERIFY_QPDF_CHECK_OK(out);
    const test::layered_look look = test::look_at_layers(out);
    QVERIFY(look.read);
    QVERIFY(test::layer_states(look.layers) ==
            (std::vector<std::pair<std::string, bool>>{
                {"Artwork", true}, {"Dieline", false}, {"Dieline", true}, {"Varnish", false}}));
    QCOMPARE(look.poppler.size(), std::size_t{8});
    QCOMPARE(look.mupdf.size(), std::size_t{8});
    for (std::size_t p = 0; p < 8; ++p) {
        for (const auto* pages : {&look.poppler, &look.mupdf}) {
            const test::rendered_page& page = (*pages)[p];
            const bool from_b = p >= 4;
            QVERIFY2((test::coloured_pixels(page, test::layer_magenta) > 0) == from_b,
                     ("page " + std::to_string(p + 1)).c_str());
            QCOMPARE(test::coloured_pixels(page, test::layer_cyan), 0L);
        }
    }
}

// However a run ends (written, refused for a file it cannot read, refused
// for a page field, a file gone before it is read), the action button reads
// "Combine PDF" again with no progress bar, and a run that wrote nothing
// leaves the list as it stood: no row left bold, so that none reads as a
// constant file.
void combine_window_test::every_end_of_a_run_puts_the_idle_caption_back() {
    struct row {
        const char* what;
        const char* box;  // ticked before the run, or empty
        const char* after;
        std::vector<const char*> files;  // "bad": not a PDF; "gone": deleted before the run
        bool written;
    };
    const row rows[] = {
        {"two files joined", "", "", {"a", "b"}, true},
        {"the second file not a PDF", "", "", {"a", "bad"}, false},
        {"the first file not a PDF", "", "", {"bad", "a"}, false},
        {"the second file gone", "", "", {"a", "gone"}, false},
        {"each with the last, the last not a PDF", "last_pdf", "", {"a", "b", "bad"}, false},
        {"inserted after a page the first file lacks", "last_insert", "4", {"a", "b"}, false},
        {"inserted after page 1", "last_insert", "1", {"a", "b"}, true},
    };
    for (const row& r : rows) {
        test::temp_folder t;
        std::vector<fs::path> files;
        for (const char* f : r.files) {
            const fs::path p = t / (std::string(f) + ".pdf");
            test::write_bytes(p,
                              std::string(f) == "bad" ? std::string("%PDF-1.4\nnot a pdf\n") : sized(2, 100));
            files.push_back(p);
        }
        app_state state;
        state.pref_unit = "mm";
        combine_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.drop_files(files);
        for (const char* f : r.files)
            if (std::string(f) == "gone") fs::remove(t / "gone.pdf");
        if (*r.box) QTest::mouseClick(box(&w, r.box), Qt::LeftButton);
        if (*r.after) w.findChild<QLineEdit*>(QStringLiteral("after"))->setText(QString::fromLatin1(r.after));
        const QString idle = w.action_button()->text();
        const QString said = message_of([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
        QVERIFY2(!said.isEmpty(), r.what);
        QCOMPARE(idle, QStringLiteral("Combine PDF"));
        QVERIFY2(w.action_button()->text() == idle,
                 qPrintable(QString(r.what) + ": " + w.action_button()->text()));
        QVERIFY2(!w.progress()->isVisible(), r.what);
        QTreeWidget* l = list(&w);
        QVERIFY2(l->topLevelItemCount() == (r.written ? 0 : static_cast<int>(files.size())), r.what);
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            QVERIFY2(!l->topLevelItem(i)->font(0).bold() && !l->topLevelItem(i)->font(1).bold(),
                     qPrintable(QString(r.what) + ": row " + QString::number(i) + " is bold"));
        w.hide();
    }
}

QTEST_MAIN(combine_window_test)
#include "combine_window_qtest.moc"
