#include "tools/album/album_settings.h"

#include <cmath>
#include <variant>

#include "base/setting_flags.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"

namespace orvane {

namespace {

using field = std::variant<std::string album_settings::*, int album_settings::*, bool album_settings::*>;

struct item {
    std::string_view key;
    field member;
};

const item items[] = {
    {"sh_wd", &album_settings::sh_wd},
    {"sh_ht", &album_settings::sh_ht},
    {"unit_menu", &album_settings::unit_menu},
    {"combine_jpegs", &album_settings::combine_jpegs},
    {"split_jpeg", &album_settings::split_jpeg},
    {"hor_ver", &album_settings::hor_ver},
    {"fit", &album_settings::fit},
    {"fill_col", &album_settings::fill_col},
    {"fill_color_picker", &album_settings::fill_color_picker},
    {"album_name", &album_settings::album_name},
    {"color_profile", &album_settings::color_profile},
    {"desc_margin", &album_settings::desc_margin},
    {"font_size", &album_settings::font_size},
    {"desc", &album_settings::desc},
    {"bind_margin", &album_settings::bind_margin},
    {"extend_image", &album_settings::extend_image},
    {"desc_loc", &album_settings::desc_loc},
    {"opa", &album_settings::opa},
    {"s_margin", &album_settings::s_margin},
    {"t_margin", &album_settings::t_margin},
    {"w_margin", &album_settings::w_margin},
    {"ex_pages", &album_settings::ex_pages},
};

}  // namespace

std::string album_settings_line(const album_settings& s) {
    base::settings_line line;
    for (const item& i : items) {
        if (auto text = std::get_if<std::string album_settings::*>(&i.member)) {
            line.add(i.key, s.**text);
        } else if (auto index = std::get_if<int album_settings::*>(&i.member)) {
            line.add_index(i.key, s.**index);
        } else {
            line.add_flag(i.key, s.*std::get<bool album_settings::*>(i.member));
        }
    }
    return line.text();
}

void apply_album_settings_line(std::string_view text, album_settings& s,
                               const std::function<std::string(std::string_view)>& decode,
                               const std::function<void(std::string_view key)>& changed) {
    base::settings_line line = base::settings_line::parse(text);
    if (decode) line.transform_values(decode);
    for (const base::setting_item& it : line.items()) {
        for (const item& i : items) {
            if (!base::same_text(it.key, i.key)) continue;
            bool differs = false;
            if (auto t = std::get_if<std::string album_settings::*>(&i.member)) {
                differs = s.**t != it.value;
                s.** t = it.value;
            } else if (auto n = std::get_if<int album_settings::*>(&i.member)) {
                const double v = std::trunc(geometry::read_number(it.value));
                const int row = v < -1 ? -1 : v > 1000 ? 1000 : static_cast<int>(v);
                differs = s.**n != row;
                s.** n = row;
            } else {
                const auto b = std::get<bool album_settings::*>(i.member);
                const bool on = base::true_false(it.value);
                differs = s.*b != on;
                s.*b = on;
            }
            if (differs && changed) changed(i.key);
            break;
        }
    }
}

}  // namespace orvane
