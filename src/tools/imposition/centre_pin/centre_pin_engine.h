#pragma once
// The centre-pin tool's engine for the shared run frame: checks the section
// settings once per run, reads each input, refuses one whose pages differ in
// size, settles the blank pages (asking unless Auto blanks is ticked), plans
// and pairs the book and writes "<name>_imposed.pdf": the source objects with
// every page turned into a form object, the mark font, the page tree and one
// page per sheet side. With Auto blanks ticked the run ends with a list of
// the books written.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ports.h"
#include "frame/reader_engine.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/imposition/centre_pin/centre_pin_book_list.h"
#include "tools/imposition/centre_pin/centre_pin_form.h"
#include "tools/imposition/centre_pin/centre_pin_plan.h"

namespace orvane {

inline constexpr std::string_view centre_pin_suffix = "_imposed.pdf";

class centre_pin_engine final
    : public form_step_engine<centre_pin_engine, centre_pin_settings, write_centre_pin_step> {
public:
    explicit centre_pin_engine(app_state& state);

    std::optional<std::string> check_run() override;
    bool analyze_file(base::file_bytes mb, base::user_port& user) override;
    bool check_file(base::user_port& user) override;
    bool stops_run() const override { return stopped_; }
    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
    void after_run(const std::vector<std::filesystem::path>& inputs, base::user_port& user) override;

    centre_pin_view& view() { return view_; }
    // The settings and the view with their option rules, in the preferred
    // unit. `custom` answers a colour popup's "Custom" row.
    centre_pin_form form(centre_pin_form::custom_color custom = {});
    const centre_pin_book_list& book_list() const { return books_; }
    // The plan of the file checked last.
    const centre_pin_plan& plan() const { return plan_; }
    const std::string& sec_details() const { return sec_details_; }

private:
    centre_pin_view view_;
    centre_pin_plan plan_;
    std::string sec_details_;
    centre_pin_book_list books_;
    bool stopped_ = false;
};

using centre_pin_tool = engine_tool<centre_pin_engine>;
tool_description centre_pin_tool_description();
centre_pin_tool make_centre_pin_engine(app_state& state);

}  // namespace orvane
