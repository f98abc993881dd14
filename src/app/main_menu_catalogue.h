#pragma once
// The main menu's tool buttons: index, caption, place, whether the opened
// window shows it, and the tool window it opens with that window's key in
// openwindows and its title.

#include <span>
#include <string_view>

namespace orvane {

struct menu_entry {
    int index;
    std::string_view caption;
    int left, top;           // top-left corner in the window's content area
    bool shown;              // visible once the main window has opened
    std::string_view key;    // key in openwindows; empty for PDF VIEW
    std::string_view title;  // title of the window it opens; empty for none
};

inline constexpr int menu_button_width = 125;
inline constexpr int menu_button_height = 40;

// Index of the SCRIPT button and of PDF VIEW, which open no tool.
inline constexpr int script_button_index = 199;
inline constexpr int pdf_view_button_index = 200;

// All 34 buttons, in the order the window creates them.
std::span<const menu_entry> menu_entries();

// The entry of an index, or nullptr for a number no button bears.
const menu_entry* find_menu_entry(int index);

}  // namespace orvane
