// The blank PDF tool: its file byte for byte, its settings, and the run's
// refusals and save question.
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "geometry/length.h"
#include "geometry/number_text.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/pages/blank_pdf/blank_pdf.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

TEST(BlankPdfFile, TheWorkedExampleByteForByte) {
    test::temp_folder dir;
    // The sides are passed in points and appear in the file as given, since they need no more than
    // two decimals.
    ASSERT_TRUE(write_blank_pdf(dir / "two.pdf", 2, 907.09, 1346.46).ok);
    const std::string two = test::read_bytes(dir / "two.pdf");
    // The objects stand at 9, 9 + 47, 56 + 62 and 118 + 119; the table at
    // 237 + 119.
    EXPECT_EQ(two.size(), 516u);
    // An entry of the table must be 20 bytes long, which is why a space stands before the single
    // \r. The five entries are the free object 0, the catalog, the page tree and the two pages, so
    // /Size is 5.
    EXPECT_EQ(
        two,
        "%PDF-1.5\r1 0 obj\r<</Type /Catalog /Pages 2 0 R>>\rendobj\r2 0 obj\r<</Type /Pages /Count 2 /Kids "
        "[\r3 0 R 4 0 R]>>\rendobj\r3 0 obj\r<</Type /Page /Parent 2 0 R /MediaBox [0 0 907.09 1346.46] "
        "/TrimBox [0 0 907.09 1346.46] /Contents []>>\rendobj\r4 0 obj\r<</Type /Page /Parent 2 0 R "
        "/MediaBox "
        "[0 0 907.09 1346.46] /TrimBox [0 0 907.09 1346.46] /Contents []>>\rendobj\rxref\r0 5\n0000000000 "
        "65535 "
        "f \r0000000009 00000 n \r0000000056 00000 n \r0000000118 00000 n \r0000000237 00000 n "
        "\rtrailer\r<</Size "
        "5 /Root 1 0 R>>\rstartxref\r356\r%%EOF");
    EXPECT_QPDF_CHECK_OK(dir / "two.pdf");
    ASSERT_TRUE(write_blank_pdf(dir / "one.pdf", 1, 907.09, 1346.46).ok);
    const std::string one = test::read_bytes(dir / "one.pdf");
    // The catalog and the start of the page tree don't depend on the number of pages, so both
    // offsets match those of the two-page file. With one page less, /Size drops to 4.
    EXPECT_EQ(one.find("1 0 obj"), 9u);
    EXPECT_EQ(one.find("2 0 obj"), 56u);
    EXPECT_NE(one.find("/Kids [\r3 0 R]"), std::string::npos);
    EXPECT_NE(one.find("/Size 4 "), std::string::npos);
}

TEST(BlankPdfSettings, DefaultsUnitsAndTheLine) {
    EXPECT_EQ(blank_pdf_defaults(geometry::unit::mm), (blank_pdf_settings{"320.00", "475.00", "1"}));
    // Shown as 12.60 x 18.70 in, held as exactly 320 x 475 mm: the page is
    // 907.09 x 1346.46 pt, not the 907.20 x 1346.40 of the two decimals.
    const blank_pdf_settings inches = blank_pdf_defaults(geometry::unit::in);
    EXPECT_EQ(inches.page_width.text(), "12.60");
    EXPECT_EQ(inches.page_height.text(), "18.70");
    // The field shows two decimals but hands out the full value: 320 / 25.4 is about 12.5984, not
    // 12.60.
    EXPECT_DOUBLE_EQ(inches.page_width.number(geometry::unit::in), 320 / 25.4);
    EXPECT_DOUBLE_EQ(inches.page_height.number(geometry::unit::in), 475 / 25.4);
    // The recorded line carries the exact lengths, not the shown ones; with 12.60 in it, a replay
    // would make a slightly wider page.
    EXPECT_EQ(blank_pdf_settings_line(inches), "page_width~" + geometry::exact_length_text(320 / 25.4) +
                                                   "|page_height~" + geometry::exact_length_text(475 / 25.4) +
                                                   "|page_nos~1");
    EXPECT_EQ(blank_pdf_defaults(geometry::unit::cm), (blank_pdf_settings{"32.00", "47.50", "1"}));
    EXPECT_EQ(blank_pdf_settings_line(blank_pdf_defaults(geometry::unit::mm)),
              "page_width~320.00|page_height~475.00|page_nos~1");
    blank_pdf_settings s = blank_pdf_defaults(geometry::unit::mm);
    // The item name is matched in any letter case, and a unit typed with the value wins over the
    // preferred one: 8.5 x 25.4 = 215.90 mm. An item without a value empties its field, and a
    // field the line does not name, here the height, is left alone.
    apply_blank_pdf_items(s, base::settings_line::parse("PAGE_WIDTH~8.5in|page_nos"), geometry::unit::mm);
    EXPECT_EQ(s, (blank_pdf_settings{"215.90", "475.00", ""}));
    EXPECT_EQ(blank_pdf_page_count("3"), 3);
    // A text that is no count holds none (every run refuses it first).
    EXPECT_EQ(blank_pdf_page_count("2.5"), 0);
    // Digits followed by other text are not read up to the first bad character; the whole text has
    // to be a count.
    EXPECT_EQ(blank_pdf_page_count("3x"), 0);
    EXPECT_EQ(blank_pdf_page_count("-3"), 0);
}

// Stands in for the user: a test sets the path to be chosen and later reads what was offered and
// said. Any question is answered with no, and progress and captions are dropped.
class answering_port final : public base::user_port {
public:
    // Left empty, it acts as a save dialog that was cancelled.
    std::optional<std::filesystem::path> answer;
    std::filesystem::path proposed;
    std::vector<std::string> messages;
    void message(std::string_view t) override { messages.emplace_back(t); }
    bool question(std::string_view) override { return false; }
    void set_caption(std::string_view) override {}
    void set_file_name(std::string_view) override {}
    void set_progress_maximum(int) override {}
    void set_progress_value(int) override {}
    void set_progress_visible(bool) override {}
    void repaint() override {}
    std::optional<std::filesystem::path> choose_save_file(const std::filesystem::path& p) override {
        // Noted before the answer is returned, so a test can tell that the dialog was reached even
        // when it was cancelled.
        proposed = p;
        return answer;
    }
};

TEST(BlankPdfRun, RefusalsCancelAndTheWrittenFile) {
    test::temp_folder dir;
    answering_port user;
    blank_pdf_settings s = blank_pdf_defaults(geometry::unit::mm);
    s.page_nos = "2";
    // Cancelled: nothing written, nothing said.
    auto r = run_blank_pdf(s, geometry::unit::mm, dir.path(), user);
    EXPECT_EQ(user.proposed, dir / "Untitled.pdf");
    EXPECT_TRUE(r.outputs.empty());
    EXPECT_TRUE(user.messages.empty());
    // Not even a temporary file may remain after a cancel.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    user.answer = dir / "cards.pdf";
    r = run_blank_pdf(s, geometry::unit::mm, dir.path(), user);
    ASSERT_EQ(r.outputs.size(), 1u);
    EXPECT_EQ(user.messages.back(), "PDF cards.pdf file created.");
    // The page is the typed 320 x 475 mm at its exact points.
    const std::string written = test::read_bytes(dir / "cards.pdf");
    // The expected file is made by the writer from the plain formula, points = mm x 72 / 25.4, so
    // the comparison covers how the run turns its fields into points.
    ASSERT_TRUE(write_blank_pdf(dir / "expected.pdf", 2, 320 * 72 / 25.4, 475 * 72 / 25.4).ok);
    EXPECT_EQ(written, test::read_bytes(dir / "expected.pdf"));
    std::filesystem::remove(dir / "expected.pdf");
    // The run keeps six decimals: 320 x 72 / 25.4 = 907.086614.
    EXPECT_NE(written.find("/MediaBox [0 0 907.086614 1346.456693]"), std::string::npos);
    EXPECT_QPDF_CHECK_OK(dir / "cards.pdf");
    // Opened under inches or centimetres, the same 320 x 475 mm page.
    for (const geometry::unit u : {geometry::unit::in, geometry::unit::cm}) {
        blank_pdf_settings other = blank_pdf_defaults(u);
        other.page_nos = "2";
        user.answer = dir / "other.pdf";
        r = run_blank_pdf(other, u, dir.path(), user);
        ASSERT_EQ(r.outputs.size(), 1u);
        // This would fail if the run used the shown text, because 12.60 in is 907.20 pt.
        EXPECT_EQ(test::read_bytes(dir / "other.pdf"), test::read_bytes(dir / "cards.pdf"));
    }

    // One fault in each: no pages, no width, an empty height, and a count that is no number.
    for (const auto& bad : {blank_pdf_settings{"320", "475", "0"}, blank_pdf_settings{"0", "475", "1"},
                            blank_pdf_settings{"320", "", "1"}, blank_pdf_settings{"320", "475", "abc"}}) {
        // A path is ready to be chosen, so a missing file shows that the settings were refused and
        // not that the dialog was cancelled.
        user.answer = dir / "bad.pdf";
        r = run_blank_pdf(bad, geometry::unit::mm, dir.path(), user);
        EXPECT_TRUE(r.outputs.empty());
        EXPECT_FALSE(std::filesystem::exists(dir / "bad.pdf"));
    }
    // A page no reader shows (past 200 in a side) is refused before the
    // file is asked for.
    user.answer = dir / "huge.pdf";
    // Earlier runs left a path here. Once it is cleared, an empty value afterwards proves that no
    // file was asked for.
    user.proposed.clear();
    r = run_blank_pdf(blank_pdf_settings{"12", "200.5", "1"}, geometry::unit::in, dir.path(), user);
    EXPECT_TRUE(r.outputs.empty());
    EXPECT_EQ(user.messages.back(),
              "The page would be 12 x 200.5 in, larger than a PDF reader shows (at most 200 in a side).");
    EXPECT_TRUE(user.proposed.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "huge.pdf"));
    // The settings are valid again and the folder does not exist, so this reaches the write
    // itself. A failed write leaves `outputs` empty and names just the file, without its folder.
    user.answer = dir / "missing" / "x.pdf";
    r = run_blank_pdf(s, geometry::unit::mm, dir.path(), user);
    EXPECT_TRUE(r.outputs.empty());
    EXPECT_NE(user.messages.back().find("Unable to write x.pdf"), std::string::npos);
}

// A side is above 0 by its exact points, never by their two-decimal text:
// 0.0001 cm is 0.0001 / 2.54 x 72 = 0.0028346 pt ("0" at two decimals) and
// 0.00005 in 0.0036 pt; 10.001 cm is 283.4929134 pt. A side too small to
// be written with three decimals (0.000001 cm, 0.0000283 pt) is still no side.
TEST(BlankPdfRun, SidesInCentimetresAndInchesAreTheirExactPoints) {
    // Pairs a unit and two typed sides with the box expected in the file; the sides stay text, as
    // a user would enter them.
    struct side_case {
        geometry::unit u;
        const char *width, *height;
        const char* box;  // empty: refused
    };
    // The file holds six decimals, so 0.0028346 is written as 0.002835 and 283.4929134 as
    // 283.492913. A whole number has no decimals: 1 in is 72.
    const side_case cases[] = {
        {geometry::unit::cm, "0.0001", "10.001", "/MediaBox [0 0 0.002835 283.492913]"},
        {geometry::unit::in, "0.00005", "1", "/MediaBox [0 0 0.0036 72]"},
        {geometry::unit::cm, "0.000001", "10", ""},
    };
    for (const side_case& c : cases) {
        SCOPED_TRACE(c.width);
        // A new folder for each case keeps side.pdf of one case from being read as the result of
        // another.
        test::temp_folder dir;
        answering_port user;
        user.answer = dir / "side.pdf";
        const auto r = run_blank_pdf(blank_pdf_settings{c.width, c.height, "1"}, c.u, dir.path(), user);
        if (std::string(c.box).empty()) {
            EXPECT_TRUE(r.outputs.empty());
            // The refusal text is also returned in the summary, which lets a caller see the reason
            // without a port that collects messages.
            EXPECT_EQ(r.summary, "The page width and height must be above 0.");
            continue;
        }
        ASSERT_EQ(r.outputs.size(), 1u) << r.summary;
        EXPECT_NE(test::read_bytes(dir / "side.pdf").find(c.box), std::string::npos);
        EXPECT_QPDF_CHECK_OK(dir / "side.pdf");
    }
}

// A step run without a window has nobody to ask for a name, so it uses a fixed one in the folder
// of the first input.
TEST(BlankPdfRun, TheHeadlessStepWritesUntitledBesideTheFirstInput) {
    test::temp_folder dir;
    // Only a header line and no pages: the step must succeed all the same, because it needs the
    // place of this file and not its content.
    test::write_bytes(dir / "in.pdf", "%PDF-1.4\n");
    app_state state;
    // The lengths in the line carry no unit, so this decides how they are read: 100 mm is 100 x 72
    // / 25.4 = 283.46 pt.
    state.pref_unit = "mm";
    state.files = {dir / "in.pdf"};
    base::silent_user_port user;
    const auto r = blank_pdf_step(base::settings_line::parse("page_width~100|page_height~50|page_nos~3"),
                                  state.files, state, user);
    ASSERT_EQ(r.outputs.size(), 1u);
    EXPECT_EQ(r.outputs[0], dir / "Untitled.pdf");
    EXPECT_QPDF_CHECK_OK(dir / "Untitled.pdf");
    const auto sizes = test::pdfinfo_page_sizes(dir / "Untitled.pdf");
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_NEAR(sizes[0].width, 283.46, 0.01);
}

}  // namespace
}  // namespace orvane
