/*
 * Builds small PDF files in memory, each paired with a twin that should print the same, and names
 * points where the subject of the pair shows ink. The content streams and dictionaries are written
 * out as literal PDF text and handed to pdf_builder, which returns the finished file as a string.
 * Objects are added before the page or annotation that refers to them, because their numbers are
 * spliced into its text. The helpers in the unnamed namespace supply the A4 page, the one-page
 * file and the stamped file from which the public functions make their pairs.
 */
#include "support/press_pdf.h"

#include "support/pdf_builder.h"

namespace orvane::test {

namespace {

// One A4 page of `content`, with `extra` page entries.
page_spec a4(const std::string& content, const std::string& extra = {}) {
    page_spec page;
    page.media = box{0, 0, 595, 842};
    page.content = content;
    page.extra = extra;
    return page;
}

// `extra` lands in the page dictionary, so it has to be whole key and value pairs such as
// "/Resources << ... >>".
std::string one_page(const std::string& content, const std::string& extra = {}) {
    pdf_builder b;
    b.add_page(a4(content, extra));
    return b.build();
}

// A stamp at `rect` whose appearance fills its box with `colour` (rg).
std::string stamp(pdf_builder& b, const std::string& rect, const std::string& colour, const std::string& oc) {
    // The appearance goes in first, since the annotation names it by number. Its 100 by 100 box
    // has the size of the rectangles passed in here, so it is placed without scaling. /F 4 is the
    // Print flag, without which a viewer leaves the annotation off paper.
    const int appearance =
        b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", colour + " rg 0 0 100 100 re f");
    return std::to_string(b.add_object("<< /Type /Annot /Subtype /Stamp /F 4 /Rect " + rect + " /AP << /N " +
                                       std::to_string(appearance) + " 0 R >>" + oc + " >>")) +
           " 0 R";
}

// Both variants declare the same groups and the same configuration; `hidden_ones` only decides
// whether the three magenta stamps join the yellow one in /Annots.
std::string layered_stamps(bool hidden_ones) {
    pdf_builder b;
    const int off = b.add_object("<< /Type /OCG /Name (Hidden) >>");
    // The default configuration leaves this group on, so only its /Usage entry says that it does
    // not print.
    const int unprinted = b.add_object(
        "<< /Type /OCG /Name (Not plotted) /Usage << /Print << /PrintState /OFF >> /View << /ViewState /OFF "
        ">> "
        ">> >>");
    const int on = b.add_object("<< /Type /OCG /Name (Notes) >>");
    // /AnyOn shows the content when at least one listed group is on; the only one listed is off,
    // so the membership is off too.
    const int membership =
        b.add_object("<< /Type /OCMD /OCGs [" + std::to_string(off) + " 0 R] /P /AnyOn >>");
    const auto ref = [](int n) { return " /OC " + std::to_string(n) + " 0 R"; };
    std::string annots = "[";
    if (hidden_ones) {
        annots += stamp(b, "[100 600 200 700]", "1 0 1", ref(off)) + " ";
        annots += stamp(b, "[300 600 400 700]", "1 0 1", ref(membership)) + " ";
        annots += stamp(b, "[100 350 200 450]", "1 0 1", ref(unprinted)) + " ";
    }
    annots += stamp(b, "[300 350 400 450]", "1 1 0", ref(on)) + "]";
    b.add_page(a4("0 0 1 rg 60 60 100 100 re f", "/Annots " + annots));
    // The membership dictionary is left out, as /OCGs lists groups only.
    const std::string groups = "[" + std::to_string(off) + " 0 R " + std::to_string(unprinted) + " 0 R " +
                               std::to_string(on) + " 0 R]";
    b.set_catalog_extra("/OCProperties << /OCGs " + groups + " /D << /Order " + groups + " /OFF [" +
                        std::to_string(off) + " 0 R] >> >>");
    std::string file = b.build();
    // Optional content came with PDF 1.5; the header keeps its length.
    file.replace(0, 8, "%PDF-1.5");
    return file;
}

}  // namespace

press_pair rgb_blending_page() {
    const std::string states =
        "/Resources << /ExtGState << /Dif << /BM /Difference >> /Mul << /BM /Multiply >> /Nor << /BM /Normal "
        ">> "
        ">> >>";
    // The /Nor between the two pairs ends Difference, so the lower red square is painted normally
    // before /Mul starts.
    const std::string blended =
        "1 0 0 rg 100 480 200 200 re f /Dif gs 0 0.6 0.6 rg 200 580 200 200 re f\n"
        "/Nor gs 1 0 0 rg 100 100 200 200 re f /Mul gs 0 1 1 rg 200 200 200 200 re f";
    // Each overlap in the colour the blend gives in RGB: |1-0|, |0-.6|,
    // |0-.6| and 1x0, 0x1, 0x1.
    const std::string flat =
        "1 0 0 rg 100 480 200 200 re f 0 0.6 0.6 rg 200 580 200 200 re f\n"
        "1 0.6 0.6 rg 200 580 100 100 re f\n"
        "1 0 0 rg 100 100 200 200 re f 0 1 1 rg 200 200 200 200 re f\n"
        "0 0 0 rg 200 200 100 100 re f";
    // The upper squares overlap in x 200 to 300, y 580 to 680 and the lower ones in x 200 to 300,
    // y 200 to 300; the two points are the centres of these overlaps.
    return {"a page blending in RGB",
            one_page(blended, states + " /Group << /S /Transparency /CS /DeviceRGB /I true >>"),
            one_page(flat),
            {{250, 630}, {250, 250}}};
}

press_pair page_group_blending_in(const std::string& space) {
    const std::string states = "<< /ExtGState << /Mul << /BM /Multiply >> >> >>";
    // /Mul is never reset, so the red and green squares of the second line multiply as well, not
    // just the black one over the cyan.
    const std::string blended =
        "1 0 0 0 k 100 100 200 200 re f /Mul gs 0 0 0 1 k 200 200 200 200 re f\n"
        "1 0 0 rg 100 480 200 200 re f 0 1 0 rg 200 580 200 200 re f";
    // Left open on purpose: the page closes it with " >>" and the twin's form with " /I true >>",
    // so the two groups differ in nothing but /I.
    const std::string group = "<< /S /Transparency /CS /" + space;
    pdf_builder twin;
    const int form = twin.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 595 842] /Resources " +
                                         states + " /Group " + group + " /I true >>",
                                     blended);
    twin.add_page(a4("/Fm0 Do", "/Resources << /XObject << /Fm0 " + std::to_string(form) + " 0 R >> >>"));
    return {"a page group blending in " + space + " with no /I",
            one_page(blended, "/Resources " + states + " /Group " + group + " >>"),
            twin.build(),
            {{250, 250}, {250, 630}, {150, 150}}};
}

// The point at 110,110 lies in the blue box of the page content and the one at 350,400 in the
// yellow stamp, so both page and annotation are seen to survive.
press_pair hidden_layer_stamps() {
    return {"stamps in layers that do not print",
            layered_stamps(true),
            layered_stamps(false),
            {{110, 110}, {350, 400}}};
}

press_pair initial_state_page() {
    const std::string drawing = "100 500 200 200 re f 100 100 200 200 re S 320 300 m 500 300 l S";
    // The twin's prefix spells out the initial values: black fill and stroke, a line width of 1
    // and a solid line.
    return {"a page in the initial graphics state",
            one_page(drawing),
            one_page("0 g 0 G 1 w [] 0 d " + drawing),
            {{200, 600}}};
}

press_pair group_and_overprint_page() {
    pdf_builder b;
    const int group = b.add_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 595 842] /Group << /S /Transparency >> /Resources << "
        "/ExtGState << /GS0 << /CA 1 /ca 1 >> >> >>",
        "/GS0 gs 1 0 0 0 k 100 500 200 200 re f");
    // Do restores the graphics state afterwards, so the form's /GS0 and colour do not reach the
    // boxes drawn after it.
    b.add_page(a4("/X Do 1 0 0 0 k 100 100 200 200 re f /OP gs 0 0.6 0 0 k 200 200 200 200 re f",
                  "/Resources << /XObject << /X " + std::to_string(group) +
                      " 0 R >> /ExtGState << /OP << /OP true /op true >> >> >>"));
    // Overprinted in the mode of 0, the magenta box's zero cyan knocks the
    // cyan out: as if it were painted over it.
    return {
        "a group form with its own opacity and overprint without /OPM",
        b.build(),
        one_page("1 0 0 0 k 100 500 200 200 re f 1 0 0 0 k 100 100 200 200 re f 0 0.6 0 0 k 200 200 200 200 "
                 "re f"),
        {{200, 600}, {250, 250}}};
}

}  // namespace orvane::test
