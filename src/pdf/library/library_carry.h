#pragma once
// Inside the PDF library layer only (it speaks qpdf): what an output keeps of
// its inputs besides their pages. Pages are copied one by one, so whatever
// points at a page (bookmarks, links, named destinations) would otherwise
// point at the source's page objects, which the output does not hold. Once
// every page is placed, the carry rebuilds those from the sources: each
// destination whose page is in the output leads to that page's first copy,
// and each whose page is not is left out, never left dangling. The first
// input's document information and /ID go with the output, and so do the
// form fields and the page labels of the pages placed.

// Only the shared-pointer interface of qpdf, none of its older holder type.
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif
#include <string_view>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace orvane::pdf {

// One input as the carry sees it: its document and its pages in order.
struct carry_source {
    QPDF* document = nullptr;
    const std::vector<QPDFObjectHandle>* pages = nullptr;
    // The file itself, for the application's own reader (fields drawn by
    // the appearance writer).
    std::string_view bytes;
};

// Where output page k came from: source `source` (an index into the
// sources), page `page` (from 0) of it.
struct carry_origin {
    std::size_t source = 0;
    int page = 0;
};

// Rewrites the output's link annotations, and gives it the outline, the
// named destinations, /Info and /ID of its sources. `origins` runs in step
// with the output's pages. The outline holds each source's bookmarks as a
// group, the groups in the order in which their sources' pages first appear.
// A part that cannot be read is left out; the pages stay as they are.
// The form and the page labels come along too (carry_form, carry_page_labels).
void carry_document_structure(QPDF& output, const std::vector<carry_source>& sources,
                              const std::vector<carry_origin>& origins);

// The output's form: the fields of the sources whose widgets stand on the
// output's pages, each keeping only those widgets, with the sources' default
// resources and appearance. /NeedAppearances stays when every source that
// has fields asks for it; when only some do, their fields' appearances are
// drawn by the appearance writer instead and the flag is left off, so a
// viewer keeps the others' own appearances. A page placed again gets
// widgets of its own in the same fields. Fields of a later source whose
// names an earlier one holds are renamed ("name+1"), so filling one does not
// fill the other. A font name of a later source's /DR that an earlier one
// gives another font is renamed the same way ("Helv+1") in its resources
// and in the /DA of its form and fields, so each prints in its own font.
void carry_form(QPDF& output, const std::vector<carry_source>& sources,
                const std::vector<carry_origin>& origins);

// The output's page labels: each output page keeps the label it had in its
// source (a page of a source without labels, its page number there). No
// labels when no source placed has any.
void carry_page_labels(QPDF& output, const std::vector<carry_source>& sources,
                       const std::vector<carry_origin>& origins);

}  // namespace orvane::pdf
