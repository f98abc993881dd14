/*
 * Drives the defaults editor without a window: tests write a defaults file, open the editor, type,
 * choose rows and run its commands, then look at three places. These are the form the editor
 * shows, the preset lists in the shared app_state, and the file on disk. Adding, moving and
 * deleting change the form and the lists; the file follows on save, except that clearing writes it
 * at once. Questions and messages go to a recording port, whose answers a test sets before the
 * command that asks.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "base/file_io.h"
#include "base/text_streams.h"
#include "defaults/defaults_editor.h"
#include "defaults/presets_file.h"
#include "support/pdf_tools.h"
#include "support/preset_fixtures.h"
#include "support/recording_user_port.h"

namespace orvane {

namespace {

using F = defaults_field;
using K = preset_kind;

std::string sheet(const std::string& name, const std::string& unit = "mm",
                  const std::string& width = "320.00", const std::string& color = "Black") {
    // The result is dereferenced unchecked, so the name must be one compose_preset accepts. The
    // defaults give a width of 320.00 mm; tests pass another width to tell presets apart.
    return *compose_preset(name, test::sheet_preset_fields(unit, width, color));
}

std::string plate(const std::string& name) { return *compose_preset(name, test::plate_preset_fields()); }

// A preset text of hand-written lines (as an edited file may hold them).
std::string lines(const std::string& name, const std::vector<std::string>& key_values) {
    // Builds the stored form directly, past compose_preset, so a test can hold values the editor
    // would refuse. Lines are parted by CR and each starts with the name: A with pref_unit:in
    // gives A:type:sheet, CR, A:pref_unit:in.
    std::string out = name + ":type:sheet";
    for (const auto& kv : key_values) out += "\r" + name + ":" + kv;
    return out;
}

// A fresh folder, state, user and editor for each test, with no file written yet. The editor works
// on the fixture's own state, so a test may change the unit or the path after construction and
// look for results in the lists there.
class DefaultsEditor : public ::testing::Test {
protected:
    DefaultsEditor() {
        state.pref_unit = "mm";
        // Despite its name this holds the path of the file itself.
        state.defaults_folder = tmp / "defaults.txt";
        state.openwindows.push_back("defaults");
    }

    void write(const std::vector<std::string>& sheets, const std::vector<std::string>& plates = {}) {
        // ASSERT_TRUE leaves only this helper; a test whose write failed would run on, with the
        // failure recorded.
        ASSERT_TRUE(base::write_file_atomic(state.defaults_folder, format_defaults(sheets, plates)).ok);
    }
    // An absent file gives a text of its own, so it cannot pass for the empty file that clearing
    // leaves.
    std::string file() const { return base::read_file(state.defaults_folder).value_or("<missing>"); }
    // The names of the presets in the file, in file order.
    std::vector<std::string> file_names() const {
        // Parsed afresh from disk, so it shows what was saved and not what the state holds. Sheets
        // are listed before plates.
        const preset_lists lists = parse_defaults(file());
        auto out = lists.sheet_names;
        out.insert(out.end(), lists.plate_names.begin(), lists.plate_names.end());
        return out;
    }

    test::temp_folder tmp;
    app_state state;
    test::recording_user_port user;
    std::vector<int> color_values_asked;
    // Declared after state and user because it is built from them. Its callback plays the colour
    // prompt: row 10, Custom, gets four numbers and any other row the text cmyk.
    defaults_editor editor{state, user, [this](int row) {
                               color_values_asked.push_back(row);
                               return row == 10 ? std::string("0.1 0.2 0.3 0.4") : std::string("cmyk");
                           }};
};

TEST_F(DefaultsEditor, OpeningShowsTheFirstSheetSetWithSaveDisabled) {
    write({sheet("A", "mm", "100.00"), sheet("B")}, {plate("P")});
    editor.open();
    EXPECT_EQ(editor.text(F::set_name), "A");
    EXPECT_EQ(editor.text(F::sh_wd), "100.00");
    EXPECT_EQ(editor.text(F::bleed), "3.00");
    EXPECT_EQ(editor.selected_row(K::sheet), 0);
    // A row of -1 means that nothing is selected; only one of the two lists has a selection here.
    EXPECT_EQ(editor.selected_row(K::plate), -1);
    EXPECT_EQ(editor.rows(K::sheet), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(editor.rows(K::plate), (std::vector<std::string>{"P"}));
    EXPECT_TRUE(editor.sheet_enabled());
    // Filling the form from a stored preset is no change, so there is nothing to save and closing
    // asks nothing.
    EXPECT_FALSE(editor.save_enabled());
    EXPECT_EQ(editor.take_focus(), defaults_focus::sh_wd_selected);
    EXPECT_FALSE(editor.close_requested());
    EXPECT_TRUE(user.questions.empty());
}

TEST_F(DefaultsEditor, OpeningWithOnlyPlatesShowsTheFirstPlateInPlateMode) {
    write({}, {plate("P1"), plate("P2")});
    editor.open();
    EXPECT_EQ(editor.text(F::set_name), "P1");
    EXPECT_EQ(editor.selected_row(K::plate), 0);
    EXPECT_EQ(editor.text(F::pl_wd), "510.00");
    EXPECT_EQ(editor.text(F::pl_g), "12.00");
    EXPECT_FALSE(editor.sheet_enabled());
    for (F f : {F::sh_wd, F::sh_ht, F::prt_wd, F::prt_ht, F::bleed, F::bleed_length, F::bleed_offset}) {
        EXPECT_EQ(editor.text(f), "") << static_cast<int>(f);
    }
    EXPECT_EQ(editor.color_row(), 0);
    EXPECT_FALSE(editor.save_enabled());
}

// A preset is typed once and opened by every tool: Add/Update Setting
// refuses a length it cannot read whole, and an empty one, naming the
// field, and adds nothing. A plate preset names its own fields.
TEST_F(DefaultsEditor, AddRefusesALengthThatIsNoLength) {
    editor.open();
    // Both forms are valid throughout, so the one field a case overwrites is the sole reason for
    // its refusal.
    const std::vector<std::pair<defaults_field, const char*>> sheet_form = {
        {F::sh_wd, "70"}, {F::sh_ht, "50"},       {F::prt_wd, "60"},      {F::prt_ht, "40"},
        {F::bleed, "3"},  {F::bleed_length, "1"}, {F::bleed_offset, "1"},
    };
    const std::vector<std::pair<defaults_field, const char*>> plate_form = {
        {F::pl_wd, "510"}, {F::pl_ht, "400"}, {F::pl_o, "0"}, {F::pl_g, "12"}};
    // The two wordings mark two limits: a sheet height must be above 0, while a cut mark offset
    // may be 0 but not -1. A comma is no decimal point, so 70,5 is refused whole and not read as
    // 70.
    const struct {
        preset_kind kind;
        defaults_field field;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {K::sheet, F::sh_wd, "70,5", "Sheet width \"70,5\" is not a number."},
        {K::sheet, F::prt_wd, "60abc", "Print width \"60abc\" is not a number."},
        {K::sheet, F::bleed, "0,3", "Bleed \"0,3\" is not a number."},
        {K::sheet, F::sh_ht, "-50", "Sheet height \"-50\" is not more than 0."},
        {K::sheet, F::bleed_offset, "-1", "Cut Mark offset \"-1\" is less than 0."},
        // Every tool would open an empty length as 0.
        {K::sheet, F::sh_ht, "", "Sheet height is empty."},
        {K::sheet, F::prt_wd, " ", "Print width is empty."},
        {K::sheet, F::bleed, "", "Bleed is empty."},
        // Named by the caption beside the field.
        {K::sheet, F::bleed_length, "", "Cut Mark Length is empty."},
        {K::sheet, F::bleed_length, "2,5", "Cut Mark Length \"2,5\" is not a number."},
        {K::plate, F::pl_ht, "", "Plate height is empty."},
        {K::plate, F::pl_o, "", "Offset is empty."},
        {K::plate, F::pl_g, "", "Gripper is empty."},
        {K::plate, F::pl_g, "12,5", "Gripper \"12,5\" is not a number."},
    };
    // A form is a plate's while its plate width holds text.
    const auto fill = [&](preset_kind kind) {
        // The name goes first: typing one that no preset has brings up a new form, which would
        // wipe lengths entered before it.
        editor.edit(F::set_name, kind == K::sheet ? "Job" : "Plate");
        if (kind == K::sheet)
            for (const auto& [f, t] : plate_form) editor.edit(f, "");
        for (const auto& [f, t] : kind == K::sheet ? sheet_form : plate_form) editor.edit(f, t);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        fill(c.kind);
        editor.edit(c.field, c.typed);
        user.messages.clear();
        editor.add();
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0], c.refusal);
        EXPECT_TRUE(editor.rows(c.kind).empty());
        EXPECT_FALSE(editor.save_enabled());
    }
    // The same forms without the bad value are accepted, and exactly one row each shows that no
    // refused case left a preset behind.
    for (const preset_kind kind : {K::sheet, K::plate}) {
        fill(kind);
        editor.add();
        EXPECT_EQ(editor.rows(kind).size(), 1u);
    }
}

TEST_F(DefaultsEditor, OpeningWithoutPresetsShowsTheEmptyNewForm) {
    editor.open();  // no file at all
    EXPECT_EQ(editor.text(F::set_name), "");
    EXPECT_EQ(editor.text(F::sh_wd), "");
    EXPECT_EQ(editor.text(F::bleed_length), "1.00");
    EXPECT_EQ(editor.text(F::bleed_offset), "1.00");
    EXPECT_TRUE(editor.rows(K::sheet).empty());
    EXPECT_FALSE(editor.save_enabled());
    EXPECT_EQ(editor.take_focus(), defaults_focus::set_name);
    EXPECT_TRUE(user.messages.empty());
}

// The popup, its labels and the preferred unit agree from the opening on,
// and closing gives the earlier preferred unit back.
TEST_F(DefaultsEditor, UnitFollowsThePreferredUnitAndTheShownPreset) {
    // Set before open, which takes the popup's row and the form's lengths from it.
    state.pref_unit = "in";
    editor.open();  // no presets
    EXPECT_EQ(editor.unit_row(), 1);
    EXPECT_EQ(editor.unit_caption(), "in");
    EXPECT_EQ(state.pref_unit, "in");
    // A new form's cut mark length of 1 mm is held in inches, exactly,
    // and shown with two decimals.
    EXPECT_EQ(editor.text(F::bleed_length), "0.04");
    // text() gives what is shown, line_text() what is saved: 1 / 25.4 = 0.03937007874015748.
    EXPECT_EQ(editor.length(F::bleed_length).line_text(), "0.03937007874015748");
    // Choosing a unit writes the shared preference at once, which is why closed() has to put
    // inches back.
    editor.choose_unit(2);
    EXPECT_EQ(state.pref_unit, "cm");
    editor.closed();
    EXPECT_EQ(state.pref_unit, "in");
    EXPECT_TRUE(state.openwindows.empty());
}

TEST_F(DefaultsEditor, PresetStoredInAnotherUnitSetsThePopupUntilClosing) {
    state.pref_unit = "in";
    // The preset's cm differs from the preferred inches, so the test sees which of the two wins
    // while the window is open.
    write({sheet("A", "cm", "32.00")});
    editor.open();
    EXPECT_EQ(editor.unit_caption(), "cm");
    EXPECT_EQ(state.pref_unit, "cm");
    EXPECT_EQ(editor.text(F::sh_wd), "32.00");  // numbers are not converted
    EXPECT_EQ(editor.start_unit(), "in");
    editor.closed();
    EXPECT_EQ(state.pref_unit, "in");
}

// A stored length is shown with two decimals in the preset's unit, the
// exact length behind them, so Add/Update saves it back unchanged; a text
// that is no length is shown as stored and refused by name, never saved
// back as its leading number.
TEST_F(DefaultsEditor, StoredValuesAreShownAsTheLengthsTheyAre) {
    struct row {
        std::string key_value;
        F field;
        std::string shown;
        std::string held;  // what Add/Update saves
    };
    // The preset is in inches, so a length with another unit is converted: 12.7mm / 25.4 is 0.50
    // and 2cm is 20 / 25.4 = 0.7874015748031495. A bare number is taken as inches already, and
    // 1.005 is shown as 1.00 but held in full.
    const row rows[] = {
        {"sh_wd:12.7mm", F::sh_wd, "0.50", "0.50"},
        {"sh_ht:", F::sh_ht, "", ""},                             // empty value empties the field
        {"prt_wd:-7", F::prt_wd, "7.00", "7.00"},                 // lengths drop the sign
        {"prt_ht:2cm", F::prt_ht, "0.79", "0.7874015748031495"},  // 20 mm in inches, not 2 in
        {"bleed:abc", F::bleed, "abc", "abc"},
        {"bleed_offset:-2", F::bleed_offset, "-2.00", "-2.00"},  // the offset keeps it
        {"bleed_length:1.005", F::bleed_length, "1.00", "1.005"},
    };
    std::vector<std::string> kv{"pref_unit:in"};
    for (const auto& r : rows) kv.push_back(r.key_value);
    write({lines("A", kv)});
    editor.open();
    for (const auto& r : rows) {
        EXPECT_EQ(editor.text(r.field), r.shown) << r.key_value;
        EXPECT_EQ(editor.length(r.field).line_text(), r.held) << r.key_value;
    }
    // The height stored empty would be refused first, so it is filled to let the check reach the
    // bleed. The offset of -2 would be refused too, yet add stops at the first bad field and gives
    // one message.
    editor.edit(F::sh_ht, "20");
    user.messages.clear();
    editor.add();
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0], "Bleed \"abc\" is not a number.");
}

// A hand-edited file may carry any unit or colour text: the popup then shows
// "mm" and "Black", never no row at all.
TEST_F(DefaultsEditor, UnknownUnitShowsMmAndUnknownColourShowsBlack) {
    // Starting from cm shows that mm is a real fallback for the unknown furlong and not the unit
    // left as it was.
    state.pref_unit = "cm";
    write({lines("A", {"pref_unit:furlong", "cut_mark_color:Mauve"}), sheet("B", "in", "1.00", "Red")});
    editor.open();
    EXPECT_EQ(editor.unit_row(), 0);
    EXPECT_EQ(state.pref_unit, "mm");
    EXPECT_EQ(editor.color_row(), 0);
    editor.choose_row(K::sheet, 1);
    EXPECT_EQ(editor.unit_caption(), "in");
    EXPECT_EQ(editor.color_row(), 2);
    EXPECT_EQ(editor.cut_mark_color(), "cmyk");
    write({lines("A", {"pref_unit:", "cut_mark_color:"})});
    editor.open();
    EXPECT_EQ(editor.unit_row(), 0);
    EXPECT_EQ(editor.color_row(), 0);
}

TEST_F(DefaultsEditor, CustomColourAsksForItsValueWhenShown) {
    write({sheet("A"), sheet("C", "mm", "1.00", "Custom")});
    editor.open();
    color_values_asked.clear();
    editor.choose_row(K::sheet, 1);
    EXPECT_EQ(editor.color_row(), 10);
    EXPECT_EQ(color_values_asked, std::vector<int>{10});
    EXPECT_EQ(editor.cut_mark_color(), "0.1 0.2 0.3 0.4");
    // Choosing Custom again edits it again.
    editor.choose_color(10);
    EXPECT_EQ(color_values_asked.size(), 2u);
}

TEST_F(DefaultsEditor, TypingANameShowsAMatchingPresetOrANewForm) {
    write({sheet("A4", "mm", "210.00")});
    editor.open();
    // Reading the focus uses it up; without this the request left by opening would still be there
    // when none is expected.
    editor.take_focus();
    editor.edit(F::sh_wd, "999.00");
    editor.edit(F::set_name, "a");  // no such preset: new form
    EXPECT_EQ(editor.text(F::sh_wd), "");
    EXPECT_EQ(editor.text(F::bleed_length), "1.00");
    EXPECT_EQ(editor.take_focus(), defaults_focus::none);
    // Case is ignored in the match, but the field keeps the a4 that was typed instead of the
    // stored A4.
    editor.edit(F::set_name, "a4");  // stored name in other case
    EXPECT_EQ(editor.text(F::sh_wd), "210.00");
    EXPECT_EQ(editor.text(F::set_name), "a4");
    EXPECT_EQ(editor.take_focus(), defaults_focus::sh_wd_selected);
}

TEST_F(DefaultsEditor, SheetAfterPlateReturnsToSheetModeWithItsValues) {
    write({sheet("S", "mm", "111.00")}, {plate("P")});
    editor.open();
    editor.choose_row(K::plate, 0);
    EXPECT_FALSE(editor.sheet_enabled());
    EXPECT_EQ(editor.text(F::sh_wd), "");
    editor.edit(F::set_name, "S");
    EXPECT_TRUE(editor.sheet_enabled());
    EXPECT_EQ(editor.text(F::pl_wd), "");
    EXPECT_EQ(editor.text(F::sh_wd), "111.00");
    EXPECT_EQ(editor.text(F::prt_ht), "440.00");
}

TEST_F(DefaultsEditor, HiddenPlateFieldsSwitchModesAndConvertUnits) {
    editor.open();
    // Text in the plate width turns the form into a plate's, and the unit is converted on the way:
    // 1in is 25.40 under mm.
    editor.edit(F::pl_wd, "1in");
    EXPECT_EQ(editor.text(F::pl_wd), "25.40");
    EXPECT_FALSE(editor.sheet_enabled());
    EXPECT_EQ(editor.text(F::sh_wd), "");
    editor.edit(F::pl_wd, "");
    EXPECT_TRUE(editor.sheet_enabled());
    // Emptying the width brings sheet mode back with filled sizes, here 320.00 though no preset
    // exists, unlike the blank sizes of the form first opened.
    EXPECT_EQ(editor.text(F::sh_wd), "320.00");
    EXPECT_EQ(editor.text(F::bleed_offset), "1.00");
}

TEST_F(DefaultsEditor, LengthsGivenWithAUnitAreConvertedIntoThePreferredUnit) {
    editor.open();
    editor.choose_unit(2);  // cm: nothing already shown is converted
    EXPECT_EQ(editor.text(F::bleed_length), "1.00");
    struct row {
        std::string typed, shown;
    };
    // Under cm 8in is 8 x 2.54 = 20.32, and MM works in capitals. A text that is no length, or a
    // number without a unit, stays as typed, so 12 does not become 12.00. The offset keeps its
    // minus sign.
    for (const row& r : {row{"8in", "20.32"}, row{"25MM", "2.50"}, row{"max", "max"}, row{"12", "12"},
                         row{"-3cm", "-3.00"}}) {
        editor.edit(F::bleed_offset, r.typed);
        EXPECT_EQ(editor.text(F::bleed_offset), r.shown) << r.typed;
    }
    // Exactly, in the sheet and the plate fields alike: 2 cm under inches,
    // not the 0.79 in (20.066 mm) of the two decimals shown.
    editor.choose_unit(1);
    for (const F f : {F::bleed, F::pl_o}) {
        editor.edit(f, "2cm");
        EXPECT_EQ(editor.text(f), "0.79");
        EXPECT_EQ(editor.length(f).line_text(), "0.7874015748031495");
    }
}

TEST_F(DefaultsEditor, MovingUpSwapsListsAndTheSavedFile) {
    write({sheet("A"), sheet("B"), sheet("C")}, {plate("P"), plate("Q")});
    editor.open();
    editor.choose_row(K::sheet, 1);
    editor.move_up(K::sheet);
    EXPECT_EQ(state.default_group_name, (std::vector<std::string>{"B", "A", "C"}));
    // Names and stored texts are parallel lists, so both must be swapped together or B would open
    // with A's values.
    EXPECT_EQ(state.default_group_val[0], sheet("B"));
    // The selection travels with the moved preset, so the form goes on showing B.
    EXPECT_EQ(editor.selected_row(K::sheet), 0);
    EXPECT_EQ(editor.text(F::set_name), "B");
    EXPECT_TRUE(editor.save_enabled());
    EXPECT_EQ(file_names(), (std::vector<std::string>{"A", "B", "C", "P", "Q"}));  // not yet saved
    editor.save();
    EXPECT_EQ(file_names(), (std::vector<std::string>{"B", "A", "C", "P", "Q"}));
    EXPECT_FALSE(editor.save_enabled());
    EXPECT_EQ(state.default_plate_name, (std::vector<std::string>{"P", "Q"}));
}

TEST_F(DefaultsEditor, MovingDownAndTheMovesThatDoNothing) {
    write({sheet("A"), sheet("B"), sheet("C")}, {plate("P"), plate("Q")});
    editor.open();
    editor.choose_row(K::sheet, 1);
    editor.move_down(K::sheet);
    EXPECT_EQ(state.default_group_name, (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(editor.selected_row(K::sheet), 2);
    // Saved first, so that a disabled save at the end of these moves proves that none of the four
    // below counted as a change.
    editor.save();
    editor.move_down(K::sheet);  // last row
    editor.choose_row(K::sheet, 0);
    editor.move_up(K::sheet);  // first row
    editor.choose_row(K::sheet, -1);
    editor.move_up(K::sheet);  // no row
    editor.move_down(K::sheet);
    EXPECT_EQ(state.default_group_name, (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_FALSE(editor.save_enabled());
    // The hidden plate list moves on its own side only.
    editor.choose_row(K::plate, 1);
    editor.move_up(K::plate);
    EXPECT_EQ(state.default_plate_name, (std::vector<std::string>{"Q", "P"}));
    EXPECT_EQ(state.default_group_name, (std::vector<std::string>{"A", "C", "B"}));
}

TEST_F(DefaultsEditor, DeletingAsksAndShowsTheFirstRemainingPreset) {
    write({sheet("A", "mm", "100.00"), sheet("B"), sheet("C")});
    editor.open();
    editor.choose_row(K::sheet, 1);
    // With no answer queued the port says No, and the preset stays.
    editor.delete_selected(K::sheet);  // No
    EXPECT_EQ(user.questions.back(), "Delete B ?");
    EXPECT_EQ(state.default_group_name.size(), 3u);
    EXPECT_FALSE(editor.save_enabled());
    user.answers = {true};
    editor.delete_selected(K::sheet);
    EXPECT_EQ(state.default_group_name, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(state.default_group_val, (std::vector<std::string>{sheet("A", "mm", "100.00"), sheet("C")}));
    // The selection returns to the first row and not to C, which took the deleted row's place.
    EXPECT_EQ(editor.selected_row(K::sheet), 0);
    EXPECT_EQ(editor.text(F::set_name), "A");
    EXPECT_EQ(editor.text(F::sh_wd), "100.00");
    EXPECT_TRUE(editor.save_enabled());
    EXPECT_EQ(file_names(), (std::vector<std::string>{"A", "B", "C"}));
}

// Two runs of the same name are two presets: deleting the selected one must
// remove that one, or the list box and the lists would no longer match.
TEST_F(DefaultsEditor, DeletingOneOfTwoPresetsOfTheSameNameRemovesTheSelectedOne) {
    // The widths 1.00 and 2.00 tell the two presets named A apart; a delete by name would take the
    // first and leave B in row 0.
    write({sheet("A", "mm", "1.00"), sheet("B"), sheet("A", "mm", "2.00")});
    editor.open();
    editor.choose_row(K::sheet, 2);
    user.answers = {true};
    editor.delete_selected(K::sheet);
    EXPECT_EQ(state.default_group_name, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(state.default_group_val[0], sheet("A", "mm", "1.00"));
}

TEST_F(DefaultsEditor, DeletingTheLastPresetClearsTheForm) {
    write({sheet("A")});
    editor.open();
    editor.take_focus();
    user.answers = {true};
    editor.delete_selected(K::sheet);
    EXPECT_TRUE(editor.rows(K::sheet).empty());
    EXPECT_EQ(editor.text(F::set_name), "");
    EXPECT_EQ(editor.text(F::sh_wd), "");
    // Here even the cut mark length is blank, while the new form shown on opening an empty list
    // has 1.00.
    EXPECT_EQ(editor.text(F::bleed_length), "");
    EXPECT_EQ(editor.take_focus(), defaults_focus::set_name);
    editor.delete_selected(K::sheet);  // nothing selected: no question
    EXPECT_EQ(user.questions.size(), 1u);
}

TEST_F(DefaultsEditor, ClearingEmptiesTheFileAtOnce) {
    write({sheet("A"), sheet("B")}, {plate("P")});
    editor.open();
    editor.clear_all();  // No
    EXPECT_EQ(user.questions.back(), "Clear all Defaults sizes ?");
    EXPECT_EQ(file_names().size(), 3u);
    user.answers = {true};
    editor.clear_all();
    // No save in between: clearing writes the empty file itself, where deleting and moving wait
    // for save.
    EXPECT_EQ(file(), "");
    EXPECT_TRUE(state.default_group_name.empty() && state.default_group_val.empty());
    EXPECT_TRUE(state.default_plate_name.empty() && state.default_plate_val.empty());
    EXPECT_EQ(editor.selected_row(K::sheet), -1);
    EXPECT_EQ(editor.text(F::set_name), "");
    // Save is enabled although the file is already empty, so closing still asks.
    EXPECT_TRUE(editor.save_enabled());
    EXPECT_EQ(editor.take_focus(), defaults_focus::set_name);
    user.answers = {false};
    // True means the window has to stay open, as the user answered No.
    EXPECT_TRUE(editor.close_requested());
    EXPECT_EQ(user.questions.back(), "Quit without saving changes ?");
}

TEST_F(DefaultsEditor, ClearingThatCannotWriteTheFileChangesNothing) {
    write({sheet("A")});
    editor.open();
    // The parent folder does not exist, so the write fails. Clearing must then leave the lists and
    // the form alone, or memory would be empty while the old file still held its presets.
    state.defaults_folder = tmp / "missing" / "defaults.txt";
    user.answers = {true};
    editor.clear_all();
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(state.default_group_name, std::vector<std::string>{"A"});
    EXPECT_EQ(editor.text(F::set_name), "A");
    EXPECT_FALSE(editor.save_enabled());
}

TEST_F(DefaultsEditor, AddingANewSheetAppendsItAndMarksUnsavedChanges) {
    write({sheet("A")}, {plate("New")});
    editor.open();
    editor.edit(F::set_name, "New");  // only a plate has this name
    editor.edit(F::set_name, "News");
    for (const auto& [f, t] :
         {std::pair{F::sh_wd, "500.00"}, std::pair{F::sh_ht, "700.00"}, std::pair{F::prt_wd, "480.00"},
          std::pair{F::prt_ht, "680.00"}, std::pair{F::bleed, "0.00"}})
        editor.edit(f, t);
    editor.choose_color(2);
    editor.add();
    EXPECT_TRUE(user.questions.empty());
    ASSERT_EQ(state.default_group_name, (std::vector<std::string>{"A", "News"}));
    // The stored text has a line for each field, empty plate fields included, and no CR after the
    // last. The exact order is part of the check.
    EXPECT_EQ(
        state.default_group_val[1],
        "News:type:sheet\rNews:pref_unit:mm\rNews:pl_wd:\rNews:pl_ht:\rNews:pl_o:\rNews:pl_g:\r"
        "News:sh_wd:500.00\rNews:sh_ht:700.00\rNews:prt_wd:480.00\rNews:prt_ht:680.00\rNews:bleed:0.00\r"
        "News:bleed_length:1.00\rNews:bleed_offset:1.00\rNews:cut_mark_color:Red");
    EXPECT_EQ(editor.selected_row(K::sheet), 0);
    EXPECT_TRUE(editor.save_enabled());
    EXPECT_FALSE(editor.arrows1_enabled());
    editor.move_up(K::sheet);  // the arrows are disabled until SAVE
    EXPECT_EQ(state.default_group_name[0], "A");
    // Closing now asks; No keeps the window.
    EXPECT_TRUE(editor.close_requested());
    EXPECT_EQ(user.questions.back(), "Quit without saving changes ?");
    editor.save();
    EXPECT_TRUE(editor.arrows1_enabled());
    EXPECT_FALSE(editor.close_requested());
    // Still the one question from before, so closing after a save asked nothing.
    EXPECT_EQ(user.questions.size(), 1u);
    EXPECT_EQ(file_names(), (std::vector<std::string>{"A", "News", "New"}));
}

TEST_F(DefaultsEditor, AddingAnExistingNameAsksBeforeReplacing) {
    write({sheet("A"), sheet("B")});
    editor.open();
    // Matches B in spite of the case, so the form is B's with only the width changed.
    editor.edit(F::set_name, "b");
    editor.edit(F::sh_wd, "777.00");
    editor.add();  // No: the selected preset (A) is shown again
    EXPECT_EQ(user.questions.back(), "Replace existing b ?");
    EXPECT_EQ(state.default_group_val[1], sheet("B"));
    EXPECT_EQ(editor.text(F::set_name), "A");
    EXPECT_FALSE(editor.save_enabled());
    // The No put A back into the form, so both values have to be typed again.
    editor.edit(F::set_name, "b");
    editor.edit(F::sh_wd, "777.00");
    user.answers = {true};
    editor.add();
    // Replacing keeps the row and the list's spelling B, while the stored text takes the typed b
    // on its lines.
    EXPECT_EQ(state.default_group_name, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(state.default_group_val[1].substr(0, 16), "b:type:sheet\rb:p");
    EXPECT_NE(state.default_group_val[1].find("b:sh_wd:777.00"), std::string::npos);
    EXPECT_TRUE(editor.save_enabled());
}

TEST_F(DefaultsEditor, NamesThatWouldNotReadBackAreRefused) {
    editor.open();
    // A colon parts name and key in a stored line such as A:type:sheet, so a name holding one
    // could not be told from its key.
    for (const char* name : {"", "a:b"}) {
        editor.edit(F::set_name, name);
        editor.add();
    }
    EXPECT_EQ(user.messages.size(), 2u);
    EXPECT_TRUE(state.default_group_name.empty());
    EXPECT_FALSE(editor.save_enabled());
}

TEST_F(DefaultsEditor, StandardSizesAreConvertedIntoThePreferredUnit) {
    state.pref_unit = "in";
    editor.open();
    user.answers = {true};
    editor.choose_standard_size(2);
    EXPECT_EQ(user.questions.back(), "Are you sure you want to add standard size : A4 ?");
    EXPECT_EQ(state.default_group_name, std::vector<std::string>{"A4"});
    EXPECT_EQ(editor.text(F::set_name), "A4");
    // Exactly 210 x 297 mm, never the 8.27 x 11.69 in (210.06 x 296.93 mm)
    // of the two decimals shown.
    const struct {
        F field;
        const char *shown, *held;
    } a4[] = {{F::sh_wd, "8.27", "8.267716535433072"},
              {F::sh_ht, "11.69", "11.692913385826772"},
              {F::prt_wd, "8.27", "8.267716535433072"},
              {F::prt_ht, "11.69", "11.692913385826772"},
              {F::bleed, "0.00", "0.00"},
              {F::bleed_length, "0.04", "0.03937007874015748"},
              {F::bleed_offset, "0.04", "0.03937007874015748"}};
    for (const auto& f : a4) {
        EXPECT_EQ(editor.text(f.field), f.shown);
        EXPECT_EQ(editor.length(f.field).line_text(), f.held);
    }
    EXPECT_NE(state.default_group_val[0].find("A4:sh_wd:8.267716535433072\r"), std::string::npos);
    EXPECT_EQ(editor.selected_row(K::sheet), 0);
    EXPECT_EQ(editor.standard_row(), 0);
    EXPECT_NE(state.default_group_val[0].find("A4:pref_unit:in\r"), std::string::npos);
    EXPECT_TRUE(editor.save_enabled());

    user.answers = {true};
    editor.choose_standard_size(4);
    EXPECT_EQ(editor.text(F::set_name), "19x26");
    // Sizes without a unit are taken as numbers in the preferred unit, so the offset of 1 is 1.00
    // in and not the 0.04 that A4's 1 mm gives.
    EXPECT_EQ(editor.text(F::prt_wd), "25.00");
    EXPECT_EQ(editor.text(F::bleed_offset), "1.00");  // carries no unit
}

TEST_F(DefaultsEditor, StandardSizeAnsweredNoOrAlreadyPresent) {
    write({sheet("A3", "mm", "300.00"), sheet("B")});
    editor.open();
    editor.choose_standard_size(1);  // No
    EXPECT_EQ(editor.standard_row(), 1);
    EXPECT_EQ(editor.text(F::set_name), "A3");
    EXPECT_EQ(state.default_group_name.size(), 2u);
    // Two questions come in turn, add and then replace, and the answers are used up in that order.
    user.answers = {true, false};  // add A3, but do not replace it
    editor.choose_standard_size(3);
    EXPECT_EQ(user.questions.back(), "Replace existing A3 ?");
    EXPECT_EQ(state.default_group_val[0], sheet("A3", "mm", "300.00"));
    EXPECT_EQ(editor.selected_row(K::sheet), 1);
    EXPECT_EQ(editor.text(F::set_name), "B");
    EXPECT_EQ(editor.standard_row(), 0);
    EXPECT_FALSE(editor.save_enabled());
}

TEST_F(DefaultsEditor, SavingThatFailsKeepsSaveEnabledAndTheOldFile) {
    write({sheet("A")});
    editor.open();
    editor.edit(F::set_name, "B");
    for (const auto& [f, t] :
         {std::pair{F::sh_wd, "70"}, std::pair{F::sh_ht, "50"}, std::pair{F::prt_wd, "60"},
          std::pair{F::prt_ht, "40"}, std::pair{F::bleed, "3"}})
        editor.edit(f, t);
    editor.add();
    const auto folder = state.defaults_folder;
    state.defaults_folder = tmp / "missing" / "defaults.txt";
    editor.save();
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_NE(user.messages[0].find("Unable to save defaults.txt"), std::string::npos);
    // A failed save leaves the changes pending: save can be tried again, and the arrows remain off
    // until one succeeds.
    EXPECT_TRUE(editor.save_enabled());
    EXPECT_FALSE(editor.arrows1_enabled());
    state.defaults_folder = folder;
    editor.save();
    // Saving twice must give the same bytes, so a second save neither repeats nor reorders
    // presets.
    const std::string first = file();
    editor.save();
    EXPECT_EQ(file(), first);
    EXPECT_EQ(file_names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(DefaultsEditor, ClosingAnswersYesClosesAndKeepsTheListsInMemory) {
    write({sheet("A"), sheet("B")});
    editor.open();
    user.answers = {true};
    editor.delete_selected(K::sheet);
    user.answers = {true};
    // False lets the window close. The Yes means quitting without saving, so nothing is written.
    EXPECT_FALSE(editor.close_requested());
    editor.closed();
    // Closing without saving does not roll the lists back: the shared state has only B while the
    // file still has A and B.
    EXPECT_EQ(state.default_group_name, std::vector<std::string>{"B"});
    EXPECT_EQ(file_names(), (std::vector<std::string>{"A", "B"}));
}

}  // namespace

}  // namespace orvane
