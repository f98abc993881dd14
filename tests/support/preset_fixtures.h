#pragma once
// Sheet and plate presets for tests of the presets file, the defaults editor
// and the DEFAULTS window: one SRA3-like sheet and one plate, with the few
// values a test varies passed in.

#include <string>

#include "defaults/presets_file.h"

namespace orvane::test {

inline preset_fields sheet_preset_fields(const std::string& unit = "mm", const std::string& width = "320.00",
                                         const std::string& color = "Black") {
    preset_fields f;
    f.sheet = true;
    f.pref_unit = unit;
    f.sh_wd = width;
    f.sh_ht = "450.00";
    f.prt_wd = "310.00";
    f.prt_ht = "440.00";
    f.bleed = "3.00";
    f.bleed_length = "5.00";
    f.bleed_offset = "2.00";
    f.cut_mark_color = color;
    return f;
}

inline preset_fields plate_preset_fields(const std::string& unit = "mm") {
    preset_fields f;
    f.sheet = false;
    f.pref_unit = unit;
    if (unit == "in") {
        f.pl_wd = "20.07";
        f.pl_ht = "15.98";
        f.pl_o = "0.50";
        f.pl_g = "1.25";
    } else {
        f.pl_wd = "510.00";
        f.pl_ht = "400.00";
        f.pl_o = "10.00";
        f.pl_g = "12.00";
    }
    f.cut_mark_color = "Black";
    return f;
}

}  // namespace orvane::test
