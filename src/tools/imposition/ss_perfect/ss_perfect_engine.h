#pragma once
// The saddle-stitch-to-perfect tool's engine for the shared run frame: reads
// a file of imposed spreads and writes "<name>_hperfect.pdf" or
// "<name>_vperfect.pdf": the source objects with every spread turned into a
// form object, a flat page tree and one page per spread half in reading
// order.

#include <filesystem>
#include <memory>
#include <string>

#include "frame/reader_engine.h"
#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "tools/imposition/ss_perfect/ss_perfect_order.h"
#include "tools/imposition/ss_perfect/ss_perfect_settings.h"

namespace orvane {

// The frame's description; its suffix is left empty because the orientation
// names the output (ss_perfect_output_name).
tool_description ss_perfect_tool_description();

// "book.pdf" gives "book_hperfect.pdf" (Horizontal) or "book_vperfect.pdf".
std::filesystem::path ss_perfect_output_name(const std::filesystem::path& pdf_in,
                                             const ss_perfect_settings& s);

std::string ss_perfect_created_text(std::string_view output_name);

class ss_perfect_engine final
    : public step_engine<ss_perfect_settings, apply_ss_perfect_line, write_ss_perfect_step> {
public:
    explicit ss_perfect_engine(app_state& state);

    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
    void describe(tool_description& tool) const override { tool.caption = ss_perfect_caption(settings_); }
    // The run names the output as the writer does, before it is written.
    std::string output_suffix(const tool_description&) override {
        return ss_perfect_output_name("", settings_).string();
    }

    // The reading order of the file written last ("2,3,6,7,8,5,4,1").
    const std::string& expages() const { return expages_; }

private:
    std::string expages_;
};

using ss_perfect_tool = engine_tool<ss_perfect_engine>;
ss_perfect_tool make_ss_perfect_engine(app_state& state);

}  // namespace orvane
