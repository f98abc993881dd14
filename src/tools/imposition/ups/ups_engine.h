#pragma once
// The multiple-copies tool's engine for the shared run frame: reads an input
// file, checks it against the layout mode, and writes "<name>_ups.pdf" (or
// "<name>_back_ups.pdf"): the source objects with every page turned into a
// form object, the mark font, the page tree and the sheets of the chosen
// sheet writer.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/ports.h"
#include "frame/reader_engine.h"
#include "pdf/reader/reader_state.h"
#include "sheet_marks/sheet_plate.h"
#include "state/app_state.h"
#include "tools/imposition/ups/ups_form.h"
#include "tools/imposition/ups/ups_settings.h"

namespace orvane {

// What the last written file left for the run's sentence.
struct ups_counts {
    std::int64_t ocol = 0, orow = 0, total = 0;
    char pmode = 'P';
};

class ups_engine final : public form_step_engine<ups_engine, ups_settings, write_ups_step> {
public:
    // `clock` gives the "[date]" of the descriptions; it must outlive the
    // engine.
    ups_engine(app_state& state, const base::clock_port& clock);

    std::optional<std::string> check_run() override;
    // A replayed line is read through the form's rules; one that ticks
    // boxes the window never lets stand together is refused at the run.
    void load_script(base::line_reader& script) override;
    void begin_file(const std::filesystem::path& pdf_in) override { pdf_in_ = pdf_in; }
    bool check_file(base::user_port& user) override;
    std::string output_suffix(const tool_description& tool) override;
    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
    // The step records the settings the run began with: a run unticks "Back
    // Side" and "Mixed Layout" where its sheets cannot take them, after the
    // first file is already named for them, and a replay from the unticked
    // boxes would name it otherwise.
    void write_script(base::line_writer& script) override;
    // A replayed plate this machine lacks, and the copies the marks' room
    // cost on a sheet of the run.
    std::string summary_note() const override;

    ups_view& view() { return view_; }
    // The settings, the plate and the view with their option rules, in the
    // preferred unit and with the application's named sheet sets and
    // plates. `custom` answers the colour popup's "Custom" row; `user`
    // shows the form's one message.
    ups_form form(ups_form::custom_color custom = {}, base::user_port* user = nullptr);
    // The chosen plate's size and offsets, loaded from its preset; its name,
    // boxes and description live in the settings, which the step carries.
    sheets::plate& plate() { return plate_; }
    // The plate the writers receive: the preset's numbers with the settings'
    // name, boxes and description.
    sheets::plate run_plate() const;
    // The unit popup: every length converted, and the unit made the
    // application's preferred unit.
    void change_unit(geometry::unit to);
    const ups_counts& counts() const { return counts_; }

private:
    const base::clock_port& clock_;
    ups_view view_;
    sheets::plate plate_;
    ups_counts counts_;
    std::filesystem::path pdf_in_;
    std::optional<ups_settings> run_began_with_;
    std::string marks_note_;  // the first of the run
    // The refusal of the line loaded last, with the settings it left: a
    // change made since (in the window) answers for itself.
    std::optional<std::pair<std::string, ups_settings>> loaded_refusal_;
};

using ups_tool = engine_tool<ups_engine>;
ups_tool make_ups_engine(app_state& state);

}  // namespace orvane
