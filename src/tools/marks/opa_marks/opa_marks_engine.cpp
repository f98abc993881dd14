#include "tools/marks/opa_marks/opa_marks_engine.h"

#include <vector>

#include "base/file_io.h"
#include "base/text_compare.h"
#include "geometry/page_list.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/filters.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/form_boxes.h"
#include "pdf/writer/form_object.h"
#include "tools/imposition/imposition_writer.h"
#include "tools/marks/opa_marks/opa_marks_drawing.h"

namespace orvane {

namespace {

// The form drawn where it stands, which `drawn` is told.
std::string form_where_it_stands(std::int64_t form, std::vector<pdf::drawn_source>& drawn) {
    drawn.push_back({form, pdf::placement{}, std::nullopt});
    return "/P" + std::to_string(form) + " Do\r";
}

// The filters this tool's conversion decodes: the shared list without LZW.
std::vector<std::string> opa_filters(const std::vector<std::string>& shared) {
    if (shared.empty()) return pdf::filters_without_lzw();
    std::vector<std::string> out;
    for (const std::string& f : shared) {
        if (!base::same_text(f, "LZWDecode")) out.push_back(f);
    }
    return out;
}

}  // namespace

tool_description opa_marks_tool_description() {
    tool_description t;
    t.key = "opa_marks";
    t.title = "OPA & CNC Registration Marks";
    t.caption = "Add OPA Marks";
    t.prompt = "Select PDF files to add OPA/CNC marks";
    t.suffix.clear();  // "_opa.pdf" or "_cnc.pdf" by the kind of mark
    t.plural_text = " files marked.";
    t.help_key = "help_opa";
    t.drag = drag_test::first_dots;
    // The next step of a script takes the same inputs.
    t.script_replaces_input = false;
    t.script_reset_caption = true;
    t.script_reset_progress_value = true;
    t.script_hide_progress = true;
    t.script_reset_reader = true;
    return t;
}

std::string_view opa_marks_caption(const opa_settings& s) {
    return s.opa ? "Add OPA Marks" : "Add CNC Marks";
}

opa_marks_engine::opa_marks_engine(app_state& state) : step_engine(state, pdf::reader_options{}) {}

bool opa_marks_engine::check_file(base::user_port& user) {
    if (const auto message = check_batch_text(settings_)) {
        user.message(*message);
        return false;
    }
    if (!reader_.page_dim.empty()) {
        const geometry::rect& box = reader_.page_dim.front();
        if (const auto question = size_question(settings_, box.width(), box.height())) {
            if (!user.question(*question)) return false;
        }
    }
    return true;
}

std::string opa_marks_engine::output_suffix(const tool_description&) {
    return settings_.opa ? "_opa.pdf" : "_cnc.pdf";
}

write_outcome opa_marks_engine::write_pdf(const std::filesystem::path& pdf_in,
                                          const std::filesystem::path& pdf_out, base::user_port& user) {
    const opa_settings s = settings_;
    // A Bar Code tick in CNC mode (from a settings line) draws barcodes and
    // writes the list as in OPA mode.
    const bool with_list = s.bar_code;
    const std::filesystem::path csv_out = output_name(pdf_in, "_csv.csv");
    if (auto over = with_list ? output_over_run_input(pdf_in, csv_out) : std::nullopt) {
        user.message(*over);
        return {};
    }

    const bool scodix = is_scodix(s);
    pdf::copy_writer_options options;
    options.catalog.kind = pdf::output_kind::pages_imposed;
    options.pages = pdf::page_handling::form_object;
    options.tool_caption = "Adding Registration Marks";
    options.forms.filters = opa_filters(state_.filters);
    carry_sheet_destinations(options, reader_, user);

    const std::int64_t page_count = static_cast<std::int64_t>(reader_.pages.size());
    const std::string fenced =
        s.ex_pages.empty()
            ? std::string()
            : geometry::fenced_page_list(s.ex_pages, page_count, geometry::others_word::as_typed);
    const geometry::page_selection marked(fenced);
    std::string list;
    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        std::optional<pdf::reference> spot;
        if (scodix) spot = c.out.add(spot_colour_value(s));
        const shown_pages shown(c.state.pages.size(), c.page_written);
        const pdf::pdf_output::sheet_numbers sheets = c.out.reserve_sheets(shown.size());
        c.out.add_page_tree(c.page_tree, sheets.pages);
        if (with_list) list = std::string(barcode_list_heading) + std::string(list_line_end());
        const pdf::form_box_table boxes = pdf::page_form_boxes(c.state, options.forms, c.user);
        // The marks of a page follow from the settings and its size alone:
        // a long file's pages, mostly of one size, have them drawn once for
        // each size met in turn.
        double marks_width = -1, marks_height = -1;
        std::string marks;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const std::size_t i = shown[k];
            const std::int64_t form = c.state.pages[i].number;
            const geometry::rect& g = c.forms[i];
            pdf::new_page page = opa_page(c.page_tree, form, g.width(), g.height(), spot, sheets.contents[k]);
            std::string content = form_where_it_stands(form, page.shows);
            page.kept_boxes = &boxes;
            page.groups = pdf::kept_groups::process_inks;
            c.out.add_page(sheets.pages[k], std::move(page));
            const auto number = static_cast<std::int64_t>(i) + 1;
            if (s.ex_pages.empty() || marked.selects(number)) {
                if (g.width() != marks_width || g.height() != marks_height) {
                    marks = page_marks(page_settings(s, g.width(), g.height()), g.width(), g.height());
                    marks_width = g.width();
                    marks_height = g.height();
                }
                content += marks;
                if (s.bar_code) {
                    const std::string text = batch_text(s, static_cast<std::int64_t>(i));
                    content += batch_barcode(s, 1, text);
                    content += batch_barcode(s, 2, text);
                    if (i > 0) list += list_line_end();
                    list += std::to_string(number) + "," + text;
                }
            }
            c.out.add_stream(sheets.contents[k], opa_content_dictionary(), pdf::deflate(content));
            if (!c.out.ok()) break;
        }
        return std::nullopt;
    };
    if (with_list) {
        // The marked file and its list belong together: the list is written
        // once the marked file is complete and before it replaces an earlier
        // one, so that a list that cannot be written leaves both earlier
        // files as they were.
        options.before_commit = [&]() -> std::optional<std::string> {
            const base::io_status written = base::write_file_atomic(csv_out, list);
            if (written.ok) return std::nullopt;
            return base::output_error_message("Unable to write " + csv_out.filename().string(), csv_out,
                                              written);
        };
    }
    return write_copy(pdf_out, options, phase, user, file_created_text);
}

opa_marks_tool make_opa_marks_engine(app_state& state) {
    return {opa_marks_tool_description(), std::make_unique<opa_marks_engine>(state)};
}

}  // namespace orvane
