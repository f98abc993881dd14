#include "tools/length_fields.h"

#include "tools/imposition/centre_pin/centre_pin_form.h"
#include "tools/imposition/gang/gang_form.h"
#include "tools/imposition/signatures/signature_settings.h"
#include "tools/imposition/single_copy/single_copy_form.h"
#include "tools/imposition/tile/tile_settings.h"
#include "tools/imposition/ups/ups_form.h"
#include "tools/pages/add_text/add_text_form.h"
#include "tools/pages/blank_pdf/blank_pdf.h"
#include "tools/pages/join/join_settings.h"
#include "tools/pages/pagebox/pagebox_settings.h"
#include "tools/pages/resize/resize_settings.h"
#include "tools/pages/scale/scale_settings.h"
#include "tools/pages/shapes/shapes_form.h"
#include "tools/pages/split/split_settings.h"

namespace orvane::tools {

namespace {

template <typename Table>
std::vector<length_field> rows_of(const Table& table) {
    std::vector<length_field> out;
    for (const auto& r : table.rows()) {
        if (r.kind != scripts::setting_kind::length || r.repeat || r.place == scripts::step_place::kept_out)
            continue;
        out.push_back({r.key, r.caption, r.allows, r.decimals});
    }
    return out;
}

}  // namespace

std::map<std::string, std::vector<length_field>> length_fields() {
    // The photo album is not here: its lengths are in the unit of its own
    // unit menu, not the preferred unit its refusal would read them in.
    std::map<std::string, std::vector<length_field>> out{
        {"add_text", rows_of(add_text_form::table())},
        {"blank_pdf", rows_of(blank_pdf_settings_table())},
        {"centre_pin", rows_of(centre_pin_form::table())},
        {"gang", rows_of(gang_form::table())},
        {"join", rows_of(join_form::table())},
        {"pagebox", rows_of(pagebox_settings_table())},
        {"resize", rows_of(resize_form::table())},
        {"scale", rows_of(scale_form::table())},
        {"shapes", rows_of(shapes_form::table())},
        {"signature", rows_of(signature_settings_table())},
        {"single_copy", rows_of(single_copy_form::table())},
        {"split", rows_of(split_form::table())},
        {"tile", rows_of(tile_settings_table())},
        {"ups", rows_of(ups_form::table())},
    };
    return out;
}

}  // namespace orvane::tools
