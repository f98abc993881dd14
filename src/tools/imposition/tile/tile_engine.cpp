#include "tools/imposition/tile/tile_engine.h"

#include <array>
#include <span>
#include <vector>

#include "base/limits.h"
#include "base/step_runs.h"
#include "pdf/carry/carry_plan.h"
#include "pdf/page/form_page.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/font_writer.h"
#include "pdf/writer/form_object.h"
#include "tools/imposition/imposition_writer.h"
#include "tools/imposition/sheet_turn.h"
#include "tools/imposition/tile/tile_drawings.h"
#include "tools/imposition/tile/tile_pages.h"

namespace orvane {

tool_description tile_tool_description() {
    tool_description t;
    t.key = "tile";
    t.title = "Tile Pages";
    // The window opens with "Tile Pages"; after each file it reads "Tiled Pages".
    t.caption = "Tiled Pages";
    t.prompt = "Select PDF files to tile";
    t.plural_text = " files tiled.";
    t.help_key = "help_tile";
    t.drag = drag_test::first_dots;
    return t;
}

std::filesystem::path tile_output_name(const std::filesystem::path& pdf_in) {
    return output_name(pdf_in, "_tiled.pdf");
}

std::string tile_created_text(std::string_view output_name) {
    return "Tiled " + std::string(output_name) + " file created.";
}

tile_presets tile_presets_of(const app_state& state) {
    return {&state.default_group_name, &state.default_group_val};
}

tile_engine::tile_engine(app_state& state)
    : reader_engine(state, reporting_quiet_walk_reader_options()),
      settings_(tile_open_settings(tile_presets_of(state), geometry::unit_from_text(state.pref_unit))) {}

geometry::unit tile_engine::unit() const { return geometry::unit_from_text(state_.pref_unit); }

void tile_engine::load_script(base::line_reader& script) {
    read_step_line(script, [this](std::string_view line, const value_decoder& decode) {
        apply_tile_line(settings_, line, tile_presets_of(state_), unit(), decode);
    });
}

void tile_engine::write_script(base::line_writer& script) { write_tile_step(script, settings_); }

std::optional<std::string> tile_engine::check_run() {
    std::string m = tile_settings_refusal(settings_, unit());
    if (m.empty()) return std::nullopt;
    return m;
}

write_outcome tile_engine::write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path&,
                                     base::user_port& user) {
    write_outcome outcome;
    if (reader_.pages.empty()) {
        user.message("Not a valid PDF.");
        return outcome;
    }
    const geometry::unit u = unit();
    // The plan comes before anything is written, so a grid that cannot be
    // made leaves an earlier output as it was. The boxes serve the plan
    // alone and are let go once it is made: they take 32 bytes a page.
    // A back turned to stand in its front's shape is only found with
    // Duplex; without it no page turns, and no table of turns is kept.
    std::vector<int> degrees;
    tile_pages_plan plan;
    {
        std::vector<geometry::rect> boxes = reader_.page_dim.to_vector();
        boxes.resize(reader_.pages.size());
        // A back that stands in its front's shape only turned a quarter (a
        // portrait page's back stored /Rotate 90) is tiled so, its form
        // turned as back_head_turn gives for its stored turn, so that its
        // tiles stand behind its front's: the grid sees it in its front's
        // shape.
        if (settings_.duplex) {
            degrees.assign(boxes.size(), 0);
            const std::vector<int> turns = stored_back_turns(
                reader_, boxes.size(), [&](std::size_t k) -> const geometry::rect& { return boxes[k]; },
                user);
            for (std::size_t k = 1; k < turns.size(); k += 2) {
                const geometry::rect& front = boxes[k - 1];
                if (back_stand_in(front.width(), front.height(), boxes[k].width(), boxes[k].height()) !=
                    back_stand::turned)
                    continue;
                degrees[k] = 360 - back_head_turn(turns[k]);
                boxes[k] = boxes[k].swapped();
            }
        }
        plan = plan_tile_pages(boxes, settings_, u, settings_.duplex,
                               several_inputs() ? pdf_in.filename().string() : std::string());
    }
    if (plan.grids.empty()) {
        user.message(plan.message);
        return outcome;
    }
    // With Duplex a last page that no page backs gives each of its tiles a
    // blank back, so that no tile is printed behind another.
    const std::size_t blanks = tile_blank_backs(plan.grids, settings_.duplex);
    // At most: a page per tile and, where every page's grid is its own, a
    // drawing per tile too; one per blank back; and per page its node (or
    // resources) and its label: a file that would run past the table's
    // limit stops here rather than after writing most of it.
    double tiles = 0;
    for (std::size_t p = 0; p < plan.grids.size(); ++p)
        tiles += static_cast<double>(plan.grids[p].tile_count);
    const double objects = static_cast<double>(reader_.last_obj) + 4 + 2.0 * tiles +
                           static_cast<double>(blanks) + 2.0 * static_cast<double>(reader_.pages.size());
    if (objects > static_cast<double>(base::limits::max_output_object_number)) {
        user.message("The tiled file would need more than " +
                     std::to_string(base::limits::max_output_object_number) +
                     " objects. Use a larger print size or fewer pages.");
        return outcome;
    }
    grids_ = std::move(plan.grids);
    if (plan.switched) switched_ = true;

    const std::filesystem::path pdf_out = tile_output_name(pdf_in);

    // The page tree takes the first number the source leaves free; the mark
    // font takes the output document's next numbers after it.
    pdf::copy_writer_options options = imposition_writer_options(state_, "Writing Tile objects.");
    carry_sheet_destinations(options, reader_, user);
    // Each tile shows its page once; the places of a page's tiles are kept
    // as one run, so no room is asked for them.

    const tile_sheet sheet = tile_sheet_values(settings_, u);
    const bool labelled = pdf::carry_plan(reader_).has_labels();
    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        const std::int64_t font = pdf::write_font(c.out, pdf::regular_mark_font()).number;
        const auto pages = static_cast<std::int64_t>(c.state.pages.size());
        // The tile pages take numbers in turn, counted from the first:
        // nothing is kept for a tile once written.
        const auto tile_count = static_cast<std::size_t>(tiles);
        const std::int64_t first = c.out.reserve().number;
        for (std::size_t k = 1; k < tile_count; ++k) c.out.reserve();
        const auto tile_page_at = [first](std::size_t k) {
            return pdf::reference{first + static_cast<std::int64_t>(k), 0};
        };
        std::vector<pdf::reference> blank_pages(blanks);
        for (pdf::reference& b : blank_pages) b = c.out.reserve();
        // Room in the table for every object still to come, so that a long
        // file's table grows once: a page a tile, a resource dictionary and
        // a label a source page, a few streams a grid.
        c.out.expect_objects(c.out.entries().size() + tile_count + blanks +
                             3 * static_cast<std::size_t>(pages) + c.state.entries.size() + 64);
        // Without Duplex each page's tiles stand under a node of their own,
        // which gives them their sheet and resources; the Duplex order
        // takes the tiles of two pages in turn, listed flat. The nodes
        // take numbers in turn too, so neither list is kept.
        const bool nodes = !settings_.duplex;
        std::int64_t first_node = 0;
        const auto node_at = [&first_node](std::size_t p) {
            return pdf::reference{first_node + static_cast<std::int64_t>(p), 0};
        };
        if (nodes) {
            if (pages > 0) first_node = c.out.reserve().number;
            for (std::int64_t p = 1; p < pages; ++p) c.out.reserve();
            c.out.add_page_tree(c.page_tree, static_cast<std::size_t>(pages), node_at,
                                static_cast<std::int64_t>(tile_count));
            // The tiles stand in the order they are written, which is all
            // a carried destination asks; the labels that follow the pages
            // read the order listed.
            if (options.places && labelled) {
                base::step_runs order;
                for (std::size_t t = 0; t < tile_count; ++t) order.push_back(tile_page_at(t).number);
                options.places->note_tree(std::move(order));
            }
        } else {
            tile_kid_walk walk(grids_, settings_.duplex);
            c.out.add_page_tree(c.page_tree, walk.count(), [&](std::size_t k) {
                const std::size_t t = walk.at(k);
                return t < tile_count ? tile_page_at(t) : blank_pages[t - tile_count];
            });
        }
        c.user.set_progress_value(0);
        c.user.set_progress_maximum(c.state.entries.empty() ? 0
                                                            : static_cast<int>(c.state.entries.size() - 1));
        tile_drawings drawings(c.out, sheet);
        std::size_t k = 0;
        for (std::int64_t p = 0; p < pages; ++p) {
            const std::int64_t number = c.state.pages[static_cast<std::size_t>(p)].number;
            const tile_grid& grid = grids_[static_cast<std::size_t>(p)];
            const int turn = degrees.empty() ? 0 : degrees[static_cast<std::size_t>(p)];
            // The tiles of one page name the same font and form: one
            // resource dictionary serves them all, and one stream the
            // label's part that names the page.
            pdf::reference resources;
            if (nodes) {
                std::vector<pdf::reference> kids(static_cast<std::size_t>(grid.tile_count));
                for (std::size_t t = 0; t < kids.size(); ++t) kids[t] = tile_page_at(k + t);
                c.out.add(node_at(static_cast<std::size_t>(p)),
                          tile_page_node(c.page_tree, kids, sheet, tile_resources(font, number)));
            } else {
                resources = c.out.add(tile_resources(font, number));
            }
            std::array<pdf::reference, 2> contents{};
            const std::size_t listed = sheet.labels ? 2 : 1;
            if (sheet.labels)
                contents[1] =
                    c.out.add_stream({}, tile_page_label_content(p), pdf::stream_line_end::in_bytes);
            const std::vector<pdf::reference>& drawn =
                drawings.of(grid, turn, sheet.labels ? tile_label_lead(p) : 0);
            for (std::int64_t r = 0; r < grid.rows; ++r) {
                for (std::int64_t col = 0; col < grid.cols; ++col, ++k) {
                    contents[0] = drawn[static_cast<std::size_t>(r * grid.cols + col)];
                    const std::span<const pdf::reference> listing(contents.data(), listed);
                    pdf::new_page tile =
                        nodes ? tile_page_under_node(node_at(static_cast<std::size_t>(p)), listing, sheet)
                              : tile_page(c.page_tree, listing, font, sheet, number, resources);
                    tile.shows.push_back(tile_shown(grid, sheet, number, r, col, turn));
                    c.out.add_page(tile_page_at(k), std::move(tile));
                }
            }
        }
        for (const pdf::reference& b : blank_pages) c.out.add_page(b, tile_blank_page(c.page_tree, sheet));
        return std::nullopt;
    };
    // A back's tiles stand behind its front's mirrored across the columns:
    // the sheets turn over their side edge. A file of one page has no back.
    const sheet_turn turn =
        settings_.duplex && reader_.pages.size() >= 2 ? sheet_turn::side : sheet_turn::none;
    options.back_turn = [turn] { return turn_edge_of(turn); };
    const std::size_t page_count = reader_.pages.size();
    write_outcome written =
        write_copy(pdf_out, options, phase, user, [turn, blanks, page_count](const std::string& name) {
            return tile_created_text(name) + sheet_turn_line(turn) +
                   (blanks > 0 ? "\r" + tile_blank_backs_text(page_count) : std::string());
        });
    if (written.written) written.summary_line = sheet_turn_sentence(turn);
    // The window asks only for the first page's grid: the others go.
    grids_ = tile_grids(std::vector<tile_grid>{grids_.front()});
    return written;
}

tile_tool make_tile_engine(app_state& state) {
    return {tile_tool_description(), std::make_unique<tile_engine>(state)};
}

}  // namespace orvane
