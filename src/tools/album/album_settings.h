#pragma once
// Every value of the album window that a run reads, with the values the
// window is laid out with. The window moves values between its controls and
// this record; the script step records and replays 22 of them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings_line.h"

namespace orvane {

struct album_settings {
    // --- Recorded by the script step, in the step's order ---
    std::string sh_wd, sh_ht;
    int unit_menu = 0;  // "mm", "in", "cm"
    bool combine_jpegs = true;
    bool split_jpeg = false;
    int hor_ver = 0;  // "Hor", "Ver"
    int fit = 0;      // "Fit to Page", "Fill Color"
    std::string fill_col = "0 0 0 0";
    int fill_color_picker = 1;  // "White"
    std::string album_name;
    int color_profile = 0;  // "sRGB", "RGB"
    std::string desc_margin;
    std::string font_size = "10";
    std::string desc;
    std::string bind_margin = "0.00";
    std::string extend_image = "0.00";
    int desc_loc = 0;  // "At Bottom", "At Top", "At Top & Bottom", "In Binding Margin"
    bool opa = false;
    std::string s_margin, t_margin, w_margin;
    std::string ex_pages;

    // --- Read by the run, not recorded ---
    std::string alb_wd, alb_ht;
    std::string left_margin, top_margin;
    bool centre_image = false;
    bool cut_marks = true;
    std::string min_res = "150";
    std::string opa_dia;
    bool even_start = false;
    int blanks = 0;
    int auto_size = 0;
    std::string rows, columns;  // the grid's, hidden and empty
    bool check_orientation = false;
    bool flood = false;
    bool name_sort = false;
    std::string select_pages = "All";
    std::string logo;  // the logo picture's path; empty for none
    // The description data file's records: the page ("0" for any) and the
    // value that "[var]" prints there.
    std::vector<std::string> var_page, var_data;
};

// The step's settings line: the 22 recorded items in order.
std::string album_settings_line(const album_settings& s);

// Applies a replayed settings line: items with the 22 keys (any case) set
// their value after `decode` (script variables); others are skipped.
// `changed` runs with the key of every value that differs from before, so the
// window can run that control's handler.
void apply_album_settings_line(std::string_view line, album_settings& s,
                               const std::function<std::string(std::string_view)>& decode,
                               const std::function<void(std::string_view key)>& changed = {});

}  // namespace orvane
