#pragma once
// A filled form as real producers write one: a page whose own text
// ("PAGETEXT") stands beside a filled text field ("FIELDVALUE"), a ticked
// check box (state dictionary, "CHECKON" shown, "CHECKOFF" not) and a free
// text annotation whose appearance box is away from the origin
// ("FREETEXT"); next to them annotations a viewer does not print: a hidden
// field ("HIDDENVALUE"), a field without the Print flag ("NOPRINTVALUE"),
// a link and a pop-up with appearances ("LINKVALUE", "POPUPVALUE"). Printed
// by a viewer, each copy of the page shows the first four words once and
// none of the others.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/pdf_builder.h"

namespace orvane::test {

struct filled_form_options {
    int rotate = 0;
    bool annots_by_reference = false;  // the page's /Annots names an array object
    std::string page_content;          // replaces the page's own text when set
};

inline std::string filled_form_pdf(const filled_form_options& o = {}) {
    pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::string fonts = "/Resources << /Font << /Helv " + std::to_string(font) + " 0 R >> >>";
    auto appearance = [&](const std::string& box, const std::string& word, const std::string& extra = "") {
        return b.add_stream("/Type /XObject /Subtype /Form /BBox [" + box + "] " + fonts + " " + extra,
                            "/Tx BMC BT /Helv 8 Tf 2 5 Td (" + word + ") Tj ET EMC");
    };
    auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
    std::string annots;
    auto annotation = [&](const std::string& body) {
        annots += ref(b.add_object("<< " + body + " >>")) + " ";
    };

    annotation(
        "/Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (FIELDVALUE) /F 4 /Rect [100 100 250 120] "
        "/AP << /N " +
        ref(appearance("0 0 150 20", "FIELDVALUE")) + " >>");
    annotation(
        "/Type /Annot /Subtype /Widget /FT /Btn /T (tick) /V /Yes /AS /Yes /F 4 /Rect [20 140 80 160] "
        "/AP << /N << /Yes " +
        ref(appearance("0 0 60 20", "CHECKON")) + " /Off " + ref(appearance("0 0 60 20", "CHECKOFF")) +
        " >> >>");
    annotation(
        "/Type /Annot /Subtype /FreeText /F 4 /Rect [100 130 250 150] /DA (/Helv 8 Tf 0 g) "
        "/AP << /N " +
        ref(appearance("10 10 160 30", "FREETEXT", "/Matrix [1 0 0 1 0 0]")) + " >>");
    annotation(
        "/Type /Annot /Subtype /Widget /FT /Tx /T (hidden) /F 6 /Rect [100 70 250 90] "
        "/AP << /N " +
        ref(appearance("0 0 150 20", "HIDDENVALUE")) + " >>");
    annotation(
        "/Type /Annot /Subtype /Widget /FT /Tx /T (screen) /F 0 /Rect [100 40 250 60] "
        "/AP << /N " +
        ref(appearance("0 0 150 20", "NOPRINTVALUE")) + " >>");
    annotation(
        "/Type /Annot /Subtype /Link /F 4 /Rect [100 160 250 180] /Border [0 0 0] "
        "/A << /S /URI /URI (http://example.com/) >> /AP << /N " +
        ref(appearance("0 0 150 20", "LINKVALUE")) + " >>");
    annotation("/Type /Annot /Subtype /Popup /F 4 /Rect [20 10 90 30] /AP << /N " +
               ref(appearance("0 0 70 20", "POPUPVALUE")) + " >>");

    page_spec page;
    page.media = box{0, 0, 300, 200};
    if (o.rotate != 0) page.rotate = o.rotate;
    page.content = o.page_content.empty() ? "BT /Helv 8 Tf 20 105 Td (PAGETEXT) Tj ET" : o.page_content;
    std::string list = "[ " + annots + "]";
    if (o.annots_by_reference) list = ref(b.add_object(list));
    page.extra = fonts + " /Annots " + list;
    b.add_page(page);
    return b.build();
}

// A form filled the way browsers, office tools and scripts fill one: the
// values are stored and drawing them is left to the viewer. Each page shows
// page text ("ANCHORA", "ANCHORB", "ANCHORC" and "TURN" with its turn) and
// the fields, all in the lower left quarter of the unturned page: a text
// field inheriting its value from its parent ("SINGLEVAL"), one centred
// ("CENTREVAL"), one right-aligned ("RIGHTVAL"), one of size 0 ("AUTOVAL"),
// a multi-line one that wraps to two lines ("MULTIA" above "MULTIB"), a
// comb of four cells ("W", "X", "Y", "Z"), a combo box ("COMBOVAL", its
// other option "OTHERCHOICE" not shown), a list box ("LISTA", "LISTB"
// chosen, "LISTC"), a password field ("SECRETVAL", never shown), a ticked
// check box and a chosen radio button.
enum class field_appearances {
    none,     // no /AP at all; the form says /NeedAppearances true
    stale,    // text and choice fields show "STALEWORD"; /NeedAppearances true
    current,  // every widget's appearance shows its value; no /NeedAppearances
};

struct needs_appearance_options {
    std::vector<int> turns = {0};  // one page per turn
    field_appearances appearances = field_appearances::none;
    box media = box{0, 0, 600, 600};
    // The form as form makers write one on turned pages: each box stands
    // where the fields above stand on the page as shown, its text and
    // choice widgets turned with the page (/MK /R) in frames and on
    // backgrounds of every border style, beside an empty field in a frame
    // ("framed_empty_box" gives its box on the page as shown); no password.
    bool framed = false;
};

// The empty framed field's box on the page as shown (x0 y0 x1 y1 from the
// lower left), its border width and colours.
inline const double framed_empty_box[4] = {40, 165, 190, 185};
inline const double framed_border_width = 2;

// The words the fields print, and those they never print.
inline const std::vector<std::string>& printed_field_words() {
    static const std::vector<std::string> words = {"SINGLEVAL", "CENTREVAL", "RIGHTVAL", "AUTOVAL", "MULTIA",
                                                   "MULTIB",    "W",         "X",        "Y",       "Z",
                                                   "COMBOVAL",  "LISTA",     "LISTB",    "LISTC"};
    return words;
}
inline const std::vector<std::string>& unprinted_field_words() {
    static const std::vector<std::string> words = {"SECRETVAL", "STALEWORD", "OTHERCHOICE"};
    return words;
}

inline std::string needs_appearance_pdf(const needs_appearance_options& o = {}) {
    pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
    const std::string fonts = "/Resources << /Font << /Helv " + ref(font) + " >> >>";
    const int dingbats = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>");
    // An appearance box-sized, its text where a viewer puts a 10 point line.
    auto appearance = [&](double w, double h, const std::string& text) {
        return b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 " + std::to_string(w) + " " +
                                std::to_string(h) + "] " + fonts,
                            "/Tx BMC BT /Helv 10 Tf 0 g " + text + " ET EMC");
    };
    auto line = [](double x, double y, const std::string& word) {
        return "1 0 0 1 " + std::to_string(x) + " " + std::to_string(y) + " Tm (" + word + ") Tj ";
    };
    struct field {
        std::string body;  // the widget's own entries
        std::string rect;  // x0 y0 x1 y1
        double w, h;
        std::string current;  // the text operators of its current appearance
        bool text = true;     // a text or choice field (a stale appearance applies)
    };
    std::string fields;
    for (const int turn : o.turns) {
        const std::string t = std::to_string(turn);
        const int parent = b.reserve();
        const int radio_parent = b.reserve();
        const double base = 0.5 * 16 - 4;  // a 10 point line in a 16 point box
        const std::vector<field> all = {
            {"/Parent " + ref(parent), "40 50 190 66", 150, 16, line(2, base, "SINGLEVAL")},
            {"/FT /Tx /T (centre" + t + ") /V (CENTREVAL) /Q 1 /DA (/Helv 10 Tf 0 g)", "40 70 190 86", 150,
             16, line(48, base, "CENTREVAL")},
            {"/FT /Tx /T (right" + t + ") /V (RIGHTVAL) /Q 2 /DA (/Helv 10 Tf 0 g)", "40 90 190 106", 150, 16,
             line(100, base, "RIGHTVAL")},
            {"/FT /Tx /T (auto" + t + ") /V (AUTOVAL) /DA (/Helv 0 Tf 0 g)", "40 110 190 130", 150, 20,
             line(2, 6, "AUTOVAL")},
            {"/FT /Tx /T (multi" + t + ") /V (MULTIA MULTIB) /Ff 4096 /DA (/Helv 8 Tf 0 g)", "200 50 260 80",
             60, 30, line(2, 19, "MULTIA") + line(2, 11, "MULTIB")},
            {"/FT /Tx /T (comb" + t + ") /V (WXYZ) /Ff 16777216 /MaxLen 4 /DA (/Helv 10 Tf 0 g)",
             "200 90 280 106", 80, 16,
             line(7, base, "W") + line(27, base, "X") + line(47, base, "Y") + line(67, base, "Z")},
            {"/FT /Ch /Ff 131072 /T (combo" + t +
                 ") /V (COMBOVAL) /Opt [(COMBOVAL) (OTHERCHOICE)] "
                 "/DA (/Helv 10 Tf 0 g)",
             "40 140 190 156", 150, 16, line(2, base, "COMBOVAL")},
            {"/FT /Ch /T (list" + t + ") /V (LISTB) /Opt [(LISTA) (LISTB) (LISTC)] /DA (/Helv 10 Tf 0 g)",
             "200 115 280 160", 80, 45, line(2, 34, "LISTA") + line(2, 23, "LISTB") + line(2, 12, "LISTC")},
            {"/FT /Tx /T (secret" + t + ") /V (SECRETVAL) /Ff 8192 /DA (/Helv 10 Tf 0 g)", "70 30 220 46",
             150, 16, ""},
            {"/FT /Btn /T (tick" + t + ") /V /Yes /AS /Yes /DA (/ZaDb 0 Tf 0 g)", "20 140 34 154", 14, 14, "",
             false},
            {"/Parent " + ref(radio_parent) + " /AS /One", "20 120 34 134", 14, 14, "", false},
        };
        std::vector<field> fields_of_page = all;
        if (o.framed) {
            // The border styles in turn, then an empty field in a frame.
            const std::vector<std::string> looks = {"/BS << /W 1 /S /S >>",
                                                    "/BS << /W 1 /S /D /D [2 1] >>",
                                                    "/BS << /W 2 /S /B >>",
                                                    "/BS << /W 1 /S /I >>",
                                                    "/BS << /S /U >>",
                                                    "/Border [0 0 1]",
                                                    "",
                                                    "/BS << /W 1 >>"};
            for (std::size_t k = 0; k < looks.size(); ++k) {
                fields_of_page[k].body += " /MK << /R " + t + " /BC [1 0 0] /BG [0.85 0.9 1] >> " + looks[k];
            }
            const auto& e = framed_empty_box;
            // MuPDF shows a password in plain text: the framed form has none.
            fields_of_page.erase(
                std::find_if(fields_of_page.begin(), fields_of_page.end(),
                             [](const field& f) { return f.body.find("(secret") != std::string::npos; }));
            // Before the radio button, which stays last.
            fields_of_page.insert(fields_of_page.end() - 1,
                                  {"/FT /Tx /T (empty" + t + ") /DA (/Helv 10 Tf 0 g) /MK << /R " + t +
                                       " /BC [1 0 0] /BG [0.85 0.9 1] >> /BS << /W 2 >>",
                                   std::to_string(e[0]) + " " + std::to_string(e[1]) + " " +
                                       std::to_string(e[2]) + " " + std::to_string(e[3]),
                                   e[2] - e[0], e[3] - e[1], ""});
            // Each box from the page as shown to the page as stored.
            const double w = o.media.x1 - o.media.x0, h = o.media.y1 - o.media.y0;
            for (field& f : fields_of_page) {
                double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                std::sscanf(f.rect.c_str(), "%lf %lf %lf %lf", &x0, &y0, &x1, &y1);
                double r[4] = {x0, y0, x1, y1};
                if (turn == 90) r[0] = w - y1, r[1] = x0, r[2] = w - y0, r[3] = x1;
                if (turn == 180) r[0] = w - x1, r[1] = h - y1, r[2] = w - x0, r[3] = h - y0;
                if (turn == 270) r[0] = y0, r[1] = h - x1, r[2] = y1, r[3] = h - x0;
                f.rect = std::to_string(r[0]) + " " + std::to_string(r[1]) + " " + std::to_string(r[2]) +
                         " " + std::to_string(r[3]);
            }
        }
        std::vector<int> widgets;
        for (const field& f : fields_of_page) {
            std::string body = "/Type /Annot /Subtype /Widget /F 4 /Rect [" + f.rect + "] " + f.body;
            if (o.appearances == field_appearances::stale && f.text) {
                body += " /AP << /N " + ref(appearance(f.w, f.h, line(2, 4, "STALEWORD"))) + " >>";
            } else if (o.appearances == field_appearances::current) {
                if (f.text) {
                    body += " /AP << /N " + ref(appearance(f.w, f.h, f.current)) + " >>";
                } else {
                    const int on = b.add_stream("/BBox [0 0 14 14]", "0 g 3 3 8 8 re f");
                    const int off = b.add_stream("/BBox [0 0 14 14]", "");
                    const std::string state = f.body.find("/AS /One") != std::string::npos ? "/One" : "/Yes";
                    body += " /AP << /N << " + state + " " + ref(on) + " /Off " + ref(off) + " >> >>";
                }
            }
            widgets.push_back(b.add_object("<< " + body + " >>"));
        }
        b.set_object(parent, "<< /FT /Tx /T (single" + t + ") /V (SINGLEVAL) /DA (/Helv 10 Tf 0 g) /Kids [" +
                                 ref(widgets[0]) + "] >>");
        b.set_object(radio_parent, "<< /FT /Btn /Ff 49152 /T (radio" + t + ") /V /One /Kids [" +
                                       ref(widgets.back()) + "] >>");
        std::string annots;
        for (const int w : widgets) annots += ref(w) + " ";
        for (std::size_t k = 1; k + 1 < widgets.size(); ++k) fields += ref(widgets[k]) + " ";
        fields += ref(parent) + " " + ref(radio_parent) + " ";
        page_spec page;
        page.media = o.media;
        page.rotate = turn;
        page.content =
            "BT /Helv 8 Tf 30 30 Td (ANCHORA) Tj 200 0 Td (ANCHORB) Tj -200 155 Td (ANCHORC) Tj "
            "200 0 Td (TURN" +
            t + ") Tj ET";
        page.extra = fonts + " /Annots [" + annots + "]";
        b.add_page(page);
    }
    b.set_catalog_extra("/AcroForm << /Fields [" + fields + "] /DR << /Font << /Helv " + ref(font) +
                        " /ZaDb " + ref(dingbats) + " >> >> /DA (/Helv 0 Tf 0 g)" +
                        (o.appearances == field_appearances::current ? "" : " /NeedAppearances true") +
                        " >>");
    return b.build();
}

}  // namespace orvane::test
