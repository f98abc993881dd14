#include "tools/pages/rotate/rotate_settings.h"

#include <cmath>
#include <optional>

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "geometry/page_list.h"
#include "pdf/form_object.h"
#include "pdf/form_page.h"

namespace orvane {

void select_mode(rotate_settings& s, int member) {
    s.rot_flip = member;
    if (member != 0) select_axis(s, 0);
}

void select_axis(rotate_settings& s, int member) { s.h_v = member; }

void select_sides(rotate_settings& s, int member) {
    s.sindex = member;
    if (member == 4 || member == 5) s.rot = 2;
}

std::string_view rotate_angle_text(int row) {
    static constexpr std::string_view angles[] = {"90", "180", "270"};
    return row >= 0 && row <= 2 ? angles[row] : angles[0];
}

std::string rotate_settings_line(const rotate_settings& s) {
    base::settings_line l;
    l.add_radio("rotate_flip", s.rot_flip, 2);
    l.add_radio("hor_ver", s.h_v, 2);
    l.add_index("rot", s.rot);
    l.add_radio("sides", s.sindex, 6);
    l.add("ex_pages", s.ex_pages);
    return l.text();
}

void apply_rotate_line(rotate_settings& s, std::string_view line,
                       const std::function<std::string(std::string_view)>& decode) {
    auto items = base::settings_line::parse(line);
    if (decode) items.transform_values(decode);
    std::optional<int> angle;
    for (const auto& item : items.items()) {
        if (base::same_text(item.key, "rotate_flip")) {
            base::select_members(item.value, 2, [&](int m) { select_mode(s, m); });
        } else if (base::same_text(item.key, "hor_ver")) {
            base::select_members(item.value, 2, [&](int m) { select_axis(s, m); });
        } else if (base::same_text(item.key, "rot")) {
            const double row = std::trunc(geometry::read_number(item.value));
            // A row the popup does not have leaves the angle as it is.
            if (row >= 0 && row <= 2) angle = static_cast<int>(row);
        } else if (base::same_text(item.key, "sides")) {
            base::select_members(item.value, 6, [&](int m) { select_sides(s, m); });
        } else if (base::same_text(item.key, "ex_pages")) {
            s.ex_pages = item.value;
        }
    }
    if (angle) s.rot = *angle;
}

void write_rotate_step(base::line_writer& script, const rotate_settings& s) {
    script.write_line("rotate");
    script.write_line(rotate_settings_line(s));
}

std::vector<bool> rotate_req_pages(const rotate_settings& s, const std::vector<std::string>& page_dim) {
    const std::size_t count = page_dim.size();
    std::vector<bool> req(count, false);
    if (s.sindex == 3) {
        const std::string fenced = geometry::fenced_page_list(s.ex_pages, static_cast<std::int64_t>(count),
                                                              geometry::others_word::as_typed);
        for (std::size_t j = 0; j < count; ++j)
            req[j] = geometry::fenced_selects(fenced, static_cast<std::int64_t>(j + 1));
        return req;
    }
    for (std::size_t j = 0; j < count; ++j) {
        if (s.sindex == 4 || s.sindex == 5) {
            const auto g = pdf::read_box(page_dim[j]);
            if (!g) continue;
            req[j] = s.sindex == 4 ? g->height > g->width : g->width > g->height;
        } else {
            req[j] = s.sindex == 2 || (s.sindex == 0 && j % 2 == 0) || (s.sindex == 1 && j % 2 == 1);
        }
    }
    return req;
}

namespace {

std::string_view number_of_ref(std::string_view ref) { return ref.substr(0, ref.find(' ')); }

}  // namespace

std::string rotate_page_text(const rotate_settings& s, const rotate_page_input& in) {
    const auto g = pdf::read_box(in.box);
    const std::int64_t p = in.last_obj + 2 + 2 * static_cast<std::int64_t>(in.index);
    pdf::form_page_input page;
    page.number = p;
    page.annots = in.annots;
    page.parent = in.last_obj + 1;
    page.width = g ? g->width : 0;
    page.height = g ? g->height : 0;
    page.form = number_of_ref(in.page_ref);
    page.contents = p + 1;
    std::string extra;
    if (s.rot_flip == 0 && in.changed) extra = " /Rotate " + std::string(rotate_angle_text(s.rot));
    page.extra = extra;
    return pdf::form_page_text(page);
}

pdf::placement rotate_drawing(const rotate_settings& s, std::string_view box, bool changed) {
    if (s.rot_flip == 0 || !changed) return {};
    const auto g = pdf::read_box(box);
    // The same rounding as the stream's matrix.
    if (s.h_v == 0)
        return {-1, 0, 0, 1, geometry::read_number(geometry::fixed_number(g ? g->width : 0, 2)), 0};
    return {1, 0, 0, -1, 0, geometry::read_number(geometry::fixed_number(g ? g->height : 0, 2))};
}

std::string rotate_stream_text(const rotate_settings& s, const rotate_page_input& in) {
    const auto g = pdf::read_box(in.box);
    const std::string draw = "/P" + std::string(number_of_ref(in.page_ref)) + " Do\r";
    std::string line;
    if (s.rot_flip != 0 && in.changed && s.h_v == 0) {
        line = "1 0 0 1 " + geometry::fixed_number(g ? g->width : 0, 2) + " 0 cm -1 0 0 1 0 0 cm " + draw;
    } else if (s.rot_flip != 0 && in.changed) {
        line = "1 0 0 1 0 " + geometry::fixed_number(g ? g->height : 0, 2) + " cm 1 0 0 -1 0 0 cm " + draw;
    } else {
        line = "1 0 0 1 0 0 cm " + draw;
    }
    return pdf::stream_object_text(in.last_obj + 3 + 2 * static_cast<std::int64_t>(in.index), line);
}

}  // namespace orvane
