#pragma once
// The dictionary text of a page a sheet writer hands the output document,
// as the document writes it between the object's header and "endobj".

#include <string>
#include <utility>

#include "pdf/page_writer.h"

namespace orvane::test {

inline std::string page_text(pdf::new_page page) { return pdf::page_dictionary(std::move(page)).write(); }

}  // namespace orvane::test
