// An /XYZ destination keeps its three values through every step of the step
// table, whatever its nulls and however its page is turned: a page stored
// with /Rotate 0, 90, 180 and 270 each opened by /XYZ with its top left
// unknown, its left unknown, both unknown and both given, by a name of the
// catalog's /Dests, by a string of the /Names tree and by an outline item.
// Every such array a step writes has five entries, and leads to the point
// its source names: the drawing of its page on the sheet it opens (found by
// running the sheet's content to the page's own mark) puts the source's
// known coordinate on the axis it stands for after the turn, and leaves the
// other null. A drawing of the page that keeps its space gives the array as
// written. Each name and item of a page that an output draws is there.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/drawn_rects.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_on_copy.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::json_value;
using kind = json_value::kind;

constexpr int page_count = 4;

// The three values of each shape: left, top and zoom, nullopt for null;
// and how many of them the source writes (the others read as null).
struct shape {
    std::optional<double> left, top, zoom;
    std::size_t written = 3;
};
const std::vector<shape>& shapes() {
    static const std::vector<shape> all = {
        {120, std::nullopt, 0},
        {std::nullopt, 180, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
        {120, 180, 0},
        {120, std::nullopt, std::nullopt, 1},
    };
    return all;
}

std::string value_text(std::optional<double> v) { return v ? std::to_string(static_cast<int>(*v)) : "null"; }

// The mark page k (from 1) paints in its own space: a bar whose length
// tells the pages apart.
double mark_width(int k) { return 100 + k; }

// The key of shape `s` on page `k`: "a" for a /Dests name, "t" for a name
// tree string, "o" for an outline item's title.
std::string key_of(char by, int k, std::size_t s) { return by + std::to_string(k) + std::to_string(s); }

// Square pages (every step takes them), page k turned (k - 1) quarters.
std::string turned_pdf() {
    test::pdf_builder b;
    std::vector<int> pages;
    for (int k = 1; k <= page_count; ++k) {
        test::page_spec spec;
        spec.media = test::box{0, 0, 300, 300};
        spec.rotate = (k - 1) * 90;
        spec.content = "0 g 10 10 " + std::to_string(static_cast<int>(mark_width(k))) + " 7 re f";
        pages.push_back(b.add_page(spec));
    }
    std::string dests, tree;
    std::vector<std::string> items;
    for (int k = 1; k <= page_count; ++k) {
        for (std::size_t s = 0; s < shapes().size(); ++s) {
            const shape& v = shapes()[s];
            const std::vector<std::string> values = {value_text(v.left), value_text(v.top),
                                                     value_text(v.zoom)};
            std::string array = "[" + std::to_string(pages[static_cast<std::size_t>(k - 1)]) + " 0 R /XYZ";
            for (std::size_t w = 0; w < v.written; ++w) array += " " + values[w];
            array += "]";
            dests += " /" + key_of('a', k, s) + " " + array;
            tree += " (" + key_of('t', k, s) + ") " + array;
            // Half the items go by a go-to action.
            items.push_back(s % 2 ? "/Dest " + array : "/A << /S /GoTo /D " + array + " >>");
        }
    }
    const int outlines = b.reserve();
    const int first = b.reserve();
    for (std::size_t i = 1; i < items.size(); ++i) b.reserve();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int k = static_cast<int>(i / shapes().size()) + 1;
        const std::size_t s = i % shapes().size();
        const int n = first + static_cast<int>(i);
        b.set_object(n, "<< /Title (" + key_of('o', k, s) + ") /Parent " + std::to_string(outlines) +
                            " 0 R " + (i > 0 ? "/Prev " + std::to_string(n - 1) + " 0 R " : "") +
                            (i + 1 < items.size() ? "/Next " + std::to_string(n + 1) + " 0 R " : "") +
                            items[i] + " >>");
    }
    b.set_object(outlines, "<< /Type /Outlines /First " + std::to_string(first) + " 0 R /Last " +
                               std::to_string(first + static_cast<int>(items.size()) - 1) + " 0 R /Count " +
                               std::to_string(items.size()) + " >>");
    const int names = b.add_object("<< /Names [" + tree + " ] >>");
    b.set_catalog_extra("/Dests <<" + dests + " >> /Names << /Dests " + std::to_string(names) +
                        " 0 R >> /Outlines " + std::to_string(outlines) + " 0 R");
    return b.build();
}

// Each destination of the file by its key, as qpdf reads it: the /Dests
// names, the name tree's strings (kids followed) and the outline's items.
std::map<std::string, const json_value*> destinations(const json_value& doc) {
    std::map<std::string, const json_value*> out;
    const auto keep = [&](const std::string& key, const json_value& held) {
        const json_value& array = test::qpdf_destination(doc, held);
        if (!array.is_null()) out.emplace(key, &array);
    };
    const json_value& root = test::qpdf_resolved(doc, test::qpdf_object(doc, "trailer")["/Root"]);
    const json_value& dests = test::qpdf_resolved(doc, root["/Dests"]);
    for (std::size_t k = 0; k < dests.keys.size(); ++k) keep(dests.keys[k].substr(1), dests.items[k]);
    std::vector<const json_value*> nodes{
        &test::qpdf_resolved(doc, test::qpdf_resolved(doc, root["/Names"])["/Dests"])};
    for (std::size_t i = 0; i < nodes.size() && i < 1000; ++i) {
        const json_value& node = *nodes[i];
        for (const json_value& kid : test::qpdf_resolved(doc, node["/Kids"]).items)
            nodes.push_back(&test::qpdf_resolved(doc, kid));
        const json_value& list = test::qpdf_resolved(doc, node["/Names"]);
        for (std::size_t k = 0; k + 1 < list.items.size(); k += 2) {
            std::string key = test::qpdf_resolved(doc, list.items[k]).text;
            if (key.rfind("u:", 0) == 0) key = key.substr(2);
            keep(key, list.items[k + 1]);
        }
    }
    const json_value& outline = test::qpdf_resolved(doc, root["/Outlines"]);
    std::vector<const json_value*> level;
    for (const json_value* item = &test::qpdf_resolved(doc, outline["/First"]);
         item->type == kind::object && level.size() < 1000;
         item = &test::qpdf_resolved(doc, (*item)["/Next"])) {
        level.push_back(item);
        std::string title = (*item)["/Title"].text;
        if (title.rfind("u:", 0) == 0) title = title.substr(2);
        if (item->has("/Dest"))
            keep(title, (*item)["/Dest"]);
        else
            keep(title, test::qpdf_resolved(doc, (*item)["/A"])["/D"]);
    }
    return out;
}

std::string shown(const json_value& v) {
    if (v.type == kind::number) return std::to_string(v.number);
    if (v.type == kind::null) return "null";
    return v.text;
}

std::string array_text(const json_value& array) {
    std::string text = "[";
    for (const json_value& item : array.items) text += " " + shown(item);
    return text + " ]";
}

// Whether `got` is the value `want` (null for nullopt), to two decimals.
bool same_value(const json_value& got, std::optional<double> want) {
    if (!want) return got.type == kind::null;
    return got.type == kind::number && std::fabs(got.number - *want) <= 0.02;
}

// Where shape `v` on its page opens the sheet that draws the page by `m`:
// a point placed by the matrix; a known left alone (a line across the
// page) on the axis the turn stands it on, and so a known top alone.
shape placed_shape(const shape& v, const test::page_matrix& m) {
    if (v.left && v.top) {
        const auto p = test::matrix_at(m, *v.left, *v.top);
        return {p[0], p[1], v.zoom};
    }
    // A quarter turn: x of the page runs along y of the sheet.
    const bool turned = std::fabs(m[0]) + std::fabs(m[3]) < std::fabs(m[1]) + std::fabs(m[2]);
    shape out{std::nullopt, std::nullopt, v.zoom};
    if (turned) {
        if (v.top) out.left = m[2] * *v.top + m[4];
        if (v.left) out.top = m[1] * *v.left + m[5];
    } else {
        if (v.left) out.left = m[0] * *v.left + m[4];
        if (v.top) out.top = m[3] * *v.top + m[5];
    }
    return out;
}

// Checks every destination of the fixture `out` holds: the number checked.
// `own_outline`: the step writes an outline of its own in place of the
// source's.
int expect_destinations_whole(const fs::path& out, bool own_outline = false) {
    const auto got = test::qpdf_json_with_streams(out);
    EXPECT_TRUE(got) << out;
    if (!got) return 0;
    const json_value& doc = *got;
    const std::vector<std::string> pages = test::qpdf_pages(doc);
    // The drawings of each source page on each sheet.
    std::vector<std::map<int, std::vector<test::page_matrix>>> drawn(pages.size());
    std::set<int> drawn_pages;
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (const test::drawn_rect& r : test::drawn_rects(doc, pages[i]))
            for (int k = 1; k <= page_count; ++k)
                if (r.re[0] == 10 && r.re[1] == 10 && r.re[2] == mark_width(k) && r.re[3] == 7) {
                    drawn[i][k].push_back(r.m);
                    drawn_pages.insert(k);
                }
    const auto found = destinations(doc);
    const json_value& root = test::qpdf_resolved(doc, test::qpdf_object(doc, "trailer")["/Root"]);
    const bool outline_kept = root.has("/Outlines") && !own_outline;
    int checked = 0;
    // Every name and item of a page the file draws is there.
    for (const int k : drawn_pages)
        for (std::size_t s = 0; s < shapes().size(); ++s)
            for (const char by : {'a', 't', 'o'}) {
                if (by == 'o' && !outline_kept) continue;
                EXPECT_TRUE(found.count(key_of(by, k, s))) << key_of(by, k, s) << " is lost";
            }
    for (const auto& [key, array] : found) {
        if (key.size() != 3 || std::string("ato").find(key[0]) == std::string::npos) continue;
        const int k = key[1] - '0';
        const std::size_t s = static_cast<std::size_t>(key[2] - '0');
        if (k < 1 || k > page_count || s >= shapes().size()) continue;
        SCOPED_TRACE(key + " " + array_text(*array));
        ++checked;
        // Five entries; a step that copies the page as it stands may keep
        // the source's array as written.
        const std::size_t entries = array->items.size();
        if ((entries != 5 && entries != 2 + shapes()[s].written) || array->items[1].text != "/XYZ") {
            ADD_FAILURE() << "not an /XYZ array of five entries";
            continue;
        }
        static const json_value absent;
        const std::vector<json_value>& items = array->items;
        const auto item = [&](std::size_t j) -> const json_value& { return j < entries ? items[j] : absent; };
        const int opens = test::page_position(doc, array->items[0].text);
        if (opens == 0) {
            ADD_FAILURE() << "opens no page";
            continue;
        }
        const auto& drawings = drawn[static_cast<std::size_t>(opens - 1)][k];
        if (drawings.empty()) {
            ADD_FAILURE() << "opens sheet " << opens << ", which does not draw page " << k;
            continue;
        }
        bool met = false;
        std::string wanted;
        for (const test::page_matrix& m : drawings) {
            const shape want = placed_shape(shapes()[s], m);
            met = met || (same_value(item(2), want.left) && same_value(item(3), want.top) &&
                          same_value(item(4), want.zoom));
            wanted +=
                " [" + value_text(want.left) + " " + value_text(want.top) + " " + value_text(want.zoom) + "]";
        }
        EXPECT_TRUE(met) << "sheet " << opens << " draws page " << k << " where it opens at" << wanted;
    }
    return checked;
}

TEST(destinations_turned, an_xyz_destination_stays_whole_and_on_its_point_through_every_step) {
    test::temp_folder dir;
    const auto tools = tools::builtin_tools();
    const std::string source = turned_pdf();
    {
        // The oracle on the fixture itself: every page drawn once, upright
        // in its own space, and every array as written.
        SCOPED_TRACE("the fixture");
        test::write_bytes(dir / "turned.pdf", source);
        EXPECT_EQ(expect_destinations_whole(dir / "turned.pdf"),
                  page_count * static_cast<int>(shapes().size()) * 3);
    }
    int run = 0;
    test::for_each_page_step([&](const scripts::tool_registry&, const std::string& word,
                                 const std::string& line) {
        // Bookmarks kept: the outline goes through beside the names (but
        // through the bookmarks step, which writes the outline it is given).
        const auto folder = dir / std::to_string(++run);
        int checked = 0;
        for (const fs::path& out : test::step_outputs_of_bytes(tools, word, line, source, folder, false)) {
            SCOPED_TRACE(out.filename().string());
            EXPECT_QPDF_CHECK_OK(out);
            checked += expect_destinations_whole(out, word == "bookmarks");
        }
        EXPECT_GT(checked, 0);
    });
}

}  // namespace
}  // namespace orvane
