#pragma once
// Shared by the benchmarks: a generated PDF of many pages, and running an
// outside program (qpdf) with its time and peak memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "base/process_memory.h"

namespace bench {

// A classic file written object by object: numbers 1 to `last` are expected,
// and finish() adds the cross-reference table and the trailer (Root 1 0 R).
class classic_pdf {
public:
    explicit classic_pdf(int last, std::size_t reserve = 0)
        : offsets_(static_cast<std::size_t>(last) + 1, 0) {
        out_.reserve(reserve);
        out_ = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    }
    void object(int n, const std::string& body) {
        offsets_[static_cast<std::size_t>(n)] = static_cast<long>(out_.size());
        out_ += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    }
    std::string finish() {
        const long xref = static_cast<long>(out_.size());
        out_ += "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
        char line[32];
        for (std::size_t n = 1; n < offsets_.size(); ++n) {
            std::snprintf(line, sizeof line, "%010ld 00000 n \n", offsets_[n]);
            out_ += line;
        }
        out_ += "trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root 1 0 R >>\nstartxref\n" +
                std::to_string(xref) + "\n%%EOF\n";
        return std::move(out_);
    }

private:
    std::string out_;
    std::vector<long> offsets_;
};

// A classic file of `pages` pages, each with its own small content stream
// (and the entries given), under one /Pages node that gives them an
// inherited A4 MediaBox (or the box given) and holds the node entries given.
inline std::string generate_pdf(int pages, const std::string& media_box = "[0 0 595 842]",
                                const std::string& page_entries = {}, const std::string& node_entries = {}) {
    classic_pdf pdf(2 * pages + 2);
    auto object = [&](int n, const std::string& body) { pdf.object(n, body); };
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    kids.reserve(static_cast<std::size_t>(pages) * 10);
    for (int i = 0; i < pages; ++i) kids += std::to_string(3 + 2 * i) + " 0 R ";
    object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /MediaBox " + media_box + " " +
                  node_entries + " /Kids [" + kids + "] >>");
    for (int i = 0; i < pages; ++i) {
        const int page = 3 + 2 * i;
        object(page, "<< /Type /Page /Parent 2 0 R " + (page_entries.empty() ? "" : page_entries + " ") +
                         "/Contents " + std::to_string(page + 1) + " 0 R >>");
        const std::string content = "0 0 0 1 k 10 10 " + std::to_string(10 + i % 500) + " 20 re f";
        object(page + 1,
               "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    return pdf.finish();
}

// A classic file of `pages` distinct pages that share one content stream
// and one font, under a balanced tree of nodes of ten kids each (a million
// pages is a file of about 128 MB): what each page costs a reader, apart
// from what its content costs. Each page turns by its own /Rotate.
inline std::string generate_shared_content_pdf(int pages) {
    constexpr int fan = 10;
    // 1 catalog, 2 the root, 3 the content, 4 the font; the pages from 5, then the nodes.
    std::vector<int> parent(static_cast<std::size_t>(pages) + 5, 2);
    struct node {
        int number;
        std::vector<int> kids;
        long count;
    };
    std::vector<node> nodes;
    std::vector<std::pair<int, long>> level;  // a kid's number and its pages
    for (int i = 0; i < pages; ++i) level.emplace_back(5 + i, 1);
    int next = 5 + pages;
    while (level.size() > static_cast<std::size_t>(fan)) {
        std::vector<std::pair<int, long>> above;
        for (std::size_t i = 0; i < level.size(); i += fan) {
            node n{next++, {}, 0};
            for (std::size_t k = i; k < std::min(level.size(), i + fan); ++k) {
                n.kids.push_back(level[k].first);
                n.count += level[k].second;
            }
            above.emplace_back(n.number, n.count);
            nodes.push_back(std::move(n));
        }
        level = std::move(above);
    }
    parent.resize(static_cast<std::size_t>(next), 2);
    for (const node& n : nodes)
        for (const int kid : n.kids) parent[static_cast<std::size_t>(kid)] = n.number;
    const auto listed = [](const std::vector<int>& kids) {
        std::string text;
        for (const int kid : kids) text += std::to_string(kid) + " 0 R ";
        return text;
    };
    std::vector<int> top;
    for (const auto& kid : level) top.push_back(kid.first);
    classic_pdf pdf(next - 1, static_cast<std::size_t>(pages) * 130);
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [" + listed(top) + "] /Count " + std::to_string(pages) +
                      " /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >> >>");
    const std::string content = "BT /F1 24 Tf 72 720 Td (Same page) Tj ET";
    pdf.object(3, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    pdf.object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < pages; ++i)
        pdf.object(5 + i, "<< /Type /Page /Parent " +
                              std::to_string(parent[static_cast<std::size_t>(5 + i)]) +
                              " 0 R /Contents 3 0 R /Rotate " + std::to_string(i % 4 * 90) + " >>");
    for (const node& n : nodes)
        pdf.object(n.number, "<< /Type /Pages /Parent " +
                                 std::to_string(parent[static_cast<std::size_t>(n.number)]) + " 0 R /Kids [" +
                                 listed(n.kids) + "] /Count " + std::to_string(n.count) + " >>");
    return pdf.finish();
}

// A classic file of `pages` A4 pages, each with its own content stream (a
// grey fill and an image placed on it) and its own image of `image_kb` KB of
// noise, under one /Pages node that gives them their MediaBox.
inline std::string generate_image_pdf(int pages, int image_kb) {
    std::mt19937 random(11);
    std::string image(static_cast<std::size_t>(image_kb) * 1024, '\0');
    for (char& c : image) c = static_cast<char>(random() & 0xff);
    const int per_page = 3;
    classic_pdf pdf(per_page * pages + 2, static_cast<std::size_t>(pages) * (image.size() + 500));
    auto object = [&](int n, const std::string& body) { pdf.object(n, body); };
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) kids += std::to_string(3 + per_page * i) + " 0 R ";
    object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /MediaBox [0 0 595.28 841.89] /Kids [" +
                  kids + "] >>");
    const int side = 32;
    const int height = static_cast<int>(image.size()) / (side * 3);
    for (int i = 0; i < pages; ++i) {
        const int page = 3 + per_page * i;
        // Each page's image differs, as scans do.
        image[0] = static_cast<char>(i), image[1] = static_cast<char>(i >> 8);
        object(page, "<< /Type /Page /Parent 2 0 R /Resources << /XObject << /Im0 " +
                         std::to_string(page + 2) + " 0 R >> >> /Contents " + std::to_string(page + 1) +
                         " 0 R >>");
        const std::string content = "0." + std::to_string(i % 10) +
                                    " g 0 0 595.28 841.89 re f q 300 0 0 300 " +
                                    std::to_string(20 + i % 200) + " 400 cm /Im0 Do Q";
        object(page + 1,
               "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
        object(page + 2, "<< /Type /XObject /Subtype /Image /Width " + std::to_string(side) + " /Height " +
                             std::to_string(height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
                             std::to_string(side * 3 * height) + " >>\nstream\n" +
                             image.substr(0, static_cast<std::size_t>(side * 3 * height)) + "\nendstream");
    }
    return pdf.finish();
}

// A classic file of `pages` A4 pages of text, each with its own content
// stream; with `form`, each page also holds a filled form of `fields`
// fields (two of them a parent whose one widget is its kid, the rest their
// own widgets), every other one with a stored appearance and the rest left
// for the writer to draw, all listed in one /AcroForm object whose /Fields
// array holds every field of the file and whose /DR, /DA and /Q every field
// takes. Without `form` the same pages carry no annotations and no form.
// With `styled`, every widget also holds its look and border (/MK, /BS), as
// form editors write them.
inline std::string generate_form_pdf(int pages, int fields, bool form, bool styled = false) {
    fields = std::max(fields, 2);
    const int merged = fields - 2;
    const int stored = (merged + 1) / 2;  // merged fields with an appearance
    const int per_page = form ? 2 + merged + 4 + stored : 2;
    const int first = 5;
    classic_pdf pdf(first - 1 + per_page * pages,
                    static_cast<std::size_t>(pages) * static_cast<std::size_t>(per_page) * 180);
    std::string kids, all_fields;
    for (int i = 0; i < pages; ++i) kids += std::to_string(first + per_page * i) + " 0 R ";
    pdf.object(1, std::string("<< /Type /Catalog /Pages 2 0 R") + (form ? " /AcroForm 3 0 R" : "") + " >>");
    pdf.object(2, "<< /Type /Pages /Count " + std::to_string(pages) +
                      " /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> /Kids [" + kids +
                      "] >>");
    pdf.object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const double width = 250, height = 20;
    const std::string look = styled ? " /MK << /BC [0 0 0] /BG [1 1 1] >> /BS << /W 1 /S /S >>" : "";
    for (int i = 0; i < pages; ++i) {
        const int page = first + per_page * i;
        const std::string page_ref = std::to_string(page) + " 0 R";
        std::string annots;
        auto rect = [&](int k) {
            const double x = 40 + (k % 2) * 270, y = 780 - (k / 2) * 28;
            return "[" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + width) + " " +
                   std::to_string(y + height) + "]";
        };
        if (form) {
            const int field0 = page + 2, parents = field0 + merged, appearances = parents + 4;
            for (int k = 0; k < merged; ++k) {
                const std::string value = "Value " + std::to_string(i + 1) + "." + std::to_string(k);
                std::string entries = "/Type /Annot /Subtype /Widget /FT /Tx /F 4 /T (p" + std::to_string(i) +
                                      "f" + std::to_string(k) + ") /V (" + value + ") /Rect " + rect(k) +
                                      " /P " + page_ref + look;
                if (k % 2 == 0) {
                    const int ap = appearances + k / 2;
                    entries += " /AP << /N " + std::to_string(ap) + " 0 R >>";
                    const std::string content =
                        "/Tx BMC q BT /Helv 10 Tf 0 g 2 6 Td (" + value + ") Tj ET Q EMC";
                    pdf.object(ap,
                               "<< /Type /XObject /Subtype /Form /BBox [0 0 250 20] /Resources << /Font << "
                               "/Helv 4 0 R >> >> /Length " +
                                   std::to_string(content.size()) + " >>\nstream\n" + content +
                                   "\nendstream");
                }
                pdf.object(field0 + k, "<< " + entries + " >>");
                annots += std::to_string(field0 + k) + " 0 R ";
                all_fields += std::to_string(field0 + k) + " 0 R ";
            }
            for (int k = 0; k < 2; ++k) {
                const int parent = parents + 2 * k, kid = parent + 1;
                pdf.object(parent, "<< /FT /Tx /T (p" + std::to_string(i) + "g" + std::to_string(k) +
                                       ") /V (Kid " + std::to_string(i + 1) + "." + std::to_string(k) +
                                       ") /Kids [" + std::to_string(kid) + " 0 R] >>");
                pdf.object(kid, "<< /Type /Annot /Subtype /Widget /F 4 /Parent " + std::to_string(parent) +
                                    " 0 R /Rect " + rect(merged + k) + " /P " + page_ref + look + " >>");
                annots += std::to_string(kid) + " 0 R ";
                all_fields += std::to_string(parent) + " 0 R ";
            }
        }
        pdf.object(page, "<< /Type /Page /Parent 2 0 R /Contents " + std::to_string(page + 1) + " 0 R" +
                             (annots.empty() ? std::string() : " /Annots [" + annots + "]") + " >>");
        const std::string content = "BT /F1 9 Tf 40 20 Td (Page " + std::to_string(i + 1) + ") Tj ET";
        pdf.object(page + 1, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                                 "\nendstream");
    }
    if (form)
        pdf.object(
            3,
            "<< /Fields [" + all_fields +
                "] /DR << /Font << /Helv 4 0 R >> >> /DA (/Helv 10 Tf 0 g) /Q 0 /NeedAppearances false >>");
    else
        pdf.object(3, "<< >>");
    return pdf.finish();
}

// `data` compressed at zlib's default level, as most producers write Flate.
inline std::string zlib_default(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

// A4 pages of set text, each page's content compressed by zlib's default
// level, all sharing one font.
inline std::string generate_text_pdf(int pages) {
    const int per_page = 2;
    classic_pdf pdf(per_page * pages + 3, static_cast<std::size_t>(pages) * 2000);
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) kids += std::to_string(4 + per_page * i) + " 0 R ";
    pdf.object(2, "<< /Type /Pages /Count " + std::to_string(pages) +
                      " /MediaBox [0 0 595.28 841.89] "
                      "/Resources << /Font << /F1 3 0 R >> >> /Kids [" +
                      kids + "] >>");
    pdf.object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    std::mt19937 random(7);
    const char* words[] = {"print",  "sheet", "bleed", "margin",  "imposition", "signature",
                           "proof",  "plate", "ink",   "paper",   "fold",       "trim",
                           "gutter", "spine", "press", "register"};
    for (int i = 0; i < pages; ++i) {
        const int page = 4 + per_page * i;
        std::string text = "BT /F1 10 Tf 12 TL 56 790 Td\n";
        for (int line = 0; line < 60; ++line) {
            text += "(";
            for (int w = 0; w < 11; ++w) {
                text += words[random() % 16];
                text += ' ';
            }
            text += ") '\n";
        }
        text += "ET\n";
        const std::string packed = zlib_default(text);
        pdf.object(page, "<< /Type /Page /Parent 2 0 R /Contents " + std::to_string(page + 1) + " 0 R >>");
        pdf.object(page + 1, "<< /Length " + std::to_string(packed.size()) +
                                 " /Filter /FlateDecode >>\nstream\n" + packed + "\nendstream");
    }
    return pdf.finish();
}

// A classic file of one A4 page with `entries` added to its dictionary,
// `content` as its content stream, and `objects` numbered from 5 on.
inline std::string one_page_pdf(const std::string& entries, const std::string& content,
                                const std::vector<std::string>& objects = {}) {
    std::size_t size = entries.size() + content.size() + 1024;
    for (const std::string& o : objects) size += o.size() + 40;
    classic_pdf pdf(4 + static_cast<int>(objects.size()), size);
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R " + entries + " >>");
    pdf.object(4, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    for (std::size_t k = 0; k < objects.size(); ++k) pdf.object(5 + static_cast<int>(k), objects[k]);
    return pdf.finish();
}

inline std::string repeated(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// One page whose /Parts array (object 6) lists `count` small objects, all of
// them in one object stream (object 5) that stores them in the reverse order
// of its header, so each offset in the header is lower than the one before
// (damage: offsets rise, and a reader refuses what the page loses with
// them); a cross-reference stream lists them.
inline std::string descending_object_stream_pdf(int count) {
    const int stream_number = 5, first_packed = 6, xref_number = first_packed + count + 1;
    std::vector<std::string> bodies;
    std::string parts = "[";
    for (int i = 0; i < count; ++i) parts += std::to_string(first_packed + 1 + i) + " 0 R ";
    bodies.push_back(parts + "]");
    for (int i = 0; i < count; ++i) bodies.push_back("<< /N " + std::to_string(i) + " >>");
    // The data holds the last object first; the header names them in order.
    std::vector<std::size_t> offsets(bodies.size());
    std::string data;
    for (std::size_t k = bodies.size(); k-- > 0;) {
        offsets[k] = data.size();
        data += bodies[k] + "\n";
    }
    std::string header;
    for (std::size_t k = 0; k < bodies.size(); ++k)
        header += std::to_string(first_packed + static_cast<int>(k)) + " " + std::to_string(offsets[k]) + " ";
    const std::string packed = header + data;

    std::string out = "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n";
    std::vector<long> at(static_cast<std::size_t>(xref_number) + 1, 0);
    auto object = [&](int n, const std::string& body) {
        at[static_cast<std::size_t>(n)] = static_cast<long>(out.size());
        out += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    };
    const std::string content = "0 0 1 rg 100 100 200 200 re f";
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    object(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
    object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Parts " +
                  std::to_string(first_packed) + " 0 R >>");
    object(4, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    object(stream_number, "<< /Type /ObjStm /N " + std::to_string(bodies.size()) + " /First " +
                              std::to_string(header.size()) + " /Length " + std::to_string(packed.size()) +
                              " >>\nstream\n" + packed + "\nendstream");
    // Rows of 1 + 4 + 2 bytes: type, offset or stream, generation or index.
    std::string rows;
    auto row = [&rows](int type, std::uint32_t second, std::uint32_t third) {
        rows += static_cast<char>(type);
        for (int shift = 24; shift >= 0; shift -= 8) rows += static_cast<char>((second >> shift) & 0xff);
        rows += static_cast<char>((third >> 8) & 0xff);
        rows += static_cast<char>(third & 0xff);
    };
    const long xref_at = static_cast<long>(out.size());
    at[static_cast<std::size_t>(xref_number)] = xref_at;
    row(0, 0, 0xffff);
    for (int n = 1; n <= stream_number; ++n)
        row(1, static_cast<std::uint32_t>(at[static_cast<std::size_t>(n)]), 0);
    for (std::size_t k = 0; k < bodies.size(); ++k)
        row(2, static_cast<std::uint32_t>(stream_number), static_cast<std::uint32_t>(k));
    row(1, static_cast<std::uint32_t>(xref_at), 0);
    out += std::to_string(xref_number) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(xref_number + 1) +
           " /W [1 4 2] /Root 1 0 R /Length " + std::to_string(rows.size()) + " >>\nstream\n" + rows +
           "\nendstream\nendobj\nstartxref\n" + std::to_string(xref_at) + "\n%%EOF\n";
    return out;
}

// Files of the shapes on which a scan that is not linear in its text takes
// minutes where a linear one takes milliseconds: a million-item array and
// a hundred thousand small objects in object streams, ten thousand pages
// under one page-tree node, a dictionary of a hundred thousand keys, and
// page entries and content whose "(" close late or never. The reader
// benchmark times them beside qpdf; the reading guard test reads and turns
// them under a time limit.
struct worst_shape {
    const char* name;
    int pages;
    // Sound files; the others are damaged on purpose, as strings that never
    // close are only in damaged files.
    bool valid;
    // Packed by `qpdf --object-streams=generate` before it is read.
    bool object_streams;
    std::string (*make)();  // the classic file
};

inline const std::vector<worst_shape>& worst_shapes() {
    static constexpr int parentheses = 50'000;
    // Content that shows strings needs a font.
    static const std::string font =
        "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 "
        "/BaseFont /Helvetica >> >> >>";
    static const std::string text = "BT /F1 12 Tf 72 720 Td ";
    static const std::string drawing = "0 0 1 rg 100 100 200 200 re f";
    static const std::vector<worst_shape> all = {
        {"million_nulls_in_an_object_stream", 1, true, true,
         [] { return one_page_pdf("/Nulls 5 0 R", drawing, {"[" + repeated("null ", 1'000'000) + "]"}); }},
        {"hundred_thousand_objects_in_object_streams", 1, true, true,
         [] {
             const int count = 100'000;
             std::vector<std::string> objects{"["};
             for (int i = 0; i < count; ++i) {
                 objects.front() += std::to_string(6 + i) + " 0 R ";
                 objects.push_back("<< /N " + std::to_string(i) + " >>");
             }
             objects.front() += "]";
             return one_page_pdf("/Parts 5 0 R", drawing, objects);
         }},
        {"ten_thousand_pages_under_one_node", 10'000, true, false, [] { return generate_pdf(10'000); }},
        {"ten_thousand_pages_under_a_node_of_a_hundred_thousand_keys", 10'000, true, false,
         [] {
             std::string keys;
             for (int i = 0; i < 100'000; ++i)
                 keys += "/K" + std::to_string(i) + " " + std::to_string(i) + " ";
             return generate_pdf(10'000, "[0 0 595 842]", {}, keys);
         }},
        {"hundred_thousand_objects_stored_in_descending_order", 1, false, false,
         [] { return descending_object_stream_pdf(100'000); }},
        {"dictionary_of_a_hundred_thousand_keys", 1, true, false,
         [] {
             std::string keys;
             for (int i = 0; i < 100'000; ++i)
                 keys += "/K" + std::to_string(i) + " " + std::to_string(i) + " ";
             return one_page_pdf(keys, drawing);
         }},
        {"page_entry_of_nested_strings_that_close_at_its_end", 1, true, false,
         [] {
             return one_page_pdf("/Note " + repeated("(", parentheses) + repeated(")", parentheses), drawing);
         }},
        {"page_entry_of_escaped_parentheses", 1, true, false,
         [] { return one_page_pdf("/Note (" + repeated("\\(", parentheses) + ")", drawing); }},
        {"content_of_nested_strings_that_close_at_its_end", 1, true, false,
         [] {
             return one_page_pdf(font,
                                 text + repeated("(", parentheses) + repeated(")", parentheses) + " Tj ET");
         }},
        {"content_of_many_strings_and_escaped_parentheses", 1, true, false,
         [] { return one_page_pdf(font, text + repeated("(a) Tj (\\() Tj ", parentheses) + "(b) Tj ET"); }},
        {"page_entry_of_parentheses_closed_once_at_its_end", 1, false, false,
         [] { return one_page_pdf("/Junk " + repeated("(", parentheses) + ")", drawing); }},
        {"page_entry_of_parentheses_that_never_close", 1, false, false,
         [] { return one_page_pdf("/Note (kept) /Junk " + repeated("(", parentheses), drawing); }},
        {"content_of_parentheses_closed_once_at_its_end", 1, false, false,
         [] { return one_page_pdf(font, text + repeated("(", parentheses) + ") Tj ET"); }},
        {"ten_thousand_pages_with_a_parenthesis_that_never_closes", 10'000, false, false,
         [] { return generate_pdf(10'000, "[0 0 595 842]", "/Junk ("); }},
        {"content_of_parentheses_that_never_close", 1, false, false,
         [] { return one_page_pdf(font, text + "(a) Tj " + repeated("(", parentheses)); }},
        // A chain in which each dropped comment lets one more kept "(" close,
        // so comment removal that went on until nothing changed would settle
        // one link of it a pass.
        {"page_entry_of_comments_that_each_free_a_string", 1, false, false,
         [] { return one_page_pdf("/Junk ((>(" + repeated("%(\n<)(", parentheses), drawing); }},
        {"content_of_comments_that_each_free_a_string", 1, false, false,
         [] { return one_page_pdf(font, text + "((>(" + repeated("%(\n<)(", parentheses) + " Tj ET"); }},
    };
    return all;
}

struct child_run {
    double ms = 0;
    long peak_kb = 0;
    int status = -1;
    double cpu_ms = 0;  // user and system time, of all its threads
};

// Waits for the child `pid` started at `t0`: its time, peak memory and status.
inline child_run measure(pid_t pid, std::chrono::steady_clock::time_point t0) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    child_run r;
    r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    r.peak_kb = usage.ru_maxrss;
    auto ms_of = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    r.cpu_ms = ms_of(usage.ru_utime) + ms_of(usage.ru_stime);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs a program without a shell and measures its time and peak memory;
// a program still running after `limit_seconds` (when given) is stopped,
// and its status is -1.
inline child_run run(const std::vector<std::string>& argv, unsigned limit_seconds = 0) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::fflush(stdout);  // else the child would print our buffered lines again
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        if (limit_seconds > 0) alarm(limit_seconds);
        execvp(args[0], args.data());
        _exit(127);
    }
    return measure(pid, t0);
}

// Runs `work` in a child process, so that its peak memory is its own; the
// child's exit status is what `work` returns.
inline child_run run_in_child(const std::function<int()>& work) {
    std::fflush(stdout);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // As the application runs its steps.
        orvane::base::keep_large_blocks_apart();
        _exit(work());
    }
    return measure(pid, t0);
}

struct median_run {
    double ms = 0;
    double peak_mb = 0;
    int status = 0;
};

// The median time and peak memory of `runs` runs, each writing a new `out`
// (the previous one is deleted first); the status is the last failing one.
template <typename Run>
median_run median_of(int runs, const std::filesystem::path& out, Run run) {
    std::vector<double> ms, peak;
    int status = 0;
    for (int k = 0; k < runs; ++k) {
        std::filesystem::remove(out);
        const child_run r = run();
        ms.push_back(r.ms);
        peak.push_back(static_cast<double>(r.peak_kb) / 1024);
        if (r.status != 0) status = r.status;
    }
    std::sort(ms.begin(), ms.end());
    std::sort(peak.begin(), peak.end());
    return {ms[ms.size() / 2], peak[peak.size() / 2], status};
}

inline double megabytes(const std::filesystem::path& file) {
    std::error_code ec;
    return static_cast<double>(std::filesystem::file_size(file, ec)) / (1 << 20);
}

// One result line: what ran, its time, peak memory, exit status and the size
// of what it wrote, the name padded to `width` so the figures line up.
inline void report(const std::string& what, const child_run& r, const std::filesystem::path& out,
                   int width = 30) {
    std::printf("%-*s %9.1f ms  peak %5ld MB  exit %d  output %.1f MB\n", width, what.c_str(), r.ms,
                r.peak_kb / 1024, r.status, megabytes(out));
}

}  // namespace bench
