/*
 * Turns source pages into sheets of repeated copies in two stages. Planning walks the page boxes
 * once, makes each distinct layout and back fit a single time, and stops with a message at the
 * first sheet that cannot be laid out. Writing then reserves the objects and builds each sheet's
 * page and content stream from the plan. Cells and cut marks depend on the layout and the settings
 * alone, so sheets of one layout share them; the copies are built per sheet, since they name the
 * sheet's own page and may turn with its index. The plan must outlive the writing, as the sheets
 * point into it.
 */
#include "tools/imposition/ups/ups_step_repeat.h"

#include <array>
#include <optional>

#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "pdf/page/page_writer.h"
#include "sheet_marks/cell_marks.h"
#include "sheet_marks/sheet_marks.h"
#include "sheet_marks/sheet_text.h"

namespace orvane {

pdf::new_page ups_sheet_page(const ups_file_input& f, const ups_sheet& sheet, pdf::reference page_tree,
                             pdf::reference content, std::int64_t font_object) {
    const auto& l = *sheet.layout;
    const bool plate = f.plate.chosen();
    pdf::new_page page;
    page.parent = page_tree.number;
    // A chosen plate replaces the sheet as media box; its size is converted from the file's unit,
    // while the layout's is already in points.
    page.media = pdf::sheet_box(plate ? geometry::to_points(f.plate.pl_x, f.unit) : l.sheet_wd,
                                plate ? geometry::to_points(f.plate.pl_y, f.unit) : l.sheet_ht);
    page.resources = pdf::page_resources(font_object, pdf::named_references("P", std::array{sheet.form_no}));
    page.contents = {content.number};
    return page;
}

sheets::sheet_frame ups_sheet_frame(const ups_file_input& f, const ups_layout& l) {
    // The last value is the height of the whole block: 3 rows of 50 with a gutter of 5 make 3 * 50
    // + 2 * 5 = 160.
    return {f.unit,     l.sheet_wd,   l.sheet_ht,
            l.left_off, l.bottom_off, double(l.orow) * l.cell_ht + double(l.orow - 1) * l.gutter_ht};
}

std::vector<sheets::placed_cell> ups_grid_cells(const ups_file_input& f, const ups_layout& l) {
    return sheets::grid_cells(l.left_off, l.bottom_off, l.cell_wd, l.cell_ht, l.gutter_wd, l.gutter_ht,
                              l.orow, l.ocol);
}

namespace {

// The turns of a copy ("0 1 -1 0 0 0 cm "), the same on every sheet: each
// written once.
const std::string& turned(int degrees) {
    static const std::string quarter = geometry::rotate_deg(90), half = geometry::rotate_deg(180),
                             three_quarters = geometry::rotate_deg(270);
    // Anything but 90 and 180 gives the 270 turn.
    return degrees == 90 ? quarter : degrees == 180 ? half : three_quarters;
}

// "q " and the move to (x, y), onto `t`.
void open_at(std::string& t, double x, double y) {
    // The q stays open: the caller has to write the matching Q, or the move would carry over to
    // the next cell.
    t += "q ";
    t += geometry::move(x, y);
}

}  // namespace

std::string ups_copy_placement(const ups_file_input& f, const ups_sheet& sheet,
                               const std::vector<sheets::placed_cell>& cells,
                               std::vector<pdf::drawn_source>* drawn) {
    const auto& l = *sheet.layout;
    const auto& s = f.settings;
    if (sheet.form_no == 0) return {};
    // Reports the same place as the operators written beside each call. The two are worked out
    // separately, so a change to a move or turn has to be made in both.
    const auto note = [&](const pdf::placement& cell) {
        note_ups_copy(drawn, sheet.form_no, l, cell, sheet.fit);
    };
    const std::string draw = ups_copy_draw(l, sheet.form_no, sheet.fit);
    std::string t;
    t.reserve(cells.size() * 80);
    for (const auto& c : cells) {
        if (!l.auto_rotated) {
            // With Head-Head the even rows stand upside down; without it every row is upright.
            if (!s.head || c.row % 2 == 1) {
                note(pdf::translation(c.x, c.y));
                open_at(t, c.x, c.y);
                t += " q ";
                t += draw;
                t += " Q\r";
            } else {
                // A half turn about the origin throws the page to its left and below, so the
                // origin goes to the copy's top right corner first: a 100 by 50 page in a cell at
                // (10, 20) turns about (110, 70) and covers the cell again.
                note(pdf::turned_at(180, c.x + l.pg_width, c.y + l.pg_height));
                open_at(t, c.x + l.pg_width, c.y + l.pg_height);
                t += turned(180);
                t += " q ";
                t += draw;
                t += " Q\r";
            }
        } else {
            // A back sheet's column c backs its front's column ocol + 1 - c, and
            // a copy turned a quarter one way is backed by one turned the
            // other way.
            // Every sheet of the back-side file is a back, of a duplex job
            // every second one.
            const bool back = ups_back_sheet(s, sheet.index);
            const std::int64_t front_col = back ? l.ocol + 1 - c.col : c.col;
            // Without Head-Head every front copy turns the same way; with it odd and even columns
            // turn opposite ways. Of 2 columns, back column 1 backs front column 2, which has
            // right false, so the back copy gets right true.
            const bool front_right = !s.head || front_col % 2 == 1;
            const bool right = back ? !front_right : front_right;
            if (right) {
                // The turned copy is pg_height wide and pg_width high, and its origin is its top
                // left corner: (10, 120) for a 100 by 50 page in a cell at (10, 20).
                note(pdf::turned_at(90, c.x, c.y + l.pg_width));
                open_at(t, c.x, c.y + l.pg_width);
                t += turned(90);
                t += draw;
                t += '\r';
            } else {
                // Turned the other way, the origin is the bottom right corner: (60, 20) for the
                // same page and cell.
                note(pdf::turned_at(270, c.x + l.pg_height, c.y));
                open_at(t, c.x + l.pg_height, c.y);
                t += turned(270);
                t += draw;
                t += '\r';
            }
        }
        // Closes the q of open_at; the upright and half-turned branches have already closed their
        // inner one.
        t += "Q\r";
    }
    return t;
}

std::string ups_copy_placement(const ups_file_input& f, const ups_sheet& sheet) {
    return ups_copy_placement(f, sheet, ups_grid_cells(f, *sheet.layout));
}

// Reads nothing of the sheet but its layout. The writer relies on this when it reuses one sheet's
// marks for others, so nothing here may depend on the index or the page.
std::string ups_cut_marks(const ups_file_input& f, const ups_sheet& sheet,
                          const std::vector<sheets::placed_cell>& cells) {
    const auto& l = *sheet.layout;
    const auto& s = f.settings;
    // A turned page keeps its fold counts on its own width and height.
    const std::int64_t h = sheets::fold_panels(s.fold_h), v = sheets::fold_panels(s.fold_v);
    const sheets::cell_mark_geometry g{l.cell_wd,
                                       l.cell_ht,
                                       l.obleed,
                                       l.bleed_offset,
                                       l.bleed_length,
                                       l.trim_wd,
                                       l.trim_ht,
                                       l.auto_rotated ? v : h,
                                       l.auto_rotated ? h : v};
    return sheets::cut_mark_pass(cells, g, s.cut_marks, s.cut_mark_color, [&](const sheets::placed_cell& c) {
        return sheets::grid_outer_edges(c, l.orow, l.ocol, s.inner);
    });
}

ups_layout_parts ups_parts_of(const ups_file_input& f, const ups_sheet& sheet) {
    ups_layout_parts parts;
    parts.cells = ups_grid_cells(f, *sheet.layout);
    parts.cut_marks = ups_cut_marks(f, sheet, parts.cells);
    return parts;
}

std::string ups_step_repeat_content(const ups_file_input& f, const ups_sheet& sheet,
                                    std::vector<pdf::drawn_source>* drawn, const ups_layout_parts* parts) {
    const auto& s = f.settings;
    const auto& l = *sheet.layout;
    const auto u = f.unit;
    const auto frame = ups_sheet_frame(f, l);
    const sheets::description_fields fields{f.file_name, sheet.index + 1, f.sheet_count, f.date};
    // The first, third, ... pages carry the band at the right.
    std::string t =
        sheets::job_band(frame, f.plate, s.job_color_row, s.job_color, l.band_space, sheet.index % 2 == 0);
    t += sheets::plate_placement(frame, f.plate);
    t += sheets::side_lay_marks(frame, f.plate);
    t += sheets::plate_description(frame, f.plate, fields);
    t += sheets::colour_letter_patches(frame, f.plate);
    if (s.r_mark) t += sheets::side_register_marks(frame, sheets::point_form::magnitude);
    if (s.top_strip) t += sheets::top_colour_strip(frame);
    t += sheets::job_description(frame, described_turn(s.job_desc, ups_sheet_turn(s)), s.job_desc_size,
                                 fields, sheets::point_form::magnitude);
    // A sheet without a page still gets its sheet marks, but no copies and no cut marks.
    if (sheet.form_no != 0) {
        if (parts) {
            t += ups_copy_placement(f, sheet, parts->cells, drawn);
            t += parts->cut_marks;
        } else {
            const auto cells = ups_grid_cells(f, l);
            t += ups_copy_placement(f, sheet, cells, drawn);
            t += ups_cut_marks(f, sheet, cells);
        }
    }
    if (s.sheet_centre) t += sheets::sheet_centre_lines(frame, l.orow, l.ocol, s.cut_mark_color);
    // Every sheet of this writer stands upright.
    if (s.opa) t += ups_opa_marks(s, u);
    return t;
}

step_repeat_plan ups_step_repeat_plan(const ups_settings& s, const geometry::rect_table& boxes,
                                      geometry::unit u, const sheets::plate& plate,
                                      std::span<const int> turns) {
    step_repeat_plan plan;
    plan.sheet_layouts.reserve(boxes.size());
    // The layouts made for front and for back sheets, by the box each was
    // made for, and the fits by their layout, box and turn: a layout is a
    // function of its box and side alone, a fit of what it is known by.
    struct made_layout {
        // Whatever makes two layouts differ within one plan has to be part of this key, or a sheet
        // would take a layout made for another.
        geometry::rect box;
        bool back = false;
    };
    struct made_layout_bits {
        auto operator()(const made_layout& m) const {
            return base::bits_of(geometry::rect_bits(m.box), m.back);
        }
    };
    base::distinct_values<made_layout, made_layout_bits> made;
    struct made_fit {
        std::uint32_t layout = 0;
        geometry::rect box;
        int turn = 0;
    };
    struct made_fit_bits {
        auto operator()(const made_fit& m) const {
            return base::bits_of(m.layout, geometry::rect_bits(m.box), m.turn);
        }
    };
    base::distinct_values<made_fit, made_fit_bits> made_fits;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const auto index = static_cast<std::int64_t>(k);
        // A back lies on its front's layout, mirrored, so that each copy
        // prints behind a copy of its front whatever shape the back is.
        const bool on_front = ups_backs_sheet_before(s, index);
        // A sheet on its front's layout has an odd index, so k - 1 is never below 0.
        const geometry::rect& laid = boxes[on_front ? k - 1 : k];
        const bool back = ups_back_sheet(s, index);
        // A new key gets the next free index, which equals the count of layouts only when the
        // layout is still to be made. Four pages of one size in a duplex job give the indexes 0,
        // 1, 0, 1 and two layouts. Both lists must grow together for this test to hold.
        const std::uint32_t layout = made.index_of({laid, back});
        if (layout == plan.layouts.size()) {
            auto r = ups_sheet_layout(s, laid, u, plate, back);
            plan.untick_back_side = plan.untick_back_side || r.untick_back_side;
            if (!r.ok) {
                plan.message = std::move(r.message);
                // A later page than the first that no copy fits is named:
                // the size alone reads as the file's.
                if (const std::int64_t page = (on_front ? index - 1 : index) + 1; r.page_unfit && page > 1)
                    plan.message +=
                        "\rThe first page that does not fit is page " + std::to_string(page) + ".";
                return plan;
            }
            // The first note that is not empty stands for the whole run.
            if (plan.marks_note.empty()) plan.marks_note = std::move(r.marks_note);
            plan.layouts.push_back(std::move(r.layout));
        }
        if (on_front) {
            // A page beyond the end of the list counts as upright.
            const int turn = k < turns.size() ? turns[k] : 0;
            const std::uint32_t at = made_fits.index_of({layout, boxes[k], turn});
            if (at == plan.fits.size()) {
                auto fit = ups_back_fit_of(plan.layouts[layout], boxes[k], u, turn);
                if (!fit) {
                    plan.message = ups_back_cell_refusal(index + 1, boxes[k], plan.layouts[layout], u);
                    return plan;
                }
                plan.fits.push_back(std::move(*fit));
            }
            // Sized at the first back, so a job without backs keeps it empty. The zeros mean no
            // fit, which is why the index is stored plus one: fit 0 is stored as 1.
            if (plan.sheet_fits.empty()) plan.sheet_fits.resize(boxes.size(), 0);
            plan.sheet_fits.set(k, at + 1);
        }
        plan.sheet_layouts.push_back(layout);
    }
    // Set only after the last sheet; each early return leaves it false beside a message.
    plan.ok = true;
    return plan;
}

void write_step_repeat_sheets(const ups_file_input& f, std::span<const pdf::reference> sources,
                              const step_repeat_plan& plan, pdf::pdf_output& out, pdf::reference page_tree,
                              std::int64_t font_object) {
    const std::size_t sheets = plan.sheets();
    // All objects are reserved first, so that the page tree can list pages that are not written
    // yet.
    const auto [pages, contents] = out.reserve_sheets(sheets);
    out.add_page_tree(page_tree, pages);
    // A layout's cells and cut marks stand alike on each of its sheets.
    std::vector<std::optional<ups_layout_parts>> parts(plan.layouts.size());
    for (std::size_t k = 0; k < sheets; ++k) {
        // A sheet beyond the listed sources gets page 0 and so no copies.
        const ups_sheet sheet{static_cast<std::int64_t>(k), k < sources.size() ? sources[k].number : 0,
                              &plan.layout(k), plan.fit(k)};
        pdf::new_page page = ups_sheet_page(f, sheet, page_tree, contents[k], font_object);
        std::optional<ups_layout_parts>& own = parts[plan.sheet_layouts[k]];
        // Made at the layout's first sheet that has a page, then kept for the later ones.
        if (sheet.form_no != 0 && !own) own = ups_parts_of(f, sheet);
        // Has to run before the page is added: it fills page.shows with where the copies are
        // drawn, and the page is moved away just after.
        const std::string content = ups_step_repeat_content(f, sheet, &page.shows, own ? &*own : nullptr);
        out.add_page(pages[k], std::move(page));
        out.add_stream(contents[k], {}, content, pdf::stream_line_end::in_bytes);
    }
}

}  // namespace orvane
