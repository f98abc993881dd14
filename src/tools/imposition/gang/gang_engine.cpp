#include "tools/imposition/gang/gang_engine.h"

#include "geometry/number_text.h"
#include "pdf/copy_writer.h"
#include "pdf/font_writer.h"
#include "pdf/form_object.h"
#include "pdf/object_text.h"
#include "pdf/page_reader.h"
#include "pdf/page_rewrite.h"
#include "tools/frame/tool_run.h"
#include "tools/imposition/gang/gang_sizes.h"

namespace orvane {

namespace {

std::string halved(std::string_view field) {
    return geometry::fixed_number(geometry::read_number(field) / 2, 2);
}

}  // namespace

pdf::reader_options gang_reader_options() {
    pdf::reader_options o;
    o.depth = pdf::analysis_depth::per_page;
    o.reserve_page_numbers = true;
    o.check_pages = true;
    o.diff_size_every_page = true;
    o.sizes = pdf::size_range::minimum_and_maximum;
    o.filter_missing_by_catalog = false;
    return o;
}

std::string gang_layout_suffix(gang_type type) {
    switch (type) {
        case gang_type::size_wise: return "_gang_size";
        case gang_type::height_wise: return "_gang_height";
        case gang_type::width_wise: return "_gang_width";
    }
    return "_gang_height";
}

std::string gang_side_suffix(const gang_settings& settings, gang_side side) {
    if (side == gang_side::back || settings.back) return "_back";
    if (settings.two_sided()) return "_front";
    return {};
}

std::filesystem::path gang_output_path(const std::filesystem::path& pdf_in, const gang_settings& settings,
                                       gang_side side) {
    return output_name(pdf_in, gang_layout_suffix(settings.type) + gang_side_suffix(settings, side) + ".pdf");
}

std::string gang_no_page_text(const std::filesystem::path& pdf_in, const std::filesystem::path& output) {
    return "No page of " + pdf_in.filename().string() + " fits on the sheet, so " +
           output.filename().string() + " was not written.";
}

std::vector<gang_page> gang_pages(const pdf::reader_state& reader) {
    std::vector<gang_page> pages;
    pages.reserve(reader.pages.size());
    for (std::size_t i = 0; i < reader.pages.size(); ++i) {
        gang_page p;
        p.form = pdf::reference_number(reader.pages[i]);
        if (i < reader.page_dim.size()) {
            if (const auto box = pdf::read_box(reader.page_dim[i])) {
                p.left = box->left;
                p.bottom = box->bottom;
                p.width = box->width;
                p.height = box->height;
            }
        }
        pages.push_back(p);
    }
    return pages;
}

gang_settings gang_pass_settings(const gang_settings& settings, gang_side side) {
    gang_settings s = settings;
    if (s.turn) {
        s.sh_wd = halved(s.sh_wd);
        s.prt_wd = halved(s.prt_wd);
    }
    if (side == gang_side::back) {
        s.back = true;
        s.front = false;
    }
    return s;
}

gang_pass_layout lay_out_gang_pass(const gang_settings& settings, geometry::unit u,
                                   const std::vector<gang_page>& pages, gang_side side,
                                   const sheets::plate& plate) {
    gang_pass_layout pass;
    pass.settings = gang_pass_settings(settings, side);
    // The back of a two-sided run is laid out as its front and each place
    // then takes the page after the front's: so every back lies behind its
    // front in every packing, whatever sizes the back pages have.
    gang_backing backing;
    backing.paired = settings.two_sided();
    if (settings.two_sided() && side == gang_side::back) backing.partner = 1;
    gang_settings& laid = pass.settings;
    pass.details = get_gang_details(laid, pages, backing.partner != 0 ? gang_side::front : side, u);
    if (!pass.details.error.empty()) return pass;
    switch (laid.type) {
        case gang_type::height_wise:
            pass.sheet = gang_pack_rows(laid, u, pages, pass.details.pages_no, backing);
            break;
        case gang_type::width_wise:
            pass.sheet = gang_pack_columns(laid, u, pages, pass.details.pages_no, backing);
            break;
        case gang_type::size_wise: {
            gang_size_options size_options;
            size_options.backing = backing;
            auto sized = gang_pack_sizes_with_room(laid, u, pages, pass.details,
                                                   gang_block_edges(laid, u, pass.details, plate), plate,
                                                   size_options);
            pass.block = sized.block;
            pass.sheet = std::move(sized.sheet);
            break;
        }
    }
    // The order the back's pages took their places in.
    for (std::int64_t& i : pass.details.pages_no) i += backing.partner;
    return pass;
}

gang_file_result write_gang_file(pdf::reader_state& reader, const std::filesystem::path& pdf_in,
                                 const gang_settings& settings, geometry::unit u, gang_side side,
                                 const gang_file_options& options, base::user_port& user,
                                 bool& filter_warning) {
    gang_file_result result;
    result.output = gang_output_path(pdf_in, settings, side);
    if (reader.pages.empty()) {
        user.message("Not a valid PDF.");
        return result;
    }
    // The layout works on its own copy: a turned sheet and a halved width
    // never reach the caller's settings, so nothing has to be turned back.
    const std::vector<gang_page> pages = gang_pages(reader);
    gang_pass_layout pass = lay_out_gang_pass(settings, u, pages, side, options.plate);
    result.details = std::move(pass.details);
    if (!result.details.error.empty()) {
        user.message(result.details.error);
        return result;
    }
    const gang_settings& laid = pass.settings;
    result.sheet = std::move(pass.sheet);
    // A sheet without a page is no output: it would replace an earlier
    // output with a blank sheet.
    if (result.sheet.ups.empty()) {
        user.message(gang_no_page_text(pdf_in, result.output));
        return result;
    }
    if (laid.type == gang_type::size_wise) {
        sheets::description_fields fields;
        const std::string file_name = pdf_in.filename().string();
        fields.file_name = file_name;
        fields.side = 1;
        fields.side_count = 1;
        fields.date = options.date;
        result.sheet.content =
            gang_furniture(laid, u, result.details, pass.block, options.plate, fields) + result.sheet.content;
    }

    // The back file's new objects lie three numbers above the front file's.
    const std::int64_t shift = side == gang_side::back ? 3 : 0;
    pdf::copy_writer_options copy;
    copy.catalog = pdf::imposition_catalog(3 + shift);
    copy.pages = pdf::page_handling::form_object;
    copy.layout_caption = "Generating Gang Up details.";
    copy.tool_caption = "Creating Ups";
    copy.ignore_bookmarks = options.ignore_bookmarks;
    if (!options.filters.empty()) copy.forms.filters = options.filters;

    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        std::int64_t last = c.state.last_obj + shift;
        const std::int64_t font =
            pdf::write_font(c.out, pdf::bold_mark_font(), pdf::font_numbering::standard, last);
        const std::int64_t tree = last;
        gang_page_extras extras;
        if (laid.type == gang_type::size_wise) {
            extras.font_object = font;
            if (options.plate.chosen()) {
                extras.plate_x = options.plate.pl_x;
                extras.plate_y = options.plate.pl_y;
            }
        }
        c.out.write_object(tree, pdf::without_final_cr(gang_page_tree_text(tree)));
        c.out.write_object(tree + 1,
                           pdf::without_final_cr(gang_sheet_page_text(laid, u, tree, pages, extras)));
        c.out.write_object(tree + 2,
                           pdf::without_final_cr(gang_content_object_text(tree + 2, result.sheet.content)));
        return std::nullopt;
    };
    const auto written = pdf::write_copy(result.output, reader, copy, phase, user, filter_warning);
    result.written = written.written;
    return result;
}

}  // namespace orvane
