// Printable annotations drawn into page form objects: which annotations a
// viewer prints, where their appearances land, the names they take in the
// form's resources, and forms on sheets that print the filled fields once,
// checked by pdftotext and by pixels where the appearances land.
#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "pdf/fields/form_annotations.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/form_object.h"
#include "pdf/writer_test_support.h"
#include "support/filled_form_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/reference_texts.h"

namespace orvane::pdf {
namespace {

// A matrix as the annotations' content writes it.
std::string matrix_line(const std::array<double, 6>& m) {
    // Numbers are joined by single blanks, so {1, 0, 0, 1, 100, 100} becomes "1 0 0 1 100 100".
    // The tests compare this text rather than the doubles, which makes the expected values
    // readable and ties them to what stream_number writes into content.
    std::string t;
    for (const double v : m) t += (t.empty() ? "" : " ") + geometry::stream_number(v);
    return t;
}

// Counts occurrences that do not overlap, each search starting behind the last hit. The word must
// not be empty, since the search moves on by its length and would otherwise stay in one place.
// Parts of longer words count too, so the words a test looks for must not contain each other.
int count_of(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++n;
    return n;
}

using six = std::array<double, 6>;

// The placement takes the box through the appearance's own matrix, then scales and moves the
// upright box around the result onto the rect. In "matrix moves and scales" the box 0..10 becomes
// 5..25, 20 wide; filling 0..100 takes a scale of 5, and 5 * 5 has to land on 0, hence the move of
// -25. The appearance's matrix is not part of the result, because drawing the form applies it
// anyway.
TEST(AppearancePlacement, MapsTheTransformedBoxOntoTheRect) {
    struct row {
        const char* name;
        geometry::rect rect, bbox;
        six matrix;
        // Empty where no scale exists: a box or a rect without width or height, or a matrix that
        // flattens the box to a line.
        std::optional<six> want;
    };
    // With the identity as the appearance's matrix, a row tests only the scale and the move. For
    // example, a box starting at 10 10 and a rect starting at 100 130 give a move of 90 120.
    const six id{1, 0, 0, 1, 0, 0};
    const std::vector<row> rows = {
        {"same size", {100, 100, 250, 120}, {0, 0, 150, 20}, id, six{1, 0, 0, 1, 100, 100}},
        {"box half the rect", {100, 100, 250, 120}, {0, 0, 75, 10}, id, six{2, 0, 0, 2, 100, 100}},
        {"box away from the origin", {100, 130, 250, 150}, {10, 10, 160, 30}, id, six{1, 0, 0, 1, 90, 120}},
        {"rect corners reversed", {250, 120, 100, 100}, {0, 0, 150, 20}, id, six{1, 0, 0, 1, 100, 100}},
        // The box turned a quarter by its matrix lies at x -150..0.
        {"turned by its matrix",
         {100, 140, 250, 160},
         {0, 0, 20, 150},
         {0, 1, -1, 0, 0, 0},
         six{1, 0, 0, 1, 250, 140}},
        {"matrix moves and scales",
         {0, 0, 100, 100},
         {0, 0, 10, 10},
         {2, 0, 0, 2, 5, 5},
         six{5, 0, 0, 5, -25, -25}},
        {"box without width", {100, 100, 250, 120}, {0, 0, 0, 20}, id, std::nullopt},
        {"rect without height", {100, 100, 250, 100}, {0, 0, 150, 20}, id, std::nullopt},
        {"matrix flattening the box",
         {100, 100, 250, 120},
         {0, 0, 150, 20},
         {1, 0, 0, 0, 0, 0},
         std::nullopt},
    };
    for (const row& r : rows) {
        const auto got = appearance_placement(r.rect, r.bbox, r.matrix);
        // Both sides must agree on having a value before either is dereferenced. After this check
        // the skip below covers just the rows that expect no placement.
        ASSERT_EQ(got.has_value(), r.want.has_value()) << r.name;
        if (!got) continue;
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_NEAR((*got)[i], (*r.want)[i], 1e-9) << r.name << " [" << i << "]";
    }
}

// One page with one annotation: `body` with {S} standing for an appearance
// stream of box [0 0 150 20] ({SPLIT} for the same reference spread over
// lines), {T} for a second one, {F4} for an object holding 4 and {STATES}
// for a state dictionary object (/On S /Off T).
std::vector<form_annotation> annotations_of(const std::string& body, std::string& stream,
                                            std::string& other) {
    // Each call builds a complete small file, so the annotation goes through the real reader
    // instead of being made by hand. The two streams share a box and differ in what they paint;
    // the tests tell them apart by object number.
    test::pdf_builder b;
    const int s = b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 150 20]", "0 g 0 0 150 20 re f");
    const int t = b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 150 20]", "0 g 0 0 10 10 re f");
    const int f4 = b.add_object("4");
    const int states =
        b.add_object("<< /On " + std::to_string(s) + " 0 R /Off " + std::to_string(t) + " 0 R >>");
    // The caller gets the references as text, because the numbers are known only once the builder
    // has handed them out.
    stream = std::to_string(s) + " 0 R";
    other = std::to_string(t) + " 0 R";
    std::string text = body;
    // Every search starts again from the front of the text, so a value must never contain its own
    // key or the loop would not end. References such as "3 0 R" hold no braces. The closing brace
    // in each key also keeps {S} from matching the start of {STATES} or {SPLIT}.
    auto put = [&](const std::string& key, const std::string& value) {
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key))
            text.replace(at, key.size(), value);
    };
    put("{S}", stream);
    put("{T}", other);
    put("{F4}", std::to_string(f4) + " 0 R");
    put("{STATES}", std::to_string(states) + " 0 R");
    // Line ends and runs of blanks separate the parts of a reference as well as one blank does. A
    // reader that compared the raw text with "n 0 R" would miss this appearance.
    put("{SPLIT}", std::to_string(s) + "\n0\r\n  R");
    const int a = b.add_object("<< " + text + " >>");
    test::page_spec page;
    page.media = test::box{0, 0, 300, 200};
    // The array is written in the page itself and its single entry is a reference.
    page.extra = "/Annots [" + std::to_string(a) + " 0 R]";
    const int number = b.add_page(page);
    test::read_pages r;
    test::read_with_pages(r, b.build());
    // An EXPECT and not an ASSERT, because a failed ASSERT returns without a value and so only
    // compiles in functions returning void.
    EXPECT_TRUE(r.read.ok);
    // The reader state ends with this call. What the tests look at afterwards, the stream
    // reference and the matrix, has to be held by the returned annotations themselves.
    return printable_annotations(r.read.state, number);
}

// The /F values are sums of flag bits: 2 hidden, 4 print, 32 no view, 128 locked. An annotation
// prints when 4 is set and 2 is not, so 36 (32 + 4) and 132 (128 + 4) print, while 6 (4 + 2) and
// 32 alone do not. Links and pop-ups stay out even with the print flag.
TEST(PrintableAnnotations, WhatAViewerPrints) {
    struct row {
        const char* name;
        std::string body;
        const char* want;  // "S", "T" or "" for none
    };
    // As large as the appearance box of annotations_of, so every row that prints expects the same
    // plain move to 100 100.
    const std::string rect = "/Rect [100 100 250 120] ";
    // Where /N is a dictionary of states, /AS picks the stream, and without /AS or with a state
    // that is not listed nothing is drawn. No state is taken as a default. The last row's 999 0 R
    // leads to no stream, which leaves the annotation out instead of failing the page.
    const std::vector<row> rows = {
        {"printable field", "/Subtype /Widget /F 4 " + rect + "/AP << /N {S} >>", "S"},
        {"print and no view", "/Subtype /Widget /F 36 " + rect + "/AP << /N {S} >>", "S"},
        {"print and locked", "/Subtype /Stamp /F 132 " + rect + "/AP << /N {S} >>", "S"},
        {"reference over lines", "/Subtype /Widget /F 4 " + rect + "/AP << /N {SPLIT} >>", "S"},
        {"flags by reference", "/Subtype /Widget /F {F4} " + rect + "/AP << /N {S} >>", "S"},
        {"hidden", "/Subtype /Widget /F 6 " + rect + "/AP << /N {S} >>", ""},
        {"no print flag", "/Subtype /Widget /F 32 " + rect + "/AP << /N {S} >>", ""},
        {"no flags", "/Subtype /Widget " + rect + "/AP << /N {S} >>", ""},
        {"link", "/Subtype /Link /F 4 " + rect + "/AP << /N {S} >>", ""},
        {"pop-up", "/Subtype /Popup /F 4 " + rect + "/AP << /N {S} >>", ""},
        {"no appearance", "/Subtype /Widget /F 4 " + rect, ""},
        {"down appearance only", "/Subtype /Widget /F 4 " + rect + "/AP << /D {S} >>", ""},
        {"state chosen", "/Subtype /Widget /F 4 /AS /Off " + rect + "/AP << /N << /On {S} /Off {T} >> >>",
         "T"},
        {"states by reference", "/Subtype /Widget /F 4 /AS /On " + rect + "/AP << /N {STATES} >>", "S"},
        {"states without /AS", "/Subtype /Widget /F 4 " + rect + "/AP << /N << /On {S} /Off {T} >> >>", ""},
        {"state not listed", "/Subtype /Widget /F 4 /AS /Maybe " + rect + "/AP << /N << /On {S} >> >>", ""},
        {"no rect", "/Subtype /Widget /F 4 /AP << /N {S} >>", ""},
        {"rect of three numbers", "/Subtype /Widget /F 4 /Rect [1 2 3] /AP << /N {S} >>", ""},
        {"appearance is no stream", "/Subtype /Widget /F 4 " + rect + "/AP << /N 999 0 R >>", ""},
    };
    for (const row& r : rows) {
        std::string s, t;
        const auto got = annotations_of(r.body, s, t);
        // Rows that expect nothing end here, since the checks below index the first annotation.
        if (std::string(r.want).empty()) {
            EXPECT_TRUE(got.empty()) << r.name;
            continue;
        }
        ASSERT_EQ(got.size(), 1u) << r.name;
        ASSERT_TRUE(got[0].stream) << r.name;
        // The reference is compared as text with the one annotations_of wrote, which proves that
        // the right state's stream was chosen and not merely that one was found.
        EXPECT_EQ(test::text_of(*got[0].stream), std::string(r.want) == "S" ? s : t) << r.name;
        EXPECT_EQ(matrix_line(got[0].matrix), "1 0 0 1 100 100") << r.name;
    }
}

// Appearances as form writers leave them: without /Type and /Subtype (drawn
// all the same, their copies given /Subtype /Form) and without /BBox (taken
// as the /Rect's size from 0 0, and given to the copy).
TEST(PrintableAnnotations, AppearancesWithoutSubtypeOrBBoxAreDrawn) {
    struct row {
        const char* name;
        std::string entries;  // the appearance stream's dictionary entries
        // Whether the copy needs a /Subtype added. A missing /Type alongside it is not reported
        // separately.
        bool subtype;
        // The box the copy has to be given, or empty when the appearance's own /BBox is used or
        // when the annotation is dropped.
        std::optional<geometry::rect> bbox;
        const char* matrix;  // "" for no annotation
    };
    // The supplied box is sized so that it fills the rect after the appearance's matrix. With the
    // quarter turn, a rect of 150 by 20 needs the box 0 0 20 150, which the matrix lays at x
    // -150..0 and y 0..20, so the move is 250 100. A /BBox that is present but has three numbers
    // is not replaced: that annotation is left out.
    const std::vector<row> rows = {
        {"a form", "/Type /XObject /Subtype /Form /BBox [0 0 150 20]", false, std::nullopt,
         "1 0 0 1 100 100"},
        {"no /Type or /Subtype", "/BBox [0 0 150 20]", true, std::nullopt, "1 0 0 1 100 100"},
        {"a /Subtype and no /BBox", "/Subtype /Form", false, geometry::rect(0, 0, 150, 20),
         "1 0 0 1 100 100"},
        {"neither", "/Resources << >>", true, geometry::rect(0, 0, 150, 20), "1 0 0 1 100 100"},
        {"no /BBox, turned by its matrix", "/Matrix [0 1 -1 0 0 0]", true, geometry::rect(0, 0, 20, 150),
         "1 0 0 1 250 100"},
        {"a damaged /BBox", "/Subtype /Form /BBox [0 0 150]", false, std::nullopt, ""},
    };
    for (const row& r : rows) {
        test::pdf_builder b;
        const int s = b.add_stream(r.entries, "0 g 0 0 150 20 re f");
        // The rect's y values are given upper first. The size taken from it must still be 150 by
        // 20 and the move must start from the lower corner, 100 100.
        const int a = b.add_object("<< /Subtype /Widget /F 4 /Rect [100 120 250 100] /AP << /N " +
                                   std::to_string(s) + " 0 R >> >>");
        test::page_spec page;
        page.media = test::box{0, 0, 300, 200};
        page.extra = "/Annots [" + std::to_string(a) + " 0 R]";
        const int number = b.add_page(page);
        test::read_pages read;
        test::read_with_pages(read, b.build());
        ASSERT_TRUE(read.read.ok);
        const auto got = printable_annotations(read.read.state, number);
        if (std::string(r.matrix).empty()) {
            EXPECT_TRUE(got.empty()) << r.name;
            continue;
        }
        ASSERT_EQ(got.size(), 1u) << r.name;
        EXPECT_EQ(matrix_line(got[0].matrix), r.matrix) << r.name;
        EXPECT_EQ(got[0].repair.subtype, r.subtype) << r.name;
        // Compares optionals, so a box supplied where none was needed fails just as a missing one
        // does.
        EXPECT_EQ(got[0].repair.bbox, r.bbox) << r.name;
        // The repair counts as needed when either part is set, so a caller can ask one question
        // before copying.
        EXPECT_EQ(got[0].repair.needed(), r.subtype || r.bbox.has_value()) << r.name;
    }
}

TEST(PrintableAnnotations, TheRepairedCopyKeepsItsData) {
    // The dictionary is written to trip a plain text edit: a comment stands behind /Length, where
    // anything added on the same line would be lost, and nested dictionaries put several >> before
    // the one that closes it.
    const std::string text =
        "9 0 obj\n<< /Length 8 % length\n/Resources << /Font << >> >> >>\nstream\n"
        "0 0 m S\nendstream\nendobj";
    appearance_repair repair;
    repair.subtype = true;
    // The half in 150.5 shows that the box is written with its fraction, while whole numbers stay
    // without a decimal point.
    repair.bbox = geometry::rect(0, 0, 150.5, 20);
    const std::string out = repaired_appearance(text, repair);
    EXPECT_NE(out.find("/Subtype /Form"), std::string::npos) << out;
    EXPECT_NE(out.find("/BBox [0 0 150.5 20]"), std::string::npos) << out;
    // Everything from the dictionary's end to endobj has to come through unchanged. The data is 8
    // bytes with its line end, so the /Length checked below still holds for the copy.
    EXPECT_NE(out.find(">>\nstream\n0 0 m S\nendstream\nendobj"), std::string::npos) << out;
    EXPECT_NE(out.find("/Length 8"), std::string::npos) << out;
    // An empty repair gives the text back byte for byte, comment included.
    EXPECT_EQ(repaired_appearance(text, {}), text);
}

// The same annotations must come back whether /Annots is an array in the page or a reference, and
// whether the objects stand on their own or in object streams.
TEST(PrintableAnnotations, TheFilledFormInEveryFileForm) {
    for (const bool by_reference : {false, true}) {
        for (const test::pdf_form form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
            test::filled_form_options o;
            o.annots_by_reference = by_reference;
            test::read_pages r;
            test::read_with_pages(r, test::to_form(test::filled_form_pdf(o), form));
            ASSERT_TRUE(r.read.ok);
            const auto page = r.read.state.pages[0].number;
            const auto got = printable_annotations(r.read.state, page);
            std::vector<std::string> matrices;
            for (const auto& a : got) matrices.push_back(matrix_line(a.matrix));
            // Comparing the whole list checks the number and the order as well as the places. The
            // order matters because later annotations are painted over earlier ones.
            EXPECT_EQ(matrices,
                      (std::vector<std::string>{"1 0 0 1 100 100", "1 0 0 1 20 140", "1 0 0 1 90 120"}))
                << test::form_name(form) << (by_reference ? " annots by reference" : "");
        }
    }
}

// The page stays in the cache for the rest of the file, and a long form
// has as many annotation arrays as pages: the array written in the page is
// read for the call and left unread in the page's kept value, the same
// annotations coming back each time.
TEST(PrintableAnnotations, ThePagesKeptValueLeavesItsAnnotationsUnread) {
    test::read_pages r;
    test::read_with_pages(r, test::filled_form_pdf({}));
    ASSERT_TRUE(r.read.ok);
    // A reference and not a copy: both calls below must work on the cache that the pointer to
    // /Annots looks into.
    reader_state& state = r.read.state;
    const auto page = state.pages[0].number;
    // This points into the cached page value, so it shows any change the calls make to that value.
    // It is good only while the page stays cached.
    const pdf_object* annots = cached_object(state, page).get("Annots");
    ASSERT_TRUE(annots && annots->unread());
    const auto first = printable_annotations(state, page);
    // Checked between the two calls, so that the second one is known to start from an unread array
    // again.
    EXPECT_TRUE(annots->unread());
    const auto again = printable_annotations(state, page);
    // The sizes are settled first, because the loop indexes both lists.
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t k = 0; k < first.size(); ++k) EXPECT_EQ(again[k].matrix, first[k].matrix);
}

// An annotation's /OC stays behind with the annotation: one in a layer
// that does not print is left out of the form, one in a layer that prints
// is drawn inside the layer's marked content, the layer named in the
// form's /Properties beside the page's own layers (one name for a layer
// that several annotations are in, a name of its own for a membership
// written in place).
TEST(PrintableAnnotations, LayersThatDoNotPrintAreLeftOutAndTheOthersNamed) {
    // Four groups cover the cases: one that is on, one turned off by the catalog's default
    // configuration, one that only its own print usage keeps off paper, and one that belongs to
    // the page and already holds a name.
    test::pdf_builder b;
    const int on = b.add_object("<< /Type /OCG /Name (Notes) >>");
    const int off = b.add_object("<< /Type /OCG /Name (Hidden) >>");
    const int unprinted =
        b.add_object("<< /Type /OCG /Name (Screen) /Usage << /Print << /PrintState /OFF >> >> >>");
    const int art = b.add_object("<< /Type /OCG /Name (Art) >>");
    const int stamp = b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 g 0 0 10 10 re f");
    const auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
    std::string annots = "[";
    // Of these seven annotations four are kept, in this order: the two in the first group, the
    // membership asking for any group on, which holds through its first member, and the last one,
    // in no layer. The membership whose sole group is off goes the way of that group.
    for (const std::string& oc : {ref(on), ref(off), ref(unprinted), ref(on),
                                  "<< /Type /OCMD /OCGs [" + ref(on) + " " + ref(off) + "] /P /AnyOn >>",
                                  "<< /Type /OCMD /OCGs " + ref(off) + " >>", std::string()}) {
        annots += ref(b.add_object("<< /Type /Annot /Subtype /Stamp /F 4 /Rect [0 0 10 10] /AP << /N " +
                                   ref(stamp) + " >>" + (oc.empty() ? "" : " /OC " + oc) + " >>")) +
                  " ";
    }
    test::page_spec page;
    page.media = test::box{0, 0, 100, 100};
    // The page already uses AnnotOC1 for a layer of its own, so the annotations' layers have to
    // start at AnnotOC2. Reusing the name would tie their content to the wrong group.
    page.extra = "/Annots " + annots + "] /Resources << /Properties << /AnnotOC1 " + ref(art) + " >> >>";
    const int number = b.add_page(page);
    const std::string groups = "[" + ref(on) + " " + ref(off) + " " + ref(unprinted) + " " + ref(art) + "]";
    // Just one group is listed under /OFF. The one called Screen is on by this configuration, so
    // its absence below comes from its /PrintState.
    b.set_catalog_extra("/OCProperties << /OCGs " + groups + " /D << /OFF [" + ref(off) + "] >> >>");
    test::read_pages r;
    test::read_with_pages(r, b.build());
    ASSERT_TRUE(r.read.ok);

    // Not const, because with_annotation_xobjects writes the chosen names into these annotations.
    std::vector<form_annotation> got = printable_annotations(r.read.state, number);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].layer.write(), ref(on));
    EXPECT_EQ(got[1].layer.write(), ref(on));
    // The membership was written in place, so the layer is kept as a dictionary. There is no
    // object number by which another annotation could share it.
    EXPECT_TRUE(got[2].layer.is_dictionary());
    EXPECT_TRUE(got[3].layer.is_null());
    // This has to run before the content is written: the content uses the names that are set here,
    // and they must match the ones entered in the resources.
    const pdf_object resources =
        with_annotation_xobjects(r.read.state, page_resources(r.read.state, number, r.read.port), got);
    EXPECT_EQ(got[0].layer_name, "AnnotOC2");
    EXPECT_EQ(got[1].layer_name, "AnnotOC2");
    EXPECT_EQ(got[2].layer_name, "AnnotOC3");
    EXPECT_EQ(got[3].layer_name, "");
    // Compared by meaning: the blanks are the serializer's.
    const auto tight = [](std::string text) {
        // Both sides of the comparison go through this, so a difference in blanks never counts,
        // but the order of the entries still does.
        std::erase(text, ' ');
        return text;
    };
    EXPECT_EQ(tight(resources.get("Properties")->write()),
              tight("<</AnnotOC1 " + ref(art) + "/AnnotOC2 " + ref(on) + "/AnnotOC3<</Type/OCMD/OCGs[" +
                    ref(on) + ref(off) + "]/P/AnyOn>>>>"));
    std::string content;
    // One annotation with a layer and one without. Appearance names go by annotation and not by
    // stream: all four draw the same stamp, yet the last is Annot4. The marked content encloses
    // the q and Q, so the two kinds of brackets nest properly.
    append_annotation_content(content, {got[0], got[3]});
    EXPECT_EQ(content,
              "/OC /AnnotOC2 BDC q 1 0 0 1 0 0 cm /Annot1 Do Q EMC\rq 1 0 0 1 0 0 cm /Annot4 Do Q\r");
}

TEST(AnnotationResources, NamesTheAppearancesBesideThePagesOwn) {
    test::pdf_builder b;
    // Both dictionaries already hold a name of the kind the code hands out, Annot1 here and
    // AnnotF2 below, so the rows that refer to them test collisions as well as references.
    const int xobjects = b.add_object("<< /Im1 8 0 R /Annot1 9 0 R >>");
    const int fonts = b.add_object("<< /AnnotF2 7 0 R /F9 6 0 R >>");
    b.add_page({});
    test::read_pages r;
    test::read_with_pages(r, b.build());
    ASSERT_TRUE(r.read.ok);
    struct row {
        const char* name;
        std::string resources;
        // The exact text written. Entries that are not touched keep their own spelling and order,
        // while the /XObject or /Font dictionary that gains names is taken out of its place and
        // written at the end.
        std::string want;
    };
    const std::string ref = std::to_string(xobjects) + " 0 R";
    // New names fill the gaps left by the page's own. With Annot1 and Annot3 taken, the two
    // appearances become Annot2 and Annot4. A dictionary given by reference is written out in
    // place with the additions, since adding to the shared object would change other pages.
    const std::vector<row> rows = {
        {"no resources", "", "<</XObject <</Annot1 20 0 R /Annot2 21 0 R>>>>"},
        {"no XObject entry", "<</ProcSet [/PDF] /Font << /F1 3 0 R >>>>",
         "<</ProcSet [/PDF] /Font << /F1 3 0 R >> /XObject <</Annot1 20 0 R /Annot2 21 0 R>>>>"},
        {"names taken", "<< /XObject << /Annot1 5 0 R /Annot3 6 0 R >> /ProcSet [/PDF] >>",
         "<</ProcSet [/PDF] /XObject <</Annot1 5 0 R /Annot3 6 0 R /Annot2 20 0 R /Annot4 21 0 R>>>>"},
        {"XObjects by reference", "<</XObject " + ref + ">>",
         "<</XObject <</Im1 8 0 R /Annot1 9 0 R /Annot2 20 0 R /Annot3 21 0 R>>>>"},
        {"comments between entries", "<</XObject << /Im1 8 0 R % image\n >> % fonts\n /Font << >> >>",
         "<</Font << >> /XObject <</Im1 8 0 R /Annot1 20 0 R /Annot2 21 0 R>>>>"},
        {"a comment in an entry kept", "<</Font << /F1 3 0 R % font\n>> /ProcSet [/PDF]>>",
         "<</Font << /F1 3 0 R >> /ProcSet [/PDF] /XObject <</Annot1 20 0 R /Annot2 21 0 R>>>>"},
        // Such a value would take the entries after it: it is left out.
        {"a string that never closes", "<</ProcSet [/PDF] /Note (open>>",
         "<</ProcSet [/PDF] /Note null /XObject <</Annot1 20 0 R /Annot2 21 0 R>>>>"},
    };
    for (const row& w : rows) {
        // Made anew for each row, because the call stores names in them and every row must start
        // with none.
        std::vector<form_annotation> annotations{{reference{20, 0}, "", {1, 0, 0, 1, 0, 0}, {}, {}, {}, {}},
                                                 {reference{21, 0}, "", {1, 0, 0, 1, 0, 0}, {}, {}, {}, {}}};
        EXPECT_EQ(with_annotation_xobjects(r.read.state, pdf_object::parse(w.resources), annotations).write(),
                  w.want)
            << w.name;
    }
    // The referenced dictionaries, which other pages may share, stay as
    // they were.
    EXPECT_EQ(cached_object(r.read.state, xobjects).write(), "<< /Im1 8 0 R /Annot1 9 0 R >>");

    // Drawings name their fonts in /Font: one name for each font, however
    // many drawings use it, beside the names the page uses already.
    const auto drawn = [](std::int64_t font) {
        field_drawing d;
        d.font = reference{font, 0};
        return form_annotation{std::nullopt, "", {1, 0, 0, 1, 0, 0}, {}, d, {}, {}};
    };
    const std::string font_ref = std::to_string(fonts) + " 0 R";
    // The five annotations below use three fonts: 30 0, 31 0 and 30 2. Where the page has AnnotF1
    // already they become AnnotF2, AnnotF3 and AnnotF4; where it has AnnotF2, they become AnnotF1,
    // AnnotF3 and AnnotF4.
    const std::vector<row> font_rows = {
        {"no fonts", "<</ProcSet [/PDF]>>",
         "<</ProcSet [/PDF] /XObject <</Annot1 20 0 R>> /Font <</AnnotF1 30 0 R /AnnotF2 31 0 R /AnnotF3 30 "
         "2 R>>>>"},
        {"fonts of the page's own", "<</Font << /F1 3 0 R /AnnotF1 4 0 R >> /XObject << /Im1 8 0 R >>>>",
         "<</XObject <</Im1 8 0 R /Annot1 20 0 R>> /Font <</F1 3 0 R /AnnotF1 4 0 R /AnnotF2 30 0 R /AnnotF3 "
         "31 0 R /AnnotF4 30 2 R>>>>"},
        {"fonts by reference", "<</Font " + font_ref + " /ProcSet [/PDF]>>",
         "<</ProcSet [/PDF] /XObject <</Annot1 20 0 R>> /Font <</AnnotF2 7 0 R /F9 6 0 R /AnnotF1 30 0 R "
         "/AnnotF3 31 0 R /AnnotF4 30 2 R>>>>"},
    };
    for (const row& w : font_rows) {
        std::vector<form_annotation> annotations{drawn(30),
                                                 {reference{20, 0}, "", {1, 0, 0, 1, 0, 0}, {}, {}, {}, {}},
                                                 drawn(31),
                                                 drawn(30),
                                                 drawn(30)};
        // The same object number with another generation is another object, so this font must not
        // share the name of 30 0.
        annotations.back().drawing->font->generation = 2;
        EXPECT_EQ(with_annotation_xobjects(r.read.state, pdf_object::parse(w.resources), annotations).write(),
                  w.want)
            << w.name;
        EXPECT_EQ(annotations[0].name, annotations[3].name) << w.name;
        EXPECT_NE(annotations[0].name, annotations[2].name) << w.name;
        EXPECT_NE(annotations[0].name, annotations[4].name) << w.name;
        // Drawings use up no appearance number: the stream is second in the list and still gets
        // the first name.
        EXPECT_EQ(annotations[1].name, "Annot1") << w.name;
    }
    EXPECT_EQ(cached_object(r.read.state, fonts).write(), "<< /AnnotF2 7 0 R /F9 6 0 R >>");

    // The names are set by hand here, so this part depends on the content writer alone.
    std::vector<form_annotation> two{{reference{20, 0}, "A", {1, 0, 0, 1, 5, 6}, {}, {}, {}, {}},
                                     {reference{21, 0}, "B", {2, 0, 0, 2, 0, 0}, {}, {}, {}, {}}};
    std::string content = "0 g\r";  // the page's own content, which they follow
    append_annotation_content(content, two);
    // Each drawing stands in its own q and Q, without which the first move of 5 6 would also shift
    // the second drawing. The existing content stays in front, so the annotations are painted over
    // it.
    EXPECT_EQ(content, "0 g\rq 1 0 0 1 5 6 cm /A Do Q\rq 2 0 0 2 0 0 cm /B Do Q\r");
}

// Each source page on a sheet of its own at identity.
std::filesystem::path write_sheets(const test::temp_folder& dir, const std::string& name,
                                   const std::string& file, bool draw = true, bool parallel = false,
                                   bool no_contents = false) {
    // Reads the file, writes the copy and returns its path, with failures reported but not ending
    // the test. A name used twice in one folder refers to the same path, so a caller must finish
    // with one result before writing the next under that name.
    test::read_pages r;
    test::read_with_pages(r, file);
    EXPECT_TRUE(r.read.ok);
    // Done between reading and writing: the pages are already known to the state when their
    // contents are taken away.
    if (no_contents) {
        r.read.state.cxstream = test::without_contents(r.read.state.cxstream);
    }
    copy_writer_options options;
    options.forms.draw_annotations = draw;
    options.parallel_forms = parallel;
    bool warned = false;
    const auto out = dir / name;
    // The sheet objects are numbered from the value that names_after_source gives for this same
    // state, so they depend on the source just read and not on a fixed number.
    const auto result =
        write_copy(out, r.read.state, options, r.lookup(),
                   test::sheet_phase(names_after_source(r.read.state).next_number()), r.read.port, warned);
    EXPECT_TRUE(result.written) << result.error;
    return out;
}

// Twelve files in all: three rotations, forms built in sequence or in parallel, and two file
// forms.
TEST(FormAnnotationsOnSheets, PrintTheFilledFieldsOnceAndNothingElse) {
    test::temp_folder dir;
    for (const int rotate : {0, 90, 270}) {
        for (const bool parallel : {false, true}) {
            for (const test::pdf_form form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
                test::filled_form_options o;
                o.rotate = rotate;
                const std::string label = std::string(test::form_name(form)) + " rotate " +
                                          std::to_string(rotate) + (parallel ? " parallel" : "");
                // The name carries rotation, building path and file form, so no run overwrites
                // another and a failing file can be told by its name.
                const auto out = write_sheets(dir,
                                              "sheet_" + std::to_string(rotate) + (parallel ? "p" : "s") +
                                                  test::form_name(form) + ".pdf",
                                              test::to_form(test::filled_form_pdf(o), form), true, parallel);
                EXPECT_QPDF_CHECK_OK(out);
                const auto text = test::run_program({"pdftotext", out.string(), "-"});
                ASSERT_EQ(text.exit_code, 0) << text.output;
                // Exactly one matters in both directions: none means that the appearance was lost,
                // two that it was drawn into the form and also printed some other way.
                for (const char* word : {"PAGETEXT", "FIELDVALUE", "CHECKON", "FREETEXT"})
                    EXPECT_EQ(count_of(text.output, word), 1) << word << " in " << label << ":\n"
                                                              << text.output;
                // The counterparts that must stay off paper: a state not chosen, hidden and
                // unprinted fields, a link and a pop-up.
                for (const char* word :
                     {"CHECKOFF", "HIDDENVALUE", "NOPRINTVALUE", "LINKVALUE", "POPUPVALUE"})
                    EXPECT_EQ(count_of(text.output, word), 0) << word << " in " << label;
                const auto drawn = test::mutool_draw(out);
                EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
                // A renderer can repair a damaged file and still exit with 0, so its messages are
                // checked besides the exit code.
                EXPECT_EQ(test::mutool_complaints(drawn.output), "") << label;
                const auto page = test::render_page(out, 1);
                ASSERT_TRUE(page);
                EXPECT_EQ(page->message, "") << label;
            }
        }
    }
}

TEST(FormAnnotationsOnSheets, LandWhereAViewerPrintsThem) {
    // Appearances that fill their boxes: blue on the field, red on an
    // appearance turned by its matrix, on pages turned every way.
    test::temp_folder dir;
    // The half turn is included here, where the colours at given points tell it from the upright
    // page.
    for (const int rotate : {0, 90, 180, 270}) {
        test::pdf_builder b;
        const int blue =
            b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 150 20]", "0 0 1 rg 0 0 150 20 re f");
        // The matrix lays this 20 by 150 box at x -150..0 and y 0..20. Moved by 250 140 it fills
        // the second rect, 100..250 by 140..160.
        const int red =
            b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 20 150] /Matrix [0 1 -1 0 0 0]",
                         "1 0 0 rg 0 0 20 150 re f");
        const int a =
            b.add_object("<< /Type /Annot /Subtype /Widget /F 4 /Rect [100 100 250 120] /AP << /N " +
                         std::to_string(blue) + " 0 R >> >>");
        const int c = b.add_object("<< /Type /Annot /Subtype /Stamp /F 4 /Rect [100 140 250 160] /AP << /N " +
                                   std::to_string(red) + " 0 R >> >>");
        // The page content clips to 0..50 and halves the scale without restoring either. Both
        // rects begin at x 100, so annotations drawn under that leftover state would be invisible;
        // they show up only if the page's state is closed off first.
        test::page_spec page;
        page.media = test::box{0, 0, 300, 200};
        page.rotate = rotate;
        // A page that leaves a clip and a matrix behind.
        page.content = "0 0 50 50 re W n 0.5 0 0 0.5 0 0 cm 0 g 0 0 40 40 re f";
        page.extra = "/Annots [" + std::to_string(a) + " 0 R " + std::to_string(c) + " 0 R]";
        b.add_page(page);
        const std::string source = b.build();
        const auto in = dir / ("in" + std::to_string(rotate) + ".pdf");
        // The source goes to disk as well, because its own rendering, with the annotations drawn
        // by the renderer, is what the copy is measured against.
        test::write_bytes(in, source);
        const auto out = write_sheets(dir, "out" + std::to_string(rotate) + ".pdf", source);
        EXPECT_QPDF_CHECK_OK(out);
        const auto want = test::render_page(in, 1);
        const auto got = test::render_page(out, 1);
        ASSERT_TRUE(want && got);
        // Equal sizes are needed before points are compared, as the same coordinates would
        // otherwise mean different places in the two images.
        ASSERT_EQ(got->width, want->width);
        ASSERT_EQ(got->height, want->height);
        // The centres of the two rectangles and points beside them, in the
        // page's own space, and where they are displayed.
        auto shown = [rotate](double x, double y) -> std::array<double, 2> {
            // The unturned page measures 300 by 200 and a quarter turn shows it as 200 by 300.
            // With 90, the field's centre 175 110 is displayed at 110, 300 - 175 = 125.
            switch (rotate) {
                case 90: return {y, 300 - x};
                case 180: return {300 - x, 200 - y};
                case 270: return {200 - y, x};
                default: return {x, y};
            }
        };
        struct spot {
            double x, y;
            std::array<int, 3> colour;
        };
        // The white points lie 5 outside the rects at the left and right and midway in the gap
        // between them. The last point is close to a corner of the red rect: an appearance left
        // unturned or placed too narrow could still cover the centre but would miss this one.
        const std::vector<spot> spots = {{175, 110, {0, 0, 255}},     {175, 150, {255, 0, 0}},
                                         {95, 110, {255, 255, 255}},  {255, 150, {255, 255, 255}},
                                         {175, 130, {255, 255, 255}}, {110, 145, {255, 0, 0}}};
        for (const spot& s : spots) {
            const auto p = shown(s.x, s.y);
            const test::rgb w = want->at_point(p[0], p[1]), g = got->at_point(p[0], p[1]);
            // The fixed colour catches the case where both renderings are wrong in the same way,
            // the comparison after it any difference from the source. The extra parentheses keep
            // the commas in the braces from splitting the macro's arguments.
            EXPECT_EQ((std::array<int, 3>{g.r, g.g, g.b}), s.colour)
                << "rotate " << rotate << " at " << s.x << "," << s.y;
            EXPECT_EQ((std::array<int, 3>{g.r, g.g, g.b}), (std::array<int, 3>{w.r, w.g, w.b}))
                << "as the source renders, rotate " << rotate << " at " << s.x << "," << s.y;
        }
    }
}

// A filled field whose appearance lacks /Subtype, or /Subtype and /BBox,
// prints its value where the same field with a whole appearance prints it,
// whichever path builds the forms, and the file draws without a complaint.
TEST(FormAnnotationsOnSheets, AppearancesWithoutSubtypeOrBBoxPrintAtTheirBoxes) {
    test::temp_folder dir;
    // Only the appearance's dictionary entries and the rotation vary, so any shift of the word
    // comes from how the missing entries were supplied.
    auto form = [](const std::string& entries, int rotate) {
        test::pdf_builder b;
        const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        const int s =
            b.add_stream(entries + " /Resources << /Font << /Helv " + std::to_string(font) + " 0 R >> >>",
                         "BT /Helv 8 Tf 2 5 Td (FIELDVALUE) Tj ET");
        const int a = b.add_object(
            "<< /Type /Annot /Subtype /Widget /FT /Tx /F 4 /Rect [100 100 250 120] "
            "/AP << /N " +
            std::to_string(s) + " 0 R >> >>");
        test::page_spec page;
        page.media = test::box{0, 0, 300, 200};
        page.rotate = rotate;
        page.extra = "/Annots [" + std::to_string(a) + " 0 R]";
        b.add_page(page);
        return b.build();
    };
    for (const int rotate : {0, 90, 180, 270}) {
        const auto whole = dir / ("whole" + std::to_string(rotate) + ".pdf");
        test::write_bytes(whole, form("/Type /XObject /Subtype /Form /BBox [0 0 150 20]", rotate));
        // The place is measured on the source with the complete appearance, not on a sheet, so the
        // expected values do not depend on the code being tested.
        const test::word_box want = test::find_word(whole, 1, "FIELDVALUE");
        // Makes sure that the word was found with a real box; comparing against an empty one would
        // prove nothing.
        ASSERT_GT(want.x_max, 0);
        // The first entry lacks just the /Subtype. The second has neither it nor a /BBox, so its
        // box comes from the rect, 0 0 150 20, the same as in the complete appearance.
        for (const char* entries : {"/BBox [0 0 150 20]", "/Length1 0"}) {
            for (const test::pdf_form file_form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
                const std::string label = std::string(entries) + " rotate " + std::to_string(rotate) + " " +
                                          test::form_name(file_form);
                const std::string source = test::to_form(form(entries, rotate), file_form);
                // Both names are reused in every round, which works because all checks on the two
                // files are done before the next round writes them again.
                const auto sequential = write_sheets(dir, "s.pdf", source, true, false);
                const auto parallel = write_sheets(dir, "p.pdf", source, true, true);
                // Byte equality lets the checks below look at the sequential file alone and still
                // hold for the parallel one.
                EXPECT_EQ(test::read_bytes(sequential), test::read_bytes(parallel)) << label;
                EXPECT_QPDF_CHECK_OK(sequential);
                const test::file_words printed = test::words_of(sequential);
                EXPECT_EQ(printed.output, "") << label;
                // One page with one word, checked before the lists are indexed. A second word
                // would mean that the field was printed twice.
                ASSERT_EQ(printed.pages.size(), 1u) << label;
                ASSERT_EQ(printed.pages[0].size(), 1u) << label;
                const test::word_box got = printed.pages[0][0].box;
                EXPECT_EQ(printed.pages[0][0].text, "FIELDVALUE") << label;
                EXPECT_NEAR(got.x_min, want.x_min, 0.01) << label;
                EXPECT_NEAR(got.y_min, want.y_min, 0.01) << label;
                EXPECT_NEAR(got.x_max, want.x_max, 0.01) << label;
                EXPECT_NEAR(got.y_max, want.y_max, 0.01) << label;
                const auto drawn = test::mutool_draw(sequential);
                EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
                EXPECT_EQ(test::mutool_complaints(drawn.output), "") << label;
            }
        }
    }
}

TEST(FormAnnotationsOnSheets, APageOfFieldsAloneAndTheOptionOff) {
    test::temp_folder dir;
    // A page that holds nothing but its fields.
    const auto only_fields = write_sheets(dir, "fields.pdf", test::filled_form_pdf(), true, false, true);
    // With no page content to follow, the form must still be a valid object whose content is just
    // the annotations.
    EXPECT_QPDF_CHECK_OK(only_fields);
    auto text = test::run_program({"pdftotext", only_fields.string(), "-"});
    EXPECT_EQ(count_of(text.output, "FIELDVALUE"), 1) << text.output;

    // Off, the form is the page alone.
    const auto off = write_sheets(dir, "off.pdf", test::filled_form_pdf(), false);
    EXPECT_QPDF_CHECK_OK(off);
    text = test::run_program({"pdftotext", off.string(), "-"});
    // The page's own text must survive with the option off, so that the missing field value below
    // cannot come from an empty sheet.
    EXPECT_EQ(count_of(text.output, "PAGETEXT"), 1) << text.output;
    EXPECT_EQ(count_of(text.output, "FIELDVALUE"), 0) << text.output;
    // Searches the bytes of the file and not the extracted text, so an appearance entered in
    // plainly written resources is noticed even if no content draws it.
    EXPECT_EQ(test::read_bytes(off).find("/Annot1"), std::string::npos);
}

}  // namespace
}  // namespace orvane::pdf
