#include "tools/imposition/gang/gang_sizes.h"

#include <algorithm>
#include <cmath>

#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/field_text.h"
#include "geometry/fitting.h"
#include "geometry/marks.h"
#include "geometry/number_text.h"
#include "sheet_marks/sheet_marks.h"
#include "sheet_marks/sheet_text.h"

namespace orvane {

namespace {

// The line a block under a typed top margin hangs from, points from the
// sheet's bottom edge: the margin's size below the top edge, 5 mm lower
// with the strip, whose room that is.
double margin_line(const gang_settings& s, geometry::unit u) {
    return s.sh_ht.magnitude(u) - s.top_margin.magnitude(u) -
           (s.color_strip ? geometry::to_points(5, geometry::unit::mm) : 0);
}

bool hangs_from_margin(const gang_settings& s, const sheets::plate& plate) {
    return !plate.chosen() && !s.top_margin.empty();
}

struct entry {
    std::string area;  // the area key
    std::int64_t index = 0;
};

entry split_entry(const std::string& key) {
    const auto x = key.find('x');
    return {key.substr(0, x),
            x == std::string::npos ? 0 : static_cast<std::int64_t>(geometry::read_number(key.substr(x + 1)))};
}

// How far inside the print area's top and bottom edges the live sheet's
// pages end, points: the cut marks' reach, or half the strip's room where
// that is more (the strip stands clear of the marks above the block, and
// the centred block keeps its room half above and half below).
double room_inset_down(const gang_settings& s, geometry::unit u) {
    return std::max(gang_mark_reach(s, u), gang_strip_room(s, u) / 2);
}

// Where the pages of a size-wise sheet may lie, points from the sheet's
// lower left corner as the front lies, and where a block given no margin
// is centred. The live sheet keeps its pages and their cut marks inside
// the print area, and the strip's room off its height; a typed left margin
// is its left edge, a typed top margin's line its top, a plate's gripper
// its bottom. The plain sheet keeps to the print area centred on the sheet.
struct page_room {
    double left = 0, bottom = 0, right = 0, top = 0;
    double centre_x = 0, centre_y = 0;
};

page_room page_room_of(const gang_settings& s, geometry::unit u, const sheets::plate& plate, bool plain) {
    const double sheet_w = s.sh_wd.magnitude(u), sheet_h = s.sh_ht.magnitude(u);
    const double print_w = s.prt_wd.magnitude(u), print_h = s.prt_ht.magnitude(u);
    page_room r;
    if (plain) {
        r.left = std::max(0.0, (sheet_w - print_w) / 2);
        r.bottom = std::max(0.0, (sheet_h - print_h) / 2);
        r.right = std::min(sheet_w, r.left + print_w);
        r.top = std::min(sheet_h, r.bottom + print_h);
        r.centre_x = sheet_w / 2;
        r.centre_y = sheet_h / 2;
        return r;
    }
    const geometry::rect area = gang_print_area(s, u);
    const double reach = gang_mark_reach(s, u), down = room_inset_down(s, u);
    r.left = s.left_margin.empty() ? area.left() + reach : s.left_margin.magnitude(u);
    r.right = area.right() - reach;
    r.bottom = area.bottom() + down;
    r.top = area.top() - down;
    if (plate.chosen()) {
        // Above the gripper, and no lower than the print area lets the
        // pages and their marks print.
        r.bottom = std::max(geometry::to_points(plate.pl_g + 5, u), r.bottom);
    } else if (hangs_from_margin(s, plate)) {
        // The strip stands in the room above a block hung from the margin:
        // below it only the marks' reach is kept.
        r.top = margin_line(s, u);
        r.bottom = area.bottom() + reach;
    }
    r.centre_x = (area.left() + area.right()) / 2;
    r.centre_y = (area.bottom() + area.top()) / 2;
    return r;
}

// The room the pages placed so far leave, as the rectangles it is made of
// that no larger free rectangle holds (they overlap): a page fits anywhere
// in the room exactly where it fits one of them. Points from the room's
// lower left corner.
class free_room {
public:
    free_room(double w, double h) {
        if (w > 0 && h > 0) rects_.push_back({0, 0, w, h});
    }

    // The lowest place, then the leftmost, that holds a page of w by h
    // (to a hundredth of a point).
    std::optional<std::pair<double, double>> find(double w, double h) const {
        std::optional<std::pair<double, double>> best;
        for (const auto& r : rects_) {
            if (!geometry::fits_within(w, r.w) || !geometry::fits_within(h, r.h)) continue;
            if (!best || r.y < best->second || (r.y == best->second && r.x < best->first))
                best = {{r.x, r.y}};
        }
        return best;
    }

    // Takes the page's place out of the room.
    void take(double x, double y, double w, double h) {
        std::vector<rect>& kept = kept_;
        std::vector<rect>& pieces = pieces_;
        kept.clear();
        pieces.clear();
        for (const auto& r : rects_) {
            const bool overlaps =
                x < r.x + r.w - edge && x + w > r.x + edge && y < r.y + r.h - edge && y + h > r.y + edge;
            if (!overlaps) {
                kept.push_back(r);
                continue;
            }
            if (x - r.x > edge) pieces.push_back({r.x, r.y, x - r.x, r.h});
            if (r.x + r.w - (x + w) > edge) pieces.push_back({x + w, r.y, r.x + r.w - (x + w), r.h});
            if (y - r.y > edge) pieces.push_back({r.x, r.y, r.w, y - r.y});
            if (r.y + r.h - (y + h) > edge) pieces.push_back({r.x, y + h, r.w, r.y + r.h - (y + h)});
        }
        // No rectangle kept lies inside another (the room held none so
        // before), and none lies inside a piece, each piece lying inside a
        // rectangle taken out: only the pieces can be held by another.
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const rect& p = pieces[k];
            bool held = false;
            for (const auto& r : kept) held = held || inside(p, r);
            for (std::size_t m = 0; m < pieces.size() && !held; ++m)
                held = m != k && inside(p, pieces[m]) && (!inside(pieces[m], p) || m < k);
            if (!held) kept.push_back(p);
        }
        rects_.swap(kept);
    }

private:
    struct rect {
        double x, y, w, h;
    };
    // Rounding noise between edges that meet.
    static constexpr double edge = 1e-6;
    static bool inside(const rect& a, const rect& b) {
        return a.x >= b.x - edge && a.y >= b.y - edge && a.x + a.w <= b.x + b.w + edge &&
               a.y + a.h <= b.y + b.h + edge;
    }
    std::vector<rect> rects_;
    std::vector<rect> kept_, pieces_;  // reused by take
};

// One page's place in the block: its corner and its sides as it lies
// there, as it fits (gang_fit_side), turned a quarter or not.
struct size_place {
    std::int64_t index = 0;
    double x = 0, y = 0, w = 0, h = 0;
    bool turned = false;
    bool smallest = false;
};

// A layout of the sheet: its places, measured from the corner of the block
// as it first lies, and the room they keep to, points from the sheet's
// lower left corner as the front lies (hanging from a typed top margin's
// line, or not).
struct layout {
    std::vector<size_place> places;
    gang_line_room room;
    double left = 0, bottom = 0;
};

gang_line_room own_room(const page_room& lie, bool hangs) {
    return {lie.left, lie.bottom, lie.right, lie.top, hangs};
}

// Whether this size-wise sheet may take the rows of Height Wise (`rows`)
// or the columns of Width Wise as that mode lays them on the sheet. Not on
// a plate, whose gripper those modes do not know, nor where the sheet draws
// its colour strips around the block, in the room it keeps for them; nor
// where that mode would refuse the margins typed (the strip's room lets a
// size-wise top margin stand nearer the edge): its layout would set marks
// outside the print area.
bool grid_as_laid(const gang_settings& s, geometry::unit u, const sheets::plate& plate, bool rows) {
    if (plate.chosen() || s.c_strip || s.top_strip) return false;
    gang_settings mode = s;
    mode.type = rows ? gang_type::height_wise : gang_type::width_wise;
    return gang_check_margins(mode, u, plate).held();
}

}  // namespace

gang_margin_check gang_check_margins(const gang_settings& s, geometry::unit u, const sheets::plate& plate) {
    using geometry::fit_slack;
    const auto no_room = [](std::string_view field, const geometry::held_length& typed) {
        return std::string(field) + " \"" + std::string(base::trim_blanks(typed.as_typed())) +
               "\" leaves no room on the sheet.";
    };
    gang_margin_check c;
    const geometry::rect area = gang_print_area(s, u);
    const double reach = gang_mark_reach(s, u);
    const double sheet_h = s.sh_ht.magnitude(u);
    if (!s.left_margin.empty()) {
        const double margin = s.left_margin.magnitude(u);
        c.outside =
            sheets::margin_edge_refusal({gang_left_margin_field, s.left_margin.as_typed()}, margin,
                                        {area.left(), reach, true}, sheets::outside_print_area::pages, u);
        if (!c.outside.empty()) {
            c.field = gang_left_margin_field;
            c.least = area.left() + reach;
        }
        if (c.outside.empty() && !(margin < area.right() - reach - fit_slack))
            c.no_room = no_room(gang_left_margin_field, s.left_margin);
    }
    if (!c.no_room.empty()) return c;
    // On a plate the size-wise block stands on the gripper: the top margin
    // plays no part there.
    const bool sized = s.type == gang_type::size_wise;
    if (s.top_margin.empty() || (sized && !hangs_from_margin(s, plate))) return c;
    const double margin = s.top_margin.magnitude(u), inset = sheet_h - area.top();
    // A refusal quotes the margin as typed, not as the field shows it.
    const sheets::named_length field{gang_top_margin_field, s.top_margin.as_typed()};
    // The size-wise strip stands in the 5 mm above the pages: it keeps to
    // the print area itself, and the marks' reach past it.
    const double strip = sized && s.color_strip ? geometry::to_points(5, geometry::unit::mm) : 0;
    std::string outside;
    const double least = strip > 0 ? inset + std::max(reach - strip, 0.0) : inset + reach;
    if (strip > 0) {
        if (!geometry::fits_within(least, margin)) {
            outside = sheets::margin_outside_refusal(field,
                                                     geometry::fits_within(inset, margin + strip)
                                                         ? sheets::outside_print_area::marks
                                                         : sheets::outside_print_area::pages,
                                                     least, u);
        }
    } else {
        outside = sheets::margin_edge_refusal(field, margin, {inset, reach, true},
                                              sheets::outside_print_area::pages, u);
    }
    if (c.outside.empty() && !outside.empty()) {
        c.outside = std::move(outside);
        c.field = gang_top_margin_field;
        c.least = least;
    }
    if (c.outside.empty() && !(sheet_h - margin - strip > area.bottom() + reach + fit_slack))
        c.no_room = no_room(gang_top_margin_field, s.top_margin);
    return c;
}

gang_size_sheet gang_pack_sizes(const gang_settings& s, geometry::unit u, const std::vector<gang_page>& pages,
                                const gang_details& d, const sheets::plate& plate,
                                const gang_size_options& options) {
    gang_size_sheet out;
    gang_block& block = out.block;
    const bool plain = options.plain;
    const page_room lie = page_room_of(s, u, plate, plain);
    block.left = lie.left;
    block.bottom = lie.bottom;
    if (!plain && hangs_from_margin(s, plate)) block.ceiling = lie.top;
    if (d.page_area_str.empty() || d.page_area.empty()) return out;
    const bool back = !plain && s.back;
    const std::int64_t partner = options.backing.partner;
    const std::string close = plain ? "Q\r" : " Q\r";
    const double sheet_w = s.sh_wd.magnitude(u), sheet_h = s.sh_ht.magnitude(u);
    const std::string& smallest = d.page_area.front();
    const auto marks = [&](const gang_page& p) {
        return plain ? std::string() : gang_cut_marks(s, u, p.box.width(), p.box.height());
    };
    const auto page_of = [&](std::int64_t index) -> const gang_page* {
        if (index < 0 || static_cast<std::size_t>(index) >= pages.size()) return nullptr;
        return &pages[static_cast<std::size_t>(index)];
    };
    const auto takes_place = [&](std::int64_t index) {
        return gang_takes_place(pages, index, options.backing);
    };

    // The order of the pages: the larger areas first, the largest first
    // (of one area the higher page first), then the pages of the smallest
    // area from the first page on.
    // Each key is read once: every pass below takes the entries so.
    std::vector<entry> entries;
    entries.reserve(d.page_area_str.size());
    for (const auto& key : d.page_area_str) entries.push_back(split_entry(key));
    const auto n = static_cast<std::int64_t>(entries.size());
    std::vector<std::int64_t> order;
    order.reserve(entries.size());
    std::int64_t top = n - 1;
    while (top >= 0 && entries[static_cast<std::size_t>(top)].area != smallest) order.push_back(top--);
    for (std::int64_t k = 0; k <= top; ++k) order.push_back(k);

    // Each page at the lowest, then leftmost, place the room still holds
    // it, upright where it fits so and else turned a quarter (or the other
    // way first). A page left off leaves the room as it was, and the room
    // only shrinks: a later page of a size that found no place finds none
    // either.
    struct packing {
        std::vector<size_place> places;
        double used_w = 0, used_h = 0, area = 0;
        std::size_t left = 0;
    };
    const auto pack_room = [&](bool turned_first) {
        packing out;
        free_room room(lie.right - lie.left, lie.top - lie.bottom);
        std::vector<std::pair<double, double>> no_place;
        for (const std::int64_t k : order) {
            const entry& e = entries[static_cast<std::size_t>(k)];
            if (!takes_place(e.index)) continue;
            const gang_page& p = pages[static_cast<std::size_t>(e.index)];
            const double fw = gang_fit_side(p.box.width(), u), fh = gang_fit_side(p.box.height(), u);
            if (std::find(no_place.begin(), no_place.end(), std::pair{fw, fh}) != no_place.end()) {
                ++out.left;
                continue;
            }
            bool turned = turned_first;
            auto at = turned ? room.find(fh, fw) : room.find(fw, fh);
            if (!at) {
                turned = !turned;
                at = turned ? room.find(fh, fw) : room.find(fw, fh);
            }
            if (!at) {
                no_place.emplace_back(fw, fh);
                ++out.left;
                continue;
            }
            const double w = turned ? fh : fw, h = turned ? fw : fh;
            room.take(at->first, at->second, w, h);
            out.places.push_back({e.index, at->first, at->second, w, h, turned, e.area == smallest});
            out.used_w = std::max(out.used_w, at->first + w);
            out.used_h = std::max(out.used_h, at->second + h);
            out.area += p.box.width() * p.box.height();
            if (options.backing.paired) {
                const gang_page* b = page_of(e.index + 1);
                if (b) out.area += b->box.width() * b->box.height();
            }
        }
        return out;
    };
    // Upright first, as the pages come; where that leaves pages off, pages
    // turned first may fit more (portrait pages that lie two to a row
    // turned where they lie only two upright): the one that places more of
    // the print area, then more pages.
    packing packed = pack_room(false);
    if (packed.left > 0) {
        packing turned = pack_room(true);
        const double tie = 1e-9 * std::max(turned.area, packed.area);
        if (turned.area > packed.area + tie ||
            (!(turned.area < packed.area - tie) && turned.places.size() > packed.places.size()))
            packed = std::move(turned);
    }
    // The block hangs from a typed top margin's line, stands on a plate's
    // gripper and beside a typed left margin; otherwise it lies centred,
    // inside the room.
    const auto centred = [](double centre, double extent, double low, double high) {
        return std::max(low, std::min(centre - extent / 2, high - extent));
    };
    const bool hangs = !plain && hangs_from_margin(s, plate);
    const bool on_gripper = !plain && plate.chosen();
    if (plain || s.left_margin.empty())
        block.left = centred(lie.centre_x, packed.used_w, lie.left, lie.right);
    if (hangs) {
        block.bottom = lie.top - packed.used_h;
    } else if (!on_gripper) {
        block.bottom = centred(lie.centre_y, packed.used_h, lie.bottom, lie.top);
    }
    layout own;
    own.places = std::move(packed.places);
    own.room = own_room(lie, hangs);
    own.left = block.left;
    own.bottom = block.bottom;

    std::vector<char> of_smallest(pages.size(), 0);
    for (const entry& e : entries)
        if (e.index >= 0 && static_cast<std::size_t>(e.index) < pages.size())
            of_smallest[static_cast<std::size_t>(e.index)] = e.area == smallest;
    // A block moved into place leaves room on its other sides, and the
    // lines of a grid leave room at their ends: that room joins the room
    // the pages left, and a page left off may fit there. Those pages are
    // tried again in the room as the sheet now lies, each where it fits,
    // upright first; the places stay measured from the block's corner. They
    // keep to this sheet's own room, the strip's room left free, whatever
    // room the lines ran in.
    const gang_line_room fill_room = own_room(lie, hangs);
    const auto fill = [&](layout& l) {
        std::vector<char> placed(pages.size(), 0);
        for (const size_place& pl : l.places) placed[static_cast<std::size_t>(pl.index)] = 1;
        const double dx = l.left - fill_room.left, dy = l.bottom - fill_room.bottom;
        std::optional<free_room> rest;
        std::vector<std::pair<double, double>> no_place;
        for (const std::int64_t k : order) {
            const entry& e = entries[static_cast<std::size_t>(k)];
            if (placed[static_cast<std::size_t>(e.index)] || !takes_place(e.index)) continue;
            if (!rest) {
                rest.emplace(fill_room.right - fill_room.left, fill_room.top - fill_room.bottom);
                for (const size_place& pl : l.places) rest->take(pl.x + dx, pl.y + dy, pl.w, pl.h);
            }
            const gang_page& p = pages[static_cast<std::size_t>(e.index)];
            const double fw = gang_fit_side(p.box.width(), u), fh = gang_fit_side(p.box.height(), u);
            if (std::find(no_place.begin(), no_place.end(), std::pair{fw, fh}) != no_place.end()) continue;
            bool turned = false;
            auto at = rest->find(fw, fh);
            if (!at) {
                turned = true;
                at = rest->find(fh, fw);
            }
            if (!at) {
                no_place.emplace_back(fw, fh);
                continue;
            }
            const double w = turned ? fh : fw, h = turned ? fw : fh;
            rest->take(at->first, at->second, w, h);
            placed[static_cast<std::size_t>(e.index)] = 1;
            l.places.push_back({e.index, at->first - dx, at->second - dy, w, h, turned,
                                of_smallest[static_cast<std::size_t>(e.index)] != 0});
        }
    };

    // Draws a layout: the block is what its places cover.
    const auto draw_layout = [&](layout l) {
        gang_size_sheet drawn_out;
        gang_block& b = drawn_out.block;
        gang_sheet& sh = drawn_out.sheet;
        double low_x = 0, low_y = 0, high_x = 0, high_y = 0;
        for (std::size_t k = 0; k < l.places.size(); ++k) {
            const size_place& pl = l.places[k];
            low_x = k == 0 ? pl.x : std::min(low_x, pl.x);
            low_y = k == 0 ? pl.y : std::min(low_y, pl.y);
            high_x = k == 0 ? pl.x + pl.w : std::max(high_x, pl.x + pl.w);
            high_y = k == 0 ? pl.y + pl.h : std::max(high_y, pl.y + pl.h);
        }
        for (size_place& pl : l.places) pl.x -= low_x, pl.y -= low_y;
        b.left = l.left + low_x;
        b.bottom = l.bottom + low_y;
        b.width = high_x - low_x;
        b.height = high_y - low_y;
        if (l.room.hangs) b.ceiling = l.room.top;
        // Whatever laid it (the free room's packing, a grid's lines, the
        // pages filled in around them), the block a blank margin leaves
        // free stands centred on that axis, inside its room.
        if (plain || s.left_margin.empty())
            b.left = centred(lie.centre_x, b.width, l.room.left, l.room.right);
        if (!l.room.hangs && !on_gripper)
            b.bottom = centred(lie.centre_y, b.height, l.room.bottom, l.room.top);

        // The block's origin on the sheet. A mirrored sheet starts the
        // block the same distance from the right edge as the front starts
        // it from the left, so the mirror of every place lands on the sheet
        // too.
        const double origin_x = back ? -b.left : b.left;
        sh.content = std::string(plain ? "" : "q ") + "1 0 0 1 " +
                     geometry::stream_number(origin_x, gang_decimals) + " " +
                     geometry::stream_number(b.bottom, gang_decimals) + " cm\r";
        const double top_edge = b.ceiling ? *b.ceiling : sheet_h;

        std::vector<char> drawn_front(pages.size(), 0);
        // Draws the page for the place the layout gave page `index`: a box
        // of the page's sides at (bx, by) in the block, the page upright or
        // turned a quarter. On a back the partner is drawn centred on that
        // box, turned a quarter more where only so it fits. False, with
        // nothing drawn, where the box would reach off the sheet or past a
        // typed top margin.
        const auto draw = [&](std::int64_t index, double bx, double by, bool turned, const std::string& end) {
            const gang_page* front = page_of(index);
            const std::int64_t shown = index + partner;
            const gang_page* p = page_of(shown);
            if (!front || !p || p->form == 0) return false;
            const bool quarter = partner != 0 && gang_fit_back(*front, *p) == gang_fit::turned;
            const bool across = turned != quarter;
            const double fw = turned ? front->box.height() : front->box.width(),
                         fh = turned ? front->box.width() : front->box.height();
            const double pw = across ? p->box.height() : p->box.width(),
                         ph = across ? p->box.width() : p->box.height();
            double left = bx + (fw - pw) / 2, bottom = by + (fh - ph) / 2, place = bx;
            if (back) {
                left = sheet_w - left - pw;
                place = sheet_w - place - fw;
            }
            const double at_x = origin_x + left, at_y = b.bottom + bottom;
            // The front's place keeps to the room as the front lies; a back
            // mirrors it into the mirrored room.
            using geometry::fits_within;
            if (!(fits_within(l.room.left, b.left + bx) && fits_within(l.room.bottom, b.bottom + by) &&
                  fits_within(b.left + bx + fw, l.room.right) && fits_within(b.bottom + by + fh, l.room.top)))
                return false;
            if (!gang_on_sheet(origin_x + place, b.bottom + by, origin_x + place + fw, b.bottom + by + fh,
                               sheet_w, top_edge) ||
                !gang_on_sheet(at_x, at_y, at_x + pw, at_y + ph, sheet_w, top_edge))
                return false;
            drawn_front[static_cast<std::size_t>(index)] = 1;
            // The front sheet turns its pages anticlockwise and the back
            // sheet clockwise, so that they lie back to back; a back turned
            // to fit its front's place turns on from there anticlockwise by
            // the quarters through the sheet back_head_turn gives it
            // clockwise, as the sheet turned over its side edge shows them.
            const int turn = back ? 3 : 1;
            const int quarters = (turned ? turn : 0) + (quarter ? back_head_turn(p->turn) / 90 : 0);
            const gang_back_room room =
                partner != 0 ? gang_back_room_of(*front, *p, quarter) : gang_back_room{};
            const gang_up_text up = gang_draw_up(left, bottom, p->box.width(), p->box.height(), quarters,
                                                 p->form, marks(*p), end, room.width, room.height);
            sh.ups.push_back({shown, up.x, up.y});
            // The content's origin is the block's corner.
            const pdf::placement origin = pdf::translation(origin_x, b.bottom);
            sh.drawn.push_back({p->form, pdf::then(up.matrix, origin), gang_up_clip(up, origin)});
            sh.content += up.text;
            return true;
        };
        for (const size_place& pl : l.places)
            draw(pl.index, pl.x, pl.y, pl.turned, back && (pl.smallest || pl.turned) ? "Q\r" : close);
        if (!plain) sh.content += "Q\r";

        // Every page of the side that no place drew is named, once.
        std::vector<char> named(pages.size() + static_cast<std::size_t>(partner), 0);
        for (const entry& e : entries) {
            const std::int64_t index = e.index;
            if (index < 0 || static_cast<std::size_t>(index) >= pages.size()) continue;
            if (drawn_front[static_cast<std::size_t>(index)]) continue;
            const auto shown = static_cast<std::size_t>(index + partner);
            if (named[shown]) continue;
            named[shown] = 1;
            sh.left_off.push_back(index + partner);
        }
        return drawn_out;
    };

    fill(own);
    out = draw_layout(std::move(own));
    // The rows Height Wise lays and the columns Width Wise lays, in the room
    // this sheet gives its pages, are layouts of it too, each with the room
    // its lines leave filled: the sheet takes the one that places more of
    // the print area, then more pages, so that it never places fewer than a
    // grid in its room would (one of pages all of a size that the free
    // room's first fit packs otherwise). So are the rows and columns as
    // those modes lay them on this sheet, in their own room: they keep no
    // room for the colour strip, which draws nothing, and may hold a row
    // more, and Size Wise never places fewer than they would; the pages
    // added round them keep to this sheet's own room all the same.
    if (!plain) {
        for (const bool rows : {true, false}) {
            std::vector<std::optional<gang_line_room>> rooms{own_room(lie, hangs)};
            if (grid_as_laid(s, u, plate, rows)) rooms.emplace_back(std::nullopt);
            for (const auto& in : rooms) {
                const gang_grid_plan plan =
                    gang_plan_grid(s, u, pages, d.pages_no, options.backing, rows, in);
                layout grid;
                grid.room = plan.room;
                grid.left = plan.room.left;
                grid.bottom = plan.room.bottom;
                for (const gang_place& pl : plan.places) {
                    const gang_page& p = pages[static_cast<std::size_t>(pl.index)];
                    grid.places.push_back({pl.index, pl.x - grid.left, pl.y - grid.bottom,
                                           gang_fit_side(p.box.width(), u), gang_fit_side(p.box.height(), u),
                                           false, of_smallest[static_cast<std::size_t>(pl.index)] != 0});
                }
                fill(grid);
                gang_size_sheet laid = draw_layout(std::move(grid));
                if (gang_places_more(laid.sheet, out.sheet, pages, options.backing)) out = std::move(laid);
            }
        }
    }
    return out;
}

gang_sheet write_gang_plain_size_sheet(const gang_settings& settings, geometry::unit u,
                                       const std::vector<gang_page>& pages, const gang_details& details,
                                       pdf::pdf_output& out, pdf::reference page_tree) {
    gang_size_options plain;
    plain.plain = true;
    gang_sheet sheet = gang_pack_sizes(settings, u, pages, details, {}, plain).sheet;
    write_gang_sheet(settings, u, sheet.content, sheet.drawn, out, page_tree);
    return sheet;
}

std::string gang_furniture(const gang_settings& s, geometry::unit u, const gang_details& d, gang_block block,
                           const sheets::plate& plate, const sheets::description_fields& fields) {
    // The block of the pages placed; a block given by its cells alone has
    // the cells' height.
    const double block_h = block.height > 0 ? block.height : static_cast<double>(d.cell_ver) * d.cell_height;
    sheets::sheet_frame frame;
    frame.unit = u;
    frame.sheet_wd = s.sh_wd.points(u);
    frame.sheet_ht = s.sh_ht.points(u);
    frame.left_off = block.left;
    frame.bottom_off = block.bottom;
    frame.block_height = block_h;
    sheets::plate on = plate;
    on.sheet_outline = false;
    on.side_lay = false;

    // Black descriptions and letters on their own patches; every piece keeps
    // its colour inside its own q ... Q, so the white letters never reach
    // the pages drawn after them. The plate shift stays outside.
    std::string t = sheets::plate_placement(frame, on);
    t +=
        sheets::plate_description(frame, on, fields, sheets::colour_state::own, sheets::mark_font, "0 0 0 1");
    t += sheets::colour_letter_patches(frame, on, sheets::colour_state::own, sheets::patch_letters::at_patch);
    const double sheet_w = s.sh_wd.magnitude(u), mid = sheet_w / 2;
    const double three = geometry::to_points(3, geometry::unit::mm);
    if (s.c_strip) {
        t += geometry::register_colord(mid, block.bottom - three, 0) + "\r";
        t += geometry::register_colord(sheet_w - block.left + three, block.bottom + block_h / 2, 90);
        t += geometry::register_colord(block.left - three, block.bottom + block_h / 2, 90);
    }
    if (s.c_strip || s.top_strip) {
        t += geometry::register_mcmykd(mid, block.bottom + block_h + three, 0, sheet_w - 2 * block.left) +
             "\r";
    }
    // The press reads how a two-sided sheet goes back at the job line.
    std::string job = s.job_desc;
    const std::string_view turn = sheet_turn_text(gang_sheet_turn(s));
    if (!job.empty() && !turn.empty()) job += "  " + std::string(turn);
    t += sheets::job_description(frame, job, s.job_desc_size, fields, sheets::point_form::signed_points,
                                 "0 0 0 1");
    return t;
}

}  // namespace orvane
