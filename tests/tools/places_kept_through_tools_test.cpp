// Where every tool that writes pages drew each page, read back apart from
// the code (MuPDF, which looks names up in /Dests alone when a file has a
// name tree too, is no oracle here): one linked file whose pages stand turned every way goes through
// every step of the step table. Every destination kept opens an output page
// that shows its page's words, at its point within 2 points (qpdf's objects
// against poppler's word boxes); every output page drawn from one source
// page carries that page's label; no two top-level fields share a name.
// Copies of a page lead their links to their own page, by name or not, to
// the copy they stand on.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "scripts/headless_host.h"
#include "support/linked_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/step_on_copy.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

using test::json_value;
using kind = json_value::kind;

const json_value& resolved(const json_value& doc, const json_value& v) {
    if (v.type == kind::string && v.text.size() > 2 && v.text.compare(v.text.size() - 2, 2, " R") == 0)
        return test::qpdf_object(doc, v.text);
    return v;
}

// A destination as qpdf reads it: the output page it opens (from 1, 0 when
// it names no page), its view and numbers.
struct destination {
    int page = 0;
    std::string view;
    std::vector<std::optional<double>> numbers;
};

std::optional<destination> destination_of(const json_value& v, const std::vector<std::string>& pages) {
    if (v.type != kind::array || v.items.size() < 2 || v.items[0].type != kind::string ||
        v.items[0].text.size() < 3 || v.items[0].text.compare(v.items[0].text.size() - 2, 2, " R") != 0 ||
        v.items[1].type != kind::string ||
        !(v.items[1].text.rfind("/Fit", 0) == 0 || v.items[1].text == "/XYZ"))
        return std::nullopt;
    destination d;
    const auto at = std::find(pages.begin(), pages.end(), v.items[0].text);
    d.page = at == pages.end() ? 0 : static_cast<int>(at - pages.begin()) + 1;
    d.view = v.items[1].text;
    for (std::size_t k = 2; k < v.items.size(); ++k)
        d.numbers.push_back(v.items[k].type == kind::number ? std::optional<double>(v.items[k].number)
                                                            : std::nullopt);
    return d;
}

// Every destination array in the file's objects.
std::vector<destination> all_destinations(const json_value& doc) {
    const std::vector<std::string> pages = test::qpdf_pages(doc);
    std::vector<destination> out;
    const auto walk = [&](const json_value& v, const auto& self) -> void {
        if (auto d = destination_of(v, pages)) out.push_back(std::move(*d));
        for (const auto& item : v.items) self(item, self);
    };
    const json_value& sections = doc["qpdf"];
    walk(sections.type == kind::array && sections.items.size() > 1 ? sections.items[1] : doc["objects"],
         walk);
    return out;
}

// The named destinations, name tree and /Dests alike: "p1" -> where it leads.
std::map<std::string, destination> named_destinations(const json_value& doc) {
    const std::vector<std::string> pages = test::qpdf_pages(doc);
    std::map<std::string, destination> out;
    const auto add = [&](std::string name, const json_value& value) {
        const json_value& held = resolved(doc, value);
        const json_value& array = held.type == kind::object ? resolved(doc, held["/D"]) : held;
        if (auto d = destination_of(array, pages)) out.emplace(std::move(name), std::move(*d));
    };
    const json_value& root = resolved(doc, test::qpdf_object(doc, "trailer")["/Root"]);
    std::set<std::string> seen;
    const auto walk = [&](const json_value& node, const auto& self) -> void {
        const json_value& pairs = resolved(doc, node["/Names"]);
        for (std::size_t k = 0; k + 1 < pairs.items.size(); k += 2) {
            std::string name = pairs.items[k].text;
            if (name.rfind("u:", 0) == 0) name = name.substr(2);
            add(name, pairs.items[k + 1]);
        }
        for (const json_value& kid : resolved(doc, node["/Kids"]).items)
            if (kid.type == kind::string && seen.insert(kid.text).second) self(resolved(doc, kid), self);
    };
    walk(resolved(doc, resolved(doc, root["/Names"])["/Dests"]), walk);
    const json_value& dests = resolved(doc, root["/Dests"]);
    for (std::size_t k = 0; k < dests.keys.size(); ++k) add(dests.keys[k].substr(1), dests.items[k]);
    return out;
}

// The point a destination opens (/XYZ's corner, /FitR's middle, a /FitH or
// /FitV line), in poppler's measure of the page as shown: points from its
// top left corner. A turned page shows its x across or down.
struct shown_point {
    std::optional<double> x, y;
};
shown_point point_shown(const destination& d, const test::page_size& size) {
    std::optional<double> ux, uy;
    if (d.view == "/XYZ" && d.numbers.size() >= 2) ux = d.numbers[0], uy = d.numbers[1];
    if ((d.view == "/FitH" || d.view == "/FitBH") && !d.numbers.empty()) uy = d.numbers[0];
    if ((d.view == "/FitV" || d.view == "/FitBV") && !d.numbers.empty()) ux = d.numbers[0];
    if (d.view == "/FitR" && d.numbers.size() >= 4 && d.numbers[0] && d.numbers[1] && d.numbers[2] &&
        d.numbers[3])
        ux = (*d.numbers[0] + *d.numbers[2]) / 2, uy = (*d.numbers[1] + *d.numbers[3]) / 2;
    const double w = size.width, h = size.height;
    const auto across = [](std::optional<double> v, double sign, double offset) {
        return v ? std::optional<double>(offset + sign * *v) : std::nullopt;
    };
    switch ((size.rotate % 360 + 360) % 360) {
        case 90: return {uy, ux};
        case 180: return {across(ux, -1, w), uy};
        case 270: return {across(uy, -1, h), across(ux, -1, w)};
        default: return {ux, across(uy, -1, h)};
    }
}

// Whether the point lies within `slack` points of the box of a word `text`
// on the page.
bool meets(const shown_point& p, const std::vector<test::placed_word>& words, const std::string& text,
           double slack) {
    for (const test::placed_word& word : words) {
        if (word.text != text) continue;
        const test::word_box& b = word.box;
        const bool x_in = !p.x || (*p.x >= b.x_min - slack && *p.x <= b.x_max + slack);
        const bool y_in = !p.y || (*p.y >= b.y_min - slack && *p.y <= b.y_max + slack);
        if (x_in && y_in) return true;
    }
    return false;
}

// The source pages (from 1) whose words an output page shows.
std::set<int> pages_shown(const std::vector<test::placed_word>& words) {
    std::set<int> out;
    for (const test::placed_word& word : words) {
        const std::string& t = word.text;
        const std::size_t digits = t.rfind("MARK", 0) == 0 ? 4 : t.rfind("W", 0) == 0 ? 1 : 0;
        if (digits == 0 || t.size() != digits + 1 || t[digits] < '1' || t[digits] > '8') continue;
        out.insert(t[digits] - '0');
    }
    return out;
}

// The top-level fields' names, as the form lists them.
std::vector<std::string> top_level_field_names(const json_value& doc) {
    const json_value& root = resolved(doc, test::qpdf_object(doc, "trailer")["/Root"]);
    std::vector<std::string> out;
    for (const json_value& item : resolved(doc, resolved(doc, root["/AcroForm"])["/Fields"]).items) {
        std::string name = resolved(doc, item)["/T"].text;
        if (name.rfind("u:", 0) == 0) name = name.substr(2);
        out.push_back(name);
    }
    return out;
}

constexpr double slack = 2;

// What every output of the fixture must keep: see the top of this file.
// `labels_follow`: the step does not set labels of its own.
void expect_places_kept(const std::filesystem::path& out, bool labels_follow) {
    EXPECT_QPDF_CHECK_OK(out);
    const auto doc = test::qpdf_json(out);
    ASSERT_TRUE(doc);
    const std::vector<std::string> pages = test::qpdf_pages(*doc);
    const auto sizes = test::pdfinfo_page_sizes(out);
    const test::file_words words = test::words_of(out);
    ASSERT_EQ(sizes.size(), pages.size());
    ASSERT_EQ(words.pages.size(), pages.size());
    std::vector<std::set<int>> shows;
    std::set<int> anywhere;
    for (const auto& page : words.pages) {
        shows.push_back(pages_shown(page));
        anywhere.insert(shows.back().begin(), shows.back().end());
    }
    // Every destination opens a page; one with a point opens a page that
    // shows a mark there.
    for (const destination& d : all_destinations(*doc)) {
        ASSERT_GT(d.page, 0) << d.view << " names no page";
        const auto k = static_cast<std::size_t>(d.page - 1);
        const shown_point p = point_shown(d, sizes[k]);
        if (!p.x || !p.y) continue;
        bool met = false;
        for (int n = 1; n <= 8; ++n) met = met || meets(p, words.pages[k], "MARK" + std::to_string(n), slack);
        EXPECT_TRUE(met) << d.view << " on page " << d.page << " meets no mark";
    }
    // Each name of a page the output shows stays, and opens a page that
    // shows that page, at its mark.
    const auto named = named_destinations(*doc);
    for (const int n : anywhere) {
        for (const char kind : {'p', 'q'}) {
            const std::string name = kind + std::to_string(n);
            const auto it = named.find(name);
            if (it == named.end()) {
                ADD_FAILURE() << name << " is gone though page " << n << " is shown";
                continue;
            }
            const destination& d = it->second;
            ASSERT_GT(d.page, 0) << name;
            const auto k = static_cast<std::size_t>(d.page - 1);
            EXPECT_TRUE(shows[k].count(n))
                << name << " opens page " << d.page << ", which does not show page " << n;
            const shown_point p = point_shown(d, sizes[k]);
            const bool line = !p.x || !p.y;
            // A line runs across a page cut in parts: the part it opens
            // may show the line without the mark.
            if (!line || meets(p, words.pages[k], "MARK" + std::to_string(n), 1e9)) {
                EXPECT_TRUE(meets(p, words.pages[k], "MARK" + std::to_string(n), slack))
                    << name << " on page " << d.page << " misses its mark";
            }
        }
    }
    if (labels_follow) {
        const std::vector<std::string> labels = test::qpdf_page_labels(*doc);
        ASSERT_EQ(labels.size(), pages.size());
        for (std::size_t k = 0; k < pages.size(); ++k) {
            if (shows[k].size() != 1) continue;
            const int n = *shows[k].begin();
            EXPECT_EQ(labels[k], test::turned_linked_labels()[static_cast<std::size_t>(n - 1)])
                << "page " << k + 1 << " shows page " << n;
        }
    }
    std::vector<std::string> fields = top_level_field_names(*doc);
    std::sort(fields.begin(), fields.end());
    EXPECT_EQ(std::adjacent_find(fields.begin(), fields.end()), fields.end()) << "two fields share a name";
}

TEST(places_kept, every_step_leads_destinations_labels_and_fields_to_where_it_drew_each_page) {
    test::temp_folder dir;
    const auto source = dir / "turned.pdf";
    test::write_bytes(source, test::turned_linked_pdf());
    {
        // The oracle on the fixture itself.
        SCOPED_TRACE("the fixture");
        const auto doc = test::qpdf_json(source);
        ASSERT_TRUE(doc);
        EXPECT_EQ(test::qpdf_page_labels(*doc), test::turned_linked_labels());
        EXPECT_EQ(named_destinations(*doc).size(), 16u);
        EXPECT_EQ(all_destinations(*doc).size(), 8u * 4 + 8 + 8 + 4);
        expect_places_kept(source, true);
    }
    std::vector<std::pair<std::string, std::string>> steps;
    test::for_each_page_step([&](const scripts::tool_registry&, const std::string& word,
                                 const std::string& line) { steps.emplace_back(word, line); });
    // Tiles of 60 mm cut each page in four; copies of one page; a sheet of
    // cells that several pages share.
    const std::string text = "variable_box~Text^10^10^Left^0^0^4^Hello^1^10^0 0 0 1,0 0 0 0,.25,100,100";
    steps.emplace_back("tile", "sh_wd~80|sh_ht~80|prt_wd~60|prt_ht~60|overlap~0|auto_rotate~0");
    steps.emplace_back("tile", "sh_wd~80|sh_ht~80|prt_wd~60|prt_ht~60|overlap~5");
    steps.emplace_back("tile", "sh_wd~250|sh_ht~150|prt_wd~100|prt_ht~60|overlap~0");
    steps.emplace_back("variable_data", text + "|odd_even~0,0,0,1|pg_no~2|pg_qty~3");
    steps.emplace_back("duplicate", "pg_no~2|times~3|delete_others~1");
    const auto tools = tools::builtin_tools();
    int run = 0;
    for (const auto& [word, line] : steps) {
        SCOPED_TRACE(word + " " + line);
        if (word == "blank_page") {
            // Blank pages are added only to a file whose page boxes are all
            // one size, which a file of turned pages is not.
            const auto folder = dir / std::to_string(++run);
            std::filesystem::create_directory(folder);
            std::filesystem::copy_file(source, folder / "turned.pdf");
            test::recording_user_port user;
            user.answers = {true, true, true};
            const auto refused = scripts::run_step_on_each(tools, word, line, {folder / "turned.pdf"}, user);
            ASSERT_EQ(refused.reports.size(), 1u);
            EXPECT_FALSE(refused.reports[0].ok);
            EXPECT_EQ(user.messages, std::vector<std::string>{
                                         "Cannot add blank pages to a file with different page sizes."});
            continue;
        }
        const auto out = test::step_output_of_copy(tools, word, line, source, dir / std::to_string(++run));
        if (out.empty()) continue;
        expect_places_kept(out, word != "page_labels");
    }
}

// The page (from 1) that a destination opens: `dest` is a /Dest or a
// go-to action's /D (an array, an array of its own or a name); 0 for none
// or a name that leads nowhere.
int page_opened(const json_value& doc, const json_value* dest, const std::vector<std::string>& pages,
                const std::map<std::string, destination>& named) {
    if (!dest) return 0;
    const json_value& value = dest->type == kind::string && dest->text.size() > 2 &&
                                      dest->text.compare(dest->text.size() - 2, 2, " R") == 0
                                  ? resolved(doc, *dest)
                                  : *dest;
    if (const auto d = destination_of(value, pages)) return d->page;
    if (value.type != kind::string) return 0;
    std::string name = value.text;
    if (name.rfind("u:", 0) == 0) name = name.substr(2);
    if (!name.empty() && name.front() == '/') name = name.substr(1);
    const auto it = named.find(name);
    return it == named.end() ? 0 : it->second.page;
}

// The destination of an outline item or link: its /Dest, else the /D of
// its go-to action.
const json_value* destination_held(const json_value& doc, const json_value& holder) {
    if (holder.has("/Dest")) return &holder["/Dest"];
    const json_value& action = resolved(doc, holder["/A"]);
    return action["/S"].text == "/GoTo" ? &action["/D"] : nullptr;
}

// Where each link on an output page leads: the page it stands on and the
// page it opens (both from 1; 0 for a web address or a name that leads
// nowhere).
std::vector<std::pair<int, int>> link_targets(const json_value& doc) {
    const std::vector<std::string> pages = test::qpdf_pages(doc);
    const auto named = named_destinations(doc);
    std::vector<std::pair<int, int>> out;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        for (const json_value& item : resolved(doc, test::qpdf_object(doc, pages[k])["/Annots"]).items) {
            const json_value& link = resolved(doc, item);
            if (link["/Subtype"].text != "/Link") continue;
            out.emplace_back(static_cast<int>(k) + 1,
                             page_opened(doc, destination_held(doc, link), pages, named));
        }
    }
    return out;
}

// Each outline item's title and the page it opens (0: none), top level
// first, each followed by its children.
std::vector<std::pair<std::string, int>> outline_targets(const json_value& doc) {
    const std::vector<std::string> pages = test::qpdf_pages(doc);
    const auto named = named_destinations(doc);
    std::vector<std::pair<std::string, int>> out;
    std::set<std::string> seen;
    const auto walk = [&](const json_value& first, const auto& self) -> void {
        for (const json_value* at = &first; at->type == kind::string && seen.insert(at->text).second;) {
            const json_value& item = resolved(doc, *at);
            out.emplace_back(item["/Title"].text,
                             page_opened(doc, destination_held(doc, item), pages, named));
            self(item["/First"], self);
            at = &item["/Next"];
        }
    };
    const json_value& root = resolved(doc, test::qpdf_object(doc, "trailer")["/Root"]);
    walk(resolved(doc, root["/Outlines"])["/First"], walk);
    return out;
}

// A page object of generation 1 (an update freed its number and wrote the
// page again under it) is a page like any other: every step keeps the
// outline items, names and links that lead to it, to the pages that show
// it, as it keeps them for the same file with every object at generation 0.
TEST(places_kept, a_page_of_generation_one_keeps_what_leads_to_it_in_every_step) {
    test::temp_folder dir;
    const std::string sound = test::turned_linked_pdf();
    std::filesystem::create_directories(dir / "sound");
    std::filesystem::create_directories(dir / "reused");
    const auto sound_file = dir / "sound" / "turned.pdf", reused_file = dir / "reused" / "turned.pdf";
    test::write_bytes(sound_file, sound);
    const auto sound_doc = test::qpdf_json(sound_file);
    ASSERT_TRUE(sound_doc);
    const std::string second = test::qpdf_pages(*sound_doc).at(1);
    test::write_bytes(reused_file, test::at_generation_one(sound, std::atoi(second.c_str())));
    const auto follow = [](const std::filesystem::path& file) {
        const auto doc = test::qpdf_json(file);
        EXPECT_TRUE(doc);
        const json_value none;
        const json_value& d = doc ? *doc : none;
        std::map<std::string, int> names;
        for (const auto& [name, where] : named_destinations(d)) names[name] = where.page;
        return std::make_tuple(outline_targets(d), link_targets(d), names);
    };
    {
        // The oracle on the fixture: qpdf lists page 2 at generation 1,
        // and every item, link and name leads where the sound file's do.
        SCOPED_TRACE("the fixture");
        const auto doc = test::qpdf_json(reused_file);
        ASSERT_TRUE(doc);
        ASSERT_EQ(test::qpdf_pages(*doc).at(1), second.substr(0, second.size() - 3) + "1 R");
        expect_places_kept(reused_file, true);
        const auto sound_follows = follow(sound_file);
        EXPECT_EQ(follow(reused_file), sound_follows);
        EXPECT_EQ(std::count_if(std::get<0>(sound_follows).begin(), std::get<0>(sound_follows).end(),
                                [](const auto& item) { return item.second == 2; }),
                  1);
    }
    std::vector<std::pair<std::string, std::string>> steps;
    test::for_each_page_step([&](const scripts::tool_registry&, const std::string& word,
                                 const std::string& line) { steps.emplace_back(word, line); });
    steps.emplace_back("duplicate", "pg_no~2|times~3|delete_others~1");
    const auto tools = tools::builtin_tools();
    int run = 0;
    for (const auto& [word, line] : steps) {
        // Blank pages are refused for a file of turned pages, both alike.
        if (word == "blank_page") continue;
        SCOPED_TRACE(word + " " + line);
        ++run;
        const auto sound_out =
            test::step_output_of_copy(tools, word, line, sound_file, dir / ("s" + std::to_string(run)));
        const auto reused_out =
            test::step_output_of_copy(tools, word, line, reused_file, dir / ("r" + std::to_string(run)));
        ASSERT_EQ(reused_out.empty(), sound_out.empty());
        if (reused_out.empty()) continue;
        expect_places_kept(reused_out, word != "page_labels");
        EXPECT_EQ(follow(reused_out), follow(sound_out));
    }
}

// Variable data's copies of page 2: every link kept leads to a page of the
// output, which holds copies of page 2 alone, so each leads to the copy it
// stands on: by the name of its page ("p2", "q2"), by an array in place or
// by an array of its own alike.
TEST(places_kept, each_copy_of_a_page_leads_its_links_to_its_own_page_by_name_or_not) {
    test::temp_folder dir;
    const auto source = dir / "turned.pdf";
    test::write_bytes(source, test::turned_linked_pdf());
    const auto tools = tools::builtin_tools();
    const std::string text = "variable_box~Text^10^10^Left^0^0^4^Hello^1^10^0 0 0 1,0 0 0 0,.25,100,100";
    const auto out = test::step_output_of_copy(
        tools, "variable_data", text + "|odd_even~0,0,0,1|pg_no~2|pg_qty~3", source, dir / "1");
    ASSERT_FALSE(out.empty());
    EXPECT_QPDF_CHECK_OK(out);
    const auto doc = test::qpdf_json(out);
    ASSERT_TRUE(doc);
    ASSERT_EQ(test::qpdf_pages(*doc).size(), 3u);
    // Of page 2's links, those to itself (by "p2", in place, by an array of
    // its own, by "q2") and the web address stay; those to pages 1 and 3 go.
    std::vector<std::pair<int, int>> want;
    for (int copy = 1; copy <= 3; ++copy)
        for (const int target : {copy, copy, 0, copy, copy}) want.emplace_back(copy, target);
    EXPECT_EQ(link_targets(*doc), want);
    // The three copies' fields are fields of their own, each named apart.
    std::vector<std::string> fields = top_level_field_names(*doc);
    std::sort(fields.begin(), fields.end());
    EXPECT_EQ(fields, (std::vector<std::string>{"f2", "f2+1", "f2+2"}));
}

}  // namespace
}  // namespace orvane
