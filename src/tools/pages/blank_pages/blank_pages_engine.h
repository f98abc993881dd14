#pragma once
// The blank pages tool's engine for the shared run frame: refuses a file
// whose pages differ in size and writes "<name>_blank.pdf": every source
// object copied, the pages hung under a new flat page tree
// that lists them with the blank pages in their new order (a destination
// that gives its page as a number written as a reference to that page).

#include <filesystem>
#include <memory>
#include <string>

#include "frame/reader_engine.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/pages/blank_pages/blank_pages_settings.h"

namespace orvane {

// The analysis stops after the page walk; every page's box is read, unturned;
// every missing object is reported; the walk has no caption of its own. The
// quiet form (page list only, no captions) serves the combine window.
pdf::reader_options blank_pages_reader_options(bool quiet = false);
tool_description blank_pages_tool_description();
inline constexpr std::string_view blank_pages_different_sizes_text =
    "Cannot add blank pages to a file with different page sizes.";

class blank_pages_engine final : public step_engine<blank_pages_settings, apply_blank_pages_line,
                                                    write_blank_pages_step, blank_pages_settings_table> {
public:
    explicit blank_pages_engine(app_state& state);

    std::optional<std::string> check_run() override {
        if (auto m = scripts::number_refusal_of(blank_pages_settings_table(), settings_)) return m;
        return blank_pages_count_refusal(settings_);
    }

    bool check_file(base::user_port& user) override;
    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
};

using blank_pages_tool = engine_tool<blank_pages_engine>;
blank_pages_tool make_blank_pages_engine(app_state& state);

}  // namespace orvane
