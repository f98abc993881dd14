/*
 * Walks the reader's index once, appending each object's text to the output and noting where it
 * begins. Those notes then go to write_closing, so the table can only be written after the last
 * object. Success is reported only once the commit has gone through.
 */
#include "pdf/writer/standard_copy.h"

#include <vector>

#include "base/atomic_output.h"
#include "base/file_io.h"
#include "base/text_compare.h"
#include "pdf/lexer.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/source_objects.h"

namespace orvane::pdf {

std::string standard_copy_name(std::string_view input_name) {
    const std::size_t at = base::find_ignoring_case(input_name, ".pdf");
    return std::string(input_name.substr(0, at == std::string_view::npos ? input_name.size() : at)) +
           "_std.pdf";
}

std::optional<std::string> write_standard_copy(const std::filesystem::path& out, reader_state& state,
                                               xref_layout layout) {
    const std::string name = out.filename().string();
    base::atomic_output file(out);
    if (!file.ok()) return base::io_error_message("Unable to create " + name, file.status());

    const std::string_view mb = state.mb.view();
    file.write(mb.substr(0, std::min<std::size_t>(8, mb.size())));
    file.write("\r");
    written_objects written;
    for (const xref_entry& row : state.entries) {
        const char type = base::ascii_lower(row.type);
        // Number 0 also marks superseded rows: record_row stores a stream row under 0 when its
        // number is already known. Adding such an object again would make the closing fail with
        // "Object N was written twice."
        if (row.number == 0 || type == 'f') continue;
        const std::string_view text = source_object_text(state, row.number);
        if (text.empty()) continue;
        std::int64_t generation = 0;
        if (type != 'c') {
            if (const auto header = read_object_header(text, 0)) generation = header->generation;
        }
        // The position is taken before the text goes out, as the table needs the object's first
        // byte: after an eight-byte header and its CR, the first object stands at 9.
        written.add(row.number, generation, file.position());
        file.write(text);
        file.write("\r");
    }
    if (auto message = write_closing(file, written, catalog_reference(state).value_or(reference{}), layout)) {
        file.abandon();
        return message;
    }
    const base::io_status committed = file.commit();
    if (!committed.ok) return base::io_error_message("Unable to write " + name, committed);
    return std::nullopt;
}

}  // namespace orvane::pdf
