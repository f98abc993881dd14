/*
 * Turns single-copy settings into one line of text and back, and wraps that line as a two-line
 * script step. The rules for the fields live in single_copy_form: writing goes through its shared
 * table, while loading defaults and applying a line build a short-lived form over the settings.
 * Reading a step expects its name line to have been consumed already.
 */
#include "tools/imposition/single_copy/single_copy_settings.h"

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "geometry/colors.h"
#include "tools/imposition/single_copy/single_copy_form.h"

namespace orvane {

// Lengths, flags and the colour popup's rows come from the geometry layer.
using namespace geometry;

single_copy_settings single_copy_defaults(geometry::unit u) {
    single_copy_settings s;
    single_copy_view v;
    single_copy_form(s, v, u).load_defaults("Custom");
    return s;
}

std::string single_copy_settings_line(const single_copy_settings& s) {
    return single_copy_form::table().line(s);
}

void apply_single_copy_line(single_copy_settings& s, std::string_view line, geometry::unit u,
                            const std::function<std::string(std::string_view)>& decode) {
    // The form works on a view as well as the settings, but no window shows this one, so only the
    // changes to s outlast the call.
    single_copy_view v;
    single_copy_form(s, v, u).apply_line(line, decode);
}

void write_single_copy_step(base::line_writer& script, const single_copy_settings& s) {
    script.write_line("single_copy");
    script.write_line(single_copy_settings_line(s));
}

void read_single_copy_step(base::line_reader& script, single_copy_settings& s, geometry::unit u,
                           const std::function<std::string(std::string_view)>& decode) {
    if (const auto line = script.read_line()) apply_single_copy_line(s, *line, u, decode);
}

}  // namespace orvane
