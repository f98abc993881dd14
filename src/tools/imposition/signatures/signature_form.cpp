#include "tools/imposition/signatures/signature_form.h"

#include <utility>

#include "base/text_compare.h"
#include "defaults/sheet_presets.h"
#include "geometry/colors.h"
#include "geometry/number_text.h"

namespace orvane {

using defaults::listed;

signature_form::signature_form(signature_settings& s, signature_plate& p, signature_view& v,
                               std::string& pref_unit, bool lite, defaults::preset_lists presets,
                               custom_color custom)
    : s_(s),
      p_(p),
      v_(v),
      pref_unit_(pref_unit),
      lite_(lite),
      presets_(presets),
      custom_(std::move(custom)) {}

geometry::unit signature_form::unit() const {
    return lite_ ? geometry::unit::mm : geometry::unit_from_text(pref_unit_);
}

std::string signature_form::color_text(int row) const { return geometry::color_row_value(row, custom_); }

void signature_form::open() {
    if (!lite_) {
        set_job_color(geometry::none_row);
        start_unit_ = pref_unit_;
    }
    v_.set_rows = {"Custom"};
    for (const auto& name : listed(presets_.set_names)) v_.set_rows.push_back(name);
    v_.set_rows.emplace_back("None");
    v_.plate_rows = {"None"};
    for (const auto& name : listed(presets_.plate_names)) v_.plate_rows.push_back(name);
    // The popups have no row until they are filled, so both choices below
    // apply their entry.
    v_.set_row = v_.plate_row = -1;
    select_set(static_cast<int>(v_.set_rows.size()) - 1);
    select_plate(0);
    if (!lite_) v_.unit = geometry::unit_text(unit());
}

void signature_form::close() {
    if (!lite_) pref_unit_ = start_unit_;
}

void signature_form::select_set(int row) {
    if (row < 0 || row >= static_cast<int>(v_.set_rows.size())) return;
    v_.set_row = row;
    s_.set_name = v_.set_rows[static_cast<std::size_t>(row)];
    load_defaults(s_.set_name);
}

void signature_form::load_defaults(std::string_view name) {
    defaults::sheet_preset_fields f;
    f.sh_wd = &s_.sh_wd, f.sh_ht = &s_.sh_ht, f.prt_wd = &s_.prt_wd, f.prt_ht = &s_.prt_ht;
    f.bleed = &s_.bleed, f.bleed_length = &s_.bleed_length, f.bleed_offset = &s_.bleed_offset;
    f.cut_colour = [this](std::string_view colour) { set_cut_color(geometry::color_row_index(colour)); };
    if (base::same_text(name, "None")) {
        // No sheet: the writer makes each side the size its pages need.
        s_.sh_wd.clear(), s_.sh_ht.clear(), s_.prt_wd.clear(), s_.prt_ht.clear();
        s_.side_lay = false;
        s_.bleed = "0.00";
        // The built-in 1 mm marks stay 1 mm in every unit (0.04 in is 1.016).
        s_.bleed_length = geometry::held_length::converted(1, geometry::unit::mm, unit());
        s_.bleed_offset = geometry::held_length::converted(1, geometry::unit::mm, unit());
        set_cut_color(geometry::black_row);
        return;
    }
    defaults::load_sheet_preset(name, listed(presets_.set_names), listed(presets_.set_values), unit(), f);
}

void signature_form::load_plate(std::string_view name) {
    defaults::plate_preset loaded{p_.pl_x, p_.pl_y, p_.pl_o, p_.pl_g, v_.plate_caption};
    defaults::load_plate_preset(name, listed(presets_.plate_names), listed(presets_.plate_values), unit(),
                                loaded);
    p_.pl_x = loaded.pl_x, p_.pl_y = loaded.pl_y, p_.pl_o = loaded.pl_o, p_.pl_g = loaded.pl_g;
    v_.plate_caption = loaded.label;
}

void signature_form::select_plate(int row) {
    if (row < 0 || row >= static_cast<int>(v_.plate_rows.size())) return;
    v_.plate_row = row;
    s_.plate_name = v_.plate_rows[static_cast<std::size_t>(row)];
    if (base::same_text(s_.plate_name, "None")) {
        // The numbers stay as they were; the writer ignores them without a
        // plate.
        p_.chosen = false;
        v_.plate_caption.clear();
        s_.plate_desc.clear();
        v_.plate_fields_enabled = false;
        s_.side_lay = false;
        v_.side_lay_enabled = false;
        return;
    }
    load_plate(s_.plate_name);
    p_.chosen = true;
    // Every choice of a plate asks for its marks again.
    s_.r_mark = true;
    v_.plate_fields_enabled = true;
    s_.side_lay = true;
    v_.side_lay_enabled = true;
}

void signature_form::select_unit(int row) {
    if (lite_ || row <= 0 || row >= static_cast<int>(std::size(signature_unit_rows))) return;
    const std::string from = v_.unit;
    const std::string to(signature_unit_rows[row]);
    v_.unit = to;
    pref_unit_ = to;
    const geometry::unit u = geometry::unit_from_text(to);
    // Each field holds its length converted, shown with two decimals, so
    // there and back gives the lengths again; an empty field stays empty.
    for (geometry::held_length* f :
         {&s_.sh_wd, &s_.sh_ht, &s_.prt_wd, &s_.prt_ht, &s_.bleed, &s_.bleed_length, &s_.bleed_offset})
        f->convert(geometry::unit_from_text(from), u);
    // The section gaps are lengths too: a 20 mm gap stays 20 mm.
    const geometry::unit was = geometry::unit_from_text(from);
    s_.h_gap = signature_gap_in(s_.h_gap, was, u);
    s_.v_gap = signature_gap_in(s_.v_gap, was, u);
    // The writer reads the plate in the preferred unit of the moment, so a
    // chosen plate is read again in the new unit.
    if (p_.chosen) load_plate(s_.plate_name);
}

void signature_form::switch_sizes() {
    std::swap(s_.sh_wd, s_.sh_ht);
    std::swap(s_.prt_wd, s_.prt_ht);
}

void signature_form::set_cut_color(int row) {
    if (row < 0 || row >= static_cast<int>(geometry::color_rows.size())) return;
    s_.cut_color_picker = row;
    s_.cut_mark_color = color_text(row);
}

void signature_form::set_job_color(int row) {
    if (row < 0 || row >= static_cast<int>(geometry::color_rows.size())) return;
    s_.job_color_picker = row;
    s_.job_color = color_text(row);
}

void signature_form::load_descriptions(const sheets::description_pair& pair, const fill_variables& fill) {
    sheets::apply_descriptions(pair, !base::same_text(s_.plate_name, "None"), s_.job_desc, s_.plate_desc,
                               fill);
}

}  // namespace orvane
