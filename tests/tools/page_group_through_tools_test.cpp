// A page's transparency group stays on the page: every step that draws a
// source page whole on a page of its own (stamping text, shapes or data on
// it, a strip or marks beside it, turning, sizing or copying it) writes the
// source page's /Group on the new page as well as on the form that draws
// it. A reader blends a page in the space its group names and in its own
// where the page has none: Ghostscript printing a CMYK page group's
// half-transparent ink to RGB without it gives another colour (about 6 %
// off here), where poppler and MuPDF show none.

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::json_value;

// How many pixels of page `page` (from 1) take each colour (r, g and b in
// one number) as Ghostscript prints it to RGB at 10 dpi.
std::map<int, std::size_t> colour_counts(const fs::path& file, int page) {
    const test::temp_folder dir;
    const fs::path out = dir / "page.ppm";
    const auto run =
        test::run_program({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=ppmraw", "-r10",
                           "-dFirstPage=" + std::to_string(page), "-dLastPage=" + std::to_string(page), "-o",
                           out.string(), file.string()});
    if (run.exit_code != 0) return {};
    const std::string ppm = test::read_bytes(out);
    // "P6", width, height and 255, each after blanks or a comment line,
    // then one blank and the pixels.
    std::size_t at = 2;
    for (int field = 0; field < 3; ++field) {
        for (;;) {
            at = ppm.find_first_not_of(" \t\r\n", at);
            if (at == std::string::npos || ppm[at] != '#') break;
            at = ppm.find('\n', at);
        }
        if (at == std::string::npos) return {};
        at = ppm.find_first_not_of("0123456789", at);
        if (at == std::string::npos) return {};
    }
    const std::string pixels = ppm.substr(at + 1);
    std::map<int, std::size_t> counts;
    for (std::size_t k = 0; k + 2 < pixels.size(); k += 3) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(pixels[k + i]); };
        ++counts[(byte(0) << 16) | (byte(1) << 8) | byte(2)];
    }
    return counts;
}

// The colour most pixels take, and the share of pixels that take it.
std::pair<int, double> commonest_colour(const std::map<int, std::size_t>& counts) {
    std::pair<int, std::size_t> top{-1, 0};
    std::size_t all = 0;
    for (const auto& [value, count] : counts) {
        all += count;
        if (count > top.second) top = {value, count};
    }
    return {top.first, all ? static_cast<double>(top.second) / static_cast<double>(all) : 0};
}

// The share of pixels that take `colour`.
double share_of(const std::map<int, std::size_t>& counts, int colour) {
    std::size_t all = 0;
    for (const auto& [value, count] : counts) all += count;
    const auto found = counts.find(colour);
    return found == counts.end() || all == 0 ? 0
                                             : static_cast<double>(found->second) / static_cast<double>(all);
}

std::string colour_text(int c) {
    return std::to_string(c >> 16) + " " + std::to_string((c >> 8) & 255) + " " + std::to_string(c & 255);
}

// A page group's blending space as a page writes it: the /CS value,
// with the objects it needs added to `b`.
using space_maker = std::function<std::string(test::pdf_builder& b)>;

// One A4 page whose whole face is one CMYK ink at 60 % opacity over the
// page, in a page group of `space` with `flags` ("/I true"): the group
// direct, or an object of its own; upright, or turned a quarter.
std::string grouped_page(const space_maker& space, const std::string& flags, bool group_object, int rotate) {
    test::pdf_builder b;
    const int gs = b.add_object("<< /Type /ExtGState /ca 0.6 /CA 0.6 >>");
    // An empty space: a group that names none.
    const std::string named = space(b);
    const std::string group =
        "<< /S /Transparency " + (named.empty() ? "" : "/CS " + named + " ") + flags + " >>";
    const std::string group_value = group_object ? std::to_string(b.add_object(group)) + " 0 R" : group;
    test::page_spec p;
    p.media = test::box{0, 0, 595, 842};
    if (rotate) p.rotate = rotate;
    p.content = "% the page's one ink\n/G0 gs 0.7 0.1 0.1 0.3 k 0 0 595 842 re f";
    p.extra =
        "/Group " + group_value + " /Resources << /ExtGState << /G0 " + std::to_string(gs) + " 0 R >> >>";
    b.add_page(p);
    return b.build();
}

std::string grouped_page(bool group_object, int rotate) {
    return grouped_page([](test::pdf_builder&) { return std::string("/DeviceCMYK"); }, "/I true",
                        group_object, rotate);
}

// The /Group of the first page of `file` as qpdf reads it, and of the form
// that page draws ("" for none): "/S /CS /I" values joined.
std::string group_text(const json_value& doc, const json_value& v) {
    const json_value& g = test::qpdf_resolved(doc, v);
    if (g.is_null()) return "";
    const json_value& space = test::qpdf_resolved(doc, g["/CS"]);
    const std::string named =
        space.items.empty() ? space.text : test::qpdf_resolved(doc, space.items[0]).text;
    return g["/S"].text + " " + named + (g["/I"].flag ? " isolated" : "") + (g["/K"].flag ? " knockout" : "");
}

struct page_groups {
    std::string page, form;
};
page_groups groups_of(const fs::path& file) {
    const auto doc = test::qpdf_json_pages(file);
    if (!doc) return {"(qpdf cannot read it)", ""};
    const json_value& page = test::qpdf_object(*doc, (*doc)["pages"].items.at(0)["object"].text);
    page_groups out;
    out.page = group_text(*doc, page["/Group"]);
    const json_value& resources = test::qpdf_resolved(*doc, page["/Resources"]);
    const json_value& xobjects = test::qpdf_resolved(*doc, resources["/XObject"]);
    const json_value& objects = (*doc)["qpdf"].items.at(1);
    for (const json_value& ref : xobjects.items) {
        const json_value& form = objects["obj:" + ref.text]["stream"]["dict"];
        if (!form["/Group"].is_null()) out.form = group_text(*doc, form["/Group"]);
    }
    return out;
}

TEST(page_group, a_page_drawn_whole_keeps_its_group_and_prints_as_its_source) {
    const std::vector<std::string> words = {"add_text", "color_strip", "duplicate", "opa_marks",    "resize",
                                            "rotate",   "scale",       "shapes",    "variable_data"};
    const auto tools = tools::builtin_tools();
    const auto settings = test::writing_settings();
    const test::temp_folder dir;
    int run = 0;
    for (const bool group_object : {false, true}) {
        for (const int rotate : {0, 90}) {
            const std::string source = grouped_page(group_object, rotate);
            const fs::path in = dir / ("source" + std::to_string(++run) + ".pdf");
            test::write_bytes(in, source);
            const auto [expected, whole] = commonest_colour(colour_counts(in, 1));
            // The source prints its one colour all over.
            ASSERT_GT(whole, 0.99);
            for (const std::string& word : words) {
                SCOPED_TRACE(word + (group_object ? ", group an object" : ", group direct") +
                             (rotate ? ", turned" : ""));
                const auto given = settings.find(word);
                const test::step_pages ran =
                    test::run_step_pages(tools, word, given == settings.end() ? "" : given->second, source,
                                         test::page_renderer::none);
                ASSERT_EQ(ran.said, "");
                ASSERT_EQ(ran.files.size(), 1u);
                EXPECT_TRUE(ran.faults.empty());
                const fs::path out = dir / (std::to_string(++run) + "_" + ran.files.begin()->first);
                test::write_bytes(out, ran.files.begin()->second);
                const page_groups groups = groups_of(out);
                EXPECT_EQ(groups.page, "/Transparency /DeviceCMYK isolated");
                EXPECT_EQ(groups.form, "/Transparency /DeviceCMYK isolated");
                // The source page prints as it did wherever it shows; a
                // strip, marks, a text or a scaled page's margin take the
                // rest of the page.
                const auto counts = colour_counts(out, 1);
                EXPECT_GT(share_of(counts, expected), 0.3)
                    << colour_text(expected) << " against " << colour_text(commonest_colour(counts).first);
            }
        }
    }
}

// Ghostscript's profile named `file` (srgb.icc, ps_cmyk.icc) as an ICC
// stream of `entries`; its object's number.
int icc_profile(test::pdf_builder& b, const std::string& file, const std::string& entries) {
    return b.add_stream(entries, test::read_bytes("/usr/share/color/icc/ghostscript/" + file));
}

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// A strip of one item: the CMYK register mark 20 mm from the left edge,
// 15 mm from the bottom.
const std::string strip_line = "strip_box~20|15|Centre|0|12|*|CMYK";

// Every blending space a page group names, in the shapes producers write
// it: a step that adds nothing of its own keeps any group on the page; one
// that draws marks (a text, a strip, shapes, data) keeps only a group that
// blends in four inks, where its marks keep their plates, or one that names
// no space, which changes no plate of theirs; every form keeps its page's
// group.
TEST(page_group, a_page_keeps_its_group_where_its_space_and_the_step_allow) {
    struct row {
        std::string name;
        space_maker space;
        std::string flags;
        bool group_object;
        int rotate;
        std::string written;  // the group as qpdf reads it back: "/S /CS name", then its flags
        // The form's: isolated, as every page group is on its page.
        std::string form;
        // A step that draws marks keeps it: it blends in four inks, or
        // names no space.
        bool under_marks;
    };
    const std::vector<row> rows = {
        {"CMYK", [](test::pdf_builder&) { return std::string("/DeviceCMYK"); }, "/I true", false, 0,
         "/Transparency /DeviceCMYK isolated", "/Transparency /DeviceCMYK isolated", true},
        {"CMYK by an object of its own",
         [](test::pdf_builder& b) { return ref(b.add_object("/DeviceCMYK")); }, "/I true /K true", true, 90,
         "/Transparency /DeviceCMYK isolated knockout", "/Transparency /DeviceCMYK isolated knockout", true},
        {"ICC of four",
         [](test::pdf_builder& b) {
             return "[/ICCBased " + ref(icc_profile(b, "ps_cmyk.icc", "/N 4")) + "]";
         },
         "/I true", true, 90, "/Transparency /ICCBased isolated", "/Transparency /ICCBased isolated", true},
        {"ICC of four, its array an object",
         [](test::pdf_builder& b) {
             return ref(b.add_object(
                 "[/ICCBased " + ref(icc_profile(b, "ps_cmyk.icc", "/N 4 /Alternate /DeviceCMYK")) + "]"));
         },
         "/K true", false, 0, "/Transparency /ICCBased knockout", "/Transparency /ICCBased isolated knockout",
         true},
        {"ICC of four by a count of its own",
         [](test::pdf_builder& b) {
             const int n = b.add_object("4");
             return "[/ICCBased " +
                    ref(icc_profile(b, "ps_cmyk.icc", "/N " + ref(n) + " /Alternate /DeviceCMYK")) + "]";
         },
         "/I true", false, 90, "/Transparency /ICCBased isolated", "/Transparency /ICCBased isolated", true},
        {"ICC of three",
         [](test::pdf_builder& b) {
             return "[/ICCBased " + ref(icc_profile(b, "srgb.icc", "/N 3 /Alternate /DeviceRGB")) + "]";
         },
         "/I true", false, 0, "/Transparency /ICCBased isolated", "/Transparency /ICCBased isolated", false},
        {"ICC of one",
         [](test::pdf_builder& b) {
             return ref(b.add_object("[/ICCBased " + ref(icc_profile(b, "sgray.icc", "/N 1")) + "]"));
         },
         "/I true", true, 90, "/Transparency /ICCBased isolated", "/Transparency /ICCBased isolated", false},
        {"RGB", [](test::pdf_builder&) { return std::string("/DeviceRGB"); }, "/I true", false, 90,
         "/Transparency /DeviceRGB isolated", "/Transparency /DeviceRGB isolated", false},
        {"Gray", [](test::pdf_builder&) { return std::string("/DeviceGray"); }, "/K true", true, 0,
         "/Transparency /DeviceGray knockout", "/Transparency /DeviceGray isolated knockout", false},
        {"CalRGB",
         [](test::pdf_builder&) { return std::string("[/CalRGB << /WhitePoint [0.9505 1 1.089] >>]"); },
         "/I true", false, 0, "/Transparency /CalRGB isolated", "/Transparency /CalRGB isolated", false},
        {"CalGray",
         [](test::pdf_builder& b) {
             return ref(b.add_object("[/CalGray << /WhitePoint [0.9505 1 1.089] /Gamma 2.2 >>]"));
         },
         "/I true", true, 90, "/Transparency /CalGray isolated", "/Transparency /CalGray isolated", false},
        {"no space named", [](test::pdf_builder&) { return std::string(); }, "/I true", false, 90,
         "/Transparency  isolated", "/Transparency  isolated", true},
        {"no space named, not isolated", [](test::pdf_builder&) { return std::string(); }, "/K true", true, 0,
         "/Transparency  knockout", "/Transparency  isolated knockout", true},
        {"Lab",
         [](test::pdf_builder&) {
             return std::string("[/Lab << /WhitePoint [0.9505 1 1.089] /Range [-100 100 -100 100] >>]");
         },
         "/I true", false, 90, "/Transparency /Lab isolated", "/Transparency /Lab isolated", false},
    };
    struct word_case {
        std::string word;
        bool marks;             // the step draws marks of its own on the page
        std::string line = {};  // empty: the settings it writes an output with
    };
    const std::vector<word_case> words = {{"add_text", true},      {"color_strip", true, strip_line},
                                          {"opa_marks", true},     {"shapes", true},
                                          {"variable_data", true}, {"duplicate", false},
                                          {"resize", false},       {"rotate", false},
                                          {"scale", false}};
    const auto tools = tools::builtin_tools();
    const auto settings = test::writing_settings();
    const test::temp_folder dir;
    int run = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string source = grouped_page(r.space, r.flags, r.group_object, r.rotate);
        const fs::path in = dir / ("source" + std::to_string(++run) + ".pdf");
        test::write_bytes(in, source);
        EXPECT_QPDF_CHECK_OK(in);
        ASSERT_EQ(groups_of(in).page, r.written);
        const auto [expected, whole] = commonest_colour(colour_counts(in, 1));
        ASSERT_GT(whole, 0.99);
        for (const word_case& w : words) {
            SCOPED_TRACE(w.word);
            const auto given = settings.find(w.word);
            const std::string line = !w.line.empty() ? w.line : given == settings.end() ? "" : given->second;
            const test::step_pages ran =
                test::run_step_pages(tools, w.word, line, source, test::page_renderer::none);
            ASSERT_EQ(ran.said, "");
            ASSERT_EQ(ran.files.size(), 1u);
            EXPECT_TRUE(ran.faults.empty());
            const fs::path out = dir / (std::to_string(++run) + "_" + ran.files.begin()->first);
            test::write_bytes(out, ran.files.begin()->second);
            EXPECT_QPDF_CHECK_OK(out);
            const bool on_page = r.under_marks || !w.marks;
            const page_groups groups = groups_of(out);
            EXPECT_EQ(groups.page, on_page ? r.written : "");
            EXPECT_EQ(groups.form, r.form);
            if (!on_page) continue;
            const auto counts = colour_counts(out, 1);
            EXPECT_GT(share_of(counts, expected), 0.3)
                << colour_text(expected) << " against " << colour_text(commonest_colour(counts).first);
        }
    }
}

// The oracle itself: the same page with its group taken off prints in
// another colour, so the comparison above can fail.
TEST(page_group, ghostscript_prints_the_page_apart_without_its_group) {
    const test::temp_folder dir;
    std::string bare = grouped_page(false, 0);
    const std::string group = "/Group << /S /Transparency /CS /DeviceCMYK /I true >>";
    bare.replace(bare.find(group), group.size(), std::string(group.size(), ' '));
    test::write_bytes(dir / "grouped.pdf", grouped_page(false, 0));
    test::write_bytes(dir / "bare.pdf", bare);
    EXPECT_QPDF_CHECK_OK(dir / "bare.pdf");
    const int with = commonest_colour(colour_counts(dir / "grouped.pdf", 1)).first;
    const auto without = colour_counts(dir / "bare.pdf", 1);
    const int apart = commonest_colour(without).first;
    EXPECT_EQ(share_of(without, with), 0) << colour_text(with);
    int off = 0;
    for (const int shift : {16, 8, 0}) off += std::abs(((with >> shift) & 255) - ((apart >> shift) & 255));
    EXPECT_GT(off, 8) << colour_text(with) << " against " << colour_text(apart);
}

// A page that shows part of its source (a split's part) names no group of
// the page's own, whose box it does not show: it blends in CMYK where the
// page blends in four inks, and in no group of its own where the page
// blends in any other space.
TEST(page_group, a_page_drawn_in_part_blends_in_cmyk_where_its_page_blends_in_four_inks) {
    const auto tools = tools::builtin_tools();
    const test::temp_folder dir;
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"/DeviceCMYK", "/Transparency /DeviceCMYK isolated"},
        {"/DeviceRGB", ""},
    };
    for (const auto& [named, page] : rows) {
        const std::string space = named;
        SCOPED_TRACE(space);
        const test::step_pages ran = test::run_step_pages(
            tools, "split", "", grouped_page([&](test::pdf_builder&) { return space; }, "/I true", false, 0),
            test::page_renderer::none);
        ASSERT_EQ(ran.said, "");
        ASSERT_FALSE(ran.files.empty());
        const fs::path out = dir / ("split" + space.substr(1) + ".pdf");
        test::write_bytes(out, ran.files.begin()->second);
        EXPECT_EQ(groups_of(out).page, page);
        EXPECT_EQ(groups_of(out).form, "/Transparency " + space + " isolated");
    }
}

// A strip with no item and shapes on pages they leave alone draw nothing
// of their own: the page keeps its group, whatever its space, as a step
// that adds nothing does; the same steps drawing marks keep only a group
// that blends in four inks.
TEST(page_group, a_mark_step_that_draws_nothing_on_the_page_keeps_a_group_of_any_space) {
    struct row {
        std::string word, line;
        bool draws;
    };
    const std::vector<row> rows = {
        {"color_strip", "strip_box~", false},
        {"color_strip", strip_line, true},
        {"shapes", "odd_even~0,1,0,0", false},  // even pages only: the one page is odd
        {"shapes", "odd_even~1,0,0,0", true},
    };
    const auto tools = tools::builtin_tools();
    const test::temp_folder dir;
    int run = 0;
    for (const std::string space : {"/DeviceRGB", "/DeviceCMYK"}) {
        const std::string source =
            grouped_page([&](test::pdf_builder&) { return space; }, "/I true", false, 0);
        for (const row& r : rows) {
            SCOPED_TRACE(space + " " + r.word + " " + r.line);
            const test::step_pages ran =
                test::run_step_pages(tools, r.word, r.line, source, test::page_renderer::none);
            ASSERT_EQ(ran.said, "");
            ASSERT_EQ(ran.files.size(), 1u);
            EXPECT_TRUE(ran.faults.empty());
            const fs::path out = dir / (std::to_string(++run) + ".pdf");
            test::write_bytes(out, ran.files.begin()->second);
            const bool kept = !r.draws || space == "/DeviceCMYK";
            EXPECT_EQ(groups_of(out).page, kept ? "/Transparency " + space + " isolated" : "");
        }
    }
}

}  // namespace
}  // namespace orvane
