/*
 * Holds the wording of the tools' help windows as compile-time constants and hands it to the rest
 * of the program. The long texts are separate constants, and the entries table ties each of them
 * to a key, a window title and a number. Callers either walk the whole table through help_entries
 * or pick one row by key through find_help. Both give out views of static, constant data, so no
 * text is copied and a result stays valid until the program ends. A text has to be declared above
 * the table, because the table names it.
 */
#include "tools/frame/help_texts.h"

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

// The NOTE belongs with the refusal that one_size_cell_of builds, which also sends the user to
// Scale or Resize, so the two should keep giving the same advice. Sizes "vary" there only when
// they differ by more than a rounding: pages of 595.28 x 841.89 and 595 x 842 points in one file
// count as one paper size and are laid centred in their cells, while pages of 210.71 x 297 mm and
// 210 x 297 mm do not.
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

// The pieces are adjacent string literals that the compiler joins into one, with no comma between
// them and nothing added. Each line therefore has to carry its own \r\n: leave one out and two
// lines of the window run together. Button names such as Record Script and Stop Script are plain
// words here, bound to the real buttons by nothing in this code, so renaming a button means
// editing this text by hand.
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

// Saving is described in two stages, and steps 9 and 11 have to stay in agreement about it:
// Add/Update Setting keeps a change for the time being, and Save Defaults stores all of them for
// good. A user who stops after step 9 is thereby told that the change is not yet permanent. Step
// numbers are typed in by hand, so inserting a step means renumbering those after it.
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

// Page Wise in step 3 decides the order of the copies. For a two-page file duplicated three times,
// ticking it gives pages 1 1 1 2 2 2, and leaving it unticked gives 1 2 1 2 1 2. The curly quotes
// are not ASCII, so this source has to be read in the encoding it was saved in. In UTF-8 each of
// them takes three bytes, which makes the view's size() larger than the number of characters
// shown.
constexpr std::string_view duplicate_text =
    "USES :\r\n"
    "\r\n"
    " 1. Duplicate a specified page specified number of times.\r\n"
    "\r\n"
    " 2. Duplicate a specified page as required by an external data file.\r\n"
    "     i.e If the data file has \"N\" lines, the page will be duplicated \"N\" times.\r\n"
    "\r\n"
    "HOW TO\r\n"
    "\r\n"
    " 1. Specify the number of the page to be duplicated. If you wish to duplicate\r\n"
    "     all the pages in a pdf file, then leave this field blank. If pages are specified\r\n"
    "     then tick the Delete other pages option if required.\r\n"
    "\r\n"
    " 2. Specify the number of times the page is to be duplicated.\r\n"
    "\r\n"
    " 3. Tick the Page Wise box, if you want each page to be duplicated specified\r\n"
    "     number of times, instead of duplicating the entire pdf that many times.\r\n"
    "\r\n"
    " 4. Drag and Drop the PDF file into the “Duplicate Page” box or select the PDF file.\r\n"
    "\r\n"
    " 5. The output PDF file will be created with “_duplicated” suffixed to\r\n"
    "     the input file name.";

// The final blank after "name." is part of the value. A string_view made from a literal measures
// up to the terminating null, so that blank counts in its size, and an editor that trims blanks
// inside the quotes would change the text.
constexpr std::string_view blank_text =
    "USES :\r\n"
    "\r\n"
    " 1. Insert blank pages at different places in the PDF file.\r\n"
    "\r\n"
    "HOW TO\r\n"
    "\r\n"
    " 1. Specify the number of pages you need to insert in the options you need.\r\n"
    "\r\n"
    " 2. Drag and Drop one or more PDF files into the Add Blank Pages button\r\n"
    "     or Click the button to browse and select PDF files.\r\n"
    "\r\n"
    " 3. The output PDF file will be created with “_blank” suffixed to the input file name. ";

// This text names no suffix for the output file, because there is no input file to take a name
// from: step 3 has the user choose the name and location of the new PDF. The blank pages all share
// the one width and height entered in step 1.
constexpr std::string_view blank_pdf_text =
    "USES :\r\n"
    "\r\n"
    " 1. Create pdf of specificed size and required number of blank pages.\r\n"
    "\r\n"
    "HOW TO\r\n"
    "\r\n"
    " 1. Enter Width and Height of each pdf page.\r\n"
    "\r\n"
    " 2. Enter number of blank pages required.\r\n"
    "\r\n"
    " 3. Click on the Create BLANK PDF button and select the pdf file name and location\r\n"
    "\r\n"
    " 4. The output PDF file will be created.";

// Two kinds of quotation mark meet in this text. The straight ones have to be written as \" or
// they would end the literal, while the curly ones need no escape. The rotate and flip halves
// share each step, so a change to one usually has to be worded for the other as well, down to the
// two suffixes in step 4.
constexpr std::string_view rotate_text =
    "USES :\r\n"
    "\r\n"
    " 1. Rotate selected pages of a PDF file by the specified angle.\r\n"
    "\r\n"
    " 2. Change orientation of all pages to Landscape or Portrait\r\n"
    "\r\n"
    " 3. Flip selected pages of a PDF file horizontally or vertically\r\n"
    "\r\n"
    "HOW TO\r\n"
    "\r\n"
    " 1. Specify the angle of rotation or Orientation mode in case of rotation.\r\n"
    "     Specify Horizontal or Vertical in case of flip\r\n"
    "\r\n"
    " 2. Select the pages to be rotated or flipped\r\n"
    "\r\n"
    " 3. Drag and Drop the PDF file into the “Rotate PDF” / \"Flip PDF\" box\r\n"
    "     or select the PDF file.\r\n"
    "\r\n"
    " 4. The output PDF file will be created with “_rotated” or \"_flipped\" suffixed to\r\n"
    "     the input file name. ";

// The suffix in the last step is a promise to the user about the name of the output file:
// "cover.pdf" should come out with "_opacity" added to "cover". Nothing here checks it against the
// tool that writes the file, so the two have to be changed together. The same goes for the
// suffixes quoted in the other texts.
constexpr std::string_view opacity_text =
    "USES :\r\n"
    "\r\n"
    " 1.  Set Opacity of selected pages\r\n"
    "\r\n"
    "HOW TO\r\n"
    "\r\n"
    " 1. Specify the required Stroke and Fill opacity percentage value.\r\n"
    "     You can also use the slider to specify the value\r\n"
    "     Untick the Same Value box to set different Stroke and Fill Opacities\r\n"
    "\r\n"
    " 2. Specify the pages whose opacity value has to be set\r\n"
    "\r\n"
    " 3. Drag and Drop one or more PDF files into the Set Page Opacity button\r\n"
    "     or Click the button to browse and select PDF files.\r\n"
    "\r\n"
    " 4. The output PDF file will be created with \"_opacity\" suffixed to the input file name. ";

// The five names are the page boundary entries of the PDF format, which is why they are written as
// single words. Lines are broken by hand, and the leading blanks of a continuation line set its
// indent under the step it belongs to. Rewording a step therefore means breaking its lines again
// and keeping those blanks.
constexpr std::string_view pagebox_text =
    "USES :\r\n"
    "\r\n"
    " 1.  Add MedaiBox, ArtBox, CropBox, BleedBox and TrimBox\r\n"
    "      entries for all or selected pages in a PDF file.\r\n"
    "\r\n"
    "HOW TO\r\n"
    "\r\n"
    " 1. Select the desired pageboxes to be added.\r\n"
    "     There are two preset selections (Online or Print)\r\n"
    "     For other combinations select custom.\r\n"
    "\r\n"
    " 2.  Specify the Trim margins on all sides\r\n"
    "\r\n"
    " 3.  Select the desired pages.\r\n"
    "\r\n"
    " 4.  Drag and Drop one or more PDF files into the Add Page Boxes button\r\n"
    "     or Click the button to browse and select PDF files.\r\n"
    "\r\n"
    " 5.  The output PDF file will be created with \"_pagebox\" suffixed\r\n"
    "      to the input file name. ";

// One set of steps serves two kinds of mark, and the slash separates them: what stands before it
// applies to OPA dots, what follows it to CNC marks. Step 1 thus asks for a diameter or a length,
// and step 4 for the white space around the dot or the bottom margin. The suffix pair in step 7
// follows the same order, so "_opa" goes with dots and "_cnc" with marks.
constexpr std::string_view opa_text =
    "USES :\r\n"
    "\r\n"
    " 1. Add OPA Registration Dots on all pages of a PDF file.\r\n"
    "\r\n"
    " 2. Add CNC Registration Marks on all pages of a PDF file.\r\n"
    "\r\n"
    "HOW TO\r\n"
    "\r\n"
    " 1. Select OPA Dot or CNC Marks\r\n"
    "\r\n"
    " 1. Specify the diameter of the OPA dot / length of CNC mark.\r\n"
    "\r\n"
    " 2. Specify the top margin.\r\n"
    "\r\n"
    " 3. Specify the side margin.\r\n"
    "\r\n"
    " 4. Specify the white space requried around the OPA dot / bottom margin.\r\n"
    "\r\n"
    " 5. Select the color of the OPA dot / CNC mark.\r\n"
    "\r\n"
    " 6.  Drag and Drop one or more PDF files into the “Add OPA Marks”\r\n"
    "     / \"Add CNC Marks\" button  or Click the button to browse\r\n"
    "     and select PDF files.\r\n"
    "\r\n"
    " 7. The output PDF file will be created with “_opa” / \"_cnc\" suffixed to\r\n"
    "     the input file name. ";

// The bracket notation of step 6 stands for a field of the current data line, counted from 1. With
// a tab-delimited line holding "Smith" and then "London", "Mr.[1]" gives "Mr.Smith", with no blank
// added between them, and "[2]" gives "London". For sequential numbers, step 2 pads on the left:
// number 7 with four digits becomes 0007. The example lines use long runs of blanks to stand under
// one another, so those runs are layout and not slack.
constexpr std::string_view variable_data_text =
    "USES :\r\n"
    "\r\n"
    " 1. Add Barcodes/Text/Images for sequential numbers with prefix and suffix\r\n"
    "\r\n"
    " 2. Add Barcodes/Text/Images for data from an external data file (VDP)\r\n"
    "\r\n"
    "HOW TO\r\n"
    "\r\n"
    "  1. Enter the starting Sequential number for barcode.\r\n"
    "      If data is to be gathered from an external Tab Delimited file,\r\n"
    "      click on Data File and select the Tab Delimited file.\r\n"
    "      Then select the field number.\r\n"
    "\r\n"
    "  2. Enter number of digits. Leading zeroes will be added to the number\r\n"
    "\r\n"
    "  3. Enter Text to appear before and after sequential number.\r\n"
    "\r\n"
    "  4. Select Type of Barcode / Text / Jpeg from the barcode type menu.\r\n"
    "      Then click on the first cell of the selected row to set its type.\r\n"
    "      Specify location of the barcode / text / Image.\r\n"
    "      Leaving the X value blank will choose the center point in the page horizontally\r\n"
    "      Leaving the Y value blank will choose the center point in the page vertically\r\n"
    "      Negative value will indicate the distance from the right or top edge of the page\r\n"
    "      Specify the alignment. Select the Alignment from the Align menu. Then click on\r\n"
    "      align cell of the appropriate row.\r\n"
    "      Specify the required parameters.\r\n"
    "\r\n"
    "  5. If barcode is to be repeated in more than one location, press the + button\r\n"
    "      for each additional location and enter details as in step 5.\r\n"
    "      To remove a location, select the location and press the - button.\r\n"
    "\r\n"
    "  6. If a different Barcode or Text is required for each location, enter the Text in the\r\n"
    "      text column. You can also enter variable data if a Data File is selected.\r\n"
    "      e.g.    Mr.[1] will give you the \"Mr.\" added to field 1 in the data file\r\n"
    "                [2] will give you the second filed in the data file.\r\n"
    "\r\n"
    "  7. Select if barcode is to be added to all, odd, even pages\r\n"
    "      or to selected page/pages.\r\n"
    "\r\n"
    "  8. When a single page is selected and quantity is entered, the selected page is\r\n"
    "      repeated quantity times with the barcode added and all other pages are deleted.\r\n"
    "\r\n"
    " 9. When you select \"Right,Left' or 'Bottom,Top', the barcode is added at the given\r\n"
    "      location and mirror image location alternatively on odd and even pages.\r\n"
    "\r\n"
    "10. Specify the Opacity for the text.\r\n"
    "\r\n"
    "11. Drag and Drop the PDF file into the “Variable Data” box or select the PDF file.\r\n"
    "\r\n"
    "12. The output PDF file will be created with “_variable” suffixed to\r\n"
    "      the input file name. ";

// Xref streams and xref tables are the two ways a PDF file can record where its objects lie.
// Software that reads just the older table form cannot find its way in a file that has only
// streams, which is the use of the conversion offered in step 3. Step 2 e) and step 3 belong
// together: the Create Standard PDF box is said to appear only for files with xref streams.
constexpr std::string_view pdf_info_text =
    "USES :\r\n"
    "\r\n"
    " 1. Get information about the PDF file like number of pages and page sizes.\r\n"
    "\r\n"
    " 2. Convert a PDF file with Xref Stream objects into one with Xref tables.\r\n"
    "\r\n"
    "HOW TO\r\n"
    "\r\n"
    " 1. Drag and Drop the PDF file into the “Add Text to PDF” box or select the PDF file.\r\n"
    "\r\n"
    " 2. The following information about the PDF file will be displayed\r\n"
    "     a) Number of pages in the file\r\n"
    "     b) Page size\r\n"
    "     c) Encrypted file\r\n"
    "     d) If the file has different page sizes, then the size of each page\r\n"
    "     e) If the PDF file has Xref Stream Objects,\r\n"
    "         then Create Standard PDF box will appear\r\n"
    "\r\n"
    " 3. Click on the Create Standard PDF Box if you need a PDF file with Xref tables.\r\n"
    "     The output PDF file will be created with “_Std” suffixed to the input file name. ";

// The text closes with a line of five blanks after the final CR LF, so the last visible sentence
// does have a line end and the value ends in blanks. That line is content like the rest: dropping
// it would shorten the text by one line in the window. The margins saved under use 3 are meant for
// the Resize module, so this text depends on the wording of another tool's window too.
constexpr std::string_view pdf_view_text =
    "USES :\r\n"
    "\r\n"
    " 1. View a PDF\r\n"
    "\r\n"
    " 2. Make measurements\r\n"
    "\r\n"
    " 3. Save margin measurements for use in Resize Module to crop\r\n"
    "     PDF files.\r\n"
    "\r\n"
    "HOW TO\r\n"
    "\r\n"
    " 1.  Drag and Drop the PDF file into the “View PDF” button\r\n"
    "      or Click the button to browse and select PDF file.\r\n"
    "\r\n"
    " 2. Use the Navigate buttons to move between pages of the PDF\r\n"
    "\r\n"
    " 3. Use the Zoom slider as desired\r\n"
    "\r\n"
    " 4. To make measurements, select the type of measurement you\r\n"
    "     need and  click on the appropriate point in the image.\r\n"
    "     In case of Distance between two points, click on Point 1 or\r\n"
    "     Point 2 as desired and then click on the point in the image.\r\n"
    "     In case of Margins first click on \"Left Top\" or \"Right Bottom\"\r\n"
    "     as desired and then click on the point in the image.\r\n"
    "     In case of Crop click and drag the rectangle to cover\r\n"
    "     the image. The margins will be set automatically.\r\n"
    "     When the image has been zoomed, use the scroll bars to view\r\n"
    "     the desired location.\r\n"
    "     ";

// Step 2 has one lettered item for each kind of shape, because each needs different measurements:
// a line is given by its two end points, a circle by its centre and diameter, a rectangle by
// centre, width, height and corner radius. A new shape needs a mention under USES as well as its
// own letter here. Semi-circles and quadrants have no letter, being choices made under the circle
// in step 1.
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
    {"help_duplicate", "DUPLICATE - Help", 14, duplicate_text},
    {"help_blank", "BLANK PAGE - Help", 14, blank_text},
    {"help_blank_pdf", "BLANK PDF - Help", 14, blank_pdf_text},
    {"help_split", "SPLIT - Help", 14, ""},
    {"help_join", "JOIN - Help", 20, ""},
    {"help_scale", "SCALE - Help", 14, ""},
    {"help_resize", "RESIZE - Help", 14, ""},
    {"help_rotate", "ROTATE - Help", 14, rotate_text},
    {"help_opacity", "OPACITY - Help", 14, opacity_text},
    {"help_pagebox", "SPLIT - Help", 14, pagebox_text},
    {"help_opa", "ADD OPA - Help", 14, opa_text},
    {"help_color_strip", "COLOR STRIP - Help", 14, ""},
    {"help_add_text", "ADD TEXT - Help", 14, ""},
    {"help_shapes", "SHAPES - Help", 14, shapes_text},
    {"help_variable_data", "VARIABLE DATA - Help", 14, variable_data_text},
    {"help_data_generator", "DATA GENERATOR - Help", 14, ""},
    {"help_page_labels", "ADD PAGE LABELS - Help", 14, ""},
    {"help_bookmarks", "ADD BOOK MARKS - Help", 14, ""},
    {"help_jpeg_pdf", "JPEG TO PDF - Help", 14, ""},
    {"help_pdf_info", "HELP PDF INFO - Help", 14, pdf_info_text},
    {"help_pdf_view", "PDF VIEW - Help", 14, pdf_view_text},
    {"help_script", "DEFAULTS - Help", 14, script_text},
    {"help_defaults", "DEFAULTS - Help", 14, defaults_text},
}};

}  // namespace

// The span refers to the table itself, in the order written there, and its elements are const, so
// a caller can read the rows but not alter them. Its length comes from the array's declared size
// of 33. An added row needs that number raised or the code does not compile, while a number set
// too high would leave empty rows at the end for callers to walk over.
std::span<const help_entry> help_entries() { return entries; }

// Returns a pointer into the table, not a copy. The caller does not own it and must not delete it,
// but may keep it as long as it likes. The key has to match in full and in case: "help_blank"
// finds its own row and not "help_blank_pdf", and "Help_Blank" finds none.
const help_entry* find_help(std::string_view key) {
    // The reference matters here, since the address of the element is returned below. With a plain
    // auto, e would be a local copy and the pointer would dangle as soon as the function returned.
    for (const auto& e : entries) {
        // Compares characters and length, not addresses, so a key assembled at run time matches
        // too. The search stops at the first hit, so if two rows ever shared a key, the later one
        // could not be reached from here.
        if (e.key == key) return &e;
    }
    // An unknown key is an ordinary outcome and raises no error, so callers have to test for null
    // before they read the title or the text.
    return nullptr;
}

}  // namespace orvane
