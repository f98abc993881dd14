#pragma once
// The blank PDF tool: a new file of N empty pages of one size, written from
// nothing (no source file, no copy-writer), placed where the user chooses in
// a save dialog. A whole-run tool: one run makes one file whatever the file
// list holds.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "base/ports.h"
#include "base/settings_line.h"
#include "base/text_streams.h"
#include "frame/settings_table.h"
#include "frame/tool_side.h"
#include "geometry/length.h"
#include "geometry/units.h"
#include "state/app_state.h"

namespace orvane {

struct blank_pdf_settings {
    geometry::held_length page_width;  // in the preferred unit
    geometry::held_length page_height;
    geometry::held_count page_nos = "1";

    bool operator==(const blank_pdf_settings&) const = default;
};

// Exactly 320 by 475 mm in the preferred unit, one page.
blank_pdf_settings blank_pdf_defaults(geometry::unit u);

// "page_width~320.00|page_height~475.00|page_nos~1".
std::string blank_pdf_settings_line(const blank_pdf_settings& s);
const scripts::settings_table<blank_pdf_settings, scripts::no_form>& blank_pdf_settings_table();
// A replayed line's items over the settings; keys ignore case, a key the
// line lacks keeps its value.
void apply_blank_pdf_items(blank_pdf_settings& s, const base::settings_line& items, geometry::unit u);
void write_blank_pdf_step(base::line_writer& script, const blank_pdf_settings& s);

// The pages a count asks for, 0 below 1 and for a text that is no count.
std::int64_t blank_pdf_page_count(const geometry::held_count& page_nos);

// Writes the whole file: header "%PDF-1.5", catalog 1, page tree 2, pages 3
// to N + 2 of width by height points (by the one page writer), closed by
// the output document.
base::io_status write_blank_pdf(const std::filesystem::path& file, std::int64_t pages, double width,
                                double height);

// Checks the settings, asks where the file goes (proposing "Untitled.pdf"
// in `folder`) and writes it. A message and no file for a count below 1, a
// width or height of 0, or a file that cannot be written; nothing at all
// when the user cancels.
scripts::tool_run_result run_blank_pdf(const blank_pdf_settings& s, geometry::unit u,
                                       const std::filesystem::path& folder, base::user_port& user);

// The folder the save dialog opens in: the first input file's, else the
// working folder.
std::filesystem::path blank_pdf_folder(const std::vector<std::filesystem::path>& files);

// The step for the headless host: the defaults, the line's items, the run.
scripts::tool_run_result blank_pdf_step(const base::settings_line& items,
                                        const std::vector<std::filesystem::path>& files, app_state& state,
                                        base::user_port& user);

}  // namespace orvane

#include <memory>

#include "frame/tool_run.h"

namespace orvane {

tool_description blank_pdf_tool_description();

// The settings holder the window's frame loads and records; the tool works
// on no input file, so analyze and write_pdf are never called.
class blank_pdf_engine final : public tool_engine {
public:
    explicit blank_pdf_engine(app_state& state);
    bool analyze(std::string, base::user_port&) override { return false; }
    write_outcome write_pdf(const std::filesystem::path&, const std::filesystem::path&,
                            base::user_port&) override {
        return {};
    }
    void load_script(base::line_reader& script) override;
    void write_script(base::line_writer& script) override;

    blank_pdf_settings& settings() { return settings_; }
    geometry::unit unit() const { return geometry::unit_from_text(state_.pref_unit); }
    // The run as the window makes it: files emptied, the file written, the
    // file list, the recorded step. True when the window is to close itself.
    bool run(const std::filesystem::path& folder, base::user_port& user, base::opener_port& opener);

private:
    app_state& state_;
    blank_pdf_settings settings_;
};

}  // namespace orvane
