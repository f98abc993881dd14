#pragma once
// The numbering fields add text and variable data share: the texts before
// and after the number, the number's start and minimum digits, and "of
// pages". Their settings carry the same members in both tools.

#include <QCheckBox>

#include "ui/form_wiring.h"
#include "ui/reporting_line_edit.h"
#include "ui/shown_values.h"

namespace orvane::ui {

struct numbering_fields {
    reporting_line_edit* prefix_text = nullptr;
    reporting_line_edit* suffix_text = nullptr;
    reporting_line_edit* num_start = nullptr;
    reporting_line_edit* digits = nullptr;
    QCheckBox* of_pages = nullptr;

    template <typename Settings>
    void show(const Settings& s) const {
        show_text(prefix_text, s.prefix_text);
        show_text(suffix_text, s.suffix_text);
        show_text(num_start, s.num_start);
        show_text(digits, s.digits);
        show_tick(of_pages, s.of_pages);
    }

    // The texts and the box go straight into the settings; the start goes
    // through `start(form, text)`.
    template <typename Form, typename Settings, typename Start>
    void wire(const form_wiring<Form, Settings>& wiring, Start start) const {
        wiring.plain(prefix_text, &Settings::prefix_text);
        wiring.plain(suffix_text, &Settings::suffix_text);
        wiring.plain(digits, &Settings::digits);
        wiring.on_text(num_start, start);
        wiring.plain_tick(of_pages, &Settings::of_pages);
    }
};

}  // namespace orvane::ui
