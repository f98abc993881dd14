#pragma once
// The standard-version copy: every object the reader's index lists as in
// use, written as a plain indirect object (an object kept in an object
// stream as an object of its own), then a classic cross-reference table, a
// trailer with /Size and /Root only, "startxref" and "%%EOF". Nothing is
// decoded, re-encoded or renumbered; the copy keeps the source's header and
// so its version. Written from the reader state alone, never from the file
// again, through an atomic output: a failed write leaves no file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "pdf/reader/reader_state.h"
#include "pdf/writer/copy_writer.h"

namespace orvane::pdf {

// "Report.pdf" -> "Report_std.pdf", "scan" -> "scan_std.pdf",
// "a.pdf.pdf" -> "a_std.pdf": the part before the first ".pdf" (any letter
// case) and "_std.pdf".
std::string standard_copy_name(std::string_view input_name);

// Writes the copy of the file that `state` has read to `out`, replacing a
// file of that name. Each table entry carries the generation its object's
// header names; an entry whose object the reader cannot give is left out
// of the copy and so free in the table. A message naming the file when it
// cannot be created or written; nullopt on success.
std::optional<std::string> write_standard_copy(const std::filesystem::path& out, reader_state& state,
                                               xref_layout layout);

}  // namespace orvane::pdf
