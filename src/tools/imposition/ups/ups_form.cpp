#include "tools/imposition/ups/ups_form.h"

#include <cmath>

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "defaults/sheet_presets.h"
#include "geometry/colors.h"
#include "geometry/field_text.h"
#include "geometry/number_text.h"

namespace orvane {

namespace {

using defaults::listed;

int rows_of(const std::vector<std::string>* names) { return 1 + static_cast<int>(listed(names).size()); }

scripts::setting_row<ups_settings, ups_form> plate_name_row() {
    auto r = scripts::setting_rows<ups_settings, ups_form>::carried("plate_name", &ups_settings::plate_name);
    // Choosing a plate ticks the side mark, which the line carries before
    // the plate as it was recorded.
    r.apply = [](ups_form& f, ups_settings& s, const std::string& v, geometry::unit) {
        const bool r_mark = s.r_mark;
        f.load_plate(v);
        s.r_mark = r_mark;
    };
    return r;
}

}  // namespace

ups_form::ups_form(ups_settings& s, sheets::plate& p, ups_view& v, geometry::unit u,
                   defaults::preset_lists presets, custom_color custom, base::user_port* user)
    : sheet_set_form(s, v, u, presets.set_names, presets.set_values, std::move(custom)),
      p_(p),
      presets_(presets),
      user_(user) {}

std::string ups_form::length(std::string v) const {
    return geometry::held_length::typed_line(std::move(v), u_);
}

int ups_form::plate_rows_count() const { return rows_of(presets_.plate_names); }

void ups_form::open() {
    s_.rows = geometry::held_count(), s_.columns = geometry::held_count();
    s_.xg.clear(), s_.yg.clear(), s_.left_margin.clear(), s_.top_margin.clear();
    s_.fold_h = "0", s_.fold_v = "0";
    open_opa_margins();
    s_.r_mark = false;
    // The popups have no row until they are filled, so the first selection
    // always loads its set.
    s_.set_names = -1;
    select_set(set_rows_count() > 1 ? 1 : 0);
    p_ = sheets::plate{};
    s_.plate_desc_size = p_.plate_desc_size;
    load_plate("None");
    set_mixed(false);
    s_.back_side = false;
    v_.back_side_enabled = false;
    s_.auto_rotate = true;
    set_duplex(true);
    v_.halves_controls_shown = false;
    v_.sheet_centre_shown = true;
    s_.fill_blanks = false;
    // The job colour popup opens on its first row, Black, and the opening
    // then chooses None: the colour text ends as None's "0 0 0 0".
    s_.job_color_row = std::string(geometry::color_rows[geometry::black_row].name);
    s_.job_color = color_text(geometry::black_row);
    set_job_color("None");
    v_.unit = geometry::unit_text(u_);
    v_.scale_caption = s_.percent ? "%" : v_.unit;
    v_.auto_rotate_caption = "Auto Rotate";
}

void ups_form::select_set(int row) {
    if (row < 0 || row >= set_rows_count() || row == s_.set_names) return;
    s_.set_names = row;
    const bool custom = row == 0 || base::same_text((*presets_.set_names)[row - 1], "Custom");
    if (custom) {
        v_.auto_size_enabled = true;
    } else {
        set_auto_size(false);
        v_.auto_size_enabled = false;
    }
    load_defaults(row == 0 ? std::string_view("Custom") : std::string_view((*presets_.set_names)[row - 1]));
}

void ups_form::select_plate(int row) {
    if (row < 0 || row >= plate_rows_count()) return;
    load_plate(row == 0 ? std::string_view("None") : std::string_view((*presets_.plate_names)[row - 1]));
}

void ups_form::load_plate(std::string_view name) {
    // A replayed plate this machine lacks places the sheet on no plate, and
    // the run's summary says so.
    v_.missing_plate = sheets::missing_plate(name, listed(presets_.plate_names));
    if (sheets::is_none(name) || !presets_.plate_names || !presets_.plate_values ||
        base::find_text(*presets_.plate_names, name) < 0) {
        s_.plate_name = "None";
        s_.plate_desc.clear();
        s_.side_lay = s_.sheet_outline = false;
        v_.plate_fields_enabled = false;
        v_.plate_caption.clear();
        return;
    }
    s_.plate_name = std::string(name);
    defaults::plate_preset loaded{p_.pl_x, p_.pl_y, p_.pl_o, p_.pl_g, v_.plate_caption};
    defaults::load_plate_preset(name, *presets_.plate_names, listed(presets_.plate_values), u_, loaded);
    p_.pl_x = loaded.pl_x, p_.pl_y = loaded.pl_y, p_.pl_o = loaded.pl_o, p_.pl_g = loaded.pl_g;
    v_.plate_caption = loaded.label;
    s_.r_mark = true;
    v_.plate_fields_enabled = true;
    s_.side_lay = s_.sheet_outline = true;
}

void ups_form::change_unit(geometry::unit to) {
    // The unit in use as well: every length is held converted and shown
    // with two decimals.
    for (geometry::held_length* f :
         {&s_.sh_wd, &s_.sh_ht, &s_.prt_wd, &s_.prt_ht, &s_.bleed, &s_.bleed_length, &s_.bleed_offset, &s_.xg,
          &s_.yg, &s_.left_margin, &s_.top_margin, &s_.c_margin, &s_.s_margin, &s_.t_margin, &s_.w_margin})
        f->convert(u_, to);
    if (!s_.percent) {
        // The scale fields hold their texts: two decimals of the length.
        for (geometry::held_number* scale : {&s_.scale_x, &s_.scale_y}) {
            geometry::held_length h(scale->text());
            h.convert(u_, to);
            *scale = h.text();
        }
    }
    p_.pl_x = geometry::between_units(p_.pl_x, u_, to);
    p_.pl_y = geometry::between_units(p_.pl_y, u_, to);
    p_.pl_o = geometry::between_units(p_.pl_o, u_, to);
    p_.pl_g = geometry::between_units(p_.pl_g, u_, to);
    u_ = to;
    v_.unit = geometry::unit_text(to);
    if (!s_.percent) v_.scale_caption = v_.unit;
}

void ups_form::set_centre_page(bool on) {
    if (on == s_.centre_page) return;
    s_.centre_page = on;
    if (on) {
        s_.xg.clear(), s_.yg.clear(), s_.left_margin.clear(), s_.top_margin.clear();
        v_.margins_enabled = false;
        s_.inner = true;
        set_equal_margins(false);
    } else {
        s_.xg.clear(), s_.yg.clear();
        v_.margins_enabled = true;
        s_.inner = false;
    }
}

void ups_form::set_equal_margins(bool on) {
    if (on == s_.equal_margins) return;
    s_.equal_margins = on;
    if (on) {
        s_.xg.clear(), s_.yg.clear(), s_.left_margin.clear(), s_.top_margin.clear();
        v_.margins_enabled = false;
        s_.inner = true;
        set_centre_page(false);
    } else {
        s_.xg.clear(), s_.yg.clear();
        v_.margins_enabled = true;
        s_.inner = false;
    }
}

void ups_form::set_cut_marks(bool on) {
    if (on == s_.cut_marks) return;
    s_.cut_marks = on;
    if (!on) s_.inner = false;
}

void ups_form::set_auto_size(bool on) {
    if (on == s_.auto_size) return;
    s_.auto_size = on;
    if (on) {
        if (s_.rows.number() > 0 && s_.columns.number() > 0) {
            s_.sh_wd = s_.sh_ht = s_.prt_wd = s_.prt_ht = "Auto";
            v_.sizes_enabled = false;
            set_fit_page(false);
        } else {
            if (user_) user_->message("Rows and Columns should be more than 0");
            set_auto_size(false);
        }
        return;
    }
    // The selected row reads "Custom" (a saved set of that name included).
    const bool custom =
        s_.set_names == 0 || (s_.set_names > 0 && s_.set_names < set_rows_count() &&
                              base::same_text((*presets_.set_names)[s_.set_names - 1], "Custom"));
    if (custom) {
        // Where the popup cannot move (it holds only "Custom", or row 1 is
        // the one selected) the row's values replace the "Auto" texts all
        // the same, which would otherwise read as a sheet of size 0.
        if (set_rows_count() > 1 && s_.set_names != 1)
            select_set(1);
        else
            load_defaults(s_.set_names == 0 ? std::string_view("Custom")
                                            : std::string_view((*presets_.set_names)[s_.set_names - 1]));
    }
    v_.sizes_enabled = true;
}

void ups_form::set_fit_page(bool on) {
    if (on == s_.fit_page) return;
    s_.fit_page = on;
    if (on) set_auto_size(false);
}

void ups_form::set_percent(bool on) {
    if (on == s_.percent) return;
    s_.percent = on;
    v_.scale_caption = on ? "%" : v_.unit;
}

void ups_form::set_mixed(bool on) {
    if (on == s_.mixed) return;
    s_.mixed = on;
    if (on) {
        set_turn(false);
        v_.turn_enabled = false;
        set_tumble(false);
        v_.tumble_enabled = false;
        s_.auto_rotate = false;
        v_.auto_rotate_enabled = false;
        set_head(false);
        v_.head_enabled = false;
        s_.flip_back = s_.duplex;
        v_.flip_back_enabled = s_.duplex;
        return;
    }
    if (!s_.head) {
        v_.turn_enabled = v_.tumble_enabled = true;
        v_.auto_rotate_enabled = true;
        s_.auto_rotate = true;
        s_.flip_back = false;
        v_.flip_back_enabled = false;
    }
    if (!s_.turn && !s_.tumble) v_.head_enabled = true;
}

void ups_form::halves_on(bool turn) {
    set_centre_page(false);
    set_mixed(false);
    s_.back_side = false;
    v_.mixed_enabled = false;
    v_.back_side_enabled = false;
    s_.auto_rotate = false;
    v_.auto_rotate_enabled = false;
    set_head(false);
    v_.head_enabled = false;
    if (turn)
        set_tumble(false);
    else
        set_turn(false);
    v_.halves_controls_shown = true;
    s_.c_margin.clear();
    s_.sheet_centre = true;
    v_.sheet_centre_shown = true;
    set_duplex(true);
    v_.duplex_enabled = false;
}

void ups_form::halves_off() {
    v_.auto_rotate_enabled = true;
    s_.auto_rotate = true;
    v_.head_enabled = true;
    v_.mixed_enabled = true;
    s_.back_side = false;
    v_.halves_controls_shown = false;
    s_.c_margin.clear();
    s_.sheet_centre = false;
    v_.sheet_centre_shown = false;
    set_duplex(false);
    v_.duplex_enabled = true;
}

void ups_form::set_turn(bool on) {
    if (on == s_.turn) return;
    s_.turn = on;
    if (on)
        halves_on(true);
    else if (!s_.tumble)
        halves_off();
}

void ups_form::set_tumble(bool on) {
    if (on == s_.tumble) return;
    s_.tumble = on;
    if (on)
        halves_on(false);
    else if (!s_.turn)
        halves_off();
}

void ups_form::set_head(bool on) {
    if (on == s_.head) return;
    s_.head = on;
    if (on) {
        set_turn(false);
        v_.turn_enabled = false;
        set_tumble(false);
        v_.tumble_enabled = false;
        set_mixed(false);
        v_.mixed_enabled = false;
        return;
    }
    if (!s_.mixed) v_.turn_enabled = v_.tumble_enabled = true;
    if (!s_.turn && !s_.tumble) v_.mixed_enabled = true;
}

void ups_form::set_duplex(bool on) {
    if (on == s_.duplex) return;
    s_.duplex = on;
    s_.flip_back = on && s_.mixed;
    v_.flip_back_enabled = on && s_.mixed;
}

void ups_form::set_cut_color(int row) {
    if (row < 0 || row >= static_cast<int>(geometry::color_rows.size())) row = geometry::black_row;
    if (row == s_.cut_color_picker && !s_.cut_mark_color.empty()) return;
    s_.cut_color_picker = row;
    s_.cut_mark_color = color_text(row);
}

void ups_form::apply_line(std::string_view line, const std::function<std::string(std::string_view)>& decode) {
    table().apply(*this, s_, line, u_, decode);
}

const scripts::settings_table<ups_settings, ups_form>& ups_form::table() {
    using t = scripts::setting_rows<ups_settings, ups_form>;
    using S = ups_settings;
    static const scripts::settings_table<ups_settings, ups_form> rows{joined({
        // The step's 31 items, in their recorded order.
        {t::index("set_names", &S::set_names,
                  [](ups_form& f, const std::string& v) {
                      if (const auto row = geometry::popup_row(v, f.set_rows_count())) f.select_set(*row);
                  })},
        sheet_rows(),
        {t::number("scale_x", &S::scale_x).read_by_tool("Scale X"),
         t::number("scale_y", &S::scale_y).read_by_tool("Scale Y"),
         t::tick("percent", &S::percent, &ups_form::set_percent),
         t::tick("centre_page", &S::centre_page, &ups_form::set_centre_page),
         t::tick("equal_margins", &S::equal_margins, &ups_form::set_equal_margins)},
        margin_rows(),
        {t::tick("auto_rotate", &S::auto_rotate), t::tick("duplex", &S::duplex, &ups_form::set_duplex),
         t::tick("mixed", &S::mixed, &ups_form::set_mixed), t::tick("back_side", &S::back_side),
         t::tick("cut_marks", &S::cut_marks, &ups_form::set_cut_marks), t::tick("inner", &S::inner),
         // Added after the first 31 items, so that lines recorded before them
         // still read item for item and keep the window's values for these.
         // The layout modes come before what their rules reset: a work and
         // turn or tumble clears the centre margin and ticks the sheet centre
         // mark, and the mixed layout ticks "Flip Back Side".
         t::tick("turn", &S::turn, &ups_form::set_turn), t::tick("tumble", &S::tumble, &ups_form::set_tumble),
         t::tick("head", &S::head, &ups_form::set_head), t::tick("orientation", &S::orientation),
         t::tick("fill_blanks", &S::fill_blanks),
         t::length("c_margin", &S::c_margin).captioned("Centre Margin", geometry::zero_or_more),
         t::tick("flip_back", &S::flip_back)},
        mark_rows(),
        // Carried after the items above, as they change the sheet: the sheet
        // size from the counts, fitting the page to the print area.
        // A change in their boxes runs their rules.
        {t::carried("auto_size", &S::auto_size).edited_by(&ups_form::set_auto_size),
         t::carried("fit_page", &S::fit_page).edited_by(&ups_form::set_fit_page)},
        carried_mark_rows(),
        // The plate, after everything else: its name loads this machine's
        // preset of that name as the popup would (ticking both boxes), a
        // name it lacks placing the sheet on no plate; the plate's boxes and
        // description then take their recorded values.
        {plate_name_row(), t::carried("sheet_outline", &S::sheet_outline),
         t::carried("side_lay", &S::side_lay), t::carried("plate_desc", &S::plate_desc),
         t::carried_number("plate_desc_size", &S::plate_desc_size)
             .numbered("Plate description size", geometry::size_or_empty)},
    })};
    return rows;
}

std::string ups_settings_line(const ups_settings& s) { return ups_form::table().line(s); }

void write_ups_step(base::line_writer& script, const ups_settings& s) {
    script.write_line("ups");
    script.write_line(ups_settings_line(s));
}

}  // namespace orvane
