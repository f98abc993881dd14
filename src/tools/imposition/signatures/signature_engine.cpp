#include "tools/imposition/signatures/signature_engine.h"

#include <algorithm>

#include "base/setting_flags.h"
#include "base/text_compare.h"
#include "defaults/sheet_presets.h"
#include "geometry/field_text.h"
#include "geometry/number_text.h"
#include "pdf/object_text.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/font_writer.h"
#include "pdf/writer/form_object.h"
#include "sheet_marks/sheet_plate.h"
#include "tools/imposition/cell_centring.h"
#include "tools/imposition/imposition_writer.h"

namespace orvane {

tool_description signature_tool_description() {
    tool_description t;
    t.key = "signature";
    t.title = "Folded Signatures";
    t.caption = "Impose Folded Signatures";
    t.prompt = "Select PDF files to impose as folded signatures";
    // The output's name follows the chosen template (output_suffix).
    t.suffix.clear();
    t.plural_text = " files imposed.";
    t.help_key = "help_signature";
    t.drag = drag_test::first_dots;
    return t;
}

std::string signature_created_text(std::string_view output_name) {
    return "Folded Signature " + std::string(output_name) + " file created.";
}

std::string signature_turn_note(const signature_backing& b, std::string_view between) {
    std::string t(sheet_turn_text(b.turn));
    if (b.folded_together)
        t += (t.empty() ? "" : std::string(between)) + std::string(signature_together_text);
    if (b.gathered) t += (t.empty() ? "" : std::string(between)) + std::string(signature_gathered_text);
    return t;
}

signature_engine::signature_engine(app_state& state, const base::clock_port& clock, bool lite)
    : reader_engine(state, own_numbers_reader_options()),
      clock_(clock),
      settings_(signature_defaults()),
      lite_(lite) {}

geometry::unit signature_engine::unit() const {
    // The lite window holds its lengths in millimetres and never changes the
    // preferred unit, so its first run after a unit change makes the same
    // sheet as every later one.
    return lite_ ? geometry::unit::mm : geometry::unit_from_text(state_.pref_unit);
}

signature_sheet_input signature_engine::sheet_input(const geometry::rect& box) const {
    const geometry::unit u = unit();
    signature_sheet_input in;
    in.settings = settings_;
    in.unit = u;
    in.lite = lite_;
    if (!lite_) in.plate = plate_;
    in.ocol = tables_->ocol;
    in.orow = tables_->orow;
    // The cells step by the page's own size: a size rounded for display
    // would move them by another amount in each unit (A4 is no whole number
    // of hundredths of an inch).
    in.card_wd = box.width() / geometry::to_points(1, u);
    in.card_ht = box.height() / geometry::to_points(1, u);
    in.pg_width = box.width();
    in.pg_height = box.height();
    in.margins = signature_mark_margins(settings_, u);
    in.side_count = static_cast<std::int64_t>(sides_.size());
    return in;
}

std::optional<std::string> signature_engine::check_run() {
    signature_settings_table().hold_typed_units(settings_, unit());
    // With a sheet set chosen, the sheet check refuses the sheet's sizes
    // once the pages are laid out, saying what size the sheet needs.
    signature_settings probe = settings_;
    if (!lite_ && !sheets::is_none(settings_.set_name)) probe.sh_wd = probe.sh_ht = "1";
    if (auto m = signature_settings_table().typed_refusal(probe, unit()); !m.empty()) return m;
    return std::nullopt;
}

bool signature_engine::analyze_file(base::file_bytes mb, base::user_port& user) {
    stopped_ = false;
    return reader_engine::analyze_file(std::move(mb), user);
}

std::string signature_engine::output_suffix(const tool_description&) {
    return "_" + signature_type_name(settings_) + ".pdf";
}

bool signature_engine::check_file(base::user_port& user) {
    stopped_ = false;
    tables_.reset();
    sides_.clear();
    const auto cell = one_size_cell_of(reader_.page_dim, unit());
    if (!cell.refusal.empty()) {
        user.message(cell.refusal);
        return false;
    }
    // The cell is the size most pages share, as the layout reads it.
    const auto box = reader_.page_dim.empty() ? std::nullopt : std::optional(reader_.page_dim[cell.page]);
    if (reader_.pages.empty() || !box) {
        user.message("Not a valid PDF.");
        return false;
    }
    const auto& s = settings_;
    if (auto message = signature_invalid(s.custom, s.sides, s.rows, s.columns)) {
        user.message(*message);
        return false;
    }
    auto tables = read_template(signature_type_name(s), s.sides, s.rows, s.columns, s.custom);
    if (!tables) {
        user.message(std::string(signature_template_error));
        return false;
    }
    if (auto refused = signature_tables_refusal(*tables, s.sides, s.rows, s.columns); !refused.empty()) {
        user.message(refused);
        return false;
    }
    // A page named twice takes the cell of another, which the book would
    // then lack.
    if (auto repeated = signature_repeat_refusal(*tables); !repeated.empty()) {
        user.message(std::string(signature_template_error) + " " + repeated);
        return false;
    }
    tables_ = std::move(tables);
    // The sheet is checked against the plate (and against what readers
    // show) before anything is asked or written; a refusal ends the whole
    // run.
    const signature_sheet_input in = sheet_input(*box);
    const auto check = signature_sheet_check(in, signature_sheet_geometry(in));
    if (!check.refusal.empty()) {
        user.message(check.refusal);
        tables_.reset();
        stopped_ = true;
        return false;
    }
    std::vector<std::int64_t> pages;
    pages.reserve(reader_.pages.size());
    for (const auto& ref : reader_.pages) pages.push_back(ref.number);
    const std::int64_t blank_no = signature_blank_count(static_cast<std::int64_t>(pages.size()), *tables_);
    if (blank_no >= 1 && !user.question(signature_blank_question(blank_no))) {
        user.message(signature_blank_refusal(blank_no));
        tables_.reset();
        return false;
    }
    pages.insert(pages.end(), static_cast<std::size_t>(blank_no), 0);
    sides_ = assign_signature_pages(pages, *tables_);
    if (!check.question.empty() && !user.question(check.question)) {
        stopped_ = true;
        return false;
    }
    return true;
}

void signature_engine::load_script(base::line_reader& script) {
    read_step_line(script, [this](std::string_view line, const value_decoder& decode) {
        apply_signature_line(settings_, line, decode, unit());
    });
    if (lite_) return;
    // The step names its plate; a replay places the sheet on that preset as
    // this machine holds it, as the plate popup would. A name this machine
    // lacks places it on none.
    const auto& names = state_.default_plate_name;
    // The run's summary names a plate this machine lacks.
    missing_plate_ = sheets::missing_plate(settings_.plate_name, names);
    plate_.chosen = missing_plate_.empty() && !sheets::is_none(settings_.plate_name);
    if (!plate_.chosen) return;
    defaults::plate_preset loaded{plate_.pl_x, plate_.pl_y, plate_.pl_o, plate_.pl_g, {}};
    defaults::load_plate_preset(settings_.plate_name, names, state_.default_plate_val, unit(), loaded);
    plate_.pl_x = loaded.pl_x, plate_.pl_y = loaded.pl_y, plate_.pl_o = loaded.pl_o,
    plate_.pl_g = loaded.pl_g;
}

std::string signature_engine::summary_note() const {
    if (plate_.chosen || !base::same_text(settings_.plate_name, missing_plate_)) return {};
    return sheets::missing_plate_note(missing_plate_);
}

void signature_engine::write_script(base::line_writer& script) {
    if (!lite_) {
        write_signature_step(script, settings_);
        return;
    }
    // The lite form holds its lengths in millimetres, while the full window
    // that replays the step reads them in the preferred unit. Two decimals
    // of an inch or a centimetre are coarser than the millimetres the lite
    // run drew with (1 mm would replay as 0.04 in, 2.88 pt for 2.83), so
    // other units carry the exact length (eight decimals where those are
    // it), and the replay draws the same exact points.
    signature_settings s = settings_;
    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
    for (const auto& row : signature_settings_table().rows()) {
        if (!row.is_length()) continue;
        std::string f = row.length_text(s);
        // A gap typed with a unit's name ("2cm") holds the length the run
        // drew with, not its leading number of millimetres; a text that is
        // no length stays as typed.
        const auto held = geometry::length_in(f, geometry::unit::mm);
        if (!held) continue;
        const double v = geometry::between_units(*held, geometry::unit::mm, u);
        f = u == geometry::unit::mm ? geometry::fixed_number(v, 2) : geometry::exact_length_text(v, 8);
        row.set_length_text(s, std::move(f));
    }
    write_signature_step(script, s);
}

write_outcome signature_engine::write_pdf(const std::filesystem::path& pdf_in,
                                          const std::filesystem::path& pdf_out, base::user_port& user) {
    write_outcome outcome;
    if (!tables_ || sides_.empty() || pdf_out.empty()) {
        user.message("Not a valid PDF.");
        return outcome;
    }
    const std::size_t cell = cell_page();
    const auto box = reader_.page_dim.empty() ? std::nullopt : std::optional(reader_.page_dim[cell]);
    if (!box) {
        user.message("Not a valid PDF.");
        return outcome;
    }

    pdf::copy_writer_options options = imposition_writer_options(state_, "Writing Page Arrangements");
    carry_sheet_destinations(options, reader_, user);
    signature_backing backing;
    options.back_turn = [&backing] { return turn_edge_of(backing.turn); };

    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        const std::int64_t font_object = pdf::write_font(c.out, pdf::regular_mark_font()).number;
        const auto count = static_cast<std::int64_t>(sides_.size());

        signature_sheet_input in = sheet_input(*box);
        // Every page is centred in the cell.
        in.pg_width = c.forms[cell].width();
        in.pg_height = c.forms[cell].height();
        in.centring = cell_centring(
            reader_.pages, [&](std::size_t k) -> const geometry::rect& { return c.forms[k]; }, in.pg_width,
            in.pg_height);
        in.file_name = pdf_in.filename().string();
        in.date = base::current_date_string(clock_);
        in.input_pages.reserve(reader_.pages.size());
        for (const auto& ref : reader_.pages) in.input_pages.push_back(ref.number);
        const auto g = signature_sheet_geometry(in);
        backing = signature_backing_of(*tables_, g.sideways);
        in.turn_note = signature_turn_note(backing, "  ");
        c.user.set_progress_value(0);
        c.user.set_progress_maximum(static_cast<int>(std::min<std::int64_t>(count, 1'000'000'000)));
        write_signature_sides(in, g, sides_, c.out, c.page_tree, font_object, [&](std::int64_t side) {
            if (side % 50 != 0) return;
            c.user.set_progress_value(static_cast<int>(std::min<std::int64_t>(side, 1'000'000'000)));
            c.user.repaint();
        });
        return std::nullopt;
    };
    return write_copy(pdf_out, options, phase, user, [&](const std::string& name) {
        const std::string note = signature_turn_note(backing, ".\r");
        return signature_created_text(name) + (note.empty() ? "" : "\r" + note + ".");
    });
}

signature_tool make_signature_engine(app_state& state) {
    return {signature_tool_description(),
            std::make_unique<signature_engine>(state, base::default_system_clock())};
}

signature_tool make_signature_lite_engine(app_state& state) {
    return {signature_tool_description(),
            std::make_unique<signature_engine>(state, base::default_system_clock(), true)};
}

}  // namespace orvane
