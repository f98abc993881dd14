// Values that cannot make a sheet are refused by every imposition tool before
// anything is written: an empty, zero, negative or non-numeric sheet or print
// size, a fold count beyond what the trim takes, and a tile grid beyond a
// sane number of tiles per page. The steps run headless, as a replayed
// script runs them.
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/limits.h"
#include "geometry/number_text.h"
#include "scripts/headless_host.h"
#include "sheet_marks/sheet_text.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/imposition/manual/manual_engine.h"
#include "tools/imposition/signatures/signature_sheet.h"
#include "tools/imposition/tile/tile_plan.h"
#include "tools/imposition/ups/ups_mixed.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::string a4_pages(int count) {
    return test::same_pages(count, test::box{0, 0, 595.28, 841.89}, "0 0 1 rg 20 20 500 800 re f");
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

class SheetChecks : public ::testing::Test {
protected:
    test::temp_folder dir;
    test::recording_user_port user;
    const scripts::tool_registry tools = tools::builtin_tools();

    fs::path input(int pages = 8) {
        const auto file = dir / "job.pdf";
        test::write_bytes(file, a4_pages(pages));
        return file;
    }

    // A manual imposition of the input with its first page placed.
    void place_first_page(manual_engine& e) {
        ASSERT_TRUE(e.impose_pages(input(2), user));
        e.layout().sheet_count = 1;
        e.layout().rows[0][col_sheet] = "1";
        e.layout().rows[0][col_x] = "10";
        e.layout().rows[0][col_y] = "10";
    }

    // Runs one step on a fresh input; the folder must hold nothing else
    // afterwards when the step is refused.
    scripts::step_report run(const std::string& word, const std::string& line, int pages = 8) {
        const auto file = input(pages);
        const auto r = scripts::run_step_on_each(tools, word, line, {file}, user);
        EXPECT_TRUE(r.error.empty()) << r.error;
        EXPECT_EQ(r.reports.size(), 1u);
        return r.reports.empty() ? scripts::step_report{} : r.reports.front();
    }

    void expect_refused(const std::string& word, const std::string& line, const std::string& message,
                        int pages = 8) {
        const auto report = run(word, line, pages);
        const std::string label = word + " " + line;
        EXPECT_FALSE(report.ok) << label;
        EXPECT_TRUE(report.output.empty()) << label << ": " << report.output;
        EXPECT_EQ(report.text, message) << label;
        EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"job.pdf"}) << label;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename() != "job.pdf") fs::remove(entry.path());
    }
};

// The refusal a size field's text should get, worked out here from the
// text alone: the field's name and what was typed.
std::string expected_refusal(const std::string& field, const std::string& typed) {
    if (typed.empty()) return field + " is empty.";
    static const std::regex plain(R"([+-]?(\d+\.?\d*|\.\d+))");
    if (std::regex_match(typed, plain)) return field + " \"" + typed + "\" is not more than 0.";
    return field + " \"" + typed + "\" is not a number.";
}

const std::vector<std::pair<std::string, std::string>> size_fields = {{"sh_wd", "Sheet width"},
                                                                      {"sh_ht", "Sheet height"},
                                                                      {"prt_wd", "Print width"},
                                                                      {"prt_ht", "Print height"}};

// The texts that make no sheet: empty, zero, negative, a number with more
// after it ("1e999" would pass as 1, "320abc" as 320) and no number at all.
const std::vector<std::string> bad_sizes = {"",      "0",    "-5",   "0.00", "1e999",  "1e20",
                                            "3.2e2", "70,5", "32,5", "abc",  "320abc", "320 abc"};

// Each tool's size fields with every kind of value that makes no sheet: the
// tool stops the file with a message naming the field and showing what was
// typed, and writes nothing. The good line of each tool writes its file, so
// the refusal is the value's doing.
TEST_F(SheetChecks, SizesThatMakeNoSheetStopTheFileNamingTheFieldAndTheText) {
    struct tool {
        std::string word, good_line, message_tail;
    };
    const std::vector<tool> rows = {
        {"ups", "sh_wd~320|sh_ht~475|prt_wd~315|prt_ht~450", ""},
        {"single_copy", "sh_wd~320|sh_ht~475|prt_wd~315|prt_ht~450", ""},
        {"gang", "sh_wd~320|sh_ht~475|prt_wd~315|prt_ht~450", ""},
        {"tile", "sh_wd~320|sh_ht~475|prt_wd~315|prt_ht~450", ""},
        // A chosen sheet set lays the pages on the sheet; the print area is
        // not read.
        {"signature", "set_name~Custom|sh_wd~640|sh_ht~700", "\rSheet size should be at least 598 x 424"},
    };
    for (const auto& t : rows) {
        const auto good = run(t.word, t.good_line);
        ASSERT_TRUE(good.ok) << t.word << ": " << good.text;
        fs::remove(good.output);
        for (const auto& [key, field] : size_fields) {
            if (t.word == "signature" && key.rfind("prt", 0) == 0) continue;
            for (const std::string& bad : bad_sizes) {
                const auto report = run(t.word, t.good_line + "|" + key + "~" + bad);
                const std::string label = t.word + " " + key + "~" + bad;
                EXPECT_FALSE(report.ok) << label;
                EXPECT_TRUE(report.output.empty()) << label;
                EXPECT_EQ(report.text, expected_refusal(field, bad) + t.message_tail) << label;
                EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"job.pdf"}) << label;
                for (const auto& entry : fs::directory_iterator(dir.path()))
                    if (entry.path().filename() != "job.pdf") fs::remove(entry.path());
            }
        }
    }
    // A pasted text is shown by its start.
    expect_refused("ups", "sh_wd~320|sh_ht~475|prt_wd~315|prt_ht~" + std::string(300, 'x'),
                   "Print height \"" + std::string(24, 'x') + "...\" is not a number.");
}

// Multiple copies and single copy count their copies on the print area and
// centre them on the sheet: a print area wider or taller than its sheet (a
// sheet width of 32 typed for 320) stops the file with a message that says
// so and gives both sizes, where it once set the copies off the sheet and
// reported success. A print area as large as its sheet writes.
TEST_F(SheetChecks, APrintAreaBeyondItsSheetStopsTheFile) {
    for (const std::string word : {"ups", "single_copy"}) {
        const auto good = run(word, "sh_wd~320|sh_ht~475|prt_wd~320|prt_ht~475");
        ASSERT_TRUE(good.ok) << word << ": " << good.text;
        EXPECT_QPDF_CHECK_OK(good.output);
        fs::remove(good.output);
        expect_refused(word, "sh_wd~32|sh_ht~475|prt_wd~315|prt_ht~450",
                       "Print size exceeds sheet size.\rPrint size : 315x450\rSheet size : 32x475");
        expect_refused(word, "sh_wd~320|sh_ht~449.99|prt_wd~315|prt_ht~450",
                       "Print size exceeds sheet size.\rPrint size : 315x450\rSheet size : 320x449.99");
    }
}

// A page longer than both sides of the sheet is refused as exceeding the
// sheet, whose size the message shows: the A4 page (210 x 297 mm) on a
// sheet of 13 x 18.7 mm, and on one of 200 x 280 mm that holds its width
// but not its height either way round. A page the sheet holds turned goes
// on to be laid out.
TEST_F(SheetChecks, APageLongerThanTheSheetExceedsTheSheetSize) {
    for (const std::string word : {"ups", "single_copy"}) {
        expect_refused(word, "sh_wd~13|sh_ht~18.7|prt_wd~12.4|prt_ht~17.72",
                       "Page size exceeds sheet size.\rPage size : 210x297\rSheet size : 13x18.7");
        expect_refused(word, "sh_wd~200|sh_ht~280|prt_wd~200|prt_ht~280",
                       "Page size exceeds sheet size.\rPage size : 210x297\rSheet size : 200x280");
    }
    EXPECT_EQ(sheets::page_size_text(210, 297, 300, 250),
              "Page size exceeds print size.\rPage size : 210x297\rSheet size : 300x250");
}

// A length typed with another unit's name is read as its field converts it,
// by the check and by the writer alike: under millimetres a sheet of "70cm"
// by "27.6in" is 700 by 701.04 mm, not 70 by 27.6.
TEST_F(SheetChecks, ASizeTypedInAnotherUnitIsReadInThatUnit) {
    const auto report = run("signature", "set_name~Custom|sh_wd~70cm|sh_ht~27.6in");
    ASSERT_TRUE(report.ok) << report.text;
    EXPECT_QPDF_CHECK_OK(report.output);
    const auto sizes = test::pdfinfo_page_sizes(report.output);
    ASSERT_FALSE(sizes.empty());
    EXPECT_NEAR(sizes[0].width, 700 / 25.4 * 72, 0.01);
    EXPECT_NEAR(sizes[0].height, 701.04 / 25.4 * 72, 0.01);
    fs::remove(report.output);
    // A unit's name after no plain number is refused, naming the field.
    expect_refused("signature", "set_name~Custom|sh_wd~70,5cm|sh_ht~700",
                   "Sheet width \"70,5cm\" is not a number.\rSheet size should be at least 598 x 424");
}

TEST_F(SheetChecks, AManualSheetWithoutSizeWritesNothing) {
    manual_engine e;
    place_first_page(e);
    const std::pair<geometry::held_length*, std::string> fields[] = {{&e.layout().sh_wd, "Sheet width"},
                                                                     {&e.layout().sh_ht, "Sheet height"},
                                                                     {&e.layout().prt_wd, "Print width"},
                                                                     {&e.layout().prt_ht, "Print height"}};
    for (const auto& [field, name] : fields) {
        for (const std::string& bad : bad_sizes) {
            const geometry::held_length kept = *field;
            *field = bad;
            user.messages.clear();
            EXPECT_TRUE(e.create_pdf(user).empty()) << bad;
            EXPECT_EQ(user.messages, std::vector<std::string>{expected_refusal(name, bad)}) << bad;
            EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"job.pdf"}) << bad;
            *field = kept;
        }
    }
    // The manual imposition keeps its sizes with their unit's name.
    e.layout().sh_wd = "320.00mm";
    e.layout().prt_wd = "315.00 MM";
    const auto out = e.create_pdf(user);
    ASSERT_FALSE(out.empty());
    EXPECT_QPDF_CHECK_OK(out);
}

// A gutter below 0 lays the pages over one another, and a manual sheet's
// margin below 0 sets them off its edge: each tool with gutters stops the
// file naming the field and the text, and writes nothing. A gutter of 0
// writes, so the refusal is the sign's doing.
TEST_F(SheetChecks, NegativeGuttersStopTheFileNamingTheField) {
    const struct {
        std::string word, key, field;
    } rows[] = {
        {"ups", "xg", "Gutter X"},         {"ups", "yg", "Gutter Y"},  {"single_copy", "xg", "Gutter X"},
        {"single_copy", "yg", "Gutter Y"}, {"gang", "xg", "Gutter X"}, {"gang", "yg", "Gutter Y"},
        {"join", "gutter", "Gutter"},
    };
    for (const auto& r : rows) {
        // Join takes its pages two by two, so eight need no blank.
        const std::string lead = r.word == "join" ? "jpages~2|" : "";
        const auto good = run(r.word, lead + r.key + "~0");
        ASSERT_TRUE(good.ok) << r.word << ": " << good.text;
        fs::remove(good.output);
        for (const std::string bad : {"-5", "-0.01"})
            expect_refused(r.word, lead + r.key + "~" + bad, r.field + " \"" + bad + "\" is less than 0.");
    }
}

// The section gaps of a signature step are lengths: a gap named in another
// unit is that length, the bytes of the millimetre gap; a gap that is no
// length, or below 0, stops the file naming the field.
TEST_F(SheetChecks, SignatureSectionGapsAreReadAsLengths) {
    const std::string lead = "signature_type~4|";
    const auto mm = run("signature", lead + "h_gap~20|v_gap~5", 16);
    ASSERT_TRUE(mm.ok) << mm.text << " " << ::testing::PrintToString(user.messages);
    EXPECT_QPDF_CHECK_OK(mm.output);
    const std::string millimetres = test::read_bytes(mm.output);
    fs::remove(mm.output);
    // The gap shows in the bytes: 0.01 mm more is another sheet.
    const auto wider = run("signature", lead + "h_gap~20.01|v_gap~5", 16);
    ASSERT_TRUE(wider.ok) << wider.text;
    EXPECT_FALSE(test::read_bytes(wider.output) == millimetres);
    fs::remove(wider.output);
    for (const std::string gaps :
         {"h_gap~2cm|v_gap~0.5cm", "h_gap~20mm|v_gap~5 mm", "h_gap~20.00|v_gap~5.0"}) {
        const auto r = run("signature", lead + gaps, 16);
        ASSERT_TRUE(r.ok) << gaps << ": " << r.text;
        EXPECT_TRUE(test::read_bytes(r.output) == millimetres) << gaps;
        fs::remove(r.output);
    }
    expect_refused("signature", lead + "h_gap~70,5", "Section Gap Hor \"70,5\" is not a number.");
    expect_refused("signature", lead + "v_gap~5abc", "Section Gap Ver \"5abc\" is not a number.");
    expect_refused("signature", lead + "v_gap~-5", "Section Gap Ver \"-5\" is less than 0.");
    // Typed in another unit, a gap is quoted as typed, never as the
    // millimetres it stands for.
    for (const char* unit : {"in", "cm"}) {
        expect_refused("signature", lead + "pref_unit~" + unit + "|h_gap~-5",
                       "Section Gap Hor \"-5\" is less than 0.");
        expect_refused("signature", lead + "h_gap~-5|pref_unit~" + unit,
                       "Section Gap Hor \"-5\" is less than 0.");
    }
}

TEST_F(SheetChecks, ManualGuttersAndMarginsBelowZeroWriteNothing) {
    manual_engine e;
    place_first_page(e);
    const std::pair<geometry::held_length*, std::string> fields[] = {
        {&e.layout().left_m, "Left margin"}, {&e.layout().top_m, "Top margin"},
        {&e.layout().g_x, "Gutter X"},       {&e.layout().g_y, "Gutter Y"},
        {&e.layout().bleed, "Bleed"},        {&e.layout().bleed_offset, "Offset"}};
    for (const auto& [field, name] : fields) {
        const geometry::held_length kept = *field;
        *field = "-5";
        user.messages.clear();
        EXPECT_TRUE(e.create_pdf(user).empty()) << name;
        EXPECT_EQ(user.messages, std::vector<std::string>{name + " \"-5\" is less than 0."});
        EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"job.pdf"}) << name;
        *field = "0";
        const auto out = e.create_pdf(user);
        EXPECT_FALSE(out.empty()) << name;
        if (!out.empty()) fs::remove(out);
        *field = kept;
    }
}

// The sizes every imposition tool asks about, in each unit: one plain number
// above zero, with or without a unit's name, which is that exact length.
TEST(sheet_lengths, a_size_is_one_number_above_zero_in_any_unit) {
    using geometry::unit;
    for (const std::string good :
         {"320", "320.00", " 32.5 ", ".5", "+12", "320.00mm", "12.60in", "32 cm", "1IN"})
        EXPECT_TRUE(sheets::usable_length(good, unit::mm)) << good;
    for (const std::string bad : {"", "0", "0.00in", "-32cm", "abc", "1e999", "3.2e2", "1e999in", "12,6in",
                                  "32,5", "320pt", "mm", "12.60 in 2"})
        EXPECT_FALSE(sheets::usable_length(bad, unit::mm)) << bad;
    struct row {
        const char* text;
        unit u;
        double value;
    };
    for (const row r :
         {row{"70cm", unit::mm, 700}, row{"27.6in", unit::mm, 701.04}, row{"320", unit::cm, 320},
          row{"32cm", unit::in, 32 / 2.54}, row{" 5 MM ", unit::cm, 0.5}}) {
        EXPECT_EQ(geometry::length_in(r.text, r.u), r.value) << r.text;
        EXPECT_EQ(geometry::held_length(r.text).number(r.u), r.value) << r.text;
    }
    // Never the leading number: every run refuses such a text first.
    EXPECT_EQ(geometry::held_length("12abc").number(unit::mm), 0);
    EXPECT_EQ(geometry::held_length("").number(unit::mm), 0);
}

// Signature pages of card_wd by card_ht millimetres, `ocol` by `orow` of
// them, on a sheet of the sheet set "Custom".
signature_sheet_input custom_sheet(std::int64_t ocol, std::int64_t orow, double card_wd, double card_ht) {
    signature_sheet_input in;
    in.unit = geometry::unit::mm;
    in.settings.set_name = "Custom";
    in.ocol = ocol;
    in.orow = orow;
    in.card_wd = card_wd;
    in.card_ht = card_ht;
    in.pg_width = card_wd / 25.4 * 72;
    in.pg_height = card_ht / 25.4 * 72;
    return in;
}

TEST(signature_sheet_size, a_chosen_sheet_set_needs_a_sheet_with_size) {
    signature_sheet_input in = custom_sheet(2, 2, 210, 297);
    for (const std::string& bad : bad_sizes) {
        in.settings.sh_wd = bad;
        in.settings.sh_ht = "475";
        auto c = signature_sheet_check(in, signature_sheet_geometry(in));
        EXPECT_EQ(c.refusal,
                  expected_refusal("Sheet width", bad) + "\rSheet size should be at least 594 x 420")
            << bad;
        in.settings.sh_wd = "640";
        in.settings.sh_ht = bad;
        c = signature_sheet_check(in, signature_sheet_geometry(in));
        EXPECT_EQ(c.refusal,
                  expected_refusal("Sheet height", bad) + "\rSheet size should be at least 594 x 420")
            << bad;
    }
    in.settings.sh_wd = "640";
    in.settings.sh_ht = "700";
    EXPECT_EQ(signature_sheet_check(in, signature_sheet_geometry(in)).refusal, "");
    // Without a sheet set the sheet is the block of pages: the fields are not read.
    in.settings.set_name = "None";
    in.settings.sh_wd = "";
    EXPECT_EQ(signature_sheet_check(in, signature_sheet_geometry(in)).refusal, "");
}

// The sizes a sheet needs are computed from the page's exact size: the
// messages write them as a length field would, with no binary noise.
TEST(signature_sheet_size, the_needed_size_is_written_in_the_units_decimals) {
    signature_sheet_input in =
        custom_sheet(2, 1, 595.28 / 72 * 25.4 / 2 + 0.0000833333, 841.89 / 72 * 25.4 / 2 + 0.0015555);
    in.settings.sh_wd = "";
    const auto c = signature_sheet_check(in, signature_sheet_geometry(in));
    EXPECT_EQ(c.refusal.find("0000"), std::string::npos) << c.refusal;
    EXPECT_TRUE(std::regex_search(c.refusal, std::regex(R"(at least \d+(\.\d{1,2})? x \d+(\.\d{1,2})?$)")))
        << c.refusal;
    in.plate = {true, 1030, 800, 40, 10};
    in.settings.sh_wd = "100";
    in.settings.sh_ht = "100";
    const auto q = signature_sheet_check(in, signature_sheet_geometry(in));
    EXPECT_TRUE(std::regex_search(q.question,
                                  std::regex(R"(at least \d+(\.\d{1,2})? x \d+(\.\d{1,2})?\rContinue \?$)")))
        << q.question;
}

// ---- fold counts --------------------------------------------------------------

TEST(fold_bound, what_a_trim_takes) {
    using geometry::unit;
    EXPECT_EQ(sheets::max_folds(10, unit::mm), 9);
    EXPECT_EQ(sheets::max_folds(1, unit::in), 24);
    EXPECT_EQ(sheets::max_folds(1.5, unit::mm), 0);
    EXPECT_EQ(sheets::max_folds(-4, unit::mm), 0);
    EXPECT_EQ(sheets::fold_count_check("9", "0", 10, 10, unit::mm), "");
    EXPECT_EQ(sheets::fold_count_check("9.9", "9", 10, 10, unit::mm), "");
    EXPECT_EQ(sheets::fold_count_check("10", "0", 10, 10, unit::mm),
              "The number of folds is too large for the trim (at most 9).");
    EXPECT_EQ(sheets::fold_count_check("0", "100001", 10, 20, unit::mm),
              "The number of folds is too large for the trim (at most 19).");
}

TEST_F(SheetChecks, FoldCountsBeyondTheTrimStopTheFile) {
    for (const std::string word : {"ups", "single_copy"}) {
        const std::string base = word + " ";
        const auto good = run(word, "cut_marks~1|fold_h~3|fold_v~2");
        ASSERT_TRUE(good.ok) << word << ": " << good.text;
        fs::remove(good.output);
        for (const std::string line : {"cut_marks~1|fold_h~100000", "cut_marks~1|fold_h~100001",
                                       "cut_marks~1|fold_v~100000", "cut_marks~1|fold_v~999999999999"}) {
            const auto report = run(word, line);
            EXPECT_FALSE(report.ok) << base << line;
            EXPECT_TRUE(report.output.empty()) << base << line;
            EXPECT_TRUE(std::regex_match(
                report.text,
                std::regex(R"(The number of folds is too large for the trim \(at most \d+\)\.)")))
                << base << line << ": " << report.text;
            EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"job.pdf"}) << base << line;
        }
    }
}

// The card layout turns strips of cards a quarter, so both counts must fit
// the shorter edge of the trim, on the front and on the back.
TEST(fold_bound, mixed_layouts_bound_both_counts_by_the_shorter_trim) {
    ups_settings s;
    s.sh_wd = "450", s.sh_ht = "320", s.prt_wd = "440", s.prt_ht = "310";
    s.xg = "0", s.yg = "0";
    s.cut_marks = true, s.bleed_offset = "2", s.bleed_length = "3", s.bleed = "0";
    s.auto_rotate = false;
    s.mixed = true;
    // 90 x 50 mm as a box written with two decimals of points.
    const geometry::rect card{0, 0, 255.12, 141.73};
    for (const auto layout : {&ups_mixed_front_layout, &ups_mixed_back_layout}) {
        s.fold_h = "49", s.fold_v = "49";
        const auto fits = layout(s, card, geometry::unit::mm, {});
        EXPECT_TRUE(fits.ok) << fits.message;
        s.fold_h = "50";
        auto refused = layout(s, card, geometry::unit::mm, {});
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.message, "The number of folds is too large for the trim (at most 49).");
        s.fold_h = "0", s.fold_v = "100001";
        refused = layout(s, card, geometry::unit::mm, {});
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.message, "The number of folds is too large for the trim (at most 49).");
        // Without cut marks no fold mark is drawn, and the count is not read.
        s.cut_marks = false;
        EXPECT_TRUE(layout(s, card, geometry::unit::mm, {}).ok);
        s.cut_marks = true;
    }
}

// ---- tiles per page -------------------------------------------------------------

TEST_F(SheetChecks, TooManyTilesPerPageStopWithTheCount) {
    // A 1 x 1 mm print area on A4 (210 x 297 mm, its box within a hundredth
    // of a point of that): 210 columns of 297 rows.
    expect_refused("tile", "sh_wd~10|sh_ht~10|prt_wd~1|prt_ht~1|overlap~0",
                   "The page needs 62370 tiles (at most " + std::to_string(base::limits::max_tiles_per_page) +
                       "). Use a larger print size.",
                   6);
    // At the bound the file is written: 50 x 50 tiles of an A4 page.
    const auto report = run("tile", "sh_wd~10|sh_ht~10|prt_wd~4.2|prt_ht~5.94|overlap~0|auto_rotate~0", 1);
    ASSERT_TRUE(report.ok) << report.text;
    EXPECT_EQ(test::pdfinfo_page_sizes(report.output).size(), 2500u);
}

}  // namespace
}  // namespace orvane
