#pragma once
// The add shapes tool's engine for the shared run frame: reads an input file
// with the stamping profile and writes "<name>_shapes.pdf": the source
// objects with every page turned into a form object, the new page tree and
// one new page per source page drawing its form with the shape on the
// selected pages, then the gradient's objects.

#include <filesystem>
#include <memory>
#include <string>

#include "base/ports.h"
#include "frame/reader_engine.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/pages/shapes/shapes_form.h"
#include "tools/pages/shapes/shapes_settings.h"

namespace orvane {

tool_description shapes_tool_description();

// A check of the settings before any file is written: a repeat count
// beyond the house bound.
std::optional<std::string> shapes_check(const shapes_settings& s);
// "Radius "20,5" is not a number." where a radial gradient reads a radius
// that is no length of 0 or more in the preferred unit `u` (an empty one is
// half the shape's width), and "Angle "2,5" is not a number." where a
// linear one reads an angle that is no number (an empty one is 0).
std::optional<std::string> shapes_radius_refusal(const shapes_settings& s, geometry::unit u);

class shapes_engine final
    : public held_form_engine<shapes_engine, shapes_settings, shapes_view, shapes_form, write_shapes_step> {
public:
    explicit shapes_engine(app_state& state);

    std::optional<std::string> check_run() override;
    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
    // Records the step, then resets the form: Line, All Pages, no repeats.
    void write_script(base::line_writer& script) override;
};

using shapes_tool = engine_tool<shapes_engine>;
shapes_tool make_shapes_engine(app_state& state);

}  // namespace orvane
