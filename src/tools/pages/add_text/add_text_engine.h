#pragma once
// The add text tool's engine for the shared run frame: reads an input file
// with the stamping profile and writes "<name>_text.pdf": the source objects
// with every page turned into a form object, then the opacity state, the
// chosen font, the page tree and one new page per output page drawing its
// source page's form with the stamp over it.

#include <filesystem>
#include <memory>
#include <string>

#include "base/ports.h"
#include "frame/reader_engine.h"
#include "pdf/page/fonts.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/pages/add_text/add_text_form.h"
#include "tools/pages/add_text/add_text_settings.h"

namespace orvane {

class add_text_engine final : public held_form_engine<add_text_engine, add_text_settings, add_text_view,
                                                      add_text_form, write_add_text_step> {
public:
    explicit add_text_engine(app_state& state);

    // The table's fields, then the gradient's radius where it is read.
    std::optional<std::string> check_run() override;

    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
    pdf::unprintable_characters* unprintable() override { return &unprintable_; }

private:
    pdf::unprintable_characters unprintable_;
};

// "Radius "20,5" is not a number." where a radial gradient reads a radius
// (in points) that is no number of 0 or more (an empty one is half the
// line's width), and "Angle "2,5" is not a number." where a linear one
// reads an angle that is no number (an empty one is 0).
std::optional<std::string> add_text_radius_refusal(const add_text_settings& s);

using add_text_tool = engine_tool<add_text_engine>;
add_text_tool make_add_text_engine(app_state& state);

}  // namespace orvane
