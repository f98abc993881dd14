#pragma once
// A fixture with bookmarks and links, and what independent readers make of
// them: MuPDF's outline and link resolution (page numbers of the file as
// written), and the warnings MuPDF and poppler give on destinations that
// lead nowhere. Tests of every tool that moves pages check their outputs
// with these, so a destination is judged as a reader follows it, not by its
// object text.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace orvane::test {

// Four pages, page i (from 1) `base` + i points wide, with an outline:
//   "<prefix>Chapter A"  -> page 1 (/Dest array)
//     "<prefix>A.1"      -> page 2 (go-to action)
//   "<prefix>Chapter B"  -> page 3 (named destination, string in the
//                           /Names tree), closed
//     "<prefix>B.1"      -> page 4 (name in the catalog's /Dests)
//   "<prefix>Web"        -> a web address
// and links: page 1 to page 4 (/Dest array); page 2 to page 3 (by the named
// string); page 3 to a web address and to page 1 (go-to action); page 4 to
// page 4 (by the /Dests name). /Info holds the title "<prefix>Manual" and
// the trailer an /ID whose halves are 16 bytes of `id_byte`.
std::string linked_pdf(const std::string& prefix = "", int base = 100, char id_byte = '\x11');

// Eight pages that show 300 by 200, page n (from 1) turned 90 × ((n - 1)
// mod 4) (a quarter turned page's box is 200 by 300), for following where
// a tool draws each page. Page n shows "MARKn" from (50, 150) in 10 point
// Helvetica, and "Wn" in 6 point on a grid 40 points apart over its box
// (from x 10, y 20), so every part of it names its page.
// Every jump target to page n points into the mark: (52, 153) for /XYZ,
// the line 153 for /FitH, the box 45 145 90 160 for /FitR. It has:
//   named destinations "pn" (/XYZ, in the name tree, a leaf object) and
//   "qn" (in the catalog's /Dests: /FitR by a destination dictionary of
//   its own for odd n, an /XYZ array of its own for even n);
//   labels i, ii, A-1, A-2, IV, Cover, C, D (turned_linked_labels);
//   an outline "On" to each page (odd: /Dest /XYZ; even: go-to by name);
//   on page n, links of every kind: /Dest [next /Fit], /Dest (pn), go-to
//   (p<n+1>), go-to [self /XYZ], a go-to action of its own [prev /FitH],
//   a web address, /Dest naming an array of its own [self /XYZ], /Dest
//   /qn; and a text field "fn" (field and widget in one).
std::string turned_linked_pdf();
const std::vector<std::string>& turned_linked_labels();

// Two pages of `width` x `height` drawing `content` that list one web link
// in both their /Annots: a tool that gives each new page its own
// annotations copies it for the second page.
std::string shared_link_pdf(double width, double height, const std::string& content = "");

// Three pages with an outline item, one level, for each shape of a
// destination by name, in this order, each with the page (from 1) that
// the majority of qpdf, poppler and MuPDF open it at, 0 for none: a string
// whose array stands in place in the tree (2), one whose array is an
// object of its own (3), one whose destination dictionary is (1), a
// reference to a string object (3), and the names that lead to
// another name, which most readers follow no further (0) to the array of
// its own that name leads to: a string whose value is a string in place,
// a reference to a string object, a dictionary whose /D is a string, and
// a go-to action by the second of these.
struct named_outline_item {
    std::string title;
    int page = 0;
};
std::string named_outline_pdf();
const std::vector<named_outline_item>& named_outline_items();

// One bookmark as MuPDF reads it: its depth (1 for the top level), its
// title, and the page it opens (from 1), 0 for a web address, -1 when
// MuPDF finds no destination.
struct bookmark {
    int depth = 0;
    std::string title;
    int page = 0;
    bool operator==(const bookmark&) const = default;
};
std::vector<bookmark> mutool_outline(const std::filesystem::path& file);
// The same as poppler reads it (pdftohtml's outline), -1 where poppler
// finds no page.
std::vector<bookmark> poppler_outline(const std::filesystem::path& file);

// One link as MuPDF resolves it: the page it sits on and the page it opens
// (both from 1), or 0 for a web address.
struct resolved_link {
    int page = 0;
    int target = 0;
    bool operator==(const resolved_link&) const = default;
};
std::vector<resolved_link> mutool_links(const std::filesystem::path& file);

// pdfinfo's named destinations: each name with its page (from 1), in the
// order pdfinfo lists them. A destination that leads to no page is not
// listed.
std::vector<std::pair<std::string, int>> pdfinfo_dests(const std::filesystem::path& file);

// What `mutool draw`, `mutool show ... outline` and `pdfinfo` say about
// destinations that lead nowhere ("undefined link destination", "Bad
// annotation destination", an outline entry without target); empty when
// they say nothing.
std::string destination_warnings(const std::filesystem::path& file);

// The trailer's /ID (hexadecimal halves as qpdf shows them) and the
// document's title as pdfinfo reports it.
std::string trailer_id(const std::filesystem::path& file);
std::string document_title(const std::filesystem::path& file);

}  // namespace orvane::test
