/*
 * Drives the album defaults window and its name, description and help dialogs through their real
 * widgets, then checks fields, saved text and recorded messages. Each test builds its window over
 * a fresh state whose formats path lies in a temporary folder, so a formats file or a preferred
 * unit must be in place before the window is constructed. A recording user port stands in for
 * message boxes: it collects messages and questions and hands out prepared answers. Dialogs that
 * block are handled by a callback armed before the click that opens them.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "base/file_io.h"
#include "support/pdf_tools.h"
#include "support/qt_modal.h"
#include "support/recording_user_port.h"
#include "tools/album/album_defaults_window.h"
#include "tools/album/album_desc_dialog.h"
#include "tools/album/album_formats.h"
#include "tools/album/album_name_dialog.h"
#include "ui/help_window.h"

using namespace orvane;
using F = album_field;

namespace {

// Leaves the other fields at their struct defaults; size 10 and resolution 150 match what an empty
// form shows, so a test varies only name, unit and sheet width.
std::string format(const std::string& name, const std::string& unit, const std::string& sh_wd) {
    album_format_fields f;
    f.pref_unit = unit;
    f.sh_wd = sh_wd;
    f.font_size = "10";
    f.min_res = "150";
    return compose_album_format(name, f);
}

}  // namespace

// Qt Test runs the private slots as tests, in the order declared, which is why the helper sits in
// the plain private section: moved up among the slots it would no longer be plain code.
class album_defaults_window_test : public QObject {
    Q_OBJECT
private slots:
    // A name Qt Test reserves: it runs before each test function and is not counted as a test
    // itself. The table-driven tests also call it by hand.
    void init();
    void opening_without_a_file();
    void opening_with_formats_lends_the_unit();
    void unit_popup_relabels_and_margin_converts();
    void closing_asks_only_when_marked_and_rereads();
    void add_refuses_a_length_that_is_no_length_by_name();
    void a_length_typed_with_a_unit_shows_two_decimals_and_keeps_its_length();
    void import_and_export_through_the_chooser();
    void description_label_edits_the_template();
    void help_shows_the_album_defaults_help();
    void album_name_dialog_proposes_and_answers();
    void description_dialog_checks_brackets();

private:
    // Must run before the window is built. QVERIFY returns from this helper only, so after a
    // failed write the calling test is marked failed but still runs on.
    void write(const std::vector<std::string>& formats) {
        QVERIFY(base::write_file_atomic(state_->album_formats_folder, format_album_formats("T", formats)).ok);
    }

    // Replaced by init() together with the state, so a window built on the old state has to be
    // destroyed first. The loops ensure this by declaring the window inside the loop body.
    std::unique_ptr<test::temp_folder> tmp_;
    std::unique_ptr<app_state> state_;
    test::recording_user_port user_;
    // Counts calls of the callback handed to the window; closing_asks_only_when_marked_and_rereads
    // checks it.
    int reread_ = 0;
};

// Starts in mm, so a test can tell a unit lent by a file in inches from the one that stood before.
void album_defaults_window_test::init() {
    tmp_ = std::make_unique<test::temp_folder>();
    state_ = std::make_unique<app_state>();
    state_->pref_unit = "mm";
    state_->album_formats_folder = *tmp_ / "album_format.txt";
    state_->copyright = "Orvane";
    // Drops recorded messages and questions as well as unused answers, which would otherwise be
    // given to a later test.
    user_ = {};
    reread_ = 0;
}

void album_defaults_window_test::opening_without_a_file() {
    // Set before construction because the window takes its first unit from the state.
    state_->pref_unit = "in";
    ui::album_defaults_window w(
        *state_, [this] { ++reread_; }, nullptr, &user_);
    QCOMPARE(w.set_names()->topLevelItemCount(), 0);
    QCOMPARE(w.field(F::sh_wd)->text(), QString());
    QCOMPARE(w.field(F::font_size)->text(), QStringLiteral("10"));
    QCOMPARE(w.field(F::min_res)->text(), QStringLiteral("150"));
    QVERIFY(w.check(album_check::cut_marks)->isChecked());
    QCOMPARE(w.unit()->currentText(), QStringLiteral("in"));
    // All five unit labels, 0 to 4, follow the one popup.
    for (int i = 0; i < 5; ++i) QCOMPARE(w.unit_label(i)->text(), QStringLiteral("in"));
    QVERIFY(!w.save_button()->isEnabled());
    QCOMPARE(w.windowTitle(), QStringLiteral("ALBUM DEFAULTS"));
    QCOMPARE(w.size(), QSize(900, 600));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label26"))->text(), QStringLiteral("Left & Top Margins"));
}

// The first stored format is selected on opening, and its unit replaces the preferred one: mm from
// init() becomes in.
void album_defaults_window_test::opening_with_formats_lends_the_unit() {
    write({format("A4", "in", "12.5"), format("B5", "mm", "320")});
    ui::album_defaults_window w(
        *state_, [this] { ++reread_; }, nullptr, &user_);
    QCOMPARE(w.set_names()->topLevelItemCount(), 2);
    QCOMPARE(w.set_names()->currentItem()->text(0), QStringLiteral("A4"));
    QCOMPARE(w.field(F::sh_wd)->text(), QStringLiteral("12.50"));
    QCOMPARE(w.unit()->currentText(), QStringLiteral("in"));
    QCOMPARE(state_->pref_unit, std::string("in"));
    // Filling the form from a stored format must not count as an edit, or closing an untouched
    // window would ask about changes.
    QVERIFY(!w.save_button()->isEnabled());
    // Choosing the second format fills the form with its own values and unit: 320 in mm shows as
    // 320.00.
    w.set_names()->setCurrentItem(w.set_names()->topLevelItem(1));
    QCOMPARE(w.field(F::sh_wd)->text(), QStringLiteral("320.00"));
    QCOMPARE(w.unit_label(3)->text(), QStringLiteral("mm"));
}

void album_defaults_window_test::unit_popup_relabels_and_margin_converts() {
    ui::album_defaults_window w(
        *state_, [this] { ++reread_; }, nullptr, &user_);
    w.field(F::sh_wd)->setText(QStringLiteral("320.00"));
    // Index 1 is inches, as the labels show next.
    w.unit()->setCurrentIndex(1);
    for (int i = 0; i < 5; ++i) QCOMPARE(w.unit_label(i)->text(), QStringLiteral("in"));
    // Changing the unit relabels the numbers and does not convert them: 320.00 mm becomes 320.00
    // in.
    QCOMPARE(w.field(F::sh_wd)->text(), QStringLiteral("320.00"));
    QVERIFY(!w.save_button()->isEnabled());
    // A length carrying its own unit is converted to the current one: 25.4 mm / 25.4 = 1.00 in.
    // Here setText alone is enough, without leaving the field.
    w.field(F::left_margin)->setText(QStringLiteral("25.4mm"));
    QCOMPARE(w.field(F::left_margin)->text(), QStringLiteral("1.00"));
}

// A format is typed once and opened by every album: typed into the window,
// left with Tab and added, a length that is no length is refused by its
// field's name and nothing is stored or saved; an empty size both ways is
// still taken (the album follows the photos).
void album_defaults_window_test::add_refuses_a_length_that_is_no_length_by_name() {
    // Sizes must be above 0 while margins may be 0, hence the two wordings for negative input. The
    // two upper limits are the same length: 381000000 mm / 25.4 x 72 = 1080000000 points. 1e999
    // overflows a double and is refused as no number, and a margin of 20 digits with a minus is
    // refused for its sign, not its length.
    const struct {
        F field;
        const char* typed;
        const char* refusal;  // empty: added
    } cases[] = {
        {F::sh_wd, "70,5", "Sheet width \"70,5\" is not a number."},
        {F::sh_ht, "320abc", "Sheet height \"320abc\" is not a number."},
        {F::alb_wd, "1e999", "Album width \"1e999\" is not a number."},
        // A negative size is quoted as typed.
        {F::alb_ht, "-5", "Album height \"-5\" is not more than 0."},
        {F::bind_margin, "0,3", "Binding Margin \"0,3\" is not a number."},
        {F::extend_image, "2x", "Extend Image \"2x\" is not a number."},
        {F::left_margin, "-1", "Left Margin \"-1\" is less than 0."},
        {F::top_margin, "5abc", "Top Margin \"5abc\" is not a number."},
        {F::sh_wd, "", ""},
        // A length or a size of 20 digits, past the longest a page can be.
        {F::sh_wd, "12345678901234567890",
         "Sheet width \"12345678901234567890\" is longer than a PDF page can be (at most 381000000 mm a "
         "side)."},
        {F::left_margin, "-12345678901234567890", "Left Margin \"-12345678901234567890\" is less than 0."},
        {F::font_size, "12345678901234567890",
         "Desc. Point Size \"12345678901234567890\" is more than 1080000000."},
        // Once saved without a word, and the album printed at 10 pt and
        // took 150 dpi: the numbers are refused as an album run refuses them.
        {F::font_size, "10,5", "Desc. Point Size \"10,5\" is not a number."},
        {F::font_size, "1e999", "Desc. Point Size \"1e999\" is not a number."},
        {F::font_size, "-5", "Desc. Point Size \"-5\" is not more than 0."},
        // A description at size 0 prints nothing.
        {F::font_size, "0", "Desc. Point Size \"0\" is not more than 0."},
        {F::font_size, "10abc", "Desc. Point Size \"10abc\" is not a number."},
        {F::min_res, "150.5", "Min. Resolution \"150.5\" is not a whole number."},
        {F::min_res, "0.8", "Min. Resolution \"0.8\" is not a whole number."},
        {F::min_res, "abc", "Min. Resolution \"abc\" is not a whole number."},
        {F::font_size, "10.5", ""},
        {F::min_res, "", ""},
        {F::font_size, "", ""},
    };
    for (const auto& c : cases) {
        // Qt Test calls init() once for the whole function, so each case needs its own call;
        // otherwise a format saved by one case would still be in the file for the next and upset
        // the item counts.
        init();
        ui::album_defaults_window w(
            *state_, [this] { ++reread_; }, nullptr, &user_);
        w.show();
        // Keyboard focus needs a window that is on screen and active; without it Tab might not
        // make the field lose focus, and the typed text would not be taken as a user's entry.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        // A new format's name (which clears the form), the sizes of a good
        // format, then the case's field as typed.
        w.field(F::set_name)->setFocus();
        QTest::keyClicks(w.field(F::set_name), QStringLiteral("Job"));
        QTest::keyClick(w.field(F::set_name), Qt::Key_Tab);
        // Filled after the name, since entering the name would wipe them, and all valid, so that a
        // refusal can only come from the case's own field.
        const std::pair<F, const char*> good[] = {{F::sh_wd, "320"},     {F::sh_ht, "450"},
                                                  {F::alb_wd, "300"},    {F::alb_ht, "400"},
                                                  {F::bind_margin, "0"}, {F::extend_image, "0"}};
        for (const auto& [f, text] : good) {
            w.field(f)->setFocus();
            w.field(f)->selectAll();
            QTest::keyClicks(w.field(f), QString::fromLatin1(text));
            QTest::keyClick(w.field(f), Qt::Key_Tab);
        }
        w.field(c.field)->setFocus();
        w.field(c.field)->selectAll();
        // Clears the field explicitly because keyClicks with an empty string types nothing, and
        // the empty cases would keep the earlier value.
        QTest::keyClick(w.field(c.field), Qt::Key_Delete);
        QTest::keyClicks(w.field(c.field), QString::fromLatin1(c.typed));
        QTest::keyClick(w.field(c.field), Qt::Key_Tab);
        if (c.field == F::sh_wd && std::string_view(c.typed).empty()) {
            // An empty sheet width beside a sheet height is one side only.
            w.field(F::sh_ht)->setFocus();
            w.field(F::sh_ht)->selectAll();
            QTest::keyClick(w.field(F::sh_ht), Qt::Key_Delete);
            QTest::keyClick(w.field(F::sh_ht), Qt::Key_Tab);
        }
        // Anything recorded while typing is dropped, so messages[0] below is the answer to the add
        // button.
        user_.messages.clear();
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("add_button")), Qt::LeftButton);
        // Clicked after a refusal too: had the refused format been stored all the same, the file
        // check below would find it.
        QTest::mouseClick(w.save_button(), Qt::LeftButton);
        // A file that was never written reads as empty text, which is what a refused case expects.
        const std::string saved = base::read_file(state_->album_formats_folder).value_or("");
        if (std::string_view(c.refusal).empty()) {
            QVERIFY2(user_.messages.empty(), user_.messages.empty() ? "" : user_.messages[0].c_str());
            QCOMPARE(w.set_names()->topLevelItemCount(), 1);
            QVERIFY(saved.find("Job") != std::string::npos);
            continue;
        }
        // Guards the messages[0] that follows; the typed text names the failing case.
        QVERIFY2(!user_.messages.empty(), c.typed);
        QCOMPARE(QString::fromStdString(user_.messages[0]), QString::fromLatin1(c.refusal));
        QCOMPARE(w.set_names()->topLevelItemCount(), 0);
        QVERIFY2(saved.find("Job") == std::string::npos, saved.c_str());
    }
}

// "297mm" typed under inches and left with Tab shows "11.69", as SET
// DEFAULTS shows it; the format added and saved keeps the exact 297 mm, and
// choosing it again shows the two decimals.
void album_defaults_window_test::a_length_typed_with_a_unit_shows_two_decimals_and_keeps_its_length() {
    // Worked: 297 / 25.4 = 11.6929..., shown as 11.69; 11.69 x 25.4 = 296.926, shown as 296.93; 2
    // / 2.54 = 0.7874..., shown as 0.79. Saving the shown text instead would turn 297 mm into
    // 296.926 mm.
    const struct {
        const char* unit;
        const char* typed;
        const char* shown;
        const char* kept;
    } cases[] = {
        {"in", "297mm", "11.69", "sh_wd:11.692913385826772"},
        {"mm", "11.69in", "296.93", "sh_wd:296.926"},
        {"in", "2cm", "0.79", "sh_wd:0.7874015748031495"},
    };
    for (const auto& c : cases) {
        init();
        state_->pref_unit = c.unit;
        ui::album_defaults_window w(
            *state_, [this] { ++reread_; }, nullptr, &user_);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        w.field(F::set_name)->setFocus();
        QTest::keyClicks(w.field(F::set_name), QStringLiteral("Job"));
        QTest::keyClick(w.field(F::set_name), Qt::Key_Tab);
        for (const F f : {F::sh_wd, F::sh_ht}) {
            QTest::mouseClick(w.field(f), Qt::LeftButton);
            w.field(f)->selectAll();
            QTest::keyClicks(w.field(f), QString::fromLatin1(c.typed));
            QTest::keyClick(w.field(f), Qt::Key_Tab);
            // Rounding happens on leaving the field, so the text is compared only after Tab.
            QCOMPARE(w.field(f)->text(), QString::fromLatin1(c.shown));
        }
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("add_button")), Qt::LeftButton);
        QVERIFY2(user_.messages.empty(), user_.messages.empty() ? "" : user_.messages[0].c_str());
        QTest::mouseClick(w.save_button(), Qt::LeftButton);
        const std::string saved = base::read_file(state_->album_formats_folder).value_or("");
        QVERIFY2(saved.find(c.kept) != std::string::npos, saved.c_str());
        // Adding and saving leave the field at two decimals although the stored value is longer.
        QCOMPARE(w.field(F::sh_wd)->text(), QString::fromLatin1(c.shown));
    }
}

void album_defaults_window_test::closing_asks_only_when_marked_and_rereads() {
    {
        ui::album_defaults_window w(
            *state_, [this] { ++reread_; }, nullptr, &user_);
        w.show();
        // Nothing was edited, so closing asks nothing, yet the callback still runs.
        w.reject();
        QVERIFY(user_.questions.empty());
        QCOMPARE(reread_, 1);
    }
    write({format("A4", "in", "1")});
    ui::album_defaults_window w(
        *state_, [this] { ++reread_; }, nullptr, &user_);
    w.show();
    QCOMPARE(state_->pref_unit, std::string("in"));
    w.field(F::desc)->setText(QStringLiteral("edited"));
    QVERIFY(w.save_button()->isEnabled());
    // Used in order: the first close is declined and the window stays, the second is confirmed.
    user_.answers = {false, true};
    w.reject();
    QVERIFY(w.isVisible());
    w.reject();
    QVERIFY(!w.isVisible());
    QCOMPARE(user_.questions.size(), std::size_t{2});
    QCOMPARE(user_.questions[0], std::string("Quit without saving changes ?"));
    // Closing undoes the lent unit: the file had turned mm into in, and mm is back.
    QCOMPARE(state_->pref_unit, std::string("mm"));
    // One from the first window and one from the confirmed close; the declined close adds none.
    QCOMPARE(reread_, 2);
}

void album_defaults_window_test::import_and_export_through_the_chooser() {
    write({format("A4", "mm", "1")});
    const auto other = *tmp_ / "other.txt";
    QVERIFY(base::write_file_atomic(other, format_album_formats("U", {format("X", "cm", "2")})).ok);
    ui::album_defaults_window w(*state_, {}, nullptr, &user_);
    const auto exported = *tmp_ / "album_defaults.txt";
    // One chooser serves both buttons, the flag telling export (true) from import (false).
    w.set_file_chooser([&](QWidget*, bool save) { return save ? exported : other; });
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("save_button1")), Qt::LeftButton);
    // Importing replaces the list instead of adding to it: A4 is gone and only X remains.
    QCOMPARE(w.set_names()->topLevelItemCount(), 1);
    QCOMPARE(w.set_names()->topLevelItem(0)->text(0), QStringLiteral("X"));
    QCOMPARE(w.unit()->currentText(), QStringLiteral("cm"));
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("save_button2")), Qt::LeftButton);
    // The fallbacks differ on purpose, so two unreadable files cannot compare as equal.
    QCOMPARE(base::read_file(exported).value_or(""), base::read_file(other).value_or("-"));
}

void album_defaults_window_test::description_label_edits_the_template() {
    write({});
    ui::album_defaults_window w(*state_, {}, nullptr, &user_);
    w.show();
    w.field(F::desc)->setText(QStringLiteral("A^B^C"));
    // Armed before the click, because the modal dialog keeps mouseClick from returning until it is
    // closed.
    test::when_modal(
        [](QWidget* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("PushButton1"))->click(); });
    QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("Label15")), Qt::LeftButton);
    // Accepting writes all six parts back, so three parts with two carets gain three empty ones
    // and end with five carets.
    QCOMPARE(w.field(F::desc)->text(), QStringLiteral("A^B^C^^^"));
    QVERIFY(w.save_button()->isEnabled());
    // Closing without accepting leaves the template as it was.
    test::when_modal([](QWidget* dialog) { test::close_modal(dialog); });
    QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("Label15")), Qt::LeftButton);
    QCOMPARE(w.field(F::desc)->text(), QStringLiteral("A^B^C^^^"));
}

void album_defaults_window_test::help_shows_the_album_defaults_help() {
    ui::album_defaults_window w(*state_, {}, nullptr, &user_);
    w.show();
    QString title, text;
    // Title and text are copied while the help window is still open, then checked after it has
    // closed.
    test::when_modal([&](QWidget* help) {
        title = help->windowTitle();
        text = qobject_cast<ui::help_window*>(help)->text_area()->toPlainText();
        test::close_modal(help);
    });
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("help_button")), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("ALBUM DEFAULTS - Help"));
    QVERIFY(text.startsWith(QStringLiteral("USES :")));
}

void album_defaults_window_test::album_name_dialog_proposes_and_answers() {
    {
        ui::album_name_dialog d(*state_, "");
        QCOMPARE(d.name_field()->text(), QStringLiteral("album"));
        d.name_field()->setText(QStringLiteral(" My album "));
        d.ok_button()->click();
        // Spaces around the name are kept as typed.
        QCOMPARE(state_->user_input, std::string(" My album "));
    }
    ui::album_name_dialog d(*state_, "Wedding");
    QCOMPARE(d.name_field()->text(), QStringLiteral("Wedding"));
    d.cancel_button()->click();
    // The first dialog left " My album " in the state, so an empty string here proves that
    // cancelling clears the answer.
    QCOMPARE(state_->user_input, std::string());
}

void album_defaults_window_test::description_dialog_checks_brackets() {
    state_->get_input_text = "A^B^C";
    {
        ui::album_desc_dialog d(*state_, nullptr, &user_);
        // Areas count from 0: the third part, C, is in area 2, and parts absent from the template
        // are empty.
        QCOMPARE(d.text_area(2)->toPlainText(), QStringLiteral("C"));
        QCOMPARE(d.text_area(3)->toPlainText(), QString());
        d.text_area(4)->setPlainText(QStringLiteral("[x"));
        d.show();
        d.ok_button()->click();
        QCOMPARE(user_.messages.back(),
                 std::string("Square brackets not balanced in Top Centre Aligned description."));
        QVERIFY(d.isVisible());
        // A refused OK keeps the dialog open and the stored template unchanged.
        QCOMPARE(state_->get_input_text, std::string("A^B^C"));
        // With the box unticked the same unbalanced text is accepted; area 4 lands as the fifth of
        // six parts, between two empty ones.
        d.brackets()->setChecked(false);
        d.ok_button()->click();
        QCOMPARE(state_->get_input_text, std::string("A^B^C^^[x^"));
    }
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(album_defaults_window_test)
#include "album_defaults_window_qtest.moc"
