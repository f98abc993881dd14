// Two filled copies of one form combined: every value of both prints on
// its page in poppler and MuPDF, though both copies name their font /F4
// (the second copy's is renamed wherever a field's /DA is looked up: the
// form's /DR, a field's own /DR, a parent field's); every terminal field
// keeps a full name of its own, the two widgets of one field (under a
// parent, or written as two fields of one name) stay one field; and each
// copy's named destinations, links and bookmarks lead where they did, the
// second copy's names kept under names of their own.
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/linked_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/pages/combine/combine_engine.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// A two-page form saved under /NeedAppearances true, its widgets without
// appearances, its values begun with `p`: "name" (a field of its own, set
// in Courier by its own /DR, where the form's /F4 is Helvetica), "address" (a parent with its /DA and /DR,
// "street" on page 1 and "city" on page 2), "phone" (one value, a widget on each page, each with its own /DR)
// and "code" (written as two fields of one name, one on each page). Its font /F4 is written with an encoding
// of its own, so no reader takes another file's /F4 for it. The file names the destination /start (page 1) in
// /Dests and (finish) (page 2) in its name tree; page 1 links to (finish), page 2 jumps to /start, and a
// bookmark opens /start.
std::string filled_copy(const std::string& p) {
    test::pdf_builder b;
    const int font = b.add_object(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding /BaseEncoding "
        "/WinAnsiEncoding >> >>");
    const std::string own_dr = "/DR << /Font << /F4 " + ref(font) + " >> >>";
    const int courier = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    const int name = b.reserve(), address = b.reserve(), street = b.reserve(), city = b.reserve();
    const int phone = b.reserve(), phone1 = b.reserve(), phone2 = b.reserve(), code1 = b.reserve(),
              code2 = b.reserve();
    const int link1 = b.reserve(), link2 = b.reserve(), outlines = b.reserve(), item = b.reserve();
    const auto page = [&](const std::string& word, const std::string& annots) {
        test::page_spec spec;
        spec.media = test::box{0, 0, 400, 400};
        spec.content = "BT /F4 10 Tf 20 20 Td (" + word + ") Tj ET";
        spec.extra = "/Resources << /Font << /F4 " + ref(font) + " >> >> /Annots [" + annots + "]";
        return b.add_page(spec);
    };
    const int page1 = page(p + "PAGEONE", ref(name) + " " + ref(street) + " " + ref(phone1) + " " +
                                              ref(code1) + " " + ref(link1));
    const int page2 =
        page(p + "PAGETWO", ref(city) + " " + ref(phone2) + " " + ref(code2) + " " + ref(link2));
    const auto widget = [&](int on, const std::string& rect, const std::string& entries) {
        return "<< /Type /Annot /Subtype /Widget /F 4 /P " + ref(on) + " /Rect [" + rect + "] " + entries +
               " >>";
    };
    b.set_object(name,
                 widget(page1, "20 300 380 330",
                        "/FT /Tx /T (name) /V (" + p + "NAME) /DA (/F4 12 Tf 0 g) /DR << /Font << /F4 " +
                            ref(courier) + " >> >>"));
    b.set_object(address, "<< /FT /Tx /T (address) /DA (/F4 11 Tf 0 g) " + own_dr + " /Kids [" + ref(street) +
                              " " + ref(city) + "] >>");
    b.set_object(street,
                 widget(page1, "20 250 380 280", "/T (street) /V (" + p + "STREET) /Parent " + ref(address)));
    b.set_object(city,
                 widget(page2, "20 250 380 280", "/T (city) /V (" + p + "CITY) /Parent " + ref(address)));
    b.set_object(phone, "<< /FT /Tx /T (phone) /V (" + p + "PHONE) /DA (/F4 10 Tf 0 g) /Kids [" +
                            ref(phone1) + " " + ref(phone2) + "] >>");
    b.set_object(phone1, widget(page1, "20 200 380 230", "/Parent " + ref(phone) + " " + own_dr));
    b.set_object(phone2, widget(page2, "20 200 380 230", "/Parent " + ref(phone) + " " + own_dr));
    for (const auto& [code, on] : {std::pair{code1, page1}, std::pair{code2, page2}})
        b.set_object(code, widget(on, "20 150 380 180", "/FT /Tx /T (code) /V (" + p + "CODE)"));
    b.set_object(link1,
                 "<< /Type /Annot /Subtype /Link /Rect [20 60 120 80] /Border [0 0 0] /Dest (finish) >>");
    b.set_object(link2,
                 "<< /Type /Annot /Subtype /Link /Rect [20 60 120 80] /Border [0 0 0] "
                 "/A << /S /GoTo /D /start >> >>");
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(item) + " /Last " + ref(item) + " /Count 1 >>");
    b.set_object(item, "<< /Title (" + p + " start) /Parent " + ref(outlines) + " /Dest /start >>");
    b.set_catalog_extra("/AcroForm << /Fields [" + ref(name) + " " + ref(address) + " " + ref(phone) + " " +
                        ref(code1) + " " + ref(code2) + "] /DR << /Font << /F4 " + ref(font) +
                        " >> >> /DA (/F4 12 Tf 0 g) /NeedAppearances true >>"
                        " /Dests << /start [" +
                        ref(page1) + " /XYZ 0 400 0] >> /Names << /Dests << /Names [(finish) [" + ref(page2) +
                        " /Fit]] >> >> /Outlines " + ref(outlines));
    return b.build();
}

// The words on each page, as a viewer prints them.
std::vector<std::set<std::string>> page_words(const test::file_words& words) {
    std::vector<std::set<std::string>> out;
    for (const auto& page : words.pages) {
        out.emplace_back();
        for (const test::placed_word& w : page) out.back().insert(w.text);
    }
    return out;
}

std::set<std::string> copy_words(const std::string& p, int page) {
    if (page == 1) return {p + "PAGEONE", p + "NAME", p + "STREET", p + "PHONE", p + "CODE"};
    return {p + "PAGETWO", p + "CITY", p + "PHONE", p + "CODE"};
}

// Each terminal field of the file by its full name, as qpdf's form listing
// gives it: its widgets, its value, and whether every widget's /DA (its
// own, a parent's or the form's) names a font that both the form's /DR and
// the nearest /DR of the field's own hold.
struct listed_field {
    int widgets = 0;
    std::string value;
    bool resolvable = true;
    bool operator==(const listed_field&) const = default;
};

std::map<std::string, listed_field> listed_fields(const fs::path& file) {
    std::map<std::string, listed_field> out;
    const auto doc = test::qpdf_json(file);
    if (!doc) return out;
    const auto value = [&](const test::json_value& v) -> const test::json_value& {
        return test::qpdf_resolved(*doc, v);
    };
    const auto text = [](const test::json_value& v) { return v.text.size() > 2 ? v.text.substr(2) : v.text; };
    const auto& form = value(value(test::qpdf_object(*doc, "trailer")["/Root"])["/AcroForm"]);
    const auto& form_fonts = value(value(form["/DR"])["/Font"]);
    for (const auto& f : (*doc)["acroform"]["fields"].items) {
        listed_field& field = out[f["fullname"].text];
        ++field.widgets;
        field.value = text(f["value"]);
        std::string da;
        const test::json_value* own_fonts = nullptr;
        for (const test::json_value* at = &value(f["object"]);
             at && at->type == test::json_value::kind::object;) {
            if (da.empty() && at->has("/DA")) da = text(value((*at)["/DA"]));
            if (!own_fonts && at->has("/DR")) own_fonts = &value(value((*at)["/DR"])["/Font"]);
            at = at->has("/Parent") ? &value((*at)["/Parent"]) : nullptr;
        }
        if (da.empty()) da = text(value(form["/DA"]));
        const std::string font = da.substr(1, da.find(' ') - 1);
        field.resolvable =
            field.resolvable && form_fonts.has("/" + font) && (!own_fonts || own_fonts->has("/" + font));
    }
    return out;
}

// Every named destination pdfinfo lists, with its page.
std::map<std::string, int> named_pages(const fs::path& file) {
    std::map<std::string, int> out;
    std::istringstream lines(test::run_program({"pdfinfo", "-dests", file.string()}).output);
    for (std::string line; std::getline(lines, line);) {
        const auto open = line.find('"'), close = line.rfind('"');
        if (open == std::string::npos || close <= open) continue;
        out[line.substr(open + 1, close - open - 1)] = std::atoi(line.c_str());
    }
    return out;
}

TEST(combine_filled_copies, every_value_prints_every_field_is_its_own_and_every_destination_leads_home) {
    test::temp_folder folder;
    const fs::path a = folder / "a.pdf", b = folder / "b.pdf";
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        test::write_bytes(a, test::to_form(filled_copy("A"), form));
        test::write_bytes(b, test::to_form(filled_copy("B"), form));
        combine_settings settings;
        combine_file_list list;
        list.add_chosen({a, b}, false);
        test::recording_user_port user;
        const combine_outcome run = run_combine(settings, list, user);
        ASSERT_TRUE(run.ok) << (user.messages.empty() ? "" : user.messages.front());
        const fs::path out = run.output;
        EXPECT_QPDF_CHECK_OK(out);

        const std::vector<std::set<std::string>> expected{copy_words("A", 1), copy_words("A", 2),
                                                          copy_words("B", 1), copy_words("B", 2)};
        const test::file_words poppler = test::words_of(out);
        EXPECT_EQ(page_words(poppler), expected);
        EXPECT_EQ(poppler.output, "") << "poppler finds every font it is told of";
        EXPECT_EQ(page_words(test::mutool_words_of(out)), expected);
        // Each copy's "name" prints in its own Courier, as in the copy alone.
        for (const auto& [file, page, word] : {std::tuple{a, 1, "ANAME"}, std::tuple{b, 3, "BNAME"}}) {
            const test::word_box alone = test::find_word(file, 1, word);
            const test::word_box combined = test::find_word(out, page, word);
            EXPECT_GT(alone.x_max, 0) << word;
            EXPECT_NEAR(combined.x_max - combined.x_min, alone.x_max - alone.x_min, 0.5) << word;
        }
        EXPECT_EQ(test::mutool_complaints(test::mutool_draw(out).output), "");

        std::map<std::string, listed_field> fields;
        for (const std::string p : {"A", "B"}) {
            const std::string tail = p == "A" ? "" : "+1";
            fields["name" + tail] = {1, p + "NAME", true};
            fields["address" + tail + ".street"] = {1, p + "STREET", true};
            fields["address" + tail + ".city"] = {1, p + "CITY", true};
            fields["phone" + tail] = {2, p + "PHONE", true};
            fields["code" + tail] = {2, p + "CODE", true};
        }
        EXPECT_EQ(listed_fields(out), fields);

        EXPECT_EQ(named_pages(out),
                  (std::map<std::string, int>{{"start", 1}, {"finish", 2}, {"start+1", 3}, {"finish+1", 4}}));
        EXPECT_EQ(test::mutool_links(out),
                  (std::vector<test::resolved_link>{{1, 2}, {2, 1}, {3, 4}, {4, 3}}));
        EXPECT_EQ(test::mutool_outline(out),
                  (std::vector<test::bookmark>{{1, "A start", 1}, {1, "B start", 3}}));
        EXPECT_EQ(test::destination_warnings(out), "");
    }
}

}  // namespace

}  // namespace orvane
