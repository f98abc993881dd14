// The bound on a page's unit: the format caps /UserUnit at 75,000 points,
// so no page can be written with a side past 14,400 of those units
// (1,080,000,000 points, 381 km), nor with a side so short beside its
// length that its box would give it none. A page read that large, or made
// that large by what was typed, is refused by name with its size, by every
// step, and nothing is written; a part of a split narrower than a point is
// refused by the field that makes it.
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "geometry/page_limit.h"
#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Two pages of the media box `box`, written as its numbers stand (a PDF
// number has no exponent: 10^20 is its 21 digits).
std::string pages_of_box(const std::string& box) {
    test::pdf_builder b;
    for (int k = 0; k < 2; ++k) {
        test::page_spec p;
        p.media.reset();
        p.extra = "/MediaBox " + box;
        b.add_page(p);
    }
    return b.build();
}

// A step's run on `bytes`: what it said first, and the files it wrote
// beside its input.
struct step_run {
    std::vector<std::string> said;
    std::vector<std::string> written;
};
step_run run_step(const scripts::tool_registry& tools, const std::string& word, const std::string& line,
                  const std::string& bytes) {
    test::temp_folder dir;
    test::write_bytes(dir / "job.pdf", bytes);
    test::recording_user_port user;
    user.answers = std::deque<bool>(8, true);
    const auto run = scripts::run_step_on_each(tools, word, line, {dir / "job.pdf"}, user);
    step_run r;
    if (!run.error.empty()) r.said.push_back(run.error);
    for (const auto& m : user.messages) r.said.push_back(m);
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename() != "job.pdf") r.written.push_back(e.path().filename().string());
    return r;
}

bool said(const step_run& r, const std::string& text) {
    for (const auto& m : r.said)
        if (m.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

// The unit a page takes stops at the cap; a page that needs more, or whose
// short side its unit would write as 0, cannot be written, and its size is
// told as it is, never as 0.
TEST(page_unit_bound, the_unit_stops_at_the_cap_and_the_page_past_it_is_named) {
    struct row {
        double width, height;
        bool holds;
        double unit;
    };
    const double most = 14400.0 * 75000;  // points
    for (const row& r : std::vector<row>{{612, 792, true, 1},
                                         {28800, 100, true, 2},
                                         {most, 100, true, 75000},
                                         {100, most, true, 75000},
                                         {most + 1500, 100, false, 75000},
                                         {1e20, 100, false, 75000},
                                         {1e9, 37.5, true, 69445},
                                         {1e9, 0.01, false, 69445},
                                         {std::numeric_limits<double>::infinity(), 100, false, 1}}) {
        SCOPED_TRACE(std::to_string(r.width) + " x " + std::to_string(r.height));
        EXPECT_EQ(geometry::format_holds(r.width, r.height), r.holds);
        EXPECT_EQ(geometry::page_user_unit(r.width, r.height), r.unit);
    }
    // 10^20 points are 10^20 / 72 * 25.4 mm; the cap 1,080,000,000 points
    // is 381,000,000 mm, 15,000,000 in.
    EXPECT_EQ(geometry::past_format_text(1e20, 100, geometry::unit::mm),
              "35277777777777778688 x 35.28 mm, larger than a PDF page can be (at most 381000000 mm a side)");
    EXPECT_EQ(geometry::past_format_text(72, 1.2e9, geometry::unit::in),
              "1 x 16666666.67 in, larger than a PDF page can be (at most 15000000 in a side)");
    EXPECT_EQ(geometry::past_format_text(1e9, 0.01, geometry::unit::mm),
              "352777777.78 x 0 mm, too narrow for a PDF page of its length");
    EXPECT_EQ(geometry::past_format_points_text(1e20, 100),
              "100000000000000000000 x 100 points, larger than a PDF page can be (at most 1080000000 points "
              "a side)");
}

// A file whose pages no unit can write at their size is refused by every
// step as it is read, the page and its size named in points as the file
// gives them, and nothing is written: no step writes such a page with a
// side of 0 (rotate wrote "/MediaBox [0 0 14400 0] /UserUnit
// 6944444444444444" for the first), nor copies it as it stands.
TEST(page_unit_bound, a_page_no_unit_can_write_is_refused_by_every_step) {
    struct row {
        std::string box, message;
    };
    const std::vector<row> rows = {
        {"[0 0 100000000000000000000 100]",
         "Page 1 of job.pdf is 100000000000000000000 x 100 points, larger than a PDF page can be (at most "
         "1080000000 "
         "points a side)."},
        {"[0 0 100 1080001500]",
         "Page 1 of job.pdf is 100 x 1080001500 points, larger than a PDF page can be (at most 1080000000 "
         "points a "
         "side)."},
        {"[0 0 1000000000 0.01]",
         "Page 1 of job.pdf is 1000000000 x 0.01 points, too narrow for a PDF page of its length."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.box);
        const std::string bytes = pages_of_box(r.box);
        test::for_each_page_step(
            [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
                const step_run run = run_step(tools, word, line, bytes);
                EXPECT_TRUE(said(run, r.message)) << (run.said.empty() ? "nothing said" : run.said.front());
                EXPECT_EQ(run.written, std::vector<std::string>{});
            });
    }
}

// A size typed past what any unit writes is refused by name with the page
// it makes, in the unit of the line, before anything is written: scale to
// a width, resize by a margin, join pages whose row is past it, a split
// whose overlap makes its part so, and the signatures' sheet of pages that
// large. Below the cap each of these is written (the banner tests).
TEST(page_unit_bound, a_typed_size_past_what_a_unit_writes_is_refused_by_name) {
    const std::string a4 = test::simple_pdf(2, 595, 842);
    // Pages of 10,000 units of 75,000 points a side, 264,583 km: two side
    // by side are past the cap.
    test::pdf_builder big;
    for (int k = 0; k < 8; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, 10000, 10000};
        p.extra = "/UserUnit 75000";
        big.add_page(p);
    }
    const std::string huge = big.build();
    const std::string past = ", larger than a PDF page can be (at most ";
    struct row {
        std::string word, line, bytes, message;
    };
    const std::vector<row> rows = {
        // A length that alone is past the cap is the field's own fault.
        {"scale", "values~1|s_width~400000000|s_height~100|exact_size~1", a4,
         "Page Width \"400000000\" is longer than a PDF page can be (at most 381000000 mm a side)."},
        {"scale", "pref_unit~in|values~1|s_width~8|s_height~15000100|exact_size~1", a4,
         "Page Height \"15000100\" is longer than a PDF page can be (at most 15000000 in a side)."},
        {"resize", "pref_unit~cm|topm~0|bottomm~0|leftm~0|rightm~40000000", a4,
         "Right \"40000000\" is longer than a PDF page can be (at most 38100000 cm a side)."},
        {"join", "jpages~2", huge,
         "Pages to join \"2\" makes a joined page of 529166666.67 x 264583333.33 mm" + past +
             "381000000 mm a side)."},
        {"split", "olap~12345678901234567890", a4,
         "Overlap \"12345678901234567890\" is longer than a PDF page can be (at most 381000000 mm a side)."},
        {"signature", "", huge, "The sheet for pages of 264583333.33 x 264583333.33 mm would be "},
    };
    const auto tools = tools::builtin_tools();
    for (const row& r : rows) {
        SCOPED_TRACE(r.word + " " + r.line);
        const step_run run = run_step(tools, r.word, r.line, r.bytes);
        EXPECT_TRUE(said(run, r.message)) << (run.said.empty() ? "nothing said" : run.said.front());
        EXPECT_TRUE(said(run, past) || said(run, " is longer than a PDF page can be (at most "))
            << (run.said.empty() ? "nothing said" : run.said.front());
        EXPECT_EQ(run.written, std::vector<std::string>{});
    }
}

// A split into so many parts, or by a length so short, that a part is
// narrower than a point cuts slivers no printer cuts: it is refused by the
// field that makes it and its text (9,999 parts of an A4 page are 0.06
// points each), and nothing is written.
TEST(page_unit_bound, a_split_into_parts_narrower_than_a_point_is_refused_by_its_field) {
    std::string many = "1";
    for (int k = 1; k < 9999; ++k) many += ",1";
    struct row {
        std::string line, message;
    };
    const std::vector<row> rows = {
        {"parts~" + many, "Split into \"9999\" cuts page 1 into parts narrower than a point (0.06 points)."},
        {"hor_ver~0,1|parts~" + many,
         "Split into \"9999\" cuts page 1 into parts narrower than a point (0.08 points)."},
        {"val_type_button~0,0,1|parts~0.1,",
         "Part 1 \"0.1\" cuts page 1 into parts narrower than a point (0.28 points)."},
    };
    const auto tools = tools::builtin_tools();
    for (const row& r : rows) {
        SCOPED_TRACE(r.line.substr(0, 40));
        const step_run run = run_step(tools, "split", r.line, test::simple_pdf(2, 595, 842));
        EXPECT_EQ(run.said, std::vector<std::string>{r.message});
        EXPECT_EQ(run.written, std::vector<std::string>{});
    }
    // Two parts of a point and more stand.
    const step_run wide = run_step(tools, "split", "parts~1,1", test::simple_pdf(1, 2, 842));
    EXPECT_EQ(wide.written, std::vector<std::string>{"job_hsplit.pdf"});
}

}  // namespace orvane
