#pragma once
// Damaged files as a print shop receives them, which qpdf, poppler and MuPDF
// open all the same: cross-reference tables that cannot be followed, page
// trees of unusual shape, objects freed by an update, trailers that mention
// encryption without being encrypted, and damage a copy must not carry on.
// Each is written byte by byte by a small writer of its own (the PDF builder
// writes only sound files), with two pages that show "P1" and "P2" unless
// its shape says otherwise.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvane::test {

// Whose reading a fixture's row gives: what most of qpdf, poppler and MuPDF
// read; MuPDF's where only its repair steps over stream data as the house
// reader does; qpdf's where no two of them agree.
enum class oracle { majority, mupdf, qpdf };

struct damaged_fixture {
    std::string name;   // the shape, as a test's trace names it
    std::string bytes;  // the file
    // Each page's text as the readers `read_by` names read the file ("" for
    // a page whose content the file freed).
    std::vector<std::string> page_texts;
    // The pages (by index) whose dictionary the file lost or spoilt, which
    // qpdf and MuPDF show as blank pages of the default box (612 x 792).
    std::vector<std::size_t> default_box_pages = {};
    oracle read_by = oracle::majority;
    // A page's content stream decodes only in part: every reader draws what
    // it decodes, and an output carries the stream as the source gives it,
    // so qpdf's warning about that stream's data is the source's own.
    bool damaged_content = false;
    // What an output carries on of the file's damage where qpdf's check
    // and the pages do not tell it (a key written twice, a loop in the
    // outline, a null among the fields), read by another program than
    // ours: a description, empty when it carries none.
    std::function<std::string(const std::filesystem::path& output)> carried_damage = {};
    // Where the steps read the file apart from the other readers by design,
    // the page texts each step writes; empty where they read it alike.
    std::vector<std::string> written_texts = {};
};

// One file per shape of damage.
std::vector<damaged_fixture> damaged_fixtures();

// The page texts our own reading of a fixture gives.
inline const std::vector<std::string>& texts_we_read(const damaged_fixture& f) {
    return f.written_texts.empty() ? f.page_texts : f.written_texts;
}

// An upload cut short: a file whose table is lost with its end, and that
// lacks objects its pages need.
struct cut_file {
    std::string name;
    std::string bytes;
};

// Whether `said` is the refusal of a rebuilt file that lacks what its
// pages need, for the file `file_name` ("" where the bytes have none):
// the plain one, or one that names the object its end cut short and the
// page that draws it ("... damaged: the image (object 85) that page 2
// draws is cut short.", "... damaged: page 7 (object 22) is cut short."),
// one that names what a page draws and the file's lost end took ("... the
// font (object 6) that page 1 draws is missing."), or one that names an
// object stream that does not unpack and what was lost with it, or one
// that names the catalog or the page tree the file's end took.
bool is_incomplete_file_refusal(const std::string& said, const std::string& file_name);

// A filled form of `pages` pages ("P1", "P2" ...), each with a widget under a
// field of its own, its fields written after all its pages; its copies cut
// short at points through its pages, their content and their fields, which
// no reader may take as whole; and its copies whose table alone is cut,
// which read as the whole file does.
struct long_form {
    std::string whole;
    std::vector<std::string> page_texts;
    std::vector<cut_file> cut_short;
    std::vector<cut_file> table_cut;
};
long_form cut_long_form(int pages);

// Uploads cut short: the long form's cut copies (of 12 pages) and the other
// damaged shapes that lose a page with the file's end.
std::vector<cut_file> cut_short_fixtures();

// Appends one row of a cross-reference stream of /W [1 4 2]: its type,
// its offset or object stream, its generation or index.
void append_xref_row(std::string& rows, int type, std::uint64_t field2, int field3);

// A one-page file ("P1") whose page names `streams` fonts (/F1, /F2 ...),
// each the one object of an object stream that holds `blanks` blanks after
// it, Flate-compressed (a gigabyte takes about a megabyte); with
// `far_object`, each stream also lists a second object that far into its
// objects. Its table is a cross-reference stream, followed by
// `table_blanks` blanks in its compressed data.
std::string object_stream_bomb_pdf(int streams, std::uint64_t blanks, std::uint64_t far_object = 0,
                                   std::uint64_t table_blanks = 0);

// A one-page file ("P1") whose catalog or page names (as /Samples) an
// array of `items` small numbers ("[1 1 1 ... 1]"), an object of an
// object stream, Flate-compressed (62 MB of array take about 60 KB); with
// a small number after it in the same stream, or alone in it. Its table is
// a cross-reference stream.
enum class large_array_at { catalog, page };
std::string large_array_pdf(std::uint64_t items, large_array_at at, bool alone_in_its_stream = false);

// A sound file whose pages show `page_texts` ("" draws nothing), laid out
// as the damaged fixtures are, the pages of `default_box_pages` blank at
// the default box: what every tool must write for a fixture of the same
// page texts.
std::string sound_text_pdf(const std::vector<std::string>& page_texts,
                           const std::vector<std::size_t>& default_box_pages = {});

// The title of the outline item that the freed-outline fixture's update
// frees: no output may carry it.
inline constexpr const char* freed_outline_title = "Freed item";

// The title of the outline item that an update frees in a file whose
// "startxref" names nothing: rebuilt from its objects, the file keeps it.
inline constexpr const char* kept_outline_title = "Kept item";
inline constexpr const char* lost_startxref_outline_fixture =
    "an update that frees the outline, its startxref lost";

// Each page's text of `pdf` as qpdf reads it: qpdf's page list of its
// rewrite, each page's text the strings its content streams show; empty
// when qpdf cannot read it.
std::vector<std::string> qpdf_page_texts(const std::string& pdf);

// Each page's text as poppler reads it (pdftotext, page by page), blanks
// trimmed.
std::vector<std::string> poppler_page_texts(const std::string& pdf);

// Each page's text as MuPDF reads it (mutool draw -F txt), blanks trimmed.
std::vector<std::string> mupdf_page_texts(const std::string& pdf);

// Whether at least two of qpdf, poppler and MuPDF read `pdf` as `majority`,
// or, with none given, no two of them agree; `said` gives the three
// readings for the failure message.
struct majority_check {
    bool held = false;
    std::string said;
};
majority_check most_readers_read(const std::string& pdf,
                                 const std::optional<std::vector<std::string>>& majority);

}  // namespace orvane::test
