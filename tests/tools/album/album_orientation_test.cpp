// Photos with an Exif orientation, as a camera or phone stores them: with
// "Check Orientation" every album page shows the picture as a photo viewer
// does, in its proportions, the halves of a spread on their own pages, the
// descriptions level, and on a sheet inside the sheet. The pictures are
// rendered and looked at, not read as content text.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "images/jpeg_fixtures.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/album/album_grid_run.h"
#include "tools/album/album_run.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

// The picture a viewer shows: red at the top left, blue at the top right,
// green at the bottom left, white at the bottom right. For each orientation
// the quadrants of the stored picture that hold them, read off the Exif
// definitions of the stored first row and column (6: the first row is the
// right side, the first column the top; 5: the first row is the left side,
// the first column the top; and so on).
struct stored_picture {
    int orientation;
    const char *red, *blue, *green;
};
const stored_picture stored_pictures[] = {
    {1, "TL", "TR", "BL"}, {2, "TR", "TL", "BR"}, {3, "BR", "BL", "TR"}, {4, "BL", "BR", "TL"},
    {5, "TL", "BL", "TR"}, {6, "BL", "TL", "BR"}, {7, "BR", "TR", "BL"}, {8, "TR", "BR", "TL"},
};

// The stored picture is 96 x 64 pixels at 72 per inch, as a camera stores
// a landscape frame; orientations 5 to 8 show it 64 wide and 96 high.
constexpr double stored_w = 96, stored_h = 64;

std::string quadrant(const char* q, const char* colour) {
    const std::string where(q);
    const double x = where[1] == 'L' ? 0 : stored_w / 2, y = where[0] == 'B' ? 0 : stored_h / 2;
    return std::string(colour) + " rg " + std::to_string(static_cast<int>(x)) + " " +
           std::to_string(static_cast<int>(y)) + " 48 32 re f ";
}

std::string made_photo(const stored_picture& p, const fs::path& folder) {
    test::pdf_builder b;
    test::page_spec page;
    page.media = test::box{0, 0, stored_w, stored_h};
    page.content = quadrant(p.red, "1 0 0") + quadrant(p.blue, "0 0 1") + quadrant(p.green, "0 1 0");
    b.add_page(page);
    const fs::path pdf = folder / "stored.pdf";
    test::write_bytes(pdf, b.build());
    const auto r = test::run_program(
        {"pdftoppm", "-jpeg", "-r", "72", "-singlefile", pdf.string(), (folder / "stored").string()});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    // Writers store the tag in either byte order.
    const bool big = p.orientation % 2 == 0;
    return test::after_soi(
        test::read_bytes(folder / "stored.jpg"),
        test::exif_segment(test::tiff_block(big, {test::orientation_entry(big, p.orientation)})));
}

enum class hue { red, blue, green, white, black };

const char* name_of(hue h) {
    switch (h) {
        case hue::red: return "red";
        case hue::blue: return "blue";
        case hue::green: return "green";
        case hue::white: return "white";
        default: return "black";
    }
}

bool shows(test::rgb c, hue h) {
    auto high = [](int v) { return v > 190; };
    auto low = [](int v) { return v < 90; };
    switch (h) {
        case hue::red: return high(c.r) && low(c.g) && low(c.b);
        case hue::blue: return low(c.r) && low(c.g) && high(c.b);
        case hue::green: return low(c.r) && high(c.g) && low(c.b);
        case hue::white: return high(c.r) && high(c.g) && high(c.b);
        default: return low(c.r) && low(c.g) && low(c.b);
    }
}

// A point of a rendered page (points from its lower left) and what it shows.
struct sample {
    int page;
    double x, y;
    hue colour;
};

// The four quadrant centres of the upright picture (w x h) whose lower left
// corner lies at x, y of a page.
std::vector<sample> quadrants_at(int page, double x, double y, double w, double h) {
    return {{page, x + w / 4, y + 3 * h / 4, hue::red},
            {page, x + 3 * w / 4, y + 3 * h / 4, hue::blue},
            {page, x + w / 4, y + h / 4, hue::green},
            {page, x + 3 * w / 4, y + h / 4, hue::white}};
}

void expect_samples(const fs::path& out, const std::vector<sample>& samples, const std::string& what) {
    std::map<int, test::rendered_page> pages;
    for (const sample& s : samples) {
        if (!pages.count(s.page)) {
            auto page = test::render_page(out, s.page, 72);
            ASSERT_TRUE(page) << what;
            EXPECT_TRUE(page->message.empty()) << what << ": " << page->message;
            pages[s.page] = std::move(*page);
        }
        const test::rgb c = pages[s.page].at_point(s.x, s.y);
        EXPECT_TRUE(shows(c, s.colour))
            << what << ": page " << s.page << " at " << s.x << "," << s.y << " shows " << c.r << "," << c.g
            << "," << c.b << ", not " << name_of(s.colour);
    }
}

void expect_pages(const fs::path& out, const std::vector<std::pair<double, double>>& sizes,
                  const std::string& what) {
    const auto pages = test::pdfinfo_page_sizes(out);
    ASSERT_EQ(pages.size(), sizes.size()) << what;
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        EXPECT_NEAR(pages[k].width, sizes[k].first, 0.1) << what << ", page " << k + 1;
        EXPECT_NEAR(pages[k].height, sizes[k].second, 0.1) << what << ", page " << k + 1;
        EXPECT_EQ(pages[k].rotate, 0) << what << ", page " << k + 1;
    }
}

class AlbumOrientation : public ::testing::Test {
protected:
    // The photo of one orientation, written once into the folder.
    fs::path photo_of(const stored_picture& p) {
        const fs::path photo = tmp / ("photo" + std::to_string(p.orientation) + ".jpg");
        if (!fs::exists(photo)) test::write_bytes(photo, made_photo(p, tmp.path()));
        return photo;
    }
    // Its list with the row's placed size typed over, in mm.
    album_list sized_list(const stored_picture& p, const std::string& width, const std::string& height) {
        album_list list = list_of(photo_of(p), false);
        list.set_cell(0, 1, width);
        list.set_cell(0, 2, height);
        return list;
    }
    // The list of one photo, split over two album pages when asked.
    album_list list_of(const fs::path& photo, bool split) {
        album_list list;
        album_list_options o;
        o.min_res = "";
        o.check_orientation = true;
        list.intake({photo}, o, user, true);
        if (split) {
            list.set_cell(0, 4, "2");
            list.show_pages();
        }
        return list;
    }
    fs::path run(album_settings s, const album_list& list, bool grid = false) {
        s.check_orientation = true;
        std::vector<std::string> saved;
        album_run_ports ports{user, [](const std::string&) { return std::string("album"); }};
        const fs::path out = tmp / "album_All.pdf";
        fs::remove(out);
        const album_run_result r =
            grid ? album_grid_run(s, list, "mm", saved, ports) : album_run(s, list, "mm", saved, ports);
        EXPECT_TRUE(r.finished);
        EXPECT_QPDF_CHECK_OK(out);
        const auto drawn = test::mutool_draw(out);
        EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
        EXPECT_EQ(drawn.output.find("error"), std::string::npos) << drawn.output;
        return out;
    }

    test::temp_folder tmp;
    test::recording_user_port user;
};

TEST_F(AlbumOrientation, EveryOrientationShowsUprightInEveryLayout) {
    const double mm10 = 28.3465;  // a 10 mm margin in points
    for (const stored_picture& p : stored_pictures) {
        const std::string o = "orientation " + std::to_string(p.orientation);
        SCOPED_TRACE(o);
        const fs::path photo = photo_of(p);
        const bool turned = p.orientation >= 5;
        const double W = turned ? stored_h : stored_w, H = turned ? stored_w : stored_h;
        const album_list single = list_of(photo, false), spread = list_of(photo, true);

        // Horizontal, one page, a description under the picture: level, in
        // its band below the picture.
        album_settings s;
        s.desc = "Page [page]";
        s.desc_margin = "10";
        fs::path out = run(s, single);
        expect_pages(out, {{W, H + mm10}}, o + " horizontal");
        expect_samples(out, quadrants_at(1, 0, mm10, W, H), o + " horizontal");
        const test::word_box level = test::find_word(out, 1, "Page");
        EXPECT_GT(level.y_min, H - 1) << o;
        EXPECT_LT(level.y_max, H + mm10 + 1) << o;
        EXPECT_GT(level.x_max - level.x_min, level.y_max - level.y_min) << o;

        // Horizontal spread: the left half of the upright picture on the
        // first page, the right half on the second.
        out = run(album_settings{}, spread);
        expect_pages(out, {{W / 2, H}, {W / 2, H}}, o + " horizontal spread");
        expect_samples(out,
                       {{1, W / 4, 3 * H / 4, hue::red},
                        {1, W / 4, H / 4, hue::green},
                        {2, W / 4, 3 * H / 4, hue::blue},
                        {2, W / 4, H / 4, hue::white}},
                       o + " horizontal spread");

        // Vertical, one page, the description in its strip at the left,
        // reading upwards as the vertical album sets it.
        s.hor_ver = 1;
        out = run(s, single);
        expect_pages(out, {{mm10 + W, H}}, o + " vertical");
        expect_samples(out, quadrants_at(1, mm10, 0, W, H), o + " vertical");
        const test::word_box strip = test::find_word(out, 1, "Page");
        EXPECT_GT(strip.x_min, 0) << o;
        EXPECT_LT(strip.x_max, mm10 + 1) << o;
        EXPECT_GT(strip.y_max - strip.y_min, strip.x_max - strip.x_min) << o;

        // Vertical spread: the top half first, the bottom half below it.
        album_settings v;
        v.hor_ver = 1;
        out = run(v, spread);
        expect_pages(out, {{W, H / 2}, {W, H / 2}}, o + " vertical spread");
        expect_samples(out,
                       {{1, W / 4, H / 4, hue::red},
                        {1, 3 * W / 4, H / 4, hue::blue},
                        {2, W / 4, H / 4, hue::green},
                        {2, 3 * W / 4, H / 4, hue::white}},
                       o + " vertical spread");

        // Spreads on a 60 x 50 mm sheet, centred: each half on the sheet
        // where the centred album page puts it, the sheet around it white.
        const double SW = 170.0787, SH = 141.7323;
        album_settings sheet;
        sheet.sh_wd = "60";
        sheet.sh_ht = "50";
        out = run(sheet, spread);
        expect_pages(out, {{SW, SH}, {SW, SH}}, o + " horizontal spread on a sheet");
        const double hx = (SW - W / 2) / 2, hy = (SH - H) / 2;
        expect_samples(out,
                       {{1, hx + W / 4, hy + 3 * H / 4, hue::red},
                        {1, hx + W / 4, hy + H / 4, hue::green},
                        {1, hx + W / 2 + 4, hy + 3 * H / 4, hue::white},
                        {2, hx + W / 4, hy + 3 * H / 4, hue::blue},
                        {2, hx + W / 4, hy + H / 4, hue::white},
                        {2, hx - 4, hy + 3 * H / 4, hue::white}},
                       o + " horizontal spread on a sheet");
        sheet.hor_ver = 1;
        out = run(sheet, spread);
        expect_pages(out, {{SW, SH}, {SW, SH}}, o + " vertical spread on a sheet");
        const double vx = (SW - W) / 2, vy = (SH - H / 2) / 2;
        expect_samples(out,
                       {{1, vx + W / 4, vy + H / 4, hue::red},
                        {1, vx + 3 * W / 4, vy + H / 4, hue::blue},
                        {1, vx + W / 4, vy - 4, hue::white},
                        {2, vx + W / 4, vy + H / 4, hue::green},
                        {2, vx + 3 * W / 4, vy + H / 4, hue::white},
                        {2, vx + W / 4, vy + H / 2 + 4, hue::white}},
                       o + " vertical spread on a sheet");

        // A grid of one row by two 40 mm cells on an 80 x 40 mm sheet: the
        // whole picture in the first cell, or the spread's halves side by
        // side.
        const double cell = 113.3858;
        album_settings grid;
        grid.sh_wd = "80";
        grid.sh_ht = "40";
        grid.alb_wd = "40";
        grid.alb_ht = "40";
        grid.rows = "1";
        grid.columns = "2";
        out = run(grid, single, true);
        expect_pages(out, {{2 * cell, cell}}, o + " grid");
        expect_samples(out, quadrants_at(1, 0, 0, W, H), o + " grid");
        out = run(grid, spread, true);
        expect_pages(out, {{2 * cell, cell}}, o + " grid spread");
        expect_samples(out,
                       {{1, W / 4, 3 * H / 4, hue::red},
                        {1, W / 4, H / 4, hue::green},
                        {1, cell + W / 4, 3 * H / 4, hue::blue},
                        {1, cell + W / 4, H / 4, hue::white}},
                       o + " grid spread");
    }
}

// Every kind of row on an A4 sheet, in both openings: the photo's own size,
// a size typed in the upright picture's proportions, the album size ("Auto
// Size : 1+1+1") and a spread fitted by "Auto Size : 2+2+2". Each album page
// is the upright picture's share, centred on the sheet, with white sheet
// around it.
TEST_F(AlbumOrientation, EveryRowKindShowsUprightOnAnA4Sheet) {
    const double SW = 595.2756, SH = 841.8898, mm = 72 / 25.4;
    struct row_kind {
        const char* what;
        int auto_size;    // 0 the own or typed size
        double typed;     // the typed width as a share of the own width, 0 for none
        double alb_long;  // the album page's long side in mm, 0 for none
    };
    const row_kind kinds[] = {
        {"own size", 0, 0, 0},
        {"typed size", 0, 3, 0},
        {"album size", 2, 0, 150},
        {"auto size spread", 3, 0, 150},
    };
    for (const bool vertical : {false, true})
        for (const stored_picture& p : stored_pictures) {
            const bool turned = p.orientation >= 5;
            // The upright picture in mm: 2 : 3 when turned, else 3 : 2.
            const double own_w = (turned ? stored_h : stored_w) * 25.4 / 72,
                         own_h = (turned ? stored_w : stored_h) * 25.4 / 72;
            for (const row_kind& k : kinds) {
                const std::string o = std::string(vertical ? "vertical" : "horizontal") + ", orientation " +
                                      std::to_string(p.orientation) + ", " + k.what;
                SCOPED_TRACE(o);
                album_list_options lo;
                lo.min_res = "";
                lo.check_orientation = true;
                lo.auto_size = k.auto_size;
                lo.horizontal = !vertical;
                // The album page in the upright picture's proportions (a spread
                // of two pages side by side, or one above the other, for 2+2+2),
                // so the fit asks no question.
                const double parts = k.auto_size == 3 ? 2 : 1;
                double w = own_w, h = own_h;
                if (k.alb_long > 0) {
                    const double ratio = own_w / own_h;
                    h = turned ? k.alb_long : k.alb_long / ratio;
                    w = h * ratio;
                    lo.alb_wd = geometry::fixed_number(vertical ? w : w / parts, 2);
                    lo.alb_ht = geometry::fixed_number(vertical ? h / parts : h, 2);
                }
                album_list list;
                user.messages.clear();
                list.intake({photo_of(p)}, lo, user, true);
                EXPECT_TRUE(user.messages.empty()) << o << ": " << user.messages.front();
                if (k.typed > 0) {
                    w = own_w * k.typed;
                    h = own_h * k.typed;
                    list.set_cell(0, 1, geometry::fixed_number(w, 2));
                    list.set_cell(0, 2, geometry::fixed_number(h, 2));
                }
                ASSERT_EQ(list.rows().size(), 1u);
                EXPECT_EQ(list.rows()[0].cells[4], parts == 2 ? "2" : "1");
                EXPECT_NEAR(geometry::read_number(list.rows()[0].cells[1]), w, 0.02) << o;
                EXPECT_NEAR(geometry::read_number(list.rows()[0].cells[2]), h, 0.02) << o;

                album_settings s;
                s.sh_wd = "210";
                s.sh_ht = "297";
                s.split_jpeg = parts == 2;
                s.hor_ver = vertical ? 1 : 0;
                const fs::path out = run(s, list);
                const int pages = static_cast<int>(parts);
                expect_pages(out, std::vector<std::pair<double, double>>(pages, {SW, SH}), o);
                // Each page shows its share (the left or the right half of a
                // spread, or its top or bottom half) centred on the sheet.
                const double pw = vertical ? w * mm : w * mm / parts, ph = vertical ? h * mm / parts : h * mm;
                const double x = (SW - pw) / 2, y = (SH - ph) / 2;
                std::vector<sample> samples;
                if (pages == 1) {
                    samples = quadrants_at(1, x, y, pw, ph);
                } else if (vertical) {
                    samples = {{1, x + pw / 4, y + ph / 2, hue::red},
                               {1, x + 3 * pw / 4, y + ph / 2, hue::blue},
                               {2, x + pw / 4, y + ph / 2, hue::green},
                               {2, x + 3 * pw / 4, y + ph / 2, hue::white}};
                } else {
                    samples = {{1, x + pw / 2, y + 3 * ph / 4, hue::red},
                               {1, x + pw / 2, y + ph / 4, hue::green},
                               {2, x + pw / 2, y + 3 * ph / 4, hue::blue},
                               {2, x + pw / 2, y + ph / 4, hue::white}};
                }
                for (int page = 1; page <= pages; ++page) {
                    // Nothing of the picture beyond its album page.
                    samples.push_back({page, x - 6, SH / 2, hue::white});
                    samples.push_back({page, x + pw + 6, SH / 2, hue::white});
                    samples.push_back({page, SW / 2, y - 6, hue::white});
                    samples.push_back({page, SW / 2, y + ph + 6, hue::white});
                }
                expect_samples(out, samples, o);
            }
        }
}

// A photo listed before "Check Orientation" is ticked: its own size turns
// with it, while a size typed for the album page stays the page's.
TEST_F(AlbumOrientation, TickingCheckOrientationTurnsTheOwnSizeOnly) {
    album_list list;
    album_list_options lo;
    lo.min_res = "";
    list.intake({photo_of(stored_pictures[5]), photo_of(stored_pictures[5]), photo_of(stored_pictures[2])},
                lo, user, true);
    list.set_cell(1, 1, "50.00");
    list.set_cell(1, 2, "80.00");
    auto sizes = [&] {
        std::vector<std::string> out;
        for (const album_row& r : list.rows())
            out.insert(out.end(), {r.cells[1], r.cells[2], r.cells[6], r.cells[7]});
        return out;
    };
    const std::vector<std::string> stored = {"33.87", "22.58", "33.87", "22.58", "50.00", "80.00",
                                             "33.87", "22.58", "33.87", "22.58", "33.87", "22.58"};
    EXPECT_EQ(sizes(), stored);
    list.set_check_orientation(true);
    EXPECT_EQ(sizes(), (std::vector<std::string>{"22.58", "33.87", "22.58", "33.87", "50.00", "80.00",
                                                 "22.58", "33.87", "33.87", "22.58", "33.87", "22.58"}));
    // Ticked twice turns nothing twice.
    list.set_check_orientation(true);
    list.set_check_orientation(false);
    EXPECT_EQ(sizes(), stored);

    // The run places the own size upright, and the typed page as typed.
    list.set_check_orientation(true);
    album_settings s;
    const fs::path out = run(s, list);
    const double mm = 72 / 25.4;
    expect_pages(out, {{stored_h, stored_w}, {50 * mm, 80 * mm}, {stored_w, stored_h}},
                 "ticked after the intake");
    std::vector<sample> samples = quadrants_at(1, 0, 0, stored_h, stored_w);
    for (const sample& q : quadrants_at(2, 0, 0, 50 * mm, 80 * mm)) samples.push_back(q);
    for (const sample& q : quadrants_at(3, 0, 0, stored_w, stored_h)) samples.push_back(q);
    expect_samples(out, samples, "ticked after the intake");
}

// "Fill Color" keeps a picture's proportions in a page of another shape:
// the gaps it leaves lie beside the upright picture, not above and below
// the stored one.
TEST_F(AlbumOrientation, FillColourGapsLieBesideTheUprightPicture) {
    for (const stored_picture& p : stored_pictures) {
        if (p.orientation < 5) continue;
        const std::string o = "orientation " + std::to_string(p.orientation);
        SCOPED_TRACE(o);
        const album_list list = sized_list(p, "40", "40");
        album_settings s;
        s.fit = 1;
        s.fill_color_picker = 0;  // Black
        s.fill_col = "0 0 0 1";
        const fs::path out = run(s, list);
        const double side = 113.3858;
        expect_pages(out, {{side, side}}, o);
        // The picture, 2 : 3, stands in the middle of the square page.
        const double w = side * 2 / 3, x = (side - w) / 2;
        std::vector<sample> samples = quadrants_at(1, x, 0, w, side);
        samples.push_back({1, x / 2, side / 2, hue::black});
        samples.push_back({1, side - x / 2, side / 2, hue::black});
        expect_samples(out, samples, o);
    }
}

// The logo is a picture of its own: beside a turned photo it stands where
// and as it stands beside an upright one, never mirrored or turned with it.
TEST_F(AlbumOrientation, TheLogoStandsUprightBesideATurnedPhoto) {
    // 72 x 36 pixels at 144 per inch, red on its left half.
    test::write_bytes(tmp / "logo.jpg", test::made_jpeg({"-jpeg", "-r", "144"}));
    for (const stored_picture& p : stored_pictures) {
        const std::string o = "orientation " + std::to_string(p.orientation);
        SCOPED_TRACE(o);
        const album_list list = sized_list(p, "100", "90");
        album_settings s;
        s.logo = (tmp / "logo.jpg").string();
        s.bind_margin = "20";
        const fs::path out = run(s, list);
        // The first page is bound at its left: the logo, 18 mm wide, ends
        // 1 mm left of the picture, its foot 25 mm above the page's.
        const double bm = 56.6929, lw = 51.0236, lh = 25.5118, x = bm - lw - 2.8346, y = 70.8661;
        expect_samples(out,
                       {{1, x + lw / 4, y + lh / 2, hue::red},
                        {1, x + 3 * lw / 4, y + lh / 2, hue::white},
                        {1, x + lw / 4, y - 4, hue::white},
                        {1, x + lw / 4, y + lh + 4, hue::white}},
                       o);
    }
}

// A blank page after a turned photo has the size its row gives: the turn
// belongs to the photo, not to the page after it.
TEST_F(AlbumOrientation, ABlankPageAfterATurnedPhotoKeepsItsSize) {
    const fs::path photo = photo_of(stored_pictures[5]);
    album_list list;
    album_list_options o;
    o.min_res = "";
    o.check_orientation = true;
    o.blanks = 3;
    o.alb_wd = "50";
    o.alb_ht = "30";
    list.intake({photo}, o, user, true);
    album_settings s;
    s.blanks = 3;
    const fs::path out = run(s, list);
    expect_pages(out, {{stored_h, stored_w}, {141.7323, 85.0394}}, "blank after orientation 6");
}

// A JPEG cut off after its header would show a grey remainder: it is
// refused by name, like a file without a frame header, at intake and when
// the run reads it.
TEST_F(AlbumOrientation, APhotoCutOffInsideItsPictureDataIsRefused) {
    const std::string whole = made_photo(stored_pictures[0], tmp.path());
    const std::size_t scan = whole.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    const std::size_t scan_end =
        scan + 2 +
        (static_cast<unsigned char>(whole[scan + 2]) << 8 | static_cast<unsigned char>(whole[scan + 3]));
    test::write_bytes(tmp / "whole.jpg", whole);
    const struct {
        const char* what;
        std::string bytes;
    } cuts[] = {
        {"right after the scan header", whole.substr(0, scan_end)},
        {"half-way through the picture data", whole.substr(0, (scan_end + whole.size()) / 2)},
        {"without its end marker", whole.substr(0, whole.size() - 2)},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.what);
        test::write_bytes(tmp / "cut.jpg", cut.bytes);
        album_list refused;
        album_list_options o;
        o.min_res = "";
        user.messages.clear();
        refused.intake({tmp / "cut.jpg", tmp / "whole.jpg"}, o, user, true);
        EXPECT_EQ(user.messages, std::vector<std::string>{"cut.jpg is not a readable JPEG file."});
        ASSERT_EQ(refused.rows().size(), 1u);

        // A file cut after it was listed is refused when the run reads it,
        // and nothing is written.
        album_list listed = list_of(tmp / "whole.jpg", false);
        album_row row = listed.rows()[0];
        row.cells[0] = "cut.jpg";
        row.cells[9] = (tmp / "cut.jpg").string();
        listed.append_row(row, tmp / "cut.jpg");
        listed.show_pages();
        album_settings s;
        std::vector<std::string> saved;
        album_run_ports ports{user, [](const std::string&) { return std::string("album"); }};
        user.messages.clear();
        EXPECT_FALSE(album_run(s, listed, "mm", saved, ports).finished);
        EXPECT_EQ(user.messages, std::vector<std::string>{"cut.jpg is not a readable JPEG file."});
        EXPECT_FALSE(fs::exists(tmp / "album_All.pdf"));
    }
}

}  // namespace

}  // namespace orvane
