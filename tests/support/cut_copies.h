#pragma once
// Files as other producers write them (an incremental update that adds
// pages or links, a linearized file, \r line ends, object streams, values
// written right after "obj"), cut short at points through their last bytes
// and their last update, with what qpdf, poppler and MuPDF read of each:
// the pages' words and the links on each page.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::test {

struct produced_file {
    std::string name;
    std::string bytes;
};

// The files other producers wrote, at test time: 14 pages by Ghostscript
// with 4 notes added by MuPDF in an update; the same as qpdf writes it with
// object streams and linearized; a hybrid file (a classic table whose
// /XRefStm lists the objects kept in an object stream); a page whose
// TrueType program MuPDF embedded, with 4 notes added by an update; a form
// of 3 pages that MuPDF filled in an update.
std::vector<produced_file> outside_files();

// One file of each producer's shape, whole.
std::vector<produced_file> produced_files();

struct cut_copy {
    std::string name;   // the producer's shape and the cut point
    std::string bytes;  // the file cut there
    // Cut only in the last bytes, past every object of the newest
    // revision: a reader that finds that revision lacks nothing.
    bool keeps_every_object = false;
};

// `whole` cut 7 and 20 bytes before its end, inside its last table (or
// cross-reference stream) and halfway through its last update's objects;
// with `every_cut`, also just before its last table, at 95, 97 and 99 %
// and at 10, 50 and 80 % of its length.
std::vector<cut_copy> cut_copies(const produced_file& whole, bool every_cut = false);

// `whole` followed, after its "%%EOF", by what a transfer or a tool may
// leave there: an object of a number it lacks, a copy of one of its own
// objects, junk text that holds an object header, junk without one, a
// second "%%EOF", line ends and NUL bytes.
std::vector<cut_copy> appended_copies(const produced_file& whole);

// A file as a reader reads it: each page's words, the link targets
// (URIs) of its annotations and how many annotations it lists, in page
// order, and after them the bytes of the annotations' appearances.
struct file_reading {
    std::vector<std::string> words;
    std::vector<std::vector<std::string>> links;
    std::vector<int> annotations;
    bool operator==(const file_reading&) const = default;
};
// As a failing test shows it: each page's words and links.
void PrintTo(const file_reading& reading, std::ostream* out);

// The reading of a sound file, by poppler (pdftotext and pdfinfo -url; the
// annotations as MuPDF lists them); nullopt when poppler reads no page.
std::optional<file_reading> poppler_reading(const std::string& pdf);

// What qpdf, poppler and MuPDF read of a file, each by its own reading:
// qpdf's and MuPDF's rewrites (qpdf, mutool clean) read as sound files,
// poppler's own reading of the file (its annotations as pdfunite, which
// reads the file as pdftotext does, copies them).
struct readers_reading {
    std::optional<file_reading> qpdf, poppler, mupdf;
    // The rewrite that holds the majority's reading (qpdf's where qpdf is
    // among them, else MuPDF's, else poppler's), to run a tool on as the
    // file they read.
    std::string expected_file;
    // MuPDF's rewrite, empty where MuPDF reads no page: the file as the one
    // reader that repairs a lost trailer from the objects reads it.
    std::string mupdf_file;
    // What two of the three agree on: nullopt when no two agree; an
    // empty reading when two of them read no page.
    std::optional<std::optional<file_reading>> majority() const;
};
readers_reading read_by_the_other_readers(const std::string& pdf);

}  // namespace orvane::test
