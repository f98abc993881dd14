#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/album/album_format_editor.h"
#include "tools/album/album_formats.h"

namespace orvane {

namespace {

using F = album_field;
using C = album_check;

std::string format(const std::string& name, const std::string& unit, const std::string& sh_wd,
                   int hor_ver = 0) {
    album_format_fields f;
    f.pref_unit = unit;
    f.sh_wd = sh_wd;
    f.sh_ht = "475.00";
    f.font_size = "12.5";
    f.min_res = "150.6";
    f.left_margin = "-5";
    f.hor_ver = hor_ver;
    f.in_binding = true;
    f.cut_marks = false;
    return compose_album_format(name, f);
}

class AlbumFormatEditor : public ::testing::Test {
protected:
    AlbumFormatEditor() {
        state.pref_unit = "mm";
        state.album_formats_folder = tmp / "album_format.txt";
        state.openwindows.push_back("album_defaults");
    }
    void write(const std::string& desc, const std::vector<std::string>& formats) {
        ASSERT_TRUE(
            base::write_file_atomic(state.album_formats_folder, format_album_formats(desc, formats)).ok);
    }
    std::string file() const { return base::read_file(state.album_formats_folder).value_or("<missing>"); }

    test::temp_folder tmp;
    app_state state;
    test::recording_user_port user;
    int reread = 0;
    album_format_editor editor{state, user, [this] { ++reread; }};
    // A format every length of which reads.
    void fill_lengths() {
        for (const auto& [f, t] :
             {std::pair{F::sh_wd, "320"}, std::pair{F::sh_ht, "240"}, std::pair{F::alb_wd, "300"},
              std::pair{F::alb_ht, "220"}, std::pair{F::bind_margin, "10"}, std::pair{F::extend_image, "0"}})
            editor.edit(f, t);
    }
};

// "70,5" was saved and shown back as 70.00 in every album after.
TEST_F(AlbumFormatEditor, AddRefusesALengthThatIsNoLength) {
    editor.open();
    const struct {
        album_field field;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {F::sh_wd, "70,5", "Sheet width \"70,5\" is not a number."},
        {F::alb_ht, "60abc", "Album height \"60abc\" is not a number."},
        {F::bind_margin, "-2", "Binding Margin \"-2\" is less than 0."},
        {F::top_margin, "1e999", "Top Margin \"1e999\" is not a number."},
        // Once read as 0.00 by the unit name it ends in.
        {F::top_margin, "min", "Top Margin \"min\" is not a number."},
        {F::left_margin, "1.2.3cm", "Left Margin \"1.2.3cm\" is not a number."},
        // An album would open a size beside a typed one as no size.
        {F::sh_ht, "", "Sheet height is empty."},
        {F::alb_wd, "", "Album width is empty."},
        // Saved without a word, and every album printed its description at
        // 10 pt: the numbers are refused as the album's run refuses them.
        {F::font_size, "10,5", "Desc. Point Size \"10,5\" is not a number."},
        {F::font_size, "1e999", "Desc. Point Size \"1e999\" is not a number."},
        {F::font_size, "-5", "Desc. Point Size \"-5\" is not more than 0."},
        // A format is saved to be run: a size the run refuses is refused.
        {F::font_size, "0", "Desc. Point Size \"0\" is not more than 0."},
        {F::min_res, "150.5", "Min. Resolution \"150.5\" is not a whole number."},
        {F::min_res, "abc", "Min. Resolution \"abc\" is not a whole number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        editor.edit(F::set_name, "Wedding");
        fill_lengths();
        for (const auto& [f, t] : {std::pair{F::left_margin, ""}, std::pair{F::top_margin, ""},
                                   std::pair{F::font_size, "10"}, std::pair{F::min_res, "150"}})
            editor.edit(f, t);
        editor.edit(c.field, c.typed);
        user.messages.clear();
        editor.add();
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0], c.refusal);
        EXPECT_TRUE(editor.rows().empty());
        EXPECT_FALSE(editor.save_enabled());
    }
    // Sizes left empty both ways follow the photos, and empty margins
    // centre the page: a format may leave them so.
    fill_lengths();
    editor.edit(F::font_size, "10.5");
    editor.edit(F::min_res, "150");
    for (F f : {F::sh_wd, F::sh_ht, F::alb_wd, F::alb_ht, F::left_margin, F::top_margin}) editor.edit(f, "");
    user.messages.clear();
    editor.add();
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(editor.rows(), std::vector<std::string>{"Wedding"});
}

// A new format holds an empty Binding Margin and Extend Image and writes
// them so; "Extend Image is empty." refused a format as it was first shown.
TEST_F(AlbumFormatEditor, AddTakesAnEmptyBindingMarginAndExtendAsANewFormatHoldsThem) {
    editor.open();
    // The format as it opens, named and added untouched, and read back.
    EXPECT_EQ(editor.text(F::bind_margin), "");
    EXPECT_EQ(editor.text(F::extend_image), "");
    editor.edit(F::set_name, "Plain");
    editor.add();
    EXPECT_TRUE(user.messages.empty()) << (user.messages.empty() ? "" : user.messages[0]);
    editor.save();
    editor.open();
    ASSERT_EQ(editor.rows(), std::vector<std::string>{"Plain"});
    editor.choose_row(0);
    EXPECT_EQ(editor.text(F::bind_margin), "");
    EXPECT_EQ(editor.text(F::extend_image), "");
    for (const auto& [f, t] : {std::pair{F::bind_margin, ""}, std::pair{F::extend_image, " "}}) {
        SCOPED_TRACE(t);
        editor.edit(F::set_name, "Wedding");
        fill_lengths();
        editor.edit(f, t);
        user.messages.clear();
        editor.add();
        EXPECT_TRUE(user.messages.empty()) << (user.messages.empty() ? "" : user.messages[0]);
        EXPECT_EQ(editor.rows(), (std::vector<std::string>{"Plain", "Wedding"}));
    }
}

TEST_F(AlbumFormatEditor, OpeningWithoutAFileShowsANewFormat) {
    state.pref_unit = "cm";
    editor.open();
    EXPECT_TRUE(editor.rows().empty());
    EXPECT_EQ(editor.text(F::set_name), "");
    EXPECT_EQ(editor.text(F::sh_wd), "");
    EXPECT_EQ(editor.text(F::font_size), "10");
    EXPECT_EQ(editor.text(F::min_res), "150");
    EXPECT_TRUE(editor.checked(C::cut_marks));
    EXPECT_EQ(editor.unit_row(), 2);
    EXPECT_EQ(editor.unit_caption(), "cm");
    EXPECT_FALSE(editor.save_enabled());
    EXPECT_EQ(editor.text(F::desc),
              "Order No. {Order No.} Dt. [date]^[album] [filename]^Page : [r][page][k]");
}

TEST_F(AlbumFormatEditor, OpeningShowsTheFirstFormatInItsOwnUnitAndLendsIt) {
    write("T", {format("A4", "in", "12.5", 1), format("B5", "mm", "320")});
    editor.open();
    EXPECT_EQ(editor.rows(), (std::vector<std::string>{"A4", "B5"}));
    EXPECT_EQ(editor.selected_row(), 0);
    EXPECT_EQ(editor.text(F::set_name), "A4");
    EXPECT_EQ(editor.text(F::sh_wd), "12.50");
    EXPECT_EQ(editor.text(F::font_size), "12.5");
    EXPECT_EQ(editor.text(F::min_res), "151");
    EXPECT_EQ(editor.text(F::left_margin), "-5.00");
    EXPECT_EQ(editor.text(F::top_margin), "");
    EXPECT_EQ(editor.hor_ver(), 1);
    EXPECT_TRUE(editor.checked(C::in_binding));
    EXPECT_FALSE(editor.checked(C::cut_marks));
    EXPECT_EQ(editor.unit_caption(), "in");
    EXPECT_EQ(state.pref_unit, "in");
    EXPECT_EQ(editor.text(F::desc), "T");
    EXPECT_FALSE(editor.save_enabled());
    EXPECT_TRUE(editor.take_focus_request());

    editor.choose_row(1);
    EXPECT_EQ(editor.text(F::sh_wd), "320.00");
    EXPECT_EQ(state.pref_unit, "mm");

    // Closing gives the preferred unit back and has the album window read again.
    EXPECT_FALSE(editor.close_requested());
    editor.closed();
    EXPECT_EQ(state.pref_unit, "mm");
    EXPECT_EQ(reread, 1);
    EXPECT_TRUE(state.openwindows.empty());
}

// A stored length that is no length (a file edited by hand) is shown as it
// stands and refused by name on Add/Update, not shown as its leading number.
TEST_F(AlbumFormatEditor, AStoredLengthThatIsNoLengthIsShownAndRefusedAsStored) {
    write("T", {format("A4", "mm", "70,5"), format("B5", "mm", "320abc")});
    editor.open();
    EXPECT_EQ(editor.text(F::sh_wd), "70,5");
    editor.add();
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0], "Sheet width \"70,5\" is not a number.");
    editor.choose_row(1);
    EXPECT_EQ(editor.text(F::sh_wd), "320abc");
    EXPECT_EQ(editor.text(F::sh_ht), "475.00");
}

TEST_F(AlbumFormatEditor, UnitChangeRelabelsAndConvertsTypedSuffixes) {
    editor.open();
    editor.edit(F::sh_wd, "320.00");
    editor.choose_unit(1);
    EXPECT_EQ(editor.unit_caption(), "in");
    EXPECT_EQ(editor.text(F::sh_wd), "320.00");
    EXPECT_EQ(state.pref_unit, "in");
    EXPECT_FALSE(editor.save_enabled());

    const std::vector<std::pair<std::string, std::string>> typed_in_inches{
        {"25.4mm", "1.00"}, {"5 cm", "1.97"}, {"mm", ""}, {"10MM", "0.39"}, {"12.5", "12.5"}};
    for (const auto& [typed, shown] : typed_in_inches) {
        editor.edit(F::left_margin, typed);
        EXPECT_EQ(editor.text(F::left_margin), shown) << typed;
    }
    editor.choose_unit(0);
    editor.edit(F::font_size, "1in");
    EXPECT_EQ(editor.text(F::font_size), "25.40");
    editor.edit(F::min_res, "1.5in");
    EXPECT_EQ(editor.text(F::min_res), "38.10");
    // "min" is no length: it stays as typed, for Add to refuse by name.
    editor.edit(F::top_margin, "min");
    EXPECT_EQ(editor.text(F::top_margin), "min");
}

TEST_F(AlbumFormatEditor, TheUnsavedMarkFollowsTheCommands) {
    write("T", {format("A4", "mm", "1"), format("B5", "mm", "2")});
    editor.open();
    editor.edit(F::sh_wd, "7");
    editor.choose_unit(2);
    EXPECT_FALSE(editor.save_enabled());
    editor.move_up();  // the first row cannot move up
    EXPECT_FALSE(editor.save_enabled());
    editor.move_down();
    EXPECT_TRUE(editor.save_enabled());
    EXPECT_EQ(editor.rows(), (std::vector<std::string>{"B5", "A4"}));
    EXPECT_EQ(editor.selected_row(), 1);
    EXPECT_EQ(editor.text(F::set_name), "A4");

    editor.save();
    EXPECT_FALSE(editor.save_enabled());
    EXPECT_EQ(parse_album_formats(file()).names, (std::vector<std::string>{"B5", "A4"}));
    editor.edit(F::desc, "new");
    EXPECT_TRUE(editor.save_enabled());

    // Asked on close only when marked; No keeps it open, Yes lets it close.
    user.answers = {false, true};
    EXPECT_TRUE(editor.close_requested());
    EXPECT_FALSE(editor.close_requested());
    EXPECT_EQ(user.questions,
              (std::vector<std::string>{"Quit without saving changes ?", "Quit without saving changes ?"}));
}

TEST_F(AlbumFormatEditor, AddUpdateStoresReplacesAndRefusesUnsafeNames) {
    editor.open();
    editor.edit(F::set_name, "Classic");
    fill_lengths();
    editor.edit(F::sh_wd, "320.00");
    editor.add();
    EXPECT_TRUE(user.questions.empty());
    EXPECT_EQ(editor.rows(), std::vector<std::string>{"Classic"});
    EXPECT_TRUE(editor.save_enabled());

    // An existing name (other letter case) asks; Yes replaces, the row keeps its letters.
    editor.edit(F::set_name, "classic");
    editor.edit(F::sh_wd, "100");
    user.answers = {true};
    editor.add();
    EXPECT_EQ(user.questions.back(), "Replace existing classic defaults ?");
    EXPECT_EQ(editor.rows(), std::vector<std::string>{"Classic"});
    EXPECT_NE(state.album_format_val[0].find("classic:sh_wd:100"), std::string::npos);

    for (const std::string bad : {"a:b", "Desc~x", "DESC"}) {
        editor.edit(F::set_name, bad);
        editor.add();
        EXPECT_EQ(user.messages.back(), "Invalid format name.") << bad;
    }
    EXPECT_EQ(editor.rows().size(), 1u);
}

TEST_F(AlbumFormatEditor, DeleteAndClear) {
    write("", {format("A4", "mm", "1"), format("B5", "mm", "2")});
    editor.open();
    // A name that is not stored: nothing changes, not even the mark.
    editor.edit(F::set_name, "Z");
    user.answers = {true};
    editor.delete_named();
    EXPECT_EQ(editor.rows().size(), 2u);
    EXPECT_FALSE(editor.save_enabled());

    editor.choose_row(1);
    user.answers = {true};
    editor.delete_named();
    EXPECT_EQ(user.questions.back(), "Delete default B5 ?");
    EXPECT_EQ(editor.rows(), std::vector<std::string>{"A4"});
    EXPECT_EQ(editor.selected_row(), -1);
    EXPECT_EQ(editor.text(F::set_name), "B5");
    EXPECT_TRUE(editor.save_enabled());

    user.answers = {true};
    editor.clear_all();
    EXPECT_TRUE(editor.rows().empty());
    EXPECT_EQ(file(), "");
    EXPECT_EQ(editor.text(F::set_name), "");
}

TEST_F(AlbumFormatEditor, FailedWritesKeepStoreAndMark) {
    write("", {format("A4", "mm", "1")});
    editor.open();
    editor.edit(F::desc, "changed");
    // A folder where the file should be: the write fails and names the file.
    state.album_formats_folder = tmp / "blocked";
    std::filesystem::create_directories(state.album_formats_folder / "inside");
    editor.save();
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_NE(user.messages[0].find("blocked"), std::string::npos);
    EXPECT_TRUE(editor.save_enabled());
    EXPECT_EQ(editor.rows(), std::vector<std::string>{"A4"});

    user.answers = {true};
    editor.clear_all();
    EXPECT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(editor.rows(), std::vector<std::string>{"A4"});
}

TEST_F(AlbumFormatEditor, ImportReplacesTheStoreAndExportWritesIt) {
    write("T", {format("A4", "mm", "1"), format("B5", "mm", "2")});
    editor.open();
    const auto other = tmp / "other.txt";
    ASSERT_TRUE(base::write_file_atomic(other, format_album_formats("U", {format("a4", "cm", "3")})).ok);
    editor.import_from(other);
    EXPECT_EQ(editor.rows(), std::vector<std::string>{"a4"});
    EXPECT_EQ(editor.text(F::sh_wd), "3.00");
    EXPECT_EQ(editor.text(F::desc), "U");
    EXPECT_EQ(editor.unit_caption(), "cm");

    const auto exported = tmp / "album_defaults.txt";
    editor.export_to(exported);
    EXPECT_EQ(base::read_file(exported), format_album_formats("U", state.album_format_val));

    // A file without formats leaves an empty list and the fields of a new format.
    const auto empty = tmp / "empty.txt";
    ASSERT_TRUE(base::write_file_atomic(empty, "").ok);
    editor.import_from(empty);
    EXPECT_TRUE(editor.rows().empty());
    EXPECT_EQ(editor.text(F::sh_wd), "");
    EXPECT_EQ(editor.text(F::desc), "U");
}

}  // namespace

}  // namespace orvane
