#include "tools/imposition/centre_pin/centre_pin_settings.h"

#include "base/setting_flags.h"
#include "base/settings_line.h"

namespace orvane {

std::string centre_pin_settings_line(const centre_pin_settings& s) {
    base::settings_line l;
    l.add("hor", base::one_zero(s.hor[0]) + "," + base::one_zero(s.hor[1]));
    l.add("last_rotate", base::one_zero(s.last_rotate));
    l.add("auto_blanks", base::one_zero(s.auto_blanks));
    l.add("sec_pages", s.sec_pages);
    l.add("min_pages", s.min_pages);
    l.add("odd_sec_no", s.odd_sec_no);
    l.add("desc", s.desc);
    l.add("bleed", s.bleed);
    l.add("centre_bleed", base::one_zero(s.centre_bleed));
    l.add("extra", s.extra);
    l.add("thick", s.thick);
    l.add("creep_scale", base::one_zero(s.creep_scale));
    l.add("cut_marks", base::one_zero(s.cut_marks));
    l.add("cut_color_picker", std::to_string(s.cut_color_picker));
    l.add("cut_color", s.cut_color);
    l.add("ecut_marks", base::one_zero(s.ecut_marks));
    l.add("ecut_color_picker", std::to_string(s.ecut_color_picker));
    l.add("ecut_color", s.ecut_color);
    l.add("custom_sec", s.custom_sec);
    // Custom sections put "4" into the minimum pages when they are applied.
    if (!s.custom_sec.empty()) l.add("min_pages", s.min_pages);
    l.add("sec_mark", base::one_zero(s.sec_mark));
    l.add("sm_width", s.sm_width);
    l.add("scut_color_picker", std::to_string(s.scut_color_picker));
    l.add("scut_color", s.scut_color);
    l.add("note_text", s.note_text);
    l.add("note_size", s.note_size);
    l.add("note_x", s.note_x);
    l.add("note_y", s.note_y);
    return l.text();
}

void write_centre_pin_step(base::line_writer& script, const centre_pin_settings& s) {
    script.write_line("centre_pin");
    script.write_line(centre_pin_settings_line(s));
}

}  // namespace orvane
