#include "tools/imposition/single_copy/single_copy_form.h"

#include <cmath>
#include <limits>

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "defaults/presets_file.h"
#include "defaults/sheet_presets.h"
#include "geometry/colors.h"
#include "geometry/field_text.h"
#include "geometry/number_text.h"
#include "state/app_state.h"

namespace orvane {

namespace {}  // namespace

single_copy_form::single_copy_form(single_copy_settings& s, single_copy_view& v, geometry::unit u,
                                   sheet_sets sets, custom_color custom)
    : sheet_set_form(s, v, u, sets.names, sets.values, std::move(custom)) {}

void single_copy_form::open() {
    // The window is laid out with gutters of "0"; the opening empties them,
    // and the rest of its starting values are the laid-out ones.
    s_.rows = geometry::held_count(), s_.columns = geometry::held_count();
    s_.xg.clear(), s_.yg.clear(), s_.left_margin.clear(), s_.top_margin.clear();
    s_.fold_h = "0";
    s_.fold_v = "0";
    open_opa_margins();
    s_.r_mark = false;
    // No plate in this window: rotation stays the tool's own choice.
    s_.auto_rotate = true;
    // The popup has no row selected until it is filled, so selecting the
    // first row always loads its set.
    s_.set_names = -1;
    select_set(set_rows_count() > 1 ? 1 : 0);
    set_job_color("None");
    set_back_color("None");
    v_.scale_caption = geometry::unit_text(u_);
}

void single_copy_form::select_set(int row) {
    if (row < 0 || row >= set_rows_count() || row == s_.set_names) return;
    s_.set_names = row;
    load_defaults(row == 0 ? std::string_view("Custom") : std::string_view((*set_names_)[row - 1]));
}

void single_copy_form::set_centre_page(bool on) {
    if (on == s_.centre_page) return;
    s_.centre_page = on;
    if (on) {
        set_equal_margins(false);
        s_.xg.clear(), s_.yg.clear(), s_.left_margin.clear(), s_.top_margin.clear();
    } else {
        s_.xg.clear(), s_.yg.clear();
    }
    v_.margins_enabled = !on;
    s_.inner = on;
    s_.sheet_centre = on;
}

void single_copy_form::set_equal_margins(bool on) {
    if (on == s_.equal_margins) return;
    s_.equal_margins = on;
    if (on) {
        set_centre_page(false);
        s_.xg.clear(), s_.yg.clear(), s_.left_margin.clear(), s_.top_margin.clear();
    } else {
        s_.xg.clear(), s_.yg.clear();
    }
    v_.margins_enabled = !on;
    s_.inner = on;
}

void single_copy_form::set_duplex(bool on) {
    if (on == s_.duplex) return;
    s_.duplex = on;
    v_.direction_enabled = on;
    s_.hor_ver = {true, false};
    // Cut and stack is the only order a duplex job can be cut in.
    if (on) s_.cut_stack = true;
    v_.cut_stack_enabled = !on;
}

void single_copy_form::set_cut_marks(bool on) {
    if (on == s_.cut_marks) return;
    s_.cut_marks = on;
    if (!on) {
        s_.inner = false;
        v_.inner_enabled = false;
    } else if (!s_.layout.empty()) {
        s_.inner = true;
        v_.inner_enabled = false;
    } else {
        v_.inner_enabled = true;
    }
}

void single_copy_form::set_layout(std::string v) {
    if (v == s_.layout) return;
    s_.layout = std::move(v);
    if (s_.cut_marks && !s_.layout.empty()) {
        s_.inner = true;
        v_.inner_enabled = false;
    } else if (s_.cut_marks) {
        s_.inner = false;
        v_.inner_enabled = true;
    } else {
        s_.inner = false;
        v_.inner_enabled = false;
    }
}

void single_copy_form::set_repeat(bool on) {
    if (on == s_.repeat) return;
    s_.repeat = on;
    if (!on) s_.page_wise = false;
    v_.page_wise_enabled = on;
}

void single_copy_form::set_percent(bool on) {
    if (on == s_.percent) return;
    s_.percent = on;
    v_.scale_caption = on ? "%" : geometry::unit_text(u_);
}

void single_copy_form::set_cut_color(int row) {
    if (row == s_.cut_color_picker) return;
    s_.cut_color_picker = row;
    s_.cut_mark_color = color_text(row);
}

void single_copy_form::set_no_pg(std::string v) {
    if (v == s_.no_pg.text()) return;
    s_.no_pg = geometry::held_count(std::move(v));
    set_rows({});
    set_columns({});
    const auto n = static_cast<long long>(s_.no_pg.count());
    if (n % 2 == 1) {
        // One page per sheet is printed on one side, never stacked.
        set_duplex(false);
        s_.cut_stack = false;
        v_.pages_caption = s_.no_pg.text() == "1" ? "page" : "pages";
    }
}

void single_copy_form::set_page_number(bool on) {
    if (on == s_.page_number) return;
    s_.page_number = on;
    if (on) {
        // The page-number bands are 5 mm exactly in any unit (under inches
        // shown as 0.20, never the 5.08 mm that 0.20 in is).
        const auto g = geometry::held_length::converted(5, geometry::unit::mm, u_);
        s_.xg = g;
        s_.yg = g;
        // Each ticking takes the two page-number bands off the print height.
        s_.prt_ht = geometry::held_length::exactly(std::fabs(s_.prt_ht.number() - 2 * g.number()));
        set_back_color("Gray 20");
    } else {
        set_back_color("None");
        s_.xg.clear(), s_.yg.clear();
    }
}

void single_copy_form::set_fit_page(bool on) {
    if (on == s_.fit_page) return;
    s_.fit_page = on;
    if (on) {
        if (s_.rows.empty() && s_.columns.empty()) {
            set_no_pg("1");
            set_page_number(true);
        }
    } else {
        set_no_pg({});
        set_page_number(false);
    }
}

void single_copy_form::set_back_color(std::string_view name) {
    geometry::choose_named_color(name, s_.back_color_row, s_.back_color, custom_);
}

void single_copy_form::apply_line(std::string_view line,
                                  const std::function<std::string(std::string_view)>& decode) {
    // Items apply in the order written; a repeated key applies again.
    table().apply(*this, s_, line, u_, decode);
}

const scripts::settings_table<single_copy_settings, single_copy_form>& single_copy_form::table() {
    using t = scripts::setting_rows<single_copy_settings, single_copy_form>;
    using S = single_copy_settings;
    using scripts::setting_kind;
    static const scripts::settings_table<single_copy_settings, single_copy_form> rows{joined({
        {t::index("set_names", &S::set_names,
                  [](single_copy_form& f, S& s, const std::string& v) {
                      if (!f.set_names_) {
                          // Without the list of named sets only "Custom" has
                          // values of its own; the recorded fields that follow
                          // carry the rest.
                          const auto row = geometry::popup_row(v, std::numeric_limits<int>::max());
                          if (row && *row != s.set_names) {
                              s.set_names = *row;
                              if (*row == 0) f.load_defaults("Custom");
                          }
                      } else if (const auto row = geometry::popup_row(v, f.set_rows_count())) {
                          f.select_set(*row);
                      }
                  })},
        sheet_rows(),
        {t::tick("centre_page", &S::centre_page, &single_copy_form::set_centre_page),
         t::tick("equal_margins", &S::equal_margins, &single_copy_form::set_equal_margins),
         t::number("scale_x", &S::scale_x).read_by_tool("Scale X"),
         t::number("scale_y", &S::scale_y).read_by_tool("Scale Y"),
         t::tick("percent", &S::percent, &single_copy_form::set_percent)},
        margin_rows(sheets::bottom_margin_field),
        {t::tick("duplex", &S::duplex, &single_copy_form::set_duplex),
         t::custom(
             "hor_ver", setting_kind::radio, &S::hor_ver,
             [](const S& s) { return base::one_zero(s.hor_ver[0]) + "," + base::one_zero(s.hor_ver[1]); },
             [](single_copy_form&, S& s, const std::string& v) {
                 const auto parts = base::split_text(v, ',');
                 for (std::size_t i = 0; i < parts.size() && i < 2; ++i) {
                     if (base::true_false(parts[i])) {
                         s.hor_ver = {i == 0, i == 1};
                     } else {
                         s.hor_ver[i] = false;
                     }
                 }
             },
             2),
         t::tick("auto_rotate", &S::auto_rotate),
         t::tick("cut_marks", &S::cut_marks, &single_copy_form::set_cut_marks), t::tick("inner", &S::inner),
         t::tick("repeat", &S::repeat, &single_copy_form::set_repeat), t::tick("page_wise", &S::page_wise),
         t::tick("cut_stack", &S::cut_stack),
         // Added after the first 33 items, so that lines recorded before them
         // still read item for item; the manual layout follows `inner`, whose
         // value it may override.
         t::list("layout", &S::layout, &single_copy_form::set_layout)},
        mark_rows(),
        // Read when a line carries it, never written.
        {t::tick("fit_page", &S::fit_page, &single_copy_form::set_fit_page).read_only(),
         // Carried after the items above: the page count "Fit to" sets and
         // the page number bands, as recorded, whatever the rules of the
         // items before them made of them.
         // A change in their controls runs their rules.
         t::carried_number("no_pg", &S::no_pg)
             .edited_by(&single_copy_form::set_no_pg)
             .counted("Fit to", geometry::zero_or_more),
         t::carried("page_number", &S::page_number).edited_by(&single_copy_form::set_page_number)},
        carried_mark_rows(),
        {t::carried("back_color_row", &S::back_color_row),
         t::carried("back_color", &S::back_color, setting_kind::colour)},
    })};
    return rows;
}

}  // namespace orvane
