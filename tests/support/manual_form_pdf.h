#pragma once
// A six-page PDF 1.7 manual whose catalog holds what page tools must carry
// besides the pages: a fillable form, page labels and an outline. Built by
// the test PDF builder, read back by qpdf as a viewer would, so a test
// compares each output's fields, labels and version with what its pages had.
//
//   pages   1   2    3  4  5    6
//   labels  i   ii   1  2  A-1  A-2
//   fields  name     agree     notes
//              city    name
// "name" is one field with widgets on pages 1 and 4; "city" and "notes" are
// fields that are their own widgets; "agree" is a ticked check box. The form
// has /DR, /DA and /NeedAppearances true.

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"

namespace orvane::test {

// One widget as the oracle lists it: field name, value and page (from 1).
struct placed_field {
    std::string name;
    std::string value;  // qpdf's JSON form: "u:Alice", "/Yes"
    int page = 0;
    bool operator<(const placed_field& o) const {
        return std::tie(page, name, value) < std::tie(o.page, o.name, o.value);
    }
    bool operator==(const placed_field& o) const = default;
};

inline void PrintTo(const placed_field& f, std::ostream* os) {
    *os << f.name << "=" << f.value << "@" << f.page;
}

// The widgets of the fixture's page `page` (from 1) as they would stand on
// output page `at`; `suffix` follows every field name (a renamed copy).
inline std::vector<placed_field> manual_form_widgets(int page, int at, const std::string& suffix = "") {
    static const std::map<int, std::vector<std::pair<std::string, std::string>>> widgets{
        {1, {{"name", "u:Alice"}}}, {2, {{"city", "u:Paris"}}},   {3, {{"agree", "/Yes"}}},
        {4, {{"name", "u:Alice"}}}, {6, {{"notes", "u:Second"}}},
    };
    std::vector<placed_field> out;
    if (const auto it = widgets.find(page); it != widgets.end())
        for (const auto& [name, value] : it->second) out.push_back({name + suffix, value, at});
    return out;
}

// The label each page of the fixture shows.
inline std::string manual_form_label(int page) {
    static const char* labels[] = {"i", "ii", "1", "2", "A-1", "A-2"};
    return page >= 1 && page <= 6 ? labels[page - 1] : "";
}

// `need_appearances` false: every widget has an appearance of its own and
// the form leaves none to the viewer (poppler, which renders pages in this
// process for the colour separation, would otherwise make appearances with
// a font it looks up through fontconfig, whose caches LeakSanitizer
// reports as leaks).
inline std::string manual_form_pdf(bool need_appearances = true) {
    pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::string fonts = "/Resources << /Font << /Helv " + std::to_string(font) + " 0 R >> >>";
    auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
    const int name = b.reserve();
    const int name1 = b.reserve(), name4 = b.reserve(), city = b.reserve(), agree = b.reserve(),
              notes = b.reserve();
    const int on =
        b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 20 20] " + fonts, "0 g 4 4 12 12 re f");
    const int off = b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "");
    std::vector<std::string> annots(7);
    annots[1] = ref(name1);
    annots[2] = ref(city);
    annots[3] = ref(agree);
    annots[4] = ref(name4);
    annots[6] = ref(notes);
    std::vector<int> pages;
    for (int i = 1; i <= 6; ++i) {
        page_spec p;
        p.media = box{0, 0, 300, 200};
        // No text, for the same reason.
        p.content = "0 g 10 " + std::to_string(10 * i) + " 20 5 re f";
        p.extra = fonts + (annots[i].empty() ? "" : " /Annots [" + annots[i] + "]");
        pages.push_back(b.add_page(p));
    }
    const std::string shown = need_appearances ? "" : " /AP << /N " + ref(on) + " >>";
    auto widget = [&](int page, const std::string& rest) {
        return "<< /Type /Annot /Subtype /Widget /F 4 /Rect [20 100 200 120] /P " + ref(pages[page - 1]) +
               " " + rest + (rest.find("/AP") == std::string::npos ? shown : "") + " >>";
    };
    b.set_object(name, "<< /FT /Tx /T (name) /V (Alice) /Kids [" + ref(name1) + " " + ref(name4) + "] >>");
    b.set_object(name1, widget(1, "/Parent " + ref(name)));
    b.set_object(name4, widget(4, "/Parent " + ref(name)));
    b.set_object(city, widget(2, "/FT /Tx /T (city) /V (Paris)"));
    b.set_object(agree, widget(3, "/FT /Btn /T (agree) /V /Yes /AS /Yes /AP << /N << /Yes " + ref(on) +
                                      " /Off " + ref(off) + " >> >>"));
    b.set_object(notes, widget(6, "/FT /Tx /T (notes) /V (Second) /Ff 4096"));
    const int first = b.reserve(), second = b.reserve(), outlines = b.reserve();
    b.set_object(first, "<< /Title (Front) /Parent " + ref(outlines) + " /Next " + ref(second) + " /Dest [" +
                            ref(pages[0]) + " /Fit] >>");
    b.set_object(second, "<< /Title (Body) /Parent " + ref(outlines) + " /Prev " + ref(first) + " /Dest [" +
                             ref(pages[2]) + " /Fit] >>");
    b.set_object(outlines,
                 "<< /Type /Outlines /First " + ref(first) + " /Last " + ref(second) + " /Count 2 >>");
    b.set_catalog_extra("/Outlines " + ref(outlines) + " /AcroForm << /Fields [" + ref(name) + " " +
                        ref(city) + " " + ref(agree) + " " + ref(notes) + "] /DR << /Font << /Helv " +
                        ref(font) + " >> >> /DA (/Helv 0 Tf 0 g)" +
                        std::string(need_appearances ? " /NeedAppearances true" : "") +
                        " >> /PageLabels << /Nums [0 << /S /r >> "
                        "2 << /S /D >> 4 << /S /D /P (A-) >>] >>");
    std::string pdf = b.build();
    // Same length as the builder's "%PDF-1.4": every offset stays.
    pdf.replace(0, 8, "%PDF-1.7");
    return pdf;
}

// What qpdf reads of a written file's form, labels and version.
struct document_parts {
    std::vector<placed_field> fields;  // sorted
    std::vector<std::string> labels;   // each page's label text, pages in order
    std::string version;               // the header's "1.7"
    bool need_appearances = false;
    bool default_font = false;  // /DR names /Helv and /DA is "/Helv 0 Tf 0 g"
    bool read = false;
};

// A page label as a viewer shows it, from qpdf's label dictionary.
inline std::string label_text(const json_value& label, int fallback_page) {
    if (label.is_null()) return std::to_string(fallback_page);
    std::string prefix = label["/P"].text;
    if (prefix.rfind("u:", 0) == 0) prefix = prefix.substr(2);
    const int n = label.has("/St") ? static_cast<int>(label["/St"].number) : 1;
    const std::string style = label["/S"].text;
    std::string number;
    if (style == "/D") {
        number = std::to_string(n);
    } else if (style == "/r" || style == "/R") {
        static const std::pair<int, const char*> steps[] = {
            {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
            {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
        for (int left = n; left > 0;)
            for (const auto& [value, text] : steps)
                if (left >= value) {
                    number += text;
                    left -= value;
                    break;
                }
        if (style == "/R")
            for (auto& c : number) c = static_cast<char>(c - 'a' + 'A');
    } else if (style == "/a" || style == "/A") {
        const char first = style == "/a" ? 'a' : 'A';
        number =
            std::string(static_cast<std::size_t>((n - 1) / 26 + 1), static_cast<char>(first + (n - 1) % 26));
    }
    return prefix + number;
}

inline document_parts read_document_parts(const std::filesystem::path& file) {
    document_parts parts;
    const auto doc = qpdf_json(file);
    if (!doc) return parts;
    const json_value& form = (*doc)["acroform"];
    for (const auto& f : form["fields"].items)
        parts.fields.push_back({f["fullname"].text,
                                f["value"].type == json_value::kind::string ? f["value"].text : "",
                                static_cast<int>(f["pageposfrom1"].number)});
    std::sort(parts.fields.begin(), parts.fields.end());
    parts.need_appearances = form["needappearances"].flag;
    int page = 0;
    for (const auto& p : (*doc)["pages"].items) parts.labels.push_back(label_text(p["label"], ++page));
    const std::string head = read_bytes(file).substr(0, 8);
    if (head.rfind("%PDF-", 0) == 0) parts.version = head.substr(5, 3);
    // The form's own dictionary: the default resources name the font its
    // default appearance uses.
    const json_value& root = qpdf_object(*doc, qpdf_object(*doc, "trailer")["/Root"].text);
    const json_value* acro = &root["/AcroForm"];
    if (acro->type == json_value::kind::string) acro = &qpdf_object(*doc, acro->text);
    const json_value* dr = &(*acro)["/DR"];
    if (dr->type == json_value::kind::string) dr = &qpdf_object(*doc, dr->text);
    const json_value* fonts = &(*dr)["/Font"];
    if (fonts->type == json_value::kind::string) fonts = &qpdf_object(*doc, fonts->text);
    parts.default_font = fonts->has("/Helv") && (*acro)["/DA"].text == "u:/Helv 0 Tf 0 g";
    parts.read = true;
    return parts;
}

// The fields and labels an output of the fixture's pages in `order` holds.
inline std::vector<placed_field> expected_fields(const std::vector<int>& order,
                                                 const std::string& suffix = "") {
    std::vector<placed_field> out;
    for (std::size_t k = 0; k < order.size(); ++k)
        for (auto& f : manual_form_widgets(order[k], static_cast<int>(k) + 1, suffix)) out.push_back(f);
    std::sort(out.begin(), out.end());
    return out;
}

inline std::vector<std::string> expected_labels(const std::vector<int>& order) {
    std::vector<std::string> out;
    for (int p : order) out.push_back(manual_form_label(p));
    return out;
}

}  // namespace orvane::test
