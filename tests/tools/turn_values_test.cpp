#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "support/pdf_builder.h"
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

}  // namespace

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
