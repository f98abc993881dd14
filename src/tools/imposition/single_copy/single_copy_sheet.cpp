/*
 * Writes the sheet pages of the output: each side's marks and cells are joined into one text of
 * drawing operators, and a page object is made to point at it. write_single_copy_sheets drives the
 * other two, reserving object numbers first so that the page tree can name pages not yet written.
 * The context is shared by all sides, so a side differs only by its index and its cells.
 */
#include "tools/imposition/single_copy/single_copy_sheet.h"

#include "pdf/page/page_writer.h"
#include "tools/imposition/single_copy/single_copy_descriptions.h"
#include "tools/imposition/single_copy/single_copy_marks.h"
#include "tools/imposition/single_copy/single_copy_placement.h"
#include "tools/imposition/single_copy/single_copy_sheet_marks.h"

namespace orvane {

std::string single_copy_sheet_content(const single_copy_sheet_context& c, const single_copy_side& side,
                                      std::vector<pdf::drawn_source>* drawn) {
    // The background has to come first, since later operators paint over earlier ones, and a plate
    // offset set here shifts the pieces that follow.
    std::string t = sheet_background_and_plate(c, side);
    t += side_lay_marks(c);
    t += plate_description(c, side);
    t += colour_letter_patches(c);
    t += side_register_marks(c);
    t += top_colour_strip(c);
    t += job_description(c, side);
    t += sheet_cells(c, side, drawn);
    t += sheet_centre_marks(c, side);
    if (c.s().opa) t += single_copy_opa_marks(c.s(), c.u());
    return t;
}

pdf::new_page single_copy_sheet_page(const single_copy_sheet_context& c, const single_copy_side& side,
                                     pdf::reference page_tree, pdf::reference content,
                                     std::int64_t font_object) {
    const auto u = c.u();
    const bool plate = c.plate();
    const double width = plate ? geometry::to_points(c.in.plate.pl_x, u) : c.l.sheet_wd;
    const double height = plate ? geometry::to_points(c.in.plate.pl_y, u) : c.l.sheet_ht;
    // Only the first stacks cells become resources, bounded both ways: 4 cells with 6 stacks give
    // 4, and a negative stack count gives none.
    const auto cells = side.cells.subspan(
        0, std::min<std::size_t>(side.cells.size(),
                                 static_cast<std::size_t>(std::max<std::int64_t>(c.l.stacks, 0))));
    pdf::new_page page;
    page.parent = page_tree.number;
    page.media = pdf::sheet_box(width, height);
    page.resources = pdf::page_resources(font_object, pdf::named_references("P", cells));
    page.contents = {content.number};
    return page;
}

void write_single_copy_sheets(const single_copy_sheet_context& c, const single_copy_side_table& sides,
                              pdf::pdf_output& out, pdf::reference page_tree, std::int64_t font_object) {
    const auto [pages, contents] = out.reserve_sheets(sides.size());
    out.add_page_tree(page_tree, pages);
    for (std::size_t k = 0; k < sides.size(); ++k) {
        const single_copy_side side{static_cast<std::int64_t>(k), sides[k]};
        pdf::new_page page = single_copy_sheet_page(c, side, page_tree, contents[k], font_object);
        // Build the content before the page is handed over: the cells record where they draw in
        // page.shows, and the page is moved away on the next step.
        const std::string content = single_copy_sheet_content(c, side, &page.shows);
        out.add_page(pages[k], std::move(page));
        // The content's last line is ended by a CR the stream's length leaves out.
        out.add_stream(contents[k], {}, content, pdf::stream_line_end::added);
    }
}

}  // namespace orvane
