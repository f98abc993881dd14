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
    {"help_centre_pin", "CENTRE PIN & SECTIONS- Help", 14, ""},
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
    {"help_script", "DEFAULTS - Help", 14, ""},
    {"help_defaults", "DEFAULTS - Help", 14, ""},
}};

}  // namespace

std::span<const help_entry> help_entries() { return entries; }

const help_entry* find_help(std::string_view key) {
    for (const auto& e : entries) {
        if (e.key == key) return &e;
    }
    return nullptr;
}

}  // namespace orvane
