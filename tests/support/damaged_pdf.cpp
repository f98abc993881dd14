#include "support/damaged_pdf.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string_view>
#include <zlib.h>

#include "pdf/reader/filters.h"
#include "pdf/reader/xref_reader.h"
#include "support/pdf_tools.h"

namespace orvane::test {

namespace {

// Objects by number: 1 the catalog, 2 the page tree, 3 and 4 the pages, 5
// and 6 their contents, 7 their font; 8 on for a shape's own.
constexpr int catalog = 1, tree = 2, font = 7;

struct object {
    int number;
    std::string body;
};

std::string stream(const std::string& data, const std::string& entries = "") {
    return "<< /Length " + std::to_string(data.size()) + entries + " >>\nstream\n" + data + "\nendstream";
}

std::string page_content(const std::string& text) {
    return text.empty() ? std::string() : "BT /F1 24 Tf 72 720 Td (" + text + ") Tj ET";
}

std::string page_body(int content, const std::string& parent = "/Parent 2 0 R ",
                      const std::string& extra = "") {
    return "<< /Type /Page " + parent + "/MediaBox [0 0 595 842] /Resources << /Font << /F1 7 0 R >> >>" +
           extra + " /Contents " + std::to_string(content) + " 0 R >>";
}

// Page k's object and its content's: 3 and 5, 4 and 6, then (in the sound
// files of more pages) 8 and 9, 10 and 11 and so on.
int page_number(std::size_t k) { return k < 2 ? static_cast<int>(3 + k) : static_cast<int>(4 + 2 * k); }
int content_number(std::size_t k) { return k < 2 ? static_cast<int>(5 + k) : static_cast<int>(5 + 2 * k); }

// The objects of a file of these pages.
std::vector<object> page_objects(const std::vector<std::string>& texts,
                                 const std::string& catalog_extra = "") {
    std::string kids;
    for (std::size_t k = 0; k < texts.size(); ++k)
        kids += (k ? " " : "") + std::to_string(page_number(k)) + " 0 R";
    std::vector<object> objects = {
        {catalog, "<< /Type /Catalog /Pages 2 0 R" + catalog_extra + " >>"},
        {tree, "<< /Type /Pages /Count " + std::to_string(texts.size()) + " /Kids [" + kids + "] >>"}};
    for (std::size_t k = 0; k < texts.size(); ++k)
        objects.push_back({page_number(k), page_body(content_number(k))});
    for (std::size_t k = 0; k < texts.size(); ++k)
        objects.push_back({content_number(k), stream(page_content(texts[k]))});
    objects.push_back({font, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
    return objects;
}

void replace(std::vector<object>& objects, int number, const std::string& body) {
    for (object& o : objects)
        if (o.number == number) o.body = body;
}

struct written {
    std::string bytes;
    std::map<int, std::int64_t> offsets;
    std::int64_t xref = 0;  // where the newest table starts
};

written with_objects(const std::string& header, const std::vector<object>& objects) {
    written w{header, {}, 0};
    for (const object& o : objects) {
        w.offsets[o.number] = static_cast<std::int64_t>(w.bytes.size());
        w.bytes += std::to_string(o.number) + " 0 obj\n" + o.body + "\nendobj\n";
    }
    return w;
}

std::string row(std::int64_t offset, int generation, char type) {
    char line[32];
    std::snprintf(line, sizeof line, "%010lld %05d %c \n", static_cast<long long>(offset), generation, type);
    return line;
}

int size_of(const std::map<int, std::int64_t>& offsets) {
    return offsets.empty() ? 1 : offsets.rbegin()->first + 1;
}

// The rows of one subsection from 0 over every number below the size: an
// in-use row by `in_use` for each object written, free rows between.
std::string rows_from_zero(const std::map<int, std::int64_t>& offsets,
                           const std::function<std::string(std::int64_t)>& in_use) {
    std::string rows = row(0, 65535, 'f');
    for (int n = 1; n < size_of(offsets); ++n) {
        const auto found = offsets.find(n);
        rows += found == offsets.end() ? row(0, 65535, 'f') : in_use(found->second);
    }
    return rows;
}

struct table_form {
    std::string keyword = "xref";  // the table's keyword, as written
    std::function<std::string(std::int64_t)> in_use = [](std::int64_t offset) { return row(offset, 0, 'n'); };
    bool subsection_head = true;
    std::string trailer_extra;
    // The text after "startxref"; empty for the offset of the table.
    std::string startxref;
    bool ends = true;  // "startxref" and "%%EOF" follow the trailer
};

std::string classic_file(const std::vector<object>& objects, const table_form& form = {},
                         const std::string& header = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n") {
    written w = with_objects(header, objects);
    const std::int64_t xref = static_cast<std::int64_t>(w.bytes.size());
    w.bytes += form.keyword + "\n";
    if (form.subsection_head) w.bytes += "0 " + std::to_string(size_of(w.offsets)) + "\n";
    w.bytes += rows_from_zero(w.offsets, form.in_use);
    w.bytes += "trailer\n<< /Size " + std::to_string(size_of(w.offsets)) + " /Root 1 0 R" +
               form.trailer_extra + " >>\n";
    if (form.ends)
        w.bytes +=
            "startxref\n" + (form.startxref.empty() ? std::to_string(xref) : form.startxref) + "\n%%EOF\n";
    return w.bytes;
}

// The offset after the last "startxref" of a file this writer wrote.
std::int64_t last_table(const std::string& file) {
    const std::size_t at = file.rfind("startxref");
    return std::stoll(file.substr(at + 10));
}

// An incremental update: `objects` written anew, `freed` listed free with
// the next generation, a trailer of `size` whose /Prev is `prev` as given.
std::string with_update(const std::string& file, const std::vector<object>& objects,
                        const std::vector<int>& freed, int size, const std::string& prev,
                        bool prev_is_self = false) {
    std::string out = file;
    std::map<int, std::string> rows;
    for (const object& o : objects) {
        rows[o.number] = row(static_cast<std::int64_t>(out.size()), 0, 'n');
        out += std::to_string(o.number) + " 0 obj\n" + o.body + "\nendobj\n";
    }
    for (const int n : freed) rows[n] = row(0, 1, 'f');
    const std::int64_t xref = static_cast<std::int64_t>(out.size());
    out += "xref\n0 1\n" + row(0, 65535, 'f');
    for (const auto& [n, line] : rows) out += std::to_string(n) + " 1\n" + line;
    out += "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R /Prev " +
           (prev_is_self ? std::to_string(xref) : prev) + " >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
    return out;
}

// A file whose table is a cross-reference stream (object 8) of rows
// 1, offset (4 bytes), 0, its data encoded by `encode` and described by
// `entries`.
std::string xref_stream_file(const std::function<std::string(const std::string&)>& encode,
                             const std::string& entries) {
    written w = with_objects("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n", page_objects({"P1", "P2"}));
    const std::int64_t xref = static_cast<std::int64_t>(w.bytes.size());
    w.offsets[8] = xref;
    std::string data;
    for (int n = 0; n <= 8; ++n) {
        const auto found = w.offsets.find(n);
        const std::int64_t offset = found == w.offsets.end() ? 0 : found->second;
        data += static_cast<char>(found == w.offsets.end() ? 0 : 1);
        for (int shift = 24; shift >= 0; shift -= 8) data += static_cast<char>((offset >> shift) & 0xff);
        data += std::string(2, '\0');
    }
    w.bytes += "8 0 obj\n" + stream(encode(data), " /Type /XRef /Size 9 /W [1 4 2] /Root 1 0 R" + entries) +
               "\nendobj\n";
    w.bytes += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return w.bytes;
}

// A file whose pages stand in an object stream
// (9) whose /First is `first_off` bytes from where its first object
// starts, its table a cross-reference stream (8).
std::string object_stream_file(int first_off) {
    const std::vector<object> all = page_objects({"P1", "P2"});
    std::string heads, bodies;
    std::vector<int> packed;
    written w{"%PDF-1.5\n%\xE2\xE3\xCF\xD3\n", {}, 0};
    for (const object& o : all) {
        if (o.number != 3 && o.number != 4) {
            w.offsets[o.number] = static_cast<std::int64_t>(w.bytes.size());
            w.bytes += std::to_string(o.number) + " 0 obj\n" + o.body + "\nendobj\n";
            continue;
        }
        heads += std::to_string(o.number) + " " + std::to_string(bodies.size()) + " ";
        bodies += o.body + "\n";
        packed.push_back(o.number);
    }
    w.offsets[9] = static_cast<std::int64_t>(w.bytes.size());
    w.bytes += "9 0 obj\n" +
               stream(heads + bodies, " /Type /ObjStm /N " + std::to_string(packed.size()) + " /First " +
                                          std::to_string(static_cast<int>(heads.size()) + first_off)) +
               "\nendobj\n";
    const std::int64_t xref = static_cast<std::int64_t>(w.bytes.size());
    w.offsets[8] = xref;
    std::string data;
    const auto field = [&](int type, std::int64_t second, int third) {
        data += static_cast<char>(type);
        for (int shift = 24; shift >= 0; shift -= 8) data += static_cast<char>((second >> shift) & 0xff);
        data += static_cast<char>((third >> 8) & 0xff);
        data += static_cast<char>(third & 0xff);
    };
    for (int n = 0; n <= 9; ++n) {
        const auto in_stream = std::find(packed.begin(), packed.end(), n);
        if (in_stream != packed.end())
            field(2, 9, static_cast<int>(in_stream - packed.begin()));
        else if (const auto found = w.offsets.find(n); found != w.offsets.end())
            field(1, found->second, 0);
        else
            field(0, 0, 0);
    }
    w.bytes += "8 0 obj\n" + stream(data, " /Type /XRef /Size 10 /W [1 4 2] /Root 1 0 R") + "\nendobj\n";
    w.bytes += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return w.bytes;
}

// The TIFF predictor of one colour of eight bits: each byte less the one
// before it in its row.
std::string tiff_predicted(const std::string& data, std::size_t columns) {
    std::string out = data;
    for (std::size_t r = 0; r < data.size(); r += columns)
        for (std::size_t i = columns - 1; i > 0; --i)
            if (r + i < data.size())
                out[r + i] = static_cast<char>(static_cast<unsigned char>(data[r + i]) -
                                               static_cast<unsigned char>(data[r + i - 1]));
    return out;
}

// `file`, as classic_file writes it, with the "endobj" line of object
// `number` left out (or `in_its_place` written there) and its table
// pointing at the objects where they now stand.
std::string without_endobj(std::string file, int number, const std::string& in_its_place = "") {
    const std::size_t at = file.find("\n" + std::to_string(number) + " 0 obj\n");
    file.replace(file.find("\nendobj\n", at) + 1, 7, in_its_place);
    const std::size_t xref = file.rfind("\nxref\n") + 1;
    std::map<int, std::int64_t> offsets;
    for (int n = 1;; ++n) {
        const std::size_t header = file.find("\n" + std::to_string(n) + " 0 obj\n");
        if (header == std::string::npos || header > xref) break;
        offsets[n] = static_cast<std::int64_t>(header) + 1;
    }
    const std::size_t trailer = file.find("trailer", xref);
    return file.substr(0, xref) + "xref\n0 " + std::to_string(size_of(offsets)) + "\n" +
           rows_from_zero(offsets, [](std::int64_t offset) { return row(offset, 0, 'n'); }) +
           file.substr(trailer, file.rfind("startxref") - trailer) + "startxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n\f");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n\f") - first + 1);
}

}  // namespace

std::string sound_text_pdf(const std::vector<std::string>& page_texts,
                           const std::vector<std::size_t>& default_box_pages) {
    std::vector<object> objects = page_objects(page_texts);
    for (const std::size_t k : default_box_pages) {
        std::string body = page_body(content_number(k));
        body.replace(body.find("595 842"), 7, "612 792");
        replace(objects, page_number(k), body);
    }
    return classic_file(objects);
}

namespace {

// A PDF attached uncompressed ahead of page 2's objects, its objects one
// after another on a line, in a file whose table keyword is damaged and
// whose "startxref" names nothing: the "xref" and "trailer" of the
// attachment are data, not the file's. `attachment_end` is where the
// attachment's object ends.
struct attached_file {
    std::string bytes;
    std::size_t attachment_end = 0;
};
attached_file attached_ahead_of_page_2() {
    const std::vector<object> sound = page_objects({"P1", "P2"});
    std::string attached = classic_file(page_objects({"E1", "E2"}));
    for (std::size_t at = attached.find("\nendobj\n"); at != std::string::npos;
         at = attached.find("\nendobj\n", at))
        attached.replace(at + 7, 1, " ");
    std::vector<object> ahead;
    for (const int n : {1, 2, 3, 5, 7})
        ahead.push_back(
            *std::find_if(sound.begin(), sound.end(), [&](const object& o) { return o.number == n; }));
    const object attachment{8, stream(attached, " /Type /EmbeddedFile")};
    ahead.push_back(attachment);
    for (const int n : {4, 6})
        ahead.push_back(
            *std::find_if(sound.begin(), sound.end(), [&](const object& o) { return o.number == n; }));
    table_form damaged_keyword;
    damaged_keyword.keyword = "xrf";
    damaged_keyword.startxref = "999999";
    attached_file file{classic_file(ahead, damaged_keyword), 0};
    file.attachment_end = file.bytes.find("\n8 0 obj\n") + 1 + 8 + attachment.body.size() + 8;
    return file;
}

}  // namespace

long_form cut_long_form(int pages) {
    // 1 the catalog, 2 the page tree, 3 the font; page k (from 0): its
    // page 4 + 3k, its content 5 + 3k, its widget 6 + 3k; then the fields
    // the widgets stand under, one a page, after every page.
    const int first_field = 4 + 3 * pages;
    std::string kids, fields;
    for (int k = 0; k < pages; ++k) {
        kids += (k ? " " : "") + std::to_string(4 + 3 * k) + " 0 R";
        fields += (k ? " " : "") + std::to_string(first_field + k) + " 0 R";
    }
    std::vector<object> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields + "] >> >>"},
        {2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>"},
        {3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}};
    long_form form;
    for (int k = 0; k < pages; ++k) {
        const int page = 4 + 3 * k;
        form.page_texts.push_back("P" + std::to_string(k + 1));
        objects.push_back({page,
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << "
                           "/F1 3 0 R >> >> /Contents " +
                               std::to_string(page + 1) + " 0 R /Annots [" + std::to_string(page + 2) +
                               " 0 R] >>"});
        objects.push_back({page + 1, stream(page_content(form.page_texts.back()))});
        objects.push_back({page + 2, "<< /Type /Annot /Subtype /Widget /Rect [72 600 272 620] /F 4 /Parent " +
                                         std::to_string(first_field + k) + " 0 R >>"});
    }
    for (int k = 0; k < pages; ++k)
        objects.push_back({first_field + k, "<< /FT /Tx /T (field" + std::to_string(k + 1) + ") /V (V" +
                                                std::to_string(k + 1) + ") /Kids [" +
                                                std::to_string(6 + 3 * k) + " 0 R] >>"});
    form.whole = classic_file(objects);
    const written w = with_objects("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", objects);
    const std::string& whole = form.whole;
    const auto at = [&](int number) { return static_cast<std::size_t>(w.offsets.at(number)); };
    const std::size_t table = whole.rfind("\nxref\n") + 1;
    form.cut_short = {
        {"cut in the middle of its pages", whole.substr(0, at(4 + 3 * (pages / 2)) + 20)},
        {"cut at four fifths of its bytes", whole.substr(0, whole.size() * 4 / 5)},
        {"cut after its pages, before their fields", whole.substr(0, at(first_field))},
        {"cut in its last field", whole.substr(0, at(first_field + pages - 1) + 12)},
        {"cut in the last page's content", whole.substr(0, at(5 + 3 * (pages - 1)) + 30)},
    };
    form.table_cut = {
        {"cut in its table", whole.substr(0, table + (whole.size() - table) / 2)},
        {"cut before its table", whole.substr(0, table)},
        {"cut before its startxref", whole.substr(0, whole.rfind("startxref"))},
    };
    return form;
}

std::vector<cut_file> cut_short_fixtures() {
    std::vector<cut_file> cut = cut_long_form(12).cut_short;
    // Cut short after an attachment that stands ahead of page 2: page 2's
    // dictionary is lost (MuPDF shows a blank page, qpdf and poppler take
    // the attachment's trailer or table).
    const attached_file attached = attached_ahead_of_page_2();
    cut.push_back({"an attached PDF ahead of page 2, cut short after it",
                   attached.bytes.substr(0, attached.attachment_end)});
    return cut;
}

namespace {

// Flate data of `prefix`, then `unit` `count` times, then `suffix`, made
// without compressing every repeat: the compressor is flushed whole after
// the prefix and after a piece of repeats, so that piece's bytes,
// compressed once, stand for it however often it repeats; the checksum is
// that of the whole.
std::string deflated_repeats(const std::string& prefix, const std::string& unit, std::uint64_t count,
                             const std::string& suffix = "") {
    z_stream zs{};
    deflateInit(&zs, 9);
    const auto run = [&](const std::string& in, int flush) {
        std::string out;
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        zs.avail_in = static_cast<uInt>(in.size());
        std::string buffer(1 << 16, '\0');
        do {
            zs.next_out = reinterpret_cast<Bytef*>(buffer.data());
            zs.avail_out = static_cast<uInt>(buffer.size());
            deflate(&zs, flush);
            out.append(buffer.data(), buffer.size() - zs.avail_out);
        } while (zs.avail_out == 0);
        return out;
    };
    // A piece of whole units, about 16 MB.
    const std::uint64_t per_piece = (std::uint64_t{16} << 20) / unit.size();
    const auto repeated = [&](std::uint64_t times) {
        std::string out;
        out.reserve(static_cast<std::size_t>(times * unit.size()));
        for (std::uint64_t k = 0; k < times; ++k) out += unit;
        return out;
    };
    const std::string spaces = repeated(std::min(per_piece, count));
    const auto piece = static_cast<uInt>(spaces.size());
    const std::string rest = repeated(count % per_piece) + suffix;
    std::string data = run(prefix, Z_FULL_FLUSH);
    uLong adler = adler32(1, reinterpret_cast<const Bytef*>(prefix.data()), static_cast<uInt>(prefix.size()));
    if (count >= per_piece) {
        const std::string packed = run(spaces, Z_FULL_FLUSH);
        const uLong piece_adler = adler32(1, reinterpret_cast<const Bytef*>(spaces.data()), piece);
        for (std::uint64_t k = 0; k < count / per_piece; ++k) {
            data += packed;
            adler = adler32_combine(adler, piece_adler, piece);
        }
    }
    std::string tail = run(rest, Z_FINISH);
    deflateEnd(&zs);
    adler = adler32_combine(
        adler, adler32(1, reinterpret_cast<const Bytef*>(rest.data()), static_cast<uInt>(rest.size())),
        static_cast<z_off_t>(rest.size()));
    for (int k = 0; k < 4; ++k) tail[tail.size() - 4 + k] = static_cast<char>((adler >> (24 - 8 * k)) & 0xFF);
    return data + tail;
}

std::string deflated_blanks(const std::string& prefix, std::uint64_t blanks) {
    return deflated_repeats(prefix, " ", blanks);
}

}  // namespace

void append_xref_row(std::string& rows, int type, std::uint64_t field2, int field3) {
    rows += static_cast<char>(type);
    for (int k = 3; k >= 0; --k) rows += static_cast<char>((field2 >> (8 * k)) & 0xFF);
    rows += static_cast<char>((field3 >> 8) & 0xFF);
    rows += static_cast<char>(field3 & 0xFF);
}

std::string object_stream_bomb_pdf(int streams, std::uint64_t blanks, std::uint64_t far_object,
                                   std::uint64_t table_blanks) {
    // 1 the catalog, 2 the page tree, 3 the page, 4 its content; the fonts
    // 5 on, each in an object stream of its own numbered from 5 + streams,
    // a far object (when asked for) 100 on; the table last.
    std::string fonts;
    for (int k = 0; k < streams; ++k)
        fonts += " /F" + std::to_string(k + 1) + " " + std::to_string(5 + k) + " 0 R";
    const std::string content = page_content("P1");
    std::vector<object> direct = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font <<" + fonts +
                " >> >> /Contents 4 0 R >>"},
        {4, stream(content)}};
    for (int k = 0; k < streams; ++k) {
        const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
        std::string pairs = std::to_string(5 + k) + " 0";
        if (far_object > 0) pairs += " " + std::to_string(100 + k) + " " + std::to_string(far_object);
        pairs += "\n";
        const std::string data = deflated_blanks(pairs + font, blanks);
        direct.push_back(
            {5 + streams + k, "<< /Type /ObjStm /N " + std::string(far_object > 0 ? "2" : "1") + " /First " +
                                  std::to_string(pairs.size()) + " /Filter /FlateDecode /Length " +
                                  std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream"});
    }
    written w = with_objects("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n", direct);
    // Rows of /W [1 4 2]: type, offset or object stream, generation or index.
    const int table = 5 + 2 * streams;
    std::string rows;
    const auto add_row = [&](int type, std::uint64_t field2, int field3) {
        append_xref_row(rows, type, field2, field3);
    };
    const std::int64_t table_at = static_cast<std::int64_t>(w.bytes.size());
    for (int n = 0; n <= table; ++n) {
        if (n == 0) {
            add_row(0, 0, 65535);
        } else if (n >= 5 && n < 5 + streams) {
            add_row(2, static_cast<std::uint64_t>(n + streams), 0);
        } else if (n == table) {
            add_row(1, static_cast<std::uint64_t>(table_at), 0);
        } else {
            add_row(1, static_cast<std::uint64_t>(w.offsets.at(n)), 0);
        }
    }
    const std::string filter = table_blanks > 0 ? " /Filter /FlateDecode" : "";
    if (table_blanks > 0) rows = deflated_blanks(rows, table_blanks);
    w.bytes += std::to_string(table) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(table + 1) +
               " /W [1 4 2] /Root 1 0 R" + filter + " /Length " + std::to_string(rows.size()) +
               " >>\nstream\n" + rows + "\nendstream\nendobj\nstartxref\n" + std::to_string(table_at) +
               "\n%%EOF\n";
    return w.bytes;
}

std::string large_array_pdf(std::uint64_t items, large_array_at at, bool alone_in_its_stream) {
    // 1 the catalog, 2 the page tree, 3 the page, 4 its content, 5 the
    // array and 8 a small number after it in object stream 6, 7 the font,
    // 9 the table.
    const std::string named = " /Samples 5 0 R";
    std::vector<object> direct = {
        {catalog, "<< /Type /Catalog /Pages 2 0 R" + (at == large_array_at::catalog ? named : "") + " >>"},
        {tree, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>"},
        {3, page_body(4, "/Parent 2 0 R ", at == large_array_at::page ? named : "")},
        {4, stream(page_content("P1"))},
        {font, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}};
    const std::string array_end = "]";
    const std::uint64_t array_size = 1 + 2 * items + array_end.size();
    const std::string pairs =
        alone_in_its_stream ? "5 0\n" : "5 0 8 " + std::to_string(array_size + 1) + "\n";
    const std::string data =
        deflated_repeats(pairs + "[", "1 ", items, array_end + (alone_in_its_stream ? "" : " 42"));
    direct.push_back({6, "<< /Type /ObjStm /N " + std::string(alone_in_its_stream ? "1" : "2") + " /First " +
                             std::to_string(pairs.size()) + " /Filter /FlateDecode /Length " +
                             std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream"});
    written w = with_objects("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n", direct);
    constexpr int table = 9;
    std::string rows;
    const std::int64_t table_at = static_cast<std::int64_t>(w.bytes.size());
    for (int n = 0; n <= table; ++n) {
        if (n == 0) {
            append_xref_row(rows, 0, 0, 65535);
        } else if (n == 5 || n == 8) {
            if (n == 8 && alone_in_its_stream)
                append_xref_row(rows, 0, 0, 0);
            else
                append_xref_row(rows, 2, 6, n == 5 ? 0 : 1);
        } else {
            append_xref_row(rows, 1, static_cast<std::uint64_t>(n == table ? table_at : w.offsets.at(n)), 0);
        }
    }
    w.bytes += std::to_string(table) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(table + 1) +
               " /W [1 4 2] /Root 1 0 R /Length " + std::to_string(rows.size()) + " >>\nstream\n" + rows +
               "\nendstream\nendobj\nstartxref\n" + std::to_string(table_at) + "\n%%EOF\n";
    return w.bytes;
}

std::vector<damaged_fixture> damaged_fixtures() {
    const std::vector<std::string> both = {"P1", "P2"};
    const std::vector<object> sound = page_objects(both);
    std::vector<damaged_fixture> fixtures;
    const auto add = [&](std::string name, std::string bytes, std::vector<std::string> texts = {"P1", "P2"},
                         std::vector<std::size_t> default_box_pages = {}, oracle read_by = oracle::majority) {
        fixtures.push_back(
            {std::move(name), std::move(bytes), std::move(texts), std::move(default_box_pages), read_by});
    };

    // The cross-reference table cannot be followed.
    table_form negative;
    negative.in_use = [](std::int64_t) { return std::string("-000000001 00000 n \n"); };
    negative.startxref = "-1";
    add("offsets -000000001 and startxref -1", classic_file(sound, negative));
    {
        table_form at_object;
        at_object.startxref =
            std::to_string(with_objects("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", sound).offsets.at(3));
        add("startxref at an object", classic_file(sound, at_object));
        table_form past_end;
        past_end.startxref = "999999";
        add("startxref past the end", classic_file(sound, past_end));
        table_form missing;
        missing.ends = false;
        add("no startxref", classic_file(sound, missing));
    }
    table_form headless;
    headless.subsection_head = false;
    add("a table without subsection head", classic_file(sound, headless));
    {
        // Rows that no reader can number, as fuzzed files have them: a
        // subsection head past 32 bits after the first rows, and one in
        // place of the only head, announcing fewer rows than follow.
        const std::string file = classic_file(sound);
        const std::size_t rows = file.find("xref\n0 8\n") + 9;
        add("a second subsection head past 32 bits", file.substr(0, rows - 4) + "0 3\n" +
                                                         file.substr(rows, 3 * 20) + "00000004294967296 5\n" +
                                                         file.substr(rows + 3 * 20));
        add("the only subsection head past 32 bits",
            file.substr(0, rows - 4) + "00000004294967296 3\n" + file.substr(rows));
    }
    {
        // The row of object 2 holds letters where its offset stands.
        std::string file = classic_file(sound);
        const std::size_t rows = file.find("xref\n0 8\n") + 9;
        file.replace(rows + 2 * 20, 10, "000000abcd");
        add("an entry that is no entry", file);
    }
    {
        const std::string base = classic_file(sound);
        const std::vector<object> again = {{6, stream(page_content("P2"))}};
        add("a /Prev that is a string",
            with_update(base, again, {}, 8, "(" + std::to_string(last_table(base)) + ")"));
        add("a /Prev of a real number",
            with_update(base, again, {}, 8, std::to_string(last_table(base)) + ".5"));
        add("a /Prev to its own section", with_update(base, again, {}, 8, "", true));
        // An update whose /Prev is its own offset: the section stands, and
        // what it does not reach is found by a scan.
        const std::vector<object> rewritten = {{catalog, "<< /Type /Catalog /Pages 2 0 R >>"},
                                               {tree, "<< /Type /Pages /Count 2 /Kids [3 0 R 4 0 R] >>"},
                                               {3, page_body(5)},
                                               {5, stream(page_content("N1"))}};
        add("an update of catalog, tree and page 1 whose /Prev is its own",
            with_update(base, rewritten, {}, 8, "", true), {"N1", "P2"});
        add("an update of the catalog alone whose /Prev is its own",
            with_update(base, {{catalog, "<< /Type /Catalog /Pages 2 0 R /PageLayout /OneColumn >>"}}, {}, 8,
                        "", true));
    }
    {
        // The newest update frees the outline, and "startxref" names
        // nothing: readers rebuild such a file from its objects, and the
        // outline they find is shown.
        std::vector<object> outlined = page_objects(both, " /Outlines 8 0 R /PageMode /UseOutlines");
        outlined.push_back({8, "<< /Type /Outlines /First 9 0 R /Last 9 0 R /Count 1 >>"});
        outlined.push_back({9, std::string("<< /Title (") + kept_outline_title +
                                   ") /Parent 8 0 R /Dest [3 0 R /XYZ 0 842 0] >>"});
        const std::string with_outline = classic_file(outlined);
        std::string file =
            with_update(with_outline, {}, {8, 9}, 10, std::to_string(last_table(with_outline)));
        const std::size_t offset = file.rfind("startxref") + 10;
        file.replace(offset, file.find('\n', offset) - offset, "oops");
        add(lost_startxref_outline_fixture, file);
    }
    add("junk before the header", "X-Mailer: a print shop's job line\r\n" + classic_file(sound));
    add("no header line", classic_file(sound, {}, "%\xE2\xE3\xCF\xD3\n"));
    add("a cross-reference stream with /Filter null",
        xref_stream_file([](const std::string& data) { return data; }, " /Filter null"));
    add("a cross-reference stream with /Predictor 2",
        xref_stream_file([](const std::string& data) { return pdf::deflate(tiff_predicted(data, 7)); },
                         " /Filter /FlateDecode /DecodeParms << /Predictor 2 /Columns 7 >>"));
    {
        table_form commented;
        commented.in_use = [](std::int64_t offset) {
            std::string line = row(offset, 0, 'n');
            return line.substr(0, 19) + "% a producer's note\n\n";
        };
        add("rows with comments and blank lines", classic_file(sound, commented));
    }

    // Stream data and objects that lack "endobj".
    {
        // An uncompressed PDF embedded in a stream, its objects one after
        // another on a line, in a file whose table cannot be followed: its
        // objects are data, not the file's.
        std::string embedded = sound_text_pdf({"E1"});
        for (std::size_t at = embedded.find("\nendobj\n"); at != std::string::npos;
             at = embedded.find("\nendobj\n", at))
            embedded.replace(at + 7, 1, " ");
        std::vector<object> holding = sound;
        holding.push_back({8, stream(embedded, " /Type /EmbeddedFile")});
        add("an embedded PDF in stream data, the table lost", classic_file(holding, negative));
    }
    add("an attached PDF ahead of page 2, the table keyword damaged", attached_ahead_of_page_2().bytes);
    {
        // A whole PDF attached uncompressed as the file's first object, its
        // /Length an object of its own (after the stream, before it, or
        // lacking), in a file whose table keyword is damaged and whose
        // "startxref" names nothing: the first "endstream" that closes an
        // object is the attachment's own, and its table, trailer and
        // objects are data, not the file's.
        const std::vector<object> numbered = {
            {1, "<< /Type /Catalog /Pages 2 0 R >>"},
            {2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>"},
            {3,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> "
             "/Contents 4 0 R >>"},
            {4, stream(page_content("E1"))},
            {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}};
        const std::string attached = classic_file(numbered);
        const object attachment{
            8, "<< /Length 12 0 R /Type /EmbeddedFile >>\nstream\n" + attached + "\nendstream"};
        const object length{12, std::to_string(attached.size())};
        table_form damaged_keyword;
        damaged_keyword.keyword = "xrf";
        damaged_keyword.startxref = "999999";
        for (const char* where : {"after", "before", "nowhere"}) {
            std::vector<object> first;
            if (where == std::string("before")) first.push_back(length);
            first.push_back(attachment);
            if (where == std::string("after")) first.push_back(length);
            first.insert(first.end(), sound.begin(), sound.end());
            add(std::string("an attached PDF first, its indirect /Length ") + where + ", the table lost",
                classic_file(first, damaged_keyword));
        }
    }
    add("a page without endobj", without_endobj(classic_file(sound), 3));
    add("a page whose endobj is a comment line",
        without_endobj(classic_file(sound), 3, "% no endobj here\n"));
    add("a content stream whose endobj is a comment line",
        without_endobj(classic_file(sound), 5, "% no endobj here\n"));
    add("a content stream without endobj", without_endobj(classic_file(sound), 5));
    add("the last object without endobj", without_endobj(classic_file(sound), font));
    {
        // A right /Length and no "endstream": the data end where the
        // length says, at the object's "endobj".
        std::vector<object> unended = sound;
        const std::string data = page_content("P1");
        replace(unended, 5, "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data);
        add("a content stream without endstream", classic_file(unended));
        // The same where the table cannot be followed: the scan ends the
        // data at their /Length, where "endobj" follows, and finds page 2's
        // objects after it, as qpdf does (poppler and MuPDF run the data on
        // to page 2's "endstream"); also where the stream stands first,
        // before the catalog.
        table_form damaged_keyword;
        damaged_keyword.keyword = "xrf";
        damaged_keyword.startxref = "999999";
        add("a content stream without endstream, the table keyword and startxref wrong",
            classic_file(unended, damaged_keyword), both, {}, oracle::qpdf);
        std::vector<object> first;
        for (const object& o : unended)
            if (o.number == 5) first.push_back(o);
        for (const object& o : unended)
            if (o.number != 5) first.push_back(o);
        add("a content stream without endstream before the catalog, the table lost",
            classic_file(first, damaged_keyword), both, {}, oracle::qpdf);
        // A /Length that cannot tell where the data end (an object's, or
        // past them) over data without "endstream": the data run to the
        // object's "endobj", which is none of them.
        std::vector<object> indirect = sound;
        indirect.push_back({8, std::to_string(data.size())});
        replace(indirect, 5, "<< /Length 8 0 R >>\nstream\n" + data);
        add("a content stream of an indirect /Length without endstream", classic_file(indirect));
        std::vector<object> long_length = sound;
        replace(long_length, 5, "<< /Length " + std::to_string(data.size() + 40) + " >>\nstream\n" + data);
        add("a content stream whose /Length is too long, without endstream", classic_file(long_length));
        // The same three lengths a few bytes off where the table cannot be
        // followed: the scan ends the data at the "endobj" with no
        // "endstream" before it, and finds page 2's objects after it, as
        // qpdf does (poppler and MuPDF run the data on to page 2's).
        std::vector<object> five_long = sound;
        replace(five_long, 5, "<< /Length " + std::to_string(data.size() + 5) + " >>\nstream\n" + data);
        add("a content stream 5 bytes shorter than its /Length without endstream, the table lost",
            classic_file(five_long, damaged_keyword), both, {}, oracle::qpdf);
        std::vector<object> three_short = sound;
        replace(three_short, 5, "<< /Length " + std::to_string(data.size() - 3) + " >>\nstream\n" + data);
        add("a content stream 3 bytes longer than its /Length without endstream, the table lost",
            classic_file(three_short, damaged_keyword), both, {}, oracle::qpdf);
        std::vector<object> indirect_long = sound;
        indirect_long.push_back({8, std::to_string(data.size() + 6)});
        replace(indirect_long, 5, "<< /Length 8 0 R >>\nstream\n" + data);
        add("a content stream 6 bytes shorter than its indirect /Length without endstream, the table lost",
            classic_file(indirect_long, damaged_keyword), both, {}, oracle::qpdf);
    }

    {
        // A /Length past the data, which hold the word "endstream" in a
        // comment of their own: the data run to the "endstream" that closes
        // the object.
        std::vector<object> worded = sound;
        const std::string data = "BT /F1 24 Tf 72 720 Td (P) Tj\n% endstream here\n(1) Tj ET";
        replace(worded, 5,
                "<< /Length " + std::to_string(data.size() + 20) + " >>\nstream\n" + data + "\nendstream");
        add("a /Length too long over data that say endstream", classic_file(worded));
    }

    // Page trees of unusual shape.
    {
        std::vector<object> direct = sound;
        replace(direct, tree,
                "<< /Type /Pages /Count 2 /Kids [" + page_body(5, "") + " " + page_body(6, "") + "] >>");
        direct.erase(direct.begin() + 2, direct.begin() + 4);
        add("kids written directly in /Kids", classic_file(direct));
    }
    {
        std::vector<object> single = page_objects({"P1"});
        replace(single, catalog, "<< /Type /Catalog /Pages 3 0 R >>");
        replace(single, 3, page_body(5, ""));
        single.erase(single.begin() + 1);
        add("a catalog whose /Pages is a page", classic_file(single), {"P1"});
    }
    {
        std::vector<object> nested = sound;
        replace(nested, tree, "<< /Type /Pages /Count 2 /Kids [8 0 R] >>");
        replace(nested, 3, page_body(5, "/Parent 8 0 R "));
        replace(nested, 4, page_body(6, "/Parent 8 0 R "));
        nested.push_back({8, "<< /Parent 2 0 R /Count 2 /Kids [3 0 R 4 0 R] >>"});
        add("an intermediate node without /Type", classic_file(nested));
    }

    {
        // The "[" of /Kids a NUL byte, which reads as white space: /Kids
        // names the page without an array, and the page's /Type is
        // damaged. qpdf and poppler read one page that shows nothing.
        std::vector<object> opened = page_objects({"P1"});
        replace(opened, tree, std::string("<< /Type /Pages /Count 1 /Kids ") + '\0' + "3 0 R] >>");
        std::string body = page_body(5);
        body.replace(body.find("/Type"), 5, std::string("/T") + '\0' + "pe");
        replace(opened, 3, body);
        add("a /Kids whose [ is a NUL byte, its page's /Type damaged", classic_file(opened), {""}, {0});
    }
    {
        std::vector<object> twice = sound;
        replace(twice, tree, "<< /Type /Pages /Count 3 /Kids [3 0 R 4 0 R 3 0 R] >>");
        add("a page listed twice in /Kids", classic_file(twice), {"P1", "P2", "P1"});
    }
    {
        const std::string base = classic_file(sound);
        add("a page dictionary freed by an update",
            with_update(base, {}, {3}, 8, std::to_string(last_table(base))), {"", "P2"}, {0});
    }
    {
        std::vector<object> inner = sound;
        replace(inner, catalog, "<< /Type /Catalog /Pages 3 0 R >>");
        // Poppler reads page 1 alone, MuPDF nothing.
        add("a catalog whose /Pages is a page with a parent", classic_file(inner), both, {}, oracle::qpdf);
    }
    {
        // An object stream and a cross-reference stream whose /Type names
        // are written with an escape, the file cut before its "startxref":
        // the rebuilt table tells them by their names as read, and finds
        // the pages the object stream holds, as MuPDF does (qpdf and
        // poppler find no trailer).
        std::string escaped = object_stream_file(0);
        escaped.replace(escaped.find("/Type /ObjStm"), 13, "/Type /Obj#53tm");
        escaped.replace(escaped.find("/Type /XRef"), 11, "/Type /X#52ef");
        escaped.erase(escaped.rfind("startxref"));
        add("an object stream typed /Obj#53tm and a table typed /X#52ef, its startxref lost", escaped, both,
            {}, oracle::mupdf);
    }

    // Page boxes that cannot be used as they stand.
    {
        std::vector<object> boxless = sound;
        std::string body = page_body(5);
        body.erase(body.find("/MediaBox"), std::string("/MediaBox [0 0 595 842] ").size());
        replace(boxless, 3, body);
        add("a page with no box at all", classic_file(boxless), both, {0});
        for (const char* key : {"BleedBox", "TrimBox"}) {
            std::vector<object> apart = sound;
            replace(apart, 3,
                    page_body(5, "/Parent 2 0 R ", std::string(" /") + key + " [700 900 800 1000]"));
            add(std::string("a /") + key + " that does not meet the /MediaBox", classic_file(apart));
        }
    }

    // Objects freed by an update.
    {
        const std::string base = classic_file(sound);
        add("page content freed by an update",
            with_update(base, {}, {5}, 8, std::to_string(last_table(base))), {"", "P2"});
        std::vector<object> outlined = page_objects(both, " /Outlines 8 0 R /PageMode /UseOutlines");
        outlined.push_back({8, "<< /Type /Outlines /First 9 0 R /Last 9 0 R /Count 1 >>"});
        outlined.push_back({9, std::string("<< /Title (") + freed_outline_title +
                                   ") /Parent 8 0 R /Dest [3 0 R /XYZ 0 842 0] >>"});
        const std::string with_outline = classic_file(outlined);
        add("an outline freed by an update",
            with_update(with_outline, {}, {8, 9}, 10, std::to_string(last_table(with_outline))));
    }

    // Trailers that name encryption without being encrypted.
    table_form encrypt_null;
    encrypt_null.trailer_extra = " /Encrypt null";
    add("/Encrypt null", classic_file(sound, encrypt_null));
    {
        // An update that adds an /Encrypt dictionary and a trailer naming
        // it, whose "startxref" misses its table: the objects written
        // before it are plain, and qpdf and poppler read them so.
        const std::string base = classic_file(page_objects({"P1"}));
        std::string file = base;
        const std::int64_t encrypt = static_cast<std::int64_t>(file.size());
        file += "8 0 obj\n<< /Filter /Standard /V 1 /R 2 /O <" + std::string(64, '0') + "> /U <" +
                std::string(64, '0') + "> /P -4 >>\nendobj\n";
        const std::int64_t xref = static_cast<std::int64_t>(file.size());
        file += "xref\n0 1\n" + row(0, 65535, 'f') + "8 1\n" + row(encrypt, 0, 'n') +
                "trailer\n<< /Size 9 /Root 1 0 R /Encrypt 8 0 R /Prev " + std::to_string(last_table(base)) +
                " /ID [<00112233445566778899aabbccddeeff> <00112233445566778899aabbccddeeff>] >>\n"
                "startxref\n" +
                std::to_string(xref + 5) + "\n%%EOF\n";
        add("an update that adds /Encrypt, its startxref missing its table", file, {"P1"});
    }
    table_form encryption_title;
    encryption_title.trailer_extra = " /Info << /Title (Encryption) /Producer (encrypt) >>";
    add("a direct /Info titled Encryption", classic_file(sound, encryption_title));

    // Damage a copy must not carry on.
    {
        std::vector<object> short_length = sound;
        const std::string data = page_content("P1");
        replace(short_length, 5,
                "<< /Length " + std::to_string(data.size() - 10) + " >>\nstream\n" + data + "\nendstream");
        add("a /Length 10 bytes short", classic_file(short_length));
    }
    {
        // Content that decodes only in part: each reader draws what it
        // decodes of the page, and so does a copy that carries the bytes.
        // After the text, a path that is never painted: the bytes the cut
        // takes draw nothing in any reading.
        std::string unpainted;
        for (int k = 0; k < 40; ++k)
            unpainted += " " + std::to_string(k * 7 % 31) + " " + std::to_string(k) + " m";
        const std::string packed = pdf::deflate(page_content("P1") + unpainted);
        std::vector<object> cut = sound;
        replace(cut, 5, stream(packed.substr(0, packed.size() - 12), " /Filter /FlateDecode"));
        add("Flate content cut short", classic_file(cut));
        fixtures.back().damaged_content = true;
        std::string wrong = packed;
        wrong.back() = static_cast<char>(wrong.back() ^ 0x55);
        std::vector<object> checked = sound;
        replace(checked, 5, stream(wrong, " /Filter /FlateDecode"));
        add("Flate content of a wrong checksum", classic_file(checked));
        fixtures.back().damaged_content = true;
    }
    {
        std::vector<object> twice = sound;
        // The last /Contents is the one every reader takes.
        replace(twice, 3, page_body(5, "/Parent 2 0 R ", " /Contents 6 0 R"));
        twice.push_back(
            {8, "<< /Title (TeX title) /Author (A) /Title (Last title) /Author (Last author) >>"});
        table_form info;
        info.trailer_extra = " /Info 8 0 R";
        add("keys written twice", classic_file(twice, info));
    }
    {
        // A string that says " stream" before the keys written twice: the
        // dictionary runs on past it, as does the stream dictionary whose
        // /Subject says so before its own key written twice.
        std::vector<object> worded = sound;
        worded.push_back(
            {8, "<< /Subject (a main stream) /Creator (TeX creator) /Creator (Last creator) >>"});
        const std::string content = page_content("P1");
        replace(worded, 5,
                "<< /Subject (up stream) /Length 2 /Length " + std::to_string(content.size()) +
                    " >>\nstream\n" + content + "\nendstream");
        table_form info;
        info.trailer_extra = " /Info 8 0 R";
        add("keys written twice after a string that says stream", classic_file(worded, info));
    }
    {
        // In a file whose table is rebuilt, the document information that
        // TeX tools write (/Creator and /Producer twice), and a font that
        // names its /BaseFont twice: objects a tool copies as they stand.
        std::vector<object> tex = sound;
        replace(tex, font, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /BaseFont /Helvetica >>");
        tex.push_back({8,
                       "<< /Creator (TeX creator) /Producer (TeX producer) /Creator (Last creator) "
                       "/Producer (Last producer) >>"});
        table_form info = negative;
        info.trailer_extra = " /Info 8 0 R";
        add("keys written twice in a file whose table is rebuilt", classic_file(tex, info));
    }
    {
        // The same key twice, the second spelt with a "#" escape: the last
        // is the one every reader takes.
        std::vector<object> escaped = sound;
        replace(escaped, 3, page_body(5, "/Parent 2 0 R ", " /Rotate 90 /#52otate 0"));
        add("a key written twice, once with a # escape", classic_file(escaped));
    }
    {
        // A key that is no name, as fuzzed files have it: every reader
        // steps over it, and no copy may carry it, in a page dictionary
        // the reader reads or in a font a copy takes as it stands.
        std::vector<object> stray = sound;
        std::string body = page_body(5);
        body.insert(body.find("/Parent"), "12 ");
        replace(stray, 3, body);
        add("a page dictionary with a key that is no name", classic_file(stray));
        std::vector<object> stray_font = sound;
        replace(stray_font, font, "<< /Type /Font 12 /Subtype /Type1 /BaseFont /Helvetica >>");
        add("a font dictionary with a key that is no name", classic_file(stray_font));
    }
    table_form broken_id;
    broken_id.trailer_extra = " /ID [<0123> <01ZZ>]";
    add("a broken /ID", classic_file(sound, broken_id));

    // Damage inside values a tool reads, and values that are none.
    {
        // A value where a key belongs, in the resources a page draws with:
        // readers step over it, and the entries after it stay.
        std::vector<object> stray = sound;
        std::string body = page_body(5);
        body.replace(body.find("/Font << /F1 7 0 R >>"), 21,
                     "/Font << /F1 7 0 R >> (stray value) /ProcSet [/PDF /Text]");
        replace(stray, 3, body);
        add("a stray value in a page's /Resources", classic_file(stray));
        fixtures.back().carried_damage = [](const std::filesystem::path& output) {
            const std::string bytes = read_bytes(output);
            if (bytes.find("(stray value)") != std::string::npos) return std::string("the stray value");
            if (bytes.find("/ProcSet") == std::string::npos) return std::string("no /ProcSet");
            return std::string();
        };
    }
    {
        // An object that is a dictionary never closed, holding a string
        // never closed: the document information, and an annotation.
        const std::string unclosed = "<</(<(>>>)/";
        std::vector<object> info = sound;
        info.push_back({8, unclosed});
        table_form named;
        named.trailer_extra = " /Info 8 0 R";
        add("an unclosed /Info holding an unclosed string", classic_file(info, named));
        std::vector<object> annotated = sound;
        replace(annotated, 3, page_body(5, "/Parent 2 0 R ", " /Annots [8 0 R]"));
        annotated.push_back({8, unclosed});
        add("an unclosed annotation holding an unclosed string", classic_file(annotated));
    }
    {
        // The catalog's /Type spelt with a "#" escape: a copy that sets the
        // catalog's own /Type must find it.
        std::vector<object> escaped = sound;
        replace(escaped, catalog, "<< /T#79pe /Catalog /Pages 2 0 R >>");
        add("a catalog whose /Type is spelt /T#79pe", classic_file(escaped));
        fixtures.back().carried_damage = [](const std::filesystem::path& output) {
            const std::string bytes = read_bytes(output);
            const std::regex type_key(R"(/T(ype|#79pe)[^A-Za-z0-9#])");
            for (std::size_t at = bytes.find("/Catalog"); at != std::string::npos;
                 at = bytes.find("/Catalog", at + 1)) {
                const std::size_t begin = bytes.rfind(" obj", at);
                const std::size_t end = bytes.find("endobj", at);
                if (begin == std::string::npos || end == std::string::npos) continue;
                const std::string object = bytes.substr(begin, end - begin);
                if (std::distance(std::sregex_iterator(object.begin(), object.end(), type_key),
                                  std::sregex_iterator()) > 1)
                    return "a catalog with two /Type keys: " + object;
            }
            return std::string();
        };
    }
    {
        // Its named destinations an object the file lacks, which reads as
        // null: a run says so once, however many of its parts ask for them.
        add("a catalog whose /Dests names an object the file lacks",
            classic_file(page_objects(both, " /Dests 9993 0 R")));
    }
    {
        // A form whose /Fields holds nulls beside its one field, a widget
        // of no size on page 1.
        std::vector<object> nulls = page_objects(both, " /AcroForm << /Fields [null 8 0 R null] >>");
        replace(nulls, 3, page_body(5, "/Parent 2 0 R ", " /Annots [8 0 R]"));
        nulls.push_back(
            {8, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [0 0 0 0] /P 3 0 R >>"});
        add("a form whose /Fields holds nulls", classic_file(nulls));
        fixtures.back().carried_damage = [](const std::filesystem::path& output) {
            const std::string bytes = read_bytes(output);
            std::smatch found;
            if (std::regex_search(bytes, found, std::regex(R"(/Fields\s*\[[^\]]*null[^\]]*\])")))
                return "a null among the fields: " + found.str();
            return std::string();
        };
    }
    {
        // A PDF attached uncompressed, its /Length an object of its own, in
        // a sound file that lists it among its attachments.
        const std::string attached = sound_text_pdf({"E1"});
        std::vector<object> attaching =
            page_objects(both, " /Names << /EmbeddedFiles << /Names [(attached.pdf) 9 0 R] >> >>");
        attaching.push_back(
            {8, "<< /Length 10 0 R /Type /EmbeddedFile >>\nstream\n" + attached + "\nendstream"});
        attaching.push_back({9, "<< /Type /Filespec /F (attached.pdf) /EF << /F 8 0 R >> >>"});
        attaching.push_back({10, std::to_string(attached.size())});
        add("an attached PDF whose /Length is indirect", classic_file(attaching));
    }

    // Loops the reader steps over.
    {
        // The outline's last item leads back to its first.
        std::vector<object> looped = page_objects(both, " /Outlines 8 0 R /PageMode /UseOutlines");
        looped.push_back({8, "<< /Type /Outlines /First 9 0 R /Last 10 0 R /Count 2 >>"});
        looped.push_back({9, "<< /Title (One) /Parent 8 0 R /Next 10 0 R /Dest [3 0 R /XYZ 0 842 0] >>"});
        looped.push_back(
            {10, "<< /Title (Two) /Parent 8 0 R /Prev 9 0 R /Next 9 0 R /Dest [4 0 R /XYZ 0 842 0] >>"});
        add("an outline whose last item leads back to its first", classic_file(looped));
        fixtures.back().carried_damage = [](const std::filesystem::path& output) {
            const run_result shown = run_program({"mutool", "show", output.string(), "outline"});
            return shown.output.find("Cycle") == std::string::npos ? std::string() : shown.output;
        };
        // A page-tree node that lists itself among its kids, and one that
        // lists the node above it.
        std::vector<object> itself = sound;
        replace(itself, tree, "<< /Type /Pages /Count 2 /Kids [3 0 R 4 0 R 2 0 R] >>");
        add("a page-tree node that lists itself in /Kids", classic_file(itself));
        std::vector<object> above = sound;
        replace(above, tree, "<< /Type /Pages /Count 2 /Kids [8 0 R 4 0 R] >>");
        replace(above, 3, page_body(5, "/Parent 8 0 R "));
        above.push_back({8, "<< /Type /Pages /Parent 2 0 R /Count 1 /Kids [3 0 R 2 0 R] >>"});
        add("a page-tree node that lists the node above it in /Kids", classic_file(above));
    }
    {
        // Shapes the walk of the tree answers by handing an object out
        // edited while the analysis still reads others: a catalog its own
        // tree lists (qpdf takes it for a page of the default box), a page
        // whose /Parent names nothing, the catalog or an annotation, a node
        // or a page listed by two nodes, an annotation among the kids.
        std::vector<object> catalog_kid = sound;
        replace(catalog_kid, tree, "<< /Type /Pages /Count 3 /Kids [3 0 R 4 0 R 1 0 R] >>");
        add("a catalog listed among its own tree's kids", classic_file(catalog_kid), {"P1", "P2", ""}, {2});
        std::vector<object> orphan = sound;
        replace(orphan, 3, page_body(5, "/Parent 99 0 R "));
        replace(orphan, 4, page_body(6, "/Parent 1 0 R "));
        add("pages whose /Parent names nothing and the catalog", classic_file(orphan));
        std::vector<object> noted = sound;
        replace(noted, 3, page_body(5, "/Parent 8 0 R ", " /Annots [8 0 R]"));
        noted.push_back(
            {8, "<< /Type /Annot /Subtype /Text /F 2 /Rect [72 600 92 620] /Contents (note) /P 3 0 R >>"});
        add("a page whose /Parent names its own annotation", classic_file(noted));
        std::vector<object> node_twice = sound;
        replace(node_twice, tree, "<< /Type /Pages /Count 4 /Kids [8 0 R 8 0 R] >>");
        replace(node_twice, 3, page_body(5, "/Parent 8 0 R "));
        replace(node_twice, 4, page_body(6, "/Parent 8 0 R "));
        node_twice.push_back({8, "<< /Type /Pages /Parent 2 0 R /Count 2 /Kids [3 0 R 4 0 R] >>"});
        // The other readers show the node's pages twice; the walk takes a
        // node once, which bounds a tree whose nodes list each other over
        // and over to the pages it really holds.
        add("a node listed twice in /Kids", classic_file(node_twice), {"P1", "P2", "P1", "P2"});
        fixtures.back().written_texts = {"P1", "P2"};
        std::vector<object> two_nodes = sound;
        replace(two_nodes, tree, "<< /Type /Pages /Count 3 /Kids [8 0 R 9 0 R] >>");
        replace(two_nodes, 3, page_body(5, "/Parent 8 0 R "));
        replace(two_nodes, 4, page_body(6, "/Parent 9 0 R "));
        two_nodes.push_back({8, "<< /Type /Pages /Parent 2 0 R /Count 2 /Kids [3 0 R 4 0 R] >>"});
        two_nodes.push_back({9, "<< /Type /Pages /Parent 2 0 R /Count 1 /Kids [4 0 R] >>"});
        add("a page listed by two nodes", classic_file(two_nodes), {"P1", "P2", "P2"});
    }
    {
        // A reference is its two numbers and "R" whatever blanks stand
        // between them, a comment and a line end among them: a step that
        // writes the page's /Annots on one line must not take the comment
        // along over the entries after it.
        std::vector<object> linked = sound;
        replace(linked, 3, page_body(5, "/Parent 2 0 R ", " /Annots [8 0 % the link\r\n R]"));
        linked.push_back(
            {8,
             "<< /Type /Annot /Subtype /Link /Rect [72 600 92 620] /Border [0 0 0] /A << /S /URI /URI "
             "(http://example.com) >> >>"});
        add("an /Annots reference written over two lines round a comment", classic_file(linked));
    }
    return fixtures;
}

std::vector<std::string> qpdf_page_texts(const std::string& pdf) {
    temp_folder dir;
    write_bytes(dir / "in.pdf", pdf);
    // qpdf's page list: its rewrite of the pages it reads (direct kids made
    // indirect), not of the file's structure as it stands.
    // A tree whose root is a page is beyond qpdf's page list: its plain
    // rewrite reads it.
    const auto readable = [](const run_result& r) { return r.exit_code == 0 || r.exit_code == 3; };
    const std::string out = (dir / "out.pdf").string();
    if (!readable(run_program({"qpdf", "--empty", "--pages", (dir / "in.pdf").string(), "--", out})) &&
        !readable(run_program({"qpdf", (dir / "in.pdf").string(), out})))
        return {};
    // Read from qpdf's own list, not a renderer's: poppler passes over a
    // page that is no dictionary, which qpdf keeps.
    std::istringstream lines(run_program({"qpdf", "--show-pages", out}).output);
    std::vector<std::string> texts;
    const std::regex shown(R"(\(([^)]*)\)\s*Tj)");
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("page ", 0) == 0) {
            texts.emplace_back();
        } else if (!texts.empty() && line.find(" 0 R") != std::string::npos && line.rfind("    ", 0) == 0) {
            const std::string number = trimmed(line.substr(0, line.find(" 0 R")));
            const std::string data =
                run_program({"qpdf", "--show-object=" + number, "--filtered-stream-data", out}).output;
            for (std::sregex_iterator m(data.begin(), data.end(), shown), end; m != end; ++m)
                texts.back() += (*m)[1].str();
        }
    }
    if (!texts.empty()) return texts;
    // A tree whose root is a page has no page list there: poppler reads
    // qpdf's rewrite.
    return poppler_page_texts(read_bytes(out));
}

std::vector<std::string> poppler_page_texts(const std::string& pdf) {
    temp_folder dir;
    const std::string in = (dir / "in.pdf").string();
    write_bytes(in, pdf);
    std::istringstream info(run_program({"pdfinfo", in}).output);
    int pages = 0;
    for (std::string line; std::getline(info, line);)
        if (line.rfind("Pages:", 0) == 0) pages = std::stoi(line.substr(6));
    std::vector<std::string> texts;
    for (int p = 1; p <= pages; ++p) {
        run_program({"pdftotext", "-q", "-f", std::to_string(p), "-l", std::to_string(p), in,
                     (dir / "page.txt").string()});
        texts.push_back(trimmed(read_bytes(dir / "page.txt")));
    }
    return texts;
}

bool is_incomplete_file_refusal(const std::string& said, const std::string& file_name) {
    if (said == pdf::incomplete_file_refusal(file_name)) return true;
    std::string named = "The file ";
    for (const char c : file_name) {
        if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) named += '\\';
        named += c;
    }
    if (!file_name.empty()) named += ' ';
    static const std::string cut =
        "is damaged: (the [A-Za-z][A-Za-z ]* \\(object [1-9][0-9]*\\) (that page [1-9][0-9]* draws|"
        "on page [1-9][0-9]*)|page [1-9][0-9]* \\(object [1-9][0-9]*\\)|the length \\(object [1-9][0-9]*\\) "
        "of "
        "the [A-Za-z ]+ \\(object [1-9][0-9]*\\) that page [1-9][0-9]* draws|the page-tree node \\(object "
        "[1-9][0-9]*\\) that holds page [1-9][0-9]*) is (cut short|missing)\\.|is damaged: pages [1-9][0-9]* "
        "to "
        "[1-9][0-9]* \\(object [1-9][0-9]*\\) are cut short\\.|is damaged: the object stream \\(object "
        "[1-9][0-9]*\\) (is cut short|cannot be unpacked), and with it (the [A-Za-z ]+ \\(object "
        "[1-9][0-9]*\\)"
        "( that page [1-9][0-9]* draws| on page [1-9][0-9]*)?|page [1-9][0-9]* \\(object [1-9][0-9]*\\)|the "
        "catalog) is lost(; pages [0-9, \xE2\x80\x93]+ lose what they draw from it)?\\.|is damaged: it is "
        "cut "
        "short, and with it the catalog and every page are lost\\.|is damaged: "
        "the page tree \\(object [1-9][0-9]*\\) is (cut short|missing)\\.";
    return std::regex_match(said, std::regex(named + "(" + cut + ")"));
}

std::vector<std::string> mupdf_page_texts(const std::string& pdf) {
    temp_folder dir;
    write_bytes(dir / "in.pdf", pdf);
    std::vector<std::string> texts;
    run_program({"mutool", "draw", "-q", "-F", "txt", "-o", (dir / "page%d.txt").string(),
                 (dir / "in.pdf").string()});
    for (int p = 1; std::filesystem::exists(dir / ("page" + std::to_string(p) + ".txt")); ++p)
        texts.push_back(trimmed(read_bytes(dir / ("page" + std::to_string(p) + ".txt"))));
    return texts;
}

majority_check most_readers_read(const std::string& pdf,
                                 const std::optional<std::vector<std::string>>& majority) {
    const std::vector<std::vector<std::string>> readings = {qpdf_page_texts(pdf), poppler_page_texts(pdf),
                                                            mupdf_page_texts(pdf)};
    const auto agreeing = [&](const std::vector<std::string>& texts) {
        return std::count(readings.begin(), readings.end(), texts);
    };
    const auto shown = [](const std::vector<std::string>& texts) {
        std::string s = "[";
        for (std::size_t i = 0; i < texts.size(); ++i) s += (i ? ", \"" : "\"") + texts[i] + "\"";
        return s + "]";
    };
    majority_check r;
    r.said =
        "qpdf " + shown(readings[0]) + ", poppler " + shown(readings[1]) + ", MuPDF " + shown(readings[2]);
    r.held = majority ? agreeing(*majority) >= 2
                      : std::none_of(readings.begin(), readings.end(),
                                     [&](const std::vector<std::string>& t) { return agreeing(t) >= 2; });
    return r;
}

}  // namespace orvane::test
