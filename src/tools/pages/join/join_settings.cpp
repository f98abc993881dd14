/*
 * Carries a tick in the join form over to the other settings it affects, and maps the settings to
 * and from the line of a script step. The setters call one another to untick choices that
 * conflict. Each stores its own flag before it calls others and returns at once when nothing
 * changes, which is what ends these mutual calls. The table at the end names the setter for each
 * value a line can hold, so reading and writing a line rest on the same rows.
 */
#include "tools/pages/join/join_settings.h"

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"

namespace orvane {

// Shared by the four template ticks. The count is left alone, so the "1" that ticking wrote stays
// after a plain untick.
void join_form::template_unticked() {
    s_.mpages.clear();
    s_.mpages_shown = false;
}

void join_form::set_template(bool ticked) {
    if (s_.template_bg == ticked) return;
    s_.template_bg = ticked;
    if (!ticked) return template_unticked();
    // Unticking the other template goes through template_unticked, which hides the page list, so
    // this has to come before mpages_shown is set.
    set_template_f(false);
    // A count of 1 gives every page its own joined page, and join_groups keeps the last page out
    // of the groups: 5 pages make four groups, pages 1 to 4.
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

// Called with the caller's own flag already set; foreground tells which of the pair that was, so
// that the other one is unticked.
void join_form::template_oe_ticked(bool foreground) {
    if (foreground)
        set_template_oe(false);
    else
        set_template_oe_f(false);
    // Here join_groups holds back the last two pages, so 6 pages make four groups of one.
    s_.jpages = "1";
    // The page list is read only while template_bg or template_f is on. It is cleared here as well
    // because unticking the other flag clears it only if that flag was on.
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
    // join_groups reads no count in these modes, since the file's last page is paired with each
    // page before it. With 4 pages, constant_start gives 4,1 then 4,2 then 4,3, and constant_end
    // gives 1,4 then 2,4 then 3,4.
    s_.jpages = "";
    s_.jpages_enabled = false;
    set_facing(false);
    set_cover(false);
    set_template_oe(false);
    set_template_oe_f(false);
    set_template(false);
    set_template_f(false);
    // The flag just ticked is already set, so unticking its opposite does not enable the count
    // field again.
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
        // The field stays disabled while another mode that ignores the count is still on.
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
        // The cover choice matters only to facing pairs, where it puts page 1 alone on the first
        // joined page, so it goes off together with them.
        s_.cover_enabled = false;
        set_cover(false);
        return;
    }
    s_.jpages = "";
    s_.jpages_enabled = false;
    s_.cover_enabled = true;
    set_cover(false);
    set_template_oe(false);
    set_template_oe_f(false);
    set_template(false);
    set_template_f(false);
    // With facing already set, unticking a constant page leaves the count field disabled.
    set_constant_start(false);
    set_constant_end(false);
}

// The two orders exclude each other, but both may be off. They take effect only with a count of 2:
// four pages come out as 1,2 then 4,3 here, and as 2,1 then 3,4 with right_left.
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
    // The unit passed is millimetres, whatever unit the form itself was made with.
    table().apply(*this, s_, line, geometry::unit::mm, decode);
}

const scripts::settings_table<join_settings, join_form>& join_form::table() {
    using t = scripts::setting_rows<join_settings, join_form>;
    using S = join_settings;
    using F = join_form;
    using scripts::setting_kind;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The name in a row is the one in the script line and can differ from the member:
    // "template" stands for template_bg.
    static const scripts::settings_table<join_settings, join_form> rows{{
        // A count, or a list of groups "1,2;3,4" join_groups reads; an
        // empty field joins all pages, once the user agrees.
        t::number("jpages", &S::jpages, &F::set_jpages)
            .counted_or_listed("Pages to join", geometry::zero_or_more),
        t::tick("left_right", &S::left_right, &F::set_left_right),
        t::tick("right_left", &S::right_left, &F::set_right_left),
        t::tick("facing", &S::facing, &F::set_facing),
        t::tick("cover", &S::cover, &F::set_cover),
        t::tick("constant_start", &S::constant_start, &F::set_constant_start),
        t::tick("constant_end", &S::constant_end, &F::set_constant_end),
        t::tick("template_oe", &S::template_oe, &F::set_template_oe),
        t::tick("template_oe_f", &S::template_oe_f, &F::set_template_oe_f),
        t::tick("template", &S::template_bg, &F::set_template),
        t::tick("template_f", &S::template_f, &F::set_template_f),
        // The pages the last page is merged over, read while it is; empty
        // merges it over every page.
        t::text("mpages", &S::mpages, &F::set_mpages)
            .page_list("to pages", {.empty = true})
            .read_while([](const S& s) { return s.template_bg || s.template_f; }),
        t::radio("hor_ver", &S::hor_ver, 3, [](F& f, int m) { f.set_hor_ver(static_cast<join_layout>(m)); }),
        // The lengths take a replayed value as written.
        t::length("gutter", &S::gutter, &F::set_gutter).captioned("Gutter", geometry::zero_or_more),
        t::length("bleed", &S::bleed, &F::set_bleed).captioned("Bleed", geometry::zero_or_more),
        t::tick("cut_marks", &S::cut_marks, &F::set_cut_marks),
        // Not in the step: what the window shows.
        t::kept_out("jpages_enabled", &S::jpages_enabled),
        t::kept_out("cover_enabled", &S::cover_enabled),
        t::kept_out("mpages_shown", &S::mpages_shown),
    }};
    return rows;
}

std::string join_settings_line(const join_settings& s) { return join_form::table().line(s); }

void write_join_step(base::line_writer& script, const join_settings& s) {
    script.write_line("join");
    script.write_line(join_settings_line(s));
}

}  // namespace orvane
