// Pages turned into form objects: the layouts byte for byte, a page of one
// stream kept as the source codes it (turned by the matrix), decoding and
// joining of content streams, the rotation prefix, the filter list, and
// forms drawn at identity on sheets that render like the source pages.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "geometry/number_text.h"
#include "pdf/lzw_encoder.h"
#include "pdf/reader/filters.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/form_object.h"
#include "pdf/writer_test_support.h"
#include "support/object_texts.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

struct fixture {
    test::pdf_builder builder;
    test::read_pages r;
    bool warned = false;

    void read() {
        test::read_with_pages(r, builder.build());
        ASSERT_TRUE(r.read.ok);
    }
    form_result convert(const form_input& page, const form_options& options = {}) {
        return newc_xobj(r.read.state, page, options, r.read.port, warned);
    }
    // Page k of the list, its facts read from its view.
    form_result convert_page(std::size_t k, const form_options& options = {}) {
        return newc_xobj(page_view(r.read.state, list_page{k}, r.read.port), r.lookup(), options, warned);
    }
};

// The parts of a layout A object around its compressed data.
struct layout_a {
    std::string head, content, tail;
};
layout_a split_a(const std::string& text) {
    layout_a a;
    const std::size_t s = text.find(">>\rstream\r\n");
    if (s == std::string::npos) return a;
    a.head = text.substr(0, s + 11);
    const std::size_t e = text.rfind("\rendstream\rendobj");
    a.tail = text.substr(e);
    a.content = inflate(text.substr(s + 11, e - s - 11)).bytes;
    return a;
}

// The form's content as a reader decodes it, through the filters its
// dictionary names.
std::string decoded_content(const form_result& r) {
    std::string data = r.data;
    const pdf_object* filter = r.dictionary.get("Filter");
    std::vector<std::string> names;
    if (filter && filter->is_name()) names.emplace_back(filter->name_text());
    if (filter)
        for (const pdf_object& item : filter->items()) names.emplace_back(item.name_text());
    for (const std::string& name : names) data = decode_named(data, name)->bytes;
    return data;
}

TEST(FormObject, LayoutAWorkedExample) {
    fixture f;
    const int first = f.builder.add_stream("", "0 0 m 5 5 l S");
    const int second = f.builder.add_stream("/Filter /FlateDecode", deflate("1 g"));
    f.builder.add_page({});
    f.read();
    form_input page;
    page.number = 12;
    page.box = geometry::rect(9.5, 12.25, 604.776, 854.14);
    page.contents = {first, second};
    page.resources = pdf_object::parse("<</ProcSet [/PDF]>>");
    const form_result r = f.convert(page);
    ASSERT_TRUE(r.ok) << r.error;
    const std::string packed = deflate("0 0 m 5 5 l S\r1 g\r", flate_effort::quick);
    EXPECT_EQ(test::form_text(r, page.number),
              "12 0 obj\r<</Type /XObject /Subtype /Form /FormType 1 /BBox [9.5 12.25 604.776 854.14] "
              "/Matrix [1 0 0 1 -9.5 -12.25] /Resources <</ProcSet [/PDF]>> /Filter /FlateDecode /Length " +
                  std::to_string(packed.size()) + ">>\rstream\r\n" + packed + "\rendstream\rendobj");
    EXPECT_EQ(r.geometry.left(), 9.5);
    EXPECT_EQ(r.geometry.bottom(), 12.25);
    EXPECT_DOUBLE_EQ(r.geometry.width(), 604.776 - 9.5);
    EXPECT_DOUBLE_EQ(r.geometry.height(), 854.14 - 12.25);
}

// A page whose content is one stream keeps it as the source codes it: the
// encoded bytes, the filters written out (a filter by reference read), the
// /DecodeParms as they stand (by reference, or without the comment that
// would swallow the entries after it), and nothing else in the dictionary
// changes. Decoded, it is the page's content, without a line end added.
// One coded stream is kept as it stands, its filters and parameters read
// as values (references resolved, names decoded) and written as a name and
// its dictionary or as two arrays, so that every reader applies them; one
// stored with no filter is compressed.
TEST(FormObject, AFormOfOneStreamKeepsItsEncodedBytes) {
    fixture f;
    const int name = f.builder.add_object("/FlateDecode");
    const int parms = f.builder.add_object("<< /Predictor 1 >>");
    const int parms_array = f.builder.add_object("[<< /Predictor 1 >>]");
    struct row {
        std::string label, entries, encoded, filter, parms;  // filter, parms: as the form writes them
    };
    const std::string text = "0 0 1 rg 10 10 50 50 re f";
    const std::string ref = " 0 R";
    const std::vector<row> rows = {
        {"flate", "/Filter /FlateDecode", deflate(text), "/FlateDecode", ""},
        {"flate by reference", "/Filter " + std::to_string(name) + ref, deflate(text), "/FlateDecode", ""},
        {"an item by reference", "/Filter [" + std::to_string(name) + ref + "]", deflate(text),
         "/FlateDecode", ""},
        {"an escaped name", "/Filter /Flate#44ecode", deflate(text), "/FlateDecode", ""},
        {"chain", "/Filter [/ASCII85Decode /FlateDecode]", ascii85_encode(deflate(text)) + "~>",
         "[/ASCII85Decode /FlateDecode]", ""},
        {"chain with parameters of one",
         "/Filter [/ASCII85Decode /FlateDecode] /DecodeParms [null << /Predictor 1 >>]",
         ascii85_encode(deflate(text)) + "~>", "[/ASCII85Decode /FlateDecode]", "[null << /Predictor 1 >>]"},
        {"chain with the dictionary of its flate",
         "/Filter [/ASCII85Decode /FlateDecode] /DecodeParms << /Predictor 1 >>",
         ascii85_encode(deflate(text)) + "~>", "[/ASCII85Decode /FlateDecode]", "[null << /Predictor 1 >>]"},
        {"parameters by reference", "/Filter /FlateDecode /DecodeParms " + std::to_string(parms) + ref,
         deflate(text), "/FlateDecode", "<< /Predictor 1 >>"},
        {"parameters in an array", "/Filter [/FlateDecode] /DecodeParms [<< /Predictor 1 % none\n>>]",
         deflate(text), "/FlateDecode", "<< /Predictor 1 >>"},
        {"an array of parameters by reference",
         "/Filter [/FlateDecode] /DecodeParms " + std::to_string(parms_array) + ref, deflate(text),
         "/FlateDecode", "<< /Predictor 1 >>"},
        {"lzw", "/Filter /LZWDecode", test::lzw_encode(text).bytes, "/LZWDecode", ""},
    };
    std::vector<int> streams;
    for (const row& r : rows) streams.push_back(f.builder.add_stream(r.entries, r.encoded));
    const int raw = f.builder.add_stream("", text);
    f.builder.add_page({});
    f.read();
    const auto convert = [&](int stream) {
        form_input page;
        page.number = 20;
        page.box = geometry::rect(5, 6, 105, 206);
        page.contents = {stream};
        page.resources = pdf_object::parse("<</ProcSet [/PDF]>>");
        return f.convert(page);
    };
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(rows[k].label);
        const form_result r = convert(streams[k]);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.data, rows[k].encoded);
        EXPECT_EQ(decoded_content(r), text);
        const pdf_object* filter = r.dictionary.get("Filter");
        EXPECT_EQ(filter ? filter->write() : "", rows[k].filter);
        const pdf_object* given = r.dictionary.get("DecodeParms");
        EXPECT_EQ(given ? pdf_object::parse_owned(given->write()).write() : "",
                  rows[k].parms.empty() ? "" : pdf_object::parse(rows[k].parms).write());
        EXPECT_EQ(r.dictionary.write().find('%'), std::string::npos);
        EXPECT_EQ(r.dictionary.get("BBox")->write(), "[5 6 105 206]");
        EXPECT_EQ(r.dictionary.get("Matrix")->write(), "[1 0 0 1 -5 -6]");
        EXPECT_EQ(r.dictionary.get("Resources")->write(), "<</ProcSet [/PDF]>>");
        EXPECT_EQ(r.dictionary.get("Length")->write(), std::to_string(rows[k].encoded.size()));
    }
    // Stored raw, the one stream is compressed as joined content is.
    const form_result r = convert(raw);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.dictionary.get("Filter")->write(), "/FlateDecode");
    EXPECT_EQ(r.dictionary.get("DecodeParms"), nullptr);
    EXPECT_EQ(r.data, deflate(text + "\r", flate_effort::quick));
    EXPECT_EQ(r.dictionary.get("Length")->write(), std::to_string(r.data.size()));
}

// A turned page of one stream keeps it too: the turn goes into the matrix,
// which is then where form_placement puts the page's points, and the box
// is given in the content's own space, so the form covers what the turned
// box showed, of the same size and units.
TEST(FormObject, AKeptStreamTurnsByTheMatrix) {
    fixture f;
    const int content = f.builder.add_stream("/Filter /FlateDecode", deflate("0 g 0 0 10 10 re f"));
    f.builder.add_page({});
    f.read();
    struct row {
        int rotation;
        double unit;
        std::string bbox, matrix;
    };
    // The displayed box: 200 wide, 100 high, its corner at (10, 20) in units.
    const std::vector<row> rows = {
        {0, 1, "[10 20 210 120]", "[1 0 0 1 -10 -20]"},     {90, 1, "[20 10 120 210]", "[0 -1 1 0 -10 120]"},
        {180, 1, "[10 20 210 120]", "[-1 0 0 -1 210 120]"}, {270, 1, "[20 10 120 210]", "[0 1 -1 0 210 -20]"},
        {-90, 2, "[20 10 120 210]", "[0 2 -2 0 420 -40]"},  {450, 2, "[20 10 120 210]", "[0 -2 2 0 -20 240]"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.rotation);
        form_input page;
        page.number = 20;
        page.unit = r.unit;
        page.box = geometry::rect(10 * r.unit, 20 * r.unit, 210 * r.unit, 120 * r.unit);
        page.rotation = r.rotation;
        page.contents = {content};
        const form_result out = f.convert(page);
        ASSERT_TRUE(out.ok) << out.error;
        EXPECT_EQ(decoded_content(out), "0 g 0 0 10 10 re f");
        EXPECT_EQ(out.dictionary.get("BBox")->write(), r.bbox);
        EXPECT_EQ(out.dictionary.get("Matrix")->write(), r.matrix);
        const placement m = form_placement(page);
        const std::string expected =
            "[" + geometry::stream_number(m.a + 0.0) + " " + geometry::stream_number(m.b + 0.0) + " " +
            geometry::stream_number(m.c + 0.0) + " " + geometry::stream_number(m.d + 0.0) + " " +
            geometry::stream_number(m.e + 0.0) + " " + geometry::stream_number(m.f + 0.0) + "]";
        EXPECT_EQ(out.dictionary.get("Matrix")->write(), expected);
    }
}

TEST(FormObject, LayoutBForAPageWithoutContents) {
    fixture f;
    f.builder.add_page({});
    f.read();
    form_input page;
    page.number = 7;
    page.box = geometry::rect(-8.5, -3, 100, 100);
    page.resources = pdf_object::parse("<</Font 3 0 R>>");
    const form_result r = f.convert(page);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(test::form_text(r, page.number),
              "7 0 obj\r<</Type /XObject /Subtype /Form /FormType 1 /BBox [-8.5 -3 100 100] "
              "/Matrix [1 0 0 1 8.5 3] /Length 0>>\rstream\r\nendstream\rendobj");
}

TEST(FormObject, RotationTurnTable) {
    // Corners given upper-right first: the turn reads the box put in order.
    const auto g = std::optional(geometry::rect(610, 820, 10, 20));
    EXPECT_EQ(rotation_turn(90, *g), (placement{0, -1, 1, 0, 0, 840}));
    EXPECT_EQ(rotation_turn(270, *g), (placement{0, 1, -1, 0, 620, 0}));
    EXPECT_EQ(rotation_turn(-90, *g), rotation_turn(270, *g));
    EXPECT_EQ(rotation_turn(180, *g), (placement{-1, 0, 0, -1, 620, 840}));
    EXPECT_EQ(rotation_turn(-180, *g), rotation_turn(180, *g));
    EXPECT_EQ(rotation_turn(-270, *g), rotation_turn(90, *g));
    EXPECT_EQ(rotation_turn(450, *g), rotation_turn(90, *g));
    for (int none : {0, 360, -360, 45}) EXPECT_EQ(rotation_turn(none, *g), placement{}) << none;
}

TEST(FormObject, StreamsDecodedInFilterOrderAndJoinedWithCR) {
    fixture f;
    const int flate = f.builder.add_stream("/Filter /FlateDecode", deflate("1 0 0 rg"));
    const int plain = f.builder.add_stream("", "0 0 10 10 re f");
    const int chained =
        f.builder.add_stream("/Filter [/ASCII85Decode /FlateDecode]", ascii85_encode(deflate("q Q")) + "~>");
    const int empty = f.builder.add_stream("/Filter /FlateDecode", deflate(""));
    const int indirect_length = f.builder.reserve();
    const int length_object = f.builder.add_object("5");
    f.builder.set_object(indirect_length,
                         "<</Length " + std::to_string(length_object) + " 0 R>>\nstream\nBT ET\nendstream");
    f.builder.add_page({});
    f.read();
    form_input page;
    page.number = 30;
    page.box = geometry::rect(0, 0, 100, 100);
    page.rotation = 90;
    page.contents = {flate, plain, 99, empty, chained, indirect_length};
    const form_result r = f.convert(page);
    ASSERT_TRUE(r.ok) << r.error;
    // The turn is the matrix's, as for a page of one stream.
    EXPECT_EQ(split_a(test::form_text(r, page.number)).content, "1 0 0 rg\r0 0 10 10 re f\rq Q\rBT ET\r");
    EXPECT_EQ(r.dictionary.get("Matrix")->write(), "[0 -1 1 0 0 100]");
    // The missing object 99 is reported by the lookup, not by the converter.
    EXPECT_EQ(f.r.read.port.messages, std::vector<std::string>{"99 Object not found"});
}

TEST(FormObject, LzwStreamsDecodeAfterTheNoticeShownOnce) {
    fixture f;
    const int a = f.builder.add_stream("/Filter /LZWDecode", test::lzw_encode("0 0 1 rg").bytes);
    const int b = f.builder.add_stream("/Filter /LZWDecode", test::lzw_encode("5 5 m").bytes);
    f.builder.add_page({});
    f.read();
    form_input page;
    page.number = 50;
    page.box = geometry::rect(0, 0, 10, 10);
    page.contents = {a, b};
    const form_result r = f.convert(page);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(split_a(test::form_text(r, page.number)).content, "0 0 1 rg\r5 5 m\r");
    EXPECT_EQ(f.r.read.port.messages, std::vector<std::string>{std::string(lzw_notice_text)});
    EXPECT_TRUE(f.warned);
}

TEST(FormObject, AFilterOutsideTheListStopsTheConversion) {
    struct row {
        std::string filter;
        std::vector<std::string> filters;
        std::string message;
    };
    const std::vector<row> rows = {
        {"/CCITTFaxDecode", default_filters(), "CCITTFaxDecode is an unsupported Filter"},
        {"[/FlateDecode /DCTDecode]", default_filters(), "DCTDecode is an unsupported Filter"},
        {"/LZWDecode", filters_without_lzw(), "LZWDecode is an unsupported Filter"},
    };
    for (const auto& r : rows) {
        fixture f;
        const int s = f.builder.add_stream("/Filter " + r.filter, "encoded");
        f.builder.add_page({});
        f.read();
        form_input page;
        page.number = 40;
        page.box = geometry::rect(0, 0, 10, 10);
        page.contents = {s};
        form_options options;
        options.filters = r.filters;
        const form_result out = f.convert(page, options);
        EXPECT_FALSE(out.ok) << r.filter;
        EXPECT_EQ(out.error, r.message);
    }
}

TEST(FormObject, AFilterNamedByReferenceIsReadFromItsObject) {
    fixture f;
    const int name = f.builder.add_object("/FlateDecode");
    const int s = f.builder.add_stream("/Filter " + std::to_string(name) + " 0 R", deflate("0 g"));
    f.builder.add_page({});
    f.read();
    form_input page;
    page.number = 40;
    page.box = geometry::rect(0, 0, 10, 10);
    page.contents = {s};
    const form_result r = f.convert(page);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(decoded_content(r), "0 g");
    EXPECT_EQ(r.dictionary.get("Filter")->write(), "/FlateDecode");
}

TEST(FormObject, RotationSourceOption) {
    fixture f;
    test::page_spec p;
    f.builder.add_page(p);
    f.builder.group_pages("/Rotate 90");
    f.read();
    const auto& s = f.r.read.state;
    ASSERT_EQ(s.pages.size(), 1u);
    const std::int64_t n = s.pages[0].number;
    form_options tree, own;
    own.rotation = rotation_source::page_object;
    const auto by_tree = f.convert_page(0, tree);
    const auto by_page = f.convert_page(0, own);
    // The tree's turn is in the matrix, the box the page's own; the page's
    // own reading has none.
    EXPECT_EQ(decoded_content(by_tree), "0 0 m 10 10 l S\r");
    EXPECT_EQ(by_tree.dictionary.get("Matrix")->write(), "[0 -1 1 0 0 612]");
    EXPECT_EQ(by_tree.dictionary.get("BBox")->write(), "[0 0 612 792]");
    EXPECT_EQ(decoded_content(by_page), "0 0 m 10 10 l S\r");
    EXPECT_EQ(by_page.dictionary.get("Matrix")->write(), "[1 0 0 1 0 0]");
    // Both forms show the displayed box, as the reader records it.
    EXPECT_NE(test::form_text(by_page, n).find("/BBox [0 0 792 612]"), std::string::npos);
    EXPECT_EQ(by_tree.geometry, by_page.geometry);
    // A reader that keeps turned boxes unexchanged gets the same form.
    f.r.read.state.options.rotation_swap = false;
    f.r.read.state.page_dim.set(0, geometry::rect(0, 0, 612, 792));
    const auto unswapped = f.convert_page(0, tree);
    EXPECT_EQ(test::form_text(unswapped, n), test::form_text(by_tree, n));
}

// The form that carries a page carries its transparency group: in place
// (a comment in it left behind, as the form is written on one line), by
// reference, on a page with fields drawn into its form; a page without one,
// or whose /Group names no dictionary, gets none. A group the page left
// unisolated (no /I) is isolated on the form, as it was on the page: a
// copy of it, the page's own object left as it is; one isolated already
// keeps its reference.
TEST(FormObject, ThePageTransparencyGroupReachesItsForm) {
    fixture f;
    const int shared = f.builder.add_object("<< /S /Transparency /CS /DeviceCMYK >>");
    const int isolated = f.builder.add_object("<< /S /Transparency /CS /DeviceGray /I true >>");
    const int stamp =
        f.builder.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 g 0 0 10 10 re f");
    const int annotation =
        f.builder.add_object("<< /Type /Annot /Subtype /Stamp /F 4 /Rect [0 0 10 10] /AP << /N " +
                             std::to_string(stamp) + " 0 R >> >>");
    struct row {
        std::string name, entries, group;  // group: the form's /Group as written; empty for none
    };
    const std::vector<row> rows{
        {"in place", "/Group << /S /Transparency % blends in RGB\n /CS /DeviceRGB /I true >>",
         "<< /S /Transparency /CS /DeviceRGB /I true >>"},
        {"by reference", "/Group " + std::to_string(shared) + " 0 R",
         "<</I true /S /Transparency /CS /DeviceCMYK >>"},
        {"isolated, by reference", "/Group " + std::to_string(isolated) + " 0 R",
         std::to_string(isolated) + " 0 R"},
        {"with a stamp drawn in",
         "/Group << /S /Transparency >> /Annots [" + std::to_string(annotation) + " 0 R]",
         "<</I true /S /Transparency >>"},
        {"none", "", ""},
        {"no dictionary", "/Group 99 0 R", ""},
    };
    for (const row& r : rows) {
        test::page_spec p;
        p.media = test::box{0, 0, 100, 100};
        p.content = "0 0 1 rg 10 10 50 50 re f";
        p.extra = r.entries;
        f.builder.add_page(p);
    }
    f.read();
    ASSERT_EQ(f.r.read.state.pages.size(), rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(rows[k].name);
        const form_result form = f.convert_page(k);
        ASSERT_TRUE(form.ok) << form.error;
        const pdf_object& dict = form.dictionary;
        const pdf_object* group = dict.get("Group");
        if (rows[k].group.empty()) {
            EXPECT_EQ(group, nullptr);
            continue;
        }
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(pdf_object::parse_owned(group->write()).write(),
                  pdf_object::parse_owned(rows[k].group).write());
        EXPECT_EQ(form.dictionary.write().find('%'), std::string::npos);
    }
}

TEST(FormObject, UnsupportedFilterStopsTheFileWithTheMessageAndNoOutput) {
    test::pdf_builder b;
    test::page_spec p;
    const int page = b.add_page(p);
    // The page's content stream claims a filter the converter cannot undo.
    b.set_object(page - 1, "<</Filter /CCITTFaxDecode /Length 7>>\nstream\nencoded\nendstream");
    test::read_pages r;
    test::read_with_pages(r, b.build());
    ASSERT_TRUE(r.read.ok);
    test::temp_folder dir;
    test::write_bytes(dir / "out.pdf", "previous");
    copy_writer_options options;
    bool warned = false;
    const auto result =
        write_copy(dir / "out.pdf", r.read.state, options, r.lookup(),
                   test::sheet_phase(names_after_source(r.read.state).next_number()), r.read.port, warned);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(r.read.port.messages, std::vector<std::string>{"CCITTFaxDecode is an unsupported Filter"});
    EXPECT_EQ(test::read_bytes(dir / "out.pdf"), "previous");
}

TEST(FormObjectRendered, FormsAtIdentityRenderLikeTheSourcePages) {
    const std::string art =
        "1 0 0 rg 20 20 100 50 re f 0 0 1 rg 200 120 60 60 re f 0 g 4 w 10 150 m 150 190 l S "
        "0 1 0 rg 250 10 30 100 re f";
    test::pdf_builder b;
    test::page_spec inherited;
    inherited.media = test::box{0, 0, 300, 200};
    inherited.content = art;
    b.add_page(inherited);
    b.group_pages("/Rotate 90");
    const std::vector<std::string> names = {"inherited 90", "0",   "90",   "180",       "270",
                                            "offset 90",    "-90", "-270", "no content"};
    for (int rot : {0, 90, 180, 270}) {
        test::page_spec p;
        p.media = test::box{0, 0, 300, 200};
        p.rotate = rot;
        p.content = art;
        b.add_page(p);
    }
    test::page_spec cropped;
    // A box away from the origin (pdftoppm draws the media box).
    cropped.media = test::box{15, 12, 290, 190};
    cropped.rotate = 90;
    cropped.content = art;
    b.add_page(cropped);
    test::page_spec minus;
    minus.media = test::box{0, 0, 300, 200};
    minus.rotate = -90;
    minus.content = art;
    b.add_page(minus);
    test::page_spec minus270 = minus;
    minus270.rotate = -270;
    b.add_page(minus270);
    test::page_spec blank;
    blank.media = test::box{0, 0, 300, 200};
    blank.content = "";
    b.add_page(blank);

    test::temp_folder dir;
    const std::string source = b.build();
    test::write_bytes(dir / "source.pdf", source);
    for (test::pdf_form form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        test::read_pages r;
        test::read_with_pages(r, test::to_form(source, form));
        ASSERT_TRUE(r.read.ok);
        ASSERT_EQ(r.read.state.pages.size(), names.size());
        // The last page: no contents at all.
        r.read.state.cxstream =
            test::without_contents(r.read.state.cxstream, r.read.state.cxstream.size() - 1);
        copy_writer_options options;
        bool warned = false;
        const auto out = dir / (std::string("forms_") + test::form_name(form) + ".pdf");
        const auto result = write_copy(out, r.read.state, options, r.lookup(),
                                       test::sheet_phase(names_after_source(r.read.state).next_number()),
                                       r.read.port, warned);
        ASSERT_TRUE(result.written) << result.error;
        EXPECT_QPDF_CHECK_OK(out);
        EXPECT_EQ(test::mutool_draw(out).exit_code, 0);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto want = test::render_page(dir / "source.pdf", static_cast<int>(i) + 1, 36);
            const auto got = test::render_page(out, static_cast<int>(i) + 1, 36);
            ASSERT_TRUE(want && got) << names[i];
            ASSERT_EQ(got->width, want->width) << names[i];
            ASSERT_EQ(got->height, want->height) << names[i];
            EXPECT_LT(test::differing_share(*want, *got), 0.01)
                << names[i] << " (" << test::form_name(form) << ")";
        }
    }
}

}  // namespace
}  // namespace orvane::pdf
