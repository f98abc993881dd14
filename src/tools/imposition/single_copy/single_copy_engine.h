#pragma once
// The single-copy tool's engine for the shared run frame: reads an input
// file, refuses one whose pages differ in size, and writes
// "<name>_single.pdf": the source objects with every page turned into a
// form object, the mark font, the page tree and one page per sheet side.

#include <filesystem>
#include <memory>
#include <string>

#include "base/ports.h"
#include "frame/reader_engine.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/imposition/single_copy/single_copy_form.h"
#include "tools/imposition/single_copy/single_copy_sheet_context.h"

namespace orvane {

class single_copy_engine final
    : public form_step_engine<single_copy_engine, single_copy_settings, write_single_copy_step> {
public:
    // `clock` gives the "[date]" of the descriptions; it must outlive the
    // engine.
    single_copy_engine(app_state& state, const base::clock_port& clock);

    // The run begins: the note of the last run goes.
    std::optional<std::string> check_run() override;
    bool check_file(base::user_port& user) override;
    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;

    // What the window shows beside the settings (locked fields, captions).
    single_copy_view& view() { return view_; }
    // The settings and the view with their option rules, in the preferred
    // unit and with the application's named sheet sets. `custom` answers the
    // colour popup's "Custom" row; without it that row gives the empty text.
    single_copy_form form(single_copy_form::custom_color custom = {});
    // The plate the sheets are printed on ("None" in the window).
    single_copy_plate& plate() { return plate_; }
    // The pages the marks' room cost on a sheet of the run, where it did.
    std::string summary_note() const override { return marks_note_; }

private:
    const base::clock_port& clock_;
    single_copy_view view_;
    single_copy_plate plate_;
    std::string marks_note_;  // the first of the run
};

using single_copy_tool = engine_tool<single_copy_engine>;
single_copy_tool make_single_copy_engine(app_state& state);

}  // namespace orvane
