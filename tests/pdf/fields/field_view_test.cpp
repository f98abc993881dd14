// The field view: a widget's field entries read on the widget or up its
// /Parent chain, each field that widgets share parsed once per file; and
// the font view: a form font's name, pitch and metrics read once per font
// object.
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pdf/fields/field_appearance.h"
#include "pdf/fields/field_view.h"
#include "pdf/hand_pdf.h"
#include "pdf/page/font_view.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader_test_support.h"
#include "pdf/writer_test_support.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

std::string ref(int number) { return std::to_string(number) + " 0 R"; }

// A form of two text widgets under one field that holds /FT /DA /Q /Ff and
// /V, written with comments and CR line ends as some producers write them;
// the second widget brings its own /Q and /V. A third widget sits under a
// field whose /Parent points back at it. One embedded TrueType font, its
// /Widths and /Ascent given by reference, is the /DR font of every field.
std::string inherited_form_pdf() {
    struct {
        int parent, first, second, looped, font;
    } f{};
    test::pdf_builder b;
    f.parent = b.reserve();
    f.first = b.reserve();
    f.second = b.reserve();
    const int loop_field = b.reserve();
    f.looped = b.reserve();
    const int file = b.add_stream("/Length1 4", "true");
    const int ascent = b.add_object("800");
    std::string widths;
    for (int c = 32; c <= 90; ++c) widths += c == 32 || c >= 65 ? "600.4 " : "0 ";
    const int widths_object = b.add_object("[" + widths + "]");
    const int descriptor = b.add_object("<< /Type /FontDescriptor /FontName /Caps /Flags 32 /Ascent " +
                                        ref(ascent) + " /Descent -200 /FontFile2 " + ref(file) + " >>");
    f.font = b.add_object(
        "<< /Type /Font /Subtype /TrueType /BaseFont /Caps /Encoding /WinAnsiEncoding\r"
        "/FirstChar 32 /LastChar 90 /Widths " +
        ref(widths_object) + " /FontDescriptor " + ref(descriptor) + " >>");
    b.set_object(f.parent,
                 "<< /FT /Tx % a text field\r/DA (/Caps 9 Tf 0 g)\r/Q 1 /Ff 4096\r/V (PARENT)\r/T (p)"
                 "\r/Kids [" +
                     ref(f.first) + " " + ref(f.second) + "] >>");
    const std::string widget = "/Type /Annot /Subtype /Widget /F 4 ";
    b.set_object(f.first, "<< " + widget + "/Parent " + ref(f.parent) +
                              " % the field\r/Rect [10 10 160 30] /MK << /R 90 /BC [0] >> >>");
    b.set_object(f.second,
                 "<< " + widget + "/Parent " + ref(f.parent) + "\r/Rect [10 40 160 60] /Q 2 /V (OWN) >>");
    b.set_object(loop_field, "<< /FT /Tx /Parent " + ref(f.looped) + " /MK << /R 180 >> /Kids [" +
                                 ref(f.looped) + "] >>");
    b.set_object(f.looped, "<< " + widget + "/Parent " + ref(loop_field) + " /Rect [10 70 160 90] >>");
    test::page_spec page;
    page.media = test::box{0, 0, 300, 200};
    page.extra = "/Annots [" + ref(f.first) + " " + ref(f.second) + " " + ref(f.looped) + "]";
    b.add_page(page);
    b.set_catalog_extra("/AcroForm << /Fields [" + ref(f.parent) + " " + ref(loop_field) +
                        "] /DR << /Font << /Caps " + ref(f.font) + " >> >> /DA (/Caps 0 Tf 0 g) >>");
    return b.build();
}

const test::pdf_form forms[] = {test::pdf_form::classic, test::pdf_form::object_streams};

// The numbers of the form's objects as the file read holds them: qpdf
// numbers its objects afresh when it packs them into object streams.
struct numbers {
    std::int64_t parent = 0, first = 0, second = 0, looped = 0, font = 0;
};

numbers numbers_read(reader_state& state) {
    numbers n;
    const pdf_object* annots = cached_object(state, state.pages[0].number).get("Annots");
    EXPECT_EQ(annots->items().size(), 3u);
    n.first = annots->items()[0].ref_number();
    n.second = annots->items()[1].ref_number();
    n.looped = annots->items()[2].ref_number();
    n.parent = cached_object(state, n.first).get("Parent")->ref_number();
    n.font = read_form_defaults(state).font_dictionary.get("Caps")->ref_number();
    return n;
}

// The form read in one of its layouts.
struct read_form {
    test::read_pages r;
    reader_state& state = r.read.state;
    numbers f;
    explicit read_form(test::pdf_form form) {
        test::read_with_pages(r, test::to_form(inherited_form_pdf(), form));
        EXPECT_TRUE(r.read.ok) << test::form_name(form);
        if (r.read.ok) f = numbers_read(state);
    }
};

TEST(FieldView, FieldEntriesComeFromTheWidgetOrTheNearestFieldAbove) {
    for (const test::pdf_form form : forms) {
        read_form read(form);
        ASSERT_TRUE(read.r.read.ok);
        reader_state& state = read.state;
        const numbers& f = read.f;
        const field_view first(state, cached_object(state, f.first));
        const field_view second(state, cached_object(state, f.second));
        ASSERT_NE(first.type(), nullptr) << test::form_name(form);
        EXPECT_TRUE(first.type()->is_name("Tx"));
        EXPECT_EQ(first.flags(), 4096);
        EXPECT_EQ(first.quadding(0), 1);
        EXPECT_EQ(second.quadding(0), 2);
        EXPECT_EQ(first.appearance_string(), "(/Caps 9 Tf 0 g)");
        ASSERT_NE(first.value(), nullptr);
        EXPECT_EQ(first.value()->source(), "(PARENT)");
        EXPECT_EQ(second.value()->source(), "(OWN)");
        // The field above both widgets is one parsed value.
        EXPECT_EQ(first.inherited("DA"), second.inherited("DA"));
        EXPECT_EQ(first.inherited("DA"), cached_object(state, f.parent).get("DA"));
        // /MK belongs to the widget, not to its field.
        ASSERT_NE(first.characteristics(), nullptr);
        EXPECT_EQ(first.characteristics()->get("R")->as_int(), 90);
        EXPECT_EQ(second.characteristics(), nullptr);
        EXPECT_EQ(second.own("Q")->as_int(), 2);
        EXPECT_EQ(first.own("Q"), nullptr);
        EXPECT_EQ(first.inherited("MaxLen"), nullptr);
        // A chain that runs in a circle ends where it comes back round.
        const field_view looped(state, cached_object(state, f.looped));
        EXPECT_TRUE(looped.type() && looped.type()->is_name("Tx"));
        EXPECT_EQ(looped.characteristics(), nullptr);
        EXPECT_EQ(looped.flags(), 0);
        EXPECT_EQ(looped.appearance_string(), std::nullopt);
        EXPECT_EQ(looped.quadding(7), 7);
    }
}

// A chain longer than most forms' that comes back round to its fourth
// field: every field on it is visited once, and the view ends.
TEST(FieldView, ALongChainThatRunsInACircleIsWalkedOnce) {
    test::pdf_builder b;
    const int widget = b.reserve();
    std::vector<int> fields;
    for (int k = 0; k < 12; ++k) fields.push_back(b.reserve());
    b.set_object(widget,
                 "<< /Type /Annot /Subtype /Widget /Rect [10 10 60 30] /Parent " + ref(fields[0]) + " >>");
    for (int k = 0; k < 12; ++k) {
        const int parent = k + 1 < 12 ? fields[k + 1] : fields[3];
        const std::string own =
            k == 11 ? "/FT /Tx /DA (/Helv 7 Tf 0 g) " : "/T (f" + std::to_string(k) + ") ";
        b.set_object(fields[k], "<< " + own + "/Parent " + ref(parent) + " >>");
    }
    test::page_spec page;
    page.media = test::box{0, 0, 100, 100};
    page.extra = "/Annots [" + ref(widget) + "]";
    b.add_page(page);
    b.set_catalog_extra("/AcroForm << /Fields [" + ref(fields[0]) + "] >>");
    test::read_pages r;
    test::read_with_pages(r, b.build());
    ASSERT_TRUE(r.read.ok);
    reader_state& state = r.read.state;
    const pdf_object* annots = cached_object(state, state.pages[0].number).get("Annots");
    ASSERT_TRUE(annots && annots->items().size() == 1u);
    const field_view view(state, cached_object(state, annots->items()[0].ref_number()));
    ASSERT_NE(view.type(), nullptr);
    EXPECT_TRUE(view.type()->is_name("Tx"));
    EXPECT_EQ(view.appearance_string(), "(/Helv 7 Tf 0 g)");
    ASSERT_NE(view.inherited("T"), nullptr);
    EXPECT_EQ(view.inherited("T")->source(), "(f0)");
}

// A field of one widget is met through that widget alone: it is read for
// the view and not kept for the rest of the file, where a long form would
// hold every one of them. A field that several widgets share stays kept,
// so the next widget finds it parsed.
TEST(FieldView, OnlyAFieldThatWidgetsShareIsKeptForTheFile) {
    for (const test::pdf_form form : forms) {
        SCOPED_TRACE(test::form_name(form));
        read_form read(form);
        ASSERT_TRUE(read.r.read.ok);
        reader_state& state = read.state;
        const numbers& f = read.f;
        const std::int64_t lone_field = cached_object(state, f.looped).get("Parent")->ref_number();
        state.parsed_objects.erase(f.parent);
        {
            const field_view looped(state, cached_object(state, f.looped));
            ASSERT_NE(looped.type(), nullptr);
            EXPECT_TRUE(looped.type()->is_name("Tx"));
            const field_view first(state, cached_object(state, f.first));
            ASSERT_NE(first.value(), nullptr);
            EXPECT_EQ(first.value()->source(), "(PARENT)");
        }
        EXPECT_EQ(state.parsed_objects.count(lone_field), 0u);
        EXPECT_EQ(state.parsed_objects.count(f.parent), 1u);
        // Read again, the lone field answers as before.
        const field_view again(state, cached_object(state, f.looped));
        EXPECT_EQ(again.appearance_string(), std::nullopt);
        EXPECT_TRUE(again.type() && again.type()->is_name("Tx"));
    }
}

// The widget's own /DA as the carry-over asks it, from the field above
// when the widget has none.
TEST(FieldView, TheInheritedAppearanceStringOfAWidgetText) {
    read_form read(test::pdf_form::classic);
    ASSERT_TRUE(read.r.read.ok);
    reader_state& state = read.state;
    const numbers& f = read.f;
    EXPECT_EQ(inherited_field_da(state, cached_object(state, f.first)), "(/Caps 9 Tf 0 g)");
    EXPECT_EQ(inherited_field_da(state, cached_object(state, f.looped)), std::nullopt);
}

TEST(FontView, AFormFontIsReadOnceWhateverNumberOfWidgetsIsDrawnInIt) {
    for (const test::pdf_form form : forms) {
        read_form read(form);
        ASSERT_TRUE(read.r.read.ok);
        reader_state& state = read.state;
        const numbers& f = read.f;
        const form_defaults& defaults = read_form_defaults(state);
        std::vector<std::string> fonts;
        for (const int widget : {f.first, f.second}) {
            const auto d = field_appearance(state, cached_object(state, widget), defaults, false, 150, 20);
            ASSERT_TRUE(d.has_value()) << test::form_name(form);
            ASSERT_TRUE(d->font) << test::form_name(form);
            fonts.push_back(pdf_object::reference_to(d->font->number, d->font->generation).write());
        }
        // Both values are set in the form's own font, read once.
        EXPECT_EQ(fonts, (std::vector<std::string>{ref(f.font), ref(f.font)})) << test::form_name(form);
        EXPECT_EQ(state.source_fonts.size(), 1u);
        const source_font& font = source_font_of(state, f.font);
        EXPECT_EQ(&font, &source_font_of(state, f.font));
        EXPECT_EQ(font.base_name, "Caps");
        EXPECT_FALSE(font.fixed_pitch);
        ASSERT_TRUE(font.metrics.has_value());
        EXPECT_EQ(font.metrics->first_char, 32);
        EXPECT_EQ(font.metrics->ascent, 800);  // by reference
        EXPECT_EQ(font.metrics->descent, -200);
        EXPECT_EQ(font.metrics->width_of('A'), 600);  // 600.4 rounded
        EXPECT_EQ(font.metrics->width_of('a'), 0);
    }
}

TEST(FontView, MetricsOfASimpleFontAndTheirRefusals) {
    const pdf_object descriptor = pdf_object::parse("<< /Ascent 700.6 /Descent -200 >>");
    const struct {
        const char* font;
        bool read;
    } rows[] = {
        {"<< /FirstChar 65 /LastChar 66 /Widths [500 600] >>", true},
        {"<< % comment\r/FirstChar 65\r/LastChar 66\r/Widths [500\r600] >>", true},
        {"<< /FirstChar 65 /LastChar 66 /Widths [500 -1] >>", false},
        {"<< /FirstChar 65 /LastChar 66 /Widths [500 x] >>", false},
        {"<< /FirstChar 65 /LastChar 66 /Widths 9 0 R >>", false},  // nothing to resolve it by
        {"<< /FirstChar 65 /LastChar 66 /Widths [500] >>", false},
        {"<< /FirstChar 65 /LastChar 300 /Widths [500] >>", false},
        {"<< /FirstChar 65 /Widths [500] >>", false},
        // /Widths is no prefix of /Widths2, nor /FirstChar of /FirstCharX.
        {"<< /Widths2 [1] /FirstCharX 1 /FirstChar 65 /LastChar 65 /Widths [500] >>", true},
    };
    for (const auto& row : rows) {
        const auto m = simple_font_metrics(nullptr, pdf_object::parse(row.font), descriptor);
        EXPECT_EQ(m.has_value(), row.read) << row.font;
        if (m) {
            EXPECT_EQ(m->width_of('A'), 500) << row.font;
            EXPECT_EQ(m->ascent, 701);
        }
    }
}

}  // namespace
// Whether a form object lists its fields is asked of its value, by its
// decoded names: a key written with an escape is that key, and a string or
// a comment that holds the key's bytes is none.
// A file whose objects 7 and 8 are fields, 10 one with a comment before
// its value, 6 a null object, 11 an array; the table lists no 99.
test::read_result& two_fields() {
    static test::read_result r = [] {
        test::read_result made;
        test::read_index(made, test::classic_pdf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                                  {2, "<< /Type /Pages /Kids [] /Count 0 >>"},
                                                  {6, "null"},
                                                  {7, "<< /FT /Tx /T (a) >>"},
                                                  {8, "<< /FT /Tx /T (b) >>"},
                                                  {10, "% a note\n<< /FT /Tx /T (d) >>"},
                                                  {11, "[7 0 R]"}},
                                                 1));
        return made;
    }();
    return r;
}

TEST(FieldView, AFormListsItsFieldsByItsDecodedNames) {
    reader_state& state = two_fields().state;
    const struct {
        const char* text;
        bool lists;
    } rows[] = {
        {"3 0 obj\n<< /Fields [7 0 R 8 0 R] /DA (/Helv 0 Tf 0 g) >>\nendobj", true},
        {"3 0 obj\n<< /Fields null /DA (/Fields [) >>\nendobj", false},
        {"3 0 obj\n<< /DA (/Fields [7 0 R]) >>\nendobj", false},
        {"3 0 obj\n<< /Fi#65lds [7 0 R] >>\nendobj", true},
        {"3 0 obj\n<< /Fields [7 0 R] /Fi#65lds null >>\nendobj", false},
        {"3 0 obj\n<< % /Fields [7 0 R]\n/Fields null >>\nendobj", false},
        {"3 0 obj\n<< /Fields [7 0 R null] >>\nendobj", false},
        // What is no field to a reader of the list: a null object, a number
        // the file lacks, a generation it does not hold, a field written
        // in the list.
        {"3 0 obj\n<< /Fields [7 0 R 6 0 R] >>\nendobj", false},
        {"3 0 obj\n<< /Fields [7 0 R 99 0 R] >>\nendobj", false},
        {"3 0 obj\n<< /Fields [7 0 R 8 1 R] >>\nendobj", false},
        {"3 0 obj\n<< /Fields [7 0 R << /T (c) >>] >>\nendobj", false},
        {"3 0 obj\n<< /Fields [7 0 R % a note\n 8 0 R] >>\nendobj", true},
        // A field is told by the first bytes of its value, after white
        // space and comments; an array is none.
        {"3 0 obj\n<< /Fields [7 0 R 10 0 R] >>\nendobj", true},
        {"3 0 obj\n<< /Fields [7 0 R 11 0 R] >>\nendobj", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(lists_fields(state, parse_object_text(row.text).value), row.lists);
    }
}

// A classic file's catalog and page tree (objects 1 and 2) with the rest of
// `objects` packed in an object stream, as writers pack a long form's
// fields, read through a cross-reference stream; each keeps its number.
std::string packed_pdf(const std::map<int, std::string>& objects) {
    test::hand_pdf h;
    std::map<int, std::int64_t> at;
    std::vector<std::pair<int, std::string>> packed;
    for (const auto& [n, body] : objects) {
        if (n <= 2)
            at[n] = h.add(n, body);
        else
            packed.emplace_back(n, body);
    }
    const int stream = objects.rbegin()->first + 1, xref = stream + 1;
    const std::int64_t stream_at = h.add_object_stream(stream, packed, true);
    const auto xref_at = static_cast<std::int64_t>(h.bytes.size());
    std::vector<test::xref_row> rows(static_cast<std::size_t>(xref) + 1, {0, 0, 0});
    rows[0] = {0, 0, 65535};
    for (const auto& [n, offset] : at) rows[static_cast<std::size_t>(n)] = {1, offset, 0};
    for (std::size_t k = 0; k < packed.size(); ++k)
        rows[static_cast<std::size_t>(packed[k].first)] = {2, stream, static_cast<std::int64_t>(k)};
    rows[static_cast<std::size_t>(stream)] = {1, stream_at, 0};
    rows[static_cast<std::size_t>(xref)] = {1, xref_at, 0};
    h.add_xref_stream(xref, rows, "/Size " + std::to_string(xref + 1) + " /Root 1 0 R");
    h.startxref(xref_at);
    return h.bytes;
}

// A list that names a field below another lists no roots only, however
// its /Parent is spelt: plainly, escaped ("/Pa#72ent"), over a comment and
// CR line ends, or in an object stream, where no first lookup learnt the
// field's names. A field whose bytes spell "/Parent" only inside a string,
// or whose /Parent reads null, has no field above it as its value reads,
// and stands at the top of its tree.
TEST(FieldView, AListOfAFieldBelowAnotherListsNoRootsOnly) {
    const std::map<int, std::string> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [] /Count 0 >>"},
        {7, "<< /FT /Tx /T (a) >>"},
        {12, "<< /FT /Tx /T (k) /Parent 13 0 R >>"},
        {13, "<< /T (p) /Kids [12 0 R 14 0 R 16 0 R] >>"},
        {14, "<< /FT /Tx /T (e) /Pa#72ent 13 0 R >>"},
        {15, "<< /FT /Tx /T (s) /TU (/Parent 13 0 R) >>"},
        {16, "<< /FT /Tx /T (c) % a note\r/Parent\r13 0 R >>"},
        {17, "<< /FT /Tx /T (n) /Parent null >>"},
    };
    const struct {
        const char* list;
        bool lists;
    } rows[] = {
        {"[7 0 R 13 0 R]", true},  {"[7 0 R 12 0 R]", false}, {"[7 0 R 14 0 R]", false},
        {"[7 0 R 16 0 R]", false}, {"[7 0 R 15 0 R]", true},  {"[7 0 R 17 0 R]", true},
    };
    for (const bool streams : {false, true}) {
        SCOPED_TRACE(streams ? "object streams" : "classic");
        test::read_result r;
        test::read_index(r, streams ? packed_pdf(objects) : test::classic_pdf(objects, 1));
        ASSERT_TRUE(r.ok);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.list);
            const std::string text = std::string("3 0 obj\n<< /Fields ") + row.list + " >>\nendobj";
            EXPECT_EQ(lists_fields(r.state, parse_object_text(std::string_view(text)).value), row.lists);
        }
    }
}

// A long form's list is read forwards where it is written plainly, and by
// the scan of references otherwise: however it is spelt, it lists its
// fields exactly when each of its items is a reference to a field the file
// holds (a number written with leading zeros is that number).
TEST(FieldView, AFieldListListsItsFieldsHoweverItIsSpelt) {
    reader_state& state = two_fields().state;
    std::string long_list = "[";
    for (int k = 0; k < 300; ++k) long_list += "10 0 R ";
    const struct {
        std::string list;
        bool lists;
    } rows[] = {
        // A field listed twice is met twice by a reader walking the form.
        {"[10 0 R 10 0 R 7 0 R 8 0 R]", false},
        {"[10 0 R 7 0 R 8 0 R]", true},
        {"[ 7 0 R\r\n8\t0\nR ]", true},
        {"[7  0  R 10   0   R]", true},
        {"[]", true},
        {"[ ]", true},
        {"[00000010 0 R 7 0 R]", true},
        {"[0000000000000000010 0 R 7 0 R]", true},
        {"[7 00 R 8 0 R]", true},
        {"[7 0 R % a note\n8 0 R]", true},
        {"[7 0 R%x\n8 0 R]", true},
        {long_list + "7 0 R]", false},
        {"[" + long_list.substr(1, 7) + "7 0 R]", true},
        {long_list + "6 0 R]", false},
        {long_list + "11 0 R]", false},
        {long_list + "99 0 R]", false},
        {"[7 0R]", false},
        {"[7 0 RR]", false},
        {"[7 0 R 8 0 R 9]", false},
        {"[7.0 0 R]", false},
        {"[7 0 R 99999999 0 R]", false},
        {"[7 0 R 12345678901234567890123 0 R]", false},
        {"[7 0 R 8 0 R null]", false},
        {"[7 0 R (8 0 R)]", false},
        {"[7 0 R [8 0 R]]", false},
        {"[10 0 R 11 0 R]", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.list);
        const std::string text = "3 0 obj\n<< /Fields " + row.list + " >>\nendobj";
        EXPECT_EQ(lists_fields(state, parse_object_text(std::string_view(text)).value), row.lists);
        const std::string catalog =
            "1 0 obj\n<< /Type /Catalog /AcroForm << /Fields " + row.list + " >> >>\nendobj";
        const object_text_parts parts = parse_object_text(std::string_view(catalog));
        const pdf_object* form = parts.value.get("AcroForm");
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(lists_fields(state, *form), row.lists);
    }
}

// A field numbered past the millions most files hold is told listed twice
// as one of a low number is (the two are kept apart). The table lists it in
// a section of its own, as an incremental update appends one.
TEST(FieldView, AFieldOfAHighNumberListedTwiceIsToldSo) {
    constexpr long high = 16'777'300;
    std::string file = "%PDF-1.4\n";
    std::vector<std::pair<long, std::size_t>> at;
    const auto object = [&](long number, const std::string& body) {
        at.emplace_back(number, file.size());
        file += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    };
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    object(3, "<< /FT /Tx /T (a) >>");
    object(high, "<< /FT /Tx /T (b) >>");
    const std::size_t xref = file.size();
    char line[32];
    const auto entry = [&](std::size_t offset, char kind) {
        std::snprintf(line, sizeof line, "%010zu %05d %c \n", offset, kind == 'f' ? 65535 : 0, kind);
        file += line;
    };
    file += "xref\n0 4\n";
    entry(0, 'f');
    for (std::size_t k = 0; k < 3; ++k) entry(at[k].second, 'n');
    file += std::to_string(high) + " 1\n";
    entry(at[3].second, 'n');
    file += "trailer\n<< /Size " + std::to_string(high + 1) + " /Root 1 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    test::read_result r;
    test::read_index(r, file);
    ASSERT_TRUE(r.ok);
    const std::string far = std::to_string(high) + " 0 R";
    const struct {
        std::string list;
        bool lists;
    } rows[] = {
        {"[3 0 R " + far + "]", true},
        {"[" + far + " 3 0 R " + far + "]", false},
        {"[" + far + " 3 0 R 3 0 R]", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.list);
        const std::string text = "9 0 obj\n<< /Fields " + row.list + " >>\nendobj";
        EXPECT_EQ(lists_fields(r.state, parse_object_text(std::string_view(text)).value), row.lists);
    }
}

// A form held in its catalog is read only when its bytes leave open
// whether it lists its fields: what they show must never answer otherwise
// than its value (a key read twice keeps its last, a name that only starts
// with /Fields is another).
TEST(FieldView, AFormInItsCatalogListsItsFieldsAsItsValueReads) {
    reader_state& state = two_fields().state;
    const struct {
        const char* form;
        bool lists;
    } rows[] = {
        {"<< /Fields [7 0 R 8 0 R] /DA (/Helv 0 Tf 0 g) >>", true},
        {"<<\n/Fields[7 0 R]>>", true},
        {"<< % a note\n/Fields [7 0 R] >>", true},
        {"<< /Fields [7 0 R] /Fields null >>", false},
        {"<< /Fields [7 0 R] /Fields 9 0 R >>", false},
        {"<< /Fields [7 0 R] /Fields << >> >>", false},
        {"<< /Fields [7 0 R] /Fields [7 0 R null] >>", false},
        {"<< /Fields [7 0 R] /Fi#65lds null >>", false},
        {"<< /Fields [7 0 R] /Fi#65lds 9 0 R >>", false},
        {"<< /FieldsX [7 0 R] >>", false},
        {"<< /Fields [7 0 R null] >>", false},
        {"<< /Fields [7 0 R] /DA (null) >>", true},
        {"<< /DA (x) /Fields [7 0 R] >>", true},
        {"<< /Fields 9 0 R >>", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form);
        const std::string text =
            std::string("1 0 obj\n<< /Type /Catalog /AcroForm ") + row.form + " >>\nendobj";
        const object_text_parts catalog = parse_object_text(std::string_view(text));
        const pdf_object* form = catalog.value.get("AcroForm");
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(lists_fields(state, *form), row.lists);
        EXPECT_EQ(lists_fields(state, parse_object_text(row.form).value), row.lists);
    }
}

}  // namespace orvane::pdf
