// A destination at a point its page does not show (above the page's top,
// left of it, past its corner) opens the nearest spot the page shows,
// through every step of the step table: on a sheet that spot lies on the
// page as the sheet draws it, never on the sheet beside it or on the other
// page of a joined pair. The oracle is worked apart from the code: qpdf
// reads each name's and link's destination, the print-area reader runs the
// written content (its q, Q, cm and each form's /Matrix) to find where the
// page is drawn, and the nearest spot of that drawing to the point placed
// by the same matrix is worked here by hand.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "support/qpdf_json.h"
#include "support/step_on_copy.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::json_value;
using kind = json_value::kind;

// The points the outline's items open on page 1 (300 x 400 points at the
// origin): above its top, left of it, past its lower right corner, and one
// inside that must stay where it is.
constexpr std::array<std::array<double, 2>, 4> points = {{{150, 600}, {-80, 200}, {400, -50}, {100, 300}}};

// Two pages of one size: page 1 at the origin, page 2's box far from it, so
// a form drawing page 1 is known by its /BBox. Page 1's points above are
// opened with /XYZ by the names "d1" ... (the catalog's /Dests) and by
// links on page 2 whose /Contents name the point ("D1" ...): both are kept
// whether or not a run keeps bookmarks.
std::string fixture() {
    test::pdf_builder b;
    test::page_spec one;
    one.media = test::box{0, 0, 300, 400};
    one.content = "0 0 1 rg 10 10 280 380 re f";
    const int p1 = b.add_page(one);
    std::string dests, links;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const std::string array = "[" + std::to_string(p1) + " 0 R /XYZ " +
                                  std::to_string(int(points[k][0])) + " " +
                                  std::to_string(int(points[k][1])) + " 0]";
        dests += " /d" + std::to_string(k + 1) + " " + array;
        const int link =
            b.add_object("<< /Type /Annot /Subtype /Link /Rect [" + std::to_string(1010 + 40 * k) + " 1010 " +
                         std::to_string(1040 + 40 * k) + " 1040] /Border [0 0 0] /Contents (D" +
                         std::to_string(k + 1) + ") /Dest " + array + " >>");
        links += " " + std::to_string(link) + " 0 R";
    }
    test::page_spec two;
    two.media = test::box{1000, 1000, 1300, 1400};
    two.content = "1 0 0 rg 1010 1010 280 380 re f";
    two.extra = "/Annots [" + links + " ]";
    b.add_page(two);
    b.set_catalog_extra("/Dests <<" + dests + " >>");
    return b.build();
}

struct opened {
    std::string key;  // "D1" ...: which point
    bool by_link = false;
    int page = 0;  // from 1
    double x = 0, y = 0;
};

// Each /XYZ destination of the names and links, as qpdf reads the file.
std::vector<opened> opened_points(const json_value& doc) {
    const std::vector<std::string> pages = test::qpdf_pages(doc);
    std::vector<opened> out;
    const auto add = [&](std::string key, const json_value& held, bool by_link) {
        const json_value& dest = test::qpdf_resolved(doc, held);
        if (dest.type != kind::array || dest.items.size() < 4 || dest.items[1].text != "/XYZ" ||
            dest.items[2].type != kind::number || dest.items[3].type != kind::number)
            return;
        const auto page = std::find(pages.begin(), pages.end(), dest.items[0].text);
        out.push_back({std::move(key), by_link, page == pages.end() ? 0 : int(page - pages.begin()) + 1,
                       dest.items[2].number, dest.items[3].number});
    };
    const json_value& root = test::qpdf_resolved(doc, test::qpdf_object(doc, "trailer")["/Root"]);
    const json_value& dests = test::qpdf_resolved(doc, root["/Dests"]);
    for (std::size_t k = 0; k < dests.keys.size(); ++k) {
        std::string name = dests.keys[k].substr(1);
        if (name.size() == 2 && name[0] == 'd') add("D" + name.substr(1), dests.items[k], false);
    }
    for (const std::string& page : pages) {
        for (const json_value& item :
             test::qpdf_resolved(doc, test::qpdf_object(doc, page)["/Annots"]).items) {
            const json_value& link = test::qpdf_resolved(doc, item);
            std::string key = link["/Contents"].text;
            if (key.rfind("u:", 0) == 0) key = key.substr(2);
            if (link["/Subtype"].text == "/Link" && key.size() == 2 && key[0] == 'D')
                add(key, link["/Dest"], true);
        }
    }
    return out;
}

// The nearest point of `r` (x0 y0 x1 y1) to (x, y).
std::array<double, 2> nearest_in(const std::array<double, 4>& r, double x, double y) {
    return {std::clamp(x, r[0], r[2]), std::clamp(y, r[1], r[3])};
}

// How far the destination lies from the nearest spot its page shows on
// output page `page`: over every drawing of page 1 there (its form's box
// through its matrices, cut by the clip), the least; for a page that draws
// no form (the page itself, rewritten), its own box in its own space.
double miss(const opened& d, std::size_t point, const test::print_area_report& drawn, const json_value& doc) {
    const double px = points[point][0], py = points[point][1];
    const auto k = static_cast<std::size_t>(d.page - 1);
    double least = std::numeric_limits<double>::max();
    bool any = false;
    if (k < drawn.forms.size()) {
        for (const test::placed_form& f : drawn.forms[k]) {
            if (std::fabs(f.bbox[0]) > 1 || std::fabs(f.bbox[1]) > 1) continue;  // page 2
            any = true;
            const auto& m = f.matrix;
            const double x = m[0] * px + m[2] * py + m[4], y = m[1] * px + m[3] * py + m[5];
            std::array<double, 4> r = test::placed_rect(f.bbox, m);
            r = {std::max(r[0], f.clip[0]), std::max(r[1], f.clip[1]), std::min(r[2], f.clip[2]),
                 std::min(r[3], f.clip[3])};
            if (r[0] > r[2] || r[1] > r[3]) continue;
            const auto want = nearest_in(r, x, y);
            least = std::min(least, std::hypot(d.x - want[0], d.y - want[1]));
        }
    }
    if (any) return least;
    // The page as it stands, its content in its own space: its crop box,
    // else its media box.
    const json_value& page = test::qpdf_object(doc, test::qpdf_pages(doc)[k]);
    const json_value& box =
        test::qpdf_resolved(doc, page.has("/CropBox") ? page["/CropBox"] : page["/MediaBox"]);
    if (box.items.size() != 4) return least;
    const std::array<double, 4> r = {std::min(box.items[0].number, box.items[2].number),
                                     std::min(box.items[1].number, box.items[3].number),
                                     std::max(box.items[0].number, box.items[2].number),
                                     std::max(box.items[1].number, box.items[3].number)};
    const auto want = nearest_in(r, px, py);
    return std::hypot(d.x - want[0], d.y - want[1]);
}

// The steps that copy the source page as it stands (the page object with
// its content, under a new tree): their destinations are the source's
// arrays as written, which a reader opens at the page's nearest edge as it
// did the source's.
bool copies_pages_as_they_stand(const std::string& word) {
    for (const char* w : {"combine", "page_labels", "pagebox", "opacity", "blank_page", "page", "bookmarks"})
        if (word == w) return true;
    return false;
}

TEST(destinations_shown, a_point_the_page_does_not_show_opens_the_nearest_spot_it_shows_in_every_step) {
    test::temp_folder dir;
    const fs::path source = dir / "points.pdf";
    test::write_bytes(source, fixture());
    std::vector<std::pair<std::string, std::string>> steps;
    test::for_each_page_step([&](const scripts::tool_registry&, const std::string& word,
                                 const std::string& line) { steps.emplace_back(word, line); });
    // Tiles that cut the page in four.
    steps.emplace_back("tile", "sh_wd~80|sh_ht~80|prt_wd~60|prt_ht~60|overlap~0|auto_rotate~0");
    const auto tools = tools::builtin_tools();
    int run = 0;
    for (const auto& [word, line] : steps) {
        SCOPED_TRACE(word + " " + line);
        const auto out = test::step_output_of_copy(tools, word, line, source, dir / std::to_string(++run));
        ASSERT_FALSE(out.empty()) << "no output";
        const auto doc = test::qpdf_json(out);
        ASSERT_TRUE(doc);
        const auto drawn = test::check_print_area(out, test::print_area_rules{});
        // How often each point is opened by a name and by a link.
        std::map<std::string, int> by_name, by_link;
        for (const opened& d : opened_points(*doc)) {
            SCOPED_TRACE(d.key);
            ++(d.by_link ? by_link : by_name)[d.key];
            ASSERT_GT(d.page, 0);
            const std::size_t point = static_cast<std::size_t>(std::stoi(d.key.substr(1)) - 1);
            ASSERT_LT(point, points.size());
            if (copies_pages_as_they_stand(word)) {
                EXPECT_NEAR(d.x, points[point][0], 0.01);
                EXPECT_NEAR(d.y, points[point][1], 0.01);
            } else {
                EXPECT_LE(miss(d, point, drawn, *doc), 2.0)
                    << "opens (" << d.x << ", " << d.y << ") on page " << d.page;
            }
        }
        // Every point the source opens, by its one name (every step keeps
        // the names of the pages it shows) and by its link on page 2.
        // Once where the step carries links over, none where it writes its
        // pages without them.
        const int links = test::step_keeps_links(word) ? 1 : 0;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const std::string key = "D" + std::to_string(k + 1);
            EXPECT_EQ(by_name[key], 1) << key << " by name";
            EXPECT_EQ(by_link[key], links) << key << " by link";
        }
    }
}

}  // namespace
}  // namespace orvane
