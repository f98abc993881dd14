// A page of large units (/UserUnit) through every tool. A page of 1000 x
// 500 units of 2 points is 2000 x 1000 points (705.6 x 352.8 mm), as MuPDF
// and the PDF reference read it: every step gives for it what it gives for
// the same page written in points, page for page as MuPDF renders it (its
// pictures' sizes are the pages' sizes as MuPDF reads them, units and
// all): an output page keeps the unit or is written in points. A banner
// past what readers show in points (10 m) is written in a unit of its own
// wherever a tool redraws it at its size, and drawn, linked and opened
// where it stands.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/page_limit.h"
#include "pdf/page/page_writer.h"
#include "scripts/headless_host.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

// Two pages of `w` x `h` units: in units of 2 points, or (`in_points`) the
// same pages written in points, their content drawn at twice its size.
// Marks in the page's own units show which way up it stands and how far a
// tool cuts it.
std::string banner_pages(double w, double h, bool in_points) {
    const auto n = [](double v) { return std::to_string(static_cast<int>(v)); };
    const std::string marks = "0 0 0 1 k 5 5 " + n(w * 0.3) + " 40 re f 1 0 0 RG 6 w 30 " + n(h - 50) +
                              " m " + n(w * 0.4) + " " + n(h / 2) + " l " + n(w - 100) + " " + n(h - 20) +
                              " l S 0 1 0 rg " + n(w - 120) + " 15 90 60 re f";
    test::pdf_builder b;
    for (int k = 0; k < 2; ++k) {
        test::page_spec p;
        p.content = marks + " 0 0 1 rg " + n(w * 0.4) + " " + n(h * (0.2 + 0.4 * k)) + " 100 60 re f";
        if (in_points) {
            p.media = test::box{0, 0, 2 * w, 2 * h};
            p.content = "2 0 0 2 0 0 cm " + p.content;
        } else {
            p.media = test::box{0, 0, w, h};
            p.extra = "/UserUnit 2";
        }
        b.add_page(p);
    }
    return b.build();
}

// A banner of 10 x 1 m in units of 10 points, two pages: grey, with a
// blue band over its last twentieth, where a drawing measured in the
// wrong units would lose it or show it elsewhere, and a link over the band.
constexpr double banner_unit = 10;
constexpr double banner_width = 10000 / 25.4 * 72, banner_height = 1000 / 25.4 * 72;  // points

std::string ten_metre_banner() {
    const double w = banner_width / banner_unit, h = banner_height / banner_unit;
    const std::string sw = std::to_string(w), sh = std::to_string(h);
    test::pdf_builder b;
    for (int k = 0; k < 2; ++k) {
        // A link over the band, which the page's annotations keep.
        const int link =
            b.add_object("<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [" + std::to_string(w * 0.96) +
                         " 10 " + std::to_string(w * 0.99) + " 20] >>");
        test::page_spec p;
        p.media = test::box{0, 0, w, h};
        p.extra = "/UserUnit " + std::to_string(static_cast<int>(banner_unit)) + " /Annots [" +
                  std::to_string(link) + " 0 R]";
        p.content = "0.8 g 0 0 " + sw + " " + sh + " re f 0 0 1 rg " + std::to_string(w * 0.95) + " 0 " +
                    std::to_string(w * 0.05) + " " + sh + " re f";
        b.add_page(p);
    }
    // An outline item opens the first page at the band.
    const int outlines = b.reserve(), item = b.reserve();
    b.set_object(outlines, "<< /Type /Outlines /First " + std::to_string(item) + " 0 R /Last " +
                               std::to_string(item) + " 0 R /Count 1 >>");
    b.set_object(item, "<< /Title (Band) /Parent " + std::to_string(outlines) + " 0 R /Dest [" +
                           std::to_string(b.page_numbers().front()) + " 0 R /XYZ " +
                           std::to_string(w * 0.96) + " 20 0] >>");
    b.set_catalog_extra("/Outlines " + std::to_string(outlines) + " 0 R");
    return b.build();
}

// Each page as MuPDF reads it: its media box's sides and its unit.
struct mupdf_page {
    double width = 0, height = 0, unit = 1;
};
std::vector<mupdf_page> mupdf_pages(const std::filesystem::path& file) {
    const auto r = test::run_program({"mutool", "pages", file.string()});
    std::vector<mupdf_page> pages;
    std::istringstream lines(r.output);
    std::string line;
    const auto attribute = [](const std::string& text, const std::string& name) {
        const std::size_t at = text.find(" " + name + "=\"");
        return at == std::string::npos ? 0.0 : std::strtod(text.c_str() + at + name.size() + 3, nullptr);
    };
    while (std::getline(lines, line)) {
        if (line.find("<page ") != std::string::npos) pages.emplace_back();
        if (pages.empty()) continue;
        if (line.find("<MediaBox") != std::string::npos) {
            pages.back().width = attribute(line, "r") - attribute(line, "l");
            pages.back().height = attribute(line, "t") - attribute(line, "b");
        }
        if (line.find("<UserUnit") != std::string::npos) pages.back().unit = attribute(line, "v");
    }
    // The listing gives a page's own boxes only: a page whose tree gives
    // its box is measured as MuPDF lays it out.
    if (std::none_of(pages.begin(), pages.end(), [](const mupdf_page& p) { return p.width == 0; }))
        return pages;
    const auto laid = test::run_program({"mutool", "draw", "-q", "-F", "stext", "-o", "-", file.string()});
    std::istringstream text(laid.output);
    std::size_t k = 0;
    while (std::getline(text, line)) {
        if (line.find("<page ") == std::string::npos) continue;
        if (k < pages.size() && pages[k].width == 0) {
            pages[k].width = attribute(line, "width");
            pages[k].height = attribute(line, "height");
        }
        ++k;
    }
    return pages;
}

// A picture MuPDF draws of each page at `dpi`: its size and how many of
// its pixels are blue.
struct drawn_picture {
    int width = 0, height = 0;
    std::size_t blue = 0;
};
std::vector<drawn_picture> mupdf_pictures(const std::filesystem::path& file, int dpi) {
    test::temp_folder shown;
    test::run_program({"mutool", "draw", "-q", "-r", std::to_string(dpi), "-o",
                       (shown / "page%d.ppm").string(), file.string()});
    std::vector<drawn_picture> pictures;
    for (int page = 1; std::filesystem::exists(shown / ("page" + std::to_string(page) + ".ppm")); ++page) {
        const std::string bytes = test::read_bytes(shown / ("page" + std::to_string(page) + ".ppm"));
        std::istringstream head(bytes);
        std::string magic;
        int most = 0;
        drawn_picture p;
        head >> magic >> p.width >> p.height >> most;
        const std::size_t start = static_cast<std::size_t>(head.tellg()) + 1;
        for (std::size_t at = start; at + 2 < bytes.size(); at += 3) {
            const auto c = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
            if (c(0) < 60 && c(1) < 60 && c(2) > 200) ++p.blue;
        }
        pictures.push_back(p);
    }
    return pictures;
}

}  // namespace

// The unit a new page is written in: none while readers show it in points
// (to their hundredth of a point), else the least whole number of points
// that brings its longer side within 14,400 units; its boxes are written
// in it, beside its /UserUnit.
TEST(user_unit, a_page_past_what_readers_show_takes_the_least_whole_unit_that_shows_it) {
    struct unit_case {
        double width, height, unit;
    };
    for (const unit_case& c : std::vector<unit_case>{{612, 792, 1},
                                                     {14400, 100, 1},
                                                     {14400.005, 100, 1},
                                                     {14400.5, 10, 2},
                                                     {banner_width, banner_height, 2},
                                                     {10, 43200.1, 4},
                                                     {-30000, 10, 3}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(geometry::page_user_unit(c.width, c.height), c.unit);
    }
    pdf::new_page page;
    page.parent = 2;
    page.media = pdf::sheet_box(28800, 2000);
    page.trim = geometry::rect(100, 100, 28700, 1900);
    page.contents = {4};
    EXPECT_EQ(pdf::page_dictionary(page).write(),
              "<</Type /Page /Parent 2 0 R /MediaBox [0 0 14400 1000] /TrimBox [50 50 14350 950] /UserUnit 2 "
              "/Contents [4 0 R ]>>");
}

// The 10 m banner through every step: every output page is written within
// what readers show in its own units (poppler's box), MuPDF and poppler
// read the same box and unit, and MuPDF draws it at its true size. The
// steps that keep the page at its size give it the banner's 10 x 1 m, the
// blue band on its last twentieth, where it stands.
TEST(user_unit, a_banner_past_what_readers_show_in_points_keeps_a_unit_of_its_own) {
    const std::set<std::string> keep_the_size{
        "rotate",     "add_text",  "shapes",      "opa_marks", "color_strip", "duplicate", "variable_data",
        "blank_page", "bookmarks", "page_labels", "pagebox",   "combine",     "page",      "opacity"};
    const std::set<std::string> draw_links{"color_strip", "duplicate", "opa_marks"};
    constexpr int dpi = 2;
    const std::string banner = ten_metre_banner();
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        const test::step_pages out =
            test::run_step_pages(tools, word, line, banner, test::page_renderer::none);
        if (keep_the_size.count(word)) {
            EXPECT_EQ(out.said, "");
            EXPECT_FALSE(out.files.empty());
        }
        for (const auto& [name, fault] : out.faults) ADD_FAILURE() << name << ": " << fault;
        for (const auto& [name, bytes] : out.files) {
            SCOPED_TRACE(name);
            test::temp_folder dir;
            const auto file = dir / name;
            test::write_bytes(file, bytes);
            const auto poppler = test::pdfinfo_page_sizes(file);
            const auto mupdf = mupdf_pages(file);
            const auto json = test::qpdf_json(file);
            ASSERT_TRUE(json);
            const auto pages = test::qpdf_pages(*json);
            const auto pictures = mupdf_pictures(file, dpi);
            ASSERT_EQ(mupdf.size(), poppler.size());
            ASSERT_EQ(pages.size(), poppler.size());
            ASSERT_EQ(pictures.size(), poppler.size());
            bool banded = false;
            std::size_t links = 0;
            for (std::size_t k = 0; k < poppler.size(); ++k) {
                SCOPED_TRACE("page " + std::to_string(k + 1));
                EXPECT_LE(std::max(mupdf[k].width, mupdf[k].height), 14400.01);
                EXPECT_LE(std::max(poppler[k].width, poppler[k].height), 14400.1);
                // Each reader shows its numbers to a tenth of a point or so.
                EXPECT_NEAR(poppler[k].width, mupdf[k].width, 0.1);
                EXPECT_NEAR(poppler[k].height, mupdf[k].height, 0.1);
                const auto& unit = test::qpdf_object(*json, pages[k])["/UserUnit"];
                EXPECT_NEAR(unit.is_null() ? 1 : unit.number, mupdf[k].unit, 1e-9);
                const double width = mupdf[k].width * mupdf[k].unit, height = mupdf[k].height * mupdf[k].unit;
                std::array<int, 2> drawn{pictures[k].width, pictures[k].height};
                std::array<double, 2> sides{width * dpi / 72, height * dpi / 72};
                std::sort(drawn.begin(), drawn.end());
                std::sort(sides.begin(), sides.end());
                EXPECT_NEAR(drawn[0], sides[0], 1.01);
                EXPECT_NEAR(drawn[1], sides[1], 1.01);
                if (!keep_the_size.count(word)) continue;
                EXPECT_NEAR(std::max(width, height), banner_width, 0.5);
                EXPECT_NEAR(std::min(width, height), banner_height, 0.5);
                // A link stands over the band as the page is drawn, in the
                // page's own units.
                if (width > height) {
                    for (const test::json_value* link :
                         test::page_annotations(*json, static_cast<int>(k) + 1)) {
                        const auto& rect = (*link)["/Rect"].items;
                        ASSERT_EQ(rect.size(), 4u);
                        ++links;
                        EXPECT_NEAR(rect[0].number * mupdf[k].unit, banner_width * 0.96, 0.5);
                        EXPECT_NEAR(rect[2].number * mupdf[k].unit, banner_width * 0.99, 0.5);
                        EXPECT_NEAR(rect[1].number * mupdf[k].unit, 10 * banner_unit, 0.5);
                    }
                }
                const double share = static_cast<double>(pictures[k].blue) / (drawn[0] * drawn[1]);
                if (share == 0) continue;
                banded = true;
                EXPECT_NEAR(share, 0.05, 0.012) << pictures[k].blue << " blue pixels";
            }
            if (keep_the_size.count(word)) EXPECT_TRUE(banded) << "no page shows the blue band";
            // Those that draw the page with its marks leave its links out.
            if (keep_the_size.count(word) && !draw_links.count(word)) EXPECT_EQ(links, 2u);
        }
    });
}

// The tools that make a page of a new size from the banner write it in a
// unit of its own at that size: resize with 10 mm margins all round gives
// 10,020 x 1,020 mm, scale to a width of 6 m gives 6,000 x 600 mm, and join
// sets the two banners side by side, 20,000 x 1,000 mm. The size is read
// as qpdf and MuPDF give it (the media box times the unit, by hand), and
// drawn at it by MuPDF; no box of any page is past 14,400 units; the blue
// band and each link over it stand where the new page puts them.
TEST(user_unit, resize_scale_and_join_write_the_banner_at_its_new_size) {
    const double mm = 72 / 25.4, w = banner_width, h = banner_height;
    struct row {
        std::string word, line;
        double width, height;       // the new page, points
        double scale, left, low;    // where the banner lands on it
        std::vector<double> links;  // each link's left edge, points
    };
    const std::vector<row> rows = {
        {"resize",
         "topm~10|bottomm~10|leftm~10|rightm~10",
         w + 20 * mm,
         h + 20 * mm,
         1,
         10 * mm,
         10 * mm,
         {10 * mm + 0.96 * w}},
        {"scale", "values~1|s_width~6000", 0.6 * w, 0.6 * h, 0.6, 0, 0, {0.6 * 0.96 * w}},
        {"join", "jpages~2", 2 * w, h, 1, 0, 0, {0.96 * w, w + 0.96 * w}},
    };
    constexpr int dpi = 2;
    const auto tools = tools::builtin_tools();
    const std::string banner = ten_metre_banner();
    for (const row& r : rows) {
        SCOPED_TRACE(r.word + " " + r.line);
        test::temp_folder dir;
        test::write_bytes(dir / "job.pdf", banner);
        test::recording_user_port user;
        user.answers = std::deque<bool>(8, true);
        const auto run = scripts::run_step_on_each(tools, r.word, r.line, {dir / "job.pdf"}, user);
        ASSERT_EQ(run.reports.size(), 1u);
        ASSERT_TRUE(run.reports[0].ok) << (user.messages.empty() ? "" : user.messages.back());
        const auto& out = run.reports[0].output;
        EXPECT_QPDF_CHECK_OK(out);
        const auto json = test::qpdf_json(out);
        ASSERT_TRUE(json);
        const auto pages = test::qpdf_pages(*json);
        const auto mupdf = mupdf_pages(out);
        const auto pictures = mupdf_pictures(out, dpi);
        ASSERT_FALSE(pages.empty());
        ASSERT_EQ(mupdf.size(), pages.size());
        ASSERT_EQ(pictures.size(), pages.size());
        std::vector<double> links;
        for (std::size_t k = 0; k < pages.size(); ++k) {
            SCOPED_TRACE("page " + std::to_string(k + 1));
            const auto& page = test::qpdf_object(*json, pages[k]);
            const auto& unit = page["/UserUnit"];
            ASSERT_FALSE(unit.is_null());
            const double u = unit.number;
            EXPECT_NEAR(mupdf[k].unit, u, 1e-9);
            for (const char* key : {"/MediaBox", "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"}) {
                const auto& box = page[key].items;
                if (box.empty()) continue;
                ASSERT_EQ(box.size(), 4u) << key;
                for (const auto& v : box) EXPECT_LE(std::fabs(v.number), 14400.01) << key;
                EXPECT_GT(box[2].number - box[0].number, 0) << key;
                EXPECT_GT(box[3].number - box[1].number, 0) << key;
            }
            const auto& media = page["/MediaBox"].items;
            ASSERT_EQ(media.size(), 4u);
            EXPECT_NEAR((media[2].number - media[0].number) * u, r.width, 0.5);
            EXPECT_NEAR((media[3].number - media[1].number) * u, r.height, 0.5);
            EXPECT_NEAR(mupdf[k].width * u, r.width, 0.5);
            EXPECT_NEAR(mupdf[k].height * u, r.height, 0.5);
            EXPECT_NEAR(pictures[k].width, r.width * dpi / 72, 1.01);
            EXPECT_NEAR(pictures[k].height, r.height * dpi / 72, 1.01);
            // The band is the banner's last twentieth, whatever its scale.
            const double band = 0.05 * r.scale * w * r.scale * h * (r.word == "join" ? 2 : 1);
            EXPECT_NEAR(static_cast<double>(pictures[k].blue) / (pictures[k].width * pictures[k].height),
                        band / (r.width * r.height), 0.012);
            for (const test::json_value* link : test::page_annotations(*json, static_cast<int>(k) + 1)) {
                const auto& rect = (*link)["/Rect"].items;
                ASSERT_EQ(rect.size(), 4u);
                links.push_back(rect[0].number * u);
                EXPECT_NEAR(rect[1].number * u, r.low + r.scale * 10 * banner_unit, 0.5);
            }
        }
        std::sort(links.begin(), links.end());
        const std::size_t each = r.word == "join" ? 1 : 2;  // every page of its own keeps its link
        ASSERT_EQ(links.size(), r.links.size() * each);
        for (std::size_t j = 0; j < links.size(); ++j) EXPECT_NEAR(links[j], r.links[j / each], 0.5);
    }
}

// With bookmarks kept, the banner's outline item opens its page at the
// band in the units that page is written in, through each way a tool
// carries destinations: the stamping tools', the redrawn pages' and the
// recorded places of the tools that draw marks beside the page.
TEST(user_unit, a_destination_on_the_banner_opens_it_at_its_point) {
    const auto tools = tools::builtin_tools();
    const std::string banner = ten_metre_banner();
    scripts::menu_options menu;
    menu.ignore_bookmarks = false;
    for (const std::string word :
         {"add_text", "shapes", "variable_data", "rotate", "color_strip", "blank_page", "join"}) {
        SCOPED_TRACE(word);
        test::temp_folder dir;
        test::write_bytes(dir / "job.pdf", banner);
        test::recording_user_port user;
        const auto settings = test::writing_settings();
        // Join sets the two banners side by side: the first stays at the origin.
        const auto line = word == "join"         ? std::string("jpages~2")
                          : settings.count(word) ? settings.at(word)
                                                 : std::string();
        const auto run = scripts::run_step_on_each(tools, word, line, {dir / "job.pdf"}, user,
                                                   scripts::last_engine::freed, menu);
        ASSERT_EQ(run.reports.size(), 1u);
        ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
        const auto& out = run.reports[0].output;
        EXPECT_QPDF_CHECK_OK(out);
        const auto json = test::qpdf_json(out);
        ASSERT_TRUE(json);
        const auto& catalog = test::qpdf_resolved(*json, test::qpdf_object(*json, "trailer")["/Root"]);
        const auto& item =
            test::qpdf_resolved(*json, test::qpdf_resolved(*json, catalog["/Outlines"])["/First"]);
        const auto& target = item["/Dest"].is_null() ? item["/A"]["/D"] : item["/Dest"];
        const auto& dest = test::qpdf_destination(*json, target);
        const int opened = test::destination_page(*json, target);
        ASSERT_GT(opened, 0);
        ASSERT_EQ(dest.items.size(), 5u);
        const auto& page =
            test::qpdf_object(*json, test::qpdf_pages(*json).at(static_cast<std::size_t>(opened - 1)));
        const auto& unit = page["/UserUnit"];
        const auto& media = page["/MediaBox"].items;
        ASSERT_EQ(media.size(), 4u);
        const double u = unit.is_null() ? 1 : unit.number;
        EXPECT_LE(std::max(media[2].number, media[3].number), 14400.01);
        // The page stands as the banner does (a turn would carry the point with it).
        if (media[2].number < media[3].number) continue;
        EXPECT_NEAR(dest.items[2].number * u, banner_width * 0.96, 0.5);
        EXPECT_NEAR(dest.items[3].number * u, 20 * banner_unit, 0.5);
    }
}

// Every step writes for the page of large units what it writes for the
// same page in points: the same pages, of the same sizes, with the same
// pictures, or the same refusal (a sheet tool measures the banner of 1000 x
// 500 units as the 705.56 x 352.78 mm it is); tile puts it on as many
// tiles.
TEST(user_unit, every_step_gives_a_page_of_large_units_its_size) {
    test::for_each_page_step([](const scripts::tool_registry& tools, const std::string& word,
                                const std::string& line) {
        for (const auto& [w, h] : {std::pair{1000.0, 500.0}, {300.0, 200.0}}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " units");
            const test::step_pages points =
                test::run_step_pages(tools, word, line, banner_pages(w, h, true), test::page_renderer::mupdf);
            const test::step_pages units = test::run_step_pages(tools, word, line, banner_pages(w, h, false),
                                                                test::page_renderer::mupdf);
            if (!points.said.empty()) {
                EXPECT_EQ(units.said, points.said);
                continue;
            }
            ASSERT_FALSE(points.pages.empty());
            test::expect_same_pages(points, units);
        }
    });
}

}  // namespace orvane
