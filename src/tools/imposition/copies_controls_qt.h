#pragma once
// The controls single copy and multiple copies share: folds, rows and
// columns, scale, the gutters, margins and job description, the OPA margins
// and the layout boxes. Both tools' settings name them alike and both forms
// record them under the same keys, so one list names them in either window.

#include "ui/form_parts.h"

namespace orvane::ui {

struct copies_controls {
    reporting_line_edit *fold_h = nullptr, *fold_v = nullptr, *rows = nullptr, *columns = nullptr;
    reporting_line_edit *scale_x = nullptr, *scale_y = nullptr;
    layout_fields layout;
    reporting_line_edit *s_margin = nullptr, *t_margin = nullptr, *w_margin = nullptr;
    QCheckBox *centre_page = nullptr, *equal_margins = nullptr, *percent = nullptr, *duplex = nullptr;
    QCheckBox *auto_rotate = nullptr, *cut_marks = nullptr, *inner = nullptr, *sheet_centre = nullptr;
    QCheckBox *opa = nullptr, *fit_page = nullptr;

    // Each control under the step key of the member it shows; the form's
    // table gives the rule a change runs.
    control_list controls() const {
        return joined_controls({layout.controls(),
                                {{"fold_h", fold_h},
                                 {"fold_v", fold_v},
                                 {"rows", rows},
                                 {"columns", columns},
                                 {"scale_x", scale_x},
                                 {"scale_y", scale_y},
                                 {"s_margin", s_margin},
                                 {"t_margin", t_margin},
                                 {"w_margin", w_margin},
                                 {"centre_page", centre_page},
                                 {"equal_margins", equal_margins},
                                 {"percent", percent},
                                 {"duplex", duplex},
                                 {"auto_rotate", auto_rotate},
                                 {"cut_marks", cut_marks},
                                 {"inner", inner},
                                 {"sheet_centre", sheet_centre},
                                 {"opa", opa},
                                 {"fit_page", fit_page}}});
    }
};

}  // namespace orvane::ui
