/*
 * Turns album geometry into page boxes and content stream text, and writes the pages with their
 * pictures, logo and font as one PDF. The box and content functions are pure: they take an image's
 * placed size and margins and return a MediaBox with a picture turn, or drawing operators.
 * album_file then emits the objects in order, with the page tree either in the head, from numbers
 * album_page_refs predicted, or added later. That prediction holds only while pictures and pages
 * are written in row order and take exactly the numbers counted for them. The target is committed
 * only in close.
 */
#include "tools/album/album_writer.h"

#include <algorithm>
#include <cmath>

#include "base/file_io.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"
#include "images/exif_orientation.h"
#include "images/image_objects.h"
#include "pdf/page/page_writer.h"
#include "pdf/writer/font_writer.h"

namespace orvane {

namespace {

// The album's catalog and page tree take the first two numbers.
constexpr pdf::reference album_catalog{1, 0}, album_tree{2, 0};

// Computed numbers of the content: a length reached from millimetres,
// centimetres or inches differs only in its last bits, which never show.
std::string N(double v) { return geometry::stream_number(v); }
double pt(double v, geometry::unit u) { return geometry::to_points(v, u); }
// A sheet side as the page box is written: its exact points.
std::string P(std::optional<double> v, geometry::unit u) { return N(std::fabs(pt(v.value_or(0), u))); }
// The fixed lengths of the logo's place, the same in every unit.
const double one_mm = geometry::to_points(1, geometry::unit::mm);
const double logo_foot = geometry::to_points(25, geometry::unit::mm);

// The whole picture at its placed size, its lower left corner at x, y, inset
// by the fit margins; the part's clip shows its share. The turn comes last,
// inside the picture's own square, so the shares of a spread are shares of
// the upright picture.
std::string picture_item(const album_page_geometry& g, double x, double y) {
    if (!g.has_image) return {};
    // The fit margins shrink the picture on both sides of each direction: a placed width of 400
    // with a 10 point side margin is drawn 380 wide, starting 10 points in.
    const double ssm = std::fabs(pt(g.ssm, g.unit)), sbm = std::fabs(pt(g.sbm, g.unit));
    std::string turn;
    // Exact comparison of doubles works here because the turn that album_page_box fills in is
    // copied from whole numbers.
    if (g.orientation_matrix != std::array<double, 6>{1, 0, 0, 1, 0, 0}) {
        for (const double v : g.orientation_matrix) turn += N(v) + " ";
        turn += "cm ";
    }
    // Each cm acts inside the ones before it, so the order is position, inset, scale, turn. Im
    // numbers start at 1 for row 0, which keeps Im0 free for the logo.
    return "q /Perceptual ri 1 0 0 1 " + N(x) + " " + N(y) + " cm 1 0 0 1 " + N(ssm) + " " + N(sbm) + " cm " +
           N(g.npg_width - 2 * ssm) + " 0 0 " + N(g.npg_height - 2 * sbm) + " 0 0 cm " + turn + "/Im" +
           std::to_string(g.file_no + 1) + " Do Q\r";
}

}  // namespace

// Replays the numbering of album_file without writing anything. With no logo and two rows of one
// image and two selected pages each, the first image is 8 and its pages 9 and 11; the second image
// is 13 and its pages 14 and 16.
std::vector<std::int64_t> album_page_refs(const std::vector<album_row_pages>& rows,
                                          const std::vector<std::string>& pdf_pages, bool logo) {
    std::vector<std::int64_t> refs;
    std::int64_t n = logo ? 9 : 8;
    std::int64_t p = 0;
    for (const album_row_pages& row : rows) {
        if (!row.in_file) {
            // Pages of a row left out of the file still count, because the selection names pages
            // by their place in the whole album.
            p += std::max(row.pages, 0);
            continue;
        }
        // The image takes its number even when none of the row's pages is selected, so the caller
        // has to write it in that case too.
        if (row.image) ++n;
        for (int k = 1; k <= row.pages; ++k) {
            ++p;
            // The selection is matched as exact decimal text, so "3" selects page 3 and "03"
            // selects nothing.
            if (std::find(pdf_pages.begin(), pdf_pages.end(), std::to_string(p)) == pdf_pages.end()) continue;
            refs.push_back(n);
            n += 2;
        }
    }
    return refs;
}

album_box album_page_box(double npg_width, double npg_height, int parts, double bm, double dm, double tdm,
                         std::optional<double> sh_wd, std::optional<double> sh_ht, geometry::unit unit,
                         int orient, bool check_orientation) {
    album_box b;
    // The page stays upright and takes the row's size, which the list gives
    // as a viewer shows the picture: the picture is turned inside its own
    // drawing, so descriptions, marks and the halves of a spread stay where
    // the page puts them.
    if (!check_orientation) orient = 1;
    b.npg_width = npg_width;
    b.npg_height = npg_height;
    const std::array<int, 6> turn = images::exif_unit_transform(orient);
    std::copy(turn.begin(), turn.end(), b.matrix.begin());
    if (sh_wd || sh_ht) {
        b.box = pdf::sheet_box(pt(sh_wd.value_or(0), unit), pt(sh_ht.value_or(0), unit));
    } else {
        // Without a sheet the page is just large enough for its content: a 600 point picture in 2
        // parts with a 20 point binding margin gives a page 320 wide.
        const double w = parts >= 2 ? npg_width / parts : npg_width;
        b.box = pdf::sheet_box(w + bm, dm + tdm + npg_height);
    }
    return b;
}

std::string album_page_content(const album_page_geometry& g) {
    const geometry::unit u = g.unit;
    // Width of one part's share; parts must be at least 1 here, as it is the divisor.
    const double w = g.npg_width / g.parts;
    std::string t = "q ";
    // The flood is painted before the block is moved into place, so it starts at the corner of the
    // sheet.
    if (g.flood) {
        t += g.fill_col + " k 0 0 " + P(g.sh_wd, u) + " " + P(g.sh_ht, u) + " re f\r";
    }
    if (g.sh_wd && g.sh_ht) {
        const double W = std::fabs(pt(*g.sh_wd, u)), H = std::fabs(pt(*g.sh_ht, u));
        const double L = pt(g.left_margin.value_or(0), u), T = pt(g.top_margin.value_or(0), u);
        double x, y;
        const bool both_empty = !g.left_margin && !g.top_margin;
        if (both_empty) {
            x = (W - w - g.bm) / 2;
            y = g.centre_image ? (H - g.npg_height) / 2 : (H - (g.dm + g.tdm + g.npg_height)) / 2;
        } else {
            // A filled left margin is mirrored between odd and even pages. With W 600, w 400, bm
            // 20 and L 50, an odd page starts at 50 and an even one at 600 - 400 - 20 - 50 = 130.
            x = !g.left_margin ? (W - w - g.bm) / 2 : g.odd ? L : W - w - g.bm - L;
            y = !g.top_margin ? (H - (g.npg_height + g.dm + g.tdm)) / 2
                              : H - (g.npg_height + g.dm + g.tdm) - T;
        }
        t += geometry::move(x, y) + "\r";
        // Moves down by the description band, so that the picture alone is centred. With H 800, a
        // picture 400 high and dm 50, the origin goes from 200 to 150 and the picture stands from
        // 200 to 600.
        if (both_empty && g.centre_image) t += geometry::move(0, -g.dm) + "\r";
        // Paints the binding band white over the flood. A positive bmd means the band is at the
        // left and the picture is shifted right by it; otherwise the band follows the part at x =
        // w.
        if (g.bmd > 0) {
            t += "q 0 0 0 0 k 0 " + N(g.dm) + " " + N(g.bm) + " " + N(g.npg_height) + " re f Q\r";
        } else {
            t += "q 0 0 0 0 k " + N(w) + " " + N(g.dm) + " " + N(g.bm) + " " + N(g.npg_height) + " re f Q\r";
        }
    }
    const double ssm = std::fabs(pt(g.ssm, u)), sbm = std::fabs(pt(g.sbm, u));
    // The whole picture is shifted left by the parts before this one. For part 2 of a 600 point
    // spread it starts at -300, and the clip from 0 to 300 shows its right half.
    const std::string image = picture_item(g, -(g.part - 1) * w, g.dm);
    const double e = std::fabs(pt(g.extend_image, u));
    const bool draw_logo = g.logo && g.has_image;
    if (g.extend_image == 0 || g.parts == 1) {
        if (draw_logo) {
            // The logo lies in the binding band, outside the part's clip, so it has to be drawn
            // before that clip is set. This is also before the move by bmd, which is why bmd
            // appears in the position.
            const double xl = g.bmd > 0 ? g.bmd - g.logo_width - one_mm : w + g.bmd + one_mm;
            t += "q /Perceptual ri 1 0 0 1 " + N(xl) + " " + N(logo_foot) + " cm " + N(g.logo_width) +
                 " 0 0 " + N(g.logo_height) + " 0 0 cm /Im0 Do Q\r";
        }
        // The description comes before the clip and is not cut by it. The clip has no Q of its own
        // and lasts until the one that ends the block, so it also bounds the fill strips.
        t += g.cut_marks + " " + geometry::move(g.bmd, 0) + " " + g.description + " 0 0 " + N(w) + " " +
             N(g.npg_height + g.dm) + " re W n \r";
        t += image;
    } else {
        t += g.cut_marks;
        // Widens the clip by the extension on the binding side only. With w 300, bmd 20 and e 5,
        // it runs from 15 to 320; with bmd 0 it runs from 0 to 305.
        t += g.bmd == 0
                 ? "q 0 0 " + N(w + e) + " " + N(g.npg_height + g.dm) + " re W n \r"
                 : "q " + N(g.bmd - e) + " 0 " + N(w + e) + " " + N(g.npg_height + g.dm) + " re W n \r";
        t += geometry::move(g.bmd, 0) + "\r";
        t += image;
        // Q drops the extended clip and the move with it, so the move is repeated for the
        // description, logo and strips. The logo position below therefore leaves bmd out.
        t += "Q " + geometry::move(g.bmd, 0) + "\r";
        t += g.description + "\r";
        if (draw_logo) {
            const double xl = g.bmd > 0 ? -g.logo_width - one_mm : w + one_mm;
            t += "q /Perceptual ri 1 0 0 1 " + N(xl) + " " + N(logo_foot) + " cm " + N(g.logo_width) +
                 " 0 0 " + N(g.logo_height) + " 0 0 cm /Im0 Do Q\r";
        }
    }
    if (g.fill_strips) {
        const std::string& K = g.fill_col;
        if (g.sbm > 0) {
            t += "\r" + K + " k 0 " + N(g.dm) + " " + N(w) + " " + N(sbm) + " re f\r";
            t += "\r" + K + " k 0 " + N(g.dm + g.npg_height - sbm) + " " + N(w) + " " + N(sbm) + " re f\r";
        }
        // Side strips cover only the outer edges of the picture: the left one on the first part,
        // the right one on the last. Where two parts meet there is no fit margin to fill.
        if (g.ssm > 0) {
            if (g.part == 1)
                t += "\r" + K + " k 0 " + N(g.dm) + " " + N(ssm) + " " + N(g.npg_height) + " re f\r";
            if (g.part == g.parts) {
                t += "\r" + K + " k " + N(w - ssm) + " " + N(g.dm) + " " + N(ssm) + " " + N(g.npg_height) +
                     " re f\r";
            }
        }
    }
    t += " Q\r";
    // The marks follow the Q that undoes the block's placement, so their coordinates count from
    // the page's own corner.
    if (!g.opa.empty()) t += "\r" + g.opa;
    return t;
}

// Calls the horizontal function with one part and no margins to get the sheet box, size and turn.
// Without a sheet the box is then replaced: a 400 by 600 picture in 2 parts with dm 30 and bm 20
// gives 430 by 320.
album_box album_page_box_vertical(double npg_width, double npg_height, int parts, double bm, double dm,
                                  std::optional<double> sh_wd, std::optional<double> sh_ht,
                                  geometry::unit unit, int orient, bool check_orientation) {
    // The orientation rules are those of the horizontal box; only the box differs.
    album_box b =
        album_page_box(npg_width, npg_height, 1, 0, 0, 0, sh_wd, sh_ht, unit, orient, check_orientation);
    if (!sh_wd && !sh_ht) b.box = pdf::sheet_box(dm + b.npg_width, b.npg_height / std::max(parts, 1) + bm);
    return b;
}

std::string album_page_content_vertical(const album_page_geometry& g) {
    const geometry::unit u = g.unit;
    // A part count of 0 is treated as 1, which keeps the division below valid.
    const int parts = std::max(g.parts, 1);
    const double h = g.npg_height / parts;
    std::string t;
    if (g.flood) t += g.fill_col + " k 0 0 " + P(g.sh_wd, u) + " " + P(g.sh_ht, u) + " re f\r";
    if (g.sh_wd && g.sh_ht) {
        const double W = std::fabs(pt(*g.sh_wd, u)), H = std::fabs(pt(*g.sh_ht, u));
        const double L = pt(g.left_margin.value_or(0), u), T = pt(g.top_margin.value_or(0), u);
        // A margin that holds text places the block from that edge; an empty
        // one centres the block in its direction.
        const double x = !g.left_margin ? (W - g.dm - g.npg_width) / 2 : L;
        // A filled top margin counts from the head on odd pages and from the foot on even ones.
        // With H 800, h 300, bm 20 and T 50, y is 430 on an odd page and 50 on an even one.
        const double y = !g.top_margin ? (H - h - g.bm) / 2 : !g.odd ? T : H - h - g.bm - T;
        t += geometry::move(x, y) + "\r";
        // With the band above, the white rectangle also covers the part's own place; the picture
        // is drawn later and goes over it.
        t += g.bmd > 0 ? "q 0 0 0 0 k " + N(g.dm) + " 0 " + N(g.npg_width) + " " + N(g.bm) + " re f Q\r"
                       : "q 0 0 0 0 k " + N(g.dm) + " 0 " + N(g.npg_width) + " " + N(h + g.bm) + " re f Q\r";
    }
    const double ssm = std::fabs(pt(g.ssm, u)), sbm = std::fabs(pt(g.sbm, u));
    // Part 1 is the top of the picture. Of two parts 300 high, part 1 draws the picture from -300
    // and shows the upper half, and part 2 draws it from 0 and shows the lower.
    const std::string picture = picture_item(g, g.dm, -h * (parts - g.part));
    const bool draw_logo = g.logo && g.has_image;
    auto logo = [&](const std::string& y) {
        return "q /Perceptual ri 1 0 0 1 " + N(logo_foot) + " " + y + " cm " + N(g.logo_width) + " 0 0 " +
               N(g.logo_height) + " 0 0 cm /Im0 Do Q\r";
    };
    const double E = std::fabs(pt(g.extend_image, u));
    if (g.extend_image == 0 || parts == 1) {
        if (draw_logo) t += logo(N(g.bmd > 0 ? one_mm : h + one_mm));
        t += g.cut_marks + geometry::move(0, g.bmd) + " " + g.description + " 0 0 " + N(g.npg_width + g.dm) +
             " " + N(h) + " re W n \r";
        t += picture;
    } else {
        t += g.cut_marks;
        t += g.bmd == 0 ? "q 0 0 " + N(g.npg_width + g.dm) + " " + N(h + E) + " re W n \r"
                        : "q 0 " + N(g.bm - E) + " " + N(g.npg_width + g.dm) + " " + N(h + E) + " re W n \r";
        t += geometry::move(0, g.bmd) + "\r";
        t += picture;
        // As in the horizontal page, the move lost with the clip is made again before the
        // description and logo.
        t += "Q " + geometry::move(0, g.bmd) + "\r";
        t += g.description + "\r";
        if (draw_logo) t += logo(N(g.bmd > 0 ? -g.logo_height - one_mm : h + one_mm));
    }
    if (g.fill_strips) {
        const std::string& K = g.fill_col;
        if (g.sbm > 0) {
            // The head strip belongs to the first part and the foot strip to the last, while the
            // side strips further down are drawn on each part.
            if (g.part == 1)
                t += "\r" + K + " k " + N(g.dm) + " " + N(h - sbm) + " " + N(g.npg_width) + " " + N(sbm) +
                     " re f\r";
            if (g.part == parts)
                t += "\r" + K + " k " + N(g.dm) + " 0 " + N(g.npg_width) + " " + N(sbm) + " re f\r";
        }
        if (g.ssm > 0) {
            t += "\r" + K + " k " + N(g.dm) + " 0 " + N(ssm) + " " + N(h) + " re f\r";
            t += "\r" + K + " k " + N(g.dm + g.npg_width - ssm) + " 0 " + N(ssm) + " " + N(h) + " re f\r";
        }
    }
    return t;
}

// out_ writes into file_, so file_ must stay declared before it. Numbering starts at 3, after the
// fixed catalog and tree.
album_file::album_file(const std::filesystem::path& target) : target_(target), file_(target), out_(file_) {
    out_.number_from(album_tree.number + 1);
}

album_logo_size album_logo_drawing_size(const album_logo& logo, double bind_margin, bool horizontal) {
    album_logo_size out;
    // The logo keeps 1 mm free on each side of the band. For a 20 mm band and a 300 by 100 pixel
    // logo, a horizontal album draws it 18 mm wide and 6 mm high. A logo without a positive size
    // gets 0 by 0.
    const double s = std::fabs(bind_margin - 2 * one_mm);
    if (logo.width <= 0 || logo.height <= 0) return out;
    if (horizontal) {
        out.width = s;
        out.height = logo.height * (out.width / logo.width);
    } else {
        out.height = s;
        out.width = logo.width * (out.height / logo.height);
    }
    return out;
}

void album_file::page_tree(const std::vector<std::int64_t>& page_refs) {
    std::vector<pdf::reference> kids;
    kids.reserve(page_refs.size());
    for (const std::int64_t page : page_refs) kids.push_back({page, 0});
    page_tree(kids);
}

void album_file::page_tree(std::span<const pdf::reference> pages) { out_.add_page_tree(album_tree, pages); }

void album_file::page_tree(const pdf::reference_run& pages) { out_.add_page_tree(album_tree, pages); }

void album_file::open(const std::vector<std::int64_t>& page_refs, const album_logo* logo, bool srgb) {
    out_.write_raw("%PDF-1.4\r");
    out_.add_catalog(album_catalog, album_tree);
    page_tree(page_refs);
    write_fixed(logo, srgb);
}

// The catalog already points to the tree's number, so one of the page_tree calls has to follow
// before close.
void album_file::open_without_tree(const album_logo* logo, bool srgb) {
    out_.write_raw("%PDF-1.4\r");
    out_.add_catalog(album_catalog, album_tree);
    write_fixed(logo, srgb);
}

// An album page: it names the mark font, and a page that shows pictures
// names its image procedures.
pdf::new_page album_file::page_object(pdf::reference at, pdf::reference contents, const geometry::rect& box,
                                      std::optional<pdf::pdf_object> xobjects) const {
    pdf::new_page page;
    page.number = at.number;
    page.parent = album_tree.number;
    page.media = box;
    pdf::pdf_object font = pdf::pdf_object::dictionary();
    font.set("Tpage", pdf::pdf_object::reference_to(font_.number));
    page.resources = pdf::pdf_object::dictionary(pdf::made_blanks::between);
    page.resources.set("Font", std::move(font));
    // A page without XObjects gets neither the XObject nor the ProcSet entry, only the font.
    if (xobjects) {
        page.resources.set("XObject", std::move(*xobjects));
        pdf::pdf_object procedures = pdf::pdf_object::array(pdf::made_blanks::between);
        procedures.push_back(pdf::pdf_object::name("PDF"));
        procedures.push_back(pdf::pdf_object::name("ImageC"));
        page.resources.set("ProcSet", std::move(procedures));
    }
    page.contents = {contents.number};
    return page;
}

void album_file::page_with(pdf::reference at, pdf::reference contents, const geometry::rect& box,
                           pdf::pdf_object xobjects, std::string_view content) {
    out_.add_page(at, page_object(at, contents, box, std::move(xobjects)));
    out_.add_stream(contents, {}, content);
}

// The colour space comes first because the logo goes through image, which may refer to it. The
// logo comes last, so the objects before it keep the same numbers with or without one.
void album_file::write_fixed(const album_logo* logo, bool srgb) {
    colour_space_ = images::write_srgb_colour_space(out_);
    font_ = pdf::write_font(out_, pdf::bold_mark_font());
    if (logo)
        logo_ = pdf::reference{image(logo->bytes, logo->width, logo->height, logo->components, srgb), 0};
}

std::int64_t album_file::image(std::string_view bytes, int width, int height, int components, bool srgb) {
    const auto added =
        images::add_jpeg_image(out_, bytes, width, height, components,
                               srgb ? std::optional<pdf::reference>(colour_space_) : std::nullopt);
    // A picture no reader could draw keeps its number, written nothing.
    return added ? added->number : out_.reserve().number;
}

void album_file::page(const geometry::rect& box, int file_no, std::optional<std::int64_t> image,
                      std::string_view content, bool logo) {
    std::optional<pdf::pdf_object> xobjects;
    if (image) {
        xobjects = pdf::pdf_object::dictionary(pdf::made_blanks::between);
        xobjects->set("Im" + std::to_string(file_no + 1), pdf::pdf_object::reference_to(*image));
        // Im0 is listed only beside a picture, the same condition under which the content
        // functions draw the logo. Content that draws it needs logo set to true here.
        if (logo && logo_) xobjects->set("Im0", pdf::pdf_object::reference_to(logo_->number));
    }
    // Both numbers are taken before either object is written, because the page refers to its
    // content stream. They must be consecutive, as album_page_refs steps by two for each page.
    const pdf::reference at = out_.reserve();
    const pdf::reference contents = out_.reserve();
    out_.add_page(at, page_object(at, contents, box, std::move(xobjects)));
    out_.add_stream(contents, {}, content);
}

// Finishes the PDF before committing the output file. If finishing fails, the output is abandoned
// and that error returned; a failed commit gives a message with the file's name, and success
// returns nothing.
std::optional<std::string> album_file::close() {
    if (auto error = out_.close(album_catalog)) {
        file_.abandon();
        return error;
    }
    const base::io_status done = file_.commit();
    if (!done.ok)
        return base::output_error_message("Unable to write " + target_.filename().string(), target_, done);
    return std::nullopt;
}

}  // namespace orvane
