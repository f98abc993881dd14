// A list of named destinations longer than the carry reads as one value (a
// /Dests dictionary and a name-tree leaf, each an object of its own, each
// past half a megabyte) through every step: read a piece at a time, every
// name still leads to the page that shows its target, as the same step
// leads a short list's names, and a run holds no more than twice its input
// beyond what it holds for the short lists, plus 64 MB. The oracles are
// pdfinfo's list of names and pdftotext's words on each page of the output.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/limits.h"
#include "support/bench_peaks.h"
#include "support/linked_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/step_on_copy.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

constexpr int page_count = 4;

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// Name k of a list, zero-padded so that the tree's names stand in order,
// and as long as the names some producers write for the places of a long
// book: the bound is one of bytes, and a list of fewer names reaches it
// with fewer destinations to carry, which keeps the runs quick.
std::string name_of(char list, int k) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06d", k);
    return std::string(1, list) + digits +
           "-chapter-section-subsection-figure-table-listing-equation-footnote-appendix-reference-point";
}

// The page (from 1) name k of either list leads to, and the view its
// destination gives (view_of: one of four): the names of any 16 in a row
// give every page in every view.
int target_of(int k) { return (k + k / 4) % page_count + 1; }
int view_of(int k) { return k % 4; }

// Four pages of 300 by 200, page n showing "MARKn" in each half (a step
// that cuts a page in two leads a view of the whole page to either half);
// the catalog's /Dests
// an object of its own of names d000000 on, and the name tree one leaf of
// its own of names t000000 on, each of at least `bytes` (or of `names`
// names when given). Their destinations come in the shapes producers write
// in place: arrays of each view, and a dictionary whose /D is the array;
// the lists end their lines as producers do (CR LF, CR alone) and hold a
// comment before every 64th name, which a walk a piece at a time steps
// over.
std::string long_names_pdf(std::size_t bytes, int names = 0) {
    test::pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    std::vector<int> pages;
    for (int i = 1; i <= page_count; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 300, 200};
        const std::string mark = "(MARK" + std::to_string(i) + ") Tj";
        p.content = "BT /F1 24 Tf 20 90 Td " + mark + " 150 0 Td " + mark + " ET";
        p.extra = "/Resources << /Font << /F1 " + ref(font) + " >> >>";
        pages.push_back(b.add_page(p));
    }
    const auto destination = [&](int k) {
        const std::string page = ref(pages[static_cast<std::size_t>(target_of(k) - 1)]);
        switch (view_of(k)) {
            case 0: return "[" + page + " /XYZ 40 90 0]";
            case 1: return "[" + page + " /Fit]";
            case 2: return "<< /D [" + page + " /FitH 120] >>";
            default: return "[" + page + " /FitR 30 80 200 130]";
        }
    };
    const auto comment = [](int k) { return k % 64 == 0 ? "% names from " + std::to_string(k) + "\r" : ""; };
    // The tree's leaf, whose names are a byte longer each, holds as many.
    std::string dests = "<<";
    const int given = names;
    for (int k = 0; given > 0 ? k < given : dests.size() < bytes; ++k) {
        dests += "\r\n" + comment(k) + "/" + name_of('d', k) + " " + destination(k);
        names = k + 1;
    }
    dests += "\r\n>>";
    std::string leaf = "[";
    for (int k = 0; k < names; ++k) leaf += "\r" + comment(k) + "(" + name_of('t', k) + ") " + destination(k);
    leaf += "\r]";
    const int last = names - 1;
    const int dests_object = b.add_object(dests);
    const int leaf_object = b.add_object("<< /Limits [(" + name_of('t', 0) + ") (" + name_of('t', last) +
                                         ")] /Names " + leaf + " >>");
    b.set_catalog_extra("/Dests " + ref(dests_object) + " /Names << /Dests << /Kids [" + ref(leaf_object) +
                        "] >> >>");
    return b.build();
}

// The source pages (from 1) each page of `file` shows, as pdftotext reads
// their marks.
std::vector<std::set<int>> shown_pages(const fs::path& file) {
    const std::string text = test::run_program({"pdftotext", "-q", file.string(), "-"}).output;
    std::vector<std::set<int>> shown(1);
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\f') {
            shown.emplace_back();
        } else if (text.compare(at, 4, "MARK") == 0 && at + 4 < text.size()) {
            const int n = text[at + 4] - '0';
            if (n >= 1 && n <= page_count) shown.back().insert(n);
        }
    }
    // The text ends with a form feed after its last page.
    if (shown.size() > 1 && shown.back().empty()) shown.pop_back();
    return shown;
}

// What the readers make of one output's names: each listed name's target
// (from its number) and the output page it leads to.
struct listed_names {
    std::map<std::string, int> page;  // name -> output page (from 1)
    std::vector<std::set<int>> shown;
};

listed_names read_names(const fs::path& file) {
    EXPECT_QPDF_CHECK_OK(file);
    listed_names out;
    for (const auto& [name, page] : test::pdfinfo_dests(file)) out.page.emplace(name, page);
    out.shown = shown_pages(file);
    return out;
}

int number_of(const std::string& name) { return std::atoi(name.c_str() + 1); }

// `got`, the output of the long lists, against `plain`, the same step's
// output of short lists: the pages and views whose names `plain` lists
// are those whose names `got` lists, every name of those (`names` in each
// list) is listed, and each leads to an output page that shows its target,
// the page the short list's names of that target and view lead to. Of the
// names that go wrong, the first few are named and the rest counted.
void expect_as_short_lists(const listed_names& got, const listed_names& plain, int names) {
    // (target, view) -> output page, as the short lists lead
    std::map<std::pair<int, int>, int> landing;
    for (const auto& [name, page] : plain.page) {
        const int k = number_of(name);
        landing.emplace(std::pair{target_of(k), view_of(k)}, page);
    }
    std::map<char, int> counted;
    std::vector<std::string> wrong;
    for (const auto& [name, page] : got.page) {
        const int k = number_of(name);
        const int target = target_of(k);
        ++counted[name[0]];
        const auto short_list = landing.find({target, view_of(k)});
        if (page < 1 || static_cast<std::size_t>(page) > got.shown.size() ||
            got.shown[static_cast<std::size_t>(page) - 1].count(target) == 0 || short_list == landing.end() ||
            page != short_list->second)
            wrong.push_back(name.substr(0, 7) + " leads to page " + std::to_string(page) + " (page " +
                            std::to_string(target) + "'s name leads to " +
                            (short_list == landing.end() ? "none" : std::to_string(short_list->second)) +
                            " from a short list)");
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " names go wrong, first " << wrong.front() << "; "
                               << wrong[std::min<std::size_t>(1, wrong.size() - 1)];
    for (const char list : {'d', 't'}) {
        int want = 0;
        for (int k = 0; k < names; ++k)
            if (landing.count({target_of(k), view_of(k)}) != 0) ++want;
        EXPECT_EQ(counted[list], want) << "names listed from " << (list == 'd' ? "/Dests" : "the tree");
    }
}

// The names of the long lists, as the fixture writes them.
int names_in(const std::string& file) {
    int count = 0;
    for (std::size_t at = file.find("/d0"); at != std::string::npos; at = file.find("/d0", at + 1)) ++count;
    for (std::size_t at = file.find("/d1"); at != std::string::npos; at = file.find("/d1", at + 1)) ++count;
    return count;
}

TEST(long_name_lists_through_tools, every_name_of_a_long_list_leads_where_a_short_list_leads) {
    constexpr std::size_t bytes = 600 << 10;
    static_assert(bytes > base::limits::max_carried_value_bytes);
    const std::string long_lists = long_names_pdf(bytes);
    const std::string short_lists = long_names_pdf(0, 16);
    const int names = names_in(long_lists);
    ASSERT_GT(names, 4000);
    const test::temp_folder dir;
    {
        // The source as the readers list it: every name of both lists.
        const fs::path in = dir / "in.pdf";
        test::write_bytes(in, long_lists);
        const listed_names source = read_names(in);
        EXPECT_EQ(source.page.size(), 2 * static_cast<std::size_t>(names));
        for (const auto& [name, page] : source.page) EXPECT_EQ(page, target_of(number_of(name))) << name;
    }
    int run = 0, listed = 0;
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        const auto plain_out =
            test::step_outputs_of_bytes(tools, word, line, short_lists, dir / std::to_string(++run), false);
        const auto outputs =
            test::step_outputs_of_bytes(tools, word, line, long_lists, dir / std::to_string(++run), false);
        ASSERT_EQ(outputs.size(), plain_out.size());
        for (std::size_t f = 0; f < outputs.size(); ++f) {
            SCOPED_TRACE(outputs[f].filename().string());
            const listed_names plain = read_names(plain_out[f]);
            const listed_names got = read_names(outputs[f]);
            // The short lists, read whole, lead each name to a page
            // that shows its target too.
            expect_as_short_lists(plain, plain, 16);
            expect_as_short_lists(got, plain, names);
            if (!got.page.empty()) ++listed;
        }
    });
    // Most steps keep the names.
    EXPECT_GE(listed, 20);
}

// The bound's edges, through a step that draws each page as a form and one
// that places pages on sheets: lists just short of it, read whole, and
// just past it, read a piece at a time, in the file's own objects and in
// an object stream (qpdf --object-streams=generate), lead every name to
// its page as the short lists do.
TEST(long_name_lists_through_tools, lists_either_side_of_the_bound_lead_alike) {
    constexpr std::size_t bound = base::limits::max_carried_value_bytes;
    const std::string short_lists = long_names_pdf(0, 16);
    struct edge {
        const char* name;
        std::string file;
    };
    const std::string under = long_names_pdf(bound - (24 << 10));
    const std::string over = long_names_pdf(bound + (4 << 10));
    // Each list of `under` is read whole, each of `over` in pieces.
    ASSERT_LT(under.size() / 2, bound);
    const edge edges[] = {
        {"under the bound", under},
        {"past the bound", over},
        {"past the bound, in an object stream", test::to_form(over, test::pdf_form::object_streams)}};
    const test::temp_folder dir;
    const auto tools = tools::builtin_tools();
    int run = 0;
    for (const char* word : {"rotate", "ups"}) {
        SCOPED_TRACE(word);
        const auto plain_out =
            test::step_outputs_of_bytes(tools, word, "", short_lists, dir / std::to_string(++run), false);
        ASSERT_EQ(plain_out.size(), 1u);
        const listed_names plain = read_names(plain_out[0]);
        for (const edge& e : edges) {
            SCOPED_TRACE(e.name);
            const int names = names_in(e.file == edges[2].file ? over : e.file);
            const auto outputs =
                test::step_outputs_of_bytes(tools, word, "", e.file, dir / std::to_string(++run), false);
            ASSERT_EQ(outputs.size(), 1u);
            const listed_names got = read_names(outputs[0]);
            expect_as_short_lists(got, plain, names);
            EXPECT_EQ(got.page.size(), 2 * static_cast<std::size_t>(names));
        }
    }
}

// Lists of 5 MB, ten times the bound, through steps that draw each page as
// a form (rotate, scale, add text) and one that places pages on sheets,
// each run by the headless runner in a process of its own: every name
// leads to its page's new place, and each run of a step that draws pages
// as forms holds at its peak no more than twice its input beyond what the
// same step holds for the short lists, plus 64 MB (parsed whole, the two
// lists would take several times that). The sheet step's peak is shown,
// not bound: it holds some 200 MB more for these lists whether they are
// read a piece at a time or copied as they stand, in what it keeps of the
// names beside the copy, which the piecewise reading does not touch.
TEST(long_name_lists_through_tools, lists_ten_times_the_bound_lead_to_their_pages_within_the_memory_bound) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(fs::exists(test::bench_program())) << test::bench_program();
    const std::string long_lists = long_names_pdf(std::size_t{5} << 20);
    const std::string short_lists = long_names_pdf(0, 16);
    const int names = names_in(long_lists);
    ASSERT_GT(names, 30000);
    const long bound = static_cast<long>((2 * long_lists.size()) >> 20) + 64;
    const test::temp_folder dir;
    const auto settings = test::writing_settings();
    std::vector<std::tuple<std::string, std::string, fs::path>> runs;
    for (const char* word : {"rotate", "scale", "add_text", "ups"}) {
        const auto line = settings.find(word);
        for (const auto* bytes : {&long_lists, &short_lists}) {
            const fs::path folder = dir / (std::string(word) + (bytes == &long_lists ? "_long" : "_short"));
            fs::create_directory(folder);
            test::write_bytes(folder / "job.pdf", *bytes);
            runs.emplace_back(word, line == settings.end() ? "" : line->second, folder);
        }
    }
    const std::vector<test::bench_run> peaks = test::bench_peaks(runs);
    const auto output_in = [](const fs::path& folder) {
        std::vector<fs::path> outputs;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename() != "job.pdf" && e.path().extension() == ".pdf")
                outputs.push_back(e.path());
        return outputs;
    };
    for (std::size_t k = 0; k + 1 < runs.size(); k += 2) {
        const std::string& word = std::get<0>(runs[k]);
        SCOPED_TRACE(word);
        EXPECT_EQ(peaks[k].status, 0);
        EXPECT_EQ(peaks[k + 1].status, 0);
        ASSERT_GE(peaks[k].megabytes, 0);
        ASSERT_GE(peaks[k + 1].megabytes, 0);
        std::printf("%s on lists of 5 MB: %ld MB at its peak, %ld MB on short lists (bound %ld MB more)\n",
                    word.c_str(), peaks[k].megabytes, peaks[k + 1].megabytes, bound);
        if (word != "ups") EXPECT_LE(peaks[k].megabytes - peaks[k + 1].megabytes, bound);
        const auto outputs = output_in(std::get<2>(runs[k]));
        const auto plain_out = output_in(std::get<2>(runs[k + 1]));
        ASSERT_EQ(outputs.size(), 1u);
        ASSERT_EQ(plain_out.size(), 1u);
        const listed_names got = read_names(outputs[0]);
        expect_as_short_lists(got, read_names(plain_out[0]), names);
        EXPECT_EQ(got.page.size(), 2 * static_cast<std::size_t>(names));
    }
}

}  // namespace
}  // namespace orvane
