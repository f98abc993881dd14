/*
 * Writes a settings value as a two-line script step: a fixed name, then the line that the form's
 * table builds from the settings.
 */
#include "tools/imposition/centre_pin/centre_pin_settings.h"

#include "tools/imposition/centre_pin/centre_pin_form.h"

namespace orvane {

std::string centre_pin_settings_line(const centre_pin_settings& s) {
    return centre_pin_form::table().line(s);
}

void write_centre_pin_step(base::line_writer& script, const centre_pin_settings& s) {
    script.write_line("centre_pin");
    script.write_line(centre_pin_settings_line(s));
}

}  // namespace orvane
