#include "tools/pages/page_tool_common.h"

#include <array>
#include <charconv>
#include <cmath>
#include <span>

#include "geometry/number_text.h"
#include "pdf/object.h"
#include "pdf/object_cache.h"
#include "pdf/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/page_reader.h"
#include "pdf/page_tree_writer.h"
#include "pdf/page_writer.h"
#include "state/app_state.h"

namespace orvane {

pdf::pdf_object carried_annotations(pdf::reader_state& state, std::int64_t number, base::user_port& user) {
    const pdf::pdf_object* page = pdf::reported_object(state, number, user);
    if (!page) return {};
    const pdf::pdf_object* annots = page->get("Annots");
    if (!annots) return {};
    // On one line, whatever lines and comments stood in the source: a
    // comment would run over the page's entries after it.
    const auto joined = [](const pdf::pdf_object& value) {
        return value.is_reference() ? value : pdf::pdf_object::parse_owned(pdf::one_line_value(value.source()));
    };
    if (!annots->is_array()) return joined(*annots);
    pdf::pdf_object items = pdf::pdf_object::array(pdf::made_blanks::between, annots->items().size());
    for (const pdf::pdf_object& item : annots->items()) items.push_back(joined(item));
    return items;
}

pdf::copy_writer_options form_object_options(std::string caption, const std::vector<std::string>& filters) {
    pdf::copy_writer_options options;
    options.catalog = pdf::bookmark_keeping_catalog();
    options.pages = pdf::page_handling::form_object;
    options.tool_caption = std::move(caption);
    if (!filters.empty()) options.forms.filters = filters;
    // These tools keep each page's annotations on its new page.
    options.forms.draw_annotations = false;
    return options;
}

void write_kids_tree(pdf::pdf_output& out, std::int64_t tree, const std::vector<std::string>& pages) {
    std::vector<pdf::reference> kids;
    kids.reserve(pages.size());
    for (const std::string& page : pages) {
        pdf::reference kid;
        std::from_chars(page.data(), page.data() + page.size(), kid.number);
        kids.push_back(kid);
    }
    out.add_page_tree({tree, 0}, kids);
}

std::unique_ptr<pdf::carry_over> page_tool_carry_over(pdf::reader_state& state, base::user_port& user,
                                                      bool ignore_bookmarks, pdf::page_mapping mapping,
                                                      pdf::link_options links,
                                                      pdf::copy_writer_options& options) {
    auto carry = std::make_unique<pdf::carry_over>(state, user);
    if (!ignore_bookmarks) {
        carry->get_dests(true);
        carry->import_bm();
    }
    carry->set_mapping(std::move(mapping));
    carry->set_link_options(std::move(links));
    options.ignore_bookmarks = ignore_bookmarks;
    pdf::carry_over* c = carry.get();
    options.copy_object = [c](std::int64_t n, pdf::carried_object& object) { c->copy_object(n, object); };
    pdf::add_appearance_copies(*c, options);
    return carry;
}

pdf::new_page forms_drawing_page(pdf::reference parent, pdf::pdf_object annots, double width, double height,
                                 pdf::pdf_object xobjects, pdf::reference contents) {
    pdf::new_page page;
    page.parent = parent.number;
    page.media = pdf::sheet_box(width, height);
    page.annots = std::move(annots);
    page.resources = pdf::page_resources(0, std::move(xobjects));
    page.contents = {contents.number};
    return page;
}

pdf::new_page form_drawing_page(pdf::reference parent, pdf::pdf_object annots, double width, double height,
                                std::int64_t form, pdf::reference contents) {
    return forms_drawing_page(parent, std::move(annots), width, height,
                              pdf::named_references("P", std::array{form}), contents);
}

pdf::reader_options page_size_reader_options(double min_start) {
    pdf::reader_options o;
    o.depth = pdf::analysis_depth::per_page;
    o.reserve_page_numbers = true;
    o.check_pages = true;
    o.sizes = pdf::size_range::minimum_and_maximum;
    o.diff_size_every_page = true;
    o.size_max_start = 0;
    o.size_min_start = min_start;
    return o;
}

bool page_has_size(double width, double height) {
    const auto written = [](double side) {
        return std::isfinite(side) && side > 0 && geometry::fixed_number(side, 3) != "0.000";
    };
    return written(width) && written(height);
}

bool write_form_pages(const std::filesystem::path& pdf_out, pdf::reader_state& reader, app_state& state,
                      base::user_port& user, const form_pages_job& job) {
    const std::size_t n = reader.pages.size();
    std::vector<geometry::rect> boxes(n);
    auto options = form_object_options(job.caption, state.filters);
    const std::vector<pdf::placement> forms = pdf::page_form_placements(reader, options.forms, user);
    pdf::link_options links;
    links.per_page.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const geometry::rect& box = reader.page_dim[k];
        if (!page_has_size(box.width(), box.height())) {
            user.message("Page " + std::to_string(k + 1) + " has no width or height: the file is not " +
                         job.done + ".");
            return false;
        }
        boxes[k] = box;
        const auto drawn = job.place(k, box);
        if (!drawn) return false;
        links.per_page[k] = pdf::placed_link(pdf::then(forms[k], *drawn));
    }

    pdf::object_numbers numbers = pdf::new_object_names(reader, options);
    options.names = &numbers;
    const auto sheets = numbers.reserve_sheets(n);
    const std::vector<pdf::reference>& new_pages = sheets.pages;
    auto mapping = pdf::page_mapping::one_to_one(reader.pages, new_pages, links.per_page);
    const auto carry = page_tool_carry_over(reader, user, state.ignore_bookmarks, std::move(mapping),
                                            std::move(links), options);
    // An annotation that pages placed differently share takes a copy per
    // placement, numbered after the new pages.
    carry->number_copies_from(numbers);
    std::vector<std::optional<pdf::pdf_object>> placed_annots(n);
    for (std::size_t k = 0; k < n; ++k) placed_annots[k] = carry->page_annotations(k, new_pages[k]);

    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        c.out.add_page_tree(c.page_tree, sheets.pages);
        for (std::size_t k = 0; k < n; ++k) {
            const std::int64_t source = c.state.pages[k].number;
            pdf::pdf_object annots =
                placed_annots[k] ? std::move(*placed_annots[k]) : carried_annotations(c.state, source, c.user);
            const sheet_size size = job.page_size(k);
            c.out.add_page(sheets.pages[k], form_drawing_page(c.page_tree, std::move(annots), size.width,
                                                              size.height, source, sheets.contents[k]));
            c.out.add_stream(sheets.contents[k], {}, job.content(k, std::to_string(source), boxes[k]),
                             pdf::stream_line_end::in_bytes);
        }
        return std::nullopt;
    };
    const auto result = pdf::write_copy(pdf_out, reader, options, phase, user, state.filter_warning);
    return result.written;
}

}  // namespace orvane
