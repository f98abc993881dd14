#pragma once
// The duplicate pages tool's engine for the shared run frame: reads a file
// and writes "<name>_duplicated.pdf" holding the objects the kept pages and
// the catalog need, every kept page turned into a form object, a flat page
// tree and one small page per output page drawing its source page's form.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame/reader_engine.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/pages/duplicate/duplicate_settings.h"

namespace orvane {

tool_description duplicate_tool_description();

// An output page that shows source page `form` (its form object, "/P<form>")
// in a box of that page's size, and its content stream.
pdf::new_page duplicate_page(pdf::reference parent, std::int64_t form, const geometry::rect& box,
                             pdf::reference contents);
// Its content: the form drawn where it stands, which `drawn` (when given)
// is told.
std::string duplicate_content(std::int64_t form, std::vector<pdf::drawn_source>* drawn = nullptr);

class duplicate_engine final : public step_engine<duplicate_settings, apply_duplicate_line,
                                                  write_duplicate_step, duplicate_settings_table> {
public:
    explicit duplicate_engine(app_state& state);

    std::optional<std::string> check_run() override {
        if (auto m = scripts::number_refusal_of(duplicate_settings_table(), settings_)) return m;
        // A count past the limit is no one file's fault: told once for the run.
        return duplicate_check(duplicate_copies(settings_.times), 1, settings_.times.text());
    }

    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
};

using duplicate_tool = engine_tool<duplicate_engine>;
duplicate_tool make_duplicate_engine(app_state& state);

}  // namespace orvane
