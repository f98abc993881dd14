#pragma once
// The controls single copy and multiple copies share: folds, rows and
// columns, scale, the gutters, margins and job description, the OPA margins
// and the layout boxes. Both tools' settings name them alike and both forms
// give them the same rules, so one table binds them in either window.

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

    // Adds each control, with its settings member and the form's rule where
    // it has one, to the window's bindings.
    template <typename Form, typename Settings>
    void bind(form_bindings<Form, Settings>& b) const {
        using F = Form;
        using S = Settings;
        b.add(layout);
        b.texts.insert(b.texts.end(), {{fold_h, &S::fold_h},
                                       {fold_v, &S::fold_v},
                                       {rows, &S::rows, &F::set_rows},
                                       {columns, &S::columns, &F::set_columns},
                                       {scale_x, &S::scale_x},
                                       {scale_y, &S::scale_y},
                                       {s_margin, &S::s_margin},
                                       {t_margin, &S::t_margin},
                                       {w_margin, &S::w_margin}});
        b.ticks.insert(b.ticks.end(), {{centre_page, &S::centre_page, &F::set_centre_page},
                                       {equal_margins, &S::equal_margins, &F::set_equal_margins},
                                       {percent, &S::percent, &F::set_percent},
                                       {duplex, &S::duplex, &F::set_duplex},
                                       {auto_rotate, &S::auto_rotate},
                                       {cut_marks, &S::cut_marks, &F::set_cut_marks},
                                       {inner, &S::inner},
                                       {sheet_centre, &S::sheet_centre},
                                       {opa, &S::opa},
                                       {fit_page, &S::fit_page, &F::set_fit_page}});
    }
};

}  // namespace orvane::ui
