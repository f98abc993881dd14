#pragma once
// The dictionary text of a page a sheet writer hands the output document,
// as the document writes it between the object's header and "endobj"; and
// the whole object as the document writes it.

#include <cstdint>
#include <string>
#include <utility>

#include "pdf/page/page_writer.h"

namespace orvane::test {

inline std::string page_text(pdf::new_page page) { return pdf::page_dictionary(std::move(page)).write(); }

// "N 0 obj" CR the dictionary CR "endobj", as pdf_output::add_page writes
// it (no line end after it).
inline std::string page_object_text(pdf::new_page page) {
    const std::int64_t number = page.number;
    return std::to_string(number) + " 0 obj\r" + page_text(std::move(page)) + "\rendobj";
}

}  // namespace orvane::test
