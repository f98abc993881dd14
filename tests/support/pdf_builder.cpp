/*
 * Collects numbered object bodies and writes them as a PDF file, noting the byte offset of each
 * object as the text grows so that the cross-reference table can point at it. All numbers come
 * from one counter, and the catalog and page tree root take 1 and 2. Pages and groups hold empty
 * bodies until build(), because a later grouping can still change their parent. build() fills them
 * in on a copy, so it can be called again after more has been added.
 */
#include "support/pdf_builder.h"

#include <cstdio>
#include <sstream>

namespace orvane::test {

namespace {

// Six significant digits, without trailing zeros: 612.0 gives 612 and 841.8898 gives 841.89. From
// 1000000 up %g turns to an exponent, which PDF numbers do not have, so box values must stay below
// that.
std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// An entry must be exactly 20 bytes, as readers find entry N by multiplying. The space before the
// line end makes up the count: offset 15 gives "0000000015 00000 n " and the LF.
std::string xref_entry(long offset, int gen, char kind) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%010ld %05d %c \n", offset, gen, kind);
    return buf;
}

}  // namespace

std::string box::text() const { return "[" + num(x0) + " " + num(y0) + " " + num(x1) + " " + num(y1) + "]"; }

pdf_builder::pdf_builder() {
    catalog_ = next_++;
    pages_root_ = next_++;
}

int pdf_builder::add_object(const std::string& body) {
    const int n = next_++;
    objects_[n] = body;
    return n;
}

// /Length counts the data alone, not the line end before "endstream": "0 0 m 10 10 l S" gives 15.
int pdf_builder::add_stream(const std::string& dict_entries, const std::string& data) {
    return add_object("<< " + dict_entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
                      data + "\nendstream");
}

// Kept apart from objects_ so that build() adds no line end or endobj. The number must come from
// reserve(), since build() sizes its offset table by the counter.
void pdf_builder::set_raw_object(int number, const std::string& text) { raw_objects_[number] = text; }

int pdf_builder::reserve() { return next_++; }

void pdf_builder::set_object(int number, const std::string& body) { objects_[number] = body; }

// Takes two numbers, the content stream's before the page's: the first page of a new builder is
// object 4 and its content object 3.
int pdf_builder::add_page(const page_spec& page) {
    const int content = add_stream("", page.content);
    const int n = next_++;
    page_specs_.push_back({n, content, page});
    objects_[n] = "";  // filled in build(), once the parent is known
    pages_.push_back(n);
    ungrouped_.push_back(n);
    return n;
}

// The new node replaces its kids in the ungrouped list, so later pages become its siblings and a
// second call nests it. Pages 4 and 6 grouped as 7, then page 9 grouped as 10, give the root one
// kid, 10, whose kids are 7 and 9.
void pdf_builder::group_pages(const std::string& entries) {
    group g{next_++, ungrouped_, entries};
    ungrouped_.clear();
    ungrouped_.push_back(g.number);
    groups_.push_back(g);
    objects_[g.number] = "";
}

std::string pdf_builder::build() const {
    std::map<int, std::string> objs = objects_;
    std::map<int, int> parent;
    std::map<int, int> leaf_count;
    for (int p : pages_) leaf_count[p] = 1;
    // Groups are stored in the order they were made, so an inner group's page count is ready when
    // the outer one adds it up: 2 for group 7, then 3 for group 10.
    for (const auto& g : groups_) {
        int count = 0;
        for (int k : g.kids) {
            parent[k] = g.number;
            count += leaf_count[k];
        }
        leaf_count[g.number] = count;
    }
    for (int k : ungrouped_) parent[k] = pages_root_;
    // A second pass, because a group's parent is a later group or the root and is known only now.
    for (const auto& g : groups_) {
        std::string kids;
        for (int k : g.kids) kids += std::to_string(k) + " 0 R ";
        objs[g.number] = "<< /Type /Pages /Parent " + std::to_string(parent[g.number]) + " 0 R /Kids [" +
                         kids + "] /Count " + std::to_string(leaf_count[g.number]) + " " + g.entries + " >>";
    }
    for (const auto& [n, content, page] : page_specs_) {
        std::string d = "<< /Type /Page /Parent " + std::to_string(parent[n]) + " 0 R";
        // A box or rotation left unset is not written at all; for the media box, crop box and
        // rotation the page then inherits the tree's value.
        if (page.media) d += " /MediaBox " + page.media->text();
        if (page.crop) d += " /CropBox " + page.crop->text();
        if (page.bleed) d += " /BleedBox " + page.bleed->text();
        if (page.trim) d += " /TrimBox " + page.trim->text();
        if (page.art) d += " /ArtBox " + page.art->text();
        if (page.rotate) d += " /Rotate " + std::to_string(*page.rotate);
        d += " /Contents " + std::to_string(content) + " 0 R";
        if (!page.extra.empty()) d += " " + page.extra;
        d += " >>";
        objs[n] = d;
    }
    std::string kids;
    for (int k : ungrouped_) kids += std::to_string(k) + " 0 R ";
    std::string root_attrs = root_attributes_;
    // The default applies only when no root attributes were given. Attributes without a /MediaBox
    // leave pages that set none without a size.
    if (root_attrs.empty()) root_attrs = "/MediaBox [0 0 612 792]";
    objs[pages_root_] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + " " +
                        root_attrs + " >>";
    objs[catalog_] =
        "<< /Type /Catalog /Pages " + std::to_string(pages_root_) + " 0 R " + catalog_extra_ + " >>";

    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    const int size = next_;
    // The size is one past the highest number handed out; -1 marks a number that was never
    // written.
    std::vector<long> offsets(size, -1);
    for (const auto& [n, body] : objs) {
        offsets[n] = static_cast<long>(out.size());
        out += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    }
    for (const auto& [n, text] : raw_objects_) {
        offsets[n] = static_cast<long>(out.size());
        out += std::to_string(n) + " 0 obj" + text;
    }
    const long xref = static_cast<long>(out.size());
    out += "xref\n0 " + std::to_string(size) + "\n";
    out += xref_entry(0, 65535, 'f');
    for (int n = 1; n < size; ++n) {
        // A number reserved but never filled becomes a free entry, so the table still runs from 0
        // to size - 1 in one subsection.
        out += offsets[n] < 0 ? xref_entry(0, 0, 'f') : xref_entry(offsets[n], 0, 'n');
    }
    out += "trailer\n<< /Size " + std::to_string(size) + " /Root " + std::to_string(catalog_) + " 0 R" +
           (trailer_extra_.empty() ? "" : " " + trailer_extra_) + " >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
    return out;
}

std::string pdf_builder::append_update(const std::string& file, const std::map<int, std::string>& objects,
                                       int root, int size) {
    // The last startxref is the one in force, so an updated file can be updated again. The file
    // must hold one; the number is read from just after the 9-letter keyword.
    const auto sx = file.rfind("startxref");
    const long prev = std::stol(file.substr(sx + 9));
    // The old bytes stay in front unchanged, which keeps their offsets valid. `size` is written as
    // given, so it must be one past the highest number in the old file and the update together.
    std::string out = file;
    if (!out.empty() && out.back() != '\n') out += '\n';
    std::map<int, long> offsets;
    for (const auto& [n, body] : objects) {
        offsets[n] = static_cast<long>(out.size());
        out += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    }
    const long xref = static_cast<long>(out.size());
    out += "xref\n";
    for (const auto& [n, off] : offsets) {
        // One subsection per object, so the numbers need not follow one another.
        out += std::to_string(n) + " 1\n" + xref_entry(off, 0, 'n');
    }
    out += "trailer\n<< /Size " + std::to_string(size) + " /Root " + std::to_string(root) + " 0 R /Prev " +
           std::to_string(prev) + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

std::string simple_pdf(int pages, double width, double height) {
    pdf_builder b;
    for (int i = 0; i < pages; ++i) {
        page_spec p;
        p.media = box{0, 0, width, height};
        // The bar is 10 wide on the first page and 59 on the fiftieth; the widths repeat from the
        // fifty-first.
        p.content = "0 0 0 1 k 10 10 " + std::to_string(10 + i % 50) + " 20 re f";
        b.add_page(p);
    }
    return b.build();
}

std::string same_pages(int count, const box& media, const std::string& content) {
    pdf_builder b;
    for (int i = 0; i < count; ++i) {
        page_spec p;
        p.media = media;
        p.content = content;
        b.add_page(p);
    }
    return b.build();
}

}  // namespace orvane::test
