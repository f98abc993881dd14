// The version an output names: the highest its input names, in its header
// or its catalog's /Version, and never below 1.4, through every tool that
// writes its file on the copy-writer.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/object.h"
#include "pdf/writer/pdf_version.h"
#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

// The version an output names is worked out here on raw text, with no file written: each row gives
// the start of a file, a catalog and the version that must come out.
TEST(OutputVersion, IsTheHighestNamedAndAtLeastOnePointFour) {
    struct version_case {
        std::string header;
        std::string catalog;
        std::string want;
    };
    // The rows cover both sources and the floor. A 1.3 header comes out as 1.4, a catalog's 1.6
    // beats a 1.4 header, and its 1.5 does not lower a 1.7 header. A version may end at a line
    // feed, a carriage return or a percent sign.
    const std::vector<version_case> cases = {
        {"%PDF-1.7\n", "<< /Type /Catalog >>", "1.7"},
        {"%PDF-1.3\n", "<< /Type /Catalog >>", "1.4"},
        {"%PDF-1.4\n", "<< /Type /Catalog /Version /1.6 >>", "1.6"},
        {"%PDF-1.7\n", "<< /Type /Catalog /Version /1.5 >>", "1.7"},
        {"%PDF-2.0\r", "<< /Version /1.7 >>", "2.0"},
        {"%PDF-1.7%comment\n", "<< >>", "1.7"},
        // What is no version is passed over.
        {"%PDF-x.y\n", "<< /Version (1.9) >>", "1.4"},
        {"%PDF-1.\n", "<< /Version /17 >>", "1.4"},
        {"", "", "1.4"},
    };
    for (const version_case& c : cases) {
        // Made anew for each row, since a 1.7 kept from the first row would hide the 1.4 wanted in
        // the second.
        pdf::output_version v;
        const std::string catalog = "1 0 obj\n" + c.catalog + "\nendobj";
        v.add_input(c.header + catalog + "\n", pdf::parse_object_text(catalog).value);
        EXPECT_EQ(v.text(), c.want) << c.header << " " << c.catalog;
        // An exact match, so the header text stops right after the version and carries no line
        // end.
        EXPECT_EQ(v.header(), "%PDF-" + c.want);
    }
    // Major and minor are whole numbers, so 1.10 is minor ten and not 1.1. The outer parentheses
    // keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(pdf::parse_version("1.10"), (std::pair{1, 10}));
    EXPECT_FALSE(pdf::parse_version("1.7.1"));
}

// Two pages of text; `catalog` adds to the catalog, `header` replaces the
// builder's "%PDF-1.4" (of the same length, so the offsets stay).
std::string versioned_pdf(const std::string& header, const std::string& catalog) {
    test::pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (int k = 0; k < 2; ++k) {
        test::page_spec page;
        page.media = test::box{0, 0, 300, 200};
        page.content = "BT /F1 8 Tf 20 105 Td (PAGETEXT) Tj ET";
        page.extra = "/Resources << /Font << /F1 " + std::to_string(font) + " 0 R >> >>";
        b.add_page(page);
    }
    b.set_catalog_extra(catalog);
    std::string file = b.build();
    // Overwrites as many bytes as the header holds: "%PDF-1.7" covers bytes 0 to 7 and leaves the
    // line end alone, which a longer header would overwrite.
    file.replace(0, header.size(), header);
    return file;
}

TEST(OutputVersion, EveryCopyingStepKeepsTheInputsVersion) {
    struct input_case {
        const char* name;
        std::string header;
        std::string catalog;
        std::string want;
    };
    // The second input keeps the 1.4 header, so a result of 1.6 can come only from the catalog.
    const std::vector<input_case> inputs = {
        {"header 1.7", "%PDF-1.7", "", "%PDF-1.7"},
        {"catalog 1.6", "%PDF-1.4", "/Version /1.6", "%PDF-1.6"},
        {"header 1.3", "%PDF-1.3", "", "%PDF-1.4"},
    };
    // Each step is a tool's word and its settings, written as key~value and joined by a bar; an
    // empty string passes no settings.
    const std::vector<std::pair<const char*, const char*>> steps = {
        {"rotate", ""},
        {"scale", "s_width~400"},
        {"resize", ""},
        {"join", ""},
        {"split", ""},
        {"duplicate", "times~2"},
        {"blank_page", "fblanks~1"},
        {"pagebox", ""},
        {"opacity", ""},
        {"add_text", ""},
        {"shapes", ""},
        {"single_copy", ""},
        {"ups", ""},
        {"tile", ""},
        {"signature", ""},
        {"centre_pin", ""},
        {"ss_perfect", ""},
        {"opa_marks", ""},
        {"color_strip", ""},
        {"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-2"},
        {"combine", ""},
        {"gang", "sh_wd~500|sh_ht~500|prt_wd~490|prt_ht~490"},
    };
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    for (const input_case& input : inputs) {
        for (const auto& [word, line] : steps) {
            const std::string label = std::string(word) + ", " + input.name;
            SCOPED_TRACE(label);
            // The index comes from the element's address, so the loop must take each input by
            // reference. Rotate on the first input works in "rotate_0", apart from other runs.
            const auto folder = dir / (std::string(word) + "_" + std::to_string(&input - inputs.data()));
            std::filesystem::create_directory(folder);
            const auto in = folder / "in.pdf";
            test::write_bytes(in, versioned_pdf(input.header, input.catalog));
            test::recording_user_port user;
            user.answers = {true, true, true};
            const auto run = scripts::run_step_on_each(tools, word, line, {in}, user);
            // A failed ASSERT leaves the whole test, so later steps are not tried; it also guards
            // the use of the first report below.
            ASSERT_EQ(run.error, "");
            ASSERT_EQ(run.reports.size(), 1u);
            ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
            const auto out = run.reports[0].output;
            EXPECT_QPDF_CHECK_OK(out);
            const std::string bytes = test::read_bytes(out);
            EXPECT_EQ(bytes.substr(0, input.want.size()), input.want);
            // The next byte ends the version (a line end or the binary mark).
            ASSERT_GT(bytes.size(), input.want.size());
            // The prefix alone would also accept "%PDF-1.70" for 1.7. The byte is printed as a
            // number because it may not be printable.
            const char next = bytes[input.want.size()];
            EXPECT_TRUE(next == '\r' || next == '\n' || next == '%') << int(next);
        }
    }
}

}  // namespace
}  // namespace orvane
