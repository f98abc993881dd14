#pragma once
// The four settings of the saddle-stitch-to-perfect tool and the rules that
// tie them together: choosing a type of spreads empties the section breakup,
// choosing Vertical ticks "Last Page Rotate". A replayed step runs the same
// rules, item by item, in the order of its line.

#include <functional>
#include <string>
#include <string_view>

#include "base/text_streams.h"
#include "frame/settings_table.h"

namespace orvane {

struct ss_perfect_settings {
    int ss_or_perfect = 0;  // 0 "Saddle Stitch", 1 "Section Sewed Perfect"
    std::string ex_pages;   // the section breakup, "8x16,1x8+4,1x8"
    int hor_ver = 0;        // 0 "Horizontal", 1 "Vertical"
    bool last_rotate = false;

    bool operator==(const ss_perfect_settings&) const = default;
};

// Selecting a type of spreads: the breakup typed for the other type is lost.
void select_spread_type(ss_perfect_settings& s, int member);
// Selecting an orientation: Vertical always ticks "Last Page Rotate";
// Horizontal keeps the tick (the box is only hidden).
void select_orientation(ss_perfect_settings& s, int member);

// The window after opening: Saddle Stitch and Horizontal, the handlers run.
ss_perfect_settings ss_perfect_defaults();

// The action button's caption for the selected type of spreads.
std::string ss_perfect_caption(const ss_perfect_settings& s);

// "ss_or_perfect~1,0|ex_pages~...|hor_ver~1,0|last_rotate~0".
std::string ss_perfect_settings_line(const ss_perfect_settings& s);
const scripts::settings_table<ss_perfect_settings, scripts::no_form>& ss_perfect_settings_table();

// Applies a replayed settings line: keys ignore case, unknown keys are
// skipped, each radio element selects its member (running the group's rule)
// when it reads as 1. `decode` replaces script variables in each value.
void apply_ss_perfect_line(ss_perfect_settings& s, std::string_view line,
                           const std::function<std::string(std::string_view)>& decode = {});

// A recorded step: the line "ss_perfect", then the settings line.
void write_ss_perfect_step(base::line_writer& script, const ss_perfect_settings& s);

}  // namespace orvane
