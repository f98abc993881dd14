/*
 * Keeps the settings consistent and carries them to and from a script line. The radio rows of the
 * table call the same two selection functions as the window's clicks, so both routes have the same
 * side effects. Writing and replaying a line both go through that one table.
 */
#include "tools/imposition/ss_perfect/ss_perfect_settings.h"

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"

namespace orvane {

void select_spread_type(ss_perfect_settings& s, int member) {
    s.ss_or_perfect = member;
    // The clear is unconditional: choosing the type already selected empties the breakup as well.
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

const scripts::settings_table<ss_perfect_settings, scripts::no_form>& ss_perfect_settings_table() {
    using t = scripts::setting_rows<ss_perfect_settings, scripts::no_form>;
    using S = ss_perfect_settings;
    using scripts::setting_kind;
    // ss_or_perfect stands before ex_pages and hor_ver before last_rotate, because selecting a
    // type clears the breakup and Vertical sets the tick: a radio item replayed later would undo
    // the value just read.
    static const scripts::settings_table<ss_perfect_settings, scripts::no_form> rows{{
        t::radio("ss_or_perfect", &S::ss_or_perfect, 2, [](S& s, int m) { select_spread_type(s, m); }),
        t::list("ex_pages", &S::ex_pages),
        t::radio("hor_ver", &S::hor_ver, 2, [](S& s, int m) { select_orientation(s, m); }),
        t::tick("last_rotate", &S::last_rotate),
    }};
    return rows;
}

std::string ss_perfect_settings_line(const ss_perfect_settings& s) {
    return ss_perfect_settings_table().line(s);
}

void apply_ss_perfect_line(ss_perfect_settings& s, std::string_view line,
                           const std::function<std::string(std::string_view)>& decode) {
    ss_perfect_settings_table().apply(s, line, decode);
}

void write_ss_perfect_step(base::line_writer& script, const ss_perfect_settings& s) {
    script.write_line("ss_perfect");
    script.write_line(ss_perfect_settings_line(s));
}

}  // namespace orvane
