#pragma once
// Reading a file's cross-reference data into the reader state: classic
// sections, cross-reference streams, hybrid files (a classic table with
// /XRefStm) and the object streams that "c" rows name. Each section of the
// /Prev chain is read by what its offset holds, so a chain may mix both
// kinds; a chain that returns to a section already read ends there.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/ports.h"
#include "pdf/object.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// One row of a cross-reference stream, its fields as written.
struct xref_stream_row {
    std::int64_t number = 0;  // by /Index, or 0, 1, 2 ... below /Size
    std::uint64_t type = 1;   // a missing type field reads as 1, as the standard says
    std::uint64_t field2 = 0, field3 = 0;
};

// What ended the rows of a cross-reference stream before its data did.
enum class xref_stream_fault {
    none,
    no_stream,               // no stream object: no header, dictionary or data
    no_widths,               // no /W
    bad_widths,              // /W no array of three integers from 0 to 8
    no_index,                // /Index no array of integers
    unknown_filter,          // a filter or parameters no decoder takes
    zero_width,              // every field 0 bytes wide
    bad_row_tag,             // a PNG predictor tag other than 0 to 4, at `row`
    more_rows_than_numbers,  // /Index or /Size numbers fewer rows than the data hold
    short_last_row,          // bytes left over after the last whole row
};

struct xref_stream_decoding {
    xref_stream_fault fault = xref_stream_fault::none;
    std::int64_t row = 0;  // the row of a bad_row_tag
    std::string damage;    // why the data could not be inflated whole; empty when they could
};

// The one decoder of cross-reference stream rows, for the reader and the
// stream test window alike: `dictionary` is the stream's dictionary, read
// as a value, `data` its encoded data, decoded by decode_stream. Each row is
// handed to `row` in order; the rows stop at the first fault.
xref_stream_decoding decode_xref_stream(const pdf_object& dictionary, std::string_view data,
                                        const std::function<void(const xref_stream_row&)>& row);
// The same for a stream object's text (header, dictionary, "stream", data,
// "endstream"); no_stream when the text holds none.
xref_stream_decoding decode_xref_stream_object(std::string_view object_text,
                                               const std::function<void(const xref_stream_row&)>& row);

// The offset written after the last "startxref" (its leading number; 0 when
// there is none). Without "startxref" the number is looked for from offset 8.
std::int64_t find_xref_start(std::string_view mb);

// The offset of the newest cross-reference section: find_xref_start's, when
// a classic section or an object stands there; else, for a file cut after
// its trailer or whose "startxref" names nothing, the last classic "xref"
// section of the file (as readers recover such files); else find_xref_start's.
std::int64_t newest_section_offset(std::string_view mb);

// Whether a classic "xref" section stands at the offset (blanks before the
// keyword allowed); false for an offset outside the file.
bool classic_section_at(std::string_view mb, std::int64_t offset);

// Reads the chain that starts at state.xref_start and unpacks the object
// streams. Fills entries, index, last_obj, trailer_object, cobjects, cob_*.
// False after the message "Not a standard PDF file." (an offset that holds
// no cross-reference stream); a PNG row tag it cannot undo shows "Error in
// Row " and the row index and ends that section's rows only.
bool read_cross_references(reader_state& state, base::user_port& user);

// The two entry points by the kind of the newest section; both read the
// whole chain whatever its kinds.
bool get_xrefs(reader_state& state, base::user_port& user);
bool get_xref_stream(reader_state& state, base::user_port& user);

// The reader's two refusals of an encrypted input: the trailer test's, for a
// classic table, and the stream reader's, for a cross-reference stream. No
// tool can write its pages out again under the owner's restrictions.
inline constexpr const char* encrypted_file_refusal = "Cannot process this PDF file. It is encrypted.";
inline constexpr const char* encrypted_stream_refusal = "This is an encrypted file.";

// The refusal of a file whose table had to be rebuilt from its objects and
// that lacks objects its pages need: an upload cut short, which no other
// reader opens and no tool may write out with blank pages. `file_name` is
// the file's name, or empty where the bytes have none.
std::string incomplete_file_refusal(std::string_view file_name);

// The refusal of a rebuilt file that holds an object its pages draw cut
// short by its end: the object, what it is (`kind`: "image", "font
// program" ...; "page" for a page itself) and the page (from 1) that draws
// it, "The file a.pdf is damaged: the image (object 85) that page 2 draws
// is cut short."
std::string cut_object_refusal(std::string_view file_name, std::string_view kind, std::int64_t number,
                               std::size_t page);

// The same of an object named by what it is rather than by the page that
// draws it: a node of the page tree by the pages it holds, `page` to
// `last_page` ("pages 41 to 50 (object 283) are cut short."; "the
// page-tree node (object 283) that holds page 41" where its count is cut
// away); a link and a field by the page they stand on ("the link (object
// 29) on page 99 is cut short."); a stream's length by its stream, a
// `stream_kind` ("the length (object 9) of the content stream (object 7)
// that page 2 draws is cut short."). Any other kind reads as above.
// Where the file's end went with its trailer and the object with it
// (`missing`), the object is named as missing rather than cut short
// ("the font (object 12) that page 3 draws is missing.").
struct cut_object {
    std::string_view kind;
    std::int64_t number = 0;
    std::size_t page = 0;
    std::size_t last_page = 0;
    std::string_view stream_kind;
    std::int64_t stream = 0;
    bool missing = false;
    // Whether the object stands whole but its text reads as no value
    // (`damaged`): named as damaged rather than cut short ("the form
    // (object 10) that page 1 draws is damaged.").
    bool damaged = false;
};
std::string cut_object_refusal(std::string_view file_name, const cut_object& cut);

// The refusal of a file an object stream of which (`stream`) does not
// unpack whole and checked, where its pages draw what it held: the stream,
// whether the file's end cut it (`cut`) or it is damaged, the first object
// lost with it and the page that draws it, and every page (from 1, in
// order) that loses what it draws with it, "The file a.pdf is damaged:
// the object stream (object 9) cannot be unpacked, and with it the font
// (object 3) that page 1 draws is lost; pages 1–6 lose what they draw
// from it."
std::string lost_object_refusal(std::string_view file_name, const cut_object& lost, std::int64_t stream,
                                bool cut, const std::vector<std::size_t>& pages);

// The refusal of a file rebuilt from its objects that holds no catalog,
// where an object stream (`stream`) does not unpack whole and checked:
// "The file a.pdf is damaged: the object stream (object 9) is cut short,
// and with it the catalog is lost."; "cannot be unpacked" where the
// file's end did not cut it (`cut`).
std::string lost_catalog_refusal(std::string_view file_name, std::int64_t stream, bool cut);

// The refusal of a file cut short before its catalog, where no object
// stream of what is left may have held it: "The file a.pdf is damaged: it
// is cut short, and with it the catalog and every page are lost." What
// is left names no number for it: the table that did went with the cut.
std::string cut_catalog_refusal(std::string_view file_name);

// The refusal of a file whose object streams would inflate past what the
// file may (base::limits::object_stream_inflation of its size).
std::string inflation_refusal(std::string_view file_name, std::uint64_t file_size);

// The refusal the reader gives the encrypted file in `mb`, by the kind of
// its newest section, so a layer that reads the file otherwise tells the
// user what every other tool tells them of the same file.
const char* encrypted_refusal_for(std::string_view mb);

// From the file in state.mb: finds the newest section and reads the chain;
// where it cannot be followed to the catalog (a section that is no section
// or cannot be read whole, a /Prev that is no offset or loops), or where the
// file's last kilobyte holds no "startxref" (a file cut before its last
// table or inside its last update), rebuilds the index from one scan of the
// object headers, later ones winning, as other readers do, with no
// message. A file whose end names a table read whole is read by it,
// whatever follows its "%%EOF". Refuses an encrypted file (its trailer's /Encrypt a dictionary,
// given or referred to): "This is an encrypted file." for a
// cross-reference stream, "Cannot process this PDF file. It is encrypted."
// for a classic trailer when the options say so. Then sizes the lookup
// caches. Does not check the "%PDF" header.
bool read_xref_index(reader_state& state, base::user_port& user);

}  // namespace orvane::pdf
