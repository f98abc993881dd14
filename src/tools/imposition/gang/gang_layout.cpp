#include "tools/imposition/gang/gang_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <tuple>
#include <utility>

#include "base/limits.h"
#include "base/list_text.h"
#include "geometry/field_text.h"
#include "geometry/fitting.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"
#include "pdf/page/page_writer.h"
#include "sheet_marks/cell_marks.h"
#include "sheet_marks/sheet_text.h"

namespace orvane {

namespace {

// A fixed two-decimal text with at least `digits` digits before the point.
std::string padded(double value, int digits) {
    std::string t = geometry::fixed_number(value, 2);
    const bool negative = !t.empty() && t.front() == '-';
    if (negative) t.erase(0, 1);
    const auto point = t.find('.');
    const int have = static_cast<int>(point == std::string::npos ? t.size() : point);
    if (have < digits) t.insert(0, static_cast<std::size_t>(digits - have), '0');
    return negative ? "-" + t : t;
}

// Cells of `cell` points that fit in `room` points. Bounded so that two
// counts multiply without overflow.
std::int64_t cells_in(double room, double cell) {
    return std::min<std::int64_t>(geometry::fitting_count(room, cell), 1'000'000'000);
}

// The cells of `d` across and down the print area of `s` as it stands, at
// exact points: the strip's allowance comes off the print height.
std::pair<std::int64_t, std::int64_t> cells_on(const gang_details& d, const gang_settings& s,
                                               geometry::unit u) {
    return {cells_in(s.prt_wd.magnitude(u), gang_fit_side(d.cell_width, u)),
            cells_in(std::fabs(s.prt_ht.points(u) - gang_strip_room(s, u)), gang_fit_side(d.cell_height, u))};
}

// A size-wise grid too large to hold is refused as a page too small.
void check_grid(gang_details& d, const gang_settings& s) {
    if (s.type == gang_type::size_wise && d.cell_hor * d.cell_ver > base::limits::max_gang_grid_cells)
        d.error = gang_too_small_text;
}

// The print area of the side written, points: the frame the height-wise
// and width-wise packings place in. `dx` is its left edge on the sheet: on
// a back the mirror of the front's.
struct print_frame {
    double sheet_w = 0, sheet_h = 0, print_w = 0, print_h = 0, dx = 0, dy = 0;
};

print_frame frame_of(const gang_settings& s, geometry::unit u) {
    print_frame f;
    const geometry::rect area = gang_print_area(s, u);
    f.sheet_w = s.sh_wd.magnitude(u);
    f.sheet_h = s.sh_ht.magnitude(u);
    f.print_w = area.width();
    f.print_h = area.height();
    f.dx = s.back ? behind(f.sheet_w, area.left(), area.width()) : area.left();
    f.dy = area.bottom();
    return f;
}

std::string centring_line(const print_frame& f) {
    return "1 0 0 1 " + geometry::stream_number(f.dx, gang_decimals) + " " +
           geometry::stream_number(f.dy, gang_decimals) + " cm\r";
}

// Where the page for the place the packing gave page `index` at (x, y) of
// the print area is drawn: that page itself, or on a back its partner
// centred on the same place (turned a quarter where only so it fits),
// mirrored across the print area (and so across the sheet) when Back is
// ticked. `on_sheet` is false where the place or the page drawn would
// reach off the sheet, and `drawn` is -1 where there is no page to draw:
// the packing leaves the page off on both sides of a pair and keeps its
// cursor where it was.
struct up_at {
    std::int64_t drawn = -1;
    double left = 0, bottom = 0;
    bool quarter = false;
    bool on_sheet = false;
    gang_back_room room;  // a back's front's place, along its own sides
};

up_at up_geometry(const gang_settings& s, const print_frame& f, const std::vector<gang_page>& pages,
                  std::int64_t index, double x, double y, gang_backing backing) {
    up_at at;
    const gang_page& front = pages[static_cast<std::size_t>(index)];
    const std::int64_t drawn = index + backing.partner;
    if (drawn < 0 || static_cast<std::size_t>(drawn) >= pages.size() ||
        pages[static_cast<std::size_t>(drawn)].form == 0)
        return at;
    at.drawn = drawn;
    const gang_page& p = pages[static_cast<std::size_t>(drawn)];
    at.quarter = backing.partner != 0 && gang_fit_back(front, p) == gang_fit::turned;
    if (backing.partner != 0) at.room = gang_back_room_of(front, p, at.quarter);
    const double pw = at.quarter ? p.box.height() : p.box.width(),
                 ph = at.quarter ? p.box.width() : p.box.height();
    double left = x, bottom = y, place = x;
    if (backing.partner != 0) {
        left += (front.box.width() - pw) / 2;
        bottom += (front.box.height() - ph) / 2;
    }
    if (s.back) {
        left = behind(f.print_w, left, pw);
        place = behind(f.print_w, place, front.box.width());
    }
    at.left = left;
    at.bottom = bottom;
    at.on_sheet =
        gang_on_sheet(f.dx + place, f.dy + y, f.dx + place + front.box.width(), f.dy + y + front.box.height(),
                      f.sheet_w, f.sheet_h) &&
        gang_on_sheet(f.dx + left, f.dy + bottom, f.dx + left + pw, f.dy + bottom + ph, f.sheet_w, f.sheet_h);
    return at;
}

// Draws the page of an up that lies on the sheet.
void place_up(gang_sheet& sheet, const gang_settings& s, geometry::unit u, const print_frame& f,
              const std::vector<gang_page>& pages, const up_at& at) {
    const gang_page& p = pages[static_cast<std::size_t>(at.drawn)];
    // Only a back sheet draws a back turned to fit: the sheet turned over
    // its side edge shows an anticlockwise quarter as a clockwise one, so
    // the back stands as back_head_turn says through the sheet.
    const int quarters = at.quarter ? back_head_turn(p.turn) / 90 : 0;
    const gang_up_text up = gang_draw_up(at.left, at.bottom, p.box.width(), p.box.height(), quarters, p.form,
                                         gang_cut_marks(s, u, p.box.width(), p.box.height()), " Q\r",
                                         at.room.width, at.room.height);
    sheet.ups.push_back({at.drawn, up.x, up.y});
    // The content's origin is the print area's corner (centring_line).
    const pdf::placement origin = pdf::translation(f.dx, f.dy);
    sheet.drawn.push_back({p.form, pdf::then(up.matrix, origin), gang_up_clip(up, origin)});
    sheet.content += up.text;
}

}  // namespace

std::string gang_size_key(double width, double height) { return padded(width, 4) + "x" + padded(height, 4); }

std::string gang_area_key(double area) { return padded(area, 10); }

namespace {

// A page index of a page area key: four digits at least.
std::string index_key(std::int64_t index) {
    std::string i = std::to_string(index);
    if (i.size() < 4) i.insert(0, 4 - i.size(), '0');
    return i;
}

}  // namespace

std::string gang_page_area_key(double area, std::int64_t index) {
    return gang_area_key(area) + "x" + index_key(index);
}

std::vector<std::int64_t> gang_considered_pages(const gang_settings& settings, std::size_t page_count,
                                                gang_side side) {
    std::vector<std::int64_t> out;
    const bool every_second = settings.two_sided();
    const std::size_t start = every_second && side == gang_side::back ? 1 : 0;
    const std::size_t step = every_second ? 2 : 1;
    for (std::size_t i = start; i < page_count; i += step) out.push_back(static_cast<std::int64_t>(i));
    return out;
}

gang_details get_gang_details(gang_settings& settings, const std::vector<gang_page>& pages, gang_side side,
                              geometry::unit u) {
    gang_details d;
    // A sheet or print area without size has room for no page. (Every
    // other length field was read whole before the run, by run_gang.)
    d.error = sheets::sheet_size_refusal(settings.sh_wd.line_text(), settings.sh_ht.line_text(),
                                         settings.prt_wd.line_text(), settings.prt_ht.line_text(), u);
    if (!d.error.empty()) return d;
    const auto considered = gang_considered_pages(settings, pages.size(), side);
    if (considered.empty()) {
        d.error = gang_too_small_text;
        return d;
    }
    std::vector<double> areas;
    // The sides of each size group as its pages have them: the largest of
    // the group, unrounded, so that the group's pages fit the cell and a
    // cell rounded up from its key loses no exact fit.
    std::vector<double> group_w, group_h;
    double min_w = 0, min_h = 0;
    bool first = true;
    const bool any_form = std::any_of(considered.begin(), considered.end(), [&](std::int64_t i) {
        return pages[static_cast<std::size_t>(i)].form != 0;
    });
    std::string key, area_key;
    const bool size_wise = settings.type == gang_type::size_wise;
    if (size_wise) {
        areas.reserve(considered.size());
        d.page_area_str.reserve(considered.size());
    }
    d.pages_no.reserve(considered.size());
    double a = 0, keyed_w = 0, keyed_h = 0;
    bool keyed_once = false;
    for (const std::int64_t i : considered) {
        const gang_page& p = pages[static_cast<std::size_t>(i)];
        // A page without extent would make a cell of no size: nothing fits
        // and the counts divide by zero.
        if (!(p.box.width() > 0) || !(p.box.height() > 0) || !std::isfinite(p.box.width()) ||
            !std::isfinite(p.box.height())) {
            d.error = gang_too_small_text;
            return d;
        }
        // Pages mostly come in runs of one size: the keys of a run are
        // formatted once.
        if (!keyed_once || p.box.width() != keyed_w || p.box.height() != keyed_h) {
            key = gang_size_key(p.box.width(), p.box.height());
            const auto x = key.find('x');
            a = geometry::read_number(key.substr(0, x)) * geometry::read_number(key.substr(x + 1));
            area_key = gang_area_key(a);
            keyed_w = p.box.width(), keyed_h = p.box.height(), keyed_once = true;
        }
        d.pages_no.push_back(i);
        // Only Size Wise orders the pages by their areas.
        if (size_wise) {
            areas.push_back(a);
            d.page_area_str.push_back(area_key + "x" + index_key(i));
        }
        // A page that takes no place shapes no cell: it is only named.
        if (p.form == 0 && any_form) continue;
        if (first || p.box.width() < min_w) min_w = p.box.width();
        if (first || p.box.height() < min_h) min_h = p.box.height();
        first = false;
        const auto found = std::find(d.page_size.begin(), d.page_size.end(), key);
        if (found == d.page_size.end()) {
            d.page_size.push_back(key);
            d.page_size_count.push_back(1);
            d.page_area.push_back(area_key);
            group_w.push_back(p.box.width());
            group_h.push_back(p.box.height());
        } else {
            const auto g = static_cast<std::size_t>(found - d.page_size.begin());
            ++d.page_size_count[g];
            group_w[g] = std::max(group_w[g], p.box.width());
            group_h[g] = std::max(group_h[g], p.box.height());
        }
    }

    const auto order_by = [](const std::vector<double>& key) {
        std::vector<std::size_t> idx(key.size());
        std::iota(idx.begin(), idx.end(), std::size_t{0});
        std::stable_sort(idx.begin(), idx.end(),
                         [&](std::size_t a, std::size_t b) { return key[a] < key[b]; });
        return idx;
    };
    const auto reorder = [](auto& v, const std::vector<std::size_t>& idx) {
        auto copy = v;
        for (std::size_t k = 0; k < idx.size(); ++k) v[k] = copy[idx[k]];
    };

    if (settings.type == gang_type::size_wise) {
        std::sort(d.page_area_str.begin(), d.page_area_str.end());
        std::vector<std::size_t> idx(d.page_area.size());
        std::iota(idx.begin(), idx.end(), std::size_t{0});
        std::stable_sort(idx.begin(), idx.end(),
                         [&](std::size_t a, std::size_t b) { return d.page_area[a] < d.page_area[b]; });
        reorder(d.page_area, idx);
        reorder(d.page_size, idx);
        reorder(d.page_size_count, idx);
        reorder(group_w, idx);
        reorder(group_h, idx);
        // A group whose size key rounds to nothing has no cell.
        const auto& k = d.page_size.front();
        const auto x = k.find('x');
        const bool keyed =
            geometry::read_number(k.substr(0, x)) > 0 && geometry::read_number(k.substr(x + 1)) > 0;
        d.cell_width = keyed ? group_w.front() : 0;
        d.cell_height = keyed ? group_h.front() : 0;
    } else {
        d.pages_no = gang_line_order(pages, std::move(d.pages_no), settings.type == gang_type::height_wise);
        d.cell_width = min_w;
        d.cell_height = min_h;
    }
    if (!(d.cell_width > 0) || !(d.cell_height > 0)) {
        d.error = gang_too_small_text;
        return d;
    }

    std::tie(d.cell_hor, d.cell_ver) = cells_on(d, settings, u);
    if (!settings.two_sided()) {
        gang_settings turned = settings;
        turn_sheet(turned);
        const auto [across, down] = cells_on(d, turned, u);
        if (d.cell_hor * d.cell_ver < across * down) {
            // The margins stay with the edges of the sheet that is printed:
            // a left margin swapped into the top one would hang the block
            // from the top edge, down off the sheet.
            settings = std::move(turned);
            d.switched = true;
            d.cell_hor = across;
            d.cell_ver = down;
        }
    }
    d.switched_by_cells = d.switched;
    check_grid(d, settings);
    if (!d.error.empty()) return d;
    if (settings.type == gang_type::size_wise) {
        const auto idx = order_by(areas);
        reorder(d.pages_no, idx);
    }
    return d;
}

gang_details gang_turned_details(const gang_details& laid, gang_settings& settings, geometry::unit u) {
    turn_sheet(settings);
    gang_details d = gang_details_on(laid, settings, u);
    d.switched = !laid.switched;
    return d;
}

gang_details gang_details_on(const gang_details& laid, const gang_settings& settings, geometry::unit u) {
    gang_details d = laid;
    d.error = sheets::sheet_size_refusal(settings.sh_wd.line_text(), settings.sh_ht.line_text(),
                                         settings.prt_wd.line_text(), settings.prt_ht.line_text(), u);
    if (!d.error.empty()) return d;
    std::tie(d.cell_hor, d.cell_ver) = cells_on(d, settings, u);
    check_grid(d, settings);
    return d;
}

std::string gang_cut_marks(const gang_settings& settings, geometry::unit u, double width, double height) {
    if (!settings.cut_mark) return {};
    // The shared cell marks, every edge of the up: ups of many sizes butt
    // against one another, so no edge is known to be an outer one.
    sheets::cell_mark_geometry g;
    g.width = width;
    g.height = height;
    g.bleed = settings.bleed.magnitude(u);
    g.offset = settings.bleed_offset.magnitude(u);
    g.length = settings.bleed_length.magnitude(u);
    g.trim_wd = g.width - 2 * g.bleed;
    g.trim_ht = g.height - 2 * g.bleed;
    return sheets::stroke_colour(settings.cut_mark_color) +
           sheets::cell_edge_marks(g, {true, true, true, true}, sheets::edge_style::left_right_bottom_top);
}

geometry::rect gang_print_area(const gang_settings& s, geometry::unit u) {
    const double sheet_w = s.sh_wd.magnitude(u), sheet_h = s.sh_ht.magnitude(u);
    const double print_w = s.prt_wd.magnitude(u), print_h = s.prt_ht.magnitude(u);
    const double bottom = (sheet_h - print_h) / 2;
    // The front half's outer edge is the joined sheet's left edge; its
    // print area reaches the joint.
    const double left = s.turn ? sheet_w - print_w : (sheet_w - print_w) / 2;
    return {left, bottom, left + print_w, bottom + print_h};
}

sheet_turn gang_sheet_turn(const gang_settings& settings) {
    return settings.two_sided() || settings.back ? sheet_turn::side : sheet_turn::none;
}

double gang_strip_room(const gang_settings& s, geometry::unit u) {
    if (!s.color_strip) return 0;
    return geometry::to_points(geometry::round_decimal(geometry::between_units(10, geometry::unit::mm, u), 2),
                               u);
}

double gang_mark_reach(const gang_settings& settings, geometry::unit u) {
    if (!settings.cut_mark) return 0;
    return geometry::to_points(
        std::abs(settings.bleed_offset.number(u)) + std::abs(settings.bleed_length.number(u)), u);
}

double gang_placed_area(const gang_sheet& sheet, const std::vector<gang_page>& pages, gang_backing backing) {
    const auto area_of = [&](std::int64_t k) {
        if (k < 0 || static_cast<std::size_t>(k) >= pages.size()) return 0.0;
        const gang_page& p = pages[static_cast<std::size_t>(k)];
        return p.box.width() * p.box.height();
    };
    double area = 0;
    for (const gang_up& up : sheet.ups) {
        // The up names the page it draws; on a back that is the page after
        // the front whose place it takes.
        const std::int64_t front = up.page_index - backing.partner;
        area += area_of(front) + (backing.paired ? area_of(front + 1) : 0);
    }
    return area;
}

bool gang_places_more(const gang_sheet& candidate, const gang_sheet& current,
                      const std::vector<gang_page>& pages, gang_backing backing) {
    const double a = gang_placed_area(candidate, pages, backing);
    const double b = gang_placed_area(current, pages, backing);
    // The same pages summed in another order differ by rounding alone.
    const double tie = 1e-9 * std::max(a, b);
    if (a > b + tie) return true;
    if (a < b - tie) return false;
    return candidate.ups.size() > current.ups.size();
}

double gang_fit_side(double box, geometry::unit u) {
    return geometry::to_points(geometry::page_side(box, u), u);
}

gang_fit gang_fit_in(double place_width, double place_height, double width, double height) {
    using geometry::fits_within;
    if (fits_within(width, place_width) && fits_within(height, place_height)) return gang_fit::upright;
    if (fits_within(height, place_width) && fits_within(width, place_height)) return gang_fit::turned;
    return gang_fit::none;
}

gang_fit gang_fit_back(const gang_page& front, const gang_page& back) {
    if (back.form == 0) return gang_fit::none;
    switch (back_stand_in(front.box.width(), front.box.height(), back.box.width(), back.box.height())) {
        case back_stand::upright: return gang_fit::upright;
        case back_stand::turned: return gang_fit::turned;
        case back_stand::none: break;
    }
    return gang_fit::none;
}

bool gang_takes_place(const std::vector<gang_page>& pages, std::int64_t index, gang_backing backing) {
    if (index < 0 || static_cast<std::size_t>(index) >= pages.size()) return false;
    const gang_page& front = pages[static_cast<std::size_t>(index)];
    if (front.form == 0) return false;
    if (!backing.paired) return true;
    const std::int64_t back = index + 1;
    if (static_cast<std::size_t>(back) >= pages.size()) return false;
    return gang_fit_back(front, pages[static_cast<std::size_t>(back)]) != gang_fit::none;
}

gang_up_text gang_draw_up(double left, double bottom, double width, double height, int quarters,
                          std::int64_t form, const std::string& marks, std::string_view end, double place_w,
                          double place_h) {
    static constexpr std::string_view turns[] = {"", "0 1 -1 0 0 0 cm ", "-1 0 0 -1 0 0 cm ",
                                                 "0 -1 1 0 0 0 cm "};
    const int q = (quarters % 4 + 4) % 4;
    gang_up_text up{left, bottom, {}, {}, std::nullopt};
    if (q == 1) up.x = left + height;
    if (q == 2) {
        up.x = left + width;
        up.y = bottom + height;
    }
    if (q == 3) up.y = bottom + width;
    static const pdf::placement turned[] = {{}, pdf::turning(-90), pdf::turning(180), pdf::turning(90)};
    up.matrix = pdf::then(turned[q], pdf::translation(up.x, up.y));
    std::string draw = "/P" + std::to_string(form) + " Do ";
    if (place_w > 0 && place_h > 0) {
        const double cx = (width - place_w) / 2, cy = (height - place_h) / 2;
        draw = "q " + geometry::clip_box(cx, cy, place_w, place_h) + draw + "Q ";
        const geometry::rect box(cx, cy, cx + place_w, cy + place_h);
        const pdf::placement& m = up.matrix;
        up.clip = box.transform({m.a, m.b, m.c, m.d, m.e, m.f});
    }
    up.text = "q 1 0 0 1 " + geometry::stream_number(up.x, gang_decimals) + " " +
              geometry::stream_number(up.y, gang_decimals) + " cm " + std::string(turns[q]) + draw + marks +
              std::string(end);
    return up;
}

gang_back_room gang_back_room_of(const gang_page& front, const gang_page& back, bool quarter) {
    if (back.box == front.box) return {};
    const double w = front.box.width(), h = front.box.height();
    return quarter ? gang_back_room{h, w} : gang_back_room{w, h};
}

std::optional<geometry::rect> gang_up_clip(const gang_up_text& up, const pdf::placement& origin) {
    if (!up.clip) return std::nullopt;
    return up.clip->transform({origin.a, origin.b, origin.c, origin.d, origin.e, origin.f});
}

bool gang_on_sheet(double left, double bottom, double right, double top, double width, double height) {
    using geometry::fits_within;
    return fits_within(0, left) && fits_within(0, bottom) && fits_within(right, width) &&
           fits_within(top, height);
}

std::string gang_left_off_text(const std::filesystem::path& output,
                               const std::vector<std::int64_t>& left_off) {
    if (left_off.empty()) return {};
    std::vector<std::int64_t> numbers;
    numbers.reserve(left_off.size());
    for (const std::int64_t index : left_off) numbers.push_back(index + 1);
    return "These pages do not fit on the sheet of " + output.filename().string() +
           " and were left off: " + base::number_ranges_text(std::move(numbers)) + ".";
}

pdf::new_page gang_sheet_page(const gang_settings& settings, geometry::unit u, pdf::reference page_tree,
                              pdf::reference content, const std::vector<pdf::drawn_source>& drawn,
                              const gang_page_extras& extras) {
    const bool on_plate = extras.plate_x > 0 && extras.plate_y > 0;
    const double w = on_plate ? extras.plate_x : settings.sh_wd.number(u);
    const double h = on_plate ? extras.plate_y : settings.sh_ht.number(u);
    std::vector<std::int64_t> forms;
    forms.reserve(drawn.size());
    for (const pdf::drawn_source& d : drawn) forms.push_back(d.form);
    pdf::new_page page;
    page.parent = page_tree.number;
    page.media = pdf::sheet_box(geometry::to_points(w, u), geometry::to_points(h, u));
    page.resources = pdf::page_resources(extras.font_object, pdf::named_references("P", forms));
    page.contents = {content.number};
    return page;
}

void write_gang_sheet(const gang_settings& settings, geometry::unit u, std::string_view content,
                      const std::vector<pdf::drawn_source>& drawn, pdf::pdf_output& out,
                      pdf::reference page_tree, const gang_page_extras& extras) {
    const pdf::reference sheet = out.reserve(), stream = out.reserve();
    out.add_page_tree(page_tree, std::array{sheet});
    pdf::new_page page = gang_sheet_page(settings, u, page_tree, stream, drawn, extras);
    page.shows = drawn;
    out.add_page(sheet, std::move(page));
    out.add_stream(stream, {}, content, pdf::stream_line_end::in_bytes);
}

namespace {

// The height-wise and width-wise packings are one rule along either axis:
// pages run along a line (a row across the print width, or a column up the
// print height) and the lines stack the other way. A page must fit inside
// the print area on its own along the line as well as across the lines:
// one wider (taller) than the print area would otherwise start a line of
// its own and stand past the area's edge. The marks reach beyond every
// up's edges, so the lines run inside the print area less that reach on
// each side: the outermost marks then end on its edges at most.
enum class pack_axis { rows, columns };

// Where the lines run, points from the print area's lower left corner as
// the front lies: the print area less the marks' reach on each side, a
// typed left margin moving its left edge and a typed top margin its top
// edge to the margin's distance from that edge of the sheet; or the room
// given, from the sheet's corner. Under a typed top margin the lines hang
// from it: rows stack downwards and columns run down from it.
gang_line_room line_room_of(const gang_settings& s, geometry::unit u, const print_frame& f,
                            const std::optional<gang_line_room>& given) {
    const double front_dx = s.back ? behind(f.sheet_w, f.dx, f.print_w) : f.dx;
    if (given) {
        gang_line_room r = *given;
        r.left -= front_dx, r.right -= front_dx, r.bottom -= f.dy, r.top -= f.dy;
        return r;
    }
    const double reach = gang_mark_reach(s, u);
    gang_line_room r{reach, reach, f.print_w - reach, f.print_h - reach, !s.top_margin.empty()};
    if (!s.left_margin.empty()) r.left = s.left_margin.magnitude(u) - front_dx;
    if (!s.top_margin.empty()) r.top = f.sheet_h - s.top_margin.magnitude(u) - f.dy;
    return r;
}

// The places the lines give, points from the print area's lower left
// corner as the front lies, the room they ran in, and the pages left off.
struct line_plan {
    print_frame frame;
    gang_line_room room;
    std::vector<gang_place> places;
    std::vector<up_at> ups;  // where each place's page is drawn
    std::vector<std::int64_t> left_off;
};

// A blank margin centres the block on its axis: the fronts' places, as
// the lines laid them from the room's corner, move together until the
// block stands as far from the room's one edge as from the other (the
// print area less the marks' reach, and so the sheet where the print area
// lies centred on it). A back drawn on its front's place, and a Back
// sheet's mirror, move with it. The block moves only within the room its
// lines ran in, so every page and mark stays inside the print area.
// `laid` holds where each place's front lies as the lines laid it.
struct laid_at {
    double x = 0, y = 0;
};

void centre_lines(const gang_settings& s, const print_frame& f, const std::vector<gang_page>& pages,
                  gang_backing backing, line_plan& plan, const std::vector<laid_at>& laid) {
    const bool across = s.left_margin.empty(), up = s.top_margin.empty();
    if ((!across && !up) || plan.places.empty()) return;
    double low_x = 0, low_y = 0, high_x = 0, high_y = 0;
    for (std::size_t k = 0; k < plan.places.size(); ++k) {
        const geometry::rect& box = pages[static_cast<std::size_t>(plan.places[k].index)].box;
        const double x = laid[k].x, y = laid[k].y;
        low_x = k == 0 ? x : std::min(low_x, x);
        low_y = k == 0 ? y : std::min(low_y, y);
        high_x = k == 0 ? x + box.width() : std::max(high_x, x + box.width());
        high_y = k == 0 ? y + box.height() : std::max(high_y, y + box.height());
    }
    const gang_line_room& room = plan.room;
    // Never past the room's low edge, where a block as wide as the room
    // stands already.
    const auto shift = [](double low, double high, double room_low, double room_high) {
        const double by = (room_low + room_high) / 2 - (low + high) / 2;
        return std::max(room_low - low, std::min(by, room_high - high));
    };
    const double dx = across ? shift(low_x, high_x, room.left, room.right) : 0;
    const double dy = up ? shift(low_y, high_y, room.bottom, room.top) : 0;
    if (dx == 0 && dy == 0) return;
    std::vector<up_at> moved;
    moved.reserve(plan.ups.size());
    for (std::size_t k = 0; k < plan.places.size(); ++k) {
        const up_at at =
            up_geometry(s, f, pages, plan.places[k].index, laid[k].x + dx, laid[k].y + dy, backing);
        // A block that would reach off the sheet stays where the lines laid it.
        if (at.drawn < 0 || !at.on_sheet) return;
        moved.push_back(at);
    }
    plan.ups = std::move(moved);
    for (gang_place& p : plan.places) p.x += dx, p.y += dy;
}

line_plan plan_lines(const gang_settings& settings, geometry::unit u, const std::vector<gang_page>& pages,
                     const std::vector<std::int64_t>& pages_no, gang_backing backing, pack_axis axis,
                     const std::optional<gang_line_room>& given = std::nullopt) {
    line_plan plan;
    const print_frame& f = plan.frame = frame_of(settings, u);
    const bool rows = axis == pack_axis::rows;
    const gang_line_room& room = plan.room = line_room_of(settings, u, f, given);
    const double along_room = rows ? room.right - room.left : room.top - room.bottom;
    const double across_room = rows ? room.top - room.bottom : room.right - room.left;
    const bool hangs = room.hangs;
    const double along_gap = rows ? settings.xg.points(u) : settings.yg.points(u);
    const double across_gap = rows ? settings.yg.points(u) : settings.xg.points(u);
    // Where the ups are drawn (their boxes' sides) and how far the line and
    // the lines reach as they fit (the sides their boxes stand for).
    double at = 0, line_at = 0, line = 0;
    double fit_at = 0, fit_line_at = 0, fit_line = 0;
    // Where each place's front lies as the lines laid it, for the centring.
    std::vector<laid_at> laid;
    for (const std::int64_t i : pages_no) {
        const gang_page& p = pages[static_cast<std::size_t>(i)];
        if (!gang_takes_place(pages, i, backing)) {
            plan.left_off.push_back(i + backing.partner);
            continue;
        }
        const double along = rows ? p.box.width() : p.box.height(),
                     across = rows ? p.box.height() : p.box.width();
        const double fit_along = gang_fit_side(along, u), fit_across = gang_fit_side(across, u);
        // The page goes on in the line, or starts the next one; a page that
        // finds no place there moves nothing, so the pages after it have
        // the room it would have taken.
        const bool breaks = !geometry::fits_within(fit_at + fit_along, along_room);
        const double place = breaks ? 0 : at, place_line = breaks ? line_at + line + across_gap : line_at;
        const double fit_place_line = breaks ? fit_line_at + fit_line + across_gap : fit_line_at;
        const bool inside = geometry::fits_within(fit_along, along_room) &&
                            geometry::fits_within(fit_place_line + fit_across, across_room);
        const double up = rows ? place_line : place;
        const double x = room.left + (rows ? place : place_line);
        const double y = hangs ? room.top - up - p.box.height() : room.bottom + up;
        const up_at drawn = inside ? up_geometry(settings, f, pages, i, x, y, backing) : up_at{};
        if (drawn.drawn >= 0 && drawn.on_sheet) {
            const double fit_place = breaks ? 0 : fit_at, fit_up = rows ? fit_place_line : fit_place;
            const double fit_height = gang_fit_side(p.box.height(), u);
            plan.places.push_back({i, room.left + (rows ? fit_place : fit_place_line),
                                   hangs ? room.top - fit_up - fit_height : room.bottom + fit_up});
            plan.ups.push_back(drawn);
            laid.push_back({x, y});
            if (breaks) line = 0, fit_line = 0;
            line_at = place_line, fit_line_at = fit_place_line;
            line = std::max(line, across), fit_line = std::max(fit_line, fit_across);
            at = place + along + along_gap;
            fit_at = (breaks ? 0 : fit_at) + fit_along + along_gap;
        } else {
            plan.left_off.push_back(i + backing.partner);
        }
    }
    if (!given) centre_lines(settings, f, pages, backing, plan, laid);
    return plan;
}

gang_sheet pack_lines(const gang_settings& settings, geometry::unit u, const std::vector<gang_page>& pages,
                      const std::vector<std::int64_t>& pages_no, gang_backing backing, pack_axis axis) {
    const line_plan plan = plan_lines(settings, u, pages, pages_no, backing, axis);
    gang_sheet sheet;
    sheet.content = centring_line(plan.frame);
    for (const up_at& at : plan.ups) place_up(sheet, settings, u, plan.frame, pages, at);
    sheet.left_off = plan.left_off;
    return sheet;
}

}  // namespace

gang_sheet gang_pack_rows(const gang_settings& settings, geometry::unit u,
                          const std::vector<gang_page>& pages, const std::vector<std::int64_t>& pages_no,
                          gang_backing backing) {
    return pack_lines(settings, u, pages, pages_no, backing, pack_axis::rows);
}

gang_sheet gang_pack_columns(const gang_settings& settings, geometry::unit u,
                             const std::vector<gang_page>& pages, const std::vector<std::int64_t>& pages_no,
                             gang_backing backing) {
    return pack_lines(settings, u, pages, pages_no, backing, pack_axis::columns);
}

std::vector<std::int64_t> gang_line_order(const std::vector<gang_page>& pages,
                                          std::vector<std::int64_t> pages_no, bool rows) {
    std::sort(pages_no.begin(), pages_no.end());
    const auto side = [&](std::int64_t i) {
        const geometry::rect& box = pages[static_cast<std::size_t>(i)].box;
        return rows ? box.height() : box.width();
    };
    std::stable_sort(pages_no.begin(), pages_no.end(),
                     [&](std::int64_t a, std::int64_t b) { return side(a) < side(b); });
    return pages_no;
}

gang_grid_plan gang_plan_grid(const gang_settings& settings, geometry::unit u,
                              const std::vector<gang_page>& pages, const std::vector<std::int64_t>& pages_no,
                              gang_backing backing, bool rows, const std::optional<gang_line_room>& room) {
    const line_plan plan = plan_lines(settings, u, pages, gang_line_order(pages, pages_no, rows), backing,
                                      rows ? pack_axis::rows : pack_axis::columns, room);
    // From the print area's corner to the sheet's, as the front lies.
    const double dx = settings.back ? behind(plan.frame.sheet_w, plan.frame.dx, plan.frame.print_w)
                                    : plan.frame.dx,
                 dy = plan.frame.dy;
    gang_grid_plan out;
    out.room = plan.room;
    out.room.left += dx, out.room.right += dx, out.room.bottom += dy, out.room.top += dy;
    out.places.reserve(plan.places.size());
    for (const gang_place& p : plan.places) out.places.push_back({p.index, p.x + dx, p.y + dy});
    out.left_off = plan.left_off;
    return out;
}

}  // namespace orvane
