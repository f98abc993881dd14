#include "tools/pages/add_text/add_text_settings.h"

#include "tools/pages/add_text/add_text_form.h"

namespace orvane {

std::string add_text_line(const add_text_settings& s) { return add_text_form::table().line(s); }

void write_add_text_step(base::line_writer& script, const add_text_settings& s) {
    script.write_line("add_text");
    script.write_line(add_text_line(s));
}

}  // namespace orvane
