#include "tools/imposition/ss_perfect/ss_perfect_settings.h"

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"

namespace orvane {

void select_spread_type(ss_perfect_settings& s, int member) {
    s.ss_or_perfect = member;
    s.ex_pages.clear();
}

void select_orientation(ss_perfect_settings& s, int member) {
    s.hor_ver = member;
    if (member == 1) s.last_rotate = true;
}

ss_perfect_settings ss_perfect_defaults() {
    ss_perfect_settings s;
    select_spread_type(s, 0);
    select_orientation(s, 0);
    return s;
}

std::string ss_perfect_caption(const ss_perfect_settings& s) {
    return s.ss_or_perfect == 0 ? "Saddle Stitch to Perfect" : "Section Sewed Perfect to Perfect";
}

std::string ss_perfect_settings_line(const ss_perfect_settings& s) {
    base::settings_line l;
    l.add_radio("ss_or_perfect", s.ss_or_perfect, 2);
    l.add("ex_pages", s.ex_pages);
    l.add_radio("hor_ver", s.hor_ver, 2);
    l.add_flag("last_rotate", s.last_rotate);
    return l.text();
}

void apply_ss_perfect_line(ss_perfect_settings& s, std::string_view line,
                           const std::function<std::string(std::string_view)>& decode) {
    auto items = base::settings_line::parse(line);
    if (decode) items.transform_values(decode);
    for (const auto& item : items.items()) {
        if (base::same_text(item.key, "ss_or_perfect")) {
            base::select_members(item.value, 2, [&](int m) { select_spread_type(s, m); });
        } else if (base::same_text(item.key, "ex_pages")) {
            s.ex_pages = item.value;
        } else if (base::same_text(item.key, "hor_ver")) {
            base::select_members(item.value, 2, [&](int m) { select_orientation(s, m); });
        } else if (base::same_text(item.key, "last_rotate")) {
            s.last_rotate = base::true_false(item.value);
        }
    }
}

void write_ss_perfect_step(base::line_writer& script, const ss_perfect_settings& s) {
    script.write_line("ss_perfect");
    script.write_line(ss_perfect_settings_line(s));
}

}  // namespace orvane
