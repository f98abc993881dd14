/*
 * Finds a preset by name in parallel name and value lists and copies its lines into a window's
 * fields. preset_items splits the stored text, and the loaders walk the items in stored order,
 * converting each length from the unit named by the preset into the caller's unit. Sheet fields
 * are reached through length_ref, which writes either to a held length or to a plain text, so one
 * loader serves both kinds of window. Replayed items and the width and height switch go through
 * the same references.
 */
#include "defaults/sheet_presets.h"

#include "base/text_compare.h"
#include "defaults/presets_file.h"
#include "geometry/field_text.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "state/app_state.h"

namespace orvane::defaults {

namespace {

// The stored text of the preset `name`, or nothing.
const std::string* preset_text(std::string_view name, const std::vector<std::string>& names,
                               const std::vector<std::string>& values) {
    // The index found among the names is used on the values, so a name without a value counts as
    // not found. The pointer refers into the caller's list and holds only while that list is
    // unchanged.
    const int at = base::find_text(names, name);
    if (at < 0 || at >= static_cast<int>(values.size())) return nullptr;
    return &values[static_cast<std::size_t>(at)];
}

void set(const length_ref& field, geometry::held_length value) { field.set(std::move(value)); }

geometry::held_length millimetres(double mm, geometry::unit u) {
    return geometry::held_length::converted(mm, geometry::unit::mm, u);
}

}  // namespace

preset_lists preset_lists_of(const app_state& state) {
    return {&state.default_group_name, &state.default_group_val, &state.default_plate_name,
            &state.default_plate_val};
}

const std::vector<std::string>& listed(const std::vector<std::string>* list) {
    // Static, so the reference returned for a missing list stays valid after the call.
    static const std::vector<std::string> none;
    return list ? *list : none;
}

void load_sheet_preset(std::string_view name, const std::vector<std::string>& names,
                       const std::vector<std::string>& values, geometry::unit u,
                       const sheet_preset_fields& f) {
    // Tested before the stored lists are searched, so a stored preset called "Custom" is never
    // reached. The bleed needs no conversion because zero is the same in every unit.
    if (base::same_text(name, "Custom")) {
        set(f.sh_wd, millimetres(320, u));
        set(f.sh_ht, millimetres(475, u));
        set(f.prt_wd, millimetres(315, u));
        set(f.left_margin, {});
        set(f.top_margin, {});
        set(f.prt_ht, millimetres(450, u));
        set(f.bleed, "0.00");
        set(f.bleed_length, millimetres(1, u));
        set(f.bleed_offset, millimetres(1, u));
        // Calling an empty std::function throws, and a caller may leave the colour rule unset.
        if (f.cut_colour) f.cut_colour("Black");
        return;
    }
    const std::string* text = preset_text(name, names, values);
    // An unknown name changes no field.
    if (!text) return;
    // Filled when the pref_unit line is met, and applied only to the lines after it. Until then a
    // length is taken to be in the caller's unit already.
    std::string unit;
    for (const preset_item& item : preset_items(*text, name)) {
        const std::string_view key = item.key;
        const std::string& v = item.value;
        // The preset's length in its own unit, held exactly in `u`; a text
        // that is no length stays, for the run to refuse by name.
        const auto length = [&] {
            geometry::held_length held(v);
            held.convert(unit.empty() ? u : geometry::unit_from_text(unit), u);
            return held;
        };
        // Keys outside this chain, such as "type" or the plate sizes, are passed over. An empty
        // margin is set to an empty length without going through the conversion.
        if (base::same_text(key, "pref_unit"))
            unit = v;
        else if (base::same_text(key, "sh_wd"))
            set(f.sh_wd, length());
        else if (base::same_text(key, "sh_ht"))
            set(f.sh_ht, length());
        else if (base::same_text(key, "prt_wd"))
            set(f.prt_wd, length());
        else if (base::same_text(key, "prt_ht"))
            set(f.prt_ht, length());
        else if (base::same_text(key, "left_margin"))
            set(f.left_margin, v.empty() ? geometry::held_length() : length());
        else if (base::same_text(key, "top_margin"))
            set(f.top_margin, v.empty() ? geometry::held_length() : length());
        else if (base::same_text(key, "bleed"))
            set(f.bleed, length());
        else if (base::same_text(key, "bleed_length"))
            set(f.bleed_length, length());
        else if (base::same_text(key, "bleed_offset"))
            set(f.bleed_offset, length());
        else if (base::same_text(key, "cut_mark_color") && f.cut_colour)
            f.cut_colour(v);
    }
}

bool apply_sheet_item(std::string_view key, const std::string& value, geometry::unit u,
                      const sheet_preset_fields& f) {
    // The pairs refer to the members of f and copy nothing, so the table must not outlive this
    // call.
    const std::pair<const char*, const length_ref&> named[] = {{"sh_wd", f.sh_wd},
                                                               {"sh_ht", f.sh_ht},
                                                               {"prt_wd", f.prt_wd},
                                                               {"prt_ht", f.prt_ht},
                                                               {"left_margin", f.left_margin},
                                                               {"top_margin", f.top_margin},
                                                               {"bleed", f.bleed},
                                                               {"bleed_length", f.bleed_length},
                                                               {"bleed_offset", f.bleed_offset}};
    for (const auto& [name, field] : named) {
        if (!base::same_text(key, name)) continue;
        field.set_typed(value, u);
        // True says that the key names a sheet field, not that a value was stored: a reference
        // bound to nothing takes the value without effect.
        return true;
    }
    return false;
}

void length_ref::set_typed(const std::string& value, geometry::unit u) const {
    // The method is const because it writes through the pointer and leaves the reference itself as
    // it is. An unbound reference does nothing.
    if (held_) {
        *held_ = geometry::held_length::typed(value, u);
    } else if (text_) {
        *text_ = geometry::held_length::typed_line(value, u);
    }
}

void length_ref::swap(const length_ref& other) const {
    // Exchanges the values behind the references, not the pointers, so each field stays bound to
    // its own setting. A held length paired with a plain text is left alone.
    if (held_ && other.held_)
        std::swap(*held_, *other.held_);
    else if (text_ && other.text_)
        text_->swap(*other.text_);
}

void switch_sheet(const sheet_preset_fields& f) {
    // Each pair moves only when both of its fields are bound. A 320 x 475 sheet becomes 475 x 320,
    // while margins and bleed stay put.
    if (f.sh_wd && f.sh_ht) f.sh_wd.swap(f.sh_ht);
    if (f.prt_wd && f.prt_ht) f.prt_wd.swap(f.prt_ht);
}

void load_plate_preset(std::string_view name, const std::vector<std::string>& names,
                       const std::vector<std::string>& values, geometry::unit u, plate_preset& p) {
    // The four lengths of the plate keep their values here, so an empty label does not mean zero
    // sizes.
    if (base::same_text(name, "None")) {
        p.label.clear();
        return;
    }
    const std::string* text = preset_text(name, names, values);
    if (!text) return;
    // Both carry over from line to line: the unit for the lengths that follow, the width until the
    // height completes the label.
    std::string unit, width;
    for (const preset_item& item : preset_items(*text, name)) {
        const std::string_view key = item.key;
        if (base::same_text(key, "pref_unit")) {
            unit = item.value;
            continue;
        }
        // A length is read in the unit the plate was saved in and held
        // exactly in the preferred one; only the caption shows two decimals.
        // A text that is no length, or a unit the system does not know,
        // reads as 0, as it always has.
        const std::optional<geometry::unit> saved = unit.empty() ? u : geometry::unit_of_ending(unit);
        // Worked out for every key but pref_unit. For one that is no length, such as "type", the
        // result is simply not used.
        const std::optional<double> length = saved ? geometry::length_in(item.value, *saved) : std::nullopt;
        // A length exists only when the unit was known, so reading *saved here is valid.
        const double exact = length ? geometry::between_units(*length, *saved, u) : 0;
        // The caption shows the 0 a length read as in two decimals, and as a
        // bare "0" under a unit the system does not know.
        const std::string shown = saved ? geometry::held_length::exactly(exact).text() : std::string("0");
        if (base::same_text(key, "pl_wd")) {
            width = shown;
            p.pl_x = exact;
        } else if (base::same_text(key, "pl_ht")) {
            // Needs the width line first: 1030 then 790 gives "1030.00x790.00", while a height met
            // first would give "x790.00". Without a height line the label stays as it was.
            p.label = width + "x" + shown;
            p.pl_y = exact;
        } else if (base::same_text(key, "pl_o")) {
            p.pl_o = exact;
        } else if (base::same_text(key, "pl_g")) {
            p.pl_g = exact;
        }
    }
}

}  // namespace orvane::defaults
