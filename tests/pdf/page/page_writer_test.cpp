#include <array>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "pdf/page/form_page.h"
#include "pdf/page/page_writer.h"
#include "support/pdf_tools.h"
#include "support/sheet_page_text.h"

namespace orvane::pdf {
namespace {

// The sheet every imposition tool writes: the mark font, the forms its cells
// show, one content stream.
new_page sheet(std::vector<std::int64_t> forms) {
    new_page p;
    p.number = 12;
    p.parent = 3;
    p.media = geometry::rect(0, 0, 1275.5905511811025, 907.0866141732284);  // 450 x 320 mm
    p.resources = page_resources(5, named_references("P", forms));
    p.contents = {13};
    return p;
}

TEST(page_writer, a_sheet_in_the_form_the_tools_have_always_written) {
    EXPECT_EQ(
        test::page_object_text(sheet({7, 9})),
        "12 0 obj\r<</Type /Page /Parent 3 0 R /MediaBox [0 0 1275.590551 907.086614] /TrimBox [0 0 "
        "1275.590551 907.086614] /Resources <</Font <</Tpage 5 0 R>> /XObject <</P7 7 0 R /P9 9 0 R >>>> "
        "/Contents [13 0 R ]>>\rendobj");
    // No forms, no font: the XObject dictionary stays, empty.
    new_page bare = sheet({});
    bare.resources = page_resources(0, named_references("P", std::vector<std::int64_t>{}));
    EXPECT_EQ(test::page_object_text(bare),
              "12 0 obj\r<</Type /Page /Parent 3 0 R /MediaBox [0 0 1275.590551 907.086614] /TrimBox [0 0 "
              "1275.590551 907.086614] /Resources <</XObject <<>>>> /Contents [13 0 R ]>>\rendobj");
}

TEST(page_writer, forms_are_named_once_and_blank_cells_not_at_all) {
    const std::vector<std::int64_t> cells{7, 0, 9, 7, 0, 9, 11};
    EXPECT_EQ(named_references("P", cells).write(), "<</P7 7 0 R /P9 9 0 R /P11 11 0 R >>");
    EXPECT_EQ(named_references("Im", std::array<std::int64_t, 1>{0}).write(), "<<>>");
}

TEST(page_writer, boxes_annotations_rotation_and_extra_entries_stand_in_order) {
    new_page p;
    p.number = 4;
    p.parent = 2;
    // Corners in any order are put in order; a box lower-left off the origin stays there.
    p.media = geometry::rect(612, 792, 0, 0);
    p.crop = geometry::rect(10, 10, 602, 782);
    p.bleed = geometry::rect(5.5, 5.25, 606.5, 786.75);
    p.trim = geometry::rect(8.503937, 8.5, 603.5, 783.506);
    p.annots = pdf_object::of("[20 0 R 21 0 R]");
    p.contents = {5, 6};
    p.rotate = 270;
    p.extra.emplace_back("UserUnit", pdf_object::integer(2));
    EXPECT_EQ(test::page_object_text(p),
              "4 0 obj\r<</Type /Page /Annots [20 0 R 21 0 R] /Parent 2 0 R /MediaBox [0 0 612 792] /CropBox "
              "[10 10 602 782] /BleedBox [5.5 5.25 606.5 786.75] /TrimBox [8.503937 8.5 603.5 783.506] "
              "/Contents [5 0 R 6 0 R ] /Rotate 270 /UserUnit 2>>\rendobj");
}

TEST(page_writer, box_numbers_are_exact_points_in_the_short_form) {
    // A4 from its millimetres to six decimals, where the tools once wrote
    // "595.28" or "595.276"; no trailing zeros ("612", never "612.000"), no
    // exponent, no negative zero.
    EXPECT_EQ(box_value(geometry::rect(-0.0, 1e-9, 210 * 72 / 25.4, 297 * 72 / 25.4)).write(),
              "[0 0 595.275591 841.889764]");
    EXPECT_EQ(box_value(geometry::rect(-10.005, -0.0000001, 1e7, 612.000)).write(),
              "[-10.005 0 10000000 612]");
    // A negative side of a typed sheet counts by its size.
    EXPECT_EQ(box_value(sheet_box(-1133.858268, 1445.669291)).write(), "[0 0 1133.858268 1445.669291]");
}

TEST(page_writer, the_form_page_of_the_page_tools) {
    form_page_input in;
    in.number = 42;
    in.parent = 41;
    in.width = 612;
    in.height = 792.25;
    in.form = 12;
    in.contents = 43;
    in.annots = pdf_object::array(made_blanks::between);
    in.annots.push_back(pdf_object::reference_to(7));
    in.annots.push_back(pdf_object::reference_to(8));
    in.rotate = 90;
    EXPECT_EQ(test::page_object_text(form_page(in)),
              "42 0 obj\r<</Type /Page /Annots [7 0 R 8 0 R] /Parent 41 0 R /MediaBox [0 0 612 792.25] "
              "/TrimBox [0 0 612 792.25] /Resources <</XObject <</P12 12 0 R >>>> /Contents [43 0 R ] "
              "/Rotate 90>>\rendobj");
    in.form = 0;
    in.annots = {};
    in.rotate = 0;
    in.tpage_font = 9;
    EXPECT_EQ(test::page_object_text(form_page(in)),
              "42 0 obj\r<</Type /Page /Parent 41 0 R /MediaBox [0 0 612 792.25] /TrimBox [0 0 612 792.25] "
              "/Resources <</Font <</Tpage 9 0 R>> /XObject <<>>>> /Contents [43 0 R ]>>\rendobj");
}

// A file around one written page: what a reader makes of the page is what
// the writer meant.
std::string file_with_page(const std::string& page_object) {
    std::vector<std::string> objects = {
        "1 0 obj\r<</Type /Catalog /Pages 3 0 R>>\rendobj",
        "",
        "3 0 obj\r<</Type /Pages /Count 1 /Kids [12 0 R]>>\rendobj",
        "4 0 obj\r<</Length 0>>\rstream\r\nendstream\rendobj",
        "5 0 obj\r<</Type /Font /Subtype /Type1 /BaseFont /Helvetica>>\rendobj",
        "",
        "7 0 obj\r<</Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 15>>\rstream\r\n0 0 10 10 re "
        "f\r\n"
        "endstream\rendobj",
        "",
        "9 0 obj\r<</Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 0>>\rstream\r\nendstream\rendobj",
        "",
        "",
        page_object,
        "13 0 obj\r<</Length 21>>\rstream\r\nq /P7 Do Q q /P9 Do Q\nendstream\rendobj",
    };
    std::string out = "%PDF-1.4\r";
    std::vector<std::size_t> offsets;
    for (const auto& o : objects) {
        offsets.push_back(out.size());
        if (!o.empty()) out += o + "\r";
    }
    const std::size_t xref = out.size();
    out += "xref\r\n0 " + std::to_string(objects.size() + 1) + "\r\n0000000000 65535 f\r\n";
    char line[32];
    for (std::size_t k = 0; k < objects.size(); ++k) {
        std::snprintf(line, sizeof line, "%010zu %05d %c\r\n", objects[k].empty() ? 0 : offsets[k],
                      objects[k].empty() ? 1 : 0, objects[k].empty() ? 'f' : 'n');
        out += line;
    }
    out += "trailer\r<</Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R>>\rstartxref\r" +
           std::to_string(xref) + "\r%%EOF\r";
    return out;
}

TEST(page_writer, a_reader_finds_the_boxes_and_resources_written) {
    test::temp_folder dir;
    new_page p = sheet({7, 9});
    p.trim = geometry::rect(8.5, 8.5, 1267.09, 898.59);
    p.rotate = 90;
    const auto file = dir.path() / "sheet.pdf";
    test::write_bytes(file, file_with_page(test::page_object_text(p)));
    EXPECT_QPDF_CHECK_OK(file);
    const auto sizes = test::pdfinfo_page_sizes(file);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width, 1275.59, 0.01);
    EXPECT_NEAR(sizes[0].height, 907.09, 0.01);
    EXPECT_EQ(sizes[0].rotate, 90);
    const auto boxes = test::run_program({"pdfinfo", "-box", file.string()});
    EXPECT_NE(boxes.output.find("TrimBox:             8.50     8.50  1267.09   898.59"), std::string::npos)
        << boxes.output;
}

// The fonts a content stream sets are the names two values before each
// "Tf" operator, read value by value as a reader of the content reads it:
// no "Tf" inside a string, an array, a dictionary or a comment counts, a
// name's "#" escapes read as their bytes, and an inline image, whose data
// are bytes, leaves the answer open.
TEST(page_writer, the_fonts_a_content_sets) {
    using namespace std::string_literals;
    using fonts = std::unordered_set<std::string>;
    const std::string long_sheet = [] {
        std::string s;
        for (int k = 0; k < 6; ++k) s += "q 1 0 0 1 32.542 673.228 cm 0 -1 1 0 0 0 cm /P4 Do\nQ\n";
        return s + "BT /Tpage 6 Tf 20 20 Td (1 / 12) Tj ET\n0 0 0 1 K\n-2.83 0 m -5.67 0 l s\n";
    }();
    const struct {
        const char* what;
        std::string content;
        std::optional<fonts> set;
    } cases[] = {
        {"one font", "BT /F1 12 Tf (Hello) Tj ET", fonts{"F1"}},
        {"nothing", "", fonts{}},
        {"no Tf at all", "q 1 0 0 1 10 20 cm /P4 Do Q 0 0 m 10 10 l S", fonts{}},
        {"several, one twice", "/F1 9 Tf /F2 9.5 Tf /F1 3 Tf", fonts{"F1", "F2"}},
        {"a long sheet", long_sheet, fonts{"Tpage"}},
        {"the same sheet, marks off", long_sheet.substr(0, long_sheet.find("BT")), fonts{}},
        {"escapes in the name", "/F#31 10 Tf /A#20B 9 Tf /x#2F#2f 1 Tf", fonts{"F1", "A B", "x//"}},
        {"a # escaping nothing stays", "/F#3 9 Tf /G#zz 9 Tf", fonts{"F#3", "G#zz"}},
        {"Tf inside a string", "(/F2 12 Tf) Tj /F1 10 Tf", fonts{"F1"}},
        {"inside nested parentheses", "(a (b /F2 1 Tf) c /F3 1 Tf) Tj /F4 2 Tf", fonts{"F4"}},
        {"past an escaped parenthesis", "(a \\) /F2 1 Tf) Tj", fonts{}},
        {"after an escaped backslash", "(a \\\\) /F2 1 Tf", fonts{"F2"}},
        {"a string that never closes", "(abc /F1 9 Tf", fonts{"F1"}},
        {"a hexadecimal string", "<2F46322031205466> Tj <ab>/F1 9 Tf", fonts{"F1"}},
        {"Tf inside an array", "[(/F2 1 Tf) -120 /F3 1 Tf (x)] TJ /F1 8 Tf", fonts{"F1"}},
        {"Tf inside a dictionary", "/Span <</ActualText (/F2 1 Tf) /F3 1 Tf /MCID 0>> BDC /F1 7 Tf EMC",
         fonts{"F1"}},
        {"an array as the size", "/F1 [1] Tf", fonts{"F1"}},
        {"a dictionary before the name", "<</A 1>> /F1 2 Tf", fonts{"F1"}},
        {"Tf in a comment", "% /F2 1 Tf\r/F1 9 Tf %/F3 1 Tf", fonts{"F1"}},
        {"a comment among the operands", "/F1 % the size next\n 12 Tf", fonts{"F1"}},
        {"a comment that ends with a CR", "%x\r/F3 5 Tf", fonts{"F3"}},
        {"odd line ends",
         "/F1\r12\rTf\r\n/F2\n\n9\fTf\t/F3\x00"
         "4\x00Tf"s,
         fonts{"F1", "F2", "F3"}},
        {"a /Tf name", "/Tf 12 Tf /F1 12 /Tf", fonts{"Tf"}},
        {"glued to a delimiter", "/F1 9 Tf(x)Tj/F2 8 Tf[(a)]TJ/F3 1 Tf<</A 1>>BDC/F4 1 Tf",
         fonts{"F1", "F2", "F3", "F4"}},
        {"the size glued to Tf", "/F1 9Tf /F2 9 Tfx /F3 9 xTf", fonts{}},
        {"no name before", "12 Tf Tf / 12 Tf (F1) 12 Tf", fonts{}},
        {"a name where the size stands", "/F2 /F1 Tf", fonts{"F2"}},
        {"a reference is one value", "/F1 3 0 R Tf", fonts{"F1"}},
        {"two numbers and an R are not one", "/F1 0 R Tf /F2 2 3 4 R Tf", fonts{}},
        {"stray closing bytes", ") ] > } { /F1 9 Tf", fonts{"F1"}},
        {"an inline image", "BI /W 1 /H 1 /BPC 8 /CS /G ID \xff\x00 EI /F1 9 Tf"s, std::nullopt},
        {"an inline image after a font", "BT /F1 9 Tf ET q BI /W 1 ID x EI Q", std::nullopt},
        {"ID alone", "/F1 9 Tf ID", std::nullopt},
        {"BI glued to a delimiter", "(x)BI", std::nullopt},
        {"BI and ID as names, in strings and comments", "/BI 1 Tf (BI ID) Tj % BI\n/ID 2 Tf",
         fonts{"BI", "ID"}},
        {"BI and ID inside longer tokens", "xBI BIx IDs /F1 2 Tf", fonts{"F1"}},
        {"BI inside an array", "[BI ID] /F1 2 Tf", fonts{"F1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(fonts_set_by(c.content), c.set) << c.what;
}

// A sheet keeps in its /Resources the fonts its content sets, and loses the
// rest, /Font with them where none is left; a content whose fonts cannot be
// read keeps them all.
TEST(page_writer, fonts_a_sheet_never_sets_are_dropped) {
    const char* page_text =
        "<</Type /Page /Resources <</Font <</Tpage 5 0 R /F1 6 0 R>> /XObject <</P4 4 0 R>>>>>>";
    const struct {
        const char* content;
        std::optional<std::vector<std::string>> kept;  // nullopt: no /Font
    } cases[] = {
        {"/P4 Do", std::nullopt},
        {"/P4 Do BT /Tpage 6 Tf ET", std::vector<std::string>{"Tpage"}},
        {"BT /F1 6 Tf ET", std::vector<std::string>{"F1"}},
        {"BT /F1 6 Tf /Tpage 6 Tf /F9 1 Tf ET", std::vector<std::string>{"Tpage", "F1"}},
        {"BI /W 1 ID x EI", std::vector<std::string>{"Tpage", "F1"}},
        {"BT /F1 6 Tf ET BI /W 1 ID x EI", std::vector<std::string>{"Tpage", "F1"}},
        {"BT /F#31 6 Tf ET", std::vector<std::string>{"F1"}},
        {"BT (/Tpage 6 Tf) Tj ET", std::nullopt},
    };
    for (const auto& c : cases) {
        pdf_object page = pdf_object::parse(page_text);
        drop_fonts_never_set(page, c.content);
        const pdf_object* resources = page.get("Resources");
        ASSERT_TRUE(resources && resources->get("XObject")) << c.content;
        const pdf_object* font = resources->get("Font");
        ASSERT_EQ(font != nullptr, c.kept.has_value()) << c.content;
        if (!font) continue;
        std::vector<std::string> keys;
        for (const dictionary_entry& e : font->entries()) keys.emplace_back(e.key);
        EXPECT_EQ(keys, *c.kept) << c.content;
    }
}

}  // namespace
// The record of where each page was drawn gives back every place as it was
// noted, in order, however many sheets share a layout's cells: the cells
// of a long run of sheets, a cell clipped on one sheet only, a look last
// seen long before, and numbers no short form writes.
TEST(page_places, every_place_reads_back_as_it_was_noted) {
    using orvane::geometry::rect;
    using orvane::pdf::drawn_source;
    using orvane::pdf::page_places;
    using orvane::pdf::placement;
    const rect media(0, 0, 842, 595);
    const std::vector<drawn_source> cells = {
        {10, placement{0.5, 0, 0, 0.5, 0, 0}, std::nullopt},
        {11, placement{0.5, 0, 0, 0.5, 421, 0}, std::nullopt},
        {12, placement{0, 0.5, -0.5, 0, 421.1234567, 297.5}, rect(0, 0, 400, 300)}};
    page_places places;
    std::vector<page_places::place> noted;
    const auto note = [&](std::int64_t sheet, const std::vector<drawn_source>& shows) {
        places.note(sheet, media, shows);
        for (const drawn_source& d : shows)
            noted.push_back({sheet, d.form, d.matrix, d.clip ? d.clip->intersect(media) : media});
    };
    std::vector<drawn_source> unique;
    for (int k = 0; k < 100; ++k)
        unique.push_back({20 + k, placement{1, 0, 0, 1, static_cast<double>(k) / 3, -0.0}, std::nullopt});
    note(1000, unique);
    for (std::int64_t sheet = 1; sheet <= 300; ++sheet) {
        std::vector<drawn_source> shows = cells;
        if (sheet == 150) shows[1].clip = rect(421, 0, 600, 100);
        for (drawn_source& d : shows) d.form += sheet * 3;
        note(sheet, shows);
    }
    // The first unique look again, past the few looked through.
    note(2000, {unique.front()});
    ASSERT_EQ(places.size(), noted.size());
    for (std::size_t k = 0; k < noted.size(); ++k) {
        const page_places::place got = places[k];
        EXPECT_EQ(got.sheet, noted[k].sheet) << k;
        EXPECT_EQ(got.form, noted[k].form) << k;
        EXPECT_TRUE(got.matrix == noted[k].matrix) << k;
        EXPECT_TRUE(got.visible == noted[k].visible) << k;
        EXPECT_EQ(std::signbit(got.matrix.f), std::signbit(noted[k].matrix.f)) << k;
    }
    // Tiles: each page shown on sheets of its own in turn, a look each,
    // the looks the same for every page; a page cut short, a sheet that
    // goes back, and a sheet of two pages break the run (the first tile
    // ends the run of the place before, whose steps it sets, and the
    // sheet that goes back takes the first of the two pages after it).
    const std::size_t before = places.size(), runs_before = places.runs();
    std::vector<drawn_source> tile_looks;
    for (int t = 0; t < 15; ++t)
        tile_looks.push_back({0, placement{1, 0, 0, 1, -100.0 * t, -50.0 * t}, rect(10, 10, 90, 90)});
    std::int64_t sheet = 5000;
    for (std::int64_t page = 0; page < 200; ++page) {
        const int shown = page == 7 ? 9 : 15;
        for (int t = 0; t < shown; ++t) {
            drawn_source d = tile_looks[static_cast<std::size_t>(t)];
            d.form = 40 + page;
            note(sheet++, {d});
        }
    }
    note(sheet - 1, {tile_looks[3]});
    note(sheet, {tile_looks[0], tile_looks[1]});
    EXPECT_EQ(places.runs() - runs_before, 202u);
    // Copies: each sheet repeats one page in a few looks, the looks the
    // same for every sheet, one run a sheet; a look out of turn, and a
    // page shown on the sheet after in the next look, break the run, as
    // does a run of tiles that goes back to its last sheet.
    const std::size_t copies_before = places.runs();
    for (std::int64_t page = 0; page < 100; ++page) {
        std::vector<drawn_source> copies;
        for (int t = 0; t < (page == 3 ? 2 : 4); ++t) {
            copies.push_back(tile_looks[static_cast<std::size_t>(t)]);
            copies.back().form = 300 + page;
        }
        if (page == 5) std::swap(copies[1], copies[2]);
        note(sheet++, copies);
    }
    drawn_source next = tile_looks[4];
    next.form = 399;
    note(sheet, {next});
    note(sheet + 1, {tile_looks[0], tile_looks[1]});
    note(sheet + 2, {tile_looks[2]});
    drawn_source tile = tile_looks[0];
    tile.form = 5;
    note(sheet + 3, {tile});
    tile = tile_looks[1];
    tile.form = 5;
    note(sheet + 4, {tile});
    tile = tile_looks[2];
    tile.form = 5;
    note(sheet + 4, {tile});
    EXPECT_EQ(places.runs() - copies_before, 105u);
    ASSERT_EQ(places.size(), noted.size());
    for (std::size_t k = before; k < noted.size(); ++k) {
        const page_places::place got = places[k];
        EXPECT_EQ(got.sheet, noted[k].sheet) << k;
        EXPECT_EQ(got.form, noted[k].form) << k;
        EXPECT_TRUE(got.matrix == noted[k].matrix) << k;
        EXPECT_TRUE(got.visible == noted[k].visible) << k;
    }
    // Copies: each page once on a sheet of its own, the sheets and pages
    // numbered in step, one look: one run, however many.
    const std::size_t copies_from = places.size(), copies_runs = places.runs();
    for (std::int64_t k = 0; k < 1000; ++k) note(9000 + 2 * k, {{60 + k, placement{}, std::nullopt}});
    note(9000 + 2 * 1000, {{60, placement{}, std::nullopt}});
    EXPECT_EQ(places.runs() - copies_runs, 2u);
    ASSERT_EQ(places.size(), noted.size());
    for (std::size_t k = copies_from; k < noted.size(); ++k) {
        const page_places::place got = places[k];
        EXPECT_EQ(got.sheet, noted[k].sheet) << k;
        EXPECT_EQ(got.form, noted[k].form) << k;
        EXPECT_TRUE(got.matrix == noted[k].matrix) << k;
    }

    EXPECT_EQ(places.order_size(), 0u);
    places.note_tree({3, 1, 2});
    EXPECT_EQ(places.order(), (std::vector<std::int64_t>{3, 1, 2}));
    // A tree of sheets numbered in step, the first moved last (a cover),
    // is held in two runs.
    std::vector<std::int64_t> kids;
    for (std::int64_t k = 1; k < 1000; ++k) kids.push_back(100 + 2 * k);
    kids.push_back(100);
    places.note_tree(kids);
    EXPECT_EQ(places.order_runs(), 2u);
    EXPECT_EQ(places.order(), kids);
}

}  // namespace orvane::pdf
