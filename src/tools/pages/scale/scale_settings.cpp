/*
 * Keeps the controls of the scale form consistent with one another: a setter stores its new value
 * and then runs the setters of the controls that depend on it. The tick setters return at once
 * when nothing changes and store before they call on, which is what ends the mutual calls between
 * them. Size and mode changes meet in size_test, which tells whether a complete target size exists
 * and so which fitting boxes apply. A settings line passes through the same setters by way of one
 * table, so the order of its rows matters as much as the setters do.
 */
#include "tools/pages/scale/scale_settings.h"

#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/field_text.h"
#include "tools/pages/page_fill.h"

namespace orvane {

scale_form::scale_form(scale_settings& s, geometry::unit u, std::function<std::string(int row)> color_value)
    : s_(s), unit_(u), color_value_(std::move(color_value)) {
    // The member is tested and not the parameter, which has just been moved from.
    if (!color_value_) color_value_ = fill_row_cmyk;
}

void scale_form::open() {
    set_values(true);
    set_sides(scale_sides::all);
    // set_values returns early when Value was ticked already, so the label is written here in
    // either case.
    s_.unit_label = geometry::unit_text(unit_);
}

// A target is complete with Maximum, with Minimum or with both sizes. A width of 210 beside an
// empty height is incomplete and leads to the Repeat and Stretch Side boxes instead.
bool scale_form::size_test() const {
    return s_.max || s_.min || (!s_.s_width.empty() && !s_.s_height.empty());
}

void scale_form::set_exact(bool ticked) {
    if (s_.exact_size == ticked) return;
    s_.exact_size = ticked;
    // Unticking ends here and ticks no other mode in its place. The calls below rely on this: each
    // clears one rival box and stops at the same test in that box's setter.
    if (!ticked) return;
    set_crop(false);
    set_stretch(false);
    set_repeat(false);
    s_.fill_shown = true;
    // Ticking the box brings the margins back to white.
    set_fill_row(1);
}

void scale_form::set_crop(bool ticked) {
    if (s_.crop_size == ticked) return;
    s_.crop_size = ticked;
    if (!ticked) return;
    set_exact(false);
    set_stretch(false);
    set_repeat(false);
    s_.fill_shown = false;
}

void scale_form::set_stretch(bool ticked) {
    if (s_.stretch_size == ticked) return;
    s_.stretch_size = ticked;
    if (!ticked) return;
    set_exact(false);
    set_crop(false);
    set_repeat(false);
    s_.fill_shown = false;
}

void scale_form::set_repeat(bool ticked) {
    if (s_.repeat_size == ticked) return;
    s_.repeat_size = ticked;
    if (!ticked) return;
    set_exact(false);
    set_crop(false);
    set_stretch(false);
    set_stretch_side(false);
}

void scale_form::set_stretch_side(bool ticked) {
    if (s_.stretch_side == ticked) return;
    s_.stretch_side = ticked;
    if (!ticked) return;
    set_exact(false);
    set_crop(false);
    set_stretch(false);
    set_repeat(false);
}

// The early return also keeps color_value_ from being asked again for the row already chosen. A
// new row overwrites fill_col, so a colour text of its own has to be set after the row.
void scale_form::set_fill_row(int row) {
    if (s_.fill_color_picker == row) return;
    s_.fill_color_picker = row;
    s_.fill_col = color_value_(row);
}

void scale_form::set_values(bool ticked) {
    if (s_.values == ticked) return;
    s_.values = ticked;
    values_changed();
}

void scale_form::set_percentage(bool ticked) {
    if (s_.percentage == ticked) return;
    s_.percentage = ticked;
    percentage_changed();
}

// Unticking Value ticks Percentage, whose handler calls set_values(false) in turn; that finds the
// value already stored and returns, so the exchange ends after one round.
void scale_form::values_changed() {
    // Exactly one of the two boxes stays ticked; the numbers typed so far
    // meant something else and are dropped.
    set_percentage(!s_.values);
    s_.unit_label = s_.values ? geometry::unit_text(unit_) : "%";
    set_width("");
    set_height("");
}

void scale_form::percentage_changed() {
    set_values(!s_.percentage);
    s_.unit_label = s_.percentage ? "%" : geometry::unit_text(unit_);
    set_width("");
    set_height("");
}

void scale_form::set_max(bool ticked) {
    if (s_.max == ticked) return;
    s_.max = ticked;
    max_min_changed(true);
}

void scale_form::set_min(bool ticked) {
    if (s_.min == ticked) return;
    s_.min = ticked;
    max_min_changed(false);
}

// max_raised names the box that changed, not its new state; the state is read back from the
// settings.
void scale_form::max_min_changed(bool max_raised) {
    const bool own = max_raised ? s_.max : s_.min;
    if (own) {
        if (max_raised)
            set_min(false);
        else
            set_max(false);
        set_width("");
        s_.sizes_enabled = false;
        set_height("");
        s_.sizes_enabled = false;
    }
    // When Minimum replaces Maximum, the inner call for the unticked Maximum still finds Minimum
    // ticked, so the size fields stay disabled through the exchange.
    if (!s_.max && !s_.min) s_.sizes_enabled = true;
    if (size_test()) {
        // Exact is only the default: a Crop or Stretch chosen earlier survives a change of target.
        if (!s_.crop_size && !s_.stretch_size) set_exact(true);
        s_.exact_shown = s_.crop_shown = s_.stretch_shown = true;
    } else {
        set_exact(false);
        set_crop(false);
        set_stretch(false);
        s_.exact_shown = s_.crop_shown = s_.stretch_shown = false;
    }
}

// Reads the mode at the moment of the call, so a switch between Value and Percentage must be
// stored before any size is set.
geometry::held_length scale_form::size_text(std::string text) const {
    if (s_.values) return geometry::held_length::typed(std::move(text), unit_);
    return geometry::held_length(std::move(text));
}

void scale_form::set_width(std::string text) {
    geometry::held_length held = size_text(std::move(text));
    const bool same = s_.s_width.text() == held.text();
    // The new value is stored even when its text is the same; only a change of text runs the
    // interlocks.
    s_.s_width = std::move(held);
    if (!same) size_changed(true);
}

void scale_form::set_height(std::string text) {
    geometry::held_length held = size_text(std::move(text));
    const bool same = s_.s_height.text() == held.text();
    s_.s_height = std::move(held);
    if (!same) size_changed(false);
}

// Typing 210 as width with no height shows Repeat and Stretch Side; adding 297 as height completes
// the target, hides those two and ticks Exact, which in turn unticks Repeat.
void scale_form::size_changed(bool width_field) {
    if (size_test()) {
        if (!s_.crop_size && !s_.stretch_size) set_exact(true);
        s_.exact_shown = s_.crop_shown = s_.stretch_shown = true;
        s_.repeat_shown = s_.stretch_side_shown = false;
        s_.fill_shown = true;
        return;
    }
    set_exact(false);
    set_crop(false);
    set_stretch(false);
    // Only a change of width drops Repeat here; a height change that leaves the target incomplete
    // keeps it ticked.
    if (width_field) set_repeat(false);
    s_.exact_shown = s_.crop_shown = s_.stretch_shown = false;
    s_.fill_shown = false;
    const bool one_given = !s_.s_width.empty() || !s_.s_height.empty();
    s_.repeat_shown = s_.stretch_side_shown = one_given;
}

// There is no early return: choosing the same member again also empties the page list, which is
// why "sides" stands before "pg_no" in the table.
void scale_form::set_sides(scale_sides member) {
    s_.sides = member;
    s_.pg_no.clear();
    s_.pg_no_shown = member == scale_sides::selected;
}

void scale_form::apply_line(std::string_view line,
                            const std::function<std::string(std::string_view)>& decode) {
    table().apply(*this, s_, line, unit_, decode);
}

const scripts::settings_table<scale_settings, scale_form>& scale_form::table() {
    using t = scripts::setting_rows<scale_settings, scale_form>;
    using S = scale_settings;
    using F = scale_form;
    using scripts::setting_kind;
    // The rows follow what the setters overwrite. The mode boxes precede the sizes they empty, the
    // fitting boxes follow the sizes that reset them, "exact_size" precedes the fill row it
    // changes, and "fill_col" follows the row that would replace it.
    static const scripts::settings_table<scale_settings, scale_form> rows{{
        t::tick("max", &S::max, &F::set_max),
        t::tick("min", &S::min, &F::set_min),
        t::tick("values", &S::values, &F::set_values),
        t::tick("Percentage", &S::percentage, &F::set_percentage),
        t::length("s_width", &S::s_width, &F::set_width).captioned("Page Width", geometry::size_or_empty),
        t::length("s_height", &S::s_height, &F::set_height).captioned("Page Height", geometry::size_or_empty),
        t::tick("exact_size", &S::exact_size, &F::set_exact),
        t::tick("crop_size", &S::crop_size, &F::set_crop),
        t::tick("stretch_size", &S::stretch_size, &F::set_stretch),
        fill_row_setting("fill_color_picker", &S::fill_color_picker, &F::set_fill_row),
        t::colour("fill_col", &S::fill_col, &F::set_fill_col),
        t::radio("sides", &S::sides, 4, [](F& f, int m) { f.set_sides(static_cast<scale_sides>(m)); }),
        // Read beside "Selected" alone.
        t::text("pg_no", &S::pg_no, &F::set_pg_no).page_list("Selected").read_while([](const S& s) {
            return s.sides == scale_sides::selected;
        }),
        // Added after the page list so that older lines read as before;
        // without them a replay would fit pages that were repeated or
        // stretched.
        t::tick("repeat_size", &S::repeat_size, &F::set_repeat),
        t::tick("stretch_side", &S::stretch_side, &F::set_stretch_side),
        // Not in the step: what the window shows.
        t::kept_out("unit_label", &S::unit_label),
        t::kept_out("sizes_enabled", &S::sizes_enabled),
        t::kept_out("exact_shown", &S::exact_shown),
        t::kept_out("crop_shown", &S::crop_shown),
        t::kept_out("stretch_shown", &S::stretch_shown),
        t::kept_out("repeat_shown", &S::repeat_shown),
        t::kept_out("stretch_side_shown", &S::stretch_side_shown),
        t::kept_out("fill_shown", &S::fill_shown),
        t::kept_out("pg_no_shown", &S::pg_no_shown),
    }};
    return rows;
}

std::string scale_settings_line(const scale_settings& s) { return scale_form::table().line(s); }

void write_scale_step(base::line_writer& script, const scale_settings& s) {
    script.write_line("scale");
    script.write_line(scale_settings_line(s));
}

}  // namespace orvane
