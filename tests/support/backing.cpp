/*
 * Builds PDFs of numbered cards and checks that each front has its back behind it once the sheet
 * is turned. A card carries a label (F1 or B1) at its middle and a head word (hF1 or hB1) above
 * it, so the pair gives both its position and its upright direction. Finished files are read back
 * by two routes: as words found on the pages, which card_words pairs up for check_backing, or as
 * placed forms, which placed_cards collects for check_placed_backing. Both checks mirror the front
 * into the place its back must take and pair each back with at most one front. Lengths are points
 * inside and millimetres in the reported positions.
 */
#include "support/backing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <regex>
#include <sstream>

#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/print_area.h"

namespace orvane::test {

namespace {

double mm_points(double mm) { return mm * 72 / 25.4; }
double points_mm(double pt) { return pt * 25.4 / 72; }

// Fixed notation with four decimals, because PDF content takes no exponents and the patterns in
// card_of match plain digits and points.
std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", v);
    return b;
}

// The matrix that takes the page as it is shown (origin at its lower left)
// into the page's own space, for a page whose shown box is mw x mh with its
// lower left corner at (off, off).
std::string shown_to_page(int rotate, double mw, double mh, double off = 0) {
    // The double remainder brings negative turns into 0 to 359, so -90 is handled as 270. For 90
    // the matrix sends a shown point (x, y) to (mw - y, x), plus the offset: the shown lower left
    // lands at the page's lower right. An upright page with no offset gets no matrix at all, which
    // card_of allows for.
    switch (((rotate % 360) + 360) % 360) {
        case 90: return "0 1 -1 0 " + num(mw + off) + " " + num(off) + " cm ";
        case 180: return "-1 0 0 -1 " + num(mw + off) + " " + num(mh + off) + " cm ";
        case 270: return "0 -1 1 0 " + num(off) + " " + num(mh + off) + " cm ";
        default: return off == 0 ? "" : "1 0 0 1 " + num(off) + " " + num(off) + " cm ";
    }
}

struct centre {
    double x = 0, y = 0;
};
centre centre_of(const word_box& b) { return {(b.x_min + b.x_max) / 2, (b.y_min + b.y_max) / 2}; }

}  // namespace

const char* turn_name(sheet_turn t) { return t == sheet_turn::side ? "side turn" : "tumble"; }

// The count is of pages, not of cards: 4 gives F1, B1, F2, B2, and an odd count leaves the last
// front without a back. A negative count is raised to 0 before the cast, which would otherwise
// turn it into a huge size.
std::string front_back_cards(int count, double w_mm, double h_mm, int rotate) {
    return sized_cards(std::vector<std::pair<double, double>>(std::size_t(std::max(count, 0)), {w_mm, h_mm}),
                       true, rotate);
}

std::string sized_cards(const std::vector<std::pair<double, double>>& sizes_mm, bool paired, int rotate) {
    // The vector is spelled out because a bare {rotate} would match the int parameter better and
    // call this same overload again without end.
    return sized_cards(sizes_mm, paired, std::vector<int>{rotate});
}

std::string sized_cards(const std::vector<std::pair<double, double>>& sizes_mm, bool paired,
                        const std::vector<int>& rotations) {
    return sized_cards(sizes_mm, paired, rotations, {});
}

// Sizes are in millimetres as the page is shown, but crop margins are in points. Rotations and
// margins are each reused in a cycle over the pages, so {0, 180} on paired cards turns every back
// and no front; an empty list means 0 for all pages.
std::string sized_cards(const std::vector<std::pair<double, double>>& sizes_mm, bool paired,
                        const std::vector<int>& rotations, const std::vector<double>& crop_margins) {
    pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    for (std::size_t i = 0; i < sizes_mm.size(); ++i) {
        const int rotate = rotations.empty() ? 0 : rotations[i % rotations.size()];
        // A quarter turn swaps the sides of the stored box, so that the page still shows as the
        // size asked for: a 90 x 50 mm card with rotate 90 is stored 50 wide and 90 high. The
        // added 180 makes -90 count as a quarter too.
        const bool quarter = ((rotate % 180) + 180) % 180 == 90;
        const double dw = mm_points(sizes_mm[i].first), dh = mm_points(sizes_mm[i].second);
        const double mw = quarter ? dh : dw, mh = quarter ? dw : dh;
        const bool front = !paired || i % 2 == 0;
        // Paired pages share a number, so indexes 0, 1, 2 give F1, B1, F2; unpaired pages are all
        // fronts, F1, F2, F3.
        const std::string label = std::string(front ? "F" : "B") + std::to_string(paired ? i / 2 + 1 : i + 1);
        const std::string head = "h" + label;
        // At an eighth of the shorter side, a letter takes 0.075 of that side, so words of up to
        // 13 letters stay within the card's width.
        const double size = std::min(dw, dh) / 8;
        // Courier's glyphs are 0.6 em wide: a word of n letters starts 0.3 n
        // em left of its middle. pdftotext boxes a word from its ascent to
        // its descent, whose middle stands 0.236 em above the baseline.
        const auto word_at = [&](const std::string& w, double cy) {
            return "BT /C " + num(size) + " Tf " + num(dw / 2 - 0.3 * size * double(w.size())) + " " +
                   num(cy - 0.236 * size) + " Td (" + w + ") Tj ET ";
        };
        const double margin = crop_margins.empty() ? 0 : crop_margins[i % crop_margins.size()];
        page_spec p;
        // The media box grows by the margin on every side while the crop box keeps the card's
        // size. The drawing is therefore shifted by the margin in shown_to_page, or it would start
        // outside the crop.
        p.media = box{0, 0, mw + 2 * margin, mh + 2 * margin};
        if (margin != 0) p.crop = box{margin, margin, mw + margin, mh + margin};
        if (rotate != 0) p.rotate = rotate;
        p.extra = "/Resources << /Font << /C " + std::to_string(font) + " 0 R >> >>";
        // card_of reads this content back by pattern: the opening "q", the optional matrix, then
        // font, size, position and word in this order. A change to the wording or spacing here
        // needs the same change there. The head sits at 0.82 of the height, 0.32 above the label,
        // which keeps it nearer to its own label than half a card.
        p.content = "q " + shown_to_page(rotate, mw, mh, margin) +
                    (front ? "0.75 0.85 1 rg " : "1 0.85 0.6 rg ") + "0 0 " + num(dw) + " " + num(dh) +
                    " re f 0 g " + word_at(label, dh / 2) + word_at(head, dh * 0.82) + "Q";
        b.add_page(p);
    }
    return b.build();
}

std::string backing_report::text() const {
    std::string out = std::to_string(backed) + " of " + std::to_string(fronts) + " fronts backed, " +
                      std::to_string(backs) + " backs";
    for (const auto& f : faults) out += "\n  " + f;
    return out;
}

// Returns one entry per label of the side asked for, holding its centre and the vector from there
// to its head word. Words that don't match the whole pattern are ignored, and the letter keeps
// fronts and backs apart even if one page holds both.
std::vector<card_word> card_words(const std::vector<placed_word>& page, bool fronts) {
    static const std::regex word("(h?)([FB])([0-9]+)");
    struct found {
        std::string card;
        centre c;
    };
    std::vector<found> labels, heads;
    for (const auto& w : page) {
        std::smatch m;
        if (!std::regex_match(w.text, m, word)) continue;
        if ((m[2] == "F") != fronts) continue;
        (m[1].length() ? heads : labels).push_back({m[3], centre_of(w.box)});
    }
    std::vector<card_word> out;
    std::vector<bool> used(heads.size(), false);
    for (const auto& l : labels) {
        // A label's head is the nearest head word of the same card: copies of
        // one card stand a whole card apart, its head word less than half.
        std::size_t best = heads.size();
        double best_d = std::numeric_limits<double>::max();
        for (std::size_t k = 0; k < heads.size(); ++k) {
            if (used[k] || heads[k].card != l.card) continue;
            const double d = std::hypot(heads[k].c.x - l.c.x, heads[k].c.y - l.c.y);
            if (d < best_d) best_d = d, best = k;
        }
        // Without a head word the vector stays (0, 0), which check_backing can't accept as a
        // direction, so such a card is not counted as backed.
        card_word cw{l.card, l.c.x, l.c.y, 0, 0};
        if (best < heads.size()) {
            used[best] = true;
            cw.hx = heads[best].c.x - l.c.x;
            cw.hy = heads[best].c.y - l.c.y;
        }
        out.push_back(cw);
    }
    return out;
}

// Compares word centres, so it tells where a card's middle lies and which way it points, not its
// size. A back left without a front adds no fault here; it shows in the count of backs alone. The
// back page is taken to have the front's width and height.
backing_report check_backing(const file_words& words, int front_page, int back_page, double w, double h,
                             sheet_turn turn, double tolerance, bool head_to_foot) {
    backing_report r;
    if (front_page < 1 || back_page < 1 || std::size_t(front_page) > words.pages.size() ||
        std::size_t(back_page) > words.pages.size()) {
        r.faults.push_back("no page " + std::to_string(std::max(front_page, back_page)) + " in the file");
        return r;
    }
    const auto fronts = card_words(words.pages[std::size_t(front_page - 1)], true);
    const auto backs = card_words(words.pages[std::size_t(back_page - 1)], false);
    r.fronts = int(fronts.size());
    r.backs = int(backs.size());
    std::vector<bool> taken(backs.size(), false);
    for (const auto& f : fronts) {
        // A side turn mirrors across the width and a tumble across the height. On a sheet 900 wide
        // and 1200 high, a front at (200, 300) wants its back at (700, 300) after a side turn, or
        // at (200, 900) after a tumble.
        const double ex = turn == sheet_turn::side ? w - f.cx : f.cx;
        const double ey = turn == sheet_turn::side ? f.cy : h - f.cy;
        // The head vector is mirrored like the position but without the sheet size, being a
        // direction: (0, 40) becomes (0, -40) in a tumble. Head to foot then reverses it once
        // more.
        const double flip = head_to_foot ? -1 : 1;
        const double ehx = flip * (turn == sheet_turn::side ? -f.hx : f.hx);
        const double ehy = flip * (turn == sheet_turn::side ? f.hy : -f.hy);
        std::size_t nearest = backs.size();
        double nearest_d = std::numeric_limits<double>::max();
        bool backed = false;
        for (std::size_t k = 0; k < backs.size(); ++k) {
            // A back already used is passed over, so two fronts at one place need two backs there.
            if (taken[k] || backs[k].card != f.card) continue;
            const double d = std::hypot(backs[k].cx - ex, backs[k].cy - ey);
            // The nearest candidate is noted before the match is tested, so that a failing front
            // can report how far off its back is or which way it points.
            if (d < nearest_d) nearest_d = d, nearest = k;
            const double along = backs[k].hx * ehx + backs[k].hy * ehy;
            const double lengths = std::hypot(backs[k].hx, backs[k].hy) * std::hypot(ehx, ehy);
            // The dot product over the lengths is the cosine of the angle between the heads. Above
            // 0.9 allows about 25 degrees, which rules out quarter and half turns; the lengths
            // test refuses a card without a head, whose angle is undefined.
            if (d <= tolerance && lengths > 0 && along > 0.9 * lengths) {
                taken[k] = true;
                backed = true;
                break;
            }
        }
        if (backed) {
            ++r.backed;
            continue;
        }
        std::string line = "F" + f.card + " at (" + num(points_mm(f.cx)) + ", " + num(points_mm(f.cy)) +
                           ") mm: its back belongs at (" + num(points_mm(ex)) + ", " + num(points_mm(ey)) +
                           ")";
        if (nearest < backs.size()) {
            const auto& b = backs[nearest];
            line += ", the nearest B" + b.card + " is at (" + num(points_mm(b.cx)) + ", " +
                    num(points_mm(b.cy)) + ") with its head toward (" + num(b.hx) + ", " + num(b.hy) +
                    "), wanted (" + num(ehx) + ", " + num(ehy) + ")";
        } else {
            line += ", and no B" + f.card + " is on the back";
        }
        r.faults.push_back(line);
    }
    return r;
}

backing_report check_backing(const std::filesystem::path& pdf, int front_page, int back_page, sheet_turn turn,
                             double tolerance, bool head_to_foot) {
    const auto sizes = pdfinfo_page_sizes(pdf);
    const auto words = words_of(pdf);
    const int p = front_page - 1;
    if (p < 0 || std::size_t(p) >= sizes.size()) {
        backing_report r;
        r.faults.push_back("no page " + std::to_string(front_page) + " in " + pdf.string());
        return r;
    }
    double w = sizes[std::size_t(p)].width, h = sizes[std::size_t(p)].height;
    // The mirroring needs the size as the page is shown, so a page turned by 90 or 270 has its
    // sides swapped.
    if (sizes[std::size_t(p)].rotate % 180 != 0) std::swap(w, h);
    return check_backing(words, front_page, back_page, w, h, turn, tolerance, head_to_foot);
}

namespace {

// Combines two PDF matrices so that `first` acts on a point before `then`; the order matters. A
// shift by 10 followed by a doubling moves the origin to 20, not 10.
std::array<double, 6> times(const std::array<double, 6>& first, const std::array<double, 6>& then) {
    const auto& m = first;
    const auto& n = then;
    return {m[0] * n[0] + m[1] * n[2], m[0] * n[1] + m[1] * n[3],        m[2] * n[0] + m[3] * n[2],
            m[2] * n[1] + m[3] * n[3], m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]};
}

centre placed(const std::array<double, 6>& m, double x, double y) {
    return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
}

// The card a form's content draws, as sized_cards writes it: the turn that
// takes the shown page into the page's space, then each word set in
// Courier at its baseline. False when the content draws no card.
bool card_of(const std::string& content, const std::array<double, 6>& to_sheet, placed_card& card) {
    static const std::regex turn("^q ((?:-?[0-9.]+ ){6})cm ");
    static const std::regex word("/C (-?[0-9.]+) Tf (-?[0-9.]+) (-?[0-9.]+) Td \\((h?)([FB][0-9]+)\\) Tj");
    // Identity is the starting value because an upright, uncropped card is written without a
    // matrix.
    std::array<double, 6> shown{1, 0, 0, 1, 0, 0};
    std::smatch m;
    if (std::regex_search(content, m, turn)) {
        std::istringstream in(m[1].str());
        for (double& v : shown) in >> v;
    }
    const auto to = times(shown, to_sheet);
    bool label = false, head = false;
    centre l, h;
    for (auto it = std::sregex_iterator(content.begin(), content.end(), word); it != std::sregex_iterator();
         ++it) {
        const auto& w = *it;
        const double size = std::stod(w[1].str());
        const double length = double(w[4].length() + w[5].length());
        // Undoes the offsets of word_at to get from the baseline start back to the word's middle.
        // At size 20, "F1" starts 12 points left of its middle, and 0.3 * 20 * 2 adds those 12
        // again. The length must include the "h" of a head word.
        const centre c =
            placed(to, std::stod(w[2].str()) + 0.3 * size * length, std::stod(w[3].str()) + 0.236 * size);
        if (w[4].length() == 0) {
            card.label = w[5].str();
            l = c, label = true;
        } else {
            h = c, head = true;
        }
    }
    if (!label || !head) return false;
    card.cx = l.x, card.cy = l.y;
    const double d = std::hypot(h.x - l.x, h.y - l.y);
    card.ux = (h.x - l.x) / d, card.uy = (h.y - l.y) / d;
    // Coinciding centres give no direction, so the unit vector is unusable; the false result makes
    // the caller drop the card.
    return d > 0;
}

}  // namespace

placed_sheets placed_cards(const std::filesystem::path& pdf) {
    placed_sheets out;
    // The print area check is run here for the list of placed forms it gathers. The huge area and
    // the permissions keep its own limits from mattering.
    print_area_rules everywhere;
    everywhere.print_w = everywhere.print_h = 1e9;
    everywhere.text_outside = everywhere.sheet_lines_outside = everywhere.sheet_fills_outside = true;
    const auto area = check_print_area(pdf, everywhere);
    const auto doc = qpdf_json_with_streams(pdf);
    if (!doc) {
        out.faults.push_back("qpdf cannot read " + pdf.string());
        return out;
    }
    for (const auto& s : pdfinfo_page_sizes(pdf)) out.sizes.emplace_back(s.width, s.height);
    for (const auto& forms : area.forms) {
        auto& sheet = out.sheets.emplace_back();
        for (const auto& f : forms) {
            placed_card c;
            // A form that draws no card becomes a fault and is left out, while the rest of the
            // sheet is still read. Cards that are kept therefore have a label starting with F or
            // B, which check_placed_backing relies on when it looks at the first letter.
            if (!card_of(qpdf_stream_bytes(*doc, f.ref), f.matrix, c)) {
                out.faults.push_back("sheet " + std::to_string(out.sheets.size()) + ": form " + f.ref +
                                     " draws no card");
                continue;
            }
            const auto r = placed_rect(f.bbox, f.matrix);
            c.x0 = r[0], c.y0 = r[1], c.x1 = r[2], c.y1 = r[3];
            // The sx and sy values are the part of the card left visible by the clip, while x0 to
            // y1 keep the full placed box. For a card wholly outside its clip the lower value
            // exceeds the upper one.
            c.sx0 = std::max(c.x0, f.clip[0]), c.sy0 = std::max(c.y0, f.clip[1]);
            c.sx1 = std::min(c.x1, f.clip[2]), c.sy1 = std::min(c.y1, f.clip[3]);
            sheet.push_back(c);
        }
    }
    return out;
}

// Stricter than the word check: all four edges must agree within the tolerance, and backs without
// a front are faults too. Faults from reading the file are carried over, so a file read in part
// can't pass unnoticed.
backing_report check_placed_backing(const placed_sheets& file, int front_sheet, int back_sheet,
                                    sheet_turn turn, bool heads, double tolerance) {
    backing_report r;
    r.faults = file.faults;
    const auto n = file.sheets.size();
    // The last condition guards the lookup of the sheet's size below, since sizes and sheets are
    // gathered from different sources.
    if (front_sheet < 1 || back_sheet < 1 || std::size_t(front_sheet) > n || std::size_t(back_sheet) > n ||
        file.sizes.size() < n) {
        r.faults.push_back("no sheet " + std::to_string(std::max(front_sheet, back_sheet)) + " in the file");
        return r;
    }
    const auto& fronts = file.sheets[std::size_t(front_sheet - 1)];
    const auto& backs = file.sheets[std::size_t(back_sheet - 1)];
    const auto [w, h] = file.sizes[std::size_t(front_sheet - 1)];
    const bool side = turn == sheet_turn::side;
    std::vector<bool> taken(backs.size(), false);
    for (const auto& f : fronts) {
        if (f.label[0] != 'F') continue;
        // Mirroring swaps the edges, so the new left comes from the old right: on a sheet 900
        // wide, x 100..350 becomes 550..800. Without the swap the left edge would be compared with
        // the right one.
        ++r.fronts;
        // The front's rectangle and head as the back must show them.
        const double x0 = side ? w - f.x1 : f.x0, x1 = side ? w - f.x0 : f.x1;
        const double y0 = side ? f.y0 : h - f.y1, y1 = side ? f.y1 : h - f.y0;
        const double ux = side ? -f.ux : f.ux, uy = side ? f.uy : -f.uy;
        bool backed = false;
        for (std::size_t k = 0; k < backs.size() && !backed; ++k) {
            const auto& b = backs[k];
            if (taken[k] || b.label != "B" + f.label.substr(1)) continue;
            const bool at = std::fabs(b.x0 - x0) <= tolerance && std::fabs(b.x1 - x1) <= tolerance &&
                            std::fabs(b.y0 - y0) <= tolerance && std::fabs(b.y1 - y1) <= tolerance;
            // Both vectors have length 1, so the product is the cosine itself; 0.99 allows about 8
            // degrees. With `heads` off, a back the wrong way up is accepted if its box fits.
            const bool head = !heads || b.ux * ux + b.uy * uy > 0.99;
            if (at && head) taken[k] = backed = true;
        }
        if (backed) {
            ++r.backed;
            continue;
        }
        r.faults.push_back(
            f.label + " on sheet " + std::to_string(front_sheet) + " covers x " + num(points_mm(f.x0)) +
            ".." + num(points_mm(f.x1)) + ", y " + num(points_mm(f.y0)) + ".." + num(points_mm(f.y1)) +
            " mm, head (" + num(f.ux) + ", " + num(f.uy) + "): no B" + f.label.substr(1) + " on sheet " +
            std::to_string(back_sheet) + " covers x " + num(points_mm(x0)) + ".." + num(points_mm(x1)) +
            ", y " + num(points_mm(y0)) + ".." + num(points_mm(y1)) + (heads ? " with its head so" : ""));
    }
    // Runs after all fronts have chosen, because only then is an untaken back known to be a stray
    // one.
    for (std::size_t k = 0; k < backs.size(); ++k) {
        if (backs[k].label[0] != 'B') continue;
        ++r.backs;
        if (!taken[k])
            r.faults.push_back(backs[k].label + " on sheet " + std::to_string(back_sheet) + " at x " +
                               num(points_mm(backs[k].x0)) + ".." + num(points_mm(backs[k].x1)) + ", y " +
                               num(points_mm(backs[k].y0)) + ".." + num(points_mm(backs[k].y1)) +
                               " mm backs no front");
    }
    return r;
}

}  // namespace orvane::test
