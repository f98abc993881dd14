/*
 * Builds a small PDF, runs one tool step on it without a window, and reads back the PDF the step
 * leaves beside it. Four cases run: two steps, each with the dictionary written in the catalog and
 * behind a reference. The output is found by listing the folder, so its name does not matter, but
 * the folder must start empty for each case.
 */
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

// Two pages whose catalog declares the developer extensions its content
// was written for, given in the catalog or by reference.
std::string extended_pdf(const std::string& extensions, bool by_reference) {
    test::pdf_builder b;
    b.add_page({});
    b.add_page({});
    // By reference, the dictionary becomes an object of its own and the catalog holds only its
    // number, as in "5 0 R".
    const std::string value = by_reference ? std::to_string(b.add_object(extensions)) + " 0 R" : extensions;
    b.set_catalog_extra("/Extensions " + value);
    return b.build();
}

}  // namespace

// Document pages and combine write their own catalog: each keeps the
// /Extensions the source's catalog declares, as qpdf reads the output, and
// the output passes qpdf --check.
TEST(library_extensions, document_pages_and_combine_keep_the_catalog_extensions) {
    const auto tools = tools::builtin_tools();
    const auto settings = test::writing_settings();
    for (const bool by_reference : {false, true}) {
        for (const std::string word : {"page", "combine"}) {
            SCOPED_TRACE(word + (by_reference ? " by reference" : " direct"));
            test::temp_folder dir;
            test::write_bytes(dir / "job.pdf",
                              extended_pdf("<< /ADBE << /BaseVersion /1.7 /ExtensionLevel 8 >> "
                                           "/GTS_PDFX << /BaseVersion /1.4 /ExtensionLevel 1 >> >>",
                                           by_reference));
            test::recording_user_port user;
            // Eight yes answers are queued beforehand, since nobody is there to reply if the step
            // asks something.
            user.answers = std::deque<bool>(8, true);
            // A step with no entry in the settings runs with an empty settings string.
            const auto given = settings.find(word);
            const auto run = scripts::run_step_on_each(
                tools, word, given == settings.end() ? "" : given->second, {dir / "job.pdf"}, user);
            int outputs = 0;
            for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
                // The input lies in the same folder and must not count as an output.
                if (e.path().filename() == "job.pdf" || e.path().extension() != ".pdf") continue;
                ++outputs;
                EXPECT_QPDF_CHECK_OK(e.path());
                const auto doc = test::qpdf_json(e.path());
                ASSERT_TRUE(doc.has_value());
                const test::json_value& catalog =
                    test::qpdf_object(*doc, test::qpdf_object(*doc, "trailer")["/Root"].text);
                const test::json_value* extensions = &catalog["/Extensions"];
                // qpdf's JSON gives a reference as a string and a direct dictionary as an object,
                // so the output may use either form.
                if (extensions->type == test::json_value::kind::string)
                    extensions = &test::qpdf_object(*doc, extensions->text);
                EXPECT_EQ((*extensions)["/ADBE"]["/ExtensionLevel"].number, 8);
                EXPECT_EQ((*extensions)["/ADBE"]["/BaseVersion"].text, "/1.7");
                EXPECT_EQ((*extensions)["/GTS_PDFX"]["/ExtensionLevel"].number, 1);
            }
            // Without this count, a step that wrote nothing would pass, as the loop's checks would
            // never run.
            EXPECT_EQ(outputs, 1) << run.error;
        }
    }
}

}  // namespace orvane
