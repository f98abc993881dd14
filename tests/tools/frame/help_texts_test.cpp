/*
 * Pins the built-in help windows: one test checks the table's size, its keys and a sample of
 * titles and text positions, the other the wording itself. Entries are looked up by key, and their
 * texts are compared through byte sizes, line counts, first and last lines and chosen passages. An
 * edit to a help text can therefore fail here even if it only touches blanks or line breaks.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

#include "tools/frame/help_texts.h"

namespace orvane {

TEST(help_texts, table_holds_34_windows_with_their_own_titles) {
    EXPECT_EQ(help_entries().size(), 34u);
    // The set drops repeated keys, so 34 here as well as in the table means that no two windows
    // share a key.
    std::set<std::string_view> keys;
    for (const auto& e : help_entries()) keys.insert(e.key);
    EXPECT_EQ(keys.size(), 34u);
    struct row {
        const char* key;
        const char* title;
        int top;
    };
    // Titles are compared as stored, including the small "i" in "SiGNATURE" and the missing blank
    // in "SECTIONS- Help".
    const row rows[] = {
        {"help_single", "SINGLE COPY - Help", 14},
        {"help_centre_pin", "CENTRE PIN & SECTIONS- Help", 14},
        {"help_signature", "SiGNATURE - Help", 14},
        {"help_ss_perfect", "EXTRACT - Help", 14},
        {"help_pagebox", "SPLIT - Help", 14},
        {"help_script", "DEFAULTS - Help", 14},
        {"help_pdf_info", "HELP PDF INFO - Help", 14},
        {"help_ups", "MULTIPLE COPIES - Help", 20},
        {"help_join", "JOIN - Help", 20},
    };
    for (const auto& r : rows) {
        // ASSERT stops the test at a missing key, before the null entry would be read below.
        const help_entry* e = find_help(r.key);
        ASSERT_NE(e, nullptr) << r.key;
        EXPECT_EQ(e->title, r.title);
        EXPECT_EQ(e->text_top, r.top) << r.key;
    }
    EXPECT_EQ(find_help("help_nothing"), nullptr);
}

TEST(help_texts, texts_are_kept_exactly) {
    // Counts breaks plus one, so "a\r\nb" is 2 lines and a text ending in a break would count an
    // empty last line.
    auto lines = [](std::string_view text) {
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    };
    const help_entry* single = find_help("help_single");
    EXPECT_EQ(lines(single->text), 51u);
    EXPECT_EQ(single->text.size(), 2203u);
    EXPECT_EQ(single->text.substr(0, 8), "USES :\r\n");
    // The blank before the break belongs to the text; trimming line ends would fail here.
    EXPECT_NE(single->text.find("necessary \r\n"), std::string_view::npos);
    EXPECT_NE(single->text.back(), '\n');
    struct row {
        const char* key;
        std::size_t lines;
        const char* last_line;
    };
    const row rows[] = {
        {"help_centre_pin", 38u,
         " 9.The output PDF file will be created with \"_imposed\" suffixed to the input file name. "},
        {"help_script", 33u, "     Click the Execute Script Button."},
        {"help_album_defaults", 31u,
         "11. Finally press the Save Defaults button to permanently store all the changes."},
        {"help_defaults", 29u,
         "11. Finally press the Save Defaults button to permanently store all the changes."},
        {"help_variable_data", 51u, "      the input file name. "},
        {"help_pdf_view", 29u, "     "},
        {"help_pagebox", 20u, "      to the input file name. "},
        {"help_signature", 56u, "proceed."},
        {"help_blank", 12u,
         " 3. The output PDF file will be created with \u201c_blank\u201d suffixed to the input file name. "},
    };
    for (const auto& r : rows) {
        const std::string_view text = find_help(r.key)->text;
        EXPECT_EQ(lines(text), r.lines) << r.key;
        // Takes what follows the last break; without one, npos + 1 wraps to 0 and the whole text
        // is compared.
        EXPECT_EQ(text.substr(text.rfind('\n') + 1), r.last_line) << r.key;
        EXPECT_EQ(text.substr(0, 8), "USES :\r\n") << r.key;
    }
    const std::string_view variable = find_help("help_variable_data")->text;
    EXPECT_NE(variable.find(
                  "\r\n      e.g.    Mr.[1] will give you the \"Mr.\" added to field 1 in the data file\r\n"),
              std::string_view::npos);
    EXPECT_NE(variable.find("\r\n 9. When you select \"Right,Left' or 'Bottom,Top', the barcode"),
              std::string_view::npos);
    // The folded-signature help: its three sections and the worked example.
    const std::string_view signature = find_help("help_signature")->text;
    // Pieces with a break on both sides match only as whole lines, the others anywhere.
    for (const char* piece :
         {"\r\nHOW TO\r\n", "\r\nNOTE :\r\n", "\r\n     1 2R 3 4 5R 6\r\n     7 8R 9R 10 11 12\r\n",
          "\".stp\"", "\"Load from\"", "\"Save as\"", "\"Impose Pages\"", "SCALE or RESIZE"})
        EXPECT_NE(signature.find(piece), std::string_view::npos) << piece;
    const help_entry* shapes = find_help("help_shapes");
    EXPECT_EQ(lines(shapes->text), 35u);
    EXPECT_EQ(shapes->text.size(), 1503u);
    EXPECT_EQ(shapes->text.back(), ' ');
}

}  // namespace orvane
