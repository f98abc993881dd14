/*
 * Turns each input PDF into an imposed copy with one page per sheet side. check_run validates the
 * settings and empties the book list; check_file then settles the blanks of one input and stores
 * plan_ and sec_details_. write_pdf draws from that stored plan, so it has to follow a successful
 * check of the same file. A copy that was written adds its book to the list, and after_run saves
 * the list when Auto blanks is ticked.
 */
#include "tools/imposition/centre_pin/centre_pin_engine.h"

#include <vector>

#include "geometry/fitting.h"
#include "geometry/page_limit.h"
#include "pdf/object_text.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/font_writer.h"
#include "pdf/writer/form_object.h"
#include "tools/imposition/cell_centring.h"
#include "tools/imposition/centre_pin/centre_pin_marks.h"
#include "tools/imposition/centre_pin/centre_pin_sheet.h"
#include "tools/imposition/imposition_writer.h"

namespace orvane {

namespace {

// The cell: the size most pages share.
std::optional<geometry::rect> cell_box(const pdf::reader_state& reader) {
    // cell_page returns an index into page_dim, so an empty list has to leave before the lookup.
    if (reader.page_dim.empty()) return std::nullopt;
    return reader.page_dim[geometry::cell_page(reader.page_dim)];
}

}  // namespace

tool_description centre_pin_tool_description() {
    tool_description t;
    t.key = "centre_pin";
    t.title = "Centre Pin Books & Sections";
    t.caption = "Impose Pages";
    t.prompt = "Select PDF files to be modified";
    t.suffix = std::string(centre_pin_suffix);
    t.plural_text = " files imposed.";
    t.help_key = "help_centre_pin";
    t.drag = drag_test::first_dots;
    return t;
}

centre_pin_engine::centre_pin_engine(app_state& state)
    : form_step_engine(state, own_numbers_reader_options()) {
    // The engine starts where the window's opening leaves the form, so a
    // replayed step applies its line over the same values with or without a
    // window.
    form().open();
}

centre_pin_form centre_pin_engine::form(centre_pin_form::custom_color custom) {
    return centre_pin_form(settings_, view_, geometry::unit_from_text(state_.pref_unit), std::move(custom));
}

std::optional<std::string> centre_pin_engine::check_run() {
    // Cleared here and at the start of analyze_file and check_file, so a question declined earlier
    // cannot make stops_run() end a later run or file.
    stopped_ = false;
    // Every length and count reads whole or is refused naming it.
    const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
    centre_pin_form::table().hold_typed_units(settings_, u);
    if (auto m = centre_pin_form::table().typed_refusal(settings_, u); !m.empty()) return m;
    // The note size has its own reader because the field may hold a size and an angle, as in
    // "40,90". An empty field is refused only when there is a note text.
    if (auto m = read_note_size(settings_.note_size, !settings_.note_text.empty()).refusal; !m.empty())
        return m;
    auto refusal = centre_pin_check(settings_);
    // Emptied only after every check has passed: a refused run leaves the list of the run before
    // it in book_list().
    if (!refusal) books_.clear();
    return refusal;
}

bool centre_pin_engine::analyze_file(base::file_bytes mb, base::user_port& user) {
    stopped_ = false;
    return reader_engine::analyze_file(std::move(mb), user);
}

bool centre_pin_engine::check_file(base::user_port& user) {
    stopped_ = false;
    // Dropped before the first refusal, so a file turned down below cannot leave the previous
    // book's plan behind; write_pdf refuses a plan without pages.
    plan_ = {};
    sec_details_.clear();
    // Comes before cell_box, which takes the size of one page for the whole book.
    if (auto cell = one_size_cell_of(reader_.page_dim, geometry::unit_from_text(state_.pref_unit));
        !cell.refusal.empty()) {
        user.message(cell.refusal);
        return false;
    }
    const auto box = cell_box(reader_);
    if (reader_.pages.empty() || !box) {
        user.message("Not a valid PDF.");
        return false;
    }
    // A bleed that leaves no page is refused before any question is asked.
    if (auto refusal = centre_pin_bleed_check(settings_, geometry::unit_from_text(state_.pref_unit), *box)) {
        user.message(*refusal);
        return false;
    }
    const auto count = static_cast<std::int64_t>(reader_.pages.size());
    const std::int64_t blank_no = centre_pin_blank_count(settings_, count);
    // Declining the blanks is the one refusal that sets stopped_ and so ends the run through
    // stops_run(). The others return false with stopped_ still clear.
    if (!settings_.auto_blanks && blank_no >= 1 && !user.question(centre_pin_blank_question(blank_no))) {
        user.message(centre_pin_blank_refusal(blank_no));
        stopped_ = true;
        return false;
    }
    sec_details_ = centre_pin_summary(settings_, count, blank_no);

    std::vector<std::int64_t> pages;
    pages.reserve(reader_.pages.size());
    for (const auto& ref : reader_.pages) pages.push_back(ref.number);
    plan_ = plan_centre_pin(settings_, std::move(pages), blank_no);
    if (!plan_.error.empty()) {
        user.message(plan_.error);
        return false;
    }
    const auto frame =
        centre_pin_frame_for(settings_, geometry::unit_from_text(state_.pref_unit), *box, {}, plan_.nosec);
    if (auto refusal = centre_pin_creep_check(frame, plan_)) {
        user.message(*refusal);
        return false;
    }
    // A sheet no reader shows is refused, naming the pages it is made for.
    if (auto refusal = geometry::sheet_past_readers(frame.sheet_wd, frame.sheet_ht,
                                                    geometry::unit_from_text(state_.pref_unit),
                                                    geometry::page_size{box->width(), box->height()});
        !refusal.empty()) {
        user.message(refusal);
        return false;
    }
    return true;
}

void centre_pin_engine::after_run(const std::vector<std::filesystem::path>& inputs, base::user_port& user) {
    // The empty test protects back(). Inputs from several folders still give one list, in the
    // folder of the last input.
    if (!settings_.auto_blanks || inputs.empty()) return;
    books_.write(inputs.back().parent_path(), user);
}

write_outcome centre_pin_engine::write_pdf(const std::filesystem::path& pdf_in,
                                           const std::filesystem::path& pdf_out, base::user_port& user) {
    write_outcome outcome;
    const auto box = cell_box(reader_);
    if (!box || plan_.pages.empty() || !plan_.error.empty()) {
        user.message("Not a valid PDF.");
        return outcome;
    }
    const std::string file_name = pdf_in.filename().string();
    const geometry::unit unit = geometry::unit_from_text(state_.pref_unit);
    auto frame = centre_pin_frame_for(settings_, unit, *box, file_name, plan_.nosec);
    frame.centring = cell_centring(
        reader_.pages, [&](std::size_t k) -> const geometry::rect& { return reader_.page_dim[k]; },
        box->width(), box->height());

    pdf::copy_writer_options options = imposition_writer_options(state_, "Writing Page Arrangements");
    carry_sheet_destinations(options, reader_, user);
    // The turn is worked out now and captured by value, so the callback holds no reference to the
    // local frame.
    options.back_turn = [turn = centre_pin_turn(frame)] { return turn_edge_of(turn); };

    // Captures this function's locals by reference, so write_copy has to run it before it returns.
    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        const std::int64_t font_obj = pdf::write_font(c.out, pdf::regular_mark_font()).number;
        const auto sides = static_cast<std::int64_t>(plan_.sides.size());
        c.user.set_progress_value(0);
        // Side indexes start at 0, so 8 sides give a maximum of 7. The cap keeps the value within
        // an int.
        c.user.set_progress_maximum(static_cast<int>(std::min<std::int64_t>(sides - 1, 1'000'000'000)));
        centre_pin_sheet_input in{settings_, frame, plan_, c.page_tree.number, font_obj, {}};
        // The note is placed within one page's width and height, not the sheet's, and vertical
        // sheets get none. measure_note returns nothing for an empty text.
        if (frame.horizontal) {
            if (const auto note = measure_note(settings_, unit, frame.pg_width, frame.pg_height))
                in.note = draw_note(*note);
        }
        // One object serves all sides, since it counts the sides within a section from call to
        // call. Making it inside the callback would restart that count on every side.
        centre_pin_side_marks marks(settings_, unit, frame, sides);
        const centre_pin_side_blocks blocks = [&](std::string& content, std::int64_t side,
                                                  std::int64_t section) {
            marks.append(content, side, section);
        };
        write_centre_pin_sheets(
            in, c.out,
            [&](std::int64_t side) {
                // Repainting on every 50th side only keeps the display from slowing a long book.
                if (side % 50 != 0) return;
                c.user.set_progress_value(static_cast<int>(std::min<std::int64_t>(side, 1'000'000'000)));
                c.user.repaint();
            },
            blocks);
        return std::nullopt;
    };
    outcome = write_copy(pdf_out, options, phase, user, [this, &frame](const std::string& name) {
        std::string mess = "Imposed file " + name + " created.";
        if (!sec_details_.empty()) mess += "\rSection details : " + sec_details_;
        mess += "\r" + std::string(sheet_turn_text(centre_pin_turn(frame))) + ".";
        return mess;
    });
    // Uses the plan's page count, blanks included, rather than the input's. A copy that was not
    // written is not listed.
    if (outcome.written) books_.add(static_cast<std::int64_t>(plan_.pages.size()), file_name);
    return outcome;
}

centre_pin_tool make_centre_pin_engine(app_state& state) {
    return {centre_pin_tool_description(), std::make_unique<centre_pin_engine>(state)};
}

}  // namespace orvane
