#pragma once
// The new pages that page tools write: a page that draws one source page's
// form object (named by the page object's number) through a small
// uncompressed content stream of its own.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/object.h"
#include "pdf/page/page_writer.h"

namespace orvane::pdf {

struct form_page_input {
    std::int64_t number = 0;       // the page object
    pdf_object annots;             // the source page's /Annots value, carried by reference; null for none
    std::int64_t parent = 0;       // the new page tree
    double width = 0, height = 0;  // the MediaBox [0 0 width height]
    // The form's object number: the resource /P4 4 0 R for 4. 0: the
    // XObject dictionary stays empty.
    std::int64_t form = 0;
    std::int64_t contents = 0;  // the content stream
    int rotate = 0;             // /Rotate after /Contents; 0 for none
    // The mark font's dictionary, named /Tpage in the page's resources
    // ("/Font <</Tpage F 0 R>> " before the XObjects); 0 for none.
    std::int64_t tpage_font = 0;
};

// The page as the output document's add_page takes it (its `number` is the
// reference it is added under).
new_page form_page(const form_page_input& in);
// Written by the one page writer: "N 0 obj" CR "<</Type /Page [/Annots A
// ]/Parent P 0 R /MediaBox [0 0 W H] /Resources <<[/Font <</Tpage F 0 R>>
// ]/XObject <</Pn n 0 R >>>> /Contents [C 0 R ][ /Rotate R]>>" CR "endobj".

}  // namespace orvane::pdf
