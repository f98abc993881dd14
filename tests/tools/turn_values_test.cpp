#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/step_pages.h"

namespace orvane {
namespace {

// How a file may write that each page turns a quarter: the number 90 as
// most producers write it, a real number, a full turn less or more, a
// reference to the number, or the page tree's root passing it on.
enum class written {
    plain,
    real,
    less,
    more,
    by_reference,
    inherited,
    inherited_by_reference,
    inherited_real
};

// Four pages that turn a quarter as `how` writes it, each drawing shapes
// that show which way up it stands (a CropBox inside the MediaBox too).
std::string turned_file(written how) {
    test::pdf_builder b;
    int rotate_object = 0;
    if (how == written::by_reference || how == written::inherited_by_reference)
        rotate_object = b.add_object(how == written::by_reference ? "90" : "-270");
    const std::string by_reference = std::to_string(rotate_object) + " 0 R";
    if (how == written::inherited) b.set_root_attributes("/Rotate 450");
    if (how == written::inherited_real) b.set_root_attributes("/Rotate 90.0");
    if (how == written::inherited_by_reference) b.set_root_attributes("/Rotate " + by_reference);
    for (int i = 0; i < 4; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 595.28, 841.89};
        p.crop = test::box{10, 20, 585.28, 831.89};
        switch (how) {
            case written::plain: p.rotate = 90; break;
            case written::real: p.extra = "/Rotate 90.0"; break;
            case written::less: p.rotate = -270; break;
            case written::more: p.rotate = 450; break;
            case written::by_reference: p.extra = "/Rotate " + by_reference; break;
            default: break;
        }
        p.content = test::upright_marks(i);
        b.add_page(p);
    }
    return b.build();
}

// Four A4 pages of upright_marks, page 1 turned by `rotate` as it is
// written ("" for none), the others upright.
std::string first_page_turned(const std::string& rotate) {
    test::pdf_builder b;
    for (int i = 0; i < 4; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 595.28, 841.89};
        if (i == 0 && !rotate.empty()) p.extra = "/Rotate " + rotate;
        p.content = test::upright_marks(i);
        b.add_page(p);
    }
    return b.build();
}

constexpr int quarter_turns[] = {0, 90, 180, 270};

// The quarter turn with which a renderer draws page 1 of `file` as it
// draws the plain file turned that way; nullopt where it draws none of them.
std::optional<int> drawn_turn(const std::string& file, bool mupdf) {
    const test::temp_folder dir;
    const auto render = [&](const std::string& bytes, const std::string& name) {
        test::write_bytes(dir / name, bytes);
        return mupdf ? test::mutool_render_page(dir / name, 1, 20) : test::render_page(dir / name, 1, 20);
    };
    const auto page = render(file, "in.pdf");
    if (!page) return std::nullopt;
    for (const int turn : quarter_turns) {
        const auto plain = render(first_page_turned(std::to_string(turn)), "plain.pdf");
        if (plain && plain->width == page->width && plain->height == page->height &&
            test::differing_share(*plain, *page) < 0.001)
            return turn;
    }
    return std::nullopt;
}

}  // namespace

// A /Rotate that is no quarter turn (which the standard does not allow)
// has one reading in every step: poppler draws such a page upright and
// MuPDF rounds it to the nearest quarter, qpdf draws nothing; the reader
// follows poppler, which draws the viewer's pictures, so every step writes
// for page 1 turned "45" what it writes for page 1 upright, page for page
// as MuPDF renders the output (a page copied as it stands must not carry
// the 45 that MuPDF turns), and no step drops the page or refuses the file.
// Where poppler and MuPDF agree ("-90", "450", "360", "-45", a name), their
// turn; a step that takes pages of one size refuses a page turned a quarter
// as it refuses the plain file.
TEST(turn_values, a_turn_that_is_no_quarter_reads_as_poppler_draws_it_in_every_step) {
    const std::vector<std::string> values = {"45", "135", "-45", "44", "-90", "450", "360", "/R90"};
    std::map<std::string, int> read_as;
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        const std::string file = first_page_turned(value);
        const std::optional<int> poppler = drawn_turn(file, false), mupdf = drawn_turn(file, true);
        ASSERT_TRUE(poppler.has_value());
        ASSERT_TRUE(mupdf.has_value());
        // The two part only where MuPDF rounds a value that is no quarter
        // turn up to one ("-45" and "44" it rounds to none).
        EXPECT_EQ(*poppler != *mupdf, value == "45" || value == "135") << *poppler << " " << *mupdf;
        read_as[value] = *poppler;
    }
    EXPECT_EQ(read_as["45"], 0);
    EXPECT_EQ(read_as["-90"], 270);
    EXPECT_EQ(read_as["450"], 90);
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        const auto mupdf = test::page_renderer::mupdf;
        std::map<int, test::step_pages> plain;
        for (const std::string& value : values) {
            SCOPED_TRACE(value);
            const int turn = read_as[value];
            if (!plain.count(turn))
                plain[turn] =
                    test::run_step_pages(tools, word, line, first_page_turned(std::to_string(turn)), mupdf);
            const test::step_pages got =
                test::run_step_pages(tools, word, line, first_page_turned(value), mupdf);
            // A step that takes pages of one size refuses page 1 turned a
            // quarter, as it refuses the plain file.
            if (!plain[turn].said.empty()) {
                EXPECT_EQ(got.said, plain[turn].said);
                continue;
            }
            test::expect_same_pages(plain[turn], got);
        }
    });
}

// A page's turn has one reading: every step writes for a quarter turn
// written "90.0", "-270", "450", by reference or inherited what it writes
// for the plain "90", page for page as MuPDF renders it (page size
// included), also when the file's objects sit in object streams. Poppler
// takes no turn from a real number: a page or tree node copied as it stands
// carries "90.0" as the whole 90, so that Poppler too shows it turned.
TEST(turn_values, every_step_gives_the_output_of_the_plain_quarter_turn) {
    test::for_each_page_step(
        [](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const auto mupdf = test::page_renderer::mupdf;
            const test::step_pages plain =
                test::run_step_pages(tools, word, line, turned_file(written::plain), mupdf);
            ASSERT_EQ(plain.said, "");
            ASSERT_FALSE(plain.pages.empty());
            EXPECT_TRUE(plain.faults.empty());
            for (const auto& [name, pages] : plain.pages) EXPECT_FALSE(pages.empty()) << name;
            const std::vector<std::pair<written, test::pdf_form>> files = {
                {written::real, test::pdf_form::classic},
                {written::less, test::pdf_form::classic},
                {written::more, test::pdf_form::classic},
                {written::by_reference, test::pdf_form::classic},
                {written::inherited, test::pdf_form::classic},
                {written::inherited_by_reference, test::pdf_form::object_streams}};
            for (const auto& [how, form] : files) {
                SCOPED_TRACE(static_cast<int>(how));
                const std::string file = turned_file(how);
                test::expect_same_pages(
                    plain, test::run_step_pages(
                               tools, word, line,
                               form == test::pdf_form::classic ? file : test::to_form(file, form), mupdf));
            }
            const test::step_pages plain_in_poppler =
                test::run_step_pages(tools, word, line, turned_file(written::plain));
            for (const written how : {written::real, written::inherited_real}) {
                SCOPED_TRACE("90.0 as Poppler renders it, " +
                             std::string(how == written::real ? "own" : "inherited"));
                test::expect_same_pages(plain_in_poppler,
                                        test::run_step_pages(tools, word, line, turned_file(how)));
            }
        });
}

}  // namespace orvane
