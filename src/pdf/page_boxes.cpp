/*
 * Finds a page's boxes and rotation by climbing from the page along /Parent, each entry taken from
 * the nearest node that has it, and works out the rectangle to show. read_page_boxes makes the
 * climb and hands each box value to read_rect; shown() and displayed() then work on that result
 * alone, and page_box picks one of them by the rotation_swap option.
 */
#include "pdf/page_boxes.h"

#include <array>
#include <cmath>
#include <unordered_set>

#include "base/limits.h"
#include "geometry/number_text.h"
#include "pdf/lexer.h"
#include "pdf/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/page_reader.h"

namespace orvane::pdf {

// Items past the fourth are ignored, and one coordinate that cannot be read voids the whole box.
// With an empty `resolve`, a coordinate given as a reference is parsed as it stands.
std::optional<geometry::rect> read_rect(std::string_view value,
                                        const std::function<std::string(std::string_view)>& resolve) {
    const std::vector<std::string_view> items = array_items(value);
    if (items.size() < 4) return std::nullopt;
    std::array<double, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto number = geometry::whole_number(resolve && as_reference(items[i]) ? resolve(items[i])
                                                                                     : std::string(items[i]));
        if (!number || !std::isfinite(*number)) return std::nullopt;
        v[i] = *number;
    }
    return geometry::rect(v[0], v[1], v[2], v[3]);
}

geometry::rect page_boxes::shown() const {
    std::optional<geometry::rect> r;
    // Trim and art play no part here. Media 0 0 600 800 with crop 50 50 500 700 gives the crop; a
    // box that is missing cuts nothing.
    for (const auto& box : {crop, bleed, media}) {
        if (!box) continue;
        r = r ? r->intersect(*box) : *box;
    }
    // With none of the three, the result is a huge square from the origin, not an empty one.
    return r.value_or(geometry::rect(0, 0, 9999999999.0, 9999999999.0));
}

geometry::rect page_boxes::displayed() const {
    const geometry::rect r = shown();
    // `turn` is already brought into 0 to 359, so 270 covers a /Rotate of -90 too; a half turn
    // keeps the sides as they are.
    return turn == 90 || turn == 270 ? r.swapped() : r;
}

page_boxes read_page_boxes(reader_state& state, std::int64_t page, base::user_port& user) {
    page_boxes out;
    struct wanted {
        std::string_view key;
        std::optional<geometry::rect>* box;
        bool found = false;
    };
    // The entries point into `out`, so `out` must stay in place until the climb is over.
    std::array<wanted, 5> boxes{{{"MediaBox", &out.media},
                                 {"CropBox", &out.crop},
                                 {"BleedBox", &out.bleed},
                                 {"TrimBox", &out.trim},
                                 {"ArtBox", &out.art}}};
    bool rotate_found = false;
    const auto value_of = [&](std::string_view value) {
        // Joined onto one line without comments: a damaged box's stray "("
        // or comment must not hide the numbers after it.
        if (const auto ref = as_reference(value))
            return one_line_value(object_value(get_object(state, ref->number, user)));
        return one_line_value(value);
    };
    std::unordered_set<std::int64_t> visited;
    std::int64_t n = page;
    while (n != 0 && visited.insert(n).second &&
           visited.size() <= static_cast<std::size_t>(base::limits::max_tree_depth)) {
        // A box found is this node's, even when it cannot be read: a damaged
        // box does not let an ancestor's show through.
        for (wanted& w : boxes) {
            if (w.found) continue;
            const auto value = node_value(state, n, w.key, user);
            if (!value) continue;
            w.found = true;
            *w.box = read_rect(value_of(*value), value_of);
        }
        if (!rotate_found) {
            if (const auto value = node_value(state, n, "Rotate", user)) {
                rotate_found = true;
                // The inner fmod keeps the sign of its input, so 360 is added before the outer
                // one: -90 becomes 270, and 360 becomes 0.
                const double rotate = geometry::read_number(value_of(*value));
                // -270 and 450 turn the page as 90 does.
                out.turn = static_cast<int>(std::fmod(std::fmod(rotate, 360.0) + 360.0, 360.0));
            }
        }
        const auto parent = node_value(state, n, "Parent", user);
        n = parent ? reference_number(*parent) : 0;
    }
    return out;
}

geometry::rect page_box(reader_state& state, std::int64_t page, base::user_port& user) {
    const page_boxes boxes = read_page_boxes(state, page, user);
    return state.options.rotation_swap ? boxes.displayed() : boxes.shown();
}

}  // namespace orvane::pdf
