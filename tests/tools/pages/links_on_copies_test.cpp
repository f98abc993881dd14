// Links, jump targets and form fields on the copies of one page: variable
// data, duplicate and split on a selected page of a form whose pages link
// to themselves and carry named destinations, the page turned each way.
// Every copy carries its own widgets and the form lists exactly those; each
// copy's link to its own page leads to that copy; every destination opens
// an output page at the spot it marked. The oracles are qpdf's objects,
// MuPDF's link resolution and poppler's word boxes: each jump target points
// at a word drawn there on the source page ("MARK1" .. "MARK4").
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scripts/headless_host.h"
#include "support/linked_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/step_on_copy.h"
#include "tools/pages/variable_data/variable_data_engine.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// Four pages of 300 by 200, page 2 turned `turn`. Page i shows "MARKi" from
// (50, 150) and carries a text field ("texti", widget and field in one) and
// a field "groupi" with one widget, and three links: to itself at the mark
// (/XYZ 50 150), to itself by a go-to action (/FitH 150, the mark's line),
// and to the next page (/Fit). The name tree holds "pi" at the mark of page
// i. The form lists all eight fields.
std::string linked_form_pdf(int turn, bool old_dests = false) {
    test::pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    struct page_objects {
        int text, group, kid, self, action, next;
    };
    std::vector<page_objects> on(4);
    for (auto& o : on) o = {b.reserve(), b.reserve(), b.reserve(), b.reserve(), b.reserve(), b.reserve()};
    std::vector<int> pages;
    for (int i = 0; i < 4; ++i) {
        const page_objects& o = on[static_cast<std::size_t>(i)];
        test::page_spec p;
        p.media = test::box{0, 0, 300, 200};
        if (i == 1 && turn != 0) p.rotate = turn;
        p.content = "BT /F1 10 Tf 50 150 Td (MARK" + std::to_string(i + 1) + ") Tj ET";
        p.extra = "/Resources << /Font << /F1 " + ref(font) + " >> >>\n/Annots [" + ref(o.text) + " " +
                  ref(o.kid) + " " + ref(o.self) + " " + ref(o.action) + " " + ref(o.next) + "]";
        pages.push_back(b.add_page(p));
    }
    std::string fields, names;
    const std::string link = "/Type /Annot /Subtype /Link /Border [0 0 0] /Rect ";
    for (int i = 0; i < 4; ++i) {
        const page_objects& o = on[static_cast<std::size_t>(i)];
        const std::string page = ref(pages[static_cast<std::size_t>(i)]);
        const std::string n = std::to_string(i + 1);
        b.set_object(o.text, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (text" + n +
                                 ") /V (v) /F 4 /Rect [150 20 250 40] /P " + page + " >>");
        b.set_object(o.kid, "<< /Type /Annot /Subtype /Widget /Parent " + ref(o.group) +
                                " /F 4 /Rect [150 50 250 70] /P " + page + " >>");
        b.set_object(o.group, "<< /FT /Tx /T (group" + n + ") /V (w) /Kids [" + ref(o.kid) + "] >>");
        fields += ref(o.text) + " " + ref(o.group) + " ";
        b.set_object(o.self, "<< " + link + "[10 10 40 40] /Dest [" + page + " /XYZ 50 150 0] >>");
        // A comment inside, as some producers write one.
        b.set_object(o.action, "<< " + link + "[10 50 40 80] % to the mark's line\n/A << /S /GoTo /D [" + page +
                                   " /FitH 150] >> >>");
        b.set_object(o.next, "<< " + link + "[10 90 40 120] /Dest [" +
                                 ref(pages[static_cast<std::size_t>((i + 1) % 4)]) + " /Fit] >>");
        names += "(p" + n + ") [" + page + " /XYZ 50 150 0] ";
    }
    // The older /Dests beside the tree: "qi" at the mark of page i, by a
    // destination dictionary of its own (/FitR around the mark) and by an
    // array of its own.
    std::string dests;
    for (int i = 0; old_dests && i < 4; ++i) {
        const std::string page = ref(pages[static_cast<std::size_t>(i)]);
        dests += "/q" + std::to_string(i + 1) + " " +
                 ref(i % 2 == 0 ? b.add_object("<< /D [" + page + " /FitR 45 145 90 160] >>")
                                : b.add_object("[" + page + " /XYZ 50 150 null]")) +
                 " ";
    }
    b.set_catalog_extra("/AcroForm << /Fields [" + fields + "] /DA (/Helv 10 Tf 0 g) >>\n/Names << /Dests " +
                        ref(b.add_object("<< /Names [" + names + "] >>")) + " >>" +
                        (old_dests ? "\n/Dests " + ref(b.add_object("<< " + dests + ">>")) : std::string()));
    return b.build();
}

// A destination as qpdf reads it: the output page it opens (from 1, 0 when
// it names no page), its view and numbers.
struct destination {
    int page = 0;
    std::string view;
    std::vector<std::optional<double>> numbers;
};

// Every destination array in the file's objects.
std::vector<destination> destinations_of(const test::json_value& doc) {
    const std::vector<std::string> pages = test::qpdf_pages(doc);
    std::vector<destination> out;
    const auto walk = [&](const test::json_value& v, const auto& self) -> void {
        using kind = test::json_value::kind;
        if (v.type == kind::array && v.items.size() >= 2 && v.items[0].type == kind::string &&
            v.items[0].text.find(" 0 R") != std::string::npos && v.items[1].type == kind::string &&
            (v.items[1].text.rfind("/Fit", 0) == 0 || v.items[1].text == "/XYZ")) {
            destination d;
            const auto at = std::find(pages.begin(), pages.end(), v.items[0].text);
            d.page = at == pages.end() ? 0 : static_cast<int>(at - pages.begin()) + 1;
            d.view = v.items[1].text;
            for (std::size_t k = 2; k < v.items.size(); ++k)
                d.numbers.push_back(v.items[k].type == kind::number ? std::optional<double>(v.items[k].number)
                                                                    : std::nullopt);
            out.push_back(std::move(d));
        }
        for (const auto& item : v.items) self(item, self);
    };
    const test::json_value& sections = doc["qpdf"];
    walk(sections.type == test::json_value::kind::array && sections.items.size() > 1 ? sections.items[1]
                                                                                    : doc["objects"],
         walk);
    return out;
}

// Every destination opens an output page; one with a point or a line meets
// the mark it was made for on that page (poppler's box of the word, a few
// points around it for the baseline and the descent): "MARK" followed by
// one of `marks`.
void expect_destinations_on_marks(const std::filesystem::path& out, const std::vector<int>& marks) {
    const auto doc = test::qpdf_json(out);
    ASSERT_TRUE(doc);
    const auto sizes = test::pdfinfo_page_sizes(out);
    const std::vector<destination> all = destinations_of(*doc);
    EXPECT_FALSE(all.empty());
    const test::file_words words = test::words_of(out);
    for (const destination& d : all) {
        ASSERT_GT(d.page, 0) << d.view << " names no page";
        ASSERT_LE(static_cast<std::size_t>(d.page), sizes.size());
        const test::page_size& size = sizes[static_cast<std::size_t>(d.page - 1)];
        std::optional<double> ux, uy;
        if (d.view == "/XYZ" && d.numbers.size() >= 2) ux = d.numbers[0], uy = d.numbers[1];
        if ((d.view == "/FitH" || d.view == "/FitBH") && !d.numbers.empty()) uy = d.numbers[0];
        if ((d.view == "/FitV" || d.view == "/FitBV") && !d.numbers.empty()) ux = d.numbers[0];
        if (d.view == "/FitR" && d.numbers.size() >= 4 && d.numbers[0] && d.numbers[1] && d.numbers[2] &&
            d.numbers[3])
            ux = (*d.numbers[0] + *d.numbers[2]) / 2, uy = (*d.numbers[1] + *d.numbers[3]) / 2;
        if (!ux && !uy) continue;
        // poppler measures from the top left of the page as shown: a turned
        // page shows its x across or down (W and H the unturned box).
        const double w = size.width, h = size.height;
        const auto across = [](std::optional<double> v, double sign, double offset) {
            return v ? std::optional<double>(offset + sign * *v) : std::nullopt;
        };
        std::optional<double> x, y;
        switch (size.rotate) {
            case 90: x = uy, y = ux; break;
            case 180: x = across(ux, -1, w), y = uy; break;
            case 270: x = across(uy, -1, h), y = across(ux, -1, w); break;
            default: x = ux, y = across(uy, -1, h); break;
        }
        bool met = false, marked = false;
        ASSERT_LE(static_cast<std::size_t>(d.page), words.pages.size());
        for (const test::placed_word& word : words.pages[static_cast<std::size_t>(d.page - 1)]) {
            if (std::none_of(marks.begin(), marks.end(),
                             [&](int m) { return word.text == "MARK" + std::to_string(m); }))
                continue;
            const test::word_box& box = word.box;
            marked = true;
            const double slack = 4;
            const bool x_in = !x || (*x >= box.x_min - slack && *x <= box.x_max + slack);
            const bool y_in = !y || (*y >= box.y_min - slack && *y <= box.y_max + slack);
            met = met || (x_in && y_in);
        }
        // A line runs across every part of a page cut in parts: the part it
        // opens may show the mark's line without the mark.
        if (!marked && (!ux || !uy)) continue;
        EXPECT_TRUE(met) << d.view << " on page " << d.page << " at " << ux.value_or(-1) << " "
                         << uy.value_or(-1) << " meets no mark";
    }
}

variable_item text_row() {
    variable_item item;
    item[vcol_type] = "Text";
    item[vcol_x] = item[vcol_y] = "10";
    item[vcol_align] = "Left";
    item[vcol_angle] = item[vcol_width] = "0";
    item[vcol_height] = "4";
    item[vcol_text] = "x";
    item[vcol_font] = "1";
    item[vcol_size] = "10";
    item[vcol_color] = "0 0 0 1,None,.25,100,100";
    return item;
}

TEST(links_on_copies, variable_data_copies_of_a_selected_page_carry_their_own_fields_and_links) {
    for (const int turn : {0, 90, 180, 270}) {
        SCOPED_TRACE("page 2 turned " + std::to_string(turn));
        test::temp_folder dir;
        const auto in = dir / "in.pdf";
        const std::string input = linked_form_pdf(turn);
        test::write_bytes(in, input);
        {
            // The fixture as readers see it: 8 fields, each link at its page.
            const auto doc = test::qpdf_json(in);
            ASSERT_TRUE(doc);
            EXPECT_EQ(test::qpdf_form_widgets(*doc).listed.size(), 8u);
            ASSERT_EQ(test::mutool_links(in).size(), 12u);
            expect_destinations_on_marks(in, {1, 2, 3, 4});
        }
        app_state state;
        variable_data_engine engine(state);
        auto& s = engine.settings();
        s.items = {text_row()};
        s.odd_even = variable_data_pages::selected;
        s.pg_no = "2";
        s.pg_qty = "3";
        test::recording_user_port user;
        ASSERT_TRUE(engine.analyze(input, user));
        const auto out = dir / "in_variable.pdf";
        ASSERT_TRUE(engine.write_pdf(in, out, user).written);
        EXPECT_QPDF_CHECK_OK(out);
        const auto doc = test::qpdf_json(out);
        ASSERT_TRUE(doc);
        // Three copies of two widgets, each copy its own, and the form lists
        // those six.
        const test::form_widgets form = test::qpdf_form_widgets(*doc);
        EXPECT_EQ(form.on_pages.size(), 6u);
        EXPECT_EQ(std::adjacent_find(form.on_pages.begin(), form.on_pages.end()), form.on_pages.end());
        EXPECT_EQ(form.listed, form.on_pages);
        // The two links to the page itself lead to the copy they stand on;
        // the one to page 3, which the output does not hold, is gone.
        EXPECT_EQ(test::mutool_links(out),
                  (std::vector<test::resolved_link>{{1, 1}, {1, 1}, {2, 2}, {2, 2}, {3, 3}, {3, 3}}));
        EXPECT_EQ(test::destination_warnings(out), "");
        expect_destinations_on_marks(out, {2});
    }
}

// Duplicate and split on the selected page: the pages draw their fields
// and links into their forms and carry none, so the form goes; the name of
// the page shown opens its first copy at its mark, the others are gone.
TEST(links_on_copies, duplicate_and_split_of_a_selected_page_open_names_at_their_marks) {
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    int run = 0;
    for (const int turn : {0, 90, 180, 270}) {
        const auto source = dir / ("form" + std::to_string(turn) + ".pdf");
        test::write_bytes(source, linked_form_pdf(turn));
        for (const auto& [word, line] : {std::pair{"duplicate", "pg_no~2|times~3|delete_others~1"},
                                         std::pair{"split", "sides~0,0,0,1|pg_no~2|ignore_other_pages~1"}}) {
            SCOPED_TRACE(std::string(word) + " " + line + ", page 2 turned " + std::to_string(turn));
            const auto out = test::step_output_of_copy(tools, word, line, source, dir / std::to_string(++run));
            ASSERT_FALSE(out.empty());
            EXPECT_QPDF_CHECK_OK(out);
            const auto doc = test::qpdf_json(out);
            ASSERT_TRUE(doc);
            const test::form_widgets form = test::qpdf_form_widgets(*doc);
            EXPECT_EQ(form.listed, form.on_pages);
            EXPECT_EQ(test::destination_warnings(out), "");
            expect_destinations_on_marks(out, {2});
        }
    }
}

}  // namespace
}  // namespace orvane
