#include "tools/imposition/gang/gang_form.h"

#include <algorithm>
#include <cmath>

#include "base/setting_flags.h"
#include "base/text_compare.h"
#include "geometry/colors.h"
#include "geometry/field_text.h"
#include "geometry/number_text.h"
#include "pdf/page/fonts.h"
#include "sheet_marks/sheet_plate.h"
#include "sheet_marks/sheet_text.h"

namespace orvane {

namespace {

using defaults::listed;
using geometry::popup_row;

std::vector<geometry::held_length*> lengths(gang_settings& s) {
    // The order in which a unit change converts them.
    return {&s.sh_wd, &s.sh_ht,        &s.prt_wd,       &s.prt_ht, &s.left_margin, &s.top_margin,
            &s.bleed, &s.bleed_length, &s.bleed_offset, &s.xg,     &s.yg};
}

}  // namespace

bool gang_unit_label_exists(int index) {
    return std::find(gang_unit_label_members.begin(), gang_unit_label_members.end(), index) !=
           gang_unit_label_members.end();
}

gang_font_measures gang_measure_font(std::string_view dictionary, std::string_view descriptor) {
    gang_font_measures m;
    const auto read = pdf::read_font_metrics(dictionary, descriptor);
    // The font texts are built into the program, so they always read.
    if (!read) return m;
    m.first_char = read->first_char;
    m.char_width.assign(read->widths.begin(), read->widths.end());
    m.ascent = read->ascent;
    m.descent = std::fabs(static_cast<double>(read->descent));
    return m;
}

void gang_change_unit(gang_settings& s, geometry::unit from, geometry::unit to) {
    if (from == to) return;
    for (geometry::held_length* f : lengths(s)) f->convert(from, to);
}

gang_form::gang_form(gang_settings& s, gang_view& v, gang_fields& f, std::string& pref_unit,
                     defaults::preset_lists lists, custom_color custom)
    : s_(s), v_(v), f_(f), pref_unit_(pref_unit), lists_(lists), custom_(std::move(custom)) {}

geometry::unit gang_form::unit() const { return geometry::unit_from_text(pref_unit_); }

int gang_form::sheet_rows() const { return 1 + static_cast<int>(listed(lists_.set_names).size()); }

int gang_form::plate_rows() const { return 1 + static_cast<int>(listed(lists_.plate_names).size()); }

std::string gang_form::plate_row_text(int row) const {
    if (row == 0) return "None";
    if (row < 0 || row >= plate_rows()) return {};
    return listed(lists_.plate_names)[static_cast<std::size_t>(row - 1)];
}

int gang_form::plate_row_named(std::string_view name) const {
    // A plate named "none" is no plate, as the first row.
    if (base::same_text(name, "None")) return 0;
    const int plate = base::find_text(listed(lists_.plate_names), name);
    return plate < 0 ? 0 : plate + 1;
}

std::string gang_form::color_text(int row) const { return geometry::color_row_value(row, custom_); }

void gang_form::open() {
    // The form is laid out with Cut Marks and Color Strip ticked and the
    // gutters empty; the writers' own defaults draw neither.
    s_.cut_mark = true;
    s_.color_strip = true;
    s_.xg.clear();
    s_.yg.clear();
    s_.left_margin.clear();
    s_.top_margin.clear();
    // The popups have no row selected until they are filled, so selecting
    // the first rows always loads them.
    s_.set_names = -1;
    s_.plate_name.clear();
    select_set(sheet_rows() > 1 ? 1 : 0);
    select_plate(0);
    // Height Wise is already selected on the form; the index must say so all
    // the same.
    set_gang_type(static_cast<int>(gang_type::height_wise));
    v_.progress_shown = false;
    v_.unit_caption = geometry::unit_text(unit());
    f_.font = gang_measure_font(pdf::font_text(pdf::font_face::open_sans_bold, 1),
                                pdf::font_text(pdf::font_face::open_sans_bold, 2));
}

void gang_form::select_set(int row) {
    if (row < 0 || row >= sheet_rows() || row == s_.set_names) return;
    s_.set_names = row;
    load_defaults(row == 0 ? std::string_view("Custom")
                           : std::string_view(listed(lists_.set_names)[static_cast<std::size_t>(row - 1)]));
}

void gang_form::load_defaults(std::string_view name) {
    defaults::sheet_preset_fields f = defaults::sheet_fields_of(s_);
    f.cut_colour = [this](std::string_view colour) { set_cut_color_name(colour); };
    defaults::load_sheet_preset(name, listed(lists_.set_names), listed(lists_.set_values), unit(), f);
}

void gang_form::select_plate_named(std::string_view name) {
    select_plate(plate_row_named(name));
    v_.missing_plate = sheets::missing_plate(name, listed(lists_.plate_names));
}

void gang_form::select_plate(int row) {
    if (row < 0 || row >= plate_rows()) return;
    const std::string name = plate_row_text(row);
    v_.missing_plate.clear();
    if (name == s_.plate_name) return;
    s_.plate_name = name;
    if (base::same_text(name, "None")) {
        // The plate's values stay; without a plate the layout ignores them.
        v_.plate_caption.clear();
        s_.plate_desc.clear();
        v_.plate_desc_enabled = false;
        return;
    }
    defaults::load_plate_preset(name, listed(lists_.plate_names), listed(lists_.plate_values), unit(),
                                f_.plate);
    v_.plate_caption = f_.plate.label;
    set_c_strip(true);
    v_.plate_desc_enabled = true;
}

void gang_form::select_unit(int row) {
    const auto to = geometry::unit_popup_choice(row);
    if (!to) return;
    const geometry::unit from = unit();
    v_.unit_caption = geometry::unit_text(*to);
    pref_unit_ = geometry::unit_text(*to);
    gang_change_unit(s_, from, *to);
}

void gang_form::set_cut_color(int row) {
    if (row < -1 || row >= static_cast<int>(geometry::color_rows.size()) || row == s_.cut_color_picker)
        return;
    s_.cut_color_picker = row;
    // No row selected has no colour to give: the colour stays as it was.
    if (row >= 0) s_.cut_mark_color = color_text(row);
}

void gang_form::set_cut_color_name(std::string_view name) {
    for (std::size_t r = 0; r < geometry::color_rows.size(); ++r) {
        if (base::same_text(geometry::color_rows[r].name, name)) {
            set_cut_color(static_cast<int>(r));
            return;
        }
    }
    set_cut_color(-1);
}

void gang_form::switch_sizes() { do_switch(s_); }

void gang_form::set_gang_type(int member, bool selected) {
    if (!selected || member < 0 || member >= gang_type_members) return;
    s_.type = static_cast<gang_type>(member);
}

// Front and Back are locked while a two-sided run is chosen, as the
// window's boxes are: its front and back files are both written, so a
// replayed line cannot untick Front there.
void gang_form::set_front(bool on) {
    if (on == s_.front || (!on && s_.two_sided())) return;
    s_.front = on;
    set_back(!on);
}

void gang_form::set_back(bool on) {
    if (on == s_.back || (on && s_.two_sided())) return;
    s_.back = on;
    set_front(!on);
}

void gang_form::set_frontback(bool on) {
    if (on == s_.frontback) return;
    s_.frontback = on;
    set_front(true);
    if (s_.frontback) {
        v_.front_enabled = v_.back_enabled = false;
        set_turn(false);
    }
    if (!s_.frontback && !s_.turn) v_.front_enabled = v_.back_enabled = true;
}

void gang_form::set_turn(bool on) {
    if (on == s_.turn) return;
    s_.turn = on;
    set_front(true);
    if (s_.turn) {
        v_.front_enabled = v_.back_enabled = false;
        set_frontback(false);
    }
    if (!s_.frontback && !s_.turn) v_.front_enabled = v_.back_enabled = true;
}

void gang_form::set_c_strip(bool on) {
    if (on == s_.c_strip) return;
    s_.c_strip = on;
    if (on) {
        set_top_strip(false);
        v_.top_strip_enabled = false;
    } else {
        v_.top_strip_enabled = true;
    }
}

void gang_form::set_top_strip(bool on) {
    if (on == s_.top_strip) return;
    s_.top_strip = on;
    if (on) {
        set_c_strip(false);
        v_.c_strip_enabled = false;
    } else {
        v_.c_strip_enabled = true;
    }
}

void gang_form::apply_line(const base::settings_line& line,
                           const std::function<std::string(std::string_view)>& decode) {
    table().apply(*this, s_, line, unit(), decode);
}

const scripts::settings_table<gang_settings, gang_form>& gang_form::table() {
    using t = scripts::setting_rows<gang_settings, gang_form>;
    using S = gang_settings;
    using F = gang_form;
    using scripts::setting_kind;
    static const scripts::settings_table<gang_settings, gang_form> rows{{
        t::index("set_names", &S::set_names,
                 [](F& f, const std::string& v) {
                     // A row the popup lacks (a preset deleted since) keeps the row.
                     if (auto row = popup_row(v, f.sheet_rows())) f.select_set(*row);
                 }),
        // The hidden unit popup rests on its first row; a hand-edited line
        // may still choose a unit.
        t::fixed(
            "unit", setting_kind::row, "0",
            [](F& f, const std::string& v) {
                if (auto row = popup_row(v, static_cast<int>(gang_unit_rows.size()))) f.select_unit(*row);
            },
            static_cast<int>(gang_unit_rows.size())),
        t::length("sh_wd", &S::sh_wd).captioned(sheets::sheet_width_field),
        t::length("sh_ht", &S::sh_ht).captioned(sheets::sheet_height_field),
        t::length("prt_wd", &S::prt_wd).captioned(sheets::print_width_field),
        t::length("prt_ht", &S::prt_ht).captioned(sheets::print_height_field),
        t::length("bleed", &S::bleed).captioned("Bleed", geometry::zero_or_more),
        t::length("bleed_length", &S::bleed_length).captioned("Cut Mark", geometry::zero_or_more),
        t::length("bleed_offset", &S::bleed_offset).captioned("Cut Mark offset", geometry::any_length),
        t::index(
            "cut_color_picker", &S::cut_color_picker,
            [](F& f, const std::string& v) {
                if (auto row = popup_row(v, static_cast<int>(geometry::color_rows.size())))
                    f.set_cut_color(*row);
            },
            static_cast<int>(geometry::color_rows.size())),
        t::colour("cut_mark_color", &S::cut_mark_color),
        t::text("job_desc", &S::job_desc),
        // An empty size is the description's default size.
        t::number("job_desc_size", &S::job_desc_size)
            .numbered("Job description size", geometry::size_or_empty),
        t::text("plate_desc", &S::plate_desc),
        t::number("plate_desc_size", &S::plate_desc_size)
            .numbered("Plate description size", geometry::size_or_empty),
        t::length("xg", &S::xg).captioned("Gutter X", geometry::zero_or_more),
        t::length("yg", &S::yg).captioned("Gutter Y", geometry::zero_or_more),
        // A margin is a distance from its edge: a blank one centres the
        // block, a negative one is refused as multiple copies refuses it.
        t::length("left_margin", &S::left_margin)
            .captioned(sheets::left_margin_field, geometry::zero_or_more),
        t::length("top_margin", &S::top_margin).captioned(sheets::top_margin_field, geometry::zero_or_more),
        t::tick("front", &S::front, &F::set_front),
        t::tick("back", &S::back, &F::set_back),
        t::tick("frontback", &S::frontback, &F::set_frontback),
        t::tick("turn", &S::turn, &F::set_turn),
        t::tick("cut_mark", &S::cut_mark, &F::set_cut_mark),
        t::tick("color_strip", &S::color_strip, &F::set_color_strip),
        t::custom(
            "gang_type", setting_kind::radio, &S::type,
            [](const S& s) { return base::radio_value(static_cast<int>(s.type), gang_type_members); },
            [](F& f, S&, const std::string& v) {
                // Three members; parts past the third are no member.
                const auto parts = base::split_text(v, ',');
                for (std::size_t j = 0; j < parts.size() && j < static_cast<std::size_t>(gang_type_members);
                     ++j)
                    f.set_gang_type(static_cast<int>(j), base::true_false(parts[j]));
            },
            gang_type_members),
        // Carried after the items above, as they change the sheet: the
        // plate (whose choice ticks "Color Strips"), then "Color Strips" and
        // "Only Top Strip" as recorded. The plate goes by its name, as the
        // signatures' does: a replay loads that preset as this machine holds
        // it, and a name this machine lacks places the sheet on none.
        t::text("plate_names", &S::plate_name, [](F& f, const std::string& v) { f.select_plate_named(v); })
            .applied(scripts::apply_order::after),
        // A click in their boxes runs their rules.
        t::carried("c_strip", &S::c_strip).edited_by(&F::set_c_strip),
        t::carried("top_strip", &S::top_strip).edited_by(&F::set_top_strip),
    }};
    return rows;
}

}  // namespace orvane
