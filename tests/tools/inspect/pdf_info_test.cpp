// The inspection engine: the information and analysis readers, the page
// summaries, the raw object scan, the image and font inventories and the
// standard-version copy, on files built here.
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "../../pdf/hand_pdf.h"
#include "base/text_compare.h"
#include "pdf/writer/standard_copy.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "support/reference_texts.h"
#include "tools/inspect/pdf_analysis/pdf_analysis.h"
#include "tools/inspect/pdf_info/pdf_info.h"

namespace orvane::inspect {
namespace {

using geometry::unit;
using test::page_spec;

// In points: 595.28 * 25.4 / 72 = 210.00 mm and 841.89 * 25.4 / 72 = 297.00 mm, the figures the
// summaries expect.
const test::box a4{0, 0, 595.28, 841.89};

// Runs a whole read in its constructor and keeps what it leaves behind: the state that the
// summaries and inventories work on, the messages told to the user, and the result. A refused file
// still gives a usable object, so each test has to check result.read itself.
struct read_file {
    pdf::reader_state state;
    test::recording_user_port user;
    reading result;
    read_file(std::string bytes, pdf::reader_options options) {
        // read_document gets nothing but the state and the user port, so the options and the bytes
        // must both be in the state before the call.
        state.options = std::move(options);
        state.mb = base::file_bytes(std::move(bytes));
        result = read_document(state, user);
    }
};

std::string pages_pdf(const std::vector<page_spec>& pages) {
    test::pdf_builder b;
    for (const auto& p : pages) b.add_page(p);
    return b.build();
}

// Without a rotate value the page has no turn of its own, which is not the same as 0: the page
// list shows the first as "Rotate " with nothing after it and the second as "Rotate 0".
page_spec page(test::box media, std::optional<int> rotate = std::nullopt) {
    page_spec p;
    p.media = media;
    p.rotate = rotate;
    return p;
}

// Objects written in the order given, with a classic table and /Root 1.
std::string in_file_order(const std::vector<std::pair<int, std::string>>& objects,
                          const std::string& trailer_extra = "") {
    std::string out = "%PDF-1.4\n";
    // Filled in file order but read in number order, so objects may be given in any order and with
    // gaps in their numbers. A number given twice would keep the later offset.
    std::map<int, std::size_t> offsets;
    int highest = 0;
    for (const auto& [n, body] : objects) {
        // Taken before the header is appended, so that the offset points at the first digit of "n
        // 0 obj", where a table entry has to point.
        offsets[n] = out.size();
        out += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
        highest = std::max(highest, n);
    }
    const std::size_t xref = out.size();
    // One section covers 0 to the highest number. Entry 0 is the head of the free list, which is
    // why both the count here and /Size are highest + 1.
    out += "xref\n0 " + std::to_string(highest + 1) + "\n0000000000 65535 f \n";
    char line[32];
    for (int n = 1; n <= highest; ++n) {
        // A number that was not given becomes a free entry with offset 0. With objects 1 and 3
        // alone, the line for 2 reads "0000000000 00000 f". Each line is 20 bytes including the
        // blank and the line end, the fixed width a classic table needs.
        const auto it = offsets.find(n);
        std::snprintf(line, sizeof line, "%010zu 00000 %c \n",
                      it == offsets.end() ? std::size_t{0} : it->second, it == offsets.end() ? 'f' : 'n');
        out += line;
    }
    // The extra entries stand before /Root, which the test with a nested /Info dictionary depends
    // on. /Root names object 1 even when no such object was given; the "no root" case uses that to
    // get a root that cannot be found.
    out += "trailer\n<< /Size " + std::to_string(highest + 1) + trailer_extra +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// /Length is counted from the data, so the entries must not bring their own. The line end before
// endstream is not part of the count: data "x" gives /Length 1.
std::string stream(const std::string& entries, const std::string& data) {
    return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

// ---- reading ------------------------------------------------------------

TEST(information_reading, refusals_give_their_messages_and_never_offer_the_copy) {
    const struct {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"no PDF at all", "%!PS-Adobe-3.0\n%%Pages: 1\n", "Not a standard PDF."},
        {"no root", in_file_order({{2, "<< /Type /Pages /Kids [] /Count 0 >>"}}),
         "Root Object not found. Aborting."},
    };
    for (const auto& c : cases) {
        read_file r(c.bytes, information_options(unit::mm));
        EXPECT_FALSE(r.result.read) << c.name;
        EXPECT_FALSE(r.result.offer_standard_copy()) << c.name;
        if (!c.message.empty()) {
            ASSERT_FALSE(r.user.messages.empty()) << c.name;
            // Just the last message is compared, so the reader may say other things before it
            // gives up.
            EXPECT_EQ(r.user.messages.back(), c.message) << c.name;
        }
    }
    // The analysis window has its own header message.
    read_file r(" %PDF", analysis_options());
    // The whole list is compared here, so nothing else may be told beside this message. The bytes
    // hold no object either, so there is nothing to fall back on when the header is not at the
    // start.
    EXPECT_EQ(r.user.messages, std::vector<std::string>{"Not a valid PDF."});
}

TEST(information_reading, the_copy_is_offered_for_cross_reference_streams_only) {
    const std::string classic = test::simple_pdf(2);
    for (auto form : {test::pdf_form::classic, test::pdf_form::xref_stream, test::pdf_form::object_streams}) {
        read_file r(test::to_form(classic, form), information_options(unit::mm));
        EXPECT_TRUE(r.result.read) << test::form_name(form);
        // Both modern forms carry a cross-reference stream, with or without packed objects, and
        // both get the offer; the classic form is the one that does not.
        EXPECT_EQ(r.result.offer_standard_copy(), form != test::pdf_form::classic) << test::form_name(form);
        EXPECT_EQ(r.state.pages.size(), 2u);
        EXPECT_TRUE(r.user.messages.empty());
    }
    // A classic file cut after its trailer is read from its table, and is
    // told as the classic file it is.
    read_file cut(test::damaged(classic, test::pdf_damage::no_startxref), information_options(unit::mm));
    EXPECT_TRUE(cut.result.read);
    EXPECT_FALSE(cut.result.offer_standard_copy());
    EXPECT_EQ(cut.state.pages.size(), 2u);
}

TEST(information_reading, a_trailer_nesting_a_dictionary_before_root_is_read_whole) {
    const std::string file = in_file_order({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                            {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                            {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 200] >>"}},
                                           " /Info << /Title (x) >>");
    read_file r(file, information_options(unit::mm));
    EXPECT_TRUE(r.result.read);
    // With the helper's order the trailer reads /Size, then /Info << /Title (x) >>, then /Root. A
    // reader that stopped at the first ">>" would end inside /Info and lose the root.
    EXPECT_NE(r.state.trailer_object.find("/Root 1 0 R"), std::string::npos);
    EXPECT_TRUE(r.user.messages.empty());
}

// ---- summaries ------------------------------------------------------------

TEST(information_summary, forms_of_the_text) {
    // The smallest and largest sizes are taken for width and height apart. A4 upright (210 x 297)
    // beside A4 turned (297 x 210) gives a minimum of 210 x 210 and a maximum of 297 x 297, sizes
    // that neither page has. The cases with a page list are the ones that ask for left alignment.
    const struct {
        const char* name;
        std::vector<page_spec> pages;
        unit u;
        std::string text;
        bool left;
    } cases[] = {
        {"A4 mm", {page(a4)}, unit::mm, "Page Size : 210.00 x 297.00 mm\r\rPage Count : 1", false},
        {"A4 in", {page(a4)}, unit::in, "Page Size : 8.27 x 11.69 in\r\rPage Count : 1", false},
        {"A4 cm", {page(a4)}, unit::cm, "Page Size : 21.00 x 29.70 cm\r\rPage Count : 1", false},
        {"A4 and A4 turned",
         {page(a4), page(a4, 90)},
         unit::mm,
         "Paper Size - Min. : 210.00 x 210.00 mm     Max. : 297.00 x 297.00 mm\rPage Count : 2"
         "     Different Page Orientation\r\rPage\tSize\r1\t210.00 x 297.00 mm     Rotate \r"
         "2\t297.00 x 210.00 mm     Rotate 90\r",
         true},
        // A page turned 0 and one with no turn stand alike.
        {"Rotate 0 beside none",
         {page(a4, 0), page(a4)},
         unit::mm,
         "Page Size : 210.00 x 297.00 mm\r\rPage Count : 2",
         false},
        {"portrait and landscape",
         {page(a4), page({0, 0, 841.89, 595.28})},
         unit::mm,
         "Paper Size - Min. : 210.00 x 210.00 mm     Max. : 297.00 x 297.00 mm\rPage Count : 2"
         "\r\rPage\tSize\r1\t210.00 x 297.00 mm\r2\t297.00 x 210.00 mm\r",
         true},
        {"same to the hundredth in cm",
         {page({0, 0, 595.0, 842}), page({0, 0, 595.1, 842})},
         unit::cm,
         "Page Size : 20.99 x 29.70 cm\r\rPage Count : 2",
         false},
    };
    for (const auto& c : cases) {
        // The unit goes to the read as well as to the summary. Whether pages differ in size is
        // settled during the read, at the precision of that unit, so the two calls must be given
        // the same one.
        read_file r(pages_pdf(c.pages), information_options(c.u));
        ASSERT_TRUE(r.result.read) << c.name;
        const auto s = information_summary(r.state, c.u, r.result.encrypted);
        EXPECT_EQ(s.text, c.text) << c.name;
        EXPECT_EQ(s.left_aligned, c.left) << c.name;
    }
}

TEST(information_summary, inches_tell_sizes_apart_that_centimetres_do_not) {
    read_file r(pages_pdf({page({0, 0, 595.0, 842}), page({0, 0, 595.1, 842})}),
                information_options(unit::in));
    // In inches the widths are 595.0 / 72 = 8.264 and 595.1 / 72 = 8.265, which print as 8.26 and
    // 8.27. In centimetres both print as 20.99, so the case above with the same pages finds one
    // size.
    EXPECT_TRUE(r.state.diff_size);
    // The first 48 characters end just after the first digit of the maximum, which is enough to
    // show that the text took the form with two sizes.
    EXPECT_EQ(information_summary(r.state, unit::in, false).text.substr(0, 48),
              "Paper Size - Min. : 8.26 x 11.69 in     Max. : 8");
}

TEST(information_summary, a_rotation_on_the_tree_is_no_page_rotation) {
    test::pdf_builder b;
    b.set_root_attributes("/Rotate 90");
    b.add_page(page(a4));
    b.add_page(page(a4));
    read_file r(b.build(), information_options(unit::mm));
    EXPECT_FALSE(r.state.diff_rot);
    // page_rot holds a page's own turn and stays 0 for one that comes from the tree. The size
    // below is still 297 x 210, so the inherited turn does count when width and height are worked
    // out.
    EXPECT_EQ(r.state.page_rot, (std::vector<int>{0, 0}));
    EXPECT_EQ(information_summary(r.state, unit::mm, false).text,
              "Page Size : 297.00 x 210.00 mm\r\rPage Count : 2");
}

// Each page's own /Rotate is held as the turn a viewer shows (-270 and 450
// as 90, -90 as 270, 360 as none), while PDF information shows it as the
// file writes it.
TEST(information_summary, each_page_turn_is_held_as_shown_and_listed_as_written) {
    test::pdf_builder b;
    for (const char* rotate :
         {"/Rotate -270", "/Rotate 450", "/Rotate -90", "/Rotate 360", "", "/Rotate 90.0"}) {
        page_spec p = page(a4);
        p.extra = rotate;
        b.add_page(p);
    }
    read_file r(b.build(), information_options(unit::mm));
    EXPECT_TRUE(r.state.diff_rot);
    EXPECT_EQ(r.state.page_rot, (std::vector<int>{90, 90, 270, 0, 0, 90}));
    const std::string text = information_summary(r.state, unit::mm, false).text;
    // Most fragments run on into the next page's number, which ties the written value to its page:
    // "Rotate 360\r5\t" closes the line of page 4. Page 5 has no turn written, so a line end
    // follows the word directly.
    for (const char* shown : {"Rotate -270\r2\t", "Rotate 360\r5\t", "mm     Rotate \r6\t", "Rotate 90.0\r"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
}

// The orientation is the turn each page stands in: 90 written as 90, as
// 90.0, as -270 or inherited from the tree is one orientation, and a page
// of no turn beside them is another.
TEST(information_summary, pages_in_one_turn_however_written_have_one_orientation) {
    test::pdf_builder b;
    b.add_page(page(a4));
    // Page 1 has no turn of its own and takes 90 from this tree node, while the three pages added
    // next write it themselves.
    b.group_pages("/Rotate 90");
    for (const char* rotate : {"/Rotate 90", "/Rotate 90.0", "/Rotate -270"}) {
        page_spec p = page(a4);
        p.extra = rotate;
        b.add_page(p);
    }
    const std::string turned = b.build();
    read_file r(turned, information_options(unit::mm));
    ASSERT_TRUE(r.result.read);
    // The four spellings all come to 90, since -270 + 360 = 90, so there is one orientation, one
    // size and no page list.
    EXPECT_FALSE(r.state.diff_rot);
    EXPECT_EQ(information_summary(r.state, unit::mm, false).text,
              "Page Size : 297.00 x 210.00 mm\r\rPage Count : 4");

    page_spec upright = page(a4);
    upright.extra = "/Rotate 0";
    // The builder goes on after build(), so this file is the four turned pages plus a fifth. Its
    // own 0 is what makes the orientations differ.
    b.add_page(upright);
    read_file mixed(b.build(), information_options(unit::mm));
    ASSERT_TRUE(mixed.result.read);
    EXPECT_TRUE(mixed.state.diff_rot);
    const std::string text = information_summary(mixed.state, unit::mm, false).text;
    EXPECT_NE(text.find("Page Count : 5     Different Page Orientation"), std::string::npos) << text;
    EXPECT_NE(text.find("5\t210.00 x 297.00 mm     Rotate 0\r"), std::string::npos) << text;
}

TEST(information_summary, a_document_without_pages_has_page_count_zero) {
    for (const std::string& pages :
         {std::string("<< /Type /Pages /Kids [] /Count 0 >>"), std::string("<< /Type /Pages >>")}) {
        read_file r(in_file_order({{1, "<< /Type /Catalog /Pages 2 0 R >>"}, {2, pages}}),
                    information_options(unit::mm));
        // A page tree with no pages is still a successful read, with no refusal; the count of zero
        // is told by the summary alone.
        EXPECT_TRUE(r.result.read);
        EXPECT_EQ(information_summary(r.state, unit::mm, false).text, "Page Count : 0");
        EXPECT_EQ(analysis_summary(r.state, unit::mm, false).head, "Pages : 0");
    }
    // Here the catalog names no page tree at all, which must end in the same text as an empty
    // tree.
    read_file r(in_file_order({{1, "<< /Type /Catalog >>"}}), information_options(unit::mm));
    EXPECT_TRUE(r.result.read);
    EXPECT_EQ(information_summary(r.state, unit::mm, false).text, "Page Count : 0");
}

// A file with no header line, or junk before it, is read by its objects as
// every reader reads it; a trailer that only mentions encryption (/Encrypt
// null, a title "Encryption") is no encrypted file.
TEST(information_reading, a_pdf_without_its_header_or_with_a_word_of_encryption_is_read_plainly) {
    const std::string sound = test::simple_pdf(1);
    const std::string stream_file = test::to_form(sound, test::pdf_form::xref_stream);
    std::string encrypt_null = sound;
    // The last /Root is the trailer's. It comes after the objects and the table, so text put in
    // front of it moves no object and the offsets stay right.
    encrypt_null.insert(encrypt_null.rfind("/Root"), "/Encrypt null ");
    std::string titled = sound;
    titled.insert(titled.rfind("/Root"), "/Info << /Title (Encryption) >> ");
    // The lower-case header is as long as the nine bytes it replaces, so the table still fits. The
    // blank moves each object by 1 byte and the mail header by 34, so there the table's offsets no
    // longer match the objects when counted from the start of the file.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no header", "%pdf-1.4\n" + sound.substr(9)},
        {"blank before header", " " + sound},
        {"a mail header before it", "From: prepress\r\nSubject: job 7\r\n\r\n" + sound},
        {"/Encrypt null", encrypt_null},
        {"a direct /Info titled Encryption", titled},
        // Cut within the table stream alone: a file cut through its objects
        // lacks what its pages need, and is refused as damaged.
        {"cross-reference stream cut off",
         stream_file.substr(0, (stream_file.rfind("/XRef") + stream_file.rfind("startxref")) / 2) +
             stream_file.substr(stream_file.rfind("startxref"))},
    };
    for (const auto& c : cases) {
        read_file r(c.bytes, information_options(unit::mm));
        ASSERT_TRUE(r.result.read) << c.name << (r.user.messages.empty() ? "" : r.user.messages.front());
        EXPECT_FALSE(r.result.encrypted) << c.name;
        EXPECT_EQ(r.state.pages.size(), 1u) << c.name;
        // The summary gets the encrypted flag from the read, so this checks the flag and the text
        // together: a wrong flag would put the line about encryption above the page size.
        EXPECT_EQ(information_summary(r.state, unit::mm, r.result.encrypted).text.find("Encrypted"),
                  std::string::npos)
            << c.name;
    }
}

TEST(information_summary, an_encrypted_classic_file_says_so_above_the_summary) {
    const std::string encrypted = test::to_form(pages_pdf({page(a4)}), test::pdf_form::encrypted);
    read_file r(encrypted, information_options(unit::mm));
    ASSERT_TRUE(r.result.read) << (r.user.messages.empty() ? "" : r.user.messages.front());
    // GTEST_SKIP leaves the test at this point, so the checks below run just for a file that came
    // out with a classic table.
    if (r.result.xref_stream) GTEST_SKIP() << "qpdf wrote a cross-reference stream";
    EXPECT_TRUE(r.result.encrypted);
    // The page size is still given, so an encrypted file is read through to its pages and the
    // notice is put in front of the usual text.
    EXPECT_EQ(information_summary(r.state, unit::mm, r.result.encrypted).text,
              "Encrypted File.\r\rPage Size : 210.00 x 297.00 mm\r\rPage Count : 1");
    EXPECT_TRUE(r.user.messages.empty());
}

TEST(analysis_summary, head_and_page_lines) {
    {
        read_file r(pages_pdf({page(a4)}), analysis_options());
        const auto s = analysis_summary(r.state, unit::mm, false);
        EXPECT_EQ(s.head, "Page size : 210.00 x 297.00 mm     Pages : 1");
        // With one size for the whole document the page line is the number, a tab and the page
        // object's text. The size column of the next case is left out because the head already
        // gives it.
        EXPECT_EQ(s.text, s.head + "\r\r1\t" + test::text_of(r.state.pages[0]) + "\r");
    }
    {
        read_file r(pages_pdf({page({0, 0, 612, 792}), page({0, 0, 842, 595}), page({0, 0, 612, 792})}),
                    analysis_options());
        const auto s = analysis_summary(r.state, unit::in, false);
        // Held in points, and each taken on its own: 842 is the width of page 2 and 792 the height
        // of pages 1 and 3. In inches that is 842 / 72 = 11.69 and 792 / 72 = 11.00, a size no
        // single page has.
        EXPECT_EQ(r.state.max_width, 842);
        EXPECT_EQ(r.state.max_height, 792);
        EXPECT_EQ(s.head, "Max. Size : 11.69 x 11.00 in     Pages : 3");
        EXPECT_EQ(s.text, s.head + "\r\r1\t" + test::text_of(r.state.pages[0]) + "\t\t8.50 x 11.00 in\r2\t" +
                              test::text_of(r.state.pages[1]) + "\t\t11.69 x 8.26 in\r3\t" +
                              test::text_of(r.state.pages[2]) + "\t\t8.50 x 11.00 in\r");
    }
}

// ---- raw scan ----------------------------------------------------------------

TEST(raw_object_scan, moves_forward_and_ends) {
    // A header is whatever stands on the line before "obj", so an endobj earlier on the same line
    // becomes part of it, as in "endobj 2 0 ". An object is reported when its endobj is found; one
    // that runs to the end of the file without it is left out.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> headers;
    } cases[] = {
        {"two objects", "%PDF\n1 0 obj\n<<>>\nendobj\n2 0 obj <<>> endobj\n", {"1 0 ", "2 0 "}},
        {"no endobj after the header", "%PDF\n1 0 obj\n<<>>\nendobj\n2 0 obj\n<<>>\n", {"1 0 "}},
        {"endobj before the header on its line",
         "%PDF\n1 0 obj\n<<>>\nendobj 2 0 obj <<>> endobj\n3 0 obj\n1\nendobj",
         {"1 0 ", "endobj 2 0 ", "3 0 "}},
        {"endobj at the very end", "1 0 obj 1 endobj", {"1 0 "}},
        {"nothing", "", {}},
        {"obj only", "obj", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> headers;
        scan_raw_objects(c.bytes, [&](const raw_object& o) {
            headers.emplace_back(o.header);
            // The reported text has to lie inside the bytes given, also when endobj is the last
            // thing in them and no line end follows.
            EXPECT_LE(o.line_start + o.text.size(), c.bytes.size());
        });
        EXPECT_EQ(headers, c.headers) << c.name;
    }
    // The word is what comes before the first blank. A header that begins with a blank therefore
    // gives an empty word, not the number behind it.
    EXPECT_EQ(header_word("12 0 "), "12");
    EXPECT_EQ(header_word(" 12 0 "), "");
}

// ---- image inventory ---------------------------------------------------

std::string image_file(bool form_first) {
    // The height names object 20, which this file does not have, and the colour space names object
    // 12, which it does. The two show how an unopened and an opened reference look in a row.
    const std::string image5 =
        stream("/Type /XObject /Subtype /Image /Width 10 /Height 20 0 R /ColorSpace 12 0 R", "x");
    // Page 3 reaches image 5 both directly and through this form, so a walk that counted each
    // meeting would list page 3 twice.
    const std::string form9 = stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /I 5 0 R >> >>", "/I Do");
    // Page order follows /Kids, not the object numbers: objects 3, 4 and 6 are pages 1, 2 and 3.
    // Image 7 writes its subtype as /image and is still listed, while image 8 has the key itself
    // in lower case and is not.
    std::vector<std::pair<int, std::string>> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 6 0 R] /Count 3 >>"},
        {3,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Im5 5 0 R /Im7 7 0 "
         "R /Im8 8 0 R >> >> >>"},
        {4,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Im0 15 0 R /Im1 5 "
         "0 R >> >> >>"},
        {6,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Im5 5 0 R /Fm 9 0 "
         "R >> >> >>"},
        {7, stream("/Subtype /image /Width 10 /Height 20 /ColorSpace /DeviceRGB", "x")},
        {8, stream("/Type /XObject /subtype /Image /Width 1 /Height 1", "x")},
        {12, "[/ICCBased 13 0 R]"},
        {15, stream("/Subtype /Image /Width 4 /Height 4 /ColorSpace 99 0 R", "x")},
    };
    // The two orders put the form before or after the image it names. The rows and their pages
    // must not depend on which comes first in the file.
    if (form_first) {
        objects.push_back({9, form9});
        objects.push_back({5, image5});
    } else {
        objects.push_back({5, image5});
        objects.push_back({9, form9});
    }
    return in_file_order(objects);
}

TEST(image_inventory, rows_colour_spaces_and_pages) {
    for (bool form_first : {true, false}) {
        read_file r(image_file(form_first), information_options(unit::mm));
        ASSERT_TRUE(r.result.read);
        // Drops what the read may have said, so that the list compared at the end holds the
        // inventory's messages alone.
        r.user.messages.clear();
        const image_list list = list_images(r.state, r.user);
        // Keyed by object number, so the checks hold in whatever order the rows come.
        std::map<std::string, image_row> rows;
        for (const auto& row : list.rows) rows[row.number] = row;
        ASSERT_EQ(rows.size(), 3u) << form_first;  // 7, 15 and 5; 8 has no /Subtype
        EXPECT_EQ(rows["7"].colour_space, "/DeviceRGB");
        EXPECT_EQ(rows["7"].width, "10");
        EXPECT_EQ(rows["7"].height, "20");
        EXPECT_EQ(rows["7"].pages, "1");
        // Each page names object 5 once however often it is met: directly,
        // behind "15 0 R" in page 2's dictionary, and through form 9.
        EXPECT_EQ(rows["5"].pages, "1, 2, 3");
        EXPECT_EQ(rows["5"].colour_space, "[/ICCBased 13 0 R]");
        // Object 20 is missing just as 99 is, yet 99 is the one message expected below. The height
        // is therefore shown as written, without a lookup that would report it.
        EXPECT_EQ(rows["5"].height, "20 0 R");
        // An unresolvable colour space stays as written, after the lookup's message.
        EXPECT_EQ(rows["15"].colour_space, "99 0 R");
        EXPECT_EQ(rows["15"].pages, "2");
        EXPECT_EQ(r.user.messages, std::vector<std::string>{"99 Object not found"});
    }
}

TEST(image_inventory, resources_by_reference_give_rows_and_captions) {
    const std::string file = in_file_order({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources 4 0 R >>"},
        {4, "<< /XObject << /Im 5 0 R >> >>"},
        {5, stream("/Subtype /Image /Width 1 /Height 1", "x")},
    });
    read_file r(file, information_options(unit::mm));
    const auto rows = list_images(r.state, r.user).rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].number, "5");
    EXPECT_EQ(rows[0].pages, "1");
    // No images gives an empty caption and not "0 Images"; one image takes the singular.
    EXPECT_EQ(image_count_caption(0), "");
    EXPECT_EQ(image_count_caption(1), "1 Image");
    EXPECT_EQ(image_count_caption(3), "3 Images");
    // Before any file: nothing to walk, nothing listed.
    pdf::reader_state empty;
    // A state that never went through a read has no pages, and the listing has to cope with that
    // and return no rows.
    EXPECT_TRUE(list_images(empty, r.user).rows.empty());
}

// A name is read as its value: "/Im#61ge" is /Image, "/F#6frm" /Form and
// "/Ind#65xed" /Indexed, as every reader decodes them.
TEST(image_inventory, names_written_with_escapes_read_as_their_values) {
    const std::string file = in_file_order({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Im 5 0 R "
         "/Fm 6 0 R >> >> >>"},
        {5,
         stream("/Subtype /Im#61ge /Width 1 /Height 1 /ColorSpace [/Ind#65xed /DeviceRGB 1 <000000ffffff>]",
                "x")},
        {6, stream("/Subtype /F#6frm /BBox [0 0 1 1] /Resources << /XObject << /Im 7 0 R >> >>", "")},
        {7, stream("/Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray", "x")},
    });
    read_file r(file, information_options(unit::mm));
    std::map<std::string, image_row> rows;
    for (const auto& row : list_images(r.state, r.user).rows) rows[row.number] = row;
    ASSERT_EQ(rows.size(), 2u);
    // The escape is decoded before the name is shown, so #65 comes out as "e". The lookup table is
    // left out of the text although it is written here as plain hex.
    EXPECT_EQ(rows["5"].colour_space, "[/Indexed /DeviceRGB 1]");
    // Image 7 is named by form 6 alone. Its row proves that the escaped /Form was recognised and
    // its resources walked.
    EXPECT_EQ(rows["7"].pages, "1");
}

// ---- font inventory -------------------------------------------------------

TEST(font_inventory, each_font_once_with_its_base_font) {
    // Font 12 is named on both pages, once in place and once through the dictionary in object 5,
    // and must still give one row. Object 13 is written without blanks between its keys and
    // values, so a key has to be found without relying on a blank after it.
    const std::string file = in_file_order({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
        {3,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /Font << /F1 12 0 R /F2 13 0 R "
         ">> >> >>"},
        {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /Font 5 0 R >> >>"},
        {5, "<< /F1 12 0 R /F3 14 0 R /F4 15 0 R >>"},
        {12, "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Helvetica-Bold /FontDescriptor 16 0 R >>"},
        {13, "<</Type/Font/Subtype/Type0/BaseFont/XYZABC+Arial/DescendantFonts[17 0 R]>>"},
        {14, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"},
        {15, "<< /Type /Font /Subtype /Type3 /Resources << /Font << /G 18 0 R >> >> >>"},
        {16, "<< /Type /FontDescriptor /FontName /ABCDEF+Helvetica-Bold >>"},
        {17, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /XYZABC+Arial >>"},
        {18, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>"},
        // Named by no page: not listed.
        {19, "<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>"},
    });
    // Packing the objects into streams must change neither the names nor their order, so both
    // forms are held against the same list.
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        read_file r(test::to_form(file, form), information_options(unit::mm));
        ASSERT_TRUE(r.result.read) << test::form_name(form);
        std::vector<std::string> seen;
        // The names come in the order of the walk: 12 and 13 from page 1, then 14, 15 and the
        // nested 18 from page 2. The tag before "+" is cut off, so ABCDEF+Helvetica-Bold is listed
        // as Helvetica-Bold. The Type 3 font has no /BaseFont and gets an empty name, but it keeps
        // its row.
        for (const auto& row : list_fonts(r.state, r.user)) seen.push_back(row.name);
        // The Type 3 font's own resources are walked too; a descendant font
        // is part of its Type 0 font, as pdffonts counts them.
        EXPECT_EQ(seen, (std::vector<std::string>{"Helvetica-Bold", "Arial", "Courier", "", "Times-Roman"}))
            << test::form_name(form);
        EXPECT_TRUE(r.user.messages.empty()) << test::form_name(form);
    }
    pdf::reader_state empty;
    test::recording_user_port user;
    EXPECT_TRUE(list_fonts(empty, user).empty());
}

// Dictionaries with comments and CR line ends, keys in any order and
// longer names beside the ones asked for: the inventory and the analysis
// object list read each object's own whole keys.
TEST(resource_inventory, keys_are_whole_names_of_the_objects_own_dictionary) {
    // The comments are traps for a plain text search. One holds "/Font 9 0 R", which must not be
    // taken for the key, and each ends at a CR, so a reader that waited for LF would lose the keys
    // behind it. /Length1 likewise begins with the name /Length.
    const std::string file = in_file_order({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3,
         "<< /Type /Page\r/Parent 2 0 R % the tree\r/MediaBox [0 0 100 100]\r/Resources << % /Font 9 0 R\r"
         "/Font << /F1 12 0 R % Helvetica\r>> /XObject << /Im 13 0 R >> >> >>"},
        {12, "<< /Subtype /Type1 /BaseFont /Helvetica /Type /Font >>"},
        {13,
         "<< /Length1 18000 /Subtype /Image % an image\r/Width 2 /Height 3 /ColorSpace /DeviceGray "
         "/Type /XObject /Length 6 >>\nstream\nabcdef\nendstream"},
    });
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        read_file r(test::to_form(file, form), analysis_options());
        ASSERT_TRUE(r.result.read) << test::form_name(form);
        const std::vector<font_row> fonts = list_fonts(r.state, r.user);
        ASSERT_EQ(fonts.size(), 1u) << test::form_name(form);
        EXPECT_EQ(fonts[0].name, "Helvetica");
        const image_list images = list_images(r.state, r.user);
        ASSERT_EQ(images.rows.size(), 1u) << test::form_name(form);
        EXPECT_EQ(images.rows[0].colour_space, "/DeviceGray");
        EXPECT_EQ(images.rows[0].width, "2");
        EXPECT_EQ(images.rows[0].height, "3");
        EXPECT_TRUE(r.user.messages.empty()) << test::form_name(form);
    }
    // all_objects works on the bytes themselves and needs no read before it, so the classic file
    // is passed in directly.
    std::map<std::string, std::string> types;
    for (const auto& row : all_objects(file)) types[row.number] = row.type;
    // /Type comes before /Subtype in the shown text, although object 12 writes them the other way
    // round. An object without a subtype, such as the page, shows its type alone.
    EXPECT_EQ(types["12"], "/Font, /Type1");
    EXPECT_EQ(types["13"], "/XObject, /Image");
    EXPECT_EQ(types["3"], "/Page");
}

// A widget's missing appearance, named on every page, is reported once a
// pass, as any other missing object.
TEST(resource_inventory, a_missing_appearance_named_by_every_page_is_reported_once) {
    const std::string file = in_file_order({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [5 0 R] >>"},
        {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [6 0 R] >>"},
        {5, "<< /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /AP << /N 99 0 R >> >>"},
        {6, "<< /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /AP << /N 99 0 R /D 98 0 R >> >>"},
    });
    read_file r(file, information_options(unit::mm));
    ASSERT_TRUE(r.result.read);
    r.user.messages.clear();
    EXPECT_TRUE(list_fonts(r.state, r.user).empty());
    // Two different widgets name 99, one on each page, so what is remembered is the missing object
    // and not the annotation. 98 stands under /D, which shows that the pressed appearance is
    // followed as well as the normal one.
    EXPECT_EQ(r.user.messages, (std::vector<std::string>{"99 Object not found", "98 Object not found"}));
    // Emptied so that the second listing is judged alone. It must report both objects again, so
    // what was already reported may not be carried from one listing to the next in the state.
    r.user.messages.clear();
    EXPECT_TRUE(list_images(r.state, r.user).rows.empty());  // each press afresh
    EXPECT_EQ(r.user.messages, (std::vector<std::string>{"99 Object not found", "98 Object not found"}));
}

TEST(font_inventory, a_missing_font_named_by_every_page_is_reported_once) {
    // The pages have no resources of their own and take them from the tree node, so the same
    // missing font is met three times.
    const std::string file = in_file_order({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2,
         "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /Resources << /Font << /F1 99 0 R /F2 6 0 R >> "
         ">> >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>"},
        {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>"},
        {5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>"},
        {6, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"},
    });
    read_file r(file, information_options(unit::mm));
    ASSERT_TRUE(r.result.read);
    r.user.messages.clear();
    const auto rows = list_fonts(r.state, r.user);
    // The missing font gives a message but no row, and the walk goes on to the font named after
    // it.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].number, "6");
    EXPECT_EQ(rows[0].name, "Courier");
    EXPECT_EQ(r.user.messages, std::vector<std::string>{"99 Object not found"});
}

// ---- what annotations and form fields draw with --------------------------

// A filled form: a text field and a check box on page 1, whose appearances
// use fonts and an indexed image that no page's own resources name; a stamp
// on page 2 (its annotation written in place) showing an image, beside the
// page's own indexed image with its lookup table in a binary string; the
// form's default resources with a font no appearance uses; and page 1's
// own font, whose /BaseFont is a reference.
std::string annotated_form_file() {
    const std::string media = " /MediaBox [0 0 200 200]";
    const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 80 20] ";
    // 768 bytes are 256 entries of three components, as a highest index of 255 over a base with /N
    // 3 asks for.
    std::string lookup(768, '\0');
    // Kept to one byte, the values wrap round: i = 37 gives 259, stored as 3. As 7 is odd, the
    // table runs through every byte value, including brackets, line ends and zero, which would
    // spoil the column if the bytes were ever shown.
    for (std::size_t i = 0; i < lookup.size(); ++i) lookup[i] = static_cast<char>(i * 7);
    // Image 33 is the farthest from its page: widget 21 on page 1 names appearance 63 for its
    // pressed state, 63 names the image, and the image's colour space goes through 12 and 13 to
    // the profile in 15. Popup 30 is in no page's /Annots and draws nothing.
    return in_file_order({
        {1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 70 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
        {3, "<< /Type /Page /Parent 2 0 R" + media +
                " /Resources << /Font << /F1 44 0 R >> >> /Contents 5 0 R /Annots [20 0 R 21 0 R] >>"},
        {4,
         "<< /Type /Page /Parent 2 0 R" + media +
             " /Resources << /XObject << /Ix 32 0 R >> >> /Contents 6 0 R /Annots [<< /Type /Annot /Subtype "
             "/Stamp /F 4 /Rect [10 10 60 60] /AP << /N 64 0 R >> >>] >>"},
        {5, stream("", "BT /F1 12 Tf 10 150 Td (a) Tj ET")},
        {6, stream("", "q 50 0 0 50 100 100 cm /Ix Do Q")},
        {12, "[/Indexed 13 0 R 255 14 0 R]"},
        {13, "[/ICCBased 15 0 R]"},
        {14, stream("", lookup)},
        {15, stream("/N 3", "profile")},
        {20,
         "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Ann) /F 4 /Rect [10 10 90 30] /P 3 0 R "
         "/AP << /N 60 0 R >> >>"},
        {21,
         "<< /Type /Annot /Subtype /Widget /FT /Btn /T (ok) /V /Yes /AS /Yes /F 4 /Rect [10 40 30 60] /P 3 "
         "0 R /AP << /N << /Yes 61 0 R /Off 62 0 R >> /D << /Yes 63 0 R >> >> >>"},
        {30, "<< /Type /Annot /Subtype /Popup /Rect [0 0 1 1] >>"},
        {32,
         stream("/Type /XObject /Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace [/Indexed "
                "/DeviceRGB 1 (" +
                    std::string("\xFF\x00\x00\x00\x00\xFF\x0D\x0A", 6) + ")]",
                std::string("\x00\x01", 2))},
        {33,
         stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace 12 0 R",
                "\x05")},
        {34,
         stream(
             "/Type /XObject /Subtype /Image /Width 1 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray",
             "\x10\x80")},
        {41, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        {42, "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>"},
        {43, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"},
        {44, "<< /Type /Font /Subtype /Type1 /BaseFont 45 0 R >>"},
        {45, "/ABCDEF+Times-Roman"},
        {60, stream(form + "/Resources << /Font << /Helv 41 0 R >> >>",
                    "/Tx BMC BT /Helv 10 Tf 2 5 Td (Ann) Tj ET EMC")},
        {61, stream(form + "/Resources << /Font << /ZaDb 42 0 R >> >>", "BT /ZaDb 12 Tf 2 2 Td (4) Tj ET")},
        {62, stream(form, "")},
        // Many form writers leave /Type and /Subtype out of an appearance.
        {63, stream("/BBox [0 0 20 20] /Resources << /XObject << /Im 33 0 R >> >>",
                    "q 20 0 0 20 0 0 cm /Im Do Q")},
        {64, stream(form + "/Resources 65 0 R", "q 50 0 0 50 0 0 cm /Im Do Q")},
        {65, "<< /XObject << /Im 34 0 R >> >>"},
        {70,
         "<< /Fields [20 0 R 21 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 41 0 R /ZaDb 42 0 R /Cour 43 "
         "0 R "
         ">> >> >>"},
    });
}

TEST(resource_inventory, fonts_and_images_of_annotations_and_form_fields) {
    test::temp_folder folder;
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        const std::string bytes = test::to_form(annotated_form_file(), form);
        test::write_bytes(folder / "form.pdf", bytes);
        // Checks the hand-written file first, so that a mistake in the fixture is told apart from
        // one in the inventories.
        EXPECT_QPDF_CHECK_OK(folder / "form.pdf");
        read_file r(bytes, information_options(unit::mm));
        ASSERT_TRUE(r.result.read);
        // qpdf numbers the objects afresh when it packs them.
        const bool numbered = form == test::pdf_form::classic;
        std::vector<std::string> fonts;
        // The object number is put in front in the classic form alone, where it is still the one
        // written above. In the packed form the order and the names have to be enough.
        for (const auto& row : list_fonts(r.state, r.user))
            fonts.push_back((numbered ? row.number + " " : "") + row.name);
        // The page's own font by its referenced name, then the fonts of the
        // appearances, then the one only the form's resources hold.
        EXPECT_EQ(fonts, numbered ? (std::vector<std::string>{"44 Times-Roman", "41 Helvetica",
                                                              "42 ZapfDingbats", "43 Courier"})
                                  : (std::vector<std::string>{"Times-Roman", "Helvetica", "ZapfDingbats",
                                                              "Courier"}));
        // The rows follow the pages: the image of page 1's check box, then page 2's own image,
        // then the one in its stamp. A page's own resources are walked before its annotations.
        const auto images = list_images(r.state, r.user).rows;
        ASSERT_EQ(images.size(), 3u);
        // In the packed form the images can be told apart by their place in the list alone, which
        // is why the checks after this block go by index.
        if (numbered) {
            EXPECT_EQ(images[0].number, "33");
            EXPECT_EQ(images[1].number, "32");
            EXPECT_EQ(images[2].number, "34");
        }
        // An indexed space shows its base and highest index, never the bytes
        // of its lookup table.
        EXPECT_TRUE(std::regex_match(images[0].colour_space,
                                     std::regex(R"(\[/Indexed \[ ?/ICCBased \d+ 0 R ?\] 255\])")))
            << images[0].colour_space;
        EXPECT_EQ(images[1].colour_space, "[/Indexed /DeviceRGB 1]");
        EXPECT_EQ(images[0].width + " x " + images[0].height + " on " + images[0].pages, "1 x 1 on 1");
        EXPECT_EQ(images[1].width + " x " + images[1].height + " on " + images[1].pages, "2 x 1 on 2");
        EXPECT_EQ(images[2].colour_space, "/DeviceGray");
        EXPECT_EQ(images[2].width + " x " + images[2].height + " on " + images[2].pages, "1 x 2 on 2");
        EXPECT_TRUE(r.user.messages.empty());
    }
}

// The colour-space column shows every space as PDF text and never the bytes
// of a table or profile: an indexed space its base (opened one level, as the
// column opens any space) and highest index, without its lookup table.
TEST(image_inventory, colour_spaces_show_as_text) {
    std::string lookup(768, '\0');
    // Runs down from 255 to 0 and starts again, so each byte value occurs three times in the
    // table.
    for (std::size_t i = 0; i < lookup.size(); ++i) lookup[i] = static_cast<char>(255 - i % 256);
    // "12 0 R" is opened to [/Indexed 16 0 R 255 14 0 R], its base 16 is opened to [/ICCBased 15 0
    // R], and there it stops: the profile stays a reference. The lower-case /indexed is recognised
    // and shown in its usual spelling.
    const struct {
        std::string written;
        std::string shown;
    } cases[] = {
        {"[/Indexed /DeviceRGB 1 (" + std::string("\xFF\x00\x00\x00\x0D\xFF", 6) + ")]",
         "[/Indexed /DeviceRGB 1]"},
        {"[/Indexed /DeviceGray 3 <00408FF0>]", "[/Indexed /DeviceGray 3]"},
        {"[ /indexed /DeviceCMYK 0 14 0 R ]", "[/Indexed /DeviceCMYK 0]"},
        {"12 0 R", "[/Indexed [/ICCBased 15 0 R] 255]"},
        {"[/Indexed 16 0 R 255 14 0 R]", "[/Indexed [/ICCBased 15 0 R] 255]"},
        {"[/ICCBased 15 0 R]", "[/ICCBased 15 0 R]"},
        {"16 0 R", "[/ICCBased 15 0 R]"},
        {"/DeviceCMYK", "/DeviceCMYK"},
    };
    std::vector<std::pair<int, std::string>> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"}, {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {12, "[/Indexed 16 0 R 255 14 0 R]"},     {14, stream("", lookup)},
        {15, stream("/N 3", "profile")},          {16, "[/ICCBased 15 0 R]"},
    };
    std::string names;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        // Case k becomes image object 20 + k under the name /Ik, so "12 0 R", case 3, is object
        // 23. Starting at 20 keeps clear of the objects already used up to 16.
        const int n = 20 + static_cast<int>(k);
        names += "/I" + std::to_string(k) + " " + std::to_string(n) + " 0 R ";
        objects.push_back({n, stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 "
                                     "/ColorSpace " +
                                         cases[k].written,
                                     "\x00\x00\x00\x00")});
    }
    // The page is added last because its resources need the finished list of names. It keeps
    // number 3, which the table helper accepts in any order.
    objects.push_back({3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << " +
                              names + ">> >> >>"});
    test::temp_folder folder;
    test::write_bytes(folder / "spaces.pdf", in_file_order(objects));
    EXPECT_QPDF_CHECK_OK(folder / "spaces.pdf");
    read_file r(in_file_order(objects), information_options(unit::mm));
    ASSERT_TRUE(r.result.read);
    std::vector<std::string> shown, expected;
    for (const auto& row : list_images(r.state, r.user).rows) shown.push_back(row.colour_space);
    for (const auto& c : cases) expected.push_back(c.shown);
    // Compared place by place, so this also asks for one row per image, in the order in which the
    // page's dictionary names them.
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(r.user.messages.empty());
}

// ---- images and fonts against pdfimages and pdffonts ------------------------

std::string gray_image() {
    // Each call gives the same one-pixel image. Two of them in a file differ by object number
    // alone, so the inventory may not merge images because their content is equal.
    return stream(
        "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
        "\x80");
}
std::string standard_font(const std::string& name) {
    return "<< /Type /Font /Subtype /Type1 /BaseFont /" + name + " >>";
}
// The resources are pasted in as given, so they can be a dictionary in place or a reference such
// as "52 0 R".
std::string form_xobject(const std::string& resources, const std::string& content) {
    return stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources " + resources, content);
}
// pdfimages reports what a page draws, while the inventory walks what its resources name. A
// fixture has to draw each image it names on that page, or the two sets would differ for no fault
// of the inventory.
const std::string draw_im1 = "q 10 0 0 10 0 0 cm /Im1 Do Q\n";
const std::string draw_im2 = "q 10 0 0 10 20 0 cm /Im2 Do Q\n";
const std::string text_f1 = "BT /F1 12 Tf 10 50 Td (a) Tj ET\n";
const std::string text_f2 = "BT /F2 12 Tf 10 70 Td (b) Tj ET\n";

struct resource_fixture {
    const char* name;
    std::string file;
};

// The comparison test counts on the same stock in each file: images 30 and 31 and two fonts, 40
// and 41, with at least three pairs of image and page. In the first fixture the pairs are 30 on
// pages 1 and 2, and 31 on page 1.
std::vector<resource_fixture> resource_fixtures() {
    const std::string media = " /MediaBox [0 0 100 100]";
    std::vector<resource_fixture> out;
    // Resource dictionaries, and the dictionaries inside them, by reference.
    out.push_back({"by reference",
                   in_file_order({
                       {1, "<< /Type /Catalog /Pages 2 0 R >>"},
                       {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
                       {3, "<< /Type /Page /Parent 2 0 R" + media + " /Resources 10 0 R /Contents 20 0 R >>"},
                       {4, "<< /Type /Page /Parent 2 0 R" + media + " /Resources 11 0 R /Contents 21 0 R >>"},
                       {10, "<< /XObject << /Im1 30 0 R /Im2 31 0 R >> /Font << /F1 40 0 R >> >>"},
                       {11, "<< /XObject 12 0 R /Font 13 0 R >>"},
                       {12, "<< /Im1 30 0 R >>"},
                       {13, "<< /F2 41 0 R >>"},
                       {20, stream("", draw_im1 + draw_im2 + text_f1)},
                       {21, stream("", draw_im1 + text_f2)},
                       {30, gray_image()},
                       {31, gray_image()},
                       {40, standard_font("Helvetica")},
                       {41, standard_font("Courier")},
                   })});
    // Resources inherited from the page tree, through a node without any.
    out.push_back({"inherited",
                   in_file_order({
                       {1, "<< /Type /Catalog /Pages 2 0 R >>"},
                       {2,
                        "<< /Type /Pages /Kids [5 0 R] /Count 2 /Resources << /XObject << /Im1 30 0 R /Im2 "
                        "31 0 R >> /Font << /F1 40 0 R /F2 41 0 R >> >> >>"},
                       {5, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 4 0 R] /Count 2 >>"},
                       {3, "<< /Type /Page /Parent 5 0 R" + media + " /Contents 20 0 R >>"},
                       {4, "<< /Type /Page /Parent 5 0 R" + media + " /Contents 21 0 R >>"},
                       {20, stream("", draw_im1 + draw_im2 + text_f1)},
                       {21, stream("", draw_im1 + draw_im2 + text_f2)},
                       {30, gray_image()},
                       {31, gray_image()},
                       {40, standard_font("Helvetica")},
                       {41, standard_font("Times-Roman")},
                   })});
    // Forms inside forms; the inner form's resources by reference also name
    // the outer form, which no walk may follow round.
    out.push_back({"forms inside forms",
                   in_file_order({
                       {1, "<< /Type /Catalog /Pages 2 0 R >>"},
                       {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
                       {3, "<< /Type /Page /Parent 2 0 R" + media +
                               " /Resources << /XObject << /Fa 50 0 R >> >> /Contents 20 0 R >>"},
                       {4, "<< /Type /Page /Parent 2 0 R" + media +
                               " /Resources << /XObject << /Fa 50 0 R >> >> /Contents 20 0 R >>"},
                       {20, stream("", "/Fa Do\n")},
                       {50, form_xobject("<< /XObject << /Fb 51 0 R /Im1 30 0 R >> /Font << /F1 40 0 R >> >>",
                                         "/Fb Do\n" + draw_im1 + text_f1)},
                       {51, form_xobject("52 0 R", draw_im2 + text_f2)},
                       {52, "<< /XObject << /Im2 31 0 R /Fa 50 0 R >> /Font << /F2 41 0 R >> >>"},
                       {30, gray_image()},
                       {31, gray_image()},
                       {40, standard_font("Helvetica")},
                       {41, standard_font("Courier")},
                   })});
    return out;
}

// The blank-separated fields of each row under a poppler listing's dashed line.
std::vector<std::vector<std::string>> listing_rows(const std::string& output) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(output);
    std::string line;
    bool body = false;
    while (std::getline(in, line)) {
        // The column titles stand above the dashed line, so nothing is kept until it has been
        // seen. A listing without that line gives no rows, which the size checks of the caller
        // then catch.
        if (line.rfind("---", 0) == 0) {
            body = true;
            continue;
        }
        if (!body || line.empty()) continue;
        std::istringstream fields(line);
        std::vector<std::string> row;
        // Fields are split at blanks, so a value with a blank in it, such as the font type "Type
        // 1", takes two places and moves those behind it.
        for (std::string f; fields >> f;) row.push_back(f);
        rows.push_back(std::move(row));
    }
    return rows;
}

TEST(resource_inventory, images_and_fonts_agree_with_pdfimages_and_pdffonts) {
    test::temp_folder folder;
    for (const auto& fixture : resource_fixtures()) {
        for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
            const std::string label = std::string(fixture.name) + " / " + test::form_name(form);
            const std::string bytes = test::to_form(fixture.file, form);
            const auto file = folder / "fixture.pdf";
            test::write_bytes(file, bytes);
            EXPECT_QPDF_CHECK_OK(file);

            // pdfimages: one row per drawing, "page ... object ID" columns.
            const auto images = test::run_program({"pdfimages", "-list", file.string()});
            ASSERT_EQ(images.exit_code, 0) << images.output;
            std::set<std::pair<std::string, std::string>> expected_images;  // (object, page)
            for (const auto& row : listing_rows(images.output)) {
                // Field 10 is the object number and field 0 the page. The check on the row's size
                // comes first because the next line indexes it directly.
                ASSERT_GE(row.size(), 12u) << images.output;
                // A set, because an image drawn twice on a page has two rows in the tool's listing
                // but counts once here.
                expected_images.insert({row[10], row[0]});
            }
            ASSERT_GE(expected_images.size(), 3u) << label << "\n" << images.output;

            read_file r(bytes, information_options(unit::mm));
            ASSERT_TRUE(r.result.read) << label;
            const image_list list = list_images(r.state, r.user);
            std::set<std::pair<std::string, std::string>> listed_images;
            std::set<std::string> numbers;
            for (const auto& row : list.rows) {
                // insert gives false for a number already in the set, so a second row for the same
                // image is caught here before the pairs below would hide it.
                EXPECT_TRUE(numbers.insert(row.number).second) << label << ": " << row.number << " twice";
                EXPECT_EQ(row.colour_space, "/DeviceGray") << label;
                EXPECT_EQ(row.width, "1") << label;
                // Turns the page column back into pairs: row 30 with "1, 2" becomes (30, 1) and
                // (30, 2). The blank after the comma has to go, or " 2" would not match the tool's
                // "2".
                for (const auto page : base::split_text(row.pages, ','))
                    listed_images.insert({row.number, std::string(base::trim_blanks(page))});
            }
            // Both sides worked on the same bytes, so the object numbers can be compared even
            // after qpdf has given out new ones.
            EXPECT_EQ(listed_images, expected_images) << label << "\n" << images.output;
            EXPECT_EQ(image_count_caption(list.rows.size()), "2 Images") << label;

            // pdffonts: "name type encoding emb sub uni object ID".
            const auto fonts = test::run_program({"pdffonts", file.string()});
            ASSERT_EQ(fonts.exit_code, 0) << fonts.output;
            std::set<std::pair<std::string, std::string>> expected_fonts;  // (object, name)
            for (const auto& row : listing_rows(fonts.output)) {
                ASSERT_GE(row.size(), 3u) << fonts.output;
                // Counted from the end, since the type column may be one field or two. The last
                // two fields are the object number and the generation.
                expected_fonts.insert({row[row.size() - 2], row[0]});
            }
            ASSERT_EQ(expected_fonts.size(), 2u) << label << "\n" << fonts.output;
            std::set<std::pair<std::string, std::string>> listed_fonts;
            const auto font_rows = list_fonts(r.state, r.user);
            for (const auto& row : font_rows) listed_fonts.insert({row.number, row.name});
            // The set has dropped any repeats, so equal sizes mean that no font was listed twice.
            EXPECT_EQ(font_rows.size(), listed_fonts.size()) << label;
            EXPECT_EQ(listed_fonts, expected_fonts) << label << "\n" << fonts.output;
            EXPECT_TRUE(r.user.messages.empty()) << label;
        }
    }
}

// ---- standard copy --------------------------------------------------------------

// Objects 1 to 5 at offsets, object 5 an object stream holding object 7,
// number 6 not in use; the cross-reference stream is object 8 and lists
// only 0 to 7.
std::string example_file() {
    test::hand_pdf h;
    // The index in rows is the object number. Rows 1 to 5 keep their default type and get only the
    // offset from the call that adds the object, so a row must be filled by the call for its own
    // number.
    std::vector<test::xref_row> rows(8);
    rows[0] = {0, 0, 65535};
    rows[1].field2 = h.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    rows[2].field2 = h.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    rows[3].field2 = h.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
    // The last argument is the generation in the object's header. The copy is later expected to
    // hold "4 2 obj", so it must be carried over and not reset to 0.
    rows[4].field2 = h.add(4, stream("", "0 0 m 100 100 l S"), 2);
    rows[5].field2 = h.add_object_stream(5, {{7, "<< /Producer (test) >>"}}, true);
    rows[6] = {0, 0, 0};
    // Type 2 marks an object packed in a stream: object 7 is found in object stream 5, at index 0.
    // Such a row has no file offset, so a classic table cannot take it over as it stands.
    rows[7] = {2, 5, 0};
    // Added last, as the rows need the offsets of all the other objects. The stream's own number 8
    // is outside /Size 8.
    const auto xref = h.add_xref_stream(8, rows, "/Size 8 /Root 1 0 R /Info 7 0 R");
    h.startxref(xref);
    return h.bytes;
}

TEST(standard_copy, the_example_in_both_layouts) {
    test::temp_folder dir;
    read_file r(example_file(), information_options(unit::mm));
    ASSERT_TRUE(r.result.read) << (r.user.messages.empty() ? "" : r.user.messages.front());
    EXPECT_TRUE(r.result.offer_standard_copy());
    // The layouts differ in how they treat the gap at number 6. Grouped writes one section for 0
    // to 5 and another for 7 alone; complete writes a single section of 8 entries with 6 marked
    // free.
    for (auto layout : {pdf::xref_layout::grouped, pdf::xref_layout::complete}) {
        const auto out = dir / "example_std.pdf";
        ASSERT_EQ(pdf::write_standard_copy(out, r.state, layout), std::nullopt);
        const std::string copy = test::read_bytes(out);
        EXPECT_EQ(copy.substr(0, 9), "%PDF-1.5\r");
        // The added 1 steps over the CR, so table is the offset of the "x" and must equal the
        // number after startxref. If nothing is found, npos + 1 wraps to 0, which the next line
        // catches.
        const std::size_t table = copy.rfind("\rxref\r") + 1;
        ASSERT_NE(table, 0u);
        std::string expected_head = layout == pdf::xref_layout::grouped ? "xref\r0 6\r0000000000 65535 f \r"
                                                                        : "xref\r0 8\n0000000000 65535 f \r";
        EXPECT_EQ(copy.substr(table, expected_head.size()), expected_head);
        const std::string tail = copy.substr(table);
        if (layout == pdf::xref_layout::grouped) {
            EXPECT_NE(tail.find("\r7 1\r"), std::string::npos);
        } else {
            EXPECT_NE(tail.find("0000000000 00000 f \r"), std::string::npos);
        }
        EXPECT_NE(
            tail.find("trailer\r<</Size 8 /Root 1 0 R>>\rstartxref\r" + std::to_string(table) + "\r%%EOF"),
            std::string::npos);
        // The source names object 7 as /Info, but the copy's trailer carries just /Size and /Root.
        // The object itself is still written, as the check for "7 0 obj" shows.
        EXPECT_EQ(tail.find("/Info"), std::string::npos);
        // Every in-use entry points at its object's header and carries its generation.
        std::regex entry("(\\d{10}) (\\d{5}) n \\r");
        int count = 0;
        for (auto it = std::sregex_iterator(tail.begin(), tail.end(), entry); it != std::sregex_iterator();
             ++it) {
            const std::size_t at = std::stoul((*it)[1]);
            // Reads back the text from the offset up to " obj". For object 4 that is "4 2", whose
            // part behind the blank must equal the entry's 00002 read as a number.
            const std::string header = copy.substr(at, copy.find(" obj", at) - at);
            EXPECT_EQ(header.substr(header.find(' ') + 1), std::to_string(std::stoi((*it)[2]))) << header;
            ++count;
        }
        // In use are 1 to 5 and 7. Number 0 and, in the complete layout, 6 are free entries and do
        // not match the pattern.
        EXPECT_EQ(count, 6);
        EXPECT_NE(copy.find("4 2 obj"), std::string::npos);
        // Object 7 was packed in a stream in the source. Finding it with a header of its own shows
        // that it was unpacked, which a classic table needs to be able to point at it.
        EXPECT_NE(copy.find("7 0 obj\r<< /Producer (test) >>"), std::string::npos) << copy;
        EXPECT_QPDF_CHECK_OK(out);
    }
}

TEST(standard_copy, qpdf_object_stream_files_come_out_classic_and_alike) {
    test::temp_folder dir;
    test::pdf_builder b;
    // The turn and the empty resources stand on the tree root, so the copy has to keep what the
    // pages inherit as well as the pages themselves.
    b.set_root_attributes("/Rotate 90 /Resources << >>");
    for (int i = 0; i < 3; ++i) {
        page_spec p = page(i == 1 ? test::box{0, 0, 300, 400} : a4);
        // The bar is 50, 90 and 130 wide on pages 1 to 3, and page 2 has its own size, so pages
        // that changed places would not pass the pixel comparison.
        p.content = "0 0 1 rg 20 20 " + std::to_string(50 + 40 * i) + " 60 re f";
        b.add_page(p);
    }
    const auto source = dir / "Report.pdf";
    test::write_bytes(source, test::to_form(b.build(), test::pdf_form::object_streams));
    read_file r(test::read_bytes(source), information_options(unit::mm));
    ASSERT_TRUE(r.result.offer_standard_copy());
    const auto out = dir / pdf::standard_copy_name("Report.pdf");
    ASSERT_EQ(pdf::write_standard_copy(out, r.state, pdf::xref_layout::grouped), std::nullopt);
    EXPECT_QPDF_CHECK_OK(out);
    const auto xref = test::run_program({"qpdf", "--show-xref", out.string()});
    // qpdf marks an object held in an object stream as compressed in this listing. None may be
    // left, since a reader of classic tables alone could not find it.
    EXPECT_EQ(xref.output.find(": compressed"), std::string::npos) << xref.output;
    EXPECT_EQ(test::pdfinfo_page_sizes(out).size(), 3u);
    for (int p = 1; p <= 3; ++p) {
        const auto a = test::render_page(source, p), c = test::render_page(out, p);
        // Each render gives a value that may be empty, so both are checked before their pixels are
        // compared.
        ASSERT_TRUE(a && c);
        EXPECT_EQ(a->pixels, c->pixels) << "page " << p;
    }
    // Replaced silently on a second run.
    ASSERT_EQ(pdf::write_standard_copy(out, r.state, pdf::xref_layout::grouped), std::nullopt);
}

TEST(standard_copy, names_and_a_failed_write) {
    EXPECT_EQ(pdf::standard_copy_name("Report.pdf"), "Report_std.pdf");
    EXPECT_EQ(pdf::standard_copy_name("scan"), "scan_std.pdf");
    // The ending is taken off for as long as there is one, so "a.pdf.pdf" loses both. The next
    // case shows that capitals make no difference, and a name without the ending just gets the
    // suffix.
    EXPECT_EQ(pdf::standard_copy_name("a.pdf.pdf"), "a_std.pdf");
    EXPECT_EQ(pdf::standard_copy_name("B.PDF"), "B_std.pdf");
    read_file r(example_file(), information_options(unit::mm));
    const auto message =
        pdf::write_standard_copy("/nonexistent-folder/x_std.pdf", r.state, pdf::xref_layout::grouped);
    // An empty result means success, so here there must be a message. It has to name the file, so
    // that the user can tell which write failed.
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find("x_std.pdf"), std::string::npos);
}

}  // namespace
}  // namespace orvane::inspect
