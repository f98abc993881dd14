// A sheet blends as its pages do: a sheet (or a split or saddle-to-perfect
// page) whose every placed page blends in four inks, in DeviceCMYK or an
// ICC profile of four, names a CMYK transparency group of its own, isolated
// where every placed page's group is; a sheet that places any other page
// (another space, a group that names none, no group) names none. A reader
// blends a page's soft mask in the space the group of the page it is
// printed on names: Ghostscript separates a CMYK page with a luminosity
// mask at 60 % of its inks on a CMYK page, and at a third of them on a
// page of no group.
//
// The fixture pages are A4, one ink over the whole face under a soft mask,
// and each names its kind in the one graphics state it sets (/Kcmyk_i ...),
// which the form that draws it on a sheet keeps among its resources: what
// a sheet places is read from the sheet's own forms.

#include <algorithm>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/plates.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/step_pages.h"
#include "tools/imposition/manual/manual_editing.h"
#include "tools/imposition/manual/manual_engine.h"
#include "tools/imposition/manual/manual_placement.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::json_value;

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// The kinds of page group, as producers write them, and how a sheet of
// them blends, worked by hand from the rule: four inks or not, isolated
// or not.
struct kind {
    std::string name;
    bool four_inks;
    bool isolated;
};
const std::vector<kind> kinds = {
    {"cmyk_i", true, true},      // /DeviceCMYK /I true
    {"cmyk", true, false},       // /DeviceCMYK by an object of its own, no /I; the group an object
    {"icc4_i", true, true},      // an ICC profile of four, /N 4, /I true
    {"icc4_alt", true, false},   // its array an object, /N by reference
    {"icc3_i", false, true},     // an ICC profile of three
    {"rgb_i", false, true},      // /DeviceRGB
    {"gray", false, false},      // /DeviceGray
    {"unnamed_i", false, true},  // a group that names no space
    {"knockout", false, false},  // /S /Knockout: no transparency group
    {"none", false, false},      // no group at all
};
const kind& kind_named(const std::string& name) {
    return *std::find_if(kinds.begin(), kinds.end(), [&](const kind& k) { return k.name == name; });
}

// The CMYK profile Ghostscript separates with, which a page's ICC group
// then names: the press's own, so a page blending in it prints in the
// plates DeviceCMYK gives.
const char* press_profile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// The /Group entry of a page of kind `k`, its objects added to `b`.
std::string group_entry(test::pdf_builder& b, const std::string& k) {
    if (k == "cmyk_i") return "/Group << /S /Transparency /CS /DeviceCMYK /I true >>";
    if (k == "cmyk")
        return "/Group " +
               ref(b.add_object("<< /S /Transparency /CS " + ref(b.add_object("/DeviceCMYK")) + " >>"));
    if (k == "icc4_i")
        return "/Group << /S /Transparency /CS [/ICCBased " +
               ref(b.add_stream("/N 4", test::read_bytes(press_profile))) + "] /I true >>";
    if (k == "icc4_alt") {
        const int n = b.add_object("4");
        const int profile =
            b.add_stream("/N " + ref(n) + " /Alternate /DeviceCMYK", test::read_bytes(press_profile));
        return "/Group << /S /Transparency /CS " + ref(b.add_object("[/ICCBased " + ref(profile) + "]")) +
               " >>";
    }
    if (k == "icc3_i")
        return "/Group << /S /Transparency /CS [/ICCBased " +
               ref(b.add_stream("/N 3", test::read_bytes("/usr/share/color/icc/ghostscript/srgb.icc"))) +
               "] /I true >>";
    if (k == "rgb_i") return "/Group << /S /Transparency /CS /DeviceRGB /I true >>";
    if (k == "gray") return "/Group << /S /Transparency /CS /DeviceGray >>";
    if (k == "unnamed_i") return "/Group << /S /Transparency /I true >>";
    if (k == "knockout") return "/Group << /S /Knockout /CS /DeviceCMYK /I true >>";
    return "";
}

// A file of A4 pages of the kinds given, in turn: each prints 0.7 0.1 0.1
// 0.3 k over its whole face through a luminosity mask of 60 % grey.
std::string grouped_pages(const std::vector<std::string>& page_kinds) {
    test::pdf_builder b;
    const int mask = b.add_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 595 842] /Group << /S "
        "/Transparency /CS /DeviceGray >>",
        "0.6 g 0 0 595 842 re f");
    const int state = b.add_object("<< /Type /ExtGState /SMask << /S /Luminosity /G " + ref(mask) + " >> >>");
    for (const std::string& k : page_kinds) {
        test::page_spec p;
        p.media = test::box{0, 0, 595, 842};
        p.content = "/K" + k + " gs 0.7 0.1 0.1 0.3 k 0 0 595 842 re f";
        p.extra = group_entry(b, k) + " /Resources << /ExtGState << /K" + k + " " + ref(state) + " >> >>";
        b.add_page(p);
    }
    return b.build();
}

// What one sheet of an output is: the group it names ("" for none; "/S
// /CS" and " isolated"), and the kinds of the pages its forms draw.
struct sheet {
    std::string group;
    std::set<std::string> placed;
};

std::string group_text(const json_value& doc, const json_value& v) {
    const json_value& g = test::qpdf_resolved(doc, v);
    if (g.is_null()) return "";
    const json_value& space = test::qpdf_resolved(doc, g["/CS"]);
    const std::string named =
        space.items.empty() ? space.text : test::qpdf_resolved(doc, space.items[0]).text;
    return g["/S"].text + " " + named + (g["/I"].flag ? " isolated" : "");
}

// `key` of a page, or of the nearest node above it that has it.
const json_value& inherited(const json_value& doc, const json_value& page, std::string_view key) {
    const json_value* node = &page;
    for (int depth = 0; depth < 32 && !node->is_null(); ++depth) {
        if (node->has(key)) return test::qpdf_resolved(doc, (*node)[key]);
        node = &test::qpdf_resolved(doc, (*node)["/Parent"]);
    }
    return (*node)[key];
}

std::vector<sheet> sheets_of(const fs::path& file) {
    std::vector<sheet> out;
    const auto doc = test::qpdf_json_pages(file);
    if (!doc) return out;
    const json_value& objects = (*doc)["qpdf"].items.at(1);
    for (const json_value& p : (*doc)["pages"].items) {
        const json_value& page = test::qpdf_object(*doc, p["object"].text);
        sheet s;
        s.group = group_text(*doc, page["/Group"]);
        const json_value& resources = inherited(*doc, page, "/Resources");
        const json_value& xobjects = test::qpdf_resolved(*doc, resources["/XObject"]);
        for (const json_value& form_ref : xobjects.items) {
            const json_value& form = objects["obj:" + form_ref.text]["stream"]["dict"];
            const json_value& own = test::qpdf_resolved(*doc, form["/Resources"]);
            const json_value& states = test::qpdf_resolved(*doc, own["/ExtGState"]);
            for (const std::string& key : states.keys)
                if (key.size() > 2 && key.compare(0, 2, "/K") == 0) s.placed.insert(key.substr(2));
        }
        out.push_back(s);
    }
    return out;
}

// The group a sheet of pages of `placed` kinds must name, by the rule.
std::string expected_group(const std::set<std::string>& placed) {
    if (placed.empty()) return "";
    bool isolated = true;
    for (const std::string& k : placed) {
        if (!kind_named(k).four_inks) return "";
        isolated = isolated && kind_named(k).isolated;
    }
    return std::string("/Transparency /DeviceCMYK") + (isolated ? " isolated" : "");
}

std::string placed_text(const std::set<std::string>& placed) {
    std::string t;
    for (const std::string& k : placed) t += (t.empty() ? "" : "+") + k;
    return t.empty() ? "nothing" : t;
}

// The inks the four plates carry, within a level or two of rounding.
using inks = std::array<int, 4>;
constexpr int tolerance = 6;
std::string inks_text(const inks& i) {
    return std::to_string(i[0]) + " " + std::to_string(i[1]) + " " + std::to_string(i[2]) + " " +
           std::to_string(i[3]);
}
bool near(const inks& a, const inks& b) {
    for (std::size_t k = 0; k < 4; ++k)
        if (std::abs(a[k] - b[k]) > tolerance) return false;
    return true;
}

// A sheet made by hand: the page of kind `k` drawn as a form that keeps the
// page's group, on an A3 sheet that names `sheet_group` ("" for none).
std::string hand_sheet(const std::string& k, const std::string& sheet_group) {
    test::pdf_builder b;
    const int mask = b.add_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 595 842] /Group << /S "
        "/Transparency /CS /DeviceGray >>",
        "0.6 g 0 0 595 842 re f");
    const int state = b.add_object("<< /Type /ExtGState /SMask << /S /Luminosity /G " + ref(mask) + " >> >>");
    // The kinds printed here name their group in place, isolated.
    const std::string group = group_entry(b, k);
    const int form = b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 595 842] " + group +
                                      " /Resources << /ExtGState << /K" + k + " " + ref(state) + " >> >>",
                                  "/K" + k + " gs 0.7 0.1 0.1 0.3 k 0 0 595 842 re f");
    test::page_spec p;
    p.media = test::box{0, 0, 842, 1191};
    p.content = "q 1 0 0 1 100 100 cm /F Do Q";
    p.extra = sheet_group + " /Resources << /XObject << /F " + ref(form) + " >> >>";
    b.add_page(p);
    return b.build();
}

struct step {
    std::string word, line;
};
// Every tool that writes sheets, one-sided and two-sided (a back file, the
// backs on sheets of their own, fronts and backs on one sheet), and the
// pages a split or a saddle-to-perfect run cuts from one.
const std::vector<step> sheet_steps = {
    {"ups", ""},
    {"ups", "duplex~1"},
    {"ups", "turn~1|sh_wd~450|sh_ht~640|prt_wd~440|prt_ht~630|pref_unit~mm"},
    {"ups", "tumble~1|sh_wd~450|sh_ht~640|prt_wd~440|prt_ht~630|pref_unit~mm"},
    {"ups", "mixed~1"},
    {"ups", "back_side~1"},
    {"single_copy", ""},
    {"single_copy", "duplex~1"},
    {"signature", ""},
    {"centre_pin", ""},
    {"gang", ""},
    {"gang", "frontback~1|gang_type~0,1,0"},
    {"tile", ""},
    {"tile", "duplex~1|overlap~0"},
    {"split", ""},
    {"ss_perfect", ""},
};

// The files: each kind alone on four pages, and mixes of kinds in turn.
struct job {
    std::string name;
    std::vector<std::string> pages;
};
std::vector<job> alone_jobs() {
    std::vector<job> jobs;
    for (const kind& k : kinds) jobs.push_back({k.name, std::vector<std::string>(4, k.name)});
    return jobs;
}
const std::vector<job> mixed_jobs = {
    {"CMYK and ICC of four", {"cmyk_i", "icc4_i", "cmyk_i", "icc4_i"}},
    {"isolated and not", {"cmyk_i", "cmyk", "cmyk_i", "cmyk"}},
    {"CMYK and RGB", {"cmyk_i", "rgb_i", "cmyk_i", "rgb_i"}},
    {"CMYK and none", {"cmyk_i", "none", "cmyk_i", "none"}},
    {"CMYK and no space named", {"cmyk_i", "unnamed_i", "cmyk_i", "unnamed_i"}},
};

// Runs every sheet step on `job`; each output's sheets against the rule.
void expect_sheets_follow_the_rule(const std::vector<job>& jobs, const std::vector<step>& steps) {
    const auto tools = tools::builtin_tools();
    const test::temp_folder dir;
    int run = 0;
    for (const job& j : jobs) {
        SCOPED_TRACE(j.name);
        const std::string source = grouped_pages(j.pages);
        const fs::path in = dir / ("source" + std::to_string(++run) + ".pdf");
        test::write_bytes(in, source);
        EXPECT_QPDF_CHECK_OK(in);
        for (const step& s : steps) {
            SCOPED_TRACE(s.word + " " + s.line);
            const test::step_pages ran =
                test::run_step_pages(tools, s.word, s.line, source, test::page_renderer::none);
            ASSERT_EQ(ran.said, "");
            ASSERT_FALSE(ran.files.empty());
            EXPECT_TRUE(ran.faults.empty()) << ran.faults.begin()->second;
            for (const auto& [name, bytes] : ran.files) {
                const fs::path out = dir / (std::to_string(++run) + "_" + name);
                test::write_bytes(out, bytes);
                const std::vector<sheet> sheets = sheets_of(out);
                ASSERT_FALSE(sheets.empty()) << name;
                int placing = 0;
                for (std::size_t k = 0; k < sheets.size(); ++k) {
                    placing += !sheets[k].placed.empty();
                    EXPECT_EQ(sheets[k].group, expected_group(sheets[k].placed))
                        << name << " sheet " << k + 1 << " placing " << placed_text(sheets[k].placed);
                }
                EXPECT_GT(placing, 0) << name;
            }
        }
    }
}

// Manual imposition: Auto Fill lays the pages on one sheet of 450 x 640 mm
// (with Duplex the odd pages, whose backs the even ones are), and with
// Duplex, Back Side hands each place to its back; the files written, none
// where a step was refused.
std::vector<fs::path> manual_outputs(const fs::path& in, bool duplex) {
    test::recording_user_port user;
    manual_engine engine;
    if (!engine.impose_pages(in, user)) return {};
    manual_layout& l = engine.layout();
    l.sh_wd = "450";
    l.sh_ht = "640";
    l.prt_wd = "440";
    l.prt_ht = "630";
    l.left_m = "5";
    l.top_m = "5";
    l.bottom_m = "5";
    l.duplex = duplex;
    l.sheet_no = "1";
    l.sheet_count = 1;
    if (manual_auto_fill(l, 0, 1, user)) return {};
    const fs::path front = engine.create_pdf(user);
    if (front.empty()) return {};
    if (!duplex) return {front};
    l.back_side = true;
    manual_back_side_changed(l);
    const fs::path back = engine.create_pdf(user);
    if (back.empty()) return {};
    return {front, back};
}

TEST(sheet_group, a_manual_sheet_and_its_back_blend_as_the_rule_says) {
    std::vector<job> jobs = alone_jobs();
    jobs.insert(jobs.end(), mixed_jobs.begin(), mixed_jobs.end());
    int run = 0;
    for (const job& j : jobs) {
        SCOPED_TRACE(j.name);
        const test::temp_folder dir;
        const fs::path in = dir / ("job" + std::to_string(++run) + ".pdf");
        test::write_bytes(in, grouped_pages(j.pages));
        for (const bool duplex : {false, true}) {
            SCOPED_TRACE(duplex ? "duplex" : "one-sided");
            const std::vector<fs::path> outputs = manual_outputs(in, duplex);
            ASSERT_EQ(outputs.size(), duplex ? 2u : 1u);
            for (const fs::path& out : outputs) {
                EXPECT_QPDF_CHECK_OK(out);
                const std::vector<sheet> sheets = sheets_of(out);
                ASSERT_EQ(sheets.size(), 1u) << out.filename();
                // One-sided, the four pages on the one sheet; two-sided,
                // the odd pages on the front, the even ones behind them.
                std::set<std::string> placed;
                for (std::size_t k = 0; k < j.pages.size(); ++k)
                    if (!duplex || k % 2 == (out == outputs.back() && outputs.size() == 2 ? 1u : 0u))
                        placed.insert(j.pages[k]);
                EXPECT_EQ(sheets[0].placed, placed) << out.filename();
                EXPECT_EQ(sheets[0].group, expected_group(sheets[0].placed)) << out.filename();
            }
        }
    }
}

TEST(sheet_group, a_sheet_of_pages_of_one_kind_blends_as_the_rule_says_in_every_sheet_tool) {
    expect_sheets_follow_the_rule(alone_jobs(), {sheet_steps.begin(), sheet_steps.begin() + 6});
}

TEST(sheet_group, a_sheet_of_pages_of_one_kind_blends_as_the_rule_says_in_the_folding_tools) {
    expect_sheets_follow_the_rule(alone_jobs(), {sheet_steps.begin() + 6, sheet_steps.begin() + 10});
}

TEST(sheet_group, a_sheet_of_pages_of_one_kind_blends_as_the_rule_says_in_gang_tile_and_the_cuts) {
    expect_sheets_follow_the_rule(alone_jobs(), {sheet_steps.begin() + 10, sheet_steps.end()});
}

TEST(sheet_group, a_sheet_mixing_kinds_names_a_group_only_where_every_page_blends_in_four_inks) {
    expect_sheets_follow_the_rule(mixed_jobs, sheet_steps);
}

// Ghostscript's plates of every sheet tool's output on `jobs` (each page of
// a job one of `printed`), against what a hand-made sheet prints: every
// page a sheet places prints as on a hand-made sheet of the group the rule
// gives it, and nowhere as on one of the other group. For pages of four
// inks and pages of no group that is the page's own print, alone on its
// page: the sheet prints in its pages' own plates.
void expect_sheets_print_as_the_rule_says(const std::vector<job>& jobs,
                                          const std::vector<std::string>& printed) {
    const std::string cmyk_sheet = "/Group << /S /Transparency /CS /DeviceCMYK /I true >>";
    const auto tools = tools::builtin_tools();
    const test::temp_folder dir;
    std::vector<fs::path> files;
    // Per kind printed: the page alone, on a sheet of no group, on a CMYK one.
    for (const std::string& k : printed) {
        files.push_back(dir / ("alone_" + k + ".pdf"));
        test::write_bytes(files.back(), grouped_pages({k}));
        files.push_back(dir / ("bare_sheet_" + k + ".pdf"));
        test::write_bytes(files.back(), hand_sheet(k, ""));
        files.push_back(dir / ("cmyk_sheet_" + k + ".pdf"));
        test::write_bytes(files.back(), hand_sheet(k, cmyk_sheet));
    }
    for (const fs::path& f : files) EXPECT_QPDF_CHECK_OK(f);
    struct output {
        std::string what;
        std::vector<sheet> sheets;
        std::size_t file;
    };
    std::vector<output> outputs;
    int run = 0;
    for (const job& j : jobs) {
        const std::string source = grouped_pages(j.pages);
        for (const step& s : sheet_steps) {
            const std::string what = j.name + ", " + s.word + " " + s.line;
            SCOPED_TRACE(what);
            const test::step_pages ran =
                test::run_step_pages(tools, s.word, s.line, source, test::page_renderer::none);
            ASSERT_EQ(ran.said, "");
            for (const auto& [name, bytes] : ran.files) {
                files.push_back(dir / (std::to_string(++run) + "_" + name));
                test::write_bytes(files.back(), bytes);
                outputs.push_back({what + ": " + name, sheets_of(files.back()), files.size() - 1});
            }
        }
    }
    const auto plates = test::print_plates(files, test::plate_printer::ghostscript, 36);
    // The four inks at the middle of the page a file prints first.
    const auto middle = [&](std::size_t f, double x, double y) {
        return plates.at(f).empty() ? inks{-1, -1, -1, -1} : plates[f][0].at_point(x, y);
    };
    std::map<std::string, std::pair<inks, inks>> on_sheets;  // kind -> on no group, on CMYK
    for (std::size_t k = 0; k < printed.size(); ++k) {
        SCOPED_TRACE(printed[k]);
        const inks alone = middle(3 * k, 297, 421);
        const inks bare = middle(3 * k + 1, 397, 521), cmyk = middle(3 * k + 2, 397, 521);
        // The fixture is what it says: the group moves the page's inks.
        ASSERT_FALSE(near(bare, cmyk)) << inks_text(bare);
        if (kind_named(printed[k]).four_inks || printed[k] == "none")
            EXPECT_TRUE(near(kind_named(printed[k]).four_inks ? cmyk : bare, alone))
                << inks_text(alone) << " alone, " << inks_text(bare) << " on no group, " << inks_text(cmyk)
                << " in CMYK";
        on_sheets[printed[k]] = {bare, cmyk};
    }
    for (const output& o : outputs) {
        SCOPED_TRACE(o.what);
        const std::vector<test::plate_page>& pages = plates.at(o.file);
        ASSERT_EQ(pages.size(), o.sheets.size());
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const sheet& s = o.sheets[p];
            const bool cmyk = !expected_group(s.placed).empty();
            std::vector<inks> allowed;
            for (const std::string& k : s.placed)
                allowed.push_back(cmyk ? on_sheets.at(k).second : on_sheets.at(k).first);
            for (const std::string& k : s.placed) {
                const inks want = cmyk ? on_sheets.at(k).second : on_sheets.at(k).first;
                const inks other = cmyk ? on_sheets.at(k).first : on_sheets.at(k).second;
                EXPECT_GT(pages[p].pixels_like(want, tolerance), 100u)
                    << "sheet " << p + 1 << ": no page of " << k << " in " << inks_text(want);
                if (std::none_of(allowed.begin(), allowed.end(),
                                 [&](const inks& a) { return near(a, other); }))
                    EXPECT_EQ(pages[p].pixels_like(other, tolerance), 0u)
                        << "sheet " << p + 1 << ": a page of " << k << " in " << inks_text(other);
            }
        }
    }
}

TEST(sheet_group, ghostscript_prints_pages_of_four_inks_on_their_sheets_in_their_own_plates) {
    expect_sheets_print_as_the_rule_says({{"cmyk_i", std::vector<std::string>(4, "cmyk_i")},
                                          {"icc4_i", std::vector<std::string>(4, "icc4_i")},
                                          {"CMYK and ICC of four", {"cmyk_i", "icc4_i", "cmyk_i", "icc4_i"}}},
                                         {"cmyk_i", "icc4_i"});
}

TEST(sheet_group, ghostscript_prints_pages_of_other_spaces_or_none_on_their_sheets_as_a_sheet_of_no_group) {
    expect_sheets_print_as_the_rule_says({{"rgb_i", std::vector<std::string>(4, "rgb_i")},
                                          {"none", std::vector<std::string>(4, "none")},
                                          {"CMYK and none", {"cmyk_i", "none", "cmyk_i", "none"}},
                                          {"CMYK and RGB", {"cmyk_i", "rgb_i", "cmyk_i", "rgb_i"}}},
                                         {"cmyk_i", "rgb_i", "none"});
}

}  // namespace
}  // namespace orvane
