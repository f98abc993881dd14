#pragma once
// Files that print on a CMYK press in ways a careless copy of their pages
// changes, each beside its flat twin: a file of the same pages and boxes that
// draws plainly (no transparency group, no layer, no overprint, every colour
// and width set) what the first one prints. Whatever a tool does to one it
// must do to the other, so the two outputs print alike plate for plate;
// where they differ the tool changed what the source prints.

#include <string>
#include <utility>
#include <vector>

namespace orvane::test {

struct press_pair {
    std::string name;
    std::string file, twin;
    // Points of the source page (A4, in points) where what the file is
    // about prints: an output that shows the page shows their inks.
    std::vector<std::pair<double, double>> shows;
};

// A page that blends in RGB (/Group /CS /DeviceRGB /I true): a red square
// and a blue-green one overlapping under /BM /Difference (a light pink),
// and below them a red and a cyan one under /BM /Multiply (black).
press_pair rgb_blending_page();

// A page whose transparency group blends in `space` ("DeviceCMYK",
// "DeviceGray") with no /I: on its page the group is isolated whatever /I
// says, and its colour space is the page's blending space. Squares in CMYK
// and in RGB overlap under /BM /Multiply. The twin draws the same content
// as a form whose group is isolated in that space, on a page of no group.
press_pair page_group_blending_in(const std::string& space);

// A page with four stamps in layers: one in a layer off in the default
// configuration, one in a membership (/OCMD) that resolves off, one in a
// layer whose print (and view) usage is off, and a yellow one in a layer
// that is on. The twin carries the yellow stamp alone.
press_pair hidden_layer_stamps();

// A page that draws a box, a frame and a line in the initial graphics state
// (black, a width of 1, no dash); the twin sets them first.
press_pair initial_state_page();

// A page that draws a form with a transparency group of its own, which sets
// its own full opacity (/ca 1), and a magenta box overprinting a cyan one
// under a state without /OPM (so zero inks knock out): the twin draws the
// same colours plainly.
press_pair group_and_overprint_page();

}  // namespace orvane::test
