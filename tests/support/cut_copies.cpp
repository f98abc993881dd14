/*
 * Makes whole PDFs at test time, some with a small writer and hand_pdf and others by running qpdf,
 * MuPDF and Ghostscript, then derives copies of them with bytes cut off or added. The writer lays
 * down a base file and appends an update to it. cut_copies finds the newest table with last_table
 * and measures its cuts from there. To judge a copy, read_by_the_other_readers has qpdf, poppler
 * and MuPDF each rewrite or read it, turns every result into a file_reading and keeps what two of
 * them agree on. Files mostly pass between functions as byte strings, written to a temp_folder
 * when a program needs a path.
 */
#include "support/cut_copies.h"

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>

#include "pdf/hand_pdf.h"
#include "support/pdf_tools.h"

namespace orvane::test {

namespace {

// Objects 1 the catalog, 2 the page tree, 3 the font; page k (from 0) is
// 4 + 2k, its content 5 + 2k.
int page_object(int k) { return 4 + 2 * k; }

std::string ref(int number) { return std::to_string(number) + " 0 R"; }

std::string page_text(int k) { return "P" + std::to_string(k + 1); }

// /Length counts the data alone, without the line end before "endstream": for "P1" the data are 33
// bytes. The data hold no line end, so writer::lines can change the line ends around them and the
// length stays right. The text goes into the string unescaped, so a lone parenthesis in it would
// break the content.
std::string content_stream(const std::string& text) {
    const std::string data = "BT /F1 24 Tf 72 720 Td (" + text + ") Tj ET";
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// An empty `annots` leaves the key out altogether. Otherwise it is written as given, so it may be
// a direct array or a reference to one.
std::string page_dictionary(int k, const std::string& annots = "") {
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> "
           "/Contents " +
           ref(page_object(k) + 1) + (annots.empty() ? "" : " /Annots " + annots) + " >>";
}

std::string tree_of(int pages) {
    std::string kids;
    for (int k = 0; k < pages; ++k) kids += (k ? " " : "") + ref(page_object(k));
    return "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>";
}

// Slots stack downwards 30 units apart with boxes 20 high, so links on one page never overlap:
// slot 0 spans y 600 to 620, slot 1 spans 570 to 590.
std::string link_to(const std::string& uri, int slot) {
    const int y = 600 - 30 * slot;
    return "<< /Type /Annot /Subtype /Link /Rect [72 " + std::to_string(y) + " 272 " +
           std::to_string(y + 20) + "] /Border [0 0 0] /A << /S /URI /URI (" + uri + ") >> >>";
}

// A classic table row must be exactly 20 bytes, since readers find a row by multiplying: 10
// digits, a space, 5 digits, a space, the letter, a space and the line end. Offset 1234 gives
// "0000001234 00000 n ". The space before the line end keeps the size at 20 when writer::lines
// turns "\n" into "\r".
std::string row(std::int64_t offset) {
    char line[32];
    std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(offset));
    return line;
}

// A writer of its own: each object's value follows "N 0 obj" after
// `after_keyword` ("\n", or nothing as some producers write every value);
// with `cr`, every line ends with a carriage return (the "stream" keyword's
// with CR LF, as a stream's data must begin).
struct writer {
    std::string after_keyword = "\n";
    bool cr = false;

    // Must run on text before it is appended and measured, because the CR LF case adds a byte and
    // would shift any offset taken earlier.
    std::string lines(std::string text) const {
        if (!cr) return text;
        std::string out;
        for (std::size_t k = 0; k < text.size(); ++k) {
            if (text[k] != '\n') {
                out += text[k];
            } else {
                // Looks at what has been written so far, so a line ending in "endstream" gets CR
                // LF as well as one ending in "stream".
                out += out.size() >= 6 && out.compare(out.size() - 6, 6, "stream") == 0 ? "\r\n" : "\r";
            }
        }
        return out;
    }

    // Appends to `out`, which must already hold everything from the file's first byte, since the
    // offsets recorded are absolute. The map yields the objects in ascending number.
    void objects(std::string& out, const std::map<int, std::string>& objects,
                 std::map<int, std::int64_t>& offsets) const {
        for (const auto& [n, body] : objects) {
            // Taken before the append, so it points at the first digit of the object's number,
            // where a table row has to point.
            offsets[n] = static_cast<std::int64_t>(out.size());
            out += lines(std::to_string(n) + " 0 obj" + after_keyword + body + "\nendobj\n");
        }
    }

    // `all` must not be empty, as the size comes from its highest number. Numbers missing below
    // that get a free row, which keeps row n standing for object n in the single subsection.
    std::string file(const std::map<int, std::string>& all) const {
        std::string out = lines("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        std::map<int, std::int64_t> offsets;
        objects(out, all, offsets);
        const std::int64_t xref = static_cast<std::int64_t>(out.size());
        const int size = all.rbegin()->first + 1;
        std::string table = "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
        // The count test comes first because offsets[n] on a missing number would insert it with
        // offset 0.
        for (int n = 1; n < size; ++n) table += offsets.count(n) ? row(offsets[n]) : "0000000000 65535 f \n";
        table += "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R >>\nstartxref\n" +
                 std::to_string(xref) + "\n%%EOF\n";
        return out + lines(table);
    }

    // Leaves the bytes of `file` untouched and appends to them, so the offsets in its older table
    // stay valid and /Prev can lead back to it. `size` must be one more than the highest object
    // number of the whole file, old and new.
    std::string update(const std::string& file, const std::map<int, std::string>& changed, int size) const {
        // "startxref" is 9 characters and its line end 1, hence 10; this holds for "\r" as for
        // "\n". stoll stops at the line end after the digits.
        const std::int64_t prev = std::stoll(file.substr(file.rfind("startxref") + 10));
        std::string out = file;
        std::map<int, std::int64_t> offsets;
        objects(out, changed, offsets);
        const std::int64_t xref = static_cast<std::int64_t>(out.size());
        std::string table = "xref\n0 1\n0000000000 65535 f \n";
        // Each changed object gets a subsection of its own, such as "12 1" and one row, so the
        // numbers may have gaps. The map keeps the subsections in ascending order.
        for (const auto& [n, offset] : offsets) table += std::to_string(n) + " 1\n" + row(offset);
        table += "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R /Prev " + std::to_string(prev) +
                 " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return out + lines(table);
    }
};

// Uses the numbers 1 to 3 + 2 * pages without a gap, so callers that add objects start at
// page_object(pages): 10 for three pages.
std::map<int, std::string> pages_file(int pages) {
    std::map<int, std::string> all = {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                      {2, tree_of(pages)},
                                      {3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}};
    for (int k = 0; k < pages; ++k) {
        all[page_object(k)] = page_dictionary(k);
        all[page_object(k) + 1] = content_stream(page_text(k));
    }
    return all;
}

// One page, then an update that adds `added` pages after it.
std::string update_adding_pages(int added) {
    const writer w;
    const std::string first = w.file(pages_file(1));
    // The page tree is the one old object written anew; page 1 and its content are reached only
    // through the older table.
    std::map<int, std::string> changed = {{2, tree_of(1 + added)}};
    for (int k = 1; k <= added; ++k) {
        changed[page_object(k)] = page_dictionary(k);
        changed[page_object(k) + 1] = content_stream(page_text(k));
    }
    // The highest number is the last page's content, page_object(added) + 1. For 22 added pages
    // that is 49, so the size is 50.
    return w.update(first, changed, page_object(added) + 2);
}

// Three pages, then an update that adds two links to page 1 and two to
// page 3; with `by_array` each page's /Annots is an array object of its
// own, and each link's target is named by a destination array object too.
std::string update_adding_links(const writer& w, bool by_array) {
    // Numbers, with `by_array`: 1 to 9 are the three pages' file, 10 and 11 the links of page 1,
    // 12 and 13 those of page 3, 14 and 15 the two /Annots arrays, 16 the destination, 17 the link
    // on page 2. Without it the update ends at 13.
    const std::string first = w.file(pages_file(3));
    const int first_link = page_object(3);
    std::map<int, std::string> changed;
    // Kept one past the highest number used, because it is handed to update as the size: 14
    // without `by_array`, 18 with it.
    int next = first_link + 4;
    for (const int k : {0, 2}) {
        const int a = first_link + (k == 0 ? 0 : 2);
        changed[a] = link_to("http://example.com/p" + std::to_string(k + 1) + "a", 0);
        changed[a + 1] = link_to("http://example.com/p" + std::to_string(k + 1) + "b", 1);
        std::string annots = "[" + ref(a) + " " + ref(a + 1) + "]";
        if (by_array) {
            changed[next] = annots;
            annots = ref(next++);
        }
        changed[page_object(k)] = page_dictionary(k, annots);
    }
    if (by_array) {
        // A link to page 3 by a destination array object, on page 2.
        changed[next] = "[" + ref(page_object(2)) + " /Fit]";
        // This link has a /Dest and no /URI, so a reading shows it in the annotation counts but
        // not among the link targets.
        changed[next + 1] = "<< /Type /Annot /Subtype /Link /Rect [72 300 272 320] /Border [0 0 0] /Dest " +
                            ref(next) + " >>";
        changed[page_object(1)] = page_dictionary(1, "[" + ref(next + 1) + "]");
        next += 2;
    }
    return w.update(first, changed, next);
}

std::string rewritten_by_qpdf(const std::string& file, const std::vector<std::string>& options) {
    temp_folder dir;
    write_bytes(dir / "in.pdf", file);
    std::vector<std::string> argv = {"qpdf"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back((dir / "in.pdf").string());
    argv.push_back((dir / "out.pdf").string());
    run_program(argv);
    return read_bytes(dir / "out.pdf");
}

// Where the last cross-reference data of a file begin: its last "xref"
// keyword at a line start, or its last cross-reference stream object.
std::size_t last_table(const std::string& file) {
    // The first hit from the end is usually the tail of "startxref". It follows a "t" and not a
    // line end, so the loop steps back to the table's own keyword. The test for classic > 0 guards
    // both the look at the byte before and the step back.
    std::size_t classic = file.rfind("xref");
    while (classic != std::string::npos && classic > 0 && file[classic - 1] != '\n' &&
           file[classic - 1] != '\r')
        classic = file.rfind("xref", classic - 1);
    const std::size_t stream = file.rfind("/XRef");
    // Whichever of the two stands later in the file wins. For a stream the result is the position
    // of " obj" in its header, a few bytes after the object's number begins. With neither present
    // the result is npos.
    if (stream != std::string::npos && (classic == std::string::npos || stream > classic))
        return file.rfind(" obj", stream);
    return classic;
}

// What MuPDF's own scripts do: `mutool run` with a script in a file.
std::string run_mupdf_script(const std::string& script, const std::vector<std::string>& args) {
    // `args` reach the script as scriptArgs, counted from 0 and without the script's own path.
    // What the script prints is the return value.
    temp_folder dir;
    write_bytes(dir / "script.js", script);
    std::vector<std::string> argv = {"mutool", "run", (dir / "script.js").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv).output;
}

// `file` with 4 notes (text annotations with pop-ups and appearances) added
// to its first page by MuPDF in an incremental update.
std::string with_notes_added(const std::string& file) {
    // The save is incremental, so the bytes of `file` stay in front and the notes form a last
    // revision that cut_copies can cut into. The call to update() is what gives each note the
    // appearance whose bytes annotations_listed adds up.
    temp_folder dir;
    write_bytes(dir / "in.pdf", file);
    run_mupdf_script(
        "var doc = new PDFDocument(scriptArgs[0]);\n"
        "var page = doc.loadPage(0);\n"
        "for (var i = 0; i < 4; ++i) {\n"
        "  var note = page.createAnnotation('Text');\n"
        "  note.setRect([72 + 40 * i, 500, 92 + 40 * i, 520]);\n"
        "  note.setContents('Note ' + (i + 1));\n"
        "  note.update();\n"
        "}\n"
        "doc.save(scriptArgs[1], 'incremental');\n",
        {(dir / "in.pdf").string(), (dir / "out.pdf").string()});
    return read_bytes(dir / "out.pdf");
}

// Three pages with a text field each, as a form maker writes them, then
// filled by MuPDF in an incremental update (each field's value and a new
// appearance that shows it).
std::string form_filled_by_mupdf() {
    std::map<int, std::string> form = pages_file(3);
    form[1] =
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R 12 0 R] "
        "/DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv 3 0 R >> >> >> >>";
    for (int k = 0; k < 3; ++k) {
        // 10 is the first number free after the three pages' objects. Each of these objects is
        // field and widget in one, so the catalog's /Fields and its page's /Annots must both name
        // it.
        const int field = 10 + k;
        form[page_object(k)] = page_dictionary(k, "[" + ref(field) + "]");
        form[field] = "<< /Type /Annot /Subtype /Widget /FT /Tx /T (field" + std::to_string(k + 1) +
                      ") /Rect [100 100 250 120] /F 4 /DA (/Helv 10 Tf 0 g) /P " + ref(page_object(k)) +
                      " >>";
    }
    temp_folder dir;
    // The form goes through the plain writer with one revision and no appearances; MuPDF's save
    // then adds the second.
    write_bytes(dir / "in.pdf", writer{}.file(form));
    run_mupdf_script(
        "var doc = new PDFDocument(scriptArgs[0]);\n"
        "for (var p = 0; p < doc.countPages(); ++p) {\n"
        "  var widgets = doc.loadPage(p).getWidgets();\n"
        "  for (var i = 0; i < widgets.length; ++i) {\n"
        "    widgets[i].setTextValue('Filled on page ' + (p + 1));\n"
        "    widgets[i].update();\n"
        "  }\n"
        "}\n"
        "doc.save(scriptArgs[1], 'incremental');\n",
        {(dir / "in.pdf").string(), (dir / "out.pdf").string()});
    return read_bytes(dir / "out.pdf");
}

// 14 pages of text as Ghostscript writes them from PostScript.
std::string ghostscript_pages() {
    temp_folder dir;
    write_bytes(dir / "pages.ps",
                "/Helvetica findfont 24 scalefont setfont\n"
                "1 1 14 { /n exch def 72 720 moveto (Page ) show n 3 string cvs show\n"
                "72 680 moveto (alpha beta gamma delta) show showpage } for\n");
    run_program({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                 "-sOutputFile=" + (dir / "out.pdf").string(), (dir / "pages.ps").string()});
    return read_bytes(dir / "out.pdf");
}

// One page whose font program MuPDF embedded (a TrueType font, its
// /FontFile2 the file's largest object).
std::string mupdf_truetype_page() {
    temp_folder dir;
    write_bytes(dir / "page.txt",
                "%%MediaBox 0 0 595 842\n%%Font F1 /usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf\n"
                "BT /F1 24 Tf 72 720 Td (Notes on one page) Tj ET\n");
    // mutool create reads the "%%" lines as directives for the page box and the font, and the rest
    // as the page's content. The font file must exist at that path on the machine that runs the
    // tests.
    run_program({"mutool", "create", "-o", (dir / "out.pdf").string(), (dir / "page.txt").string()});
    return read_bytes(dir / "out.pdf");
}

// Three pages as a hybrid file keeps them: the page tree and the pages in
// an object stream that only the /XRefStm of the classic table lists.
std::string hybrid_pages() {
    hand_pdf h;
    // Offsets indexed by object number, 0 to 11. The packed objects 2, 4, 6 and 8 keep 0, and no
    // row is written from those entries.
    std::vector<std::int64_t> at(12, 0);
    at[1] = h.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    at[3] = h.add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::vector<std::pair<int, std::string>> packed = {{2, tree_of(3)}};
    for (int k = 0; k < 3; ++k) {
        at[static_cast<std::size_t>(page_object(k) + 1)] =
            h.add(page_object(k) + 1, content_stream(page_text(k)));
        packed.emplace_back(page_object(k), page_dictionary(k));
    }
    at[10] = h.add_object_stream(10, packed, true);
    at[11] = static_cast<std::int64_t>(h.bytes.size());
    // Each row of type 2 names object stream 10 and a place inside it. The places 0 to 3 follow
    // the order of `packed`, that is 2, 4, 6, 8, and /Index must list the numbers in that same
    // order.
    h.add_xref_stream(11, {{2, 10, 0}, {2, 10, 1}, {2, 10, 2}, {2, 10, 3}},
                      "/Index [2 1 4 1 6 1 8 1] /Size 12", {1, 4, 2});
    const auto table = static_cast<std::int64_t>(h.bytes.size());
    // The table's subsections pass over the packed objects, as Word writes them.
    std::string rows = "xref\n0 2\n0000000000 65535 f \n" + row(at[1]);
    for (const int n : {3, 5, 7}) rows += std::to_string(n) + " 1\n" + row(at[static_cast<std::size_t>(n)]);
    // Objects 9, 10 and 11 are consecutive, so one subsection serves them: page 3's content, the
    // object stream and the cross-reference stream.
    rows += "9 3\n" + row(at[9]) + row(at[10]) + row(at[11]);
    h.bytes += rows + "trailer\n<< /Size 12 /Root 1 0 R /XRefStm " + std::to_string(at[11]) + " >>\n";
    h.startxref(table);
    return h.bytes;
}

}  // namespace

std::vector<produced_file> produced_files() {
    const writer plain;
    writer joined;
    joined.after_keyword = "";
    writer cr;
    cr.cr = true;
    // Used as it is and as the input of two qpdf rewrites, so those three files hold the same
    // pages and links and differ only in structure.
    const std::string links = update_adding_links(plain, false);
    return {
        {"an update that adds 22 pages to 1", update_adding_pages(22)},
        {"an update that adds links", links},
        {"an update that adds links, \\r line ends", update_adding_links(cr, false)},
        {"an update that adds links, values right after obj", update_adding_links(joined, true)},
        {"linearized", rewritten_by_qpdf(links, {"--linearize", "--object-streams=disable"})},
        {"object streams", rewritten_by_qpdf(links, {"--object-streams=generate"})},
        {"an update that adds 22 pages to 1, linearized with object streams",
         rewritten_by_qpdf(update_adding_pages(22), {"--linearize", "--object-streams=generate"})},
    };
}

std::vector<produced_file> outside_files() {
    const std::string notes = with_notes_added(ghostscript_pages());
    return {
        {"14 pages by Ghostscript, 4 notes added by MuPDF", notes},
        {"the same with object streams by qpdf", rewritten_by_qpdf(notes, {"--object-streams=generate"})},
        {"the same linearized by qpdf", rewritten_by_qpdf(notes, {"--linearize"})},
        {"a hybrid file", hybrid_pages()},
        {"a page with a TrueType program by MuPDF, 4 notes added", with_notes_added(mupdf_truetype_page())},
        {"a form of 3 pages filled by MuPDF", form_filled_by_mupdf()},
    };
}

std::vector<cut_copy> cut_copies(const produced_file& whole, bool every_cut) {
    const std::string& bytes = whole.bytes;
    const std::size_t table = last_table(bytes);
    // The last revision begins after the "%%EOF" before its table (a
    // linearized file's first section ends so too).
    const std::size_t previous_end = bytes.rfind("%%EOF", table);
    // 5 is the length of "%%EOF". With none before the table the file has one revision, which then
    // counts from byte 0.
    const std::size_t revision = previous_end == std::string::npos ? 0 : previous_end + 5;
    // The files must be longer than 20 bytes. In a file ending "%%EOF" and a line end, 7 bytes
    // take that line and the line end before it, leaving the startxref number. 20 bytes also take
    // the number: with four digits only the "s" of "startxref" remains. In a table that update
    // wrote, 16 bytes reach 7 digits into the first row. The halfway cut, for a revision from 1000
    // and a table at 3000, falls at 2000.
    std::vector<cut_copy> cuts = {
        {whole.name + ", cut 7 bytes before its end", bytes.substr(0, bytes.size() - 7), true},
        {whole.name + ", cut 20 bytes before its end", bytes.substr(0, bytes.size() - 20), true},
        {whole.name + ", cut inside its last table", bytes.substr(0, table + 16), false},
        {whole.name + ", cut halfway through its last revision", bytes.substr(0, (revision + table) / 2),
         false},
    };
    if (!every_cut) return cuts;
    cuts.push_back({whole.name + ", cut just before its last table", bytes.substr(0, table), false});
    // Multiplies before dividing, so the cut is rounded down only once: 95 % of 1001 bytes is 950.
    // These cuts are marked as losing objects wherever they happen to fall.
    for (const int percent : {10, 50, 80, 95, 97, 99})
        cuts.push_back({whole.name + ", cut at " + std::to_string(percent) + " %",
                        bytes.substr(0, bytes.size() * static_cast<std::size_t>(percent) / 100), false});
    return cuts;
}

std::vector<cut_copy> appended_copies(const produced_file& whole) {
    const std::string& bytes = whole.bytes;
    // The file's first object, written again as it stands.
    const std::size_t first = bytes.find(" 0 obj");
    const std::size_t first_start = bytes.rfind('\n', first) + 1;
    // 6 is the length of "endobj", so the copy runs from the object's number through its closing
    // keyword.
    const std::size_t first_end = bytes.find("endobj", first) + 6;
    const std::string copy = bytes.substr(first_start, first_end - first_start);
    // The last tail needs its explicit length of 7, since a string built from the bare literal
    // would end at the first NUL.
    const std::vector<std::pair<std::string, std::string>> tails = {
        {"an object of a number it lacks", "999 0 obj << /Junk 1 >> endobj\n"},
        {"a copy of one of its own objects", copy + "\n"},
        {"junk text that holds 999 0 obj", "junk text: 999 0 obj and more junk\n"},
        {"junk without an object header", "junk text written after the end\n"},
        {"a second %%EOF", "%%EOF\n"},
        {"CR LF and NUL bytes", std::string("\r\n\0\0\0\r\n", 7)},
    };
    std::vector<cut_copy> copies;
    for (const auto& [what, tail] : tails)
        copies.push_back({whole.name + ", then " + what, bytes + tail, true});
    return copies;
}

namespace {

// How many annotations each page of a sound file lists, as MuPDF reads it
// (a listed reference to an object the file lacks is none), then, all
// pages together, how many references the pages list and the bytes of the
// annotations' appearances (an appearance cut short shows there).
std::vector<int> annotations_listed(const std::string& pdf) {
    // `pdf` is a path here, where poppler_reading takes the bytes of a file.
    std::istringstream counts(
        run_mupdf_script("var doc = new PDFDocument(scriptArgs[0]);\n"
                         "var out = [], listed = 0, bytes = 0;\n"
                         "for (var i = 0; i < doc.countPages(); ++i) {\n"
                         "  var annots = doc.findPage(i).get('Annots'), n = 0;\n"
                         "  if (annots && annots.isArray()) {\n"
                         "    listed += annots.length;\n"
                         "    for (var k = 0; k < annots.length; ++k) {\n"
                         "      var one = annots.get(k);\n"
                         "      if (!one || !one.isDictionary()) continue;\n"
                         "      ++n;\n"
                         "      var shown = one.get('AP');\n"
                         "      if (!shown || !shown.isDictionary()) continue;\n"
                         "      var normal = shown.get('N');\n"
                         "      if (normal && normal.isStream()) bytes += normal.readStream().length;\n"
                         "    }\n"
                         "  }\n"
                         "  out.push(n);\n"
                         "}\n"
                         "print('annotations: ' + out.join(' ') + ' ' + listed + ' ' + bytes);\n",
                         {pdf}));
    std::vector<int> listed;
    for (std::string line; std::getline(counts, line);) {
        // Skips whatever else the run printed, such as warnings. 13 below is the length of
        // "annotations: ". A line "annotations: 2 0 2 4 0" gives two annotations on pages 1 and 3,
        // none on page 2, four references listed and no appearance bytes, so the result has two
        // entries more than there are pages. It is empty if the script never reached its print.
        if (line.rfind("annotations: ", 0) != 0) continue;
        std::istringstream numbers(line.substr(13));
        for (int n = 0; numbers >> n;) listed.push_back(n);
    }
    return listed;
}

}  // namespace

std::optional<file_reading> poppler_reading(const std::string& pdf) {
    temp_folder dir;
    const std::string in = (dir / "in.pdf").string();
    write_bytes(in, pdf);
    run_program({"pdftotext", "-q", in, (dir / "words.txt").string()});
    if (!std::filesystem::exists(dir / "words.txt")) return std::nullopt;
    file_reading reading;
    std::string words = read_bytes(dir / "words.txt");
    // Each page's words end with a form feed.
    for (std::size_t start = 0, feed; (feed = words.find('\f', start)) != std::string::npos;
         start = feed + 1) {
        std::string page = words.substr(start, feed - start);
        std::string squeezed;
        std::istringstream tokens(page);
        // Runs of blanks and line ends become single spaces, so two rewrites that differ only in
        // the layout of the extracted text compare equal.
        for (std::string word; tokens >> word;) squeezed += (squeezed.empty() ? "" : " ") + word;
        reading.words.push_back(squeezed);
    }
    if (reading.words.empty()) return std::nullopt;
    // Keeps `links` as long as `words`, which PrintTo relies on when it indexes both with the same
    // k.
    reading.links.resize(reading.words.size());
    std::istringstream listed(run_program({"pdfinfo", "-url", in}).output);
    const std::regex link(R"(^\s*(\d+)\s+Annotation\s+(\S+)\s*$)");
    for (std::string line; std::getline(listed, line);) {
        std::smatch found;
        // Passes over the heading and anything else that is no link. A line with page 3,
        // "Annotation" and a target goes to links[2].
        if (!std::regex_match(line, found, link)) continue;
        const std::size_t page = std::stoul(found[1]);
        if (page >= 1 && page <= reading.links.size()) reading.links[page - 1].push_back(found[2]);
    }
    // The order in which a page lists its links must not count when readings are compared.
    for (auto& on_page : reading.links) std::sort(on_page.begin(), on_page.end());
    reading.annotations = annotations_listed(in);
    return reading;
}

void PrintTo(const file_reading& reading, std::ostream* out) {
    for (std::size_t k = 0; k < reading.words.size(); ++k) {
        *out << "[" << reading.words[k];
        for (const std::string& link : reading.links[k]) *out << " " << link;
        // `annotations` may be empty, and otherwise ends with two totals that belong to no page
        // and are not printed here.
        if (k < reading.annotations.size()) *out << " (" << reading.annotations[k] << " annotations)";
        *out << "] ";
    }
}

// Compares qpdf with poppler, qpdf with MuPDF, then poppler with MuPDF. Two readers that both read
// nothing also agree: the outer optional is then set and the inner one empty, so callers must test
// both.
std::optional<std::optional<file_reading>> readers_reading::majority() const {
    for (const auto* one : {&qpdf, &poppler})
        for (const auto* other : {&poppler, &mupdf})
            if (one != other && *one == *other) return *one;
    return std::nullopt;
}

readers_reading read_by_the_other_readers(const std::string& pdf) {
    temp_folder dir;
    write_bytes(dir / "in.pdf", pdf);
    const std::string in = (dir / "in.pdf").string();
    readers_reading read;
    std::string by_qpdf, by_poppler, by_mupdf;
    const run_result q = run_program({"qpdf", in, (dir / "qpdf.pdf").string()});
    // qpdf exits with 3 when it wrote its output but had warnings, which is usual for a damaged
    // input.
    if ((q.exit_code == 0 || q.exit_code == 3) && std::filesystem::exists(dir / "qpdf.pdf")) {
        by_qpdf = read_bytes(dir / "qpdf.pdf");
        read.qpdf = poppler_reading(by_qpdf);
    }
    read.poppler = poppler_reading(pdf);
    const run_result p = run_program({"pdfunite", in, (dir / "poppler.pdf").string()});
    if (read.poppler && p.exit_code == 0 && std::filesystem::exists(dir / "poppler.pdf")) {
        by_poppler = read_bytes(dir / "poppler.pdf");
        // poppler_reading had MuPDF list the annotations of the file as given, which would be
        // MuPDF's view of the damage. They are replaced by those in the copy poppler itself wrote.
        read.poppler->annotations = annotations_listed((dir / "poppler.pdf").string());
    } else {
        // Without that copy there are no annotations of poppler's own to compare, so poppler
        // counts as reading nothing even if it extracted words.
        read.poppler.reset();
    }
    const run_result m = run_program({"mutool", "clean", in, (dir / "mupdf.pdf").string()});
    if (m.exit_code == 0 && std::filesystem::exists(dir / "mupdf.pdf")) {
        by_mupdf = read_bytes(dir / "mupdf.pdf");
        read.mupdf = poppler_reading(by_mupdf);
        if (read.mupdf) read.mupdf_file = by_mupdf;
    }
    // Both tests are needed: the first fails when no two agree, the second when they agree that no
    // page can be read. In either case expected_file stays empty.
    if (const auto agreed = read.majority(); agreed && *agreed)
        read.expected_file = read.qpdf == *agreed ? by_qpdf : read.mupdf == *agreed ? by_mupdf : by_poppler;
    return read;
}

}  // namespace orvane::test
