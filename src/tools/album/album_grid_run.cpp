#include "tools/album/album_grid_run.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/file_io.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "geometry/page_list.h"
#include "geometry/units.h"
#include "images/exif_orientation.h"
#include "pdf/page/page_writer.h"
#include "tools/album/album_grid.h"
#include "tools/album/album_marks.h"
#include "tools/album/album_writer.h"

namespace orvane {

namespace {
double V(std::string_view t) { return geometry::read_number(t); }
// A length of the settings, exactly (the run has held every text ending in
// a unit's name as the length it names).
double exact(const geometry::held_length& l) { return l.number(); }
}  // namespace

album_run_result album_grid_run(album_settings& s, const album_list& list, const std::string& unit_text,
                                std::vector<std::string>& saved, const album_run_ports& ports) {
    base::user_port& user = ports.user;
    album_run_result result;
    const auto& rows = list.rows();
    const auto& files = list.files();
    const geometry::unit unit = geometry::unit_from_text(unit_text);
    // A length typed or recorded with a unit's name is the length it names.
    album_settings_table().hold_typed_units(s, unit);
    // The grid's cells step by the album size's exact points.
    auto pts = [&](const geometry::held_length& t) { return std::fabs(geometry::to_points(exact(t), unit)); };

    // Rows and columns must make a grid before anything else happens.
    const bool no_sheet = s.sh_wd.empty() && s.sh_ht.empty();
    auto grid = read_album_grid(s.rows, s.columns);
    if (!grid) {
        user.message("Invalid grid.");
        return result;
    }
    // A page list that names no page of the album, before any question.
    if (auto refusal = scripts::page_list_refusal_of(album_settings_table(), s, list.total_pages())) {
        user.message(*refusal);
        return result;
    }

    if (!album_confirm_warnings(rows, user)) return result;

    // The grid pages print no description, but the template is filled in
    // all the same, as the album window keeps it.
    album_fill_job_data(s, ports);

    const std::int64_t total_pages = list.total_pages();
    std::string s_pages;
    if (s.opa) s_pages = geometry::fenced_page_list(s.ex_pages, total_pages, geometry::others_word::as_typed);
    const geometry::page_selection opa_pages(s_pages);
    album_saved_pages recorded(saved);
    const auto selected = album_select_pages(s.select_pages, total_pages, saved, user);
    if (!selected) return result;
    const std::vector<std::string>& pdf_pages = *selected;
    const auto& pgi = list.pgi();
    const auto& pgs = list.pgs();
    auto album_page = [&](std::string_view text) -> std::int64_t {
        const auto n = static_cast<std::int64_t>(std::trunc(V(text)));
        return n >= 1 && n < static_cast<std::int64_t>(pgi.size()) ? n : 0;
    };
    std::vector<int> pdf_jpegs;
    for (const auto& p : pdf_pages) {
        const std::int64_t a = album_page(p);
        if (a == 0) continue;
        const int r = static_cast<int>(pgi[a]);
        if (std::find(pdf_jpegs.begin(), pdf_jpegs.end(), r) == pdf_jpegs.end()) pdf_jpegs.push_back(r);
    }
    std::sort(pdf_jpegs.begin(), pdf_jpegs.end());
    // Without a sheet a grid page is one album page in size and holds one
    // cell: the cells are ordered for that grid, so no selected page is left
    // in a cell that is never drawn.
    const album_grid_size g = no_sheet ? album_grid_size{1, 1} : *grid;
    const std::vector<std::string> cells = album_grid_cells(pdf_pages, g);

    const auto file = album_output_file(s, list, ports);
    if (!file) return result;
    const std::filesystem::path pdf_out = *file;

    // Every image is read and checked before the file is opened.
    auto read = album_read_images(rows.size(), pdf_jpegs, files, s.blanks != 0, ports);
    if (!read) return result;
    std::vector<album_image> images = std::move(*read);

    // The logo is written as object 8, as in every album file, but a grid
    // page never draws it and so does not list it.
    std::optional<album_logo> logo;
    if (!album_read_logo(s.logo, logo, user)) return result;

    album_progress progress(user, files.size());
    album_file out(pdf_out);
    out.open_without_tree(logo ? &*logo : nullptr, s.color_profile == 0);
    std::vector<std::int64_t> imgo(rows.size(), -1);
    for (int r : pdf_jpegs) {
        progress.at_row(static_cast<std::size_t>(r));
        if (!images[r].bytes) continue;
        imgo[r] = out.image(images[r].bytes->view(), images[r].width, images[r].height, images[r].components,
                            s.color_profile == 0);
    }
    const auto sheets = out.reserve_pages(cells.size());
    out.page_tree(sheets.pages);

    // Without a sheet the grid pages take the album size.
    const geometry::rect box =
        no_sheet ? pdf::sheet_box(pts(s.alb_wd), pts(s.alb_ht)) : pdf::sheet_box(pts(s.sh_wd), pts(s.sh_ht));
    const std::string flood = s.flood ? album_fill_colour(s.fill_col) + " k 0 0 " +
                                            geometry::stream_number(pts(s.sh_wd)) + " " +
                                            geometry::stream_number(pts(s.sh_ht)) + " re f\r"
                                      : std::string();
    for (std::size_t k = 0; k < cells.size(); ++k) {
        std::vector<std::optional<album_grid_cell_image>> page_cells;
        pdf::pdf_object resources = pdf::pdf_object::dictionary(pdf::made_blanks::after_each);
        std::vector<int> listed;
        const auto fields = base::blank_fields(cells[k]);
        for (int i = 0; i < g.rows * g.columns; ++i) {
            const std::int64_t a = i < static_cast<int>(fields.size()) ? album_page(fields[i]) : 0;
            // A page beyond the list, or a blank row, leaves its cell empty.
            if (a == 0 || files[pgi[a]].empty() || imgo[pgi[a]] < 0) {
                page_cells.emplace_back();
                continue;
            }
            const int r = static_cast<int>(pgi[a]);
            album_grid_cell_image cell;
            cell.row = r;
            cell.npg_width = geometry::to_points(rows[r].length(1, unit).value_or(0), unit);
            cell.npg_height = geometry::to_points(rows[r].length(2, unit).value_or(0), unit);
            cell.parts = album_split_pages(rows[r]);
            cell.part = static_cast<int>(pgs[a]);
            // Each cell shows its part of the picture as a viewer shows it.
            const int orient = s.check_orientation ? images[r].orient : 1;
            cell.turn = images::exif_unit_matrix(orient);
            page_cells.push_back(cell);
            if (std::find(listed.begin(), listed.end(), r) == listed.end()) {
                listed.push_back(r);
                resources.set("Im" + std::to_string(r), pdf::pdf_object::reference_to(imgo[r]));
            }
        }
        std::string content = album_grid_content(page_cells, g.columns, pts(s.alb_wd), pts(s.alb_ht), flood);
        if (s.opa && opa_pages.selects(static_cast<std::int64_t>(k) + 1)) {
            content += "\r" + album_opa_circles(
                                  {s.sh_wd, s.sh_ht, s.s_margin, s.t_margin, s.opa_dia, s.w_margin, unit});
        }
        out.page_with(sheets.pages[k], sheets.contents[k], box, std::move(resources), content);
    }
    if (const auto error = progress.close(out)) {
        user.message(*error);
        return result;
    }
    // A grid album ends without a result message.
    result.finished = true;
    recorded.keep();
    result.written.push_back(pdf_out);
    return result;
}

}  // namespace orvane
