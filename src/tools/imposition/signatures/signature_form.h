#pragma once
// The folded-signature form as its windows keep it: the settings the writer
// reads, the plate numbers, and what the form shows beside them (popup rows,
// the plate caption, which plate controls are enabled, the unit labels). The
// window and a replayed step change the form only through these operations,
// so a click and a script line run the same rules.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "defaults/sheet_presets.h"
#include "geometry/field_text.h"
#include "geometry/units.h"
#include "sheet_marks/description_file.h"
#include "tools/imposition/signatures/signature_settings.h"
#include "tools/imposition/signatures/signature_sheet.h"

namespace orvane {

// What the form shows that the writer never reads.
struct signature_view {
    std::vector<std::string> set_rows;    // "Custom", the named sets, "None"
    std::vector<std::string> plate_rows;  // "None", the named plates
    int set_row = -1, plate_row = -1;     // -1: no row chosen yet
    std::string plate_caption;            // "1030.00x800.00"
    bool plate_fields_enabled = false;    // plate_desc and plate_desc_size
    bool side_lay_enabled = false;
    std::string unit = "mm";  // the unit labels: the unit the lengths are written in

    bool operator==(const signature_view&) const = default;
};

// The rows of the (hidden) units popup: a prompt, then the three units.
inline constexpr const auto& signature_unit_rows = geometry::unit_popup_rows;

class signature_form {
public:
    // The value of a colour popup's "Custom" row: the window asks in the
    // CMYK dialog; during replay and without a window it is empty.
    using custom_color = std::function<std::string()>;
    using fill_variables = sheets::fill_variables;

    // `pref_unit` is the application's preferred unit, which a unit change
    // writes. The lite form keeps its lengths in millimetres whatever the
    // preferred unit, as its writer reads them, and never changes the unit.
    signature_form(signature_settings& s, signature_plate& p, signature_view& v, std::string& pref_unit,
                   bool lite, defaults::preset_lists presets = {}, custom_color custom = {});

    // The window's opening: both popups filled, the sheet set "None" and
    // then the plate "None" applied; the full form also chooses no job
    // colour, notes the preferred unit and shows it in the unit labels.
    void open();
    // The full form's closing puts back the preferred unit found at opening,
    // so a unit change lasts only while the window is open.
    void close();

    // The sheet-set popup; a row that is no row of the popup is ignored.
    void select_set(int row);
    // "Custom", "None" (letter case ignored) or the first named set of that
    // name; every length in the form's unit.
    void load_defaults(std::string_view name);
    // The plate popup: 0 "None", then the named plates.
    void select_plate(int row);
    // The units popup: rows 1 to 3 convert every length field from the unit
    // of the labels into the chosen unit and make it the preferred unit; row
    // 0, the prompt, changes nothing.
    void select_unit(int row);
    // "Switch": exchanges width and height of the sheet and the print area.
    void switch_sizes();
    void set_cut_color(int row);
    void set_job_color(int row);

    // "Save Desc." writes these; "Load Desc." applies a loaded pair: the job
    // description always, the plate description only while a plate is
    // chosen. A text with names in braces goes through `fill` first.
    sheets::description_pair descriptions() const { return {s_.job_desc, s_.plate_desc}; }
    void load_descriptions(const sheets::description_pair& pair, const fill_variables& fill);

    geometry::unit unit() const;

private:
    std::string color_text(int row) const;
    void load_plate(std::string_view name);

    signature_settings& s_;
    signature_plate& p_;
    signature_view& v_;
    std::string& pref_unit_;
    bool lite_;
    defaults::preset_lists presets_;
    custom_color custom_;
    std::string start_unit_;
};

}  // namespace orvane
