#pragma once
// Objects a test writes or reads as their text: a made object given as
// "N 0 obj" ... "endobj" handed to the output document as the value and
// data it holds, and a form object as the text the output writes of it.

#include <cstdint>
#include <string>
#include <string_view>

#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/writer/form_object.h"
#include "pdf/writer/pdf_output.h"

namespace orvane::test {

// Writes the object `text` ("N 0 obj" value ["stream" data "endstream"]
// "endobj") under N: its value, and a stream's data as they stand.
inline void add_object_text(pdf::pdf_output& out, std::string_view text) {
    const auto header = pdf::read_object_header(text, 0);
    const pdf::reference at{header ? header->number : 0, 0};
    pdf::object_text_parts parts = pdf::parse_object_text(text);
    pdf::pdf_object value = pdf::pdf_object::parse_owned(parts.value.write());
    if (const auto data = pdf::find_stream_extent(text)) {
        out.add_stream(at, std::move(value), text.substr(data->data, data->data_end - data->data));
        return;
    }
    out.add(at, value);
}

// The form object of page `number` as the output writes it, header to
// "endobj".
inline std::string form_text(const pdf::form_result& form, std::int64_t number) {
    return pdf::stream_object_text(
        {number, 0}, form.dictionary, form.data,
        form.data.empty() ? pdf::stream_line_end::in_bytes : pdf::stream_line_end::added);
}

}  // namespace orvane::test
