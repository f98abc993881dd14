#include "tools/pages/page_tool_common.h"

#include <array>
#include <charconv>
#include <cmath>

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

namespace {

// A page's /Annots on one line, as the page object written names it.
std::string annots_of(pdf::reader_state& state, std::int64_t number, base::user_port& user) {
    if (pdf::get_object(state, number, user).empty()) return {};
    const pdf::pdf_object* annots = pdf::cached_object(state, number).get("Annots");
    return annots ? pdf::one_line_value(annots->source()) : std::string();
}

}  // namespace

void write_text_object(pdf::pdf_output& out, std::int64_t number, std::string_view text) {
    out.write_object(number, pdf::without_final_cr(text));
}

pdf::copy_writer_options form_object_options(std::string caption, const std::vector<std::string>& filters) {
    pdf::copy_writer_options options;
    options.catalog = pdf::bookmark_keeping_catalog(1);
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
    options.copy_object = [c](std::int64_t n, std::string_view t) { return c->copy_object(n, t); };
    pdf::add_appearance_copies(*c, options);
    return carry;
}

std::string forms_page_object(std::int64_t number, std::int64_t parent, std::string_view annots, double width,
                              double height, pdf::pdf_object xobjects, std::int64_t contents) {
    pdf::new_page page;
    page.number = number;
    page.parent = parent;
    page.media = pdf::sheet_box(width, height);
    if (!annots.empty()) page.annots = pdf::pdf_object::of(std::string(annots));
    page.resources = pdf::page_resources(0, std::move(xobjects));
    page.contents = {contents};
    return pdf::page_object_text(std::move(page)) + "\r";
}

std::string form_page_object(std::int64_t number, std::int64_t parent, std::string_view annots, double width,
                             double height, std::string_view src, std::int64_t contents) {
    const std::int64_t form = src.empty() ? 0 : static_cast<std::int64_t>(geometry::read_number(src));
    return forms_page_object(number, parent, annots, width, height,
                             pdf::named_references("P", std::array{form}), contents);
}

std::vector<std::string> numbered_references(std::int64_t first, std::int64_t step, std::size_t count) {
    std::vector<std::string> refs;
    refs.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        refs.push_back(std::to_string(first + step * static_cast<std::int64_t>(k)) + " 0 R");
    return refs;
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

    const std::int64_t tree = reader.last_obj + 1;
    const auto new_pages = numbered_references(tree + 1, 2, n);
    auto mapping = pdf::page_mapping::one_to_one(reader.pages, new_pages, links.per_page);
    const auto carry = page_tool_carry_over(reader, user, state.ignore_bookmarks, std::move(mapping),
                                            std::move(links), options);
    // An annotation that pages placed differently share takes a copy per
    // placement, numbered after the new pages.
    carry->number_copies_from(tree + 1 + 2 * static_cast<std::int64_t>(n));
    std::vector<std::optional<std::string>> placed_annots(n);
    for (std::size_t k = 0; k < n; ++k) placed_annots[k] = carry->page_annotations(k, new_pages[k]);

    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        write_kids_tree(c.out, tree, new_pages);
        for (std::size_t k = 0; k < n; ++k) {
            const std::int64_t source = c.state.pages[k].number;
            const std::string src = std::to_string(source);
            const std::string annots =
                placed_annots[k] ? *placed_annots[k] : annots_of(c.state, source, c.user);
            const std::int64_t page_number = tree + 1 + 2 * static_cast<std::int64_t>(k);
            write_text_object(c.out, page_number,
                              job.page_object(k, page_number, tree, annots, src, page_number + 1));
            c.out.add_stream({page_number + 1, 0}, {}, job.content(k, src, boxes[k]),
                             pdf::stream_line_end::in_bytes);
        }
        return std::nullopt;
    };
    const auto result = pdf::write_copy(pdf_out, reader, options, phase, user, state.filter_warning);
    return result.written;
}

}  // namespace orvane
