/*
 * Hands a sheet side's plate and job texts to the shared description code, both with the same
 * sheet frame and placeholder values.
 */
#include "tools/imposition/single_copy/single_copy_descriptions.h"

#include "sheet_marks/sheet_marks.h"
#include "tools/imposition/single_copy/single_copy_output.h"

namespace orvane {

namespace {

// A side numbered 3 in a run of 8 sides gives 3 and 8.
description_fields fields_of(const single_copy_sheet_context& c, const single_copy_side& side) {
    return {c.in.file_name, side.number(), c.in.side_count, c.in.date};
}

}  // namespace

std::string plate_description(const single_copy_sheet_context& c, const single_copy_side& side) {
    return sheets::plate_description(sheet_frame_of(c), c.in.plate, fields_of(c, side));
}

// The typed text goes through described_turn with the settings' turn first, so the shared code
// gets that result; the plate description takes no turn.
std::string job_description(const single_copy_sheet_context& c, const single_copy_side& side) {
    return sheets::job_description(sheet_frame_of(c), described_turn(c.s().job_desc, single_copy_turn(c.s())),
                                   c.s().job_desc_size, fields_of(c, side));
}

}  // namespace orvane
