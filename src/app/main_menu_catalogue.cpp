/*
 * Keeps the main menu's buttons as a constant table and hands it out either whole or one row at a
 * time by index. The main window walks the whole table twice, first to create the buttons and
 * later to set which of them are visible, and keys its own button map by the same index. The rows
 * have static lifetime, so spans, row pointers and the texts in them stay valid for the whole run.
 * Indices are unique but not sorted, and changing the row order changes how the buttons are
 * stacked.
 */
#include "app/main_menu_catalogue.h"

#include <array>

namespace orvane {

namespace {

// The order is the window's creation order, which is also the stacking
// order of the buttons.
constexpr std::array<menu_entry, 34> entries{{
    {111, "SCALE", 85, 260, true, "scale", "Scale Pages"},
    {102, "MULTIPLE COPIES", 85, 150, true, "ups", "MULTIPLE COPIES"},
    {100, "PAGE BOX", 385, 315, false, "pagebox", "Add Page Boxes"},
    {115, "PDF INFO", 685, 480, true, "pdf_info", "PDF Information"},
    {107, "SPLIT", 535, 205, true, "split", "Split Pages"},
    {114, "BLANKS", 235, 205, true, "blank_page", "Blank Pages"},
    {112, "RESIZE", 235, 260, true, "resize", "Resize Pages"},
    {113, "PAGES", 535, 260, true, "page", "Document Pages"},
    {110, "ADD TEXT", 85, 205, true, "add_text", "Add Text"},
    {103, "CENTRE PIN", 235, 150, true, "centre_pin", "Centre Pin Books & Sections"},
    {104, "SINGLE COPY", 385, 150, true, "single_copy", "Impose Single Copy"},
    {109, "TILE", 235, 315, true, "tile", "Tile Pages"},
    {106, "COMBINE", 385, 205, true, "combine", "Combine PDF"},
    {108, "JOIN", 685, 205, true, "join", "Join Pages"},
    {119, "SIGNATURE", 685, 150, true, "signature", "Folded Signatures"},
    {101, "SET DEFAULTS", 535, 480, true, "defaults", "DEFAULTS"},
    {116, "ANALYZE PDF", 685, 370, true, "pdf_analyzer", "PDF Analyze"},
    {105, "GANG", 535, 150, true, "gang", "GANG"},
    {117, "DUPLICATE", 85, 315, true, "duplicate", "Duplicate Page"},
    {118, "ROTATE / FLIP", 385, 260, true, "rotate", "Rotate or Flip Pages"},
    {120, "SS - PERFECT", 685, 260, true, "ss_perfect", "Saddle Stitch to Perfect"},
    {199, "SCRIPT", 385, 480, true, "script", "SCRIPTS"},
    {121, "PAGE LABELS", 535, 315, false, "page_labels", "Page Labels"},
    {122, "BOOK MARKS", 685, 312, false, "bookmarks", "Bookmarks"},
    {123, "SHAPES", 85, 367, true, "shapes", "Add Shapes"},
    {200, "PDF VIEW", 685, 95, true, "", ""},
    {124, "COLOR STRIP", 235, 370, true, "color_strip", "Add Color Registration Marks"},
    {125, "JPEG TO PDF", 385, 370, true, "jpeg_pdf", "JPEG to PHOTO ALBUM"},
    {126, "OPACITY", 535, 370, true, "opacity", "Set Opacity of Pages"},
    {127, "VARIABLE DATA", 85, 425, true, "variable_data", "Variable Data"},
    {128, "BLANK PDF", 235, 425, true, "blank_pdf", "BLANK PDF"},
    {129, "OPA", 385, 425, true, "opa_marks", "OPA & CNC Registration Marks"},
    {130, "DATA GENERATOR", 535, 425, true, "data_generator", "Data Generator"},
    {131, "MANUAL", 235, 480, true, "manual", "Manual Imposition"},
}};

}  // namespace

// The span views the table itself and nothing is copied, so pointers to its elements may be kept.
std::span<const menu_entry> menu_entries() { return entries; }

// Scans row by row because the table is not sorted by index: 126 finds the OPACITY row, while 132
// matches none and yields nullptr.
const menu_entry* find_menu_entry(int index) {
    // The reference matters: with a copy per turn, the returned address would point at a dead
    // local.
    for (const auto& e : entries) {
        if (e.index == index) return &e;
    }
    return nullptr;
}

}  // namespace orvane
