// Lengths that fields held as plain numbers, marks sized by the unit, and
// lengths that make no sense: each run through the headless step runner as
// a replay runs it. A refused text is named with its field, word for word,
// and nothing is written; a length typed with a unit's name runs as that
// exact length.

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct step_result {
    std::map<std::string, std::string> written;  // every file beside the input
    std::vector<std::string> said;
};

// `word` with `line` on one file of `pages` pages of `w` x `h` points.
step_result run_line(const std::string& word, const std::string& line, int pages = 2, double w = 595.28,
                     double h = 841.89) {
    static const scripts::tool_registry tools = tools::builtin_tools();
    test::temp_folder dir;
    const fs::path in = dir / "job.pdf";
    test::write_bytes(in, test::simple_pdf(pages, w, h));
    test::recording_user_port user;
    user.answers = {true, true, true, true};
    scripts::run_step_on_each(tools, word, line, {in}, user);
    step_result r;
    r.said = user.messages;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        if (e.path() == in) continue;
        r.written[e.path().filename().string()] = test::read_bytes(e.path());
    }
    return r;
}

std::string said(const step_result& r) {
    std::string out;
    for (const auto& m : r.said) out += "[" + m + "] ";
    return out;
}

struct refusal_case {
    const char* word;
    const char* line;
    const char* refusal;
};

void expect_refused(const refusal_case& c, int pages = 2, double w = 595.28, double h = 841.89) {
    SCOPED_TRACE(std::string(c.word) + " " + c.line);
    const step_result r = run_line(c.word, c.line, pages, w, h);
    ASSERT_FALSE(r.said.empty());
    EXPECT_EQ(r.said.front(), c.refusal) << said(r);
    EXPECT_TRUE(r.written.empty()) << r.written.begin()->first;
}

void expect_same_bytes(const std::string& word, const std::string& line, const std::string& same_as,
                       int pages = 2, double w = 595.28, double h = 841.89) {
    SCOPED_TRACE(word + " " + line + " against " + same_as);
    const step_result a = run_line(word, line, pages, w, h);
    const step_result b = run_line(word, same_as, pages, w, h);
    ASSERT_FALSE(a.written.empty()) << said(a);
    EXPECT_TRUE(a.written == b.written) << said(a) << " | " << said(b);
}

TEST(LengthValues, OpaMarksSizesAreLengthsInMillimetres) {
    for (const refusal_case& c : {
             refusal_case{"opa_marks", "opa_dia~2,5", "OPA Diameter \"2,5\" is not a number."},
             refusal_case{"opa_marks", "opa_dia~320abc", "OPA Diameter \"320abc\" is not a number."},
             refusal_case{"opa_marks", "opa_dia~1e999", "OPA Diameter \"1e999\" is not a number."},
             refusal_case{"opa_marks", "opa_dia~0", "OPA Diameter \"0\" is not more than 0."},
             refusal_case{"opa_marks", "top_margin~13,5", "Top Margin \"13,5\" is not a number."},
             refusal_case{"opa_marks", "side_margin~-1", "Side Margin \"-1\" is less than 0."},
             refusal_case{"opa_marks", "white~2x", "White Space \"2x\" is not a number."},
             refusal_case{"opa_marks", "opa_cnc~0|opa_dia~", "CNC Mark Length is empty."},
         })
        expect_refused(c);
    // A unit's name is the exact length it names, in a field in millimetres.
    expect_same_bytes("opa_marks", "top_margin~2cm", "top_margin~20");
    expect_same_bytes("opa_marks", "opa_cnc~0|opa_dia~0.5in", "opa_cnc~0|opa_dia~12.7");
}

TEST(LengthValues, ScaleXAndYAreLengthsWhilePercentIsOff) {
    for (const char* word : {"ups", "single_copy"}) {
        for (const refusal_case& c : {
                 refusal_case{word, "percent~0|scale_x~80,5|scale_y~50", "Scale X \"80,5\" is not a number."},
                 refusal_case{word, "percent~0|scale_x~1e999", "Scale X \"1e999\" is not a number."},
                 refusal_case{word, "percent~0|scale_y~50abc", "Scale Y \"50abc\" is not a number."},
                 refusal_case{word, "percent~0|scale_x~-80", "Scale X \"-80\" is not more than 0."},
                 refusal_case{word, "percent~1|scale_x~8cm", "Scale X \"8cm\" is not a number."},
                 refusal_case{word, "percent~1|scale_x~50,5", "Scale X \"50,5\" is not a number."},
             })
            expect_refused(c, 2, 255.12, 155.91);  // 90 x 55 mm cards
        // 8 cm is 80 mm, never 8.
        expect_same_bytes(word, "percent~0|scale_x~8cm|scale_y~5cm|pref_unit~mm",
                          "percent~0|scale_x~80|scale_y~50|pref_unit~mm", 2, 255.12, 155.91);
    }
}

TEST(LengthValues, LengthsThatMakeNoSenseAreRefusedByName) {
    for (const refusal_case& c : {
             refusal_case{"tile", "overlap~-5", "Overlap \"-5\" is less than 0."},
             refusal_case{"tile", "overlap~-127", "Overlap \"-127\" is less than 0."},
             refusal_case{"ups", "bleed_offset~-5", "Cut Mark offset \"-5\" is less than 0."},
             refusal_case{"single_copy", "bleed_offset~-5", "Cut Mark offset \"-5\" is less than 0."},
             refusal_case{"signature", "bleed_offset~-5", "Cut Mark offset \"-5\" is less than 0."},
             refusal_case{"scale", "values~1|s_width~-5", "Page Width \"-5\" is not more than 0."},
             refusal_case{"scale", "values~1|s_height~-5", "Page Height \"-5\" is not more than 0."},
         })
        expect_refused(c, 8);
}

// Under inches "297mm" is 297 mm, never the 11.69 in (296.93 mm) that left
// no room for two A4 pages side by side on a 420 x 297 mm print area. The
// cut marks are off: their room would not leave the pages the whole area.
TEST(LengthValues, ALengthTypedWithAUnitsNameIsThatExactLength) {
    for (const char* unit : {"in", "cm", "mm"}) {
        SCOPED_TRACE(unit);
        const step_result r = run_line(
            "single_copy",
            std::string("sh_wd~450mm|sh_ht~320mm|prt_wd~420mm|prt_ht~297mm|rows~1|columns~2|auto_rotate~0|"
                        "duplex~0|cut_marks~0|pref_unit~") +
                unit,
            2);
        ASSERT_EQ(r.written.size(), 1u) << said(r);
        EXPECT_EQ(r.said.back(), "Single Copy job_single.pdf file created.");
        test::temp_folder dir;
        test::write_bytes(dir / "out.pdf", r.written.begin()->second);
        EXPECT_QPDF_CHECK_OK(dir / "out.pdf");
        const auto sizes = test::pdfinfo_page_sizes(dir / "out.pdf");
        ASSERT_FALSE(sizes.empty());
        EXPECT_NEAR(sizes[0].width, 450 / 25.4 * 72, 0.01);
        EXPECT_NEAR(sizes[0].height, 320 / 25.4 * 72, 0.01);
    }
}

// Split's parts list: a part is a count, a percentage or, under "Value", a
// length in the preferred unit; what reads as none of them is refused.
TEST(LengthValues, SplitPartsAreReadWholeOrRefused) {
    for (const refusal_case& c : {
             refusal_case{"split", "parts~100abc,100", "Part 1 \"100abc\" is not a number."},
             refusal_case{"split", "val_type_button~0,0,1|parts~5abc,|pref_unit~in",
                          "Part 1 \"5abc\" is not a number."},
             refusal_case{"split", "val_type_button~0,0,1|parts~-5,|pref_unit~in",
                          "Part 1 \"-5\" is less than 0."},
             refusal_case{"split", "parts~1,2cm", "Part 2 \"2cm\" is not a number."},
         })
        expect_refused(c);
    // A part's length typed with a unit's name is that exact length.
    expect_same_bytes("split", "val_type_button~0,0,1|parts~10cm,|pref_unit~mm",
                      "val_type_button~0,0,1|parts~100,|pref_unit~mm");
}

// The content of every page of a written file, streams uncompressed.
std::string uncompressed(const std::string& pdf) {
    test::temp_folder dir;
    test::write_bytes(dir / "in.pdf", pdf);
    const auto r = test::run_program(
        {"qpdf", "--qdf", "--object-streams=disable", (dir / "in.pdf").string(), (dir / "out.pdf").string()});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    return test::read_bytes(dir / "out.pdf");
}

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// An A3 poster on tiles of half its size: the overlap ticks are 5 mm
// (14.173 pt) and the tile number sits 2 mm (5.669 pt) from the corner under
// every unit, as the recorded sizes are the same lengths.
TEST(LengthValues, TileTicksAndLabelsAreTheSameLengthInEveryUnit) {
    const struct {
        const char* unit;
        const char* sizes;
    } runs[] = {
        {"mm", "sh_wd~320|sh_ht~475|prt_wd~300|prt_ht~220|overlap~10"},
        {"cm", "sh_wd~32|sh_ht~47.5|prt_wd~30|prt_ht~22|overlap~1"},
        {"in", "sh_wd~320mm|sh_ht~475mm|prt_wd~300mm|prt_ht~220mm|overlap~10mm"},
    };
    std::map<std::string, std::string> first;
    for (const auto& r : runs) {
        SCOPED_TRACE(r.unit);
        const std::string line =
            std::string("set_names~Custom|") + r.sizes + "|tile_no~1|auto_rotate~0|pref_unit~" + r.unit;
        const step_result out = run_line("tile", line, 1, 841.89, 1190.55);
        ASSERT_EQ(out.written.size(), 1u) << said(out);
        const std::string pdf = out.written.begin()->second;
        const std::string content = uncompressed(pdf);
        // One column of two rows: a tick from each side edge at the overlap,
        // "0 y m 14.173 y l s", and the number inset by 5.669 pt.
        EXPECT_EQ(count_of(content, "0 595.276 m 14.173 595.276 l s"), 1u);
        EXPECT_EQ(count_of(content, "836.22 595.276 m 850.394 595.276 l s"), 1u);
        EXPECT_EQ(count_of(content, " m 141.73 "), 0u);
        EXPECT_EQ(count_of(content, " m 360 "), 0u);
        EXPECT_EQ(count_of(content, " 5.669 cm"), 2u);
        if (first.empty())
            first = out.written;
        else
            EXPECT_TRUE(out.written == first) << "the same poster differs under " << r.unit;
    }
}

}  // namespace
}  // namespace orvane
