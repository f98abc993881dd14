/*
 * Keeps the fields, boxes, fill and page choice of a resize consistent, and turns them into script
 * lines and back. A resize_form holds a reference to the caller's settings and writes straight
 * into them, so there is nothing to commit afterwards. Its handlers call one another, and the
 * unticking branches clear margins on the way, so the order of calls inside a handler decides
 * which values survive. The settings table names the same handlers, which lets a script line pass
 * through the same interlocks as a click.
 */
#include "tools/pages/resize/resize_settings.h"

#include "base/file_io.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/field_text.h"
#include "tools/pages/page_fill.h"

namespace orvane {

namespace {

// The value of a settings item: after its first "~", up to a second one.
std::string item_value(std::string_view item) {
    const auto tilde = item.find('~');
    if (tilde == std::string_view::npos) return {};
    item.remove_prefix(tilde + 1);
    // "Left~5~mm" gives "5", and so does "Left~5": when there is no second "~", find returns npos
    // and substr takes the rest.
    return std::string(item.substr(0, item.find('~')));
}

}  // namespace

// An empty file gives an empty string, not nullopt, so a caller can tell it from a failed read. A
// text with no line end is returned whole.
std::optional<std::string> read_crop_line(const std::filesystem::path& file) {
    const auto bytes = base::read_file(file);
    if (!bytes) return std::nullopt;
    const std::string& text = *bytes;
    return text.substr(0, text.find_first_of("\r\n"));
}

crop_margins parse_crop_line(std::string_view line) {
    crop_margins m;
    // The order of the pointers is the order of the items in the line. "a~3|b~4" sets left to 3
    // and top to 4, then the loop stops for want of another bar and right and bottom stay empty.
    // Items after the fourth are not read.
    std::string* fields[] = {&m.left, &m.top, &m.right, &m.bottom};
    for (std::string* field : fields) {
        const auto bar = line.find('|');
        *field = item_value(line.substr(0, bar));
        if (bar == std::string_view::npos) break;
        line.remove_prefix(bar + 1);
    }
    return m;
}

resize_form::resize_form(resize_settings& s, geometry::unit u, resize_ports p)
    : s_(s), unit_(u), ports_(std::move(p)) {
    // set_fill_row calls color_value without testing it, and calling an empty std::function
    // throws.
    if (!ports_.color_value) ports_.color_value = fill_row_cmyk;
}

geometry::held_length resize_form::field_text(std::string text) const {
    // "max" and "min" stay as they are.
    return geometry::held_length::typed(std::move(text), unit_);
}

// Both unticking handlers empty the four margins, and set_as_bleed also selects fill row 1.
// Maximum, Minimum, the crop box and the anchor stay as they were.
void resize_form::open() {
    set_sides(resize_sides::all);
    set_as_bleed(false);
    set_set_size(false);
}

void resize_form::set_as_bleed(bool ticked) {
    s_.as_bleed = ticked;
    if (ticked) {
        // These two calls come before the bleed is written because both clear the margins.
        // set_set_size also puts the page choice back to All Pages and empties pg_no.
        set_set_size(false);
        set_crop(false);
        // A bleed of 2 mm in every unit.
        const auto bleed = geometry::held_length::converted(2, geometry::unit::mm, unit_);
        s_.topm = s_.bottomm = s_.leftm = s_.rightm = bleed;
        s_.fill_shown = false;
        return;
    }
    s_.topm.clear();
    s_.bottomm.clear();
    s_.leftm.clear();
    s_.rightm.clear();
    s_.fill_shown = true;
    set_fill_row(1);
}

void resize_form::set_set_size(bool ticked) {
    s_.set_size = ticked;
    if (ticked) {
        set_as_bleed(false);
        set_crop(false);
        s_.size_layout = true;
        set_anchor(4);
        // It takes both calls to free the size fields: with Minimum ticked, set_max(false) returns
        // early because s_.min still holds, and set_min(false) then clears the fields and enables
        // them.
        set_max(false);
        set_min(false);
        s_.leftm.clear();
        s_.rightm.clear();
    } else {
        // The Maximum and Minimum ticks are kept, but their "max" or "min" text is cleared below,
        // so it does not linger as a margin.
        s_.size_layout = false;
        s_.topm.clear();
        s_.bottomm.clear();
        s_.sizes_enabled = true;
        s_.leftm.clear();
        s_.rightm.clear();
    }
    set_sides(resize_sides::all);
}

void resize_form::set_max(bool ticked) {
    s_.max = ticked;
    if (ticked) {
        s_.leftm = s_.rightm = "max";
        s_.sizes_enabled = false;
        // s_.max is already true here, so set_min(false) returns at its own test of s_.max. Were
        // the flag set later, the "max" just written would be wiped and the size fields enabled
        // again.
        if (s_.min) set_min(false);
        return;
    }
    // Minimum still governs the fields, so its "min" text and their disabled state stay.
    if (s_.min) return;
    s_.leftm.clear();
    s_.rightm.clear();
    s_.sizes_enabled = true;
}

void resize_form::set_min(bool ticked) {
    s_.min = ticked;
    if (ticked) {
        s_.leftm = s_.rightm = "min";
        s_.sizes_enabled = false;
        // Relies on s_.min being set above, as set_max relies on s_.max.
        if (s_.max) set_max(false);
        return;
    }
    if (s_.max) return;
    s_.leftm.clear();
    s_.rightm.clear();
    s_.sizes_enabled = true;
}

void resize_form::set_crop(bool ticked) {
    s_.crop_size = ticked;
    if (!ticked) {
        s_.leftm.clear();
        s_.topm.clear();
        s_.rightm.clear();
        s_.bottomm.clear();
        return;
    }
    // Both calls clear the margins, so they precede the crop values. Neither calls set_crop(true),
    // so the handlers do not loop.
    set_set_size(false);
    set_as_bleed(false);
    const auto line = ports_.crop_line ? ports_.crop_line() : std::nullopt;
    if (!line) {
        // Missing or unreadable alike: the fields keep what they hold.
        if (ports_.user) ports_.user->message("Crop dimensions not available");
        return;
    }
    const crop_margins m = parse_crop_line(*line);
    // Crop distances become negative margins: a left item of 5 is entered as "-5", and goes
    // through field_text as typed text does.
    set_leftm("-" + m.left);
    set_topm("-" + m.top);
    set_rightm("-" + m.right);
    set_bottomm("-" + m.bottom);
}

void resize_form::copy_margin(margin from) {
    const geometry::held_length text = from == margin::top     ? s_.topm
                                       : from == margin::left  ? s_.leftm
                                       : from == margin::right ? s_.rightm
                                                               : s_.bottomm;
    if (from != margin::top) s_.topm = text;
    if (from != margin::left) s_.leftm = text;
    if (from != margin::right) s_.rightm = text;
    if (from != margin::bottom) s_.bottomm = text;
}

void resize_form::set_fill_row(int row) {
    // Choosing the current row again leaves a fill_col set since then untouched.
    if (s_.fill_color_picker == row) return;
    s_.fill_color_picker = row;
    s_.fill_col = ports_.color_value(row);
}

void resize_form::set_anchor(int member) {
    // A number outside the nine anchors leaves the present one in place.
    if (member >= 0 && member <= 8) s_.anchor = member;
}

void resize_form::set_sides(resize_sides member) {
    s_.sides = member;
    // Cleared on every call, even when Selected is chosen again, so a page list has to be set
    // after the choice.
    s_.pg_no.clear();
    s_.pg_no_shown = member == resize_sides::selected;
}

void resize_form::set_pg_no(std::string text) {
    // Either letter of a pair gives both words: "R" and "L" alike become "Right,Left".
    if (base::same_text(text, "R") || base::same_text(text, "L")) text = "Right,Left";
    if (base::same_text(text, "B") || base::same_text(text, "T")) text = "Bottom,Top";
    s_.pg_no = std::move(text);
}

void resize_form::apply_line(std::string_view line,
                             const std::function<std::string(std::string_view)>& decode) {
    table().apply(*this, s_, line, unit_, decode);
}

namespace {
// The resize margins: any length, or "max" or "min".
constexpr geometry::length_allowance max_min{true, true, true, true};
}  // namespace

const scripts::settings_table<resize_settings, resize_form>& resize_form::table() {
    using t = scripts::setting_rows<resize_settings, resize_form>;
    using S = resize_settings;
    using F = resize_form;
    using scripts::setting_kind;
    // The boxes stand ahead of the values their handlers reset. Applied in this order, as_bleed
    // and set_size clear the margins before the four lengths are set, fill_color_picker writes
    // fill_col before a custom colour replaces it, and sides empties pg_no before the list
    // arrives.
    static const scripts::settings_table<resize_settings, resize_form> rows{{
        t::tick("as_bleed", &S::as_bleed, &F::set_as_bleed),
        t::tick("set_size", &S::set_size, &F::set_set_size),
        t::tick("max", &S::max, &F::set_max),
        t::tick("min", &S::min, &F::set_min),
        t::length("topm", &S::topm, &F::set_topm).captioned("Top", max_min),
        t::length("leftm", &S::leftm, &F::set_leftm).captioned("Left", max_min),
        t::length("rightm", &S::rightm, &F::set_rightm).captioned("Right", max_min),
        t::length("bottomm", &S::bottomm, &F::set_bottomm).captioned("Bottom", max_min),
        fill_row_setting("fill_color_picker", &S::fill_color_picker, &F::set_fill_row),
        t::colour("fill_col", &S::fill_col, &F::set_fill_col),
        t::radio("anchor", &S::anchor, 9, [](F& f, int m) { f.set_anchor(m); }),
        t::radio("sides", &S::sides, 4, [](F& f, int m) { f.set_sides(static_cast<resize_sides>(m)); }),
        // Read beside "Selected" alone.
        t::text("pg_no", &S::pg_no, &F::set_pg_no).page_list("Selected").read_while([](const S& s) {
            return s.sides == resize_sides::selected;
        }),
        // Not in the step: "Crop Size" is hidden and locked in the window,
        // and the rest is what the window shows.
        t::kept_out("crop_size", &S::crop_size),
        t::kept_out("size_layout", &S::size_layout),
        t::kept_out("sizes_enabled", &S::sizes_enabled),
        t::kept_out("fill_shown", &S::fill_shown),
        t::kept_out("pg_no_shown", &S::pg_no_shown),
    }};
    return rows;
}

std::string resize_settings_line(const resize_settings& s) { return resize_form::table().line(s); }

void write_resize_step(base::line_writer& script, const resize_settings& s) {
    script.write_line("resize");
    script.write_line(resize_settings_line(s));
}

}  // namespace orvane
