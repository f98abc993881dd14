// The album window filled as a user fills it, opened through the
// application's window table: photos before sizes, sizes before photos,
// each Auto Size mode, turned photos; every page rendered and looked at.
// The same albums recorded by the real recorder and replayed through the
// SCRIPTS window give the recorded bytes.

#include <filesystem>
#include <functional>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "images/jpeg_fixtures.h"
#include "scripts/recorder.h"
#include "scripts/scripts_window.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "tools/album/album_frames.h"
#include "tools/album/album_name_dialog.h"
#include "tools/album/album_window.h"
#include "tools/window_registry.h"
#include "ui/qt_ports.h"
#include "ui/tool_windows.h"
#include "ui/window_step_host.h"

using orvane::app_state;
namespace fs = std::filesystem;
namespace test = orvane::test;
namespace controls = orvane::test::controls;

namespace {

// Answers every modal window while it lives: the album name dialog with its
// proposal, the proportion question as told, every other question Yes and
// every message by its button; notes the message texts.
class answerer {
public:
    explicit answerer(bool keep_album_size = false) : keep_(keep_album_size) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }
    QStringList shown;
    // Typed into the album name box where the keyboard stands once it has
    // the focus; nothing typed takes the name it proposes.
    QString name_typed;
    // Each name box's selected text as it opened, and what it held at OK.
    QStringList name_selected, name_given;
    // The questions answered No.
    QStringList refused;

private:
    void answer() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        if (auto* name = dynamic_cast<orvane::ui::album_name_dialog*>(w)) {
            if (!name_typed.isEmpty()) {
                if (QApplication::focusWidget() != name->name_field()) return;
                name_selected << name->name_field()->selectedText();
                QTest::keyClicks(QApplication::focusWidget(), name_typed);
            } else {
                name_selected << name->name_field()->selectedText();
            }
            name_given << name->name_field()->text();
            name->ok_button()->click();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) return;
        shown << box->text();
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        QAbstractButton* no = box->button(QMessageBox::No);
        if (yes && no)
            ((box->text() == QStringLiteral("Do you want to maintain Album size ?") && !keep_) ||
                     refused.contains(box->text())
                 ? no
                 : yes)
                ->click();
        else
            test::close_modal(box);
    }
    bool keep_;
    QTimer timer_;
};

struct photo {
    const char* name;
    int width, height;  // pixels at 72 ppi
};
const photo photos[] = {{"wide.jpg", 1200, 800}, {"tall.jpg", 600, 900}, {"square.jpg", 500, 500}};

void write_photos(const fs::path& folder) {
    fs::create_directories(folder);
    for (const photo& p : photos)
        test::write_bytes(folder / p.name, test::framed_jpeg(p.width, p.height, 72));
}

std::vector<fs::path> photo_files(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const photo& p : photos) files.push_back(folder / p.name);
    return files;
}

// The album window as the main menu opens it.
std::unique_ptr<QDialog> open_album(app_state& state) {
    auto window = orvane::ui::make_registered_window("jpeg_pdf", nullptr, state);
    if (window) window->show();
    return window;
}

orvane::ui::album_window* album_of_widget(QWidget* w) { return dynamic_cast<orvane::ui::album_window*>(w); }
orvane::ui::album_window* album_of(const std::unique_ptr<QDialog>& w) { return album_of_widget(w.get()); }

// The photos in a folder of their own and the album window open in mm.
struct album_at_hand {
    album_at_hand() {
        write_photos(t.path());
        state.pref_unit = "mm";
        window = open_album(state);
    }
    orvane::ui::album_window* album() const { return album_of(window); }
    test::temp_folder t;
    app_state state;
    std::unique_ptr<QDialog> window;
};

// What a user sets in the window, in the order they set it.
struct album_job {
    QString sh_wd, sh_ht, alb_wd, alb_ht;
    int auto_size = -1;  // -1: as typing the album size leaves it
    int blanks = 0;
    bool name_sort = false;
    bool check_orientation = false;
    bool photos_first = true;
};

void type_sizes(QWidget* w, const album_job& job) {
    controls::type_into(w, "sh_wd", job.sh_wd);
    controls::type_into(w, "sh_ht", job.sh_ht);
    controls::type_into(w, "alb_wd", job.alb_wd);
    controls::type_into(w, "alb_ht", job.alb_ht);
    if (job.auto_size >= 0) controls::popup(w, "auto_size")->setCurrentIndex(job.auto_size);
    if (job.blanks > 0) controls::popup(w, "blanks")->setCurrentIndex(job.blanks);
}

// Fills the window and presses the action button; the messages shown.
QStringList make_album(QWidget* window, const album_job& job, const std::vector<fs::path>& files,
                       bool keep_album_size) {
    auto* w = dynamic_cast<orvane::ui::album_window*>(window);
    answerer answers(keep_album_size);
    controls::type_into(w, "desc", QStringLiteral("[filename]"));
    if (job.name_sort) controls::box(w, "name_sort")->click();
    if (job.check_orientation) controls::box(w, "check_orientation")->click();
    if (!job.photos_first) type_sizes(w, job);
    controls::drop_files(w->file_list()->viewport(), files);
    if (job.photos_first) type_sizes(w, job);
    QTest::mouseClick(w->action_button(), Qt::LeftButton);
    return answers.shown;
}

// Each page of an album holds its photo whole: on a page of its own the
// frame shows on all four sides; a spread shows it on three sides of each
// half. `aspect` is the proportion each photo's picture must show.
void expect_whole_photos(const fs::path& album, const std::vector<int>& parts,
                         const std::vector<double>& aspects) {
    // Every page's description (the photo's name) stands on the page.
    const test::file_words words = test::words_of(album);
    const std::vector<test::page_size> sizes = test::pdfinfo_page_sizes(album);
    QCOMPARE(words.pages.size(), sizes.size());
    for (std::size_t p = 0; p < words.pages.size(); ++p) {
        bool named = false;
        for (const test::placed_word& word : words.pages[p]) {
            if (!word.text.ends_with(".jpg")) continue;
            named = word.box.x_min >= 0 && word.box.y_min >= 0 && word.box.x_max <= sizes[p].width &&
                    word.box.y_max <= sizes[p].height;
        }
        QVERIFY2(named, qPrintable(QStringLiteral("page %1 shows no description").arg(p + 1)));
    }
    int page = 1;
    for (std::size_t r = 0; r < parts.size(); ++r) {
        std::vector<test::framed_view> views;
        for (int k = 0; k < parts[r]; ++k, ++page) {
            const auto shown = test::render_page(album, page, 24);
            QVERIFY(shown);
            views.push_back(test::view_framed(*shown));
            QVERIFY2(views.back().marks > 0, qPrintable(QStringLiteral("page %1 shows no marks").arg(page)));
        }
        if (views.empty()) continue;
        const QString where = QStringLiteral("row %1").arg(r + 1);
        double width = 0;
        for (std::size_t k = 0; k < views.size(); ++k) {
            const test::framed_view& v = views[k];
            QVERIFY2(v.green && v.top && v.bottom, qPrintable(where));
            if (k == 0) QVERIFY2(v.left, qPrintable(where + " left"));
            if (k + 1 == views.size()) QVERIFY2(v.right, qPrintable(where + " right"));
            width += v.green_width;
        }
        if (aspects[r] > 0) {
            const double seen = width / views.front().green_height;
            QVERIFY2(std::abs(seen - aspects[r]) < 0.06 * aspects[r],
                     qPrintable(where + QStringLiteral(" aspect %1, not %2").arg(seen).arg(aspects[r])));
        }
    }
}

// Clicks the Width cell of `row`, types `width` over it and presses Return,
// as a user gives a row its size; the height and resolution follow.
void type_row_width(orvane::ui::album_window* w, int row, const QString& width) {
    QTreeWidget* list = w->file_list();
    QTreeWidgetItem* item = list->topLevelItem(row);
    QVERIFY(item);
    const QRect cell = list->visualItemRect(item).adjusted(list->columnWidth(0) + 1, 0, 0, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(10, 5));
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, width);
    QTest::keyClick(editor, Qt::Key_Return);
}

// The aspect of a framed photo's picture stretched to `width` x `height`.
double stretched_aspect(const photo& p, double width, double height) {
    const double frame = std::min(p.width, p.height) / 10.0;
    return width * (1 - 2 * frame / p.width) / (height * (1 - 2 * frame / p.height));
}

std::vector<double> kept_aspects() {
    std::vector<double> a;
    for (const photo& p : photos) a.push_back(test::framed_aspect(p.width, p.height));
    return a;
}

// The album made in the window by `fill` while the real recorder records
// the script "proof" into t/scripts; the photos stand in t/recorded.
void record(const fs::path& t, const char* unit, const std::function<void(QWidget*)>& fill) {
    app_state recording;
    recording.pref_unit = unit;
    recording.scripts_folder = t / "scripts";
    fs::create_directories(recording.scripts_folder);
    recording.script_name = recording.scripts_folder / "proof.sts";
    orvane::scripts::start_recording(recording, true, "proof");
    {
        auto window = open_album(recording);
        fill(window.get());
        window->close();
    }
    QVERIFY(recording.script_file_out.close().ok);
    recording.run_mode.clear();
}

// The script "proof" replayed through the SCRIPTS window on the photos of
// t/replayed, dropped in the order of `photos` unless `files` are given.
void replay(const fs::path& t, const char* unit, std::vector<fs::path> files = {}) {
    if (files.empty()) files = photo_files(t / "replayed");
    app_state replaying;
    replaying.pref_unit = unit;
    replaying.scripts_folder = t / "scripts";
    orvane::ui::qt_user_port user(nullptr);
    orvane::ui::window_step_host host(nullptr, user);
    answerer answers;
    orvane::ui::scripts_window scripts(nullptr, replaying, &host, t);
    scripts.show();
    scripts.scripts()->setCurrentIndex(scripts.scripts()->findText(QStringLiteral("proof")));
    controls::drop_files(scripts.file_list()->viewport(), files);
    QVERIFY(scripts.execute_button()->isEnabled());
    QTest::mouseClick(scripts.execute_button(), Qt::LeftButton);
    scripts.close();
}

}  // namespace

class album_user_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }
    void photos_first_then_sizes();
    void sizes_first_then_photos_keeping_the_album_size();
    void each_auto_size_mode_in_each_unit_replays_to_the_recorded_bytes();
    void check_orientation_with_turned_photos();
    void blanks_and_sort_chosen_after_the_photos_replay_to_the_recorded_bytes();
    void questions_and_warnings_come_alike_in_either_order();
    void a_size_typed_into_a_row_and_the_answer_replay_in_either_order();
    void the_album_name_box_opens_with_its_name_selected();
    void a_second_convert_tells_of_the_saved_pages_before_any_question();
    void a_row_moved_after_the_fit_replays_where_it_was_moved();
};

// Photos listed before the sheet and album size are typed: the rows follow
// the sizes, so no photo is cropped on its A4 page.
void album_user_test::photos_first_then_sizes() {
    test::temp_folder t;
    write_photos(t.path());
    app_state state;
    state.pref_unit = "mm";
    auto window = open_album(state);
    QVERIFY(album_of(window));
    album_job job{"210", "297", "200", "150"};
    const QStringList shown = make_album(window.get(), job, photo_files(t.path()), false);
    QVERIFY2(shown.last() == QStringLiteral("PDF album_All.pdf created with 4 pages."),
             qPrintable(shown.join('|')));
    QVERIFY_QPDF_CHECK_OK(t / "album_All.pdf");
    // Typing the album size turned Auto Size : 1+2+1 on: the middle photo is a spread.
    expect_whole_photos(t / "album_All.pdf", {1, 2, 1}, kept_aspects());
    const test::file_words words = test::words_of(t / "album_All.pdf");
    QCOMPARE(words.pages.size(), std::size_t{4});
    QCOMPARE(QString::fromStdString(words.pages[0].front().text), QStringLiteral("wide.jpg"));

    // A size the user types into a row is kept; larger than its page, the
    // run is refused, naming the row.
    auto* w = album_of(window);
    w->album().list().edit_cell(2, 1, "400");
    fs::remove(t / "album_All.pdf");
    answerer answers;
    QTest::mouseClick(w->action_button(), Qt::LeftButton);
    QVERIFY2(answers.shown.size() == 1 && answers.shown[0].startsWith(QStringLiteral("Row 3 (square.jpg)")),
             qPrintable(answers.shown.join('|')));
    QVERIFY(!fs::exists(t / "album_All.pdf"));
}

// The sizes typed first, Auto Size : 1+1+1 chosen, the photos dropped and
// "maintain Album size" answered Yes: every page is the album page, the
// photos stretched to it and whole.
void album_user_test::sizes_first_then_photos_keeping_the_album_size() {
    test::temp_folder t;
    write_photos(t.path());
    app_state state;
    state.pref_unit = "mm";
    auto window = open_album(state);
    album_job job{"210", "297", "200", "150", 2};
    job.photos_first = false;
    const QStringList shown = make_album(window.get(), job, photo_files(t.path()), true);
    QVERIFY2(shown.contains(QStringLiteral("Do you want to maintain Album size ?")),
             qPrintable(shown.join('|')));
    QVERIFY_QPDF_CHECK_OK(t / "album_All.pdf");
    std::vector<double> stretched;
    for (const photo& p : photos) {
        const double frame = std::min(p.width, p.height) / 10.0;
        stretched.push_back(200 * (1 - 2 * frame / p.width) / (150 * (1 - 2 * frame / p.height)));
    }
    expect_whole_photos(t / "album_All.pdf", {1, 1, 1}, stretched);
}

// For each unit and each Auto Size mode, with blanks and the name sort on
// the last: the album made in the window while the real recorder records,
// then the script replayed on copies of the photos through the SCRIPTS
// window gives the same bytes.
void album_user_test::each_auto_size_mode_in_each_unit_replays_to_the_recorded_bytes() {
    struct unit_case {
        const char* unit;
        QString sh_wd, sh_ht, alb_wd, alb_ht;
    };
    const unit_case units[] = {
        {"mm", "210", "297", "200", "150"}, {"cm", "21", "29.7", "20", "15"}, {"in", "8.5", "11", "8", "6"}};
    for (const unit_case& u : units) {
        for (int mode = 0; mode <= 5; ++mode) {
            const QString where = QStringLiteral("%1, case %2").arg(u.unit).arg(mode);
            test::temp_folder t;
            write_photos(t / "recorded");
            write_photos(t / "replayed");
            album_job job{u.sh_wd, u.sh_ht, u.alb_wd, u.alb_ht, mode <= 4 ? mode : 1};
            // The last case: blank pages front and back, sorted by name, the
            // sizes typed first.
            if (mode == 5) {
                job.blanks = 1;
                job.name_sort = true;
                job.photos_first = false;
            }
            record(t.path(), u.unit,
                   [&](QWidget* w) { make_album(w, job, photo_files(t / "recorded"), false); });
            const fs::path recorded = t / "recorded" / "album_All.pdf";
            QVERIFY2(fs::exists(recorded), qPrintable(where));
            QVERIFY_QPDF_CHECK_OK(recorded);
            if (std::string_view(u.unit) == "mm" && mode != 5) {
                // R+R+R: the wide photo is over 1.5 album pages wide, a spread.
                const std::vector<int> parts = mode == 1   ? std::vector<int>{1, 2, 1}
                                               : mode == 3 ? std::vector<int>{2, 2, 2}
                                               : mode == 4 ? std::vector<int>{2, 1, 1}
                                                           : std::vector<int>{1, 1, 1};
                expect_whole_photos(recorded, parts, kept_aspects());
            }

            replay(t.path(), u.unit);
            const fs::path replayed = t / "replayed" / "album_All.pdf";
            QVERIFY2(fs::exists(replayed), qPrintable(where));
            QVERIFY2(test::read_bytes(recorded) == test::read_bytes(replayed),
                     qPrintable(where + ": " +
                                QString::fromStdString(test::read_bytes(t / "scripts" / "proof.sts"))));
        }
    }
}

// Photos stored on their side with an Exif orientation: with Check
// Orientation the album shows them upright and whole, in their upright
// proportion.
void album_user_test::check_orientation_with_turned_photos() {
    test::temp_folder t;
    const std::string stored = test::framed_jpeg(1200, 800, 72);
    const std::string turned = test::after_soi(
        stored, test::exif_segment(test::tiff_block(true, {test::orientation_entry(true, 6)})));
    test::write_bytes(t / "a.jpg", turned);
    test::write_bytes(t / "b.jpg", stored);
    app_state state;
    state.pref_unit = "mm";
    auto window = open_album(state);
    album_job job{"210", "297", "200", "150", 2};
    job.check_orientation = true;
    make_album(window.get(), job, {t / "a.jpg", t / "b.jpg"}, false);
    QVERIFY_QPDF_CHECK_OK(t / "album_All.pdf");
    expect_whole_photos(t / "album_All.pdf", {1, 1},
                        {test::framed_aspect(800, 1200), test::framed_aspect(1200, 800)});

    // Ticked after the photos are listed, the rows follow the turn.
    fs::remove(t / "album_All.pdf");
    auto again = open_album(state);
    job.check_orientation = false;
    make_album(again.get(), job, {t / "a.jpg", t / "b.jpg"}, false);
    fs::remove(t / "album_All.pdf");
    {
        answerer answers;
        controls::box(again.get(), "check_orientation")->click();
        QTest::mouseClick(album_of(again)->action_button(), Qt::LeftButton);
    }
    expect_whole_photos(t / "album_All.pdf", {1, 1},
                        {test::framed_aspect(800, 1200), test::framed_aspect(1200, 800)});
}

// Blanks and the name sort chosen after the photos are listed shape the
// list as the intake would have: the run makes the album its replay makes,
// with a blank page before and after the photos.
void album_user_test::blanks_and_sort_chosen_after_the_photos_replay_to_the_recorded_bytes() {
    test::temp_folder t;
    write_photos(t / "recorded");
    write_photos(t / "replayed");
    QStringList shown;
    record(t.path(), "mm", [&](QWidget* window) {
        auto* w = album_of_widget(window);
        answerer answers;
        controls::type_into(w, "desc", QStringLiteral("[filename]"));
        controls::drop_files(w->file_list()->viewport(), photo_files(t / "recorded"));
        // Typing the album size turns Auto Size : 1+2+1 on.
        type_sizes(w, album_job{"210", "297", "200", "150"});
        controls::popup(w, "blanks")->setCurrentIndex(1);
        controls::box(w, "name_sort")->click();
        QTest::mouseClick(w->action_button(), Qt::LeftButton);
        shown = answers.shown;
    });
    // The blank pages are the first and last rows: every photo is a spread,
    // and the two blank pages come on top.
    const int pages = 2 * static_cast<int>(std::size(photos)) + 2;
    QVERIFY2(!shown.isEmpty() &&
                 shown.last() == QStringLiteral("PDF album_All.pdf created with %1 pages.").arg(pages),
             qPrintable(shown.join('|')));
    const fs::path recorded = t / "recorded" / "album_All.pdf";
    QVERIFY_QPDF_CHECK_OK(recorded);
    QCOMPARE(static_cast<int>(test::pdfinfo_page_sizes(recorded).size()), pages);
    // Sorted by name, the blank rows lead and square.jpg is the first photo.
    const test::file_words words = test::words_of(recorded);
    bool square_third = false;
    for (const test::placed_word& word : words.pages[2]) square_third |= word.text == "square.jpg";
    QVERIFY(square_third);

    replay(t.path(), "mm");
    const fs::path replayed = t / "replayed" / "album_All.pdf";
    QVERIFY(fs::exists(replayed));
    QVERIFY2(test::read_bytes(recorded) == test::read_bytes(replayed),
             qPrintable(QString::fromStdString(test::read_bytes(t / "scripts" / "proof.sts"))));
}

// What a user is told and asked, in the order it comes, is the same whether
// the photos or the album size come first: the proportion lines, the
// question they bear on, answered No, the closing message (the proportion
// lines again, the rows still out of proportion, then the resolution
// line), then the run's own question, which counts the four warnings
// (square.jpg has two). No sheet, so each page is its row's size: wide.jpg (423.33 x 282.22 mm)
// fits 200 mm wide at 152 ppi, tall.jpg (211.67 x 317.50) the spread 150 mm
// high at 152, square.jpg (176.39 square) 150 mm high at 85.
void album_user_test::questions_and_warnings_come_alike_in_either_order() {
    const QStringList expected = {
        QStringLiteral("WARNING : wide.jpg not in Proportion.\nWARNING : tall.jpg not in Proportion.\n"
                       "WARNING : square.jpg not in Proportion."),
        QStringLiteral("Do you want to maintain Album size ?"),
        QStringLiteral(
            "WARNING : wide.jpg not in Proportion.\nWARNING : tall.jpg not in Proportion.\n"
            "WARNING : square.jpg not in Proportion.\nWARNING : square.jpg has a Low Resolution of 85"),
        QStringLiteral("There are 4 warnings. Proceed ?"),
        QStringLiteral("PDF album_All.pdf created with 4 pages."),
    };
    for (const bool photos_first : {true, false}) {
        test::temp_folder t;
        write_photos(t.path());
        app_state state;
        state.pref_unit = "mm";
        auto window = open_album(state);
        album_job job{"", "", "200", "150"};
        job.photos_first = photos_first;
        const QStringList shown = make_album(window.get(), job, photo_files(t.path()), false);
        QVERIFY2(shown == expected, qPrintable(QStringLiteral("photos first %1: ").arg(photos_first) +
                                               shown.join(QStringLiteral(" | "))));
        QVERIFY_QPDF_CHECK_OK(t / "album_All.pdf");
    }
}

// A size typed into a row, with the photos listed before the album size
// (answering Yes to keep the album size) and after it (answering No): the
// album made in the window shows the row at the typed size, its step
// carries the size and the answer, and its replay through the SCRIPTS
// window gives the same bytes.
void album_user_test::a_size_typed_into_a_row_and_the_answer_replay_in_either_order() {
    for (const bool photos_first : {true, false}) {
        const bool keep = photos_first;
        const QString where = QStringLiteral("photos first %1").arg(photos_first);
        test::temp_folder t;
        write_photos(t / "recorded");
        write_photos(t / "replayed");
        QStringList shown;
        record(t.path(), "mm", [&](QWidget* window) {
            auto* w = album_of_widget(window);
            answerer answers(keep);
            controls::type_into(w, "desc", QStringLiteral("[filename]"));
            // Typing the album size turns Auto Size : 1+2+1 on.
            const album_job job{"210", "297", "200", "150"};
            if (!photos_first) type_sizes(w, job);
            controls::drop_files(w->file_list()->viewport(), photo_files(t / "recorded"));
            type_row_width(w, 0, QStringLiteral("150"));
            if (photos_first) type_sizes(w, job);
            QTest::mouseClick(w->action_button(), Qt::LeftButton);
            shown = answers.shown;
        });
        QVERIFY2(shown.count(QStringLiteral("Do you want to maintain Album size ?")) == 1,
                 qPrintable(where + ": " + shown.join(QStringLiteral(" | "))));
        const fs::path recorded = t / "recorded" / "album_All.pdf";
        QVERIFY2(fs::exists(recorded), qPrintable(where));
        QVERIFY_QPDF_CHECK_OK(recorded);
        // 150 mm typed over wide.jpg's 423.33 x 282.22 mm at 72 ppi: 203 ppi
        // and 100.10 mm high.
        const std::string script = test::read_bytes(t / "scripts" / "proof.sts");
        QVERIFY2(script.find(std::string("|keep_album_size~") + (keep ? "1" : "2") +
                             "|row_sizes~1\t150\t100.10\t203\t1") != std::string::npos,
                 qPrintable(where + ": " + QString::fromStdString(script)));
        // The frame is a tenth of 800 pixels on each side: the green picture
        // is 1040/1200 of the 150 mm, about 122.8 pixels at 24 dpi.
        const auto first = test::render_page(recorded, 1, 24);
        QVERIFY(first);
        const test::framed_view v = test::view_framed(*first);
        QVERIFY2(std::abs(v.green_width - 122.8) < 2.5, qPrintable(where + QString::number(v.green_width)));
        std::vector<double> aspects = kept_aspects();
        if (keep) {
            aspects[1] = stretched_aspect(photos[1], 400, 150);
            aspects[2] = stretched_aspect(photos[2], 200, 150);
        }
        expect_whole_photos(recorded, {1, 2, 1}, aspects);

        replay(t.path(), "mm");
        const fs::path replayed = t / "replayed" / "album_All.pdf";
        QVERIFY2(fs::exists(replayed), qPrintable(where));
        QVERIFY2(test::read_bytes(recorded) == test::read_bytes(replayed),
                 qPrintable(where + ": " + QString::fromStdString(script)));
    }
}

// The name box proposes "album" selected, so the name typed as it opens
// replaces it: "Holiday" makes Holiday_All.pdf, not albumHoliday_All.pdf.
void album_user_test::the_album_name_box_opens_with_its_name_selected() {
    album_at_hand at;
    const test::temp_folder& t = at.t;
    auto* w = at.album();
    QVERIFY(w);
    answerer answers;
    answers.name_typed = QStringLiteral("Holiday");
    controls::drop_files(w->file_list()->viewport(), photo_files(t.path()));
    type_sizes(w, album_job{"210", "297", "200", "150"});
    QTest::mouseClick(w->action_button(), Qt::LeftButton);
    QCOMPARE(answers.name_selected, QStringList{QStringLiteral("album")});
    QCOMPARE(answers.name_given, QStringList{QStringLiteral("Holiday")});
    QVERIFY2(answers.shown.last() == QStringLiteral("PDF Holiday_All.pdf created with 4 pages."),
             qPrintable(answers.shown.join('|')));
    QVERIFY_QPDF_CHECK_OK(t / "Holiday_All.pdf");
    QVERIFY(!fs::exists(t / "albumHoliday_All.pdf"));
}

// Once the album is written, a Convert after a setting changed tells that
// every page is saved before the warnings of the new fit and before the
// name box: No ends there and leaves the album as it was; Yes goes on to
// the warnings, the name and a new album.
void album_user_test::a_second_convert_tells_of_the_saved_pages_before_any_question() {
    album_at_hand at;
    const test::temp_folder& t = at.t;
    auto* w = at.album();
    QVERIFY(w);
    const QStringList first =
        make_album(w, album_job{"210", "297", "200", "150"}, photo_files(t.path()), false);
    QVERIFY2(first.last() == QStringLiteral("PDF album_All.pdf created with 4 pages."),
             qPrintable(first.join('|')));
    const std::string written = test::read_bytes(t / "album_All.pdf");

    // A narrower album page: the rows are fitted again, the photos out of
    // its proportion, on the same four pages.
    controls::type_into(w, "alb_wd", QStringLiteral("180"));
    const QStringList saved = {QStringLiteral("All pages have already been saved."),
                               QStringLiteral("Save all pages ?")};
    {
        answerer answers;
        answers.refused = {QStringLiteral("Save all pages ?")};
        QTest::mouseClick(w->action_button(), Qt::LeftButton);
        QVERIFY2(answers.shown == saved, qPrintable(answers.shown.join(QLatin1Char('|'))));
        QVERIFY(answers.name_given.isEmpty());
        QVERIFY(test::read_bytes(t / "album_All.pdf") == written);
    }
    answerer answers;
    QTest::mouseClick(w->action_button(), Qt::LeftButton);
    QVERIFY2(answers.shown.mid(0, 2) == saved, qPrintable(answers.shown.join('|')));
    QVERIFY2(answers.shown.contains(QStringLiteral("There are 4 warnings. Proceed ?")),
             qPrintable(first.join('|') + " || " + answers.shown.join('|')));
    QCOMPARE(answers.name_given, QStringList{QStringLiteral("album")});
    QVERIFY2(answers.shown.last() == QStringLiteral("PDF album_All.pdf created with 4 pages."),
             qPrintable(answers.shown.join('|')));
    QVERIFY_QPDF_CHECK_OK(t / "album_All.pdf");
    QVERIFY(test::read_bytes(t / "album_All.pdf") != written);
}

// Inches, Auto Size : 1+2+1, a width typed into a row, then land1, the last
// photo and so one page, moved up one row: the album shows land1 whole where
// it was moved and port2, fitted as a spread, last. The step carries that
// order, and its replay through the SCRIPTS window on the photos dropped as
// they were gives the same bytes.
void album_user_test::a_row_moved_after_the_fit_replays_where_it_was_moved() {
    const photo shots[] = {
        {"port1.jpg", 600, 900}, {"land2.jpg", 1200, 800}, {"port2.jpg", 500, 750}, {"land1.jpg", 1200, 800}};
    test::temp_folder t;
    std::vector<fs::path> recorded_files, replayed_files;
    for (const char* where : {"recorded", "replayed"}) {
        fs::create_directories(t / where);
        for (const photo& p : shots) {
            test::write_bytes(t / where / p.name, test::framed_jpeg(p.width, p.height, 72));
            (std::string_view(where) == "recorded" ? recorded_files : replayed_files)
                .push_back(t / where / p.name);
        }
    }
    QStringList shown;
    record(t.path(), "in", [&](QWidget* window) {
        auto* w = album_of_widget(window);
        answerer answers;
        controls::type_into(w, "desc", QStringLiteral("[filename]"));
        controls::drop_files(w->file_list()->viewport(), recorded_files);
        type_sizes(w, album_job{"8.5", "11", "8", "6", 1});
        type_row_width(w, 1, QStringLiteral("7"));
        // land1 chosen by a click in its Pages cell, then the up arrow.
        QTreeWidget* list = w->file_list();
        const QRect row = list->visualItemRect(list->topLevelItem(3));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(list->header()->sectionViewportPosition(5) + 5, row.center().y()));
        QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("UpDownArrows1_Up")), Qt::LeftButton);
        QCOMPARE(list->topLevelItem(2)->text(0), QStringLiteral("land1.jpg"));
        QTest::mouseClick(w->action_button(), Qt::LeftButton);
        shown = answers.shown;
    });
    const fs::path recorded = t / "recorded" / "album_All.pdf";
    QVERIFY2(fs::exists(recorded), qPrintable(shown.join('|')));
    QVERIFY_QPDF_CHECK_OK(recorded);
    const std::string script = test::read_bytes(t / "scripts" / "proof.sts");
    QVERIFY2(script.find("|row_order~1,2,4,3|") != std::string::npos, script.c_str());
    // Each page names its photo: land1 whole on page 4, port2 a spread last.
    const QStringList order = {"port1.jpg", "land2.jpg", "land2.jpg", "land1.jpg", "port2.jpg", "port2.jpg"};
    auto names_of = [](const fs::path& album) {
        QStringList names;
        for (const auto& page : test::words_of(album).pages) {
            QString name;
            for (const test::placed_word& word : page)
                if (word.text.ends_with(".jpg")) name = QString::fromStdString(word.text);
            names << name;
        }
        return names;
    };
    QCOMPARE(names_of(recorded), order);

    replay(t.path(), "in", replayed_files);
    const fs::path replayed = t / "replayed" / "album_All.pdf";
    QVERIFY2(fs::exists(replayed), script.c_str());
    QCOMPARE(names_of(replayed), order);
    QVERIFY2(test::read_bytes(recorded) == test::read_bytes(replayed), script.c_str());
}

QTEST_MAIN(album_user_test)
#include "album_user_qtest.moc"
