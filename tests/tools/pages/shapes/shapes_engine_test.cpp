// The add shapes tool end to end: a file built in the test is read, drawn on
// and written, and the output is checked with qpdf and rendered by poppler
// and MuPDF.

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/filled_form_pdf.h"
#include "support/linked_pdf.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/pages/shapes/shapes_draw.h"
#include "tools/pages/shapes/shapes_engine.h"

namespace orvane {
namespace {

constexpr double page_w = 595.276, page_h = 841.89;

std::string pages_of(int count, const std::string& content) {
    test::pdf_builder b;
    for (int i = 0; i < count; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, page_w, page_h};
        p.content = content;
        b.add_page(p);
    }
    return b.build();
}

const std::string grey_page = "0.5 g 0 0 595.276 841.89 re f";

struct drawn {
    test::temp_folder dir;
    test::recording_user_port user;
    write_outcome outcome;
    std::filesystem::path out;
};

void draw(drawn& r, const std::string& input, const shapes_settings& s, bool ignore_bookmarks = true) {
    app_state state;
    state.pref_unit = "mm";
    state.ignore_bookmarks = ignore_bookmarks;
    shapes_engine engine(state);
    engine.settings() = s;
    const auto in = r.dir / "in.pdf";
    test::write_bytes(in, input);
    r.out = r.dir / "in_shapes.pdf";
    ASSERT_TRUE(engine.analyze(input, r.user));
    r.outcome = engine.write_pdf(in, r.out, r.user);
}

// A 50 mm box in the middle of the page.
shapes_settings middle_box() {
    shapes_settings s;
    s.line_box = static_cast<int>(shapes_kind::box);
    s.p_x2 = "50.00";
    s.p_y2 = "50.00";
    s.stroke_color_picker = shapes_colour_none;
    s.fill_color_picker = 7;
    s.fill_col = "0 0 1 0";
    return s;
}

struct renders {
    std::optional<test::rendered_page> poppler, mupdf;
};

renders render(const std::filesystem::path& file) {
    return {test::render_page(file, 1), test::mutool_render_page(file, 1)};
}

TEST(shapes_engine, half_opaque_yellow_box_on_every_form) {
    shapes_settings s = middle_box();
    s.fill_opacity = "50";
    for (test::pdf_form form :
         {test::pdf_form::classic, test::pdf_form::xref_stream, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        drawn r;
        draw(r, test::to_form(pages_of(2, "0.5 g 0 0 20 20 re f"), form), s);
        ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
        EXPECT_EQ(r.outcome.mess, "in_shapes.pdf file created.");
        EXPECT_QPDF_CHECK_OK(r.out);
        const auto sizes = test::pdfinfo_page_sizes(r.out);
        ASSERT_EQ(sizes.size(), 2u);
        EXPECT_NEAR(sizes[0].width, page_w, 0.01);
        const renders pics = render(r.out);
        for (const auto& pic : {pics.poppler, pics.mupdf}) {
            ASSERT_TRUE(pic.has_value());
            const auto inside = pic->at_point(page_w / 2, page_h / 2);
            EXPECT_GT(inside.r, 230);
            EXPECT_GT(inside.g, 230);
            EXPECT_GT(inside.b, 100);
            EXPECT_LT(inside.b, 160);
            const auto outside = pic->at_point(page_w / 2, 100);
            EXPECT_GT(outside.b, 240);
            // The source page is drawn under the shape.
            EXPECT_LT(pic->at_point(10, 10).r, 160);
        }
    }
}

// The annotations each page lists, by subtype, as qpdf reads the pages.
std::vector<std::vector<std::string>> annotation_subtypes(const std::filesystem::path& file) {
    std::vector<std::vector<std::string>> out;
    const auto doc = test::qpdf_json_pages(file);
    if (!doc) return out;
    const auto resolved = [&](const test::json_value& v) -> const test::json_value& {
        return v.type == test::json_value::kind::string ? test::qpdf_object(*doc, v.text) : v;
    };
    for (const std::string& page : test::qpdf_pages(*doc)) {
        out.emplace_back();
        for (const auto& item : resolved(test::qpdf_object(*doc, page)["/Annots"]).items)
            out.back().push_back(resolved(item)["/Subtype"].text);
    }
    return out;
}

// pdftotext's words of the whole file, sorted: what a reader sees of the
// pages and the annotations on them.
std::vector<std::string> sorted_words(const std::filesystem::path& file) {
    const auto r = test::run_program({"pdftotext", file.string(), "-"});
    std::vector<std::string> words;
    std::string word;
    for (const char c : r.output + " ") {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    std::sort(words.begin(), words.end());
    return words;
}

// Shapes draws over a page and takes nothing from it: its links, its filled
// fields with their stored appearances, its comments and pop-ups stay on
// its new page, placed as its content is (turned pages too), and read as
// the input's do.
TEST(shapes_engine, every_annotation_of_a_page_stays_with_it) {
    for (const int rotate : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotate);
        test::filled_form_options o;
        o.rotate = rotate;
        const std::string input = test::filled_form_pdf(o);
        drawn r;
        draw(r, input, middle_box());
        ASSERT_TRUE(r.outcome.written);
        EXPECT_QPDF_CHECK_OK(r.out);
        const auto in = r.dir / "in.pdf";
        EXPECT_EQ(annotation_subtypes(r.out), annotation_subtypes(in));
        ASSERT_EQ(annotation_subtypes(in).at(0).size(), 7u);
        // Every value, comment and the page's text, each once, as the input
        // shows them.
        const std::vector<std::string> words = sorted_words(in);
        ASSERT_NE(std::find(words.begin(), words.end(), "FIELDVALUE"), words.end());
        EXPECT_EQ(sorted_words(r.out), words);
        const auto drawn_out = test::mutool_draw(r.out);
        EXPECT_EQ(test::mutool_complaints(drawn_out.output), "");
    }
    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "bookmarks ignored" : "bookmarks kept");
        drawn r;
        draw(r, test::linked_pdf(), middle_box(), ignore);
        ASSERT_TRUE(r.outcome.written);
        EXPECT_QPDF_CHECK_OK(r.out);
        const auto in = r.dir / "in.pdf";
        // Every link on its page, leading to the page it led to.
        EXPECT_EQ(test::mutool_links(r.out), test::mutool_links(in));
        EXPECT_FALSE(test::mutool_links(in).empty());
    }
}

TEST(shapes_engine, background_and_clip_mask_in_both_renderers) {
    shapes_settings s = middle_box();
    s.back_ground = true;
    {
        drawn r;
        draw(r, pages_of(1, grey_page), s);
        ASSERT_TRUE(r.outcome.written);
        EXPECT_QPDF_CHECK_OK(r.out);
        const renders pics = render(r.out);
        for (const auto& pic : {pics.poppler, pics.mupdf}) {
            ASSERT_TRUE(pic.has_value());
            const auto middle = pic->at_point(page_w / 2, page_h / 2);
            EXPECT_NEAR(middle.r, 128, 10);
            EXPECT_NEAR(middle.b, 128, 10);
            EXPECT_NEAR(pic->at_point(100, 100).r, 128, 10);
        }
    }
    for (int kind : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(kind);
        shapes_settings c = middle_box();
        c.line_box = kind;
        c.clip = true;
        c.p_r = kind == 1 ? "5.00" : "";
        c.path_box = "0,0,0,0\n247.638 370.945 100 100 re";
        drawn r;
        draw(r, pages_of(1, grey_page), c);
        ASSERT_TRUE(r.outcome.written);
        EXPECT_QPDF_CHECK_OK(r.out);
        const renders pics = render(r.out);
        for (const auto& pic : {pics.poppler, pics.mupdf}) {
            ASSERT_TRUE(pic.has_value());
            EXPECT_NEAR(pic->at_point(page_w / 2, page_h / 2 + 5).r, 128, 10);
            EXPECT_GT(pic->at_point(page_w / 2, 100).r, 240);
            EXPECT_GT(pic->at_point(40, page_h / 2).r, 240);
        }
    }
}

TEST(shapes_engine, every_shape_paint_and_repeat_renders) {
    for (int kind = 0; kind < shapes_kind_count; ++kind) {
        for (int mode = 0; mode < 5; ++mode) {
            SCOPED_TRACE(std::to_string(kind) + " mode " + std::to_string(mode));
            shapes_settings s = middle_box();
            s.line_box = kind;
            s.stroke_color_picker = 2;
            s.stroke_col = "0 1 1 0";
            s.p_y1 = "40.00";
            s.p_r = "3.00";
            s.circle_menu = mode;
            s.dash = mode == 1;
            s.path_box = "100,200,80,40\nmm(20) mm(60) m 140 180 l 100 220 l h";
            if (mode == 0) s.path_box = "CX,CY,W,H\npath";
            if (mode >= 2) s.gradient = {{"0 0 0 1", ""}, {"0 1 1 0", "0.5"}, {"1 0 0 0", ""}};
            s.linear = mode == 2 || mode == 4;
            s.ang_rad = mode == 4 ? "270" : "30";
            s.r_n = mode == 3 ? "2" : "0";
            s.r_x = "60";
            s.clip = mode == 4;
            s.sindex = 3;
            s.pg_no = "1,3";
            drawn r;
            draw(r, pages_of(3, "0.5 g 0 0 20 20 re f"), s);
            ASSERT_TRUE(r.outcome.written);
            EXPECT_QPDF_CHECK_OK(r.out);
            const auto m = test::mutool_draw(r.out);
            EXPECT_EQ(m.exit_code, 0) << m.output;
            EXPECT_EQ(m.output.find("error"), std::string::npos) << m.output;
            const auto pic = test::render_page(r.out, 1);
            ASSERT_TRUE(pic.has_value());
            EXPECT_EQ(pic->message, "");
        }
    }
}

// A two-colour gradient on three pages: each page names one shading, the
// same object for all, whose stitching function holds one blend from the
// first colour to the second; the file is numbered from 1 without gaps.
TEST(shapes_engine, one_shading_for_every_page_and_a_table_without_gaps) {
    shapes_settings s = middle_box();
    s.gradient = {{"0 0 0 1", ""}, {"0 1 1 0", ""}};
    drawn r;
    draw(r, pages_of(3, "0 0 m 10 10 l S"), s);
    ASSERT_TRUE(r.outcome.written);
    EXPECT_QPDF_CHECK_OK(r.out);
    const auto json = test::qpdf_json(r.out);
    ASSERT_TRUE(json);
    ASSERT_EQ((*json)["pages"].items.size(), 3u);
    const auto& shading = test::page_resource(*json, 1, "/Shading", "/Shorvane");
    EXPECT_EQ(shading["/ColorSpace"].text, "/DeviceCMYK");
    const auto& stitching = test::qpdf_resolved(*json, shading["/Function"]);
    EXPECT_EQ(stitching["/FunctionType"].number, 3);
    ASSERT_EQ(stitching["/Functions"].items.size(), 1u);
    const auto& blend = test::qpdf_resolved(*json, stitching["/Functions"].items[0]);
    EXPECT_EQ(blend["/FunctionType"].number, 2);
    const auto numbers = [](const test::json_value& a) {
        std::vector<double> out;
        for (const auto& v : a.items) out.push_back(v.number);
        return out;
    };
    EXPECT_EQ(numbers(blend["/C0"]), (std::vector<double>{0, 0, 0, 1}));
    EXPECT_EQ(numbers(blend["/C1"]), (std::vector<double>{0, 1, 1, 0}));
    // The same object resolves to the same value.
    for (int page = 2; page <= 3; ++page)
        EXPECT_EQ(&test::page_resource(*json, page, "/Shading", "/Shorvane"), &shading) << page;
    EXPECT_EQ(test::numbering_faults(r.out), std::vector<std::string>{});
}

// A link two pages share takes a copy for the second page, and the
// gradient's functions, which the output numbers after the copy, each take a
// number of their own: every object is written once, every page keeps its
// link.
TEST(shapes_engine, a_shared_link_and_a_gradient_number_apart) {
    shapes_settings s = middle_box();
    s.gradient = {{"0 0 0 1", ""}, {"0 1 1 0", "0.5"}, {"1 0 0 0", ""}};
    s.radial = true;
    drawn r;
    draw(r, test::shared_link_pdf(page_w, page_h, "0 0 m 10 10 l S"), s);
    ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
    EXPECT_QPDF_CHECK_OK(r.out);
    const auto links = test::mutool_links(r.out);
    EXPECT_EQ(links, test::mutool_links(r.dir / "in.pdf"));
    EXPECT_FALSE(links.empty());
}

TEST(shapes_engine, repeat_bound_stops_the_file) {
    shapes_settings s = middle_box();
    s.r_n = "100001";
    drawn r;
    draw(r, pages_of(1, grey_page), s);
    EXPECT_FALSE(r.outcome.written);
    ASSERT_FALSE(r.user.messages.empty());
    EXPECT_EQ(r.user.messages.back(), "Repeat count must not be more than 100000.");
    EXPECT_FALSE(std::filesystem::exists(r.out));
}

}  // namespace
}  // namespace orvane
