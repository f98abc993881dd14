#include "tools/pages/duplicate/duplicate_engine.h"

#include <vector>

#include "pdf/copy_writer.h"
#include "pdf/form_object.h"
#include "pdf/form_page.h"
#include "pdf/page_closure.h"
#include "pdf/page_labels.h"
#include "pdf/page_reader.h"
#include "pdf/page_rewrite.h"
#include "tools/imposition/imposition_writer.h"
#include "tools/pages/page_tool_common.h"
#include "tools/pages/rotate/rotate_engine.h"

namespace orvane {

namespace {

std::string_view page_number_text(std::string_view page_ref) {
    return page_ref.substr(0, page_ref.find(' '));
}

}  // namespace

tool_description duplicate_tool_description() {
    tool_description t;
    t.key = "duplicate";
    t.title = "Duplicate Page";
    t.caption = "Duplicate Pages";
    t.prompt = "Select PDF files to duplicate pages";
    t.suffix = "_duplicated.pdf";
    t.plural_prefix = "Pages duplicated from ";
    t.plural_text = " files.";
    t.help_key = "help_duplicate";
    t.drag = drag_test::first_dots;
    return t;
}

std::string duplicate_page_text(std::int64_t last_obj, std::int64_t k, std::string_view page_ref,
                                const geometry::rect& box) {
    pdf::form_page_input page;
    page.number = last_obj + 2 * k;
    page.parent = last_obj + 1;
    page.width = box.width();
    page.height = box.height();
    page.form = page_number_text(page_ref);
    page.contents = page.number + 1;
    return pdf::form_page_text(page);
}

std::string duplicate_stream_text(std::int64_t last_obj, std::int64_t k, std::string_view page_ref) {
    return pdf::stream_object_text(last_obj + 2 * k + 1,
                                   "/P" + std::string(page_number_text(page_ref)) + " Do ", "\r");
}

duplicate_engine::duplicate_engine(app_state& state) : step_engine(state, rotate_reader_options()) {}

write_outcome duplicate_engine::write_pdf(const std::filesystem::path&, const std::filesystem::path& pdf_out,
                                          base::user_port& user) {
    write_outcome outcome;
    const auto count = static_cast<std::int64_t>(reader_.pages.size());
    const std::vector<bool> selected = duplicate_selection(settings_.pg_no, count);
    const std::int64_t copies = duplicate_copies(settings_.times);
    const std::vector<std::size_t> order =
        duplicate_order(selected, copies, settings_.page_wise, settings_.delete_others);
    if (auto message = duplicate_check(copies, order.size())) {
        user.message(*message);
        return outcome;
    }

    // The object selection: what the kept pages and the catalog reach,
    // inherited resources included; the page tree nodes never.
    reader_.got_objects.clear();
    reader_.got_set.clear();
    pdf::object_number_set keep;
    const std::vector<bool> kept = duplicate_kept(selected, settings_.delete_others);
    for (std::size_t p = 0; p < reader_.pages.size(); ++p) {
        if (kept[p]) pdf::add_page_closure(reader_, reader_.pages[p].number, user, keep);
    }
    if (const auto root = pdf::trailer_root(reader_.trailer_object); root && root->number > 0) {
        pdf::add_closure(reader_, root->number, user, keep);
    }
    reader_.got_objects.clear();
    reader_.got_set.clear();

    pdf::copy_writer_options options = imposition_writer_options(state_, 1, "Writing duplicate pages");
    options.keep_object = [&keep](std::int64_t n) { return keep.count(n) != 0; };
    // Every copy keeps the label of the page it copies.
    if (auto labels =
            pdf::carried_page_labels(reader_, std::vector<std::int64_t>(order.begin(), order.end())))
        options.catalog.set_entries.emplace_back("PageLabels", std::move(*labels));
    // New page k (from 1) is object last + 2k.
    const std::vector<std::string> new_pages = numbered_references(reader_.last_obj + 2, 2, order.size());
    // Each copy draws its page's form where it stands.
    carry_named_destinations(options, reader_, user, std::vector<std::int64_t>(order.begin(), order.end()),
                             new_pages, std::vector<drawn_page>(order.size()));

    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        const std::int64_t last = c.state.last_obj;
        const auto total = static_cast<std::int64_t>(order.size());
        write_kids_tree(c.out, last + 1, new_pages);
        for (std::int64_t k = 1; k <= total; ++k) {
            const std::size_t p = order[static_cast<std::size_t>(k - 1)];
            c.out.write_object(last + 2 * k,
                               duplicate_page_text(last, k, c.state.pages[p].text(), c.state.page_dim[p]));
            c.out.write_object(last + 2 * k + 1, duplicate_stream_text(last, k, c.state.pages[p].text()));
        }
        return std::nullopt;
    };
    return write_copy(pdf_out, options, phase, user, [this](const std::string& name) {
        return name + " file created with page duplicated " + settings_.times.text() + " times.";
    });
}

duplicate_tool make_duplicate_engine(app_state& state) {
    return {duplicate_tool_description(), std::make_unique<duplicate_engine>(state)};
}

}  // namespace orvane
