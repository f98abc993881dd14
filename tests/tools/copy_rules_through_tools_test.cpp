// What a copy decides about a page, its tree, its form and its jumps is
// decided alike by every step, read apart from the code (qpdf's objects,
// poppler and MuPDF): on a file whose pages are cropped below the top
// their bookmarks and opening action point at, whose second page turns by
// an escaped key and a real number behind a string that holds "stream",
// whose tree gives a trim box from a node and counts more pages than it
// holds, every output's tree counts its pages, both readers turn each page
// alike, each page shows its trim, every bookmark and the opening action lead to the spot of their own page;
// and on forms whose /Fields is no array, the field stays listed wherever
// its widget stays and its value shows on the page wherever it does not.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/damaged_pdf.h"
#include "support/linked_pdf.h"
#include "support/pdf_render.h"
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
// Where the source's trim box lies, drawn in cyan so a page's picture shows
// it; and a square over the top left corners of each page's crop and trim,
// where its destinations land (the top of the media box, cut off, opens
// at the nearest spot shown: the crop's corner on a page drawn whole, the
// trim's on a piece cut at its trim): blue on the first page, magenta on
// the second.
const std::string trim_drawn = " 0 1 1 RG 2 w 60 60 475 475 re S";
const std::string first_corner = " 0 0 1 rg 50 525 20 20 re f";
const std::string second_corner = " 1 0 1 rg 50 525 20 20 re f";

// Two pages of one size cropped to [50 50 545 545] of an A4 media box; the
// second turned by "/R#6ftate 90.0" (poppler takes a real turn for none,
// MuPDF for a quarter), written after a string that holds "stream". Their
// tree's root says /Count 5 over a node of two pages that carries a
// /TrimBox. Both bookmarks and the opening action (a go-to action object of
// its own) jump to "/XYZ 0 842", the top of the media box, which the crop
// cuts off: a viewer opens each at the corner of the crop where its square
// stands.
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
        {{6, {"", marks + trim_drawn + first_corner}},
         {7, {"", marks + " 0 1 0 rg 300 100 50 50 re f" + trim_drawn + second_corner}}});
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
             "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /V (Quixote) /Rect [100 600 300 630] /F 4 "
             "/P 3 0 R /AP << /N 9 0 R >> >>"},
            {8, "42"},
            {10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
        },
        {{4, {"", marks}},
         {9,
          {"/Type /XObject /Subtype /Form /BBox [0 0 200 30] /Resources << /Font << /Helv 10 0 R >> >>",
           "/Tx BMC BT /Helv 12 Tf 2 10 Td (Quixote) Tj ET EMC"}}});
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

// A point of a page's own space as poppler's picture of the page (its
// media box) shows it, in pixels from the picture's top left corner: a
// spot the crop cuts off is shown at the nearest spot the crop holds, as a
// viewer opens it, and the page's turn turns it.
struct shown_point {
    double x = 0, y = 0;
};
shown_point shown_at(double x, double y, const test::page_boxes_read& boxes, int rotate, int dpi) {
    const auto& crop = *boxes.crop;
    const auto& media = *boxes.media;
    const double width = media[2] - media[0], height = media[3] - media[1];
    const double u = std::clamp(x, crop[0], crop[2]) - media[0];
    const double v = media[3] - std::clamp(y, crop[1], crop[3]);
    const double scale = dpi / 72.0;
    switch ((rotate % 360 + 360) % 360) {
        case 90: return {(height - v) * scale, u * scale};
        case 180: return {(width - u) * scale, (height - v) * scale};
        case 270: return {v * scale, (width - u) * scale};
        default: return {u * scale, v * scale};
    }
}

bool is_blue(const test::rgb& c) { return c.b > 200 && c.r < 200 && std::abs(c.r - c.g) < 40; }
bool is_magenta(const test::rgb& c) { return c.r > 200 && c.b > 200 && c.g < 200; }
bool is_cyan(const test::rgb& c) { return c.g > 200 && c.b > 200 && c.r < 170; }

test::rgb pixel(const test::rendered_page& picture, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 3;
    return {static_cast<unsigned char>(picture.pixels[at]),
            static_cast<unsigned char>(picture.pixels[at + 1]),
            static_cast<unsigned char>(picture.pixels[at + 2])};
}

// How far (in pixels) the nearest pixel of a colour lies from a point of
// the picture; a large number when the picture has none.
double distance_to(const test::rendered_page& picture, shown_point at, bool (*colour)(const test::rgb&)) {
    double least = 1e9;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (colour(pixel(picture, x, y)))
                least = std::min(least, std::hypot(x + 0.5 - at.x, y + 0.5 - at.y));
    return least;
}

// The box around every cyan pixel of a picture, left top right bottom in
// pixels; nullopt when it has none.
std::optional<std::array<double, 4>> cyan_box(const test::rendered_page& picture) {
    std::optional<std::array<double, 4>> box;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if (!is_cyan(pixel(picture, x, y))) continue;
            if (!box) box = std::array<double, 4>{1e9, 1e9, -1e9, -1e9};
            *box = {std::min((*box)[0], x + 0.0), std::min((*box)[1], y + 0.0), std::max((*box)[2], x + 1.0),
                    std::max((*box)[3], y + 1.0)};
        }
    return box;
}

constexpr int dpi = 72;

// A destination array of the output ([page /XYZ left top zoom]) opens its
// page at the corner square of the source page it named: the blue one for
// the first page, the magenta one for the second, at most a few pixels
// away in poppler's picture of the page it opens.
void expect_opens_corner(const fs::path& out, const test::json_value& doc, const test::json_value& dest,
                         bool second, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_GE(dest.items.size(), 4u);
    const std::vector<std::string> pages = test::qpdf_pages(doc);
    const auto page = std::find(pages.begin(), pages.end(), dest.items[0].text);
    ASSERT_NE(page, pages.end()) << dest.items[0].text;
    ASSERT_EQ(dest.items[1].text, "/XYZ");
    const std::size_t k = static_cast<std::size_t>(page - pages.begin());
    const auto boxes = test::pdfinfo_boxes(out);
    const auto sizes = test::pdfinfo_page_sizes(out);
    ASSERT_GT(boxes.size(), k);
    ASSERT_TRUE(boxes[k].crop && boxes[k].media);
    const auto picture = test::render_page(out, static_cast<int>(k) + 1, dpi);
    ASSERT_TRUE(picture.has_value());
    const shown_point at =
        shown_at(dest.items[2].number, dest.items[3].number, boxes[k], sizes[k].rotate, dpi);
    EXPECT_LE(distance_to(*picture, at, second ? is_magenta : is_blue), 3.0)
        << "page " << k + 1 << " at " << dest.items[2].number << " " << dest.items[3].number;
}

// Each outline item's destination array, by title, as qpdf reads them.
std::map<std::string, const test::json_value*> outline_destinations(const test::json_value& doc,
                                                                    const test::json_value& catalog) {
    std::map<std::string, const test::json_value*> out;
    const test::json_value& outlines = test::qpdf_resolved(doc, catalog["/Outlines"]);
    const test::json_value* item = &test::qpdf_resolved(doc, outlines["/First"]);
    for (int guard = 0; !item->is_null() && guard < 100; ++guard) {
        const test::json_value& action = test::qpdf_resolved(doc, (*item)["/A"]);
        const test::json_value& dest =
            test::qpdf_resolved(doc, item->has("/Dest") ? (*item)["/Dest"] : action["/D"]);
        std::string title = test::qpdf_resolved(doc, (*item)["/Title"]).text;
        if (title.rfind("u:", 0) == 0) title = title.substr(2);
        out[title] = &dest;
        item = &test::qpdf_resolved(doc, (*item)["/Next"]);
    }
    return out;
}

// The steps that write a trim of their own: on sheets (the whole sheet),
// on which the source's pages are pieces, or, in the page box step, every
// box as its settings give it.
bool writes_own_trim(const std::string& word) {
    for (const char* own :
         {"centre_pin", "gang", "join", "pagebox", "signature", "single_copy", "tile", "ups"})
        if (word == own) return true;
    return false;
}

void expect_seams_mended(const fs::path& out, bool own_trim) {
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

    // A page that stands for one source page trims where the source's trim
    // box, which its node gives, is drawn (the writer's fallback, the crop
    // or the whole page, would not); a step that writes its own trim tells
    // nothing of the source's, and a blank page added shows no source page.
    const auto boxes = test::pdfinfo_boxes(out);
    ASSERT_EQ(boxes.size(), pages.size());
    for (std::size_t k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE("page " + std::to_string(k + 1));
        ASSERT_TRUE(boxes[k].trim && boxes[k].media && boxes[k].crop);
        if (own_trim) continue;
        const auto picture = test::render_page(out, static_cast<int>(k) + 1, dpi);
        ASSERT_TRUE(picture.has_value());
        const auto drawn = cyan_box(*picture);
        if (!drawn && picture->inked_pixels() == 0) continue;
        ASSERT_TRUE(drawn.has_value()) << "the source's trim is drawn nowhere";
        const auto& trim = *boxes[k].trim;
        const shown_point a = shown_at(trim[0], trim[1], boxes[k], poppler[k].rotate, dpi);
        const shown_point b = shown_at(trim[2], trim[3], boxes[k], poppler[k].rotate, dpi);
        const std::array<double, 4> shown{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                          std::max(a.y, b.y)};
        for (int side = 0; side < 4; ++side)
            EXPECT_NEAR(shown[side], (*drawn)[side], 3.0)
                << "side " << side << " of the trim box [" << trim[0] << " " << trim[1] << " " << trim[2]
                << " " << trim[3] << "]";
    }

    // The opening action stays, leading to a page.
    const test::json_value& action = test::qpdf_resolved(*doc, catalog["/OpenAction"]);
    ASSERT_FALSE(action.is_null());
    const test::json_value& dest = test::qpdf_resolved(*doc, action.has("/D") ? action["/D"] : action);
    ASSERT_FALSE(dest.items.empty());
    EXPECT_TRUE(is_page_of(*doc, dest.items.front().text)) << dest.items.front().text;
    expect_opens_corner(out, *doc, dest, true, "the opening action");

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
    for (const auto& [title, dest] : outline_destinations(*doc, catalog))
        if (title == "One" || title == "Two") expect_opens_corner(out, *doc, *dest, title == "Two", title);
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
                expect_seams_mended(out, writes_own_trim(word));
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
                // The source shows the field's value on its page: every
                // output shows it, from the widget kept or drawn into the
                // page, and poppler reads it.
                const std::vector<std::string> texts = test::poppler_page_texts(test::read_bytes(out));
                EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
                    return t.find("Quixote") != std::string::npos;
                })) << "the field's value shows on no page";
                if (form.on_pages.empty()) continue;  // drawn into its page
                EXPECT_TRUE(form.has_form);
                EXPECT_EQ(form.listed, form.on_pages);
            }
        });
    }
}

}  // namespace
}  // namespace orvane
