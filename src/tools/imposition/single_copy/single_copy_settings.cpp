#include "tools/imposition/single_copy/single_copy_settings.h"

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "geometry/colors.h"
#include "tools/imposition/single_copy/single_copy_form.h"

namespace orvane {

// Lengths, flags and the colour popup's rows come from the geometry layer.
using namespace geometry;

single_copy_settings single_copy_defaults(geometry::unit u) {
    single_copy_settings s;
    single_copy_view v;
    single_copy_form(s, v, u).load_defaults("Custom");
    return s;
}

std::string single_copy_settings_line(const single_copy_settings& s) {
    base::settings_line l;
    auto item = [&l](const char* key, std::string_view value) { l.add(key, value); };
    item("set_names", std::to_string(s.set_names));
    item("sh_wd", s.sh_wd);
    item("sh_ht", s.sh_ht);
    item("prt_wd", s.prt_wd);
    item("prt_ht", s.prt_ht);
    item("bleed", s.bleed);
    item("fold_h", s.fold_h);
    item("fold_v", s.fold_v);
    item("bleed_length", s.bleed_length);
    item("bleed_offset", s.bleed_offset);
    item("cut_color_picker", std::to_string(s.cut_color_picker));
    item("cut_mark_color", s.cut_mark_color);
    item("rows", s.rows);
    item("columns", s.columns);
    item("centre_page", base::one_zero(s.centre_page));
    item("equal_margins", base::one_zero(s.equal_margins));
    item("scale_x", s.scale_x);
    item("scale_y", s.scale_y);
    item("percent", base::one_zero(s.percent));
    item("xg", s.xg);
    item("yg", s.yg);
    item("left_margin", s.left_margin);
    item("top_margin", s.top_margin);
    item("job_desc", s.job_desc);
    item("job_desc_size", s.job_desc_size);
    item("duplex", base::one_zero(s.duplex));
    item("hor_ver", base::one_zero(s.hor_ver[0]) + "," + base::one_zero(s.hor_ver[1]));
    item("auto_rotate", base::one_zero(s.auto_rotate));
    item("cut_marks", base::one_zero(s.cut_marks));
    item("inner", base::one_zero(s.inner));
    item("repeat", base::one_zero(s.repeat));
    item("page_wise", base::one_zero(s.page_wise));
    item("cut_stack", base::one_zero(s.cut_stack));
    // Added after the first 33 items, so that lines recorded before them
    // still read item for item; the manual layout follows `inner`, whose
    // value it decides while cut marks are on.
    item("layout", s.layout);
    item("opa", base::one_zero(s.opa));
    item("s_margin", s.s_margin);
    item("t_margin", s.t_margin);
    item("w_margin", s.w_margin);
    item("sheet_centre", base::one_zero(s.sheet_centre));
    return l.text();
}

void apply_single_copy_line(single_copy_settings& s, std::string_view line, geometry::unit u,
                            const std::function<std::string(std::string_view)>& decode) {
    single_copy_view v;
    single_copy_form(s, v, u).apply_line(line, decode);
}

void write_single_copy_step(base::line_writer& script, const single_copy_settings& s) {
    script.write_line("single_copy");
    script.write_line(single_copy_settings_line(s));
}

void read_single_copy_step(base::line_reader& script, single_copy_settings& s, geometry::unit u,
                           const std::function<std::string(std::string_view)>& decode) {
    if (const auto line = script.read_line()) apply_single_copy_line(s, *line, u, decode);
}

}  // namespace orvane
