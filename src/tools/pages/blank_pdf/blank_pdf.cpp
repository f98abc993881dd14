/*
 * Makes a PDF of equal empty pages and wires that job into the window's engine and the script
 * step. Both ways in end in run_blank_pdf, which checks the settings, asks for the file, writes it
 * and reports through a tool_run_result. An entry in the result's outputs marks a written file,
 * and the engine's run relies on that to decide whether to record the step and open the file.
 */
#include "tools/pages/blank_pdf/blank_pdf.h"

#include <cerrno>
#include <cmath>
#include <vector>

#include "base/atomic_output.h"
#include "base/file_io.h"
#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/field_text.h"
#include "geometry/number_text.h"
#include "geometry/page_limit.h"
#include "geometry/units.h"
#include "pdf/page/page_writer.h"
#include "pdf/writer/pdf_output.h"
#include "tools/pages/page_tool_common.h"

namespace orvane {

// The millimetre sizes are converted into u, so the sheet is the same in whatever unit is
// preferred: about 907.09 by 1346.46 points.
blank_pdf_settings blank_pdf_defaults(geometry::unit u) {
    blank_pdf_settings s;
    s.page_width = geometry::held_length::converted(320, geometry::unit::mm, u);
    s.page_height = geometry::held_length::converted(475, geometry::unit::mm, u);
    return s;
}

const scripts::settings_table<blank_pdf_settings, scripts::no_form>& blank_pdf_settings_table() {
    using t = scripts::setting_rows<blank_pdf_settings, scripts::no_form>;
    using S = blank_pdf_settings;
    // Built once, on the first call, so the returned reference stays valid. The settings line, the
    // replay and the refusals all work from these rows.
    static const scripts::settings_table<blank_pdf_settings, scripts::no_form> rows{{
        t::length("page_width", &S::page_width).captioned("Width"),
        t::length("page_height", &S::page_height).captioned("Height"),
        // A file without pages is no file to hand on.
        t::number("page_nos", &S::page_nos)
            .counted("Pages", geometry::length_allowance{.most = double(base::limits::max_user_count)}),
    }};
    return rows;
}

std::string blank_pdf_settings_line(const blank_pdf_settings& s) {
    return blank_pdf_settings_table().line(s);
}

void apply_blank_pdf_items(blank_pdf_settings& s, const base::settings_line& items, geometry::unit u) {
    scripts::no_form none;
    blank_pdf_settings_table().apply(none, s, items, u);
}

void write_blank_pdf_step(base::line_writer& script, const blank_pdf_settings& s) {
    script.write_line("blank_pdf");
    script.write_line(blank_pdf_settings_line(s));
}

std::int64_t blank_pdf_page_count(const geometry::held_count& page_nos) {
    const double v = page_nos.number();
    // Written as a negated test so that a NaN also gives 0. A count of 0.5 gives 0, and 2.7 is cut
    // to 2.
    if (!(v >= 1)) return 0;
    // The cap keeps the cast in range, as converting a double too large for int64 is undefined.
    return static_cast<std::int64_t>(std::min(v, 1e15));
}

base::io_status write_blank_pdf(const std::filesystem::path& file, std::int64_t pages, double width,
                                double height) {
    base::atomic_output out_file(file);
    if (!out_file.ok()) return out_file.status();
    pdf::pdf_output out(out_file);
    out_file.write("%PDF-1.5\r");
    // All numbers are reserved before any object is added, because the tree lists its pages and
    // each page names the tree as its parent. The order of the reservations sets the numbering, so
    // three pages become objects 3, 4 and 5.
    const pdf::reference catalog = out.reserve(), tree = out.reserve();
    std::vector<pdf::reference> kids;
    // pages must not be negative, or the cast would wrap to a huge size; blank_pdf_page_count
    // gives no value below 0.
    kids.reserve(static_cast<std::size_t>(pages));
    for (std::int64_t k = 0; k < pages; ++k) kids.push_back(out.reserve());
    out.add_catalog(catalog, tree);
    out.add_page_tree(tree, kids);
    pdf::new_page page;
    page.parent = tree.number;
    page.media = pdf::sheet_box(width, height);
    // Every page is the same dictionary: it is made once.
    const pdf::pdf_object dictionary = pdf::page_dictionary(std::move(page));
    for (const pdf::reference kid : kids) out.add(kid, dictionary);
    // A true result from close is a failure here, and it returns before commit is reached.
    if (out.close(catalog)) return {false, EOVERFLOW, false};
    return out_file.commit();
}

scripts::tool_run_result run_blank_pdf(const blank_pdf_settings& s, geometry::unit u,
                                       const std::filesystem::path& folder, base::user_port& user) {
    scripts::tool_run_result result;
    const std::int64_t pages = blank_pdf_page_count(s.page_nos);
    // The sides in exact points; a negative side counts by its size.
    const double width = s.page_width.points(u), height = s.page_height.points(u);
    // A file of pages no renderer shows is no file to hand on.
    std::string refusal;
    // The first refusal found is the one shown: the count, then the lengths as typed, then a zero
    // side, then a page too large for readers. The last two take absolute values because a
    // negative side is allowed.
    if (auto m = blank_pdf_settings_table().number_refusal(s); !m.empty())
        refusal = std::move(m);
    else if (auto m = blank_pdf_settings_table().length_refusal(s, u); !m.empty())
        refusal = std::move(m);
    else if (!geometry::page_has_size(std::fabs(width), std::fabs(height)))
        refusal = "The page width and height must be above 0.";
    else if (!geometry::readers_show(std::fabs(width), std::fabs(height)))
        refusal =
            "The page would be " + geometry::past_readers_text(std::fabs(width), std::fabs(height), u) + ".";
    // Refusing before the dialog spares the user from naming a file that would not be written.
    if (!refusal.empty()) {
        user.message(refusal);
        result.summary = refusal;
        return result;
    }
    const auto chosen = user.choose_save_file(folder / "Untitled.pdf");
    // On cancel the result goes back empty, without a summary or a file entry.
    if (!chosen) return result;
    user.set_caption("Writing Cross Reference Table");
    user.repaint();
    const base::io_status written = write_blank_pdf(*chosen, pages, width, height);
    if (!written.ok) {
        const std::string message =
            base::io_error_message("Unable to write " + chosen->filename().string(), written);
        // The file entry is marked as failed and outputs stays empty, so the engine's run neither
        // records nor opens anything.
        user.message(message);
        result.files.push_back({{}, false, {}, message});
        result.summary = message;
        return result;
    }
    result.summary = "PDF " + chosen->filename().string() + " file created.";
    user.message(result.summary);
    result.files.push_back({{}, true, *chosen, result.summary});
    result.outputs.push_back(*chosen);
    return result;
}

std::filesystem::path blank_pdf_folder(const std::vector<std::filesystem::path>& files) {
    // A bare name such as "a.pdf" has an empty parent path, and the proposed file is then simply
    // "Untitled.pdf", relative to the working folder.
    if (!files.empty() && !files.front().empty()) return files.front().parent_path();
    std::error_code ec;
    // The error_code form does not throw when the working folder cannot be read; "." stands in for
    // it.
    auto here = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path(".") : here;
}

scripts::tool_run_result blank_pdf_step(const base::settings_line& items,
                                        const std::vector<std::filesystem::path>& files, app_state& state,
                                        base::user_port& user) {
    const geometry::unit u = geometry::unit_from_text(state.pref_unit);
    // The defaults must come before the items: a line holding only page_nos~3 gives three pages of
    // the default size.
    blank_pdf_settings s = blank_pdf_defaults(u);
    apply_blank_pdf_items(s, items, u);
    return run_blank_pdf(s, u, blank_pdf_folder(files), user);
}

}  // namespace orvane

#include "frame/run_modes.h"
#include "frame/variables.h"
#include "scripts/recorder.h"

namespace orvane {

tool_description blank_pdf_tool_description() {
    tool_description t;
    t.key = "blank_pdf";
    t.title = "BLANK PDF";
    t.caption = "Create BLANK PDF";
    t.help_key = "help_blank_pdf";
    t.intake = file_intake::run_at_once;
    t.has_progress = false;
    return t;
}

// The unit is read here once for the default sizes, while unit() reads the preference afresh at
// each call.
blank_pdf_engine::blank_pdf_engine(app_state& state)
    : state_(state), settings_(blank_pdf_defaults(geometry::unit_from_text(state.pref_unit))) {}

void blank_pdf_engine::load_script(base::line_reader& script) {
    apply_blank_pdf_items(settings_, scripts::read_step_settings(script, state_), unit());
}

void blank_pdf_engine::write_script(base::line_writer& script) { write_blank_pdf_step(script, settings_); }

bool blank_pdf_engine::run(const std::filesystem::path& folder, base::user_port& user,
                           base::opener_port& opener) {
    // The caller has to work out the folder before this call if it depends on the state's files,
    // since they are emptied here.
    state_.files.clear();
    const scripts::tool_run_result result = run_blank_pdf(settings_, unit(), folder, user);
    // The run leaves its own caption on display once it starts writing, so the tool's caption is
    // put back.
    if (state_.run_mode.empty()) {
        user.set_caption(blank_pdf_tool_description().caption);
        user.repaint();
        user.set_file_name("");
    }
    // The answer is kept until the end because the step may still have to be recorded and the file
    // opened.
    const bool close = scripts::finish_tool_run("blank_pdf", state_, result);
    // A refused, cancelled or failed run has no output and becomes no step in the script.
    if (base::same_text(state_.run_mode, scripts::run_mode_recording) && !result.outputs.empty())
        scripts::record_steps(state_, [&](base::line_writer& out) { write_script(out); });
    std::error_code ec;
    // The empty test must stay ahead of back(), which needs at least one output.
    if (state_.view_imposed && !result.outputs.empty() &&
        std::filesystem::exists(result.outputs.back(), ec)) {
        opener.open(result.outputs.back());
    }
    return close;
}

}  // namespace orvane
