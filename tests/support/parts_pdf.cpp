/*
 * Assembles two fixed test files with pdf_builder and returns them as bytes. Outline entries,
 * links, the action, the field and the name tree refer to pages and to one another, so their
 * numbers are reserved first, the pages are added with references to them, and the bodies are set
 * once the page numbers are known. The object-stream form is converted from the classic bytes, so
 * a change to the classic file reaches both.
 */
#include "support/parts_pdf.h"

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"

namespace orvane::test {

namespace {

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

}  // namespace

std::string parts_pdf() { return to_form(parts_pdf_classic(), pdf_form::object_streams); }

std::string parts_pdf_classic() {
    pdf_builder b;
    const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const int layer = b.add_object("<< /Type /OCG /Name (Notes) >>");
    // Each number reserved here needs a set_object below: build() lists an unfilled one as free,
    // and references to it would then lead to nothing.
    const int outlines = b.reserve(), one = b.reserve(), two = b.reserve(), three = b.reserve();
    const int action = b.reserve(), field = b.reserve(), names = b.reserve();
    const int links[3] = {b.reserve(), b.reserve(), b.reserve()};
    const int web = b.add_object(
        "<< /Type /Annot /Subtype /Link /Rect [300 100 400 120] /Border [0 0 0] "
        "/A << /S /URI /URI (https://example.org/) >> >>");
    const int appearance = b.add_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 200 20] /Resources << /Font "
        "<< /Helv " +
            ref(font) + " >> >>",
        "/Tx BMC BT /Helv 12 Tf 2 5 Td (Filled) Tj ET EMC");
    std::vector<int> pages;
    for (int k = 1; k <= 3; ++k) {
        page_spec p;
        p.media = box{0, 0, 595, 842};
        p.content = "BT /F1 24 Tf 72 700 Td (Page " + std::to_string(k) + ") Tj ET";
        // The resource dictionary stays open here so that page 2 can add its /Properties; the "
        // >>" put before /Annots closes it for every page.
        std::string resources = "/Resources << /Font << /F1 " + ref(font) + " >>";
        if (k == 2) {
            p.content += " /OC /oc1 BDC 0 0 1 rg 100 100 50 50 re f EMC";
            resources += " /Properties << /oc1 " + ref(layer) + " >>";
        }
        // Each page has a link of its own, while the web link is one object listed by all three.
        // Page 1 also lists the field, which the form's /Fields names again.
        std::string annots = ref(links[k - 1]) + " " + ref(web);
        if (k == 1) annots += " " + ref(field);
        p.extra = resources + " >> /Annots [" + annots + "]";
        pages.push_back(b.add_page(p));
    }
    b.set_object(links[0], "<< /Type /Annot /Subtype /Link /Rect [72 100 200 120] /Border [0 0 0] /Dest [" +
                               ref(pages[1]) + " /Fit] >>");
    b.set_object(links[1],
                 "<< /Type /Annot /Subtype /Link /Rect [72 100 200 120] /Border [0 0 0] /Dest (two) >>");
    // The action is an object of its own because the outline entry "Three" uses it too; both lead
    // to the top of page 1.
    b.set_object(links[2], "<< /Type /Annot /Subtype /Link /Rect [72 100 200 120] /Border [0 0 0] /A " +
                               ref(action) + " >>");
    b.set_object(action, "<< /S /GoTo /D [" + ref(pages[0]) + " /XYZ 0 842 0] >>");
    b.set_object(field,
                 "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Filled) /F 4 /Rect [100 500 300 "
                 "520] /DA (/Helv 12 Tf 0 g) /P " +
                     ref(pages[0]) + " /AP << /N " + ref(appearance) + " >> >>");
    // This entry is what the link on page 2 and the outline entry "Two" look up by name; without
    // it neither has a target.
    b.set_object(names, "<< /Dests << /Names [(two) [" + ref(pages[1]) + " /XYZ 0 700 0]] >> >>");
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(one) + " /Last " + ref(three) + " /Count 3 >>");
    b.set_object(one, "<< /Title (One) /Parent " + ref(outlines) + " /Next " + ref(two) + " /Dest [" +
                          ref(pages[0]) + " /XYZ 0 842 0] >>");
    b.set_object(two, "<< /Title (Two) /Parent " + ref(outlines) + " /Prev " + ref(one) + " /Next " +
                          ref(three) + " /A << /S /GoTo /D (two) >> >>");
    b.set_object(three, "<< /Title (Three) /Parent " + ref(outlines) + " /Prev " + ref(two) + " /A " +
                            ref(action) + " >>");
    const int info = b.add_object("<< /Title (Parts) /Producer (a test) >>");
    b.set_catalog_extra("/Outlines " + ref(outlines) + " /Names " + ref(names) +
                        " /PageLabels << /Nums [0 << /S /r >>] >>" + " /OCProperties << /OCGs [" +
                        ref(layer) + "] /D << /OFF [" + ref(layer) + "] /Order [" + ref(layer) +
                        "] >> >> /AcroForm << /Fields [" + ref(field) +
                        "] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv " + ref(font) + " >> >> >>");
    // The /ID is fixed and nothing here depends on time, so the classic bytes are the same on each
    // call.
    b.set_trailer_extra("/Info " + ref(info) +
                        " /ID [<00112233445566778899aabbccddeeff> <00112233445566778899aabbccddeeff>]");
    return b.build();
}

std::string glued_length_pdf() {
    pdf_builder b;
    const int length = b.reserve(), image = b.reserve();
    // add_object would put line ends around the body, so the number can touch the keyword only in
    // a raw object. Its leading space parts the value from the "obj" that build() writes.
    b.set_raw_object(length, " 1endobj\n");
    // Written raw because add_stream would add a direct /Length of its own. One pixel of 8-bit
    // gray is one byte of data, which agrees with the length object's 1.
    b.set_raw_object(image,
                     "\n<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                     "/BitsPerComponent 8 /Length " +
                         ref(length) + " >>\nstream\n\x80\nendstream\nendobj\n");
    for (int k = 0; k < 2; ++k) {
        page_spec p;
        p.media = box{0, 0, 595, 842};
        p.content = "q 100 0 0 100 72 600 cm /Im1 Do Q";
        p.extra = "/Resources << /XObject << /Im1 " + ref(image) + " >> >>";
        b.add_page(p);
    }
    return b.build();
}

}  // namespace orvane::test
