// The appearance writer: what it draws for each kind of field, when it
// draws in place of an appearance the widget carries, and which font a
// value is set in.
#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "pdf/fields/field_appearance.h"
#include "pdf/fields/form_annotations.h"
#include "pdf/lexer.h"
#include "pdf/page/fonts.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/writer_test_support.h"
#include "support/pdf_builder.h"

namespace orvane::pdf {
namespace {

// One page whose one widget has `body` (plus /Rect [0 0 w h]), in a form
// with `form` entries beside /Fields. {S} in the body stands for an
// appearance stream, {FONT} in the form for an embedded TrueType font
// object that has glyphs for the capitals only.
struct one_widget {
    // The pages as read; `draw` passes their reader state to the appearance writer on each call.
    test::read_pages r;
    // The widget's dictionary as text, copied out of the file that was read. `draw` parses it anew
    // on each call.
    std::string widget;
    // Reference to the embedded font /Caps, such as "4 0 R", kept so that a test can tell whether
    // the writer chose this very object.
    std::string font_ref;
    // The form's defaults as read from the catalog. A test may replace them before it draws.
    form_defaults form;
};

// Builds the file, reads it back and fills `w`. It returns void because a fatal gtest assertion
// may only stand in a void function. Such a failure leaves this helper but not the test that
// called it, which then goes on with an empty widget text. `rect` sets the widget's /Rect alone:
// the size to draw at is handed to `draw` apart from it.
void read_widget(one_widget& w, const std::string& body, const std::string& form,
                 const std::string& rect = "0 0 150 20") {
    test::pdf_builder b;
    // Stands in for an appearance the widget already has; its content shows no text. It is added
    // even when the body has no {S}, so the objects are the same for all callers.
    const int s = b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 150 20]", "BT ET");
    // The font program is four bytes long and holds no glyphs, so what the font covers can be told
    // only from /FirstChar, /LastChar and /Widths.
    const int file = b.add_stream("/Length1 4", "true");
    const int descriptor = b.add_object(
        "<< /Type /FontDescriptor /FontName /Caps /Flags 32 /Ascent 800 "
        "/Descent -200 /FontFile2 " +
        std::to_string(file) + " 0 R >>");
    std::string widths;
    // One width for each code from 32 to 90, 59 in all: 600 for the blank and for A to Z (65 to
    // 90), 0 for the 32 codes between them. Small letters start at 97, past /LastChar, so they
    // have no width at all.
    for (int c = 32; c <= 90; ++c) widths += c == 32 || c >= 65 ? "600 " : "0 ";
    const int font = b.add_object(
        "<< /Type /Font /Subtype /TrueType /BaseFont /Caps /Encoding /WinAnsiEncoding "
        "/FirstChar 32 /LastChar 90 /Widths [" +
        widths + "] /FontDescriptor " + std::to_string(descriptor) + " 0 R >>");
    w.font_ref = std::to_string(font) + " 0 R";
    auto put = [](std::string text, const std::string& key, const std::string& value) {
        // The search starts again at the front after each replacement, so a value must not contain
        // its own key or the loop would not end. The values used here are references such as "7 0
        // R".
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key))
            text.replace(at, key.size(), value);
        return text;
    };
    // Field and widget are one dictionary: the same object is listed in the page's /Annots and in
    // the form's /Fields. It is added before the page because both lists need its number.
    const int a = b.add_object("<< /Type /Annot /Subtype /Widget /F 4 /Rect [" + rect + "] " +
                               put(body, "{S}", std::to_string(s) + " 0 R") + " >>");
    test::page_spec page;
    page.media = test::box{0, 0, 300, 200};
    page.extra = "/Annots [" + std::to_string(a) + " 0 R]";
    b.add_page(page);
    // Not embedded, so the writer can use it for its name alone: it shows that a /DR entry called
    // /Typewriter is judged by its /BaseFont.
    const int courier = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    // "/T#69mes-Bold" is Times-Bold, escaped.
    const int escaped = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /T#69mes-Bold >>");
    // An embedded fixed-width font that lacks the small letters.
    const int fixed_descriptor = b.add_object(
        "<< /Type /FontDescriptor /FontName /Fixed /Flags 33 /Ascent 800 /Descent -200 /FontFile2 " +
        std::to_string(file) + " 0 R >>");
    // Shares the widths of /Caps and so covers the same characters. Its descriptor's /Flags are 33
    // where those of /Caps are 32: the added 1 is the fixed-pitch bit, which is what marks it as
    // fixed-width, as its name is no standard one.
    const int fixed = b.add_object(
        "<< /Type /Font /Subtype /TrueType /BaseFont /Fixed /Encoding /WinAnsiEncoding "
        "/FirstChar 32 /LastChar 90 /Widths [" +
        widths + "] /FontDescriptor " + std::to_string(fixed_descriptor) + " 0 R >>");
    // A placeholder that the form does not use is simply not found, so a form may name none, some
    // or all of the four fonts.
    std::string acro = put(form, "{FONT}", w.font_ref);
    acro = put(acro, "{COURIER}", std::to_string(courier) + " 0 R");
    acro = put(acro, "{ESCAPED}", std::to_string(escaped) + " 0 R");
    acro = put(acro, "{FIXED}", std::to_string(fixed) + " 0 R");
    b.set_catalog_extra("/AcroForm << /Fields [" + std::to_string(a) + " 0 R] " + acro + " >>");
    test::read_with_pages(w.r, b.build());
    ASSERT_TRUE(w.r.read.ok);
    // The text is copied into a string of its own, and the defaults below come from the same
    // reader state, so widget and form belong to one file.
    w.widget = std::string(object_value(find_object(w.r.read.state, a)));
    w.form = read_form_defaults(w.r.read.state);
}

// /Helv refers to object 99, which `read_widget` does not make, so there is no font dictionary to
// go by and the face follows from the name. Size 0 in /DA asks for a size that fits the box.
const std::string helv = "/DR << /Font << /Helv 99 0 R >> >> /DA (/Helv 0 Tf 0 g)";
// Must stay below `helv`: strings at namespace scope are initialised in the order they are defined
// in a file, and this one is built from the other.
const std::string needed = helv + " /NeedAppearances true";

// `has_appearance`, `width` and `height` are the caller's word and are not taken from the widget's
// /AP or /Rect. A test can therefore draw one widget at several sizes, or claim an appearance that
// the body does not carry.
std::optional<field_drawing> draw(one_widget& w, bool has_appearance, double width = 150,
                                  double height = 20) {
    return field_appearance(w.r.read.state, parse_object_text(w.widget).value, w.form, has_appearance, width,
                            height);
}

// Counts matches that do not overlap. `word` must not be empty, since the search moves on by its
// length.
int count_of(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++n;
    return n;
}

// The x of the text line that shows `word`: "1 0 0 1 x y Tm (word) Tj".
struct line_at {
    // -1 means that the word was not found. Tests compare with it exactly, which works because it
    // is a set value and not a computed one.
    double x = -1, y = -1;
};
line_at line_of(const std::string& content, const std::string& word) {
    // The brackets make this match a whole shown string: "ONE" is not found in "(ONE TWO)". A word
    // that is shown more than once gives its first place.
    const std::size_t at = content.find("(" + word + ")");
    if (at == std::string::npos) return {};
    // Searching backwards from the word takes the matrix nearest before it, not that of an earlier
    // line.
    const std::size_t tm = content.rfind("1 0 0 1 ", at);
    line_at out;
    if (std::sscanf(content.c_str() + tm, "1 0 0 1 %lf %lf Tm", &out.x, &out.y) != 2) return {};
    return out;
}

TEST(FieldAppearance, WhenTheWriterDraws) {
    struct row {
        const char* name;
        std::string body;
        std::string form;
        bool has_appearance;
        bool draws;
    };
    const std::string tx = "/FT /Tx /T (a) /V (VALUE) /DA (/Helv 10 Tf 0 g)";
    const std::string tick = "/FT /Btn /T (b) /V /Yes /DA (/ZaDb 0 Tf 0 g) ";
    // Text and choice fields are drawn when they have no appearance or when the form sets
    // /NeedAppearances. A check box that is on is drawn only when it has none, whatever the form
    // asks. Push buttons (/Ff 65536) and signatures are left alone, as is a check box with /AS
    // /Off or no /AS. Two rows claim an appearance without an /AP in the body: the flag is what
    // counts.
    const std::vector<row> rows = {
        {"text without appearance", tx, helv, false, true},
        {"text with its appearance", tx + " /AP << /N {S} >>", helv, true, false},
        {"text whose form asks for fresh ones", tx + " /AP << /N {S} >>", needed, true, true},
        {"choice whose form asks for fresh ones", "/FT /Ch /Ff 131072 /T (c) /V (ONE) /Opt [(ONE)]", needed,
         true, true},
        {"check box on without appearance", tick + "/AS /Yes", helv, false, true},
        {"check box on, form asking for fresh ones", tick + "/AS /Yes", needed, true, false},
        {"check box off", tick + "/AS /Off", helv, false, false},
        {"check box without a state", tick, helv, false, false},
        {"push button", "/FT /Btn /Ff 65536 /T (p) /AS /Yes", helv, false, false},
        {"signature field", "/FT /Sig /T (s)", helv, false, false},
        {"no form in the catalog", tx, "", false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        one_widget w;
        if (r.form.empty()) {
            // A file whose catalog has no /AcroForm: the widget is read alone.
            read_widget(w, r.body, helv);
            // The file still has its /AcroForm; blank defaults are what makes this case. The
            // writer must therefore decline on the strength of the defaults it is given.
            w.form = form_defaults{};
        } else {
            read_widget(w, r.body, r.form);
        }
        const auto got = draw(w, r.has_appearance);
        // Fatal, so the first row that differs ends the whole test; the trace names it.
        ASSERT_EQ(got.has_value(), r.draws);
        if (got) {
            EXPECT_FALSE(got->content("F1").empty());
        }
    }
}

TEST(FieldAppearance, TextFieldsAlignWrapAndFillTheirCells) {
    // Expected places are measured with the metrics of open_sans, the face that /Helv text is set
    // in here. If /Helv were mapped to another face, the sums below would no longer hold.
    const font_metrics& m = metrics_of(font_face::open_sans);
    auto width = [&](const std::string& word, double size) { return m.width_1252(word, size); };
    {
        SCOPED_TRACE("alignment");
        for (const int q : {0, 1, 2}) {
            one_widget w;
            read_widget(w, "/FT /Tx /T (a) /V (VALUE) /Q " + std::to_string(q) + " /DA (/Helv 10 Tf 0 g)",
                        helv);
            const auto d = draw(w, false);
            ASSERT_TRUE(d);
            // The widths used below hold for an embedded face only, so the value must not be set
            // in a font of the form's own.
            ASSERT_TRUE(d->face);
            const std::string content = d->content("F1");
            EXPECT_NE(content.find("/F1 10 Tf"), std::string::npos) << content;
            const line_at at = line_of(content, "VALUE");
            // Without a border the value keeps 2 from either side of the 150 wide box: it starts
            // at 2, is centred about 75, or ends at 148. The baseline is the same for all three.
            const double want = q == 0   ? 2
                                : q == 1 ? (150 - width("VALUE", 10)) / 2
                                         : 148 - width("VALUE", 10);
            EXPECT_NEAR(at.x, want, 0.01) << "Q " << q;
            EXPECT_NEAR(at.y, 6, 0.01);
        }
    }
    {
        SCOPED_TRACE("the form's alignment");
        one_widget w;
        // The widget has neither /Q nor /DA, so both come from the form. The size is then 0 and
        // gets fitted, which is why only a rough bound is checked; set to the left, the value
        // would start at 2.
        read_widget(w, "/FT /Tx /T (a) /V (VALUE)", helv + " /Q 2");
        const auto d = draw(w, false);
        ASSERT_TRUE(d);
        EXPECT_GT(line_of(d->content("F1"), "VALUE").x, 50);
    }
    {
        SCOPED_TRACE("multi-line");
        one_widget w;
        // "\\r" reaches the file as the PDF escape for a carriage return, so THREE starts a new
        // line by force, while TWO moves down only because the box is narrow.
        read_widget(w, "/FT /Tx /T (m) /V (ONE TWO\\rTHREE) /Ff 4096 /DA (/Helv 10 Tf 0 g)", helv);
        // A box that holds "ONE" but not "ONE TWO".
        const double box = width("ONE", 10) + 4 + (width("ONE TWO", 10) - width("ONE", 10)) / 2;
        // The 4 in the box's width is the margin of 2 on both sides. Half of what " TWO" adds is
        // then too little for "ONE TWO" but leaves "ONE" room to spare, whatever the face's widths
        // are.
        const auto d = draw(w, false, box, 50);
        ASSERT_TRUE(d);
        const std::string content = d->content("F1");
        const line_at one = line_of(content, "ONE"), two = line_of(content, "TWO"),
                      three = line_of(content, "THREE");
        // The first baseline lies 3 plus the font size below the top, and lines are one font size
        // apart: 37, 27 and 17 in this box of 50.
        EXPECT_NEAR(one.y, 50 - 3 - 10, 0.01) << content;
        EXPECT_NEAR(two.y, one.y - 10, 0.01);
        EXPECT_NEAR(three.y, two.y - 10, 0.01);
        EXPECT_NEAR(two.x, 2, 0.01);
    }
    {
        SCOPED_TRACE("a multi-line value of two million characters");
        one_widget w;
        read_widget(
            w, "/FT /Tx /T (h) /V (" + std::string(2'000'000, 'W') + ") /Ff 4096 /DA (/Helv 0 Tf 0 g)", helv);
        const auto d = draw(w, false, 100, 40);
        ASSERT_TRUE(d);
        // One word without a break, at a fitted size. What is written must be bounded by the 100
        // by 40 box and not by the length of the value, or a page could grow by megabytes for text
        // that nobody sees.
        EXPECT_LT(d->content("F1").size(), 2000u);
    }
    {
        SCOPED_TRACE("comb");
        one_widget w;
        read_widget(w, "/FT /Tx /T (c) /V (ABCDE) /Ff 16777216 /MaxLen 4 /DA (/Helv 10 Tf 0 g)", helv);
        const auto d = draw(w, false, 80, 20);
        ASSERT_TRUE(d);
        const std::string content = d->content("F1");
        for (int k = 0; k < 4; ++k) {
            const std::string c(1, static_cast<char>('A' + k));
            // /MaxLen 4 splits the 80 wide box into cells of 20 with their centres at 10, 30, 50
            // and 70. Each letter is centred by its own width, so C starts at 50 less half the
            // width of C.
            EXPECT_NEAR(line_of(content, c).x, 10 + 20 * k - width(c, 10) / 2, 0.01) << c;
        }
        // Past /MaxLen nothing is shown.
        EXPECT_EQ(line_of(content, "E").x, -1);
    }
    {
        SCOPED_TRACE("size 0 fits the box");
        one_widget w;
        read_widget(w, "/FT /Tx /T (z) /V (A LONG VALUE OF MANY WORDS) /DA (/Helv 0 Tf 0 g)", helv);
        const auto d = draw(w, false, 150, 20);
        ASSERT_TRUE(d);
        const std::string content = d->content("F1");
        double size = 0;
        const std::size_t tf = content.find("/F1 ");
        ASSERT_EQ(std::sscanf(content.c_str() + tf, "/F1 %lf Tf", &size), 1);
        // 146 is the box's 150 less 2 on both sides; the 0.01 allows for the rounding of the size
        // as written. The lower bound below keeps a size too small to read from passing.
        EXPECT_LE(width("A LONG VALUE OF MANY WORDS", size), 146.01);
        EXPECT_GT(size, 4);
    }
    {
        SCOPED_TRACE("password");
        one_widget w;
        read_widget(w, "/FT /Tx /T (p) /V (SECRET) /Ff 8192 /DA (/Helv 10 Tf 0 g) /AP << /N {S} >>", needed);
        const auto d = draw(w, true);
        // There must be a drawing, though an empty one. Having none would mean that the writer
        // does not draw in place of the widget's /AP, and that appearance might show the password.
        ASSERT_TRUE(d);
        EXPECT_EQ(d->content("F1"), "");
    }
    {
        SCOPED_TRACE("escapes and Windows-1252");
        one_widget w;
        // "(Café)" in UTF-16: the brackets escaped, the é one byte.
        read_widget(w, "/FT /Tx /T (e) /V <FEFF002800430061006600E90029> /DA (/Helv 10 Tf 0 g)", helv);
        const auto d = draw(w, false);
        ASSERT_TRUE(d);
        // In the file's UTF-16 string, 00E9 is the é, which becomes the single byte E9. The
        // backslash after \xE9 also ends that C++ escape, which would otherwise take in any hex
        // digits that follow.
        EXPECT_NE(d->content("F1").find("(\\(Caf\xE9\\)) Tj"), std::string::npos) << d->content("F1");
    }
}

TEST(FieldAppearance, ChoicesShowTheirValueOrTheVisibleOptions) {
    {
        SCOPED_TRACE("combo box shows the text of its value");
        one_widget w;
        // Each /Opt pair holds the value to store and the text to show. /V is "b", so the field
        // must show SECOND and not "b".
        read_widget(
            w, "/FT /Ch /Ff 131072 /T (c) /V (b) /Opt [[(a) (FIRST)] [(b) (SECOND)]] /DA (/Helv 10 Tf 0 g)",
            helv);
        const auto d = draw(w, false);
        ASSERT_TRUE(d);
        const std::string content = d->content("F1");
        EXPECT_EQ(count_of(content, "(SECOND)"), 1) << content;
        EXPECT_EQ(count_of(content, "(FIRST)"), 0);
    }
    {
        SCOPED_TRACE("list box from its top index, the chosen on a highlight");
        one_widget w;
        read_widget(w,
                    "/FT /Ch /T (l) /V [(TWO) (FOUR)] /TI 1 /Opt [(ONE) (TWO) (THREE) (FOUR) (FIVE)] "
                    "/DA (/Helv 10 Tf 0 g)",
                    helv);
        // Rows are 11 high, so a box of 34 has room for three. /TI 1 skips ONE, and the rows shown
        // are TWO, THREE and FOUR with their baselines at 23, 12 and 1.
        const auto d = draw(w, false, 80, 34);
        ASSERT_TRUE(d);
        const std::string content = d->content("F1");
        EXPECT_EQ(count_of(content, "(ONE)"), 0) << content;
        EXPECT_NEAR(line_of(content, "TWO").y, 34 - 11, 0.01);
        EXPECT_NEAR(line_of(content, "THREE").y, 34 - 22, 0.01);
        EXPECT_NEAR(line_of(content, "FOUR").y, 34 - 33, 0.01);
        // One highlight behind each chosen option, filled before the text.
        EXPECT_EQ(count_of(content, " re f "), 2);
        EXPECT_LT(content.find(" re f "), content.find("BT"));
    }
}

// Backgrounds and borders as viewers draw them: the background over the
// whole box, then the border inside it by its style, all before the value.
TEST(FieldAppearance, FramesAndBackgroundsGoUnderTheValue) {
    struct row {
        const char* name;
        std::string look;
        std::vector<std::string> want;  // in this order, before "/Tx BMC"
        // Follows from the border's width alone, even for a border that is only a line at the
        // foot.
        double inset;                   // where the value starts: 2 + the border's width
    };
    const std::string colours = "/MK << /BC [1 0 0] /BG [0.8 0.9 1] >> ";
    // A stroke is centred on its path, so the frame is moved in by half its width: width 3 gives
    // 1.5 1.5 147 17, whose outer edge is the box itself. Beveled and inset borders are two filled
    // shapes, one along the left and top, one along the bottom and right. They take the border
    // colour mixed halfway with white (1 0 0 becomes 1 0.5 0.5) and halved (0.5 0 0); inset swaps
    // the two.
    const std::vector<row> rows = {
        {"solid, width 1 by default",
         colours,
         {"0.8 0.9 1 rg 0 0 150 20 re f", "1 0 0 RG 1 w 0.5 0.5 149 19 re S"},
         1},
        {"solid, width 3", colours + "/BS << /W 3 /S /S >>", {"1 0 0 RG 3 w 1.5 1.5 147 17 re S"}, 3},
        {"dashed", colours + "/BS << /W 1 /S /D /D [3 2] >>", {"[3 2] 0 d 1 0 0 RG 1 w"}, 1},
        {"beveled",
         colours + "/BS << /W 2 /S /B >>",
         {"1 0.5 0.5 rg 0 0 m 0 20 l 150 20 l 148 18 l 2 18 l 2 2 l f",
          "0.5 0 0 rg 0 0 m 150 0 l 150 20 l 148 18 l 148 2 l 2 2 l f"},
         2},
        {"inset",
         colours + "/BS << /W 1 /S /I >>",
         {"0.5 0 0 rg 0 0 m 0 20 l", "1 0.5 0.5 rg 0 0 m 150 0 l"},
         1},
        {"underline", colours + "/BS << /W 1 /S /U >>", {"1 0 0 RG 1 w 0 0.5 m 150 0.5 l S"}, 1},
        {"the old /Border array", colours + "/Border [0 0 2]", {"1 0 0 RG 2 w 1 1 148 18 re S"}, 2},
        {"a dashed /Border array", colours + "/Border [0 0 1 [4]]", {"[4] 0 d 1 0 0 RG 1 w"}, 1},
        {"a border without a colour of its own",
         "/MK << /BG [0.5] >> /BS << /W 1 >>",
         {"0.5 g 0 0 150 20 re f", "0.5 G 1 w"},
         1},
        {"CMYK", "/MK << /BC [0 1 1 0] >> ", {"0 1 1 0 K 1 w"}, 1},
        {"width 0", colours + "/BS << /W 0 >>", {"0.8 0.9 1 rg 0 0 150 20 re f"}, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        one_widget w;
        read_widget(w, "/FT /Tx /T (a) /V (VALUE) /DA (/Helv 10 Tf 0 g) " + r.look, needed);
        const auto d = draw(w, false);
        ASSERT_TRUE(d);
        const std::string content = d->content("F1");
        std::size_t at = 0;
        for (const std::string& part : r.want) {
            // Each search starts where the last part was found, so the parts must come in the
            // order listed and not merely be present.
            at = content.find(part, at);
            ASSERT_NE(at, std::string::npos) << part << " in " << content;
        }
        // `at` now holds the place of the last part, so this puts the whole frame before the
        // value. The next check makes sure that no frame is stroked again after it.
        EXPECT_LT(at, content.find("/Tx BMC")) << content;
        EXPECT_EQ(content.find(" re S", content.find("/Tx BMC")), std::string::npos) << content;
        EXPECT_NEAR(line_of(content, "VALUE").x, 2 + r.inset, 0.01) << content;
    }
    {
        SCOPED_TRACE("no colours: no frame");
        one_widget w;
        // /BS gives a width but there is no /MK, hence no colour to draw a border in. The content
        // must then start with the value itself.
        read_widget(w, "/FT /Tx /T (a) /V (VALUE) /DA (/Helv 10 Tf 0 g) /BS << /W 2 >>", needed);
        const auto d = draw(w, false);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->content("F1").find("/Tx BMC"), 0u) << d->content("F1");
    }
    // Empty fields in frames print their frames, and only them.
    for (const std::string& empty :
         {std::string("/FT /Tx /T (e) /DA (/Helv 10 Tf 0 g)"), std::string("/FT /Tx /T (e) /V ()"),
          std::string("/FT /Tx /T (p) /V (SECRET) /Ff 8192"), std::string("/FT /Ch /Ff 131072 /T (c)"),
          std::string("/FT /Btn /T (t) /AS /Off")}) {
        SCOPED_TRACE(empty);
        one_widget w;
        read_widget(w, empty + " /MK << /BC [1 0 0] >>", needed);
        const auto d = draw(w, false);
        ASSERT_TRUE(d);
        // With no text to show, no font is needed, and `content` can be given an empty resource
        // name.
        EXPECT_FALSE(d->uses_font());
        // The exact match also covers the password: its frame is drawn, but nothing tells that it
        // has a value. The check box that is off draws nothing without a frame, yet gets one here
        // because /MK asks for it.
        EXPECT_EQ(d->content(""), "q 1 0 0 RG 1 w 0.5 0.5 149 19 re S Q ");
    }
    {
        SCOPED_TRACE("a radio button's border is round");
        one_widget w;
        read_widget(w, "/FT /Btn /Ff 49152 /T (r) /AS /One /MK << /BC [0 0 1] >>", needed);
        const auto d = draw(w, false, 14, 14);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->content("").find(" re S"), std::string::npos) << d->content("");
        // "s" closes the path and strokes it, as a circle made of curves needs; a square frame
        // would have shown up as " re S" above.
        EXPECT_NE(d->content("").find(" s Q"), std::string::npos) << d->content("");
    }
}

// The widgets of one form are drawn in turn through the same form: each
// keeps its own appearance string, font, colours and border, whatever the
// widgets before it read, and a value changed in memory is drawn as it now
// stands.
TEST(FieldAppearance, WidgetsOfOneFormKeepTheirOwnLooks) {
    one_widget w;
    read_widget(w, "/FT /Tx /T (a) /V (VALUE)",
                "/DR << /Font << /Helv 99 0 R >> >> /DA (/Helv 12 Tf 0 g) /NeedAppearances true");
    // The reader must have set aside object numbers for the embedded faces, as all the drawings
    // below are made through this one reader state.
    ASSERT_GT(w.r.read.state.field_fonts, 0);
    struct row {
        const char* name;
        std::string look;
        std::vector<std::string> want;
        std::size_t face;
    };
    // The first and third rows mean the same and differ only in their blanks, so they must give
    // the same drawing. The last has no look of its own and must fall back to the form's 12 point
    // black, not to what the row before it used.
    const std::vector<row> rows = {
        {"red text in a blue frame",
         "/DA (/Helv 10 Tf 1 0 0 rg) /MK << /BC [0 0 1] >>",
         {"0 0 1 RG 1 w 0.5 0.5 149 19 re S", "BT 1 0 0 rg /F1 10 Tf"},
         0},
        {"grey serif text on yellow, a wide green border",
         "/DA (/TiBo 8 Tf 0.5 g) /MK << /BC [0 1 0] /BG [1 1 0] >> /BS << /W 3 >>",
         {"1 1 0 rg 0 0 150 20 re f", "0 1 0 RG 3 w 1.5 1.5 147 17 re S", "BT 0.5 g /F1 8 Tf"},
         3},
        {"the same strings written with other blanks",
         "/DA (/Helv  10 Tf 1 0 0 rg) /MK <</BC [0 0 1]>>",
         {"0 0 1 RG 1 w 0.5 0.5 149 19 re S", "BT 1 0 0 rg /F1 10 Tf"},
         0},
        {"no frame, the form's own string", "", {"/Tx BMC q 1 1 148 18 re W n BT 0 g /F1 12 Tf"}, 0},
    };
    // Each look twice, in turn, so every one is met after another.
    for (int round = 0; round < 2; ++round) {
        for (const row& r : rows) {
            SCOPED_TRACE(std::string(r.name) + (round ? ", again" : ""));
            // Only the look changes from row to row. The text is parsed directly and never was in
            // the file, while the reader state and the form's defaults are shared by all rows.
            const std::string text =
                "<< /Type /Annot /Subtype /Widget /F 4 /FT /Tx /T (a) /V (VALUE) /Rect [0 0 150 20] " +
                r.look + " >>";
            const auto d =
                field_appearance(w.r.read.state, parse_object_text(text).value, w.form, false, 150, 20);
            ASSERT_TRUE(d);
            const std::string content = d->content("F1");
            std::size_t at = 0;
            for (const std::string& part : r.want) {
                at = content.find(part, at);
                ASSERT_NE(at, std::string::npos) << part << " in " << content;
            }
            // A look holds /BC once or not at all, so this asks for exactly one frame or none. A
            // frame left over from the widget before would be one too many.
            EXPECT_EQ(count_of(content, " re S"), count_of(r.look, "/BC")) << content;
            ASSERT_TRUE(d->face);
            EXPECT_EQ(*d->face, r.face);
        }
    }
    {
        SCOPED_TRACE("a frame changed in memory after its text was drawn");
        pdf_object widget =
            parse_object_text(
                "<< /Type /Annot /Subtype /Widget /F 4 /FT /Tx /T (a) /V (VALUE) /Rect [0 0 150 20] "
                "/DA (/Helv 10 Tf 1 0 0 rg) /MK << /BC [0 0 1] >> >>")
                .value;
        // The text parsed above has the same /DA and /MK strings as the first row, which was
        // already drawn with a blue frame. After the edit the frame must be 0 1 1, so a result
        // remembered by the source text must not be used again.
        widget.edit("MK")->set("BC", pdf_object::parse("[0 1 1]"));
        const auto d = field_appearance(w.r.read.state, widget, w.form, false, 150, 20);
        ASSERT_TRUE(d);
        EXPECT_NE(d->content("F1").find("0 1 1 RG 1 w"), std::string::npos) << d->content("F1");
    }
}

// A widget's own turn (/MK /R, counterclockwise): the value is laid out in
// the box turned, its width and height swapped for a quarter turn, and the
// drawing carries the matrix that sets that frame onto the box.
TEST(FieldAppearance, TheWidgetsOwnTurnLaysTheValueOutInItsTurnedFrame) {
    const font_metrics& m = metrics_of(font_face::open_sans);
    struct row {
        int r;
        std::array<double, 6> matrix;
        double width, height;  // the frame
    };
    // Turns count modulo 360: -90 acts as 270 and 450 as 90. A turn that is no multiple of 90,
    // such as 45, is taken as none. The last two numbers of each matrix are 0 because this matrix
    // only turns; the shift onto the box is made later, for the page.
    const std::vector<row> rows = {{0, {1, 0, 0, 1, 0, 0}, 20, 150},     {90, {0, 1, -1, 0, 0, 0}, 150, 20},
                                   {180, {-1, 0, 0, -1, 0, 0}, 20, 150}, {270, {0, -1, 1, 0, 0, 0}, 150, 20},
                                   {-90, {0, -1, 1, 0, 0, 0}, 150, 20},  {450, {0, 1, -1, 0, 0, 0}, 150, 20},
                                   {45, {1, 0, 0, 1, 0, 0}, 20, 150}};
    for (const row& r : rows) {
        SCOPED_TRACE("/R " + std::to_string(r.r));
        one_widget w;
        // A box 20 wide and 150 high, as a form maker sets one on a page
        // turned a quarter.
        read_widget(
            w,
            "/FT /Tx /T (a) /V (VALUE) /Q 1 /DA (/Helv 10 Tf 0 g) /MK << /R " + std::to_string(r.r) + " >>",
            needed, "0 0 20 150");
        // These are the box's own width and height, not yet turned. The writer does the swapping,
        // so a caller must not swap them first.
        const auto d = draw(w, false, 20, 150);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->matrix, r.matrix);
        EXPECT_EQ(d->width, r.width);
        EXPECT_EQ(d->height, r.height);
        const std::string content = d->content("F1");
        // The clip lies 1 inside the frame on all sides: 1 1 148 18 for a quarter turn of this
        // box, 1 1 18 148 otherwise.
        EXPECT_NE(content.find("1 1 " + std::to_string(static_cast<int>(r.width) - 2) + " " +
                               std::to_string(static_cast<int>(r.height) - 2) + " re W n"),
                  std::string::npos)
            << content;
        if (r.width == 150) {
            // These are the numbers of the centred value in an upright 150 by 20 box: within its
            // frame the layout knows nothing of the turn.
            EXPECT_NEAR(line_of(content, "VALUE").x, (150 - m.width_1252("VALUE", 10)) / 2, 0.01);
            EXPECT_NEAR(line_of(content, "VALUE").y, 6, 0.01);
        }
    }
    {
        SCOPED_TRACE("multi-line wraps across the turned frame");
        one_widget w;
        read_widget(w, "/FT /Tx /T (m) /V (ONE TWO THREE) /Ff 4096 /DA (/Helv 10 Tf 0 g) /MK << /R 90 >>",
                    needed, "0 0 40 200");
        const auto d = draw(w, false, 40, 200);
        ASSERT_TRUE(d);
        const std::string content = d->content("F1");
        // The frame is 200 wide: the three words on one line, 3 below its top.
        EXPECT_NEAR(line_of(content, "ONE TWO THREE").y, 40 - 3 - 10, 0.01) << content;
    }
    {
        SCOPED_TRACE("comb cells across the turned frame");
        one_widget w;
        read_widget(w,
                    "/FT /Tx /T (c) /V (ABCD) /Ff 16777216 /MaxLen 4 /DA (/Helv 10 Tf 0 g) /MK << /R 270 >>",
                    needed, "0 0 20 80");
        // The box is 20 by 80, so at 270 the frame is 80 by 20 and the four cells are again 20
        // wide with centres from 10 to 70.
        const auto d = draw(w, false, 20, 80);
        ASSERT_TRUE(d);
        const std::string content = d->content("F1");
        for (int k = 0; k < 4; ++k) {
            const std::string c(1, static_cast<char>('A' + k));
            EXPECT_NEAR(line_of(content, c).x, 10 + 20 * k - m.width_1252(c, 10) / 2, 0.01) << c;
        }
    }
    {
        SCOPED_TRACE("the page's form sets the turned frame onto the widget's /Rect");
        one_widget w;
        read_widget(w, "/FT /Tx /T (a) /V (VALUE) /DA (/Helv 10 Tf 0 g) /MK << /R 90 >>", needed,
                    "100 50 120 200");
        auto& state = w.r.read.state;
        const auto annotations = printable_annotations(state, state.pages[0].number);
        ASSERT_EQ(annotations.size(), 1u);
        // The widget has no appearance of its own, so the page's form must carry one that was made
        // for it.
        ASSERT_TRUE(annotations[0].drawing);
        // (x, y) of the 150 x 20 frame goes to (120 - y, 50 + x).
        const std::array<double, 6> want{0, 1, -1, 0, 120, 50};
        // Check by corners: (0, 0) lands on (120, 50), the lower right of the /Rect, and (150, 20)
        // on (100, 200), its upper left. The turned frame thus covers the 20 by 150 box exactly.
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(annotations[0].matrix[i], want[i], 1e-9) << i;
        }
    }
}

// A list box without a top index shows its first chosen option, scrolled
// up to the last row the box has room for; one with /TI starts there.
TEST(FieldAppearance, AListBoxScrollsItsChoiceIntoView) {
    const std::string list = "/FT /Ch /T (l) /Opt [(ONE) (TWO) (THREE) (FOUR) (FIVE)] /DA (/Helv 10 Tf 0 g) ";
    {
        SCOPED_TRACE("chosen below the rows shown");
        one_widget w;
        read_widget(w, list + "/V (FIVE)", helv);
        // Three rows of 11.
        const auto d = draw(w, false, 80, 34);
        ASSERT_TRUE(d);
        const std::string content = d->content("F1");
        // FIVE is the fifth option and the box shows three, so the list must start at THREE.
        // Starting at TWO would leave FIVE below the box; starting later would leave rows empty.
        EXPECT_EQ(count_of(content, "(TWO)"), 0) << content;
        EXPECT_NEAR(line_of(content, "THREE").y, 34 - 11, 0.01) << content;
        EXPECT_NEAR(line_of(content, "FIVE").y, 34 - 33, 0.01) << content;
    }
    {
        SCOPED_TRACE("chosen among the rows shown");
        one_widget w;
        read_widget(w, list + "/V (TWO)", helv);
        const auto d = draw(w, false, 80, 34);
        ASSERT_TRUE(d);
        // TWO is already among the first three rows, so the list does not move and ONE stays on
        // top.
        EXPECT_NEAR(line_of(d->content("F1"), "ONE").y, 34 - 11, 0.01);
    }
    {
        SCOPED_TRACE("a top index holds");
        one_widget w;
        // /TI wins over the choice: the list starts at ONE even though FIVE is then out of sight.
        read_widget(w, list + "/V (FIVE) /TI 0", helv);
        const auto d = draw(w, false, 80, 34);
        ASSERT_TRUE(d);
        EXPECT_NEAR(line_of(d->content("F1"), "ONE").y, 34 - 11, 0.01);
    }
}

TEST(FieldAppearance, CheckBoxesAndRadiosGetAMarkOrADot) {
    one_widget tick;
    read_widget(tick, "/FT /Btn /T (t) /V /Yes /AS /Yes /DA (/ZaDb 0 Tf 1 0 0 rg)", helv);
    const auto mark = draw(tick, false, 14, 14);
    ASSERT_TRUE(mark);
    // The mark is drawn as lines and not as a glyph of /ZaDb, so no font has to be embedded or
    // named for it.
    EXPECT_FALSE(mark->uses_font());
    const std::string m = mark->content("");
    // The /DA gives its red as a fill colour ("rg"); since the mark is stroked, it must come out
    // as the stroke colour "RG".
    EXPECT_NE(m.find("1 0 0 RG"), std::string::npos) << m;
    EXPECT_NE(m.find(" l S Q"), std::string::npos) << m;

    one_widget radio;
    read_widget(radio, "/FT /Btn /Ff 49152 /T (r) /V /One /AS /One", helv);
    const auto dot = draw(radio, false, 14, 14);
    ASSERT_TRUE(dot);
    EXPECT_NE(dot->content("").find(" f Q"), std::string::npos) << dot->content("");
}

TEST(FieldAppearance, TheFormsOwnFontWhenUsableElseAnEmbeddedFace) {
    struct row {
        const char* name;
        std::string da;
        std::string value;
        bool own_font;
        // Index of the embedded face expected. It is not looked at when `own_font` is set.
        std::size_t face;
    };
    // /TiBo, /HeBo, /Cour and /CoBo are not in the form's /DR, so only their names can tell the
    // face. A name that says nothing, such as /Nowhere, ends at face 0. "(value)" rules out both
    // embedded fonts, as they lack small letters: /Caps then gives face 0, while /Fixed still
    // gives the fixed-width face 4.
    const std::vector<row> rows = {
        {"embedded WinAnsi font with every glyph", "/Caps 10 Tf", "(VALUE)", true, 0},
        {"embedded font lacking a glyph", "/Caps 10 Tf", "(value)", false, 0},
        {"base-14 Helvetica, not embedded", "/Helv 10 Tf", "(VALUE)", false, 0},
        {"Times bold by its short name", "/TiBo 10 Tf", "(VALUE)", false, 3},
        {"Helvetica bold", "/HeBo 10 Tf", "(VALUE)", false, 1},
        {"a font the form lacks", "/Nowhere 10 Tf", "(VALUE)", false, 0},
        // Fixed-width fonts, bold ones too, take the fixed-width face.
        {"Courier by its short name", "/Cour 10 Tf", "(VALUE)", false, 4},
        {"Courier bold by its short name", "/CoBo 10 Tf", "(VALUE)", false, 4},
        {"Courier named in /DR", "/Typewriter 10 Tf", "(VALUE)", false, 4},
        {"a fixed-width font by its flags", "/Fixed 10 Tf", "(value)", false, 4},
        // A font's name is its value: "/T#69mes-Bold" is Times bold.
        {"Times bold named with an escape", "/Escaped 10 Tf", "(VALUE)", false, 3},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        one_widget w;
        read_widget(w, "/FT /Tx /T (f) /V " + r.value + " /DA (" + r.da + " 0 g)",
                    "/DR << /Font << /Caps {FONT} /Helv 99 0 R /Typewriter {COURIER} /Fixed {FIXED} "
                    "/Escaped {ESCAPED} >> >>");
        const auto d = draw(w, false);
        ASSERT_TRUE(d);
        if (r.own_font) {
            ASSERT_TRUE(d->font);
            // Compares the reference and not the font's name, so the writer must have chosen the
            // very object that the form's /DR points to.
            EXPECT_EQ(pdf_object::reference_to(d->font->number, d->font->generation).write(), w.font_ref);
            // A drawing has either the form's font or an embedded face, never both; the other
            // branch checks the reverse.
            EXPECT_FALSE(d->face);
        } else {
            EXPECT_FALSE(d->font);
            ASSERT_TRUE(d->face);
            EXPECT_EQ(*d->face, r.face);
        }
    }
}

// The drawings go into the page's form with their fonts named beside the
// page's own resources, and the embedded faces land on the numbers the
// reader set aside for them.
TEST(FieldAppearance, DrawingsAreNamedInTheFormsResources) {
    one_widget w;
    read_widget(w, "/FT /Tx /T (a) /V (VALUE) /DA (/Helv 10 Tf 0 g)", helv);
    auto& state = w.r.read.state;
    // Named among what a copy makes, apart from every number of the source.
    ASSERT_GE(state.field_fonts, first_made_name);
    // No object of the source has a number above `last_obj`, so a face's number cannot be taken
    // for one of them.
    EXPECT_GT(state.field_fonts, state.last_obj);
    std::vector<form_annotation> annotations = printable_annotations(state, state.pages[0].number);
    ASSERT_EQ(annotations.size(), 1u);
    ASSERT_TRUE(annotations[0].drawing);
    // The page already uses the name /AnnotF1, so the drawing's font must become /AnnotF2. This
    // call comes before `append_annotation_content`, which is given the annotations but not the
    // resources and must still write the same name.
    const std::string resources =
        with_annotation_xobjects(state, pdf_object::parse("<< /Font << /AnnotF1 5 0 R >> /ProcSet [/PDF] >>"),
                                 annotations)
            .write();
    const std::string font = std::to_string(field_font_number(state, 0)) + " 0 R";
    EXPECT_NE(resources.find("/AnnotF2 " + font), std::string::npos) << resources;
    EXPECT_NE(resources.find("/AnnotF1 5 0 R"), std::string::npos) << resources;
    EXPECT_NE(resources.find("/ProcSet"), std::string::npos) << resources;
    std::string content;
    append_annotation_content(content, annotations);
    // The name in the content must be the one entered in the resources, or a viewer would find no
    // font for the text.
    EXPECT_NE(content.find("/AnnotF2 10 Tf"), std::string::npos) << content;
    std::vector<bool> used;
    note_field_faces(annotations, used);
    // One flag for each of the five embedded faces. Only face 0 has set text here, so the other
    // four are not marked as used.
    EXPECT_EQ(used, (std::vector<bool>{true, false, false, false, false}));
}

}  // namespace
}  // namespace orvane::pdf
