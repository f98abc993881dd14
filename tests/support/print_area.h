#pragma once
// Whether everything a sheet prints lies inside its print area, read from
// the written file alone, apart from the layout code: qpdf decodes the file,
// and the sheets' content streams are run here with their q, Q and cm.
// Every form or image a sheet draws is a placed page, its extent its /BBox
// through its /Matrix and the matrix in force; every painted path is a
// mark, its extent the points it was built from (a cut mark's two ends).
// Text is noted where it starts. Everything whose extent leaves the print
// area, centred on each sheet, is reported.
//
// What the house prints outside the print area by design is the sheet's
// furniture, each piece only where the tool is asked for it: the job and
// plate descriptions and the lay mark labels (text), the sheet centre marks
// (lines from edge to edge of the sheet) and the background and job colour
// bar (fills as long as the sheet). Nothing is allowed by default: a run
// that asks for a piece says so in the rules. Copies and the marks of the
// copies (cut marks, fold marks) are never allowed outside.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace orvane::test {

// Millimetres in points.
constexpr double print_area_mm(double mm) { return mm * 72 / 25.4; }

struct print_area_rules {
    // The print area's sides in points, as the settings give them; the area
    // lies centred on each sheet, turned with a sheet written the other way
    // round (its longer side along the sheet's longer side). 0 for a tool
    // whose sheet is all print area: nothing may leave the sheet.
    double print_w = 0, print_h = 0;
    // Numbers are written to two decimals of a point.
    double tolerance = 0.02;
    bool text_outside = false;         // descriptions and labels may stand anywhere
    bool sheet_lines_outside = false;  // strokes running the sheet's whole width or height
    bool sheet_fills_outside = false;  // fills running the sheet's whole width or height
    // Strokes running the sheet's whole width or height (the sheet centre
    // marks) stand in the gaps between the placed pages: one that crosses a
    // page is reported.
    bool sheet_lines_between_pages = false;
};

// The print area of a sheet of `sheet_w` x `sheet_h` points, centred, as
// the rules turn it: points from the sheet's lower left.
struct print_rect {
    double left = 0, bottom = 0, right = 0, top = 0;
};
print_rect centred_print_area(double sheet_w, double sheet_h, double print_w, double print_h);

// A form a sheet's content draws, as the run above reads it: its object
// ("12 0 R"), its /BBox (x0 y0 x1 y1), the matrix [a b c d e f] that takes
// its space to the sheet (its /Matrix, then the matrix in force) and the
// bounding box of the clip in force on the sheet (huge for none).
struct placed_form {
    std::string ref;
    std::array<double, 4> bbox{};
    std::array<double, 6> matrix{1, 0, 0, 1, 0, 0};
    std::array<double, 4> clip{};
};

// The rectangle x0 y0 x1 y1 around the corners of `r` placed by `m`.
std::array<double, 4> placed_rect(const std::array<double, 4>& r, const std::array<double, 6>& m);

struct print_area_report {
    std::vector<int> pages;                       // placed pages drawn on each sheet, in sheet order
    std::vector<std::vector<placed_form>> forms;  // the forms each sheet draws, in drawing order
    std::vector<int> marks;                       // painted paths on each sheet
    std::vector<int> sheet_lines;                 // strokes from edge to edge of each sheet
    std::vector<std::string> faults;  // one line a thing outside, in millimetres, or the file unread
    bool inside() const { return faults.empty() && !pages.empty(); }
    int sheets() const { return int(pages.size()); }
    std::string text() const;
};

print_area_report check_print_area(const std::filesystem::path& pdf, const print_area_rules& rules);

}  // namespace orvane::test
