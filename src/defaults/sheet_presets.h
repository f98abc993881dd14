#pragma once
// The one reader of the sheet and plate presets that the imposition windows
// load from their popups: the named lines of a preset applied to the
// window's fields, each length converted from the preset's own unit into
// the preferred unit. "Custom" is the built-in sheet preset.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/length.h"
#include "geometry/units.h"

namespace orvane {
struct app_state;
}

namespace orvane::defaults {

// The named sheet sets and plates of the defaults file: parallel lists of
// names and their lines. A list not given reads as empty.
struct preset_lists {
    const std::vector<std::string>* set_names = nullptr;
    const std::vector<std::string>* set_values = nullptr;
    const std::vector<std::string>* plate_names = nullptr;
    const std::vector<std::string>* plate_values = nullptr;
};

// The run's named sheet sets and plates.
preset_lists preset_lists_of(const app_state& state);

// The list, or an empty one where none is given.
const std::vector<std::string>& listed(const std::vector<std::string>* list);

// A length field a preset fills: a held length, or the text of a tool that
// still holds its lengths as the fields' texts (the held length's two
// decimals).
class length_ref {
public:
    length_ref() = default;
    length_ref(std::string* text) : text_(text) {}
    length_ref(geometry::held_length* held) : held_(held) {}
    explicit operator bool() const { return text_ || held_; }
    void set(geometry::held_length value) const {
        if (held_)
            *held_ = std::move(value);
        else if (text_)
            *text_ = value.text();
    }
    // A text typed or replayed into the field: a length ending in a unit's
    // name converts into `u`, anything else stays as written.
    void set_typed(const std::string& value, geometry::unit u) const;
    void swap(const length_ref& other) const;

private:
    std::string* text_ = nullptr;
    geometry::held_length* held_ = nullptr;
};

// The fields a sheet preset fills (lengths in the preferred unit).
struct sheet_preset_fields {
    length_ref sh_wd, sh_ht, prt_wd, prt_ht, left_margin, top_margin, bleed, bleed_length, bleed_offset;
    // Selects the cut mark colour row of that name, in the preset's order.
    std::function<void(std::string_view)> cut_colour;
};

// The fields of a window's settings that go by the usual names; the caller
// adds the colour rule.
template <typename Settings>
sheet_preset_fields sheet_fields_of(Settings& s) {
    sheet_preset_fields f;
    f.sh_wd = &s.sh_wd, f.sh_ht = &s.sh_ht, f.prt_wd = &s.prt_wd, f.prt_ht = &s.prt_ht;
    f.left_margin = &s.left_margin, f.top_margin = &s.top_margin;
    f.bleed = &s.bleed, f.bleed_length = &s.bleed_length, f.bleed_offset = &s.bleed_offset;
    return f;
}

// "Switch": the sheet and the print area exchange width and height, the
// texts moving as they stand ("Auto" and empty texts too); twice restores
// them. Nothing else changes.
void switch_sheet(const sheet_preset_fields& fields);

// A replayed settings item that names one of the sheet fields (sh_wd,
// sh_ht, prt_wd, prt_ht, left_margin, top_margin, bleed, bleed_length,
// bleed_offset; letter case ignored) sets that field as the length field
// does when its text changes: a value ending in a unit converts to the
// preferred unit, anything else stays as written. False for any other key.
bool apply_sheet_item(std::string_view key, const std::string& value, geometry::unit preferred,
                      const sheet_preset_fields& fields);

// Loads the sheet preset `name` ("Custom", letter case ignored, is the
// built-in one: 320 x 475 mm sheet, 315 x 450 mm print area, margins
// empty, bleed "0.00", cut marks 1 mm, Black) from the stored lists. Keys
// that do not occur leave their field as it was.
void load_sheet_preset(std::string_view name, const std::vector<std::string>& names,
                       const std::vector<std::string>& values, geometry::unit preferred,
                       const sheet_preset_fields& fields);

// A plate held exactly in the preferred unit; `label` is "WxH" of its sizes
// with two decimals ("1030.00x790.00").
struct plate_preset {
    double pl_x = 0, pl_y = 0, pl_o = 0, pl_g = 0;
    std::string label;
};

// Loads the plate preset `name`; "None" (letter case ignored) empties the
// label alone. A key that does not occur keeps its value.
void load_plate_preset(std::string_view name, const std::vector<std::string>& names,
                       const std::vector<std::string>& values, geometry::unit preferred, plate_preset& plate);

}  // namespace orvane::defaults
