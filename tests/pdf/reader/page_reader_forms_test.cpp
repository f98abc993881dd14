// The page reader against poppler and qpdf on files from several producers:
// the page count equals `qpdf --show-npages`, and every page's box equals
// CropBox ∩ BleedBox ∩ MediaBox as `pdfinfo -box` reports them, with x and y
// exchanged for quarter turns.
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "geometry/number_text.h"
#include "pdf/reader_test_support.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

using test::pdf_form;

// What pdfinfo says of one page. A box is keyed by its printed name, such as "MediaBox", and holds
// left, bottom, right and top; the turn stays 0 when no line gives one.
struct poppler_page {
    std::map<std::string, std::array<double, 4>> boxes;
    int rotate = 0;
};

// Returns exactly `pages` entries, whatever pdfinfo prints. A page it says nothing of keeps an
// empty map, which the caller's check for the three box names catches.
std::vector<poppler_page> pdfinfo_boxes(const std::filesystem::path& file, int pages) {
    const auto r =
        test::run_program({"pdfinfo", "-box", "-f", "1", "-l", std::to_string(pages), file.string()});
    std::vector<poppler_page> out(static_cast<std::size_t>(pages));
    // A line such as "Page 1 MediaBox: 0.00 0.00 595.28 841.89" gives the page number, the box's
    // name and its four numbers, in that order.
    static const std::regex box(R"(Page +(\d+) (\w+Box): +(\S+) +(\S+) +(\S+) +(\S+))");
    static const std::regex rot(R"(Page +(\d+) rot: +(-?\d+))");
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, box)) {
            // Pages are counted from 1 in the text and from 0 here. A page number of 0 would wrap
            // to a huge index, which the bound below drops.
            const auto i = static_cast<std::size_t>(std::stoi(m[1]) - 1);
            if (i < out.size())
                out[i].boxes[m[2]] = {std::stod(m[3]), std::stod(m[4]), std::stod(m[5]), std::stod(m[6])};
        } else if (std::regex_search(line, m, rot)) {
            const auto i = static_cast<std::size_t>(std::stoi(m[1]) - 1);
            if (i < out.size()) out[i].rotate = std::stoi(m[2]);
        }
    }
    return out;
}

// The reader takes the bytes from memory while qpdf and pdfinfo read the same bytes from disk. A
// failed ASSERT leaves this function only, so the caller still goes on to its next file.
void expect_pages_as_poppler_sees_them(const std::string& bytes, const std::string& label) {
    test::temp_folder folder;
    const auto file = folder / "in.pdf";
    test::write_bytes(file, bytes);
    test::read_result r;
    test::analyze_file(r, bytes);
    ASSERT_TRUE(r.ok) << label << ": " << (r.port.messages.empty() ? "" : r.port.messages[0]);
    // The text after << is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(r.port.messages.empty()) << label << ": " << r.port.messages.front();
    const auto npages = test::run_program({"qpdf", "--show-npages", file.string()});
    // The counts must agree first: ours decides how many pages pdfinfo is asked for and how far
    // the loop below goes.
    ASSERT_EQ(static_cast<long>(r.state.pages.size()), std::stol(npages.output)) << label;
    const auto poppler = pdfinfo_boxes(file, static_cast<int>(r.state.pages.size()));
    for (std::size_t i = 0; i < poppler.size(); ++i) {
        const auto& b = poppler[i].boxes;
        ASSERT_TRUE(b.count("MediaBox") && b.count("CropBox") && b.count("BleedBox"))
            << label << " page " << i + 1;
        // The intersection takes the larger of the lower left corners and the smaller of the upper
        // right ones. For the second page of varied_pages, media 0 0 612 792 cut by crop 30 40 580
        // 700 and bleed 20 50 590 720 leaves 30 50 580 700.
        std::array<double, 4> e = b.at("MediaBox");
        for (const char* name : {"CropBox", "BleedBox"}) {
            const auto& o = b.at(name);
            e = {std::max(e[0], o[0]), std::max(e[1], o[1]), std::min(e[2], o[2]), std::min(e[3], o[3])};
        }
        // True for 90 and 270, and for -90 too, whose remainder is -90. The box above, on a page
        // turned by 270, becomes 50 30 700 580.
        if (poppler[i].rotate % 180 != 0) e = {e[1], e[0], e[3], e[2]};
        const geometry::rect& box = r.state.page_dim[i];
        const double ours[4] = {box.left(), box.bottom(), box.right(), box.top()};
        // pdfinfo prints two decimals, so 595.276 comes back as 595.28. The tolerance lies just
        // above the largest rounding error, 0.005.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(ours[k], e[static_cast<std::size_t>(k)], 0.006)
                << label << " page " << i + 1 << " field " << k << ": " << r.state.page_dim[i].text();
    }
}

// Three pages that get their boxes and turns in different ways: from the nodes above, all from the
// page itself, and a media box of its own with a turn of 0 under a root that says 90.
std::string varied_pages() {
    test::pdf_builder b;
    b.set_root_attributes("/MediaBox [0 0 595.276 841.89] /Rotate 90");
    test::page_spec inherited;
    b.add_page(inherited);
    b.group_pages("/Rotate 180 /CropBox [10 20 500 800]");
    test::page_spec own;
    own.media = test::box{0, 0, 612, 792};
    own.crop = test::box{30, 40, 580, 700};
    own.bleed = test::box{20, 50, 590, 720};
    own.rotate = 270;
    b.add_page(own);
    test::page_spec plain;
    plain.media = test::box{0, 0, 300, 400};
    plain.rotate = 0;
    b.add_page(plain);
    return b.build();
}

TEST(page_reader_forms, every_producer_and_form_reads_as_poppler_reads_it) {
    const std::string classic = varied_pages();
    expect_pages_as_poppler_sees_them(classic, "pdf_builder");
    for (const pdf_form form : {pdf_form::xref_stream, pdf_form::object_streams, pdf_form::linearized})
        expect_pages_as_poppler_sees_them(test::to_form(classic, form), test::form_name(form));

    test::temp_folder folder;
    test::write_bytes(folder / "in.pdf", classic);
    // Each command names its output file last, since the loop below reads the result from
    // argv.back(). A producer added here must keep to that.
    const struct {
        const char* name;
        std::vector<std::string> argv;
    } producers[] = {
        {"mutool clean",
         {"mutool", "clean", "-gg", (folder / "in.pdf").string(), (folder / "clean.pdf").string()}},
        {"mutool clean, compressed",
         {"mutool", "clean", "-z", (folder / "in.pdf").string(), (folder / "z.pdf").string()}},
        {"pdftocairo", {"pdftocairo", "-pdf", (folder / "in.pdf").string(), (folder / "cairo.pdf").string()}},
    };
    for (const auto& p : producers) {
        const auto r = test::run_program(p.argv);
        ASSERT_EQ(r.exit_code, 0) << p.name << ": " << r.output;
        expect_pages_as_poppler_sees_them(test::read_bytes(p.argv.back()), p.name);
    }

    // The lines that start with %% set the page's box and turn for mutool create; the rest is page
    // content.
    test::write_bytes(folder / "p1.txt", "%%MediaBox 0 0 300 400\n%%Rotate 90\n0 0 m 10 10 l S\n");
    test::write_bytes(folder / "p2.txt", "%%MediaBox 0 0 500 200\n0 0 m 50 50 l S\n");
    const auto created = test::run_program({"mutool", "create", "-o", (folder / "created.pdf").string(),
                                            (folder / "p1.txt").string(), (folder / "p2.txt").string()});
    ASSERT_EQ(created.exit_code, 0) << created.output;
    expect_pages_as_poppler_sees_them(test::read_bytes(folder / "created.pdf"), "mutool create");

    // This producer is optional: where ps2pdf is not at this path, or fails on the input, the
    // comparison is left out and the test still passes.
    if (test::run_program({"ps2pdf", "-v"}).exit_code >= 0 && std::filesystem::exists("/usr/bin/ps2pdf")) {
        test::write_bytes(
            folder / "in.ps",
            "%!PS\n<< /PageSize [400 300] >> setpagedevice\n0 0 moveto 100 100 lineto stroke showpage\n");
        const auto ps =
            test::run_program({"ps2pdf", (folder / "in.ps").string(), (folder / "ps.pdf").string()});
        if (ps.exit_code == 0)
            expect_pages_as_poppler_sees_them(test::read_bytes(folder / "ps.pdf"), "ps2pdf");
    }
}

TEST(page_reader_forms, truncated_and_damaged_files_never_crash_or_hang) {
    const std::string classic = varied_pages();
    for (const pdf_form form : {pdf_form::classic, pdf_form::object_streams}) {
        const std::string whole = test::to_form(classic, form);
        // About 200 cuts spread over the file, the first leaving it empty. The lower limit of 1
        // matters for a file under 200 bytes, where a step of 0 would never end the loop.
        const std::size_t step = std::max<std::size_t>(1, whole.size() / 200);
        for (std::size_t cut = 0; cut < whole.size(); cut += step) {
            // A new result for each cut, so that a message from an earlier one cannot stand in for
            // a missing one.
            test::read_result r;
            test::analyze_file(r, whole.substr(0, cut));
            // A refused file gets a message; a file read has every page's box.
            if (!r.ok)
                EXPECT_FALSE(r.port.messages.empty()) << "cut at " << cut << ": refused without a word";
            else
                EXPECT_EQ(r.state.page_dim.size(), r.state.pages.size()) << "cut at " << cut;
        }
        // The fixed seed makes every run damage the same bytes, so a trial number in a failure can
        // be reproduced.
        std::mt19937 random(11);
        for (int trial = 0; trial < 300; ++trial) {
            std::string damaged = whole;
            // Up to three bytes change: a place may be drawn twice, or a byte replaced by its own
            // value.
            for (int k = 0; k < 3; ++k)
                damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
            test::read_result r;
            test::analyze_file(r, damaged);
            if (!r.ok) {
                EXPECT_FALSE(r.port.messages.empty()) << "trial " << trial << ": refused without a word";
            }
            if (r.ok) {
                // The result is not looked at; the call has only to come back from a damaged page.
                get_page_objects(r.state, r.state.pages[0].number, r.port);
                EXPECT_EQ(r.state.page_dim.size(), r.state.pages.size());
            }
        }
    }
}

}  // namespace
}  // namespace orvane::pdf
