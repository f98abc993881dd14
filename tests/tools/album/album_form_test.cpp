/*
 * Checks the album window's rules against real settings, lists and files, with a recording port
 * standing in for the user's messages and answers. A test calls a setter on the form, then reads
 * the shared settings and the enabled flags, because one setter often changes several fields and
 * the order of calls decides the result. Lengths are tested twice, as the two-decimal text shown
 * and as the exact number held behind it. The last tests drive the list without a form: editing a
 * cell, rescaling a row and numbering pages.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/album/album_list.h"
#include "tools/album/album_marks.h"
#include "tools/album/album_settings.h"

namespace orvane {

namespace {

using geometry::unit;

// Cells 1 to 3 hold the size and resolution being edited, and cells 6 to 8 hold the same values
// again as the row's own size, which rescaling and resetting go back to. Cell 5 starts empty
// because the list writes the page numbers there. A change in the cell order breaks the tests that
// index cells by number.
album_row sized_row(const char* name, const char* wd, const char* ht, const char* res, const char* split) {
    album_row row;
    row.cells = {name, wd, ht, res, split, "", wd, ht, res, std::string("/p/") + name};
    return row;
}

// Copies one cell out of each row, so the result stays valid when the list is edited afterwards.
// The index is not checked and must lie within the cells that sized_row fills.
std::vector<std::string> column(const album_list& list, int c) {
    std::vector<std::string> out;
    for (const auto& row : list.rows()) out.push_back(row.cells[c]);
    return out;
}

// A form over its own settings and list, as the window holds them.
struct form_fixture {
    // Members are built in the order they are declared, so the form has to stay last: it is given
    // the four objects above it. Tests also write to settings and saved directly, which changes a
    // value without running the form's rules.
    album_settings settings;
    album_list list;
    std::vector<std::string> saved;
    test::recording_user_port user;
    album_form form;
    explicit form_fixture(unit pref = unit::mm) : form(settings, list, saved, pref, user) {}
};

TEST(AlbumForm, DefaultDescriptionMarginFollowsTheFontSize) {
    // The table fits half the point size less 1, with halves rounded up: 9 pt gives 3.5 and so
    // 4.00, 72 gives 35.00. Text that is no number, and empty text, give 0.00 instead of failing.
    const std::pair<const char*, const char*> millimetres[] = {
        {"6", "2.00"},  {"8", "3.00"},  {"9", "4.00"},   {"10", "4.00"},  {"11", "5.00"},  {"12", "5.00"},
        {"14", "6.00"}, {"20", "9.00"}, {"36", "17.00"}, {"72", "35.00"}, {"abc", "0.00"}, {"", "0.00"},
    };
    for (const auto& [font, margin] : millimetres)
        EXPECT_EQ(album_default_desc_margin(font, unit::mm).text(), margin) << font;
    // 10 pt type gives 4 mm, shown with two decimals and held exactly: never
    // the 4.064 mm that 0.16 in is.
    const auto in = album_default_desc_margin("10", unit::in);
    EXPECT_EQ(in.text(), "0.16");
    // 4 / 25.4 is about 0.15748, so the number held differs from the 0.16 shown. A margin rebuilt
    // from its own text would fail here.
    EXPECT_DOUBLE_EQ(in.number(unit::in), 4 / 25.4);
    EXPECT_EQ(album_default_desc_margin("10", unit::cm).text(), "0.40");
}

// Carets separate the parts of a description. Parts one to three belong to the bottom and parts
// four to six to the top: "^^^X" has its text in part four and gives 1, "A^^^X" has both and gives
// 2. Empty parts do not count, so carets alone give 0, the same as bottom text.
TEST(AlbumForm, DescriptionPlaceFollowsItsParts) {
    EXPECT_EQ(album_desc_location("A"), 0);
    EXPECT_EQ(album_desc_location("^^^X"), 1);
    EXPECT_EQ(album_desc_location("A^^^X"), 2);
    EXPECT_EQ(album_desc_location("^^^^^"), 0);
    EXPECT_EQ(album_desc_location("^^^^^R"), 1);
}

TEST(AlbumForm, DescriptionMarginFontSizeAndPlaceFollowOneAnother) {
    for (const auto& [pref, margin] :
         {std::pair{unit::mm, "4.00"}, std::pair{unit::in, "0.16"}, std::pair{unit::cm, "0.40"}}) {
        form_fixture f(pref);
        // The margin must be empty here for set_desc to fill it. A margin that already reads above
        // 0 is kept, as the 3.00 further down shows.
        f.settings.desc_margin.clear();
        f.form.set_desc("A");
        EXPECT_EQ(f.settings.desc_margin.text(), margin);
        EXPECT_DOUBLE_EQ(geometry::between_units(f.settings.desc_margin.number(pref), pref, unit::mm), 4);
        EXPECT_EQ(f.settings.desc_loc, 0);
    }
    form_fixture f;
    f.settings.desc_margin = "3.00";
    f.form.set_desc("^^^Top");
    EXPECT_EQ(f.settings.desc_margin, "3.00");
    EXPECT_EQ(f.settings.desc_loc, 1);
    f.form.set_desc("Bottom^^^Top");
    EXPECT_EQ(f.settings.desc_loc, 2);
    // 20 pt would give 9.00, but the margin already holds a value other than 0, so the new font
    // size leaves it alone.
    f.form.set_font_size("20");
    EXPECT_EQ(f.settings.desc_margin, "3.00");

    // "In Binding Margin" stays through changes of a description, which
    // still fills a zero margin; emptying the description ends it.
    f.form.set_desc_loc(3);
    f.form.set_desc_margin("0");
    // The 9.00 expected below comes from the 20 pt set earlier: the zero margin is computed from
    // the font size in force when the description changes.
    f.form.set_desc("Other");
    EXPECT_EQ(f.settings.desc_loc, 3);
    EXPECT_EQ(f.settings.desc_margin, "9.00");
    f.form.set_desc("");
    EXPECT_EQ(f.settings.desc_loc, 0);
    EXPECT_EQ(f.settings.desc_margin, "");

    // While the margin reads 0 every font size computes it again.
    f.form.set_desc("A");
    f.form.set_desc_margin("0");
    // 1 pt computes to 0.00, which still reads as zero. That is why the 12 pt that follows
    // computes the margin again and does not find a value to keep.
    f.form.set_font_size("1");
    EXPECT_EQ(f.settings.desc_margin, "0.00");
    f.form.set_font_size("12");
    EXPECT_EQ(f.settings.desc_margin, "5.00");

    // An empty font size empties margin and description; an empty margin
    // empties the description.
    f.form.set_font_size("");
    EXPECT_EQ(f.settings.desc_margin, "");
    EXPECT_EQ(f.settings.desc, "");
    f.form.set_font_size("10");
    EXPECT_EQ(f.settings.desc_margin, "");  // nothing to describe
    // The description fills the empty margin again from the 10 pt just set, so the next call
    // really does empty a margin that had a value.
    f.form.set_desc("A^B");
    f.form.set_desc_margin("");
    EXPECT_EQ(f.settings.desc, "");
    EXPECT_EQ(f.settings.desc_loc, 0);
}

TEST(AlbumForm, SheetAlbumBindingAndFitRules) {
    form_fixture f;
    // One side alone is not a sheet size. With the height still empty, OPA, flood and the colour
    // picker are disabled and the fill returns to white, picker entry 1 with colour "0 0 0 0".
    f.form.set_sh_wd("210");
    EXPECT_FALSE(f.form.enabled().opa);
    EXPECT_FALSE(f.form.enabled().opa_buttons);
    EXPECT_FALSE(f.form.enabled().flood);
    EXPECT_FALSE(f.form.enabled().fill_color_picker);
    EXPECT_EQ(f.settings.fill_color_picker, 1);
    EXPECT_EQ(f.settings.fill_col, "0 0 0 0");

    f.form.set_sh_ht("297");
    f.form.set_opa(true);
    EXPECT_TRUE(f.form.enabled().opa_buttons);
    // Set directly, past the form, so that the next sheet change has a flood tick to clear.
    f.settings.flood = true;
    // The same height typed another way still runs the sheet rules: OPA keeps its tick and stays
    // enabled, but its buttons go off and flood is cleared, though the flood box itself can be
    // used.
    f.form.set_sh_ht("297.00");
    EXPECT_TRUE(f.settings.opa);
    EXPECT_TRUE(f.form.enabled().opa);
    EXPECT_FALSE(f.form.enabled().opa_buttons);
    EXPECT_FALSE(f.settings.flood);
    EXPECT_TRUE(f.form.enabled().flood);
    EXPECT_TRUE(f.form.enabled().fill_color_picker);

    // Album size: auto size wants two numbers above 0, blanks two texts.
    f.form.set_alb_wd("0");
    f.form.set_alb_ht("0");
    EXPECT_FALSE(f.form.enabled().auto_size);
    EXPECT_EQ(f.settings.auto_size, 0);
    EXPECT_TRUE(f.form.enabled().blanks);
    f.settings.blanks = 2;
    // Blanks depends on both texts being there, not on their values, so "0" by "0" allowed it and
    // an empty width ends it. The chosen 2 falls back to 0 at the same time.
    f.form.set_alb_wd("");
    f.form.set_alb_ht("300");
    EXPECT_EQ(f.settings.blanks, 0);
    EXPECT_FALSE(f.form.enabled().blanks);
    f.form.set_alb_wd("200");
    EXPECT_TRUE(f.form.enabled().auto_size);
    EXPECT_EQ(f.settings.auto_size, 1);

    f.settings.extend_image = "5";
    f.form.set_bind_margin("");
    EXPECT_EQ(f.settings.extend_image, "");
    EXPECT_FALSE(f.form.enabled().extend_image);
    // An entered "0" counts as a binding margin and enables the extend field. The "5" cleared a
    // moment ago does not come back.
    f.form.set_bind_margin("0");
    EXPECT_TRUE(f.form.enabled().extend_image);
    EXPECT_EQ(f.settings.extend_image, "");

    // Fit: White every time; "Fit to Page" disables the picker only when a
    // sheet side reads 0.
    f.form.set_fill_color(0, "0 0 0 1");
    f.form.set_fit(1);
    EXPECT_EQ(f.settings.fill_col, "0 0 0 0");
    EXPECT_TRUE(f.form.enabled().fill_color_picker);
    // -5 is no usable width, but it does not read as 0, so the picker stays enabled. The "0" below
    // is the case that disables it.
    f.form.set_sh_wd("-5");
    f.form.set_fit(0);
    EXPECT_TRUE(f.form.enabled().fill_color_picker);
    f.form.set_fit(1);
    f.form.set_sh_wd("0");
    f.form.set_fit(0);
    EXPECT_FALSE(f.form.enabled().fill_color_picker);
}

// The order in these arrays is dot diameter, s_margin, t_margin, w_margin. This helper gives the
// text shown, and the one after it gives the number held.
std::array<std::string, 4> texts(const album_opa_lengths& l) {
    return {l[0].text(), l[1].text(), l[2].text(), l[3].text()};
}
std::array<double, 4> millimetres(const album_opa_lengths& l, unit u) {
    std::array<double, 4> out{};
    // Reads each length in the unit it was made for and only then converts, so rounding in the
    // shown text cannot hide in the result.
    for (std::size_t k = 0; k < 4; ++k) out[k] = geometry::between_units(l[k].number(u), u, unit::mm);
    return out;
}

// The built-in lengths are shown to two decimals in every unit and held
// exactly: under inches 0.16 in is 4.064 mm, where the dots belong at 4.
TEST(AlbumForm, OpaLengthsDefaultsLineAndLoading) {
    const std::pair<unit, std::array<std::string, 4>> defaults[] = {
        {unit::mm, {"4.00", "3.00", "13.50", "2.00"}},
        {unit::cm, {"0.40", "0.30", "1.35", "0.20"}},
        {unit::in, {"0.16", "0.12", "0.53", "0.08"}},
    };
    for (const auto& [pref, shown] : defaults) {
        EXPECT_EQ(texts(album_opa_defaults(pref)), shown);
        const auto mm = millimetres(album_opa_defaults(pref), pref);
        const double built_in[] = {4, 3, 13.5, 2};
        // The tolerance is far below what two decimals would lose: 0.16 in is 4.064 mm, which
        // misses 4 by 0.064.
        for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(mm[k], built_in[k], 1e-12) << shown[k];
    }
    EXPECT_EQ(album_opa_line(album_opa_defaults(unit::mm), "mm"), "4.00mm,3.00mm,13.50mm,2.00mm");
    // Saved under inches, the line holds every digit, and gives back the
    // millimetres read under any unit.
    const std::string in_line = album_opa_line(album_opa_defaults(unit::in), "in");
    // Thirteen characters are enough to tell 4 / 25.4 = 0.15748031496... from the shown 0.16,
    // without fixing how the last digits are printed.
    EXPECT_EQ(in_line.substr(0, 13), "0.15748031496");
    const auto back = millimetres(album_opa_from_line(in_line, unit::mm), unit::mm);
    EXPECT_NEAR(back[0], 4, 1e-12);
    EXPECT_NEAR(back[2], 13.5, 1e-12);
    EXPECT_EQ(texts(album_opa_from_line(in_line, unit::in)),
              (std::array<std::string, 4>{"0.16", "0.12", "0.53", "0.08"}));
    // A line saved by earlier versions: its two decimals are what it holds.
    const auto old = album_opa_from_line("0.16in,0.12in,0.53in,0.08in", unit::mm);
    // Here the two decimals are the whole value, so reading converts them as they stand: 0.53 in
    // is 13.462 mm, shown as 13.46.
    EXPECT_EQ(texts(old), (std::array<std::string, 4>{"4.06", "3.05", "13.46", "2.03"}));
    EXPECT_EQ(old[0].number(unit::mm), 0.16 * 25.4);
    // A line with too few lengths still gives four entries, and those it lacks are empty.
    EXPECT_EQ(texts(album_opa_from_line("5mm,4mm", unit::mm)),
              (std::array<std::string, 4>{"5.00", "4.00", "", ""}));
    // A unit without a number gives an empty length. "7" and "x" carry no unit and stay as typed,
    // without added decimals, while 1cm is converted to 10.00. The fifth item has no place among
    // the four and is dropped.
    EXPECT_EQ(texts(album_opa_from_line("mm,7,x,1cm,9mm", unit::mm)),
              (std::array<std::string, 4>{"", "7", "x", "10.00"}));
    EXPECT_EQ(texts(album_opa_from_line("", unit::mm)), (std::array<std::string, 4>{}));
}

// The dots of the built-in lengths stand where 4, 3, 13.5 and 2 mm put
// them under every unit, and a step recorded under inches or centimetres
// carries those lengths, not the two decimals shown: under inches the
// shown 0.16 in made a dot of 4.064 mm.
TEST(AlbumForm, OpaDefaultsDrawAndReplayTheSameInEveryUnit) {
    const auto circles = [](unit u, const char* w, const char* h) {
        const album_opa_lengths d = album_opa_defaults(u);
        // The circles take the lengths in another order than the defaults give them: the two
        // margins first, then the diameter, then the last margin. Passing the array straight
        // through would mix up diameter and margins.
        return album_opa_circles({w, h, d[1], d[2], d[0], d[3], u});
    };
    // The three sheets are one size, 12 by 16 in, which is 304.8 by 406.4 mm. With equal sheets,
    // equal strings mean that the lengths were drawn alike.
    const std::string mm = circles(unit::mm, "304.8", "406.4");
    EXPECT_EQ(circles(unit::cm, "30.48", "40.64"), mm);
    EXPECT_EQ(circles(unit::in, "12", "16"), mm);
    for (const auto& [u, menu] : {std::pair{unit::in, "1"}, std::pair{unit::cm, "2"}}) {
        album_settings recorded;
        const album_opa_lengths d = album_opa_defaults(u);
        recorded.opa = true;
        recorded.opa_dia = d[0], recorded.s_margin = d[1], recorded.t_margin = d[2], recorded.w_margin = d[3];
        album_settings replayed;
        // The recorded line is a chain of key~value items joined by "|", and the unit item is
        // added at its end. The replayed lengths are then read in that unit, so the line has to
        // carry every digit: 0.16 would come back as 4.064 mm.
        apply_album_settings_line(album_settings_line(recorded) + "|unit_menu~" + menu, replayed, {});
        const double built_in[] = {4, 3, 13.5, 2};
        const geometry::held_length* held[] = {&replayed.opa_dia, &replayed.s_margin, &replayed.t_margin,
                                               &replayed.w_margin};
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(geometry::between_units(held[k]->number(u), u, unit::mm), built_in[k], 1e-12)
                << geometry::unit_text(u) << " " << k;
    }
}

TEST(AlbumForm, TickingOpaLoadsSavingWritesTheLineWhole) {
    test::temp_folder tmp;
    form_fixture f;
    f.form.set_opa_pref_file(tmp / "opa_pref.txt");
    // No preference file exists yet, so ticking fills in the built-in lengths.
    f.form.set_opa(true);
    EXPECT_EQ(f.settings.opa_dia.text(), "4.00");
    EXPECT_EQ(f.settings.w_margin.text(), "2.00");
    EXPECT_EQ(f.settings.ex_pages, "All");
    EXPECT_TRUE(f.form.enabled().opa_fields);
    EXPECT_TRUE(f.form.save_opa());
    EXPECT_EQ(base::read_file(tmp / "opa_pref.txt"), "4.00mm,3.00mm,13.50mm,2.00mm");
    EXPECT_EQ(f.user.messages.back(), "OPA preferences saved.");

    // Unticking forgets; ticking again reads the file, first line only.
    f.form.set_opa(false);
    EXPECT_EQ(f.settings.opa_dia.text(), "");
    EXPECT_EQ(f.settings.ex_pages, "");
    EXPECT_FALSE(f.form.enabled().opa_fields);
    // The file ends its first line with a carriage return and holds different lengths on the
    // second. Reading on would give 9.00, and the 13.46 expected below is 0.53 in from the first
    // line.
    ASSERT_TRUE(
        base::write_file_atomic(tmp / "opa_pref.txt", "0.16in,0.12in,0.53in,0.08in\r\n9mm,9mm,9mm,9mm").ok);
    f.form.set_opa(true);
    EXPECT_EQ(f.settings.t_margin.text(), "13.46");

    // An unreadable file keeps the fields; a file that cannot be written
    // says so and leaves nothing behind.
    form_fixture g;
    // A folder exists but cannot be read as a file, unlike the missing file above, which led to
    // the built-in lengths. The whole message list is compared, so a second message would fail the
    // test too.
    g.form.set_opa_pref_file(tmp.path());  // a folder
    g.form.set_opa(true);
    EXPECT_EQ(g.user.messages, std::vector<std::string>{"Unable to load OPA Preferences"});
    EXPECT_TRUE(g.form.enabled().opa_fields);
    // The parent folder does not exist, so the write has nowhere to go. The caller learns it from
    // the return value and the user from the message.
    g.form.set_opa_pref_file(tmp / "missing" / "opa_pref.txt");
    EXPECT_FALSE(g.form.save_opa());
    EXPECT_EQ(g.user.messages.back(), "Unable to save OPA Preferences");
}

TEST(AlbumForm, RunEntryRefusals) {
    // The sheet is incomplete here as well, so this also fixes the order: missing pictures are
    // reported before the sheet size. No value returned means that the run may start.
    EXPECT_EQ(album_run_refusal(0, "210", ""), "Please select JPEGS to convert");
    EXPECT_EQ(album_run_refusal(2, "210.00", ""), "Invalid Sheet Size");
    EXPECT_EQ(album_run_refusal(2, "", "297"), "Invalid Sheet Size");
    EXPECT_EQ(album_run_refusal(2, "", ""), std::nullopt);
    // Two texts that are no numbers pass this check, while a number beside an empty side does not.
    // Bad numbers are refused by name in album_length_refusal.
    EXPECT_EQ(album_run_refusal(2, "x", " "), std::nullopt);
}

TEST(AlbumForm, LogoPreviewSize) {
    struct preview_case {
        int w, h, dw, dh, top;
    };
    // The longer side becomes 65 and the other follows in proportion with its fraction dropped:
    // 300 by 100 gives 65 * 100 / 300 = 21. The top matches 494 less half the height, again
    // without the fraction, so 21 gives 484 and previews of different heights share one middle
    // line.
    for (const preview_case c : {preview_case{200, 100, 65, 32, 478}, preview_case{100, 200, 32, 65, 462},
                                 preview_case{100, 100, 65, 65, 462}, preview_case{300, 100, 65, 21, 484}}) {
        const album_logo_preview p = album_logo_preview_size(c.w, c.h);
        EXPECT_EQ(p.width, c.dw);
        EXPECT_EQ(p.height, c.dh);
        EXPECT_EQ(p.top, c.top);
    }
    // A picture with a side of 0 gives an empty preview, and the scale is not taken from it.
    EXPECT_EQ(album_logo_preview_size(0, 10).width, 0);
}

TEST(AlbumForm, DataFileFeedsVarAndEveryLineCounts) {
    // Four lines give four entries, the heading included, and the newline at the end adds no
    // fifth. A third column and the carriage return are dropped, and a line without a tab keeps
    // its page with an empty value. Both lists therefore stay equally long.
    const album_data_file data = album_data_from_text("page\tvalue\n3\tword\tmore\r\nplain\n0\t\n");
    EXPECT_EQ(data.var_page, (std::vector<std::string>{"page", "3", "plain", "0"}));
    EXPECT_EQ(data.var_data, (std::vector<std::string>{"value", "word", "", ""}));

    test::temp_folder tmp;
    ASSERT_TRUE(base::write_file_atomic(tmp / "data.txt", "0\tA\n1\tB\n2\tC\n").ok);
    form_fixture f;
    f.form.set_desc("Page");
    f.form.load_data_file(tmp / "data.txt");
    EXPECT_EQ(f.settings.var_data.size(), 3u);
    EXPECT_EQ(f.settings.desc, "Page[var]");
    // Loading appends the "[var]" mark without looking for one already there, so a second load
    // adds a second mark. Loading no file clears the data but leaves the text of the description
    // alone.
    f.form.load_data_file(tmp / "data.txt");
    EXPECT_EQ(f.settings.desc, "Page[var][var]");
    f.form.load_data_file(std::nullopt);
    EXPECT_TRUE(f.settings.var_data.empty());
    EXPECT_EQ(f.settings.desc, "Page[var][var]");
}

// The data file is read in one encoding for the whole file, as every data
// file is: a Windows-1252 export keeps its accented letters, and a UTF-8 file
// keeps its own.
TEST(AlbumForm, DataFileIsReadInTheEncodingTheWholeFileShows) {
    // The first bytes are not valid UTF-8 and are read as Windows-1252, where e9 becomes c3 a9.
    // The second are valid UTF-8 and must come through unchanged. The literals are broken after
    // some escapes because a following "e" or "d" would be taken as one more hex digit.
    const struct {
        std::string bytes, value;
    } cases[] = {
        {"1\tJos\xe9 M\xfcller\r\n2\tRen\xe9"
         "e\r\n",
         "Jos\xc3\xa9 M\xc3\xbcller"},
        {"1\tJos\xc3\xa9 \xc5\x81\xc3\xb3"
         "d\xc5\xba\n2\tx\n",
         "Jos\xc3\xa9 \xc5\x81\xc3\xb3"
         "d\xc5\xba"},
    };
    for (const auto& c : cases) {
        const album_data_file data = album_data_from_text(c.bytes);
        // Stops the test before an entry is read from a list that might be empty.
        ASSERT_EQ(data.var_data.size(), 2u) << c.bytes;
        EXPECT_EQ(data.var_data[0], c.value) << c.bytes;
    }
}

// A UTF-8 "[var]" file with one Windows-1252 byte: the data loads and the
// window says which line of which file is no UTF-8 text.
TEST(AlbumForm, DataFileNamesTheLineThatIsNoText) {
    test::temp_folder tmp;
    ASSERT_TRUE(base::write_file_atomic(tmp / "names.txt",
                                        "1\tJos\xc3\xa9\n2\tRen\xe9"
                                        "e\n3\tD\xc3\xa1vid\n")
                    .ok);
    form_fixture f;
    f.form.load_data_file(tmp / "names.txt");
    EXPECT_EQ(f.settings.var_data.size(), 3u);
    // One bad byte does not turn the file into Windows-1252 when its other lines show UTF-8. The
    // byte becomes the replacement character, ef bf bd, and the rest of the line is kept.
    EXPECT_EQ(f.settings.var_data[1],
              "Ren\xef\xbf\xbd"
              "e");
    // Lines are counted from 1, and the message gives the file name without its folder.
    EXPECT_EQ(f.user.messages, std::vector<std::string>{"Line 2 of names.txt is not valid UTF-8 text."});
}

TEST(AlbumForm, SavedDescriptionIsWrittenWholeAndReadBack) {
    test::temp_folder tmp;
    const auto file = tmp / "album_desc.txt";
    form_fixture f;
    f.form.set_desc_file(file);
    f.form.load_desc({});
    EXPECT_EQ(f.user.messages.back(), "Saved description not available.");
    // The braces are saved as typed. They are filled in on loading, so the file can be used again
    // with other values.
    f.form.set_desc("{who} and {who}^[page]");
    f.form.save_desc();
    EXPECT_EQ(base::read_file(file), "{who} and {who}^[page]");
    EXPECT_TRUE(f.user.questions.empty());

    f.form.set_desc("New");
    // No answer is queued, and the recording port then answers No, so the file keeps its first
    // text.
    f.form.save_desc();  // answered No
    EXPECT_EQ(f.user.questions.back(), "Replace existing description ?");
    EXPECT_EQ(base::read_file(file), "{who} and {who}^[page]");

    // The function gets the whole text with its braces and returns the text to use, so it has to
    // replace both uses of {who} itself. "[page]" passes through.
    f.form.load_desc([](const std::string& text) {
        EXPECT_EQ(text, "{who} and {who}^[page]");
        return std::string("Ann and Ann^[page]");
    });
    EXPECT_EQ(f.settings.desc, "Ann and Ann^[page]");

    // The Yes must be queued before the save, which asks because the file exists. An empty
    // description is worth saving: loading it later empties the description, and the margin with
    // it.
    f.user.answers = {true};
    f.form.set_desc("");
    f.form.save_desc();
    EXPECT_EQ(base::read_file(file), "");
    f.form.set_desc("X");
    f.form.load_desc({});
    EXPECT_EQ(f.settings.desc, "");
    EXPECT_EQ(f.settings.desc_margin, "");
}

TEST(AlbumForm, FormatsFillTheFormAndRowZeroResetsIt) {
    form_fixture f(unit::in);
    f.form.default_desc = "D";
    // Gives the list a row, so that the empty list expected after the choice shows that choosing a
    // format clears it.
    f.list.append_row(sized_row("a.jpg", "1", "1", "72", "1"), "/p/a.jpg");
    // Items are applied in their order, and pref_unit has to come before the lengths it describes.
    // Here 297 mm becomes 11.69 in on a form that prefers inches. in_binding sets the place to 3,
    // although the description "D" alone would give 0, and an empty value unticks cut_marks.
    f.form.choose_format(1, {{"type", "format"},
                             {"pref_unit", "mm"},
                             {"sh_wd", "297"},
                             {"alb_wd", "200"},
                             {"alb_ht", "150"},
                             {"hor_ver", "1"},
                             {"Left_margin", "25.4"},
                             {"min_res", "300.0"},
                             {"centre_image", "1"},
                             {"cut_marks", ""},
                             {"in_binding", "1"}});
    EXPECT_TRUE(f.list.rows().empty());
    // Shown to two decimals of an inch, held as the millimetres saved: a
    // run reads 297 mm, not the 296.93 mm that 11.69 in is.
    EXPECT_EQ(f.settings.sh_wd.text(), "11.69");
    EXPECT_EQ(f.settings.alb_wd.text(), "7.87");
    EXPECT_EQ(f.settings.left_margin.text(), "1.00");
    EXPECT_NEAR(f.settings.sh_wd.number(unit::in) * 25.4, 297, 1e-12);
    EXPECT_NEAR(f.settings.alb_wd.number(unit::in) * 25.4, 200, 1e-12);
    EXPECT_EQ(f.settings.left_margin.number(unit::in), 1);
    EXPECT_EQ(f.settings.hor_ver, 1);
    // "300.0" is a whole number in another spelling and loses its decimals, while the "150.5"
    // below is kept as saved and refused.
    EXPECT_EQ(f.settings.min_res, "300");
    EXPECT_TRUE(f.settings.centre_image);
    EXPECT_FALSE(f.settings.cut_marks);
    EXPECT_EQ(f.settings.desc_loc, 3);
    EXPECT_EQ(f.settings.desc, "D");
    // Both album sides read above 0, so the album size rule ran on the loaded values just as it
    // does on typed ones.
    EXPECT_EQ(f.settings.auto_size, 1);
    EXPECT_TRUE(f.form.enabled().auto_size);
    EXPECT_EQ(f.settings.album_name, "album");

    form_fixture mm;
    mm.form.choose_format(1, {{"pref_unit", "in"}, {"alb_wd", "12"}, {"hor_ver", ""}});
    EXPECT_EQ(mm.settings.alb_wd.text(), "304.80");
    EXPECT_EQ(mm.settings.hor_ver, 0);
    // Before a unit item the lengths are in the preferred unit; a unit
    // that is none of the three reads as millimetres.
    mm.form.choose_format(1, {{"sh_wd", "297"}, {"pref_unit", "pt"}, {"sh_ht", "420"}});
    EXPECT_EQ(mm.settings.sh_wd.text(), "297.00");
    EXPECT_EQ(mm.settings.sh_ht.text(), "420.00");
    // A length that is no length stays as saved, to be refused by name.
    mm.form.choose_format(1, {{"pref_unit", "mm"}, {"sh_wd", "70,5"}});
    EXPECT_EQ(mm.settings.sh_wd.text(), "70,5");
    EXPECT_EQ(album_length_refusal(mm.settings, "mm").value_or(""), "Sheet width \"70,5\" is not a number.");
    // So do the numbers: once opened as 150 dpi and a 10 pt description.
    const struct {
        const char *key, *saved, *refusal;
    } numbers[] = {
        {"min_res", "150.5", "Min. Resolution \"150.5\" is not a whole number."},
        {"min_res", "abc", "Min. Resolution \"abc\" is not a whole number."},
        {"font_size", "10,5", "Font Size \"10,5\" is not a number."},
        {"font_size", "1e999", "Font Size \"1e999\" is not a number."},
        {"font_size", "-5", "Font Size \"-5\" is not more than 0."},
        // A description at size 0 prints nothing.
        {"font_size", "0", "Font Size \"0\" is not more than 0."},
    };
    // Each case gets a form of its own, so the refusal found can only come from the value under
    // test. 1e999 is too large for a double and counts as no number, while 0 is a number and is
    // refused for its value.
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.saved);
        form_fixture g;
        g.form.choose_format(1, {{"pref_unit", "mm"}, {n.key, n.saved}});
        EXPECT_EQ(album_length_refusal(g.settings, "mm").value_or(""), n.refusal);
    }

    // Fills fields that the format did not touch, so that the reset to row 0 has something to
    // undo.
    f.settings.select_pages = "3";
    f.settings.blanks = 2;
    f.form.set_opa(true);
    f.form.choose_format(0, {});
    EXPECT_EQ(f.settings.sh_wd, "");
    EXPECT_EQ(f.settings.alb_wd, "");
    EXPECT_EQ(f.settings.font_size, "10");
    EXPECT_EQ(f.settings.min_res, "150");
    EXPECT_TRUE(f.settings.cut_marks);
    EXPECT_FALSE(f.settings.centre_image);
    EXPECT_FALSE(f.settings.opa);
    EXPECT_EQ(f.settings.opa_dia, "");
    EXPECT_EQ(f.settings.desc_loc, 0);
    EXPECT_EQ(f.settings.auto_size, 0);
    EXPECT_FALSE(f.form.enabled().auto_size);
    EXPECT_EQ(f.settings.blanks, 0);
    EXPECT_EQ(f.settings.select_pages, "All");
    EXPECT_EQ(f.settings.hor_ver, 1);  // the opening stays
}

TEST(AlbumForm, OpeningGivesTheFirstSettings) {
    form_fixture f;
    f.form.default_desc = "Saved";
    f.form.open();
    EXPECT_TRUE(f.settings.combine_jpegs);
    EXPECT_EQ(f.settings.album_name, "album");
    EXPECT_FALSE(f.settings.split_jpeg);
    EXPECT_EQ(f.settings.bind_margin, "");
    EXPECT_FALSE(f.form.enabled().extend_image);
    // Emptying the description margin last empties the description too.
    EXPECT_EQ(f.settings.desc_margin, "");
    // The default description was given before opening and is still lost, because clearing the
    // margin runs the same rule as a user clearing it.
    EXPECT_EQ(f.settings.desc, "");
    EXPECT_EQ(f.settings.fill_col, "0 0 0 1");
    EXPECT_FALSE(f.form.enabled().opa);
    EXPECT_FALSE(f.form.enabled().opa_fields);
    EXPECT_FALSE(f.form.enabled().auto_size);
    // The opening choice is enabled although the split box starts unticked. Unticking the box by
    // hand is what disables it.
    EXPECT_TRUE(f.form.enabled().hor_ver);
}

TEST(AlbumForm, AReplayedStepRunsTheRulesOfItsValues) {
    form_fixture f;
    f.form.open();
    // Starts from the opened settings, so fields the step does not name keep their opening values,
    // among them an empty dot diameter.
    album_settings step = f.settings;
    step.sh_wd = "210";
    step.sh_ht = "297";
    step.opa = true;
    step.s_margin = "5.00";
    step.ex_pages = "1-3";
    step.split_jpeg = true;
    step.bind_margin = "10";
    step.extend_image = "2";
    step.fill_color_picker = 10;
    step.fill_col = "0 .5 0 0";
    step.album_name = "trip";
    // Replaying has to run the rules and still end with the step's values. Ticking OPA loads all
    // four lengths, after which the step's 5.00 must stand, and the fill colour must outlast the
    // rules that return it to white. The extend value needs the binding margin in place first.
    f.form.replay(step);
    EXPECT_EQ(f.settings.opa_dia, "4.00");  // not in the step: from the preferences
    EXPECT_EQ(f.settings.s_margin, "5.00");
    EXPECT_EQ(f.settings.ex_pages, "1-3");
    EXPECT_TRUE(f.form.enabled().opa);
    EXPECT_TRUE(f.form.enabled().opa_fields);
    EXPECT_TRUE(f.form.enabled().extend_image);
    EXPECT_EQ(f.settings.extend_image, "2");
    EXPECT_TRUE(f.form.enabled().hor_ver);
    EXPECT_EQ(f.settings.fill_col, "0 .5 0 0");
    EXPECT_EQ(f.settings.album_name, "trip");
}

TEST(AlbumForm, PageFieldsAndCombine) {
    form_fixture f;
    // "A5" turns into All, while an "a" later in the text is left as typed.
    f.form.set_ex_pages("A5");
    EXPECT_EQ(f.settings.ex_pages, "All");
    f.form.set_ex_pages("5,a");
    EXPECT_EQ(f.settings.ex_pages, "5,a");

    for (int i = 0; i < 10; ++i) f.list.append_row(sized_row("a.jpg", "1", "1", "72", "1"), "/p/a.jpg");
    f.list.show_pages();
    f.settings.select_pages = "1";
    // Three entries for ten pages turn "all" into Others. Ten entries let All stand, though each
    // of them names page 1.
    f.saved = {"1", "2", "3"};
    f.form.set_select_pages("all");
    EXPECT_EQ(f.settings.select_pages, "Others");
    f.form.set_select_pages("Odd");
    f.saved.assign(10, "1");
    f.form.set_select_pages("All");
    EXPECT_EQ(f.settings.select_pages, "All");

    f.form.set_combine_jpegs(false);
    EXPECT_EQ(f.settings.album_name, "");
    EXPECT_FALSE(f.form.enabled().album_name);
    // Ticking the box again fills in the default name, since unticking has emptied the field.
    f.form.set_combine_jpegs(true);
    EXPECT_EQ(f.settings.album_name, "album");
}

TEST(AlbumForm, SplitBoxSetsEveryRowAndGuessesTheOpening) {
    struct split_case {
        const char* wd1;
        const char* ht1;
        int hor_ver;
    };
    // The guess compares the second picture with the first, 210 by 297. Twice the width gives 0,
    // twice the height gives 1, and 400 wide is neither, so the 5 set beforehand stays.
    for (const split_case c : {split_case{"420.00", "297.00", 0}, split_case{"210.00", "594.00", 1},
                               split_case{"400.00", "297.00", 5}}) {
        form_fixture f;
        f.settings.hor_ver = 5;  // untouched unless guessed
        f.list.append_row(sized_row("a.jpg", "210.00", "297.00", "300", "1"), "/p/a.jpg");
        f.list.append_row(sized_row("b.jpg", c.wd1, c.ht1, "300", "1"), "/p/b.jpg");
        f.form.set_split_jpeg(true);
        EXPECT_EQ(column(f.list, 4), (std::vector<std::string>{"2", "2"}));
        EXPECT_EQ(f.list.total_pages(), 4);
        EXPECT_EQ(f.settings.hor_ver, c.hor_ver);
        EXPECT_TRUE(f.form.enabled().hor_ver);
        f.form.set_split_jpeg(false);
        EXPECT_EQ(column(f.list, 5), (std::vector<std::string>{"1", "2"}));
        EXPECT_FALSE(f.form.enabled().hor_ver);
    }
    // The guess needs two rows, so an empty list must be passed over without reading any.
    form_fixture empty;
    empty.form.set_split_jpeg(true);
    EXPECT_TRUE(empty.form.enabled().hor_ver);
    EXPECT_EQ(empty.list.total_pages(), 0);
}

TEST(AlbumListEditing, ReturnRescalesThroughTheOwnSize) {
    struct rescale_case {
        int column;
        const char* typed;
        std::array<const char*, 3> shown;
    };
    // The resolution is worked out first and rounded, and the other side follows from the rounded
    // value. Width 211 gives 210 * 300 / 211 = 298.58, so 299, and then height 297 * 300 / 299 =
    // 297.99. Scaling the height directly would give 298.41.
    const rescale_case cases[] = {
        {1, "211", {"211", "297.99", "299"}},
        {2, "250", {"176.97", "250", "356"}},
        {3, "240", {"262.50", "371.25", "240"}},
        // A divisor of 0 writes nothing it would divide by.
        {1, "0", {"0", "297.00", "300"}},
        {3, "x", {"210.00", "297.00", "x"}},
    };
    for (const auto& c : cases) {
        album_list list;
        list.append_row(sized_row("a.jpg", "210.00", "297.00", "300", "1"), "/p/a.jpg");
        list.edit_cell(0, c.column, c.typed);
        // Editing stores the typed text and leaves the other cells alone. The rescale is a step of
        // its own and reads the cell just written, so it must come second.
        list.rescale(0, c.column);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(list.rows()[0].cells[1 + i], c.shown[i]) << c.typed;
    }
    album_list list;
    list.append_row(sized_row("a.jpg", "210.00", "297.00", "300", "1"), "/p/a.jpg");
    // Column 4 is no size, and row 3 does not exist. Both calls must leave the list as it is.
    list.rescale(0, 4);
    list.rescale(3, 1);
    EXPECT_EQ(list.rows()[0].cells[1], "210.00");
}

TEST(AlbumListEditing, EditsClearTheMarkRenumberAndResetRestores) {
    album_list list;
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) {
        album_row row = sized_row(n, "210.00", "297.00", "300", "2");
        row.bold = n[0] == 'b';
        list.append_row(row, std::string("/p/") + n);
    }
    list.show_pages();
    // Shows that adding the row and numbering the pages keep the mark. Without this the check
    // after the edit could pass for the wrong reason.
    ASSERT_TRUE(list.rows()[1].bold);
    // Changing the split renumbers the rows after it as well: the second row now has page 3 alone,
    // and the third moves from 5,6 to 4,5.
    list.edit_cell(1, 4, "1");
    EXPECT_FALSE(list.rows()[1].bold);
    EXPECT_EQ(column(list, 5), (std::vector<std::string>{"1,2", "3", "4,5"}));
    EXPECT_EQ(list.total_pages(), 5);
    list.edit_cell(1, 4, "");
    EXPECT_EQ(column(list, 5), (std::vector<std::string>{"1,2", "", "3,4"}));
    // A negative split counts as no pages and takes none away: the two other rows still make 4.
    list.edit_cell(1, 4, "-1");
    EXPECT_EQ(list.total_pages(), 4);

    list.edit_cell(0, 1, "100");
    // Changes height and resolution too, so the reset below has three cells to bring back from the
    // row's own size. The split of 2 was never edited and must remain.
    list.rescale(0, 1);
    list.reset_row(0);
    EXPECT_EQ(list.rows()[0].cells[1], "210.00");
    EXPECT_EQ(list.rows()[0].cells[2], "297.00");
    EXPECT_EQ(list.rows()[0].cells[3], "300");
    EXPECT_EQ(list.rows()[0].cells[4], "2");
}

}  // namespace

}  // namespace orvane
