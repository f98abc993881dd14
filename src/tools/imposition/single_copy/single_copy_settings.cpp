#include "tools/imposition/single_copy/single_copy_settings.h"

#include <cmath>
#include <vector>

#include "app/app_state.h"
#include "geometry/colors.h"
#include "geometry/number_text.h"
#include "geometry/setting_flags.h"

namespace orvane {

// Lengths, flags and the colour popup's rows come from the geometry layer.
using namespace geometry;

namespace {

using geometry::convert_units;
using geometry::one_zero;
using geometry::read_number;
using geometry::true_false;

constexpr int gray_20_row = 8;

std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto p = text.find(at);
        parts.push_back(text.substr(0, p));
        if (p == std::string_view::npos) return parts;
        text.remove_prefix(p + 1);
    }
}

// The window's option rules, for the settings they change. Each runs only
// when its option actually changes, as a control raises nothing when set to
// the value it already holds.
struct rules {
    single_copy_settings& s;
    geometry::unit u;

    void counts_changed() { s.auto_rotate = s.rows.empty() && s.columns.empty(); }
    void set_rows(std::string v) {
        if (v == s.rows) return;
        s.rows = std::move(v);
        counts_changed();
    }
    void set_columns(std::string v) {
        if (v == s.columns) return;
        s.columns = std::move(v);
        counts_changed();
    }
    void set_centre_page(bool on) {
        if (on == s.centre_page) return;
        s.centre_page = on;
        if (on) {
            set_equal_margins(false);
            s.xg.clear(), s.yg.clear(), s.left_margin.clear(), s.top_margin.clear();
        } else {
            s.xg.clear(), s.yg.clear();
        }
        s.inner = on;
        s.sheet_centre = on;
    }
    void set_equal_margins(bool on) {
        if (on == s.equal_margins) return;
        s.equal_margins = on;
        if (on) {
            set_centre_page(false);
            s.xg.clear(), s.yg.clear(), s.left_margin.clear(), s.top_margin.clear();
        } else {
            s.xg.clear(), s.yg.clear();
        }
        s.inner = on;
    }
    void set_duplex(bool on) {
        if (on == s.duplex) return;
        s.duplex = on;
        s.hor_ver = {true, false};
        if (on) s.cut_stack = true;
    }
    void set_cut_marks(bool on) {
        if (on == s.cut_marks) return;
        s.cut_marks = on;
        if (!on) s.inner = false;
        else if (!s.layout.empty()) s.inner = true;
    }
    void set_repeat(bool on) {
        if (on == s.repeat) return;
        s.repeat = on;
        if (!on) s.page_wise = false;
    }
    void set_cut_color(int row) {
        if (row == s.cut_color_picker) return;
        s.cut_color_picker = row;
        s.cut_mark_color = single_copy_color_value(row);
    }
    void set_no_pg(std::string v) {
        if (v == s.no_pg) return;
        s.no_pg = std::move(v);
        set_rows({});
        set_columns({});
        const auto n = static_cast<long long>(std::trunc(read_number(s.no_pg)));
        if (n % 2 == 1) {
            set_duplex(false);
            s.cut_stack = false;
        }
    }
    void set_page_number(bool on) {
        if (on == s.page_number) return;
        s.page_number = on;
        if (on) {
            const std::string g = convert_units("5mm", u);
            s.xg = g;
            s.yg = g;
            // Each ticking takes the two page-number bands off the print height.
            s.prt_ht = geometry::fixed_number(std::fabs(read_number(s.prt_ht) - 2 * read_number(g)), 2);
            s.back_color_row = "Gray 20";
            s.back_color = single_copy_color_value(gray_20_row);
        } else {
            s.back_color_row = "None";
            s.back_color = single_copy_color_value(none_row);
            s.xg.clear(), s.yg.clear();
        }
    }
    void set_fit_page(bool on) {
        if (on == s.fit_page) return;
        s.fit_page = on;
        if (on) {
            if (s.rows.empty() && s.columns.empty()) {
                set_no_pg("1");
                set_page_number(true);
            }
        } else {
            set_no_pg({});
            set_page_number(false);
        }
    }
    void load_custom() {
        s.sh_wd = convert_units("320.00mm", u);
        s.sh_ht = convert_units("475.00mm", u);
        s.prt_wd = convert_units("315.00mm", u);
        s.left_margin.clear();
        s.top_margin.clear();
        s.prt_ht = convert_units("450.00mm", u);
        s.bleed = "0.00";
        s.bleed_length = convert_units("1.00mm", u);
        s.bleed_offset = convert_units("1.00mm", u);
        set_cut_color(0);
        set_columns({});
        set_rows({});
    }
};

// A length field turns a text ending in a unit into the preferred unit the
// moment it is set; plain numbers and empty texts stay as written.
std::string length_text(std::string v, geometry::unit u) {
    if (v.size() >= 2 && !same_text(v, "max") && !same_text(v, "min")) {
        const std::string_view end = std::string_view(v).substr(v.size() - 2);
        if (same_text(end, "mm") || same_text(end, "in") || same_text(end, "cm")) return convert_units(v, u);
    }
    return v;
}

// A popup value: the number at the start of the text, truncated.
long long row_of(std::string_view v) {
    const double d = std::trunc(read_number(v));
    return d > 1e9 ? 1'000'000'000LL : d < -1e9 ? -1'000'000'000LL : static_cast<long long>(d);
}

}  // namespace

std::string single_copy_color_value(int row) {
    // During replay the Custom row opens no dialog and hands over nothing.
    if (row < 0 || row >= static_cast<int>(color_rows.size()) || row == custom_row) return {};
    return std::string(color_row_cmyk(row));
}

single_copy_settings single_copy_defaults(geometry::unit u) {
    single_copy_settings s;
    rules{s, u}.load_custom();
    return s;
}

std::string single_copy_settings_line(const single_copy_settings& s) {
    std::string l;
    auto item = [&l](const char* key, std::string_view value) {
        if (!l.empty()) l += '|';
        l += key;
        l += '~';
        l += value;
    };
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
    item("centre_page", one_zero(s.centre_page));
    item("equal_margins", one_zero(s.equal_margins));
    item("scale_x", s.scale_x);
    item("scale_y", s.scale_y);
    item("percent", one_zero(s.percent));
    item("xg", s.xg);
    item("yg", s.yg);
    item("left_margin", s.left_margin);
    item("top_margin", s.top_margin);
    item("job_desc", s.job_desc);
    item("job_desc_size", s.job_desc_size);
    item("duplex", one_zero(s.duplex));
    item("hor_ver", one_zero(s.hor_ver[0]) + "," + one_zero(s.hor_ver[1]));
    item("auto_rotate", one_zero(s.auto_rotate));
    item("cut_marks", one_zero(s.cut_marks));
    item("inner", one_zero(s.inner));
    item("repeat", one_zero(s.repeat));
    item("page_wise", one_zero(s.page_wise));
    item("cut_stack", one_zero(s.cut_stack));
    return l;
}

void apply_single_copy_line(single_copy_settings& s, std::string_view line, geometry::unit u,
                            const std::function<std::string(std::string_view)>& decode) {
    rules r{s, u};
    for (std::string_view it : split(line, '|')) {
        const auto tilde = it.find('~');
        const std::string_view key = it.substr(0, tilde);
        std::string_view raw;
        if (tilde != std::string_view::npos) {
            raw = it.substr(tilde + 1);
            raw = raw.substr(0, raw.find('~'));
        }
        const std::string v = decode ? decode(raw) : std::string(raw);
        const bool tick = true_false(v);
        auto is = [&](const char* k) { return same_text(key, k); };

        if (is("set_names")) {
            const auto row = row_of(v);
            // The named sets live in the window's preset list; only "Custom"
            // has values of its own here. The recorded fields follow anyway.
            if (row >= 0 && row != s.set_names) {
                s.set_names = static_cast<int>(row);
                if (row == 0) r.load_custom();
            }
        } else if (is("cut_color_picker")) {
            const auto row = row_of(v);
            if (row >= 0 && row < static_cast<long long>(color_rows.size())) r.set_cut_color(static_cast<int>(row));
        } else if (is("hor_ver")) {
            const auto parts = split(v, ',');
            for (std::size_t i = 0; i < parts.size() && i < 2; ++i) {
                if (true_false(parts[i])) {
                    s.hor_ver = {i == 0, i == 1};
                } else {
                    s.hor_ver[i] = false;
                }
            }
        } else if (is("sh_wd")) s.sh_wd = length_text(v, u);
        else if (is("sh_ht")) s.sh_ht = length_text(v, u);
        else if (is("prt_wd")) s.prt_wd = length_text(v, u);
        else if (is("prt_ht")) s.prt_ht = length_text(v, u);
        else if (is("bleed")) s.bleed = length_text(v, u);
        else if (is("fold_h")) s.fold_h = v;
        else if (is("fold_v")) s.fold_v = v;
        else if (is("bleed_length")) s.bleed_length = length_text(v, u);
        else if (is("bleed_offset")) s.bleed_offset = length_text(v, u);
        else if (is("cut_mark_color")) s.cut_mark_color = v;
        else if (is("rows")) r.set_rows(v);
        else if (is("columns")) r.set_columns(v);
        else if (is("centre_page")) r.set_centre_page(tick);
        else if (is("equal_margins")) r.set_equal_margins(tick);
        else if (is("scale_x")) s.scale_x = v;
        else if (is("scale_y")) s.scale_y = v;
        else if (is("percent")) s.percent = tick;
        else if (is("xg")) s.xg = length_text(v, u);
        else if (is("yg")) s.yg = length_text(v, u);
        else if (is("left_margin")) s.left_margin = length_text(v, u);
        else if (is("top_margin")) s.top_margin = length_text(v, u);
        else if (is("job_desc")) s.job_desc = v;
        else if (is("job_desc_size")) s.job_desc_size = v;
        else if (is("duplex")) r.set_duplex(tick);
        else if (is("auto_rotate")) s.auto_rotate = tick;
        else if (is("cut_marks")) r.set_cut_marks(tick);
        else if (is("inner")) s.inner = tick;
        else if (is("repeat")) r.set_repeat(tick);
        else if (is("page_wise")) s.page_wise = tick;
        else if (is("cut_stack")) s.cut_stack = tick;
        else if (is("fit_page")) r.set_fit_page(tick);
    }
}

void write_single_copy_step(line_writer& script, const single_copy_settings& s) {
    script.write_line("single_copy");
    script.write_line(single_copy_settings_line(s));
}

void read_single_copy_step(line_reader& script, single_copy_settings& s, geometry::unit u,
                           const std::function<std::string(std::string_view)>& decode) {
    if (const auto line = script.read_line()) apply_single_copy_line(s, *line, u, decode);
}

}  // namespace orvane
