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

struct spare_strip {
    double x = 0, y = 0, w = 0, h = 0;
};

// How far inside the print area's top and bottom edges the live sheet's
// pages end, points: the cut marks' reach, or half the strip's room where
// that is more (the strip stands clear of the marks above the block, and
// the centred block keeps its room half above and half below).
double room_inset_down(const gang_settings& s, geometry::unit u) {
    return std::max(gang_mark_reach(s, u), gang_strip_room(s, u) / 2);
}

// Where the pages of a size-wise sheet may lie, points from the sheet's
// lower left corner as the front lies. The live sheet keeps its pages and
// their cut marks inside the print area, and the strip's room off its
// height; a typed top margin's line is its top. The plain sheet keeps to
// the sheet and the print area's size.
struct page_room {
    double left = 0, bottom = 0, right = 0, top = 0;
    double most_w = 0, most_h = 0;      // the largest page the room takes
    double centre_x = 0, centre_y = 0;  // where a page given room is centred
};

page_room page_room_of(const gang_settings& s, geometry::unit u, const gang_block& block, bool plain) {
    const double sheet_w = s.sh_wd.magnitude(u), sheet_h = s.sh_ht.magnitude(u);
    const double print_w = s.prt_wd.magnitude(u), print_h = s.prt_ht.magnitude(u);
    page_room r;
    if (plain) {
        r = {block.left,
             block.bottom,
             std::min(block.left + print_w, sheet_w),
             std::min(block.bottom + print_h, sheet_h),
             std::min(print_w, sheet_w),
             std::min(print_h, sheet_h),
             sheet_w / 2,
             sheet_h / 2};
        return r;
    }
    const geometry::rect area = gang_print_area(s, u);
    const double reach = gang_mark_reach(s, u), down = room_inset_down(s, u);
    r.left = area.left() + reach;
    r.right = area.right() - reach;
    r.bottom = area.bottom() + down;
    r.top = block.ceiling ? *block.ceiling : area.top() - down;
    r.most_w = r.right - r.left;
    r.most_h = area.height() - 2 * down;
    r.centre_x = (area.left() + area.right()) / 2;
    r.centre_y = (area.bottom() + area.top()) / 2;
    return r;
}

// The block moved towards the sheet's lower left corner, across and up as
// allowed, when a shelf page that fits the room finds no room beside or
// above the block: far enough that the widest (tallest) such page, centred
// in the room, has its room. A block that leaves the room already stays.
gang_block with_room(gang_block block, const page_room& room, const std::vector<gang_page>& pages,
                     const gang_details& d, gang_backing backing, bool across, bool up) {
    if (d.page_area.empty()) return block;
    const std::string& smallest = d.page_area.front();
    const double most_w = room.most_w, most_h = room.most_h;
    double need_w = 0, need_h = 0;
    for (const auto& key : d.page_area_str) {
        const entry e = split_entry(key);
        if (e.area == smallest || !gang_takes_place(pages, e.index, backing)) continue;
        const gang_page& p = pages[static_cast<std::size_t>(e.index)];
        // A page the print area cannot hold is left off wherever the block
        // lies; the shelf pass's height test is strict.
        if (p.box.width() > most_w || !(p.box.height() < most_h)) continue;
        need_w = std::max(need_w, p.box.width());
        need_h = std::max(need_h, p.box.height());
    }
    if (across && need_w > room.right - block.left) block.left = room.centre_x - need_w / 2;
    if (up && need_h > 0 && !(room.top - block.bottom > need_h)) block.bottom = room.centre_y - need_h / 2;
    return block;
}

}  // namespace

gang_grid::gang_grid(std::int64_t hor, std::int64_t ver, double cell_width, double cell_height)
    : hor_(std::max<std::int64_t>(hor, 0)),
      ver_(std::max<std::int64_t>(ver, 0)),
      cw_(cell_width),
      ch_(cell_height),
      covered_(static_cast<std::size_t>(hor_ * ver_), 0) {}

bool gang_grid::is_free(std::int64_t row, std::int64_t column) const {
    if (row < 1 || row > ver_ || column < 1 || column > hor_) return false;
    return !covered_[static_cast<std::size_t>((row - 1) * hor_ + (column - 1))];
}

void gang_grid::cover(std::int64_t row, std::int64_t column) {
    if (row < 1 || row > ver_ || column < 1 || column > hor_) return;
    covered_[static_cast<std::size_t>((row - 1) * hor_ + (column - 1))] = 1;
}

gang_room gang_mark_cells(gang_grid& grid, double x, double y, double w, double h, double mht) {
    const double cw = grid.cell_width(), ch = grid.cell_height();
    const auto c0 = static_cast<std::int64_t>(std::floor(geometry::round_decimal(x / cw, 2))) + 1;
    const auto r0 = static_cast<std::int64_t>(std::floor(geometry::round_decimal(y / ch, 2))) + 1;
    const auto c1 =
        std::min(static_cast<std::int64_t>(std::ceil(geometry::round_decimal((x + w) / cw, 2))), grid.hor());
    const auto r1 =
        std::min(static_cast<std::int64_t>(std::ceil(geometry::round_decimal((y + h) / ch, 2))), grid.ver());
    for (std::int64_t r = std::max<std::int64_t>(r0, 1); r <= r1; ++r) {
        for (std::int64_t c = std::max<std::int64_t>(c0, 1); c <= c1; ++c) grid.cover(r, c);
    }
    return {static_cast<double>(c1) * cw - (x + w), geometry::round_decimal(mht, 2)};
}

gang_block gang_block_edges(const gang_settings& s, geometry::unit u, const gang_details& d,
                            const sheets::plate& plate) {
    gang_block b;
    const double block_h = static_cast<double>(d.cell_ver) * d.cell_height;
    const double block_w = static_cast<double>(d.cell_hor) * d.cell_width;
    if (plate.chosen()) {
        // Above the gripper, and no lower than the print area lets the
        // pages and their marks print.
        b.bottom = std::max(geometry::to_points(plate.pl_g + 5, u),
                            gang_print_area(s, u).bottom() + room_inset_down(s, u));
    } else if (hangs_from_margin(s, plate)) {
        const double line = margin_line(s, u);
        const std::int64_t rows =
            std::min(d.cell_ver, geometry::fitting_count(line, gang_fit_side(d.cell_height, u)));
        b.bottom = rows > 0 ? line - static_cast<double>(rows) * d.cell_height : line - block_h;
        b.ceiling = line;
    } else {
        b.bottom = (s.sh_ht.magnitude(u) - block_h) / 2;
    }
    const geometry::rect area = gang_print_area(s, u);
    b.left = !s.left_margin.empty() ? s.left_margin.magnitude(u) : area.left() + (area.width() - block_w) / 2;
    return b;
}

std::int64_t gang_block_rows(const gang_settings& s, geometry::unit u, const gang_details& d,
                             const sheets::plate& plate) {
    if (plate.chosen()) return d.cell_ver;
    // The rows end inside the print area with their cut marks and keep the
    // strip's room: below a typed top margin's line, or centred.
    const geometry::rect area = gang_print_area(s, u);
    const double down = room_inset_down(s, u);
    const double room =
        hangs_from_margin(s, plate) ? margin_line(s, u) - area.bottom() - down : area.height() - 2 * down;
    const std::int64_t rows =
        std::min(d.cell_ver, geometry::fitting_count(room, gang_fit_side(d.cell_height, u)));
    if (rows * d.cell_hor > base::limits::max_gang_grid_cells) return d.cell_ver;
    return rows;
}

std::int64_t gang_block_cols(const gang_settings& s, geometry::unit u, const gang_details& d) {
    // The columns end inside the print area with their cut marks: beside a
    // typed left margin, or centred.
    const geometry::rect area = gang_print_area(s, u);
    const double reach = gang_mark_reach(s, u);
    const double left = s.left_margin.empty() ? area.left() + reach : s.left_margin.magnitude(u);
    const std::int64_t cols = std::min(
        d.cell_hor, geometry::fitting_count(area.right() - reach - left, gang_fit_side(d.cell_width, u)));
    if (cols * d.cell_ver > base::limits::max_gang_grid_cells) return d.cell_hor;
    return cols;
}

gang_margin_check gang_check_margins(const gang_settings& s, geometry::unit u, const sheets::plate& plate) {
    using geometry::fit_slack;
    const auto no_room = [](std::string_view field, const geometry::held_length& typed) {
        return std::string(field) + " \"" + std::string(base::trim_blanks(typed.text())) +
               "\" leaves no room on the sheet.";
    };
    gang_margin_check c;
    const geometry::rect area = gang_print_area(s, u);
    const double reach = gang_mark_reach(s, u);
    const double sheet_h = s.sh_ht.magnitude(u);
    if (!s.left_margin.empty()) {
        const double margin = s.left_margin.magnitude(u);
        c.outside =
            sheets::margin_edge_refusal({gang_left_margin_field, s.left_margin.text()}, margin,
                                        {area.left(), reach, true}, sheets::outside_print_area::pages, u);
        if (c.outside.empty() && !(margin < area.right() - reach - fit_slack))
            c.no_room = no_room(gang_left_margin_field, s.left_margin);
    }
    // On a plate the size-wise block stands on the gripper: the top margin
    // plays no part there.
    const bool sized = s.type == gang_type::size_wise;
    if (!c.held() || s.top_margin.empty() || (sized && !hangs_from_margin(s, plate))) return c;
    const double margin = s.top_margin.magnitude(u), inset = sheet_h - area.top();
    const sheets::named_length field{gang_top_margin_field, s.top_margin.text()};
    if (sized && s.color_strip) {
        // The size-wise strip stands in the 5 mm above the pages: it keeps
        // to the print area itself, and the marks' reach past it.
        const double strip = geometry::to_points(5, geometry::unit::mm);
        const double least = inset + std::max(reach - strip, 0.0);
        if (!geometry::fits_within(least, margin))
            c.outside = sheets::margin_outside_refusal(field,
                                                       geometry::fits_within(inset, margin + strip)
                                                           ? sheets::outside_print_area::marks
                                                           : sheets::outside_print_area::pages,
                                                       least, u);
    } else {
        c.outside = sheets::margin_edge_refusal(field, margin, {inset, reach, true},
                                                sheets::outside_print_area::pages, u);
    }
    const double strip = sized && s.color_strip ? geometry::to_points(5, geometry::unit::mm) : 0;
    if (c.outside.empty() && !(sheet_h - margin - strip > area.bottom() + reach + fit_slack))
        c.no_room = no_room(gang_top_margin_field, s.top_margin);
    return c;
}

gang_block gang_make_room(const gang_settings& s, geometry::unit u, const std::vector<gang_page>& pages,
                          const gang_details& d, gang_block block, const sheets::plate& plate,
                          const gang_size_options& options) {
    const bool across = options.plain || s.left_margin.empty();
    const bool up = options.plain || (s.top_margin.empty() && !plate.chosen());
    return with_room(block, page_room_of(s, u, block, options.plain), pages, d, options.backing, across, up);
}

gang_size_sheet gang_pack_sizes_with_room(const gang_settings& s, geometry::unit u,
                                          const std::vector<gang_page>& pages, const gang_details& d,
                                          gang_block block, const sheets::plate& plate,
                                          const gang_size_options& options) {
    gang_size_sheet out{block, gang_pack_sizes(s, u, pages, d, block, options)};
    const gang_block moved = gang_make_room(s, u, pages, d, block, plate, options);
    if (moved.left == block.left && moved.bottom == block.bottom) return out;
    // A page given room covers cells or shelf room that smaller pages had:
    // the block moves only where more of the print area is placed.
    gang_sheet there = gang_pack_sizes(s, u, pages, d, moved, options);
    if (gang_places_more(there, out.sheet, pages, options.backing)) out = {moved, std::move(there)};
    return out;
}

gang_sheet gang_pack_sizes(const gang_settings& s, geometry::unit u, const std::vector<gang_page>& pages,
                           const gang_details& d, gang_block block, const gang_size_options& options) {
    gang_sheet sheet;
    if (d.page_area_str.empty() || d.page_area.empty()) return sheet;
    const bool plain = options.plain;
    const bool back = !plain && s.back;
    const std::int64_t partner = options.backing.partner;
    const std::string close = plain ? "Q\r" : " Q\r";
    const double sheet_w = s.sh_wd.magnitude(u), sheet_h = s.sh_ht.magnitude(u);
    const double cw = d.cell_width, ch = d.cell_height;
    const std::string& smallest = d.page_area.front();
    const double smallest_value = geometry::read_number(smallest);
    const auto marks = [&](const gang_page& p) {
        return plain ? std::string() : gang_cut_marks(s, u, p.box.width(), p.box.height());
    };
    const auto page_of = [&](std::int64_t index) -> const gang_page* {
        if (index < 0 || static_cast<std::size_t>(index) >= pages.size()) return nullptr;
        return &pages[static_cast<std::size_t>(index)];
    };

    // The block's origin on the sheet. A mirrored sheet starts the block
    // the same distance from the right edge as the front starts it from the
    // left, so the mirror of every place lands on the sheet too.
    double origin_x = block.left;
    if (plain) {
        origin_x = block.left;
        sheet.content = "1 0 0 1 " + geometry::stream_number(block.left, gang_decimals) + " " +
                        geometry::stream_number(block.bottom, gang_decimals) + " cm\r";
    } else {
        origin_x = back ? -block.left : block.left;
        sheet.content = "q 1 0 0 1 " + geometry::stream_number(origin_x, gang_decimals) + " " +
                        geometry::stream_number(block.bottom, gang_decimals) + " cm\r";
    }
    // The shelves may use the print area, but no more than the sheet leaves
    // beside and above the block: a block centred on its cells starts well
    // inside the sheet, and a full print area from there runs off its edge.
    // A typed top margin keeps the room above it free.
    const page_room lie = page_room_of(s, u, block, plain);
    const double top_edge = block.ceiling && !plain ? *block.ceiling : sheet_h;
    const double room_w = lie.right - block.left;
    const double room_h = lie.top - block.bottom;

    std::vector<char> drawn_front(pages.size(), 0);
    // Draws the page for the place the packing gave page `index`: a box of
    // `bw` by `bh` points at (bx, by) in the block, the page upright or
    // turned a quarter. On a back the partner is drawn centred on that box,
    // turned a quarter more where only so it fits. False, with nothing
    // drawn, where the box would reach off the sheet or past a typed top
    // margin: the pass then leaves the page off or tries another place.
    const auto draw = [&](std::int64_t index, double bx, double by, bool turned, const std::string& end) {
        const gang_page* front = page_of(index);
        const std::int64_t shown = index + partner;
        const gang_page* p = page_of(shown);
        if (!front || !p || p->form == 0) return false;
        const bool quarter = partner != 0 && gang_fit_back(*front, *p) == gang_fit::turned;
        const bool across = turned != quarter;
        const double fw = turned ? front->box.height() : front->box.width(), fh = turned ? front->box.width() : front->box.height();
        const double pw = across ? p->box.height() : p->box.width(), ph = across ? p->box.width() : p->box.height();
        double left = bx + (fw - pw) / 2, bottom = by + (fh - ph) / 2, place = bx;
        if (back) {
            left = sheet_w - left - pw;
            place = sheet_w - place - fw;
        }
        const double at_x = origin_x + left, at_y = block.bottom + bottom;
        // The front's place keeps to the room as the front lies; a back
        // mirrors it into the mirrored room.
        using geometry::fits_within;
        if (!plain &&
            !(fits_within(lie.left, block.left + bx) && fits_within(lie.bottom, block.bottom + by) &&
              fits_within(block.left + bx + fw, lie.right) && fits_within(block.bottom + by + fh, lie.top)))
            return false;
        if (!gang_on_sheet(origin_x + place, block.bottom + by, origin_x + place + fw, block.bottom + by + fh,
                           sheet_w, top_edge) ||
            !gang_on_sheet(at_x, at_y, at_x + pw, at_y + ph, sheet_w, top_edge))
            return false;
        drawn_front[static_cast<std::size_t>(index)] = 1;
        // The front sheet turns its strip pages anticlockwise and the back
        // sheet clockwise, so that they lie back to back; a back turned to
        // fit its front's place turns the same way once more.
        const int turn = back ? 3 : 1;
        const int quarters = (turned ? turn : 0) + (quarter ? turn : 0);
        const gang_up_text up =
            gang_draw_up(left, bottom, p->box.width(), p->box.height(), quarters, p->form, marks(*p), end);
        sheet.ups.push_back({shown, up.x, up.y});
        // The content's origin is the block's corner.
        sheet.drawn.push_back(
            {p->form, pdf::then(up.matrix, pdf::translation(origin_x, block.bottom)), std::nullopt});
        sheet.content += up.text;
        return true;
    };
    const auto takes_place = [&](std::int64_t index) {
        return gang_takes_place(pages, index, options.backing);
    };

    gang_grid grid(d.cell_hor, d.cell_ver, cw, ch);
    // Each sheet starts with no room: a strip from an earlier file would lie
    // over the first grid cells.
    gang_room room;
    std::vector<spare_strip> strips;
    double x = 0, base = 0, mht = 0;
    const auto n = static_cast<std::int64_t>(d.page_area_str.size());

    // Shelf pass: the larger pages, the largest area first.
    std::int64_t top = -1;
    for (std::int64_t i = n - 1; i >= 0; --i) {
        const entry e = split_entry(d.page_area_str[static_cast<std::size_t>(i)]);
        if (e.area == smallest) {
            top = i;
            break;
        }
        const gang_page* p = page_of(e.index);
        if (!takes_place(e.index)) continue;
        // The page goes on along the shelf, or starts the next one; a page
        // that finds no place there moves nothing, so the pages after it
        // have the room it would have taken.
        const bool breaks = !geometry::fits_within(x + p->box.width(), room_w);
        const double at_x = breaks ? 0 : x, at_base = breaks ? base + mht : base;
        if (geometry::fits_within(at_base + p->box.height(), room_h) && geometry::fits_within(p->box.width(), room_w) &&
            draw(e.index, at_x, at_base, false, close)) {
            if (breaks) {
                if (room.rcx > ch && room.rcy > cw) strips.push_back({x, base, room.rcx, room.rcy});
                base = at_base;
                mht = 0;
            }
            mht = std::max(mht, p->box.height());
            room = gang_mark_cells(grid, at_x, base, p->box.width(), p->box.height(), mht);
            x = at_x + p->box.width();
        }
    }
    if (room.rcx > ch && room.rcy > cw) strips.push_back({x, base, room.rcx, room.rcy});

    // Grid pass: the smallest pages into the free cells, bottom row first.
    std::int64_t j = 0, r = 1, c = 1;
    const auto step = [&] {
        if (++c > grid.hor()) {
            c = 1;
            ++r;
        }
    };
    while (j < n) {
        const entry e = split_entry(d.page_area_str[static_cast<std::size_t>(j)]);
        if (geometry::read_number(e.area) > smallest_value) break;
        // A page of the cell's area but another shape turns a quarter into
        // its cell, or, fitting it neither way, finds no cell: drawn
        // upright it would reach over the cell beside or above.
        const gang_page* p = page_of(e.index);
        const gang_fit fit = p ? gang_fit_in(cw, ch, p->box.width(), p->box.height()) : gang_fit::none;
        if (takes_place(e.index) && fit != gang_fit::none) {
            // A cell off the sheet (or past a typed top margin) holds no
            // page: the page takes the next cell that lies on it.
            bool placed = false;
            while (!placed && r <= grid.ver()) {
                while (r <= grid.ver() && !grid.is_free(r, c)) step();
                if (r > grid.ver()) break;
                const double gx = static_cast<double>(c - 1) * cw, gy = static_cast<double>(r - 1) * ch;
                placed = draw(e.index, gx, gy, fit == gang_fit::turned, back ? "Q\r" : close);
                step();
            }
            if (!placed) break;
        }
        ++j;
        if (r > grid.ver()) break;
    }

    // Strip pass: what is left of the smallest pages, turned a quarter, each
    // strip filled upwards while the next page still ends inside it.
    std::int64_t remaining = top - j + 1;
    for (const auto& strip : strips) {
        if (remaining <= 0) break;
        double sbase = strip.y;
        while (remaining > 0 && j < n) {
            const entry e = split_entry(d.page_area_str[static_cast<std::size_t>(j)]);
            const gang_page* p = page_of(e.index);
            if (takes_place(e.index)) {
                using geometry::fits_within;
                if (!fits_within(sbase + p->box.width(), strip.y + strip.h) || !fits_within(p->box.height(), strip.w))
                    break;
                if (draw(e.index, strip.x, sbase, true, back ? "Q\r" : close)) sbase += p->box.width();
            }
            ++j;
            --remaining;
        }
    }
    if (!plain) sheet.content += "Q\r";

    // Every page of the side that no pass drew is named, once.
    std::vector<char> named(pages.size() + static_cast<std::size_t>(partner), 0);
    for (const std::int64_t shown : sheet.left_off) {
        if (shown >= 0 && static_cast<std::size_t>(shown) < named.size())
            named[static_cast<std::size_t>(shown)] = 1;
    }
    for (const auto& key : d.page_area_str) {
        const std::int64_t index = split_entry(key).index;
        if (index < 0 || static_cast<std::size_t>(index) >= pages.size()) continue;
        if (drawn_front[static_cast<std::size_t>(index)]) continue;
        const auto shown = static_cast<std::size_t>(index + partner);
        if (named[shown]) continue;
        named[shown] = 1;
        sheet.left_off.push_back(index + partner);
    }
    return sheet;
}

gang_sheet write_gang_plain_size_sheet(const gang_settings& settings, geometry::unit u,
                                       const std::vector<gang_page>& pages, const gang_details& details,
                                       pdf::pdf_output& out, pdf::reference page_tree) {
    gang_size_options plain;
    plain.plain = true;
    // The block centred on the sheet by its cells.
    const gang_block centred{
        (settings.sh_wd.magnitude(u) - static_cast<double>(details.cell_hor) * details.cell_width) / 2,
        (settings.sh_ht.magnitude(u) - static_cast<double>(details.cell_ver) * details.cell_height) / 2,
        std::nullopt};
    gang_sheet sheet = gang_pack_sizes_with_room(settings, u, pages, details, centred, {}, plain).sheet;
    write_gang_sheet(settings, u, pages, sheet.content, sheet.drawn, out, page_tree);
    return sheet;
}

std::string gang_furniture(const gang_settings& s, geometry::unit u, const gang_details& d, gang_block block,
                           const sheets::plate& plate, const sheets::description_fields& fields) {
    const double block_h = static_cast<double>(d.cell_ver) * d.cell_height;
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
