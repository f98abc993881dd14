#include "tools/pages/scale/scale_geometry.h"

#include <cmath>

#include "geometry/fitting.h"
#include "geometry/number_text.h"
#include "geometry/page_list.h"
#include "pdf/writer/form_object.h"

namespace orvane {

namespace {

// A size field's value: its length in points under Value, its percentage
// under Percentage; 0 for an empty field.
double size_value(const geometry::held_length& field, const scale_settings& s, geometry::unit u) {
    return s.percentage ? field.number(u) : field.points(u);
}

// Whether length `a` is longer than `b` by more than rounding: a factor
// taken from one side (A5's width over A4's) gives back that side only to
// within a few units in the last place, and the lengths compared are what
// the factors make of the page. A tie keeps the width's factor and centres
// the page on its height.
bool longer(double a, double b) { return a > b + geometry::fit_slack; }

}  // namespace

std::string scale_size_refusal(scale_settings& s, geometry::unit u) {
    const auto& table = scale_form::table();
    if (!s.percentage) {
        table.hold_typed_units(s, u);
        return table.length_refusal(s, u);
    }
    for (const auto& [key, field] : {std::pair{"s_width", &s.s_width}, std::pair{"s_height", &s.s_height}}) {
        const auto* row = table.find(key);
        const auto r = geometry::read_plain_number(row->caption, field->text(), row->allows);
        if (!r.refusal.empty()) return r.refusal;
    }
    return {};
}

scale_run start_scale_run(const scale_settings& s, geometry::unit u, std::int64_t page_count, double max_wd,
                          double max_ht, double min_wd, double min_ht) {
    scale_run run;
    run.settings = s;
    run.unit = u;
    run.width = size_value(s.s_width, s, u);
    run.height = size_value(s.s_height, s, u);
    if (s.max) {
        run.width = max_wd;
        run.height = max_ht;
    }
    if (s.min) {
        run.width = min_wd;
        run.height = min_ht;
    }
    if (s.sides == scale_sides::selected) {
        run.spno = geometry::fenced_page_list(s.pg_no, page_count, geometry::others_word::as_typed);
        run.selected = geometry::page_selection(run.spno);
    }
    return run;
}

bool has_usable_size(const scale_run& run) {
    const double w = run.width, h = run.height;
    return w >= 0 && h >= 0 && (w > 0 || h > 0);
}

bool scale_page_treated(const scale_run& run, std::size_t index) {
    switch (run.settings.sides) {
        case scale_sides::all: return true;
        case scale_sides::odd: return index % 2 == 0;
        case scale_sides::even: return index % 2 == 1;
        case scale_sides::selected: return run.selected.selects(static_cast<std::int64_t>(index) + 1);
    }
    return false;
}

scale_page_geometry scale_page(const scale_run& run, std::size_t index, double pg_width, double pg_height) {
    const scale_settings& s = run.settings;
    scale_page_geometry g;
    g.treated = scale_page_treated(run, index);
    if (!g.treated) {
        g.x_scale = g.y_scale = 1;
        g.new_width = pg_width;
        g.new_height = pg_height;
        return g;
    }
    // A percentage run turns each page's percentage into a length of its
    // own; Maximum and Minimum give lengths under either box.
    const bool percent = s.percentage && !s.max && !s.min;
    const double w = run.width, h = run.height;
    const double tw = percent ? w * pg_width / 100 : w;
    const double th = percent ? h * pg_height / 100 : h;
    const bool stretch = s.stretch_size || s.stretch_side;

    if (w > 0 && h == 0) {
        if (s.repeat_size) {
            g.x_scale = g.y_scale = 1;
        } else {
            g.x_scale = tw / pg_width;
            g.y_scale = stretch ? 1 : g.x_scale;
        }
    } else if (h > 0 && w == 0) {
        if (s.repeat_size) {
            g.x_scale = g.y_scale = 1;
        } else {
            g.y_scale = th / pg_height;
            g.x_scale = stretch ? 1 : g.y_scale;
        }
    } else if (w > 0 && h > 0) {
        g.x_scale = tw / pg_width;
        if (stretch) {
            g.y_scale = th / pg_height;
        } else if (s.crop_size) {
            // The larger factor: the page covers the target and overhangs it.
            if (!longer(th, pg_height * g.x_scale)) {
                g.y_scale = g.x_scale;
            } else {
                g.y_scale = th / pg_height;
                g.x_scale = g.y_scale;
            }
            if (longer(pg_width * g.x_scale, tw))
                g.x_shift = (tw - pg_width * g.x_scale) / 2;
            else
                g.y_shift = (th - pg_height * g.y_scale) / 2;
        } else {
            // The smaller factor: the page fits inside the target.
            if (!longer(pg_height * g.x_scale, th)) {
                g.y_scale = g.x_scale;
            } else {
                g.y_scale = th / pg_height;
                g.x_scale = g.y_scale;
            }
            if (s.exact_size) {
                if (longer(tw, pg_width * g.x_scale))
                    g.x_shift = (tw - pg_width * g.x_scale) / 2;
                else
                    g.y_shift = (th - pg_height * g.y_scale) / 2;
            }
        }
    }

    g.along_width = !s.s_width.empty() || s.max || s.min;
    if (s.repeat_size) {
        g.new_width = g.along_width ? tw : pg_width;
        g.new_height = g.along_width ? pg_height : th;
        g.drawing = scale_drawing::repeat;
        const double copies = std::ceil(g.along_width ? tw / pg_width : th / pg_height);
        g.copies =
            std::isfinite(copies) && copies > 0 ? static_cast<std::int64_t>(std::min(copies, 9.0e15)) : 0;
        return g;
    }
    if (!s.exact_size && !s.crop_size) {
        g.new_width = pg_width * g.x_scale;
        g.new_height = pg_height * g.y_scale;
    } else {
        g.new_width = tw;
        g.new_height = th;
    }
    if (s.stretch_side) {
        g.drawing = scale_drawing::stretch_side;
        g.side_factor = g.along_width ? tw / pg_width : th / pg_height;
    }
    return g;
}

std::optional<scale_factors> scale_factor(const geometry::rect& first_box, const scale_settings& s,
                                          geometry::unit u) {
    if (!(first_box.width() > 0) || !(first_box.height() > 0)) return std::nullopt;
    scale_settings sizes;
    sizes.s_width = s.s_width;
    sizes.s_height = s.s_height;
    sizes.exact_size = s.exact_size;
    const scale_run run = start_scale_run(sizes, u, 1, 0, 0, 0, 0);
    if (!has_usable_size(run)) return std::nullopt;
    const auto g = scale_page(run, 0, first_box.width(), first_box.height());
    return scale_factors{g.x_scale, g.y_scale, g.x_shift, g.y_shift};
}

}  // namespace orvane
