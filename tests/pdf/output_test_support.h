#pragma once
// The bytes an output document writes, read back from a file of its own.

#include <functional>
#include <string>
#include <vector>

#include "base/atomic_output.h"
#include "geometry/rect.h"
#include "pdf/object.h"
#include "pdf/page/page_writer.h"
#include "pdf/writer/pdf_output.h"
#include "support/pdf_tools.h"

namespace orvane::test {

inline std::string output_bytes(const std::function<void(pdf::pdf_output&)>& write) {
    temp_folder dir;
    const auto path = dir / "out.pdf";
    {
        base::atomic_output file(path);
        pdf::pdf_output out(file);
        write(out);
        file.commit();
    }
    return read_bytes(path);
}

// A document of one blank page of 200 by 100 points whose catalog lists
// `notes` (references to the objects a test writes beside it) under
// /Notes, so that the catalog reaches them all.
inline void add_noted_document(pdf::pdf_output& out, const pdf::reference& catalog,
                               const pdf::reference& tree, const pdf::reference& page,
                               pdf::pdf_object notes) {
    pdf::pdf_object root = pdf::pdf_object::dictionary(pdf::made_blanks::between);
    root.add("Type", pdf::pdf_object::name("Catalog"));
    root.add("Pages", pdf::pdf_object::reference_to(tree.number, 0));
    root.add("Notes", std::move(notes));
    out.add(catalog, root);
    out.add_page_tree(tree, std::vector<pdf::reference>{page});
    pdf::new_page p;
    p.parent = tree.number;
    p.media = geometry::rect(0, 0, 200, 100);
    out.add_page(page, std::move(p));
}

}  // namespace orvane::test
