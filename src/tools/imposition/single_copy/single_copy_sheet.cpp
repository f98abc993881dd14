#include "tools/imposition/single_copy/single_copy_sheet.h"

#include "pdf/page_writer.h"
#include "sheet_marks/sheet_objects.h"
#include "tools/imposition/single_copy/single_copy_descriptions.h"
#include "tools/imposition/single_copy/single_copy_marks.h"
#include "tools/imposition/single_copy/single_copy_placement.h"
#include "tools/imposition/single_copy/single_copy_sheet_marks.h"

namespace orvane {

std::string single_copy_sheet_content(const single_copy_sheet_context& c, const single_copy_side& side) {
    std::string t = sheet_background_and_plate(c, side);
    t += side_lay_marks(c);
    t += plate_description(c, side);
    t += colour_letter_patches(c);
    t += side_register_marks(c);
    t += top_colour_strip(c);
    t += job_description(c, side);
    t += sheet_cells(c, side);
    t += sheet_centre_marks(c);
    if (c.s().opa) t += single_copy_opa_marks(c.s(), c.u());
    return t;
}

std::string single_copy_sheet_page_text(const single_copy_sheet_context& c, const single_copy_side& side,
                                        const single_copy_numbering& n, std::int64_t font_object) {
    const auto u = c.u();
    const bool plate = c.plate();
    const double width = plate ? geometry::to_points(c.in.plate.pl_x, u) : c.l.osx;
    const double height = plate ? geometry::to_points(c.in.plate.pl_y, u) : c.l.osy;
    const auto cells = side.cells.subspan(
        0, std::min<std::size_t>(side.cells.size(),
                                 static_cast<std::size_t>(std::max<std::int64_t>(c.l.stacks, 0))));
    pdf::new_page page;
    page.number = n.sheet_page(side.index);
    page.parent = n.page_tree();
    page.media = pdf::sheet_box(width, height);
    page.resources = pdf::page_resources(font_object, pdf::named_references("P", cells));
    page.contents = {n.sheet_content(side.index)};
    return pdf::page_object_text(std::move(page)) + "\r";
}

std::string single_copy_content_object_text(std::int64_t number, std::string_view content) {
    return sheets::content_object_text(number, content, true);
}

void write_single_copy_sheets(const single_copy_sheet_context& c,
                              std::span<const std::vector<std::int64_t>> sides,
                              const single_copy_numbering& n, std::int64_t font_object,
                              const std::function<void(std::int64_t, std::string_view)>& emit) {
    for (std::size_t k = 0; k < sides.size(); ++k) {
        const single_copy_side side{static_cast<std::int64_t>(k), sides[k]};
        emit(n.sheet_page(side.index), single_copy_sheet_page_text(c, side, n, font_object));
        emit(
            n.sheet_content(side.index),
            single_copy_content_object_text(n.sheet_content(side.index), single_copy_sheet_content(c, side)));
    }
}

}  // namespace orvane
