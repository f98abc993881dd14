/*
 * Drives the JPEG album window as a user would: typing into fields, clicking buttons, dropping
 * files and answering modal boxes, then checking the controls, the album behind them, the shared
 * app_state and the PDFs written. Each test builds its own window over a fresh app_state and
 * temporary folder, set up just before it. File dialogs and the name prompt are replaced by
 * function hooks on the window, and answers to modal boxes are registered before the action that
 * raises them. State that the window reads while opening, such as the unit, the formats file or a
 * script to replay, has to be set before the window is constructed.
 */
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

#include "base/file_io.h"
#include "frame/help_texts.h"
#include "images/jpeg_fixtures.h"
#include "support/copy_tool.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_help_names.h"
#include "support/qt_modal.h"
#include "tools/album/album_formats.h"
#include "tools/album/album_settings.h"
#include "tools/album/album_window.h"
#include "tools/window_registry.h"
#include "ui/help_window.h"
#include "ui/tool_windows.h"
#include "ui/variable_input_dialog.h"

using namespace orvane;

// QtTest runs the private slots as tests, except init, which it calls before each of them. A new
// test has to be declared here as a slot, or it is never run.
class album_window_test : public QObject {
    Q_OBJECT
private slots:
    void init();
    void opening_under_inches();
    void dropping_two_jpegs_lists_and_numbers_them();
    void a_format_fills_the_sizes();
    void the_field_rules();
    void opa_marks_load_and_save();
    void a_data_file_feeds_var();
    void list_cells_are_edited_in_place();
    void a_replayed_step_runs_the_rules();
    void the_run_writes_the_album();
    void the_panel_and_the_window_places();
    void the_logo_button_chooses_or_removes_the_logo();
    void arrows_clear_saved_and_new();
    void a_finished_run_clears_the_marks();
    void job_data_is_asked_before_the_run();
    void a_recorded_step_replays_headless_to_the_same_bytes();
    void a_replayed_step_hands_the_album_on();
    void the_decoder_gives_the_stored_size();
    void check_orientation_turns_the_listed_photos();
    void set_formats_opens_the_editor_once();
    void help_shows_the_album_help();
    void the_help_names_the_controls_the_window_shows();
    void a_stretched_photo_warns_of_the_resolution_drawn();
    void screenshot();

private:
    // Owns the folder that holds the two photos and whatever the tests write; a new one replaces
    // it at each init.
    std::unique_ptr<test::temp_folder> tmp_;
    // The windows take this by reference, so it has to outlive them. It does, since each window is
    // local to its test and the state is only replaced by the next init.
    std::unique_ptr<app_state> state_;
    // Paths of a.jpg and b.jpg, in list order; tests compare state_->files with this vector to see
    // that order and membership are kept.
    std::vector<std::filesystem::path> jpegs_;
};

// Rebuilding everything keeps a run mode, file list or preference set by one test from reaching
// the next. Both photos get the same bytes, 72 x 36 pixels at 144 ppi, so each is listed as 0.50 x
// 0.25 in; they can be told apart by name alone.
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

// Checks the state before any input. The window is never shown here, so the checks rest on
// properties that hold without a visible window.
void album_window_test::opening_under_inches() {
    ui::album_window w(nullptr, *state_);
    QCOMPARE(w.windowTitle(), QStringLiteral("JPEG to PHOTO ALBUM"));
    QCOMPARE(w.unit_menu()->currentText(), QStringLiteral("in"));
    QVERIFY(!w.unit_menu()->isEnabled());
    // The fit popup's tip says what its default does to a photo out of
    // proportion with its cell.
    auto* fit = w.findChild<QComboBox*>(QStringLiteral("fit"));
    QVERIFY(fit);
    QCOMPARE(fit->currentText(), QStringLiteral("Fit to Page"));
    QCOMPARE(
        fit->toolTip(),
        QStringLiteral("Fit to Page, the default, draws each photo to its cell's size, stretching a photo "
                       "whose proportions are not the cell's; only Fill Color keeps a photo's proportions."));
    // The labels share one object name and are also reached by index, so both routes are checked.
    // Adding a unit label to the window changes this count and the range of the loop below.
    QCOMPARE(w.findChildren<QLabel*>(QStringLiteral("unit_label")).size(), 11);
    for (QLabel* l : w.findChildren<QLabel*>(QStringLiteral("unit_label")))
        QCOMPARE(l->text(), QStringLiteral("in"));
    for (int i = 0; i < 11; ++i) QCOMPARE(w.unit_label(i)->text(), QStringLiteral("in"));
    QCOMPARE(w.cunit(), std::string("in"));
    QCOMPARE(w.set_names()->count(), 1);
    QCOMPARE(w.set_names()->itemText(0), QStringLiteral("Album Format"));
    QVERIFY(!w.field("rows")->isVisible());
    QVERIFY(w.progress()->isHidden());
    // The OPA group waits for a sheet size: disabled, its labels grey.
    for (const char* name : {"opa", "save_opa_button", "load_opa_button", "opa_dia", "ex_pages"})
        QVERIFY2(!w.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(w.findChild<QLabel*>(QStringLiteral("opalabel3"))->styleSheet().contains(QStringLiteral("128")));
    // The grey is recognised by the 128 in the style sheet. Label 2 is greyed with the OPA group
    // and label 6 is not, which shows that the greying picks its labels.
    QVERIFY(w.unit_label(2)->styleSheet().contains(QStringLiteral("128")));
    QVERIFY(!w.unit_label(6)->styleSheet().contains(QStringLiteral("128")));
    QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("combine_jpegs"))->isChecked());
    QCOMPARE(w.field("fill_col")->text(), QStringLiteral("0 0 0 1"));
    QCOMPARE(w.field("min_res")->text(), QStringLiteral("150"));
    QCOMPARE(w.field("select_pages")->text(), QStringLiteral("All"));
    QVERIFY(!w.findChild<QComboBox*>(QStringLiteral("auto_size"))->isEnabled());
    QVERIFY(!w.field("extend_image")->isEnabled());
    QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("data_file"))->text(), QStringLiteral("Data File - 0"));
    // isHidden reports whether a widget itself was hidden, whatever its parent's state, so it can
    // tell these controls apart although the window has not been shown.
    QVERIFY(w.findChild<QPushButton*>(QStringLiteral("PushButton6"))->isHidden());
    QVERIFY(w.findChild<QWidget*>(QStringLiteral("logo_canvas"))->isHidden());
    QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("logo_image"))->isHidden());
}

// Walks through the rules that tie fields together. The steps build on each other in one window:
// the sheet width has to come before the height, and the description before its margin is cleared,
// because each check relies on what was typed so far.
void album_window_test::the_field_rules() {
    ui::album_window w(nullptr, *state_);
    w.show();
    auto* opa = w.findChild<QCheckBox*>(QStringLiteral("opa"));
    auto* flood = w.findChild<QCheckBox*>(QStringLiteral("flood"));
    auto* picker = w.findChild<QComboBox*>(QStringLiteral("fill_color_picker"));
    auto* auto_size = w.findChild<QComboBox*>(QStringLiteral("auto_size"));
    auto* blanks = w.findChild<QComboBox*>(QStringLiteral("blanks"));

    // A sheet width alone: no OPA marks, no flood fill, White fill.
    QTest::keyClicks(w.field("sh_wd"), "210mm");
    // Shown with two decimals, held as exactly 210 mm.
    QCOMPARE(w.field("sh_wd")->text(), QStringLiteral("8.27"));
    // 210 / 25.4 is 8.2677..., and the setting keeps those digits while the field shows 8.27.
    // Reading the length back from the shown text would give 8.27 in, which is 210.058 mm.
    QCOMPARE(QString::fromStdString(w.album().settings().sh_wd.line_text()),
             QStringLiteral("8.267716535433072"));
    QVERIFY(!opa->isEnabled());
    QVERIFY(!flood->isEnabled());
    QVERIFY(!picker->isEnabled());
    QCOMPARE(picker->currentText(), QStringLiteral("White"));
    // The opening value was 0 0 0 1; a sheet with one side only forces the fill text along with
    // the picker, so the two stay in agreement.
    QCOMPARE(w.field("fill_col")->text(), QStringLiteral("0 0 0 0"));
    // Typed without a unit, so it counts in the window's inches. With both sides present the three
    // controls above become usable again.
    QTest::keyClicks(w.field("sh_ht"), "11");
    QVERIFY(opa->isEnabled());
    QVERIFY(flood->isEnabled());
    QVERIFY(picker->isEnabled());

    // An album size: auto size on 1+2+1, blanks usable.
    QTest::keyClicks(w.field("alb_wd"), "8");
    // One side of the album is not enough; auto size and blanks both wait for the second.
    QVERIFY(!auto_size->isEnabled());
    QVERIFY(!blanks->isEnabled());
    QTest::keyClicks(w.field("alb_ht"), "8");
    QVERIFY(auto_size->isEnabled());
    QCOMPARE(auto_size->currentIndex(), 1);
    QVERIFY(blanks->isEnabled());

    // Binding margin and Extend Image; the description and its margin.
    QVERIFY(!w.field("extend_image")->isEnabled());
    QTest::keyClicks(w.field("bind_margin"), "0");
    // A margin of 0 already enables Extend Image: what counts is that the field is filled, not
    // that its value is above zero.
    QVERIFY(w.field("extend_image")->isEnabled());
    QTest::keyClicks(w.field("desc"), "A");
    // The first character of a description fills in a margin for it. The link runs the other way
    // too: clearing the margin further down empties the description and puts its location back to
    // the first entry.
    QCOMPARE(w.field("desc_margin")->text(), QStringLiteral("0.16"));
    QTest::keyClicks(w.field("desc"), "^^^B");
    // The field now reads A^^^B, and the carets in the text are what moved the location popup to
    // its third entry; nothing chose it directly.
    QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("desc_loc"))->currentIndex(), 2);
    w.field("desc_margin")->clear();
    QCOMPARE(w.field("desc")->text(), QString());
    QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("desc_loc"))->currentIndex(), 0);
    QTest::keyClicks(w.field("ex_pages"), "x");
    QCOMPARE(w.field("ex_pages")->text(), QString());  // disabled: typing does nothing
}

// Follows the OPA values through a full round: loaded by ticking the box, saved by the button,
// read back from the file, and cleared by unticking.
void album_window_test::opa_marks_load_and_save() {
    // Despite its name this holds the path of a file. Nothing exists there yet, so ticking the box
    // below brings up the built-in values.
    state_->opa_pref_folder = *tmp_ / "opa_pref.txt";
    ui::album_window w(nullptr, *state_);
    w.show();
    QTest::keyClicks(w.field("sh_wd"), "10");
    // Both sheet sides are needed before the OPA box is enabled; without them the click below
    // would do nothing.
    QTest::keyClicks(w.field("sh_ht"), "10");
    auto* opa = w.findChild<QCheckBox*>(QStringLiteral("opa"));
    QTest::mouseClick(opa, Qt::LeftButton);
    QVERIFY(opa->isChecked());
    // The fields show the millimetre values rounded to two decimals of an inch: 4 / 25.4 = 0.157
    // gives 0.16, and 13.5 / 25.4 = 0.531 gives 0.53.
    QCOMPARE(w.field("opa_dia")->text(), QStringLiteral("0.16"));
    QCOMPARE(w.field("t_margin")->text(), QStringLiteral("0.53"));
    QCOMPARE(w.field("ex_pages")->text(), QStringLiteral("All"));
    QVERIFY(w.field("ex_pages")->isEnabled());
    QVERIFY(!w.unit_label(4)->styleSheet().contains(QStringLiteral("128")));
    QString said;
    // Registered before the click, because the click does not return until the message box has
    // been closed. The text is copied out while the box still exists.
    test::when_message_box([&](QWidget* box) {
        said = qobject_cast<QMessageBox*>(box)->text();
        test::close_modal(box);
    });
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("save_opa_button")), Qt::LeftButton);
    QCOMPARE(said, QStringLiteral("OPA preferences saved."));
    // Saved as the exact lengths shown as 0.16, 0.12, 0.53 and 0.08 in: read
    // back, they are the built-in 4, 3, 13.5 and 2 mm again.
    const auto saved = base::read_file(state_->opa_pref_folder);
    QVERIFY(saved);
    // Read back in millimetres, the diameter has to be 4 within 1e-12. Had the shown 0.16 in been
    // saved, it would come back as 4.064 mm and fail.
    const auto back = album_opa_from_line(*saved, geometry::unit::mm);
    const double built_in[] = {4, 3, 13.5, 2};
    for (std::size_t k = 0; k < 4; ++k)
        QVERIFY(std::fabs(back[k].number(geometry::unit::mm) - built_in[k]) < 1e-12);
    // Unticking empties the fields as well as disabling them, so no old mark sizes stay behind in
    // the window.
    QTest::mouseClick(opa, Qt::LeftButton);
    QCOMPARE(w.field("opa_dia")->text(), QString());
    QVERIFY(!w.field("opa_dia")->isEnabled());
}

// The chosen file supplies the values for [var]. The file has a heading and two rows, and the
// count on the button takes in all three lines.
void album_window_test::a_data_file_feeds_var() {
    const auto data = *tmp_ / "data.txt";
    test::write_bytes(data, "Page\tName\n1\tAnn\n2\tBob\n");
    ui::album_window w(nullptr, *state_);
    // Stands in for the file dialog. A path means a file was chosen, and an empty optional, as
    // used further down, means none was.
    w.choose_data_file = [&] { return std::optional<std::filesystem::path>(data); };
    QTest::keyClicks(w.field("desc"), "For ");
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("data_file")), Qt::LeftButton);
    QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("data_file"))->text(), QStringLiteral("Data File - 3"));
    // Loading the data appends the placeholder to the description already typed, rather than
    // replacing it.
    QCOMPARE(w.field("desc")->text(), QStringLiteral("For [var]"));
    QCOMPARE(w.album().settings().var_data.size(), std::size_t{3});
    // Choosing nothing drops the loaded data, so the button falls back to 0 instead of keeping the
    // earlier file.
    w.choose_data_file = [] { return std::optional<std::filesystem::path>(); };
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("data_file")), Qt::LeftButton);
    QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("data_file"))->text(), QStringLiteral("Data File - 0"));
}

// A replayed step fills the window from one settings line, and the rules that typing sets off have
// to run as well: the OPA box becomes enabled and Extend Image follows from the binding margin.
void album_window_test::a_replayed_step_runs_the_rules() {
    album_settings step;
    step.sh_wd = "8";
    step.sh_ht = "10";
    step.opa = true;
    step.t_margin = "1.00";
    step.opa_dia = "0.20";
    step.bind_margin = "0.5";
    // Run mode, script text and files are all set before the window is constructed, since nothing
    // hands them to the window afterwards.
    state_->run_mode = "r";
    state_->script_file.open_text(album_settings_line(step) + "\n");
    state_->files = jpegs_;
    ui::album_window w(nullptr, *state_);
    w.show();
    QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("opa"))->isChecked());
    QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("opa"))->isEnabled());
    QVERIFY(w.field("opa_dia")->isEnabled());
    // Carried after the step's own items, the diameter stands as recorded
    // over the one the OPA rule loaded.
    QCOMPARE(w.field("opa_dia")->text(), QStringLiteral("0.20"));
    // Ticking the box by hand fills 0.53 here, so 1.00 shows that the recorded margin was not
    // overwritten by the OPA rule.
    QCOMPARE(w.field("t_margin")->text(), QStringLiteral("1.00"));
    QVERIFY(w.field("extend_image")->isEnabled());
    // The rows come from state_->files; this test makes no take_jpegs call.
    QCOMPARE(w.file_list()->topLevelItemCount(), 2);
    // w is destroyed after this line, so its teardown already sees the replay mode ended.
    state_->run_mode.clear();
}

// Edits a width in the list, restores it through the message box, then removes the row. The steps
// share one row, and the removal at the end depends on the earlier clicks having made that row the
// last one clicked.
void album_window_test::list_cells_are_edited_in_place() {
    ui::album_window w(nullptr, *state_);
    w.show();
    w.take_jpegs(jpegs_, false);
    QTreeWidget* list = w.file_list();
    QTreeWidgetItem* first = list->topLevelItem(0);
    QCOMPARE(first->text(1), QStringLiteral("0.50"));
    QCOMPARE(first->text(2), QStringLiteral("0.25"));  // 72 x 36 pixels at 144 ppi
    // Moves the left edge 151 pixels in, so the click lands 161 pixels from the row's left, inside
    // the width column. Changing the column widths can send this click to another cell.
    const QRect width_cell = list->visualItemRect(first).adjusted(151, 0, 0, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, width_cell.topLeft() + QPoint(10, 5));
    // The click opens a line edit as a child of the viewport, which is the only way to reach it
    // here; finding none means the cell did not go into editing.
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "1");
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(first->text(1), QStringLiteral("1"));
    // The height follows the width in proportion, 0.25 x 1 / 0.50 = 0.50, and the resolution falls
    // to 72 pixels over 1 in = 72. The typed 1 stays as typed, without added decimals.
    QCOMPARE(first->text(2), QStringLiteral("0.50"));
    QCOMPARE(first->text(3), QStringLiteral("72"));
    // The album's own row has to carry the new resolution too, because the run works from the
    // album and not from the tree widget.
    QCOMPARE(w.album().list().rows()[0].cells[3], std::string("72"));

    // A click on a name offers the original size back.
    test::when_message_box(
        [](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click(); });
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(first).topLeft() + QPoint(10, 5));
    QCOMPARE(first->text(1), QStringLiteral("0.50"));
    QCOMPARE(first->text(3), QStringLiteral("144"));

    // "x" removes the row clicked last, with its file.
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("PushButton1")), Qt::LeftButton);
    // The first row was clicked last, so a.jpg goes. The tree, the shared file list and the total
    // have to shrink together.
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("b.jpg"));
    QCOMPARE(state_->files.size(), std::size_t{1});
    QCOMPARE(w.total()->text(), QStringLiteral("1"));
}

// Covers both ways of bringing photos in: a drop, which filters what it is given, and the select
// button, which starts from an empty list.
void album_window_test::dropping_two_jpegs_lists_and_numbers_them() {
    ui::album_window w(nullptr, *state_);
    w.show();
    QMimeData data;
    QList<QUrl> urls;
    for (const auto& j : jpegs_) urls << QUrl::fromLocalFile(QString::fromStdString(j.string()));
    // A name that is not a JPEG, added to the drop; the two rows below show that it is passed over
    // without refusing the other files.
    urls << QUrl::fromLocalFile(QString::fromStdString((*tmp_ / "notes.txt").string()));
    data.setUrls(urls);
    // Drag events of a scrolling view arrive at its viewport, so both events are sent there. In a
    // real drag the drop only follows an accepted enter, hence the check between them.
    QDragEnterEvent enter(QPoint(20, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.file_list()->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(20, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.file_list()->viewport(), &drop);
    QCOMPARE(w.file_list()->topLevelItemCount(), 2);
    QCOMPARE(w.file_list()->topLevelItem(0)->text(0), QStringLiteral("a.jpg"));
    QCOMPARE(w.file_list()->topLevelItem(0)->text(1), QStringLiteral("0.50"));  // 72 px at 144 ppi
    // Column 5 holds the page number: with one photo to a page, the second row is page 2.
    QCOMPARE(w.file_list()->topLevelItem(1)->text(5), QStringLiteral("2"));
    QCOMPARE(w.total()->text(), QStringLiteral("2"));
    QCOMPARE(state_->files.size(), std::size_t{2});

    // "Select JPEG files" empties the list before its dialog: the chosen
    // files replace the rows, and a cancelled dialog leaves none.
    w.choose_jpegs = [this] { return std::vector<std::filesystem::path>{jpegs_[1]}; };
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("PushButton4")), Qt::LeftButton);
    QCOMPARE(w.file_list()->topLevelItemCount(), 1);
    QCOMPARE(w.file_list()->topLevelItem(0)->text(0), QStringLiteral("b.jpg"));
    w.choose_jpegs = [] { return std::vector<std::filesystem::path>{}; };
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("PushButton4")), Qt::LeftButton);
    QCOMPARE(w.file_list()->topLevelItemCount(), 0);
    QVERIFY(state_->files.empty());
}

// The format is stored in millimetres and the window works in inches, so lengths are converted on
// the way in: 254 mm shows as 10.00 and 127 mm as 5.00. The font size is no length of that kind
// and stays 12.
void album_window_test::a_format_fills_the_sizes() {
    album_format_fields f;
    f.pref_unit = "mm";
    f.sh_wd = "254.00";
    f.alb_wd = "127";
    f.font_size = "12";
    // Written before the window is built, so that the format is already among the names when the
    // window opens.
    QVERIFY(base::write_file_atomic(state_->album_formats_folder,
                                    format_album_formats("D", {compose_album_format("Big", f)}))
                .ok);
    ui::album_window w(nullptr, *state_);
    // The heading entry, Album Format, comes first, so the stored format sits at index 1.
    QCOMPARE(w.set_names()->count(), 2);
    // The opening empties the description margin last, and the description
    // goes with it; a chosen format brings the default description back.
    QCOMPARE(w.field("desc")->text(), QString());
    w.take_jpegs(jpegs_, false);
    w.set_names()->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt sends for a user's choice, so
    // the signal is emitted by hand.
    emit w.set_names()->activated(1);
    QCOMPARE(w.field("sh_wd")->text(), QStringLiteral("10.00"));
    QCOMPARE(w.field("alb_wd")->text(), QStringLiteral("5.00"));
    QCOMPARE(w.field("font_size")->text(), QStringLiteral("12"));
    QCOMPARE(w.field("desc")->text(), QStringLiteral("D"));
    QCOMPARE(w.field("album_name")->text(), QStringLiteral("album"));
    QVERIFY(w.findChild<QComboBox*>(QStringLiteral("auto_size"))->isEnabled());
    // The photos taken before the choice are gone: choosing a format also empties the list and
    // resets the total.
    QCOMPARE(w.file_list()->topLevelItemCount(), 0);
    QCOMPARE(w.total()->text(), QStringLiteral("0"));
}

// Runs the album twice from one window, first without and then with the option to view the output.
void album_window_test::the_run_writes_the_album() {
    ui::album_window w(nullptr, *state_);
    test::recording_opener opener;
    // Records the paths it is asked to open instead of starting a viewer, so the test can check
    // both that nothing was opened and what was.
    w.set_opener(&opener);
    w.ask_name = [](const std::string&) { return std::string("trip"); };
    w.take_jpegs(jpegs_, false);
    test::when_message_box([](QWidget* box) { test::close_modal(box); });
    w.do_action();
    // The file name is the answer to the name prompt followed by _All, and the file lands in the
    // folder of the photos.
    const auto out = *tmp_ / "trip_All.pdf";
    QVERIFY(std::filesystem::exists(out));
    QCOMPARE(test::qpdf_check(out).exit_code, 0);
    QCOMPARE(w.field("album_name")->text(), QStringLiteral("trip"));
    QVERIFY(opener.opened.empty());
    QCOMPARE(state_->files, jpegs_);  // no script: the list's files stay

    // With the view-output option the album opens once it is written.
    state_->view_imposed = true;
    w.ask_name = [](const std::string&) { return std::string("view"); };
    // The first run marked every page as saved, so the second asks before saving them again. The
    // helper answers yes to each box and joins their texts with a bar.
    QCOMPARE(test::message_of_saying_yes([&] { w.do_action(); }),
             QStringLiteral("All pages have already been saved.|Save all pages ?|"
                            "PDF view_All.pdf created with 2 pages."));
    QCOMPARE(opener.opened, std::vector<std::filesystem::path>{*tmp_ / "view_All.pdf"});
    state_->view_imposed = false;
}

void album_window_test::arrows_clear_saved_and_new() {
    ui::album_window w(nullptr, *state_);
    w.ask_name = [](const std::string&) { return std::string("trip"); };
    w.show();
    w.take_jpegs(jpegs_, false);
    // The current row counts from 0, so after two photos it is the last one, b.jpg, and that is
    // the row the arrows move.
    QCOMPARE(w.album().list().crow(), 1);
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("UpDownArrows1_Up")), Qt::LeftButton);
    QCOMPARE(w.file_list()->topLevelItem(0)->text(0), QStringLiteral("b.jpg"));
    // Page numbers belong to the position and not to the photo, so the moved row becomes page 1.
    // The selection and the shared file list follow the move as well.
    QCOMPARE(w.file_list()->topLevelItem(0)->text(5), QStringLiteral("1"));
    QCOMPARE(w.file_list()->currentItem(), w.file_list()->topLevelItem(0));
    QCOMPARE(state_->files, (std::vector<std::filesystem::path>{jpegs_[1], jpegs_[0]}));
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("UpDownArrows1_Down")), Qt::LeftButton);
    QCOMPARE(w.file_list()->topLevelItem(1)->text(0), QStringLiteral("b.jpg"));

    // A second run asks about the pages the first saved, unless they were
    // cleared.
    QCOMPARE(test::message_of_saying_yes([&] { w.do_action(); }),
             QStringLiteral("PDF trip_All.pdf created with 2 pages."));
    // Clears the saved marks; without this the next run would first ask about saving all pages
    // again, adding a text to the expected message.
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("PushButton9")), Qt::LeftButton);
    QCOMPARE(test::message_of_saying_yes([&] { w.do_action(); }),
             QStringLiteral("PDF trip_All.pdf created with 2 pages."));

    // NEW sets the window up for an album without a format.
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("PushButton5")), Qt::LeftButton);
    QCOMPARE(w.set_names()->currentIndex(), 0);
    QCOMPARE(w.file_list()->topLevelItemCount(), 0);
    QCOMPARE(w.total()->text(), QStringLiteral("0"));
    QVERIFY(state_->files.empty());
    QCOMPARE(w.field("select_pages")->text(), QStringLiteral("All"));
    QVERIFY(!w.findChild<QComboBox*>(QStringLiteral("auto_size"))->isEnabled());
}

// One button serves both purposes: a returned path sets the logo, and an empty optional removes
// the one that was set.
void album_window_test::the_logo_button_chooses_or_removes_the_logo() {
    ui::album_window w(nullptr, *state_);
    w.choose_logo = [this] { return std::optional<std::filesystem::path>(jpegs_[0]); };
    auto* logo = w.findChild<QPushButton*>(QStringLiteral("logo_image"));
    QTest::mouseClick(logo, Qt::LeftButton);
    QCOMPARE(w.album().settings().logo, jpegs_[0].string());
    w.choose_logo = [] { return std::optional<std::filesystem::path>(); };
    QTest::mouseClick(logo, Qt::LeftButton);
    QCOMPARE(w.album().settings().logo, std::string());
}

void album_window_test::the_panel_and_the_window_places() {
    ui::album_window w(nullptr, *state_);
    w.show();
    QCOMPARE(w.tab_panel()->geometry(), QRect(50, 30, 800, 525));
    QCOMPARE(w.script_button()->geometry(), QRect(50, 10, 80, 20));
    // The controls stand where the window lays them out, not where the
    // panel's page happens to begin.
    QCOMPARE(test::controls::place_of(&w, w.file_list()), QRect(232, 132, 460, 120));
    QCOMPARE(test::controls::place_of(&w, w.action_button()), QRect(248, 444, 396, 78));
    // Controls that carry a recorded place are checked against it in window coordinates, which
    // keeps the panel's offset out of the comparison. Those without the property are skipped.
    for (QWidget* c : w.tab_panel()->widget(0)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant place = c->property("orvane_window_place");
        if (place.isValid()) QCOMPARE(test::controls::place_of(&w, c), place.toRect());
    }
}

// A bold row counts as a warning: the run asks before going on, and once finished it takes the
// mark off both the tree and the album's row.
void album_window_test::a_finished_run_clears_the_marks() {
    ui::album_window w(nullptr, *state_);
    w.ask_name = [](const std::string&) { return std::string("trip"); };
    w.show();
    album_list& list = w.album().list();
    w.take_jpegs(jpegs_, false);
    // A copy, because the row is removed from the list before it is appended again. With its file
    // it becomes the last row, which is why index 1 is checked from here on.
    album_row marked = list.rows()[0];
    marked.bold = true;
    list.remove_row(0);
    list.append_row(marked, jpegs_[0]);
    list.show_pages();
    w.take_jpegs({}, false);  // shows the rows as they are now
    QVERIFY(w.file_list()->topLevelItem(1)->font(0).bold());
    // The warning is asked first, and the album is only written after the yes; declining would
    // leave no file for the check below.
    QCOMPARE(test::message_of_saying_yes([&] { w.do_action(); }),
             QStringLiteral("There is one warning. Proceed ?|PDF trip_All.pdf created with 2 pages."));
    QVERIFY(QFile::exists(QString::fromStdString((*tmp_ / "trip_All.pdf").string())));
    for (int r = 0; r < w.file_list()->topLevelItemCount(); ++r) {
        for (int c = 0; c < 10; ++c) QVERIFY(!w.file_list()->topLevelItem(r)->font(c).bold());
    }
    QVERIFY(!list.rows()[1].bold);
}

// A {name} in the description is asked for once, before anything is written, while [page] is left
// for the run to fill in on each page.
void album_window_test::job_data_is_asked_before_the_run() {
    ui::album_window w(nullptr, *state_);
    w.ask_name = [](const std::string&) { return std::string("job"); };
    w.show();
    w.take_jpegs(jpegs_, false);
    // Columns 1 and 2 are width and height, so both photos are enlarged from 0.50 x 0.25 in to 4 x
    // 2 in.
    for (int r = 0; r < 2; ++r) {
        w.album().list().set_cell(r, 1, "4");
        w.album().list().set_cell(r, 2, "2");
    }
    QTest::keyClicks(w.field("desc"), "For {name} at [page]");
    QCOMPARE(w.album().settings().desc, std::string("For {name} at [page]"));
    QString title, shown;
    // Starts as true, so the test also fails if the dialog never opens and the value is never set.
    bool written_before = true;
    test::when_modal([&](QWidget* dialog) {
        auto* form = qobject_cast<ui::get_variables*>(dialog);
        QVERIFY(form);
        title = form->windowTitle();
        shown = form->template_area()->toPlainText();
        written_before = std::filesystem::exists(*tmp_ / "job_All.pdf");
        // Row 0 is the first variable and column 1 its value, so this answers {name} with Ann.
        form->var_list()->item(0, 1)->setText(QStringLiteral("Ann"));
        // Registered from inside the dialog's handler, just before OK: the message about the
        // finished album only appears once the dialog has been accepted.
        test::when_message_box([](QWidget* box) { test::close_modal(box); });
        form->ok_button()->click();
    });
    w.do_action();
    QCOMPARE(title, QStringLiteral("Data for Job Description"));
    QCOMPARE(shown, QStringLiteral("For {name} at [page]"));
    QVERIFY(!written_before);
    // The answer replaces {name} in the field itself, whereas [page] stays, as it has a different
    // value on each page.
    QCOMPARE(w.field("desc")->text(), QStringLiteral("For Ann at [page]"));
    const auto out = *tmp_ / "job_All.pdf";
    QCOMPARE(test::qpdf_check(out).exit_code, 0);
    for (int page : {1, 2}) {
        // Reads one page at a time, so a number printed on the wrong page is noticed; the pages
        // have to read at 1 and at 2.
        const auto text = test::run_program(
            {"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), out.string(), "-"});
        QVERIFY2(text.output.find("For Ann at " + std::to_string(page)) != std::string::npos,
                 text.output.c_str());
    }
}

// Records a run made in the window, then feeds the recorded line to the command-line program and
// expects an identical file. This only holds while the output carries nothing that varies from run
// to run, such as a time or a random identifier.
void album_window_test::a_recorded_step_replays_headless_to_the_same_bytes() {
    // Mode n records the step. The mode and the script file are both set before the window exists.
    state_->run_mode = "n";
    state_->script_file_out.open(*tmp_ / "rec.sts", false);
    {
        ui::album_window w(nullptr, *state_);
        w.ask_name = [](const std::string&) { return std::string("trip"); };
        w.show();
        w.take_jpegs(jpegs_, false);
        QTest::keyClicks(w.field("sh_wd"), "6");
        QTest::keyClicks(w.field("sh_ht"), "5");
        QTest::keyClicks(w.field("bind_margin"), "0.5");
        test::when_message_box([](QWidget* box) { test::close_modal(box); });
        w.do_action();
    }
    state_->run_mode.clear();
    // Read after the inner scope has closed, so the window is already destroyed and can add
    // nothing more to the script.
    const std::string script = state_->script_file_out.text();
    QVERIFY2(script.rfind("jpeg_pdf\r\n", 0) == 0, script.c_str());
    const std::size_t end = script.find("\r\n", 10);
    QVERIFY(end != std::string::npos);
    // The tool's name takes 8 characters and its line end 2, so the settings line begins at offset
    // 10 and runs to the next line end.
    const std::string line = script.substr(10, end - 10);
    const auto window_out = *tmp_ / "trip_All.pdf";
    const std::string recorded = test::read_bytes(window_out);
    QVERIFY(!recorded.empty());
    // The typed sheet of 6 x 5 in at 72 points to the inch gives 432 x 360, which shows that the
    // sheet size and not the photo size set the page.
    QVERIFY(recorded.find("/MediaBox [0 0 432 360]") != std::string::npos);
    // The replay writes to the same path; removing the file first ensures that the comparison
    // reads the replay's output and not the recorded one.
    std::filesystem::remove(window_out);

    // No argument gives the album's name separately, so it has to travel in the recorded line for
    // the output to land at the same path.
    const auto replay =
        test::run_program({ORVANE_BENCH, "run", "jpeg_pdf", line, jpegs_[0].string(), jpegs_[1].string()});
    QVERIFY2(replay.exit_code == 0, replay.output.c_str());
    QCOMPARE(test::read_bytes(window_out), recorded);
}

// In a replay the finished album becomes the input of whatever step follows: it takes the photos'
// place in the file list, the wait flag is dropped and the window closes. A run outside a script
// leaves the file list alone.
void album_window_test::a_replayed_step_hands_the_album_on() {
    album_settings step;
    step.album_name = "album";
    state_->run_mode = "r";
    state_->script_file.open_text(album_settings_line(step) + "\n");
    state_->files = jpegs_;
    state_->wait = true;  // the user resumed the step after a pause
    ui::album_window w(nullptr, *state_);
    // Stopped so that the run starts from the do_action call below and not from a timeout.
    w.timer()->stop();
    w.ask_name = [](const std::string& proposed) { return proposed; };
    w.show();
    QCOMPARE(w.file_list()->topLevelItemCount(), 2);
    test::when_message_box([](QWidget* box) { test::close_modal(box); });
    w.do_action();
    QCOMPARE(state_->files, std::vector<std::filesystem::path>{*tmp_ / "album_All.pdf"});
    QVERIFY(!state_->wait);
    QVERIFY(!w.isVisible());
    state_->run_mode.clear();
}

void album_window_test::the_decoder_gives_the_stored_size() {
    // The size is in pixels as stored. A file that cannot be decoded yields an empty optional, so
    // callers have to test the result before using it.
    QCOMPARE(ui::decoded_jpeg_size(jpegs_[0]), std::optional<album_pixel_size>(album_pixel_size{72, 36}));
    test::write_bytes(*tmp_ / "bad.jpg", "not a picture");
    QCOMPARE(ui::decoded_jpeg_size(*tmp_ / "bad.jpg"), std::optional<album_pixel_size>());
}

// A photo stored on its side (Exif orientation 6): with "Check Orientation"
// the list shows it as a viewer does, whether the box is ticked before the
// photos are taken or after.
void album_window_test::check_orientation_turns_the_listed_photos() {
    const std::string stored = test::made_jpeg({"-jpeg", "-r", "144"});  // 72 x 36 pixels
    const std::filesystem::path turned = *tmp_ / "turned.jpg";
    // The Exif segment goes directly after the start marker of the JPEG. The pixels are untouched,
    // so any change in the listed size comes from the orientation entry alone.
    test::write_bytes(turned, test::after_soi(stored, test::exif_segment(test::tiff_block(
                                                          true, {test::orientation_entry(true, 6)}))));
    ui::album_window w(nullptr, *state_);
    w.show();
    auto* check = w.findChild<QCheckBox*>(QStringLiteral("check_orientation"));
    QTreeWidget* list = w.file_list();
    // Gathers columns 1, 2, 6 and 7 into one text, so that both pairs of sizes are compared at
    // once. The row is fetched anew on each call, since a pointer kept from before could belong to
    // a row that has been rebuilt.
    auto sizes = [&] {
        QTreeWidgetItem* row = list->topLevelItem(0);
        return row->text(1) + " " + row->text(2) + " " + row->text(6) + " " + row->text(7);
    };
    w.take_jpegs({turned}, false);
    QCOMPARE(sizes(), QStringLiteral("0.50 0.25 0.50 0.25"));
    check->click();
    QVERIFY(w.album().settings().check_orientation);
    // Orientation 6 means a quarter turn, so width and height change places in both pairs: 0.50 x
    // 0.25 becomes 0.25 x 0.50. Unticking has to bring the stored size back.
    QCOMPARE(sizes(), QStringLiteral("0.25 0.50 0.25 0.50"));
    check->click();
    QCOMPARE(sizes(), QStringLiteral("0.50 0.25 0.50 0.25"));
    check->click();
    w.take_jpegs({turned}, true);
    QCOMPARE(sizes(), QStringLiteral("0.25 0.50 0.25 0.50"));
}

// The list of open windows works as a guard: a name in it stops a second editor, and closing the
// editor has to take the name out again, or it could not be reopened.
void album_window_test::set_formats_opens_the_editor_once() {
    ui::album_window w(nullptr, *state_);
    w.show();
    state_->openwindows.push_back("album_defaults");
    w.set_formats();  // already listed: nothing opens
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    state_->openwindows.clear();
    QString title;
    // The editor is modal, so set_formats returns only after this handler has closed it.
    test::when_modal([&](QWidget* editor) {
        title = editor->windowTitle();
        test::close_modal(editor);
    });
    w.set_formats();
    QCOMPARE(title, QStringLiteral("ALBUM DEFAULTS"));
    QVERIFY(state_->openwindows.empty());
    // Opening and closing the editor must leave the unit of the window behind it unchanged.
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

// The help names each control by its caption and by what it is: a box to
// tick ("Combine JPEGs", "Split JPEGS", "OPA Marks"), a popup row to choose
// ("In Binding Margin", "Add blanks - F&B", "Hor"); the album's name is
// asked by the run, not typed in a field of the window; the hidden colour
// space popup is not named.
void album_window_test::the_help_names_the_controls_the_window_shows() {
    ui::album_window w(nullptr, *state_);
    w.show();
    const auto text = find_help("help_jpeg_pdf")->text;
    // The length is passed along, so the conversion does not depend on a terminating zero in the
    // help text.
    const QString help = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Compared with an empty list rather than tested for emptiness, so a failure can show what
    // differs.
    QCOMPARE(test::help_names_faults(w, help), QStringList());
    for (const char* named :
         {"tick \"Combine JPEGs\"", "tick \"Split JPEGS\"", "tick \"OPA Marks\"",
          "Choose \"In Binding Margin\"", "Choose \"Add blanks - F&B\"", "asks\r\n     for the album's name"})
        QVERIFY2(help.contains(QString::fromLatin1(named)), named);
    QVERIFY(!help.contains(QStringLiteral("Combine JPEGS as")));
    QVERIFY(!help.contains(QStringLiteral("Color Space")));
}

// A user types the album size, chooses 1+1+1 and drops a photo of 72 x 36
// pixels at 144 ppi (0.5 x 0.25 in): fitted to the width of a 0.5 x 0.5 in
// page it is listed at 144 ppi; kept at the album size it is stretched
// over the page, where its 36 pixels down are drawn at 72 ppi, below the
// Min. Resolution of 100.
void album_window_test::a_stretched_photo_warns_of_the_resolution_drawn() {
    // 12.7 mm and 0.5 in are the same length, so both rounds have to end in the same messages and
    // the same resolution whatever the unit.
    const struct {
        const char* unit;
        const char* side;
    } cases[] = {{"mm", "12.7"}, {"in", "0.5"}};
    for (const auto& c : cases) {
        state_->pref_unit = c.unit;
        ui::album_window w(nullptr, *state_);
        w.show();
        // Typing needs a window that is really on screen, so the test waits for it before sending
        // any input.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (const char* name : {"alb_wd", "alb_ht"}) {
            test::controls::click_and_type(w.field(name), QString::fromLatin1(c.side));
            // Leaving the field with Tab ends the edit, as it would for a user, before the next
            // field is used.
            QTest::keyClick(w.field(name), Qt::Key_Tab);
        }
        // 100 lies between the 144 ppi of the fitted photo and the 72 of the stretched one, so
        // only the resolution actually drawn sets off the warning.
        test::controls::click_and_type(w.field("min_res"), QStringLiteral("100"));
        QTest::keyClick(w.field("min_res"), Qt::Key_Tab);
        auto* auto_size = w.findChild<QComboBox*>(QStringLiteral("auto_size"));
        QVERIFY(auto_size->isEnabled());
        auto_size->setCurrentIndex(2);
        QCOMPARE(auto_size->currentText(), QStringLiteral("Auto Size : 1+1+1"));
        // The helper's yes keeps the album size and so stretches the photo: 36 pixels over 0.5 in
        // are 72 ppi. The low-resolution warning comes after that answer because it depends on it.
        const QString said = test::message_of_saying_yes(
            [&] { test::controls::drop_file(w.file_list()->viewport(), jpegs_[0]); });
        QCOMPARE(said,
                 QStringLiteral("WARNING : a.jpg not in Proportion.|Do you want to maintain Album size ?|"
                                "WARNING : a.jpg has a Low Resolution of 72"));
        QCOMPARE(w.file_list()->topLevelItem(0)->text(3), QStringLiteral("72"));
    }
}

void album_window_test::screenshot() {
    ui::album_window w(nullptr, *state_);
    w.take_jpegs(jpegs_, false);
    w.show();
    const QPixmap shot = w.grab();
    // A grabbed pixmap is measured in device pixels, so 900 x 600 holds at a scale factor of 1; at
    // 2 it would be 1800 x 1200.
    QCOMPARE(shot.size(), QSize(900, 600));
    const QString where = qEnvironmentVariable("ORVANE_SCREENSHOT");
    // Without the environment variable the test checks the size and writes nothing; with it, a
    // path that cannot be written fails the test.
    if (!where.isEmpty()) QVERIFY(shot.save(where));
}

// Supplies main with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is defined in a source file rather than a header.
QTEST_MAIN(album_window_test)
#include "album_window_qtest.moc"
