#include "tools/pages/add_text/add_text_settings.h"

#include <cmath>

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "tools/pages/add_text/add_text_form.h"

namespace orvane {

namespace {

int index_of(std::string_view value) {
    const double v = geometry::read_number(value);
    if (!std::isfinite(v) || v > 1e9 || v < -1e9) return 0;
    return static_cast<int>(std::trunc(v));
}

// A member a line's key names, held as its text comes in.
template <typename M>
struct member_item {
    std::string_view key;
    M add_text_settings::*field;
};

// Sets the member of `items` that `item`'s key names from its text; false
// where none is named.
template <typename M, std::size_t N>
bool set_named(add_text_settings& s, const member_item<M> (&items)[N], const base::setting_item& item) {
    for (const member_item<M>& t : items) {
        if (!base::same_text(item.key, t.key)) continue;
        s.*(t.field) = M(item.value);
        return true;
    }
    return false;
}

}  // namespace

std::string add_text_line(const add_text_settings& s) { return add_text_form::table().line(s); }

void apply_add_text_line(add_text_settings& s, std::string_view line,
                         const std::function<std::string(std::string_view)>& transform) {
    base::settings_line l = base::settings_line::parse(line);
    if (transform) l.transform_values(transform);
    static const member_item<std::string> texts[] = {
        {"prefix_text", &add_text_settings::prefix_text},
        {"suffix_text", &add_text_settings::suffix_text},
        {"text_col", &add_text_settings::text_col},
        {"stroke_col", &add_text_settings::stroke_col},
        {"pg_no", &add_text_settings::pg_no},
    };
    // The numbers, each read once from its text.
    static const member_item<geometry::held_count> counts[] = {
        {"field", &add_text_settings::field},         {"d_page", &add_text_settings::d_page},
        {"num_start", &add_text_settings::num_start}, {"digits", &add_text_settings::digits},
        {"pg_qty", &add_text_settings::pg_qty},
    };
    static const member_item<geometry::held_number> numbers[] = {
        {"rot", &add_text_settings::rot},
        {"text_size", &add_text_settings::text_size},
        {"increase_by", &add_text_settings::increase_by},
        {"fill_opacity", &add_text_settings::fill_opacity},
        {"stroke_opacity", &add_text_settings::stroke_opacity},
        {"stroke_width", &add_text_settings::stroke_width},
    };
    // The lengths as written; a run holds a unit's name as the length it
    // names.
    static const member_item<geometry::held_length> lengths[] = {
        {"p_x", &add_text_settings::p_x},
        {"p_y", &add_text_settings::p_y},
        {"p_lead", &add_text_settings::p_lead},
        {"p_kern", &add_text_settings::p_kern},
    };
    struct index_item {
        std::string_view key;
        int add_text_settings::*field;
        int rows;
    };
    static const index_item indexes[] = {
        {"text_align", &add_text_settings::text_align, 3},
        {"kern_align", &add_text_settings::kern_align, 3},
        {"font_name", &add_text_settings::font_name, 8},
        {"text_color_picker", &add_text_settings::text_color_picker, 12},
        {"stroke_color_picker", &add_text_settings::stroke_color_picker, 12},
    };
    for (const base::setting_item& item : l.items()) {
        if (set_named(s, texts, item) || set_named(s, counts, item) || set_named(s, numbers, item) ||
            set_named(s, lengths, item))
            continue;
        bool done = false;
        for (const index_item& t : indexes) {
            if (base::same_text(item.key, t.key)) {
                // A row the popup lacks selects its first row.
                const int row = index_of(item.value);
                s.*(t.field) = row >= 0 && row < t.rows ? row : 0;
                done = true;
                break;
            }
        }
        if (done) continue;
        if (base::same_text(item.key, "of_pages")) {
            s.of_pages = base::true_false(item.value);
        } else if (base::same_text(item.key, "first_page")) {
            s.first_page = base::true_false(item.value);
        } else if (base::same_text(item.key, "odd_even")) {
            // Members beyond the parts keep their state; the group keeps
            // one choice, the last member the line ticks.
            std::string_view rest = item.value;
            int member = 0;
            while (member < 4) {
                const std::size_t comma = rest.find(',');
                const std::string_view part = rest.substr(0, comma);
                if (base::true_false(part)) s.odd_even = static_cast<add_text_pages>(member);
                ++member;
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
            }
        }
    }
}

void write_add_text_step(base::line_writer& script, const add_text_settings& s) {
    script.write_line("add_text");
    script.write_line(add_text_line(s));
}

}  // namespace orvane
