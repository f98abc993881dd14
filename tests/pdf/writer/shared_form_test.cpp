// Pages that draw one content stream through the same resources, box and
// turn draw one form: a generated file of many pages of one drawing writes
// it once. Pages that differ in any of these keep forms of their own, and
// every output shows every page as the file with a stream for each page.
#include <gtest/gtest.h>
#include <string>

#include "support/pdf_builder.h"
#include "support/step_pages.h"

namespace orvane::pdf {
namespace {

// Six A4 pages of one drawing under the tree's resources: three alike, one
// turned, one of a Letter box and one whose font is its own; page 2 bears a
// printable stamp. `shared`: every page's content is the one stream, as a
// generator writes it; else each page has a copy of its own.
std::string drawing_file(bool shared) {
    test::pdf_builder b;
    const int helvetica = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const int courier = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    const std::string drawing = "BT /F1 40 Tf 60 600 Td (Shared) Tj ET\n0 0 1 rg 50 50 200 100 re f";
    const int one = b.add_stream("", drawing);
    const int stamp_look =
        b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 120 40] /Resources << /Font << /F1 " +
                         std::to_string(helvetica) + " 0 R >> >>",
                     "1 0 0 rg 0 0 120 40 re f BT /F1 20 Tf 10 12 Td (Stamp) Tj ET");
    const int stamp = b.add_object("<< /Type /Annot /Subtype /Stamp /Rect [300 300 420 340] /F 4 /AP << /N " +
                                   std::to_string(stamp_look) + " 0 R >> >>");
    b.set_root_attributes("/MediaBox [0 0 595 842] /Resources << /Font << /F1 " + std::to_string(helvetica) +
                          " 0 R >> >>");
    for (int k = 0; k < 6; ++k) {
        test::page_spec p;
        p.media.reset();
        p.content = drawing;
        if (k == 1) p.extra = "/Annots [" + std::to_string(stamp) + " 0 R]";
        if (k == 3) p.rotate = 90;
        if (k == 4) p.media = test::box{0, 0, 612, 792};
        if (k == 5) p.extra = "/Resources << /Font << /F1 " + std::to_string(courier) + " 0 R >> >>";
        const int page = b.add_page(p);
        if (shared) b.set_object(page - 1, "[" + std::to_string(one) + " 0 R]");
    }
    return b.build();
}

std::size_t forms_in(const std::string& bytes) {
    std::size_t count = 0;
    for (std::size_t at = bytes.find("/Subtype /Form"); at != std::string::npos;
         at = bytes.find("/Subtype /Form", at + 1))
        ++count;
    return count;
}

TEST(SharedForm, PagesOfOneDrawingDrawOneFormAndShowAsTheirOwnCopies) {
    const std::string shared = drawing_file(true), own = drawing_file(false);
    int fewer = 0;
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const test::step_pages want = test::run_step_pages(tools, word, line, own);
            const test::step_pages got = test::run_step_pages(tools, word, line, shared);
            if (!want.said.empty()) {
                EXPECT_EQ(got.said, want.said);
                return;
            }
            test::expect_same_pages(want, got);
            for (const auto& [name, bytes] : got.files) {
                SCOPED_TRACE(name);
                const std::size_t drawn = forms_in(bytes), alone = forms_in(want.files.at(name));
                EXPECT_LE(drawn, alone);
                if (drawn < alone) ++fewer;
                // Pages 2 and 3 draw page 1's form; the turned page, the
                // Letter page and the page of its own font keep theirs.
                if (word == "rotate") EXPECT_EQ(drawn + 2, alone);
            }
        });
    EXPECT_GT(fewer, 10);
}

}  // namespace
}  // namespace orvane::pdf
