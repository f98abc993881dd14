#include "tools/pages/blank_pages/blank_pages_engine.h"

#include <algorithm>

#include "geometry/rect.h"
#include "pdf/carry/carry_plan.h"
#include "pdf/carry/copy_carry.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/page_view.h"
#include "pdf/writer/copy_writer.h"

namespace orvane {

pdf::reader_options blank_pages_reader_options(bool quiet) {
    pdf::reader_options o;
    o.depth = pdf::analysis_depth::page_walk;
    o.check_pages = !quiet;
    o.rotation_swap = false;
    o.filter_missing_by_catalog = false;
    o.size_walk_caption = false;
    o.captions = !quiet;
    return o;
}

tool_description blank_pages_tool_description() {
    tool_description t;
    t.key = "blank_page";
    t.title = "Blank Pages";
    t.caption = "Add Blank Pages";
    t.prompt = "Select PDF files to insert blank pages";
    t.suffix = "_blank.pdf";
    t.plural_text = " files created with blank pages.";
    t.help_key = "help_blank";
    t.drag = drag_test::first_dots;
    return t;
}

blank_pages_engine::blank_pages_engine(app_state& state) : step_engine(state, blank_pages_reader_options()) {}

bool blank_pages_engine::check_file(base::user_port& user) {
    if (!several_paper_sizes()) return true;
    user.message(blank_pages_different_sizes_text);
    return false;
}

write_outcome blank_pages_engine::write_pdf(const std::filesystem::path& pdf_in,
                                            const std::filesystem::path& pdf_out, base::user_port& user) {
    write_outcome outcome;
    if (reader_.pages.empty() || reader_.page_dim.empty()) {
        user.message("Not a valid PDF.");
        return outcome;
    }
    const blank_order order = blank_pages_order(settings_, static_cast<std::int64_t>(reader_.pages.size()));
    if (!order.error.empty()) {
        // Of several files, the one refused is named.
        std::string error = order.error;
        constexpr std::string_view this_file = "this file";
        if (const auto at = error.find(this_file); several_inputs() && at != std::string::npos)
            error.replace(at, this_file.size(), pdf_in.filename().string());
        user.message(error);
        return outcome;
    }
    // Every blank page turns as the first page does, its own /Rotate or an
    // inherited one, by the one reader of a page's turn.
    const int turn = pdf::page_view(reader_, reader_.pages.front().number, user).turn();
    const geometry::rect box = reader_.page_dim.front();

    const pdf::carry_plan plan(reader_);
    pdf::copy_writer_options options;
    options.catalog.kind = pdf::output_kind::pages_remapped;
    // The source's pages keep their labels; a blank takes none of theirs.
    plan.set_page_labels(options.catalog, order.kids);
    plan.set_viewer_preferences(options.catalog, order.kids);
    // Every page stays the object it was: the article threads' beads stay
    // on their pages.
    options.catalog.threads_kept = true;
    options.pages = pdf::page_handling::page_parent_only;
    options.tool_caption = "Writing Blank pages";
    // Blanks put between the pages move none of them: the outline leads
    // where it led and is carried whatever the main menu's box says.
    options.ignore_bookmarks = false;
    // Each page stays its own object under the new tree, so a destination
    // that names it by reference leads there as it stands; one that gives
    // its page as a number would count the blanks put in before it, and is
    // written as a reference to the page it numbers.
    pdf::page_mapping mapping = pdf::page_mapping::one_to_one(reader_.pages, reader_.pages);
    mapping.take_generations(reader_);
    plan.hook(mapping, options);

    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        // The kids are the source pages and the blanks, which are numbered
        // after the tree in kid order: the output hands its numbers out one
        // after the other, so blank j is the first blank's number and j
        // more, and no list of them is kept.
        const auto blank_count =
            std::count_if(order.kids.begin(), order.kids.end(), [](std::int64_t k) { return k < 0; });
        std::int64_t first_blank = 0;
        for (std::int64_t j = 0; j < blank_count; ++j) {
            const pdf::reference blank = c.out.reserve();
            if (j == 0) first_blank = blank.number;
        }
        // Kid i is read in turn, counting the blanks before it as it goes.
        std::size_t counted = 0;
        std::int64_t blanks_before = 0;
        const auto kid_at = [&](std::size_t i) -> pdf::reference {
            if (i < counted) counted = 0, blanks_before = 0;
            for (; counted < i; ++counted)
                if (order.kids[counted] < 0) ++blanks_before;
            const std::int64_t k = order.kids[i];
            return k < 0 ? pdf::reference{first_blank + blanks_before, 0}
                         : c.state.pages[static_cast<std::size_t>(k)];
        };
        c.out.add_page_tree(c.page_tree, order.kids.size(), kid_at);
        for (std::int64_t j = 0; j < blank_count; ++j)
            c.out.add_page({first_blank + j, 0}, blank_page(c.page_tree, box, turn));
        return std::nullopt;
    };
    return write_copy(pdf_out, options, phase, user,
                      [](const std::string& name) { return name + " file created with blank pages."; });
}

blank_pages_tool make_blank_pages_engine(app_state& state) {
    return {blank_pages_tool_description(), std::make_unique<blank_pages_engine>(state)};
}

}  // namespace orvane
