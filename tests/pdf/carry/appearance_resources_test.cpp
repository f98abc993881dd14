// An annotation's appearance that holds no /Resources of its own draws
// with those of the page it stands on: wherever a step carries the
// annotation onto a new page (the source page drawn as a form, or placed
// on a sheet), the appearance still finds the fonts it sets, and poppler
// prints its words with no warning. The same with the page's resources
// inherited from its tree, and beside an appearance of its own resources.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// One A4 page setting /F1 (Helvetica) for its words and for a file
// attachment's appearance, which names no resources; a second annotation's
// appearance sets /F2 (Courier) from resources of its own. `inherited`:
// the page takes its resources from the page tree.
std::string attachment_pdf(bool inherited) {
    test::pdf_builder b;
    const int helvetica =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const int courier =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    const int bare = b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 200 20]",
                                  "BT /F1 10 Tf 2 6 Td (Click for attachment2) Tj ET");
    const int own =
        b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 200 20] /Resources << /Font << /F2 " +
                         ref(courier) + " >> >>",
                     "BT /F2 10 Tf 2 6 Td (Stamped apart) Tj ET");
    const int data = b.add_stream("/Type /EmbeddedFile", "hello");
    const int attachment = b.add_object(
        "<< /Type /Annot /Subtype /FileAttachment /Rect [72 500 272 520] /F 4 /Contents (a.txt) /FS << /Type "
        "/Filespec /F (a.txt) /UF (a.txt) /EF << /F " +
        ref(data) + " >> >> /AP << /N " + ref(bare) + " >> >>");
    const int stamp = b.add_object("<< /Type /Annot /Subtype /Stamp /Rect [72 400 272 420] /F 4 /AP << /N " +
                                   ref(own) + " >> >>");
    const std::string resources = "/Resources << /Font << /F1 " + ref(helvetica) + " >> >>";
    if (inherited) b.set_root_attributes(resources);
    b.add_page({.media = test::box{0, 0, 595, 842},
                .content = "BT /F1 24 Tf 72 700 Td (Page words) Tj ET",
                .extra = (inherited ? std::string() : resources + " ") + "/Annots [" + ref(attachment) + " " +
                         ref(stamp) + "]"});
    return b.build();
}

// Every word of every page of `pdf`, one string.
std::string all_words(const test::file_words& words) {
    std::string text;
    for (const auto& page : words.pages)
        for (const test::placed_word& w : page) text += (text.empty() ? "" : " ") + w.text;
    return text;
}

TEST(AppearanceResources, AnAppearanceWithoutResourcesDrawsWithItsPagesOnEveryNewPage) {
    struct step {
        const char* word;
        const char* line;
    };
    // The steps that make the page a form and carry its annotations onto
    // the new page (a quarter turn turns the appearance too), those that
    // draw the annotations into the page's form on a sheet, and those that
    // keep the page a page.
    const step steps[] = {
        {"rotate", ""},
        {"rotate", "rot~0"},
        {"resize", ""},
        {"scale", "s_width~400"},
        {"shapes", ""},
        {"add_text", ""},
        {"variable_data", "variable_box~Text^10^10^Left^0^0^4^Hello^1^10^0 0 0 1,0 0 0 0,.25,100,100"},
        {"ups", ""},
        {"tile", ""},
        {"opa_marks", ""},
        {"duplicate", "times~2"},
        {"color_strip", ""},
        {"pagebox", "leftm~5|rightm~5"},
    };
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    int k = 0;
    for (const bool inherited : {false, true}) {
        for (const step& s : steps) {
            SCOPED_TRACE(std::string(s.word) + " [" + s.line + "]" +
                         (inherited ? ", resources inherited" : ""));
            const auto folder = dir / std::to_string(++k);
            std::filesystem::create_directories(folder);
            const auto in = folder / "attached.pdf";
            test::write_bytes(in, attachment_pdf(inherited));
            if (k <= 2) {
                const test::file_words source = test::words_of(in);
                EXPECT_EQ(source.output, "");
                EXPECT_NE(all_words(source).find("Click for attachment2"), std::string::npos);
            }
            test::recording_user_port user;
            user.answers = {true, true, true};
            const auto run = scripts::run_step_on_each(tools, s.word, s.line, {in}, user);
            ASSERT_EQ(run.error, "");
            ASSERT_EQ(run.reports.size(), 1u);
            ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
            const auto out = run.reports[0].output;
            EXPECT_QPDF_CHECK_OK(out);
            const test::file_words words = test::words_of(out);
            EXPECT_EQ(words.output, "") << "poppler's warnings";
            const std::string text = all_words(words);
            EXPECT_NE(text.find("Page words"), std::string::npos) << text;
            EXPECT_NE(text.find("Click for attachment2"), std::string::npos) << text;
            EXPECT_NE(text.find("Stamped apart"), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace orvane
