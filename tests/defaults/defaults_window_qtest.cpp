/*
 * Drives the DEFAULTS window as a user would, with key presses, clicks and selections, and
 * compares the widgets with the app_state lists and the saved defaults file. A typical test writes
 * presets to a temporary file, opens the window on the shared state, acts on widgets looked up by
 * field or object name, then checks what is shown, held and saved. Questions and refusals go to a
 * recording user port whose answers are queued before the action that asks; where a real modal box
 * or window opens, a callback is set up first, since the opening call does not return until it is
 * closed. The state, folder and port are rebuilt before each test runs, so the window has to be
 * gone before the next one starts.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "base/file_io.h"
#include "defaults/defaults_window.h"
#include "defaults/presets_file.h"
#include "defaults/sheet_presets.h"
#include "support/pdf_tools.h"
#include "support/preset_fixtures.h"
#include "support/qt_modal.h"
#include "support/recording_user_port.h"
#include "tools/window_registry.h"
#include "ui/cmyk_values_dialog.h"
#include "ui/color_picker.h"
#include "ui/help_window.h"
#include "ui/tool_windows.h"

using namespace orvane;
using F = defaults_field;

namespace {

// The composed result is dereferenced unchecked, so the name and width passed in must be ones
// compose_preset accepts. The preset is in millimetres with a Red cut mark, which is what the
// colour checks below rely on.
std::string sheet(const std::string& name, const std::string& width = "320.00") {
    return *compose_preset(name, test::sheet_preset_fields("mm", width, "Red"));
}

// Takes its lengths from the shared fixture; the 510.00 and 12.00 expected when a plate is shown
// come from there.
std::string plate(const std::string& name) { return *compose_preset(name, test::plate_preset_fields()); }

// Reads the first column from top to bottom, so a comparison checks the order of the presets as
// well as their names.
QStringList rows(QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(0);
    return out;
}

// The length fields that belong to a sheet preset alone: they must be empty and disabled while a
// plate is shown.
const F sheet_fields[] = {F::sh_wd, F::sh_ht,        F::prt_wd,      F::prt_ht,
                          F::bleed, F::bleed_length, F::bleed_offset};

}  // namespace

// Holds what the window works on. The window takes the state by reference and the port by pointer,
// so both have to outlive it; the tests keep the window as a local for that reason.
class defaults_window_test : public QObject {
    Q_OBJECT
private slots:
    void init();
    void form_hides_the_plate_editor_and_starts_unchanged();
    void showing_a_plate_empties_and_disables_the_sheet_controls();
    void stored_lengths_show_their_leading_number();
    void unit_popup_and_typed_units_follow_the_preferred_unit();
    void standard_size_a4_in_inches();
    void typed_lengths_show_two_decimals_and_save_exactly_in_each_unit();
    void a_negative_size_is_refused_as_typed();
    void custom_colour_asks_for_its_inks_and_is_stored_by_name();
    void add_then_close_asks_and_save_then_close_does_not();
    void add_refuses_a_length_left_empty();
    void moving_up_reorders_the_list_and_the_saved_file();
    void clear_empties_the_file_at_once();
    void help_shows_the_defaults_help();
    void main_menu_opens_the_window_once();
    void screenshot();

private:
    // Has to run before a window is constructed, because the tests expect the presets in the form
    // as soon as it exists. Leaving out the plates gives a file with sheet presets only.
    void write(const std::vector<std::string>& sheets, const std::vector<std::string>& plates = {}) {
        QVERIFY(base::write_file_atomic(state_->defaults_folder, format_defaults(sheets, plates)).ok);
    }
    // The "<missing>" text keeps an absent file apart from an empty one, which matters to the test
    // that expects clearing to leave a file with no content.
    std::string file() const { return base::read_file(state_->defaults_folder).value_or("<missing>"); }

    std::unique_ptr<test::temp_folder> tmp_;
    std::unique_ptr<app_state> state_;
    // Takes the place of real message boxes: it answers questions from the answers list and keeps
    // the questions and messages for comparison. Assigning an empty value drops what an earlier
    // loop pass recorded.
    test::recording_user_port user_;
    void a_cut_mark_length_is_refused_by_its_caption();
};

// QtTest calls this by its name before each test function. Everything is built afresh, so presets,
// the preferred unit or recorded messages from one test cannot reach the next.
void defaults_window_test::init() {
    tmp_ = std::make_unique<test::temp_folder>();
    state_ = std::make_unique<app_state>();
    state_->pref_unit = "mm";
    state_->defaults_folder = *tmp_ / "defaults.txt";
    state_->copyright = "Orvane";
    user_ = {};
}

void defaults_window_test::form_hides_the_plate_editor_and_starts_unchanged() {
    write({sheet("A")}, {plate("P")});
    // The window opens on the first sheet preset, so the checks below expect A in the name field
    // and as the current row.
    ui::defaults_window w(*state_, nullptr, &user_);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("DEFAULTS"));
    QCOMPARE(w.size(), QSize(900, 600));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    // These controls exist but stay out of sight. Checking the pointer as well makes a renamed or
    // removed widget fail here instead of passing as hidden.
    for (const char* name : {"plate_names", "del_plate", "UpDownArrows2", "pl_wd", "pl_ht", "pl_o", "pl_g",
                             "unit_label4", "unit_label5", "cut_mark_color"}) {
        auto* hidden = w.findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(hidden && !hidden->isVisible(), name);
    }
    for (const char* name : {"paper_names", "UpDownArrows1", "del_paper", "clear_button", "sh_wd", "set_name",
                             "unit", "standard_sizes", "unit_label0", "Canvas1"}) {
        auto* shown = w.findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(shown && shown->isVisible(), name);
    }
    // The hidden plate list holds its presets all the same.
    QCOMPARE(rows(w.plate_names()), QStringList{"P"});
    auto* colours = w.findChild<QComboBox*>(QStringLiteral("cut_color_picker"));
    // Rows are addressed by index in other tests, so Custom has to stay at row 10 and None at row
    // 11.
    QCOMPARE(colours->count(), 12);
    QCOMPARE(colours->itemText(10), QStringLiteral("Custom"));
    QCOMPARE(colours->itemText(11), QStringLiteral("None"));
    QCOMPARE(colours->currentText(), QStringLiteral("Red"));  // the shown set's colour
    QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("save_button"))->isEnabled());
    QCOMPARE(w.field(F::set_name)->text(), QStringLiteral("A"));
    QCOMPARE(w.paper_names()->currentItem()->text(0), QStringLiteral("A"));

    // Escape and Return press nothing and close nothing.
    QTest::keyClick(&w, Qt::Key_Escape);
    // Return is sent to a field, from where a dialog would normally press its default button.
    // Afterwards the window is still open and the list still holds one name; plate P is not
    // counted, as default_group_name holds sheet presets.
    QTest::keyClick(w.field(F::sh_wd), Qt::Key_Return);
    QVERIFY(w.isVisible());
    QCOMPARE(state_->default_group_name.size(), 1u);
}

void defaults_window_test::showing_a_plate_empties_and_disables_the_sheet_controls() {
    write({sheet("S")}, {plate("P")});
    ui::defaults_window w(*state_, nullptr, &user_);
    w.show();
    QVERIFY(w.field(F::sh_wd)->isEnabled());
    // With the old name selected, the typed letter replaces S instead of being appended to it, so
    // the field reads just "p". Typing an existing name is enough to show that preset, and the
    // match ignores case.
    w.field(F::set_name)->selectAll();
    QTest::keyClicks(w.field(F::set_name), "p");  // the plate's name, typed in other case
    for (F f : sheet_fields) {
        QCOMPARE(w.field(f)->text(), QString());
        QVERIFY(!w.field(f)->isEnabled());
    }
    auto* colours = w.findChild<QComboBox*>(QStringLiteral("cut_color_picker"));
    QVERIFY(!colours->isEnabled());
    // The sheet preset was Red, so Black shows that the picker is reset and does not keep the
    // colour of the set shown before.
    QCOMPARE(colours->currentText(), QStringLiteral("Black"));
    QCOMPARE(w.field(F::pl_wd)->text(), QStringLiteral("510.00"));
    QCOMPARE(w.field(F::pl_g)->text(), QStringLiteral("12.00"));

    // Choosing the sheet set again gives sheet mode with its own values.
    w.paper_names()->setCurrentItem(nullptr);
    w.paper_names()->setCurrentItem(w.paper_names()->topLevelItem(0));
    QCOMPARE(w.field(F::set_name)->text(), QStringLiteral("S"));
    QVERIFY(w.field(F::sh_wd)->isEnabled());
    QCOMPARE(w.field(F::sh_wd)->text(), QStringLiteral("320.00"));
    // The switch works both ways: back in sheet mode, the plate width that read 510.00 is empty
    // again.
    QCOMPARE(w.field(F::pl_wd)->text(), QString());
}

void defaults_window_test::stored_lengths_show_their_leading_number() {
    // Written by hand, not composed, to get values the fixtures do not give. Entries are separated
    // by carriage returns and read name:key:value. The text after the number in 12.5mm is dropped,
    // giving 12.50, and the sign of -2 is kept, giving -2.00.
    write({"A:type:sheet\rA:pref_unit:mm\rA:sh_wd:12.5mm\rA:bleed_offset:-2\rA:cut_mark_color:Mauve"});
    ui::defaults_window w(*state_, nullptr, &user_);
    QCOMPARE(w.field(F::sh_wd)->text(), QStringLiteral("12.50"));
    QCOMPARE(w.field(F::bleed_offset)->text(), QStringLiteral("-2.00"));
    // An unknown colour shows Black rather than no row.
    QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("cut_color_picker"))->currentIndex(), 0);
}

void defaults_window_test::unit_popup_and_typed_units_follow_the_preferred_unit() {
    state_->pref_unit = "cm";
    ui::defaults_window w(*state_, nullptr, &user_);  // no presets
    w.show();
    auto* unit = w.findChild<QComboBox*>(QStringLiteral("unit"));
    QCOMPARE(unit->currentText(), QStringLiteral("cm"));
    for (int i = 0; i < 6; ++i) QCOMPARE(w.unit_label(i)->text(), QStringLiteral("cm"));
    // Row 1 is inches. The choice takes effect at once, both in the shared preferred unit and in
    // all six labels.
    unit->setCurrentIndex(1);
    QCOMPARE(state_->pref_unit, std::string("in"));
    for (int i = 0; i < 6; ++i) QCOMPARE(w.unit_label(i)->text(), QStringLiteral("in"));
    w.field(F::sh_wd)->clear();
    // The typed unit is converted while the field still has the focus: 254 / 25.4 gives 10.00 as
    // soon as "mm" is complete. The check that follows this one makes sure the editor behind the
    // form holds the same text as the widget.
    QTest::keyClicks(w.field(F::sh_wd), "254mm");
    QCOMPARE(w.field(F::sh_wd)->text(), QStringLiteral("10.00"));
    QCOMPARE(w.editor().text(F::sh_wd), std::string("10.00"));
    // Leaving a length field writes its number with two decimals.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Moving the focus away is what rewrites the number, and focus events need an active window,
    // hence the wait just before. A bare 7 is taken in the current unit and becomes 7.00.
    w.field(F::bleed)->setFocus();
    w.field(F::bleed)->clear();
    QTest::keyClicks(w.field(F::bleed), "7");
    w.field(F::set_name)->setFocus();
    QCOMPARE(w.field(F::bleed)->text(), QStringLiteral("7.00"));
    QCOMPARE(w.editor().text(F::bleed), std::string("7.00"));
    // A unit picked in the popup lasts only as long as the window: closing puts back the cm that
    // was preferred when it opened.
    w.close();
    QCOMPARE(state_->pref_unit, std::string("cm"));
}

void defaults_window_test::standard_size_a4_in_inches() {
    state_->pref_unit = "in";
    ui::defaults_window w(*state_, nullptr, &user_);
    // Must be queued before the row is chosen, because choosing it asks the question straight
    // away.
    user_.answers = {true};
    // Row 2 is A4. Once the question is answered with yes, the size is added as a preset and
    // selected, and the popup returns to row 0 so that it can be used again.
    w.findChild<QComboBox*>(QStringLiteral("standard_sizes"))->setCurrentIndex(2);
    QCOMPARE(user_.questions.back(), std::string("Are you sure you want to add standard size : A4 ?"));
    // Shown with two decimals, held and saved as exactly A4, never the
    // 8.27 x 11.69 in shown.
    QCOMPARE(w.field(F::sh_wd)->text(), QStringLiteral("8.27"));
    QCOMPARE(w.field(F::sh_ht)->text(), QStringLiteral("11.69"));
    QCOMPARE(w.field(F::prt_wd)->text(), QStringLiteral("8.27"));
    QCOMPARE(w.field(F::prt_ht)->text(), QStringLiteral("11.69"));
    // The cut mark of 1 mm is 1 / 25.4 = 0.03937 in, shown as 0.04.
    QCOMPARE(w.field(F::bleed_length)->text(), QStringLiteral("0.04"));
    // 210 / 25.4 and 297 / 25.4 written with every digit.
    const std::string& saved = state_->default_group_val.back();
    QVERIFY2(saved.find("A4:sh_wd:8.267716535433072") != std::string::npos, saved.c_str());
    QVERIFY2(saved.find("A4:sh_ht:11.692913385826772") != std::string::npos, saved.c_str());
    QVERIFY2(saved.find("A4:bleed_length:0.03937007874015748") != std::string::npos, saved.c_str());
    QCOMPARE(rows(w.paper_names()), QStringList{"A4"});
    QCOMPARE(w.paper_names()->currentItem()->text(0), QStringLiteral("A4"));
    QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("standard_sizes"))->currentIndex(), 0);
    // Adding a standard size counts as an unsaved change. The arrows stay disabled while the list
    // has this single row.
    QVERIFY(w.findChild<QPushButton*>(QStringLiteral("save_button"))->isEnabled());
    QVERIFY(!w.findChild<QWidget*>(QStringLiteral("UpDownArrows1"))->isEnabled());
}

// As a user types them, under each unit: every field shows its length with
// two decimals, the preset saves the exact lengths, and opened again under
// millimetres it shows what a millimetre preset typed as such shows.
void defaults_window_test::typed_lengths_show_two_decimals_and_save_exactly_in_each_unit() {
    // One length as typed, with its own unit, and the text expected for it under each unit.
    struct typed {
        F field;
        const char* text;
        const char* shown_in;  // under inches
        const char* shown_cm;
        const char* shown_mm;  // opened again under millimetres
    };
    // The rows must stay in the order in which the got array is filled below, because both are
    // read with the same index. The typed units are mixed on purpose: 11.5in reads 11.50 under
    // inches, 11.5 * 2.54 = 29.21 under centimetres and 292.10 under millimetres.
    const typed fields[] = {
        {F::sh_wd, "297mm", "11.69", "29.70", "297.00"},  {F::sh_ht, "420mm", "16.54", "42.00", "420.00"},
        {F::prt_wd, "21cm", "8.27", "21.00", "210.00"},   {F::prt_ht, "11.5in", "11.50", "29.21", "292.10"},
        {F::bleed, "3mm", "0.12", "0.30", "3.00"},        {F::bleed_length, "2cm", "0.79", "2.00", "20.00"},
        {F::bleed_offset, "1mm", "0.04", "0.10", "1.00"},
    };
    for (const char* unit : {"in", "cm"}) {
        const bool inches = std::string_view(unit) == "in";
        state_->pref_unit = unit;
        // Empties the file, so the second pass does not open on the Job preset saved by the first.
        write({});
        {
            // The inner block destroys the window before the file and the lists are examined, so
            // what is checked no longer depends on an open form.
            ui::defaults_window w(*state_, nullptr, &user_);
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // A new form opens its 1 mm cut mark and offset in the unit.
            QCOMPARE(w.field(F::bleed_length)->text(), QString::fromLatin1(inches ? "0.04" : "0.10"));
            // Selects and deletes the old text first, then types and leaves by Tab, since leaving
            // the field is what settles the shown number.
            auto type_into = [&](F f, const QString& text) {
                QLineEdit* field = w.field(f);
                field->setFocus();
                field->selectAll();
                QTest::keyClick(field, Qt::Key_Delete);
                QTest::keyClicks(field, text);
                QTest::keyClick(field, Qt::Key_Tab);
            };
            type_into(F::set_name, QStringLiteral("Job"));
            for (const typed& t : fields) {
                type_into(t.field, QString::fromLatin1(t.text));
                QCOMPARE(w.field(t.field)->text(), QString::fromLatin1(inches ? t.shown_in : t.shown_cm));
            }
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("add_button")), Qt::LeftButton);
            QCOMPARE(state_->default_group_name, std::vector<std::string>{"Job"});
            // Every field still shows two decimals once the preset is shown again.
            for (const typed& t : fields)
                QCOMPARE(w.field(t.field)->text(), QString::fromLatin1(inches ? t.shown_in : t.shown_cm));
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("save_button")), Qt::LeftButton);
            user_.answers = {true};
            w.close();
        }
        // The saved lengths are the exact ones typed: 297 mm is 11.692913385826772 in
        // (297 / 25.4 with every digit), 2 cm 0.7874015748031495 in.
        const std::string saved = file();
        // A length converted from another unit is stored with all its digits, while 11.5in, typed
        // in the preset's own unit, is stored as 11.50. Under centimetres 297 mm is 29.70, so two
        // decimals lose nothing there.
        if (inches) {
            QVERIFY2(saved.find("Job:sh_wd:11.692913385826772") != std::string::npos, saved.c_str());
            QVERIFY2(saved.find("Job:bleed_length:0.7874015748031495") != std::string::npos, saved.c_str());
            QVERIFY2(saved.find("Job:prt_ht:11.50") != std::string::npos, saved.c_str());
        } else {
            QVERIFY2(saved.find("Job:sh_wd:29.70") != std::string::npos, saved.c_str());
            QVERIFY2(saved.find("Job:prt_ht:29.21") != std::string::npos, saved.c_str());
        }
        // A tool under millimetres opens it as the millimetre lengths typed,
        // exactly (to a conversion's noise), not as the two decimals shown.
        geometry::held_length got[7];
        defaults::sheet_preset_fields into;
        into.sh_wd = &got[0], into.sh_ht = &got[1], into.prt_wd = &got[2], into.prt_ht = &got[3];
        into.bleed = &got[4], into.bleed_length = &got[5], into.bleed_offset = &got[6];
        defaults::load_sheet_preset("Job", state_->default_group_name, state_->default_group_val,
                                    geometry::unit::mm, into);
        // Both texts must give the millimetres first typed. A width rebuilt from the 11.69 in
        // shown would come out as 11.69 * 25.4 = 296.93 and not 297.00.
        for (std::size_t i = 0; i < 7; ++i) {
            QCOMPARE(QString::fromStdString(got[i].text()), QString::fromLatin1(fields[i].shown_mm));
            QCOMPARE(QString::fromStdString(got[i].line_text()), QString::fromLatin1(fields[i].shown_mm));
        }
    }
}

// A size typed negative is refused quoting what was typed.
void defaults_window_test::a_negative_size_is_refused_as_typed() {
    for (const char* unit : {"mm", "in", "cm"}) {
        state_->pref_unit = unit;
        // The messages are compared as a whole list, so the refusal recorded under the previous
        // unit has to go first.
        user_ = {};
        ui::defaults_window w(*state_, nullptr, &user_);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto type_into = [&](F f, const QString& text) {
            QLineEdit* field = w.field(f);
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Tab);
        };
        type_into(F::set_name, QStringLiteral("Job"));
        // The sizes are valid in each unit, which leaves the bleed as the one field to refuse.
        for (F f : {F::sh_wd, F::sh_ht, F::prt_wd, F::prt_ht}) type_into(f, QStringLiteral("30"));
        type_into(F::bleed, QStringLiteral("-3"));
        // The text is not rewritten as -3.00 on leaving the field, so the message can quote
        // exactly what the user entered.
        QCOMPARE(w.field(F::bleed)->text(), QStringLiteral("-3"));
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("add_button")), Qt::LeftButton);
        QCOMPARE(user_.messages, std::vector<std::string>{"Bleed \"-3\" is less than 0."});
        QVERIFY(state_->default_group_name.empty());
        user_.answers = {true};
        w.close();
    }
}

void defaults_window_test::custom_colour_asks_for_its_inks_and_is_stored_by_name() {
    ui::defaults_window w(*state_, nullptr, &user_);
    w.show();
    auto* picker = w.findChild<ui::color_picker*>(QStringLiteral("cut_color_picker"));
    auto* cmyk_text = w.findChild<QLineEdit*>(QStringLiteral("cut_mark_color"));
    // A form without presets starts with black: no cyan, magenta or yellow and full black ink.
    QCOMPARE(cmyk_text->text(), QStringLiteral("0 0 0 1"));
    picker->setCurrentIndex(2);
    // Setting the index from code does not make QComboBox emit activated, which it keeps for
    // choices by the user, so the test emits the signal itself.
    emit picker->activated(2);
    QCOMPARE(cmyk_text->text(), QStringLiteral("0 1 1 0"));
    QString title;
    // The callback has to be set up before Custom is activated, because the ink dialog blocks the
    // activation until it is closed.
    test::when_modal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        auto* inks = qobject_cast<ui::cmyk_values*>(dialog);
        // Inks are entered as percentages and held as fractions: 20 becomes .20 and 50 becomes
        // .50. The two inks left alone come out as 0, although the form held 0 1 1 0 just before.
        inks->field(ui::cmyk_values::cyan)->setText(QStringLiteral("20"));
        inks->field(ui::cmyk_values::black)->setText(QStringLiteral("50"));
        inks->ok_button()->click();
    });
    picker->setCurrentIndex(10);
    emit picker->activated(10);
    QCOMPARE(title, QStringLiteral("CMYK Color Values"));
    QCOMPARE(cmyk_text->text(), QStringLiteral(".20 0 0 .50"));
    w.field(F::set_name)->setText(QStringLiteral("Tinted"));
    QCOMPARE(picker->currentText(), QStringLiteral("Black"));  // a new name resets the form
    // The new name has put the form back to Black, so Custom is chosen once more. This time the
    // dialog is accepted as it opens.
    picker->setCurrentIndex(10);
    test::when_modal([](QWidget* dialog) { qobject_cast<ui::cmyk_values*>(dialog)->ok_button()->click(); });
    emit picker->activated(10);
    // A preset holds every length: the new form's are typed.
    for (F f : {F::sh_wd, F::sh_ht, F::prt_wd, F::prt_ht, F::bleed})
        w.field(f)->setText(QStringLiteral("100"));
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("add_button")), Qt::LeftButton);
    QVERIFY(!state_->default_group_val.empty());
    // The colour is the last entry of the preset and is stored as the word Custom, not as ink
    // values.
    QVERIFY(state_->default_group_val.back().ends_with("Tinted:cut_mark_color:Custom"));
}

// Through the real Yes/No box: the question the user sees and what each
// answer does to the window.
void defaults_window_test::add_then_close_asks_and_save_then_close_does_not() {
    write({sheet("A")});
    // No user port is passed here, so the window puts its question in a real message box.
    ui::defaults_window w(*state_);
    w.show();
    w.field(F::set_name)->setText(QStringLiteral("B"));
    for (F f : {F::sh_wd, F::sh_ht, F::prt_wd, F::prt_ht, F::bleed})
        w.field(f)->setText(QStringLiteral("100"));
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("add_button")), Qt::LeftButton);
    QCOMPARE(rows(w.paper_names()), (QStringList{"A", "B"}));

    QString asked;
    // Set up before the close, which does not return until the box is answered. The button is
    // found by its label, so the test depends on the box saying exactly "No".
    test::when_modal([&](QWidget* box) {
        asked = test::modal_text(box);
        for (QAbstractButton* b : qobject_cast<QMessageBox*>(box)->buttons()) {
            if (b->text() == QStringLiteral("No")) b->click();
        }
    });
    w.close();
    QCOMPARE(asked, QStringLiteral("Quit without saving changes ?"));
    // Answering No cancels the close and leaves the window open with B still unsaved.
    QVERIFY(w.isVisible());

    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("save_button")), Qt::LeftButton);
    QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("save_button"))->isEnabled());
    // Reading the file back shows that saving wrote the added preset after the one already there.
    QCOMPARE(parse_defaults(file()).sheet_names, (std::vector<std::string>{"A", "B"}));
    QVERIFY(w.close());  // no question is pending: a box would block here
    QVERIFY(!w.isVisible());
}

// As a user types it: the name, each size, then the bleed typed and
// erased again; leaving it by Tab or by the click on Add, the preset is
// refused naming the field, and nothing is added until it holds a length.
void defaults_window_test::add_refuses_a_length_left_empty() {
    // Covers two ways of leaving the empty field: by Tab before Add is pressed, and directly by
    // the click on Add.
    for (const bool by_tab : {true, false}) {
        user_ = {};
        // The state outlives a loop pass, so the Job added at the end of the first one is removed
        // here; otherwise the check that a refusal adds nothing would fail in the second.
        state_->default_group_name.clear();
        state_->default_group_val.clear();
        ui::defaults_window w(*state_, nullptr, &user_);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto type_into = [&](F f, const QString& text) {
            QLineEdit* field = w.field(f);
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            // With an empty text the field is only erased, which is how the bleed typed earlier is
            // taken out again.
            if (!text.isEmpty()) QTest::keyClicks(field, text);
        };
        type_into(F::set_name, QStringLiteral("Job"));
        for (F f : {F::sh_wd, F::sh_ht, F::prt_wd, F::prt_ht}) type_into(f, QStringLiteral("300"));
        type_into(F::bleed, QStringLiteral("3"));
        type_into(F::bleed, QString());
        if (by_tab) QTest::keyClick(w.field(F::bleed), Qt::Key_Tab);
        auto* add = w.findChild<QPushButton*>(QStringLiteral("add_button"));
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(user_.messages, std::vector<std::string>{"Bleed is empty."});
        QVERIFY(state_->default_group_name.empty());
        // A refused preset is not a change, so there is still nothing to save.
        QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("save_button"))->isEnabled());
        // Zero is a valid bleed and not the same as an empty field. The preset is now added and no
        // second message appears.
        type_into(F::bleed, QStringLiteral("0"));
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(state_->default_group_name, std::vector<std::string>{"Job"});
        QCOMPARE(user_.messages.size(), std::size_t{1});
    }
}

// The field captioned "Cut Mark Length" is refused by that caption, with
// the text typed, under millimetres and inches; the field is left by Tab.
void defaults_window_test::a_cut_mark_length_is_refused_by_its_caption() {
    for (const char* unit : {"mm", "in"}) {
        user_ = {};
        state_->pref_unit = unit;
        state_->default_group_name.clear();
        state_->default_group_val.clear();
        ui::defaults_window w(*state_, nullptr, &user_);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto type_into = [&](F f, const QString& text) {
            QLineEdit* field = w.field(f);
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            if (!text.isEmpty()) QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Tab);
        };
        type_into(F::set_name, QStringLiteral("Job"));
        for (F f : {F::sh_wd, F::sh_ht, F::prt_wd, F::prt_ht}) type_into(f, QStringLiteral("300"));
        type_into(F::bleed, QStringLiteral("3"));
        auto* add = w.findChild<QPushButton*>(QStringLiteral("add_button"));
        type_into(F::bleed_length, QStringLiteral("2,5"));
        QTest::mouseClick(add, Qt::LeftButton);
        type_into(F::bleed_length, QString());
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(user_.messages, (std::vector<std::string>{"Cut Mark Length \"2,5\" is not a number.",
                                                           "Cut Mark Length is empty."}));
        QVERIFY(state_->default_group_name.empty());
        user_.answers = {true};
        w.close();
    }
}

void defaults_window_test::moving_up_reorders_the_list_and_the_saved_file() {
    write({sheet("A"), sheet("B"), sheet("C")});
    ui::defaults_window w(*state_, nullptr, &user_);
    w.show();
    w.paper_names()->setCurrentItem(w.paper_names()->topLevelItem(1));
    QCOMPARE(w.field(F::set_name)->text(), QStringLiteral("B"));
    // The button is searched for inside the arrows of the sheet list, so the click moves a sheet
    // preset.
    auto* up =
        w.findChild<QWidget*>(QStringLiteral("UpDownArrows1"))->findChild<QToolButton*>(QStringLiteral("up"));
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(rows(w.paper_names()), (QStringList{"B", "A", "C"}));
    // The selection follows the moved preset to its new row, so a further click would act on B
    // again.
    QCOMPARE(w.paper_names()->currentItem()->text(0), QStringLiteral("B"));
    // Moving changes only the list in memory. The file keeps the order A, B, C until Save is
    // pressed.
    QCOMPARE(parse_defaults(file()).sheet_names, (std::vector<std::string>{"A", "B", "C"}));
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("save_button")), Qt::LeftButton);
    const preset_lists saved = parse_defaults(file());
    QCOMPARE(saved.sheet_names, (std::vector<std::string>{"B", "A", "C"}));
    // Names and values are parallel lists, so the preset text has to move together with its name
    // and stay unchanged.
    QCOMPARE(saved.sheet_values[0], sheet("B"));
}

void defaults_window_test::clear_empties_the_file_at_once() {
    write({sheet("A"), sheet("B")}, {plate("P")});
    ui::defaults_window w(*state_, nullptr, &user_);
    w.show();
    // This yes goes to the question about clearing. The later close asks its own question and
    // needs an answer of its own.
    user_.answers = {true};
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("clear_button")), Qt::LeftButton);
    QCOMPARE(user_.questions.back(), std::string("Clear all Defaults sizes ?"));
    // Unlike adding or moving, clearing writes to disk without waiting for Save. The file is still
    // there, but empty.
    QCOMPARE(file(), std::string());
    QVERIFY(rows(w.paper_names()).isEmpty());
    QVERIFY(rows(w.plate_names()).isEmpty());
    QCOMPARE(w.field(F::set_name)->text(), QString());
    // Clearing still counts as an unsaved change even though the file is already empty, so closing
    // asks before it quits.
    QVERIFY(w.findChild<QPushButton*>(QStringLiteral("save_button"))->isEnabled());
    user_.answers = {true};
    w.close();
    QCOMPARE(user_.questions.back(), std::string("Quit without saving changes ?"));
    QCOMPARE(file(), std::string());
}

void defaults_window_test::help_shows_the_defaults_help() {
    ui::defaults_window w(*state_, nullptr, &user_);
    w.show();
    QString title, first_line;
    // The help window is modal, so the callback reads it and then has to close it; without that
    // the click on the help button would never return.
    test::when_modal([&](QWidget* help) {
        title = help->windowTitle();
        first_line = qobject_cast<ui::help_window*>(help)->text_area()->toPlainText().section('\n', 0, 0);
        test::close_modal(help);
    });
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("help_button")), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("DEFAULTS - Help"));
    QCOMPARE(first_line, QStringLiteral("USES :"));
    QVERIFY(w.isVisible());
}

void defaults_window_test::main_menu_opens_the_window_once() {
    write({sheet("A")});
    // The tool windows are registered before one is opened by name, as open_tool_window is given
    // only the key "defaults".
    tools::register_windows();
    bool listed_while_open = false;
    QString title;
    // Runs while the window is open, the one moment at which openwindows can be seen holding its
    // entry. Closing the window lets open_tool_window return, and the entry is gone afterwards.
    test::when_modal([&](QWidget* window) {
        title = window->windowTitle();
        listed_while_open = state_->openwindows == std::vector<std::string>{"defaults"};
        window->close();
    });
    QVERIFY(ui::open_tool_window(nullptr, *state_, "defaults"));
    QCOMPARE(title, QStringLiteral("DEFAULTS"));
    QVERIFY(listed_while_open);
    QVERIFY(state_->openwindows.empty());
    // Adding the entry by hand stands for a window that is already open. The second request is
    // then refused, and no modal callback is needed because nothing opens.
    state_->openwindows.push_back("defaults");
    QVERIFY(!ui::open_tool_window(nullptr, *state_, "defaults"));
}

void defaults_window_test::screenshot() {
    write({sheet("A4", "210.00"), sheet("A3", "297.00"), sheet("19x26", "660.00")}, {plate("GTO 52")});
    ui::defaults_window w(*state_, nullptr, &user_);
    w.show();
    // When the variable is unset or empty the picture is still taken and measured, but not
    // written. When it is set, Qt picks the image format from the suffix of the file name.
    const QString where = qEnvironmentVariable("ORVANE_SCREENSHOT");
    const QPixmap shot = w.grab();
    // A pixmap reports its size in device pixels, so this matches the window size at a device
    // pixel ratio of 1.
    QCOMPARE(shot.size(), QSize(900, 600));
    if (!where.isEmpty()) QVERIFY(shot.save(where));
}

// Supplies main with the application object that widgets need, then runs the tests. The moc
// include below belongs here because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(defaults_window_test)
#include "defaults_window_qtest.moc"
