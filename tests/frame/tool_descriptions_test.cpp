// Every tool window's place in the shared frame, one row per window: its
// key, title, captions, texts, help window, the parts of the frame it uses
// and what it does after each file while a script runs. A change to any
// tool's description must show up here.

#include <gtest/gtest.h>
#include <set>
#include <string>

#include "app/main_menu_catalogue.h"
#include "frame/help_texts.h"
#include "frame/tool_run.h"
#include "state/app_state.h"
#include "tools/album/album_engine.h"
#include "tools/data/data_generator/data_generator_settings.h"
#include "tools/document/bookmarks/bookmarks_engine.h"
#include "tools/document/page_labels/page_labels_engine.h"
#include "tools/imposition/centre_pin/centre_pin_engine.h"
#include "tools/imposition/gang/gang_tool.h"
#include "tools/imposition/manual/manual_engine.h"
#include "tools/imposition/signatures/signature_engine.h"
#include "tools/imposition/single_copy/single_copy_output.h"
#include "tools/imposition/ss_perfect/ss_perfect_engine.h"
#include "tools/imposition/tile/tile_engine.h"
#include "tools/imposition/ups/ups_output.h"
#include "tools/inspect/pdf_viewer/viewer_document.h"
#include "tools/marks/color_strip/color_strip_engine.h"
#include "tools/marks/opa_marks/opa_marks_engine.h"
#include "tools/pages/add_text/add_text_output.h"
#include "tools/pages/blank_pages/blank_pages_engine.h"
#include "tools/pages/blank_pdf/blank_pdf.h"
#include "tools/pages/combine/combine_engine.h"
#include "tools/pages/document_pages/document_pages_engine.h"
#include "tools/pages/duplicate/duplicate_engine.h"
#include "tools/pages/join/join_engine.h"
#include "tools/pages/opacity/opacity_engine.h"
#include "tools/pages/pagebox/pagebox_engine.h"
#include "tools/pages/resize/resize_engine.h"
#include "tools/pages/rotate/rotate_engine.h"
#include "tools/pages/scale/scale_engine.h"
#include "tools/pages/shapes/shapes_engine.h"
#include "tools/pages/split/split_engine.h"
#include "tools/pages/variable_data/variable_data_output.h"

namespace orvane {
namespace {

// What a window differs in from the whole frame: the defaults below are
// the frame of the imposition and page tools.
struct frame_row {
    // Names the row in failure traces and is what the menu test looks rows up by. It is not
    // compared with the description, because two windows can share one key: signature and
    // signature_lite both carry the key "signature". It has to stay unique in the table.
    const char* window;  // the window, as the launcher and scripts know it
    // A plain function pointer without arguments, so a tool whose description comes out of an
    // engine that needs a state gets a small wrapper below. The test calls it anew for its row, so
    // no description is kept between rows.
    tool_description (*make)();
    // Checked twice, against the description and against the menu entry that opens the window. A
    // key changed in one of the three places fails a test here.
    const char* key;
    // Also checked against both the description and the menu, letter for letter, so the capitals
    // of "MULTIPLE COPIES" or "GANG" count.
    const char* title;
    // Independent of the title: the ups window is titled "MULTIPLE COPIES" but has the caption
    // "Impose Pages", which several imposition tools share.
    const char* caption;
    // Goes with the way the window gets its files. The rows that take none from a dialog or a drop
    // in the usual way, blank_pdf and data_generator, leave it empty.
    const char* prompt;
    // A suffix that is given includes the extension, since output_name puts it straight after the
    // bare name: "report.pdf" with "_ups.pdf" gives "report_ups.pdf".
    const char* suffix;
    // The space at the end belongs to the text: "Text added to " and " files." leave room for a
    // count between them, as in "Text added to 3 files." Trimming either string would run the
    // number into a word.
    const char* plural_prefix;
    // Begins with its own space where it is given, for the same reason. With an empty prefix the
    // count opens the sentence, as in "3 files tiled."
    const char* plural_text;
    // Written out in each row because it cannot be derived from the key: blank_page uses
    // "help_blank", opa_marks uses "help_opa" and single_copy uses "help_single". It is checked in
    // the description and then used to find the help entry.
    const char* help_key;
    // Not part of the tool description. It is compared with the entry that find_help returns for
    // help_key, so it catches a key that exists but leads to another tool's help.
    const char* help_title;
    // Which test decides whether a dragged path looks like a PDF. The default reads the text
    // between the first dots of the path, so "/home/u/v1.2/job.pdf" is turned down; rotate,
    // opacity and pagebox look at the ending and accept it.
    drag_test drag = drag_test::first_dots;
    // How input reaches the tool. Combine and jpeg_pdf keep a list of their own, blank_pdf runs at
    // once, and data_generator takes no files; the other rows rely on this default.
    file_intake intake = file_intake::drop_and_dialog;
    // Separate from the intake: the two tools with their own list and data_generator have no file
    // field, while blank_pdf keeps it although it runs at once.
    bool has_file_field = true;
    // Off for blank_pdf and data_generator, the two windows that do not work through a list of
    // input files.
    bool has_progress = true;
    // Off for manual, data_generator and pdf_view, so these windows are not offered as steps of a
    // script. A new window is expected to be scriptable unless its row says otherwise.
    bool scriptable = true;
    // Off for manual, color_strip, shapes and pdf_view. This is the ordinary run; whether the
    // reader is emptied while a script runs is told by script_reset_reader further down.
    bool reset_reader_each_file = true;
    // With the default, a failed file is reported and the run goes on to the next one. Ups is the
    // one row that sets it, so there the files after a failure are left undone.
    bool failure_ends_run = false;
    // Whether outputs take the place of inputs in the list when no script is involved. Only the
    // page row sets it; elsewhere a second run in normal mode starts from the same inputs as the
    // first.
    bool normal_replaces_input = false;
    // After each file while a script is recorded or replayed.
    bool script_replaces_input = true;
    // Set for ss_perfect, join and opa_marks. Where it is off, the caption of the last working
    // stage stays on the window between script steps.
    bool script_reset_caption = false;
    // Puts the value of the bar back, which is a separate matter from hiding it: join hides the
    // bar but leaves this off, and opa_marks does both.
    bool script_reset_progress_value = false;
    // Set for join and opa_marks. In the other rows the bar keeps the state the last file left it
    // in while a script runs.
    bool script_hide_progress = false;
    // The script counterpart of reset_reader_each_file. The two can differ: most rows empty the
    // reader after each file in normal mode and leave it alone in a script, and opa_marks does it
    // in both.
    bool script_reset_reader = false;
};

// The table wants a function without arguments, but this engine can only be made from an
// app_state. A state with its default values lives for the length of the call; the engine goes
// with it and just the description is returned, by value.
tool_description document_pages_description() {
    app_state state;
    return make_document_pages_engine(state).description;
}

// Same wrapping as above for the lite signature engine. Its row expects exactly what the row of
// the full signature window expects, so the two descriptions have to be changed together.
tool_description signature_lite_description() {
    app_state state;
    return make_signature_lite_engine(state).description;
}

// Held outside the table and used by the blank_page row alone.
constexpr const char* blank_prompt = "Select PDF files to insert blank pages";

// Designated initialisers have to follow the order in which frame_row declares its members, so
// moving a member there means reordering the rows too. A flag left out takes the default from
// frame_row. The text members have no default: one left out would be a null pointer and not an
// empty text, which is why the rows write out even the empty ones. A new tool needs a row here
// before the menu can list it.
const frame_row rows[] = {
    {.window = "single_copy",
     .make = single_copy_tool_description,
     .key = "single_copy",
     .title = "Impose Single Copy",
     .caption = "Impose Single Copy",
     .prompt = "Select PDF files to be imposed for Single Copy",
     .suffix = "_single.pdf",
     .plural_prefix = "",
     .plural_text = " files imposed for single copy.",
     .help_key = "help_single",
     .help_title = "SINGLE COPY - Help"},
    // Its own run leaves the caption, the bar and the reader as they are
    // while a script runs, and a failed file ends the run.
    {.window = "ups",
     .make = ups_tool_description,
     .key = "ups",
     .title = "MULTIPLE COPIES",
     .caption = "Impose Pages",
     .prompt = "Select PDF files to be modified",
     .suffix = "_ups.pdf",
     .plural_prefix = "",
     .plural_text = " files imposed.",
     .help_key = "help_ups",
     .help_title = "MULTIPLE COPIES - Help",
     .failure_ends_run = true},
    {.window = "centre_pin",
     .make = centre_pin_tool_description,
     .key = "centre_pin",
     .title = "Centre Pin Books & Sections",
     .caption = "Impose Pages",
     .prompt = "Select PDF files to be modified",
     .suffix = "_imposed.pdf",
     .plural_prefix = "",
     .plural_text = " files imposed.",
     .help_key = "help_centre_pin",
     .help_title = "CENTRE PIN & SECTIONS- Help"},
    // Both signature windows leave caption, bar and reader alone while a
    // script runs: their readers and writers empty their own tables.
    {.window = "signature",
     .make = signature_tool_description,
     .key = "signature",
     .title = "Folded Signatures",
     .caption = "Impose Folded Signatures",
     .prompt = "Select PDF files to impose as folded signatures",
     .suffix = "",
     .plural_prefix = "",
     .plural_text = " files imposed.",
     .help_key = "help_signature",
     .help_title = "SIGNATURE - Help"},
    {.window = "signature_lite",
     .make = signature_lite_description,
     .key = "signature",
     .title = "Folded Signatures",
     .caption = "Impose Folded Signatures",
     .prompt = "Select PDF files to impose as folded signatures",
     .suffix = "",
     .plural_prefix = "",
     .plural_text = " files imposed.",
     .help_key = "help_signature",
     .help_title = "SIGNATURE - Help"},
    {.window = "gang",
     .make = gang_tool_description,
     .key = "gang",
     .title = "GANG",
     .caption = "Impose Pages",
     .prompt = "Select PDF files to gang up",
     .suffix = "_gang.pdf",
     .plural_prefix = "",
     .plural_text = "",
     .help_key = "help_gang",
     .help_title = "GANG - Help"},
    {.window = "manual",
     .make = manual_tool_description,
     .key = "manual",
     .title = "Manual Imposition",
     .caption = "Impose Pages",
     .prompt = "Select PDF file to impose",
     .suffix = "",
     .plural_prefix = "",
     .plural_text = "",
     .help_key = "help_manual",
     .help_title = "MANUAL IMPOSITION - Help",
     .scriptable = false,
     .reset_reader_each_file = false},
    {.window = "tile",
     .make = tile_tool_description,
     .key = "tile",
     .title = "Tile Pages",
     .caption = "Tiled Pages",
     .prompt = "Select PDF files to tile",
     .suffix = "",
     .plural_prefix = "",
     .plural_text = " files tiled.",
     .help_key = "help_tile",
     .help_title = "TILE - Help"},
    {.window = "ss_perfect",
     .make = ss_perfect_tool_description,
     .key = "ss_perfect",
     .title = "Saddle Stitch to Perfect",
     .caption = "Saddle Stitch to Perfect",
     .prompt = "Select PDF files to convert from saddle stitch to perfect",
     .suffix = "",
     .plural_prefix = "",
     .plural_text = " files created in Perfect Order.",
     .help_key = "help_ss_perfect",
     .help_title = "EXTRACT - Help",
     .script_reset_caption = true},
    {.window = "page",
     .make = document_pages_description,
     .key = "page",
     .title = "Document Pages",
     .caption = "Extract PDF",
     .prompt = "Select PDF files for Document Pages",
     .suffix = "",
     .plural_prefix = "",
     .plural_text = " PDFs separated into B&W and Color pages.",
     .help_key = "help_page",
     .help_title = "PAGES - Help",
     .normal_replaces_input = true},
    {.window = "combine",
     .make = combine_description,
     .key = "combine",
     .title = "Combine PDF",
     .caption = "Combine PDF",
     .prompt = "Select PDF files to combine",
     .suffix = "",
     .plural_prefix = "",
     .plural_text = "",
     .help_key = "help_combine",
     .help_title = "COMBINE - Help",
     .intake = file_intake::own_list,
     .has_file_field = false},
    {.window = "duplicate",
     .make = duplicate_tool_description,
     .key = "duplicate",
     .title = "Duplicate Page",
     .caption = "Duplicate Pages",
     .prompt = "Select PDF files to duplicate pages",
     .suffix = "_duplicated.pdf",
     .plural_prefix = "Pages duplicated from ",
     .plural_text = " files.",
     .help_key = "help_duplicate",
     .help_title = "DUPLICATE - Help"},
    {.window = "blank_page",
     .make = blank_pages_tool_description,
     .key = "blank_page",
     .title = "Blank Pages",
     .caption = "Add Blank Pages",
     .prompt = blank_prompt,
     .suffix = "_blank.pdf",
     .plural_prefix = "",
     .plural_text = " files created with blank pages.",
     .help_key = "help_blank",
     .help_title = "BLANK PAGE - Help"},
    {.window = "blank_pdf",
     .make = blank_pdf_tool_description,
     .key = "blank_pdf",
     .title = "BLANK PDF",
     .caption = "Create BLANK PDF",
     .prompt = "",
     .suffix = "",
     .plural_prefix = "",
     .plural_text = "",
     .help_key = "help_blank_pdf",
     .help_title = "BLANK PDF - Help",
     .intake = file_intake::run_at_once,
     .has_progress = false},
    {.window = "split",
     .make = split_tool_description,
     .key = "split",
     .title = "Split Pages",
     .caption = "Split Pages",
     .prompt = "Select PDF files to split",
     .suffix = "",
     .plural_prefix = "",
     .plural_text = " split files created.",
     .help_key = "help_split",
     .help_title = "SPLIT - Help"},
    {.window = "join",
     .make = join_tool_description,
     .key = "join",
     .title = "Join Pages",
     .caption = "Join Pages",
     .prompt = "Select PDF files to be Joined",
     .suffix = "_joined.pdf",
     .plural_prefix = "",
     .plural_text = " files joined",
     .help_key = "help_join",
     .help_title = "JOIN - Help",
     .script_reset_caption = true,
     .script_hide_progress = true},
    {.window = "scale",
     .make = scale_tool_description,
     .key = "scale",
     .title = "Scale Pages",
     .caption = "Scale Pages",
     .prompt = "Select PDF files to scale",
     .suffix = "_scaled.pdf",
     .plural_prefix = "",
     .plural_text = " files scaled.",
     .help_key = "help_scale",
     .help_title = "SCALE - Help"},
    {.window = "resize",
     .make = resize_tool_description,
     .key = "resize",
     .title = "Resize Pages",
     .caption = "Resize Pages",
     .prompt = "Select PDF files to resize",
     .suffix = "",
     .plural_prefix = "",
     .plural_text = " files resized",
     .help_key = "help_resize",
     .help_title = "RESIZE - Help"},
    {.window = "rotate",
     .make = rotate_tool_description,
     .key = "rotate",
     .title = "Rotate or Flip Pages",
     .caption = "Rotate Pages",
     .prompt = "Select PDF files to rotate or flip",
     .suffix = "",
     .plural_prefix = "",
     .plural_text = " Rotated files created.",
     .help_key = "help_rotate",
     .help_title = "ROTATE - Help",
     .drag = drag_test::ends_with_pdf},
    {.window = "opacity",
     .make = opacity_tool_description,
     .key = "opacity",
     .title = "Set Opacity of Pages",
     .caption = "Set Page Opacity",
     .prompt = "Select PDF files to set the opacity of pages",
     .suffix = "_opacity.pdf",
     .plural_prefix = "",
     .plural_text = " files with opacity created.",
     .help_key = "help_opacity",
     .help_title = "OPACITY - Help",
     .drag = drag_test::ends_with_pdf},
    {.window = "pagebox",
     .make = pagebox_tool_description,
     .key = "pagebox",
     .title = "Add Page Boxes",
     .caption = "Add Page Boxes",
     .prompt = "Select PDF files to add page boxes",
     .suffix = "_pagebox.pdf",
     .plural_prefix = "",
     .plural_text = " files with page boxes created.",
     .help_key = "help_pagebox",
     .help_title = "ADD PAGE BOXES - Help",
     .drag = drag_test::ends_with_pdf},
    // Everything of normal mode after each file; the next step of a script
    // takes the same inputs.
    {.window = "opa_marks",
     .make = opa_marks_tool_description,
     .key = "opa_marks",
     .title = "OPA & CNC Registration Marks",
     .caption = "Add OPA Marks",
     .prompt = "Select PDF files to add OPA/CNC marks",
     .suffix = "",
     .plural_prefix = "",
     .plural_text = " files marked.",
     .help_key = "help_opa",
     .help_title = "ADD OPA - Help",
     .script_replaces_input = false,
     .script_reset_caption = true,
     .script_reset_progress_value = true,
     .script_hide_progress = true,
     .script_reset_reader = true},
    {.window = "color_strip",
     .make = color_strip_tool_description,
     .key = "color_strip",
     .title = "Add Color Registration Marks",
     .caption = "Add Color Registration Marks",
     .prompt = "Select PDF files to add colour registration marks",
     .suffix = "_color.pdf",
     .plural_prefix = "Colour registration marks added to ",
     .plural_text = " files.",
     .help_key = "help_color_strip",
     .help_title = "COLOR STRIP - Help",
     .reset_reader_each_file = false},
    {.window = "add_text",
     .make = add_text_tool_description,
     .key = "add_text",
     .title = "Add Text",
     .caption = "Add Text",
     .prompt = "Select PDF files to add text",
     .suffix = "_text.pdf",
     .plural_prefix = "Text added to ",
     .plural_text = " files.",
     .help_key = "help_add_text",
     .help_title = "ADD TEXT - Help"},
    {.window = "shapes",
     .make = shapes_tool_description,
     .key = "shapes",
     .title = "Add Shapes",
     .caption = "Add Lines, Boxes or Circles",
     .prompt = "Select PDF files to add shapes",
     .suffix = "_shapes.pdf",
     .plural_prefix = "Shapes added to ",
     .plural_text = " files.",
     .help_key = "help_shapes",
     .help_title = "SHAPES - Help",
     .reset_reader_each_file = false},
    {.window = "variable_data",
     .make = variable_data_tool_description,
     .key = "variable_data",
     .title = "Variable Data",
     .caption = "Variable Data",
     .prompt = "Select PDF files to add variable data",
     .suffix = "_variable.pdf",
     .plural_prefix = "Variable Data added to ",
     .plural_text = " files.",
     .help_key = "help_variable_data",
     .help_title = "VARIABLE DATA - Help"},
    {.window = "data_generator",
     .make = tools::data_generator_tool_description,
     .key = "data_generator",
     .title = "Data Generator",
     .caption = "",
     .prompt = "",
     .suffix = "",
     .plural_prefix = "",
     .plural_text = "",
     .help_key = "help_data_generator",
     .help_title = "DATA GENERATOR - Help",
     .intake = file_intake::none,
     .has_file_field = false,
     .has_progress = false,
     .scriptable = false},
    {.window = "page_labels",
     .make = page_labels_tool_description,
     .key = "page_labels",
     .title = "Page Labels",
     .caption = "Add Page Labels",
     .prompt = "Select PDF files to add page labels",
     .suffix = "_label.pdf",
     .plural_prefix = "",
     .plural_text = " files given page labels.",
     .help_key = "help_page_labels",
     .help_title = "ADD PAGE LABELS - Help"},
    {.window = "bookmarks",
     .make = bookmarks_tool_description,
     .key = "bookmarks",
     .title = "Bookmarks",
     .caption = "Add Book Marks",
     .prompt = "Select PDF files to add bookmarks",
     .suffix = "_bookmarks.pdf",
     .plural_prefix = "",
     .plural_text = " files given bookmarks.",
     .help_key = "help_bookmarks",
     .help_title = "ADD BOOK MARKS - Help"},
    {.window = "jpeg_pdf",
     .make = album_tool_description,
     .key = "jpeg_pdf",
     .title = "JPEG to PHOTO ALBUM",
     .caption = "Convert JPEG to PDF",
     .prompt = "Select JPEG files to convert to PDF",
     .suffix = "",
     .plural_prefix = "",
     .plural_text = "",
     .help_key = "help_jpeg_pdf",
     .help_title = "JPEG TO PDF - Help",
     .intake = file_intake::own_list,
     .has_file_field = false},
    {.window = "pdf_view",
     .make = inspect::viewer_tool_description,
     .key = "pdf_view",
     .title = "PDF Viewer",
     .caption = "Select PDF",
     .prompt = "Select a PDF file to view",
     .suffix = "",
     .plural_prefix = "",
     .plural_text = "",
     .help_key = "help_pdf_view",
     .help_title = "PDF VIEW - Help",
     .scriptable = false,
     .reset_reader_each_file = false},
};

// Compares field by field with EXPECT, which does not end the test, so one run shows every
// difference in every window. A member added to tool_description is not noticed by itself: it
// needs a field in frame_row and a comparison here.
TEST(tool_descriptions, every_window_fills_in_the_frame_as_its_row_says) {
    for (const frame_row& r : rows) {
        // The comparisons print values but not the tool they belong to. The window is traced
        // instead of the key because the key cannot tell the two signature rows apart.
        SCOPED_TRACE(r.window);
        // Built once per row, so all comparisons below look at the same description.
        const tool_description t = r.make();
        EXPECT_EQ(t.key, r.key);
        EXPECT_EQ(t.title, r.title);
        EXPECT_EQ(t.caption, r.caption);
        EXPECT_EQ(t.prompt, r.prompt);
        EXPECT_EQ(t.suffix, r.suffix);
        EXPECT_EQ(t.plural_prefix, r.plural_prefix);
        EXPECT_EQ(t.plural_text, r.plural_text);
        // Proves only that the tool asks for this key. That the key leads to the right help text
        // is left to the next test.
        EXPECT_EQ(t.help_key, r.help_key);
        // From here on the row may hold a default instead of a written value. A change to a
        // default in frame_row therefore moves the expectation for every row that does not name
        // the field.
        EXPECT_EQ(t.drag, r.drag);
        EXPECT_EQ(t.intake, r.intake);
        EXPECT_EQ(t.has_file_field, r.has_file_field);
        EXPECT_EQ(t.has_progress, r.has_progress);
        // Has no field in the row, as the answer is the same for all windows. A tool without a
        // notice would need a new member in frame_row with true as its default.
        EXPECT_TRUE(t.has_notice);
        EXPECT_EQ(t.scriptable, r.scriptable);
        EXPECT_EQ(t.reset_reader_each_file, r.reset_reader_each_file);
        EXPECT_EQ(t.failure_ends_run, r.failure_ends_run);
        // This one and the next cover the same act in the two modes. The page row has both set,
        // most rows have only the script one, and opa_marks has neither.
        EXPECT_EQ(t.normal_replaces_input, r.normal_replaces_input);
        EXPECT_EQ(t.script_replaces_input, r.script_replaces_input);
        EXPECT_EQ(t.script_reset_caption, r.script_reset_caption);
        EXPECT_EQ(t.script_reset_progress_value, r.script_reset_progress_value);
        EXPECT_EQ(t.script_hide_progress, r.script_hide_progress);
        EXPECT_EQ(t.script_reset_reader, r.script_reset_reader);
    }
}

// Follows the help key of each row to its entry. Because the test above ties the same key to the
// tool, the two together tie each tool to its help title.
TEST(tool_descriptions, help_button_shows_the_window_of_its_row) {
    for (const frame_row& r : rows) {
        SCOPED_TRACE(r.window);
        const help_entry* help = find_help(r.help_key);
        // Has to be an ASSERT, since the next line reads through the pointer. It leaves the whole
        // test, so rows after a missing entry are not looked at in that run.
        ASSERT_NE(help, nullptr);
        // The help title need not resemble the tool's title: "help_ss_perfect" leads to "EXTRACT -
        // Help", while the window is called "Saddle Stitch to Perfect".
        EXPECT_EQ(help->title, r.help_title);
    }
}

// The main menu opens each tool under the key and title its window uses;
// the windows outside the frame (PDF information and analysis, defaults,
// scripts) are the only menu entries without a row.
TEST(tool_descriptions, main_menu_opens_each_window_under_its_key_and_title) {
    // A menu entry added for a window without a shared frame has to be listed here, or the lookup
    // below finds no row and ends the test.
    const std::set<std::string> outside_the_frame = {"pdf_info", "pdf_analyzer", "defaults", "script", ""};
    // Goes from the menu to the rows and not back. A row that no menu entry leads to passes
    // unnoticed; the full "signature" window is such a row, because its key is sent to the lite
    // one.
    for (const menu_entry& m : menu_entries()) {
        SCOPED_TRACE(m.index);
        // The set holds std::string and its count takes that type, so the key is converted for the
        // lookup.
        if (outside_the_frame.count(std::string(m.key))) continue;
        // The SIGNATURE button opens the lite window.
        const std::string window = m.key == "signature" ? "signature_lite" : std::string(m.key);
        // Stays null when no row matches, which the ASSERT after the loop turns into a readable
        // failure.
        const frame_row* row = nullptr;
        for (const frame_row& r : rows) {
            // Compares the contents, as r.window is converted for the comparison with a
            // std::string. The loop has no break, so with two rows of the same window name the
            // later one would win.
            if (r.window == window) row = &r;
        }
        // Ends the test before the null row is read. The key is printed because the trace above
        // gives only the index of the entry.
        ASSERT_NE(row, nullptr) << m.key;
        // For most entries the lookup already went by the key, so this confirms that window and
        // key agree in the row. For the signature button it does more: the row was found as
        // "signature_lite" and must still carry the key "signature".
        EXPECT_EQ(m.key, row->key);
        // The menu and the tool each hold a title of their own, and this is what keeps the two
        // equal.
        EXPECT_EQ(m.title, row->title);
    }
}

}  // namespace
}  // namespace orvane
