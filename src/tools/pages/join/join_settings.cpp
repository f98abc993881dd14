#include "tools/pages/join/join_settings.h"

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"

namespace orvane {

void join_form::template_unticked() {
    s_.mpages.clear();
    s_.mpages_shown = false;
}

void join_form::set_template(bool ticked) {
    if (s_.template_bg == ticked) return;
    s_.template_bg = ticked;
    if (!ticked) return template_unticked();
    set_template_f(false);
    s_.jpages = "1";
    s_.mpages_shown = true;
    set_template_oe(false);
    set_facing(false);
    set_cover(false);
    set_constant_start(false);
    set_constant_end(false);
}

void join_form::set_template_f(bool ticked) {
    if (s_.template_f == ticked) return;
    s_.template_f = ticked;
    if (!ticked) return template_unticked();
    set_template(false);
    s_.jpages = "1";
    s_.mpages_shown = true;
    set_facing(false);
    set_cover(false);
    set_constant_start(false);
    set_constant_end(false);
}

void join_form::template_oe_ticked(bool foreground) {
    if (foreground)
        set_template_oe(false);
    else
        set_template_oe_f(false);
    s_.jpages = "1";
    s_.mpages.clear();
    s_.mpages_shown = false;
    set_template(false);
    set_facing(false);
    set_cover(false);
    set_constant_start(false);
    set_constant_end(false);
}

void join_form::set_template_oe(bool ticked) {
    if (s_.template_oe == ticked) return;
    s_.template_oe = ticked;
    if (!ticked) return template_unticked();
    template_oe_ticked(false);
}

void join_form::set_template_oe_f(bool ticked) {
    if (s_.template_oe_f == ticked) return;
    s_.template_oe_f = ticked;
    if (!ticked) return template_unticked();
    template_oe_ticked(true);
}

void join_form::constant_ticked(bool start) {
    s_.jpages.clear();
    s_.jpages_enabled = false;
    set_facing(false);
    set_cover(false);
    set_template_oe(false);
    set_template_oe_f(false);
    set_template(false);
    set_template_f(false);
    if (start)
        set_constant_end(false);
    else
        set_constant_start(false);
}

void join_form::set_constant_start(bool ticked) {
    if (s_.constant_start == ticked) return;
    s_.constant_start = ticked;
    // Unticked, the count can be typed again.
    if (!ticked) {
        if (!s_.constant_end && !s_.facing) s_.jpages_enabled = true;
        return;
    }
    constant_ticked(true);
}

void join_form::set_constant_end(bool ticked) {
    if (s_.constant_end == ticked) return;
    s_.constant_end = ticked;
    if (!ticked) {
        if (!s_.constant_start && !s_.facing) s_.jpages_enabled = true;
        return;
    }
    constant_ticked(false);
}

void join_form::set_facing(bool ticked) {
    if (s_.facing == ticked) return;
    s_.facing = ticked;
    if (!ticked) {
        s_.jpages_enabled = true;
        s_.cover_enabled = false;
        set_cover(false);
        return;
    }
    s_.jpages.clear();
    s_.jpages_enabled = false;
    s_.cover_enabled = true;
    set_cover(false);
    set_template_oe(false);
    set_template_oe_f(false);
    set_template(false);
    set_template_f(false);
    set_constant_start(false);
    set_constant_end(false);
}

void join_form::set_left_right(bool ticked) {
    if (s_.left_right == ticked) return;
    s_.left_right = ticked;
    if (ticked) set_right_left(false);
}

void join_form::set_right_left(bool ticked) {
    if (s_.right_left == ticked) return;
    s_.right_left = ticked;
    if (ticked) set_left_right(false);
}

std::pair<std::string, std::string> join_order_captions(join_layout layout) {
    switch (layout) {
        case join_layout::vertical: return {"Top && Bottom", "Bottom && Top"};
        case join_layout::merge: return {"Back && Front", "Front && Back"};
        default: return {"Left && Right", "Right && Left"};
    }
}

void join_form::apply_line(std::string_view line,
                           const std::function<std::string(std::string_view)>& decode) {
    const auto parsed = base::settings_line::parse(line);
    for (const auto& item : parsed.items()) {
        const std::string value = decode ? decode(item.value) : item.value;
        const auto key = [&](std::string_view k) { return base::same_text(item.key, k); };
        const bool flag = base::true_false(value);
        if (key("jpages"))
            set_jpages(value);
        else if (key("left_right"))
            set_left_right(flag);
        else if (key("right_left"))
            set_right_left(flag);
        else if (key("facing"))
            set_facing(flag);
        else if (key("cover"))
            set_cover(flag);
        else if (key("constant_start"))
            set_constant_start(flag);
        else if (key("constant_end"))
            set_constant_end(flag);
        else if (key("template_oe"))
            set_template_oe(flag);
        else if (key("template_oe_f"))
            set_template_oe_f(flag);
        else if (key("template"))
            set_template(flag);
        else if (key("template_f"))
            set_template_f(flag);
        else if (key("mpages"))
            set_mpages(value);
        else if (key("hor_ver")) {
            std::string_view rest = value;
            for (int member = 0; member < 3; ++member) {
                const auto comma = rest.find(',');
                if (base::true_false(rest.substr(0, comma))) set_hor_ver(static_cast<join_layout>(member));
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
            }
        } else if (key("gutter"))
            set_gutter(value);
        else if (key("bleed"))
            set_bleed(value);
        else if (key("cut_marks"))
            set_cut_marks(flag);
    }
}

std::string join_settings_line(const join_settings& s) {
    base::settings_line l;
    l.add("jpages", s.jpages);
    l.add("left_right", base::one_zero(s.left_right));
    l.add("right_left", base::one_zero(s.right_left));
    l.add("facing", base::one_zero(s.facing));
    l.add("cover", base::one_zero(s.cover));
    l.add("constant_start", base::one_zero(s.constant_start));
    l.add("constant_end", base::one_zero(s.constant_end));
    l.add("template_oe", base::one_zero(s.template_oe));
    l.add("template_oe_f", base::one_zero(s.template_oe_f));
    l.add("template", base::one_zero(s.template_bg));
    l.add("template_f", base::one_zero(s.template_f));
    l.add("mpages", s.mpages);
    l.add("hor_ver", base::radio_value(static_cast<int>(s.hor_ver), 3));
    l.add("gutter", s.gutter);
    l.add("bleed", s.bleed);
    l.add("cut_marks", base::one_zero(s.cut_marks));
    return l.text();
}

void write_join_step(base::line_writer& script, const join_settings& s) {
    script.write_line("join");
    script.write_line(join_settings_line(s));
}

}  // namespace orvane
