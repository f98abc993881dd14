// The step walk: every length field of every tool's settings table (not a
// hand list: tools::length_fields reads the tables), with texts a user
// types, in each unit, through the headless step runner as a replay runs
// it. Each text either runs with the exact length the field holds or is
// refused naming the field as its window captions it and the text; none is
// read as its leading number.

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "frame/run_modes.h"
#include "frame/settings_table.h"
#include "geometry/field_text.h"
#include "geometry/length.h"
#include "geometry/units.h"
#include "scripts/headless_host.h"
#include "sheet_marks/sheet_text.h"
#include "state/app_state.h"
#include "support/number_fields_table.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/length_fields.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;

// What a step leaves in its folder beside the untouched input, and says.
struct walked {
    std::map<std::string, std::string> written;
    std::vector<std::string> said;
};

walked run_once(const scripts::tool_registry& tools, const std::string& word, const std::string& line,
                unit u) {
    test::temp_folder dir;
    const fs::path in = dir / "job.pdf";
    const std::string input = test::simple_pdf(8);
    test::write_bytes(in, input);
    app_state state;
    state.pref_unit = geometry::unit_text(u);
    state.run_mode = scripts::run_mode_replaying;
    state.files = {in};
    test::recording_user_port user;
    // Yes to adding blank pages, joining all pages and the like.
    user.answers = {true, true, true, true};
    scripts::headless_host host(tools, user);
    host.show_tool_step(word, line, state);
    walked out;
    out.said = user.messages;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string bytes = test::read_bytes(e.path());
        if (e.path() == in && bytes == input) continue;
        out.written[e.path().filename().string()] = bytes;
    }
    return out;
}

std::string said_text(const walked& w) {
    std::string out;
    for (const auto& m : w.said) out += "[" + m + "] ";
    return out;
}

// The texts typed into every length field: a decimal comma, letters after
// a number, a number too large for a double, a negative length, nothing,
// and a length in another unit's name.
const std::vector<std::string> walk_texts{"70,5", "320abc", "1e999", "-5", "", "2cm"};

// Refused as typed, naming the field; nothing written.
void expect_refused(const walked& w, const std::string& refusal) {
    ASSERT_FALSE(w.said.empty());
    EXPECT_EQ(w.said.front().substr(0, refusal.size()), refusal) << said_text(w);
    EXPECT_TRUE(w.written.empty()) << w.written.begin()->first;
}

// A refusal of the field as read. A margin read whole may still be refused
// by the layout, quoting it as typed with the least the sheet takes (gang
// refuses one that would lay out fewer pages): that reads it exactly.
bool names_field(const walked& w, std::string_view caption) {
    for (const auto& m : w.said) {
        if (m.find(" outside the print area") != std::string::npos &&
            m.find("; the least is ") != std::string::npos)
            continue;
        if (m.rfind(std::string(caption) + " \"", 0) == 0 ||
            m.rfind(std::string(caption) + " is empty.", 0) == 0)
            return true;
    }
    return false;
}

TEST(length_walk, every_length_field_runs_exactly_or_is_refused_naming_field_and_text) {
    const auto tools = tools::builtin_tools();
    const auto fields = tools::length_fields();
    ASSERT_FALSE(fields.empty());
    for (const auto& [word, rows] : fields) {
        ASSERT_TRUE(tools.has(word)) << word;
        for (const tools::length_field& f : rows) {
            SCOPED_TRACE(word + " " + std::string(f.key));
            ASSERT_FALSE(f.caption.empty()) << "every length row names its field as the window captions it";
            for (const unit u : {unit::mm, unit::cm, unit::in}) {
                SCOPED_TRACE(geometry::unit_text(u));
                for (const std::string& text : walk_texts) {
                    SCOPED_TRACE("\"" + text + "\"");
                    const std::string line = std::string(f.key) + "~" + text;
                    const walked w = run_once(tools, word, line, u);
                    const std::string refusal =
                        sheets::length_refusal(sheets::named_length{f.caption, text, f.allows}, u);
                    if (!refusal.empty()) {
                        expect_refused(w, refusal);
                        continue;
                    }
                    // A length the field allows is no refusal of the field.
                    EXPECT_FALSE(names_field(w, f.caption)) << said_text(w);
                    if (text == "2cm") {
                        // Read as exactly 2 cm in the unit: the same bytes as
                        // that length typed with every digit, never those of
                        // the 2 it begins with nor of its two decimals.
                        const std::string held =
                            geometry::exact_length_text(geometry::between_units(2, unit::cm, u), f.decimals);
                        const walked same = run_once(tools, word, std::string(f.key) + "~" + held, u);
                        EXPECT_TRUE(w.written == same.written)
                            << "2cm and " << held << " differ: " << said_text(w) << " | " << said_text(same);
                        EXPECT_EQ(w.said, same.said);
                    }
                }
            }
        }
    }
}

// The texts that try a length's range: below 0, 0, two plain lengths and
// one of 20 digits, a size typed with its digits twice over.
const std::string twenty_digits = "12345678901234567890";
const std::vector<std::string> range_texts{"-1", "0", "100", "150", twenty_digits};

// What a length of 20 digits is told in each unit, by hand: the longest
// side a PDF page can be is 14,400 units of 75,000 points, 15,000,000 in.
std::string past_longest_by_hand(std::string_view caption, unit u) {
    const char* most = u == unit::mm ? "381000000 mm" : u == unit::cm ? "38100000 cm" : "15000000 in";
    return std::string(caption) + " \"" + twenty_digits + "\" is longer than a PDF page can be (at most " +
           most + " a side).";
}

// Every length field of every tool's table, with the range's texts: each
// refused by its caption and the text as typed (the 20 digits by the one
// bound of every length, written here by hand), or run with no word of
// the field. The 20 digits in every unit, the rest in millimetres.
TEST(length_walk, every_length_field_is_refused_past_its_range_by_caption_and_text) {
    const auto tools = tools::builtin_tools();
    const auto fields = tools::length_fields();
    for (const auto& [word, rows] : fields) {
        for (const tools::length_field& f : rows) {
            SCOPED_TRACE(word + " " + std::string(f.key));
            for (const unit u : {unit::mm, unit::cm, unit::in}) {
                SCOPED_TRACE(geometry::unit_text(u));
                for (const std::string& text : range_texts) {
                    if (u != unit::mm && text != twenty_digits) continue;
                    SCOPED_TRACE("\"" + text + "\"");
                    const walked w = run_once(tools, word, std::string(f.key) + "~" + text, u);
                    if (text == twenty_digits) {
                        expect_refused(w, past_longest_by_hand(f.caption, u));
                        if (!w.said.empty()) EXPECT_EQ(w.said.front(), past_longest_by_hand(f.caption, u));
                        continue;
                    }
                    const std::string refusal =
                        sheets::length_refusal(sheets::named_length{f.caption, text, f.allows}, u);
                    if (!refusal.empty()) {
                        expect_refused(w, refusal);
                        continue;
                    }
                    // A length within the range is written, or refused by the
                    // layout it does not fit: by the caption and as typed
                    // ("Left margin "150" leaves no room for a page on the
                    // sheet."), or by the page that does not fit its sheet.
                    if (!w.written.empty()) {
                        EXPECT_FALSE(names_field(w, f.caption)) << said_text(w);
                        continue;
                    }
                    ASSERT_FALSE(w.said.empty());
                    const std::string named = std::string(f.caption) + " ";
                    for (const std::string& m : w.said)
                        if (m.rfind(named, 0) == 0) {
                            EXPECT_EQ(m.rfind(named + "\"" + text + "\" ", 0), 0u) << said_text(w);
                        }
                }
            }
        }
    }
}

// The fields a window shows with a unit that no table declares as a length
// row, each read by its tool's own refusal, and the lists whose cells hold
// lengths: the same texts through the step, each line `before` + text +
// `after`. A field of a tool that works in millimetres whatever the
// preferred unit (the OPA marks, the colour strip) reads in millimetres.
TEST(length_walk, the_fields_read_apart_from_the_tables_run_exactly_or_are_refused_through_the_step) {
    using geometry::length_allowance;
    constexpr length_allowance empty_or_above_zero{true, false, false, false};
    constexpr length_allowance edge{false, true, false, false};
    const struct {
        std::string word, before, after, caption;
        length_allowance allows;
        bool in_millimetres;
    } fields[] = {
        {"ups", "scale_x~", "", "Scale X", empty_or_above_zero, false},
        {"ups", "scale_y~", "", "Scale Y", empty_or_above_zero, false},
        {"single_copy", "scale_x~", "", "Scale X", empty_or_above_zero, false},
        {"opa_marks", "opa_dia~", "", "OPA Diameter", geometry::above_zero, true},
        {"opa_marks", "top_margin~", "", "Top Margin", edge, true},
        {"opa_marks", "side_margin~", "", "Side Margin", edge, true},
        {"opa_marks", "white~", "", "White Space", edge, true},
        {"split", "val_type_button~0,0,1|parts~", ",100", "Part 1", geometry::zero_or_more, false},
        {"color_strip", "strip_box~", "|*|Centre|0|12|*|Color", "Row 1 X (mm)", geometry::any_length, true},
        {"variable_data", "variable_box~Text^10^10^Left^0^", "^4^HW^1^10^0 0 0 1,None,.25,100,100",
         "Row 1 Kern", geometry::any_length, true},
        {"variable_data", "variable_box~Text^10^10^Left^0^0^", "^H_W^1^10^0 0 0 1,None,.25,100,100",
         "Row 1 Leading", geometry::any_length, true},
        {"variable_data", "variable_box~Code 128^60^60^Centre^0^", "^25^ABC^1^10^0 0 0 1,0 0 0 1,.25,100,100",
         "Row 1 Width", geometry::zero_or_more, true},
        {"variable_data", "variable_box~Code 128^60^60^Centre^0^40^", "^ABC^1^10^0 0 0 1,0 0 0 1,.25,100,100",
         "Row 1 Height", geometry::zero_or_more, true},
        // A box with a radial gradient reads the field as its radius.
        {"shapes", "line_box~0,1,0,0,0,0|gradient_box~0 0 0 1^$1 0 0 0^|radial~1|ang_rad~", "", "Radius",
         geometry::zero_or_more, false},
    };
    const auto tools = tools::builtin_tools();
    for (const auto& f : fields) {
        SCOPED_TRACE(f.word + " " + f.before);
        for (const unit u : {unit::mm, unit::cm, unit::in}) {
            SCOPED_TRACE(geometry::unit_text(u));
            const unit field_unit = f.in_millimetres ? unit::mm : u;
            // And the range's texts, in millimetres.
            std::vector<std::string> texts = walk_texts;
            if (u == unit::mm) texts.insert(texts.end(), range_texts.begin(), range_texts.end());
            for (const std::string& text : texts) {
                // A comma parts the split's list ("70,5" is two parts there),
                // and the strip's and the item table's lines write an empty cell as "*".
                if ((f.word == "split" && text == "70,5") ||
                    ((f.word == "color_strip" || f.word == "variable_data") && text.empty()))
                    continue;
                SCOPED_TRACE("\"" + text + "\"");
                const walked w = run_once(tools, f.word, f.before + text + f.after, u);
                const std::string refusal =
                    text == twenty_digits
                        ? past_longest_by_hand(f.caption, field_unit)
                        : sheets::length_refusal(sheets::named_length{f.caption, text, f.allows}, field_unit);
                if (!refusal.empty()) {
                    expect_refused(w, refusal);
                    continue;
                }
                EXPECT_FALSE(names_field(w, f.caption)) << said_text(w);
                if (text != "2cm") continue;
                const std::string held =
                    geometry::exact_length_text(geometry::between_units(2, unit::cm, field_unit));
                const walked same = run_once(tools, f.word, f.before + held + f.after, u);
                ASSERT_FALSE(w.written.empty()) << said_text(w);
                EXPECT_TRUE(w.written == same.written)
                    << "2cm and " << held << " differ: " << said_text(w) << " | " << said_text(same);
                const std::string leading = geometry::exact_length_text(2);
                if (field_unit != unit::cm) {
                    EXPECT_FALSE(w.written ==
                                 run_once(tools, f.word, f.before + leading + f.after, u).written)
                        << "2cm is written as the 2 it begins with";
                }
            }
        }
    }
}

// The refusal names the field as captioned and the text as typed, whatever
// the unit; and a field's own allowance decides what is no length for it.
TEST(length_walk, the_tables_caption_their_length_fields) {
    const auto fields = tools::length_fields();
    for (const auto& word : {"ups", "single_copy", "tile", "gang", "centre_pin", "signature"})
        EXPECT_TRUE(fields.count(word)) << word;
    const auto find = [&](std::string_view word, std::string_view key) -> const tools::length_field* {
        for (const auto& f : fields.at(std::string(word)))
            if (f.key == key) return &f;
        return nullptr;
    };
    ASSERT_NE(find("ups", "xg"), nullptr);
    EXPECT_EQ(find("ups", "xg")->caption, "Gutter X");
    EXPECT_EQ(find("ups", "sh_wd")->caption, "Sheet width");
    EXPECT_EQ(find("centre_pin", "thick")->caption, "Creep Value");
    EXPECT_EQ(find("tile", "overlap")->caption, "Overlap");
    EXPECT_EQ(find("single_copy", "top_margin")->caption, "Bottom margin");
}

// The texts typed into every count, angle and percentage: a decimal comma,
// a fraction, letters, a number too large for a double, a negative number,
// 0 and nothing.
const std::vector<std::string> number_texts{"2,5", "0.8", "abc", "1e999", "-5", "0", ""};

// Every count, angle, percentage and text size of every tool's table
// (found by what its row holds), through the step as a replay runs it:
// read whole, or refused naming the field and the text with nothing
// written; never read as the number it begins with ("2,5" as 2, "abc" as
// 0). What each must say is the hand-written table's, not the row's own
// declaration.
TEST(number_walk, every_count_angle_and_percentage_reads_whole_or_is_refused_naming_field_and_text) {
    const auto tools = tools::builtin_tools();
    const auto fields = tools::number_fields();
    // Each field the tables declare is one the hand-written table names,
    // by the same caption, and the other way round.
    std::size_t declared = 0;
    for (const auto& [word, rows] : fields) {
        for (const tools::number_field& f : rows) {
            const auto* by_hand = test::number_field_of(word, f.key);
            ASSERT_NE(by_hand, nullptr) << word << " " << f.key << " is in no hand-written row";
            EXPECT_EQ(by_hand->caption, f.caption) << word << " " << f.key;
            ++declared;
        }
    }
    EXPECT_EQ(declared, std::size(test::number_fields_by_hand));
    // The fields that were read by their leading number are among those
    // walked.
    for (const auto& [word, key] : {std::pair{"ups", "rows"}, std::pair{"ups", "columns"},
                                    std::pair{"shapes", "p_t"}, std::pair{"shapes", "r_n"},
                                    std::pair{"add_text", "rot"}, std::pair{"opacity", "fill_opacity_value"},
                                    std::pair{"centre_pin", "sec_pages"}, std::pair{"duplicate", "times"}}) {
        ASSERT_TRUE(fields.count(word)) << word;
        bool found = false;
        for (const auto& f : fields.at(word)) found = found || f.key == key;
        EXPECT_TRUE(found) << word << " " << key;
    }
    for (const auto& [word, rows] : fields) {
        ASSERT_TRUE(tools.has(word)) << word;
        for (const tools::number_field& f : rows) {
            SCOPED_TRACE(word + " " + std::string(f.key));
            ASSERT_FALSE(f.caption.empty()) << "every number row names its field as the window captions it";
            const auto& by_hand = *test::number_field_of(word, f.key);
            // A plain number (a size, a percentage) and a bounded count try
            // their range as well; a count's bound beyond is its tool's.
            std::vector<std::string> texts = number_texts;
            if (by_hand.what == test::holds::number || by_hand.most > 0)
                texts.insert(texts.end(), {"-1", "100", "150", "9999999", twenty_digits});
            for (const std::string& text : texts) {
                SCOPED_TRACE("\"" + text + "\"");
                const walked w = run_once(
                    tools, word, std::string(by_hand.before) + std::string(f.key) + "~" + text, unit::mm);
                const std::string refusal = test::refusal_by_hand(by_hand, text);
                if (!refusal.empty()) {
                    ASSERT_FALSE(w.said.empty());
                    EXPECT_EQ(w.said.front(), refusal) << said_text(w);
                    EXPECT_TRUE(w.written.empty()) << w.written.begin()->first;
                } else {
                    EXPECT_FALSE(names_field(w, f.caption)) << said_text(w);
                }
            }
        }
    }
}

// No table declares a number row without saying what it holds: a row that
// holds a number is no row until it is counted or numbered, captioned and
// allowing (a compile error), and a number kept in a row of another shape
// (a carried member, a list's cell read by its tool) is declared as well.
TEST(number_walk, every_number_row_of_every_table_is_declared) {
    EXPECT_EQ(tools::undeclared_number_rows(), std::vector<std::string>{});
    // Every step word with a settings table is walked: the number rows of
    // the tools whose fields were read by their leading number.
    const auto fields = tools::number_fields();
    for (const auto& [word, key] :
         {std::pair{"add_text", "text_size"}, std::pair{"add_text", "increase_by"},
          std::pair{"ups", "job_desc_size"}, std::pair{"ups", "plate_desc_size"},
          std::pair{"single_copy", "job_desc_size"}, std::pair{"signature", "job_desc_size"},
          std::pair{"signature", "plate_desc_size"}, std::pair{"gang", "job_desc_size"},
          std::pair{"gang", "plate_desc_size"}, std::pair{"jpeg_pdf", "font_size"},
          std::pair{"join", "jpages"}, std::pair{"split", "font_size"},
          std::pair{"variable_data", "stroke_width"}}) {
        ASSERT_TRUE(fields.count(word)) << word;
        bool found = false;
        for (const auto& f : fields.at(word)) found = found || f.key == key;
        EXPECT_TRUE(found) << word << " " << key;
    }
}

// The census behind that check finds a held number from the settings type
// alone: one whose row says nothing of it, one no row names, one inside a
// member of the settings, while a declared row and a text are let be.
struct census_probe {
    struct margins {
        geometry::held_number weight = "1";
    };
    geometry::held_count copies = "2";
    geometry::held_number fill = "50";
    std::string title = "Job";
    margins inner;
    geometry::held_number spare;
};

TEST(number_walk, the_census_finds_each_held_number_no_row_declares) {
    using rows = scripts::setting_rows<census_probe, scripts::no_form>;
    const scripts::settings_table<census_probe, scripts::no_form> table({
        rows::number("copies", &census_probe::copies).counted("Copies"),
        rows::base_row("fill", scripts::setting_kind::text, &census_probe::fill),
        rows::text("title", &census_probe::title),
    });
    const census_probe probe;
    const auto at = [&probe](const void* member) {
        return "the held number at byte " +
               std::to_string(static_cast<const char*>(member) - reinterpret_cast<const char*>(&probe));
    };
    EXPECT_EQ(table.undeclared_held_numbers(),
              (std::vector<std::string>{"fill", at(&probe.inner.weight), at(&probe.spare)}));
}

// The fields that were read by the number their text begins with, each as
// the report of it ran: every case reported "created" before. Each is now
// refused naming the field and the text, nothing written; the refusals are
// written out here by hand.
TEST(number_walk, the_fields_once_read_by_their_leading_number_are_refused_by_name) {
    const std::string item = "variable_box~Text^10^10^Left^0^0^4^HW^1^10^0 0 0 1,None,";
    const std::string strip = "strip_box~10|10|Centre|";
    const struct {
        std::string word, line, refusal;
    } cases[] = {
        {"add_text", "text~Hi|text_size~2,5", "Size \"2,5\" is not a number."},
        {"add_text", "text~Hi|text_size~2abc", "Size \"2abc\" is not a number."},
        {"add_text", "text~Hi|text_size~1e999", "Size \"1e999\" is not a number."},
        {"add_text", "text~Hi|text_size~-5", "Size \"-5\" is not more than 0."},
        // A size of 0 wrote "0 Tf", a text nobody sees, and was "created".
        {"add_text", "text~Hi|text_size~0", "Size \"0\" prints no text: a text size must be more than 0."},
        {"split", "desc~Hi|font_size~0", "Font Size \"0\" is not more than 0."},
        {"color_strip", strip + "0|0|Hi|TEXT", "Row 1 Size \"0\" is not more than 0."},
        {"variable_data", "variable_box~Text^10^10^Left^0^0^4^HW^1^0^0 0 0 1,None,.25,100,100",
         "Row 1 Size \"0\" is not more than 0."},
        {"centre_pin", "auto_blanks~1|note_text~Hello|note_size~0", "Size \"0\" is not more than 0."},
        {"ups", "job_desc~Hello|job_desc_size~0", "Job description size \"0\" is not more than 0."},
        {"add_text", "text~Hi|text_size~", "Size is empty."},
        {"add_text", "text~Hi|increase_by~2,5", "Increase by \"2,5\" is not a number."},
        {"add_text", "text~Hi|increase_by~-5", "Increase by \"-5\" is less than 0."},
        {"add_text", "text~Hi|odd_even~0,0,0,1|pg_no~2.5|pg_qty~3",
         "Selected \"2.5\" is not a whole number."},
        {"ups", "job_desc~Hello|job_desc_size~2,5", "Job description size \"2,5\" is not a number."},
        {"ups", "job_desc~Hello|job_desc_size~2abc", "Job description size \"2abc\" is not a number."},
        {"ups", "job_desc~Hello|job_desc_size~1e999", "Job description size \"1e999\" is not a number."},
        {"ups", "job_desc~Hello|job_desc_size~-5", "Job description size \"-5\" is not more than 0."},
        {"single_copy", "job_desc~Hello|job_desc_size~2,5", "Job description size \"2,5\" is not a number."},
        {"signature", "job_desc~Hello|job_desc_size~-5", "Job description size \"-5\" is not more than 0."},
        {"gang", "job_desc~Hello|job_desc_size~2abc", "Job description size \"2abc\" is not a number."},
        {"centre_pin", "note_text~Hello|note_size~2abc", "Size \"2abc\" is not a number."},
        {"jpeg_pdf", "font_size~10,5", "Font Size \"10,5\" is not a number."},
        {"jpeg_pdf", "font_size~1e999", "Font Size \"1e999\" is not a number."},
        {"jpeg_pdf", "font_size~-5", "Font Size \"-5\" is not more than 0."},
        {"variable_data", item + "1abc,100,100", "Row 1 Stroke Width \"1abc\" is not a number."},
        {"variable_data", item + "-5,100,100", "Row 1 Stroke Width \"-5\" is less than 0."},
        {"variable_data", item + ".25,50abc,100", "Row 1 Fill Opacity \"50abc\" is not a number."},
        {"variable_data", item + ".25,100,1e999", "Row 1 Stroke Opacity \"1e999\" is not a number."},
        {"join", "jpages~2.5", "Pages to join \"2.5\" is not a whole number."},
        {"join", "jpages~1e999", "Pages to join \"1e999\" is not a whole number."},
        {"join", "jpages~abc", "Pages to join \"abc\" is not a whole number."},
        {"join", "jpages~1,2.5", "Pages to join \"2.5\" is not a whole number."},
        {"combine", "last_insert~1|after~1,5", "Insert Second PDF after \"1,5\": one page is asked for."},
        {"combine", "last_insert~1|after~abc",
         "Insert Second PDF after \"abc\": \"abc\" is not a page number."},
        {"combine", "last_replace~1|replace_page~2.5",
         "Replace page \"2.5\": \"2.5\" is not a page number or a range of pages."},
        {"combine", "last_replace~1|replace_page~abc",
         "Replace page \"abc\": \"abc\" is not a page number or a range of pages."},
        {"combine", "last_replace~1|replace_page~1-2.5",
         "Replace page \"1-2.5\": \"1-2.5\" is not a page number or a range of pages."},
        {"blank_page", "ablanks~1|pg_after~2.5", "After pages \"2.5\": \"2.5\" is not a page number."},
        {"blank_page", "ablanks~1|pg_after~abc", "After pages \"abc\": \"abc\" is not a page number."},
        {"blank_page", "ablanks~1|pg_after~1,2.5", "After pages \"1,2.5\": \"2.5\" is not a page number."},
        {"color_strip", strip + "2,5|12|Hi|TEXT", "Row 1 Angle \"2,5\" is not a number."},
        {"color_strip", strip + "-5|12|Hi|TEXT", "Row 1 Angle \"-5\" is less than 0."},
        {"color_strip", strip + "0|12abc|Hi|TEXT", "Row 1 Size \"12abc\" is not a whole number."},
        {"color_strip", strip + "0|2,5|Hi|TEXT", "Row 1 Size \"2,5\" is not a whole number."},
        {"split", "font_size~2,5", "Font Size \"2,5\" is not a number."},
        // A linear gradient's typed angle, once drawn at the 2 it begins with.
        {"shapes", "line_box~0,1,0,0,0,0|gradient_box~0 0 0 1^$1 0 0 0^|linear~1|ang_rad~2,5",
         "Angle \"2,5\" is not a number."},
        {"split", "font_size~2abc", "Font Size \"2abc\" is not a number."},
        {"split", "font_size~1e999", "Font Size \"1e999\" is not a number."},
        // A hand-edited script's control byte is shown, never left out of
        // the text quoted.
        {"scale", "values~1|s_width~1\x01|s_height~100", "Page Width \"1\\x01\" is not a number."},
        {"join", "jpages~2\x01", "Pages to join \"2\\x01\" is not a whole number."},
        {"duplicate", "times~3\x02", "times \"3\\x02\" is not a whole number."},
    };
    const auto tools = tools::builtin_tools();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word + " " + c.line);
        const walked w = run_once(tools, c.word, c.line, unit::mm);
        ASSERT_FALSE(w.said.empty());
        EXPECT_EQ(w.said.front(), c.refusal) << said_text(w);
        EXPECT_TRUE(w.written.empty()) << w.written.begin()->first;
    }
}

// What those fields read whole still runs, and each tool writes: a size
// with a fraction, a page in range, a list of pages, a range to replace.
TEST(number_walk, the_same_fields_read_whole_still_write) {
    const std::string item = "variable_box~Text^10^10^Left^0^0^4^HW^1^10^0 0 0 1,None,";
    const struct {
        std::string word, line;
    } cases[] = {
        {"add_text", "text~Hi|text_size~12.5|increase_by~0.5"},
        {"ups", "job_desc~Hello|job_desc_size~12.5"},
        {"single_copy", "job_desc~Hello|job_desc_size~"},
        {"variable_data", item + ".5,50,100"},
        {"join", "jpages~2"},
        {"join", "jpages~1,2;3,4"},
        {"blank_page", "ablanks~1|pg_after~1,3"},
        {"color_strip", "strip_box~10|10|Centre|30|12|Hi|TEXT"},
        {"split", "font_size~10.5"},
        {"shapes", "line_box~0,1,0,0,0,0|gradient_box~0 0 0 1^$1 0 0 0^|linear~1|ang_rad~22.5"},
    };
    const auto tools = tools::builtin_tools();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word + " " + c.line);
        const walked w = run_once(tools, c.word, c.line, unit::mm);
        EXPECT_FALSE(w.written.empty()) << said_text(w);
    }
}

// The refusal is one text for every field: the caption, the text as typed
// and what it is not.
TEST(number_walk, the_refusal_names_the_field_and_the_text) {
    using geometry::number_kind;
    EXPECT_EQ(geometry::read_typed_number(number_kind::whole, "Rows", "2,5", geometry::zero_or_more).refusal,
              "Rows \"2,5\" is not a whole number.");
    EXPECT_EQ(
        geometry::read_typed_number(number_kind::whole, "Rows", " 0.8 ", geometry::zero_or_more).refusal,
        "Rows \"0.8\" is not a whole number.");
    EXPECT_EQ(geometry::read_typed_number(number_kind::any, "Rotate", "20,5", geometry::any_length).refusal,
              "Rotate \"20,5\" is not a number.");
    EXPECT_EQ(geometry::read_typed_number(number_kind::whole, "Pages", "-5", geometry::zero_or_more).refusal,
              "Pages \"-5\" is less than 0.");
    EXPECT_EQ(geometry::read_typed_number(number_kind::any, "Fill Opacity", "", geometry::any_number).refusal,
              "Fill Opacity is empty.");
    // A whole number reads as itself, blanks and a sign aside; "4.0" is the
    // count 4 written with a point.
    const auto four =
        geometry::read_typed_number(number_kind::whole, "Rows", " +4.0 ", geometry::zero_or_more);
    ASSERT_TRUE(four.value);
    EXPECT_EQ(*four.value, 4);
    EXPECT_TRUE(
        geometry::read_typed_number(number_kind::whole, "Rows", "", geometry::zero_or_more).refusal.empty());
    EXPECT_EQ(geometry::read_typed_number(number_kind::whole, "Rows", "4mm", geometry::zero_or_more).refusal,
              "Rows \"4mm\" is not a whole number.");
}

// Multiple copies' rows as they were read: "2,5" made 2 rows and
// "0.8" as many as fit, each reported as created; now each is refused and
// nothing is written, while a whole count still lays out its row.
TEST(number_walk, multiple_copies_rows_are_read_whole) {
    const auto tools = tools::builtin_tools();
    for (const std::string text : {"2,5", "0.8", "abc"}) {
        const walked w = run_once(tools, "ups", "rows~" + text, unit::mm);
        ASSERT_FALSE(w.said.empty());
        EXPECT_EQ(w.said.front(), "Rows \"" + text + "\" is not a whole number.");
        EXPECT_TRUE(w.written.empty());
    }
    // One row of the fixture's A4 pages is what the default sheet holds.
    const walked one = run_once(tools, "ups", "rows~1", unit::mm);
    EXPECT_FALSE(one.written.empty()) << said_text(one);
}

}  // namespace
}  // namespace orvane
