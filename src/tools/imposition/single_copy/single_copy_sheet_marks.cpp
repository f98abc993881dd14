/*
 * Feeds the shared sheet marks with this tool's settings: the functions derive the sheet frame
 * from the context, or pick centre lines made beforehand, and return drawing text. A mark whose
 * setting is off gives an empty string, so the caller can join the pieces without testing.
 */
#include "tools/imposition/single_copy/single_copy_sheet_marks.h"

#include "sheet_marks/sheet_marks.h"

namespace orvane {

std::string sheet_background_and_plate(const single_copy_sheet_context& c, const single_copy_side& side) {
    const auto f = sheet_frame_of(c);
    const auto& s = c.s();
    // Fronts (odd side numbers) carry the band at the right.
    return sheets::sheet_background(f, c.in.plate, s.back_color_row, s.back_color) +
           sheets::job_band(f, c.in.plate, s.job_color_row, s.job_color, c.bar_room, side.number() % 2 == 1) +
           sheets::plate_placement(f, c.in.plate);
}

std::string side_lay_marks(const single_copy_sheet_context& c) {
    return sheets::side_lay_marks(sheet_frame_of(c), c.in.plate);
}

std::string colour_letter_patches(const single_copy_sheet_context& c) {
    return sheets::colour_letter_patches(sheet_frame_of(c), c.in.plate);
}

std::string side_register_marks(const single_copy_sheet_context& c) {
    if (!c.s().r_mark) return {};
    return sheets::side_register_marks(sheet_frame_of(c));
}

std::string top_colour_strip(const single_copy_sheet_context& c) {
    if (!c.s().top_strip) return {};
    return sheets::top_colour_strip(sheet_frame_of(c));
}

std::string sheet_centre_marks(const single_copy_sheet_context& c, const single_copy_side& side) {
    if (!c.s().sheet_centre) return {};
    // Backs have odd indexes, so with duplex index 1 takes the back's lines. Without duplex every
    // side is a front, and the context leaves the back's text empty.
    return c.s().duplex && side.index % 2 == 1 ? c.centre_lines_back : c.centre_lines_front;
}

}  // namespace orvane
