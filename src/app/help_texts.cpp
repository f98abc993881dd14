/*
 * Keeps the help windows' keys, titles and texts in one constant table and gives it out whole or
 * one entry at a time by key. The long texts are views of string literals, and the table refers to
 * them by name, so each has to be defined above it. The table is built by the compiler and never
 * changes, so no call has to come first and both functions may be used at any time. What they
 * return points into the table itself: it stays valid for the whole run, and the caller neither
 * frees nor alters it.
 */
#include "app/help_texts.h"

#include <array>

namespace orvane {

namespace {

// Texts are kept exactly as laid out, trailing blanks included; lines are
// separated by CR LF and the last line has no line end.
constexpr std::string_view single_text =
    "USES :\r\n"
    "\r\n"
    " 1. Print a single copy of all or selected pages in a PDF file.\r\n"
    "     Repeat pages to fill up a sheet if necessary \r\n"
    "\r\n"
    " 2. Print a single copy of a Perfect Bound book or a Centre Pinned book.\r\n"
    "\r\n"
    "     In order to print a single copy of a Centre Pinned (Saddle Stitched) book,\r\n"
    "     use the \"IMPOSE\" module to first impose the pages for a Saddle Stitched\r\n"
    "     book and then use the imposed file in this \"Single Copy\" module.\r\n"
    "\r\n"
    "     In order to print a single copy of a Section Sewed (Perfect Bound) book,\r\n"
    "     use the \"IMPOSE\" module to first impose the pages for a Section Sewed\r\n"
    "     book and then use the imposed file in this \"Single Copy\" module.\r\n"
    "\r\n"
    "HOW TO\r\n"
    "\r\n"
    " 1.  Select or enter the required sheet and print sizes.\r\n"
    "      You may enter values in millimeters, centimeters or inches. You should\r\n"
    "      enter values in the selected units. If you wish to enter values in any other\r\n"
    "      measurement, enter the values followed by either mm,cm or in.\r\n"
    "\r\n"
    " 2.  Enter the dimensions and color for the Cut Marks. If you want fold marks,\r\n"
    "      specify the number of horizontal or vertical folds.\r\n"
    "\r\n"
    " 3.  Tick \"Repeat Pages\" option if required\r\n"
    "\r\n"
    " 4. Untick Cut & Stack box if not required\r\n"
    "\r\n"
    " 5.  Specify the required number of columns and rows. You may leave them\r\n"
    "      blank to maximize the number of columns and rows.\r\n"
    "\r\n"
    " 6. Specify the scaling factor in either value or percentage if desired. \r\n"
    "\r\n"
    " 7.  Specify the Left and Top margins and the X and Y gutter values.\r\n"
    "\r\n"
    " 8.  Tick the \"Center Individual Page\" option to ensure equal margins.\r\n"
    "      For equal horizontal and vertical gutters Tick the Equal Margins option.\r\n"
    "\r\n"
    " 9. Select \"Duplex\" option if needed. For Duplex, specify if the text orinetation\r\n"
    "      is Horizontal or Vertical \r\n"
    "\r\n"
    "10. Tick \"Auto Rotate\" option to rotate orientation of the page to maximize the\r\n"
    "       number of columns and rows. Untick the box to avoid rotation.\r\n"
    "\r\n"
    "11.  Tick the \"Cut Marks\" option to place cut marks automatically. \r\n"
    "\r\n"
    "12. Drag and Drop one or more PDF files into the Impose Single Copy button\r\n"
    "      or Click the button to browse and select PDF files.\r\n"
    "\r\n"
    "13. The output PDF file will be created with \"_single\" suffixed to the input file name.";

// The compiler joins the neighbouring literals with nothing between them, so each piece but the
// last has to carry its own CR LF; a piece without it would run straight into the next line. The
// view's length is counted up to the first zero byte, so a zero escape inside the text would cut
// off the rest of the help. The blank after the last full stop is part of the text, and an editor
// that trims or rejoins these pieces must leave it in place.
constexpr std::string_view centre_pin_text =
    "USES :\r\n"
    "\r\n"
    " 1. Create imposition for a Saddle Stitched (Center Pinned) book.\r\n"
    "\r\n"
    " 2. Create imposition for a Section Sewed (Perfect Bound) book.\r\n"
    "\r\n"
    "NOTE :\r\n"
    "If pages of the PDF file vary in sizes, then a message will be displayed and the\r\n"
    "file will not be imposed. In such a case, please use the SCALE or RESIZE module\r\n"
    "to set the page size to either the maximum or minimum size and then proceed.\r\n"
    "\r\n"
    "HOW TO\r\n"
    "\r\n"
    " 1. Select the orientation of the book. Horizontal or Vertical.\r\n"
    "     In case of vertical orientation specify if the last page is to be rotated. \r\n"
    "\r\n"
    " 2. Sepcify the number of pages per section for a Section Sewed book.\r\n"
    "     Leave Blank otherwise.\r\n"
    "\r\n"
    " 3. Specify the minimum pages per section for the odd section and where the\r\n"
    "     odd section should be placed.\r\n"
    "\r\n"
    " 4. Specify a Description text that will be printed in each imposed page.\r\n"
    "     You can also leave it blank.\r\n"
    "\r\n"
    " 5. Specify the bleed and how much extra space you need all round. In case\r\n"
    "     the input file has a bleed on the inside of the page, tick the Centre checkbox.\r\n"
    "\r\n"
    " 6. Specify Creep value to adjust for paper thickness if desired. Adjustments\r\n"
    "     are done by shifting the pages towards the spine. If adjustments are to be\r\n"
    "     done by scaling, tick the Scale box.\r\n"
    "\r\n"
    " 7. Specify the colors for the Cut Marks.\r\n"
    "\r\n"
    " 8.Drag and Drop one or more PDF files into the Impose Pages button\r\n"
    "    or Click the button to browse and select PDF files.\r\n"
    "\r\n"
    " 9.The output PDF file will be created with \"_imposed\" suffixed to the input file name. ";

// Button names such as Stop Script are plain words here and are not taken from any caption in the
// code, so renaming a button means changing this text by hand. The stop described in item 5 is
// handled by press_menu_button: a press of the script button whose caption is not SCRIPT ends the
// recording, but while a tool window is still open it shows a message and the recording goes on. A
// change to that rule belongs in this text as well.
constexpr std::string_view script_text =
    "USES :\r\n"
    "\r\n"
    " 1.  To record actions as a Script.\r\n"
    "\r\n"
    " 2.  To replay the recorded Script when ever needed.\r\n"
    "\r\n"
    "HOW TO\r\n"
    "\r\n"
    " 1.  Enter the name of the script and press the Add Script button\r\n"
    "     or Select an already recorded script\r\n"
    "\r\n"
    " 2.  If recorded script is selected then the actions recorded are\r\n"
    "      displayed in the Script Sequence box.\r\n"
    "\r\n"
    " 3. To view the parameters used during each action, click on the\r\n"
    "     action in the Script Sequence Box. Clicking on the same action\r\n"
    "     again will hide the parameters.\r\n"
    "\r\n"
    " 4. Pressing the Delete button will delete the selected recorded script\r\n"
    "\r\n"
    " 5. In order to record a script, click on the Record Script button.\r\n"
    "     The script window will be closed and the Main Menu will appear.\r\n"
    "     Perform the actions in the sequence desired. Press the Stop Script\r\n"
    "     button to stop recording.\r\n"
    "\r\n"
    " 6. You can press the wait button to prompt the user for input. Press\r\n"
    "     the save button to save the name of the output pdf for reclling later.\r\n"
    "     Press the Recall button to recall all the pdf files save earlier.\r\n"
    "\r\n"
    " 7. To execute a script, simply drag and drop the PDF files into the\r\n"
    "     Files to Process box or Select the PDF files by clicking on the Files\r\n"
    "     to Process button above it.\r\n"
    "     Click the Execute Script Button.";

// Item numbers and indents are typed in, not worked out. Numbers of one digit start with a blank
// and 10 and 11 with none, so the full stops stand in the same column: " 9." and "10." are both
// three characters wide. Putting in a new item therefore means renumbering those after it, and
// taking out the leading blank of an item that moves from 9 to 10.
constexpr std::string_view defaults_text =
    "USES :\r\n"
    "\r\n"
    " 1.  Create different Paper sizes\r\n"
    "\r\n"
    "HOW TO\r\n"
    "\r\n"
    " 1.  Enter a name for the paper size setting\r\n"
    "\r\n"
    " 2.  Select the preferred units (mm/cm/in)\r\n"
    "\r\n"
    " 3.  Enter the width and height for the paper\r\n"
    "\r\n"
    " 4.  Enter the width and height of the print size\r\n"
    "\r\n"
    " 5.  Enter the default bleed size\r\n"
    "\r\n"
    " 6.  Enter the length of the cut mark\r\n"
    "\r\n"
    " 7.  Enter the offset for the cut mark\r\n"
    "\r\n"
    " 8.  Select the colour for the cut mark\r\n"
    "\r\n"
    " 9.  Press the Add/Update Setting button. The changes will be saved\r\n"
    "      temporarily till you press the Save Defaults button.\r\n"
    "\r\n"
    "10. You can select any default setting from the list box on the left side.\r\n"
    "      The details of the selection will be update. You can then change them.\r\n"
    "\r\n"
    "11. Finally press the Save Defaults button to permanently store all the changes.";

// The suffix "_shapes" is spelled out in the last item, as "_single" and "_imposed" are in the
// texts for those tools. None of them is read from the code that names the output file, so a
// changed suffix has to be changed here too. Quotes inside a text need their backslash, or the
// literal would end early. Like the centre pin text, this one ends with a blank after its last
// full stop.
constexpr std::string_view shapes_text =
    "USES :\r\n"
    "\r\n"
    " 1.  Add Lines, rectangles, circles, semi-circles, quandrants,\r\n"
    "      ovals, triangles or free shapes to all or selected pages\r\n"
    "\r\n"
    "HOW TO\r\n"
    "\r\n"
    " 1. Select one of the shapes. In case of circle, the default is a full\r\n"
    "     circle. In case of semi-circle, specify which half is desired.\r\n"
    "     In case of quadrants specify which quadrant is desired.\r\n"
    "\r\n"
    " 2.  Specify the required details\r\n"
    "      a) For line specify the co-ordinates of the origin and the end point\r\n"
    "      b) For Rectangle specify the co-ordinates of the rectangle centre\r\n"
    "          the width, the height and the corner radius of the rectangle\r\n"
    "      c) For Circle specifythe co-ordinates of the center of the circle\r\n"
    "          and the diameter\r\n"
    "      d) For Ovals specifythe co-ordinates of the center of the oval,\r\n"
    "          the width and height of the oval\r\n"
    "      e) For Triangles specifythe co-ordinates of the center of the\r\n"
    "          the triangle, the base length and the height of the rectangle\r\n"
    "       f) For Free shapes define the path of the required shape\r\n"
    "\r\n"
    " 3.  Specify the required stroke and fill colors and their opacities.\r\n"
    "      if a gradient fill is required, add the colors to the gradient table.\r\n"
    "\r\n"
    " 4.  Specify the width of the stroke\r\n"
    "\r\n"
    " 5.  Tick the Dash option for a perforated stroke\r\n"
    "\r\n"
    " 6. Drag and Drop one or more PDF files into the Add Shapes button\r\n"
    "     or Click the button to browse and select PDF files.\r\n"
    "\r\n"
    " 7.  The output PDF file will be created with \"_shapes\" suffixed\r\n"
    "      to the input file name. ";

// Titles are the windows' own, odd spellings included. An empty text is
// filled in when its tool is built.
constexpr std::array<help_entry, 33> entries{{
    {"help_single", "SINGLE COPY - Help", 14, single_text},
    {"help_ups", "MULTIPLE COPIES - Help", 20, ""},
    {"help_centre_pin", "CENTRE PIN & SECTIONS- Help", 14, centre_pin_text},
    {"help_signature", "SiGNATURE - Help", 14, ""},
    {"help_gang", "GANG - Help", 14, ""},
    {"help_manual", "MANUAL IMPOSITION - Help", 14, ""},
    {"help_tile", "TILE - Help", 14, ""},
    {"help_ss_perfect", "EXTRACT - Help", 14, ""},
    {"help_page", "PAGES - Help", 14, ""},
    {"help_combine", "COMBINE - Help", 14, ""},
    {"help_duplicate", "DUPLICATE - Help", 14, ""},
    {"help_blank", "BLANK PAGE - Help", 14, ""},
    {"help_blank_pdf", "BLANK PDF - Help", 14, ""},
    {"help_split", "SPLIT - Help", 14, ""},
    {"help_join", "JOIN - Help", 20, ""},
    {"help_scale", "SCALE - Help", 14, ""},
    {"help_resize", "RESIZE - Help", 14, ""},
    {"help_rotate", "ROTATE - Help", 14, ""},
    {"help_opacity", "OPACITY - Help", 14, ""},
    {"help_pagebox", "SPLIT - Help", 14, ""},
    {"help_opa", "ADD OPA - Help", 14, ""},
    {"help_color_strip", "COLOR STRIP - Help", 14, ""},
    {"help_add_text", "ADD TEXT - Help", 14, ""},
    {"help_shapes", "SHAPES - Help", 14, shapes_text},
    {"help_variable_data", "VARIABLE DATA - Help", 14, ""},
    {"help_data_generator", "DATA GENERATOR - Help", 14, ""},
    {"help_page_labels", "ADD PAGE LABELS - Help", 14, ""},
    {"help_bookmarks", "ADD BOOK MARKS - Help", 14, ""},
    {"help_jpeg_pdf", "JPEG TO PDF - Help", 14, ""},
    {"help_pdf_info", "HELP PDF INFO - Help", 14, ""},
    {"help_pdf_view", "PDF VIEW - Help", 14, ""},
    {"help_script", "DEFAULTS - Help", 14, script_text},
    {"help_defaults", "DEFAULTS - Help", 14, defaults_text},
}};

}  // namespace

// The array turns into a span of its 33 entries in the order they are written, without copying
// them. The count is part of the array's type: an entry added without raising it does not compile,
// while a count set too high does compile and leaves default entries at the end, which callers
// would then walk over as if they were real.
std::span<const help_entry> help_entries() { return entries; }

// Walks the table from the top and compares keys exactly, letter case included, so "help_single"
// is found and "HELP_SINGLE" is not. Keys have to stay unique: of two equal ones the first would
// win, and the second could be reached only through help_entries. Titles cannot stand in for keys,
// since "SPLIT - Help" belongs to both help_split and help_pagebox. A found entry shows that the
// key is known, not that its text has been filled in.
const help_entry* find_help(std::string_view key) {
    // The loop variable has to stay a reference, because its address is what gets returned; a copy
    // would be gone once the function ends, leaving the caller with a dangling pointer.
    for (const auto& e : entries) {
        if (e.key == key) return &e;
    }
    // An unknown key, the empty one included, ends here, so callers must test for null before they
    // read the title or text.
    return nullptr;
}

}  // namespace orvane
