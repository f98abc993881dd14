// The opacity tool: its settings and replay order, the scaling of graphics
// states, the rewritten resources and contents, and whole files rendered.
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/ports.h"
#include "pdf/carried_object.h"
#include "pdf/hand_pdf.h"
#include "pdf/object.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/opacity.h"
#include "pdf/writer/pdf_output.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/plates.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/pages/opacity/opacity_engine.h"
#include "tools/pages/opacity/opacity_resources.h"
#include "tools/pages/opacity/opacity_settings.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

TEST(OpacitySettings, LinkedRowsPageChoiceAndReplayOrder) {
    opacity_settings s;
    set_opacity_slider(s, opacity_row::stroke, 40);
    EXPECT_EQ(s.stroke, "40");
    EXPECT_EQ(s.fill, "40");
    set_opacity_text(s, opacity_row::fill, "12.9");
    EXPECT_EQ(s.fill, "12.9");
    EXPECT_EQ(s.stroke, "12");
    s.same_value = false;
    set_opacity_slider(s, opacity_row::stroke, 30);
    EXPECT_EQ(s.fill, "12.9");
    select_opacity_sides(s, 3);
    EXPECT_EQ(s.ex_pages, "");
    select_opacity_sides(s, 0);
    EXPECT_EQ(s.ex_pages, "Odd");

    opacity_settings r;
    apply_opacity_line(
        r, "stroke_opacity_value~40|fill_opacity_value~70|same_value~0|ex_pages~1-3|sides~0,0,0,1");
    EXPECT_EQ(r, (opacity_settings{"40", "70", false, 3, "1-3"}));
    EXPECT_EQ(opacity_settings_line(r),
              "stroke_opacity_value~40|fill_opacity_value~70|same_value~0|ex_pages~1-3|sides~0,0,0,1");
    EXPECT_EQ(opacity_settings_line(opacity_settings{}),
              "stroke_opacity_value~100|fill_opacity_value~100|same_value~1|ex_pages~All|sides~0,0,1,0");
}

TEST(OpacityStates, ObjectsAndScaling) {
    EXPECT_EQ(
        pdf::ext_gstate_dictionary(0, 150, pdf::opacity_form::inline_state).write(),
        "<</OPM 1/BM /Normal/CA 0.00/OP false/SMask /None/ca 1.00/AIS false/op false/Type /ExtGState/SA "
        "true>>");
    pdf::reader_state state;
    const auto scaled = [&state](const char* dict, double stroke, double fill) {
        return scale_state(state, pdf::pdf_object::parse(dict), stroke, fill).write();
    };
    EXPECT_EQ(scaled("<</Type/ExtGState/CA 0.6/ca 0.8>>", 50, 25),
              "<</Type/ExtGState/CA 0.30000/ca 0.20000>>");
    EXPECT_EQ(scaled("<</Type/ExtGState/BM/Multiply>>", 50, 25),
              "<</ca 0.25000/CA 0.50000/Type/ExtGState/BM/Multiply>>");
    EXPECT_EQ(scaled("<</CA 0.8/ca 0.5>>", 150, 100), "<</CA 1.00000/ca 0.50000>>");
    // Letters inside another name are no key.
    EXPECT_EQ(scaled("<</BM/CAx/CA 0.5>>", 50, 100), "<</ca 1.00000/BM/CAx/CA 0.25000>>");
}

// A file analysed, the messages of its reading dropped, and a plan that
// takes every opacity.
struct planned_file {
    explicit planned_file(const std::string& file) {
        state.mb = base::file_bytes(std::string(file));
        analyzed = pdf::analyze(state, user);
        user.messages.clear();
        plan.selected = {true, true, true};
    }
    pdf::reader_state state;
    test::recording_user_port user;
    opacity_plan plan;
    bool analyzed = false;
};

// An /ExtGState dictionary of its own object is read for its states, on
// each page that names it; one the file lacks is reported and adds none.
TEST(OpacityResources, StatesOfADictionaryInItsOwnObject) {
    const std::string file = test::classic_pdf(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"},
         {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources << /ExtGState 9 0 R >> >>"},
         {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources << /ExtGState 9 0 R >> >>"},
         {5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources << /ExtGState 99 0 R >> >>"},
         {9, "<< /GST 10 0 R /GS1 11 0 R /GS2 << /CA 0.5 >> >>"},
         {10, "<< /Type /ExtGState /CA 0.8 >>"},
         {11, "<< /Type /ExtGState /ca 0.4 >>"}},
        1);
    planned_file f(file);
    ASSERT_TRUE(f.analyzed);
    pdf::object_numbers numbers(20);
    plan_opacity(f.state, f.plan, numbers, f.user);
    EXPECT_EQ(numbers.next_number(), 22);
    EXPECT_EQ(f.plan.gstates, (std::vector<std::int64_t>{10, 11}));
    // GST is taken by the file's own states.
    EXPECT_EQ(f.plan.state_name, "GST1");
    EXPECT_EQ(f.user.messages, (std::vector<std::string>{"99 Object not found"}));
}

// Resources that pages share through their tree, and the form and state
// they name, are planned once; a page or form whose resources object is
// missing is reported once for the file (page 5's 99 when the analysis read
// its resources), and adds nothing.
TEST(OpacityResources, SharedResourcesArePlannedOnceAndMissingOnesReported) {
    const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 10 10]";
    const std::string file = test::classic_pdf(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /Resources 9 0 R >>"},
         {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>"},
         {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>"},
         {5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources 99 0 R >>"},
         {9, "<< /ExtGState << /GS0 10 0 R >> /XObject << /Fa 11 0 R /Fb 12 0 R >> >>"},
         {10, "<< /Type /ExtGState /CA 0.8 >>"},
         {11,
          "<< " + form + " /Resources << /ExtGState << /GS1 10 0 R >> >> /Length 0 >>\nstream\n\nendstream"},
         {12, "<< " + form + " /Resources 98 0 R /Length 0 >>\nstream\n\nendstream"}},
        1);
    planned_file f(file);
    ASSERT_TRUE(f.analyzed);
    // One copy for the one state, however many pages and forms name it,
    // and one for the form, after it.
    pdf::object_numbers numbers(20);
    plan_opacity(f.state, f.plan, numbers, f.user);
    EXPECT_EQ(numbers.next_number(), 22);
    EXPECT_EQ(f.plan.forms, (std::vector<std::int64_t>{11}));
    EXPECT_EQ(f.plan.gstates, (std::vector<std::int64_t>{10}));
    EXPECT_EQ(f.plan.copies.at(10), 20);
    EXPECT_EQ(f.plan.form_copies.at(11), 21);
    EXPECT_EQ(f.user.messages, std::vector<std::string>{"98 Object not found"});
}

// A form with a transparency group of its own is composited as a whole at
// the opacity the page draws it with: neither it nor a form inside it has a
// state scaled (which would take the opacity twice), while a plain form
// beside it, and the state it shares with the group, are.
TEST(OpacityResources, GroupFormsAndWhatTheyHoldKeepTheirOwnStates) {
    const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 10 10]";
    const auto stream = [&](const std::string& entries) {
        return "<< " + form + " " + entries + " /Length 0 >>\nstream\n\nendstream";
    };
    const std::string file = test::classic_pdf(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
         {3,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources << /XObject << /G 11 0 R /F 12 "
          "0 R /K 14 0 R >> >> >>"},
         {10, "<< /Type /ExtGState /ca 1 >>"},
         {11,
          stream("/Group << /S /Transparency /CS /DeviceRGB >> /Resources << /ExtGState << /GS0 10 0 R >> "
                 "/XObject << /In 13 0 R >> >>")},
         {12, stream("/Resources << /ExtGState << /GS0 10 0 R >> >>")},
         {13, stream("/Resources << /ExtGState << /GS1 << /ca 0.5 >> >> >>")},
         // A group given by reference is read from its object.
         {14, stream("/Group 15 0 R /Resources << /ExtGState << /GS2 << /ca 0.5 >> >> >>")},
         {15, "<< /S /Transparency >>"}},
        1);
    planned_file f(file);
    ASSERT_TRUE(f.analyzed);
    f.plan.selected = {true};
    pdf::object_numbers numbers(20);
    plan_opacity(f.state, f.plan, numbers, f.user);
    EXPECT_EQ(f.plan.forms, (std::vector<std::int64_t>{12}));
    EXPECT_EQ(f.plan.gstates, (std::vector<std::int64_t>{10}));
    EXPECT_EQ(f.user.messages, std::vector<std::string>{});
}

// A form that sets no state itself is copied where it draws one that does
// (so that it draws the copy), through an /XObject dictionary in an object
// of its own too; one that reaches none, and an image, are left as they
// are. A form the unchosen page draws alone is not looked at.
TEST(OpacityResources, FormsOnTheWayToStatesAreCopied) {
    const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 10 10]";
    const auto stream = [&](const std::string& entries) {
        return "<< " + form + " " + entries + " /Length 0 >>\nstream\n\nendstream";
    };
    const std::string file = test::classic_pdf(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
         {3,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources << /XObject << /Out 11 0 R /Plain "
          "13 0 R /Im 14 0 R >> >> >>"},
         {4,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources << /XObject << /X 15 0 R >> >> >>"},
         {11, stream("/Resources << /XObject 16 0 R >>")},
         {12, stream("/Resources << /ExtGState << /GS0 << /ca 0.5 >> >> >>")},
         {13, stream("/Resources << >>")},
         {14,
          "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 "
          "/Resources << /ExtGState << >> >> /Length 1 >>\nstream\n\x80\nendstream"},
         {15, stream("/Resources << /ExtGState << /GS0 << /ca 0.5 >> >> >>")},
         {16, "<< /In 12 0 R >>"}},
        1);
    planned_file f(file);
    ASSERT_TRUE(f.analyzed);
    f.plan.selected = {true, false};
    pdf::object_numbers numbers(20);
    plan_opacity(f.state, f.plan, numbers, f.user);
    EXPECT_EQ(f.plan.forms, (std::vector<std::int64_t>{11, 12}));
    EXPECT_EQ(f.plan.form_copies.size(), 2u);
    EXPECT_EQ(f.user.messages, std::vector<std::string>{});
    // The outer copy names the inner copy, the rest as they stand.
    opacity_plan& plan = f.plan;
    const auto outer =
        opacity_resources(f.state, plan, pdf::page_resources(f.state, std::int64_t{11}, f.user), f.user);
    EXPECT_EQ(outer.get("XObject")->write(), "<</In " + std::to_string(plan.form_copies.at(12)) + " 0 R >>");
    const auto page =
        opacity_resources(f.state, plan, pdf::page_resources(f.state, std::int64_t{3}, f.user), f.user);
    EXPECT_EQ(page.get("XObject")->write(),
              "<</Out " + std::to_string(plan.form_copies.at(11)) + " 0 R /Plain 13 0 R /Im 14 0 R >>");
}

TEST(OpacityResources, RebuiltStatesAndContents) {
    pdf::reader_state state;
    base::silent_user_port user;
    opacity_plan plan;
    plan.state = 57;
    plan.stream = 58;
    plan.stroke = 50;
    plan.fill = 40;
    plan.copies[12] = 60;
    const auto reworked = [&](const char* resources) {
        return opacity_resources(state, plan, pdf::pdf_object::parse(resources), user).write();
    };
    EXPECT_EQ(reworked("<</ExtGState <</GS0 12 0 R /GS1 <</Type/ExtGState/CA 0.5/ca 0.5>> >> >>"),
              "<</ExtGState<</GST 57 0 R /GS0 60 0 R /GS1 <</Type/ExtGState/CA 0.25000/ca 0.20000>> >> >>");
    EXPECT_EQ(reworked("<</Font <</F1 5 0 R>>>>"), "<</ExtGState <</GST 57 0 R>>/Font <</F1 5 0 R>>>>");
    EXPECT_EQ(reworked(""), "<</ExtGState <</GST 57 0 R>>>>");
    EXPECT_EQ(reworked("<</ExtGState <<>>>>"), "<</ExtGState<</GST 57 0 R >>>>");
    // A state whose copy could not be made keeps its own reference.
    EXPECT_NE(reworked("<</ExtGState <</GS2 13 0 R>>>>").find("/GS2 13 0 R "), std::string::npos);
}

// A chosen page is edited from its cached value: its resources and its
// contents, the tool's stream first, the rest of its bytes as they stand.
TEST(OpacityResources, RebuiltPages) {
    const std::string file =
        test::classic_pdf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                           {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
                           {3, "<</Type /Page /Parent 2 0 R /Contents [12 0 R\r 13 0 R] /Resources <<>>>>"},
                           {4, "<</Type /Page /Parent 2 0 R>>"}},
                          1);
    planned_file f(file);
    ASSERT_TRUE(f.analyzed);
    f.plan.state = 57;
    f.plan.stream = 58;
    const auto rebuilt = [&f](std::int64_t n) {
        const std::string text(pdf::get_object(f.state, n, f.user));
        pdf::carried_object page(text);
        EXPECT_TRUE(opacity_page(f.state, f.plan, n, page.value(), f.user));
        return page.write();
    };
    const std::string page = rebuilt(3);
    EXPECT_EQ(page.substr(0, 8), "3 0 obj\n") << page;
    EXPECT_NE(page.find("/Contents[58 0 R 12 0 R 13 0 R]"), std::string::npos) << page;
    EXPECT_NE(page.find("/Resources<</ExtGState <</GST 57 0 R>>>>"), std::string::npos) << page;
    const std::string bare = rebuilt(4);
    EXPECT_NE(bare.find("/Contents [58 0 R]"), std::string::npos) << bare;
}

class OpacityRun : public ::testing::Test {
protected:
    test::temp_folder dir;
    test::recording_user_port user;
    scripts::tool_registry tools = tools::builtin_tools();
};

// Every page names the tool's state, and the page with a state of its own
// names a scaled copy of it (0.8 at half is 0.4). The file is numbered
// from 1 without gaps.
TEST_F(OpacityRun, StatesOfTheToolAndScaledCopiesAndARedPageAtHalfOpacity) {
    test::pdf_builder b;
    const int gs = b.add_object("<< /Type /ExtGState /CA 0.8 /ca 0.8 >>");
    for (int i = 0; i < 3; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 200, 200};
        p.content = "1 0 0 rg 0 0 200 200 re f";
        if (i == 2) p.extra = "/Resources << /ExtGState << /GS0 " + std::to_string(gs) + " 0 R >> >>";
        b.add_page(p);
    }
    const auto in = dir / "red.pdf";
    test::write_bytes(in, b.build());
    app_state state;
    opacity_engine e(state);
    apply_opacity_line(e.settings(), "stroke_opacity_value~50|fill_opacity_value~50");
    ASSERT_TRUE(e.analyze(test::read_bytes(in), user));
    const auto out = e.write_pdf(in, dir / "red_opacity.pdf", user);
    ASSERT_TRUE(out.written);
    EXPECT_EQ(out.mess, "red_opacity.pdf file with opacity created.");
    EXPECT_QPDF_CHECK_OK(dir / "red_opacity.pdf");
    const auto json = test::qpdf_json(dir / "red_opacity.pdf");
    ASSERT_TRUE(json);
    ASSERT_EQ((*json)["pages"].items.size(), 3u);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const auto& tool_state = test::page_resource(*json, page, "/ExtGState", "/GST");
        EXPECT_EQ(tool_state["/Type"].text, "/ExtGState");
        EXPECT_EQ(tool_state["/BM"].text, "/Normal");
        EXPECT_EQ(tool_state["/CA"].number, 0.5);
        EXPECT_EQ(tool_state["/ca"].number, 0.5);
        // The page's own overprinting keeps its mode: the tool sets none.
        EXPECT_FALSE(tool_state.has("/OPM"));
    }
    const auto& scaled = test::page_resource(*json, 3, "/ExtGState", "/GS0");
    EXPECT_NEAR(scaled["/CA"].number, 0.4, 1e-9);
    EXPECT_NEAR(scaled["/ca"].number, 0.4, 1e-9);
    EXPECT_TRUE(test::page_resource(*json, 1, "/ExtGState", "/GS0").is_null());
    EXPECT_EQ(test::numbering_faults(dir / "red_opacity.pdf"), std::vector<std::string>{});
    const auto page = test::render_page(dir / "red_opacity.pdf", 1, 36);
    ASSERT_TRUE(page);
    const auto c = page->at_point(100, 100);
    EXPECT_NEAR(c.r, 255, 2);
    EXPECT_NEAR(c.g, 128, 2);
    EXPECT_NEAR(c.b, 128, 2);
}

TEST_F(OpacityRun, FormsCyclesNameClashesAndReferencedStateDictionaries) {
    test::pdf_builder b;
    const int gs = b.add_object("<< /Type /ExtGState /ca 0.5 >>");
    const int states = b.add_object("<< /GST " + std::to_string(gs) + " 0 R >>");
    const int form_a = b.reserve();
    const int form_b = b.reserve();
    b.set_object(form_a,
                 "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /ExtGState << /S1 " +
                     std::to_string(gs) + " 0 R >> /XObject << /Fb " + std::to_string(form_b) +
                     " 0 R >> >> /Length 24 >>\nstream\n0 0 1 rg 0 0 50 50 re f\nendstream");
    b.set_object(form_b,
                 "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /XObject << /Fa " +
                     std::to_string(form_a) + " 0 R >> >> /Length 0 >>\nstream\n\nendstream");
    test::page_spec p;
    p.media = test::box{0, 0, 100, 100};
    p.content = "/GST gs /Fa Do";
    p.extra = "/Resources << /ExtGState " + std::to_string(states) + " 0 R /XObject << /Fa " +
              std::to_string(form_a) + " 0 R >> >>";
    b.add_page(p);
    const auto in = dir / "forms.pdf";
    test::write_bytes(in, b.build());
    const auto run = scripts::run_step_on_each(tools, "opacity",
                                               "stroke_opacity_value~50|fill_opacity_value~50", {in}, user);
    ASSERT_TRUE(run.reports.at(0).ok) << run.reports[0].text;
    const std::string bytes = test::read_bytes(run.reports[0].output);
    EXPECT_QPDF_CHECK_OK(run.reports[0].output);
    // The page already names GST, so the tool's state takes GST1.
    EXPECT_NE(bytes.find("/GST1 gs"), std::string::npos);
    EXPECT_NE(bytes.find("/ExtGState<</GST1 "), std::string::npos);
    // The referenced dictionary of states is written inline, its state pointed at the scaled copy.
    EXPECT_NE(bytes.find("/ca 0.25000"), std::string::npos);
    const auto replay = scripts::run_step_on_each(
        tools, "opacity", "stroke_opacity_value~50|fill_opacity_value~50", {in}, user);
    EXPECT_EQ(test::read_bytes(replay.reports.at(0).output), bytes);
}

// A logo form with a state of its own, drawn by both pages (and, on the
// second row, inside a transparency group form beside it too), and the
// opacity set on page 1 alone: page 2 prints as the source, and page 1 at
// the opacity asked, once wherever the logo stands.
TEST_F(OpacityRun, OnlyTheChosenPagesPrintTheirFormsOnceAtTheOpacityAsked) {
    struct opacity_case {
        int percent;
        bool in_group;
    };
    const std::vector<opacity_case> cases{{0, false}, {50, false}, {50, true}, {25, true}};
    std::vector<std::filesystem::path> files;
    for (const opacity_case& c : cases) {
        test::pdf_builder b;
        const int gs = b.add_object("<< /Type /ExtGState /ca 1 /CA 1 >>");
        const int logo = b.add_stream(
            "/Type /XObject /Subtype /Form /BBox [0 0 40 40] /Resources << /ExtGState "
            "<< /GS0 " +
                std::to_string(gs) + " 0 R >> >>",
            "/GS0 gs 1 0 0 0 k 0 0 40 40 re f");
        const int group = b.add_stream(
            "/Type /XObject /Subtype /Form /BBox [0 0 40 40] /Group << /S /Transparency >> "
            "/Resources << /XObject << /L " +
                std::to_string(logo) + " 0 R >> >>",
            "/L Do");
        for (int page = 0; page < 2; ++page) {
            test::page_spec p;
            p.media = test::box{0, 0, 110, 60};
            p.content = "q 1 0 0 1 10 10 cm /L Do Q";
            if (c.in_group) p.content += " q 1 0 0 1 60 10 cm /G Do Q";
            p.extra = "/Resources << /XObject << /L " + std::to_string(logo) + " 0 R /G " +
                      std::to_string(group) + " 0 R >> >>";
            b.add_page(p);
        }
        const auto in = dir / ("logo_" + std::to_string(files.size()) + ".pdf");
        test::write_bytes(in, b.build());
        const std::string percent = std::to_string(c.percent);
        const auto run = scripts::run_step_on_each(
            tools, "opacity",
            "stroke_opacity_value~" + percent + "|fill_opacity_value~" + percent + "|ex_pages~1", {in}, user);
        ASSERT_TRUE(run.reports.at(0).ok) << run.reports[0].text;
        EXPECT_QPDF_CHECK_OK(run.reports[0].output);
        files.push_back(run.reports[0].output);
    }
    for (const test::plate_printer printer : {test::plate_printer::ghostscript, test::plate_printer::mupdf}) {
        SCOPED_TRACE(test::printer_name(printer));
        const auto plates = test::print_plates(files, printer, 36);
        ASSERT_EQ(plates.size(), cases.size());
        for (std::size_t k = 0; k < cases.size(); ++k) {
            SCOPED_TRACE(std::to_string(cases[k].percent) + (cases[k].in_group ? "% with a group" : "%"));
            ASSERT_EQ(plates[k].size(), 2u);
            const int asked = static_cast<int>(255 * cases[k].percent / 100.0 + 0.5);
            std::vector<std::pair<double, double>> logos{{30, 30}};
            if (cases[k].in_group) logos.push_back({80, 30});
            for (const auto& [x, y] : logos) {
                SCOPED_TRACE("logo at " + std::to_string(x));
                EXPECT_NEAR(plates[k][0].at_point(x, y)[0], asked, 3);
                EXPECT_EQ(plates[k][1].at_point(x, y), (std::array<int, 4>{255, 0, 0, 0}));
            }
        }
    }
}

}  // namespace
}  // namespace orvane
