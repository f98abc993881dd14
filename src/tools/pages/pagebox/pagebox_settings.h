#pragma once
// The settings of the page boxes tool: four bleed margins, the box preset
// with its five boxes, the page choice; their rules, the settings line of
// the step, and the pure rewriting of one page object's boxes.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_streams.h"
#include "frame/settings_table.h"
#include "geometry/length.h"
#include "geometry/rect.h"
#include "geometry/units.h"
#include "pdf/object.h"

namespace orvane {

enum pagebox_box { media_box, art_box, crop_box, bleed_box, trim_box };

struct pagebox_settings {
    geometry::held_length topm, bottomm, leftm, rightm;        // lengths in the preferred unit
    int print = 0;                                             // 0 Print, 1 Online, 2 Custom
    std::array<bool, 5> boxes{true, false, true, true, true};  // Media, Art, Crop, Bleed, Trim
    bool boxes_enabled = false;                                // only under Custom
    int sindex = 2;                                            // 0 Odd, 1 Even, 2 All, 3 Select Pages
    std::string ex_pages;

    bool operator==(const pagebox_settings&) const = default;
};

// A preset overwrites the five ticks and their enabled state.
void select_preset(pagebox_settings& s, int member);
// Every change of the page choice empties the page list.
void select_pagebox_sides(pagebox_settings& s, int member);

// "topm~3.00|bottomm~3.00|leftm~3.00|rightm~3.00|print~1,0,0|mediabox~1|
// artbox~0|cropbox~1|bleedbox~1|trimbox~1|sides~0,0,1,0|ex_pages~".
std::string pagebox_settings_line(const pagebox_settings& s);
const scripts::settings_table<pagebox_settings, scripts::no_form>& pagebox_settings_table();
void apply_pagebox_line(pagebox_settings& s, std::string_view line,
                        const std::function<std::string(std::string_view)>& decode = {});
void write_pagebox_step(base::line_writer& script, const pagebox_settings& s);

// The chosen pages by index; a list is cut at the page count.
std::vector<bool> pagebox_pages(const pagebox_settings& s, std::int64_t count);

// The page object with its boxes rewritten from `base_box` (the page's box
// in its own, unturned coordinates, in points), from the page's value
// between the bytes around it (a copy of the cached value, which the edits
// change); nullopt with `error` set when the margins leave no trim box.
// The boxes are written in the page's units (`page_unit` points each, its
// /UserUnit), which it keeps.
std::optional<pdf::object_text_parts> pagebox_page(pdf::object_text_parts parts,
                                                   const geometry::rect& base_box, const pagebox_settings& s,
                                                   geometry::unit u, std::string& error,
                                                   double page_unit = 1);
// What stops a page whose margins leave no trim box.
inline constexpr const char* pagebox_margins_refusal = "The bleed margins are larger than the page.";
// The trim box the margins leave inside the page's box (in the page's
// units); nullopt where they meet or cross.
std::optional<geometry::rect> pagebox_trim(const geometry::rect& points_box, const pagebox_settings& s,
                                           geometry::unit u, double page_unit = 1);
// Whether pagebox_page can rewrite a page of that box: no trim box is
// asked for, or the margins leave one.
bool pagebox_fits(const geometry::rect& points_box, const pagebox_settings& s, geometry::unit u,
                  double page_unit = 1);

}  // namespace orvane
