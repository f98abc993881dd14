#include "tools/imposition/signatures/signature_sheet.h"

#include <algorithm>
#include <cmath>

#include "base/text_compare.h"
#include "geometry/colors.h"
#include "geometry/field_text.h"
#include "geometry/fitting.h"
#include "geometry/marks.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/page_box.h"
#include "geometry/page_limit.h"
#include "pdf/object_text.h"
#include "pdf/page/fonts.h"
#include "pdf/page/page_writer.h"
#include "sheet_marks/cell_marks.h"
#include "sheet_marks/descriptions.h"
#include "sheet_marks/sheet_marks.h"
#include "sheet_marks/sheet_objects.h"
#include "sheet_marks/sheet_text.h"

namespace orvane {

namespace {

// A length in the unit as the size of its exact points.
double pts(double v, geometry::unit u) { return std::fabs(geometry::to_points(v, u)); }

// A fixed length of `n` millimetres in points, exactly.
double mm_pt(double n) { return geometry::to_points(n, geometry::unit::mm); }

bool is_none(std::string_view row) { return base::same_text(row, "None"); }

// The job description's baseline stands this far right of the block, in
// points: its capitals clear the cells.
double job_line_offset(const signature_settings& s) {
    const auto& m = pdf::metrics_of(pdf::font_face::open_sans);
    const double ascent = m.ascent, descent = std::abs(m.descent);
    return s.job_desc_size.value().value_or(10) * ascent / (ascent + descent) * 1.1;
}

// How far the job description's line reaches right of the block, its
// descenders included, in points.
double job_line_reach(const signature_settings& s) {
    const auto& m = pdf::metrics_of(pdf::font_face::open_sans);
    return job_line_offset(s) + s.job_desc_size.value().value_or(10) * std::abs(m.descent) / 1000;
}

}  // namespace

signature_margins signature_mark_margins(const signature_settings& s, geometry::unit u) {
    signature_margins m;
    m.bl = s.bleed.number(u);
    m.bll = s.bleed_length.number(u);
    m.blo = s.bleed_offset.number(u);
    m.plm = m.bll + m.blo;
    m.pbm = m.plm;
    if (s.pageno || !s.job_desc.empty()) {
        // Room for the page labels and the description: 1.2 times the text
        // size in whole millimetres, never less than the text itself. Taken
        // in the preferred unit it rounded to 0 in inches and centimetres,
        // and the texts fell off the sheet. The millimetres are converted
        // exactly, not to the unit's two decimals, so the sheet is the same
        // in every unit: the lite window draws in millimetres, and the full
        // window that replays its step under inches draws the same sheet.
        const double size = s.job_desc_size.number();
        const double size_mm = geometry::pref_units(size, geometry::unit::mm);
        double t_mm = std::floor(1.2 * size_mm);
        if (t_mm < size_mm) t_mm = std::ceil(size_mm);
        // The description's line stands in this room beside the block, its
        // descenders towards the sheet's edge: a room as wide as 1.2 times
        // the text's size is narrower than the line (at 10 points 4 mm, and
        // the font's descent went past the edge).
        if (!s.job_desc.empty()) {
            const double reach_mm = geometry::from_points(job_line_reach(s), geometry::unit::mm);
            if (t_mm < reach_mm) t_mm = std::ceil(reach_mm);
        }
        const double t = geometry::between_units(t_mm, geometry::unit::mm, u);
        if (t > m.plm) m.plm = m.pbm = t;
    }
    return m;
}

signature_geometry signature_sheet_geometry(const signature_sheet_input& in) {
    const auto& s = in.settings;
    const geometry::unit u = in.unit;
    signature_geometry g;
    g.mode = in.lite                ? signature_page_mode::block
             : in.plate.chosen      ? signature_page_mode::plate
             : !is_none(s.set_name) ? signature_page_mode::sheet
                                    : signature_page_mode::block;
    g.sheet_wd = s.sh_wd.points(u);
    g.sheet_ht = s.sh_ht.points(u);
    g.pw = geometry::to_points(in.card_wd, u);
    g.ph = geometry::to_points(in.card_ht, u);
    g.plm = geometry::to_points(in.margins.plm, u);
    g.pbm = geometry::to_points(in.margins.pbm, u);
    // A step may carry a gap with its unit's name.
    const double h_gap = s.h_gap.points(u), v_gap = s.v_gap.points(u);
    if (h_gap > 0 || v_gap > 0) {
        // The block's margins are half the larger gap, so a section cut
        // apart at the middle of a gap has that margin all round; never
        // less than the marks and texts beside the block need, which a
        // narrow gap would set past the sheet's edge.
        g.h_gap = h_gap;
        g.v_gap = v_gap;
        const double half = std::max(h_gap, v_gap) / 2;
        const double drawn =
            s.pageno || !s.job_desc.empty()
                ? std::max(g.plm, g.pbm)
                : (s.cut_marks ? geometry::to_points(in.margins.bll + in.margins.blo, u) : 0);
        g.plm = g.pbm = std::max(half, drawn);
    }
    const double ocol = static_cast<double>(in.ocol), orow = static_cast<double>(in.orow);
    g.need_wd = ocol * g.pw + 2 * g.plm + g.h_gap;
    g.need_ht = orow * g.ph + 2 * g.pbm + g.v_gap;
    g.block_w = ocol * in.pg_width + std::fabs(2 * g.plm) + std::fabs(g.h_gap);
    g.block_h = orow * in.pg_height + std::fabs(2 * g.pbm) + std::fabs(g.v_gap);
    const double w = g.block_w, h = g.block_h;
    const bool upright = (w >= h && s.landscape) || (h > w && !s.landscape);
    g.sideways = !upright;
    if (in.side_count > 0) g.marker_step = in.pg_height / static_cast<double>(in.side_count) * 2;
    return g;
}

signature_check signature_sheet_check(const signature_sheet_input& in, const signature_geometry& g) {
    signature_check c;
    // A sheet past what readers show in points is written in a unit of its
    // own; one no unit can write at its size is refused, naming the pages
    // a block of them is made for.
    if (const auto [w, h] = signature_page_size(in, g); !geometry::format_holds(w, h)) {
        std::optional<geometry::page_size> pages;
        if (g.mode == signature_page_mode::block) pages = geometry::page_size{in.pg_width, in.pg_height};
        c.refusal = geometry::sheet_past_format(w, h, in.unit, pages);
        return c;
    }
    // Without a chosen sheet set the sheet is the block itself.
    if (in.lite || is_none(in.settings.set_name)) return c;
    // The size the block needs, across the sheet first.
    const auto in_u = [&in](double points) { return geometry::from_points(points, in.unit); };
    const std::string at_least = "Sheet size should be at least " +
                                 sheets::length_text(in_u(g.sideways ? g.need_ht : g.need_wd)) + " x " +
                                 sheets::length_text(in_u(g.sideways ? g.need_wd : g.need_ht));
    // A chosen sheet set lays the pages on the sheet (or checks it against
    // the plate): a sheet without size would hold none of them.
    c.refusal = sheets::length_refusal({{sheets::sheet_width_field, in.settings.sh_wd.line_text()},
                                        {sheets::sheet_height_field, in.settings.sh_ht.line_text()}},
                                       in.unit);
    if (!c.refusal.empty()) {
        c.refusal += "\r" + at_least;
        return c;
    }
    // Sizes from page boxes and typed fields meet to a hundredth of a point:
    // a sheet exactly as large as it must be is no fault.
    const double slack = geometry::fit_slack;
    const auto exceeds = [slack](double length, double room) {
        return !geometry::fits_within(length, room, slack);
    };
    // The block across and up the sheet, with the room a plate's gripper
    // takes below it.
    const auto block_exceeds = [&](double gripper) {
        return !g.sideways ? exceeds(g.need_wd, g.sheet_wd) || exceeds(g.need_ht + gripper, g.sheet_ht)
                           : exceeds(g.need_ht, g.sheet_wd) || exceeds(g.need_wd + gripper, g.sheet_ht);
    };
    if (!in.plate.chosen) {
        // Without a plate the pages are laid on the sheet itself: a sheet
        // smaller than the block would hold most of them off its edges.
        if (block_exceeds(0)) c.refusal = at_least;
        return c;
    }
    const auto& p = in.plate;
    const auto pt = [&in](double length) { return geometry::to_points(length, in.unit); };
    if (exceeds(g.sheet_wd, pt(p.pl_x)) || exceeds(g.sheet_ht + pt(p.pl_g), pt(p.pl_y))) {
        c.refusal = "Sheet size is bigger than plate size";
        return c;
    }
    if (block_exceeds(pt(p.pl_g))) c.question = "Warning :\r" + at_least + "\rContinue ?";
    return c;
}

std::pair<double, double> signature_page_size(const signature_sheet_input& in, const signature_geometry& g) {
    switch (g.mode) {
        case signature_page_mode::plate:
            return {geometry::to_points(in.plate.pl_x, in.unit), geometry::to_points(in.plate.pl_y, in.unit)};
        case signature_page_mode::sheet: return {g.sheet_wd, g.sheet_ht};
        case signature_page_mode::block: break;
    }
    return {g.sideways ? g.block_h : g.block_w, g.sideways ? g.block_w : g.block_h};
}

pdf::new_page signature_page(const signature_sheet_input& in, const signature_geometry& g,
                             const signature_side& side, pdf::reference page_tree, pdf::reference content,
                             std::int64_t font_object) {
    const auto [x, y] = signature_page_size(in, g);
    pdf::new_page page;
    page.parent = page_tree.number;
    page.media = pdf::sheet_box(x, y);
    page.resources = pdf::page_resources(font_object, pdf::named_references("P", side.pages));
    page.contents = {content.number};
    return page;
}

namespace {

// The running cell position of both passes.
struct cell_walk {
    const signature_geometry& g;
    std::int64_t ocol, orow;
    double x, y;
    std::int64_t c = 1, r = 1;
    cell_walk(const signature_geometry& geo, std::int64_t cols, std::int64_t rows)
        : g(geo), ocol(cols), orow(rows), x(geo.plm), y(geo.pbm) {}
    void advance() {
        ++c;
        if (c <= ocol) {
            x += g.pw;
            if (g.h_gap > 0 && static_cast<double>(c - 1) == static_cast<double>(ocol) / 2) x += g.h_gap;
        } else {
            c = 1;
            x = g.plm;
            ++r;
            y += g.ph;
            if (g.v_gap > 0 && static_cast<double>(r - 1) == static_cast<double>(orow) / 2) y += g.v_gap;
        }
    }
};

// Where the block of cells stands on the sheet: its corner, to which a
// sideways block is turned a quarter.
struct block_corner {
    double a = 0, b = 0;
};
block_corner block_corner_of(const signature_sheet_input& in, const signature_geometry& g) {
    const geometry::unit u = in.unit;
    const double w = g.block_w, h = g.block_h;
    double a = 0, b = 0;
    if (g.mode == signature_page_mode::plate) {
        const double base = pts(in.plate.pl_o + in.plate.pl_g, u);
        a = (pts(in.plate.pl_x, u) - (g.sideways ? h : w)) / 2;
        b = g.sideways ? base + w : base;
    } else if (g.mode == signature_page_mode::sheet) {
        a = (std::fabs(g.sheet_wd) - (g.sideways ? h : w)) / 2;
        b = g.sideways ? (std::fabs(g.sheet_ht) - w) / 2 + w : (std::fabs(g.sheet_ht) - h) / 2;
    } else {
        b = g.sideways ? w : 0;
    }
    return {a, b};
}

std::string block_frame(const signature_sheet_input& in, const signature_geometry& g) {
    const block_corner at = block_corner_of(in, g);
    std::string t = "q ";
    t += geometry::move(at.a, at.b);
    if (g.sideways) t += " " + geometry::rotate_deg(90);
    t += "\r";
    return t;
}

void append_cell_open(std::string& t, double x, double y) {
    t += "q 1 0 0 1 ";
    geometry::append_stream_number(t, std::fabs(x));
    t += ' ';
    geometry::append_stream_number(t, std::fabs(y));
    t += " cm ";
}

// The digits of the section marker on the spine.
constexpr int marker_decimals = 3;

}  // namespace

signature_labels::signature_labels(const std::vector<std::int64_t>& input_pages) {
    for (std::size_t i = 0; i < input_pages.size(); ++i)
        first_.try_emplace(input_pages[i], static_cast<std::int64_t>(i) + 1);
}

std::int64_t signature_labels::label(std::int64_t page) const {
    const auto it = first_.find(page);
    return it == first_.end() ? 0 : it->second;
}

std::string signature_sheet_reference(const signature_sheet_input& in, const signature_geometry& g) {
    const geometry::unit u = in.unit;
    const auto& set = in.settings;
    const bool bar = set.job_color_picker != geometry::none_row;
    if (in.lite || (!bar && !set.draw_sheet)) return {};
    // Without a plate the sheet stands for it, so that the bar and the
    // outline follow the sheet's edges instead of crossing the pages.
    // Points; the bar is 5 of the unit wide.
    double plx = 0, plo = 0;
    if (in.plate.chosen) {
        plx = geometry::to_points(in.plate.pl_x, u);
        plo = geometry::to_points(in.plate.pl_o, u);
    } else if (g.mode == signature_page_mode::sheet) {
        plx = g.sheet_wd;
    } else {
        return {};
    }
    const double bar_w = geometry::to_points(5, u);
    const auto size = [](double v) { return geometry::stream_number(std::fabs(v)); };
    std::string t;
    if (bar)
        t += "q " + set.job_color + " k " + size(plx - (plx - g.sheet_wd) / 2 - bar_w) + " " + size(plo) +
             " " + size(bar_w) + " " + size(g.sheet_ht) + " re f Q\r";
    if (set.draw_sheet)
        t += geometry::stream_number(std::fabs(plx - g.sheet_wd) / 2) + " " + size(plo) + " " +
             size(g.sheet_wd) + " " + size(g.sheet_ht) + " re s\r";
    return t;
}

std::string signature_cell_labels(const signature_sheet_input& in, const signature_geometry& g,
                                  std::int64_t row, std::int64_t label) {
    std::string t;
    const std::string text = "Page " + std::to_string(label);
    // 2 mm in from the cell's side, 3 mm below it or 1 mm above it.
    const std::string x = geometry::stream_number(mm_pt(2));
    if (row == 1)
        t += "\rBT /Tpage 8 Tf 0 Tc 0 Tw " + x + " " + geometry::stream_number(mm_pt(-3)) + " Td (" + text +
             ")Tj ET\r";
    if (static_cast<double>(row) == in.settings.rows.number()) {
        // Both profiles add the same two lengths, so a lite step replayed in
        // the full window writes the same label.
        const std::string y = geometry::stream_number(std::fabs(g.ph) + mm_pt(1));
        t += "\rBT /Tpage 8 Tf 0 Tc 0 Tw " + x + " " + y + " Td (" + text + ")Tj ET\r";
    }
    return t;
}

std::string signature_side_content(const signature_sheet_input& in, const signature_geometry& g,
                                   const signature_side& side, std::int64_t s, double& marker_pos,
                                   const signature_labels& labels, std::vector<pdf::drawn_source>* drawn,
                                   sheets::cell_edge_mark_memo* cell_marks) {
    const geometry::unit u = in.unit;
    const auto& set = in.settings;
    const std::int64_t stacks = in.ocol * in.orow;
    std::string t = signature_sheet_reference(in, g);
    t += block_frame(in, g);

    const block_corner corner = block_corner_of(in, g);
    const pdf::placement block =
        pdf::then(g.sideways ? pdf::turning(90) : pdf::placement{}, pdf::translation(corner.a, corner.b));
    cell_walk place(g, in.ocol, in.orow);
    // The turn of a turned page is the same in every cell.
    std::string turn;
    for (std::int64_t k = 0; k < stacks; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const std::int64_t n = i < side.pages.size() ? side.pages[i] : 0;
        const bool turned = i < side.turned.size() && side.turned[i] == 1;
        if (turned && turn.empty()) turn = "q " + geometry::rotate_page(0, 0, in.pg_width, in.pg_height, 180);
        if (n != 0 && drawn) {
            const pdf::placement cell =
                pdf::then(turned ? pdf::page_turning(in.pg_width, in.pg_height, 180) : pdf::placement{},
                          pdf::then(pdf::translation(std::fabs(place.x), std::fabs(place.y)), block));
            drawn->push_back({n, pdf::then(in.centring.shift(n), cell), in.centring.clip(n, cell)});
        }
        append_cell_open(t, place.x, place.y);
        if (n != 0 && set.pageno) t += signature_cell_labels(in, g, place.r, labels.label(n));
        // A page turned in its cell turns about its own box.
        if (turned) t += turn;
        if (n != 0) t += in.centring.draw_text(n) + "\r";
        if (turned) t += "Q \r";
        t += " Q\r";
        place.advance();
    }

    sheets::cell_mark_geometry cm;
    cm.width = g.pw;
    cm.height = g.ph;
    cm.bleed = geometry::to_points(in.margins.bl, u);
    cm.offset = geometry::to_points(in.margins.blo, u);
    cm.length = geometry::to_points(in.margins.bll, u);
    cm.along_magnitude = true;
    cell_walk marks(g, in.ocol, in.orow);
    const std::string stroke = set.cut_marks ? sheets::stroke_colour(set.cut_mark_color) : std::string();
    for (std::int64_t k = 1; k <= stacks; ++k) {
        append_cell_open(t, marks.x, marks.y);
        if (set.cut_marks) {
            t += stroke;
            const sheets::placed_cell cell{0, 0, marks.r, marks.c};
            const sheets::cell_edges edges = sheets::grid_outer_edges(cell, in.orow, in.ocol, set.inner);
            constexpr auto style = sheets::edge_style::bottom_top_left_right;
            if (cell_marks)
                t += cell_marks->marks(cm, edges, style);
            else
                t += sheets::cell_edge_marks(cm, edges, style);
        }
        if (k == 1 && set.section && s % 2 == 1) {
            t += "6 w " + geometry::stream_number(in.pg_width, marker_decimals) + " " +
                 geometry::stream_number(marker_pos, marker_decimals) + " m " +
                 geometry::stream_number(in.pg_width, marker_decimals) + " " +
                 geometry::stream_number(marker_pos + g.marker_step, marker_decimals) + " l s\r";
            marker_pos += g.marker_step;
        }
        t += " Q\r";
        marks.advance();
    }
    t += " Q\r";
    t += signature_plate_marks(in, g, s);
    t += signature_job_description(in, g, s);
    if (g.mode == signature_page_mode::plate) t += " Q\r";
    return t;
}

namespace {

sheets::description_fields fields_of(const signature_sheet_input& in, std::int64_t s, int pageof_count) {
    sheets::description_fields f;
    f.file_name = in.file_name;
    f.side = s + 1;
    f.side_count = in.side_count;
    f.date = in.date;
    f.pageof_count = pageof_count;
    return f;
}

double placed_width(const signature_geometry& g) { return g.sideways ? g.block_h : g.block_w; }
double placed_height(const signature_geometry& g) { return g.sideways ? g.block_w : g.block_h; }

// The block's side margin on the sheet in points.
double side_margin_pt(const signature_geometry& g) { return (std::fabs(g.sheet_wd) - placed_width(g)) / 2; }

}  // namespace

std::string signature_plate_marks(const signature_sheet_input& in, const signature_geometry& g,
                                  std::int64_t s) {
    if (g.mode != signature_page_mode::plate) return {};
    const geometry::unit u = in.unit;
    const auto& set = in.settings;
    const auto& pl = in.plate;
    std::string t =
        "q " + geometry::move(std::fabs(geometry::to_points(pl.pl_x, u) - g.sheet_wd) / 2, pts(pl.pl_o, u)) +
        "\r";
    // The side lay marks take their lengths in the unit.
    const double lay_x = std::min(geometry::from_points((g.sheet_wd - g.need_wd) / 2, u), 4.0);
    const double margin = side_margin_pt(g);

    sheets::sheet_frame f;
    f.unit = u;
    f.sheet_wd = g.sheet_wd;
    f.sheet_ht = g.sheet_ht;
    sheets::plate p;
    p.name = "plate";
    p.pl_x = pl.pl_x;
    p.pl_y = pl.pl_y;
    p.pl_o = pl.pl_o;
    p.pl_g = pl.pl_g;
    p.side_lay = set.side_lay && !is_none(set.set_name);
    p.plate_desc = set.plate_desc;
    p.plate_desc_size = set.plate_desc_size;

    t += sheets::side_lay_marks(f, p, lay_x, pdf::font_face::open_sans);
    t += sheets::plate_description(f, p, fields_of(in, s, 1), sheets::colour_state::frame,
                                   pdf::font_face::open_sans);
    t += sheets::colour_letter_patches(f, p, sheets::colour_state::frame);
    const double gap = mm_pt(3);
    if (set.r_mark) {
        const double y = pts(pl.pl_g, u) + placed_height(g) / 2;
        t += geometry::register_mark(margin - gap, y, 90) + "\r";
        t += geometry::register_mark(std::fabs(g.sheet_wd) - margin + gap, y, 90) + "\r";
    }
    if (set.top_strip)
        t += geometry::register_mcmykd(std::fabs(g.sheet_wd) / 2, pts(pl.pl_g, u) + placed_height(g) + gap, 0,
                                       placed_width(g)) +
             "\r";
    return t;
}

std::string signature_job_description(const signature_sheet_input& in, const signature_geometry& g,
                                      std::int64_t s) {
    const auto& set = in.settings;
    if (set.job_desc.empty()) return {};
    const geometry::unit u = in.unit;
    std::string text = sheets::expand_description(set.job_desc, fields_of(in, s, in.lite ? 0 : 2));
    if (!in.turn_note.empty()) text += "  " + in.turn_note;
    // A size that is no number would make the Tf operator invalid.
    const std::string size = sheets::size_text(set.job_desc_size, "10");
    const double h = job_line_offset(set);
    double x = 0, y = 0;
    switch (g.mode) {
        case signature_page_mode::plate:
            x = std::fabs(g.sheet_wd) - side_margin_pt(g) + h;
            y = pts(in.plate.pl_g, u) + mm_pt(5);
            break;
        case signature_page_mode::sheet:
            x = std::fabs(g.sheet_wd) - (std::fabs(g.sheet_wd) - placed_width(g)) / 2 + h;
            y = (std::fabs(g.sheet_ht) - placed_height(g)) / 2 + std::fabs(g.plm);
            break;
        case signature_page_mode::block:
            x = placed_width(g) - std::fabs(g.plm) + h;
            y = std::fabs(g.plm);
            break;
    }
    return "q " + geometry::move(x, y) + " " + geometry::rotate_deg(-90) + "\r1 1 1 1 k BT /Tpage " + size +
           " Tf 0 Tc 0 Tw 0 0 Td " + sheets::description_string(text) + "Tj ET Q\r";
}

void write_signature_sides(const signature_sheet_input& in, const signature_geometry& g,
                           const std::vector<signature_side>& sides, pdf::pdf_output& out,
                           pdf::reference page_tree, std::int64_t font_object,
                           const std::function<void(std::int64_t side)>& on_side) {
    const auto [pages, contents] = out.reserve_sheets(sides.size());
    out.add_page_tree(page_tree, pages);
    double marker_pos = 0;
    const signature_labels labels(in.input_pages);
    sheets::cell_edge_mark_memo cell_marks;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const auto s = static_cast<std::int64_t>(i);
        on_side(s);
        pdf::new_page page = signature_page(in, g, sides[i], page_tree, contents[i], font_object);
        const std::string content =
            signature_side_content(in, g, sides[i], s, marker_pos, labels, &page.shows, &cell_marks);
        out.add_page(pages[i], std::move(page));
        out.add_stream(contents[i], {}, content);
    }
}

}  // namespace orvane
