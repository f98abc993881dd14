#include "tools/album/album_run.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_set>

#include "base/file_io.h"
#include "base/limits.h"
#include "base/list_text.h"
#include "base/setting_flags.h"
#include "base/text_compare.h"
#include "frame/tool_run.h"
#include "geometry/colors.h"
#include "geometry/number_text.h"
#include "geometry/page_list.h"
#include "geometry/units.h"
#include "images/exif_orientation.h"
#include "images/jpeg_header.h"
#include "pdf/page/fonts.h"
#include "tools/album/album_description.h"
#include "tools/album/album_marks.h"
#include "tools/album/album_writer.h"

namespace orvane {

namespace {

// A length of the settings, exactly (the run has held every text ending in
// a unit's name as the length it names).
double exact(const geometry::held_length& l) { return l.number(); }
// The same in points; a size or margin that holds no sign takes its length.
double points_of(const geometry::held_length& l, geometry::unit u) {
    return std::fabs(geometry::to_points(exact(l), u));
}
// A field's exact length, nothing for an empty field.
std::optional<double> given(const geometry::held_length& l) {
    if (l.empty()) return std::nullopt;
    return exact(l);
}

// Album page numbers as ranges, a long list cut with a count: a record of
// thousands of saved pages would make the box taller than the screen.
std::string page_ranges(const std::vector<std::string>& pages) {
    std::vector<std::int64_t> numbers;
    numbers.reserve(pages.size());
    for (const std::string& p : pages) {
        std::int64_t n = 0;
        const auto [end, error] = std::from_chars(p.data(), p.data() + p.size(), n);
        if (error == std::errc() && end == p.data() + p.size()) numbers.push_back(n);
    }
    return base::number_ranges_text(std::move(numbers));
}

}  // namespace

std::optional<std::string> album_file_name(const std::string& album_name, const std::string& select_pages) {
    std::string pages = base::replace_all(base::replace_all(select_pages, ",", "_"), ":", " to ");
    std::string name = album_name + "_" + pages + ".pdf";
    if (!base::is_safe_file_name(name)) return std::nullopt;
    return name;
}

std::string album_image_file_name(const std::string& jpeg_name) {
    const std::size_t at = base::find_ignoring_case(jpeg_name, ".jp");
    return jpeg_name.substr(0, at) + ".pdf";
}

std::optional<std::vector<std::string>> album_select_pages(const std::string& select_pages,
                                                           std::int64_t total_pages,
                                                           std::vector<std::string>& saved,
                                                           base::user_port& user) {
    std::vector<std::string> pdf_pages;
    {
        const std::string fenced =
            geometry::fenced_page_list(select_pages, total_pages, geometry::others_word::all_pages);
        if (fenced.size() >= 2) {
            for (auto p : base::split_text(std::string_view(fenced).substr(1, fenced.size() - 2), ',')) {
                pdf_pages.emplace_back(p);
            }
        }
    }
    auto remove_saved = [&] {
        for (const auto& p : saved) {
            auto it = std::find(pdf_pages.begin(), pdf_pages.end(), p);
            if (it != pdf_pages.end()) pdf_pages.erase(it);
        }
    };
    if (base::same_text(select_pages, "All") && !saved.empty()) {
        if (saved.size() == pdf_pages.size()) {
            user.message("All pages have already been saved.");
            if (!user.question("Save all pages ?")) return std::nullopt;
        } else {
            user.message("The following pages have already been saved.\r" + page_ranges(saved));
            if (user.question("Save only remaining pages ?")) remove_saved();
        }
    }
    if (base::same_text(select_pages, "Others")) remove_saved();
    if (pdf_pages.size() >= 2) {
        std::vector<std::string> repeated;
        for (const auto& p : pdf_pages) {
            if (std::find(saved.begin(), saved.end(), p) == saved.end()) {
                saved.push_back(p);
            } else {
                repeated.push_back(p);
            }
        }
        if (!base::same_text(select_pages, "All") && !repeated.empty()) {
            user.message("These pages have already been saved.\r" + page_ranges(repeated));
            if (!user.question("Proceed ?")) return std::nullopt;
        }
    }

    return pdf_pages;
}

std::optional<album_pixel_size> album_checked_size(album_pixel_size header, album_pixel_size decoded) {
    const bool width_agrees = decoded.width == header.width && decoded.height != header.height;
    const bool turned_agrees = decoded.height == header.width && decoded.width != header.height;
    if (!width_agrees && !turned_agrees) return std::nullopt;
    return decoded;
}

std::optional<album_image> album_read_image(const std::filesystem::path& file, const album_run_ports& ports) {
    base::user_port& user = ports.user;
    album_image im;
    im.bytes = base::map_file(file);
    const images::jpeg_header header =
        im.bytes ? images::read_jpeg_header(im.bytes->view()) : images::jpeg_header{};
    // A file cut off inside its picture data would show a grey remainder.
    if (!header.frame || header.frame->width < 1 || !header.scan_complete) {
        user.message(file.filename().string() + " is not a readable JPEG file.");
        return std::nullopt;
    }
    im.width = header.frame->width;
    im.height = header.frame->height;
    // A header that disagrees with the decoded picture (a height given
    // later in the file, a damaged frame) is corrected from the picture.
    if (ports.decoded_size) {
        if (const auto decoded = ports.decoded_size(file)) {
            if (const auto fixed = album_checked_size({im.width, im.height}, *decoded)) {
                user.message("Warning. Please Check image size in final output.");
                im.width = fixed->width;
                im.height = fixed->height;
            }
        }
    }
    if (im.width < 1 || im.height < 1) {
        user.message(file.filename().string() + " is not a readable JPEG file.");
        return std::nullopt;
    }
    im.components = header.frame->components;
    if (im.components != 1 && im.components != 3 && im.components != 4) {
        user.message("Warning. Image has an unsupported Color Space.\rPlease check final output.");
        im.components = 3;
    }
    im.orient = header.orientation;
    if (header.x_resolution > 0) im.x_res = static_cast<int>(std::lround(header.x_resolution));
    if (header.y_resolution > 0) im.y_res = static_cast<int>(std::lround(header.y_resolution));
    return im;
}

std::optional<std::vector<album_image>> album_read_images(std::size_t count, const std::vector<int>& rows,
                                                          const std::vector<std::filesystem::path>& files,
                                                          bool keep_blanks, const album_run_ports& ports) {
    std::vector<album_image> images(count);
    for (int r : rows) {
        if (files[r].empty()) {
            if (!keep_blanks) return std::nullopt;
            continue;
        }
        auto im = album_read_image(files[r], ports);
        if (!im) return std::nullopt;
        images[r] = std::move(*im);
    }
    return images;
}

std::string album_fill_colour(const std::string& fill_col) {
    const auto parts = base::blank_fields(fill_col);
    bool sound = parts.size() == 4;
    for (auto p : parts) {
        const auto v = geometry::whole_number(p);
        sound = sound && v && *v >= 0 && *v <= 1;
    }
    return sound ? fill_col : "0 0 0 1";
}

bool album_read_logo(const std::string& path, std::optional<album_logo>& logo, base::user_port& user) {
    logo.reset();
    if (path.empty()) return true;
    const auto bytes = base::read_file(path);
    const images::jpeg_header header = bytes ? images::read_jpeg_header(*bytes) : images::jpeg_header{};
    if (!header.frame || header.frame->width < 1 || header.frame->height < 1 || !header.scan_complete) {
        user.message(std::filesystem::path(path).filename().string() + " is not a readable JPEG file.");
        return false;
    }
    album_logo l;
    l.bytes = *bytes;
    l.width = header.frame->width;
    l.height = header.frame->height;
    l.components =
        header.frame->components == 1 || header.frame->components == 4 ? header.frame->components : 3;
    logo = std::move(l);
    return true;
}

std::optional<std::filesystem::path> album_output_file(album_settings& s, const album_list& list,
                                                       const album_run_ports& ports) {
    const std::string name = ports.ask_album_name ? ports.ask_album_name(s.album_name) : s.album_name;
    if (name.empty()) return std::nullopt;
    const auto file_name = album_file_name(name, s.select_pages);
    if (!file_name) {
        ports.user.message("The album name \"" + name + "\" cannot be used as a file name.");
        return std::nullopt;
    }
    s.album_name = name;
    return list.parent_folder() / *file_name;
}

album_margins album_page_margins(const album_settings& s, geometry::unit unit) {
    auto pts = [&](const geometry::held_length& t) { return points_of(t, unit); };
    album_margins m;
    const double D = pts(s.desc_margin);
    switch (s.desc_loc) {
        case 1: m.tdm = D; break;
        case 2: m.dm = D, m.tdm = D; break;
        default: m.dm = D; break;
    }
    m.bm = pts(s.bind_margin);
    m.in_binding = s.desc_loc == 3;
    if (m.in_binding) {
        m.bm = std::max(m.bm, m.dm);
        m.dm = 0;
    }
    return m;
}

std::optional<album_page_room> album_page_room_of(const album_settings& s, geometry::unit unit) {
    if (s.sh_wd.empty() || s.sh_ht.empty()) return std::nullopt;
    // The sheet and margins as the page content reads them, in points.
    const double W = points_of(s.sh_wd, unit), H = points_of(s.sh_ht, unit);
    const double L = geometry::to_points(exact(s.left_margin), unit),
                 T = geometry::to_points(exact(s.top_margin), unit);
    const album_margins m = album_page_margins(s, unit);
    const bool horizontal = s.hor_ver == 0;
    album_cut_mark_geometry g;
    g.cut_marks = s.cut_marks;
    g.desc_loc = static_cast<album_desc_place>(std::clamp(s.desc_loc, 0, 3));
    g.horizontal = horizontal;
    g.dm = m.dm, g.tdm = m.tdm, g.bm = m.bm;
    const album_mark_reach reach = album_cut_mark_reach(g);
    const double ends = std::max(reach.below, reach.above);
    double width = 0, height = 0;
    if (horizontal) {
        // The block is a page's part of the picture with the binding margin
        // beside it and the description bands under and over it.
        width = W - m.bm - (s.left_margin.empty() ? 2 * reach.side : L + reach.side);
        const double bands = m.dm + m.tdm;
        if (s.left_margin.empty() && s.top_margin.empty() && s.centre_image) {
            // The picture itself is centred; its bands stand out either side.
            height = std::min(H - 2 * (m.dm + reach.below), H - 2 * (m.tdm + reach.above));
        } else if (s.top_margin.empty()) {
            height = H - bands - 2 * ends;
        } else {
            height = H - T - bands - reach.below;
        }
    } else {
        // The description band beside the picture, the binding margin under
        // or over the page's part of it, the top margin from either edge.
        width = W - m.dm - (s.left_margin.empty() ? 2 * reach.side : L + reach.side);
        height = H - m.bm - (s.top_margin.empty() ? 2 * ends : T + ends);
    }
    // The room exactly: a row fitted to it holds that exact size behind the
    // two decimals its cells show.
    auto in_unit = [&](double points) { return std::max(0.0, geometry::from_points(points, unit)); };
    return album_page_room{in_unit(width), in_unit(height)};
}

std::optional<std::string> album_off_page_refusal(const album_settings& s, const album_list& list,
                                                  geometry::unit unit) {
    // A size no length is named before any row is measured against its page.
    if (auto refusal = album_row_length_refusal(list.rows(), unit)) return refusal;
    const auto room = album_page_room_of(s, unit);
    if (!room) return std::nullopt;
    std::vector<std::string> lines;
    const auto& rows = list.rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (album_row_fits(rows[r], *room, s.hor_ver == 0, unit)) continue;
        lines.push_back("Row " + std::to_string(r + 1) + " (" +
                        (rows[r].blank() ? std::string("blank page") : rows[r].cells[0]) + ") is " +
                        rows[r].cells[1] + " x " + rows[r].cells[2] + ", larger than its page.");
    }
    if (lines.empty()) return std::nullopt;
    const base::cut_list cut = base::cut_list_text(lines, "\r", base::limits::max_listed_lines,
                                                   base::limits::max_listed_lines_chars);
    return base::with_left_out_line(cut, " more row is larger than its page.",
                                    " more rows are larger than their pages.") +
           "\rPlease give these rows a size that fits the sheet.";
}

bool album_confirm_warnings(const std::vector<album_row>& rows, base::user_port& user) {
    // As many as the lines the list showed: a marked row holds one or more,
    // a line telling of many rows counts once, and a row marked by an
    // earlier fit holds one of its own.
    std::unordered_set<std::uint64_t> lines;
    std::int64_t bold = 0;
    for (const album_row& r : rows) {
        if (!r.bold) continue;
        if (r.warning_lines.empty()) ++bold;
        for (const std::uint64_t line : r.warning_lines)
            if (lines.insert(line).second) ++bold;
    }
    if (bold == 1) return user.question("There is one warning. Proceed ?");
    if (bold > 1) return user.question("There are " + std::to_string(bold) + " warnings. Proceed ?");
    return true;
}

album_progress::album_progress(base::user_port& user, std::size_t files) : user_(user), several_(files >= 2) {
    if (several_) {
        user_.set_progress_maximum(static_cast<int>(files));
        user_.set_progress_visible(true);
    } else {
        user_.set_progress_visible(false);
    }
}

void album_progress::at_row(std::size_t row) {
    if (!several_) return;
    user_.set_progress_value(static_cast<int>(row) + 1);
    user_.repaint();
}

std::optional<std::string> album_progress::close(album_file& out) {
    user_.set_caption("Writing Cross Reference Table");
    user_.repaint();
    auto error = out.close();
    user_.set_caption("Convert JPEG to PDF");
    user_.set_progress_value(0);
    user_.set_progress_visible(false);
    return error;
}

void album_fill_job_data(album_settings& s, const album_run_ports& ports) {
    if (s.desc.find('{') == std::string::npos || !ports.fill_variables) return;
    s.desc = ports.fill_variables("Data for Job Description", s.desc);
}

album_run_result album_run(album_settings& s, const album_list& list, const std::string& unit_text,
                           std::vector<std::string>& saved, const album_run_ports& ports,
                           std::optional<std::vector<std::string>> selected) {
    base::user_port& user = ports.user;
    album_run_result result;
    const auto& rows = list.rows();
    const auto& files = list.files();
    const geometry::unit unit = geometry::unit_from_text(unit_text);
    // A length typed or recorded with a unit's name is the length it names.
    album_settings_table().hold_typed_units(s, unit);

    // A picture larger than its sheet would lose its edges, marks and
    // description off the page: such a run is refused, naming the rows.
    if (auto refusal = album_off_page_refusal(s, list, unit)) {
        user.message(*refusal);
        return result;
    }

    std::int64_t total_pages = 0;
    for (const auto& r : rows) total_pages += album_split_pages(r);
    if (auto refusal = scripts::page_list_refusal_of(album_settings_table(), s, total_pages)) {
        user.message(*refusal);
        return result;
    }

    // 9. to 12. The selection and the saved-pages record, before any other
    // question: a run that would write pages already saved says so before
    // the warnings and the album name are asked for.
    album_saved_pages recorded(saved);
    if (!selected) selected = album_select_pages(s.select_pages, total_pages, saved, user);
    if (!selected) return result;
    const std::vector<std::string>& pdf_pages = *selected;

    // 1. Warnings the list carries.
    if (!album_confirm_warnings(rows, user)) return result;

    // 2. Album name and file.
    std::filesystem::path pdf_out;
    const bool combined = s.combine_jpegs;
    if (combined) {
        const auto file = album_output_file(s, list, ports);
        if (!file) return result;
        pdf_out = *file;
    }

    // 3. Job data.
    album_fill_job_data(s, ports);

    // 5. Margins, 6. binding offset, 7. pages and start side.
    const album_margins margins = album_page_margins(s, unit);
    const double dm = margins.dm, tdm = margins.tdm, bm = margins.bm;
    const bool in_binding = margins.in_binding;
    double bmd = 0;
    const bool horizontal = s.hor_ver == 0;
    if ((!s.bind_margin.empty() || in_binding) && !rows.empty()) {
        const bool first_split = rows[0].cells[4] == "2";
        bmd = horizontal ? (first_split || s.even_start ? bm : 0) : (first_split ? 0 : bm);
    }
    std::string odd_even = s.even_start ? "o" : "e";
    std::string s_pages;
    if (s.opa) s_pages = geometry::fenced_page_list(s.ex_pages, total_pages, geometry::others_word::as_typed);
    const geometry::page_selection opa_pages(s_pages);

    // 14. The rows with a selected page.
    std::vector<int> pdf_jpegs;
    {
        std::int64_t c = 0;
        for (std::size_t r = 0; r < files.size() && r < rows.size(); ++r) {
            for (std::int64_t k = 1; k <= album_split_pages(rows[r]); ++k) {
                ++c;
                if (std::find(pdf_pages.begin(), pdf_pages.end(), std::to_string(c)) != pdf_pages.end() &&
                    std::find(pdf_jpegs.begin(), pdf_jpegs.end(), static_cast<int>(r)) == pdf_jpegs.end()) {
                    pdf_jpegs.push_back(static_cast<int>(r));
                }
            }
        }
    }

    // Every image to be written is read and checked first, so that the
    // predicted page tree always matches the pages written, and a blank row
    // that stops the run does so before anything is opened.
    auto read = album_read_images(rows.size(), pdf_jpegs, files, s.blanks != 0, ports);
    if (!read) return result;
    std::vector<album_image> images = std::move(*read);

    // The logo, read and checked like the images.
    std::optional<album_logo> logo;
    if (!album_read_logo(s.logo, logo, user)) return result;
    const album_logo_size logo_size =
        logo ? album_logo_drawing_size(*logo, points_of(s.bind_margin, unit), horizontal) : album_logo_size{};

    // The run's pages.
    // What the descriptions share stands for the whole run, the data file's
    // lines among it; each page then sets only its own place and numbers.
    album_desc_page dp;
    pdf::unprintable_characters unprintable;
    dp.desc = s.desc;
    dp.album_name = s.album_name;
    dp.select_pages = s.select_pages;
    dp.total_pages = total_pages;
    dp.date = !ports.date.empty() ? ports.date : base::current_date_string(base::system_clock());
    dp.var_page = s.var_page;
    dp.var_data = s.var_data;
    dp.font_size = s.font_size;
    dp.desc_loc = s.desc_loc;
    dp.dm = dm, dp.tdm = tdm;
    dp.bm = bm;
    std::int64_t c_page = 0, r_page = 0;
    const album_image* last_picture = nullptr;
    std::unique_ptr<album_file> out;
    std::filesystem::path current_out;
    std::size_t unwritten = 0;  // files begun and not written
    const std::string fill_col = album_fill_colour(s.fill_col);
    auto advance = [&](int count) {
        for (int k = 0; k < count; ++k) {
            odd_even = odd_even == "o" ? "e" : "o";
            if (bm > 0 || in_binding) bmd = bmd == bm ? 0 : bm;
            ++c_page;
        }
    };
    auto start_file = [&](const std::filesystem::path& target, const std::vector<album_row_pages>& layout) {
        out = std::make_unique<album_file>(target);
        current_out = target;
        out->open(album_page_refs(layout, pdf_pages, logo.has_value()), logo ? &*logo : nullptr,
                  s.color_profile == 0);
    };
    album_progress progress(user, files.size());
    auto finish_file = [&]() -> bool {
        auto error = progress.close(*out);
        out.reset();
        if (error) {
            user.message(*error);
            ++unwritten;
            return false;
        }
        result.written.push_back(current_out);
        return true;
    };

    auto note_row = [&](std::size_t u) {
        result.row_outputs.push_back(result.written.empty() ? files[u] : result.written.back());
    };
    for (std::size_t u = 0; u < rows.size() && u < files.size(); ++u) {
        if (u > 0) note_row(u - 1);
        progress.at_row(u);
        const int parts = album_split_pages(rows[u]);
        const bool chosen =
            std::find(pdf_jpegs.begin(), pdf_jpegs.end(), static_cast<int>(u)) != pdf_jpegs.end();
        if (!chosen) {
            advance(std::max(parts, 0));
            continue;
        }
        const bool has_image = !files[u].empty();
        if (!has_image && !combined) {
            // A blank row has no name to give a file of its own.
            advance(std::max(parts, 0));
            continue;
        }
        const album_image* im = has_image ? &images[u] : nullptr;
        if (im) last_picture = im;
        // A blank row has no picture to turn: its page keeps the size its row
        // gives, whatever the picture before it was.
        const int orient = im && s.check_orientation ? im->orient : 1;
        // Opening the file.
        if (!out) {
            std::vector<album_row_pages> layout;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const bool in_file = combined ? std::find(pdf_jpegs.begin(), pdf_jpegs.end(),
                                                          static_cast<int>(r)) != pdf_jpegs.end()
                                              : r == u;
                layout.push_back({!files[r].empty(), album_split_pages(rows[r]), in_file});
            }
            start_file(combined ? pdf_out
                                : list.parent_folder() / album_image_file_name(files[u].filename().string()),
                       layout);
        }
        const double cw = rows[u].length(1, unit).value_or(0), ch = rows[u].length(2, unit).value_or(0);
        const double npg_w = geometry::to_points(cw, unit);
        const double npg_h = geometry::to_points(ch, unit);
        double ssm = 0, sbm = 0;
        if (last_picture) {
            // The row's size is the page's, which shows the picture upright;
            // the list warns of the resolution this placement draws at.
            const album_image& p = *last_picture;
            const album_placement placed =
                album_place_picture(cw, ch,
                                    album_shown_picture({p.width, p.height, p.x_res, p.y_res, p.orient},
                                                        images::exif_swaps_sides(orient)),
                                    s.fit != 0, unit);
            ssm = placed.ssm;
            sbm = placed.sbm;
        }
        std::optional<std::int64_t> image_no;
        if (im)
            image_no =
                out->image(im->bytes->view(), im->width, im->height, im->components, s.color_profile == 0);
        const album_box box =
            horizontal ? album_page_box(npg_w, npg_h, parts, bm, dm, tdm, given(s.sh_wd), given(s.sh_ht),
                                        unit, orient, s.check_orientation)
                       : album_page_box_vertical(npg_w, npg_h, parts, bm, dm, given(s.sh_wd), given(s.sh_ht),
                                                 unit, orient, s.check_orientation);
        for (int k = 1; k <= parts; ++k) {
            if (horizontal) {
                advance(1);
            } else {
                // The vertical pages turn the binding side whenever a binding
                // margin is typed at all.
                odd_even = odd_even == "o" ? "e" : "o";
                if (!s.bind_margin.empty() || in_binding) bmd = bmd == bm ? 0 : bm;
                ++c_page;
            }
            if (std::find(pdf_pages.begin(), pdf_pages.end(), std::to_string(c_page)) == pdf_pages.end())
                continue;
            album_page_geometry g;
            g.npg_width = box.npg_width;
            g.npg_height = box.npg_height;
            g.parts = parts;
            g.part = k;
            g.bm = bm, g.bmd = bmd, g.dm = dm, g.tdm = tdm;
            g.ssm = ssm, g.sbm = sbm;
            g.unit = unit;
            g.odd = odd_even == "o";
            g.file_no = static_cast<int>(u);
            g.has_image = im != nullptr;
            g.orientation_matrix = box.matrix;
            g.sh_wd = given(s.sh_wd), g.sh_ht = given(s.sh_ht);
            g.left_margin = given(s.left_margin), g.top_margin = given(s.top_margin);
            g.extend_image = exact(s.extend_image);
            g.flood = s.flood, g.centre_image = s.centre_image;
            g.fill_col = fill_col;
            g.fill_strips = s.fit != 0 && s.fill_color_picker >= 0 &&
                            s.fill_color_picker < static_cast<int>(geometry::color_rows.size()) &&
                            !base::same_text(geometry::color_rows[s.fill_color_picker].name, "White") &&
                            !base::same_text(geometry::color_rows[s.fill_color_picker].name, "None");
            album_cut_mark_geometry cm;
            cm.cut_marks = s.cut_marks;
            cm.desc_loc = static_cast<album_desc_place>(std::clamp(s.desc_loc, 0, 3));
            cm.horizontal = horizontal;
            cm.desc_margin_given = !s.desc_margin.empty();
            cm.bm = bm, cm.bmd = bmd, cm.dm = dm, cm.tdm = tdm;
            cm.npg_width = box.npg_width, cm.npg_height = box.npg_height;
            cm.parts = parts;
            g.cut_marks = album_cut_marks(cm);
            ++r_page;
            if (im)
                dp.file_name = files[u].filename().string();
            else
                dp.file_name.reset();
            dp.c_page = c_page;
            dp.r_page = r_page;
            dp.bmd = bmd;
            dp.npg_width = box.npg_width, dp.npg_height = box.npg_height;
            dp.parts = parts;
            g.description = horizontal ? album_desc_text(dp, album_description_metrics())
                                       : album_desc_text_vertical(dp, album_description_metrics());
            for (int part = 1; part <= album_desc_parts; ++part)
                unprintable.note(album_desc_plain(album_desc_part(dp.desc, part), dp));
            g.logo = logo.has_value();
            g.logo_width = logo_size.width;
            g.logo_height = logo_size.height;
            if (horizontal && s.opa && opa_pages.selects(c_page)) {
                g.opa = album_opa_circles(
                    {s.sh_wd, s.sh_ht, s.s_margin, s.t_margin, s.opa_dia, s.w_margin, unit});
            }
            out->page(box.box, static_cast<int>(u), im ? image_no : std::nullopt,
                      horizontal ? album_page_content(g) : album_page_content_vertical(g), logo.has_value());
        }
        const bool closes = !combined || static_cast<int>(u) == pdf_jpegs.back();
        if (closes) finish_file();
    }
    if (const std::size_t n = std::min(rows.size(), files.size()); n > 0) note_row(n - 1);
    if (out) {
        // The list ended before the album's last row could be written.
        out->abandon();
        out.reset();
        user.set_progress_visible(false);
        return result;
    }
    result.finished = true;
    recorded.keep();
    // The summary counts the files written, never the rows listed: a file
    // that failed has said why, and is told as not written.
    const std::size_t n_written = result.written.size();
    if (n_written == 0) {
        if (const std::string none = nothing_written_note(static_cast<std::int64_t>(unwritten));
            !none.empty())
            user.message(none);
        return result;
    }
    const std::string not_written = unwritten_note(static_cast<std::int64_t>(unwritten),
                                                   static_cast<std::int64_t>(n_written + unwritten));
    if (files.size() == 1 || (!combined && n_written == 1)) {
        user.message(with_summary_note("PDF " + result.written.back().filename().string() + " file created.",
                                       not_written));
    } else if (combined) {
        const auto S = static_cast<std::int64_t>(pdf_pages.size());
        user.message("PDF " + current_out.filename().string() + " created with " +
                     (S == total_pages
                          ? base::counted(total_pages, "page", "pages")
                          : std::to_string(S) + " of " + base::counted(total_pages, "page", "pages")) +
                     ".");
    } else {
        user.message(with_summary_note(std::to_string(n_written) + " PDFs created.", not_written));
    }
    if (!unprintable.empty()) user.message(unprintable.notice());
    return result;
}

}  // namespace orvane
