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

#include <string>

#include "support/pdf_builder.h"

namespace orvane::test {

struct filled_form_options {
    int rotate = 0;
    bool annots_by_reference = false;  // the page's /Annots names an array object
    std::string page_content;          // replaces the page's own text when set
};

inline std::string filled_form_pdf(const filled_form_options& o = {}) {
    pdf_builder b;
    const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::string fonts = "/Resources << /Font << /Helv " + std::to_string(font) + " 0 R >> >>";
    auto appearance = [&](const std::string& box, const std::string& word, const std::string& extra = "") {
        return b.add_stream("/Type /XObject /Subtype /Form /BBox [" + box + "] " + fonts + " " + extra,
                            "/Tx BMC BT /Helv 8 Tf 2 5 Td (" + word + ") Tj ET EMC");
    };
    auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
    std::string annots;
    auto annotation = [&](const std::string& body) { annots += ref(b.add_object("<< " + body + " >>")) + " "; };

    annotation("/Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (FIELDVALUE) /F 4 /Rect [100 100 250 120] "
               "/AP << /N " + ref(appearance("0 0 150 20", "FIELDVALUE")) + " >>");
    annotation("/Type /Annot /Subtype /Widget /FT /Btn /T (tick) /V /Yes /AS /Yes /F 4 /Rect [20 140 80 160] "
               "/AP << /N << /Yes " + ref(appearance("0 0 60 20", "CHECKON")) + " /Off " +
               ref(appearance("0 0 60 20", "CHECKOFF")) + " >> >>");
    annotation("/Type /Annot /Subtype /FreeText /F 4 /Rect [100 130 250 150] /DA (/Helv 8 Tf 0 g) "
               "/AP << /N " + ref(appearance("10 10 160 30", "FREETEXT", "/Matrix [1 0 0 1 0 0]")) + " >>");
    annotation("/Type /Annot /Subtype /Widget /FT /Tx /T (hidden) /F 6 /Rect [100 70 250 90] "
               "/AP << /N " + ref(appearance("0 0 150 20", "HIDDENVALUE")) + " >>");
    annotation("/Type /Annot /Subtype /Widget /FT /Tx /T (screen) /F 0 /Rect [100 40 250 60] "
               "/AP << /N " + ref(appearance("0 0 150 20", "NOPRINTVALUE")) + " >>");
    annotation("/Type /Annot /Subtype /Link /F 4 /Rect [100 160 250 180] /Border [0 0 0] "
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

}  // namespace orvane::test
