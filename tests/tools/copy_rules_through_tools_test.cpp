// What a copy decides about a page, its tree, its form and its jumps is
// decided alike by every step, read apart from the code (qpdf's objects,
// poppler and MuPDF): on a file whose pages are cropped below the top
// their bookmarks and opening action point at, whose second page turns by
// an escaped key and a real number behind a string that holds "stream", whose tree gives a trim box from a
// node and counts more pages than it holds, every output's tree counts its
// pages, both readers turn each page alike, each page shows its trim,
// every bookmark and the opening action lead to a page; and on forms whose
// /Fields is no array, the field stays listed wherever its widget stays.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/linked_pdf.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/step_on_copy.h"
#include "support/step_pages.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// A classic file of numbered object bodies, object 1 its catalog; a body
// given as {dictionary entries, data} in `streams` is a stream.
std::string file_of(const std::map<int, std::string>& objects,
                    const std::map<int, std::pair<std::string, std::string>>& streams = {}) {
    std::string out = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    int last = 0;
    for (const auto& [n, body] : objects) last = std::max(last, n);
    for (const auto& [n, body] : streams) last = std::max(last, n);
    std::vector<std::size_t> at(static_cast<std::size_t>(last) + 1, 0);
    for (int n = 1; n <= last; ++n) {
        if (objects.count(n)) {
            at[static_cast<std::size_t>(n)] = out.size();
            out += std::to_string(n) + " 0 obj\n" + objects.at(n) + "\nendobj\n";
        } else if (streams.count(n)) {
            at[static_cast<std::size_t>(n)] = out.size();
            const auto& [entries, data] = streams.at(n);
            out += std::to_string(n) + " 0 obj\n<< " + entries + " /Length " + std::to_string(data.size()) +
                   " >>\nstream\n" + data + "\nendstream\nendobj\n";
        }
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(last + 1) + "\n0000000000 65535 f \n";
    for (int n = 1; n <= last; ++n) {
        char row[24];
        const std::size_t offset = at[static_cast<std::size_t>(n)];
        std::snprintf(row, sizeof row, offset ? "%010zu 00000 n \n" : "%010zu 65535 f \n", offset);
        out += row;
    }
    out += "trailer\n<< /Size " + std::to_string(last + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

const std::string marks = "0 0 0 1 k 60 60 200 40 re f 1 0 0 RG 6 w 60 500 m 300 400 l 530 530 S";

// Two pages of one size cropped to [50 50 545 545] of an A4 media box; the
// second turned by "/R#6ftate 90.0" (poppler takes a real turn for none,
// MuPDF for a quarter), written after a string that holds "stream". Their tree's root says /Count 5 over a
// node of two pages that carries a /TrimBox. Both bookmarks and the opening action (a go-to action object of
// its own) jump to "/XYZ 0 842", the top of the media box, which the crop cuts off.
std::string seams_pdf() {
    return file_of(
        {
            {1, "<< /Type /Catalog /Pages 2 0 R /Outlines 8 0 R /OpenAction 9 0 R /PageMode /UseOutlines >>"},
            {2, "<< /Type /Pages /Kids [3 0 R] /Count 5 >>"},
            {3, "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /TrimBox [60 60 535 535] >>"},
            {4,
             "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 595 842] /CropBox [50 50 545 545] /Contents 6 0 R "
             "/Resources << >> >>"},
            {5,
             "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 595 842] /CropBox [50 50 545 545] "
             "/PieceInfo << /Note (mainstream) >> /R#6ftate 90.0 "
             "/Contents 7 0 R /Resources << >> >>"},
            {8, "<< /Type /Outlines /First 10 0 R /Last 11 0 R /Count 2 >>"},
            {9, "<< /S /GoTo /D [5 0 R /XYZ 0 842 0] >>"},
            {10, "<< /Title (One) /Parent 8 0 R /Next 11 0 R /Dest [4 0 R /XYZ 0 842 0] >>"},
            {11, "<< /Title (Two) /Parent 8 0 R /Prev 10 0 R /Dest [5 0 R /XYZ 0 842 0] >>"},
        },
        {{6, {"", marks}}, {7, {"", marks + " 0 1 0 rg 300 100 50 50 re f"}}});
}

// One page with one text field, its widget listed by the page and the form
// naming it by `fields` in place of an array of fields.
std::string damaged_form_pdf(const std::string& fields) {
    return file_of(
        {
            {1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields " + fields +
                    " /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 10 0 R >> >> >> >>"},
            {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
            {3,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << >> "
             "/Annots [5 0 R] >>"},
            {5,
             "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /V (Hello) /Rect [100 600 300 630] /F 4 "
             "/P 3 0 R /AP << /N 9 0 R >> >>"},
            {8, "42"},
            {10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
        },
        {{4, {"", marks}},
         {9,
          {"/Type /XObject /Subtype /Form /BBox [0 0 200 30] /Resources << /Font << /Helv 10 0 R >> >>",
           "/Tx BMC BT /Helv 12 Tf 2 10 Td (Hello) Tj ET EMC"}}});
}

// Five objects whose page lists five annotations that are none of them
// (6 to 10, past the file's last object) and whose catalog names object 7:
// numbers a tool's own objects could take.
std::string dangling_pdf() {
    return file_of(
        {
            {1, "<< /Type /Catalog /Pages 2 0 R /Dangle7 7 0 R >>"},
            {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
            {3,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
             "/Resources << /Font << /F1 5 0 R >> >> /Annots [6 0 R 7 0 R 8 0 R 9 0 R 10 0 R] >>"},
            {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        },
        {{4, {"", marks + " BT /F1 24 Tf 100 700 Td (Hi) Tj ET"}}});
}

// Each page's turn as MuPDF reads it.
std::vector<int> mupdf_turns(const fs::path& file) {
    const auto shown = test::run_program({"mutool", "pages", file.string()});
    std::vector<int> turns;
    std::istringstream lines(shown.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("<page ")) turns.push_back(0);
        const std::size_t at = line.find("<Rotate v=\"");
        if (at != std::string::npos && !turns.empty()) turns.back() = std::stoi(line.substr(at + 11));
    }
    return turns;
}

bool is_page_of(const test::json_value& doc, const std::string& ref) {
    const std::vector<std::string> pages = test::qpdf_pages(doc);
    return std::find(pages.begin(), pages.end(), ref) != pages.end();
}

void expect_seams_mended(const fs::path& out) {
    const auto check = test::qpdf_check(out);
    EXPECT_EQ(check.exit_code, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
    const auto doc = test::qpdf_json(out);
    ASSERT_TRUE(doc.has_value());
    const std::vector<std::string> pages = test::qpdf_pages(*doc);
    const test::json_value& catalog = test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);

    // The tree counts the pages it holds.
    const test::json_value& root = test::qpdf_resolved(*doc, catalog["/Pages"]);
    EXPECT_EQ(root["/Count"].number, static_cast<double>(pages.size()));

    // Each page turns alike in both readers, and shows its trim in both.
    const auto poppler = test::pdfinfo_page_sizes(out);
    const std::vector<int> mupdf = mupdf_turns(out);
    ASSERT_EQ(poppler.size(), pages.size());
    ASSERT_EQ(mupdf.size(), pages.size());
    for (std::size_t k = 0; k < pages.size(); ++k) {
        EXPECT_EQ((poppler[k].rotate % 360 + 360) % 360, (mupdf[k] % 360 + 360) % 360) << "page " << k + 1;
        EXPECT_TRUE(test::qpdf_object(*doc, pages[k]).has("/TrimBox")) << "page " << k + 1;
    }

    // The opening action stays, leading to a page.
    const test::json_value& action = test::qpdf_resolved(*doc, catalog["/OpenAction"]);
    ASSERT_FALSE(action.is_null());
    const test::json_value& dest = test::qpdf_resolved(*doc, action.has("/D") ? action["/D"] : action);
    ASSERT_FALSE(dest.items.empty());
    EXPECT_TRUE(is_page_of(*doc, dest.items.front().text)) << dest.items.front().text;

    // Every destination leads to a page; an outline carried keeps both
    // items, each opening a page.
    for (const std::string& target : test::destination_targets(*doc))
        EXPECT_TRUE(is_page_of(*doc, target)) << target;
    int carried = 0;
    for (const test::bookmark& item : test::mutool_outline(out)) {
        EXPECT_GT(item.page, 0) << item.title;
        if (item.title == "One" || item.title == "Two") ++carried;
    }
    EXPECT_TRUE(carried == 0 || carried == 2) << carried;
}

class every_step_copies : public ::testing::TestWithParam<bool> {};

TEST_P(every_step_copies, by_one_rule_for_turn_count_boxes_opening_action_and_cut_off_destinations) {
    const bool ignore_bookmarks = GetParam();
    const std::string seams = seams_pdf();
    const test::temp_folder dir;
    int run = 0;
    int outlines = 0;
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            for (const fs::path& out : test::step_outputs_of_bytes(
                     tools, word, line, seams, dir / std::to_string(++run), ignore_bookmarks)) {
                SCOPED_TRACE(out.filename().string());
                expect_seams_mended(out);
                for (const test::bookmark& item : test::mutool_outline(out))
                    if (item.title == "Two") ++outlines;
            }
        });
    // Unticked, the steps that carry bookmarks carry these, colour strip
    // among them.
    if (!ignore_bookmarks) EXPECT_GE(outlines, 10);
}

INSTANTIATE_TEST_SUITE_P(ignore_bookmarks, every_step_copies, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? std::string("ticked") : std::string("unticked");
                         });

// A reference to an object the source does not hold reads null in every
// output: no page lists the sheet's own tree, page or content among its
// annotations, and the catalog names nothing the source lacks.
TEST(every_step_copies, a_reference_to_nothing_as_null_never_as_one_of_its_own_objects) {
    const std::string bytes = dangling_pdf();
    const test::temp_folder dir;
    int run = 0;
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            for (const fs::path& out :
                 test::step_outputs_of_bytes(tools, word, line, bytes, dir / std::to_string(++run), false)) {
                SCOPED_TRACE(out.filename().string());
                EXPECT_QPDF_CHECK_OK(out);
                const auto doc = test::qpdf_json(out);
                ASSERT_TRUE(doc.has_value());
                EXPECT_EQ(test::unresolved_references(*doc), std::vector<std::string>{});
                for (const std::string& page : test::qpdf_pages(*doc)) {
                    for (const test::json_value& item :
                         test::qpdf_resolved(*doc, test::qpdf_object(*doc, page)["/Annots"]).items) {
                        if (item.is_null()) continue;
                        // An object's value is a dictionary; a stream has none.
                        const test::json_value& annotation = test::qpdf_object(*doc, item.text);
                        EXPECT_TRUE(annotation.has("/Subtype")) << page << " lists " << item.text;
                        EXPECT_FALSE(annotation.has("/Kids") || annotation.has("/Parent")) << item.text;
                    }
                }
                const test::json_value& catalog =
                    test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
                EXPECT_TRUE(catalog["/Dangle7"].is_null()) << catalog["/Dangle7"].text;
            }
        });
}

TEST(every_step_form, whose_fields_are_no_array_keeps_its_field_where_its_widget_stays) {
    const test::temp_folder dir;
    int run = 0;
    for (const std::string fields : {"<< /Foo 1 >>", "null", "8 0 R"}) {
        SCOPED_TRACE(fields);
        const std::string bytes = damaged_form_pdf(fields);
        test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                     const std::string& line) {
            for (const fs::path& out :
                 test::step_outputs_of_bytes(tools, word, line, bytes, dir / std::to_string(++run), false)) {
                SCOPED_TRACE(out.filename().string());
                EXPECT_QPDF_CHECK_OK(out);
                // qpdf reads the form without a warning of its /Fields.
                const auto doc = test::qpdf_json(out);
                ASSERT_TRUE(doc.has_value());
                const test::form_widgets form = test::qpdf_form_widgets(*doc);
                if (form.on_pages.empty()) continue;  // drawn into its page
                EXPECT_TRUE(form.has_form);
                EXPECT_EQ(form.listed, form.on_pages);
            }
        });
    }
}

}  // namespace
}  // namespace orvane
