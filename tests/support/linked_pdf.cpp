/*
 * Writes small PDFs full of links, bookmarks and named destinations, and reads such files back
 * through mutool, poppler's tools and qpdf. The builders share one pattern: object numbers are
 * reserved first wherever objects point at each other, pages are added next, the reserved objects
 * are filled in once the page numbers are known, and the catalog entries come last before build.
 * The readers run a program and pick its text apart line by line or tag by tag, passing over what
 * does not fit. Pages count from 1 in their results, and 0 or -1 stands for a target that is no
 * page of the file.
 */
#include "support/linked_pdf.h"

#include <sstream>

#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"

namespace orvane::test {

namespace {

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// Gives two digits a byte, high half first: 'a' (0x61) with a count of 2 gives "6161".
std::string hex_of(char byte, int count) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += digits[(static_cast<unsigned char>(byte) >> 4) & 15];
        out += digits[static_cast<unsigned char>(byte) & 15];
    }
    return out;
}

// "#page=4&view=Fit" gives 4; anything else 0.
int page_of_uri(const std::string& uri) {
    // Only a prefix at position 0 counts. The six characters of "#page=" are skipped and atoi
    // stops at the first character that is no digit, so "&view=Fit" does no harm.
    if (uri.rfind("#page=", 0) != 0) return 0;
    return std::atoi(uri.c_str() + 6);
}

}  // namespace

// These follow from the /PageLabels that turned_linked_pdf writes, and the two must change
// together. Its ranges start at page indexes 0 (lower roman), 2 (decimal after "A-"), 4 (upper
// roman from 4, hence IV), 5 (a prefix with no number) and 6 (letters from the third, hence C and
// D).
const std::vector<std::string>& turned_linked_labels() {
    static const std::vector<std::string> labels = {"i", "ii", "A-1", "A-2", "IV", "Cover", "C", "D"};
    return labels;
}

// Pages and annotations name each other, so the link and field numbers are reserved before the
// pages are added and their objects set afterwards. The links lie in one flat vector: link k of
// page index i is at 8 * i + k.
std::string turned_linked_pdf() {
    constexpr int count = 8, links = 8;
    pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    std::vector<int> link(count * links), field(count), pages;
    for (int& l : link) l = b.reserve();
    for (int& f : field) f = b.reserve();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        // A page turned a quarter stands in a box 200 wide and 300 high, so
        // that every page shows 300 by 200.
        const bool quarter = i % 2 == 1;
        const int w = quarter ? 200 : 300, h = quarter ? 300 : 200;
        std::string content = "BT /F1 10 Tf 50 150 Td (MARK" + n + ") Tj ET";
        // Repeats the page's own word every 40 pt, so that any larger part of a page tells which
        // page it is: 8 by 5 words on a box of 300 by 200, 5 by 7 on one of 200 by 300.
        for (int x = 10; x < w; x += 40)
            for (int y = 20; y < h; y += 40)
                content +=
                    " BT /F1 6 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (W" + n + ") Tj ET";
        std::string annots;
        for (int k = 0; k < links; ++k) annots += ref(link[static_cast<std::size_t>(links * i + k)]) + " ";
        page_spec p;
        p.media = box{0, 0, static_cast<double>(w), static_cast<double>(h)};
        // The turns run 0, 90, 180, 270 and start again at the fifth page; an unturned page leaves
        // rotate as page_spec has it. Odd indexes get 90 or 270, which is why they are the ones
        // with the upright box.
        if (i % 4 != 0) p.rotate = 90 * (i % 4);
        p.content = content;
        p.extra = "/Resources << /Font << /F1 " + ref(font) + " >> >> /Annots [" + annots +
                  ref(field[static_cast<std::size_t>(i)]) + "]";
        pages.push_back(b.add_page(p));
    }
    // Wraps round at both ends, so the neighbours of the first and last page exist: page(-1) is
    // the eighth page and page(8) the first. An index below -8 would stay negative and read
    // outside the vector.
    const auto page = [&](int i) { return ref(pages[static_cast<std::size_t>((i + count) % count)]); };
    // Kind 'q' gives a name object such as /q1, looked up in the catalog's /Dests dictionary; any
    // other kind gives a string such as (p1), looked up in the name tree. Both wrap as page does.
    const auto name = [](char kind, int i) {
        const std::string n = std::to_string((i + count) % count + 1);
        return kind == 'q' ? "/q" + n : "(p" + n + ")";
    };
    // Holds the closing bracket, so each use opens its own "[" before the page. The point (52,
    // 153) lies on the first letter of the MARK text, which starts at (50, 150); a zoom of 0
    // leaves the viewer's zoom as it is.
    const std::string mark = " /XYZ 52 153 0]";
    for (int i = 0; i < count; ++i) {
        const std::string rect = "/Type /Annot /Subtype /Link /Border [0 0 1] /Rect [";
        // Sets the links in a row, each 30 wide with 5 between: k = 0 spans 10 to 40 and k = 1
        // spans 45 to 75.
        const auto at = [&](int k) {
            return rect + std::to_string(10 + 35 * k) + " 110 " + std::to_string(40 + 35 * k) + " 135] ";
        };
        // Each of the eight slots writes its target in another form: direct array, string name,
        // action with a name, action with an array, action as an object of its own, web address,
        // array as an object of its own, and name object. On the first page slots 0 and 2 lead to
        // page 2, slot 4 back round to page 8, and slots 1, 3, 6 and 7 to the page itself.
        const int* l = &link[static_cast<std::size_t>(links * i)];
        b.set_object(l[0], "<< " + at(0) + "/Dest [" + page(i + 1) + " /Fit] >>");
        b.set_object(l[1], "<< " + at(1) + "/Dest " + name('p', i) + " >>");
        b.set_object(l[2], "<< " + at(2) + "/A << /S /GoTo /D " + name('p', i + 1) + " >> >>");
        b.set_object(l[3], "<< " + at(3) + "/A << /S /GoTo /D [" + page(i) + mark + " >> >>");
        b.set_object(l[4], "<< " + at(4) + "/A " +
                               ref(b.add_object("<< /S /GoTo /D [" + page(i - 1) + " /FitH 153] >>")) +
                               " >>");
        b.set_object(l[5], "<< " + at(5) + "/A << /S /URI /URI (https://example.com/) >> >>");
        b.set_object(l[6], "<< " + at(6) + "/Dest " + ref(b.add_object("[" + page(i) + mark)) + " >>");
        b.set_object(l[7], "<< " + at(7) + "/Dest " + name('q', i) + " >>");
        b.set_object(field[static_cast<std::size_t>(i)],
                     "<< /Type /Annot /Subtype /Widget /FT /Tx /T (f" + std::to_string(i + 1) +
                         ") /V (v) /F 4 /Rect [150 20 250 40] /P " + page(i) + " >>");
    }
    std::string names, dests, fields, items;
    for (int i = 0; i < count; ++i) {
        // A name tree needs its strings sorted. With one digit each, (p1) to (p8) are in order as
        // they come; a tenth page would break this, as "p10" sorts before "p2".
        names += name('p', i) + " [" + page(i) + mark + " ";
        // The values alternate between the two forms a named destination may take, a dictionary
        // with /D and a bare array, each as an object of its own.
        dests += name('q', i) + " " +
                 ref(i % 2 == 0 ? b.add_object("<< /D [" + page(i) + " /FitR 45 145 90 160] >>")
                                : b.add_object("[" + page(i) + " /XYZ 52 153 null]")) +
                 " ";
        fields += ref(field[static_cast<std::size_t>(i)]) + " ";
    }
    const int outlines = b.reserve();
    std::vector<int> item(count);
    for (int& o : item) o = b.reserve();
    for (int i = 0; i < count; ++i) {
        // The first title says " stream" before the item's destination.
        std::string body = "<< /Title (O" + std::to_string(i + 1) + (i == 0 ? " up stream" : "") +
                           ") /Parent " + ref(outlines);
        if (i > 0) body += " /Prev " + ref(item[static_cast<std::size_t>(i - 1)]);
        if (i + 1 < count) body += " /Next " + ref(item[static_cast<std::size_t>(i + 1)]);
        // Even items hold their destination as an array and odd ones go through an action and the
        // name tree; both reach the page with the item's own number.
        body += i % 2 == 0 ? " /Dest [" + page(i) + mark : " /A << /S /GoTo /D " + name('p', i) + " >>";
        b.set_object(item[static_cast<std::size_t>(i)], body + " >>");
    }
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(item.front()) + " /Last " + ref(item.back()) +
                               " /Count " + std::to_string(count) + " >>");
    b.set_catalog_extra("/Outlines " + ref(outlines) + " /Names << /Dests " +
                        ref(b.add_object("<< /Names [" + names + "] >>")) + " >> /Dests " +
                        ref(b.add_object("<< " + dests + ">>")) + " /AcroForm << /Fields [" + fields +
                        "] /DA (/Helv 0 Tf 0 g) >> /PageLabels << /Nums [0 << /S /r >> 2 << /S /D /P (A-) >> "
                        "4 << /S /R /St 4 >> 5 << /P (Cover) >> 6 << /S /A /St 3 >>] >>");
    return b.build();
}

// The prefix, the page widths and the ID byte tell two such files apart once they are mixed: a
// base of 300 gives pages 301, 302, 303 and 304 wide. The links lead from page 1 to 4, from 2 to 3
// by string name, from 3 to the web and to 1, and from 4 to itself by name object.
std::string linked_pdf(const std::string& prefix, int base, char id_byte) {
    pdf_builder b;
    // Annotation numbers first, so that the pages can list them.
    const int link1 = b.reserve(), link2 = b.reserve(), web3 = b.reserve(), link3 = b.reserve(),
              link4 = b.reserve();
    const std::vector<std::string> annots{"[" + ref(link1) + "]", "[" + ref(link2) + "]",
                                          "[" + ref(web3) + " " + ref(link3) + "]", "[" + ref(link4) + "]"};
    std::vector<int> p;
    for (int i = 0; i < 4; ++i) {
        page_spec s;
        s.media = box{0, 0, static_cast<double>(base + i + 1), 300};
        s.content = "0 g 10 10 40 40 re f";
        s.extra = "/Annots " + annots[static_cast<std::size_t>(i)];
        p.push_back(b.add_page(s));
    }
    const std::string rect = "/Type /Annot /Subtype /Link /Border [0 0 0] /Rect [10 10 50 50]";
    b.set_object(link1, "<< " + rect + " /Dest [" + ref(p[3]) + " /Fit] >>");
    b.set_object(link2, "<< " + rect + " /Dest (chapB) >>");
    b.set_object(web3, "<< " + rect + " /A << /S /URI /URI (https://example.com/) >> >>");
    b.set_object(link3,
                 "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [60 10 90 50] /A << /S /GoTo /D [" +
                     ref(p[0]) + " /XYZ 0 300 0] >> >>");
    b.set_object(link4, "<< " + rect + " /Dest /b1 >>");

    const int outlines = b.reserve(), a = b.reserve(), a1 = b.reserve(), chap_b = b.reserve(),
              b1 = b.reserve(), web = b.reserve();
    // The count of 4 takes in the items visible when the outline opens: Chapter A, A.1, Chapter B
    // and Web. B.1 is left out because its parent is closed.
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(a) + " /Last " + ref(web) + " /Count 4 >>");
    b.set_object(a, "<< /Title (" + prefix + "Chapter A) /Parent " + ref(outlines) + " /Next " + ref(chap_b) +
                        " /First " + ref(a1) + " /Last " + ref(a1) + " /Count 1 /Dest [" + ref(p[0]) +
                        " /XYZ 0 300 0] >>");
    b.set_object(a1, "<< /Title (" + prefix + "A.1) /Parent " + ref(a) + " /A << /S /GoTo /D [" + ref(p[1]) +
                         " /Fit] >> >>");
    // A negative /Count marks an item as closed, here with one child hidden under it.
    b.set_object(chap_b, "<< /Title (" + prefix + "Chapter B) /Parent " + ref(outlines) + " /Prev " + ref(a) +
                             " /Next " + ref(web) + " /First " + ref(b1) + " /Last " + ref(b1) +
                             " /Count -1 /Dest (chapB) >>");
    b.set_object(b1, "<< /Title (" + prefix + "B.1) /Parent " + ref(chap_b) + " /Dest /b1 >>");
    b.set_object(web, "<< /Title (" + prefix + "Web) /Parent " + ref(outlines) + " /Prev " + ref(chap_b) +
                          " /A << /S /URI /URI (https://example.com/) >> >>");
    // /b1, a name object, has to stand in this dictionary and (chapB), a string, in the name tree
    // below; the links and bookmarks use both kinds.
    const int dests = b.add_object("<< /b1 [" + ref(p[3]) + " /Fit] >>");
    const int tree = b.add_object("<< /Names [(chapB) [" + ref(p[2]) + " /FitH 200]] >>");
    b.set_catalog_extra("/Outlines " + ref(outlines) + " /Dests " + ref(dests) + " /Names << /Dests " +
                        ref(tree) + " >>");
    const int info = b.add_object("<< /Title (" + prefix + "Manual) /Author (Orvane Tests) >>");
    // Sixteen bytes make 32 hex digits. The same value fills both halves of /ID, as in a file that
    // has not been updated since it was made.
    const std::string id = "<" + hex_of(id_byte, 16) + ">";
    b.set_trailer_extra("/Info " + ref(info) + " /ID [" + id + " " + id + "]");
    return b.build();
}

std::vector<bookmark> mutool_outline(const std::filesystem::path& file) {
    const auto r = run_program({"mutool", "show", file.string(), "outline"});
    std::vector<bookmark> out;
    std::istringstream lines(r.output);
    std::string line;
    // Each line: a mark ("-", "+" or "|"), one tab per level, the quoted
    // title, a tab, the target.
    while (std::getline(lines, line)) {
        const auto quote = line.find('"');
        // Searching from the end keeps quotes inside a title as part of it. A line with a single
        // quote has both positions equal and is passed over.
        const auto end = line.rfind('"');
        if (quote == std::string::npos || end == quote || line.empty()) continue;
        if (line[0] != '-' && line[0] != '+' && line[0] != '|') continue;
        bookmark b;
        // The mark takes column 0, so one tab puts the quote at column 2 and gives depth 1, the
        // depth poppler_outline gives its top items too.
        b.depth = static_cast<int>(quote) - 1;
        b.title = line.substr(quote + 1, end - quote - 1);
        const std::string target = line.substr(end + 1);
        const auto tab = target.find_first_not_of('\t');
        const std::string uri = tab == std::string::npos ? "" : target.substr(tab);
        // A page link gives its number, a web address 0, and anything else, an absent target
        // included, -1.
        b.page = uri.rfind("#page=", 0) == 0 ? page_of_uri(uri) : uri.rfind("http", 0) == 0 ? 0 : -1;
        out.push_back(b);
    }
    return out;
}

std::vector<bookmark> poppler_outline(const std::filesystem::path& file) {
    const auto r = run_program({"pdftohtml", "-xml", "-i", "-stdout", "-q", file.string()});
    std::vector<bookmark> out;
    const std::string& xml = r.output;
    int depth = 0;
    // Each level is an <outline> element; each item an <item>, with its
    // page as an attribute where poppler finds one.
    for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
        if (xml.compare(at, 8, "<outline") == 0) {
            ++depth;
        } else if (xml.compare(at, 10, "</outline>") == 0) {
            --depth;
        } else if (xml.compare(at, 5, "<item") == 0) {
            const std::size_t open_end = xml.find('>', at);
            const std::size_t close = xml.find("</item>", open_end);
            // Output cut off inside an item ends the scan, and the bookmarks found so far are
            // still returned.
            if (open_end == std::string::npos || close == std::string::npos) break;
            bookmark b;
            b.depth = depth;
            const std::string tag = xml.substr(at, open_end - at);
            const std::size_t page = tag.find("page=\"");
            // The digits start after the six characters of page=" and atoi stops at the closing
            // quote. An item without the attribute gets -1, so a web bookmark reads -1 here but 0
            // in mutool_outline.
            b.page = page == std::string::npos ? -1 : std::atoi(tag.c_str() + page + 6);
            b.title = xml.substr(open_end + 1, close - open_end - 1);
            // The ampersand must come last: "&amp;lt;" then ends as the text "&lt;", where an
            // earlier turn would make it "<". Searching on from k + 1 keeps a character just put
            // in from being unescaped again.
            for (const auto& [escaped, plain] : {std::pair<std::string, std::string>{"&apos;", "'"},
                                                 {"&quot;", "\""},
                                                 {"&lt;", "<"},
                                                 {"&gt;", ">"},
                                                 {"&amp;", "&"}})
                for (std::size_t k = b.title.find(escaped); k != std::string::npos;
                     k = b.title.find(escaped, k + 1))
                    b.title.replace(k, escaped.size(), plain);
            out.push_back(b);
        }
    }
    return out;
}

// mutool has no listing to parse here, so a script prints one line a link, with "link " in front
// to tell it from other output. The script's folder has to stay in scope until the run is over. A
// link to anything but a "#page=" address gets target 0.
std::vector<resolved_link> mutool_links(const std::filesystem::path& file) {
    temp_folder t;
    const auto script = t / "links.js";
    write_bytes(script,
                "var doc = new Document(scriptArgs[0]);\n"
                "for (var i = 0; i < doc.countPages(); ++i) {\n"
                "  var links = doc.loadPage(i).getLinks();\n"
                "  for (var k = 0; k < links.length; ++k) print('link ' + (i + 1) + ' ' + links[k].uri);\n"
                "}\n");
    const auto r = run_program({"mutool", "run", script.string(), file.string()});
    std::vector<resolved_link> out;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("link ", 0) != 0) continue;
        std::istringstream words(line.substr(5));
        resolved_link l;
        std::string uri;
        words >> l.page >> uri;
        l.target = page_of_uri(uri);
        out.push_back(l);
    }
    return out;
}

std::vector<std::pair<std::string, int>> pdfinfo_dests(const std::filesystem::path& file) {
    const auto r = run_program({"pdfinfo", "-dests", file.string()});
    std::vector<std::pair<std::string, int>> out;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        const auto open = line.find('"');
        const auto close = line.rfind('"');
        if (open == std::string::npos || close == open) continue;
        // The page number leads the line, so atoi on the whole line reads it and stops before the
        // rest; lines without a quoted name, such as a heading, were passed over above.
        out.emplace_back(line.substr(open + 1, close - open - 1), std::atoi(line.c_str()));
    }
    return out;
}

// Gathers the lines in which a tool complains of a destination, each tool with words of its own;
// the result is empty when none matches. "rror" catches both "Error" and "error".
std::string destination_warnings(const std::filesystem::path& file) {
    std::string said;
    auto keep = [&said](const std::string& output, const std::vector<std::string>& words) {
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            for (const auto& w : words)
                if (line.find(w) != std::string::npos) said += line + "\n";
        }
    };
    keep(mutool_draw(file).output, {"link destination", "destination"});
    keep(run_program({"mutool", "show", file.string(), "outline"}).output, {"link destination", "(null)"});
    keep(run_program({"pdfinfo", file.string()}).output, {"destination", "Destination"});
    keep(run_program({"pdfinfo", "-dests", file.string()}).output, {"Bad", "rror"});
    return said;
}

std::string trailer_id(const std::filesystem::path& file) {
    const auto r = run_program({"qpdf", "--show-object=trailer", file.string()});
    const auto at = r.output.find("/ID");
    // A search that starts from npos finds nothing, so a missing /ID carries through to the single
    // check below.
    const auto open = r.output.find('[', at);
    const auto close = r.output.find(']', open);
    if (at == std::string::npos || open == std::string::npos || close == std::string::npos) return "";
    const std::string inside = r.output.substr(open + 1, close - open - 1);
    const auto first = inside.find_first_not_of(' ');
    const auto last = inside.find_last_not_of(' ');
    return first == std::string::npos ? "" : inside.substr(first, last - first + 1);
}

// An empty result means either no title line or one with nothing after the label; the spaces that
// pad the label are dropped.
std::string document_title(const std::filesystem::path& file) {
    const auto r = run_program({"pdfinfo", file.string()});
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("Title:", 0) != 0) continue;
        const auto start = line.find_first_not_of(' ', 6);
        return start == std::string::npos ? "" : line.substr(start);
    }
    return "";
}

// Both pages list the very same annotation object, which names no page of its own with /P.
std::string shared_link_pdf(double width, double height, const std::string& content) {
    pdf_builder b;
    const int link = b.add_object(
        "<</Type /Annot /Subtype /Link /Rect [10 10 60 40] /Border [0 0 0]"
        " /A <</S /URI /URI (https://example.com/)>>>>");
    for (int i = 0; i < 2; ++i) {
        page_spec p;
        p.media = box{0, 0, width, height};
        p.content = content;
        p.extra = "/Annots [" + std::to_string(link) + " 0 R]";
        b.add_page(p);
    }
    return b.build();
}

// The order must match the entries in named_outline_pdf, which takes its titles from here by
// index. The number is the page an item leads to, and 0 marks a name whose value is only another
// name, so that no page is reached in one step.
const std::vector<named_outline_item>& named_outline_items() {
    static const std::vector<named_outline_item> items = {
        {"in place", 2},
        {"own array", 3},
        {"own dictionary", 1},
        {"a string's reference", 3},
        {"chained in place", 0},
        {"chained by reference", 0},
        {"chained by dictionary", 0},
        {"action chained", 0},
    };
    return items;
}

std::string named_outline_pdf() {
    pdf_builder b;
    std::vector<int> pages;
    for (int i = 0; i < 3; ++i) {
        page_spec p;
        p.media = box{0, 0, 300, 200};
        pages.push_back(b.add_page(p));
    }
    // Takes page numbers from 1, as named_outline_items gives them.
    const auto dest = [&](int page) {
        return "[" + ref(pages[static_cast<std::size_t>(page) - 1]) + " /Fit]";
    };
    const int array = b.add_object(dest(3));
    const int dictionary = b.add_object("<< /D " + dest(1) + " >>");
    // The reference in the fourth entry leads to this string, which is then looked up as (own) and
    // ends at page 3.
    const int string = b.add_object("(own)");
    // This and to_next are values that only name (next). A reader that followed such a chain would
    // arrive at page 2 through the object next, where the list above says 0.
    const int again = b.add_object("(next)");
    const int to_next = b.add_object("<< /D (next) >>");
    const int next = b.add_object(dest(2));
    const std::vector<std::string> entries = {
        "/Dest (place)", "/Dest (own)",          "/Dest (dict)",       "/Dest " + ref(string),
        "/Dest (chain)", "/Dest (chain object)", "/Dest (chain dict)", "/A << /S /GoTo /D (chain object) >>",
    };
    const int outlines = b.reserve();
    std::vector<int> items;
    // All the numbers are reserved before an item is written, because /Next points at an item that
    // comes later.
    for (std::size_t k = 0; k < entries.size(); ++k) items.push_back(b.reserve());
    for (std::size_t k = 0; k < entries.size(); ++k) {
        std::string item =
            "<< /Title (" + named_outline_items()[k].title + ") /Parent " + ref(outlines) + " " + entries[k];
        if (k > 0) item += " /Prev " + ref(items[k - 1]);
        if (k + 1 < entries.size()) item += " /Next " + ref(items[k + 1]);
        b.set_object(items[k], item + " >>");
    }
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(items.front()) + " /Last " + ref(items.back()) +
                               " /Count " + std::to_string(items.size()) + " >>");
    // The tree's strings in their order.
    const std::string tree = "[(chain) (next) (chain dict) " + ref(to_next) + " (chain object) " +
                             ref(again) + " (dict) " + ref(dictionary) + " (next) " + ref(next) + " (own) " +
                             ref(array) + " (place) " + dest(2) + "]";
    // Keys and values alternate in the tree, so (chain) has the string (next) as its value, while
    // the later (next) is a key. The keys must stay sorted for lookups to work: "chain" before
    // "chain dict" before "chain object".
    b.set_catalog_extra("/Outlines " + ref(outlines) + " /Names << /Dests << /Names " + tree + " >> >>");
    return b.build();
}

}  // namespace orvane::test
