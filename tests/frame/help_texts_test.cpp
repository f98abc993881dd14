/*
 * Checks the help table against literals written out here, reaching it in two ways: help_entries()
 * is walked for rules that hold across the whole table, and find_help() fetches one window by key
 * so its text can be compared. The tests share no state, so they pass or fail alone and in any
 * order. They overlap on purpose of coverage: a window's line count, its last line, one whole line
 * and a longer block may each be pinned in a different test, so editing one text can mean updating
 * several rows. Comparisons are exact, down to blanks and line ends.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "frame/help_texts.h"

namespace orvane {

// The size alone would not notice a key entered twice, since 33 distinct keys and one repeat still
// make 34 entries. Collecting the keys in a set drops repeats, so both counts can be 34 only when
// no two entries share a key.
TEST(help_texts, table_holds_34_windows_with_their_own_titles) {
    EXPECT_EQ(help_entries().size(), 34u);
    std::set<std::string_view> keys;
    for (const auto& e : help_entries()) keys.insert(e.key);
    EXPECT_EQ(keys.size(), 34u);
    struct row {
        const char* key;
        const char* title;
        int top;
    };
    // A sample of the windows, not the whole table. Titles are pinned as they stand, including the
    // missing blank before the hyphen in "SECTIONS- Help", and the rows cover both text_top values
    // used here, 14 and 20.
    const row rows[] = {
        {"help_single", "SINGLE COPY - Help", 14},
        {"help_centre_pin", "CENTRE PIN & SECTIONS- Help", 14},
        {"help_signature", "SIGNATURE - Help", 14},
        {"help_ss_perfect", "EXTRACT - Help", 14},
        {"help_pagebox", "ADD PAGE BOXES - Help", 14},
        {"help_script", "DEFAULTS - Help", 14},
        {"help_pdf_info", "HELP PDF INFO - Help", 14},
        {"help_ups", "MULTIPLE COPIES - Help", 20},
        {"help_join", "JOIN - Help", 20},
    };
    for (const auto& r : rows) {
        const help_entry* e = find_help(r.key);
        // The fatal form is needed because the next lines read through the pointer; an unknown key
        // ends the test here with the key in the message.
        ASSERT_NE(e, nullptr) << r.key;
        EXPECT_EQ(e->title, r.title);
        EXPECT_EQ(e->text_top, r.top) << r.key;
    }
    // A key that is not in the table has to give a null pointer, not some default entry; the null
    // checks in these tests rely on that.
    EXPECT_EQ(find_help("help_nothing"), nullptr);
}

TEST(help_texts, texts_are_kept_exactly) {
    // Counts line feeds and adds one for the last line, which has no line end of its own: "a\r\nb"
    // holds one line feed and gives 2. An empty text would give 1.
    auto lines = [](std::string_view text) {
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    };
    const help_entry* single = find_help("help_single");
    EXPECT_EQ(lines(single->text), 51u);
    // The size is in chars and includes the line ends. With 51 lines there are 50 line feeds, and
    // each carriage return counts as well, so changing the line ends alone would change this
    // number.
    EXPECT_EQ(single->text.size(), 2203u);
    EXPECT_EQ(single->text.substr(0, 8), "USES :\r\n");
    // Pins the blank that stands before the line end. An editor that strips trailing blanks would
    // break this check, the size above and several last lines below.
    EXPECT_NE(single->text.find("necessary \r\n"), std::string_view::npos);
    // The text must not end in a line feed, or the count above would include an empty last line.
    EXPECT_NE(single->text.back(), '\n');
    struct row {
        const char* key;
        std::size_t lines;
        const char* last_line;
    };
    // The last lines keep their trailing blanks, and the one for help_pdf_view is nothing but five
    // blanks. Curly quotes are compared byte for byte, so the table has to hold them in the same
    // encoding as these literals.
    const row rows[] = {
        {"help_centre_pin", 40u,
         " 9.The output PDF file will be created with \"_imposed\" suffixed to the input file name. "},
        {"help_script", 33u, "     Click the Execute Script Button."},
        {"help_album_defaults", 31u,
         "11. Finally press the Save Defaults button to permanently store all the changes."},
        {"help_defaults", 29u,
         "11. Finally press the Save Defaults button to permanently store all the changes."},
        {"help_variable_data", 53u, "      the input file name. "},
        {"help_pdf_view", 29u, "     "},
        {"help_pagebox", 20u, "      to the input file name. "},
        {"help_signature", 56u, "proceed."},
        {"help_blank", 12u,
         " 3. The output PDF file will be created with \u201c_blank\u201d suffixed to the input file name. "},
    };
    for (const auto& r : rows) {
        const std::string_view text = find_help(r.key)->text;
        EXPECT_EQ(lines(text), r.lines) << r.key;
        // Takes what follows the last line feed. In a text without one, rfind gives npos, and
        // adding 1 wraps to 0, so the whole text would be compared as its last line.
        EXPECT_EQ(text.substr(text.rfind('\n') + 1), r.last_line) << r.key;
        // "USES :" is 6 chars and the line end 2, hence 8: the heading has to stand alone on the
        // first line and be closed by CR LF.
        EXPECT_EQ(text.substr(0, 8), "USES :\r\n") << r.key;
    }
    const std::string_view variable = find_help("help_variable_data")->text;
    // The line ends on both sides are part of the search, so the example must fill exactly one
    // line, indentation included.
    EXPECT_NE(variable.find(
                  "\r\n      e.g.    Mr.[1] will give you the \"Mr.\" added to field 1 in the data file\r\n"),
              std::string_view::npos);
    EXPECT_NE(variable.find("\r\n 9. When you select \"Right,Left' or 'Bottom,Top', the barcode"),
              std::string_view::npos);
    // The folded-signature help: its three sections and the worked example.
    const std::string_view signature = find_help("help_signature")->text;
    // Pieces bounded by "\r\n" must stand as whole lines, while the others may occur anywhere in
    // the text. The two rows of page numbers form one piece, so they must follow each other
    // directly.
    for (const char* piece :
         {"\r\nHOW TO\r\n", "\r\nNOTE :\r\n", "\r\n     1 2R 3 4 5R 6\r\n     7 8R 9R 10 11 12\r\n",
          "\".stp\"", "\"Load from\"", "\"Save as\"", "\"Impose Pages\"", "SCALE or RESIZE"})
        EXPECT_NE(signature.find(piece), std::string_view::npos) << piece;
    const help_entry* shapes = find_help("help_shapes");
    EXPECT_EQ(lines(shapes->text), 36u);
    EXPECT_EQ(shapes->text.size(), 1572u);
    // The last char is a blank that the size of 1572 includes, so trimming the text would fail
    // both checks.
    EXPECT_EQ(shapes->text.back(), ' ');
}

// Every help window in one table: its line count and one line that must stand
// whole, so a text that loses, gains or rewraps lines is caught.
TEST(help_texts, every_text_has_its_line_count_and_a_whole_line) {
    // Cuts only at CR LF, so a lone CR or LF stays inside its line for the loop below to find. It
    // returns at least one line, even for an empty text, which makes front() and back() valid. The
    // lines are views into the text and copy nothing.
    auto split_lines = [](std::string_view text) {
        std::vector<std::string_view> lines;
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find("\r\n", start);
            lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
            if (end == std::string_view::npos) return lines;
            // Steps over both chars of the line end. If the text ended in CR LF, start would equal
            // its size, the next search would fail and substr would give one empty last line.
            start = end + 2;
        }
    };
    struct row {
        const char* key;
        std::size_t lines;
        const char* line;
    };
    // One row per window. Line counts that also appear in the exact-text test must agree with it,
    // for example 40 for help_centre_pin, so a change in length is made in both places.
    const row rows[] = {
        {"help_single", 51u,
         "13. The output PDF file will be created with \"_single\" suffixed to the input file name."},
        {"help_ups", 46u, " 2. Bleed is the bleed already inside each page: the copies are cut that far"},
        {"help_centre_pin", 40u,
         " 9.The output PDF file will be created with \"_imposed\" suffixed to the input file name. "},
        {"help_signature", 56u, "     Sides is the number of sides per signature."},
        {"help_gang", 36u, "10. The output PDF file will be created with \"_gang\" suffixed to"},
        {"help_manual", 28u, "     back pages and click \"Create PDF\": the file gets \"_manual_back\"."},
        {"help_tile", 22u, " 7. The output file is named after the input file with \"_tiled\" added."},
        {"help_ss_perfect", 22u,
         " 1. Choose the type of spreads: \"Saddle Stitch\" or \"Section Sewed Perfect\"."},
        {"help_page", 39u, " 2. Replace, Delete or Insert page/pages."},
        {"help_combine", 50u, " 1. Combine two or more PDF files into one."},
        {"help_duplicate", 22u, " 1. Duplicate a specified page specified number of times."},
        {"help_blank", 12u, " 1. Insert blank pages at different places in the PDF file."},
        {"help_blank_pdf", 13u, " 1. Create pdf of specified size and required number of blank pages."},
        {"help_split", 34u, "     \"First page is a Cover Page\"."},
        {"help_join", 49u,
         " 7. \"Merge last page as background\", or \"as foreground\", merges the last page with all"},
        {"help_scale", 36u, "10. The output file is named after the input file with \"_scaled\" added."},
        {"help_resize", 28u, " 8. The output file is named after the input file with \"_resized\" added."},
        {"help_rotate", 20u, " 1. Rotate selected pages of a PDF file by the specified angle."},
        {"help_opacity", 16u, " 1.  Set Opacity of selected pages"},
        {"help_pagebox", 20u, " 1.  Add MediaBox, ArtBox, CropBox, BleedBox and TrimBox"},
        {"help_opa", 26u, " 1. Add OPA Registration Dots on all pages of a PDF file."},
        {"help_color_strip", 32u, "     b. CMYK   : 100% CMYK boxes and CMYK text in appropriate color."},
        {"help_add_text", 41u, "12. The output PDF file will be created with \u201c_text\u201d suffixed to"},
        {"help_shapes", 36u, " 7.  The output PDF file will be created with \"_shapes\" suffixed"},
        {"help_variable_data", 53u,
         "      e.g.    Mr.[1] will give you the \"Mr.\" added to field 1 in the data file"},
        {"help_data_generator", 45u, "      e.g. Skip 2 Every 3 would give 1,2,3,6,7,8,11,12,13 etc."},
        {"help_page_labels", 21u, " 5. To delete a Page Label, select the row and click the Delete button."},
        {"help_bookmarks", 24u, " 6. To delete a bookmark, select the row and click the Delete button."},
        {"help_jpeg_pdf", 45u,
         "     photo whose proportions are not the cell's; only Fill Color keeps a photo's"},
        {"help_pdf_info", 20u,
         "     The output PDF file will be created with \u201c_Std\u201d suffixed to the input file name. "},
        {"help_pdf_view", 29u, " 1. View a PDF"},
        {"help_script", 33u, " 1.  To record actions as a Script."},
        {"help_defaults", 29u, " 1.  Create different Paper sizes"},
        {"help_album_defaults", 31u, " 1.  Create different Album formats"},
    };
    // Gathers the keys that have a row, for the check in the other direction after the loop.
    std::set<std::string_view> covered;
    for (const auto& r : rows) {
        covered.insert(r.key);
        const help_entry* e = find_help(r.key);
        ASSERT_NE(e, nullptr) << r.key;
        const std::vector<std::string_view> lines = split_lines(e->text);
        EXPECT_EQ(lines.size(), r.lines) << r.key;
        // Compares against complete lines instead of searching the text, so an added word, a
        // changed indent or a lost trailing blank fails even when the wording is still there.
        const bool has_line = std::find(lines.begin(), lines.end(), std::string_view(r.line)) != lines.end();
        EXPECT_TRUE(has_line) << r.key << " lacks the whole line: " << r.line;
        EXPECT_EQ(lines.front(), "USES :") << r.key;
        EXPECT_NE(std::find(lines.begin(), lines.end(), "HOW TO"), lines.end()) << r.key;
        // CR LF is the only line end, and the text stops without one.
        EXPECT_FALSE(lines.back().empty()) << r.key;
        for (const std::string_view line : lines)
            EXPECT_EQ(line.find_first_of("\r\n"), std::string_view::npos) << r.key << ": " << line;
    }
    // The rows above prove that their keys exist; this proves that each table entry has a row. A
    // window added without one fails here by name.
    for (const auto& e : help_entries()) EXPECT_TRUE(covered.count(e.key)) << e.key;
}

// What a newcomer needs and was never told, word for word: the two ways of
// printing both sides on one sheet and the turn each takes, the other
// layouts and marks of multiple copies, what the gang's job description
// prints and under which packing, the camera's turned portraits, the creep
// per sheet and a data file read by its tabs.
TEST(help_texts, newcomers_are_told_what_the_tool_does) {
    // A block runs over several lines with its line ends and indents, so moving one word to the
    // next line fails just like changing it. Step numbers inside a block are pinned too: the
    // help_ups block fixes steps 8 to 15 in that order.
    const struct {
        const char* key;
        const char* block;
    } rows[] = {
        {"help_ups",
         " 8. Tick Duplex for duplex printing.\r\n"
         " 9. Tick Work & Turn to print both sides of the job on one sheet: each page's\r\n"
         "     back is the page after it, the fronts fill the left half of the sheet and\r\n"
         "     their backs the right half, each back behind its own front.\r\n"
         "     Turn over the side edge.\r\n"
         "10. Tick Work & Tumble for the same with the fronts in the lower half of the\r\n"
         "     sheet and their backs in the upper half. Tumble over the gripper edge.\r\n"
         "     Both need an even number of pages. The Centre Margin is the gap between the\r\n"
         "     two halves (leave it blank to centre them); tick Fill Blanks to leave the\r\n"
         "     spare cells of the last sheet blank instead of repeating its pages.\r\n"
         "11. Tick Head-Head to place the copies of every second row head to head (of\r\n"
         "     every second column when the copies are turned a quarter turn).\r\n"
         "12. Tick Mixed Layout for cards: each page fills its own sheet with a grid of\r\n"
         "     copies and, in the room the grid leaves to its right or above it, a strip\r\n"
         "     of copies turned a quarter turn. With Duplex every second page is a back\r\n"
         "     sheet, mirrored so that each card backs the card of the page before it.\r\n"
         "     Mixed Layout, Head-Head, Work & Turn and Work & Tumble exclude one another.\r\n"
         "13. Tick Auto Rotate to turn the page where that gives more columns and rows.\r\n"
         "14. Tick Cut Marks for automatic cut marks around the block of copies; tick\r\n"
         "     Inner as well for cut marks on every edge of every copy.\r\n"
         "15. Tick OPA Marks for the OPA register circles on every sheet, placed by the\r\n"
         "     Side Margin, Top Margin and White Margin.\r\n"},
        {"help_gang",
         " 8. Type a Job description to print it on every sheet, standing on end beside\r\n"
         "     the right side of the pages, in the size typed after it; [filename], [page]\r\n"
         "     and [date] are filled in, and a click on Job opens a larger box to type in.\r\n"
         "     Only Size Wise prints it: Height Wise and Width Wise print no descriptions\r\n"
         "     and no colour strips.\r\n"},
        {"help_jpeg_pdf",
         " 3. The list shows each JPEG with its size and resolution, and any warnings.\r\n"
         "     Tick \"Check Orientation\" for photos taken with the camera turned: the camera\r\n"
         "     stores such a portrait on its side and notes the turn, and without the tick\r\n"
         "     the photo is listed and printed on its side.\r\n"
         "\r\n"
         " 4. To combine"},
        {"help_centre_pin",
         " 6. Specify Creep value to adjust for paper thickness if desired. The Creep value\r\n"
         "     is per sheet: the outer sheet of each section is not moved, and each sheet\r\n"
         "     inside it is moved one Creep value more than the sheet around it.\r\n"
         "     Adjustments are done by shifting the pages towards the spine. If adjustments\r\n"
         "     are to be done by scaling, tick the Scale box.\r\n"
         "\r\n"
         " 7. Specify the colors for the Cut Marks.\r\n"},
        {"help_variable_data",
         "      click on Data File and select the Tab Delimited file. The fields of a line\r\n"
         "      are read between its tabs: a file with no tab on any line (a comma-separated\r\n"
         "      file) gives one field a line, and a message says so.\r\n"
         "      Then select the field in Select Field:"},
    };
    for (const auto& r : rows)
        EXPECT_NE(find_help(r.key)->text.find(r.block), std::string_view::npos) << r.key;
}

// Two lines that once carried typing slips ("Sepcify", "second filed") read
// as meant, whole.
TEST(help_texts, slips_of_typing_are_mended) {
    // Each line carries its closing CR LF, so nothing may follow the corrected words on the same
    // line.
    const struct {
        const char* key;
        const char* line;
    } rows[] = {
        {"help_centre_pin", " 2. Specify the number of pages per section for a Section Sewed book.\r\n"},
        {"help_variable_data", "                [2] will give you the second field in the data file.\r\n"},
    };
    for (const auto& r : rows)
        EXPECT_NE(find_help(r.key)->text.find(r.line), std::string_view::npos) << r.key;
    // Read across line ends: a word said twice over one ("the\r\n the").
    for (const auto& e : help_entries()) {
        // A copy, because the next two steps rewrite the text and the table entry must stay as it
        // is.
        std::string flat(e.text);
        // Line ends become blanks first, so that the indent after them joins the same run of
        // blanks and the next step can shrink it.
        for (std::size_t at = 0; (at = flat.find("\r\n", at)) != std::string::npos;) flat.replace(at, 2, " ");
        // The position does not advance after an erase, so a run of any length shrinks to one
        // blank. For example, "the", a line end, six blanks and "the " first has seven blanks
        // between the words and ends as "the the ", which the list below catches.
        for (std::size_t at = 0; (at = flat.find("  ", at)) != std::string::npos;) flat.erase(at, 1);
        // These are plain substrings, so the blanks matter: "Creat " does not match "Create", and
        // " filed " matches only the separate word.
        for (const char* slip :
             {"Sepcify", " filed ", "specifythe", "the the ", "requried", "Creat ", "quandrant",
              "orinetation", "particulare", "reclling", "specificed", "MedaiBox", "buttin"})
            EXPECT_EQ(flat.find(slip), std::string::npos) << e.key << ": " << slip;
    }
}

// The steps of every help text are numbered one after the other, each
// number once.
TEST(help_texts, steps_are_numbered_one_after_the_other) {
    for (const auto& e : help_entries()) {
        SCOPED_TRACE(std::string(e.key));
        // The numbers that begin the lines of the HOW TO part, up to the
        // next heading.
        const std::size_t how = e.text.find("HOW TO");
        // The search starts at the heading, so numbers listed under USES are not mixed with the
        // steps, which start their own count.
        if (how != std::string_view::npos) {
            std::vector<int> steps;
            std::size_t at = how;
            while ((at = e.text.find("\r\n", at)) != std::string_view::npos) {
                // Moves to the start of the next line, which also lets the following search find a
                // new line end instead of the same one.
                at += 2;
                std::size_t k = at;
                while (k < e.text.size() && e.text[k] == ' ') ++k;
                std::size_t digits = k;
                while (digits < e.text.size() && e.text[digits] >= '0' && e.text[digits] <= '9') ++digits;
                // Only digits followed directly by a full stop make a step. "10. The output" gives
                // 10, while the example row "     1 2R 3 4 5R 6" begins with a 1 followed by a
                // blank and is passed over.
                if (digits > k && digits < e.text.size() && e.text[digits] == '.')
                    steps.push_back(std::stoi(std::string(e.text.substr(k, digits - k))));
                // Only a heading at the very start of a line ends the part; an indented NOTE is
                // read as ordinary text. Numbers after the heading belong to another list and
                // would break the sequence.
                if (e.text.substr(at).starts_with("NOTE") || e.text.substr(at).starts_with("USES")) break;
            }
            // Compares neighbours: 1, 2, 4 fails at index 2 because 4 is not 3, and a repeated
            // number fails too. Starting at 1 keeps k - 1 in range, and with one step or none
            // there is nothing to compare.
            for (std::size_t k = 1; k < steps.size(); ++k) EXPECT_EQ(steps[k], steps[k - 1] + 1) << k;
        }
    }
}

}  // namespace orvane
