#pragma once
// Whether every back of a two-sided job prints behind its own front, read
// from the written file alone. The cards come from `front_back_cards`: each
// page names its card ("F3" on a front, "B3" on the back of card 3) at its
// centre, and a head word ("hF3", "hB3") near its top edge as the page is
// shown. After the sheet is turned over its side edge a point at x lies at
// W - x; tumbled over its gripper edge, a point at y lies at H - y. A back is
// behind its front when its centre is the front's centre so mirrored and its
// head points the way the front's head points through the sheet.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/pdf_tools.h"

namespace orvane::test {

enum class sheet_turn { side, tumble };
const char* turn_name(sheet_turn t);

// `count` pages of w x h millimetres: odd pages are the fronts of cards
// 1, 2, ..., even pages their backs. Each page is a solid colour with its
// card's words in Courier (every label as wide as another, so a centre is
// a centre). `rotate` is written as each page's /Rotate, and the words are
// drawn so that they read upright as the page is shown.
std::string front_back_cards(int count, double w_mm, double h_mm, int rotate = 0);
// Cards of the sizes given in millimetres, one page each. `paired`: odd pages
// are fronts and even pages their backs, as above; else every page is a
// front, "F1", "F2", ... in order.
std::string sized_cards(const std::vector<std::pair<double, double>>& sizes_mm, bool paired, int rotate = 0);
// The same with page k (from 0) turned by rotations[k % size]: a file whose
// pages are not all turned alike (portrait fronts with landscape backs).
std::string sized_cards(const std::vector<std::pair<double, double>>& sizes_mm, bool paired,
                        const std::vector<int>& rotations);
// The same with page k's MediaBox reaching crop_margins[k % size] points
// past its card on every side and its CropBox the card: a page cropped to
// the size it shows.
std::string sized_cards(const std::vector<std::pair<double, double>>& sizes_mm, bool paired,
                        const std::vector<int>& rotations, const std::vector<double>& crop_margins);

struct card_word {
    std::string card;       // "3"
    double cx = 0, cy = 0;  // the label's centre, points from the shown page's top left
    double hx = 0, hy = 0;  // the head word's centre less the label's
};
struct backing_report {
    int fronts = 0;                   // front labels on the front page
    int backs = 0;                    // back labels on the back page
    int backed = 0;                   // fronts with their own back behind them, head the same way
    std::vector<std::string> faults;  // one line a front that is not backed, in millimetres
    std::string text() const;
};

// The cards' words of one page of a words_of() reading: fronts when `fronts`
// is true, else backs.
std::vector<card_word> card_words(const std::vector<placed_word>& page, bool fronts);

// Every front label on page `front_page` (1-based) against the back labels
// on page `back_page` (the same page for work and turn or tumble, where the
// one plate prints both sides), on a shown page of w x h points. Centres
// agree within `tolerance` points. With `head_to_foot` a back's head points
// the other way through the sheet (a layout that backs its pages so).
backing_report check_backing(const file_words& words, int front_page, int back_page, double w, double h,
                             sheet_turn turn, double tolerance = 1.0, bool head_to_foot = false);

// The same, read from a written file: the page's shown size from pdfinfo.
backing_report check_backing(const std::filesystem::path& pdf, int front_page, int back_page, sheet_turn turn,
                             double tolerance = 1.0, bool head_to_foot = false);

// A card page as a sheet draws it, read from the placed forms apart from
// the layout code (check_print_area's reading: each form's /BBox through
// its /Matrix and the matrices in force) and from the words the form's own
// content writes. Points on the sheet as stored, from its lower left.
struct placed_card {
    std::string label;                      // "F3", "B3"
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the rectangle the page covers
    double cx = 0, cy = 0;                  // its label's centre
    double ux = 0, uy = 0;                  // the way its head points, of length 1
    // What of that rectangle prints: the part inside the clip in force.
    double sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
};
struct placed_sheets {
    std::vector<std::vector<placed_card>> sheets;  // each sheet's cards in drawing order
    std::vector<std::pair<double, double>> sizes;  // each sheet's media box, width and height
    std::vector<std::string> faults;               // a form whose card could not be read, the file unread
};
placed_sheets placed_cards(const std::filesystem::path& pdf);

// Each front card on sheet `front_sheet` (from 1) matched to a back of its
// own card on `back_sheet` (the same sheet for work and turn or tumble)
// whose rectangle is the front's mirrored over the turn (x to W - x over
// the side edge, y to H - y over the gripper), each back taken once; with
// `heads`, its head pointing the way the front's head points through the
// sheet. Also a fault for every back left over.
backing_report check_placed_backing(const placed_sheets& file, int front_sheet, int back_sheet,
                                    sheet_turn turn, bool heads, double tolerance = 0.05);

}  // namespace orvane::test
