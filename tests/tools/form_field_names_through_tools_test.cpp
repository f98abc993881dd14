// A form's fields through every tool that writes pages, read by qpdf: each
// terminal field of an output has a full name of its own (copies of a page
// take names of their own, or stand as widgets of one field), and a field
// whose widgets stand on several pages stays one field where each page is
// placed once.
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_on_copy.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

// Three pages of 400 x 400. Page 2 holds the address: a field "addr" of two
// kids, "street" a field that is its own widget and "zip" a field with a
// widget of its own, and "name", a top-level field that is its own widget.
// "Text Box 1", a field that is its own widget, stands on every page (the
// one widget listed by each page), and "date" has a widget on each page.
std::string address_form() {
    test::pdf_builder b;
    const auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::string fonts = "/Resources << /Font << /Helv " + ref(font) + " >> >>";
    const int pages = 3;
    // The annotations are numbered first, so that each page lists them and
    // each widget names its page.
    const int shared = b.reserve(), date = b.reserve(), addr = b.reserve(), street = b.reserve(),
              zip = b.reserve(), zip_widget = b.reserve(), name = b.reserve();
    std::vector<int> date_widgets;
    for (int k = 0; k < pages; ++k) date_widgets.push_back(b.reserve());
    std::vector<int> page_numbers;
    for (int k = 0; k < pages; ++k) {
        std::string annots = ref(shared) + " " + ref(date_widgets[static_cast<std::size_t>(k)]);
        if (k == 1) annots += " " + ref(street) + " " + ref(zip_widget) + " " + ref(name);
        test::page_spec p;
        p.media = test::box{0, 0, 400, 400};
        p.content = "BT /Helv 12 Tf 20 300 Td (PAGE" + std::to_string(k + 1) + ") Tj ET";
        p.extra = fonts + " /Annots [" + annots + "]";
        page_numbers.push_back(b.add_page(p));
    }
    const auto appearance = [&](const std::string& word) {
        return ref(b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 150 20] " + fonts,
                                "/Tx BMC BT /Helv 10 Tf 2 5 Td (" + word + ") Tj ET EMC"));
    };
    const auto widget = [&](int page, const std::string& rect, const std::string& word) {
        return "/Type /Annot /Subtype /Widget /F 4 /Rect [" + rect + "] /P " +
               ref(page_numbers[static_cast<std::size_t>(page)]) + " /AP << /N " + appearance(word) + " >>";
    };
    const std::string tx = "/FT /Tx /DA (/Helv 10 Tf 0 g) ";
    b.set_object(shared,
                 "<< " + tx + "/T (Text Box 1) /V (SHARED) " + widget(0, "20 350 170 370", "SHARED") + " >>");
    std::string date_kids;
    for (int k = 0; k < pages; ++k) {
        const int w = date_widgets[static_cast<std::size_t>(k)];
        b.set_object(w, "<< " + widget(k, "200 350 350 370", "DATE") + " /Parent " + ref(date) + " >>");
        date_kids += ref(w) + " ";
    }
    b.set_object(date, "<< " + tx + "/T (date) /V (DATE) /Kids [" + date_kids + "] >>");
    b.set_object(street, "<< " + tx + "/T (street) /V (STREET) /Parent " + ref(addr) + " " +
                             widget(1, "20 200 170 220", "STREET") + " >>");
    b.set_object(zip_widget, "<< " + widget(1, "20 170 170 190", "ZIP") + " /Parent " + ref(zip) + " >>");
    b.set_object(
        zip, "<< " + tx + "/T (zip) /V (ZIP) /Parent " + ref(addr) + " /Kids [" + ref(zip_widget) + "] >>");
    b.set_object(addr, "<< /T (addr) /Kids [" + ref(street) + " " + ref(zip) + "] >>");
    b.set_object(name, "<< " + tx + "/T (name) /V (NAME) " + widget(1, "20 140 170 160", "NAME") + " >>");
    b.set_catalog_extra("/AcroForm << /Fields [" + ref(shared) + " " + ref(date) + " " + ref(addr) + " " +
                        ref(name) + "] /DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv " + ref(font) +
                        " >> >> >>");
    return b.build();
}

// The terminal fields qpdf finds in the form, by full name: the field
// objects of that name. qpdf lists each widget, under its own object; a
// widget without a name of its own is a kid of its field.
std::map<std::string, std::set<std::string>> terminal_fields(const test::json_value& doc) {
    std::map<std::string, std::set<std::string>> out;
    for (const test::json_value& f : doc["acroform"]["fields"].items) {
        std::string name = f["fullname"].text;
        if (name.rfind("u:", 0) == 0) name = name.substr(2);
        const bool kid = f["partialname"].text.empty() && !f["parent"].is_null();
        out[name].insert(kid ? f["parent"].text : f["object"].text);
    }
    return out;
}

// How many fields the form's /Fields lists.
std::size_t top_level_fields(const test::json_value& doc) {
    const auto resolved = [&doc](const test::json_value& v) -> const test::json_value& {
        return test::qpdf_resolved(doc, v);
    };
    const auto& root = resolved(test::qpdf_object(doc, "trailer")["/Root"]);
    return resolved(resolved(root["/AcroForm"])["/Fields"]).items.size();
}

// The widgets qpdf finds of the field of that full name.
int widgets_of(const test::json_value& doc, const std::string& full_name) {
    int n = 0;
    for (const test::json_value& f : doc["acroform"]["fields"].items) n += f["fullname"].text == full_name;
    return n;
}

TEST(form_field_names, the_fixture_is_the_form_it_says) {
    test::temp_folder dir;
    const auto source = dir / "form.pdf";
    test::write_bytes(source, address_form());
    EXPECT_QPDF_CHECK_OK(source);
    const auto doc = test::qpdf_json(source);
    ASSERT_TRUE(doc);
    const auto fields = terminal_fields(*doc);
    EXPECT_EQ(fields.size(), 5u);
    for (const char* name : {"Text Box 1", "date", "addr.street", "addr.zip", "name"})
        EXPECT_EQ(fields.count(name), 1u) << name;
    for (const auto& [name, objects] : fields) EXPECT_EQ(objects.size(), 1u) << name;
    EXPECT_EQ(top_level_fields(*doc), 4u);
    EXPECT_EQ(widgets_of(*doc, "date"), 3);
    EXPECT_EQ(widgets_of(*doc, "Text Box 1"), 3);
}

// Every step of the step table, and the steps that copy a page: no two
// terminal fields of an output share a full name.
TEST(form_field_names, every_terminal_field_of_every_output_has_a_name_of_its_own) {
    test::temp_folder dir;
    const auto source = dir / "form.pdf";
    test::write_bytes(source, address_form());
    std::vector<std::pair<std::string, std::string>> steps;
    test::for_each_page_step([&](const scripts::tool_registry&, const std::string& word,
                                 const std::string& line) { steps.emplace_back(word, line); });
    const std::string text = "variable_box~Text^10^10^Left^0^0^4^Hello^1^10^0 0 0 1,0 0 0 0,.25,100,100";
    steps.emplace_back("variable_data", text + "|odd_even~0,0,0,1|pg_no~2|pg_qty~3");
    steps.emplace_back("duplicate", "pg_no~2|times~3|delete_others~1");
    steps.emplace_back("duplicate", "times~3");
    steps.emplace_back("tile", "sh_wd~80|sh_ht~80|prt_wd~60|prt_ht~60|overlap~0|auto_rotate~0");
    const auto tools = tools::builtin_tools();
    int run = 0;
    for (const auto& [word, line] : steps) {
        SCOPED_TRACE(word + " " + line);
        if (word == "blank_page") continue;
        const auto out = test::step_output_of_copy(tools, word, line, source, dir / std::to_string(++run));
        if (out.empty()) continue;
        EXPECT_QPDF_CHECK_OK(out);
        const auto doc = test::qpdf_json(out);
        ASSERT_TRUE(doc);
        for (const auto& [name, objects] : terminal_fields(*doc))
            EXPECT_EQ(objects.size(), 1u) << objects.size() << " fields are named \"" << name << "\"";
    }
}

// Where each page is placed once, a field whose widgets stand on several
// pages stays one field with a widget on each: the widget each page
// lists ("Text Box 1") as much as the field's own kids ("date").
TEST(form_field_names, a_field_shown_on_several_pages_stays_one_field) {
    test::temp_folder dir;
    const auto source = dir / "form.pdf";
    test::write_bytes(source, address_form());
    const std::pair<const char*, const char*> steps[] = {
        {"rotate", ""},
        // The first two pages mirrored, the third not: placed apart.
        {"rotate", "rotate_flip~0,1|hor_ver~1,0|sides~0,0,0,1,0,0|ex_pages~1-2"},
        {"scale", "values~1|s_width~200|s_height~300"},
    };
    const auto tools = tools::builtin_tools();
    int run = 0;
    for (const auto& [word, line] : steps) {
        SCOPED_TRACE(std::string(word) + " " + line);
        const auto out = test::step_output_of_copy(tools, word, line, source, dir / std::to_string(++run));
        if (out.empty()) continue;
        EXPECT_QPDF_CHECK_OK(out);
        const auto doc = test::qpdf_json(out);
        ASSERT_TRUE(doc);
        const auto fields = terminal_fields(*doc);
        EXPECT_EQ(fields.size(), 5u);
        EXPECT_EQ(top_level_fields(*doc), 4u);
        for (const char* name : {"Text Box 1", "date"}) {
            EXPECT_EQ(fields.count(name), 1u) << name;
            EXPECT_EQ(widgets_of(*doc, name), 3) << name;
        }
    }
}

}  // namespace
}  // namespace orvane
